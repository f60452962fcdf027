// Grid geometry: the triangles of the valid cells, their GL buffers and the
// two colourings (single colour through a texture, per-vertex ramp colours).
#include <exception>

#include <glm/geometric.hpp>
#include <wx/log.h>

#include "model/CGrid.h"
#include "view3d/OGLIncludes.h"

#include <GL/glx.h>

namespace
{
// GL calls need a current context with GLEW's entry points loaded; without
// one (batch use, unit tests) the grid keeps its lists and skips the upload.
bool glReady()
{
    return glXGetCurrentContext() != nullptr && glGenVertexArrays != nullptr;
}

void appendVec(std::vector<float>& list, const glm::vec3& v)
{
    list.push_back(v.x);
    list.push_back(v.y);
    list.push_back(v.z);
}
} // namespace

void CGrid::buildGeometryLists(std::vector<float>& positions, std::vector<float>& colours,
                               std::vector<float>& normals, std::vector<unsigned int>& indices)
{
    triangleCount = 0;
    positions.clear();
    colours.clear();
    normals.clear();
    indices.clear();
    box.reset();
    if (nrows < 2 || ncols < 2)
        return;

    // Count first so every list is allocated once.
    size_t cells = 0;
    for (int row = 0; row + 1 < nrows; ++row)
        for (int col = 0; col + 1 < ncols; ++col)
            if (validCellIndex(row, col) >= 0)
                ++cells;
    positions.reserve(cells * 18);
    colours.assign(cells * 18, 1.0f);
    normals.reserve(cells * 18);
    indices.reserve(cells * 6);

    glm::vec3 p1, p2, p3, p4;
    for (int row = 0; row + 1 < nrows; ++row)
    {
        for (int col = 0; col + 1 < ncols; ++col)
        {
            if (!getCellCorners(p1, p2, p3, p4, row, col))
                continue;
            const glm::vec3 n1 = glm::normalize(glm::cross(p2 - p1, p3 - p1));
            const glm::vec3 n2 = glm::normalize(glm::cross(p3 - p4, p2 - p4));
            appendVec(positions, p1);
            appendVec(positions, p2);
            appendVec(positions, p3);
            for (int i = 0; i < 3; ++i)
            {
                appendVec(normals, n1);
                indices.push_back(static_cast<unsigned int>(indices.size()));
            }
            appendVec(positions, p2);
            appendVec(positions, p4);
            appendVec(positions, p3);
            for (int i = 0; i < 3; ++i)
            {
                appendVec(normals, n2);
                indices.push_back(static_cast<unsigned int>(indices.size()));
            }
            box.extendByTriangle(p1, p2, p3);
            box.extendByPoint(p4);
            triangleCount += 2;
        }
    }
}

void CGrid::buildRampColours(std::vector<float>& colours) const
{
    colours.clear();
    if (nrows < 2 || ncols < 2)
        return;
    colours.reserve(static_cast<size_t>(triangleCount) * 9);
    auto append = [&](double elevation) {
        double cr = 1.0, cg = 1.0, cb = 1.0;
        colourRamp.getColourF(elevation, cr, cg, cb);
        colours.push_back(static_cast<float>(cr));
        colours.push_back(static_cast<float>(cg));
        colours.push_back(static_cast<float>(cb));
    };
    glm::vec3 p1, p2, p3, p4;
    for (int row = 0; row + 1 < nrows; ++row)
    {
        for (int col = 0; col + 1 < ncols; ++col)
        {
            if (!getCellCorners(p1, p2, p3, p4, row, col))
                continue;
            append(p1.y);
            append(p2.y);
            append(p3.y);
            append(p2.y);
            append(p4.y);
            append(p3.y);
        }
    }
}

bool CGrid::createGeometry()
{
    geometryBuilt = 1;
    const bool gl = glReady();
    if (gl)
    {
        while (glGetError() != GL_NO_ERROR)
        {
        }
        deleteGeometryBuffers();
        glGenVertexArrays(1, &vertexArray);
        GLuint names[4] = {0, 0, 0, 0};
        glGenBuffers(4, names);
        positionBuffer = names[0];
        colourBuffer = names[1];
        normalBuffer = names[2];
        indexBuffer = names[3];
    }

    std::vector<float> positions, colours, normals;
    std::vector<unsigned int> indices;
    try
    {
        buildGeometryLists(positions, colours, normals, indices);
    }
    catch (const std::exception& e)
    {
        wxLogError("Error allocating memory: %s", e.what());
        triangleCount = 0;
        deleteGeometryBuffers();
        return false;
    }
    if (triangleCount == 0 || !gl)
    {
        box.update();
        return true;
    }
    if (updateBuffers(0, positions, colours, normals, indices))
    {
        box.update();
        return true;
    }
    deleteBuffers();
    return false;
}

