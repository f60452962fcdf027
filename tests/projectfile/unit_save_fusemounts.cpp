// Projects on the file systems of USB sticks: real exFAT and FAT, mounted
// through FUSE, which have no hard links, answer renameat2 flags with
// EINVAL and find names without regard to case. A project is saved there,
// changed, renamed and deleted from, killed in the middle of a save and
// opened again, and every object comes back; a rename that would give two
// boreholes one file is refused. Without a mount (not root, no /dev/fuse or
// loop device) the tests skip and say why.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "../support/ChildProcess.h"
#include "../support/FuseMount.h"
#include "../support/StickTest.h"
#include "SaveFileState.h"
#include "SaveScenario.h"
#include "projectfile/SaveJournal.h"

using namespace save_scenario;
using test_fuse::FuseMount;

namespace
{
// After each test a FAT image is looked at with fsck.fat (StickTest.h).
using SaveOnStick = test_fuse::StickTest;

std::map<std::string, std::string> filesUnder(const std::string& dir)
{
    waitWhileFuseHidden(dir, true);
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            out[e.path().string()] = readAll(e.path().string());
    return out;
}

} // namespace

TEST_P(SaveOnStick, AProjectIsSavedChangedRenamedAndDeletedFromAndOpensWhole)
{
    const std::string dir = place("site_folder");
    saveOld(dir);
    const Contents newOne = newContents(dir);
    FileProject p;
    changeToNew(p, dir);
    wxString reason;
    // The backups' folder is renamed before they go on exFAT through FUSE,
    // and never on fusefat, which loses what a folder it renames holds.
    ResetHook reset;
    bool setAside = false;
    SaveJournal::setStepHook([&setAside](const char* kind) {
        setAside = setAside || std::string(kind) == "rename-folder";
        return true;
    });
    ASSERT_TRUE(p.save(wx(dir + "/site.orvw"), &reason)) << reason;
    SaveJournal::setStepHook(nullptr);
    EXPECT_EQ(setAside, GetParam() == test_fuse::Kind::ExFat);
    expectOldOrNew(dir, newOne, nullptr);

    // "B5" renamed "b4" beside "B4": the stick would give both one file.
    const auto before = filesUnder(dir);
    FileProject opened;
    ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
    boreholeNamed(opened, "B5")->name = "b4";
    EXPECT_FALSE(opened.save(wxString(), &reason));
    EXPECT_NE(reason.Find(wxS("\"B4\" and \"b4\" differ only in case")), wxNOT_FOUND) << reason;
    EXPECT_EQ(filesUnder(dir), before);

    // A name changed only in case keeps its one file.
    boreholeNamed(opened, "b4")->name = "B5";
    boreholeNamed(opened, "B1")->name = "b1";
    ASSERT_TRUE(opened.save(wxString(), &reason)) << reason;
    FileProject again;
    ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(again), contentsOf(opened));
    EXPECT_EQ(entriesOf(dir + "/site/Boreholes").size(), 4u);
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
}

TEST_P(SaveOnStick, ARenameWhoseUnitsStayTheSameTakesTheOldFileAway)
{
    expectARenameTakesTheOldFileAway(place("renamed"));
}

TEST_P(SaveOnStick, AFileToRemoveThatIsANewFileUnderAnotherSpellingStays)
{
    // A save that renamed "B1" to "b1" (its units as they were) and was
    // killed once its project file was in place: on the stick "B1.bhf" and
    // "b1.bhf" are one file, which holds the bytes both the removal and the
    // new file name. The open finishes the save and keeps that file.
    const std::string dir = place("case_only");
    const Contents oldOne = saveOld(dir);
    const std::string file = dir + "/site/Boreholes/B1.bhf";
    const std::string bytes = readAll(file);
    const std::string project = readAll(dir + "/site.orvw");
    const auto proof = [](const std::string& content) {
        return std::to_string(content.size()) + " " + save_files::hex16(SaveJournal::hashOf(content)) + " 0";
    };
    save_files::writeText(dir + "/.site.orvw.journal",
                          "orvex save journal 3\ntoken 0123456789abcdef\nsaver elsewhere 12 1700000000\n"
                          "project site.orvw\nmove B b1.bhf " + proof(bytes) + "\nremove B B1.bhf " + proof(bytes) +
                              "\nplanned\nnew " + proof(bytes) + " " + proof(bytes) + "\nproject-new " +
                              proof(project) + "\nstaged\n");
    FileProject opened;
    ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
    EXPECT_NE(opened.recoveryNotice.find("it was finished"), std::string::npos) << opened.recoveryNotice;
    EXPECT_EQ(contentsOf(opened), oldOne);
    EXPECT_EQ(readAll(file), bytes);
    EXPECT_EQ(entriesOf(dir + "/site/Boreholes").size(), 4u);
}

