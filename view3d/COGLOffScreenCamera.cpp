/*
 * Gives a camera a framebuffer of the image's own size and writes what was drawn there as a PNG.
 * copyCamera takes over the window's view, createFrameBuffer builds the colour texture and depth
 * buffer, the scene is drawn between bindFrameBuffer and unbindFrameBuffer, and writeImage reads
 * the texture back. Creating and resizing record in m_complete whether the framebuffer can be
 * used, and readPixels returns nothing without it. The GL calls need a current context.
 */
#include "view3d/COGLOffScreenCamera.h"

#include <algorithm>
#include <string>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "model/files/PngFile.h"
#include "model/WxUtf8.h"

COGLOffScreenCamera::COGLOffScreenCamera(int w, int h) : COGLCamera(w, h)
{
    // The base camera keeps the image size exactly; sizes below 1 are refused
    // by createFrameBuffer.
    width = w;
    height = h;
}

// Releases no GL objects; deleteFrameBuffer has to be called before, while the context is current.
COGLOffScreenCamera::~COGLOffScreenCamera() = default;

void COGLOffScreenCamera::copyCamera(const COGLCamera& c)
{
    copyView(c);
    // copyView leaves the stereo setting and depth range alone, so both are taken over here.
    anaglyph = c.anaglyph;
    far = c.far;
    updateAxes();
    updateLookAtRotation();
    // The orthographic zoom is scene units per pixel, so it shrinks as the image gets more pixels.
    // A window of 800 x 600 at zoom 1 shows 800 units across; an image 1600 wide gets zoom 0.5 and
    // shows 800 again. A window taller than wide uses the heights instead. The size tests keep the
    // divisions from meeting zero.
    if (type != Perspective && width > 0 && height > 0 && c.height > 0)
    {
        // The image covers the window's extent along the window's longer side.
        if (static_cast<float>(c.width) / static_cast<float>(c.height) < 1.0f)
            zoom = zoom * static_cast<float>(c.height) / static_cast<float>(height);
        else
            zoom = zoom * static_cast<float>(c.width) / static_cast<float>(width);
    }
}

bool COGLOffScreenCamera::sizeSupported(int w, int h, wxString* why)
{
    if (w < 1 || h < 1)
    {
        if (why)
            *why = wxString::Format(_("An image needs at least 1 x 1 pixels, not %d x %d."), w, h);
        return false;
    }
    // Start at 0, so a query that fails leaves a limit of 0 and the size is refused.
    GLint maxTexture = 0, maxRenderbuffer = 0;
    GLint maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    // The image has to fit the texture, the depth renderbuffer and the viewport alike, so the
    // smallest limit counts: 16384, 16384 and 8192 allow 8192.
    const GLint maxW = std::min({maxTexture, maxRenderbuffer, maxViewport[0]});
    const GLint maxH = std::min({maxTexture, maxRenderbuffer, maxViewport[1]});
    if (w > maxW || h > maxH)
    {
        if (why)
            *why = wxString::Format(_("An image of %d x %d pixels is larger than the graphics driver allows "
                                      "(%d x %d)."),
                                    w, h, static_cast<int>(maxW), static_cast<int>(maxH));
        return false;
    }
    return true;
}

