/*
 * Assembles the cross-section viewer, a central canvas with dockable toolbars and side panes under
 * one wxAuiManager, and keeps it in step with one section. Sections arrive through project events
 * and pass through ShowCrossSection, which gives the section to the canvas first and then fills
 * the layer tree, scale-bar pane and exaggeration controls. Tool handlers set state on the canvas;
 * tracked points and camera targets go on to the main 3D canvas, which may be absent. The section
 * and its geometries are borrowed, so ShowCrossSection(nullptr) has to run when the section goes
 * away.
 */
#include "views/CCrossSecViewWindow.h"

#include "model/CProject.h"

#include <algorithm>
#include <cmath>

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clntdata.h>
#include <wx/intl.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CTriangleLayer.h"
#include "panes/CRenderOffscreenPanel.h"
#include "panes/CScalebarSettingsPanel.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/CRessourceLoader.h"
#include "views/CCrSecLayerPanel.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/CCrossSecUnitInfoPanel.h"
#include "views/FloatingPane.h"
#include "views/ViewerControls.h"
#include "views/CToolbarRowFlow.h"
#include "views/CXYZPanel.h"
#include "views/CToolBar.h"
#include "views/FieldNumbers.h"
#include "model/WxUtf8.h"

// These ids are handed out by wxNewId during static initialisation, so their values are not fixed.
// Refer to the constants and do not store the numbers.
const long CCrossSecViewWindow::ID_CANVAS = wxNewId();
const long CCrossSecViewWindow::ID_BUTTON1 = wxNewId();
const long CCrossSecViewWindow::ID_HANDTOOL = wxNewId();
const long CCrossSecViewWindow::ID_INFOTOOL = wxNewId();
const long CCrossSecViewWindow::ID_SCALEBARTOOL = wxNewId();
const long CCrossSecViewWindow::ID_CENTRETOOL = wxNewId();
const long CCrossSecViewWindow::ID_CAMTOOLBAR = wxNewId();
const long CCrossSecViewWindow::ID_STATICTEXT1 = wxNewId();
const long CCrossSecViewWindow::ID_STATICTEXT2 = wxNewId();
const long CCrossSecViewWindow::ID_SLIDER1 = wxNewId();
const long CCrossSecViewWindow::ID_TEXTCTRL1 = wxNewId();
const long CCrossSecViewWindow::ID_STATICTEXT3 = wxNewId();
const long CCrossSecViewWindow::ID_EXAGGTOOLBAR = wxNewId();
const long CCrossSecViewWindow::ID_INFOPANEL = wxNewId();
const long CCrossSecViewWindow::ID_POINTSTOOL = wxNewId();
const long CCrossSecViewWindow::ID_POINTSLINESTOOL = wxNewId();
const long CCrossSecViewWindow::ID_LINESTOOL = wxNewId();
const long CCrossSecViewWindow::ID_RENDERMODETOOLBAR = wxNewId();
const long CCrossSecViewWindow::ID_LAYERPANEL = wxNewId();
const long CCrossSecViewWindow::ID_XYZPANEL = wxNewId();
const long CCrossSecViewWindow::ID_CHOICE3 = wxNewId();
const long CCrossSecViewWindow::ID_POSITIONTOOL = wxNewId();
const long CCrossSecViewWindow::ID_TARGETTOOL = wxNewId();
const long CCrossSecViewWindow::ID_FOLLOWTOOL = wxNewId();
const long CCrossSecViewWindow::ID_POSPANETOOL = wxNewId();
const long CCrossSecViewWindow::ID_POSTOOLBAR = wxNewId();
const long CCrossSecViewWindow::ID_RENDERTOOL = wxNewId();
const long CCrossSecViewWindow::ID_RENDERTOOLBAR = wxNewId();
const long CCrossSecViewWindow::ID_RENDERPANEL = wxNewId();
const long CCrossSecViewWindow::ID_SCALEBARPANEL = wxNewId();

namespace
{
// Record of a geometry entry of the choice (every entry but "all"). The
// choice owns it and deletes it with the entry; it points at scene objects
// and owns nothing.
class GeometryEntry : public wxClientData
{
public:
    GeometryEntry(CGrid* g, CTriangleLayer* l) : grid(g), layer(l) {}
    CGrid* grid;
    CTriangleLayer* layer;
};

// Returns the record behind a choice entry, or null for index 0, which is the "all" entry without
// a record, and for an index past the end. With three entries, indices 1 and 2 can give a record,
// while 0 and 3 give null.
GeometryEntry* entryAt(const wxChoice* choice, unsigned int index)
{
    if (index == 0 || index >= choice->GetCount())
        return nullptr;
    return dynamic_cast<GeometryEntry*>(choice->GetClientObject(index));
}
} // namespace

