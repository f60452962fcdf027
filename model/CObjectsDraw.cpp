// The scene container's side of the canvas: its context, camera fitting,
// depth ranges, the explosion value and drawing, pass by pass.
#include "model/CObjects.h"

#include "model/CTriangleMesh.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/CLightSource.h"
#include "view3d/COGLLighting.h"

void CObjects::makeContextCurrent() const
{
    if (!canvas || !canvas->isGLReady())
        return;
    COGLPlatform::makeCurrentRealized(canvas->getContext(), canvas);
}

float CObjects::getExplosionValue() const
{
    return canvas ? canvas->explosionValue : 0.0f;
}

void CObjects::fitCanvasToScene()
{
    if (!canvas)
        return;
    for (COGLCamera& camera : canvas->getCameras())
    {
        camera.setEye(0.0f, 1.0f, 1.0f);
        camera.setTarget(0.0f, 0.0f, 0.0f);
        canvas->fitToScene(&camera);
    }
    // The coordinate grid stands around the first surface.
    canvas->fitCoordSysGridToScene();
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
    const bool ortho = camera->isOrthographic();
    camera->computeProjection(ortho, false);
    camera->computeViewMatrix(ortho, false);
    camera->computeModelMatrix(0.0f, 0.0f, 0.0f, false, false);
    int program = 0;
    if (pass == CBasicOpenGLWindow::PASS_FACES)
        program = CBasicOpenGLWindow::PROGRAM_LINE_FACE;
    else if (pass == CBasicOpenGLWindow::PASS_POINTS)
        program = CBasicOpenGLWindow::PROGRAM_POINTS;
    else if (pass == CBasicOpenGLWindow::PASS_NORMALS)
        program = CBasicOpenGLWindow::PROGRAM_NORMALS;
    if (program)
    {
        canvas->useShader(program);
        if (program == CBasicOpenGLWindow::PROGRAM_LINE_FACE && canvas->getLighting())
            canvas->getLighting()->setUniforms(CLightSource::kLightingPass, *camera);
        drawSurfaces(camera, texture, pass);
        canvas->unuseShader(program);
    }
    else
    {
        drawSurfaces(camera, texture, pass);
    }
    // Cross sections and boreholes are drawn here, in every pass, once they
    // exist.
}

void CObjects::drawSurfaces(COGLCamera* camera, int texture, int pass)
{
    if (!showSurfaces)
        return;
    drawGrids(camera, texture, pass);
    for (CTriangleMesh* mesh : meshes)
        mesh->draw(camera, texture, pass);
}
