// A grid too big for the memory the program has left is refused from its
// header, with a message naming the file, the grid's size and the memory it
// needs, before its values are read; the scene stays as it was and the next
// import that fits goes through. The memory left is the machine's, or less
// under the process's own limits or its control group's: shown with a
// lowered address-space limit in a forked child, with the figure replaced,
// and with the machine's readings taken from a scratch folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "../support/ChildProcess.h"
#include "../support/ScratchDir.h"
#include "../support/TestLog.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/MemoryBudget.h"
#include "model/WxUtf8.h"

namespace
{
// A grid of cols x rows nodes, all at elevation 1 (two bytes a node), as
// Esri grid (name ending in "asc") or Surfer grid, its header after the
// given number of blank lines.
std::string writeGrid(const std::string& name, int cols, int rows, int blankLines = 0)
{
    const std::string path = test_scratch::path(name);
    std::ofstream out(path, std::ios::binary);
    out << std::string(static_cast<size_t>(blankLines), '\n');
    if (name.substr(name.size() - 3) == "asc")
        out << "ncols " << cols << "\nnrows " << rows << "\nxllcenter 1000\nyllcenter 2000\ncellsize 10\n";
    else
        out << "DSAA\n" << cols << " " << rows << "\n1000 " << 1000 + 10 * (cols - 1) << "\n2000 "
            << 2000 + 10 * (rows - 1) << "\n1 1\n";
    const std::string row = [cols] {
        std::string r;
        for (int c = 0; c < cols; ++c)
            r += c + 1 < cols ? "1 " : "1\n";
        return r;
    }();
    for (int r = 0; r < rows; ++r)
        out << row;
    return path;
}

// Puts the machine's figure back when a test ends, passed or not.
struct MachineFigureBack
{
    ~MachineFigureBack() { MemoryBudget::setAvailableSource(nullptr); }
};
} // namespace

TEST(GridMemory, ImportNeedsTheValuesTheCellIndexAndTheBuffers)
{
    // A 4000 x 4000 grid: 24 bytes a node (value, position, ramp colour) and
    // at most 24 a cell (the cell's number, up to five strip indices), about
    // 48 bytes a cell, more than its 113 MB file and its values while
    // reading.
    const std::uint64_t nodes = 4000ull * 4000ull, cells = 3999ull * 3999ull;
    EXPECT_EQ(CGrid::importBytes(4000, 4000, 113000000), 24 * nodes + 24 * cells);
    // A file much larger than its values (long numbers, comments of
    // blanks): the reading takes more.
    EXPECT_EQ(CGrid::importBytes(10, 10, 5000000), 5000000u + 8 * 100);
    EXPECT_EQ(CGrid::importBytes(0, 5, 100), 100u);
    EXPECT_EQ(MemoryBudget::describe(512 * 1024), "512 KB");
    EXPECT_EQ(MemoryBudget::describe(832ull << 20), "832 MB");
    EXPECT_EQ(MemoryBudget::describe(13314398618ull), "12.4 GB");
}

TEST(GridMemory, AGridTooBigIsRefusedAndTheSceneStaysAsItWas)
{
    MachineFigureBack back;
    const std::string small = writeGrid("small.asc", 3, 3);
    const std::string big = writeGrid("big relief.asc", 400, 300);
    CProject project;
    ASSERT_EQ(project.importGrid(toWx(small)), 0);
    const double refR = project.referenceR, refH = project.referenceH;
    project.setModified(false);

    // One megabyte left: the 400 x 300 grid needs about 5 MB.
    MemoryBudget::setAvailableSource([] { return std::uint64_t(1) << 20; });
    TestLog::instance().clear();
    EXPECT_EQ(project.importGrid(toWx(big)), -1);
    EXPECT_TRUE(TestLog::instance().contains("The grid " + big + " is too big for the memory of this computer: its "
                                             "400 x 300 nodes need about 5 MB, but only 1 MB are available. "
                                             "Nothing was imported."))
        << TestLog::instance().dump();
    EXPECT_EQ(TestLog::instance().errorCount(), 1u) << TestLog::instance().dump();
    EXPECT_EQ(project.objects.grids.size(), 1u);
    EXPECT_FALSE(project.modified);
    // The same as Surfer grid, and with a header that begins past the first
    // piece of the file looked at.
    for (const std::string& other :
         {writeGrid("big relief.grd", 400, 300), writeGrid("late header.asc", 400, 300, 20000)})
    {
        TestLog::instance().clear();
        EXPECT_EQ(project.importGrid(toWx(other)), -1);
        EXPECT_TRUE(TestLog::instance().contains("its 400 x 300 nodes need about 5 MB")) << other;
    }
    EXPECT_EQ(project.objects.grids.size(), 1u);
    EXPECT_EQ(project.referenceR, refR);
    EXPECT_EQ(project.referenceH, refH);

    // More nodes than a draw call can count the indices of (20000 x 20000
    // cells take up to 2 billion) are refused whatever the memory.
    MemoryBudget::setAvailableSource([] { return ~std::uint64_t(0); });
    const std::string huge = test_scratch::path("huge.asc");
    std::ofstream(huge, std::ios::binary) << "ncols 20000\nnrows 20000\nxllcenter 0\nyllcenter 0\ncellsize 1\n1 1\n";
    TestLog::instance().clear();
    EXPECT_EQ(project.importGrid(toWx(huge)), -1);
    EXPECT_TRUE(TestLog::instance().contains("Length error: a grid of 20000 x 20000 nodes is too large."))
        << TestLog::instance().dump();
    MemoryBudget::setAvailableSource([] { return std::uint64_t(1) << 20; });

    // What fits goes through with the same figure; the big one once the
    // memory is there.
    EXPECT_EQ(project.importGrid(toWx(small)), 1);
    MemoryBudget::setAvailableSource(nullptr);
    EXPECT_EQ(project.importGrid(toWx(big)), 2);
    EXPECT_EQ(project.objects.getGrid(2)->triangleCount, 2 * 399 * 299);
}

