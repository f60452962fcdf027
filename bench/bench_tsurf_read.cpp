// Reading a large GOCAD TSurf file (1000 x 1000 vertices, about 2 million
// triangles, UTM-sized coordinates) into layers, without the GL upload,
// side by side with CGAL's GOCAD reader on the same file.
//
// Besides the Google Benchmark figures the program prints a summary: MB/s of
// both readers, their ratio and the peak memory per triangle of each, the
// latter measured in a fresh child process per reader (VmHWM).
//
// Options: --size=N (vertices per side, default 1000), --file=PATH (default
// in the temporary folder; written when missing), plus the usual
// --benchmark_* options.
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

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <wx/init.h>
#include <wx/log.h>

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

std::string defaultFile(int n)
{
    return (std::filesystem::temp_directory_path() / ("orvex_bench_tsurf_" + std::to_string(n) + ".ts")).string();
}

// Writes an n x n vertex surface: eastings and northings in UTM range,
// elevations a gentle wave; two triangles per cell, vertices numbered from 1.
bool generate(const std::string& path, int n)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    std::fprintf(f, "GOCAD TSurf 1\nHEADER {\nname:bench_surface\n*solid*color:0.6 0.5 0.3 1\n}\n");
    std::fprintf(f, "GOCAD_ORIGINAL_COORDINATE_SYSTEM\nNAME Default\nAXIS_NAME \"X\" \"Y\" \"Z\"\n"
                    "AXIS_UNIT \"m\" \"m\" \"m\"\nZPOSITIVE Elevation\nEND_ORIGINAL_COORDINATE_SYSTEM\nTFACE\n");
    int id = 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            const double x = 512345.678 + 12.5 * i + 0.001 * j;
            const double y = 5612345.432 + 12.5 * j + 0.002 * i;
            const double z = 300.0 + 50.0 * std::sin(i * 0.01) * std::cos(j * 0.013);
            std::fprintf(f, "VRTX %d %.3f %.3f %.3f\n", id++, x, y, z);
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i)
        {
            const int a = j * n + i + 1;
            const int b = a + 1;
            const int c = a + n;
            const int d = c + 1;
            std::fprintf(f, "TRGL %d %d %d\nTRGL %d %d %d\n", a, b, d, a, d, c);
        }
    std::fprintf(f, "END\n");
    return std::fclose(f) == 0;
}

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
    int fds[2];
    if (::pipe(fds) != 0)
        return -1.0;
    const std::string modeArg = "--measure-memory=" + which;
    const std::string fileArg = "--file=" + g_file;
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        const char* argv[] = {self, modeArg.c_str(), fileArg.c_str(), nullptr};
        ::execv(self, const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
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
        else
            rest.push_back(argv[i]);
    }
    wxInitializer init;
    wxLog::SetActiveTarget(new wxLogStderr);
    if (g_file.empty())
        g_file = defaultFile(g_size);
    if (!memoryMode.empty())
        return measureMemory(memoryMode);

    if (!std::filesystem::exists(g_file))
    {
        std::fprintf(stderr, "Writing %s ...\n", g_file.c_str());
        if (!generate(g_file, g_size))
        {
            std::fprintf(stderr, "Cannot write %s\n", g_file.c_str());
            return 1;
        }
    }

    size_t ov = 0, ot = readOrvex(&ov);
    std::printf("File %s: %.1f MB; Orvex reads %zu vertices, %zu triangles\n", g_file.c_str(), fileMB(), ov, ot);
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
    const int runs = 5;
    const auto orvex = bestMBs([] { readOrvex(); }, runs);
    std::printf("\nSummary (best of %d reads, one thread; MB/s of wall time and of CPU time):\n", runs);
    std::printf("  Orvex TSurf reader : %7.1f MB/s wall, %7.1f MB/s CPU, peak %.0f bytes per triangle\n",
                orvex.first, orvex.second, peakBytesPerTriangle(argv[0], "orvex"));
#ifdef ORVEX_HAVE_CGAL
    const auto cgal = bestMBs([] { readCGAL(); }, runs);
    std::printf("  CGAL read_GOCAD    : %7.1f MB/s wall, %7.1f MB/s CPU, peak %.0f bytes per triangle\n",
                cgal.first, cgal.second, peakBytesPerTriangle(argv[0], "cgal"));
    std::printf("  Ratio Orvex / CGAL : %7.2f wall, %7.2f CPU\n", orvex.first / cgal.first,
                orvex.second / cgal.second);
#endif
    return 0;
}
