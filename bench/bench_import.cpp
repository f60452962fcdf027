// Import of a big surface, file to drawable scene, stage by stage: parsing
// the TSurf file, the normals, the x-z index, building the buffer arrays
// (alone, into plain memory) and the layer's buffers with their upload, and
// the whole CProject::importMesh with its GL work finished (which builds the
// index on other cores during the upload); then the peak memory of an
// import against what the scene keeps afterwards (measured in a fresh child
// process).
//
// Then the grid stage: a generated n x n Esri and Surfer ASCII grid (4000 x
// 4000 nodes, 16 M cells, by default) read by our reader alone
// (CGrid::loadFile), imported whole (CProject::importGrid: reader, geometry
// and buffers, with the GL work finished: what the user waits for) and read
// by GDAL (bench/gdal_grid_read.py), interleaved round by round so that a
// change in the machine's load reaches all three; then each import's peak
// memory, what the scene keeps and the kept bytes per cell, each measured in
// a fresh child process.
//
// With --hostile, the same for each hostile surface (small files whose
// triangles each cover all or most of the extent, as the tests write them):
// parse, index build and whole import times, and the import's peak memory.
//
// Run it under its own X server:
//   scripts/run-under-xvfb.sh build/bin/bench_import [options]
// Options: --size=N (vertices per side, default 1001: 2M triangles),
// --grid-size=N (grid nodes per side, default 4000), --only=surface or
// --only=grid (one of the two stages), --runs=N (default 3; medians are
// printed), --hostile[=folder] (the hostile surfaces, written to folder,
// default /tmp), --tiny (a 30 x 30 surface and a 101 x 101 grid, one run: a
// quick check that the benchmark still runs; it fails when a figure cannot
// be had).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>


#include "BenchCanvas.h"
#include "BenchGrid.h"
#include "BenchProcess.h"
#include "BenchSurface.h"
#include "model/AllocatorThresholds.h"
#include "model/CDXFHandler.h"
#include "model/CGrid.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "tests/support/HostileSurfaces.h"
#include "model/WxUtf8.h"

