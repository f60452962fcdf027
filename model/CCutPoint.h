#pragma once

#include <glm/vec3.hpp>

// One point where a section plane meets a surface or grid: the point in scene
// coordinates, the first point A of the plane that made it, and the identity
// of the triangle it lies on (equal for all points of one triangle of one
// layer or grid, rising with the triangle's position). The section code joins
// points of equal identity into segments.
struct CCutPoint
{
    glm::vec3 point{0.0f};
    glm::vec3 planeA{0.0f};
    int triangleId = -1;
};
