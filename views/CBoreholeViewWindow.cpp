/*
 * Assembles the borehole viewer from a central canvas, toolbars and three side panes under one
 * wxAuiManager, and passes tool clicks and project events on to them. The canvas holds which
 * borehole is shown, and this class asks it rather than keeping a copy. Changes made here go
 * through ShowBorehole, which brings the canvas, the scale-bar pane and the information pane into
 * step. FollowProject registers the viewer with a project, after which projectChanged keeps the
 * display from holding on to removed or redrilled objects. HidePanes records which side panes were
 * open, and RestorePanes relies on that record.
 */
#include "views/CBoreholeViewWindow.h"

#include "model/CProject.h"

#include <wx/intl.h>

#include "model/CBorehole.h"
#include "panes/CRenderOffscreenPanel.h"
#include "panes/CScalebarSettingsPanel.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/CRessourceLoader.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeUnitInfoPanel.h"
#include "views/FloatingPane.h"
#include "views/CToolBar.h"
#include "views/ViewerControls.h"

const long CBoreholeViewWindow::ID_CANVAS = wxNewId();
const long CBoreholeViewWindow::ID_HANDTOOL = wxNewId();
const long CBoreholeViewWindow::ID_INFOTOOL = wxNewId();
const long CBoreholeViewWindow::ID_SCALEBARTOOL = wxNewId();
const long CBoreholeViewWindow::ID_BUTTON1 = wxNewId();
const long CBoreholeViewWindow::ID_CENTRETOOL = wxNewId();
const long CBoreholeViewWindow::ID_MOUSETOOLBAR = wxNewId();
const long CBoreholeViewWindow::ID_UNITINFOPANEL = wxNewId();
const long CBoreholeViewWindow::ID_SCALEBARPANEL = wxNewId();
const long CBoreholeViewWindow::ID_STATICTEXT1 = wxNewId();
const long CBoreholeViewWindow::ID_READOUTTOOLBAR = wxNewId();
const long CBoreholeViewWindow::ID_RENDERTOOL = wxNewId();
const long CBoreholeViewWindow::ID_RENDERTOOLBAR = wxNewId();
const long CBoreholeViewWindow::ID_RENDERPANEL = wxNewId();

