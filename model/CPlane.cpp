/*
 * Builds the vertical plane through two points and collects the points where triangles meet it
 * between those points. updateNormal derives C, N and valid from A and B, so it must run again
 * after either changes. cutTriangle passes each edge to intersectEdge, which meets the endless
 * plane and has isWithinSegment reject what lies beyond A or B.
 */
#include "model/CPlane.h"

#include "model/CCutPoint.h"
#include "model/MathOp.h"
#include "model/RayTriangle.h"

#include <cmath>

CPlane::CPlane(const glm::vec3& a, const glm::vec3& b)
    : A(a), B(b), C(b.x, b.y - 1000.0f, b.z)
{
    updateNormal();
}

void CPlane::updateNormal()
{
    C = glm::vec3(B.x, B.y - 1000.0f, B.z);
    // The product is horizontal because C differs from B only in height. A (0, 0, 0) and B (10, 0,
    // 0) give (0, 0, 10000), so N becomes (0, 0, 1).
    const glm::vec3 n = glm::cross(C - A, B - A);
    const float len = glm::length(n);
    // A and B on one vertical line give no plane; keep a zero normal and
    // let every cut fail instead of producing NaNs.
    valid = std::isfinite(len) && len > 0.0f;
    N = valid ? n / len : glm::vec3(0.0f);
}

void CPlane::setName(char a, char b)
{
    name.clear();
    name += a;
    name += '-';
    name += b;
}

void CPlane::setName(const std::string& a, const std::string& b)
{
    name = a + '-' + b;
}

int CPlane::isWithinSegment(const glm::vec3& p, int code) const
{
    if (!valid)
        return -1;
    // Projection of P onto the segment in the horizontal (x, z) plane: the
    // plane is vertical, so a surface far below the line is still cut.
    const double sx = double(B.x) - double(A.x);
    const double sz = double(B.z) - double(A.z);
    const double len2 = sx * sx + sz * sz;
    // The negated comparison refuses a NaN length as well as zero.
    if (!(len2 > 0.0))
        return -1;
    // Fraction of the way from A to B: on a segment from x 0 to x 10 at one z, x 4 gives 0.4 and
    // passes, x 12 gives 1.2 and fails.
    const double t = ((double(p.x) - double(A.x)) * sx + (double(p.z) - double(A.z)) * sz) / len2;
    if (t < 0.0 || t > 1.0)
        return -1;
    return code;
}

float CPlane::signedDistance(const glm::vec3& p) const
{
    return glm::dot(N, p - A) / glm::length(N);
}

int CPlane::intersectEdge(const glm::vec3& p, const glm::vec3& q, glm::vec3& out) const
{
    if (!valid)
        return NO_CUT;
    const glm::vec3 d = q - p;
    const float denominator = glm::dot(N, d);
    if (MathOp::isZero(denominator))
    {
        // The edge runs parallel to the plane, so the distance of one end decides for the whole
        // edge.
        if (!MathOp::isZero(signedDistance(p)))
            return NO_CUT;
        const int r1 = isWithinSegment(p, 0);
        const int r2 = isWithinSegment(q, 0);
        if (r1 == 0 && r2 == 0)
            return EDGE_IN_PLANE;
        if (r1 == 0)
            return START_ON;
        if (r2 == 0)
            return END_ON;
        return NO_CUT;
    }
    const float t = glm::dot(N, A - p) / denominator;
    if (t > 0.0f && t < 1.0f)
    {
        const glm::vec3 cut = p + t * d;
        const int r = isWithinSegment(cut, CUT_INSIDE);
        if (r == CUT_INSIDE)
            out = cut;
        return r;
    }
    // A touch at an end falls outside the open range above; testing it by distance lets
    // cutTriangle tell a corner from a crossing.
    if (MathOp::isZero(signedDistance(p)))
        return isWithinSegment(p, START_ON);
    if (MathOp::isZero(signedDistance(q)))
        return isWithinSegment(q, END_ON);
    return NO_CUT;
}

void CPlane::cutTriangle(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, int id,
                         std::vector<CCutPoint>& points) const
{
    auto add = [&](const glm::vec3& p) { points.push_back(CCutPoint{p, A, id}); };

    // Where the section's two end verticals meet the triangle.
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    for (const glm::vec3& end : {A, B})
    {
        const glm::vec3 origin(end.x, 10000.0f, end.z);
        if (RayTriangle::hits(origin, down, p0, p1, p2))
            add(RayTriangle::planePoint(p0, p1, p2, origin, down));
    }

    glm::vec3 out;
    // Two edges share each corner, so these flags keep it from being added twice. With only p1 on
    // the plane, the first edge returns 3 and adds it; the second returns 2 and skips it.
    bool added0 = false, added1 = false, added2 = false;
    int code = intersectEdge(p0, p1, out);
    if (code == 0)
        add(out);
    if (code == 1 || code == 2)
    {
        add(p0);
        added0 = true;
    }
    if (code == 1 || code == 3)
    {
        add(p1);
        added1 = true;
    }
    code = intersectEdge(p1, p2, out);
    if (code == 0)
        add(out);
    if ((code == 1 || code == 2) && !added1)
        add(p1);
    if (code == 1 || code == 3)
    {
        add(p2);
        added2 = true;
    }
    code = intersectEdge(p2, p0, out);
    if (code == 0)
        add(out);
    if ((code == 1 || code == 2) && !added2)
        add(p2);
    if ((code == 1 || code == 3) && !added0)
        add(p0);
}
