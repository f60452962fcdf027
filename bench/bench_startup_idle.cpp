// Start-up to the first drawn frame, and idle CPU, of the main window beside
// a plain wx program holding one OpenGL canvas that draws one frame, and a
// VTK render window (Debian's python3-vtk9, bench/vtk_window.py), all started
// the same way in the same run.
//
// Each program is started as a child process. Its start-up time runs from
// the fork until the program says, on its standard error, that the first
// frame of its GL view has been drawn: the context was made current on the
// canvas, the frame drawn and the buffers swapped. The viewer says so with
// its start-up trace (ORVEX_STARTUP_TRACE, "first frame of the 3D view
// drawn"), the plain window and the VTK script with a line of their own
// after their first swap. The window merely being viewable on the display
// is not enough: the viewer's window is shown before its context exists.
//
// The child is then left alone for a moment to settle, and its CPU time
// (user + system, from /proc) is read over the idle period: with nothing
// happening a window should use none. The programs take turns run by run
// (interleaved), so a change of load on the machine touches all alike; the
// figures are medians with their ranges, and each ratio is the median of
// the ratios of the runs (Orvex's time over the other program's in the same
// turn). Before each turn the benchmark can wait for the machine to be
// quiet (--calm), and it prints how many cores were busy beside each turn.
//
// Run it under its own X server:
//   scripts/run-under-xvfb.sh build/bin/bench_startup_idle [options]
// Options: --runs=N (default 7), --idle=SECONDS (default 2; 0 skips the idle
// measurement), --no-vtk, --also=PATH (another build of the viewer, e.g. an
// earlier one, measured in the same turns), --calm=CORES (before each turn
// wait, at most a minute, until fewer than that many cores were busy over
// half a second; default 0: do not wait), --tiny (one turn, no idle period,
// no VTK: a quick check that the benchmark still runs; fails when a program
// shows no first frame).
// (--plain is the child mode that shows the plain GL window.)
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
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
// The line the plain window and the VTK script write after their first
// swap; the viewer's trace line names its 3D view.
const char* const kPlainFirstFrame = "first frame drawn";
const char* const kViewerFirstFrame = "first frame of the 3D view drawn";

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

using bench_process::busyCores;
using bench_process::median;

// ----- the plain window (child mode) -----

class PlainApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench plain GL", wxDefaultPosition, wxSize(1024, 768));
        m_canvas = new wxGLCanvas(frame, COGLPlatform::canvasAttributes());
        frame->Show();
        m_context = COGLPlatform::createContext(m_canvas);
        if (!m_context || !COGLPlatform::makeCurrentRealized(m_context, m_canvas) || !COGLPlatform::initGlew())
            return false;
        m_canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(m_canvas);
            if (!COGLPlatform::makeCurrent(m_context, m_canvas))
                return;
            glClearColor(0.78f, 0.78f, 0.78f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            COGLPlatform::swapBuffers(m_canvas);
            if (!m_drawn)
            {
                m_drawn = true;
                std::fprintf(stderr, "%s\n", kPlainFirstFrame);
            }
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
    bool m_drawn = false;
};

int runPlain(int argc, char** argv)
{
    wxApp::SetInstance(new PlainApp);
    return wxEntry(argc, argv);
}

// ----- the measuring side -----

// Waits, at most a minute, until fewer than `cores` cores were busy over
// half a second; answers the busy cores of the last look.
double waitForCalm(double cores)
{
    const double t0 = now();
    double busy = busyCores(0.5);
    while (cores > 0.0 && busy >= cores && now() - t0 < 60.0)
        busy = busyCores(0.5);
    return busy;
}

// A child whose standard error (and output) the benchmark reads.
struct Child
{
    pid_t pid = -1;
    int fd = -1;
};

Child start(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    Child child;
    int fds[2];
    if (args.empty() || ::pipe(fds) != 0)
        return child;
    child.pid = ::fork();
    if (child.pid == 0)
    {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        for (const std::string& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        bench_process::execChild(args);
    }
    ::close(fds[1]);
    child.fd = fds[0];
    return child;
}

// Reads the child's output until a line holds `marker` (true) or the
// deadline passes or the child closes its end (false). `pending` keeps what
// was read past the last full line.
bool waitForLine(int fd, const std::string& marker, double deadline, std::string& pending)
{
    char buf[4096];
    while (now() < deadline)
    {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 50);
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return false;
        pending.append(buf, static_cast<size_t>(n));
        size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos)
        {
            const bool found = pending.substr(0, eol).find(marker) != std::string::npos;
            pending.erase(0, eol + 1);
            if (found)
                return true;
        }
    }
    return false;
}

// Reads and drops the child's output until the deadline, so a chatty child
// never blocks on a full pipe.
void drainUntil(int fd, double deadline)
{
    char buf[4096];
    while (now() < deadline)
    {
        pollfd p{fd, POLLIN, 0};
        const int ms = static_cast<int>(std::max(1.0, 1000.0 * (deadline - now())));
        if (::poll(&p, 1, ms) > 0 && ::read(fd, buf, sizeof buf) <= 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, deadline - now())));
    }
}

struct Result
{
    double firstFrameSeconds = -1.0;
    double idleCpuPercent = -1.0;
};

