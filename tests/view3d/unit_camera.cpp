// Camera model: depth range, projections, views, type rotations, model
// matrices with exaggeration, axes, and degenerate states without NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "view3d/COGLCamera.h"

namespace
{
// Takes p as a point (w = 1), so translations act on it. The division by w turns a perspective
// result into normalized device coordinates, where -1 to 1 is visible; for model and view matrices
// w stays 1 and the division changes nothing.
glm::vec3 apply(const glm::mat4& m, const glm::vec3& p)
{
    glm::vec4 r = m * glm::vec4(p, 1.0f);
    return glm::vec3(r) / r.w;
}

// Compares each component on its own with an absolute tolerance, so callers working with large
// coordinates pass a wider one.
void expectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// GLM indexes the column first, then the row. Infinity fails here as well as NaN.
bool allFinite(const glm::mat4& m)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

// Plain assignments recompute nothing, so a test that needs the rotation or axes of the new type
// must first call an update or compute method.
COGLCamera makeCamera(int type, bool firstSide = true, int w = 800, int h = 600)
{
    COGLCamera cam(w, h);
    cam.type = type;
    cam.firstSide = firstSide;
    return cam;
}
} // namespace

TEST(Camera, FreshCameraDefaults)
{
    COGLCamera cam(640, 480);
    EXPECT_EQ(cam.type, 0);
    EXPECT_TRUE(cam.firstSide);
    EXPECT_FALSE(cam.fixedView);
    EXPECT_FALSE(cam.anaglyph);
    EXPECT_EQ(cam.width, 640);
    EXPECT_EQ(cam.height, 480);
    EXPECT_FLOAT_EQ(cam.zoom, 1.0f);
    EXPECT_FLOAT_EQ(cam.exaggeration, 1.0f);
    EXPECT_FLOAT_EQ(cam.fov, 30.0f);
    EXPECT_FLOAT_EQ(cam.nearFraction, 0.01f);
    // The default eye stands one unit from the target; the depth range test below relies on this
    // distance.
    expectVec(cam.eye, {0, 0, 1});
    expectVec(cam.target, {0, 0, 0});
    expectVec(cam.up, {0, 1, 0});
    // With w = 1 a unit quaternion is the identity, so a fresh camera has no free rotation.
    EXPECT_FLOAT_EQ(cam.freeRotation.w, 1.0f);
    EXPECT_FLOAT_EQ(cam.getAspectRatio(), 640.0f / 480.0f);
}

