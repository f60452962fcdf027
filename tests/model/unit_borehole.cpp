// The borehole model and its drilling through surfaces and grids: units,
// rectangles, tubes, vertex arrays, picking, the in-use tests and removal.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "BoreholeFixtures.h"
#include "model/CProject.h"
#include "model/ViewLabels.h"
#include "tests/support/RecordingDisplay.h"
#include "tests/support/TestLog.h"

using namespace borehole_fixtures;

namespace
{
void expectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The rectangle of a unit: x from -h to h, y from top to bottom.
void expectQuad(const CBHUnit& unit, float h, float top, float bottom)
{
    const glm::vec3 expected[6] = {{-h, top, 0}, {-h, bottom, 0}, {h, top, 0},
                                   {-h, bottom, 0}, {h, bottom, 0}, {h, top, 0}};
    for (int k = 0; k < 6; ++k)
        expectVec(unit.quad[k], expected[k]);
}

void expectNoGeometry(const CBHUnit& unit)
{
    for (const glm::vec3& corner : unit.quad)
        expectVec(corner, glm::vec3(0.0f), 0.0f);
    EXPECT_TRUE(unit.points.empty());
}

CBHUnit unitAt(float elevation)
{
    CBHUnit u;
    u.topPoint = glm::vec3(0.0f, elevation, 0.0f);
    return u;
}

const glm::vec3 kStart(3.0f, 10000.0f, -7.0f);
} // namespace

TEST(Borehole, ElevationRangeSortingAndLookUps)
{
    CBorehole b;
    EXPECT_DOUBLE_EQ(b.topElevation, -9999999.0);
    EXPECT_DOUBLE_EQ(b.bottomElevation, 9999999.0);
    EXPECT_DOUBLE_EQ(b.tubeRadius, 5.0);
    EXPECT_EQ(b.getUnit(0), nullptr);
    expectVec(b.getTopPoint(), glm::vec3(0.0f), 0.0f);

    b.addUnit(unitAt(120.0f));
    b.addUnit(unitAt(80.0f));
    EXPECT_DOUBLE_EQ(b.topElevation, 120.0);
    EXPECT_DOUBLE_EQ(b.bottomElevation, 80.0);

    b.sortUnits({unitAt(90.0f), unitAt(110.0f), unitAt(100.0f)});
    ASSERT_EQ(b.getUnitCount(), 3);
    EXPECT_FLOAT_EQ(b.getUnit(0)->elevation(), 110.0f);
    EXPECT_FLOAT_EQ(b.getUnit(1)->elevation(), 100.0f);
    EXPECT_FLOAT_EQ(b.getUnit(2)->elevation(), 90.0f);
    // The range only widens.
    EXPECT_DOUBLE_EQ(b.topElevation, 120.0);
    EXPECT_DOUBLE_EQ(b.bottomElevation, 80.0);
    EXPECT_FLOAT_EQ(b.getTopPoint().y, 110.0f);
    EXPECT_EQ(b.getUnit(-1), nullptr);
    EXPECT_EQ(b.getUnit(3), nullptr);

    b.sortUnits({unitAt(10.0f), unitAt(30.0f), unitAt(20.0f)});
    EXPECT_FLOAT_EQ(b.getUnit(0)->elevation(), 30.0f);
    EXPECT_FLOAT_EQ(b.getUnit(2)->elevation(), 10.0f);

    b.layOrient = 1;
    b.reset();
    EXPECT_EQ(b.getUnitCount(), 0);
    EXPECT_EQ(b.layOrient, 1);
    EXPECT_DOUBLE_EQ(b.topElevation, -9999999.0);
    b.clear();
    EXPECT_EQ(b.layOrient, 0);
}

TEST(Borehole, DirectionAndAxisFromTheAngles)
{
    struct Case
    {
        double dipdir, dipangle;
        glm::vec3 direction;
        bool inclined;
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {0.0, 90.0, {0, -1, 0}, false},   {90.0, 90.0, {0, -1, 0}, false},  {237.5, 90.0, {0, -1, 0}, false},
        {90.0, 0.0, {1, 0, 0}, true},     {0.0, 0.0, {0, 0, -1}, true},     {180.0, 45.0, {0, -s, s}, true},
        {360.0, 90.0, {0, -1, 0}, false},
    };
    for (const Case& c : cases)
    {
        CBorehole b;
        b.dipdir = c.dipdir;
        b.dipangle = c.dipangle;
        b.updateDirection();
        SCOPED_TRACE(testing::Message() << "dipdir " << c.dipdir << " dipangle " << c.dipangle);
        expectVec(b.direction, c.direction, 1e-5f);
        EXPECT_NEAR(std::sqrt(glm::dot(b.direction, b.direction)), 1.0f, 1e-6f);
        EXPECT_NEAR(std::sqrt(glm::dot(b.axisVector, b.axisVector)), 5.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(b.axisVector, b.direction), 0.0f, 1e-4f);
        // Vertical is decided with a tolerance: the quaternions never give
        // exactly (0, -1, 0) for every dip direction.
        EXPECT_EQ(b.isInclined(), c.inclined);
    }
    CBorehole north, east;
    east.dipdir = 90.0;
    north.updateDirection();
    east.updateDirection();
    expectVec(north.axisVector, {0.0f, 0.0f, -5.0f}, 1e-5f);
    expectVec(east.axisVector, {5.0f, 0.0f, 0.0f}, 1e-5f);
}