TEST(GridMemory, TheProcessAddressSpaceLimitIsHonouredBeforeAnythingIsAllocated)
{
    // 1500 x 1500 nodes (4.5 MB of file) need about 103 MB; the child may
    // take 40 MB more address space than it holds.
    const std::string big = writeGrid("limited.asc", 1500, 1500);
    const std::string small = writeGrid("fits.asc", 20, 20);
    const ChildResult child = runInChild([&]() {
        const long long vm = MemoryBudget::processStatus("VmSize");
        const rlim_t limit = static_cast<rlim_t>(vm + (40LL << 20));
        const rlimit rl = {limit, limit};
        if (vm <= 0 || ::setrlimit(RLIMIT_AS, &rl) != 0)
            return std::string("no limit");
        TestLog::instance().clear();
        CProject project;
        std::string out = std::to_string(project.importGrid(toWx(big))) + " ";
        out += std::to_string(project.importGrid(toWx(small))) + "\n";
        return out + TestLog::instance().dump();
    });
    ASSERT_TRUE(child.completed) << child.output;
    EXPECT_EQ(child.output.rfind("-1 0\n", 0), 0u) << child.output;
    EXPECT_NE(child.output.find("its 1500 x 1500 nodes need about 103 MB, but only"), std::string::npos)
        << child.output;
    ASSERT_GE(child.peakIncreaseKb, 0);
    EXPECT_LT(child.peakIncreaseKb, 10 * 1024);
}

namespace
{
// Bytes this process has read through read() so far.
std::uint64_t bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}
} // namespace

// A file with no grid header in it is read about once on import: the look
// at the header before the values does not read it over in growing pieces,
// and the full read says what is wrong.
TEST(GridMemory, AFileWithoutAHeaderIsReadAboutOnce)
{
    const std::uint64_t size = std::uint64_t(24) << 20;
    const std::string path = test_scratch::path("no header.asc");
    std::ofstream(path, std::ios::binary) << std::string(static_cast<std::size_t>(size), 'x');
    CProject project;
    const std::uint64_t before = bytesRead();
    EXPECT_EQ(project.importGrid(toWx(path)), -1);
    EXPECT_LT(bytesRead() - before, size + (std::uint64_t(4) << 20));
    EXPECT_TRUE(project.objects.grids.empty());
}

