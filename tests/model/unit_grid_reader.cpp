// Esri and Surfer ASCII grid readers: rows, header rules, reference position,
// and refusal of malformed files.
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "../support/TestLog.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "GridStrips.h"
#include "../support/ScratchDir.h"

namespace
{
// The text goes out byte for byte, and the stream closes on return, so a reader opened on the
// returned path finds the whole file. The name's extension matters, because loadFile picks the
// Esri or Surfer reader by it.
std::string writeTemp(const std::string& name, const std::string& text)
{
    std::string path = test_scratch::path(name);
    // Binary mode keeps the CR LF pairs and the zero bytes of some cases as written on every
    // platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path;
}

// The triangles' corner positions, three floats per corner.
std::vector<float> positionsOf(CGrid& grid)
{
    // One flat list lets two grids be compared with a single equality check; the order is x, y, z,
    // corner after corner.
    std::vector<float> corners;
    for (const glm::vec3& c : gridTriangleCorners(grid))
        corners.insert(corners.end(), {c.x, c.y, c.z});
    return corners;
}
} // namespace

TEST(GridReader, SameGridAsEsriAndSurferGivesSameRowsGeometryAndBox)
{
    // 3 columns x 2 rows; node (row 0, col 2) has no value, so only the
    // western cell is valid.
    const std::string esri = writeTemp("same.asc",
                                       "ncols 3\nnrows 2\nxllcenter 1000\nyllcenter 2000\n"
                                       "cellsize 10\nNODATA_value -9999\n4 5 6\n1 2 -9999\n");
    // Surfer gives the first and last node of each axis instead of a cell size, so the spacing is
    // (1020 - 1000) / (3 - 1) = 10. Its rows run from south to north, the reverse of the Esri text
    // above.
    const std::string surfer = writeTemp("same.grd",
                                         "DSAA\r\n3 2\r\n1000 1020\r\n2000 2010\r\n1 6\r\n"
                                         "1 2 1.70141e+38\r\n4 5 6\r\n");
    // Each grid gets its own project, so the reference position taken from one file cannot
    // influence the other. The projects are declared first because the grids hold pointers to them
    // and are destroyed before them.
    CProject projA, projB;
    CGrid a, b;
    a.project = &projA;
    b.project = &projB;
    ASSERT_TRUE(a.loadFile(esri));
    ASSERT_TRUE(b.loadFile(surfer));
    EXPECT_FALSE(a.isSurfer);
    EXPECT_TRUE(b.isSurfer);
    EXPECT_EQ(a.rows, b.rows);
    // rows[0] is the southern row in both grids: the last Esri line and the first Surfer line.
    // Surfer's blank 1.70141e+38 has become -9999 here, which is what lets the rows compare equal.
    EXPECT_EQ(a.rows[0], (std::vector<double>{1, 2, -9999}));
    EXPECT_EQ(a.rows[1], (std::vector<double>{4, 5, 6}));
    EXPECT_DOUBLE_EQ(a.xll, b.xll);
    EXPECT_DOUBLE_EQ(a.yll, b.yll);
    EXPECT_DOUBLE_EQ(a.dx, b.dx);
    EXPECT_DOUBLE_EQ(a.dy, b.dy);

    const std::vector<float> pa = positionsOf(a);
    const std::vector<float> pb = positionsOf(b);
    EXPECT_EQ(pa, pb);
    // Two triangles make up the western cell of nodes 1, 2, 4 and 5. The eastern cell has the
    // no-data node as a corner and adds none.
    EXPECT_EQ(a.triangleCount, 2);
    EXPECT_EQ(b.triangleCount, 2);
    // Height is the y component, so the loop starts at 1 and steps over whole corners: 1, 4, 7 and
    // so on.
    for (size_t k = 1; k < pa.size(); k += 3)
        EXPECT_NE(pa[k], -9999.0f);   // no triangle touches the no-data node
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_DOUBLE_EQ(a.box.minimum[axis], b.box.minimum[axis]);
        EXPECT_DOUBLE_EQ(a.box.maximum[axis], b.box.maximum[axis]);
    }
    // The reference position follows the first node: (1000, 2000) rounds to 0.
    EXPECT_DOUBLE_EQ(a.box.minimum.x, 1000.0);
    // Scene z is the negated northing, so the southern edge at 2000 gives the largest z and the
    // northern edge at 2010 the smallest.
    EXPECT_DOUBLE_EQ(a.box.maximum.z, -2000.0);
}

