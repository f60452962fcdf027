// The canvas as the scene model's display (IDisplay): the context, the scene
// values the model reads, the matrices of a pass, and the GL objects of the
// model's drawables (upload, recolour, release, draw).
#include "view3d/CBasicOpenGLWindow.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include <GL/glx.h>

#include "view3d/CCoordSysGrid.h"
#include "view3d/COGLStereoCamera.h"
#include "view3d/COGLTextRenderer.h"
#include "view3d/GLBuffers.h"
#include "model/files/HugePages.h"
#include "model/WxUtf8.h"

namespace
{
void drainGLErrors()
{
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

GLenum glPrimitive(IDisplay::Primitive primitive)
{
    switch (primitive)
    {
    case IDisplay::Primitive::Lines:
        return GL_LINES;
    case IDisplay::Primitive::LineStrip:
        return GL_LINE_STRIP;
    case IDisplay::Primitive::Triangles:
        return GL_TRIANGLES;
    case IDisplay::Primitive::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case IDisplay::Primitive::Points:
        break;
    }
    return GL_POINTS;
}

IDisplay::UploadResult failed(IDisplay::UploadResult::Step step, GLenum error)
{
    IDisplay::UploadResult result;
    result.step = step;
    result.glError = static_cast<int>(error);
    return result;
}

// Binds the texture (when not 0) to the unit before a draw.
void bindDrawTexture(unsigned int texture, int unit)
{
    if (texture == 0)
        return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

// After a draw: no 2D texture on units 0 and 1, unit 0 active, no vertex
// array.
void unbindAfterDraw()
{
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
}

// The buffers of one upload, each mapped for writing while it is filled.
template <int N>
struct MappedBuffers
{
    GLenum targets[N];
    GLuint buffers[N];
    void* mapped[N] = {};

    bool allMapped() const
    {
        for (void* m : mapped)
            if (!m)
                return false;
        return true;
    }
    // Unmaps what is still mapped; false when the driver lost a buffer's data.
    bool unmap()
    {
        bool ok = true;
        for (int k = 0; k < N; ++k)
        {
            if (!mapped[k])
                continue;
            glBindBuffer(targets[k], buffers[k]);
            ok = glUnmapBuffer(targets[k]) == GL_TRUE && ok;
            mapped[k] = nullptr;
        }
        return ok;
    }
    // Binds the vertex array the buffers are filled for, with no earlier GL
    // error left over; answers the error of the bind.
    GLenum bindVertexArray(GLuint vertexArray)
    {
        drainGLErrors();
        glBindVertexArray(vertexArray);
        return glGetError();
    }
    // After a failed upload: nothing left mapped or bound (vertex array and
    // buffer targets).
    void abandon()
    {
        unmap();
        glBindVertexArray(0);
        for (GLenum target : targets)
            glBindBuffer(target, 0);
    }
};

// What a record holds after a successful upload: the vertex array and
// array buffer unbound, the counts and layout of what was filled.
void uploaded(GLMeshHandles& gl, std::size_t indexCount, std::size_t pointIndexCount, GLMeshHandles::Layout layout,
              bool whiteColours)
{
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.indexCount = static_cast<int>(indexCount);
    gl.pointIndexCount = static_cast<int>(pointIndexCount);
    gl.layout = layout;
    gl.whiteColours = whiteColours;
}

// Gives each of the N buffers of one record its storage (storage[k]
// bytes, dynamic draw) with the vertex array bound, points attribute
// attributes[k] (when 0 or above) at it as three floats, maps its first
// filled[k] bytes for writing and lets fill write them all at once (a
// driver that cannot map gets plain arrays, copied in after). Answers the
// step of the first GL error (nothing left mapped or bound then); on
// success the vertex array stays bound for what the caller adds.
template <int N>
IDisplay::UploadResult fillMapped(MappedBuffers<N>& maps, GLuint vertexArray, const std::size_t (&storage)[N],
                                  const std::size_t (&filled)[N], const int (&attributes)[N],
                                  const IDisplay::UploadResult::Step (&steps)[N],
                                  const std::function<void(void* const*)>& fill)
{
    using Step = IDisplay::UploadResult::Step;
    auto fail = [&](Step step, GLenum e) {
        maps.abandon();
        return failed(step, e);
    };
    try
    {
        GLenum e = maps.bindVertexArray(vertexArray);
        if (e != GL_NO_ERROR)
            return fail(IDisplay::UploadResult::VertexArray, e);
        glDisableVertexAttribArray(1);
        for (int k = 0; k < N; ++k)
        {
            glBindBuffer(maps.targets[k], maps.buffers[k]);
            glBufferData(maps.targets[k], static_cast<GLsizeiptr>(storage[k]), nullptr, GL_DYNAMIC_DRAW);
            if (attributes[k] >= 0)
            {
                const GLuint location = static_cast<GLuint>(attributes[k]);
                glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
                glEnableVertexAttribArray(location);
            }
            maps.mapped[k] = glMapBufferRange(maps.targets[k], 0, static_cast<GLsizeiptr>(filled[k]),
                                              GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
            if ((e = glGetError()) != GL_NO_ERROR)
                return fail(steps[k], e);
        }
        if (maps.allMapped())
        {
            // Hundreds of megabytes touched for the first time: one page
            // fault per 2 MB where the system offers huge pages and the
            // driver has not touched the memory itself.
            for (int k = 0; k < N; ++k)
                adviseHugePages(maps.mapped[k], filled[k]);
            fill(maps.mapped);
            if (!maps.unmap())
                return fail(steps[0], glGetError());
            return IDisplay::UploadResult();
        }
        // A driver that cannot map: fill plain arrays and copy them in.
        maps.unmap();
        std::vector<unsigned char> arrays[N];
        void* plain[N];
        for (int k = 0; k < N; ++k)
        {
            arrays[k].resize(filled[k]);
            plain[k] = arrays[k].data();
        }
        fill(plain);
        for (int k = 0; k < N; ++k)
        {
            glBindBuffer(maps.targets[k], maps.buffers[k]);
            glBufferSubData(maps.targets[k], 0, static_cast<GLsizeiptr>(filled[k]), plain[k]);
            if ((e = glGetError()) != GL_NO_ERROR)
                return fail(steps[k], e);
        }
        return IDisplay::UploadResult();
    }
    catch (const std::exception&)
    {
        return fail(IDisplay::UploadResult::Exception, GL_NO_ERROR);
    }
}
} // namespace

// ----- context -------------------------------------------------------------

bool CBasicOpenGLWindow::makeContextCurrent()
{
    if (!m_context || !m_glReady)
        return false;
    return COGLPlatform::makeCurrentRealized(m_context, this);
}

bool CBasicOpenGLWindow::isContextCurrent() const
{
    return glXGetCurrentContext() != nullptr && glGenVertexArrays != nullptr;
}

// ----- scene -----------------------------------------------------------------

float CBasicOpenGLWindow::getExplosionValue() const
{
    return explosionValue;
}

void CBasicOpenGLWindow::fitCamerasToScene()
{
    requestRedraw();
    for (COGLCamera& camera : m_cameras)
    {
        camera.setEye(0.0f, 1.0f, 1.0f);
        camera.setTarget(0.0f, 0.0f, 0.0f);
        fitToScene(&camera);
    }
}

void CBasicOpenGLWindow::fitCoordinateGrid(const CBoundingBox& box)
{
    requestRedraw();
    if (m_coordGrid)
        m_coordGrid->fitToBox(box);
}

void CBasicOpenGLWindow::moveActiveCameraTo(const glm::vec3& d)
{
    requestRedraw();
    COGLCamera* camera = getActiveCamera();
    if (!camera)
        return;
    if (camera->type == COGLCamera::Perspective)
    {
        camera->setTarget(d.x, d.y, d.z);
        return;
    }
    const float s = camera->firstSide ? -1.0f : 1.0f;
    switch (camera->type)
    {
    case COGLCamera::TopBottom:
        camera->pan = glm::vec3(d.x, s * d.z, 0.0f);
        break;
    case COGLCamera::FrontBack:
        camera->pan = glm::vec3(-(s * d.x), d.y, 0.0f);
        break;
    case COGLCamera::LeftRight:
        camera->pan = glm::vec3(-(s * d.z), d.y, 0.0f);
        break;
    default:
        break;
    }
}

// ----- programs and matrices ------------------------------------------------

void CBasicOpenGLWindow::setViewMatrices(COGLCamera* camera)
{
    if (!camera)
        return;
    const bool ortho = camera->isOrthographic();
    camera->computeProjection(ortho, false);
    camera->computeViewMatrix(ortho, false);
    setModelTranslation(camera, glm::vec3(0.0f));
}

bool CBasicOpenGLWindow::isTopView(COGLCamera* camera) const
{
    return camera && camera->type == COGLCamera::TopBottom;
}

void CBasicOpenGLWindow::setModelTranslation(COGLCamera* camera, const glm::vec3& t)
{
    if (!camera)
        return;
    camera->computeModelMatrix(t.x, t.y, t.z, false, false);
    // An anaglyph frame takes its matrices from the stereo camera (see
    // matrixCamera), so the model translation must reach that camera too.
    if (camera->anaglyph && m_stereoCamera && camera != static_cast<COGLCamera*>(m_stereoCamera))
        m_stereoCamera->computeModelMatrix(t.x, t.y, t.z, false, false);
}

void CBasicOpenGLWindow::setLightUniforms(COGLCamera* camera)
{
    if (!camera || !m_lighting)
        return;
    m_lighting->setUniforms(CLightSource::kLightingPass, *camera);
    // The other faces programs are lit the same way: those built already
    // now, one built later in this pass when it is built.
    m_lightsCamera = camera;
    for (int program : {PROGRAM_FACES, PROGRAM_FACES_SHARED, PROGRAM_LINE_FACE_SHARED})
    {
        const int index = program - PROGRAM_TEXT;
        for (unsigned variant = 0; variant < VARIANT_COUNT; ++variant)
            if (m_shaderBuilt[index][variant])
                lightFacesProgram(m_shaders[index][variant]);
    }
}

void CBasicOpenGLWindow::lightFacesProgram(COGLShader& faces)
{
    if (!m_lightsCamera || !m_lighting || faces.getProgram() == 0)
        return;
    // Selected for a moment; the faces pass goes on with 604.
    faces.Use();
    m_lighting->setUniforms(faces, CLightSource::kLightingPass, *m_lightsCamera);
    useShader(PROGRAM_LINE_FACE);
}

void CBasicOpenGLWindow::setPerVertexColour(int program, bool perVertex)
{
    COGLShader* shader = getShader(program);
    const GLint location = shader ? shader->GetUniformLocation(wxS("perVertex")) : -1;
    glUniform1i(location, perVertex ? 1 : 0);
}

void CBasicOpenGLWindow::setDepthTest(DepthTest test)
{
    switch (test)
    {
    case DepthTest::Less:
        glDepthFunc(GL_LESS);
        break;
    case DepthTest::LessEqual:
        glDepthFunc(GL_LEQUAL);
        break;
    case DepthTest::AlwaysPass:
        glDepthFunc(GL_ALWAYS);
        break;
    }
}

int CBasicOpenGLWindow::fillPolygons()
{
    GLint mode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    return mode[0];
}

void CBasicOpenGLWindow::restorePolygonMode(int mode)
{
    glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(mode));
}

bool CBasicOpenGLWindow::smoothLines(bool on)
{
    const bool was = glIsEnabled(GL_LINE_SMOOTH) == GL_TRUE;
    if (on)
        glEnable(GL_LINE_SMOOTH);
    else
        glDisable(GL_LINE_SMOOTH);
    return was;
}

// ----- GL objects of a drawable ----------------------------------------------

void CBasicOpenGLWindow::generateBuffers(GLMeshHandles& gl, bool withNormals)
{
    requestRedraw();
    releaseBuffers(gl);
    glGenVertexArrays(1, &gl.vertexArray);
    glGenBuffers(1, &gl.positionBuffer);
    glGenBuffers(1, &gl.colourBuffer);
    if (withNormals)
        glGenBuffers(1, &gl.normalBuffer);
    glGenBuffers(1, &gl.indexBuffer);
}

bool CBasicOpenGLWindow::beginUpload(GLMeshHandles& gl, bool withNormals)
{
    requestRedraw();
    if (gl.vertexArray == 0 || (withNormals && gl.normalBuffer == 0))
        return false;
    gl.pointIndexCount = 0;
    gl.layout = GLMeshHandles::Layout::Empty;
    gl.whiteColours = false;
    return true;
}

IDisplay::UploadResult CBasicOpenGLWindow::uploadBuffers(GLMeshHandles& gl, const std::vector<float>& positions,
                                                         const std::vector<float>& attribute1, int attribute1Size,
                                                         const std::vector<float>* normals,
                                                         const std::vector<unsigned int>& indices)
{
    requestRedraw();
    if (gl.vertexArray == 0)
        return failed(UploadResult::VertexArray, GL_NO_ERROR);
    try
    {
        drainGLErrors();
        glBindVertexArray(gl.vertexArray);
        GLenum e = glGetError();
        if (e != GL_NO_ERROR)
        {
            glBindVertexArray(0);
            return failed(UploadResult::VertexArray, e);
        }
        uploadVertexAttribute(gl.positionBuffer, 0, 3, positions);
        if ((e = glGetError()) != GL_NO_ERROR)
        {
            glBindVertexArray(0);
            return failed(UploadResult::Positions, e);
        }
        uploadVertexAttribute(gl.colourBuffer, 1, attribute1Size, attribute1);
        if ((e = glGetError()) != GL_NO_ERROR)
        {
            glBindVertexArray(0);
            return failed(UploadResult::Colours, e);
        }
        if (normals)
        {
            uploadVertexAttribute(gl.normalBuffer, 2, 3, *normals);
            if ((e = glGetError()) != GL_NO_ERROR)
            {
                glBindVertexArray(0);
                return failed(UploadResult::Normals, e);
            }
        }
        uploadIndices(gl.indexBuffer, indices);
        if ((e = glGetError()) != GL_NO_ERROR)
        {
            glBindVertexArray(0);
            return failed(UploadResult::Indices, e);
        }
        uploaded(gl, indices.size(), 0, GLMeshHandles::Layout::Indexed, false);
        return UploadResult();
    }
    catch (const std::exception&)
    {
        glBindVertexArray(0);
        return failed(UploadResult::Exception, GL_NO_ERROR);
    }
}

IDisplay::UploadResult CBasicOpenGLWindow::uploadCorners(GLMeshHandles& gl, std::size_t count,
                                                         const CornerFill& fill,
                                                         const std::vector<unsigned int>& pointIndices)
{
    if (!beginUpload(gl, true))
        return failed(UploadResult::VertexArray, GL_NO_ERROR);
    if (count == 0)
        return UploadResult();
    // Positions and normals get storage; the colours of a fresh surface are
    // all white, which the constant value of attribute 1 gives without a
    // buffer (the colour buffer gets storage when a ramp colours it).
    MappedBuffers<2> maps{{GL_ARRAY_BUFFER, GL_ARRAY_BUFFER}, {gl.positionBuffer, gl.normalBuffer}};
    const GLuint* buffers = maps.buffers;
    const GLuint locations[2] = {0, 2};
    static const UploadResult::Step kSteps[2] = {UploadResult::Positions, UploadResult::Normals};
    const std::size_t bytes = count * 3 * sizeof(float);
    auto fail = [&](UploadResult::Step step, GLenum e) {
        maps.abandon();
        return failed(step, e);
    };
    try
    {
        GLenum e = maps.bindVertexArray(gl.vertexArray);
        if (e != GL_NO_ERROR)
            return fail(UploadResult::VertexArray, e);
        glDisableVertexAttribArray(1);
        // Storage of the two attributes, each mapped for writing; one
        // allocation per buffer, no copy.
        for (int k = 0; k < 2; ++k)
        {
            uploadVertexAttribute(buffers[k], locations[k], 3, nullptr, bytes);
            maps.mapped[k] = glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                                              GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
            if ((e = glGetError()) != GL_NO_ERROR)
                return fail(kSteps[k], e);
        }
        if (maps.allMapped())
        {
            fill(static_cast<float*>(maps.mapped[0]), nullptr, static_cast<float*>(maps.mapped[1]));
            if (!maps.unmap())
                return fail(UploadResult::Positions, glGetError());
        }
        else
        {
            // A driver that cannot map: fill plain arrays and copy them in.
            maps.unmap();
            std::vector<float> arrays[2];
            for (std::vector<float>& a : arrays)
                a.resize(count * 3);
            fill(arrays[0].data(), nullptr, arrays[1].data());
            for (int k = 0; k < 2; ++k)
            {
                glBindBuffer(GL_ARRAY_BUFFER, buffers[k]);
                glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), arrays[k].data());
                if ((e = glGetError()) != GL_NO_ERROR)
                    return fail(kSteps[k], e);
            }
        }
        // The corners are drawn in order without indices; the element
        // buffer holds only the point indices.
        uploadIndices(gl.indexBuffer, pointIndices);
        if ((e = glGetError()) != GL_NO_ERROR)
            return fail(UploadResult::Indices, e);
        uploaded(gl, count, pointIndices.size(), GLMeshHandles::Layout::CornersInOrder, true);
        return UploadResult();
    }
    catch (const std::exception&)
    {
        return fail(UploadResult::Exception, GL_NO_ERROR);
    }
}

