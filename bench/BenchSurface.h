#pragma once
// The generated surfaces of the benchmarks: an n x n vertex TSurf grid in
// UTM-sized coordinates written to a file (a gentle wave for elevations), and
// an n x n vertex wave surface built in memory; two triangles per cell, about
// 2 (n - 1)^2 triangles. Also the timing helper they share.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "model/CTriangleLayer.h"

namespace bench_surface
{
using Clock = std::chrono::steady_clock;

// Seconds from a to b.
inline double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Elevation of the in-memory wave surface at scene (x, z).
inline float waveHeight(double x, double z)
{
    return static_cast<float>(200.0 * std::sin(x * 0.003) * std::cos(z * 0.002) +
                              30.0 * std::sin(x * 0.05 + z * 0.04));
}

// Fills the layer with an n x n vertex wave surface: vertex (i, j) at
// x = offsetX + j spacing, z = offsetZ - i spacing, lifted by 'lift';
// triangles counter-clockwise seen from above.
inline void fillWaveLayer(CTriangleLayer& layer, int n, double spacing, float lift = 0.0f, double offsetX = 0.0,
                          double offsetZ = 0.0)
{
    layer.vertices.reserve(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            const double x = offsetX + j * spacing, z = offsetZ - i * spacing;
            layer.vertices.emplace_back(static_cast<float>(x), waveHeight(x, z) + lift, static_cast<float>(z));
        }
    layer.triangles.reserve(static_cast<size_t>(n - 1) * (n - 1) * 2);
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j)
        {
            const int a = i * n + j, b = a + 1, c = a + n, d = c + 1;
            layer.triangles.emplace_back(a, b, c);
            layer.triangles.emplace_back(b, d, c);
        }
}

// The file of an n-per-side surface in the temporary folder.
inline std::string defaultFile(int n)
{
    return (std::filesystem::temp_directory_path() / ("orvex_bench_tsurf_" + std::to_string(n) + ".ts")).string();
}

// Writes the surface; vertices are numbered from 1. False when the file
// cannot be written.
inline bool generate(const std::string& path, int n)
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

// Writes the file when it is missing; false when that fails. The file is
// written under a name of this process and then renamed, so a run that is
// stopped halfway, or another run writing the same file at the same time,
// never leaves a truncated surface for the next run to take.
inline bool ensure(const std::string& path, int n)
{
    if (std::filesystem::exists(path))
        return true;
    std::fprintf(stderr, "Writing %s ...\n", path.c_str());
    const std::string part = path + "." + std::to_string(::getpid()) + ".part";
    std::error_code error;
    if (generate(part, n))
    {
        std::filesystem::rename(part, path, error);
        if (!error)
            return true;
    }
    std::filesystem::remove(part, error);
    std::fprintf(stderr, "Cannot write %s\n", path.c_str());
    return false;
}
} // namespace bench_surface
