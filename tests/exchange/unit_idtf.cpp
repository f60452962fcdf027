// IDTF scene text, TGA texture bytes and the converter's argument list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../support/TestLog.h"
#include "ConverterStub.h"
#include "ExportFixtures.h"
#include "exchange/CIDTFile.h"
#include "exchange/CTgaWriter.h"
#include "model/WxUtf8.h"

using namespace export_fixtures;
namespace fs = std::filesystem;

namespace
{
// Index of the first line equal to text at or after from, or -1.
int find(const std::vector<std::string>& lines, const std::string& text, int from = 0)
{
    // The whole line has to match, leading tabs included. The search starts at line from itself,
    // so passing the index of an earlier hit looks onward from there, as the block order check
    // does.
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<std::size_t>(i)] == text)
            return i;
    return -1;
}

int count(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

// A scene of one mesh "Mesh" with one layer "Top": vertices (1, 2, 0),
// (3, 2, 0), (1, 4, -5) and one triangle whose third corner normal is zero.
void addOneLayer(ExportScene& scene)
{
    CTriangleLayer* layer = makeLayer("Top", {{1, 2, 0}, {3, 2, 0}, {1, 4, -5}}, {{0, 1, 2}}, 10, 20, 30);
    // These normals have lengths 2 and 4, so a writer that skips normalising would show. The third
    // corner keeps its zero normal, which has no direction to normalise.
    layer->triangles[0].setCornerNormal(0, glm::vec3(0, 2, 0));
    layer->triangles[0].setCornerNormal(1, glm::vec3(0, 0, -4));
    scene.addMesh("Mesh", {layer});
    scene.project.objects.sceneBox.extendByPoint(glm::vec3(-2, 0, 1));
    scene.project.objects.sceneBox.extendByPoint(glm::vec3(4, 0, 3));
    scene.project.objects.sceneBox.update();
}

std::vector<unsigned char> bytesOf(const std::string& path)
{
    const std::string s = readFile(path);
    return std::vector<unsigned char>(s.begin(), s.end());
}
} // namespace

