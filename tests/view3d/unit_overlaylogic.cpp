// Overlay logic without a display: coordinate-grid vertices, placements and
// labels; the axis gizmo's corners; the stereo eye matrices; the off-screen
// zoom; the size of the tracking markers.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "view3d/CCoordSysGrid.h"
#include "view3d/CFCSGizmo.h"
#include "view3d/COGLOffScreenCamera.h"
#include "view3d/COGLStereoCamera.h"
#include "view3d/CStandardCoordSysGizmo.h"

// ---------------------------------------------------------------- grid

TEST(CoordGrid, DefaultBoxVertexCounts)
{
    CCoordSysGrid grid(nullptr);
    std::vector<glm::vec3> v;
    int counts[3];
    // The three planes follow one another in v, and counts holds the vertices of each, so plane 1
    // starts at index counts[0] = 92.
    grid.buildVertices(v, counts);
    // Eight fixed vertices, then two for each grid line: 8 + 2 x 21 + 2 x 21 = 92. The other two
    // planes have 20 z lines instead of 21, which gives 90.
    EXPECT_EQ(counts[0], 92);
    EXPECT_EQ(counts[1], 90);
    EXPECT_EQ(counts[2], 90);
    EXPECT_EQ(v.size(), 272u);
    // The y-z plane's z lines stop at -1900: the 0.5 shortens the negative z
    // extent of 2000.
    EXPECT_FLOAT_EQ(v[92 + 8 + 42 + 38].z, -1900.0f);
    // z labels still run from k = 0 to 20.
    CCoordSysGrid::LabelOptions o;
    o.showZ = true;
    EXPECT_EQ(grid.labels(400, o).size(), 21u);
}

// Lines and labels are counted by different roundings, so their numbers can differ by one in
// either direction. The values here sit just beside a multiple of the spacing to pin both.
TEST(CoordGrid, ExtentsJustBelowASpacingMultiple)
{
    CCoordSysGrid grid(nullptr);
    ASSERT_TRUE(grid.setSpacing(10, 10, 10));
    grid.minX = 0.0;
    grid.maxX = 199.6;
    grid.minY = 0.0;
    grid.maxY = 50.0;
    grid.zAtMinNorthing = 0.0;
    grid.zAtMaxNorthing = -200.0;
    // Half a unit is added before the division: 199.6 + 0.5 = 200.1 holds 20 whole spacings of 10.
    // For z, -200 + 0.5 = -199.5 holds only 19.
    EXPECT_EQ(CCoordSysGrid::lineCount(grid.dX(), 10), 20); // 21 lines, the last at 200
    EXPECT_EQ(CCoordSysGrid::lineCount(grid.dZ(), 10), 19); // 0 .. -190
    std::vector<glm::vec3> v;
    int counts[3];
    grid.buildVertices(v, counts);
    EXPECT_FLOAT_EQ(v[8 + 2 * 20].x, 200.0f);
    CCoordSysGrid::LabelOptions o;
    o.showX = o.showZ = true;
    int xs = 0, zs = 0;
    for (const auto& l : grid.labels(400, o))
        (l.axis == 0 ? xs : zs)++;
    // Labels go without the half unit: 199.6 / 10 gives 19 whole steps, so the line at 200 has no
    // label, while z has a label at -200 but no line there.
    EXPECT_EQ(xs, 20); // i = 0 .. 19
    EXPECT_EQ(zs, 21); // k = 0 .. 20
}

TEST(CoordGrid, SpacingBelowOneIsRefused)
{
    CCoordSysGrid grid(nullptr);
    EXPECT_FALSE(grid.setSpacingX(0));
    EXPECT_FALSE(grid.setSpacingY(-5));
    // The axes are set one by one. The refused 0 leaves y at its default of 100, yet x and z still
    // take the 50, so a false result does not mean that nothing changed.
    EXPECT_FALSE(grid.setSpacing(50, 0, 50));
    EXPECT_EQ(grid.getSpacingX(), 50);
    EXPECT_EQ(grid.getSpacingY(), 100);
    EXPECT_EQ(grid.getSpacingZ(), 50);
}

