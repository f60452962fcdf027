// Scale-bar layout: tick positions, label counts and label texts of the
// borehole and cross-section examples, round steps and labels at their
// multiples, ticks only where the view looks, and steps that would loop
// forever.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "model/CScaleBar.h"
#include "model/ViewLabels.h"
#include "../support/RecordingDisplay.h"
#include "model/WxUtf8.h"

namespace
{
CScaleBar borehole(double top, double depth)
{
    CScaleBar bar;
    bar.top = top;
    bar.length = depth;
    return bar;
}

// A section's scale: 50 high from 100 down, its left edge at x 10.
CScaleBar section(double width)
{
    CScaleBar bar = borehole(100.0, 50.0);
    bar.axisX = 10.0;
    bar.lengthHor = width;
    return bar;
}

// Distinct y values of the tick pairs (the first point of each pair).
std::vector<float> pairYs(const std::vector<glm::vec3>& pts, size_t pairs)
{
    std::vector<float> ys;
    for (size_t i = 0; i < pairs; ++i)
        ys.push_back(pts[2 * i].y);
    return ys;
}
} // namespace

TEST(ScaleBar, BoreholeDepthLabelsAndTicks)
{
    CScaleBar bar = borehole(250.3, 100.0);
    bar.computeTickPoints(false, 2.0f, 4.0f, true, 1.0f);
    // 22 base ticks (0..105) plus the axis line; 21 labelled ticks (0..100).
    ASSERT_EQ(bar.baseTicks.size(), 22u * 2 + 2);
    ASSERT_EQ(bar.labelCount, 21u);
    ASSERT_EQ(bar.labelTicks.size(), 42u);
    EXPECT_EQ(bar.labelCountHor, 0u);
    auto ys = pairYs(bar.baseTicks, 22);
    EXPECT_FLOAT_EQ(ys.front(), 250.3f);
    EXPECT_FLOAT_EQ(ys[20], 150.3f);
    EXPECT_FLOAT_EQ(ys[21], 145.3f);
    // Tick pairs: from x0 to x0 + tick length.
    EXPECT_FLOAT_EQ(bar.baseTicks[1].x - bar.baseTicks[0].x, 2.0f);
    EXPECT_FLOAT_EQ(bar.labelTicks[1].x - bar.labelTicks[0].x, 4.0f);
    // Axis line from the top down to the lowest tick.
    EXPECT_FLOAT_EQ(bar.baseTicks[44].y, 250.3f);
    EXPECT_FLOAT_EQ(bar.baseTicks[45].y, 145.3f);
    // Labels read the distance from the top while the ticks sit at top - i.
    EXPECT_EQ(bar.verticalLabel(0), wxS("0.00"));
    EXPECT_EQ(bar.verticalLabel(1), wxS("5.00"));
    EXPECT_EQ(bar.verticalLabel(20), wxS("100.00"));
    EXPECT_FLOAT_EQ(bar.labelTicks[2].y, 245.3f);
}

TEST(ScaleBar, BoreholeElevationLabelsStandAtMultiplesOfTheStep)
{
    // The scale runs down from 251 (the top 250.3 rounded up) to 146; the
    // labels read whole multiples of 5 above the borehole's bottom (150.3),
    // not 251, 246, ...
    CScaleBar bar = borehole(250.3, 100.0);
    bar.computeTickPoints(true, 2.0f, 4.0f, true, 1.0f);
    ASSERT_EQ(bar.labelCount, 20u);
    EXPECT_FLOAT_EQ(bar.labelTicks[0].y, 250.0f);
    EXPECT_FLOAT_EQ(bar.labelTicks[38].y, 155.0f);
    EXPECT_EQ(bar.verticalLabel(0), wxS("250.00"));
    EXPECT_EQ(bar.verticalLabel(1), wxS("245.00"));
    EXPECT_EQ(bar.verticalLabel(19), wxS("155.00"));
    // The axis still starts at the rounded top and ends at the lowest tick.
    EXPECT_FLOAT_EQ(bar.baseTicks[bar.baseTicks.size() - 2].y, 251.0f);
    EXPECT_FLOAT_EQ(bar.baseTicks.back().y, 146.0f);
}