TEST(IDTFile, BaseIsCutAtTheLastDotOfTheFileNameOnly)
{
    // A dot counts only behind the last slash and not as the first character of the name: set.2
    // keeps its dot, .hidden stays whole, and a.b.u3d loses just .u3d.
    const std::pair<const char*, const char*> cases[] = {
        {"/data/out/scene.u3d", "/data/out/scene"},
        {"/data/out/scene", "/data/out/scene"},
        {"/data/set.2/scene", "/data/set.2/scene"},
        {"/data/out/scene.dat", "/data/out/scene"},
        {"/data/out/a.b.u3d", "/data/out/a.b"},
        {"/data/.hidden", "/data/.hidden"},
        {"scene.u3d", "scene"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIDTFile::baseOf(c.first), c.second) << c.first;
}

TEST(IDTFile, OneLayerSceneTextBlocksAndTabs)
{
    ExportScene scene;
    addOneLayer(scene);
    ConverterStub stub("conv_ok");
    // write() runs the program named here after writing the IDTF text and returns its exit status,
    // so the stub takes the converter's place.
    scene.config.convertIDTF = toWx(stub.script);
    const std::string path = base("one.u3d");
    for (bool animate : {false, true})
    {
        SCOPED_TRACE(animate ? "animated" : "still");
        CIDTFile file(glm::vec3(1.0f, 0.0f, 2.0f), &scene.project, path);
        ASSERT_EQ(file.write(animate), 0);
        const std::string text = readFile(base("one.idtf"));
        const auto l = lines(text);
        ASSERT_GE(l.size(), 3u);
        EXPECT_EQ(text.substr(0, 43), "FILE_FORMAT \"IDTF\"\nFORMAT_VERSION 100\n\nNODE");

        // Blocks in their order.
        std::vector<std::string> order = {
            "NODE \"VIEW\" {", "NODE \"GROUP\" {", "NODE \"MODEL\" {", "NODE \"LIGHT\"",
            "RESOURCE_LIST \"VIEW\" {", "RESOURCE_LIST \"LIGHT\" {", "RESOURCE_LIST \"MODEL\" {",
            "RESOURCE_LIST \"SHADER\" {", "RESOURCE_LIST \"TEXTURE\" {", "RESOURCE_LIST \"MATERIAL\" {"};
        if (animate)
        {
            order.push_back("RESOURCE_LIST \"MOTION\" {");
            order.push_back("MODIFIER \"ANIMATION\" {");
        }
        order.push_back("MODIFIER \"SHADING\" {");
        int at = 0;
        for (const std::string& block : order)
        {
            // Searching from the last hit turns the list into an order: a block that comes too
            // early is not found, and the resulting -1 fails against at, which is zero or more.
            const int found = find(l, block, at);
            ASSERT_GE(found, at) << block;
            // Every block is closed by "}" and an empty line before the next.
            EXPECT_EQ(l[static_cast<std::size_t>(found - 1)], "") << block;
            at = found;
        }
        EXPECT_EQ(count(l, "RESOURCE_LIST \"MOTION\" {"), animate ? 1 : 0);
        EXPECT_EQ(count(l, "MODIFIER \"ANIMATION\" {"), animate ? 1 : 0);
        EXPECT_EQ(l.back(), "");
        EXPECT_EQ(l[l.size() - 2], "}");

        // Key lines with their tabs.
        const int model = find(l, "NODE \"MODEL\" {");
        // The offsets count lines from the node's header, so a line added to or dropped from the
        // block shifts the checks after it. The header itself exists, or the order loop would have
        // ended the test.
        EXPECT_EQ(l[static_cast<std::size_t>(model + 1)], "\tNODE_NAME \"Top\"");
        EXPECT_EQ(l[static_cast<std::size_t>(model + 5)], "\t\t\tPARENT_NAME \"Mesh\"");
        EXPECT_EQ(l[static_cast<std::size_t>(model + 7)], "\t\t\t\t1.000000 0.000000 0.000000  0.000000");
        EXPECT_EQ(l[static_cast<std::size_t>(model + 14)], "\tRESOURCE_NAME \"Top_RES\"");
        EXPECT_EQ(find(l, "{"), find(l, "NODE \"LIGHT\"") + 1);
        // The numbers agree with the vector (1, 0, 2) given to the constructor: mapped like a
        // position, x and -z are 1 and -2, and negated they are -1 and 2.
        EXPECT_GE(find(l, "\t\t\t\t-1.00000 2.00000 1000.00 1.000000"), 0);
        EXPECT_GE(find(l, "\t\t\tFACE_COUNT 1"), 0);
        EXPECT_GE(find(l, "\t\t\tMODEL_POSITION_COUNT 3"), 0);
        EXPECT_GE(find(l, "\t\t\tMODEL_NORMAL_COUNT 3"), 0);
        EXPECT_GE(find(l, "\t\t\t\t\t\tTEXTURE_LAYER 0\tDIMENSION: 2"), 0);
        EXPECT_GE(find(l, "\t\t\t\tTEXTURE_LAYER_INTENSITY\t1.000000"), 0);
        EXPECT_GE(find(l, "\t\tTEXTURE_PATH \"" + base("one") + ".tga\""), 0);
        const int positions = find(l, "\t\t\tMODEL_POSITION_LIST {");
        ASSERT_GE(positions, 0);
        // Positions are written as x, -z, y. Vertex (1, 2, 0) gives 1 -0 2, the negated zero
        // keeping its sign, and the third vertex (1, 4, -5) gives 1 5 4.
        EXPECT_EQ(l[static_cast<std::size_t>(positions + 1)], "\t\t\t\t1.00000 -0.00000 2.00000");
        EXPECT_EQ(l[static_cast<std::size_t>(positions + 3)], "\t\t\t\t1.00000 5.00000 4.00000");
        const int normals = find(l, "\t\t\tMODEL_NORMAL_LIST {");
        ASSERT_GE(normals, 0);
        // Normals take the same change of axes and are scaled to length one: (0, 2, 0) becomes 0
        // -0 1 and (0, 0, -4) becomes 0 1 0.
        EXPECT_EQ(l[static_cast<std::size_t>(normals + 1)], "\t\t\t\t0.00000 -0.00000 1.00000");
        EXPECT_EQ(l[static_cast<std::size_t>(normals + 2)], "\t\t\t\t0.00000 1.00000 0.00000");
        // A zero normal has to stay zero: dividing it by its length would put nan into the text.
        EXPECT_EQ(l[static_cast<std::size_t>(normals + 3)], "\t\t\t\t0.00000 0.00000 0.00000");
        EXPECT_EQ(text.find("nan"), std::string::npos);
        const int faces = find(l, "\t\t\tMESH_FACE_POSITION_LIST {");
        EXPECT_EQ(l[static_cast<std::size_t>(faces + 1)], "\t\t\t\t0 1 2");
        EXPECT_GE(find(l, "\t\t\t\t 0"), 0);
        EXPECT_GE(find(l, "\t\t\t\t\tTEXTURE_LAYER 0 TEX_COORD: 0 0 0"), 0);
        EXPECT_GE(find(l, "\t\t\t\t0.50000 1.00000 0.00000 0.00000"), 0);
        EXPECT_GE(find(l, "\t\t\t\t\tSHADER 0 NAME: \"ModelShader1\""), 0);
        EXPECT_EQ(find(l, "\t\t\t\t\t\tKEY_FRAME_SCALE 1.0 1.0 50.0") >= 0, animate);
    }
}

// IDTF strings know no escape: a name holding a double quote or a line
// break would end its string early and garble the rest of the file, which
// the converter then refuses.
TEST(IDTFile, NamesWithQuotesAndLineBreaksStayInsideTheirStrings)
{
    ExportScene scene;
    CTriangleLayer* layer = makeLayer("Top \"A\"\nB", {{1, 2, 0}, {3, 2, 0}, {1, 4, -5}}, {{0, 1, 2}});
    scene.addMesh("Mesh \"1\"", {layer});
    ConverterStub stub("conv_names");
    scene.config.convertIDTF = toWx(stub.script);
    for (bool animate : {false, true})
    {
        SCOPED_TRACE(animate ? "animated" : "still");
        CIDTFile file(glm::vec3(0.0f), &scene.project, base("names.u3d"));
        ASSERT_EQ(file.write(animate), 0);
        const auto l = lines(readFile(base("names.idtf")));
        // An odd number of quotes shows a string torn by a line break. Quotes that come in pairs
        // inside a name, as around A, keep the number even, so it takes the exact lines below to
        // catch those.
        for (const std::string& text : l)
            EXPECT_EQ(std::count(text.begin(), text.end(), '"') % 2, 0) << text;
        EXPECT_GE(find(l, "\tNODE_NAME \"Top 'A' B\""), 0);
        EXPECT_GE(find(l, "\t\t\tPARENT_NAME \"Mesh '1'\""), 0);
        EXPECT_GE(find(l, "\tMODIFIER_NAME \"Top 'A' B\""), 0);
    }
}

TEST(IDTFile, TextureBytesOfOneAndTwoMeshes)
{
    ExportScene scene;
    addOneLayer(scene);
    CIDTFile one(glm::vec3(0.0f), &scene.project, base("tex1.u3d"));
    ASSERT_TRUE(one.writeTexture());
    const auto bytes = bytesOf(base("tex1.tga"));
    ASSERT_EQ(bytes.size(), 18u + 10 * 10 * 3);
    // Bytes 12 to 15 hold width and height, low byte first. The last byte, 0x20, puts the first
    // row at the top, which the pixel coordinates below count on.
    const std::vector<unsigned char> header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 10, 0, 24, 0x20};
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 18), header);
    // Blue, green, red of the layer colour (10, 20, 30) everywhere.
    for (std::size_t i = 18; i < bytes.size(); i += 3)
        ASSERT_EQ((std::vector<unsigned char>{bytes[i], bytes[i + 1], bytes[i + 2]}),
                  (std::vector<unsigned char>{30, 20, 10}));

    // A second mesh whose first layer is empty takes its first layer with
    // triangles; the image is 20 x 20 and only the top ten rows carry colour.
    CTriangleLayer* empty = makeLayer("Empty", {}, {}, 1, 1, 1);
    CTriangleLayer* filled = makeLayer("Filled", {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 1, 2}}, 200, 100, 50);
    scene.addMesh("Second", {empty, filled});
    CIDTFile two(glm::vec3(0.0f), &scene.project, base("tex2.u3d"));
    ASSERT_TRUE(two.writeTexture());
    const auto b2 = bytesOf(base("tex2.tga"));
    ASSERT_EQ(b2.size(), 18u + 20 * 20 * 3);
    EXPECT_EQ(b2[12], 20);
    EXPECT_EQ(b2[14], 20);
    auto pixel = [&](int x, int y) {
        // Three bytes a pixel follow the 18-byte header in rows of 20 pixels: pixel (10, 0) starts
        // at 18 + 30 = 48. Columns 0 to 9 belong to the first mesh, 10 to 19 to the second.
        const std::size_t at = 18 + (static_cast<std::size_t>(y) * 20 + x) * 3;
        return std::vector<unsigned char>{b2[at], b2[at + 1], b2[at + 2]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<unsigned char>{30, 20, 10}));
    EXPECT_EQ(pixel(9, 9), (std::vector<unsigned char>{30, 20, 10}));
    EXPECT_EQ(pixel(10, 0), (std::vector<unsigned char>{50, 100, 200}));
    EXPECT_EQ(pixel(19, 9), (std::vector<unsigned char>{50, 100, 200}));
    EXPECT_EQ(pixel(5, 10), (std::vector<unsigned char>{0, 0, 0}));
    EXPECT_EQ(pixel(15, 19), (std::vector<unsigned char>{0, 0, 0}));

    // Texture coordinates: the middle of each mesh's column.
    ConverterStub stub("conv_tex");
    scene.config.convertIDTF = toWx(stub.script);
    CIDTFile idtf(glm::vec3(0.0f), &scene.project, base("tex2.u3d"));
    ASSERT_EQ(idtf.write(false), 0);
    const auto l = lines(readFile(base("tex2.idtf")));
    // Mesh i of n gets (i + 0.5) / n: 0.25 and 0.75 here, 0.5 for the single mesh of the earlier
    // test. The middle of a column lies furthest from the neighbouring colour.
    EXPECT_EQ(count(l, "\t\t\t\t0.25000 1.00000 0.00000 0.00000"), 1);
    EXPECT_EQ(count(l, "\t\t\t\t0.75000 1.00000 0.00000 0.00000"), 1);
    EXPECT_EQ(count(l, "NODE \"GROUP\" {"), 2);
    EXPECT_EQ(count(l, "NODE \"MODEL\" {"), 2);
    EXPECT_EQ(count(l, "\tNODE_NAME \"Empty\""), 0);
}

