// Build of the x-z surface index over one surface of about a million
// triangles, beside the build of VTK's vtkCellLocator over the same surface
// (bench/vtk_cell_locator.py with Debian's python3-vtk9, started here).
//
// The figure that counts is the first build in a fresh process: the one a
// user waits for after an import, which pays for memory the process has
// never touched and whatever else a first run costs. Each sample therefore
// starts this program in its child mode, which makes the surface in memory
// (not timed), builds the index once, then four more times in the same
// process, and prints the first build and the best of the later ones; then
// the VTK script does the same in a fresh Python process. Samples alternate
// (ours, VTK, ours, VTK, ...), so a change of load on the machine touches
// both alike, and the medians, ranges and the median of the samples' ratios
// are printed with the load average and the cores busy before each sample.
// Both run with the program's allocator settings (fixAllocatorThresholds, as
// on a software rasteriser) and our build with its OpenMP threads.
//
// Usage: bench_index_build [--size=N (vertices per side, default 708:
// 999,698 triangles)] [--samples=N (default 9)] [--tiny (a 30 x 30 surface,
// one sample: a quick check that the benchmark still runs)] [folder for the
// VTK file, default /tmp]
// (--child is the mode that builds once in a fresh process.)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchProcess.h"
#include "BenchSurface.h"
#include "BenchVtk.h"
#include "model/AllocatorThresholds.h"
#include "model/CLayerSpatialIndex.h"
#include "model/CTriangleLayer.h"

using bench_surface::Clock;
using bench_surface::seconds;

namespace
{
using bench_process::busyCores;
using bench_process::median;

// The child: the surface in memory, one first build, four more; prints
// "first best entries-per-triangle".
int runChild(int n)
{
    fixAllocatorThresholds();
    CTriangleLayer layer;
    bench_surface::fillWaveLayer(layer, n, 10.0);
    double first = 0.0, best = 1e9;
    size_t entries = 0;
    for (int k = 0; k < 5; ++k)
    {
        CLayerSpatialIndex index;
        const auto t0 = Clock::now();
        index.build(layer.vertices, layer.triangles);
        const double s = seconds(t0, Clock::now());
        if (k == 0)
            first = s;
        else
            best = std::min(best, s);
        entries = index.entryCount();
    }
    if (entries == 0)
        return 1;
    std::printf("%.6f %.6f %.3f\n", first, best, static_cast<double>(entries) / layer.triangles.size());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    int n = 708, samples = 9;
    bool child = false, tiny = false;
    std::string folder = "/tmp";
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a.rfind("--size=", 0) == 0)
            n = std::max(2, std::atoi(a.c_str() + 7));
        else if (a.rfind("--samples=", 0) == 0)
            samples = std::max(1, std::atoi(a.c_str() + 10));
        else if (a == "--child")
            child = true;
        else if (a == "--tiny")
            tiny = true;
        else
            folder = a;
    }
    if (tiny)
    {
        n = 30;
        samples = 1;
    }
    if (child)
        return runChild(n);

    CTriangleLayer layer;
    bench_surface::fillWaveLayer(layer, n, 10.0);
    const size_t triangles = layer.triangles.size();
    const std::string vtkFile = folder + "/orvex_bench_index_surface_" + std::to_string(::getpid()) + ".vtk";
    if (!bench_vtk::writeVtk(layer, vtkFile))
    {
        std::fprintf(stderr, "cannot write %s\n", vtkFile.c_str());
        return 1;
    }
    std::printf("x-z index build over %zu triangles, first build of a fresh process; load average %s\n", triangles,
                bench_process::loadAverage().c_str());
    std::vector<double> oursFirst, oursBest, vtkFirst, vtkBest, ratios;
    bool vtk = true, failed = false;
    for (int s = 0; s < samples; ++s)
    {
        const double busy = busyCores(0.2);
        std::printf("sample %d (%.1f cores busy, load %s):", s + 1, busy, bench_process::loadAverage().c_str());
        double first = 0.0, best = 0.0, perTriangle = 0.0;
        const std::string out =
            bench_process::runAndRead({bench_process::selfPath(), "--child", "--size=" + std::to_string(n)});
        if (std::sscanf(out.c_str(), "%lf %lf %lf", &first, &best, &perTriangle) != 3)
        {
            std::printf(" ours did not run\n");
            failed = true;
            break;
        }
        oursFirst.push_back(first);
        oursBest.push_back(best);
        std::printf(" ours first %.4f s, later best %.4f s (%.2f entries per triangle)", first, best, perTriangle);
        if (vtk)
        {
            std::fflush(stdout);
            const std::string theirs = bench_process::runAndRead(
                {"/usr/bin/python3", std::string(ORVEX_BENCH_DIR) + "/vtk_cell_locator.py", vtkFile});
            double vFirst = 0.0, vBest = 0.0;
            if (std::sscanf(theirs.c_str(), "%lf %lf", &vFirst, &vBest) == 2 && vFirst > 0.0)
            {
                vtkFirst.push_back(vFirst);
                vtkBest.push_back(vBest);
                ratios.push_back(first / vFirst);
                std::printf("; vtkCellLocator first %.4f s, later best %.4f s; first / first %.2f", vFirst, vBest,
                            first / vFirst);
            }
            else
            {
                std::printf("; vtkCellLocator not measured (install Debian's python3-vtk9)");
                vtk = false;
            }
        }
        std::printf("\n");
    }
    std::remove(vtkFile.c_str());
    if (failed)
        return 1;
    auto line = [](const char* name, const std::vector<double>& v) {
        if (v.empty())
            return;
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        std::printf("  %-32s %8.4f s  (%.4f-%.4f)\n", name, median(v), *lo, *hi);
    };
    std::printf("medians of %d samples (load average now %s):\n", samples, bench_process::loadAverage().c_str());
    line("ours, first build", oursFirst);
    line("ours, best of the next four", oursBest);
    line("vtkCellLocator, first build", vtkFirst);
    line("vtkCellLocator, best of next four", vtkBest);
    if (!ratios.empty())
    {
        const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf("  first build, ours / vtkCellLocator: %.2f (samples %.2f-%.2f)\n", median(ratios), *lo, *hi);
    }
    return 0;
}
