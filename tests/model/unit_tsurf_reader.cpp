/*
 * Writes GOCAD TSurf text to scratch files, loads them through CTriangleMesh and compares the
 * resulting layers with values worked out by hand. Each load runs against a CProject, whose
 * reference position the first imported vertex fixes and later imports share, so most cases start
 * from a fresh project. Messages go to one TestLog shared by the tests, which is why it is cleared
 * before a case counts errors or looks for a message. Together the cases cover vertex numbering,
 * axis and facing changes, names, colours, damaged input, and files larger than the pieces they
 * are read in.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "tests/support/TestLog.h"
#include "TSurfFixtures.h"
#include "model/CProject.h"
#include "model/CTriangleMesh.h"

using namespace tsurf_fixtures;

namespace
{
// Reads TSurf text through a mesh of a fresh project.
struct Reader
{
    // Declared before the mesh: members are destroyed in reverse order, so the project outlives
    // the mesh that points to it.
    CProject project;
    CTriangleMesh mesh;
    bool ok = false;

    // The flags keep the order loadFile takes them in: flip first, then the correction of normals.
    // The extension of the file name matters, because it decides which format is read.
    explicit Reader(const std::string& text, bool flip = false, bool correct = false,
                    const std::string& file = "fixture.ts")
    {
        // Must be set before loading, since the load stores the reference position in the project.
        mesh.project = &project;
        ok = mesh.loadFile(flip, correct, writeFile(file, text), nullptr);
    }
    // The body of a destructor runs before the members go, so the mesh is cleared while its
    // project still exists.
    ~Reader() { mesh.clear(); }
    // at() throws for an index past the end, and also for a negative one, which turns into a huge
    // size_t.
    CTriangleLayer& layer(int i) { return *mesh.layers.at(static_cast<size_t>(i)); }
};

// The comparisons allow for the last few bits of a float and do not stop the test, so a wrong
// vertex reports each wrong coordinate.
void expectVec(const glm::vec3& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

// The body needs its own final newline, because END is appended directly to it. An empty body
// gives a well-formed object without vertices.
std::string object(const std::string& body, const std::string& name = "s")
{
    return "GOCAD TSurf 1\nHEADER {\nname:" + name + "\n}\n" + body + "END\n";
}
} // namespace

TEST(TSurfReader, TwoObjectsFlipOffAndOn)
{
    // The text is built for the flag it is read with, so both runs must end in the same
    // coordinates, corners and normals.
    for (bool flip : {false, true})
    {
        SCOPED_TRACE(flip ? "flip on" : "flip off");
        // Messages of earlier tests would otherwise be counted in the error check at the end of
        // the loop.
        TestLog::instance().clear();
        Reader r(twoObjects(flip), flip, true, "two.ts");
        ASSERT_TRUE(r.ok) << TestLog::instance().dump();
        EXPECT_EQ(r.mesh.name, "two");
        EXPECT_EQ(r.mesh.nameInFile, "two");
        EXPECT_TRUE(r.mesh.loaded);
        EXPECT_EQ(r.mesh.flipYZ, flip);
        // The first vertex fixes the reference position.
        EXPECT_TRUE(r.project.hasReferencePosition());
        // The layer holds what remains after the reference is taken off: 3450000 + 6789.5 =
        // 3456789.5, and, as the third axis is negated, 5670000 + 8901.25 = 5678901.25. A float
        // near 5.6 million moves in steps of 0.5 and could not hold that last quarter.
        EXPECT_DOUBLE_EQ(r.project.referenceR, 3450000.0);
        EXPECT_DOUBLE_EQ(r.project.referenceH, 5670000.0);

        ASSERT_EQ(r.mesh.layers.size(), 2u);
        CTriangleLayer& top = r.layer(0);
        EXPECT_EQ(top.name, "top");
        EXPECT_EQ(top.nameInFile, "top");
        ASSERT_EQ(top.vertices.size(), 3u);
        expectVec(top.vertices[0], 6789.5f, 100.0f, -8901.25f);
        expectVec(top.vertices[1], 6799.5f, 100.0f, -8901.25f);
        expectVec(top.vertices[2], 6789.5f, 110.0f, -8911.25f);
        ASSERT_EQ(top.triangles.size(), 1u);
        EXPECT_EQ(top.triangles[0].a, 0);
        EXPECT_EQ(top.triangles[0].b, 1);
        EXPECT_EQ(top.triangles[0].c, 2);
        // The edges from the first corner are (10, 0, 0) and (0, 10, -10). Their cross product is
        // (0, 100, 100), which has the unit length form (0, h, h) with h the root of one half.
        const float h = std::sqrt(0.5f);
        expectVec(top.triangles[0].normal, 0.0f, h, h);
        expectVec(top.triangles[0].cornerNormal(2), 0.0f, h, h);
        EXPECT_EQ(top.colour[0], 128);
        EXPECT_EQ(top.colour[1], 51);
        EXPECT_EQ(top.colour[2], 255);
        EXPECT_DOUBLE_EQ(top.boundingBox.minimum.y, 100.0);
        EXPECT_DOUBLE_EQ(top.boundingBox.maximum.y, 110.0);

        // Numbered from 0 in the file; the downward face is turned.
        CTriangleLayer& base = r.layer(1);
        EXPECT_EQ(base.name, "base");
        ASSERT_EQ(base.triangles.size(), 1u);
        // Turning a face keeps its first corner and swaps the other two, so 0 1 2 becomes 0 2 1.
        EXPECT_EQ(base.triangles[0].a, 0);
        EXPECT_EQ(base.triangles[0].b, 2);
        EXPECT_EQ(base.triangles[0].c, 1);
        expectVec(base.triangles[0].normal, 0.0f, 1.0f, 0.0f);
        EXPECT_EQ(base.colour[0], 160);  // no colour line: neutral grey
        EXPECT_EQ(base.colour[2], 160);
        // The box of the mesh spans both layers: its lower limit comes from base and its upper
        // limit from top.
        EXPECT_DOUBLE_EQ(r.mesh.boundingBox.minimum.y, 50.0);
        EXPECT_DOUBLE_EQ(r.mesh.boundingBox.maximum.y, 110.0);
        EXPECT_EQ(TestLog::instance().errorCount(), 0u);
    }
}

// The counterpart of the turned face above: with the correction off, the same triangle keeps the
// corners 0 1 2 and its normal points down.
TEST(TSurfReader, CorrectNormalsOffKeepsFileOrder)
{
    Reader r(twoObjects(false), false, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.layer(1).triangles[0].b, 1);
    expectVec(r.layer(1).triangles[0].normal, 0.0f, -1.0f, 0.0f);
}

TEST(TSurfReader, ReferenceFixedOnceDoesNotTearSurfaces)
{
    // The first vertex lies just below a multiple of 10000 and at 0; later
    // vertices cross it. All share one reference, so the surface stays whole.
    const std::string body = "VRTX 1 0 5 0\nVRTX 2 19999.8 5 -3\nVRTX 3 20000.2 5 -3\nTRGL 1 2 3\n";
    Reader r(object(body));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.project.hasReferencePosition());
    // The reference is rounded down to a multiple of 10000, here 0. If each vertex were rounded
    // for itself, 19999.8 would become 9999.8 and 20000.2 would become 0.2, and two points 0.4
    // apart would end up almost 10000 apart.
    EXPECT_DOUBLE_EQ(r.project.referenceR, 0.0);
    EXPECT_DOUBLE_EQ(r.project.referenceH, 0.0);
    expectVec(r.layer(0).vertices[1], 19999.8f, 5.0f, 3.0f);
    expectVec(r.layer(0).vertices[2], 20000.2f, 5.0f, 3.0f);

    // An already fixed reference is not moved by a later import.
    CTriangleMesh second;
    // Shares the project of the first mesh, whose reference is already fixed at 0.
    second.project = &r.project;
    ASSERT_TRUE(second.loadFile(false, false,
                                writeFile("far.ts", object("VRTX 1 3456789 1 5678901\n")), nullptr));
    EXPECT_DOUBLE_EQ(r.project.referenceR, 0.0);
    // The coordinates stay at full size because nothing is taken off. With a fresh project the
    // reference would have followed this vertex instead.
    expectVec(second.layers[0]->vertices[0], 3456789.0f, 1.0f, -5678901.0f);
    second.clear();
}

TEST(TSurfReader, VertexNumbersAtomsAndGaps)
{
    // File numbers map to positions in order of appearance: 10, 20, 30 and 5000000000 become 0, 1,
    // 2 and 3. Atom 40 stands for vertex 20, so for 1, and atom 41 for vertex 30, so for 2. The
    // last vertex number does not fit in 32 bits, which a narrower type would cut to another
    // number.
    const std::string body =
        "VRTX 10 0 0 0\nVRTX 20 1 0 0\nPVRTX 30 0 0 -1 4.5\n"
        "ATOM 40 20\nPATOM 41 30 7\nATOM 50 999\n"
        "VRTX 5000000000 2 0 0\n"
        "TRGL 10 40 41\nTRGL 20 5000000000 30\n";
    TestLog::instance().clear();
    Reader r(object(body));
    ASSERT_TRUE(r.ok);
    CTriangleLayer& l = r.layer(0);
    ASSERT_EQ(l.vertices.size(), 4u);  // atoms add numbers, not vertices
    ASSERT_EQ(l.triangles.size(), 2u);
    EXPECT_EQ(l.triangles[0].a, 0);
    EXPECT_EQ(l.triangles[0].b, 1);
    EXPECT_EQ(l.triangles[0].c, 2);
    EXPECT_EQ(l.triangles[1].b, 3);
    // Only ATOM 50 is reported, since it names vertex 999, which does not exist. The other atoms
    // resolve, and the object still loads.
    EXPECT_TRUE(TestLog::instance().contains("1 ATOM lines"));
}

TEST(TSurfReader, DepthPositiveZIsNegatedAndFacesKept)
{
    // The same surface written with z growing downward.
    const std::string depth =
        "GOCAD_ORIGINAL_COORDINATE_SYSTEM\nZPOSITIVE Depth\nEND_ORIGINAL_COORDINATE_SYSTEM\n"
        "VRTX 1 0 0 -100\nVRTX 2 10 0 -100\nVRTX 3 0 10 -110\nTRGL 1 2 3\n";
    const std::string elev = "VRTX 1 0 0 100\nVRTX 2 10 0 100\nVRTX 3 0 10 110\nTRGL 1 2 3\n";
    // Both are read with the same flags and without correction of normals, so a difference in
    // corner order can come only from the ZPOSITIVE line.
    Reader d(object(depth), true);
    Reader e(object(elev), true);
    ASSERT_TRUE(d.ok);
    ASSERT_TRUE(e.ok);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d.layer(0).vertices[i], e.layer(0).vertices[i]);
    // Mirrored z: two corners swapped, so the face keeps its facing.
    EXPECT_EQ(d.layer(0).triangles[0].b, 2);
    EXPECT_EQ(d.layer(0).triangles[0].c, 1);
    // Both layers hold the same three points, and swapping two corners reverses the cross product,
    // hence the opposite sign.
    EXPECT_FLOAT_EQ(d.layer(0).triangles[0].normal.y, -e.layer(0).triangles[0].normal.y);
}

TEST(TSurfReader, NamesColoursAndLineRules)
{
    // The separators differ by line: a colour is split at colons, tabs and blanks alike, while the
    // tabs in the VRTX line do not separate its coordinates.
    const std::string text =
        "GOCAD TSurf 1 \n"  // trailing blank: still a header
        "HEADER {\nname: Top\n*solid*color:2.0:-1\t0.5 1\n}\n"
        "VRTX 1\t2\t3\t4\n"      // tabs between fields: x, y, z read as 0
        "VRTX 2 7 8 9 extra\n"
        "TRGL_PROPERTIES ZoneId\n"  // not a triangle
        "END\n"
        "GOCAD TSurf 1\nHEADER {\nname:A\n}\nEND\n"
        "GOCAD TSurf 1\nHEADER {\nname:A\n}\nEND\n"
        "GOCAD TSurf 1\nHEADER {\nname:caf\xe9\n}\nEND\n";
    Reader r(text);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.mesh.layers.size(), 4u);
    // The blank after the colon belongs to the name and is kept.
    EXPECT_EQ(r.layer(0).name, " Top");
    // Components are scaled by 255 and held within 0 to 255: 2.0 gives 255, -1 gives 0, and 0.5
    // gives 127.5, rounded to 128.
    EXPECT_EQ(r.layer(0).colour[0], 255);  // clamped
    EXPECT_EQ(r.layer(0).colour[1], 0);
    EXPECT_EQ(r.layer(0).colour[2], 128);
    expectVec(r.layer(0).vertices[0], 0.0f, 0.0f, 0.0f);
    // A surplus word after the coordinates is ignored, and the third coordinate is negated as for
    // other vertices.
    expectVec(r.layer(0).vertices[1], 7.0f, 8.0f, -9.0f);
    EXPECT_TRUE(r.layer(0).triangles.empty());
    EXPECT_EQ(r.layer(1).name, "A");
    // A repeated name gets a number so that layers stay distinct, and the name kept for the file
    // changes with it.
    EXPECT_EQ(r.layer(2).name, "A(1)");
    EXPECT_EQ(r.layer(2).nameInFile, "A(1)");
    EXPECT_EQ(r.layer(3).name, "caf\xc3\xa9");  // Windows-1252 byte decoded
}

TEST(TSurfReader, HeaderBlockNamesAndWordedColours)
{
    // The first object checks that indentation is dropped from header, vertex and triangle lines,
    // and that a PROPERTY_CLASS_HEADER block sets neither name nor colour: otherwise the layer
    // would be called def-prop and turn black.
    const std::string text =
        "GOCAD TSurf 1\n"
        "HEADER {\n    name:Fault\n  *solid*color:white\n}\n"
        "PROPERTY_CLASS_HEADER def-prop {\nname:def-prop\n*solid*color:0 0 0 1\n}\n"
        "  VRTX 1 1 2 3\n\tTRGL 1 1 1\n"
        "END\n"
        "GOCAD TSurf 1\n"
        "name:outside\n*solid*color:none at all\n"  // no block: the name counts, the colour does not
        "HEADER{\nname:inside\n*solid*color:0.5 x 1\n}\n"
        "END\n"
        "GOCAD TSurf 1\nHEADER {\n*solid*color: Magenta 1\n}\nEND\n";
    Reader r(text);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.mesh.layers.size(), 3u);
    EXPECT_EQ(r.layer(0).name, "Fault");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array<int, 3>{r.layer(0).colour[0], r.layer(0).colour[1], r.layer(0).colour[2]}),
              (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(r.layer(0).vertices.size(), 1u);
    // A triangle with the same vertex at all three corners is kept, not filtered out while
    // reading.
    EXPECT_EQ(r.layer(0).triangles.size(), 1u);
    // The later name inside the block replaces the one read before it, and HEADER{ opens a block
    // without a blank before the brace.
    EXPECT_EQ(r.layer(1).name, "inside");
    // Neither colour line held three numbers: the default grey stays.
    EXPECT_EQ((std::array<int, 3>{r.layer(1).colour[0], r.layer(1).colour[1], r.layer(1).colour[2]}),
              (std::array<int, 3>{160, 160, 160}));
    // A colour word is matched without regard to case, after a leading blank and with a number
    // following it.
    EXPECT_EQ((std::array<int, 3>{r.layer(2).colour[0], r.layer(2).colour[1], r.layer(2).colour[2]}),
              (std::array<int, 3>{255, 0, 255}));
}

TEST(TSurfReader, RealFilesWithIndentedHeadersAndPropertyBlocks)
{
    struct Case
    {
        const char* file;
        const char* name;
        size_t vertices;
        size_t triangles;
        std::array<int, 3> colour;
    };
    // The names begin with a blank on purpose, as the text after the colon is taken unchanged. The
    // grey of the first case is the default colour of a layer.
    const Case cases[] = {
        {"opengeode_Fault_without_crs.ts", " Fault", 189, 324, {160, 160, 160}},
        {"opengeode_ts-2props.ts", " test", 4, 2, {255, 114, 86}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        TestLog::instance().clear();
        // A new project for each file, so that the reference fixed by one does not shift the next.
        CProject project;
        CTriangleMesh mesh;
        mesh.project = &project;
        ASSERT_TRUE(mesh.loadFile(false, true, std::string(ORVEX_TEST_DATA_DIR) + "/tsurf/" + c.file, nullptr));
        ASSERT_EQ(mesh.layers.size(), 1u);
        const CTriangleLayer& l = *mesh.layers[0];
        EXPECT_EQ(l.name, c.name);
        EXPECT_EQ(l.nameInFile, c.name);
        EXPECT_EQ(l.vertices.size(), c.vertices);
        EXPECT_EQ(l.triangles.size(), c.triangles);
        EXPECT_EQ((std::array<int, 3>{l.colour[0], l.colour[1], l.colour[2]}), c.colour);
        // Loading builds the x-z index, so the first section or borehole
        // does not wait for it.
        EXPECT_TRUE(l.hasSpatialIndex());
        EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
        mesh.clear();
    }
}

TEST(TSurfReader, ExtensionsAndMeshNames)
{
    EXPECT_TRUE(CTriangleMesh::isTSurfFile("C:\\data\\model.ts"));
    EXPECT_TRUE(CTriangleMesh::isTSurfFile("a.mx"));
    // The extension is compared with regard to case, so an upper-case one is refused.
    EXPECT_FALSE(CTriangleMesh::isTSurfFile("surface.TS"));
    EXPECT_FALSE(CTriangleMesh::isTSurfFile("noextension"));
    EXPECT_TRUE(CTriangleMesh::isDXFFile("D:/grids/top.base.dxf"));
    EXPECT_TRUE(CTriangleMesh::isVRMLFile("x.wrl"));
    EXPECT_EQ(CTriangleMesh::meshNameFromPath("C:\\data\\model.ts"), "model");
    // Only the last extension is removed; an earlier dot stays part of the name.
    EXPECT_EQ(CTriangleMesh::meshNameFromPath("D:/grids/top.base.dxf"), "top.base");
    // Both kinds of slash count as separators, and the last one of either kind ends the directory
    // part.
    EXPECT_EQ(CTriangleMesh::meshNameFromPath("/home/u\\x/dir/a.ts"), "a");
    EXPECT_EQ(CTriangleMesh::meshNameFromPath("plain"), "plain");
    EXPECT_EQ(CTriangleMesh::topologyPath("C:\\data\\model.ts"), "C:\\data\\model.ntf");
    // A dot in a directory name is no extension: the new one is appended here rather than
    // replacing everything after "/a".
    EXPECT_EQ(CTriangleMesh::topologyPath("/a.b/model"), "/a.b/model.ntf");

    CTriangleMesh mesh;
    TestLog::instance().clear();
    // The content of both files is a valid object, so the refusal rests on the file name alone.
    // Each refusal must also be logged, which gives the two errors.
    EXPECT_FALSE(mesh.loadFile(false, false, writeFile("upper.TS", object("")), nullptr));
    EXPECT_FALSE(mesh.loadFile(false, false, writeFile("noext", object("")), nullptr));
    EXPECT_EQ(TestLog::instance().errorCount(), 2u);
}

// Bad files: each gives a clear message and no crash; the ones that still
// hold objects load what they can.
TEST(TSurfReader, MalformedFiles)
{
    struct Case
    {
        // Printed with a failure to tell which case of the table it belongs to.
        const char* label;
        std::string text;
        bool loads;
        // Part of the expected message, searched for anywhere in the log.
        const char* message;
        // The counts are those of the first layer and are compared only when the file is expected
        // to load.
        size_t vertices;
        size_t triangles;
    };
    // The literal is split after \x7f because the E that follows is a hexadecimal digit and would
    // be taken into the escape.
    const char binaryBytes[] = "\x7f" "ELF\0\0\x01\x02\xff\xfe\n\r\0GOCAD TSurf";
    // The length is given explicitly since the text holds NUL bytes, at which a plain C string
    // would end. The subtraction leaves out only the terminating one.
    const std::string binary(binaryBytes, sizeof(binaryBytes) - 1);
    // Damaged lines cost as little as possible. A vertex with missing or unreadable coordinates is
    // still counted, so that later numbers keep their meaning: the three bad values abc, nan and
    // 1e999 leave three vertices and a triangle. A triangle with a missing or unknown corner is
    // dropped, as with 99 and -1. A new header closes an object that has no END, so the first
    // layer of the last case keeps its single vertex.
    const Case cases[] = {
        {"empty", "", false, "holds no GOCAD TSurf object", 0, 0},
        {"binary", binary, false, "holds no GOCAD TSurf object", 0, 0},
        {"truncated", "GOCAD TSurf 1\nHEADER {\nname:t\n}\nVRTX 1 1 2 3\nVRTX 2 4 5", true,
         "ends without an END line", 2, 0},
        {"short lines", object("VRTX 1 1 2 3\nVRTX 2 4 5\nVRTX 3 1\nTRGL 1 2\n"), true,
         "1 triangles of the TSurf object", 3, 0},
        {"bad numbers", object("VRTX 1 abc 2 nan\nVRTX 2 1 2 3\nVRTX 3 1e999 0 0\nTRGL 1 2 3\n"), true,
         "3 vertex coordinates", 3, 1},
        {"out of range corners", object("VRTX 1 0 0 0\nVRTX 2 1 0 0\nVRTX 3 0 0 1\nTRGL 1 2 99\nTRGL -1 2 3\nTRGL 1 2 3\n"),
         true, "2 triangles of the TSurf object", 3, 1},
        {"no end between objects", "GOCAD TSurf 1\nVRTX 1 0 0 0\nGOCAD TSurf 1\nVRTX 1 0 0 0\nVRTX 2 1 1 1\nEND\n",
         true, "ends without an END line", 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestLog::instance().clear();
        Reader r(c.text);
        EXPECT_EQ(r.ok, c.loads);
        EXPECT_TRUE(TestLog::instance().contains(c.message)) << TestLog::instance().dump();
        if (c.loads)
        {
            // Stops here if there is no layer, because the lines below reach into the first one.
            ASSERT_FALSE(r.mesh.layers.empty());
            EXPECT_EQ(r.layer(0).vertices.size(), c.vertices);
            EXPECT_EQ(r.layer(0).triangles.size(), c.triangles);
        }
    }

    CTriangleMesh mesh;
    // Cleared once for the paths below, so the messages add up and each is looked for by its own
    // wording.
    TestLog::instance().clear();
    EXPECT_FALSE(mesh.loadFile(false, false, "/nonexistent/dir/x.ts", nullptr));
    EXPECT_TRUE(TestLog::instance().contains("cannot be opened"));
    // This path ends in a slash and so has no extension to choose a reader by.
    EXPECT_FALSE(mesh.loadFile(false, false, scratchDir().string() + "/", nullptr));
    // A directory named like a TSurf file passes the check of the extension, so the failure has to
    // be noticed while reading.
    const std::string dirAsTs = (scratchDir() / "folder.ts").string();
    std::filesystem::create_directories(dirAsTs);
    EXPECT_FALSE(mesh.loadFile(false, false, dirAsTs, nullptr));
    EXPECT_TRUE(TestLog::instance().contains("could not be read"));
}

TEST(TSurfReader, ThirdPartyFilesGiveTheirCounts)
{
    struct Case
    {
        const char* file;
        size_t layers;
        size_t vertices;
        size_t triangles;
    };
    const Case cases[] = {
        {"opengeode_2triangles.ts", 1, 4, 2},
        {"opengeode_surf2d.ts", 1, 46, 46},
        {"lagrit_input_small_TFACE.ts", 1, 12, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        TestLog::instance().clear();
        CProject project;
        CTriangleMesh mesh;
        mesh.project = &project;
        // Loaded with both flags on, unlike the files above, so that the facing of the triangles
        // can be checked below.
        ASSERT_TRUE(mesh.loadFile(true, true, std::string(ORVEX_TEST_DATA_DIR) + "/tsurf/" + c.file, nullptr));
        ASSERT_EQ(mesh.layers.size(), c.layers);
        EXPECT_EQ(mesh.layers[0]->vertices.size(), c.vertices);
        EXPECT_EQ(mesh.layers[0]->triangles.size(), c.triangles);
        EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
        // Corrected faces must not point down. Zero is allowed because a vertical face has no
        // upward part.
        for (const CTriangle& t : mesh.layers[0]->triangles)
            EXPECT_GE(t.normal.y, 0.0f);
        mesh.clear();
    }
}

// A file many times larger than the pieces the reader takes at a time: the
// objects, a line longer than a piece and CR LF pairs cross piece borders,
// and each object holds more triangles than one staging block. Every vertex
// and every triangle must come out exactly as written, in file order.
TEST(TSurfReader, FileLargerThanItsReadingPiecesComesOutWhole)
{
    const int n = 220;  // vertices per side: 48400 vertices, 96138 triangles
    // The x characters alone make 3 x 524288 = 1572864 bytes, in a single comment line.
    const std::string longLine = "# " + std::string(size_t(3) << 19, 'x') + "\r\n";
    std::string text;
    // Both objects use the same vertex numbers, starting from 1, so numbers must not carry over
    // from one to the next. The object's index is written as the second coordinate, which tells
    // their vertices apart.
    for (int object = 0; object < 2; ++object)
    {
        text += "GOCAD TSurf 1\r\nHEADER {\r\nname:grid" + std::to_string(object) + "\r\n}\r\nTFACE\r\n";
        for (int j = 0; j < n; ++j)
        {
            // The long line falls among the vertices of the second object, so a mistake in
            // skipping it would shift or lose the rows after it.
            if (object == 1 && j == n / 2)
                text += longLine;
            for (int i = 0; i < n; ++i)
                text += "VRTX " + std::to_string(j * n + i + 1) + " " + std::to_string(i) + " " +
                        std::to_string(object) + " " + std::to_string(j) + "\r\n";
        }
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i)
            {
                // The number of the cell's first corner, counted from 1 as in the file. For the
                // first cell the two triangles are 1 2 222 and 1 222 221.
                const int k = j * n + i + 1;
                text += "TRGL " + std::to_string(k) + " " + std::to_string(k + 1) + " " + std::to_string(k + n + 1) +
                        "\r\nTRGL " + std::to_string(k) + " " + std::to_string(k + n + 1) + " " +
                        std::to_string(k + n) + "\r\n";
            }
        text += "END\r\n";
    }
    // Guards the test itself: a smaller text might no longer cross the borders it is meant to
    // cross.
    ASSERT_GT(text.size(), size_t(4) << 20);

    TestLog::instance().clear();
    CProject project;
    CTriangleMesh mesh;
    mesh.project = &project;
    ASSERT_TRUE(mesh.loadTSurf(writeFile("large.ts", text)));
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
    ASSERT_EQ(mesh.layers.size(), 2u);
    for (int object = 0; object < 2; ++object)
    {
        SCOPED_TRACE(object);
        const CTriangleLayer& layer = *mesh.layers[static_cast<size_t>(object)];
        EXPECT_EQ(layer.name, "grid" + std::to_string(object));
        ASSERT_EQ(layer.vertices.size(), size_t(n) * n);
        // Each of the (n - 1) x (n - 1) cells was written as two triangles.
        ASSERT_EQ(layer.triangles.size(), size_t(2) * (n - 1) * (n - 1));
        // Mismatches are counted rather than checked one by one, so a failure gives one line
        // instead of tens of thousands. Exact comparison is right here, because a float holds such
        // small whole numbers exactly.
        int wrongVertices = 0;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                wrongVertices += layer.vertices[size_t(j * n + i)] != glm::vec3(float(i), float(object), float(-j));
        EXPECT_EQ(wrongVertices, 0);
        int wrongTriangles = 0;
        // Runs through the triangles in the order they were written, so a triangle out of place
        // counts as wrong even if it is present elsewhere.
        size_t t = 0;
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i)
            {
                // Counted from 0 as in the layer, one less than the number written to the file.
                const int k = j * n + i;
                const CTriangle& first = layer.triangles[t++];
                const CTriangle& second = layer.triangles[t++];
                wrongTriangles += first.a != k || first.b != k + 1 || first.c != k + n + 1;
                wrongTriangles += second.a != k || second.b != k + n + 1 || second.c != k + n;
            }
        EXPECT_EQ(wrongTriangles, 0);
    }
    mesh.clear();
}
