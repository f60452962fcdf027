// Grid geometry (cells, triangles, normals, ramp colours) and the grid's ray
// and plane probes, with the fast paths checked against the full scans.
#include <random>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "model/CColourRamp.h"
#include "model/CGrid.h"
#include "model/CPlane.h"
#include "model/CProject.h"
#include "GridStrips.h"

namespace
{
// A grid from rows given south row first, spacing 10, origin (x0, z0).
void fill(CGrid& g, const std::vector<std::vector<double>>& rows, double x0 = 0.0,
          double y0 = 0.0, double spacing = 10.0)
{
    g.nrows = static_cast<int>(rows.size());
    g.ncols = static_cast<int>(rows[0].size());
    g.rows = rows;
    g.xll = x0;
    g.yll = y0;
    g.dx = g.dy = spacing;
}

const glm::vec3 kDown(0.0f, -1.0f, 0.0f);

std::vector<glm::vec3> triangleCorners(CGrid& g)
{
    return gridTriangleCorners(g);
}

// Unit normal of triangle t, from its corners in drawing order.
glm::vec3 faceNormal(const std::vector<glm::vec3>& corners, size_t t)
{
    const glm::vec3& a = corners[3 * t];
    return glm::normalize(glm::cross(corners[3 * t + 1] - a, corners[3 * t + 2] - a));
}
} // namespace

TEST(GridGeometry, TwoByTwoGridGivesTheSixVerticesOfItsCell)
{
    CProject project;   // reference (0, 0)
    CGrid g;
    g.project = &project;
    fill(g, {{1, 2}, {3, 4}}, 1000, 2000);
    // One vertex per node; one strip P1, P2, P3, P4 whose triangles are
    // (P1, P2, P3) and (P2, P4, P3).
    std::vector<float> p;
    std::vector<unsigned int> idx;
    g.buildGeometryLists(p, idx);
    EXPECT_EQ(p, (std::vector<float>{1000, 1, -2000, 1010, 2, -2000, 1000, 3, -2010, 1010, 4, -2010}));
    EXPECT_EQ(idx, (std::vector<unsigned int>{0, 1, 2, 3, IDisplay::kStripEnd}));
    const std::vector<glm::vec3> corners = triangleCorners(g);
    const std::vector<glm::vec3> expected = {{1000, 1, -2000}, {1010, 2, -2000}, {1000, 3, -2010},
                                             {1000, 3, -2010}, {1010, 2, -2000}, {1010, 4, -2010}};
    EXPECT_EQ(corners, expected);
    EXPECT_EQ(g.triangleCount, 2);
    for (size_t t = 0; t < 2; ++t)
        EXPECT_GT(faceNormal(corners, t).y, 0.0f);   // both triangles face up

    CGrid flat;
    fill(flat, {{5, 5}, {5, 5}});
    const std::vector<glm::vec3> flatCorners = triangleCorners(flat);
    for (size_t t = 0; t < 2; ++t)
    {
        const glm::vec3 n = faceNormal(flatCorners, t);
        EXPECT_FLOAT_EQ(n.x, 0.0f);
        EXPECT_FLOAT_EQ(n.y, 1.0f);
        EXPECT_FLOAT_EQ(n.z, 0.0f);
    }
}