TEST(Camera, DepthRangeAndPerspectiveProjection)
{
    COGLCamera persp = makeCamera(COGLCamera::Perspective);
    persp.setDepthRange(10.0f);
    // The value fits eye distance plus 1.2 times the scene size: 1 + 1.2 x 10 = 13.
    EXPECT_FLOAT_EQ(persp.far, 13.0f);
    persp.computeProjection(false, false);
    // The near plane lies 0.01 of the way to the target (1 away).
    const float n = 0.01f, f = 13.0f, t = std::tan(glm::radians(15.0f));
    // The field of view of 30 degrees is vertical, hence the half angle of 15 in t. The horizontal
    // term is also divided by the aspect ratio 800 / 600.
    EXPECT_NEAR(persp.projection[0][0], 1.0f / ((800.0f / 600.0f) * t), 1e-5f);
    EXPECT_NEAR(persp.projection[1][1], 1.0f / t, 1e-5f);
    EXPECT_NEAR(persp.projection[2][2], -(f + n) / (f - n), 1e-5f);
    // This entry copies -z into w, which is what makes apply divide by the distance from the eye.
    EXPECT_FLOAT_EQ(persp.projection[2][3], -1.0f);
    EXPECT_NEAR(persp.projection[3][2], -2.0f * f * n / (f - n), 1e-5f);
    EXPECT_FLOAT_EQ(persp.projection[3][3], 0.0f);
    // The near plane must land on depth -1 and the far plane on 1, the OpenGL clip range.
    EXPECT_NEAR(apply(persp.projection, {0, 0, -n}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(apply(persp.projection, {0, 0, -f}).z, 1.0f, 1e-4f);

    // A small object fitted into view in a scene a million times its size:
    // it lies between the planes (a near plane at 0.01 x far hid it), and so
    // does the scene's far side; a larger near fraction (the clipping pane)
    // moves the plane towards the target, never past far x fraction.
    struct Case
    {
        float distance, scene, fraction, near;
    };
    // (0.01 x 13 would be nearer than a millionth of far: 2.4.)
    for (const Case& c : {Case{13.0f, 2e6f, 0.01f, 2.4f}, Case{13.0f, 2e6f, 0.5f, 6.5f},
                          Case{1000.0f, 10.0f, 0.01f, 10.0f}, Case{1e-9f, 2e6f, 0.01f, 2.4f}})
    {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.scene << " " << c.fraction);
        COGLCamera cam = makeCamera(COGLCamera::Perspective);
        cam.setEye(0.0f, 0.0f, c.distance);
        cam.nearFraction = c.fraction;
        cam.setDepthRange(c.scene);
        // The tolerance is relative because far includes the eye distance: 13 + 1.2 x 2e6 =
        // 2400013, a millionth of which is 2.400013 and not exactly 2.4.
        EXPECT_NEAR(cam.perspectiveNear(cam.far), c.near, c.near * 1e-3f);
        cam.computeProjection(false, false);
        cam.computeViewMatrix(false, false);
        const glm::mat4 pv = cam.projection * cam.view;
        // In the last case the eye is 1e-9 from the target, far inside the near plane at 2.4, so
        // the target cannot be visible there.
        if (c.distance > 1.0f)
        {
            EXPECT_LT(std::fabs(apply(pv, {0, 0, 0}).z), 1.0f) << "the target is drawn";
        }
        // The point lies 1.1 scene sizes ahead of the eye. For 2e6 that is 2.2e6, short of the far
        // plane at about 2.4e6; for a scene of 10 it is 11, just beyond the near plane at 10.
        EXPECT_LT(std::fabs(apply(pv, {0, 0, c.distance - 1.1f * c.scene}).z), 1.0f) << "the far side is drawn";
    }

    for (int type : {100, 200, 300})
    {
        COGLCamera ortho = makeCamera(type);
        ortho.setDepthRange(10.0f);
        EXPECT_FLOAT_EQ(ortho.far, 20.0f);
        // An orthographic range is symmetric, twice the scene size to each side, and does not
        // depend on the eye distance.
        EXPECT_FLOAT_EQ(ortho.near, -20.0f);
    }
}

TEST(Camera, OrthographicViewShowsPanAndZoomAndDepthSlab)
{
    COGLCamera cam = makeCamera(COGLCamera::FrontBack, true, 800, 600);
    cam.zoom = 2.0f;
    cam.pan = glm::vec3(100.0f, 0.0f, 0.0f);
    const float s = 50.0f;
    cam.setDepthRange(s);
    cam.computeProjection(true, false);
    cam.computeViewMatrix(true, false);
    const glm::mat4 pv = cam.projection * cam.view;
    // Zoom counts scene units per pixel, so half of 800 pixels at zoom 2 covers 800 units. Around
    // the pan of 100 that gives -700 to 900; vertically 300 pixels give 600 to each side.
    EXPECT_NEAR(apply(pv, {-700, 0, 0}).x, -1.0f, 1e-4f);
    EXPECT_NEAR(apply(pv, {900, 0, 0}).x, 1.0f, 1e-4f);
    EXPECT_NEAR(apply(pv, {100, -600, 0}).y, -1.0f, 1e-4f);
    EXPECT_NEAR(apply(pv, {100, 600, 0}).y, 1.0f, 1e-4f);
    // Depth slab -2s .. 1.96s around the turned scene's centre, so a scene of
    // any size lies inside it (the eye stands 1000 in front).
    EXPECT_NEAR(apply(pv, {0, 0, -2.0f * s}).z, 1.0f, 1e-4f);
    // With s = 50 the slab runs from z = -100 at depth 1 to z = 98 at depth -1, so smaller z is
    // farther away.
    EXPECT_NEAR(apply(pv, {0, 0, 1.96f * s}).z, -1.0f, 1e-4f);
    EXPECT_LT(std::fabs(apply(pv, {0, 0, 0}).z), 1.0f);
}

TEST(Camera, PixelFrameHasOriginAtViewportCentre)
{
    COGLCamera cam = makeCamera(COGLCamera::Perspective, true, 200, 100);
    cam.computeProjection(true, true);
    cam.computeViewMatrix(true, true);
    const glm::mat4 pv = cam.projection * cam.view;
    const glm::vec3 lowerLeft = apply(pv, {-100, -50, 0});
    const glm::vec3 upperRight = apply(pv, {100, 50, 0});
    // The depth is compared with itself, which leaves x and y as the real check. One unit is one
    // pixel here, so a 200 x 100 viewport ends at 100 and 50 from its centre.
    expectVec(lowerLeft, {-1, -1, lowerLeft.z});
    expectVec(upperRight, {1, 1, upperRight.z});
    EXPECT_LT(std::fabs(lowerLeft.z), 1.0f);

    cam.fixedView = true;
    cam.computeViewMatrix(true, false);
    // A fixed view only moves the scene one unit away from the eye, without turning it.
    expectVec(apply(cam.view, {3, 4, 0}), {3, 4, -1});
}

TEST(Camera, TypeRotationsOfTheSixSides)
{
    struct Case
    {
        int type;
        bool first;
        float x, y, z, w;
    };
    // Quaternions hold the sine of half the angle in the axis part and the cosine in w. A quarter
    // turn about x gives 0.7071 for both; the negative w of the other side belongs to 270 degrees.
    // The half turn about y has w = cos(90 degrees), which in float is the tiny -4.37e-8. Type 0
    // stays at the identity even with the second side chosen.
    const Case cases[] = {
        {100, true, 0.70710677f, 0, 0, 0.70710677f},  {100, false, 0.70710677f, 0, 0, -0.70710677f},
        {200, true, 0, 0, 0, 1},                      {200, false, 0, 1, 0, -4.371139e-8f},
        {300, true, 0, 0.70710677f, 0, 0.70710677f},  {300, false, 0, 0.70710677f, 0, -0.70710677f},
        {400, true, 0, 0, 0, 1},                      {0, false, 0, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.first);
        COGLCamera cam = makeCamera(c.type, c.first);
        cam.updateViewOrientation();
        // Compared by component, so the sign matters: q and -q are the same rotation but would not
        // both pass.
        EXPECT_NEAR(cam.typeRotation.x, c.x, 1e-6f);
        EXPECT_NEAR(cam.typeRotation.y, c.y, 1e-6f);
        EXPECT_NEAR(cam.typeRotation.z, c.z, 1e-6f);
        EXPECT_NEAR(cam.typeRotation.w, c.w, 1e-6f);
    }
}

TEST(Camera, TopModelMatrixTurnsNorthUpAndAppliesExaggeration)
{
    COGLCamera cam = makeCamera(COGLCamera::TopBottom);
    cam.computeModelMatrix(0, 0, 0, false, false);
    expectVec(apply(cam.model, {1, 0, 0}), {1, 0, 0});
    // The quarter turn about x sends y to z, towards the viewer, and -z to y, so -z points up on
    // the screen.
    expectVec(apply(cam.model, {0, 1, 0}), {0, 0, 1});
    expectVec(apply(cam.model, {0, 0, -1}), {0, 1, 0});

    cam.exaggeration = 2.0f;
    cam.computeModelMatrix(0, 0, 0, false, false);
    expectVec(apply(cam.model, {0, 1, 0}), {0, 0, 2});

    // Translation first, then exaggeration, then the turn.
    cam.computeModelMatrix(0, -10, 0, false, false);
    // 11 - 10 = 1, stretched by 2 to 2, then turned onto z. Stretching before the translation
    // would give 22 - 10 = 12.
    expectVec(apply(cam.model, {0, 11, 0}), {0, 0, 2});

    // The front camera keeps the scene as it is, the exaggeration on y.
    COGLCamera front = makeCamera(COGLCamera::FrontBack);
    front.exaggeration = 3.0f;
    front.computeModelMatrix(1, 2, 3, false, false);
    // The y offset is stretched as well, 2 x 3 = 6, while x and z keep their offsets.
    expectVec(apply(front.model, {0, 0, 0}), {1, 6, 3});
}

TEST(Camera, FixedViewAndOrientationOnlyAndScaledModels)
{
    for (int type : {100, 200, 300, 400})
    {
        COGLCamera cam = makeCamera(type);
        cam.fixedView = true;
        cam.computeModelMatrix(5, 0, 0, false, true);
        // Exact equality is possible because a fixed view leaves a plain translation, with no
        // rotation whose rounding could show.
        EXPECT_EQ(cam.model, glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0)));
    }

    // Orientation only: translation after the rotation, no exaggeration.
    COGLCamera top = makeCamera(COGLCamera::TopBottom);
    top.exaggeration = 5.0f;
    top.computeModelMatrix(10, 0, 0, false, true);
    // The y axis turns to (0, 0, 1) and is then moved by 10 in x. With the exaggeration of 5
    // applied, z would be 5.
    expectVec(apply(top.model, {0, 1, 0}), {10, 0, 1});

    // A perspective camera turns by its look-at rotation.
    COGLCamera persp = makeCamera(COGLCamera::Perspective);
    persp.setEye(10, 0, 0);
    persp.computeModelMatrix(0, 0, 0, false, true);
    persp.computeViewMatrix(false, false);
    // The 3 x 3 part drops the translation of the view matrix, so just the two rotations are
    // compared.
    expectVec(apply(persp.model, {1, 0, 0}), glm::mat3(persp.view) * glm::vec3(1, 0, 0));

    COGLCamera front = makeCamera(COGLCamera::FrontBack);
    front.computeModelMatrixScaled(1, 2, 3, 4.0f);
    // Scaled first, then moved: 4 x 1 + 1 = 5, 4 x 1 + 2 = 6, 4 x 1 + 3 = 7.
    expectVec(apply(front.model, {1, 1, 1}), {5, 6, 7});

    front.setModelMatrix(1, 0, 0, 2.0f);
    // Scale 2 before the translation by 1 in x: 2 + 1 = 3, and 2 for y and z.
    expectVec(apply(front.model, {1, 1, 1}), {3, 2, 2});
}

