// Projects on the file systems of USB sticks: real exFAT and FAT, mounted
// through FUSE, which have no hard links, answer renameat2 flags with
// EINVAL and find names without regard to case. A project is saved there,
// changed, renamed and deleted from, killed in the middle of a save and
// opened again, and every object comes back; a rename that would give two
// boreholes one file is refused. Without a mount (not root, no /dev/fuse or
// loop device) the tests skip and say why.
#include <gtest/gtest.h>

#include <algorithm>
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

// Writes the journal of a save that renamed one borehole's file from
// `removed` to `moved` (the same bytes, its units as they were) and was
// killed once the new files and the project file were staged.
void writeStagedRenameJournal(const std::string& dir, const std::string& moved, const std::string& removed,
                              const std::string& bytes, const std::string& project)
{
    const auto proof = [](const std::string& content) {
        return std::to_string(content.size()) + " " + save_files::hex16(SaveJournal::hashOf(content)) + " 0";
    };
    save_files::writeText(dir + "/.site.orvw.journal",
                          "orvex save journal 3\ntoken 0123456789abcdef\nsaver elsewhere 12 1700000000\n"
                          "project site.orvw\nmove B " + moved + " " + proof(bytes) + "\nremove B " + removed + " " +
                              proof(bytes) + "\nplanned\nnew " + proof(bytes) + " " + proof(bytes) +
                              "\nproject-new " + proof(project) + "\nstaged\n");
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

TEST_P(SaveOnStick, NamesWithCharactersSticksRefuseInFileNamesAreSavedAndOpenAsTheyWere)
{
    // Every printable character FAT and exFAT refuse, and names whose file
    // names come near those of others.
    const std::string dir = place("refused_characters");
    FileProject p;
    float x = 0.0f;
    for (const std::string name : {"BH3: deep?", "a\"b*c<d>e|f\\g/h", "a:b", "a%3Ab", "a%253Ab"})
    {
        addBorehole(p, name, x += 10.0f);
        addSection(p, name, x);
    }
    wxString reason;
    ASSERT_TRUE(p.save(wx(dir + "/site.orvw"), &reason)) << reason;
    {
        FileProject opened;
        ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
        EXPECT_EQ(contentsOf(opened), contentsOf(p));
        boreholeNamed(opened, "BH3: deep?")->name = "BH3: deeper?";
        sectionNamed(opened, "a:b")->name = "a:b?";
        ASSERT_TRUE(opened.save(wxString(), &reason)) << reason;
        boreholeNamed(p, "BH3: deep?")->name = "BH3: deeper?";
        sectionNamed(p, "a:b")->name = "a:b?";
    }
    FileProject again;
    ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(again), contentsOf(p));
    EXPECT_EQ(entriesOf(dir + "/site/Boreholes").size(), 5u);
    EXPECT_EQ(entriesOf(dir + "/site/CrossSections").size(), 5u);
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
}

