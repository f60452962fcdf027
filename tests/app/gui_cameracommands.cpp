// The camera and light toolbars of the main window: the choices and their
// arrow tools, the create, properties and delete tools, and the view
// following the camera chosen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/orvex_viewerFrame.h"
#include "model/CConfiguration.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLLighting.h"
#include "FrameDriver.h"
#include "../panes/PaneTestSupport.h"
#include "../support/CanvasTestFrame.h"
#include "../support/ModalAnswerer.h"
#include "../support/TestLog.h"
#include "AppTestSupport.h"
#include "model/WxUtf8.h"

using namespace panetest;

namespace
{
using F = orvex_viewerFrame;

// Drives the camera and light toolbars through their commands and choices, then checks that the
// canvas, the toolbars, the edit panes and the project's modified flag agree. SetUp has to start
// the frame first, since the canvas the tests work on comes from it. Commands go in through menu()
// and choose(); results are read back from the arrows, the choice selections, the pane fields or
// the drawn pixels. Tests clear the modified flag just before the step they judge, so that earlier
// setup cannot decide the result. Deletions run under a ModalAnswerer, which answers the question
// and records its text.
class CameraCommandsTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        // The log is one shared instance, so it is emptied before the start to keep out messages
        // of an earlier test.
        TestLog::instance().clear();
        start();
        canvas = frame->Canvas();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // canvas without a working GL context.
        ASSERT_TRUE(canvas->isGLReady());
    }
    bool cameraArrow(long id) { return drive(frame).cameraSwitchToolbar()->GetToolEnabled(id); }
    bool lightArrow(long id) { return drive(frame).lightSourceToolbar()->GetToolEnabled(id); }
    // The camera tools' arrows as (previous, next).
    std::pair<bool, bool> cameraArrows() { return {cameraArrow(F::ID_PREVCAMERATOOL), cameraArrow(F::ID_NEXTCAMERATOOL)}; }
    // Same order as for the cameras: (false, true) means the first of several lights is selected,
    // (false, false) that there is nowhere to step.
    std::pair<bool, bool> lightArrows() { return {lightArrow(F::ID_PREVLIGHTTOOL), lightArrow(F::ID_NEXTLIGHTTOOL)}; }
    // Appends n lights behind those already there and leaves light 0 selected. With the one light
    // of a fresh window, addLights(2) gives "light", "extra0", "extra1" at indices 0, 1, 2.
    void addLights(int n)
    {
        COGLLighting* lighting = canvas->getLighting();
        for (int i = 0; i < n; ++i)
        {
            CLightSource light(canvas);
            light.name = "extra" + std::to_string(i);
            // Each added light gets its own multiplier, 2.0 for extra0 and 3.0 for extra1, so a
            // test can tell from the editor's field which one was loaded.
            light.multiplier = 2.0 + i;
            lighting->lights.push_back(light);
        }
        // The lights went straight into the vector, past the toolbar; this selection is the one
        // call here through which the choice and arrows can catch up.
        canvas->selectLight(0, true);
    }
    // The view as drawn now: RGBA rows, bottom first.
    std::vector<unsigned char> frameBuffer()
    {
        // Draws first, so the pixels read back belong to the camera active now and not to an
        // earlier frame.
        canvas->render();
        return CanvasTestFrame::readBack(0, 0, canvas->getCanvasWidth(), canvas->getCanvasHeight());
    }

    // Borrowed from the frame, so it is usable only after SetUp and while the frame lives.
    CBasicOpenGLWindow* canvas = nullptr;
};

using Arrows = std::pair<bool, bool>;
} // namespace

