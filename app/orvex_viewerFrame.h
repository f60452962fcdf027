#pragma once
#ifdef ORVEX_NO_DISPLAY
#error "app/orvex_viewerFrame.h is the main window: libraries built without a display (the scene model, cleaning, exchange writers) must not include it. Reach the window through a Links struct declared beside your class and filled by the frame at start-up."
#endif
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "view3d/OGLIncludes.h"
#include "model/CProject.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "panes/CClippingPanel.h"
#include "panes/CCoordSysGridPanel.h"
#include "panes/CCreateCamPanel.h"
#include "panes/CExplosionPanel.h"
#include "panes/CLightEditPanel.h"
#include "panes/CPositionEntryPanel.h"
#include "panes/CRenderOffscreenPanel.h"
#include "panes/CScalePanel.h"
#include "panes/CSettingsPanel.h"
#include "panes/CStdCoordSysGizmoPanel.h"
#include "panes/CStereoSettingsPanel.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCreateBoreholePanel.h"
#include "views/CCreateCrossSectionPanel.h"
#include "views/CCrossSecViewWindow.h"
#include "views/CToolbarRowFlow.h"

#include <wx/timer.h>
#include <wx/aui/aui.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

class CBasicOpenGLWindow;
class CBoundingBox;
class CConfiguration;
class CKeyHelpPanel;
class CObjectPanel;
class CProgressDisplay;
class CStartDlg;
class wxFileHistory;

// The main window: a docking frame holding the 3D view in its centre, the
// object tree, the eight toolbars, the edit and settings panes (floating and
// hidden until a command shows them), the menu bar and the status bar.
//
// Construction only builds windows and binds handlers; InitViews and
// InitGLViews wire the panes to the settings, the scene and the 3D canvas and
// create the OpenGL context and its resources. The frame owns the project; the settings object is created by the
// application, handed over through m_config and saved by the destructor.
class orvex_viewerFrame : public wxFrame, public IProjectObserver
{
public:
    orvex_viewerFrame(wxWindow* parent, wxWindowID id = -1);
    ~orvex_viewerFrame() override;

    // Second start-up stage, in three steps, the last once the frame is
    // shown. InitViews hands the settings and the project to the panes and
    // builds the start dialog (hidden). InitGLViews creates the OpenGL
    // context on the canvas (not yet shown) and its resources and wires the
    // canvas into the panes; false when no OpenGL 3.2 context could be
    // created (nothing after that step has run then). ShowFirstFrame, called
    // right after the frame is shown, draws the 3D view's first frame where
    // the window is already on the screen (no window manager), and shows the
    // start dialog when the settings ask for it, so that both come on the
    // screen together. With a window manager the first frame waits for the
    // first paint, once the manager has given the window its size.
    void InitViews();
    bool InitGLViews();
    void ShowFirstFrame();
    // Whether the display server shows the window now (mapped and all its
    // parents too).
    static bool IsOnScreenNow(wxWindow* window);
    // Paints the window now, except while it comes on the screen: see the
    // definition.
    void Update() override;

    // Marks the project modified or not (the title follows the project's
    // event).
    void SetModified(bool modified);
    // Project state shown in the title: name followed by "* - Orvex" while
    // modified, by " - Orvex" otherwise.
    void UpdateTitle();
    // The title follows the project's name and modified flag; the 3D view
    // is redrawn after every other change.
    void projectChanged(const ProjectEvent& event) override;

    // Recent-file menus.
    void RemoveMissingHistoryFiles();
    void ConnectHistoryItems(int which);
    // The recent-file menus show the settings' two histories again.
    void UpdateHistoryMenus();

    // Fill the links through which the settings (histories, questions,
    // window placement) and the project (project files, docking layouts)
    // reach this window. LinkConfiguration runs before the
    // settings are loaded, LinkProject from InitViews.
    void LinkConfiguration();
    void LinkProject();

    // The window's placement: given from the settings at start-up (kept on
    // the screen it is on), written into them when the program ends (the
    // placement the user had: maximised or not, and the size and position
    // of the window when not maximised).
    void ApplyWindowPlacement(const CConfiguration& config);
    void StoreWindowPlacement(CConfiguration& config) const;

    // View menu check marks from the visibility of their panes.
    void UpdateToolbarsMenu();
    void UpdateWindowsMenu();

    // Coordinate-system toolbar pictures from the grid and label settings.
    void UpdateCoordSysToolbar();

