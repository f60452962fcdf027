// The canvas as the scene model's display, for the layout the boreholes and
// cross sections use: positions and texture coordinates without normals,
// drawn with program 601 and a one-colour texture, by indices and without,
// plus labels, projection, depth test and polygon mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/support/CanvasTestFrame.h"
#include "tests/support/TestLog.h"

namespace
{
const int W = 200;
const int H = 160;

// Pixels of the picture whose colour is close to (r, g, b).
int countColour(const std::vector<unsigned char>& px, int r, int g, int b)
{
    int n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        if (std::abs(px[i] - r) < 30 && std::abs(px[i + 1] - g) < 30 && std::abs(px[i + 2] - b) < 30)
            ++n;
    return n;
}

const unsigned char* pixelAt(const std::vector<unsigned char>& px, int x, int y)
{
    return &px[static_cast<size_t>((y * W + x) * 4)];
}
} // namespace

TEST(Display, TexturedQuadByIndicesAndLineStripWithoutThem)
{
    TestLog::instance().clear();
    CanvasTestFrame t(W, H);
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* canvas = t.canvas();
    IDisplay& display = *canvas;
    ASSERT_TRUE(display.makeContextCurrent());
    ASSERT_TRUE(display.isContextCurrent());

    // The left half of the view as two triangles, texture coordinates (1, 1)
    // everywhere, no normals.
    GLMeshHandles quad;
    display.generateBuffers(quad, false);
    EXPECT_NE(quad.vertexArray, 0u);
    EXPECT_EQ(quad.normalBuffer, 0u);
    const std::vector<float> positions = {-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, 1, 0};
    const std::vector<float> uv(8, 1.0f);
    const std::vector<unsigned int> indices = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(display.uploadBuffers(quad, positions, uv, 2, nullptr, indices).ok());
    EXPECT_EQ(quad.indexCount, 6);
    ASSERT_TRUE(display.fillColourTexture(quad, 230, 20, 20));

    // A line strip along the right half's middle row, in blue.
    GLMeshHandles line;
    display.generateBuffers(line, false);
    const std::vector<float> linePositions = {0.1f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f};
    ASSERT_TRUE(display.uploadBuffers(line, linePositions, std::vector<float>(6, 1.0f), 2, nullptr,
                                      std::vector<unsigned int>{0, 1, 2})
                    .ok());
    ASSERT_TRUE(display.fillColourTexture(line, 20, 20, 230));

    COGLCamera* camera = canvas->getActiveCamera();
    camera->setViewport();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    display.setDepthTest(IDisplay::DepthTest::AlwaysPass);
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_ALWAYS);
    display.useShader(IDisplay::PROGRAM_FLAT);
    canvas->setFlatShaderMVP(glm::mat4(1.0f));
    // Only the second triangle (indices 3 to 5): the upper left quarter.
    display.drawElements(quad, IDisplay::Primitive::Triangles, quad.texture, 0, 3, 3);
    display.drawArrays(line, IDisplay::Primitive::LineStrip, line.texture, 0, 0, 3);
    display.unuseShader(IDisplay::PROGRAM_FLAT);
    glFinish();
    const std::vector<unsigned char> px = CanvasTestFrame::readBack(0, 0, W, H);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Upper left red, lower left still black; the line blue on the right.
    EXPECT_GT(pixelAt(px, W / 8, H * 7 / 8)[0], 200);
    EXPECT_LT(pixelAt(px, W / 4, H / 8)[0], 20);
    EXPECT_GT(countColour(px, 230, 20, 20), W * H / 4 / 3);
    EXPECT_GT(countColour(px, 20, 20, 230), W / 4);
    // Texture units 0 and 1 are left unbound, unit 0 active.
    GLint active = 0, bound = -1;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_EQ(bound, 0);

    // Freeing leaves every name at 0 and the GL objects gone.
    const unsigned int vao = quad.vertexArray, texture = quad.texture;
    display.releaseBuffers(quad);
    display.releaseTexture(quad);
    EXPECT_EQ(quad.vertexArray, 0u);
    EXPECT_EQ(quad.indexBuffer, 0u);
    EXPECT_EQ(quad.texture, 0u);
    EXPECT_FALSE(glIsVertexArray(vao));
    EXPECT_FALSE(glIsTexture(texture));
    display.releaseBuffers(line);
    display.releaseTexture(line);
    display.setDepthTest(IDisplay::DepthTest::Less);
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
}

TEST(Display, LabelsProjectionAndPolygonMode)
{
    CanvasTestFrame t(W, H);
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* canvas = t.canvas();
    IDisplay& display = *canvas;
    ASSERT_TRUE(display.makeContextCurrent());
    COGLCamera* camera = canvas->getActiveCamera();
    camera->setViewport();

    // With identity matrices the origin projects to the viewport's centre.
    camera->projection = camera->view = camera->model = glm::mat4(1.0f);
    const glm::vec3 centre = display.projectToWindow(camera, glm::vec3(0.0f));
    EXPECT_NEAR(centre.x, W / 2.0f, 0.5f);
    EXPECT_NEAR(centre.y, H / 2.0f, 0.5f);

    // Labels through the canvas's text renderer: an extent, and pixels in
    // the colour asked for.
    int width = 0, lineOffset = 0;
    display.getTextExtent(nullptr, "Top", 24, width, lineOffset);
    EXPECT_GT(width, 10);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const unsigned char yellow[3] = {255, 255, 0};
    display.renderText(nullptr, camera, "Top", -40, 0, 24, yellow);
    glFinish();
    EXPECT_GT(countColour(CanvasTestFrame::readBack(0, 0, W, H), 255, 255, 0), 30);
    // Drawing the text leaves the camera's matrices as the caller set them,
    // so the next label is projected the same way.
    EXPECT_EQ(camera->projection, glm::mat4(1.0f));
    EXPECT_EQ(camera->view, glm::mat4(1.0f));
    EXPECT_EQ(camera->model, glm::mat4(1.0f));
    const glm::vec3 again = display.projectToWindow(camera, glm::vec3(0.0f));
    EXPECT_EQ(again, centre);

    // Labels are drawn filled whatever the polygon mode; it comes back.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const int previous = display.fillPolygons();
    EXPECT_EQ(previous, GL_LINE);
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
    display.restorePolygonMode(previous);
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
