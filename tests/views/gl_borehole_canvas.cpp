// The borehole canvas on the main canvas's context: a shown canvas draws its
// background and the view's name in the top-left corner and hands the
// context back; a hidden one draws nothing; an image without a borehole
// holds only the background.
#include <gtest/gtest.h>

#include "view3d/OGLIncludes.h"

#include <GL/glx.h>
#include <gtk/gtk.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include "../support/CanvasTestFrame.h"
#include "../support/EventPump.h"
#include "../support/ModalAnswerer.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeViewWindow.h"
#include "../support/ScratchDir.h"
#include "model/WxUtf8.h"

namespace
{
// A frame holding a borehole viewer whose canvas is wired to the main canvas.
struct ViewerFrame
{
    explicit ViewerFrame(CanvasTestFrame& main, bool show)
    {
        // Beside the main canvas's frame, so neither covers the other.
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Borehole viewer"), wxPoint(400, 0));
        viewer = new CBoreholeViewWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 450));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(viewer, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->SetClientSize(300, 450);
        canvas = viewer->GetCanvas();
        canvas->setMainCanvas(main.canvas());
        canvas->setConfiguration(&main.config());
        if (show)
        {
            frame->Show();
            pumpUntil([this] { return canvas->IsShownOnScreen(); }, 3000);
        }
    }
    ~ViewerFrame()
    {
        frame->Destroy();
        pumpPending();
    }
    wxFrame* frame = nullptr;
    CBoreholeViewWindow* viewer = nullptr;
    CBoreholeOpenGLWindow* canvas = nullptr;
};

// What the window shows on screen (RGBA, bottom row first, like glReadPixels).
std::vector<unsigned char> screenPixels(wxGLCanvas* canvas, int w, int h)
{
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 0);
    GdkWindow* window = gtk_widget_get_window(static_cast<GtkWidget*>(canvas->GetHandle()));
    GdkPixbuf* shot = window ? gdk_pixbuf_get_from_window(window, 0, 0, w, h) : nullptr;
    if (!shot)
        return px;
    const int channels = gdk_pixbuf_get_n_channels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* data = gdk_pixbuf_get_pixels(shot);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const guchar* p = data + y * stride + x * channels;
            unsigned char* q = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            q[3] = 255;
        }
    g_object_unref(shot);
    return px;
}

bool isBackground(const unsigned char* p)
{
    // Default background rgb(200,200,200).
    return std::abs(p[0] - 200) <= 2 && std::abs(p[1] - 200) <= 2 && std::abs(p[2] - 200) <= 2;
}

// Counts non-background pixels in rows [y0, y1) and columns [x0, x1) of an
// RGBA picture stored bottom row first.
int countInk(const std::vector<unsigned char>& px, int w, int x0, int x1, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!isBackground(&px[(static_cast<size_t>(y) * w + x) * 4]))
                ++n;
    return n;
}
} // namespace

TEST(BoreholeCanvas, ShownCanvasDrawsBackgroundAndNameThenMainCanvasStillDraws)
{
    ModalAnswerer answer;
    CanvasTestFrame main;
    ASSERT_TRUE(main.ok());
    ViewerFrame v(main, true);
    ASSERT_TRUE(v.canvas->IsShownOnScreen());
    ASSERT_TRUE(v.canvas->setupPixelFormat());
    v.canvas->initGL();
    ASSERT_TRUE(v.canvas->isGLReady());
    EXPECT_EQ(v.canvas->getCamera().name, wxS("Boreholeview"));
    EXPECT_EQ(v.canvas->getCamera().type, 200);

    pumpPending();
    const unsigned long frames = v.canvas->getFrameCount();
    v.canvas->render();
    EXPECT_EQ(v.canvas->getFrameCount(), frames + 1);
    // The context went back to the main canvas.
    EXPECT_EQ(glXGetCurrentDrawable(), static_cast<GLXDrawable>(main.canvas()->GetXWindow()));

    // Read the borehole canvas's picture back from its own surface.
    const wxSize size = v.canvas->GetClientSize();
    const int w = size.GetWidth(), h = size.GetHeight();
    ASSERT_GT(w, 80);
    ASSERT_GT(h, 60);
    const std::vector<unsigned char> px = screenPixels(v.canvas, w, h);
    // Text in the band 0..30 pixels below the top edge, from 5 pixels to the right.
    const int ink = countInk(px, w, 0, 80, h - 30, h);
    EXPECT_GT(ink, 20);
    // Nothing left of the text's start.
    EXPECT_EQ(countInk(px, w, 0, 4, h - 30, h), 0);
    // Background everywhere below the name.
    EXPECT_EQ(countInk(px, w, 0, w, 0, h - 40), 0);
    EXPECT_EQ(countInk(px, w, 100, w, h - 40, h), 0);

    const unsigned long mainFrames = main.canvas()->getFrameCount();
    std::vector<unsigned char> mainPx = main.renderAndRead(0, 0, 4, 4);
    EXPECT_EQ(main.canvas()->getFrameCount(), mainFrames + 1);
    EXPECT_TRUE(isBackground(mainPx.data()));
    EXPECT_TRUE(answer.seen().empty());
}

TEST(BoreholeCanvas, HiddenCanvasDrawsNothingAndLeavesTheContextWithTheMainCanvas)
{
    CanvasTestFrame main;
    ASSERT_TRUE(main.ok());
    ViewerFrame v(main, false);
    ASSERT_FALSE(v.canvas->IsShownOnScreen());
    ASSERT_TRUE(v.canvas->setupPixelFormat());
    v.canvas->initGL();
    ASSERT_TRUE(v.canvas->isGLReady());
    EXPECT_FALSE(v.canvas->makeCurrent(true));
    main.canvas()->makeCurrent(true);

    v.canvas->render();
    EXPECT_EQ(v.canvas->getFrameCount(), 0u);
    EXPECT_EQ(glXGetCurrentDrawable(), static_cast<GLXDrawable>(main.canvas()->GetXWindow()));
    const unsigned long mainFrames = main.canvas()->getFrameCount();
    main.renderAndRead(0, 0, 1, 1);
    EXPECT_EQ(main.canvas()->getFrameCount(), mainFrames + 1);
}

TEST(BoreholeCanvas, ImageWithoutBoreholeHoldsOnlyTheBackground)
{
    ModalAnswerer answer;
    CanvasTestFrame main;
    ASSERT_TRUE(main.ok());
    ViewerFrame v(main, true);
    const wxString file = toWx(test_scratch::path("bhimg.png"));

    // Before the set-up there is nothing to draw with: no file, and the
    // caller is told so.
    EXPECT_FALSE(v.canvas->renderToImage(64, 48, file, false));
    EXPECT_FALSE(wxFileExists(file));

    ASSERT_TRUE(v.canvas->setupPixelFormat());
    v.canvas->initGL();
    const unsigned long frames = v.canvas->getFrameCount();
    ASSERT_TRUE(v.canvas->renderToImage(64, 48, file, false));
    ASSERT_TRUE(wxFileExists(file));
    wxImage img(file, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(img.IsOk());
    EXPECT_EQ(img.GetWidth(), 64);
    EXPECT_EQ(img.GetHeight(), 48);
    int off = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const unsigned char p[3] = {img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)};
            if (!isBackground(p))
                ++off;
        }
    EXPECT_EQ(off, 0);
    // The canvas was drawn again afterwards.
    EXPECT_GT(v.canvas->getFrameCount(), frames);
    EXPECT_TRUE(answer.seen().empty());
    wxRemoveFile(file);
}
