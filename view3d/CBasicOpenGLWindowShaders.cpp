#include "view3d/CBasicOpenGLWindow.h"

#include "view3d/COGLStereoCamera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "model/CConfiguration.h"

namespace
{
struct ProgramSetup
{
    int number;
    const char* vertex;
    const char* geometry;  // null: no geometry stage
    const char* fragment;
    std::vector<const char*> attributes;
    std::vector<const char*> uniforms;
    std::vector<std::pair<const char*, int>> samplerUnits;
    const char* define = nullptr; // a macro defined in every stage
};

// Sources, registered names and sampler units of the twelve programs, in the
// order they are built.
const std::vector<ProgramSetup>& programSetups()
{
    // The lit surface programs with and without lines share their inputs.
    const std::vector<const char*> litAttributes = {"VertexPosition", "VertexTexCoord", "VertexNormal"};
    const std::vector<const char*> litUniforms = {
        "ModelViewMatrix", "NormalMatrix", "ViewMatrix", "MVP", "Light.Position", "Light.Target",
        "Light.Intensity", "Light.Multiplier", "Light.lightConstAtt", "Light.lightLinAtt", "Light.lightQuadAtt",
        "Light.Mode", "Material.Ka", "Material.Kd", "numLights", "lineMode", "perVertex", "lineTextureMap",
        "meshTextureMap", "faceNormals", "faceNormalMap"};
    std::vector<const char*> flatUniforms = litUniforms;
    flatUniforms.insert(flatUniforms.end(), {"vpHalf", "vpToClip"});
    const std::vector<std::pair<const char*, int>> litUnits = {
        {"lineTextureMap", 0}, {"meshTextureMap", 1}, {"faceNormalMap", 2}};
    static const std::vector<ProgramSetup> setups = {
        {600, "shaderTTF.vert", nullptr, "shaderTTF.frag", {}, {"MVP", "gSampler", "vColour"}, {}},
        {601, "shaderTriTexFlat.vert", nullptr, "shaderTriTexFlat.frag", {"vVertex", "vUV"}, {"MVP"}, {}},
        {602,
         "shaderTriTexLight.vert",
         nullptr,
         "shaderTriTexLight.frag",
         {"VertexPosition", "VertexTexCoord", "VertexNormal"},
         {"MVP", "NormalMatrix", "ModelViewMatrix"},
         {}},
        {603,
         "shaderAnaglSter.vert",
         nullptr,
         "shaderAnaglSter.frag",
         {"vVertex", "vUV"},
         {"MVP", "leftTextureMap", "rightTextureMap"},
         {{"leftTextureMap", 0}, {"rightTextureMap", 1}}},
        {604, "ADS_line_face.vert", "ADS_line_face.geo", "ADS_line_face.frag", litAttributes, litUniforms, litUnits},
        {605,
         "ADS_point.vert",
         "ADS_point.geo",
         "ADS_point.frag",
         {"VertexPosition"},
         {"ModelViewMatrix", "ProjectionMatrix", "Size2"},
         {}},
        {606,
         "ADS_normals.vert",
         "ADS_normals.geo",
         "ADS_normals.frag",
         {"VertexPosition", "VertexTexCoord", "VertexNormal"},
         {"ModelViewMatrix", "ProjectionMatrix", "NormalMatrix", "normLengthFaktor", "firstColour",
          "secondColour"},
         {}},
        {607,
         "ADS_point.vert",
         "ADS_face_normals.geo",
         "ADS_normals.frag",
         {"VertexPosition"},
         {"ModelViewMatrix", "ProjectionMatrix", "NormalMatrix", "normLengthFaktor", "firstColour",
          "secondColour", "faceNormalMap"},
         {{"faceNormalMap", 2}}},
        {608, "ADS_line_face.vert", "ADS_face.geo", "ADS_face.frag", litAttributes, litUniforms, litUnits},
        {609,
         "ADS_face_shared.vert",
         nullptr,
         "ADS_face.frag",
         litAttributes,
         litUniforms,
         litUnits,
         "SHARED_VERTICES"},
        {610,
         "ADS_line_face.vert",
         "ADS_line_face.geo",
         "ADS_line_face.frag",
         litAttributes,
         litUniforms,
         litUnits,
         "SHARED_VERTICES"},
        {611, "ADS_face_flat.vert", nullptr, "ADS_face.frag", litAttributes, flatUniforms, litUnits, "FLAT_NORMAL"},
    };
    return setups;
}

void uploadMat4(COGLShader& shader, const char* name, const glm::mat4& m)
{
    glUniformMatrix4fv(shader.GetUniformLocation(name), 1, GL_FALSE, glm::value_ptr(m));
}

void uploadMat3(COGLShader& shader, const char* name, const glm::mat3& m)
{
    glUniformMatrix3fv(shader.GetUniformLocation(name), 1, GL_FALSE, glm::value_ptr(m));
}
} // namespace