TEST_P(SaveOnStick, ANameTheSticksFileSystemRefusesIsToldWithItsObjectAndChangesNothing)
{
    // fusefat takes no name outside ASCII (a FAT driver of the kernel
    // does); exFAT takes them.
    const std::string dir = place("refused_name");
    saveOld(dir);
    const auto before = filesUnder(dir);
    FileProject p;
    ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
    boreholeNamed(p, "B1")->name = "S\xC3\xBC" "d";
    wxString reason;
    if (GetParam() == test_fuse::Kind::ExFat)
    {
        ASSERT_TRUE(p.save(wxString(), &reason)) << reason;
        FileProject opened;
        ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
        EXPECT_EQ(contentsOf(opened), contentsOf(p));
        return;
    }
    EXPECT_FALSE(p.save(wxString(), &reason));
    const std::string said = toUtf8(reason);
    EXPECT_NE(said.find("the borehole \"S\xC3\xBC" "d\" cannot be saved here: the file system of the folder \""),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("/site/Boreholes\" does not take the file name \"S\xC3\xBC" "d.bhf\" (" +
                        std::string(std::strerror(EPERM)) + "); rename it"),
              std::string::npos)
        << said;
    EXPECT_EQ(filesUnder(dir), before);
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});

    // Two such names: both are told at once.
    addSection(p, "\xCE\xA9", 9.0f);
    EXPECT_FALSE(p.save(wxString(), &reason));
    EXPECT_NE(toUtf8(reason).find("the borehole \"S\xC3\xBC" "d\" (\""), std::string::npos) << reason;
    EXPECT_NE(toUtf8(reason).find("the cross section \"\xCE\xA9\" (\""), std::string::npos) << reason;
    EXPECT_EQ(filesUnder(dir), before);

    // Renamed to names the stick takes, the project saves.
    boreholeNamed(p, "S\xC3\xBC" "d")->name = "Sued";
    sectionNamed(p, "\xCE\xA9")->name = "Omega";
    ASSERT_TRUE(p.save(wxString(), &reason)) << reason;
    FileProject opened;
    ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(opened), contentsOf(p));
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
    writeStagedRenameJournal(dir, "b1.bhf", "B1.bhf", bytes, project);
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
        if (kept.empty())
            continue;
        // The other computer's file removed by hand: the next open finds
        // the folder empty and removes it.
        fs::remove(dir + kept.front() + "/.DS_Store");
        FileProject last;
        ASSERT_TRUE(last.load(wx(dir + "/site.orvw")));
        EXPECT_EQ(contentsOf(last), newOne);
        EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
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

namespace
{
// Names beyond ASCII on exFAT, which folds them by an up-case table of its
// own: "ΓΕΩΣ.bhf" and "γεως.bhf" are one file there (both sigmas are "Σ"),
// "ǅ" and "ǆ" are two. (fusefat takes no name beyond ASCII.) The driver
// lists a file as it was last named: a rename over another spelling of it
// takes the new spelling, and O_EXCL finds any spelling.
class SaveOnExFat : public test_fuse::StickTest
{
};

// A project of boreholes of those names and one section, saved in dir.
Contents saveNamed(const std::string& dir, const std::vector<std::string>& boreholes)
{
    FileProject p;
    float x = 0.0f;
    for (const std::string& name : boreholes)
        addBorehole(p, name, x += 10.0f);
    addSection(p, "S1", 1.0f);
    wxString reason;
    EXPECT_TRUE(p.save(wx(dir + "/site.orvw"), &reason)) << reason;
    return contentsOf(p);
}

std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// The project opened from dir, saved again as it opened, and opened once
// more: what each open shows.
void expectOpensAndSavesAs(const std::string& dir, const Contents& expected)
{
    FileProject opened;
    ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(opened), expected);
    wxString reason;
    ASSERT_TRUE(opened.save(wxString(), &reason)) << reason;
    FileProject again;
    ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(again), expected);
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
}
} // namespace

TEST_P(SaveOnStick, ALongNameAndANameSpeltLikeAShortAliasAreSavedApart)
{
    // FAT gives a long name a short alias such as "BOREHO~1.BHF"; a name
    // spelt like one is asked of the folder. The stick keeps the two files
    // apart (it takes another alias), so both save and open as they were.
    const std::string dir = place("short_alias");
    FileProject p;
    addBorehole(p, "Borehole long name", 10.0f);
    addBorehole(p, "BOREHO~1", 20.0f);
    wxString reason;
    ASSERT_TRUE(p.save(wx(dir + "/site.orvw"), &reason)) << reason;
    EXPECT_EQ(entriesOf(dir + "/site/Boreholes"),
              (std::vector<std::string>{"BOREHO~1.bhf", "Borehole long name.bhf"}));
    expectOpensAndSavesAs(dir, contentsOf(p));
}

