#include "view3d/CBasicOpenGLWindow.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/colour.h>
#include <wx/dcclient.h>
#include <wx/eventfilter.h>
#include <wx/modalhook.h>
#include <wx/intl.h>
#include <wx/filename.h>

#include "model/CConfiguration.h"
#include "model/CStartupTrace.h"
#include "view3d/CFCSGizmo.h"
#include "model/WxUtf8.h"
#include "model/files/LocalPaths.h"

class CBasicOpenGLWindow::CommandRedrawFilter : public wxEventFilter, public wxModalDialogHook
{
public:
    explicit CommandRedrawFilter(CBasicOpenGLWindow* canvas) : m_canvas(canvas)
    {
        wxEvtHandler::AddFilter(this);
        wxModalDialogHook::Register();
    }
    ~CommandRedrawFilter() override
    {
        wxModalDialogHook::Unregister();
        wxEvtHandler::RemoveFilter(this);
    }
    CommandRedrawFilter(const CommandRedrawFilter&) = delete;
    CommandRedrawFilter& operator=(const CommandRedrawFilter&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        // Update-UI events are commands too, but the idle processing sends
        // them on its own: asking for a frame there would never let the
        // window rest.
        if (event.IsCommandEvent() && event.GetEventCategory() == wxEVT_CATEGORY_USER_INPUT &&
            event.GetEventType() != wxEVT_UPDATE_UI)
            m_canvas->requestRedraw();
        return Event_Skip;
    }

    // A modal dialog may have drawn the view meanwhile; what its command
    // applies after it closes is drawn once the command is done.
    int Enter(wxDialog*) override { return wxID_NONE; }
    void Exit(wxDialog*) override { m_canvas->requestRedraw(); }

private:
    CBasicOpenGLWindow* m_canvas;
};

CBasicOpenGLWindow::CBasicOpenGLWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxGLCanvas(parent, COGLPlatform::canvasAttributes(), id, pos, size, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE,
                 wxS("id"))
{
    m_width = std::max(1, size.GetWidth());
    m_height = std::max(1, size.GetHeight());
    lastMouseX = m_width / 2;
    lastMouseY = m_height / 2;
    if (size != wxDefaultSize)
        SetSize(size);

    Bind(wxEVT_IDLE, &CBasicOpenGLWindow::OnIdle, this);
    Bind(wxEVT_PAINT, &CBasicOpenGLWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &CBasicOpenGLWindow::OnSize, this);
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown())
            requestRedraw();
        event.Skip();
    });
    Bind(wxEVT_CHAR, &CBasicOpenGLWindow::OnChar, this);
    bindInputEvents();
    m_commandFilter = std::make_unique<CommandRedrawFilter>(this);
}

CBasicOpenGLWindow::~CBasicOpenGLWindow()
{
    m_commandFilter.reset();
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
        for (auto& builds : m_shaders)
            for (COGLShader& shader : builds)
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
    COGLPlatform::fitAllocatorToRenderer();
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
    CStartupTrace::mark("  programs, cameras and lights");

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

    CStartupTrace::mark("  GL state and textures");
    initOverlays();
    CStartupTrace::mark("  overlays");

    explosionValue = 0.0f;
    m_glReady = true;
    resizeCameras();
    requestRedraw();
}

