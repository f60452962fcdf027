/*
 * Writes the model's objects as DXF text, in which a group code on one line is followed by its
 * value on the next. Each export takes the same path: extents, one layer entry per part with its
 * colour number, the end of the tables, the entities, the end of the file. The helpers share open
 * sections, so this order is binding: writeExtents leaves the layer table open, writeTablesEnd
 * closes it and opens the entities, and writeFileEnd closes those. Colour numbers are looked up
 * with the layer entries and kept for the entities.
 */
#include "exchange/CDXFWriter.h"

#include <glm/vec3.hpp>

#include "exchange/CExportFile.h"
#include "exchange/CExportName.h"
#include "exchange/CGridNodes.h"
#include "exchange/CSegmentChains.h"
#include "exchange/CUnitSource.h"
#include "exchange/CWorldFrame.h"
#include "model/CAutoCadColourHandler.h"
#include "model/CBorehole.h"
#include "model/CBoundingBox.h"
#include "model/CCrossSection.h"
#include "model/CConfiguration.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/CTriangle.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/WxUtf8.h"

namespace
{
// World coordinates of a scene point in the column order of the file.
glm::dvec3 worldPoint(const CWorldFrame& world, const glm::vec3& p, bool northingSecond)
{
    // Easting 100, northing 200 and elevation 30 become (100, 200, 30) with the flag set and (100,
    // 30, 200) without it.
    return northingSecond ? glm::dvec3(world.easting(p), world.northing(p), world.elevation(p))
                          : glm::dvec3(world.easting(p), world.elevation(p), world.northing(p));
}
} // namespace

void CDXFWriter::writeCode(CExportFile& out, int code)
{
    // Pads the code to three characters, as the literal codes elsewhere are: 8 would give two
    // blanks before it, 10 gives one.
    out.text(code < 10 ? "  " : " ").integer(code).newline();
}

void CDXFWriter::writeCoordinate(CExportFile& out, double value)
{
    out.text("   ").fixed(value).newline();
}

void CDXFWriter::loadColourTable(const CProject& project, CAutoCadColourHandler& table)
{
    // Without a configuration the table is simply left unloaded, and the export goes on.
    if (!project.configuration)
        return;
    // The file name is appended directly, so acColourDir has to end with a path separator.
    table.loadColourMap(toUtf8(project.configuration->acColourDir) +
                        "autocad_colour_map.csv");
}

int CDXFWriter::colourNumber(const CAutoCadColourHandler& table, int red, int green, int blue)
{
    // The lookup yields three candidates, of which only the closest is used. If it sets none, the
    // answer is -1.
    int best = -1, second = -1, third = -1;
    table.findClosestIndices(red, green, blue, best, second, third);
    return best;
}

void CDXFWriter::writeExtents(CExportFile& out, double minFirst, double minSecond,
                              double maxFirst, double maxSecond)
{
    out.line("  0").line("SECTION").line("  2").line("HEADER");
    out.line("  9").line("$EXTMIN").line(" 10");
    writeCoordinate(out, minFirst);
    out.line(" 20   ");
    writeCoordinate(out, minSecond);
    out.line("  9").line("$EXTMAX").line(" 10");
    writeCoordinate(out, maxFirst);
    out.line(" 20   ");
    writeCoordinate(out, maxSecond);
    // Announces that the entities carry handles, the hexadecimal values written under code 5.
    out.line("  9").line("$HANDLING").line(" 70").line("1");
    out.line("  0").line("ENDSEC");
    out.line("  0").line("SECTION").line("  2").line("TABLES");
    // The table is left open here: the layer entries follow, and writeTablesEnd must close it.
    out.line("  0").line("TABLE").line("  2").line("LAYER").line(" 70").line("2");
}

void CDXFWriter::writeHeader(const CProject& project, CExportFile& out, const CBoundingBox& box)
{
    // Grids, cross sections and boreholes come through here. Their points are written with the
    // northing second, so the extents must be too.
    writeMeshHeader(project, out, box, true);
}

