// The cross-section canvas on the main canvas's context: set-up, drawing of
// the view without a section (background and name), handing the context
// back, no drawing while hidden, image export, size changes, the mouse
// modes' effect on the main view's markers, and the position marker's lines.
#include <gtest/gtest.h>

#include "view3d/OGLIncludes.h"

#include <GL/glx.h>
#include <gdk/gdk.h>
#include <wx/aui/auibar.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include "../support/CanvasTestFrame.h"
#include "../support/EventPump.h"
#include "../support/TestLog.h"
#include "model/CCrossSection.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/CCrossSecViewWindow.h"
#include "../support/ScratchDir.h"
#include "model/WxUtf8.h"

namespace
{
const unsigned char kBg[3] = {20, 120, 220};

bool isBg(const unsigned char* px)
{
    return std::abs(px[0] - kBg[0]) <= 2 && std::abs(px[1] - kBg[1]) <= 2 && std::abs(px[2] - kBg[2]) <= 2;
}
bool isDark(const unsigned char* px) { return px[0] + px[1] + px[2] < 200; }

// What the window shows on screen, as the X server holds it.
wxImage grabWindow(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    const wxPoint origin = window->GetScreenPosition();
    memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, origin.x, origin.y);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The main canvas in one frame, a viewer in a second frame, wired as the
// program's start-up does.
class SectionCanvasFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestLog::instance().clear();
        main = std::make_unique<CanvasTestFrame>(320, 240, false);
        main->config().bgColour = wxS("rgb(20,120,220)");
        ASSERT_TRUE(main->initGL());
        // Wide enough for the canvas beside the docked scale-bar and layer
        // panes at their full widths.
        frame = new wxFrame(nullptr, wxID_ANY, wxS("section"), wxPoint(400, 0), wxSize(1000, 450));
        viewer = new CCrossSecViewWindow(frame);
        frame->Show();
        ASSERT_TRUE(pumpUntil([this] { return viewer->GetCanvas()->IsShownOnScreen(); }, 3000));
        canvas = viewer->GetCanvas();
        canvas->setConfiguration(&main->config());
        viewer->setMainCanvas(main->canvas());
        canvas->setMainCanvas(main->canvas());
    }
    void TearDown() override
    {
        frame->Destroy();
        pumpPending();
        main.reset();
        EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
    }
    void setUpCanvas()
    {
        main->canvas()->makeCurrent(false);
        ASSERT_TRUE(canvas->setupPixelFormat());
        canvas->initGL();
        main->canvas()->makeCurrent(true);
        ASSERT_TRUE(canvas->isGLReady());
    }
    bool mainHoldsContext() const
    {
        return glXGetCurrentContext() != nullptr &&
               glXGetCurrentDrawable() == static_cast<GLXDrawable>(main->canvas()->GetXWindow());
    }

    std::unique_ptr<CanvasTestFrame> main;
    wxFrame* frame = nullptr;
    CCrossSecViewWindow* viewer = nullptr;
    CCrossSecOpenGLWindow* canvas = nullptr;
};
} // namespace

TEST_F(SectionCanvasFixture, SetUpGivesTheFrontCameraAndLineMode)
{
    EXPECT_FALSE(canvas->isGLReady());
    setUpCanvas();
    EXPECT_EQ(canvas->renderMode, 2);
    EXPECT_EQ(canvas->getCamera().name, wxS("Cross section view"));
    EXPECT_EQ(canvas->getCamera().type, COGLCamera::FrontBack);
    const wxSize client = canvas->GetClientSize();
    EXPECT_EQ(canvas->getDrawWidth(), client.GetWidth());
    EXPECT_EQ(canvas->getDrawHeight(), client.GetHeight());
    EXPECT_NE(canvas->getMarker().getVertexArray(), 0u);
    EXPECT_TRUE(mainHoldsContext());
}

