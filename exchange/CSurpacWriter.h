#pragma once

#include <ctime>
#include <string>

class CBorehole;
class CCrossSection;
class CExportFile;
class CGrid;
class CProject;
class CTriangleLayer;
class CTriangleMesh;

// Surpac ASCII writers: a string file (".str") of points and, for surfaces
// and grids, a DTM file (".dtm") of triangles that refer to the string
// file's records. Every surface or grid point is a one-point segment (a point
// record and a separator record), so point i is record 2i + 1.
//
// The header line carries the local date of 'when' ("3-December-2013").
// Each writer answers false when a file could not be opened or completely
// written; a refused string file means no DTM file is written.
class CSurpacWriter
{
public:
    virtual ~CSurpacWriter() = default;

    static bool exportMesh(const CProject& project, std::string basePath, const CTriangleMesh& mesh,
                           bool flipYZ, std::time_t when = std::time(nullptr));
    static bool exportLayer(const CProject& project, std::string basePath,
                            const CTriangleLayer& layer, bool flipYZ,
                            std::time_t when = std::time(nullptr));
    // Grid nodes are written at their absolute easting and northing.
    static bool exportGrid(const CProject& project, std::string basePath, const CGrid& grid,
                           std::time_t when = std::time(nullptr));

    // String file only: string k holds the cut line of unit k, one segment
    // (closed by a separator record) per polyline its segments join into
    // (CSegmentChains), the unit's source name on each segment's first
    // point; a unit without a line gives a lone separator record.
    static bool exportCrossSection(const CProject& project, std::string basePath,
                                   const CCrossSection& section, std::time_t when = std::time(nullptr));
    // String file only: unit i's top point with its source name as string i.
    static bool exportBorehole(const CProject& project, std::string basePath,
                               const CBorehole& borehole, std::time_t when = std::time(nullptr));

    // The halves of exportMesh and exportLayer; each appends its extension.
    static bool writeMeshStrings(const CProject& project, std::string path,
                                 const CTriangleMesh& mesh, bool flipYZ, std::time_t when);
    static bool writeMeshDTM(std::string path, const CTriangleMesh& mesh);
    static bool writeLayerStrings(const CProject& project, std::string path,
                                  const CTriangleLayer& layer, bool flipYZ, std::time_t when);
    static bool writeLayerDTM(std::string path, const CTriangleLayer& layer);

    // "day-Month-year" of the local date, without a leading zero, the month
    // in full English whatever the locale.
    static std::string dateText(std::time_t when);

    // Record lines shared with the section and borehole string files.
    static void writeHeader(CExportFile& out, const std::string& name, std::time_t when);
    static void writeSeparator(CExportFile& out);
    static void writeEnd(CExportFile& out);
    // "n, y, x, z" (the final "," and any description follow).
    static void writePointStart(CExportFile& out, long long stringNumber, double y, double x,
                                double z);

private:
    static void writeLayerPoints(const CProject& project, CExportFile& out,
                                 const CTriangleLayer& layer, bool flipYZ);
    // The two head lines of a DTM file written for the string file at path.
    static void writeDTMHead(CExportFile& out, const std::string& dtmPath);
    static void writeObjectStart(CExportFile& out, long long object);
    // The triangle records of one layer whose points start at point number
    // first, numbered from 1, corners in the order C, B, A.
    static void writeLayerTriangles(CExportFile& out, const CTriangleLayer& layer, long long first);
};
