#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "../support/RecordingDisplay.h"
#include "cleaning/CMeshCleaning.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

CCleanMesh makeMesh(std::vector<glm::vec3> vertices, std::vector<CCleanMesh::Face> faces)
{
    CCleanMesh mesh;
    mesh.vertices = std::move(vertices);
    mesh.faces = std::move(faces);
    return mesh;
}

CleanParam noSteps()
{
    return CleanParam();
}

CleanParam allRepairs(double radius)
{
    CleanParam p;
    p.mergeVertices = true;
    p.mergeRadius = radius;
    p.removeDegenerateVertices = true;
    p.removeDuplicateFaces = true;
    p.removeDegenerateFaces = true;
    p.removeUnreferencedVertices = true;
    p.removeZeroAreaFaces = true;
    return p;
}

// An n x n grid of vertices (i, height(i, j), j), two upward triangles per
// cell, as a layer.
template <typename Height>
void fillGrid(CTriangleLayer& layer, int n, Height height)
{
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            layer.addVertex(glm::vec3(float(i), height(i, j), float(j)));
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i)
        {
            const int v = j * n + i;
            layer.addTriangle(v, v + n, v + 1);
            layer.addTriangle(v + 1, v + n, v + n + 1);
        }
}

CCleanMesh gridMesh(int n, float (*height)(int, int))
{
    CTriangleLayer layer;
    fillGrid(layer, n, height);
    CCleanMesh mesh;
    CMeshCleaning::copyIn(layer, mesh);
    return mesh;
}

float flat(int, int)
{
    return 0.0f;
}

bool validFaces(const CCleanMesh& mesh)
{
    for (const CCleanMesh::Face& f : mesh.faces)
        for (int v : f)
            if (v < 0 || v >= mesh.vertexCount())
                return false;
    return true;
}

glm::dvec3 faceNormal(const CCleanMesh& mesh, const CCleanMesh::Face& f)
{
    const glm::dvec3 a(mesh.vertices[f[0]]), b(mesh.vertices[f[1]]), c(mesh.vertices[f[2]]);
    return glm::cross(b - a, c - a);
}
} // namespace

// With every option off the layer comes back with the same counts; upward
// triangles keep their corners, a downward one comes back turned (A, C, B).
TEST(CleaningEngine, EveryOptionOffKeepsGeometryAndTurnsDownwardFaces)
{
    CTriangleLayer layer;
    layer.name = "Top";
    layer.addVertex({0, 0, 0});
    layer.addVertex({0, 0, 1});
    layer.addVertex({1, 0, 0});
    layer.addVertex({1, 0, 1});
    layer.addTriangle(0, 1, 2);  // up
    layer.addTriangle(2, 3, 1);  // down
    const std::vector<glm::vec3> before = layer.vertices;

    CMeshCleaning cleaning;
    CleanResult r;
    cleaning.cleanLayer(&layer, noSteps(), r);

    EXPECT_EQ(r.name, "Top");
    EXPECT_EQ(r.verticesBefore, 4);
    EXPECT_EQ(r.facesBefore, 2);
    EXPECT_EQ(r.verticesAfter, 4);
    EXPECT_EQ(r.facesAfter, 2);
    EXPECT_EQ(r.merged + r.degenerateVertices + r.duplicateFaces + r.degenerateFaces + r.unreferencedVertices +
                  r.zeroAreaFaces,
              0);
    EXPECT_EQ(layer.vertices, before);
    ASSERT_EQ(layer.triangles.size(), 2u);
    EXPECT_EQ((std::vector<int>{layer.triangles[0].a, layer.triangles[0].b, layer.triangles[0].c}),
              (std::vector<int>{0, 1, 2}));
    EXPECT_EQ((std::vector<int>{layer.triangles[1].a, layer.triangles[1].b, layer.triangles[1].c}),
              (std::vector<int>{2, 1, 3}));
    for (const CTriangle& t : layer.triangles)
    {
        EXPECT_FLOAT_EQ(t.normal.y, 1.0f);
        EXPECT_EQ(t.cornerNormal(2), t.normal);
        EXPECT_EQ(t.neighbourAB(), -1);
    }
}

// Copy-in exchanges corners B and C and leaves out triangles whose corners
// fall outside the vertex list; the before count still says what the layer
// had.
TEST(CleaningEngine, CopyInSwapsCornersAndDropsInvalidTriangles)
{
    CTriangleLayer layer;
    layer.addVertex({0, 0, 0});
    layer.addVertex({0, 0, 1});
    layer.addVertex({1, 0, 0});
    layer.addTriangle(0, 1, 2);
    layer.addTriangle(0, 1, 7);
    layer.addTriangle(-1, 1, 2);
    CCleanMesh mesh;
    CMeshCleaning::copyIn(layer, mesh);
    ASSERT_EQ(mesh.faceCount(), 1);
    EXPECT_EQ(mesh.faces[0], (CCleanMesh::Face{0, 2, 1}));

    CMeshCleaning cleaning;
    CleanResult r;
    cleaning.cleanLayer(&layer, noSteps(), r);
    EXPECT_EQ(r.facesBefore, 3);
    EXPECT_EQ(r.facesAfter, 1);
    EXPECT_EQ(layer.triangles.size(), 1u);
}

