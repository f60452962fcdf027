// Ray and plane probes of triangle layers and meshes, with the spatial index
// checked against the full scans.
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "model/CLayerSpatialIndex.h"
#include "model/CPlane.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"

namespace
{
const glm::vec3 kDown(0.0f, -1.0f, 0.0f);

// A square at height y from (x0, z0) to (x0 + 10, z0 - 10) as two triangles;
// up = true gives counter-clockwise corners seen from above.
void addSquare(CTriangleLayer& l, float x0, float z0, float y, bool up = true)
{
    const int a = l.addVertex({x0, y, z0});
    const int b = l.addVertex({x0 + 10, y, z0});
    const int c = l.addVertex({x0, y, z0 - 10});
    const int d = l.addVertex({x0 + 10, y, z0 - 10});
    if (up)
    {
        l.addTriangle(a, b, c);
        l.addTriangle(b, d, c);
    }
    else
    {
        l.addTriangle(a, c, b);
        l.addTriangle(b, c, d);
    }
}

// A rugged n x n surface with a few downward faces, in shuffled order.
void addRugged(CTriangleLayer& l, int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1, 1);
    const int base = static_cast<int>(l.vertices.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            l.addVertex({j * 10.0f + 3 * u(rng), 50 * u(rng), -i * 10.0f + 3 * u(rng)});
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j)
        {
            const int a = base + i * n + j, b = a + 1, c = a + n, d = c + 1;
            if (u(rng) > -0.8f)
                l.addTriangle(a, b, c);
            else
                l.addTriangle(a, c, b);
            l.addTriangle(b, d, c);
        }
    std::shuffle(l.triangles.begin(), l.triangles.end(), rng);
}
} // namespace

TEST(LayerRay, OneSidedFirstInListAndTransformed)
{
    CTriangleLayer down;
    addSquare(down, 0, 0, 0, false);
    EXPECT_EQ(down.intersectRay({5, 10, -2}, kDown, false, 0, 1, false, {}, {}), -1);
    down.computeNormals(true);   // "Correct normals" turns the faces up
    EXPECT_EQ(down.intersectRay({5, 10, -2}, kDown, false, 0, 1, false, {}, {}), 0);

    // Two overlapping squares: the lower one comes first in the list.
    CTriangleLayer two;
    addSquare(two, 0, 0, -20);
    addSquare(two, 0, 0, 30);
    EXPECT_EQ(two.intersectRay({2, 100, -2}, kDown, false, 0, 1, false, {}, {}), 0);
    EXPECT_FLOAT_EQ(two.lastRayHit.y, -20.0f);

    // Level 2, explosion 100, exaggeration 2: y 50 is tested at 500.
    CTriangleLayer lifted;
    addSquare(lifted, 0, 0, 50);
    lifted.explosionLevel = 2;
    EXPECT_EQ(lifted.intersectRay({2, 1000, -2}, kDown, true, 100.0, 2.0f, false, {}, {}), 0);
    EXPECT_FLOAT_EQ(lifted.lastRayHit.y, 500.0f);
    // The second ray is used when asked for.
    EXPECT_EQ(lifted.intersectRay({2, 1000, -2}, kDown, false, 0, 1, true, {50, 100, 50}, kDown), -1);
    EXPECT_EQ(lifted.intersectRay({50, 100, 50}, kDown, false, 0, 1, true, {2, 100, -2}, kDown), 0);

    lifted.visible = false;
    EXPECT_EQ(lifted.intersectRay({2, 1000, -2}, kDown, false, 0, 1, false, {}, {}), -1);

    // Triangles whose corners fall outside the vertex list are skipped.
    CTriangleLayer broken;
    addSquare(broken, 0, 0, 0);
    broken.triangles[0].c = 99;
    EXPECT_EQ(broken.intersectRay({2, 10, -2}, kDown, false, 0, 1, false, {}, {}), -1);
}

