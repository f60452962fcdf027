// The OBJ reader: faces with and without texture coordinates and normals,
// ignored lines, hostile indices, degenerate faces and the shipped sphere.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "model/CTriangle.h"
#include "model/files/ObjFile.h"
#include "../support/ScratchDir.h"
#include "model/WxUtf8.h"

namespace
{
// What one load returned: three floats per vertex in `v`, two per texture coordinate in `vt`, and
// triangles whose indices count from 0 although the file counts from 1.
struct Obj
{
    bool ok = false;
    std::vector<float> v, vt;
    std::vector<CTriangle> tris;
};

// Every call starts with empty lists and removes its file afterwards, so two loads in one test do
// not affect each other.
Obj load(const std::string& content)
{
    const wxString path = toWx(test_scratch::path("test.obj"));
    {
        // The inner block closes the stream, so that all the text is on disk before loadOBJ opens
        // the file.
        std::ofstream out(toUtf8(path), std::ios::binary);
        out << content;
    }
    Obj o;
    o.ok = loadOBJ(path, o.v, o.vt, o.tris);
    wxRemoveFile(path);
    return o;
}

void expectVec(const glm::vec3& a, const glm::vec3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
    EXPECT_NEAR(a.z, b.z, 1e-6f);
}

// The corners of a unit square in the plane z = 0. Faces that run 1 2 3 turn counter-clockwise and
// have the normal (0, 0, 1).
const char* kVerts = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n";
} // namespace

// Each corner reads vertex/texture/normal, and the three indices are independent: corner 2/3/3 is
// vertex 1 with texture entry 2, counted from 0. The third number of a vt line is dropped, so
// three lines give six floats.
TEST(ObjReader, FacesWithTextureAndNormalIndices)
{
    Obj o = load(std::string(kVerts) +
                 "vt 0.1 0.2\nvt 0.3 0.4\nvt 0.5 0.6 0.9\n"
                 "vn 0 0 1\nvn 0 1 0\nvn 1 0 0\n"
                 "f 1/1/1 2/2/2 3/3/3\n"
                 "f 2/3/3 4/2/2 3/1/1\n");
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.v.size(), 12u);
    EXPECT_EQ(o.vt, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}));
    ASSERT_EQ(o.tris.size(), 2u);
    const CTriangle& t = o.tris[0];
    EXPECT_EQ(t.a, 0);
    EXPECT_EQ(t.b, 1);
    EXPECT_EQ(t.c, 2);
    EXPECT_EQ(t.textureCorner(0), 0);
    EXPECT_EQ(t.textureCorner(1), 1);
    EXPECT_EQ(t.textureCorner(2), 2);
    expectVec(t.cornerNormal(0), {0, 0, 1});
    expectVec(t.cornerNormal(1), {0, 1, 0});
    expectVec(t.cornerNormal(2), {1, 0, 0});
    expectVec(t.normal, CTriangle().normal);  // normals given: face normal untouched
    EXPECT_EQ(o.tris[1].a, 1);
    EXPECT_EQ(o.tris[1].b, 3);
    EXPECT_EQ(o.tris[1].textureCorner(0), 2);
    EXPECT_EQ(o.tris[1].textureCorner(2), 0);
}

// The file holds no vt line, so the corners take the texture entries 0, 1 and 2 and the reader
// supplies three pairs for them. Windows line ends and the blank line at the end must not disturb
// the face.
TEST(ObjReader, WithoutTextureLinesTheSecondFieldIsTheNormal)
{
    Obj o = load(std::string(kVerts) + "vn 0 0 -1\nvn 0 0 1\nf 1//2 2//2 3//1\r\n\r\n");
    ASSERT_TRUE(o.ok);
    ASSERT_EQ(o.tris.size(), 1u);
    EXPECT_EQ(o.tris[0].textureCorner(0), 0);
    EXPECT_EQ(o.tris[0].textureCorner(1), 1);
    EXPECT_EQ(o.tris[0].textureCorner(2), 2);
    expectVec(o.tris[0].cornerNormal(0), {0, 0, 1});
    expectVec(o.tris[0].cornerNormal(2), {0, 0, -1});
    EXPECT_EQ(o.vt, (std::vector<float>{0, 0, 0.5f, 1, 1, 0}));
}

// Without normal indices the face normal follows from the order of the corners, so 2 1 3 points
// the opposite way to 1 2 3. Of the quad 1 2 4 3 only the triangle 1 2 4 is kept.
TEST(ObjReader, PlainFacesGetComputedNormalAndQuadsTheirFirstTriangle)
{
    Obj o = load(std::string("# comment\n\ng group\nusemtl stone\ns off\n o name\n") + kVerts +
                 "f 1 2 3\n"
                 "f 2 1 3\n"
                 "f 1 2 4 3\n"
                 "f 0x1 02 3\n");
    ASSERT_TRUE(o.ok);
    ASSERT_EQ(o.tris.size(), 4u);
    expectVec(o.tris[0].normal, {0, 0, 1});
    expectVec(o.tris[1].normal, {0, 0, -1});
    expectVec(o.tris[0].cornerNormal(0), CTriangle().cornerNormal(0));
    EXPECT_EQ(o.tris[2].a, 0);
    EXPECT_EQ(o.tris[2].b, 1);
    EXPECT_EQ(o.tris[2].c, 3);
    // Indices are read like C literals: 0x1 is 1 and 02 is 2, and less 1 they become 0 and 1.
    EXPECT_EQ(o.tris[3].a, 0);  // hexadecimal and octal indices
    EXPECT_EQ(o.tris[3].b, 1);
    EXPECT_EQ(o.tris[3].c, 2);
    EXPECT_EQ(o.v.size(), 12u);
    EXPECT_EQ(o.vt.size(), 6u);
}

