// A scene exported in every format and read back by readers that share no
// code with ours: ezdxf (strict) for every DXF, GDAL for the Esri and Surfer
// grids against GDAL's own reading of the source grid, the GOCAD Well
// markers split as the GOCAD grammar splits, the Surpac strings and the CSV
// rows by Python's csv module (read_exports.py does all these), and the
// TSurf through the program's importer. Names hold blanks, commas, a
// semicolon and double quotes; one cut line comes in the order and
// directions the cut leaves its segments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ExportFixtures.h"
#include "ExternalReaders.h"
#include "exchange/CAsciiGridWriter.h"
#include "exchange/CCsvWriter.h"
#include "exchange/CDXFWriter.h"
#include "exchange/CGocadWriter.h"
#include "exchange/CSurpacWriter.h"
#include "exchange/CUnitSource.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/WxUtf8.h"

using namespace export_fixtures;
using namespace external_readers;
namespace fs = std::filesystem;

namespace
{
// A CSV row as read_exports.py expects it: the unit number (when given), X,
// N, E, the name and the empty field after the last ';'.
std::string csvRow(const std::string& unit, const Point& p, const std::string& name)
{
    return "[" + (unit.empty() ? std::string() : unit + ", ") + number(p[0]) + ", " + number(p[1]) + ", " +
           number(p[2]) + ", " + quoted(name) + ", \"\"]";
}

Point worldOf(const CProject& project, const glm::vec3& p)
{
    return {p.x + project.referenceR, project.referenceH - p.z, p.y};
}

struct ReaderScene : ExportScene
{
    ReaderScene()
    {
        project.setReference(3450000.0, 5670000.0);
        top = makeLayer("H1b top; upper", {{1.5f, 250.25f, -20.125f}, {11.5f, 251.0f, -20.125f}, {1.5f, 252.5f, -30.0f},
                                {11.5f, 253.0f, -30.0f}},
                        {{0, 1, 2}, {1, 3, 2}}, 200, 10, 10);
        base = makeLayer("Base, \"soft\" clay", {{0, 100, 0}, {10, 101, 0}, {0, 102, -10}}, {{0, 2, 1}}, 10, 10, 200);
        mesh = addMesh("Geology", {top, base}, true);

        // Two segments of Top apart from each other, two joined ones of Base,
        // and a line of five segments of Top stored out of order, some
        // reversed, the shared ends a few float steps apart.
        section.name = "Section 1, north";
        addCut(top, {{1, 250, -20}, {5, 251, -20}, {7, 251, -20}, {11, 252, -20}});
        addCut(base, {{0, 100, -5}, {4, 101, -5}, {4, 101, -5}, {9, 102, -5}});
        addCut(top, {line[2], nudged(line[3]), nudged(line[1]), line[0], line[4], nudged(line[5]), line[1],
                     nudged(line[2]), nudged(line[4]), line[3]});

        borehole.name = "B1 east";
        borehole.dipangle = 90.0;
        borehole.depth = 200.0;
        borehole.direction = glm::vec3(0.0f, -1.0f, 0.0f);
        borehole.layOrient = 0;
        for (auto [layer, y] : {std::pair{top, 251.0f}, std::pair{base, 101.0f}})
        {
            CBHUnit unit;
            unit.sourceLayer = layer;
            unit.topPoint = glm::vec3(3, y, -6);
            borehole.addUnit(unit);
            borehole.boundingBox.extendByPoint(unit.topPoint);
        }
        borehole.boundingBox.extendByPoint(CUnitSource::bottomPoint(borehole));
        borehole.boundingBox.update();
    }

    void addCut(CTriangleLayer* layer, std::initializer_list<glm::vec3> points)
    {
        CCSUnit unit;
        unit.sourceLayer = layer;
        unit.linePoints = points;
        for (const glm::vec3& p : points)
            section.box3D.extendByPoint(p);
        section.box3D.update();
        section.units.push_back(std::move(unit));
    }

    Point world(const glm::vec3& p) const { return worldOf(project, p); }

    // The point a few float steps away, as a shared edge's cut point worked
    // out from the other triangle.
    static glm::vec3 nudged(const glm::vec3& p)
    {
        glm::vec3 q = p;
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i)
                q[k] = std::nextafter(q[k], std::numeric_limits<float>::infinity());
        return q;
    }

    // The cut segments (pairs of world points) of a unit.
    std::string cutSegments(const CCSUnit& unit) const
    {
        std::vector<std::string> pairs;
        for (std::size_t j = 0; j + 1 < unit.linePoints.size(); j += 2)
            pairs.push_back("[" + json(world(unit.linePoints[j])) + "," + json(world(unit.linePoints[j + 1])) + "]");
        return jsonList(pairs, [](const std::string& pair) { return pair; });
    }

