// What a user sees while the program starts: the main window comes onto the
// screen only once its 3D view is ready to draw, and the view's first frame
// is on the display (read back from the X server, not from GL) as soon as
// the start-up is done, before the event loop runs.
#include <cstdlib>
#include <string>

#include <wx/colour.h>
#include <wx/event.h>

#include "AppTestSupport.h"
#include "app/CGLDriverWarmUp.h"
#include "app/CStartDlg.h"
#include "model/CConfiguration.h"
#include "view3d/CBasicOpenGLWindow.h"
// Last: the X11 headers define macros (None, Status) that clash with names above.
#include <gdk/gdkx.h>
#include <X11/Xutil.h>

namespace
{
// What the main window held when it was shown.
class ShowWatch : public wxEventFilter
{
public:
    ShowWatch() { wxEvtHandler::AddFilter(this); }
    ~ShowWatch() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        auto* frame = dynamic_cast<orvex_viewerFrame*>(event.GetEventObject());
        if (event.GetEventType() == wxEVT_SHOW && frame && static_cast<wxShowEvent&>(event).IsShown() && !shown)
        {
            shown = true;
            glReady = frame->Canvas() && frame->Canvas()->isGLReady();
            cameras = drive(frame).cameraChoice() ? drive(frame).cameraChoice()->GetCount() : 0;
        }
        return Event_Skip;
    }

    bool shown = false;
    bool glReady = false;
    unsigned cameras = 0;
};

// Share of the pixels of a window, as the X server shows it, within 2 of
// the colour (the test servers' 24-bit true colour), leaving out the part
// hidden by `above` (window coordinates); -1 when it cannot be read (not
// viewable).
double shareOnServer(unsigned long window, const wxColour& colour, const wxRect& above)
{
    GdkDisplay* gdk = gdk_display_get_default();
    if (!gdk || !GDK_IS_X11_DISPLAY(gdk) || !window)
        return -1.0;
    Display* display = GDK_DISPLAY_XDISPLAY(gdk);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return -1.0;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return -1.0;
    long matching = 0, shown = 0;
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
        {
            if (above.Contains(x, y))
                continue;
            ++shown;
            const unsigned long p = XGetPixel(image, x, y);
            const int r = static_cast<int>((p & image->red_mask) >> 16);
            const int g = static_cast<int>((p & image->green_mask) >> 8);
            const int b = static_cast<int>(p & image->blue_mask);
            matching += std::abs(r - colour.Red()) <= 2 && std::abs(g - colour.Green()) <= 2 &&
                        std::abs(b - colour.Blue()) <= 2;
        }
    XDestroyImage(image);
    return shown ? static_cast<double>(matching) / static_cast<double>(shown) : -1.0;
}
} // namespace

TEST_F(FrameFixture, TheWindowComesOnScreenWithItsFirstFrameOfTheView)
{
    ShowWatch watch;
    ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
    // Shown only once the 3D view had its context and resources and the
    // panes were wired to it: a window shown earlier shows an empty view
    // while they are made.
    ASSERT_TRUE(watch.shown);
    EXPECT_TRUE(watch.glReady);
    EXPECT_GT(watch.cameras, 0u);

    // Before any event is handled the display shows the view's frame:
    // its background over most of what the start dialog, shown with the
    // window, leaves of it (the camera's name and the axis gizmo in a
    // corner).
    ASSERT_NE(frame->StartDialog(), nullptr);
    EXPECT_TRUE(frame->StartDialog()->IsShown());
    wxRect dialog = frame->StartDialog()->GetScreenRect();
    dialog.SetPosition(frame->Canvas()->ScreenToClient(dialog.GetPosition()));
    const wxColour background(frame->Configuration()->bgColour);
    ASSERT_TRUE(background.IsOk());
    EXPECT_GT(shareOnServer(frame->Canvas()->GetXWindow(), background, dialog), 0.9);
}

// The OpenGL driver loads on a thread of its own while the window is built:
// the window still comes with its first frame, and the toolkit, told not to
// load the driver as it opens the display, is the only one told so:
// programs started from the viewer later (a browser from the start dialog)
// use OpenGL as usual, and a setting the user made stands.
TEST_F(FrameFixture, TheOpenGLDriverLoadsBesideTheWindowAndNothingElseIsToldNotToUseIt)
{
    const char* userSetting = std::getenv("GDK_GL");
    const std::string kept = userSetting ? userSetting : "";
    ::unsetenv("GDK_GL");

    CGLDriverWarmUp::beforeToolkit();
    EXPECT_STREQ(std::getenv("GDK_GL"), "disable");
    ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
    EXPECT_EQ(std::getenv("GDK_GL"), nullptr);
    EXPECT_TRUE(pumpUntil([&] { return frame->Canvas()->getFrameCount() > 0; }));

    // The setting stays while the thread runs: it reads the environment.
    CGLDriverWarmUp::beforeToolkit();
    CGLDriverWarmUp::start();
    EXPECT_STREQ(std::getenv("GDK_GL"), "disable");
    CGLDriverWarmUp::finish();
    EXPECT_EQ(std::getenv("GDK_GL"), nullptr);

    ::setenv("GDK_GL", "always", 1);
    CGLDriverWarmUp::beforeToolkit();
    CGLDriverWarmUp::start();
    EXPECT_STREQ(std::getenv("GDK_GL"), "always");
    CGLDriverWarmUp::finish();
    EXPECT_STREQ(std::getenv("GDK_GL"), "always");

    if (userSetting)
        ::setenv("GDK_GL", kept.c_str(), 1);
    else
        ::unsetenv("GDK_GL");
}