TEST(GridReader, EsriCornerAndCenterOriginsLieHalfACellApart)
{
    // Both files share these values and differ only in the origin keywords. The second header is
    // in upper case, which must be accepted too.
    const std::string body = "cellsize 10\n1 2\n3 4\n";
    const std::string corner =
        writeTemp("corner.asc", "ncols 2\nnrows 2\nxllcorner 1000\nyllcorner 2000\n" + body);
    const std::string center =
        writeTemp("center.asc", "NCOLS 2\nNROWS 2\nXLLCENTER 1000\nYLLCENTER 2000\n" + body);
    CGrid a, b;
    ASSERT_TRUE(a.loadFile(corner));
    ASSERT_TRUE(b.loadFile(center));
    // A corner origin is moved to the centre of the first cell: 1000 + 10 / 2 = 1005, while a
    // centre origin is kept as it stands.
    EXPECT_DOUBLE_EQ(a.xll, 1005.0);
    EXPECT_DOUBLE_EQ(a.yll, 2005.0);
    EXPECT_DOUBLE_EQ(b.xll, 1000.0);
    EXPECT_DOUBLE_EQ(b.yll, 2000.0);
    // Without a NODATA_value line no row is lost and -9999 is the default.
    EXPECT_DOUBLE_EQ(a.noData, -9999.0);
    EXPECT_EQ(a.rows[0], (std::vector<double>{3, 4}));
    EXPECT_EQ(a.rows[1], (std::vector<double>{1, 2}));
}

TEST(GridReader, RowOrderOctalSizesAndNames)
{
    // No project is assigned to the grids in this test; loading has to work without one.
    CGrid esri;
    ASSERT_TRUE(esri.loadFile(writeTemp("order.asc", "ncols 2\nnrows 2\nxllcenter 0\nyllcenter 0\n"
                                                     "cellsize 1\nNODATA_value -1\n1 2\n3 4\n")));
    EXPECT_EQ(esri.rows[0], (std::vector<double>{3, 4}));
    EXPECT_EQ(esri.rows[1], (std::vector<double>{1, 2}));
    EXPECT_DOUBLE_EQ(esri.noData, -1.0);

    CGrid surfer;
    ASSERT_TRUE(surfer.loadFile(writeTemp("top.surface.grd", "DSAA\n2 2\n0 1\n0 1\n1 4\n1 2\n3 4\n")));
    EXPECT_EQ(surfer.rows[0], (std::vector<double>{1, 2}));
    // Only the last extension is cut off, so the dot inside the name survives.
    EXPECT_EQ(surfer.name, "top.surface");
    EXPECT_EQ(surfer.nameInFile, "top.surface");
    EXPECT_DOUBLE_EQ(surfer.zmin, 1.0);
    EXPECT_DOUBLE_EQ(surfer.zmax, 4.0);

    CGrid octal;
    // The leading zero makes the Esri size octal: 010 is 8, which matches the eight values. Read
    // as decimal 10, the row would be two values short.
    ASSERT_TRUE(octal.loadFile(writeTemp("octal.asc", "ncols 010\nnrows 1\nxllcenter 0\nyllcenter 0\n"
                                                      "cellsize 1\n1 2 3 4 5 6 7 8\n")));
    EXPECT_EQ(octal.ncols, 8);

    // Upper-case extension: read as a Surfer grid.
    CGrid upper;
    EXPECT_FALSE(upper.loadFile(writeTemp("upper.ASC", "ncols 1\nnrows 1\nxllcenter 0\n"
                                                       "yllcenter 0\ncellsize 1\n5\n")));

    // A Surfer grid with a single column has no cells and spacing 0.
    CGrid single;
    // The equal x limits 5 and 5 are accepted because one column needs no spacing; with two or
    // more nodes on an axis the same range is refused, as emptyrange.grd shows. The y spacing is
    // 20 / (3 - 1) = 10.
    ASSERT_TRUE(single.loadFile(writeTemp("single.grd", "DSAA\n1 3\n5 5\n0 20\n1 3\n1\n2\n3\n")));
    EXPECT_DOUBLE_EQ(single.dx, 0.0);
    EXPECT_DOUBLE_EQ(single.dy, 10.0);
    // Having no cells is not a failure: the geometry is built and simply holds no triangles.
    EXPECT_TRUE(single.createGeometry());
    EXPECT_EQ(single.triangleCount, 0);
}

