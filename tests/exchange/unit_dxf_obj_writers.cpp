// DXF and OBJ/MTL writers on small objects, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "ExportFixtures.h"
#include "exchange/CDXFWriter.h"
#include "exchange/CJpegWriter.h"
#include "exchange/CObjWriter.h"
#include "model/WxUtf8.h"

using namespace export_fixtures;
namespace fs = std::filesystem;

namespace
{
// Checks the DXF, OBJ/MTL and JPEG writers by exporting small scenes into a scratch folder and
// reading the files back. The DXF helpers build the expected text in file order: dxfHead, one
// layerEntry per layer, kTablesEnd, the faces, then kFileEnd. Text is compared exactly, so
// padding, trailing spaces and negative zeros count, while images are decoded with libjpeg and
// compared within a tolerance.
std::string v(const char* number)
{
    return std::string("   ") + number;
}

// Covers the file from its start to the opening of the LAYER table, 32 lines in all. The table is
// left open, so layer entries and then kTablesEnd must follow. The header's " 20   " has trailing
// spaces that the " 20" of a face lacks, and both spellings matter to the comparison.
std::string dxfHead(const char* minX, const char* minY, const char* maxX, const char* maxY)
{
    return join({"  0", "SECTION", "  2", "HEADER", "  9", "$EXTMIN", " 10", v(minX), " 20   ", v(minY),
                 "  9", "$EXTMAX", " 10", v(maxX), " 20   ", v(maxY), "  9", "$HANDLING", " 70", "1",
                 "  0", "ENDSEC", "  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER",
                 " 70", "2"});
}

// The colour stands unpadded here, whereas a face writes the same number behind three spaces
// through v().
std::string layerEntry(const std::string& name, const std::string& colour)
{
    return join({"  0", "LAYER", "  2", name, " 62", colour, "  6", "CONTINUOUS", " 70", "0"});
}

// Closes the table that dxfHead opened, adds an empty BLOCKS section and opens ENTITIES, so the
// first face can follow directly.
const std::string kTablesEnd = join({"  0", "ENDTAB", "  0", "ENDSEC", "  0", "SECTION", "  2",
                                     "BLOCKS", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
const std::string kFileEnd = join({"  0", "ENDSEC", "  0", "EOF"});

// Lines holding the handle of every 3DFACE, in order.
std::vector<std::string> faceHandles(const std::string& text)
{
    const auto all = lines(text);
    std::vector<std::string> handles;
    // The handle stands two lines below "3DFACE", after the group code "  5". Writing the bound as
    // i + 3 < size, not i < size - 3, avoids unsigned wrap-around on a very short file.
    for (std::size_t i = 0; i + 3 < all.size(); ++i)
        if (all[i] == "3DFACE" && all[i + 1] == "  5")
            handles.push_back(all[i + 2]);
    return handles;
}

// Decodes a JPEG file into its size and the colour of its pixel (x, y).
struct JpegErrors
{
    // Must stay the first member: the error handler gets a pointer to this base and casts it back
    // to JpegErrors to reach the jump buffer.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Returns false when the file cannot be opened, when decoding fails, or when (x, y) lies outside
// the image. In that last case size is already filled in, but rgb is left alone.
bool jpegPixel(const std::string& path, int x, int y, std::array<int, 2>& size, unsigned char rgb[3])
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.base);
    // libjpeg's default error_exit ends the process. Jumping back instead turns a broken image
    // into a failed check.
    errors.base.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->jump, 1);
    };
    // setjmp returns 0 when first called and 1 after a jump from the handler. It has to come
    // before the library calls below, because a jump needs a filled buffer.
    if (setjmp(errors.jump))
    {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // The order matters: jpeg_read_header sets the default output colour space, and
    // jpeg_start_decompress fixes the choice. RGB guarantees the three bytes per pixel that the
    // row size and the copy rely on.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    size = {static_cast<int>(info.output_width), static_cast<int>(info.output_height)};
    // The row lives in the library's pool, so a jump out leaks nothing.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * 3, 1);
    volatile bool found = false;
    // Reads on after the wanted row is found, because jpeg_finish_decompress raises an error if
    // rows are still unread.
    while (info.output_scanline < info.output_height)
    {
        // Taken before the read, since jpeg_read_scanlines advances output_scanline.
        const int line = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, row, 1);
        if (line == y && x >= 0 && x < size[0])
        {
            // Pixels are three bytes apart: x = 8 copies bytes 24 to 26 of the row.
            std::copy(row[0] + 3 * x, row[0] + 3 * x + 3, rgb);
            found = true;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return found;
}

// JPEG is lossy, so a flat colour may come back slightly changed; 6 steps per channel are allowed.
void expectNear(const unsigned char rgb[3], int r, int g, int b)
{
    EXPECT_NEAR(rgb[0], r, 6);
    EXPECT_NEAR(rgb[1], g, 6);
    EXPECT_NEAR(rgb[2], b, 6);
}
} // namespace

TEST(DXFWriter, LayerExampleLineByLine)
{
    ExportScene scene;
    CTriangleMesh* mesh = scene.addMesh("m", {exampleLayer()}, true);
    ASSERT_TRUE(CDXFWriter::exportLayer(scene.project, base("Top"), *mesh->layers[0], true));
    const std::string text = readFile(base("Top") + ".dxf");
    // A 3DFACE has four corners, so a triangle repeats its third one: groups 13, 23 and 33 equal
    // 12, 22 and 32. With the flag set, the corners are written as easting, northing, elevation.
    const std::string expected =
        dxfHead("101.00000", "220.00000", "111.00000", "230.00000") + layerEntry("Top", "1") +
        kTablesEnd +
        join({"  0", "3DFACE", "  5", "1", "  8", "Top", " 10", v("101.00000"), " 20", v("220.00000"),
              " 30", v("5.00000"), " 11", v("111.00000"), " 21", v("220.00000"), " 31", v("6.00000"),
              " 12", v("101.00000"), " 22", v("230.00000"), " 32", v("7.00000"), " 13",
              v("101.00000"), " 23", v("230.00000"), " 33", v("7.00000"), " 62", v("1"), " 70", "0"}) +
        kFileEnd;
    EXPECT_EQ(text, expected);
    // The parts add up: 32 lines of head, 10 for the layer, 14 up to ENTITIES, 34 for the face and
    // 4 at the end.
    EXPECT_EQ(lines(text).size(), 94u);

    // Flag clear: the second extent and the second column are elevations.
    ASSERT_TRUE(CDXFWriter::exportLayer(scene.project, base("TopE"), *mesh->layers[0], false));
    const auto clear = lines(readFile(base("TopE") + ".dxf"));
    EXPECT_EQ(clear[9], v("5.00000"));
    EXPECT_EQ(clear[15], v("7.00000"));
    EXPECT_EQ(clear[65], v("5.00000"));
    EXPECT_EQ(clear[67], v("220.00000"));
}

TEST(DXFWriter, MeshHandlesRunOnInHexAcrossLayers)
{
    ExportScene scene;
    // Builds a strip in which neighbouring triangles share two vertices: 3 faces take 5 vertices
    // and the triples 0-1-2, 1-2-3 and 2-3-4. With 0 faces the layer has two vertices and no
    // triangle.
    auto strip = [](const std::string& name, int faces, int r, int g, int b) {
        CTriangleLayer* layer = new CTriangleLayer;
        layer->name = name;
        for (int i = 0; i < faces + 2; ++i)
            layer->addVertex(glm::vec3(i, i % 2, 0));
        for (int i = 0; i < faces; ++i)
            layer->addTriangle(i, i + 1, i + 2);
        layer->colour[0] = r;
        layer->colour[1] = g;
        layer->colour[2] = b;
        layer->boundingBox.update();
        return layer;
    };
    // (1, 1, 1) lies nearest to black, which the table holds as 250 before 0.
    CTriangleMesh* mesh = scene.addMesh("M", {strip("A", 3, 255, 0, 0), strip("B", 2, 1, 1, 1),
                                              strip("C", 0, 0, 0, 255), strip("D", 6, 0, 255, 0)});
    ASSERT_TRUE(CDXFWriter::exportMesh(scene.project, base("M"), *mesh, false));
    const std::string text = readFile(base("M") + ".dxf");
    // One counter serves the whole mesh: 3 + 2 + 0 + 6 = 11 faces, so the tenth and eleventh
    // handles are "a" and "b". Layer C uses up no handle.
    EXPECT_EQ(faceHandles(text), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8",
                                                           "9", "a", "b"}));
    // Searching for the joined text proves the order and that nothing stands between the entries.
    // C is listed although it has no faces.
    EXPECT_NE(text.find(layerEntry("A", "1") + layerEntry("B", "250") + layerEntry("C", "5") +
                        layerEntry("D", "3") + kTablesEnd),
              std::string::npos);
    EXPECT_NE(text.find(" 62\n   250\n"), std::string::npos);

    // Without the colour table every colour number is -1.
    scene.config.acColourDir = toWx(scratchDir().string() + "/nowhere/");
    // A missing colour table does not fail the export. The last check of this test also shows that
    // colours found by the previous export are not reused.
    ASSERT_TRUE(CDXFWriter::exportMesh(scene.project, base("NoTable"), *mesh, false));
    const std::string plain = readFile(base("NoTable") + ".dxf");
    EXPECT_NE(plain.find(layerEntry("A", "-1")), std::string::npos);
    EXPECT_NE(plain.find(" 62\n   -1\n"), std::string::npos);
    EXPECT_EQ(plain.find(" 62\n   1\n"), std::string::npos);
}

