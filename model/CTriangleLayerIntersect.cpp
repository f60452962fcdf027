// Ray and plane intersection of a triangle layer: picking, drilling and
// section cutting. The answers are those of a scan of every triangle in list
// order (the first triangle hit in list order wins, not the nearest); a
// spatial index over x-z only skips triangles that cannot take part.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "model/CLayerSpatialIndex.h"
#include "model/CPlane.h"
#include "model/CTriangleLayer.h"
#include "model/MathOp.h"
#include "model/RayTriangle.h"

namespace
{
// Below this many triangles a plain scan is as fast as the index.
constexpr size_t kIndexFrom = 64;

inline bool cornersValid(const CTriangle& t, size_t n)
{
    return t.a >= 0 && t.b >= 0 && t.c >= 0 && static_cast<size_t>(t.a) < n &&
           static_cast<size_t>(t.b) < n && static_cast<size_t>(t.c) < n;
}
} // namespace

const CLayerSpatialIndex* CTriangleLayer::spatialIndex()
{
    if (!m_spatialIndex || !m_spatialIndex->matches(vertices, triangles))
    {
        auto index = std::make_shared<CLayerSpatialIndex>();
        index->build(vertices, triangles);
        m_spatialIndex = index;
    }
    return m_spatialIndex.get();
}

void CTriangleLayer::invalidateSpatialIndex()
{
    m_spatialIndex.reset();
}

bool CTriangleLayer::hasSpatialIndex() const
{
    return m_spatialIndex && m_spatialIndex->matches(vertices, triangles);
}

void CTriangleLayer::rayPlanePoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                   const glm::vec3& o, const glm::vec3& d)
{
    lastRayHit = RayTriangle::planePoint(p0, p1, p2, o, d);
}

// Corners of triangle i, lifted and stretched like the drawn layer when
// transformed is set.
static inline void layerCorners(const CTriangleLayer& layer, const CTriangle& t, bool transformed,
                                double e, float s, glm::vec3& a, glm::vec3& b, glm::vec3& c)
{
    a = layer.vertices[static_cast<size_t>(t.a)];
    b = layer.vertices[static_cast<size_t>(t.b)];
    c = layer.vertices[static_cast<size_t>(t.c)];
    if (transformed)
    {
        const double lift = layer.explosionLevel * e;
        a.y = static_cast<float>((a.y + lift) * s);
        b.y = static_cast<float>((b.y + lift) * s);
        c.y = static_cast<float>((c.y + lift) * s);
    }
}

