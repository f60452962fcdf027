// GL side of a borehole through its display: buffers, the scale bar's fit,
// the rectangles of the borehole viewer, the tubes of the 3D view and the
// unit labels.
#include <algorithm>
#include <cmath>
#include <exception>

#include <wx/log.h>

#include "model/CBorehole.h"
#include "model/CGrid.h"
#include "model/CTriangleLayer.h"
#include "model/IDisplay.h"

void CBorehole::createBuffers()
{
    // Set before the readiness test, so the scale bar gets the display even when no GL buffers can
    // be made yet.
    scaleBar.canvas = canvas;
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display)
        return;
    display->releaseBuffers(gl);
    display->generateBuffers(gl, false);
}

void CBorehole::deleteBuffers()
{
    // Without a ready display the names in gl stay held; the scale bar is asked to delete its own
    // either way.
    if (IDisplay* display = IDisplay::readyForGL(canvas))
        display->releaseBuffers(gl);
    scaleBar.deleteBuffers();
}

// Passes the arrays to the display and turns its answer into a log entry and a bool. Nothing is
// logged when the display is not ready, since that is no upload error.
bool CBorehole::updateBuffers(const std::vector<float>& positions, const std::vector<float>& texCoords,
                              const std::vector<unsigned int>& indices)
{
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display)
        return false;
    const int positionBytes = static_cast<int>(positions.size() * sizeof(float));
    IDisplay::UploadResult result;
    try
    {
        result = display->uploadBuffers(gl, positions, texCoords, 2, nullptr, indices);
    }
    catch (const std::exception&)
    {
        // An exception becomes one more step, so the switch below reports every failure and none
        // leaves this method.
        result.step = IDisplay::UploadResult::Exception;
    }
    switch (result.step)
    {
    case IDisplay::UploadResult::Done:
        return true;
    case IDisplay::UploadResult::Colours:
        wxLogError(wxS("OpenGL error %d recieved while creating texture coordinates buffer 1 with a size of %d. ")
                   wxS("Operation aborted."),
                   result.glError, positionBytes);
        return false;
    case IDisplay::UploadResult::Indices:
        wxLogError(wxS("OpenGL error %d recieved while creating index buffer %d with a size of %d. Operation aborted."),
                   result.glError, 2, positionBytes);
        return false;
    case IDisplay::UploadResult::Exception:
        wxLogError(wxS("Error creating 3D content."));
        return false;
    default:
        wxLogError(wxS("OpenGL error %d recieved while creating vertex buffer 0 with a size of %d. Operation aborted."),
                   result.glError, positionBytes);
        return false;
    }
}

// The arrays are built before the display is tested, so the bounding box and the tube ranges are
// brought up to date even when the method then answers false for want of a context.
bool CBorehole::createGeometry()
{
    std::vector<float> positions, texCoords;
    std::vector<unsigned int> indices;
    try
    {
        buildGeometryArrays(positions, texCoords, indices);
    }
    catch (const std::exception&)
    {
        wxLogError(wxS("Error creating 3D content."));
        return false;
    }
    if (!IDisplay::readyForGL(canvas))
        return false;
    // Buffers are made on first use; later calls fill the same names again.
    if (gl.vertexArray == 0)
        createBuffers();
    return updateBuffers(positions, texCoords, indices);
}

void CBorehole::setupScaleBar()
{
    const float top = static_cast<float>(topElevation);
    const float d = static_cast<float>(depth);
    scaleBar.canvas = canvas;
    scaleBar.top = top;
    scaleBar.length = d;
    // With top 200 and depth 100 this is (-6, -150, 0): elevation 150, the middle of the depth
    // range, comes to y 0.
    scaleBar.position = glm::vec3(-0.06f * d, -(top - d / 2.0f), 0.0f);
}

unsigned int CBorehole::unitTexture(const CBHUnit& unit)
{
    // The layer wins when a unit has both sources; layoutUnitLabels asks for the grid first.
    if (unit.sourceLayer)
        return unit.sourceLayer->gl.texture;
    if (unit.sourceGrid)
        return unit.sourceGrid->gl.texture;
    return 0;
}

void CBorehole::drawUnits()
{
    if (!canvas || gl.vertexArray == 0)
        return;
    // buildGeometryArrays writes six rectangle indices for every unit, even one without geometry,
    // so unit i starts at 6i (unit 2 at 12). The corners of a unit without geometry are all zero
    // and cover no area.
    for (size_t i = 0; i < m_units.size(); ++i)
    {
        const unsigned int texture = unitTexture(m_units[i]);
        if (texture != 0)
            canvas->drawElements(gl, IDisplay::Primitive::Triangles, texture, 0, static_cast<int>(QUAD_INDICES * i),
                                 QUAD_INDICES);
    }
}

