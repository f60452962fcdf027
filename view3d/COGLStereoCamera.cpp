/*
 * Computes one projection and view per eye for a camera taken over from the canvas, and owns the
 * buffers in which the two pictures are drawn and combined. For a picture, copyCamera comes first,
 * then fitParametersToView, which measures the copied eye and target, then computeLeftEye and
 * computeRightEye, each before its eye is drawn. Both eyes write the same view, projection and
 * stereoProjection, so the second replaces the first. composeAnaglyph comes last, as it overwrites
 * the camera's zoom, pan and matrices.
 */
#include "view3d/COGLStereoCamera.h"
#include "view3d/GLBuffers.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "view3d/CBasicOpenGLWindow.h"

COGLStereoCamera::COGLStereoCamera(int width, int height) : COGLCamera(width, height)
{
    // Until an anaglyph camera is copied in, the camera part spans the
    // stereo defaults, so that its depth (far - near) is a real distance.
    near = static_cast<float>(stereoNear);
    far = static_cast<float>(stereoFar);
}

COGLStereoCamera::~COGLStereoCamera() = default;

void COGLStereoCamera::resetParameters()
{
    parametersFromView = true;
    convergence = startConvergence;
    separation = startSeparation;
    stereoNear = startNear;
    stereoFar = startFar;
    // The camera part follows the stereo range, as in the constructor.
    near = static_cast<float>(stereoNear);
    far = static_cast<float>(stereoFar);
}

void COGLStereoCamera::copyCamera(const COGLCamera& c)
{
    copyView(c);
    // The near distance below is derived from this widened far, so far has to be set first.
    far = c.far * 4.0f;
    width = c.width;
    height = c.height;
    updateLookAtRotation();
    near = perspectiveNear(far);
    // computeEye reads the stereo pair, not near and far, so both pairs must agree.
    stereoFar = far;
    stereoNear = near;
}

void COGLStereoCamera::computeEye(bool left)
{
    // A camera without a depth range or a convergence of 0 (typed into the
    // stereo pane) would divide by zero: keep both strictly positive.
    const double n = std::max(stereoNear, 1e-3);
    // With f at least twice n, the divisor f - n below cannot reach zero: a stereoNear and
    // stereoFar of 0 give 0.001 and 0.002.
    const double f = std::max(stereoFar, 2.0 * n);
    const double c = convergence > 1e-6 ? convergence : 1e-6;
    const double s = separation;
    if (type == Perspective)
    {
        const double aspect = height > 0 ? static_cast<double>(width) / height : 1.0;
        const double t = std::tan(static_cast<double>(fov) * M_PI / 180.0 / 2.0);
        // Half the width of the view at the convergence distance; both eyes share this width and
        // differ only in how far it is off centre.
        const double A = aspect * t * c;
        double L, R;
        if (left)
        {
            // With an aspect of 1, a field of view of 90 degrees, c = 50, s = 10 and n = 100, A is
            // 50: the left eye gets L = -90 and R = 110, the right eye -110 and 90. The width is
            // 200 for both.
            L = -n * (A - s / 2.0) / c;
            R = n * (A + s / 2.0) / c;
        }
        else
        {
            L = -n * (A + s / 2.0) / c;
            R = n * (A - s / 2.0) / c;
        }
        const double B = -n * t;
        const double T = n * t;
        glm::mat4 p(0.0f);
        p[0][0] = static_cast<float>(2.0 * n / (R - L));
        p[1][1] = static_cast<float>(2.0 * n / (T - B));
        // This term makes the frustum lopsided: 20 / 200 = 0.1 for the left eye in the example
        // above, -0.1 for the right.
        p[2][0] = static_cast<float>((R + L) / (R - L));
        p[2][1] = static_cast<float>((T + B) / (T - B));
        p[2][2] = static_cast<float>(-(f + n) / (f - n));
        p[2][3] = -1.0f;
        p[3][2] = static_cast<float>(-2.0 * f * n / (f - n));
        stereoProjection = p;

        // The left eye moves against leftAxis, the right eye along it, each by half the
        // separation.
        const glm::vec3 shift = leftAxis * static_cast<float>(s / 2.0) * (left ? -1.0f : 1.0f);
        const glm::vec3 savedEye = eye;
        const glm::vec3 savedTarget = target;
        eye += shift;
        // The target moves with the eye, so both eyes look in parallel; the convergence comes from
        // the lopsided frustum alone.
        target += shift;
        computeViewMatrix(false, false);
        // Only the view matrix keeps the shift. Left in place, it would add up from one eye to the
        // next.
        eye = savedEye;
        target = savedTarget;
    }
    else
    {
        // The same orthographic projection as the camera's own.
        computeProjection(true, false);
        stereoProjection = projection;
        const glm::vec3 savedPan = pan;
        // Without perspective the eyes differ only by a sideways pan, undone once the view matrix
        // is made.
        pan.x += static_cast<float>(left ? s / 2.0 : -s / 2.0);
        computeViewMatrix(true, false);
        pan = savedPan;
    }
    // The base camera's projection is the eye's, so the canvas can upload
    // projection x view x model of this camera for every program.
    projection = stereoProjection;
}