bool COGLOffScreenCamera::createFrameBuffer()
{
    // Cleared first, so that a refused size leaves the camera marked as unusable.
    m_complete = false;
    wxString why;
    if (!sizeSupported(width, height, &why))
    {
        wxMessageBox(why, _("Message"), wxOK | wxCENTRE);
        return false;
    }
    glGenTextures(1, &m_colourTexture);
    glGenRenderbuffers(1, &m_depthBuffer);
    glGenFramebuffers(1, &m_frameBuffer);
    // Has to be bound before resizeDepthBuffer, which attaches the depth buffer to whichever
    // framebuffer is bound.
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    resizeDepthBuffer();
    resizeTexture();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colourTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
    m_complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The GL objects stay allocated after this failure until deleteFrameBuffer is called.
    if (!m_complete)
        wxMessageBox(_("Couldn't create frame buffer"), _("Message"), wxOK | wxCENTRE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return m_complete;
}

void COGLOffScreenCamera::resizeDepthBuffer()
{
    if (m_depthBuffer == 0)
        return;
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void COGLOffScreenCamera::resizeTexture()
{
    if (m_colourTexture == 0)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_colourTexture);
    // The null pointer reserves storage without filling it; the contents are undefined until
    // something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void COGLOffScreenCamera::resizeFrameBuffer()
{
    if (m_frameBuffer == 0)
        return;
    // Refused without a message, unlike in createFrameBuffer; the old storage stays, but
    // readPixels returns nothing from now on.
    if (!sizeSupported(width, height))
    {
        m_complete = false;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    resizeDepthBuffer();
    // The texture keeps its name, so its attachment from createFrameBuffer still holds and only
    // completeness is checked again.
    resizeTexture();
    m_complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Leaves the viewport as it is; the caller sets it to the image size, for instance with
// setViewport.
void COGLOffScreenCamera::bindFrameBuffer() { glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer); }

void COGLOffScreenCamera::unbindFrameBuffer() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

std::vector<unsigned char> COGLOffScreenCamera::readPixels(int& w, int& h, bool& hasAlpha)
{
    std::vector<unsigned char> pixels;
    // An empty result with w and h at 0 tells the caller that nothing could be read.
    w = h = 0;
    hasAlpha = false;
    if (!m_complete || m_frameBuffer == 0 || m_colourTexture == 0)
        return pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_colourTexture);
    // Rows without padding, to match the buffer size computed below. With the default alignment of
    // 4, a row of five RGB pixels would take 16 bytes instead of 15.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint format = 0, tw = 0, th = 0;
    // Format and size come from the texture itself, since width and height are public and may have
    // changed since it was allocated.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
    int bytes = 0;
    GLenum readFormat = GL_RGBA;
    // Drivers answer the sized format for a texture made with an unsized one.
    switch (format)
    {
    case GL_RGB:
    case GL_RGB8:
        bytes = 3;
        readFormat = GL_RGB;
        break;
    case GL_RGBA:
    case GL_RGBA8:
        bytes = 4;
        readFormat = GL_RGBA;
        hasAlpha = true;
        break;
    // Other formats leave bytes at 0, so the result stays empty.
    default:
        break;
    }
    if (bytes > 0 && tw > 0 && th > 0)
    {
        // Multiplied as size_t so that large images do not overflow int; 1600 x 1200 with alpha
        // takes 7,680,000 bytes. OpenGL delivers the bottom row first.
        pixels.resize(static_cast<size_t>(tw) * static_cast<size_t>(th) * bytes);
        glGetTexImage(GL_TEXTURE_2D, 0, readFormat, GL_UNSIGNED_BYTE, pixels.data());
        w = tw;
        h = th;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return pixels;
}

bool COGLOffScreenCamera::writeImage(bool transparent)
{
    int w = 0, h = 0;
    bool hasAlpha = false;
    const std::vector<unsigned char> pixels = readPixels(w, h, hasAlpha);
    if (pixels.empty())
        return false;
    const std::string path8 = toUtf8(fileName);
    if (path8.empty())
    {
        wxLogError(_("The image file name cannot be used: %s"), fileName);
        return false;
    }
    return writePNGImage(path8, w, h, hasAlpha, transparent, pixels.data(), "output");
}

void COGLOffScreenCamera::deleteFrameBuffer()
{
    if (m_frameBuffer != 0)
        glDeleteFramebuffers(1, &m_frameBuffer);
    if (m_depthBuffer != 0)
        glDeleteRenderbuffers(1, &m_depthBuffer);
    if (m_colourTexture != 0)
        glDeleteTextures(1, &m_colourTexture);
    // With the names at 0 a second call deletes nothing, and the resize methods return at once.
    m_frameBuffer = m_depthBuffer = m_colourTexture = 0;
    m_complete = false;
}