Result measure(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& marker,
               double idleSeconds)
{
    Result result;
    const double t0 = now();
    const Child child = start(args, env);
    if (child.pid <= 0)
        return result;
    std::string pending;
    if (waitForLine(child.fd, marker, t0 + 30.0, pending))
        result.firstFrameSeconds = now() - t0;
    if (result.firstFrameSeconds >= 0.0 && idleSeconds > 0.0)
    {
        // Settle: whatever the start-up leaves to the first idle moments.
        drainUntil(child.fd, now() + 1.0);
        const double c0 = bench_process::cpuSeconds(child.pid);
        const double w0 = now();
        drainUntil(child.fd, w0 + idleSeconds);
        const double c1 = bench_process::cpuSeconds(child.pid);
        result.idleCpuPercent = 100.0 * (c1 - c0) / (now() - w0);
    }
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    ::close(child.fd);
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    int runs = 7;
    double idle = 2.0;
    double calm = 0.0;
    bool vtk = true;
    bool tiny = false;
    std::string also;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--plain")
            return runPlain(1, argv);
        if (a.rfind("--runs=", 0) == 0)
            runs = std::max(1, std::atoi(a.c_str() + 7));
        else if (a.rfind("--idle=", 0) == 0)
            idle = std::max(0.0, std::atof(a.c_str() + 7));
        else if (a.rfind("--calm=", 0) == 0)
            calm = std::max(0.0, std::atof(a.c_str() + 7));
        else if (a == "--no-vtk")
            vtk = false;
        else if (a == "--tiny")
            tiny = true;
        else if (a.rfind("--also=", 0) == 0)
            also = a.substr(7);
    }
    if (tiny)
    {
        runs = 1;
        idle = 0.0;
        vtk = false;
    }
    if (!std::getenv("DISPLAY"))
    {
        std::fprintf(stderr, "No display: run under scripts/run-under-xvfb.sh\n");
        return 1;
    }
    struct Program
    {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        const char* marker;
        std::vector<double> start, cpu, ratio;
    };
    const std::vector<std::string> trace = {"ORVEX_STARTUP_TRACE=1"};
    std::vector<Program> programs = {
        {"Orvex", {ORVEX_VIEWER_PATH}, trace, kViewerFirstFrame, {}, {}, {}},
        {"plain wx GL", {bench_process::selfPath(), "--plain"}, {}, kPlainFirstFrame, {}, {}, {}},
    };
    if (!also.empty())
        programs.push_back({"Orvex (also)", {also}, trace, kViewerFirstFrame, {}, {}, {}});
    if (vtk)
        programs.push_back({"VTK window",
                            {"/usr/bin/python3", std::string(ORVEX_BENCH_DIR) + "/vtk_window.py", "bench VTK window"},
                            {},
                            kPlainFirstFrame,
                            {},
                            {},
                            {}});
    std::printf("load average before: %s\n", bench_process::loadAverage().c_str());
    bool failed = false;
    for (int r = 0; r < runs; ++r)
    {
        const double busy = waitForCalm(calm);
        std::printf("turn %d: %.1f cores busy before, load average %s:", r + 1, busy,
                    bench_process::loadAverage().c_str());
        std::vector<double> turn;
        for (Program& p : programs)
        {
            const Result result = measure(p.args, p.env, p.marker, idle);
            turn.push_back(result.firstFrameSeconds);
            if (result.firstFrameSeconds < 0.0)
            {
                std::printf(" %s no first frame;", p.name);
                failed = true;
                continue;
            }
            std::printf(" %s %.0f ms;", p.name, 1000.0 * result.firstFrameSeconds);
            p.start.push_back(result.firstFrameSeconds);
            if (result.idleCpuPercent >= 0.0)
                p.cpu.push_back(result.idleCpuPercent);
        }
        std::printf("\n");
        for (size_t i = 0; i < programs.size(); ++i)
            if (turn[0] > 0.0 && turn[i] > 0.0)
                programs[i].ratio.push_back(turn[0] / turn[i]);
    }
    std::printf("load average after:  %s\n", bench_process::loadAverage().c_str());
    std::printf("%-14s %16s %18s %18s\n", "program", "first frame (ms)", "range (ms)", "Orvex / program");
    for (const Program& p : programs)
    {
        if (p.start.empty())
        {
            std::printf("%-14s %16s\n", p.name, "none");
            continue;
        }
        const auto [lo, hi] = std::minmax_element(p.start.begin(), p.start.end());
        char range[48] = "";
        if (!p.ratio.empty())
        {
            const auto [rlo, rhi] = std::minmax_element(p.ratio.begin(), p.ratio.end());
            std::snprintf(range, sizeof range, "%.2f (%.2f-%.2f)", median(p.ratio), *rlo, *rhi);
        }
        std::printf("%-14s %16.0f %10.0f-%-7.0f %18s", p.name, 1000.0 * median(p.start), 1000.0 * *lo,
                    1000.0 * *hi, range);
        if (!p.cpu.empty())
            std::printf("   idle CPU %.1f %%", median(p.cpu));
        std::printf("\n");
    }
    std::printf("(from the fork to the first frame drawn and swapped; medians of %d turns, ratios the median and "
                "range of the turns' ratios",
                runs);
    if (idle > 0.0)
        std::printf("; idle CPU over %.1f s", idle);
    std::printf(")\n");
    return failed ? 1 : 0;
}