    // Camera and light choices on their toolbars.
    void FillCameraChoice(const std::vector<std::string>& names, int index);
    void FillLightChoice(const std::vector<std::string>& names, int index);

    // Project operations reached from menus, tools, histories and the start dialog.
    // Opening first asks whether unsaved changes are to be saved
    // (ConfirmDiscardChanges); Cancel or a failed save opens nothing.
    void OpenProject(const wxString& path);
    // Shows, once, what the last open or save did about a save of the
    // project that was interrupted earlier (nothing when there was none).
    void ShowRecoveryNotice();
    // Before the scene is replaced or the window closes: when the project
    // holds objects and unsaved changes, asks whether to save them first.
    // Yes saves (true only when the file was written), No answers true,
    // Cancel false. True at once when there is nothing to lose.
    bool ConfirmDiscardChanges();
    int ImportFile(const wxString& path, bool flipYZ, bool corrNorm);
    void SavePerspectives(wxString& main, wxString& borehole, wxString& section);
    void LoadPerspectives(const wxString& main, const wxString& borehole, const wxString& section);

    // Panes that start hidden and are built when first needed (by the
    // command that shows them, a saved layout naming them, or a caller that
    // works through them): each accessor builds, adds and wires its pane on
    // the first call and answers it from then on. Until then the member
    // below is null.
    CSettingsPanel* SettingsPanel();
    CStdCoordSysGizmoPanel* GizmoPanel();
    CPositionEntryPanel* PositionPanel();
    CCreateCamPanel* CreateCamPanel();
    CLightEditPanel* LightEditPanel();
    CRenderOffscreenPanel* RenderPanel();
    CCoordSysGridPanel* CoordSysGridPanel();
    CKeyHelpPanel* KeyHelpPanel();
    // "Edit borehole" and "Edit cross section": built showing the project's
    // current borehole or section (Change mode), else in Create mode.
    CCreateBoreholePanel* CreateBoreholePanel();
    CCreateCrossSectionPanel* CreateCrossSectionPanel();
    // The borehole and cross-section viewers, built together.
    CBoreholeViewWindow* BoreholeView();
    CCrossSecViewWindow* CrossSecView();

    // The open project, for the object tree, the dialogs it opens and the
    // start dialog.
    CProject& Project() { return m_project; }

    // Pane toggles used by the object tree and the edit panes. A create pane
    // shown by them edits the project's current object.
    void ShowBoreholeView(bool show);
    void ShowCreateBoreholePane(bool show);
    void ShowCrossSectionView(bool show);
    void ShowCreateCrossSectionPane(bool show);
    void ToggleFullScreen();

    // The project file dialogs, made when first needed: a native file
    // dialog is slow to build and most sessions never open one.
    wxFileDialog* SaveDialog();
    wxFileDialog* OpenDialog();

    // Full path of the quick shot: "qickShot.png" in the program folder, or
    // in the user's pictures folder (else home) when the program folder
    // cannot take the file.
    wxString QuickShotPath() const;
    // Renders the active camera at the view's size into that file.
    bool WriteQuickShot(const wxString& path);
    // The quick-shot command: writes the file and says in the status bar
    // where the picture went (or that it could not be written).
    void QuickShot();

    // A picture compiled into the executable, by resource name; an empty
    // bitmap when there is none.
    static wxBitmap LoadPicture(const wxString& name);
    // The application icon ("aaaa_logo").
    static wxIconBundle LoadIcon();

    // Whether the current OpenGL context is of version 3.2 or later.
    static bool HasOpenGL32();

    // The title text for a project name and modified flag.
    static wxString MakeTitle(const wxString& projectName, bool modified);

    // The settings; created by the application after construction and
    // handed over here, owned by the frame from then on (saved and freed by
    // the destructor).
    void SetConfiguration(CConfiguration* config) { m_config = config; }
    CConfiguration* Configuration() const { return m_config; }
    // The 3D view.
    CBasicOpenGLWindow* Canvas() const { return m_canvas; }
    // The start dialog, built by InitViews.
    CStartDlg* StartDialog() const { return m_startDlg; }
    // What shows the progress of long work, made by InitViews.
    CProgressDisplay* ProgressDisplay() const { return m_progressDisplay.get(); }
    // The layout kept while the window is in full screen (empty otherwise).
    const wxString& FullScreenPerspective() const { return m_fullScreenPerspective; }
    // Another dialog in place of the Save dialog (owned from then on), as a
    // caller that chooses the path itself hands it over.
    void SetSaveDialog(wxFileDialog* dialog);
    // The same for the Open dialog.
    void SetOpenDialog(wxFileDialog* dialog);

