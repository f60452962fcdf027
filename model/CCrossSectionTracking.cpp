// Points of a cross section at a distance along it: the scene point under
// the section viewer's marker and the tracking points of the follow mode.
#include <cmath>

#include "model/CCrossSection.h"
#include "model/CObjects.h"
#include "model/RayTriangle.h"

// Adds up horizontal segment lengths, ignoring heights, until the segment holding the distance is
// reached, then interpolates inside it with y set to 0. For points at (x, z) = (0, 0), (3, 4) and
// (3, 10) the lengths are 5 and 6, so distance 7 lies 2 into the second segment and gives (3, 0,
// 6). Fewer than two points, or a distance at or past the end, give the zero vector, which callers
// cannot tell from a real point at the origin.
glm::vec3 CCrossSection::getPointAtDistance(const CCrossSection& section, double distance)
{
    const std::vector<CLinePoint>& points = section.linePoints;
    if (points.size() < 2)
        return glm::vec3(0.0f);
    double before = 0.0;
    for (size_t k = 0; k + 1 < points.size(); ++k)
    {
        const CLinePoint& a = points[k];
        const CLinePoint& b = points[k + 1];
        const double dx = double(b.x) - a.x;
        const double dz = double(b.z) - a.z;
        const double h = std::sqrt(dx * dx + dz * dz);
        if (distance < before + h)
        {
            // A segment of no horizontal length holds no distance.
            if (h <= 0.0)
                return glm::vec3(a.x, 0.0f, a.z);
            const double t = distance - before;
            return glm::vec3(static_cast<float>(a.x + dx / h * t), 0.0f, static_cast<float>(a.z + dz / h * t));
        }
        before += h;
    }
    return glm::vec3(0.0f);
}

// Hits are appended and the vector is not cleared, so the result speaks for this call only if
// points comes in empty.
bool CCrossSection::pickUnit(double distance, std::vector<glm::vec3>& points, const CGrid* gridFilter,
                             const CTriangleLayer* layerFilter, bool useStored)
{
    const double d = useStored ? static_cast<double>(trackingDistance) : distance;
    const float explosion = container ? container->getExplosionValue() : 0.0f;
    // The margin of 1 at both ends keeps the test triangle below from losing its height when the
    // section is flat.
    const float bottom = static_cast<float>(box3D.minimum.y + box3D.verticalOffset) - 1.0f;
    const float top = static_cast<float>(box3D.maximum.y + box3D.verticalOffset) + 1.0f;

    double before = 0.0;
    double after = 0.0;
    for (const auto& planePtr : planes)
    {
        const CPlane& plane = *planePtr;
        const glm::vec3& a = plane.A;
        const glm::vec3& b = plane.B;
        const float h = horizontalLength(plane);
        after += h;
        // Both comparisons are strict, so distance 0 matches no plane; h > 0 guards the divisions
        // below.
        if (plane.render && before < d && d < after && h > 0.0f)
        {
            const float t = static_cast<float>(d - before);
            const glm::vec3 p(a.x + (b.x - a.x) / h * t, 0.0f, a.z + (b.z - a.z) / h * t);
            for (const CCSUnit& unit : units)
            {
                if (unit.plane != &plane || !unit.render || unit.linePoints.size() == 1)
                    continue;
                // With a filter set, both sources must match: a grid filter alone accepts only
                // units whose sourceLayer is null.
                const bool passes = (!gridFilter && !layerFilter) ||
                                    (unit.sourceGrid == gridFilter && unit.sourceLayer == layerFilter);
                if (!passes)
                    continue;
                auto horizontal = [&a](const glm::vec3& q) {
                    const float dx = q.x - a.x;
                    const float dz = q.z - a.z;
                    return std::sqrt(dx * dx + dz * dz);
                };
                for (size_t j = 0; j + 1 < unit.linePoints.size(); j += 2)
                {
                    const glm::vec3& q0 = unit.linePoints[j];
                    const glm::vec3& q1 = unit.linePoints[j + 1];
                    const float h0 = horizontal(q0);
                    const float h1 = horizontal(q1);
                    // Passing this test means the segment has horizontal extent, so neither
                    // normalize below receives a zero vector.
                    if (!((h0 < t && t < h1) || (h1 < t && t < h0)))
                        continue;
                    const glm::vec3 s = glm::normalize(q1 - q0);
                    const glm::vec3 v = glm::normalize(glm::vec3(s.z, 0.0f, -s.x));
                    const glm::vec3 base(p.x, bottom, p.z);
                    // The triangle stands upright through p, square to the segment's horizontal
                    // direction, so its plane cuts the segment at p's x and z. A segment rising
                    // from height 10 to 18 between h0 = 2 and h1 = 6 is met at height 12 for t =
                    // 3.
                    const glm::vec3 c0 = base + 100.0f * v;
                    const glm::vec3 c1 = base - 100.0f * v;
                    const glm::vec3 apex(p.x, top, p.z);
                    if (!RayTriangle::hits(q0, s, c0, c1, apex))
                        continue;
                    glm::vec3 hit = RayTriangle::planePoint(c0, c1, apex, q0, s);
                    hit.y += unit.explosionShift(explosion);
                    points.push_back(hit);
                }
            }
        }
        before += planeLength(plane);
    }
    // Stored even when nothing was hit, so a later call with useStored repeats this distance.
    trackingDistance = static_cast<float>(d);
    return !points.empty();
}
