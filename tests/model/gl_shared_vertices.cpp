// Surfaces drawn with shared vertices (positions per vertex, each
// triangle's face normal on a last corner of its own) against the same
// surfaces drawn with a vertex per corner: the pictures are alike (edges may
// round to the neighbouring pixel) in every render mode, in the top and in a
// perspective view, after a recolour by a ramp and after an edit that
// uploads again; the faces program of shared vertices clips at the window
// and at the near plane, takes point lights (also with lines, and after a
// frame lit by directional light alone) and any canvas size; a surface
// with corner normals of its own keeps a vertex per corner and is drawn
// smooth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TSurfFixtures.h"
#include "model/CColourRamp.h"
#include "model/CProject.h"
#include "model/CTriangleMesh.h"
#include "view3d/CLightSource.h"
#include "view3d/COGLLighting.h"
#include "tests/support/CanvasTestFrame.h"
#include "tests/support/PerCornerUpload.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/ProjectScene.h"
#include "tests/support/TestLog.h"
#include "model/WxUtf8.h"

using namespace tsurf_fixtures;

namespace
{
const int W = 240;
const int H = 180;

// A 13 x 13 vertex hill (288 triangles), steep enough that its faces catch
// the light at many angles, 2400 units across.
std::string hill()
{
    std::string s = "GOCAD TSurf 1\nHEADER {\nname:hill\n*solid*color:0.8 0.6 0.3 1\n}\n";
    const int n = 13;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            const double x = 200.0 * i, y = 200.0 * j;
            const double z = 300.0 * std::sin(0.7 * i) * std::cos(0.5 * j) + 20.0 * i;
            s += "VRTX " + std::to_string(j * n + i + 1) + " " + std::to_string(500000.0 + x) + " " +
                 std::to_string(6000000.0 + y) + " " + std::to_string(z) + "\n";
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i)
        {
            const int a = j * n + i + 1, b = a + 1, c = a + n, d = c + 1;
            s += "TRGL " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(d) + "\n";
            s += "TRGL " + std::to_string(a) + " " + std::to_string(d) + " " + std::to_string(c) + "\n";
        }
    return s + "END\n";
}

struct Scene : ProjectScene
{
    Scene() : ProjectScene(W, H) {}
};

// The pictures of every render mode in the top view and in the perspective
// view of camera 0, one after the other.
std::vector<std::vector<unsigned char>> pictures(Scene& s)
{
    CBasicOpenGLWindow* c = s.t.canvas();
    std::vector<std::vector<unsigned char>> out;
    for (const bool top : {true, false})
    {
        if (top)
            c->selectTopCamera(true);
        else
            c->selectCamera(0, false);
        for (int mode : {CBasicOpenGLWindow::RENDER_FACES, CBasicOpenGLWindow::RENDER_FACES_LINES,
                         CBasicOpenGLWindow::RENDER_LINES, CBasicOpenGLWindow::RENDER_POINTS})
        {
            c->renderMode = mode;
            out.push_back(s.t.renderAndRead(0, 0, W, H));
        }
    }
    c->renderMode = CBasicOpenGLWindow::RENDER_FACES;
    return out;
}

void expectPicturesAlike(const std::vector<std::vector<unsigned char>>& shared,
                         const std::vector<std::vector<unsigned char>>& corners)
{
    ASSERT_EQ(shared.size(), corners.size());
    for (size_t k = 0; k < shared.size(); ++k)
        EXPECT_TRUE(picturesAlike(shared[k], corners[k], W, H)) << "picture " << k;
}
} // namespace

