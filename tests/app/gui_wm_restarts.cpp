// The main window started again and again under a window manager that
// frames it (title bar and borders drawn around the program's own window),
// on a screen of 1600 x 1000: it comes back where and as big as it was left,
// start after start, the screen's corner included, and "config.ini" stays
// the same; a maximised window comes back maximised and the restore button
// gives it back the size it had before. At a first start the view draws its
// first frame only once the manager has given the window its size.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtk/gtk.h>

#include <wx/display.h>

#include "../support/ChildProcess.h"
#include "AppTestSupport.h"
#include "app/CStartDlg.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "model/WxUtf8.h"
// Last: the X11 headers define macros (None, Status) that clash with names above.
#include <gdk/gdkx.h>
#include <X11/Xutil.h>

// Rectangles in test messages (found by the test framework beside wxRect).
void PrintTo(const wxRect& r, std::ostream* out);
void PrintTo(const wxRect& r, std::ostream* out) { *out << r.x << "," << r.y << " " << r.width << "x" << r.height; }

namespace
{
// Where the window stands: its position and outer size (the manager's
// frame included) as the program sees them, and the size of its own window
// as GTK has it (no frame).
struct Placement
{
    wxRect outer;
    wxSize own;
    bool operator==(const Placement& o) const { return outer == o.outer && own == o.own; }
};

std::ostream& operator<<(std::ostream& out, const Placement& p)
{
    return out << p.outer.x << "," << p.outer.y << " " << p.outer.width << "x" << p.outer.height << " (own "
               << p.own.x << "x" << p.own.y << ")";
}

// The pixels of the view's native window as the X server shows them; empty
// while it is not viewable.
std::vector<unsigned long> viewOnServer(CBasicOpenGLWindow* view)
{
    GdkDisplay* gdk = gdk_display_get_default();
    if (!gdk || !GDK_IS_X11_DISPLAY(gdk))
        return {};
    Display* display = GDK_DISPLAY_XDISPLAY(gdk);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, view->GetXWindow(), &attributes) || attributes.map_state != IsViewable)
        return {};
    XImage* image = XGetImage(display, view->GetXWindow(), 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<unsigned long> pixels;
    pixels.reserve(static_cast<size_t>(attributes.width) * static_cast<size_t>(attributes.height));
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            pixels.push_back(XGetPixel(image, x, y) & (image->red_mask | image->green_mask | image->blue_mask));
    XDestroyImage(image);
    return pixels;
}

// The X connection, and the X window of a top-level window (the one the
// window manager frames).
Display* xDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }
Window xWindow(wxWindow* window) { return gdk_x11_window_get_xid(gtk_widget_get_window(window->GetHandle())); }

// A request to the window manager about `window` as a user's click on its
// title bar or a drag of its frame makes it: a client message to the root
// window, with the user as its source (the program is not asked).
void askManager(wxWindow* window, const char* type, const std::vector<long>& data)
{
    Display* display = xDisplay();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xWindow(window);
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    for (size_t i = 0; i < data.size() && i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
}

// The title bar's maximise button (`maximise`) or its restore button.
void clickMaximiseButton(wxWindow* window, bool maximise)
{
    Display* display = xDisplay();
    const long vertical = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    const long horizontal = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    askManager(window, "_NET_WM_STATE", {maximise ? 1 : 0, vertical, horizontal, 2});
}

// The user drags the window's frame until its corner is at (x, y) and its
// own window (inside the frame) is width x height.
void dragFrame(wxWindow* window, int x, int y, int width, int height)
{
    // North-west gravity, all four values given, the user as the source.
    askManager(window, "_NET_MOVERESIZE_WINDOW", {1 | (0xf << 8) | (2 << 12), x, y, width, height});
}

// What a start in a process of its own saw: after it started, and after
// each step of the user.
struct Seen
{
    std::string step;
    Placement placement;
    bool maximised = false;
};

std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << s.step << ": " << s.placement << (s.maximised ? " maximised" : " restored");
}

class WindowManagerRestartTest : public FrameFixture
{
protected:
    Placement placement() const
    {
        int width = 0, height = 0;
        gtk_window_get_size(GTK_WINDOW(frame->GetHandle()), &width, &height);
        return {frame->GetRect(), wxSize(width, height)};
    }
    // Waits until the manager has framed and placed the window: it is on
    // the screen and its placement has not changed for 300 ms.
    void settle()
    {
        ASSERT_TRUE(pumpUntil([&] { return frame->IsShownOnScreen(); }, 5000));
        for (int round = 0; round < 20; ++round)
        {
            const Placement before = placement();
            const bool maximised = frame->IsMaximized();
            if (!pumpUntil([&] { return !(placement() == before) || frame->IsMaximized() != maximised; }, 300))
                return;
        }
        FAIL() << "the window did not settle";
    }
    void startSettled()
    {
        start();
        settle();
    }
    std::string config() const { return readFile(dir.configPath()); }
    // The window's placement as "config.ini" keeps it: its "Layout" groups.
    std::string storedPlacement() const
    {
        const std::string text = config();
        const size_t from = text.find("[Layout]");
        if (from == std::string::npos)
            return std::string();
        return text.substr(from, text.find("\n[", text.find("[Layout/WndDim]", from)) - from);
    }