void CBasicOpenGLWindow::initShaders()
{
    for (bool& built : m_shaderBuilt)
        built = false;
}

void CBasicOpenGLWindow::buildShader(int index)
{
    m_shaderBuilt[index] = true;
    const wxString folder = shaderFolder();
    const ProgramSetup& setup = programSetups()[static_cast<size_t>(index)];
    COGLShader& shader = m_shaders[index];
    // Built in the middle of drawing: the program in use stays in use.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // A missing file is skipped; compile and link failures are reported
    // by the shader and the set-up goes on.
    shader.LoadFromFile(GL_VERTEX_SHADER, folder + setup.vertex, setup.define);
    if (setup.geometry)
        shader.LoadFromFile(GL_GEOMETRY_SHADER, folder + setup.geometry, setup.define);
    shader.LoadFromFile(GL_FRAGMENT_SHADER, folder + setup.fragment, setup.define);
    shader.CreateAndLink();
    shader.Use();
    for (const char* name : setup.attributes)
        shader.AddAttribute(name);
    for (const char* name : setup.uniforms)
    {
        shader.AddUniform(name);
        for (const auto& unit : setup.samplerUnits)
        {
            if (std::string(unit.first) == name)
                glUniform1i(shader.GetUniformLocation(name), unit.second);
        }
    }
    shader.Unuse();
    glUseProgram(static_cast<GLuint>(current));
}

int CBasicOpenGLWindow::facesProgram(const GLMeshHandles& gl, bool perVertex)
{
    // Render modes whose faces pass draws no edges (lineMode 0 and 1) draw
    // without the work for edges.
    const bool sharedVertices = gl.sharedVertices();
    const bool edges = renderMode != RENDER_FACES && renderMode != RENDER_POINTS;
    if (edges && !sharedVertices)
        return PROGRAM_LINE_FACE;
    // Built on this first use; a program that failed to build is left for
    // the next one (611 for 609, any other for the combined one).
    auto usable = [this](int program) {
        const bool built = m_shaderBuilt[program - PROGRAM_TEXT];
        const COGLShader* faces = getShader(program);
        if (!faces || faces->getProgram() == 0)
            return false;
        if (!built)
            lightFacesProgram(program);
        return true;
    };
    if (!edges && sharedVertices && flatFacesFit(gl, perVertex) && usable(PROGRAM_FACES_FLAT))
        return m_lastFacesProgram = PROGRAM_FACES_FLAT;
    const int program = edges ? PROGRAM_LINE_FACE_SHARED : sharedVertices ? PROGRAM_FACES_SHARED : PROGRAM_FACES;
    return m_lastFacesProgram = usable(program) ? program : PROGRAM_LINE_FACE;
}

bool CBasicOpenGLWindow::flatFacesViewport(const GLint vp[4], float out[4]) const
{
    if (vp[2] <= 0 || vp[3] <= 0)
        return false;
    GLint most[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, most);
    float size[2] = {1.0f, 1.0f};
    for (int k = 0; k < 2; ++k)
    {
        while (size[k] < static_cast<float>(vp[2 + k]))
            size[k] *= 2.0f;
        if (size[k] > static_cast<float>(most[k]))
            return false;
        // Same centre, so the same offset: origin + half the old size - half the new one.
        out[k] = static_cast<float>(vp[k]) + 0.5f * static_cast<float>(vp[2 + k]) - 0.5f * size[k];
        out[2 + k] = size[k];
    }
    const bool whole = out[0] == std::floor(out[0]) && out[1] == std::floor(out[1]);
    return whole || GLEW_ARB_viewport_array;
}