int CTriangleLayer::intersectRayScan(const glm::vec3& o, const glm::vec3& d, bool transformed,
                                     double e, float s, bool useSecond, const glm::vec3& o2,
                                     const glm::vec3& d2)
{
    if (!visible || triangles.empty())
        return -1;
    const glm::vec3& ro = useSecond ? o2 : o;
    const glm::vec3& rd = useSecond ? d2 : d;
    const size_t nv = vertices.size();
    glm::vec3 a, b, c;
    for (size_t i = 0; i < triangles.size(); ++i)
    {
        const CTriangle& t = triangles[i];
        if (!cornersValid(t, nv))
            continue;
        layerCorners(*this, t, transformed, e, s, a, b, c);
        if (RayTriangle::hits(ro, rd, a, b, c))
        {
            rayPlanePoint(a, b, c, ro, rd);
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CTriangleLayer::intersectRay(const glm::vec3& o, const glm::vec3& d, bool transformed, double e,
                                 float s, bool useSecond, const glm::vec3& o2, const glm::vec3& d2)
{
    if (!visible || triangles.empty())
        return -1;
    if (triangles.size() < kIndexFrom)
        return intersectRayScan(o, d, transformed, e, s, useSecond, o2, d2);
    const glm::vec3& ro = useSecond ? o2 : o;
    const glm::vec3& rd = useSecond ? d2 : d;
    const CLayerSpatialIndex* index = spatialIndex();
    // No index over a layer whose extent is not finite: the scan still
    // answers for its finite triangles.
    if (index->empty())
        return intersectRayScan(o, d, transformed, e, s, useSecond, o2, d2);

    // Only the part of the ray within the layer's height range can hit.
    double lo = index->minY(), hi = index->maxY();
    if (transformed)
    {
        const double lift = explosionLevel * e;
        lo = (lo + lift) * s;
        hi = (hi + lift) * s;
        if (lo > hi)
            std::swap(lo, hi);
    }
    const double pad = 1e-4 * (std::fabs(lo) + std::fabs(hi)) + 1e-3;
    double t0 = 0.0, t1 = std::numeric_limits<double>::infinity();
    if (rd.y != 0.0f)
    {
        double s1 = (lo - pad - ro.y) / rd.y, s2 = (hi + pad - ro.y) / rd.y;
        if (s1 > s2)
            std::swap(s1, s2);
        t0 = std::max(t0, s1);
        t1 = std::min(t1, s2);
    }
    else if (ro.y < lo - pad || ro.y > hi + pad)
        return -1;
    if (!(t0 <= t1))
        return -1;

    const size_t nv = vertices.size();
    int best = INT_MAX;
    glm::vec3 a, b, c;
    index->forBinsAlong(glm::dvec3(ro), glm::dvec3(rd), t0, t1, 0.0,
                        [&](const int* items, size_t n) {
                            // Each bin lists its triangles in ascending order.
                            for (size_t k = 0; k < n && items[k] < best; ++k)
                            {
                                const CTriangle& t = triangles[static_cast<size_t>(items[k])];
                                layerCorners(*this, t, transformed, e, s, a, b, c);
                                if (RayTriangle::hits(ro, rd, a, b, c))
                                {
                                    best = items[k];
                                    break;
                                }
                            }
                            return true;
                        });
    if (best == INT_MAX)
        return -1;
    const CTriangle& t = triangles[static_cast<size_t>(best)];
    (void)nv;
    layerCorners(*this, t, transformed, e, s, a, b, c);
    rayPlanePoint(a, b, c, ro, rd);
    return best;
}

void CTriangleLayer::cutTriangle(const CPlane& plane, size_t i, std::vector<CCutPoint>& points)
{
    const CTriangle& t = triangles[i];
    const size_t nv = vertices.size();
    if (!cornersValid(t, nv))
        return;
    const glm::vec3& p0 = vertices[static_cast<size_t>(t.a)];
    const glm::vec3& p1 = vertices[static_cast<size_t>(t.b)];
    const glm::vec3& p2 = vertices[static_cast<size_t>(t.c)];
    if (MathOp::isZero(RayTriangle::heronArea(p0, p1, p2)))
        return;
    plane.cutTriangle(p0, p1, p2, static_cast<int>(i), points);
}

void CTriangleLayer::cutWithPlaneScan(const CPlane& plane, std::vector<CCutPoint>& points)
{
    if (!visible || triangles.empty() || !plane.isValid())
        return;
    for (size_t i = 0; i < triangles.size(); ++i)
        cutTriangle(plane, i, points);
}

void CTriangleLayer::cutWithPlane(const CPlane& plane, std::vector<CCutPoint>& points)
{
    if (!visible || triangles.empty() || !plane.isValid())
        return;
    if (triangles.size() < kIndexFrom)
    {
        cutWithPlaneScan(plane, points);
        return;
    }
    const CLayerSpatialIndex* index = spatialIndex();
    if (index->empty())
    {
        cutWithPlaneScan(plane, points);
        return;
    }
    // Cut points lie within the cutting tolerance of the segment (x-z); only
    // triangles whose footprint comes that close can give any.
    const double pad = 2.0 * MathOp::TOLERANCE +
                       1e-6 * std::max<double>({1.0, std::fabs(plane.A.x), std::fabs(plane.A.z),
                                        std::fabs(plane.B.x), std::fabs(plane.B.z)});
    std::vector<int> candidates;
    index->candidatesAlongSegment(plane.A, plane.B, pad, candidates);
    for (int i : candidates)
        cutTriangle(plane, static_cast<size_t>(i), points);
}