// Radius 0 moves nothing, yet vertices at exactly equal positions become the
// first of them; a face that this makes degenerate goes, one that was
// degenerate before stays for the degenerate-face step.
TEST(CleaningEngine, MergeAtRadiusZeroJoinsExactDuplicatesOnly)
{
    CCleanMesh mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {-0.0f, 0, 0}, {5, 0, 5}},
                               {{0, 1, 2}, {0, 3, 4}, {0, 0, 5}, {3, 2, 5}});
    CMeshCleaning cleaning;
    EXPECT_EQ(cleaning.mergeCloseVertices(mesh, 0.0), 0);
    // 3 joins 1 and -0 joins 0: four vertices left, in their former order.
    EXPECT_EQ(mesh.vertices, (std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 0, 5}}));
    // (0, 3, 4) became (0, 1, 0) and went; (0, 0, 5) was degenerate before.
    EXPECT_EQ(mesh.faces, (std::vector<CCleanMesh::Face>{{0, 1, 2}, {0, 0, 3}, {1, 2, 3}}));
}

// "Closer than" is strict; visited vertices and moved vertices are not taken
// again, so a chain merges only onto its first vertex within reach.
TEST(CleaningEngine, MergeRadiusIsStrictAndFollowsVertexOrder)
{
    struct Case
    {
        double radius;
        int merged;
        int verticesLeft;
    };
    // Vertices at x = 0, 0.5, 1.0, 3.0 (the last far from all).
    for (const Case& c : {Case{0.5, 0, 4}, Case{0.5001, 1, 3}, Case{1.0, 1, 3}, Case{1.0001, 2, 2},
                          Case{std::nan(""), 0, 4}, Case{-1.0, 0, 4}, Case{HUGE_VAL, 3, 1}})
    {
        CCleanMesh mesh = makeMesh({{0, 0, 0}, {0.5f, 0, 0}, {1.0f, 0, 0}, {3, 0, 0}}, {});
        CMeshCleaning cleaning;
        EXPECT_EQ(cleaning.mergeCloseVertices(mesh, c.radius), c.merged) << c.radius;
        EXPECT_EQ(mesh.vertexCount(), c.verticesLeft) << c.radius;
    }
    // Radius 1: vertex 0 takes 0.5 but not 1.2; 1.2 is then a centre of its
    // own and takes 1.7.
    CCleanMesh chain = makeMesh({{0, 0, 0}, {0.5f, 0, 0}, {1.2f, 0, 0}, {1.7f, 0, 0}}, {});
    CMeshCleaning cleaning;
    EXPECT_EQ(cleaning.mergeCloseVertices(chain, 1.0), 2);
    EXPECT_EQ(chain.vertices, (std::vector<glm::vec3>{{0, 0, 0}, {1.2f, 0, 0}}));
}

// Vertices with a NaN or infinite coordinate never enter the merge; the
// degenerate-vertex step removes them with every face that uses them and
// counts only the vertices.
TEST(CleaningEngine, NonFiniteVerticesSkipMergeAndGoWithTheirFaces)
{
    auto make = [] {
        return makeMesh({{0, 0, 0}, {kNaN, 0, 0}, {1, 0, 0}, {kInf, 0, 0}, {kInf, 0, 0}, {0, 0, 1}},
                        {{0, 1, 2}, {0, 2, 5}, {3, 4, 5}, {2, 5, 1}});
    };
    CMeshCleaning cleaning;
    CCleanMesh merged = make();
    EXPECT_EQ(cleaning.mergeCloseVertices(merged, 10.0), 2);  // 2 and 5 onto 0
    EXPECT_EQ(merged.vertexCount(), 4);                       // the infinite pair stays apart
    EXPECT_TRUE(std::isnan(merged.vertices[1].x));

    CCleanMesh mesh = make();
    EXPECT_EQ(cleaning.removeDegenerateVertices(mesh), 3);
    EXPECT_EQ(mesh.vertices, (std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}));
    EXPECT_EQ(mesh.faces, (std::vector<CCleanMesh::Face>{{0, 1, 2}}));
}

