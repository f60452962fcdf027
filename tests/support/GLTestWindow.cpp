/*
 * Sets up a window to draw in and read back from: the frame is shown first, then the context is
 * created and made current, and GLEW is loaded last because it needs a current context.
 */
#include "GLTestWindow.h"

#include <wx/frame.h>
#include <wx/sizer.h>

#include "EventPump.h"

GLTestWindow::GLTestWindow(int width, int height)
{
    m_frame = new wxFrame(nullptr, wxID_ANY, wxS("GL test"));
    m_canvas = new wxGLCanvas(m_frame, COGLPlatform::canvasAttributes(), wxID_ANY, wxDefaultPosition,
                              wxSize(width, height));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_canvas, 1, wxEXPAND);
    m_frame->SetSizer(sizer);
    m_frame->SetClientSize(width, height);
    m_frame->Show();
    pumpUntil([this] { return m_canvas->IsShownOnScreen(); }, 3000);
    COGLPlatform::realize(m_canvas);
    m_context = COGLPlatform::createContext(m_canvas, &m_isCore);
    // When either step fails, m_ok stays false and GLEW is not loaded.
    if (m_context && COGLPlatform::makeCurrent(m_context, m_canvas))
        m_ok = COGLPlatform::initGlew();
}

GLTestWindow::~GLTestWindow()
{
    delete m_context;
    if (m_frame)
        m_frame->Destroy();
    // Destroy() only queues a top-level window for deletion; handling events here lets it go.
    pumpPending();
}

bool GLTestWindow::makeCurrent() { return COGLPlatform::makeCurrent(m_context, m_canvas); }

std::vector<unsigned char> GLTestWindow::readPixels(int x, int y, int w, int h)
{
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    // Keeps rows unpadded, so they fit w * h * 4 bytes; an alignment of 8 would pad rows of odd
    // width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}
