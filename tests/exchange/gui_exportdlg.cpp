// The export dialog: moving objects into the export list, the checks of
// folder and formats, and the files every ticked format writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>

#include "../support/FuseMount.h"
#include "../support/ModalAnswerer.h"
#include "../support/TestLog.h"
#include "ExportFixtures.h"
#include "exchange/dialogs/CExportDlg.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/WxUtf8.h"

using namespace export_fixtures;
namespace fs = std::filesystem;

namespace
{
// Drives CExportDlg in-process and compares its widgets, the log, the message boxes and the folder
// contents with what is expected. A test builds a scene, hands it to the dialog together with a
// mode flag, and calls FillTree. Button presses then move items from the object tree to the export
// list, where m_itemData keeps the object behind each label. Export runs over that list for the
// ticked formats. Refusals are read from TestLog and message boxes through ModalAnswerer, so an
// answerer must exist before a press that can open one.
std::vector<std::string> entries(const CExportDlg& d)
{
    std::vector<std::string> out;
    for (unsigned i = 0; i < d.m_exportList->GetCount(); ++i)
        out.push_back(toUtf8(d.m_exportList->GetString(i)));
    return out;
}

// Sends the button event straight to the dialog, so the bound handler has finished when this
// returns and the caller can check the result on the next line.
void press(CExportDlg& d, long id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    d.ProcessWindowEvent(event);
}

// The first tree item of that text, root's children before their children.
wxTreeItemId findItem(const CExportDlg& d, const std::string& text)
{
    // A queue makes the search breadth-first: a top-level mesh "Base" is found before a layer
    // "Base" deeper down. The root itself is never matched, and an invalid id comes back when
    // nothing fits.
    std::deque<wxTreeItemId> todo{d.m_objTree->GetRootItem()};
    while (!todo.empty())
    {
        const wxTreeItemId item = todo.front();
        todo.pop_front();
        if (item != d.m_objTree->GetRootItem() && toUtf8(d.m_objTree->GetItemText(item)) == text)
            return item;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = d.m_objTree->GetFirstChild(item, cookie); c.IsOk();
             c = d.m_objTree->GetNextChild(item, cookie))
            todo.push_back(c);
    }
    return wxTreeItemId();
}

// The surface mode's tree of the scene with the layer "Top" taken with ">"
// and then ">>" pressed: the entries "Top", "Mesh", "Grid".
void listTopAndAll(CExportDlg& d, ExportScene& scene)
{
    // The project and the mode are set before FillTree, which builds the tree from them.
    d.m_project = &scene.project;
    d.m_surfaceMode = true;
    d.FillTree();
    d.m_objTree->SelectItem(findItem(d, "Top"));
    press(d, CExportDlg::ID_BUTTON4);
    press(d, CExportDlg::ID_BUTTON3);
}

// The texts of the tree's items, each followed by its children's in
// parentheses: "Mesh(Top Base) Grid".
std::string treeText(const CExportDlg& d, const wxTreeItemId& parent = wxTreeItemId())
{
    // An invalid parent, the default, stands for the root; the recursive calls pass real items.
    const wxTreeItemId from = parent.IsOk() ? parent : d.m_objTree->GetRootItem();
    std::string out;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = d.m_objTree->GetFirstChild(from, cookie); c.IsOk(); c = d.m_objTree->GetNextChild(from, cookie))
    {
        // The space goes in only once there is text, so neither the whole string nor a bracketed
        // part begins with one.
        out += (out.empty() ? "" : " ") + toUtf8(d.m_objTree->GetItemText(c));
        // False counts direct children only, which is enough to decide whether brackets are
        // needed.
        if (d.m_objTree->GetChildrenCount(c, false) > 0)
            out += "(" + treeText(d, c) + ")";
    }
    return out;
}