TEST(IDTFile, ConverterGetsItsArgumentsOneByOneAndItsStatusComesBack)
{
    ExportScene scene;
    addOneLayer(scene);
    ConverterStub stub("conv args");
    scene.config.convertIDTF = toWx(stub.script);
    // Blanks and a semicolon would split the paths if the command went through a shell as one
    // unquoted string; the expected list below has each path as one argument.
    const fs::path folder = scratchDir() / "a folder; with blanks";
    fs::create_directories(folder);
    const std::string b = (folder / "my scene").string();
    {
        CIDTFile file(glm::vec3(0.0f), &scene.project, b + ".u3d");
        EXPECT_EQ(file.write(true), 0);
    }
    EXPECT_EQ(stub.arguments(),
              (std::vector<std::string>{"-input", b + ".idtf", "-output", b + ".u3d", "-pq", "1000",
                                        "-nq", "1000", "-tq", "100", "-rzf", "0"}));
    EXPECT_TRUE(fs::exists(b + ".u3d"));
    EXPECT_TRUE(fs::exists(b + ".tga"));

    stub.setStatus(7);
    // An exit status other than zero is passed on unchanged, which sets it apart from the -1 that
    // stands for failures before the converter starts.
    CIDTFile failing(glm::vec3(0.0f), &scene.project, b + ".u3d");
    EXPECT_EQ(failing.write(false), 7);
}

