// The off-screen camera in a real context: frame buffer at the image size,
// read-back without row gaps, upright PNG files in RGB or RGBA with the title
// "output", sizes the driver cannot take refused with a message; the stereo
// camera's frame buffer with its two eye textures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <png.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "../support/GLTestWindow.h"
#include "../support/ModalAnswerer.h"
#include "view3d/COGLOffScreenCamera.h"
#include "view3d/COGLStereoCamera.h"
#include "../support/ScratchDir.h"
#include "model/WxUtf8.h"

namespace
{
struct PngInfo
{
    bool ok = false;
    int width = 0, height = 0, channels = 0;
    std::string title;
};

PngInfo readPngInfo(const std::string& path)
{
    PngInfo info;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return info;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pi = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &pi, nullptr);
        std::fclose(f);
        return info;
    }
    png_init_io(png, f);
    png_read_info(png, pi);
    info.width = static_cast<int>(png_get_image_width(png, pi));
    info.height = static_cast<int>(png_get_image_height(png, pi));
    info.channels = png_get_channels(png, pi);
    png_textp texts = nullptr;
    int n = 0;
    png_get_text(png, pi, &texts, &n);
    for (int i = 0; i < n; ++i)
        if (std::string(texts[i].key) == "Title")
            info.title = texts[i].text;
    png_destroy_read_struct(&png, &pi, nullptr);
    std::fclose(f);
    info.ok = true;
    return info;
}

std::string tempPng(const char* name) { return test_scratch::path(name); }

// Clears the frame buffer grey and paints a red 20 x 10 block into its top
// left corner (GL rows count from the bottom).
void paintCorner(int w, int h)
{
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.5f, 0.5f, 0.5f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, h - 10, 20, 10);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}
} // namespace

TEST(OffScreenGL, WritesUprightImagesOfAnySize)
{
    GLTestWindow win(200, 150);
    ASSERT_TRUE(win.ok());
    for (bool transparent : {false, true})
    {
        COGLOffScreenCamera cam(1001, 333);
        cam.fileName = toWx(tempPng(transparent ? "ov_rgba.png" : "ov_rgb.png"));
        ASSERT_TRUE(cam.createFrameBuffer());
        cam.resizeFrameBuffer();
        ASSERT_TRUE(cam.isComplete());
        cam.bindFrameBuffer();
        paintCorner(1001, 333);
        cam.unbindFrameBuffer();

        int w = 0, h = 0;
        bool alpha = false;
        auto px = cam.readPixels(w, h, alpha);
        EXPECT_EQ(w, 1001);
        EXPECT_EQ(h, 333);
        EXPECT_TRUE(alpha);
        ASSERT_EQ(px.size(), size_t(1001) * 333 * 4); // rows of 4004 bytes, no gaps
        // Bottom row first: the red block is in the last rows read.
        EXPECT_EQ(px[size_t(332) * 4004 + 0], 255);
        EXPECT_EQ(px[size_t(332) * 4004 + 20 * 4 + 0], 128);

        EXPECT_TRUE(cam.writeImage(transparent));
        cam.deleteFrameBuffer();

        const std::string file = toUtf8(cam.fileName);
        PngInfo info = readPngInfo(file);
        ASSERT_TRUE(info.ok);
        EXPECT_EQ(info.width, 1001);
        EXPECT_EQ(info.height, 333);
        EXPECT_EQ(info.channels, transparent ? 4 : 3);
        EXPECT_EQ(info.title, "output");
        wxImage img(toWx(file), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(img.IsOk());
        EXPECT_EQ(img.GetRed(2, 2), 255); // upright: red in the top left corner
        EXPECT_EQ(img.GetGreen(2, 2), 0);
        EXPECT_EQ(img.GetRed(2, 300), 128);
        EXPECT_EQ(img.GetRed(990, 2), 128);
        EXPECT_EQ(img.HasAlpha(), transparent);
        if (transparent)
        {
            EXPECT_EQ(img.GetAlpha(2, 2), 255);
            EXPECT_EQ(img.GetAlpha(500, 200), 0);
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(OffScreenGL, SizesBeyondTheLimitsAreRefused)
{
    GLTestWindow win(64, 64);
    ASSERT_TRUE(win.ok());
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    const int sizes[][2] = {{0, 10}, {10, -1}, {maxTexture + 1, 10}, {10, 1 << 30}};
    for (const auto& s : sizes)
    {
        ModalAnswerer answer(wxID_OK);
        COGLOffScreenCamera cam(s[0], s[1]);
        cam.fileName = toWx(tempPng("ov_refused.png"));
        std::remove(toUtf8(cam.fileName).c_str());
        EXPECT_FALSE(cam.createFrameBuffer()) << s[0] << "x" << s[1];
        EXPECT_FALSE(cam.isComplete());
        ASSERT_EQ(answer.seen().size(), 1u);
        EXPECT_EQ(answer.seen()[0].title, "Message");
        // An incomplete frame buffer is never read back.
        EXPECT_FALSE(cam.writeImage(false));
        EXPECT_FALSE(wxFileName::FileExists(cam.fileName));
        cam.deleteFrameBuffer();
    }
    EXPECT_TRUE(COGLOffScreenCamera::sizeSupported(maxTexture, 1));
}

TEST(OffScreenGL, StereoFrameBufferHasTwoEyeTextures)
{
    GLTestWindow win(64, 64);
    ASSERT_TRUE(win.ok());
    COGLStereoCamera stereo(120, 80);
    ASSERT_TRUE(stereo.createBuffers());
    stereo.resize();
    EXPECT_NE(stereo.leftTexture, 0u);
    EXPECT_NE(stereo.rightTexture, stereo.leftTexture);
    EXPECT_EQ(stereo.getBufferWidth(), 120);
    // Each attachment takes its own clear colour.
    stereo.bindFrameBuffer();
    glViewport(0, 0, 120, 80);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawBuffer(GL_COLOR_ATTACHMENT1);
    glClearColor(0, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    auto left = GLTestWindow::readPixels(5, 5, 1, 1);
    glReadBuffer(GL_COLOR_ATTACHMENT1);
    auto right = GLTestWindow::readPixels(5, 5, 1, 1);
    stereo.unbindFrameBuffer();
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[1], 0);
    EXPECT_EQ(right[0], 0);
    EXPECT_EQ(right[1], 255);
    // A new size reallocates the eye textures.
    stereo.setSize(300, 200);
    stereo.resize();
    EXPECT_EQ(stereo.getBufferWidth(), 300);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
