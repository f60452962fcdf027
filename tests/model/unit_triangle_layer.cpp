/*
 * Builds small layers by hand, without files or a GL context, and checks what the layer derives
 * from its vertices and triangles: box, normals, neighbours and ramp colours. Triangles refer to
 * vertices by index and may be added with indices that do not exist, so the derived steps have to
 * cope with them. Normals and topology are not kept up to date while adding; they appear only
 * after computeNormals and buildTopology are called.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "model/CTriangleLayer.h"

namespace
{
// Catches the dump in memory. The buffer and its length are only reliable once the stream is
// closed, so the string is made after fclose; the buffer then belongs to the caller and has to be
// freed.
std::string dump(const CTriangleLayer& layer)
{
    char* buf = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    layer.writeTopology(f);
    std::fclose(f);
    std::string s(buf, len);
    std::free(buf);
    return s;
}
} // namespace

TEST(TriangleLayer, AddVertexSetsBoxAndIndex)
{
    CTriangleLayer layer;
    EXPECT_EQ(layer.addVertex({1.0f, 2.0f, 3.0f}), 0);
    // The first vertex sets both ends of the box, so the origin is not drawn in. The second widens
    // each axis on its own: x falls to -1 and z to 0, while the minimum of y stays 2.
    EXPECT_EQ(layer.boundingBox.minimum, glm::dvec3(1.0, 2.0, 3.0));
    EXPECT_EQ(layer.boundingBox.maximum, glm::dvec3(1.0, 2.0, 3.0));
    EXPECT_EQ(layer.addVertex({-1.0f, 5.0f, 0.0f}), 1);
    EXPECT_EQ(layer.boundingBox.minimum, glm::dvec3(-1.0, 2.0, 0.0));
    EXPECT_EQ(layer.findVertex({-1.0f, 5.0f, 0.0f}), 1);
    EXPECT_EQ(layer.findVertex({9.0f, 5.0f, 0.0f}), -1);
}

// A downward face, a vertical face and a zero-area face, with and without
// the orientation correction.
TEST(TriangleLayer, NormalsAndCorrection)
{
    for (bool correct : {false, true})
    {
        CTriangleLayer layer;
        layer.addVertex({0, 0, 0});
        layer.addVertex({1, 0, 0});
        layer.addVertex({0, 0, 1});
        layer.addVertex({0, 1, 0});
        layer.addTriangle(0, 1, 2);  // (1,0,0) x (0,0,1) = (0,-1,0): down
        layer.addTriangle(0, 1, 3);  // normal (0,0,1): vertical
        layer.addTriangle(0, 1, 1);  // no area
        layer.addTriangle(0, 2, 1);  // up
        layer.computeNormals(correct);
        const auto& t = layer.triangles;
        if (correct)
        {
            // Correction swaps b and c, which turns the face over: 0, 1, 2 becomes 0, 2, 1 and the
            // normal points up. The last triangle already points up and keeps its order in both
            // runs.
            EXPECT_EQ(t[0].b, 2);
            EXPECT_EQ(t[0].c, 1);
            EXPECT_FLOAT_EQ(t[0].normal.y, 1.0f);
            EXPECT_EQ(t[1].b, 3);  // vertical faces are turned too
            EXPECT_FLOAT_EQ(t[1].normal.z, -1.0f);
        }
        else
        {
            EXPECT_EQ(t[0].b, 1);
            EXPECT_FLOAT_EQ(t[0].normal.y, -1.0f);
            EXPECT_FLOAT_EQ(t[1].normal.z, 1.0f);
        }
        // After computeNormals the corners answer the normal of their face, also when the face was
        // turned.
        for (const glm::vec3& n : {t[0].cornerNormal(0), t[0].cornerNormal(1), t[0].cornerNormal(2)})
            EXPECT_EQ(n, t[0].normal);
        // Zero area: normal up, corners untouched, never NaN.
        EXPECT_EQ(t[2].normal, glm::vec3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(t[2].b, 1);
        EXPECT_EQ(t[2].c, 1);
        EXPECT_EQ(t[3].b, 2);
        EXPECT_FLOAT_EQ(t[3].normal.y, 1.0f);
    }
}

TEST(TriangleLayer, NoVerticesKeepsNormals)
{
    CTriangleLayer layer;
    layer.addTriangle(0, 1, 2);
    // No unit normal has this value, so it shows that a layer without vertices is left alone.
    layer.triangles[0].normal = glm::vec3(5.0f);
    layer.computeNormals(true);
    EXPECT_EQ(layer.triangles[0].normal, glm::vec3(5.0f));
}

TEST(TriangleLayer, TopologyAndDump)
{
    CTriangleLayer layer;
    for (int i = 0; i < 4; ++i)
        layer.addVertex({float(i), 0.0f, float(i * i)});
    // The two triangles share the edge between vertices 0 and 1, running in opposite directions.
    // It is edge AB in both, so each names the other there and their remaining edges stay open at
    // -1.
    layer.addTriangle(0, 1, 2);
    layer.addTriangle(1, 0, 3);
    EXPECT_EQ(dump(layer), "");  // never built: nothing at all

    layer.buildTopology();
    const CTriangle& t = layer.triangles[0];
    EXPECT_EQ(t.neighbourAB(), 1);
    EXPECT_EQ(t.neighbourCA(), -1);
    EXPECT_EQ(t.neighbourBC(), -1);
    // A corner list holds the other triangles that touch that vertex, not the triangle itself.
    // Vertex 2 belongs to one triangle only, so its list is empty.
    EXPECT_EQ(t.cornerList(0), std::vector<int>{1});
    EXPECT_EQ(t.cornerList(1), std::vector<int>{1});
    EXPECT_TRUE(t.cornerList(2).empty());
    EXPECT_EQ(dump(layer),
              "TRGL\t0\nLINES 1 -1 -1\nSTA 1\nSTB 1\nSTC\n"
              "TRGL\t1\nLINES 0 -1 -1\nSTA 0\nSTB 0\nSTC\nEND\n");
}

TEST(TriangleLayer, ClearKeepsNameInFileAndColourClamps)
{
    CTriangleLayer layer;
    layer.name = "shown";
    layer.nameInFile = "file";
    layer.addVertex({0, 0, 0});
    layer.addTriangle(0, 0, 0);
    // These settings are moved off their defaults so that the checks after clear prove a reset.
    layer.explosionLevel = 3;
    layer.visible = false;
    layer.perVertexColour = true;
    layer.rampPresetId = 2;
    // Colour parts are limited to 0 to 255: 300 becomes 255 and -4 becomes 0.
    layer.setColour(300, -4, 17);
    EXPECT_EQ(layer.colour[0], 255);
    EXPECT_EQ(layer.colour[1], 0);
    EXPECT_EQ(layer.colour[2], 17);
    layer.clear();
    EXPECT_EQ(layer.name, "");
    EXPECT_EQ(layer.nameInFile, "file");
    EXPECT_TRUE(layer.vertices.empty());
    EXPECT_TRUE(layer.triangles.empty());
    EXPECT_TRUE(layer.boundingBox.isEmpty());
    EXPECT_EQ(layer.explosionLevel, 0);
    EXPECT_TRUE(layer.visible);
    EXPECT_FALSE(layer.perVertexColour);
    EXPECT_EQ(layer.rampPresetId, -1);
    EXPECT_EQ(layer.gl.vertexArray, 0u);
    EXPECT_EQ(layer.gl.texture, 0u);
}

TEST(TriangleLayer, InvalidTrianglesAreSkippedAndRemovable)
{
    CTriangleLayer layer;
    layer.addVertex({0, 0, 0});
    layer.addVertex({1, 0, 0});
    layer.addVertex({0, 0, -1});
    layer.addTriangle(0, 1, 2);
    // Valid indices are 0 to 2, so this triangle and the next miss on either side of the range.
    layer.addTriangle(0, 1, 7);
    layer.addTriangle(-1, 1, 2);
    layer.computeNormals(true);  // must not read outside the vertices
    // (1,0,0) x (0,0,-1) = (0,1,0), so the valid triangle points up.
    EXPECT_FLOAT_EQ(layer.triangles[0].normal.y, 1.0f);
    EXPECT_EQ(layer.removeInvalidTriangles(), 2);
    EXPECT_EQ(layer.triangles.size(), 1u);
}

TEST(TriangleLayer, ZeroAreaRemovalAndSmoothing)
{
    CTriangleLayer layer;
    layer.addVertex({0, 0, 0});
    layer.addVertex({1, 0, 0});
    layer.addVertex({0, 0, -1});
    layer.addVertex({2, 0, 0});
    layer.addTriangle(0, 1, 2);
    // Its three indices differ, but the vertices all lie on the x axis, so the zero area shows
    // only in the coordinates.
    layer.addTriangle(0, 1, 3);  // collinear
    EXPECT_EQ(layer.removeZeroAreaTriangles(), 1);
    ASSERT_EQ(layer.triangles.size(), 1u);
    layer.computeNormals(false);
    // With a single triangle left, the smoothed corner has nothing to mix in and keeps the face
    // normal.
    layer.smoothNormals();
    EXPECT_FLOAT_EQ(layer.triangles[0].cornerNormal(1).y, 1.0f);
}

// Corners are coloured by their vertex's elevation, independent of the
// explosion level.
TEST(TriangleLayer, RampColoursFollowElevation)
{
    CColourRamp ramp;
    // From black at 0 to full red at 100, red is the elevation divided by 100 and green stays 0.
    ASSERT_TRUE(ramp.setStops({{RampColour{0, 0, 0}, 0.0}, {RampColour{255, 0, 0}, 100.0}}));
    ASSERT_TRUE(ramp.createGradient());
    CTriangleLayer layer;
    layer.addVertex({0, 0, 0});
    layer.addVertex({1, 100, 0});
    layer.addVertex({0, 50, -1});
    layer.addTriangle(0, 1, 2);
    layer.explosionLevel = 4;
    layer.applyColourRamp(&ramp);  // no GL here: the ramp is kept
    // In upload order: the triangle's last corner (vertex 2) first, then
    // the vertices that are no triangle's last corner.
    const std::vector<float> c = layer.rampColours();
    // Three vertices with three colour parts each. Red sits at 0, 3 and 6: vertex 2 at elevation
    // 50 gives 0.5, vertex 0 gives 0 and vertex 1 at 100 gives 1.
    ASSERT_EQ(c.size(), 9u);
    EXPECT_NEAR(c[0], 0.5f, 0.02f);
    EXPECT_EQ(c[1], 0.0f);
    EXPECT_NEAR(c[3], 0.0f, 0.01f);
    EXPECT_NEAR(c[6], 1.0f, 0.02f);
}
