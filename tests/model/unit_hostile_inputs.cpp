// Every reader of the scene model opens only regular files: a FIFO (which
// would block for ever without a writer) or a device (which never ends) is
// refused at once with a clear message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "../support/TestLog.h"
#include "TSurfFixtures.h"
#include "model/CAutoCadColourHandler.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/CRampPreset.h"
#include "model/files/RegularFile.h"

namespace fs = std::filesystem;

TEST(HostileInputs, ReadersRefuseFifosAndDevices)
{
    const fs::path dir = tsurf_fixtures::scratchDir() / "specials";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* ext : {"ts", "wrl", "dxf", "asc", "grd"})
    {
        const std::string fifo = (dir / (std::string("pipe.") + ext)).string();
        const std::string device = (dir / (std::string("zero.") + ext)).string();
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
        for (const std::string& path : {fifo, device})
        {
            TestLog::instance().clear();
            CProject project;
            const bool grid = CGrid::isGridFile(path);
            const int index = grid ? project.importGrid(wxString::FromUTF8(path))
                                   : project.importMesh(wxString::FromUTF8(path), false, true);
            EXPECT_EQ(index, -1) << path;
            EXPECT_TRUE(TestLog::instance().contains(path + ": it is not a regular file") ||
                        TestLog::instance().contains(path + " could not be read: it is not a regular file"))
                << TestLog::instance().dump();
        }
    }

    // The colour table and the ramp presets keep what they had.
    const std::string fifo = (dir / "pipe.ts").string();
    CAutoCadColourHandler table;
    EXPECT_FALSE(table.loadColourMap(fifo));
    std::vector<CRampPreset> presets(1);
    presets[0].name = "kept";
    EXPECT_FALSE(CRampPreset::loadFromFile(fifo, presets));
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].name, "kept");

    // The helper's own answers.
    std::string bytes = "untouched", reason;
    EXPECT_FALSE(RegularFile::read(fifo, bytes, reason));
    EXPECT_EQ(reason, "it is not a regular file");
    EXPECT_FALSE(RegularFile::read(dir.string(), bytes, reason));
    EXPECT_EQ(reason, "it is a folder, not a file");
    EXPECT_FALSE(RegularFile::read((dir / "missing").string(), bytes, reason));
    EXPECT_EQ(reason, "it cannot be opened (No such file or directory)");
    const std::string small = tsurf_fixtures::writeFile("small.txt", "0123456789");
    EXPECT_FALSE(RegularFile::read(small, bytes, reason, 9));
    EXPECT_EQ(reason, "it is larger than 9 bytes");
    EXPECT_EQ(bytes, "untouched");
    ASSERT_TRUE(RegularFile::read(small, bytes, reason, 10));
    EXPECT_EQ(bytes, "0123456789");
    TestLog::instance().clear();
}