TEST(BoreholeDrilling, TwoStackedSurfacesGiveTwoUnitsWithRectanglesTubesAndArrays)
{
    CProject project;
    CObjects& objects = project.objects;
    CTriangleMesh* upper = addFlatMesh(objects, "upper", 100.0f);
    CTriangleMesh* lower = addFlatMesh(objects, "lower", 60.0f);
    std::unique_ptr<CBorehole> b(makeBorehole("B1", kStart, 0.0, 90.0, 100.0));

    ASSERT_TRUE(objects.drillBorehole(*b));
    EXPECT_TRUE(b->modified);
    EXPECT_TRUE(objects.pickedMeshes.empty());
    EXPECT_TRUE(objects.pickedGrids.empty());
    EXPECT_TRUE(upper->rayHitLayers.empty() && lower->rayHitLayers.empty());
    ASSERT_EQ(b->getUnitCount(), 2);
    const CBHUnit& first = *b->getUnit(0);
    const CBHUnit& second = *b->getUnit(1);
    EXPECT_EQ(first.sourceLayer, upper->layers[0]);
    EXPECT_EQ(second.sourceLayer, lower->layers[0]);
    EXPECT_EQ(first.sourceGrid, nullptr);
    expectVec(first.topPoint, {3.0f, 100.0f, -7.0f});
    expectVec(b->getTopPoint(), {3.0f, 100.0f, -7.0f});
    EXPECT_DOUBLE_EQ(b->topElevation, 100.0);
    EXPECT_DOUBLE_EQ(b->bottomElevation, 60.0);
    expectQuad(first, 5.0f, 100.0f, 60.0f);
    expectQuad(second, 5.0f, 60.0f, 0.0f);   // 100 below the first top

    // Tube: 36 pairs; pair 0 is the top and bottom point offset by the axis
    // vector, (0, 0, -5) for dip direction 0.
    ASSERT_EQ(first.points.size(), 72u);
    ASSERT_EQ(second.points.size(), 72u);
    expectVec(first.points[0], {3.0f, 100.0f, -12.0f});
    expectVec(first.points[1], {3.0f, 60.0f, -12.0f});
    expectVec(second.points[1], {3.0f, 0.0f, -12.0f});
    // Pair 9 is turned by a quarter circle.
    EXPECT_NEAR(std::fabs(first.points[18].x - 3.0f), 5.0f, 1e-3f);
    EXPECT_NEAR(first.points[18].z, -7.0f, 1e-3f);

    std::vector<float> positions, texCoords;
    std::vector<unsigned int> indices;
    b->buildGeometryArrays(positions, texCoords, indices);
    EXPECT_EQ(indices.size(), 6u + 6u + 216u + 216u);
    EXPECT_EQ(positions.size(), indices.size() * 3);
    EXPECT_EQ(texCoords, std::vector<float>(indices.size() * 2, 1.0f));
    ASSERT_EQ(b->getTubeRanges().size(), 2u);
    EXPECT_EQ(b->getTubeRanges()[0].first, 12u);
    EXPECT_EQ(b->getTubeRanges()[0].count, 216u);
    EXPECT_EQ(b->getTubeRanges()[1].first, 228u);
    EXPECT_NEAR(b->boundingBox.getMinimum().x, -2.0, 1e-3);
    EXPECT_NEAR(b->boundingBox.getMaximum().x, 8.0, 1e-3);
    EXPECT_NEAR(b->boundingBox.getMinimum().y, 0.0, 1e-3);
    EXPECT_NEAR(b->boundingBox.getMaximum().y, 100.0, 1e-3);
    EXPECT_NEAR(b->boundingBox.getMinimum().z, -12.0, 1e-3);
    EXPECT_NEAR(b->boundingBox.getMaximum().z, -2.0, 1e-3);
}

