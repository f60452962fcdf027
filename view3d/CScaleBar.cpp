/*
 * Computes the ticks of a vertical and an optional horizontal scale, uploads them as GL line
 * segments and writes the numbers beside them. computeTicks fills the two point lists and sends
 * them to the buffers, drawLines draws those buffers, and drawLabels projects the label ticks to
 * the window to place the text. The lists hold two points per line, with the vertical label ticks
 * ahead of the horizontal ones, and both drawing and labelling rely on that order. Uploading,
 * drawing and deleting need a current GL context, while computing the points does not.
 */
#include "view3d/CScaleBar.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include <wx/log.h>

#include "view3d/COGLCamera.h"
#include "view3d/COGLTextRenderer.h"
#include "view3d/GLBuffers.h"

namespace
{
// A step read from a project file may be 0 or negative: the loops need a
// positive one. A step so small that a layout would make more than maxTicks
// ticks over the range is widened.
long long usableStep(int step, long long range)
{
    long long s = step < 1 ? 1 : step;
    // Rounds the quotient up, so the widened step really keeps to the limit: a range of 10 *
    // maxTicks + 1 with step 1 gives step 11.
    if (range > 0 && range / s > CScaleBar::maxTicks)
        s = (range + CScaleBar::maxTicks - 1) / CScaleBar::maxTicks;
    return s;
}

long long wholePart(double v)
{
    if (!std::isfinite(v))
        return 0;
    // Converting a double outside the range of long long is undefined, so the value is limited
    // first.
    v = std::clamp(v, -1e15, 1e15);
    return static_cast<long long>(v); // cut toward zero
}
} // namespace

CScaleBar::CScaleBar() = default;

CScaleBar::~CScaleBar() = default;

// Copies the settings and computed ticks but neither the GL names nor m_indexCount. Two objects
// therefore never share buffers, and the target goes on drawing its old geometry until
// buildGeometry runs. A new data member has to be added here, since copying and moving both go
// through this method.
void CScaleBar::copyData(const CScaleBar& o)
{
    viewOffset = o.viewOffset;
    viewZoom = o.viewZoom;
    viewScaleY = o.viewScaleY;
    stepLineLength = o.stepLineLength;
    stepSignLineLength = o.stepSignLineLength;
    top = o.top;
    axisX = o.axisX;
    length = o.length;
    lengthHor = o.lengthHor;
    fontSize = o.fontSize;
    stepSize = o.stepSize;
    stepSignSize = o.stepSignSize;
    stepSizeHor = o.stepSizeHor;
    stepSignSizeHor = o.stepSignSizeHor;
    for (int i = 0; i < 3; ++i)
    {
        lineColour[i] = o.lineColour[i];
        fontColour[i] = o.fontColour[i];
    }
    labelCount = o.labelCount;
    labelCountHor = o.labelCountHor;
    position = o.position;
    baseTicks = o.baseTicks;
    labelTicks = o.labelTicks;
    m_iTop = o.m_iTop;
    m_labelStep = o.m_labelStep;
    m_labelStepHor = o.m_labelStepHor;
}

CScaleBar::CScaleBar(const CScaleBar& other) { copyData(other); }

CScaleBar& CScaleBar::operator=(const CScaleBar& other)
{
    if (this != &other)
        copyData(other); // keeps this object's own GL names
    return *this;
}

CScaleBar::CScaleBar(CScaleBar&& other) noexcept { *this = std::move(other); }

CScaleBar& CScaleBar::operator=(CScaleBar&& other) noexcept
{
    if (this != &other)
    {
        copyData(other);
        // Swapped, not overwritten: the names this object held go to other, whose deleteBuffers
        // can still delete them. The destructor does not free them.
        std::swap(m_vao, other.m_vao);
        for (int i = 0; i < 3; ++i)
            std::swap(m_buffers[i], other.m_buffers[i]);
        std::swap(m_indexCount, other.m_indexCount);
    }
    return *this;
}