// The comparison is case-sensitive and looks at the last extension only, so a dot in a folder name
// or an earlier .grd does not count.
TEST(GridReader, IsGridFileByExactExtension)
{
    struct Case
    {
        const char* path;
        bool grid;
    } cases[] = {{"a.asc", true},      {"dir.x/a.grd", true}, {"a.ASC", false},
                 {"a.GRD", false},     {"a", false},          {"a.txt", false},
                 {"a.grd.bak", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CGrid::isGridFile(c.path), c.grid) << c.path;
}

TEST(GridReader, ThirdPartyGridsLoadWithTheirSizes)
{
    const std::string dir = std::string(ORVEX_TEST_DATA_DIR) + "/grids/";
    CProject project;
    CGrid surfer;
    surfer.project = &project;
    ASSERT_TRUE(surfer.loadFile(dir + "gdal_gsg_ascii.grd"));
    EXPECT_EQ(surfer.ncols, 20);
    EXPECT_EQ(surfer.nrows, 20);
    EXPECT_DOUBLE_EQ(surfer.dx, 60.0);
    EXPECT_DOUBLE_EQ(surfer.rows[0][0], 181.0);
    // Loading writes the rounded reference position into the project through the grid's pointer,
    // so the project must be assigned before loadFile.
    EXPECT_DOUBLE_EQ(project.referenceR, 440000.0);
    EXPECT_DOUBLE_EQ(project.referenceH, 3750000.0);
    EXPECT_TRUE(surfer.createGeometry());
    // 20 x 20 nodes span 19 x 19 cells of two triangles each, 722 in all, so no cell is lost to a
    // no-data node.
    EXPECT_EQ(surfer.triangleCount, 2 * 19 * 19);

    CGrid esri;
    ASSERT_TRUE(esri.loadFile(dir + "landlab_4_x_3.asc"));
    EXPECT_EQ(esri.ncols, 3);
    EXPECT_EQ(esri.nrows, 4);
    EXPECT_DOUBLE_EQ(esri.xll, 6.0);   // corner 1 plus half a cell of 10
    EXPECT_DOUBLE_EQ(esri.yll, 7.0);
    EXPECT_EQ(esri.rows[0], (std::vector<double>{9, 10, 11}));
    EXPECT_EQ(esri.rows[3], (std::vector<double>{0, 1, 2}));
}

TEST(GridReader, MalformedFilesFailWithAClearLogAndLeaveNoGrid)
{
    // The header must keep ending in "1" and a line break: flat.asc strips exactly these two
    // characters to put a cell size of 0 in their place.
    const std::string esriHead = "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n";
    struct Case
    {
        const char* file;
        // A std::string built with an explicit length can carry zero bytes, which the binary
        // headers and nul.grd need. The blanks padding trunc.asc get it past the length check that
        // stops short2.asc with the same values, so the count of values read is tested as well.
        std::string text;
        // Matched as a part of the log text, so the wording around it may change.
        const char* message;
    } cases[] = {
        {"trunc.asc", esriHead + "1 2 3\n4 5\n              \n", "ends after 5 of 6 values"},
        {"short2.asc", esriHead + "1 2 3\n4 5\n", "too short"},
        {"letters.asc", esriHead + "1 2 3\n4 x5 6\n", "Invalid value \"x5\""},
        {"glued.asc", esriHead + "1 2 3\n4 5abc 6\n", "Invalid value \"5abc\""},
        {"nan.asc", esriHead + "1 2 3\n4 nan 6\n", "Invalid value \"nan\""},
        {"negative.asc", "ncols -3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n",
         "Invalid grid size"},
        {"absurd.asc", "ncols 2000000000\nnrows 2000000000\nxllcorner 0\nyllcorner 0\ncellsize 1\n1\n",
         "too large"},
        {"short.asc", "ncols 1000\nnrows 1000\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n",
         "too short"},
        {"nokey.asc", "ncols 3\nnrows 2\ncellsize 1\n1 2 3 4 5 6\n", "lacks one of"},
        {"badkey.asc", "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\nfoo 2\n1 2 3 4 5 6\n",
         "Unknown keyword"},
        {"badvalue.asc", "ncols three\nnrows 2\n", "is not a number"},
        {"empty.asc", "", "lacks one of"},
        {"binary.grd", std::string("DSBB\x03\x00\x02\x00", 8), "Binary Surfer grids"},
        {"binary7.grd", std::string("DSRB\x04\x00\x00\x00", 8), "Binary Surfer grids"},
        {"header.grd", "DSAA\n3 2\n0 10\n", "header of the Surfer ASCII grid"},
        {"negative.grd", "DSAA\n-3 2\n0 1\n0 1\n0 1\n1 2\n", "Invalid grid size"},
        {"trunc.grd", "DSAA\n3 2\n0 2\n0 1\n0 1\n1 2 3\n4\n\n\n\n\n\n", "ends after 4 of 6"},
        {"nul.grd", std::string("DSAA\n2 1\n0 1\n0 1\n0 1\n1") + '\0' + " 2\n", "too short"},
        // Sizes below one, cell sizes of 0 or below and extents beyond the
        // range of the scene are refused before anything is sized.
        {"nocols.asc", "ncols 0\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n", "Invalid grid size 0 x 2"},
        {"norows.grd", "DSAA\n2 0\n0 1\n0 1\n0 1\n", "Invalid grid size 2 x 0"},
        {"flat.asc", esriHead.substr(0, esriHead.size() - 2) + "0\n1 2 3\n4 5 6\n", "must be above 0"},
        {"negcell.asc", "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ndx 1\ndy -1\n1 2 3\n4 5 6\n",
         "must be above 0"},
        {"reversed.grd", "DSAA\n2 2\n10 0\n0 1\n0 1\n1 2\n3 4\n", "empty or reversed"},
        {"emptyrange.grd", "DSAA\n2 2\n0 1\n5 5\n0 1\n1 2\n3 4\n", "empty or reversed"},
        {"huge.asc", "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1e308\n1 2 3\n4 5 6\n",
         "infinite extent"},
        {"far.grd", "DSAA\n2 2\n0 1e300\n0 1\n0 1\n1 2\n3 4\n", "infinite extent"},
        // Surfer sizes are decimal: neither octal nor hexadecimal.
        {"hex.grd", "DSAA\n0x3 2\n0 1\n0 1\n0 1\n1 2 3\n4 5 6\n", "not a number"},
        {"zeros.grd", "DSAA\n000000000000099999165 2\n0 1\n0 1\n0 1\n1 2\n", "cannot hold 99999165 x 2"},
    };
    for (const Case& c : cases)
    {
        // Messages left by the previous case could otherwise satisfy the checks of this one.
        TestLog::instance().clear();
        CProject project;
        CGrid grid;
        grid.project = &project;
        EXPECT_FALSE(grid.loadFile(writeTemp(c.file, c.text))) << c.file;
        EXPECT_TRUE(TestLog::instance().contains(c.message)) << c.file << "\n" << TestLog::instance().dump();
        EXPECT_GE(TestLog::instance().errorCount(), 1u) << c.file;
        // After a refusal the grid must look as if nothing had been loaded, with no partly filled
        // rows, name or sizes.
        EXPECT_TRUE(grid.rows.empty()) << c.file;
        EXPECT_TRUE(grid.name.empty()) << c.file;
        EXPECT_EQ(grid.ncols, 0) << c.file;
        EXPECT_FALSE(grid.valuesLoaded) << c.file;
    }
    TestLog::instance().clear();
    CGrid missing;
    EXPECT_FALSE(missing.loadFile("/nonexistent/folder/grid.asc"));
    // A file that does not exist returns false without logging an error, unlike a malformed one.
    EXPECT_EQ(TestLog::instance().errorCount(), 0u);
}

TEST(GridReader, LargeFilesAreReadInParallelWithTheSameRules)
{
    // Over a megabyte of text: the values are parsed in chunks.
    const int n = 500;
    // Each value spells its own place, file row times 1000 plus column, so a chunk stored in the
    // wrong position shows up as a wrong number.
    std::string body;
    // Eight bytes per value cover the longest one, six digits and a separator, so the text never
    // has to be reallocated.
    body.reserve(static_cast<size_t>(n) * n * 8);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            body += std::to_string(r * 1000 + c) + (c + 1 < n ? " " : "\n");
    const std::string head = "ncols 500\nnrows 500\nxllcenter 0\nyllcenter 0\ncellsize 1\n";
    CGrid grid;
    ASSERT_TRUE(grid.loadFile(writeTemp("large.asc", head + body)));
    EXPECT_DOUBLE_EQ(grid.rows[n - 1][0], 0.0);          // first value: north-west
    EXPECT_DOUBLE_EQ(grid.rows[0][n - 1], 499499.0);     // last value: south-east
    // File row 321 counts from the north and lands in rows[178], since rows start in the south.
    EXPECT_DOUBLE_EQ(grid.rows[n - 1 - 321][123], 321123.0);

    // A bad value late in the file is reported with its number.
    std::string bad = body;
    // The blanks around the number make it match a whole value; adding 1 steps over the leading
    // blank. The replacement is also six characters long, so nothing after it shifts.
    const size_t at = bad.rfind(" 497123 ") + 1;
    bad.replace(at, 6, "49x123");
    TestLog::instance().clear();
    CGrid broken;
    EXPECT_FALSE(broken.loadFile(writeTemp("large_bad.asc", head + bad)));
    // The number counts from 1 over the whole file, not within a chunk: 497 * 500 + 123 + 1 =
    // 248624.
    EXPECT_TRUE(TestLog::instance().contains("Invalid value \"49x123\" at value 248624"))
        << TestLog::instance().dump();

    // One value short.
    std::string shortBody = body.substr(0, body.rfind(' ')) + "\n\n\n\n\n\n\n";
    TestLog::instance().clear();
    CGrid truncated;
    EXPECT_FALSE(truncated.loadFile(writeTemp("large_short.asc", head + shortBody)));
    // Cutting at the last blank removed 499499 only, and the added empty lines do not count as
    // values, so 249999 remain.
    EXPECT_TRUE(TestLog::instance().contains("ends after 249999 of 250000 values"))
        << TestLog::instance().dump();
}