// The position and size arguments are ignored. Windows are created and registered with the docking
// manager first, and the handlers are bound afterwards. The tool, button, slider, text and choice
// events are command events, which travel up from the toolbars to this panel, so binding them here
// by id is enough.
CCrossSecViewWindow::CCrossSecViewWindow(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("wxID_ANY"));
    SetMinSize(wxSize(350, 150));
    m_auiManager = new wxAuiManager(this, wxAUI_MGR_DEFAULT);
    CRessourceLoader images;

    // 1: the section canvas in the centre.
    m_canvas = new CCrossSecOpenGLWindow(this, ID_CANVAS);
    m_auiManager->AddPane(m_canvas, wxAuiPaneInfo()
                                        .Name(wxS("CrSecOGLPane"))
                                        .CenterPane()
                                        .Caption(_("Cross section viewer"))
                                        .CaptionVisible(false)
                                        .Floatable()
                                        .Movable(false));

    // 2-7: camera tools.
    m_cameraToolBar = new CToolBar(this, ID_CAMTOOLBAR, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE);
    // The button is created ahead of the tools, but its place in the bar is set by the later
    // AddControl call, between the scale-bar tool and the centre tool.
    m_labelButton = labelButton(m_cameraToolBar, ID_BUTTON1);
    m_cameraToolBar->AddTool(ID_HANDTOOL, _("Item label"), images.getBitmap(wxS("BUTT_HAND")), _("Hand tool"),
                             wxITEM_NORMAL);
    m_cameraToolBar->AddTool(ID_INFOTOOL, _("Item label"), images.getBitmap(wxS("BUTT_MOUSE_QUEST")),
                             _("Get information"), wxITEM_NORMAL);
    m_cameraToolBar->AddTool(ID_SCALEBARTOOL, _("Item label"), images.getBitmap(wxS("BUTT_SCALEBAR_SETT")),
                             _("Scalebar settings"), wxITEM_NORMAL);
    m_cameraToolBar->AddControl(m_labelButton, _("Item label"));
    m_cameraToolBar->AddTool(ID_CENTRETOOL, _("Item label"), images.getBitmap(wxS("BUTT_CENTER_CRSEC")),
                             _("Center view"), wxITEM_NORMAL);
    // Realize lays out the tools added so far and has to come before AddPane, because the manager
    // takes the toolbar's pane size from that layout.
    m_cameraToolBar->Realize();
    // Layer 10 puts the toolbars outside the side panes, which stay in the default layer 0 nearer
    // the canvas. The toolbars therefore run along the whole edge of the viewer instead of being
    // cut short by a docked side pane.
    m_auiManager->AddPane(m_cameraToolBar, wxAuiPaneInfo()
                                               .Name(wxS("CamToolsTBPane"))
                                               .ToolbarPane()
                                               .Caption(_("Pane caption"))
                                               .Layer(10)
                                               .Top()
                                               .DockFixed()
                                               .BottomDockable(false)
                                               .LeftDockable(false)
                                               .RightDockable(false)
                                               .Gripper());

    // 8-13: depth read-out and vertical exaggeration.
    m_exaggerationToolBar =
        new CToolBar(this, ID_EXAGGTOOLBAR, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE);
    // The read-out keeps the width of the longest reading it may show, so a
    // reading longer than "0.0 m" neither runs into the next label nor
    // moves it.
    m_depthLabel = depthReadOut(m_exaggerationToolBar, ID_STATICTEXT1);
    m_exaggerationLabel = new wxStaticText(m_exaggerationToolBar, ID_STATICTEXT2, _("Exaggeration"),
                                           wxDefaultPosition, wxDefaultSize, 0, wxS("ID_STATICTEXT2"));
    // Two pixels for every whole factor: each one can be hit with the mouse.
    m_exaggerationSlider = new wxSlider(m_exaggerationToolBar, ID_SLIDER1, 1, 1, 100, wxDefaultPosition,
                                        wxSize(2 * 100, -1), wxSL_HORIZONTAL | wxSL_AUTOTICKS, wxDefaultValidator,
                                        wxS("ID_SLIDER1"));
    m_exaggerationSlider->SetTickFreq(5);
    m_exaggerationText = new wxTextCtrl(m_exaggerationToolBar, ID_TEXTCTRL1, _("1.00"), wxDefaultPosition,
                                        wxDefaultSize, wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("ID_TEXTCTRL1"));
    fitExaggerationField(m_exaggerationText);
    m_factorLabel = new wxStaticText(m_exaggerationToolBar, ID_STATICTEXT3, _("x"), wxDefaultPosition, wxDefaultSize,
                                     0, wxS("ID_STATICTEXT3"));
    m_exaggerationToolBar->AddControl(m_depthLabel, _("Item label"));
    m_exaggerationToolBar->AddSpacer(25);
    m_exaggerationToolBar->AddSeparator();
    m_exaggerationToolBar->AddControl(m_exaggerationLabel, _("Exaggeration"));
    m_exaggerationToolBar->AddControl(m_exaggerationSlider, _("Item label"));
    m_exaggerationToolBar->AddControl(m_exaggerationText, _("Item label"));
    m_exaggerationToolBar->AddControl(m_factorLabel, _("Item label"));
    m_exaggerationToolBar->Realize();
    m_auiManager->AddPane(m_exaggerationToolBar, wxAuiPaneInfo()
                                                     .Name(wxS("DispYTBPane"))
                                                     .ToolbarPane()
                                                     .Caption(_("Pane caption"))
                                                     .Layer(10)
                                                     .Bottom()
                                                     .DockFixed()
                                                     .TopDockable(false)
                                                     .LeftDockable(false)
                                                     .RightDockable(false)
                                                     .Gripper());

    // 14: unit information, floating and hidden.
    m_infoPanel = new CCrossSecUnitInfoPanel(this, ID_INFOPANEL);
    m_auiManager->AddPane(m_infoPanel, floatingPane("CrSecUnitInfoPane", _("Cross section information"), false).Left());

    // 15-18: render modes.
    m_renderModeToolBar =
        new CToolBar(this, ID_RENDERMODETOOLBAR, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE);
    m_renderModeToolBar->AddTool(ID_POINTSTOOL, _("VertexView"), images.getBitmap(wxS("BUTT_POINT_ONLY_RENDER")),
                                 _("Points"), wxITEM_NORMAL);
    m_renderModeToolBar->AddTool(ID_POINTSLINESTOOL, _("VertexLineView"), images.getBitmap(wxS("BUTT_POINT_LINE_RENDER")),
                                 _("Points and lines"), wxITEM_NORMAL);
    m_renderModeToolBar->AddTool(ID_LINESTOOL, _("LineView"), images.getBitmap(wxS("BUTT_LINE_ONLY_RENDER")), _("Lines"),
                                 wxITEM_NORMAL);
    m_renderModeToolBar->Realize();
    m_auiManager->AddPane(m_renderModeToolBar, wxAuiPaneInfo()
                                                   .Name(wxS("GeoViewTB"))
                                                   .ToolbarPane()
                                                   .Caption(_("Pane caption"))
                                                   .CloseButton(false)
                                                   .Layer(10)
                                                   .Top()
                                                   .LeftDockable(false)
                                                   .RightDockable(false)
                                                   .Floatable(false)
                                                   .Gripper());

    // 19: layer tree, docked right.
    m_layerPanel = new CCrSecLayerPanel(this, ID_LAYERPANEL);
    m_auiManager->AddPane(m_layerPanel, wxAuiPaneInfo()
                                            .Name(wxS("LayerManager"))
                                            .Caption(_("Layer"))
                                            .Right()
                                            .DockFixed()
                                            .Resizable(false)
                                            .Movable(false)
                                            .BestSize(wxSize(200, 200))
                                            .MinSize(wxSize(200, 150)));

    // 20: position read-out, floating and hidden.
    m_xyzPanel = new CXYZPanel(this, ID_XYZPANEL);
    m_auiManager->AddPane(m_xyzPanel, wxAuiPaneInfo()
                                          .Name(wxS("xyzPanel"))
                                          .Caption(_("Position"))
                                          .CaptionVisible()
                                          .Float()
                                          .Left()
                                          .Resizable(false)
                                          .Hide());

    // 21-26: position tools with the geometry choice.
    m_positionToolBar =
        new CToolBar(this, ID_POSTOOLBAR, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE);
    // The choice starts empty and disabled. Until something is appended its selection is -1, not
    // 0, which is why the code that reads the selection tests for "<= 0". Only follow mode enables
    // it.
    m_geometryChoice = new wxChoice(m_positionToolBar, ID_CHOICE3, wxDefaultPosition, wxSize(150, -1), 0, nullptr, 0,
                                    wxDefaultValidator, wxS("ID_CHOICE3"));
    m_geometryChoice->Disable();
    m_positionToolBar->AddTool(ID_POSITIONTOOL, _("Item label"), images.getBitmap(wxS("BUTT_CRSEC_CROSS_TOOl")),
                               _("Toogle position mode"), wxITEM_NORMAL);
    m_positionToolBar->AddTool(ID_TARGETTOOL, _("Item label"), images.getBitmap(wxS("BUTT_CENTER_SEL")),
                               _("Set camera target"), wxITEM_NORMAL);
    m_positionToolBar->AddSeparator();
    m_positionToolBar->AddTool(ID_FOLLOWTOOL, _("Item label"), images.getBitmap(wxS("BUTT_CRSEC_LINE_TOOl")),
                               _("Toogle follow mode"), wxITEM_NORMAL);
    m_positionToolBar->AddControl(m_geometryChoice, _("Item label"));
    m_positionToolBar->AddSeparator();
    m_positionToolBar->AddTool(ID_POSPANETOOL, _("Item label"),
                               wxArtProvider::GetBitmap(toWx(wxART_LIST_VIEW), toWx(wxART_TOOLBAR)), _("Show/hide position panel"),
                               wxITEM_NORMAL);
    m_positionToolBar->Realize();
    m_auiManager->AddPane(m_positionToolBar, wxAuiPaneInfo()
                                                 .Name(wxS("posToolBar"))
                                                 .ToolbarPane()
                                                 .Caption(_("Pane caption"))
                                                 .Layer(10)
                                                 .Top()
                                                 .Gripper());

    // 27-28: image export, at the end of the same row as the other tools
    // (it wraps into a row of its own only where the viewer is too narrow).
    m_renderToolBar =
        new CToolBar(this, ID_RENDERTOOLBAR, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE);
    m_renderToolBar->AddTool(ID_RENDERTOOL, _("Item label"), images.getBitmap(wxS("BUTT_RENDER")),
                             _("Export cross section as image"), wxITEM_NORMAL);
    m_renderToolBar->Realize();
    m_auiManager->AddPane(m_renderToolBar, wxAuiPaneInfo()
                                               .Name(wxS("oscrToolBar"))
                                               .ToolbarPane()
                                               .Caption(_("Pane caption"))
                                               .Layer(10)
                                               .Top()
                                               .Row(0)
                                               .LeftDockable(false)
                                               .RightDockable(false)
                                               .Gripper());

    // 29: render-to-image pane (registered again under its final name below).
    m_renderPanel = new CRenderOffscreenPanel(this, ID_RENDERPANEL);
    m_auiManager->AddPane(m_renderPanel, wxAuiPaneInfo().Name(wxS("oscrPane")));

    // 30: scale-bar settings, docked left.
    m_scaleBarPanel = new CScalebarSettingsPanel(this, ID_SCALEBARPANEL);
    // Docked at the left, at least as wide as its controls: the docking
    // manager would otherwise size the dock from the viewer's size when
    // first laid out, which for a viewer built hidden is a sliver.
    const wxSize scaleBarSize = m_scaleBarPanel->GetBestSize();
    m_auiManager->AddPane(m_scaleBarPanel, wxAuiPaneInfo()
                                               .Name(wxS("ScaleSettpane"))
                                               .Caption(_("Scalebar settings"))
                                               .CaptionVisible()
                                               .Left()
                                               .TopDockable(false)
                                               .BottomDockable(false)
                                               .RightDockable(false)
                                               .BestSize(scaleBarSize)
                                               .MinSize(scaleBarSize));
    m_auiManager->Update();

    // Handlers: tools, button, slider, text and choice by identifier; the
    // manager's close and repaint events; the panel's size.
    Bind(wxEVT_TOOL, &CCrossSecViewWindow::OnHandToolClicked, this, ID_HANDTOOL);
    Bind(wxEVT_TOOL, &CCrossSecViewWindow::OnInfoToolClicked, this, ID_INFOTOOL);
    Bind(wxEVT_TOOL, &CCrossSecViewWindow::OnScaleBarToolClicked, this, ID_SCALEBARTOOL);
    Bind(wxEVT_BUTTON, &CCrossSecViewWindow::OnLabelButtonClick, this, ID_BUTTON1);
    Bind(wxEVT_TOOL, &CCrossSecViewWindow::OnCentreToolClicked, this, ID_CENTRETOOL);
    Bind(wxEVT_SLIDER, &CCrossSecViewWindow::OnExaggerationSliderUpdated, this, ID_SLIDER1);
    Bind(wxEVT_TEXT, &CCrossSecViewWindow::OnExaggerationTextUpdated, this, ID_TEXTCTRL1);
    Bind(wxEVT_TOOL, &CCrossSecViewWindow::OnPointsToolClicked, this, ID_POINTSTOOL);
    Bind(wxEVT_TOOL, &CCrossSecViewWindow::OnPointsLinesToolClicked, this, ID_POINTSLINESTOOL);
    Bind(wxEVT_TOOL, &CCrossSecViewWindow::OnLinesToolClicked, this, ID_LINESTOOL);
    Bind(wxEVT_TOOL, &CCrossSecViewWindow::OnPositionModeToolClicked, this, ID_POSITIONTOOL);
    Bind(wxEVT_TOOL, &CCrossSecViewWindow::OnSetTargetToolClicked, this, ID_TARGETTOOL);
    Bind(wxEVT_TOOL, &CCrossSecViewWindow::OnFollowModeToolClicked, this, ID_FOLLOWTOOL);
    Bind(wxEVT_CHOICE, &CCrossSecViewWindow::OnGeometryChoiceSelect, this, ID_CHOICE3);
    Bind(wxEVT_TOOL, &CCrossSecViewWindow::OnPositionPaneToolClicked, this, ID_POSPANETOOL);
    Bind(wxEVT_TOOL, &CCrossSecViewWindow::OnRenderToolClicked, this, ID_RENDERTOOL);
    // The docking manager sends these two events to its own handlers, so they are bound on the
    // manager. They are not command events with an id like those above.
    m_auiManager->Bind(wxEVT_AUI_PANE_CLOSE, &CCrossSecViewWindow::OnPaneClose, this);
    m_auiManager->Bind(wxEVT_AUI_RENDER, &CCrossSecViewWindow::OnAuiRender, this);
    Bind(wxEVT_SIZE, &CCrossSecViewWindow::OnSize, this);

    // The scale-bar pane's apply redraws this viewer's canvas.
    m_scaleBarPanel->AttachToCrossSectionView();

    // The exaggeration text takes digits, signs and points only; refused
    // text gives way to the factor in use on Enter and when the field loses
    // the focus.
    m_exaggerationText->SetValidator(wxTextValidator(wxFILTER_NUMERIC));
    // The lambda reads the camera each time it is called, so refused text is replaced by the
    // factor in use at that moment and not by the one at construction.
    showFactorInUseOnCommit(m_exaggerationText, [this] { return m_canvas->getCamera().exaggeration; });

    // The render pane renders this canvas (without a camera choice) and
    // floats hidden as "oscrPanel".
    m_auiManager->DetachPane(m_renderPanel);
    // The pane is detached before this point because the manager refuses to add a window it
    // already manages. Under its new name "oscrPanel" it can be found by TogglePane, HidePanes,
    // RestorePanes and OnPaneClose.
    m_renderPanel->AttachToCrossSectionView(m_canvas);
    m_auiManager->AddPane(m_renderPanel, floatingPane("oscrPanel", _("Export cross section as image"), false).Left());
    m_auiManager->Update();
    m_toolbarRows = std::make_unique<CToolbarRowFlow>(*m_auiManager);
}

