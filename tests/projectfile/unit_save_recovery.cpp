// The recovery that an open runs for a save left behind: cut short itself
// at any step, run twice, run from another machine while the save goes on,
// or faced with a journal and files it did not write, it leaves the project
// as the old or the new save with every object, removes only what it can
// prove is the save's own, and says what it did or why it did nothing.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../support/ChildProcess.h"
#include "SaveFileState.h"
#include "SaveScenario.h"
#include "model/SafeFileName.h"
#include "model/WxUtf8.h"

using namespace save_scenario;
using save_files::hex16;
using save_files::writeText;

namespace
{
int lastOf(const std::vector<std::string>& names, const std::string& kind)
{
    for (int k = static_cast<int>(names.size()) - 1; k >= 0; --k)
        if (names[static_cast<size_t>(k)] == kind)
            return k;
    return -1;
}

int firstOf(const std::vector<std::string>& names, const std::string& kind)
{
    return static_cast<int>(std::find(names.begin(), names.end(), kind) - names.begin());
}


// An open whose recovery fails (or is killed) at its step `at`.
void openFailingAt(const std::string& dir, int at, bool kill)
{
    if (kill)
    {
        killOpenAt(dir + "/site.orvw", at);
        return;
    }
    ResetHook reset;
    int step = 0;
    SaveJournal::setStepHook([&step, at](const char*) { return step++ != at; });
    FileProject p;
    p.load(wx(dir + "/site.orvw"));
    EXPECT_FALSE(p.recoveryNotice.empty());
}

int stepsOfOpen(const std::string& dir)
{
    ResetHook reset;
    int steps = 0;
    SaveJournal::setStepHook([&steps](const char*) {
        ++steps;
        return true;
    });
    FileProject p;
    p.load(wx(dir + "/site.orvw"));
    return steps;
}

// Every regular file under dir (links and folders by kind) with its bytes.
std::map<std::string, std::string> snapshot(const std::string& dir)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
    {
        const std::string rel = e.path().string().substr(dir.size());
        if (e.is_symlink())
            out[rel] = "link " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            out[rel] = readAll(e.path().string());
        else
            out[rel] = e.is_directory() ? "folder" : "special";
    }
    return out;
}

} // namespace

TEST(SaveRecovery, ARecoveryFailedOrKilledAtAnyStepIsFinishedByTheNextOpen)
{
    const std::vector<std::string> names = stepKindsOfSave(folder("recovery_count"));
    const int projectRename = lastOf(names, "rename");
    const int firstRename = firstOf(names, "rename");
    ASSERT_GT(projectRename, firstRename + 3);
    // Cut short among the companion files, just before the project file
    // goes into place, and just after (the tidying).
    for (const int killedAt : {firstRename + 2, projectRename, projectRename + 1})
    {
        const bool committed = killedAt > projectRename;
        const std::string countDir = folder("recovery_steps");
        saveOld(countDir);
        killSaveAt(countDir, killedAt);
        const int steps = stepsOfOpen(countDir);
        ASSERT_GT(steps, 1);
        for (int at = 0; at < steps; ++at)
            for (const bool kill : {false, true})
            {
                SCOPED_TRACE("save killed at step " + std::to_string(killedAt) + "; open " +
                             (kill ? "killed" : "failing") + " at step " + std::to_string(at) + " of " +
                             std::to_string(steps));
                const std::string dir = folder("recovery_run");
                const Contents oldOne = saveOld(dir);
                const Contents newOne = newContents(dir);
                killSaveAt(dir, killedAt);
                openFailingAt(dir, at, kill);
                // A second recovery after one cut short: the old save or the
                // new one, whole, and nothing left behind.
                expectOldOrNew(dir, committed ? newOne : oldOne, nullptr);
            }
    }
}

