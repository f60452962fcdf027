// VRML and DXF surfaces imported through the project: scene coordinates with
// the reference position and the y-z flip, layer names and colours, the
// AutoCAD colour table, broken files, and the two third-party sample files.
#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "../support/TestLog.h"
#include "model/CConfiguration.h"
#include "model/CProject.h"
#include "model/CTriangleMesh.h"
#include "../support/ScratchDir.h"
#include "model/WxUtf8.h"

namespace
{
using V = glm::vec3;

// Callers append a file name directly to this, so the folder has to end in a separator.
std::string tempDir() { return test_scratch::dir(); }

// Writes the bytes unchanged: binary mode keeps line ends as given, and the stream output covers
// the string's whole length, so a NUL inside it is written too. The stream closes on return, so
// the file is complete before a reader opens the path. A file of the same name is overwritten.
std::string writeFile(const std::string& name, const std::string& text)
{
    const std::string path = tempDir() + name;
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path;
}

// A colour table whose number i has the colour (i, 255 - i, 7).
void writeColourTable(const std::string& folder)
{
    std::ostringstream s;
    s << "# index;red;green;blue\n";
    // Row 200 reads "200;200;55;7". Red and green both change from row to row and blue stays 7, so
    // a wrong row or swapped channels show up in the colours the tests expect.
    for (int i = 0; i < 256; ++i)
        s << i << ';' << i << ';' << 255 - i << ";7\n";
    // The temporary stream closes at the end of this statement, so the table is on disk before an
    // import looks for it.
    std::ofstream(folder + "autocad_colour_map.csv") << s.str();
}

// One DXF group: the code on a line of its own, its value on the next. The helpers below build
// whole files out of these pairs.
std::string dxfPair(int code, const std::string& value)
{
    return std::to_string(code) + "\n" + value + "\n";
}

// The colour goes out under code 62 exactly as given, sign included, so a test can declare a layer
// that is switched off by passing a negative number.
std::string dxfLayer(const std::string& name, int colour)
{
    return dxfPair(0, "LAYER") + dxfPair(2, name) + dxfPair(70, "0") + dxfPair(62, std::to_string(colour));
}

// Writes as many corners as it is given. With three, the codes of the fourth corner (13, 23, 33)
// are missing from the entity, and the reader is expected to make one triangle of it.
std::string dxfFace(const std::string& layer, const std::vector<std::array<double, 3>>& corners)
{
    std::string s = dxfPair(0, "3DFACE") + dxfPair(8, layer);
    for (size_t k = 0; k < corners.size(); ++k)
        for (int axis = 0; axis < 3; ++axis)
        {
            std::ostringstream v;
            // The default six digits would turn 3456789.5 into 3.45679e+06 and lose the metres; 17
            // digits bring a double back unchanged.
            v.precision(17);
            v << corners[k][static_cast<size_t>(axis)];
            // The tens digit is the axis and the units digit the corner: z of the third corner has
            // axis 2 and k 2, which gives 10 * 3 + 2 = 32.
            s += dxfPair(10 * (axis + 1) + static_cast<int>(k), v.str());
        }
    return s;
}

// Empty `layers` leaves out the whole TABLES section, so the reader learns of a layer only from
// the faces drawn on it.
std::string dxfFile(const std::string& layers, const std::string& entities)
{
    std::string s;
    if (!layers.empty())
        s += dxfPair(0, "SECTION") + dxfPair(2, "TABLES") + dxfPair(0, "TABLE") + dxfPair(2, "LAYER") + layers +
             dxfPair(0, "ENDTAB") + dxfPair(0, "ENDSEC");
    s += dxfPair(0, "SECTION") + dxfPair(2, "ENTITIES") + entities + dxfPair(0, "ENDSEC") + dxfPair(0, "EOF");
    return s;
}

// The ASSERT leaves this helper only, not the calling test: it guards the reads below, and the
// test goes on after a null layer. Callers check the number of layers before they index into them.
void expectColour(const CTriangleLayer* layer, int r, int g, int b)
{
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->colour[0], r) << layer->name;
    EXPECT_EQ(layer->colour[1], g) << layer->name;
    EXPECT_EQ(layer->colour[2], b) << layer->name;
}