// The order matters: the row flow was built on a reference to the manager and goes first, then
// UnInit detaches the manager from this window, and only then is the manager deleted. The child
// windows are left to wxWidgets, which destroys them with their parent.
CCrossSecViewWindow::~CCrossSecViewWindow()
{
    m_toolbarRows.reset();
    if (m_auiManager)
    {
        m_auiManager->UnInit();
        delete m_auiManager;
        m_auiManager = nullptr;
    }
}

// Switches the whole viewer to a section, or empties it for null. It is also called again for the
// section already shown, when that section has changed, so each step has to be repeatable.
void CCrossSecViewWindow::ShowCrossSection(CCrossSection* section)
{
    // The canvas comes first because the steps below depend on it: updateScaleBar and
    // updateScaleBarColour work on the section the canvas shows, and the exaggeration controls
    // read the factor its camera took over.
    m_canvas->setCrossSection(section);
    m_section = section;
    if (!section)
    {
        // The section may be gone: nothing keeps pointing into it or at the
        // geometries it listed.
        m_layerPanel->Clear();
        ResetGeometryChoice();
        // The pane's pointer leads into the section object itself, so it must be cleared before
        // the section can be destroyed.
        m_scaleBarPanel->m_scaleBar = nullptr;
        m_depthLabel->SetLabel(emptyDepthReadOutText());
        return;
    }
    m_layerPanel->SetCrossSection(section);
    // The pane edits this section's own scale bar.
    m_scaleBarPanel->m_scaleBar = &section->scaleBar;
    // Loading follows the pointer change, otherwise the pane would show the values of the section
    // shown before.
    m_scaleBarPanel->LoadScaleBar();
    m_canvas->updateScaleBar();
    m_canvas->updateScaleBarColour();
    // The exaggeration controls show the section's factor (the one the
    // canvas took: a stored 0 is not taken), without raising the text's
    // change event.
    const double factor = m_canvas->getCamera().exaggeration;
    SetSliderFromFactor(factor);
    m_exaggerationText->ChangeValue(exaggerationText(factor));
}

