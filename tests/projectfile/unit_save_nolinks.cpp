// Saves into folders that lack what a local disk offers, shown here by
// failing the system calls as those folders do: no hard links (link answers
// EPERM, as on FAT and exFAT), no renameat2 flags (EINVAL, as through FUSE),
// and a folder that finds names without regard to case. Every save still
// leaves the old or the new project whole, a kill or a failure at any step
// included; a file another program puts where a new file goes is not
// overwritten unasked; and two objects whose names differ only in case are
// refused where the folder would give them one file.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <strings.h>
#include <unistd.h>

#include "../support/ChildProcess.h"
#include "SaveScenario.h"
#include "projectfile/SaveJournal.h"
#include "model/WxUtf8.h"

using namespace save_scenario;

namespace
{
struct Lacks
{
    const char* what;
    bool links;        // link fails with EPERM
    bool renameFlags;  // renameat2 with RENAME_NOREPLACE fails with EINVAL
    bool appends;      // a file is written only while it is made: a later write fails with EPERM
};
const Lacks kFolders[] = {
    {"no hard links", true, false, false},
    {"no renameat2 flags", false, true, false},
    {"no hard links, no renameat2 flags, no writes to a file made before", true, true, true},
};

// A folder that lacks nothing, and one as exFAT through FUSE is: its
// journal takes the staged record, so the first move comes after it.
const Lacks kLocalDisk{"a local disk", false, false, false};
const Lacks kExFat{"no hard links, no renameat2 flags", true, true, false};

// Whether the folder lacks the step: it then fails as such a folder fails it.
bool lacked(const Lacks& lacks, const char* step)
{
    if (lacks.links && std::strcmp(step, "link") == 0)
    {
        errno = EPERM;
        return true;
    }
    if (lacks.renameFlags && std::strcmp(step, "rename-new") == 0)
    {
        errno = EINVAL;
        return true;
    }
    if (lacks.appends && std::strcmp(step, "journal") == 0)
    {
        errno = EPERM;
        return true;
    }
    return false;
}

// How such a folder answers each step.
std::function<bool(const char*)> answersOf(const Lacks& lacks)
{
    return [&lacks](const char* step) { return !lacked(lacks, step); };
}

// The steps a save of the new project takes in such a folder.
int stepsOfSaveLacking(const std::string& dir, const Lacks& lacks)
{
    return static_cast<int>(stepKindsOfSave(dir, answersOf(lacks)).size());
}

// A lookup as a folder that folds case makes it: a path finds the entry of
// its folder whose name matches without regard to ASCII case.
std::string foldedLookup(const std::string& path)
{
    const fs::path p(path);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(p.parent_path(), ec))
        if (::strcasecmp(e.path().filename().c_str(), p.filename().c_str()) == 0)
            return e.path().string();
    return path;
}

// Every regular file under dir with its bytes.
std::map<std::string, std::string> filesUnder(const std::string& dir)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            out[e.path().string()] = readAll(e.path().string());
    return out;
}

struct FoldingFolder
{
    FoldingFolder() { SaveJournal::setLookupHook(foldedLookup); }
    ~FoldingFolder() { SaveJournal::setLookupHook(nullptr); }
};
} // namespace

