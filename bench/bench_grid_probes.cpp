// Speed of the ray and plane probes and of the ASCII grid readers.
//
// A 1000 x 1000-vertex surface (about 2 million triangles) and a 4000 x 4000
// grid are probed with vertical rays and cut by a plane of a segment a tenth
// of the surface's width, each figure beside the full scan that gives the
// same answer. The grid is then written as Esri and as Surfer ASCII grid
// (about 113 MB each) and read back; bench/gdal_grid_read.py reads the same
// files with GDAL for comparison.
//
// Usage: bench_grid_probes [folder for the grid files, default /tmp] [--tiny
// (a 30 x 30 surface and a 100 x 100 grid, files removed afterwards: a
// quick check that the benchmark still runs)]. It fails when a probe and
// its scan disagree or a grid file cannot be read.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <wx/init.h>

#include "BenchGrid.h"
#include "BenchSurface.h"
#include "model/AllocatorThresholds.h"
#include "model/CGrid.h"
#include "model/CLayerSpatialIndex.h"
#include "model/CPlane.h"
#include "model/CTriangleLayer.h"

namespace
{
using bench_surface::Clock;
using bench_surface::seconds;

// Both times come in as seconds per operation and scale turns them into the printed unit. The
// ratio is scan over fast: 2e-6 s against 4e-3 s with scale 1e6 prints 2.000 us, 4000.000 us and
// 1/2000.
void row(const char* what, double fast, double scan, const char* unit, double scale)
{
    std::printf("%-44s %12.3f %s   scan %12.3f %s   ratio 1/%.0f\n", what, fast * scale, unit,
                scan * scale, unit, scan / fast);
}
} // namespace