namespace
{
using bench_canvas::seconds;

struct Stages
{
    std::vector<double> parse, normals, index, build, buffers, import;
};

// Reads a surface file with the reader its extension picks, as
// CTriangleMesh::loadFile does before the normals, buffers and index.
bool parseFile(CTriangleMesh& mesh, const std::string& file)
{
    mesh.flipYZ = true;
    if (CTriangleMesh::isTSurfFile(file))
        return mesh.loadTSurf(file);
    if (CTriangleMesh::isVRMLFile(file))
        return mesh.loadVRML(file);
    CDXFHandler handler;
    handler.mesh = &mesh;
    handler.project = mesh.project;
    return handler.importFile(true, file, nullptr);
}

// One import stage by stage on the scene's canvas, then one through the
// project; seconds of each appended to the stages.
bool measureOnce(bench_canvas::Scene& scene, const std::string& file, Stages& st)
{
    {
        CTriangleMesh mesh;
        mesh.project = &scene.project;
        double t = seconds();
        if (!parseFile(mesh, file) || mesh.layers.empty())
            return false;
        st.parse.push_back(seconds() - t);
        t = seconds();
        for (CTriangleLayer* l : mesh.layers)
            l->computeNormals(true);
        st.normals.push_back(seconds() - t);
        t = seconds();
        mesh.buildSpatialIndices();
        st.index.push_back(seconds() - t);
        // Building the buffer arrays alone, into plain memory (the import
        // writes them straight into the mapped GL buffers instead), in the
        // layout each layer is drawn with.
        {
            std::vector<float> positions, colours, normals;
            std::vector<unsigned int> indices;
            t = seconds();
            for (CTriangleLayer* l : mesh.layers)
            {
                if (l->drawnWithSharedVertices())
                {
                    const CTriangleLayer::SharedOrder order = l->sharedOrder();
                    positions.resize(3 * order.vertexCount());
                    indices.resize(3 * order.slots);
                    normals.resize(3 * order.vertexCount());
                    l->fillShared(order, positions.data(), indices.data(), normals.data());
                    indices = l->pointVertices(order);
                    continue;
                }
                const size_t floats = 9 * l->fillCorners(nullptr, nullptr, nullptr);
                positions.resize(floats);
                colours.resize(floats);
                normals.resize(floats);
                l->fillCorners(positions.data(), colours.data(), normals.data());
            }
            st.build.push_back(seconds() - t);
        }
        scene.frame.makeCurrent();
        t = seconds();
        for (CTriangleLayer* l : mesh.layers)
        {
            l->canvas = scene.frame.canvas();
            if (!l->createBuffers())
                return false;
        }
        glFinish();
        st.buffers.push_back(seconds() - t);
        mesh.clear();
    }
    const double t = seconds();
    if (scene.project.importMesh(toWx(file), true, true) < 0)
        return false;
    scene.frame.makeCurrent();
    glFinish();
    st.import.push_back(seconds() - t);
    scene.project.clear();
    return true;
}

// Child mode: one import; prints "<peak growth kB> <kept growth kB>" over
// the memory in use before it, then for a grid the same two once two frames
// of it are drawn (faces, the fitted perspective view) and the second
// frame's milliseconds.
int measureMemory(const std::string& file)
{
    bench_canvas::Scene scene(1024, 768);
    if (!scene.frame.ok())
        return 1;
    scene.frame.makeCurrent();
    glFinish();
    // Resets the peak to the memory in use now.
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w"))
    {
        std::fputs("5", f);
        std::fclose(f);
    }
    const long before = bench_canvas::statusKB("VmRSS");
    const wxString path = toWx(file);
    if ((CGrid::isGridFile(file) ? scene.project.importGrid(path) : scene.project.importMesh(path, true, true)) != 0)
        return 1;
    scene.frame.makeCurrent();
    glFinish();
    std::printf("%ld %ld", bench_canvas::statusKB("VmHWM") - before, bench_canvas::statusKB("VmRSS") - before);
    if (CGrid::isGridFile(file))
    {
        // The first frame builds the programs; the second is timed.
        scene.frame.renderAndRead(0, 0, 1, 1);
        const double t = seconds();
        scene.frame.renderAndRead(0, 0, 1, 1);
        const double frame = seconds() - t;
        std::printf(" %ld %ld %.0f", bench_canvas::statusKB("VmHWM") - before,
                    bench_canvas::statusKB("VmRSS") - before, 1000.0 * frame);
    }
    std::printf("\n");
    return 0;
}

long fileKB(const std::string& file)
{
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return -1;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size / 1024;
}

// Peak and kept memory growth (kB) of one import, measured in a child.
bool childMemory(const char* self, const std::string& file, long& peak, long& kept)
{
    const std::string out = bench_process::runAndRead({self, "--measure-memory=" + file});
    return std::sscanf(out.c_str(), "%ld %ld", &peak, &kept) == 2;
}

// The same for a grid, with the peak and kept memory once two frames of it
// are drawn, and the second frame's milliseconds.
struct GridMemory
{
    long peak = 0, kept = 0, framePeak = 0, frameKept = 0;
    double frameMs = 0.0;
};
bool childGridMemory(const char* self, const std::string& file, GridMemory& m)
{
    const std::string out = bench_process::runAndRead({self, "--measure-memory=" + file});
    return std::sscanf(out.c_str(), "%ld %ld %ld %ld %lf", &m.peak, &m.kept, &m.framePeak, &m.frameKept,
                       &m.frameMs) == 5 &&
           m.kept > 0;
}

int runHostile(const char* self, const std::string& folder, int runs)
{
    bench_canvas::Scene scene(1024, 768);
    if (!scene.frame.ok())
    {
        std::fprintf(stderr, "No OpenGL context\n");
        return 1;
    }
    std::printf("load average: %s\n", bench_process::loadAverage().c_str());
    std::printf("%-20s %9s %7s %8s %8s %8s %8s %8s %7s %8s\n", "hostile surface", "triangles", "file kB", "parse",
                "normals", "index", "buffers", "import", "/parse", "peak MB");
    for (const hostile_surfaces::Surface& surface : hostile_surfaces::all())
    {
        const std::string file = folder + "/orvex_hostile_" + surface.file;
        {
            const std::string text = surface.text();
            std::FILE* f = std::fopen(file.c_str(), "wb");
            if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0)
            {
                std::fprintf(stderr, "cannot write %s\n", file.c_str());
                return 1;
            }
        }
        Stages st;
        for (int r = 0; r < runs; ++r)
            if (!measureOnce(scene, file, st))
            {
                std::fprintf(stderr, "Import of %s failed\n", file.c_str());
                return 1;
            }
        long peak = -1, kept = -1;
        childMemory(self, file, peak, kept);
        const double parse = bench_canvas::median(st.parse), import = bench_canvas::median(st.import);
        std::printf("%-20s %9zu %7ld %5.0f ms %5.0f ms %5.0f ms %5.0f ms %5.0f ms %6.2fx %8.1f\n",
                    surface.file.c_str(), surface.triangles, fileKB(file), 1000.0 * parse,
                    1000.0 * bench_canvas::median(st.normals), 1000.0 * bench_canvas::median(st.index),
                    1000.0 * bench_canvas::median(st.buffers), 1000.0 * import, import / parse, peak / 1024.0);
        std::fflush(stdout);
        std::remove(file.c_str());
    }
    return 0;
}