// Each removal step counts by its own rule and leaves the survivors in
// their former order.
TEST(CleaningEngine, RemovalStepsCountByTheirRules)
{
    const std::vector<glm::vec3> v = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {2, 0, 0}, {9, 9, 9}, {1, 0, 1}};
    CMeshCleaning cleaning;

    // Same three vertices in any order are duplicates; the first stays. Two
    // repeated-corner faces over the same vertices are duplicates too.
    CCleanMesh dup = makeMesh(v, {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {0, 1, 5}, {0, 0, 1}, {0, 1, 0}});
    EXPECT_EQ(cleaning.removeDuplicateFaces(dup), 3);
    EXPECT_EQ(dup.faces, (std::vector<CCleanMesh::Face>{{0, 1, 2}, {0, 1, 5}, {0, 0, 1}}));

    CCleanMesh degenerate = makeMesh(v, {{0, 1, 2}, {0, 0, 1}, {1, 2, 2}, {3, 1, 3}});
    EXPECT_EQ(cleaning.removeDegenerateFaces(degenerate), 3);
    EXPECT_EQ(degenerate.faceCount(), 1);

    CCleanMesh unreferenced = makeMesh(v, {{0, 1, 5}});
    EXPECT_EQ(cleaning.removeUnreferencedVertices(unreferenced), 3);
    EXPECT_EQ(unreferenced.vertices, (std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}));
    EXPECT_EQ(unreferenced.faces, (std::vector<CCleanMesh::Face>{{0, 1, 2}}));

    // Collinear corners, a repeated corner and an infinite corner give no
    // area; a huge triangle has one. Vertices stay.
    CCleanMesh zero = makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {kInf, 0, 0}, {0, 0, 3e38f}},
                               {{0, 1, 2}, {0, 1, 3}, {0, 0, 3}, {0, 4, 3}, {0, 1, 5}, {1, 3, 0}});
    EXPECT_EQ(cleaning.removeZeroAreaFaces(zero), 3);
    EXPECT_EQ(zero.faces, (std::vector<CCleanMesh::Face>{{0, 1, 3}, {0, 1, 5}, {1, 3, 0}}));
    EXPECT_EQ(zero.vertexCount(), 6);
}

// The unreferenced-vertex step runs before the zero-area step, so the
// corners of a removed zero-area face stay as unreferenced vertices.
TEST(CleaningEngine, StepsRunInTheirFixedOrder)
{
    CCleanMesh mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {8, 8, 8}},
                               {{0, 1, 2}, {3, 4, 5}});
    CMeshCleaning cleaning;
    CleanResult r;
    cleaning.cleanMesh(mesh, allRepairs(0.0), r);
    EXPECT_EQ(r.unreferencedVertices, 1);
    EXPECT_EQ(r.zeroAreaFaces, 1);
    EXPECT_EQ(r.verticesAfter, 6);
    EXPECT_EQ(r.facesAfter, 1);

    // A merge that folds a triangle away leaves its degenerate neighbour for
    // the degenerate-face step and the orphaned vertex for the unreferenced
    // one.
    CCleanMesh folded = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0.001f, 0, 0}, {4, 4, 4}},
                                 {{0, 1, 2}, {0, 3, 2}, {4, 4, 1}, {1, 2, 0}});
    CleanResult f;
    cleaning.cleanMesh(folded, allRepairs(0.01), f);
    EXPECT_EQ(f.merged, 1);
    EXPECT_EQ(f.duplicateFaces, 1);
    EXPECT_EQ(f.degenerateFaces, 1);
    EXPECT_EQ(f.unreferencedVertices, 1);
    EXPECT_EQ(f.verticesAfter, 3);
    EXPECT_EQ(f.facesAfter, 1);
}

// 800 faces of a flat 21 x 21 grid reduced to 50 %: 400 faces, every border
// vertex where it was, the surface still flat and facing up, no index out of
// range.
TEST(CleaningEngine, ReducesFlatGridKeepingItsBorder)
{
    CCleanMesh mesh = gridMesh(21, flat);
    ASSERT_EQ(mesh.faceCount(), 800);
    CMeshCleaning cleaning;
    cleaning.reduceFaces(mesh, 50.0);
    EXPECT_EQ(mesh.faceCount(), 400);
    ASSERT_TRUE(validFaces(mesh));
    std::set<std::pair<float, float>> kept;
    for (const glm::vec3& p : mesh.vertices)
    {
        EXPECT_EQ(p.y, 0.0f);
        kept.insert({p.x, p.z});
    }
    for (int i = 0; i <= 20; ++i)
        for (auto xz : {std::make_pair(float(i), 0.0f), std::make_pair(float(i), 20.0f), std::make_pair(0.0f, float(i)),
                        std::make_pair(20.0f, float(i))})
            EXPECT_TRUE(kept.count(xz)) << xz.first << " " << xz.second;
    // No fold-over: every face keeps the grid's facing (faces are stored
    // A, C, B, so their normals point down) and has area. Where every
    // collapse is free the triangle quality decides, so no slivers appear
    // (quality = 2 area / longest edge squared; a right isosceles triangle
    // of the grid has 0.5).
    double area = 0.0;
    for (const CCleanMesh::Face& f : mesh.faces)
    {
        const glm::dvec3 n = faceNormal(mesh, f);
        EXPECT_LT(n.y, 0.0);
        area += -n.y / 2.0;
        const glm::dvec3 a(mesh.vertices[f[0]]), b(mesh.vertices[f[1]]), c(mesh.vertices[f[2]]);
        const double longest = std::max({glm::dot(b - a, b - a), glm::dot(c - a, c - a), glm::dot(c - b, c - b)});
        EXPECT_GT(glm::length(n) / longest, 0.2);
    }
    EXPECT_NEAR(area, 400.0, 1e-3);
}