void CDXFWriter::writeMeshHeader(const CProject& project, CExportFile& out,
                                 const CBoundingBox& box, bool flipYZ)
{
    const double minX = box.getMinimum().x + project.referenceR;
    const double maxX = box.getMaximum().x + project.referenceR;
    // The extents must use the same column order as the points. Northing is referenceH minus the
    // scene's z, so the largest z gives the smallest northing: with referenceH 1000 and z from 20
    // to 50 it runs from 950 to 980. In the other order the second column is the elevation, the
    // scene's y plus the vertical offset, where minimum and maximum keep their places.
    if (flipYZ)
        writeExtents(out, minX, project.referenceH - box.getMaximum().z, maxX,
                     project.referenceH - box.getMinimum().z);
    else
        writeExtents(out, minX, box.getMinimum().y + box.getVerticalOffset(), maxX,
                     box.getMaximum().y + box.getVerticalOffset());
}

void CDXFWriter::writeLayerEntry(CExportFile& out, const std::string& name, int colourNumber)
{
    // Entities refer to this entry by name, so their layer name must go through the same dxfLayer
    // conversion.
    out.line("  0").line("LAYER").line("  2").line(CExportName::dxfLayer(name));
    out.line(" 62").integer(colourNumber).newline();
    out.line("  6").line("CONTINUOUS").line(" 70").line("0");
}

void CDXFWriter::writeTablesEnd(CExportFile& out)
{
    out.line("  0").line("ENDTAB").line("  0").line("ENDSEC");
    // An empty BLOCKS section stands between the tables and the entities.
    out.line("  0").line("SECTION").line("  2").line("BLOCKS").line("  0").line("ENDSEC");
    out.line("  0").line("SECTION").line("  2").line("ENTITIES");
}

void CDXFWriter::writeFileEnd(CExportFile& out)
{
    out.line("  0").line("ENDSEC").line("  0").line("EOF");
}

void CDXFWriter::writeCorner(CExportFile& out, int n, const glm::dvec3& p)
{
    // The tens of the code select the axis and the units the corner: corner 2 is written under 12,
    // 22 and 32.
    writeCode(out, 10 + n);
    writeCoordinate(out, p.x);
    writeCode(out, 20 + n);
    writeCoordinate(out, p.y);
    writeCode(out, 30 + n);
    writeCoordinate(out, p.z);
}

void CDXFWriter::writeFace(CExportFile& out, const std::string& layerName, int handle,
                           const glm::dvec3 corners[3], int colourNumber)
{
    // The handle is written in hexadecimal, so 16 appears as 10.
    out.line("  0").line("3DFACE").line("  5").hex(static_cast<unsigned>(handle)).newline();
    out.line("  8").line(layerName);
    // A 3DFACE has four corners; repeating the third as the fourth makes it a triangle.
    for (int k = 0; k < 4; ++k)
        writeCorner(out, k, corners[k < 3 ? k : 2]);
    out.line(" 62").text("   ").integer(colourNumber).newline();
    out.line(" 70").line("0");
}

int CDXFWriter::write3DFaces(const CProject& project, CExportFile& out,
                             const std::vector<glm::vec3>& vertices,
                             const std::vector<CTriangle>& triangles, const std::string& layerName,
                             int& handle, int colourNumber, bool flipYZ)
{
    const CWorldFrame world(project);
    const std::string layer = CExportName::dxfLayer(layerName);
    int written = 0;
    for (const CTriangle& t : triangles)
    {
        // A triangle that names a vertex beyond the list is passed over before its corners are
        // read, and it uses up no handle.
        if (!t.cornersBelow(vertices.size()))
            continue;
        const glm::dvec3 corners[3] = {worldPoint(world, vertices[t.a], flipYZ),
                                       worldPoint(world, vertices[t.b], flipYZ),
                                       worldPoint(world, vertices[t.c], flipYZ)};
        writeFace(out, layer, handle + 1, corners, colourNumber);
        // The caller's variable holds the last handle used, so numbering runs on from layer to
        // layer: three faces take 1 to 3 and the next layer starts at 4.
        ++handle;
        ++written;
    }
    return written;
}