    // One step of the user in a start of its own: "restore" and "maximise"
    // (the title bar's buttons), "drag X,Y WxH" (the frame dragged and its
    // edges, to the window's own size). Waits until the window has settled
    // in its new state.
    void userStep(const std::string& step)
    {
        int x = 0, y = 0, width = 0, height = 0;
        if (step == "restore" || step == "maximise")
        {
            const bool maximise = step == "maximise";
            clickMaximiseButton(frame, maximise);
            ASSERT_TRUE(pumpUntil([&] { return frame->IsMaximized() == maximise; }, 3000)) << step;
        }
        else if (std::sscanf(step.c_str(), "drag %d,%d %dx%d", &x, &y, &width, &height) == 4)
        {
            dragFrame(frame, x, y, width, height);
            ASSERT_TRUE(pumpUntil(
                [&] { return frame->GetPosition() == wxPoint(x, y) && placement().own == wxSize(width, height); },
                3000))
                << step << ", at " << placement();
        }
        else
            FAIL() << "no such step: " << step;
        ASSERT_NO_FATAL_FAILURE(settle());
    }

    // Runs DISABLED_OneStartInAProcessOfItsOwn in a new process of this program on
    // the same display and program folder, with the user's `steps`
    // (separated by ";") before the user quits; answers what it saw.
    std::vector<Seen> startInOwnProcess(const std::string& steps = std::string())
    {
        const std::string out = toUtf8((dir.path() + wxS("start.txt")));
        std::remove(out.c_str());
        std::string whatFailed;
        if (!runOwnTestInNewProcess("WindowManagerRestartTest.DISABLED_OneStartInAProcessOfItsOwn", "ORVEX_WM_START_",
                                    {"ORVEX_WM_START_DIR=" + toUtf8(dir.path()), "ORVEX_WM_START_OUT=" + out,
                                     "ORVEX_WM_START_STEPS=" + steps},
                                    &whatFailed))
        {
            ADD_FAILURE() << whatFailed;
            return {};
        }
        std::vector<Seen> seen;
        std::istringstream in(readFile(toWx(out)));
        for (std::string line; std::getline(in, line);)
        {
            // "step|x y width height ownWidth ownHeight maximised"
            const size_t bar = line.find('|');
            Seen s;
            s.step = line.substr(0, bar);
            int maximised = 0;
            wxRect& r = s.placement.outer;
            if (bar == std::string::npos ||
                std::sscanf(line.c_str() + bar + 1, "%d %d %d %d %d %d %d", &r.x, &r.y, &r.width, &r.height,
                            &s.placement.own.x, &s.placement.own.y, &maximised) != 7)
            {
                ADD_FAILURE() << "unreadable: " << line;
                continue;
            }
            s.maximised = maximised != 0;
            seen.push_back(s);
        }
        return seen;
    }
};

// The window's own rectangle: where its frame's corner is, and its own size.
wxRect own(const Placement& p) { return wxRect(p.outer.GetPosition(), p.own); }

// The screen's work area as the window manager gives it to windows.
wxRect workArea() { return wxDisplay(0u).GetClientArea(); }
} // namespace

// One start of the program in a process of its own, as a user starts it:
// the toolkit learns the manager's frame anew in every process. Run only by
// the tests below (so disabled in a run of all), through the environment:
// ORVEX_WM_START_DIR names the program
// folder, ORVEX_WM_START_STEPS what the user does before quitting (see
// userStep); what the window was after the start and after each step is
// written to ORVEX_WM_START_OUT.
TEST_F(WindowManagerRestartTest, DISABLED_OneStartInAProcessOfItsOwn)
{
    const char* programDir = std::getenv("ORVEX_WM_START_DIR");
    const char* out = std::getenv("ORVEX_WM_START_OUT");
    if (!programDir || !out)
        GTEST_SKIP() << "run by the restart tests";
    ASSERT_TRUE(orvex_viewerApp::StartUp(toWx(programDir), &frame));
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_GT(frame->Canvas()->getFrameCount(), 0u) << "the 3D view never drew";
    std::string text;
    auto note = [&](const std::string& step) {
        const Placement p = placement();
        std::ostringstream line;
        line << step << "|" << p.outer.x << " " << p.outer.y << " " << p.outer.width << " " << p.outer.height << " "
             << p.own.x << " " << p.own.y << " " << (frame->IsMaximized() ? 1 : 0) << "\n";
        text += line.str();
    };
    note("started");
    std::istringstream steps(std::getenv("ORVEX_WM_START_STEPS") ? std::getenv("ORVEX_WM_START_STEPS") : "");
    for (std::string step; std::getline(steps, step, ';');)
        if (!step.empty())
        {
            ASSERT_NO_FATAL_FAILURE(userStep(step));
            note(step);
        }
    quit();
    writeFile(toWx(out), text);
}