// A tilted plane stays a plane (the placement falls back to the edge's
// midpoint or ends where the quadric is singular), and a curved surface is
// reduced to the target with every vertex close to the original surface.
TEST(CleaningEngine, ReductionKeepsShape)
{
    CCleanMesh tilted = gridMesh(30, [](int i, int j) { return 0.3f * i - 0.7f * j + 100.0f; });
    CMeshCleaning cleaning;
    cleaning.reduceFaces(tilted, 10.0);
    EXPECT_LE(tilted.faceCount(), 168);
    EXPECT_GT(tilted.faceCount(), 60);
    ASSERT_TRUE(validFaces(tilted));
    for (const glm::vec3& p : tilted.vertices)
        EXPECT_NEAR(p.y, 0.3f * p.x - 0.7f * p.z + 100.0f, 1e-3);

    CCleanMesh dome = gridMesh(40, [](int i, int j) {
        const float x = (i - 19.5f) / 20.0f, z = (j - 19.5f) / 20.0f;
        return 10.0f * (1.0f - x * x - z * z);
    });
    const int before = dome.faceCount();
    cleaning.reduceFaces(dome, 20.0);
    EXPECT_LE(dome.faceCount(), before / 5);
    ASSERT_TRUE(validFaces(dome));
    for (const glm::vec3& p : dome.vertices)
    {
        const float x = (p.x - 19.5f) / 20.0f, z = (p.z - 19.5f) / 20.0f;
        EXPECT_NEAR(p.y, 10.0f * (1.0f - x * x - z * z), 0.15f);
    }
}

// Percentages that give no target, or one at or above the face count,
// change nothing.
TEST(CleaningEngine, ReductionWithoutTargetChangesNothing)
{
    for (double percent : {100.0, 250.0, 0.0, -10.0, std::nan(""), 0.1, -HUGE_VAL, HUGE_VAL})
    {
        const CCleanMesh original = gridMesh(11, flat);
        CCleanMesh mesh = original;
        CMeshCleaning cleaning;
        cleaning.reduceFaces(mesh, percent);
        EXPECT_EQ(mesh.faces, original.faces) << percent;
        EXPECT_EQ(mesh.vertices, original.vertices) << percent;
    }
    CCleanMesh one = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 2}});
    CMeshCleaning cleaning;
    cleaning.reduceFaces(one, 50.0);
    EXPECT_EQ(one.faceCount(), 1);
}

// Input that is no oriented manifold: faces with a repeated corner, a fin of
// three faces on one edge, a face turned against its neighbours, unused
// vertices. The reduction still runs; the fin's edge and the set-aside
// faces come back with valid corners, unused vertices stay.
TEST(CleaningEngine, ReductionHandlesNonManifoldInput)
{
    CTriangleLayer layer;
    fillGrid(layer, 15, [](int i, int j) { return 0.05f * float((i * 7 + j * 3) % 5); });
    const int n = 15;
    // A fin on the interior edge between (7, 7) and (8, 7), a turned face,
    // a face with a repeated corner and an unused vertex.
    const int finTop = layer.addVertex({7.5f, 5.0f, 7.0f});
    layer.addTriangle(7 * n + 7, 7 * n + 8, finTop);
    std::swap(layer.triangles[40].b, layer.triangles[40].c);
    layer.addTriangle(3, 3, 20);
    layer.addVertex({100, 100, 100});
    CCleanMesh mesh;
    CMeshCleaning::copyIn(layer, mesh);
    const int facesBefore = mesh.faceCount();
    const glm::vec3 finA = mesh.vertices[7 * n + 7], finB = mesh.vertices[7 * n + 8];

    CMeshCleaning cleaning;
    cleaning.reduceFaces(mesh, 30.0);
    EXPECT_LT(mesh.faceCount(), facesBefore / 2);
    ASSERT_TRUE(validFaces(mesh));
    int repeated = 0;
    bool finEdgeKept = false, finTopKept = false, unusedKept = false;
    for (const glm::vec3& p : mesh.vertices)
    {
        finEdgeKept = finEdgeKept || p == finA;
        finTopKept = finTopKept || p == glm::vec3(7.5f, 5.0f, 7.0f);
        unusedKept = unusedKept || p == glm::vec3(100, 100, 100);
    }
    for (const CCleanMesh::Face& f : mesh.faces)
        repeated += (f[0] == f[1] || f[1] == f[2] || f[2] == f[0]) ? 1 : 0;
    EXPECT_TRUE(finEdgeKept);
    EXPECT_TRUE(finTopKept);
    EXPECT_TRUE(unusedKept);
    EXPECT_EQ(repeated, 1);
    bool finBKept = false;
    for (const glm::vec3& p : mesh.vertices)
        finBKept = finBKept || p == finB;
    EXPECT_TRUE(finBKept);
}

// Every undirected edge of the mesh with the number of faces on it.
std::map<std::pair<int, int>, int> edgeUse(const CCleanMesh& mesh)
{
    std::map<std::pair<int, int>, int> use;
    for (const CCleanMesh::Face& f : mesh.faces)
        for (int k = 0; k < 3; ++k)
            ++use[std::minmax(f[k], f[(k + 1) % 3])];
    return use;
}