TEST(IDTFile, FailuresRunNoConverter)
{
    ExportScene scene;
    addOneLayer(scene);
    ConverterStub stub("conv_fail");
    scene.config.convertIDTF = toWx(stub.script);

    // A missing converter.
    scene.config.convertIDTF = toWx(scratchDir().string() + "/no/IDTFConverter");
    {
        CIDTFile file(glm::vec3(0.0f), &scene.project, base("missing.u3d"));
        // The exact status for a converter that cannot be started is left open; it must merely
        // differ from 0. The IDTF text is written before the start is tried, so the file exists
        // all the same.
        EXPECT_NE(file.write(false), 0);
    }
    EXPECT_TRUE(fs::exists(base("missing.idtf")));
    scene.config.convertIDTF = toWx(stub.script);

    // The IDTF file cannot be created: -1 and no converter run.
    {
        CIDTFile file(glm::vec3(0.0f), &scene.project, base("no/such/folder/x.u3d"));
        EXPECT_EQ(file.write(false), -1);
    }
    EXPECT_FALSE(stub.ran());

    // An empty path writes nothing at all.
    const auto before = std::distance(fs::directory_iterator(fs::current_path()), fs::directory_iterator());
    {
        CIDTFile file(glm::vec3(0.0f), &scene.project, "");
        EXPECT_EQ(file.write(false), -1);
    }
    // Counting the entries of the working directory shows a stray new file whatever its name, and
    // .idtf is the name an empty base would give. Another process adding or removing files there
    // between the two counts would upset the check.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::current_path()), fs::directory_iterator()), before);
    EXPECT_FALSE(fs::exists(".idtf"));
    EXPECT_FALSE(stub.ran());

    // More meshes than a 16-bit texture side holds: refused with a log line.
    for (int i = 0; i < CTgaWriter::MAX_SIDE / 10 + 1; ++i)
        scene.addMesh("m" + std::to_string(i), {});
    // The log is shared through one instance, so entries left by the failures above have to go
    // before the error count below means anything.
    TestLog::instance().clear();
    {
        // A mesh takes ten pixels of the side even when it has no layers. MAX_SIDE / 10 + 1 of
        // them already need more than MAX_SIDE pixels, and the scene holds the first mesh as well.
        CIDTFile file(glm::vec3(0.0f), &scene.project, base("many.u3d"));
        EXPECT_EQ(file.write(false), -1);
    }
    EXPECT_FALSE(fs::exists(base("many.tga")));
    EXPECT_EQ(TestLog::instance().errorCount(), 1u);
    EXPECT_FALSE(stub.ran());
}

