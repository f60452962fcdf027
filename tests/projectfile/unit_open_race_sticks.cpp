// The open race on the file systems of USB sticks: one opener against two
// processes saving the project in loops, on real exFAT and FAT mounted
// through FUSE. These drivers number files as they look them up and
// fusefat hands out zeros for a file replaced while it is read, so an open
// cannot trust what the file system says of a file. Every open shows one
// save whole, or shows an object as its companion file stands with a
// warning that names the file. Without a mount the tests skip and say why.
//
// The race runs until a save ended during a set number of opens, on
// either file system (a save takes several times as long on FAT as on
// exFAT), with a time bound that only a race gone wrong reaches. It runs
// once as the drivers number files, and once with the numbers left out of
// the open's checks, as a file system that gives a new file the number of
// the one it replaced would have them: sizes and times to the second then
// leave a save unseen, and only the size and hash the project file records
// of each companion file keep the open whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../support/StickTest.h"
#include "OpenRace.h"
#include "ProjectFileFixtures.h"
#include "projectfile/ProjectSnapshot.h"

using projectfile_fixtures::wx;

namespace
{
// The stick is mounted afresh for each test and a FAT image is looked at
// with fsck.fat -n afterwards (StickTest.h).
using OpenRaceOnStick = test_fuse::StickTest;

// Opens during which a save must end: about one for each save, which
// takes some 40 ms on exFAT and 250 ms on FAT; and the bound on a race's
// time.
int interleavedOpens(test_fuse::Kind kind) { return kind == test_fuse::Kind::ExFat ? 150 : 60; }
constexpr double kMostSeconds = 120.0;
// A saver pauses after each save, longer than a taker of the lock waits
// between its looks, so that the other saver and the opener get the lock
// rather than wait out a loop that takes it again at once.
constexpr int kPauseMs = 50;

// The open's checks compare the files' numbers as told while it lives.
struct FileNumbers
{
    explicit FileNumbers(bool compared) { ProjectSnapshot::setFileNumbersCompared(compared); }
    ~FileNumbers() { ProjectSnapshot::setFileNumbersCompared(true); }
};
} // namespace

TEST_P(OpenRaceOnStick, AnOpenerAgainstTwoSavingLoopsSeesNoMixedProject)
{
    for (const bool numbers : {true, false})
    {
        SCOPED_TRACE(numbers ? "the files' numbers compared" : "the files' numbers not compared");
        const FileNumbers compared(numbers);
        const std::string path = place(numbers ? "numbered" : "unnumbered") + "/site.orvw";
        ASSERT_TRUE(open_race::saveFirst(path));
        const open_race::Count count = open_race::race(path, kMostSeconds, interleavedOpens(GetParam()), kPauseMs);
        std::printf("%s, numbers %s: opens %d (%d while a save ended) in %.1f s, saves %ld (%ld refused while "
                    "the other saver held the lock, %ld failed), mixed %d, mixed in objects warned of %d%s%s, "
                    "failed %d, with a warning %d\n",
                    test_fuse::kindName(GetParam()), numbers ? "compared" : "not compared", count.opens,
                    count.interleaved, count.seconds, count.saves, count.refusedBusy, count.failedSaves, count.mixed,
                    count.mixedWarned, count.mixedWarned ? ", the first: " : "", count.firstWarnedMix.c_str(),
                    count.failed, count.warned);
        EXPECT_GE(count.interleaved, interleavedOpens(GetParam())) << "the race ran " << count.seconds << " s";
        // A save that fails (a settling the driver keeps from ending) leaves
        // the opens nothing to race against. One refused because the other
        // saver kept the lock for all of its wait (a loaded machine, under
        // the sanitizers) changed nothing, and fails no save of the race.
        EXPECT_EQ(count.failedSaves, 0) << "the first failed: " << count.firstFailedSave;
        EXPECT_EQ(count.failed, 0);
        EXPECT_EQ(count.mixed, 0) << "first open mixed without a warning: " << count.firstMix;
        // The savers were stopped in the middle of a save: the next open
        // settles it and shows one save.
        FileProject after;
        ASSERT_TRUE(after.load(wx(path)));
        EXPECT_EQ(open_race::mixOf(after, true), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Sticks, OpenRaceOnStick, ::testing::Values(test_fuse::Kind::ExFat, test_fuse::Kind::Fat),
                         [](const ::testing::TestParamInfo<test_fuse::Kind>& info) {
                             return std::string(info.param == test_fuse::Kind::ExFat ? "ExFat" : "Fat");
                         });
