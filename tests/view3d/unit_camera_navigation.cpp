// Camera navigation: fitting, zoom and field-of-view steps, panning and the
// examine and walk turns, with the reference numbers of the design.
#include <gtest/gtest.h>

#include <cmath>

#include <wx/defs.h>

#include "view3d/COGLCamera.h"

namespace
{
// The default tolerance is wider than in the camera model tests because the reference numbers
// below are rounded to four decimals.
void expectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The type is set first, so that setEye and setTarget already work on a perspective camera.
COGLCamera perspective(const glm::vec3& eye, const glm::vec3& target, int w = 800, int h = 600)
{
    COGLCamera cam(w, h);
    cam.type = COGLCamera::Perspective;
    cam.setEye(eye.x, eye.y, eye.z);
    cam.setTarget(target.x, target.y, target.z);
    return cam;
}

COGLCamera ortho(int type, int w = 800, int h = 600)
{
    COGLCamera cam(w, h);
    cam.type = type;
    // Assigning the type does not touch the axes, so they are brought in line with it here.
    cam.updateAxes();
    return cam;
}
} // namespace

TEST(CameraFit, OrthographicZoomFromSmallerSide)
{
    COGLCamera a = ortho(COGLCamera::TopBottom, 800, 600);
    a.zoomToSize(300.0);
    // The size counts from the centre outwards: 300 units over half of the smaller side, 600 / 2
    // pixels, is 1 unit per pixel. Swapping the sides gives the same zoom.
    EXPECT_FLOAT_EQ(a.zoom, 1.0f);
    COGLCamera b = ortho(COGLCamera::FrontBack, 600, 800);
    b.zoomToSize(300.0);
    EXPECT_FLOAT_EQ(b.zoom, 1.0f);
    // An empty extent changes nothing.
    b.zoom = 3.0f;
    b.zoomToSize(0.0);
    b.zoomToSize(-5.0);
    // NaN fails every ordered comparison, so it needs its own case beside zero and negative sizes.
    b.zoomToSize(std::nan(""));
    EXPECT_FLOAT_EQ(b.zoom, 3.0f);
}

TEST(CameraFit, PerspectiveDistanceFromNarrowerAngle)
{
    struct Case
    {
        int w, h;
        // The distance is 100 / tan(half angle). At 800 x 600 the vertical 15 degrees are
        // narrower: 100 / 0.26795 = 373.2. At 300 x 600 the aspect ratio 0.5 halves the horizontal
        // tangent and doubles the distance to 746.4.
        double distance;
    } cases[] = {{800, 600, 373.2}, {300, 600, 746.4}};
    for (const Case& c : cases)
    {
        COGLCamera cam = perspective({10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 0.0f}, c.w, c.h);
        // The offset (3, 4, 0) has length 5, so fitting has to change the distance while keeping
        // the direction.
        cam.setEye(10.0f + 3.0f, 20.0f + 4.0f, 0.0f); // line of sight (0.6, 0.8, 0)
        cam.zoomToSize(100.0);
        const glm::vec3 d = cam.eye - cam.target;
        EXPECT_NEAR(glm::length(d), c.distance, 0.1) << c.w << "x" << c.h;
        expectVec(glm::normalize(d), {0.6f, 0.8f, 0.0f}, 1e-4f);
        expectVec(cam.target, {10.0f, 20.0f, 0.0f});
    }
}

TEST(CameraZoom, OrthographicSteps)
{
    COGLCamera cam = ortho(COGLCamera::TopBottom);
    cam.zoomStep(true, false, false);
    // Zooming in lowers the number, as fewer scene units then fall on a pixel.
    EXPECT_FLOAT_EQ(cam.zoom, 0.95f);
    cam.zoom = 1.0f;
    cam.zoomStep(false, true, true);
    EXPECT_FLOAT_EQ(cam.zoom, 1.05f);
}

TEST(CameraZoom, FieldOfViewLimits)
{
    COGLCamera cam = perspective({0, 0, 10}, {0, 0, 0});
    int steps = 0;
    for (int i = 0; i < 200; ++i)
    {
        const float before = cam.fov;
        cam.zoomStep(true, false, false);
        // Counts only calls that changed the angle; once the limit is reached the remaining ones
        // do nothing.
        if (cam.fov != before)
            ++steps;
    }
    // Steps of 0.5 degrees lead from 30 down to 0.5: 29.5 / 0.5 = 59.
    EXPECT_EQ(steps, 59);
    EXPECT_FLOAT_EQ(cam.fov, 0.5f);
    // From 0.5 up to 180 takes 359 such steps, so 1000 calls run well into the upper limit.
    for (int i = 0; i < 1000; ++i)
        cam.zoomStep(false, false, false);
    EXPECT_FLOAT_EQ(cam.fov, 180.0f);
    // The eye never moves in this mode.
    expectVec(cam.eye, {0, 0, 10});
}