void CScaleBar::computeTickPoints(bool elevationLabels, float baseTickLength, float labelTickLength,
                                  bool verticalOnly, float verticalScale)
{
    // The whole number above a positive top: 12.4 gives 13. A length of 10 gives iLen 11.
    const long long iTop = wholePart(top + 1.0);
    const long long iLen = wholePart(length + 1.0);
    baseTicks.clear();
    labelTicks.clear();
    labelCount = 0;
    labelCountHor = 0;
    double lowest = 9999999.0;

    const double b = baseTickLength;
    const double c = labelTickLength;
    const double d = verticalScale;
    const double x0 = axisX - 0.1 * axisX;
    // With elevationLabels the ticks sit on whole elevations, 13, 12, 11 and so on for top 12.4;
    // otherwise they are counted from top itself, 12.4, 11.4, 10.4.
    auto valueAt = [&](long long i) {
        return elevationLabels ? static_cast<double>(iTop - i) : top - static_cast<double>(i);
    };

    const long long base = usableStep(stepSize, std::max<long long>(iLen, 0));
    // Runs one step further than the length, so the last tick lies at or past the end: for iLen 11
    // and step 5 the offsets are 0, 5, 10 and 15.
    for (long long i = 0; i < iLen + base; i += base)
    {
        const double y = valueAt(i);
        lowest = std::min(lowest, y);
        baseTicks.emplace_back(x0, y, 0.0);
        baseTicks.emplace_back(x0 + b, y, 0.0);
    }
    // The vertical axis line from the axis top down to the lowest tick.
    const glm::vec3 axisTop(static_cast<float>(x0), static_cast<float>(valueAt(0)), 0.0f);
    baseTicks.push_back(axisTop);
    baseTicks.emplace_back(axisTop.x, lowest, 0.0);

    const long long lab = usableStep(stepSignSize, std::max<long long>(iLen, 0));
    // The step and start actually used are kept, because a widened step differs from stepSignSize
    // and the label texts must match the ticks.
    m_labelStep = lab;
    m_iTop = iTop;
    // Stops before iLen, so it cannot go below the last base tick, and the axis line added above
    // still ends at the lowest point. For iLen 11 and step 5 it makes three ticks.
    for (long long i = 0; i < iLen; i += lab)
    {
        const double y = valueAt(i);
        lowest = std::min(lowest, y);
        labelTicks.emplace_back(x0, y, 0.0);
        labelTicks.emplace_back(x0 + c, y, 0.0);
        ++labelCount;
    }

    // The horizontal axis lies at lowest, so this part has to follow the vertical loops. Without
    // it labelCountHor stays 0.
    if (!verticalOnly)
    {
        const long long iHor = wholePart(lengthHor + 0.5);
        const long long baseHor = usableStep(stepSizeHor, std::max<long long>(iHor, 0));
        for (long long i = 0; i <= iHor; i += baseHor)
        {
            const double x = static_cast<double>(i) + axisX;
            baseTicks.emplace_back(x, lowest, 0.0);
            // Dividing by verticalScale cancels a vertical stretch by that factor, so these ticks
            // look as long as the vertical axis's ticks. verticalScale must not be 0 here.
            baseTicks.emplace_back(x, lowest + b / d, 0.0);
        }
        baseTicks.emplace_back(axisX, lowest, 0.0);
        baseTicks.emplace_back(axisX + lengthHor, lowest, 0.0);

        const long long labHor = usableStep(stepSignSizeHor, std::max<long long>(iHor, 0));
        m_labelStepHor = labHor;
        for (long long i = 0; i <= iHor; i += labHor)
        {
            const double x = static_cast<double>(i) + axisX;
            labelTicks.emplace_back(x, lowest, 0.0);
            labelTicks.emplace_back(x, lowest + c / d, 0.0);
            ++labelCountHor;
        }
    }
}

void CScaleBar::computeTicks(bool elevationLabels, float baseTickLength, float labelTickLength, bool verticalOnly,
                             float verticalScale)
{
    computeTickPoints(elevationLabels, baseTickLength, labelTickLength, verticalOnly, verticalScale);
    buildGeometry();
}