TEST(ScaleBar, CrossSectionHorizontalTicks)
{
    CScaleBar bar = section(2300.0);
    bar.computeTickPoints(false, 3.0f, 6.0f, false, 2.0f);
    // Vertical: base ticks 0..55 (12) + axis line; 11 labelled ticks 0..50.
    const size_t vBase = 12 * 2 + 2;
    EXPECT_EQ(bar.labelCount, 11u);
    const float lowest = 100.0f - 55.0f;
    EXPECT_FLOAT_EQ(bar.baseTicks[0].x, 9.0f); // 90 % of axis x
    // Horizontal base ticks at 0, 500, ..., 2000 from the left edge.
    ASSERT_EQ(bar.baseTicks.size(), vBase + 5 * 2 + 2);
    for (int k = 0; k < 5; ++k)
    {
        const glm::vec3& a = bar.baseTicks[vBase + 2 * k];
        const glm::vec3& b = bar.baseTicks[vBase + 2 * k + 1];
        EXPECT_FLOAT_EQ(a.x, 10.0f + 500.0f * k);
        EXPECT_FLOAT_EQ(a.y, lowest);
        EXPECT_FLOAT_EQ(b.y, lowest + 3.0f / 2.0f); // tick length divided by the vertical scale
    }
    // Horizontal axis line over the full width.
    EXPECT_FLOAT_EQ(bar.baseTicks[vBase + 10].x, 10.0f);
    EXPECT_FLOAT_EQ(bar.baseTicks[vBase + 11].x, 2310.0f);
    // Labelled ticks at 0, 1000, 2000.
    ASSERT_EQ(bar.labelCountHor, 3u);
    ASSERT_EQ(bar.labelTicks.size(), (11u + 3u) * 2);
    EXPECT_FLOAT_EQ(bar.labelTicks[22].x, 10.0f);
    EXPECT_FLOAT_EQ(bar.labelTicks[26].x, 2010.0f);
    EXPECT_FLOAT_EQ(bar.labelTicks[27].y, lowest + 3.0f);
    EXPECT_EQ(bar.horizontalLabel(0), wxS("0.00"));
    EXPECT_EQ(bar.horizontalLabel(2), wxS("2000.00"));
}

TEST(ScaleBar, ZeroLengthStillHasTopTicks)
{
    CScaleBar bar = borehole(10.0, 0.0);
    bar.computeTickPoints(false, 1.0f, 2.0f, true, 1.0f);
    EXPECT_EQ(bar.baseTicks.size(), 2u * 2 + 2); // distances 0 and 5
    EXPECT_EQ(bar.labelCount, 1u);
}

TEST(ScaleBar, NonPositiveStepsAreTakenAsOne)
{
    for (int step : {0, -5})
    {
        CScaleBar bar = borehole(10.0, 4.0);
        bar.stepSize = step;
        bar.stepSignSize = step;
        bar.lengthHor = 3.0;
        bar.stepSizeHor = step;
        bar.stepSignSizeHor = step;
        bar.computeTickPoints(false, 1.0f, 2.0f, false, 1.0f);
        EXPECT_EQ(bar.labelCount, 5u) << step;    // 0..4
        EXPECT_EQ(bar.labelCountHor, 4u) << step; // 0..3
        EXPECT_EQ(bar.verticalLabel(1), wxS("1.00"));
    }
}

