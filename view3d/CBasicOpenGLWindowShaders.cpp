/*
 * Builds the canvas's shader programs on first use, chooses the one that draws a mesh's faces, and
 * uploads matrices and settings to them. A table describes the programs, and getShader looks one
 * up by number and builds the variant chosen in m_variant if it does not exist yet. For faces,
 * facesProgram sets that variant before the lookup, so later calls with the same number reach the
 * same build. The uploads go to the program in use, so useShader has to come before
 * setCameraMatrices or setFlatShaderMVP. The matrices are read from the camera as they stand, so
 * they must be computed before that.
 */
#include "view3d/CBasicOpenGLWindow.h"

#include "view3d/COGLLighting.h"
#include "view3d/COGLStereoCamera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "model/CConfiguration.h"
#include "model/WxUtf8.h"

namespace
{
// One row of the program table. The define comes last and has a default, so rows without a macro
// can leave it out.
struct ProgramSetup
{
    int number;
    const char* vertex;
    const char* geometry;  // null: no geometry stage
    const char* fragment;
    std::vector<const char*> attributes;
    std::vector<const char*> uniforms;
    // Only a sampler that is also listed in uniforms gets its unit, because buildShader looks for
    // units while it goes through the uniforms.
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
        "meshTextureMap"};
    // setShaderMatrices binds the line colour texture to unit 0, so lineTextureMap must keep that
    // unit.
    const std::vector<std::pair<const char*, int>> litUnits = {{"lineTextureMap", 0}, {"meshTextureMap", 1}};
    const std::vector<const char*> normalUniforms = {"ModelViewMatrix",  "ProjectionMatrix", "NormalMatrix",
                                                     "normLengthFaktor", "firstColour",      "secondColour"};
    // buildShader finds a row by its position, the program number minus PROGRAM_TEXT, and not by
    // the number member: 609 is row 9. A new row must go where its number puts it, without gaps.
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
        {606, "ADS_normals.vert", "ADS_normals.geo", "ADS_normals.frag", litAttributes, normalUniforms, {}},
        {607, "ADS_normals.vert", "ADS_face_normals.geo", "ADS_normals.frag", litAttributes, normalUniforms, {}},
        {608, "ADS_line_face.vert", "ADS_face.geo", "ADS_face.frag", litAttributes, litUniforms, litUnits},
        {609,
         "ADS_face_shared.vert",
         nullptr,
         "ADS_face.frag",
         litAttributes,
         litUniforms,
         litUnits,
         "FLAT_NORMAL"},
        {610,
         "ADS_line_face.vert",
         "ADS_line_face.geo",
         "ADS_line_face.frag",
         litAttributes,
         litUniforms,
         litUnits,
         "FLAT_NORMAL"},
        {611,
         "ADS_normals.vert",
         "ADS_face_normals.geo",
         "ADS_normals.frag",
         litAttributes,
         normalUniforms,
         {},
         "PLANE_NORMAL"},
    };
    return setups;
}

// glm stores matrices by columns, as OpenGL expects, so nothing is transposed. glUniform calls act
// on the program in use, which must be the one of this shader.
void uploadMat4(COGLShader& shader, const char* name, const glm::mat4& m)
{
    glUniformMatrix4fv(shader.GetUniformLocation(toWx(name)), 1, GL_FALSE, glm::value_ptr(m));
}

void uploadMat3(COGLShader& shader, const char* name, const glm::mat3& m)
{
    glUniformMatrix3fv(shader.GetUniformLocation(toWx(name)), 1, GL_FALSE, glm::value_ptr(m));
}
} // namespace

// Builds nothing: with the flags cleared, getShader builds each program and variant when it is
// next asked for.
void CBasicOpenGLWindow::initShaders()
{
    for (auto& builds : m_shaderBuilt)
        for (bool& built : builds)
            built = false;
}

void CBasicOpenGLWindow::buildShader(int index, unsigned variant)
{
    // Set before the build and whatever its outcome, so a program that fails is not compiled
    // again, with its errors reported again, at every draw.
    m_shaderBuilt[index][variant] = true;
    const wxString folder = shaderFolder();
    const ProgramSetup& setup = programSetups()[static_cast<size_t>(index)];
    COGLShader& shader = m_shaders[index][variant];
    // The variant's macros follow the program's own (see the shader files).
    std::string defines = setup.define ? setup.define : "";
    // Each macro is added with a space before it, which separates it from the program's own: 609
    // without vertex colours gets "FLAT_NORMAL NO_VERTEX_COLOUR".
    if (variant & VARIANT_NO_VERTEX_COLOUR)
        defines += " NO_VERTEX_COLOUR";
    if (variant & VARIANT_NO_EYE_POSITION)
        defines += " NO_EYE_POSITION";
    if (variant & VARIANT_LINES_ONLY)
        defines += " LINES_ONLY";
    if (variant & VARIANT_PLANE_NORMAL)
        defines += " PLANE_NORMAL";
    // Built in the middle of drawing: the program in use stays in use.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // A missing file is skipped; compile and link failures are reported
    // by the shader and the set-up goes on.
    shader.LoadFromFile(GL_VERTEX_SHADER, folder + toWx(setup.vertex), defines.c_str());
    if (setup.geometry)
        shader.LoadFromFile(GL_GEOMETRY_SHADER, folder + toWx(setup.geometry), defines.c_str());
    shader.LoadFromFile(GL_FRAGMENT_SHADER, folder + toWx(setup.fragment), defines.c_str());
    shader.CreateAndLink();
    // The sampler units below are set with glUniform1i, which needs the linked program in use.
    // They stay stored in the program, so once per build is enough.
    shader.Use();
    for (const char* name : setup.attributes)
        shader.AddAttribute(toWx(name));
    for (const char* name : setup.uniforms)
    {
        shader.AddUniform(toWx(name));
        for (const auto& unit : setup.samplerUnits)
        {
            if (std::string(unit.first) == name)
                glUniform1i(shader.GetUniformLocation(toWx(name)), unit.second);
        }
    }
    shader.Unuse();
    glUseProgram(static_cast<GLuint>(current));
}

