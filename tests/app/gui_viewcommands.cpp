// View commands of the main window, driven through its menu items, tools,
// pane close buttons and keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <memory>
#include <png.h>
#include <vector>
#include <wx/aui/aui.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "app/CObjectPanel.h"

#include "app/orvex_viewerApp.h"
#include "app/orvex_viewerFrame.h"
#include "model/CConfiguration.h"
#include "model/CObjects.h"
#include "model/CTriangleMesh.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "../support/CanvasTestFrame.h"
#include "../support/EventPump.h"
#include "../support/ModalAnswerer.h"
#include "../support/PerCornerUpload.h"
#include "../support/PictureCompare.h"
#include "../support/TestLog.h"
#include "AppTestSupport.h"
#include "model/WxUtf8.h"

namespace
{
using F = orvex_viewerFrame;

// Fixture for driving the started main window. SetUp brings the application up for every test, and
// the helpers send menu commands and hand-made key events straight to the frame, so a test can
// check the result as soon as the call returns. Tests that draw must call startGL() first.
class ViewCommandsTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        // Emptied before start(), not after it: entries left by an earlier test go, while whatever
        // start-up itself logs is kept.
        TestLog::instance().clear();
        start();
    }
    void command(long id) { menu(id); }
    // Sends a key press without the operating system's input, so no window needs the keyboard
    // focus. modifiers is a mask of wxMOD_ flags, and without a target the frame gets the key.
    // Key-down events do not climb to parent windows in wxWidgets, so the canvas must be named as
    // target to test its own handling.
    void key(int code, int modifiers, wxWindow* target = nullptr)
    {
        if (!target)
            target = frame;
        wxKeyEvent ev(wxEVT_KEY_DOWN);
        ev.m_keyCode = code;
        ev.m_altDown = (modifiers & wxMOD_ALT) != 0;
        ev.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        ev.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        // A hand-made event has no source window until it is given one; handlers that ask for the
        // event's object need it.
        ev.SetEventObject(target);
        target->ProcessWindowEvent(ev);
    }
    // The GL resources of the 3D view (the frame's start-up may already
    // have made them).
    bool startGL()
    {
        // The steps depend on each other: a context first, then the configuration, then initGL().
        // A canvas that is already ready is left as it is, so calling this again does no harm.
        // False means that there is no usable GL, and callers stop the test on it.
        CBasicOpenGLWindow* canvas = frame->Canvas();
        if (canvas->isGLReady())
            return true;
        if (!canvas->createContext())
            return false;
        // The canvas gets the frame's own configuration object, so what a test changes through
        // frame->Configuration() is what the canvas draws with.
        canvas->config = frame->Configuration();
        canvas->initGL();
        // initGL() is judged by the canvas's state afterwards, so a set-up that did not finish
        // also counts as a failure.
        return canvas->isGLReady();
    }
};

// Ties one View menu command to the pane it toggles. The pane is given by its wxAUI name, which is
// the key for looking it up, so the text must match the registered name exactly.
struct ViewItem
{
    long id;
    const char* pane;
    bool toolbar;
};

// The identifiers are made while the program starts: read them at run time.
std::vector<ViewItem> viewItems()
{
    // The names are lookup keys, not captions: the clipping toolbar's pane, for one, goes by
    // "PaneName". A new View item needs a row here to be covered by the toggle test.
    return {
    {F::ID_PROJECTTOOLBARITEM, "stdToolbar", true},
    {F::ID_CAMERATOOLBARITEM, "CameraSwitchToolbar", true},
    {F::ID_CREATIONTOOLBARITEM, "CreationPane", true},
    {F::ID_COORDSYSTOOLBARITEM, "CoordSysGridToolbar", true},
    {F::ID_LIGHTTOOLBARITEM, "LightSourceToolBar", true},
    {F::ID_MOUSETOOLBARITEM, "CameraToolsToolbar", true},
    {F::ID_RENDERMODETOOLBARITEM, "GeomViewToolBar", true},
    {F::ID_EXPORTPNGTOOLBARITEM, "RenderToolbar", true},
    {F::ID_CLIPPINGTOOLBARITEM, "PaneName", true},
    {F::ID_OBJECTMANAGERITEM, "ObjectPane", false},
    {F::ID_EXAGGERATIONITEM, "VertExaggPane", false},
    {F::ID_EXPLOSIONITEM, "ExploToolbar", false},
    {F::ID_STEREOITEM, "StereoSettToolbar", false},
    };
}

