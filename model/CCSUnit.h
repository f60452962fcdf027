#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "model/CCutPoint.h"
#include "model/GLMeshHandles.h"

class CGrid;
class CPlane;
class CTriangleLayer;
class IDisplay;

// One cut of a cross section: where one section plane meets one surface
// layer or one grid. Exactly one of the two sources is set by the cutting
// (a unit read from a section file may have neither when its source is
// gone). The lists go through the stages of a cut: cut points (filled by the
// cutting) -> line points and ids (joined in pairs, one pair per segment) ->
// section points (the same segments unfolded into the section's 2D frame).
//
// Units are move-only and own their GL names: a moved-from unit is empty and
// holds none, so a unit list that grows never leaves two units with the same
// names. The section that holds its units frees their GL objects through its
// display (deleteBuffers) before it lets them go.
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

    // --- GL objects, through the display (its context current) ---
    // Vertex array and buffers, when the unit has none.
    void createBuffers(IDisplay* display);
    // Frees them (names back to 0).
    void deleteBuffers(IDisplay* display);
    // Uploads the arrays, making the objects first when needed; a GL error
    // is logged ("vao %d" when binding fails) and answers false.
    bool updateBuffer(IDisplay* display, const std::vector<float>& positions, const std::vector<float>& texCoords,
                      const std::vector<unsigned int>& indices);
    // buildArrays and updateBuffer.
    void buildGeometry(IDisplay* display);
    // Texture of the unit's source (the layer's, else the grid's; 0 without).
    unsigned int sourceTexture() const;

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
    // Vertex array with positions, texture coordinates and indices.
    GLMeshHandles gl;
    bool render = true;
};
