// GL buffers of a triangle layer: building, uploading, recolouring, deleting.
// The arrays are built here; the GL calls are the display's, made only while
// its context is current. Layers built without a GUI (tests, batch work)
// simply have no GL objects.
#include "model/CTriangleLayer.h"

#include <exception>

#include <wx/log.h>

#include "model/IDisplay.h"

void CTriangleLayer::refreshColourTexture()
{
    if (!colourTextureDirty)
        return;
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display)
        return;
    if (!display->fillColourTexture(gl, static_cast<unsigned char>(colour[0]), static_cast<unsigned char>(colour[1]),
                                    static_cast<unsigned char>(colour[2])))
        return;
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
    if (gl.vertexArray == 0 || !IDisplay::readyForGL(canvas))
        return;
    updateColourBuffer(0, rampColours());
}

bool CTriangleLayer::createBuffers()
{
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display)
        return false;
    // Free whatever this layer held before, then take fresh names.
    deleteBuffers();
    display->generateBuffers(gl, true);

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
    gl.indexCount = static_cast<int>(indices.size());
    refreshColourTexture();
    boundingBox.update();
    return true;
}

bool CTriangleLayer::updateBuffers(int block, const std::vector<float>& positions,
                                   const std::vector<float>& colours,
                                   const std::vector<float>& normals,
                                   const std::vector<unsigned int>& indices)
{
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display || gl.vertexArray == 0)
        return false;
    return IDisplay::checkSurfaceUpload(display->uploadBuffers(gl, positions, colours, 3, &normals, indices), block,
                                        positions.size() * sizeof(float), colours.size() * sizeof(float),
                                        indices.size() * sizeof(unsigned int));
}

bool CTriangleLayer::updateColourBuffer(int block, const std::vector<float>& colours)
{
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display || gl.vertexArray == 0 || gl.colourBuffer == 0)
        return false;
    return IDisplay::checkSurfaceUpload(display->uploadAttribute(gl, 1, 3, colours), block, 0,
                                        colours.size() * sizeof(float), 0);
}

void CTriangleLayer::deleteBuffers()
{
    // Without a context there can be no names left to free: names are only
    // ever made with one.
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display)
        return;
    display->releaseBuffers(gl);
    display->releaseTexture(gl);
    colourTextureDirty = true;
}