bool CGrid::updateBuffers(int base, const std::vector<float>& positions,
                          const std::vector<float>& colours, const std::vector<float>& normals,
                          const std::vector<unsigned int>& indices)
{
    if (!glReady() || vertexArray == 0)
        return false;
    try
    {
        while (glGetError() != GL_NO_ERROR)
        {
        }
        glBindVertexArray(vertexArray);
        auto upload = [](GLuint buffer, GLuint attribute, const std::vector<float>& data) {
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                         data.data(), GL_DYNAMIC_DRAW);
            glVertexAttribPointer(attribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
            glEnableVertexAttribArray(attribute);
            return glGetError();
        };
        bool ok = true;
        GLenum err = upload(positionBuffer, 0, positions);
        if (err != GL_NO_ERROR)
        {
            wxLogError("OpenGL error %d recieved while creating vertex buffer %d with a size of %d. "
                       "Operation aborted.",
                       static_cast<int>(err), 4 * base,
                       static_cast<int>(positions.size() * sizeof(float)));
            ok = false;
        }
        if (ok && (err = upload(colourBuffer, 1, colours)) != GL_NO_ERROR)
        {
            wxLogError("OpenGL error %d recieved while creating texture coordinates buffer %d with a "
                       "size of %d. Operation aborted.",
                       static_cast<int>(err), 4 * base + 1,
                       static_cast<int>(colours.size() * sizeof(float)));
            ok = false;
        }
        if (ok && (err = upload(normalBuffer, 2, normals)) != GL_NO_ERROR)
        {
            wxLogError("OpenGL error %d recieved while creating normal buffer. Operation aborted.",
                       static_cast<int>(err));
            ok = false;
        }
        if (ok)
        {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned int)),
                         indices.data(), GL_DYNAMIC_DRAW);
            err = glGetError();
            if (err != GL_NO_ERROR)
            {
                wxLogError("OpenGL error %d recieved while creating index buffer %d with a size of "
                           "%d. Operation aborted.",
                           static_cast<int>(err), 4 * base + 2,
                           static_cast<int>(indices.size() * sizeof(unsigned int)));
                ok = false;
            }
        }
        glBindVertexArray(0);
        return ok;
    }
    catch (const std::exception&)
    {
        wxLogError("Error creating 3D content.");
        return false;
    }
}

bool CGrid::updateColourBuffer(int base, const std::vector<float>& colours)
{
    if (!glReady() || vertexArray == 0)
        return false;
    try
    {
        while (glGetError() != GL_NO_ERROR)
        {
        }
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, colourBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colours.size() * sizeof(float)),
                     colours.data(), GL_DYNAMIC_DRAW);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(1);
        GLenum err = glGetError();
        glBindVertexArray(0);
        if (err != GL_NO_ERROR)
        {
            wxLogError("OpenGL error %d recieved while creating texture coordinates buffer %d with a "
                       "size of %d. Operation aborted.",
                       static_cast<int>(err), 4 * base + 1,
                       static_cast<int>(colours.size() * sizeof(float)));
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

void CGrid::setColourRamp(const CColourRamp* ramp)
{
    if (ramp)
        colourRamp = *ramp;
    std::vector<float> colours;
    buildRampColours(colours);
    updateColourBuffer(0, colours);
}

void CGrid::setColour(int red, int green, int blue)
{
    r = red;
    g = green;
    b = blue;
    if (!glReady())
        return;
    colourTexture.generate();
    colourTexture.createFromColour(static_cast<unsigned char>(red),
                                   static_cast<unsigned char>(green),
                                   static_cast<unsigned char>(blue));
}

void CGrid::deleteBuffers()
{
    if (!glReady())
        return;   // without a context there are no GL objects to delete
    deleteGeometryBuffers();
    colourTexture.release();
}

void CGrid::deleteGeometryBuffers()
{
    if (!glReady())
        return;
    if (vertexArray != 0)
        glDeleteVertexArrays(1, &vertexArray);
    GLuint names[4] = {positionBuffer, colourBuffer, normalBuffer, indexBuffer};
    for (GLuint n : names)
        if (n != 0)
            glDeleteBuffers(1, &n);
    vertexArray = positionBuffer = colourBuffer = normalBuffer = indexBuffer = 0;
}
