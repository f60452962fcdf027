#include "view3d/CBasicOpenGLWindow.h"

#include <algorithm>

#include <wx/colour.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>
#include <wx/filename.h>

#include "model/CConfiguration.h"
#include "view3d/CFCSGizmo.h"

CBasicOpenGLWindow::CBasicOpenGLWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxGLCanvas(parent, COGLPlatform::canvasAttributes(), id, pos, size, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE,
                 "id")
{
    m_width = std::max(1, size.GetWidth());
    m_height = std::max(1, size.GetHeight());
    lastMouseX = m_width / 2;
    lastMouseY = m_height / 2;
    if (size != wxDefaultSize)
        SetSize(size);

    Bind(wxEVT_IDLE, &CBasicOpenGLWindow::OnIdle, this);
    Bind(wxEVT_SIZE, &CBasicOpenGLWindow::OnSize, this);
    Bind(wxEVT_CHAR, &CBasicOpenGLWindow::OnChar, this);
    bindInputEvents();
}

CBasicOpenGLWindow::~CBasicOpenGLWindow()
{
    releaseGL();
    delete m_context;
    m_context = nullptr;
}

void CBasicOpenGLWindow::releaseGL()
{
    if (!m_context)
        return;
    // GL objects are deleted only with the context current on this canvas.
    if (COGLPlatform::makeCurrentRealized(m_context, this))
    {
        for (COGLShader& shader : m_shaders)
            shader.release();
        m_lineColourTexture.release();
        m_pointColourTexture.release();
        if (m_lighting)
            m_lighting->deleteBuffers();
        releaseOverlays();
    }
    COGLPlatform::releaseCurrent();
    m_glReady = false;
}

bool CBasicOpenGLWindow::createContext()
{
    if (!m_context)
    {
        if (!COGLPlatform::realize(this))
            return false;
        m_context = COGLPlatform::createContext(this, &m_isCore);
        if (!m_context)
            return false;
    }
    if (!COGLPlatform::makeCurrentRealized(m_context, this) || !COGLPlatform::initGlew())
    {
        delete m_context;
        m_context = nullptr;
        return false;
    }
    return true;
}

void CBasicOpenGLWindow::makeCurrent(bool attach)
{
    if (!attach)
    {
        COGLPlatform::releaseCurrent();
        return;
    }
    if (!COGLPlatform::makeCurrentRealized(m_context, this))
        return;
    if (COGLCamera* camera = getActiveCamera())
        camera->setViewport();
}

void CBasicOpenGLWindow::initGL()
{
    if (!m_context)
        return;
    initShaders();
    initCameras();
    initLighting();

    const wxSize client = GetClientSize();
    m_width = std::max(1, client.GetWidth());
    m_height = std::max(1, client.GetHeight());

    // Core profile: texturing needs no switch; lines are smoothed where the
    // driver supports it.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LINE_SMOOTH);
    updateCulling();
    glFrontFace(GL_CCW);

    updateBackgroundColour();
    m_lineColourTexture.generate();
    updateLineColourTexture();
    m_pointColourTexture.generate();
    updatePointColourTexture();

    initOverlays();

    explosionValue = 0.0f;
    m_glReady = true;
    resizeCameras();
}

wxString CBasicOpenGLWindow::shaderFolder() const
{
    if (config)
        return config->shaderDir;
    wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    return exe.GetPathWithSep() + "Data/Shader/";
}

bool CBasicOpenGLWindow::parseColour(const wxString& text, unsigned char rgb[3])
{
    wxColour colour;
    if (text.empty() || !colour.Set(text) || !colour.IsOk())
        return false;
    rgb[0] = colour.Red();
    rgb[1] = colour.Green();
    rgb[2] = colour.Blue();
    return true;
}

void CBasicOpenGLWindow::colourSetting(const wxString* text, const char* fallback, unsigned char rgb[3])
{
    if (text && parseColour(*text, rgb))
        return;
    parseColour(fallback, rgb);
}

void CBasicOpenGLWindow::updateCulling()
{
    if (!config || config->cullBackFace)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void CBasicOpenGLWindow::updateBackgroundColour()
{
    unsigned char rgb[3];
    colourSetting(config ? &config->bgColour : nullptr, "rgb(200,200,200)", rgb);
    glClearColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 0.0f);
}

void CBasicOpenGLWindow::updateLineColourTexture()
{
    unsigned char rgb[3];
    colourSetting(config ? &config->lineColour : nullptr, "rgb(255,255,255)", rgb);
    m_lineColourTexture.createFromColour(rgb[0], rgb[1], rgb[2]);
}

void CBasicOpenGLWindow::updatePointColourTexture()
{
    unsigned char rgb[3];
    colourSetting(config ? &config->pointColour : nullptr, "rgb(0,0,153)", rgb);
    m_pointColourTexture.createFromColour(rgb[0], rgb[1], rgb[2]);
}

void CBasicOpenGLWindow::updateColours()
{
    if (m_context && COGLPlatform::makeCurrentRealized(m_context, this))
    {
        updateBackgroundColour();
        updateLineColourTexture();
        updatePointColourTexture();
        if (m_trackingMarkers)
            m_trackingMarkers->updateColour();
    }
    // The tree highlight needs no GL, so it follows the new colour even
    // while the view has no context.
    if (links.highlightSectionGeometry)
        links.highlightSectionGeometry();
}

wxCursor CBasicOpenGLWindow::cursorFromPicture(const wxString& name) const
{
    return m_resources.getCursor(name);
}

void CBasicOpenGLWindow::OnIdle(wxIdleEvent& event)
{
    render();
    // Ask for more idle events only while something is drawn, so a view
    // without GL (or hidden) does not keep the event loop spinning.
    if (m_glReady && IsShownOnScreen())
        event.RequestMore();
}

void CBasicOpenGLWindow::OnSize(wxSizeEvent& event)
{
    // A hidden or collapsed pane reports 0: the cameras keep at least 1 x 1.
    m_width = std::max(1, event.GetSize().GetWidth());
    m_height = std::max(1, event.GetSize().GetHeight());
    resizeCameras();
}

void CBasicOpenGLWindow::OnChar(wxKeyEvent&)
{
    // Character events are consumed; keys are handled on key down and up.
}