// A closed surface (the six sides of a cube, 8 x 8 squares each) stays
// closed: every edge between exactly two faces. Two fans that touch in one
// vertex (a bow-tie) keep that vertex where it is.
TEST(CleaningEngine, ReductionKeepsClosedAndPinchedSurfacesWhole)
{
    CCleanMesh cube;
    const int n = 8;
    auto vertex = [&cube](glm::vec3 p) {
        for (int i = 0; i < cube.vertexCount(); ++i)
            if (cube.vertices[i] == p)
                return i;
        cube.vertices.push_back(p);
        return cube.vertexCount() - 1;
    };
    // Side s: a fixed axis at 0 or n, the other two running 0..n; outward
    // corner order from the handedness of the axes.
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                {
                    auto at = [&](int a, int b) {
                        glm::vec3 p;
                        p[axis] = float(side * n);
                        p[(axis + 1) % 3] = float(a);
                        p[(axis + 2) % 3] = float(b);
                        return vertex(p);
                    };
                    const int v00 = at(i, j), v10 = at(i + 1, j), v01 = at(i, j + 1), v11 = at(i + 1, j + 1);
                    if (side == 1)
                    {
                        cube.faces.push_back({v00, v10, v11});
                        cube.faces.push_back({v00, v11, v01});
                    }
                    else
                    {
                        cube.faces.push_back({v00, v11, v10});
                        cube.faces.push_back({v00, v01, v11});
                    }
                }
    ASSERT_EQ(cube.faceCount(), 6 * n * n * 2);
    CMeshCleaning cleaning;
    cleaning.reduceFaces(cube, 25.0);
    EXPECT_LE(cube.faceCount(), 6 * n * n * 2 / 4);
    ASSERT_TRUE(validFaces(cube));
    for (const auto& e : edgeUse(cube))
        EXPECT_EQ(e.second, 2);
    // The box keeps its corners.
    for (int corner = 0; corner < 8; ++corner)
    {
        const glm::vec3 p(float(corner & 1 ? n : 0), float(corner & 2 ? n : 0), float(corner & 4 ? n : 0));
        EXPECT_NE(std::find(cube.vertices.begin(), cube.vertices.end(), p), cube.vertices.end()) << corner;
    }

    // Two grids that share one corner vertex.
    CTriangleLayer layer;
    fillGrid(layer, 6, flat);
    const int pinch = 35;  // the far corner (5, 0, 5)
    const int offset = static_cast<int>(layer.vertices.size());
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i)
            layer.addVertex(glm::vec3(float(5 + i), 0.0f, float(5 + j)));
    auto id = [&](int v) { return v - offset == 0 ? pinch : v; };
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
        {
            const int v = offset + j * 6 + i;
            layer.addTriangle(id(v), id(v + 6), id(v + 1));
            layer.addTriangle(id(v + 1), id(v + 6), id(v + 7));
        }
    CCleanMesh bowTie;
    CMeshCleaning::copyIn(layer, bowTie);
    cleaning.reduceFaces(bowTie, 40.0);
    ASSERT_TRUE(validFaces(bowTie));
    EXPECT_LT(bowTie.faceCount(), 100);
    EXPECT_NE(std::find(bowTie.vertices.begin(), bowTie.vertices.end(), glm::vec3(5, 0, 5)), bowTie.vertices.end());
    for (const auto& e : edgeUse(bowTie))
        EXPECT_LE(e.second, 2);
}

// Triangles turned against their neighbours (as older exports have them)
// are oriented before the reduction, so the surface reduces as far as a
// consistent one.
TEST(CleaningEngine, ReductionOrientsClashingTriangles)
{
    CTriangleLayer layer;
    fillGrid(layer, 21, flat);
    for (size_t i = 0; i < layer.triangles.size(); i += 5)
        std::swap(layer.triangles[i].b, layer.triangles[i].c);
    CCleanMesh mesh;
    CMeshCleaning::copyIn(layer, mesh);
    CMeshCleaning cleaning;
    cleaning.reduceFaces(mesh, 50.0);
    EXPECT_EQ(mesh.faceCount(), 400);
    ASSERT_TRUE(validFaces(mesh));
    for (const auto& e : edgeUse(mesh))
        EXPECT_LE(e.second, 2);
}

// A surface with three layers gives three results in layer order, each
// named after its layer; results already in the vector stay.
TEST(CleaningEngine, CleanLayersAppendsOneResultPerLayer)
{
    CTriangleMesh surface;
    for (const char* name : {"A", "B", "C"})
    {
        auto* layer = new CTriangleLayer;
        layer->name = name;
        fillGrid(*layer, 3 + static_cast<int>(surface.layers.size()), flat);
        surface.layers.push_back(layer);
    }
    std::vector<CleanResult> results(1);
    results[0].name = "earlier";
    CMeshCleaning cleaning;
    CleanParam p = allRepairs(0.01);
    p.reduceFaces = true;
    p.finalSizePercent = 50.0;
    cleaning.cleanLayers(&surface, p, results);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].name, "earlier");
    EXPECT_EQ(results[1].name, "A");
    EXPECT_EQ(results[2].name, "B");
    EXPECT_EQ(results[3].name, "C");
    EXPECT_EQ(results[1].facesBefore, 8);
    EXPECT_EQ(results[3].facesBefore, 32);
    // The 3 x 3 grid's only inner vertex cannot move onto its border; the
    // 5 x 5 grid's nine inner vertices can collapse into one.
    EXPECT_EQ(results[1].facesAfter, 8);
    EXPECT_EQ(results[3].facesAfter, 16);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(results[i].facesAfter, static_cast<int>(surface.layers[i - 1]->triangles.size()));

    CTriangleMesh empty;
    cleaning.cleanLayers(&empty, p, results);
    EXPECT_EQ(results.size(), 4u);
}

