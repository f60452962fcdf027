#pragma once
#include <string>

#include <glm/glm.hpp>

class CBasicOpenGLWindow;
class COGLCamera;
class COGLShader;

// One light of the 3D view: directional or point light, on or off, with
// position and target in the view's GL coordinates (origin at the scene
// centre), colours, intensities, attenuation and a name. A plain value; the
// code that adds a light to the lighting makes its name unique first.
class CLightSource
{
public:
    // The pass code of the lit faces-and-lines program; the only code for
    // which the light uploads anything.
    static constexpr int kLightingPass = 6;

    explicit CLightSource(CBasicOpenGLWindow* canvas = nullptr);
    CLightSource(const CLightSource&) = default;
    CLightSource& operator=(const CLightSource&) = default;
    virtual ~CLightSource();

    // Uploads this light as light number index to program 604 of the canvas
    // (which must be bound). 1 when it uploaded, 0 for another pass code, no
    // canvas or program, or an index outside the shader's light array.
    int setUniforms(int pass, const COGLCamera& camera, int index);
    // The same into a given program (bound by the caller).
    int setUniforms(COGLShader& program, int pass, const COGLCamera& camera, int index) const;

    // The position and target vectors as the shader receives them for the
    // camera: turned back by the camera's side rotation, moved into the
    // orthographic view's frame, and for a directional light taken through
    // the inverse view matrix.
    void shaderVectors(const COGLCamera& camera, glm::vec4& position, glm::vec4& target) const;

    CBasicOpenGLWindow* canvas = nullptr;
    bool directional = true;
    bool active = true;
    glm::vec4 position{0.0f, 0.0f, 2.0f, 1.0f};
    glm::vec4 target{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 diffuseColour{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec4 ambientColour{0.1f, 0.1f, 0.1f, 0.1f};
    double multiplier = 1.0;
    double constantAttenuation = 1.0;
    double linearAttenuation = 0.2;
    double quadraticAttenuation = 0.2;
    double diffuseIntensity = 1.0;
    double ambientIntensity = 1.0;
    std::string name = "light";
};
