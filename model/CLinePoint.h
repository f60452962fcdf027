#pragma once

#include <string>

// One point of a cross section's line, in scene coordinates. The section
// rewrites the name (A, B, ... by position, a borehole point followed by a
// line feed and the borehole's name). bhIndex is the index of the borehole
// in the scene's borehole list whose position the point takes, -1 for a
// point placed with the mouse or typed. A preview point is the temporary
// last point that follows the mouse while the line is built.
struct CLinePoint
{
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int bhIndex = -1;
    bool preview = false;
};