TEST(MeshRay, FirstLayerIsRecordedAndNearestAndHighestConsumeTheRecord)
{
    CTriangleMesh mesh;
    auto* low = new CTriangleLayer;
    addSquare(*low, 0, 0, 10);
    auto* high = new CTriangleLayer;
    addSquare(*high, 0, 0, 40);
    mesh.addLayer(low);
    mesh.addLayer(high);
    EXPECT_EQ(mesh.intersectRay({2, 100, -2}, kDown, false, 1.0f, false, {}, {}, -1), 0);
    ASSERT_EQ(mesh.rayHitLayers, std::vector<int>{0});

    // A second probe that only the second layer takes (first ray k = 0).
    EXPECT_EQ(mesh.intersectRay({50, 100, 50}, kDown, false, 1.0f, true, {2, 100, -2}, kDown, 0), 0);
    EXPECT_EQ(mesh.rayHitLayers, (std::vector<int>{0, 1}));
    int layer = -1;
    float height = -999999.0f;
    EXPECT_TRUE(mesh.findHighestHit(height, layer));
    EXPECT_EQ(layer, 1);
    EXPECT_FLOAT_EQ(height, 40.0f);
    EXPECT_TRUE(mesh.rayHitLayers.empty());

    mesh.intersectRay({2, 100, -2}, kDown, false, 1.0f, false, {}, {}, -1);
    double distance = 999999.0;
    layer = -1;
    EXPECT_TRUE(mesh.findNearestHit({2, 100, -2}, layer, distance));
    EXPECT_EQ(layer, 0);
    EXPECT_DOUBLE_EQ(distance, 90.0);
    distance = 50.0;   // a nearer hit elsewhere already
    mesh.intersectRay({2, 100, -2}, kDown, false, 1.0f, false, {}, {}, -1);
    EXPECT_FALSE(mesh.findNearestHit({2, 100, -2}, layer, distance));
    EXPECT_TRUE(mesh.rayHitLayers.empty());

    mesh.visible = false;
    EXPECT_EQ(mesh.intersectRay({2, 100, -2}, kDown, false, 1.0f, false, {}, {}, -1), -1);
    mesh.clear();
}

TEST(LayerPlane, VertexEdgeInPlaneAreaAndHeightCases)
{
    // A triangle with its corner (10, 0, 0) on the plane z = 0, the opposite
    // edge crossing it: the corner and the edge's cut point.
    CTriangleLayer l;
    l.addVertex({0, 0, 5});
    l.addVertex({10, 0, 0});
    l.addVertex({0, 10, -5});
    l.addTriangle(0, 1, 2);
    CPlane plane({-100, 0, 0}, {100, 0, 0});
    std::vector<CCutPoint> pts;
    l.cutWithPlane(plane, pts);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].point, glm::vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(pts[1].point.z, 0.0f);
    EXPECT_FLOAT_EQ(pts[1].point.y, 5.0f);
    EXPECT_EQ(pts[0].triangleId, 0);
    EXPECT_EQ(pts[1].triangleId, 0);

    // A triangle lying in the plane: its three corners once each.
    CTriangleLayer in;
    in.addVertex({0, 0, 0});
    in.addVertex({10, 0, 0});
    in.addVertex({0, 10, 0});
    in.addTriangle(0, 1, 2);
    pts.clear();
    in.cutWithPlane(plane, pts);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[0].point, glm::vec3(0, 0, 0));
    EXPECT_EQ(pts[1].point, glm::vec3(10, 0, 0));
    EXPECT_EQ(pts[2].point, glm::vec3(0, 10, 0));

    // A sliver of area below 0.01 gives nothing.
    CTriangleLayer sliver;
    sliver.addVertex({0, 0, -1});
    sliver.addVertex({10, 0, 1});
    sliver.addVertex({10, 0, 1.0005f});
    sliver.addTriangle(0, 1, 2);
    pts.clear();
    sliver.cutWithPlane(plane, pts);
    EXPECT_TRUE(pts.empty());

    // End verticals: found at 100, not above 10000.
    CTriangleLayer flat;
    addSquare(flat, 0, 5, 100);
    CPlane inside({2, 0, 0}, {8, 0, 0});
    pts.clear();
    flat.cutWithPlane(inside, pts);
    ASSERT_FALSE(pts.empty());
    EXPECT_EQ(pts[0].point, glm::vec3(2, 100, 0));
    CTriangleLayer high;
    addSquare(high, 0, 5, 20000);
    pts.clear();
    high.cutWithPlane(inside, pts);
    for (const CCutPoint& p : pts)
        EXPECT_NE(p.point.x, 2.0f);   // only edge cuts, no end-vertical hit

    // The mesh keeps one entry per layer that was cut, hidden layers give none.
    CTriangleMesh mesh;
    auto* a = new CTriangleLayer;
    addSquare(*a, 0, 5, 0);
    auto* b = new CTriangleLayer;
    addSquare(*b, 500, 5, 0);
    auto* c = new CTriangleLayer;
    addSquare(*c, 0, 5, 50);
    c->visible = false;
    mesh.addLayer(a);
    mesh.addLayer(b);
    mesh.addLayer(c);
    std::vector<CTriangleMesh::LayerCut> cuts;
    mesh.cutWithPlane(inside, cuts);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].layer, a);
    mesh.clear();
}

