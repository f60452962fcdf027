// Rendering any camera of the list into a PNG file of any size.
#include "view3d/CBasicOpenGLWindow.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "view3d/COGLOffScreenCamera.h"
#include "view3d/COGLStereoCamera.h"

// A bad index, a context that cannot be made current, an unsupported size or a frame buffer that
// cannot be created gives false; otherwise the result is what writeImage reports.
bool CBasicOpenGLWindow::renderToImage(int cameraIndex, int width, int height, const wxString& fileName,
                                       bool transparent)
{
    if (!m_glReady || cameraIndex < 0 || cameraIndex >= static_cast<int>(m_cameras.size()))
        return false;
    if (!COGLPlatform::makeCurrentRealized(m_context, this))
        return false;
    wxString why;
    if (!COGLOffScreenCamera::sizeSupported(width, height, &why))
    {
        wxMessageBox(why, _("Message"), wxOK | wxCENTRE);
        return false;
    }

    COGLOffScreenCamera image(width, height);
    image.fileName = fileName;
    image.copyCamera(m_cameras[static_cast<size_t>(cameraIndex)]);
    setCameraOverride(&image);
    bool written = false;
    if (image.createFrameBuffer())
    {
        image.resizeFrameBuffer();
        if (image.anaglyph && m_stereoCamera)
        {
            renderAnaglyph(image, GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1);
            // renderAnaglyph leaves its own frame buffer unbound at the end, so the image's must
            // be bound here, or the composed picture would miss the file.
            image.bindFrameBuffer();
            image.setViewport();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            m_stereoCamera->composeAnaglyph();
        }
        else
        {
            image.bindFrameBuffer();
            image.setViewport();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            renderScene(image, 0);
        }
        image.unbindFrameBuffer();
        written = image.writeImage(transparent);
    }
    image.deleteFrameBuffer();
    // The override points to a local object, so it must be cleared before this function returns,
    // and before render() below draws the window with its own camera again. This also runs when no
    // frame buffer could be made.
    setCameraOverride(nullptr);

    // Every camera and the stereo camera get the canvas size back, and the
    // view is drawn again.
    resizeCameras();
    render();
    return written;
}
