#pragma once

#include <vector>

#include <glm/vec3.hpp>

class CGrid;
class CTriangleLayer;

// One interval of a borehole: where the borehole line meets one surface layer
// or grid (its top point) down to where it meets the next one. It points at
// its source without owning it; the scene refuses to delete a source that a
// unit still uses. Copyable: a copy duplicates the point list.
class CBHUnit
{
public:
    CBHUnit() = default;
    virtual ~CBHUnit() = default;
    CBHUnit(const CBHUnit&) = default;
    CBHUnit& operator=(const CBHUnit&) = default;
    CBHUnit(CBHUnit&&) noexcept = default;
    CBHUnit& operator=(CBHUnit&&) noexcept = default;

    // Elevation of the top point (the sort key of a borehole's units).
    float elevation() const { return topPoint.y; }
    // Whether the unit has a tube to draw (two point pairs or more; units
    // below the drilled depth, and the last unit in "Bottom" mode, have none).
    bool hasTube() const { return points.size() >= 4; }

    // The surface layer this unit comes from, or null.
    CTriangleLayer* sourceLayer = nullptr;
    // The grid this unit comes from, or null.
    CGrid* sourceGrid = nullptr;
    // Where the borehole line meets the source, in scene coordinates.
    glm::vec3 topPoint{0.0f, 0.0f, 0.0f};
    // The unit's rectangle in the borehole view's frame as two triangles:
    // x = -/+ 0.05 x depth, y = elevation, z = 0. All zero without geometry.
    glm::vec3 quad[6] = {};
    // The tube of the 3D view: for each of 36 angles the top and the bottom
    // point offset by the turned axis vector (72 points), or none.
    std::vector<glm::vec3> points;
};
