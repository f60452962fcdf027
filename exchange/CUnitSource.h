#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "model/CGrid.h"
#include "model/CTriangleLayer.h"
#include "model/UnitSourceName.h"

class CBorehole;

// What the writers read of the surface a cross-section or borehole unit
// comes from: its name and colour are those of its source layer, else of its
// source grid; a unit without a source (possible after a source was lost, or
// for the last unit of a "Bottom" borehole) has an empty name and black.
class CUnitSource
{
public:
    virtual ~CUnitSource() = default;

    template <class Unit>
    static std::string name(const Unit& unit)
    {
        return unitSourceName(unit);
    }

    // Red, green and blue (0..255).
    template <class Unit>
    static void colour(const Unit& unit, int rgb[3])
    {
        rgb[0] = rgb[1] = rgb[2] = 0;
        if (unit.sourceLayer)
            for (int k = 0; k < 3; ++k)
                rgb[k] = unit.sourceLayer->colour[k] & 0xff;
        else if (unit.sourceGrid)
        {
            rgb[0] = unit.sourceGrid->r & 0xff;
            rgb[1] = unit.sourceGrid->g & 0xff;
            rgb[2] = unit.sourceGrid->b & 0xff;
        }
    }

    // The length along the borehole that reaches its depth vertically, in
    // single precision (CBorehole::alongHoleLength): the depth for a
    // vertical, level or upward borehole, else
    // sqrt((depth / tan(dip))^2 + depth^2). Always finite for a finite depth.
    static float alongHoleLength(const CBorehole& borehole);
    // The first unit's top point plus the along-hole length times the
    // direction: where the drilled borehole ends.
    static glm::vec3 bottomPoint(const CBorehole& borehole);
};
