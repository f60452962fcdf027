#include "app/orvex_viewerFrame.h"

#include "app/CStartDlg.h"

#include <cstdio>
#include <wx/filehistory.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "app/CKeyHelpPanel.h"
#include "app/CObjectPanel.h"
#include "app/CProgressDisplay.h"
#include "model/CConfiguration.h"
#include "model/CProgress.h"
#include "model/CStartupTrace.h"
#include "projectfile/CFileIO.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeUnitInfoPanel.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/CCrossSecViewWindow.h"
#include "views/FloatingPane.h"
#include "model/WxUtf8.h"

#ifdef __WXGTK__
// Last: the X11 headers define macros (None, Status) that clash with names above.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#endif

namespace
{
// How long the 3D view's first frame waits for the window manager to give
// the window the state and size it was placed in; window managers here give
// it within a few tens of milliseconds.
constexpr int kPlacedSizeWaitMs = 1000;
} // namespace

// Control identifiers. Allocated once while the program starts, in the order
// the windows, tools, menu items and the status bar are declared here; only
// their distinctness matters.
const long orvex_viewerFrame::ID_BASICOPENGLPANEL = wxNewId();
const long orvex_viewerFrame::ID_SETTINGSPANEL = wxNewId();
const long orvex_viewerFrame::ID_OBJECTPANEL = wxNewId();
const long orvex_viewerFrame::ID_GIZMOPANEL = wxNewId();
const long orvex_viewerFrame::ID_STATICTEXT1 = wxNewId();
const long orvex_viewerFrame::ID_CHOICE1 = wxNewId();
const long orvex_viewerFrame::ID_PREVCAMERATOOL = wxNewId();
const long orvex_viewerFrame::ID_NEXTCAMERATOOL = wxNewId();
const long orvex_viewerFrame::ID_CREATECAMERATOOL = wxNewId();
const long orvex_viewerFrame::ID_DELETECAMERATOOL = wxNewId();
const long orvex_viewerFrame::ID_SETCAMERATARGETTOOL = wxNewId();
const long orvex_viewerFrame::ID_CAMERAPROPERTIESTOOL = wxNewId();
const long orvex_viewerFrame::ID_CAMERASWITCHTOOLBAR = wxNewId();
const long orvex_viewerFrame::ID_POINTSTOOL = wxNewId();
const long orvex_viewerFrame::ID_POINTSLINESTOOL = wxNewId();
const long orvex_viewerFrame::ID_LINESTOOL = wxNewId();
const long orvex_viewerFrame::ID_LINESFACESTOOL = wxNewId();
const long orvex_viewerFrame::ID_FACESTOOL = wxNewId();
const long orvex_viewerFrame::ID_NORMALSTOOL = wxNewId();
const long orvex_viewerFrame::ID_GEOMVIEWTOOLBAR = wxNewId();
const long orvex_viewerFrame::ID_EXAMINETOOL = wxNewId();
const long orvex_viewerFrame::ID_WALKTOOL = wxNewId();
const long orvex_viewerFrame::ID_CENTERSELTOOL = wxNewId();
const long orvex_viewerFrame::ID_CENTERALLTOOL = wxNewId();
const long orvex_viewerFrame::ID_ZOOMSELTOOL = wxNewId();
const long orvex_viewerFrame::ID_ZOOMALLTOOL = wxNewId();
const long orvex_viewerFrame::ID_CAMERAPOSITIONTOOL = wxNewId();
const long orvex_viewerFrame::ID_CAMERATOOLSTOOLBAR = wxNewId();
const long orvex_viewerFrame::ID_POSITIONPANEL = wxNewId();
const long orvex_viewerFrame::ID_CREATECAMPANEL = wxNewId();
const long orvex_viewerFrame::ID_LIGHTEDITPANEL = wxNewId();
const long orvex_viewerFrame::ID_STATICTEXT2 = wxNewId();
const long orvex_viewerFrame::ID_CHOICE2 = wxNewId();
const long orvex_viewerFrame::ID_PREVLIGHTTOOL = wxNewId();
const long orvex_viewerFrame::ID_NEXTLIGHTTOOL = wxNewId();
const long orvex_viewerFrame::ID_CREATELIGHTTOOL = wxNewId();
const long orvex_viewerFrame::ID_DELETELIGHTTOOL = wxNewId();
const long orvex_viewerFrame::ID_LIGHTPROPERTIESTOOL = wxNewId();
const long orvex_viewerFrame::ID_LIGHTSOURCETOOLBAR = wxNewId();
const long orvex_viewerFrame::ID_RENDERPANEL = wxNewId();
const long orvex_viewerFrame::ID_RENDERTOOL = wxNewId();
const long orvex_viewerFrame::ID_QUICKSHOTTOOL = wxNewId();
const long orvex_viewerFrame::ID_RENDERTOOLBAR = wxNewId();
const long orvex_viewerFrame::ID_SCALEPANEL = wxNewId();
const long orvex_viewerFrame::ID_EXPLOSIONPANEL = wxNewId();
const long orvex_viewerFrame::ID_BOREHOLEVIEW = wxNewId();
const long orvex_viewerFrame::ID_CREATEBOREHOLEPANEL = wxNewId();
const long orvex_viewerFrame::ID_CREATEBOREHOLETOOL = wxNewId();
const long orvex_viewerFrame::ID_CREATECROSSSECTIONTOOL = wxNewId();
const long orvex_viewerFrame::ID_CREATIONTOOLBAR = wxNewId();
const long orvex_viewerFrame::ID_COORDSYSGRIDPANEL = wxNewId();
const long orvex_viewerFrame::ID_SHOWCOORDSYSTOOL = wxNewId();
const long orvex_viewerFrame::ID_SHOWCOORDINATESTOOL = wxNewId();
const long orvex_viewerFrame::ID_COORDSYSSETTINGSTOOL = wxNewId();
const long orvex_viewerFrame::ID_COORDSYSTOOLBAR = wxNewId();
const long orvex_viewerFrame::ID_CREATECROSSSECTIONPANEL = wxNewId();
const long orvex_viewerFrame::ID_CROSSSECVIEW = wxNewId();
const long orvex_viewerFrame::ID_STEREOPANEL = wxNewId();
const long orvex_viewerFrame::ID_KEYHELPPANEL = wxNewId();
const long orvex_viewerFrame::ID_EMPTYPROJECTTOOL = wxNewId();
const long orvex_viewerFrame::ID_OPENPROJECTTOOL = wxNewId();
const long orvex_viewerFrame::ID_SAVEPROJECTTOOL = wxNewId();
const long orvex_viewerFrame::ID_SAVEPROJECTASTOOL = wxNewId();
const long orvex_viewerFrame::ID_STDTOOLBAR = wxNewId();
const long orvex_viewerFrame::ID_CLIPPINGPANEL = wxNewId();
const long orvex_viewerFrame::ID_EMPTYPROJECTITEM = wxNewId();
const long orvex_viewerFrame::ID_OPENPROJECTITEM = wxNewId();
const long orvex_viewerFrame::ID_CLEARPROJECTHISTORYITEM = wxNewId();
const long orvex_viewerFrame::ID_RECENTPROJECTSITEM = wxNewId();
const long orvex_viewerFrame::ID_SAVEPROJECTITEM = wxNewId();
const long orvex_viewerFrame::ID_SAVEPROJECTASITEM = wxNewId();
const long orvex_viewerFrame::ID_IMPORTITEM = wxNewId();
const long orvex_viewerFrame::ID_CLEARIMPORTHISTORYITEM = wxNewId();
const long orvex_viewerFrame::ID_RECENTIMPORTITEM = wxNewId();
const long orvex_viewerFrame::ID_EXPORTGEOLOGYITEM = wxNewId();
const long orvex_viewerFrame::ID_EXPORTBOREHOLESITEM = wxNewId();
const long orvex_viewerFrame::ID_EXPORTCROSSSECTIONSITEM = wxNewId();
const long orvex_viewerFrame::ID_EXPORTU3DITEM = wxNewId();
const long orvex_viewerFrame::ID_EXPORTITEM = wxNewId();
const long orvex_viewerFrame::ID_QUITITEM = wxNewId();
const long orvex_viewerFrame::ID_CREATEBOREHOLEITEM = wxNewId();
const long orvex_viewerFrame::ID_CREATECROSSSECTIONITEM = wxNewId();
const long orvex_viewerFrame::ID_MESHCLEANINGITEM = wxNewId();
const long orvex_viewerFrame::ID_QUICKSHOTITEM = wxNewId();
const long orvex_viewerFrame::ID_EXPORTSCENEITEM = wxNewId();
const long orvex_viewerFrame::ID_OBJECTMANAGERITEM = wxNewId();
const long orvex_viewerFrame::ID_EXAGGERATIONITEM = wxNewId();
const long orvex_viewerFrame::ID_EXPLOSIONITEM = wxNewId();
const long orvex_viewerFrame::ID_STEREOITEM = wxNewId();
const long orvex_viewerFrame::ID_WINDOWSITEM = wxNewId();
const long orvex_viewerFrame::ID_PROJECTTOOLBARITEM = wxNewId();
const long orvex_viewerFrame::ID_CAMERATOOLBARITEM = wxNewId();
const long orvex_viewerFrame::ID_CREATIONTOOLBARITEM = wxNewId();
const long orvex_viewerFrame::ID_COORDSYSTOOLBARITEM = wxNewId();
const long orvex_viewerFrame::ID_LIGHTTOOLBARITEM = wxNewId();
const long orvex_viewerFrame::ID_MOUSETOOLBARITEM = wxNewId();
const long orvex_viewerFrame::ID_RENDERMODETOOLBARITEM = wxNewId();
const long orvex_viewerFrame::ID_EXPORTPNGTOOLBARITEM = wxNewId();
const long orvex_viewerFrame::ID_CLIPPINGTOOLBARITEM = wxNewId();
const long orvex_viewerFrame::ID_TOOLBARSITEM = wxNewId();
const long orvex_viewerFrame::ID_EDITSETTINGSITEM = wxNewId();
const long orvex_viewerFrame::ID_HOTKEYSITEM = wxNewId();
const long orvex_viewerFrame::ID_ABOUTITEM = wxNewId();
const long orvex_viewerFrame::ID_STATUSBAR1 = wxNewId();

