// The six floating panes of a working session under a window manager that
// frames and stacks the windows, in a window of the first start's size
// (1024 x 768) and in a maximised one: as the user opens them one by one,
// and when the project is opened again after a restart in the other
// window, every pane's caption bar is on the screen and under no other pane,
// so that a click on it brings the pane to the front.
#include "FloatingPaneChecks.h"
#include "JourneyFixture.h"

#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "../support/ScreenShot.h"
#include "model/CConfiguration.h"
#include "views/CCreateBoreholePanel.h"
#include "views/CCreateCrossSectionPanel.h"

namespace
{
using F = orvex_viewerFrame;

// The window's placement in the settings: maximised, or 1024 x 768 at the
// screen's corner (where a maximised one goes back to).
std::string placement(bool maximised)
{
    return std::string("WndMax=") + (maximised ? "1" : "0") +
           "\n[Layout/WndPos]\nX=0\nY=0\n[Layout/WndDim]\nW=1024\nH=768\n";
}

// The panes are first opened in one window (the parameter: maximised or
// not) and the project is opened again in the other.
class PaneJourneyTest : public JourneyTest, public testing::WithParamInterface<bool>
{
protected:
    std::string settings() const override { return placement(GetParam()); }
    void SetUp() override
    {
        JourneyTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(settle());
        ASSERT_EQ(frame->IsMaximized(), GetParam());
    }
    // Waits until the manager has framed and placed the window: it is on
    // the screen and its size and place have not changed for 300 ms.
    void settle()
    {
        ASSERT_TRUE(pumpUntil([&] { return frame->IsShownOnScreen(); }, 5000));
        for (int round = 0; round < 20; ++round)
        {
            const wxRect before = frame->GetRect();
            if (!pumpUntil([&] { return frame->GetRect() != before; }, 300))
                return;
        }
        FAIL() << "the window did not settle";
    }
    // The user quits, the window having been made maximised or 1024 x 768,
    // and starts the program again.
    void restartIn(bool maximised)
    {
        frame->Destroy();
        pumpPending();
        frame = nullptr;
        std::string ini = readFile(dir.configPath());
        const size_t from = ini.find("[Layout]");
        const size_t to = ini.find("\n[", ini.find("[Layout/WndDim]", from));
        ASSERT_NE(to, std::string::npos) << ini;
        ini.replace(from, to + 1 - from, "[Layout]\nshowSplash=0\n" + placement(maximised));
        writeFile(dir.configPath(), ini);
        ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
        panel = drive(frame).objectPanel();
        tree = panel->m_objTree;
        ASSERT_NO_FATAL_FAILURE(settle());
        ASSERT_EQ(frame->IsMaximized(), maximised);
    }
    // After a step: `count` panes on the screen, each one's caption bar in
    // sight (once the manager has mapped and stacked them).
    void expectEveryCaptionSeen(const std::string& step, size_t count)
    {
        SCOPED_TRACE(step);
        pumpUntil(
            [&] {
                const std::vector<ShownPane> panes = shownFloatingPanes(frame);
                return panes.size() == count && hiddenCaptions(panes).empty();
            },
            3000);
        const std::vector<ShownPane> panes = shownFloatingPanes(frame);
        std::string shown;
        for (const ShownPane& p : panes)
            shown += " " + p.name + " " + rectText(p.rect);
        EXPECT_EQ(panes.size(), count) << shown;
        for (const std::string& hidden : hiddenCaptions(panes))
            ADD_FAILURE() << hidden << "; shown, the lowest first:" << shown;
    }
    std::string windowName(bool maximised) const { return maximised ? "maximised" : "1024x768"; }
};
} // namespace

// Edit camera, a light pane, Edit borehole, the borehole viewer, Edit cross
// section and the section viewer, opened one after another, then the
// project saved, the window changed, the program started again and the
// project opened. Reopened at 1024 x 768, Edit camera and the borehole
// viewer lay wholly under the section viewer.
TEST_P(PaneJourneyTest, EveryPanesCaptionCanBeSeenAsTheyOpenAndWhenTheProjectIsOpenedAgain)
{
    const bool openedMaximised = GetParam();
    ASSERT_EQ(import("tsurf/three_side_by_side.ts"), 0);
    ASSERT_TRUE(canvas()->selectTopCamera(true));
    command(F::ID_CREATECAMERATOOL);
    expectEveryCaptionSeen("Edit camera", 1);
    command(F::ID_CREATELIGHTTOOL);
    expectEveryCaptionSeen("Edit light sources", 2);
    // Create > Borehole, then Create in its pane, which shows the borehole.
    command(F::ID_CREATEBOREHOLEITEM);
    expectEveryCaptionSeen("Edit borehole", 3);
    auto* borehole = find<CCreateBoreholePanel>();
    ASSERT_NE(borehole, nullptr);
    borehole->m_nameText->ChangeValue(wxS("B1"));
    borehole->m_rText->ChangeValue(wxS("500500"));
    borehole->m_hText->ChangeValue(wxS("6000500"));
    borehole->m_depthText->ChangeValue(wxS("100"));
    press(borehole, CCreateBoreholePanel::ID_BUTTON1);
    ASSERT_EQ(frame->Project().objects.getBoreholeCount(), 1);
    expectEveryCaptionSeen("the borehole viewer", 4);
    const wxSize view = canvas()->GetClientSize();
    CCreateCrossSectionPanel* edit =
        pickSection({wxPoint(view.x / 4, view.y / 2), wxPoint(3 * view.x / 4, view.y / 2)});
    ASSERT_NE(edit, nullptr);
    expectEveryCaptionSeen("Edit cross section", 5);
    edit->m_nameText->SetValue(wxS("Profile"));
    press(edit, CCreateCrossSectionPanel::ID_BUTTON1);
    ASSERT_EQ(frame->Project().objects.crossSections.size(), 1u);
    expectEveryCaptionSeen("the section viewer", 6);
    saveScreenIfAsked("six_panes_opened_" + windowName(openedMaximised));
    saveAs(dir.path() + wxS("six panes.orvw"));

    ASSERT_NO_FATAL_FAILURE(restartIn(!openedMaximised));
    command(CConfiguration::PROJECT_HISTORY_ID_BASE);
    ASSERT_EQ(frame->Project().objects.crossSections.size(), 1u);
    expectEveryCaptionSeen("opened again", 6);
    saveScreenIfAsked("six_panes_reopened_" + windowName(!openedMaximised));
}

INSTANTIATE_TEST_SUITE_P(Windows, PaneJourneyTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "OpenedMaximisedReopenedAt1024x768"
                                               : "OpenedAt1024x768ReopenedMaximised";
                         });
