#include "view3d/CFCSGizmo.h"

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
    const glm::vec4 viewport = camera.viewportOrSize();
    const float cx = static_cast<float>(camera.width) * 0.5f;
    const float cy = static_cast<float>(camera.height) * 0.5f;
    const glm::vec3 a = glm::unProject(glm::vec3(cx, cy, 0.0f), camera.view, camera.projection, viewport);
    const glm::vec3 b = glm::unProject(glm::vec3(cx, cy + 1.0f, 0.0f), camera.view, camera.projection, viewport);
    const float s = 10.0f * glm::distance(a, b);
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
