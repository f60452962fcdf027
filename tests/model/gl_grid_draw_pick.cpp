// Grids drawn by the scene container in a real canvas (single colour, then
// ramp colours), and picking that moves the active camera to the nearest hit.
#include <fstream>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "../support/CanvasTestFrame.h"
#include "../support/TestLog.h"
#include "model/CColourRamp.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/CTriangleMesh.h"
#include "../support/ScratchDir.h"
#include "model/WxUtf8.h"

namespace
{
std::string writeGrid(const std::string& name, const std::string& text)
{
    std::string path = test_scratch::path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A flat 3 x 3-node grid at elevation 50 from (1000, 2000), spacing 100.
const char* kFlatGrid = "ncols 3\nnrows 3\nxllcenter 1000\nyllcenter 2000\ncellsize 100\n"
                        "50 50 50\n50 50 50\n50 50 50\n";

// Draws the grids' faces pass with a top camera looking at the scene centre
// and answers the colour at the window centre.
std::vector<unsigned char> drawTopView(CanvasTestFrame& t, CObjects& objects)
{
    CBasicOpenGLWindow* c = t.canvas();
    COGLCamera top(200, 200);
    top.type = COGLCamera::TopBottom;
    top.zoom = 0.5f;
    top.setDepthRange(1000.0f);   // the orthographic slab lies around z = 1000
    c->setCameraOverride(&top);
    t.makeCurrent();
    top.setViewport();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    top.computeProjection(true, false);
    top.computeViewMatrix(true, false);
    c->useShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE);
    objects.drawSurfaces(&top, -1, CBasicOpenGLWindow::PASS_FACES);
    c->unuseShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE);
    glFinish();
    c->setCameraOverride(nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return CanvasTestFrame::readBack(100, 100, 1, 1);
}
} // namespace

TEST(GridDraw, SingleColourThenRampColours)
{
    TestLog::instance().clear();
    CanvasTestFrame t(200, 200);
    ASSERT_TRUE(t.ok());
    CProject project;
    project.objects.canvas = t.canvas();
    t.makeCurrent();
    ASSERT_EQ(project.importGrid(toWx(writeGrid("flat.asc", kFlatGrid))), 0);
    CGrid* grid = project.objects.getGrid(0);
    ASSERT_NE(grid->gl.vertexArray, 0u);
    EXPECT_EQ(grid->triangleCount, 8);
    EXPECT_NE(grid->gl.texture, 0u);
    grid->setColour(200, 40, 30);

    auto px = drawTopView(t, project.objects);
    EXPECT_NEAR(px[0], 200, 3);
    EXPECT_NEAR(px[1], 40, 3);
    EXPECT_NEAR(px[2], 30, 3);

    CColourRamp ramp;
    ramp.setStops({{RampColour{0, 0, 255}, 0.0}, {RampColour{0, 255, 0}, 100.0}});
    ramp.createGradient();
    grid->perVertexColour = true;
    grid->setColourRamp(&ramp);
    int r, g, b;
    ramp.getColour(50.0, r, g, b);
    px = drawTopView(t, project.objects);
    EXPECT_NEAR(px[0], r, 3);
    EXPECT_NEAR(px[1], g, 3);
    EXPECT_NEAR(px[2], b, 3);
    EXPECT_GT(px[1], 60);
    EXPECT_GT(px[2], 60);

    // Hidden surfaces draw nothing.
    project.objects.showSurfaces = false;
    px = drawTopView(t, project.objects);
    EXPECT_EQ(px[0] + px[1] + px[2], 0);
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
    project.clear();
}

TEST(GridPick, NearestHitMovesTheTargetOrThePan)
{
    CanvasTestFrame t(200, 200);
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    CProject project;
    CObjects& objects = project.objects;
    objects.canvas = c;
    t.makeCurrent();
    ASSERT_EQ(project.importGrid(toWx(writeGrid("pick.asc", kFlatGrid))), 0);
    // A second, lower grid under the first: the nearer (upper) one wins.
    ASSERT_EQ(project.importGrid(toWx(writeGrid("pick_low.asc",
                                           "ncols 3\nnrows 3\nxllcenter 1000\nyllcenter 2000\n"
                                           "cellsize 100\n0 0 0\n0 0 0\n0 0 0\n"))),
              1);
    const glm::vec3 down(0, -1, 0);
    const glm::vec3 origin(1050, 500, -2050);
    glm::vec3 centre(objects.sceneBox.getCentre());

    ASSERT_TRUE(c->setActiveCameraIndex(0));   // perspective
    EXPECT_TRUE(objects.pick(origin, down, true, 1.0f));
    const glm::vec3 expected = glm::vec3(1050, 50, -2050) - centre;
    COGLCamera* cam = c->getActiveCamera();
    EXPECT_NEAR(cam->target.x, expected.x, 1e-3f);
    EXPECT_NEAR(cam->target.y, expected.y, 1e-3f);
    EXPECT_NEAR(cam->target.z, expected.z, 1e-3f);
    EXPECT_TRUE(objects.pickedGrids.empty());

    // A miss leaves the camera as it was.
    const glm::vec3 before = cam->target;
    EXPECT_FALSE(objects.pick({5000, 500, 5000}, down, true, 1.0f));
    EXPECT_EQ(cam->target, before);

    // A layer above the grids is nearer and wins.
    auto* mesh = new CTriangleMesh;
    auto* layer = new CTriangleLayer;
    const int a = layer->addVertex({1000, 80, -2000});
    const int b2 = layer->addVertex({1200, 80, -2000});
    const int c2 = layer->addVertex({1000, 80, -2200});
    layer->addTriangle(a, b2, c2);
    mesh->addLayer(layer);
    objects.meshes.push_back(mesh);
    objects.updateBoundingBox(0.0f);
    centre = glm::vec3(objects.sceneBox.getCentre());

    // Top camera (side flag set): pan = (d.x, -d.z).
    ASSERT_TRUE(c->setActiveCameraIndex(1));
    cam = c->getActiveCamera();
    ASSERT_EQ(cam->type, COGLCamera::TopBottom);
    EXPECT_TRUE(objects.pick(origin, down, true, 2.0f));
    glm::vec3 cEx = centre;
    cEx.y *= 2.0f;
    const glm::vec3 d = glm::vec3(1050, 160, -2050) - cEx;   // layer at 80, exaggerated
    EXPECT_NEAR(cam->pan.x, d.x, 1e-3f);
    EXPECT_NEAR(cam->pan.y, -d.z, 1e-3f);
    EXPECT_TRUE(objects.pickedMeshes.empty());
    EXPECT_TRUE(mesh->rayHitLayers.empty());

    // Left camera with its side flag set: pan x = d.z (grid point, layer hidden).
    layer->visible = false;
    ASSERT_TRUE(c->setActiveCameraIndex(3));
    cam = c->getActiveCamera();
    ASSERT_EQ(cam->type, COGLCamera::LeftRight);
    EXPECT_TRUE(objects.pick(origin, down, false, 1.0f));
    const glm::vec3 dg = glm::vec3(1050, 50, -2050) - centre;
    EXPECT_NEAR(cam->pan.x, dg.z, 1e-3f);
    EXPECT_NEAR(cam->pan.y, dg.y, 1e-3f);
    project.clear();
}