TEST(ScaleBar, HugeLengthIsBounded)
{
    CScaleBar bar = borehole(0.0, 1e12);
    bar.stepSize = 1;
    bar.stepSignSize = 1;
    bar.computeTickPoints(false, 1.0f, 2.0f, true, 1.0f);
    EXPECT_LE(bar.labelCount, CScaleBar::maxTicks + 1);
    EXPECT_LE(bar.baseTicks.size(), 2 * (CScaleBar::maxTicks + 3));
}

TEST(ScaleBar, ArraysFollowThePointLists)
{
    CScaleBar bar = borehole(5.0, 5.0);
    bar.computeTickPoints(false, 1.0f, 2.0f, true, 1.0f);
    std::vector<float> pos, tex;
    std::vector<unsigned int> idx;
    bar.buildArrays(pos, tex, idx);
    const size_t n = bar.baseTicks.size() + bar.labelTicks.size();
    ASSERT_EQ(idx.size(), n);
    EXPECT_EQ(pos.size(), 3 * n);
    EXPECT_EQ(tex.size(), 2 * n);
    EXPECT_EQ(idx.back(), n - 1);
    EXPECT_FLOAT_EQ(pos[3 * bar.baseTicks.size() + 1], bar.labelTicks[0].y);
    EXPECT_FLOAT_EQ(tex[0], 1.0f);
}

namespace
{
struct DrawnLabel
{
    std::string text;
    int x, y;
};

// The recording display never looks at the camera; any non-null pointer
// stands in for one.
COGLCamera* camera()
{
    static int standIn = 0;
    return reinterpret_cast<COGLCamera*>(&standIn);
}

// The bar's labels laid out for the display's view and drawn, as the
// section and borehole viewers do.
void drawLabels(RecordingDisplay& display, const CScaleBar& bar, bool boreholeMode)
{
    LabelSet labels(display.cameraSize.x, display.cameraSize.y);
    bar.layoutLabels(nullptr, camera(), boreholeMode, labels);
    labels.draw(&display, nullptr, camera());
}

// The labels a recording display was asked to draw ("text T at x,y").
std::vector<DrawnLabel> drawnLabels(const RecordingDisplay& display)
{
    std::vector<DrawnLabel> out;
    for (const std::string& call : display.callsStartingWith("text "))
    {
        const size_t at = call.rfind(" at ");
        const size_t comma = call.rfind(',');
        out.push_back({call.substr(5, at - 5), std::stoi(call.substr(at + 4, comma - at - 4)),
                       std::stoi(call.substr(comma + 1))});
    }
    return out;
}
} // namespace

