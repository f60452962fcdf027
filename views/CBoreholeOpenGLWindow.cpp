#include "views/CBoreholeOpenGLWindow.h"

#include <wx/colour.h>

#include "model/CConfiguration.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLOffScreenCamera.h"
#include "view3d/COGLPlatform.h"
#include "view3d/COGLTextRenderer.h"
#include "view3d/CRessourceLoader.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCrossSecOpenGLWindow.h"

wxBEGIN_EVENT_TABLE(CBoreholeOpenGLWindow, wxGLCanvas)
    EVT_MOUSE_EVENTS(CBoreholeOpenGLWindow::OnMouseEvent)
    EVT_SIZE(CBoreholeOpenGLWindow::OnSize)
wxEND_EVENT_TABLE()

CBoreholeOpenGLWindow::CBoreholeOpenGLWindow(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize& size)
    : wxGLCanvas(parent, COGLPlatform::canvasAttributes(), id, wxDefaultPosition, wxDefaultSize, 0, "id")
{
    m_viewer = dynamic_cast<CBoreholeViewWindow*>(parent);
    m_resources = new CRessourceLoader();
    m_width = size.GetWidth();
    m_height = size.GetHeight();
    m_lastMouseX = m_width / 2;
    m_lastMouseY = m_height / 2;
    SetSize(size);
}

CBoreholeOpenGLWindow::~CBoreholeOpenGLWindow()
{
    // The context belongs to the main canvas, which deletes it; the texture
    // name is left to the context's end.
    delete m_resources;
}

bool CBoreholeOpenGLWindow::setupPixelFormat()
{
    return GetXVisualInfo() != nullptr && COGLPlatform::realize(this);
}

bool CBoreholeOpenGLWindow::makeCurrent(bool attach)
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

bool CBoreholeOpenGLWindow::borrowContext()
{
    if (m_mainCanvas)
        m_mainCanvas->makeCurrent(false);
    if (m_crossSecCanvas)
        m_crossSecCanvas->makeCurrent(false);
    return makeCurrent(true);
}

void CBoreholeOpenGLWindow::giveContextBack()
{
    makeCurrent(false);
    if (m_mainCanvas)
        m_mainCanvas->makeCurrent(true);
}

void CBoreholeOpenGLWindow::textColour(float rgb[3]) const
{
    unsigned char c[3];
    CBasicOpenGLWindow::colourSetting(m_config ? &m_config->camFontCol : nullptr, "rgb(0,0,0)", c);
    for (int i = 0; i < 3; ++i)
        rgb[i] = c[i];
}

int CBoreholeOpenGLWindow::textSize() const
{
    return m_config ? m_config->camFontSize : 14;
}

void CBoreholeOpenGLWindow::updateBackgroundColour()
{
    // Borrowing needs the canvas on screen; initGL may run before the viewer
    // is shown, so the colour is set on whatever canvas holds the context
    // then (the clear colour belongs to the shared context).
    if (!m_mainCanvas || !m_mainCanvas->getContext())
        return;
    if (!borrowContext())
        m_mainCanvas->makeCurrent(true);
    unsigned char rgb[3];
    CBasicOpenGLWindow::colourSetting(m_config ? &m_config->bgColour : nullptr, "rgb(200,200,200)", rgb);
    glClearColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 0.0f);
    giveContextBack();
}

void CBoreholeOpenGLWindow::initGL()
{
    if (!m_mainCanvas || !m_mainCanvas->getContext())
        return;
    const wxSize client = GetClientSize();
    m_width = client.GetWidth();
    m_height = client.GetHeight();
    updateBackgroundColour();

    // The texture name is made with the context current on the main canvas
    // (this canvas may not be shown yet); names belong to the context.
    m_mainCanvas->makeCurrent(true);
    m_scaleBarTexture.generate();
    updateScaleBarColour();

    m_camera.setSize(m_width, m_height);
    m_camera.type = COGLCamera::FrontBack;
    m_camera.name = "Boreholeview";
    m_camera.setEye(0.0f, 0.0f, 1.0f);
    m_camera.setTarget(0.0f, 0.0f, 0.0f);
    m_glReady = true;
}

