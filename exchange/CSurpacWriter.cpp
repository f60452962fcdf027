/*
 * Writes meshes, layers and grids as a pair of text files, points in one and triangles in the
 * other, and cross sections and boreholes as a point file alone. Triangles name their corners by
 * record number, worked out from vertex and node indexes, so both halves have to walk the same
 * layers, vertices and nodes in the same order. The export methods finish the point file first and
 * start the triangle file only if that succeeded.
 */
#include "exchange/CSurpacWriter.h"

#include "exchange/CExportFile.h"
#include "exchange/CExportName.h"
#include "exchange/CGridNodes.h"
#include "exchange/CSegmentChains.h"
#include "exchange/CUnitSource.h"
#include "exchange/CWorldFrame.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/CTriangle.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"

namespace
{
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

// Record number of point i of a string file where every point is followed
// by a separator record.
long long pointRecord(long long i)
{
    // Point 0 is record 1 and its separator record 2, so point 1 is record 3 and point 5 is record
    // 11. The two header lines are not counted.
    return 2 * i + 1;
}

void writeTriangleRecord(CExportFile& out, long long number, long long first, long long second,
                         long long third)
{
    out.integer(number).text(", ").integer(first).text(", ").integer(second).text(", ");
    out.integer(third).line(", 0, 0, 0,");
}
} // namespace

std::string CSurpacWriter::dateText(std::time_t when)
{
    std::tm local{};
    // A time without a local calendar form gives an empty date field; the header is still written.
    if (!localtime_r(&when, &local))
        return std::string();
    const int month = local.tm_mon >= 0 && local.tm_mon < 12 ? local.tm_mon : 0;
    return std::to_string(local.tm_mday) + "-" + kMonths[month] + "-" +
           std::to_string(local.tm_year + 1900);
}

void CSurpacWriter::writeHeader(CExportFile& out, const std::string& name, std::time_t when)
{
    out.text(CExportName::surpacField(name)).ch(',').text(dateText(when)).line(",,SSI_STYLES:styles.ssi");
    out.line("0, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000");
}

void CSurpacWriter::writeSeparator(CExportFile& out)
{
    // String number 0 marks a record that is no point, so real strings are numbered from 1. The
    // separator takes a record number too, hence the factor 2 in pointRecord.
    out.line("0, 0.000, 0.000, 0.000,");
}

void CSurpacWriter::writeEnd(CExportFile& out)
{
    out.line("0, 0.000, 0.000, 0.000, END");
}

void CSurpacWriter::writePointStart(CExportFile& out, long long stringNumber, double y, double x,
                                    double z)
{
    out.integer(stringNumber).text(", ").fixed(y).text(", ").fixed(x).text(", ").fixed(z);
}

void CSurpacWriter::writeLayerPoints(const CProject& project, CExportFile& out,
                                     const CTriangleLayer& layer, bool flipYZ)
{
    const CWorldFrame world(project);
    // Every vertex is written, used by a triangle or not, because the DTM derives a corner's
    // record from its place in this list.
    for (const glm::vec3& v : layer.vertices)
    {
        // With flipYZ the columns are northing, easting, elevation, as for sections and boreholes;
        // without it northing and elevation change places.
        const double first = flipYZ ? world.northing(v) : world.elevation(v);
        const double third = flipYZ ? world.elevation(v) : world.northing(v);
        writePointStart(out, 1, first, world.easting(v), third);
        out.line(",");
        writeSeparator(out);
    }
}

void CSurpacWriter::writeDTMHead(CExportFile& out, const std::string& dtmPath)
{
    // The string file's name is taken from the DTM path, so the two files have to share their base
    // name.
    out.text(CTriangleMesh::meshNameFromPath(dtmPath)).line(".str");
    out.line("0, 0.000, 0.000, 0.000, END");
}

void CSurpacWriter::writeObjectStart(CExportFile& out, long long object)
{
    out.text("OBJECT, ").integer(object).line(",");
    out.text("TRISOLATION, ").integer(object).line(",");
}

void CSurpacWriter::writeLayerTriangles(CExportFile& out, const CTriangleLayer& layer,
                                        long long first)
{
    long long number = 1;
    for (const CTriangle& t : layer.triangles)
    {
        // A corner outside the layer's vertices would give the record of another layer or none at
        // all. A dropped triangle uses up no number, so the numbering has no gaps.
        if (!t.cornersBelow(layer.vertices.size()))
            continue;
        // With first 4 and corners a 0, b 1, c 2 the points are 4, 5 and 6, written as records 13,
        // 11, 9.
        writeTriangleRecord(out, number++, pointRecord(first + t.c), pointRecord(first + t.b),
                            pointRecord(first + t.a));
    }
}

bool CSurpacWriter::writeMeshStrings(const CProject& project, std::string path,
                                     const CTriangleMesh& mesh, bool flipYZ, std::time_t when)
{
    CExportFile out;
    if (!out.open(path += ".str"))
        return false;
    writeHeader(out, mesh.name, when);
    // Null layers are passed over here exactly as in writeMeshDTM, which keeps its point count in
    // step with these records.
    for (const CTriangleLayer* layer : mesh.layers)
        if (layer)
            writeLayerPoints(project, out, *layer, flipYZ);
    writeEnd(out);
    return out.close();
}

bool CSurpacWriter::writeMeshDTM(std::string path, const CTriangleMesh& mesh)
{
    CExportFile out;
    if (!out.open(path += ".dtm"))
        return false;
    writeDTMHead(out, path);
    // Points of the layers already passed, counting all their vertices. After layers of 4 and 3
    // vertices it is 7, so the third layer's first point is record 15.
    long long first = 0;
    // Each layer is an object of its own, numbered 10, 20, 30, while its triangles count from 1
    // again.
    long long object = 10;
    for (const CTriangleLayer* layer : mesh.layers)
    {
        if (!layer)
            continue;
        writeObjectStart(out, object);
        writeLayerTriangles(out, *layer, first);
        first += static_cast<long long>(layer->vertices.size());
        object += 10;
    }
    out.line("END");
    return out.close();
}