TEST(LayerProbes, IndexAnswersLikeTheFullScan)
{
    CTriangleLayer l;
    addRugged(l, 40, 11);
    addRugged(l, 25, 12);   // a second, overlapping sheet later in the list
    l.explosionLevel = 1;
    ASSERT_GT(l.triangles.size(), 1000u);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> ux(-30, 430), uz(-430, 30), u(-1, 1);
    int hits = 0;
    for (int i = 0; i < 4000; ++i)
    {
        glm::vec3 o(ux(rng), 100 + 300 * std::fabs(u(rng)), uz(rng));
        glm::vec3 d(u(rng), -std::fabs(u(rng)) - 0.01f, u(rng));
        if (i % 3 == 0)
            d = kDown;
        if (i % 11 == 0)
            d = glm::vec3(u(rng), 0.0f, u(rng)), o.y = 20 * u(rng);
        if (i % 13 == 0)
            d = -d;
        const bool transformed = i % 2;
        const int fast = l.intersectRay(o, d, transformed, 30.0, 1.7f, false, o, d);
        const glm::vec3 hitFast = l.lastRayHit;
        const int scan = l.intersectRayScan(o, d, transformed, 30.0, 1.7f, false, o, d);
        ASSERT_EQ(fast, scan) << i;
        if (fast >= 0)
        {
            ASSERT_EQ(hitFast, l.lastRayHit) << i;
            ++hits;
        }
    }
    EXPECT_GT(hits, 1000);

    for (int i = 0; i < 300; ++i)
    {
        glm::vec3 a(ux(rng), 0, uz(rng)), b(ux(rng), 0, uz(rng));
        if (i % 4 == 0)
            b = a + glm::vec3(30 * u(rng), 0, 30 * u(rng));
        if (i % 9 == 0)   // through vertices
            a = l.vertices[static_cast<size_t>(i)], b = l.vertices[static_cast<size_t>(i + 41)];
        CPlane plane(a, b);
        std::vector<CCutPoint> fast, scan;
        l.cutWithPlane(plane, fast);
        l.cutWithPlaneScan(plane, scan);
        ASSERT_EQ(fast.size(), scan.size()) << i;
        for (size_t k = 0; k < fast.size(); ++k)
        {
            ASSERT_EQ(fast[k].point, scan[k].point);
            ASSERT_EQ(fast[k].triangleId, scan[k].triangleId);
        }
    }

    // The index follows a changed triangle list.
    const CLayerSpatialIndex* before = l.spatialIndex();
    l.triangles.resize(l.triangles.size() / 2);
    EXPECT_NE(l.spatialIndex(), before);
    const glm::vec3 o(100, 500, -100);
    EXPECT_EQ(l.intersectRay(o, kDown, false, 0, 1, false, o, kDown),
              l.intersectRayScan(o, kDown, false, 0, 1, false, o, kDown));
}

TEST(LayerProbes, ACornerAtInfinityLeavesTheFiniteTrianglesProbeable)
{
    // One triangle reaching to infinity leaves the layer without a finite
    // extent to index; rays and cuts still find the other triangles.
    CTriangleLayer l;
    addRugged(l, 12, 7);
    const int far = l.addVertex({std::numeric_limits<float>::infinity(), 0.0f, -20.0f});
    l.addTriangle(0, 1, far);
    ASSERT_GE(l.triangles.size(), 64u);
    const glm::vec3 o(55, 500, -55);
    const int hit = l.intersectRay(o, kDown, false, 0, 1, false, o, kDown);
    EXPECT_GE(hit, 0);
    EXPECT_EQ(hit, l.intersectRayScan(o, kDown, false, 0, 1, false, o, kDown));
    CPlane plane(glm::vec3(0, 0, -33), glm::vec3(110, 0, -37));
    std::vector<CCutPoint> fast, scan;
    l.cutWithPlane(plane, fast);
    l.cutWithPlaneScan(plane, scan);
    EXPECT_FALSE(fast.empty());
    EXPECT_EQ(fast.size(), scan.size());
}