TEST(BoreholeDrilling, BottomModeEndsAtTheLastSurfaceAndNamesIntervalsFromBelow)
{
    CProject project;
    addFlatMesh(project.objects, "upper", 100.0f);
    CTriangleMesh* lower = addFlatMesh(project.objects, "lower", 60.0f);
    std::unique_ptr<CBorehole> b(makeBorehole("B", kStart, 0.0, 90.0, 100.0, 1));
    ASSERT_TRUE(project.objects.drillBorehole(*b));
    EXPECT_DOUBLE_EQ(b->depth, 40.0);
    ASSERT_EQ(b->getUnitCount(), 2);
    expectQuad(*b->getUnit(0), 2.0f, 100.0f, 60.0f);
    EXPECT_EQ(b->getUnit(0)->sourceLayer, lower->layers[0]);
    EXPECT_EQ(b->getUnit(0)->points.size(), 72u);
    expectNoGeometry(*b->getUnit(1));
}

TEST(BoreholeDrilling, SurfacesBelowTheDepthKeepNoGeometry)
{
    CProject project;
    addFlatMesh(project.objects, "a", 100.0f);
    addFlatMesh(project.objects, "b", 60.0f);
    addFlatMesh(project.objects, "deep", -50.0f);
    std::unique_ptr<CBorehole> b(makeBorehole("B", kStart, 0.0, 90.0, 100.0));
    ASSERT_TRUE(project.objects.drillBorehole(*b));
    ASSERT_EQ(b->getUnitCount(), 3);
    EXPECT_EQ(b->getUnit(1)->points.size(), 72u);
    expectNoGeometry(*b->getUnit(2));
    std::vector<float> p, t;
    std::vector<unsigned int> idx;
    b->buildGeometryArrays(p, t, idx);
    EXPECT_EQ(idx.size(), 3u * 6u + 2u * 216u);
    EXPECT_EQ(b->getTubeRanges()[2].count, 0u);
}

TEST(BoreholeDrilling, InclinedBoreholeMeetsLowerSurfacesAlongItsLine)
{
    CProject project;
    addFlatMesh(project.objects, "top", 100.0f, 500.0f);
    // 100 lower and 100 further south than the top point: the inclined line
    // meets it, a vertical ray from the start would not.
    CTriangleMesh* offset = addFlatMesh(project.objects, "offset", 0.0f, 20.0f, 3.0f, 93.0f);
    std::unique_ptr<CBorehole> b(makeBorehole("B", kStart, 180.0, 45.0, 150.0));
    ASSERT_TRUE(b->isInclined());
    ASSERT_TRUE(project.objects.drillBorehole(*b));
    ASSERT_EQ(b->getUnitCount(), 2);
    expectVec(b->getUnit(0)->topPoint, {3.0f, 100.0f, -7.0f});
    EXPECT_EQ(b->getUnit(1)->sourceLayer, offset->layers[0]);
    expectVec(b->getUnit(1)->topPoint, {3.0f, 0.0f, 93.0f}, 2e-3f);
    // The last unit runs on along the line to 150 below the top.
    const glm::vec3 end = b->getUnit(0)->topPoint + static_cast<float>(150.0 * std::sqrt(2.0)) * b->direction;
    expectVec(b->getUnit(1)->points[1] - b->axisVector, end, 2e-3f);
    EXPECT_NEAR(b->getUnit(1)->quad[1].y, -50.0f, 2e-3f);

    // One surface, depth 100: the tube ends 141.42 along the line, 100 lower.
    CProject single;
    addFlatMesh(single.objects, "top", 100.0f, 500.0f);
    std::unique_ptr<CBorehole> c(makeBorehole("C", kStart, 180.0, 45.0, 100.0));
    ASSERT_TRUE(single.objects.drillBorehole(*c));
    EXPECT_NEAR(c->lengthAlong(100.0), 141.42, 0.01);
    const glm::vec3 bottom = c->getUnit(0)->points[1] - c->axisVector;
    EXPECT_NEAR(glm::length(bottom - c->getTopPoint()), 141.42f, 0.01f);
    EXPECT_NEAR(bottom.y, 0.0f, 1e-3f);
}

TEST(BoreholeDrilling, EveryLayerOfAMeshGivesItsOwnUnit)
{
    CProject project;
    CTriangleMesh* horizons =
        addMesh(project.objects, "horizons", {flatLayer("A", 80.0f), flatLayer("B", 40.0f), flatLayer("C", 10.0f)});
    horizons->layers[2]->visible = false;   // hidden layers are not drilled
    std::unique_ptr<CBorehole> b(makeBorehole("B", kStart, 0.0, 90.0, 100.0));
    ASSERT_TRUE(project.objects.drillBorehole(*b));
    ASSERT_EQ(b->getUnitCount(), 2);
    EXPECT_EQ(b->getUnit(0)->sourceLayer, horizons->layers[0]);
    EXPECT_EQ(b->getUnit(1)->sourceLayer, horizons->layers[1]);

    // The top surface is the highest layer of any mesh, whatever the layer
    // order; on equal elevations the earlier mesh stays.
    CProject scene;
    addMesh(scene.objects, "low-first", {flatLayer("L", 20.0f), flatLayer("H", 90.0f)});
    addFlatMesh(scene.objects, "equal", 90.0f);
    int mesh = -1, layer = -1;
    ASSERT_TRUE(scene.objects.findTopSurface(kStart, mesh, layer));
    EXPECT_EQ(mesh, 0);
    EXPECT_EQ(layer, 1);
    EXPECT_TRUE(scene.objects.pickedMeshes.empty());
    EXPECT_TRUE(scene.objects.getMesh(0)->rayHitLayers.empty());
    EXPECT_TRUE(scene.objects.getMesh(1)->rayHitLayers.empty());
}

