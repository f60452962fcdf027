// Cross sections without a display: line points and names, planes, the cut
// through a scene, joining, unfolding, boxes, tracking points and the
// section's own file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CCrossSectionFile.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/CTriangleMesh.h"
#include "tests/support/RecordingDisplay.h"

namespace
{
// Builds small scenes of flat rectangles, lays a section along a few line points and checks what
// the cut leaves behind, down to the bytes of its file. Scene tests share one path: the helpers
// put raw pointers into the project, cut() then runs the cut, the joining and the unfolding in
// that order, and the checks read the resulting units, planes and boxes. Other tests fill a
// section by hand to reach one step alone. Expected values are exact because the surfaces are
// level and the line mostly runs along z = 0.
CLinePoint point(float x, float z, bool preview = false, int bh = -1)
{
    CLinePoint p;
    p.x = x;
    p.z = z;
    p.preview = preview;
    p.bhIndex = bh;
    return p;
}

// The rectangle x -10..230, z 10..-30 at elevation y as two triangles
// (counter-clockwise from above) split along the diagonal from (230, 10) to
// (-10, -30), which meets the line z = 0 at x = 170.
void addRectangle(CTriangleLayer& layer, float y)
{
    // On z = 0 the diagonal has dropped 10 of its 40 in z, so it has moved 60 of its 240 in x: 230
    // - 60 = 170. West of that the line lies in the first triangle (id 0), east of it in the
    // second (id 1). The ids and the split at 170 expected further down rest on this order of
    // vertices and triangles.
    const int a = layer.addVertex({-10.0f, y, 10.0f});
    const int b = layer.addVertex({230.0f, y, 10.0f});
    const int c = layer.addVertex({-10.0f, y, -30.0f});
    const int d = layer.addVertex({230.0f, y, -30.0f});
    layer.addTriangle(a, b, c);
    layer.addTriangle(b, d, c);
    layer.boundingBox.update();
}

// Adds one layer per name and elevation, in the order given; tests index mesh->layers by that
// order. The returned pointer is the one the project holds, and no test deletes it.
CTriangleMesh* addMesh(CProject& project, const std::vector<std::pair<std::string, float>>& layers)
{
    auto* mesh = new CTriangleMesh();
    for (const auto& [name, y] : layers)
    {
        auto* layer = new CTriangleLayer();
        // Both names start out equal, so a test can change name alone and see which of the two a
        // reader or writer goes by.
        layer->name = layer->nameInFile = name;
        addRectangle(*layer, y);
        mesh->layers.push_back(layer);
    }
    project.objects.meshes.push_back(mesh);
    return mesh;
}

// The same rectangle as a 2 x 2-node grid at elevation y.
CGrid* addGrid(CProject& project, const std::string& name, double y)
{
    auto* grid = new CGrid();
    grid->name = grid->nameInFile = name;
    grid->nrows = 2;
    grid->ncols = 2;
    grid->rows = {{y, y}, {y, y}};
    // The grid's y axis runs against the scene's z: yll = -10 is the edge z = 10, and one cell of
    // 40 further, y = 30, is the edge z = -30. In x the single cell of 240 reaches from -10 to
    // 230.
    grid->xll = -10.0;
    grid->yll = -10.0;
    grid->dx = 240.0;
    grid->dy = 40.0;
    project.objects.grids.push_back(grid);
    return grid;
}

// A section of the project's container along the given points (z = 0 line
// unless given otherwise).
CCrossSection* addSection(CProject& project, const std::vector<CLinePoint>& points)
{
    auto* section = new CCrossSection();
    // The section joins the container before its points are named, since a point on a borehole
    // takes part of its name from the project's borehole list. Naming comes last because a label
    // depends on the point's place in the finished line.
    project.objects.addCrossSection(section);
    for (const CLinePoint& p : points)
        section->addLinePoint(p);
    section->renameLinePoints();
    return section;
}

// The three steps feed one another, so their order is fixed: the cut gives units per plane and
// source, joining turns their cut points into pairs of line points, and projecting lays those
// pairs out along the line as section points. Before the last step there is nothing to compare in
// the section view.
void cut(CProject& project, CCrossSection* section)
{
    project.objects.cutCrossSection(section);
    section->connectUnitSegments();
    section->projectUnits();
}

// Read in binary mode so that the CR LF line ends reach the comparison unchanged. A file that
// cannot be opened gives an empty string.
std::string readBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A scratch directory tied to a scope: the destructor also runs when a failed ASSERT leaves the
// test early.
struct TempDir
{
    TempDir()
    {
        // A writable array, not a pointer to a literal, because mkdtemp replaces the six X
        // characters in place.
        char tmpl[] = "/tmp/orvex_csXXXXXX";
        path = mkdtemp(tmpl);
    }
    // Recursive, as the directory still holds the written file and a subdirectory when the test
    // ends.
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string path;
};
} // namespace

