// GL objects and drawing of a cross section: the polyline, the verticals at
// the line points, the units' lines in the section view and in the 3D view,
// and the point labels. Every GL call goes through the display.
#include <cmath>
#include <exception>

#include <wx/log.h>

#include "model/CCrossSection.h"
#include "model/CObjects.h"
#include "model/IDisplay.h"

namespace
{
// All geometry of a section is drawn with one-colour textures, so every
// vertex carries the texture coordinate (1, 1).
constexpr int kTexCoordSize = 2;
} // namespace

// Needed after the number of line points changes: drawLine takes its vertex count from linePoints
// at draw time, so count and buffer must come from the same list.
void CCrossSection::updateLine()
{
    renameLinePoints();
    std::vector<float> positions, texCoords;
    std::vector<unsigned int> indices;
    buildLineArrays(positions, texCoords, indices);
    updateLineBuffer(positions, texCoords, indices);
}

// Can be called repeatedly, and both buffer updates call it before uploading. The canvas is passed
// to the scale bar before the early return, so the bar gets it even when no display is ready yet.
void CCrossSection::createBuffers()
{
    scaleBar.canvas = canvas;
    IDisplay* display = IDisplay::readyForGL(canvas);
    // lineGL answers for sectionLineGL as well: the two are generated together here and released
    // together in deleteBuffers. Keep them paired, or this test no longer holds for both.
    if (!display || lineGL.hasBuffers())
        return;
    display->generateBuffers(lineGL, false);
    display->generateBuffers(sectionLineGL, false);
    refreshColourTexture();
}

void CCrossSection::deleteBuffers()
{
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display)
        return;
    display->releaseBuffers(lineGL);
    display->releaseBuffers(sectionLineGL);
    // The verticals are drawn with lineGL.texture too, so this one texture serves both meshes and
    // sectionLineGL has none to release here.
    display->releaseTexture(lineGL);
    // Without this, refreshColourTexture would return early after the buffers are created again,
    // and the lines would be drawn without their texture.
    colourTextureDirty = true;
    scaleBar.deleteBuffers();
}

void CCrossSection::releaseUnitBuffers()
{
    for (CCSUnit& unit : units)
        unit.deleteBuffers(canvas);
}

// Looks for held GL names first, so a section that has none leaves the current context alone.
void CCrossSection::releaseGL()
{
    bool holdsNames = lineGL.hasBuffers() || sectionLineGL.hasBuffers() || lineGL.texture != 0 ||
                      scaleBar.gl.vertexArray != 0;
    for (const CCSUnit& unit : units)
        holdsNames = holdsNames || unit.gl.hasBuffers();
    if (!holdsNames || !canvas)
        return;
    // GL deletes names in whichever context is current, so this section's own context must be
    // current before the releases below.
    if (!canvas->isContextCurrent())
        canvas->makeContextCurrent();
    deleteBuffers();
    releaseUnitBuffers();
}

// Clamping matters because the components are later cast to unsigned char: 300 is stored as 255,
// while unclamped it would wrap to 44. The colour is kept even when no display is ready; the flag
// stays set and a later draw fills the texture.
void CCrossSection::setColour(int red, int green, int blue)
{
    colour[0] = std::min(255, std::max(0, red));
    colour[1] = std::min(255, std::max(0, green));
    colour[2] = std::min(255, std::max(0, blue));
    colourTextureDirty = true;
    refreshColourTexture();
}

void CCrossSection::refreshColourTexture()
{
    if (!colourTextureDirty)
        return;
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display)
        return;
    // The flag is cleared only when the fill succeeds, so a failed fill is tried again at the next
    // draw.
    if (display->fillColourTexture(lineGL, static_cast<unsigned char>(colour[0]),
                                   static_cast<unsigned char>(colour[1]), static_cast<unsigned char>(colour[2])))
        colourTextureDirty = false;
}

namespace
{
// Shared by both line meshes. The check receives the expected size in bytes, for example 120 for
// 30 floats. A standard exception thrown on the way is logged and becomes false, so it does not
// reach the callers.
bool uploadLines(IDisplay* display, GLMeshHandles& gl, const std::vector<float>& positions,
                 const std::vector<float>& texCoords, const std::vector<unsigned int>& indices)
{
    try
    {
        return IDisplay::checkLineUpload(display->uploadBuffers(gl, positions, texCoords, kTexCoordSize, nullptr,
                                                                indices),
                                         positions.size() * sizeof(float));
    }
    catch (const std::exception&)
    {
        wxLogError(wxS("Error creating 3D content."));
        return false;
    }
}
} // namespace

bool CCrossSection::updateLineBuffer(const std::vector<float>& positions, const std::vector<float>& texCoords,
                                     const std::vector<unsigned int>& indices)
{
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display)
        return false;
    createBuffers();
    return uploadLines(display, lineGL, positions, texCoords, indices);
}

