// The lock of a project's saves, and what an open or a save does with what
// it finds at the lock's name: a second name of a private file, of a
// borehole file or of the project file, a symbolic link, a lock a killed
// save left, a lock another program holds. No such file is ever written,
// truncated or given another mode, an open that finds no save to settle
// writes nothing, takers of one lock keep each other out, and a busy lock
// names its holder only when it is known.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "../support/ChildProcess.h"
#include "SaveFileState.h"
#include "SaveScenario.h"
#include "projectfile/SaveLock.h"

using namespace save_scenario;
using namespace save_files;

TEST(SaveLock, ALockThatIsASecondNameOfAnotherFileLeavesThatFileAsItIs)
{
    // A folder unpacked from an archive keeps hard links: the lock's name
    // may be a second name of any file.
    struct Case
    {
        const char* what;
        std::function<std::string(const std::string& dir, const std::string& outside)> other;
    };
    const std::vector<Case> cases = {
        {"a private file outside the project",
         [](const std::string&, const std::string& outside) {
             writeText(outside + "/private.txt", "my notes");
             ::chmod((outside + "/private.txt").c_str(), 0600);
             return outside + "/private.txt";
         }},
        {"a borehole file", [](const std::string& dir, const std::string&) { return dir + "/site/Boreholes/B1.bhf"; }},
        {"the project file", [](const std::string& dir, const std::string&) { return dir + "/site.orvw"; }},
    };
    int n = 0;
    for (const Case& c : cases)
        for (const bool interrupted : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (interrupted ? ", with a save to settle" : ""));
            const std::string dir = folder("lock_linked_" + std::to_string(n));
            const std::string outside = folder("lock_linked_outside_" + std::to_string(n++));
            const Contents oldOne = saveOld(dir);
            const std::string other = c.other(dir, outside);
            const std::string lock = dir + "/.site.orvw.lock";
            fs::create_hard_link(other, lock);
            if (interrupted)
                leaveJournal(dir);
            const FileState before = stateOf(other);

            {
                FileProject opened;
                ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
                EXPECT_EQ(contentsOf(opened), oldOne);
                EXPECT_EQ(opened.noticeIsWarning, false) << opened.recoveryNotice;
            }
            EXPECT_EQ(stateOf(other), before);
            // Finding no save to settle, the open wrote nothing, not even
            // the lock's name away.
            if (!interrupted)
            {
                EXPECT_EQ(stateOf(lock), before);
            }

            // A save (of another borehole than B1) holds a lock file of its
            // own, writable by no one else.
            FileProject p;
            ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
            boreholeNamed(p, "B2")->getUnit(0)->topPoint.z = 7.0f;
            boreholeNamed(p, "B2")->modified = true;
            const Contents newOne = contentsOf(p);
            FileState held;
            ResetHook reset;
            SaveJournal::setStepHook([&](const char* step) {
                if (!held.present && std::string(step) != "lock")
                    held = stateOf(lock);
                return true;
            });
            wxString reason;
            EXPECT_TRUE(p.save(wx(dir + "/site.orvw"), &reason)) << reason;
            SaveJournal::setStepHook(nullptr);
            ASSERT_TRUE(held.present);
            EXPECT_NE(held.inode, before.inode);
            EXPECT_TRUE(S_ISREG(held.mode));
            EXPECT_EQ(held.mode & S_IWOTH, 0u) << std::oct << held.mode;
            EXPECT_EQ(held.bytes.rfind("orvex save lock\nhost " + SaveJournal::hostName() + "\npid " +
                                           std::to_string(::getpid()) + "\n",
                                       0),
                      0u)
                << held.bytes;
            if (other != dir + "/site.orvw")
            {
                EXPECT_EQ(stateOf(other), before);
            }
            EXPECT_FALSE(fs::exists(lock));
            EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
            FileProject again;
            ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
            EXPECT_EQ(contentsOf(again), newOne);
        }
}

TEST(SaveLock, ASymbolicLinkAtTheLockIsNeverFollowed)
{
    for (const bool dangling : {false, true})
    {
        SCOPED_TRACE(dangling ? "a link to nothing" : "a link to a private file");
        const std::string dir = folder(std::string("lock_symlink_") + (dangling ? "dangling" : "file"));
        const std::string outside = folder(std::string("lock_symlink_outside_") + (dangling ? "dangling" : "file"));
        const Contents oldOne = saveOld(dir);
        const std::string target = outside + "/private.txt";
        if (!dangling)
        {
            writeText(target, "my notes");
            ::chmod(target.c_str(), 0600);
        }
        const FileState before = stateOf(target);
        fs::create_symlink(target, dir + "/.site.orvw.lock");
        for (const bool interrupted : {false, true})
        {
            if (interrupted)
                leaveJournal(dir);
            FileProject opened;
            ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
            EXPECT_EQ(contentsOf(opened), oldOne);
            EXPECT_EQ(stateOf(target), before);
            // Nothing can be locked through it: the save is refused, and
            // says why.
            boreholeNamed(opened, "B1")->modified = true;
            wxString reason;
            EXPECT_FALSE(opened.save(wxString(), &reason));
            EXPECT_NE(reason.Find(wx("the lock file \"" + dir + "/.site.orvw.lock\" is a symbolic link")), wxNOT_FOUND)
                << reason;
            EXPECT_EQ(stateOf(target), before);
        }
    }
}