wxString CBasicOpenGLWindow::shaderFolder() const
{
    if (config)
        return config->shaderDir;
    wxFileName exe(toWx(LocalPaths::executablePath()));
    return exe.GetPathWithSep() + wxS("Data/Shader/");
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

void CBasicOpenGLWindow::colourSetting(const wxString* text, const wxString& fallback, unsigned char rgb[3])
{
    if (text && parseColour(*text, rgb))
        return;
    parseColour(fallback, rgb);
}

void CBasicOpenGLWindow::updateCulling()
{
    requestRedraw();
    if (!config || config->cullBackFace)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void CBasicOpenGLWindow::updateBackgroundColour()
{
    unsigned char rgb[3];
    colourSetting(config ? &config->bgColour : nullptr, wxS("rgb(200,200,200)"), rgb);
    glClearColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 0.0f);
}

void CBasicOpenGLWindow::updateLineColourTexture()
{
    unsigned char rgb[3];
    colourSetting(config ? &config->lineColour : nullptr, wxS("rgb(255,255,255)"), rgb);
    m_lineColourTexture.createFromColour(rgb[0], rgb[1], rgb[2]);
}

void CBasicOpenGLWindow::updatePointColourTexture()
{
    unsigned char rgb[3];
    colourSetting(config ? &config->pointColour : nullptr, wxS("rgb(0,0,153)"), rgb);
    m_pointColourTexture.createFromColour(rgb[0], rgb[1], rgb[2]);
}

void CBasicOpenGLWindow::updateColours()
{
    requestRedraw();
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
    raiseGesture(EVT_SECTION_UNIT_HIGHLIGHTED);
}

wxCursor CBasicOpenGLWindow::cursorFromPicture(const wxString& name) const
{
    return m_resources.getCursor(name);
}

void CBasicOpenGLWindow::requestRedraw()
{
    if (m_rendering || m_redrawPending)
        return;
    m_redrawPending = true;
    // The request may come from outside any event (a direct call while the
    // loop sleeps): make sure an idle event follows.
    wxWakeUpIdle();
}

void CBasicOpenGLWindow::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    // A hidden canvas keeps its request until it is shown again, and the
    // first frame until the window has its size.
    if (m_redrawPending && m_glReady && IsShownOnScreen() && firstFrameMayShow())
        render();
}

void CBasicOpenGLWindow::OnPaint(wxPaintEvent&)
{
    // Validating the exposed area stops the windowing system from repeating
    // the paint. A paint asks for a frame, drawn when the loop next idles,
    // so that several paints in a row are drawn once. While the window
    // manager has not yet given the window its size, nothing is drawn: the
    // frame would show at a size that goes at once. The first frame is
    // drawn within its paint where a frame was drawn unseen before (the
    // renderer's slow first draw is paid): it then comes with the rest of
    // the window rather than a turn of the loop later. Otherwise it waits
    // for the idle turn too: rendered in software it takes long, and drawn
    // within this paint it would hold back the paint of every other window
    // that waits, the start dialog above the view among them.
    wxPaintDC dc(this);
    if (!firstFrameMayShow())
    {
        m_redrawPending = true;
        return;
    }
    if (m_frameCount == 0 && m_firstFramePrepared && m_glReady && IsShownOnScreen())
    {
        render();
        return;
    }
    requestRedraw();
}

bool CBasicOpenGLWindow::firstFrameMayShow() const
{
    return m_frameCount > 0 || !links.firstFrameMayShow || links.firstFrameMayShow();
}

void CBasicOpenGLWindow::renderFirstFrame()
{
    // Without a window manager the window is on the screen from the moment
    // it is shown, and the frame is seen at once, before the toolkit has
    // painted the rest of the window; it would otherwise wait for the first
    // paint, which comes after the toolkit has laid out and drawn every
    // other pane.
    if (m_frameCount == 0 && m_glReady && IsShownOnScreen() && firstFrameMayShow())
        render();
}

void CBasicOpenGLWindow::OnSize(wxSizeEvent& event)
{
    // A hidden or collapsed pane reports 0: the cameras keep at least 1 x 1.
    const int width = std::max(1, event.GetSize().GetWidth());
    const int height = std::max(1, event.GetSize().GetHeight());
    // A layout that gives the view the size it has (the window's own size
    // settling after it is mapped, a pane docked beside it) shows nothing
    // new: the frame on the screen stays.
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    resizeCameras();
    requestRedraw();
}

void CBasicOpenGLWindow::OnChar(wxKeyEvent&)
{
    // Character events are consumed; keys are handled on key down and up.
}