TEST(BoreholeDrilling, NothingUnderThePositionLeavesTheBoreholeUnchanged)
{
    CProject project;
    addFlatMesh(project.objects, "a", 100.0f);
    addFlatGrid(project.objects, "g", 20.0);
    std::unique_ptr<CBorehole> b(makeBorehole("B", {500.0f, 10000.0f, 500.0f}, 0.0, 90.0, 100.0));
    b->modified = false;
    int mesh = -1, layer = -1;
    EXPECT_FALSE(project.objects.findTopSurface(b->position, mesh, layer));
    EXPECT_EQ(mesh, -1);
    EXPECT_FALSE(project.objects.drillBorehole(*b));
    EXPECT_EQ(b->getUnitCount(), 0);
    EXPECT_FALSE(b->modified);
    EXPECT_DOUBLE_EQ(b->topElevation, -9999999.0);
    // A start below every surface finds nothing either.
    b->position = glm::vec3(0.0f, -500.0f, 0.0f);
    EXPECT_FALSE(project.objects.drillBorehole(*b));
}

TEST(BoreholeDrilling, GridsAloneGiveTheTopPointAndAreDrilledAlongTheLine)
{
    CProject project;
    CGrid* high = addFlatGrid(project.objects, "high", 70.0);
    CGrid* low = addFlatGrid(project.objects, "low", 30.0);
    // Dipping 60 degrees towards east from (0, 70, 0): 40 lower lies
    // 40 / tan 60 further east.
    std::unique_ptr<CBorehole> b(makeBorehole("B", {0.0f, 1000.0f, 0.0f}, 90.0, 60.0, 100.0));
    int mesh = -1, layer = -1, grid = -1;
    ASSERT_TRUE(project.objects.findTopSurface(b->position, mesh, layer, &grid));
    EXPECT_EQ(grid, 0);
    EXPECT_EQ(mesh, -1);
    ASSERT_TRUE(project.objects.drillBorehole(*b));
    ASSERT_EQ(b->getUnitCount(), 2);
    EXPECT_EQ(b->getUnit(0)->sourceGrid, high);
    expectVec(b->getTopPoint(), {0.0f, 70.0f, 0.0f});
    EXPECT_EQ(b->getUnit(1)->sourceGrid, low);
    expectVec(b->getUnit(1)->topPoint, {static_cast<float>(40.0 / std::tan(60.0 * M_PI / 180.0)), 30.0f, 0.0f}, 2e-3f);
    EXPECT_FALSE(project.objects.isGridInUse(high));   // not in the scene yet
    project.objects.addBorehole(b.release());
    EXPECT_TRUE(project.objects.isGridInUse(high));
    EXPECT_TRUE(project.objects.isGridInUse(low));

    // A grid higher than every surface layer is the top surface.
    addFlatMesh(project.objects, "under", 50.0f);
    const glm::vec3 start(0.0f, 1000.0f, 0.0f);
    ASSERT_TRUE(project.objects.findTopSurface(start, mesh, layer, &grid));
    EXPECT_EQ(grid, 0);
    EXPECT_EQ(mesh, -1);
    mesh = layer = -1;
    ASSERT_TRUE(project.objects.findTopSurface(start, mesh, layer));
    EXPECT_EQ(mesh, 0);   // without the grid output: the highest layer
}

namespace
{
// The borehole's vertex arrays and bounding box hold finite numbers only.
void expectFiniteGeometry(CBorehole& b)
{
    std::vector<float> p, t;
    std::vector<unsigned int> idx;
    b.buildGeometryArrays(p, t, idx);
    ASSERT_FALSE(p.empty());
    for (float v : p)
        ASSERT_TRUE(std::isfinite(v));
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(std::isfinite(b.boundingBox.getMinimum()[k]) && std::isfinite(b.boundingBox.getMaximum()[k]));
}
} // namespace

TEST(BoreholeDrilling, LevelBoreholeHasFiniteGeometry)
{
    for (const double dip : {0.0, 1e-9, 0.004})
    {
        CProject project;
        addFlatMesh(project.objects, "a", 100.0f);
        addFlatGrid(project.objects, "g", 20.0);
        std::unique_ptr<CBorehole> b(makeBorehole("B", kStart, 90.0, dip, 100.0));
        ASSERT_TRUE(project.objects.drillBorehole(*b));
        EXPECT_DOUBLE_EQ(b->lengthAlong(100.0), 100.0);
        expectFiniteGeometry(*b);
        // The level line runs east for the depth.
        const glm::vec3 end = b->getUnit(b->getUnitCount() - 1)->points[1] - b->axisVector;
        EXPECT_NEAR(end.x - b->getTopPoint().x, 100.0f, 1e-2f);
    }
}