bool CCrossSection::updateCSLineBuffer(const std::vector<float>& positions, const std::vector<float>& texCoords,
                                       const std::vector<unsigned int>& indices)
{
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display)
        return false;
    createBuffers();
    return uploadLines(display, sectionLineGL, positions, texCoords, indices);
}

void CCrossSection::createUnitBuffers(CCSUnit& unit)
{
    unit.createBuffers(canvas);
}

// Run this after the units or line points change: the draw methods compute index offsets and
// counts from the current point lists, which must match what was uploaded here.
void CCrossSection::updateUnits()
{
    for (CCSUnit& unit : units)
        unit.buildGeometry(canvas);
    std::vector<float> positions, texCoords;
    std::vector<unsigned int> indices;
    buildSectionLineArrays(positions, texCoords, indices);
    updateCSLineBuffer(positions, texCoords, indices);
    box3D.update();
}

// Reads box2D as it stands, so the box must be up to date before the call.
void CCrossSection::setupScaleBar()
{
    const double offset = box2D.verticalOffset;
    scaleBar.canvas = canvas;
    scaleBar.position = glm::vec3(static_cast<float>(box2D.centre.x), static_cast<float>(box2D.centre.y),
                                  static_cast<float>(box2D.centre.z));
    scaleBar.top = box2D.maximum.y + offset;
    scaleBar.axisX = box2D.minimum.x;
    // The offset cancels out: with y from 10 to 60 and an offset of 5, top is 65 and the length is
    // 65 - 15 = 50.
    scaleBar.length = std::fabs((box2D.maximum.y + offset) - (box2D.minimum.y + offset));
    scaleBar.lengthHor = std::fabs(box2D.maximum.x - box2D.minimum.x);
    // A new extent: the view kept for the old one may not show it.
    scaleBar.viewFitted = false;
}

void CCrossSection::drawLine()
{
    if (!canvas || !lineGL.hasBuffers())
        return;
    refreshColourTexture();
    canvas->drawArrays(lineGL, IDisplay::Primitive::LineStrip, lineGL.texture, 0, 0,
                       static_cast<int>(linePoints.size()));
}

// Only the units follow asPoints; the verticals are drawn as lines either way.
void CCrossSection::drawSectionLines(bool asPoints)
{
    if (!canvas)
        return;
    refreshColourTexture();
    const int n = static_cast<int>(linePoints.size());
    // The indices for the 3D view come first and those for the section view follow, two per
    // vertical. With 3 line points, drawInScene uses indices 0 to 5 and this call 6 to 11.
    if (sectionLineGL.hasBuffers())
        canvas->drawElements(sectionLineGL, IDisplay::Primitive::Lines, lineGL.texture, 0, 2 * n, 2 * n);
    for (const CCSUnit& unit : units)
    {
        // This test has to precede the next one, which dereferences the plane.
        if (!unit.plane)
            break;
        if (!unit.render || !unit.plane->render || !unit.gl.hasBuffers())
            continue;
        // Same layout as the verticals: the unit's linePoints indices lead, so their number is the
        // offset at which the sectionPoints indices start.
        canvas->drawElements(unit.gl, asPoints ? IDisplay::Primitive::Points : IDisplay::Primitive::Lines,
                             unit.sourceTexture(), 0, static_cast<int>(unit.linePoints.size()),
                             static_cast<int>(unit.sectionPoints.size()));
    }
}

// Subtracting the scene centre puts that centre at the origin. Each change of translation is
// followed by setCameraMatrices before the draw that depends on it.
void CCrossSection::drawInScene(COGLCamera* camera)
{
    if (!render || !canvas)
        return;
    refreshColourTexture();
    const glm::vec3 c = canvas->getSceneCentre();
    canvas->setModelTranslation(camera, -c);
    canvas->setCameraMatrices(IDisplay::PROGRAM_FLAT, true);
    if (sectionLineGL.hasBuffers())
        canvas->drawElements(sectionLineGL, IDisplay::Primitive::Lines, lineGL.texture, 0, 0,
                             2 * static_cast<int>(linePoints.size()));
    const float explosion = canvas->getExplosionValue();
    for (const CCSUnit& unit : units)
    {
        if (!unit.gl.hasBuffers())
            continue;
        // Each unit gets its own height shift, while the verticals stay in place. With a centre y
        // of 100 and a shift of 20, the unit is translated by -80 in y. The last unit's
        // translation is left set on return.
        canvas->setModelTranslation(camera, glm::vec3(-c.x, -c.y + unit.explosionShift(explosion), -c.z));
        canvas->setCameraMatrices(IDisplay::PROGRAM_FLAT, true);
        canvas->drawElements(unit.gl, IDisplay::Primitive::Lines, unit.sourceTexture(), 0, 0,
                             static_cast<int>(unit.linePoints.size()));
    }
}

