// Tiny files whose headers announce huge counts: each is refused (or its
// harmless part imported) without the reader ever allocating by the count.
// Every import runs in a forked child whose peak memory is measured.
#include <gtest/gtest.h>

#include <string>

#include "../support/ChildProcess.h"
#include "../support/TestLog.h"
#include "model/CProject.h"
#include "model/CTriangleMesh.h"
#include "model/WxUtf8.h"

namespace
{
std::string fixture(const std::string& name)
{
    return std::string(ORVEX_TEST_DATA_DIR) + "/hostile/" + name;
}

constexpr long long kPeakLimitKb = 100 * 1024;

struct Bomb
{
    const char* file;
    bool imports;         // the file also holds something the reader imports
    const char* message;  // part of the logged refusal (or of nothing when imported)
};
} // namespace

TEST(MemoryBombs, CountsWrittenInAFileNeverSizeAnAllocation)
{
    const Bomb bombs[] = {
        {"bomb_lwpolyline_1e8.dxf", false, "holds no 3DFACE entity"},
        {"bomb_lwpolyline_2e9.dxf", false, "holds no 3DFACE entity"},
        {"bomb_leader_2e9.dxf", false, "holds no 3DFACE entity"},
        {"bomb_spline_2e9.dxf", false, "holds no 3DFACE entity"},
        {"bomb_lwpolyline_with_face.dxf", true, ""},
        {"bomb_zero_columns.grd", false, "Invalid grid size 0 x 2000000000"},
        {"bomb_zero_columns.asc", false, "Invalid grid size 0 x 2000000000"},
        {"bomb_zero_rows.asc", false, "Invalid grid size 2000000000 x 0"},
        // Read as a C literal this size was 0; in decimal the file cannot hold it.
        {"bomb_octal_size.grd", false, "cannot hold 99999165 x 3 values"},
        {"bomb_hex_size.grd", false, "not a number"},
    };
    for (const Bomb& bomb : bombs)
    {
        const std::string path = fixture(bomb.file);
        const ChildResult child = runInChild([&]() {
            TestLog::instance().clear();
            CProject project;
            const wxString file = toWx(path);
            const bool grid = path.substr(path.size() - 4) == ".grd" || path.substr(path.size() - 4) == ".asc";
            const int index = grid ? project.importGrid(file) : project.importMesh(file, false, true);
            std::string out = index >= 0 ? "imported" : "refused";
            if (index >= 0 && !grid)
                out += " " + std::to_string(project.objects.getMesh(index)->layers.size()) + " layer(s)";
            return out + "\n" + TestLog::instance().dump();
        });
        ASSERT_TRUE(child.completed) << bomb.file << ": the reader did not come back";
        EXPECT_EQ(child.output.rfind(bomb.imports ? "imported 1 layer(s)" : "refused", 0), 0u)
            << bomb.file << "\n" << child.output;
        EXPECT_NE(child.output.find(bomb.message), std::string::npos) << bomb.file << "\n" << child.output;
        ASSERT_GE(child.peakIncreaseKb, 0) << "peak memory could not be measured";
        EXPECT_LT(child.peakIncreaseKb, kPeakLimitKb) << bomb.file;
    }
}
