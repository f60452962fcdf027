#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "model/CCutPoint.h"

class CGrid;
class CPlane;
class CTriangleLayer;

// One cut of a cross section: where one section plane meets one surface
// layer or one grid. Exactly one of the two sources is set by the cutting
// (a unit read from a section file may have neither when its source is
// gone). The lists go through the stages of a cut: cut points (filled by the
// cutting) -> line points and ids (joined in pairs, one pair per segment) ->
// section points (the same segments unfolded into the section's 2D frame).
//
// Units are move-only: a moved-from unit is empty, so a unit list that grows
// never leaves two units with the same contents.
class CCSUnit
{
public:
    CCSUnit() = default;
    ~CCSUnit() = default;
    CCSUnit(const CCSUnit&) = delete;
    CCSUnit& operator=(const CCSUnit&) = delete;
    CCSUnit(CCSUnit&& other) noexcept;
    CCSUnit& operator=(CCSUnit&& other) noexcept;

    // Back to a new unit: no sources, no plane, empty lists, shown.
    void reset();

    // The unit's vertex arrays: all line points (the 3D view draws the
    // first m indices), then all section points (the section view draws the
    // next s); texture coordinate (1, 1) everywhere, indices 0, 1, 2, ...
    void buildArrays(std::vector<float>& positions, std::vector<float>& texCoords,
                     std::vector<unsigned int>& indices) const;

    // Explosion shift of the unit's source: its explosion level (grid first,
    // then layer) times the explosion value; 0 without a source.
    float explosionShift(float explosionValue) const;

    CTriangleLayer* sourceLayer = nullptr;
    CPlane* plane = nullptr;
    CGrid* sourceGrid = nullptr;
    std::vector<CCutPoint> cutPoints;
    // Pairs (distance along the section, elevation, 0), one pair per segment.
    std::vector<glm::vec3> sectionPoints;
    // The same segments in scene coordinates, as pairs of end points.
    std::vector<glm::vec3> linePoints;
    // For every line point the identity of the triangle it lies on.
    std::vector<int> ids;
    bool render = true;
};