// The tolerance is about one float step at scene size: near 8901.25 neighbouring floats lie
// 0.00098 apart. Near 5678901.25 they lie 0.5 apart, so a vertex comes out this exact only if the
// reference is subtracted before the value becomes a float.
void expectVertex(const V& got, const V& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

// Each test gets a new project and configuration, but the log is one shared instance and the files
// share the scratch folder. A test writes its input with writeFile, passes it to import, and then
// checks the layers, the project's reference position and the log.
class MeshReaders : public testing::Test
{
protected:
    void SetUp() override
    {
        // The log outlives a test, so without this an error from an earlier one would spoil the
        // errorCount() and contains() checks.
        TestLog::instance().clear();
        config.setDefaults();
        // Set after setDefaults(), so that the defaults cannot replace the folder that holds the
        // test's own table.
        config.acColourDir = toWx(tempDir());
        writeColourTable(tempDir());
        project.configuration = &config;
        project.objects.configuration = &config;
    }
    void TearDown() override { project.clear(); }

    // Turns the negative index of a refused import into nullptr. The mesh belongs to the project's
    // objects, so the pointer must not be used after project.clear().
    CTriangleMesh* import(const std::string& path, bool flip = false)
    {
        const int index = project.importMesh(toWx(path), flip, false);
        return index < 0 ? nullptr : project.objects.getMesh(index);
    }

    // Declared before the project, so it is destroyed after it: the project and its objects hold
    // pointers to this configuration.
    CConfiguration config{toWx(tempDir())};
    CProject project;
};

// Two nodes with the same name, parted by the END line. The first has points 0 to 2, so its second
// face names a point that does not exist. Its colour sits in an inner list of two entries, while
// the second node gives its colour directly and outside the range 0 to 1.
const char* kTwoNodes =
    "#VRML V2.0 utf8\n"
    "DEF Top Shape {\n"
    "  geometry IndexedFaceSet {\n"
    "    coord Coordinate {\n"
    "      point [\n"
    "        3456789.5 250 5678901.25,\n"
    "        3456799.5 250 5678901.25,\n"
    "        3456789.5 260 5678911.25,\n"
    "      ]\n"
    "    }\n"
    "    coordIndex [\n"
    "      0, 1, 2, -1,\n"
    "      0, 1, 7, -1,\n"
    "    ]\n"
    "    color Color {\n"
    "      color [\n"
    "        0.5 0.5 0.5,\n"
    "        1 0 0,\n"
    "      ]\n"
    "    }\n"
    "  }\n"
    "}\n"
    "END\n"
    "DEF Top Shape {\n"
    "  point [\n"
    "    3456789.5 250 5678901.25\n"
    "  ]\n"
    "  color Color {\n"
    "    2.0 -1 0.2\n"
    "  }\n"
    "}\n";
} // namespace

// No reference is set beforehand, so the import fixes it from the coordinates, rounded down to
// 10000: 3456789.5 gives 3450000 and 5678901.25 gives 5670000. What remains is 6789.5 and 8901.25,
// and the northing becomes negative z in the scene.
TEST_F(MeshReaders, VRMLNodesBecomeNamedColouredLayersInSceneCoordinates)
{
    CTriangleMesh* mesh = import(writeFile("horizon.wrl", kTwoNodes));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "horizon");
    EXPECT_TRUE(mesh->loaded);
    EXPECT_DOUBLE_EQ(project.referenceR, 3450000.0);
    EXPECT_DOUBLE_EQ(project.referenceH, 5670000.0);
    ASSERT_EQ(mesh->layers.size(), 2u);

    const CTriangleLayer* top = mesh->layers[0];
    EXPECT_EQ(top->name, "Top");
    EXPECT_EQ(top->nameInFile, "Top");
    ASSERT_EQ(top->vertices.size(), 3u);
    // Flip off: the file's y is the elevation, its z the northing.
    expectVertex(top->vertices[0], V(6789.5f, 250.0f, -8901.25f));
    expectVertex(top->vertices[2], V(6789.5f, 260.0f, -8911.25f));
    ASSERT_EQ(top->triangles.size(), 1u); // the face naming point 7 is dropped
    EXPECT_EQ(top->triangles[0].a, 0);
    EXPECT_EQ(top->triangles[0].b, 1);
    EXPECT_EQ(top->triangles[0].c, 2);
    // Only the first entry of the colour list counts: 0.5 * 255 = 127.5, rounded up to 128. The
    // red entry after it has no effect.
    expectColour(top, 128, 128, 128);
    EXPECT_TRUE(TestLog::instance().contains("faces of the VRML node \"Top\""));

    // The second node of the same name is renamed; its colour is clamped.
    const CTriangleLayer* second = mesh->layers[1];
    EXPECT_EQ(second->name, "Top(1)");
    EXPECT_EQ(second->nameInFile, "Top(1)");
    // 2.0 is clamped to 1 and gives 255, -1 is clamped to 0, and 0.2 * 255 = 51.
    expectColour(second, 255, 0, 51);
}

