// A two-layer TSurf surface imported through the project into a real 3D
// canvas: it fits the cameras once, renders in its layer colours where it
// lies in the top view, and draws in the points, faces and normals passes.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/image.h>

#include "TSurfFixtures.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/CTriangleMesh.h"
#include "tests/support/CanvasTestFrame.h"
#include "tests/support/ProjectScene.h"
#include "tests/support/TestLog.h"
#include "model/WxUtf8.h"

using namespace tsurf_fixtures;

namespace
{
const int W = 320;
const int H = 240;

// Two squares side by side: "red" x 0..1000 at elevation 0, "blue" x
// 2000..3000 at elevation 10, both 1000 deep (the orthographic views look
// from 1000 units away, so the scene is made large enough to be in range).
std::string twoSquares()
{
    auto square = [](const std::string& name, const std::string& colour, int x0, int elev) {
        std::string s = "GOCAD TSurf 1\nHEADER {\nname:" + name + "\n*solid*color:" + colour + "\n}\n";
        const int xs[4] = {x0, x0 + 1000, x0 + 1000, x0};
        const int ns[4] = {0, 0, 1000, 1000};
        for (int i = 0; i < 4; ++i)
            s += "VRTX " + std::to_string(i + 1) + " " + std::to_string(500000 + xs[i]) + " " +
                 std::to_string(elev) + " " + std::to_string(6000000 + ns[i]) + "\n";
        return s + "TRGL 1 2 3\nTRGL 1 3 4\nEND\n";
    };
    return square("red", "1 0 0 1", 0, 0) + square("blue", "0 0 1 1", 2000, 10);
}

struct Scene : ProjectScene
{
    Scene() : ProjectScene(W, H) {}
};

size_t countDifferent(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 30)
            ++n;
    return n;
}

} // namespace

TEST(SurfaceRender, TwoLayersShowTheirColoursInTheTopView)
{
    TestLog::instance().clear();
    Scene s;
    ASSERT_TRUE(s.t.ok());
    CBasicOpenGLWindow* c = s.t.canvas();
    const std::string file = writeFile("squares.ts", twoSquares());
    ASSERT_EQ(s.project.importMesh(toWx(file), false, true), 0);
    CTriangleMesh* mesh = s.project.objects.getMesh(0);
    ASSERT_EQ(mesh->layers.size(), 2u);
    for (const CTriangleLayer* l : mesh->layers)
    {
        EXPECT_NE(l->gl.vertexArray, 0u);
        EXPECT_EQ(l->gl.indexCount, 6);
        EXPECT_NE(l->gl.texture, 0u);
    }
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();

    ASSERT_TRUE(c->selectTopCamera(true));
    std::vector<unsigned char> px = s.t.renderAndRead(0, 0, W, H);
    s.project.objects.showSurfaces = false;
    const std::vector<unsigned char> empty = s.t.renderAndRead(0, 0, W, H);
    s.project.objects.showSurfaces = true;

    CanvasTestFrame::saveWhenAsked(px, W, H, "surface_top.png");

    // Red pixels on the left, blue ones on the right, background between.
    double redX = 0, blueX = 0;
    int reds = 0, blues = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const unsigned char* p = &px[4 * (y * W + x)];
            if (p[0] > 120 && p[1] < 60 && p[2] < 60)
            {
                redX += x;
                ++reds;
            }
            else if (p[2] > 120 && p[0] < 60 && p[1] < 60)
            {
                blueX += x;
                ++blues;
            }
        }
    EXPECT_GT(reds, 1000);
    EXPECT_GT(blues, 1000);
    if (reds && blues)
    {
        EXPECT_LT(redX / reds, W / 2.0);
        EXPECT_GT(blueX / blues, W / 2.0);
    }
    EXPECT_GT(countDifferent(px, empty), 2000u);
}

TEST(SurfaceRender, EveryPassDrawsAndFirstSurfaceFitsCamerasOnce)
{
    Scene s;
    ASSERT_TRUE(s.t.ok());
    CBasicOpenGLWindow* c = s.t.canvas();
    COGLCamera& cam0 = c->getCameras().at(0);
    cam0.setEye(5.0f, 6.0f, 7.0f);
    const glm::mat4 viewBefore = cam0.view;
    ASSERT_EQ(s.project.importMesh(toWx(writeFile("p1.ts", twoSquares())), false, true), 0);
    const glm::vec3 eyeAfterFirst = cam0.eye;
    EXPECT_NE(cam0.view, viewBefore);  // the first surface fits every camera

    cam0.setEye(1.0f, 2.0f, 3.0f);
    const glm::vec3 moved = cam0.eye;
    ASSERT_EQ(s.project.importMesh(toWx(writeFile("p2.ts", twoSquares())), false, true), 1);
    EXPECT_EQ(cam0.eye, moved);  // a second one leaves them alone
    (void)eyeAfterFirst;

    auto drawnPixels = [&](int pass) {
        const int texture = pass == CBasicOpenGLWindow::PASS_POINTS ? static_cast<int>(c->getPointColourTexture()) : -1;
        std::vector<unsigned char> img = s.drawPass(texture, pass);
        std::vector<unsigned char> opaqueBlack = img;
        for (size_t i = 0; i < opaqueBlack.size(); i += 4)
            opaqueBlack[i] = opaqueBlack[i + 1] = opaqueBlack[i + 2] = 0;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return countDifferent(img, opaqueBlack);
    };
    ASSERT_TRUE(c->selectTopCamera(true));
    EXPECT_GT(drawnPixels(CBasicOpenGLWindow::PASS_POINTS), 20u);
    EXPECT_GT(drawnPixels(CBasicOpenGLWindow::PASS_FACES), 20u);
    // The flat squares' normals point straight at the top view: seen end-on
    // they have no length and draw nothing (no stray strokes either).
    EXPECT_EQ(drawnPixels(CBasicOpenGLWindow::PASS_NORMALS), 0u);
    // From the front they stand up as lines.
    c->selectCamera(2, false);
    ASSERT_EQ(c->getActiveCamera()->type, COGLCamera::FrontBack);
    EXPECT_GT(drawnPixels(CBasicOpenGLWindow::PASS_NORMALS), 20u);
    // An invisible mesh draws nothing.
    s.project.objects.getMesh(0)->visible = false;
    s.project.objects.getMesh(1)->visible = false;
    std::vector<unsigned char> img = s.drawPass(-1, CBasicOpenGLWindow::PASS_FACES);
    std::vector<unsigned char> opaqueBlack = img;
    for (size_t i = 0; i < opaqueBlack.size(); i += 4)
        opaqueBlack[i] = opaqueBlack[i + 1] = opaqueBlack[i + 2] = 0;
    EXPECT_EQ(countDifferent(img, opaqueBlack), 0u);
}