void CBorehole::drawUnitQuads()
{
    if (!render || !canvas || gl.vertexArray == 0)
        return;
    // The ranges date from the last buildGeometryArrays, while the list may have grown or been
    // emptied since, so both sizes bound the loop. With three units the rectangles take indices 0
    // to 17 and the first tube starts at 18.
    for (size_t i = 0; i < m_units.size() && i < m_tubeRanges.size(); ++i)
    {
        const IndexRange& range = m_tubeRanges[i];
        const unsigned int texture = unitTexture(m_units[i]);
        if (range.count > 0 && texture != 0)
            canvas->drawElements(gl, IDisplay::Primitive::Triangles, texture, 0, static_cast<int>(range.first),
                                 static_cast<int>(range.count));
    }
}

void CBorehole::layoutUnitLabels(COGLTextRenderer* textRenderer, COGLCamera* camera, int fontSize,
                                 LabelSet& labels) const
{
    if (!canvas || !camera)
        return;
    const double d = depth;
    canvas->setViewMatrices(camera);
    // Shifts the column as setupScaleBar shifts the scale bar's labels, so names and scale line
    // up.
    canvas->setModelTranslation(camera, glm::vec3(0.0f, static_cast<float>(-(topElevation - d / 2.0)), 0.0f));
    const int W = labels.width();
    const int H = labels.height();
    const unsigned char rgb[3] = {static_cast<unsigned char>(scaleBar.fontColour[0]),
                                  static_cast<unsigned char>(scaleBar.fontColour[1]),
                                  static_cast<unsigned char>(scaleBar.fontColour[2])};
    // Units drawn thicker are labelled first; of units drawn equally thick
    // (to the pixel), the upper first.
    std::vector<size_t> order(m_units.size());
    std::vector<long> thickness(m_units.size());
    for (size_t i = 0; i < order.size(); ++i)
    {
        order[i] = i;
        // Corners 0 and 1 carry the unit's top and bottom elevation. A unit without geometry has 0
        // in both, so its thickness is 0 and it is labelled among the last.
        const glm::vec3 top = canvas->projectToWindow(camera, glm::vec3(0.0f, m_units[i].quad[0].y, 0.0f));
        const glm::vec3 bottom = canvas->projectToWindow(camera, glm::vec3(0.0f, m_units[i].quad[1].y, 0.0f));
        const double pixels = std::fabs(static_cast<double>(top.y) - bottom.y);
        // The cap keeps the rounded value within a 32-bit long, and a non-finite height counts as
        // 0, so the sort below compares plain whole numbers.
        thickness[i] = std::isfinite(pixels) ? std::lround(std::min(pixels, 1e9)) : 0;
    }
    // Ties keep list order, which is highest first once the units are sorted.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return thickness[a] > thickness[b]; });
    for (size_t i : order)
    {
        const CBHUnit& unit = m_units[i];
        // A unit with neither source gets an empty name.
        const std::string name =
            unit.sourceGrid ? unit.sourceGrid->name : (unit.sourceLayer ? unit.sourceLayer->name : std::string());
        const glm::vec3 anchor(static_cast<float>(0.08 * d), (unit.quad[0].y + unit.quad[1].y) / 2.0f, 0.0f);
        const glm::vec3 window = canvas->projectToWindow(camera, anchor);
        // Counted from the middle of the view: at W 800, window x 500 gives 100. The room for the
        // name adds W / 2 back, leaving 800 - 1 - 500 = 299 pixels.
        const int x = static_cast<int>(window.x - W / 2);
        // The name ends a pixel inside the view's right edge.
        const std::string text = elideText(canvas, textRenderer, name, fontSize, W - 1 - (x + W / 2));
        if (text.empty())
            continue;
        int width = 0, lineOffset = 0;
        canvas->getTextExtent(textRenderer, text, fontSize, width, lineOffset);
        // Also counted from the middle, with half the line offset added: H 600, window y 400 and
        // lineOffset 12 give 100 + 7.75, cut to 107.
        const int y = static_cast<int>(window.y - H / 2 + (lineOffset + 3.5) / 2.0);
        // Labels go in one by one, thickest unit first, so a thinner unit meets the places already
        // taken.
        labels.take(labels.place(canvas, textRenderer, text, fontSize, x, y, rgb));
    }
}