    // ----- control identifiers, allocated once at start-up -----
    // pane windows
    static const long ID_BASICOPENGLPANEL;
    static const long ID_SETTINGSPANEL;
    static const long ID_OBJECTPANEL;
    static const long ID_GIZMOPANEL;
    // camera toolbar
    static const long ID_STATICTEXT1;
    static const long ID_CHOICE1;
    static const long ID_PREVCAMERATOOL;
    static const long ID_NEXTCAMERATOOL;
    static const long ID_CREATECAMERATOOL;
    static const long ID_DELETECAMERATOOL;
    static const long ID_SETCAMERATARGETTOOL;
    static const long ID_CAMERAPROPERTIESTOOL;
    static const long ID_CAMERASWITCHTOOLBAR;
    // render-mode toolbar
    static const long ID_POINTSTOOL;
    static const long ID_POINTSLINESTOOL;
    static const long ID_LINESTOOL;
    static const long ID_LINESFACESTOOL;
    static const long ID_FACESTOOL;
    static const long ID_NORMALSTOOL;
    static const long ID_GEOMVIEWTOOLBAR;
    // mouse and camera tools toolbar
    static const long ID_EXAMINETOOL;
    static const long ID_WALKTOOL;
    static const long ID_CENTERSELTOOL;
    static const long ID_CENTERALLTOOL;
    static const long ID_ZOOMSELTOOL;
    static const long ID_ZOOMALLTOOL;
    static const long ID_CAMERAPOSITIONTOOL;
    static const long ID_CAMERATOOLSTOOLBAR;
    // pane windows
    static const long ID_POSITIONPANEL;
    static const long ID_CREATECAMPANEL;
    static const long ID_LIGHTEDITPANEL;
    // light toolbar
    static const long ID_STATICTEXT2;
    static const long ID_CHOICE2;
    static const long ID_PREVLIGHTTOOL;
    static const long ID_NEXTLIGHTTOOL;
    static const long ID_CREATELIGHTTOOL;
    static const long ID_DELETELIGHTTOOL;
    static const long ID_LIGHTPROPERTIESTOOL;
    static const long ID_LIGHTSOURCETOOLBAR;
    // render pane and render toolbar
    static const long ID_RENDERPANEL;
    static const long ID_RENDERTOOL;
    static const long ID_QUICKSHOTTOOL;
    static const long ID_RENDERTOOLBAR;
    // bottom bars, viewers, creation toolbar
    static const long ID_SCALEPANEL;
    static const long ID_EXPLOSIONPANEL;
    static const long ID_BOREHOLEVIEW;
    static const long ID_CREATEBOREHOLEPANEL;
    static const long ID_CREATEBOREHOLETOOL;
    static const long ID_CREATECROSSSECTIONTOOL;
    static const long ID_CREATIONTOOLBAR;
    // coordinate grid pane and toolbar
    static const long ID_COORDSYSGRIDPANEL;
    static const long ID_SHOWCOORDSYSTOOL;
    static const long ID_SHOWCOORDINATESTOOL;
    static const long ID_COORDSYSSETTINGSTOOL;
    static const long ID_COORDSYSTOOLBAR;
    // remaining panes, project toolbar, clipping bar
    static const long ID_CREATECROSSSECTIONPANEL;
    static const long ID_CROSSSECVIEW;
    static const long ID_STEREOPANEL;
    static const long ID_KEYHELPPANEL;
    static const long ID_EMPTYPROJECTTOOL;
    static const long ID_OPENPROJECTTOOL;
    static const long ID_SAVEPROJECTTOOL;
    static const long ID_SAVEPROJECTASTOOL;
    static const long ID_STDTOOLBAR;
    static const long ID_CLIPPINGPANEL;
    // menu items (a submenu's items before the item that opens it)
    static const long ID_EMPTYPROJECTITEM;
    static const long ID_OPENPROJECTITEM;
    static const long ID_CLEARPROJECTHISTORYITEM;
    static const long ID_RECENTPROJECTSITEM;
    static const long ID_SAVEPROJECTITEM;
    static const long ID_SAVEPROJECTASITEM;
    static const long ID_IMPORTITEM;
    static const long ID_CLEARIMPORTHISTORYITEM;
    static const long ID_RECENTIMPORTITEM;
    static const long ID_EXPORTGEOLOGYITEM;
    static const long ID_EXPORTBOREHOLESITEM;
    static const long ID_EXPORTCROSSSECTIONSITEM;
    static const long ID_EXPORTU3DITEM;
    static const long ID_EXPORTITEM;
    static const long ID_QUITITEM;
    static const long ID_CREATEBOREHOLEITEM;
    static const long ID_CREATECROSSSECTIONITEM;
    static const long ID_MESHCLEANINGITEM;
    static const long ID_QUICKSHOTITEM;
    static const long ID_EXPORTSCENEITEM;
    static const long ID_OBJECTMANAGERITEM;
    static const long ID_EXAGGERATIONITEM;
    static const long ID_EXPLOSIONITEM;
    static const long ID_STEREOITEM;
    static const long ID_WINDOWSITEM;
    static const long ID_PROJECTTOOLBARITEM;
    static const long ID_CAMERATOOLBARITEM;
    static const long ID_CREATIONTOOLBARITEM;
    static const long ID_COORDSYSTOOLBARITEM;
    static const long ID_LIGHTTOOLBARITEM;
    static const long ID_MOUSETOOLBARITEM;
    static const long ID_RENDERMODETOOLBARITEM;
    static const long ID_EXPORTPNGTOOLBARITEM;
    static const long ID_CLIPPINGTOOLBARITEM;
    static const long ID_TOOLBARSITEM;
    static const long ID_EDITSETTINGSITEM;
    static const long ID_HOTKEYSITEM;
    static const long ID_ABOUTITEM;
    // status bar
    static const long ID_STATUSBAR1;