TEST(CrossSectionLine, LabelsPlanesAndPreviewPoints)
{
    // Labels count through the 62 characters from 'A' (65) to '~' (126), so index 26 is '[' and
    // not "AA". After '~' a second character is added and counting restarts: 62 is "AA", 62 + 61 =
    // 123 is "A~" and 124 is "BA". There is no zero digit, which is why "AA" directly follows "~".
    EXPECT_EQ(CCrossSection::pointLabel(0), "A");
    EXPECT_EQ(CCrossSection::pointLabel(25), "Z");
    EXPECT_EQ(CCrossSection::pointLabel(26), "[");
    EXPECT_EQ(CCrossSection::pointLabel(61), "~");
    EXPECT_EQ(CCrossSection::pointLabel(62), "AA");
    EXPECT_EQ(CCrossSection::pointLabel(63), "AB");
    EXPECT_EQ(CCrossSection::pointLabel(62 + 61), "A~");
    EXPECT_EQ(CCrossSection::pointLabel(62 + 62), "BA");
    // 100 has two characters; 4000 lies beyond the 62 + 62 * 62 = 3906 labels of one or two, so
    // longer labels are checked for stray characters as well.
    for (size_t k : {size_t(0), size_t(100), size_t(4000), size_t(300000)})
        for (char c : CCrossSection::pointLabel(k))
            EXPECT_TRUE(c >= 'A' && c <= '~') << k;

    CCrossSection s;
    s.addLinePoint(point(0, 0, true));
    EXPECT_TRUE(s.linePoints.empty()) << "a preview point never starts a line";
    s.addLinePoint(point(0, 0));
    s.addLinePoint(point(5, 0, true));
    // The second preview takes the place of the first, so a line carries at most one, at its end,
    // however often the pointer moves.
    s.addLinePoint(point(7, 0, true));
    ASSERT_EQ(s.linePoints.size(), 2u);
    EXPECT_TRUE(s.linePoints.back().preview);
    EXPECT_EQ(s.linePoints.back().x, 7.0f);
    s.addLinePoint(point(10, 0));
    ASSERT_EQ(s.linePoints.size(), 2u) << "a real point replaces the preview";
    EXPECT_FALSE(s.linePoints.back().preview);
    s.addLinePoint(point(20, 0));
    s.addLinePoint(point(30, 0));
    s.renameLinePoints();
    // Four real points are left, at x = 0, 10, 20 and 30; the previews at 5 and 7 took no letter.
    EXPECT_EQ(s.linePoints[3].name, "D");

    // n points give n - 1 planes, each named after its two ends. The section owns the planes;
    // findPlaneByName lends a pointer, matches the case of the letters and gives null when no name
    // fits.
    s.createPlanes();
    ASSERT_EQ(s.planes.size(), 3u);
    EXPECT_EQ(s.planes[0]->name, "A-B");
    EXPECT_EQ(s.planes[1]->name, "B-C");
    EXPECT_EQ(s.planes[2]->name, "C-D");
    EXPECT_EQ(s.findPlaneByName("B-C"), s.planes[1].get());
    EXPECT_EQ(s.findPlaneByName("b-c"), nullptr);

    CCrossSection single;
    // Pushed straight into the list, because addLinePoint would refuse a preview as the first
    // point.
    single.linePoints.push_back(point(1, 1, true));
    single.removePreviewPoint();
    EXPECT_EQ(single.linePoints.size(), 1u) << "a lone preview point stays";
    single.createPlanes();
    EXPECT_TRUE(single.planes.empty());

    // A borehole index that names no borehole is a plain point.
    CProject project;
    // The project has no boreholes here, so index 3 is out of range and the name stays the bare
    // letter, without a second line.
    CCrossSection* onBorehole = addSection(project, {point(0, 0), point(10, 0, false, 3)});
    EXPECT_EQ(onBorehole->linePoints[1].name, "B");
}

