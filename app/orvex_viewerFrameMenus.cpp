// Menu bar, status bar, the two project file dialogs and the binding of every
// frame handler to its menu item, tool, choice or event.
#include "app/orvex_viewerFrame.h"
#include "model/WxUtf8.h"

#include <wx/intl.h>
#include <wx/menu.h>

// Builds the menu tree from the inside out: each item is appended to its menu, each menu to the
// bar, and the bar goes to the frame last. Appending hands ownership on, so the item and menu
// members are plain references that must not be deleted while the tree holds them. Other methods
// rely on them: UpdateHistoryMenus fills the two recent menus, and UpdateToolbarsMenu and
// UpdateWindowsMenu dereference the check items, so this has to run before those two.
void orvex_viewerFrame::BuildMenus()
{
    auto* menuBar = new wxMenuBar();

    // &File
    auto* fileMenu = new wxMenu();
    m_emptyProjectItem = new wxMenuItem(fileMenu, ID_EMPTYPROJECTITEM, _("Empty project"), wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(m_emptyProjectItem);
    fileMenu->AppendSeparator();
    m_openProjectItem = new wxMenuItem(fileMenu, ID_OPENPROJECTITEM, _("Open project"), wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(m_openProjectItem);
    // UpdateHistoryMenus attaches a wxFileHistory to this submenu. The submenu must exist by then:
    // a history made with a null menu stays unattached until its capacity changes, because
    // ensureMenuHistory returns early for an equal capacity.
    m_recentProjectsMenu = new wxMenu();
    m_clearProjectHistoryItem = new wxMenuItem(m_recentProjectsMenu, ID_CLEARPROJECTHISTORYITEM, _("Clear"),
                                               wxEmptyString, wxITEM_NORMAL);
    // "Clear" has to stay the first item and the only fixed one. The history adds its entries
    // below it, and OnClearHistorySelected destroys items from the end until one is left; a second
    // fixed item would be removed with the entries.
    m_recentProjectsMenu->Append(m_clearProjectHistoryItem);
    fileMenu->Append(ID_RECENTPROJECTSITEM, _("Recent projects"), m_recentProjectsMenu, wxEmptyString);
    fileMenu->AppendSeparator();
    m_saveProjectItem = new wxMenuItem(fileMenu, ID_SAVEPROJECTITEM, _("Save project"), wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(m_saveProjectItem);
    m_saveProjectAsItem =
        new wxMenuItem(fileMenu, ID_SAVEPROJECTASITEM, _("Save project as ..."), wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(m_saveProjectAsItem);
    fileMenu->AppendSeparator();
    m_importItem = new wxMenuItem(fileMenu, ID_IMPORTITEM, _("Import"), wxEmptyString, wxITEM_NORMAL);
    fileMenu->Append(m_importItem);
    m_recentImportMenu = new wxMenu();
    m_clearImportHistoryItem =
        new wxMenuItem(m_recentImportMenu, ID_CLEARIMPORTHISTORYITEM, _("Clear"), wxEmptyString, wxITEM_NORMAL);
    // Same layout as the recent projects: "Clear" at position 0, imported files below it. With
    // three entries and a separator the menu holds five items, and clearing stops when only this
    // one remains.
    m_recentImportMenu->Append(m_clearImportHistoryItem);
    fileMenu->Append(ID_RECENTIMPORTITEM, _("Recent import"), m_recentImportMenu, wxEmptyString);
    fileMenu->AppendSeparator();
    m_exportMenu = new wxMenu();
    m_exportGeologyItem = new wxMenuItem(m_exportMenu, ID_EXPORTGEOLOGYITEM, _("Geology"), wxEmptyString, wxITEM_NORMAL);
    m_exportMenu->Append(m_exportGeologyItem);
    m_exportBoreholesItem =
        new wxMenuItem(m_exportMenu, ID_EXPORTBOREHOLESITEM, _("Borehole(s)"), wxEmptyString, wxITEM_NORMAL);
    m_exportMenu->Append(m_exportBoreholesItem);
    m_exportCrossSectionsItem =
        new wxMenuItem(m_exportMenu, ID_EXPORTCROSSSECTIONSITEM, _("Cross-section(s)"), wxEmptyString, wxITEM_NORMAL);
    m_exportMenu->Append(m_exportCrossSectionsItem);
    m_exportU3DItem = new wxMenuItem(m_exportMenu, ID_EXPORTU3DITEM, _("Scene as *.u3d"), wxEmptyString, wxITEM_NORMAL);
    m_exportMenu->Append(m_exportU3DItem);
    fileMenu->Append(ID_EXPORTITEM, _("Export"), m_exportMenu, wxEmptyString);
    fileMenu->AppendSeparator();
    // The part after the tab is parsed as the keyboard shortcut, so a translation of the text has
    // to keep the tab and a key name wx understands.
    fileMenu->Append(new wxMenuItem(fileMenu, ID_QUITITEM, _("Quit\tAlt-F4"), _("Quit the application"),
                                    wxITEM_NORMAL));
    menuBar->Append(fileMenu, _("&File"));

    // &Create
    m_createMenu = new wxMenu();
    m_createBoreholeItem = new wxMenuItem(m_createMenu, ID_CREATEBOREHOLEITEM, _("Borehole"), wxEmptyString, wxITEM_NORMAL);
    m_createMenu->Append(m_createBoreholeItem);
    m_createCrossSectionItem =
        new wxMenuItem(m_createMenu, ID_CREATECROSSSECTIONITEM, _("Cross section"), wxEmptyString, wxITEM_NORMAL);
    m_createMenu->Append(m_createCrossSectionItem);
    menuBar->Append(m_createMenu, _("&Create"));

    // Cleaning and repairing
    m_cleaningMenu = new wxMenu();
    m_meshCleaningItem =
        new wxMenuItem(m_cleaningMenu, ID_MESHCLEANINGITEM, _("Mesh cleaning"), wxEmptyString, wxITEM_NORMAL);
    m_cleaningMenu->Append(m_meshCleaningItem);
    menuBar->Append(m_cleaningMenu, _("Cleaning and repairing"));

    // &PNG export
    m_pngExportMenu = new wxMenu();
    m_quickShotItem = new wxMenuItem(m_pngExportMenu, ID_QUICKSHOTITEM, _("Quick shot"), wxEmptyString, wxITEM_NORMAL);
    m_pngExportMenu->Append(m_quickShotItem);
    m_exportSceneItem =
        new wxMenuItem(m_pngExportMenu, ID_EXPORTSCENEITEM, _("Export scene"), wxEmptyString, wxITEM_NORMAL);
    m_pngExportMenu->Append(m_exportSceneItem);
    menuBar->Append(m_pngExportMenu, _("&PNG export"));

    // &View: two submenus of check items, each mirroring one pane.
    m_viewMenu = new wxMenu();
    // Appends a check item and returns it for the caller's member; the menu owns it. A new item of
    // this kind also needs its id in the matching loop of BindHandlers, a branch in PaneOfViewItem
    // and a place in the list of UpdateWindowsMenu or UpdateToolbarsMenu, otherwise its tick and
    // its pane drift apart.
    auto addCheck = [](wxMenu* menu, long id, const wxString& text) {
        wxMenuItem* item = new wxMenuItem(menu, id, text, wxEmptyString, wxITEM_CHECK);
        menu->Append(item);
        // Checked after Append, since a port such as wxGTK creates the native item only then. The
        // tick is just a starting value; the two update methods replace it with the pane's real
        // state.
        item->Check(true);
        return item;
    };
    m_windowsMenu = new wxMenu();
    m_objectManagerItem = addCheck(m_windowsMenu, ID_OBJECTMANAGERITEM, _("Object manager"));
    m_exaggerationItem = addCheck(m_windowsMenu, ID_EXAGGERATIONITEM, _("Exaggeration panel"));
    m_explosionItem = addCheck(m_windowsMenu, ID_EXPLOSIONITEM, _("Explosion view panel"));
    m_stereoItem = addCheck(m_windowsMenu, ID_STEREOITEM, _("Stereo settings panel"));
    m_viewMenu->Append(ID_WINDOWSITEM, _("Windows"), m_windowsMenu, wxEmptyString);
    m_toolbarsMenu = new wxMenu();
    m_projectToolbarItem = addCheck(m_toolbarsMenu, ID_PROJECTTOOLBARITEM, _("Project toolbar"));
    m_cameraToolbarItem = addCheck(m_toolbarsMenu, ID_CAMERATOOLBARITEM, _("Camera toolbar"));
    m_creationToolbarItem = addCheck(m_toolbarsMenu, ID_CREATIONTOOLBARITEM, _("Content creation toolbar"));
    m_coordSysToolbarItem = addCheck(m_toolbarsMenu, ID_COORDSYSTOOLBARITEM, _("Coordinate system toolbar"));
    m_lightToolbarItem = addCheck(m_toolbarsMenu, ID_LIGHTTOOLBARITEM, _("Light toolbar"));
    m_mouseToolbarItem = addCheck(m_toolbarsMenu, ID_MOUSETOOLBARITEM, _("Mouse controls toolbar"));
    m_renderModeToolbarItem = addCheck(m_toolbarsMenu, ID_RENDERMODETOOLBARITEM, _("Render mode toolbar"));
    m_exportPNGToolbarItem = addCheck(m_toolbarsMenu, ID_EXPORTPNGTOOLBARITEM, _("Export PNG toolbar"));
    m_clippingToolbarItem = addCheck(m_toolbarsMenu, ID_CLIPPINGTOOLBARITEM, _("Clipping toolbar"));
    m_viewMenu->Append(ID_TOOLBARSITEM, _("Toolbars"), m_toolbarsMenu, wxEmptyString);
    menuBar->Append(m_viewMenu, _("&View"));

    // &Settings
    m_settingsMenu = new wxMenu();
    m_editSettingsItem =
        new wxMenuItem(m_settingsMenu, ID_EDITSETTINGSITEM, _("Edit settings"), wxEmptyString, wxITEM_NORMAL);
    m_settingsMenu->Append(m_editSettingsItem);
    menuBar->Append(m_settingsMenu, _("&Settings"));

    // Help
    auto* helpMenu = new wxMenu();
    m_hotkeysItem = new wxMenuItem(helpMenu, ID_HOTKEYSITEM, _("Hotkeys"), wxEmptyString, wxITEM_NORMAL);
    helpMenu->Append(m_hotkeysItem);
    helpMenu->Append(new wxMenuItem(helpMenu, ID_ABOUTITEM, _("About\tF1"), _("Show info about this application"),
                                    wxITEM_NORMAL));
    menuBar->Append(helpMenu, _("Help"));

    // From here the frame owns the bar with all menus below it, and their selections arrive at the
    // frame as wxEVT_MENU events carrying the item's id, which is what BindHandlers binds to.
    SetMenuBar(menuBar);
}

// Makes the status bar only. The two file dialogs are created later, each on the first call of
// SaveDialog or OpenDialog.
void orvex_viewerFrame::BuildStatusBarAndDialogs()
{
    // Style 0 replaces the default style, so the bar has no size grip.
    m_statusBar = new wxStatusBar(this, ID_STATUSBAR1, 0, wxS("ID_STATUSBAR1"));
    // A negative width is a share of the free space, not pixels: the single field with -1 gets the
    // full width.
    const int widths[1] = {-1};
    const int styles[1] = {wxSB_NORMAL};
    // The field count comes first, because SetStatusStyles expects exactly as many styles as the
    // bar has fields.
    m_statusBar->SetFieldsCount(1, widths);
    m_statusBar->SetStatusStyles(1, styles);
    // Makes this the bar that the frame's SetStatusText writes to, as the render pane's
    // image-saved message does.
    SetStatusBar(m_statusBar);
}

// Creates the dialog on the first call and returns the same one afterwards, so what an earlier use
// left in it, such as the chosen path, is still there unless the caller resets it. The member
// keeps pointing at it: callers must not destroy it themselves but go through SetSaveDialog.
wxFileDialog* orvex_viewerFrame::SaveDialog()
{
    if (!m_saveDialog)
        m_saveDialog = new wxFileDialog(this, _("Select file"), wxEmptyString, wxEmptyString, _("*.orvw"),
                                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize,
                                        wxS("wxFileDialog"));
    return m_saveDialog;
}

// Replaces the kept dialog. Passing the one already held changes nothing, which the comparison
// ensures; without it the dialog would be destroyed and then stored again. Passing null drops the
// old dialog, and the next SaveDialog call builds a fresh one.
void orvex_viewerFrame::SetSaveDialog(wxFileDialog* dialog)
{
    // The one made before goes with its native window.
    if (m_saveDialog && m_saveDialog != dialog)
        m_saveDialog->Destroy();
    // Stored after the old dialog was told to go. Destroy, unlike delete, lets wx postpone the
    // deletion of a top-level window until its pending events are handled.
    m_saveDialog = dialog;
}

// Follows the same rules as SetSaveDialog: the held dialog passed again is kept, another one
// replaces it, and null makes OpenDialog build a new one on its next call.
void orvex_viewerFrame::SetOpenDialog(wxFileDialog* dialog)
{
    if (m_openDialog && m_openDialog != dialog)
        m_openDialog->Destroy();
    m_openDialog = dialog;
}

// Counterpart of SaveDialog with its own kept dialog, so the two never share a path or flags. The
// must-exist flag makes the dialog refuse a typed name without a file behind it.
wxFileDialog* orvex_viewerFrame::OpenDialog()
{
    if (!m_openDialog)
        m_openDialog = new wxFileDialog(this, _("Select file"), wxEmptyString, wxEmptyString, _("*.orvw"),
                                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
                                        wxS("wxFileDialog"));
    return m_openDialog;
}

// Binds by identifier, so the menu items and tools need not exist yet, but m_auiManager must, as
// two handlers are bound on it. The entries of the recent menus are not covered here:
// ConnectHistoryItems binds their identifier ranges once the histories are loaded.
void orvex_viewerFrame::BindHandlers()
{
    using F = orvex_viewerFrame;
    // One helper serves toolbar buttons and menu items alike, because wx uses the same event type
    // for both. A command offered in both places has two identifiers, for example
    // ID_SAVEPROJECTTOOL and ID_SAVEPROJECTITEM, and each needs its own line.
    auto tool = [this](long id, void (F::*handler)(wxCommandEvent&)) { Bind(wxEVT_MENU, handler, this, id); };

    // Tools and choices, toolbar by toolbar.
    Bind(wxEVT_CHOICE, &F::OnCameraChoiceSelect, this, ID_CHOICE1);
    tool(ID_PREVCAMERATOOL, &F::OnPreviousCameraToolClicked);
    tool(ID_NEXTCAMERATOOL, &F::OnNextCameraToolClicked);
    tool(ID_CREATECAMERATOOL, &F::OnCreateCameraToolClicked);
    tool(ID_DELETECAMERATOOL, &F::OnDeleteCameraToolClicked);
    tool(ID_SETCAMERATARGETTOOL, &F::OnSetCameraTargetToolClicked);
    tool(ID_CAMERAPROPERTIESTOOL, &F::OnCameraPropertiesToolClicked);
    tool(ID_POINTSTOOL, &F::OnPointsToolClicked);
    tool(ID_POINTSLINESTOOL, &F::OnPointsAndLinesToolClicked);
    tool(ID_LINESTOOL, &F::OnLinesToolClicked);
    tool(ID_LINESFACESTOOL, &F::OnLinesAndFacesToolClicked);
    tool(ID_FACESTOOL, &F::OnFacesToolClicked);
    tool(ID_NORMALSTOOL, &F::OnShowNormalsToolClicked);
    tool(ID_EXAMINETOOL, &F::OnExamineToolClicked);
    tool(ID_WALKTOOL, &F::OnWalkThroughToolClicked);
    tool(ID_CENTERSELTOOL, &F::OnCenterOnSelectionToolClicked);
    tool(ID_CENTERALLTOOL, &F::OnCenterAllToolClicked);
    tool(ID_ZOOMSELTOOL, &F::OnZoomExtendSelectionToolClicked);
    tool(ID_ZOOMALLTOOL, &F::OnZoomExtendAllToolClicked);
    tool(ID_CAMERAPOSITIONTOOL, &F::OnCameraPositionToolClicked);
    Bind(wxEVT_CHOICE, &F::OnLightChoiceSelect, this, ID_CHOICE2);
    tool(ID_PREVLIGHTTOOL, &F::OnPreviousLightToolClicked);
    tool(ID_NEXTLIGHTTOOL, &F::OnNextLightToolClicked);
    tool(ID_CREATELIGHTTOOL, &F::OnCreateLightToolClicked);
    tool(ID_DELETELIGHTTOOL, &F::OnDeleteLightToolClicked);
    tool(ID_LIGHTPROPERTIESTOOL, &F::OnLightPropertiesToolClicked);
    tool(ID_RENDERTOOL, &F::OnRenderToolClicked);
    tool(ID_QUICKSHOTTOOL, &F::OnQuickshotToolClicked);
    tool(ID_CREATEBOREHOLETOOL, &F::OnCreateBoreholeToolClicked);
    tool(ID_CREATECROSSSECTIONTOOL, &F::OnCreateCrossSectionToolClicked);
    tool(ID_SHOWCOORDSYSTOOL, &F::OnShowCoordSystemToolClicked);
    tool(ID_SHOWCOORDINATESTOOL, &F::OnShowCoordinatesToolClicked);
    tool(ID_COORDSYSSETTINGSTOOL, &F::OnCoordSystemSettingsToolClicked);
    tool(ID_EMPTYPROJECTTOOL, &F::OnEmptyProjectToolClicked);
    tool(ID_OPENPROJECTTOOL, &F::OnOpenProjectToolClicked);
    tool(ID_SAVEPROJECTTOOL, &F::OnSaveProjectToolClicked);
    tool(ID_SAVEPROJECTASTOOL, &F::OnSaveProjectAsToolClicked);

    // Docking manager: pane closed, layout repainted.
    m_auiManager->Bind(wxEVT_AUI_PANE_CLOSE, &F::OnPaneClose, this);
    m_auiManager->Bind(wxEVT_AUI_RENDER, &F::OnAuiRender, this);

    // Menu items, in menu order.
    tool(ID_EMPTYPROJECTITEM, &F::OnEmptyProjectSelected);
    tool(ID_OPENPROJECTITEM, &F::OnOpenProjectSelected);
    // Both "Clear" items share this handler, which picks the project or the import history by the
    // event's id.
    tool(ID_CLEARPROJECTHISTORYITEM, &F::OnClearHistorySelected);
    tool(ID_SAVEPROJECTITEM, &F::OnSaveProjectSelected);
    tool(ID_SAVEPROJECTASITEM, &F::OnSaveProjectAsSelected);
    tool(ID_IMPORTITEM, &F::OnImportSelected);
    tool(ID_CLEARIMPORTHISTORYITEM, &F::OnClearHistorySelected);
    tool(ID_EXPORTGEOLOGYITEM, &F::OnExportGeologySelected);
    tool(ID_EXPORTBOREHOLESITEM, &F::OnExportBoreholesSelected);
    tool(ID_EXPORTCROSSSECTIONSITEM, &F::OnExportCrossSectionsSelected);
    tool(ID_EXPORTU3DITEM, &F::OnExportU3DSelected);
    tool(ID_QUITITEM, &F::OnQuit);
    // Not a menu event, so it is bound directly and without an id.
    Bind(wxEVT_CLOSE_WINDOW, &F::OnClose, this);
    tool(ID_CREATEBOREHOLEITEM, &F::OnCreateMenuSelected);
    tool(ID_CREATECROSSSECTIONITEM, &F::OnCreateMenuSelected);
    tool(ID_MESHCLEANINGITEM, &F::OnMeshCleaningSelected);
    tool(ID_QUICKSHOTITEM, &F::OnPNGExportMenuSelected);
    tool(ID_EXPORTSCENEITEM, &F::OnPNGExportMenuSelected);
    // One handler for four items: the event's id is what tells them apart, and PaneOfViewItem
    // turns such an id into the pane.
    for (long id : {ID_OBJECTMANAGERITEM, ID_EXAGGERATIONITEM, ID_EXPLOSIONITEM, ID_STEREOITEM})
        tool(id, &F::OnWindowsMenuSelected);
    for (long id : {ID_PROJECTTOOLBARITEM, ID_CAMERATOOLBARITEM, ID_CREATIONTOOLBARITEM, ID_COORDSYSTOOLBARITEM,
                    ID_LIGHTTOOLBARITEM, ID_MOUSETOOLBARITEM, ID_RENDERMODETOOLBARITEM, ID_EXPORTPNGTOOLBARITEM,
                    ID_CLIPPINGTOOLBARITEM})
        tool(id, &F::OnToolbarsMenuSelected);
    tool(ID_EDITSETTINGSITEM, &F::OnEditSettingsSelected);
    tool(ID_HOTKEYSITEM, &F::OnHotkeysSelected);
    tool(ID_ABOUTITEM, &F::OnAbout);

    // Key events are not command events and do not climb from a focused child to its parents, so
    // this handler sees the keys delivered to the frame itself or passed on to it.
    Bind(wxEVT_KEY_DOWN, &F::OnKeyDown, this);
}

// Maps the id of one of the thirteen check items of the View menu to its docking pane; the id must
// be one of these. The result refers to the manager's own record, so use it at once and do not
// keep it beyond a pane's removal. When no pane has the name, wx returns its null pane, for which
// IsOk is false.
wxAuiPaneInfo& orvex_viewerFrame::PaneOfViewItem(int id)
{
    // The names are lookup keys, not texts for the user: each must equal, letter for letter, the
    // name its pane was added under, "PaneName" for the clipping toolbar included. Saved layouts
    // identify panes by name too, so renaming one also cuts it off from layouts stored earlier.
    const char* name = nullptr;
    if (id == ID_OBJECTMANAGERITEM)
        name = "ObjectPane";
    else if (id == ID_EXAGGERATIONITEM)
        name = "VertExaggPane";
    else if (id == ID_EXPLOSIONITEM)
        name = "ExploToolbar";
    else if (id == ID_STEREOITEM)
        name = "StereoSettToolbar";
    else if (id == ID_PROJECTTOOLBARITEM)
        name = "stdToolbar";
    else if (id == ID_CAMERATOOLBARITEM)
        name = "CameraSwitchToolbar";
    else if (id == ID_CREATIONTOOLBARITEM)
        name = "CreationPane";
    else if (id == ID_COORDSYSTOOLBARITEM)
        name = "CoordSysGridToolbar";
    else if (id == ID_LIGHTTOOLBARITEM)
        name = "LightSourceToolBar";
    else if (id == ID_MOUSETOOLBARITEM)
        name = "CameraToolsToolbar";
    else if (id == ID_RENDERMODETOOLBARITEM)
        name = "GeomViewToolBar";
    else if (id == ID_EXPORTPNGTOOLBARITEM)
        name = "RenderToolbar";
    else if (id == ID_CLIPPINGTOOLBARITEM)
        name = "PaneName";
    return m_auiManager->GetPane(toWx(name));
}

// Copies the state from the docking manager to the ticks, never the other way. Check sends no menu
// event, so this cannot set off OnToolbarsMenuSelected. BuildMenus must have run, as every item is
// dereferenced.
void orvex_viewerFrame::UpdateToolbarsMenu()
{
    for (wxMenuItem* item : {m_projectToolbarItem, m_cameraToolbarItem, m_creationToolbarItem, m_coordSysToolbarItem,
                             m_lightToolbarItem, m_mouseToolbarItem, m_renderModeToolbarItem, m_exportPNGToolbarItem,
                             m_clippingToolbarItem})
    {
        wxAuiPaneInfo& pane = PaneOfViewItem(item->GetId());
        // IsOk has to be tested as well: the null pane does not carry the hidden flag, so IsShown
        // alone would tick an item whose pane is missing. A closed toolbar that is still managed
        // gives true and false, hence no tick.
        item->Check(pane.IsOk() && pane.IsShown());
    }
}

// Does for the four panels of the Windows submenu what UpdateToolbarsMenu does for the toolbars.
// The stereo item, for instance, leads through ID_STEREOITEM to "StereoSettToolbar" and is ticked
// only while that pane is shown.
void orvex_viewerFrame::UpdateWindowsMenu()
{
    for (wxMenuItem* item : {m_objectManagerItem, m_exaggerationItem, m_explosionItem, m_stereoItem})
    {
        wxAuiPaneInfo& pane = PaneOfViewItem(item->GetId());
        item->Check(pane.IsOk() && pane.IsShown());
    }
}
