// The operations that move a camera: fitting, zoom steps, panning and
// turning. Each call is one step; for perspective cameras only the direction
// of a mouse movement counts, not its length.
#include "view3d/COGLCamera.h"

#include <algorithm>
#include <cmath>

#include <wx/defs.h>

namespace
{
bool finiteVec(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Rotation by angle (degrees) about an axis; an axis without length gives
// no rotation.
glm::quat axisRotation(const glm::vec3& axis, float degrees)
{
    const float len = glm::length(axis);
    if (!(len > 1e-12f) || !std::isfinite(len) || degrees == 0.0f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 n = axis / len;
    const float half = glm::radians(degrees) * 0.5f;
    const float s = std::sin(half);
    return glm::quat(std::cos(half), n.x * s, n.y * s, n.z * s);
}

// v turned by the inverse of q (conjugate divided by the squared length).
glm::vec3 rotateByInverse(const glm::quat& q, const glm::vec3& v)
{
    const float norm2 = glm::dot(q, q);
    if (!(norm2 > 0.0f) || !std::isfinite(norm2))
        return v;
    const glm::quat inv = glm::conjugate(q) / norm2;
    const glm::quat p(0.0f, v.x, v.y, v.z);
    const glm::quat r = inv * p * q;
    return glm::vec3(r.x, r.y, r.z);
}

// One-degree step from the sign of a coordinate change: 359 is -1 degree.
float stepAngle(float from, float to, bool positiveWhenFromGreater, bool invert)
{
    if (from == to)
        return 0.0f;
    bool one = (from > to) == positiveWhenFromGreater;
    if (invert)
        one = !one;
    return one ? 1.0f : 359.0f;
}
} // namespace

void COGLCamera::zoomToSize(double size)
{
    // An empty or broken extent leaves the camera as it is.
    if (!(size > 0.0) || !std::isfinite(size))
        return;
    if (type != Perspective)
    {
        const double smaller = static_cast<double>(std::max(1, std::min(width, height)));
        zoom = std::max(static_cast<float>(2.0 * size / smaller), kMinZoom);
        return;
    }
    const double fr = glm::radians(static_cast<double>(fov));
    const double aspect = static_cast<double>(std::max(1, width)) / static_cast<double>(std::max(1, height));
    const double hf = 2.0 * std::atan(std::tan(fr / 2.0) * aspect);
    const double a = std::min(fr, hf);
    const double t = std::tan(a / 2.0);
    double d = (t > 0.0 && std::isfinite(t)) ? size / t : size;
    if (!std::isfinite(d))
        return;
    d = std::max(d, static_cast<double>(kMinDistance) * 10.0);
    glm::vec3 back = backAxis;
    if (!(glm::length(back) > 0.5f) || !finiteVec(back))
    {
        // No viewing direction known yet: take it from eye and target.
        const glm::vec3 diff = eye - target;
        back = glm::length(diff) > kMinDistance ? glm::normalize(diff) : glm::vec3(0.0f, 0.0f, 1.0f);
    }
    eye = target + static_cast<float>(d) * back;
    updateAxes();
}

void COGLCamera::zoomStep(bool in, bool walk, bool moveTarget)
{
    if (type != Perspective)
    {
        zoom = in ? zoom - 0.05f * zoom : zoom + 0.05f * zoom;
        zoom = std::max(zoom, kMinZoom);
        return;
    }
    if (walk)
    {
        updateAxes();
        float k = 0.05f * glm::length(eye - target);
        if (!in)
            k = -k;
        if (!std::isfinite(k))
            return;
        eye += k * backAxis;
        if (moveTarget)
            target += k * backAxis;
        updateAxes();
        updateLookAtRotation();
        return;
    }
    if (in)
    {
        if (fov > 0.6f)
            fov -= 0.5f;
    }
    else if (fov < 180.0f)
    {
        fov += 0.5f;
    }
}

void COGLCamera::panStep(const glm::vec3& a, const glm::vec3& b, bool invertX, bool invertY)
{
    if (type != Perspective)
    {
        // Window pixels become scene units through the zoom.
        const glm::vec3 sa = a * zoom;
        const glm::vec3 sb = b * zoom;
        const float dx = invertX ? sb.x - sa.x : sa.x - sb.x;
        const float dy = invertY ? sb.y - sa.y : sa.y - sb.y;
        if (!std::isfinite(dx) || !std::isfinite(dy))
            return;
        pan.x -= dx;
        pan.y -= dy;
        return;
    }
    const float dx = invertX ? b.x - a.x : a.x - b.x;
    const float dy = invertY ? b.y - a.y : a.y - b.y;
    const float k = 0.005f * glm::length(eye - target);
    if (!std::isfinite(k))
        return;
    glm::vec3 m(0.0f);
    if (dx > 0.0f)
        m -= k * leftAxis;
    else if (dx < 0.0f)
        m += k * leftAxis;
    if (dy > 0.0f)
        m += k * up;
    else if (dy < 0.0f)
        m -= k * up;
    if (!finiteVec(m))
        return;
    eye += m;
    target += m;
    updateAxes();
    updateLookAtRotation();
}

void COGLCamera::rotate(const glm::vec3& a, const glm::vec3& b, bool walk, bool invertX, bool invertY)
{
    if (type != Perspective)
        return;
    // Walk: a movement to the right (a.x < b.x) turns the view right by 1
    // degree; examine orbits the other way, so the scene follows the mouse.
    const float ax = stepAngle(a.x, b.x, !walk, invertX);
    const float ay = stepAngle(a.y, b.y, !walk, invertY);
    if (ax == 0.0f && ay == 0.0f)
        return;
    if (walk)
    {
        const glm::quat qx = axisRotation(up, ax);
        const glm::quat qy = axisRotation(leftAxis, ay);
        const glm::quat q = qy * qx;
        const glm::vec3 turned = rotateByInverse(q, target - eye);
        if (!finiteVec(turned))
            return;
        target = eye + turned;
    }
    else
    {
        const glm::vec3 diff = eye - target;
        if (!(glm::length(diff) > kMinDistance))
            return;
        const glm::vec3 d = glm::normalize(diff);
        glm::vec3 s = glm::cross(d, up);
        // Looking along up (a degenerate state): the left axis serves as side.
        s = glm::length(s) > 1e-6f ? glm::normalize(s) : leftAxis;
        const glm::vec3 u = glm::cross(s, d);
        const glm::quat qa = axisRotation(u, ax);
        const glm::quat qb = axisRotation(s, ay);
        const glm::quat q = qb * qa;
        const glm::vec3 turned = rotateByInverse(q, diff);
        if (!finiteVec(turned))
            return;
        eye = target + turned;
    }
    updateAxes();
    updateLookAtRotation();
}

bool COGLCamera::moveByKey(int keyCode)
{
    bool known = true;
    switch (keyCode)
    {
    case WXK_LEFT:
        eye += 0.6f * leftAxis;
        break;
    case WXK_RIGHT:
        eye -= 0.6f * leftAxis;
        break;
    case WXK_UP:
        eye += 0.6f * backAxis;
        break;
    case WXK_DOWN:
        eye -= 0.6f * backAxis;
        break;
    case WXK_PAGEUP:
        eye += 0.6f * up;
        break;
    case WXK_PAGEDOWN:
        eye -= 0.6f * up;
        break;
    default:
        known = false;
        break;
    }
    updateViewMatrix();
    return known;
}