// The cleaned layer's GL objects: the old ones are released first (with the
// scene's context made current), then new ones are made for the new
// geometry, and a layer coloured by its ramp gets its ramp colours again.
// Without a context nothing is made or freed, but the geometry changes.
TEST(CleaningEngine, RebuildsTheLayersGLObjects)
{
    RecordingDisplay display;
    CTriangleLayer layer;
    layer.canvas = &display;
    fillGrid(layer, 5, flat);
    layer.vertices[12].y = 4.0f;  // the middle vertex, so the ramp has a range
    ASSERT_TRUE(layer.createBuffers());
    CColourRamp ramp;
    std::vector<ColourStop> stops(2);
    stops[1].value = 4.0;
    stops[1].colour = RampColour{255, 0, 0};
    ramp.setStops(stops);
    ramp.createGradient();
    layer.perVertexColour = true;
    layer.applyColourRamp(&ramp);
    display.calls.clear();

    CleanParam reduce;
    reduce.reduceFaces = true;
    reduce.finalSizePercent = 60.0;
    CleanResult result;
    CMeshCleaning cleaning;
    cleaning.cleanLayer(&layer, reduce, result);
    ASSERT_LT(result.facesAfter, 32);
    const std::string upload = "upload vao=" + std::to_string(layer.gl.vertexArray) + " shared vertices=" +
                               std::to_string(layer.sharedOrder().vertexCount()) +
                               " triangles=" + std::to_string(result.facesAfter);
    ASSERT_GE(display.calls.size(), 6u);
    EXPECT_EQ(display.calls[0], "makeContextCurrent");
    EXPECT_EQ(display.calls[1], "release vao=1");
    EXPECT_EQ(display.calls[2].rfind("release texture=", 0), 0u);
    EXPECT_EQ(display.calls[3].rfind("generate vao=", 0), 0u);
    EXPECT_EQ(display.calls[4].rfind(upload, 0), 0u) << display.calls[4];
    EXPECT_EQ(display.callsStartingWith("recolour").size(), 1u);
    EXPECT_EQ(display.calls.back().rfind("recolour vao=" + std::to_string(layer.gl.vertexArray) + " location=1", 0), 0u);
    // The new vertices carry the ramp's colours of their heights (black to
    // red, never the plain white of a fresh buffer).
    ASSERT_EQ(display.lastColours.size(), display.lastPositions.size());
    for (size_t c = 0; c < display.lastColours.size(); c += 3)
    {
        double r = 0.0, g = 0.0, b = 0.0;
        layer.colourRamp.getColourF(display.lastPositions[c + 1], r, g, b);
        EXPECT_FLOAT_EQ(display.lastColours[c], static_cast<float>(r)) << c;
        EXPECT_EQ(display.lastColours[c + 1], 0.0f) << c;
    }

    display.contextCurrent = false;
    display.calls.clear();
    CleanParam all;
    all.reduceFaces = true;
    all.finalSizePercent = 50.0;
    CleanResult again;
    cleaning.cleanLayer(&layer, all, again);
    EXPECT_EQ(display.calls, (std::vector<std::string>{"makeContextCurrent"}));
    EXPECT_EQ(static_cast<int>(layer.triangles.size()), again.facesAfter);
}

