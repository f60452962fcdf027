#include "view3d/COGLCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "model/CVerticalExaggeration.h"
#include "view3d/OGLIncludes.h"

namespace
{
glm::quat normalisedOrIdentity(const glm::quat& q)
{
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(len > 0.0f) || !std::isfinite(len))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

// glm::quat takes (w, x, y, z); the values below are listed as (x, y, z, w).
glm::quat quatXYZW(float x, float y, float z, float w)
{
    return glm::quat(w, x, y, z);
}

glm::mat4 orthographic(float l, float r, float b, float t, float n, float f)
{
    glm::mat4 m(1.0f);
    m[0][0] = 2.0f / (r - l);
    m[1][1] = 2.0f / (t - b);
    m[2][2] = -2.0f / (f - n);
    m[3][0] = -(r + l) / (r - l);
    m[3][1] = -(t + b) / (t - b);
    m[3][2] = -(f + n) / (f - n);
    m[3][3] = 1.0f;
    return m;
}

bool finite3(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

COGLCamera::COGLCamera(int w, int h)
{
    setSize(w, h);
}

void COGLCamera::setSize(int w, int h)
{
    width = std::max(1, w);
    height = std::max(1, h);
}

void COGLCamera::setViewport()
{
    const int w = std::max(1, width);
    const int h = std::max(1, height);
    glViewport(0, 0, w, h);
    viewport = glm::vec4(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
}

glm::vec4 COGLCamera::viewportOrSize() const
{
    if (viewport.z < 1.0f || viewport.w < 1.0f)
        return glm::vec4(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    return viewport;
}

float COGLCamera::getAspectRatio() const
{
    return static_cast<float>(std::max(1, width)) / static_cast<float>(std::max(1, height));
}

void COGLCamera::setDepthRange(float sceneSize)
{
    if (!std::isfinite(sceneSize) || sceneSize < 0.0f)
        sceneSize = 0.0f;
    if (type == Perspective)
    {
        const float distance = glm::length(target - eye);
        far = (std::isfinite(distance) ? distance : 0.0f) + 1.2f * sceneSize;
    }
    else
    {
        far = 2.0f * sceneSize;
        near = -2.0f * sceneSize;
    }
    far = std::max(far, kMinFar);
}

float COGLCamera::perspectiveNear(float farDistance) const
{
    float fraction = nearFraction;
    if (!std::isfinite(fraction) || fraction <= 0.0f || fraction >= 1.0f)
        fraction = 0.01f;
    const float f = (std::isfinite(farDistance) && farDistance > kMinFar) ? farDistance : kMinFar;
    float distance = glm::length(target - eye);
    if (!std::isfinite(distance))
        distance = f;
    // The near plane follows what the camera looks at: a plane at a fixed
    // fraction of far lies beyond a small object fitted into view in a wide
    // scene (a 4 m model beside a grid 4000 km away) and hid it.
    return std::clamp(fraction * distance, kMinNearRatio * f, fraction * f);
}

void COGLCamera::computeProjection(bool ortho, bool pixel2D)
{
    const float w = static_cast<float>(std::max(1, width));
    const float h = static_cast<float>(std::max(1, height));
    const float f = (std::isfinite(far) && far > kMinFar) ? far : kMinFar;
    if (ortho && pixel2D)
    {
        projection = orthographic(0.0f, w, 0.0f, h, -100.0f, 100.0f);
    }
    else if (ortho)
    {
        const float z = (std::isfinite(zoom) && zoom > kMinZoom) ? zoom : kMinZoom;
        float n = f * (2.0f * nearFraction - 1.0f);
        if (!std::isfinite(n) || n >= f)
            n = -f;
        // The depth range is measured from the scene centre; the eye stands
        // kOrthoEyeDistance in front of it, so the slab is shifted by that much.
        // Without the shift only scenes of radius above about 340 would reach
        // into the slab and smaller models would vanish from the side views.
        projection = orthographic(0.0f, w * z, 0.0f, h * z, n + kOrthoEyeDistance, f + kOrthoEyeDistance);
    }
    else
    {
        const float n = perspectiveNear(f);
        float angle = std::isfinite(fov) ? std::clamp(fov, 0.01f, 179.0f) : 30.0f;
        const float t = std::tan(glm::radians(angle) / 2.0f);
        const float aspect = w / h;
        glm::mat4 m(0.0f);
        m[0][0] = 1.0f / (aspect * t);
        m[1][1] = 1.0f / t;
        m[2][2] = -(f + n) / (f - n);
        m[2][3] = -1.0f;
        m[3][2] = -2.0f * f * n / (f - n);
        projection = m;
    }
}

glm::mat4 COGLCamera::safeLookAt() const
{
    glm::vec3 direction = target - eye;
    if (!(glm::length(direction) > kMinDistance) || !finite3(direction))
    {
        // Eye and target coincide: keep looking the way the camera looked.
        direction = (glm::length(backAxis) > 0.5f) ? -backAxis : glm::vec3(0.0f, 0.0f, -1.0f);
    }
    glm::vec3 d = glm::normalize(direction);
    glm::vec3 u = up;
    if (!(glm::length(glm::cross(d, u)) > 1e-6f) || !finite3(u))
        u = (std::fabs(d.y) < 0.99f) ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, -1.0f);
    return glm::lookAt(eye, eye + d, u);
}

void COGLCamera::computeViewMatrix(bool ortho, bool pixel2D)
{
    if (ortho && fixedView)
    {
        view = glm::lookAt(glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    else if (ortho && pixel2D)
    {
        const glm::vec2 e(-static_cast<float>(width) / 2.0f, -static_cast<float>(height) / 2.0f);
        view = glm::lookAt(glm::vec3(e, 1.0f), glm::vec3(e, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    else if (ortho)
    {
        const glm::vec2 e(pan.x - zoom * static_cast<float>(width) / 2.0f,
                          pan.y - zoom * static_cast<float>(height) / 2.0f);
        view = glm::lookAt(glm::vec3(e, kOrthoEyeDistance), glm::vec3(e, -kOrthoEyeDistance), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    else
    {
        updateAxes();
        view = safeLookAt();
    }
}

void COGLCamera::updateViewOrientation()
{
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    switch (type)
    {
    case TopBottom:
        q = firstSide ? quatXYZW(0.70710677f, 0.0f, 0.0f, 0.70710677f)
                      : quatXYZW(0.70710677f, 0.0f, 0.0f, -0.70710677f);
        break;
    case FrontBack:
        q = firstSide ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : quatXYZW(0.0f, 1.0f, 0.0f, -4.371139e-8f);
        break;
    case LeftRight:
        q = firstSide ? quatXYZW(0.0f, 0.70710677f, 0.0f, 0.70710677f)
                      : quatXYZW(0.0f, 0.70710677f, 0.0f, -0.70710677f);
        break;
    default:
        break;
    }
    typeRotation = normalisedOrIdentity(q);
}

void COGLCamera::computeModelMatrix(float x, float y, float z, bool withFreeRotation, bool orientationOnly)
{
    updateViewOrientation();
    if (fixedView)
    {
        model = glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z));
        return;
    }
    if (!orientationOnly)
    {
        const glm::quat q = normalisedOrIdentity(typeRotation * freeRotation);
        model = glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, exaggeration, 1.0f)) *
                glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z));
        return;
    }
    glm::quat q = (type == Perspective) ? lookAtRotation : typeRotation;
    if (withFreeRotation)
        q = q * freeRotation;
    q = normalisedOrIdentity(q);
    model = glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)) * glm::mat4_cast(q);
}

void COGLCamera::computeModelMatrixScaled(float x, float y, float z, float scale)
{
    updateViewOrientation();
    if (fixedView)
        return;
    const glm::quat q = normalisedOrIdentity(typeRotation * freeRotation);
    model = glm::mat4_cast(q) * glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)) *
            glm::scale(glm::mat4(1.0f), glm::vec3(scale));
}