wxString CScaleBar::verticalLabel(size_t k, bool elevationLabels) const
{
    // Uses the values stored by the last computeTickPoints, so elevationLabels must be the same as
    // in that call. With m_iTop 13 and step 5, label 1 reads 8.00 as an elevation and 5.00 as a
    // distance.
    const long long dist = static_cast<long long>(k) * m_labelStep;
    const double value = elevationLabels ? static_cast<double>(m_iTop - dist) : static_cast<double>(dist);
    return wxString::Format("%.2f", value);
}

wxString CScaleBar::horizontalLabel(size_t k) const
{
    return wxString::Format("%.2f", static_cast<double>(static_cast<long long>(k) * m_labelStepHor));
}

void CScaleBar::buildArrays(std::vector<float>& positions, std::vector<float>& texCoords,
                            std::vector<unsigned int>& indices) const
{
    positions.clear();
    texCoords.clear();
    indices.clear();
    // Each point becomes one vertex and one index, in list order: four base points and two label
    // points give 18 position floats, 12 texture floats and six indices, which is three lines.
    const size_t n = baseTicks.size() + labelTicks.size();
    positions.reserve(n * 3);
    texCoords.reserve(n * 2);
    indices.reserve(n);
    unsigned int idx = 0;
    for (const auto* list : {&baseTicks, &labelTicks})
        for (const glm::vec3& p : *list)
        {
            positions.insert(positions.end(), {p.x, p.y, p.z});
            texCoords.insert(texCoords.end(), {1.0f, 1.0f});
            indices.push_back(idx++);
        }
}

void CScaleBar::buildGeometry()
{
    std::vector<float> positions, texCoords;
    std::vector<unsigned int> indices;
    buildArrays(positions, texCoords, indices);
    updateBuffers(positions, texCoords, indices);
}

bool CScaleBar::updateBuffers(const std::vector<float>& positions, const std::vector<float>& texCoords,
                              const std::vector<unsigned int>& indices)
{
    try
    {
        // Names are created once and reused, so later calls only replace the buffers' contents.
        if (m_vao == 0)
        {
            glGenVertexArrays(1, &m_vao);
            glGenBuffers(3, m_buffers);
        }
        // Clears an error left by earlier GL calls, which would otherwise be reported as a failure
        // of the first buffer.
        glGetError();
        // Bound before the buffers because the vertex array records the attribute pointers and the
        // index buffer; drawLines binds nothing else.
        glBindVertexArray(m_vao);

        const GLsizeiptr posBytes = static_cast<GLsizeiptr>(positions.size() * sizeof(float));
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, posBytes, positions.data(), GL_DYNAMIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        GLenum err = glGetError();
        if (err != GL_NO_ERROR)
        {
            wxLogError("A OpenGL error %d recieved while creating vertex buffer 0 with a size of %d. Operation "
                       "aborted.",
                       static_cast<int>(err), static_cast<int>(posBytes));
            glBindVertexArray(0);
            return false;
        }

        const GLsizeiptr texBytes = static_cast<GLsizeiptr>(texCoords.size() * sizeof(float));
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[1]);
        glBufferData(GL_ARRAY_BUFFER, texBytes, texCoords.data(), GL_DYNAMIC_DRAW);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(1);
        err = glGetError();
        if (err != GL_NO_ERROR)
        {
            wxLogError("OpenGL error %d recieved while creating texture coordinates buffer 1 with a size of %d. "
                       "Operation aborted.",
                       static_cast<int>(err), static_cast<int>(texBytes));
            glBindVertexArray(0);
            return false;
        }

        const GLsizeiptr idxBytes = static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned int));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[2]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, idxBytes, indices.data(), GL_DYNAMIC_DRAW);
        err = glGetError();
        if (err != GL_NO_ERROR)
        {
            wxLogError("OpenGL error %d recieved while creating index buffer 2 with a size of %d. Operation "
                       "aborted.",
                       static_cast<int>(err), static_cast<int>(idxBytes));
            glBindVertexArray(0);
            return false;
        }
        // The vertex array is released while the index buffer is still bound. Unbinding the index
        // buffer first would remove it from the vertex array.
        glBindVertexArray(0);
        // Set only after all three uploads succeeded; on an early return the previous count stays.
        m_indexCount = static_cast<GLsizei>(indices.size());
        return true;
    }
    catch (const std::exception&)
    {
        wxLogError("Error creating 3D content.");
        return false;
    }
}