// Moves the slider to the whole part of the factor, kept within the slider's range: 2.7 gives 2,
// 0.5 truncates to 0 and is raised to 1, and 250 stops at 100. Clamping happens on the double,
// since casting a value too large for an int would be undefined. SetValue raises no slider event,
// so the text handler can call this without starting a loop.
void CCrossSecViewWindow::SetSliderFromFactor(double factor)
{
    const double truncated = std::trunc(factor);
    m_exaggerationSlider->SetValue(static_cast<int>(std::clamp(
        truncated, static_cast<double>(m_exaggerationSlider->GetMin()),
        static_cast<double>(m_exaggerationSlider->GetMax()))));
}

void CCrossSecViewWindow::SetDepthLabel(float value)
{
    m_depthLabel->SetLabel(depthReadOutText(value));
}

// Both outputs are cleared first, so the caller gets two null pointers when "all" is selected,
// when nothing is selected or when the entry has no record. Callers take that pair as no
// restriction to one geometry.
void CCrossSecViewWindow::GetSelectedGeometry(CGrid*& grid, CTriangleLayer*& layer) const
{
    grid = nullptr;
    layer = nullptr;
    const int selection = m_geometryChoice->GetSelection();
    if (selection <= 0)
        return;
    if (GeometryEntry* entry = entryAt(m_geometryChoice, static_cast<unsigned int>(selection)))
    {
        grid = entry->grid;
        layer = entry->layer;
    }
}

