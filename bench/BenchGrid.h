#pragma once
// The generated grid of the benchmarks: n x n nodes at spacing 2.5 from
// (1000, 2000), elevations a gentle wave rounded to centimetres, written as
// an Esri and as a Surfer ASCII grid (about 7 bytes a node each, 113 MB for
// 4000 x 4000) to the temporary folder once.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "BenchSurface.h"

namespace bench_grid
{
constexpr double kSpacing = 2.5;
constexpr double kXll = 1000.0;
constexpr double kYll = 2000.0;

// Elevation of node (row, col), row 0 the southernmost.
inline double value(int row, int col)
{
    return std::round(100.0 * bench_surface::waveHeight(col * kSpacing, -row * kSpacing)) / 100.0;
}

// The file of an n-per-side grid in the given folder (the temporary folder
// when empty); ext is "asc" or "grd".
inline std::string file(int n, const char* ext, const std::string& folder = std::string())
{
    const std::filesystem::path dir = folder.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(folder);
    return (dir / ("orvex_bench_grid_" + std::to_string(n) + "." + ext)).string();
}

// Writes one file of the grid (Esri when esri, else Surfer); false when it
// cannot be written.
inline bool writeOne(const std::string& path, int n, bool esri)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const double extent = (n - 1) * kSpacing;
    if (esri)
        std::fprintf(f, "ncols %d\nnrows %d\nxllcenter %.1f\nyllcenter %.1f\ncellsize %.1f\nNODATA_value -9999\n", n,
                     n, kXll, kYll, kSpacing);
    else
        std::fprintf(f, "DSAA\n%d %d\n%.1f %.1f\n%.1f %.1f\n-250 250\n", n, n, kXll, kXll + extent, kYll,
                     kYll + extent);
    // Esri lists the northernmost row first, Surfer the southernmost.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            std::fprintf(f, c + 1 < n ? "%.2f " : "%.2f\n", value(esri ? n - 1 - r : r, c));
    return std::fclose(f) == 0;
}

// Writes both files; false when one cannot be written. Each is written under
// a name of this process and then renamed, so a run that is stopped halfway,
// or another run writing the same file at the same time, never leaves a
// truncated grid for the next run to take.
inline bool write(const std::string& esri, const std::string& surfer, int n)
{
    for (const bool isEsri : {true, false})
    {
        const std::string& path = isEsri ? esri : surfer;
        const std::string part = path + "." + std::to_string(::getpid()) + ".part";
        std::error_code error;
        if (writeOne(part, n, isEsri))
        {
            std::filesystem::rename(part, path, error);
            if (!error)
                continue;
        }
        std::filesystem::remove(part, error);
        return false;
    }
    return true;
}

// Writes the two files when one is missing; false when that fails.
inline bool ensure(const std::string& esri, const std::string& surfer, int n)
{
    if (std::filesystem::exists(esri) && std::filesystem::exists(surfer))
        return true;
    std::fprintf(stderr, "Writing %s and %s ...\n", esri.c_str(), surfer.c_str());
    if (write(esri, surfer, n))
        return true;
    std::fprintf(stderr, "Cannot write %s or %s\n", esri.c_str(), surfer.c_str());
    return false;
}
} // namespace bench_grid