void COGLCamera::setModelMatrix(float x, float y, float z, float scale)
{
    model = glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)) * glm::scale(glm::mat4(1.0f), glm::vec3(scale));
}

void COGLCamera::updateAxes()
{
    switch (type)
    {
    case TopBottom:
        up = glm::vec3(0.0f, 0.0f, -1.0f);
        break;
    case FrontBack:
    case LeftRight:
        up = glm::vec3(0.0f, 1.0f, 0.0f);
        break;
    case Perspective:
    {
        const glm::vec3 diff = eye - target;
        const float len = glm::length(diff);
        // Eye on the target: the previous axes stay.
        if (!(len > kMinDistance) || !std::isfinite(len))
            break;
        const glm::vec3 back = diff / len;
        const glm::vec3 left(-back.z, 0.0f, back.x);
        const float leftLen = glm::length(left);
        backAxis = back;
        if (leftLen > 1e-6f)
        {
            leftAxis = left / leftLen;
        }
        else if (!(glm::length(leftAxis) > 0.5f))
        {
            // Looking straight up or down with no earlier left axis.
            leftAxis = glm::vec3(-1.0f, 0.0f, 0.0f);
        }
        const glm::vec3 u = glm::cross(leftAxis, backAxis);
        if (glm::length(u) > 1e-6f)
            up = glm::normalize(u);
        break;
    }
    default:
        break;
    }
}