TEST_F(CameraCommandsTest, CameraAndLightPanesFloatHiddenBesideTheView)
{
    struct Pane
    {
        const char* name;
        wxWindow* window;
        const char* caption;
    };
    for (const Pane& p : {Pane{"CamEditPane", frame->CreateCamPanel(), "Edit camera"},
                          Pane{"LightEditPane", frame->LightEditPanel(), "Edit light sources"},
                          Pane{"PositionPane", frame->PositionPanel(), "Camera Positon"}})
    {
        // Names the pane in a failure message, as the same expectations run for all three.
        SCOPED_TRACE(p.name);
        wxAuiPaneInfo& info = pane(p.name);
        EXPECT_EQ(info.window, p.window);
        EXPECT_EQ(info.caption, toWx(p.caption));
        EXPECT_TRUE(info.IsFloating());
        EXPECT_FALSE(info.IsShown());
        EXPECT_FALSE(info.IsResizable());
        EXPECT_FALSE(info.IsDockable());
        EXPECT_EQ(info.dock_direction, wxAUI_DOCK_LEFT);
    }
    // Shown by its tool, the position pane opens inside the 3D view, not
    // over the menu bar.
    menu(F::ID_CAMERAPOSITIONTOOL);
    wxAuiPaneInfo& info = pane("PositionPane");
    ASSERT_TRUE(info.IsShown());
    ASSERT_NE(info.frame, nullptr);
    // A window system may show a floating frame some time after the request, so events are pumped
    // before its position is read.
    pumpUntil([&] { return info.frame->IsShownOnScreen(); });
    // Checks the top-left corner alone; the pane may still reach past the view's edge.
    EXPECT_TRUE(canvas->GetScreenRect().Contains(info.frame->GetScreenPosition()));
}

TEST_F(CameraCommandsTest, ArrowsFollowTheSelectionAndStepThroughTheCameras)
{
    // The later steps count on these four: perspective, top, front and left at indices 0 to 3.
    ASSERT_EQ(canvas->getCameras().size(), 4u);
    EXPECT_EQ(drive(frame).cameraChoice()->GetCount(), 4u);
    EXPECT_EQ(drive(frame).cameraChoice()->GetSelection(), 0);
    EXPECT_EQ(cameraArrows(), Arrows(false, true));

    // Cleared here so that the flag checked after the loop can have been set only by the three
    // steps.
    frame->SetModified(false);
    for (int expected = 1; expected <= 3; ++expected)
    {
        menu(F::ID_NEXTCAMERATOOL);
        EXPECT_EQ(drive(frame).cameraChoice()->GetSelection(), expected);
        EXPECT_EQ(canvas->getActiveCameraIndex(), expected);
    }
    EXPECT_EQ(cameraArrows(), Arrows(true, false));
    EXPECT_FALSE(frame->Project().modified) << "switching cameras is looking around";
    EXPECT_EQ(frame->GetTitle().Find(wxS("*")), wxNOT_FOUND);
    // Past the end nothing moves.
    menu(F::ID_NEXTCAMERATOOL);
    // The command was sent although the next arrow is already disabled: the index has to stay at 3
    // and not wrap round to 0.
    EXPECT_EQ(canvas->getActiveCameraIndex(), 3);
    menu(F::ID_PREVCAMERATOOL);
    EXPECT_EQ(canvas->getActiveCameraIndex(), 2);
    EXPECT_EQ(cameraArrows(), Arrows(true, true));

    // One camera: neither arrow.
    canvas->getCameras().resize(1);
    // The active index was 2, beyond the one camera left, so a valid camera is selected before the
    // arrows are read.
    canvas->selectCamera(0, true);
    EXPECT_EQ(cameraArrows(), Arrows(false, false));
}