bool CDXFWriter::exportLayers(const CProject& project, std::string basePath,
                              const std::vector<const CTriangleLayer*>& layers,
                              const CBoundingBox& box, bool flipYZ)
{
    CExportFile out;
    if (!out.open(basePath += ".dxf"))
        return false;
    writeMeshHeader(project, out, box, flipYZ);
    CAutoCadColourHandler table;
    loadColourTable(project, table);
    // Entry i belongs to layers[i]; the faces below pick their colour by that index.
    std::vector<int> numbers;
    for (const CTriangleLayer* layer : layers)
    {
        numbers.push_back(colourNumber(table, layer->colour[0], layer->colour[1], layer->colour[2]));
        writeLayerEntry(out, layer->name, numbers.back());
    }
    writeTablesEnd(out);
    int handle = 0;
    for (std::size_t i = 0; i < layers.size(); ++i)
        write3DFaces(project, out, layers[i]->vertices, layers[i]->triangles, layers[i]->name,
                     handle, numbers[i], flipYZ);
    writeFileEnd(out);
    // The single writes are not checked one by one; the answer comes from closing the file.
    return out.close();
}

bool CDXFWriter::exportMesh(const CProject& project, std::string basePath,
                            const CTriangleMesh& mesh, bool flipYZ)
{
    std::vector<const CTriangleLayer*> layers;
    for (const CTriangleLayer* layer : mesh.layers)
        if (layer)
            layers.push_back(layer);
    return exportLayers(project, std::move(basePath), layers, mesh.boundingBox, flipYZ);
}

bool CDXFWriter::exportLayer(const CProject& project, std::string basePath,
                             const CTriangleLayer& layer, bool flipYZ)
{
    // The extents come from the layer's own box, whereas a surface uses the box of the whole
    // surface.
    return exportLayers(project, std::move(basePath), {&layer}, layer.boundingBox, flipYZ);
}

bool CDXFWriter::exportGrid(const CProject& project, std::string basePath, const CGrid& grid)
{
    CExportFile out;
    if (!out.open(basePath += ".dxf"))
        return false;
    writeHeader(project, out, grid.box);
    CAutoCadColourHandler table;
    loadColourTable(project, table);
    const int number = colourNumber(table, grid.r, grid.g, grid.b);
    writeLayerEntry(out, grid.name, number);
    writeTablesEnd(out);
    const CWorldFrame world(project);
    const CGridNodes nodes(grid);
    const std::string layer = CExportName::dxfLayer(grid.name);
    int handle = 0;
    // A cell lies between neighbouring nodes, so each direction has one cell fewer than nodes: 3
    // by 4 nodes make 2 by 3 cells, at most 12 faces. A grid with a single row or column yields
    // none.
    for (int r = 0; r + 1 < nodes.rows; ++r)
        for (int c = 0; c + 1 < nodes.cols; ++c)
        {
            glm::vec3 p1, p2, p3, p4;
            // The node check first: the corner query reads the value rows
            // without bounds checks.
            if (!nodes.cellValid(r, c) || !grid.getCellCornersSpan(p1, p2, p3, p4, r, c, 1, 1))
                continue;
            // The cell is split along the line from p2 to p3. The first triangle runs that edge
            // from p2 to p3 and the second from p3 to p2, which keeps the turning direction of
            // both the same.
            const glm::dvec3 first[3] = {worldPoint(world, p1, true), worldPoint(world, p2, true),
                                         worldPoint(world, p3, true)};
            const glm::dvec3 second[3] = {worldPoint(world, p2, true), worldPoint(world, p4, true),
                                          worldPoint(world, p3, true)};
            writeFace(out, layer, handle + 1, first, number);
            writeFace(out, layer, handle + 2, second, number);
            // Each written cell takes two handles, 1 and 2 for the first, 3 and 4 for the next; a
            // skipped cell takes none.
            handle += 2;
        }
    writeFileEnd(out);
    return out.close();
}