// The id, position and size arguments are ignored. The canvas is made first because the render
// pane is attached to it further down.
CBoreholeViewWindow::CBoreholeViewWindow(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxSize(439, 389), wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE,
           wxS("wxID_ANY"));
    SetMinSize(wxSize(250, 400));
    // Owned by this window through a plain pointer; the destructor releases it.
    m_auiManager = new wxAuiManager(this, wxAUI_MGR_DEFAULT);
    CRessourceLoader pictures;

    m_canvas = new CBoreholeOpenGLWindow(this, ID_CANVAS, wxDefaultPosition, wxSize(100, 200));
    // wxAUI matches panes by name when it loads a saved layout, so the names given here must stay
    // unique, and renaming one detaches it from layouts already saved.
    m_auiManager->AddPane(m_canvas, wxAuiPaneInfo()
                                        .Name(wxS("BoreholePane"))
                                        .Caption(_("Pane caption"))
                                        .CaptionVisible(false)
                                        .CenterPane()
                                        .Dockable(false)
                                        .BestSize(wxSize(100, 200))
                                        .MinSize(wxSize(100, 200)));

    m_mouseToolbar = new CToolBar(this, ID_MOUSETOOLBAR, wxDefaultPosition, wxDefaultSize,
                                      wxAUI_TB_DEFAULT_STYLE);
    m_mouseToolbar->AddTool(ID_HANDTOOL, _("Item label"), pictures.getBitmap(wxS("BUTT_HAND")), _("Hand tool"),
                            wxITEM_NORMAL);
    m_mouseToolbar->AddTool(ID_INFOTOOL, _("Item label"), pictures.getBitmap(wxS("BUTT_MOUSE_QUEST")),
                            _("Get information"), wxITEM_NORMAL);
    m_mouseToolbar->AddTool(ID_SCALEBARTOOL, _("Item label"), pictures.getBitmap(wxS("BUTT_SCALEBAR_SETT")),
                            _("Scalebar settings"), wxITEM_NORMAL);
    // This is a control placed in the bar, not a tool item, so it sends wxEVT_BUTTON and is bound
    // on itself below, without a tool id.
    m_labelButt = labelButton(m_mouseToolbar, ID_BUTTON1);
    m_mouseToolbar->AddControl(m_labelButt, _("Item label"));
    m_mouseToolbar->AddTool(ID_CENTRETOOL, _("Item label"), pictures.getBitmap(wxS("BUTT_CENTER_BH")), _("Center view"),
                            wxITEM_NORMAL);
    // Realize works out the bar's size from the items added so far, so it comes after the last of
    // them and before the bar is handed to the manager.
    m_mouseToolbar->Realize();
    m_auiManager->AddPane(m_mouseToolbar, wxAuiPaneInfo()
                                              .Name(wxS("BHMouseTB"))
                                              .ToolbarPane()
                                              .Caption(_("Pane caption"))
                                              .CloseButton(false)
                                              .Layer(10)
                                              .Top()
                                              .LeftDockable(false)
                                              .RightDockable(false)
                                              .Gripper());

    m_unitInfoPanel = new CBoreholeUnitInfoPanel(this, ID_UNITINFOPANEL, wxDefaultPosition, wxDefaultSize);
    m_auiManager->AddPane(m_unitInfoPanel, floatingPane("BHUnitInfoPane", _("Borehole information"), false).Left());

    m_scaleBarPanel = new CScalebarSettingsPanel(this, ID_SCALEBARPANEL, wxDefaultPosition, wxDefaultSize);
    m_auiManager->AddPane(m_scaleBarPanel, floatingPane("ScBarSettPane", _("Scalebar settings"), false).Centre());

    m_readOutToolbar = new CToolBar(this, ID_READOUTTOOLBAR, wxDefaultPosition, wxDefaultSize,
                                        wxAUI_TB_DEFAULT_STYLE);
    // The read-out keeps the width of the longest reading it may show: sized
    // for "0.0 m", a longer reading was cut off ("4834.") as soon as the
    // bar was laid out again (the viewer restored from a layout, resized).
    m_depthText = depthReadOut(m_readOutToolbar, ID_STATICTEXT1);
    m_readOutToolbar->AddControl(m_depthText, _("Item label"));
    // Makes the bar ask for more than 3000 pixels, so it fills the bottom edge of any narrower
    // viewer instead of ending behind the read-out.
    m_readOutToolbar->AddSpacer(3000);
    m_readOutToolbar->Realize();
    m_auiManager->AddPane(m_readOutToolbar, wxAuiPaneInfo()
                                                .Name(wxS("YdispPane"))
                                                .ToolbarPane()
                                                .Caption(_("Pane caption"))
                                                .CloseButton(false)
                                                .Layer(10)
                                                .Bottom()
                                                .DockFixed()
                                                .TopDockable(false)
                                                .LeftDockable(false)
                                                .RightDockable(false)
                                                .Floatable(false)
                                                .Movable(false)
                                                .Gripper(false));

    m_renderToolbar = new CToolBar(this, ID_RENDERTOOLBAR, wxDefaultPosition, wxDefaultSize,
                                       wxAUI_TB_DEFAULT_STYLE);
    m_renderToolbar->AddTool(ID_RENDERTOOL, _("Item label"), pictures.getBitmap(wxS("BUTT_RENDER")),
                             _("Export borehole as image"), wxITEM_NORMAL);
    m_renderToolbar->Realize();
    m_auiManager->AddPane(m_renderToolbar, wxAuiPaneInfo()
                                               .Name(wxS("oscrToolbar"))
                                               .ToolbarPane()
                                               .Caption(_("Pane caption"))
                                               .Top()
                                               .LeftDockable(false)
                                               .RightDockable(false)
                                               .Gripper());

    // Created here but given to the manager only at the end, once AttachToBoreholeView has adapted
    // its contents.
    m_renderPanel = new CRenderOffscreenPanel(this, ID_RENDERPANEL, wxDefaultPosition, wxDefaultSize);
    m_auiManager->Update();

    // The tools of one bar share an event type, so each binding is narrowed by its tool id.
    m_mouseToolbar->Bind(wxEVT_TOOL, &CBoreholeViewWindow::OnHandToolClicked, this, ID_HANDTOOL);
    m_mouseToolbar->Bind(wxEVT_TOOL, &CBoreholeViewWindow::OnInfoToolClicked, this, ID_INFOTOOL);
    m_mouseToolbar->Bind(wxEVT_TOOL, &CBoreholeViewWindow::OnScaleBarToolClicked, this, ID_SCALEBARTOOL);
    m_labelButt->Bind(wxEVT_BUTTON, &CBoreholeViewWindow::OnLabelButtonClick, this);
    m_mouseToolbar->Bind(wxEVT_TOOL, &CBoreholeViewWindow::OnCentreToolClicked, this, ID_CENTRETOOL);
    m_renderToolbar->Bind(wxEVT_TOOL, &CBoreholeViewWindow::OnRenderToolClicked, this, ID_RENDERTOOL);
    // The manager offers its events to this panel first and then handles
    // them itself; binding on the manager sees both ways in.
    m_auiManager->Bind(wxEVT_AUI_PANE_CLOSE, &CBoreholeViewWindow::OnPaneClose, this);
    m_auiManager->Bind(wxEVT_AUI_RENDER, &CBoreholeViewWindow::OnAuiRender, this);
    Bind(wxEVT_ERASE_BACKGROUND, &CBoreholeViewWindow::OnEraseBackground, this);
    Bind(wxEVT_SIZE, &CBoreholeViewWindow::OnSize, this);

    // The scale-bar pane applies its settings to this viewer's canvas (without
    // horizontal steps: a borehole has a vertical scale only); the render pane
    // renders this canvas and drops its camera choice.
    m_scaleBarPanel->AttachToBoreholeView();
    m_scaleBarPanel->DisableHorizontalSteps();
    m_renderPanel->AttachToBoreholeView(m_canvas);
    m_auiManager->AddPane(m_renderPanel, floatingPane("oscrPane", _("Export borehole as image"), false).Left());
    // AddPane only records the pane; a second Update is needed to take the late render pane into
    // the layout.
    m_auiManager->Update();
}