void COGLStereoCamera::computeLeftEye() { computeEye(true); }

void COGLStereoCamera::computeRightEye() { computeEye(false); }

void COGLStereoCamera::fitParametersToView()
{
    if (!parametersFromView || type != Perspective)
        return;
    const double distance = glm::length(glm::dvec3(eye) - glm::dvec3(target));
    // Written as a negation so that a NaN distance is turned away as well; the former values then
    // stay.
    if (!(distance > 0.0) || !std::isfinite(distance))
        return;
    convergence = distance;
    // A distance of 3000 gives a convergence of 3000 and a separation of 100. As both grow with
    // the distance, the lopsidedness of the frusta is the same at any scene size.
    separation = distance / 30.0;
}

glm::mat4 COGLStereoCamera::computeMVP() const { return stereoProjection * view * model; }

bool COGLStereoCamera::createBuffers()
{
    glGetError();
    // The names are generated once; a later call only allocates the storage again. The quad's
    // vertices are not filled here but by resize or updateQuadBuffers, one of which has to run
    // before composeAnaglyph.
    if (quadVertexArray == 0)
    {
        glGenVertexArrays(1, &quadVertexArray);
        glGenBuffers(3, quadBuffers);
        glGenTextures(1, &leftTexture);
        glGenTextures(1, &rightTexture);
        glGenRenderbuffers(1, &depthBuffer);
        glGenFramebuffers(1, &frameBuffer);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    resizeDepthBuffer();
    allocateEyeTextures();
    // Each eye has its own colour attachment but both share one depth buffer, so the depth of the
    // first eye stays there until it is cleared.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, leftTexture, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, rightTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete)
        wxMessageBox(_("Couldn't create frame buffer"), _("Message"), wxOK | wxCENTRE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void COGLStereoCamera::resizeDepthBuffer()
{
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Attaches to whatever frame buffer is bound, so the callers bind this camera's first; GL
    // refuses the call on the default one.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
}

void COGLStereoCamera::allocateEyeTextures()
{
    glGetError();
    glActiveTexture(GL_TEXTURE0);
    for (GLuint tex : {leftTexture, rightTexture})
    {
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps. With level 0 alone the texture would be
        // incomplete and could not be sampled properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    m_bufferWidth = width;
    m_bufferHeight = height;
}

void COGLStereoCamera::resize()
{
    if (frameBuffer == 0)
        return;
    glGetError();
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glGetError();
    resizeDepthBuffer();
    // The texture names stay the same, so their attachments hold and only the storage is replaced.
    allocateEyeTextures();
    glGetError();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    updateQuadBuffers();
}

void COGLStereoCamera::updateQuadBuffers()
{
    if (quadVertexArray == 0)
        return;
    const float w = static_cast<float>(width) / 2.0f;
    const float h = static_cast<float>(height) / 2.0f;
    // Two triangles centred on the origin, one unit per pixel: 800 x 600 gives corners at -400 and
    // 400 by -300 and 300. It therefore has to be refilled whenever the size changes.
    const float pos[18] = {-w, -h, -0.0f, w, h, -0.0f, -w, h, -0.0f, w, -h, -0.0f, w, h, -0.0f, -w, -h, -0.0f};
    const float tex[12] = {0, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 0};
    const unsigned int idx[6] = {0, 1, 2, 3, 4, 5};
    glBindVertexArray(quadVertexArray);
    uploadVertexAttribute(quadBuffers[0], 0, 3, pos, sizeof(pos));
    uploadVertexAttribute(quadBuffers[1], 1, 2, tex, sizeof(tex));
    uploadIndices(quadBuffers[2], idx, sizeof(idx));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void COGLStereoCamera::bindFrameBuffer() { glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer); }

void COGLStereoCamera::unbindFrameBuffer() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

// The eye textures must not be attached to the frame buffer bound for drawing here, as GL leaves
// reading from a texture being drawn into undefined; call unbindFrameBuffer or bind another one
// first.
void COGLStereoCamera::composeAnaglyph()
{
    glGetError();
    setViewport();
    // Neutral zoom, pan and model, so that the pixel-sized quad is not moved or scaled by the
    // scene's view.
    zoom = 1.0f;
    pan = glm::vec3(0.0f);
    computeProjection(true, false);
    computeViewMatrix(true, false);
    setModelMatrix(0.0f, 0.0f, 0.0f, 1.0f);
    if (canvas)
    {
        canvas->useShader(603);
        canvas->setCameraMatrices(603, true);
    }
    glBindVertexArray(quadVertexArray);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, leftTexture);
    // The left eye is on texture unit 0 and the right on unit 1; swapping them would swap the eyes
    // in the picture.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, rightTexture);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // Unit 1 is still active, so this frees the right texture. Unit 0 follows and is left active
    // for later code.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (canvas)
        canvas->unuseShader(603);
}