namespace
{
// The merge by its plain rule, every vertex against every other: each
// vertex not yet visited or moved takes every later-or-earlier vertex not
// yet visited or moved that lies closer than the radius. Answers how many
// moved.
int mergeByPairs(std::vector<glm::vec3>& vertices, double radius)
{
    int moved = 0;
    const size_t n = vertices.size();
    std::vector<char> done(n, 0);
    auto finite = [](const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
    for (size_t v = 0; v < n; ++v)
    {
        if (done[v] || !finite(vertices[v]))
            continue;
        done[v] = 1;
        for (size_t w = 0; w < n; ++w)
        {
            if (done[w] || !finite(vertices[w]))
                continue;
            const glm::dvec3 d = glm::dvec3(vertices[w]) - glm::dvec3(vertices[v]);
            if (std::sqrt(glm::dot(d, d)) < radius)
            {
                done[w] = 1;
                vertices[w] = vertices[v];
                ++moved;
            }
        }
    }
    return moved;
}

std::uint64_t nextRandom(std::uint64_t& state)
{
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 33;
}
} // namespace

// Far-away vertices (no-data markers at 1e30, the float limit, huge
// coordinates on one axis only) merge exactly as the plain pairwise rule
// says, and the others around them still merge with their neighbours: equal
// far markers join, far vertices one float step apart do not. Without the
// far ones (cells that fit one 64-bit key) the same rule holds.
TEST(CleaningEngine, MergeMatchesPairwiseRuleWhateverTheSpread)
{
    const float big = 1e30f;
    const float limit = std::numeric_limits<float>::max();
    const std::vector<glm::vec3> farOnes = {{big, big, big},
                                            {big, big, big},
                                            {-big, 0, 0},
                                            {std::nextafter(big, 0.0f), big, big},
                                            {limit, 0.5f, 0},
                                            {limit, 0.5f, 0.2f},
                                            {0.25f, -limit, 3e20f},
                                            {1e7f, 0, 1e7f},
                                            {1e7f, 0.3f, 1e7f},
                                            {kNaN, 0, 0}};
    for (double radius : {0.35, 1e-30, 5e-324, 2.0, 1e25, 1e38, HUGE_VAL, 0.1, 0.05})
        for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u})
        {
            std::uint64_t state = seed;
            std::vector<glm::vec3> vertices;
            const bool withFarOnes = seed <= 3;
            for (int i = 0; i < 120; ++i)
            {
                if (withFarOnes && nextRandom(state) % 6 == 0)
                    vertices.push_back(farOnes[nextRandom(state) % farOnes.size()]);
                else
                    vertices.emplace_back(float(nextRandom(state) % 40) * 0.1f, float(nextRandom(state) % 3) * 0.2f,
                                          float(nextRandom(state) % 40) * 0.1f);
            }
            std::vector<glm::vec3> expected = vertices;
            const int expectedMoved = mergeByPairs(expected, radius);

            CMeshCleaning cleaning;
            CCleanMesh reference = makeMesh(expected, {});
            cleaning.mergeCloseVertices(reference, 0.0);  // joins equal positions only
            CCleanMesh mesh = makeMesh(vertices, {});
            const int moved = cleaning.mergeCloseVertices(mesh, radius);
            ASSERT_EQ(mesh.vertexCount(), reference.vertexCount()) << radius << " seed " << seed;
            for (int i = 0; i < mesh.vertexCount(); ++i)
            {
                if (std::isnan(reference.vertices[i].x))
                    continue;
                EXPECT_EQ(mesh.vertices[i], reference.vertices[i]) << radius << " seed " << seed << " at " << i;
            }
            EXPECT_EQ(moved, expectedMoved) << radius << " seed " << seed;
        }
}

namespace
{
// Records the progress and cancels at the given update (counted from 1;
// 0 never).
class ScriptedProgress : public CleanProgress
{
public:
    explicit ScriptedProgress(int cancelAt = 0) : m_cancelAt(cancelAt) {}

    bool update(double done, const std::string& layer) override
    {
        values.push_back(done);
        layers.push_back(layer);
        return static_cast<int>(values.size()) != m_cancelAt;
    }

    std::vector<double> values;
    std::vector<std::string> layers;

private:
    int m_cancelAt;
};

float wavy(int i, int j)
{
    return 3.0f * std::sin(0.3f * float(i)) * std::cos(0.2f * float(j));
}
} // namespace

