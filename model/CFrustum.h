#pragma once

#include <glm/glm.hpp>

class CBoundingBox;

// Viewing volume of a perspective camera: six planes with normals pointing
// inwards, plus the camera's axes, classifying points, spheres and boxes.
class CFrustum
{
public:
    enum
    {
        OUTSIDE = 700,
        INTERSECT = 701,
        INSIDE = 702
    };

    struct Plane
    {
        glm::vec3 normal{0.0f};
        glm::vec3 point{0.0f};
    };

    // Planes: top, bottom, minus X, plus X edge of the near rectangle, near, far.
    enum
    {
        TOP = 0,
        BOTTOM,
        LEFT,
        RIGHT,
        NEARP,
        FARP
    };

    CFrustum() = default;
    virtual ~CFrustum() = default;

    // Everything from a camera (COGLCamera of the view engine, or any type
    // with its fields): its aspect ratio, near, far, field of view, eye and
    // axes (leftAxis, up, backAxis). A template so the model needs no camera
    // header.
    template <class Camera>
    void setFromCamera(const Camera& camera)
    {
        setInternals(camera.fov, camera.getAspectRatio(), camera.near, camera.far);
        setFromAxes(camera.eye, camera.backAxis, camera.leftAxis, camera.up);
    }
    // The scalar fields alone; fov in degrees.
    void setInternals(float fov, float ratio, float nearDist, float farDist);
    // Axes, position and planes, with the scalar fields set before. Z points
    // backwards (the view looks along -Z).
    void setFromAxes(const glm::vec3& position, const glm::vec3& Z, const glm::vec3& X, const glm::vec3& Y);

    int testPoint(const glm::vec3& p) const;
    int testSphere(const glm::vec3& centre, float radius) const;
    int testBox(const CBoundingBox& box) const;

    // Signed distance n.(p - q) / |n|; 0 for a plane without a normal.
    static float planeDistance(const Plane& plane, const glm::vec3& p);

    Plane planes[6];
    double ratio = 1.0;
    double nearDistance = 0.0;
    double farDistance = 0.0;
    double sphereFactorX = 1.0;
    double sphereFactorY = 1.0;
    double tanHalfFov = 0.0;
    glm::vec3 axisX{0.0f};
    glm::vec3 axisY{0.0f};
    glm::vec3 axisZ{0.0f};
    glm::vec3 position{0.0f};
};
