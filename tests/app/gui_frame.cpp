// The main window as the program starts it: panes, toolbars, menus, title,
// key help, View menu and quitting.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <wx/aui/aui.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include "app/CKeyHelpPanel.h"
#include "app/orvex_viewerApp.h"
#include "app/orvex_viewerFrame.h"
#include "model/CConfiguration.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "../support/CanvasTestFrame.h"
#include "../support/EventPump.h"
#include "AppTestSupport.h"
#include "../support/TestLog.h"
#include "model/WxUtf8.h"

namespace
{
// Checks the main window against tables of expected values, first as it stands after start-up and
// then after menu and key commands. FrameTest starts the program in SetUp(); the tests then read
// the live window through pane(), drive() and the frame's own accessors. Commands are sent as
// hand-made events, so no real clicks or key presses are needed. kPanes describes the full set of
// panes, and kBuiltWhenNeeded names those that must be absent until buildPanes() or a single
// accessor creates them. The last test uses FrameFixture directly, because it has to look at the
// view before any events have been handled.
struct PaneSpec
{
    // Also the key by which pane() finds the pane, so it must match the registered name to the
    // letter.
    const char* name;
    const char* caption;
    int direction;
    // Layer and row are compared for shown panes only, as the hidden ones float. In wxAUI a higher
    // layer lies further from the centre, so the bars on layer 10 enclose the object manager on
    // layer 0.
    int layer, row, position; // position as registered (the manager relays it out)
    // False for exactly the twelve panes named in kBuiltWhenNeeded, which leaves the 14 that the
    // pane test counts as shown.
    bool shown;
};

// The 26 panes in the order they are registered (which is also the order of a
// saved layout); the hidden edit and settings panes and the two viewers among
// them are built and registered (after the others) when first needed.
const PaneSpec kPanes[] = {
    {"BasicOpenGLPanel", "", wxAUI_DOCK_CENTER, 0, 0, 0, true},
    {"SettingsPane", "Settings", wxAUI_DOCK_LEFT, 0, 0, 0, false},
    {"ObjectPane", "Object manager", wxAUI_DOCK_RIGHT, 0, 0, 0, true},
    {"StdCooGrdGizmoPane", "Coordinate System Gizmo", wxAUI_DOCK_LEFT, 0, 0, 0, false},
    {"CameraSwitchToolbar", "Pane caption", wxAUI_DOCK_TOP, 10, 1, 1, true},
    {"GeomViewToolBar", "Pane caption", wxAUI_DOCK_TOP, 10, 1, 2, true},
    {"CameraToolsToolbar", "Pane caption", wxAUI_DOCK_TOP, 10, 3, 0, true},
    {"PositionPane", "Camera Positon", wxAUI_DOCK_LEFT, 0, 0, 0, false},
    {"CamEditPane", "Edit camera", wxAUI_DOCK_LEFT, 0, 0, 0, false},
    {"LightEditPane", "Edit light sources", wxAUI_DOCK_LEFT, 0, 0, 0, false},
    {"LightSourceToolBar", "Pane caption", wxAUI_DOCK_TOP, 10, 2, 0, true},
    {"OffscreenRenderPane", "Render", wxAUI_DOCK_LEFT, 0, 0, 0, false},
    {"RenderToolbar", "Pane caption", wxAUI_DOCK_TOP, 10, 3, 0, true},
    {"VertExaggPane", "Set exaggeration", wxAUI_DOCK_BOTTOM, 10, 0, 0, true},
    {"ExploToolbar", "Set vertical explosion", wxAUI_DOCK_BOTTOM, 10, 0, 0, true},
    {"BoreholeViewPane", "Borehole view", wxAUI_DOCK_LEFT, 0, 0, 0, false},
    {"CreateBoreholePane", "Edit borehole", wxAUI_DOCK_LEFT, 0, 0, 0, false},
    {"CreationPane", "Pane caption", wxAUI_DOCK_TOP, 10, 3, 0, true},
    {"CoordSysGridPane", "Coordinate grid settings", wxAUI_DOCK_LEFT, 0, 0, 0, false},
    {"CoordSysGridToolbar", "Pane caption", wxAUI_DOCK_TOP, 10, 2, 1, true},
    {"CreateCSPane", "Edit cross section", wxAUI_DOCK_LEFT, 0, 0, 0, false},
    {"CrossSecViewPane", "Cross section view", wxAUI_DOCK_LEFT, 0, 0, 0, false},
    {"StereoSettToolbar", "Set stereo parameter", wxAUI_DOCK_BOTTOM, 10, 0, 0, true},
    {"HotKeyPane", "Hotkeys", wxAUI_DOCK_LEFT, 0, 0, 0, false},
    {"stdToolbar", "Pane caption", wxAUI_DOCK_TOP, 10, 0, 0, true},
    {"PaneName", "Clipping", wxAUI_DOCK_BOTTOM, 10, 0, 0, true},
};

// Each name must also stand in kPanes: the number of panes expected at start-up is the difference
// of the two table sizes, 26 - 12 = 14, and a name missing there would make it wrong.
const char* const kBuiltWhenNeeded[] = {"SettingsPane",       "StdCooGrdGizmoPane", "PositionPane",
                                        "CamEditPane",        "LightEditPane",      "OffscreenRenderPane",
                                        "CoordSysGridPane",   "HotKeyPane",         "BoreholeViewPane",
                                        "CrossSecViewPane",   "CreateBoreholePane", "CreateCSPane"};

// Tells the two groups of kPanes apart. A name that is not in the short list counts as present
// from the start.
bool builtWhenNeeded(const char* name)
{
    // One side becomes a std::string so that == compares characters; two plain pointers would
    // compare addresses.
    for (const char* deferred : kBuiltWhenNeeded)
        if (std::string(deferred) == name)
            return true;
    return false;
}

// Gives each of its tests a freshly started program, so a test may hide panes or even quit without
// disturbing the next one.
class FrameTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        // The log is one shared instance, so it is emptied before start(); afterwards it holds
        // nothing from an earlier test, while messages of this start-up are kept.
        TestLog::instance().clear();
        start();
    }
    // Every pane that is built when first needed.
    void buildPanes()
    {
        // The accessors are called for their side effect of creating the pane, and the returned
        // pointers are dropped. Their order is free, because the tests look up these panes by
        // name.
        frame->SettingsPanel();
        frame->GizmoPanel();
        frame->PositionPanel();
        frame->CreateCamPanel();
        frame->LightEditPanel();
        frame->RenderPanel();
        frame->CoordSysGridPanel();
        frame->KeyHelpPanel();
        frame->CreateBoreholePanel();
        frame->CreateCrossSectionPanel();
        frame->BoreholeView();
        frame->CrossSecView();
    }
    // Returns a marker text for a tool that is not on the bar. An empty string would not do: the
    // "previous" and "next" tools are expected to have empty tooltips, so a missing one would pass
    // unnoticed.
    wxString tooltip(wxAuiToolBar* bar, long id)
    {
        wxAuiToolBarItem* item = bar->FindTool(id);
        return item ? item->GetShortHelp() : wxString(wxS("<missing>"));
    }
    // Uses the same marker as tooltip(), here because the tool ID_SHOWCOORDSYSTOOL is expected to
    // have an empty label.
    wxString label(wxAuiToolBar* bar, long id)
    {
        wxAuiToolBarItem* item = bar->FindTool(id);
        return item ? item->GetLabel() : wxString(wxS("<missing>"));
    }
};
} // namespace

