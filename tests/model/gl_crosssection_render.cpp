// A cross section's line on a real 3D canvas: in the top view it is drawn
// in the section's colour along its points, over the surface, and nowhere
// else; a hidden section draws nothing of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TSurfFixtures.h"
#include "model/CCrossSection.h"
#include "model/CProject.h"
#include "tests/support/CanvasTestFrame.h"
#include "tests/support/TestLog.h"
#include "model/WxUtf8.h"

namespace
{
const int W = 320;
const int H = 240;

// A blue square, R 500000..501000, H 6000000..6001000, at elevation 0
// (vertices as R, elevation, H: read without swapping).
std::string blueSquare()
{
    return "GOCAD TSurf 1\nHEADER {\nname:ground\n*solid*color:0 0 1 1\n}\n"
           "VRTX 1 500000 0 6000000\nVRTX 2 501000 0 6000000\nVRTX 3 501000 0 6001000\n"
           "VRTX 4 500000 0 6001000\nTRGL 1 2 3\nTRGL 1 3 4\nEND\n";
}

bool red(const unsigned char* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }

double distanceToSegment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b)
{
    const glm::vec2 ab = b - a;
    const float t = std::max(0.0f, std::min(1.0f, glm::dot(p - a, ab) / glm::dot(ab, ab)));
    return glm::length(p - (a + t * ab));
}
} // namespace

TEST(CrossSectionRender, LineShowsInItsColourAlongItsPathInTheTopView)
{
    TestLog::instance().clear();
    CanvasTestFrame t(W, H);
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* canvas = t.canvas();
    CProject project;
    project.configuration = &t.config();
    project.objects.canvas = canvas;
    project.objects.configuration = &t.config();
    canvas->objects = &project.objects;
    ASSERT_EQ(project.importMesh(toWx(tsurf_fixtures::writeFile("ground.ts", blueSquare())), false,
                                 true),
              0);

    // An L over the square: east along its southern part, then north.
    t.makeCurrent();
    auto* section = new CCrossSection();
    project.objects.addCrossSection(section);
    section->createBuffers();
    section->setColour(255, 0, 0);
    const double r0 = project.referenceR, h0 = project.referenceH;
    const glm::vec2 mapPoints[] = {{500200, 6000300}, {500800, 6000300}, {500800, 6000800}};
    for (const glm::vec2& m : mapPoints)
    {
        CLinePoint p;
        p.x = static_cast<float>(m.x - r0);
        p.z = static_cast<float>(h0 - m.y);
        section->addLinePoint(p);
    }
    section->updateLine();
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();

    // The picture without the section first: the axis gizmo has red too.
    ASSERT_TRUE(canvas->selectTopCamera(true));
    section->render = false;
    const std::vector<unsigned char> hidden = t.renderAndRead(0, 0, W, H);
    section->render = true;
    const std::vector<unsigned char> px = t.renderAndRead(0, 0, W, H);
    // Red where the hidden section left none.
    auto drawnRed = [&](int x, int y) {
        const size_t i = 4 * static_cast<size_t>(y * W + x);
        return red(&px[i]) && !red(&hidden[i]);
    };
    CanvasTestFrame::saveWhenAsked(px, W, H, "section_line_top.png");

    // The points in window pixels (bottom row 0, as read back).
    COGLCamera* camera = canvas->getActiveCamera();
    const glm::vec3 centre = canvas->getSceneCentre();
    canvas->setViewMatrices(camera);
    std::vector<glm::vec2> window;
    for (const CLinePoint& p : section->linePoints)
    {
        const glm::vec3 w = canvas->projectToWindow(camera, glm::vec3(p.x, p.y, p.z) - centre);
        window.emplace_back(w.x, w.y);
    }
    const double pathLength = glm::length(window[1] - window[0]) + glm::length(window[2] - window[1]);
    ASSERT_GT(pathLength, 100.0) << "the line spans a good part of the view";

    // Along the path: a red pixel within a pixel of nearly every step.
    auto redNear = [&](const glm::vec2& q) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int x = static_cast<int>(std::lround(q.x)) + dx, y = static_cast<int>(std::lround(q.y)) + dy;
                if (x >= 0 && y >= 0 && x < W && y < H && drawnRed(x, y))
                    return true;
            }
        return false;
    };
    int steps = 0, hits = 0;
    for (size_t k = 0; k + 1 < window.size(); ++k)
    {
        const int n = static_cast<int>(glm::length(window[k + 1] - window[k]));
        for (int i = 2; i + 2 < n; ++i, ++steps)
            hits += redNear(window[k] + (window[k + 1] - window[k]) * (static_cast<float>(i) / n)) ? 1 : 0;
    }
    EXPECT_GT(hits, steps * 9 / 10) << hits << " of " << steps;

    // Elsewhere: red only on the path or in the point names beside the
    // points (at most a name's size away).
    int stray = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            if (!drawnRed(x, y))
                continue;
            const glm::vec2 q(x, y);
            const bool onPath = distanceToSegment(q, window[0], window[1]) <= 2.0 ||
                                distanceToSegment(q, window[1], window[2]) <= 2.0;
            bool byName = false;
            for (const glm::vec2& w : window)
                byName = byName || (q.x >= w.x - 2 && q.x <= w.x + 4 + 2 * section->fontSize && q.y >= w.y - 2 &&
                                    q.y <= w.y + 4 + 2 * section->fontSize);
            if (!onPath && !byName)
                ++stray;
        }
    EXPECT_EQ(stray, 0);

    // Each point's name stands beside it, off the line: up and to the right
    // of the point. (The thin strokes of small text blend with the blue
    // ground: red ink is any pixel where red shows.)
    auto redInk = [](const unsigned char* p) { return p[0] > 120 && p[1] < 100; };
    auto inked = [&](int x, int y) {
        const size_t i = 4 * static_cast<size_t>(y * W + x);
        return redInk(&px[i]) && !redInk(&hidden[i]);
    };
    for (size_t k = 0; k < window.size(); ++k)
    {
        int namePixels = 0;
        for (int y = static_cast<int>(window[k].y) + 2; y < std::min(H, static_cast<int>(window[k].y) + 24); ++y)
            for (int x = static_cast<int>(window[k].x) + 3; x < std::min(W, static_cast<int>(window[k].x) + 24); ++x)
                if (inked(x, y) && distanceToSegment(glm::vec2(x, y), window[0], window[1]) > 2.0 &&
                    distanceToSegment(glm::vec2(x, y), window[1], window[2]) > 2.0)
                    ++namePixels;
        EXPECT_GT(namePixels, 3) << section->linePoints[k].name;
    }

    // The section shows over the square: blue around the path's corner.
    const glm::vec2 inside = window[1] + glm::vec2(-10.0f, 10.0f);
    const unsigned char* ground = &px[4 * (static_cast<int>(inside.y) * W + static_cast<int>(inside.x))];
    EXPECT_GT(ground[2], 150) << int(ground[0]) << "," << int(ground[1]) << "," << int(ground[2]);

    t.makeCurrent();
    project.clear();
    canvas->objects = nullptr;
}