TEST(CameraZoom, WalkStepsMoveTheEye)
{
    // in = true moves the eye away from the target, 5 % of the distance.
    COGLCamera cam = perspective({0, 0, 10}, {0, 0, 0});
    cam.zoomStep(true, true, false);
    expectVec(cam.eye, {0, 0, 10.5f});
    expectVec(cam.target, {0, 0, 0});
    cam = perspective({0, 0, 10}, {0, 0, 0});
    cam.zoomStep(false, true, false);
    expectVec(cam.eye, {0, 0, 9.5f});
    // With moveTarget both travel together and the distance stays.
    cam = perspective({0, 0, 10}, {0, 0, 0});
    cam.zoomStep(false, true, true);
    // 5 % of the distance 10 is 0.5; the target moves by the same vector.
    expectVec(cam.eye, {0, 0, 9.5f});
    expectVec(cam.target, {0, 0, -0.5f});
    EXPECT_NEAR(glm::length(cam.eye - cam.target), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cam.fov, 30.0f);
}

TEST(CameraPan, OrthographicInSceneUnits)
{
    COGLCamera cam = ortho(COGLCamera::TopBottom);
    cam.zoom = 2.0f;
    // A mouse movement to the right moves the view centre right.
    cam.panStep({10, 10, 0}, {13, 10, 0}, false, false);
    // Three pixels at zoom 2 are 6 scene units. The pan adds up over the following calls, so each
    // expected value builds on the one before.
    EXPECT_FLOAT_EQ(cam.pan.x, 6.0f);
    EXPECT_FLOAT_EQ(cam.pan.y, 0.0f);
    cam.panStep({0, 0, 0}, {0, 1, 0}, false, false);
    EXPECT_FLOAT_EQ(cam.pan.y, 2.0f);
    // Inversion turns the sense of each axis on its own.
    cam.panStep({0, 0, 0}, {1, 1, 0}, true, false);
    // From (6, 2), inverted x subtracts 2 and y still adds 2, giving (4, 4).
    EXPECT_FLOAT_EQ(cam.pan.x, 4.0f);
    EXPECT_FLOAT_EQ(cam.pan.y, 4.0f);
    cam.panStep({0, 0, 0}, {1, 1, 0}, false, true);
    EXPECT_FLOAT_EQ(cam.pan.x, 6.0f);
    EXPECT_FLOAT_EQ(cam.pan.y, 2.0f);
}

TEST(CameraPan, PerspectiveStepIgnoresLength)
{
    COGLCamera a = perspective({100, 50, 200}, {0, 0, 0});
    COGLCamera b = a;
    a.panStep({0, 0, 0}, {1, 0, 0}, false, false);
    b.panStep({0, 0, 0}, {100, 0, 0}, false, false);
    // Movements of 1 and 100 pixels end at the same place, since only the direction counts for a
    // perspective camera.
    expectVec(a.eye, b.eye, 1e-4f);
    expectVec(a.target, b.target, 1e-4f);
    // Horizontal movement keeps the height; the step is 0.5 % of the distance
    // towards the viewer's left for a movement to the right.
    const float dist = std::sqrt(100.0f * 100.0f + 50.0f * 50.0f + 200.0f * 200.0f);
    COGLCamera c = perspective({100, 50, 200}, {0, 0, 0});
    // Read before the step, because the expected shift is measured along the axis as it was then.
    const glm::vec3 left = c.leftAxis;
    c.panStep({0, 0, 0}, {5, 0, 0}, false, false);
    EXPECT_FLOAT_EQ(c.eye.y, 50.0f);
    EXPECT_FLOAT_EQ(c.target.y, 0.0f);
    // The target started at the origin, so its position is the shift itself: 0.005 x 229.1, about
    // 1.15 units.
    expectVec(c.target, 0.005f * dist * left, 1e-4f);
    // A vertical movement up moves down along up, and the key steps of the
    // canvas (origin to (0, 1)) move along up.
    COGLCamera d = perspective({0, 0, 10}, {0, 0, 0});
    d.panStep({0, 0, 0}, {0, 1, 0}, false, false);
    expectVec(d.target, {0, -0.05f, 0});
    d.panStep({0, 0, 0}, {0, 1, 0}, false, true);
    // The inverted step is as long as the first, 0.5 % of 10, and brings the target back.
    expectVec(d.target, {0, 0, 0});
    // No movement, no change.
    COGLCamera e = perspective({0, 0, 10}, {0, 0, 0});
    // Only z differs between the two positions, and it does not count as movement.
    e.panStep({4, 4, 0}, {4, 4, 9}, false, false);
    expectVec(e.eye, {0, 0, 10});
}