TEST_F(SectionCanvasFixture, ShownCanvasDrawsBackgroundAndItsNameThenHandsTheContextBack)
{
    setUpCanvas();
    // The exposes of showing the viewer are drawn first, so none of them
    // lands among the frames counted below. The X server may send them
    // late on a loaded machine: settled means every request made so far
    // has been answered and a tenth of a second passed without a frame.
    ASSERT_TRUE(pumpUntil(
        [this] {
            gdk_display_sync(gdk_display_get_default());
            if (!pumpUntil([this] { return !canvas->isRedrawPending(); }, 3000))
                return false;
            const unsigned long frames = canvas->getFrameCount();
            pumpUntil([] { return false; }, 100);
            return !canvas->isRedrawPending() && canvas->getFrameCount() == frames;
        },
        5000));
    const unsigned long before = canvas->getFrameCount();
    canvas->render();
    EXPECT_EQ(canvas->getFrameCount(), before + 1);
    EXPECT_TRUE(mainHoldsContext());
    // The viewer's docking manager repaints the canvas too: repaints that
    // come before the loop idles make one frame.
    wxAuiManagerEvent repaint(wxEVT_AUI_RENDER);
    repaint.SetManager(viewer->GetAuiManager());
    viewer->OnAuiRender(repaint);
    viewer->OnAuiRender(repaint);
    EXPECT_EQ(canvas->getFrameCount(), before + 1);
    EXPECT_TRUE(canvas->isRedrawPending());
    ASSERT_TRUE(pumpUntil([this] { return !canvas->isRedrawPending(); }, 3000));
    EXPECT_EQ(canvas->getFrameCount(), before + 2);
    EXPECT_TRUE(repaint.GetSkipped());
    EXPECT_TRUE(mainHoldsContext());

    // Read what the section canvas shows (its back buffer keeps the frame).
    const int w = canvas->getDrawWidth();
    const int h = canvas->getDrawHeight();
    const wxImage shot = grabWindow(canvas);
    ASSERT_TRUE(shot.IsOk());
    ASSERT_EQ(shot.GetWidth(), w);
    unsigned char rgbAt[3];
    auto at = [&](int x, int yFromTop) {
        rgbAt[0] = shot.GetRed(x, yFromTop);
        rgbAt[1] = shot.GetGreen(x, yFromTop);
        rgbAt[2] = shot.GetBlue(x, yFromTop);
        return static_cast<const unsigned char*>(rgbAt);
    };
    EXPECT_TRUE(isBg(at(w / 2, h / 2)));
    EXPECT_TRUE(isBg(at(w - 3, h - 3)));
    // "Cross section view" in black, from 5 pixels off the left edge, its
    // base line 14 pixels below the top edge.
    int darkInName = 0, darkElsewhere = 0, leftmost = w;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            if (!isDark(at(x, y)))
                continue;
            if (y < 24 && x < 200)
            {
                ++darkInName;
                leftmost = std::min(leftmost, x);
            }
            else
                ++darkElsewhere;
        }
    EXPECT_GT(darkInName, 40);
    EXPECT_EQ(darkElsewhere, 0);
    EXPECT_GE(leftmost, 4);
    EXPECT_LE(leftmost, 8);

    // The main canvas draws on as before.
    const unsigned long mainBefore = main->canvas()->getFrameCount();
    const std::vector<unsigned char> mainPx = main->renderAndRead(0, 0, 4, 4);
    EXPECT_EQ(main->canvas()->getFrameCount(), mainBefore + 1);
    EXPECT_TRUE(isBg(&mainPx[0]));
}

TEST_F(SectionCanvasFixture, HiddenCanvasDrawsNothingAndLeavesTheContextToTheMainCanvas)
{
    setUpCanvas();
    frame->Hide();
    ASSERT_TRUE(pumpUntil([this] { return !canvas->IsShownOnScreen(); }, 3000));
    const unsigned long before = canvas->getFrameCount();
    canvas->render();
    canvas->refreshView(); // also draws the main view
    EXPECT_EQ(canvas->getFrameCount(), before);
    EXPECT_TRUE(mainHoldsContext());
    EXPECT_FALSE(canvas->makeCurrent(true));

    const unsigned long mainBefore = main->canvas()->getFrameCount();
    main->canvas()->render();
    EXPECT_EQ(main->canvas()->getFrameCount(), mainBefore + 1);

    // The docking manager's repaint of a hidden viewer draws nothing either.
    wxAuiManagerEvent repaint(wxEVT_AUI_RENDER);
    repaint.SetManager(viewer->GetAuiManager());
    viewer->OnAuiRender(repaint);
    EXPECT_EQ(canvas->getFrameCount(), before);
}