void CScaleBar::drawLines()
{
    // Nothing has been uploaded yet, or the buffers were deleted. The lines are drawn with
    // whatever shader program is current.
    if (m_vao == 0 || m_indexCount == 0)
        return;
    glBindVertexArray(m_vao);
    glDrawElements(GL_LINES, m_indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void CScaleBar::deleteBuffers()
{
    deleteVertexArray(m_vao, m_buffers);
    // Makes drawLines return early until the next upload.
    m_indexCount = 0;
}

void CScaleBar::drawLabels(bool elevationLabels, COGLTextRenderer* textRenderer, COGLCamera* camera,
                           bool boreholeMode)
{
    if (!textRenderer || !camera)
        return;
    // Overwrites the camera's projection, view and model matrices, so a caller that needs others
    // must compute them again afterwards.
    camera->computeProjection(true, false);
    camera->computeViewMatrix(true, false);
    const glm::vec3 t = boreholeMode ? position : -position;
    camera->computeModelMatrix(t.x, t.y, t.z, false, false);
    // The text renderer changes the camera's matrices while it draws.
    const glm::mat4 mvp = camera->projection * camera->view * camera->model;
    glm::vec4 vp = camera->viewport;
    const int W = camera->width;
    const int H = camera->height;
    // A viewport without an area would put all labels on one line or point, so the whole canvas is
    // used instead.
    if (vp[2] <= 0.0f || vp[3] <= 0.0f)
        vp = glm::vec4(0.0f, 0.0f, static_cast<float>(W), static_cast<float>(H));
    // From model space through clip space to window pixels, y counted from the bottom: in an 800
    // pixel wide viewport starting at 0, clip x 0 lands at 400.
    auto toWindow = [&](const glm::vec3& p) {
        glm::vec4 clip = mvp * glm::vec4(p, 1.0f);
        if (clip.w != 0.0f)
            clip /= clip.w;
        return glm::vec2((clip.x * 0.5f + 0.5f) * vp[2] + vp[0], (clip.y * 0.5f + 0.5f) * vp[3] + vp[1]);
    };
    const float r = static_cast<float>(fontColour[0]);
    const float g = static_cast<float>(fontColour[1]);
    const float b = static_cast<float>(fontColour[2]);

    for (unsigned int k = 0; k < labelCount && 2 * k + 1 < labelTicks.size(); ++k)
    {
        const wxString text = verticalLabel(k, elevationLabels);
        int w = 0, h = 0;
        textRenderer->getTextExtent(text, w, h, fontSize);
        // The tick's second point, the end that lies labelTickLength from the axis.
        const glm::vec2 win = toWindow(labelTicks[2 * k + 1]);
        // Positions passed on are relative to the canvas centre. The text ends 5 pixels left of
        // the tick point: window x 300, canvas width 800 and text width 40 give -145.
        const int x = static_cast<int>(win.x - W / 2 - w - 5.0);
        const int y = static_cast<int>((h + 3.5) * 0.5 + win.y - H / 2);
        textRenderer->renderText(camera, r, g, b, 1.0f, text, x, y, fontSize, true);
    }
    if (boreholeMode)
        return;
    for (unsigned int k = 0; k < labelCountHor; ++k)
    {
        // Skips the vertical pairs, then takes the second point of pair k: with three vertical
        // labels, horizontal label 0 uses index 7.
        const size_t idx = 2 * static_cast<size_t>(labelCount) + 2 * k + 1;
        if (idx >= labelTicks.size())
            break;
        const wxString text = horizontalLabel(k);
        int w = 0, h = 0;
        textRenderer->getTextExtent(text, w, h, fontSize);
        const glm::vec2 win = toWindow(labelTicks[idx]);
        // Centres the text on the tick: window x 500, canvas width 800 and text width 40 give 80.
        const int x = static_cast<int>(win.x - W / 2 - w / 2);
        const int y = static_cast<int>(win.y - H / 2 + h);
        textRenderer->renderText(camera, r, g, b, 1.0f, text, x, y, fontSize, true);
    }
}