TEST(CoordGrid, LineAndLabelCountsAreCapped)
{
    CCoordSysGrid grid(nullptr);
    // One is the smallest spacing accepted. With an x extent of 2e12 it would ask for 2e12 lines,
    // far more than an int can count or memory can hold.
    grid.setSpacing(1, 1, 1);
    grid.minX = -1e12;
    grid.maxX = 1e12;
    std::vector<glm::vec3> v;
    int counts[3];
    grid.buildVertices(v, counts);
    // Only the x lines reach the cap. The default height of 2000 at spacing 1 still gives its full
    // 2001 lines, so maxLines must not drop below 2000.
    EXPECT_EQ(counts[0], 8 + 2 * (CCoordSysGrid::maxLines + 1) + 2 * (2000 + 1));
    CCoordSysGrid::LabelOptions o;
    o.showX = true;
    EXPECT_EQ(grid.labels(400, o).size(), size_t(CCoordSysGrid::maxLines + 1));
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the cast.
    EXPECT_EQ(CCoordSysGrid::lineCount(NAN, 10), 0);
}

// The choice index is translated into a code that differs from plane to plane: index 0 is 1, 2 or
// 5 for XY, YZ and XZ. Indices 2 and 3 stand for both sides and neither, as the placements test
// shows.
TEST(CoordGrid, PlanePositionIndicesAndCodes)
{
    CCoordSysGrid grid(nullptr);
    grid.setPlanePositions(0, 0, 0);
    EXPECT_EQ(grid.getXYCode(), 1);
    EXPECT_EQ(grid.getYZCode(), 2);
    EXPECT_EQ(grid.getXZCode(), 5);
    grid.setPlanePositions(1, 1, 1);
    EXPECT_EQ(grid.getXYCode(), 0);
    EXPECT_EQ(grid.getYZCode(), 3);
    EXPECT_EQ(grid.getXZCode(), 4);
    grid.setPlanePositions(2, 3, 9); // 9 keeps the code
    EXPECT_EQ(grid.getXYCode(), 6);
    EXPECT_EQ(grid.getYZCode(), 7);
    EXPECT_EQ(grid.getXZCode(), 4);
    int a = -1, b = -1, c = -1;
    // The way back turns codes into indices again. XZ still has code 4 because the 9 was ignored,
    // so it reads as 1.
    grid.getPlanePositions(a, b, c);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 1);
}

TEST(CoordGrid, PlacementsOfBothSides)
{
    CCoordSysGrid grid(nullptr); // box -1000..1000, dZ = -2000
    grid.setPlanePositions(2, 2, 2);
    const glm::vec3 base(-1000.0f, -5.0f, 1000.0f);
    auto xy = grid.placements(0, 400, base);
    ASSERT_EQ(xy.size(), 2u);
    // The z is set outright, not added to the base: 1000 + dZ / 2 would give 0 here.
    EXPECT_FLOAT_EQ(xy[0].z, -1000.0f); // z = dZ / 2
    EXPECT_FLOAT_EQ(xy[1].z, 1000.0f);  // z = -dZ / 2
    auto xySide = grid.placements(0, 300, base);
    // -1000 + dZ = -3000, while z stays at the base's 1000.
    EXPECT_FLOAT_EQ(xySide[0].x, -3000.0f); // moved along x by dZ for a side camera
    EXPECT_FLOAT_EQ(xySide[0].z, 1000.0f);
    auto yz = grid.placements(1, 400, base);
    ASSERT_EQ(yz.size(), 2u);
    EXPECT_FLOAT_EQ(yz[0].x, -1000.0f);
    EXPECT_FLOAT_EQ(yz[1].x, 1000.0f);
    auto yzSide = grid.placements(1, 300, base);
    // For a side camera the second y-z plane stays at the base's x instead of moving to the far
    // side at 1000.
    EXPECT_FLOAT_EQ(yzSide[1].x, -1000.0f);
    auto xz = grid.placements(2, 400, base);
    // The base's y plus the box height: -5 + 2000 = 1995.
    EXPECT_FLOAT_EQ(xz[0].y, 1995.0f); // top
    EXPECT_FLOAT_EQ(xz[1].y, -5.0f);
    grid.setPlanePositions(3, 3, 3);
    EXPECT_TRUE(grid.placements(0, 400, base).empty());
    EXPECT_TRUE(grid.placements(2, 400, base).empty());
}