TEST(SaveRecovery, TwoFaultsInOneSaveLeaveTheOldProjectWhole)
{
    ResetHook reset;
    const std::vector<std::string> names = stepKindsOfSave(folder("twofaults_count"));
    const int projectRename = lastOf(names, "rename");
    // The moves: after the staged record of the journal, up to the project
    // file's rename.
    for (int failing = lastOf(names, "journal"); failing <= projectRename; ++failing)
    {
        if (names[static_cast<size_t>(failing)] != "rename" && names[static_cast<size_t>(failing)] != "link")
            continue;
        // The second fault: one step of the undo, or every step after the
        // first fault (a disk remounted read-only), which leaves the journal.
        for (const int second : {1, 2, 3, -1})
        {
            SCOPED_TRACE("step " + std::to_string(failing) + " fails, then " +
                         (second < 0 ? std::string("every step after it") : "step " + std::to_string(failing + second)));
            const std::string dir = folder("twofaults");
            const Contents oldOne = saveOld(dir);
            FileProject p;
            changeToNew(p, dir);
            int step = 0;
            SaveJournal::setStepHook([&](const char*) {
                const int now = step++;
                return now != failing && !(second > 0 && now == failing + second) && !(second < 0 && now > failing);
            });
            wxString reason;
            EXPECT_FALSE(p.save(wx(dir + "/site.orvw"), &reason));
            EXPECT_FALSE(reason.empty());
            SaveJournal::setStepHook(nullptr);
            expectOldOrNew(dir, oldOne, nullptr);
        }
    }
}