TEST_F(FrameTest, StartsUntitledAndUnmodified)
{
    EXPECT_EQ(frame->GetTitle(), wxS("untitled - Orvex"));
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);
    // Checks the title pattern with a project name as well, without having to open a project.
    EXPECT_EQ(orvex_viewerFrame::MakeTitle(wxS("proj"), false), wxS("proj - Orvex"));
    // The shipped colour-ramp presets are read at start-up.
    ASSERT_EQ(frame->Configuration()->rampPresets.size(), 6u);
    // The size was asserted just before, so reading the first preset cannot run past the end of
    // the list.
    EXPECT_FALSE(frame->Configuration()->rampPresets[0].name.empty());
    // A ramp needs at least two stops to have colours to run between.
    EXPECT_GE(frame->Configuration()->rampPresets[0].stops.size(), 2u);
}

TEST_F(FrameTest, PanesHaveTheirNamesCaptionsPlacesAndVisibility)
{
    // At start-up the panes shown and the viewers are registered in order;
    // the edit and settings panes are not built yet.
    wxAuiPaneInfoArray& all = drive(frame).auiManager()->GetAllPanes();
    // Must be an assertion that ends the test: the loop below indexes this array once for each of
    // the 14 table rows not built later. The array is held by reference, so it also shows the
    // panes registered further down.
    ASSERT_EQ(all.GetCount(), std::size(kPanes) - std::size(kBuiltWhenNeeded));
    size_t registered = 0;
    for (const PaneSpec& spec : kPanes)
    {
        // Rows of panes built later are skipped without advancing the index. The object manager is
        // the third row of kPanes, for example, but is expected at index 1, since SettingsPane
        // before it does not exist yet.
        if (!builtWhenNeeded(spec.name))
        {
            EXPECT_EQ(all[registered++].name, toWx(spec.name));
        }
    }
    for (const char* name : kBuiltWhenNeeded)
        EXPECT_FALSE(pane(name).IsOk()) << name;
    // Read through drive() and not through the frame's accessors, because those would build the
    // panel and so spoil the check.
    EXPECT_EQ(drive(frame).settingsPanel(), nullptr);
    EXPECT_EQ(drive(frame).keyHelpPanel(), nullptr);
    EXPECT_EQ(drive(frame).renderPanel(), nullptr);
    EXPECT_EQ(drive(frame).boreholeView(), nullptr);
    EXPECT_EQ(drive(frame).crossSecView(), nullptr);
    EXPECT_EQ(drive(frame).createBoreholePanel(), nullptr);
    EXPECT_EQ(drive(frame).createCrossSectionPanel(), nullptr);

    // Built, each is registered once with its caption and place.
    buildPanes();
    // The second round must find the existing panes. Were one registered again, the count checked
    // next would exceed 26.
    buildPanes();
    ASSERT_EQ(all.GetCount(), std::size(kPanes));
    int shown = 0;
    for (const PaneSpec& spec : kPanes)
    {
        // Adds the pane's name to each failure message in this pass, as the checks themselves only
        // print values.
        SCOPED_TRACE(spec.name);
        const wxAuiPaneInfo& p = pane(spec.name);
        // Stops before the fields of a pane that was not found are compared, which would only bury
        // the real cause under further failures.
        ASSERT_TRUE(p.IsOk());
        EXPECT_EQ(p.caption, toWx(spec.caption));
        EXPECT_EQ(p.IsShown(), spec.shown);
        if (spec.shown)
        {
            ++shown;
            EXPECT_TRUE(p.IsDocked());
            EXPECT_EQ(p.dock_direction, spec.direction);
            EXPECT_EQ(p.dock_layer, spec.layer);
            // The bars at the bottom edge go on in a second row where the
            // window is too narrow for one (the layout journeys show when).
            if (spec.direction == wxAUI_DOCK_BOTTOM)
            {
                // All four bottom bars have row 0 in the table, so row 0 or 1 is accepted here.
                // Rows at the other edges must match exactly.
                EXPECT_LE(p.dock_row, spec.row + 1);
            }
            else
            {
                EXPECT_EQ(p.dock_row, spec.row);
            }
        }
        else
        {
            EXPECT_TRUE(p.IsFloating());
            // A floating pane still remembers the edge it was registered with, so the direction is
            // compared for it too.
            EXPECT_EQ(p.dock_direction, spec.direction);
            // A pane built later never flashes up before it is asked for.
            if (builtWhenNeeded(spec.name))
            {
                // Asks for visibility on screen, which also takes the parent windows into account,
                // and so covers the floating frame around the pane as well as the pane's own
                // window.
                EXPECT_FALSE(p.window->IsShownOnScreen());
            }
        }
    }
    // Guards the table itself: 26 rows less the 12 hidden ones. A changed flag in kPanes shows up
    // here even if the program was changed along with it.
    EXPECT_EQ(shown, 14);

    // The manager turns positions within a row into pixel offsets; the order
    // stays: camera before render-mode tools, light before coordinate tools.
    EXPECT_LT(pane("CameraSwitchToolbar").dock_pos, pane("GeomViewToolBar").dock_pos);
    // Compares order and not the table's numbers: the positions 0 and 1 in kPanes are what was
    // registered, while dock_pos now holds offsets that depend on the widths of the bars.
    EXPECT_LT(pane("LightSourceToolBar").dock_pos, pane("CoordSysGridToolbar").dock_pos);
}

