// Mesh cleaning on 1M-triangle surfaces, side by side with MeshLab and CGAL.
//
// Two 708 x 708 vertex surfaces (999,698 triangles) in scene-sized
// coordinates: a "noisy" terrain with hills, ripples, jittered vertices and
// a little noise, and a "smooth" wave surface on a regular grid. Measured,
// each in turn and repeated (default 3 rounds):
//   - "repairs": the six repair steps on the noisy surface's mesh (merge
//     radius 0.01);
//   - "merge, far vertex": the close-vertex merge alone on the noisy
//     surface, with and without one extra vertex at 1e30 (a common no-data
//     marker), whose ratio shows that the merge's work does not depend on
//     the spread of the coordinates;
//   - on each surface, "reduce": the quadric edge collapse to 10 % of the
//     faces, beside MeshLab's "Quadric Edge Collapse Decimation" to the same
//     face count with the same settings (boundary and topology preserved,
//     optimal placement, quality threshold 1), run headless through
//     meshlabserver and a filter script on the same surface written as
//     binary PLY (its load-and-save time without a filter is measured too
//     and taken off, so the figure compares the collapse alone), and beside
//     CGAL's Garland-Heckbert edge collapse (plane quadrics, border edges
//     kept) on a surface mesh built beforehand;
//   - "clean layer": cleanLayer with every step, the reduction included, on
//     the noisy surface (copy-in, steps, write-back, normals; no GL context,
//     so no buffer upload).
// Then each reduced surface is compared with its input: vertical distance
// of the input's vertices to it (RMS and largest), and its worst triangle.
//
// Options: --rounds=N, --size=N (vertices per side), --no-meshlab, --no-cgal,
// --surface=noisy|smooth (reduce that surface only), --tiny (30 x 30
// vertex surfaces, one round, no MeshLab: a quick check that the benchmark
// still runs).
//
// --merge-scaling instead times the close-vertex merge alone at 250k, 500k,
// 1M and 2M vertices, the sizes interleaved in every round (default 5),
// on two inputs: the noisy surface (radius 0.01, far below the spacing: no
// vertex merges, nearly every one is alone in its cell) and the same
// surface as a triangle soup, every triangle with corners of its own as a
// DXF import of 3DFACEs gives them (about six copies of each point to weld
// at radius 0.01). Beside each, the first touch of as much fresh memory as
// the merge allocates (56 bytes a vertex), which on a virtual machine can
// cost more than the work itself and grows with the size as a run lands on
// memory the host has not yet backed. The program's allocator settings
// (fixed thresholds, as the GL platform sets them at the first context) are
// used unless --default-allocator is given.
// meshlabserver is looked up on PATH (Debian package meshlab); it is run
// under xvfb-run when DISPLAY is unset.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <glm/geometric.hpp>

#include "BenchPLY.h"
#include "BenchProcess.h"
#include "cleaning/CMeshCleaning.h"
#include "model/AllocatorThresholds.h"
#include "model/CTriangleLayer.h"

#ifdef ORVEX_HAVE_CGAL
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/GarlandHeckbert_plane_policies.h>
#include <CGAL/Surface_mesh_simplification/edge_collapse.h>
#pragma GCC diagnostic pop
#endif


namespace
{
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Deterministic noise in [-1, 1].
double noise(std::uint64_t& state)
{
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
}

// The terrain: hills and ripples on a 10-unit grid; the noisy one has its
// vertices moved by up to 2 units sideways and 0.5 up or down.
void makeTerrain(CTriangleLayer& layer, int n, bool noisy)
{
    std::uint64_t state = 12345;
    const double amount = noisy ? 1.0 : 0.0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            const double x = 10.0 * i + 2.0 * amount * noise(state);
            const double z = -10.0 * j + 2.0 * amount * noise(state);
            const double y = 200.0 * std::sin(x / 900.0) * std::cos(z / 700.0) + 30.0 * std::sin(x / 97.0 + z / 131.0) +
                             0.5 * amount * noise(state);
            layer.addVertex(glm::vec3(float(x), float(y), float(z)));
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i)
        {
            const int v = j * n + i;
            layer.addTriangle(v, v + 1, v + n);
            layer.addTriangle(v + 1, v + n + 1, v + n);
        }
}

