// Writers of cross sections (PLine, Surpac string, CSV, DXF) and boreholes
// (Well, Surpac string, CSV, DXF), byte for byte on small objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ExportFixtures.h"
#include "exchange/CCsvWriter.h"
#include "exchange/CDXFWriter.h"
#include "exchange/CGocadWriter.h"
#include "exchange/CSurpacWriter.h"
#include "exchange/CUnitSource.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"

using namespace export_fixtures;

namespace
{
// Fixed records of the string files expected below. kAxis is the second line of the file, kSep
// follows the records of each unit and stands alone for a unit without points, and kEnd is the
// last line.
const std::string kAxis = "0, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000";
const std::string kSep = "0, 0.000, 0.000, 0.000,";
const std::string kEnd = "0, 0.000, 0.000, 0.000, END";

// The borehole of the writers' worked example: "B1", units from the layers
// Sand and Clay with top points (10, 50, -20) and (10, 30, -20), vertical,
// depth 40, orientation "Top"; with the reference position (0, 0).
struct BoreholeScene : ExportScene
{
    BoreholeScene()
    {
        // The expected sections and meshes show the fixture's shift of (100, 200) where no
        // reference is set. With (0, 0) here, a scene point (x, y, z) comes out as easting x,
        // northing -z and elevation y, so (10, 50, -20) is written as 10, 20, 50.
        project.setReference(0.0, 0.0);
        sand = makeLayer("Sand", {}, {}, 255, 255, 0);
        clay = makeLayer("Clay", {}, {}, 0, 0, 255);
        addMesh("Geology", {sand, clay});
        borehole.name = "B1";
        borehole.dipangle = 90.0;
        borehole.depth = 40.0;
        // Straight down, since y is the elevation. It has to agree with dipangle by hand: the
        // length comes from the angle and the depth, the end point from this vector.
        borehole.direction = glm::vec3(0.0f, -1.0f, 0.0f);
        addUnit(sand, glm::vec3(10, 50, -20));
        addUnit(clay, glm::vec3(10, 30, -20));
    }
    // A unit stores only its top point. Its lower end comes from the next unit's top or, for the
    // last one, from the depth: Sand runs from 50 to 30, and Clay from 30 to 50 - 40 = 10.
    void addUnit(CTriangleLayer* layer, const glm::vec3& top)
    {
        CBHUnit unit;
        unit.sourceLayer = layer;
        unit.topPoint = top;
        borehole.addUnit(unit);
    }
    CTriangleLayer* sand;
    CTriangleLayer* clay;
    CBorehole borehole;
};

// A section "S1" with the reference position (100, 200).
struct SectionScene : ExportScene
{
    // The layer has no vertices because the section writers take only its name and colour; the
    // geometry comes from each unit's linePoints.
    SectionScene()
    {
        top = makeLayer("Top", {}, {}, 255, 0, 0);
        addMesh("Geology", {top});
        section.name = "S1";
    }
    // Points are taken in pairs, each pair one segment, so a joint between two segments is stored
    // twice. The returned reference points into section.units; use it before the next addUnit,
    // which may move the units.
    CCSUnit& addUnit(std::initializer_list<glm::vec3> points, CTriangleLayer* layer = nullptr,
                     CGrid* grid = nullptr)
    {
        CCSUnit unit;
        // With neither a layer nor a grid the unit has no source for a name or colour, and the
        // PLine writer then gives an empty name and black.
        unit.sourceLayer = layer;
        unit.sourceGrid = grid;
        unit.linePoints = points;
        section.units.push_back(std::move(unit));
        return section.units.back();
    }
    CTriangleLayer* top;
    CCrossSection section;
};

// Unlike the PLine and TSurf headers, this one has no colour line. join ends each of its strings
// with a line feed, so the pieces can be put together directly.
std::string wellHeader(const std::string& name)
{
    return join({"GOCAD Well 1", "HEADER {", "name:" + name, "*visible:true"}) + coordinateBlock();
}

// The numbers after the keyword of a line such as "VRTX x y z".
std::vector<double> numbersOf(const std::string& line)
{
    std::vector<double> out;
    const char* p = line.c_str();
    while (*p && *p != ' ')
        ++p;
    char* end = nullptr;
    // strtod skips leading blanks and leaves end equal to p when it converts nothing. That ends
    // the loop at the end of the line as well as at a word.
    for (double v = std::strtod(p, &end); end != p; v = std::strtod(p, &end))
    {
        out.push_back(v);
        p = end;
    }
    return out;
}
} // namespace

