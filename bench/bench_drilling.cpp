// Speed of drilling boreholes.
//
// Ten surfaces of about a million triangles each (one mesh each, stacked 100
// apart with gentle waves) and a 4000 x 4000 grid beneath them are drilled by
// vertical and by inclined boreholes through CObjects::drillBorehole, which
// probes the layers through their x-z index and the grid through its cell
// walk. The same boreholes are drilled again by a brute-force scan of every
// triangle and cell, and both give the same units.
//
// Usage: bench_drilling [number of boreholes per kind, default 200] [--tiny
// (surfaces of 30 x 30 vertices, a 160 x 160 grid and 5 boreholes per kind:
// a quick check that the benchmark still runs)]. It fails when the
// brute-force scan gives other units.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <wx/init.h>

#include "BenchSurface.h"
#include "model/AllocatorThresholds.h"
#include "model/CBorehole.h"
#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"

namespace
{
using bench_surface::Clock;
using bench_surface::seconds;

constexpr double kSpacing = 14.0;

float wave(double x, double z, int i)
{
    return static_cast<float>(20.0 * std::sin(x * 0.002 + i) * std::cos(z * 0.003 - i) + 5.0 * std::sin(x * 0.03 + z * 0.02));
}

// Surface i of n x n vertices (708: 707 x 707 x 2 = 999698 triangles).
CTriangleLayer* surface(int i, int n)
{
    auto* layer = new CTriangleLayer();
    layer->name = layer->nameInFile = "surface " + std::to_string(i);
    const double base = 1000.0 - 100.0 * i;
    layer->vertices.reserve(static_cast<size_t>(n) * n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
        {
            const double x = c * kSpacing, z = -r * kSpacing;
            layer->vertices.emplace_back(static_cast<float>(x), static_cast<float>(base) + wave(x, z, i),
                                         static_cast<float>(z));
        }
    layer->triangles.reserve(static_cast<size_t>(n - 1) * (n - 1) * 2);
    for (int r = 0; r + 1 < n; ++r)
        for (int c = 0; c + 1 < n; ++c)
        {
            const int a = r * n + c, b = a + 1, d = a + n, e = d + 1;
            layer->triangles.emplace_back(a, b, d);   // counter-clockwise from above
            layer->triangles.emplace_back(b, e, d);
        }
    layer->boundingBox.update();
    return layer;
}

struct Hit
{
    const void* source;
    glm::vec3 point;
};

// Drilling by brute force: the same rays as CObjects::drillBorehole (from
// the same origin just above the borehole's position), each tested against
// every triangle and cell.
std::vector<Hit> scanDrill(CObjects& objects, const CBorehole& b)
{
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    const glm::vec3 p = CObjects::boreholeRayOrigin(b.position);
    float best = -999999.0f;
    glm::vec3 top(0.0f);
    const void* topSource = nullptr;
    for (CTriangleMesh* mesh : objects.meshes)
        for (CTriangleLayer* layer : mesh->layers)
            if (layer->intersectRayScan(p, down, false, 0.0, 1.0f, false, p, down) >= 0 && layer->lastRayHit.y > best)
            {
                best = layer->lastRayHit.y;
                top = layer->lastRayHit;
                topSource = layer;
            }
    for (CGrid* grid : objects.grids)
        if (grid->intersectRayScan(p, down, false, 0.0, 1.0f) >= 0 && grid->lastHit.y > best)
        {
            best = grid->lastHit.y;
            top = grid->lastHit;
            topSource = grid;
        }
    std::vector<Hit> hits;
    if (!topSource)
        return hits;
    const bool inclined = b.isInclined();
    for (CTriangleMesh* mesh : objects.meshes)
        for (CTriangleLayer* layer : mesh->layers)
        {
            const bool second = inclined && layer != topSource;
            if (layer->intersectRayScan(p, down, false, 0.0, 1.0f, second, top, b.direction) >= 0)
                hits.push_back({layer, layer->lastRayHit});
        }
    for (CGrid* grid : objects.grids)
    {
        const bool second = inclined && grid != topSource;
        if (grid->intersectRayScan(second ? top : p, second ? b.direction : down, false, 0.0, 1.0f) >= 0)
            hits.push_back({grid, grid->lastHit});
    }
    return hits;
}

bool sameUnits(const CBorehole& b, std::vector<Hit> hits)
{
    if (static_cast<int>(hits.size()) != b.getUnitCount())
        return false;
    for (const CBHUnit& unit : b.getUnits())
    {
        const void* source = unit.sourceLayer ? static_cast<const void*>(unit.sourceLayer) : unit.sourceGrid;
        bool found = false;
        for (const Hit& h : hits)
            found = found || (h.source == source && h.point == unit.topPoint);
        if (!found)
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    // The allocator settings the program runs with on a software rasteriser.
    fixAllocatorThresholds();
    int count = 200, vertices = 708, cells = 4000;
    for (int i = 1; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--tiny")
        {
            count = 5;
            vertices = 30;
            cells = 160;
        }
        else
            count = std::max(1, std::atoi(argv[i]));
    }
    const double width = (vertices - 1) * kSpacing;
    std::mt19937 rng(7);

    CProject project;
    CObjects& objects = project.objects;
    auto t0 = Clock::now();
    size_t triangles = 0;
    for (int i = 0; i < 10; ++i)
    {
        auto* mesh = new CTriangleMesh();
        mesh->name = mesh->nameInFile = "mesh " + std::to_string(i);
        mesh->addLayer(surface(i, vertices));
        triangles += mesh->layers[0]->triangles.size();
        objects.meshes.push_back(mesh);
    }
    auto* grid = new CGrid();
    grid->name = grid->nameInFile = "grid";
    grid->ncols = grid->nrows = cells;
    grid->dx = grid->dy = 2.5;
    grid->rows.assign(static_cast<size_t>(cells), std::vector<double>(static_cast<size_t>(cells)));
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c)
            grid->rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = -200.0 + wave(c * 2.5, -r * 2.5, 11);
    objects.grids.push_back(grid);
    std::printf("scene: 10 surfaces, %zu triangles in all; grid %d x %d (%.1f s to build)\n", triangles, cells,
                cells, seconds(t0, Clock::now()));

    std::uniform_real_distribution<double> coord(0.25 * width, 0.75 * width);
    std::uniform_real_distribution<double> heading(0.0, 360.0);
    auto makeBoreholes = [&](bool inclined) {
        std::vector<CBorehole*> list;
        for (int i = 0; i < count; ++i)
        {
            auto* b = new CBorehole();
            b->position = glm::vec3(static_cast<float>(coord(rng)), 10000.0f, static_cast<float>(-coord(rng)));
            b->dipdir = inclined ? heading(rng) : 0.0;
            b->dipangle = inclined ? 60.0 : 90.0;
            b->depth = 1300.0;
            b->updateDirection();
            list.push_back(b);
        }
        return list;
    };

    // The first borehole builds the layers' indices and the grid's cell index.
    {
        CBorehole first;
        first.position = glm::vec3(static_cast<float>(width / 2), 10000.0f, static_cast<float>(-width / 2));
        first.depth = 1300.0;
        first.updateDirection();
        t0 = Clock::now();
        objects.drillBorehole(first);
        std::printf("%-46s %10.1f ms  (%d units)\n", "first borehole, building the indices", seconds(t0, Clock::now()) * 1e3,
                    first.getUnitCount());
    }

    bool failed = false;
    for (const bool inclined : {false, true})
    {
        std::vector<CBorehole*> boreholes = makeBoreholes(inclined);
        int units = 0;
        t0 = Clock::now();
        for (CBorehole* b : boreholes)
        {
            objects.drillBorehole(*b);
            units += b->getUnitCount();
        }
        const double fast = seconds(t0, Clock::now()) / count;

        const int scans = std::min(3, count);
        int agree = 0;
        t0 = Clock::now();
        for (int i = 0; i < scans; ++i)
            agree += sameUnits(*boreholes[static_cast<size_t>(i)], scanDrill(objects, *boreholes[static_cast<size_t>(i)]));
        const double scan = seconds(t0, Clock::now()) / scans;
        std::printf("%-46s %10.3f ms   brute-force scan %10.1f ms   ratio 1/%.0f\n",
                    inclined ? "inclined borehole (dip 60), per borehole" : "vertical borehole, per borehole",
                    fast * 1e3, scan * 1e3, scan / fast);
        std::printf("  %.1f units per borehole; scan gives the same units for %d of %d\n",
                    static_cast<double>(units) / count, agree, scans);
        for (CBorehole* b : boreholes)
            delete b;
        if (agree != scans)
            failed = true;
    }
    return failed ? 1 : 0;
}
