/*
 * Hands the active lights to the lit shader, looks lights up by index or name, removes them, and
 * fills the GL buffers of the light markers. The uploads and hasActivePointLight choose their
 * lights through the same helper, so they agree on which lights count. For the markers,
 * createBuffers has to come first, then buildMarkerGeometry computes the corners and passes them
 * on to updateBuffers. The marker methods that create, fill or delete GL objects need the canvas's
 * context to be current.
 */
#include "view3d/COGLLighting.h"

#include <exception>

#include <wx/log.h>

#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/GLBuffers.h"
#include "view3d/COGLCamera.h"
#include "view3d/COGLShader.h"
#include "view3d/UniqueName.h"
#include "model/WxUtf8.h"

COGLLighting::COGLLighting(CBasicOpenGLWindow* c) : canvas(c)
{
}

// The marker GL objects are left alone: the context may be gone by now.
// The canvas deletes them while its context is current (deleteBuffers).
COGLLighting::~COGLLighting() = default;

void COGLLighting::setUniforms(int pass, const COGLCamera& camera)
{
    // Without a canvas, or when the canvas answers no program, nothing is uploaded and no error is
    // reported.
    if (pass != CLightSource::kLightingPass || !canvas)
        return;
    if (COGLShader* program = canvas->getShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE))
        setUniforms(*program, pass, camera);
}

namespace
{
// Calls visit(light, k) for the lights the shader takes: the active ones,
// numbered from 0 without gaps, up to the size of its fixed arrays (further
// active lights are left out). Answers how many there were.
template <typename Visit>
int forShaderLights(const std::vector<CLightSource>& lights, Visit visit)
{
    // A light that is off takes no number: for on, off, on the visits get k = 0 and k = 1, and the
    // answer is 2.
    int k = 0;
    for (const CLightSource& light : lights)
    {
        if (!light.active)
            continue;
        // Tested before the visit, so k stays within 0..15; with 17 active lights the last is
        // skipped and the answer is 16.
        if (k >= COGLLighting::kMaxShaderLights)
            break;
        visit(light, k++);
    }
    return k;
}
} // namespace

int COGLLighting::setUniforms(COGLShader& program, int pass, const COGLCamera& camera)
{
    if (pass != CLightSource::kLightingPass)
        return 0;
    const int count = forShaderLights(
        lights, [&](const CLightSource& light, int k) { light.setUniforms(program, pass, camera, k); });
    // Sent even when it is 0: uniforms keep their value between frames, so the program would
    // otherwise go on using an earlier count.
    glUniform1i(program.GetUniformLocation(wxS("numLights")), count);
    return count;
}

bool COGLLighting::hasActivePointLight() const
{
    bool point = false;
    // Goes through the same selection as the upload, so a point light behind sixteen other active
    // lights does not count.
    forShaderLights(lights, [&point](const CLightSource& light, int) { point = point || !light.directional; });
    return point;
}

CLightSource* COGLLighting::getLight(int i)
{
    if (i < 0 || i >= static_cast<int>(lights.size()))
        return nullptr;
    // Points into the vector: adding or removing lights can invalidate it, so fetch it again after
    // such a change.
    return &lights[static_cast<size_t>(i)];
}

