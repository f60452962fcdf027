// One process opens a project over and over while two others save it in
// loops (two windows, or two users of a shared folder): counts the opens,
// those that showed objects of two saves or left objects out (must be 0),
// those that failed, those shown as the files stood with a warning (a save
// held the lock longer than an open waits), and the time an open took.
//
//   build/bin/bench_open_race [--seconds=60] [--tiny]
// --tiny races for 3 s, for a quick check that it works. Exits 1 when an
// open was mixed.
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>
#include <wx/init.h>

#include "BenchProcess.h"
#include "tests/projectfile/OpenRace.h"

int main(int argc, char** argv)
{
    double seconds = 60.0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--tiny")
            seconds = 3.0;
        else if (a.rfind("--seconds=", 0) == 0)
            seconds = std::max(1.0, std::atof(a.c_str() + 10));
    }
    wxInitializer init;
    std::setlocale(LC_NUMERIC, "C");
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("orvex_bench_open_race_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/site.orvw";
    if (!open_race::saveFirst(path))
    {
        std::fprintf(stderr, "the first save failed\n");
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const open_race::Count count = open_race::race(path, seconds);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("project: %d boreholes, %d sections; two saving loops, one opener, %.0f s\n",
                open_race::kBoreholes, open_race::kSections, seconds);
    std::printf("%-30s %8d\n", "opens", count.opens);
    std::printf("%-30s %8d  (must be 0)%s%s\n", "mixed opens", count.mixed, count.mixed ? "  first: " : "",
                count.firstMix.c_str());
    std::printf("%-30s %8d\n", "opens that failed", count.failed);
    std::printf("%-30s %8d\n", "opens with a warning", count.warned);
    std::printf("%-30s %8.1f ms\n", "mean time per open", count.opens ? 1000.0 * took / count.opens : 0.0);
    std::printf("load average: %s\n", bench_process::loadAverage().c_str());
    std::filesystem::remove_all(dir);
    return count.mixed == 0 ? 0 : 1;
}
