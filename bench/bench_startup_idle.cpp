// Start-up time and idle CPU of the main window, beside a trivial wx window
// holding one OpenGL canvas and a VTK render window (Debian's python3-vtk9,
// bench/vtk_window.py), all started the same way in the same run.
//
// Each program is started as a child process; the start-up time runs from
// the fork until a viewable top-level window with the program's title is on
// the X display. The child is then left alone for a moment to settle, and its
// CPU time (user + system, from /proc) is read over the idle period: with
// nothing happening a window should use none. The programs take turns run by
// run (interleaved), so a change of load on the machine touches all alike;
// the figures are medians.
//
// Run it under its own X server:
//   scripts/run-under-xvfb.sh build/bin/bench_startup_idle [options]
// Options: --runs=N (default 5), --idle=SECONDS (default 3), --no-vtk,
// --also=PATH (another build of the viewer, e.g. an earlier one, measured in
// the same turns).
// (--trivial is the child mode that shows the trivial GL window.)
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchProcess.h"
#include "view3d/OGLIncludes.h"
#include "view3d/COGLPlatform.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/init.h>

namespace
{
double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// ----- the trivial window (child mode) -----

class TrivialApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench trivial GL", wxDefaultPosition, wxSize(1024, 768));
        m_canvas = new wxGLCanvas(frame, COGLPlatform::canvasAttributes());
        frame->Show();
        m_context = COGLPlatform::createContext(m_canvas);
        if (!m_context || !COGLPlatform::makeCurrentRealized(m_context, m_canvas) || !COGLPlatform::initGlew())
            return false;
        m_canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(m_canvas);
            COGLPlatform::makeCurrent(m_context, m_canvas);
            glClearColor(0.78f, 0.78f, 0.78f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            COGLPlatform::swapBuffers(m_canvas);
        });
        return true;
    }
    int OnExit() override
    {
        delete m_context;
        return wxApp::OnExit();
    }

private:
    wxGLCanvas* m_canvas = nullptr;
    wxGLContext* m_context = nullptr;
};

int runTrivial(int argc, char** argv)
{
    wxApp::SetInstance(new TrivialApp);
    return wxEntry(argc, argv);
}

// ----- the measuring side -----

// A viewable top-level window whose title ends with the text.
bool hasWindow(Display* display, const std::string& titleEnd)
{
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
    {
        char* name = nullptr;
        if (!XFetchName(display, children[i], &name) || !name)
            continue;
        const std::string title(name);
        XFree(name);
        if (title.size() < titleEnd.size() || title.compare(title.size() - titleEnd.size(), titleEnd.size(), titleEnd))
            continue;
        XWindowAttributes attributes;
        found = XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable;
    }
    if (children)
        XFree(children);
    return found;
}

struct Result
{
    double startSeconds = -1.0;
    double idleCpuPercent = -1.0;
};

Result measure(Display* display, const std::vector<std::string>& args, const std::string& title, double idleSeconds)
{
    Result result;
    const double t0 = now();
    const pid_t pid = bench_process::startQuiet(args);
    if (pid <= 0)
        return result;
    while (now() - t0 < 30.0)
    {
        if (hasWindow(display, title))
        {
            result.startSeconds = now() - t0;
            break;
        }
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (result.startSeconds >= 0.0)
    {
        // Settle: the first frames, fonts and whatever the start-up leaves
        // to the first idle moments.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        const double c0 = bench_process::cpuSeconds(pid);
        const double w0 = now();
        std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
        const double c1 = bench_process::cpuSeconds(pid);
        result.idleCpuPercent = 100.0 * (c1 - c0) / (now() - w0);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    double idle = 3.0;
    bool vtk = true;
    std::string also;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--trivial")
            return runTrivial(1, argv);
        if (a.rfind("--runs=", 0) == 0)
            runs = std::max(1, std::atoi(a.c_str() + 7));
        else if (a.rfind("--idle=", 0) == 0)
            idle = std::max(0.5, std::atof(a.c_str() + 7));
        else if (a == "--no-vtk")
            vtk = false;
        else if (a.rfind("--also=", 0) == 0)
            also = a.substr(7);
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "No display: run under scripts/run-under-xvfb.sh\n");
        return 1;
    }
    struct Program
    {
        const char* name;
        std::vector<std::string> args;
        std::string title;
        std::vector<double> start, cpu;
    };
    std::vector<Program> programs = {
        {"Orvex", {ORVEX_VIEWER_PATH}, " - Orvex", {}, {}},
        {"wx GL window", {bench_process::selfPath(), "--trivial"}, "bench trivial GL", {}, {}},
    };
    if (!also.empty())
        programs.push_back({"Orvex (also)", {also}, " - Orvex", {}, {}});
    if (vtk)
        programs.push_back({"VTK window", {"/usr/bin/python3", std::string(ORVEX_BENCH_DIR) + "/vtk_window.py",
                                           "bench VTK window"},
                            "bench VTK window", {}, {}});
    std::printf("load average before: %s\n", bench_process::loadAverage().c_str());
    for (int r = 0; r < runs; ++r)
        for (Program& p : programs)
        {
            const Result result = measure(display, p.args, p.title, idle);
            if (result.startSeconds < 0.0)
            {
                std::fprintf(stderr, "%s: no window appeared\n", p.name);
                continue;
            }
            p.start.push_back(result.startSeconds);
            p.cpu.push_back(result.idleCpuPercent);
        }
    std::printf("load average after:  %s\n", bench_process::loadAverage().c_str());
    std::printf("%-14s %12s %12s %14s\n", "program", "start (ms)", "ratio", "idle CPU (%)");
    const double reference = programs[0].start.empty() ? 0.0 : median(programs[0].start);
    for (const Program& p : programs)
    {
        const double ms = 1000.0 * median(p.start);
        const double ratio = p.start.empty() || median(p.start) <= 0.0 ? 0.0 : reference / median(p.start);
        std::printf("%-14s %12.0f %12.2f %14.1f\n", p.name, ms, ratio, median(p.cpu));
    }
    std::printf("(ratio: Orvex's start-up time over the program's; medians of %d runs, idle CPU over %.1f s)\n",
                runs, idle);
    XCloseDisplay(display);
    return 0;
}