// Line points refer to boreholes by list index, so a removal has to shift them: higher indices
// drop by one, the removed index becomes -1 and lower ones stay. Removing index 0 turns 2, 0, -1,
// 1 into 1, -1, -1, 0.
TEST(CrossSectionLine, RemovingABoreholeRenumbersTheLinePointsOnBoreholes)
{
    RecordingDisplay display;
    CProject project;
    CObjects& objects = project.objects;
    objects.canvas = &display;
    for (const char* name : {"BH0", "BH1", "BH2"})
    {
        auto* b = new CBorehole();
        b->name = name;
        objects.addBorehole(b);
    }
    // Names and top points come from the borehole list; a borehole without
    // units has its top at the origin.
    ASSERT_NE(objects.getBoreholeName(2), nullptr);
    EXPECT_EQ(*objects.getBoreholeName(2), "BH2");
    EXPECT_EQ(objects.getBoreholeName(3), nullptr);
    EXPECT_EQ(objects.getBoreholeName(-1), nullptr);
    // Starts at 5 so that the zero vector checked below must have been written by the call.
    glm::vec3 top(5.0f);
    EXPECT_TRUE(objects.getBoreholeTopPoint(1, top));
    EXPECT_EQ(top, glm::vec3(0.0f));
    EXPECT_FALSE(objects.getBoreholeTopPoint(3, top));

    CCrossSection* first = addSection(project, {point(0, 0, false, 2), point(10, 0, false, 0), point(20, 5),
                                                point(30, 5, false, 1)});
    CCrossSection* plain = addSection(project, {point(0, 0), point(10, 0)});
    // Both sections get the display, so a needless upload of the unchanged one would show up in
    // the count.
    first->canvas = plain->canvas = &display;
    EXPECT_EQ(first->linePoints[0].name, "A\nBH2");
    EXPECT_EQ(first->linePoints[1].name, "B\nBH0");

    // The hook is told after the scene's sections followed.
    std::vector<int> seenByHook;
    // -2 is neither a borehole index nor the -1 of a plain point, so a hook that never ran cannot
    // pass for one that did.
    int firstPointSeenByHook = -2;
    objects.boreholeRemoved = [&](int index) {
        firstPointSeenByHook = first->linePoints[0].bhIndex;
        seenByHook.push_back(index);
    };
    // Drops the calls made while the scene was set up; the upload count below is for the removal
    // alone.
    display.calls.clear();
    objects.removeBorehole(objects.getBorehole(0));
    EXPECT_EQ(seenByHook, std::vector<int>{0});
    EXPECT_EQ(firstPointSeenByHook, 1);

    const std::vector<std::pair<int, std::string>> expected = {{1, "A\nBH2"}, {-1, "B"}, {-1, "C"}, {0, "D\nBH1"}};
    ASSERT_EQ(first->linePoints.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
    {
        EXPECT_EQ(first->linePoints[k].bhIndex, expected[k].first) << k;
        EXPECT_EQ(first->linePoints[k].name, expected[k].second) << k;
    }
    // The point that lost its borehole stays where it was; the line was
    // uploaded again, for the changed section only.
    EXPECT_EQ(first->linePoints[1].x, 10.0f);
    ASSERT_EQ(display.callsStartingWith("upload").size(), 1u);
    // One x, y, z triple per line point, with y at 0. The second point is still at x = 10 although
    // its borehole is gone.
    EXPECT_EQ(display.lastPositions, (std::vector<float>{0, 0, 0, 10, 0, 0, 20, 0, 5, 30, 0, 5}));
    EXPECT_EQ(plain->linePoints[1].name, "B");

    // A borehole not in the list changes nothing.
    CBorehole stranger;
    objects.removeBorehole(&stranger);
    EXPECT_EQ(first->linePoints[3].bhIndex, 0);
    EXPECT_EQ(seenByHook.size(), 1u);

    // Index 1 is BH2 by now, since BH0 has left the list. The first point loses its borehole,
    // while the last one, on index 0, is not touched.
    objects.removeBorehole(objects.getBorehole(1));
    EXPECT_EQ(first->linePoints[0].bhIndex, -1);
    EXPECT_EQ(first->linePoints[0].name, "A");
    EXPECT_EQ(first->linePoints[3].name, "D\nBH1");
    // With the pointers cleared, nothing torn down after this line can reach the display through
    // them.
    objects.canvas = nullptr;
    first->canvas = plain->canvas = nullptr;
}

TEST(CrossSectionLine, PointAtDistanceAndVertexArrays)
{
    CCrossSection s;
    s.addLinePoint(point(0, 0));
    s.addLinePoint(point(100, 0));
    s.addLinePoint(point(100, 100));
    // The first leg uses up 100 of the 150, which leaves 50 along the second leg: (100, 50).
    const glm::vec3 p = CCrossSection::getPointAtDistance(s, 150.0);
    EXPECT_FLOAT_EQ(p.x, 100.0f);
    EXPECT_FLOAT_EQ(p.z, 50.0f);
    EXPECT_EQ(CCrossSection::getPointAtDistance(s, 250.0), glm::vec3(0.0f));
    // The far end itself already counts as outside the line. The answer for outside is the origin,
    // which a caller cannot tell from a real point there.
    EXPECT_EQ(CCrossSection::getPointAtDistance(s, 200.0), glm::vec3(0.0f));

    std::vector<float> pos, tex;
    std::vector<unsigned int> idx;
    s.buildLineArrays(pos, tex, idx);
    EXPECT_EQ(pos.size(), 9u);
    EXPECT_EQ(idx, (std::vector<unsigned int>{0, 1, 2}));
    // The same vectors are passed again and come back with 12 indices and 24 texture values, not 3
    // more, so the earlier contents are replaced.
    s.buildSectionLineArrays(pos, tex, idx);
    ASSERT_EQ(idx.size(), 12u) << "2n verticals for the 3D view, 2n for the section view";
    EXPECT_EQ(tex.size(), 24u);
    // Section-view verticals at the distances 0, 100, 200 along the line.
    EXPECT_FLOAT_EQ(pos[6 * 3 + 0], 0.0f);
    // Each vertical takes two vertices. The 3D view fills vertices 0 to 5, so the section view's
    // verticals begin at 6, 8 and 10. Their x is the distance along the line and their z is 0,
    // although the third point lies at z = 100 in the scene.
    EXPECT_FLOAT_EQ(pos[8 * 3 + 0], 100.0f);
    EXPECT_FLOAT_EQ(pos[10 * 3 + 0], 200.0f);
    EXPECT_FLOAT_EQ(pos[10 * 3 + 2], 0.0f);
}

TEST(CrossSectionCut, TwoSegmentsAcrossASurface)
{
    CProject project;
    CTriangleMesh* mesh = addMesh(project, {{"Top", 50.0f}});
    CCrossSection* s = addSection(project, {point(0, 0), point(100, 0), point(200, 0)});
    cut(project, s);

    ASSERT_EQ(s->units.size(), 2u);
    // References into the vector of units: they hold as long as no unit is added and the section
    // is not cut again.
    const CCSUnit& ab = s->units[0];
    const CCSUnit& bc = s->units[1];
    EXPECT_EQ(ab.sourceLayer, mesh->layers[0]);
    EXPECT_EQ(ab.sourceGrid, nullptr);
    EXPECT_EQ(ab.plane, s->planes[0].get());
    EXPECT_EQ(bc.plane, s->planes[1].get());
    EXPECT_TRUE(ab.cutPoints.empty());

    // A-B lies in one triangle: the end verticals at A and B.
    EXPECT_EQ(ab.linePoints, (std::vector<glm::vec3>{{0, 50, 0}, {100, 50, 0}}));
    EXPECT_EQ(ab.sectionPoints, (std::vector<glm::vec3>{{0, 50, 0}, {100, 50, 0}}));
    // B-C crosses the diagonal at x = 170: one segment per triangle, unfolded
    // from x = 100 on.
    EXPECT_EQ(bc.linePoints, (std::vector<glm::vec3>{{100, 50, 0}, {170, 50, 0}, {200, 50, 0}, {170, 50, 0}}));
    EXPECT_EQ(bc.sectionPoints, (std::vector<glm::vec3>{{100, 50, 0}, {170, 50, 0}, {200, 50, 0}, {170, 50, 0}}));
    EXPECT_EQ(bc.ids, (std::vector<int>{0, 0, 1, 1}));

    // In the 2D box x is distance along the line and y is elevation; a level surface gives a box
    // without height.
    EXPECT_DOUBLE_EQ(s->box2D.minimum.x, 0.0);
    EXPECT_DOUBLE_EQ(s->box2D.maximum.x, 200.0);
    EXPECT_DOUBLE_EQ(s->box2D.minimum.y, 50.0);
    EXPECT_DOUBLE_EQ(s->box2D.maximum.y, 50.0);
    EXPECT_DOUBLE_EQ(s->box3D.minimum.x, 0.0);
    EXPECT_DOUBLE_EQ(s->box3D.maximum.x, 200.0);
    EXPECT_DOUBLE_EQ(s->box3D.centre.y, 50.0);
    EXPECT_TRUE(s->modified);

    EXPECT_TRUE(s->usesLayer(mesh->layers[0]));
    EXPECT_TRUE(project.objects.isLayerInUse(mesh->layers[0]));
    EXPECT_TRUE(project.objects.isMeshInUse(mesh));

    // Unfolding follows the line around a corner: the second segment's
    // points continue at the first segment's length.
    CProject bent;
    addMesh(bent, {{"Flat", -5.0f}});
    // The second leg runs in z with x fixed at 100, so its unfolded distances 100 to 120 can only
    // come from the lengths of the legs.
    CCrossSection* corner = addSection(bent, {point(0, 0), point(100, 0), point(100, -20)});
    cut(bent, corner);
    ASSERT_EQ(corner->units.size(), 2u);
    for (const glm::vec3& p : corner->units[1].sectionPoints)
    {
        EXPECT_GE(p.x, 100.0f);
        EXPECT_LE(p.x, 120.0f);
        EXPECT_FLOAT_EQ(p.y, -5.0f);
    }
    EXPECT_DOUBLE_EQ(corner->box2D.maximum.x, 120.0);
}

// Units are ordered by plane first, then by mesh layer, then by grid. Two planes and three shown
// sources make 2 * 3 = 6; pickUnit's results and the unit numbers in the file follow this order.
TEST(CrossSectionCut, UnitsOrderedByPlaneMeshesGridsAndLayers)
{
    CProject project;
    CTriangleMesh* mesh = addMesh(project, {{"L1", 50.0f}, {"L2", 20.0f}, {"Hidden", 10.0f}});
    // Layers are switched off by visible, grids by render. Either way the cut makes no unit for
    // the source, and it does not count as in use.
    mesh->layers[2]->visible = false;
    CGrid* grid = addGrid(project, "G", 0.0);
    CGrid* hiddenGrid = addGrid(project, "H", -10.0);
    hiddenGrid->render = false;
    CCrossSection* s = addSection(project, {point(0, 0), point(100, 0), point(200, 0)});
    cut(project, s);

    struct Expected
    {
        const char* plane;
        const void* source;
    };
    const Expected expected[] = {{"A-B", mesh->layers[0]}, {"A-B", mesh->layers[1]}, {"A-B", grid},
                                 {"B-C", mesh->layers[0]}, {"B-C", mesh->layers[1]}, {"B-C", grid}};
    ASSERT_EQ(s->units.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        const CCSUnit& u = s->units[i];
        EXPECT_EQ(u.plane->name, expected[i].plane) << i;
        // Both branches need one type, as a grid pointer and a layer pointer share none; const
        // void* serves just to compare addresses.
        const void* source = u.sourceGrid ? static_cast<const void*>(u.sourceGrid) : u.sourceLayer;
        EXPECT_EQ(source, expected[i].source) << i;
    }
    // The grid is cut like the surface of the same shape.
    EXPECT_EQ(s->units[5].linePoints.size(), 4u);
    EXPECT_EQ(s->units[5].linePoints[2], glm::vec3(200, 0, 0));
    EXPECT_TRUE(project.objects.isGridInUse(grid));
    EXPECT_FALSE(project.objects.isGridInUse(hiddenGrid));
    EXPECT_FALSE(project.objects.isLayerInUse(mesh->layers[2]));
    // The hidden grid lies at -10, so a minimum of 0 also shows that it did not widen the box.
    EXPECT_DOUBLE_EQ(s->box2D.minimum.y, 0.0);
    EXPECT_DOUBLE_EQ(s->box2D.maximum.y, 50.0);

    // Cutting again rebuilds planes and units from scratch.
    s->modified = false;
    cut(project, s);
    EXPECT_EQ(s->units.size(), 6u);
    EXPECT_TRUE(s->modified);

    // Nothing cut: the 2D box spans the line at the empty box's top.
    CProject empty;
    CCrossSection* none = addSection(empty, {point(0, 0), point(30, 0)});
    cut(empty, none);
    EXPECT_TRUE(none->units.empty());
    EXPECT_DOUBLE_EQ(none->box2D.minimum.x, 0.0);
    EXPECT_DOUBLE_EQ(none->box2D.maximum.x, 30.0);
    EXPECT_DOUBLE_EQ(none->box2D.maximum.y, CBoundingBox::EMPTY_MAX);
}

TEST(CrossSectionCut, SurfaceFarBelowAShortSegmentIsStillCut)
{
    CProject project;
    // The surface lies 500 times the segment's length below the line, so a cutting plane whose
    // height followed its length would miss it.
    addMesh(project, {{"Deep", -5000.0f}});
    CCrossSection* s = addSection(project, {point(0, 0), point(10, 0)});
    cut(project, s);
    ASSERT_EQ(s->units.size(), 1u);
    EXPECT_EQ(s->units[0].linePoints, (std::vector<glm::vec3>{{0, -5000, 0}, {10, -5000, 0}}));
}

TEST(CrossSectionCut, JoiningPairsThePointsOfEachTriangle)
{
    CCrossSection s;
    CCSUnit unit;
    // One triangle id per cut point, with the point's x equal to its index. Triangle 4 has points
    // 0, 1 and 2, giving the pairs 0-1, 0-2 and 1-2; triangle 9 has one point and gives no pair;
    // triangle 7 gives 4-5. That is four segments, hence eight line points and eight ids.
    const int ids[] = {4, 4, 4, 9, 7, 7};
    for (size_t i = 0; i < 6; ++i)
        unit.cutPoints.push_back(CCutPoint{glm::vec3(float(i), 0, 0), glm::vec3(0.0f), ids[i]});
    s.units.push_back(std::move(unit));
    s.connectUnitSegments();
    // Three points of one triangle give three segments; a lone point none.
    EXPECT_EQ(s.units[0].linePoints, (std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 0, 0},
                                                                 {1, 0, 0}, {2, 0, 0}, {4, 0, 0}, {5, 0, 0}}));
    EXPECT_EQ(s.units[0].ids, (std::vector<int>{4, 4, 4, 4, 4, 4, 7, 7}));
    EXPECT_TRUE(s.units[0].cutPoints.empty());

    // Units move; the moved-from unit is empty.
    CCSUnit moved(std::move(s.units[0]));
    EXPECT_EQ(moved.linePoints.size(), 8u);
    EXPECT_TRUE(s.units[0].linePoints.empty());
    EXPECT_TRUE(s.units[0].ids.empty());
}