IDisplay::UploadResult CBasicOpenGLWindow::uploadSharedSurface(GLMeshHandles& gl, std::size_t vertexCount,
                                                               std::size_t triangleCount, const SharedFill& fill,
                                                               const std::vector<unsigned int>& pointIndices)
{
    if (!beginUpload(gl, true))
        return failed(UploadResult::VertexArray, GL_NO_ERROR);
    if (triangleCount == 0)
        return UploadResult();
    if (vertexCount > maxSharedSurfaceVertices() || vertexCount < triangleCount)
        return failed(UploadResult::Normals, GL_INVALID_VALUE);
    // Three buffers, each mapped for writing: one allocation per buffer, no
    // copy. The triangle indices come first in the element buffer, the
    // point indices after them.
    const std::size_t vertexBytes = vertexCount * 3 * sizeof(float);
    const std::size_t triangleIndexBytes = triangleCount * 3 * sizeof(unsigned int);
    const std::size_t indexBytes = triangleIndexBytes + pointIndices.size() * sizeof(unsigned int);
    MappedBuffers<3> maps{{GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, GL_ARRAY_BUFFER},
                          {gl.positionBuffer, gl.indexBuffer, gl.normalBuffer}};
    // Attributes 0 (positions) and 2 (normals) read the array buffers.
    const UploadResult result = fillMapped(
        maps, gl.vertexArray, {vertexBytes, indexBytes, vertexBytes}, {vertexBytes, triangleIndexBytes, vertexBytes},
        {0, -1, 2}, {UploadResult::Positions, UploadResult::Indices, UploadResult::Normals}, [&](void* const* m) {
            fill(static_cast<float*>(m[0]), static_cast<unsigned int*>(m[1]), static_cast<float*>(m[2]));
        });
    if (!result.ok())
        return result;
    try
    {
        if (!pointIndices.empty())
        {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(triangleIndexBytes),
                            static_cast<GLsizeiptr>(pointIndices.size() * sizeof(unsigned int)),
                            pointIndices.data());
            const GLenum e = glGetError();
            if (e != GL_NO_ERROR)
            {
                maps.abandon();
                return failed(UploadResult::Indices, e);
            }
        }
    }
    catch (const std::exception&)
    {
        maps.abandon();
        return failed(UploadResult::Exception, GL_NO_ERROR);
    }
    uploaded(gl, triangleCount * 3, pointIndices.size(), GLMeshHandles::Layout::SharedVertices, true);
    return UploadResult();
}

