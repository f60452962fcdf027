#include "view3d/CFCSGizmo.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <wx/colour.h>

#include "model/CConfiguration.h"
#include "view3d/COGLCamera.h"

CFCSGizmo::CFCSGizmo() = default;

CFCSGizmo::~CFCSGizmo() = default;

void CFCSGizmo::updateColour()
{
    wxColour c(255, 0, 0);
    if (settings)
    {
        wxColour parsed;
        if (parsed.Set(settings->fcsColour))
            c = parsed;
    }
    setColour(c.Red(), c.Green(), c.Blue());
}

float CFCSGizmo::scaleFor(COGLCamera& camera)
{
    if (camera.type != COGLCamera::Perspective)
    {
        camera.computeProjection(true, false);
        camera.computeViewMatrix(true, false);
        return camera.zoom / 5.0f;
    }
    camera.computeProjection(false, false);
    camera.computeViewMatrix(false, false);
    // Ten pixels at the near fraction of the far distance (the near plane
    // follows the target, whose distance must not shrink the markers).
    float fraction = camera.nearFraction;
    if (!std::isfinite(fraction) || fraction <= 0.0f || fraction >= 1.0f)
        fraction = 0.01f;
    const float depth = camera.far * fraction;
    const float height = static_cast<float>(std::max(1, camera.height));
    const float fov = std::isfinite(camera.fov) ? std::clamp(camera.fov, 0.01f, 179.0f) : 30.0f;
    const float s = 10.0f * 2.0f * depth * std::tan(glm::radians(fov) / 2.0f) / height;
    return (s < 1.0f || !std::isfinite(s)) ? 1.0f : s;
}

void CFCSGizmo::updateScale(COGLCamera* camera)
{
    if (camera)
        scale = scaleFor(*camera);
}

void CFCSGizmo::draw(COGLCamera* camera)
{
    if (points.empty() || !camera)
        return;
    updateScale(camera);
    const float size = scale * static_cast<float>(settings ? settings->fcsSize : 20.0);
    for (const glm::vec3& p : points)
        CGeoSphere::draw(camera, p, size);
}