// UnInit takes the manager's event handler off this window and must come before the delete, or the
// window would keep a handler that no longer exists. The panes are child windows, which wxWidgets
// destroys with their parent.
CBoreholeViewWindow::~CBoreholeViewWindow()
{
    m_auiManager->UnInit();
    delete m_auiManager;
}

// Tells OnPaneClose which panes may be hidden; the canvas and the toolbars answer false, as does
// null.
bool CBoreholeViewWindow::IsSidePane(wxWindow* window) const
{
    return window && (window == m_scaleBarPanel || window == m_renderPanel || window == m_unitInfoPanel);
}

// The states are read before anything is hidden. A second call without RestorePanes in between
// would record all three as hidden, and the earlier states would be lost.
void CBoreholeViewWindow::HidePanes()
{
    m_scaleBarPaneShown = m_auiManager->GetPane(m_scaleBarPanel).IsShown();
    m_renderPaneShown = m_auiManager->GetPane(m_renderPanel).IsShown();
    m_unitInfoPaneShown = m_auiManager->GetPane(m_unitInfoPanel).IsShown();
    m_auiManager->GetPane(m_scaleBarPanel).Hide();
    m_auiManager->GetPane(m_renderPanel).Hide();
    m_auiManager->GetPane(m_unitInfoPanel).Hide();
    m_auiManager->Update();
}