TEST_F(WindowManagerRestartTest, WindowComesBackAsItWasLeftStartAfterStart)
{
    // A first start opens maximised; the user restores it and sizes it to
    // 800 x 600; then the program is started again three times.
    const std::vector<Seen> first = startInOwnProcess("restore;drag 120,90 800x600");
    ASSERT_EQ(first.size(), 3u);
    EXPECT_TRUE(first[0].maximised) << first[0];
    const Seen& left = first.back();
    EXPECT_EQ(own(left.placement), wxRect(120, 90, 800, 600)) << left;
    // The manager draws a frame around the window's own.
    EXPECT_GT(left.placement.outer.height, 600) << left;
    const std::string written = config();
    ASSERT_NE(written.find("WndMax=0"), std::string::npos) << written;
    for (int start = 2; start <= 4; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start));
        const std::vector<Seen> seen = startInOwnProcess();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].placement, left.placement) << seen[0];
        EXPECT_FALSE(seen[0].maximised);
        EXPECT_EQ(config(), written);
    }
}

// On a 1600 x 1000 screen: a window opened maximised (at a first start, or
// as the user left it) goes back, when the user clicks the restore button,
// to the size and place it had before it was maximised (the first start's
// 1024 x 768 at the screen's corner), start after start, and the settings
// keep that size. It became as big as the screen (1600 x 977 inside a frame
// 2 px over the screen's edge), and the settings then took that size.
TEST_F(WindowManagerRestartTest, RestoredWindowTakesTheSizeItHadBeforeItWasMaximised)
{
    const wxRect screen = workArea();
    ASSERT_EQ(screen, wxRect(0, 0, 1600, 1000)) << "the screen of the users' report";
    const std::vector<Seen> first = startInOwnProcess("restore;drag 200,150 800x600;maximise");
    ASSERT_EQ(first.size(), 4u);
    EXPECT_TRUE(first[0].maximised) << first[0];
    EXPECT_EQ(own(first[1].placement), wxRect(0, 0, 1024, 768)) << first[1];
    EXPECT_TRUE(screen.Contains(first[1].placement.outer)) << first[1];
    EXPECT_TRUE(first[3].maximised) << first[3];
    const std::string maximised = storedPlacement();
    EXPECT_EQ(maximised, "[Layout]\nWndMax=1\nshowSplash=1\n[Layout/WndPos]\nX=200\nY=150\n[Layout/WndDim]\nW=800\nH=600");

    // Started maximised twice, restored and maximised again: the settings
    // stay as they were.
    const wxRect normal(200, 150, 800, 600);
    for (int start = 2; start <= 3; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start));
        const std::vector<Seen> seen = startInOwnProcess("restore;maximise");
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_TRUE(seen[0].maximised) << seen[0];
        EXPECT_EQ(own(seen[1].placement), normal) << seen[1];
        EXPECT_TRUE(screen.Contains(seen[1].placement.outer)) << seen[1];
        EXPECT_EQ(storedPlacement(), maximised);
    }
    // Restored and left so; the next start opens it so.
    const std::vector<Seen> restored = startInOwnProcess("restore");
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(own(restored[1].placement), normal) << restored[1];
    EXPECT_EQ(storedPlacement(), "[Layout]\nWndMax=0\nshowSplash=1\n[Layout/WndPos]\nX=200\nY=150\n[Layout/WndDim]\nW=800\nH=600");
    const std::vector<Seen> last = startInOwnProcess();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_FALSE(last[0].maximised);
    EXPECT_EQ(own(last[0].placement), normal) << last[0];
}

