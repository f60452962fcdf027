#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/CConfiguration.h"
#include "view3d/CBasicOpenGLWindow.h"

class wxFrame;

// A shown frame holding a 3D canvas (CBasicOpenGLWindow) with its own
// settings object (defaults, folders next to the test executable). With
// initGL the canvas has its context, GLEW, programs, cameras and colours, as
// after the program's start-up, ready for drawing tests.
class CanvasTestFrame
{
public:
    explicit CanvasTestFrame(int width = 320, int height = 240, bool initGL = true);
    ~CanvasTestFrame();
    CanvasTestFrame(const CanvasTestFrame&) = delete;
    CanvasTestFrame& operator=(const CanvasTestFrame&) = delete;

    // Context created and GL set up.
    bool ok() const { return m_ok; }
    // Creates the context and runs initGL (when the constructor did not).
    bool initGL();

    wxFrame* frame() const { return m_frame; }
    CBasicOpenGLWindow* canvas() const { return m_canvas; }
    CConfiguration& config() { return *m_config; }
    bool makeCurrent();

    // Renders one frame and reads back the shown picture (RGBA, bottom row
    // first) of the rectangle.
    std::vector<unsigned char> renderAndRead(int x, int y, int w, int h);
    // RGBA bytes of the rectangle of the frame last drawn.
    static std::vector<unsigned char> readBack(int x, int y, int w, int h);
    // Writes pixels read back (bottom row first) as an upright PNG when the
    // environment variable ORVEX_SAVE_IMAGES is set, to look at by eye.
    static void saveWhenAsked(const std::vector<unsigned char>& rgba, int w, int h, const std::string& path);

private:
    wxFrame* m_frame = nullptr;
    CBasicOpenGLWindow* m_canvas = nullptr;
    std::unique_ptr<CConfiguration> m_config;
    bool m_ok = false;
};
