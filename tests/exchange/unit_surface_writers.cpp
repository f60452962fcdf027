// GOCAD TSurf, Surpac and ASCII grid writers on small objects, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "ExportFixtures.h"
#include "exchange/CAsciiGridWriter.h"
#include "exchange/CGocadWriter.h"
#include "exchange/CSurpacWriter.h"

using namespace export_fixtures;
namespace fs = std::filesystem;

namespace
{
// The colour comes as text because the same value is written differently by its place in the file.
// Together with coordinateBlock the header takes 13 lines, so the first vertex is at index 13 in
// the tests below.
std::string tsurfHeader(const std::string& name, const std::string& colour,
                        const std::string& visible = "true")
{
    return join({"GOCAD TSurf 1", "HEADER {", "name:" + name, "*visible:" + visible,
                 "*solid*color:" + colour + " 1"}) +
           coordinateBlock() + "TFACE\n";
}

// The example layer in the default column order: easting, elevation, northing. Triangle corners
// count from 1, while the layer stores them from 0.
const std::string kExampleBody = join({"VRTX 1 101.00000 5.00000 220.00000",
                                       "VRTX 2 111.00000 6.00000 220.00000",
                                       "VRTX 3 101.00000 7.00000 230.00000", "TRGL 1 2 3", "END"});
} // namespace

TEST(GocadWriter, LayerExampleAndItsFlippedColumns)
{
    ExportScene scene;
    CTriangleMesh* mesh = scene.addMesh("m", {exampleLayer()});
    // The last argument chooses the column order: false gives easting, elevation, northing, and
    // true gives easting, northing, elevation.
    ASSERT_TRUE(CGocadWriter::exportLayer(scene.project, base("Top"), *mesh->layers[0], false));
    EXPECT_EQ(readFile(base("Top") + ".ts"), tsurfHeader("Top", "1 0 0") + kExampleBody);

    ASSERT_TRUE(CGocadWriter::exportLayer(scene.project, base("TopFlip"), *mesh->layers[0], true));
    const auto flipped = lines(readFile(base("TopFlip") + ".ts"));
    // The indices below reach 15, so a shorter file has to stop the test here.
    ASSERT_GE(flipped.size(), 16u);
    EXPECT_EQ(flipped[13], "VRTX 1 101.00000 220.00000 5.00000");
    EXPECT_EQ(flipped[15], "VRTX 3 101.00000 230.00000 7.00000");
}

TEST(GocadWriter, MeshObjectsRestartNumbersAndCarryTheFixedColourFormat)
{
    ExportScene scene;
    // The corners 0, 2, 1 come out as 1 3 2: one is added to each and their order is kept, so the
    // facing of the triangle does not change.
    CTriangleLayer* second = makeLayer("Base", {{0, 1, 0}, {1, 1, 0}, {0, 1, -1}}, {{0, 2, 1}}, 128, 255, 0);
    second->visible = false;
    CTriangleLayer* empty = makeLayer("Empty", {}, {}, 0, 0, 255);
    CTriangleMesh* mesh = scene.addMesh("Mesh", {exampleLayer(), second, empty});
    // All layers go into one file as separate objects, each with its own header and END. A layer
    // without vertices still gets both.
    ASSERT_TRUE(CGocadWriter::exportMesh(scene.project, base("Mesh"), *mesh, false));
    const std::string expected =
        tsurfHeader("Top", "1 0 0") + kExampleBody +
        tsurfHeader("Base", "0.50196 1.00000 0.00000", "false") +
        join({"VRTX 1 100.00000 1.00000 200.00000", "VRTX 2 101.00000 1.00000 200.00000",
              "VRTX 3 100.00000 1.00000 201.00000", "TRGL 1 3 2", "END"}) +
        tsurfHeader("Empty", "0.00000 0.00000 1.00000") + "END\n";
    EXPECT_EQ(readFile(base("Mesh") + ".ts"), expected);

    // Before any coordinate the general format holds: 128 gives 0.501961.
    CTriangleMesh* lone = scene.addMesh("Lone", {makeLayer("L", {}, {}, 128, 0, 0)});
    // This layer has no vertices, so no coordinate has set the stream to fixed decimals before its
    // colour is written.
    ASSERT_TRUE(CGocadWriter::exportMesh(scene.project, base("Lone"), *lone, false));
    EXPECT_EQ(readFile(base("Lone") + ".ts"), tsurfHeader("L", "0.501961 0 0") + "END\n");

    CTriangleMesh* none = scene.addMesh("None", {});
    ASSERT_TRUE(CGocadWriter::exportMesh(scene.project, base("None"), *none, false));
    // No layers means no objects: the file is empty and the export still succeeds.
    EXPECT_EQ(readFile(base("None") + ".ts"), "");
}