bool CSurpacWriter::writeLayerStrings(const CProject& project, std::string path,
                                      const CTriangleLayer& layer, bool flipYZ, std::time_t when)
{
    CExportFile out;
    if (!out.open(path += ".str"))
        return false;
    writeHeader(out, layer.name, when);
    writeLayerPoints(project, out, layer, flipYZ);
    writeEnd(out);
    return out.close();
}

bool CSurpacWriter::writeLayerDTM(std::string path, const CTriangleLayer& layer)
{
    CExportFile out;
    if (!out.open(path += ".dtm"))
        return false;
    writeDTMHead(out, path);
    // The string file holds this layer alone, so one object is enough and its points start at 0.
    writeObjectStart(out, 1);
    writeLayerTriangles(out, layer, 0);
    out.line("END");
    return out.close();
}

bool CSurpacWriter::exportMesh(const CProject& project, std::string basePath,
                               const CTriangleMesh& mesh, bool flipYZ, std::time_t when)
{
    if (!writeMeshStrings(project, basePath, mesh, flipYZ, when))
        return false;
    return writeMeshDTM(basePath, mesh);
}

bool CSurpacWriter::exportLayer(const CProject& project, std::string basePath,
                                const CTriangleLayer& layer, bool flipYZ, std::time_t when)
{
    if (!writeLayerStrings(project, basePath, layer, flipYZ, when))
        return false;
    return writeLayerDTM(basePath, layer);
}

bool CSurpacWriter::exportGrid(const CProject&, std::string basePath, const CGrid& grid,
                               std::time_t when)
{
    const CGridNodes nodes(grid);
    {
        CExportFile out;
        if (!out.open(basePath + ".str"))
            return false;
        writeHeader(out, grid.name, when);
        // Every node gets a record, even if its cells are left out below. The corner records rely
        // on nodes.index counting row by row in this same order.
        for (int r = 0; r < nodes.rows; ++r)
            for (int c = 0; c < nodes.cols; ++c)
            {
                writePointStart(out, 1, nodes.northing(r), nodes.easting(c), nodes.value(r, c));
                out.line(",");
                writeSeparator(out);
            }
        writeEnd(out);
        if (!out.close())
            return false;
    }
    CExportFile out;
    const std::string dtmPath = basePath + ".dtm";
    if (!out.open(dtmPath))
        return false;
    writeDTMHead(out, dtmPath);
    writeObjectStart(out, 1);
    long long number = 1;
    // Cells lie between nodes: 3 rows of 4 nodes make 6 cells and at most 12 triangles. A single
    // row or column makes none.
    for (int r = 0; r + 1 < nodes.rows; ++r)
        for (int c = 0; c + 1 < nodes.cols; ++c)
        {
            if (!nodes.cellValid(r, c))
                continue;
            // The cell is cut along the diagonal from p10 to p01, and both triangles turn the same
            // way. In a grid 4 nodes wide the first cell has records 1, 3, 9 and 11, giving 9, 1,
            // 3 and 9, 3, 11.
            const long long p00 = pointRecord(nodes.index(r, c));
            const long long p01 = pointRecord(nodes.index(r, c + 1));
            const long long p10 = pointRecord(nodes.index(r + 1, c));
            const long long p11 = pointRecord(nodes.index(r + 1, c + 1));
            writeTriangleRecord(out, number++, p10, p00, p01);
            writeTriangleRecord(out, number++, p10, p01, p11);
        }
    out.line("END");
    return out.close();
}

bool CSurpacWriter::exportCrossSection(const CProject& project, std::string basePath,
                                       const CCrossSection& section, std::time_t when)
{
    CExportFile out;
    if (!out.open(basePath += ".str"))
        return false;
    writeHeader(out, section.name, when);
    const CWorldFrame world(project);
    // One number per unit, shared by its runs: if the second of three units joins into two runs,
    // the strings are 1, 2, 2, 3.
    long long string = 1;
    for (const CCSUnit& unit : section.units)
    {
        const std::string name = CExportName::surpacField(CUnitSource::name(unit));
        const std::vector<std::vector<glm::vec3>> runs = CSegmentChains::join(unit.linePoints);
        for (const std::vector<glm::vec3>& run : runs)
        {
            bool first = true;
            for (const glm::vec3& p : run)
            {
                writePointStart(out, string, world.northing(p), world.easting(p), world.elevation(p));
                if (first)
                    out.text(", ").text(name);
                out.line(",");
                first = false;
            }
            writeSeparator(out);
        }
        // A unit without a line still takes its string number.
        if (runs.empty())
            writeSeparator(out);
        ++string;
    }
    writeEnd(out);
    return out.close();
}

bool CSurpacWriter::exportBorehole(const CProject& project, std::string basePath,
                                   const CBorehole& borehole, std::time_t when)
{
    CExportFile out;
    if (!out.open(basePath += ".str"))
        return false;
    writeHeader(out, borehole.name, when);
    const CWorldFrame world(project);
    for (int i = 0; i < borehole.getUnitCount(); ++i)
    {
        const CBHUnit& unit = *borehole.getUnit(i);
        const glm::vec3& p = unit.topPoint;
        // String number 0 is kept for separators, hence i + 1.
        writePointStart(out, i + 1, world.northing(p), world.easting(p), world.elevation(p));
        out.text(", ").text(CExportName::surpacField(CUnitSource::name(unit))).line(",");
        writeSeparator(out);
    }
    writeEnd(out);
    return out.close();
}