orvex_viewerFrame::orvex_viewerFrame(wxWindow* parent, wxWindowID id)
{
    Create(parent, id, _("Orvex"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, wxS("id"));
    SetClientSize(wxSize(800, 600));

    m_auiManager = new wxAuiManager(this, wxAUI_MGR_DEFAULT);
    BuildPanes();
    CStartupTrace::mark("panes built");
    m_auiManager->Update();
    // The bars at the bottom edge (and any row of toolbars) wider than the
    // window go on in another row rather than being cut off.
    m_toolbarRows = std::make_unique<CToolbarRowFlow>(*m_auiManager);
    CStartupTrace::mark("pane layout");

    BuildMenus();
    BuildStatusBarAndDialogs();
    CStartupTrace::mark("menus and status bar");
    BindHandlers();
    // Alt+Enter in the 3D view toggles full screen as on the frame.
    m_canvas->links.toggleFullScreen = [this] { ToggleFullScreen(); };
    // The canvas keeps the camera and light choices in step through these,
    // and hands a click in "Set camera target" mode to the scene container.
    m_canvas->links.fillCameraChoice = [this](const std::vector<std::string>& names, int index) {
        FillCameraChoice(names, index);
    };
    m_canvas->links.fillLightChoice = [this](const std::vector<std::string>& names, int index) {
        FillLightChoice(names, index);
    };
    LinkDisplayPanes();
    // The placement the user gives the window, followed for the settings.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        TrackWindowPlacement();
        // While the window manager maps and sizes the window, before the 3D
        // view has drawn its first frame, the toolbar rows follow the new
        // width at once rather than after the first paint: what comes on
        // the screen first is the layout that stays.
        if (m_toolbarRows && m_canvas && m_canvas->getFrameCount() == 0)
            m_toolbarRows->Flow();
        // The first size the window gets in the state it was placed in
        // (maximised or not) once shown is the one it keeps: the view draws
        // its first frame, laid out for it, at its next paint or when the
        // loop next idles.
        if (m_awaitingPlacedSize && IsShown() && IsMaximized() == m_placedMaximised)
        {
            m_awaitingPlacedSize = false;
            m_placedSizeTimeout.Stop();
            m_canvas->requestRedraw();
        }
        event.Skip();
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        TrackWindowPlacement();
        event.Skip();
    });
    Bind(wxEVT_MAXIMIZE, [this](wxMaximizeEvent& event) {
        TrackWindowPlacement();
        event.Skip();
    });
    m_canvas->links.pickScene = [this](const glm::vec3& origin, const glm::vec3& direction, bool applyExplosion,
                                       float exaggeration) {
        m_project.objects.pick(origin, direction, applyExplosion, exaggeration);
    };
    m_auiManager->Update();
}