bool CBasicOpenGLWindow::flatFacesFit(const GLMeshHandles& gl, bool perVertex)
{
    // The program has no colour attribute and no eye position: per-vertex
    // colours (unless all white) and point lights need 609.
    if (!gl.sharedVertices() || !gl.boxSet || (perVertex && !gl.whiteColours))
        return false;
    if (m_lighting && m_lighting->hasUploadedPointLight())
        return false;
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    float flat[4];
    if (!flatFacesViewport(vp, flat))
        return false;
    // Nothing of the record may need clipping, which would work on the
    // positions the program hands on instead of the true ones: every corner
    // of its box in front of the camera and inside the view, with a margin
    // for rounding.
    const COGLCamera* camera = matrixCamera(PROGRAM_FACES_FLAT, true);
    if (!camera)
        return false;
    const glm::dmat4 mvp = glm::dmat4(camera->projection) * glm::dmat4(camera->view) * glm::dmat4(camera->model);
    const double inside = 0.999;
    for (int k = 0; k < 8; ++k)
    {
        const glm::dvec4 corner((k & 1) ? gl.box[3] : gl.box[0], (k & 2) ? gl.box[4] : gl.box[1],
                                (k & 4) ? gl.box[5] : gl.box[2], 1.0);
        const glm::dvec4 c = mvp * corner;
        const double limit = inside * c.w;
        if (!(c.w > 0.0) || !(std::abs(c.x) <= limit && std::abs(c.y) <= limit && std::abs(c.z) <= limit))
            return false;
    }
    return true;
}

COGLShader* CBasicOpenGLWindow::getShader(int program)
{
    if (program < PROGRAM_TEXT || program > PROGRAM_FACES_FLAT)
        return nullptr;
    const int index = program - PROGRAM_TEXT;
    if (!m_shaderBuilt[index] && m_context)
        buildShader(index);
    return &m_shaders[index];
}

void CBasicOpenGLWindow::useShader(int program)
{
    if (COGLShader* shader = getShader(program))
        shader->Use();
}

void CBasicOpenGLWindow::unuseShader(int program)
{
    if (COGLShader* shader = getShader(program))
        shader->Unuse();
}

COGLCamera* CBasicOpenGLWindow::matrixCamera(int program, bool allowStereo)
{
    // An anaglyph camera hands programs other than 600 the matrices of the
    // stereo camera's current eye (its own camera for 603); without a stereo
    // camera every program takes the active camera's matrices.
    COGLCamera* active = getActiveCamera();
    if (m_stereoCamera)
    {
        if (program == PROGRAM_ANAGLYPH)
            return m_stereoCamera;
        if (program != PROGRAM_TEXT && allowStereo && active && active->anaglyph)
            return m_stereoCamera;
    }
    return active;
}

void CBasicOpenGLWindow::setCameraMatrices(int program, bool allowStereo)
{
    if (!getShader(program))
        return;
    COGLCamera* camera = matrixCamera(program, allowStereo);
    if (!camera)
        return;
    const glm::mat4 identity(1.0f);
    const glm::mat3 identity3(1.0f);
    const glm::mat4& p = camera->projection;
    const glm::mat4& v = camera->view;
    const glm::mat4 mv = v * camera->model;
    const glm::mat4 mvp = p * mv;
    switch (program)
    {
    case PROGRAM_TEXT:
    case PROGRAM_FLAT:
    case PROGRAM_ANAGLYPH:
        setShaderMatrices(program, mvp, identity, identity, identity, identity3);
        break;
    case PROGRAM_TEX_LIGHT:
        setShaderMatrices(program, mvp, mv, identity, identity, camera->getNormalMatrix());
        break;
    case PROGRAM_LINE_FACE:
    case PROGRAM_FACES:
    case PROGRAM_FACES_SHARED:
    case PROGRAM_LINE_FACE_SHARED:
    case PROGRAM_FACES_FLAT:
        setShaderMatrices(program, mvp, mv, identity, v, camera->getNormalMatrix());
        break;
    case PROGRAM_POINTS:
        setShaderMatrices(program, p, mv, identity, identity, identity3);
        break;
    case PROGRAM_NORMALS:
    case PROGRAM_FACE_NORMALS:
        setShaderMatrices(program, p, mv, identity, identity, camera->getNormalMatrix());
        break;
    default:
        break;
    }
}