TEST(SharedVertices, DrawAlikeAVertexPerCorner)
{
    TestLog::instance().clear();
    Scene s;
    ASSERT_TRUE(s.t.ok());
    ASSERT_EQ(s.project.importMesh(toWx(writeFile("hill.ts", hill())), false, true), 0);
    CTriangleLayer& layer = *s.project.objects.getMesh(0)->layers.at(0);
    ASSERT_TRUE(layer.gl.sharedVertices());
    EXPECT_EQ(layer.gl.indexCount, 3 * 288);
    EXPECT_EQ(layer.gl.pointIndexCount, 169);

    const std::vector<std::vector<unsigned char>> shared = pictures(s);
    CanvasTestFrame::saveWhenAsked(shared[4], W, H, "shared_perspective.png");
    // The hill is lit at many angles in the perspective view.
    EXPECT_GT(distinctColours(shared[4]), 40u);
    // Shared vertices are drawn by their own programs: faces alone without
    // a geometry stage (609), faces with lines through one (610). A program
    // draws the same picture every time, lit already in the frame that
    // built it (the first of pictures()).
    CBasicOpenGLWindow* c = s.t.canvas();
    c->selectTopCamera(true);
    EXPECT_TRUE(s.t.renderAndRead(0, 0, W, H) == shared[0]);
    EXPECT_EQ(c->lastFacesProgram(), IDisplay::PROGRAM_FACES_SHARED);
    c->selectCamera(0, false);
    EXPECT_TRUE(s.t.renderAndRead(0, 0, W, H) == shared[4]);
    c->renderMode = CBasicOpenGLWindow::RENDER_FACES_LINES;
    EXPECT_TRUE(s.t.renderAndRead(0, 0, W, H) == shared[5]);
    EXPECT_EQ(c->lastFacesProgram(), IDisplay::PROGRAM_LINE_FACE_SHARED);
    c->renderMode = CBasicOpenGLWindow::RENDER_FACES;
    uploadPerCorner(layer);
    expectPicturesAlike(shared, pictures(s));
    s.t.renderAndRead(0, 0, W, H);
    EXPECT_EQ(c->lastFacesProgram(), IDisplay::PROGRAM_FACES);

    // Coloured by a ramp: per vertex on shared vertices, per corner else.
    CColourRamp ramp;
    ASSERT_TRUE(ramp.setStops({{RampColour{0, 0, 255}, -300.0}, {RampColour{255, 255, 0}, 500.0}}));
    ASSERT_TRUE(ramp.createGradient());
    ASSERT_TRUE(layer.createBuffers());
    ASSERT_TRUE(layer.gl.sharedVertices());
    s.project.objects.getMesh(0)->setColourRamp(ramp);
    EXPECT_EQ(layer.rampColours().size(), 3 * layer.sharedOrder().vertexCount());
    const std::vector<std::vector<unsigned char>> rampShared = pictures(s);
    s.t.renderAndRead(0, 0, W, H);
    EXPECT_EQ(c->lastFacesProgram(), IDisplay::PROGRAM_FACES_SHARED);
    EXPECT_FALSE(picturesAlike(rampShared[0], shared[0], W, H));
    uploadPerCorner(layer);
    EXPECT_EQ(layer.rampColours().size(), 9 * layer.triangles.size());
    expectPicturesAlike(rampShared, pictures(s));

    // An edit that uploads again: triangles taken out leave a hole in both
    // layouts alike.
    layer.triangles.erase(layer.triangles.begin() + 96, layer.triangles.begin() + 144);
    ASSERT_TRUE(layer.createBuffers());
    layer.applyColourRamp(nullptr);
    ASSERT_TRUE(layer.gl.sharedVertices());
    EXPECT_EQ(layer.gl.indexCount, 3 * 240);
    const std::vector<std::vector<unsigned char>> edited = pictures(s);
    EXPECT_FALSE(picturesAlike(edited[4], rampShared[4], W, H));
    uploadPerCorner(layer);
    expectPicturesAlike(edited, pictures(s));
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
}

// The faces program of shared vertices draws in ordinary clip space, so it
// draws alike the per-corner program wherever that one draws: on a canvas of
// odd size, zoomed in until the hill leaves the window, with the camera
// among the hills (triangles cut by the near plane and behind the eye), and
// lit by a point light, which needs the position of every fragment.
TEST(SharedVertices, FacesProgramClipsAndTakesEveryLight)
{
    struct Case
    {
        const char* name;
        int width, height, zoomSteps;
        bool amongTheHills, pointLight;
        int renderMode = CBasicOpenGLWindow::RENDER_FACES;
    };
    for (const Case& k :
         {Case{"odd size", 241, 181, 0, false, false}, Case{"zoomed in", W, H, 14, false, false},
          Case{"among the hills", W, H, 0, true, false}, Case{"point light", W, H, 0, false, true},
          Case{"point light, faces and lines", W, H, 0, false, true, CBasicOpenGLWindow::RENDER_FACES_LINES}})
    {
        SCOPED_TRACE(k.name);
        ProjectScene s(k.width, k.height);
        ASSERT_TRUE(s.t.ok());
        ASSERT_EQ(s.project.importMesh(toWx(writeFile("hill.ts", hill())), false, true), 0);
        CTriangleLayer& layer = *s.project.objects.getMesh(0)->layers.at(0);
        CBasicOpenGLWindow* c = s.t.canvas();
        c->renderMode = k.renderMode;
        c->selectTopCamera(true);
        for (int i = 0; i < k.zoomSteps; ++i)
            c->getActiveCamera()->zoomStep(true, false, false);
        if (k.amongTheHills)
        {
            // Low over the western slopes, looking east along the valley.
            c->selectCamera(0, false);
            c->getActiveCamera()->setEye(-900.0f, 150.0f, 0.0f);
            c->getActiveCamera()->setTarget(600.0f, -50.0f, 200.0f);
        }
        if (k.pointLight)
        {
            // Above the middle of the hill, fading slowly: each face is lit
            // from where it lies. A frame lit by the directional light comes
            // first: the light changes kind between frames.
            c->selectCamera(0, false);
            s.t.renderAndRead(0, 0, 1, 1);
            CLightSource& light = *c->getLighting()->getLight(0);
            light.directional = false;
            light.position = glm::vec4(0.0f, 700.0f, 0.0f, 1.0f);
            light.linearAttenuation = 0.0;
            light.quadraticAttenuation = 1e-6;
        }
        const std::vector<unsigned char> shared = s.t.renderAndRead(0, 0, k.width, k.height);
        CanvasTestFrame::saveWhenAsked(shared, k.width, k.height, std::string("shared_") + k.name + ".png");
        const bool faces = k.renderMode == CBasicOpenGLWindow::RENDER_FACES;
        EXPECT_EQ(c->lastFacesProgram(),
                  faces ? IDisplay::PROGRAM_FACES_SHARED : IDisplay::PROGRAM_LINE_FACE_SHARED);
        uploadPerCorner(layer);
        const std::vector<unsigned char> corners = s.t.renderAndRead(0, 0, k.width, k.height);
        EXPECT_EQ(c->lastFacesProgram(), faces ? IDisplay::PROGRAM_FACES : IDisplay::PROGRAM_LINE_FACE);
        EXPECT_TRUE(picturesAlike(shared, corners, k.width, k.height));
        EXPECT_GT(distinctColours(shared), 20u);
    }
}