// Only the two shared programs have variants; the others are built in full. The result depends on
// the render mode and the lights, so it can change between draws and is worked out anew each time.
unsigned CBasicOpenGLWindow::facesVariant(int program, bool perVertex, bool planeNormals) const
{
    if (program != PROGRAM_FACES_SHARED && program != PROGRAM_LINE_FACE_SHARED)
        return VARIANT_FULL;
    // Returned before the other flags are looked at, so the lines-only build is the same one with
    // or without vertex colours, plane normals or point lights.
    if (program == PROGRAM_LINE_FACE_SHARED && (renderMode == RENDER_LINES || renderMode == RENDER_POINTS_LINES))
        return VARIANT_LINES_ONLY;
    unsigned variant = planeNormals ? VARIANT_PLANE_NORMAL : VARIANT_FULL;
    if (!perVertex)
        variant |= VARIANT_NO_VERTEX_COLOUR;
    // Missing lighting counts as no point light. PROGRAM_FACES_SHARED without vertex colours and
    // without such a light thus gets both NO_VERTEX_COLOUR and NO_EYE_POSITION.
    if (!m_lighting || !m_lighting->hasActivePointLight())
        variant |= VARIANT_NO_EYE_POSITION;
    return variant;
}

int CBasicOpenGLWindow::facesProgram(const GLMeshHandles& gl, bool perVertex)
{
    // Render modes whose faces pass draws no edges (lineMode 0 and 1) draw
    // without the work for edges; shared-vertex records take the normal of
    // each triangle's last corner. Records without normals take the normal
    // of each triangle's plane in a geometry stage, which 610 has: it draws
    // them in every mode (its lineMode then draws no edges).
    const bool sharedVertices = gl.sharedVertices();
    const bool planeNormals = gl.planeStrips();
    // True for lines, faces with lines, and points with lines.
    const bool edges = renderMode != RENDER_FACES && renderMode != RENDER_POINTS;
    if (edges && !sharedVertices && !planeNormals)
        return m_lastFacesProgram = PROGRAM_LINE_FACE;
    // With RENDER_FACES, plane normals give PROGRAM_LINE_FACE_SHARED, shared vertices
    // PROGRAM_FACES_SHARED and other records PROGRAM_FACES. With edges, only shared or plane
    // records get this far, and both take PROGRAM_LINE_FACE_SHARED.
    const int program = edges || planeNormals ? PROGRAM_LINE_FACE_SHARED
                        : sharedVertices      ? PROGRAM_FACES_SHARED
                                              : PROGRAM_FACES;
    // Built on this first use and lit for the pass under way; a program
    // that failed to build leaves the combined one.
    const int index = program - PROGRAM_TEXT;
    const unsigned variant = facesVariant(program, perVertex, planeNormals);
    // Must be stored before getShader, which reads it to pick the build.
    m_variant[index] = variant;
    // Read before getShader, which sets the flag while building; afterwards a new program could
    // not be told from an old one and would go without its lights.
    const bool built = m_shaderBuilt[index][variant];
    COGLShader* faces = getShader(program);
    if (!faces || faces->getProgram() == 0)
        return m_lastFacesProgram = PROGRAM_LINE_FACE;
    if (!built)
        lightFacesProgram(*faces);
    return m_lastFacesProgram = program;
}

// Null only for a number outside the table. A program that failed to build, or was asked for
// without a context, still gives a pointer, so a caller that needs a working program has to check
// getProgram() as facesProgram does.
COGLShader* CBasicOpenGLWindow::getShader(int program)
{
    if (program < PROGRAM_TEXT || program > PROGRAM_PLANE_NORMALS)
        return nullptr;
    const int index = program - PROGRAM_TEXT;
    const unsigned variant = m_variant[index];
    if (!m_shaderBuilt[index][variant] && m_context)
        buildShader(index, variant);
    return &m_shaders[index][variant];
}

