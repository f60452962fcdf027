#include "view3d/CBasicOpenGLWindow.h"

#include "model/CConfiguration.h"
#include "model/CCrossSection.h"
#include "model/CObjects.h"
#include "model/CStartupTrace.h"

void CBasicOpenGLWindow::render()
{
    if (!m_glReady)
        return;
    COGLCamera* camera = getActiveCamera();
    if (!camera)
        return;
    // A hidden canvas cannot take the context; nothing to show anyway.
    if (!COGLPlatform::makeCurrent(m_context, this))
        return;
    m_rendering = true;
    drawFrame(*camera);
    COGLPlatform::swapBuffers(this);
    m_rendering = false;
    m_redrawPending = false;
    if (m_frameCount++ == 0)
        CStartupTrace::mark("first frame of the 3D view drawn");
}

void CBasicOpenGLWindow::prepareFirstFrame()
{
    COGLCamera* camera = getActiveCamera();
    if (!m_glReady || !camera || !COGLPlatform::makeCurrentRealized(m_context, this))
        return;
    m_rendering = true;
    // Only the programs and the driver's code for them are wanted of it:
    // drawn into a corner, it leaves the rest of the buffers untouched.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 8, 8);
    drawFrame(*camera);
    glDisable(GL_SCISSOR_TEST);
    // Drawn to the end and swapped while the window is not shown: nothing
    // of it is seen. The swap matters: a software renderer keeps the size
    // of the window as it found it until its next swap, and the layout
    // that follows the window's own size (the window manager's, the
    // toolbars' rows) gives the view another one, for which the first frame
    // shown must be drawn.
    glFinish();
    COGLPlatform::swapBuffersUnshown(this);
    m_rendering = false;
    m_firstFramePrepared = true;
    CStartupTrace::mark("  frame drawn unseen");
}

void CBasicOpenGLWindow::drawFrame(COGLCamera& camera)
{
    camera.setViewport();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderFrameContent(camera);
}

void CBasicOpenGLWindow::drawObjects(COGLCamera& camera, int texture, int pass)
{
    if (objects)
        objects->draw(&camera, texture, pass);
}

void CBasicOpenGLWindow::renderScene(COGLCamera& camera, GLenum drawBuffer)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDepthFunc(GL_LESS);

    if (renderMode == RENDER_POINTS || renderMode == RENDER_POINTS_LINES)
        drawObjects(camera, static_cast<int>(m_pointColourTexture.getTexture()), PASS_POINTS);
    if (renderMode != RENDER_POINTS)
        drawObjects(camera, -1, PASS_FACES);
    if (config && config->renderNormals)
    {
        // Normals stay visible through the surfaces.
        glDepthFunc(GL_ALWAYS);
        drawObjects(camera, -1, PASS_NORMALS);
    }
    glDepthFunc(GL_LESS);
    drawTrackingMarkers(camera);
    renderEditedCrossSection(camera);
    drawGridAndGizmo(camera, drawBuffer);
    // The camera the faces programs were lit for belongs to this pass only.
    m_lightsCamera = nullptr;
}

void CBasicOpenGLWindow::renderEditedCrossSection(COGLCamera& camera)
{
    glDepthFunc(GL_ALWAYS);
    if (!editedCrossSection || camera.type != COGLCamera::TopBottom)
        return;
    const glm::vec3 centre = getSceneCentre();
    camera.computeProjection(true, false);
    camera.computeViewMatrix(true, false);
    camera.computeModelMatrix(-centre.x, -centre.y, -centre.z, false, false);
    useShader(PROGRAM_FLAT);
    setFlatShaderCameraMVP();
    editedCrossSection->drawLine();
    unuseShader(PROGRAM_FLAT);
    camera.computeProjection(true, false);
    camera.computeViewMatrix(true, false);
    editedCrossSection->drawLineLabels(&camera, m_textRenderer);
}
