// Speed of cutting a cross section through a scene.
//
// Ten surfaces of about a million triangles each and a 4000 x 4000 grid are
// cut by a section of three segments: the whole section (planes, cut,
// joining, unfolding and the vertex arrays, without the GPU upload) as the
// program does it, beside the brute-force cut (every triangle and cell
// tested) and the joining of cut points by a scan of all pairs. VTK's
// vtkCutter cuts the first surface with the first plane of the section in the
// same run (bench/vtk_plane_cut.py with Debian's python3-vtk9, started here;
// skipped when VTK is missing).
//
// Usage: bench_section_cut [folder for the surface file handed to VTK, default
// /tmp] [--tiny (surfaces of 30 x 30 vertices and a 170 x 170 grid: a quick
// check that the benchmark still runs)]. It fails when the section has no
// units.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <wx/init.h>

#include "BenchSurface.h"
#include "BenchVtk.h"
#include "model/AllocatorThresholds.h"
#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CLayerSpatialIndex.h"
#include "model/CProject.h"
#include "model/CTriangleMesh.h"

extern char** environ;

namespace
{
using bench_surface::Clock;
using bench_surface::seconds;

// An n x n-vertex surface (2 (n-1)^2 triangles) spaced 10 apart, lifted by
// 'lift', counter-clockwise seen from above.
CTriangleMesh* buildSurface(int n, float lift, const std::string& name)
{
    auto* mesh = new CTriangleMesh();
    auto* layer = new CTriangleLayer();
    layer->name = layer->nameInFile = name;
    bench_surface::fillWaveLayer(*layer, n, 10.0, lift);
    mesh->layers.push_back(layer);
    return mesh;
}

// Runs a program with an argument vector (no shell) and waits for it.
int run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The whole section as the create pane does it, without the GPU upload.
size_t cutSection(CProject& project, CCrossSection& section)
{
    project.objects.cutCrossSection(&section);
    section.connectUnitSegments();
    section.projectUnits();
    std::vector<float> positions, texCoords;
    std::vector<unsigned int> indices;
    size_t vertices = 0;
    for (const CCSUnit& unit : section.units)
    {
        unit.buildArrays(positions, texCoords, indices);
        vertices += indices.size();
    }
    section.buildSectionLineArrays(positions, texCoords, indices);
    return vertices;
}

// The same cut testing every triangle and cell.
size_t bruteForceCut(CProject& project, CCrossSection& section)
{
    section.createPlanes();
    size_t points = 0;
    for (const auto& plane : section.planes)
    {
        for (CTriangleMesh* mesh : project.objects.meshes)
            for (CTriangleLayer* layer : mesh->layers)
            {
                CCSUnit unit;
                layer->cutWithPlaneScan(*plane, unit.cutPoints);
                points += unit.cutPoints.size();
                if (!unit.cutPoints.empty())
                    section.units.push_back(std::move(unit));
            }
        for (CGrid* grid : project.objects.grids)
        {
            CCSUnit unit;
            points += grid->cutWithPlaneScan(*plane, unit.cutPoints);
            if (!unit.cutPoints.empty())
                section.units.push_back(std::move(unit));
        }
    }
    return points;
}

// Joining by testing every pair of cut points of a unit.
size_t quadraticJoin(const CCrossSection& section)
{
    size_t segments = 0;
    for (const CCSUnit& unit : section.units)
        for (size_t i = 0; i < unit.cutPoints.size(); ++i)
            for (size_t j = i + 1; j < unit.cutPoints.size(); ++j)
                segments += unit.cutPoints[i].triangleId == unit.cutPoints[j].triangleId;
    return segments;
}
} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    // The allocator settings the program runs with on a software rasteriser.
    fixAllocatorThresholds();
    std::string folder = "/tmp";
    int n = 708;    // 999,698 triangles per surface
    int gn = 4000;  // grid cells per side
    for (int i = 1; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--tiny")
        {
            n = 30;
            gn = 170;
        }
        else
            folder = argv[i];
    }

    CProject project;
    for (int k = 0; k < 10; ++k)
        project.objects.meshes.push_back(buildSurface(n, 300.0f * k, "surface" + std::to_string(k)));
    const size_t triangles = project.objects.meshes[0]->layers[0]->triangles.size();

    auto* grid = new CGrid();
    grid->name = grid->nameInFile = "grid";
    grid->ncols = grid->nrows = gn;
    grid->dx = grid->dy = 1.75;
    grid->rows.assign(static_cast<size_t>(gn), std::vector<double>(static_cast<size_t>(gn)));
    for (int r = 0; r < gn; ++r)
        for (int c = 0; c < gn; ++c)
            grid->rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = bench_surface::waveHeight(c * 1.75, -r * 1.75) - 500.0;
    project.objects.grids.push_back(grid);
    std::printf("scene: 10 surfaces of %zu triangles, a %d x %d grid\n", triangles, gn, gn);

    // A section of three segments across the scene (x 0..7070, z 0..-7070 at
    // full size; the same shape on a smaller scene).
    auto* owned = new CCrossSection();
    project.objects.addCrossSection(owned);
    CCrossSection& section = *owned;
    const float scale = static_cast<float>((n - 1) * 10.0 / 7070.0);
    for (const auto& p : {glm::vec2(500, -500), glm::vec2(3000, -3500), glm::vec2(5000, -1000), glm::vec2(6500, -6000)})
    {
        CLinePoint lp;
        lp.x = p.x * scale;
        lp.z = p.y * scale;
        section.addLinePoint(lp);
    }

    // An import builds each surface's x-z index (CTriangleMesh::loadFile)
    // and, through the grid's vertex arrays, the grid's cell index; timed
    // here for one surface (beside vtkCellLocator's build, printed by the VTK
    // script), then for the ten surfaces and the grid as the imports do it.
    auto t0 = Clock::now();
    {
        const CTriangleLayer& l = *project.objects.meshes[0]->layers[0];
        double bestBuild = 1e9;
        for (int k = 0; k < 5; ++k)
        {
            CLayerSpatialIndex index;
            t0 = Clock::now();
            index.build(l.vertices, l.triangles);
            bestBuild = std::min(bestBuild, seconds(t0, Clock::now()));
        }
        std::printf("%-52s %9.4f s   (best of 5)\n", "  spatial index of one surface", bestBuild);
    }
    t0 = Clock::now();
    for (CTriangleMesh* mesh : project.objects.meshes)
        mesh->buildSpatialIndices();
    std::printf("%-52s %9.4f s\n", "  indices of the ten surfaces", seconds(t0, Clock::now()));
    t0 = Clock::now();
    grid->validCellIndex(0, 0);
    std::printf("%-52s %9.4f s\n", "  cell index of the grid", seconds(t0, Clock::now()));
    t0 = Clock::now();
    size_t vertices = cutSection(project, section);
    const double first = seconds(t0, Clock::now());
    double best = 1e9;
    for (int k = 0; k < 5; ++k)
    {
        t0 = Clock::now();
        vertices = cutSection(project, section);
        best = std::min(best, seconds(t0, Clock::now()));
    }
    size_t segments = 0;
    for (const CCSUnit& unit : section.units)
        segments += unit.linePoints.size() / 2;
    std::printf("%-52s %9.4f s   (%zu units, %zu segments, %zu vertices)\n", "whole section, indices already built",
                best, section.units.size(), segments, vertices);
    std::printf("%-52s %9.4f s\n", "whole section, first cut after the imports", first);

    CCrossSection brute;
    brute.linePoints = section.linePoints;
    t0 = Clock::now();
    const size_t points = bruteForceCut(project, brute);
    const double bruteCut = seconds(t0, Clock::now());
    std::printf("%-52s %9.4f s   (%zu cut points)\n", "brute-force cut (every triangle and cell)", bruteCut, points);
    t0 = Clock::now();
    const size_t pairs = quadraticJoin(brute);
    const double quadratic = seconds(t0, Clock::now());
    t0 = Clock::now();
    brute.connectUnitSegments();
    const double linear = seconds(t0, Clock::now());
    std::printf("%-52s %9.4f s   (%zu segments)\n", "joining by a scan of all pairs", quadratic, pairs);
    std::printf("%-52s %9.4f s\n", "joining by runs of one triangle", linear);

    // vtkCutter on the first surface and the first plane.
    const std::string vtkFile = folder + "/orvex_bench_section_surface_" + std::to_string(::getpid()) + ".vtk";
    const CPlane& plane = *section.planes[0];
    if (!bench_vtk::writeVtk(*project.objects.meshes[0]->layers[0], vtkFile))
    {
        std::fprintf(stderr, "cannot write %s\n", vtkFile.c_str());
        return 1;
    }
    auto number = [](float v) { return std::to_string(v); };
    std::fflush(stdout);
    const int rc = run({"/usr/bin/python3", std::string(ORVEX_BENCH_DIR) + "/vtk_plane_cut.py", vtkFile,
                        number(plane.A.x), number(plane.A.y), number(plane.A.z), number(plane.N.x),
                        number(plane.N.y), number(plane.N.z)});
    if (rc != 0)
        std::printf("vtkCutter not measured (install Debian's python3-vtk9)\n");
    std::remove(vtkFile.c_str());
    return section.units.empty() ? 1 : 0;
}