void CBasicOpenGLWindow::useShader(int program)
{
    // The first use may build the program here; buildShader puts the earlier program back, and
    // only then does Use() switch.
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
        // With allowStereo false, only the anaglyph program still gets the stereo camera.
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
    // Read from right to left: a vertex goes through model, view and then projection. mv and mvp
    // are copies, while p and v refer to the camera's own matrices.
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
        setShaderMatrices(program, mvp, mv, identity, v, camera->getNormalMatrix());
        break;
    case PROGRAM_POINTS:
        // Points and normals get projection and model-view separately, as their programs have no
        // MVP uniform. The first matrix argument therefore means the projection here and the full
        // product for the other programs.
        setShaderMatrices(program, p, mv, identity, identity, identity3);
        break;
    case PROGRAM_NORMALS:
    case PROGRAM_FACE_NORMALS:
    case PROGRAM_PLANE_NORMALS:
        setShaderMatrices(program, p, mv, identity, identity, camera->getNormalMatrix());
        break;
    default:
        break;
    }
}

// Converts the point size from pixels to scene units by unprojecting two window points that far
// apart and measuring the distance. It recomputes the camera's projection and view in place.
float CBasicOpenGLWindow::pointSizeInScene(COGLCamera& camera)
{
    // Half the setting, five times larger in perspective: the default 2.5 gives 1.25 pixels, or
    // 6.25 for a perspective camera.
    float pixels = static_cast<float>((config ? config->pointSize : 2.5) / 2.0);
    if (camera.isPerspective())
        pixels *= 5.0f;
    const bool ortho = camera.isOrthographic();
    camera.computeProjection(ortho, false);
    camera.computeViewMatrix(ortho, false);
    const glm::vec4 viewport = camera.viewportOrSize();
    // Depth 0 is the near plane, so the length holds for that depth; in perspective the same
    // length looks smaller further away.
    const glm::vec3 a = glm::unProject(glm::vec3(0.0f, 0.0f, 0.0f), camera.view, camera.projection, viewport);
    const glm::vec3 b = glm::unProject(glm::vec3(0.0f, pixels, 0.0f), camera.view, camera.projection, viewport);
    const float size = glm::length(b - a);
    // Matrices that cannot be inverted give a size of 0 instead of passing NaN to the shader.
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
        // Only modes 2 and 3 draw edges, so only they need the line colours. Unit 0 is left active
        // afterwards.
        if (lineMode == 2 || lineMode == 3)
        {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m_lineColourTexture.getTexture());
        }
        glUniform1i(shader->GetUniformLocation(wxS("lineMode")), lineMode);
        uploadMat4(*shader, "MVP", mvpOrProjection);
        uploadMat4(*shader, "ModelViewMatrix", modelView);
        uploadMat4(*shader, "ViewMatrix", view);
        uploadMat3(*shader, "NormalMatrix", normal);
        break;
    }
    case PROGRAM_POINTS:
    {
        uploadMat4(*shader, "ModelViewMatrix", modelView);
        // Both matrices must be uploaded before pointSizeInScene is called: mvpOrProjection can
        // refer to the camera's own projection, which that call recomputes.
        uploadMat4(*shader, "ProjectionMatrix", mvpOrProjection);
        COGLCamera* camera = getActiveCamera();
        glUniform1f(shader->GetUniformLocation(wxS("Size2")), camera ? pointSizeInScene(*camera) : 0.0f);
        break;
    }
    case PROGRAM_NORMALS:
    case PROGRAM_FACE_NORMALS:
    case PROGRAM_PLANE_NORMALS:
    {
        uploadMat4(*shader, "ModelViewMatrix", modelView);
        uploadMat4(*shader, "ProjectionMatrix", mvpOrProjection);
        uploadMat3(*shader, "NormalMatrix", normal);
        glUniform1f(shader->GetUniformLocation(wxS("normLengthFaktor")),
                    static_cast<float>(config ? config->normLengthFak : 100.0));
        unsigned char first[3], second[3];
        // The colours arrive as bytes and go up as fractions: the default first colour,
        // rgb(0,255,0), becomes (0, 1, 0) with alpha 1.
        colourSetting(config ? &config->normCol_1 : nullptr, wxS("rgb(0,255,0)"), first);
        colourSetting(config ? &config->normCol_2 : nullptr, wxS("rgb(0,0,255)"), second);
        glUniform4f(shader->GetUniformLocation(wxS("firstColour")), first[0] / 255.0f, first[1] / 255.0f,
                    first[2] / 255.0f, 1.0f);
        glUniform4f(shader->GetUniformLocation(wxS("secondColour")), second[0] / 255.0f, second[1] / 255.0f,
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

// Stereo is allowed, so while an anaglyph camera is active the flat program takes the matrices of
// the eye being drawn.
void CBasicOpenGLWindow::setFlatShaderCameraMVP()
{
    if (COGLCamera* camera = matrixCamera(PROGRAM_FLAT, true))
        setFlatShaderMVP(camera->getMVP());
}