TEST(SaveRecovery, AnOpenerThatCannotSeeTheSaverChangesNothingWhileItSaves)
{
    // The saver pauses just before its project file goes into place; an
    // opener in a pid namespace of its own (as a second machine, it sees no
    // process of the saver) opens the project meanwhile.
    const std::string dir = folder("recovery_second_host");
    saveOld(dir);
    const Contents newOne = newContents(dir);
    const std::vector<std::string> names = stepKindsOfSave(folder("recovery_second_host_count"));
    const int projectRename = lastOf(names, "rename");
    int paused[2], resume[2];
    ASSERT_EQ(::pipe(paused), 0);
    ASSERT_EQ(::pipe(resume), 0);
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0)
    {
        FileProject p;
        changeToNew(p, dir);
        int step = 0;
        SaveJournal::setStepHook([&](const char*) {
            if (step++ == projectRename)
            {
                char c = 'p';
                if (::write(paused[1], &c, 1) != 1 || ::read(resume[0], &c, 1) != 1)
                    ::_exit(3);
            }
            return true;
        });
        ::_exit(p.save(wx(dir + "/site.orvw")) ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(paused[0], &c, 1), 1);
    const auto before = snapshot(dir);

    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t opener = ::fork();
    ASSERT_GE(opener, 0);
    if (opener == 0)
    {
        // A new pid namespace takes effect for the children: the opener is
        // its first process and sees none of the saver's.
        const bool alone = ::unshare(CLONE_NEWPID) == 0;
        const pid_t inside = ::fork();
        if (inside == 0)
        {
            FileProject p;
            p.load(wx(dir + "/site.orvw"));
            const std::string notice = (alone ? "alone " : "shared ") + p.recoveryNotice;
            if (::write(told[1], notice.data(), notice.size()) < 0)
                ::_exit(2);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(inside, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 4);
    }
    ::close(told[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(opener, &status, 0), opener);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string notice;
    char buffer[4096];
    for (ssize_t n; (n = ::read(told[0], buffer, sizeof buffer)) > 0;)
        notice.append(buffer, static_cast<size_t>(n));
    EXPECT_EQ(notice.rfind("alone ", 0), 0u) << "no pid namespace could be made: " << notice;
    EXPECT_NE(notice.find("is being saved right now by"), std::string::npos) << notice;
    EXPECT_EQ(snapshot(dir), before) << "the opener changed files of the save in progress";

    ASSERT_EQ(::write(resume[1], "r", 1), 1);
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not land";
    for (int fd : {paused[0], paused[1], resume[0], resume[1], told[0]})
        ::close(fd);
    expectOldOrNew(dir, newOne, nullptr);
}

TEST(SaveRecovery, AJournalWhoseSaverPidIsInUseAgainIsSettled)
{
    // After a power loss another process may carry the saver's pid: the
    // lock, not the pid, tells whether the save still runs.
    const std::vector<std::string> names = stepKindsOfSave(folder("recovery_pid_count"));
    const std::string dir = folder("recovery_pid");
    const Contents oldOne = saveOld(dir);
    killSaveAt(dir, lastOf(names, "rename"));
    const std::string journal = dir + "/.site.orvw.journal";
    std::string text = readAll(journal);
    const size_t saver = text.find("saver ");
    ASSERT_NE(saver, std::string::npos) << text;
    const size_t pidAt = text.find(' ', saver + 6) + 1;
    text.replace(pidAt, text.find(' ', pidAt) - pidAt, std::to_string(::getpid()));
    writeText(journal, text);
    FileProject opened;
    ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
    EXPECT_NE(opened.recoveryNotice.find("was undone"), std::string::npos) << opened.recoveryNotice;
    EXPECT_FALSE(fs::exists(journal));
    expectOldOrNew(dir, oldOne, nullptr);
}

TEST(SaveRecovery, ASaveOfTheFormatWithScratchFilesBesideTheirTargetsIsSettled)
{
    // The version before kept a save's scratch files beside their targets
    // ("orvex save journal 2"): a save it left, killed among its moves or
    // after its project file went in, is undone or finished as before.
    const std::vector<std::string> names = stepKindsOfSave(folder("recovery_beside_count"));
    const int projectRename = lastOf(names, "rename");
    const int firstRename = firstOf(names, "rename");
    for (const int killedAt : {firstRename + 2, projectRename + 1})
    {
        SCOPED_TRACE("killed at step " + std::to_string(killedAt));
        const std::string dir = folder("recovery_beside");
        const Contents oldOne = saveOld(dir);
        const Contents newOne = newContents(dir);
        killSaveAt(dir, killedAt);
        // The layout that version left: the same files under the same
        // names, beside their targets, and its journal's header.
        int moved = 0;
        for (const std::string sub : {"/site/Boreholes", "/site/CrossSections"})
            for (const std::string& name : entriesOf(dir + sub))
            {
                const std::string own = dir + sub + "/" + name;
                if (name[0] != '.' || !fs::is_directory(own))
                    continue;
                for (const std::string& file : entriesOf(own))
                {
                    fs::rename(own + "/" + file, dir + sub + "/" + file);
                    ++moved;
                }
                fs::remove(own);
            }
        EXPECT_GT(moved, 0);
        const std::string journal = dir + "/.site.orvw.journal";
        std::string text = readAll(journal);
        ASSERT_EQ(text.rfind("orvex save journal 3\n", 0), 0u) << text;
        text[19] = '2';
        writeText(journal, text);
        FileProject opened;
        ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
        const bool committed = killedAt > projectRename;
        EXPECT_NE(opened.recoveryNotice.find(committed ? "was finished" : "was undone"), std::string::npos)
            << opened.recoveryNotice;
        EXPECT_FALSE(fs::exists(journal));
        expectOldOrNew(dir, committed ? newOne : oldOne, nullptr);
    }
}

TEST(SaveRecovery, AFileOfAnotherProgramInTheSavesOwnFolderStays)
{
    // The recovery removes the save's files by name and its folders only
    // when they are empty: a file another program put there stays.
    const std::vector<std::string> names = stepKindsOfSave(folder("recovery_foreign_count"));
    const int firstRename = firstOf(names, "rename");
    const std::string dir = folder("recovery_foreign");
    const Contents oldOne = saveOld(dir);
    killSaveAt(dir, firstRename + 2);
    std::string own;
    for (const std::string& name : entriesOf(dir + "/site/Boreholes"))
        if (SaveJournal::endsWith(name, ".new"))
            own = dir + "/site/Boreholes/" + name;
    ASSERT_FALSE(own.empty());
    writeText(own + "/notes.txt", "a geologist's notes");
    FileProject opened;
    ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
    EXPECT_NE(opened.recoveryNotice.find("was undone"), std::string::npos) << opened.recoveryNotice;
    EXPECT_EQ(contentsOf(opened), oldOne);
    EXPECT_FALSE(fs::exists(dir + "/.site.orvw.journal"));
    EXPECT_EQ(entriesOf(own), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(readAll(own + "/notes.txt"), "a geologist's notes");
}

TEST(SaveRecovery, AFolderOfASavesOwnLeftEmptyIsRemovedByTheNextOpenOrSaveWhenNoSaveRuns)
{
    // A save's own folder kept for a file another program put there stays
    // once that file is removed by hand: the next open or save that finds
    // it empty removes it, with its parts, but not while a save holds the
    // project's lock.
    const std::vector<std::string> names = stepKindsOfSave(folder("recovery_empty_own_count"));
    for (const bool parts : {false, true})
        for (const bool bySave : {false, true})
        {
            SCOPED_TRACE(std::string(parts ? "in parts" : "one folder") + (bySave ? ", by a save" : ", by an open"));
            FilesPerPart perPart(parts ? 1 : 0);
            const std::string dir = folder("recovery_empty_own");
            const Contents oldOne = saveOld(dir);
            killSaveAt(dir, firstOf(names, "rename") + 2);
            std::string own;
            for (const std::string& name : entriesOf(dir + "/site/Boreholes"))
                if (SaveJournal::endsWith(name, ".new"))
                    own = dir + "/site/Boreholes/" + name;
            ASSERT_FALSE(own.empty());
            const std::string foreign = own + (parts ? "/0" : "") + "/.DS_Store";
            writeText(foreign, "another computer's");
            {
                FileProject opened;
                ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
                EXPECT_NE(opened.recoveryNotice.find("was undone"), std::string::npos) << opened.recoveryNotice;
            }
            EXPECT_TRUE(fs::exists(foreign));
            fs::remove(foreign);
            {
                // A save that runs holds the lock: its folders stay.
                save_files::HeldFile held(dir + "/.site.orvw.lock",
                                          save_files::lockText("elsewhere", 12, 1700000000));
                FileProject opened;
                ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
                EXPECT_TRUE(fs::is_directory(own));
            }
            FileProject p;
            ASSERT_TRUE(p.load(wx(dir + "/site.orvw")) || bySave);
            if (bySave)
            {
                boreholeNamed(p, "B1")->modified = true;
                wxString reason;
                ASSERT_TRUE(p.save(wxString(), &reason)) << reason;
            }
            EXPECT_TRUE(p.recoveryNotice.empty()) << p.recoveryNotice;
            EXPECT_FALSE(fs::exists(own));
            EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
            EXPECT_EQ(contentsOf(p), oldOne);
        }

    // A save killed while it asked a folder that folds case which names
    // are one file leaves its folder of probe files: it goes too, unless
    // it holds a file that is no probe.
    const std::string dir = folder("recovery_spelling_probes");
    saveOld(dir);
    const std::string probes = dir + "/site/Boreholes/" + SaveJournal::spellingFolderName("0123456789abcdef");
    const std::string kept = dir + "/site/CrossSections/" + SaveJournal::spellingFolderName("fedcba9876543210");
    for (const std::string& f : {probes, kept})
    {
        fs::create_directory(f);
        writeText(f + "/B5.bhf", SaveJournal::spellingProbe(3));
        writeText(f + "/b6.bhf", SaveJournal::spellingProbe(4));
    }
    writeText(kept + "/notes.txt", "a geologist's notes");
    FileProject p;
    ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
    EXPECT_FALSE(fs::exists(probes));
    EXPECT_EQ(entriesOf(kept), (std::vector<std::string>{"B5.bhf", "b6.bhf", "notes.txt"}));
}

TEST(SaveRecovery, ASavesOwnFolderThatCannotBeRemovedStaysAndSavesGoOn)
{
    // A file system may refuse to remove a save's own folder once the
    // save's files are gone from it (fusefat answers EPERM for a folder it
    // damaged): the folder stays, and neither that save, nor the open that
    // settles a killed one, nor a later save stops for it.
    ResetHook reset;
    const auto stuck = [](const char* step) {
        if (std::strcmp(step, "rmdir") != 0)
            return true;
        errno = EPERM;
        return false;
    };
    const auto ownFolders = [](const std::string& dir) {
        std::vector<std::string> own;
        for (const std::string& name : leftovers(dir))
            if (SaveJournal::endsWith(name, ".new") || SaveJournal::endsWith(name, ".old"))
                own.push_back(name);
        return own;
    };
    const std::string journal = "/.site.orvw.journal";
    {
        const std::string dir = folder("recovery_stuck_save");
        saveOld(dir);
        const Contents newOne = newContents(dir);
        FileProject p;
        changeToNew(p, dir);
        SaveJournal::setStepHook(stuck);
        wxString reason;
        ASSERT_TRUE(p.save(wx(dir + "/site.orvw"), &reason)) << reason;
        EXPECT_FALSE(fs::exists(dir + journal));
        EXPECT_EQ(leftovers(dir), ownFolders(dir));
        EXPECT_EQ(ownFolders(dir).size(), 4u);
        SaveJournal::setStepHook(nullptr);
        FileProject again;
        ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
        EXPECT_TRUE(again.recoveryNotice.empty()) << again.recoveryNotice;
        EXPECT_EQ(contentsOf(again), newOne);
    }
    const std::vector<std::string> names = stepKindsOfSave(folder("recovery_stuck_count"));
    const std::string dir = folder("recovery_stuck_open");
    const Contents oldOne = saveOld(dir);
    const Contents newOne = newContents(dir);
    killSaveAt(dir, firstOf(names, "rename"));
    SaveJournal::setStepHook(stuck);
    FileProject opened;
    ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
    EXPECT_NE(opened.recoveryNotice.find("it was undone"), std::string::npos) << opened.recoveryNotice;
    EXPECT_EQ(contentsOf(opened), oldOne);
    EXPECT_FALSE(fs::exists(dir + journal));
    FileProject p;
    changeToNew(p, dir);
    wxString reason;
    ASSERT_TRUE(p.save(wx(dir + "/site.orvw"), &reason)) << reason;
    SaveJournal::setStepHook(nullptr);
    EXPECT_EQ(leftovers(dir), ownFolders(dir));
    FileProject again;
    ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(again), newOne);
}

TEST(SaveRecovery, AJournalCutShortInsideItsPlanIsRemovedAndNothingElse)
{
    // Killed while it wrote its plan, the save had made no file yet: the
    // next open or save removes the journal alone, says so, and goes on. A
    // last line cut short counts as missing; an empty journal is one killed
    // as it began. A power cut on a stick leaves the journal's size but not
    // its bytes, which read as NUL bytes from where they stopped: the same.
    const std::string head =
        "orvex save journal 2\ntoken 0123456789abcdef\nsaver elsewhere 12 1700000000\nproject site.orvw\n";
    const std::string nul(4096, '\0');
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"inside its first line", "orvex save jou"},
        {"after its first line", "orvex save journal 3\n"},
        {"inside the token line", "orvex save journal 3\ntoken 01234567"},
        {"after the token line", "orvex save journal 3\ntoken 0123456789abcdef\n"},
        {"after the project line", head},
        {"inside a move line", head + "move B B1.bhf -\nmove C S1.cs"},
        {"NUL bytes from the start", nul},
        {"NUL bytes from inside its first line", "orvex save jou" + nul},
        {"NUL bytes from after the project line", head + nul},
        {"NUL bytes from inside a move line", head + "move B B1.bhf -\nmove C S1.cs" + nul},
        {"NUL bytes from inside the line that ends the plan", head + "move B B1.bhf -\nplan" + nul},
    };
    int n = 0;
    for (const auto& [what, text] : cases)
        for (const bool bySave : {false, true})
        {
            SCOPED_TRACE(std::string(what) + (bySave ? ", settled by a save" : ", settled by an open"));
            const std::string dir = folder("recovery_cut_plan_" + std::to_string(n++));
            const Contents oldOne = saveOld(dir);
            const std::string journal = dir + "/.site.orvw.journal";
            FileProject p;
            if (bySave)
            {
                ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
            }
            const auto before = snapshot(dir);
            writeText(journal, text);
            if (bySave)
            {
                boreholeNamed(p, "B1")->getUnit(0)->topPoint.z = 7.0f;
                boreholeNamed(p, "B1")->modified = true;
                wxString reason;
                ASSERT_TRUE(p.save(wxString(), &reason)) << reason;
            }
            else
            {
                ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
                EXPECT_EQ(contentsOf(p), oldOne);
                EXPECT_EQ(snapshot(dir), before);
            }
            // Told in the words of the one who settled it.
            EXPECT_NE(p.recoveryNotice.find("before it wrote any file; its journal was removed"), std::string::npos)
                << p.recoveryNotice;
            EXPECT_NE(p.recoveryNotice.find(bySave ? "was removed, and this save was made."
                                                   : "was removed. The project opens as it was saved before."),
                      std::string::npos)
                << p.recoveryNotice;
            EXPECT_FALSE(fs::exists(journal));
            // The project saves and opens again as any other.
            wxString reason;
            EXPECT_TRUE(p.save(wxString(), &reason)) << reason;
            FileProject again;
            ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
            EXPECT_EQ(contentsOf(again), contentsOf(p));
            EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
        }
}