TEST(SaveLock, TakersOfOneLockKeepEachOtherOutAndTakeOverWhatAKilledOneLeft)
{
    // Six processes take and let go of one lock over and over; every third
    // turn of some of them ends as a kill would, holding it, so the others
    // find a lock file no one holds and take it over. A file made inside
    // the lock with O_EXCL shows two holders at once.
    const std::string dir = folder("lock_takers");
    writeText(dir + "/site.orvw", "<project/>");
    const std::string inside = dir + "/inside";
    std::vector<pid_t> takers;
    for (int k = 0; k < 6; ++k)
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child != 0)
        {
            takers.push_back(child);
            continue;
        }
        for (int turn = 0; turn < 25; ++turn)
        {
            SaveJournal::Lock lock;
            std::string holder, reason;
            if (lock.take(dir + "/site.orvw", 20000, holder, reason) != SaveJournal::Lock::Result::Held)
                ::_exit(2);
            const int fd = ::open(inside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0)
                ::_exit(1);
            ::close(fd);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ::unlink(inside.c_str());
            if (k % 2 == 1 && turn % 3 == 2 && turn > 20)
                ::_exit(0);  // killed holding it: the lock file stays
        }
        ::_exit(0);
    }
    for (const pid_t t : takers)
    {
        int status = 0;
        ASSERT_EQ(::waitpid(t, &status, 0), t);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << (WEXITSTATUS(status) == 1 ? "two takers held the lock at once"
                                                                       : "a taker could not take the lock");
    }
    // No scratch file of a lock file is left; one taken over is gone.
    for (const std::string& name : entriesOf(dir))
        EXPECT_TRUE(name == "site.orvw" || name == ".site.orvw.lock") << name;
    SaveJournal::Lock lock;
    std::string holder, reason;
    EXPECT_EQ(lock.take(dir + "/site.orvw", 0, holder, reason), SaveJournal::Lock::Result::Held) << reason;
}

TEST(SaveLock, ABusyLockNamesItsHolderOnlyWhenItIsKnown)
{
    const std::string here = SaveJournal::hostName();
    const long long now = static_cast<long long>(std::time(nullptr));
    const long long me = static_cast<long long>(::getpid());
    struct Case
    {
        const char* what;
        std::string text;
        std::string named;  // "" for "another program"
    };
    const long long dead = deadPid();
    const std::vector<Case> cases = {
        {"a saver of this machine that died", lockText(here, dead, now), ""},
        {"a process of this machine that began after the lock was taken", lockText(here, me, 1000000000), ""},
        {"a file of another program", "LOCKED BY backup-tool\n", ""},
        {"a saver of this machine that runs", lockText(here, me, now), here + " (process " + std::to_string(me) + ")"},
        {"a saver of another machine", lockText("far-away-host", 4321, now), "far-away-host (process 4321)"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string dir = folder("lock_holder_" + std::to_string(n++));
        saveOld(dir);
        leaveJournal(dir);
        const std::string lock = dir + "/.site.orvw.lock";
        HeldFile held(lock, c.text);
        const FileState before = stateOf(lock);
        const std::vector<std::string> entries = entriesOf(dir);

        const SaveJournal::Outcome out = SaveJournal::recover(dir + "/site.orvw", false, 0);
        EXPECT_EQ(out.kind, SaveJournal::Outcome::Kind::Busy);
        const std::string expected = "is being saved right now by " + (c.named.empty() ? "another program." : c.named);
        EXPECT_NE(out.message.find(expected), std::string::npos) << out.message;
        if (c.named.empty())
        {
            EXPECT_EQ(out.message.find("(process"), std::string::npos) << out.message;
        }
        // Only asked: nothing was made, written or changed.
        EXPECT_EQ(stateOf(lock), before);
        EXPECT_EQ(entriesOf(dir), entries);
    }

    // A save waits for the holder, then says who it is.
    const std::string dir = folder("lock_holder_save");
    saveOld(dir);
    HeldFile held(dir + "/.site.orvw.lock", lockText(here, dead, now));
    FileProject p;
    ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
    boreholeNamed(p, "B1")->modified = true;
    wxString reason;
    EXPECT_FALSE(p.save(wxString(), &reason));
    EXPECT_EQ(reason, "it is being saved right now by another program; save again when that is done");
}

TEST(SaveLock, AnotherUsersLockIsToldWhileHeldAndNeverTakenOver)
{
    // A lock file is writable by its owner (and group) only, so another
    // user cannot lock it: a save of the owner's is still seen, and one the
    // owner left behind is refused with the reason, not taken over.
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    std::string dir = (fs::temp_directory_path() / "orvex_lock_users_XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    ::chmod(dir.c_str(), 0777);
    writeText(dir + "/site.orvw", "<project/>");
    const std::string lock = dir + "/.site.orvw.lock";
    const long long me = static_cast<long long>(::getpid());
    const auto takeAsNobody = [&dir] {
        return runInChild([&dir] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                return std::string("no other user");
            SaveJournal::Lock l;
            std::string holder, reason;
            const SaveJournal::Lock::Result r = l.take(dir + "/site.orvw", 0, holder, reason);
            return std::string(r == SaveJournal::Lock::Result::Busy ? "busy " + holder
                               : r == SaveJournal::Lock::Result::Held ? "held"
                                                                      : "failed " + reason);
        }).output;
    };
    {
        HeldFile held(lock, lockText(SaveJournal::hostName(), me, static_cast<long long>(std::time(nullptr))));
        ::chmod(lock.c_str(), 0644);
        EXPECT_EQ(takeAsNobody().rfind("busy " + SaveJournal::hostName() + " (process " + std::to_string(me) + ")", 0),
                  0u);
    }
    const FileState left = stateOf(lock);
    EXPECT_EQ(takeAsNobody(), "failed the lock file \"" + lock +
                                  "\" was left by a save that no longer runs, and this user cannot take it over "
                                  "(Permission denied); remove it");
    EXPECT_EQ(stateOf(lock), left);
    fs::remove_all(dir);
}