// Shown state of every pane, by name.
std::vector<std::pair<wxString, bool>> paneStates(wxAuiManager* manager)
{
    // The pairs keep the manager's order, so comparing two results with == also demands the same
    // panes in the same order. Whether a pane floats or is docked is not recorded; tests that care
    // must check it separately.
    std::vector<std::pair<wxString, bool>> states;
    wxAuiPaneInfoArray& all = manager->GetAllPanes();
    for (size_t i = 0; i < all.GetCount(); ++i)
        states.emplace_back(all[i].name, all[i].IsShown());
    return states;
}

// A decoded picture with four bytes a pixel, red, green, blue and alpha, and rows packed without
// padding from the top down.
struct Png
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    // x and y must lie inside the picture. With a width of 200, pixel (3, 2) starts at byte (2 *
    // 200 + 3) * 4 = 1612. The cast makes the product a size_t before it can overflow an int.
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Uses libpng's simplified interface, which wants the header read first, then the format chosen,
// then the pixels fetched. Returns false for a file that is absent or is no readable PNG; out may
// then be partly filled.
bool readPng(const wxString& path, Png& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, toUtf8(path).c_str()))
        return false;
    // Asks libpng to convert whatever the file holds to 8-bit RGBA. A file without an alpha
    // channel reads as 255 there. It must be set before the buffer is sized, because
    // PNG_IMAGE_SIZE works from this format.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which at() counts on. The call also releases
    // libpng's own data, whether it succeeds or not.
    return png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
}
} // namespace

TEST_F(ViewCommandsTest, EveryViewItemTogglesItsPaneAndCheckMark)
{
    // Two commands a round leave the pane shown again, so no item's check depends on the ones
    // before it.
    for (const ViewItem& v : viewItems())
    {
        SCOPED_TRACE(v.pane);
        wxMenuItem* item = frame->GetMenuBar()->FindItem(v.id);
        ASSERT_NE(item, nullptr);
        // The first command is expected to hide, which holds only if the pane starts out shown.
        ASSERT_TRUE(pane(v.pane).IsShown());
        command(v.id);
        EXPECT_FALSE(pane(v.pane).IsShown());
        EXPECT_FALSE(item->IsChecked());
        command(v.id);
        EXPECT_TRUE(pane(v.pane).IsShown());
        EXPECT_TRUE(item->IsChecked());
    }
    // The marks follow the panes also when the menus are set from them.
    pane("GeomViewToolBar").Hide();
    // Hiding through the pane info goes past the menu commands, so the check marks are out of step
    // until the two update calls read the panes again.
    pane("ExploToolbar").Hide();
    frame->UpdateToolbarsMenu();
    frame->UpdateWindowsMenu();
    EXPECT_FALSE(drive(frame).renderModeToolbarItem()->IsChecked());
    EXPECT_FALSE(drive(frame).explosionItem()->IsChecked());
    // These two panes were not hidden, so an update that simply cleared marks would be caught
    // here.
    EXPECT_TRUE(drive(frame).clippingToolbarItem()->IsChecked());
    EXPECT_TRUE(drive(frame).objectManagerItem()->IsChecked());
}

TEST_F(ViewCommandsTest, CloseButtonsHidePanesAndClearTheirCheckMarks)
{
    // The panes stay closed as the loop goes on, so the marks can be checked together afterwards.
    for (const char* name : {"stdToolbar", "CoordSysGridToolbar", "PaneName", "ExploToolbar"})
    {
        SCOPED_TRACE(name);
        clickCloseButton(name);
        EXPECT_FALSE(pane(name).IsShown());
    }
    EXPECT_FALSE(drive(frame).projectToolbarItem()->IsChecked());
    EXPECT_FALSE(drive(frame).coordSysToolbarItem()->IsChecked());
    EXPECT_FALSE(drive(frame).clippingToolbarItem()->IsChecked());
    EXPECT_FALSE(drive(frame).explosionItem()->IsChecked());
    // Controls: neither of these panes was closed, so closing others must not touch their marks.
    EXPECT_TRUE(drive(frame).cameraToolbarItem()->IsChecked());
    EXPECT_TRUE(drive(frame).stereoItem()->IsChecked());

    // The View item brings a closed pane back with its mark.
    command(F::ID_CLIPPINGTOOLBARITEM);
    EXPECT_TRUE(pane("PaneName").IsShown());
    EXPECT_TRUE(drive(frame).clippingToolbarItem()->IsChecked());
}

