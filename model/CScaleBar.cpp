#include "model/CScaleBar.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <utility>

#include <wx/log.h>

#include "model/IDisplay.h"

namespace
{
// A step read from a project file may be 0 or negative: the loops need a
// positive one. A step so small that a layout would make more than maxTicks
// ticks over the range is widened.
long long usableStep(int step, long long range)
{
    long long s = step < 1 ? 1 : step;
    if (range > 0 && range / s > CScaleBar::maxTicks)
        s = (range + CScaleBar::maxTicks - 1) / CScaleBar::maxTicks;
    return s;
}

long long wholePart(double v)
{
    if (!std::isfinite(v))
        return 0;
    v = std::clamp(v, -1e15, 1e15);
    return static_cast<long long>(v); // cut toward zero
}
} // namespace

CScaleBar::CScaleBar() = default;

CScaleBar::~CScaleBar() = default;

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
        std::swap(gl, other.gl);
        std::swap(canvas, other.canvas);
    }
    return *this;
}

void CScaleBar::computeTickPoints(bool elevationLabels, float baseTickLength, float labelTickLength,
                                  bool verticalOnly, float verticalScale)
{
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
    auto valueAt = [&](long long i) {
        return elevationLabels ? static_cast<double>(iTop - i) : top - static_cast<double>(i);
    };

    const long long base = usableStep(stepSize, std::max<long long>(iLen, 0));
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
    m_labelStep = lab;
    m_iTop = iTop;
    for (long long i = 0; i < iLen; i += lab)
    {
        const double y = valueAt(i);
        lowest = std::min(lowest, y);
        labelTicks.emplace_back(x0, y, 0.0);
        labelTicks.emplace_back(x0 + c, y, 0.0);
        ++labelCount;
    }

    if (!verticalOnly)
    {
        const long long iHor = wholePart(lengthHor + 0.5);
        const long long baseHor = usableStep(stepSizeHor, std::max<long long>(iHor, 0));
        for (long long i = 0; i <= iHor; i += baseHor)
        {
            const double x = static_cast<double>(i) + axisX;
            baseTicks.emplace_back(x, lowest, 0.0);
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
    if (!canvas || !canvas->isContextCurrent())
        return false;
    if (gl.vertexArray == 0)
        canvas->generateBuffers(gl, false);
    const IDisplay::UploadResult result = canvas->uploadBuffers(gl, positions, texCoords, 2, nullptr, indices);
    const int positionBytes = static_cast<int>(positions.size() * sizeof(float));
    switch (result.step)
    {
    case IDisplay::UploadResult::Done:
        return true;
    case IDisplay::UploadResult::Exception:
        wxLogError("Error creating 3D content.");
        return false;
    case IDisplay::UploadResult::Colours:
        wxLogError("OpenGL error %d recieved while creating texture coordinates buffer 1 with a size of %d. "
                   "Operation aborted.",
                   result.glError, static_cast<int>(texCoords.size() * sizeof(float)));
        return false;
    case IDisplay::UploadResult::Indices:
        wxLogError("OpenGL error %d recieved while creating index buffer 2 with a size of %d. Operation aborted.",
                   result.glError, static_cast<int>(indices.size() * sizeof(unsigned int)));
        return false;
    default:
        wxLogError("A OpenGL error %d recieved while creating vertex buffer 0 with a size of %d. Operation "
                   "aborted.",
                   result.glError, positionBytes);
        return false;
    }
}

void CScaleBar::drawLines(unsigned int lineTexture)
{
    if (!canvas || !hasBuffers())
        return;
    canvas->drawElements(gl, IDisplay::Primitive::Lines, lineTexture, 0, 0, -1);
}

void CScaleBar::deleteBuffers()
{
    if (canvas && canvas->isContextCurrent())
        canvas->releaseBuffers(gl);
}

namespace
{
// Pixels kept free between two neighbouring labels.
constexpr double kLabelGap = 2.0;

// The smallest of 1, 2, 5, 10, 20, 50, ... labelled ticks per drawn label
// that puts drawn labels at least `needed` pixels apart when neighbouring
// ticks lie `spacing` pixels apart; the labels drawn stay on whole multiples
// of the label step.
long long thinning(double spacing, double needed)
{
    if (!(spacing > 0.0) || !std::isfinite(spacing))
        return std::numeric_limits<long long>::max();
    for (long long decade = 1; decade <= 1000000000000LL; decade *= 10)
        for (long long f : {1, 2, 5})
            if (static_cast<double>(decade * f) * spacing >= needed)
                return decade * f;
    return std::numeric_limits<long long>::max();
}

// First and last label index (of `count`, the window position of label k
// being first + k x step along one axis) whose position lies within
// [lo, hi]; false when none does.
bool visibleRange(double first, double step, double lo, double hi, long long count, long long& kMin,
                  long long& kMax)
{
    if (count <= 0 || !std::isfinite(first) || !std::isfinite(step))
        return false;
    if (step == 0.0)
    {
        kMin = kMax = 0;
        return first >= lo && first <= hi;
    }
    double a = (lo - first) / step;
    double b = (hi - first) / step;
    if (a > b)
        std::swap(a, b);
    if (b < 0.0 || a > static_cast<double>(count - 1))
        return false;
    kMin = a <= 0.0 ? 0 : static_cast<long long>(std::ceil(a));
    kMax = std::min(count - 1, static_cast<long long>(std::floor(b)));
    return kMin <= kMax;
}
} // namespace

void CScaleBar::drawLabels(bool elevationLabels, COGLTextRenderer* textRenderer, COGLCamera* camera,
                           bool boreholeMode)
{
    if (!canvas || !camera)
        return;
    canvas->setViewMatrices(camera);
    canvas->setModelTranslation(camera, boreholeMode ? position : -position);
    const glm::ivec2 size = canvas->getCameraSize(camera);
    const int W = size.x;
    const int H = size.y;
    const unsigned char rgb[3] = {static_cast<unsigned char>(fontColour[0]), static_cast<unsigned char>(fontColour[1]),
                                  static_cast<unsigned char>(fontColour[2])};
    // Boxes of the labels drawn so far (a few dozen at most); a label that
    // would overlap one of them, as where the two axes meet, is left out.
    struct Box
    {
        int x0, y0, x1, y1;
    };
    std::vector<Box> drawn;
    // Vertical labels stand left of their tick, horizontal ones under it.
    auto drawLabel = [&](const wxString& label, const glm::vec3& tick, bool horizontal) {
        const std::string text = label.ToStdString();
        const glm::vec3 window = canvas->projectToWindow(camera, tick);
        int w = 0, h = 0;
        canvas->getTextExtent(textRenderer, text, fontSize, w, h);
        int x, y;
        if (horizontal)
        {
            x = static_cast<int>(window.x - W / 2 - w / 2);
            y = static_cast<int>(window.y - H / 2 + h);
        }
        else
        {
            x = static_cast<int>(window.x - W / 2 - w - 5.0);
            y = static_cast<int>((h + 3.5) * 0.5 + window.y - H / 2);
        }
        // The text's line reaches from y down by its line step (h < 0), or
        // up by the font size where no line step is known.
        const Box box = h < 0 ? Box{x, y + h, x + w, y} : Box{x, y, x + w, y + fontSize};
        for (const Box& o : drawn)
            if (box.x0 < o.x1 && o.x0 < box.x1 && box.y0 < o.y1 && o.y0 < box.y1)
                return;
        canvas->renderText(textRenderer, camera, text, x, y, fontSize, rgb);
        drawn.push_back(box);
    };
    // Only labels inside the view are visited (a long scale has far more
    // ticks than the view shows), and they are thinned to whole multiples of
    // the label step so that neighbours never overlap.
    const double margin = 2.0 * std::max(fontSize, 1);
    auto drawAxis = [&](long long count, size_t firstIndex, bool horizontal, double extent, double widest,
                        const std::function<wxString(size_t)>& labelOf) {
        if (count <= 0 || firstIndex + 1 >= labelTicks.size())
            return;
        const glm::vec3 p0 = canvas->projectToWindow(camera, labelTicks[firstIndex + 1]);
        // An axis lying wholly outside the view across its length shows no label.
        const double across = horizontal ? p0.y : p0.x;
        const double acrossSpan = horizontal ? H : W;
        if (!(across >= -margin - widest && across <= acrossSpan + margin + widest))
            return;
        double step = 0.0;
        if (count > 1 && firstIndex + 3 < labelTicks.size())
        {
            const glm::vec3 p1 = canvas->projectToWindow(camera, labelTicks[firstIndex + 3]);
            step = horizontal ? p1.x - p0.x : p1.y - p0.y;
        }
        const double first = horizontal ? p0.x : p0.y;
        const double span = horizontal ? W : H;
        long long kMin = 0, kMax = 0;
        if (!visibleRange(first, step, -margin - extent, span + margin + extent, count, kMin, kMax))
            return;
        const long long every = count > 1 ? thinning(std::fabs(step), extent + kLabelGap) : 1;
        long long k = every >= count ? (kMin == 0 ? 0 : count) : (kMin + every - 1) / every * every;
        while (k <= kMax)
        {
            const size_t idx = firstIndex + 2 * static_cast<size_t>(k) + 1;
            if (idx >= labelTicks.size())
                break;
            drawLabel(labelOf(static_cast<size_t>(k)), labelTicks[idx], horizontal);
            if (kMax - k < every)
                break;
            k += every;
        }
    };
    // The widest label of an axis is one of its two ends.
    auto widestOf = [&](const wxString& first, const wxString& last) {
        int a = 0, b = 0, lowest = 0;
        canvas->getTextExtent(textRenderer, first.ToStdString(), fontSize, a, lowest);
        canvas->getTextExtent(textRenderer, last.ToStdString(), fontSize, b, lowest);
        return std::max({a, b, 1});
    };
    const long long vertical = std::min<long long>(labelCount, static_cast<long long>(labelTicks.size() / 2));
    if (vertical > 0)
        drawAxis(vertical, 0, false, std::max(fontSize, 1) + 0.0,
                 widestOf(verticalLabel(0, elevationLabels),
                          verticalLabel(static_cast<size_t>(vertical - 1), elevationLabels)) +
                     5.0,
                 [&](size_t k) { return verticalLabel(k, elevationLabels); });
    if (boreholeMode || labelCountHor == 0)
        return;
    const double widest = widestOf(horizontalLabel(0), horizontalLabel(labelCountHor - 1));
    drawAxis(labelCountHor, 2 * static_cast<size_t>(labelCount), true, widest, std::max(fontSize, 1),
             [&](size_t k) { return horizontalLabel(k); });
}