TEST_F(CameraCommandsTest, ChoosingACameraMakesItTheViewsCamera)
{
    // A surface seen from above fills the top view once fitted; the front
    // view sees it edge-on.
    ASSERT_EQ(frame->Project().importMesh(toWx(std::string(ORVEX_TEST_DATA_DIR) + "/tsurf/opengeode_surf2d.ts"), true, true), 0);
    // A known background lets covered() tell surface from empty view; it must match the 20, 140,
    // 60 used there, and updateColours has to follow for the canvas to take it.
    frame->Configuration()->bgColour = wxS("rgb(20,140,60)");
    canvas->updateColours();
    // The top camera is made active before Zoom all, so that the fit applies to the view chosen
    // again below.
    ASSERT_TRUE(canvas->selectTopCamera(true));
    menu(F::ID_ZOOMALLTOOL);
    pumpPending();
    const int w = canvas->getCanvasWidth(), h = canvas->getCanvasHeight();
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 100);
    // Counts the pixels of a rectangle that are not background. x1 and y1 are exclusive, and the
    // buffer must have rows of w pixels, four bytes each.
    auto covered = [&](const std::vector<unsigned char>& px, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                // The three channel differences are added up and 40 is still background:
                // (30,150,70) differs by 30 and is not counted, (20,140,101) differs by 41 and is.
                if (std::abs(p[0] - 20) + std::abs(p[1] - 140) + std::abs(p[2] - 60) > 40)
                    ++n;
            }
        return n;
    };

    choose(drive(frame).cameraChoice(), 1);
    ASSERT_EQ(canvas->getActiveCamera()->name, wxS("top"));
    const std::vector<unsigned char> top = frameBuffer();
    // The area of the central rectangle sampled. A view of 800 by 600 gives 400 * 300 = 120000
    // pixels, so the top view must cover more than 60000 of them and the front view fewer than
    // 30000.
    const int middle = (w / 2) * (h / 2);
    EXPECT_GT(covered(top, w / 4, h / 4, 3 * w / 4, 3 * h / 4), middle / 2);

    frame->SetModified(false);
    choose(drive(frame).cameraChoice(), 2);
    EXPECT_EQ(canvas->getActiveCamera()->name, wxS("front"));
    EXPECT_EQ(canvas->getActiveCameraIndex(), 2);
    EXPECT_EQ(cameraArrows(), Arrows(true, true));
    // The panes follow (the front view fixes the position pane's "z");
    // looking around is no change to the project.
    EXPECT_FALSE(frame->PositionPanel()->m_zText->IsEnabled());
    EXPECT_FALSE(frame->Project().modified);
    EXPECT_EQ(frame->GetTitle().Find(wxS("*")), wxNOT_FOUND);

    const std::vector<unsigned char> front = frameBuffer();
    EXPECT_LT(covered(front, w / 4, h / 4, 3 * w / 4, 3 * h / 4), middle / 4);
    // The camera's name in the top-left corner changed with it.
    int labelDiffers = 0;
    // Rows run bottom first, so the top 30 rows of the view are the last ones in the buffer.
    for (int y = h - 30; y < h; ++y)
        for (int x = 0; x < 120; ++x)
        {
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            // Compares colour only; a difference in alpha does not count.
            if (top[i] != front[i] || top[i + 1] != front[i + 1] || top[i + 2] != front[i + 2])
                ++labelDiffers;
        }
    EXPECT_GT(labelDiffers, 20);
}

// The pane has a Create and a Change mode, with one tool for each. The tool of the mode on show
// hides the pane, while the other tool switches the mode and leaves it open.
TEST_F(CameraCommandsTest, CreateAndPropertiesToolsShowHideAndSwitchTheCameraPane)
{
    CCreateCamPanel* cam = frame->CreateCamPanel();
    wxAuiPaneInfo& info = pane("CamEditPane");

    frame->SetModified(false);
    menu(F::ID_CREATECAMERATOOL);
    EXPECT_TRUE(info.IsShown());
    EXPECT_TRUE(cam->IsCreateMode());
    EXPECT_FALSE(frame->Project().modified) << "opening the pane changes nothing";
    // The pane opens inside the 3D view where it fits there; where it does
    // not (this window is small), it still covers neither the menu bar nor
    // the window's bars.
    ASSERT_NE(info.frame, nullptr);
    pumpUntil([&] { return info.frame->IsShownOnScreen(); });
    const wxRect paneRect = info.frame->GetScreenRect();
    const wxRect view = canvas->GetScreenRect();
    // Full containment is asked for only when the pane is no larger than the view in both
    // directions; the checks after it hold for either size.
    if (paneRect.width <= view.width && paneRect.height <= view.height)
    {
        EXPECT_TRUE(view.Contains(paneRect));
    }
    EXPECT_FALSE(paneRect.Intersects(frame->GetMenuBar()->GetScreenRect()));
    wxAuiPaneInfoArray& docked = drive(frame).auiManager()->GetAllPanes();
    for (size_t i = 0; i < docked.GetCount(); ++i)
    {
        // Hidden and floating panes are passed over, as they take up no docked space the camera
        // pane could cover.
        if (docked[i].IsShown() && docked[i].IsDocked())
        {
            EXPECT_FALSE(paneRect.Intersects(docked[i].window->GetScreenRect())) << docked[i].name;
        }
    }
    menu(F::ID_CREATECAMERATOOL);
    EXPECT_FALSE(info.IsShown());

    // Properties loads the active camera; again it hides the pane.
    frame->SetModified(false);
    menu(F::ID_CAMERAPROPERTIESTOOL);
    EXPECT_TRUE(info.IsShown());
    EXPECT_FALSE(cam->IsCreateMode());
    EXPECT_EQ(cam->m_nameText->GetValue(), wxS("perspective"));
    EXPECT_FALSE(frame->Project().modified);
    // Create on a pane in Change mode switches it over and keeps it shown,
    // and properties switches it back to the active camera.
    menu(F::ID_CREATECAMERATOOL);
    EXPECT_TRUE(info.IsShown());
    EXPECT_TRUE(cam->IsCreateMode());
    EXPECT_EQ(cam->m_nameText->GetValue(), wxS("camera"));
    menu(F::ID_CAMERAPROPERTIESTOOL);
    EXPECT_TRUE(info.IsShown());
    EXPECT_FALSE(cam->IsCreateMode());
    EXPECT_EQ(cam->m_nameText->GetValue(), wxS("perspective"));
    menu(F::ID_CAMERAPROPERTIESTOOL);
    EXPECT_FALSE(info.IsShown());
}

