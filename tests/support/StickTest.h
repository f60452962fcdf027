#pragma once
// A test on a USB stick's file system, the kind (exFAT or FAT) its
// parameter: SetUp mounts a fresh one (FuseMount.h), or skips with the
// reason where the machine cannot; TearDown unmounts it and looks at a FAT
// image with fsck.fat -n.
//
// fusefat damages its own image, without this program: a long name whose
// entries straddle two clusters of a folder leaves a fragment behind when
// it is removed or renamed away (about the sixteenth long name of a folder
// of 2 KB clusters), and such a folder may then never be removed. A damaged
// image alone fails no test: the damage is the driver's, and failing on it
// would fail tests at random. A test that failed on a damaged image says
// so in a failure message of its own, with the start of fsck.fat's report,
// so the driver's damage is told apart from the program's faults; one that
// failed on a whole image says that too.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "FuseMount.h"

namespace test_fuse
{
class StickTest : public ::testing::TestWithParam<Kind>
{
  protected:
    void SetUp() override
    {
        std::string whyNot;
        mount = FuseMount::make(GetParam(), whyNot);
        if (!mount)
            GTEST_SKIP() << whyNot;
    }
    void TearDown() override
    {
        if (!mount)
            return;
        const FuseMount::ImageCheck check = mount->unmountAndCheck();
        mount.reset();
        if (check.damaged)
        {
            std::printf("fsck.fat -n finds the FAT image of this test damaged:\n%s", check.report.c_str());
            RecordProperty("fat_image", "damaged");
            if (HasFailure())
                ADD_FAILURE() << "fsck.fat -n finds the FAT image damaged after this test; fusefat damages its "
                                 "own image without this program, so the failures above may come from the "
                                 "driver's damage rather than from the program:\n"
                              << check.report;
        }
        else if (check.checked && HasFailure())
            std::printf("fsck.fat -n finds the FAT image of this test whole: the failures above are not the "
                        "driver's damage\n");
        else if (!check.checked && !check.report.empty())
            std::printf("The FAT image was not looked at: %s\n", check.report.c_str());
    }
    // A new folder on the stick.
    std::string place(const std::string& name)
    {
        const std::string dir = mount->path(name);
        std::filesystem::create_directories(dir);
        return dir;
    }
    std::unique_ptr<FuseMount> mount;
};
} // namespace test_fuse