TEST(SaveWithoutLinks, EverySaveLandsWholeAndAKillOrFailureAtAnyStepLeavesOldOrNew)
{
    ResetHook reset;
    // The folder that lacks all three once more with the scratch files in
    // parts of the save's own folders, as a save of many files keeps them.
    for (const Lacks& lacks : kFolders)
        for (const std::size_t perPart : {std::size_t(0), std::size_t(1)})
        {
            if (perPart && !(lacks.links && lacks.renameFlags))
                continue;
            FilesPerPart parts(perPart);
            SetAsideEverywhere aside(perPart != 0);
            SCOPED_TRACE(std::string(lacks.what) + (perPart ? ", scratch files in parts" : ""));
            const int steps = stepsOfSaveLacking(folder("nolinks_count"), lacks);
            ASSERT_GT(steps, 10);
            {
                // The save itself: changed, renamed, deleted and new objects.
                const std::string dir = folder("nolinks_save");
                saveOld(dir);
                const Contents newOne = newContents(dir);
                stepsOfSaveLacking(dir, lacks);
                expectOldOrNew(dir, newOne, nullptr);
            }
            // A kill or a failure at each step where the new files go in by a
            // second name (link) or after a look; a folder that lacks only hard
            // links places them as a local disk does.
            if (!lacks.renameFlags)
                continue;
            for (int at = 0; at < steps; ++at)
            {
                SCOPED_TRACE("step " + std::to_string(at) + " of " + std::to_string(steps));
                {
                    const std::string dir = folder("nolinks_kill");
                    const Contents oldOne = saveOld(dir);
                    const Contents newOne = newContents(dir);
                    killSaveAt(dir, at, answersOf(lacks));
                    expectOldOrNew(dir, oldOne, &newOne);
                }
                failSaveAt(folder("nolinks_fail"), at, EIO, answersOf(lacks));
            }
        }
}

