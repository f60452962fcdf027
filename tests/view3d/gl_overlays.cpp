// The overlays in a real canvas under Xvfb: text in its colour, the axis
// gizmo in its corner, the coordinate grid, tracking markers, anaglyph frames
// with red and cyan images offset from each other, and images of any size
// rendered upright into PNG files with the cameras unchanged afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <png.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include "../support/EventPump.h"
#include "../support/CanvasTestFrame.h"
#include "../support/GLTestWindow.h"
#include "../support/ModalAnswerer.h"
#include "model/CConfiguration.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/CCoordSysGrid.h"
#include "view3d/CFCSGizmo.h"
#include "view3d/COGLStereoCamera.h"
#include "view3d/COGLTextRenderer.h"
#include "model/CScaleBar.h"
#include "model/ViewLabels.h"
#include "view3d/CStandardCoordSysGizmo.h"
#include "../support/ScratchDir.h"
#include "model/WxUtf8.h"

namespace
{
const int kW = 320;
const int kH = 240;

// A shown frame holding the 3D canvas with its GL set-up done, black
// background, no gizmo, grid off.
class CanvasFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = std::make_unique<CConfiguration>();
        config->bgColour = wxS("rgb(0,0,0)");
        config->vwpPos = 4;
        config->renderGrid = false;
        frame = new wxFrame(nullptr, wxID_ANY, wxS("overlays"));
        canvas = new CBasicOpenGLWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(kW, kH));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(canvas, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->SetClientSize(kW, kH);
        frame->Show();
        pumpUntil([this] { return canvas->IsShownOnScreen(); }, 3000);
        canvas->config = config.get();
        ASSERT_TRUE(canvas->createContext());
        canvas->initGL();
        ASSERT_TRUE(canvas->isGLReady());
        pumpPending();
        canvas->resizeCameras();
        ASSERT_EQ(canvas->getCanvasWidth(), kW);
        ASSERT_EQ(canvas->getCanvasHeight(), kH);
    }
    void TearDown() override
    {
        frame->Destroy();
        pumpPending();
    }

    // A front camera (x right, y up) of zoom 1 at pan 0, made active.
    COGLCamera& frontCamera()
    {
        canvas->setActiveCameraIndex(2);
        COGLCamera& cam = *canvas->getActiveCamera();
        EXPECT_EQ(cam.type, COGLCamera::FrontBack);
        cam.zoom = 1.0f;
        cam.pan = glm::vec3(0.0f);
        return cam;
    }

    // Draws the scene of the active camera into the back buffer without
    // swapping and reads it back.
    std::vector<unsigned char> drawAndRead(bool anaglyph = false)
    {
        canvas->makeCurrent(true);
        COGLCamera& cam = *canvas->getActiveCamera();
        cam.setViewport();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (anaglyph)
            canvas->renderFrameContent(cam); // the frame's own path, label included
        else
            canvas->renderScene(cam, 0);
        glFinish();
        glReadBuffer(GL_BACK);
        return GLTestWindow::readPixels(0, 0, kW, kH);
    }

    std::unique_ptr<CConfiguration> config;
    wxFrame* frame = nullptr;
    CBasicOpenGLWindow* canvas = nullptr;
};

struct Blob
{
    int count = 0;
    double x = 0, y = 0; // centroid, y from the bottom
};

template <typename Pred>
Blob findBlob(const std::vector<unsigned char>& px, int w, int h, int channels, Pred pred)
{
    Blob b;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned char* p = &px[(size_t(y) * w + x) * channels];
            if (pred(p[0], p[1], p[2]))
            {
                ++b.count;
                b.x += x;
                b.y += y;
            }
        }
    if (b.count)
    {
        b.x /= b.count;
        b.y /= b.count;
    }
    return b;
}

