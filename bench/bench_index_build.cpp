// Build of the x-z surface index over one surface of about a million
// triangles, beside the build of VTK's vtkCellLocator over the same surface
// (bench/vtk_cell_locator.py with Debian's python3-vtk9, started here),
// interleaved: each round times the best of five builds of ours, then the
// best of five of VTK's. It runs with the program's allocator settings
// (fixAllocatorThresholds, as on a software rasteriser) and its OpenMP
// threads (OMP_NUM_THREADS=1 times one core). The ratio of each round and
// the load average are printed.
//
// Usage: bench_index_build [--size=N (vertices per side, default 708: 999,698
// triangles)] [--rounds=N (default 3)] [folder for the VTK file, default /tmp]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchProcess.h"
#include "BenchSurface.h"
#include "BenchVtk.h"
#include "model/AllocatorThresholds.h"
#include "model/CLayerSpatialIndex.h"
#include "model/CTriangleLayer.h"

using bench_surface::Clock;
using bench_surface::seconds;

int main(int argc, char** argv)
{
    fixAllocatorThresholds();
    int n = 708, rounds = 3;
    std::string folder = "/tmp";
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a.rfind("--size=", 0) == 0)
            n = std::max(2, std::atoi(a.c_str() + 7));
        else if (a.rfind("--rounds=", 0) == 0)
            rounds = std::max(1, std::atoi(a.c_str() + 9));
        else
            folder = a;
    }
    CTriangleLayer layer;
    bench_surface::fillWaveLayer(layer, n, 10.0);
    const std::string vtkFile = folder + "/orvex_bench_index_surface.vtk";
    if (!bench_vtk::writeVtk(layer, vtkFile))
    {
        std::fprintf(stderr, "cannot write %s\n", vtkFile.c_str());
        return 1;
    }
    std::printf("x-z index build over %zu triangles, best of 5 per round; load average %s\n",
                layer.triangles.size(), bench_process::loadAverage().c_str());
    bool vtk = true;
    for (int r = 0; r < rounds; ++r)
    {
        double best = 1e9;
        size_t entries = 0, bytes = 0;
        for (int k = 0; k < 5; ++k)
        {
            CLayerSpatialIndex index;
            const auto t0 = Clock::now();
            index.build(layer.vertices, layer.triangles);
            best = std::min(best, seconds(t0, Clock::now()));
            entries = index.entryCount();
            bytes = index.memoryBytes();
        }
        std::printf("round %d: ours %.4f s (%.2f entries and %.1f bytes per triangle)", r + 1, best,
                    static_cast<double>(entries) / layer.triangles.size(),
                    static_cast<double>(bytes) / layer.triangles.size());
        if (vtk)
        {
            std::fflush(stdout);
            const std::string out = bench_process::runAndRead(
                {"/usr/bin/python3", std::string(ORVEX_BENCH_DIR) + "/vtk_cell_locator.py", vtkFile});
            double theirs = 0.0;
            if (std::sscanf(out.c_str(), "%lf", &theirs) == 1 && theirs > 0.0)
                std::printf(", vtkCellLocator %.4f s, ratio %.2f", theirs, best / theirs);
            else
            {
                std::printf(", vtkCellLocator not measured (install Debian's python3-vtk9)");
                vtk = false;
            }
        }
        std::printf("  [load %s]\n", bench_process::loadAverage().c_str());
    }
    std::remove(vtkFile.c_str());
    return 0;
}