int COGLLighting::findLight(const std::string& name) const
{
    for (size_t i = 0; i < lights.size(); ++i)
    {
        if (lights[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

void COGLLighting::removeLight(int i)
{
    // An index outside the list (e.g. -1 from an empty choice) does nothing.
    if (lights.size() < 2 || i < 0 || i >= static_cast<int>(lights.size()))
        return;
    // Later lights move down by one, so indices and pointers held for light i or those after it no
    // longer fit.
    lights.erase(lights.begin() + i);
    // The index counts in the shortened list, hence the erase first. Removing light 2 of four
    // selects light 1; removing light 0 selects the new light 0, which was light 1 before.
    if (canvas)
        canvas->selectLight(i == 0 ? 0 : i - 1, true);
}

wxArrayString COGLLighting::getLightNames() const
{
    wxArrayString names;
    for (const CLightSource& light : lights)
    {
        names.Add(toWx(light.name));
    }
    return names;
}

int COGLLighting::makeUniqueLightName(std::string& name) const
{
    return makeUniqueName(name, lights, [](const CLightSource& l) -> const std::string& { return l.name; });
}

void COGLLighting::createBuffers()
{
    // Releases the objects of an earlier call, whose names the glGen calls below would overwrite.
    deleteBuffers();
    glGenVertexArrays(1, &m_markerVertexArray);
    glGenBuffers(3, m_markerBuffers);
}

void COGLLighting::deleteBuffers()
{
    deleteVertexArray(m_markerVertexArray, m_markerBuffers);
    m_markerIndexCount = 0;
}

bool COGLLighting::buildMarkerGeometry(const COGLCamera* /*camera*/)
{
    // Three squares standing on their corners, 10 units from the centre, in
    // the x-z, x-y and y-z planes; the same for every light.
    static const glm::vec3 corners[12] = {
        {-10, 0, 0}, {0, 0, -10}, {10, 0, 0},  {0, 0, 10},  {-10, 0, 0}, {0, 10, 0},
        {10, 0, 0},  {0, -10, 0}, {0, 0, -10}, {0, 10, 0},  {0, 0, 10},  {0, -10, 0},
    };
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> texCoords;
    std::vector<unsigned int> indices;
    // Each light adds its own twelve corners, so two lights give 24 positions with indices 0 to
    // 23.
    for (size_t l = 0; l < lights.size(); ++l)
    {
        for (const glm::vec3& c : corners)
        {
            // Taken before the push, when the size is still the index of the corner about to be
            // added.
            indices.push_back(static_cast<unsigned int>(positions.size()));
            positions.push_back(c);
            texCoords.emplace_back(1.0f, 1.0f);
        }
    }
    return updateBuffers(positions, texCoords, indices);
}

bool COGLLighting::updateBuffers(const std::vector<glm::vec3>& positions, const std::vector<glm::vec2>& texCoords,
                                 const std::vector<unsigned int>& indices)
{
    try
    {
        // Empties the errors left by earlier GL calls, so that those reported below come from
        // these uploads.
        while (glGetError() != GL_NO_ERROR)
        {
        }
        // sizeof does not evaluate v[0], so an empty vector gives 0 bytes without being accessed.
        const auto bytes = [](const auto& v) { return static_cast<GLsizeiptr>(v.size() * sizeof(v[0])); };
        // Answers true after an error, with the message logged and the vertex array unbound, so
        // the caller only has to return.
        const auto failed = [](const char* what, GLsizeiptr size) {
            const GLenum error = glGetError();
            if (error == GL_NO_ERROR)
                return false;
            wxLogError(wxS("OpenGL error %d recieved while creating %s with a size of %d. Operation aborted."),
                       static_cast<int>(error), toWx(what), static_cast<int>(size));
            glBindVertexArray(0);
            return true;
        };
        // Bound first because the vertex array records the attribute pointers and the index buffer
        // set while it is bound.
        glBindVertexArray(m_markerVertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_markerBuffers[0]);
        glBufferData(GL_ARRAY_BUFFER, bytes(positions), positions.empty() ? nullptr : positions.data(),
                     GL_DYNAMIC_DRAW);
        // Refers to the buffer bound to GL_ARRAY_BUFFER at this moment; stride 0 means tightly
        // packed, and the null pointer is offset 0.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        if (failed("vertex buffer 0", bytes(positions)))
            return false;
        glBindBuffer(GL_ARRAY_BUFFER, m_markerBuffers[1]);
        glBufferData(GL_ARRAY_BUFFER, bytes(texCoords), texCoords.empty() ? nullptr : texCoords.data(),
                     GL_DYNAMIC_DRAW);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(1);
        if (failed("vertex buffer 1", bytes(texCoords)))
            return false;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_markerBuffers[2]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes(indices), indices.empty() ? nullptr : indices.data(),
                     GL_DYNAMIC_DRAW);
        if (failed("index buffer 2", bytes(indices)))
            return false;
        // Unbound before the array buffer; the index buffer binding belongs to the vertex array
        // and stays recorded in it.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // Set only after all three uploads went through.
        m_markerIndexCount = static_cast<GLsizei>(indices.size());
        return true;
    }
    catch (const std::exception&)
    {
        wxLogError(wxS("Error creating 3D content."));
        glBindVertexArray(0);
        return false;
    }
}
