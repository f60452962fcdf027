// File > Export: "Geology" opens the export dialog on every surface and grid,
// "Cross-section(s)" and "Borehole(s)" on every section or borehole with
// their line formats, "Scene as *.u3d" the U3D export dialog on the canvas
// and the project. The object tree's "Export" of a section or a borehole
// opens the export dialog on that object alone.
#include "AppTestSupport.h"

#include <filesystem>

#include "../exchange/ConverterStub.h"
#include "../support/ModalAnswerer.h"
#include "ExportDialogProbe.h"
#include "app/CObjectPanel.h"
#include "exchange/dialogs/CExportU3DDlg.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CTriangleMesh.h"
#include "panes/CSettingsPanel.h"
#include "model/WxUtf8.h"

namespace fs = std::filesystem;

// Drives the main window's export commands by events and checks which dialogs open and what they
// hold. Each test calls start() before it touches the frame, then creates a probe or a
// ModalAnswerer, and only then sends the command, so that the object is in place when the dialog
// opens. Handlers inspect or operate a dialog while it is open and copy results into locals, which
// the test checks after the command has returned.
class ExportMenuTest : public FrameFixture
{
};

TEST_F(ExportMenuTest, GeologyListsMeshesWithTheirLayersThenGrids)
{
    start();
    ASSERT_EQ(frame->ImportFile(toWx(std::string(ORVEX_TEST_DATA_DIR) + "/grids/landlab_4_x_3.asc"), false, true), 0);
    ASSERT_EQ(frame->ImportFile(toWx(std::string(ORVEX_TEST_DATA_DIR) + "/tsurf/lagrit_input_small_TFACE.ts"), false, true), 0);
    const CTriangleMesh* mesh = frame->Project().objects.getMesh(0);
    ASSERT_NE(mesh, nullptr);

    ExportDialogProbe probe;
    menu(orvex_viewerFrame::ID_EXPORTGEOLOGYITEM);
    ASSERT_EQ(probe.opened, 1);
    EXPECT_TRUE(probe.surfaceMode);
    EXPECT_EQ(probe.project, &frame->Project());
    // The grid was imported before the mesh, so this order shows that surfaces are listed ahead of
    // grids whatever the import order.
    EXPECT_EQ(probe.roots, (std::vector<std::string>{mesh->name, frame->Project().objects.getGrid(0)->name}));
    // The total equals the mesh's layer count, so the grid adds no child entries.
    EXPECT_EQ(probe.children, mesh->layers.size());
}

