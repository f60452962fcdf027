// Scale-bar layout: tick positions, label counts and label texts of the
// borehole and cross-section examples, and steps that would loop forever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/CScaleBar.h"
#include "../support/RecordingDisplay.h"

namespace
{
CScaleBar borehole(double top, double depth)
{
    CScaleBar bar;
    bar.top = top;
    bar.length = depth;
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
    EXPECT_EQ(bar.verticalLabel(0, false), "0.00");
    EXPECT_EQ(bar.verticalLabel(1, false), "5.00");
    EXPECT_EQ(bar.verticalLabel(20, false), "100.00");
    EXPECT_FLOAT_EQ(bar.labelTicks[2].y, 245.3f);
}

TEST(ScaleBar, BoreholeElevationLabels)
{
    CScaleBar bar = borehole(250.3, 100.0);
    bar.computeTickPoints(true, 2.0f, 4.0f, true, 1.0f);
    ASSERT_EQ(bar.labelCount, 21u);
    EXPECT_FLOAT_EQ(bar.labelTicks[0].y, 251.0f);
    EXPECT_FLOAT_EQ(bar.labelTicks[40].y, 151.0f);
    EXPECT_EQ(bar.verticalLabel(0, true), "251.00");
    EXPECT_EQ(bar.verticalLabel(1, true), "246.00");
    EXPECT_EQ(bar.verticalLabel(20, true), "151.00");
}

TEST(ScaleBar, CrossSectionHorizontalTicks)
{
    CScaleBar bar;
    bar.top = 100.0;
    bar.length = 50.0;
    bar.axisX = 10.0;
    bar.lengthHor = 2300.0;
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
    EXPECT_EQ(bar.horizontalLabel(0), "0.00");
    EXPECT_EQ(bar.horizontalLabel(2), "2000.00");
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
        EXPECT_EQ(bar.verticalLabel(1, false), "1.00");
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
        bar.drawLabels(false, nullptr, camera(), c.borehole);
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
    // The short borehole (500 down to 400, 5 units between labels) keeps
    // its labels on whole multiples of the step, from the top.
    RecordingDisplay display;
    display.cameraSize = glm::ivec2(800, 600);
    CScaleBar bar;
    bar.canvas = &display;
    bar.top = 500.0;
    bar.length = 100.0;
    bar.computeTickPoints(false, 7.0f, 12.0f, true, 1.0f);
    bar.drawLabels(false, nullptr, camera(), true);
    const std::vector<DrawnLabel> labels = drawnLabels(display);
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, "0.00");
    EXPECT_EQ(labels[1].text, "25.00");
}
