// The stereo bar in the real main window with a grid far from the origin:
// a distance of convergence typed and confirmed with the tick stays what
// was typed, in the field and in the stereo camera, through what a user
// does next (switching cameras, zooming, importing, resizing, clicking
// elsewhere, the view redrawing).
#include "JourneyFixture.h"

#include <string>

#include <wx/textctrl.h>

#include "../panes/PaneTestSupport.h"
#include "panes/CCreateCamPanel.h"
#include "panes/CStereoSettingsPanel.h"
#include "view3d/COGLStereoCamera.h"
#include "model/WxUtf8.h"

using namespace panetest;

namespace
{
using F = orvex_viewerFrame;

// An Esri grid of 20 x 20 cells of 25 m with its lower-left corner at
// (r, h), rising from 100 m in the west to 290 m in the east.
std::string farGrid(int r, int h)
{
    std::string grid = "ncols 20\nnrows 20\nxllcorner " + std::to_string(r) + "\nyllcorner " + std::to_string(h) +
                       "\ncellsize 25\nNODATA_value -9999\n";
    for (int row = 0; row < 20; ++row)
    {
        for (int col = 0; col < 20; ++col)
            grid += std::to_string(100 + 10 * col) + (col < 19 ? " " : "\n");
    }
    return grid;
}

class StereoJourneyTest : public JourneyTest
{
protected:
    // Camera > create a camera through its pane: perspective, anaglyph,
    // south-west of the grid and above it, looking at its middle.
    void createAnaglyphCamera()
    {
        command(F::ID_CREATECAMERATOOL);
        CCreateCamPanel* cam = drive(frame).createCamPanel();
        ASSERT_NE(cam, nullptr);
        choose(cam->m_projectionRadio, 1);
        tick(cam->m_anaglyphCheck, true);
        const char* eye[3] = {"440000", "1500", "3749400"};
        const char* target[3] = {"441000", "200", "3750400"};
        for (int i = 0; i < 3; ++i)
        {
            cam->m_position.text[i]->ChangeValue(toWx(eye[i]));
            cam->m_target.text[i]->ChangeValue(toWx(target[i]));
        }
        click(cam->m_okButt);
        pumpPending();
    }
    // The convergence the field shows and the one the stereo camera uses
    // for the frame just drawn.
    std::string state()
    {
        frameBuffer();
        pumpPending();
        return "field \"" + toUtf8(stereoBar()->m_convText->GetValue()) + "\", camera " +
               std::to_string(canvas()->getStereoCamera()->convergence);
    }
    CStereoSettingsPanel* stereoBar() { return drive(frame).stereoPanel(); }
};
} // namespace

TEST_F(StereoJourneyTest, ATypedConvergenceConfirmedByTheTickStaysThroughWhatTheUserDoesNext)
{
    // A model in local coordinates and a grid in UTM coordinates: the scene
    // spans thousands of kilometres.
    ASSERT_EQ(importFile(writeSurface("local.ts", tsurfObject("local", "0.8 0.6 0.2 1", 50)), true), 0);
    writeFile(dir.path() + wxS("far.asc"), farGrid(440750, 3750150));
    ASSERT_EQ(importFile(dir.path() + wxS("far.asc"), false), 0);
    createAnaglyphCamera();
    ASSERT_TRUE(canvas()->getActiveCamera()->anaglyph);
    const std::string kept = "field \"200.00\", camera " + std::to_string(200.0);
    // The anaglyph camera drawn: the stereo camera spans the scene's depth.
    state();
    ASSERT_GT(CStereoSettingsPanel::Depth(*canvas()->getStereoCamera()), 1e6);

    CStereoSettingsPanel* bar = stereoBar();
    typeChars(bar->m_convText, "200");
    EXPECT_DOUBLE_EQ(canvas()->getStereoCamera()->convergence, 200.0);
    click(bar->m_tickButt);
    EXPECT_EQ(state(), kept) << "after the tick";
    EXPECT_EQ(bar->m_distSlider->GetValue(), 1) << "200 m is at the near end of the scene's depth";

    // Another camera and back again.
    wxChoice* cameras = drive(frame).cameraChoice();
    const int anaglyph = cameras->GetSelection();
    choose(cameras, 0);
    EXPECT_EQ(state(), kept) << "after switching to " << cameras->GetString(0);
    choose(cameras, anaglyph);
    ASSERT_TRUE(canvas()->getActiveCamera()->anaglyph);
    EXPECT_EQ(state(), kept) << "after switching back";

    // Zooming: the tool and the wheel.
    command(F::ID_ZOOMALLTOOL);
    EXPECT_EQ(state(), kept) << "after zoom extend all";
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(canvas());
    wheel.SetPosition(wxPoint(canvas()->GetClientSize().x / 2, canvas()->GetClientSize().y / 2));
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    canvas()->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(state(), kept) << "after the wheel";

    // Importing another grid farther off, which grows the scene.
    writeFile(dir.path() + wxS("farther.asc"), farGrid(460750, 3790150));
    ASSERT_EQ(importFile(dir.path() + wxS("farther.asc"), false), 1);
    EXPECT_EQ(state(), kept) << "after an import";

    // Resizing the window and clicking into the view (the field loses the
    // focus).
    bar->m_convText->SetFocus();
    frame->SetSize(frame->GetSize() + wxSize(160, 120));
    pumpPending();
    canvas()->SetFocus();
    wxFocusEvent lost(wxEVT_KILL_FOCUS, bar->m_convText->GetId());
    lost.SetEventObject(bar->m_convText);
    lost.SetWindow(canvas());
    bar->m_convText->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(state(), kept) << "after resizing and leaving the field";

    // The tick with a field emptied shows the convergence in use again.
    bar->m_convText->SetValue(wxS(""));
    click(bar->m_tickButt);
    EXPECT_EQ(state(), kept) << "after the tick with an empty field";
}