IDisplay::UploadResult CBasicOpenGLWindow::uploadPlaneStrips(GLMeshHandles& gl, std::size_t vertexCount,
                                                             std::size_t indexCount, const PlaneFill& fill)
{
    if (!beginUpload(gl, false))
        return failed(UploadResult::VertexArray, GL_NO_ERROR);
    if (indexCount == 0)
        return UploadResult();
    if (vertexCount > maxSharedSurfaceVertices() ||
        indexCount > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return failed(UploadResult::Positions, GL_INVALID_VALUE);
    // Two buffers, each mapped for writing: one allocation per buffer, no
    // copy. No normals: attribute 2 stays off.
    const std::size_t vertexBytes = vertexCount * 3 * sizeof(float);
    const std::size_t indexBytes = indexCount * sizeof(unsigned int);
    MappedBuffers<2> maps{{GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER}, {gl.positionBuffer, gl.indexBuffer}};
    const UploadResult result =
        fillMapped(maps, gl.vertexArray, {vertexBytes, indexBytes}, {vertexBytes, indexBytes}, {0, -1},
                   {UploadResult::Positions, UploadResult::Indices}, [&](void* const* m) {
                       fill(static_cast<float*>(m[0]), static_cast<unsigned int*>(m[1]));
                   });
    if (!result.ok())
        return result;
    glDisableVertexAttribArray(2);
    uploaded(gl, indexCount, 0, GLMeshHandles::Layout::PlaneStrips, true);
    return UploadResult();
}

IDisplay::UploadResult CBasicOpenGLWindow::uploadColourBytes(GLMeshHandles& gl, std::size_t count,
                                                             const ColourFill& fill)
{
    requestRedraw();
    if (gl.vertexArray == 0 || gl.colourBuffer == 0)
        return failed(UploadResult::VertexArray, GL_NO_ERROR);
    const std::size_t bytes = count * 4;
    MappedBuffers<1> maps{{GL_ARRAY_BUFFER}, {gl.colourBuffer}};
    // Until the new colours are in, attribute 1 has no data: white.
    gl.whiteColours = true;
    const UploadResult result =
        fillMapped(maps, gl.vertexArray, {bytes}, {bytes}, {-1}, {UploadResult::Colours},
                   [&](void* const* m) { fill(static_cast<unsigned char*>(m[0])); });
    if (!result.ok())
        return result;
    // Red, green and blue bytes read as 0 to 1, every fourth byte skipped.
    glBindBuffer(GL_ARRAY_BUFFER, gl.colourBuffer);
    glVertexAttribPointer(1, 3, GL_UNSIGNED_BYTE, GL_TRUE, 4, nullptr);
    glEnableVertexAttribArray(1);
    const GLenum e = glGetError();
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (e != GL_NO_ERROR)
    {
        glBindVertexArray(gl.vertexArray);
        glDisableVertexAttribArray(1);
        glBindVertexArray(0);
        return failed(UploadResult::Colours, e);
    }
    gl.whiteColours = false;
    return UploadResult();
}

std::size_t CBasicOpenGLWindow::maxSharedSurfaceVertices() const
{
    // Counts and indices are signed ints in the draw calls.
    return static_cast<std::size_t>(std::numeric_limits<int>::max()) / 4;
}

IDisplay::UploadResult CBasicOpenGLWindow::uploadAttribute(GLMeshHandles& gl, int location, int components,
                                                           const std::vector<float>& data)
{
    requestRedraw();
    const GLuint buffers[3] = {gl.positionBuffer, gl.colourBuffer, gl.normalBuffer};
    if (gl.vertexArray == 0 || location < 0 || location > 2 || buffers[location] == 0)
        return failed(UploadResult::VertexArray, GL_NO_ERROR);
    static const UploadResult::Step kSteps[3] = {UploadResult::Positions, UploadResult::Colours,
                                                 UploadResult::Normals};
    try
    {
        drainGLErrors();
        glBindVertexArray(gl.vertexArray);
        uploadVertexAttribute(buffers[location], static_cast<GLuint>(location), components, data);
        const GLenum e = glGetError();
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        if (e != GL_NO_ERROR)
            return failed(kSteps[location], e);
        if (location == 1)
            gl.whiteColours = false;
        return UploadResult();
    }
    catch (const std::exception&)
    {
        glBindVertexArray(0);
        return failed(UploadResult::Exception, GL_NO_ERROR);
    }
}

bool CBasicOpenGLWindow::fillColourTexture(GLMeshHandles& gl, unsigned char red, unsigned char green,
                                           unsigned char blue)
{
    requestRedraw();
    if (gl.texture == 0)
        glGenTextures(1, &gl.texture);
    if (gl.texture == 0)
        return false;
    COGLTexture::fillWithColour(gl.texture, red, green, blue);
    return true;
}

void CBasicOpenGLWindow::releaseBuffers(GLMeshHandles& gl)
{
    requestRedraw();
    GLuint buffers[4] = {gl.positionBuffer, gl.colourBuffer, gl.normalBuffer, gl.indexBuffer};
    deleteVertexArray(gl.vertexArray, buffers);
    gl.positionBuffer = gl.colourBuffer = gl.normalBuffer = gl.indexBuffer = 0;
    gl.indexCount = 0;
    gl.pointIndexCount = 0;
    gl.layout = GLMeshHandles::Layout::Empty;
    gl.whiteColours = false;
}

void CBasicOpenGLWindow::releaseTexture(GLMeshHandles& gl)
{
    requestRedraw();
    if (gl.sampler != 0)
        glDeleteSamplers(1, &gl.sampler);
    if (gl.texture != 0)
        glDeleteTextures(1, &gl.texture);
    gl.texture = 0;
    gl.sampler = 0;
}

// ----- drawing a record --------------------------------------------------------

void CBasicOpenGLWindow::drawElements(const GLMeshHandles& gl, Primitive primitive, unsigned int texture,
                                      int textureUnit, int first, int count)
{
    if (gl.vertexArray == 0)
        return;
    const int n = count < 0 ? gl.indexCount : count;
    const int from = first < 0 ? 0 : first;
    glBindVertexArray(gl.vertexArray);
    bindDrawTexture(texture, textureUnit);
    if (gl.whiteColours)
        glVertexAttrib3f(1, 1.0f, 1.0f, 1.0f);
    // The strips of a strip record end at kStripEnd.
    if (gl.planeStrips())
    {
        glEnable(GL_PRIMITIVE_RESTART);
        glPrimitiveRestartIndex(kStripEnd);
    }
    if (gl.cornersInOrder() && from < gl.indexCount)
    {
        // Indices 0, 1, 2, ... are implicit.
        glDrawArrays(glPrimitive(primitive), from, n);
    }
    else
    {
        // Stored indices; after the implicit ones only the point indices are.
        const int stored = gl.cornersInOrder() ? from - gl.indexCount : from;
        const auto offset = static_cast<std::size_t>(stored) * sizeof(unsigned int);
        glDrawElements(glPrimitive(primitive), n, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
    }
    if (gl.planeStrips())
        glDisable(GL_PRIMITIVE_RESTART);
    unbindAfterDraw();
}

void CBasicOpenGLWindow::drawArrays(const GLMeshHandles& gl, Primitive primitive, unsigned int texture,
                                    int textureUnit, int first, int count)
{
    if (gl.vertexArray == 0 || count <= 0)
        return;
    glBindVertexArray(gl.vertexArray);
    bindDrawTexture(texture, textureUnit);
    glDrawArrays(glPrimitive(primitive), first < 0 ? 0 : first, count);
    unbindAfterDraw();
}

// ----- text labels ------------------------------------------------------------

glm::vec3 CBasicOpenGLWindow::projectToWindow(COGLCamera* camera, const glm::vec3& point) const
{
    if (!camera)
        return glm::vec3(0.0f);
    return glm::project(point, camera->view * camera->model, camera->projection, camera->viewportOrSize());
}

glm::ivec2 CBasicOpenGLWindow::getCameraSize(COGLCamera* camera) const
{
    return camera ? glm::ivec2(camera->width, camera->height) : glm::ivec2(0);
}

void CBasicOpenGLWindow::getTextExtent(COGLTextRenderer* renderer, const std::string& text, int size, int& width,
                                       int& lineOffset)
{
    width = 0;
    lineOffset = 0;
    COGLTextRenderer* r = renderer ? renderer : m_textRenderer;
    if (r)
        r->getTextExtent(toWx(text), width, lineOffset, size);
}

PixelBox CBasicOpenGLWindow::getTextBox(COGLTextRenderer* renderer, const std::string& text, int size)
{
    COGLTextRenderer* r = renderer ? renderer : m_textRenderer;
    return r ? r->getTextBox(toWx(text), size) : PixelBox();
}

void CBasicOpenGLWindow::renderText(COGLTextRenderer* renderer, COGLCamera* camera, const std::string& text, int x,
                                    int y, int size, const unsigned char rgb[3])
{
    COGLTextRenderer* r = renderer ? renderer : m_textRenderer;
    if (!r || !camera)
        return;
    // The text renderer draws in the camera's pixel frame and leaves its
    // matrices there; they are put back, so callers may go on projecting
    // their next label through the matrices they set.
    const glm::mat4 projection = camera->projection;
    const glm::mat4 view = camera->view;
    const glm::mat4 model = camera->model;
    r->renderText(camera, rgb[0], rgb[1], rgb[2], 1.0f, toWx(text), x, y, size, true);
    camera->projection = projection;
    camera->view = view;
    camera->model = model;
}
