// Reading a large GOCAD TSurf file (1000 x 1000 vertices, about 2 million
// triangles, UTM-sized coordinates) into layers, without the GL upload,
// side by side with CGAL's GOCAD reader on the same file.
//
// Besides the Google Benchmark figures the program prints a summary: MB/s of
// both readers, their ratio and the peak memory per triangle of each, the
// latter measured in a fresh child process per reader (VmHWM).
//
// Both readers run under the allocator thresholds the program fixes at its
// first GL context on a software rasteriser, as an import runs there;
// --default-allocator keeps glibc's own.
//
// Options: --size=N (vertices per side, default 1000), --file=PATH (default
// in the temporary folder; written when missing), --default-allocator,
// --tiny (a 30 x 30 surface, one read per summary: a quick check that the
// benchmark still runs; it fails when the reader reads no triangle), plus
// the usual --benchmark_* options.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <time.h>

#include <wx/init.h>
#include <wx/log.h>

#include "BenchProcess.h"
#include "BenchSurface.h"
#include "model/AllocatorThresholds.h"
#include "model/CProject.h"
#include "model/CTriangleMesh.h"

#ifdef ORVEX_HAVE_CGAL
#include <CGAL/IO/GOCAD.h>
#include <CGAL/Simple_cartesian.h>
#endif

namespace
{
int g_size = 1000;
std::string g_file;
bool g_defaultAllocator = false;

double fileMB()
{
    return static_cast<double>(std::filesystem::file_size(g_file)) / 1e6;
}

size_t readOrvex(size_t* vertices = nullptr)
{
    CProject project;
    CTriangleMesh mesh;
    mesh.project = &project;
    mesh.flipYZ = true;
    if (!mesh.loadTSurf(g_file) || mesh.layers.empty())
        return 0;
    const size_t t = mesh.layers[0]->triangles.size();
    if (vertices)
        *vertices = mesh.layers[0]->vertices.size();
    mesh.clear();
    return t;
}

#ifdef ORVEX_HAVE_CGAL
using Point = CGAL::Simple_cartesian<double>::Point_3;

size_t readCGAL(size_t* vertices = nullptr)
{
    std::vector<Point> points;
    std::vector<std::array<std::size_t, 3>> faces;
    if (!CGAL::IO::read_GOCAD(g_file, points, faces))
        return 0;
    if (vertices)
        *vertices = points.size();
    return faces.size();
}
#endif

void BM_TSurfRead_Orvex(benchmark::State& state)
{
    size_t triangles = 0;
    for (auto _ : state)
    {
        triangles = readOrvex();
        benchmark::DoNotOptimize(triangles);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(g_file)));
    state.counters["triangles"] = static_cast<double>(triangles);
}

#ifdef ORVEX_HAVE_CGAL
void BM_TSurfRead_CGAL(benchmark::State& state)
{
    size_t triangles = 0;
    for (auto _ : state)
    {
        triangles = readCGAL();
        benchmark::DoNotOptimize(triangles);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(g_file)));
    state.counters["triangles"] = static_cast<double>(triangles);
}
#endif

long vmHWMkB()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Child mode: one read, then "<triangles> <peak growth in kB>" on stdout.
int measureMemory(const std::string& which)
{
    const long before = vmHWMkB();
    size_t triangles = 0;
    if (which == "orvex")
        triangles = readOrvex();
#ifdef ORVEX_HAVE_CGAL
    else if (which == "cgal")
        triangles = readCGAL();
#endif
    std::printf("%zu %ld\n", triangles, vmHWMkB() - before);
    return triangles ? 0 : 1;
}

// Runs this program again in memory mode; bytes of peak growth per triangle.
double peakBytesPerTriangle(const char* self, const std::string& which)
{
    std::vector<std::string> args = {self, "--measure-memory=" + which, "--file=" + g_file};
    if (g_defaultAllocator)
        args.push_back("--default-allocator");
    const std::string out = bench_process::runAndRead(args);
    unsigned long long triangles = 0;
    long kb = 0;
    if (std::sscanf(out.c_str(), "%llu %ld", &triangles, &kb) != 2 || triangles == 0)
        return -1.0;
    return static_cast<double>(kb) * 1024.0 / static_cast<double>(triangles);
}

double threadSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// Best of a few reads, in MB/s of wall time and of this thread's CPU time
// (the latter stays meaningful on a machine shared with other work).
template <class F>
std::pair<double, double> bestMBs(F read, int runs)
{
    double bestWall = 0.0;
    double bestCpu = 0.0;
    for (int i = 0; i < runs; ++i)
    {
        const double c0 = threadSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        read();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = threadSeconds() - c0;
        bestWall = std::max(bestWall, fileMB() / wall);
        bestCpu = std::max(bestCpu, fileMB() / cpu);
    }
    return {bestWall, bestCpu};
}
} // namespace

int main(int argc, char** argv)
{
    std::string memoryMode;
    int runs = 5;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a.rfind("--size=", 0) == 0)
            g_size = std::max(2, std::atoi(a.c_str() + 7));
        else if (a.rfind("--file=", 0) == 0)
            g_file = a.substr(7);
        else if (a.rfind("--measure-memory=", 0) == 0)
            memoryMode = a.substr(17);
        else if (a == "--default-allocator")
            g_defaultAllocator = true;
        else if (a == "--tiny")
        {
            g_size = 30;
            runs = 1;
        }
        else
            rest.push_back(argv[i]);
    }
    if (!g_defaultAllocator)
        fixAllocatorThresholds();
    wxInitializer init;
    wxLog::SetActiveTarget(new wxLogStderr);
    if (g_file.empty())
        g_file = bench_surface::defaultFile(g_size);
    if (!memoryMode.empty())
        return measureMemory(memoryMode);

    if (!bench_surface::ensure(g_file, g_size))
        return 1;

    size_t ov = 0, ot = readOrvex(&ov);
    std::printf("File %s: %.1f MB; Orvex reads %zu vertices, %zu triangles\n", g_file.c_str(), fileMB(), ov, ot);
    if (ot == 0)
        return 1;
#ifdef ORVEX_HAVE_CGAL
    size_t cv = 0, ct = readCGAL(&cv);
    std::printf("CGAL::IO::read_GOCAD reads %zu vertices, %zu triangles\n", cv, ct);
#endif

    benchmark::RegisterBenchmark("TSurfRead/Orvex", BM_TSurfRead_Orvex)->Unit(benchmark::kMillisecond)->Iterations(5);
#ifdef ORVEX_HAVE_CGAL
    benchmark::RegisterBenchmark("TSurfRead/CGAL_read_GOCAD", BM_TSurfRead_CGAL)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif
    int restc = static_cast<int>(rest.size());
    benchmark::Initialize(&restc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Summary.
    const auto orvex = bestMBs([] { readOrvex(); }, runs);
    const double orvexPeak = peakBytesPerTriangle(argv[0], "orvex");
    std::printf("\nSummary (best of %d reads, one thread; MB/s of wall time and of CPU time; %s allocator):\n", runs,
                g_defaultAllocator ? "glibc's default" : "the program's");
    std::printf("  Orvex TSurf reader : %7.1f MB/s wall, %7.1f MB/s CPU, peak %.0f bytes per triangle\n",
                orvex.first, orvex.second, orvexPeak);
#ifdef ORVEX_HAVE_CGAL
    const auto cgal = bestMBs([] { readCGAL(); }, runs);
    const double cgalPeak = peakBytesPerTriangle(argv[0], "cgal");
    std::printf("  CGAL read_GOCAD    : %7.1f MB/s wall, %7.1f MB/s CPU, peak %.0f bytes per triangle\n",
                cgal.first, cgal.second, cgalPeak);
    std::printf("  Ratio Orvex / CGAL : %7.2f wall, %7.2f CPU (speed), %.2f peak memory\n", orvex.first / cgal.first,
                orvex.second / cgal.second, orvexPeak / cgalPeak);
#endif
    return 0;
}