TEST(DXFWriter, GridFacesPerValidCell)
{
    ExportScene scene;
    // Three columns by two rows, 5 apart, give two cells of two triangles each. Values run along
    // the rows, so node (0,1) holds 2 and node (1,0) holds 4.
    CGrid* grid = scene.addGrid("G", 3, 2, 100, 200, 5, 5, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(CDXFWriter::exportGrid(scene.project, base("G"), *grid));
    const std::string text = readFile(base("G") + ".dxf");
    EXPECT_EQ(faceHandles(text), (std::vector<std::string>{"1", "2", "3", "4"}));
    // Header: easting and northing of the nodes of the valid cells.
    EXPECT_EQ(text.substr(0, dxfHead("100.00000", "200.00000", "110.00000", "205.00000").size()),
              dxfHead("100.00000", "200.00000", "110.00000", "205.00000"));
    // First face: corners (0,0), (0,1), (1,0), (1,0) as X, N, E.
    const std::string firstFace =
        join({"  0", "3DFACE", "  5", "1", "  8", "G", " 10", v("100.00000"), " 20", v("200.00000"),
              " 30", v("1.00000"), " 11", v("105.00000"), " 21", v("200.00000"), " 31", v("2.00000"),
              " 12", v("100.00000"), " 22", v("205.00000"), " 32", v("4.00000"), " 13",
              v("100.00000"), " 23", v("205.00000"), " 33", v("4.00000")});
    EXPECT_NE(text.find(kTablesEnd + firstFace), std::string::npos);

    // The blank node (0,0) belongs to the left cell alone. Both triangles of that cell drop out,
    // and the right cell starts at easting 105 with handles counted from 1, without a gap.
    CGrid* holed = scene.addGrid("H", 3, 2, 100, 200, 5, 5, {-9999, 2, 3, 4, 5, 6});
    ASSERT_TRUE(CDXFWriter::exportGrid(scene.project, base("H"), *holed));
    const std::string holedText = readFile(base("H") + ".dxf");
    EXPECT_EQ(faceHandles(holedText), (std::vector<std::string>{"1", "2"}));
    EXPECT_NE(holedText.find(" 10\n   105.00000\n 20\n   200.00000\n 30\n   2.00000\n"),
              std::string::npos);

    // A directory with the target's name makes the write fail without depending on file
    // permissions.
    fs::create_directories(base("Blocked") + ".dxf");
    EXPECT_FALSE(CDXFWriter::exportGrid(scene.project, base("Blocked"), *grid));
}

TEST(ObjWriter, MeshWithMaterialsAndColourImages)
{
    ExportScene scene;
    CTriangleLayer* first = exampleLayer();
    // Corner 2 gets no normal and comes out as zeros. The writer negates the third component, so
    // (0, 0.5, -0.5) becomes "0.00000 0.50000 0.50000" and a plain 0 becomes "-0.00000".
    first->triangles[0].setCornerNormal(0, glm::vec3(0, 1, 0));
    first->triangles[0].setCornerNormal(1, glm::vec3(0, 0.5f, -0.5f));
    // The triangle lists its corners as 0, 2, 1. The mesh export writes one vertex per corner in
    // that order, so the point with z = -1 comes second, as northing 201, and the face reads
    // simply 4, 5, 6.
    CTriangleLayer* second = makeLayer("Two", {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 2, 1}}, 0, 0, 255);
    // A layer without triangles still gets a group, a material and an image, but adds nothing to
    // the vertex and face counts.
    CTriangleLayer* empty = makeLayer("Empty", {}, {}, 0, 255, 0);
    CTriangleMesh* mesh = scene.addMesh("M", {first, second, empty});
    // The dot in "Scene.a" shows that endings are appended to the base name; replacing an
    // extension would lose the ".a".
    ASSERT_TRUE(CObjWriter::exportOBJ(scene.project, base("Scene.a"), *mesh, false));
    EXPECT_EQ(readFile(base("Scene.a") + ".obj"),
              join({"#Wavefront OBJ file", "#created with Orvex", "mtllib Scene.a.mtl",
                    "v 101.00000 5.00000 220.00000", "v 111.00000 6.00000 220.00000",
                    "v 101.00000 7.00000 230.00000", "v 100.00000 0.00000 200.00000",
                    "v 100.00000 0.00000 201.00000", "v 101.00000 0.00000 200.00000",
                    "# 6 vertices", "", "vt 0.50000 0.50000", "vt 0.50000 0.50000",
                    "vt 0.50000 0.50000", "vt 0.50000 0.50000", "vt 0.50000 0.50000",
                    "vt 0.50000 0.50000", "# 6 tex coords", "", "vn 0.00000 1.00000 -0.00000",
                    "vn 0.00000 0.50000 0.50000", "vn 0.00000 0.00000 -0.00000",
                    "vn 0.00000 0.00000 -0.00000", "vn 0.00000 0.00000 -0.00000",
                    "vn 0.00000 0.00000 -0.00000", "# 6 normals", "", "g Top", "usemtl mat_0",
                    "f 1/1/1 2/2/2 3/3/3", "g Two", "usemtl mat_1", "f 4/4/4 5/5/5 6/6/6",
                    "g Empty", "usemtl mat_2", "# 2 faces", ""}));
    auto material = [](int i) {
        const std::string image = "Scene.a_mat_" + std::to_string(i) + ".jpg";
        return join({"newmtl mat_" + std::to_string(i), "Ka 1.000 1.000 1.000", "Kd 1.000 1.000 1.000",
                     "Ks 0.000 0.000 0.000", "d 1.0", "map_Ka " + image, "map_Kd " + image,
                     "map_Ks " + image, ""});
    };
    EXPECT_EQ(readFile(base("Scene.a") + ".mtl"),
              join({"# Wavefront material file", "# created with Orvex"}) + material(0) + material(1) +
                  material(2));
    std::array<int, 2> size{};
    unsigned char rgb[3];
    ASSERT_TRUE(jpegPixel(base("Scene.a_mat_0.jpg"), 8, 8, size, rgb));
    EXPECT_EQ(size, (std::array<int, 2>{16, 16}));
    expectNear(rgb, 255, 0, 0);
    // Material 2 belongs to the empty layer. Pixel (0, 15) is a corner of the 16 by 16 image, so
    // the colour has to reach the edge.
    ASSERT_TRUE(jpegPixel(base("Scene.a_mat_2.jpg"), 0, 15, size, rgb));
    expectNear(rgb, 0, 255, 0);

    // The flip exchanges the second and third numbers of "v" and "vn" lines.
    ASSERT_TRUE(CObjWriter::exportOBJ(scene.project, base("Flip"), *mesh, true));
    const auto flipped = lines(readFile(base("Flip") + ".obj"));
    EXPECT_EQ(flipped[3], "v 101.00000 220.00000 5.00000");
    EXPECT_EQ(flipped[19], "vn 0.00000 -0.00000 1.00000");
    // Its second and third numbers are equal, so this normal reads the same with and without the
    // flip.
    EXPECT_EQ(flipped[20], "vn 0.00000 0.50000 0.50000");

    fs::create_directories(base("Blocked") + ".obj");
    EXPECT_FALSE(CObjWriter::exportOBJ(scene.project, base("Blocked"), *mesh, false));
}

