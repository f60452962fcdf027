// GL buffers of a triangle layer: building, uploading, recolouring, deleting.
#include "model/CTriangleLayer.h"

#include <exception>

#include <wx/log.h>

#include <GL/glxew.h>

#include "view3d/GLBuffers.h"
#include "view3d/OGLIncludes.h"

namespace
{
// GL calls are made only with a current context and GLEW's entry points
// loaded; layers built without a GUI (tests, batch work) simply have no GL
// objects.
bool glAvailable()
{
    return glXGetCurrentContext() != nullptr && glGenVertexArrays != nullptr;
}

void drainGLErrors()
{
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

// Fills one buffer of three floats per corner and points the vertex
// attribute at it (the layer's vertex array must be bound). Answers the GL
// error the upload left.
GLenum uploadAttribute(GLuint buffer, GLuint location, const std::vector<float>& data)
{
    uploadVertexAttribute(buffer, location, 3, data);
    return glGetError();
}

int byteCount(const std::vector<float>& data)
{
    return static_cast<int>(data.size() * sizeof(float));
}

} // namespace

void CTriangleLayer::refreshColourTexture()
{
    if (!colourTextureDirty || !glAvailable())
        return;
    colourTexture.generate();
    if (colourTexture.getTexture() == 0)
        return;
    colourTexture.createFromColour(static_cast<unsigned char>(colour[0]), static_cast<unsigned char>(colour[1]),
                                   static_cast<unsigned char>(colour[2]));
    colourTextureDirty = false;
}

std::vector<float> CTriangleLayer::rampColours() const
{
    std::vector<float> colours;
    colours.reserve(triangles.size() * 9);
    for (const CTriangle& t : triangles)
    {
        if (!isValidTriangle(t))
            continue;
        for (int v : {t.a, t.b, t.c})
        {
            double r = 0.0, g = 0.0, b = 0.0;
            colourRamp.getColourF(vertices[static_cast<size_t>(v)].y, r, g, b);
            colours.insert(colours.end(), {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)});
        }
    }
    return colours;
}

void CTriangleLayer::applyColourRamp(const CColourRamp* ramp)
{
    if (ramp)
        colourRamp = *ramp;
    if (vertexArray == 0 || !glAvailable())
        return;
    updateColourBuffer(0, rampColours());
}

bool CTriangleLayer::createBuffers()
{
    if (!glAvailable())
        return false;
    drainGLErrors();
    // Free whatever this layer held before, then take fresh names.
    deleteBuffers();
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &positionBuffer);
    glGenBuffers(1, &colourBuffer);
    glGenBuffers(1, &normalBuffer);
    glGenBuffers(1, &elementBuffer);

    std::vector<float> positions;
    std::vector<float> colours;
    std::vector<float> normals;
    std::vector<unsigned int> indices;
    try
    {
        positions.reserve(triangles.size() * 9);
        colours.reserve(triangles.size() * 9);
        normals.reserve(triangles.size() * 9);
        for (const CTriangle& t : triangles)
        {
            if (!isValidTriangle(t))
                continue;
            const int corners[3] = {t.a, t.b, t.c};
            for (int k = 0; k < 3; ++k)
            {
                const glm::vec3& p = vertices[corners[k]];
                positions.insert(positions.end(), {p.x, p.y, p.z});
                colours.insert(colours.end(), {1.0f, 1.0f, 1.0f});
                const glm::vec3& n = t.cornerNormals[k];
                normals.insert(normals.end(), {n.x, n.y, n.z});
            }
        }
        indices.resize(positions.size() / 3);
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<unsigned int>(i);
    }
    catch (const std::exception&)
    {
        wxLogError("Error creating 3D content.");
        deleteBuffers();
        return false;
    }

    if (!positions.empty())
    {
        if (!updateBuffers(0, positions, colours, normals, indices))
        {
            deleteBuffers();
            return false;
        }
    }
    indexCount = static_cast<int>(indices.size());
    refreshColourTexture();
    boundingBox.update();
    return true;
}

bool CTriangleLayer::updateBuffers(int block, const std::vector<float>& positions,
                                   const std::vector<float>& colours,
                                   const std::vector<float>& normals,
                                   const std::vector<unsigned int>& indices)
{
    if (!glAvailable() || vertexArray == 0)
        return false;
    try
    {
        drainGLErrors();
        glBindVertexArray(vertexArray);

        GLenum e = uploadAttribute(positionBuffer, 0, positions);
        if (e != GL_NO_ERROR)
        {
            wxLogError("OpenGL error %d recieved while creating vertex buffer %d with a size of %d. Operation aborted.",
                       static_cast<int>(e), 4 * block, byteCount(positions));
            glBindVertexArray(0);
            return false;
        }
        e = uploadAttribute(colourBuffer, 1, colours);
        if (e != GL_NO_ERROR)
        {
            wxLogError("OpenGL error %d recieved while creating texture coordinates buffer %d with a size of %d. Operation aborted.",
                       static_cast<int>(e), 4 * block + 1, byteCount(colours));
            glBindVertexArray(0);
            return false;
        }
        e = uploadAttribute(normalBuffer, 2, normals);
        if (e != GL_NO_ERROR)
        {
            wxLogError("OpenGL error %d recieved while creating normal buffer. Operation aborted.",
                       static_cast<int>(e));
            glBindVertexArray(0);
            return false;
        }

        const GLsizeiptr idxBytes = static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned int));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, idxBytes, indices.data(), GL_DYNAMIC_DRAW);
        e = glGetError();
        if (e != GL_NO_ERROR)
        {
            wxLogError("OpenGL error %d recieved while creating index buffer %d with a size of %d. Operation aborted.",
                       static_cast<int>(e), 4 * block + 2, static_cast<int>(idxBytes));
            glBindVertexArray(0);
            return false;
        }
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        indexCount = static_cast<int>(indices.size());
        return true;
    }
    catch (const std::exception&)
    {
        wxLogError("Error creating 3D content.");
        return false;
    }
}

bool CTriangleLayer::updateColourBuffer(int block, const std::vector<float>& colours)
{
    if (!glAvailable() || vertexArray == 0 || colourBuffer == 0)
        return false;
    try
    {
        drainGLErrors();
        glBindVertexArray(vertexArray);
        const GLenum e = uploadAttribute(colourBuffer, 1, colours);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        if (e != GL_NO_ERROR)
        {
            wxLogError("OpenGL error %d recieved while creating texture coordinates buffer %d with a size of %d. Operation aborted.",
                       static_cast<int>(e), 4 * block + 1, byteCount(colours));
            return false;
        }
        return true;
    }
    catch (const std::exception&)
    {
        wxLogError("Error creating 3D content.");
        return false;
    }
}

void CTriangleLayer::deleteBuffers()
{
    if (!glAvailable())
    {
        // Without a context there can be no names left to free: names are
        // only ever made with one. Forget stale ones rather than leak calls.
        return;
    }
    if (vertexArray != 0)
        glDeleteVertexArrays(1, &vertexArray);
    unsigned int* buffers[4] = {&positionBuffer, &colourBuffer, &normalBuffer, &elementBuffer};
    for (unsigned int* b : buffers)
    {
        if (*b != 0)
            glDeleteBuffers(1, b);
        *b = 0;
    }
    colourTexture.release();
    vertexArray = 0;
    indexCount = 0;
    colourTextureDirty = true;
}