TEST(SaveRecovery, AJournalWhosePlanIsWholeBeforeItsNulBytesIsSettledAsTheSaveItDescribes)
{
    // NUL bytes after a whole plan stand where the staged record was to
    // go: the save had made files, and is undone as any save cut short
    // while it made them, by the next open or the next save; its files
    // go, and the journal is not taken for one cut inside its plan.
    const std::vector<std::string> names = stepKindsOfSave(folder("recovery_nul_count"));
    const int staged = firstOf(names, "journal");
    ASSERT_LT(staged, static_cast<int>(names.size()));
    for (const bool bySave : {false, true})
    {
        SCOPED_TRACE(bySave ? "settled by a save" : "settled by an open");
        const std::string dir = folder("recovery_nul_whole_plan");
        const Contents oldOne = saveOld(dir);
        killSaveAt(dir, staged);
        const std::string journal = dir + "/.site.orvw.journal";
        std::string text = readAll(journal);
        ASSERT_TRUE(SaveJournal::endsWith(text, "planned\n")) << text;
        writeText(journal, text + std::string(2048, '\0'));
        FileProject p;
        ASSERT_TRUE(p.load(wx(dir + "/site.orvw")) || bySave);
        if (bySave)
        {
            // The open above settled it already: put the journal and the
            // save's files back as the kill left them, and save.
            killSaveAt(dir, staged);
            text = readAll(journal);
            writeText(journal, text + std::string(2048, '\0'));
            boreholeNamed(p, "B1")->modified = true;
            wxString reason;
            ASSERT_TRUE(p.save(wxString(), &reason)) << reason;
        }
        EXPECT_NE(p.recoveryNotice.find("was interrupted before it was complete, and it was undone"),
                  std::string::npos)
            << p.recoveryNotice;
        EXPECT_EQ(p.recoveryNotice.find("before it wrote any file"), std::string::npos) << p.recoveryNotice;
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
        FileProject again;
        ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
        EXPECT_EQ(contentsOf(again), oldOne);
    }
}