TEST(ObjWriter, SceneSharesOneMaterialAndAColourStrip)
{
    ExportScene scene;
    scene.project.name = "proj";
    CTriangleLayer* second = makeLayer("Two", {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 2, 1}}, 0, 0, 255);
    scene.addMesh("A", {exampleLayer(), second});
    scene.addMesh("B", {makeLayer("Green", {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 1, 2}}, 0, 255, 0)});
    // The slash is needed because the writer puts the project name directly behind the prefix.
    const std::string prefix = scratchDir().string() + "/";
    ASSERT_TRUE(CObjWriter::exportOBJScene(scene.project, prefix, false));
    const auto obj = lines(readFile(prefix + "proj.obj"));
    EXPECT_EQ(obj[2], "mtllib proj.mtl");
    // 9 vertices, 9 corners: texture column of mesh 0 at 0.25, mesh 1 at 0.75.
    EXPECT_EQ(obj[12], "# 9 vertices");
    EXPECT_EQ(obj[14], "vt 0.25000 1.00000");
    EXPECT_EQ(obj[20], "vt 0.75000 1.00000");
    const std::vector<std::string> groups(obj.end() - 9, obj.end());
    // Unlike the mesh export, vertices here keep their order in the layer. The corners 0, 2, 1 of
    // "Two" therefore give vertex numbers 4, 6, 5, while texture and normal numbers run on as 4,
    // 5, 6.
    EXPECT_EQ(groups, (std::vector<std::string>{"g A", "usemtl mat_0", "f 1/1/1 2/2/2 3/3/3",
                                                "f 4/4/4 6/5/5 5/6/6", "g B", "usemtl mat_0",
                                                "f 7/7/7 8/8/8 9/9/9", "# 3 faces", ""}));
    EXPECT_EQ(readFile(prefix + "proj.mtl"),
              join({"# Wavefront material file", "# created with Orvex", "newmtl mat_0",
                    "Ka 1.000 1.000 1.000", "Kd 1.000 1.000 1.000", "Ks 0.000 0.000 0.000", "d 1.0",
                    "map_Ka proj.jpg", "map_Kd proj.jpg", "map_Ks proj.jpg", ""}));
    std::array<int, 2> size{};
    unsigned char rgb[3];
    ASSERT_TRUE(jpegPixel(prefix + "proj.jpg", 4, 4, size, rgb));
    // Pixels 4 and 15 fall into the left and right halves, one per mesh. Mesh A shows red, the
    // colour of its first layer, although its second is blue. The sample at row 16 is black, so
    // the colours do not fill the whole height.
    EXPECT_EQ(size, (std::array<int, 2>{20, 20}));
    expectNear(rgb, 255, 0, 0);
    ASSERT_TRUE(jpegPixel(prefix + "proj.jpg", 15, 4, size, rgb));
    expectNear(rgb, 0, 255, 0);
    ASSERT_TRUE(jpegPixel(prefix + "proj.jpg", 4, 16, size, rgb));
    expectNear(rgb, 0, 0, 0);
}

TEST(JpegWriter, RefusesImpossibleSizesAndUnwritablePaths)
{
    const unsigned char pixel[3] = {1, 2, 3};
    EXPECT_FALSE(CJpegWriter::write(base("zero.jpg"), 0, 1, pixel));
    // A refused size must be noticed before the file is created, or an empty file would stay
    // behind.
    EXPECT_FALSE(fs::exists(base("zero.jpg")));
    // The writer does not create missing folders; the path simply fails.
    EXPECT_FALSE(CJpegWriter::write(base("missing/x.jpg"), 1, 1, pixel));
    EXPECT_TRUE(CJpegWriter::write(base("one.jpg"), 1, 1, pixel));
}
