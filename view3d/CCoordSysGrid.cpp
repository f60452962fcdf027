/*
 * Draws a coordinate grid as three line planes around the scene and writes coordinate values along
 * its axes. The extents and spacings are turned into one vertex buffer holding the three planes
 * one after another, and the vertex count of each plane is kept to find its part again. Drawing
 * moves each plane to the side or sides chosen for it, then projects the label anchors to the
 * window and writes the text there. The spacing setters only store their value, so the geometry
 * must be rebuilt before the lines follow, whereas labels read the spacing directly. Building and
 * texture updates need a current GL context.
 */
#include "view3d/CCoordSysGrid.h"
#include "view3d/GLBuffers.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "model/CBoundingBox.h"
#include "model/CConfiguration.h"
#include "model/CObjects.h"
#include "model/CProject.h"
#include "model/CStringMod.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLCamera.h"
#include "view3d/COGLStereoCamera.h"
#include "view3d/COGLTextRenderer.h"

namespace
{
// Drops the fraction and keeps the result between 0 and maxLines; NaN, infinite and negative
// values give 0. The cap is applied while the value is still a double, because casting one beyond
// the int range is undefined.
int cappedWhole(double v)
{
    if (!std::isfinite(v) || v < 0.0)
        return 0;
    return static_cast<int>(std::min(v, static_cast<double>(CCoordSysGrid::maxLines)));
}

// wxColour::Set returns false for text it cannot read, and the caller's fallback is then used.
wxColour parseColour(const wxString& text, const wxColour& fallback)
{
    wxColour c;
    if (c.Set(text))
        return c;
    return fallback;
}
} // namespace

CCoordSysGrid::CCoordSysGrid(CBasicOpenGLWindow* owner) : canvas(owner)
{
    // Without a GL context (GLEW not started) nothing is generated here;
    // buildGeometry and the texture updates create what is missing.
    if (glGenVertexArrays != nullptr)
    {
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(3, m_buffers);
        updatePlaneTextures();
    }
}

CCoordSysGrid::~CCoordSysGrid()
{
    // Without GL entry points (no context was ever made) nothing was created.
    if (glDeleteVertexArrays != nullptr)
        deleteVertexArray(m_vao, m_buffers);
}

// Gives the number of whole spacings; callers loop from 0 to this value inclusive and so get one
// line more. The added half unit lets a positive extent just short of a multiple count as full:
// 99.7 at spacing 10 gives 10 here, but 9 in labelCount.
int CCoordSysGrid::lineCount(double extent, int spacing)
{
    if (spacing < 1)
        return 0;
    return cappedWhole(std::fabs(extent + 0.5) / spacing);
}

int CCoordSysGrid::labelCount(double extent, int spacing)
{
    if (spacing < 1)
        return 0;
    return cappedWhole(std::fabs(extent) / spacing);
}

// A spacing below 1 is refused and the old one kept, so the divisions by the spacing never meet
// zero. The other two setters follow the same rule.
bool CCoordSysGrid::setSpacingX(int spacing)
{
    if (spacing < 1)
        return false;
    m_spacing[0] = spacing;
    return true;
}

bool CCoordSysGrid::setSpacingY(int spacing)
{
    if (spacing < 1)
        return false;
    m_spacing[1] = spacing;
    return true;
}

bool CCoordSysGrid::setSpacingZ(int spacing)
{
    if (spacing < 1)
        return false;
    m_spacing[2] = spacing;
    return true;
}

// The setters run as separate statements, because chaining them with && would skip the later axes
// after a refusal. Spacings of 10, 0 and 20 thus store the 10 and the 20, keep the old y spacing
// and return false.
bool CCoordSysGrid::setSpacing(int x, int y, int z)
{
    const bool ok = setSpacingX(x);
    const bool okY = setSpacingY(y);
    const bool okZ = setSpacingZ(z);
    return ok && okY && okZ;
}

