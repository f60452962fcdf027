// Geometry of a borehole's units: the rectangles of the borehole viewer, the
// tube of the 3D view, the vertex arrays both are drawn from, and picking.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "model/CBorehole.h"
#include "model/RayTriangle.h"

double CBorehole::lengthAlong(double d) const
{
    return alongHoleLength(d, dipangle);
}

void CBorehole::computeUnitGeometry()
{
    for (CBHUnit& unit : m_units)
    {
        for (glm::vec3& corner : unit.quad)
            corner = glm::vec3(0.0f);
        unit.points.clear();
    }
    const size_t n = m_units.size();
    if (n == 0)
        return;
    const double top = topElevation;
    double d = depth;
    size_t end = n;
    if (layOrient == 1)
    {
        // The borehole ends at its last surface; each interval is named
        // after the surface at its bottom, so the last unit has none.
        d = top - m_units.back().elevation();
        depth = d;
        end = n - 1;
    }
    const double length = lengthAlong(d);
    const float h = static_cast<float>(0.05 * d);
    for (size_t i = 0; i < end; ++i)
    {
        CBHUnit& unit = m_units[i];
        const float y = unit.elevation();
        if (static_cast<float>(d) < top - y)
            break;   // this unit and every later one lie below the depth
        const glm::vec3 bottom = (i + 1 == n) ? m_units.front().topPoint + static_cast<float>(length) * direction
                                              : m_units[i + 1].topPoint;
        if (layOrient == 1)
        {
            unit.sourceLayer = m_units[i + 1].sourceLayer;
            unit.sourceGrid = m_units[i + 1].sourceGrid;
        }
        const float b = bottom.y;
        unit.quad[0] = glm::vec3(-h, y, 0.0f);
        unit.quad[1] = glm::vec3(-h, b, 0.0f);
        unit.quad[2] = glm::vec3(h, y, 0.0f);
        unit.quad[3] = glm::vec3(-h, b, 0.0f);
        unit.quad[4] = glm::vec3(h, b, 0.0f);
        unit.quad[5] = glm::vec3(h, y, 0.0f);

        unit.points.reserve(2 * TUBE_SIDES);
        for (int k = 0; k < TUBE_SIDES; ++k)
        {
            const float half = static_cast<float>(k) * 10.0f * 0.017453292f * 0.5f;
            const float s = std::sin(half);
            const glm::quat q = glm::normalize(glm::quat(std::cos(half), direction.x * s, direction.y * s, direction.z * s));
            const glm::vec3 turned = glm::inverse(q) * axisVector;
            unit.points.push_back(unit.topPoint + turned);
            unit.points.push_back(bottom + turned);
        }
    }
}

void CBorehole::buildGeometryArrays(std::vector<float>& positions, std::vector<float>& texCoords,
                                    std::vector<unsigned int>& indices)
{
    positions.clear();
    texCoords.clear();
    indices.clear();
    unsigned int next = 0;
    auto vertex = [&](const glm::vec3& p) {
        positions.insert(positions.end(), {p.x, p.y, p.z});
        texCoords.insert(texCoords.end(), {1.0f, 1.0f});
        indices.push_back(next++);
    };
    for (const CBHUnit& unit : m_units)
        for (const glm::vec3& corner : unit.quad)
            vertex(corner);

    boundingBox.reset();
    m_tubeRanges.assign(m_units.size(), IndexRange{});
    for (size_t i = 0; i < m_units.size(); ++i)
    {
        const CBHUnit& unit = m_units[i];
        // Pairs (top ring point k, bottom ring point k); the pair after the
        // last is pair 0. A unit read from a file may hold any count.
        const size_t pairs = unit.points.size() / 2;
        if (!unit.hasTube())
            continue;
        m_tubeRanges[i].first = next;
        m_tubeRanges[i].count = static_cast<unsigned int>(6 * pairs);
        for (size_t k = 0; k < pairs; ++k)
        {
            const size_t k1 = (k + 1) % pairs;
            const glm::vec3& topK = unit.points[2 * k];
            const glm::vec3& botK = unit.points[2 * k + 1];
            const glm::vec3& topK1 = unit.points[2 * k1];
            const glm::vec3& botK1 = unit.points[2 * k1 + 1];
            vertex(topK);
            vertex(botK);
            vertex(topK1);
            vertex(botK);
            vertex(botK1);
            vertex(topK1);
            boundingBox.extendByPoint(topK);
            boundingBox.extendByPoint(botK);
            boundingBox.extendByPoint(topK1);
            boundingBox.extendByPoint(botK1);
        }
    }
    boundingBox.update();
}

CBHUnit* CBorehole::pickUnit(const glm::vec3& origin, const glm::vec3& dir)
{
    for (CBHUnit& unit : m_units)
        if (RayTriangle::hits(origin, dir, unit.quad[0], unit.quad[1], unit.quad[2]) ||
            RayTriangle::hits(origin, dir, unit.quad[3], unit.quad[4], unit.quad[5]))
            return &unit;
    return nullptr;
}