TEST(SaveRecovery, JournalsAndFilesItCannotProveAreLeftAlone)
{
    struct Case
    {
        const char* what;
        // Sets up the project folder dir (the old project saved) and the
        // folder outside it; answers whether the open must tell of a
        // recovery it refused.
        std::function<void(const std::string& dir, const std::string& outside)> make;
    };
    const std::string v1head = "orvex save journal 1\npid 999999999\n";
    const auto v1project = [](const std::string& dir, bool matching) {
        const std::string doc = readAll(dir + "/site.orvw");
        const std::uint64_t hash = matching ? SaveJournal::hashOf(doc) : 0;
        return "project " + std::to_string(matching ? doc.size() : 5) + " " + hex16(hash) +
               " .site.orvw.tmp1_0 site.orvw .site.orvw.bak1_0\n";
    };
    const std::vector<Case> cases = {
        {"a journal of the earlier format with a hash that does not match",
         [&](const std::string& dir, const std::string&) {
             writeText(dir + "/.site.orvw.journal",
                       v1head + v1project(dir, false) + "move B .B1.bhf.tmp1_0 B1.bhf .B1.bhf.bak1_0\n" +
                           "move B .B2.bhf.tmp1_0 B2.bhf .B2.bhf.bak1_0\nmove C .S1.csf.tmp1_0 S1.csf .S1.csf.bak1_0\nend\n");
         }},
        {"a matching journal whose new file is a link to a file outside",
         [&](const std::string& dir, const std::string& outside) {
             fs::create_symlink(outside + "/secret.bhf", dir + "/site/Boreholes/.B1.bhf.tmp1_0");
             writeText(dir + "/.site.orvw.journal",
                       v1head + v1project(dir, true) + "move B .B1.bhf.tmp1_0 B1.bhf .B1.bhf.bak1_0\nend\n");
         }},
        {"a matching journal whose new file is a FIFO",
         [&](const std::string& dir, const std::string&) {
             ::mkfifo((dir + "/site/Boreholes/.B2.bhf.tmp1_0").c_str(), 0600);
             writeText(dir + "/.site.orvw.journal",
                       v1head + v1project(dir, true) + "move B .B2.bhf.tmp1_0 B2.bhf .B2.bhf.bak1_0\nend\n");
         }},
        {"a matching journal whose new file is a folder",
         [&](const std::string& dir, const std::string&) {
             fs::create_directory(dir + "/site/CrossSections/.S1.csf.tmp1_0");
             writeText(dir + "/.site.orvw.journal",
                       v1head + v1project(dir, true) + "move C .S1.csf.tmp1_0 S1.csf .S1.csf.bak1_0\nend\n");
         }},
        {"a matching journal that removes files through a linked folder",
         [&](const std::string& dir, const std::string& outside) {
             fs::rename(dir + "/site/Boreholes", outside + "/Boreholes");
             fs::create_directory_symlink(outside + "/Boreholes", dir + "/site/Boreholes");
             writeText(dir + "/.site.orvw.journal", v1head + v1project(dir, true) +
                                                        "move C .S1.csf.tmp1_0 S1.csf .S1.csf.bak1_0\n"
                                                        "remove B B1.bhf\nremove B B2.bhf\nend\n");
         }},
        {"a journal that is a link to a file outside",
         [&](const std::string& dir, const std::string& outside) {
             fs::create_symlink(outside + "/secret.bhf", dir + "/.site.orvw.journal");
         }},
        {"a journal of this format describing other files",
         [&](const std::string& dir, const std::string&) {
             writeText(dir + "/.site.orvw.journal",
                       "orvex save journal 2\ntoken 0123456789abcdef\nsaver elsewhere 12 1700000000\nproject site.orvw\n"
                       "move B B1.bhf 10 0000000000000001 5\nmove B B9.bhf -\nremove C S1.csf 3 0000000000000002 7\n"
                       "planned\nnew 10 0000000000000003 8\nnew 4 0000000000000004 9\n"
                       "project-new 12 0000000000000005 10\nstaged\n");
         }},
        {"a journal of another project file",
         [&](const std::string& dir, const std::string&) {
             writeText(dir + "/.site.orvw.journal",
                       "orvex save journal 2\ntoken 0123456789abcdef\nsaver elsewhere 12 1700000000\n"
                       "project other.orvw\nmove B B1.bhf -\nplanned\n");
         }},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string dir = folder("recovery_hostile_" + std::to_string(n));
        const std::string outside = folder("recovery_outside_" + std::to_string(n++));
        writeText(outside + "/secret.bhf", "not the project's");
        const Contents oldOne = saveOld(dir);
        c.make(dir, outside);
        const auto before = snapshot(dir);
        const auto beforeOutside = snapshot(outside);
        FileProject opened;
        ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
        EXPECT_EQ(contentsOf(opened), oldOne);
        EXPECT_TRUE(opened.noticeIsWarning);
        EXPECT_NE(opened.recoveryNotice.find("Nothing was changed"), std::string::npos) << opened.recoveryNotice;
        EXPECT_EQ(snapshot(dir), before);
        EXPECT_EQ(snapshot(outside), beforeOutside);
        // A save neither writes through what stands there nor replaces it.
        boreholeNamed(opened, "B1")->modified = true;
        opened.save(wxString());
        EXPECT_EQ(snapshot(outside), beforeOutside);
    }
}