// Show(false) hides, so a pane that was closed at the time of HidePanes stays closed. One Update
// at the end lays out all three changes together.
void CBoreholeViewWindow::RestorePanes()
{
    m_auiManager->GetPane(m_scaleBarPanel).Show(m_scaleBarPaneShown);
    m_auiManager->GetPane(m_renderPanel).Show(m_renderPaneShown);
    m_auiManager->GetPane(m_unitInfoPanel).Show(m_unitInfoPaneShown);
    m_auiManager->Update();
}

// The comparison is by pointer, so a borehole drilled again in place looks unchanged here; the
// caller must call ForgetUnit itself in that case, as projectChanged does. The scale-bar pane
// receives a pointer to a member of the borehole, which is valid only as long as the borehole is.
// Null must therefore be passed before the shown borehole is deleted.
void CBoreholeViewWindow::ShowBorehole(CBorehole* borehole)
{
    // The unit the information pane shows belongs to the borehole shown so
    // far; another borehole (or none) lets go of it.
    if (borehole != m_canvas->getBorehole())
        m_unitInfoPanel->ForgetUnit();
    m_canvas->setBorehole(borehole);
    // The scale-bar pane never keeps the scale bar of a borehole that is no
    // longer shown (it may be deleted or drilled again).
    m_scaleBarPanel->m_scaleBar = borehole ? &borehole->scaleBar : nullptr;
    if (!borehole)
    {
        // Nothing is shown: no reading of the borehole that was is left.
        m_depthText->SetLabel(emptyDepthReadOutText());
        return;
    }
    // Needs m_scaleBar to be set already, so it cannot move above the assignment.
    m_scaleBarPanel->LoadScaleBar();
    // Relative depths in the information pane are measured from this elevation. It has to be set
    // before a unit of this borehole is shown, because the pane works its fields out at that
    // moment.
    m_unitInfoPanel->m_referenceElevation = borehole->getTopPoint().y;
    m_canvas->updateScaleBar();
    m_canvas->updateScaleBarColour();
}

void CBoreholeViewWindow::SetDepthLabel(float value)
{
    m_depthText->SetLabel(depthReadOutText(value));
}

// Until a main canvas has been set on the viewer's canvas, the viewer's own canvas serves as the
// anchor.
const wxWindow* CBoreholeViewWindow::PaneAnchor() const
{
    // Side panes open inside the main 3D view, clear of the menu bar, the
    // bars docked around the view and the other open panes.
    if (m_canvas && m_canvas->getMainCanvas())
        return m_canvas->getMainCanvas();
    return m_canvas;
}

void CBoreholeViewWindow::ShowInfoPane(bool show)
{
    showFloatingPane(*m_auiManager, m_auiManager->GetPane(m_unitInfoPanel), show, PaneAnchor());
}

// The reference leads to the manager's own record of the pane, so the change of state is kept
// there.
void CBoreholeViewWindow::TogglePane(wxWindow* window)
{
    if (!window)
        return;
    wxAuiPaneInfo& pane = m_auiManager->GetPane(window);
    // For a window it does not manage, GetPane answers a shared empty record instead of null; this
    // check keeps that record from being altered.
    if (!pane.IsOk())
        return;
    showFloatingPane(*m_auiManager, pane, !pane.IsShown(), PaneAnchor());
}

// The tools are plain items without a pressed state, so the mode lives in the canvas alone. A
// second click asks for mode 1 again, which the canvas turns into 0.
void CBoreholeViewWindow::OnHandToolClicked(wxCommandEvent&)
{
    m_canvas->setToolMode(1);
}

void CBoreholeViewWindow::OnInfoToolClicked(wxCommandEvent&)
{
    m_canvas->setToolMode(2);
}

// Loads the values before the pane opens, so it starts from the scale bar as it is now. The same
// click also closes an open pane.
void CBoreholeViewWindow::OnScaleBarToolClicked(wxCommandEvent&)
{
    m_scaleBarPanel->LoadScaleBar();
    TogglePane(m_scaleBarPanel);
}

