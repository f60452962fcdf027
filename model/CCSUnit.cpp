#include "model/CCSUnit.h"

#include <utility>

#include "model/CGrid.h"
#include "model/CTriangleLayer.h"

CCSUnit::CCSUnit(CCSUnit&& other) noexcept
{
    *this = std::move(other);
}

CCSUnit& CCSUnit::operator=(CCSUnit&& other) noexcept
{
    if (this == &other)
        return *this;
    sourceLayer = other.sourceLayer;
    plane = other.plane;
    sourceGrid = other.sourceGrid;
    cutPoints = std::move(other.cutPoints);
    sectionPoints = std::move(other.sectionPoints);
    linePoints = std::move(other.linePoints);
    ids = std::move(other.ids);
    render = other.render;
    other.reset();
    return *this;
}

void CCSUnit::reset()
{
    sourceLayer = nullptr;
    plane = nullptr;
    sourceGrid = nullptr;
    cutPoints.clear();
    sectionPoints.clear();
    linePoints.clear();
    ids.clear();
    render = true;
}

void CCSUnit::buildArrays(std::vector<float>& positions, std::vector<float>& texCoords,
                          std::vector<unsigned int>& indices) const
{
    const size_t count = linePoints.size() + sectionPoints.size();
    positions.clear();
    texCoords.clear();
    indices.clear();
    positions.reserve(count * 3);
    texCoords.reserve(count * 2);
    indices.reserve(count);
    auto add = [&](const glm::vec3& p) {
        positions.push_back(p.x);
        positions.push_back(p.y);
        positions.push_back(p.z);
        texCoords.push_back(1.0f);
        texCoords.push_back(1.0f);
        indices.push_back(static_cast<unsigned int>(indices.size()));
    };
    for (const glm::vec3& p : linePoints)
        add(p);
    for (const glm::vec3& p : sectionPoints)
        add(p);
}

float CCSUnit::explosionShift(float explosionValue) const
{
    if (sourceGrid)
        return static_cast<float>(sourceGrid->explPos) * explosionValue;
    if (sourceLayer)
        return static_cast<float>(sourceLayer->explosionLevel) * explosionValue;
    return 0.0f;
}