TEST(Camera, PerspectiveAxesEyeAndTarget)
{
    COGLCamera cam = makeCamera(COGLCamera::Perspective);
    cam.setEye(0, 0, 1);
    cam.setTarget(0, 0, 0);
    // The back axis points from the target to the eye; seen from there, left is -x.
    expectVec(cam.backAxis, {0, 0, 1});
    expectVec(cam.leftAxis, {-1, 0, 0});
    expectVec(cam.up, {0, 1, 0});
    // Values unlike any expected result, so the check can tell whether getEye has written to them.
    float x = 7, y = 8, z = 9;
    cam.getEye(x, y, z);
    expectVec({x, y, z}, {0, 0, 1});

    COGLCamera ortho = makeCamera(COGLCamera::TopBottom);
    x = 7;
    y = 8;
    z = 9;
    ortho.getEye(x, y, z);
    ortho.getTarget(x, y, z);
    // For an orthographic type getEye and getTarget leave their arguments as they were, so callers
    // must set them beforehand.
    expectVec({x, y, z}, {7, 8, 9});
    ortho.updateAxes();
    // Up is -z for the top view, the same direction that the top model matrix turns to the top of
    // the screen.
    expectVec(ortho.up, {0, 0, -1});

    // The view looks from the eye at the target.
    cam.setEye(3000, 3000, 3000);
    cam.setDepthRange(100.0f);
    cam.computeViewMatrix(false, false);
    // The distance is about 5196, where float rounding is larger than the usual tolerance, hence
    // 0.05.
    expectVec(apply(cam.view, {0, 0, 0}), {0, 0, -glm::length(glm::vec3(3000))}, 0.05f);
}