TEST_P(SaveOnStick, AJournalOfNulBytesLeftByAPowerCutIsRemovedByTheNextOpenOrSave)
{
    // A power cut leaves the journal's size on the stick but not its bytes,
    // which read as NUL bytes: from the start, or from inside its plan. The
    // save had moved nothing; the next open or save removes the journal,
    // says so, and the project saves again.
    const std::string head =
        "orvex save journal 3\ntoken 0123456789abcdef\nsaver elsewhere 12 1700000000\nproject site.orvw\n";
    const std::string nul(4096, '\0');
    const std::pair<const char*, std::string> journals[] = {
        {"NUL bytes from the start", nul},
        {"NUL bytes from inside its plan", head + "move B B1.bhf -\nmove C S1.cs" + nul},
    };
    int n = 0;
    for (const auto& [what, text] : journals)
        for (const bool bySave : {false, true})
        {
            SCOPED_TRACE(std::string(what) + (bySave ? ", settled by a save" : ", settled by an open"));
            const std::string dir = place("nul_journal_" + std::to_string(n++));
            const Contents oldOne = saveOld(dir);
            const std::string journal = dir + "/.site.orvw.journal";
            FileProject p;
            if (bySave)
                ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
            const auto before = filesUnder(dir);
            save_files::writeText(journal, text);
            wxString reason;
            if (bySave)
            {
                boreholeNamed(p, "B1")->getUnit(0)->topPoint.z = 7.0f;
                boreholeNamed(p, "B1")->modified = true;
                ASSERT_TRUE(p.save(wxString(), &reason)) << reason;
            }
            else
            {
                ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
                EXPECT_EQ(contentsOf(p), oldOne);
                EXPECT_EQ(filesUnder(dir), before);
            }
            EXPECT_NE(p.recoveryNotice.find("before it wrote any file; its journal was removed"), std::string::npos)
                << p.recoveryNotice;
            EXPECT_FALSE(fs::exists(journal));
            ASSERT_TRUE(p.save(wxString(), &reason)) << reason;
            expectOpensAndSavesAs(dir, contentsOf(p));
        }
}

TEST_P(SaveOnExFat, ARenameTheStickTakesForTheSameNameKeepsItsFile)
{
    // A borehole renamed, its units as they were, to a name the stick
    // takes for the same file: the save says it saved, and it did.
    const std::pair<const char*, const char*> renames[] = {{"ΓΕΩΣ", "γεως"}, {"Νοτοσ", "Νοτος"}};
    int n = 0;
    for (const auto& [from, to] : renames)
    {
        SCOPED_TRACE(std::string(from) + " renamed " + to);
        const std::string dir = place("greek_rename_" + std::to_string(n++));
        saveNamed(dir, {from, "B1"});
        FileProject p;
        ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
        boreholeNamed(p, from)->name = to;
        wxString reason;
        ASSERT_TRUE(p.save(wxString(), &reason)) << reason;
        EXPECT_EQ(entriesOf(dir + "/site/Boreholes"), sorted({"B1.bhf", std::string(to) + ".bhf"}));
        expectOpensAndSavesAs(dir, contentsOf(p));
    }
}