// Clearing also deletes the records the choice owns, so pointers from entryAt are invalid
// afterwards. "all" has to be the first entry, because the other methods treat index 0 as "all"
// and start their loops over geometries at 1.
void CCrossSecViewWindow::ResetGeometryChoice()
{
    m_geometryChoice->Clear();
    m_geometryChoice->Append(_("all"));
    m_geometryChoice->SetSelection(0);
}

// Lists a geometry once. Entries are compared by object address and not by name, so two different
// grids with the same name both appear, while adding the same grid again changes nothing. A call
// with two null pointers is ignored.
void CCrossSecViewWindow::AddGeometry(CGrid* grid, CTriangleLayer* layer)
{
    if (!grid && !layer)
        return;
    for (unsigned int i = 1; i < m_geometryChoice->GetCount(); ++i)
    {
        const GeometryEntry* entry = entryAt(m_geometryChoice, i);
        if (!entry)
            continue;
        // The null checks matter: a layer's entry has a null grid, so comparing a null grid
        // without them would match the first layer already listed and drop the new one.
        if ((grid && entry->grid == grid) || (layer && entry->layer == layer))
            return;
    }
    // The grid's name is used when both pointers are given. The earlier return guarantees that at
    // least one of them is set, so the layer can be dereferenced when the grid is null.
    const std::string& name = grid ? grid->name : layer->name;
    m_geometryChoice->Append(toWx(name), new GeometryEntry(grid, layer));
}