bool writeText(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    std::fputs(text.c_str(), f);
    return std::fclose(f) == 0;
}

std::string findOnPath(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size())
    {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::string();
}

// Runs a program with an argument vector, output discarded; answers its
// wall time in seconds, or -1 when it could not run or failed.
double runTimed(const std::vector<std::string>& args)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = bench_process::startQuiet(args);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return secondsSince(start);
}

// Reads a binary little-endian PLY of float positions and triangle lists
// (what MeshLab writes for such an input) into a layer.
bool readPLY(const std::string& path, CTriangleLayer& layer)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char line[256];
    long vertices = -1, faces = -1;
    bool binary = false;
    while (std::fgets(line, sizeof line, f))
    {
        std::sscanf(line, "element vertex %ld", &vertices);
        std::sscanf(line, "element face %ld", &faces);
        binary = binary || std::strstr(line, "binary_little_endian") != nullptr;
        if (std::strncmp(line, "end_header", 10) == 0)
            break;
    }
    bool ok = binary && vertices >= 0 && faces >= 0;
    for (long i = 0; ok && i < vertices; ++i)
    {
        float p[3];
        ok = std::fread(p, sizeof(float), 3, f) == 3;
        layer.addVertex(glm::vec3(p[0], p[1], p[2]));
    }
    for (long i = 0; ok && i < faces; ++i)
    {
        unsigned char count = 0;
        std::int32_t corners[3];
        ok = std::fread(&count, 1, 1, f) == 1 && count == 3 && std::fread(corners, sizeof(std::int32_t), 3, f) == 3;
        layer.addTriangle(corners[0], corners[1], corners[2]);
    }
    std::fclose(f);
    return ok && layer.removeInvalidTriangles() == 0;
}

// How well a reduced surface follows the input: the vertical distance from
// every 13th input vertex to the reduced surface (RMS and largest), and
// the quality of its worst triangle (twice the area over the longest edge
// squared).
struct Fidelity
{
    double rms = 0.0;
    double largest = 0.0;
    double worstQuality = 1.0;
};