// The same point as in the test before with its last two numbers swapped, so flip has to lead to
// the same scene vertex. The node has neither braces nor an END line; the end of the file closes
// it.
TEST_F(MeshReaders, VRMLFlipTakesTheFilesZAsElevation)
{
    project.setReference(3450000.0, 5670000.0);
    const std::string text = "DEF Flat\npoint [\n3456789.5 5678901.25 250\n]\n";
    CTriangleMesh* mesh = import(writeFile("flipped.wrl", text), true);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->layers.size(), 1u);
    expectVertex(mesh->layers[0]->vertices[0], V(6789.5f, 250.0f, -8901.25f));
}

TEST_F(MeshReaders, LayersWithoutColourTakeTheTSurfGrey)
{
    CTriangleMesh* tsurf = import(writeFile("grey.ts", "GOCAD TSurf 1\nHEADER {\nname:g\n}\nVRTX 1 0 0 0\nEND\n"));
    ASSERT_NE(tsurf, nullptr);
    ASSERT_EQ(tsurf->layers.size(), 1u);
    // Points into the first mesh's layer, which therefore has to stay in the project until the
    // last comparison. Comparing with it ties the three readers together without naming the grey's
    // value.
    const int* grey = tsurf->layers[0]->colour;

    CTriangleMesh* vrml = import(writeFile("grey.wrl", "DEF G\npoint [\n0 0 0\n]\n"));
    ASSERT_NE(vrml, nullptr);
    expectColour(vrml->layers[0], grey[0], grey[1], grey[2]);

    CTriangleMesh* dxf = import(writeFile("grey.dxf", dxfFile("", dxfFace("L", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})))); 
    ASSERT_NE(dxf, nullptr);
    expectColour(dxf->layers[0], grey[0], grey[1], grey[2]);
}

TEST_F(MeshReaders, VRMLFilesThatCannotBeReadOrHoldNoNodeImportNothing)
{
    EXPECT_EQ(import(tempDir() + "missing.wrl"), nullptr);
    EXPECT_TRUE(TestLog::instance().contains("cannot be opened"));

    std::string binary;
    // 131 is odd, so i * 131 runs through all 256 byte values in every 256 steps; NUL bytes and
    // line breaks are among them.
    for (int i = 0; i < 2000; ++i)
        binary.push_back(static_cast<char>((i * 131) % 256));
    for (const std::string& text : {std::string(), std::string("#VRML V2.0 utf8\nShape { }\n"), binary})
    {
        // Cleared for each text, so that the message found below comes from this import and not
        // from the one before.
        TestLog::instance().clear();
        EXPECT_EQ(import(writeFile("nonode.wrl", text)), nullptr);
        EXPECT_TRUE(TestLog::instance().contains("holds no VRML node"));
    }
    // A refused file must not leave an empty mesh behind in the project.
    EXPECT_EQ(project.objects.getMeshCount(), 0);
}

TEST_F(MeshReaders, RealVRMLFileGivesOneLayerOfTheWholeModel)
{
    CTriangleMesh* mesh = import(std::string(ORVEX_TEST_DATA_DIR) + "/vrml/assimp_Wuson.wrl");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
    // No "END" lines: the lamp and the camera nodes melt into the mesh's node,
    // which adds none of their fields as points or faces.
    ASSERT_EQ(mesh->layers.size(), 1u);
    const CTriangleLayer* layer = mesh->layers[0];
    EXPECT_EQ(layer->name, "OB_Mesh");
    EXPECT_EQ(layer->vertices.size(), 3205u);
    EXPECT_EQ(layer->triangles.size(), 3732u);
    expectVertex(layer->vertices[0], V(0.0f, -0.278299987316f, 0.498178005219f));
}