TEST(GridGeometry, NoDataNodeRemovesTheFourCellsAroundIt)
{
    CGrid g;
    fill(g, {{1, 1, 1, 1}, {1, -9999, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    const std::vector<glm::vec3> corners = triangleCorners(g);
    EXPECT_EQ(g.triangleCount, 2 * (9 - 4));
    EXPECT_EQ(corners.size(), static_cast<size_t>(g.triangleCount) * 3);
    for (const glm::vec3& c : corners)
        EXPECT_EQ(c.y, 1.0f);   // no triangle touches the no-data node
    EXPECT_EQ(g.validCellIndex(0, 0), -1);
    EXPECT_EQ(g.validCellIndex(1, 1), -1);
    EXPECT_EQ(g.validCellIndex(0, 2), 0);
    EXPECT_EQ(g.validCellIndex(2, 2), 4);
    // A strip up each column of cells, from its first valid cell: the two
    // columns beside the no-data node start north of it, the third is whole.
    std::vector<float> p;
    std::vector<unsigned int> idx;
    g.buildGeometryLists(p, idx);
    const unsigned int E = IDisplay::kStripEnd;
    EXPECT_EQ(idx, (std::vector<unsigned int>{8, 9, 12, 13, E,                // column 0: row 2
                                              9, 10, 13, 14, E,               // column 1: row 2
                                              2, 3, 6, 7, 10, 11, 14, 15, E})); // column 2: rows 0 to 2

    // A hole in the middle of a column ends its strip and starts another.
    CGrid holed;
    fill(holed, {{1, 1}, {1, 1}, {1, -9999}, {1, 1}, {1, 1}});
    holed.buildGeometryLists(p, idx);
    EXPECT_EQ(idx, (std::vector<unsigned int>{0, 1, 2, 3, E, 6, 7, 8, 9, E}));
    EXPECT_EQ(triangleCorners(holed).size(), 3u * 4);

    // Ramp colours: one per node, in vertex order, from the elevation.
    CColourRamp ramp;
    ramp.setStops({{RampColour{0, 0, 0}, 0.0}, {RampColour{255, 255, 255}, 10.0}});
    ramp.createGradient();
    g.colourRamp = ramp;
    const std::vector<unsigned char> colours = g.rampColours();
    EXPECT_EQ(colours.size(), 4u * 16);
    int r, gg, b;
    ramp.getColour(1.0, r, gg, b);
    EXPECT_EQ(colours[0], r);
    EXPECT_EQ(colours[1], gg);
    EXPECT_EQ(colours[2], b);
    EXPECT_GT(r, 0);

    // Fewer than two rows or columns: nothing, and creating succeeds.
    CGrid thin;
    fill(thin, {{1, 2, 3}});
    EXPECT_TRUE(thin.createGeometry());
    EXPECT_EQ(thin.triangleCount, 0);
    EXPECT_TRUE(thin.box.isEmpty());
}

TEST(GridRay, VerticalRaysOneSidedTestAndTransform)
{
    CGrid g;
    fill(g, {{50, 50, 50}, {50, 50, 50}});
    EXPECT_EQ(g.intersectRay({5, 100, -5}, kDown, false, 0.0, 1.0f), 0);
    EXPECT_FLOAT_EQ(g.lastHit.y, 50.0f);
    EXPECT_FLOAT_EQ(g.lastHit.x, 5.0f);
    EXPECT_FLOAT_EQ(g.lastHit.z, -5.0f);
    // From below: the back faces are never hit.
    EXPECT_EQ(g.intersectRay({5, 0, -5}, {0, 1, 0}, false, 0.0, 1.0f), -1);
    // Outside the grid and behind the origin.
    EXPECT_EQ(g.intersectRay({50, 100, -5}, kDown, false, 0.0, 1.0f), -1);
    EXPECT_EQ(g.intersectRay({5, 40, -5}, kDown, false, 0.0, 1.0f), -1);

    // Lifted by level 1 x 100 and stretched by 2: 50 is tested at 300.
    g.explPos = 1;
    EXPECT_EQ(g.intersectRay({15, 1000, -5}, kDown, true, 100.0, 2.0f), 0);
    EXPECT_FLOAT_EQ(g.lastHit.y, 300.0f);
    EXPECT_EQ(g.intersectRay({15, 200, -5}, kDown, true, 100.0, 2.0f), -1);

    g.render = false;
    EXPECT_EQ(g.intersectRay({5, 100, -5}, kDown, false, 0.0, 1.0f), -1);
}

TEST(GridRay, FirstCellInRowOrderWinsOverTheNearestAndNoDataCellsMiss)
{
    // Row 0 low (y 0), rows 1-2 without data, row 3 high (y 100), node rows
    // at z = 0, -10, ..., -40.
    CGrid g;
    fill(g, {{0, 0}, {0, 0}, {-9999, -9999}, {100, 100}, {100, 100}});
    // The ray meets the high northern cell first, then the low southern one.
    const glm::vec3 o(5, 106, -37), d(0, -3, 1);
    EXPECT_EQ(g.intersectRay(o, d, false, 0.0, 1.0f), 0);
    EXPECT_FLOAT_EQ(g.lastHit.y, 0.0f);
    EXPECT_NEAR(g.lastHit.z, -1.6667f, 1e-3);
    EXPECT_EQ(g.intersectRayScan(o, d, false, 0.0, 1.0f), 0);
    // Over the no-data cells a vertical ray finds nothing.
    EXPECT_EQ(g.intersectRay({5, 200, -15}, kDown, false, 0.0, 1.0f), -1);
    EXPECT_EQ(g.intersectRay({5, 200, -35}, kDown, false, 0.0, 1.0f), 3);
}

TEST(GridPlane, CutPointsCarryTheTrianglesOfTheirCells)
{
    CGrid g;
    fill(g, {{0, 0, 0}, {0, 0, 0}});   // two cells, triangles 0-1 and 2-3
    std::vector<CCutPoint> pts;
    // Along z = -5 through both cells, ends outside the grid.
    CPlane plane({-5, 0, -5}, {25, 0, -5});
    EXPECT_EQ(g.cutWithPlane(plane, pts), 8u);
    struct Expect
    {
        float x;
        int id;
    } expected[] = {{5, 0}, {0, 0}, {10, 1}, {5, 1}, {15, 2}, {10, 2}, {20, 3}, {15, 3}};
    for (size_t k = 0; k < 8; ++k)
    {
        EXPECT_FLOAT_EQ(pts[k].point.x, expected[k].x) << k;
        EXPECT_FLOAT_EQ(pts[k].point.z, -5.0f) << k;
        EXPECT_EQ(pts[k].triangleId, expected[k].id) << k;
        EXPECT_EQ(pts[k].planeA, plane.A);
    }
    // The shared edge x = 10 gives one point per triangle (ids 1 and 2).

    // An end point inside a cell: the end vertical's hit comes first.
    pts.clear();
    CPlane inside({2, 0, -5}, {8, 0, -5});
    g.cutWithPlane(inside, pts);
    ASSERT_FALSE(pts.empty());
    EXPECT_FLOAT_EQ(pts[0].point.x, 2.0f);
    EXPECT_FLOAT_EQ(pts[0].point.y, 0.0f);
    EXPECT_EQ(pts[0].triangleId, 0);

    // A grid above 10000 is not found by the end verticals.
    CGrid high;
    fill(high, {{20000, 20000}, {20000, 20000}});
    pts.clear();
    high.cutWithPlane(inside, pts);
    for (const CCutPoint& p : pts)
        EXPECT_NE(p.point.x, 2.0f);   // edge cuts only, no end-vertical hit

    g.render = false;
    pts.clear();
    EXPECT_EQ(g.cutWithPlane(plane, pts), 0u);
}

TEST(GridProbes, FastPathsAnswerLikeTheFullScans)
{
    CProject project;
    project.setReference(440000, 3750000);
    CGrid g;
    g.project = &project;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<std::vector<double>> rows(40, std::vector<double>(50));
    for (auto& row : rows)
        for (double& v : row)
            v = u(rng) < -0.9 ? -9999.0 : 100.0 * u(rng);
    fill(g, rows, 440500.5, 3750200.25, 7.5);

    std::uniform_real_distribution<float> ux(480, 900), uz(-610, -180), uu(-1, 1);
    int hits = 0;
    for (int i = 0; i < 3000; ++i)
    {
        glm::vec3 o(ux(rng), 150 + 200 * std::fabs(uu(rng)), uz(rng));
        glm::vec3 d(uu(rng), -std::fabs(uu(rng)) - 0.01f, uu(rng));
        if (i % 3 == 0)
            d = kDown;
        if (i % 7 == 0)
            d = glm::vec3(uu(rng), 0.0f, uu(rng)), o.y = 50.0f * uu(rng);
        const bool transformed = i % 2;
        const int fast = g.intersectRay(o, d, transformed, 30.0, 1.5f);
        const glm::vec3 hitFast = g.lastHit;
        const int scan = g.intersectRayScan(o, d, transformed, 30.0, 1.5f);
        ASSERT_EQ(fast, scan) << i;
        if (fast >= 0)
        {
            ASSERT_EQ(hitFast, g.lastHit) << i;
            ++hits;
        }
    }
    EXPECT_GT(hits, 500);

    for (int i = 0; i < 200; ++i)
    {
        glm::vec3 a(ux(rng), 0, uz(rng)), b(ux(rng), 0, uz(rng));
        if (i % 4 == 0)
            b = a + glm::vec3(20 * uu(rng), 0, 20 * uu(rng));
        CPlane plane(a, b);
        std::vector<CCutPoint> fast, scan;
        g.cutWithPlane(plane, fast);
        g.cutWithPlaneScan(plane, scan);
        ASSERT_EQ(fast.size(), scan.size()) << i;
        for (size_t k = 0; k < fast.size(); ++k)
        {
            ASSERT_EQ(fast[k].point, scan[k].point);
            ASSERT_EQ(fast[k].triangleId, scan[k].triangleId);
        }
    }
}