void COGLCamera::updateLookAtRotation()
{
    const glm::mat4 l = safeLookAt();
    lookAtRotation = normalisedOrIdentity(glm::quat_cast(glm::mat3(l)));
}

void COGLCamera::updateViewMatrix()
{
    updateAxes();
    view = safeLookAt();
}

void COGLCamera::setEye(float x, float y, float z)
{
    eye = glm::vec3(x, y, z);
    updateAxes();
    if (type == Perspective)
        updateLookAtRotation();
}

void COGLCamera::setTarget(float x, float y, float z)
{
    target = glm::vec3(x, y, z);
    updateAxes();
    if (type == Perspective)
        updateLookAtRotation();
}

void COGLCamera::getEye(float& x, float& y, float& z) const
{
    if (type != Perspective)
        return;
    x = eye.x;
    y = eye.y;
    z = eye.z;
}

void COGLCamera::getTarget(float& x, float& y, float& z) const
{
    if (type != Perspective)
        return;
    x = target.x;
    y = target.y;
    z = target.z;
}

glm::mat3 COGLCamera::getNormalMatrix() const
{
    const glm::mat3 n(view * model);
    const float det = glm::determinant(n);
    if (!(std::fabs(det) > 1e-20f) || !std::isfinite(det))
        return glm::mat3(1.0f);
    return glm::transpose(glm::inverse(n));
}

glm::vec3 COGLCamera::projectToWindow(const glm::vec3& point) const
{
    return glm::project(point, view * model, projection, viewport);
}

glm::vec3 COGLCamera::unprojectFromWindow(const glm::vec3& window) const
{
    const glm::vec3 flipped(window.x, static_cast<float>(height) - window.y, window.z);
    return glm::unProject(flipped, view * model, projection, viewport);
}

void COGLCamera::storeViewRotation()
{
    freeRotation = normalisedOrIdentity(glm::quat_cast(glm::mat3(safeLookAt())));
}

void COGLCamera::setRotationFromEuler(float xDeg, float yDeg, float zDeg)
{
    lookAtRotation = normalisedOrIdentity(glm::quat(glm::radians(glm::vec3(xDeg, yDeg, zDeg))));
}

glm::vec3 COGLCamera::getEulerAngles() const
{
    return glm::degrees(glm::eulerAngles(freeRotation));
}

void COGLCamera::copyView(const COGLCamera& c)
{
    type = c.type;
    exaggeration = c.exaggeration;
    fov = c.fov;
    zoom = c.zoom;
    firstSide = c.firstSide;
    pan = c.pan;
    nearFraction = c.nearFraction;
    typeRotation = c.typeRotation;
    eye = c.eye;
    target = c.target;
    up = c.up;
    leftAxis = c.leftAxis;
    backAxis = c.backAxis;
}

void COGLCamera::restoreView(const glm::vec3& storedPan, float storedZoom, float storedExaggeration)
{
    pan = storedPan;
    if (std::isfinite(storedZoom) && storedZoom > 0.0f)
        zoom = std::max(storedZoom, kMinZoom);
    if (CVerticalExaggeration::accepts(storedExaggeration))
        exaggeration = storedExaggeration;
}