TEST_F(ViewCommandsTest, PaneToolsToggleAndShowOnlyCommandsNeverHide)
{
    struct Toggle
    {
        long id;
        const char* pane;
    };
    // These panes start hidden, so the first command must show and the second hide. The offscreen
    // render pane is left hidden here, which gives the export item in the next loop something to
    // show.
    for (const Toggle& t : {Toggle{F::ID_CAMERAPOSITIONTOOL, "PositionPane"},
                            Toggle{F::ID_EDITSETTINGSITEM, "SettingsPane"},
                            Toggle{F::ID_RENDERTOOL, "OffscreenRenderPane"},
                            Toggle{F::ID_COORDSYSSETTINGSTOOL, "CoordSysGridPane"}})
    {
        SCOPED_TRACE(t.pane);
        command(t.id);
        EXPECT_TRUE(pane(t.pane).IsShown());
        command(t.id);
        EXPECT_FALSE(pane(t.pane).IsShown());
    }
    for (const Toggle& t : {Toggle{F::ID_HOTKEYSITEM, "HotKeyPane"}, Toggle{F::ID_EXPORTSCENEITEM, "OffscreenRenderPane"}})
    {
        SCOPED_TRACE(t.pane);
        command(t.id);
        // The second command is the real check: a toggling handler would hide the pane again.
        command(t.id);
        EXPECT_TRUE(pane(t.pane).IsShown());
    }
}

TEST_F(ViewCommandsTest, AltEnterTwiceReturnsToTheSameLayout)
{
    // A layout of the user's own before full screen.
    command(F::ID_CAMERAPOSITIONTOOL);
    command(F::ID_CLIPPINGTOOLBARITEM);
    const auto before = paneStates(drive(frame).auiManager());
    // Taken before the switch, to be compared later with the string the frame itself keeps for the
    // way back.
    const wxString perspective = drive(frame).auiManager()->SavePerspective();

    // Three near misses: Enter with Ctrl as well as Alt, Enter alone, and Alt with another key.
    // None may enter full screen or disturb the panes.
    key(WXK_RETURN, wxMOD_CONTROL | wxMOD_ALT);
    key(WXK_RETURN, wxMOD_NONE);
    key('A', wxMOD_ALT);
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_EQ(paneStates(drive(frame).auiManager()), before);

    key(WXK_RETURN, wxMOD_ALT);
    EXPECT_TRUE(frame->IsFullScreen());
    // In full screen the 3D view's pane is the one left showing; the comparison gives true for
    // that name and false for every other.
    for (const auto& [name, shown] : paneStates(drive(frame).auiManager()))
        EXPECT_EQ(shown, name == wxS("BasicOpenGLPanel")) << name;

    key(WXK_RETURN, wxMOD_ALT);
    // Lets events queued by the return from full screen run before the layout is compared.
    pumpPending();
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_EQ(paneStates(drive(frame).auiManager()), before);
    EXPECT_EQ(frame->FullScreenPerspective(), perspective);
    // The saved states hold only shown or hidden, so floating, docking and the docking side are
    // checked on their own.
    EXPECT_TRUE(pane("PositionPane").IsFloating());
    EXPECT_TRUE(pane("ObjectPane").IsDocked());
    EXPECT_EQ(pane("ObjectPane").dock_direction, wxAUI_DOCK_RIGHT);

    // The same keys in the 3D view.
    key(WXK_RETURN, wxMOD_ALT, frame->Canvas());
    EXPECT_TRUE(frame->IsFullScreen());
    key(WXK_RETURN, wxMOD_ALT, frame->Canvas());
    pumpPending();
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_EQ(paneStates(drive(frame).auiManager()), before);
}

TEST_F(ViewCommandsTest, ClosingPositionPaneEndsOnlyTheCameraTargetMode)
{
    CBasicOpenGLWindow* canvas = frame->Canvas();
    command(F::ID_CAMERAPOSITIONTOOL);
    // Pending events run first, so nothing left over from showing the pane can change the mouse
    // mode set next.
    pumpPending();
    command(F::ID_SETCAMERATARGETTOOL);
    EXPECT_EQ(canvas->mouseMode, 3);

    // Hidden by its tool: the mode stays.
    command(F::ID_CAMERAPOSITIONTOOL);
    EXPECT_FALSE(pane("PositionPane").IsShown());
    EXPECT_EQ(canvas->mouseMode, 3);

    // Closed by its close box: the mode ends.
    command(F::ID_CAMERAPOSITIONTOOL);
    pumpPending();
    closeFloatingPane("PositionPane");
    EXPECT_FALSE(pane("PositionPane").IsShown());
    EXPECT_EQ(canvas->mouseMode, 0);

    // Examine is left alone.
    command(F::ID_EXAMINETOOL);
    // A mode other than 3 must be in force before the close, or the last check would prove
    // nothing.
    ASSERT_EQ(canvas->mouseMode, 1);
    command(F::ID_CAMERAPOSITIONTOOL);
    pumpPending();
    closeFloatingPane("PositionPane");
    EXPECT_FALSE(pane("PositionPane").IsShown());
    EXPECT_EQ(canvas->mouseMode, 1);
}