TEST_F(SectionCanvasFixture, NotReadyCanvasDrawsNothing)
{
    canvas->render();
    EXPECT_EQ(canvas->getFrameCount(), 0u);
    EXPECT_TRUE(mainHoldsContext());
}

TEST_F(SectionCanvasFixture, ImageExportWritesTheBackgroundOnceReady)
{
    const wxString file = toWx(test_scratch::path("csimg.png"));
    // Before the set-up: no file, and the call says so.
    EXPECT_FALSE(canvas->renderToImage(64, 48, file, false));
    EXPECT_FALSE(wxFileExists(file));

    setUpCanvas();
    ASSERT_TRUE(canvas->renderToImage(64, 48, file, false));
    wxImage image(file, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 64);
    EXPECT_EQ(image.GetHeight(), 48);
    const unsigned char rgb[3] = {image.GetRed(30, 20), image.GetGreen(30, 20), image.GetBlue(30, 20)};
    EXPECT_TRUE(isBg(rgb));
    EXPECT_TRUE(mainHoldsContext());
    wxRemoveFile(file);
}

TEST_F(SectionCanvasFixture, SizeChangeResizesTheViewAndTheMarkerLines)
{
    setUpCanvas();
    const int oldWidth = canvas->getDrawWidth();
    frame->SetClientSize(600, 420);
    ASSERT_TRUE(pumpUntil([&] { return canvas->getDrawWidth() != oldWidth; }, 3000));
    pumpPending();
    const wxSize client = canvas->GetClientSize();
    EXPECT_EQ(canvas->getDrawWidth(), client.GetWidth());
    EXPECT_EQ(canvas->getDrawHeight(), client.GetHeight());
    EXPECT_FLOAT_EQ(canvas->getMarker().lineWidth(), static_cast<float>(client.GetWidth()));
    EXPECT_FLOAT_EQ(canvas->getMarker().lineHeight(), static_cast<float>(client.GetHeight()));
    EXPECT_TRUE(mainHoldsContext());
}

TEST_F(SectionCanvasFixture, OnlyFollowModeKeepsTheMainViewsMarkers)
{
    setUpCanvas();
    auto click = [&](long id) {
        wxCommandEvent event(wxEVT_TOOL, static_cast<int>(id));
        event.SetEventObject(viewer->m_positionToolBar);
        viewer->m_positionToolBar->GetEventHandler()->ProcessEvent(event);
    };
    main->canvas()->setTrackedPoints({glm::vec3(1.0f, 2.0f, 3.0f)});
    click(CCrossSecViewWindow::ID_FOLLOWTOOL);
    EXPECT_EQ(main->canvas()->getTrackedPoints().size(), 1u);
    click(CCrossSecViewWindow::ID_POSITIONTOOL); // 31 -> 3
    EXPECT_TRUE(main->canvas()->getTrackedPoints().empty());

    main->canvas()->setTrackedPoints({glm::vec3(1.0f, 2.0f, 3.0f)});
    click(CCrossSecViewWindow::ID_FOLLOWTOOL);
    click(CCrossSecViewWindow::ID_FOLLOWTOOL); // asked again: mode 0
    EXPECT_EQ(canvas->getMouseMode(), 0);
    EXPECT_TRUE(main->canvas()->getTrackedPoints().empty());
    EXPECT_TRUE(mainHoldsContext());
}