int runSurface(const char* self, int size, int runs)
{
    const std::string file = bench_surface::defaultFile(size);
    if (!bench_surface::ensure(file, size))
        return 1;

    Stages st;
    {
        bench_canvas::Scene scene(1024, 768);
        if (!scene.frame.ok())
        {
            std::fprintf(stderr, "No OpenGL context\n");
            return 1;
        }
        for (int r = 0; r < runs; ++r)
            if (!measureOnce(scene, file, st))
            {
                std::fprintf(stderr, "Import of %s failed\n", file.c_str());
                return 1;
            }
    }
    const double parse = bench_canvas::median(st.parse);
    const double import = bench_canvas::median(st.import);
    std::printf("Import of %s (median of %d runs)\n", file.c_str(), runs);
    std::printf("  parse                %8.0f ms\n", 1000.0 * parse);
    std::printf("  normals              %8.0f ms\n", 1000.0 * bench_canvas::median(st.normals));
    std::printf("  x-z index            %8.0f ms  (alone; the import builds it during the upload)\n",
                1000.0 * bench_canvas::median(st.index));
    std::printf("  buffers built alone  %8.0f ms  (into plain memory)\n", 1000.0 * bench_canvas::median(st.build));
    std::printf("  buffers and upload   %8.0f ms  (createBuffers: built in place in the GL buffers)\n",
                1000.0 * bench_canvas::median(st.buffers));
    std::printf("  importMesh in all    %8.0f ms  (%.2f x parse)\n", 1000.0 * import, import / parse);

    long peak = 0, kept = 0;
    if (childMemory(self, file, peak, kept) && kept > 0)
        std::printf("  memory: peak %.0f MB while importing, %.0f MB kept by the scene (%.2f x)\n", peak / 1024.0,
                    kept / 1024.0, static_cast<double>(peak) / static_cast<double>(kept));
    else
        std::printf("  memory: not measured\n");
    std::fflush(stdout);
    return 0;
}

// GDAL's read of the file (Python's start-up and GDAL's import not counted);
// negative when the peer could not be run.
double gdalRead(const std::string& file)
{
    const std::string out = bench_process::runAndRead(
        {"/usr/bin/python3", std::string(ORVEX_BENCH_DIR) + "/gdal_grid_read.py", "--runs=1", file});
    const size_t at = out.rfind(": ");
    return out.rfind("GDAL read ", 0) == 0 && at != std::string::npos ? std::atof(out.c_str() + at + 2) : -1.0;
}

struct GridStages
{
    std::vector<double> read, import, gdal;
};

// One round for one grid file: GDAL's read, our reader alone, the whole
// import with its GL work finished.
bool measureGridOnce(bench_canvas::Scene& scene, const std::string& file, GridStages& st)
{
    const double gdal = gdalRead(file);
    if (gdal > 0.0)
        st.gdal.push_back(gdal);
    {
        CGrid grid;
        const double t = seconds();
        if (!grid.loadFile(file))
            return false;
        st.read.push_back(seconds() - t);
    }
    releaseFreeMemory();
    const double t = seconds();
    if (scene.project.importGrid(toWx(file)) < 0)
        return false;
    scene.frame.makeCurrent();
    glFinish();
    st.import.push_back(seconds() - t);
    scene.project.clear();
    releaseFreeMemory();
    return true;
}