// A window the user left at the screen's top-left corner comes back there,
// start after start, also from maximised; it came back centred, and the
// settings then took that place.
TEST_F(WindowManagerRestartTest, WindowLeftAtTheScreensCornerComesBackThere)
{
    writeFile(dir.configPath(),
              "[Layout]\nshowSplash=0\nWndMax=0\n[Layout/WndPos]\nX=300\nY=200\n[Layout/WndDim]\nW=900\nH=650\n");
    const std::vector<Seen> first = startInOwnProcess("drag 0,0 900x650");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(own(first[0].placement), wxRect(300, 200, 900, 650)) << first[0];
    const wxRect corner(0, 0, 900, 650);
    EXPECT_EQ(own(first[1].placement), corner) << first[1];
    const std::string written = storedPlacement();
    EXPECT_EQ(written, "[Layout]\nWndMax=0\nshowSplash=0\n[Layout/WndPos]\nX=0\nY=0\n[Layout/WndDim]\nW=900\nH=650");
    for (int start = 2; start <= 3; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start));
        const std::vector<Seen> seen = startInOwnProcess();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(own(seen[0].placement), corner) << seen[0];
        EXPECT_EQ(storedPlacement(), written);
    }
    // Maximised there, started again and restored: at the corner again.
    startInOwnProcess("maximise");
    const std::vector<Seen> seen = startInOwnProcess("restore");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].maximised) << seen[0];
    EXPECT_EQ(own(seen[1].placement), corner) << seen[1];
    EXPECT_EQ(storedPlacement(), written);
}

TEST_F(WindowManagerRestartTest, MaximisedWindowComesBackMaximisedAndRestoresToItsSize)
{
    writeFile(dir.configPath(), "[Layout]\nWndMax=0\n[Layout/WndPos]\nX=60\nY=50\n[Layout/WndDim]\nW=820\nH=610\n");
    ASSERT_NO_FATAL_FAILURE(startSettled());
    ASSERT_FALSE(frame->IsMaximized());
    const Placement normal = placement();
    EXPECT_EQ(normal.own, wxSize(820, 610)) << normal;
    frame->Maximize(true);
    ASSERT_NO_FATAL_FAILURE(settle());
    ASSERT_TRUE(frame->IsMaximized());
    quit();
    const std::string written = config();
    EXPECT_NE(written.find("WndMax=1"), std::string::npos) << written;

    for (int start = 2; start <= 3; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start));
        ASSERT_NO_FATAL_FAILURE(startSettled());
        EXPECT_TRUE(frame->IsMaximized());
        quit();
        EXPECT_EQ(config(), written);
    }
    // Restored, it has the size and place it had before it was maximised.
    ASSERT_NO_FATAL_FAILURE(startSettled());
    frame->Maximize(false);
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_FALSE(frame->IsMaximized());
    EXPECT_EQ(placement(), normal);
}

TEST_F(WindowManagerRestartTest, FirstStartShowsTheLayoutThatStaysFromItsFirstFrame)
{
    // A first start: no settings, a maximised window and the start dialog.
    ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
    CBasicOpenGLWindow* view = frame->Canvas();
    // Nothing drawn yet: the manager has not mapped and sized the window.
    EXPECT_EQ(view->getFrameCount(), 0u);
    // The start dialog comes with the window, built and laid out already.
    CStartDlg* dialog = frame->StartDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_GT(dialog->GetSize().GetWidth(), 200);
    EXPECT_FALSE(dialog->GetChildren().empty());

    // The view's size when its first frame was drawn (seen before the
    // view's own paint handler, which draws it), and the first frame as the
    // X server shows it (read once that paint is over, before the loop
    // draws any other frame).
    wxSize firstFrameSize;
    std::vector<unsigned long> firstFrame;
    view->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        if (view->getFrameCount() == 0)
        {
            firstFrameSize = view->GetClientSize();
            view->CallAfter([&] {
                if (view->getFrameCount() == 1)
                    firstFrame = viewOnServer(view);
            });
        }
        event.Skip();
    });
    ASSERT_TRUE(pumpUntil([&] { return view->getFrameCount() > 0; }, 5000));
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_TRUE(frame->IsMaximized());
    EXPECT_EQ(firstFrameSize, view->GetClientSize());

    // The first frame shown is the frame that stays: drawn for the view's
    // size and place (the camera's name and the axis gizmo in their corner)
    // where the renderer's unseen first draw, before the window was placed,
    // had another size.
    ASSERT_FALSE(firstFrame.empty()) << "the first frame was not seen on its own";
    view->requestRedraw();
    const unsigned long drawn = view->getFrameCount();
    ASSERT_TRUE(pumpUntil([&] { return view->getFrameCount() > drawn; }, 5000));
    const std::vector<unsigned long> settled = viewOnServer(view);
    ASSERT_EQ(firstFrame.size(), settled.size());
    size_t differing = 0;
    for (size_t i = 0; i < settled.size(); ++i)
        differing += firstFrame[i] != settled[i];
    EXPECT_EQ(differing, 0u) << "of " << settled.size() << " pixels";
}