TEST(SharedVertices, CornerNormalsOfTheirOwnKeepAVertexPerCorner)
{
    Scene s;
    ASSERT_TRUE(s.t.ok());
    ASSERT_EQ(s.project.importMesh(toWx(writeFile("flat.ts", hill())), false, true), 0);
    ASSERT_EQ(s.project.importMesh(toWx(writeFile("smooth.ts", hill())), false, true), 1);
    CTriangleLayer& flat = *s.project.objects.getMesh(0)->layers.at(0);
    CTriangleLayer& smooth = *s.project.objects.getMesh(1)->layers.at(0);
    s.project.objects.getMesh(0)->visible = false;
    smooth.smoothNormals();
    ASSERT_TRUE(smooth.createBuffers());
    EXPECT_FALSE(smooth.gl.sharedVertices());
    EXPECT_EQ(smooth.gl.indexCount, 3 * 288);
    CBasicOpenGLWindow* c = s.t.canvas();
    c->selectCamera(0, false);
    const std::vector<unsigned char> smoothPx = s.t.renderAndRead(0, 0, W, H);
    CanvasTestFrame::saveWhenAsked(smoothPx, W, H, "smooth_perspective.png");

    s.project.objects.getMesh(0)->visible = true;
    s.project.objects.getMesh(1)->visible = false;
    ASSERT_TRUE(flat.gl.sharedVertices());
    const std::vector<unsigned char> flatPx = s.t.renderAndRead(0, 0, W, H);
    // The same hill covers the same pixels, shaded smoothly: it differs in
    // colour where the flat faces meet.
    size_t background = 0, covered = 0, differ = 0;
    for (size_t i = 0; i + 3 < flatPx.size(); i += 4)
    {
        const bool bgFlat = flatPx[i] == smoothPx[i] && flatPx[i] == 200 && flatPx[i + 1] == 200;
        background += bgFlat ? 1 : 0;
        covered += bgFlat ? 0 : 1;
        differ += flatPx[i] != smoothPx[i] || flatPx[i + 1] != smoothPx[i + 1] ? 1 : 0;
    }
    EXPECT_GT(covered, 2000u);
    EXPECT_GT(differ, 200u);
    EXPECT_GT(distinctColours(smoothPx), 40u);

    // The ramp colours the smooth surface per corner.
    CColourRamp ramp;
    ASSERT_TRUE(ramp.setStops({{RampColour{0, 0, 255}, -300.0}, {RampColour{255, 255, 0}, 500.0}}));
    ASSERT_TRUE(ramp.createGradient());
    s.project.objects.getMesh(0)->visible = false;
    s.project.objects.getMesh(1)->visible = true;
    s.project.objects.getMesh(1)->setColourRamp(ramp);
    EXPECT_EQ(smooth.rampColours().size(), 9 * smooth.triangles.size());
    const std::vector<unsigned char> rampPx = s.t.renderAndRead(0, 0, W, H);
    size_t recoloured = 0;
    for (size_t i = 0; i + 3 < rampPx.size(); i += 4)
        recoloured += rampPx[i] != smoothPx[i] || rampPx[i + 2] != smoothPx[i + 2] ? 1 : 0;
    EXPECT_GT(recoloured, covered / 2);
}
