// Speed of the export writers: a 2-million-triangle surface written as GOCAD
// TSurf, DXF and OBJ, and a 4000 x 4000 grid written as Esri and Surfer ASCII
// grid, in MB/s of file written on one core. Beside each text format stands
// the same content written with fprintf("%.5f") line by line, the usual way
// to write such files, as a ratio.
//
// Usage: bench_export [folder for the files, default /dev/shm] [--tiny (a
// 30 x 30 surface and a 100 x 100 grid: a quick check that the benchmark
// still runs)]. It fails when a writer fails.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>
#include <wx/init.h>

#include "exchange/CAsciiGridWriter.h"
#include "exchange/CDXFWriter.h"
#include "exchange/CGocadWriter.h"
#include "exchange/CObjWriter.h"
#include "BenchSurface.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"

namespace
{
using bench_surface::Clock;
using bench_surface::seconds;

// Best of three runs: the file's size in MB over the time.
double measure(const std::function<bool()>& write, const std::string& path, double& megabytes)
{
    double best = 1e30;
    for (int i = 0; i < 3; ++i)
    {
        const auto t0 = Clock::now();
        if (!write())
        {
            std::fprintf(stderr, "writing %s failed\n", path.c_str());
            return 0.0;
        }
        best = std::min(best, seconds(t0, Clock::now()));
    }
    megabytes = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    return megabytes / best;
}

// The TSurf body written the plain way, for comparison.
bool printfTSurf(const std::string& path, const CTriangleLayer& layer, double refR, double refH)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    std::fprintf(f, "GOCAD TSurf 1\nHEADER {\nname:%s\n}\nTFACE\n", layer.name.c_str());
    long long n = 1;
    for (const glm::vec3& v : layer.vertices)
        std::fprintf(f, "VRTX %lld %.5f %.5f %.5f\n", n++, v.x + refR, static_cast<double>(v.y),
                     refH - v.z);
    for (const CTriangle& t : layer.triangles)
        std::fprintf(f, "TRGL %d %d %d\n", t.a + 1, t.b + 1, t.c + 1);
    std::fputs("END\n", f);
    return std::fclose(f) == 0;
}

bool printfEsri(const std::string& path, const CGrid& grid)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    std::fprintf(f, "ncols %d\nnrows %d\nxllcenter %.5f\nyllcenter %.5f\ncellsize %.2f\nnodata_value %.2f\n",
                 grid.ncols, grid.nrows, grid.xll, grid.yll, grid.dx, grid.noData);
    for (int r = grid.nrows - 1; r >= 0; --r)
    {
        for (int c = 0; c < grid.ncols; ++c)
            std::fprintf(f, (c + 1) % 10 == 0 ? "%.5f \n" : "%.5f ", grid.rows[r][c]);
        std::fputs("\n\n", f);
    }
    return std::fclose(f) == 0;
}

void report(const char* what, double mbps, double megabytes, double peer)
{
    if (peer > 0.0)
        std::printf("%-32s %8.1f MB  %8.1f MB/s   fprintf %7.1f MB/s   ratio %.1fx\n", what, megabytes,
                    mbps, peer, mbps / peer);
    else
        std::printf("%-32s %8.1f MB  %8.1f MB/s\n", what, megabytes, mbps);
}
} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    std::string folder = "/dev/shm";
    int n = 1001;      // 2 million triangles
    int cells = 4000;  // grid cells per side
    for (int i = 1; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--tiny")
        {
            n = 30;
            cells = 100;
        }
        else
            folder = argv[i];
    }

    CProject project;
    project.setReference(3450000.0, 5670000.0);
    CTriangleMesh mesh;
    mesh.name = "surface";
    CTriangleLayer* layer = new CTriangleLayer;
    layer->name = "surface";
    const double spacing = 10.0;
    bench_surface::fillWaveLayer(*layer, n, spacing, 0.0f, 0.123, -0.456);
    for (CTriangle& t : layer->triangles)
        t.setCornerNormals();
    layer->boundingBox.update();
    mesh.addLayer(layer);
    mesh.updateBoundingBox();
    std::printf("surface: %zu vertices, %zu triangles; grid %d x %d; files in %s\n", layer->vertices.size(),
                layer->triangles.size(), cells, cells, folder.c_str());

    // Named after the process, so that runs side by side keep their files apart.
    const std::string b = folder + "/orvex_bench_export_" + std::to_string(::getpid());
    double mb = 0.0, peerMb = 0.0;
    const double tsurf = measure([&] { return CGocadWriter::exportMesh(project, b, mesh, false); },
                                 b + ".ts", mb);
    const double tsurfPeer = measure([&] { return printfTSurf(b + "_printf.ts", *layer, 3450000.0, 5670000.0); },
                                     b + "_printf.ts", peerMb);
    report("TSurf", tsurf, mb, tsurfPeer);
    const double dxf = measure([&] { return CDXFWriter::exportMesh(project, b, mesh, false); },
                               b + ".dxf", mb);
    report("DXF", dxf, mb, 0.0);
    const double obj = measure([&] { return CObjWriter::exportOBJ(project, b, mesh, false); },
                               b + ".obj", mb);
    report("OBJ + MTL + image", obj, mb, 0.0);

    CGrid grid;
    grid.name = "grid";
    grid.ncols = grid.nrows = cells;
    grid.dx = grid.dy = 2.5;
    grid.xll = 3451000.0;
    grid.yll = 5672000.0;
    grid.rows.assign(static_cast<size_t>(cells), std::vector<double>(static_cast<size_t>(cells)));
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c)
            grid.rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = 300.0 + bench_surface::waveHeight(c * 2.5, -r * 2.5) + 0.001 * ((r * 7 + c * 13) % 1000);
    const double esri = measure([&] { return CAsciiGridWriter::exportGrid(project, b, grid, false); },
                                b + ".asc", mb);
    const double esriPeer = measure([&] { return printfEsri(b + "_printf.asc", grid); }, b + "_printf.asc", peerMb);
    report("Esri grid", esri, mb, esriPeer);
    const double surfer = measure([&] { return CAsciiGridWriter::exportGrid(project, b, grid, true); },
                                  b + ".grd", mb);
    report("Surfer grid", surfer, mb, 0.0);

    for (const char* ext : {".ts", "_printf.ts", ".dxf", ".obj", ".mtl", "_mat_0.jpg", ".asc", "_printf.asc", ".grd"})
        std::filesystem::remove(b + ext);
    const bool failed = tsurf <= 0.0 || tsurfPeer <= 0.0 || dxf <= 0.0 || obj <= 0.0 || esri <= 0.0 ||
                        esriPeer <= 0.0 || surfer <= 0.0;
    return failed ? 1 : 0;
}
