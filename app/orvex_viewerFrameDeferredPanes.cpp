// The main frame's panes that start hidden and are built when first needed:
// program settings, axis gizmo, camera position, camera and light editors,
// the render pane, coordinate-grid settings, the hot-key help, the borehole
// and cross-section editors and the borehole and cross-section viewers.
// Building their many controls took about half of the start-up; most
// sessions open few of them. Each accessor builds its pane on the first
// call, adds it hidden to the docking manager and hands it the settings, the
// canvas and the project exactly as a pane built with the window would have
// had them.
#include "app/orvex_viewerFrame.h"

#include "app/CKeyHelpPanel.h"
#include "app/CObjectPanel.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeUnitInfoPanel.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/FloatingPane.h"
#include "model/WxUtf8.h"

void orvex_viewerFrame::AddDeferredPane(wxWindow* window, const wxAuiPaneInfo& info)
{
    // Hidden before the event loop draws it: the docking manager hides it
    // only on its next update.
    window->Hide();
    m_auiManager->AddPane(window, info);
}

CSettingsPanel* orvex_viewerFrame::SettingsPanel()
{
    if (!m_settingsPanel)
    {
        m_settingsPanel = new CSettingsPanel(this, ID_SETTINGSPANEL);
        AddDeferredPane(m_settingsPanel, floatingPane("SettingsPane", _("Settings"), false));
        m_settingsPanel->m_config = m_config;
        m_settingsPanel->m_canvas = m_canvas;
        m_settingsPanel->LoadSettings();
    }
    return m_settingsPanel;
}

CStdCoordSysGizmoPanel* orvex_viewerFrame::GizmoPanel()
{
    if (!m_gizmoPanel)
    {
        m_gizmoPanel = new CStdCoordSysGizmoPanel(this, ID_GIZMOPANEL);
        AddDeferredPane(m_gizmoPanel, floatingPane("StdCooGrdGizmoPane", _("Coordinate System Gizmo"), true));
        m_gizmoPanel->m_config = m_config;
        m_gizmoPanel->m_gizmo = m_canvas->getAxisGizmo();
        m_gizmoPanel->LoadGizmo();
    }
    return m_gizmoPanel;
}

CPositionEntryPanel* orvex_viewerFrame::PositionPanel()
{
    if (!m_positionPanel)
    {
        m_positionPanel = new CPositionEntryPanel(this, ID_POSITIONPANEL);
        AddDeferredPane(m_positionPanel, floatingPane("PositionPane", _("Camera Positon"), false).Left());
        m_positionPanel->FollowCamera(m_canvas);
        m_positionPanel->SetProject(&m_project);
        m_positionPanel->UpdateFromCamera();
    }
    return m_positionPanel;
}

CCreateCamPanel* orvex_viewerFrame::CreateCamPanel()
{
    if (!m_createCamPanel)
    {
        m_createCamPanel = new CCreateCamPanel(this, ID_CREATECAMPANEL);
        AddDeferredPane(m_createCamPanel, floatingPane("CamEditPane", _("Edit camera"), false).Left());
        m_createCamPanel->FollowCamera(m_canvas);
        m_createCamPanel->SetProject(&m_project);
        m_createCamPanel->UpdateFromCamera();
    }
    return m_createCamPanel;
}

CLightEditPanel* orvex_viewerFrame::LightEditPanel()
{
    if (!m_lightEditPanel)
    {
        m_lightEditPanel = new CLightEditPanel(this, ID_LIGHTEDITPANEL);
        AddDeferredPane(m_lightEditPanel, floatingPane("LightEditPane", _("Edit light sources"), false).Left());
        m_lightEditPanel->SetProject(&m_project);
        // From the light the toolbar shows on, as the canvas hands it over.
        m_lightEditPanel->FollowCanvas(m_canvas, m_lightChoice->GetSelection());
    }
    return m_lightEditPanel;
}

CRenderOffscreenPanel* orvex_viewerFrame::RenderPanel()
{
    if (!m_renderPanel)
    {
        m_renderPanel = new CRenderOffscreenPanel(this, ID_RENDERPANEL);
        AddDeferredPane(m_renderPanel, floatingPane("OffscreenRenderPane", _("Render"), true));
        // The camera list follows the canvas's camera-changed event.
        m_renderPanel->setCanvas(m_canvas);
        m_renderPanel->FillCameraChoice();
        m_renderPanel->onImageWritten = [this](const wxString& path) {
            SetStatusText(wxString::Format(_("Image saved as %s"), path));
        };
    }
    return m_renderPanel;
}