// Faces may use only vertices read above them, so the first face is dropped although vertex 3
// follows. The refused v lines take no number, so three vertices are left.
TEST(ObjReader, HostileFacesAndLinesAreSkipped)
{
    Obj o = load("v 0 0 0\nv 1 0 0\n"
                 "f 1 2 3\n"             // vertex 3 not read yet
                 "v 0 1 0\n"
                 "v 5 5\n"               // too few numbers: ignored
                 "v a b c\n"             // no numbers: ignored
                 "f 1 2\n"               // two corners
                 "f 0 1 2\n"             // index 0
                 "f -1 -2 -3\n"          // negative indices
                 "f 1 2 99999999999999999999\n"
                 "f 1/5 2/1 3/1\n"       // no vt: second field is a normal index out of range
                 "f x y z\n"
                 "f 1 1 2\n"             // degenerate: zero normal
                 "f 1 2 3\n");
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.v.size(), 9u);
    ASSERT_EQ(o.tris.size(), 2u);
    // Face 1 1 2 is kept although its cross product is zero. Dividing by that zero length would
    // give NaN, so the normal stays zero.
    expectVec(o.tris[0].normal, {0, 0, 0});
    EXPECT_FALSE(std::isnan(o.tris[0].normal.x));
    expectVec(o.tris[1].normal, {0, 0, 1});

    Obj texture = load("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/2 3/1\nf 1/1 2/1 3/1\nf 1 2 3\n");
    ASSERT_TRUE(texture.ok);
    ASSERT_EQ(texture.tris.size(), 2u);  // texture index 2 does not exist
    EXPECT_EQ(texture.tris[0].textureCorner(1), 0);
    // The face without texture indices uses 0, 1, 2; the list is padded so
    // those exist.
    EXPECT_EQ(texture.tris[1].textureCorner(2), 2);
    // One vt line gives two floats; padding brings the list to three pairs, so that entry 2 can be
    // read.
    EXPECT_EQ(texture.vt.size(), 6u);

    // An empty file counts as read: it gives no triangles, but the three texture pairs are there
    // all the same.
    Obj empty = load("");
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.tris.empty());
    EXPECT_EQ(empty.vt.size(), 6u);
}

// The lists start with one element each, so a reader that cleared or filled them before it failed
// would be noticed. A folder given as the path has to fail like a missing file.
TEST(ObjReader, MissingFileLeavesListsAlone)
{
    std::vector<float> v{1}, vt{2};
    std::vector<CTriangle> tris(1);
    EXPECT_FALSE(loadOBJ(toWx(test_scratch::path("no_such.obj")), v, vt, tris));
    EXPECT_FALSE(loadOBJ(toWx(test_scratch::dir()), v, vt, tris));
    EXPECT_EQ(v.size(), 1u);
    EXPECT_EQ(vt.size(), 1u);
    EXPECT_EQ(tris.size(), 1u);
}

TEST(ObjReader, ShippedGeosphereIsAClosedOutwardUnitSphere)
{
    std::vector<float> v, vt;
    std::vector<CTriangle> tris;
    ASSERT_TRUE(loadOBJ(toWx(ORVEX_SOURCE_DIR) + wxS("/Data/Geometry/geosphere.obj"), v, vt, tris));
    // An ASSERT, because `p` below indexes the list without a check. The counts fit a closed
    // surface of triangles: 320 faces have 480 edges, and 162 - 480 + 320 = 2.
    ASSERT_EQ(v.size(), 162u * 3);
    EXPECT_EQ(vt.size(), 162u * 2);
    ASSERT_EQ(tris.size(), 320u);
    auto p = [&](int i) { return glm::vec3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]); };
    for (size_t i = 0; i < v.size() / 3; ++i)
        EXPECT_NEAR(glm::length(p(static_cast<int>(i))), 1.0f, 1e-5f);
    for (const CTriangle& t : tris)
    {
        // The cross product follows the order of the corners. The sphere is centred on the origin,
        // so a face looks outward when this vector points the same way as the face's centre.
        const glm::vec3 n = glm::cross(p(t.b) - p(t.a), p(t.c) - p(t.a));
        const glm::vec3 centre = (p(t.a) + p(t.b) + p(t.c)) / 3.0f;
        EXPECT_GT(glm::dot(n, centre), 0.0f);
        // On a unit sphere the normal at a point equals its position, so the dot product is the
        // cosine of the angle between them; 0.99 allows about 8 degrees.
        EXPECT_GT(glm::dot(t.cornerNormal(0), p(t.a)), 0.99f);
        EXPECT_GE(t.textureCorner(0), 0);
        EXPECT_LT(t.textureCorner(0), 162);
    }
}