// Translates choice positions 0 to 3 into plane codes. An index outside that range leaves its
// plane as it was. The order of the tables must match getPlanePositions, which does the reverse.
void CCoordSysGrid::setPlanePositions(int xyIndex, int yzIndex, int xzIndex)
{
    static const int xyCodes[4] = {XYAtMaxNorthing, XYAtMinNorthing, BothSides, Hidden};
    static const int yzCodes[4] = {YZAtMinEasting, YZAtMaxEasting, BothSides, Hidden};
    static const int xzCodes[4] = {XZAtBottom, XZAtTop, BothSides, Hidden};
    if (xyIndex >= 0 && xyIndex <= 3)
        m_codes[0] = xyCodes[xyIndex];
    if (yzIndex >= 0 && yzIndex <= 3)
        m_codes[1] = yzCodes[yzIndex];
    if (xzIndex >= 0 && xzIndex <= 3)
        m_codes[2] = xzCodes[xzIndex];
}

// A code that matches none of the four cases leaves the caller's variable untouched, so callers
// should initialise the three arguments.
void CCoordSysGrid::getPlanePositions(int& xyIndex, int& yzIndex, int& xzIndex) const
{
    auto index = [](int code, int first, int second, int& out) {
        if (code == first)
            out = 0;
        else if (code == second)
            out = 1;
        else if (code == BothSides)
            out = 2;
        else if (code == Hidden)
            out = 3;
    };
    index(m_codes[0], XYAtMaxNorthing, XYAtMinNorthing, xyIndex);
    index(m_codes[1], YZAtMinEasting, YZAtMaxEasting, yzIndex);
    index(m_codes[2], XZAtBottom, XZAtTop, xzIndex);
}

// Fills v with pairs of line ends, the planes in the order x-y, y-z, x-z, and counts with the
// vertices of each. draw relies on this order. Coordinates start at the grid's own corner, not in
// the world.
void CCoordSysGrid::buildVertices(std::vector<glm::vec3>& v, int counts[3]) const
{
    const int nx = lineCount(dX(), m_spacing[0]);
    const int ny = lineCount(dY(), m_spacing[1]);
    const int nz = lineCount(dZ(), m_spacing[2]);
    const float fX = static_cast<float>(dX());
    const float fY = static_cast<float>(dY());
    const float fZ = static_cast<float>(dZ());
    const float sx = static_cast<float>(m_spacing[0]);
    const float sy = static_cast<float>(m_spacing[1]);
    const float sz = static_cast<float>(m_spacing[2]);
    v.clear();
    // Each plane has 8 border vertices, 24 in all, and each grid line appears in two planes with
    // two ends, hence the factor 4. With 10 spacings on every axis this is 24 + 4 * 33 = 156.
    v.reserve(24 + 4 * (static_cast<size_t>(nx) + ny + nz + 3));

    // x-y plane (z = 0).
    size_t start = v.size();
    // Four border lines close the plane even where the extent is no multiple of the spacing: at 95
    // with spacing 10 the last grid line lies at 90 and the border at 95.
    v.insert(v.end(), {{fX, fY, 0}, {fX, 0, 0}, {0, fY, 0}, {0, 0, 0}, {fX, fY, 0}, {0, fY, 0}, {fX, 0, 0}, {0, 0, 0}});
    for (int i = 0; i <= nx; ++i)
        v.insert(v.end(), {{i * sx, fY, 0}, {i * sx, 0, 0}});
    for (int j = 0; j <= ny; ++j)
        v.insert(v.end(), {{fX, j * sy, 0}, {0, j * sy, 0}});
    counts[0] = static_cast<int>(v.size() - start);

    // y-z plane (x = 0).
    start = v.size();
    v.insert(v.end(), {{0, fY, fZ}, {0, fY, 0}, {0, 0, fZ}, {0, 0, 0}, {0, fY, fZ}, {0, 0, fZ}, {0, fY, 0}, {0, 0, 0}});
    for (int j = 0; j <= ny; ++j)
        v.insert(v.end(), {{0, j * sy, fZ}, {0, j * sy, 0}});
    // Lines across z are counted from 0 towards negative z, the same direction in which labels
    // places its z anchors.
    for (int k = 0; k <= nz; ++k)
        v.insert(v.end(), {{0, fY, -k * sz}, {0, 0, -k * sz}});
    counts[1] = static_cast<int>(v.size() - start);

    // x-z plane (y = 0).
    start = v.size();
    v.insert(v.end(), {{fX, 0, fZ}, {fX, 0, 0}, {0, 0, fZ}, {0, 0, 0}, {fX, 0, fZ}, {0, 0, fZ}, {fX, 0, 0}, {0, 0, 0}});
    for (int i = 0; i <= nx; ++i)
        v.insert(v.end(), {{i * sx, 0, fZ}, {i * sx, 0, 0}});
    for (int k = 0; k <= nz; ++k)
        v.insert(v.end(), {{fX, 0, -k * sz}, {0, 0, -k * sz}});
    counts[2] = static_cast<int>(v.size() - start);
}