TEST(BoreholeDrilling, DepthsPastWhatFloatsHoldAreRefusedTheDeepestHasFiniteGeometry)
{
    struct Case
    {
        double depth, dip;
        bool drilled;
    };
    // 3e38 m at 45 degrees runs 4.2e38 m along the borehole, past the
    // largest float; the deepest depth taken stays finite even at the
    // shallowest dip that is not level.
    const Case cases[] = {{3e38, 45.0, false},
                          {CBorehole::MAX_DEPTH * 1.0001, 90.0, false},
                          {0.0, 90.0, false},
                          {CBorehole::MAX_DEPTH, 45.0, true},
                          {CBorehole::MAX_DEPTH, 90.0, true},
                          {CBorehole::MAX_DEPTH, CBorehole::LEVEL_DIP * 1.1, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.depth << " at " << c.dip);
        CProject project;
        addFlatMesh(project.objects, "a", 100.0f);
        CProject::BoreholeSpec spec;
        spec.name = "B";
        spec.position = kStart;
        spec.dipangle = c.dip;
        spec.depth = c.depth;
        CBorehole* b = project.createBorehole(spec);
        ASSERT_EQ(b != nullptr, c.drilled);
        EXPECT_EQ(project.objects.getBoreholeCount(), c.drilled ? 1 : 0);
        if (!b)
            continue;
        expectFiniteGeometry(*b);
    }
}

TEST(BoreholePicking, RayMeetsTheUnitRectangles)
{
    CProject project;
    addFlatMesh(project.objects, "upper", 100.0f);
    addFlatMesh(project.objects, "lower", 60.0f);
    std::unique_ptr<CBorehole> b(makeBorehole("B", kStart, 0.0, 90.0, 100.0));
    ASSERT_TRUE(project.objects.drillBorehole(*b));
    const glm::vec3 towardsView(0.0f, 0.0f, -1.0f);
    EXPECT_EQ(b->pickUnit({0.0f, 80.0f, 10.0f}, towardsView), b->getUnit(0));
    EXPECT_EQ(b->pickUnit({-4.0f, 30.0f, 10.0f}, towardsView), b->getUnit(1));
    // Exactly between the two: the upper one, first in list order.
    EXPECT_EQ(b->pickUnit({0.0f, 60.0f, 10.0f}, towardsView), b->getUnit(0));
    EXPECT_EQ(b->pickUnit({6.0f, 80.0f, 10.0f}, towardsView), nullptr);     // beside the column
    EXPECT_EQ(b->pickUnit({0.0f, -10.0f, 10.0f}, towardsView), nullptr);    // below the bottom
    EXPECT_EQ(b->pickUnit({0.0f, 80.0f, -10.0f}, -towardsView), nullptr);   // from behind
    CBorehole empty;
    EXPECT_EQ(empty.pickUnit({0.0f, 0.0f, 10.0f}, towardsView), nullptr);
}

TEST(BoreholeScene, SourcesInUseLookUpsAndRemovalHook)
{
    CProject project;
    CObjects& objects = project.objects;
    CTriangleMesh* used = addFlatMesh(objects, "used", 100.0f);
    CTriangleMesh* spare = addFlatMesh(objects, "spare", 50.0f, 10.0f, 400.0f, 400.0f);
    CGrid* grid = addFlatGrid(objects, "g", 20.0);
    CGrid* spareGrid = addFlatGrid(objects, "g2", 20.0);
    spareGrid->xll = 1000.0;
    for (const char* name : {"B0", "B1", "B2"})
    {
        CBorehole* b = objects.addBorehole(makeBorehole(name, kStart, 0.0, 90.0, 100.0));
        ASSERT_TRUE(objects.drillBorehole(*b));
    }
    EXPECT_TRUE(objects.isLayerInUse(used->layers[0]));
    EXPECT_TRUE(objects.isMeshInUse(used));
    EXPECT_FALSE(objects.isMeshInUse(spare));
    EXPECT_TRUE(objects.isGridInUse(grid));
    EXPECT_FALSE(objects.isGridInUse(spareGrid));
    EXPECT_TRUE(objects.findBoreholeIndex("B1"));
    EXPECT_FALSE(objects.findBoreholeIndex("b1"));
    EXPECT_EQ(objects.getBorehole(3), nullptr);
    EXPECT_EQ(objects.getBorehole(-1), nullptr);

    std::vector<int> told;
    objects.boreholeRemoved = [&told](int index) { told.push_back(index); };
    CBorehole* middle = objects.getBorehole(1);
    CBorehole* last = objects.getBorehole(2);
    objects.removeBorehole(middle);
    EXPECT_EQ(told, std::vector<int>{1});
    EXPECT_EQ(objects.getBoreholeCount(), 2);
    EXPECT_EQ(objects.getBorehole(1), last);
    EXPECT_EQ(middle->name, "B1");   // still readable until released
    EXPECT_EQ(objects.pendingRemovals(), 1);
    CBorehole stranger;
    objects.removeBorehole(&stranger);
    EXPECT_EQ(told.size(), 1u);
    objects.releaseRemoved();
    EXPECT_EQ(objects.pendingRemovals(), 0);

    // Indices held elsewhere (section line points) after removing index 1.
    struct Case
    {
        int before, after;
    };
    for (const Case& c : {Case{-1, -1}, Case{0, 0}, Case{1, -1}, Case{2, 1}, Case{7, 6}})
        EXPECT_EQ(CObjects::boreholeIndexAfterRemoval(c.before, 1), c.after) << c.before;

    // Removing both boreholes frees the surfaces.
    while (objects.getBoreholeCount() > 0)
        objects.removeBorehole(objects.getBorehole(0));
    EXPECT_FALSE(objects.isMeshInUse(used));
    EXPECT_FALSE(objects.isGridInUse(grid));
    objects.clear();
    EXPECT_EQ(objects.getBoreholeCount(), 0);
}

