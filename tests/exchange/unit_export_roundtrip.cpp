// Files written by the exporters read back through the program's own readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>

#include "ExportFixtures.h"
#include "exchange/CAsciiGridWriter.h"
#include "exchange/CDXFWriter.h"
#include "exchange/CGocadWriter.h"
#include "model/WxUtf8.h"

using namespace export_fixtures;

namespace
{
using WorldTriangle = std::array<std::array<double, 3>, 3>;

// Every valid triangle of a layer as three world points (X, N, E), sorted,
// so files that merge or renumber vertices compare equal.
std::vector<WorldTriangle> worldTriangles(const CProject& project, const CTriangleLayer& layer)
{
    std::vector<WorldTriangle> out;
    for (const CTriangle& t : layer.triangles)
    {
        // Corners stay in their stored order; only the outer list is sorted below. A reader that
        // reverses the winding or starts at another corner therefore fails the comparison.
        WorldTriangle w;
        const int corners[3] = {t.a, t.b, t.c};
        for (int k = 0; k < 3; ++k)
        {
            const glm::vec3& p = layer.vertices[static_cast<std::size_t>(corners[k])];
            // Local y is the height and local z runs against north, so z is subtracted. With the
            // reference of addSurveyMesh, (1.5, 250.25, -20.125) becomes X 3450001.5, N
            // 5670020.125, E 250.25.
            w[k] = {p.x + project.referenceR, project.referenceH - p.z, p.y};
        }
        out.push_back(w);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Unlike worldTriangles, this keeps the stored order, so a comparison also notices vertices that
// are reordered, merged or dropped.
std::vector<std::array<double, 3>> worldVertices(const CProject& project, const CTriangleLayer& layer)
{
    std::vector<std::array<double, 3>> out;
    for (const glm::vec3& p : layer.vertices)
        out.push_back({p.x + project.referenceR, project.referenceH - p.z, p.y});
    return out;
}

// Two layers at real-world coordinates, with a vertex no triangle uses.
CTriangleMesh* addSurveyMesh(ExportScene& scene)
{
    scene.project.setReference(3450000.0, 5670000.0);
    // The fractions are halves, quarters and eighths, which float, double and short decimal text
    // hold exactly. That lets the tests compare with EXPECT_EQ instead of a tolerance.
    CTriangleLayer* top = makeLayer("Top", {{1.5f, 250.25f, -20.125f}, {11.5f, 251.0f, -20.125f},
                                            {1.5f, 252.5f, -30.0f}, {11.5f, 253.0f, -30.0f}},
                                    {{0, 1, 2}, {1, 3, 2}}, 200, 10, 10);
    CTriangleLayer* base = makeLayer("Base", {{0, 100, 0}, {10, 101, 0}, {0, 102, -10}, {50, 50, 50}},
                                     {{0, 2, 1}}, 10, 10, 200);
    return scene.addMesh("Survey", {top, base});
}
} // namespace

TEST(ExportRoundTrip, TSurfReadsBackWithTheSameVerticesAndTriangles)
{
    // Writer and reader get the same flag, so the corner order must come back as in the original
    // mesh in both passes. Separate file names keep the second pass from reading the first one's
    // file.
    for (bool flip : {false, true})
    {
        ExportScene scene;
        CTriangleMesh* mesh = addSurveyMesh(scene);
        const std::string path = base(flip ? "survey_flip" : "survey");
        ASSERT_TRUE(CGocadWriter::exportMesh(scene.project, path, *mesh, flip));

        ExportScene again;
        // Vertices are floats relative to the reference. Between 4194304 and 8388608 a float steps
        // by 0.5, so a northing of 5670020.125 stored without the offset would lose its fraction.
        again.project.setReference(scene.project.referenceR, scene.project.referenceH);
        const int index = again.project.importMesh(toWx(path + ".ts"), flip, false);
        ASSERT_EQ(index, 0);
        const CTriangleMesh* read = again.project.objects.getMesh(0);
        ASSERT_EQ(read->layers.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(mesh->layers[i]->name);
            EXPECT_EQ(read->layers[i]->name, mesh->layers[i]->name);
            EXPECT_EQ(worldVertices(again.project, *read->layers[i]),
                      worldVertices(scene.project, *mesh->layers[i]));
            EXPECT_EQ(worldTriangles(again.project, *read->layers[i]),
                      worldTriangles(scene.project, *mesh->layers[i]));
            EXPECT_EQ(read->layers[i]->visible, mesh->layers[i]->visible);
        }
    }
}

TEST(ExportRoundTrip, DXFReadsBackWithTheSameTriangles)
{
    ExportScene scene;
    CTriangleMesh* mesh = addSurveyMesh(scene);
    ASSERT_TRUE(CDXFWriter::exportMesh(scene.project, base("survey"), *mesh, false));

    ExportScene again;
    again.project.setReference(scene.project.referenceR, scene.project.referenceH);
    ASSERT_EQ(again.project.importMesh(toWx(base("survey") + ".dxf"), false, false), 0);
    const CTriangleMesh* read = again.project.objects.getMesh(0);
    ASSERT_EQ(read->layers.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        const CTriangleLayer* original = mesh->layers[i];
        // Layers are looked up by name, so their order in the DXF file does not matter. Vertices
        // are not compared: the fourth vertex of Base belongs to no triangle and is not asked for.
        const CTriangleLayer* layer = read->findLayerByName(original->name);
        ASSERT_NE(layer, nullptr) << original->name;
        EXPECT_EQ(worldTriangles(again.project, *layer), worldTriangles(scene.project, *original));
        EXPECT_EQ(layer->triangles.size(), original->triangles.size());
    }
}

TEST(ExportRoundTrip, EsriAndSurferGridsReadBackWithTheSameValues)
{
    ExportScene scene;
    std::vector<double> values;
    for (int i = 0; i < 4 * 13; ++i)
        values.push_back(i == 5 ? -9999.0 : 100.0 + i * 0.125);
    // With 13 columns and 4 rows, a swap of the two would show. Apart from the -9999, the values
    // step by 0.125 up to 106.375, exact in binary, so rows are compared without a tolerance.
    CGrid* grid = scene.addGrid("Heights", 13, 4, 3456000.0, 5678000.0, 25.0, 25.0, values);
    for (bool surfer : {true, false})
    {
        SCOPED_TRACE(surfer ? "Surfer" : "Esri");
        ASSERT_TRUE(CAsciiGridWriter::exportGrid(scene.project, base("heights"), *grid, surfer));
        ExportScene again;
        ASSERT_EQ(again.project.importGrid(toWx(base("heights") + (surfer ? ".grd" : ".asc"))), 0);
        const CGrid* read = again.project.objects.getGrid(0);
        EXPECT_EQ(read->ncols, 13);
        EXPECT_EQ(read->nrows, 4);
        // A Surfer ASCII grid stores the extent of the nodes instead of a cell size, so dx and dy
        // have to be worked out by a division; EXPECT_DOUBLE_EQ allows four units in the last
        // place.
        EXPECT_DOUBLE_EQ(read->xll, grid->xll);
        EXPECT_DOUBLE_EQ(read->yll, grid->yll);
        EXPECT_DOUBLE_EQ(read->dx, grid->dx);
        EXPECT_DOUBLE_EQ(read->dy, grid->dy);
        EXPECT_EQ(read->rows, grid->rows);
    }
}
