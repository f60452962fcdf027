#pragma once
// Plain records of the project file groups whose live objects belong to the
// 3D canvas (lights, coordinate grid). The project reader and writer move
// them between the document and the canvas; the groups' own code works on
// these records only, so it runs and is tested without a GL context.
#include <string>

#include <glm/vec4.hpp>
#include <wx/colour.h>

// One light of the canvas's lighting as the project file stores it. The
// defaults are those of a newly made light.
struct ProjectLight
{
    std::string name = "light";
    bool active = true;
    bool directional = true;
    double multiplier = 1.0;
    double constAtt = 1.0;
    double linAtt = 0.2;
    double quadAtt = 0.2;
    glm::vec4 position{0.0f, 0.0f, 2.0f, 1.0f};
    glm::vec4 target{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 diffuse{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec4 ambient{0.1f, 0.1f, 0.1f, 0.1f};
};

// The coordinate grid's own values (its display settings live in the
// program settings). Plane positions are the choices 0..3 of the grid pane
// (0, 1: one side, 2: both sides, 3: hidden).
struct ProjectCoordGrid
{
    wxColour xyColour{255, 255, 255};
    wxColour xzColour{255, 255, 255};
    wxColour yzColour{255, 255, 255};
    int spacing[3] = {100, 100, 100};
    // xy, yz, xz; a value read outside 0..3 is handed on and ignored there.
    int planePositions[3] = {0, 1, 0};
    double maxValues[3] = {1000.0, 1000.0, -1000.0};
    double minValues[3] = {-1000.0, -1000.0, 1000.0};

    // Set by the reader for a plane whose colour it changed.
    bool xyColourChanged = false;
    bool xzColourChanged = false;
    bool yzColourChanged = false;
};
