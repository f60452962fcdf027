#pragma once
#include <glm/glm.hpp>

#include "view3d/COGLCamera.h"
#include "view3d/OGLIncludes.h"

class CBasicOpenGLWindow;

// Shows a camera whose anaglyph flag is set as an anaglyph: the canvas renders
// the scene once per eye into the two colour textures of this camera's frame
// buffer, then the camera draws a view-filling quad with program 603 that
// combines them. Each eye is the shown camera shifted sideways by half the eye
// separation, with an off-axis frustum.
class COGLStereoCamera : public COGLCamera
{
public:
    // The camera part's near and far distances start at stereoNear and
    // stereoFar; copyCamera replaces all four.
    COGLStereoCamera(int width, int height);
    virtual ~COGLStereoCamera();
    COGLStereoCamera(const COGLStereoCamera&) = delete;
    COGLStereoCamera& operator=(const COGLStereoCamera&) = delete;

    // Back to the state the camera is made in: the start convergence,
    // separation and depth range, both fitted to the view again from the
    // next picture on. The GL objects stay.
    void resetParameters();
    // Takes over the camera to be shown (far times 4, near = far x fraction).
    void copyCamera(const COGLCamera& camera);
    void computeLeftEye();
    void computeRightEye();
    // stereoProjection x view x model.
    glm::mat4 computeMVP() const;
    // While parametersFromView is set, a perspective camera taken over gets
    // the convergence at its target (the distance from eye to target) and an
    // eye separation of a thirtieth of it, so that both eyes see what the
    // camera shows at any scene size. The fixed defaults suit only scenes a
    // few hundred units across: farther away, each eye's frustum lies wholly
    // beside the view's axis and the model is not seen at all.
    void fitParametersToView();

    // GL objects; a message box reports a frame buffer that cannot be
    // completed. Answer whether it is complete.
    bool createBuffers();
    // Depth buffer, eye textures and quad at the base camera's current size.
    void resize();
    void resizeDepthBuffer();
    void allocateEyeTextures();
    void updateQuadBuffers();
    void bindFrameBuffer();
    void unbindFrameBuffer();
    // Draws the quad combining both eye textures into the bound frame buffer.
    void composeAnaglyph();

    bool hasBuffers() const { return frameBuffer != 0; }
    // Size the eye textures were last allocated at.
    int getBufferWidth() const { return m_bufferWidth; }
    int getBufferHeight() const { return m_bufferHeight; }

    CBasicOpenGLWindow* canvas = nullptr;
    // Cleared once the user sets convergence or separation (stereo pane).
    bool parametersFromView = true;
    static constexpr double startConvergence = 50.0;
    static constexpr double startSeparation = 100.0;
    static constexpr double startNear = 100.0;
    static constexpr double startFar = 10000.0;
    double convergence = startConvergence;
    double separation = startSeparation;
    double stereoNear = startNear;
    double stereoFar = startFar;
    glm::mat4 stereoProjection{1.0f};

    GLuint quadVertexArray = 0;
    GLuint quadBuffers[3] = {0, 0, 0};
    GLuint frameBuffer = 0;
    GLuint depthBuffer = 0;
    GLuint leftTexture = 0;
    GLuint rightTexture = 0;

private:
    void computeEye(bool left);

    int m_bufferWidth = 0;
    int m_bufferHeight = 0;
};