// A scene of a mesh "Mesh" (layers "Top" and "Base") and a grid "Grid".
struct DialogScene : ExportScene
{
    // The tests rely on this order: "Mesh" is getMesh(0), with "Top" as layers[0] and "Base" as
    // layers[1], and "Grid" is getGrid(0).
    DialogScene()
    {
        addMesh("Mesh", {exampleLayer(), makeLayer("Base", {{0, 1, 0}, {1, 1, 0}, {0, 1, -1}}, {{0, 1, 2}})});
        addGrid("Grid", 2, 2, 10, 20, 5, 5, {1, 2, 3, 4});
    }
};

} // namespace

TEST(ExportDialog, SurfaceModeTreeAndMovesBetweenTheLists)
{
    // Declared before the dialog and so destroyed after it: the dialog holds pointers to the
    // project and its objects.
    DialogScene scene;
    CExportDlg d(nullptr);
    EXPECT_EQ(d.GetTitle(), wxS("Export surfaces"));
    // The CSV box belongs to the line formats and stays hidden unless UseLineFormats is called.
    EXPECT_FALSE(d.m_csvCheck->IsShown());
    d.m_project = &scene.project;
    d.m_surfaceMode = true;
    d.FillTree();
    EXPECT_EQ(treeText(d), "Mesh(Top Base) Grid");

    // ">" moves a layer out from under its mesh; ">>" the root's items,
    // each mesh with the layers left under it.
    d.m_objTree->SelectItem(findItem(d, "Base"));
    press(d, CExportDlg::ID_BUTTON4);
    EXPECT_EQ(entries(d), (std::vector<std::string>{"Base"}));
    EXPECT_EQ(treeText(d), "Mesh(Top) Grid");
    press(d, CExportDlg::ID_BUTTON3);
    EXPECT_EQ(entries(d), (std::vector<std::string>{"Base", "Mesh", "Grid"}));
    EXPECT_EQ(treeText(d), "");
    press(d, CExportDlg::ID_BUTTON3); // nothing left to move
    EXPECT_EQ(entries(d).size(), 3u);
    // m_itemData runs parallel to the list box: index i holds the object whose label is entry i.
    ASSERT_EQ(d.m_itemData.size(), 3u);
    EXPECT_EQ(d.m_itemData[0]->layer, scene.project.objects.getMesh(0)->layers[1]);
    EXPECT_EQ(d.m_itemData[1]->mesh, scene.project.objects.getMesh(0));

    // "<" moves an entry back to its place: the layer, while its mesh is
    // listed, stands at the mesh's place; the mesh takes it under it again.
    press(d, CExportDlg::ID_BUTTON5); // nothing selected, nothing happens
    EXPECT_EQ(entries(d).size(), 3u);
    d.m_exportList->SetSelection(0);
    press(d, CExportDlg::ID_BUTTON5);
    EXPECT_EQ(entries(d), (std::vector<std::string>{"Mesh", "Grid"}));
    // "Mesh" is still in the export list, so "Base" has no parent to return to and stands alone at
    // the top level.
    EXPECT_EQ(treeText(d), "Base");
    d.m_exportList->SetSelection(0);
    press(d, CExportDlg::ID_BUTTON5);
    EXPECT_EQ(entries(d), (std::vector<std::string>{"Grid"}));
    // "Top" left together with the mesh and returns with it, while the waiting "Base" is pulled
    // back under it in its original position.
    EXPECT_EQ(treeText(d), "Mesh(Top Base)");
    // The grid was at index 2 and is now at 0, so removing an entry takes out its data along with
    // its label.
    EXPECT_EQ(d.m_itemData[0]->grid, scene.project.objects.getGrid(0));

    // A label already listed is refused even for another object, which
    // stays in the tree.
    scene.addMesh("Base", {});
    // A new dialog is used so that its tree is filled with the added mesh from the start.
    CExportDlg other(nullptr);
    other.m_project = &scene.project;
    other.m_surfaceMode = true;
    other.FillTree();
    // Select the layer "Base" (the second child of "Mesh"), not the mesh.
    wxTreeItemIdValue cookie;
    const wxTreeItemId meshItem = findItem(other, "Mesh");
    // Called only to set the cookie; GetNextChild then yields the second child. findItem would
    // return the top-level mesh "Base" instead, as it searches level by level.
    other.m_objTree->GetFirstChild(meshItem, cookie);
    other.m_objTree->SelectItem(other.m_objTree->GetNextChild(meshItem, cookie));
    press(other, CExportDlg::ID_BUTTON4);
    press(other, CExportDlg::ID_BUTTON3);
    EXPECT_EQ(entries(other), (std::vector<std::string>{"Base", "Mesh", "Grid"}));
    EXPECT_EQ(other.m_itemData[0]->layer, scene.project.objects.getMesh(0)->layers[1]);
    EXPECT_EQ(treeText(other), "Base") << "the mesh named Base is refused and stays";

    // "<<" brings everything back in the order it was offered.
    press(other, CExportDlg::ID_BUTTON6);
    EXPECT_TRUE(entries(other).empty());
    EXPECT_TRUE(other.m_itemData.empty());
    // The mesh "Base" was added last but comes before "Grid", because meshes are offered ahead of
    // grids.
    EXPECT_EQ(treeText(other), "Mesh(Top Base) Base Grid");
}

