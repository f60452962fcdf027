#pragma once

#include <string>

// Name of the surface a borehole or cross-section unit comes from: its
// source layer's name, else its source grid's, else "" (a unit whose source
// was lost, or the last unit of a "Bottom" borehole). Works for any unit
// type with sourceLayer and sourceGrid pointers; the caller includes the
// layer and grid headers.
template <class Unit>
std::string unitSourceName(const Unit& unit)
{
    if (unit.sourceLayer)
        return unit.sourceLayer->name;
    if (unit.sourceGrid)
        return unit.sourceGrid->name;
    return std::string();
}