TEST_F(ExportMenuTest, SectionsAndBoreholesOpenInTheirModesFromTheMenuAndFromTheTree)
{
    start();
    for (const char* name : {"S1", "S2"})
    {
        auto* section = new CCrossSection;
        section->name = name;
        frame->Project().addCrossSection(section);
    }
    for (const char* name : {"B1", "B2"})
    {
        auto* borehole = new CBorehole;
        borehole->name = name;
        frame->Project().addBorehole(borehole);
    }
    // Handles the queued events before the tree's branches are read, since the tree cases need the
    // new objects' items.
    pumpPending();
    CObjectPanel* panel = drive(frame).objectPanel();
    wxTreeCtrl* tree = panel->m_objTree;
    // The cookie set by GetFirstChild carries the position on to GetNextChild. An empty branch or
    // one with a single child gives an invalid item, which the caller's IsOk check catches.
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
    // Exactly one of the two ids is non-zero in each row and decides the route. The menu rows
    // expect both objects; the tree rows expect only the second, so an export that ignored the
    // selection and took the first or all would fail.
    const Case cases[] = {
        {"menu sections", orvex_viewerFrame::ID_EXPORTCROSSSECTIONSITEM, 0, {}, true, {"S1", "S2"}},
        {"menu boreholes", orvex_viewerFrame::ID_EXPORTBOREHOLESITEM, 0, {}, false, {"B1", "B2"}},
        {"tree section", 0, CObjectPanel::ID_CSEXPORT, panel->GetCrossSectionsItem(), true, {"S2"}},
        {"tree borehole", 0, CObjectPanel::ID_BHEXPORT, panel->GetBoreholesItem(), false, {"B2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new probe for each case starts its count afresh, so opened must be 1 every time.
        ExportDialogProbe probe;
        if (c.menuId)
            menu(c.menuId);
        else
        {
            const wxTreeItemId item = secondChild(c.branch);
            ASSERT_TRUE(item.IsOk());
            // Drops what the case before left selected: S2 is still selected when the borehole
            // case begins.
            tree->Unselect();
            tree->SelectItem(item);
            pumpPending();
            // Sent straight to the panel, so no context menu has to pop up.
            wxCommandEvent ev(wxEVT_MENU, c.treeId);
            panel->ProcessWindowEvent(ev);
        }
        ASSERT_EQ(probe.opened, 1);
        EXPECT_EQ(probe.sectionMode, c.sections);
        EXPECT_EQ(probe.boreholeMode, !c.sections);
        EXPECT_TRUE(probe.lineFormats);
        EXPECT_EQ(probe.project, &frame->Project());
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
        // The separate test of m_canvas keeps two null pointers from passing as a match. If no U3D
        // dialog appears, wired stays false and the test fails.
        wired = d->m_canvas == frame->Canvas() && d->m_canvas && d->m_project == &frame->Project();
        return 0;
    });
    menu(orvex_viewerFrame::ID_EXPORTU3DITEM);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_TRUE(wired);
}

// The folder of one export starts the next (of any kind); files that cannot
// be written are listed with the reason instead of "Export finished.".
TEST_F(ExportMenuTest, TheNextExportStartsInTheLastFolderAndFailuresAreListed)
{
    start();
    ASSERT_EQ(frame->ImportFile(toWx(std::string(ORVEX_TEST_DATA_DIR) + "/grids/landlab_4_x_3.asc"), false, true), 0);
    const fs::path folder = export_fixtures::freshFolder("menu_export");
    // A directory takes the name of the file to be written, so that one output fails while the
    // .asc beside it can still be written.
    fs::create_directories(folder / "landlab_4_x_3.grd");

    ModalAnswerer answers(wxID_OK);
    int opened = 0;
    wxString nextFolder;
    answers.setHandler([&](wxDialog* dialog) {
        auto* d = dynamic_cast<CExportDlg*>(dialog);
        if (!d)
            return int(wxID_NONE);
        // Counts export dialogs only, as message boxes have left the handler above. The first one
        // is filled in and run, the second is only read.
        if (++opened == 1)
        {
            d->m_folderText->SetValue(toWx(folder.string()));
            d->m_surferCheck->SetValue(true);
            d->m_esriCheck->SetValue(true);
            for (long id : {CExportDlg::ID_BUTTON3, CExportDlg::ID_BUTTON1})
            {
                wxCommandEvent press(wxEVT_BUTTON, id);
                // The event is processed at once, so the failure message comes up while this
                // dialog's handler is still running and passes through the same handler.
                d->ProcessWindowEvent(press);
            }
        }
        else
        {
            nextFolder = d->m_folderText->GetValue();
        }
        return -1;
    });
    menu(orvex_viewerFrame::ID_EXPORTGEOLOGYITEM);
    menu(orvex_viewerFrame::ID_EXPORTBOREHOLESITEM);

    // Three dialogs are seen though opened reaches only 2: the surface export, its failure message
    // and the borehole export.
    ASSERT_EQ(answers.seen().size(), 3u);
    EXPECT_EQ(answers.seen()[0].title, "Export surfaces");
    EXPECT_EQ(answers.seen()[1].title, "Export");
    EXPECT_EQ(answers.seen()[1].message, "These files could not be written:\n\n" +
                                             (folder / "landlab_4_x_3.grd").string() + ": Is a directory");
    EXPECT_EQ(answers.seen()[2].title, "Export boreholes");
    // The .grd entry is the directory made above; only the .asc was written by the export.
    EXPECT_EQ(export_fixtures::filesIn(folder), (std::vector<std::string>{"landlab_4_x_3.asc", "landlab_4_x_3.grd"}));
    EXPECT_EQ(toUtf8(nextFolder), folder.string());
}

// Without a converter the U3D export says so and where to set it; set there,
// the same export succeeds.
TEST_F(ExportMenuTest, U3DSaysWhyItFailedAndTheConverterIsSetInSettings)
{
    start();
    ASSERT_EQ(frame->ImportFile(toWx(std::string(ORVEX_TEST_DATA_DIR) + "/tsurf/lagrit_input_small_TFACE.ts"), false, true), 0);
    frame->Configuration()->convertIDTF.clear();
    // Loads the cleared value into the panel, so that its fields match the configuration before
    // Apply is pressed later.
    frame->SettingsPanel()->LoadSettings();
    const std::string target = (export_fixtures::freshFolder("menu_u3d") / "scene.u3d").string();
    ModalAnswerer answers(wxID_OK);
    // Serves both exports below, so they use the same target and differ only in the converter
    // setting.
    answers.setHandler([&](wxDialog* dialog) {
        auto* d = dynamic_cast<CExportU3DDlg*>(dialog);
        if (!d)
            return int(wxID_NONE);
        d->m_fileText->SetValue(toWx(target));
        wxCommandEvent press(wxEVT_BUTTON, CExportU3DDlg::ID_BUTTON1);
        d->ProcessWindowEvent(press);
        return 0;
    });
    menu(orvex_viewerFrame::ID_EXPORTU3DITEM);
    ASSERT_EQ(answers.seen().size(), 2u);
    EXPECT_EQ(answers.seen()[1].message, "Could not create u3d file.\n\nNo U3D converter is set. Choose the "
                                         "IDTF-to-U3D converter program in Settings > Edit settings, page "
                                         "\"General\", field \"U3D converter\".");

    // Settings > Edit settings, the field, "Apply".
    menu(orvex_viewerFrame::ID_EDITSETTINGSITEM);
    // Declared at test scope, so the stub outlives the second export, which needs its script.
    ConverterStub stub("menu_converter");
    frame->SettingsPanel()->m_converterPicker->SetPath(toWx(stub.script));
    wxCommandEvent apply(wxEVT_BUTTON, CSettingsPanel::ID_APPLYBUTT);
    frame->SettingsPanel()->m_applyButt->ProcessWindowEvent(apply);
    // Starts the list again, so index 0 is once more the export dialog and index 1 its message.
    answers.clearSeen();
    menu(orvex_viewerFrame::ID_EXPORTU3DITEM);
    ASSERT_EQ(answers.seen().size(), 2u);
    EXPECT_EQ(answers.seen()[1].message, "The u3d was successfully created.");
    EXPECT_TRUE(fs::exists(target));
}
