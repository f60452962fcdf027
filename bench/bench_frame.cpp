// Frame time of the 3D view on a big surface, beside VTK's vtkPolyDataMapper
// on the same mesh at the same window size, in the same run.
//
// For each size the generated TSurf surface (see BenchSurface.h) is imported
// through the project into a 1024 x 768 canvas; the top camera looks at it
// and N frames are drawn in each render mode (faces, faces with lines,
// lines, points); the median milliseconds per frame (draw, buffer swap and
// glFinish) are printed, with the page faults of each frame: how many
// frames fault at all, and how many of those grew the heap (the software
// rasteriser taking memory for another scene of bins, which it keeps; a
// frame that faults without growing the heap touches memory the heap spans
// but never used, or memory given back and taken again). The same triangles are then written as a binary PLY
// file and drawn by bench/vtk_frame.py (Debian's python3-vtk9) on the same X
// display in the same four modes, and the ratios Orvex / VTK are printed.
//
// Run it under its own X server:
//   scripts/run-under-xvfb.sh build/bin/bench_frame [options]
// Options: --sizes=708,1001 (vertices per side: about 1M and 2M triangles),
// --frames=N (default 10), --rounds=N (default 1: Orvex's modes and VTK's
// are drawn N times in turn, and the medians over the rounds are compared,
// so that a change in the machine's speed during the run reaches both), --warmup=N (frames drawn in each mode before
// timing, default 3, for both programs), --width=W --height=H (default
// 1024 x 768),
// --modes=faces,lines (only these modes), --zoom=F (both views magnified F
// times from the fitted view, so the surface reaches past the window and is
// clipped), --no-vtk, --dump=DIR (writes each mode's picture as raw RGBA),
// --compare=DIR (compares each mode's picture with the one an earlier run
// dumped into DIR, within the tolerance of the drawing tests: edges may
// round to the neighbouring pixel, colours by a rounding step),
// --perf-control=CTL,ACK (the two fifos given to `perf record --control
// fifo:CTL,ACK -D -1`: only the timed frames are recorded, e.g. with
// `-e page-faults -g` to see which code faults memory in while drawing),
// --fault-list (each frame that faults, with the heap's size after it),
// --tiny (a 30 x 30 surface, one frame per mode, no VTK: a quick check that
// the benchmark still runs).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <unistd.h>


#include "BenchCanvas.h"
#include "BenchPLY.h"
#include "BenchProcess.h"
#include "BenchSurface.h"
#include "tests/support/PictureCompare.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/WxUtf8.h"

namespace
{
struct Mode
{
    int id;
    const char* name;
};
const Mode kModes[] = {{CBasicOpenGLWindow::RENDER_FACES, "faces"},
                       {CBasicOpenGLWindow::RENDER_FACES_LINES, "faces+lines"},
                       {CBasicOpenGLWindow::RENDER_LINES, "lines"},
                       {CBasicOpenGLWindow::RENDER_POINTS, "points"}};

// Switches `perf record --control` on and off around the timed frames;
// does nothing without --perf-control.
struct PerfControl
{
    int ctl = -1;
    int ack = -1;