orvex_viewerFrame::~orvex_viewerFrame()
{
    if (m_progressDisplay)
        CProgress::setSink(nullptr);
    // Settings, both histories and the window placement are written on every
    // exit. The frame owns the settings object from the application on.
    if (m_config)
    {
        m_config->save();
        delete m_config;
        m_config = nullptr;
    }
    m_toolbarRows.reset();
    if (m_auiManager)
    {
        m_auiManager->UnInit();
        delete m_auiManager;
        m_auiManager = nullptr;
    }
    m_fullScreenPerspective.clear();
    // The pane's unsaved section goes while the context still exists.
    if (m_createCrossSectionPanel)
        m_createCrossSectionPanel->ReleaseUnsavedSection();
    // The project's objects free their GL buffers while the canvas and its
    // context still exist (the members go before the child windows).
    if (m_canvas)
        m_canvas->makeCurrent(true);
}

void orvex_viewerFrame::LinkProject()
{
    // Project files without the canvas until it has its context (InitViews
    // links them again with it).
    CFileIO::linkProject(m_project, nullptr);
    CProject::Links& links = m_project.links;
    links.savePerspectives = [this](wxString& main, wxString& borehole, wxString& section) {
        SavePerspectives(main, borehole, section);
    };
    links.loadPerspectives = [this](const wxString& main, const wxString& borehole, const wxString& section) {
        LoadPerspectives(main, borehole, section);
    };
    links.confirm = [this](const wxString& question) {
        return wxMessageBox(question, _("Confirm"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this) == wxYES;
    };
}

wxPanel* orvex_viewerFrame::MakePlaceholder(long id, const wxString& caption, const wxSize& size)
{
    auto* panel = new wxPanel(this, id, wxDefaultPosition, size, wxTAB_TRAVERSAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(panel, wxID_ANY, caption), 0, wxALL, 10);
    panel->SetSizer(sizer);
    if (size == wxDefaultSize)
        sizer->SetSizeHints(panel);
    return panel;
}

void orvex_viewerFrame::BuildPanes()
{
    // Toolbar pane docked at the top in layer 10.
    auto topToolbar = [](const char* name, int row, int position) {
        return wxAuiPaneInfo()
            .Name(toWx(name))
            .ToolbarPane()
            .Caption(_("Pane caption"))
            .Top()
            .Layer(10)
            .Row(row)
            .Position(position)
            .Gripper();
    };
    // Bar docked at the bottom in layer 10, row 0, position 0.
    auto bottomBar = [](const char* name, const wxString& caption) {
        return wxAuiPaneInfo()
            .Name(toWx(name))
            .ToolbarPane()
            .Caption(caption)
            .Bottom()
            .Layer(10)
            .Row(0)
            .Position(0)
            .Gripper();
    };

    // The panes numbered 2, 4, 8 to 10, 12, 16, 17, 19, 21, 22 and 24
    // (settings, gizmo, camera position, camera and light editors, render
    // pane, borehole viewer, borehole editor, coordinate grid, cross-section
    // editor, cross-section viewer, hot keys) start hidden and are built when
    // first needed (orvex_viewerFrameDeferredPanes.cpp).

    // 1: the 3D view fills the centre.
    m_canvas = new CBasicOpenGLWindow(this, ID_BASICOPENGLPANEL);
    m_auiManager->AddPane(m_canvas, wxAuiPaneInfo().Name(wxS("BasicOpenGLPanel")).CenterPane());

    // 3: the object tree, docked right (left or right only).
    m_objectPanel = new CObjectPanel(this);
    m_objectPanel->SetSize(wxSize(250, 350));
    m_auiManager->AddPane(m_objectPanel, wxAuiPaneInfo()
                                             .Name(wxS("ObjectPane"))
                                             .Caption(_("Object manager"))
                                             .Right()
                                             .Layer(0)
                                             .Row(0)
                                             .Position(0)
                                             .TopDockable(false)
                                             .BottomDockable(false)
                                             .BestSize(wxSize(250, 350))
                                             .MinSize(wxSize(150, 200)));

    // 5, 6, 7
    m_cameraSwitchToolbar = BuildCameraSwitchToolbar();
    m_auiManager->AddPane(m_cameraSwitchToolbar, topToolbar("CameraSwitchToolbar", 1, 1)
                                                     .CloseButton(false)
                                                     .LeftDockable(false)
                                                     .RightDockable(false));
    m_geomViewToolbar = BuildGeomViewToolbar();
    m_auiManager->AddPane(m_geomViewToolbar, topToolbar("GeomViewToolBar", 1, 2).CloseButton(false));
    m_cameraToolsToolbar = BuildCameraToolsToolbar();
    m_auiManager->AddPane(m_cameraToolsToolbar, topToolbar("CameraToolsToolbar", 3, 0)
                                                    .CloseButton(false)
                                                    .LeftDockable(false)
                                                    .RightDockable(false));


    // 11
    m_lightSourceToolbar = BuildLightSourceToolbar();
    m_auiManager->AddPane(m_lightSourceToolbar, topToolbar("LightSourceToolBar", 2, 0).CloseButton(false));

    // 13 (the render pane, 12, is built when first needed)
    m_renderToolbar = BuildRenderToolbar();
    m_auiManager->AddPane(m_renderToolbar, topToolbar("RenderToolbar", 3, 0)
                                               .CloseButton(false)
                                               .LeftDockable(false)
                                               .RightDockable(false));

    // 14, 15: exaggeration and explosion bars.
    m_scalePanel = new CScalePanel(this, ID_SCALEPANEL);
    m_auiManager->AddPane(m_scalePanel, bottomBar("VertExaggPane", _("Set exaggeration"))
                                            .CloseButton(false)
                                            .LeftDockable(false)
                                            .RightDockable(false)
                                            .MaxSize(wxSize(150, -1)));
    m_explosionPanel = new CExplosionPanel(this, ID_EXPLOSIONPANEL);
    m_auiManager->AddPane(m_explosionPanel, bottomBar("ExploToolbar", _("Set vertical explosion"))
                                                .LeftDockable(false)
                                                .RightDockable(false)
                                                .MaxSize(wxSize(150, -1)));

    // 18 (the create-borehole pane, 17, is built when first needed)
    m_creationToolbar = BuildCreationToolbar();
    m_auiManager->AddPane(m_creationToolbar, topToolbar("CreationPane", 3, 0)
                                                 .CloseButton(false)
                                                 .LeftDockable(false)
                                                 .RightDockable(false));

    // 20
    m_coordSysToolbar = BuildCoordSysToolbar();
    m_auiManager->AddPane(m_coordSysToolbar, topToolbar("CoordSysGridToolbar", 2, 1)
                                                 .LeftDockable(false)
                                                 .RightDockable(false)
                                                 .Floatable(false));

    // 23: stereo bar (the cross-section edit pane, 21, is built when first
    // needed).
    m_stereoPanel = new CStereoSettingsPanel(this, ID_STEREOPANEL);
    m_auiManager->AddPane(m_stereoPanel, bottomBar("StereoSettToolbar", _("Set stereo parameter"))
                                             .CloseButton(false)
                                             .LeftDockable(false)
                                             .RightDockable(false));

    // 25: project toolbar.
    m_stdToolbar = BuildStdToolbar();
    m_auiManager->AddPane(m_stdToolbar, topToolbar("stdToolbar", 0, 0));

    // 26: clipping bar.
    m_clippingPanel = new CClippingPanel(this, ID_CLIPPINGPANEL);
    m_auiManager->AddPane(m_clippingPanel, bottomBar("PaneName", _("Clipping")));
}

void orvex_viewerFrame::InitViews()
{
    // The colour-ramp presets, read once; a missing or broken file leaves
    // the list empty and the colour dialog offers only "Custom".
    if (m_config)
        CFileIO::loadColourRamps(*m_config);
    m_canvas->config = m_config;
    m_canvas->frame = this;
    m_objectPanel->SetConfiguration(m_config);
    LinkProject();
    // The views that show the project follow it by themselves.
    m_project.addObserver(this);
    m_project.addObserver(m_objectPanel);
    m_project.configuration = m_config;
    m_project.objects.configuration = m_config;

    BuildStartDialog();
    UpdateTitle();
    // The grid and label tools show their state from the start (they have
    // no picture of their own until then and would not show at all).
    UpdateCoordSysToolbar();
    CStartupTrace::mark("links");

    // Long work shows its progress over this window.
    m_progressDisplay = std::make_unique<CProgressDisplay>(this);
    CProgress::setSink([display = m_progressDisplay.get()](const std::string& title, double fraction) {
        display->onProgress(title, fraction);
    });
}

bool orvex_viewerFrame::InitGLViews()
{
    // The one OpenGL context, created on the 3D canvas. The shaders need
    // OpenGL 3.2: a context of a lower version counts as none.
    if (!m_canvas->createContext() || !HasOpenGL32())
        return false;
    CStartupTrace::mark("GL context");
    m_canvas->initGL();
    CStartupTrace::mark("3D view GL set-up");
    m_canvas->objects = &m_project.objects;
    // The 3D view redraws itself after every change of the project.
    m_project.addObserver(m_canvas);
    m_canvas->resizeCameras();
    m_objectPanel->m_objects = &m_project.objects;

    // The context stays current with the active camera's viewport.
    m_canvas->makeCurrent(true);
    InitDisplayPanes();
    CStartupTrace::mark("display panes");

    // From here on project files carry the canvas's cameras, lights and
    // coordinate grid, and the model draws on the canvas.
    CFileIO::linkProject(m_project, m_canvas);
    m_project.objects.canvas = m_canvas;
    // The camera panes follow the canvas's camera-changed event and show
    // coordinates in the project's world frame.
    m_clippingPanel->FollowCamera(m_canvas);

    FillCameraChoice(m_canvas->getCameraNames(), -1);
    m_canvas->notifyCameraChanged();
    // The renderer's first draw, the slowest, is paid before the window
    // shows, so that the frame shown with it comes at once.
    m_canvas->prepareFirstFrame();
    return true;
}

void orvex_viewerFrame::ShowFirstFrame()
{
    // Without a window manager the window is on the screen from the moment
    // it is shown, at the size it was laid out for: the 3D view draws its
    // first frame at once, before the toolkit paints the rest. A window
    // manager maps the window itself, later, and may give it another size
    // (maximised, its frame): a frame drawn now would not be seen, or be
    // seen at the wrong size. The view's first paint draws it then.
    if (IsOnScreenNow(m_canvas))
        m_canvas->renderFirstFrame();
    else
    {
        m_awaitingPlacedSize = true;
        m_canvas->links.firstFrameMayShow = [this] { return !m_awaitingPlacedSize; };
        m_placedSizeTimeout.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!m_awaitingPlacedSize)
                return;
            m_awaitingPlacedSize = false;
            if (m_toolbarRows)
                m_toolbarRows->Flow();
            m_canvas->requestRedraw();
        });
        m_placedSizeTimeout.StartOnce(kPlacedSizeWaitMs);
    }
    // Pictures from the toolkit's icon theme, which it reads on the first
    // look-up, wait for the first frame too; nothing is painted yet. A
    // picture of another size than the bar was laid out for lays the panes
    // out again.
    if (m_stereoPanel->ShowTickPicture())
    {
        m_auiManager->GetPane(m_stereoPanel).BestSize(m_stereoPanel->GetBestSize());
        m_auiManager->Update();
    }
    // The start dialog was built and laid out before: it comes with the
    // window, drawn whole at its first paint.
    if (m_startDlg && m_config && m_config->showSplash)
    {
        m_startDlg->Show();
        // The start dialog belongs above its frame; without a window
        // manager keeping it there it is raised by hand.
        m_startDlg->Raise();
    }
    CStartupTrace::mark("start dialog");
}