TEST(BoreholeWriters, WellOfTheVerticalExample)
{
    BoreholeScene scene;
    ASSERT_TRUE(CGocadWriter::exportBorehole(scene.project, base("B1"), scene.borehole));
    // Two tops give three vertices and three markers: the end of the hole is added at 50 - 40 =
    // 10, and its marker repeats the name of the last unit, Clay. WREF takes the easting and
    // northing of the first point.
    EXPECT_EQ(readFile(base("B1") + ".wl"),
              wellHeader("B1") + join({"WREF 10.00000 20.00000 0", "DPLN 0", "VRTX 10.00000 20.00000 50.00000",
                                       "VRTX 10.00000 20.00000 30.00000", "VRTX 10.00000 20.00000 10.00000",
                                       "ZM_OFFSET 0", "MRKR 1 Sand 50.00000", "MRKR 1 Clay 30.00000",
                                       "MRKR 1 Clay 10.00000", "END"}));

    // In this orientation the stored points are taken as they are and no end is derived from the
    // depth, so two units give two vertices and two markers.
    scene.borehole.layOrient = 1;
    ASSERT_TRUE(CGocadWriter::exportBorehole(scene.project, base("B1bottom"), scene.borehole));
    EXPECT_EQ(readFile(base("B1bottom") + ".wl"),
              wellHeader("B1") + join({"WREF 10.00000 20.00000 0", "DPLN 0", "VRTX 10.00000 20.00000 50.00000",
                                       "VRTX 10.00000 20.00000 30.00000", "ZM_OFFSET 0", "MRKR 1 Sand 50.00000",
                                       "MRKR 1 Clay 30.00000", "END"}));

    CBorehole empty;
    empty.name = "E";
    ASSERT_TRUE(CGocadWriter::exportBorehole(scene.project, base("E"), empty));
    // Without units the lines that need a point (WREF, DPLN, VRTX, MRKR) are left out, yet the
    // file is still written and the call returns true.
    EXPECT_EQ(readFile(base("E") + ".wl"), wellHeader("E") + join({"ZM_OFFSET 0", "END"}));
}

TEST(BoreholeWriters, InclinedAndLevelBoreholesEndAtAFiniteLength)
{
    struct Case
    {
        // Degrees below the horizontal: 90 is straight down, and a negative value points upward.
        double dip;
        double length; // along the hole
    };
    // 30 / sin 60 for 60 degrees; the depth itself for level (below 0.01
    // degrees, as the drawn tube), vertical and upward.
    for (const Case c : {Case{60.0, 34.641016}, Case{0.0, 30.0}, Case{0.005, 30.0}, Case{90.0, 30.0}, Case{-5.0, 30.0}})
    {
        SCOPED_TRACE(c.dip);
        BoreholeScene scene;
        // Removes the constructor's Sand and Clay, so the hole has the one unit added below. The
        // position of the bottom vertex in the file, counted from the end, depends on that.
        scene.borehole.reset();
        scene.borehole.dipangle = c.dip;
        scene.borehole.depth = 30.0;
        const float rad = static_cast<float>(c.dip * 0.017453292519943295);
        // The vertical case is given exactly, because the cosine of a float near 90 degrees leaves
        // a small remainder in z. Otherwise the hole heads north (negative z) while it goes down:
        // at 60 degrees the direction is about (0, -0.866, -0.5).
        scene.borehole.direction = c.dip >= 90.0 ? glm::vec3(0, -1, 0)
                                                 : glm::vec3(0.0f, -std::sin(rad), -std::cos(rad));
        scene.addUnit(scene.sand, glm::vec3(0, 100, 0));
        // The special cases keep the division by the sine from running away: at 0.005 degrees it
        // would give about 343775 instead of 30, at 0 degrees infinity, and at -5 a negative
        // length.
        EXPECT_NEAR(CUnitSource::alongHoleLength(scene.borehole), c.length, 1e-4);
        ASSERT_TRUE(CGocadWriter::exportBorehole(scene.project, base("inclined"), scene.borehole));
        ASSERT_TRUE(CDXFWriter::exportBorehole(scene.project, base("inclined"), scene.borehole));
        const std::string well = readFile(base("inclined") + ".wl");
        const std::string dxf = readFile(base("inclined") + ".dxf");
        for (const std::string& text : {well, dxf})
        {
            // The search covers the whole text, so a name or keyword that holds these letters
            // would fail here too.
            EXPECT_EQ(text.find("inf"), std::string::npos);
            EXPECT_EQ(text.find("nan"), std::string::npos);
        }
        const auto l = lines(well);
        // With one unit the file ends in the bottom vertex, ZM_OFFSET, two markers and END, which
        // puts that vertex fifth from the end. Another unit would add a marker and shift it.
        const auto bottom = numbersOf(l[l.size() - 5]);
        ASSERT_EQ(bottom.size(), 3u);
        // Computed in scene axes and compared in file axes, hence the swap of y and z and the sign
        // below. For 60 degrees the end is 100 - 34.641 * 0.866 = 70 in elevation and 34.641 * 0.5
        // = 17.32 in northing.
        const glm::vec3 expected = glm::vec3(0, 100, 0) + static_cast<float>(c.length) * scene.borehole.direction;
        EXPECT_NEAR(bottom[0], expected.x, 1e-3);
        EXPECT_NEAR(bottom[1], -expected.z, 1e-3);
        EXPECT_NEAR(bottom[2], expected.y, 1e-3);
    }
}