namespace
{
// Rays and section segments over the x-z box [x0, x1] x [z0, z1] of a layer,
// answered through the index and by the full scans; fails at the first
// difference.
void expectProbesLikeTheScan(CTriangleLayer& l, float x0, float x1, float z0, float z1, unsigned seed)
{
    std::mt19937 rng(seed);
    const float mx = 0.1f * (x1 - x0) + 1, mz = 0.1f * (z1 - z0) + 1;
    std::uniform_real_distribution<float> ux(x0 - mx, x1 + mx), uz(z0 - mz, z1 + mz), u(-1, 1);
    for (int i = 0; i < 600; ++i)
    {
        glm::vec3 o(ux(rng), 200 + 300 * std::fabs(u(rng)), uz(rng));
        glm::vec3 d(u(rng), -std::fabs(u(rng)) - 0.01f, u(rng));
        if (i % 3 == 0)
            d = kDown;
        if (i % 11 == 0)
            d = glm::vec3(u(rng), 0.0f, u(rng)), o.y = 5 * u(rng);
        if (i % 13 == 0)
            d = -d, o.y = -o.y;
        const bool transformed = i % 2;
        const int fast = l.intersectRay(o, d, transformed, 30.0, 1.7f, false, o, d);
        const glm::vec3 hitFast = l.lastRayHit;
        const int scan = l.intersectRayScan(o, d, transformed, 30.0, 1.7f, false, o, d);
        ASSERT_EQ(fast, scan) << "ray " << i;
        if (fast >= 0)
        {
            ASSERT_EQ(hitFast, l.lastRayHit) << "ray " << i;
        }
    }
    for (int i = 0; i < 60; ++i)
    {
        const glm::vec3 a(ux(rng), 0, uz(rng));
        glm::vec3 b(ux(rng), 0, uz(rng));
        if (i % 4 == 0)
            b = a + glm::vec3(0.05f * (x1 - x0) * u(rng), 0, 0.05f * (z1 - z0) * u(rng));
        CPlane plane(a, b);
        std::vector<CCutPoint> fast, scan;
        l.cutWithPlane(plane, fast);
        l.cutWithPlaneScan(plane, scan);
        ASSERT_EQ(fast.size(), scan.size()) << "segment " << i;
        for (size_t k = 0; k < fast.size(); ++k)
        {
            ASSERT_EQ(fast[k].point, scan[k].point) << "segment " << i;
            ASSERT_EQ(fast[k].triangleId, scan[k].triangleId) << "segment " << i;
        }
    }
}

// A triangle of corners a, b, c, turned to face up (or down).
void addFacing(CTriangleLayer& l, glm::vec3 a, glm::vec3 b, glm::vec3 c, bool up)
{
    const float cross = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
    if ((cross < 0) != up)   // counter-clockwise from above has a negative x-z cross here
        std::swap(b, c);
    const int ia = l.addVertex(a), ib = l.addVertex(b), ic = l.addVertex(c);
    l.addTriangle(ia, ib, ic);
}

struct Shape
{
    const char* name;
    void (*make)(CTriangleLayer&, std::mt19937&);
    float x0, x1, z0, z1;
};

const Shape kShapes[] = {
    {"fan of a convex polygon of 1500 points",
     [](CTriangleLayer& l, std::mt19937&) {
         const int n = 1500;
         for (int i = 0; i < n; ++i)
         {
             const float a = 6.2831853f * static_cast<float>(i) / n;
             l.addVertex({500 * std::cos(a), 0.01f * static_cast<float>(i % 5), -500 * std::sin(a)});
         }
         for (int i = 1; i + 1 < n; ++i)
             l.addTriangle(0, i, i + 1);
     },
     -500, 500, -500, 500},
    {"surface with triangles over the whole extent among its own",
     [](CTriangleLayer& l, std::mt19937& rng) {
         addRugged(l, 30, 3);
         std::uniform_real_distribution<float> u(-1, 1);
         for (int i = 0; i < 700; ++i)
             addFacing(l, {-5 + 3 * u(rng), 60 * u(rng), 5 + 3 * u(rng)}, {295, 60 * u(rng), 5},
                       {150 * (1 + u(rng)), 60 * u(rng), -295}, u(rng) > -0.7f);
         std::shuffle(l.triangles.begin(), l.triangles.end(), rng);
     },
     -5, 295, -295, 5},
    {"slivers and triangles of sizes from 0.01 to 500",
     [](CTriangleLayer& l, std::mt19937& rng) {
         std::uniform_real_distribution<float> u(-1, 1), pos(0, 1000), logSize(-2, 2.7f);
         for (int i = 0; i < 2500; ++i)
         {
             const glm::vec3 a(pos(rng), 50 * u(rng), -pos(rng));
             const float s = std::pow(10.0f, logSize(rng));
             const glm::vec3 b = a + glm::vec3(s * u(rng), 20 * u(rng), s * u(rng));
             const float w = i % 2 ? s : 0.01f * s;   // every other one a sliver
             const glm::vec3 c = a + 0.5f * (b - a) + glm::vec3(w * u(rng), 20 * u(rng), w * u(rng));
             addFacing(l, a, b, c, u(rng) > -0.8f);
         }
     },
     0, 1000, -1000, 0},
    {"a strip 1000 long and 0.001 wide",
     [](CTriangleLayer& l, std::mt19937& rng) {
         std::uniform_real_distribution<float> u(0, 1);
         for (int i = 0; i < 1000; ++i)
         {
             const float x = i, len = i % 10 == 0 ? 900 * u(rng) : 1.5f;
             addFacing(l, {x, 0, 0}, {x + len, 1, 0.0005f}, {x + 0.5f * len, 2, 0.001f}, true);
         }
     },
     0, 1000, 0, 0.001f},
};
} // namespace