    // The section's CSV rows: each segment's first point.
    std::string csvRows() const
    {
        std::string rows;
        for (std::size_t u = 0; u < section.units.size(); ++u)
        {
            const CCSUnit& unit = section.units[u];
            for (std::size_t j = 0; j + 1 < unit.linePoints.size(); j += 2)
                rows += ", " + csvRow(std::to_string(u + 1), world(unit.linePoints[j]), unit.sourceLayer->name);
        }
        return rows;
    }

    const glm::vec3 line[6] = {{20, 250, -40}, {30, 251, -44}, {40, 252, -48},
                               {50, 253, -52}, {60, 254, -56}, {70, 255, -60}};

    // The triangles of the layers as lists of three world points.
    std::string faces(const std::vector<const CTriangleLayer*>& layers) const
    {
        std::vector<std::string> all;
        for (const CTriangleLayer* layer : layers)
            for (const CTriangle& t : layer->triangles)
                all.push_back("[" + json(world(layer->vertices[t.a])) + "," + json(world(layer->vertices[t.b])) +
                              "," + json(world(layer->vertices[t.c])) + "]");
        return jsonList(all, [](const std::string& face) { return face; });
    }

    CTriangleLayer* top;
    CTriangleLayer* base;
    CTriangleMesh* mesh;
    CCrossSection section;
    CBorehole borehole;
};

// A 20 x 20 Esri grid with one no-data node (row 3 from the north, column 7).
std::string writeSourceGrid(const fs::path& folder)
{
    std::ostringstream s;
    s << "ncols 20\nnrows 20\nxllcenter 3456000\nyllcenter 5678000\ncellsize 25\nNODATA_value -9999\n";
    for (int r = 0; r < 20; ++r)
    {
        for (int c = 0; c < 20; ++c)
            s << (r == 3 && c == 7 ? -9999.0 : 300.0 - r * 0.5 + c * 0.25) << ' ';
        s << '\n';
    }
    const std::string path = (folder / "source.asc").string();
    std::ofstream(path) << s.str();
    return path;
}
} // namespace

