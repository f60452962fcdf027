// The main window hosts the borehole viewer: its canvas is set up on the
// shared context at start-up, draws once its pane is shown, and the unit
// pane's geometry list follows the scene.
#include "../app/AppTestSupport.h"
#include "../support/ModalAnswerer.h"
#include "model/CGrid.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeUnitInfoPanel.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCrossSecViewWindow.h"
#include "model/WxUtf8.h"

using BoreholeFrameTest = FrameFixture;

TEST_F(BoreholeFrameTest, ViewerIsWiredAtStartUpAndDrawsWhenShown)
{
    start();
    CBoreholeViewWindow* viewer = frame->BoreholeView();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(pane("BoreholeViewPane").window, viewer);
    EXPECT_FALSE(pane("BoreholeViewPane").IsShown());
    CBoreholeOpenGLWindow* canvas = viewer->GetCanvas();
    EXPECT_TRUE(canvas->isGLReady());
    EXPECT_EQ(canvas->getMainCanvas(), frame->Canvas());
    EXPECT_EQ(canvas->getCrossSecCanvas(), frame->CrossSecView()->GetCanvas());
    EXPECT_EQ(viewer->GetUnitInfoPanel()->m_objects, &frame->Project().objects);
    // Hidden: nothing drawn.
    canvas->render();
    EXPECT_EQ(canvas->getFrameCount(), 0u);

    frame->ShowBoreholeView(true);
    ASSERT_TRUE(pumpUntil([&] { return canvas->IsShownOnScreen(); }, 3000));
    canvas->render();
    EXPECT_GT(canvas->getFrameCount(), 0u);
    // The main view goes on drawing afterwards.
    const unsigned long mainFrames = frame->Canvas()->getFrameCount();
    frame->Canvas()->render();
    EXPECT_EQ(frame->Canvas()->getFrameCount(), mainFrames + 1);
}

TEST_F(BoreholeFrameTest, GeometryListFollowsTheScene)
{
    start();
    CBoreholeUnitInfoPanel* info = frame->BoreholeView()->GetUnitInfoPanel();
    EXPECT_EQ(info->m_geometryCombo->GetCount(), 0u);
    const wxString gridPath = dir.path() + wxS("heights.asc");
    writeFile(gridPath, "ncols 3\nnrows 3\nxllcorner 3456000\nyllcorner 5678000\ncellsize 10\n"
                        "NODATA_value -9999\n1 2 3\n4 5 6\n7 8 9\n");
    ASSERT_EQ(frame->ImportFile(gridPath, false, true), 0);
    frame->SetModified(true);
    ASSERT_EQ(info->m_geometryCombo->GetCount(), 1u);
    EXPECT_EQ(info->m_geometryCombo->GetString(0), toWx(frame->Project().objects.getGrid(0)->name));

    ModalAnswerer answer(wxID_YES);
    answer.pushAnswer(wxID_NO);  // the unsaved grid is not kept; then "Reset scene?" Yes
    menu(orvex_viewerFrame::ID_EMPTYPROJECTITEM);
    EXPECT_EQ(frame->Project().objects.getGridCount(), 0);
    EXPECT_EQ(info->m_geometryCombo->GetCount(), 0u);
}
