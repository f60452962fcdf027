#pragma once

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

// One-sided ray/triangle test (Moeller-Trumbore) shared by every ray probe of
// the scene (picking, drilling, section end verticals). A triangle is hit only
// when its corners A, B, C run counter-clockwise seen from the ray's origin,
// so a downward ray meets only faces whose normal points up; the hit must lie
// at or after the origin (ray parameter t >= 0).
//
// glm's own intersectRayTriangle also accepts back faces and points behind the
// origin, so the test is written out here.
namespace RayTriangle
{
constexpr float kEpsilon = 1.1920929e-7f;

inline bool hits(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b,
                 const glm::vec3& c)
{
    const glm::vec3 e1 = b - a;
    const glm::vec3 e2 = c - a;
    const glm::vec3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    if (!(det >= kEpsilon))   // also refuses NaN
        return false;
    const float f = 1.0f / det;
    const glm::vec3 s0 = o - a;
    const float u = f * glm::dot(s0, p);
    if (u < 0.0f || u > 1.0f)
        return false;
    const glm::vec3 q = glm::cross(s0, e1);
    const float v = f * glm::dot(d, q);
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float t = f * glm::dot(e2, q);
    return t >= 0.0f;
}

// The point where the line o + t d meets the plane of P0, P1, P2 (n not
// normalised); each component computed as o_i + (d_i t) in single precision.
inline glm::vec3 planePoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                            const glm::vec3& o, const glm::vec3& d)
{
    const glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
    const float t = -glm::dot(n, o - p0) / glm::dot(n, d);
    return glm::vec3(o.x + d.x * t, o.y + d.y * t, o.z + d.z * t);
}

// Heron's area of a triangle from its edge lengths, as the cutting code uses
// it to skip triangles of (near) zero area.
inline double heronArea(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2)
{
    const double a = glm::length(p2 - p1);
    const double b = glm::length(p2 - p0);
    const double c = glm::length(p1 - p0);
    const double h = (a + b + c) / 2.0;
    const double s = h * (h - a) * (h - b) * (h - c);
    return s > 0.0 ? std::sqrt(s) : 0.0;
}
} // namespace RayTriangle
