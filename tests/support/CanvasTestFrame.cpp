/*
 * Builds a real on-screen window around the 3D canvas so tests can draw and compare pixels. The
 * constructor shows the frame, pumps events until the canvas is on screen and only then, if asked,
 * creates the GL context. Drawing and reading back both work on the back buffer of whichever
 * context is current.
 */
#include "CanvasTestFrame.h"

#include <cstdlib>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include "EventPump.h"
#include "model/WxUtf8.h"

CanvasTestFrame::CanvasTestFrame(int width, int height, bool init)
    : m_config(std::make_unique<CConfiguration>())
{
    m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Canvas test"));
    m_canvas = new CBasicOpenGLWindow(m_frame, wxID_ANY, wxDefaultPosition, wxSize(width, height));
    // The canvas gets a bare pointer; m_config keeps ownership and must outlive it.
    m_canvas->config = m_config.get();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_canvas, 1, wxEXPAND);
    m_frame->SetSizer(sizer);
    m_frame->SetClientSize(width, height);
    m_frame->Show();
    pumpUntil([this] { return m_canvas->IsShownOnScreen(); }, 3000);
    if (init)
        initGL();
}

CanvasTestFrame::~CanvasTestFrame()
{
    if (m_frame)
    {
        // The canvas goes first, while the settings it points at still exist.
        m_canvas->Destroy();
        m_frame->Destroy();
    }
    // Destroying a top-level window is deferred to event processing, so pumping here lets it
    // finish before m_config is released after this body.
    pumpPending();
}

bool CanvasTestFrame::initGL()
{
    if (!m_canvas->createContext())
        return false;
    m_canvas->initGL();
    m_ok = m_canvas->isGLReady();
    return m_ok;
}

bool CanvasTestFrame::makeCurrent()
{
    return m_canvas->getContext() && COGLPlatform::makeCurrent(m_canvas->getContext(), m_canvas);
}

std::vector<unsigned char> CanvasTestFrame::renderAndRead(int x, int y, int w, int h)
{
    m_canvas->render();
    glFinish();
    return readBack(x, y, w, h);
}

std::vector<unsigned char> CanvasTestFrame::readBack(int x, int y, int w, int h)
{
    // Four bytes per pixel: a 2 by 3 rectangle needs 24. Width and height must not be negative.
    std::vector<unsigned char> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    GLint previous = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &previous);
    // Mesa's software buffer swap copies the back buffer to the window and
    // leaves it as it was, so the frame just shown can be read from it.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glReadBuffer(static_cast<GLenum>(previous));
    return px;
}

void CanvasTestFrame::saveWhenAsked(const std::vector<unsigned char>& rgba, int w, int h, const std::string& path)
{
    if (!std::getenv("ORVEX_SAVE_IMAGES") || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return;
    wxImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // GL rows start at the bottom and wxImage rows at the top: with h = 240, image row 0
            // takes GL row 239. Alpha is dropped.
            const unsigned char* p = &rgba[4 * (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + x)];
            img.SetRGB(x, y, p[0], p[1], p[2]);
        }
    img.SaveFile(toWx(path), wxBITMAP_TYPE_PNG);
}