TEST_P(SaveOnStick, ASaveKilledAtAnyStageIsSettledByTheNextOpen)
{
    std::vector<std::string> names;
    {
        const std::string dir = place("count");
        saveOld(dir);
        SaveJournal::setStepHook([&names](const char* step) {
            names.push_back(step);
            return true;
        });
        FileProject p;
        changeToNew(p, dir);
        const bool saved = p.save(wx(dir + "/site.orvw"));
        SaveJournal::setStepHook(nullptr);
        ASSERT_TRUE(saved);
    }
    // While the files are written, as the plan goes in and as the journal
    // says they are staged, among the moves, just before the project file
    // goes in and just after.
    std::vector<int> stages;
    const auto first = [&](const char* kind, int from) {
        for (int k = from; k < static_cast<int>(names.size()); ++k)
            if (names[static_cast<size_t>(k)] == kind)
                return k;
        return -1;
    };
    int projectRename = static_cast<int>(names.size()) - 1;
    while (projectRename > 0 && names[static_cast<size_t>(projectRename)] != "rename")
        --projectRename;
    const int staged = first("journal", 0);
    ASSERT_GT(staged, 0);
    for (const int at : {first("create", 0) + 2, staged, staged + 2, (staged + projectRename) / 2, projectRename,
                         projectRename + 1})
    {
        SCOPED_TRACE("killed before step " + std::to_string(at) + " (" + names[static_cast<size_t>(at)] + ") of " +
                     std::to_string(names.size()));
        const std::string dir = place("killed_" + std::to_string(at));
        const Contents oldOne = saveOld(dir);
        const Contents newOne = newContents(dir);
        killSaveAt(dir, at);
        expectOldOrNew(dir, oldOne, &newOne);
    }
}

TEST_P(SaveOnStick, ASaveKilledAtItsFirstMoveIsSettledWhateverTheStickDidToItsFolders)
{
    struct Case
    {
        const char* what;
        // Changes the folders of the killed save in dir; answers what the
        // open is to leave of them.
        std::function<std::vector<std::string>(const std::string& dir)> change;
    };
    const Case cases[] = {
        // The stick numbers files as it looks them up, so a file the save
        // wrote may come back under another inode number; a byte-identical
        // copy of it does so for sure.
        {"its scratch files come back as other files",
         [](const std::string& dir) {
             EXPECT_GT(replaceByCopies(dir), 8);
             return std::vector<std::string>{};
         }},
        // A computer that shows the stick's folders may leave a file of its
        // own there (".DS_Store"), and fusefat answers the removal of a
        // folder that is not empty with EPERM: that folder stays, with the
        // file.
        {"another computer's file in the save's own folder",
         [](const std::string& dir) {
             std::string own;
             for (const std::string& name : entriesOf(dir + "/site/Boreholes"))
                 if (SaveJournal::endsWith(name, ".new"))
                     own = "/site/Boreholes/" + name;
             EXPECT_FALSE(own.empty());
             std::ofstream(dir + own + "/.DS_Store") << "another computer's";
             return std::vector<std::string>{own};
         }},
    };
    const int at = firstRename(stepKindsOfSave(place("count")));
    ASSERT_GT(at, 0);
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string dir = place("killed_first_move_" + std::to_string(n++));
        const Contents oldOne = saveOld(dir);
        const Contents newOne = newContents(dir);
        killSaveAt(dir, at);
        const std::vector<std::string> kept = c.change(dir);
        {
            FileProject opened;
            ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
            EXPECT_EQ(contentsOf(opened), oldOne);
            EXPECT_NE(opened.recoveryNotice.find("it was undone"), std::string::npos) << opened.recoveryNotice;
            EXPECT_EQ(leftovers(dir), kept);
        }
        FileProject p;
        changeToNew(p, dir);
        wxString reason;
        ASSERT_TRUE(p.save(wx(dir + "/site.orvw"), &reason)) << reason;
        FileProject again;
        ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
        EXPECT_EQ(contentsOf(again), newOne);
        EXPECT_EQ(leftovers(dir), kept);
    }
}

TEST_P(SaveOnStick, AFileRemovedWhileOpenIsLookedAtOnceItsLastCloseIsDone)
{
    // libfuse keeps a file removed while it is open under a name of its own
    // until the driver has handled its last close, which fusefat gets after
    // close() has returned (the lock file, removed as it is let go, showed
    // so after an open). A look at the project's folders waits for that
    // name to go, and lists it while the file stays open.
    const std::string dir = place("site_folder");
    saveOld(dir);
    const std::string lock = dir + "/.site.orvw.lock";
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::unlink(lock.c_str()), 0);
    std::vector<std::string> hidden;
    for (const auto& e : fs::directory_iterator(dir))
        if (isFuseHidden(e.path().filename().string()))
            hidden.push_back("/" + e.path().filename().string());
    ASSERT_EQ(hidden.size(), 1u) << "the removed file is not kept under a hidden name";
    EXPECT_EQ(leftovers(dir, 100), hidden);
    std::thread closer([fd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::close(fd);
    });
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
    closer.join();
}

INSTANTIATE_TEST_SUITE_P(Sticks, SaveOnStick, ::testing::Values(test_fuse::Kind::ExFat, test_fuse::Kind::Fat),
                         [](const ::testing::TestParamInfo<test_fuse::Kind>& info) {
                             return std::string(info.param == test_fuse::Kind::ExFat ? "ExFat" : "Fat");
                         });
