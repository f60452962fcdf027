// The scene container's side of the canvas: its context, camera fitting,
// depth ranges, the explosion value and drawing, pass by pass.
#include "model/CObjects.h"

#include "model/CTriangleMesh.h"
#include "model/IDisplay.h"

void CObjects::makeContextCurrent() const
{
    if (canvas)
        canvas->makeContextCurrent();
}

float CObjects::getExplosionValue() const
{
    return canvas ? canvas->getExplosionValue() : 0.0f;
}

void CObjects::fitCanvasToScene()
{
    if (!canvas)
        return;
    canvas->fitCamerasToScene();
    canvas->fitCoordinateGrid(sceneBox);
}

void CObjects::updateDepthRanges()
{
    if (canvas)
        canvas->updateDepthRanges();
}

void CObjects::draw(COGLCamera* camera, int texture, int pass)
{
    if (!canvas || !camera)
        return;
    canvas->setViewMatrices(camera);
    int program = 0;
    if (pass == IDisplay::PASS_FACES)
        program = IDisplay::PROGRAM_LINE_FACE;
    else if (pass == IDisplay::PASS_POINTS)
        program = IDisplay::PROGRAM_POINTS;
    else if (pass == IDisplay::PASS_NORMALS)
        program = IDisplay::PROGRAM_NORMALS;
    // Without a surface to draw the pass's program is not selected: the
    // canvas builds a program on its first use, and an empty scene (the
    // first frame at start-up) would wait for one that draws nothing.
    const bool surfaces = showSurfaces && (!grids.empty() || !meshes.empty());
    if (program && surfaces)
    {
        canvas->useShader(program);
        if (program == IDisplay::PROGRAM_LINE_FACE)
            canvas->setLightUniforms(camera);
        drawSurfaces(camera, texture, pass);
        canvas->unuseShader(program);
    }
    else if (surfaces)
    {
        drawSurfaces(camera, texture, pass);
    }
    drawBoreholes(camera);
    drawCrossSections(camera);
}

void CObjects::drawSurfaces(COGLCamera* camera, int texture, int pass)
{
    if (!showSurfaces)
        return;
    drawGrids(camera, texture, pass);
    for (CTriangleMesh* mesh : meshes)
        mesh->draw(camera, texture, pass);
}
