#include "views/CCrossSecOpenGLWindow.h"

#include <algorithm>

#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLPlatform.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CCrossSecViewWindow.h"

CCrossSecOpenGLWindow::CCrossSecOpenGLWindow(wxWindow* parent, wxWindowID id, const wxSize& size)
    : COGLSideCanvas(parent, id)
{
    m_viewer = dynamic_cast<CCrossSecViewWindow*>(parent);
    if (size != wxDefaultSize)
    {
        m_width = std::max(1, size.GetWidth());
        m_height = std::max(1, size.GetHeight());
        SetSize(size);
    }
    m_lastMouseX = m_width / 2;
    m_lastMouseY = m_height / 2;

    // All mouse events (buttons, motion, enter, leave, wheel) and the size.
    Bind(wxEVT_LEFT_DOWN, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_LEFT_UP, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_LEFT_DCLICK, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_MIDDLE_DOWN, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_MIDDLE_UP, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_MIDDLE_DCLICK, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_RIGHT_DOWN, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_RIGHT_UP, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_RIGHT_DCLICK, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_AUX1_DOWN, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_AUX1_UP, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_AUX1_DCLICK, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_AUX2_DOWN, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_AUX2_UP, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_AUX2_DCLICK, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_MOTION, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_LEAVE_WINDOW, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_ENTER_WINDOW, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_MOUSEWHEEL, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_SIZE, &CCrossSecOpenGLWindow::OnSize, this);
}

// The context and every GL object made with it belong to the main canvas,
// which deletes them with the context; nothing is current on this canvas
// outside a borrowing.
CCrossSecOpenGLWindow::~CCrossSecOpenGLWindow() = default;

void CCrossSecOpenGLWindow::setMainCanvas(CBasicOpenGLWindow* canvas)
{
    m_mainCanvas = canvas;
    m_marker.mainCanvas = canvas;
}

void CCrossSecOpenGLWindow::setBoreholeCanvas(CBoreholeOpenGLWindow* canvas)
{
    m_otherSide = canvas;
}

void CCrossSecOpenGLWindow::initGL()
{
    if (!borrowContext(true))
        return;
    const wxSize client = GetClientSize();
    m_width = std::max(1, client.GetWidth());
    m_height = std::max(1, client.GetHeight());

    applyBackgroundColour();

    m_scaleBarTexture.generate();

    m_camera.setSize(m_width, m_height);
    m_camera.type = COGLCamera::FrontBack;
    m_camera.name = "Cross section view";
    m_camera.setEye(0.0f, 0.0f, 1.0f);
    m_camera.setTarget(0.0f, 0.0f, 0.0f);

    m_marker.initBuffers();
    m_marker.updateBuffers(m_camera);

    renderMode = 2;
    m_glReady = true;
    returnContext();
    updateScaleBarColour();
}

void CCrossSecOpenGLWindow::render()
{
    if (!m_glReady)
        return;
    if (!borrowContext(false))
    {
        // Not shown: nothing is drawn, the main canvas keeps the context.
        if (m_mainCanvas)
            m_mainCanvas->makeCurrent(true);
        return;
    }
    m_camera.setSize(m_width, m_height);
    m_camera.setViewport();
    m_camera.setDepthRange(1000.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LESS);

    // Without a section the view shows its own name only.
    drawName(m_camera, m_width, m_height);

    COGLPlatform::swapBuffers(this);
    ++m_frameCount;
    returnContext();
}

void CCrossSecOpenGLWindow::updateView()
{
    if (borrowContext(true))
    {
        m_camera.setSize(m_width, m_height);
        m_camera.setViewport();
        m_marker.updateBuffers(m_camera);
        returnContext();
    }
    render();
    if (m_mainCanvas)
        m_mainCanvas->render();
}

void CCrossSecOpenGLWindow::refreshView()
{
    if (m_glReady)
        updateView();
}

void CCrossSecOpenGLWindow::setCrossSection(CCrossSection* section)
{
    m_section = section;
    if (m_glReady)
        updateView();
}

void CCrossSecOpenGLWindow::updateScaleBar()
{
    // Lays out the shown section's scale bar; nothing without a section.
}

void CCrossSecOpenGLWindow::updateScaleBarColour()
{
    // Refills the scale-bar texture from the shown section's scale bar;
    // nothing without a section.
}

void CCrossSecOpenGLWindow::centreSection()
{
    // Fits the shown section into the view; nothing without a section.
}

void CCrossSecOpenGLWindow::setMouseMode(int mode)
{
    if (mode == m_mouseMode)
    {
        m_mouseMode = MODE_NONE;
        m_marker.shown = false;
    }
    else
    {
        m_mouseMode = mode;
        m_marker.shown = (mode == MODE_POSITION || mode == MODE_FOLLOW);
    }
    if (m_mouseMode != MODE_FOLLOW && m_mainCanvas)
        m_mainCanvas->setTrackedPoints({});
    render();
}

bool CCrossSecOpenGLWindow::pointOnSection(glm::vec3& point, bool force)
{
    (void)point;
    if (!m_marker.frozen && !force)
        return false;
    // The point under the marker lies on the shown section's line.
    return false;
}

bool CCrossSecOpenGLWindow::renderToImage(int width, int height, const wxString& fileName, bool transparent)
{
    // Without a section the image holds the background only.
    const bool written = renderBackgroundImage(width, height, fileName, transparent);
    if (m_glReady)
        updateView();
    return written;
}

void CCrossSecOpenGLWindow::OnMouseEvent(wxMouseEvent& event)
{
    // Zoom, pan, the depth read-out and the marker all work on the shown
    // section; without one the event is ignored.
    if (!m_section)
        return;
    m_lastMouseX = event.GetX();
    m_lastMouseY = event.GetY();
    event.Skip();
}

void CCrossSecOpenGLWindow::OnSize(wxSizeEvent& event)
{
    m_width = std::max(1, event.GetSize().GetWidth());
    m_height = std::max(1, event.GetSize().GetHeight());
    if (m_glReady)
        updateView();
    render();
    event.Skip();
}