TEST(CrossSectionTracking, PointsAtDistancesFiltersAndFlags)
{
    CProject project;
    CTriangleMesh* mesh = addMesh(project, {{"Top", 50.0f}, {"Base", 20.0f}});
    CGrid* grid = addGrid(project, "G", 0.0);
    CCrossSection* s = addSection(project, {point(0, 0), point(100, 0), point(200, 0)});
    cut(project, s);

    std::vector<glm::vec3> points;
    // The arguments after the list are the grid filter, the layer filter and whether to use the
    // stored distance. One point comes back per unit hit, in unit order: elevations 50, 20 and 0.
    EXPECT_TRUE(s->pickUnit(50.0, points, nullptr, nullptr, false));
    EXPECT_EQ(points, (std::vector<glm::vec3>{{50, 50, 0}, {50, 20, 0}, {50, 0, 0}}));
    EXPECT_FLOAT_EQ(s->trackingDistance, 50.0f);

    points.clear();
    EXPECT_TRUE(s->pickUnit(150.0, points, nullptr, nullptr, false));
    EXPECT_EQ(points, (std::vector<glm::vec3>{{150, 50, 0}, {150, 20, 0}, {150, 0, 0}}));

    // Exactly at a line point, at or beyond the ends: nothing.
    for (double d : {0.0, 100.0, 200.0, 250.0, -5.0})
    {
        points.clear();
        EXPECT_FALSE(s->pickUnit(d, points, nullptr, nullptr, false)) << d;
    }

    // Filters: a grid alone passes only the grid's units; a layer only its own.
    points.clear();
    EXPECT_TRUE(s->pickUnit(150.0, points, grid, nullptr, false));
    EXPECT_EQ(points, (std::vector<glm::vec3>{{150, 0, 0}}));
    points.clear();
    EXPECT_TRUE(s->pickUnit(50.0, points, nullptr, mesh->layers[1], false));
    EXPECT_EQ(points, (std::vector<glm::vec3>{{50, 20, 0}}));

    // The stored distance replaces the argument; hidden planes and units
    // give nothing; the list is appended to, not emptied.
    points.assign(1, glm::vec3(-1.0f));
    // The distance stored by the last call, 50, is used and 999 is ignored. The size of 2 is the
    // entry put in beforehand plus one hit, so callers that want fresh results must empty the list
    // themselves.
    EXPECT_TRUE(s->pickUnit(999.0, points, nullptr, mesh->layers[0], true));
    EXPECT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[1].x, 50.0f);
    // Distance 50 falls on A-B, so hiding that one plane leaves nothing to pick.
    s->planes[0]->render = false;
    points.clear();
    EXPECT_FALSE(s->pickUnit(50.0, points, nullptr, nullptr, false));
    s->planes[0]->render = true;
    // Unit 0 is the top layer on A-B; the other layer and the grid still answer.
    s->units[0].render = false;
    points.clear();
    EXPECT_TRUE(s->pickUnit(50.0, points, nullptr, nullptr, false));
    EXPECT_EQ(points.size(), 2u);

    // A unit's explosion shift: its source's level times the explosion value.
    mesh->layers[0]->explosionLevel = 2;
    grid->explPos = 1;
    // Three units per plane put the top layer on B-C at index 3 and the grid on B-C at 5. The
    // levels changed after the cut, so the shift is read from the source at the time of the call:
    // 2 * 10 = 20 and 1 * 10 = 10. A unit without a source is not shifted.
    EXPECT_FLOAT_EQ(s->units[3].explosionShift(10.0f), 20.0f);
    EXPECT_FLOAT_EQ(s->units[5].explosionShift(10.0f), 10.0f);
    EXPECT_FLOAT_EQ(CCSUnit().explosionShift(10.0f), 0.0f);
}