namespace
{
// A display whose uploads fail at one step with a GL error.
struct FailingDisplay : RecordingDisplay
{
    UploadResult::Step failAt = UploadResult::Indices;
    UploadResult uploadBuffers(GLMeshHandles& gl, const std::vector<float>& positions,
                               const std::vector<float>& attribute1, int attribute1Size,
                               const std::vector<float>* normals, const std::vector<unsigned int>& indices) override
    {
        RecordingDisplay::uploadBuffers(gl, positions, attribute1, attribute1Size, normals, indices);
        UploadResult r;
        r.step = failAt;
        r.glError = 1282;
        return r;
    }
};

// The display only hands camera pointers on; any address will do.
COGLCamera* someCamera()
{
    static int dummy = 0;
    return reinterpret_cast<COGLCamera*>(&dummy);
}

// The unit labels laid out for the display's view and drawn, as the
// borehole viewer does.
void drawUnitLabels(RecordingDisplay& display, const CBorehole& b, int fontSize)
{
    LabelSet labels(display.cameraSize.x, display.cameraSize.y);
    b.layoutUnitLabels(nullptr, someCamera(), fontSize, labels);
    labels.draw(&display, nullptr, someCamera());
}
} // namespace

TEST(BoreholeDisplay, BuffersDrawingLabelsAndScaleBarGoThroughTheDisplay)
{
    RecordingDisplay display;
    CProject project;
    project.objects.canvas = &display;
    CTriangleLayer* upper = addFlatMesh(project.objects, "upper", 100.0f)->layers[0];
    CTriangleLayer* lower = addFlatMesh(project.objects, "lower", 60.0f)->layers[0];
    upper->gl.texture = 77;
    lower->gl.texture = 88;
    CBorehole* b = project.objects.addBorehole(makeBorehole("B1", kStart, 0.0, 90.0, 100.0));
    b->canvas = &display;
    b->createBuffers();
    ASSERT_TRUE(project.objects.drillBorehole(*b));
    EXPECT_EQ(display.callsStartingWith("upload"),
              std::vector<std::string>{"upload vao=1 positions=1332 colours=888/2 normals=0 indices=444"});

    display.calls.clear();
    b->drawUnits();
    b->drawUnitQuads();
    EXPECT_EQ(display.calls, (std::vector<std::string>{
                                 "draw vao=1 texture=77 unit=0 first=0 count=6",
                                 "draw vao=1 texture=88 unit=0 first=6 count=6",
                                 "draw vao=1 texture=77 unit=0 first=12 count=216",
                                 "draw vao=1 texture=88 unit=0 first=228 count=216",
                             }));
    display.calls.clear();
    b->render = false;
    b->drawUnitQuads();
    EXPECT_TRUE(display.calls.empty());
    b->drawUnits();   // the borehole viewer draws it all the same
    EXPECT_EQ(display.callsStartingWith("draw").size(), 2u);
    b->render = true;

    // Labels at x = 0.08 depth and each rectangle's middle, in pixels from
    // the centre of a 200 x 100 camera (the recording display projects
    // every point onto itself), the thicker unit's first.
    display.cameraSize = glm::ivec2(200, 100);
    display.calls.clear();
    drawUnitLabels(display, *b, 12);
    EXPECT_EQ(display.callsStartingWith("text"),
              (std::vector<std::string>{"text lower at -92,-18", "text upper at -92,31"}));

    b->setupScaleBar();
    EXPECT_DOUBLE_EQ(b->scaleBar.top, 100.0);
    EXPECT_DOUBLE_EQ(b->scaleBar.length, 100.0);
    EXPECT_FLOAT_EQ(b->scaleBar.position.x, -6.0f);
    EXPECT_FLOAT_EQ(b->scaleBar.position.y, -50.0f);
    EXPECT_EQ(b->scaleBar.canvas, &display);

    // The scene draws the tubes with the flat program and writes the names
    // of the shown boreholes.
    display.calls.clear();
    project.objects.drawBoreholes(someCamera());
    EXPECT_EQ(display.callsStartingWith("useShader"), std::vector<std::string>{"useShader 601"});
    EXPECT_EQ(display.callsStartingWith("draw").size(), 2u);
    EXPECT_EQ(display.callsStartingWith("text").size(), 1u);
    display.calls.clear();
    b->render = false;
    project.objects.drawBoreholes(someCamera());
    EXPECT_TRUE(display.callsStartingWith("text").empty());
    project.objects.showBoreholes = false;
    display.calls.clear();
    project.objects.drawBoreholes(someCamera());
    EXPECT_TRUE(display.calls.empty());

    display.calls.clear();
    project.objects.removeBorehole(b);
    EXPECT_EQ(display.callsStartingWith("release"), std::vector<std::string>{"release vao=1"});
    project.objects.releaseRemoved();
}

