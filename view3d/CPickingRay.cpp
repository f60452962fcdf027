/*
 * Turns a mouse position into a 3D ray and tests the same position against shapes in window
 * pixels. Both ray builders make the camera recompute its matrices first, because unproject reads
 * projection, view and viewport from it, and then derive origin and direction from the near and
 * far points. The screen tests use only the mouse position and, for points and segments, the
 * tolerance, so they need no ray.
 */
#include "view3d/CPickingRay.h"

#include <cmath>
#include <cstdlib>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "view3d/COGLCamera.h"

void CPickingRay::unproject(const COGLCamera& camera, glm::vec3& nearPoint,
                            glm::vec3& farPoint) const
{
    const float wx = static_cast<float>(mouseX);
    // OpenGL counts window y from the bottom: with a height of 600, mouseY 100 becomes 500.
    const float wy = static_cast<float>(camera.height - mouseY);
    nearPoint = glm::unProject(glm::vec3(wx, wy, 0.0f), camera.view, camera.projection,
                               camera.viewport);
    farPoint = glm::unProject(glm::vec3(wx, wy, 0.9f), camera.view, camera.projection,
                              camera.viewport);
}

void CPickingRay::fromPerspectiveCamera(COGLCamera& camera, const glm::vec3& centre)
{
    camera.computeProjection(false, true);
    camera.computeViewMatrix(false, false);
    glm::vec3 n, f;
    unproject(camera, n, f);
    direction = f - n;
    // Adding centre undoes the shift of the drawn scene. The direction is a difference of two
    // points, so the shift cancels out there.
    origin = n + centre;
}

namespace
{
// v' = v + 2w (q.xyz x v) + 2 q.xyz x (q.xyz x v)
glm::vec3 rotate(const glm::quat& q, const glm::vec3& v)
{
    // Holds for a unit quaternion only. A quarter turn about z takes (1, 0, 0) to (0, 1, 0).
    const glm::vec3 u(q.x, q.y, q.z);
    const glm::vec3 t = glm::cross(u, v);
    return v + 2.0f * q.w * t + 2.0f * glm::cross(u, t);
}
} // namespace

void CPickingRay::fromOrthoCamera(COGLCamera& camera, const glm::vec3& centre)
{
    camera.updateViewOrientation();
    camera.computeProjection(true, false);
    camera.computeViewMatrix(true, false);
    glm::vec3 n, f;
    unproject(camera, n, f);
    // Runs from far to near, opposite to the perspective ray.
    glm::vec3 d = n - f;
    const float len = glm::length(d);
    // Coinciding points give a zero direction instead of a division by 0.
    d = len > 0.0f ? d / len : glm::vec3(0.0f);
    const float z0 = n.z;
    const glm::vec3 o = rotate(camera.typeRotation, glm::vec3(n.x, n.y, 0.0f));
    d = rotate(camera.typeRotation, d);
    // Only x and y of the near point were rotated; its unrotated depth z0 now goes onto the axis
    // that belongs to the camera type.
    switch (camera.type)
    {
    case 100:
        origin = glm::vec3(o.x, z0, -o.z);
        if (!camera.firstSide)
            d.y = -d.y;
        break;
    case 200:
        origin = glm::vec3(o.x, o.y, z0);
        if (camera.firstSide)
            d.z = -d.z;
        break;
    case 300:
        origin = glm::vec3(camera.firstSide ? -z0 : z0, o.y, -o.z);
        break;
    default:
        origin = o;
        break;
    }
    origin += centre;
    direction = d;
}

bool CPickingRay::isNearPoint(int x, int y) const
{
    // A square, borders included: with tolerance 10 an offset of 10 hits and 11 misses.
    return std::abs(x - mouseX) <= tolerance && std::abs(y - mouseY) <= tolerance;
}

bool CPickingRay::isInRect(int x1, int, int, int y2, int x3, int, int, int y4) const
{
    return x1 <= mouseX && mouseX <= x3 && y4 <= mouseY && mouseY <= y2;
}

namespace
{
// Whether a horizontal ray from (px, py) to the right crosses the edge.
bool crosses(double px, double py, double x1, double y1, double x2, double y2)
{
    // An end exactly at py counts as not above, so a corner shared by two edges is not counted
    // twice. Horizontal edges stop here too, which keeps y2 - y1 below from being 0.
    if ((y1 > py) == (y2 > py))
        return false;
    if (std::fabs(x2 - x1) < 1e-6)
        return px < x1;
    const double x = x1 + (py - y1) * (x2 - x1) / (y2 - y1);
    return px < x;
}
} // namespace

bool CPickingRay::isInQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) const
{
    const double px = mouseX, py = mouseY;
    int count = 0;
    count += crosses(px, py, x1, y1, x2, y2);
    count += crosses(px, py, x2, y2, x3, y3);
    count += crosses(px, py, x3, y3, x4, y4);
    count += crosses(px, py, x4, y4, x1, y1);
    return (count % 2) == 1;
}

bool CPickingRay::hitsSegment(int x1, int y1, int x2, int y2) const
{
    // The band of half-width tolerance around the segment, as a quadrilateral.
    const double dx = x2 - x1, dy = y2 - y1;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-6)
        return isNearPoint(x1, y1);
    // The segment's normal, scaled to tolerance. For (0, 0) to (100, 0) and tolerance 10 the
    // corners are (0, 10), (100, 10), (100, -10), (0, -10): (50, 9) hits, while (105, 0) misses
    // because the band ends flat at the end points.
    const double nx = -dy / len * tolerance, ny = dx / len * tolerance;
    return isInQuad(static_cast<int>(std::lround(x1 + nx)), static_cast<int>(std::lround(y1 + ny)),
                    static_cast<int>(std::lround(x2 + nx)), static_cast<int>(std::lround(y2 + ny)),
                    static_cast<int>(std::lround(x2 - nx)), static_cast<int>(std::lround(y2 - ny)),
                    static_cast<int>(std::lround(x1 - nx)), static_cast<int>(std::lround(y1 - ny)));
}