void orvex_viewerFrame::Update()
{
    // The docking manager paints the whole window on the spot after every
    // layout and every size change (the toolkit has no other way for it to
    // draw outside a paint). While the window manager maps and sizes the
    // window, before the 3D view has drawn its first frame, that painted
    // each passing size and layout in turn; the toolkit's next paint, a
    // moment later, shows only the last one.
    if (m_canvas && m_canvas->getFrameCount() == 0)
    {
        Refresh();
        return;
    }
    wxFrame::Update();
}

void orvex_viewerFrame::BuildStartDialog()
{
    // The start dialog, with one entry per history file, built hidden.
    m_startDlg = new CStartDlg(this, wxID_ANY);
    m_startDlg->m_config = m_config;
    m_startDlg->AddProjectHistory();
    m_startDlg->AddImportHistory();
    m_startDlg->CentreOnParent(wxBOTH);
    // It goes once a project is opened or a file imported, whichever way.
    m_startDlg->FollowProject(&m_project);
}

bool orvex_viewerFrame::IsOnScreenNow(wxWindow* window)
{
#ifdef __WXGTK__
    // Asked of the display server: the toolkit learns that a window was
    // mapped only from an event still to come.
    GdkDisplay* gdk = gdk_display_get_default();
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    GdkWindow* native = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!gdk || !native || !GDK_IS_X11_DISPLAY(gdk) || !GDK_IS_X11_WINDOW(native))
        return window && window->IsShownOnScreen();
    XWindowAttributes attributes;
    return XGetWindowAttributes(GDK_DISPLAY_XDISPLAY(gdk), GDK_WINDOW_XID(native), &attributes) &&
           attributes.map_state == IsViewable;
