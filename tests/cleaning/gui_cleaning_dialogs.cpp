// The cleaning dialogs: the results log and "Save log", the option rules
// shared by both cleaning dialogs, the mesh cleaning dialog's targets and the
// selection dialog's lists and batch run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/checkbox.h>

#include "../support/ModalAnswerer.h"
#include "cleaning/dialogs/CCleanLogDlg.h"
#include "cleaning/dialogs/CCleanSelectionDlg.h"
#include "cleaning/dialogs/CCleaningDlg.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/WxUtf8.h"

namespace fs = std::filesystem;

namespace
{
// A flat n x n grid layer with one vertex doubled (so merging has work).
CTriangleLayer* gridLayer(const std::string& name, int n)
{
    auto* layer = new CTriangleLayer;
    layer->name = name;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            layer->addVertex(glm::vec3(float(i), 0.0f, float(j)));
    layer->addVertex(glm::vec3(0.3f, 0.0f, 0.0f));
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i)
        {
            const int v = j * n + i;
            layer->addTriangle(v, v + n, v + 1);
            layer->addTriangle(v + 1, v + n, v + n + 1);
        }
    return layer;
}

CTriangleMesh* surface(const std::string& name, std::initializer_list<const char*> layers)
{
    auto* mesh = new CTriangleMesh;
    mesh->name = name;
    int n = 3;
    for (const char* layer : layers)
        mesh->layers.push_back(gridLayer(layer, n++));
    return mesh;
}

CGrid* grid(const std::string& name)
{
    auto* g = new CGrid;
    g->name = name;
    return g;
}