TEST_F(ViewCommandsTest, MouseToolsSwitchModesAndBackOff)
{
    CBasicOpenGLWindow* canvas = frame->Canvas();
    // A tool switches straight over from another mode, and pressed a second time returns to 0:
    // Examine gives 1, Walk then gives 2, Walk again gives 0.
    command(F::ID_EXAMINETOOL);
    EXPECT_EQ(canvas->mouseMode, 1);
    command(F::ID_WALKTOOL);
    EXPECT_EQ(canvas->mouseMode, 2);
    command(F::ID_WALKTOOL);
    EXPECT_EQ(canvas->mouseMode, 0);
    command(F::ID_SETCAMERATARGETTOOL);
    EXPECT_EQ(canvas->mouseMode, 3);
    command(F::ID_SETCAMERATARGETTOOL);
    EXPECT_EQ(canvas->mouseMode, 0);
}

TEST_F(ViewCommandsTest, RenderModeToolsSetTheCanvasModeAndNormalsFlip)
{
    struct Mode
    {
        long id;
        int mode;
    };
    // The modes are compared as exact numbers, and the two mixed ones have values of their own, 12
    // and 32. Points comes again at the end, so the way back from faces is covered too.
    for (const Mode& m : {Mode{F::ID_POINTSTOOL, 1}, Mode{F::ID_POINTSLINESTOOL, 12}, Mode{F::ID_LINESTOOL, 2},
                          Mode{F::ID_LINESFACESTOOL, 32}, Mode{F::ID_FACESTOOL, 3}, Mode{F::ID_POINTSTOOL, 1}})
    {
        command(m.id);
        EXPECT_EQ(frame->Canvas()->renderMode, m.mode);
    }
    // The starting value is read rather than assumed, and the second press must restore it.
    const bool normals = frame->Configuration()->renderNormals;
    command(F::ID_NORMALSTOOL);
    EXPECT_EQ(frame->Configuration()->renderNormals, !normals);
    command(F::ID_NORMALSTOOL);
    EXPECT_EQ(frame->Configuration()->renderNormals, normals);
}

// The render mode tools draw an imported surface, whose triangles share
// their vertices, with the programs made for that layout (each triangle's
// normal flat from its last corner; faces alone without a geometry stage),
// lit from the first frame each tool shows: every picture is alike the same
// surface drawn with a vertex per corner.
TEST_F(ViewCommandsTest, RenderModeToolsDrawSharedVertexSurfacesLikePerCorner)
{
    ASSERT_TRUE(startGL());
    CBasicOpenGLWindow* canvas = frame->Canvas();
    ASSERT_EQ(frame->Project().importMesh(toWx(std::string(ORVEX_TEST_DATA_DIR) + "/tsurf/opengeode_surf2d.ts"), true, true), 0);
    CTriangleLayer& layer = *frame->Project().objects.getMesh(0)->layers.at(0);
    // The premise of the test: without shared vertices both passes would draw the same layout and
    // their agreement would mean nothing.
    ASSERT_TRUE(layer.gl.sharedVertices());
    command(F::ID_ZOOMALLTOOL);
    pumpPending();
    const int w = canvas->getCanvasWidth(), h = canvas->getCanvasHeight();
    // The order fixes the indices used below: picture 0 is faces, 1 is lines with faces, 2 is
    // lines.
    const long tools[] = {F::ID_FACESTOOL, F::ID_LINESFACESTOOL, F::ID_LINESTOOL};
    std::vector<int> programs;
    auto picturesOfTools = [&] {
        std::vector<std::vector<unsigned char>> out;
        // The lambda runs twice, so the list is emptied to hold just the latest pass, one program
        // for each tool.
        programs.clear();
        for (long id : tools)
        {
            command(id);
            canvas->render();
            glFinish();
            out.push_back(CanvasTestFrame::readBack(0, 0, w, h));
            programs.push_back(canvas->lastFacesProgram());
        }
        return out;
    };
    const std::vector<std::vector<unsigned char>> shared = picturesOfTools();
    // Lines alone and lines with faces share one program, hence the repeated value.
    EXPECT_EQ(programs, (std::vector<int>{IDisplay::PROGRAM_FACES_SHARED, IDisplay::PROGRAM_LINE_FACE_SHARED,
                                          IDisplay::PROGRAM_LINE_FACE_SHARED}));
    // Guards against empty agreement: if drawing failed and all pictures were blank, the
    // comparisons after it would pass.
    EXPECT_FALSE(picturesAlike(shared[0], shared[1], w, h));
    // Changes only how the layer's vertices are uploaded; the camera and canvas size stay, so the
    // second set can be compared picture by picture.
    uploadPerCorner(layer);
    const std::vector<std::vector<unsigned char>> corners = picturesOfTools();
    for (size_t k = 0; k < shared.size(); ++k)
        EXPECT_TRUE(picturesAlike(shared[k], corners[k], w, h)) << "tool " << k;
}