namespace
{
// A scratch folder standing in for "/" in the memory readings: a machine
// with 64 GB available, no address-space use, and the files of a cgroup2
// mount. Puts the machine's readings back when it goes.
struct FakeMachine
{
    explicit FakeMachine(const std::string& name) : root(test_scratch::path(name))
    {
        std::filesystem::remove_all(root);
        put("proc/meminfo", "MemTotal:       67108864 kB\nMemAvailable:   67108864 kB\n");
        put("proc/self/status", "Name:\torvex\nVmSize:\t  102400 kB\nVmData:\t   51200 kB\n");
        MemoryBudget::setReadingsRoot(root);
    }
    ~FakeMachine() { MemoryBudget::setReadingsRoot(""); }
    void put(const std::string& file, const std::string& text) const
    {
        const std::filesystem::path p = std::filesystem::path(root) / file;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // A group's limit, usage and inactive file pages (MB; a negative limit
    // writes "max").
    void group(const std::string& folder, long long maxMb, long long currentMb, long long inactiveMb = 0) const
    {
        put(folder + "/memory.max", maxMb < 0 ? "max\n" : std::to_string(maxMb << 20) + "\n");
        put(folder + "/memory.current", std::to_string(currentMb << 20) + "\n");
        put(folder + "/memory.stat", "anon 1000\nfile 2000\nactive_file 3000\ninactive_file " +
                                         std::to_string(inactiveMb << 20) + "\nslab 0\n");
    }
    std::string root;
};

// A group's folder, limit, usage and inactive file pages (MB; a negative
// limit is "max").
struct Group
{
    std::string folder;
    long long maxMb, currentMb, inactiveMb = 0;
};

const char* const kV1Lines = "12:memory:/process_api/abc\n3:cpu,cpuacct:/\n";
const char* const kUnified = "41 31 0:38 / /sys/fs/cgroup rw,nosuid,relatime shared:9 - cgroup2 cgroup2 rw\n";
} // namespace

// In a container the group's memory limit, not the machine's free memory,
// decides whether a grid fits: the tightest "memory.max" from the process's
// group up to the cgroup2 mount, less what the group uses (its inactive file
// pages count as free).
TEST(GridMemory, TheControlGroupsMemoryLimitIsPartOfTheRoom)
{
    MachineFigureBack back;
    const std::uint64_t MB = std::uint64_t(1) << 20, machine = std::uint64_t(64) << 30;
    struct Case
    {
        const char* name;
        std::string cgroup, mountinfo;
        std::vector<Group> groups;
        std::uint64_t room;
    };
    const std::string top = "sys/fs/cgroup";
    const Case cases[] = {
        {"the process's own group", std::string(kV1Lines) + "0::/box/app\n", kUnified,
         {{top + "/box/app", 100, 70, 10}}, 40 * MB},
        {"a tighter limit above", "0::/box/app\n", kUnified,
         {{top + "/box/app", -1, 70}, {top + "/box", 90, 80, 5}, {top, -1, 500}}, 15 * MB},
        {"the namespace's root at the mount", "0::/\n", kUnified, {{top, 50, 20}}, 30 * MB},
        {"a mount of part of the hierarchy",
         "0::/docker/c1/sub\n",
         "50 31 0:40 /docker/c1 /sys/fs/cgroup\\040v2 rw - cgroup2 cgroup2 rw\n" + std::string(kUnified),
         {{"sys/fs/cgroup v2/sub", 64, 4}, {"sys/fs/cgroup v2", 200, 100}}, 60 * MB},
        {"usage over the limit", "0::/box\n", kUnified, {{top + "/box", 100, 120}}, 0},
        {"no limit anywhere", "0::/box\n", kUnified, {{top + "/box", -1, 100}, {top, -1, 100}}, machine},
        {"no cgroup2 mount", "0::/box\n", "30 22 0:28 / /sys/fs/cgroup rw - tmpfs tmpfs rw\n",
         {{top + "/box", 10, 5}}, machine},
        {"cgroup v1 only", kV1Lines, kUnified, {{top, 10, 5}}, machine},
        {"a group outside the namespace", "0::/../../box\n", kUnified, {{top + "/box", 10, 5}}, machine},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeMachine fake(std::string("cgroup ") + c.name);
        fake.put("proc/self/cgroup", c.cgroup);
        fake.put("proc/self/mountinfo", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n" + c.mountinfo);
        for (const Group& g : c.groups)
            fake.group(g.folder, g.maxMb, g.currentMb, g.inactiveMb);
        EXPECT_EQ(MemoryBudget::available(), c.room);
    }

    // A limit that is no number does not count; a missing usage counts as
    // none.
    {
        FakeMachine fake("cgroup malformed");
        fake.put("proc/self/cgroup", "0::/a/b\n");
        fake.put("proc/self/mountinfo", kUnified);
        fake.put(top + "/a/b/memory.max", "lots\n");
        fake.put(top + "/a/memory.max", std::to_string(300 * MB) + "\n");
        EXPECT_EQ(MemoryBudget::available(), 300 * MB);
    }

    // The import of a grid that needs about 5 MB in a group with 1 MB left
    // is refused from its header, naming the room the group leaves.
    FakeMachine fake("cgroup import");
    fake.put("proc/self/cgroup", "0::/box\n");
    fake.put("proc/self/mountinfo", kUnified);
    fake.group(top + "/box", 64, 63);
    const std::string big = writeGrid("contained.asc", 400, 300);
    CProject project;
    TestLog::instance().clear();
    EXPECT_EQ(project.importGrid(toWx(big)), -1);
    EXPECT_TRUE(TestLog::instance().contains("its 400 x 300 nodes need about 5 MB, but only 1 MB are available."))
        << TestLog::instance().dump();
    EXPECT_TRUE(project.objects.grids.empty());
    fake.group(top + "/box", 64, 8);
    EXPECT_EQ(project.importGrid(toWx(big)), 0);
}