TEST(SaveWithoutLinks, AKilledSavesFilesThatComeBackAsOtherFilesAreToldByTheirBytesWhereTheFolderHasNoLinks)
{
    // A folder without hard links (FAT, exFAT) numbers files as it looks
    // them up: a file the save wrote may come back under another inode
    // number, as a byte-identical copy does. There the save is settled as
    // it would be otherwise; where the folder has links, another inode is
    // another file and nothing is changed.
    ResetHook reset;
    const Lacks& local = kLocalDisk;
    const Lacks& exFat = kExFat;
    struct Case
    {
        const char* what;
        const Lacks& lacks;
        bool afterCommit;  // killed just after the project file went in, else at the first move
        bool inPlace;      // the files in place are copies too
        bool otherBytes;   // the copies hold other bytes of the same size
        bool settles;      // else the open changes nothing, and a save is refused
        const char* told;
    };
    const Case cases[] = {
        {"no links, killed at the first move", exFat, false, false, false, true, "it was undone"},
        {"no links, killed after the commit, every file a copy", kFolders[2], true, true, false, true,
         "it was finished"},
        // Told apart by their bytes alone: the same size is not enough.
        {"no links, killed at the first move, scratch files of the same size with other bytes", exFat, false, false,
         true, false, "is not the file the save wrote. Nothing was changed"},
        {"a folder with links, killed at the first move", local, false, false, false, false,
         "is not the file the save wrote. Nothing was changed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto lacks = answersOf(c.lacks);
        const std::vector<std::string> kinds = stepKindsOfSave(folder("nolinks_copies_count"), lacks);
        int at = firstRename(kinds);
        if (c.afterCommit)
        {
            at = static_cast<int>(kinds.size()) - 1;
            while (at > 0 && kinds[static_cast<size_t>(at)] != "rename")
                --at;
            ++at;
        }
        ASSERT_GT(at, 0);
        const std::string dir = folder("nolinks_copies");
        const Contents oldOne = saveOld(dir);
        const Contents newOne = newContents(dir);
        killSaveAt(dir, at, lacks);
        ASSERT_GT(replaceByCopies(dir, c.inPlace, c.otherBytes), 2);
        // The lock file the killed save left goes with the open that takes
        // the lock over.
        fs::remove(dir + "/.site.orvw.lock");
        const auto before = filesUnder(dir);
        SaveJournal::setStepHook(lacks);
        FileProject opened;
        ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
        EXPECT_NE(opened.recoveryNotice.find(c.told), std::string::npos) << opened.recoveryNotice;
        if (c.settles)
        {
            EXPECT_EQ(contentsOf(opened), c.afterCommit ? newOne : oldOne);
            EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
            expectOldOrNew(dir, c.afterCommit ? newOne : oldOne, nullptr);
        }
        else
        {
            EXPECT_EQ(filesUnder(dir), before) << "a journal that does not describe the disk changed files";
            wxString reason;
            EXPECT_FALSE(opened.save(wxString(), &reason));
        }
        SaveJournal::setStepHook(nullptr);
    }
}

TEST(SaveWithoutLinks, AJournalThatComesBackAsAnotherFileIsToldByItsBytesWhereTheFolderHasNoLinks)
{
    // The FUSE drivers of FAT and exFAT number a file anew once the kernel
    // forgot it: the journal a save made and closed may have another inode
    // number when its staged record is appended. There its bytes tell it;
    // where the folder has links, another inode is another file and the
    // save is undone.
    ResetHook reset;
    const Lacks& local = kLocalDisk;
    const Lacks& exFat = kExFat;
    struct Case
    {
        const char* what;
        const Lacks& lacks;
        bool otherBytes;  // the journal's copy holds other bytes of the same size
        bool saves;
    };
    const Case cases[] = {
        {"no links, the same bytes", exFat, false, true},
        {"no links, other bytes of the same size", exFat, true, false},
        {"a folder with links, the same bytes", local, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string dir = folder("nolinks_journal_copy");
        const Contents oldOne = saveOld(dir);
        const std::string journal = dir + "/.site.orvw.journal";
        bool copied = false;
        SaveJournal::setStepHook([&](const char* step) {
            if (std::strcmp(step, "journal") == 0 && !copied && fs::is_regular_file(journal))
            {
                std::string bytes = readAll(journal);
                if (c.otherBytes)
                    bytes.back() = bytes.back() == 'x' ? 'y' : 'x';
                {
                    std::ofstream(journal + ".copy", std::ios::binary) << bytes;
                }
                fs::rename(journal + ".copy", journal);
                copied = true;
            }
            return !lacked(c.lacks, step);
        });
        FileProject p;
        changeToNew(p, dir);
        const Contents newOne = contentsOf(p);
        wxString reason;
        const bool saved = p.save(wx(dir + "/site.orvw"), &reason);
        SaveJournal::setStepHook(nullptr);
        EXPECT_TRUE(copied);
        EXPECT_EQ(saved, c.saves) << reason;
        if (!c.saves)
        {
            EXPECT_NE(toUtf8(reason).find("the save journal cannot be written"), std::string::npos) << reason;
        }
        expectOldOrNew(dir, c.saves ? newOne : oldOne, nullptr);
    }
}

TEST(SaveWithoutLinks, ARenameWhoseUnitsStayTheSameTakesTheOldFileAway)
{
    ResetHook reset;
    for (const Lacks& lacks : kFolders)
    {
        SCOPED_TRACE(lacks.what);
        SaveJournal::setStepHook(answersOf(lacks));
        expectARenameTakesTheOldFileAway(folder("nolinks_rename"));
        SaveJournal::setStepHook(nullptr);
    }
}

TEST(SaveWithoutLinks, AnUndoOfCopiedBackupsCutShortIsFinishedByTheNextOpen)
{
    // The save is killed among its moves, where replaced files are kept as
    // copies; the open that undoes it is killed at each of its steps, and
    // the next open finds the copies it put back already.
    ResetHook reset;
    const Lacks& lacks = kFolders[2];
    std::vector<std::string> names;
    {
        const std::string dir = folder("nolinks_undo_count");
        saveOld(dir);
        SaveJournal::setStepHook([&](const char* step) {
            names.push_back(step);
            return !lacked(lacks, step);
        });
        FileProject p;
        changeToNew(p, dir);
        ASSERT_TRUE(p.save(wx(dir + "/site.orvw")));
        SaveJournal::setStepHook(nullptr);
    }
    // Killed before the project file's rename: every companion file moved.
    int projectRename = static_cast<int>(names.size()) - 1;
    while (projectRename >= 0 && names[static_cast<size_t>(projectRename)] != "rename")
        --projectRename;
    ASSERT_GT(projectRename, 0);
    int openSteps = 0;
    {
        const std::string dir = folder("nolinks_undo_steps");
        saveOld(dir);
        killSaveAt(dir, projectRename, answersOf(lacks));
        SaveJournal::setStepHook([&](const char*) {
            ++openSteps;
            return true;
        });
        FileProject p;
        p.load(wx(dir + "/site.orvw"));
        SaveJournal::setStepHook(nullptr);
    }
    ASSERT_GT(openSteps, 3);
    for (int at = 0; at < openSteps; ++at)
    {
        SCOPED_TRACE("open killed at step " + std::to_string(at) + " of " + std::to_string(openSteps));
        const std::string dir = folder("nolinks_undo");
        const Contents oldOne = saveOld(dir);
        killSaveAt(dir, projectRename, answersOf(lacks));
        killOpenAt(dir + "/site.orvw", at);
        expectOldOrNew(dir, oldOne, nullptr);
    }
}

TEST(SaveWithoutLinks, AFileThatAppearsWhereANewFileGoesIsReplacedOnlyWhenTheUserSaysSo)
{
    ResetHook reset;
    const Lacks local{"a local disk", false, false, false};
    for (const Lacks& lacks : {local, kFolders[0], kFolders[1], kFolders[2]})
        for (const int answer : {-1, 0, 1})  // nobody to ask, no, yes
        {
            SCOPED_TRACE(std::string(lacks.what) + ", answer " + std::to_string(answer));
            const std::string dir = folder("nolinks_appeared");
            const Contents oldOne = saveOld(dir);
            const Contents newOne = newContents(dir);
            const std::string other = dir + "/site/Boreholes/B5.bhf";
            FileProject p;
            changeToNew(p, dir);
            // Another program writes the file of the new borehole B5 once
            // the save has planned (the first new file goes in).
            bool written = false;
            SaveJournal::setStepHook([&](const char* step) {
                if (!written && (std::strcmp(step, "rename-new") == 0 ||
                                 (lacks.renameFlags && std::strcmp(step, "link") == 0)))
                {
                    written = true;
                    std::ofstream(other) << "another program's";
                }
                return !lacked(lacks, step);
            });
            std::vector<std::string> asked;
            if (answer >= 0)
                p.links.confirm = [&](const wxString& question) {
                    asked.push_back(toUtf8(question));
                    return answer == 1;
                };
            wxString reason;
            const bool saved = p.save(wx(dir + "/site.orvw"), &reason);
            SaveJournal::setStepHook(nullptr);
            ASSERT_TRUE(written);
            EXPECT_EQ(saved, answer == 1) << reason;
            if (answer >= 0)
            {
                ASSERT_EQ(asked.size(), 1u);
                EXPECT_NE(asked[0].find("\"" + other + "\""), std::string::npos) << asked[0];
                EXPECT_NE(asked[0].find("never read or wrote"), std::string::npos) << asked[0];
            }
            if (answer == 0)
            {
                EXPECT_TRUE(reason.empty()) << reason;
            }
            if (answer < 0)
            {
                EXPECT_NE(toUtf8(reason).find("\"" + other + "\" appeared while the project was saved"),
                          std::string::npos)
                    << reason;
            }
            if (saved)
            {
                expectOldOrNew(dir, newOne, nullptr);
                continue;
            }
            EXPECT_EQ(readAll(other), "another program's");
            fs::remove(other);
            expectOldOrNew(dir, oldOne, nullptr);
        }
}

TEST(SaveInFoldingFolder, NamesThatDifferOnlyInCaseAreRefusedAndNoFileIsOverwritten)
{
    struct Case
    {
        const char* what;
        bool folds;
        std::vector<std::string> saved;  // the boreholes of the first save
        std::string from, to;            // a rename in the second save
        std::vector<std::string> added;  // new boreholes of the second save
        bool refused;
    };
    const Case cases[] = {
        {"a rename onto another borehole's name in other case", true, {"b1", "B2", "c"}, "b1", "b2", {}, true},
        {"a new borehole of another's name in other case", true, {"Well"}, "", "", {"WELL"}, true},
        {"two new boreholes in one save", true, {"c"}, "", "", {"x", "X"}, true},
        {"names that differ in more than case", true, {"b1", "B2"}, "b1", "b3", {"B4"}, false},
        {"a folder that tells case apart", false, {"b1", "B2"}, "b1", "b2", {"X", "x"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string dir = folder("folding");
        {
            FileProject p;
            float x = 0.0f;
            for (const std::string& name : c.saved)
                addBorehole(p, name, x += 10.0f);
            ASSERT_TRUE(p.save(wx(dir + "/site.orvw")));
        }
        const std::map<std::string, std::string> before = filesUnder(dir);
        std::unique_ptr<FoldingFolder> folding(c.folds ? new FoldingFolder : nullptr);
        FileProject p;
        ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
        if (!c.from.empty())
            boreholeNamed(p, c.from)->name = c.to;
        float x = 100.0f;
        for (const std::string& name : c.added)
            addBorehole(p, name, x += 10.0f);
        wxString reason;
        const bool saved = p.save(wxString(), &reason);
        folding.reset();
        EXPECT_EQ(saved, !c.refused) << reason;
        if (saved)
        {
            FileProject again;
            ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
            EXPECT_EQ(contentsOf(again), contentsOf(p));
            continue;
        }
        EXPECT_NE(reason.Find(wxS("differ only in case, which the folder \"") + wx(dir) + wxS("/site/Boreholes\" does not tell apart")),
                  wxNOT_FOUND)
            << reason;
        EXPECT_EQ(filesUnder(dir), before) << "a refused save changed files";
    }
}

TEST(SaveWithoutLinks, ASaveAsToANewFileKilledAnywhereLeavesNothingOrTheWholeProject)
{
    ResetHook reset;
    for (const Lacks& lacks : {kFolders[1], kFolders[2]})
    {
        SCOPED_TRACE(lacks.what);
        // The steps of a Save As of the new project to a new project file.
        int steps = 0;
        {
            const std::string dir = folder("nolinks_saveas_count");
            saveOld(dir);
            FileProject p;
            changeToNew(p, dir);
            SaveJournal::setStepHook([&](const char* step) {
                ++steps;
                return !lacked(lacks, step);
            });
            ASSERT_TRUE(p.save(wx(dir + "/copy.orvw")));
            SaveJournal::setStepHook(nullptr);
        }
        for (int at = 0; at < steps; ++at)
        {
            SCOPED_TRACE("killed before step " + std::to_string(at) + " of " + std::to_string(steps));
            const std::string dir = folder("nolinks_saveas");
            saveOld(dir);
            const Contents newOne = newContents(dir);
            killSaveAt(dir, at, answersOf(lacks), "copy.orvw");
            // The next Save As there settles what the kill left first.
            FileProject again;
            changeToNew(again, dir);
            wxString reason;
            ASSERT_TRUE(again.save(wx(dir + "/copy.orvw"), &reason)) << reason;
            FileProject opened;
            ASSERT_TRUE(opened.load(wx(dir + "/copy.orvw")));
            EXPECT_EQ(contentsOf(opened), newOne);
            for (const std::string& sub : {std::string(), std::string("/copy/Boreholes"), std::string("/copy/CrossSections")})
                for (const std::string& name : entriesOf(dir + sub))
                    EXPECT_TRUE(name[0] != '.' || name == ".orvex-data-folder") << sub << "/" << name << " was left";
        }
    }

    // A project file another program writes at the new path meanwhile stays.
    const std::string dir = folder("nolinks_saveas_appeared");
    saveOld(dir);
    FileProject p;
    changeToNew(p, dir);
    const std::string theirs = dir + "/copy.orvw";
    SaveJournal::setStepHook([&](const char* step) {
        if (std::strcmp(step, "link") == 0 || std::strcmp(step, "rename-new") == 0)
            std::ofstream(theirs) << "another program's";
        return !lacked(kFolders[2], step);
    });
    wxString reason;
    EXPECT_FALSE(p.save(wx(theirs), &reason));
    SaveJournal::setStepHook(nullptr);
    EXPECT_NE(toUtf8(reason).find("\"" + theirs + "\" appeared while the project was saved"), std::string::npos)
        << reason;
    EXPECT_EQ(readAll(theirs), "another program's");
}