TEST_F(CameraCommandsTest, DeletingACameraAsksFirstAndKeepsTheLastOne)
{
    ModalAnswerer answerer(wxID_NO);
    frame->SetModified(false);
    choose(drive(frame).cameraChoice(), 2);
    // Cleared again after the choice, so the check below judges the refused deletion alone.
    frame->SetModified(false);
    menu(F::ID_DELETECAMERATOOL);
    // Fatal on a mismatch, because the next lines index the first recorded dialog.
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, "Confirm");
    EXPECT_EQ(answerer.seen()[0].message, "Delete this camera?");
    EXPECT_EQ(canvas->getCameras().size(), 4u);
    EXPECT_FALSE(frame->Project().modified);

    // Yes on the third of four: the second becomes active and selected.
    answerer.setDefaultAnswer(wxID_YES);
    menu(F::ID_DELETECAMERATOOL);
    ASSERT_EQ(canvas->getCameras().size(), 3u);
    EXPECT_EQ(canvas->getCameraNames(), (std::vector<std::string>{"perspective", "top", "left"}));
    // Index 2 was deleted, so the selection moves to the one before it, 2 - 1 = 1.
    EXPECT_EQ(canvas->getActiveCameraIndex(), 1);
    EXPECT_EQ(drive(frame).cameraChoice()->GetSelection(), 1);
    EXPECT_EQ(drive(frame).cameraChoice()->GetCount(), 3u);
    EXPECT_TRUE(frame->Project().modified);

    // With no camera selected nothing is asked or deleted.
    answerer.clearSeen();
    // SetSelection sends no event, so the canvas keeps its active camera; the delete tool must
    // therefore go by the choice.
    drive(frame).cameraChoice()->SetSelection(wxNOT_FOUND);
    menu(F::ID_DELETECAMERATOOL);
    EXPECT_TRUE(answerer.seen().empty());
    EXPECT_EQ(canvas->getCameras().size(), 3u);

    // The last camera is never deleted, though the project is marked.
    canvas->getCameras().resize(1);
    canvas->selectCamera(0, true);
    frame->SetModified(false);
    menu(F::ID_DELETECAMERATOOL);
    EXPECT_EQ(canvas->getCameras().size(), 1u);
    EXPECT_TRUE(frame->Project().modified);
}

