/*
 * Translates between a camera's type code and side flag, a view number, and the two coordinate
 * forms of its pan. orthoViewOf and setOrthoView are inverses for views 0 to 5, as are
 * panFromTriple and tripleFromPan up to float rounding. The conversions treat an unlisted view,
 * including the -1 of a perspective camera, as the front view.
 */
#include "panes/CameraViews.h"

#include "view3d/COGLCamera.h"

int orthoViewOf(const COGLCamera& camera)
{
    switch (camera.type)
    {
    case COGLCamera::TopBottom:
        return camera.firstSide ? VIEW_TOP : VIEW_BOTTOM;
    case COGLCamera::LeftRight:
        return camera.firstSide ? VIEW_LEFT : VIEW_RIGHT;
    case COGLCamera::FrontBack:
        return camera.firstSide ? VIEW_FRONT : VIEW_BACK;
    default:
        return -1;
    }
}

void setOrthoView(COGLCamera& camera, int view)
{
    static const int types[6] = {COGLCamera::TopBottom, COGLCamera::TopBottom, COGLCamera::LeftRight,
                                 COGLCamera::LeftRight, COGLCamera::FrontBack, COGLCamera::FrontBack};
    // Keeps the index inside the table; view 3 gives LeftRight with firstSide false, which
    // orthoViewOf reads back as VIEW_RIGHT.
    if (view < 0 || view > 5)
        return;
    camera.type = types[view];
    // Top, left and front are the first sides.
    camera.firstSide = (view % 2) == 0;
}

glm::vec3 panFromTriple(int view, const glm::dvec3& t)
{
    const double a = t.x, b = t.y, c = t.z;
    switch (view)
    {
    case VIEW_TOP:
        return glm::vec3(glm::dvec3(a, c, b));
    case VIEW_BOTTOM:
        return glm::vec3(glm::dvec3(a, -c, b));
    case VIEW_LEFT:
        return glm::vec3(glm::dvec3(-c, b, a));
    case VIEW_RIGHT:
        return glm::vec3(glm::dvec3(c, b, a));
    case VIEW_BACK:
        return glm::vec3(glm::dvec3(-a, b, c));
    default:
        return glm::vec3(glm::dvec3(a, b, c));
    }
}

// Each case must undo its counterpart in panFromTriple: for VIEW_LEFT the triple (1, 2, 3) becomes
// pan (-3, 2, 1) and comes back as (1, 2, 3).
glm::dvec3 tripleFromPan(int view, const glm::vec3& pan)
{
    const glm::dvec3 p(pan);
    switch (view)
    {
    case VIEW_TOP:
        return glm::dvec3(p.x, p.z, p.y);
    case VIEW_BOTTOM:
        return glm::dvec3(p.x, p.z, -p.y);
    case VIEW_LEFT:
        return glm::dvec3(p.z, p.y, -p.x);
    case VIEW_RIGHT:
        return glm::dvec3(p.z, p.y, p.x);
    case VIEW_BACK:
        return glm::dvec3(-p.x, p.y, p.z);
    default:
        return p;
    }
}

// The field returned is the one panFromTriple puts into the pan's z, so a change to either mapping
// must be made in both.
int fixedFieldOf(int view)
{
    switch (view)
    {
    case VIEW_TOP:
    case VIEW_BOTTOM:
        return 1;
    case VIEW_LEFT:
    case VIEW_RIGHT:
        return 0;
    default:
        return 2;
    }
}
