// Start-up to the first frame of the GL view on the screen, and idle CPU, of
// the main window beside a plain wx program holding one OpenGL canvas
// (maximised, as the viewer's window is at a first start), and a
// VTK render window (Debian's python3-vtk9, bench/vtk_window.py), all started
// and watched the same way in the same run.
//
// Each program is started as a child process and watched from outside, on
// the X display it shows its window on: the benchmark looks at the screen
// as the display server holds it (shared-memory reads of the root window),
// not at what the program says of itself. It looks whenever the server
// tells that something was drawn on the screen, or a window mapped, moved
// or resized (the Damage extension), at most every 5 ms; a look copies the
// window's picture in the server, which answers no program meanwhile, so a
// look every few milliseconds whatever happens (--look-ms=N, the way it
// looked before, and the way without the extension) holds back a program
// the more the more it asks of the server while it starts. Three
// moments are taken:
//   - mapped: its main window (the largest top-level window it mapped) is on
//     the screen; from here the user sees the window;
//   - on screen: the window's GL view (the X window the GL canvas draws
//     into) shows the view's first frame: most of the view's pixels not
//     hidden by a window above it (the start dialog) have the background
//     colour of the 3D view at a first start, rgb(200,200,200), which the
//     plain window and the VTK window clear to as well. Until then the view
//     shows whatever was below it or the window's grey.
//   - settled: the last change of the window on the screen (its place, its
//     size or any pixel the screen shows over it, the start dialog
//     included; the colour of its pixels, not the unused byte beside it),
//     after which nothing of it changed for 300 ms: until then
//     the user watches a window that is still being laid out and drawn.
// The start-up time runs from the fork to "on screen"; "grey" is the time
// from "mapped" to "on screen", while the user looks at a window without
// its 3D view. Beside them stands when each program's own account says it
// drew and swapped its first frame (the viewer's start-up trace,
// ORVEX_STARTUP_TRACE; a line of the plain window and the VTK script), which
// may well come before the frame is seen.
//
// The viewer starts as at a first start: in a program folder of its own
// (the program linked into it, its Data linking the build's shaders,
// pictures and models) without settings, so the settings of whoever ran the
// build's program do not count. The child is then left alone for a moment
// to settle, and its CPU time (user + system, from /proc) is read over the
// idle period: with nothing happening a window should use none. The programs
// take turns run by run (interleaved), so a change of load on the machine
// touches all alike; the figures are medians with their ranges, and each
// ratio is the median of the ratios of the runs (Orvex's time over the other
// program's in the same turn). Before each turn the benchmark can wait for
// the machine to be quiet (--calm), and it prints how many cores were busy
// beside each turn.
//
// Run it under its own X server, with a window manager that frames, places
// and maximises the windows as on a desktop, or without one:
//   scripts/run-under-xvfb-wm.sh build/bin/bench_startup_idle [options]
//   scripts/run-under-xvfb.sh build/bin/bench_startup_idle [options]
// Options: --runs=N (default 12), --idle=SECONDS (default 2; 0 skips the
// idle measurement), --look-ms=N (look every N ms rather than when told of
// a change), --no-vtk, --also=PATH (another build of the viewer,
// e.g. an earlier one, measured in the same turns), --calm=CORES (before
// each turn wait, at most a minute, until fewer than that many cores were
// busy over half a second; default 0: do not wait), --shots=FOLDER (writes
// the main window as the benchmark saw it at every look that found it
// changed, until it settled, as PPM pictures named
// program-turn-milliseconds), --tiny (one
// turn, no idle period, no VTK: a quick check that the benchmark still
// runs; fails when a program's window or first frame is not seen or its
// window never settles).
// (--plain is the child mode that shows the plain GL window.)
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchProcess.h"
#include "BenchProgramDir.h"
#include "BenchScreen.h"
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
// The 3D view's background at a first start (the settings' default); the
// peers clear to it too.
const bench_screen::Rgb kViewBackground{200, 200, 200};
// A frame is on the screen when at least this share of the view's visible
// pixels show the background (the rest: the axis gizmo, the camera's name)
// and at least this share of the view is visible at all.
const double kBackgroundShare = 0.5;
const double kVisibleShare = 0.1;
// Milliseconds between two looks at the screen where the server cannot tell
// of changes (no Damage extension).
const int kPollLookMs = 2;
// Watching, the least time between two looks: a look copies the window's
// picture in the server, which meanwhile answers no program.
const double kWatchGap = 0.005;
// The window has settled once no pixel of it changed for this long.
const double kSettledAfter = 0.3;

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
    explicit PlainApp(bool maximised) : m_maximised(maximised) {}

    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("bench plain GL"), wxDefaultPosition, wxSize(1024, 768));
        m_canvas = new wxGLCanvas(frame, COGLPlatform::canvasAttributes());
        // The viewer's window comes maximised at a first start: so does this
        // one, so that both draw, swap and are read back at one size; the
        // smaller window is the one measured before.
        if (m_maximised)
            frame->Maximize();
        frame->Show();
        m_context = COGLPlatform::createContext(m_canvas);
        if (!m_context || !COGLPlatform::makeCurrentRealized(m_context, m_canvas) || !COGLPlatform::initGlew())
            return false;
        m_canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(m_canvas);
            if (!COGLPlatform::makeCurrent(m_context, m_canvas))
                return;
            glClearColor(kViewBackground.r / 255.0f, kViewBackground.g / 255.0f, kViewBackground.b / 255.0f, 0.0f);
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
    bool m_maximised;
    wxGLCanvas* m_canvas = nullptr;
    wxGLContext* m_context = nullptr;
    bool m_drawn = false;
};

