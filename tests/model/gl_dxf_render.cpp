// A DXF surface imported through the project draws in the colour its layer's
// AutoCAD colour number has in the shipped colour table.
#include <fstream>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "../support/CanvasTestFrame.h"
#include "../support/TestLog.h"
#include "model/CAutoCadColourHandler.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "../support/ScratchDir.h"
#include "model/WxUtf8.h"

namespace
{
std::string dxfPair(int code, const std::string& value)
{
    return std::to_string(code) + "\n" + value + "\n";
}

// A horizontal quadrilateral (flip y-z on: the file's z is the elevation).
std::string quad(const std::string& layer, double x0, double x1, double y0, double y1, double z)
{
    const double xs[4] = {x0, x1, x1, x0};
    const double ys[4] = {y0, y0, y1, y1};
    std::string s = dxfPair(0, "3DFACE") + dxfPair(8, layer);
    for (int k = 0; k < 4; ++k)
        s += dxfPair(10 + k, std::to_string(xs[k])) + dxfPair(20 + k, std::to_string(ys[k])) +
             dxfPair(30 + k, std::to_string(z));
    return s;
}

std::string layer(const std::string& name, int colour)
{
    return dxfPair(0, "LAYER") + dxfPair(2, name) + dxfPair(70, "0") + dxfPair(62, std::to_string(colour));
}

void writePNG(const std::vector<unsigned char>& px, int w, int h, const std::string& name)
{
    wxImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned char* p = &px[static_cast<size_t>(((h - 1 - y) * w + x) * 4)];
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    image.SaveFile(toWx(test_scratch::path(name)), wxBITMAP_TYPE_PNG);
}

// One frame of the active camera in which the mesh's layers are drawn the way
// the faces pass draws a layer: program 604, unlit, the layer's colour
// texture on unit 1, the scene centre as origin. (Stands in for the mesh's own
// drawing, which the canvas's render will call once it exists.)
std::vector<unsigned char> renderLayers(CanvasTestFrame& t, CTriangleMesh& mesh)
{
    CBasicOpenGLWindow* canvas = t.canvas();
    COGLCamera* camera = canvas->getActiveCamera();
    t.makeCurrent();
    camera->setViewport();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const glm::vec3 c = canvas->getSceneCentre();
    camera->computeProjection(camera->isOrthographic(), false);
    camera->computeViewMatrix(camera->isOrthographic(), false);
    camera->computeModelMatrix(-c.x, -c.y, -c.z, false, false);
    canvas->useShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE);
    canvas->setCameraMatrices(CBasicOpenGLWindow::PROGRAM_LINE_FACE, false);
    COGLShader* shader = canvas->getShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE);
    glUniform1i(shader->GetUniformLocation(wxS("perVertex")), 0);
    glUniform1i(shader->GetUniformLocation(wxS("numLights")), 0);
    glUniform1i(shader->GetUniformLocation(wxS("lineMode")), 0);
    for (CTriangleLayer* layer : mesh.layers)
    {
        layer->refreshColourTexture();
        canvas->drawElements(layer->gl, IDisplay::Primitive::Triangles, layer->gl.texture, 1, 0, -1);
    }
    canvas->unuseShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE);
    glFinish();
    return CanvasTestFrame::readBack(0, 0, 200, 200);
}

// Which of red, green and blue clearly leads in a pixel (-1: none).
int leadingChannel(const unsigned char* px)
{
    for (int c = 0; c < 3; ++c)
    {
        const int o1 = px[(c + 1) % 3], o2 = px[(c + 2) % 3];
        if (px[c] > 60 && px[c] > 2 * o1 + 10 && px[c] > 2 * o2 + 10)
            return c;
    }
    return -1;
}
} // namespace

TEST(DXFRender, LayersDrawInTheirTableColours)
{
    TestLog::instance().clear();
    CanvasTestFrame t(200, 200);
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* canvas = t.canvas();

    // The shipped table gives number 1 red and number 5 blue.
    CAutoCadColourHandler table;
    ASSERT_TRUE(table.loadColourMap(toUtf8(t.config().acColourDir) + "autocad_colour_map.csv"));
    int r = 0, g = 0, b = 0;
    ASSERT_TRUE(table.getRGB(1, r, g, b));
    EXPECT_EQ(r, 255);
    ASSERT_TRUE(table.getRGB(5, r, g, b));
    EXPECT_EQ(b, 255);

    const std::string path = test_scratch::path("two_colours.dxf");
    {
        std::ofstream out(path, std::ios::binary);
        out << dxfPair(0, "SECTION") << dxfPair(2, "TABLES") << dxfPair(0, "TABLE") << dxfPair(2, "LAYER")
            << layer("West", 1) << layer("East", 5) << dxfPair(0, "ENDTAB") << dxfPair(0, "ENDSEC")
            << dxfPair(0, "SECTION") << dxfPair(2, "ENTITIES")
            << quad("West", 3450000.0, 3450500.0, 5670000.0, 5671000.0, 100.0)
            << quad("East", 3450500.0, 3451000.0, 5670000.0, 5671000.0, 100.0) << dxfPair(0, "ENDSEC")
            << dxfPair(0, "EOF");
    }

    CProject project;
    project.configuration = &t.config();
    project.objects.configuration = &t.config();
    project.objects.canvas = canvas;
    canvas->objects = &project.objects;

    ASSERT_TRUE(t.makeCurrent());
    const int index = project.importMesh(toWx(path), true, true);
    ASSERT_GE(index, 0) << TestLog::instance().dump();
    CTriangleMesh* mesh = project.objects.getMesh(index);
    ASSERT_EQ(mesh->layers.size(), 2u);
    EXPECT_EQ(mesh->layers[0]->colour[0], 255);
    EXPECT_EQ(mesh->layers[1]->colour[2], 255);

    // Looking straight down: the west half on the left, the east half on the
    // right.
    ASSERT_TRUE(canvas->setActiveCameraIndex(1));
    canvas->fitToScene(nullptr);
    canvas->renderMode = CBasicOpenGLWindow::RENDER_FACES;
    auto px = renderLayers(t, *mesh);
    writePNG(px, 200, 200, "dxf_render.png"); // to look at
    auto at = [&px](int x, int y) { return &px[static_cast<size_t>((y * 200 + x) * 4)]; };
    const unsigned char* west = at(70, 100);
    const unsigned char* east = at(130, 100);
    EXPECT_EQ(leadingChannel(west), 0) << int(west[0]) << "," << int(west[1]) << "," << int(west[2]);
    EXPECT_EQ(leadingChannel(east), 2) << int(east[0]) << "," << int(east[1]) << "," << int(east[2]);
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();

    ASSERT_TRUE(t.makeCurrent());
    project.clear();
    canvas->objects = nullptr;
}