TEST(CrossSectionFile, WriterBytesAndRoundTrip)
{
    CProject project;
    CTriangleMesh* mesh = addMesh(project, {{"Top", 50.0f}});
    mesh->layers[0]->name = "Top 50%";
    CGrid* grid = addGrid(project, "G", 0.0);
    grid->name = "renamed G";   // the file follows a rename, as a borehole file does
    CCrossSection* s = addSection(project, {point(0, 0), point(100, 0)});
    cut(project, s);
    // Written with two decimals, 50.004 becomes 50.00, so the value read back below is exactly 50.
    s->units[0].sectionPoints[1].y = 50.004f;
    s->units.emplace_back();   // neither source nor plane

    // Each unit is written as source name, plane name, the two counts, then the section points and
    // after them the scene points. Every line starts with the unit's number and ends in CR LF,
    // except the closing EOF, which has no line end. A unit without source and plane keeps its
    // lines, with empty names.
    const std::string text = CCrossSectionFile::format(*s);
    EXPECT_EQ(text,
              "0 Top 50%\r\n0 A-B\r\n0 2 2\r\n"
              "0 0.00 50.00 0.00\r\n0 100.00 50.00 0.00\r\n"
              "0 0.00 50.00 0.00\r\n0 100.00 50.00 0.00\r\n"
              "1 renamed G\r\n1 A-B\r\n1 2 2\r\n"
              "1 0.00 0.00 0.00\r\n1 100.00 0.00 0.00\r\n"
              "1 0.00 0.00 0.00\r\n1 100.00 0.00 0.00\r\n"
              "2 \r\n2 \r\n2 0 0\r\nEOF");

    CCrossSection back;
    // The file holds plane names but no geometry, so the planes must exist and be named before
    // parsing; otherwise a unit's plane stays null.
    back.planes.push_back(std::make_unique<CPlane>(glm::vec3(0.0f), glm::vec3(100, 0, 0)));
    back.planes[0]->name = "A-B";
    CCrossSectionFile::parse(text, back, project);
    EXPECT_FALSE(back.modified);
    ASSERT_EQ(back.units.size(), 3u);
    EXPECT_EQ(back.units[0].sourceLayer, mesh->layers[0]);
    EXPECT_EQ(back.units[0].plane, back.planes[0].get());
    EXPECT_EQ(back.units[0].sectionPoints[1], glm::vec3(100, 50, 0));
    EXPECT_EQ(back.units[0].linePoints.size(), 2u);
    EXPECT_EQ(back.units[1].sourceGrid, grid);
    EXPECT_EQ(back.units[1].sourceLayer, nullptr);
    EXPECT_EQ(back.units[2].sourceGrid, nullptr);
    EXPECT_EQ(back.units[2].sourceLayer, nullptr);
    EXPECT_EQ(back.units[2].plane, nullptr);

    // A file of an earlier version named the sources by their names in
    // their files; those are still found.
    std::string earlier = text;
    // Only name was changed above, so "Top" and "G" now match nothing but nameInFile, the second
    // name tried.
    earlier.replace(earlier.find("Top 50%"), 7, "Top");
    earlier.replace(earlier.find("renamed G"), 9, "G");
    CCrossSection old;
    CCrossSectionFile::parse(earlier, old, project);
    ASSERT_EQ(old.units.size(), 3u);
    EXPECT_EQ(old.units[0].sourceLayer, mesh->layers[0]);
    EXPECT_EQ(old.units[1].sourceGrid, grid);

    // Names outside ASCII are written as ISO-8859-1 and found again.
    mesh->layers[0]->name = "Gr\xC3\xB6\xC3\x9F" "e";
    const std::string latin = CCrossSectionFile::format(*s);
    EXPECT_NE(latin.find("0 Gr\xF6\xDF" "e\r\n"), std::string::npos);
    CCrossSection again;
    CCrossSectionFile::parse(latin, again, project);
    EXPECT_EQ(again.units[0].sourceLayer, mesh->layers[0]);

    CCrossSection empty;
    EXPECT_EQ(CCrossSectionFile::format(empty), "EOF");
    CCrossSectionFile::parse("EOF", empty, project);
    EXPECT_TRUE(empty.units.empty());
}