TEST_F(FrameTest, PaneBehaviourFlags)
{
    // Most of the panes checked below do not exist after start-up, so they have to be built before
    // their flags can be read.
    buildPanes();
    wxAuiPaneInfo& canvas = pane("BasicOpenGLPanel");
    // The 3D view fills the centre that the other panes are docked around, so it must offer no way
    // to be closed, dragged off or floated.
    EXPECT_FALSE(canvas.HasCaption());
    EXPECT_FALSE(canvas.HasCloseButton());
    EXPECT_FALSE(canvas.IsFloatable());
    EXPECT_FALSE(canvas.IsMovable());

    wxAuiPaneInfo& bh = pane("BoreholeViewPane");
    // The borehole view is taller than wide, 300 by 450, and docks at the sides. The cross section
    // view is the reverse, at least 500 by 250, and docks at the top and bottom.
    EXPECT_TRUE(bh.IsLeftDockable() && bh.IsRightDockable());
    EXPECT_FALSE(bh.IsTopDockable() || bh.IsBottomDockable());
    EXPECT_EQ(bh.min_size, wxSize(300, 450));
    EXPECT_EQ(bh.best_size, wxSize(300, 450));
    wxAuiPaneInfo& cs = pane("CrossSecViewPane");
    EXPECT_TRUE(cs.IsTopDockable() && cs.IsBottomDockable());
    EXPECT_FALSE(cs.IsLeftDockable() || cs.IsRightDockable());
    EXPECT_EQ(cs.min_size, wxSize(500, 250));

    for (const char* name : {"SettingsPane", "PositionPane", "CamEditPane", "LightEditPane", "CoordSysGridPane",
                             "CreateCSPane", "HotKeyPane"})
    {
        SCOPED_TRACE(name);
        // IsDockable() is true if any edge accepts the pane, so false here means that the pane can
        // only float.
        EXPECT_FALSE(pane(name).IsDockable());
        EXPECT_FALSE(pane(name).IsResizable());
    }
    // These float as well but may be resized, unlike the group above.
    for (const char* name : {"StdCooGrdGizmoPane", "OffscreenRenderPane", "CreateBoreholePane"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(pane(name).IsDockable());
        EXPECT_TRUE(pane(name).IsResizable());
    }
    EXPECT_FALSE(pane("CoordSysGridToolbar").IsFloatable());
    // This list and the next one together cover all twelve shown bars. The canvas and the object
    // manager are the two shown panes they leave out.
    for (const char* name : {"CoordSysGridToolbar", "stdToolbar", "ExploToolbar", "PaneName"})
        EXPECT_TRUE(pane(name).HasCloseButton()) << name;
    for (const char* name : {"CameraSwitchToolbar", "GeomViewToolBar", "CameraToolsToolbar", "LightSourceToolBar",
                             "RenderToolbar", "CreationPane", "VertExaggPane", "StereoSettToolbar"})
        EXPECT_FALSE(pane(name).HasCloseButton()) << name;
    // The -1 leaves the height unlimited, so just the width is held to 150 pixels. The stereo bar
    // below has the default size, which means no limit either way.
    EXPECT_EQ(pane("VertExaggPane").max_size, wxSize(150, -1));
    EXPECT_EQ(pane("ExploToolbar").max_size, wxSize(150, -1));
    EXPECT_EQ(pane("StereoSettToolbar").max_size, wxDefaultSize);
    wxAuiPaneInfo& obj = pane("ObjectPane");
    EXPECT_EQ(obj.best_size, wxSize(250, 350));
    EXPECT_EQ(obj.min_size, wxSize(150, 200));
    EXPECT_FALSE(obj.IsTopDockable() || obj.IsBottomDockable());
}

TEST_F(FrameTest, MenusInOrderWithEveryViewItemChecked)
{
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const char* titles[] = {"&File", "&Create", "Cleaning and repairing", "&PNG export", "&View", "&Settings", "Help"};
    // Asserted first, since the loop below asks for the labels of menus 0 to 6.
    ASSERT_EQ(bar->GetMenuCount(), 7u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(bar->GetMenuLabel(i), toWx(titles[i]));

    std::vector<wxMenuItem*> viewItems;
    // Collects the entries of both submenus into one list, so that their total and their check
    // marks are tested together.
    for (wxMenu* sub : {drive(frame).windowsMenu(), drive(frame).toolbarsMenu()})
        for (wxMenuItem* item : sub->GetMenuItems())
            viewItems.push_back(item);
    ASSERT_EQ(viewItems.size(), 13u);
    for (wxMenuItem* item : viewItems)
    {
        // Checked separately from the mark, because asking for the state of an item that cannot be
        // checked would say nothing about the pane.
        EXPECT_TRUE(item->IsCheckable()) << item->GetItemLabelText();
        EXPECT_TRUE(item->IsChecked()) << item->GetItemLabelText();
    }

    // File menu layout and the two history menus holding only "Clear".
    wxMenu* file = bar->GetMenu(0);
    // An empty string stands for a separator, whose label text is empty. With them the menu has 14
    // entries, which puts "Quit" at position 13 for the help text check below.
    const char* fileItems[] = {"Empty project", "", "Open project", "Recent projects", "", "Save project",
                               "Save project as ...", "", "Import", "Recent import", "", "Export", "", "Quit"};
    ASSERT_EQ(file->GetMenuItemCount(), std::size(fileItems));
    for (size_t i = 0; i < std::size(fileItems); ++i)
        EXPECT_EQ(file->FindItemByPosition(i)->GetItemLabelText(), toWx(fileItems[i])) << i;
    EXPECT_EQ(file->FindItemByPosition(13)->GetHelp(), wxS("Quit the application"));
    // One entry means that the separator is absent too; it comes with the first history entry.
    EXPECT_EQ(drive(frame).recentProjectsMenu()->GetMenuItemCount(), 1u);
    EXPECT_EQ(drive(frame).recentImportMenu()->GetMenuItemCount(), 1u);
    EXPECT_EQ(drive(frame).clearProjectHistoryItem()->GetItemLabelText(), wxS("Clear"));
}

TEST_F(FrameTest, ToolbarsCarryTheirTooltipsAndLabels)
{
    using F = orvex_viewerFrame;
    // One row for each toolbar button, with the texts expected on it. The bar is part of the row,
    // so a button moved to another bar fails as missing.
    struct Tool
    {
        wxAuiToolBar* bar;
        long id;
        const char* tip;
        const char* label;
    };
    const Tool tools[] = {
        {drive(frame).cameraSwitchToolbar(), F::ID_PREVCAMERATOOL, "", "Item label"},
        {drive(frame).cameraSwitchToolbar(), F::ID_NEXTCAMERATOOL, "", "Item label"},
        {drive(frame).cameraSwitchToolbar(), F::ID_CREATECAMERATOOL, "Create new camera", "createCam"},
        {drive(frame).cameraSwitchToolbar(), F::ID_DELETECAMERATOOL, "Delete camera", "delCamera"},
        {drive(frame).cameraSwitchToolbar(), F::ID_SETCAMERATARGETTOOL, "Set camera target", "camFocus"},
        {drive(frame).cameraSwitchToolbar(), F::ID_CAMERAPROPERTIESTOOL, "Camera properties", "Cam properties"},
        {drive(frame).geomViewToolbar(), F::ID_POINTSTOOL, "Points", "VertexView"},
        {drive(frame).geomViewToolbar(), F::ID_POINTSLINESTOOL, "Points and lines", "VertexLineView"},
        {drive(frame).geomViewToolbar(), F::ID_LINESTOOL, "Lines", "LineView"},
        {drive(frame).geomViewToolbar(), F::ID_LINESFACESTOOL, "Lines and faces", "LineFaceView"},
        {drive(frame).geomViewToolbar(), F::ID_FACESTOOL, "Faces", "FaceView"},
        {drive(frame).geomViewToolbar(), F::ID_NORMALSTOOL, "Show normals", "NormalRender"},
        {drive(frame).cameraToolsToolbar(), F::ID_EXAMINETOOL, "Examine", "Item label"},
        {drive(frame).cameraToolsToolbar(), F::ID_WALKTOOL, "Walk though", "Item label"},
        {drive(frame).cameraToolsToolbar(), F::ID_CENTERSELTOOL, "Center on selection", "Item label"},
        {drive(frame).cameraToolsToolbar(), F::ID_CENTERALLTOOL, "Center all", "Item label"},
        {drive(frame).cameraToolsToolbar(), F::ID_ZOOMSELTOOL, "Zoom extend selection", "Item label"},
        {drive(frame).cameraToolsToolbar(), F::ID_ZOOMALLTOOL, "Zoom extend all", "Item label"},
        {drive(frame).cameraToolsToolbar(), F::ID_CAMERAPOSITIONTOOL, "Set camera position and target", "Item label"},
        {drive(frame).lightSourceToolbar(), F::ID_PREVLIGHTTOOL, "", "Item label"},
        {drive(frame).lightSourceToolbar(), F::ID_NEXTLIGHTTOOL, "", "Item label"},
        {drive(frame).lightSourceToolbar(), F::ID_CREATELIGHTTOOL, "Create new light source", "Item label"},
        {drive(frame).lightSourceToolbar(), F::ID_DELETELIGHTTOOL, "Delete light source", "Item label"},
        {drive(frame).lightSourceToolbar(), F::ID_LIGHTPROPERTIESTOOL, "Light source properties", "Light properties"},
        {drive(frame).renderToolbar(), F::ID_RENDERTOOL, "Render scene to a file", "Item label"},
        {drive(frame).renderToolbar(), F::ID_QUICKSHOTTOOL, "Quickshot", "Item label"},
        {drive(frame).creationToolbar(), F::ID_CREATEBOREHOLETOOL, "Create a virtual borehole", "Item label"},
        {drive(frame).creationToolbar(), F::ID_CREATECROSSSECTIONTOOL, "Create a virtual cross section", "Item label"},
        {drive(frame).coordSysToolbar(), F::ID_SHOWCOORDSYSTOOL, "Show/hide coordinate system", ""},
        {drive(frame).coordSysToolbar(), F::ID_SHOWCOORDINATESTOOL, "Show/hide coordinates", "Item label"},
        {drive(frame).coordSysToolbar(), F::ID_COORDSYSSETTINGSTOOL, "Coordinate system settings", "Item label"},
        {drive(frame).stdToolbar(), F::ID_EMPTYPROJECTTOOL, "Empty project", "Item label"},
        {drive(frame).stdToolbar(), F::ID_OPENPROJECTTOOL, "Open project", "Item label"},
        {drive(frame).stdToolbar(), F::ID_SAVEPROJECTTOOL, "Save project", "Item label"},
        {drive(frame).stdToolbar(), F::ID_SAVEPROJECTASTOOL, "Save project as", "Item label"},
    };
    // Gathers the ids to prove them distinct: a set keeps one of two equal ids, so if any of the
    // 35 rows shared an id the final size would be below 35.
    std::set<long> ids;
    for (const Tool& t : tools)
    {
        SCOPED_TRACE(t.tip);
        EXPECT_EQ(tooltip(t.bar, t.id), toWx(t.tip));
        EXPECT_EQ(label(t.bar, t.id), toWx(t.label));
        ids.insert(t.id);
    }
    EXPECT_EQ(ids.size(), 35u);

    // After start-up the camera choice lists the canvas's cameras with the
    // first one active: "previous" is off, "next" on. The light choice lists
    // the one default light, so both of its arrows are off.
    ASSERT_GT(drive(frame).cameraChoice()->GetCount(), 1u);
    EXPECT_EQ(drive(frame).cameraChoice()->GetSelection(), 0);
    // With entry 0 selected there is nothing before it, and the assertion above made sure there is
    // a second entry to go on to.
    EXPECT_FALSE(drive(frame).cameraSwitchToolbar()->GetToolEnabled(orvex_viewerFrame::ID_PREVCAMERATOOL));
    EXPECT_TRUE(drive(frame).cameraSwitchToolbar()->GetToolEnabled(orvex_viewerFrame::ID_NEXTCAMERATOOL));
    ASSERT_EQ(drive(frame).lightChoice()->GetCount(), 1u);
    EXPECT_EQ(drive(frame).lightChoice()->GetSelection(), 0);
    EXPECT_FALSE(drive(frame).lightSourceToolbar()->GetToolEnabled(orvex_viewerFrame::ID_PREVLIGHTTOOL));
    EXPECT_FALSE(drive(frame).lightSourceToolbar()->GetToolEnabled(orvex_viewerFrame::ID_NEXTLIGHTTOOL));
    EXPECT_TRUE(drive(frame).stdToolbar()->GetToolEnabled(orvex_viewerFrame::ID_SAVEPROJECTASTOOL));

    // Labels and choices on the camera and light toolbars.
    EXPECT_EQ(drive(frame).cameraLabel()->GetLabel(), wxS("Cameras"));
    EXPECT_EQ(drive(frame).lightLabel()->GetLabel(), wxS("Light sources"));
    EXPECT_EQ(drive(frame).cameraChoice()->GetName(), wxS("ID_CHOICE1"));
    EXPECT_EQ(drive(frame).lightChoice()->GetName(), wxS("ID_CHOICE2"));
    EXPECT_EQ(drive(frame).cameraChoice()->GetFont().GetPointSize(), 7);
}

TEST_F(FrameTest, KeyHelpShowsItsTexts)
{
    // Keyed by control name so that a failure names the control. A map iterates in alphabetical
    // order, hence the separate list further down for the order on screen.
    const std::map<std::string, std::string> texts = {
        {"ID_STATICTEXT1", "Camera examine mode"},   {"ID_STATICTEXT2", "Ctrl + Shift + c"},
        {"ID_STATICTEXT3", "Camere walkthrough mode"}, {"ID_STATICTEXT4", "Ctrl + Shift + e"},
        {"ID_STATICTEXT12", "Set camera target"},     {"ID_STATICTEXT11", "Ctrl + Shift + t"},
        {"ID_STATICTEXT10", "Rotate camera"},         {"ID_STATICTEXT9", "Arrow keys (examine or walk mode)"},
        {"ID_STATICTEXT13", "Move camera"},           {"ID_STATICTEXT8", "w,a,s,d, PageUp, PageDown"},
        {"ID_STATICTEXT14", "Rotate camera with mouse"},
        {"ID_STATICTEXT7", "Hold Ctrl and drag (examine or walk mode)"},
        {"ID_STATICTEXT5", "Toogle fullscreen"},      {"ID_STATICTEXT6", "Alt + Enter"},
    };
    // The accessor builds the panel on first use; it does not exist after start-up.
    CKeyHelpPanel* help = frame->KeyHelpPanel();
    ASSERT_NE(help, nullptr);
    std::vector<std::string> order;
    // Children are listed in the order they were created. Anything that is not a static text, for
    // which the cast gives null, is passed over.
    for (wxWindow* child : help->GetChildren())
        if (auto* t = dynamic_cast<wxStaticText*>(child))
            order.push_back(toUtf8(t->GetName()));
    ASSERT_EQ(order.size(), 14u);
    for (const auto& [name, text] : texts)
    {
        // The search starts at the help panel, because names such as "ID_STATICTEXT1" may occur
        // elsewhere in the window.
        wxWindow* w = help->FindWindowByName(toWx(name), help);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(static_cast<wxStaticText*>(w)->GetLabel(), toWx(text)) << name;
    }
    // Laid out row by row, action before keys.
    const char* layout[] = {"ID_STATICTEXT1", "ID_STATICTEXT2", "ID_STATICTEXT3", "ID_STATICTEXT4",
                            "ID_STATICTEXT12", "ID_STATICTEXT11", "ID_STATICTEXT10", "ID_STATICTEXT9",
                            "ID_STATICTEXT13", "ID_STATICTEXT8", "ID_STATICTEXT14", "ID_STATICTEXT7",
                            "ID_STATICTEXT5", "ID_STATICTEXT6"};
    // Exactly 14 entries were asserted above, so the index stays in range. One side is a
    // std::string, so the characters are compared.
    for (size_t i = 0; i < 14; ++i)
        EXPECT_EQ(order[i], layout[i]);

    // The mode keys the pane names are the ones the 3D view binds: each
    // "Ctrl + Shift + x" sent to the canvas selects that row's mouse mode.
    const std::pair<const char*, int> modeRows[] = {
        {"ID_STATICTEXT2", 1}, {"ID_STATICTEXT4", 2}, {"ID_STATICTEXT11", 3}};
    for (const auto& [name, mode] : modeRows)
    {
        SCOPED_TRACE(name);
        // The cast and the missing null check rest on the loop over the texts, which has already
        // asserted that these controls exist.
        const wxString keys = static_cast<wxStaticText*>(help->FindWindowByName(toWx(name), help))->GetLabel();
        ASSERT_TRUE(keys.StartsWith(wxS("Ctrl + Shift + ")));
        // Reset before each row, so that the mode set by the previous row cannot make this one
        // pass.
        frame->Canvas()->mouseMode = 0;
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.SetEventObject(frame->Canvas());
        // Key-down events carry letters as upper-case codes, whereas the help text shows them in
        // lower case. "Ctrl + Shift + c" ends in c, which is sent as 'C' and must select mode 1.
        e.m_keyCode = static_cast<int>(wxToupper(keys.Last()));
        e.SetControlDown(true);
        e.SetShiftDown(true);
        // Handed straight to the canvas's event handler, so the test does not depend on which
        // window has the keyboard focus.
        frame->Canvas()->GetEventHandler()->ProcessEvent(e);
        EXPECT_EQ(frame->Canvas()->mouseMode, mode);
    }

    // Help > Hotkeys shows the pane.
    EXPECT_FALSE(pane("HotKeyPane").IsShown());
    // The pane was built by the accessor above and was still hidden a moment ago, so it is this
    // command that shows it.
    wxCommandEvent ev(wxEVT_MENU, orvex_viewerFrame::ID_HOTKEYSITEM);
    frame->ProcessWindowEvent(ev);
    EXPECT_TRUE(pane("HotKeyPane").IsShown());
}

TEST_F(FrameTest, ViewItemsToggleTheirPanesAndCheckMarks)
{
    // The same event is sent twice: the first hides the shown pane and the second brings it back.
    wxCommandEvent ev(wxEVT_MENU, orvex_viewerFrame::ID_CLIPPINGTOOLBARITEM);
    frame->ProcessWindowEvent(ev);
    EXPECT_FALSE(pane("PaneName").IsShown());
    // An event made by hand does not tick or untick the menu item as a real click would. The mark
    // is brought into line with the pane here, before it is read.
    frame->UpdateToolbarsMenu();
    EXPECT_FALSE(drive(frame).clippingToolbarItem()->IsChecked());
    frame->ProcessWindowEvent(ev);
    EXPECT_TRUE(pane("PaneName").IsShown());
    frame->UpdateToolbarsMenu();
    EXPECT_TRUE(drive(frame).clippingToolbarItem()->IsChecked());

    wxCommandEvent objEv(wxEVT_MENU, orvex_viewerFrame::ID_OBJECTMANAGERITEM);
    frame->ProcessWindowEvent(objEv);
    frame->UpdateWindowsMenu();
    EXPECT_FALSE(pane("ObjectPane").IsShown());
    EXPECT_FALSE(drive(frame).objectManagerItem()->IsChecked());
}

TEST_F(FrameTest, QuitClosesTheFrame)
{
    // The weak reference turns null when the window is deleted, which makes it possible to wait
    // for that without touching freed memory.
    wxWeakRef<wxFrame> alive(frame);
    wxCommandEvent ev(wxEVT_MENU, orvex_viewerFrame::ID_QUITITEM);
    frame->ProcessWindowEvent(ev);
    // Closing a top-level window puts off its deletion until events are handled, so the test has
    // to run the event loop, here for up to 3000 ms.
    EXPECT_TRUE(pumpUntil([&] { return !alive; }, 3000));
    // Drops the fixture's own pointer, which would otherwise go on pointing to the deleted window.
    frame = nullptr;
}

// The start-up draws the 3D view's first frame itself, before the event
// loop runs: it waits neither for the toolkit to lay out and paint the other
// panes nor for the start dialog. The frame holds what the view shows: the
// camera's name and the axis gizmo's coloured axes over the background.
TEST_F(FrameFixture, StartUpDrawsTheFirstFrameOfTheView)
{
    // Called directly, as FrameTest would already have started the program in its SetUp(). No
    // events are pumped between this call and the frame count below, so that one frame must come
    // from the start-up itself.
    ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
    CBasicOpenGLWindow* canvas = frame->Canvas();
    EXPECT_EQ(canvas->getFrameCount(), 1u);
    // OpenGL counts rows from the bottom, so the top 70 rows begin at h - 70. The height must
    // exceed that, or the start would not lie inside the view.
    const int h = canvas->GetClientSize().GetHeight();
    const int w = 120, rows = 70;
    ASSERT_GT(h, rows);
    // The top left corner of the frame just shown.
    const std::vector<unsigned char> px = CanvasTestFrame::readBack(0, h - rows, w, rows);
    int red = 0, green = 0, blue = 0, dark = 0;
    // Steps through four bytes per pixel and ignores the fourth. The bound i + 3 keeps the last
    // read inside the buffer, even if it is empty.
    for (size_t i = 0; i + 3 < px.size(); i += 4)
    {
        const int r = px[i], g = px[i + 1], b = px[i + 2];
        // Adds 1 when the whole condition holds. A pixel of 200, 50, 50 counts as red and one of
        // 40, 40, 40 as dark, while white counts as nothing. The ranges exclude one another, so no
        // pixel is counted twice.
        red += r > 150 && g < 100 && b < 100;
        green += g > 150 && r < 100 && b < 100;
        blue += b > 150 && r < 100 && g < 100;
        dark += r < 80 && g < 80 && b < 80;
    }
    // The limits are low because thin, smoothed lines leave few pixels of pure colour.
    EXPECT_GT(red, 3);
    EXPECT_GT(green, 3);
    EXPECT_GT(blue, 3);
    EXPECT_GT(dark, 20); // the camera's name
    // The first paint draws again at once (a window manager may have mapped
    // the window only after the start-up drew); afterwards the view rests.
    ASSERT_TRUE(pumpUntil([&] { return canvas->getFrameCount() >= 2 && !canvas->isRedrawPending(); }, 3000));
}