Fidelity measure(const CTriangleLayer& input, CTriangleLayer& reduced)
{
    Fidelity r;
    for (const CTriangle& t : reduced.triangles)
    {
        const glm::dvec3 a(reduced.vertices[t.a]), b(reduced.vertices[t.b]), c(reduced.vertices[t.c]);
        const double longest = std::max({glm::dot(b - a, b - a), glm::dot(c - a, c - a), glm::dot(c - b, c - b)});
        r.worstQuality = std::min(r.worstQuality, glm::length(glm::cross(b - a, c - a)) / longest);
    }
    double sum = 0.0;
    long count = 0;
    for (size_t k = 0; k < input.vertices.size(); k += 13)
    {
        const glm::vec3 p = input.vertices[k];
        const glm::vec3 none(0.0f);
        int hit = reduced.intersectRay(glm::vec3(p.x, 1e5f, p.z), glm::vec3(0, -1, 0), false, 0.0, 1.0f, false, none, none);
        if (hit < 0)
            hit = reduced.intersectRay(glm::vec3(p.x, -1e5f, p.z), glm::vec3(0, 1, 0), false, 0.0, 1.0f, false, none, none);
        if (hit < 0)
            continue;
        const double d = std::fabs(double(reduced.lastRayHit.y) - double(p.y));
        sum += d * d;
        r.largest = std::max(r.largest, d);
        ++count;
    }
    r.rms = count > 0 ? std::sqrt(sum / double(count)) : -1.0;
    return r;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

CleanParam repairs()
{
    CleanParam p;
    p.mergeVertices = true;
    p.mergeRadius = 0.01;
    p.removeDegenerateVertices = true;
    p.removeDuplicateFaces = true;
    p.removeDegenerateFaces = true;
    p.removeUnreferencedVertices = true;
    p.removeZeroAreaFaces = true;
    return p;
}

#ifdef ORVEX_HAVE_CGAL
namespace SMS = CGAL::Surface_mesh_simplification;
using CgalKernel = CGAL::Simple_cartesian<double>;
using CgalMesh = CGAL::Surface_mesh<CgalKernel::Point_3>;

struct CgalBorderEdges
{
    using category = boost::readable_property_map_tag;
    using value_type = bool;
    using reference = bool;
    using key_type = CgalMesh::Edge_index;
    friend bool get(const CgalBorderEdges& map, CgalMesh::Edge_index e) { return map.mesh->is_border(e); }
    const CgalMesh* mesh;
};

struct CgalFaceCountStop
{
    template <typename FT, typename Profile>
    bool operator()(const FT&, const Profile&, std::size_t, std::size_t) const
    {
        return mesh->number_of_faces() <= target;
    }
    const CgalMesh* mesh;
    std::size_t target;
};

void toCgal(const CTriangleLayer& layer, CgalMesh& sm)
{
    sm.clear();
    for (const glm::vec3& p : layer.vertices)
        sm.add_vertex(CgalKernel::Point_3(p.x, p.y, p.z));
    for (const CTriangle& t : layer.triangles)
        sm.add_face(CgalMesh::Vertex_index(t.a), CgalMesh::Vertex_index(t.b), CgalMesh::Vertex_index(t.c));
}

// CGAL's Garland-Heckbert collapse of the mesh to the face count; answers
// the collapse's time and writes the result into the layer.
double cgalReduce(CgalMesh& sm, std::size_t target, CTriangleLayer& out)
{
    const Clock::time_point start = Clock::now();
    SMS::GarlandHeckbert_plane_policies<CgalMesh, CgalKernel> gh(sm);
    SMS::edge_collapse(sm, CgalFaceCountStop{&sm, target},
                       CGAL::parameters::get_cost(gh.get_cost())
                           .get_placement(gh.get_placement())
                           .edge_is_constrained_map(CgalBorderEdges{&sm}));
    const double time = secondsSince(start);
    sm.collect_garbage();
    out.vertices.clear();
    out.triangles.clear();
    for (CgalMesh::Vertex_index v : sm.vertices())
    {
        const CgalKernel::Point_3& p = sm.point(v);
        out.addVertex(glm::vec3(float(p.x()), float(p.y()), float(p.z())));
    }
    for (CgalMesh::Face_index f : sm.faces())
    {
        int c[3], k = 0;
        for (CgalMesh::Vertex_index v : CGAL::vertices_around_face(sm.halfedge(f), sm))
            c[k++] = static_cast<int>(v);
        out.addTriangle(c[0], c[1], c[2]);
    }
    return time;
}
#endif

// The close-vertex merge at several sizes (see --merge-scaling above).
int mergeScaling(int rounds)
{
    struct Size
    {
        int side;        // vertices per side of the noisy surface
        int soupSide;    // vertices per side of the surface made a soup
        CCleanMesh grid, soup;
        std::vector<double> gridTimes, soupTimes, touchTimes[2];
        int gridMerged = 0, soupMerged = 0;
    };
    Size sizes[] = {{500, 204, {}, {}, {}, {}, {}, 0, 0},
                    {708, 289, {}, {}, {}, {}, {}, 0, 0},
                    {1000, 408, {}, {}, {}, {}, {}, 0, 0},
                    {1415, 577, {}, {}, {}, {}, {}, 0, 0}};
    for (Size& size : sizes)
    {
        CTriangleLayer layer;
        makeTerrain(layer, size.side, true);
        CMeshCleaning::copyIn(layer, size.grid);
        CTriangleLayer small;
        makeTerrain(small, size.soupSide, true);
        for (const CTriangle& t : small.triangles)
        {
            const int k = static_cast<int>(size.soup.vertices.size());
            for (int corner : {t.a, t.c, t.b})
                size.soup.vertices.push_back(small.vertices[static_cast<size_t>(corner)]);
            size.soup.faces.push_back(CCleanMesh::Face{k, k + 1, k + 2});
        }
    }
    // The first touch of fresh memory, as a merge's buffers get it.
    auto touch = [](size_t vertices) {
        const Clock::time_point start = Clock::now();
        std::vector<char> block(vertices * 56, 1);
        const double t = secondsSince(start);
        return block[block.size() / 2] == 1 ? t : -1.0;
    };
    std::printf("load average before: %s\n", bench_process::loadAverage().c_str());
    for (int round = 0; round < rounds; ++round)
    {
        // Each round takes the sizes in another order.
        for (std::size_t k = 0; k < std::size(sizes); ++k)
        {
            Size& size = sizes[(k + static_cast<std::size_t>(round)) % std::size(sizes)];
            CMeshCleaning cleaning;
            for (int soup = 0; soup < 2; ++soup)
            {
                CCleanMesh mesh = soup ? size.soup : size.grid;
                const Clock::time_point start = Clock::now();
                const int merged = cleaning.mergeCloseVertices(mesh, 0.01);
                (soup ? size.soupTimes : size.gridTimes).push_back(secondsSince(start));
                (soup ? size.soupMerged : size.gridMerged) = merged;
                size.touchTimes[soup].push_back(touch((soup ? size.soup : size.grid).vertices.size()));
            }
        }
    }
    std::printf("load average after:  %s\n\nmedian (min) of %d rounds\n", bench_process::loadAverage().c_str(), rounds);
    std::printf("  %-6s %9s %8s %17s %9s %8s %17s\n", "input", "vertices", "merged", "merge", "ns/vertex",
                "x 250k", "first touch");
    for (int soup = 0; soup < 2; ++soup)
    {
        const double base = median(soup ? sizes[0].soupTimes : sizes[0].gridTimes);
        for (const Size& size : sizes)
        {
            const std::vector<double>& times = soup ? size.soupTimes : size.gridTimes;
            const double m = median(times);
            const std::size_t n = (soup ? size.soup : size.grid).vertices.size();
            std::printf("  %-6s %9zu %8d %8.3f (%.3f) s %9.0f %8.2f %8.3f (%.3f) s\n", soup ? "soup" : "grid", n,
                        soup ? size.soupMerged : size.gridMerged, m, *std::min_element(times.begin(), times.end()),
                        m / double(n) * 1e9, m / base, median(size.touchTimes[soup]),
                        *std::min_element(size.touchTimes[soup].begin(), size.touchTimes[soup].end()));
        }
    }
    return 0;
}

// One reduction input with its peers' timings and results.
struct ReductionCase
{
    const char* name;
    CTriangleLayer input;
    std::string ply;
    std::vector<double> ours, meshlab, meshlabIO, cgal;
    CTriangleLayer ourResult, meshlabResult, cgalResult;
    long ourFaces = -1;
    bool haveMeshlab = false;
};
} // namespace