int runPlain(int argc, char** argv, bool maximised)
{
    wxApp::SetInstance(new PlainApp(maximised));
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

// A viewer in a program folder of its own, started as at a first start.
// The folder goes with the object.
class FirstStartFolder
{
public:
    explicit FirstStartFolder(const std::string& viewer)
    {
        m_dir = bench_program::makeProgramDir(viewer, viewer + "-firststart-XXXXXX");
        if (m_dir.empty())
            return;
        m_program = m_dir + "orvex_viewer";
        // The program is linked in (it finds its folder through its own
        // path, which a symbolic link would not change); copied where the
        // file system cannot link.
        if (::link(viewer.c_str(), m_program.c_str()) != 0 && !copy(viewer, m_program))
            m_program.clear();
    }
    ~FirstStartFolder()
    {
        if (m_dir.empty())
            return;
        for (const char* name : {"orvex_viewer", "Data/Shader", "Data/Graphics", "Data/Geometry", "Data/config.ini"})
            ::unlink((m_dir + name).c_str());
        ::rmdir((m_dir + "Data").c_str());
        ::rmdir(m_dir.c_str());
    }
    FirstStartFolder(const FirstStartFolder&) = delete;
    FirstStartFolder& operator=(const FirstStartFolder&) = delete;

    // The viewer to start; empty when the folder could not be made.
    const std::string& program() const { return m_program; }

private:
    static bool copy(const std::string& from, const std::string& to)
    {
        const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
        const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
        bool ok = in >= 0 && out >= 0;
        char buf[1 << 16];
        ssize_t n = 0;
        while (ok && (n = ::read(in, buf, sizeof buf)) > 0)
            ok = ::write(out, buf, static_cast<size_t>(n)) == n;
        ok = ok && n == 0;
        if (in >= 0)
            ::close(in);
        if (out >= 0)
            ok = ::close(out) == 0 && ok;
        return ok;
    }

    std::string m_dir;
    std::string m_program;
};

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

// The child's output as it comes, line by line, watching for one line.
class OutputWatch
{
public:
    OutputWatch(int fd, std::string marker) : m_fd(fd), m_marker(std::move(marker)) {}

    // Reads what is there, waiting at most `ms` (or until `alsoFd`, when
    // not -1, has something to read); answers false once the child has
    // closed its end.
    bool read(int ms, int alsoFd = -1)
    {
        if (m_closed)
        {
            if (alsoFd >= 0)
            {
                pollfd p{alsoFd, POLLIN, 0};
                ::poll(&p, 1, ms);
            }
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return false;
        }
        pollfd p[2] = {{m_fd, POLLIN, 0}, {alsoFd, POLLIN, 0}};
        if (::poll(p, alsoFd >= 0 ? 2 : 1, ms) <= 0 || !(p[0].revents & (POLLIN | POLLHUP | POLLERR)))
            return true;
        char buf[4096];
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n <= 0)
        {
            m_closed = true;
            return false;
        }
        m_pending.append(buf, static_cast<size_t>(n));
        size_t eol;
        while ((eol = m_pending.find('\n')) != std::string::npos)
        {
            if (m_seenAt < 0.0 && m_pending.substr(0, eol).find(m_marker) != std::string::npos)
                m_seenAt = now();
            m_pending.erase(0, eol + 1);
        }
        return true;
    }
    // When the marker line was read (steady clock seconds); -1 not yet.
    double seenAt() const { return m_seenAt; }

private:
    int m_fd;
    std::string m_marker;
    std::string m_pending;
    bool m_closed = false;
    double m_seenAt = -1.0;
};