void CCoordSysGrid::buildGeometry()
{
    std::vector<glm::vec3> vertices;
    int counts[3] = {0, 0, 0};
    buildVertices(vertices, counts);
    m_counts[0] = counts[0];
    m_counts[1] = counts[1];
    m_counts[2] = counts[2];

    std::vector<float> tex(vertices.size() * 2);
    std::vector<unsigned int> indices(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        // One texture coordinate serves every vertex, because a plane's texture is made from a
        // single colour.
        tex[2 * i] = 1.0f;
        tex[2 * i + 1] = 0.0f;
        indices[i] = static_cast<unsigned int>(i);
    }
    if (m_vao == 0)
    {
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(3, m_buffers);
    }
    // The attribute layout and the index buffer binding are recorded in the bound vertex array, so
    // it must stay bound until the uploads are done.
    glBindVertexArray(m_vao);
    uploadVertexAttribute(m_buffers[0], 0, 3, vertices);
    uploadVertexAttribute(m_buffers[1], 1, 2, tex);
    uploadIndices(m_buffers[2], indices);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Returns the positions at which one plane is to be drawn, with b as the grid's corner: none when
// hidden, one for a single side, two for both sides. Plane 0 is x-y, 1 is y-z, and any other value
// is treated as x-z.
std::vector<glm::vec3> CCoordSysGrid::placements(int plane, int cameraType, const glm::vec3& b) const
{
    std::vector<glm::vec3> out;
    const int code = m_codes[plane];
    if (code == Hidden)
        return out;
    const float fdX = static_cast<float>(dX());
    const float fdY = static_cast<float>(dY());
    const float fdZ = static_cast<float>(dZ());
    switch (plane)
    {
    case 0:
    {
        const float s = code == XYAtMinNorthing ? 0.0f : fdZ;
        out.push_back(cameraType == 300 ? glm::vec3(b.x + s, b.y, b.z) : glm::vec3(b.x, b.y, b.z + s));
        if (code == BothSides)
            out.push_back(b);
        break;
    }
    case 1:
        out.push_back(code == YZAtMaxEasting ? glm::vec3(b.x + fdX, b.y, b.z) : b);
        if (code == BothSides)
            out.push_back(cameraType == 300 ? b : glm::vec3(b.x + fdX, b.y, b.z));
        break;
    default:
        // For both sides the shifted position is added here and the unshifted one below.
        out.push_back(code == XZAtBottom ? b : glm::vec3(b.x, b.y + fdY, b.z));
        if (code == BothSides)
            out.push_back(b);
        break;
    }
    return out;
}

// Without a canvas, objects or project, a default frame is used, so labels can still be produced.
CWorldFrame CCoordSysGrid::world() const
{
    if (canvas && canvas->objects && canvas->objects->project)
        return canvas->objects->project->world();
    return CWorldFrame();
}

std::vector<CCoordSysGrid::Label> CCoordSysGrid::labels(int cameraType, const LabelOptions& o) const
{
    return labels(cameraType, o, world());
}

// Each label pairs a world value with an anchor relative to the grid's corner. With minX 1000 and
// spacing 50, label 2 shows the easting of x 1100 and sits at x 100. Camera type 300 gets no x
// labels, type 100 no y labels and type 200 no z labels.
std::vector<CCoordSysGrid::Label> CCoordSysGrid::labels(int cameraType, const LabelOptions& o,
                                                        const CWorldFrame& frame) const
{
    std::vector<Label> out;
    const double ddX = dX(), ddY = dY(), ddZ = dZ();
    if (o.showX && cameraType != 300)
    {
        const int n = labelCount(ddX, m_spacing[0]);
        const float yA = o.xPosY != 0 ? 0.0f : static_cast<float>(ddY);
        const float zA = o.xPosZ != 0 ? static_cast<float>(ddZ) : 0.0f;
        for (int i = 0; i <= n; ++i)
        {
            const double d = static_cast<double>(i) * m_spacing[0];
            out.push_back({0, frame.eastingOfX(minX + d), glm::vec3(static_cast<float>(d), yA, zA)});
        }
    }
    if (o.showY && cameraType != 100)
    {
        const int n = labelCount(ddY, m_spacing[1]);
        const float xA = o.yPosX != 0 ? static_cast<float>(ddX) : 0.0f;
        const float zA = o.yPosZ != 0 ? static_cast<float>(ddZ) : 0.0f;
        for (int j = 0; j <= n; ++j)
        {
            const double d = static_cast<double>(j) * m_spacing[1];
            out.push_back({1, minY + d, glm::vec3(xA, static_cast<float>(d), zA)});
        }
    }
    if (o.showZ && cameraType != 200)
    {
        const int n = labelCount(ddZ, m_spacing[2]);
        const float xA = o.zPosX != 0 ? static_cast<float>(ddX) : 0.0f;
        const float yA = o.zPosY != 0 ? 0.0f : static_cast<float>(ddY);
        for (int k = 0; k <= n; ++k)
        {
            const double d = static_cast<double>(k) * m_spacing[2];
            // Northing runs against z, so both value and anchor step downwards: from a
            // zAtMinNorthing of 500 with spacing 50, label 1 shows the northing of z 450 and sits
            // at z -50.
            out.push_back({2, frame.northingOfZ(zAtMinNorthing - d), glm::vec3(xA, yA, static_cast<float>(-d))});
        }
    }
    return out;
}

// Finds the pixel shift of a label from its projected anchor. With w 40 and L 12, an x label moves
// by -20 across and by either -6 or 18 in height. For the x and y axes, looking from the other
// side swaps the two possible shifts; the z axis does not depend on firstSide.
void CCoordSysGrid::labelOffsets(int axis, int w, int L, int cameraType, bool firstSide, const LabelOptions& o,
                                 int& ox, int& oy)
{
    const int halfL = L / 2;
    const int oneAndHalfL = static_cast<int>(1.5 * L);
    switch (axis)
    {
    case 0:
        ox = -(w / 2);
        if (cameraType == 100)
            oy = ((o.xPosZ == 0 && !firstSide) || (o.xPosZ != 0 && firstSide)) ? -halfL : oneAndHalfL;
        else
            oy = ((o.xPosY != 0 && !firstSide) || (o.xPosY == 0 && firstSide)) ? -halfL : oneAndHalfL;
        break;
    case 1:
        oy = halfL;
        if (cameraType == 300)
            ox = ((o.yPosZ == 0 && !firstSide) || (o.yPosZ != 0 && firstSide)) ? halfL - w : -halfL;
        else
            ox = ((o.yPosX != 0 && !firstSide) || (o.yPosX == 0 && firstSide)) ? halfL - w : -halfL;
        break;
    default:
        if (cameraType == 300)
        {
            ox = -(w / 2);
            oy = o.zPosY == 0 ? -halfL : oneAndHalfL;
        }
        else
        {
            ox = o.zPosX == 0 ? halfL - w : -halfL;
            oy = halfL;
        }
        break;
    }
}

CCoordSysGrid::LabelOptions CCoordSysGrid::labelOptionsFromSettings() const
{
    // Without settings the defaults of LabelOptions apply.
    LabelOptions o;
    if (!settings)
        return o;
    o.showX = settings->showFontX;
    o.showY = settings->showFontY;
    o.showZ = settings->showFontZ;
    o.xPosZ = settings->fontXPosZ;
    o.xPosY = settings->fontXPosY;
    o.yPosX = settings->fontYPosX;
    o.yPosZ = settings->fontYPosZ;
    o.zPosX = settings->fontZPosX;
    o.zPosY = settings->fontZPosY;
    return o;
}

void CCoordSysGrid::fillTexture(COGLTexture& texture, const wxColour& colour)
{
    texture.generate();
    texture.createFromColour(colour.Red(), colour.Green(), colour.Blue());
}

void CCoordSysGrid::updatePlaneTextures()
{
    updateXYTexture();
    updateYZTexture();
    updateXZTexture();
}

void CCoordSysGrid::updateXYTexture() { fillTexture(m_xyTexture, xyColour); }
void CCoordSysGrid::updateYZTexture() { fillTexture(m_yzTexture, yzColour); }
void CCoordSysGrid::updateXZTexture() { fillTexture(m_xzTexture, xzColour); }

// Settings that cannot be used, such as an unreadable colour or a plane index out of range, leave
// the present value in place. The geometry needs no rebuild, since plane positions are looked up
// at each draw.
void CCoordSysGrid::loadSettings()
{
    if (!settings)
        return;
    setPlanePositions(settings->XYPos, settings->YZPos, settings->XZPos);
    xyColour = parseColour(settings->xyAxisColour, xyColour);
    yzColour = parseColour(settings->yzAxisColour, yzColour);
    xzColour = parseColour(settings->xzAxisColour, xzColour);
    updatePlaneTextures();
}

void CCoordSysGrid::reset()
{
    // The start box reaches equally far from zero on each axis. On z the minimum northing takes
    // the positive end.
    maxX = maxY = zAtMinNorthing = startHalfExtent;
    minX = minY = zAtMaxNorthing = -startHalfExtent;
    for (int k = 0; k < 3; ++k)
    {
        m_spacing[k] = startSpacing;
        m_codes[k] = startCodes[k];
    }
    xyColour = yzColour = xzColour = wxColour(255, 255, 255);
    // Loaded after the start values are set, so that an unusable setting falls back to the start
    // value and not to that of the previous scene.
    loadSettings();
    // loadSettings returns early without settings, so the white start colours have to be put into
    // the textures here.
    if (!settings)
        updatePlaneTextures();
    buildGeometry();
}

void CCoordSysGrid::setModelMatrix(COGLCamera* camera, float x, float y, float z)
{
    if (!camera)
        return;
    camera->computeModelMatrix(x, y, z, false, false);
    // In anaglyph mode the stereo camera needs the same model matrix, or its image would show the
    // plane in another place.
    if (camera->anaglyph && canvas && canvas->getStereoCamera())
        canvas->getStereoCamera()->computeModelMatrix(x, y, z, false, false);
}

// Switching the grid off also hides the labels, because drawLabels is called only at the end of
// this method.
void CCoordSysGrid::draw(COGLCamera* camera)
{
    if (!camera || !canvas || !settings || !settings->renderGrid)
        return;
    const bool ortho = camera->type != 400;
    camera->computeProjection(ortho, false);
    camera->computeViewMatrix(ortho, false);

    canvas->useShader(601);
    glBindVertexArray(m_vao);
    glDepthFunc(GL_LESS);

    const glm::vec3 centre = canvas->getSceneCentre();
    // The scene is drawn around its centre, so the grid's corner is moved back by half the extent
    // in x and z: an x extent of 200 puts it at -100. In y the corner is the box's lower edge
    // relative to the scene centre.
    const glm::vec3 base(static_cast<float>(-dX() / 2.0), static_cast<float>(minY - centre.y),
                         static_cast<float>(-dZ() / 2.0));
    COGLTexture* textures[3] = {&m_xyTexture, &m_yzTexture, &m_xzTexture};
    GLint first = 0;
    for (int plane = 0; plane < 3; ++plane)
    {
        const std::vector<glm::vec3> where = placements(plane, camera->type, base);
        if (!where.empty())
        {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, textures[plane]->getTexture());
            for (const glm::vec3& p : where)
            {
                setModelMatrix(camera, p.x, p.y, p.z);
                // Passed to the shader after the model matrix is set and before the draw call;
                // otherwise the plane would appear at the previous position.
                canvas->setCameraMatrices(601, true);
                glDrawArrays(GL_LINES, first, m_counts[plane]);
            }
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        // Advanced for hidden planes too, since their vertices are still in the buffer. With 52
        // vertices per plane the planes start at 0, 52 and 104.
        first += m_counts[plane];
    }
    glBindVertexArray(0);
    canvas->unuseShader(601);
    drawLabels(camera);
}

void CCoordSysGrid::drawLabels(COGLCamera* camera)
{
    if (!camera || !canvas || !settings || !settings->fontRender)
        return;
    COGLTextRenderer* text = canvas->getTextRenderer();
    if (!text)
        return;
    const bool ortho = camera->type != 400;
    camera->computeProjection(ortho, false);
    camera->computeViewMatrix(ortho, false);
    const glm::vec3 centre = canvas->getSceneCentre();
    // The same corner as in draw, so that anchors meet the grid lines. It has to be set again
    // because draw leaves the matrix of the last plane placed.
    camera->computeModelMatrix(static_cast<float>(-dX() / 2.0), static_cast<float>(minY - centre.y),
                               static_cast<float>(-dZ() / 2.0), false, false);
    const glm::mat4 modelView = camera->view * camera->model;
    const glm::mat4 projection = camera->projection;
    const glm::vec4 viewport(camera->viewport[0], camera->viewport[1], camera->viewport[2], camera->viewport[3]);
    const int width = camera->width;
    const int height = camera->height;
    const bool firstSide = camera->firstSide;
    const int type = camera->type;

    wxColour colour = parseColour(settings->fontCol, wxColour(255, 255, 255));
    const int size = settings->fontSize;
    const LabelOptions options = labelOptionsFromSettings();
    for (const Label& label : labels(type, options))
    {
        const wxString textValue = CStringMod::doubleToString(label.value, settings->fontDecPlac);
        int w = 0, L = 0;
        text->getTextExtent(textValue, w, L, size);
        const glm::vec3 win = glm::project(label.anchor, modelView, projection, viewport);
        int ox = 0, oy = 0;
        labelOffsets(label.axis, w, L, type, firstSide, options, ox, oy);
        // Text positions count from the middle of the view, while the projection counts from its
        // corner: at a width of 800, a window x of 500 and a shift of -20 give 80.
        const int x = static_cast<int>(ox + win.x - width * 0.5);
        const int y = static_cast<int>(oy + win.y - height * 0.5);
        text->renderText(camera, colour.Red(), colour.Green(), colour.Blue(), 1.0f, textValue, x, y, size, true);
    }
}

// Takes the extents from the box, with its vertical offset added to both heights, and rebuilds the
// lines. An empty box leaves the grid unchanged. The spacings are kept.
void CCoordSysGrid::fitToBox(const CBoundingBox& box)
{
    if (box.isEmpty())
        return;
    const glm::dvec3& lo = box.getMinimum();
    const glm::dvec3& hi = box.getMaximum();
    const double offset = box.getVerticalOffset();
    maxX = hi.x;
    maxY = hi.y + offset;
    // The smaller z is the greater northing: a box from z -300 to 100 gives -300 for the maximum
    // northing and 100 for the minimum.
    zAtMaxNorthing = lo.z;
    minX = lo.x;
    minY = lo.y + offset;
    zAtMinNorthing = hi.z;
    // A box less than 1 high would leave the upright planes with almost no height, so it is raised
    // to one y spacing: from 20 to 20.4 with spacing 100 it becomes 20 to 120.
    if (maxY - minY < 1.0)
        maxY = minY + m_spacing[1];
    buildGeometry();
}