TEST(ExternalReaders, EveryExportReadsBackInOtherProgramsAndOurs)
{
    ReaderScene scene;
    const fs::path folder = freshFolder("external");
    const std::string source = writeSourceGrid(folder);
    ASSERT_EQ(scene.project.importGrid(toWx(source)), 0);
    const CGrid& grid = *scene.project.objects.getGrid(0);
    auto at = [&](const std::string& name) { return (folder / name).string(); };

    // Every format of every object.
    const CProject& p = scene.project;
    ASSERT_TRUE(CDXFWriter::exportMesh(p, at("mesh"), *scene.mesh, true));
    ASSERT_TRUE(CDXFWriter::exportLayer(p, at("layer"), *scene.base, true));
    ASSERT_TRUE(CDXFWriter::exportGrid(p, at("grid"), grid));
    ASSERT_TRUE(CDXFWriter::exportCrossSection(p, at("section"), scene.section));
    ASSERT_TRUE(CDXFWriter::exportBorehole(p, at("borehole"), scene.borehole));
    ASSERT_TRUE(CAsciiGridWriter::exportGrid(p, at("grid"), grid, true));
    ASSERT_TRUE(CAsciiGridWriter::exportGrid(p, at("grid"), grid, false));
    ASSERT_TRUE(CGocadWriter::exportMesh(p, at("mesh"), *scene.mesh, true));
    ASSERT_TRUE(CGocadWriter::exportGrid(p, at("grid"), grid));
    ASSERT_TRUE(CGocadWriter::exportCrossSection(p, at("section"), scene.section));
    ASSERT_TRUE(CGocadWriter::exportBorehole(p, at("borehole"), scene.borehole));
    ASSERT_TRUE(CSurpacWriter::exportMesh(p, at("mesh"), *scene.mesh, true));
    ASSERT_TRUE(CSurpacWriter::exportCrossSection(p, at("section"), scene.section));
    ASSERT_TRUE(CCsvWriter::exportBorehole(p, at("borehole"), scene.borehole));
    ASSERT_TRUE(CCsvWriter::exportCrossSection(p, at("section"), scene.section));

    // What the independent readers must find.
    const auto& cuts = scene.section.units;
    auto points = [&](std::initializer_list<glm::vec3> ps) {
        return jsonList(std::vector<glm::vec3>(ps), [&](const glm::vec3& q) { return json(scene.world(q)); });
    };
    const glm::vec3 bottom = CUnitSource::bottomPoint(scene.borehole);
    const glm::vec3 top1 = scene.borehole.getUnit(0)->topPoint, top2 = scene.borehole.getUnit(1)->topPoint;
    const std::string spec =
        "{\"dxf\": [" +
        // DXF layer names may not hold ";" or a double quote.
        ("{\"path\": " + quoted(at("mesh.dxf")) + ", \"faces\": " + scene.faces({scene.top, scene.base}) +
         ", \"layers\": [\"H1b top_ upper\", \"Base, _soft_ clay\"]},") +
        ("{\"path\": " + quoted(at("layer.dxf")) + ", \"faces\": " + scene.faces({scene.base}) + "},") +
        // 19 x 19 cells, 4 of them touch the no-data node.
        ("{\"path\": " + quoted(at("grid.dxf")) + ", \"faces\": " + std::to_string(2 * (19 * 19 - 4)) + "},") +
        ("{\"path\": " + quoted(at("section.dxf")) + ", \"polylines\": [" +
         points({cuts[0].linePoints[0], cuts[0].linePoints[1]}) + "," +
         points({cuts[0].linePoints[2], cuts[0].linePoints[3]}) + "," +
         points({cuts[1].linePoints[0], cuts[1].linePoints[1], cuts[1].linePoints[3]}) + "," +
         points({scene.line[0], scene.line[1], scene.line[2], scene.line[3], scene.line[4], scene.line[5]}) +
         "]},") +
        ("{\"path\": " + quoted(at("borehole.dxf")) + ", \"lines\": [[" + json(scene.world(top1)) + "," +
         json(scene.world(top2)) + "],[" + json(scene.world(top2)) + "," + json(scene.world(bottom)) + "]]}") +
        "], \"grids\": {\"source\": " + quoted(source) + ", \"blank_nodes\": [[3, 7]], \"exports\": [[" +
        quoted(at("grid.asc")) + ", \"AAIGrid\"], [" + quoted(at("grid.grd")) + ", \"GSAG\"]]}," +
        // GOCAD keeps every name whole (a double quote cannot stand inside
        // quotes and becomes '); Surpac knows no quoting, so its commas
        // become ';'; CSV quotes what holds its separator or a quote.
        "\"wells\": [{\"path\": " + quoted(at("borehole.wl")) + ", \"markers\": [" +
        "[\"H1b top; upper\", " + number(top1.y) + "], [\"Base, 'soft' clay\", " + number(top2.y) +
        "], [\"Base, 'soft' clay\", " + number(bottom.y) + "]]}]," +
        "\"surpac\": [{\"path\": " + quoted(at("section.str")) + ", \"name\": \"Section 1; north\", " +
        "\"strings\": {\"1\": {\"description\": \"H1b top; upper\", \"segments\": 2, \"cut\": " +
        scene.cutSegments(cuts[0]) + "}, \"2\": {\"description\": \"Base; \\\"soft\\\" clay\", \"segments\": 1, " +
        "\"cut\": " + scene.cutSegments(cuts[1]) + "}, \"3\": {\"description\": \"H1b top; upper\", " +
        "\"segments\": 1, \"cut\": " + scene.cutSegments(cuts[2]) + "}}}]," +
        "\"csv\": [{\"path\": " + quoted(at("borehole.csv")) + ", \"rows\": [[\"B1 east\", \"\"], " +
        csvRow("", scene.world(top1), scene.top->name) + ", " + csvRow("", scene.world(top2), scene.base->name) +
        "]}, {\"path\": " + quoted(at("section.csv")) + ", \"rows\": [[\"Section 1, north\", \"\"]" +
        scene.csvRows() + "]}]}";
    const auto [status, output] = readBack(spec, at("expect.json"));
    EXPECT_EQ(status, 0) << output << kReadersHint;

    // The TSurf through our own importer: the same layers, triangles and
    // world coordinates.
    ExportScene again;
    again.project.setReference(p.referenceR, p.referenceH);
    ASSERT_EQ(again.project.importMesh(toWx(at("mesh.ts")), true, false), 0);
    const CTriangleMesh* read = again.project.objects.getMesh(0);
    ASSERT_EQ(read->layers.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        const CTriangleLayer& want = *scene.mesh->layers[i];
        const CTriangleLayer& got = *read->layers[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(got.name, want.name);
        ASSERT_EQ(got.triangles.size(), want.triangles.size());
        for (std::size_t t = 0; t < want.triangles.size(); ++t)
            for (int k = 0; k < 3; ++k)
            {
                const int wi[3] = {want.triangles[t].a, want.triangles[t].b, want.triangles[t].c};
                const int gi[3] = {got.triangles[t].a, got.triangles[t].b, got.triangles[t].c};
                const Point w = scene.world(want.vertices[static_cast<std::size_t>(wi[k])]);
                const Point g = worldOf(again.project, got.vertices[static_cast<std::size_t>(gi[k])]);
                for (int d = 0; d < 3; ++d)
                    EXPECT_NEAR(g[static_cast<std::size_t>(d)], w[static_cast<std::size_t>(d)], 1e-3);
            }
    }
}