TEST(GocadWriter, GridNodesAndTrianglesWithAndWithoutNoData)
{
    ExportScene scene;
    // Three columns and two rows from (10, 20) at spacing 5, values row by row from the south.
    // Grid coordinates are written as they are, without the reference shift that layers get.
    CGrid* grid = scene.addGrid("G", 3, 2, 10, 20, 5, 5, {1, 2, 3, 4, 5, 6});
    grid->r = grid->g = grid->b = 255;
    ASSERT_TRUE(CGocadWriter::exportGrid(scene.project, base("G"), *grid));
    const std::string vertices =
        join({"VRTX 1 10.00000 20.00000 1.00000", "VRTX 2 15.00000 20.00000 2.00000",
              "VRTX 3 20.00000 20.00000 3.00000", "VRTX 4 10.00000 25.00000 4.00000",
              "VRTX 5 15.00000 25.00000 5.00000", "VRTX 6 20.00000 25.00000 6.00000"});
    // Each cell gives two triangles, split from its lower right to its upper left node. The first
    // cell has nodes 1, 2, 4, 5 and becomes 1 2 4 and 2 5 4.
    EXPECT_EQ(readFile(base("G") + ".ts"),
              tsurfHeader("G", "1 1 1") + vertices +
                  join({"TRGL 1 2 4", "TRGL 2 5 4", "TRGL 2 3 5", "TRGL 3 6 5", "END"}));

    // One missing node takes away both triangles of its cell, even 2 5 4, which does not touch it.
    // The node keeps its vertex, so the numbers of the others stay valid.
    CGrid* holed = scene.addGrid("H", 3, 2, 10, 20, 5, 5, {-9999, 2, 3, 4, 5, 6});
    ASSERT_TRUE(CGocadWriter::exportGrid(scene.project, base("H"), *holed));
    const auto got = lines(readFile(base("H") + ".ts"));
    // 13 header lines, six vertices, the two triangles of the second cell and END.
    ASSERT_EQ(got.size(), 13u + 6 + 2 + 1);
    EXPECT_EQ(got[13], "VRTX 1 10.00000 20.00000 -9999.00000");
    EXPECT_EQ(got[19], "TRGL 2 3 5");
    EXPECT_EQ(got[20], "TRGL 3 6 5");

    CGrid* single = scene.addGrid("S", 3, 1, 0, 0, 1, 1, {1, 2, 3});
    ASSERT_TRUE(CGocadWriter::exportGrid(scene.project, base("S"), *single));
    // A single row has no cells, so three vertices follow the header and then END.
    EXPECT_EQ(lines(readFile(base("S") + ".ts")).size(), 13u + 3 + 1);
}

TEST(GocadWriter, TargetsThatCannotBeWrittenGiveFalse)
{
    ExportScene scene;
    CTriangleMesh* mesh = scene.addMesh("m", {exampleLayer()});
    // A folder where the file should go (root can write read-only files).
    fs::create_directories(base("Blocked") + ".ts");
    // The writer reports the failure by its result and leaves the folder in place.
    EXPECT_FALSE(CGocadWriter::exportLayer(scene.project, base("Blocked"), *mesh->layers[0], false));
    EXPECT_TRUE(fs::is_directory(base("Blocked") + ".ts"));
    // Missing parent folders are not created; the caller has to provide them.
    EXPECT_FALSE(CGocadWriter::exportMesh(scene.project, base("no/such/folder/x"), *mesh, false));

    // An existing file is replaced.
    { std::ofstream(base("Old") + ".ts") << std::string(5000, 'x'); }
    // The old content is longer than the export, so any of it left behind the new text would show
    // in the comparison.
    ASSERT_TRUE(CGocadWriter::exportLayer(scene.project, base("Old"), *mesh->layers[0], false));
    EXPECT_EQ(readFile(base("Old") + ".ts"), tsurfHeader("Top", "1 0 0") + kExampleBody);
}

TEST(GocadWriter, TrianglesOutsideTheVertexListAreLeftOut)
{
    ExportScene scene;
    CTriangleLayer* layer = exampleLayer();
    // The layer has vertices 0 to 2, so 7 lies past the end; the next triangle tries an index
    // below zero. One bad corner drops the whole triangle, while the good one stays and the export
    // succeeds.
    layer->addTriangle(0, 1, 7);
    layer->addTriangle(-1, 1, 2);
    CTriangleMesh* mesh = scene.addMesh("m", {layer});
    ASSERT_TRUE(CGocadWriter::exportLayer(scene.project, base("Bad"), *mesh->layers[0], false));
    EXPECT_EQ(readFile(base("Bad") + ".ts"), tsurfHeader("Top", "1 0 0") + kExampleBody);
}

