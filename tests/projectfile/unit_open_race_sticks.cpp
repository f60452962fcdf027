// The open race on the file systems of USB sticks: one opener against two
// processes saving the project in loops, on real exFAT and FAT mounted
// through FUSE. These drivers number files as they look them up and
// fusefat hands out zeros for a file replaced while it is read, so an open
// cannot trust what the file system says of a file. Every open shows one
// save whole, or shows an object as its companion file stands with a
// warning that names the file: fusefat now and then damages its own
// directory (StickTest.h) so that a name keeps handing out an older file's
// bytes, and no open can then show the save whole. Without a mount the
// tests skip and say why.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../support/StickTest.h"
#include "OpenRace.h"
#include "ProjectFileFixtures.h"

using projectfile_fixtures::wx;

namespace
{
// The stick is mounted afresh for each test and a FAT image is looked at
// with fsck.fat -n afterwards (StickTest.h).
using OpenRaceOnStick = test_fuse::StickTest;
} // namespace

TEST_P(OpenRaceOnStick, AnOpenerAgainstTwoSavingLoopsSeesNoMixedProject)
{
    const std::string path = mount->path("site.orvw");
    ASSERT_TRUE(open_race::saveFirst(path));
    const open_race::Count count = open_race::race(path, 6.0);
    std::printf("%s: opens %d, mixed %d, mixed in objects warned of %d%s%s, failed %d, with a warning %d\n",
                test_fuse::kindName(GetParam()), count.opens, count.mixed, count.mixedWarned,
                count.mixedWarned ? ", the first: " : "", count.firstWarnedMix.c_str(), count.failed,
                count.warned);
    EXPECT_GT(count.opens, count.failed);
    EXPECT_EQ(count.mixed, 0) << "first open mixed without a warning: " << count.firstMix;
    // The savers were stopped in the middle of a save: the next open settles
    // it and shows one save.
    FileProject after;
    ASSERT_TRUE(after.load(wx(path)));
    EXPECT_EQ(open_race::mixOf(after, true), "");
}

INSTANTIATE_TEST_SUITE_P(Sticks, OpenRaceOnStick, ::testing::Values(test_fuse::Kind::ExFat, test_fuse::Kind::Fat),
                         [](const ::testing::TestParamInfo<test_fuse::Kind>& info) {
                             return std::string(info.param == test_fuse::Kind::ExFat ? "ExFat" : "Fat");
                         });
