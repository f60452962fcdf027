// The two viewers inside the main window: their floating side panes follow
// the viewer's own pane, and the layout's repaint draws a side canvas only
// while it is on screen.
#include <gtest/gtest.h>

#include <functional>

#include <wx/aui/aui.h>

#include "../support/EventPump.h"
#include "../support/ModalAnswerer.h"
#include "../support/TestLog.h"
#include "AppTestSupport.h"
#include "app/orvex_viewerFrame.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/CCrossSecViewWindow.h"
#include "model/WxUtf8.h"

namespace
{
using F = orvex_viewerFrame;

class ViewersTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        TestLog::instance().clear();
        start();
    }
    bool boreholeSide(const char* name) { return frame->BoreholeView()->GetAuiManager()->GetPane(toWx(name)).IsShown(); }
    bool sectionSide(const char* name) { return frame->CrossSecView()->GetAuiManager()->GetPane(toWx(name)).IsShown(); }
    void key(int code, int modifiers)
    {
        wxKeyEvent ev(wxEVT_KEY_DOWN);
        ev.m_keyCode = code;
        ev.m_altDown = (modifiers & wxMOD_ALT) != 0;
        ev.SetEventObject(frame);
        frame->ProcessWindowEvent(ev);
    }
    // Repaints the whole main window (the docking manager draws its layout
    // and raises its render event) until the condition holds.
    bool repaintUntil(const std::function<bool()>& condition)
    {
        return pumpUntil(
            [&] {
                frame->Refresh();
                frame->Update();
                return condition();
            },
            3000);
    }
};
} // namespace

TEST_F(ViewersTest, LayoutRepaintDrawsOnlyTheSideCanvasesOnScreen)
{
    CBoreholeOpenGLWindow* borehole = frame->BoreholeView()->GetCanvas();
    CCrossSecOpenGLWindow* section = frame->CrossSecView()->GetCanvas();
    ASSERT_FALSE(pane("BoreholeViewPane").IsShown());
    ASSERT_FALSE(pane("CrossSecViewPane").IsShown());
    const unsigned long boreholeFrames = borehole->getFrameCount();
    const unsigned long sectionFrames = section->getFrameCount();
    frame->Refresh();
    frame->Update();
    pumpPending();
    EXPECT_EQ(borehole->getFrameCount(), boreholeFrames);
    EXPECT_EQ(section->getFrameCount(), sectionFrames);

    frame->ShowBoreholeView(true);
    EXPECT_TRUE(repaintUntil([&] { return borehole->getFrameCount() > boreholeFrames; }));
    EXPECT_EQ(section->getFrameCount(), sectionFrames);
    // The 3D view takes the context back and draws on.
    EXPECT_TRUE(frame->Canvas()->isGLReady());

    frame->ShowCrossSectionView(true);
    EXPECT_TRUE(repaintUntil([&] { return section->getFrameCount() > sectionFrames; }));
}

TEST_F(ViewersTest, SidePanesLeaveAndComeBackWithTheirViewer)
{
    CBoreholeViewWindow* viewer = frame->BoreholeView();
    frame->ShowBoreholeView(true);
    viewer->ShowInfoPane(true);
    ASSERT_TRUE(boreholeSide("BHUnitInfoPane"));

    // The close button.
    closeFloatingPane("BoreholeViewPane");
    EXPECT_FALSE(pane("BoreholeViewPane").IsShown());
    EXPECT_FALSE(boreholeSide("BHUnitInfoPane"));
    frame->ShowBoreholeView(true);
    EXPECT_TRUE(boreholeSide("BHUnitInfoPane"));
    EXPECT_FALSE(boreholeSide("ScBarSettPane"));

    // Showing a viewer that is already shown keeps the panes opened since.
    viewer->GetAuiManager()->GetPane(wxS("ScBarSettPane")).Show();
    viewer->GetAuiManager()->Update();
    frame->ShowBoreholeView(true);
    EXPECT_TRUE(boreholeSide("ScBarSettPane"));

    // Full screen and back.
    key(WXK_RETURN, wxMOD_ALT);
    ASSERT_TRUE(frame->IsFullScreen());
    EXPECT_FALSE(boreholeSide("BHUnitInfoPane"));
    EXPECT_FALSE(boreholeSide("ScBarSettPane"));
    key(WXK_RETURN, wxMOD_ALT);
    pumpPending();
    EXPECT_TRUE(pane("BoreholeViewPane").IsShown());
    EXPECT_TRUE(boreholeSide("BHUnitInfoPane"));
    EXPECT_TRUE(boreholeSide("ScBarSettPane"));

    // Emptying the project hides the viewer and its side panes.
    {
        ModalAnswerer answers(wxID_YES);
        menu(F::ID_EMPTYPROJECTITEM);
    }
    EXPECT_FALSE(pane("BoreholeViewPane").IsShown());
    EXPECT_FALSE(boreholeSide("BHUnitInfoPane"));
    frame->ShowBoreholeView(false);
    frame->ShowBoreholeView(true);
    EXPECT_TRUE(boreholeSide("BHUnitInfoPane"));
}

TEST_F(ViewersTest, ClosingTheSectionViewerHidesItsDockedAndFloatingSidePanes)
{
    frame->ShowCrossSectionView(true);
    const bool scaleShown = sectionSide("ScaleSettpane");
    frame->CrossSecView()->GetAuiManager()->GetPane(wxS("xyzPanel")).Show();
    frame->CrossSecView()->GetAuiManager()->Update();

    closeFloatingPane("CrossSecViewPane");
    EXPECT_FALSE(pane("CrossSecViewPane").IsShown());
    EXPECT_FALSE(sectionSide("xyzPanel"));

    frame->ShowCrossSectionView(true);
    EXPECT_TRUE(sectionSide("xyzPanel"));
    EXPECT_EQ(sectionSide("ScaleSettpane"), scaleShown);
}