TEST(IDTFile, SceneWithoutSurfacesWritesNoTextureButStillConverts)
{
    ExportScene scene;
    ConverterStub stub("conv_empty");
    scene.config.convertIDTF = toWx(stub.script);
    CIDTFile file(glm::vec3(0.0f), &scene.project, base("empty.u3d"));
    // Having nothing to paint does not count as a failure: the texture is left out, and the IDTF
    // text still goes to the converter, whose 0 comes back.
    EXPECT_EQ(file.write(false), 0);
    EXPECT_FALSE(fs::exists(base("empty.tga")));
    const auto l = lines(readFile(base("empty.idtf")));
    EXPECT_EQ(count(l, "NODE \"GROUP\" {"), 0);
    EXPECT_EQ(count(l, "RESOURCE_LIST \"MATERIAL\" {"), 1);
    EXPECT_TRUE(stub.ran());
}

TEST(TgaWriter, RefusesSidesOutsideTheHeader)
{
    const unsigned char pixel[3] = {1, 2, 3};
    EXPECT_FALSE(CTgaWriter::write(base("zero.tga"), 0, 0, pixel));
    EXPECT_FALSE(fs::exists(base("zero.tga")));
    // The buffer holds all MAX_SIDE + 1 pixels, so even a writer that accepted the width would
    // read inside it and the test would fail cleanly.
    std::vector<unsigned char> wide(static_cast<std::size_t>(CTgaWriter::MAX_SIDE + 1) * 3, 0);
    EXPECT_FALSE(CTgaWriter::write(base("wide.tga"), CTgaWriter::MAX_SIDE + 1, 1, wide.data()));
    EXPECT_TRUE(CTgaWriter::write(base("one.tga"), 1, 1, pixel));
    // The smallest image accepted: 18 header bytes and one pixel, whose red, green and blue of 1,
    // 2, 3 are stored as 3, 2, 1.
    EXPECT_EQ(bytesOf(base("one.tga")),
              (std::vector<unsigned char>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0x20, 3, 2, 1}));
}