TEST(CoordGrid, LabelValuesAnchorsAndCameraTypes)
{
    CCoordSysGrid grid(nullptr);
    const CWorldFrame world(3500000.0, 5600000.0);
    CCoordSysGrid::LabelOptions o;
    o.showX = o.showY = o.showZ = true;
    o.xPosY = 1; // x labels at the bottom (yA = 0)
    auto all = grid.labels(400, o, world);
    // Labels come grouped by axis, 21 each: x from index 0, y from 21 and z from 42. The indices
    // below rely on that order.
    ASSERT_EQ(all.size(), 21u * 3);
    EXPECT_DOUBLE_EQ(all[0].value, -1000.0 + 3500000.0);
    EXPECT_FLOAT_EQ(all[0].anchor.y, 0.0f);
    EXPECT_DOUBLE_EQ(all[1].value, -900.0 + 3500000.0);
    EXPECT_DOUBLE_EQ(all[21].value, -1000.0); // elevations without reference
    // Anchors count from the grid's own corner, values from the world: the second y label has the
    // value -900 but sits at height 100.
    EXPECT_FLOAT_EQ(all[22].anchor.y, 100.0f);
    EXPECT_DOUBLE_EQ(all[42].value, 5600000.0 - 1000.0); // northing of the first z line
    EXPECT_DOUBLE_EQ(all[43].value, 5600000.0 - 900.0);
    // North is minus z, so the anchor moves to -100 while the northing grows by 100.
    EXPECT_FLOAT_EQ(all[43].anchor.z, -100.0f);
    EXPECT_FLOAT_EQ(all[43].anchor.y, 2000.0f); // zPosY 0: at the top

    // Counts the labels per axis for one camera type. An orthographic camera drops the axis it
    // looks along, whose labels would fall on one another: x for 300, y for 100, z for 200.
    auto axesOf = [&](int type) {
        int n[3] = {0, 0, 0};
        for (const auto& l : grid.labels(type, o, world))
            n[l.axis]++;
        return std::vector<int>{n[0], n[1], n[2]};
    };
    EXPECT_EQ(axesOf(300), (std::vector<int>{0, 21, 21}));
    EXPECT_EQ(axesOf(100), (std::vector<int>{21, 0, 21}));
    EXPECT_EQ(axesOf(200), (std::vector<int>{21, 21, 0}));
}

TEST(CoordGrid, LabelOffsets)
{
    CCoordSysGrid::LabelOptions o;
    int ox = 0, oy = 0;
    // x labels: centred; first side with xPosY 0 puts them half a line up.
    CCoordSysGrid::labelOffsets(0, 31, -13, 400, true, o, ox, oy);
    // Half the text width, cut towards zero: -31 / 2 = -15. The line height is passed as a
    // negative number, so -(-13) / 2 = 6 points the other way from the -19 below.
    EXPECT_EQ(ox, -15);
    EXPECT_EQ(oy, 6);
    CCoordSysGrid::labelOffsets(0, 31, -13, 400, false, o, ox, oy);
    EXPECT_EQ(oy, -19); // whole part of 1.5 x -13
    CCoordSysGrid::labelOffsets(0, 31, -13, 100, true, o, ox, oy); // chosen by xPosZ for a top view
    EXPECT_EQ(oy, -19);
    // y labels: right-aligned left of the line, or left-aligned beyond it.
    CCoordSysGrid::labelOffsets(1, 40, -13, 200, true, o, ox, oy);
    // A gap of 6 plus the whole text width, so that the text ends 6 before the line. With yPosX =
    // 1 it starts 6 after the line and the width no longer matters.
    EXPECT_EQ(ox, -6 - 40);
    EXPECT_EQ(oy, -6);
    o.yPosX = 1;
    CCoordSysGrid::labelOffsets(1, 40, -13, 200, true, o, ox, oy);
    EXPECT_EQ(ox, 6);
    // z labels on a side camera.
    CCoordSysGrid::labelOffsets(2, 40, -13, 300, true, o, ox, oy);
    EXPECT_EQ(ox, -20);
    EXPECT_EQ(oy, 6);
    CCoordSysGrid::labelOffsets(2, 40, -13, 400, true, o, ox, oy);
    EXPECT_EQ(ox, -6 - 40);
    EXPECT_EQ(oy, -6);
}