CCoordSysGridPanel* orvex_viewerFrame::CoordSysGridPanel()
{
    if (!m_coordSysGridPanel)
    {
        m_coordSysGridPanel = new CCoordSysGridPanel(this, ID_COORDSYSGRIDPANEL);
        AddDeferredPane(m_coordSysGridPanel,
                        floatingPane("CoordSysGridPane", _("Coordinate grid settings"), false));
        m_coordSysGridPanel->links.updateCoordSysToolbar = [this] { UpdateCoordSysToolbar(); };
        m_coordSysGridPanel->m_config = m_config;
        m_coordSysGridPanel->m_grid = m_canvas->getCoordSysGrid();
        m_coordSysGridPanel->m_canvas = m_canvas;
        m_coordSysGridPanel->m_objects = &m_project.objects;
        m_coordSysGridPanel->SetProject(&m_project);
        m_coordSysGridPanel->UpdateFromGrid();
    }
    return m_coordSysGridPanel;
}

CKeyHelpPanel* orvex_viewerFrame::KeyHelpPanel()
{
    if (!m_keyHelpPanel)
    {
        m_keyHelpPanel = new CKeyHelpPanel(this, ID_KEYHELPPANEL);
        AddDeferredPane(m_keyHelpPanel, floatingPane("HotKeyPane", _("Hotkeys"), false));
    }
    return m_keyHelpPanel;
}

CCreateBoreholePanel* orvex_viewerFrame::CreateBoreholePanel()
{
    if (!m_createBoreholePanel)
    {
        m_createBoreholePanel = new CCreateBoreholePanel(this, ID_CREATEBOREHOLEPANEL);
        AddDeferredPane(m_createBoreholePanel, floatingPane("CreateBoreholePane", _("Edit borehole"), true));
        CCreateBoreholePanel* pane = m_createBoreholePanel;
        pane->links.showBoreholeView = [this](bool show) { ShowBoreholeView(show); };
        // Clicks in the 3D view's borehole pick mode fill the position.
        pane->FollowCanvas(m_canvas);
        // The viewer's canvas is redrawn after a change; BuildViewers hands
        // it over when the viewer comes later.
        pane->m_bhCanvas = m_boreholeView ? m_boreholeView->GetCanvas() : nullptr;
        // From here on the pane follows the project's current borehole; it
        // opens on the one current now (Create mode without one).
        pane->SetProject(&m_project);
    }
    return m_createBoreholePanel;
}

CCreateCrossSectionPanel* orvex_viewerFrame::CreateCrossSectionPanel()
{
    if (!m_createCrossSectionPanel)
    {
        m_createCrossSectionPanel = new CCreateCrossSectionPanel(this, ID_CREATECROSSSECTIONPANEL);
        AddDeferredPane(m_createCrossSectionPanel, floatingPane("CreateCSPane", _("Edit cross section"), false));
        CCreateCrossSectionPanel* pane = m_createCrossSectionPanel;
        pane->links.showCrossSectionView = [this](bool show) { ShowCrossSectionView(show); };
        // Points come from clicks in the top view.
        pane->SetMainCanvas(m_canvas);
        pane->SetProject(&m_project);
        // The project's current section in Change mode; without one, Create
        // mode with a new section (its buffers made on the canvas's context).
        pane->EditCurrent();
    }
    return m_createCrossSectionPanel;
}

CBoreholeViewWindow* orvex_viewerFrame::BoreholeView()
{
    BuildViewers();
    return m_boreholeView;
}

CCrossSecViewWindow* orvex_viewerFrame::CrossSecView()
{
    BuildViewers();
    return m_crossSecView;
}