float CBasicOpenGLWindow::pointSizeInScene(COGLCamera& camera)
{
    float pixels = static_cast<float>((config ? config->pointSize : 2.5) / 2.0);
    if (camera.isPerspective())
        pixels *= 5.0f;
    const bool ortho = camera.isOrthographic();
    camera.computeProjection(ortho, false);
    camera.computeViewMatrix(ortho, false);
    const glm::vec4 viewport = camera.viewportOrSize();
    const glm::vec3 a = glm::unProject(glm::vec3(0.0f, 0.0f, 0.0f), camera.view, camera.projection, viewport);
    const glm::vec3 b = glm::unProject(glm::vec3(0.0f, pixels, 0.0f), camera.view, camera.projection, viewport);
    const float size = glm::length(b - a);
    return std::isfinite(size) ? size : 0.0f;
}

void CBasicOpenGLWindow::setShaderMatrices(int program, const glm::mat4& mvpOrProjection, const glm::mat4& modelView,
                                           const glm::mat4& /*unused*/, const glm::mat4& view,
                                           const glm::mat3& normal)
{
    COGLShader* shader = getShader(program);
    if (!shader)
        return;
    switch (program)
    {
    case PROGRAM_TEXT:
    case PROGRAM_FLAT:
    case PROGRAM_ANAGLYPH:
        uploadMat4(*shader, "MVP", mvpOrProjection);
        break;
    case PROGRAM_TEX_LIGHT:
        uploadMat4(*shader, "MVP", mvpOrProjection);
        uploadMat3(*shader, "NormalMatrix", normal);
        uploadMat4(*shader, "ModelViewMatrix", modelView);
        break;
    case PROGRAM_LINE_FACE:
    case PROGRAM_FACES:
    case PROGRAM_FACES_SHARED:
    case PROGRAM_LINE_FACE_SHARED:
    case PROGRAM_FACES_FLAT:
    {
        int lineMode = 1;
        switch (renderMode)
        {
        case RENDER_POINTS:
            lineMode = 0;
            break;
        case RENDER_FACES:
            lineMode = 1;
            break;
        case RENDER_FACES_LINES:
            lineMode = 2;
            break;
        case RENDER_POINTS_LINES:
        case RENDER_LINES:
            lineMode = 3;
            break;
        default:
            break;
        }
        if (lineMode == 2 || lineMode == 3)
        {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m_lineColourTexture.getTexture());
        }
        glUniform1i(shader->GetUniformLocation("lineMode"), lineMode);
        uploadMat4(*shader, "MVP", mvpOrProjection);
        uploadMat4(*shader, "ModelViewMatrix", modelView);
        uploadMat4(*shader, "ViewMatrix", view);
        uploadMat3(*shader, "NormalMatrix", normal);
        break;
    }
    case PROGRAM_POINTS:
    {
        uploadMat4(*shader, "ModelViewMatrix", modelView);
        uploadMat4(*shader, "ProjectionMatrix", mvpOrProjection);
        COGLCamera* camera = getActiveCamera();
        glUniform1f(shader->GetUniformLocation("Size2"), camera ? pointSizeInScene(*camera) : 0.0f);
        break;
    }
    case PROGRAM_NORMALS:
    case PROGRAM_FACE_NORMALS:
    {
        uploadMat4(*shader, "ModelViewMatrix", modelView);
        uploadMat4(*shader, "ProjectionMatrix", mvpOrProjection);
        uploadMat3(*shader, "NormalMatrix", normal);
        glUniform1f(shader->GetUniformLocation("normLengthFaktor"),
                    static_cast<float>(config ? config->normLengthFak : 100.0));
        unsigned char first[3], second[3];
        colourSetting(config ? &config->normCol_1 : nullptr, "rgb(0,255,0)", first);
        colourSetting(config ? &config->normCol_2 : nullptr, "rgb(0,0,255)", second);
        glUniform4f(shader->GetUniformLocation("firstColour"), first[0] / 255.0f, first[1] / 255.0f,
                    first[2] / 255.0f, 1.0f);
        glUniform4f(shader->GetUniformLocation("secondColour"), second[0] / 255.0f, second[1] / 255.0f,
                    second[2] / 255.0f, 1.0f);
        break;
    }
    default:
        break;
    }
}

void CBasicOpenGLWindow::setFlatShaderMVP(const glm::mat4& mvp)
{
    if (COGLShader* shader = getShader(PROGRAM_FLAT))
        uploadMat4(*shader, "MVP", mvp);
}

void CBasicOpenGLWindow::setFlatShaderCameraMVP()
{
    if (COGLCamera* camera = matrixCamera(PROGRAM_FLAT, true))
        setFlatShaderMVP(camera->getMVP());
}