TEST(SurfaceRender, RemovalFreesGLNamesAndExplosionUsesTheCanvas)
{
    Scene s;
    ASSERT_TRUE(s.t.ok());
    CBasicOpenGLWindow* c = s.t.canvas();
    ASSERT_EQ(s.project.importMesh(toWx(writeFile("r.ts", twoSquares())), false, true), 0);
    CTriangleMesh* mesh = s.project.objects.getMesh(0);
    CTriangleLayer* blue = mesh->layers[1];

    c->explosionValue = 50.0f;
    blue->explosionLevel = 2;
    s.project.objects.updateBoundingBox();
    EXPECT_DOUBLE_EQ(blue->boundingBox.getVerticalOffset(), 100.0);
    EXPECT_DOUBLE_EQ(s.project.objects.sceneBox.maximum.y, 110.0);

    // Rebuilding frees the names held before.
    s.t.makeCurrent();
    const GLuint oldVao = blue->gl.vertexArray;
    const GLuint oldBuffer = blue->gl.positionBuffer;
    ASSERT_TRUE(blue->createBuffers());
    EXPECT_FALSE(glIsBuffer(oldBuffer) && oldBuffer != blue->gl.positionBuffer &&
                 oldBuffer != blue->gl.colourBuffer && oldBuffer != blue->gl.normalBuffer &&
                 oldBuffer != blue->gl.indexBuffer);
    (void)oldVao;

    const GLuint vao = blue->gl.vertexArray;
    const GLuint tex = blue->gl.texture;
    s.project.objects.removeLayer(blue);
    s.t.makeCurrent();
    EXPECT_FALSE(glIsVertexArray(vao));
    EXPECT_FALSE(glIsTexture(tex));
    EXPECT_EQ(blue->gl.vertexArray, 0u);
    s.project.objects.releaseRemoved();

    CTriangleLayer* red = mesh->layers[0];
    const GLuint redVao = red->gl.vertexArray;
    s.project.objects.removeMesh(mesh);
    s.t.makeCurrent();
    EXPECT_FALSE(glIsVertexArray(redVao));
    s.project.objects.releaseRemoved();
}

TEST(SurfaceRender, AnaglyphImagesShowSurfacesAndGridsToBothEyes)
{
    Scene s;
    ASSERT_TRUE(s.t.ok());
    CBasicOpenGLWindow* c = s.t.canvas();
    s.t.config().bgColour = wxS("rgb(0,0,0)");
    c->updateColours();
    // A white square on the left, a white grid of the same size on the right.
    std::string square = "GOCAD TSurf 1\nHEADER {\nname:white\n*solid*color:1 1 1 1\n}\n"
                         "VRTX 1 500000 0 6000000\nVRTX 2 501000 0 6000000\n"
                         "VRTX 3 501000 0 6001000\nVRTX 4 500000 0 6001000\nTRGL 1 2 3\nTRGL 1 3 4\nEND\n";
    ASSERT_EQ(s.project.importMesh(toWx(writeFile("white.ts", square)), false, true), 0);
    std::string grid = "ncols 11\nnrows 11\nxllcorner 502000\nyllcorner 6000000\ncellsize 100\n"
                       "NODATA_value -9999\n";
    for (int row = 0; row < 11; ++row)
        grid += "0 0 0 0 0 0 0 0 0 0 0\n";
    ASSERT_EQ(s.project.importGrid(toWx(writeFile("white.asc", grid))), 0);
    s.t.makeCurrent();
    s.project.objects.getGrid(0)->setColour(255, 255, 255);

    ASSERT_TRUE(c->selectTopCamera(true));
    c->getActiveCamera()->anaglyph = true;
    const wxString file = toWx(writeFile("anaglyph.png", ""));
    ASSERT_TRUE(c->renderToImage(c->getActiveCameraIndex(), W, H, file, false));
    wxImage img(file, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(img.IsOk());

    // Each half holds its object in the left eye's red and the right eye's
    // green and blue.
    for (int half = 0; half < 2; ++half)
    {
        SCOPED_TRACE(half == 0 ? "surface" : "grid");
        int red = 0, cyan = 0;
        for (int y = 0; y < H; ++y)
            for (int x = half * W / 2; x < (half + 1) * W / 2; ++x)
            {
                if (img.GetRed(x, y) > 150)
                    ++red;
                if (img.GetGreen(x, y) > 150 && img.GetBlue(x, y) > 150)
                    ++cyan;
            }
        EXPECT_GT(red, 1000);
        EXPECT_GT(cyan, 1000);
    }
}