TEST_F(SectionCanvasFixture, MarkerDrawsACrosshairOrAVerticalLineInWindowPixels)
{
    ASSERT_TRUE(main->makeCurrent());
    const int w = main->canvas()->getCanvasWidth();
    const int h = main->canvas()->getCanvasHeight();
    COGLCamera camera(w, h);
    CCrSecPositionGizmo marker;
    marker.mainCanvas = main->canvas();
    marker.initBuffers();
    marker.updateBuffers(camera);
    EXPECT_FLOAT_EQ(marker.lineWidth(), static_cast<float>(w));
    EXPECT_FALSE(marker.shown) << "hidden until a position mode shows it";
    marker.shown = true;
    marker.position = glm::vec3(100.0f, 60.0f, 0.0f);

    auto drawAndRead = [&] {
        camera.setViewport();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        marker.draw(camera);
        glFinish();
        return CanvasTestFrame::readBack(0, 0, w, h);
    };
    // Dark pixels in a column (x) or a row (y), one pixel either side.
    auto darkColumn = [&](const std::vector<unsigned char>& px, int x) {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int dx = -1; dx <= 1; ++dx)
                if (isDark(&px[(static_cast<size_t>(y) * w + x + dx) * 4]))
                {
                    ++n;
                    break;
                }
        return n;
    };
    auto darkRow = [&](const std::vector<unsigned char>& px, int y) {
        int n = 0;
        for (int x = 0; x < w; ++x)
            for (int dy = -1; dy <= 1; ++dy)
                if (isDark(&px[(static_cast<size_t>(y + dy) * w + x) * 4]))
                {
                    ++n;
                    break;
                }
        return n;
    };

    std::vector<unsigned char> px = drawAndRead();
    EXPECT_GE(darkColumn(px, 100), h - 2);
    EXPECT_GE(darkRow(px, 60), w - 2);
    EXPECT_TRUE(isBg(&px[(static_cast<size_t>(150) * w + 200) * 4]));
    EXPECT_FALSE(camera.fixedView);

    marker.verticalOnly = true;
    px = drawAndRead();
    EXPECT_GE(darkColumn(px, 100), h - 2);
    EXPECT_LE(darkRow(px, 60), 3);

    marker.shown = false;
    px = drawAndRead();
    EXPECT_EQ(darkColumn(px, 100), 0);
    marker.deleteBuffers();
    EXPECT_EQ(marker.getVertexArray(), 0u);
}