// Reads and drops the child's output until the deadline, so a chatty child
// never blocks on a full pipe.
void drainUntil(OutputWatch& output, double deadline)
{
    while (now() < deadline)
        output.read(static_cast<int>(std::max(1.0, 1000.0 * (deadline - now()))));
}

// Seconds from the fork; -1 for what was not seen.
struct Result
{
    double mapped = -1.0;
    double onScreen = -1.0;
    double settled = -1.0;
    double ownAccount = -1.0;
    double idleCpuPercent = -1.0;
};

Result measure(bench_screen::Screen& screen, const std::vector<std::string>& args,
               const std::vector<std::string>& env, const std::string& marker, double idleSeconds,
               const std::string& shots, int lookMs)
{
    // lookMs: milliseconds between two looks; 0: a look whenever the server
    // tells of a change (Screen::watchChanges).
    const bool watching = lookMs == 0;
    Result result;
    // What was drawn before this program started is no change of it.
    screen.changedSinceLastAsked();
    const std::set<Window> known = screen.topLevels();
    const double t0 = now();
    const Child child = start(args, env);
    if (child.pid <= 0)
        return result;
    OutputWatch output(child.fd, marker);
    const double deadline = t0 + 30.0;
    Window top = 0;
    // The last look that saw the window change (its place, its size or a
    // pixel of what the screen shows over it).
    unsigned long long lastDigest = 0;
    double lastChange = -1.0;
    // Watching: whether a change was told that no look has seen yet, and
    // when the last look was.
    bool toLook = true;
    double lastLook = -1.0;
    while (now() < deadline)
    {
        if (watching)
        {
            toLook = screen.changedSinceLastAsked() || toLook;
            const double sinceLook = lastLook < 0.0 ? kWatchGap : now() - lastLook;
            if (!toLook || sinceLook < kWatchGap)
            {
                // Nothing drawn since the last look: settled once that has
                // lasted long enough. Else wait for the server or the child
                // (or, with a change to look at, for the gap to pass).
                const double quiet = lastChange < 0.0 ? 0.0 : now() - lastChange;
                if (!toLook && result.onScreen >= 0.0 && quiet >= kSettledAfter)
                {
                    result.settled = lastChange - t0;
                    break;
                }
                const double wait = toLook ? kWatchGap - sinceLook
                                           : (result.onScreen >= 0.0 ? kSettledAfter - quiet : 0.05);
                const int ms = std::clamp(static_cast<int>(1000.0 * wait) + 1, 1, 50);
                if (!output.read(ms, toLook ? -1 : screen.connection()) &&
                    ::waitpid(child.pid, nullptr, WNOHANG) != 0)
                    break;
                continue;
            }
            toLook = false;
        }
        lastLook = now();
        if (!top && (top = screen.newMainWindow(known)) != 0)
            result.mapped = now() - t0;
        bench_screen::ViewLook view;
        bench_screen::Rect window;
        unsigned long long digest = 0;
        bool viewSeen = false;
        if (top && screen.look(top, window, digest, kViewBackground, 2, result.onScreen < 0.0 ? &view : nullptr,
                               viewSeen))
        {
            const double at = now();
            if (viewSeen && view.visible >= kVisibleShare && view.colour >= kBackgroundShare)
                result.onScreen = at - t0;
            if (lastChange < 0.0 || digest != lastDigest)
            {
                lastDigest = digest;
                lastChange = at;
                if (!shots.empty())
                    screen.savePicture(window, shots + "-" + std::to_string(static_cast<int>(1000.0 * (at - t0))) +
                                                   ".ppm");
            }
            else if (!watching && result.onScreen >= 0.0 && at - lastChange >= kSettledAfter)
            {
                result.settled = lastChange - t0;
                break;
            }
        }
        if (!output.read(lookMs) && ::waitpid(child.pid, nullptr, WNOHANG) != 0)
            break;
    }
    // The program's own account may come a little after the screen showed
    // its frame: read on for it a moment.
    if (result.onScreen >= 0.0)
    {
        const double until = now() + 2.0;
        while (output.seenAt() < 0.0 && now() < until && output.read(10))
        {
        }
    }
    if (output.seenAt() >= 0.0)
        result.ownAccount = output.seenAt() - t0;
    if (result.onScreen >= 0.0 && idleSeconds > 0.0)
    {
        // Settle: whatever the start-up leaves to the first idle moments.
        drainUntil(output, now() + 1.0);
        const double c0 = bench_process::cpuSeconds(child.pid);
        const double w0 = now();
        drainUntil(output, w0 + idleSeconds);
        const double c1 = bench_process::cpuSeconds(child.pid);
        result.idleCpuPercent = 100.0 * (c1 - c0) / (now() - w0);
    }
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    ::close(child.fd);
    return result;
}

