// The cross-section viewer inside the main window after start-up: it is the
// window of "CrossSecViewPane", its canvas is set up on the shared context
// although the pane starts hidden, and it draws only once the pane is shown.
#include <gtest/gtest.h>

#include "../app/AppTestSupport.h"
#include "../support/EventPump.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/CCrossSecViewWindow.h"

namespace
{
class CrossSecStartUp : public FrameFixture
{
};
} // namespace

TEST_F(CrossSecStartUp, ViewerIsWiredAndDrawsOnlyWhileShown)
{
    start();
    CCrossSecViewWindow* viewer = frame->CrossSecView();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(pane("CrossSecViewPane").window, viewer);
    EXPECT_FALSE(pane("CrossSecViewPane").IsShown());

    CCrossSecOpenGLWindow* canvas = viewer->GetCanvas();
    EXPECT_TRUE(canvas->isGLReady());
    EXPECT_EQ(canvas->renderMode, 2);
    EXPECT_EQ(canvas->getCamera().name, wxS("Cross section view"));

    // Hidden: no drawing, and the 3D view still draws.
    canvas->render();
    EXPECT_EQ(canvas->getFrameCount(), 0u);
    const unsigned long mainFrames = frame->Canvas()->getFrameCount();
    frame->Canvas()->render();
    EXPECT_GT(frame->Canvas()->getFrameCount(), mainFrames);

    pane("CrossSecViewPane").Show();
    drive(frame).auiManager()->Update();
    ASSERT_TRUE(pumpUntil([&] { return canvas->IsShownOnScreen(); }, 3000));
    canvas->render();
    EXPECT_GT(canvas->getFrameCount(), 0u);
    const unsigned long afterSection = frame->Canvas()->getFrameCount();
    frame->Canvas()->render();
    EXPECT_GT(frame->Canvas()->getFrameCount(), afterSection);
}