TEST_F(MeshReaders, DXFLayersFromTheTableWithTheirAutoCadColours)
{
    // The fourth corner of each face repeats the third, which is how a 3DFACE stands for a
    // triangle; each face gives one triangle, not two. Base is declared without a face and still
    // becomes a layer, in the table's order.
    const std::string text =
        dxfFile(dxfLayer("Top", 1) + dxfLayer("Base", 200) + dxfLayer("Hidden", -5) + dxfLayer("Zero", 0),
                dxfFace("Top", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}) +
                    dxfFace("Hidden", {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {1, 1, 1}}) +
                    dxfFace("Zero", {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {1, 1, 2}}));
    // The extension tests are case-sensitive; the name runs up to the last ".".
    EXPECT_EQ(import(writeFile("table.DXF", text)), nullptr);
    CTriangleMesh* mesh = import(writeFile("top.base.dxf", text));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "top.base");
    ASSERT_EQ(mesh->layers.size(), 4u);
    EXPECT_EQ(mesh->layers[0]->name, "Top");
    EXPECT_EQ(mesh->layers[0]->nameInFile, "Top");
    expectColour(mesh->layers[0], 1, 254, 7);
    expectColour(mesh->layers[1], 200, 55, 7);
    EXPECT_TRUE(mesh->layers[1]->triangles.empty()); // declared, no face drawn on it
    // Colour -5 (a layer switched off) and 0 leave the table colour unset.
    expectColour(mesh->layers[2], 160, 160, 160);
    expectColour(mesh->layers[3], 160, 160, 160);
    EXPECT_EQ(mesh->layers[2]->triangles.size(), 1u);
}

// With flip on, the file's z is the elevation and its y the northing: (R + 1, H + 2, 30) becomes
// (1, 30, -2). A layer missing from the table is added after the declared ones, in the default
// grey.
TEST_F(MeshReaders, DXFCornersAreFlippedAndFacesNeverShareVertices)
{
    const double R = 3450000.0, H = 5670000.0;
    project.setReference(R, H);
    // Two faces sharing an edge, and a quadrilateral on a layer the table
    // does not declare.
    const std::string text =
        dxfFile(dxfLayer("Pair", 3),
                dxfFace("Pair", {{R + 1, H + 2, 30}, {R + 2, H + 2, 30}, {R + 2, H + 3, 31}, {R + 2, H + 3, 31}}) +
                    dxfFace("Pair", {{R + 1, H + 2, 30}, {R + 2, H + 3, 31}, {R + 1, H + 3, 31}}) +
                    dxfFace("Quad", {{R, H, 0}, {R + 1, H, 0}, {R + 1, H + 1, 0}, {R, H + 1, 0}}));
    CTriangleMesh* mesh = import(writeFile("flip.dxf", text), true);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->layers.size(), 2u);
    const CTriangleLayer* pair = mesh->layers[0];
    ASSERT_EQ(pair->vertices.size(), 6u);
    ASSERT_EQ(pair->triangles.size(), 2u);
    expectVertex(pair->vertices[0], V(1.0f, 30.0f, -2.0f));
    expectVertex(pair->vertices[3], V(1.0f, 30.0f, -2.0f)); // the same corner, a vertex of its own
    // The first face took vertices 0 to 2, its repeated corner adding none, so the second starts
    // at 3.
    EXPECT_EQ(pair->triangles[1].a, 3);

    const CTriangleLayer* quad = mesh->layers[1];
    EXPECT_EQ(quad->name, "Quad");
    expectColour(quad, 160, 160, 160);
    ASSERT_EQ(quad->vertices.size(), 4u);
    // A real fourth corner splits the face along the diagonal from corner 0 to corner 2, and both
    // triangles use the same four vertices.
    ASSERT_EQ(quad->triangles.size(), 2u);
    EXPECT_EQ(quad->triangles[0].a, 0);
    EXPECT_EQ(quad->triangles[0].b, 1);
    EXPECT_EQ(quad->triangles[0].c, 2);
    EXPECT_EQ(quad->triangles[1].a, 0);
    EXPECT_EQ(quad->triangles[1].b, 2);
    EXPECT_EQ(quad->triangles[1].c, 3);
}