TEST(ExportDialog, FolderAndFormatChecksLogOncePerEntry)
{
    DialogScene scene;
    CExportDlg d(nullptr);
    listTopAndAll(d, scene);
    ASSERT_EQ(entries(d).size(), 3u);
    // With a format ticked, the folder is the only thing left to object to.
    d.m_gocadCheck->SetValue(true);
    d.m_folderText->Clear();

    // The refusals are the report: nothing was written, nothing "finished".
    ModalAnswerer answers(wxID_OK);
    TestLog::instance().clear();
    press(d, CExportDlg::ID_BUTTON1);
    auto logged = TestLog::instance().take();
    // One message for each of the three entries "Top", "Mesh" and "Grid", not one for the whole
    // export. take() also empties the log, so the later counts start from zero.
    ASSERT_EQ(logged.size(), 3u);
    for (const auto& e : logged)
        EXPECT_EQ(e.text, "No export directory specified.");
    EXPECT_TRUE(answers.seen().empty());

    const std::string missing = (scratchDir() / "not there").string();
    d.m_folderText->SetValue(toWx(missing));
    press(d, CExportDlg::ID_BUTTON1);
    logged = TestLog::instance().take();
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0].text, missing + "\nThis directory does not exist.");

    d.m_folderText->SetValue(toWx(freshFolder("noformat").string()));
    // The folder is valid now, so unticking the last visible format leaves only the format check
    // to fail.
    d.m_gocadCheck->SetValue(false);
    d.m_csvCheck->SetValue(true); // hidden in this mode: does not count
    press(d, CExportDlg::ID_BUTTON1);
    logged = TestLog::instance().take();
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[2].text, "No export format specified.");
    EXPECT_TRUE(filesIn(scratchDir() / "noformat").empty());
}

TEST(ExportDialog, EveryTickedFormatForEveryEntry)
{
    DialogScene scene;
    CExportDlg d(nullptr);
    listTopAndAll(d, scene);
    const fs::path folder = freshFolder("all");
    d.m_folderText->SetValue(toWx(folder.string()));
    for (wxCheckBox* box : {d.m_surferCheck, d.m_esriCheck, d.m_dxfCheck, d.m_gocadCheck, d.m_surpacCheck})
        box->SetValue(true);

    ModalAnswerer answers(wxID_OK);
    TestLog::instance().clear();
    press(d, CExportDlg::ID_BUTTON1);
    // Two grid formats refused for the mesh and for the layer.
    const auto logged = TestLog::instance().take();
    // Surfer and ESRI are each refused for "Top" and for "Mesh", 2 x 2 = 4. Messages follow the
    // list order, so index 0 is about "Top" and index 3 about "Mesh".
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_EQ(logged[0].text, "Top is not a grid. Grid export not possible.");
    EXPECT_EQ(logged[3].text, "Mesh is not a grid. Grid export not possible.");
    // Five boxes give six files for the grid, because Surpac writes a .str and a .dtm. The mesh
    // and the layer lack .asc and .grd and get four each, 14 files in all.
    EXPECT_EQ(filesIn(folder),
              (std::vector<std::string>{"Grid.asc", "Grid.dtm", "Grid.dxf", "Grid.grd", "Grid.str", "Grid.ts",
                                        "Mesh.dtm", "Mesh.dxf", "Mesh.str", "Mesh.ts", "Top.dtm", "Top.dxf",
                                        "Top.str", "Top.ts"}));
    // The layer's file holds the layer alone; the mesh's both layers.
    EXPECT_EQ(lines(readFile((folder / "Top.ts").string())).size(), 18u);
    // Each layer has three vertices and one triangle and takes 18 lines, so two make 36. "Top" is
    // still in the mesh's file although it is also listed by itself.
    EXPECT_EQ(lines(readFile((folder / "Mesh.ts").string())).size(), 36u);
    // The list stays for another export.
    EXPECT_EQ(entries(d).size(), 3u);
    // Grid formats refused for two entries: not "finished".
    EXPECT_TRUE(answers.seen().empty());
}