// The line must bring its own line end; nothing is put between the copies.
static std::string repeatLine(const std::string& line, int n)
{
    std::string out;
    for (int k = 0; k < n; ++k)
        out += line;
    return out;
}

TEST(CrossSectionFile, ReaderGrammarAndHostileText)
{
    CProject project;
    CTriangleMesh* mesh = addMesh(project, {{"Top", 50.0f}});
    CCrossSection s;
    s.planes.push_back(std::make_unique<CPlane>(glm::vec3(0.0f), glm::vec3(100, 0, 0)));
    s.planes[0]->name = "A-B";

    struct Case
    {
        const char* what;
        std::string text;
        // Expected number of units, then the section and scene point counts of the first unit.
        // These and the two flags below are not looked at when no unit is expected.
        size_t units, section0, scene0;
        bool layer0, plane0;
    };
    // Counts are decimal: "010 01" means 10 and 1, so eleven point lines are used up. A count
    // larger than the text stops at the last line. A malformed point line still uses up its place:
    // with counts 2 and 1 the two bad lines fill the section's share and "0 4 5 6" becomes the
    // scene point. A change of the leading number starts a new unit, so 0, 1, 0 makes three.
    const Case cases[] = {
        {"a hexadecimal count is no count", "0 Top\n0 A-B\n0 0x2 1\n0 1 2 0\n0 3 4 0\nEOF", 1, 0, 0, true, true},
        {"a leading zero is still decimal", "0 Top\n0 A-B\n0 010 01\n" + repeatLine("0 1 2 0\n", 11) + "EOF", 1, 10, 1,
         true, true},
        {"lines after EOF", "0 Top\n0 A-B\n0 1 0\n0 1 2 0\nEOF\n1 Top\n1 A-B\n", 1, 1, 0, true, true},
        {"CR only", "0 Top\r0 A-B\r0 1 1\r0 1 2 0\r0 3 4 5\rEOF", 1, 1, 1, true, true},
        {"unknown source and plane", "0 Nothing\n0 X-Y\n0 0 0\nEOF", 1, 0, 0, false, false},
        {"extra point lines", "0 Top\n0 A-B\n0 1 0\n0 1 2 0\n0 9 9 9\n0 9 9 9\nEOF", 1, 1, 0, true, true},
        {"first unit numbered 3", "3 Top\n3 A-B\n3 0 0\nEOF", 1, 0, 0, true, true},
        {"huge counts", "0 Top\n0 A-B\n0 9223372036854775807 9223372036854775807\n0 1 2 3\nEOF", 1, 1, 0, true, true},
        {"counts out of range", "0 Top\n0 A-B\n0 99999999999999999999 1\n0 1 2 3\nEOF", 1, 0, 0, true, true},
        {"negative counts", "0 Top\n0 A-B\n0 -5 -7\n0 1 2 3\nEOF", 1, 0, 0, true, true},
        {"malformed point lines keep their place", "0 Top\n0 A-B\n0 2 1\n0 1 nan 3\n0 1\n0 4 5 6\nEOF", 1, 0, 1, true, true},
        {"no index, no blank, no EOF", "x Top\n0\n0 A-B\n0 1 1", 1, 0, 0, false, true},
        {"units 0, 1, 0", "0 Top\n1 Top\n0 Top\nEOF", 3, 0, 0, true, false},
        {"only EOF", "EOF", 0, 0, 0, false, false},
        {"empty text", "", 0, 0, 0, false, false},
    };
    for (const Case& c : cases)
    {
        // One section serves all the cases, so units are emptied here and modified is set to show
        // that parsing clears it, even for an empty text.
        s.units.clear();
        s.modified = true;
        CCrossSectionFile::parse(c.text, s, project);
        EXPECT_FALSE(s.modified) << c.what;
        ASSERT_EQ(s.units.size(), c.units) << c.what;
        if (c.units == 0)
            continue;
        EXPECT_EQ(s.units[0].sectionPoints.size(), c.section0) << c.what;
        EXPECT_EQ(s.units[0].linePoints.size(), c.scene0) << c.what;
        EXPECT_EQ(s.units[0].sourceLayer == mesh->layers[0], c.layer0) << c.what;
        EXPECT_EQ(s.units[0].plane == s.planes[0].get(), c.plane0) << c.what;
    }

    // A long index still leaves the names to just after the first blank.
    s.units.clear();
    // The text ends after the plane name, without counts or EOF, and the unit is still kept.
    CCrossSectionFile::parse("123456 Top\n123456 A-B\n", s, project);
    ASSERT_EQ(s.units.size(), 1u);
    EXPECT_EQ(s.units[0].sourceLayer, mesh->layers[0]);
    EXPECT_EQ(s.units[0].plane, s.planes[0].get());
}