std::string pngTitle(const std::string& path, int& channels)
{
    std::string title;
    channels = 0;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return title;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!setjmp(png_jmpbuf(png)))
    {
        png_init_io(png, f);
        png_read_info(png, info);
        channels = png_get_channels(png, info);
        png_textp texts = nullptr;
        int n = 0;
        png_get_text(png, info, &texts, &n);
        for (int i = 0; i < n; ++i)
            if (std::string(texts[i].key) == "Title")
                title = texts[i].text;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return title;
}

// wxImage rows run top-down; converts to the bottom-up RGB layout of GL.
std::vector<unsigned char> imageRows(const wxImage& img)
{
    const int w = img.GetWidth(), h = img.GetHeight();
    std::vector<unsigned char> px(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        std::copy(img.GetData() + size_t(h - 1 - y) * w * 3, img.GetData() + size_t(h - y) * w * 3,
                  px.begin() + size_t(y) * w * 3);
    return px;
}
} // namespace

TEST_F(CanvasFixture, OverlaysAreCreatedWithTheCanvas)
{
    ASSERT_NE(canvas->getTextRenderer(), nullptr);
    EXPECT_TRUE(canvas->getTextRenderer()->isLoaded());
    // The stereo camera exists; its eye buffers wait for the first anaglyph
    // picture.
    ASSERT_NE(canvas->getStereoCamera(), nullptr);
    EXPECT_FALSE(canvas->getStereoCamera()->hasBuffers());
    ASSERT_NE(canvas->getAxisGizmo(), nullptr);
    EXPECT_EQ(canvas->getAxisGizmo()->getCorner(), 4);
    ASSERT_NE(canvas->getCoordSysGrid(), nullptr);
    EXPECT_EQ(canvas->getCoordSysGrid()->getXYCount(), 92);
    ASSERT_NE(canvas->getTrackingMarkers(), nullptr);
    EXPECT_GT(canvas->getTrackingMarkers()->getTriangleCount(), 0);
}

