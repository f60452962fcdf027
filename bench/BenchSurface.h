#pragma once
// The generated surface the benchmarks read: an n x n vertex TSurf grid in
// UTM-sized coordinates (a gentle wave for elevations), two triangles per
// cell, about 2 (n - 1)^2 triangles.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace bench_surface
{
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

// Writes the file when it is missing; false when that fails.
inline bool ensure(const std::string& path, int n)
{
    if (std::filesystem::exists(path))
        return true;
    std::fprintf(stderr, "Writing %s ...\n", path.c_str());
    if (generate(path, n))
        return true;
    std::fprintf(stderr, "Cannot write %s\n", path.c_str());
    return false;
}
} // namespace bench_surface
