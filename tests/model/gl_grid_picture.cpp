// A rugged grid of some ten thousand cells with a hole of no-data nodes, as
// the import uploads it (a vertex per node, triangle strips, no stored
// normals: the programs light each triangle by its plane) against the same
// grid uploaded with a vertex per triangle corner carrying the triangle's
// face normal and its colour: the pictures are alike (edges may round to the
// neighbouring pixel, lighting by a step of a channel) in every render mode,
// in the top and the perspective view, lit by the directional light and by a
// point light, seen from above and from below (the back faces culled or
// drawn), with the vertical exaggeration raised, coloured by a ramp, and with
// the normals drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "model/CColourRamp.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "view3d/CLightSource.h"
#include "view3d/COGLLighting.h"
#include "tests/support/CanvasTestFrame.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/ProjectScene.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TestLog.h"
#include "GridStrips.h"
#include "model/WxUtf8.h"

namespace
{
const int W = 240;
const int H = 180;

// 120 x 90 nodes, 20 units apart, hills and valleys of a few hundred units
// rising eastwards, and a block of no-data nodes in the north-east.
std::string ruggedGrid()
{
    const int cols = 120, rows = 90;
    std::string s = "ncols " + std::to_string(cols) + "\nnrows " + std::to_string(rows) +
                    "\nxllcenter 500000\nyllcenter 6000000\ncellsize 20\nNODATA_value -9999\n";
    for (int fileRow = 0; fileRow < rows; ++fileRow)
    {
        const int r = rows - 1 - fileRow;   // Esri lists the northernmost row first
        for (int c = 0; c < cols; ++c)
        {
            const bool hole = r >= 55 && r < 66 && c >= 80 && c < 97;
            const double z = 250.0 * std::sin(0.09 * c) * std::cos(0.07 * r) + 2.0 * c +
                             40.0 * std::sin(0.5 * c + 0.3 * r);
            s += hole ? "-9999" : std::to_string(std::round(z * 100.0) / 100.0);
            s += c + 1 < cols ? " " : "\n";
        }
    }
    return s;
}

// The upload grids had before they kept a vertex per node: every triangle
// corner a vertex of its own with the triangle's face normal and its colour
// (white, or the ramp's colour of its elevation), indices 0, 1, 2, ...; the
// cells row by row, or (inStripOrder) the triangles in the order and with
// the corners the strips give them.
void uploadPerCorner(CGrid& grid, bool inStripOrder = false)
{
    IDisplay* display = grid.canvas;
    ASSERT_TRUE(display && display->makeContextCurrent());
    std::vector<float> positions, colours, normals;
    std::vector<unsigned int> indices;
    auto corner = [&](const glm::vec3& p, const glm::vec3& n) {
        double r = 1.0, g = 1.0, b = 1.0;
        if (grid.perVertexColour)
            grid.colourRamp.getColourF(p.y, r, g, b);
        for (int k = 0; k < 3; ++k)
        {
            positions.push_back(p[k]);
            normals.push_back(n[k]);
        }
        colours.insert(colours.end(), {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)});
        indices.push_back(static_cast<unsigned int>(indices.size()));
    };
    if (inStripOrder)
    {
        const std::vector<glm::vec3> corners = gridTriangleCorners(grid);
        for (size_t t = 0; t + 2 < corners.size(); t += 3)
        {
            const glm::vec3 n = glm::normalize(glm::cross(corners[t + 1] - corners[t], corners[t + 2] - corners[t]));
            for (size_t k = 0; k < 3; ++k)
                corner(corners[t + k], n);
        }
    }
    glm::vec3 p1, p2, p3, p4;
    for (int r = 0; r + 1 < grid.nrows && !inStripOrder; ++r)
        for (int c = 0; c + 1 < grid.ncols; ++c)
        {
            if (!grid.getCellCorners(p1, p2, p3, p4, r, c))
                continue;
            const glm::vec3 n1 = glm::normalize(glm::cross(p2 - p1, p3 - p1));
            const glm::vec3 n2 = glm::normalize(glm::cross(p3 - p4, p2 - p4));
            corner(p1, n1);
            corner(p2, n1);
            corner(p3, n1);
            corner(p2, n2);
            corner(p4, n2);
            corner(p3, n2);
        }
    display->generateBuffers(grid.gl, true);
    ASSERT_TRUE(display->uploadBuffers(grid.gl, positions, colours, 3, &normals, indices).ok());
    ASSERT_FALSE(grid.gl.planeStrips());
}

// The views every picture set shows: the top view, then the perspective
// view of camera 0 (from above, or from below the grid).
enum class View
{
    Top,
    Above,
    Below
};

void selectView(CBasicOpenGLWindow* c, View view)
{
    if (view == View::Top)
    {
        c->selectTopCamera(true);
        return;
    }
    // Each perspective view starts from the camera fitted to the scene.
    c->fitCamerasToScene();
    c->selectCamera(0, false);
    if (view == View::Below)
    {
        c->getActiveCamera()->setEye(-1200.0f, -2000.0f, 2600.0f);
        c->getActiveCamera()->setTarget(0.0f, 0.0f, 0.0f);
    }
}