TEST(BoreholeWriters, SurpacAndCsvOfTheExample)
{
    BoreholeScene scene;
    // The date is passed in because it is part of the first line; the expected text would
    // otherwise change with the day of the run.
    ASSERT_TRUE(CSurpacWriter::exportBorehole(scene.project, base("B1"), scene.borehole, localTime(2013, 12, 3)));
    // String records put the northing before the easting, the reverse of the CSV below. Both
    // formats write one record per unit top and none for the bottom at 10. Both units carry the
    // string number 1.
    EXPECT_EQ(readFile(base("B1") + ".str"),
              join({"B1,3-December-2013,,SSI_STYLES:styles.ssi", kAxis, "1, 20.00000, 10.00000, 50.00000, Sand,",
                    kSep, "2, 20.00000, 10.00000, 30.00000, Clay,", kSep, kEnd}));
    ASSERT_TRUE(CCsvWriter::exportBorehole(scene.project, base("B1"), scene.borehole));
    EXPECT_EQ(readFile(base("B1") + ".csv"),
              join({"B1;", "10.00000;20.00000;50.00000;Sand;", "10.00000;20.00000;30.00000;Clay;"}));
    CBorehole empty;
    empty.name = "E";
    ASSERT_TRUE(CCsvWriter::exportBorehole(scene.project, base("E"), empty));
    EXPECT_EQ(readFile(base("E") + ".csv"), "E;\n");
}

TEST(BoreholeWriters, DXFLinesPerUnit)
{
    BoreholeScene scene;
    // A third unit on an already used layer. Clay now ends at its top, 15, and the new unit takes
    // over the end of the hole at 10.
    scene.addUnit(scene.sand, glm::vec3(10, 15, -20));
    // The box is wider than the hole, whose points all have easting 10, so the 5 and 15 checked in
    // the header can only come from the box.
    scene.borehole.boundingBox.extendByPoint(glm::vec3(5, 0, -25));
    scene.borehole.boundingBox.extendByPoint(glm::vec3(15, 50, -15));
    scene.borehole.boundingBox.update();
    ASSERT_TRUE(CDXFWriter::exportBorehole(scene.project, base("B1"), scene.borehole));
    const std::string text = readFile(base("B1") + ".dxf");
    // The 9 is the length of "ENTITIES" and its line feed, so the text starts with the first
    // entity.
    const std::string entities = text.substr(text.find("ENTITIES\n") + 9);
    // One LINE entity as ten pairs of group code and value, that is 20 lines of text; the count
    // for the other orientation relies on that. Coordinates carry three leading blanks.
    auto line = [](const char* handle, const char* name, const char* colour, const char* x1, const char* n1,
                   const char* e1, const char* x2, const char* n2, const char* e2) {
        return join({"  0", "LINE", "  8", name, "  5", handle, " 62", colour, " 10", std::string("   ") + x1, " 20",
                     std::string("   ") + n1, " 30", std::string("   ") + e1, " 11", std::string("   ") + x2, " 21",
                     std::string("   ") + n2, " 31", std::string("   ") + e2});
    };
    // Each line runs from one unit's top to the next, with the name and colour number of the upper
    // unit: 2 for yellow Sand, 5 for blue Clay. Handles count on over the entities.
    EXPECT_EQ(entities,
              line("1", "Sand", "2", "10.00000", "20.00000", "50.00000", "10.00000", "20.00000", "30.00000") +
                  line("2", "Clay", "5", "10.00000", "20.00000", "30.00000", "10.00000", "20.00000", "15.00000") +
                  line("3", "Sand", "2", "10.00000", "20.00000", "15.00000", "10.00000", "20.00000", "10.00000") +
                  join({"  0", "ENDSEC", "  0", "EOF"}));
    // Header extents as easting and northing.
    EXPECT_EQ(lines(text)[7], "   5.00000");
    // The smallest northing comes from the largest z, since the sign turns: z from -25 to -15
    // becomes 15 to 25.
    EXPECT_EQ(lines(text)[9], "   15.00000");

    scene.borehole.layOrient = 1;
    ASSERT_TRUE(CDXFWriter::exportBorehole(scene.project, base("B1b"), scene.borehole));
    const std::string bottom = readFile(base("B1b") + ".dxf");
    // Three points give two lines of 20 rows, as no end is added. The 1 is the ENTITIES row, the 4
    // are ENDSEC and EOF with their codes.
    EXPECT_EQ(lines(bottom.substr(bottom.find("ENTITIES\n"))).size(), 1u + 2 * 20 + 4);
    size_t layers = 0;
    for (size_t at = bottom.find("\nLAYER\n"); at != std::string::npos; at = bottom.find("\nLAYER\n", at + 1))
        ++layers;
    // Entries go by unit, not by distinct layer or drawn line: Sand is listed twice, and all three
    // units count although only two lines are drawn.
    EXPECT_EQ(layers, 1u + 3); // the table's name and three entries

    CBorehole empty;
    ASSERT_TRUE(CDXFWriter::exportBorehole(scene.project, base("E"), empty));
    const std::string none = readFile(base("E") + ".dxf");
    // The layer table closes right after its 70 group, with no entry, and the entity section
    // closes at once.
    EXPECT_NE(none.find(join({" 70", "2", "  0", "ENDTAB"})), std::string::npos);
    EXPECT_NE(none.find(join({"ENTITIES", "  0", "ENDSEC", "  0", "EOF"})), std::string::npos);
}