void CCrossSection::layoutLabels(COGLCamera* camera, COGLTextRenderer* renderer, int size, LabelSet& labels) const
{
    if (!canvas)
        return;
    // The camera holds the section view's transform the units were drawn
    // with (centre of box2D at the origin, the exaggeration on y), so each
    // name stands above its vertical.
    const int W = labels.width();
    const int H = labels.height();
    // Adding 0.5 before truncating rounds a positive height to the nearest whole number: 12.6
    // becomes 13.1 and then 13.
    const double top = std::trunc(box2D.maximum.y + box2D.verticalOffset + 0.5);
    const unsigned char rgb[3] = {static_cast<unsigned char>(colour[0]), static_cast<unsigned char>(colour[1]),
                                  static_cast<unsigned char>(colour[2])};
    for (size_t k = 0; k < linePoints.size(); ++k)
    {
        const std::string& text = linePoints[k].name;
        int w = 0, h = 0;
        canvas->getTextExtent(renderer, text, size, w, h);
        // In the section view x is the distance along the line, not a map coordinate, and z is 0.
        const glm::vec3 window = canvas->projectToWindow(
            camera, glm::vec3(static_cast<float>(lineDistance(k)), static_cast<float>(top), 0.0f));
        // Moves the origin from the window's corner to its middle, then centres the text. With
        // window.x 500, W 800 and w 60, x is 500 - 400 - 30 = 70.
        const int x = static_cast<int>(window.x - W / 2.0f - w / 2.0f);
        const int y = static_cast<int>(window.y - H / 2.0f - h);
        labels.take(labels.place(canvas, renderer, text, size, x, y, rgb));
    }
}

// Sets no matrices itself, so the camera must already hold the transform the line was drawn with.
void CCrossSection::drawLineLabels(COGLCamera* camera, COGLTextRenderer* renderer)
{
    if (!canvas)
        return;
    const glm::ivec2 cameraSize = canvas->getCameraSize(camera);
    const unsigned char rgb[3] = {static_cast<unsigned char>(colour[0]), static_cast<unsigned char>(colour[1]),
                                  static_cast<unsigned char>(colour[2])};
    for (const CLinePoint& p : linePoints)
    {
        // A point on a borehole carries the borehole's name there already;
        // an index that names no borehole counts as a plain point.
        const bool onBorehole = p.bhIndex != -1 && container && container->getBoreholeName(p.bhIndex);
        if (onBorehole || p.preview)
            continue;
        const glm::vec3 window = canvas->projectToWindow(camera, glm::vec3(p.x, p.y, p.z));
        // The name is set 2 units off the point in x and y so it does not start on it: at window.x
        // 500 in a camera 800 wide, x is 102.
        const int x = static_cast<int>(window.x - cameraSize.x / 2.0f + 2.0f);
        const int y = static_cast<int>(window.y - cameraSize.y / 2.0f + 2.0f);
        canvas->renderText(renderer, camera, p.name, x, y, fontSize, rgb);
    }
}

// Unlike drawLineLabels, this names every line point, including previews and those on boreholes.
void CCrossSection::drawUnitLabels(COGLCamera* camera, COGLTextRenderer* renderer, int size)
{
    if (!render || !canvas)
        return;
    // The caller's model translation (minus the scene centre) stays; the
    // projection and view are those of the camera's kind.
    const glm::vec3 c = canvas->getSceneCentre();
    canvas->setViewMatrices(camera);
    // Set here again because drawInScene may have left a unit's shifted translation behind.
    canvas->setModelTranslation(camera, -c);
    // The previous polygon mode is kept for the restore at the end; a return added in between
    // would leave the caller in fill mode.
    const int polygonMode = canvas->fillPolygons();
    const glm::ivec2 cameraSize = canvas->getCameraSize(camera);
    // One height for all names: with a maximum of 40 and an offset of 10, each stands at y 50 over
    // its own x and z.
    const float top = static_cast<float>(box3D.maximum.y + box3D.verticalOffset);
    const unsigned char rgb[3] = {static_cast<unsigned char>(colour[0]), static_cast<unsigned char>(colour[1]),
                                  static_cast<unsigned char>(colour[2])};
    for (const CLinePoint& p : linePoints)
    {
        int w = 0, h = 0;
        canvas->getTextExtent(renderer, p.name, size, w, h);
        const glm::vec3 window = canvas->projectToWindow(camera, glm::vec3(p.x, top, p.z));
        // The half width is an integer division here, so a width of 61 shifts the text by 30.
        const int x = static_cast<int>(window.x - cameraSize.x / 2.0f) - w / 2;
        const int y = static_cast<int>(window.y - cameraSize.y / 2.0f - h);
        canvas->renderText(renderer, camera, p.name, x, y, size, rgb);
    }
    canvas->restorePolygonMode(polygonMode);
}
