#include "model/CScaleBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <wx/log.h>

#include "model/IDisplay.h"
#include "model/WxUtf8.h"

namespace
{
long long wholePart(double v)
{
    if (!std::isfinite(v))
        return 0;
    v = std::clamp(v, -1e15, 1e15);
    return static_cast<long long>(v); // cut toward zero
}

// The multiples k x step that lie within [lo, hi], as the first and last k;
// false when none does.
bool multiplesWithin(double lo, double hi, double step, long long& first, long long& last)
{
    if (!(step > 0.0) || !(lo <= hi))
        return false;
    const double a = std::ceil(lo / step - 1e-9);
    const double b = std::floor(hi / step + 1e-9);
    if (!(a <= b) || !std::isfinite(a) || !std::isfinite(b))
        return false;
    first = static_cast<long long>(std::clamp(a, -1e15, 1e15));
    last = static_cast<long long>(std::clamp(b, -1e15, 1e15));
    return first <= last;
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
    m_labelValues = o.m_labelValues;
    m_labelValuesHor = o.m_labelValuesHor;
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

double CScaleBar::roundStepAtLeast(double value)
{
    if (!(value > 1.0))
        return 1.0;
    if (!std::isfinite(value))
        return HUGE_VAL;
    double decade = std::pow(10.0, std::floor(std::log10(value)));
    // log10 may land a hair below a power of ten.
    if (decade * 10.0 <= value)
        decade *= 10.0;
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * decade >= value * (1.0 - 1e-12))
            return f * decade;
    return 10.0 * decade;
}

double CScaleBar::shownStep(double setStep, double pixelsPerUnit, double minPixels, double range)
{
    double step = std::isfinite(setStep) && setStep >= 1.0 ? setStep : 1.0;
    if (std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0 && step * pixelsPerUnit < minPixels)
        step = roundStepAtLeast(minPixels / pixelsPerUnit);
    if (std::isfinite(range) && range / step > static_cast<double>(maxTicks))
        step = roundStepAtLeast(range / static_cast<double>(maxTicks));
    return step;
}

wxString CScaleBar::labelText(double value)
{
    // A value that rounds to 0 reads "0.00", never "-0.00".
    if (std::fabs(value) < 0.005)
        value = 0.0;
    return wxString::Format(wxS("%.2f"), value);
}

void CScaleBar::verticalRange(bool elevationLabels, double& high, double& low) const
{
    // The vertical scale runs down from its top value over whole distances:
    // elevations count down from the top rounded up to a whole number,
    // depths from the top itself. Unlabelled ticks reach to the multiple of
    // the set base step at or below the length, labelled ones stop above it.
    const long long iTop = wholePart(top + 1.0);
    high = elevationLabels ? static_cast<double>(iTop) : top;
    const long long iLen = std::max<long long>(wholePart(length + 1.0), 0);
    const long long setBase = std::max(stepSize, 1);
    low = high - static_cast<double>(setBase) * std::ceil(static_cast<double>(iLen) / setBase);
}

double CScaleBar::horizontalReach() const
{
    return static_cast<double>(std::max<long long>(wholePart(lengthHor + 0.5), 0));
}

void CScaleBar::computeTickPoints(bool elevationLabels, float baseTickLength, float labelTickLength,
                                  bool verticalOnly, float verticalScale, const Window& window)
{
    baseTicks.clear();
    labelTicks.clear();
    m_labelValues.clear();
    m_labelValuesHor.clear();
    labelCount = 0;
    labelCountHor = 0;

    const double b = baseTickLength;
    const double c = labelTickLength;
    const double d = verticalScale;
    const double x0 = verticalAxisX();

    double topValue = 0.0, lowest = 0.0;
    verticalRange(elevationLabels, topValue, lowest);
    const long long iLen = std::max<long long>(wholePart(length + 1.0), 0);
    const double reach = topValue - lowest;

    // Distances from the top seen in the window.
    const double seenNear = std::max(0.0, topValue - window.high);
    const double seenFar = std::min(reach, topValue - window.low);
    // The ticks of a step seen in the window, each handed on with its
    // height and the value its label reads: in elevation mode the
    // elevations, in depth mode the distances from the top are the
    // multiples of the step. Labelled ticks stop above the length.
    auto verticalTicks = [&](double step, bool strictlyAbove, const auto& add) {
        const double lo = elevationLabels ? topValue - seenFar : seenNear;
        const double hi = elevationLabels ? topValue - seenNear : seenFar;
        long long first = 0, last = 0;
        if (!multiplesWithin(lo, hi, step, first, last))
            return;
        // From the top down: elevations fall as k falls, depths rise with k.
        for (long long i = 0; i <= last - first; ++i)
        {
            const long long k = elevationLabels ? last - i : first + i;
            const double m = static_cast<double>(k) * step;
            const double distance = elevationLabels ? topValue - m : m;
            if (strictlyAbove && distance >= static_cast<double>(iLen))
                continue;
            add(topValue - distance, elevationLabels ? m : distance);
        }
    };

    // Steps keep the ticks seen below maxTicks.
    const double seenRange = std::max(0.0, seenFar - seenNear);
    const double baseStep = shownStep(stepSize, window.pixelsPerUnitY, minTickPixels, seenRange);
    verticalTicks(baseStep, false, [&](double y, double) {
        baseTicks.emplace_back(x0, y, 0.0);
        baseTicks.emplace_back(x0 + b, y, 0.0);
    });
    // The vertical axis line from the axis top down to the lowest tick.
    baseTicks.emplace_back(x0, topValue, 0.0);
    baseTicks.emplace_back(x0, lowest, 0.0);

    m_labelStep = shownStep(stepSignSize, window.pixelsPerUnitY, window.labelRoomY, seenRange);
    verticalTicks(m_labelStep, true, [&](double y, double value) {
        labelTicks.emplace_back(x0, y, 0.0);
        labelTicks.emplace_back(x0 + c, y, 0.0);
        m_labelValues.push_back(value);
    });
    labelCount = static_cast<unsigned int>(m_labelValues.size());

    if (verticalOnly)
        return;
    // The horizontal scale lies at the height of the lowest vertical tick,
    // from the left edge over the width, measured from the left edge.
    const double lo = std::max(0.0, window.left - axisX);
    const double hi = std::min(horizontalReach(), window.right - axisX);
    auto horizontalTicks = [&](double step, const auto& add) {
        long long first = 0, last = 0;
        if (!multiplesWithin(lo, hi, step, first, last))
            return;
        for (long long k = first; k <= last; ++k)
            add(static_cast<double>(k) * step);
    };
    const double seenHor = std::max(0.0, hi - lo);
    const double baseHor = shownStep(stepSizeHor, window.pixelsPerUnitX, minTickPixels, seenHor);
    horizontalTicks(baseHor, [&](double i) {
        baseTicks.emplace_back(i + axisX, lowest, 0.0);
        baseTicks.emplace_back(i + axisX, lowest + b / d, 0.0);
    });
    baseTicks.emplace_back(axisX, lowest, 0.0);
    baseTicks.emplace_back(axisX + lengthHor, lowest, 0.0);

    m_labelStepHor = shownStep(stepSignSizeHor, window.pixelsPerUnitX, window.labelRoomX, seenHor);
    horizontalTicks(m_labelStepHor, [&](double i) {
        labelTicks.emplace_back(i + axisX, lowest, 0.0);
        labelTicks.emplace_back(i + axisX, lowest + c / d, 0.0);
        m_labelValuesHor.push_back(i);
    });
    labelCountHor = static_cast<unsigned int>(m_labelValuesHor.size());
}

void CScaleBar::computeTicks(bool elevationLabels, float baseTickLength, float labelTickLength, bool verticalOnly,
                             float verticalScale, const Window& window)
{
    computeTickPoints(elevationLabels, baseTickLength, labelTickLength, verticalOnly, verticalScale, window);
    buildGeometry();
}

void CScaleBar::computeTickPoints(bool elevationLabels, float baseTickLength, float labelTickLength,
                                  bool verticalOnly, float verticalScale)
{
    computeTickPoints(elevationLabels, baseTickLength, labelTickLength, verticalOnly, verticalScale, Window());
}

void CScaleBar::computeTicks(bool elevationLabels, float baseTickLength, float labelTickLength, bool verticalOnly,
                             float verticalScale)
{
    computeTicks(elevationLabels, baseTickLength, labelTickLength, verticalOnly, verticalScale, Window());
}

wxString CScaleBar::verticalLabel(size_t k) const
{
    return k < m_labelValues.size() ? labelText(m_labelValues[k]) : wxString();
}

wxString CScaleBar::horizontalLabel(size_t k) const
{
    return k < m_labelValuesHor.size() ? labelText(m_labelValuesHor[k]) : wxString();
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
        wxLogError(wxS("Error creating 3D content."));
        return false;
    case IDisplay::UploadResult::Colours:
        wxLogError(wxS("OpenGL error %d recieved while creating texture coordinates buffer 1 with a size of %d. ")
                   wxS("Operation aborted."),
                   result.glError, static_cast<int>(texCoords.size() * sizeof(float)));
        return false;
    case IDisplay::UploadResult::Indices:
        wxLogError(wxS("OpenGL error %d recieved while creating index buffer 2 with a size of %d. Operation aborted."),
                   result.glError, static_cast<int>(indices.size() * sizeof(unsigned int)));
        return false;
    default:
        wxLogError(wxS("A OpenGL error %d recieved while creating vertex buffer 0 with a size of %d. Operation ")
                   wxS("aborted."),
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

// How many labelled ticks of `step` make one drawn label, so that drawn
// labels stand at least `needed` pixels apart when neighbouring ticks lie
// `spacing` pixels apart: the fewest that make a round step (1, 2 or 5
// times a power of ten), or for a step no round step is a multiple of, the
// smallest of 1, 2, 5, 10, 20, ... that is far enough.
long long thinning(double spacing, double needed, double step)
{
    if (!(spacing > 0.0) || !std::isfinite(spacing))
        return std::numeric_limits<long long>::max();
    if (spacing >= needed)
        return 1;
    for (double round = CScaleBar::roundStepAtLeast(step); round / step <= 1e12;
         round = CScaleBar::roundStepAtLeast(round * 1.5))
    {
        const double every = std::round(round / step);
        if (std::fabs(every * step - round) <= 1e-9 * round && every * spacing >= needed)
            return static_cast<long long>(every);
    }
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

void CScaleBar::layoutLabels(COGLTextRenderer* textRenderer, COGLCamera* camera, bool boreholeMode,
                             LabelSet& labels) const
{
    if (!canvas || !camera)
        return;
    canvas->setViewMatrices(camera);
    canvas->setModelTranslation(camera, boreholeMode ? position : -position);
    const int W = labels.width();
    const int H = labels.height();
    const unsigned char rgb[3] = {static_cast<unsigned char>(fontColour[0]), static_cast<unsigned char>(fontColour[1]),
                                  static_cast<unsigned char>(fontColour[2])};
    // Vertical labels stand left of their tick, horizontal ones under it; a
    // label that would cover one taken before, as where the two axes meet,
    // is left out.
    auto takeLabel = [&](const wxString& label, const glm::vec3& tick, bool horizontal) {
        const std::string text = toUtf8(label);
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
        labels.take(labels.place(canvas, textRenderer, text, fontSize, x, y, rgb));
    };
    // Neighbouring labels of an axis lie one step apart, so the view shows
    // a range of them that follows from the first two. Only that range is
    // visited, and where the labels stand too close for their room they are
    // thinned to the multiples of 2, 5, 10, ... steps, so those drawn keep
    // round values.
    const double margin = 2.0 * std::max(fontSize, 1);
    auto drawAxis = [&](const std::vector<double>& values, size_t firstPair, double step, bool horizontal,
                        double room, double widest) {
        const long long count = static_cast<long long>(values.size());
        if (count <= 0 || 2 * (firstPair + values.size()) > labelTicks.size())
            return;
        const glm::vec3 p0 = canvas->projectToWindow(camera, labelTicks[2 * firstPair + 1]);
        // An axis lying wholly outside the view across its length shows no label.
        const double across = horizontal ? p0.y : p0.x;
        const double acrossSpan = horizontal ? H : W;
        if (!(across >= -margin - widest && across <= acrossSpan + margin + widest))
            return;
        double spacing = 0.0;
        if (count > 1)
        {
            const glm::vec3 p1 = canvas->projectToWindow(camera, labelTicks[2 * firstPair + 3]);
            spacing = horizontal ? p1.x - p0.x : p1.y - p0.y;
        }
        const double first = horizontal ? p0.x : p0.y;
        const double span = horizontal ? W : H;
        const double extent = horizontal ? widest : std::max(fontSize, 1);
        long long kMin = 0, kMax = 0;
        if (!visibleRange(first, spacing, -margin - extent, span + margin + extent, count, kMin, kMax))
            return;
        const long long every = count > 1 ? thinning(std::fabs(spacing), room, step) : 1;
        for (long long k = kMin; k <= kMax; ++k)
        {
            const long long multiple = std::llround(values[static_cast<size_t>(k)] / step);
            if (every > 1 && multiple % every != 0)
                continue;
            takeLabel(labelText(values[static_cast<size_t>(k)]), labelTicks[2 * (firstPair + k) + 1], horizontal);
            // Once the first label is found the others follow every
            // `every` labels.
            if (every > 1)
            {
                if (kMax - k < every)
                    break;
                k += every - 1;
            }
        }
    };
    // The widest label of an axis is one of its two ends.
    auto widestOf = [&](const std::vector<double>& values) {
        if (values.empty())
            return 1;
        int a = 0, b = 0, lowest = 0;
        canvas->getTextExtent(textRenderer, toUtf8(labelText(values.front())), fontSize, a, lowest);
        canvas->getTextExtent(textRenderer, toUtf8(labelText(values.back())), fontSize, b, lowest);
        return std::max({a, b, 1});
    };
    const double gap = kLabelGap;
    drawAxis(m_labelValues, 0, m_labelStep, false, std::max(fontSize, 1) + gap, widestOf(m_labelValues) + 5.0);
    if (boreholeMode)
        return;
    const double widest = widestOf(m_labelValuesHor);
    drawAxis(m_labelValuesHor, m_labelValues.size(), m_labelStepHor, true, widest + gap, widest);
}
