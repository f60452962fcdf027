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
#include "model/WxUtf8.h"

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
            const int index = grid ? project.importGrid(toWx(path))
                                   : project.importMesh(toWx(path), false, true);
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
    presets[0].name = wxS("kept");
    EXPECT_FALSE(CRampPreset::loadFromFile(toWx(fifo), presets));
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].name, wxS("kept"));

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

// Reading in pieces of whole lines: whatever the block size, the pieces join
// up to the file, follow each other without gap, and each ends just after a
// line break (only the last may end without one), also where a line is
// longer than a block or a CR LF pair straddles a block's end.
TEST(RegularFile, LinePiecesJoinUpToTheFile)
{
    const std::string text = "GOCAD TSurf 1\r\nVRTX 1 2 3 4\n\nlong line " + std::string(40, 'x') +
                             "\rTRGL 1 2 3\r\n\r\nEND";
    const std::string path = tsurf_fixtures::writeFile("pieces.txt", text);
    const std::string empty = tsurf_fixtures::writeFile("pieces-empty.txt", "");
    for (const size_t block : {1u, 2u, 3u, 7u, 16u, 4096u})
    {
        SCOPED_TRACE(block);
        std::string joined, reason;
        size_t pieces = 0;
        bool lastWithoutBreak = false;
        const bool ok = RegularFile::readLinePieces(
            path, block,
            [&](const char* b, const char* e, std::uint64_t offset, std::uint64_t size) {
                EXPECT_EQ(offset, joined.size());
                EXPECT_EQ(size, text.size());
                ASSERT_LT(b, e);
                EXPECT_FALSE(lastWithoutBreak) << "a piece without a final line break was not the last";
                lastWithoutBreak = e[-1] != '\n' && e[-1] != '\r';
                joined.append(b, e);
                ++pieces;
            },
            reason);
        ASSERT_TRUE(ok) << reason;
        EXPECT_EQ(joined, text);
        EXPECT_TRUE(lastWithoutBreak);  // the text ends without a line break
        EXPECT_GE(pieces, block < text.size() ? 2u : 1u);

        size_t emptyPieces = 0;
        ASSERT_TRUE(RegularFile::readLinePieces(
            empty, block, [&](const char*, const char*, std::uint64_t, std::uint64_t) { ++emptyPieces; }, reason));
        EXPECT_EQ(emptyPieces, 0u);
    }

    std::string reason;
    const auto none = [](const char*, const char*, std::uint64_t, std::uint64_t) { ADD_FAILURE(); };
    EXPECT_FALSE(RegularFile::readLinePieces(tsurf_fixtures::scratchDir().string(), 64, none, reason));
    EXPECT_EQ(reason, "it is a folder, not a file");
    EXPECT_FALSE(RegularFile::readLinePieces((tsurf_fixtures::scratchDir() / "missing").string(), 64, none, reason));
    EXPECT_EQ(reason, "it cannot be opened (No such file or directory)");
}