namespace
{
// Second line, separator and last line of the string files. In the surface files the separator
// follows every vertex, and the point numbers in the DTM files depend on that.
const std::string kAxis = "0, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000";
const std::string kSep = "0, 0.000, 0.000, 0.000,";
const std::string kEnd = "0, 0.000, 0.000, 0.000, END";
} // namespace

TEST(SurpacWriter, DateLineOfTheLocalDay)
{
    // The day has no leading zero and the month is an English word.
    EXPECT_EQ(CSurpacWriter::dateText(localTime(2013, 12, 3)), "3-December-2013");
    // The last second of January and the first of February have to fall on their own local days; a
    // conversion by UTC would move one of them in many time zones.
    EXPECT_EQ(CSurpacWriter::dateText(localTime(2021, 1, 31, 23, 59, 59)), "31-January-2021");
    EXPECT_EQ(CSurpacWriter::dateText(localTime(2021, 2, 1, 0, 0, 0)), "1-February-2021");
}

TEST(SurpacWriter, LayerExampleStringAndDTM)
{
    ExportScene scene;
    CTriangleMesh* mesh = scene.addMesh("m", {exampleLayer()});
    ASSERT_TRUE(CSurpacWriter::exportLayer(scene.project, base("Top"), *mesh->layers[0], false,
                                           localTime(2013, 12, 3)));
    // The first two columns are swapped against the TSurf order, so the default layout gives
    // elevation, easting, northing.
    EXPECT_EQ(readFile(base("Top") + ".str"),
              join({"Top,3-December-2013,,SSI_STYLES:styles.ssi", kAxis,
                    "1, 5.00000, 101.00000, 220.00000,", kSep, "1, 6.00000, 111.00000, 220.00000,",
                    kSep, "1, 7.00000, 101.00000, 230.00000,", kSep, kEnd}));
    // Corners are given as record numbers in the string file. Separators count too, so vertex i,
    // from 0, is 2 * i + 1: corners 0, 1, 2 are 1, 3, 5, written in reverse as 5, 3, 1.
    EXPECT_EQ(readFile(base("Top") + ".dtm"),
              join({"Top.str", kEnd, "OBJECT, 1,", "TRISOLATION, 1,", "1, 5, 3, 1, 0, 0, 0,", "END"}));

    ASSERT_TRUE(CSurpacWriter::exportLayer(scene.project, base("Flip"), *mesh->layers[0], true,
                                           localTime(2013, 12, 3)));
    // With flipped columns the same swap gives northing, easting, elevation.
    EXPECT_EQ(lines(readFile(base("Flip") + ".str"))[2], "1, 220.00000, 101.00000, 5.00000,");
}

TEST(SurpacWriter, MeshBlocksCountOnAcrossLayers)
{
    ExportScene scene;
    // An empty layer at the front shows that it adds nothing to the string file but still takes an
    // object number in the DTM.
    CTriangleLayer* empty = makeLayer("E", {}, {});
    CTriangleLayer* four = makeLayer("F", {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}, {1, 0, -1}},
                                     {{0, 1, 2}, {1, 3, 2}});
    CTriangleMesh* mesh = scene.addMesh("M", {empty, exampleLayer(), four});
    ASSERT_TRUE(CSurpacWriter::exportMesh(scene.project, base("M"), *mesh, false, localTime(2020, 5, 9)));
    const auto str = lines(readFile(base("M") + ".str"));
    EXPECT_EQ(str.front(), "M,9-May-2020,,SSI_STYLES:styles.ssi");
    // Two opening lines, a record and a separator for each of the 3 + 4 vertices, and the end
    // line.
    EXPECT_EQ(str.size(), 2u + 2 * 7 + 1);
    // Object numbers go up by ten per layer, the empty one included. Triangle numbers restart at
    // 1, but corners count on through the whole string file: the first vertex of the third layer
    // is vertex 3, so its record number is 2 * 3 + 1 = 7.
    EXPECT_EQ(readFile(base("M") + ".dtm"),
              join({"M.str", kEnd, "OBJECT, 10,", "TRISOLATION, 10,", "OBJECT, 20,",
                    "TRISOLATION, 20,", "1, 5, 3, 1, 0, 0, 0,", "OBJECT, 30,", "TRISOLATION, 30,",
                    "1, 11, 9, 7, 0, 0, 0,", "2, 11, 13, 9, 0, 0, 0,", "END"}));
}