bool CDXFWriter::exportCrossSection(const CProject& project, std::string basePath,
                                    const CCrossSection& section)
{
    CExportFile out;
    if (!out.open(basePath += ".dxf"))
        return false;
    writeHeader(project, out, section.box3D);
    CAutoCadColourHandler table;
    loadColourTable(project, table);
    // One number per unit in section order, including units that turn out to have no lines, so
    // index i fits both loops.
    std::vector<int> numbers;
    for (const CCSUnit& unit : section.units)
    {
        int rgb[3];
        CUnitSource::colour(unit, rgb);
        numbers.push_back(colourNumber(table, rgb[0], rgb[1], rgb[2]));
        writeLayerEntry(out, CUnitSource::name(unit), numbers.back());
    }
    writeTablesEnd(out);
    const CWorldFrame world(project);
    // Polylines and their vertices draw on one counter, which keeps handles unique in the file: a
    // run of three points takes 1 for the polyline and 2 to 4 for its vertices, and the next
    // polyline gets 5.
    unsigned handle = 1;
    for (std::size_t i = 0; i < section.units.size(); ++i)
    {
        const CCSUnit& unit = section.units[i];
        const std::string name = CExportName::dxfLayer(CUnitSource::name(unit));
        for (const std::vector<glm::vec3>& run : CSegmentChains::join(unit.linePoints))
        {
            out.line("  0").line("POLYLINE").line("  8").line(name);
            out.line("  5").hex(handle++).newline();
            out.line(" 62").integer(numbers[i]).newline();
            // Flag 8 marks a 3D polyline, and its vertices must carry the matching flag 32; this
            // lets each vertex have its own elevation.
            out.line(" 70").line("8");
            for (const glm::vec3& p : run)
            {
                out.line("  0").line("VERTEX").line("  8").line(name);
                out.line("  5").hex(handle++).newline();
                writeCorner(out, 0, worldPoint(world, p, true));
                out.line(" 70").line("32");
            }
            // Ends the vertex list; without it a reader would not know where the polyline stops.
            out.line("  0").line("SEQEND");
        }
    }
    writeFileEnd(out);
    return out.close();
}

bool CDXFWriter::exportBorehole(const CProject& project, std::string basePath,
                                const CBorehole& borehole)
{
    CExportFile out;
    if (!out.open(basePath += ".dxf"))
        return false;
    writeHeader(project, out, borehole.boundingBox);
    CAutoCadColourHandler table;
    loadColourTable(project, table);
    const int count = borehole.getUnitCount();
    std::vector<int> numbers;
    // Every unit gets a layer entry, even a last one for which no line is drawn below.
    for (int i = 0; i < count; ++i)
    {
        int rgb[3];
        CUnitSource::colour(*borehole.getUnit(i), rgb);
        numbers.push_back(colourNumber(table, rgb[0], rgb[1], rgb[2]));
        writeLayerEntry(out, CUnitSource::name(*borehole.getUnit(i)), numbers.back());
    }
    writeTablesEnd(out);
    const CWorldFrame world(project);
    for (int i = 0; i < count; ++i)
    {
        const CBHUnit& unit = *borehole.getUnit(i);
        // A unit reaches from its own top to the top of the next. The last has no next: it ends at
        // the bottom point, or gets no line when layOrient is 1. Three units thus give three
        // lines, or two with that orientation.
        glm::vec3 end;
        if (i + 1 < count)
            end = borehole.getUnit(i + 1)->topPoint;
        else if (borehole.layOrient == 1)
            break;
        else
            end = CUnitSource::bottomPoint(borehole);
        out.line("  0").line("LINE").line("  8").line(CExportName::dxfLayer(CUnitSource::name(unit)));
        // One line per unit, so the index plus one serves as a unique handle starting at 1.
        out.line("  5").hex(static_cast<unsigned>(i) + 1).newline();
        out.line(" 62").integer(numbers[static_cast<std::size_t>(i)]).newline();
        writeCorner(out, 0, worldPoint(world, unit.topPoint, true));
        // Corner 0 is the start of the line under codes 10, 20 and 30, corner 1 its end under 11,
        // 21 and 31.
        writeCorner(out, 1, worldPoint(world, end, true));
    }
    writeFileEnd(out);
    return out.close();
}
