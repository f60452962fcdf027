#pragma once
#include <vector>

#include <wx/string.h>

#include "view3d/COGLCamera.h"
#include "view3d/OGLIncludes.h"

// Renders a view into an image of any size, independent of the window, and
// writes it as a PNG file: a camera that takes over the settings of the camera
// to be rendered (zoom adapted to the image size) plus a frame buffer with one
// RGBA colour texture and a depth render buffer.
class COGLOffScreenCamera : public COGLCamera
{
public:
    COGLOffScreenCamera(int width, int height);
    virtual ~COGLOffScreenCamera();
    COGLOffScreenCamera(const COGLOffScreenCamera&) = delete;
    COGLOffScreenCamera& operator=(const COGLOffScreenCamera&) = delete;

    void copyCamera(const COGLCamera& camera);

    // Whether an image of that size fits the GL limits (texture,
    // renderbuffer and viewport size) and is at least 1 x 1; why names the
    // limit otherwise. Needs a current context.
    static bool sizeSupported(int width, int height, wxString* why = nullptr);

    // Texture, render buffer and frame buffer at the image size. A size the
    // GL cannot take, or a frame buffer that cannot be completed, is reported
    // in a message box and answers false.
    bool createFrameBuffer();
    void resizeFrameBuffer();
    void resizeDepthBuffer();
    void resizeTexture();
    void bindFrameBuffer();
    void unbindFrameBuffer();
    bool isComplete() const { return m_complete; }

    // Reads the colour texture back and writes fileName as PNG (RGBA when
    // transparent, else RGB) with the title "output". Answers whether the file
    // was written; an incomplete frame buffer is never read.
    bool writeImage(bool transparent);
    // The colour texture read back, bottom row first, 4 bytes per pixel (RGB
    // textures 3); empty when nothing can be read.
    std::vector<unsigned char> readPixels(int& width, int& height, bool& hasAlpha);
    void deleteFrameBuffer();

    wxString fileName;

private:
    GLuint m_frameBuffer = 0;
    GLuint m_depthBuffer = 0;
    GLuint m_colourTexture = 0;
    bool m_complete = false;
};
