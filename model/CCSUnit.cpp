/*
 * Moves, empties and draws one unit of a section cut. Geometry runs from linePoints and
 * sectionPoints through buildArrays into three flat arrays, which updateBuffer hands to the
 * display to fill the objects named in gl. The methods that make, fill or free GL objects first
 * pass their display through IDisplay::readyForGL and do no GL work when that answers null. Since
 * reset leaves GL names alone, deleteBuffers has to run before a unit is let go.
 */
#include "model/CCSUnit.h"

#include <exception>
#include <utility>

#include <wx/log.h>

#include "model/CGrid.h"
#include "model/CTriangleLayer.h"
#include "model/IDisplay.h"

CCSUnit::CCSUnit(CCSUnit&& other) noexcept
{
    *this = std::move(other);
}

// The names this unit held before are overwritten, not freed, so a target with buffers needs
// deleteBuffers first.
CCSUnit& CCSUnit::operator=(CCSUnit&& other) noexcept
{
    // Without this test a self-move would end in reset and empty the unit.
    if (this == &other)
        return *this;
    sourceLayer = other.sourceLayer;
    plane = other.plane;
    sourceGrid = other.sourceGrid;
    cutPoints = std::move(other.cutPoints);
    sectionPoints = std::move(other.sectionPoints);
    linePoints = std::move(other.linePoints);
    ids = std::move(other.ids);
    render = other.render;
    // The names move along; the moved-from unit holds none (reset does not
    // free the names of a unit that has them, as they live on here).
    gl = other.gl;
    other.gl = GLMeshHandles();
    // The source pointers were only copied above; this call is what clears them in other.
    other.reset();
    return *this;
}

void CCSUnit::reset()
{
    // GL names are freed by the owner through deleteBuffers; a unit that
    // still holds some keeps them for that.
    sourceLayer = nullptr;
    plane = nullptr;
    sourceGrid = nullptr;
    cutPoints.clear();
    sectionPoints.clear();
    linePoints.clear();
    ids.clear();
    render = true;
}

void CCSUnit::buildArrays(std::vector<float>& positions, std::vector<float>& texCoords,
                          std::vector<unsigned int>& indices) const
{
    const size_t count = linePoints.size() + sectionPoints.size();
    positions.clear();
    texCoords.clear();
    indices.clear();
    positions.reserve(count * 3);
    texCoords.reserve(count * 2);
    indices.reserve(count);
    auto add = [&](const glm::vec3& p) {
        positions.push_back(p.x);
        positions.push_back(p.y);
        positions.push_back(p.z);
        texCoords.push_back(1.0f);
        texCoords.push_back(1.0f);
        // The size before the push is the new index, so the third point gets index 2.
        indices.push_back(static_cast<unsigned int>(indices.size()));
    };
    for (const glm::vec3& p : linePoints)
        add(p);
    for (const glm::vec3& p : sectionPoints)
        add(p);
}

float CCSUnit::explosionShift(float explosionValue) const
{
    // The grid is asked first here, while sourceTexture asks the layer first.
    if (sourceGrid)
        return static_cast<float>(sourceGrid->explPos) * explosionValue;
    if (sourceLayer)
        return static_cast<float>(sourceLayer->explosionLevel) * explosionValue;
    return 0.0f;
}

void CCSUnit::createBuffers(IDisplay* display)
{
    display = IDisplay::readyForGL(display);
    if (display && !gl.hasBuffers())
        display->generateBuffers(gl, false);
}

void CCSUnit::deleteBuffers(IDisplay* display)
{
    display = IDisplay::readyForGL(display);
    if (!display)
        return;
    display->releaseBuffers(gl);
}

bool CCSUnit::updateBuffer(IDisplay* display, const std::vector<float>& positions,
                           const std::vector<float>& texCoords, const std::vector<unsigned int>& indices)
{
    display = IDisplay::readyForGL(display);
    if (!display)
        return false;
    try
    {
        if (!gl.hasBuffers())
            display->generateBuffers(gl, false);
        const IDisplay::UploadResult result = display->uploadBuffers(gl, positions, texCoords, 2, nullptr, indices);
        // A vertex array that failed to bind has its own message; checkLineUpload judges the other
        // steps.
        if (result.step == IDisplay::UploadResult::VertexArray)
        {
            wxLogError(wxS("vao %d"), result.glError);
            return false;
        }
        // The size is passed in bytes: 8 points make 24 floats, or 96 bytes with 4-byte floats.
        return IDisplay::checkLineUpload(result, positions.size() * sizeof(float));
    }
    catch (const std::exception&)
    {
        wxLogError(wxS("Error creating 3D content."));
        return false;
    }
}

void CCSUnit::buildGeometry(IDisplay* display)
{
    std::vector<float> positions, texCoords;
    std::vector<unsigned int> indices;
    buildArrays(positions, texCoords, indices);
    // The answer is dropped; a caller who must know about a failure calls updateBuffer itself.
    updateBuffer(display, positions, texCoords, indices);
}

unsigned int CCSUnit::sourceTexture() const
{
    if (sourceLayer)
        return sourceLayer->gl.texture;
    if (sourceGrid)
        return sourceGrid->gl.texture;
    return 0;
}
