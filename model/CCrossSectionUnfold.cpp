// Cross-section units after the cut: joining cut points into segments,
// unfolding the segments into the section's 2D frame, the boxes and the
// vertex arrays of the vertical lines.
#include <cmath>

#include "model/CCrossSection.h"

void CCrossSection::connectUnitSegments()
{
    for (CCSUnit& unit : units)
    {
        const std::vector<CCutPoint>& cut = unit.cutPoints;
        // The cutting appends all points of one triangle together, so the
        // points sharing a triangle form one run; every pair i < j within a
        // run is a segment, in the order a scan of all pairs would find them.
        size_t start = 0;
        while (start < cut.size())
        {
            size_t end = start + 1;
            while (end < cut.size() && cut[end].triangleId == cut[start].triangleId)
                ++end;
            for (size_t i = start; i < end; ++i)
                for (size_t j = i + 1; j < end; ++j)
                {
                    unit.linePoints.push_back(cut[i].point);
                    unit.linePoints.push_back(cut[j].point);
                    unit.ids.push_back(cut[i].triangleId);
                    unit.ids.push_back(cut[j].triangleId);
                }
            start = end;
        }
        unit.cutPoints.clear();
        unit.cutPoints.shrink_to_fit();
    }
}

float CCrossSection::horizontalLength(const CPlane& plane)
{
    const float dx = plane.B.x - plane.A.x;
    const float dz = plane.B.z - plane.A.z;
    return std::sqrt(dx * dx + dz * dz);
}

float CCrossSection::planeLength(const CPlane& plane)
{
    const glm::vec3 d = plane.B - plane.A;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

double CCrossSection::totalPlaneLength() const
{
    double sum = 0.0;
    for (const auto& plane : planes)
        sum += planeLength(*plane);
    return sum;
}

double CCrossSection::lineDistance(size_t k) const
{
    double d = 0.0;
    for (size_t i = 0; i + 1 <= k && i + 1 < linePoints.size(); ++i)
    {
        const CLinePoint& a = linePoints[i];
        const CLinePoint& b = linePoints[i + 1];
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, dz = double(b.z) - a.z;
        d += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return d;
}

void CCrossSection::projectUnits()
{
    // Offset of each plane: the summed lengths of the planes before it.
    std::vector<double> offsets(planes.size(), 0.0);
    for (size_t k = 1; k < planes.size(); ++k)
        offsets[k] = offsets[k - 1] + planeLength(*planes[k - 1]);

    for (CCSUnit& unit : units)
    {
        const int planeIndex = findPlaneIndex(unit.plane);
        std::vector<glm::vec3> points;
        points.swap(unit.linePoints);
        std::vector<int> ids;
        ids.swap(unit.ids);
        unit.sectionPoints.clear();
        if (planeIndex < 0 || ids.size() != points.size())
            continue;
        const double offset = offsets[static_cast<size_t>(planeIndex)];
        const glm::vec3 a = unit.plane->A;
        auto h = [&a](const glm::vec3& p) {
            const float dx = p.x - a.x;
            const float dz = p.z - a.z;
            return std::sqrt(dx * dx + dz * dz);
        };
        for (size_t k = 0; k + 1 < points.size(); ++k)
        {
            if (ids[k] != ids[k + 1])
                continue;
            const glm::vec3 s0(static_cast<float>(offset + h(points[k])), points[k].y, 0.0f);
            const glm::vec3 s1(static_cast<float>(offset + h(points[k + 1])), points[k + 1].y, 0.0f);
            unit.sectionPoints.push_back(s0);
            unit.sectionPoints.push_back(s1);
            unit.linePoints.push_back(points[k]);
            unit.linePoints.push_back(points[k + 1]);
            unit.ids.push_back(ids[k]);
            unit.ids.push_back(ids[k + 1]);
            // Both ends of every segment widen the boxes, so they enclose
            // every point drawn.
            box3D.extendByPoint(points[k]);
            box3D.extendByPoint(points[k + 1]);
            box2D.extendByPoint(s0);
            box2D.extendByPoint(s1);
        }
    }

    // The 2D frame always spans the whole line, at least at the top.
    const float top = static_cast<float>(box2D.maximum.y + box2D.verticalOffset);
    box2D.extendByPoint(glm::vec3(0.0f, top, 0.0f));
    box2D.extendByPoint(glm::vec3(static_cast<float>(totalPlaneLength()), top, 0.0f));
    box2D.update();
    box3D.update();
}

void CCrossSection::buildSectionLineArrays(std::vector<float>& positions, std::vector<float>& texCoords,
                                           std::vector<unsigned int>& indices) const
{
    positions.clear();
    texCoords.clear();
    indices.clear();
    const float top3 = static_cast<float>(box3D.maximum.y + box3D.verticalOffset);
    const float bottom3 = static_cast<float>(box3D.minimum.y + box3D.verticalOffset);
    const float top2 = static_cast<float>(box2D.maximum.y + box2D.verticalOffset);
    const float bottom2 = static_cast<float>(box2D.minimum.y + box2D.verticalOffset);
    auto add = [&](float x, float y, float z) {
        positions.insert(positions.end(), {x, y, z});
        texCoords.insert(texCoords.end(), {1.0f, 1.0f});
        indices.push_back(static_cast<unsigned int>(indices.size()));
    };
    for (const CLinePoint& p : linePoints)
    {
        add(p.x, top3, p.z);
        add(p.x, bottom3, p.z);
    }
    for (size_t k = 0; k < linePoints.size(); ++k)
    {
        const float d = static_cast<float>(lineDistance(k));
        add(d, top2, 0.0f);
        add(d, bottom2, 0.0f);
    }
}
