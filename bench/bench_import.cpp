// Import of a big surface, file to drawable scene, stage by stage: parsing
// the TSurf file, the normals, the x-z index, building the buffer arrays
// (alone, into plain memory) and the layer's buffers with their upload, and
// the whole CProject::importMesh with its GL work finished (which builds the
// index on other cores during the upload); then the peak memory of an
// import against what the scene keeps afterwards (measured in a fresh child
// process).
//
// With --hostile, the same for each hostile surface (small files whose
// triangles each cover all or most of the extent, as the tests write them):
// parse, index build and whole import times, and the import's peak memory.
//
// Run it under its own X server:
//   scripts/run-under-xvfb.sh build/bin/bench_import [options]
// Options: --size=N (vertices per side, default 1001: 2M triangles),
// --runs=N (default 3; medians are printed), --hostile[=folder] (the
// hostile surfaces, written to folder, default /tmp), --tiny (a 30 x 30
// surface, one run: a quick check that the benchmark still runs).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>


#include "BenchCanvas.h"
#include "BenchProcess.h"
#include "BenchSurface.h"
#include "model/CDXFHandler.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "tests/support/HostileSurfaces.h"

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
    if (scene.project.importMesh(wxString::FromUTF8(file), true, true) < 0)
        return false;
    scene.frame.makeCurrent();
    glFinish();
    st.import.push_back(seconds() - t);
    scene.project.clear();
    return true;
}

// Child mode: one import; prints "<peak growth kB> <kept growth kB>" over
// the memory in use before it.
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
    if (scene.project.importMesh(wxString::FromUTF8(file), true, true) != 0)
        return 1;
    scene.frame.makeCurrent();
    glFinish();
    std::printf("%ld %ld\n", bench_canvas::statusKB("VmHWM") - before, bench_canvas::statusKB("VmRSS") - before);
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

} // namespace

int main(int argc, char** argv)
{
    int size = 1001;
    int runs = 3;
    std::string memoryFile;
    std::string hostileFolder;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a.rfind("--size=", 0) == 0)
            size = std::max(2, std::atoi(a.c_str() + 7));
        else if (a.rfind("--runs=", 0) == 0)
            runs = std::max(1, std::atoi(a.c_str() + 7));
        else if (a.rfind("--measure-memory=", 0) == 0)
            memoryFile = a.substr(17);
        else if (a == "--hostile")
            hostileFolder = "/tmp";
        else if (a.rfind("--hostile=", 0) == 0)
            hostileFolder = a.substr(10);
        else if (a == "--tiny")
        {
            size = 30;
            runs = 1;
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
    if (childMemory(argv[0], file, peak, kept) && kept > 0)
        std::printf("  memory: peak %.0f MB while importing, %.0f MB kept by the scene (%.2f x)\n", peak / 1024.0,
                    kept / 1024.0, static_cast<double>(peak) / static_cast<double>(kept));
    else
        std::printf("  memory: not measured\n");
    bench_canvas::stopApp();
    return 0;
}