    // ----- handlers -----
    // project (orvex_viewerFrameProject.cpp)
    void OnEmptyProjectSelected(wxCommandEvent& event);
    void OnOpenProjectSelected(wxCommandEvent& event);
    void OnSaveProjectSelected(wxCommandEvent& event);
    void OnSaveProjectAsSelected(wxCommandEvent& event);
    void OnImportSelected(wxCommandEvent& event);
    void OnExportGeologySelected(wxCommandEvent& event);
    void OnExportBoreholesSelected(wxCommandEvent& event);
    void OnExportCrossSectionsSelected(wxCommandEvent& event);
    void OnExportU3DSelected(wxCommandEvent& event);
    void OnMeshCleaningSelected(wxCommandEvent& event);
    void OnEmptyProjectToolClicked(wxCommandEvent& event);
    void OnOpenProjectToolClicked(wxCommandEvent& event);
    void OnSaveProjectToolClicked(wxCommandEvent& event);
    void OnSaveProjectAsToolClicked(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    // The window's close request: vetoed when unsaved changes are kept.
    void OnClose(wxCloseEvent& event);
    // histories (orvex_viewerFrameHistory.cpp)
    void OnRecentProjectSelected(wxCommandEvent& event);
    void OnRecentImportSelected(wxCommandEvent& event);
    void OnClearHistorySelected(wxCommandEvent& event);
    // view (orvex_viewerFrameView.cpp)
    void OnWindowsMenuSelected(wxCommandEvent& event);
    void OnToolbarsMenuSelected(wxCommandEvent& event);
    void OnEditSettingsSelected(wxCommandEvent& event);
    void OnHotkeysSelected(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnCreateMenuSelected(wxCommandEvent& event);
    void OnPNGExportMenuSelected(wxCommandEvent& event);
    void OnPointsToolClicked(wxCommandEvent& event);
    void OnPointsAndLinesToolClicked(wxCommandEvent& event);
    void OnLinesToolClicked(wxCommandEvent& event);
    void OnLinesAndFacesToolClicked(wxCommandEvent& event);
    void OnFacesToolClicked(wxCommandEvent& event);
    void OnShowNormalsToolClicked(wxCommandEvent& event);
    void OnExamineToolClicked(wxCommandEvent& event);
    void OnWalkThroughToolClicked(wxCommandEvent& event);
    void OnCenterOnSelectionToolClicked(wxCommandEvent& event);
    void OnCenterAllToolClicked(wxCommandEvent& event);
    void OnZoomExtendSelectionToolClicked(wxCommandEvent& event);
    void OnZoomExtendAllToolClicked(wxCommandEvent& event);
    void OnCameraPositionToolClicked(wxCommandEvent& event);
    void OnRenderToolClicked(wxCommandEvent& event);
    void OnQuickshotToolClicked(wxCommandEvent& event);
    void OnCreateBoreholeToolClicked(wxCommandEvent& event);
    void OnCreateCrossSectionToolClicked(wxCommandEvent& event);
    void OnShowCoordSystemToolClicked(wxCommandEvent& event);
    void OnShowCoordinatesToolClicked(wxCommandEvent& event);
    void OnCoordSystemSettingsToolClicked(wxCommandEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);
    void OnAuiRender(wxAuiManagerEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    // cameras and lights (orvex_viewerFrameCameras.cpp)
    void OnCameraChoiceSelect(wxCommandEvent& event);
    void OnPreviousCameraToolClicked(wxCommandEvent& event);
    void OnNextCameraToolClicked(wxCommandEvent& event);
    void OnCreateCameraToolClicked(wxCommandEvent& event);
    void OnDeleteCameraToolClicked(wxCommandEvent& event);
    void OnSetCameraTargetToolClicked(wxCommandEvent& event);
    void OnCameraPropertiesToolClicked(wxCommandEvent& event);
    void OnLightChoiceSelect(wxCommandEvent& event);
    void OnPreviousLightToolClicked(wxCommandEvent& event);
    void OnNextLightToolClicked(wxCommandEvent& event);
    void OnCreateLightToolClicked(wxCommandEvent& event);
    void OnDeleteLightToolClicked(wxCommandEvent& event);
    void OnLightPropertiesToolClicked(wxCommandEvent& event);

private:
    // Construction steps, in the order the constructor runs them.
    void BuildPanes();
    wxAuiToolBar* BuildCameraSwitchToolbar();
    wxAuiToolBar* BuildGeomViewToolbar();
    wxAuiToolBar* BuildCameraToolsToolbar();
    wxAuiToolBar* BuildLightSourceToolbar();
    wxAuiToolBar* BuildRenderToolbar();
    wxAuiToolBar* BuildCreationToolbar();
    wxAuiToolBar* BuildCoordSysToolbar();
    wxAuiToolBar* BuildStdToolbar();
    void BuildMenus();
    void BuildStatusBarAndDialogs();
    void BindHandlers();
    // Panes built when first needed (orvex_viewerFrameDeferredPanes.cpp):
    // adds one hidden; builds those a saved layout names.
    void AddDeferredPane(wxWindow* window, const wxAuiPaneInfo& info);
    void BuildPanesNamedIn(const wxString& perspective);
    void BuildViewers();
    // Follows the shown window's placement (size, move and maximise events):
    // ReadWindowPlacement once the events of one change have arrived.
    void TrackWindowPlacement();
    void ReadWindowPlacement();
    void BuildStartDialog();
    // The window's own rectangle: its position and its size without the
    // frame the window manager draws around it. Given back as it was read,
    // whatever frame the manager draws, before or after the window shows.
    wxRect InnerRect() const;
    void SetInnerRect(const wxRect& rect);
    // Floating panes of the window and of the two viewers moved onto the
    // screen and off the toolbars where a layout left them elsewhere.
    void KeepFloatingPanesClear();
    // Each floating viewer at least big enough that its drawing keeps room
    // beside its shown side panes (a layout saved smaller, or the panes'
    // own widths, would squeeze it to nothing).
    void GiveViewersRoom();

    // A plain panel holding its pane's caption, standing in for a pane whose
    // own window is built elsewhere.
    wxPanel* MakePlaceholder(long id, const wxString& caption, const wxSize& size = wxDefaultSize);

    // The pane a View menu item stands for, or an invalid pane.
    wxAuiPaneInfo& PaneOfViewItem(int id);
    void TogglePane(wxAuiPaneInfo& pane);
    // View commands (orvex_viewerFrameView.cpp).
    void SetRenderMode(int mode);
    void SwitchMouseMode(int mode);
    void SwitchOffMouseMode(int mode);
    // The two viewers float their side panes in windows of their own, which
    // do not follow the viewer's pane: they are hidden (and remembered) when
    // a shown viewer's pane is hidden, and brought back when it shows again.
    void HideViewerSidePanes(wxWindow* viewer);
    void RestoreViewerSidePanes(wxWindow* viewer);
    void ShowViewer(wxWindow* viewer, bool show);
    void ShowCreationPane(bool borehole);
    void CameraMoved();
    // Display panes (orvex_viewerFrameDisplayPanes.cpp): the links through
    // which the canvas and the clipping, explosion, exaggeration and
    // coordinate-grid panes reach the frame (constructor); the hand-over of
    // canvas and stereo camera once the GL context exists.
    void LinkDisplayPanes();
    void InitDisplayPanes();
    // Arrow tools of a choice's toolbar: previous enabled unless the first
    // entry is selected, next unless the last is.
    static void ApplyArrowRule(wxAuiToolBar* toolbar, wxChoice* choice, long previousTool, long nextTool);
    // Selects the entry before (-1) or after (+1) the current one; the new
    // selection, or wxNOT_FOUND (nothing changed) past either end or
    // without a selection.
    static int StepChoice(wxChoice* choice, int direction);
    // The camera panes show the active camera; the project is modified.
    void CameraFollowUp();
    void StepCamera(int direction);
    void StepLight(int direction);
    // The create (createTool) and properties tools of a pane with two modes:
    // the tool of the mode shown hides the pane; otherwise the pane is shown
    // (floating beside the 3D view) and enterMode switches it over.
    void ModeTool(wxWindow* window, bool createTool, bool paneInCreateMode, const std::function<void()>& enterMode);
    // Box of what the object tree has selected; null when nothing is.
    CBoundingBox* SelectionBox();

    // Settings object; set by the application after construction, owned by
    // the frame from then on.
    CConfiguration* m_config = nullptr;
    // The open project (it owns the scene container).
    CProject m_project;

    // Progress of long work (imports, opening projects, cleaning); owned,
    // created by InitViews.
    std::unique_ptr<CProgressDisplay> m_progressDisplay;
    // Wraps the rows of toolbars at the window's top and bottom edges where
    // the window is too narrow for them; owned, made with the panes.
    std::unique_ptr<CToolbarRowFlow> m_toolbarRows;

    // ----- members (non-owning unless stated) -----
    CStartDlg* m_startDlg = nullptr;
    wxString m_fullScreenPerspective;
    CBoreholeViewWindow* m_boreholeView = nullptr; // "BoreholeViewPane", built when first needed
    wxMenuItem* m_lightToolbarItem = nullptr;
    wxMenuItem* m_creationToolbarItem = nullptr;
    CExplosionPanel* m_explosionPanel = nullptr; // "ExploToolbar"
    wxMenuItem* m_createBoreholeItem = nullptr;
    wxMenuItem* m_clippingToolbarItem = nullptr;
    CScalePanel* m_scalePanel = nullptr;          // "VertExaggPane"
    CObjectPanel* m_objectPanel = nullptr;        // "ObjectPane"
    CCrossSecViewWindow* m_crossSecView = nullptr; // "CrossSecViewPane", built when first needed
    wxAuiToolBar* m_cameraSwitchToolbar = nullptr;
    wxMenuItem* m_coordSysToolbarItem = nullptr;
    wxMenuItem* m_exportSceneItem = nullptr;
    wxAuiToolBar* m_lightSourceToolbar = nullptr;
    wxAuiManager* m_auiManager = nullptr;         // owned
    CLightEditPanel* m_lightEditPanel = nullptr;  // "LightEditPane", built when first needed
    CRenderOffscreenPanel* m_renderPanel = nullptr; // "OffscreenRenderPane", built when first needed
    wxStaticText* m_lightLabel = nullptr;
    wxMenuItem* m_exaggerationItem = nullptr;
    wxMenuItem* m_importItem = nullptr;
    wxMenuItem* m_saveProjectItem = nullptr;
    wxMenu* m_viewMenu = nullptr;
    wxMenuItem* m_openProjectItem = nullptr;
    CCreateCamPanel* m_createCamPanel = nullptr;  // "CamEditPane", built when first needed
    wxMenuItem* m_exportCrossSectionsItem = nullptr;
    wxMenu* m_exportMenu = nullptr;
    wxMenuItem* m_explosionItem = nullptr;
    wxMenuItem* m_stereoItem = nullptr;
    wxMenu* m_windowsMenu = nullptr;
    wxMenuItem* m_meshCleaningItem = nullptr;
    wxAuiToolBar* m_geomViewToolbar = nullptr;
    CCoordSysGridPanel* m_coordSysGridPanel = nullptr; // "CoordSysGridPane", built when first needed
    wxStaticText* m_cameraLabel = nullptr;
    wxMenuItem* m_emptyProjectItem = nullptr;
    CSettingsPanel* m_settingsPanel = nullptr;    // "SettingsPane", built when first needed
    wxMenuItem* m_objectManagerItem = nullptr;
    wxAuiToolBar* m_stdToolbar = nullptr;
    wxMenuItem* m_mouseToolbarItem = nullptr;
    wxMenuItem* m_cameraToolbarItem = nullptr;
    wxMenuItem* m_hotkeysItem = nullptr;
    wxMenuItem* m_createCrossSectionItem = nullptr;
    CClippingPanel* m_clippingPanel = nullptr;    // "PaneName"
    wxFileDialog* m_saveDialog = nullptr;
    wxMenu* m_recentProjectsMenu = nullptr;
    wxMenuItem* m_editSettingsItem = nullptr;
    CPositionEntryPanel* m_positionPanel = nullptr; // "PositionPane", built when first needed
    wxMenu* m_settingsMenu = nullptr;
    wxMenuItem* m_exportBoreholesItem = nullptr;
    CCreateCrossSectionPanel* m_createCrossSectionPanel = nullptr; // "CreateCSPane", built when first needed
    CStdCoordSysGizmoPanel* m_gizmoPanel = nullptr; // "StdCooGrdGizmoPane", built when first needed
    wxAuiToolBar* m_coordSysToolbar = nullptr;
    wxStatusBar* m_statusBar = nullptr;
    CCreateBoreholePanel* m_createBoreholePanel = nullptr; // "CreateBoreholePane", built when first needed
    wxMenuItem* m_quickShotItem = nullptr;
    CBasicOpenGLWindow* m_canvas = nullptr;       // "BasicOpenGLPanel"
    wxMenuItem* m_clearProjectHistoryItem = nullptr;
    wxAuiToolBar* m_cameraToolsToolbar = nullptr;
    wxMenuItem* m_exportU3DItem = nullptr;
    wxChoice* m_cameraChoice = nullptr;
    wxFileDialog* m_openDialog = nullptr;
    wxMenuItem* m_exportPNGToolbarItem = nullptr;
    wxMenuItem* m_renderModeToolbarItem = nullptr;
    wxMenuItem* m_exportGeologyItem = nullptr;
    wxMenu* m_toolbarsMenu = nullptr;
    CKeyHelpPanel* m_keyHelpPanel = nullptr;      // "HotKeyPane", built when first needed
    wxChoice* m_lightChoice = nullptr;
    CStereoSettingsPanel* m_stereoPanel = nullptr; // "StereoSettToolbar"
    wxMenuItem* m_clearImportHistoryItem = nullptr;
    wxAuiToolBar* m_creationToolbar = nullptr;
    wxMenu* m_cleaningMenu = nullptr;
    wxMenu* m_recentImportMenu = nullptr;
    wxMenuItem* m_projectToolbarItem = nullptr;
    wxMenu* m_pngExportMenu = nullptr;
    wxMenu* m_createMenu = nullptr;
    wxAuiToolBar* m_renderToolbar = nullptr;
    wxMenuItem* m_saveProjectAsItem = nullptr;

    // The placement the user gave the window (see TrackWindowPlacement):
    // its inner rectangle (InnerRect) when last not maximised, whether it is maximised, and
    // whether it is closing (its state no longer followed).
    wxRect m_normalRect;
    bool m_maximised = false;
    // Whether the settings placed the window maximised, and whether the
    // window manager has yet to give the shown window its size in that
    // state (the 3D view's first frame waits for it).
    bool m_placedMaximised = false;
    bool m_awaitingPlacedSize = false;
    // Ends that wait where the window manager never gives the window the
    // state it was placed in (one that refuses to maximise, say): the view
    // then draws at the size it has rather than staying blank.
    wxTimer m_placedSizeTimeout;
    bool m_placementPending = false;
    bool m_closing = false;

    bool m_projectHistoryBound = false;
    bool m_importHistoryBound = false;
    // The menu side of the two histories (items "&1 path", ...), rebuilt
    // from the settings' lists by UpdateHistoryMenus.
    std::unique_ptr<wxFileHistory> m_projectHistoryMenu;
    std::unique_ptr<wxFileHistory> m_importHistoryMenu;
};