TEST_P(SaveOnExFat, ARenameTheStickTakesForTheSameNameKeepsItsFileThroughASaveKilledAfterItsProjectFile)
{
    // The save of "ΓΕΩΣ" renamed "γεως" with "B3" deleted, killed at each
    // step after its project file went in (its backups and removals): the
    // next open finishes it, and the renamed borehole keeps its file.
    const auto change = [](FileProject& p, const std::string& dir) {
        ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
        boreholeNamed(p, "ΓΕΩΣ")->name = "γεως";
        p.deleteBorehole(boreholeNamed(p, "B3"));
    };
    Contents expected;
    const std::string counted = place("greek_killed_count");
    saveNamed(counted, {"ΓΕΩΣ", "B1", "B3"});
    const std::vector<std::string> kinds = stepKindsOf([&] {
        FileProject p;
        change(p, counted);
        ASSERT_TRUE(p.save(wxString()));
        expected = contentsOf(p);
    });
    const int projectRename = lastStepOfKind(kinds, "rename");
    ASSERT_GT(projectRename, 0);
    ASSERT_LT(projectRename + 2, static_cast<int>(kinds.size())) << "no removal after the project file";
    for (int at = projectRename + 1; at < static_cast<int>(kinds.size()); ++at)
    {
        SCOPED_TRACE("killed before step " + std::to_string(at) + " (" + kinds[static_cast<size_t>(at)] + ")");
        const std::string dir = place("greek_killed_" + std::to_string(at));
        saveNamed(dir, {"ΓΕΩΣ", "B1", "B3"});
        killChangedSaveAt(dir, at, [&](FileProject& p) { change(p, dir); });
        {
            FileProject opened;
            ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
            EXPECT_EQ(contentsOf(opened), expected) << opened.recoveryNotice;
        }
        EXPECT_EQ(entriesOf(dir + "/site/Boreholes"), sorted({"B1.bhf", "γεως.bhf"}));
        expectOpensAndSavesAs(dir, expected);
    }
}

TEST_P(SaveOnExFat, ARenameTheStickTakesForTheSameNameIsUndoneThroughAnUndoCutShort)
{
    // The save of "ΓΕΩΣ" renamed "γεως", killed as its project file was to
    // go in: the new file holds the bytes of the one it replaced, so once
    // an undo put the backup back, the file in place is both. The open
    // that undoes it is killed at each of its steps, and the next open
    // finishes the undo.
    const auto change = [](FileProject& p, const std::string& dir) {
        ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
        boreholeNamed(p, "ΓΕΩΣ")->name = "γεως";
        boreholeNamed(p, "Νοτοσ")->name = "Νοτος";
    };
    const std::vector<std::string> names = {"ΓΕΩΣ", "Νοτοσ", "B1"};
    const std::string counted = place("greek_undo_count");
    saveNamed(counted, names);
    const int projectRename = lastStepOfKind(stepKindsOf([&] {
                                                 FileProject p;
                                                 change(p, counted);
                                                 ASSERT_TRUE(p.save(wxString()));
                                             }),
                                             "rename");
    ASSERT_GT(projectRename, 0);
    const auto killSave = [&](const std::string& dir) {
        killChangedSaveAt(dir, projectRename, [&](FileProject& p) { change(p, dir); });
    };
    int openSteps = 0;
    {
        const std::string dir = place("greek_undo_steps");
        saveNamed(dir, names);
        killSave(dir);
        ResetHook reset;
        SaveJournal::setStepHook([&openSteps](const char*) {
            ++openSteps;
            return true;
        });
        FileProject p;
        ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
        EXPECT_NE(p.recoveryNotice.find("it was undone"), std::string::npos) << p.recoveryNotice;
    }
    ASSERT_GT(openSteps, 2);
    for (int at = 0; at < openSteps; ++at)
    {
        SCOPED_TRACE("open killed at step " + std::to_string(at) + " of " + std::to_string(openSteps));
        const std::string dir = place("greek_undo_" + std::to_string(at));
        const Contents oldOne = saveNamed(dir, names);
        killSave(dir);
        killOpenAt(dir + "/site.orvw", at);
        {
            FileProject opened;
            ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
            EXPECT_EQ(contentsOf(opened), oldOne);
            EXPECT_FALSE(opened.noticeIsWarning) << opened.recoveryNotice;
        }
        EXPECT_EQ(entriesOf(dir + "/site/Boreholes").size(), 3u);
        expectOpensAndSavesAs(dir, oldOne);
    }
}