#else
    return window && window->IsShownOnScreen();
#endif
}

bool orvex_viewerFrame::HasOpenGL32()
{
    // The shaders need OpenGL 3.2; a fallback context of a lower version is
    // of no use.
    const GLubyte* text = glGetString(GL_VERSION);
    int major = 0, minor = 0;
    if (!text || std::sscanf(reinterpret_cast<const char*>(text), "%d.%d", &major, &minor) != 2)
        return false;
    return major > 3 || (major == 3 && minor >= 2);
}

wxString orvex_viewerFrame::MakeTitle(const wxString& projectName, bool modified)
{
    return projectName + (modified ? wxS("* - Orvex") : wxS(" - Orvex"));
}

void orvex_viewerFrame::UpdateTitle()
{
    SetTitle(MakeTitle(toWx(m_project.name), m_project.modified));
}

void orvex_viewerFrame::SetModified(bool modified)
{
    m_project.setModified(modified);
}

void orvex_viewerFrame::projectChanged(const ProjectEvent& event)
{
    using Kind = ProjectEvent::Kind;
    if (event.kind == Kind::ModifiedChanged || event.kind == Kind::Emptied || event.kind == Kind::Opened)
        UpdateTitle();
    // What the status bar said belongs to the scene that goes ("Image saved
    // as ..."); an emptied project starts with it blank, as a fresh start.
    if (event.kind == Kind::Emptied && GetStatusBar())
        SetStatusText(wxEmptyString);
}