TEST(ExportDialog, FilesThatCannotBeWrittenAreListedWithTheReason)
{
    DialogScene scene;
    CExportDlg d(nullptr);
    listTopAndAll(d, scene);
    const fs::path folder = freshFolder("blocked");
    d.m_folderText->SetValue(toWx(folder.string()));
    d.m_gocadCheck->SetValue(true);
    d.m_surpacCheck->SetValue(true);
    // Folders where two of the files should go.
    fs::create_directories(folder / "Grid.ts");
    fs::create_directories(folder / "Top.str");

    ModalAnswerer answers(wxID_OK);
    press(d, CExportDlg::ID_BUTTON1);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].title, "Export");
    // Failures come in list order, "Top" before "Grid", whatever the order in which the blocking
    // folders were made.
    EXPECT_EQ(answers.seen()[0].message, "These files could not be written:\n\n" + (folder / "Top.str").string() +
                                             ": Is a directory\n" + (folder / "Grid.ts").string() +
                                             ": Is a directory");
    // Everything else was written, and nothing half.
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"Grid.dtm", "Grid.str", "Grid.ts", "Mesh.dtm", "Mesh.str",
                                                         "Mesh.ts", "Top.str", "Top.ts"}));

    // Once the way is clear, the same export finishes.
    fs::remove(folder / "Grid.ts");
    fs::remove(folder / "Top.str");
    // Without this the message of the first export would still be counted.
    answers.clearSeen();
    press(d, CExportDlg::ID_BUTTON1);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].message, "Export finished.");
}

TEST(ExportDialog, EachModeItsTitleAndMoveButtonsShowTheirLabels)
{
    // Pointers to members let one loop set a different mode flag on each new dialog.
    const std::pair<bool CExportDlg::*, const char*> modes[] = {{&CExportDlg::m_surfaceMode, "Export surfaces"},
                                                                 {&CExportDlg::m_crossSectionMode, "Export cross sections"},
                                                                 {&CExportDlg::m_boreholeMode, "Export boreholes"}};
    for (const auto& [mode, title] : modes)
    {
        CExportDlg d(nullptr);
        d.*mode = true;
        ModalAnswerer answers(-1);
        std::string shown;
        answers.setHandler([&](wxDialog* dialog) {
            // The title has to be read while the dialog is up: the constructor sets "Export
            // surfaces", and the mode is chosen only afterwards.
            shown = toUtf8(dialog->GetTitle());
            return int(wxID_NONE);
        });
        d.ShowModal();
        EXPECT_EQ(shown, title);
    }
    CExportDlg d(nullptr);
    // Shown first so that the sizers have given the buttons their real sizes.
    d.Show();
    for (wxButton* b : {d.m_addAllButt, d.m_addSelButt, d.m_removeSelButt, d.m_removeAllButt})
    {
        SCOPED_TRACE(toUtf8(b->GetLabel()));
        EXPECT_GE(b->GetSize().x, b->GetBestSize().x);
        // Compares with the measured text as well, so the label must fit even if the best size
        // were too small.
        EXPECT_GT(b->GetSize().x, b->GetTextExtent(b->GetLabel()).x);
    }
}

