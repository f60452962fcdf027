// File > Export: "Geology" opens the export dialog on every surface and grid,
// "Cross-section(s)" and "Borehole(s)" on every section or borehole with
// their line formats, "Scene as *.u3d" the U3D export dialog on the canvas
// and the project. The object tree's "Export" of a section or a borehole
// opens the export dialog on that object alone.
#include "AppTestSupport.h"

#include "../support/ModalAnswerer.h"
#include "ExportDialogProbe.h"
#include "app/CObjectPanel.h"
#include "exchange/dialogs/CExportU3DDlg.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CTriangleMesh.h"

class ExportMenuTest : public FrameFixture
{
};

TEST_F(ExportMenuTest, GeologyListsMeshesWithTheirLayersThenGrids)
{
    start();
    ASSERT_EQ(frame->ImportFile(std::string(ORVEX_TEST_DATA_DIR) + "/grids/landlab_4_x_3.asc", false, true), 0);
    ASSERT_EQ(frame->ImportFile(std::string(ORVEX_TEST_DATA_DIR) + "/tsurf/lagrit_input_small_TFACE.ts", false, true), 0);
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

TEST_F(ExportMenuTest, SectionsAndBoreholesOpenInTheirModesFromTheMenuAndFromTheTree)
{
    start();
    for (const char* name : {"S1", "S2"})
    {
        auto* section = new CCrossSection;
        section->name = name;
        frame->m_project.addCrossSection(section);
    }
    for (const char* name : {"B1", "B2"})
    {
        auto* borehole = new CBorehole;
        borehole->name = name;
        frame->m_project.addBorehole(borehole);
    }
    pumpPending();
    CObjectPanel* panel = frame->m_objectPanel;
    wxTreeCtrl* tree = panel->m_objTree;
    auto secondChild = [&](const wxTreeItemId& branch) {
        wxTreeItemIdValue cookie;
        const wxTreeItemId first = tree->GetFirstChild(branch, cookie);
        return first.IsOk() ? tree->GetNextChild(branch, cookie) : first;
    };

    struct Case
    {
        const char* what;
        long menuId;      // File > Export item, or 0 for the tree's item
        long treeId;      // the tree's "Export" of the branch's second object
        wxTreeItemId branch;
        bool sections;
        std::vector<std::string> roots;
    };
    const Case cases[] = {
        {"menu sections", orvex_viewerFrame::ID_EXPORTCROSSSECTIONSITEM, 0, {}, true, {"S1", "S2"}},
        {"menu boreholes", orvex_viewerFrame::ID_EXPORTBOREHOLESITEM, 0, {}, false, {"B1", "B2"}},
        {"tree section", 0, CObjectPanel::ID_CSEXPORT, panel->GetCrossSectionsItem(), true, {"S2"}},
        {"tree borehole", 0, CObjectPanel::ID_BHEXPORT, panel->GetBoreholesItem(), false, {"B2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExportDialogProbe probe;
        if (c.menuId)
            menu(c.menuId);
        else
        {
            const wxTreeItemId item = secondChild(c.branch);
            ASSERT_TRUE(item.IsOk());
            tree->Unselect();
            tree->SelectItem(item);
            pumpPending();
            wxCommandEvent ev(wxEVT_MENU, c.treeId);
            panel->ProcessWindowEvent(ev);
        }
        ASSERT_EQ(probe.opened, 1);
        EXPECT_EQ(probe.sectionMode, c.sections);
        EXPECT_EQ(probe.boreholeMode, !c.sections);
        EXPECT_TRUE(probe.lineFormats);
        EXPECT_EQ(probe.project, &frame->m_project);
        EXPECT_EQ(probe.roots, c.roots);
        EXPECT_EQ(probe.children, 0u);
    }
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
