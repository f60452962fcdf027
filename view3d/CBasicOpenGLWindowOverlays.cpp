// The canvas's overlays: text renderer, axis gizmo, tracking markers,
// coordinate grid and the anaglyph stereo camera; their creation, drawing in
// the scene passes, the camera label and the anaglyph frame.
#include "view3d/CBasicOpenGLWindow.h"

#include <wx/colour.h>
#include <wx/filename.h>

#include "model/CConfiguration.h"
#include "model/CStartupTrace.h"
#include "view3d/CCoordSysGrid.h"
#include "view3d/CFCSGizmo.h"
#include "view3d/COGLStereoCamera.h"
#include "view3d/COGLTextRenderer.h"
#include "view3d/CStandardCoordSysGizmo.h"
#include "model/WxUtf8.h"
#include "model/files/LocalPaths.h"

namespace
{
wxString programFolder()
{
    return wxFileName(toWx(LocalPaths::executablePath())).GetPathWithSep();
}
} // namespace

void CBasicOpenGLWindow::initOverlays()
{
    releaseOverlays();

    m_textRenderer = new COGLTextRenderer(this);
    const wxString font = config ? config->getFontPath() : programFolder() + wxS("Data/Graphics/Fonts/Carlito-Regular.ttf");
    m_textRenderer->loadFont(font, 32);

    CStartupTrace::mark("    font");

    m_axisGizmo = new CStandardCoordSysGizmo(this);
    m_axisGizmo->settings = config;
    m_axisGizmo->buildGeometry();

    CStartupTrace::mark("    axis gizmo");

    m_trackingMarkers = new CFCSGizmo();
    m_trackingMarkers->canvas = this;
    m_trackingMarkers->settings = config;
    m_trackingMarkers->loadMesh();
    m_trackingMarkers->updateColour();

    CStartupTrace::mark("    tracking markers");

    m_coordGrid = new CCoordSysGrid(this);
    m_coordGrid->settings = config;
    m_coordGrid->loadSettings();
    m_coordGrid->buildGeometry();

    CStartupTrace::mark("    coordinate grid");

    // The eye images' frame buffer (two window-sized textures and a depth
    // buffer, cleared by the driver) is made by the first anaglyph picture;
    // most sessions never draw one.
    m_stereoCamera = new COGLStereoCamera(m_width, m_height);
    m_stereoCamera->canvas = this;
}

void CBasicOpenGLWindow::releaseOverlays()
{
    // Called with the context current (or with no GL objects made yet).
    if (m_textRenderer)
        m_textRenderer->release();
    if (m_trackingMarkers)
        m_trackingMarkers->deleteBuffers();
    delete m_textRenderer;
    delete m_axisGizmo;
    delete m_trackingMarkers;
    delete m_coordGrid;
    delete m_stereoCamera;
    m_textRenderer = nullptr;
    m_axisGizmo = nullptr;
    m_trackingMarkers = nullptr;
    m_coordGrid = nullptr;
    m_stereoCamera = nullptr;
}

void CBasicOpenGLWindow::resizeStereoCamera(int width, int height)
{
    if (!m_stereoCamera)
        return;
    m_stereoCamera->setSize(width, height);
    m_stereoCamera->setViewport();
    m_stereoCamera->resize();
}

void CBasicOpenGLWindow::drawTrackingMarkers(COGLCamera& camera)
{
    if (m_trackingMarkers)
        m_trackingMarkers->draw(&camera);
}

void CBasicOpenGLWindow::drawGridAndGizmo(COGLCamera& camera, GLenum drawBuffer)
{
    // Each eye image draws its grid with the eye it was rendered for: the
    // left eye goes to colour attachment 0, the right eye to attachment 1.
    if (m_stereoCamera && camera.anaglyph)
    {
        if (drawBuffer == GL_COLOR_ATTACHMENT1)
            m_stereoCamera->computeRightEye();
        else
            m_stereoCamera->computeLeftEye();
    }
    if (m_coordGrid)
        m_coordGrid->draw(&camera);
    if (m_axisGizmo)
        m_axisGizmo->draw(&camera);
}

void CBasicOpenGLWindow::drawCameraLabel(COGLCamera& camera)
{
    if (!m_textRenderer)
        return;
    unsigned char rgb[3] = {0, 0, 0};
    colourSetting(config ? &config->camFontCol : nullptr, wxS("rgb(0,0,0)"), rgb);
    const int size = config ? config->camFontSize : 14;
    m_textRenderer->renderText(&camera, rgb[0], rgb[1], rgb[2], 1.0f, camera.name, -(m_width / 2) + 5,
                               m_height / 2 - 14, size, true);
}

void CBasicOpenGLWindow::renderFrameContent(COGLCamera& camera)
{
    if (camera.anaglyph && m_stereoCamera)
    {
        renderAnaglyph(camera, GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1);
        camera.setViewport();
        m_stereoCamera->composeAnaglyph();
    }
    else
        renderScene(camera, 0);
    // Drawn once, after the composition.
    drawCameraLabel(camera);
}

void CBasicOpenGLWindow::renderAnaglyph(COGLCamera& camera, GLenum leftBuffer, GLenum rightBuffer)
{
    // The eye images are rendered at the camera's size: the window's for a
    // frame, the image's for an image.
    m_stereoCamera->copyCamera(camera);
    m_stereoCamera->fitParametersToView();
    const bool fresh = !m_stereoCamera->hasBuffers();
    if (fresh)
        m_stereoCamera->createBuffers();
    if (fresh || m_stereoCamera->getBufferWidth() != camera.width || m_stereoCamera->getBufferHeight() != camera.height)
        m_stereoCamera->resize();
    m_stereoCamera->bindFrameBuffer();
    camera.setViewport();
    m_stereoCamera->computeLeftEye();
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderScene(camera, leftBuffer);
    m_stereoCamera->computeRightEye();
    glDrawBuffer(GL_COLOR_ATTACHMENT1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderScene(camera, rightBuffer);
    m_stereoCamera->unbindFrameBuffer();
}