TEST_F(CameraCommandsTest, LightChoiceAndArrowsLoadTheLightIntoTheEditor)
{
    CLightEditPanel* editor = frame->LightEditPanel();
    EXPECT_EQ(lightArrows(), Arrows(false, false));
    addLights(2);
    EXPECT_EQ(drive(frame).lightChoice()->GetCount(), 3u);
    EXPECT_EQ(lightArrows(), Arrows(false, true));

    // In Create mode the editor ignores the choice.
    frame->SetModified(false);
    choose(drive(frame).lightChoice(), 1);
    EXPECT_EQ(lightArrows(), Arrows(true, true));
    EXPECT_TRUE(editor->IsCreateMode());
    // -1 stands for no light being edited, as long as the editor is in Create mode.
    EXPECT_EQ(editor->GetEditedLight(), -1);
    EXPECT_FALSE(frame->Project().modified) << "choosing a light changes nothing stored";

    menu(F::ID_LIGHTPROPERTIESTOOL);
    EXPECT_TRUE(pane("LightEditPane").IsShown());
    // The properties tool loads the light selected in the choice; index 1 is extra0, as the
    // window's own light holds index 0.
    EXPECT_EQ(editor->GetEditedLight(), 1);
    EXPECT_EQ(editor->m_nameText->GetValue(), wxS("extra0"));
    menu(F::ID_NEXTLIGHTTOOL);
    EXPECT_EQ(drive(frame).lightChoice()->GetSelection(), 2);
    EXPECT_EQ(editor->m_nameText->GetValue(), wxS("extra1"));
    // From here the editor is in Change mode and follows the arrows: extra1 has 2.0 + 1 = 3.0,
    // shown with three decimals.
    EXPECT_EQ(editor->m_multiplierText->GetValue(), wxS("3.000"));
    EXPECT_EQ(lightArrows(), Arrows(true, false));
    menu(F::ID_PREVLIGHTTOOL);
    menu(F::ID_PREVLIGHTTOOL);
    // Two steps back, from 2 over 1 to 0, reach the light the window started with.
    EXPECT_EQ(editor->m_nameText->GetValue(), wxS("light"));
    EXPECT_EQ(lightArrows(), Arrows(false, true));

    // Create on the pane in Change mode switches it; again it hides it.
    frame->SetModified(false);
    menu(F::ID_CREATELIGHTTOOL);
    EXPECT_TRUE(pane("LightEditPane").IsShown());
    EXPECT_TRUE(editor->IsCreateMode());
    EXPECT_FALSE(frame->Project().modified) << "opening the pane changes nothing";
    menu(F::ID_CREATELIGHTTOOL);
    EXPECT_FALSE(pane("LightEditPane").IsShown());
}

TEST_F(CameraCommandsTest, DeletingALightAsksFirstAndTheEditorFollows)
{
    CLightEditPanel* editor = frame->LightEditPanel();
    COGLLighting* lighting = canvas->getLighting();
    addLights(2);
    choose(drive(frame).lightChoice(), 2);
    menu(F::ID_LIGHTPROPERTIESTOOL);
    // Makes sure the editor holds the light about to be deleted; otherwise the check that it moves
    // on would prove nothing.
    ASSERT_EQ(editor->m_nameText->GetValue(), wxS("extra1"));

    ModalAnswerer answerer(wxID_NO);
    frame->SetModified(false);
    menu(F::ID_DELETELIGHTTOOL);
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, "Confirm");
    EXPECT_EQ(answerer.seen()[0].message, "Delete this light source?");
    EXPECT_EQ(lighting->getLightCount(), 3);
    EXPECT_FALSE(frame->Project().modified);

    answerer.setDefaultAnswer(wxID_YES);
    menu(F::ID_DELETELIGHTTOOL);
    ASSERT_EQ(lighting->getLightCount(), 2);
    EXPECT_EQ(drive(frame).lightChoice()->GetSelection(), 1);
    EXPECT_EQ(drive(frame).lightChoice()->GetStringSelection(), wxS("extra0"));
    // The editor must let go of the removed index 2 and load the light now selected, or a later
    // change would aim at a light that is gone.
    EXPECT_EQ(editor->GetEditedLight(), 1);
    EXPECT_EQ(editor->m_nameText->GetValue(), wxS("extra0"));
    EXPECT_TRUE(frame->Project().modified);

    // No selection: nothing asked, nothing removed.
    answerer.clearSeen();
    // Clears the choice without an event, so the tool finds no selection although two lights
    // remain.
    drive(frame).lightChoice()->SetSelection(wxNOT_FOUND);
    menu(F::ID_DELETELIGHTTOOL);
    EXPECT_TRUE(answerer.seen().empty());
    EXPECT_EQ(lighting->getLightCount(), 2);
}