TEST(ExportDialog, NamesThatAreNoFileNamesStayInsideTheFolder)
{
    DialogScene scene;
    scene.project.objects.getMesh(0)->name = "../x";
    scene.project.objects.getGrid(0)->name = "..";
    CExportDlg d(nullptr);
    d.m_project = &scene.project;
    d.m_surfaceMode = true;
    d.FillTree();
    press(d, CExportDlg::ID_BUTTON3);
    // The nested folder gives "../x" a parent to escape to: unescaped, the file would land in
    // "inside", which is checked below to hold nothing but "sub".
    const fs::path folder = freshFolder("inside/sub");
    d.m_folderText->SetValue(toWx(folder.string()));
    d.m_gocadCheck->SetValue(true);
    ModalAnswerer answers(wxID_OK);
    press(d, CExportDlg::ID_BUTTON1);
    // The slash becomes %2F, so "../x" gives "..%2Fx". A name that is just ".." has its dots
    // escaped too. "%" sorts before ".", hence this order.
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"%2E%2E.ts", "..%2Fx.ts"}));
    EXPECT_EQ(filesIn(scratchDir() / "inside"), (std::vector<std::string>{"sub"}));
    // The name inside the file is the object's own.
    EXPECT_EQ(lines(readFile((folder / "..%2Fx.ts").string()))[2], "name:Top");
    // A trailing slash on the folder is not doubled.
    EXPECT_EQ(CExportDlg::BasePath(wxS("/data/out/"), wxS("a/b")), "/data/out/a%2Fb");
    EXPECT_EQ(CExportDlg::BasePath(wxS("/data/out"), wxS("c")), "/data/out/c");
    // Two objects never export to one file.
    EXPECT_EQ(CExportDlg::BasePath(wxS("/data/out"), wxS("a%2Fb")), "/data/out/a%252Fb");
}

TEST(ExportDialog, OnAStickNamesGoUnderTheirSafeFormsAndANameTheStickRefusesIsListedWithTheReason)
{
    // FAT through FUSE (fusefat) refuses " * : < > ? | and every name
    // outside ASCII.
    std::string whyNot;
    const auto stick = test_fuse::FuseMount::make(test_fuse::Kind::Fat, whyNot);
    // FUSE may be unavailable on the machine; the test is then skipped with the reason rather than
    // failed.
    if (!stick)
        GTEST_SKIP() << whyNot;
    ExportScene scene;
    CTriangleLayer* sand = makeLayer("Sand", {}, {});
    scene.addMesh("Geology", {sand});
    // The literal is split because a hex escape takes every hex digit that follows: "\xBCd" would
    // be read as one escape.
    const std::string sued = "S\xC3\xBC" "d";
    for (const std::string& name : {std::string("BH3: deep?"), sued})
    {
        auto* borehole = new CBorehole;
        borehole->name = name;
        CBHUnit unit;
        unit.sourceLayer = sand;
        borehole->addUnit(unit);
        scene.project.objects.boreholes.push_back(borehole);
    }
    CExportDlg d(nullptr);
    d.m_project = &scene.project;
    d.m_boreholeMode = true;
    d.UseLineFormats();
    d.FillTree();
    press(d, CExportDlg::ID_BUTTON3);
    const std::string folder = stick->path("out");
    fs::create_directories(folder);
    d.m_folderText->SetValue(toWx(folder));
    d.m_gocadCheck->SetValue(true);
    d.m_csvCheck->SetValue(true);

    ModalAnswerer answers(wxID_OK);
    press(d, CExportDlg::ID_BUTTON1);
    // Only the colon and the question mark are escaped; the space stays. The second borehole
    // leaves no file, not even an empty one.
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"BH3%3A deep%3F.csv", "BH3%3A deep%3F.wl"}));
    // The name inside the file is the borehole's own.
    EXPECT_EQ(lines(readFile(folder + "/BH3%3A deep%3F.csv"))[0], "BH3: deep?;");
    ASSERT_EQ(answers.seen().size(), 1u);
    const std::string refused = ": the file system of its folder does not take this file name (Operation not permitted)";
    // Within one borehole GOCAD (.wl) is reported before CSV, and each refused file has its own
    // line.
    EXPECT_EQ(answers.seen()[0].message, "These files could not be written:\n\n" + folder + "/" + sued + ".wl" +
                                             refused + "\n" + folder + "/" + sued + ".csv" + refused);
}

