// The main window started again and again under a window manager that
// frames it (title bar and borders drawn around the program's own window):
// it comes back where and as big as it was left, start after start, and
// "config.ini" stays the same; a maximised window comes back maximised and
// restores to the size it had before. At a first start the view draws its
// first frame only once the manager has given the window its size.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtk/gtk.h>

#include "AppTestSupport.h"
#include "app/CStartDlg.h"
#include "view3d/CBasicOpenGLWindow.h"
// Last: the X11 headers define macros (None, Status) that clash with names above.
#include <gdk/gdkx.h>
#include <X11/Xutil.h>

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

    static std::string describe(const Placement& p, bool maximised)
    {
        std::ostringstream text;
        text << p << (maximised ? " maximised" : " restored");
        return text.str();
    }
    // Runs DISABLED_OneStartInAProcessOfItsOwn in a new process of this program on
    // the same display and program folder; answers the lines it wrote.
    std::vector<std::string> startInOwnProcess(const std::string& size)
    {
        const std::string out = (dir.path() + "start.txt").utf8_string();
        std::remove(out.c_str());
        const std::string self = "/proc/self/exe";
        std::vector<std::string> args = {self, "--gtest_also_run_disabled_tests",
                                         "--gtest_filter=WindowManagerRestartTest.DISABLED_OneStartInAProcessOfItsOwn"};
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "ORVEX_WM_START_", 15) != 0)
                env.emplace_back(*e);
        env.push_back("ORVEX_WM_START_DIR=" + dir.path().utf8_string());
        env.push_back("ORVEX_WM_START_OUT=" + out);
        if (!size.empty())
            env.push_back("ORVEX_WM_START_SIZE=" + size);
        std::vector<char*> argv, envp;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        {
            ADD_FAILURE() << "the program could not be started again";
            return {};
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the start in its own process failed";
        std::vector<std::string> lines;
        std::istringstream in(readFile(wxString::FromUTF8(out)));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};
} // namespace

// One start of the program in a process of its own, as a user starts it:
// the toolkit learns the manager's frame anew in every process. Run only by
// the test below (so disabled in a run of all), through the environment:
// ORVEX_WM_START_DIR names the program folder; ORVEX_WM_START_SIZE ("WxH"),
// when set, has the user un-maximise the window and size it so before
// quitting; what the window was when it was left is written to
// ORVEX_WM_START_OUT.
TEST_F(WindowManagerRestartTest, DISABLED_OneStartInAProcessOfItsOwn)
{
    const char* programDir = std::getenv("ORVEX_WM_START_DIR");
    const char* out = std::getenv("ORVEX_WM_START_OUT");
    if (!programDir || !out)
        GTEST_SKIP() << "run by WindowComesBackAsItWasLeftStartAfterStart";
    ASSERT_TRUE(orvex_viewerApp::StartUp(wxString::FromUTF8(programDir), &frame));
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_GT(frame->Canvas()->getFrameCount(), 0u) << "the 3D view never drew";
    std::string text = "started " + describe(placement(), frame->IsMaximized()) + "\n";
    int width = 0, height = 0;
    if (const char* size = std::getenv("ORVEX_WM_START_SIZE"); size && std::sscanf(size, "%dx%d", &width, &height) == 2)
    {
        frame->Maximize(false);
        ASSERT_NO_FATAL_FAILURE(settle());
        frame->SetSize(wxRect(120, 90, width, height));
        ASSERT_NO_FATAL_FAILURE(settle());
    }
    text += "left " + describe(placement(), frame->IsMaximized()) + "\n";
    quit();
    writeFile(wxString::FromUTF8(out), text);
}

TEST_F(WindowManagerRestartTest, WindowComesBackAsItWasLeftStartAfterStart)
{
    // A first start opens maximised; the user restores it and sizes it to
    // 800 x 600; then the program is started again three times.
    const std::vector<std::string> first = startInOwnProcess("800x600");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0].find(" maximised"), std::string::npos) << first[0];
    EXPECT_NE(first[1].find(" 800x600 "), std::string::npos) << first[1];
    // The manager draws a frame: the window's own size is smaller.
    EXPECT_EQ(first[1].find("(own 800x600)"), std::string::npos) << first[1];
    const std::string written = config();
    ASSERT_NE(written.find("WndMax=0"), std::string::npos) << written;
    for (int start = 2; start <= 4; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start));
        const std::vector<std::string> seen = startInOwnProcess("");
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], "started " + first[1].substr(5));
        EXPECT_EQ(config(), written);
    }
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
