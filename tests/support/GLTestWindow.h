#pragma once
#include <vector>

#include "view3d/COGLPlatform.h"

class wxFrame;

// A shown frame with one GL canvas and a current OpenGL context on it
// (3.2 core when the driver gives one), for tests that draw and read back.
class GLTestWindow
{
public:
    GLTestWindow(int width = 320, int height = 240);
    ~GLTestWindow();
    GLTestWindow(const GLTestWindow&) = delete;
    GLTestWindow& operator=(const GLTestWindow&) = delete;

    bool ok() const { return m_ok; }
    bool isCore() const { return m_isCore; }
    bool makeCurrent();

    wxFrame* frame() const { return m_frame; }
    wxGLCanvas* canvas() const { return m_canvas; }
    wxGLContext* context() const { return m_context; }

    // RGBA bytes of the rectangle, bottom row first (as glReadPixels gives them).
    static std::vector<unsigned char> readPixels(int x, int y, int w, int h);

private:
    wxFrame* m_frame = nullptr;
    wxGLCanvas* m_canvas = nullptr;
    wxGLContext* m_context = nullptr;
    bool m_ok = false;
    bool m_isCore = false;
};