TEST(BoreholeDisplay, UnitLabelsNeverCoverOneAnotherAndFitTheView)
{
    // A 400 x 400 view; the recording display projects every point onto
    // itself and measures a text as (characters x size) wide, size high.
    RecordingDisplay display;
    display.cameraSize = glm::ivec2(400, 400);
    CBorehole b;
    b.canvas = &display;
    b.depth = 100.0;
    b.topElevation = 0.0;
    // a is 20 thick, b 2 (its name would cover a's), c 38 with a name far
    // longer than the 391 pixels right of x = 8.
    const std::string longName(40, 'x');
    CTriangleLayer* names[3] = {flatLayer("a", 0.0f), flatLayer("b", 0.0f), flatLayer(longName, 0.0f)};
    const float tops[3] = {-10.0f, -30.0f, -32.0f};
    const float bottoms[3] = {-30.0f, -32.0f, -70.0f};
    for (int i = 0; i < 3; ++i)
    {
        CBHUnit u;
        u.sourceLayer = names[i];
        u.topPoint.y = tops[i];
        u.quad[0].y = tops[i];
        u.quad[1].y = bottoms[i];
        b.addUnit(u);
    }
    drawUnitLabels(display, b, 20);
    // Thickest first: c, shortened to the room; then a; b would cover a
    // and is left out.
    EXPECT_EQ(display.callsStartingWith("text"),
              (std::vector<std::string>{"text xxxxxxxxxxxxxxxx... at -192,-249", "text a at -192,-218"}));

    // A box kept free (the viewer's title) keeps a name out too.
    display.calls.clear();
    LabelSet labels(400, 400);
    labels.reserve(PixelBox{0, -9, 399, 399});
    b.layoutUnitLabels(nullptr, someCamera(), 20, labels);
    ASSERT_EQ(labels.labels().size(), 2u);
    EXPECT_EQ(labels.labels()[1].text, "b");
    EXPECT_TRUE(display.callsStartingWith("text").empty()) << "laid out, not drawn";
    for (CTriangleLayer* l : names)
        delete l;
}

TEST(BoreholeDisplay, UploadErrorsAreLoggedWithTheFailedStep)
{
    struct Case
    {
        IDisplay::UploadResult::Step step;
        const char* message;
    };
    // 444 vertices of three floats: 5328 bytes of positions in every text.
    const Case cases[] = {
        {IDisplay::UploadResult::Positions,
         "OpenGL error 1282 recieved while creating vertex buffer 0 with a size of 5328. Operation aborted."},
        {IDisplay::UploadResult::Colours, "OpenGL error 1282 recieved while creating texture coordinates buffer 1 "
                                          "with a size of 5328. Operation aborted."},
        {IDisplay::UploadResult::Indices,
         "OpenGL error 1282 recieved while creating index buffer 2 with a size of 5328. Operation aborted."},
        {IDisplay::UploadResult::Exception, "Error creating 3D content."},
    };
    for (const Case& c : cases)
    {
        TestLog::instance().clear();
        FailingDisplay display;
        display.failAt = c.step;
        CProject project;
        addFlatMesh(project.objects, "upper", 100.0f);
        addFlatMesh(project.objects, "lower", 60.0f);
        std::unique_ptr<CBorehole> b(makeBorehole("B", kStart, 0.0, 90.0, 100.0));
        b->canvas = &display;
        b->createBuffers();
        // Drilling succeeds whatever the upload says.
        EXPECT_TRUE(project.objects.drillBorehole(*b));
        EXPECT_FALSE(b->createGeometry());
        EXPECT_TRUE(TestLog::instance().contains(c.message)) << TestLog::instance().dump();
    }
}