// Makes the tree's highlighting match the geometry choice. Old highlights are removed before the
// mode is tested, so a call outside follow mode just clears them. In follow mode either the chosen
// geometry or, for "all", each listed one is highlighted. Without both callbacks nothing happens.
void CCrossSecViewWindow::HighlightGeometryInTree()
{
    if (!m_treeLinks.highlightItem || !m_treeLinks.resetItemHighlight)
        return;
    m_treeLinks.resetItemHighlight();
    if (m_canvas->getMouseMode() != CCrossSecOpenGLWindow::MODE_FOLLOW)
        return;
    const int selection = m_geometryChoice->GetSelection();
    if (selection <= 0)
    {
        // "all" (or no entry yet): every listed geometry.
        for (unsigned int i = 1; i < m_geometryChoice->GetCount(); ++i)
            if (const GeometryEntry* entry = entryAt(m_geometryChoice, i))
                m_treeLinks.highlightItem(entry->grid, entry->layer);
        return;
    }
    if (const GeometryEntry* entry = entryAt(m_geometryChoice, static_cast<unsigned int>(selection)))
        m_treeLinks.highlightItem(entry->grid, entry->layer);
}

// Recomputes the tracked points without a mouse movement and passes them to the main 3D canvas, so
// a new geometry choice takes effect at once. Without a section it returns early and the main
// canvas keeps the points it has.
void CCrossSecViewWindow::UpdateTrackedPoints()
{
    if (!m_section)
        return;
    // The section's last tracked distance, for the chosen geometry and the
    // flags the layer tree shows now.
    CGrid* grid = nullptr;
    CTriangleLayer* layer = nullptr;
    GetSelectedGeometry(grid, layer);
    std::vector<glm::vec3> points;
    // For "all" both pointers are null here, so the pick is not limited to one geometry.
    m_section->pickUnit(0.0, points, grid, layer, true);
    if (m_mainCanvas)
    {
        m_mainCanvas->setTrackedPoints(points);
    }
}

// Hides three side panes and remembers which of them were showing, for RestorePanes. The flags
// have to be read before the first Hide. Call it once per RestorePanes: a second call in a row
// would find the panes hidden and remember that instead. GetPane returns an invalid record for an
// unknown name, hence the IsOk tests.
void CCrossSecViewWindow::HidePanes()
{
    wxAuiPaneInfo& scale = m_auiManager->GetPane(wxS("ScaleSettpane"));
    wxAuiPaneInfo& xyz = m_auiManager->GetPane(wxS("xyzPanel"));
    wxAuiPaneInfo& render = m_auiManager->GetPane(wxS("oscrPanel"));
    m_scaleBarPaneShown = scale.IsOk() && scale.IsShown();
    m_xyzPaneShown = xyz.IsOk() && xyz.IsShown();
    m_renderPaneShown = render.IsOk() && render.IsShown();
    m_panesRemembered = true;
    if (scale.IsOk())
        scale.Hide();
    if (xyz.IsOk())
        xyz.Hide();
    if (render.IsOk())
        render.Hide();
    m_auiManager->Update();
}

// Gives the three panes the visibility HidePanes recorded. Without an earlier HidePanes the flags
// hold nothing worth applying, so the panes stay as they are and only the layout is updated.
void CCrossSecViewWindow::RestorePanes()
{
    if (m_panesRemembered)
    {
        wxAuiPaneInfo& scale = m_auiManager->GetPane(wxS("ScaleSettpane"));
        wxAuiPaneInfo& xyz = m_auiManager->GetPane(wxS("xyzPanel"));
        wxAuiPaneInfo& render = m_auiManager->GetPane(wxS("oscrPanel"));
        if (scale.IsOk())
            scale.Show(m_scaleBarPaneShown);
        if (xyz.IsOk())
            xyz.Show(m_xyzPaneShown);
        if (render.IsOk())
            render.Show(m_renderPaneShown);
    }
    m_auiManager->Update();
}

// Shows a hidden pane or hides a shown one, found by the name it was registered under. An unknown
// name does nothing, so a renamed pane must be renamed in the tool handlers as well.
void CCrossSecViewWindow::TogglePane(const wxString& name)
{
    wxAuiPaneInfo& pane = m_auiManager->GetPane(name);
    if (!pane.IsOk())
        return;
    // Side panes open inside the main 3D view, clear of the menu bar, the
    // bars docked around the view and the other open panes.
    const wxWindow* anchor = m_mainCanvas ? static_cast<const wxWindow*>(m_mainCanvas) : m_canvas;
    showFloatingPane(*m_auiManager, pane, !pane.IsShown(), anchor);
}

