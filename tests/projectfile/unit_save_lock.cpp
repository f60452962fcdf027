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
#include <memory>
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

namespace
{
// A file system that answers renameat2's flags with EINVAL (exFAT and FAT
// through FUSE, some shares), with or without O_EXCL.
int renameWithoutFlags(int, const char*, const char*)
{
    errno = EINVAL;
    return -1;
}
int createWithoutExcl(int, const char*, int, mode_t)
{
    errno = EINVAL;
    return -1;
}
int systemCreateOnly(int dir, const char* name, int flags, mode_t mode)
{
    return ::openat(dir, name, flags | O_CREAT | O_EXCL, mode);
}
int systemRenameOver(int dir, const char* from, const char* to)
{
    return ::renameat(dir, from, dir, to);
}

// A file system where the file at the name a file reaches is a file of its
// own for locking (as each name of a file is on some FUSE file systems):
// the file that gets there is a copy, made where none stands or moved over
// what stands there.
int copyAt(int dir, int in, const char* to, bool over)
{
    const std::string copy = std::string(to) + ".copy";
    const int out = ::openat(dir, over ? copy.c_str() : to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0)
        return -1;
    // Lock files are short: one read takes all.
    char bytes[4096];
    const ssize_t n = ::pread(in, bytes, sizeof bytes, 0);
    const bool written = n <= 0 || ::write(out, bytes, static_cast<std::size_t>(n)) == n;
    ::close(out);
    if (!written)
        return -1;
    return over ? ::renameat(dir, copy.c_str(), dir, to) : 0;
}
int moveAsACopy(int dir, const char* from, const char* to, bool over)
{
    const int in = ::openat(dir, from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return -1;
    const int copied = copyAt(dir, in, to, over);
    const int error = errno;
    ::close(in);
    if (copied != 0)
    {
        errno = error;
        return -1;
    }
    return ::unlinkat(dir, from, 0);
}
int renameToACopy(int dir, const char* from, const char* to) { return moveAsACopy(dir, from, to, false); }
int renameOverWithACopy(int dir, const char* from, const char* to) { return moveAsACopy(dir, from, to, true); }
// The file made at the name is there only until a copy of it takes its
// place; the descriptor given back is the one made.
int createThenACopy(int dir, const char* name, int flags, mode_t mode)
{
    const int fd = ::openat(dir, name, flags | O_CREAT | O_EXCL, mode);
    if (fd >= 0 && copyAt(dir, fd, name, true) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}
const SaveJournal::LockCalls kNoRenameFlags = {renameWithoutFlags, systemRenameOver, systemCreateOnly};
const SaveJournal::LockCalls kCopyingRename = {renameToACopy, systemRenameOver, systemCreateOnly};
const SaveJournal::LockCalls kNeitherCall = {renameWithoutFlags, systemRenameOver, createWithoutExcl};
// Every way a file reaches the lock's name leaves a copy there.
const SaveJournal::LockCalls kEveryWayACopy = {renameToACopy, renameOverWithACopy, createThenACopy};
const SaveJournal::LockCalls kEveryWayACopyNoRenameFlags = {renameWithoutFlags, renameOverWithACopy, createThenACopy};

struct ResetLockCalls
{
    ~ResetLockCalls() { SaveJournal::setLockCalls(nullptr); }
};

// Whether this process can act as user and group 65534 in a child.
bool canBeNobody() { return ::geteuid() == 0; }

// A folder every user may write, outside the test's private scratch folder
// (which other users cannot reach); gone with the object.
struct SharedFolder
{
    std::string path = (fs::temp_directory_path() / "orvex_lock_shared_XXXXXX").string();
    SharedFolder()
    {
        EXPECT_NE(::mkdtemp(path.data()), nullptr);
        ::chmod(path.c_str(), 0777);
    }
    ~SharedFolder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;
};
} // namespace

TEST(SaveLock, TakersOfOneLockKeepEachOtherOutAndTakeOverWhatAKilledOneLeft)
{
    // Six processes take and let go of one lock over and over; every third
    // turn of some of them ends as a kill would, holding it, so the others
    // find a lock file no one holds and take it over. A file made inside
    // the lock with O_EXCL shows two holders at once. So on a folder that
    // moves files only where none stands, on one that cannot (the lock file
    // is made at its name), and with takers of two users, where the lock
    // files one leaves (0644) cannot be opened for writing by the other.
    struct Case
    {
        const char* what;
        const SaveJournal::LockCalls* calls;
        bool twoUsers;
    };
    std::vector<Case> cases = {
        {"a local folder", nullptr, false},
        {"no renameat2 flags", &kNoRenameFlags, false},
        {"a file of its own at the name a lock file is moved to", &kCopyingRename, false},
    };
    if (canBeNobody())
        cases.push_back({"takers of two users", nullptr, true});
    else
        std::printf("takers of two users left out: acting as another user needs root\n");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const SharedFolder shared;
        const std::string dir = shared.path;
        writeText(dir + "/site.orvw", "<project/>");
        const std::string inside = dir + "/inside";
        ResetLockCalls reset;
        SaveJournal::setLockCalls(c.calls);
        const mode_t mask = ::umask(022);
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
            if (c.twoUsers && k % 3 == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            for (int turn = 0; turn < 25; ++turn)
            {
                SaveJournal::Lock lock;
                std::string holder, reason;
                if (lock.take(dir + "/site.orvw", 20000, holder, reason) != SaveJournal::Lock::Result::Held)
                {
                    std::fprintf(stderr, "taker %d: %s\n", k, reason.c_str());
                    ::_exit(2);
                }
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
        ::umask(mask);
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
}

TEST(SaveLock, WhereTheFileAtTheLocksNameIsNeverTheOneLockedNoTakerCallsItHeld)
{
    // A lock held on a file that is not the one at the lock's name keeps
    // no other taker out. Here every way a file reaches the name leaves a
    // file of its own there: a lock file moved there where none stands, one
    // moved over a lock file a killed save left, one made there. Each taker
    // is refused and says why; none holds the lock, two least of all.
    struct Case
    {
        const char* what;
        const SaveJournal::LockCalls* calls;
        bool leftByAKill;
    };
    const std::vector<Case> cases = {
        {"moves where none stands", &kEveryWayACopy, false},
        {"a move over a lock file a killed save left", &kEveryWayACopy, true},
        {"no renameat2 flags: the lock file is made at its name", &kEveryWayACopyNoRenameFlags, false},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string dir = folder("lock_never_the_one_" + std::to_string(n++));
        const std::string project = dir + "/site.orvw";
        writeText(project, "<project/>");
        if (c.leftByAKill)
            writeText(dir + "/.site.orvw.lock", lockText(SaveJournal::hostName(), deadPid(), 1700000000));
        ResetLockCalls reset;
        SaveJournal::setLockCalls(c.calls);
        SaveJournal::Lock first, second;
        std::string holder, reason;
        const SaveJournal::Lock::Result one = first.take(project, 0, holder, reason);
        EXPECT_EQ(one, SaveJournal::Lock::Result::Failed) << "a lock was called held on a file not at its name";
        EXPECT_NE(reason.find("cannot be made sure: the file at its name keeps being another than the one locked"),
                  std::string::npos)
            << reason;
        const SaveJournal::Lock::Result two = second.take(project, 0, holder, reason);
        EXPECT_FALSE(one == SaveJournal::Lock::Result::Held && two == SaveJournal::Lock::Result::Held)
            << "two takers held the lock at once";
        first.release();
        second.release();
        SaveJournal::setLockCalls(nullptr);
        // No scratch file of a lock file is left.
        for (const std::string& name : entriesOf(dir))
            EXPECT_TRUE(name == "site.orvw" || name == ".site.orvw.lock") << name;
    }
}

TEST(SaveLock, WhereNeitherAFileCanBeMovedNorMadeOnlyWhereNoneStandsTheSaveSaysWhatTheFileSystemLacks)
{
    const std::string dir = folder("lock_neither");
    const Contents oldOne = saveOld(dir);
    FileProject p;
    ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
    boreholeNamed(p, "B1")->getUnit(0)->topPoint.z = 3.0f;
    boreholeNamed(p, "B1")->modified = true;
    ResetLockCalls reset;
    SaveJournal::setLockCalls(&kNeitherCall);
    wxString reason;
    EXPECT_FALSE(p.save(wxString(), &reason));
    EXPECT_NE(reason.Find(wx("the file system of \"" + dir + "\" can neither move a file only to a name where none "
                             "stands nor make one only there")),
              wxNOT_FOUND)
        << reason;
    EXPECT_NE(reason.Find(wxS("no save can be made safe there")), wxNOT_FOUND) << reason;
    SaveJournal::setLockCalls(nullptr);
    FileProject again;
    ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(again), oldOne);
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
}

TEST(SaveLock, TheTakerRemovesScratchFilesOfLockFilesOnlyWhenItCanTellAKilledTakerLeftThem)
{
    // Takers killed while they made their lock files leave them under their
    // scratch names. The next taker removes those no one holds that carry
    // a whole lock text (their makers wrote it holding them), or that are
    // empty and untouched for long; nothing else.
    if (!canBeNobody())
        GTEST_SKIP() << "files of another user need root";
    const SharedFolder shared;
    const std::string dir = shared.path;
    writeText(dir + "/site.orvw", "<project/>");
    const std::string text = lockText("far-away-host", 4321, 1700000000);
    const std::string scratch = dir + "/.site.orvw.lock.";
    struct Case
    {
        const char* what;
        std::string name;
        std::string text;
        bool gone;
    };
    const std::vector<Case> cases = {
        {"a whole lock text", "0123456789abcdef.tmp", text, true},
        {"another user's, 0644", "1123456789abcdef.tmp", text, true},
        {"empty and old", "2123456789abcdef.tmp", "", true},
        {"empty and new: its maker may be about to lock it", "3123456789abcdef.tmp", "", false},
        {"half a text", "4123456789abcdef.tmp", "orvex save lock\nhost far", false},
        {"held by its maker", "5123456789abcdef.tmp", text, false},
        {"not a token", "0123456789abcdeg.tmp", text, false},
        {"a token too short", "0123456789abcde.tmp", text, false},
        {"another project's", "", text, false},
        {"a second name of a user's file", "6123456789abcdef.tmp", text, false},
    };
    std::vector<std::unique_ptr<HeldFile>> held;
    const std::string outside = folder("lock_scratch_outside");
    for (const Case& c : cases)
    {
        const std::string path = c.name.empty() ? dir + "/.other.orvw.lock.0123456789abcdef.tmp" : scratch + c.name;
        if (std::string(c.what) == "held by its maker")
            held.push_back(std::make_unique<HeldFile>(path, c.text));
        else if (std::string(c.what) == "a second name of a user's file")
        {
            writeText(outside + "/mine.txt", c.text);
            fs::create_hard_link(outside + "/mine.txt", path);
        }
        else
            writeText(path, c.text);
        if (std::string(c.what) == "empty and old")
        {
            const struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
            ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        }
        if (std::string(c.what) == "another user's, 0644")
        {
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
            ::chmod(path.c_str(), 0644);
        }
    }
    for (const bool asNobody : {true, false})
    {
        SCOPED_TRACE(asNobody ? "a taker of another user" : "a taker of the files' owner");
        // Another user's taker can lock for reading only; the files stay
        // for the owner's taker when that is not enough to tell.
        const std::string out = runInChild([&] {
                                    if (asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                                        return std::string("no other user");
                                    SaveJournal::Lock lock;
                                    std::string holder, reason;
                                    return std::string(lock.take(dir + "/site.orvw", 0, holder, reason) ==
                                                               SaveJournal::Lock::Result::Held
                                                           ? "held"
                                                           : reason);
                                }).output;
        ASSERT_EQ(out, "held");
        for (const Case& c : cases)
        {
            const std::string path =
                c.name.empty() ? dir + "/.other.orvw.lock.0123456789abcdef.tmp" : scratch + c.name;
            EXPECT_EQ(fs::exists(path), !c.gone) << c.what;
        }
    }
    EXPECT_EQ(readAll(outside + "/mine.txt"), text);
    EXPECT_FALSE(fs::exists(dir + "/.site.orvw.lock"));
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
    EXPECT_EQ(reason, wxS("it is being saved right now by another program; save again when that is done"));
}

TEST(SaveLock, AnotherUsersLockIsToldWhileHeldAndTakenOverWhenASaveLeftIt)
{
    // A lock file is writable by its owner (and group) only, so another
    // user who may write the folder cannot lock it for writing: a save of
    // the owner's is still seen, and one the owner's killed save left is
    // taken over all the same.
    if (!canBeNobody())
        GTEST_SKIP() << "acting as another user needs root";
    const SharedFolder shared;
    const std::string dir = shared.path;
    writeText(dir + "/site.orvw", "<project/>");
    const std::string lock = dir + "/.site.orvw.lock";
    const long long me = static_cast<long long>(::getpid());
    const auto takeAsNobody = [&dir, &lock] {
        return runInChild([&dir, &lock] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                return std::string("no other user");
            SaveJournal::Lock l;
            std::string holder, reason;
            const SaveJournal::Lock::Result r = l.take(dir + "/site.orvw", 0, holder, reason);
            if (r != SaveJournal::Lock::Result::Held)
                return std::string(r == SaveJournal::Lock::Result::Busy ? "busy " + holder : "failed " + reason);
            // The lock file held is this user's own.
            struct stat info;
            return std::string(::stat(lock.c_str(), &info) == 0 && info.st_uid == 65534 ? "held" : "held no own file");
        }).output;
    };
    {
        HeldFile held(lock, lockText(SaveJournal::hostName(), me, static_cast<long long>(std::time(nullptr))));
        ::chmod(lock.c_str(), 0644);
        EXPECT_EQ(takeAsNobody().rfind("busy " + SaveJournal::hostName() + " (process " + std::to_string(me) + ")", 0),
                  0u);
    }
    ASSERT_TRUE(fs::exists(lock));
    EXPECT_EQ(takeAsNobody(), "held");
    // Letting go removed the taker's own lock file.
    EXPECT_FALSE(fs::exists(lock));
}