int main(int argc, char** argv)
{
    int rounds = 0;
    int n = 708;
    bool meshlab = true;
    bool cgal = true;
    std::string only;
    bool scaling = false;
    bool programAllocator = true;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--merge-scaling") == 0)
            scaling = true;
        else if (std::strcmp(argv[i], "--default-allocator") == 0)
            programAllocator = false;
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--size=", 7) == 0)
            n = std::max(3, std::atoi(argv[i] + 7));
        else if (std::strcmp(argv[i], "--no-meshlab") == 0)
            meshlab = false;
        else if (std::strcmp(argv[i], "--no-cgal") == 0)
            cgal = false;
        else if (std::strcmp(argv[i], "--surface=noisy") == 0 || std::strcmp(argv[i], "--surface=smooth") == 0)
            only = argv[i] + 10;
        else if (std::strcmp(argv[i], "--tiny") == 0)
        {
            n = 30;
            rounds = 1;
            meshlab = false;
        }
        else
        {
            std::fprintf(stderr,
                         "usage: %s [--rounds=N] [--size=N] [--no-meshlab] [--no-cgal] [--surface=noisy|smooth] "
                         "[--tiny]\n"
                         "       %s --merge-scaling [--rounds=N] [--default-allocator]\n",
                         argv[0], argv[0]);
            return 2;
        }
    }
    // The thresholds the program fixes at its first GL context on a software
    // rasteriser: blocks below 32 MB come from the heap, and free memory
    // stays there until it is released. Without them glibc's thresholds
    // slide with what was freed before, so that a benchmark's smaller sizes
    // reuse heap memory that the larger ones map afresh.
    if (programAllocator)
        fixAllocatorThresholds();
    if (scaling)
        return mergeScaling(rounds > 0 ? rounds : 5);
    if (rounds == 0)
        rounds = 3;
