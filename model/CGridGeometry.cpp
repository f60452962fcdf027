// Grid geometry: the triangles of the valid cells, their GL buffers and the
// two colourings (single colour through a texture, per-vertex ramp colours).
// The lists are built here; the GL calls are the display's, made only while
// its context is current. Without one (batch use, unit tests) the grid keeps
// its lists and skips the upload.
#include <exception>

#include <glm/geometric.hpp>
#include <wx/log.h>

#include "model/CGrid.h"
#include "model/IDisplay.h"

namespace
{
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
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (display)
        display->generateBuffers(gl, true);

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
    if (triangleCount == 0 || !display)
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
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display || gl.vertexArray == 0)
        return false;
    return IDisplay::checkSurfaceUpload(display->uploadBuffers(gl, positions, colours, 3, &normals, indices), base,
                                        positions.size() * sizeof(float), colours.size() * sizeof(float),
                                        indices.size() * sizeof(unsigned int));
}

bool CGrid::updateColourBuffer(int base, const std::vector<float>& colours)
{
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display || gl.vertexArray == 0)
        return false;
    return IDisplay::checkSurfaceUpload(display->uploadAttribute(gl, 1, 3, colours), base, 0,
                                        colours.size() * sizeof(float), 0);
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
    if (IDisplay* display = IDisplay::readyForGL(canvas))
        display->fillColourTexture(gl, static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                                   static_cast<unsigned char>(blue));
}

void CGrid::deleteBuffers()
{
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display)
        return;   // without a context there are no GL objects to delete
    display->releaseBuffers(gl);
    display->releaseTexture(gl);
}

void CGrid::deleteGeometryBuffers()
{
    if (IDisplay* display = IDisplay::readyForGL(canvas))
        display->releaseBuffers(gl);
}
