// Recent-file histories and window placement: read at start-up, missing files
// dropped, menus kept in step, written to "config.ini" when the program ends.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include "../support/EventPump.h"
#include "../support/ModalAnswerer.h"
#include "../support/TestLog.h"
#include "AppTestSupport.h"
#include "app/orvex_viewerApp.h"
#include "app/orvex_viewerFrame.h"
#include "model/CConfiguration.h"
#include "model/WxUtf8.h"

namespace
{
// Checks how the lists of recent projects and imports pass between "config.ini", the configuration
// object and the two menus. Each test calls start() itself, which lets one of them write a
// configuration file beforehand. Histories are changed through CConfiguration or by menu events,
// then read back from the lists and from the menus. Import options lie in a second list beside the
// import history, where equal indices belong together, so both must move, shrink and empty in
// step. What is saved can be read from the file only after quit().
std::vector<std::string> menuLabels(wxMenu* menu)
{
    std::vector<std::string> labels;
    // A separator has no label text, so it gets a visible mark of its own in the result.
    for (wxMenuItem* item : menu->GetMenuItems())
        labels.push_back(item->IsSeparator() ? "---" : toUtf8(item->GetItemLabelText()));
    return labels;
}

class HistoryTest : public FrameFixture
{
protected:
    // Creates the file because start-up drops entries whose files are missing. The content is a
    // mere placeholder. The name is appended to the folder path as it is, with no separator added.
    wxString existingFile(const char* name)
    {
        const wxString path = dir.path() + toWx(name);
        writeFile(path, "x");
        return path;
    }
};
} // namespace

TEST_F(HistoryTest, FirstStartHasEmptyHistoriesAndQuitWritesEverything)
{
    start();
    CConfiguration* cfg = frame->Configuration();
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(menuLabels(drive(frame).recentProjectsMenu()), std::vector<std::string>{"Clear"});
    EXPECT_EQ(menuLabels(drive(frame).recentImportMenu()), std::vector<std::string>{"Clear"});

    const wxString p1 = existingFile("one.orvw");
    const wxString p2 = existingFile("two.orvw");
    const wxString surf = existingFile("surface.ts");
    const wxString grid = existingFile("grid.asc");
    cfg->addProjectToHistory(p1);
    cfg->addProjectToHistory(p2);
    // The two flags are flipYZ and corrNorm. The grid is added last, so it becomes entry 0 with 0
    // and 1, and the surface moves to entry 1 with 1 and 0, as the saved groups below show.
    cfg->addImportToHistory(surf, true, false);
    cfg->addImportToHistory(grid, false, true);
    // Projects: newest first behind "Clear" and a separator.
    ASSERT_EQ(drive(frame).recentProjectsMenu()->GetMenuItemCount(), 4u);
    EXPECT_TRUE(drive(frame).recentProjectsMenu()->FindItemByPosition(1)->IsSeparator());
    // "Clear" and the separator take positions 0 and 1, so history entry n sits at position n + 2
    // and has the id base + n.
    EXPECT_EQ(drive(frame).recentProjectsMenu()->FindItemByPosition(2)->GetId(), CConfiguration::PROJECT_HISTORY_ID_BASE);
    EXPECT_EQ(drive(frame).recentImportMenu()->FindItemByPosition(3)->GetId(), CConfiguration::IMPORT_HISTORY_ID_BASE + 1);

    // A first start opens maximised over the settings' default placement,
    // which is what the window goes back to when restored.
    EXPECT_TRUE(frame->IsMaximized());
    // Written as fixed numbers because a maximised window reports its enlarged size, while the
    // file must hold the placement to go back to.
    const wxPoint pos(0, 0);
    const wxSize size(1024, 768);
    quit();

    const std::string ini = readFile(dir.configPath());
    ASSERT_FALSE(ini.empty());
    const std::string p1s = toUtf8(p1), p2s = toUtf8(p2);
    // The plain literals are wrapped in std::string because all elements of such a list must have
    // one type. Each piece spans whole lines, so the order of the keys is checked too. Paths are
    // numbered from 1 but option groups from 0: file1 belongs to File0.
    for (const std::string& piece :
         {"[FileHistory/Projects]\nfile1=" + p2s + "\nfile2=" + p1s + "\nfile3=\n",
          "[FileHistory/Projects/FileHistory/Meshes]\nfile1=" + toUtf8(grid) + "\nfile2=" + toUtf8(surf) +
              "\n",
          std::string("[FileHistory/Meshes/File0]\nflipYZ=0\ncorrNorm=1\n"),
          std::string("[FileHistory/Meshes/File1]\nflipYZ=1\ncorrNorm=0\n"),
          std::string("[Layout]\nWndMax=1\n"),
          "[Layout/WndPos]\nX=" + std::to_string(pos.x) + "\nY=" + std::to_string(pos.y) + "\n",
          "[Layout/WndDim]\nW=" + std::to_string(size.x) + "\nH=" + std::to_string(size.y) + "\n"})
        EXPECT_NE(ini.find(piece), std::string::npos) << "missing:\n" << piece << "\nin:\n" << ini;
    // Ten slots are the limit, so no eleventh key may appear.
    EXPECT_EQ(ini.find("file11="), std::string::npos);
}

