#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

class CBorehole;
class CCrossSection;
class CExportFile;
class CGrid;
class CProject;
class CTriangle;
class CTriangleLayer;
class CTriangleMesh;

// GOCAD ASCII writers: TSurf of a triangle mesh (one object per layer), of
// one layer and of a grid; PLine of a cross section; Well of a borehole.
// Each export writes base path + its extension (".ts", ".wl") and answers
// false when the file could not be opened or completely written.
//
// Surface vertices are written in world coordinates, X first, then N and E
// when the mesh was read with its y-z flip set, else E and N. Grid nodes are
// written as easting, northing, value without a reference position.
class CGocadWriter
{
public:
    virtual ~CGocadWriter() = default;

    static bool exportMesh(const CProject& project, std::string basePath, const CTriangleMesh& mesh,
                           bool flipYZ);
    static bool exportLayer(const CProject& project, std::string basePath,
                            const CTriangleLayer& layer, bool flipYZ);
    // The project is not read; it is taken like the other writers take it.
    static bool exportGrid(const CProject& project, std::string basePath, const CGrid& grid);

    // One PLine object per unit: its points as VRTX lines (X, N, E), one SEG
    // line per pair of points, "END" and an empty line.
    static bool exportCrossSection(const CProject& project, std::string basePath,
                                   const CCrossSection& section);
    // base path + ".wl": WREF at the first unit's top point, one vertex and
    // marker per unit and, for layer orientation "Top", the drilled bottom.
    static bool exportBorehole(const CProject& project, std::string basePath,
                               const CBorehole& borehole);

    // The TSurf header block, from "GOCAD TSurf 1" to "TFACE". Colour
    // components are 0..1 and follow the file's number format (see
    // CExportFile::colour).
    static void writeTSurfHeader(CExportFile& out, const std::string& name, bool visible, float red,
                                 float green, float blue);
    // VRTX lines numbered from 1, TRGL lines (triangles whose corners lie
    // outside the vertex list are left out) and "END".
    static void writeTSurfBody(const CProject& project, CExportFile& out,
                               const std::vector<glm::vec3>& vertices,
                               const std::vector<CTriangle>& triangles, bool flipYZ);
    // The PLine header block, from "GOCAD PLine 1" to "ILINE".
    static void writePLineHeader(CExportFile& out, const std::string& name, bool visible, float red,
                                 float green, float blue);
    // The Well header block (no colour line, no object keyword).
    static void writeWellHeader(CExportFile& out, const std::string& name, bool visible);

private:
    // Lines 1 to 4 of a header block: the first line, "HEADER {", the name
    // and the visibility.
    static void writeHeaderStart(CExportFile& out, const char* first, const std::string& name,
                                 bool visible);
    // A header block with its colour line, between the first line and the
    // object keyword.
    static void writeColouredHeader(CExportFile& out, const char* first, const char* last,
                                    const std::string& name, bool visible, float red, float green,
                                    float blue);
    // "}" and the coordinate-system block up to "END_ORIGINAL_COORDINATE_SYSTEM".
    static void writeCoordinateSystem(CExportFile& out);
    static void writeLayer(const CProject& project, CExportFile& out, const CTriangleLayer& layer,
                           bool flipYZ);
};