TEST(SurpacWriter, GridRecordsAndTrianglesSkipNoDataCells)
{
    ExportScene scene;
    CGrid* grid = scene.addGrid("G", 2, 2, 10, 20, 5, 5, {1, 2, 3, 4});
    ASSERT_TRUE(CSurpacWriter::exportGrid(scene.project, base("G"), *grid, localTime(2013, 12, 3)));
    // Grid records hold northing, easting and value, again without the reference shift.
    EXPECT_EQ(readFile(base("G") + ".str"),
              join({"G,3-December-2013,,SSI_STYLES:styles.ssi", kAxis,
                    "1, 20.00000, 10.00000, 1.00000,", kSep, "1, 20.00000, 15.00000, 2.00000,", kSep,
                    "1, 25.00000, 10.00000, 3.00000,", kSep, "1, 25.00000, 15.00000, 4.00000,", kSep,
                    kEnd}));
    // Nodes 0 to 3 have the record numbers 1, 3, 5, 7. Both triangles start with the upper left
    // node, 5, and share the diagonal to the lower right node, 3.
    EXPECT_EQ(readFile(base("G") + ".dtm"),
              join({"G.str", kEnd, "OBJECT, 1,", "TRISOLATION, 1,", "1, 5, 1, 3, 0, 0, 0,",
                    "2, 5, 3, 7, 0, 0, 0,", "END"}));

    // 3 x 2 with node (0, 0) missing: the first cell has no triangles and the
    // numbers of the second cell's run on from 1.
    CGrid* holed = scene.addGrid("H", 3, 2, 0, 0, 1, 1, {-9999, 2, 3, 4, 5, 6});
    ASSERT_TRUE(CSurpacWriter::exportGrid(scene.project, base("H"), *holed, localTime(2013, 12, 3)));
    // The missing node is still written, with its no-data value. Without its record all later
    // numbers would move, and node 4 would no longer be 2 * 4 + 1 = 9.
    EXPECT_EQ(lines(readFile(base("H") + ".str"))[2], "1, 0.00000, 0.00000, -9999.00000,");
    EXPECT_EQ(readFile(base("H") + ".dtm"),
              join({"H.str", kEnd, "OBJECT, 1,", "TRISOLATION, 1,", "1, 9, 3, 5, 0, 0, 0,",
                    "2, 9, 5, 11, 0, 0, 0,", "END"}));
}

TEST(SurpacWriter, RefusedStringFileWritesNoDTM)
{
    ExportScene scene;
    CTriangleMesh* mesh = scene.addMesh("m", {exampleLayer()});
    // The string file is written first, so a folder in its place ends the export before the DTM is
    // begun.
    fs::create_directories(base("Refused") + ".str");
    EXPECT_FALSE(CSurpacWriter::exportMesh(scene.project, base("Refused"), *mesh, false));
    EXPECT_FALSE(fs::exists(base("Refused") + ".dtm"));
    fs::create_directories(base("NoDtm") + ".dtm");
    EXPECT_FALSE(CSurpacWriter::exportLayer(scene.project, base("NoDtm"), *mesh->layers[0], false));
    // When the DTM is the one that fails, the string file written before it stays on disk. A false
    // result therefore does not mean that nothing was written.
    EXPECT_TRUE(fs::is_regular_file(base("NoDtm") + ".str"));
}

TEST(AsciiGridWriter, SurferAndEsriExample)
{
    ExportScene scene;
    CGrid* grid = scene.addGrid("G", 2, 2, 10, 20, 5, 5, {1, 2, 3, 4});
    ASSERT_TRUE(CAsciiGridWriter::exportGrid(scene.project, base("G"), *grid, true));
    // Header with the node counts and the ranges of easting, northing and value, then the rows
    // from south to north. Each value is followed by a blank and each row by an empty line.
    EXPECT_EQ(readFile(base("G") + ".grd"),
              join({"DSAA", "2 2", "10.00000 15.00000", "20.00000 25.00000", "1.00000 4.00000",
                    "1.00000 2.00000 ", "", "3.00000 4.00000 ", ""}));
    ASSERT_TRUE(CAsciiGridWriter::exportGrid(scene.project, base("G"), *grid, false));
    // Here the rows run from north to south, so 3 and 4 come first. The origin is the centre of
    // the lower left node, and cell size and no-data value have two decimals.
    EXPECT_EQ(readFile(base("G") + ".asc"),
              join({"ncols 2", "nrows 2", "xllcenter 10.00000", "yllcenter 20.00000", "cellsize 5.00",
                    "nodata_value -9999.00", "3.00000 4.00000 ", "", "1.00000 2.00000 ", ""}));
}