TEST_F(CanvasFixture, TextShowsInItsColour)
{
    frontCamera();
    canvas->makeCurrent(true);
    COGLCamera& cam = *canvas->getActiveCamera();
    auto countText = [&](const wxString& text) {
        cam.setViewport();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        canvas->getTextRenderer()->renderText(&cam, 255.0f, 255.0f, 0.0f, 1.0f, text, -150, 0, 32, true);
        glFinish();
        auto px = GLTestWindow::readPixels(0, 0, kW, kH);
        return findBlob(px, kW, kH, 4, [](int r, int g, int b) { return r > 200 && g > 200 && b < 60; });
    };
    Blob hello = countText(wxS("Hello"));
    EXPECT_GT(hello.count, 150);
    // Left edge at the pen, base line at the viewport centre: the text lies
    // in the left half, above the middle.
    EXPECT_LT(hello.x, kW / 2);
    EXPECT_GT(hello.y, kH / 2);
    // Names with umlauts draw their glyphs.
    EXPECT_GT(countText(toWx("M\xC3\xBChle")).count, 100);
    EXPECT_EQ(countText(wxS("")).count, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Which pixels a text drawn in white at the pen (-150, 0) covers, and how
// many pixels two such pictures differ in.
namespace
{
std::vector<bool> inkOf(CBasicOpenGLWindow* canvas, const wxString& text, int size = 32)
{
    COGLCamera& cam = *canvas->getActiveCamera();
    cam.setViewport();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    canvas->getTextRenderer()->renderText(&cam, 255.0f, 255.0f, 255.0f, 1.0f, text, -150, 0, size, true);
    glFinish();
    const std::vector<unsigned char> px = GLTestWindow::readPixels(0, 0, kW, kH);
    if (!text.empty())
        CanvasTestFrame::saveWhenAsked(px, kW, kH,
                                       "/tmp/text_" + std::to_string(static_cast<unsigned long>(text[0].GetValue())) +
                                           "_" + std::to_string(text.length()) + "_" + std::to_string(size) + ".png");
    std::vector<bool> ink(size_t(kW) * kH);
    for (size_t i = 0; i < ink.size(); ++i)
        ink[i] = px[i * 4] > 64;
    return ink;
}

int inked(const std::vector<bool>& ink) { return static_cast<int>(std::count(ink.begin(), ink.end(), true)); }

int differing(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}
} // namespace

// A Greek name and a Chinese one draw their own letters: ink where "????"
// draws other ink, two ideographs two pictures, and a character no
// installed font has the missing-glyph box, at the loaded size and below it.
TEST_F(CanvasFixture, NamesInAnyScriptDrawTheirOwnGlyphs)
{
    frontCamera();
    canvas->makeCurrent(true);
    const wxString greek = toWx("\xCE\x9F\xCE\xA1\xCE\x9F\xCE\xA3");        // ΟΡΟΣ
    const wxString beijing = toWx("\xE5\x8C\x97\xE4\xBA\xAC");              // 北京
    const wxString pointLabel = toWx("A\n\xCE\x9D\xCE\xBF\xCF\x84\xCE\xBF\xCF\x82"); // A, Νοτος
    for (int size : {32, 14})
    {
        SCOPED_TRACE(size);
        const std::vector<bool> greekInk = inkOf(canvas, greek, size);
        const std::vector<bool> questions = inkOf(canvas, wxS("????"), size);
        EXPECT_GT(inked(greekInk), size * 4);
        EXPECT_GT(differing(greekInk, questions), inked(greekInk) / 3) << "drawn as \"????\"";
        const std::vector<bool> cjk = inkOf(canvas, beijing, size);
        EXPECT_GT(inked(cjk), size * 4);
        EXPECT_GT(differing(cjk, inkOf(canvas, wxS("??"), size)), inked(cjk) / 3) << "drawn as \"??\"";
        const std::vector<bool> north = inkOf(canvas, beijing.Left(1), size);
        const std::vector<bool> capital = inkOf(canvas, beijing.Mid(1, 1), size);
        EXPECT_GT(differing(north, capital), inked(north) / 3) << "two ideographs, one picture";
        const std::vector<bool> missing = inkOf(canvas, wxString(wxUniChar(0x10FFFD)), size);
        EXPECT_GT(inked(missing), size);
        EXPECT_GT(differing(missing, inkOf(canvas, wxS("?"), size)), inked(missing) / 3);
        // The point label's second line, a borehole's Greek name.
        const std::vector<bool> label = inkOf(canvas, pointLabel, size);
        EXPECT_GT(differing(label, inkOf(canvas, wxS("A\n?????"), size)), inked(label) / 4);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A text of more distinct characters than the renderer keeps textures for
// is drawn, the textures kept stay within their bound, and glyphs drawn
// after it (their textures and quads in reused places) are drawn as before.
TEST_F(CanvasFixture, ATextOfManyCharactersKeepsBoundedTextures)
{
    frontCamera();
    canvas->makeCurrent(true);
    COGLTextRenderer* text = canvas->getTextRenderer();
    const wxString sample = toWx("\xCE\x9F\xCE\xA1 \xE5\x8C\x97\xE4\xBA\xAC");
    const std::vector<bool> before = inkOf(canvas, sample);
    wxString many;
    for (wxUint32 c = 0x4E00; c < 0x4E00 + COGLTextRenderer::kMaxGlyphTextures + 200; ++c)
        many += wxUniChar(c);
    EXPECT_GT(inked(inkOf(canvas, many)), 1000);
    EXPECT_GT(text->getGlyphTextureCount(), COGLTextRenderer::kMaxGlyphTextures / 2);
    EXPECT_LE(text->getGlyphTextureCount(), COGLTextRenderer::kMaxGlyphTextures);
    const std::vector<bool> after = inkOf(canvas, sample);
    EXPECT_GT(inked(after), 200);
    EXPECT_LE(differing(before, after), 2);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(CanvasFixture, CameraLabelAndGizmoInTheirCorners)
{
    config->camFontCol = wxS("rgb(255,255,0)");
    config->vwpPos = 3; // bottom right
    canvas->getAxisGizmo()->loadSettings();
    frontCamera();
    auto px = drawAndRead();
    COGLCamera& cam = *canvas->getActiveCamera();
    canvas->drawCameraLabel(cam);
    glFinish();
    px = GLTestWindow::readPixels(0, 0, kW, kH);
    Blob label = findBlob(px, kW, kH, 4, [](int r, int g, int b) { return r > 200 && g > 200 && b < 60; });
    EXPECT_GT(label.count, 30);
    EXPECT_LT(label.x, kW / 3);
    EXPECT_GT(label.y, kH * 3 / 4);
    // The front view's x axis (red) and y axis (green) in the bottom right.
    Blob red = findBlob(px, kW, kH, 4, [](int r, int g, int b) { return r > 150 && g < 80 && b < 80; });
    Blob green = findBlob(px, kW, kH, 4, [](int r, int g, int b) { return g > 150 && r < 80 && b < 80; });
    EXPECT_GT(red.count, 10);
    EXPECT_GT(green.count, 10);
    EXPECT_GT(red.x, kW * 3 / 4);
    EXPECT_LT(red.y, kH / 4);
    EXPECT_GT(green.y, red.y); // y points up
}

TEST_F(CanvasFixture, CoordinateGridFollowsItsSetting)
{
    config->xyAxisColour = wxS("rgb(0,255,0)");
    config->yzAxisColour = wxS("rgb(0,255,0)");
    config->xzAxisColour = wxS("rgb(0,255,0)");
    CCoordSysGrid* grid = canvas->getCoordSysGrid();
    grid->loadSettings();
    frontCamera().zoom = 10.0f; // the default box of 2000 units fits
    auto isGreen = [](int r, int g, int b) { return g > 150 && r < 80 && b < 80; };
    EXPECT_EQ(findBlob(drawAndRead(), kW, kH, 4, isGreen).count, 0);
    config->renderGrid = true;
    EXPECT_GT(findBlob(drawAndRead(), kW, kH, 4, isGreen).count, 200);
    // Labels in their colour when asked for.
    config->fontRender = true;
    config->showFontX = true;
    config->fontCol = wxS("rgb(255,0,255)");
    Blob labels = findBlob(drawAndRead(), kW, kH, 4, [](int r, int g, int b) { return r > 200 && b > 200 && g < 60; });
    EXPECT_GT(labels.count, 20);
    // The same in a perspective image with the gizmo shown.
    config->showFontY = config->showFontZ = true;
    config->vwpPos = 0;
    canvas->getAxisGizmo()->loadSettings();
    const wxString file = toWx(test_scratch::path("ov_grid.png"));
    ASSERT_TRUE(canvas->renderToImage(0, 640, 480, file, false));
    wxImage img(file, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(img.IsOk());
    auto px = imageRows(img);
    EXPECT_GT(findBlob(px, 640, 480, 3, isGreen).count, 500);
    EXPECT_GT(findBlob(px, 640, 480, 3, [](int r, int g, int b) { return r > 200 && b > 200 && g < 60; }).count, 50);
}

TEST_F(CanvasFixture, TrackingMarkersAndAnaglyphFrame)
{
    config->fcsColour = wxS("rgb(255,255,255)");
    config->fcsSize = 100.0;
    canvas->updateColours(); // the markers take their colour from the settings
    canvas->setTrackedPoints({glm::vec3(0.0f, 0.0f, 0.0f)});
    COGLCamera& cam = frontCamera(); // marker radius 20 units = 20 pixels
    auto bright = [](int r, int g, int b) { return r > 60 && g > 60 && b > 60; };
    Blob mono = findBlob(drawAndRead(), kW, kH, 4, bright);
    EXPECT_GT(mono.count, 400);
    EXPECT_NEAR(mono.x, kW / 2, 3);
    EXPECT_NEAR(mono.y, kH / 2, 3);

    cam.anaglyph = true;
    canvas->getStereoCamera()->separation = 100.0;
    auto px = drawAndRead(true);
    EXPECT_TRUE(canvas->getStereoCamera()->hasBuffers());
    EXPECT_EQ(canvas->getStereoCamera()->getBufferWidth(), kW);
    Blob red = findBlob(px, kW, kH, 4, [](int r, int g, int b) { return r > 60 && g < 20 && b < 20; });
    Blob cyan = findBlob(px, kW, kH, 4, [](int r, int g, int b) { return r < 20 && g > 60 && b > 60; });
    EXPECT_GT(red.count, 300);
    EXPECT_GT(cyan.count, 300);
    // The left eye (red) sees the marker 50 units to the left, the right eye
    // (cyan) 50 units to the right.
    EXPECT_NEAR(red.x, kW / 2 - 50, 4);
    EXPECT_NEAR(cyan.x, kW / 2 + 50, 4);
    EXPECT_NEAR(red.y, cyan.y, 2);
    canvas->setTrackedPoints({});
    EXPECT_TRUE(canvas->getTrackingMarkers()->points.empty());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(CanvasFixture, RenderToImageIsUprightAndLeavesTheViewAlone)
{
    config->fcsColour = wxS("rgb(255,255,255)");
    config->fcsSize = 30.0;
    canvas->getTrackingMarkers()->updateColour();
    // The window shows x -160..160, y -120..120; an image of 1001 x 333
    // covers the same width and y -53.2..53.2. The marker sits near the top
    // left corner of the image.
    canvas->setTrackedPoints({glm::vec3(-140.0f, 40.0f, 0.0f)});
    frontCamera();
    canvas->setActiveCameraIndex(0);
    const std::vector<COGLCamera> before = canvas->getCameras();

    for (bool transparent : {false, true})
    {
        const wxString file = toWx(test_scratch::path(transparent ? "image_rgba.png" : "image.png"));
        if (wxFileName::FileExists(file))
            wxRemoveFile(file);
        EXPECT_TRUE(canvas->renderToImage(2, 1001, 333, file, transparent));
        int channels = 0;
        EXPECT_EQ(pngTitle(toUtf8(file), channels), "output");
        EXPECT_EQ(channels, transparent ? 4 : 3);
        wxImage img(file, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(img.IsOk());
        EXPECT_EQ(img.GetWidth(), 1001);
        EXPECT_EQ(img.GetHeight(), 333);
        Blob marker = findBlob(imageRows(img), 1001, 333, 3, [](int r, int g, int b) { return r > 60 && g > 60 && b > 60; });
        EXPECT_GT(marker.count, 100);
        EXPECT_NEAR(marker.x, (-140.0 + 160.0) * 1001.0 / 320.0, 4);
        EXPECT_NEAR(marker.y, (40.0 + 53.25) * 1001.0 / 320.0, 4); // from the bottom
        if (transparent)
        {
            EXPECT_EQ(img.GetAlpha(900, 300), 0);
        }
    }

    // Cameras, sizes and the active camera are as before.
    EXPECT_EQ(canvas->getActiveCameraIndex(), 0);
    EXPECT_EQ(canvas->getActiveCamera(), &canvas->getCameras()[0]);
    ASSERT_EQ(canvas->getCameras().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(canvas->getCameras()[i].width, kW);
        EXPECT_EQ(canvas->getCameras()[i].height, kH);
        EXPECT_FLOAT_EQ(canvas->getCameras()[i].zoom, before[i].zoom);
        EXPECT_EQ(canvas->getCameras()[i].name, before[i].name);
    }
    // Plain images need no eye buffers.
    EXPECT_FALSE(canvas->getStereoCamera()->hasBuffers());
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], kW);
    EXPECT_EQ(vp[3], kH);
}

TEST_F(CanvasFixture, AnaglyphImageUsesTheImageSize)
{
    config->fcsColour = wxS("rgb(255,255,255)");
    config->fcsSize = 100.0;
    canvas->getTrackingMarkers()->updateColour();
    canvas->setTrackedPoints({glm::vec3(0.0f, 0.0f, 0.0f)});
    frontCamera().anaglyph = true;
    canvas->getStereoCamera()->separation = 100.0;
    const wxString file = toWx(test_scratch::path("ov_anaglyph.png"));
    ASSERT_TRUE(canvas->renderToImage(2, 1001, 333, file, false));
    wxImage img(file, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(img.IsOk());
    auto px = imageRows(img);
    Blob red = findBlob(px, 1001, 333, 3, [](int r, int g, int b) { return r > 60 && g < 20 && b < 20; });
    Blob cyan = findBlob(px, 1001, 333, 3, [](int r, int g, int b) { return r < 20 && g > 60 && b > 60; });
    // Image zoom 320 / 1001: the 100 units between the eyes are 313 pixels.
    const double pxPerUnit = 1001.0 / 320.0;
    EXPECT_GT(red.count, 1000);
    EXPECT_GT(cyan.count, 1000);
    EXPECT_NEAR(red.x, 500.0 - 50.0 * pxPerUnit, 5);
    EXPECT_NEAR(cyan.x, 500.0 + 50.0 * pxPerUnit, 5);
    EXPECT_NEAR(red.y, 166.0, 5);
    EXPECT_NEAR(cyan.y, 166.0, 5);
    EXPECT_EQ(canvas->getStereoCamera()->getBufferWidth(), kW);
}

TEST_F(CanvasFixture, ImageRequestsThatCannotBeMet)
{
    ModalAnswerer answer(wxID_OK);
    const wxString file = toWx(test_scratch::path("ov_never.png"));
    if (wxFileName::FileExists(file))
            wxRemoveFile(file);
    EXPECT_FALSE(canvas->renderToImage(0, 0, 100, file, false));
    EXPECT_FALSE(canvas->renderToImage(0, 100000, 100, file, false));
    EXPECT_EQ(answer.seen().size(), 2u);
    EXPECT_FALSE(canvas->renderToImage(99, 100, 100, file, false)); // no such camera
    EXPECT_FALSE(canvas->renderToImage(0, 100, 100, wxS("/nonexistent-folder/x.png"), false));
    EXPECT_FALSE(wxFileName::FileExists(file));
    EXPECT_EQ(canvas->getActiveCamera(), &canvas->getCameras()[canvas->getActiveCameraIndex()]);
}

TEST_F(CanvasFixture, ScaleBarLabelsStandLeftOfTheirTicks)
{
    COGLCamera& cam = frontCamera();
    cam.zoom = 1.2f;
    cam.pan = glm::vec3(0.0f, 50.0f, 0.0f); // shows x -192..192, y -94..194
    canvas->makeCurrent(true);
    cam.setViewport();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    CScaleBar bar;
    bar.canvas = canvas;
    bar.top = 100.0;
    bar.length = 100.0;
    bar.fontColour[0] = 255;
    bar.fontColour[2] = 255;
    bar.stepSignSize = 20;
    bar.computeTicks(false, 7.0f, 12.0f, true, 1.0f);
    ASSERT_EQ(bar.labelCount, 6u);
    // The lines with the flat program and a one-colour texture.
    COGLTexture white;
    white.generate();
    white.createFromColour(255, 255, 255);
    canvas->useShader(CBasicOpenGLWindow::PROGRAM_FLAT);
    cam.computeProjection(true, false);
    cam.computeViewMatrix(true, false);
    cam.computeModelMatrix(0.0f, 0.0f, 0.0f, false, false);
    canvas->setCameraMatrices(CBasicOpenGLWindow::PROGRAM_FLAT, false);
    bar.drawLines(white.getTexture());
    canvas->unuseShader(CBasicOpenGLWindow::PROGRAM_FLAT);
    // The labels as the viewers draw them: laid out for the view, then drawn.
    const glm::ivec2 view = canvas->getCameraSize(&cam);
    LabelSet labels(view.x, view.y);
    bar.layoutLabels(canvas->getTextRenderer(), &cam, true, labels);
    labels.draw(canvas, canvas->getTextRenderer(), &cam);
    glFinish();
    auto px = GLTestWindow::readPixels(0, 0, kW, kH);
    white.release();
    bar.deleteBuffers();

    int minX = kW, maxX = -1, minY = kH, maxY = -1, count = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            const unsigned char* p = &px[(size_t(y) * kW + x) * 4];
            if (p[0] > 150 && p[2] > 150 && p[1] < 60)
            {
                ++count;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    Blob lines = findBlob(px, kW, kH, 4, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    EXPECT_GT(lines.count, 80);
    EXPECT_GT(count, 60);
    // Ticks start at x = 0 (window 160); labels end 5 pixels left of the
    // labelled ticks' ends and run from the top tick (y 100, window 162) to
    // the lowest labelled one (y 0, window 78).
    EXPECT_LT(maxX, 172 - 5);
    EXPECT_GT(minX, 100);
    EXPECT_NEAR(maxY, 162, 8);
    EXPECT_NEAR(minY, 78, 8);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(CanvasFixture, SmallLabelsKeepTheirDecimalPoint)
{
    frontCamera();
    canvas->makeCurrent(true);
    COGLCamera& cam = *canvas->getActiveCamera();
    COGLTextRenderer* text = canvas->getTextRenderer();
    // The scale labels' default size and up (below 10 pixels the digits
    // themselves lose their shapes).
    for (int size : {10, 12, 14})
    {
        SCOPED_TRACE(size);
        cam.setViewport();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // White on black, the pen at x -100 on the middle row.
        text->renderText(&cam, 255.0f, 255.0f, 255.0f, 1.0f, wxS("3248.00"), -100, 0, size, true);
        glFinish();
        auto px = GLTestWindow::readPixels(0, 0, kW, kH);
        CanvasTestFrame::saveWhenAsked(px, kW, kH, "/tmp/small_label_" + std::to_string(size) + ".png");
        // The point's columns: from the end of "3248" to the end of "3248.".
        int before = 0, with = 0, lowest = 0;
        text->getTextExtent(wxS("3248"), before, lowest, size);
        text->getTextExtent(wxS("3248."), with, lowest, size);
        ASSERT_GT(with, before);
        const int x0 = kW / 2 - 100 + before, x1 = kW / 2 - 100 + with, base = kH / 2;
        auto at = [&](int x, int y) { return static_cast<int>(px[(size_t(y) * kW + x) * 4]); };
        // Ink anywhere in a column of the line of text.
        auto inked = [&](int x) {
            for (int y = base - 2; y <= base + size; ++y)
                if (at(x, y) > 64)
                    return true;
            return false;
        };
        // The point: the brightest pixel on the base line in its columns ...
        int point = -1, brightest = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = base - 1; y <= base + 1; ++y)
                if (at(x, y) > brightest)
                {
                    brightest = at(x, y);
                    point = x;
                }
        EXPECT_GT(brightest, 128) << "no point on the base line";
        ASSERT_GE(point, 0);
        // ... a mark of its own: blank columns part it from the digits on
        // either side (squeezed between them it read "324800").
        int left = point, right = point;
        while (left > x0 - size && inked(left - 1))
            --left;
        while (right < x1 + size && inked(right + 1))
            ++right;
        EXPECT_LE(right - left + 1, 3) << "the point runs into the digits beside it";
        int above = 0;
        for (int x = left; x <= right; ++x)
            for (int y = base + size / 2; y <= base + size; ++y)
                above += at(x, y) > 64 ? 1 : 0;
        EXPECT_EQ(above, 0) << "ink above the point";
    }
}
