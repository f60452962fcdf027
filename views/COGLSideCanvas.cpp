#include "views/COGLSideCanvas.h"

#include "model/CConfiguration.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLOffScreenCamera.h"
#include "view3d/COGLPlatform.h"
#include "view3d/COGLTextRenderer.h"

#include <wx/app.h>

COGLSideCanvas::COGLSideCanvas(wxWindow* parent, wxWindowID id)
    : wxGLCanvas(parent, COGLPlatform::canvasAttributes(), id, wxDefaultPosition, wxDefaultSize, 0, "id")
{
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        // A hidden canvas keeps its request until it is shown again.
        if (m_redrawPending && m_glReady && IsShownOnScreen())
        {
            m_redrawPending = false;
            render();
        }
    });
}

void COGLSideCanvas::requestRedraw()
{
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    wxWakeUpIdle();
}

bool COGLSideCanvas::setupPixelFormat()
{
    return GetXVisualInfo() != nullptr && COGLPlatform::realize(this);
}

bool COGLSideCanvas::makeCurrent(bool attach)
{
    if (!attach)
    {
        COGLPlatform::releaseCurrent();
        return true;
    }
    if (!m_mainCanvas)
        return false;
    return COGLPlatform::makeCurrent(m_mainCanvas->getContext(), this);
}

bool COGLSideCanvas::borrowContext(bool setup)
{
    m_onMainSurface = false;
    if (!m_mainCanvas || !m_mainCanvas->getContext())
        return false;
    // A hidden canvas cannot take the context; the main canvas keeps it
    // rather than handing it round for nothing.
    if (!setup && !IsShownOnScreen())
        return false;
    m_mainCanvas->makeCurrent(false);
    if (m_otherSide)
        m_otherSide->makeCurrent(false);
    if (makeCurrent(true))
        return true;
    if (!setup)
        return false;
    m_mainCanvas->makeCurrent(true);
    m_onMainSurface = true;
    return true;
}

void COGLSideCanvas::returnContext()
{
    if (!m_onMainSurface)
        makeCurrent(false);
    m_onMainSurface = false;
    if (m_mainCanvas)
        m_mainCanvas->makeCurrent(true);
}

void COGLSideCanvas::applyBackgroundColour() const
{
    unsigned char rgb[3];
    CBasicOpenGLWindow::colourSetting(m_config ? &m_config->bgColour : nullptr, "rgb(200,200,200)", rgb);
    glClearColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 0.0f);
}

void COGLSideCanvas::updateBackgroundColour()
{
    if (borrowContext(true))
        applyBackgroundColour();
    returnContext();
}

void COGLSideCanvas::drawName(COGLCamera& camera, int width, int height) const
{
    drawName(camera, width, height, camera.name);
}

void COGLSideCanvas::drawName(COGLCamera& camera, int width, int height, const wxString& name) const
{
    COGLTextRenderer* text = m_mainCanvas ? m_mainCanvas->getTextRenderer() : nullptr;
    if (!text)
        return;
    unsigned char rgb[3];
    CBasicOpenGLWindow::colourSetting(m_config ? &m_config->camFontCol : nullptr, "rgb(0,0,0)", rgb);
    const int size = m_config ? m_config->camFontSize : 14;
    // Measured from the window's centre, x to the right, y upwards.
    text->renderText(&camera, rgb[0], rgb[1], rgb[2], 1.0f, name, 5 - width / 2, height / 2 - 14, size, true);
}

bool COGLSideCanvas::renderBackgroundImage(int width, int height, const wxString& fileName, bool transparent)
{
    return renderImage(width, height, fileName, transparent, nullptr);
}

bool COGLSideCanvas::renderImage(int width, int height, const wxString& fileName, bool transparent,
                                 const std::function<void(COGLCamera& camera)>& draw)
{
    // Before the set-up there may be no context at all.
    if (!m_glReady || !m_mainCanvas || !m_mainCanvas->getContext())
        return false;
    m_mainCanvas->makeCurrent(true);
    COGLOffScreenCamera camera(width, height);
    camera.fileName = fileName;
    camera.copyCamera(m_camera);
    bool written = false;
    if (camera.createFrameBuffer())
    {
        camera.resizeFrameBuffer();
        camera.bindFrameBuffer();
        camera.setViewport();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDepthFunc(GL_LESS);
        if (draw)
            draw(camera);
        camera.unbindFrameBuffer();
        written = camera.writeImage(transparent);
    }
    camera.deleteFrameBuffer();
    return written;
}