TEST(CrossSectionFile, FilesStayInTheirFolder)
{
    TempDir dir;
    CProject project;
    addMesh(project, {{"Top", 50.0f}});
    CCrossSection* s = addSection(project, {point(0, 0), point(100, 0)});
    cut(project, s);
    const std::string path = dir.path + "/s.csf";
    ASSERT_TRUE(CCrossSectionFile::write(path, *s));
    // A successful write marks the section as saved; the failed one below must leave the flag
    // alone.
    EXPECT_FALSE(s->modified);
    EXPECT_EQ(readBytes(path), CCrossSectionFile::format(*s));

    CCrossSection back;
    back.planes.push_back(std::make_unique<CPlane>(glm::vec3(0.0f), glm::vec3(100, 0, 0)));
    back.planes[0]->name = "A-B";
    ASSERT_TRUE(CCrossSectionFile::read(path, back, project));
    EXPECT_EQ(back.units.size(), 1u);

    // A directory in the way: nothing written, the flag stays; a missing or
    // non-regular file reads as false and changes nothing.
    const std::string blocked = dir.path + "/blocked.csf";
    // A directory at the target path makes opening for writing fail even for root, which a
    // read-only file would not.
    ASSERT_EQ(mkdir(blocked.c_str(), 0777), 0);
    s->modified = true;
    EXPECT_FALSE(CCrossSectionFile::write(blocked, *s));
    EXPECT_TRUE(s->modified);
    EXPECT_FALSE(CCrossSectionFile::read(blocked, back, project));
    EXPECT_FALSE(CCrossSectionFile::read(dir.path + "/missing.csf", back, project));
    // The unit from the good read is still there, so a failed read returns before it touches the
    // section.
    EXPECT_EQ(back.units.size(), 1u);
}
