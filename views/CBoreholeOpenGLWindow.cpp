#include "views/CBoreholeOpenGLWindow.h"

#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLPlatform.h"
#include "view3d/CRessourceLoader.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCrossSecOpenGLWindow.h"

wxBEGIN_EVENT_TABLE(CBoreholeOpenGLWindow, wxGLCanvas)
    EVT_MOUSE_EVENTS(CBoreholeOpenGLWindow::OnMouseEvent)
    EVT_SIZE(CBoreholeOpenGLWindow::OnSize)
wxEND_EVENT_TABLE()

CBoreholeOpenGLWindow::CBoreholeOpenGLWindow(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize& size)
    : COGLSideCanvas(parent, id)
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

void CBoreholeOpenGLWindow::setCrossSecCanvas(CCrossSecOpenGLWindow* canvas)
{
    m_otherSide = canvas;
}

CCrossSecOpenGLWindow* CBoreholeOpenGLWindow::getCrossSecCanvas() const
{
    return static_cast<CCrossSecOpenGLWindow*>(m_otherSide);
}

void CBoreholeOpenGLWindow::initGL()
{
    // The canvas may not be shown yet: the set-up then runs with the context
    // on the main canvas (GL objects and the clear colour belong to the
    // context, not to a window).
    if (!borrowContext(true))
    {
        returnContext();
        return;
    }
    const wxSize client = GetClientSize();
    m_width = client.GetWidth();
    m_height = client.GetHeight();
    applyBackgroundColour();
    m_scaleBarTexture.generate();

    m_camera.setSize(m_width, m_height);
    m_camera.type = COGLCamera::FrontBack;
    m_camera.name = "Boreholeview";
    m_camera.setEye(0.0f, 0.0f, 1.0f);
    m_camera.setTarget(0.0f, 0.0f, 0.0f);
    m_glReady = true;
    returnContext();
    updateScaleBarColour();
}

void CBoreholeOpenGLWindow::render()
{
    if (!m_glReady)
        return;
    if (!borrowContext(false))
    {
        // Not on screen (or no context): nothing is drawn.
        returnContext();
        return;
    }
    // The viewport is this canvas's own size, not the main canvas's.
    m_camera.setSize(m_width, m_height);
    m_camera.setViewport();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_camera.setDepthRange(1000.0f);
    // Drawing a borehole's units, scale bar and labels needs the borehole
    // model; until it exists only the view's name is drawn.
    drawName(m_camera, m_width, m_height);
    COGLPlatform::swapBuffers(this);
    ++m_frameCount;
    returnContext();
}

void CBoreholeOpenGLWindow::setBorehole(CBorehole* borehole)
{
    m_borehole = borehole;
    if (m_glReady)
        updateView();
}

void CBoreholeOpenGLWindow::updateView()
{
    m_camera.setSize(m_width, m_height);
    if (borrowContext(false))
        m_camera.setViewport();
    returnContext();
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
    // Without a borehole the image holds the background only.
    const bool written = renderBackgroundImage(width, height, fileName, transparent);
    if (m_glReady)
        updateView();
    return written;
}
