// Picking rays of perspective and orthographic cameras.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "view3d/COGLCamera.h"
#include "view3d/CPickingRay.h"

namespace
{
COGLCamera orthoCamera(int type, bool firstSide, float zoom = 1.0f)
{
    COGLCamera cam(800, 600);
    cam.type = type;
    cam.firstSide = firstSide;
    cam.zoom = zoom;
    cam.setDepthRange(1000.0f);
    cam.viewport = glm::vec4(0, 0, 800, 600);
    return cam;
}

void expectVec(const glm::vec3& got, const glm::vec3& want, float tol = 1e-3f)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}
} // namespace

TEST(PickingRay, TopAndBottomCamerasPickStraightDownFromAbove)
{
    const glm::vec3 centre(100, 20, -300);
    for (bool first : {true, false})
    {
        COGLCamera cam = orthoCamera(100, first);
        CPickingRay ray;
        ray.mouseX = 400;
        ray.mouseY = 300;
        ray.fromOrthoCamera(cam, centre);
        SCOPED_TRACE(first);
        expectVec(ray.direction, glm::vec3(0, -1, 0));
        EXPECT_NEAR(ray.origin.x, centre.x, 1e-3f);
        EXPECT_NEAR(ray.origin.z, centre.z, 1e-3f);
        EXPECT_GT(ray.origin.y, centre.y + 900.0f);   // far above the scene
    }
    // Left edge of a top camera of width 800, zoom 2: 800 units west.
    COGLCamera cam = orthoCamera(100, true, 2.0f);
    CPickingRay ray;
    ray.mouseX = 0;
    ray.mouseY = 300;
    ray.fromOrthoCamera(cam, glm::vec3(0));
    EXPECT_NEAR(ray.origin.x, -800.0f, 1e-2f);
    // The top of the window is north (minus z).
    ray.mouseX = 400;
    ray.mouseY = 0;
    ray.fromOrthoCamera(cam, glm::vec3(0));
    EXPECT_NEAR(ray.origin.z, -600.0f, 1e-2f);
}

TEST(PickingRay, FrontLeftAndOtherOrthographicTypes)
{
    CPickingRay ray;
    ray.mouseX = 400;
    ray.mouseY = 300;
    for (bool first : {true, false})
    {
        COGLCamera front = orthoCamera(200, first);
        ray.fromOrthoCamera(front, glm::vec3(0));
        expectVec(ray.direction, glm::vec3(0, 0, -1));   // north, for front and back
    }
    COGLCamera left = orthoCamera(300, true);
    ray.fromOrthoCamera(left, glm::vec3(0));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(ray.origin.y, 0.0f, 1e-3f);

    // A type outside the table gets the plainly rotated origin (identity).
    COGLCamera other = orthoCamera(0, true);
    ray.mouseX = 500;
    ray.fromOrthoCamera(other, glm::vec3(1, 2, 3));
    EXPECT_NEAR(ray.origin.x, 101.0f, 1e-2f);
    EXPECT_NEAR(ray.origin.y, 2.0f, 1e-2f);
    EXPECT_NEAR(ray.origin.z, 3.0f, 1e-3f);
}

TEST(PickingRay, PerspectiveRayStartsAtTheNearPlaneAndIsNotNormalised)
{
    COGLCamera cam(800, 600);
    cam.type = 400;
    cam.setEye(0, 0, 100);
    cam.setTarget(0, 0, 0);
    cam.setDepthRange(1000.0f);
    cam.viewport = glm::vec4(0, 0, 800, 600);
    CPickingRay ray;
    ray.mouseX = 400;
    ray.mouseY = 300;
    const glm::vec3 centre(10, 20, 30);
    ray.fromPerspectiveCamera(cam, centre);
    // Straight ahead through the view's centre: along minus z from the eye.
    const glm::vec3 dir = glm::normalize(ray.direction);
    expectVec(dir, glm::vec3(0, 0, -1));
    EXPECT_GT(glm::length(ray.direction), 1.0f);
    const float nearDistance = cam.perspectiveNear(cam.far);
    EXPECT_FLOAT_EQ(nearDistance, 1.0f); // 0.01 of the way to the target
    expectVec(ray.origin, centre + glm::vec3(0, 0, 100 - nearDistance), 1e-2f);
    // A click right of the centre turns the ray to the east.
    ray.mouseX = 700;
    ray.fromPerspectiveCamera(cam, glm::vec3(0));
    EXPECT_GT(ray.direction.x, 0.0f);
}

TEST(PickingRay, ScreenSpaceTests)
{
    CPickingRay ray;
    ray.mouseX = 50;
    ray.mouseY = 50;
    EXPECT_TRUE(ray.isNearPoint(60, 40));
    EXPECT_FALSE(ray.isNearPoint(61, 50));
    EXPECT_TRUE(ray.isInRect(0, 100, 100, 100, 100, 0, 0, 0));
    EXPECT_FALSE(ray.isInRect(60, 100, 0, 100, 100, 0, 0, 0));
    EXPECT_TRUE(ray.isInQuad(0, 0, 100, 0, 100, 100, 0, 100));
    EXPECT_FALSE(ray.isInQuad(60, 0, 100, 0, 100, 100, 60, 100));
    EXPECT_TRUE(ray.hitsSegment(0, 55, 100, 55));
    EXPECT_FALSE(ray.hitsSegment(0, 70, 100, 70));
}
