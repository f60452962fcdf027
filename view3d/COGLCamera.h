#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <wx/string.h>

// The camera of every OpenGL view: orthographic from one of six sides
// (types 100 top/bottom, 200 front/back, 300 left/right) or perspective
// (type 400) from an eye at a target. It keeps its own projection, view and
// model matrices, recomputed by each drawable before it uploads them.
// A plain value type; owners read and write the public fields directly.
class COGLCamera
{
public:
    enum Type
    {
        TopBottom = 100,
        FrontBack = 200,
        LeftRight = 300,
        Perspective = 400
    };

    COGLCamera(int width = 1, int height = 1);

    // Stores the size; sizes below 1 (a hidden or collapsed view) become 1.
    void setSize(int width, int height);
    // GL viewport (0, 0, width, height), also stored in viewport.
    void setViewport();
    float getAspectRatio() const;
    // far (and near for orthographic cameras) for a scene of the given size.
    void setDepthRange(float sceneSize);
    // The near plane of the perspective projection for a far distance: the
    // near fraction of the way to the target (what the camera looks at,
    // however small against the scene), at most the near fraction of far
    // and never nearer than kMinNearRatio of far.
    float perspectiveNear(float farDistance) const;

    void computeProjection(bool ortho, bool pixel2D);
    void computeViewMatrix(bool ortho, bool pixel2D);
    void computeModelMatrix(float x, float y, float z, bool withFreeRotation, bool orientationOnly);
    void computeModelMatrixScaled(float x, float y, float z, float scale);
    void setModelMatrix(float x, float y, float z, float scale);

    void updateViewOrientation();
    void updateAxes();
    void updateLookAtRotation();
    // updateAxes, then view = look-at(eye, target, up).
    void updateViewMatrix();

    void setEye(float x, float y, float z);
    void setTarget(float x, float y, float z);
    // Written only for a perspective camera; other types leave them untouched.
    void getEye(float& x, float& y, float& z) const;
    void getTarget(float& x, float& y, float& z) const;

    glm::mat3 getNormalMatrix() const;
    glm::mat4 getMVP() const { return projection * view * model; }

    // The viewport last applied, or (0, 0, width, height) while none was.
    glm::vec4 viewportOrSize() const;
    // Window coordinates of a point with the camera's matrices and viewport.
    glm::vec3 projectToWindow(const glm::vec3& point) const;
    // Scene point of window coordinates (y counted from the top: it is
    // flipped to height - y first).
    glm::vec3 unprojectFromWindow(const glm::vec3& window) const;

    // Like updateLookAtRotation, but into freeRotation.
    void storeViewRotation();
    // Takes over what another camera looks at and how: type, exaggeration,
    // field of view, zoom, side, pan, near fraction, rotation, eye, target
    // and axes. Size, depth range and stereo settings stay this camera's.
    void copyView(const COGLCamera& c);
    // Takes the view an object keeps for a side viewer: the pan as it is, the
    // zoom when it is a positive number (raised to kMinZoom), the vertical
    // exaggeration when CVerticalExaggeration takes it. A stored value that
    // would make the view singular or unusable leaves this camera's own
    // value in place.
    void restoreView(const glm::vec3& storedPan, float storedZoom, float storedExaggeration);
    void setRotationFromEuler(float xDeg, float yDeg, float zDeg);
    glm::vec3 getEulerAngles() const;

    // Navigation (COGLCameraNavigation.cpp): each call is one step.
    // Fits the view so that an extent of half-size `size` fills it.
    void zoomToSize(double size);
    // Orthographic: zoom 0.95 or 1.05 times. Perspective with walk: the eye
    // moves 5 % of its distance along backAxis (away from the target when in
    // is set), the target too with moveTarget. Perspective without walk: the
    // field of view narrows (in) or widens by half a degree, within 0.5..180.
    void zoomStep(bool in, bool walk, bool moveTarget);
    // One pan step for a movement from a to b (window pixels, y upwards);
    // only x and y are used. Named panStep because the field pan holds the
    // orthographic pan offset.
    void panStep(const glm::vec3& a, const glm::vec3& b, bool invertX, bool invertY);
    // One turn step of a perspective camera (at most 1 degree per axis):
    // walk turns the view about the eye, otherwise the eye orbits the
    // target. Other camera types are left unchanged.
    void rotate(const glm::vec3& a, const glm::vec3& b, bool walk, bool invertX, bool invertY);
    // Moves the eye 0.6 units for the arrow and page keys; true for those.
    bool moveByKey(int keyCode);

    bool isPerspective() const { return type == Perspective; }
    bool isOrthographic() const { return type != Perspective; }

    wxString name;
    int type = 0;
    bool firstSide = true;
    bool fixedView = false;
    int width = 1;
    int height = 1;
    bool anaglyph = false;
    float zoom = 1.0f;
    glm::vec4 viewport{0.0f, 0.0f, 0.0f, 0.0f};
    float exaggeration = 1.0f;
    glm::vec3 pan{0.0f, 0.0f, 0.0f};
    glm::quat freeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat typeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat lookAtRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fov = 30.0f;
    float near = 0.0f;
    float far = 0.0f;
    float nearFraction = 0.01f;
    glm::mat4 model{1.0f};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f, 0.0f, 1.0f};
    glm::vec3 target{0.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 leftAxis{0.0f, 0.0f, 0.0f};
    glm::vec3 backAxis{0.0f, 0.0f, 0.0f};

    // Smallest far distance, zoom and eye-target distance the matrices use,
    // so that no degenerate state turns into a division by zero.
    static constexpr float kMinFar = 1e-3f;
    static constexpr float kMinZoom = 1e-6f;
    // Orthographic views look at the turned scene from this far in front of
    // its centre (the eye sits at z = 1000, looking down -z).
    static constexpr float kOrthoEyeDistance = 1000.0f;
    static constexpr float kMinDistance = 1e-6f;
    // Nearest a perspective near plane comes as a fraction of far: the depth
    // buffer's precision across the range stays usable.
    static constexpr float kMinNearRatio = 1e-6f;

private:
    // Look-at matrix from eye towards target; when the two coincide the
    // last known viewing direction is used.
    glm::mat4 safeLookAt() const;
};