TEST(ExportDialog, ExitEndsTheModalLoopWithMinusOne)
{
    CExportDlg d(nullptr);
    // CallAfter queues the press until events are processed, which happens inside ShowModal.
    // Pressed directly, Exit would come before there is a modal loop to end.
    d.CallAfter([&d] { press(d, CExportDlg::ID_BUTTON2); });
    EXPECT_EQ(d.ShowModal(), -1);
}

TEST(ExportDialog, LineFormatsForBoreholesAndSections)
{
    ExportScene scene;
    CTriangleLayer* sand = makeLayer("Sand", {}, {});
    scene.addMesh("Geology", {sand});
    for (const char* name : {"B1", "B2"})
    {
        auto* borehole = new CBorehole;
        borehole->name = name;
        CBHUnit unit;
        unit.sourceLayer = sand;
        // In scene coordinates y is the height and z runs against northing; the CSV line below
        // shows the conversion.
        unit.topPoint = glm::vec3(1, 2, 3);
        borehole->addUnit(unit);
        scene.project.objects.boreholes.push_back(borehole);
    }
    auto* section = new CCrossSection;
    section->name = "S";
    scene.project.objects.crossSections.push_back(section);

    CExportDlg d(nullptr);
    d.m_project = &scene.project;
    d.m_boreholeMode = true;
    d.UseLineFormats();
    d.FillTree();
    EXPECT_FALSE(d.m_surferCheck->IsShown());
    EXPECT_FALSE(d.m_esriCheck->IsShown());
    EXPECT_TRUE(d.m_csvCheck->IsShown());
    EXPECT_EQ(d.m_surpacCheck->GetLabel(), wxS("Surpac STR"));
    press(d, CExportDlg::ID_BUTTON3);
    EXPECT_EQ(entries(d), (std::vector<std::string>{"B1", "B2"}));
    const fs::path folder = freshFolder("boreholes");
    d.m_folderText->SetValue(toWx(folder.string()));
    // A hidden grid box does not count as a format.
    d.m_surferCheck->SetValue(true);
    ModalAnswerer answers(wxID_OK);
    TestLog::instance().clear();
    press(d, CExportDlg::ID_BUTTON1);
    // One refusal for each of the two boreholes, since the ticked Surfer box is hidden.
    EXPECT_EQ(TestLog::instance().take().size(), 2u);
    EXPECT_TRUE(filesIn(folder).empty());
    d.m_csvCheck->SetValue(true);
    press(d, CExportDlg::ID_BUTTON1);
    EXPECT_TRUE(TestLog::instance().take().empty());
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"B1.csv", "B2.csv"}));
    // With reference (100, 200) the point (1, 2, 3) becomes easting 100 + 1 = 101, northing 200 -
    // 3 = 197 and height 2. The unit is named after its source layer.
    EXPECT_EQ(readFile((folder / "B2.csv").string()), "B2;\n101.00000;197.00000;2.00000;Sand;\n");

    CExportDlg s(nullptr);
    s.m_project = &scene.project;
    s.m_crossSectionMode = true;
    s.UseLineFormats();
    s.FillTree();
    press(s, CExportDlg::ID_BUTTON3);
    EXPECT_EQ(entries(s), (std::vector<std::string>{"S"}));
    s.m_folderText->SetValue(toWx(folder.string()));
    for (wxCheckBox* box : {s.m_dxfCheck, s.m_gocadCheck, s.m_surpacCheck, s.m_csvCheck})
        box->SetValue(true);
    press(s, CExportDlg::ID_BUTTON1);
    // A section with nothing but a name still gets a file in each format. Surpac writes only .str
    // here, matching its label in line mode, and the borehole files from before stay in the
    // folder.
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"B1.csv", "B2.csv", "S.csv", "S.dxf", "S.str", "S.ts"}));
}