// A borehole starts at its position: a surface above it is not drilled,
// while one at the start elevation is, even when the elevation was rounded
// to the millimetre below it (a shown and typed "106.720" for a surface at
// 106.7204). The same holds when a borehole is drilled again.
TEST(BoreholeDrilling, AStartAtASurfaceDrillsItAStartBelowLeavesItOut)
{
    struct Case
    {
        float start;
        int units;        // units drilled; 0: nothing found
        float firstTop;   // elevation of the first unit
    };
    const Case cases[] = {
        {1000.0f, 2, 106.7204f},   // above both
        {106.7204f, 2, 106.7204f}, // exactly at the upper surface
        {106.720f, 2, 106.7204f},  // the upper surface's elevation to three decimals
        {106.71f, 1, 40.0f},       // a centimetre below it
        {56.72f, 1, 40.0f},        // between the two
        {40.0f, 1, 40.0f},         // at the lower one
        {39.99f, 0, 0.0f},         // below both
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "start " << c.start);
        CProject project;
        CTriangleMesh* upper = addFlatMesh(project.objects, "upper", 106.7204f);
        CTriangleMesh* lower = addFlatMesh(project.objects, "lower", 40.0f);
        const glm::vec3 start(3.0f, c.start, -7.0f);
        std::unique_ptr<CBorehole> b(makeBorehole("B", start, 0.0, 90.0, 100.0));
        ASSERT_EQ(project.objects.drillBorehole(*b), c.units > 0);
        EXPECT_EQ(b->position, start) << "the start is kept as given";
        ASSERT_EQ(b->getUnitCount(), c.units);
        if (c.units == 0)
            continue;
        EXPECT_NEAR(b->getTopPoint().y, c.firstTop, 1e-3f);
        EXPECT_EQ(b->getUnit(c.units - 1)->sourceLayer, lower->layers[0]);
        if (c.units == 2)
        {
            EXPECT_EQ(b->getUnit(0)->sourceLayer, upper->layers[0]);
        }

        // Drilled again from the same start, given, through the project's
        // command.
        CProject::BoreholeSpec spec;
        spec.name = "B";
        spec.position = start;
        spec.startGiven = true;
        spec.depth = 100.0;
        CBorehole* made = project.createBorehole(spec);
        ASSERT_NE(made, nullptr);
        spec.position.x = 4.0f;
        ASSERT_TRUE(project.changeBorehole(made, spec));
        EXPECT_EQ(made->getUnitCount(), c.units);
        EXPECT_NEAR(made->getTopPoint().y, c.firstTop, 1e-3f);
    }
}

// A start that was found, not given, is found again from above the scene at
// every change: a surface added after the borehole was made is its new top
// however high it lies (763 m, 1263 m and 20 km above the old top). A given
// start below the new surfaces leaves them out and stays as given.
TEST(BoreholeDrilling, AFoundStartIsSearchedFromAboveTheSceneAtEveryChange)
{
    CProject project;
    addFlatMesh(project.objects, "base", 40.0f);
    project.objects.updateBoundingBox();
    CProject::BoreholeSpec found;
    found.name = "Found";
    found.position = glm::vec3(3.0f, 41.0f, -7.0f); // its elevation is not used
    found.depth = 100.0;
    CProject::BoreholeSpec given = found;
    given.name = "Given";
    given.position.y = 100.0f;
    given.startGiven = true;
    CBorehole* f = project.createBorehole(found);
    CBorehole* g = project.createBorehole(given);
    ASSERT_TRUE(f && g);
    EXPECT_NEAR(f->getTopPoint().y, 40.0f, 1e-3f);
    EXPECT_FALSE(f->startGiven);

    for (const float high : {803.0f, 1303.0f, 20040.0f})
    {
        SCOPED_TRACE(high);
        addFlatMesh(project.objects, "high " + std::to_string(high), high);
        project.objects.updateBoundingBox();
        found.depth += 10.0;
        ASSERT_TRUE(project.changeBorehole(f, found));
        EXPECT_NEAR(f->getTopPoint().y, high, 0.004f);
        EXPECT_GT(f->position.y, high);
        EXPECT_FALSE(f->startGiven);
        given.depth += 10.0;
        ASSERT_TRUE(project.changeBorehole(g, given));
        EXPECT_NEAR(g->getTopPoint().y, 40.0f, 1e-3f);
        EXPECT_EQ(g->getUnitCount(), 1);
        EXPECT_EQ(g->position.y, 100.0f);
        EXPECT_TRUE(g->startGiven);
    }
}