// The recording display maps scene units one to one onto window pixels in
// an 800 x 600 view, and measures a text as (characters x size) wide.
TEST(ScaleBar, LabelsOnlyInsideTheViewAndNeverOverlapping)
{
    struct Case
    {
        const char* what;
        double top, length, axisX, lengthHor;
        bool borehole;
    };
    for (const Case& c : {Case{"borehole of 100 km", 600.0, 100000.0, 0.0, 0.0, true},
                          Case{"section spanning +-1e7 upright", 1e7, 2e7, 100.0, 2e7, false},
                          Case{"section 2e7 wide", 600.0, 500.0, 100.0, 2e7, false},
                          Case{"short borehole", 500.0, 100.0, 0.0, 0.0, true}})
    {
        SCOPED_TRACE(c.what);
        RecordingDisplay display;
        display.cameraSize = glm::ivec2(800, 600);
        CScaleBar bar;
        bar.canvas = &display;
        bar.top = c.top;
        bar.length = c.length;
        bar.axisX = c.axisX;
        bar.lengthHor = c.lengthHor;
        bar.stepSizeHor = 50;
        bar.stepSignSizeHor = 50;
        bar.computeTickPoints(false, 7.0f, 12.0f, c.borehole, 1.0f);
        drawLabels(display, bar, c.borehole);
        const std::vector<DrawnLabel> labels = drawnLabels(display);
        ASSERT_FALSE(labels.empty());
        // A view 600 pixels high holds a few dozen labels, not thousands.
        EXPECT_LT(labels.size(), 120u);
        const int size = bar.fontSize;
        for (size_t i = 0; i < labels.size(); ++i)
        {
            const DrawnLabel& a = labels[i];
            // Pixel frame: origin at the view's centre.
            EXPECT_GE(a.y, -300 - 3 * size) << a.text;
            EXPECT_LE(a.y, 300 + 3 * size) << a.text;
            for (size_t j = i + 1; j < labels.size(); ++j)
            {
                const DrawnLabel& b = labels[j];
                const int wa = static_cast<int>(a.text.size()) * size;
                const int wb = static_cast<int>(b.text.size()) * size;
                const bool apart = a.x + wa <= b.x || b.x + wb <= a.x || a.y + size <= b.y || b.y + size <= a.y;
                EXPECT_TRUE(apart) << a.text << " at " << a.x << "," << a.y << " / " << b.text << " at " << b.x
                                   << "," << b.y;
            }
        }
    }
    // The short borehole (500 down to 400, 5 units between labels, one
    // pixel a unit) thins its labels to a round step, from the top.
    RecordingDisplay display;
    display.cameraSize = glm::ivec2(800, 600);
    CScaleBar bar;
    bar.canvas = &display;
    bar.top = 500.0;
    bar.length = 100.0;
    bar.computeTickPoints(false, 7.0f, 12.0f, true, 1.0f);
    drawLabels(display, bar, true);
    const std::vector<DrawnLabel> labels = drawnLabels(display);
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, "0.00");
    EXPECT_EQ(labels[1].text, "20.00");
}

TEST(ScaleBar, RoundStepsAtLeastAValue)
{
    const std::pair<double, double> cases[] = {{-3.0, 1.0}, {0.3, 1.0},  {1.0, 1.0},     {1.5, 2.0},
                                               {2.0, 2.0},  {3.0, 5.0},  {7.0, 10.0},    {10.0, 10.0},
                                               {11.0, 20.0}, {99.0, 100.0}, {1e7, 1e7}, {1.2e7, 2e7}};
    for (const auto& [value, round] : cases)
        EXPECT_DOUBLE_EQ(CScaleBar::roundStepAtLeast(value), round) << value;
}

TEST(ScaleBar, ShownStepKeepsTheSetStepWhileItFitsElseTheNextRoundOne)
{
    struct Case
    {
        double set, pixelsPerUnit, minPixels, range, shown;
    };
    const Case cases[] = {
        {5, 10.0, 20.0, 100.0, 5},        // 50 pixels apart: as set
        {5, 1.0, 20.0, 100.0, 20},        // 5 pixels apart: 20 units make 20 pixels
        {7, 10.0, 20.0, 100.0, 7},        // a step that fits stays, round or not
        {7, 2.0, 20.0, 100.0, 10},        // 14 pixels apart: the next round step
        {5, 0.0, 20.0, 100.0, 5},         // scale unknown
        {0, 0.0, 20.0, 100.0, 1},         // a step below 1 is 1
        {-4, 100.0, 20.0, 100.0, 1},
        {5, 700.0 / 5e5, 20.0, 5e5, 20000}, // 500 km in 700 pixels
        {1, 0.0, 20.0, 1e12, 1e7},        // at most maxTicks ticks over the range
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CScaleBar::shownStep(c.set, c.pixelsPerUnit, c.minPixels, c.range), c.shown)
            << c.set << " at " << c.pixelsPerUnit;
}

namespace
{
// A window showing values low..high of the vertical scale over `pixels`
// rows (x unbounded), labels needing `room` pixels.
CScaleBar::Window verticalWindow(double low, double high, double pixels, double room)
{
    CScaleBar::Window w;
    w.low = low;
    w.high = high;
    w.pixelsPerUnitY = pixels / (high - low);
    w.labelRoomY = room;
    return w;
}

std::vector<double> labelValues(const CScaleBar& bar)
{
    std::vector<double> out;
    for (size_t k = 0; k < bar.labelCount; ++k)
        out.push_back(std::stod(toUtf8(bar.verticalLabel(k))));
    return out;
}
} // namespace