TEST_F(HistoryTest, MissingFilesAreDroppedAtStartAndFlagsStayWithTheirEntries)
{
    const wxString kept = existingFile("kept.orvw");
    const wxString keptImport = existingFile("kept.ts");
    const std::string gone1 = toUtf8((dir.path() + wxS("gone1.orvw")));
    const std::string gone2 = toUtf8((dir.path() + wxS("gone2.orvw")));
    // Three projects, two of them missing (next to each other); three imports,
    // the first missing, the kept one without its correct-normals key.
    writeFile(dir.configPath(), "[FileHistory]\nmaxFiles=10\n"
                                "[FileHistory/Projects]\nfile1=" + toUtf8(kept) + "\nfile2=" + gone1 +
                                    "\nfile3=" + gone2 +
                                    "\n"
                                    "[FileHistory/Projects/FileHistory/Meshes]\nfile1=" + gone1 + ".ts\nfile2=" +
                                    toUtf8(keptImport) +
                                    "\n"
                                    "[FileHistory/Meshes/File0]\nflipYZ=0\ncorrNorm=0\n"
                                    "[FileHistory/Meshes/File1]\nflipYZ=1\n"
                                    "[Layout]\nWndMax=0\n[Layout/WndPos]\nX=10\nY=20\n[Layout/WndDim]\nW=700\nH=500\n");
    // Must come after the file is written, as the histories are read at start-up.
    start();
    wxMenu* projects = drive(frame).recentProjectsMenu();
    ASSERT_EQ(projects->GetMenuItemCount(), 3u);
    EXPECT_EQ(projects->FindItemByPosition(0)->GetItemLabelText(), wxS("Clear"));
    EXPECT_TRUE(projects->FindItemByPosition(1)->IsSeparator());
    // Looks for the name inside the label, so it does not matter what else the label carries.
    EXPECT_NE(projects->FindItemByPosition(2)->GetItemLabelText().Find(wxS("kept.orvw")), wxNOT_FOUND);
    // With two missing files side by side, removing the first moves the second into its place; a
    // loop that then simply stepped on would overlook it.
    EXPECT_EQ(frame->Configuration()->projectHistory.getCount(), 1u);

    ASSERT_EQ(frame->Configuration()->importHistory.getCount(), 1u);
    EXPECT_EQ(frame->Configuration()->importHistory.getFile(0), keptImport);
    // The kept import was entry 1 and is now entry 0. Its flipYZ must still be on: the value 0
    // would mean that it had picked up the options of the dropped entry.
    ASSERT_EQ(frame->Configuration()->importFlags.size(), 1u);
    EXPECT_TRUE(frame->Configuration()->importFlags[0].flipYZ);
    EXPECT_FALSE(frame->Configuration()->importFlags[0].corrNorm); // missing key reads as off
    EXPECT_EQ(frame->GetSize(), wxSize(700, 500));
}

