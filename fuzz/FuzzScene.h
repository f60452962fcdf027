#pragma once
// A small scene for the harnesses of the files that refer to it by name
// (the section and borehole unit files): a surface file with the layers
// "top" and "base" and a grid file "heights", imported once per process as
// the program imports them.
#include <cstdint>
#include <string>

#include <wx/string.h>

#include "FuzzSupport.h"
#include "model/CProject.h"
#include "model/WxUtf8.h"

namespace FuzzScene
{
inline const CProject& project()
{
    static const CProject* scene = [] {
        const std::string surface = "GOCAD TSurf 1\nHEADER {\nname:top\n}\n"
                                    "VRTX 1 0 0 0\nVRTX 2 10 0 1\nVRTX 3 0 10 2\nTRGL 1 2 3\nEND\n"
                                    "GOCAD TSurf 1\nHEADER {\nname:base\n}\n"
                                    "VRTX 1 0 0 -5\nVRTX 2 10 0 -5\nVRTX 3 0 10 -6\nTRGL 1 2 3\nEND\n";
        const std::string grid = "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 5\n"
                                 "NODATA_value -9999\n0 1 2\n3 -9999 5\n";
        const std::string surfacePath = FuzzSupport::writeInput(
            reinterpret_cast<const std::uint8_t*>(surface.data()), surface.size(), "scene/layers.ts");
        const std::string gridPath = FuzzSupport::writeInput(reinterpret_cast<const std::uint8_t*>(grid.data()),
                                                             grid.size(), "scene/heights.asc");
        auto* p = new CProject;  // kept to the end of the process
        p->importMesh(toWx(surfacePath), true, false);
        p->importGrid(toWx(gridPath));
        return p;
    }();
    return *scene;
}
} // namespace FuzzScene