// A second click turns hand mode off again. Neither outcome is follow mode, the one mode that
// enables the geometry choice, so the choice is disabled in both cases.
void CCrossSecViewWindow::OnHandToolClicked(wxCommandEvent&)
{
    m_canvas->setMouseMode(CCrossSecOpenGLWindow::MODE_HAND);
    m_geometryChoice->Disable();
}

void CCrossSecViewWindow::OnInfoToolClicked(wxCommandEvent&)
{
    m_canvas->setMouseMode(CCrossSecOpenGLWindow::MODE_INFO);
}

void CCrossSecViewWindow::OnScaleBarToolClicked(wxCommandEvent&)
{
    // The values are reloaded before the pane is toggled, so it opens with the scale bar's current
    // settings and not with edits left over from last time.
    m_scaleBarPanel->LoadScaleBar();
    TogglePane(wxS("ScaleSettpane"));
}

// Switches the canvas between absolute elevation and its alternative. The flag is a plain field
// that triggers nothing by itself, so the scale bar has to be laid out again before the redraw.
void CCrossSecViewWindow::OnLabelButtonClick(wxCommandEvent&)
{
    m_canvas->absoluteElevation = !m_canvas->absoluteElevation;
    m_canvas->updateScaleBar();
    m_canvas->render();
}

void CCrossSecViewWindow::OnCentreToolClicked(wxCommandEvent&)
{
    m_canvas->centreSection();
}

// Slider position 7 writes "7.00" into the text field. SetValue raises the text event, so
// OnExaggerationTextUpdated runs inside this call, puts the slider back on 7, sets the camera and
// draws once. The rest of this handler then updates the scale bar and draws again.
void CCrossSecViewWindow::OnExaggerationSliderUpdated(wxCommandEvent&)
{
    const int position = m_exaggerationSlider->GetValue();
    // Raises the text's change event, whose handler runs at once.
    m_exaggerationText->SetValue(wxString::Format(_("%d.00"), position));
    // Setting the factor here as well makes the slider's position count whatever the text handler
    // made of the text, whose format string can be translated.
    m_canvas->getCamera().exaggeration = static_cast<float>(position);
    m_canvas->updateScaleBar();
    m_canvas->render();
}

// Runs on each edit, so typing "12" applies 1 and then 12. An accepted 2.5 goes to the camera in
// full, while the slider can show only 2. ShowCrossSection fills the field with ChangeValue to
// keep this handler from running.
void CCrossSecViewWindow::OnExaggerationTextUpdated(wxCommandEvent&)
{
    double value = 0.0;
    // The same rule as the 3D view's exaggeration bar: text that is no
    // factor the program takes (empty, a lone sign or point while typing,
    // 0, a negative or an out-of-range factor) leaves the factor and the
    // slider as they are.
    if (!readExaggeration(m_exaggerationText->GetValue(), value))
        return;
    SetSliderFromFactor(value);
    m_canvas->getCamera().exaggeration = static_cast<float>(value);
    m_canvas->render();
}

// The three render tools differ only in the number they store: 1 for points, 12 for points and
// lines, 2 for lines. Like the elevation flag, the field needs an explicit redraw. The canvas
// starts with 2.
void CCrossSecViewWindow::OnPointsToolClicked(wxCommandEvent&)
{
    m_canvas->renderMode = 1;
    m_canvas->render();
}

void CCrossSecViewWindow::OnPointsLinesToolClicked(wxCommandEvent&)
{
    m_canvas->renderMode = 12;
    m_canvas->render();
}

void CCrossSecViewWindow::OnLinesToolClicked(wxCommandEvent&)
{
    m_canvas->renderMode = 2;
    m_canvas->render();
}

// Switches position mode on or, if it was on, off. The marker is freed from its vertical-only
// state, which follow mode may have left set. The geometry choice does not apply here, so it is
// disabled and cut back to "all"; the other entries return only through AddGeometry.
void CCrossSecViewWindow::OnPositionModeToolClicked(wxCommandEvent&)
{
    m_canvas->setMouseMode(CCrossSecOpenGLWindow::MODE_POSITION);
    m_canvas->setMarkerVerticalOnly(false);
    m_geometryChoice->Disable();
    ResetGeometryChoice();
}

void CCrossSecViewWindow::OnSetTargetToolClicked(wxCommandEvent&)
{
    glm::vec3 point(0.0f);
    // Passing false means that a point is given only while the marker is frozen, so a click with a
    // free marker leaves the main camera where it is.
    if (m_canvas->pointOnSection(point, false) && m_mainCanvas)
        m_mainCanvas->centreOnPoint(point, nullptr);
}

