#include "model/CPlane.h"

#include "model/MathOp.h"

#include <cmath>

CPlane::CPlane(const glm::vec3& a, const glm::vec3& b)
    : A(a), B(b), C(b.x, b.y - 1000.0f, b.z)
{
    updateNormal();
}

void CPlane::updateNormal()
{
    C = glm::vec3(B.x, B.y - 1000.0f, B.z);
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

int CPlane::isWithinSegment(const glm::vec3& p, int code) const
{
    if (!valid)
        return -1;
    // Projection of P onto the segment in the horizontal (x, z) plane: the
    // plane is vertical, so a surface far below the line is still cut.
    const double sx = double(B.x) - double(A.x);
    const double sz = double(B.z) - double(A.z);
    const double len2 = sx * sx + sz * sz;
    if (!(len2 > 0.0))
        return -1;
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
    if (MathOp::isZero(signedDistance(p)))
        return isWithinSegment(p, START_ON);
    if (MathOp::isZero(signedDistance(q)))
        return isWithinSegment(q, END_ON);
    return NO_CUT;
}