void CBoreholeOpenGLWindow::render()
{
    if (!m_glReady)
        return;
    if (!borrowContext())
    {
        // Not on screen (or no context): nothing is drawn.
        giveContextBack();
        return;
    }
    // The viewport is this canvas's own size, not the main canvas's.
    m_camera.setSize(m_width, m_height);
    m_camera.setViewport();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_camera.setDepthRange(1000.0f);
    float rgb[3];
    textColour(rgb);
    COGLTextRenderer* text = m_mainCanvas->getTextRenderer();
    // Drawing a borehole's units, scale bar and labels needs the borehole
    // model; until it exists only the view's name is drawn.
    if (text)
        text->renderText(&m_camera, rgb[0], rgb[1], rgb[2], 1.0f, m_camera.name, 5 - m_width / 2, m_height / 2 - 14,
                         textSize(), true);
    COGLPlatform::swapBuffers(this);
    ++m_frameCount;
    giveContextBack();
}

void CBoreholeOpenGLWindow::setBorehole(CBorehole* borehole)
{
    m_borehole = borehole;
    if (m_glReady)
        updateView();
}

void CBoreholeOpenGLWindow::updateView()
{
    if (borrowContext())
    {
        m_camera.setSize(m_width, m_height);
        m_camera.setViewport();
    }
    else
        m_camera.setSize(m_width, m_height);
    giveContextBack();
    render();
    if (m_mainCanvas && m_mainCanvas->isGLReady())
        m_mainCanvas->render();
}

void CBoreholeOpenGLWindow::updateScaleBar()
{
    // The scale bar belongs to the shown borehole; nothing without one.
    if (!m_borehole)
        return;
}

void CBoreholeOpenGLWindow::updateScaleBarColour()
{
    if (!m_borehole)
        return;
}

void CBoreholeOpenGLWindow::centreBorehole()
{
    if (!m_borehole)
        return;
}

void CBoreholeOpenGLWindow::setToolMode(int mode)
{
    if ((mode == 1 && m_toolMode == 1) || (mode == 2 && m_toolMode == 2))
        m_toolMode = 0;
    else
        m_toolMode = mode;
}

void CBoreholeOpenGLWindow::OnMouseEvent(wxMouseEvent& event)
{
    // Without a borehole the view has nothing to zoom, pan, pick or read out.
    if (!m_borehole)
        return;
    m_lastMouseX = event.GetX();
    m_lastMouseY = event.GetY();
    event.Skip();
}

void CBoreholeOpenGLWindow::OnSize(wxSizeEvent& event)
{
    m_width = event.GetSize().GetWidth();
    m_height = event.GetSize().GetHeight();
    if (m_glReady)
        updateView();
    event.Skip();
}

bool CBoreholeOpenGLWindow::renderToImage(int width, int height, const wxString& fileName, bool transparent)
{
    // Before the set-up there may be no context at all: nothing is drawn or
    // written, and the caller learns that no image came.
    if (!m_glReady || !m_mainCanvas || !m_mainCanvas->getContext())
        return false;
    // Draws into a frame buffer with the context where it lives: on the main
    // canvas (no borrowing).
    m_mainCanvas->makeCurrent(true);
    COGLOffScreenCamera camera(width, height);
    camera.fileName = fileName;
    camera.copyCamera(m_camera);
    bool written = false;
    // An unusable size or an incomplete frame buffer is reported to the user
    // by the camera; then no file is written.
    if (camera.createFrameBuffer())
    {
        camera.resizeFrameBuffer();
        camera.bindFrameBuffer();
        camera.setViewport();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        float rgb[3];
        textColour(rgb);
        // The off-screen camera carries no name, so without a borehole the
        // image keeps only the cleared background.
        if (COGLTextRenderer* text = m_mainCanvas->getTextRenderer())
            text->renderText(&camera, rgb[0], rgb[1], rgb[2], 1.0f, camera.name, static_cast<int>(5 - width * 0.5),
                             static_cast<int>(height * 0.5 - 14), textSize(), true);
        camera.unbindFrameBuffer();
        written = camera.writeImage(transparent);
    }
    camera.deleteFrameBuffer();
    updateView();
    return written;
}