TEST(Camera, NormalMatrixIsInverseTransposeOfModelView)
{
    COGLCamera cam = makeCamera(COGLCamera::FrontBack);
    cam.exaggeration = 2.0f;
    cam.computeModelMatrix(0, 0, 0, false, false);
    cam.computeViewMatrix(true, false);
    // Built from the current model and view matrices, so both must be computed before this call.
    const glm::mat3 n = cam.getNormalMatrix();
    // A surface y = x (normal (1, -1, 0)) stretched by 2 in y has normal (2, -1, 0).
    const glm::vec3 stretched = glm::normalize(n * glm::vec3(1, -1, 0));
    // The inverse transpose of a stretch by 2 in y halves y: (1, -1, 0) becomes (1, -0.5, 0),
    // which points the same way as (2, -1, 0).
    expectVec(stretched, glm::normalize(glm::vec3(2, -1, 0)));
}

TEST(Camera, DegenerateStatesNeverGiveNaN)
{
    // Eye on the target keeps the previous axes.
    COGLCamera cam = makeCamera(COGLCamera::Perspective);
    cam.setEye(0, 0, 10);
    const glm::vec3 back = cam.backAxis, left = cam.leftAxis, up = cam.up;
    // The direction from target to eye now has length zero and cannot be normalized, so the last
    // valid axes have to stay.
    cam.setEye(0, 0, 0);
    expectVec(cam.backAxis, back);
    expectVec(cam.leftAxis, left);
    expectVec(cam.up, up);
    cam.setDepthRange(0.0f);
    cam.computeProjection(false, false);
    cam.computeViewMatrix(false, false);
    cam.computeModelMatrix(0, 0, 0, false, true);
    EXPECT_TRUE(allFinite(cam.projection));
    EXPECT_TRUE(allFinite(cam.view));
    EXPECT_TRUE(allFinite(cam.model));
    // Even an empty scene needs a far plane in front of the eye, or the projection would divide by
    // zero.
    EXPECT_GT(cam.far, 0.0f);

    // Looking straight down.
    COGLCamera down = makeCamera(COGLCamera::Perspective);
    // The line of sight is parallel to the y axis here, so a cross product with world up would
    // vanish and give no left axis.
    down.setEye(0, 100, 0);
    down.computeViewMatrix(false, false);
    EXPECT_TRUE(allFinite(down.view));
    EXPECT_NEAR(glm::length(down.up), 1.0f, 1e-5f);
    expectVec(apply(down.view, {0, 0, 0}), {0, 0, -100}, 1e-3f);

    // Zero size, zero zoom, zero scene.
    COGLCamera ortho = makeCamera(COGLCamera::TopBottom, true, 0, 0);
    // Sizes below 1 are raised to 1, in the constructor and in setSize, so the aspect ratio never
    // divides by zero.
    EXPECT_EQ(ortho.width, 1);
    EXPECT_EQ(ortho.height, 1);
    ortho.setSize(0, -5);
    EXPECT_EQ(ortho.width, 1);
    EXPECT_EQ(ortho.height, 1);
    // Zero zoom would give the view no width, and zero exaggeration would flatten the model matrix
    // so that it has no inverse. The finite checks below cover both.
    ortho.zoom = 0.0f;
    ortho.setDepthRange(0.0f);
    ortho.exaggeration = 0.0f;
    ortho.computeProjection(true, false);
    ortho.computeViewMatrix(true, false);
    ortho.computeModelMatrix(0, 0, 0, false, false);
    EXPECT_TRUE(allFinite(ortho.projection));
    EXPECT_TRUE(allFinite(ortho.view));
    const glm::mat3 n = ortho.getNormalMatrix();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_TRUE(std::isfinite(n[c][r]));
}

