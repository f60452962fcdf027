#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "view3d/CGeoSphere.h"

// Tracking markers: one sphere at every point the cross-section viewer
// tracks, sized from the camera so that the markers keep a steady size on
// screen.
class CFCSGizmo : public CGeoSphere
{
public:
    CFCSGizmo();
    virtual ~CFCSGizmo();

    // Colour from the setting fcsColour.
    void updateColour();
    void updateScale(COGLCamera* camera);
    void draw(COGLCamera* camera);

    // Size factor for a camera: zoom / 5 for orthographic cameras; for a
    // perspective camera ten times the length of one pixel at the near plane,
    // but at least 1.
    static float scaleFor(COGLCamera& camera);

    float scale = 1.0f;
    // Tracked points in GL coordinates (scene minus centre, y not exaggerated).
    std::vector<glm::vec3> points;
};
