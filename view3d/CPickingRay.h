#pragma once

#include <glm/vec3.hpp>

class COGLCamera;

// A ray through the scene under a mouse position of a canvas, for one
// camera: the window point is un-projected at the depths 0 and 0.9 with the
// camera's own projection, view and viewport. The caller writes mouseX and
// mouseY (window pixels, y from the top) and then builds the ray.
class CPickingRay
{
public:
    CPickingRay() = default;
    virtual ~CPickingRay() = default;

    // centre: the point the caller's scene was shifted by for drawing.
    // direction is not normalised (the un-projected segment).
    void fromPerspectiveCamera(COGLCamera& camera, const glm::vec3& centre);
    // direction has unit length.
    void fromOrthoCamera(COGLCamera& camera, const glm::vec3& centre);

    // Screen-space tests on the mouse position and the tolerance.
    bool isNearPoint(int x, int y) const;
    // Axis-parallel rectangle; reads x1, y2, x3 and y4 only.
    bool isInRect(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) const;
    // Even-odd crossing test against the quadrilateral's four edges.
    bool isInQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) const;
    // Within tolerance pixels of the segment.
    bool hitsSegment(int x1, int y1, int x2, int y2) const;

    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f};
    int mouseX = 0;
    int mouseY = 0;
    int tolerance = 10;

private:
    // The mouse point un-projected at window depths 0 and 0.9.
    void unproject(const COGLCamera& camera, glm::vec3& nearPoint, glm::vec3& farPoint) const;
};