// Ticks or unticks a check box as a click does: new state, then its event.
void click(wxCheckBox* box)
{
    box->SetValue(!box->GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetInt(box->GetValue() ? 1 : 0);
    event.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(event);
}

void press(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the test body in a fresh empty working folder.
class InTempFolder
{
public:
    InTempFolder()
    {
        char tmpl[] = "/tmp/orvex_cleanlogXXXXXX";
        folder = mkdtemp(tmpl);
        previous = fs::current_path();
        fs::current_path(folder);
    }
    ~InTempFolder()
    {
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path folder;
    fs::path previous;
};

// Answers the results dialog, keeping the text it showed.
struct LogCatcher
{
    LogCatcher()
    {
        answers.setHandler([this](wxDialog* d) {
            if (auto* log = dynamic_cast<CCleanLogDlg*>(d))
            {
                shown.push_back(toUtf8(log->m_logText->GetValue()));
                return wxID_CLOSE;
            }
            return wxID_OK;  // a message box
        });
    }
    ModalAnswerer answers;
    std::vector<std::string> shown;
};

// The option boxes of either dialog, in the grid's order.
std::vector<wxCheckBox*> options(CCleanOptionsDlg& o)
{
    return {o.m_mergeCheck,     o.m_degVertCheck,  o.m_dupFaceCheck, o.m_degFaceCheck,
            o.m_unrefVertCheck, o.m_zeroAreaCheck, o.m_reduceCheck};
}

const char* const kBlock = "name: Top\n"
                           "Vertices before cleaning 10\n"
                           "Faces before cleaning 8\n"
                           "\t1 vertices merged\n"
                           "\t2 degenerated vertices removed\n"
                           "\t3 duplicated faces removed\n"
                           "\t4 degenerated faces removed\n"
                           "\t5 unreferenced vertices removed\n"
                           "\t6 zero area faces removed\n"
                           "Vertices after cleaning 7\n"
                           "Faces after cleaning 6\n";

CleanResult sampleResult(const std::string& name)
{
    CleanResult r;
    r.name = name;
    r.verticesBefore = 10;
    r.facesBefore = 8;
    r.merged = 1;
    r.degenerateVertices = 2;
    r.duplicateFaces = 3;
    r.degenerateFaces = 4;
    r.unreferencedVertices = 5;
    r.zeroAreaFaces = 6;
    r.verticesAfter = 7;
    r.facesAfter = 6;
    return r;
}
} // namespace

// Eleven lines per result, blocks back to back; a name that is not UTF-8
// (an old Latin-1 file) still shows.
TEST(CleanLogDialog, BlocksOfElevenLines)
{
    CCleanLogDlg dlg(nullptr);
    EXPECT_EQ(dlg.GetTitle(), wxS("Results"));
    dlg.AppendResult(sampleResult("Top"));
    dlg.AddResult(sampleResult("Gel\xe4nde"), false);
    const std::string second = std::string(kBlock).replace(6, 3, "Gel\xc3\xa4nde");
    EXPECT_EQ(toUtf8(dlg.m_log), std::string(kBlock) + second);
    EXPECT_TRUE(dlg.m_logText->GetValue().empty());  // not shown yet

    LogCatcher catcher;
    dlg.AddResult(sampleResult("Top"), true);  // empties first
    std::vector<CleanResult> two = {sampleResult("Top"), sampleResult("Top")};
    dlg.AddResults(two);
    dlg.AddResults({});
    EXPECT_EQ(catcher.shown, (std::vector<std::string>{kBlock, std::string(kBlock) + kBlock, ""}));
}

// "Save log" writes exactly the log text into "cleanLog.log" in the working
// folder; saving again replaces it. A link in its place is replaced, not
// written through; a folder in its place makes the save fail silently and
// leaves nothing behind.
TEST(CleanLogDialog, SaveLogWritesTheTextSafely)
{
    InTempFolder temp;
    CCleanLogDlg dlg(nullptr);
    dlg.AppendResult(sampleResult("Top"));
    dlg.AppendResult(sampleResult("Base"));
    press(dlg.m_saveButt);
    press(dlg.m_saveButt);
    EXPECT_EQ(readFile("cleanLog.log"), toUtf8(dlg.m_log));
    EXPECT_EQ(temp.entries(), (std::vector<std::string>{"cleanLog.log"}));

    fs::remove("cleanLog.log");
    {
        std::ofstream victim("victim.txt");
        victim << "keep me";
    }
    fs::create_symlink("victim.txt", "cleanLog.log");
    EXPECT_TRUE(CCleanLogDlg::SaveLog(wxS("new text")));
    EXPECT_FALSE(fs::is_symlink("cleanLog.log"));
    EXPECT_EQ(readFile("cleanLog.log"), "new text");
    EXPECT_EQ(readFile("victim.txt"), "keep me");

    fs::remove("cleanLog.log");
    fs::create_directory("cleanLog.log");
    ModalAnswerer noDialogs(wxID_OK);
    press(dlg.m_saveButt);
    EXPECT_TRUE(noDialogs.seen().empty());
    EXPECT_EQ(temp.entries(), (std::vector<std::string>{"cleanLog.log", "victim.txt"}));
}

// The option rules, the same in both dialogs.
TEST(CleaningDialogs, OptionRules)
{
    CCleaningDlg single(nullptr);
    CCleanSelectionDlg batch(nullptr);
    EXPECT_EQ(single.GetTitle(), wxS("Mesh cleaning"));
    EXPECT_EQ(batch.GetTitle(), wxS("Cleaning and repairing"));
    for (CCleanOptionsDlg* o : {static_cast<CCleanOptionsDlg*>(&single), static_cast<CCleanOptionsDlg*>(&batch)})
    {
        // Fresh: nothing ticked, both fields enabled with their defaults.
        for (wxCheckBox* box : options(*o))
            EXPECT_FALSE(box->GetValue());
        EXPECT_TRUE(o->m_radiusText->IsEnabled());
        EXPECT_TRUE(o->m_finalSizeText->IsEnabled());
        EXPECT_EQ(o->m_radiusText->GetValue(), wxS("0.01"));
        EXPECT_EQ(o->m_finalSizeText->GetValue(), wxS("50.0"));

        // Ticking the seven one by one ticks "Select all" with the seventh.
        const std::vector<wxCheckBox*> boxes = options(*o);
        for (size_t k = 0; k < boxes.size(); ++k)
        {
            click(boxes[k]);
            EXPECT_EQ(o->m_selectAllCheck->GetValue(), k + 1 == boxes.size()) << k;
        }
        EXPECT_TRUE(o->m_radiusText->IsEnabled());
        // Unticking any one unticks it; merge and reduce switch their field.
        click(o->m_reduceCheck);
        EXPECT_FALSE(o->m_selectAllCheck->GetValue());
        EXPECT_FALSE(o->m_finalSizeText->IsEnabled());
        click(o->m_reduceCheck);
        EXPECT_TRUE(o->m_finalSizeText->IsEnabled());
        EXPECT_TRUE(o->m_selectAllCheck->GetValue());
        click(o->m_dupFaceCheck);
        EXPECT_FALSE(o->m_selectAllCheck->GetValue());
        click(o->m_mergeCheck);
        EXPECT_FALSE(o->m_radiusText->IsEnabled());

        // "Select all" ticked: all seven and both fields; unticked: none.
        click(o->m_selectAllCheck);
        for (wxCheckBox* box : boxes)
            EXPECT_TRUE(box->GetValue());
        EXPECT_TRUE(o->m_radiusText->IsEnabled());
        EXPECT_TRUE(o->m_finalSizeText->IsEnabled());
        click(o->m_selectAllCheck);
        for (wxCheckBox* box : boxes)
            EXPECT_FALSE(box->GetValue());
        EXPECT_FALSE(o->m_radiusText->IsEnabled());
        EXPECT_FALSE(o->m_finalSizeText->IsEnabled());
    }
}

// The fields are read whether enabled or not, the number at their start
// taken; a field without a number gives 0, which changes nothing.
TEST(CleaningDialogs, FieldsGiveTheLeadingNumber)
{
    CCleaningDlg dlg(nullptr);
    CCleanOptionsDlg& o = dlg;
    o.m_radiusText->Disable();
    struct Case
    {
        const char* text;
        double value;
    };
    for (const Case& c : {Case{"0.5abc", 0.5}, Case{"  2e1", 20.0}, Case{"+7,5", 7.0}, Case{"-1", -1.0},
                          Case{"", 0.0}, Case{"abc", 0.0}, Case{"inf", 0.0}, Case{"nan", 0.0}, Case{"1e999", 0.0},
                          Case{"+-3", 0.0}})
    {
        o.m_radiusText->ChangeValue(toWx(c.text));
        o.m_finalSizeText->ChangeValue(toWx(c.text));
        const CleanParam p = o.ReadParam();
        EXPECT_EQ(p.mergeRadius, c.value) << c.text;
        EXPECT_EQ(p.finalSizePercent, c.value) << c.text;
    }
    click(o.m_degFaceCheck);
    click(o.m_reduceCheck);
    const CleanParam p = o.ReadParam();
    EXPECT_FALSE(p.mergeVertices);
    EXPECT_FALSE(p.removeDuplicateFaces);
    EXPECT_TRUE(p.removeDegenerateFaces);
    EXPECT_TRUE(p.reduceFaces);
}

// "Clean" on a surface shows one block per layer in layer order; on a layer,
// one block; without a target, no dialog. The dialog stays usable, and a
// disabled radius field still supplies the radius.
TEST(CleaningDialogs, CleanRunsOnTheTarget)
{
    std::unique_ptr<CTriangleMesh> mesh(surface("S", {"A", "B", "C"}));
    CCleaningDlg dlg(nullptr);
    LogCatcher catcher;
    press(dlg.m_cleanButt);
    EXPECT_TRUE(catcher.shown.empty());

    dlg.m_mesh = mesh.get();
    press(dlg.m_cleanButt);  // no option ticked: counts stay
    ASSERT_EQ(catcher.shown.size(), 1u);
    const std::string& all = catcher.shown[0];
    EXPECT_EQ(all.find("name: A\nVertices before cleaning 10\nFaces before cleaning 8\n"), 0u);
    EXPECT_NE(all.find("Vertices after cleaning 10\nFaces after cleaning 8\nname: B\n"), std::string::npos);
    EXPECT_NE(all.find("name: C\n"), std::string::npos);
    EXPECT_LT(all.find("name: B\n"), all.find("name: C\n"));

    dlg.m_mesh = nullptr;
    dlg.m_layer = mesh->layers[1];
    click(dlg.m_mergeCheck);
    click(dlg.m_mergeCheck);  // unticked again: field disabled
    dlg.m_radiusText->ChangeValue(wxS("0.5 m"));
    click(dlg.m_mergeCheck);
    dlg.m_radiusText->Disable();
    press(dlg.m_cleanButt);
    ASSERT_EQ(catcher.shown.size(), 2u);
    EXPECT_EQ(catcher.shown[1], "name: B\n"
                                "Vertices before cleaning 17\n"
                                "Faces before cleaning 18\n"
                                "\t1 vertices merged\n"
                                "\t0 degenerated vertices removed\n"
                                "\t0 duplicated faces removed\n"
                                "\t0 degenerated faces removed\n"
                                "\t0 unreferenced vertices removed\n"
                                "\t0 zero area faces removed\n"
                                "Vertices after cleaning 16\n"
                                "Faces after cleaning 18\n");
    EXPECT_EQ(mesh->layers[1]->vertices.size(), 16u);
}

// "Exit" ends each modal dialog.
TEST(CleaningDialogs, ExitEndsTheDialogs)
{
    CCleaningDlg single(nullptr);
    single.CallAfter([&single] { press(single.m_exitButt); });
    EXPECT_EQ(single.ShowModal(), wxID_CANCEL);
    CCleanSelectionDlg batch(nullptr);
    batch.CallAfter([&batch] { press(batch.m_exitButt); });
    EXPECT_EQ(batch.ShowModal(), wxID_CANCEL);
    CCleanLogDlg log(nullptr);
    log.CallAfter([&log] { press(log.m_closeButt); });
    EXPECT_NE(log.ShowModal(), wxID_NONE);
}

// The tree holds the surfaces with their layers, then the grids; the list
// takes items by label, once each.
TEST(CleanSelectionDialog, TreeAndList)
{
    CProject project;
    project.objects.meshes.push_back(surface("North", {"Top", "Base"}));
    project.objects.meshes.push_back(surface("South", {"Top", "Fault"}));
    project.objects.grids.push_back(grid("DEM"));
    CCleanSelectionDlg dlg(nullptr);
    dlg.m_project = &project;
    dlg.FillTree();

    wxTreeCtrl* tree = dlg.m_objTree;
    std::vector<std::string> top;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(dlg.m_root, cookie); c.IsOk(); c = tree->GetNextChild(dlg.m_root, cookie))
        top.push_back(toUtf8(tree->GetItemText(c)));
    EXPECT_EQ(top, (std::vector<std::string>{"North", "South", "DEM"}));
    const wxTreeItemId north = tree->GetFirstChild(dlg.m_root, cookie);
    const wxTreeItemId northTop = tree->GetFirstChild(north, cookie);
    const wxTreeItemId northBase = tree->GetNextChild(north, cookie);
    EXPECT_EQ(tree->GetItemText(northBase), wxS("Base"));
    const wxTreeItemId south = tree->GetNextSibling(north);
    const wxTreeItemId southTop = tree->GetFirstChild(south, cookie);

    auto rows = [&dlg] {
        std::vector<std::string> r;
        for (unsigned int i = 0; i < dlg.m_chosenList->GetCount(); ++i)
            r.push_back(toUtf8(dlg.m_chosenList->GetString(i)));
        return r;
    };
    // ">" without a selection does nothing; with one, lists that item.
    tree->UnselectAll();
    press(dlg.m_addSelButt);
    EXPECT_TRUE(rows().empty());
    tree->SelectItem(northTop);
    press(dlg.m_addSelButt);
    tree->SelectItem(southTop);  // another "Top": refused
    press(dlg.m_addSelButt);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Top"}));
    EXPECT_EQ(dlg.m_entries[0]->layer, project.objects.meshes[0]->layers[0]);

    // ">>" lists every surface and grid, never a layer, once.
    press(dlg.m_addAllButt);
    press(dlg.m_addAllButt);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Top", "North", "South", "DEM"}));
    EXPECT_EQ(dlg.m_entries.size(), 4u);
    EXPECT_EQ(dlg.m_entries[3]->grid, project.objects.grids[0]);

    // "<" removes the selected row and its entry; without one, nothing.
    dlg.m_chosenList->SetSelection(wxNOT_FOUND);
    press(dlg.m_removeSelButt);
    EXPECT_EQ(rows().size(), 4u);
    dlg.m_chosenList->SetSelection(1);
    press(dlg.m_removeSelButt);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Top", "South", "DEM"}));
    EXPECT_EQ(dlg.m_entries[1]->mesh, project.objects.meshes[1]);
    press(dlg.m_removeAllButt);
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(dlg.m_entries.empty());
    press(dlg.m_removeSelButt);
    EXPECT_TRUE(rows().empty());
}

// "Clean seleted" cleans the rows in order: a surface layer by layer, a
// layer by itself (so a layer listed twice is cleaned and reported twice),
// grids not at all. An empty list or only grids opens no empty results
// window: a message says that nothing was chosen.
TEST(CleanSelectionDialog, CleansTheListInOrder)
{
    CProject project;
    project.objects.meshes.push_back(surface("North", {"Top", "Base"}));
    project.objects.grids.push_back(grid("DEM"));
    CCleanSelectionDlg dlg(nullptr);
    dlg.m_project = &project;
    dlg.FillTree();
    LogCatcher catcher;
    press(dlg.m_cleanButt);

    press(dlg.m_addAllButt);
    dlg.m_chosenList->SetSelection(0);
    press(dlg.m_removeSelButt);  // only the grid is left
    press(dlg.m_cleanButt);
    EXPECT_TRUE(catcher.shown.empty());
    ASSERT_EQ(catcher.answers.seen().size(), 2u);
    for (const ModalAnswerer::Seen& message : catcher.answers.seen())
    {
        EXPECT_EQ(message.title, "Cleaning and repairing");
        EXPECT_EQ(message.message, "Nothing was chosen to clean: add surfaces or layers to the list first.");
    }

    wxTreeItemIdValue cookie;
    const wxTreeItemId north = dlg.m_objTree->GetFirstChild(dlg.m_root, cookie);
    dlg.m_objTree->SelectItem(dlg.m_objTree->GetLastChild(north));
    press(dlg.m_addSelButt);
    press(dlg.m_addAllButt);
    click(dlg.m_mergeCheck);
    dlg.m_radiusText->ChangeValue(wxS("0.5"));
    press(dlg.m_cleanButt);
    ASSERT_EQ(catcher.shown.size(), 1u);
    const std::string& log = catcher.shown[0];
    // Base alone, then North's Top and Base; the list stays for another run.
    const size_t base1 = log.find("name: Base\nVertices before cleaning 17\n");
    const size_t top = log.find("name: Top\n");
    const size_t base2 = log.find("name: Base\nVertices before cleaning 16\n");
    EXPECT_EQ(base1, 0u);
    EXPECT_NE(top, std::string::npos);
    EXPECT_NE(base2, std::string::npos);
    EXPECT_LT(top, base2);
    EXPECT_EQ(dlg.m_chosenList->GetCount(), 3u);
}

TEST(CleanSelectionDialog, EmptySceneGivesEmptyTree)
{
    CProject project;
    CCleanSelectionDlg dlg(nullptr);
    dlg.m_project = &project;
    dlg.FillTree();
    EXPECT_EQ(dlg.m_objTree->GetChildrenCount(dlg.m_root), 0u);
    press(dlg.m_addAllButt);
    press(dlg.m_addSelButt);
    EXPECT_EQ(dlg.m_chosenList->GetCount(), 0u);
}