// Whether Debian's python3-vtk9 is there to run the VTK window.
bool vtkAvailable()
{
    const pid_t pid = bench_process::startQuiet({"/usr/bin/python3", "-c", "import vtkmodules.vtkRenderingCore"});
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string rangeText(const std::vector<double>& v, double scale, const char* format)
{
    if (v.empty())
        return "none";
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    char text[64];
    std::snprintf(text, sizeof text, format, scale * median(v), scale * *lo, scale * *hi);
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    int runs = 12;
    double idle = 2.0;
    double calm = 0.0;
    bool vtk = true;
    bool tiny = false;
    std::string also;
    std::string shots;
    // Milliseconds between two looks; 0: when the server tells of a change.
    int lookMs = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--plain")
            return runPlain(1, argv, true);
        if (a == "--plain-1024")
            return runPlain(1, argv, false);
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
        else if (a.rfind("--look-ms=", 0) == 0)
            lookMs = std::max(0, std::atoi(a.c_str() + 10));
        else if (a.rfind("--shots=", 0) == 0)
            shots = a.substr(8);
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
    bench_screen::Screen screen;
    if (!screen.ok())
    {
        std::fprintf(stderr, "The display cannot be opened\n");
        return 1;
    }
    FirstStartFolder viewer(ORVEX_VIEWER_PATH);
    if (viewer.program().empty())
    {
        std::fprintf(stderr, "No program folder for the viewer beside %s\n", ORVEX_VIEWER_PATH);
        return 1;
    }
    std::unique_ptr<FirstStartFolder> alsoViewer;
    if (!also.empty())
    {
        alsoViewer = std::make_unique<FirstStartFolder>(also);
        if (alsoViewer->program().empty())
        {
            std::fprintf(stderr, "No program folder for the viewer beside %s\n", also.c_str());
            return 1;
        }
    }
    struct Program
    {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        const char* marker;
        std::vector<double> onScreen, grey, ownAccount, cpu, ratio, settled, settledRatio;
    };
    const std::vector<std::string> trace = {"ORVEX_STARTUP_TRACE=1"};
    std::vector<Program> programs = {
        {"Orvex", {viewer.program()}, trace, kViewerFirstFrame, {}, {}, {}, {}, {}, {}, {}},
        {"plain wx GL", {bench_process::selfPath(), "--plain"}, {}, kPlainFirstFrame, {}, {}, {}, {}, {}, {}, {}},
        {"plain 1024x768",
         {bench_process::selfPath(), "--plain-1024"},
         {},
         kPlainFirstFrame,
         {},
         {},
         {},
         {},
         {},
         {},
         {}},
    };
    if (alsoViewer)
        programs.push_back({"Orvex (also)", {alsoViewer->program()}, trace, kViewerFirstFrame, {}, {}, {}, {}, {}, {}, {}});
    if (vtk && !vtkAvailable())
    {
        std::printf("VTK window skipped: python3-vtk9 is not installed\n");
        vtk = false;
    }
    if (vtk)
        programs.push_back({"VTK window",
                            {"/usr/bin/python3", std::string(ORVEX_BENCH_DIR) + "/vtk_window.py", "bench VTK window"},
                            {},
                            kPlainFirstFrame,
                            {},
                            {},
                            {},
                            {},
                            {},
                            {},
                            {}});
    if (lookMs == 0 && !screen.watchChanges())
        lookMs = kPollLookMs;
    if (lookMs == 0)
        std::printf("looks at the screen whenever the server tells of a change (Damage)\n");
    else
        std::printf("looks at the screen every %d ms\n", lookMs);
    std::printf("load average before: %s\n", bench_process::loadAverage().c_str());
    bool failed = false;
    for (int r = 0; r < runs; ++r)
    {
        const double busy = waitForCalm(calm);
        std::printf("turn %d: %.1f cores busy before, load average %s:\n", r + 1, busy,
                    bench_process::loadAverage().c_str());
        std::vector<double> turn, turnSettled;
        for (size_t i = 0; i < programs.size(); ++i)
        {
            Program& p = programs[i];
            const std::string shotName =
                shots.empty() ? std::string() : shots + "/" + std::to_string(i) + "-" + std::to_string(r + 1);
            const Result result = measure(screen, p.args, p.env, p.marker, idle, shotName, lookMs);
            turn.push_back(result.onScreen);
            turnSettled.push_back(result.settled);
            std::printf("  %-13s", p.name);
            if (result.mapped < 0.0 || result.onScreen < 0.0)
            {
                std::printf(" %s\n", result.mapped < 0.0 ? "no window seen" : "no first frame seen");
                failed = true;
                continue;
            }
            std::printf(" on screen %5.0f ms, mapped %5.0f ms, grey %4.0f ms", 1000.0 * result.onScreen,
                        1000.0 * result.mapped, 1000.0 * (result.onScreen - result.mapped));
            if (result.ownAccount >= 0.0)
                std::printf(", drawn by its own account %5.0f ms", 1000.0 * result.ownAccount);
            if (result.settled >= 0.0)
                std::printf(", settled %5.0f ms", 1000.0 * result.settled);
            else
                std::printf(", never settled");
            std::printf("\n");
            if (result.settled >= 0.0)
                p.settled.push_back(result.settled);
            else
                failed = true;
            p.onScreen.push_back(result.onScreen);
            p.grey.push_back(result.onScreen - result.mapped);
            if (result.ownAccount >= 0.0)
                p.ownAccount.push_back(result.ownAccount);
            if (result.idleCpuPercent >= 0.0)
                p.cpu.push_back(result.idleCpuPercent);
        }
        for (size_t i = 0; i < programs.size(); ++i)
        {
            if (turn[0] > 0.0 && turn[i] > 0.0)
                programs[i].ratio.push_back(turn[0] / turn[i]);
            if (turnSettled[0] > 0.0 && turnSettled[i] > 0.0)
                programs[i].settledRatio.push_back(turnSettled[0] / turnSettled[i]);
        }
    }
    std::printf("load average after:  %s\n", bench_process::loadAverage().c_str());
    std::printf("%-14s %-22s %-18s %-22s %-18s\n", "program", "on screen (ms)", "grey (ms)", "own account (ms)",
                "Orvex / program");
    for (const Program& p : programs)
    {
        std::printf("%-14s %-22s %-18s %-22s %-18s", p.name, rangeText(p.onScreen, 1000.0, "%.0f (%.0f-%.0f)").c_str(),
                    rangeText(p.grey, 1000.0, "%.0f (%.0f-%.0f)").c_str(),
                    rangeText(p.ownAccount, 1000.0, "%.0f (%.0f-%.0f)").c_str(),
                    rangeText(p.ratio, 1.0, "%.2f (%.2f-%.2f)").c_str());
        if (!p.cpu.empty())
            std::printf("   idle CPU %.1f %%", median(p.cpu));
        std::printf("\n");
    }
    std::printf("\n%-14s %-22s %-18s\n", "program", "settled (ms)", "Orvex / program");
    for (const Program& p : programs)
        std::printf("%-14s %-22s %-18s\n", p.name, rangeText(p.settled, 1000.0, "%.0f (%.0f-%.0f)").c_str(),
                    rangeText(p.settledRatio, 1.0, "%.2f (%.2f-%.2f)").c_str());
    std::printf("(on screen: from the fork to the GL view's first frame read back from the display; grey: from the "
                "main window mapped to that frame; own account: the program's own line for its first frame; "
                "settled: from the fork to the last change of the window on the screen, after which no pixel of it "
                "changed for %.0f ms; medians and ranges of %d turns, ratios of the times turn by turn",
                1000.0 * kSettledAfter, runs);
    if (idle > 0.0)
        std::printf("; idle CPU over %.1f s", idle);
    std::printf(")\n");
    return failed ? 1 : 0;
}
