/*
 * Turns meshes, single layers, grids, cross sections and boreholes into GOCAD ASCII text. Each
 * export opens its own CExportFile, writes a header block, then the points and the lines that
 * refer to them, and answers what close() returns; the calls in between are not checked one by
 * one. The header is built in stages that leave its brace open until writeCoordinateSystem closes
 * it. Surface and line points are known only by their running number from 1, so the order in which
 * vertices go out must match the numbers in the TRGL and SEG lines.
 */
#include "exchange/CGocadWriter.h"

#include "exchange/CExportFile.h"
#include "exchange/CExportName.h"
#include "exchange/CGridNodes.h"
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
// Colour components as the headers carry them: the byte / 255 in single
// precision.
float component(int value)
{
    // The mask keeps the low eight bits, so the result stays within 0 to 1 for any int: 255 gives
    // 1, 128 about 0.502, and 256 wraps to 0.
    return static_cast<float>(value & 0xff) / 255.0f;
}
} // namespace

// Leaves the "HEADER {" brace open so that the caller can add further attributes such as the
// colour; writeCoordinateSystem must follow to close it.
void CGocadWriter::writeHeaderStart(CExportFile& out, const char* first, const std::string& name,
                                    bool visible)
{
    out.line(first).line("HEADER {").text("name:").line(CExportName::line(name));
    out.line(visible ? "*visible:true" : "*visible:false");
}

void CGocadWriter::writeCoordinateSystem(CExportFile& out)
{
    // This brace ends the HEADER block begun in writeHeaderStart, so header attributes have to be
    // written before this call.
    out.line("}")
        .line("GOCAD_ORIGINAL_COORDINATE_SYSTEM")
        .line("NAME Default")
        .line("AXIS_NAME \"X\" \"Y\" \"Z\"")
        .line("AXIS_UNIT \"m\" \"m\" \"m\"")
        .line("ZPOSITIVE Elevation")
        .line("END_ORIGINAL_COORDINATE_SYSTEM");
}

void CGocadWriter::writeColouredHeader(CExportFile& out, const char* first, const char* last,
                                       const std::string& name, bool visible, float red, float green,
                                       float blue)
{
    writeHeaderStart(out, first, name, visible);
    // The colour is a header attribute and therefore has to stand between writeHeaderStart and the
    // closing brace that writeCoordinateSystem writes.
    out.text("*solid*color:").colour(red).ch(' ').colour(green).ch(' ').colour(blue).line(" 1");
    writeCoordinateSystem(out);
    out.line(last);
}

void CGocadWriter::writeTSurfHeader(CExportFile& out, const std::string& name, bool visible,
                                    float red, float green, float blue)
{
    writeColouredHeader(out, "GOCAD TSurf 1", "TFACE", name, visible, red, green, blue);
}

void CGocadWriter::writePLineHeader(CExportFile& out, const std::string& name, bool visible,
                                    float red, float green, float blue)
{
    writeColouredHeader(out, "GOCAD PLine 1", "ILINE", name, visible, red, green, blue);
}

void CGocadWriter::writeWellHeader(CExportFile& out, const std::string& name, bool visible)
{
    writeHeaderStart(out, "GOCAD Well 1", name, visible);
    writeCoordinateSystem(out);
}

void CGocadWriter::writeTSurfBody(const CProject& project, CExportFile& out,
                                  const std::vector<glm::vec3>& vertices,
                                  const std::vector<CTriangle>& triangles, bool flipYZ)
{
    const CWorldFrame world(project);
    long long number = 1;
    // Every vertex is written, even one that no triangle uses, so that the line number stays equal
    // to the list index plus one.
    for (const glm::vec3& v : vertices)
    {
        out.text("VRTX ").integer(number++).ch(' ');
        world.writePoint(out, v, flipYZ, ' ');
        out.newline();
    }
    for (const CTriangle& t : triangles)
    {
        // Leaving out a triangle does not disturb the others, because they refer to vertex numbers
        // and not to their own position.
        if (!t.cornersBelow(vertices.size()))
            continue;
        // Corners count from 0 in the model and from 1 in the file: corners 0, 1, 2 become "TRGL 1
        // 2 3". Adding 1LL does the sum in long long, so a corner at the top of the int range
        // cannot overflow.
        out.text("TRGL ").integer(t.a + 1LL).ch(' ').integer(t.b + 1LL).ch(' ').integer(t.c + 1LL);
        out.newline();
    }
    out.line("END");
}

void CGocadWriter::writeLayer(const CProject& project, CExportFile& out,
                              const CTriangleLayer& layer, bool flipYZ)
{
    writeTSurfHeader(out, layer.name, layer.visible, component(layer.colour[0]),
                     component(layer.colour[1]), component(layer.colour[2]));
    writeTSurfBody(project, out, layer.vertices, layer.triangles, flipYZ);
}

bool CGocadWriter::exportMesh(const CProject& project, std::string basePath,
                              const CTriangleMesh& mesh, bool flipYZ)
{
    CExportFile out;
    // basePath is a copy, so appending the extension leaves the caller's string unchanged.
    if (!out.open(basePath += ".ts"))
        return false;
    // Each layer becomes a complete object with its own header and END, and its vertex numbers
    // start again at 1. Null entries are skipped; a mesh without layers gives an empty file.
    for (const CTriangleLayer* layer : mesh.layers)
        if (layer)
            writeLayer(project, out, *layer, flipYZ);
    return out.close();
}