#ifndef ORVEX_HAVE_CGAL
    if (cgal)
        std::printf("built without CGAL: CGAL skipped\n");
    cgal = false;
#endif

    ReductionCase cases[2];
    cases[0].name = "noisy";
    makeTerrain(cases[0].input, n, true);
    cases[1].name = "smooth";
    makeTerrain(cases[1].input, n, false);
    CTriangleLayer& terrain = cases[0].input;
    const long faces = static_cast<long>(terrain.triangles.size());
    const long target = faces / 10;
    std::printf("surfaces: %zu vertices, %ld triangles each; reduction target %ld faces\n", terrain.vertices.size(),
                faces, target);

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvex_bench_cleaning_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string output = (dir / "reduced.ply").string();
    const std::string script = (dir / "decimate.mlx").string();
    const std::string noop = (dir / "noop.mlx").string();
    for (ReductionCase& c : cases)
        c.ply = (dir / (std::string(c.name) + ".ply")).string();

    std::vector<std::string> meshlabPrefix;
    if (meshlab)
    {
        const std::string server = findOnPath("meshlabserver");
        if (server.empty())
        {
            std::printf("meshlabserver not found on PATH (Debian package meshlab): MeshLab skipped\n");
            meshlab = false;
        }
        else
        {
            if (!std::getenv("DISPLAY"))
                meshlabPrefix = {findOnPath("xvfb-run"), "-a"};
            meshlabPrefix.push_back(server);
            char text[2048];
            std::snprintf(text, sizeof text,
                          "<!DOCTYPE FilterScript>\n<FilterScript>\n"
                          " <filter name=\"Simplification: Quadric Edge Collapse Decimation\">\n"
                          "  <Param type=\"RichInt\" value=\"%ld\" name=\"TargetFaceNum\"/>\n"
                          "  <Param type=\"RichFloat\" value=\"0\" name=\"TargetPerc\"/>\n"
                          "  <Param type=\"RichFloat\" value=\"1\" name=\"QualityThr\"/>\n"
                          "  <Param type=\"RichBool\" value=\"true\" name=\"PreserveBoundary\"/>\n"
                          "  <Param type=\"RichFloat\" value=\"0.5\" name=\"BoundaryWeight\"/>\n"
                          "  <Param type=\"RichBool\" value=\"false\" name=\"PreserveNormal\"/>\n"
                          "  <Param type=\"RichBool\" value=\"true\" name=\"PreserveTopology\"/>\n"
                          "  <Param type=\"RichBool\" value=\"true\" name=\"OptimalPlacement\"/>\n"
                          "  <Param type=\"RichBool\" value=\"false\" name=\"PlanarQuadric\"/>\n"
                          "  <Param type=\"RichFloat\" value=\"0.001\" name=\"PlanarWeight\"/>\n"
                          "  <Param type=\"RichBool\" value=\"false\" name=\"QualityWeight\"/>\n"
                          "  <Param type=\"RichBool\" value=\"false\" name=\"AutoClean\"/>\n"
                          "  <Param type=\"RichBool\" value=\"false\" name=\"Selected\"/>\n"
                          " </filter>\n</FilterScript>\n",
                          target);
            bool written = writeText(script, text) &&
                           writeText(noop, "<!DOCTYPE FilterScript>\n<FilterScript>\n</FilterScript>\n");
            for (const ReductionCase& c : cases)
                written = written && bench_ply::writePLY(c.ply, c.input);
            if (!written)
            {
                std::printf("could not write the MeshLab input into %s: MeshLab skipped\n", dir.c_str());
                meshlab = false;
            }
        }
    }

    // The noisy surface with one more vertex, far away.
    CCleanMesh plainMesh, farMesh;
    CMeshCleaning::copyIn(terrain, plainMesh);
    farMesh = plainMesh;
    farMesh.vertices.push_back(glm::vec3(1e30f, 1e30f, 1e30f));

    std::vector<double> repairTimes, layerTimes, mergePlain, mergeFar;
    for (int round = 0; round < rounds; ++round)
    {
        CMeshCleaning cleaning;
        {
            CCleanMesh mesh;
            CMeshCleaning::copyIn(terrain, mesh);
            CleanResult result;
            const Clock::time_point start = Clock::now();
            cleaning.cleanMesh(mesh, repairs(), result);
            repairTimes.push_back(secondsSince(start));
        }
        for (int far = 0; far < 2; ++far)
        {
            CCleanMesh mesh = far ? farMesh : plainMesh;
            const Clock::time_point start = Clock::now();
            cleaning.mergeCloseVertices(mesh, 0.01);
            (far ? mergeFar : mergePlain).push_back(secondsSince(start));
        }
        std::printf("round %d: repairs %.2f s, merge %.3f s (far vertex %.3f s)", round + 1, repairTimes.back(),
                    mergePlain.back(), mergeFar.back());
        for (ReductionCase& c : cases)
        {
            if (!only.empty() && only != c.name)
                continue;
            {
                CCleanMesh mesh;
                CMeshCleaning::copyIn(c.input, mesh);
                const Clock::time_point start = Clock::now();
                cleaning.reduceFaces(mesh, 10.0);
                c.ours.push_back(secondsSince(start));
                c.ourFaces = mesh.faceCount();
                if (round == 0)
                    CMeshCleaning::writeBack(mesh, c.ourResult);
            }
            if (meshlab)
            {
                std::vector<std::string> io = meshlabPrefix;
                io.insert(io.end(), {"-i", c.ply, "-o", output, "-s", noop});
                std::vector<std::string> run = meshlabPrefix;
                run.insert(run.end(), {"-i", c.ply, "-o", output, "-s", script});
                const double ioTime = runTimed(io);
                const double total = runTimed(run);
                if (ioTime < 0.0 || total < 0.0)
                {
                    std::printf("\nmeshlabserver failed: MeshLab skipped\n");
                    meshlab = false;
                }
                else
                {
                    c.meshlabIO.push_back(ioTime);
                    c.meshlab.push_back(total);
                    if (round == 0)
                        c.haveMeshlab = readPLY(output, c.meshlabResult);
                }
            }
#ifdef ORVEX_HAVE_CGAL
            if (cgal)
            {
                CgalMesh sm;
                toCgal(c.input, sm);
                CTriangleLayer result;
                c.cgal.push_back(cgalReduce(sm, static_cast<std::size_t>(target), result));
                if (round == 0)
                {
                    c.cgalResult.vertices = result.vertices;
                    c.cgalResult.triangles = result.triangles;
                }
            }
#endif
            std::printf(", %s: reduce %.2f s", c.name, c.ours.back());
            if (meshlab)
                std::printf(" MeshLab %.2f s (load and save %.2f s)", c.meshlab.back(), c.meshlabIO.back());
            if (cgal)
                std::printf(" CGAL %.2f s", c.cgal.back());
        }
        {
            CTriangleLayer layer;
            layer.vertices = terrain.vertices;
            layer.triangles = terrain.triangles;
            CleanParam all = repairs();
            all.reduceFaces = true;
            all.finalSizePercent = 10.0;
            CleanResult result;
            const Clock::time_point start = Clock::now();
            cleaning.cleanLayer(&layer, all, result);
            layerTimes.push_back(secondsSince(start));
        }
        std::printf(", clean layer %.2f s\n", layerTimes.back());
        std::fflush(stdout);
    }

    std::printf("\nmedian of %d rounds\n", rounds);
    std::printf("  %-40s %7.2f s\n", "repairs (six steps), noisy", median(repairTimes));
    std::printf("  %-40s %7.3f s\n", "merge close vertices", median(mergePlain));
    std::printf("  %-40s %7.3f s\n", "merge close vertices, one vertex at 1e30", median(mergeFar));
    std::printf("  %-40s %7.2f\n", "ratio merge far / plain", median(mergeFar) / median(mergePlain));
    std::printf("  %-40s %7.2f s\n", "clean layer, every step, noisy", median(layerTimes));
    for (ReductionCase& c : cases)
    {
        if (c.ours.empty())
            continue;
        std::printf("  %s surface\n", c.name);
        std::printf("    %-38s %7.2f s   -> %ld faces\n", "reduce to 10 %", median(c.ours), c.ourFaces);
        if (!c.meshlab.empty())
        {
            const double collapse = median(c.meshlab) - median(c.meshlabIO);
            std::printf("    %-38s %7.2f s (run %.2f s, load and save %.2f s)\n", "MeshLab collapse (difference)",
                        collapse, median(c.meshlab), median(c.meshlabIO));
            std::printf("    %-38s %7.2f\n", "ratio reduce / MeshLab collapse", median(c.ours) / collapse);
        }
        if (!c.cgal.empty())
        {
            std::printf("    %-38s %7.2f s\n", "CGAL Garland-Heckbert collapse", median(c.cgal));
            std::printf("    %-38s %7.2f\n", "ratio reduce / CGAL", median(c.ours) / median(c.cgal));
        }
    }

    std::printf("\nfidelity (vertical distance of the input to the result; worst triangle quality)\n");
    for (ReductionCase& c : cases)
    {
        if (c.ours.empty())
            continue;
        const Fidelity ourFit = measure(c.input, c.ourResult);
        std::printf("  %-7s ours     %7ld faces: RMS %.3f, largest %.3f, worst quality %.3f\n", c.name, c.ourFaces,
                    ourFit.rms, ourFit.largest, ourFit.worstQuality);
        if (c.haveMeshlab)
        {
            const Fidelity fit = measure(c.input, c.meshlabResult);
            std::printf("  %-7s MeshLab  %7zu faces: RMS %.3f, largest %.3f, worst quality %.3f\n", c.name,
                        c.meshlabResult.triangles.size(), fit.rms, fit.largest, fit.worstQuality);
        }
        if (!c.cgal.empty())
        {
            const Fidelity fit = measure(c.input, c.cgalResult);
            std::printf("  %-7s CGAL     %7zu faces: RMS %.3f, largest %.3f, worst quality %.3f\n", c.name,
                        c.cgalResult.triangles.size(), fit.rms, fit.largest, fit.worstQuality);
        }
    }
    std::filesystem::remove_all(dir);
    return 0;
}
