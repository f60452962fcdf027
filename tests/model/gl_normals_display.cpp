// The normals display of a surface in a real 3D canvas: one line per corner
// along its normal, from the corner, as long as the setting asks, coloured
// from the first normal colour at the corner to the second at the tip; for
// surfaces drawn with shared vertices and with a vertex per corner; and the
// same picture however often it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "TSurfFixtures.h"
#include "model/CProject.h"
#include "model/CTriangleMesh.h"
#include "tests/support/CanvasTestFrame.h"
#include "tests/support/ProjectScene.h"
#include "tests/support/TestLog.h"
#include "model/WxUtf8.h"

using namespace tsurf_fixtures;

namespace
{
const int W = 240;
const int H = 180;

// A square 1000 x 1000 whose elevation rises by half a unit per unit of x:
// its normal leans against x, so from the front it stands up leaning left.
// Coordinates as (x, elevation, northing).
std::string tiltedSquare()
{
    std::string s = "GOCAD TSurf 1\nHEADER {\nname:tilted\n*solid*color:0.8 0.6 0.3 1\n}\n";
    const int xs[4] = {0, 1000, 1000, 0};
    const int ns[4] = {0, 0, 1000, 1000};
    for (int i = 0; i < 4; ++i)
        s += "VRTX " + std::to_string(i + 1) + " " + std::to_string(500000 + xs[i]) + " " +
             std::to_string(xs[i] / 2) + " " + std::to_string(6000000 + ns[i]) + "\n";
    return s + "TRGL 1 2 3\nTRGL 1 3 4\nEND\n";
}

struct Scene : ProjectScene
{
    Scene() : ProjectScene(W, H) {}
};

// The normals pass alone on black; the picture read back.
std::vector<unsigned char> drawNormals(Scene& s)
{
    return s.drawPass(-1, CBasicOpenGLWindow::PASS_NORMALS);
}

struct Segment
{
    glm::vec2 from, to;
};

// The window positions of the line that the corner at p with normal n must
// get: from p to p + length x the unit normal, in scene units, through the
// active camera's matrices (the layer's model translation, which the pass
// leaves set).
Segment expectedLine(COGLCamera& camera, const glm::vec3& p, const glm::vec3& n, float length)
{
    const glm::mat4 mv = camera.view * camera.model;
    const glm::vec4 viewport = camera.viewportOrSize();
    return {glm::vec2(glm::project(p, mv, camera.projection, viewport)),
            glm::vec2(glm::project(p + glm::normalize(n) * length, mv, camera.projection, viewport))};
}

float distanceToSegment(const glm::vec2& q, const Segment& s)
{
    const glm::vec2 d = s.to - s.from;
    const float t = std::clamp(glm::dot(q - s.from, d) / std::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
    return glm::length(q - (s.from + t * d));
}

const unsigned char* pixel(const std::vector<unsigned char>& px, int x, int y)
{
    return &px[4 * (static_cast<size_t>(y) * W + static_cast<size_t>(x))];
}

bool lit(const unsigned char* p)
{
    return p[0] + p[1] + p[2] > 60;
}

// The lit pixel nearest to q within 1.5 pixels, or null.
const unsigned char* litNear(const std::vector<unsigned char>& px, const glm::vec2& q)
{
    const unsigned char* best = nullptr;
    float bestDistance = 1.5f;
    for (int y = static_cast<int>(q.y) - 2; y <= static_cast<int>(q.y) + 2; ++y)
        for (int x = static_cast<int>(q.x) - 2; x <= static_cast<int>(q.x) + 2; ++x)
        {
            if (x < 0 || y < 0 || x >= W || y >= H || !lit(pixel(px, x, y)))
                continue;
            const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - q);
            if (d <= bestDistance)
            {
                bestDistance = d;
                best = pixel(px, x, y);
            }
        }
    return best;
}

// Every lit pixel lies on one of the lines; every line is drawn along its
// whole length, green (the first normal colour) at the corner and blue (the
// second) at the tip.
void expectExactlyTheLines(const std::vector<unsigned char>& px, const std::vector<Segment>& lines)
{
    size_t drawn = 0, stray = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            if (!lit(pixel(px, x, y)))
                continue;
            ++drawn;
            float nearest = 1e9f;
            for (const Segment& s : lines)
                nearest = std::min(nearest, distanceToSegment(glm::vec2(x + 0.5f, y + 0.5f), s));
            stray += nearest > 1.5f ? 1 : 0;
        }
    EXPECT_GT(drawn, 40u);
    EXPECT_EQ(stray, 0u) << "lit pixels off the normal lines";
    for (const Segment& s : lines)
    {
        ASSERT_GT(glm::length(s.to - s.from), 20.0f);
        for (float t = 0.1f; t < 0.95f; t += 0.1f)
        {
            const unsigned char* p = litNear(px, s.from + t * (s.to - s.from));
            ASSERT_NE(p, nullptr) << "gap at " << t << " of the line from (" << s.from.x << ", " << s.from.y
                                  << ") to (" << s.to.x << ", " << s.to.y << ")";
            if (t < 0.25f)
            {
                EXPECT_GT(p[1], p[2] + 100) << "not green near the corner";
            }
            if (t > 0.75f)
            {
                EXPECT_GT(p[2], p[1] + 100) << "not blue near the tip";
            }
        }
    }
}