namespace
{
// A section A-B along x from 0 to 100 at z 0 with one unit: a level line at
// elevation 0 over the whole length (no source, so it draws black); both
// boxes span elevations -50 to 50.
std::unique_ptr<CCrossSection> levelSection(IDisplay* display)
{
    auto s = std::make_unique<CCrossSection>();
    s->canvas = display;
    s->name = "Level";
    for (float x : {0.0f, 100.0f})
    {
        CLinePoint p;
        p.x = x;
        s->addLinePoint(p);
    }
    s->updateLine();
    s->createPlanes();
    CCSUnit unit;
    unit.plane = s->planes[0].get();
    unit.linePoints = {glm::vec3(0, 0, 0), glm::vec3(100, 0, 0)};
    unit.sectionPoints = unit.linePoints;
    unit.ids = {0, 0};
    s->units.push_back(std::move(unit));
    for (CBoundingBox* box : {&s->box2D, &s->box3D})
    {
        box->minimum = glm::dvec3(0, -50, 0);
        box->maximum = glm::dvec3(100, 50, 0);
        box->update();
    }
    s->updateUnits();
    s->setupScaleBar();
    return s;
}

bool pixelIsDark(const wxImage& image, int x, int y)
{
    const unsigned char rgb[3] = {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    return isDark(rgb);
}
} // namespace

TEST_F(SectionCanvasFixture, SectionImageShowsTheUnitAsLineOrPointsByRenderMode)
{
    setUpCanvas();
    std::unique_ptr<CCrossSection> section = levelSection(main->canvas());
    viewer->ShowCrossSection(section.get());
    canvas->centreSection();
    const wxString file = toWx(test_scratch::path("csunit.png"));

    // Lines: the middle of the unit line (the view's centre) is drawn.
    ASSERT_TRUE(canvas->renderToImage(200, 120, file, false));
    wxImage lines(file, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(lines.IsOk());
    EXPECT_EQ(lines.GetWidth(), 200);
    EXPECT_EQ(lines.GetHeight(), 120);
    bool middleDrawn = false;
    for (int y = 57; y <= 63; ++y)
        middleDrawn = middleDrawn || pixelIsDark(lines, 100, y);
    EXPECT_TRUE(middleDrawn);
    // Away from the line, the verticals and the labels: background.
    const unsigned char below[3] = {lines.GetRed(100, 90), lines.GetGreen(100, 90), lines.GetBlue(100, 90)};
    EXPECT_TRUE(isBg(below));

    // Points only: the line's middle stays empty.
    canvas->renderMode = 1;
    ASSERT_TRUE(canvas->renderToImage(200, 120, file, false));
    wxImage points(file, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(points.IsOk());
    for (int y = 57; y <= 63; ++y)
        EXPECT_FALSE(pixelIsDark(points, 100, y)) << y;
    wxRemoveFile(file);

    viewer->ShowCrossSection(nullptr);
    section->releaseGL();
    EXPECT_TRUE(mainHoldsContext());
}

TEST_F(SectionCanvasFixture, FollowModeMarksTheUnitUnderThePointerInTheMainView)
{
    setUpCanvas();
    std::unique_ptr<CCrossSection> section = levelSection(main->canvas());
    viewer->ShowCrossSection(section.get());
    canvas->centreSection();
    canvas->setMouseMode(CCrossSecOpenGLWindow::MODE_FOLLOW);
    // Two moves: the marker follows the pointer; the second places it at
    // the view's centre, 50 along the section.
    for (int k = 0; k < 2; ++k)
    {
        wxMouseEvent move(wxEVT_MOTION);
        move.m_x = canvas->getDrawWidth() / 2;
        move.m_y = canvas->getDrawHeight() / 2;
        canvas->OnMouseEvent(move);
    }
    const std::vector<glm::vec3>& tracked = main->canvas()->getTrackedPoints();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_NEAR(tracked[0].x, 50.0f, 1.0f);
    EXPECT_NEAR(tracked[0].y, 0.0f, 0.01f);
    EXPECT_NEAR(section->trackingDistance, 50.0f, 1.0f);
    glm::vec3 point(0.0f);
    EXPECT_TRUE(canvas->pointOnSection(point, true));
    EXPECT_NEAR(point.x, 50.0f, 1.0f);

    // Position mode empties them again.
    canvas->setMouseMode(CCrossSecOpenGLWindow::MODE_POSITION);
    EXPECT_TRUE(main->canvas()->getTrackedPoints().empty());
    viewer->ShowCrossSection(nullptr);
    section->releaseGL();
}

TEST_F(SectionCanvasFixture, EachSectionDrawsItsOwnScaleBarInItsOwnColour)
{
    setUpCanvas();
    std::unique_ptr<CCrossSection> red = levelSection(main->canvas());
    std::unique_ptr<CCrossSection> blue = levelSection(main->canvas());
    red->scaleBar.lineColour[0] = 255;
    blue->scaleBar.lineColour[2] = 255;
    const wxString file = toWx(test_scratch::path("csbar.png"));
    // Shows the section zoomed out a little (the bar's horizontal axis lies
    // below the box) and counts the pixels of each pure colour.
    auto shownPixels = [&](CCrossSection* section, int& reds, int& blues) {
        viewer->ShowCrossSection(section);
        canvas->centreSection();
        canvas->getCamera().zoom *= 1.5f;
        canvas->updateScaleBar();
        reds = blues = 0;
        const int w = canvas->getDrawWidth();
        const int h = canvas->getDrawHeight();
        ASSERT_TRUE(canvas->renderToImage(w, h, file, false));
        wxImage image(file, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(image.IsOk());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
                reds += r > 200 && g < 40 && b < 40;
                blues += r < 40 && g < 40 && b > 200;
            }
    };
    int reds = 0, blues = 0;
    shownPixels(red.get(), reds, blues);
    EXPECT_GT(reds, 50);
    EXPECT_EQ(blues, 0);
    shownPixels(blue.get(), reds, blues);
    EXPECT_EQ(reds, 0);
    EXPECT_GT(blues, 50);
    // Each section keeps its own tick buffers.
    EXPECT_NE(red->scaleBar.gl.vertexArray, 0u);
    EXPECT_NE(blue->scaleBar.gl.vertexArray, 0u);
    EXPECT_NE(red->scaleBar.gl.vertexArray, blue->scaleBar.gl.vertexArray);
    wxRemoveFile(file);

    // No section shown: the image holds no bar at all.
    viewer->ShowCrossSection(nullptr);
    ASSERT_TRUE(canvas->renderToImage(100, 80, file, false));
    wxImage empty(file, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(empty.IsOk());
    EXPECT_TRUE(isBg(empty.GetData() + (40 * 100 + 50) * 3));
    wxRemoveFile(file);

    // The section's GL objects go with the bar's.
    red->releaseGL();
    blue->releaseGL();
    EXPECT_EQ(red->scaleBar.gl.vertexArray, 0u);
    EXPECT_EQ(blue->scaleBar.gl.vertexArray, 0u);
    EXPECT_TRUE(mainHoldsContext());
}

TEST_F(SectionCanvasFixture, PointNamesStandAboveTheirVerticals)
{
    setUpCanvas();
    // Three points A-B-C at 0, 60 and 200 along x, drawn in green and
    // exaggerated, so names placed without the view's transform miss; the
    // box starts left of A, so the scale bar's axis does not hide A's
    // vertical.
    auto section = std::make_unique<CCrossSection>();
    section->canvas = main->canvas();
    section->name = "Names";
    for (float x : {0.0f, 60.0f, 200.0f})
    {
        CLinePoint p;
        p.x = x;
        section->addLinePoint(p);
    }
    section->updateLine();
    section->createPlanes();
    for (CBoundingBox* box : {&section->box2D, &section->box3D})
    {
        box->minimum = glm::dvec3(-20, -50, 0);
        box->maximum = glm::dvec3(200, 50, 0);
        box->update();
    }
    section->setColour(0, 200, 0);
    section->updateUnits();
    section->setupScaleBar();
    section->scaleBar.fontSize = 14;
    viewer->ShowCrossSection(section.get());
    canvas->centreSection();
    canvas->getCamera().zoom *= 1.6f;
    canvas->getCamera().exaggeration = 0.6f;
    canvas->updateScaleBar();

    const int w = 400, h = 300;
    const wxString file = toWx(test_scratch::path("csnames.png"));
    ASSERT_TRUE(canvas->renderToImage(w, h, file, false));
    wxImage image(file, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    wxRemoveFile(file);
    // Green, or the text's green blended at least half over the blue
    // background.
    auto green = [&](int x, int y) {
        const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
        return g > r + 60 && g > b;
    };
    // The verticals: columns with a long run of green; the top row of the
    // highest run.
    std::vector<int> verticals;
    int top = h;
    for (int x = 0; x < w; ++x)
    {
        int longest = 0, longestStart = h, run = 0;
        for (int y = 0; y < h; ++y)
        {
            run = green(x, y) ? run + 1 : 0;
            if (run > longest)
            {
                longest = run;
                longestStart = y - run + 1;
            }
        }
        if (longest > 40 && (verticals.empty() || x - verticals.back() > 3))
        {
            verticals.push_back(x);
            top = std::min(top, longestStart);
        }
    }
    ASSERT_EQ(verticals.size(), 3u);
    // The names: green pixels above the verticals' tops, each within a few
    // pixels of a vertical, and some over every vertical.
    std::vector<int> namesOver(verticals.size(), 0);
    int stray = 0;
    for (int y = 0; y + 1 < top; ++y)
        for (int x = 0; x < w; ++x)
        {
            if (!green(x, y))
                continue;
            bool near = false;
            for (size_t k = 0; k < verticals.size(); ++k)
                if (std::abs(x - verticals[k]) <= 12)
                {
                    ++namesOver[k];
                    near = true;
                }
            stray += !near;
        }
    EXPECT_EQ(stray, 0);
    for (size_t k = 0; k < verticals.size(); ++k)
        EXPECT_GT(namesOver[k], 3) << "vertical " << k << " at x " << verticals[k];
    viewer->ShowCrossSection(nullptr);
    section->releaseGL();
}
