/*
 * Checks CFrustum against shapes whose position can be worked out by hand. Most tests share one
 * frustum from standard(), which sets the lens values first and then places the camera, and
 * compare the result codes of the point, sphere and box tests. In these cases 702 means wholly
 * inside, 701 partly inside and 700 outside. The remaining tests look at the stored lens values
 * and at the planes themselves.
 */
#include <gtest/gtest.h>

#include "model/CBoundingBox.h"
#include "model/CFrustum.h"

namespace
{
// Camera at the origin looking along -z: fov 90, ratio 2, near 1, far 100.
CFrustum standard()
{
    // With a field of view of 90 degrees the half height equals the distance, and ratio 2 makes
    // the half width twice that: 10 and 20 at distance 10. The z axis passed here points
    // backwards, against the view.
    CFrustum f;
    f.setInternals(90.0f, 2.0f, 1.0f, 100.0f);
    f.setFromAxes(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
    return f;
}

CBoundingBox box(glm::vec3 a, glm::vec3 b)
{
    CBoundingBox bb;
    bb.extendByPoint(a);
    bb.extendByPoint(b);
    // Called after both points are in, so that whatever it derives covers the whole box.
    bb.update();
    return bb;
}
} // namespace

TEST(Frustum, Internals)
{
    CFrustum f;
    EXPECT_EQ(f.planes[0].normal, glm::vec3(0.0f));
    EXPECT_EQ(f.position, glm::vec3(0.0f));
    f.setInternals(60.0f, 1.5f, 2.0f, 50.0f);
    // The angle is the full one in degrees, so 60 gives the tangent of 30, about 0.57735.
    EXPECT_NEAR(f.tanHalfFov, 0.57735, 1e-5);
    EXPECT_NEAR(f.sphereFactorY, 1.0 / std::cos(M_PI / 6.0), 1e-9);
    EXPECT_DOUBLE_EQ(f.sphereFactorX, 1.0);
    EXPECT_DOUBLE_EQ(f.ratio, 1.5);
    EXPECT_DOUBLE_EQ(f.nearDistance, 2.0);
    EXPECT_DOUBLE_EQ(f.farDistance, 50.0);
}

TEST(Frustum, PlanesFaceInwards)
{
    const CFrustum f = standard();
    const glm::vec3 inside(0.5f, -0.3f, -10.0f);
    // Planes 0 to 3 are the sides, which meet at the camera; near and far do not pass through it.
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_NEAR(glm::length(f.planes[k].normal), 1.0f, 1e-5f) << k;
        EXPECT_GT(CFrustum::planeDistance(f.planes[k], inside), 0.0f) << k;
        // Each side plane holds the position.
        if (k < 4)
        {
            EXPECT_NEAR(CFrustum::planeDistance(f.planes[k], f.position), 0.0f, 1e-5f) << k;
        }
    }
    // At distance 10 the limits are 10 up and 20 sideways, so these points lie just outside one
    // plane each.
    EXPECT_LT(CFrustum::planeDistance(f.planes[CFrustum::TOP], glm::vec3(0, 11, -10)), 0.0f);
    EXPECT_LT(CFrustum::planeDistance(f.planes[CFrustum::RIGHT], glm::vec3(21, 0, -10)), 0.0f);
    EXPECT_LT(CFrustum::planeDistance(f.planes[CFrustum::LEFT], glm::vec3(-21, 0, -10)), 0.0f);
    EXPECT_LT(CFrustum::planeDistance(f.planes[CFrustum::NEARP], glm::vec3(0, 0, -0.5f)), 0.0f);
    EXPECT_NEAR(CFrustum::planeDistance(f.planes[CFrustum::FARP], glm::vec3(0, 0, -90)), 10.0f, 1e-4f);
    // A plane that was never set has a zero normal and gives distance 0, neither in front nor
    // behind.
    CFrustum::Plane none;
    EXPECT_EQ(CFrustum::planeDistance(none, glm::vec3(1, 2, 3)), 0.0f);
}

TEST(Frustum, Points)
{
    const CFrustum f = standard();
    struct Case
    {
        glm::vec3 p;
        int result;
    };
    // A point is either in or out, so 701 does not occur, and both the near and far distances
    // count as inside.
    const Case cases[] = {
        {{0, 0, -1}, 702},       // exactly at the near distance
        {{0, 0, -0.999f}, 700},  // just nearer
        {{0, 0, -100}, 702},     // at the far distance
        {{0, 0, -100.01f}, 700},
        {{0, 9.9f, -10}, 702},   // half height at 10 is 10
        {{0, 10.1f, -10}, 700},
        {{0, -10.1f, -10}, 700},
        {{19.9f, 0, -10}, 702},  // half width at 10 is 20
        {{20.1f, 0, -10}, 700},
        {{-20.1f, 0, -10}, 700},
        {{0, 0, 10}, 700},       // behind
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.testPoint(c.p), c.result) << c.p.x << "," << c.p.y << "," << c.p.z;
}

TEST(Frustum, Spheres)
{
    const CFrustum f = standard();
    struct Case
    {
        glm::vec3 c;
        float r;
        int result;
    };
    // What counts is the distance square to the plane. The centre at height 12 is 2 above the edge
    // but only 2 / sqrt(2), about 1.41, from the top plane, still more than radius 1. At x = 25 it
    // is 5 / sqrt(5), about 2.24, against radius 2.
    const Case cases[] = {
        {{0, 0, -50}, 1, 702},
        {{0, 0, -102}, 5, 701},  // centre beyond far by less than the radius
        {{0, 0, -106}, 5, 700},
        {{0, 0, -1.5f}, 1, 701}, // crosses the near plane
        {{0, 0, 3}, 1, 700},     // behind
        {{0, 12, -10}, 1, 700},  // above
        {{0, 10, -10}, 1, 701},  // on the top plane
        {{25, 0, -10}, 2, 700},
        {{20, 0, -10}, 2, 701},
        {{-19, 0, -10}, 2, 701},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.testSphere(c.c, c.r), c.result) << c.c.x << "," << c.c.y << "," << c.c.z << " r " << c.r;
}

TEST(Frustum, Boxes)
{
    const CFrustum f = standard();
    EXPECT_EQ(f.testBox(box({-1, -1, -20}, {1, 1, -10})), 702);
    // All corners of this box lie outside the frustum, yet it must not be rejected, as no single
    // plane has the whole box behind it.
    EXPECT_EQ(f.testBox(box({-1000, -1000, -1000}, {1000, 1000, 1000})), 701); // contains the frustum
    EXPECT_EQ(f.testBox(box({-1, -1, 2}, {1, 1, 5})), 700);                    // behind the position
    EXPECT_EQ(f.testBox(box({-1, -1, -120}, {1, 1, -101})), 700);             // beyond far
    EXPECT_EQ(f.testBox(box({-1, 5, -20}, {1, 50, -10})), 701);               // through the top
    // The box reaches distance 12, where the half width is 24, so its nearest side at x = 30 stays
    // clear.
    EXPECT_EQ(f.testBox(box({30, -1, -12}, {40, 1, -10})), 700);              // off to the side
}