TEST_F(ViewCommandsTest, ShowNormalsToolDrawsTheSameNormalLinesInEveryFrame)
{
    ASSERT_TRUE(startGL());
    CBasicOpenGLWindow* canvas = frame->Canvas();
    ASSERT_EQ(frame->Project().importMesh(toWx(std::string(ORVEX_TEST_DATA_DIR) + "/tsurf/opengeode_surf2d.ts"), true, true), 0);
    // Set directly, whatever the configuration held, so the first picture is surely one without
    // normals and the tool's first press turns them on.
    frame->Configuration()->renderNormals = false;
    // From the front the upward normals stand up as lines.
    canvas->selectCamera(2, false);
    command(F::ID_ZOOMALLTOOL);
    pumpPending();
    const int w = canvas->getCanvasWidth(), h = canvas->getCanvasHeight();
    auto frameShown = [&] {
        canvas->render();
        glFinish();
        return CanvasTestFrame::readBack(0, 0, w, h);
    };
    const std::vector<unsigned char> without = frameShown();
    command(F::ID_NORMALSTOOL);
    ASSERT_TRUE(frame->Configuration()->renderNormals);
    const std::vector<unsigned char> with = frameShown();
    // The pictures here are compared byte for byte, with no tolerance, since the same scene drawn
    // again by the same program should not change at all.
    EXPECT_FALSE(with == without);
    // The first frame with normals is already in hand, so i = 0 is frame 2, which the message's i
    // + 2 gives.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(frameShown() == with) << "frame " << i + 2 << " with normals differs from the first";
    command(F::ID_NORMALSTOOL);
    // Switching off must give back the very first picture, so drawing the normals may leave no
    // state behind.
    EXPECT_TRUE(frameShown() == without);
}

TEST_F(ViewCommandsTest, CoordinateSystemToolsFlipSettingsAndPictures)
{
    CConfiguration* config = frame->Configuration();
    // Both settings are written past the tools, so the toolbar's pictures may be out of step until
    // UpdateFromGrid() is called below.
    config->renderGrid = false;
    config->fontRender = false;
    auto picture = [&](long id) {
        return drive(frame).coordSysToolbar()->FindTool(id)->GetBitmapBundle().GetBitmap(wxDefaultSize);
    };
    // Equal size is checked first, as memcmp reads the length of the first picture from both.
    // wxImage holds three bytes a pixel and keeps alpha apart, so transparency is not compared.
    auto same = [](const wxBitmap& a, const wxBitmap& b) {
        if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
            return false;
        wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
        return memcmp(ia.GetData(), ib.GetData(), ia.GetWidth() * ia.GetHeight() * 3) == 0;
    };
    const wxBitmap gridOn = F::LoadPicture(wxS("SCS_RENDER_GRID_A"));
    const wxBitmap gridOff = F::LoadPicture(wxS("SCS_RENDER_GRID_P"));
    const wxBitmap fontOn = F::LoadPicture(wxS("SCS_RENDER_GRID_FONT_A"));
    const wxBitmap fontOff = F::LoadPicture(wxS("SCS_RENDER_GRID_FONT_P"));
    // If the on and off pictures were alike, the picture checks below could not tell the states
    // apart.
    ASSERT_FALSE(same(gridOn, gridOff));
    ASSERT_FALSE(same(fontOn, fontOff));

    frame->CoordSysGridPanel()->UpdateFromGrid();
    // Labels cannot be switched on while the grid is hidden.
    command(F::ID_SHOWCOORDINATESTOOL);
    EXPECT_FALSE(config->fontRender);
    EXPECT_TRUE(same(picture(F::ID_SHOWCOORDINATESTOOL), fontOff));
    EXPECT_TRUE(same(picture(F::ID_SHOWCOORDSYSTOOL), gridOff));

    // Showing the grid must leave the labels off; they become switchable but wait for their own
    // tool.
    command(F::ID_SHOWCOORDSYSTOOL);
    EXPECT_TRUE(config->renderGrid);
    EXPECT_TRUE(same(picture(F::ID_SHOWCOORDSYSTOOL), gridOn));
    EXPECT_TRUE(same(picture(F::ID_SHOWCOORDINATESTOOL), fontOff));
    command(F::ID_SHOWCOORDINATESTOOL);
    EXPECT_TRUE(config->fontRender);
    EXPECT_TRUE(same(picture(F::ID_SHOWCOORDINATESTOOL), fontOn));

    command(F::ID_SHOWCOORDINATESTOOL);
    EXPECT_FALSE(config->fontRender);
    EXPECT_TRUE(same(picture(F::ID_SHOWCOORDINATESTOOL), fontOff));
}