int runGrids(const char* self, int n, int runs)
{
    const std::string files[2] = {bench_grid::file(n, "asc"), bench_grid::file(n, "grd")};
    if (!bench_grid::ensure(files[0], files[1], n))
        return 1;
    const double cells = static_cast<double>(n - 1) * (n - 1);
    GridStages st[2];
    std::printf("Grid import, %d x %d nodes (%.1f M cells), median of %d interleaved runs; load average %s\n", n, n,
                cells / 1e6, runs, bench_process::loadAverage().c_str());
    {
        bench_canvas::Scene scene(1024, 768);
        if (!scene.frame.ok())
        {
            std::fprintf(stderr, "No OpenGL context\n");
            return 1;
        }
        for (int r = 0; r < runs; ++r)
            for (int k = 0; k < 2; ++k)
                if (!measureGridOnce(scene, files[k], st[k]))
                {
                    std::fprintf(stderr, "Import of %s failed\n", files[k].c_str());
                    return 1;
                }
    }
    std::printf("  %-6s %9s %9s %9s %12s %12s %9s %9s %11s %10s\n", "format", "GDAL", "reader", "import",
                "reader/GDAL", "import/read", "peak MB", "kept MB", "kept B/cell", "peak/kept");
    GridMemory frame[2];
    bool measured = true;
    for (int k = 0; k < 2; ++k)
    {
        const double gdal = bench_canvas::median(st[k].gdal);
        const double read = bench_canvas::median(st[k].read);
        const double import = bench_canvas::median(st[k].import);
        GridMemory& m = frame[k];
        const bool memory = childGridMemory(self, files[k], m);
        const long peak = m.peak, kept = m.kept;
        char gdalText[32] = "n/a", ratioText[32] = "n/a";
        if (gdal > 0.0)
        {
            std::snprintf(gdalText, sizeof gdalText, "%6.0f ms", 1000.0 * gdal);
            std::snprintf(ratioText, sizeof ratioText, "%.2fx", read / gdal);
        }
        std::printf("  %-6s %9s %6.0f ms %6.0f ms %12s %11.2fx", k == 0 ? "Esri" : "Surfer", gdalText, 1000.0 * read,
                    1000.0 * import, ratioText, import / read);
        if (memory)
            std::printf(" %9.0f %9.0f %11.1f %9.2fx\n", peak / 1024.0, kept / 1024.0, 1024.0 * kept / cells,
                        static_cast<double>(peak) / static_cast<double>(kept));
        else
            std::printf("   memory not measured\n");
        measured = measured && memory;
        std::fflush(stdout);
    }
    std::printf("  once drawn (faces, fitted perspective view, 1024 x 768; the second frame timed):\n");
    for (int k = 0; k < 2; ++k)
        if (frame[k].kept > 0)
            std::printf("  %-6s frame %6.0f ms, peak %6.0f MB, kept %6.0f MB (%.1f B/cell)\n",
                        k == 0 ? "Esri" : "Surfer", frame[k].frameMs, frame[k].framePeak / 1024.0,
                        frame[k].frameKept / 1024.0, 1024.0 * frame[k].frameKept / cells);
    std::printf("  load average after: %s\n", bench_process::loadAverage().c_str());
    return measured ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    int size = 1001;
    int gridSize = 4000;
    int runs = 3;
    bool surface = true;
    bool grids = true;
    std::string memoryFile;
    std::string hostileFolder;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a.rfind("--size=", 0) == 0)
            size = std::max(2, std::atoi(a.c_str() + 7));
        else if (a.rfind("--grid-size=", 0) == 0)
            gridSize = std::max(2, std::atoi(a.c_str() + 12));
        else if (a.rfind("--runs=", 0) == 0)
            runs = std::max(1, std::atoi(a.c_str() + 7));
        else if (a == "--tiny")
        {
            size = 30;
            gridSize = 101;
            runs = 1;
        }
        else if (a == "--only=surface")
            grids = false;
        else if (a == "--only=grid")
            surface = false;
        else if (a.rfind("--measure-memory=", 0) == 0)
            memoryFile = a.substr(17);
        else if (a == "--hostile")
            hostileFolder = "/tmp";
        else if (a.rfind("--hostile=", 0) == 0)
            hostileFolder = a.substr(10);
        else
        {
            std::fprintf(stderr, "Unknown option %s (see the top of bench/bench_import.cpp)\n", a.c_str());
            return 2;
        }
    }
    int wxArgc = 1;
    if (!bench_canvas::startApp(wxArgc, argv))
        return 1;
    if (!memoryFile.empty())
    {
        const int rc = measureMemory(memoryFile);
        bench_canvas::stopApp();
        return rc;
    }
    if (!hostileFolder.empty())
    {
        const int rc = runHostile(argv[0], hostileFolder, runs);
        bench_canvas::stopApp();
        return rc;
    }
    const int rc = (surface ? runSurface(argv[0], size, runs) : 0) || (grids ? runGrids(argv[0], gridSize, runs) : 0);
    bench_canvas::stopApp();
    return rc;
}