// A run reports a share done that never decreases and reaches 1, naming
// each layer as it goes; a cancel stops it at once: the layer being cleaned
// stays as it was (also when the cancel comes in the middle of the
// reduction), later layers are not touched, and only the layers finished
// before get results.
TEST(CleaningEngine, ProgressRisesToTheEndAndCancelLeavesUnfinishedLayers)
{
    auto makeSurface = [](CTriangleMesh& surface) {
        for (const char* name : {"A", "B", "C"})
        {
            auto* layer = new CTriangleLayer;
            layer->name = name;
            fillGrid(*layer, 40, wavy);
            surface.layers.push_back(layer);
        }
    };
    CleanParam p = allRepairs(0.01);
    p.reduceFaces = true;
    p.finalSizePercent = 10.0;

    CTriangleMesh full;
    makeSurface(full);
    ScriptedProgress progress;
    CMeshCleaning cleaning;
    cleaning.setProgress(&progress);
    std::vector<CleanResult> results;
    cleaning.cleanLayers(&full, p, results);
    EXPECT_FALSE(cleaning.wasCancelled());
    ASSERT_EQ(results.size(), 3u);
    ASSERT_FALSE(progress.values.empty());
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
    EXPECT_GE(progress.values.front(), 0.0);
    EXPECT_DOUBLE_EQ(progress.values.back(), 1.0);
    EXPECT_EQ(std::set<std::string>(progress.layers.begin(), progress.layers.end()),
              (std::set<std::string>{"A", "B", "C"}));
    // The middle layer's updates lie in the middle third of the run.
    for (size_t i = 0; i < progress.values.size(); ++i)
        if (progress.layers[i] == "B")
        {
            EXPECT_GE(progress.values[i], 1.0 / 3.0 - 1e-9);
            EXPECT_LE(progress.values[i], 2.0 / 3.0 + 1e-9);
        }

    // Cancel at each update of the middle layer in turn: the layer's step
    // starts and the reduction's inner reports alike; a cancel at its last
    // update, when it is written back, keeps it cleaned.
    const auto firstOfB = std::find(progress.layers.begin(), progress.layers.end(), "B") - progress.layers.begin();
    const auto lastOfB = std::find(progress.layers.begin(), progress.layers.end(), "C") - progress.layers.begin();
    ASSERT_GT(lastOfB - firstOfB, 7) << "the reduction reports from inside";
    for (auto at = firstOfB; at < lastOfB; ++at)
    {
        CTriangleMesh surface;
        makeSurface(surface);
        const std::vector<glm::vec3> verticesB = surface.layers[1]->vertices;
        const size_t trianglesB = surface.layers[1]->triangles.size();
        ScriptedProgress cancelling(static_cast<int>(at) + 1);
        CMeshCleaning run;
        run.setProgress(&cancelling);
        std::vector<CleanResult> partial;
        run.cleanLayers(&surface, p, partial);
        EXPECT_TRUE(run.wasCancelled());
        if (at == lastOfB - 1)
        {
            ASSERT_EQ(partial.size(), 2u);
            EXPECT_EQ(static_cast<size_t>(partial[1].facesAfter), surface.layers[1]->triangles.size());
            EXPECT_LT(surface.layers[1]->triangles.size(), trianglesB);
            EXPECT_EQ(surface.layers[2]->triangles.size(), trianglesB);
            continue;
        }
        ASSERT_EQ(partial.size(), 1u) << at;
        EXPECT_EQ(partial[0].name, "A");
        EXPECT_EQ(static_cast<size_t>(partial[0].facesAfter), surface.layers[0]->triangles.size());
        EXPECT_LT(surface.layers[0]->triangles.size(), trianglesB);
        EXPECT_EQ(surface.layers[1]->vertices, verticesB) << at;
        EXPECT_EQ(surface.layers[1]->triangles.size(), trianglesB) << at;
        EXPECT_EQ(surface.layers[2]->triangles.size(), trianglesB) << at;
        // Once cancelled, the engine cleans nothing more until a new run.
        CleanResult result;
        run.cleanLayer(surface.layers[2], p, result);
        EXPECT_EQ(surface.layers[2]->triangles.size(), trianglesB);
        EXPECT_EQ(cancelling.values.size(), static_cast<size_t>(at) + 1);
    }
}

namespace
{
// Vertical distances from points to a surface seen from above: RMS and
// largest over the points above or below one of its faces.
struct VerticalError
{
    double rms = 0.0;
    double largest = 0.0;
    int missed = 0;
};

VerticalError verticalError(const std::vector<glm::vec3>& points, const CCleanMesh& surface)
{
    VerticalError e;
    double sum = 0.0;
    int counted = 0;
    for (const glm::vec3& p : points)
    {
        bool found = false;
        for (const CCleanMesh::Face& f : surface.faces)
        {
            const glm::dvec3 a(surface.vertices[f[0]]), b(surface.vertices[f[1]]), c(surface.vertices[f[2]]);
            const double det = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
            if (det == 0.0)
                continue;
            const double u = ((p.x - a.x) * (c.z - a.z) - (c.x - a.x) * (p.z - a.z)) / det;
            const double v = ((b.x - a.x) * (p.z - a.z) - (p.x - a.x) * (b.z - a.z)) / det;
            if (u < -1e-9 || v < -1e-9 || u + v > 1 + 1e-9)
                continue;
            const double d = std::fabs(a.y + u * (b.y - a.y) + v * (c.y - a.y) - p.y);
            sum += d * d;
            e.largest = std::max(e.largest, d);
            ++counted;
            found = true;
            break;
        }
        e.missed += found ? 0 : 1;
    }
    e.rms = counted > 0 ? std::sqrt(sum / counted) : -1.0;
    return e;
}
} // namespace

// On a smooth, gently curved surface (hills and ripples, a relief of about
// 45 units on a 60 x 60 unit grid) the collapsed vertices take their
// optimal places off the old edges, so the reduced surface stays close to
// the input: about 0.006 RMS and 0.03 at most. Vertices kept on the old
// edges, below the bulges, give twice the RMS (0.012) and 0.04 at most.
TEST(CleaningEngine, ReductionFollowsASmoothSurfaceClosely)
{
    auto height = [](int i, int j) {
        return 20.0f * std::sin(float(i) / 90.0f) * std::cos(float(j) / 70.0f) + 3.0f * std::sin(float(i) / 9.7f + float(j) / 13.1f);
    };
    CCleanMesh mesh = gridMesh(60, +height);
    const std::vector<glm::vec3> input = mesh.vertices;
    CMeshCleaning cleaning;
    cleaning.reduceFaces(mesh, 10.0);
    ASSERT_LE(mesh.faceCount(), 696);
    ASSERT_GT(mesh.faceCount(), 600);
    ASSERT_TRUE(validFaces(mesh));
    const VerticalError e = verticalError(input, mesh);
    EXPECT_EQ(e.missed, 0);
    EXPECT_LT(e.rms, 0.009);
    EXPECT_LT(e.largest, 0.045);
}
