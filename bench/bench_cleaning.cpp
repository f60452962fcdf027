// Mesh cleaning on a 1M-triangle surface, side by side with MeshLab.
//
// The surface is a 708 x 708 vertex terrain (999,698 triangles) with hills,
// ripples and a little noise, in scene-sized coordinates. Measured, each in
// turn and repeated (default 3 rounds):
//   - "repairs": the six repair steps on the layer's mesh (merge radius 0.01);
//   - "reduce": the quadric edge collapse to 10 % of the faces (99,969);
//   - "clean layer": cleanLayer with every step, the reduction included, on
//     a layer (copy-in, steps, write-back, normals; no GL context, so no
//     buffer upload);
//   - MeshLab's "Quadric Edge Collapse Decimation" to the same face count
//     with the same settings (boundary and topology preserved, optimal
//     placement, quality threshold 1), run headless through meshlabserver
//     and a filter script on the same surface written as binary PLY; its
//     load-and-save time without a filter is measured too and taken off, so
//     the figure compares the collapse alone.
// Then both results are compared with the input: vertical distance of the
// input's vertices to each reduced surface, and each one's worst triangle.
//
// Options: --rounds=N, --size=N (vertices per side), --no-meshlab.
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

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glm/geometric.hpp>

#include "cleaning/CMeshCleaning.h"
#include "model/CTriangleLayer.h"

extern char** environ;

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

void makeTerrain(CTriangleLayer& layer, int n)
{
    std::uint64_t state = 12345;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            const double x = 10.0 * i + 2.0 * noise(state);
            const double z = -10.0 * j + 2.0 * noise(state);
            const double y = 200.0 * std::sin(x / 900.0) * std::cos(z / 700.0) + 30.0 * std::sin(x / 97.0 + z / 131.0) +
                             0.5 * noise(state);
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

bool writePLY(const std::string& path, const CTriangleLayer& layer)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f,
                 "ply\nformat binary_little_endian 1.0\nelement vertex %zu\nproperty float x\nproperty float y\n"
                 "property float z\nelement face %zu\nproperty list uchar int vertex_indices\nend_header\n",
                 layer.vertices.size(), layer.triangles.size());
    for (const glm::vec3& p : layer.vertices)
        std::fwrite(&p.x, sizeof(float), 3, f);
    for (const CTriangle& t : layer.triangles)
    {
        const unsigned char three = 3;
        const std::int32_t corners[3] = {t.a, t.b, t.c};
        std::fwrite(&three, 1, 1, f);
        std::fwrite(corners, sizeof(std::int32_t), 3, f);
    }
    return std::fclose(f) == 0;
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
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1.0;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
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
} // namespace

int main(int argc, char** argv)
{
    int rounds = 3;
    int n = 708;
    bool meshlab = true;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--size=", 7) == 0)
            n = std::max(3, std::atoi(argv[i] + 7));
        else if (std::strcmp(argv[i], "--no-meshlab") == 0)
            meshlab = false;
        else
        {
            std::fprintf(stderr, "usage: %s [--rounds=N] [--size=N] [--no-meshlab]\n", argv[0]);
            return 2;
        }
    }

    CTriangleLayer terrain;
    makeTerrain(terrain, n);
    const long faces = static_cast<long>(terrain.triangles.size());
    const long target = faces / 10;
    std::printf("surface: %zu vertices, %ld triangles; reduction target %ld faces\n", terrain.vertices.size(), faces,
                target);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvex_bench_cleaning_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string input = (dir / "terrain.ply").string();
    const std::string output = (dir / "reduced.ply").string();
    const std::string script = (dir / "decimate.mlx").string();
    const std::string noop = (dir / "noop.mlx").string();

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
            if (!writePLY(input, terrain) || !writeText(script, text) ||
                !writeText(noop, "<!DOCTYPE FilterScript>\n<FilterScript>\n</FilterScript>\n"))
            {
                std::printf("could not write the MeshLab input into %s: MeshLab skipped\n", dir.c_str());
                meshlab = false;
            }
        }
    }

    std::vector<double> repairTimes, reduceTimes, layerTimes, meshlabTimes, meshlabIO;
    long ourFaces = -1;
    CTriangleLayer ours;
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
        {
            CCleanMesh mesh;
            CMeshCleaning::copyIn(terrain, mesh);
            const Clock::time_point start = Clock::now();
            cleaning.reduceFaces(mesh, 10.0);
            reduceTimes.push_back(secondsSince(start));
            ourFaces = mesh.faceCount();
            if (round == 0)
                CMeshCleaning::writeBack(mesh, ours);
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
        if (meshlab)
        {
            std::vector<std::string> io = meshlabPrefix;
            io.insert(io.end(), {"-i", input, "-o", output, "-s", noop});
            std::vector<std::string> run = meshlabPrefix;
            run.insert(run.end(), {"-i", input, "-o", output, "-s", script});
            const double ioTime = runTimed(io);
            const double total = runTimed(run);
            if (ioTime < 0.0 || total < 0.0)
            {
                std::printf("meshlabserver failed: MeshLab skipped\n");
                meshlab = false;
            }
            else
            {
                meshlabIO.push_back(ioTime);
                meshlabTimes.push_back(total);
            }
        }
        std::printf("round %d: repairs %.2f s, reduce %.2f s, clean layer %.2f s", round + 1, repairTimes.back(),
                    reduceTimes.back(), layerTimes.back());
        if (meshlab)
            std::printf(", MeshLab %.2f s (load and save alone %.2f s)", meshlabTimes.back(), meshlabIO.back());
        std::printf("\n");
        std::fflush(stdout);
    }

    std::printf("\nmedian of %d rounds\n", rounds);
    std::printf("  %-36s %7.2f s\n", "repairs (six steps)", median(repairTimes));
    std::printf("  %-36s %7.2f s   -> %ld faces\n", "reduce to 10 %", median(reduceTimes), ourFaces);
    std::printf("  %-36s %7.2f s\n", "clean layer, every step", median(layerTimes));
    if (meshlab && !meshlabTimes.empty())
    {
        const double collapse = median(meshlabTimes) - median(meshlabIO);
        std::printf("  %-36s %7.2f s\n", "MeshLab run (load, collapse, save)", median(meshlabTimes));
        std::printf("  %-36s %7.2f s\n", "MeshLab load and save alone", median(meshlabIO));
        std::printf("  %-36s %7.2f s\n", "MeshLab collapse (difference)", collapse);
        std::printf("  %-36s %7.2f\n", "ratio reduce / MeshLab collapse", median(reduceTimes) / collapse);
    }
    const Fidelity ourFit = measure(terrain, ours);
    std::printf("\nfidelity (vertical distance of the input to the result; worst triangle quality)\n");
    std::printf("  ours     %ld faces: RMS %.3f, largest %.3f, worst quality %.3f\n", ourFaces, ourFit.rms,
                ourFit.largest, ourFit.worstQuality);
    CTriangleLayer theirs;
    if (meshlab && readPLY(output, theirs))
    {
        const Fidelity fit = measure(terrain, theirs);
        std::printf("  MeshLab  %zu faces: RMS %.3f, largest %.3f, worst quality %.3f\n", theirs.triangles.size(),
                    fit.rms, fit.largest, fit.worstQuality);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