TEST_F(ViewCommandsTest, CreationToolsShowTheirPanesAndTellWithoutTopCamera)
{
    // Must exist before the commands: the message box is modal and would otherwise wait for a
    // user. It also records what was shown, in order.
    ModalAnswerer answerer;
    // No cameras yet: both panes still show, with the message.
    frame->Canvas()->getCameras().clear();
    command(F::ID_CREATEBOREHOLETOOL);
    EXPECT_TRUE(pane("CreateBoreholePane").IsShown());
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, "Information");
    EXPECT_EQ(answerer.seen()[0].message,
              "No camera with top view was found. The position\nof the borehole can only be set manually.");
    command(F::ID_CREATEBOREHOLETOOL);
    EXPECT_FALSE(pane("CreateBoreholePane").IsShown());
    // Hiding the pane brings no message, so the count stays at 1.
    EXPECT_EQ(answerer.seen().size(), 1u);

    command(F::ID_CREATECROSSSECTIONITEM);
    command(F::ID_CREATECROSSSECTIONITEM);  // the menu item never hides
    EXPECT_TRUE(pane("CreateCSPane").IsShown());
    // One message from the borehole tool and one from each of the two menu commands make 3; index
    // 2 is the latest.
    ASSERT_EQ(answerer.seen().size(), 3u);
    EXPECT_EQ(answerer.seen()[2].message,
              "No camera with top view was found. The position\nof the cross-section can only be set manually.");
    // Unlike the menu item, the tool toggles, so with the pane showing it hides it.
    command(F::ID_CREATECROSSSECTIONTOOL);
    EXPECT_FALSE(pane("CreateCSPane").IsShown());
}

TEST_F(ViewCommandsTest, CreationToolMakesTheTopCameraActive)
{
    ModalAnswerer answerer;
    ASSERT_TRUE(startGL());
    CBasicOpenGLWindow* canvas = frame->Canvas();
    // The switch can be seen only if another camera is active at the start.
    ASSERT_FALSE(canvas->getActiveCamera()->type == COGLCamera::TopBottom);
    command(F::ID_CREATECROSSSECTIONTOOL);
    EXPECT_TRUE(pane("CreateCSPane").IsShown());
    EXPECT_TRUE(answerer.seen().empty());
    EXPECT_EQ(canvas->getActiveCamera()->type, COGLCamera::TopBottom);
    EXPECT_TRUE(canvas->getActiveCamera()->firstSide);
}

TEST_F(ViewCommandsTest, ClosingTheSectionEditorEndsPickingAndEditing)
{
    CBasicOpenGLWindow* canvas = frame->Canvas();
    ModalAnswerer answerer;
    command(F::ID_CREATECROSSSECTIONITEM);
    pumpPending();
    // Set directly in place of using the panel's picking tool, so that just the closing is under
    // test.
    canvas->mouseMode = 5;
    canvas->editedCrossSection = reinterpret_cast<CCrossSection*>(0x1);  // only compared, never used
    closeFloatingPane("CreateCSPane");
    EXPECT_EQ(canvas->mouseMode, 0);
    EXPECT_EQ(canvas->editedCrossSection, nullptr);

    // The borehole editor follows the same rule with its own mode, 4 where the section editor has
    // 5.
    command(F::ID_CREATEBOREHOLEITEM);
    pumpPending();
    canvas->mouseMode = 4;
    closeFloatingPane("CreateBoreholePane");
    EXPECT_EQ(canvas->mouseMode, 0);
}