TEST(SectionWriters, PLineObjectsPerUnit)
{
    SectionScene scene;
    // Two segments that meet at (11, 6, -20). The PLine keeps the doubled point as vertices 2 and
    // 3 and links only the pairs, 1-2 and 3-4.
    scene.addUnit({{1, 5, -20}, {11, 6, -20}, {11, 6, -20}, {21, 7, -20}}, scene.top);
    // The section needs the grid only for its name and colour; its nodes do not appear in the
    // output.
    CGrid* grid = scene.addGrid("G", 2, 2, 0, 0, 1, 1, {1, 2, 3, 4});
    grid->r = 0;
    grid->g = 128;
    grid->b = 255;
    // The third point has no partner, so it gets a vertex but no SEG. Clearing render turns the
    // header's visible flag to false.
    scene.addUnit({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, nullptr, grid).render = false;
    scene.addUnit({});
    ASSERT_TRUE(CGocadWriter::exportCrossSection(scene.project, base("S1"), scene.section));
    auto header = [](const std::string& name, const std::string& colour, const char* visible) {
        return join({"GOCAD PLine 1", "HEADER {", "name:" + name, std::string("*visible:") + visible,
                     "*solid*color:" + colour + " 1"}) +
               coordinateBlock() + "ILINE\n";
    };
    // The colour of the first object is written as "1 0 0", but after its coordinates the stream
    // keeps five fixed decimals, so later ones read 0.50196 for 128 / 255. Vertex numbers restart
    // in each object, and an empty line follows each END.
    EXPECT_EQ(readFile(base("S1") + ".ts"),
              header("Top", "1 0 0", "true") +
                  join({"VRTX 1 101.00000 220.00000 5.00000", "VRTX 2 111.00000 220.00000 6.00000",
                        "VRTX 3 111.00000 220.00000 6.00000", "VRTX 4 121.00000 220.00000 7.00000", "SEG 1 2",
                        "SEG 3 4", "END", ""}) +
                  header("G", "0.00000 0.50196 1.00000", "false") +
                  join({"VRTX 1 101.00000 199.00000 1.00000", "VRTX 2 102.00000 198.00000 2.00000",
                        "VRTX 3 103.00000 197.00000 3.00000", "SEG 1 2", "END", ""}) +
                  header("", "0.00000 0.00000 0.00000", "true") + join({"END", ""}));
}

TEST(SectionWriters, SurpacAndCsvOfTheExample)
{
    SectionScene scene;
    // The empty unit comes first to show that it still uses up number 1: the next unit's records
    // carry 2 in both formats.
    scene.addUnit({});
    scene.addUnit({{1, 5, -20}, {11, 6, -20}, {11, 6, -20}, {21, 7, -20}}, scene.top);
    ASSERT_TRUE(CSurpacWriter::exportCrossSection(scene.project, base("S1"), scene.section, localTime(2013, 12, 3)));
    // The joint stored twice is written once, and the layer name stands only on the first record
    // of the line. The CSV repeats the name on each row.
    EXPECT_EQ(readFile(base("S1") + ".str"),
              join({"S1,3-December-2013,,SSI_STYLES:styles.ssi", kAxis, kSep,
                    "2, 220.00000, 101.00000, 5.00000, Top,", "2, 220.00000, 111.00000, 6.00000,",
                    "2, 220.00000, 121.00000, 7.00000,", kSep, kEnd}));
    ASSERT_TRUE(CCsvWriter::exportCrossSection(scene.project, base("S1"), scene.section));
    EXPECT_EQ(readFile(base("S1") + ".csv"),
              join({"S1;", "2;101.00000;220.00000;5.00000;Top;", "2;111.00000;220.00000;6.00000;Top;"}));
}

TEST(SectionWriters, DXFOpenPolylinePerRunOfJoinedSegments)
{
    SectionScene scene;
    // Two joined segments, then one apart from them.
    scene.addUnit({{1, 5, -20}, {11, 6, -20}, {11, 6, -20}, {21, 7, -20}, {31, 7, -20}, {41, 8, -20}}, scene.top);
    // One segment and a lone last point; then a unit without points.
    scene.addUnit({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, scene.top);
    // Draws nothing and takes no handle, but still counts in the layer table.
    scene.addUnit({}, scene.top);
    scene.section.box3D.extendByPoint(glm::vec3(1, 1, -20));
    scene.section.box3D.extendByPoint(glm::vec3(41, 8, 1));
    scene.section.box3D.update();
    ASSERT_TRUE(CDXFWriter::exportCrossSection(scene.project, base("S1"), scene.section));
    const std::string text = readFile(base("S1") + ".dxf");
    const auto l = lines(text);

    // Each POLYLINE with its flag and the eastings of its vertices; the
    // handles of all entities in order.
    std::vector<std::pair<std::string, std::vector<std::string>>> polylines;
    std::vector<std::string> handles;
    // ENTITIES is itself a value, so the next line is a group code. Stepping by two keeps i on
    // codes, and a value that looks like a code is never taken for one. If the word is missing, i
    // lies past the end and the comparisons below fail on empty lists.
    std::size_t i = std::find(l.begin(), l.end(), "ENTITIES") - l.begin() + 1;
    for (; i + 1 < l.size(); i += 2)
    {
        // The first 70 after a POLYLINE is its own flag; the 70 groups of its vertices are skipped
        // because the flag is filled by then. Only vertices have a 10 group here, so each one adds
        // an easting.
        if (l[i] == "  5")
            handles.push_back(l[i + 1]);
        else if (l[i] == "  0" && l[i + 1] == "POLYLINE")
            polylines.push_back({});
        else if (l[i] == " 70" && !polylines.empty() && polylines.back().first.empty())
            polylines.back().first = l[i + 1];
        else if (l[i] == " 10")
            polylines.back().second.push_back(l[i + 1]);
    }
    using Run = std::pair<std::string, std::vector<std::string>>;
    // Flag 8 marks a 3D polyline in DXF, and without the 1 bit it stays open. The gap between 121
    // and 131 splits the first unit in two; the lone point at 103 is dropped.
    EXPECT_EQ(polylines, (std::vector<Run>{{"8", {"   101.00000", "   111.00000", "   121.00000"}},
                                           {"8", {"   131.00000", "   141.00000"}},
                                           {"8", {"   101.00000", "   102.00000"}}}));
    // Three polylines and seven vertices make ten handles, counted in hexadecimal across units.
    // SEQEND takes none.
    EXPECT_EQ(handles, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "a"}));
    EXPECT_NE(text.find(join({"  0", "POLYLINE", "  8", "Top", "  5", "1", " 62", "1", " 70", "8", "  0", "VERTEX",
                              "  8", "Top", "  5", "2", " 10", "   101.00000", " 20", "   220.00000", " 30",
                              "   5.00000", " 70", "32"})),
              std::string::npos);
    EXPECT_NE(text.find(join({" 70", "32", "  0", "SEQEND", "  0", "POLYLINE"})), std::string::npos);
    // Every unit keeps its LAYER entry; the header extents stay.
    EXPECT_EQ(std::count(l.begin(), l.end(), "LAYER"), 1 + 3);
    // Smallest and largest northing, from the box: 200 - 1 = 199 and 200 + 20 = 220.
    EXPECT_EQ(l[9], "   199.00000");
    EXPECT_EQ(l[15], "   220.00000");
}