// ---------------------------------------------------------------- gizmo

TEST(AxisGizmo, CornerTable)
{
    struct Case
    {
        int corner, w, h, f;
        float x, y;
    };
    // Positions count from the window's centre. The left and bottom corners keep 30 from the edge
    // (-400 + 30 = -370), the right ones 45 (400 - 45 = 355). The top ones also subtract the last
    // argument: 300 - 30 - 14 = 256. Odd sizes keep their half: 500.5 - 45 = 455.5.
    const Case cases[] = {
        {1, 800, 600, 14, 355.0f, 256.0f}, {0, 800, 600, 14, -370.0f, 256.0f}, {2, 800, 600, 14, -370.0f, -270.0f},
        {3, 800, 600, 14, 355.0f, -270.0f}, {0, 800, 600, 30, -370.0f, 240.0f}, {1, 1001, 333, 14, 455.5f, 122.5f},
    };
    for (const Case& c : cases)
    {
        glm::vec2 p = CStandardCoordSysGizmo::cornerCentre(c.corner, c.w, c.h, 20.0f, c.f);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.corner;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.corner;
    }
}

TEST(AxisGizmo, CornerCodes)
{
    CStandardCoordSysGizmo g(nullptr);
    EXPECT_EQ(g.getCorner(), 2);
    // Corner 4 hides the gizmo but is stored like the others. Codes outside the range, such as 9
    // and -1, leave the stored corner as it is.
    g.setCorner(4);
    EXPECT_FALSE(g.isShown());
    EXPECT_EQ(g.getCorner(), 4);
    g.setCorner(9);
    EXPECT_EQ(g.getCorner(), 4);
    g.setCorner(1);
    EXPECT_TRUE(g.isShown());
    EXPECT_EQ(g.getCorner(), 1);
    g.setCorner(-1);
    EXPECT_EQ(g.getCorner(), 1);
}

TEST(AxisGizmo, LinesRunFromTenPercentToFullSize)
{
    // p holds three lines of two end points with three coordinates each: the z line at 0 to 5, x
    // at 6 to 11 and y at 12 to 17. Index 16 is therefore the y of the last end point.
    float p[18], t[12];
    CStandardCoordSysGizmo::geometry(20.0f, p, t);
    EXPECT_FLOAT_EQ(p[2], -2.0f); // z line towards north
    EXPECT_FLOAT_EQ(p[5], -20.0f);
    EXPECT_FLOAT_EQ(p[6], 2.0f);
    EXPECT_FLOAT_EQ(p[9], 20.0f);
    EXPECT_FLOAT_EQ(p[16], 20.0f);
}

// ---------------------------------------------------------------- stereo

namespace
{
// A camera 500 units in front of the origin, looking along minus z. It is returned by value, so a
// test can change its copy without touching the others.
COGLCamera perspective(int w, int h)
{
    COGLCamera c(w, h);
    c.type = COGLCamera::Perspective;
    c.setEye(0.0f, 0.0f, 500.0f);
    c.setTarget(0.0f, 0.0f, 0.0f);
    c.far = 1000.0f;
    return c;
}

// glm matrices are indexed by column first, so a failure message reads as column, row.
void expectMatNear(const glm::mat4& a, const glm::mat4& b, float eps)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a[i][j], b[i][j], eps) << i << "," << j;
}
} // namespace

TEST(StereoCamera, CopyScalesDepthRange)
{
    // The size given here is only a placeholder, since copyCamera takes over the window's size.
    COGLStereoCamera s(10, 10);
    s.copyCamera(perspective(800, 800));
    // Four times the far distance; the near plane, as the camera's own, 0.01
    // of the way to the target (500 away).
    EXPECT_FLOAT_EQ(static_cast<float>(s.stereoNear), 5.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(s.stereoFar), 4000.0f);
    EXPECT_EQ(s.width, 800);
}