TEST(LayerProbes, IndexAnswersLikeTheFullScanWhateverTheTriangleShapes)
{
    for (const Shape& shape : kShapes)
    {
        SCOPED_TRACE(shape.name);
        std::mt19937 rng(17);
        CTriangleLayer l;
        shape.make(l, rng);
        l.explosionLevel = 1;
        ASSERT_GE(l.triangles.size(), 1000u);
        const CLayerSpatialIndex* index = l.spatialIndex();
        ASSERT_FALSE(index->empty());
        // Each triangle enters a bounded number of bins.
        EXPECT_LE(index->entryCount(), CLayerSpatialIndex::kMaxSpan * CLayerSpatialIndex::kMaxSpan *
                                           l.triangles.size());
        expectProbesLikeTheScan(l, shape.x0, shape.x1, shape.z0, shape.z1, 23);
    }
}

TEST(LayerProbes, TrianglesThatEachCoverTheExtentKeepTheIndexLinear)
{
    // 92,485 triangles that each span the whole extent: bins times triangles
    // pass 2^32. Every triangle lands on a level of a few bins.
    CTriangleLayer l;
    l.addVertex({0, 0, 0});
    l.addVertex({1000, 10, 1000});
    l.addVertex({1000, 0, 500});
    l.addVertex({0, 10, 1000});
    const int corners[3][3] = {{0, 1, 2}, {0, 3, 2}, {0, 3, 1}};   // all facing up
    for (int i = 0; i < 92485; ++i)
        l.addTriangle(corners[i % 3][0], corners[i % 3][1], corners[i % 3][2]);
    const CLayerSpatialIndex* index = l.spatialIndex();
    ASSERT_FALSE(index->empty());
    EXPECT_GT(index->binCount(), 40000u);
    EXPECT_EQ(index->coarseTriangleCount(), l.triangles.size());
    EXPECT_LE(index->entryCount(), 16 * l.triangles.size());
    // The first triangle in the list under a point is still the answer.
    const glm::vec3 o(700, 100, 600), o2(300, 100, 900);
    EXPECT_EQ(l.intersectRay(o, kDown, false, 0, 1, false, o, kDown), 0);
    EXPECT_EQ(l.intersectRay(o2, kDown, false, 0, 1, false, o2, kDown), 2);
    CPlane plane(glm::vec3(10, 0, 20), glm::vec3(990, 0, 900));
    std::vector<CCutPoint> fast, scan;
    l.cutWithPlane(plane, fast);
    l.cutWithPlaneScan(plane, scan);
    EXPECT_FALSE(fast.empty());
    EXPECT_EQ(fast.size(), scan.size());
}