TEST(AsciiGridWriter, LongRowsWrapAtTenValues)
{
    ExportScene scene;
    std::vector<double> values;
    // The jump from 9 to 110 makes the eleventh value easy to tell apart once it wraps to a new
    // line.
    for (int i = 0; i < 21; ++i)
        values.push_back(i < 10 ? i : 100 + i);
    // Row 0 of 10 values is followed by two empty lines; row 1 of 11 takes
    // two lines. Different spacings: only the column spacing is the cell size.
    CGrid* grid = scene.addGrid("W", 10, 2, 0, 0, 2, 3, std::vector<double>(values.begin(), values.begin() + 20));
    ASSERT_TRUE(CAsciiGridWriter::exportGrid(scene.project, base("W"), *grid, true));
    const auto surfer = lines(readFile(base("W") + ".grd"));
    // Five header lines, then three lines per row. The tenth value brings its own line break and
    // the end of the row adds two more, which leaves two empty lines after a full row.
    ASSERT_EQ(surfer.size(), 5u + 3 + 3);
    // The ranges run between node centres: 9 steps of 2 make 18, and one row step of 3 makes 3.
    EXPECT_EQ(surfer[2], "0.00000 18.00000");
    EXPECT_EQ(surfer[3], "0.00000 3.00000");
    EXPECT_EQ(surfer[5], "0.00000 1.00000 2.00000 3.00000 4.00000 5.00000 6.00000 7.00000 8.00000 9.00000 ");
    EXPECT_EQ(surfer[6], "");
    EXPECT_EQ(surfer[7], "");

    CGrid* eleven = scene.addGrid("E", 11, 1, 0, 0, 2.5, 1, std::vector<double>(values.begin(), values.begin() + 11));
    ASSERT_TRUE(CAsciiGridWriter::exportGrid(scene.project, base("E"), *eleven, false));
    const auto esri = lines(readFile(base("E") + ".asc"));
    // Six header lines, then ten values, the eleventh alone, and one empty line.
    ASSERT_EQ(esri.size(), 6u + 3);
    EXPECT_EQ(esri[4], "cellsize 2.50");
    EXPECT_EQ(esri[7], "110.00000 ");
    EXPECT_EQ(esri[8], "");
}

TEST(AsciiGridWriter, SurferBlanksNoDataAndRangesOverValuedNodes)
{
    ExportScene scene;
    struct Case
    {
        // South row first, as addGrid takes them; -9999 marks a node without a value.
        std::vector<double> values;
        // Lowest and highest of the nodes that have a value, or two zeros if none has. It does not
        // depend on cells: the first case has only one cell, with a missing node, and still gives
        // 2 to 4.
        const char* zRange;
        // The south row, with 1.70141e38 in place of each missing node; this is the format's own
        // mark for a blank and is written without the five decimals.
        const char* firstRow;
    };
    // No valid cell, but nodes with values; no node with a value at all.
    const Case cases[] = {{{-9999, 2, 3, 4}, "2.00000 4.00000", "1.70141e38 2.00000 "},
                          {{-9999, -9999, -9999, -9999}, "0.00000 0.00000", "1.70141e38 1.70141e38 "},
                          {{-3, -9999, 7.5, 1}, "-3.00000 7.50000", "-3.00000 1.70141e38 "}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.zRange);
        CGrid* grid = scene.addGrid("N", 2, 2, 10, 20, 5, 5, c.values);
        ASSERT_TRUE(CAsciiGridWriter::exportGrid(scene.project, base("N"), *grid, true));
        const auto surfer = lines(readFile(base("N") + ".grd"));
        // The easting range follows from the origin and spacing alone, so missing nodes do not
        // narrow it.
        EXPECT_EQ(surfer[2], "10.00000 15.00000");
        EXPECT_EQ(surfer[4], c.zRange);
        EXPECT_EQ(surfer[5], c.firstRow);
        // The Esri grid keeps its own no-data value.
        ASSERT_TRUE(CAsciiGridWriter::exportGrid(scene.project, base("N"), *grid, false));
        EXPECT_EQ(readFile(base("N") + ".asc").find("1.70141e38"), std::string::npos);
    }
}