void orvex_viewerFrame::BuildViewers()
{
    // The two viewers draw each other's markers: they are built together.
    if (m_boreholeView)
        return;
    m_boreholeView = new CBoreholeViewWindow(this, ID_BOREHOLEVIEW, wxDefaultPosition, wxSize(300, 450));
    // Left or right only.
    AddDeferredPane(m_boreholeView, wxAuiPaneInfo()
                                        .Name(wxS("BoreholeViewPane"))
                                        .Caption(_("Borehole view"))
                                        .CaptionVisible()
                                        .Float()
                                        .TopDockable(false)
                                        .BottomDockable(false)
                                        .FloatingSize(wxSize(300, 450))
                                        .BestSize(wxSize(300, 450))
                                        .MinSize(wxSize(300, 450))
                                        .Hide());
    m_crossSecView = new CCrossSecViewWindow(this, ID_CROSSSECVIEW, wxDefaultPosition, wxSize(500, 250));
    // Top or bottom only.
    AddDeferredPane(m_crossSecView, wxAuiPaneInfo()
                                        .Name(wxS("CrossSecViewPane"))
                                        .Caption(_("Cross section view"))
                                        .CaptionVisible()
                                        .Float()
                                        .LeftDockable(false)
                                        .RightDockable(false)
                                        .FloatingSize(wxSize(500, 250))
                                        .BestSize(wxSize(500, 250))
                                        .MinSize(wxSize(500, 250))
                                        .Hide());

    GiveViewersRoom();

    CBoreholeOpenGLWindow* boreholeCanvas = m_boreholeView->GetCanvas();
    CCrossSecOpenGLWindow* crossSecCanvas = m_crossSecView->GetCanvas();
    boreholeCanvas->setConfiguration(m_config);
    crossSecCanvas->setConfiguration(m_config);
    // The create-borehole pane redraws the viewer's canvas after a change.
    if (m_createBoreholePanel)
        m_createBoreholePanel->m_bhCanvas = boreholeCanvas;

    CCrossSecViewWindow::TreeLinks treeLinks;
    treeLinks.highlightItem = [this](CGrid* grid, CTriangleLayer* layer) { m_objectPanel->HighlightItem(grid, layer); };
    treeLinks.resetItemHighlight = [this] { m_objectPanel->ResetItemHighlight(); };
    m_crossSecView->setTreeLinks(treeLinks);

    // The canvases set themselves up on the shared context; a canvas without
    // a usable GL visual stays unwired. Either way the viewers follow the
    // project by themselves from now on, starting with its current objects.
    if (!m_canvas->isGLReady())
    {
        m_boreholeView->FollowProject(&m_project);
        m_crossSecView->FollowProject(&m_project);
        return;
    }
    boreholeCanvas->setMainCanvas(m_canvas);
    boreholeCanvas->setCrossSecCanvas(crossSecCanvas);
    m_canvas->makeCurrent(false);
    if (boreholeCanvas->setupPixelFormat())
    {
        boreholeCanvas->initGL();
        m_boreholeView->GetUnitInfoPanel()->m_objects = &m_project.objects;
        m_boreholeView->GetUnitInfoPanel()->UpdateGeometryList();
    }
    m_crossSecView->setMainCanvas(m_canvas);
    crossSecCanvas->setMainCanvas(m_canvas);
    crossSecCanvas->setBoreholeCanvas(boreholeCanvas);
    if (crossSecCanvas->setupPixelFormat())
        crossSecCanvas->initGL();
    m_canvas->makeCurrent(true);
    m_boreholeView->FollowProject(&m_project);
    m_crossSecView->FollowProject(&m_project);
}

void orvex_viewerFrame::GiveViewersRoom()
{
    if (!m_boreholeView)
        return;
    // The smallest drawing that still shows a borehole or a section.
    const wxSize drawing(300, 200);
    giveCentreRoom(m_auiManager->GetPane(m_boreholeView), *m_boreholeView->GetAuiManager(), drawing);
    giveCentreRoom(m_auiManager->GetPane(m_crossSecView), *m_crossSecView->GetAuiManager(), drawing);
}

void orvex_viewerFrame::BuildPanesNamedIn(const wxString& perspective)
{
    // A saved layout places (and may show) any of these panes: each one it
    // names exists before the layout is applied.
    struct Deferred
    {
        const char* name;
        void (*build)(orvex_viewerFrame&);
    };
    static const Deferred deferred[] = {
        {"SettingsPane", [](orvex_viewerFrame& f) { f.SettingsPanel(); }},
        {"StdCooGrdGizmoPane", [](orvex_viewerFrame& f) { f.GizmoPanel(); }},
        {"PositionPane", [](orvex_viewerFrame& f) { f.PositionPanel(); }},
        {"CamEditPane", [](orvex_viewerFrame& f) { f.CreateCamPanel(); }},
        {"LightEditPane", [](orvex_viewerFrame& f) { f.LightEditPanel(); }},
        {"OffscreenRenderPane", [](orvex_viewerFrame& f) { f.RenderPanel(); }},
        {"CoordSysGridPane", [](orvex_viewerFrame& f) { f.CoordSysGridPanel(); }},
        {"HotKeyPane", [](orvex_viewerFrame& f) { f.KeyHelpPanel(); }},
        {"CreateBoreholePane", [](orvex_viewerFrame& f) { f.CreateBoreholePanel(); }},
        {"CreateCSPane", [](orvex_viewerFrame& f) { f.CreateCrossSectionPanel(); }},
        {"BoreholeViewPane", [](orvex_viewerFrame& f) { f.BuildViewers(); }},
        {"CrossSecViewPane", [](orvex_viewerFrame& f) { f.BuildViewers(); }},
    };
    for (const Deferred& pane : deferred)
        if (perspective.Contains(wxS("name=") + toWx(pane.name) + wxS(";")))
            pane.build(*this);
}