TEST_F(HistoryTest, AddingMovesEntriesWithTheirFlagsAndFullHistoriesDropTheOldest)
{
    start();
    CConfiguration* cfg = frame->Configuration();
    const wxString a = existingFile("a.ts"), b = existingFile("b.ts");
    cfg->addImportToHistory(a, true, true);
    cfg->addImportToHistory(b, false, false);
    // The list goes from b, a to a, b and keeps its two entries, so adding a known file replaces
    // its old entry.
    cfg->addImportToHistory(a, false, true); // moves to the front with its new options
    ASSERT_EQ(cfg->importHistory.getCount(), 2u);
    EXPECT_EQ(cfg->importHistory.getFile(0), a);
    EXPECT_FALSE(cfg->getImportFlags(0).flipYZ);
    EXPECT_TRUE(cfg->getImportFlags(0).corrNorm);
    EXPECT_FALSE(cfg->getImportFlags(1).flipYZ); // b keeps its own
    EXPECT_FALSE(cfg->getImportFlags(7).corrNorm); // no entry: off

    // Adds f0 to f11, with flipYZ on for even numbers. Ten entries fit, so f2 to f11 remain, while
    // a, b, f0 and f1 drop out. Entry 0 is then f11 with the flag off, and entry 1 is f10 with it
    // on.
    for (int i = 0; i < 12; ++i)
        cfg->addImportToHistory(existingFile(("f" + std::to_string(i) + ".ts").c_str()), i % 2 == 0, false);
    EXPECT_EQ(cfg->importHistory.getCount(), 10u);
    EXPECT_EQ(cfg->importFlags.size(), 10u);
    EXPECT_TRUE(cfg->importHistory.getFile(0).EndsWith(wxS("f11.ts")));
    EXPECT_FALSE(cfg->getImportFlags(0).flipYZ);
    EXPECT_TRUE(cfg->getImportFlags(1).flipYZ);

    const wxString p = existingFile("p.orvw");
    cfg->addProjectToHistory(p);
    cfg->addProjectToHistory(p);
    EXPECT_EQ(cfg->projectHistory.getCount(), 1u);
    // Removing a path that is not in the list must leave the list as it was.
    cfg->removeProjectFromHistory(dir.path() + wxS("not-there.orvw"));
    EXPECT_EQ(cfg->projectHistory.getCount(), 1u);
    cfg->removeProjectFromHistory(p);
    EXPECT_EQ(cfg->projectHistory.getCount(), 0u);
    EXPECT_EQ(menuLabels(drive(frame).recentProjectsMenu()), std::vector<std::string>{"Clear"});
}

TEST_F(HistoryTest, ClearAsksAndEmptiesTheMenu)
{
    start();
    CConfiguration* cfg = frame->Configuration();
    wxCommandEvent clearProjects(wxEVT_MENU, orvex_viewerFrame::ID_CLEARPROJECTHISTORYITEM);
    wxCommandEvent clearImports(wxEVT_MENU, orvex_viewerFrame::ID_CLEARIMPORTHISTORYITEM);
    {
        // Empty history: no question.
        ModalAnswerer answers(wxID_YES);
        // An answer is at hand in case a dialog does open, so a failure shows up in the record and
        // does not leave the test waiting.
        frame->ProcessWindowEvent(clearProjects);
        EXPECT_TRUE(answers.seen().empty());
    }
    cfg->addProjectToHistory(existingFile("a.orvw"));
    cfg->addProjectToHistory(existingFile("b.orvw"));
    cfg->addImportToHistory(existingFile("c.ts"), true, false);
    {
        ModalAnswerer answers(wxID_NO);
        // Answering "No" must leave both the list and the menu untouched: two entries, plus
        // "Clear" and the separator.
        frame->ProcessWindowEvent(clearProjects);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].title, "Confirm");
        EXPECT_EQ(answers.seen()[0].message, "Clear the project file history?");
        EXPECT_EQ(cfg->projectHistory.getCount(), 2u);
        EXPECT_EQ(drive(frame).recentProjectsMenu()->GetMenuItemCount(), 4u);
    }
    {
        // A new answerer starts with an empty record, so the two questions counted below are one
        // for projects and one for imports.
        ModalAnswerer answers(wxID_YES);
        frame->ProcessWindowEvent(clearProjects);
        EXPECT_EQ(cfg->projectHistory.getCount(), 0u);
        EXPECT_EQ(menuLabels(drive(frame).recentProjectsMenu()), std::vector<std::string>{"Clear"});
        frame->ProcessWindowEvent(clearImports);
        ASSERT_EQ(answers.seen().size(), 2u);
        EXPECT_EQ(answers.seen()[1].message, "Clear the import file history?");
        EXPECT_EQ(cfg->importHistory.getCount(), 0u);
        // The options must go with the paths, or the next import added would sit beside stale
        // ones.
        EXPECT_TRUE(cfg->importFlags.empty());
        EXPECT_EQ(menuLabels(drive(frame).recentImportMenu()), std::vector<std::string>{"Clear"});
    }
    // Changing the histories does not count as changing the project, so the title stays as it was
    // at start-up.
    EXPECT_EQ(frame->GetTitle(), wxS("untitled - Orvex"));
}
