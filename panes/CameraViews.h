#pragma once
// The six orthographic views of the camera panes and how a view ties an
// orthographic camera's pan offsets to the triple (a, b, c) the panes show
// in their "x", "y" and "z" fields.
#include <glm/glm.hpp>

class COGLCamera;

// In the order of the create-camera pane's view choice.
enum OrthoView
{
    VIEW_TOP = 0,
    VIEW_BOTTOM,
    VIEW_LEFT,
    VIEW_RIGHT,
    VIEW_FRONT,
    VIEW_BACK
};

// The view of an orthographic camera (type code and side flag); -1 for a
// perspective camera or an unknown type code.
int orthoViewOf(const COGLCamera& camera);
// Type code and side flag of the view (0..5); other values change nothing.
void setOrthoView(COGLCamera& camera, int view);
// Pan offsets for the triple:      top (a, c, b), bottom (a, -c, b),
// left (-c, b, a), right (c, b, a), front (a, b, c), back (-a, b, c).
glm::vec3 panFromTriple(int view, const glm::dvec3& triple);
// The inverse: the triple that pan offsets show in a view.
glm::dvec3 tripleFromPan(int view, const glm::vec3& pan);
// The field ("x" 0, "y" 1, "z" 2) the view fixes: the axis it looks along.
int fixedFieldOf(int view);