// The lines the layer's corners must get: every corner's normal (the face
// normal or a corner normal of its own) from its vertex.
std::vector<Segment> expectedLines(Scene& s, const CTriangleLayer& layer, float length)
{
    COGLCamera& camera = *s.t.canvas()->getActiveCamera();
    std::vector<Segment> lines;
    for (const CTriangle& t : layer.triangles)
    {
        const int corners[3] = {t.a, t.b, t.c};
        for (int k = 0; k < 3; ++k)
            lines.push_back(expectedLine(camera, layer.vertices[static_cast<size_t>(corners[k])], t.cornerNormal(k),
                                         length));
    }
    return lines;
}
} // namespace

TEST(NormalsDisplay, OneLinePerCornerAlongItsNormalInBothLayoutsAndTheSameEveryTime)
{
    TestLog::instance().clear();
    Scene s;
    ASSERT_TRUE(s.t.ok());
    ASSERT_EQ(s.project.importMesh(toWx(writeFile("tilted.ts", tiltedSquare())), false, true), 0);
    CTriangleLayer& layer = *s.project.objects.getMesh(0)->layers.at(0);
    CBasicOpenGLWindow* c = s.t.canvas();
    const float length = 400.0f;
    s.t.config().normLengthFak = length;
    c->selectCamera(2, false);
    ASSERT_EQ(c->getActiveCamera()->type, COGLCamera::FrontBack);

    // The lines of every corner, drawn the same way again and again.
    auto expectNormalLines = [&](const char* layout) {
        SCOPED_TRACE(layout);
        const std::vector<unsigned char> first = drawNormals(s);
        CanvasTestFrame::saveWhenAsked(first, W, H, std::string("normals_") + layout + ".png");
        expectExactlyTheLines(first, expectedLines(s, layer, length));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(drawNormals(s) == first) << "draw " << i + 2 << " differs from the first";
    };
    // Shared vertices: the corners take the face normal.
    ASSERT_TRUE(layer.gl.sharedVertices());
    expectNormalLines("shared");

    // Corner normals of their own (leaning right): a vertex per corner.
    for (CTriangle& t : layer.triangles)
        for (int k = 0; k < 3; ++k)
            t.setCornerNormal(k, glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f)));
    ASSERT_TRUE(layer.createBuffers());
    ASSERT_FALSE(layer.gl.sharedVertices());
    expectNormalLines("corners");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
}

TEST(NormalsDisplay, WholeFramesWithNormalsAreTheSameEveryTimeAndLeaveLinesSmoothed)
{
    Scene s;
    ASSERT_TRUE(s.t.ok());
    ASSERT_EQ(s.project.importMesh(toWx(writeFile("tilted.ts", tiltedSquare())), false, true), 0);
    CBasicOpenGLWindow* c = s.t.canvas();
    s.t.config().normLengthFak = 400.0;
    const std::vector<unsigned char> without = s.t.renderAndRead(0, 0, W, H);
    s.t.config().renderNormals = true;
    for (int camera : {0, 2})
    {
        SCOPED_TRACE(camera);
        c->selectCamera(camera, false);
        const std::vector<unsigned char> first = s.t.renderAndRead(0, 0, W, H);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(s.t.renderAndRead(0, 0, W, H) == first) << "frame " << i + 2 << " differs from the first";
    }
    EXPECT_FALSE(s.t.renderAndRead(0, 0, W, H) == without);
    // The other lines of the view are smoothed as before.
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
}