TEST_F(MeshReaders, DXFFlipOffTakesTheFilesYAsElevationAndFixesTheReference)
{
    const std::string text = dxfFile("", dxfFace("L", {{3456789.5, 250, 5678901.25}, {3456790.5, 250, 5678901.25},
                                                       {3456790.5, 251, 5678902.25}}));
    CTriangleMesh* mesh = import(writeFile("noflip.dxf", text), false);
    ASSERT_NE(mesh, nullptr);
    EXPECT_DOUBLE_EQ(project.referenceR, 3450000.0);
    EXPECT_DOUBLE_EQ(project.referenceH, 5670000.0);
    expectVertex(mesh->layers[0]->vertices[0], V(6789.5f, 250.0f, -8901.25f));
}

TEST_F(MeshReaders, BrokenDXFFilesImportNothingAndSaySo)
{
    // The large first corner would move the reference position if the cut file were taken over in
    // part; the check after the loop relies on that.
    const std::string good = dxfFile("", dxfFace("L", {{5e6, 0, 7e6}, {1, 0, 0}, {1, 1, 0}}));
    struct Case
    {
        const char* file;
        std::string text;
        const char* message;
    };
    // Cutting 12 bytes removes the EOF pair and most of ENDSEC, so the file ends in "0", "E" with
    // its face still whole, and even so nothing may be imported. The binary case passes its length
    // of 22 because a plain literal would stop at the NUL.
    const std::vector<Case> cases = {
        {"prose.dxf", "This is a letter,\nnot a drawing.\n", "could not be read"},
        {"cut.dxf", good.substr(0, good.size() - 12), "truncated"},
        {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), "binary"},
        {"empty.dxf", "", "could not be read"},
        {"polyface.dxf", dxfFile(dxfLayer("Mesh", 1), dxfPair(0, "POLYLINE") + dxfPair(8, "Mesh") + dxfPair(70, "64") +
                                                          dxfPair(0, "SEQEND")),
         "holds no 3DFACE entity"},
    };
    for (const Case& c : cases)
    {
        TestLog::instance().clear();
        EXPECT_EQ(import(writeFile(c.file, c.text)), nullptr) << c.file;
        EXPECT_TRUE(TestLog::instance().contains(c.message)) << c.file << "\n" << TestLog::instance().dump();
        EXPECT_GE(TestLog::instance().errorCount(), 1u) << c.file;
    }
    EXPECT_EQ(project.objects.getMeshCount(), 0);
    EXPECT_FALSE(project.hasReferencePosition()); // nothing read moved it
    EXPECT_EQ(import(tempDir() + "missing.dxf"), nullptr);
}

TEST_F(MeshReaders, DXFWithoutColourTableStillImports)
{
    // The table written by SetUp still exists; only the folder setting points elsewhere. Colour 1
    // then cannot be looked up and the layer falls back to the grey, with a message in the log.
    config.acColourDir = toWx(tempDir() + "no_such_folder/");
    CTriangleMesh* mesh = import(writeFile("notable.dxf", dxfFile(dxfLayer("Top", 1),
                                                                 dxfFace("Top", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}))));
    ASSERT_NE(mesh, nullptr);
    expectColour(mesh->layers[0], 160, 160, 160);
    EXPECT_TRUE(TestLog::instance().contains("colour table"));
}

TEST_F(MeshReaders, RealDXFFileGivesOneSurfaceOf528Triangles)
{
    CTriangleMesh* mesh = import(std::string(ORVEX_TEST_DATA_DIR) + "/dxf/assimp_PinkEggFromLW.dxf");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
    ASSERT_EQ(mesh->layers.size(), 1u);
    EXPECT_EQ(mesh->layers[0]->name, "0");
    EXPECT_EQ(mesh->layers[0]->triangles.size(), 528u);
    // Faces keep their own vertices, so the two counts fix the mix: 48 triangles and 240
    // quadrilaterals give 48 + 480 = 528 triangles and 144 + 960 = 1104 vertices.
    EXPECT_EQ(mesh->layers[0]->vertices.size(), 1104u);
    EXPECT_EQ(mesh->name, "assimp_PinkEggFromLW");
}
