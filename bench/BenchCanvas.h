#pragma once
// What the drawing and import benchmarks share: a wx application on the
// display they run under (Xvfb), a 3D canvas of a given size with the GL set
// up as at start-up and a project drawn on it, and small timing helpers.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ctime>
#include <string>
#include <vector>

#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include "BenchProcess.h"
#include "model/CProject.h"
#include "tests/support/CanvasTestFrame.h"
#include "tests/support/EventPump.h"

namespace bench_canvas
{
// Starts the wx application; false (with a message) without a display.
inline bool startApp(int& argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "No display: run under scripts/run-under-xvfb.sh\n");
        return false;
    }
    std::setlocale(LC_NUMERIC, "C");
    wxLog::SetActiveTarget(new wxLogStderr);
    return true;
}

inline void stopApp()
{
    for (wxWindow* w : wxTopLevelWindows)
        w->Destroy();
    pumpPending();
    wxTheApp->OnExit();
    wxEntryCleanup();
}

// A shown canvas of width x height pixels with a project attached, as the
// main window connects them.
struct Scene
{
    CanvasTestFrame frame;
    CProject project;

    Scene(int width, int height) : frame(width, height)
    {
        project.configuration = &frame.config();
        project.objects.canvas = frame.canvas();
        project.objects.configuration = &frame.config();
        frame.canvas()->objects = &project.objects;
    }
    ~Scene()
    {
        frame.makeCurrent();
        project.clear();
        frame.canvas()->objects = nullptr;
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
};

inline double seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CPU time of the calling thread: on a busy machine it shows the work of the
// thread that feeds the GL driver without the waits for a core.
inline double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Page faults of the whole process so far (minor and major): memory the
// kernel had to hand in again, e.g. after the allocator gave it back.
inline long processFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

// Megabytes the C library's heap spans (its main arena); 0 without glibc.
inline double heapMB()
{
#if defined(__GLIBC__)
    return static_cast<double>(mallinfo2().arena) / 1048576.0;
#else
    return 0.0;
#endif
}

using bench_process::median;

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); -1 when missing.
inline long statusKB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}
} // namespace bench_canvas
