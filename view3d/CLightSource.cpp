#include "view3d/CLightSource.h"

#include <cmath>

#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLCamera.h"
#include "view3d/COGLShader.h"
#include "view3d/COGLLighting.h"

namespace
{
// v turned by the inverse of q (conjugate divided by the squared length).
glm::vec3 rotateByInverse(const glm::quat& q, const glm::vec3& v)
{
    const float norm2 = glm::dot(q, q);
    if (!(norm2 > 0.0f) || !std::isfinite(norm2))
        return v;
    const glm::quat inv = glm::conjugate(q) / norm2;
    const glm::quat r = inv * glm::quat(0.0f, v.x, v.y, v.z) * q;
    return glm::vec3(r.x, r.y, r.z);
}

glm::vec4 toOrthographicFrame(const glm::vec4& v, const COGLCamera& camera)
{
    return glm::vec4((v.x - camera.pan.x) + static_cast<float>(camera.width) * 0.5f * camera.zoom,
                     (v.y - camera.pan.y) + static_cast<float>(camera.height) * 0.5f * camera.zoom,
                     (v.z - camera.pan.z) * camera.zoom, v.w - 1.0f);
}
} // namespace

CLightSource::CLightSource(CBasicOpenGLWindow* c) : canvas(c)
{
}

CLightSource::~CLightSource() = default;

void CLightSource::shaderVectors(const COGLCamera& camera, glm::vec4& p, glm::vec4& t) const
{
    p = glm::vec4(rotateByInverse(camera.typeRotation, glm::vec3(position)), position.w);
    t = glm::vec4(rotateByInverse(camera.typeRotation, glm::vec3(target)), target.w);
    if (camera.type != COGLCamera::Perspective)
    {
        p = toOrthographicFrame(p, camera);
        t = toOrthographicFrame(t, camera);
        if (camera.type == COGLCamera::TopBottom)
            p.z = -p.z;
    }
    if (directional)
    {
        // Row vector times the inverse view: the directions reach eye space.
        glm::mat4 inverse(1.0f);
        const float det = glm::determinant(camera.view);
        if (std::isfinite(det) && std::fabs(det) > 1e-20f)
            inverse = glm::inverse(camera.view);
        p = p * inverse;
        t = t * inverse;
    }
}

int CLightSource::setUniforms(int pass, const COGLCamera& camera, int index)
{
    if (pass != kLightingPass || !canvas)
        return 0;
    COGLShader* program = canvas->getShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE);
    if (!program)
        return 0;
    return setUniforms(*program, pass, camera, index);
}

int CLightSource::setUniforms(COGLShader& program, int pass, const COGLCamera& camera, int index) const
{
    // Indices past the shader's arrays would name uniforms that don't exist.
    if (pass != kLightingPass || index < 0 || index >= COGLLighting::kMaxShaderLights)
        return 0;
    glm::vec4 p, t;
    shaderVectors(camera, p, t);
    glUniform4f(program.GetArrayUniformLocation(wxS("Light"), index, wxS("Position")), p.x, p.y, p.z, p.w);
    glUniform4f(program.GetArrayUniformLocation(wxS("Light"), index, wxS("Target")), t.x, t.y, t.z, t.w);
    glUniform2f(program.GetArrayUniformLocation(wxS("Light"), index, wxS("Intensity")), static_cast<float>(ambientIntensity),
                static_cast<float>(diffuseIntensity));
    glUniform1f(program.GetArrayUniformLocation(wxS("Light"), index, wxS("Multiplier")), static_cast<float>(multiplier));
    glUniform1i(program.GetArrayUniformLocation(wxS("Light"), index, wxS("Mode")), directional ? 1 : 0);
    glUniform1f(program.GetArrayUniformLocation(wxS("Light"), index, wxS("lightConstAtt")),
                static_cast<float>(constantAttenuation));
    glUniform1f(program.GetArrayUniformLocation(wxS("Light"), index, wxS("lightLinAtt")), static_cast<float>(linearAttenuation));
    glUniform1f(program.GetArrayUniformLocation(wxS("Light"), index, wxS("lightQuadAtt")),
                static_cast<float>(quadraticAttenuation));
    glUniform3f(program.GetArrayUniformLocation(wxS("Material"), index, wxS("Ka")), ambientColour.r, ambientColour.g,
                ambientColour.b);
    glUniform3f(program.GetArrayUniformLocation(wxS("Material"), index, wxS("Kd")), diffuseColour.r, diffuseColour.g,
                diffuseColour.b);
    return 1;
}
