// The save lock on real exFAT and FAT file systems mounted through FUSE, as
// on a USB stick: no hard links (link fails with EPERM) and no renameat2
// flags (EINVAL). A project is saved into a fresh folder there, and a second
// process that saves while the first holds the lock is kept out, as are
// takers racing for it. Skipped, with the reason, where the machine cannot
// mount.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "../support/ChildProcess.h"
#include "../support/FuseMount.h"
#include "../support/StickTest.h"
#include "SaveFileState.h"
#include "SaveScenario.h"
#include "projectfile/SaveLock.h"
#include "model/WxUtf8.h"

using namespace save_scenario;
using namespace save_files;
using test_fuse::FuseMount;
using test_fuse::Kind;

namespace
{
// After each test a FAT image is looked at with fsck.fat (StickTest.h).
using SaveLockOnStick = test_fuse::StickTest;

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Copies the files under from into to by their bytes only (the FAT file
// system keeps no modes or times a copy could set).
void copyTree(const std::string& from, const std::string& to)
{
    for (const auto& e : fs::recursive_directory_iterator(from))
    {
        const std::string there = to + fs::relative(e.path(), from).string();
        if (e.is_directory())
            fs::create_directory(there);
        else
            writeText(there, readAll(e.path().string()));
    }
}

// The project of the old save, made in memory.
void fill(CProject& p)
{
    addBorehole(p, "B1", 10.0f);
    addBorehole(p, "B2", 20.0f);
    addBorehole(p, "B3", 30.0f);
    addBorehole(p, "B4", 40.0f);
    addSection(p, "S1", 1.0f);
    addSection(p, "S2", 2.0f);
    addSection(p, "S3", 3.0f);
}
} // namespace

TEST_P(SaveLockOnStick, ASecondSaverIsKeptOutWhileTheLockIsHeld)
{
    // The project is put on the stick as a copy of one saved on the local
    // disk.
    const std::string local = folder(std::string("stick_source_") + test_fuse::kindName(GetParam()));
    const Contents saved = saveOld(local);
    copyTree(local, mount->dir());
    const std::string project = mount->path("site.orvw");

    // This process holds the lock; a second one that saves the project is
    // kept out and told who holds it, and writes nothing.
    SaveJournal::Lock lock;
    std::string holder, why;
    ASSERT_EQ(lock.take(project, 0, holder, why), SaveJournal::Lock::Result::Held) << why;
    const auto before = statesUnder(mount->dir());
    const ChildResult second = runInChild([&project] {
        FileProject other;
        if (!other.load(wx(project)))
            return std::string("no open");
        boreholeNamed(other, "B2")->getUnit(0)->topPoint.z = 9.0f;
        boreholeNamed(other, "B2")->modified = true;
        wxString told;
        return other.save(wxString(), &told) ? std::string("saved") : toUtf8(told);
    });
    ASSERT_TRUE(second.completed);
    EXPECT_EQ(second.output.rfind("it is being saved right now by " + SaveJournal::hostName() + " (process " +
                                      std::to_string(::getpid()) + ") at ",
                                  0),
              0u)
        << second.output;
    EXPECT_TRUE(endsWith(second.output, "; save again when that is done")) << second.output;
    EXPECT_EQ(statesUnder(mount->dir()), before);
    lock.release();
    EXPECT_FALSE(fs::exists(mount->path(".site.orvw.lock")));
    FileProject reopened;
    ASSERT_TRUE(reopened.load(wx(project)));
    EXPECT_EQ(contentsOf(reopened), saved);
}

TEST(SaveLockOnExFat, SaveAsIntoAFreshFolderOnTheStickSavesEveryObject)
{
    std::string whyNot;
    const std::unique_ptr<FuseMount> mount = FuseMount::make(Kind::ExFat, whyNot);
    if (!mount)
        GTEST_SKIP() << whyNot;
    const std::string project = mount->path("site.orvw");
    FileProject p;
    fill(p);
    wxString reason;
    ASSERT_TRUE(p.save(wx(project), &reason)) << reason;
    FileProject again;
    ASSERT_TRUE(again.load(wx(project)));
    EXPECT_EQ(contentsOf(again), contentsOf(p));
    EXPECT_EQ(leftovers(mount->dir()), std::vector<std::string>{});
}

TEST_P(SaveLockOnStick, TakersRacingForTheLockOnTheStickNeverHoldItTogether)
{
    // Four processes take and let go of the lock; one of them ends some
    // turns holding it, as a kill would. A marker made with O_EXCL inside
    // the lock shows two holders at once.
    const std::string project = mount->path("site.orvw");
    writeText(project, "<project/>");
    const std::string inside = mount->path("inside");
    std::vector<pid_t> takers;
    for (int k = 0; k < 4; ++k)
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child != 0)
        {
            takers.push_back(child);
            continue;
        }
        for (int turn = 0; turn < 12; ++turn)
        {
            SaveJournal::Lock lock;
            std::string holder, reason;
            if (lock.take(project, 20000, holder, reason) != SaveJournal::Lock::Result::Held)
            {
                std::fprintf(stderr, "taker %d: %s\n", k, reason.c_str());
                ::_exit(2);
            }
            const int fd = ::open(inside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0)
                ::_exit(1);
            ::close(fd);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            ::unlink(inside.c_str());
            if (k == 1 && turn % 4 == 3)
                ::_exit(0);  // killed holding it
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
    SaveJournal::Lock lock;
    std::string holder, reason;
    EXPECT_EQ(lock.take(project, 0, holder, reason), SaveJournal::Lock::Result::Held) << reason;
    lock.release();
    for (const std::string& name : entriesOf(mount->dir()))
        EXPECT_TRUE(name == "site.orvw" || name == ".site.orvw.lock") << name;
}

INSTANTIATE_TEST_SUITE_P(FileSystems, SaveLockOnStick, ::testing::Values(Kind::ExFat, Kind::Fat),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(test_fuse::kindName(info.param)) == "exFAT" ? "ExFat" : "Fat";
                         });