// The tick labels depend on the flag, so the scale bar is laid out again before drawing. The
// canvas draws on demand only, hence the explicit render.
void CBoreholeViewWindow::OnLabelButtonClick(wxCommandEvent&)
{
    m_canvas->absoluteElevation = !m_canvas->absoluteElevation;
    m_canvas->updateScaleBar();
    m_canvas->render();
}

void CBoreholeViewWindow::OnCentreToolClicked(wxCommandEvent&)
{
    m_canvas->centreBorehole();
}

void CBoreholeViewWindow::OnRenderToolClicked(wxCommandEvent&)
{
    TogglePane(m_renderPanel);
}

void CBoreholeViewWindow::OnPaneClose(wxAuiManagerEvent& event)
{
    // No pane of the viewer is ever destroyed: side panes are hidden, the
    // others stay.
    event.Veto();
    wxAuiPaneInfo* pane = event.GetPane();
    // The veto also keeps the manager from hiding the pane, so that is done by hand for side
    // panes. For the rest, the Update below merely lays out the unchanged state.
    if (pane && IsSidePane(pane->window))
        pane->Hide();
    m_auiManager->Update();
}

// The canvas does not repaint by itself, so it is asked to whenever the manager draws its frame.
// Without Skip the manager's own handler would not run, and borders and captions would stay
// undrawn.
void CBoreholeViewWindow::OnAuiRender(wxAuiManagerEvent& event)
{
    m_canvas->requestRedraw();
    event.Skip();
}

void CBoreholeViewWindow::OnEraseBackground(wxEraseEvent& event)
{
    event.Skip();
}

// The manager sits in front of this window's handlers and has already seen the event, so the empty
// body does not stop the layout.
void CBoreholeViewWindow::OnSize(wxSizeEvent&)
{
    // The docking manager lays the panes out on size changes.
}

// Takes over the current borehole at once, because notifications tell only of later changes. A
// null project leaves the viewer as it was.
void CBoreholeViewWindow::FollowProject(CProject* project)
{
    if (!project)
        return;
    project->addObserver(this);
    ShowBorehole(project->currentBorehole());
}

// Decides by kind of event whether the shown borehole, the geometry list or neither is affected.
// The borehole shown is read once at the start, before any branch can replace it.
void CBoreholeViewWindow::projectChanged(const ProjectEvent& event)
{
    using Kind = ProjectEvent::Kind;
    using Object = ProjectEvent::Object;
    CBorehole* shown = m_canvas->getBorehole();
    switch (event.kind)
    {
    case Kind::Emptied:
        // The borehole and its unit are let go before the list is emptied, while the objects still
        // exist.
        ShowBorehole(nullptr);
        m_unitInfoPanel->ClearGeometryList();
        break;
    case Kind::Opened:
        m_unitInfoPanel->UpdateGeometryList();
        break;
    case Kind::Added:
    case Kind::Removed:
    case Kind::Renamed:
        // The geometry list holds grids and layers, so events about boreholes or sections do not
        // rebuild it. Of the borehole events here, only the removal of the one on display matters.
        if (event.object == Object::Borehole)
        {
            if (event.kind == Kind::Removed && event.borehole == shown)
                ShowBorehole(nullptr);
        }
        else if (event.object != Object::Section)
            m_unitInfoPanel->UpdateGeometryList();
        break;
    case Kind::CurrentChanged:
        if (event.object == Object::Borehole)
        {
            // The event may carry no borehole, which empties the view. Refresh then asks for a
            // repaint without erasing the background first.
            ShowBorehole(event.borehole);
            m_canvas->Refresh(false);
        }
        break;
    case Kind::Changed:
        // The null test comes first because with nothing shown both pointers would be null and
        // compare equal.
        if (event.borehole && event.borehole == shown)
        {
            // Drilled again: its units are new, the shown one is gone.
            m_unitInfoPanel->ForgetUnit();
            // Passing the same borehole again is intended: it reloads the scale bar, the reference
            // elevation and the fitted view from the new data.
            ShowBorehole(event.borehole);
            m_canvas->Refresh(false);
        }
        break;
    default:
        break;
    }
}
