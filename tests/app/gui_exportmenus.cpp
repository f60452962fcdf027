// File > Export: "Geology" opens the export dialog on every surface and grid,
// "Scene as *.u3d" the U3D export dialog on the canvas and the project.
#include "AppTestSupport.h"

#include "../support/ModalAnswerer.h"
#include "exchange/dialogs/CExportDlg.h"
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

    std::vector<std::string> roots;
    size_t children = 0;
    bool surfaces = false;
    ModalAnswerer answers;
    answers.setHandler([&](wxDialog* dialog) {
        auto* d = dynamic_cast<CExportDlg*>(dialog);
        if (!d)
            return int(wxID_NONE);
        surfaces = d->m_surfaceMode && !d->m_crossSectionMode && !d->m_boreholeMode && d->m_project == &frame->m_project;
        wxTreeItemIdValue cookie;
        const wxTreeItemId root = d->m_objTree->GetRootItem();
        for (wxTreeItemId c = d->m_objTree->GetFirstChild(root, cookie); c.IsOk();
             c = d->m_objTree->GetNextChild(root, cookie))
        {
            roots.push_back(d->m_objTree->GetItemText(c).utf8_string());
            children += d->m_objTree->GetChildrenCount(c, false);
        }
        return -1;
    });
    menu(orvex_viewerFrame::ID_EXPORTGEOLOGYITEM);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_TRUE(surfaces);
    EXPECT_EQ(roots, (std::vector<std::string>{mesh->name, frame->m_project.objects.getGrid(0)->name}));
    EXPECT_EQ(children, mesh->layers.size());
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