TEST_F(ViewCommandsTest, QuickShotWritesTheViewAtItsSize)
{
    ASSERT_TRUE(startGL());
    CBasicOpenGLWindow* canvas = frame->Canvas();
    // "Correct normals" turns the sample's faces up, so the top view sees them.
    ASSERT_EQ(frame->Project().importMesh(toWx(std::string(ORVEX_TEST_DATA_DIR) + "/tsurf/opengeode_surf2d.ts"), true, true), 0);
    // A background of its own, so the picture is known to be this view's.
    frame->Configuration()->bgColour = wxS("rgb(20,140,60)");
    // The colour was changed in the configuration behind the canvas's back; this makes the canvas
    // take it over before drawing.
    canvas->updateColours();
    // The surface seen from above, filling the view.
    ASSERT_TRUE(canvas->selectTopCamera(true));
    command(F::ID_ZOOMALLTOOL);
    pumpPending();
    // Import and set-up may have marked the project changed. Cleared here, the flag shows later
    // whether the shot itself touched it.
    frame->SetModified(false);

    const wxString path = frame->QuickShotPath();
    EXPECT_EQ(path, dir.path() + wxS("qickShot.png"));
    // An older file is replaced.
    {
        // The braces close the file before the shot is taken, so its content is on disk and no
        // handle stays open on it.
        wxFile old(path, wxFile::write);
        old.Write("old", 3);
    }
    ModalAnswerer answerer;
    command(F::ID_QUICKSHOTTOOL);
    EXPECT_TRUE(answerer.seen().empty());
    EXPECT_FALSE(frame->Project().modified);

    Png png;
    ASSERT_TRUE(readPng(path, png));
    // Optional: with this variable set, the picture is copied to the path it names, for looking at
    // by eye.
    if (const char* keep = std::getenv("ORVEX_KEEP_QUICKSHOT"))
        wxCopyFile(path, toWx(keep));
    EXPECT_EQ(png.width, canvas->getCanvasWidth());
    EXPECT_EQ(png.height, canvas->getCanvasHeight());
    EXPECT_EQ(wxSize(png.width, png.height), canvas->GetClientSize());
    EXPECT_GT(png.width, 100);
    // Two opposite corners stand for the background. The margin of 2 a channel allows for rounding
    // of the colour on its way through the renderer.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{png.width - 1, png.height - 1}})
    {
        const unsigned char* p = png.at(x, y);
        EXPECT_NEAR(p[0], 20, 2);
        EXPECT_NEAR(p[1], 140, 2);
        EXPECT_NEAR(p[2], 60, 2);
        EXPECT_EQ(p[3], 255);  // no transparent background
    }

    // Not a blank buffer: the overlays of the scene (the axis gizmo) are in it.
    int drawn = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x)
        {
            const unsigned char* p = png.at(x, y);
            // The distance is the sum of the three channel differences: (90, 140, 60) is 70 away
            // and counts as drawn, (20, 140, 100) is 40 away and does not.
            if (std::abs(p[0] - 20) + std::abs(p[1] - 140) + std::abs(p[2] - 60) > 60)
                ++drawn;
        }
    EXPECT_GT(drawn, 10);

    // The surface covers much of the middle of the picture.
    int surface = 0, samples = 0;
    // Samples every eighth pixel of the middle half in both directions. An 800 by 600 picture
    // gives 50 columns and 38 rows, 1900 samples, of which more than 475 must differ from the
    // background.
    for (int y = png.height / 4; y < png.height * 3 / 4; y += 8)
        for (int x = png.width / 4; x < png.width * 3 / 4; x += 8, ++samples)
        {
            const unsigned char* p = png.at(x, y);
            if (std::abs(p[0] - 20) + std::abs(p[1] - 140) + std::abs(p[2] - 60) > 40)
                ++surface;
        }
    EXPECT_GT(surface, samples / 4) << "the surface is missing from the picture";

    // The menu item writes the same file.
    ASSERT_TRUE(wxRemoveFile(path));
    command(F::ID_QUICKSHOTITEM);
    EXPECT_TRUE(readPng(path, png));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), wxS("Quick shot saved as ") + path);

    // A program folder that cannot take the file: the picture goes to the
    // user's pictures folder, and the status bar says so.
    ASSERT_TRUE(wxRemoveFile(path));
    // A folder under the file's own name blocks writing there whatever rights the user has, which
    // a read-only folder would not do for an administrator.
    ASSERT_TRUE(wxMkdir(path));
    const wxString pictures = dir.path() + wxS("Pictures");
    ASSERT_TRUE(wxMkdir(pictures));
    ASSERT_TRUE(wxMkdir(dir.path() + wxS("xdg")));
    // The pictures folder is redirected through the XDG user-dirs file, so the test writes into
    // its own folder and not into the real one.
    writeFile(dir.path() + wxS("xdg/user-dirs.dirs"), "XDG_PICTURES_DIR=\"" + toUtf8(pictures) + "\"\n");
    wxString oldXdg;
    // The environment belongs to the whole process, so the old value is kept. hadXdg tells a
    // variable that was unset from one that was empty.
    const bool hadXdg = wxGetEnv(wxS("XDG_CONFIG_HOME"), &oldXdg);
    wxSetEnv(wxS("XDG_CONFIG_HOME"), dir.path() + wxS("xdg"));
    // Asked while the redirection is in force; after the variable is restored the answer could be
    // another folder.
    const wxString moved = frame->QuickShotPath();
    command(F::ID_QUICKSHOTTOOL);
    if (hadXdg)
        wxSetEnv(wxS("XDG_CONFIG_HOME"), oldXdg);
    else
        wxUnsetEnv(wxS("XDG_CONFIG_HOME"));
    EXPECT_EQ(moved, pictures + wxS("/qickShot.png"));
    EXPECT_TRUE(readPng(moved, png));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), wxS("Quick shot saved as ") + moved);
}