TEST(SaveRecovery, AProjectFileBesideTheOwnerOfItsDataFolderChangesNothingOfIt)
{
    const std::vector<std::string> names = stepKindsOfSave(folder("recovery_bak_count"));
    const std::string dir = folder("recovery_bak");
    const Contents oldOne = saveOld(dir);
    fs::copy_file(dir + "/site.orvw", dir + "/site.bak");
    // A save of site.orvw killed among its companion files; then only the
    // neighbour is opened.
    killSaveAt(dir, lastOf(names, "rename"));
    const auto before = snapshot(dir);
    {
        FileProject neighbour;
        ASSERT_TRUE(neighbour.load(wx(dir + "/site.bak")));
        EXPECT_EQ(snapshot(dir), before);
    }
    expectOldOrNew(dir, oldOne, nullptr);

    // Saving the neighbour with a borehole changed and another renamed
    // would change the owner's files: refused, and said why.
    const auto saved = snapshot(dir + "/site");
    FileProject neighbour;
    ASSERT_TRUE(neighbour.load(wx(dir + "/site.bak")));
    boreholeNamed(neighbour, "B1")->getUnit(0)->topPoint.z = 77.0f;
    boreholeNamed(neighbour, "B1")->modified = true;
    boreholeNamed(neighbour, "B2")->name = "B2 elsewhere";
    wxString reason;
    EXPECT_FALSE(neighbour.save(wxString(), &reason));
    EXPECT_NE(toUtf8(reason).find("holds the boreholes and cross sections of the project file \"" + dir +
                                        "/site.orvw\""),
              std::string::npos)
        << reason;
    EXPECT_EQ(snapshot(dir + "/site"), saved);
    FileProject owner;
    ASSERT_TRUE(owner.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(owner), oldOne);
    // Saved under a name of its own, it has a folder of its own.
    EXPECT_TRUE(neighbour.save(wx(dir + "/site_copy.orvw")));
    EXPECT_EQ(snapshot(dir + "/site"), saved);
}

