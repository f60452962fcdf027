/*
 * Tests points, spheres and boxes against a camera's view volume. setInternals stores the scalars,
 * from which setFromAxes then builds the planes, so a later setInternals alone leaves the planes
 * stale. testPoint and testSphere ignore the planes and measure along the stored axes, while
 * testBox uses only the planes.
 */
#include "model/CFrustum.h"

#include "model/CBoundingBox.h"

#include <cmath>

void CFrustum::setInternals(float fov, float ratio_, float nearDist, float farDist)
{
    ratio = ratio_;
    nearDistance = nearDist;
    farDistance = farDist;
    // Half the angle, in radians: 60 degrees gives 30 degrees, a tangent of 0.577 and a
    // sphereFactorY of 1.155.
    const double half = double(fov) * M_PI / 360.0;
    tanHalfFov = std::tan(half);
    sphereFactorY = 1.0 / std::cos(half);
    sphereFactorX = 1.0;
}

void CFrustum::setFromAxes(const glm::vec3& p, const glm::vec3& Z, const glm::vec3& X, const glm::vec3& Y)
{
    position = p;
    axisX = X;
    axisY = Y;
    axisZ = Z;

    const float n = float(nearDistance);
    const float f = float(farDistance);
    const glm::vec3 nc = p - Z * n;
    const glm::vec3 fc = p - Z * f;
    const float nh = n * float(tanHalfFov);
    const float nw = nh * float(ratio);

    planes[NEARP] = {-Z, nc};
    planes[FARP] = {Z, fc};

    // Each side plane holds the position and one edge of the near rectangle:
    // its normal is perpendicular to the direction towards the edge and to
    // the edge itself, turned to face the inside (the near centre).
    const glm::vec3 points[4] = {nc + Y * nh, nc - Y * nh, nc - X * nw, nc + X * nw};
    // Same order as TOP, BOTTOM, LEFT and RIGHT, because k also indexes planes.
    const glm::vec3 edges[4] = {X, X, Y, Y};
    for (int k = 0; k < 4; ++k)
    {
        glm::vec3 normal = glm::cross(points[k] - p, edges[k]);
        const float len = glm::length(normal);
        // A near distance of 0 puts the points at p, so the cross product vanishes; the zero
        // normal makes planeDistance answer 0 and the plane rejects nothing.
        normal = len > 0.0f ? normal / len : glm::vec3(0.0f);
        if (glm::dot(normal, nc - points[k]) < 0.0f)
            normal = -normal;
        planes[k] = {normal, points[k]};
    }
}

float CFrustum::planeDistance(const Plane& plane, const glm::vec3& p)
{
    const float len = glm::length(plane.normal);
    if (!(len > 0.0f))
        return 0.0f;
    return glm::dot(plane.normal, p - plane.point) / len;
}

int CFrustum::testPoint(const glm::vec3& p) const
{
    const glm::vec3 v = p - position;
    // Z points backwards, so the negated projection is the depth ahead of the camera.
    const double dz = -double(glm::dot(v, axisZ));
    if (dz > farDistance || dz < nearDistance)
        return OUTSIDE;
    const double dy = glm::dot(v, axisY);
    const double h = dz * tanHalfFov;
    if (dy > h || dy < -h)
        return OUTSIDE;
    const double dx = glm::dot(v, axisX);
    const double w = h * ratio;
    if (dx > w || dx < -w)
        return OUTSIDE;
    return INSIDE;
}

int CFrustum::testSphere(const glm::vec3& centre, float radius) const
{
    const double r = radius;
    const glm::vec3 v = centre - position;
    int result = INSIDE;

    const double dz = -double(glm::dot(v, axisZ));
    if (dz > farDistance + r || dz < nearDistance - r)
        return OUTSIDE;
    if (dz > farDistance - r || dz < nearDistance + r)
        result = INTERSECT;

    const double dy = glm::dot(v, axisY);
    const double h = dz * tanHalfFov;
    // The top and bottom planes are slanted, so a perpendicular distance r spans r / cos(half)
    // along Y.
    double d = r * sphereFactorY;
    if (dy > h + d || dy < -h - d)
        return OUTSIDE;
    // INTERSECT is only noted, since the X test can still answer OUTSIDE.
    if (dy > h - d || dy < d - h)
        result = INTERSECT;

    const double dx = glm::dot(v, axisX);
    const double w = h * ratio;
    d = r * sphereFactorX;
    if (dx > w + d || dx < -w - d)
        return OUTSIDE;
    if (dx > w - d || dx < d - w)
        result = INTERSECT;
    return result;
}

int CFrustum::testBox(const CBoundingBox& box) const
{
    int result = INSIDE;
    for (const Plane& plane : planes)
    {
        // One plane with the getMax point behind it settles OUTSIDE; a getMin point behind leaves
        // later planes to decide.
        if (planeDistance(plane, box.getMax(plane.normal)) < 0.0f)
            return OUTSIDE;
        if (planeDistance(plane, box.getMin(plane.normal)) < 0.0f)
            result = INTERSECT;
    }
    return result;
}
