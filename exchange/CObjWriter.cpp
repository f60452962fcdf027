/*
 * Turns triangle meshes into OBJ text with its MTL file and JPEG colour images. Each export opens
 * the OBJ first and gives up at once when that fails; later failures only clear the result, and
 * the remaining files are still attempted. Vertex, texture and normal lists are gathered in memory
 * and written before the faces, which then walk the same layers and triangles in the same order
 * and skip the same triangles, because their numbers are simply positions in those lists. A single
 * mesh repeats a vertex for every corner, while a scene keeps the layers' shared vertices.
 */
#include "exchange/CObjWriter.h"

#include <vector>

#include "exchange/CExportFile.h"
#include "exchange/CFixedFormat.h"
#include "exchange/CJpegWriter.h"
#include "exchange/CWorldFrame.h"
#include "model/CProject.h"
#include "model/CTriangle.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"

namespace
{
const int kLayerImageSize = 16;
// Pixels per mesh column in the scene image. collectOBJGeometry spells the same 10 and its half,
// 5, as literals, so changing the width here alone would move the texture coordinates off their
// columns.
const int kSceneBlock = 10;

// Folder of a path with its trailing separator ("" for a bare name).
std::string folderOf(const std::string& path)
{
    // Both separators count, and the slash stays with the folder: "out/a.obj" splits into "out/"
    // and "a.obj", so the two parts joined give the path back.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// File name of a path without its folder.
std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Calls f(layer, triangle, k, vertex index) for the corners k = 0, 1, 2 (A,
// B, C) of every triangle of the layer whose corners lie inside its vertex
// list, in triangle order.
template <class F>
void forEachCorner(const CTriangleLayer& layer, F f)
{
    for (const CTriangle& t : layer.triangles)
    {
        if (!t.cornersBelow(layer.vertices.size()))
            continue;
        const int corners[3] = {t.a, t.b, t.c};
        for (int k = 0; k < 3; ++k)
            f(t, k, corners[k]);
    }
}

// Stores one pixel as three bytes at offset pixel * 3. Only the low eight bits of a component are
// kept, so a value above 255 wraps instead of saturating: 300 is stored as 44.
void putColour(std::vector<unsigned char>& rgb, std::size_t pixel, const int colour[3])
{
    for (int k = 0; k < 3; ++k)
        rgb[pixel * 3 + static_cast<std::size_t>(k)] = static_cast<unsigned char>(colour[k] & 0xff);
}
} // namespace

void CObjWriter::writeObjHead(CExportFile& out, const std::string& mtlPath)
{
    out.line("#Wavefront OBJ file").line("#created with Orvex");
    // Only the file name is written, since OBJ readers look for the material file beside the OBJ;
    // the pair can then be moved to another folder together.
    out.text("mtllib ").line(fileNameOf(mtlPath));
}

void CObjWriter::writeLists(const CProject& project, CExportFile& out,
                            const std::vector<glm::vec3>& positions,
                            const std::vector<glm::vec3>& normals,
                            const std::vector<glm::vec2>& texCoords, bool flipYZ)
{
    const CWorldFrame world(project);
    for (const glm::vec3& p : positions)
    {
        out.text("v ");
        world.writePoint(out, p, flipYZ, ' ');
        out.newline();
    }
    out.text("# ").integer(static_cast<long long>(positions.size())).line(" vertices").newline();
    // Texture coordinates and the normals of a triangle's corners repeat
    // from line to line; a repeated line is copied, not formatted again.
    std::string last;
    // The flag is needed because the first value may equal the zero that lastTex starts with;
    // without it an empty line would be written.
    bool haveLast = false;
    glm::vec2 lastTex(0.0f);
    for (const glm::vec2& t : texCoords)
    {
        if (!haveLast || t != lastTex)
        {
            last = "vt " + CFixedFormat::fixedString(t.x, 5) + " " + CFixedFormat::fixedString(t.y, 5);
            lastTex = t;
            haveLast = true;
        }
        out.line(last);
    }
    out.text("# ").integer(static_cast<long long>(texCoords.size())).line(" tex coords").newline();
    // At this point the cached line still holds a "vt" text. Without the reset, a first normal of
    // (0, 0, 0) would match lastNormal and that text would land among the normals.
    haveLast = false;
    glm::vec3 lastNormal(0.0f);
    for (const glm::vec3& n : normals)
    {
        if (!haveLast || n != lastNormal)
        {
            // Unflipped, a normal (x, y, z) is written as x, y, -z; flipped, as x, -z, y. So (0,
            // 0, 1) becomes 0 0 -1 or 0 -1 0.
            const double second = flipYZ ? -static_cast<double>(n.z) : n.y;
            const double third = flipYZ ? static_cast<double>(n.y) : -static_cast<double>(n.z);
            last = "vn " + CFixedFormat::fixedString(n.x, 5) + " " + CFixedFormat::fixedString(second, 5) + " " + CFixedFormat::fixedString(third, 5);
            lastNormal = n;
            haveLast = true;
        }
        out.line(last);
    }
    out.text("# ").integer(static_cast<long long>(normals.size())).line(" normals").newline();
}

// The colour comes entirely from the image: ambient and diffuse factors of 1 leave it unchanged,
// and the zero specular factor suppresses highlights although map_Ks is named too.
void CObjWriter::writeMaterial(CExportFile& out, int number, const std::string& image)
{
    out.text("newmtl mat_").integer(number).newline();
    out.line("Ka 1.000 1.000 1.000").line("Kd 1.000 1.000 1.000").line("Ks 0.000 0.000 0.000");
    out.line("d 1.0");
    out.text("map_Ka ").line(image).text("map_Kd ").line(image).text("map_Ks ").line(image);
    out.newline();
}

bool CObjWriter::writeColourImage(const std::string& path, int size, const int colour[3])
{
    std::vector<unsigned char> rgb(static_cast<std::size_t>(size) * size * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(size) * size; ++i)
        putColour(rgb, i, colour);
    return CJpegWriter::write(path, size, size, rgb.data());
}

bool CObjWriter::exportOBJ(const CProject& project, const std::string& path,
                           const CTriangleMesh& mesh, bool flipYZ)
{
    const std::string objPath = path + ".obj";
    const std::string mtlPath = path + ".mtl";
    CExportFile obj;
    if (!obj.open(objPath))
        return false;
    writeObjHead(obj, mtlPath);

    // No shared vertices: every triangle corner gets its own position,
    // normal and texture coordinate.
    std::vector<glm::vec3> positions, normals;
    // An upper bound for reserve only, as triangles with corners outside the vertex list are
    // counted here but not collected.
    std::size_t corners = 0;
    for (const CTriangleLayer* layer : mesh.layers)
        corners += layer->triangles.size() * 3;
    positions.reserve(corners);
    normals.reserve(corners);
    for (const CTriangleLayer* layer : mesh.layers)
        forEachCorner(*layer, [&](const CTriangle& t, int k, int vertex) {
            positions.push_back(layer->vertices[static_cast<std::size_t>(vertex)]);
            normals.push_back(t.cornerNormal(k));
        });
    // The layer images are one solid colour, so all corners can share the middle of the picture,
    // well away from its edges.
    const std::vector<glm::vec2> texCoords(positions.size(), glm::vec2(0.5f, 0.5f));
    writeLists(project, obj, positions, normals, texCoords, flipYZ);

    // OBJ numbers start at 1. The count runs on across layers and advances only for triangles that
    // forEachCorner accepted, so the second valid triangle reads "f 4/4/4 5/5/5 6/6/6".
    long long corner = 1;
    for (std::size_t i = 0; i < mesh.layers.size(); ++i)
    {
        const CTriangleLayer* layer = mesh.layers[i];
        obj.text("g ").line(layer->name);
        // The layer's place in the mesh names its material; the MTL loop below must number the
        // layers the same way.
        obj.text("usemtl mat_").integer(static_cast<long long>(i)).newline();
        for (const CTriangle& t : layer->triangles)
        {
            if (!t.cornersBelow(layer->vertices.size()))
                continue;
            obj.text("f");
            for (int k = 0; k < 3; ++k, ++corner)
            {
                // The three equal indices of a corner, formatted once.
                char digits[24];
                // The formatter returns the position after the last digit, so the difference is
                // the length and no terminating zero is needed. A 64-bit number takes at most 20
                // characters with its sign.
                const std::string_view index(digits, static_cast<std::size_t>(
                                                         CFixedFormat::integer(digits, corner) - digits));
                obj.ch(' ').text(index).ch('/').text(index).ch('/').text(index);
            }
            obj.newline();
        }
    }
    obj.text("# ").integer(static_cast<long long>(positions.size() / 3)).line(" faces").newline();
    bool ok = obj.close();

    CExportFile mtl;
    // The call stands before "&& ok" so that it still runs after an earlier failure; the image and
    // scene writes below do likewise.
    ok = mtl.open(mtlPath) && ok;
    mtl.line("# Wavefront material file").line("# created with Orvex");
    const std::string baseName = CTriangleMesh::meshNameFromPath(objPath);
    const std::string folder = folderOf(objPath);
    for (std::size_t i = 0; i < mesh.layers.size(); ++i)
    {
        // The MTL gets this bare name and the JPEG is written under the same name in the OBJ's
        // folder, which is how the two find each other.
        const std::string image = baseName + "_mat_" + std::to_string(i) + ".jpg";
        writeMaterial(mtl, static_cast<int>(i), image);
        ok = writeColourImage(folder + image, kLayerImageSize, mesh.layers[i]->colour) && ok;
    }
    return mtl.close() && ok;
}

void CObjWriter::collectOBJGeometry(const CProject& project, const CTriangleMesh& mesh,
                                    std::vector<glm::vec3>& positions,
                                    std::vector<glm::vec3>& normals,
                                    std::vector<glm::vec2>& texCoords, std::vector<int>& indices)
{
    const int count = project.objects.getMeshCount();
    const int m = project.getMeshIndex(&mesh);
    // The centre of the mesh's column as a fraction of the image width: mesh 1 of 2 gives (10 + 5)
    // / 20 = 0.75. Paired with v = 1, the top edge, it falls on the coloured block.
    const double u = count > 0 ? (m * 10.0 + 5.0) / (count * 10.0) : 0.5;
    for (const CTriangleLayer* layer : mesh.layers)
    {
        forEachCorner(*layer, [&](const CTriangle& t, int k, int vertex) {
            normals.push_back(t.cornerNormal(k));
            indices.push_back(vertex);
            texCoords.emplace_back(static_cast<float>(u), 1.0f);
        });
        // All vertices are appended, even those no triangle uses, because exportOBJScene advances
        // its vertex base by the full list size of each layer.
        positions.insert(positions.end(), layer->vertices.begin(), layer->vertices.end());
    }
}

bool CObjWriter::exportOBJScene(const CProject& project, const std::string& prefix, bool flipYZ)
{
    const std::string objPath = prefix + project.name + ".obj";
    const std::string mtlPath = prefix + project.name + ".mtl";
    CExportFile obj;
    if (!obj.open(objPath))
        return false;
    writeObjHead(obj, mtlPath);

    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> texCoords;
    std::vector<int> indices;
    const int meshCount = project.objects.getMeshCount();
    for (int m = 0; m < meshCount; ++m)
        collectOBJGeometry(project, *project.objects.getMesh(m), positions, normals, texCoords,
                           indices);
    writeLists(project, obj, positions, normals, texCoords, flipYZ);

    long long corner = 0;    // over all valid triangles of the scene
    long long firstVertex = 0; // of the current layer in the "v" list
    for (int m = 0; m < meshCount; ++m)
    {
        const CTriangleMesh* mesh = project.objects.getMesh(m);
        obj.text("g ").line(mesh->name).line("usemtl mat_0");
        for (const CTriangleLayer* layer : mesh->layers)
        {
            for (const CTriangle& t : layer->triangles)
            {
                if (!t.cornersBelow(layer->vertices.size()))
                    continue;
                obj.text("f");
                const int corners[3] = {t.a, t.b, t.c};
                for (int k = 0; k < 3; ++k, ++corner)
                {
                    // The position number counts shared vertices, while the other two count
                    // corners. In the scene's first layer, a second triangle with corners 0, 2, 3
                    // reads "f 1/4/4 3/5/5 4/6/6".
                    obj.ch(' ').integer(firstVertex + corners[k] + 1).ch('/');
                    obj.integer(corner + 1).ch('/').integer(corner + 1);
                }
                obj.newline();
            }
            // Moves on by the whole list, not by the vertices used: after a first layer of 4
            // vertices, corner 0 of the next layer is number 5.
            firstVertex += static_cast<long long>(layer->vertices.size());
        }
    }
    obj.text("# ").integer(corner / 3).line(" faces").newline();
    bool ok = obj.close();

    // The colour strip: mesh m colours the top 10 x 10 block of column m with
    // its first layer's colour; a mesh without layers stays black.
    const int side = kSceneBlock * meshCount;
    CExportFile mtl;
    ok = mtl.open(mtlPath) && ok;
    mtl.line("# Wavefront material file").line("# created with Orvex");
    const std::string image = project.name + ".jpg";
    writeMaterial(mtl, 0, image);
    // The JPEG writer refuses a size of 0, so a scene without meshes skips the image rather than
    // failing because of it.
    if (side > 0)
    {
        // The zero fill is the black that remains outside the blocks. The cast comes first so that
        // the product is computed in size_t rather than int.
        std::vector<unsigned char> rgb(static_cast<std::size_t>(side) * side * 3, 0);
        for (int m = 0; m < meshCount; ++m)
        {
            const CTriangleMesh* mesh = project.objects.getMesh(m);
            if (mesh->layers.empty())
                continue;
            for (int row = 0; row < kSceneBlock; ++row)
                for (int col = m * kSceneBlock; col < (m + 1) * kSceneBlock; ++col)
                    putColour(rgb, static_cast<std::size_t>(row) * side + col,
                              mesh->layers.front()->colour);
        }
        ok = CJpegWriter::write(folderOf(mtlPath) + image, side, side, rgb.data()) && ok;
    }
    return mtl.close() && ok;
}