TEST(ScaleBar, TicksFollowTheViewAtRoundStepsWhateverTheLength)
{
    struct Case
    {
        const char* what;
        bool elevations;
        double top, length, low, high, step;
    };
    // A 500 km borehole seen whole and zoomed in to 100 m of it, and a
    // 1.7 km one seen whole, in both label modes; 700 rows, labels 20
    // pixels apart.
    const Case cases[] = {
        {"500 km whole, depths", false, 1737.3, 5e5, 1737.3 - 5e5, 1737.3, 2e4},
        {"500 km whole, elevations", true, 1737.3, 5e5, 1737.3 - 5e5, 1737.3, 2e4},
        {"500 km, 100 m of it", false, 1737.3, 5e5, -250100.0, -250000.0, 5},
        {"1.7 km whole, elevations", true, 1737.3, 1700.0, 37.3, 1737.3, 50},
        {"1.7 km whole, depths", false, 1737.3, 1700.0, 37.3, 1737.3, 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CScaleBar bar = borehole(c.top, c.length);
        bar.computeTickPoints(c.elevations, 1.0f, 2.0f, true, 1.0f, verticalWindow(c.low, c.high, 700.0, 20.0));
        // A view's worth of ticks, not one every 5 m of the length.
        EXPECT_LE(bar.baseTicks.size(), 2u * (700 / 4 + 3));
        const std::vector<double> values = labelValues(bar);
        ASSERT_GE(values.size(), 3u);
        EXPECT_LE(values.size(), 700u / 20 + 1);
        for (size_t k = 0; k < values.size(); ++k)
        {
            // Each label a whole multiple of the round step, one step on
            // from the last, its tick inside the view.
            EXPECT_DOUBLE_EQ(std::fmod(values[k], c.step), 0.0) << values[k];
            if (k > 0)
            {
                EXPECT_NEAR(std::fabs(values[k] - values[k - 1]), c.step, 1e-6);
            }
            const float y = bar.labelTicks[2 * k].y;
            // (Ticks are floats: at 500 km they are good to 1/32 m.)
            EXPECT_GE(y, c.low - 0.1);
            EXPECT_LE(y, c.high + 0.1);
            EXPECT_FLOAT_EQ(y, c.elevations ? values[k] : c.top - values[k]);
        }
        // The axis line spans the whole scale, seen or not.
        EXPECT_FLOAT_EQ(bar.baseTicks[bar.baseTicks.size() - 2].y,
                        c.elevations ? std::floor(c.top + 1.0) : c.top);
    }
}

TEST(ScaleBar, HorizontalTicksOnlyWhereTheViewLooks)
{
    CScaleBar bar = section(2e6);
    CScaleBar::Window w;
    w.left = 500000.0;
    w.right = 520000.0;
    w.pixelsPerUnitX = 800.0 / 20000.0;
    w.labelRoomX = 100.0;
    bar.computeTickPoints(false, 1.0f, 2.0f, false, 1.0f, w);
    ASSERT_GT(bar.labelCountHor, 2u);
    EXPECT_LE(bar.labelCountHor, 9u);
    for (size_t k = 0; k < bar.labelCountHor; ++k)
    {
        const double d = std::stod(toUtf8(bar.horizontalLabel(k)));
        EXPECT_DOUBLE_EQ(std::fmod(d, 5000.0), 0.0) << d; // 2500 units fit 100 pixels; 5000 is round
        const float x = bar.labelTicks[2 * (bar.labelCount + k)].x;
        EXPECT_FLOAT_EQ(x, static_cast<float>(d + 10.0));
        EXPECT_GE(x, 500000.0f);
        EXPECT_LE(x, 520000.0f);
    }
}
