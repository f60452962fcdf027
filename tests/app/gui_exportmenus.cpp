// File > Export: "Geology" opens the export dialog on every surface and grid,
// "Scene as *.u3d" the U3D export dialog on the canvas and the project.
#include "AppTestSupport.h"

#include "../support/ModalAnswerer.h"
#include "ExportDialogProbe.h"
#include "exchange/dialogs/CExportU3DDlg.h"
#include "model/CGrid.h"
#include "model/CTriangleMesh.h"

class ExportMenuTest : public FrameFixture
{
};

TEST_F(ExportMenuTest, GeologyListsMeshesWithTheirLayersThenGrids)
{
    start();
    ASSERT_EQ(frame->ImportFile(ORVEX_TEST_DATA_DIR "/grids/landlab_4_x_3.asc", false, true), 0);
    ASSERT_EQ(frame->ImportFile(ORVEX_TEST_DATA_DIR "/tsurf/lagrit_input_small_TFACE.ts", false, true), 0);
    const CTriangleMesh* mesh = frame->m_project.objects.getMesh(0);
    ASSERT_NE(mesh, nullptr);

    ExportDialogProbe probe;
    menu(orvex_viewerFrame::ID_EXPORTGEOLOGYITEM);
    ASSERT_EQ(probe.opened, 1);
    EXPECT_TRUE(probe.surfaceMode);
    EXPECT_EQ(probe.project, &frame->m_project);
    EXPECT_EQ(probe.roots, (std::vector<std::string>{mesh->name, frame->m_project.objects.getGrid(0)->name}));
    EXPECT_EQ(probe.children, mesh->layers.size());
}

TEST_F(ExportMenuTest, SceneAsU3DGetsTheCanvasAndTheProject)
{
    start();
    bool wired = false;
    ModalAnswerer answers;
    answers.setHandler([&](wxDialog* dialog) {
        auto* d = dynamic_cast<CExportU3DDlg*>(dialog);
        if (!d)
            return int(wxID_NONE);
        wired = d->m_canvas == frame->m_canvas && d->m_canvas && d->m_project == &frame->m_project;
        return 0;
    });
    menu(orvex_viewerFrame::ID_EXPORTU3DITEM);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_TRUE(wired);
}