TEST(StereoCamera, DefaultLeftEyeFrustumLiesRightOfTheAxis)
{
    COGLStereoCamera s(10, 10);
    s.copyCamera(perspective(600, 600));
    s.computeLeftEye();
    const glm::mat4& p = s.stereoProjection;
    // In a frustum matrix p[2][0] = (R + L) / (R - L) and p[0][0] = 2n / (R - L), so this quotient
    // reduces to L / n. Half the 30 degree opening is tan(15 deg) = 0.268, and the eye shifts it
    // by 1: 1 - 0.268 = 0.732 and 1 + 0.268 = 1.268.
    const double l = (p[2][0] - 1.0) / p[0][0]; // L / n
    const double r = (p[2][0] + 1.0) / p[0][0]; // R / n
    EXPECT_NEAR(l, 0.732, 0.001);
    EXPECT_NEAR(r, 1.268, 0.001);
    EXPECT_FLOAT_EQ(p[2][3], -1.0f);
    // Both eyes write to the same stereoProjection, and p refers to it. The left eye's values must
    // be read before this call.
    s.computeRightEye();
    const glm::mat4& q = s.stereoProjection;
    EXPECT_NEAR((q[2][0] - 1.0) / q[0][0], -1.268, 0.001);
    EXPECT_NEAR((q[2][0] + 1.0) / q[0][0], -0.732, 0.001);
}

TEST(StereoCamera, EyesAreShiftedAlongTheLeftAxis)
{
    COGLStereoCamera s(10, 10);
    s.copyCamera(perspective(600, 600)); // leftAxis (-1, 0, 0)
    s.computeLeftEye();
    // The left eye looks from s/2 to the viewer's right: the origin appears
    // 50 units to the left of its centre.
    glm::vec4 o = s.view * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(o.x, -50.0f, 1e-3);
    s.computeRightEye();
    o = s.view * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(o.x, 50.0f, 1e-3);
    // If the left eye's shift of +50 stayed in place, the right eye's -50 would cancel it and the
    // origin would appear at 0 instead of 50.
    EXPECT_FLOAT_EQ(s.eye.x, 0.0f); // eye and target put back
}

TEST(StereoCamera, ZeroSeparationEqualsMonoProjection)
{
    COGLStereoCamera s(10, 10);
    s.separation = 0.0;
    s.copyCamera(perspective(800, 600));
    s.computeLeftEye();
    // Copies, not references, because computeRightEye overwrites both matrices.
    const glm::mat4 left = s.stereoProjection;
    const glm::mat4 leftView = s.view;
    s.computeRightEye();
    expectMatNear(left, s.stereoProjection, 1e-6f);
    expectMatNear(leftView, s.view, 1e-4f);
    // Near is 0.01 x 500 = 5 and far is 4 x 1000 = 4000, the range that copyCamera sets.
    const glm::mat4 mono = glm::perspective(glm::radians(30.0f), 800.0f / 600.0f, 5.0f, 4000.0f);
    expectMatNear(left, mono, 1e-4f);
}

TEST(StereoCamera, OrthographicEyesShiftThePan)
{
    COGLCamera mono(800, 600);
    mono.type = COGLCamera::TopBottom;
    mono.zoom = 2.0f;
    mono.pan = glm::vec3(10.0f, 20.0f, 0.0f);
    mono.far = 500.0f;
    COGLStereoCamera s(10, 10);
    s.copyCamera(mono);
    s.computeLeftEye();
    COGLCamera shifted = mono;
    // The expected camera is built by hand: four times the far distance of 500, and the pan moved
    // by half the separation. The 50 is in world units and is not multiplied by the zoom of 2.
    shifted.far = 2000.0f;
    shifted.pan.x += 50.0f;
    shifted.computeViewMatrix(true, false);
    shifted.computeProjection(true, false);
    expectMatNear(s.view, shifted.view, 1e-4f);
    expectMatNear(s.stereoProjection, shifted.projection, 1e-6f);
    s.computeRightEye();
    // From +50 to -50 relative to the original pan.
    shifted.pan.x -= 100.0f;
    shifted.computeViewMatrix(true, false);
    expectMatNear(s.view, shifted.view, 1e-4f);
    EXPECT_FLOAT_EQ(s.pan.x, 10.0f);
}