TEST(CameraRotate, ExamineOrbitsTheTarget)
{
    COGLCamera cam = perspective({0, 0, 10}, {0, 0, 0});
    cam.rotate({5, 0, 0}, {4, 0, 0}, false, false, false);
    // One pixel turns by one degree: 10 x sin(1) = 0.1745 and 10 x cos(1) = 9.9985.
    expectVec(cam.eye, {-0.1745f, 0.0f, 9.9985f});
    EXPECT_NEAR(glm::length(cam.eye - cam.target), 10.0f, 1e-4f);
    expectVec(cam.up, {0, 1, 0}, 1e-5f);
    expectVec(cam.target, {0, 0, 0}, 1e-6f);
    // invertX turns the other way.
    COGLCamera inv = perspective({0, 0, 10}, {0, 0, 0});
    inv.rotate({5, 0, 0}, {4, 0, 0}, false, true, false);
    expectVec(inv.eye, {0.1745f, 0.0f, 9.9985f});
    // A vertical movement tilts the eye by one degree.
    COGLCamera tilt = perspective({0, 0, 10}, {0, 0, 0});
    tilt.rotate({0, 0, 0}, {0, 1, 0}, false, false, false);
    // The absolute value checks the size of the tilt and leaves its direction open.
    EXPECT_NEAR(std::fabs(tilt.eye.y), 0.1745f, 1e-3f);
    EXPECT_NEAR(glm::length(tilt.eye), 10.0f, 1e-4f);
}

TEST(CameraRotate, WalkTurnsAboutTheEye)
{
    COGLCamera cam = perspective({0, 0, 10}, {0, 0, 0});
    cam.rotate({4, 0, 0}, {5, 0, 0}, true, false, false);
    expectVec(cam.eye, {0, 0, 10}, 1e-6f);
    // The target circles the eye at distance 10, so z becomes 10 - 9.9985 = 0.0015.
    expectVec(cam.target, {0.1745f, 0.0f, 0.0015f});
    // The look-at rotation follows the new direction.
    const glm::quat before = perspective({0, 0, 10}, {0, 0, 0}).lookAtRotation;
    // Equal unit quaternions have a dot product of 1. One degree of turn gives cos(0.5 degrees),
    // about 0.99996, a difference clearly above 1e-6.
    EXPECT_GT(std::fabs(glm::dot(before, cam.lookAtRotation) - 1.0f), 1e-6f);
    COGLCamera inv = perspective({0, 0, 10}, {0, 0, 0});
    inv.rotate({4, 0, 0}, {5, 0, 0}, true, true, false);
    expectVec(inv.target, {-0.1745f, 0.0f, 0.0015f});
}

TEST(CameraRotate, NothingForOrthographicOrNoMovement)
{
    COGLCamera top = ortho(COGLCamera::TopBottom);
    const COGLCamera before = top;
    top.rotate({0, 0, 0}, {1, 1, 0}, false, false, false);
    top.rotate({0, 0, 0}, {1, 1, 0}, true, false, false);
    expectVec(top.eye, before.eye);
    expectVec(top.target, before.target);
    COGLCamera cam = perspective({3, 4, 10}, {0, 0, 0});
    cam.rotate({7, 7, 0}, {7, 7, 0}, false, false, false);
    // Equal start and end points give no angle, and neither the orbit nor the walk turn may move
    // the camera then.
    cam.rotate({7, 7, 0}, {7, 7, 0}, true, false, false);
    expectVec(cam.eye, {3, 4, 10}, 1e-6f);
    expectVec(cam.target, {0, 0, 0}, 1e-6f);
}

TEST(CameraRotate, OrbitOverThePoleStaysFinite)
{
    COGLCamera cam = perspective({0, 0, 10}, {0, 0, 0});
    // 400 steps of one degree are more than a full circle, so the eye passes over both poles,
    // where the line of sight is parallel to the y axis.
    for (int i = 0; i < 400; ++i)
        cam.rotate({0, 0, 0}, {0, 1, 0}, false, false, false);
    EXPECT_TRUE(std::isfinite(cam.eye.x) && std::isfinite(cam.eye.y) && std::isfinite(cam.eye.z));
    // Rounding adds up over the 400 turns, hence the wider tolerance.
    EXPECT_NEAR(glm::length(cam.eye - cam.target), 10.0f, 1e-2f);
    // Up must not point downwards, even after the eye has crossed a pole.
    EXPECT_GE(cam.up.y, 0.0f);
}

TEST(CameraKeys, MoveByKey)
{
    COGLCamera cam = perspective({0, 0, 10}, {0, 0, 0});
    EXPECT_TRUE(cam.moveByKey(WXK_LEFT));
    // The eye looks along -z, so its left is -x.
    expectVec(cam.eye, {-0.6f, 0, 10});
    EXPECT_TRUE(cam.moveByKey(WXK_PAGEUP));
    EXPECT_NEAR(cam.eye.y, 0.6f, 1e-3f);
    // A key without a movement returns false, which tells the caller that it was not used.
    EXPECT_FALSE(cam.moveByKey('Q'));
}