bool CGocadWriter::exportLayer(const CProject& project, std::string basePath,
                               const CTriangleLayer& layer, bool flipYZ)
{
    CExportFile out;
    if (!out.open(basePath += ".ts"))
        return false;
    writeLayer(project, out, layer, flipYZ);
    return out.close();
}

bool CGocadWriter::exportGrid(const CProject&, std::string basePath, const CGrid& grid)
{
    CExportFile out;
    if (!out.open(basePath += ".ts"))
        return false;
    writeTSurfHeader(out, grid.name, grid.render, component(grid.r), component(grid.g),
                     component(grid.b));
    const CGridNodes nodes(grid);
    // Nodes without data are written too, with the no-data value as their height. This keeps the
    // number r x columns + c + 1 valid for the triangles below: with 3 columns, node (1, 2) is
    // number 6.
    for (int r = 0; r < nodes.rows; ++r)
        for (int c = 0; c < nodes.cols; ++c)
        {
            out.text("VRTX ").integer(nodes.index(r, c) + 1).ch(' ').fixed(nodes.easting(c));
            out.ch(' ').fixed(nodes.northing(r)).ch(' ').fixed(nodes.value(r, c)).newline();
        }
    // The bounds stop one short because a cell needs the next row and column; a grid with a single
    // row or column gets vertices but no triangles.
    for (int r = 0; r + 1 < nodes.rows; ++r)
        for (int c = 0; c + 1 < nodes.cols; ++c)
        {
            if (!nodes.cellValid(r, c))
                continue;
            // The cell is split along the diagonal n01 to n10, and both triangles turn the same
            // way round. In a grid of 3 columns, cell (0, 0) has the numbers 1, 2, 4 and 5 and
            // gives "TRGL 1 2 4" and "TRGL 2 5 4".
            const long long n00 = nodes.index(r, c) + 1, n01 = nodes.index(r, c + 1) + 1;
            const long long n10 = nodes.index(r + 1, c) + 1, n11 = nodes.index(r + 1, c + 1) + 1;
            out.text("TRGL ").integer(n00).ch(' ').integer(n01).ch(' ').integer(n10).newline();
            out.text("TRGL ").integer(n01).ch(' ').integer(n11).ch(' ').integer(n10).newline();
        }
    out.line("END");
    return out.close();
}

bool CGocadWriter::exportCrossSection(const CProject& project, std::string basePath,
                                      const CCrossSection& section)
{
    CExportFile out;
    if (!out.open(basePath += ".ts"))
        return false;
    const CWorldFrame world(project);
    for (const CCSUnit& unit : section.units)
    {
        int rgb[3];
        CUnitSource::colour(unit, rgb);
        writePLineHeader(out, CUnitSource::name(unit), unit.render, component(rgb[0]),
                         component(rgb[1]), component(rgb[2]));
        // Numbering starts again for each unit, since every unit is an object of its own and its
        // SEG lines count from its own first vertex.
        long long number = 1;
        for (const glm::vec3& p : unit.linePoints)
        {
            out.text("VRTX ").integer(number++).ch(' ');
            world.writePoint(out, p, true, ' ');
            out.newline();
        }
        // Points are taken in separate pairs, not as a chain: four points give "SEG 1 2" and "SEG
        // 3 4", with 2 and 3 unjoined. The halving rounds down, so a fifth point would stay a
        // vertex without a segment.
        for (long long j = 0; j < static_cast<long long>(unit.linePoints.size() / 2); ++j)
            out.text("SEG ").integer(2 * j + 1).ch(' ').integer(2 * j + 2).newline();
        out.line("END").newline();
    }
    return out.close();
}

bool CGocadWriter::exportBorehole(const CProject& project, std::string basePath,
                                  const CBorehole& borehole)
{
    CExportFile out;
    if (!out.open(basePath += ".wl"))
        return false;
    writeWellHeader(out, borehole.name, borehole.render);
    const CWorldFrame world(project);
    // Marker lines follow the vertices; they are gathered on the way.
    std::string markerLines;
    auto addMarker = [&](const std::string& name, double elevation) {
        markerLines += "MRKR 1 " + CExportName::gocadItem(name) + " " + CFixedFormat::fixedString(elevation, 5) + "\n";
    };
    const int count = borehole.getUnitCount();
    for (int i = 0; i < count; ++i)
    {
        const CBHUnit& unit = *borehole.getUnit(i);
        const glm::vec3& top = unit.topPoint;
        // The reference lines come once, ahead of the first vertex, and need a unit to take their
        // position from; a borehole without units gets neither WREF nor DPLN.
        if (i == 0)
        {
            out.text("WREF ").fixed(world.easting(top)).ch(' ').fixed(world.northing(top)).line(" 0");
            out.line("DPLN 0");
        }
        out.text("VRTX ");
        world.writePoint(out, top, true, ' ');
        out.newline();
        addMarker(CUnitSource::name(unit), world.elevation(top));
    }
    // With this orientation the unit points are the tops, so the end of the last unit needs a
    // vertex of its own. Its marker repeats the last unit's name: three units give four vertices
    // and four markers. The count test protects getUnit(count - 1).
    if (count > 0 && borehole.layOrient == 0)
    {
        const glm::vec3 bottom = CUnitSource::bottomPoint(borehole);
        out.text("VRTX ");
        world.writePoint(out, bottom, true, ' ');
        out.newline();
        addMarker(CUnitSource::name(*borehole.getUnit(count - 1)), world.elevation(bottom));
    }
    // The gathered markers already end in a newline each, hence text() and not line(); with no
    // units the string is empty and adds nothing.
    out.line("ZM_OFFSET 0").text(markerLines).line("END");
    return out.close();
}