TEST(StereoCamera, DegenerateSettingsGiveFiniteMatrices)
{
    COGLStereoCamera s(10, 10);
    COGLCamera cam = perspective(800, 600);
    // An empty depth range and a convergence of zero would each put a zero into a divisor of the
    // frustum formula, and one infinite or NaN element spoils every vertex it touches.
    cam.far = 0.0f; // no depth range yet
    s.convergence = 0.0;
    s.copyCamera(cam);
    s.computeLeftEye();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_TRUE(std::isfinite(s.computeMVP()[i][j])) << i << "," << j;
}

// ---------------------------------------------------------------- off-screen

TEST(OffScreenCamera, ZoomFollowsTheWindowsLongerSide)
{
    struct Case
    {
        int ww, wh, iw, ih;
        float zoom, expected;
    };
    // The zoom is scaled by the window's longer side over the image's: 2 x 800 / 1600 = 1 and 2 x
    // 800 / 1024 = 1.5625. The second window is upright, so its height counts.
    const Case cases[] = {{800, 600, 1600, 1600, 2.0f, 1.0f},
                          {600, 800, 1024, 1024, 2.0f, 1.5625f},
                          {800, 600, 1001, 333, 1.0f, 800.0f / 1001.0f}};
    for (const Case& c : cases)
    {
        COGLCamera window(c.ww, c.wh);
        window.type = COGLCamera::FrontBack;
        window.zoom = c.zoom;
        window.pan = glm::vec3(5.0f, 6.0f, 0.0f);
        window.far = 300.0f;
        COGLOffScreenCamera off(c.iw, c.ih);
        off.copyCamera(window);
        EXPECT_FLOAT_EQ(off.zoom, c.expected);
        EXPECT_EQ(off.width, c.iw);
        EXPECT_EQ(off.height, c.ih);
        EXPECT_FLOAT_EQ(off.pan.y, 6.0f);
        EXPECT_FLOAT_EQ(off.far, 300.0f);
        EXPECT_EQ(off.type, COGLCamera::FrontBack);
    }
}

TEST(OffScreenCamera, PerspectiveKeepsZoomFovAndPosition)
{
    COGLCamera window = perspective(800, 600);
    window.fov = 42.0f;
    window.zoom = 3.0f;
    window.anaglyph = true;
    COGLOffScreenCamera off(1600, 400);
    off.copyCamera(window);
    // In perspective the field of view sets the visible part, so the zoom is copied unscaled. The
    // aspect ratio comes from the image's own size, 1600 / 400 = 4, not from the window.
    EXPECT_FLOAT_EQ(off.zoom, 3.0f);
    EXPECT_FLOAT_EQ(off.fov, 42.0f);
    EXPECT_FLOAT_EQ(off.eye.z, 500.0f);
    EXPECT_TRUE(off.anaglyph);
    EXPECT_FLOAT_EQ(off.getAspectRatio(), 4.0f);
}

// ---------------------------------------------------------------- markers

TEST(TrackingMarkers, ScaleFromTheCamera)
{
    COGLCamera ortho(800, 600);
    ortho.type = COGLCamera::TopBottom;
    ortho.zoom = 2.0f;
    ortho.far = 1000.0f;
    // At zoom 2 one pixel covers 2 units, so a marker of 8 units is 4 pixels wide.
    EXPECT_FLOAT_EQ(CFCSGizmo::scaleFor(ortho) * 20.0f, 8.0f);

    // Perspective: ten times one pixel at the near plane.
    COGLCamera cam = perspective(800, 600);
    cam.far = 100000.0f; // near 1000: one pixel = 2 x 1000 x tan(15 deg) / 600
    // The 15 degrees are half the default opening of 30. One pixel is about 0.893 units here, so
    // the scale is about 8.93.
    const float pixel = 2.0f * 1000.0f * std::tan(glm::radians(15.0f)) / 600.0f;
    EXPECT_NEAR(CFCSGizmo::scaleFor(cam), 10.0f * pixel, 1e-2f);
    cam.far = 1000.0f; // near 10: one pixel is far below 0.1 units
    // Ten pixels would be only about 0.089 units; the pixel size is held at 0.1 or more, which
    // gives 10 x 0.1 = 1.
    EXPECT_FLOAT_EQ(CFCSGizmo::scaleFor(cam), 1.0f);
}
