#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

class CAutoCadColourHandler;
class CBorehole;
class CCrossSection;
class CBoundingBox;
class CExportFile;
class CGrid;
class CProject;
class CTriangle;
class CTriangleLayer;
class CTriangleMesh;

// ASCII DXF writers: a mesh or a layer as one DXF layer per surface layer
// with one 3DFACE per triangle, a grid as two 3DFACEs per cell. Colours
// become AutoCAD colour numbers through "autocad_colour_map.csv" in the
// configuration's colour folder, loaded afresh on every call; without a
// usable table every colour number is -1. Handles are written in lowercase
// hexadecimal and run 1, 2, 3, ... through every file (0 is no valid handle,
// and no two entities share one). Names become layer names through
// CExportName::dxfLayer. Each export writes base path + ".dxf" and
// answers false when the file could not be opened or completely written.
class CDXFWriter
{
public:
    virtual ~CDXFWriter() = default;

    static bool exportMesh(const CProject& project, std::string basePath, const CTriangleMesh& mesh,
                           bool flipYZ);
    static bool exportLayer(const CProject& project, std::string basePath,
                            const CTriangleLayer& layer, bool flipYZ);
    static bool exportGrid(const CProject& project, std::string basePath, const CGrid& grid);
    // The cut lines of every unit as open 3D POLYLINEs: one per polyline
    // its segments (the line points in pairs) join into (CSegmentChains).
    // No line joins two polylines; a ring ends on its first point without
    // the closed flag; a lone last point and a unit without segments give no
    // entity.
    static bool exportCrossSection(const CProject& project, std::string basePath,
                                   const CCrossSection& section);
    // One LINE per unit from its top point to the next unit's, the last one
    // (layer orientation "Top" only) to the drilled bottom.
    static bool exportBorehole(const CProject& project, std::string basePath,
                               const CBorehole& borehole);

    // HEADER section with the box's extents as easting and northing, and the
    // start of the LAYER table.
    static void writeHeader(const CProject& project, CExportFile& out, const CBoundingBox& box);
    // The same with the second extent the northing when flipYZ is set, else
    // the elevation (with the box's vertical offset).
    static void writeMeshHeader(const CProject& project, CExportFile& out, const CBoundingBox& box,
                                bool flipYZ);
    // One 3DFACE per triangle (triangles whose corners lie outside the vertex
    // list are left out); handles are handle + 1, handle + 2, ... and handle
    // advances by the number written, which is returned.
    static int write3DFaces(const CProject& project, CExportFile& out,
                            const std::vector<glm::vec3>& vertices,
                            const std::vector<CTriangle>& triangles, const std::string& layerName,
                            int& handle, int colourNumber, bool flipYZ);

    // One LAYER table entry.
    static void writeLayerEntry(CExportFile& out, const std::string& name, int colourNumber);
    // End of the LAYER table, the empty BLOCKS section and the start of the
    // ENTITIES section.
    static void writeTablesEnd(CExportFile& out);
    // End of the ENTITIES section and of the file.
    static void writeFileEnd(CExportFile& out);
    // A group code line: codes below 10 after two blanks, others after one.
    static void writeCode(CExportFile& out, int code);
    // A coordinate value line: three blanks and five decimals.
    static void writeCoordinate(CExportFile& out, double value);

    // The colour table of the project's configuration (empty without one).
    static void loadColourTable(const CProject& project, CAutoCadColourHandler& table);
    // Nearest colour number of the table, -1 when the table is empty.
    static int colourNumber(const CAutoCadColourHandler& table, int red, int green, int blue);

private:
    static void writeExtents(CExportFile& out, double minFirst, double minSecond, double maxFirst,
                             double maxSecond);
    // Three coordinate lines, codes 10 + n, 20 + n and 30 + n: X, N, E.
    static void writeCorner(CExportFile& out, int n, const glm::dvec3& p);
    // A 3DFACE of corners a, b, c, c in world coordinates, on a layer name
    // made fit for DXF (CExportName::dxfLayer).
    static void writeFace(CExportFile& out, const std::string& layerName, int handle,
                          const glm::dvec3 corners[3], int colourNumber);
    static bool exportLayers(const CProject& project, std::string basePath,
                             const std::vector<const CTriangleLayer*>& layers,
                             const CBoundingBox& box, bool flipYZ);
};
