// The scene model's GL work as it reaches its display: a surface and a grid
// imported, recoloured, drawn and removed against a recording stand-in, with
// no OpenGL at all.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "model/CColourRamp.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "tests/support/RecordingDisplay.h"
#include "tests/support/TestLog.h"
#include "../support/ScratchDir.h"
#include "model/WxUtf8.h"

namespace
{
std::string writeTemp(const std::string& name, const std::string& text)
{
    const std::string path = test_scratch::path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Two one-triangle layers, red and blue, at elevations 0 and 10.
const char* kTwoLayers = "GOCAD TSurf 1\nHEADER {\nname:red\n*solid*color:1 0 0 1\n}\n"
                         "VRTX 1 0 0 0\nVRTX 2 10 0 0\nVRTX 3 0 0 10\nTRGL 1 2 3\nEND\n"
                         "GOCAD TSurf 1\nHEADER {\nname:blue\n*solid*color:0 0 1 1\n}\n"
                         "VRTX 1 0 10 0\nVRTX 2 10 10 0\nVRTX 3 0 10 10\nTRGL 1 2 3\nEND\n";
// A 2 x 2-node grid: one cell, two triangles.
const char* kOneCell = "ncols 2\nnrows 2\nxllcenter 0\nyllcenter 0\ncellsize 10\n5 5\n5 5\n";

// The calls that make, fill, recolour or free GL objects, in order.
std::vector<std::string> glObjectCalls(const RecordingDisplay& d)
{
    std::vector<std::string> out;
    for (const std::string& c : d.calls)
        for (const char* prefix : {"generate", "upload", "texture", "recolour", "release"})
            if (c.rfind(prefix, 0) == 0)
                out.push_back(c);
    return out;
}

CColourRamp blackToWhite()
{
    CColourRamp ramp;
    EXPECT_TRUE(ramp.setStops({{RampColour{0, 0, 0}, 0.0}, {RampColour{255, 255, 255}, 10.0}}));
    ramp.createGradient();
    return ramp;
}
} // namespace

TEST(DisplayCalls, ImportRecolourAndRemoveASurfaceAndAGrid)
{
    TestLog::instance().clear();
    RecordingDisplay display;
    CProject project;
    project.objects.canvas = &display;

    // Import: each layer gets fresh names, its shared-vertex arrays (3
    // vertices, 1 triangle, 3 points) and its colour texture; the grid its texture
    // (its colour is chosen at random), then names and arrays without
    // normals (a vertex per node, 4, and one strip of 4 indices and its
    // end). The first object of the scene fits the cameras, once...
    ASSERT_EQ(project.importMesh(toWx(writeTemp("two.ts", kTwoLayers)), false, false), 0);
    ASSERT_EQ(project.importGrid(toWx(writeTemp("cell.asc", kOneCell))), 0);
    CTriangleMesh* mesh = project.objects.getMesh(0);
    CGrid* grid = project.objects.getGrid(0);
    ASSERT_EQ(mesh->layers.size(), 2u);
    CTriangleLayer* red = mesh->layers[0];
    CTriangleLayer* blue = mesh->layers[1];
    EXPECT_EQ(display.callsStartingWith("fitCamerasToScene").size(), 1u);
    // ... and stands the coordinate grid around the box of that first
    // surface (east 0 to 10, elevation 0 to 10), once.
    EXPECT_EQ(display.callsStartingWith("fitCoordinateGrid"),
              (std::vector<std::string>{"fitCoordinateGrid 0.000000 0.000000 10.000000 10.000000"}));
    EXPECT_EQ(glObjectCalls(display), (std::vector<std::string>{
                                          "generate vao=1",
                                          "upload vao=1 shared vertices=3 triangles=1 points=3",
                                          "texture 6 rgb=255,0,0",
                                          "generate vao=7",
                                          "upload vao=7 shared vertices=3 triangles=1 points=3",
                                          "texture 12 rgb=0,0,255",
                                          "texture 13 rgb=" + std::to_string(grid->r) + "," +
                                              std::to_string(grid->g) + "," + std::to_string(grid->b),
                                          "generate vao=14",
                                          "upload vao=14 plane vertices=4 indices=5",
                                      }));
    EXPECT_EQ(red->gl.vertexArray, 1u);
    EXPECT_EQ(red->gl.texture, 6u);
    EXPECT_EQ(red->gl.indexCount, 3);
    EXPECT_EQ(grid->gl.vertexArray, 14u);
    EXPECT_EQ(grid->gl.texture, 13u);

    // Recolour: the ramp refills only the colour buffers (attribute 1; the
    // grid's with a byte colour per node); a single colour refills the
    // texture the layer already has.
    display.calls.clear();
    mesh->setColourRamp(blackToWhite());
    const CColourRamp ramp = blackToWhite();
    grid->setColourRamp(&ramp);
    mesh->setColour(0, 255, 0);
    EXPECT_EQ(glObjectCalls(display), (std::vector<std::string>{
                                          "recolour vao=1 location=1 values=9/3",
                                          "recolour vao=7 location=1 values=9/3",
                                          "recolour vao=14 bytes=4x4",
                                          "texture 6 rgb=0,255,0",
                                          "texture 12 rgb=0,255,0",
                                      }));
    // Every node of the grid lies at elevation 5.
    int grey = 0, unused = 0;
    ramp.getColour(5.0, grey, unused, unused);
    ASSERT_EQ(display.lastColourBytes.size(), 16u);
    for (size_t i = 0; i < 16; i += 4)
        EXPECT_EQ(display.lastColourBytes[i], grey);
    EXPECT_GT(grey, 76);
    EXPECT_LT(grey, 179);

    // Drawing the faces pass: program 604 with the lights, then each
    // surface at its explosion offset with its own colouring.
    display.calls.clear();
    display.explosion = 100.0f;
    display.centre = glm::vec3(project.objects.sceneBox.getCentre());
    ASSERT_EQ(display.centre, glm::vec3(5.0f, 5.0f, -5.0f));
    blue->explosionLevel = 2;
    grid->perVertexColour = true;
    int cameraStandIn = 0;
    project.objects.draw(reinterpret_cast<COGLCamera*>(&cameraStandIn), -1, IDisplay::PASS_FACES);
    const std::vector<std::string> expectedDraw = {
        "setViewMatrices",
        "useShader 604",
        "setLightUniforms",
        "setModelTranslation -5.000000 -5.000000 5.000000",
        "setCameraMatrices 604",
        "setPerVertexColour 604 1",
        "draw vao=14 texture=0 unit=1 first=0 count=5",
        "setModelTranslation -5.000000 -5.000000 5.000000",
        "setCameraMatrices 604",
        "setPerVertexColour 604 0",
        "draw vao=1 texture=6 unit=1 first=0 count=3",
        "setModelTranslation -5.000000 195.000000 5.000000",
        "setCameraMatrices 604",
        "setPerVertexColour 604 0",
        "draw vao=7 texture=12 unit=1 first=0 count=3",
        "unuseShader 604",
    };
    EXPECT_EQ(display.calls, expectedDraw);

    // Removal: the context is made current first, then the object's buffers
    // and texture go; the object itself waits for releaseRemoved.
    display.calls.clear();
    project.objects.removeLayer(blue);
    // The layer's names are zero at once (read here: removing the mesh below
    // frees the layers removed from it).
    EXPECT_EQ(blue->gl.vertexArray, 0u);
    EXPECT_EQ(blue->gl.texture, 0u);
    project.objects.removeGrid(grid);
    project.objects.removeMesh(mesh);
    EXPECT_EQ(display.calls.front(), "makeContextCurrent");
    EXPECT_EQ(glObjectCalls(display), (std::vector<std::string>{
                                          "release vao=7",
                                          "release texture=12",
                                          "release vao=14",
                                          "release texture=13",
                                          "release vao=1",
                                          "release texture=6",
                                      }));
    EXPECT_EQ(project.objects.pendingRemovals(), 2);
    project.objects.releaseRemoved();
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
}

// A pass over a scene without surfaces (the first frame at start-up), or
// with the surfaces switched off, selects none of the surface programs: the
// canvas would build them for nothing. Once a surface is there the faces
// pass selects its program with the lights again.
TEST(DisplayCalls, APassWithoutSurfacesSelectsNoSurfaceProgram)
{
    RecordingDisplay display;
    CProject project;
    project.objects.canvas = &display;
    int cameraStandIn = 0;
    auto* camera = reinterpret_cast<COGLCamera*>(&cameraStandIn);
    auto programCalls = [&display] {
        std::vector<std::string> out;
        for (const std::string& c : display.calls)
            if (c.rfind("useShader", 0) == 0 || c.rfind("unuseShader", 0) == 0 || c == "setLightUniforms")
                out.push_back(c);
        return out;
    };
    for (int pass : {IDisplay::PASS_POINTS, IDisplay::PASS_FACES, IDisplay::PASS_NORMALS})
        project.objects.draw(camera, -1, pass);
    EXPECT_EQ(programCalls(), std::vector<std::string>{});

    ASSERT_EQ(project.importMesh(toWx(writeTemp("one.ts", kTwoLayers)), false, false), 0);
    project.objects.showSurfaces = false;
    display.calls.clear();
    project.objects.draw(camera, -1, IDisplay::PASS_FACES);
    EXPECT_EQ(programCalls(), std::vector<std::string>{});

    project.objects.showSurfaces = true;
    display.calls.clear();
    project.objects.draw(camera, -1, IDisplay::PASS_FACES);
    EXPECT_EQ(programCalls(), (std::vector<std::string>{"useShader 604", "setLightUniforms", "unuseShader 604"}));
}

TEST(DisplayCalls, NoGLObjectsWithoutACurrentContextOrWithoutADisplay)
{
    // A display whose context cannot be made current gets no GL work; the
    // CPU side of the scene is built all the same.
    RecordingDisplay display;
    display.contextCurrent = false;
    CProject project;
    project.objects.canvas = &display;
    ASSERT_EQ(project.importMesh(toWx(writeTemp("nogl.ts", kTwoLayers)), false, false), 0);
    ASSERT_EQ(project.importGrid(toWx(writeTemp("nogl.asc", kOneCell))), 0);
    EXPECT_TRUE(glObjectCalls(display).empty());
    EXPECT_EQ(project.objects.getMesh(0)->layers[0]->gl.vertexArray, 0u);
    EXPECT_EQ(project.objects.getGrid(0)->triangleCount, 2);
    EXPECT_FALSE(project.objects.sceneBox.isEmpty());

    // No display at all: the same scene, and drawing does nothing.
    CProject bare;
    ASSERT_EQ(bare.importMesh(toWx(writeTemp("bare.ts", kTwoLayers)), false, false), 0);
    EXPECT_EQ(bare.objects.getMesh(0)->layers[1]->gl.vertexArray, 0u);
    int cameraStandIn = 0;
    bare.objects.draw(reinterpret_cast<COGLCamera*>(&cameraStandIn), -1, IDisplay::PASS_FACES);
    bare.clear();
    project.clear();
}

namespace
{
// A strip of triangles over two rows of vertices (the far row at heights
// 0, 1, 2, 0, ... so the faces differ), with normals, ending in vertices no
// kept triangle uses; every 7th triangle names a vertex that does not exist.
// Answers the ids of the kept triangles.
std::vector<int> fillStripWithInvalidTriangles(CTriangleLayer& layer, int triangles)
{
    const int columns = triangles / 2 + 2;
    for (int i = 0; i < columns; ++i)
    {
        layer.addVertex(glm::vec3(static_cast<float>(i), 0.0f, 0.0f));
        layer.addVertex(glm::vec3(static_cast<float>(i), static_cast<float>(i % 3), 1.0f));
    }
    std::vector<int> kept;
    for (int t = 0; t < triangles; ++t)
    {
        const int a = 2 * (t / 2) + t % 2;
        if (t % 7 == 1)
            layer.addTriangle(a, a + 1, 1 << 28);
        else
        {
            layer.addTriangle(a, a + 2, a + 1);
            kept.push_back(t);
        }
    }
    layer.computeNormals(true);
    return kept;
}
} // namespace

// The per-corner arrays of a layer's buffers (a display whose face normal
// table holds no triangles takes them per corner): triangles with a corner
// outside the vertex list are left out and the rest keep their order, also
// when the layer is big enough to be filled in parallel; the point indices
// name one corner of every vertex in use, and the points pass draws just
// those.
TEST(DisplayCalls, CornerArraysLeaveOutInvalidTrianglesInOrder)
{
    for (const int triangles : {3, 20000})
    {
        SCOPED_TRACE(triangles);
        RecordingDisplay display;
        display.maxShared = 0;
        CTriangleLayer layer;
        layer.canvas = &display;
        const std::vector<int> kept = fillStripWithInvalidTriangles(layer, triangles);
        ASSERT_TRUE(layer.createBuffers());

        const size_t n = kept.size();
        EXPECT_EQ(layer.gl.indexCount, static_cast<int>(3 * n));
        ASSERT_EQ(display.lastPositions.size(), 9 * n);
        ASSERT_EQ(display.lastNormals.size(), 9 * n);
        ASSERT_EQ(display.lastColours.size(), 9 * n);
        for (size_t s = 0; s < n; ++s)
        {
            const CTriangle& t = layer.triangles[static_cast<size_t>(kept[s])];
            const int corners[3] = {t.a, t.b, t.c};
            for (int k = 0; k < 3; ++k)
                for (int c = 0; c < 3; ++c)
                {
                    const size_t i = 9 * s + 3 * k + c;
                    ASSERT_EQ(display.lastPositions[i], layer.vertices[static_cast<size_t>(corners[k])][c]) << s;
                    ASSERT_EQ(display.lastNormals[i], t.cornerNormal(k)[c]) << s;
                    ASSERT_EQ(display.lastColours[i], 1.0f) << s;
                }
        }

        // The vertex list ends with vertices no kept triangle uses.
        std::vector<int> used(layer.vertices.size(), 0);
        for (int k : kept)
        {
            const CTriangle& t = layer.triangles[static_cast<size_t>(k)];
            used[static_cast<size_t>(t.a)] = used[static_cast<size_t>(t.b)] = used[static_cast<size_t>(t.c)] = 1;
        }
        ASSERT_EQ(used.back(), 0);
        std::vector<int> seen(layer.vertices.size(), 0);
        for (unsigned int corner : display.lastPointIndices)
        {
            ASSERT_LT(corner, 3 * n);
            const CTriangle& t = layer.triangles[static_cast<size_t>(kept[corner / 3])];
            const int corners[3] = {t.a, t.b, t.c};
            ++seen[static_cast<size_t>(corners[corner % 3])];
        }
        for (size_t v = 0; v < seen.size(); ++v)
            EXPECT_EQ(seen[v], used[v]) << v;
        EXPECT_EQ(layer.gl.pointIndexCount, static_cast<int>(display.lastPointIndices.size()));

        display.calls.clear();
        display.drawSurfacePass(layer.gl, IDisplay::PASS_POINTS, 5, false);
        EXPECT_EQ(display.callsStartingWith("draw"),
                  (std::vector<std::string>{"draw vao=1 texture=5 unit=0 first=" + std::to_string(3 * n) +
                                            " count=" + std::to_string(display.lastPointIndices.size())}));
    }
}

// The shared-vertex arrays of a layer's buffers: the valid triangles in list
// order (also when filled in parallel), each with a last corner of its own
// (uploaded vertex s for slot s) that carries its face normal, the other
// corners sharing one uploaded vertex per vertex; after the slots only the
// vertices in use that are no triangle's last corner. The point indices
// name one uploaded vertex of every vertex in use, in vertex order, and the
// points pass draws them.
TEST(DisplayCalls, SharedArraysLeaveOutInvalidTrianglesInOrder)
{
    for (const int triangles : {3, 20000})
    {
        SCOPED_TRACE(triangles);
        RecordingDisplay display;
        CTriangleLayer layer;
        layer.canvas = &display;
        const std::vector<int> kept = fillStripWithInvalidTriangles(layer, triangles);
        ASSERT_TRUE(layer.createBuffers());
        ASSERT_TRUE(layer.gl.sharedVertices());

        const size_t n = kept.size();
        EXPECT_EQ(layer.gl.indexCount, static_cast<int>(3 * n));
        std::vector<int> used(layer.vertices.size(), 0), last(layer.vertices.size(), 0);
        for (size_t s = 0; s < n; ++s)
        {
            const CTriangle& t = layer.triangles[static_cast<size_t>(kept[s])];
            for (int v : {t.a, t.b, t.c})
                used[static_cast<size_t>(v)] = 1;
            last[static_cast<size_t>(t.c)] = 1;
        }
        ASSERT_EQ(used.back(), 0);
        size_t tail = 0;
        for (size_t v = 0; v < used.size(); ++v)
            tail += used[v] && !last[v] ? 1 : 0;
        const size_t uploaded = n + tail;
        ASSERT_EQ(display.lastPositions.size(), 3 * uploaded);
        ASSERT_EQ(display.lastFaceNormals.size(), 3 * uploaded);
        ASSERT_EQ(display.lastIndices.size(), 3 * n);
        auto positionOf = [&](unsigned int k) {
            return glm::vec3(display.lastPositions[3 * k], display.lastPositions[3 * k + 1],
                             display.lastPositions[3 * k + 2]);
        };
        // The uploaded vertex that each vertex's first and second corners use.
        std::vector<unsigned int> shared(layer.vertices.size(), ~0u);
        for (size_t s = 0; s < n; ++s)
        {
            const CTriangle& t = layer.triangles[static_cast<size_t>(kept[s])];
            const int corners[3] = {t.a, t.b, t.c};
            ASSERT_EQ(display.lastIndices[3 * s + 2], static_cast<unsigned int>(s)) << s;
            for (int k = 0; k < 3; ++k)
            {
                const unsigned int index = display.lastIndices[3 * s + k];
                ASSERT_LT(index, uploaded) << s;
                ASSERT_EQ(positionOf(index), layer.vertices[static_cast<size_t>(corners[k])]) << s;
                ASSERT_EQ(display.lastFaceNormals[3 * s + k], t.normal[k]) << s;
                if (k == 2)
                    continue;
                unsigned int& first = shared[static_cast<size_t>(corners[k])];
                first = first == ~0u ? index : first;
                ASSERT_EQ(index, first) << s;
            }
        }
        for (size_t i = 3 * n; i < 3 * uploaded; ++i)
            ASSERT_EQ(display.lastFaceNormals[i], 0.0f) << i;
        ASSERT_EQ(display.lastPointIndices.size(), static_cast<size_t>(std::count(used.begin(), used.end(), 1)));
        size_t point = 0;
        for (size_t v = 0; v < used.size(); ++v)
        {
            if (!used[v])
                continue;
            ASSERT_EQ(positionOf(display.lastPointIndices[point]), layer.vertices[v]) << v;
            ++point;
        }
        EXPECT_EQ(layer.gl.pointIndexCount, static_cast<int>(point));

        display.calls.clear();
        display.drawSurfacePass(layer.gl, IDisplay::PASS_POINTS, 5, false);
        EXPECT_EQ(display.callsStartingWith("draw"),
                  (std::vector<std::string>{"draw vao=1 texture=5 unit=0 first=" + std::to_string(3 * n) +
                                            " count=" + std::to_string(point)}));
    }
}