TEST_F(ViewCommandsTest, CentreAndZoomToolsMoveTheCameraOnlyWithSomethingToShow)
{
    ASSERT_TRUE(startGL());
    CBasicOpenGLWindow* canvas = frame->Canvas();
    ASSERT_EQ(frame->Project().importMesh(toWx(std::string(ORVEX_TEST_DATA_DIR) + "/tsurf/opengeode_surf2d.ts"), false, false), 0);
    COGLCamera* camera = canvas->getActiveCamera();
    ASSERT_TRUE(camera && camera->isPerspective());
    // Reads the camera afresh at each call, so every check sees the effect of the latest command.
    auto target = [&] {
        glm::vec3 t;
        camera->getTarget(t.x, t.y, t.z);
        return t;
    };
    wxTreeCtrl* tree = drive(frame).objectPanel()->m_objTree;

    // Nothing selected: the selection tools do nothing at all.
    tree->Unselect();
    camera->setTarget(50.0f, 40.0f, 30.0f);
    frame->SetModified(false);
    command(F::ID_CENTERSELTOOL);
    command(F::ID_ZOOMSELTOOL);
    // Compared exactly: the target must not have been touched. The centring checks below allow a
    // small error because their result is computed.
    EXPECT_EQ(target(), glm::vec3(50.0f, 40.0f, 30.0f));
    EXPECT_FALSE(frame->Project().modified);

    // The scene's centre is the origin of the view.
    command(F::ID_CENTERALLTOOL);
    EXPECT_NEAR(glm::length(target()), 0.0f, 1e-3f);
    EXPECT_FALSE(frame->Project().modified) << "centring is looking around";

    // The target is moved away from the origin again, otherwise the next centring would pass
    // without doing anything.
    camera->setTarget(50.0f, 40.0f, 30.0f);
    frame->SetModified(false);
    // With an item selected the same tool must now act, and as the imported surface is the whole
    // scene, its centre is the origin too.
    tree->SelectItem(drive(frame).objectPanel()->GetStratumItem());
    command(F::ID_CENTERSELTOOL);
    EXPECT_NEAR(glm::length(target()), 0.0f, 1e-3f);
    EXPECT_FALSE(frame->Project().modified);

    camera->setTarget(50.0f, 40.0f, 30.0f);
    command(F::ID_ZOOMALLTOOL);
    EXPECT_NEAR(glm::length(target()), 0.0f, 1e-3f);
}

TEST_F(ViewCommandsTest, AboutTellsVersionAndPurpose)
{
    ModalAnswerer answerer;
    command(F::ID_ABOUTITEM);
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, "Orvex");
    const std::string& text = answerer.seen()[0].message;
    // rfind with position 0 can match only at the very start, so this tests that the text begins
    // with the version line.
    EXPECT_EQ(text.rfind("Version 2.0a\n", 0), 0u) << text;
    EXPECT_NE(text.find("viewer for 3D geological subsurface models"), std::string::npos);
    // The text must hold no web address, in either of the usual spellings.
    EXPECT_EQ(text.find("http"), std::string::npos);
    EXPECT_EQ(text.find("www"), std::string::npos);
}