TEST_P(SaveOnExFat, AFileToRemoveThatTheStickListsUnderTheNewSpellingStays)
{
    // A journal of a save that renamed "ΓΕΩΣ" to "γεως" and removes
    // "ΓΕΩΣ.bhf" (as the version before planned it), killed once the new
    // file was renamed over the old one: the stick lists "γεως.bhf" only,
    // and a look-up by "ΓΕΩΣ.bhf" finds it. The open finishes the save and
    // keeps that file.
    const std::string dir = place("greek_removal");
    const Contents oldOne = saveNamed(dir, {"ΓΕΩΣ", "B1"});
    const std::string folderPath = dir + "/site/Boreholes/";
    const std::string bytes = readAll(folderPath + "ΓΕΩΣ.bhf");
    fs::rename(folderPath + "ΓΕΩΣ.bhf", folderPath + "γεως.bhf");
    ASSERT_EQ(entriesOf(folderPath), sorted({"B1.bhf", "γεως.bhf"}));
    const std::string project = readAll(dir + "/site.orvw");
    writeStagedRenameJournal(dir, "γεως.bhf", "ΓΕΩΣ.bhf", bytes, project);
    FileProject opened;
    ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
    EXPECT_NE(opened.recoveryNotice.find("it was finished"), std::string::npos) << opened.recoveryNotice;
    EXPECT_EQ(contentsOf(opened), oldOne);
    EXPECT_EQ(entriesOf(folderPath), sorted({"B1.bhf", "γεως.bhf"}));
    EXPECT_EQ(readAll(folderPath + "γεως.bhf"), bytes);
}

TEST_P(SaveOnExFat, TwoObjectsWhoseNamesTheStickTakesForOneFileAreRefusedNamingBoth)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> saved;  // the boreholes of the first save
        std::string from, to;            // a rename in the second save
        std::vector<std::string> added;  // new boreholes of the second save
        const char* refused;             // the two names told, or null: it saves
    };
    const Case cases[] = {
        {"two new boreholes", {"B1"}, "", "", {"ΝΟΤΟΣ", "Νοτος"}, "\"ΝΟΤΟΣ\" and \"Νοτος\""},
        {"a new borehole beside one saved before", {"ΝΟΤΟΣ"}, "", "", {"Νοτος"}, "\"ΝΟΤΟΣ\" and \"Νοτος\""},
        {"a rename onto the name of another", {"ΝΟΤΟΣ", "B1"}, "B1", "Νοτος", {}, "\"ΝΟΤΟΣ\" and \"Νοτος\""},
        // Letters a table of lower case takes for one ("ǅ" and "ǆ"), which
        // the stick tells apart.
        {"names the stick tells apart", {"B1"}, "", "", {"ǅemal", "ǆemal"}, nullptr},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string dir = place("one_file_" + std::to_string(n++));
        saveNamed(dir, c.saved);
        const auto before = filesUnder(dir);
        FileProject p;
        ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
        if (!c.from.empty())
            boreholeNamed(p, c.from)->name = c.to;
        float x = 100.0f;
        for (const std::string& name : c.added)
            addBorehole(p, name, x += 10.0f);
        wxString reason;
        const bool saved = p.save(wxString(), &reason);
        EXPECT_EQ(saved, c.refused == nullptr) << reason;
        if (saved)
        {
            expectOpensAndSavesAs(dir, contentsOf(p));
            continue;
        }
        EXPECT_NE(toUtf8(reason).find(std::string("the file names of the boreholes ") + c.refused +
                                            " are one file in the folder \"" + dir + "/site/Boreholes\""),
                  std::string::npos)
            << reason;
        EXPECT_EQ(filesUnder(dir), before) << "a refused save changed files";
        EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Sticks, SaveOnExFat, ::testing::Values(test_fuse::Kind::ExFat),
                         [](const ::testing::TestParamInfo<test_fuse::Kind>&) { return std::string("ExFat"); });

INSTANTIATE_TEST_SUITE_P(Sticks, SaveOnStick, ::testing::Values(test_fuse::Kind::ExFat, test_fuse::Kind::Fat),
                         [](const ::testing::TestParamInfo<test_fuse::Kind>& info) {
                             return std::string(info.param == test_fuse::Kind::ExFat ? "ExFat" : "Fat");
                         });