// The picture of every render mode in each view.
std::vector<std::vector<unsigned char>> pictures(ProjectScene& s, const std::vector<View>& views)
{
    CBasicOpenGLWindow* c = s.t.canvas();
    std::vector<std::vector<unsigned char>> out;
    for (View view : views)
    {
        selectView(c, view);
        for (int mode : {CBasicOpenGLWindow::RENDER_FACES, CBasicOpenGLWindow::RENDER_FACES_LINES,
                         CBasicOpenGLWindow::RENDER_LINES, CBasicOpenGLWindow::RENDER_POINTS,
                         CBasicOpenGLWindow::RENDER_POINTS_LINES})
        {
            c->renderMode = mode;
            out.push_back(s.t.renderAndRead(0, 0, W, H));
        }
    }
    c->renderMode = CBasicOpenGLWindow::RENDER_FACES;
    return out;
}

struct Case
{
    const char* name;
    std::vector<View> views;
    bool ramp = false;
    bool pointLight = false;
    float exaggeration = 1.0f;
    bool normals = false;
    bool cullBackFaces = true;
};
} // namespace

TEST(GridPicture, PlaneNormalsDrawAlikeStoredFaceNormals)
{
    const std::string file = test_scratch::path("rugged.asc");
    std::ofstream(file, std::ios::binary) << ruggedGrid();
    const Case cases[] = {
        {"single colour", {View::Top, View::Above}},
        {"seen from below", {View::Below}},
        {"seen from below, back faces drawn", {View::Below}, true, false, 1.0f, false, false},
        {"ramp colours", {View::Top, View::Above}, true},
        {"point light", {View::Above, View::Below}, true, true},
        {"exaggerated", {View::Above}, false, false, 4.0f},
        {"normals drawn", {View::Top, View::Above}, false, false, 1.0f, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        TestLog::instance().clear();
        ProjectScene s(W, H);
        ASSERT_TRUE(s.t.ok());
        ASSERT_EQ(s.project.importGrid(toWx(file)), 0);
        CGrid& grid = *s.project.objects.getGrid(0);
        ASSERT_TRUE(grid.gl.planeStrips());
        EXPECT_EQ(grid.triangleCount, 2 * (119 * 89 - 18 * 12));
        // A strip up each column of cells, two up the 18 columns the hole
        // cuts: two indices a cell, three more a strip.
        EXPECT_EQ(grid.gl.indexCount, grid.triangleCount + 3 * (119 + 18));
        CBasicOpenGLWindow* c = s.t.canvas();
        grid.setColour(200, 170, 120);
        if (k.ramp)
        {
            CColourRamp ramp;
            ASSERT_TRUE(ramp.setStops({{RampColour{0, 0, 255}, -250.0},
                                       {RampColour{0, 200, 0}, 100.0},
                                       {RampColour{255, 255, 0}, 500.0}}));
            ASSERT_TRUE(ramp.createGradient());
            grid.perVertexColour = true;
            grid.setColourRamp(&ramp);
        }
        if (k.pointLight)
        {
            // Above the middle of the grid, fading slowly: each face is lit
            // from where it lies. A frame lit by the directional light comes
            // first: the light changes kind between frames.
            c->selectCamera(0, false);
            s.t.renderAndRead(0, 0, 1, 1);
            CLightSource& light = *c->getLighting()->getLight(0);
            light.directional = false;
            light.position = glm::vec4(0.0f, 900.0f, 0.0f, 1.0f);
            light.linearAttenuation = 0.0;
            light.quadraticAttenuation = 1e-6;
        }
        for (COGLCamera& camera : c->getCameras())
            camera.exaggeration = k.exaggeration;
        s.t.config().cullBackFace = k.cullBackFaces;
        c->updateCulling();
        if (k.normals)
        {
            s.t.config().renderNormals = true;
            s.t.config().normLengthFak = 30.0;
        }

        const std::vector<std::vector<unsigned char>> planes = pictures(s, k.views);
        CanvasTestFrame::saveWhenAsked(planes[k.views.size() > 1 ? 5 : 0], W, H,
                                       std::string("grid_") + k.name + ".png");
        // The grid is drawn, lit at many angles.
        EXPECT_GT(distinctColours(planes[k.views.size() > 1 ? 5 : 0]), 40u);
        s.t.renderAndRead(0, 0, W, H);
        EXPECT_EQ(c->lastFacesProgram(), IDisplay::PROGRAM_LINE_FACE_SHARED);

        // Normal lines are drawn over each other, without the depth test:
        // which comes out on top depends on the order they are drawn in,
        // now column by column.
        uploadPerCorner(grid, k.normals);
        const std::vector<std::vector<unsigned char>> corners = pictures(s, k.views);
        ASSERT_EQ(planes.size(), corners.size());
        for (size_t i = 0; i < planes.size(); ++i)
            EXPECT_TRUE(picturesAlike(planes[i], corners[i], W, H)) << "picture " << i;
        EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
    }
}