TEST(SaveRecovery, LongProjectNamesHaveJournalsOfTheirOwn)
{
    const std::string stem(210, 'p');
    EXPECT_NE(SaveJournal::pathFor("/x/" + stem + "1.orvw"), SaveJournal::pathFor("/x/" + stem + "2.orvw"));
    EXPECT_NE(SaveJournal::lockPathFor("/x/" + stem + "1.orvw"), SaveJournal::lockPathFor("/x/" + stem + "2.orvw"));
    for (const std::string& name : {stem + "1.orvw", stem + "2.orvw"})
        EXPECT_LE(SaveJournal::temporaryName(name, SaveJournal::newToken()).size(), 255u);
    // A save of one of them with a borehole whose name is as long.
    const std::string dir = folder("recovery_long");
    FileProject p;
    addBorehole(p, std::string(240, 'b'), 1.0f);
    ASSERT_TRUE(p.save(wx(dir + "/" + stem + "1.orvw")));
    FileProject q;
    addBorehole(q, "other", 2.0f);
    ASSERT_TRUE(q.save(wx(dir + "/" + stem + "2.orvw")));
    FileProject again;
    ASSERT_TRUE(again.load(wx(dir + "/" + stem + "1.orvw")));
    EXPECT_EQ(contentsOf(again), contentsOf(p));
}