TEST(Camera, ProjectAndUnprojectAreInverse)
{
    COGLCamera cam = makeCamera(COGLCamera::Perspective, true, 400, 300);
    cam.setEye(0, 0, 100);
    cam.setDepthRange(50.0f);
    // Window coordinates are derived from this rectangle of x, y, width and height, so it must be
    // set before projecting.
    cam.viewport = glm::vec4(0, 0, 400, 300);
    cam.computeProjection(false, false);
    cam.computeViewMatrix(false, false);
    cam.computeModelMatrix(0, 0, 0, false, false);
    const glm::vec3 win = cam.projectToWindow({0, 0, 0});
    // The target lies on the line of sight and so lands in the middle of the 400 x 300 viewport.
    expectVec(win, {200, 150, win.z});
    // Unprojection counts y from the top.
    const glm::vec3 back = cam.unprojectFromWindow({win.x, 300.0f - win.y, win.z});
    expectVec(back, {0, 0, 0}, 1e-2f);
    // Window depth runs from 0 to 1 and device depth from -1 to 1, hence the factor 2 and the
    // offset -1.
    expectVec(cam.getMVP() * glm::vec4(0, 0, 0, 1) / (cam.getMVP() * glm::vec4(0, 0, 0, 1)).w, {0, 0, win.z * 2 - 1});
}

TEST(Camera, RestoreViewTakesOnlyUsableStoredValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        // The first pair is what was stored, the second what the camera must hold afterwards. The
        // two values are judged separately: in the fourth case the zoom is taken although the
        // exaggeration is refused.
        float zoom, exaggeration;
        float expectZoom, expectExaggeration;
    } cases[] = {
        {2.5f, 3.0f, 2.5f, 3.0f},                          // both taken
        {0.0f, 0.0f, 0.7f, 1.5f},                          // zeros keep the camera's own
        {-1.0f, -2.0f, 0.7f, 1.5f},                        // negative zoom and exaggeration refused
        {1.0f, 2e4f, 1.0f, 1.5f},                          // an exaggeration out of range refused
        {nan, nan, 0.7f, 1.5f},                            // not numbers
        {inf, inf, 0.7f, 1.5f},                            // infinite
        {1e-9f, 1.0f, COGLCamera::kMinZoom, 1.0f},         // a tiny zoom is raised
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.zoom << " " << c.exaggeration);
        COGLCamera cam(100, 100);
        // Both differ from the default 1, so keeping the camera's own value can be told from
        // resetting it.
        cam.zoom = 0.7f;
        cam.exaggeration = 1.5f;
        cam.restoreView(glm::vec3(1, 2, 3), c.zoom, c.exaggeration);
        // The pan is taken in each case, even when zoom and exaggeration are both refused.
        expectVec(cam.pan, {1, 2, 3});
        EXPECT_FLOAT_EQ(cam.zoom, c.expectZoom);
        EXPECT_FLOAT_EQ(cam.exaggeration, c.expectExaggeration);
    }
}
