// The scene container's side of the canvas: its context, camera fitting,
// depth ranges, the explosion value and drawing.
#include "model/CObjects.h"

#include "model/CTriangleMesh.h"

void CObjects::makeContextCurrent() const
{
    if (!canvas)
        return;
}

float CObjects::getExplosionValue() const
{
    if (!canvas)
        return 0.0f;
    return 0.0f;
}

void CObjects::fitCanvasToScene()
{
    if (!canvas)
        return;
}

void CObjects::updateDepthRanges()
{
    if (!canvas)
        return;
}

void CObjects::draw(COGLCamera* camera, int texture, int pass)
{
    if (!canvas)
        return;
    drawSurfaces(camera, texture, pass);
}

void CObjects::drawSurfaces(COGLCamera* camera, int texture, int pass)
{
    if (!showSurfaces)
        return;
    drawGrids(camera, texture, pass);
    for (CTriangleMesh* mesh : meshes)
        mesh->draw(camera, texture, pass);
}