// Toggles follow mode, so the click alone does not tell which mode results; the code reads it back
// from the canvas. Setting the marker to vertical-only on the way out has no visible effect, since
// the marker is hidden in mode 0 and the position tool resets the flag.
void CCrossSecViewWindow::OnFollowModeToolClicked(wxCommandEvent&)
{
    m_canvas->setMouseMode(CCrossSecOpenGLWindow::MODE_FOLLOW);
    m_canvas->setMarkerVerticalOnly(true);
    if (m_canvas->getMouseMode() == CCrossSecOpenGLWindow::MODE_FOLLOW)
    {
        m_geometryChoice->Enable();
        // This works only after setMouseMode, because HighlightGeometryInTree checks the canvas's
        // mode before it highlights anything.
        HighlightGeometryInTree();
    }
    else
    {
        m_geometryChoice->Disable();
        if (m_treeLinks.resetItemHighlight)
            m_treeLinks.resetItemHighlight();
    }
}

// Runs only for a choice the user makes; the SetSelection call in ResetGeometryChoice raises no
// event. The points in the main view and the highlights in the tree are both refreshed, so they
// refer to the same geometry.
void CCrossSecViewWindow::OnGeometryChoiceSelect(wxCommandEvent&)
{
    UpdateTrackedPoints();
    HighlightGeometryInTree();
}

void CCrossSecViewWindow::OnPositionPaneToolClicked(wxCommandEvent&)
{
    TogglePane(wxS("xyzPanel"));
}

void CCrossSecViewWindow::OnRenderToolClicked(wxCommandEvent&)
{
    TogglePane(wxS("oscrPanel"));
}

void CCrossSecViewWindow::OnPaneClose(wxAuiManagerEvent& event)
{
    // No pane of the viewer is ever closed (destroyed); the side panes with
    // tools of their own are hidden instead and come back with their tools.
    event.Veto();
    wxAuiPaneInfo* pane = event.GetPane();
    // The veto stops the manager from acting on the close button, so hiding is done by hand here.
    // Other panes, such as the layer tree, have no tool in this viewer to bring them back and
    // therefore stay visible.
    if (pane && (pane->name == wxS("xyzPanel") || pane->name == wxS("ScaleSettpane") || pane->name == wxS("oscrPanel")))
        pane->Hide();
    m_auiManager->Update();
}

void CCrossSecViewWindow::OnAuiRender(wxAuiManagerEvent& event)
{
    m_canvas->requestRedraw();
    // The manager draws its own borders and captions in its handler for this event. That handler
    // runs after this one and only if the event is skipped.
    event.Skip();
}

void CCrossSecViewWindow::OnSize(wxSizeEvent&)
{
    m_canvas->refreshView();
    m_canvas->render();
}

// The early return for an unchanged canvas keeps the highlight handler from being bound twice.
// Null is accepted and leaves the viewer without a main view, which the other methods check for.
void CCrossSecViewWindow::setMainCanvas(CBasicOpenGLWindow* canvas)
{
    if (canvas == m_mainCanvas)
        return;
    m_mainCanvas = canvas;
    // The lambda captures this viewer, so the canvas must not send the event once the viewer has
    // been destroyed.
    if (canvas)
        canvas->Bind(EVT_SECTION_UNIT_HIGHLIGHTED, [this](CCanvasGestureEvent&) { HighlightGeometryInTree(); });
}

// Registers for later changes and then shows the project's current section right away, because
// registering alone would leave the viewer empty until the next event.
void CCrossSecViewWindow::FollowProject(CProject* project)
{
    if (!project)
        return;
    project->addObserver(this);
    ShowCrossSection(project->currentSection());
}

// Translates project events into viewer updates. Wherever the shown section goes away, the tracked
// points in the main 3D view are cleared too, since that canvas keeps its own points and
// ShowCrossSection does not touch them.
void CCrossSecViewWindow::projectChanged(const ProjectEvent& event)
{
    using Kind = ProjectEvent::Kind;
    switch (event.kind)
    {
    case Kind::Emptied:
        ShowCrossSection(nullptr);
        if (m_mainCanvas)
            m_mainCanvas->setTrackedPoints({});
        break;
    case Kind::CurrentChanged:
        // A change of the current object of another type, such as a borehole, does not concern
        // this viewer.
        if (event.object == ProjectEvent::Object::Section)
        {
            ShowCrossSection(event.section);
            if (!event.section && m_mainCanvas)
                m_mainCanvas->setTrackedPoints({});
            m_canvas->Refresh(false);
        }
        break;
    case Kind::Changed:
        // Only a change to the section on display matters. Showing it again reloads the layer
        // tree, the scale-bar pane and the exaggeration controls from its new state.
        if (event.section && event.section == m_section)
            ShowCrossSection(event.section);
        break;
    case Kind::Removed:
        // The removed section is compared by address only. If it is the one on display, the viewer
        // lets go of it; the removal of another section needs no action.
        if (event.section && event.section == m_section)
        {
            ShowCrossSection(nullptr);
            if (m_mainCanvas)
                m_mainCanvas->setTrackedPoints({});
        }
        else if (event.borehole && m_canvas)
            m_canvas->Refresh(false);
        break;
    case Kind::Renamed:
        // The section's points on a renamed borehole carry its new name.
        if (event.borehole && m_canvas)
            m_canvas->Refresh(false);
        break;
    default:
        break;
    }
}