// The stages share the clock variable t0, one random generator and the vector points, so t0 is
// restarted before each measurement and points emptied before each cut. A mismatch between probe
// and scan only sets failed, and the remaining figures still print; a grid file that cannot be
// written or read ends the run at once with 1.
int main(int argc, char** argv)
{
    // Keeps wxWidgets initialised until main returns, when its destructor shuts the library down.
    wxInitializer init;
    // The allocator settings the program runs with on a software rasteriser.
    fixAllocatorThresholds();
    std::string folder = "/tmp";
    int n = 1000, gn = 4000, rays = 200000;
    bool tiny = false;
    for (int i = 1; i < argc; ++i)
    {
        // Anything other than --tiny is taken as the folder, and the last one given wins.
        if (std::string(argv[i]) == "--tiny")
        {
            tiny = true;
            n = 30;
            gn = 100;
            rays = 2000;
        }
        else
            folder = argv[i];
    }
    // The fixed seed makes repeated runs of one build probe the same places. Later stages draw
    // from the same sequence, so an extra draw here or below moves all the rays after it.
    std::mt19937 rng(42);
    bool failed = false;

    // --- surface ------------------------------------------------------------
    const double spacing = 10.0;
    // n vertices span n - 1 intervals: 1000 vertices at spacing 10 give 9990.
    const double width = (n - 1) * spacing;
    CTriangleLayer layer;
    bench_surface::fillWaveLayer(layer, n, spacing);
    std::printf("surface: %zu vertices, %zu triangles\n", layer.vertices.size(), layer.triangles.size());

    // Starts above any real build time, so the first pass replaces it; the fastest of three passes
    // is kept. Each pass builds into a new index, so none profits from memory an earlier one held.
    double build = 1e9;
    for (int k = 0; k < 3; ++k)
    {
        CLayerSpatialIndex index;
        auto t0 = Clock::now();
        index.build(layer.vertices, layer.triangles);
        build = std::min(build, seconds(t0, Clock::now()));
    }
    std::printf("%-44s %12.3f ms   (%.3f s per million triangles)\n", "index build", build * 1e3,
                build / (layer.triangles.size() / 1e6));
    // The indices timed above were locals and are gone. Asking for the layer's own index here
    // keeps a build on first use out of the per-ray time below.
    layer.spatialIndex();

    std::uniform_real_distribution<double> ux(0.0, width), uz(-width, 0.0);
    const glm::vec3 down(0, -1, 0);
    // The origins are drawn before the clock starts, so random number generation is not part of
    // the vertical ray figures.
    std::vector<glm::vec3> origins(rays);
    for (auto& o : origins)
        o = glm::vec3(static_cast<float>(ux(rng)), 1000.0f, static_cast<float>(uz(rng)));
    int hits = 0;
    auto t0 = Clock::now();
    for (const auto& o : origins)
        hits += layer.intersectRay(o, down, false, 0.0, 1.0f, false, o, down) >= 0;
    const double fastRay = seconds(t0, Clock::now()) / rays;
    // Far fewer rays than the indexed probe gets, because the scan is so much slower; each total
    // is divided by its own ray count, so the two figures stay comparable.
    const int scanRays = 20;
    int scanHits = 0;
    t0 = Clock::now();
    for (int i = 0; i < scanRays; ++i)
        scanHits += layer.intersectRayScan(origins[i], down, false, 0.0, 1.0f, false, origins[i], down) >= 0;
    const double scanRay = seconds(t0, Clock::now()) / scanRays;
    row("surface, vertical ray (per ray)", fastRay, scanRay, "us", 1e6);
    std::printf("  hits %d of %d rays, scan %d of %d\n", hits, rays, scanHits, scanRays);
    // hits covers all the rays, so it cannot be set against scanHits. The first scanRays origins
    // are probed again through the index, untimed, to compare like with like; the number of hits
    // is compared, not which triangle was hit.
    int fastHits = 0;
    for (int i = 0; i < scanRays; ++i)
        fastHits += layer.intersectRay(origins[i], down, false, 0.0, 1.0f, false, origins[i], down) >= 0;
    failed = failed || fastHits != scanHits;

    // Oblique picking rays from a camera position above a corner.
    t0 = Clock::now();
    // Both random draws for the target fall inside the timed loop and count towards this figure.
    // The direction is not normalised.
    const int obliqueRays = 2000;
    for (int i = 0; i < obliqueRays; ++i)
    {
        const glm::vec3 o(-500.0f, 3000.0f, 500.0f);
        const glm::vec3 target(static_cast<float>(ux(rng)), 0.0f, static_cast<float>(uz(rng)));
        layer.intersectRay(o, target - o, false, 0.0, 1.0f, false, o, target - o);
    }
    const double obliqueRay = seconds(t0, Clock::now()) / obliqueRays;
    std::printf("%-44s %12.3f us\n", "surface, oblique picking ray (per ray)", obliqueRay * 1e6);

    // The factors 0.8 and 0.6 make the segment exactly a tenth of the width long, since 0.64 +
    // 0.36 = 1. With width 9990 it runs 799.2 in x and -599.4 in z, from 40 to 48 % of the width
    // in x and 45 to 51 % in depth, well inside the surface.
    const float segment = static_cast<float>(width / 10.0);
    const glm::vec3 a(static_cast<float>(width * 0.4), 0, static_cast<float>(-width * 0.45));
    const glm::vec3 b = a + glm::vec3(segment * 0.8f, 0, -segment * 0.6f);
    CPlane plane(a, b);
    std::vector<CCutPoint> points;
    const int cuts = 50;
    t0 = Clock::now();
    for (int i = 0; i < cuts; ++i)
    {
        points.clear();
        layer.cutWithPlane(plane, points);
    }
    const double fastCut = seconds(t0, Clock::now()) / cuts;
    // Saved now because the scan reuses the same vector.
    const size_t cutPoints = points.size();
    t0 = Clock::now();
    for (int i = 0; i < 3; ++i)
    {
        points.clear();
        layer.cutWithPlaneScan(plane, points);
    }
    const double scanCut = seconds(t0, Clock::now()) / 3;
    row("surface, plane cut of a tenth of the width", fastCut, scanCut, "ms", 1e3);
    std::printf("  %zu cut points (scan %zu)\n", cutPoints, points.size());
    failed = failed || cutPoints != points.size();

    // --- grid ---------------------------------------------------------------
    CGrid grid;
    grid.ncols = grid.nrows = gn;
    grid.dx = grid.dy = bench_grid::kSpacing;
    grid.xll = bench_grid::kXll;
    grid.yll = bench_grid::kYll;
    grid.rows.assign(gn, std::vector<double>(gn));
    for (int r = 0; r < gn; ++r)
        for (int c = 0; c < gn; ++c)
            grid.rows[r][c] = bench_grid::value(r, c);
    // The origin ranges here and the point ga below spell out 1000 and -2000 instead of using kXll
    // and kYll, so moving the grid's corner means changing them too.
    const double gw = (gn - 1) * bench_grid::kSpacing;
    std::uniform_real_distribution<double> gx(1000.0, 1000.0 + gw), gz(-2000.0 - gw, -2000.0);
    t0 = Clock::now();
    // Called for its side effect: the first query builds the cell index, which is timed here and
    // so stays out of the ray figure below.
    grid.validCellIndex(0, 0);
    std::printf("grid %d x %d, %-29s %12.3f ms\n", gn, gn, "cell index build", seconds(t0, Clock::now()) * 1e3);
    std::vector<glm::vec3> gOrigins(rays);
    for (auto& o : gOrigins)
        o = glm::vec3(static_cast<float>(gx(rng)), 1000.0f, static_cast<float>(gz(rng)));
    t0 = Clock::now();
    for (const auto& o : gOrigins)
        grid.intersectRay(o, down, false, 0.0, 1.0f);
    const double gFastRay = seconds(t0, Clock::now()) / rays;
    t0 = Clock::now();
    for (int i = 0; i < 3; ++i)
        grid.intersectRayScan(gOrigins[i], down, false, 0.0, 1.0f);
    const double gScanRay = seconds(t0, Clock::now()) / 3;
    row("grid, vertical ray (per ray)", gFastRay, gScanRay, "us", 1e6);

    const glm::vec3 ga(static_cast<float>(1000 + gw * 0.4), 0, static_cast<float>(-2000 - gw * 0.45));
    const glm::vec3 gb = ga + glm::vec3(static_cast<float>(gw / 10 * 0.8), 0, static_cast<float>(-gw / 10 * 0.6));
    CPlane gplane(ga, gb);
    t0 = Clock::now();
    for (int i = 0; i < cuts; ++i)
    {
        points.clear();
        grid.cutWithPlane(gplane, points);
    }
    const double gFastCut = seconds(t0, Clock::now()) / cuts;
    t0 = Clock::now();
    points.clear();
    grid.cutWithPlaneScan(gplane, points);
    const double gScanCut = seconds(t0, Clock::now());
    row("grid, plane cut of a tenth of the width", gFastCut, gScanCut, "ms", 1e3);

    // --- reading ------------------------------------------------------------
    const std::string esri = bench_grid::file(gn, "asc", folder);
    const std::string surfer = bench_grid::file(gn, "grd", folder);
    if (!bench_grid::write(esri, surfer, gn))
    {
        std::fprintf(stderr, "cannot write the grid files in %s\n", folder.c_str());
        return 1;
    }
    for (const std::string& path : {esri, surfer})
    {
        double best = 1e9;
        // Each pass loads into a new CGrid, so no rows are reused, and the fastest of the three
        // counts.
        for (int k = 0; k < 3; ++k)
        {
            CGrid g;
            auto t1 = Clock::now();
            if (!g.loadFile(path))
            {
                std::fprintf(stderr, "reading %s failed\n", path.c_str());
                return 1;
            }
            best = std::min(best, seconds(t1, Clock::now()));
        }
        // The size is taken after the timing, by seeking to the end, in units of 1e6 bytes: 113 MB
        // read in 0.5 s prints as 226 MB/s.
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        const double mb = std::ftell(f) / 1e6;
        std::fclose(f);
        std::printf("read %-39s %12.3f s    (%.0f MB, %.0f MB/s)\n", path.c_str(), best, mb, mb / best);
    }
    // A full run leaves the files in place because the printed GDAL command reads them.
    if (tiny)
    {
        std::remove(esri.c_str());
        std::remove(surfer.c_str());
    }
    else
        std::printf("compare: /usr/bin/python3 bench/gdal_grid_read.py %s %s\n", esri.c_str(), surfer.c_str());
    return failed ? 1 : 0;
}
