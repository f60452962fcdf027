// The view frustum taken from a real camera of the view engine.
#include <gtest/gtest.h>

#include "model/CBoundingBox.h"
#include "model/CFrustum.h"
#include "view3d/COGLCamera.h"

// Places a camera at (10, 20, 30) that looks along minus z, loads it into a frustum and checks the
// copied fields, then the codes for a point, a sphere and a box.
TEST(Frustum, FromCamera)
{
    COGLCamera cam(800, 400);
    cam.fov = 90.0f;
    cam.near = 1.0f;
    cam.far = 100.0f;
    cam.eye = glm::vec3(10, 20, 30);
    cam.backAxis = glm::vec3(0, 0, 1);
    cam.leftAxis = glm::vec3(-1, 0, 0);
    cam.up = glm::vec3(0, 1, 0);
    CFrustum f;
    f.setFromCamera(cam);
    EXPECT_DOUBLE_EQ(f.ratio, double(cam.getAspectRatio()));
    EXPECT_EQ(f.position, cam.eye);
    EXPECT_EQ(f.axisX, cam.leftAxis);
    EXPECT_EQ(f.testPoint(glm::vec3(10, 20, 20)), 702);
    EXPECT_EQ(f.testPoint(glm::vec3(10, 20, 40)), 700);
    // The far plane lies at z = 30 - 100 = -70. The sphere reaches from -67 to -71 and crosses it,
    // hence 701.
    EXPECT_EQ(f.testSphere(glm::vec3(10, 20, -69), 2.0f), 701);
    CBoundingBox box;
    box.extendByPoint(glm::vec3(9, 19, 0));
    box.extendByPoint(glm::vec3(11, 21, 10));
    box.update();
    EXPECT_EQ(f.testBox(box), 702);
}