TEST(SaveRecovery, AnEditInPlaceThatKeepsTheFileTimesIsNoticed)
{
    const std::string dir = folder("recovery_inplace");
    const std::string path = dir + "/site.orvw";
    saveOld(dir);
    FileProject p;
    ASSERT_TRUE(p.load(wx(path)));
    // Another program rewrites the project file in place, bytes of the same
    // length, and sets its times back.
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    std::string doc = readAll(path);
    const size_t at = doc.find("B1");
    ASSERT_NE(at, std::string::npos);
    doc[at + 1] = '7';
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.write(doc.data(), static_cast<std::streamsize>(doc.size()));
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    wxString reason;
    EXPECT_FALSE(p.save(wxString(), &reason));
    EXPECT_NE(toUtf8(reason).find("changed on disk"), std::string::npos) << reason;
    EXPECT_EQ(readAll(path), doc);
}

TEST(SaveRecovery, TiedNamingsGiveNoObjectTheFileOfAnother)
{
    // An earlier version's folder ("a%bc.bhf" is the file of "a%bc" there)
    // with the file of "a%bc" missing: "a%25bc.bhf" is "a%25bc"'s file in
    // that naming and "a%bc"'s in today's, and the folder cannot tell which.
    const std::string dir = folder("recovery_tie");
    Contents saved;
    {
        FileProject p;
        addBorehole(p, "a%bc", 10.0f);
        addBorehole(p, "a%25bc", 20.0f);
        ASSERT_TRUE(p.save(wx(dir + "/site.orvw")));
        saved = contentsOf(p);
    }
    const std::string folderPath = dir + "/site/Boreholes/";
    fs::rename(folderPath + fileNameForms("a%25bc")[0] + ".bhf", folderPath + "moving");
    fs::remove(folderPath + fileNameForms("a%bc")[0] + ".bhf");
    fs::rename(folderPath + "moving", folderPath + fileNameForms("a%25bc")[2] + ".bhf");
    ASSERT_EQ(entriesOf(folderPath), std::vector<std::string>{"a%25bc.bhf"});
    FileProject opened;
    ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
    for (const auto& [name, units] : contentsOf(opened))
        EXPECT_EQ(units, saved[name]) << name << " opened with the units of another borehole";
}