    bool open(const std::string& spec)
    {
        const size_t comma = spec.find(',');
        if (comma == std::string::npos)
            return false;
        ctl = ::open(spec.substr(0, comma).c_str(), O_WRONLY);
        ack = ::open(spec.substr(comma + 1).c_str(), O_RDONLY);
        return ctl >= 0 && ack >= 0;
    }
    void send(const char* command) const
    {
        if (ctl < 0 || ack < 0)
            return;
        if (::write(ctl, command, std::strlen(command)) < 0)
            return;
        char reply[16];
        if (::read(ack, reply, sizeof reply) < 0)
            return;
    }
    void enable() const { send("enable\n"); }
    void disable() const { send("disable\n"); }
};
} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes = {708, 1001};
    int frames = 10;
    int warmup = 3;
    int rounds = 1;
    int width = 1024;
    int height = 768;
    double zoom = 1.0;
    bool vtk = true;
    std::string dump;
    std::string compare;
    std::string onlyModes;
    PerfControl perf;
    bool faultList = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a.rfind("--sizes=", 0) == 0)
        {
            sizes.clear();
            std::stringstream in(a.substr(8));
            std::string item;
            while (std::getline(in, item, ','))
                sizes.push_back(std::max(2, std::atoi(item.c_str())));
        }
        else if (a.rfind("--frames=", 0) == 0)
            frames = std::max(1, std::atoi(a.c_str() + 9));
        else if (a.rfind("--rounds=", 0) == 0)
            rounds = std::max(1, std::atoi(a.c_str() + 9));
        else if (a.rfind("--warmup=", 0) == 0)
            warmup = std::max(1, std::atoi(a.c_str() + 9));
        else if (a.rfind("--width=", 0) == 0)
            width = std::max(16, std::atoi(a.c_str() + 8));
        else if (a.rfind("--height=", 0) == 0)
            height = std::max(16, std::atoi(a.c_str() + 9));
        else if (a.rfind("--zoom=", 0) == 0)
            zoom = std::max(1e-3, std::atof(a.c_str() + 7));
        else if (a == "--no-vtk")
            vtk = false;
        else if (a.rfind("--modes=", 0) == 0)
            onlyModes = "," + a.substr(8) + ",";
        else if (a.rfind("--dump=", 0) == 0)
            dump = a.substr(7);
        else if (a.rfind("--compare=", 0) == 0)
            compare = a.substr(10);
        else if (a.rfind("--perf-control=", 0) == 0 && !perf.open(a.substr(15)))
        {
            std::fprintf(stderr, "Cannot open the perf control fifos %s\n", a.c_str() + 15);
            return 1;
        }
        else if (a == "--fault-list")
            faultList = true;
        else if (a == "--tiny")
        {
            sizes = {30};
            frames = 1;
            warmup = 1;
            vtk = false;
        }
    }
    int wxArgc = 1;
    if (!bench_canvas::startApp(wxArgc, argv))
        return 1;

    for (int n : sizes)
    {
        const std::string file = bench_surface::defaultFile(n);
        if (!bench_surface::ensure(file, n))
            return 1;
        size_t triangles = 0;
        bench_canvas::Scene scene(width, height);
        if (!scene.frame.ok())
        {
            std::fprintf(stderr, "No OpenGL context\n");
            return 1;
        }
        CBasicOpenGLWindow* canvas = scene.frame.canvas();
        const double t0 = bench_canvas::seconds();
        if (scene.project.importMesh(toWx(file), true, true) != 0)
            return 1;
        scene.frame.makeCurrent();
        glFinish();
        const double importSeconds = bench_canvas::seconds() - t0;
        canvas->selectTopCamera(true);
        canvas->getActiveCamera()->zoom /= static_cast<float>(zoom);
        const CTriangleMesh* mesh = scene.project.objects.getMesh(0);
        for (const CTriangleLayer* l : mesh->layers)
            triangles += l->triangles.size();
        std::printf("\n%zu triangles (%d x %d vertices), window %d x %d, zoom %g, import %.0f ms\n", triangles, n, n,
                    width, height, zoom, 1000.0 * importSeconds);
        std::string ply;
        if (vtk)
        {
            ply = (std::filesystem::temp_directory_path() / ("orvex_bench_frame_" + std::to_string(n) + ".ply"))
                      .string();
            // The generated surface is one layer.
            if (!bench_ply::writePLY(ply, *mesh->layers.front()))
                ply.clear();
        }
        // Milliseconds per frame of each mode, one entry per round; a mode
        // left out stays empty.
        std::vector<double> ourMs[4], vtkMs[4];
        unsigned long long cells = 0;
        for (int round = 0; round < rounds; ++round)
        {
            if (rounds > 1)
                std::printf(" round %d\n", round + 1);
            for (size_t m = 0; m < 4; ++m)
            {
                const Mode& mode = kModes[m];
                if (!onlyModes.empty() && onlyModes.find("," + std::string(mode.name) + ",") == std::string::npos)
                    continue;
                canvas->renderMode = mode.id;
                // The first frames of a mode (after the import, the first
                // of all) are slower than the rest: memory the driver takes
                // for its first scenes, programs built on first use.
                for (int w = 0; w < warmup; ++w)
                    scene.frame.renderAndRead(0, 0, 1, 1);
                // Page faults and the heap's size after each frame: a frame
                // that faults while the heap grew is the driver taking more
                // memory of its own (see the README on frame faults).
                std::vector<double> times, cpuTimes, faults, heapMB;
                const double heapBefore = bench_canvas::heapMB();
                perf.enable();
                for (int f = 0; f < frames; ++f)
                {
                    const long f0 = bench_canvas::processFaults();
                    const double s = bench_canvas::seconds();
                    const double c = bench_canvas::threadSeconds();
                    canvas->render();
                    glFinish();
                    times.push_back(bench_canvas::seconds() - s);
                    cpuTimes.push_back(bench_canvas::threadSeconds() - c);
                    faults.push_back(static_cast<double>(bench_canvas::processFaults() - f0));
                    heapMB.push_back(bench_canvas::heapMB());
                }
                perf.disable();
                int faulting = 0, grown = 0;
                for (size_t f = 0; f < faults.size(); ++f)
                {
                    const double before = f == 0 ? heapBefore : heapMB[f - 1];
                    faulting += faults[f] > 0;
                    grown += faults[f] > 0 && heapMB[f] > before;
                }
                const double ms = 1000.0 * bench_canvas::median(times);
                ourMs[m].push_back(ms);
                std::printf("  Orvex %-12s %8.1f ms per frame (median of %d; drawing thread's CPU %.1f ms; "
                            "page faults a frame: median %.0f, most %.0f; %d of %d frames fault, %d of them "
                            "growing the heap)\n",
                            mode.name, ms, frames, 1000.0 * bench_canvas::median(cpuTimes),
                            bench_canvas::median(faults), *std::max_element(faults.begin(), faults.end()),
                            faulting, frames, grown);
                if (faultList)
                {
                    std::printf("    heap before the timed frames %.1f MB\n", heapBefore);
                    for (size_t f = 0; f < faults.size(); ++f)
                        if (faults[f] > 0)
                            std::printf("    frame %zu: %.0f faults, heap then %.1f MB\n", f, faults[f],
                                        heapMB[f]);
                }
                if (round + 1 < rounds || (dump.empty() && compare.empty()))
                    continue;
                const std::vector<unsigned char> px = CanvasTestFrame::readBack(0, 0, width, height);
                char zoomed[32] = "";
                if (zoom != 1.0)
                    std::snprintf(zoomed, sizeof zoomed, "_zoom%g", zoom);
                const std::string name =
                    "/frame_" + std::to_string(n) + "_" + std::to_string(mode.id) + zoomed + ".rgba";
                if (!dump.empty())
                {
                    if (FILE* f = std::fopen((dump + name).c_str(), "wb"))
                    {
                        std::fwrite(px.data(), 1, px.size(), f);
                        std::fclose(f);
                    }
                }
                if (!compare.empty())
                {
                    std::vector<unsigned char> earlier(px.size());
                    FILE* f = std::fopen((compare + name).c_str(), "rb");
                    const bool read = f && std::fread(earlier.data(), 1, earlier.size(), f) == earlier.size();
                    if (f)
                        std::fclose(f);
                    if (!read)
                        std::printf("  picture  %-12s no picture of the same size in %s\n", mode.name,
                                    compare.c_str());
                    else
                    {
                        const testing::AssertionResult alike = picturesAlike(px, earlier, width, height);
                        std::printf("  picture  %-12s %s: %s\n", mode.name, alike ? "alike" : "NOT ALIKE",
                                    alike.message());
                    }
                }
            }
            canvas->renderMode = CBasicOpenGLWindow::RENDER_FACES;
            if (ply.empty())
                continue;
            // VTK draws while this program waits with its scene loaded.
            const std::string script = std::string(ORVEX_BENCH_DIR) + "/vtk_frame.py";
            const std::string out = bench_process::runAndRead(
                {"/usr/bin/python3", script, ply, std::to_string(width), std::to_string(height), std::to_string(frames),
                 std::to_string(warmup), std::to_string(zoom)});
            double ms[4] = {0.0, 0.0, 0.0, 0.0};
            if (std::sscanf(out.c_str(), "%llu %lf %lf %lf %lf", &cells, &ms[0], &ms[1], &ms[2], &ms[3]) != 5)
            {
                std::printf("  VTK   did not run (python3-vtk9 missing?)\n");
                break;
            }
            for (size_t m = 0; m < 4; ++m)
            {
                if (ourMs[m].size() != vtkMs[m].size() + 1)
                    continue;
                vtkMs[m].push_back(ms[m]);
                std::printf("  VTK   %-12s %8.1f ms per frame (median of %d, %llu triangles); Orvex / VTK %.2f\n",
                            kModes[m].name, ms[m], frames, cells, ms[m] > 0.0 ? ourMs[m].back() / ms[m] : 0.0);
            }
        }
        if (rounds > 1 && !ply.empty())
        {
            std::printf(" medians of %d rounds\n", rounds);
            for (size_t m = 0; m < 4; ++m)
            {
                if (vtkMs[m].empty() || vtkMs[m].size() != ourMs[m].size())
                    continue;
                std::vector<double> ratios;
                for (size_t r = 0; r < vtkMs[m].size(); ++r)
                    ratios.push_back(vtkMs[m][r] > 0.0 ? ourMs[m][r] / vtkMs[m][r] : 0.0);
                std::printf("  %-12s Orvex %8.1f ms, VTK %8.1f ms; Orvex / VTK %.2f (rounds %.2f to %.2f)\n",
                            kModes[m].name, bench_canvas::median(ourMs[m]), bench_canvas::median(vtkMs[m]),
                            bench_canvas::median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                            *std::max_element(ratios.begin(), ratios.end()));
            }
        }
        if (!ply.empty())
            std::filesystem::remove(ply);
    }
    bench_canvas::stopApp();
    return 0;
}
