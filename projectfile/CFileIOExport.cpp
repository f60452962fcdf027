// The export operations of CFileIO: each forwards to its writer.
#include "projectfile/CFileIO.h"

#include "exchange/CAsciiGridWriter.h"
#include "exchange/CCsvWriter.h"
#include "exchange/CDXFWriter.h"
#include "exchange/CGocadWriter.h"
#include "exchange/CObjWriter.h"
#include "exchange/CSurpacWriter.h"

// Hands each export to a static function of the writer class for its format and returns that
// writer's result unchanged, so success or failure is decided there. No member of CFileIO is used,
// and the project and the exported object pass through as const references. Meshes, layers and the
// OBJ scene take flipYZ; grids, cross-sections and boreholes have no such choice.
bool CFileIO::exportGocadMesh(const CProject& project, const std::string& basePath,
                              const CTriangleMesh& mesh, bool flipYZ)
{
    return CGocadWriter::exportMesh(project, basePath, mesh, flipYZ);
}

// Layers have their own writer function beside exportMesh, with the same path and flip arguments.
bool CFileIO::exportGocadLayer(const CProject& project, const std::string& basePath,
                               const CTriangleLayer& layer, bool flipYZ)
{
    return CGocadWriter::exportLayer(project, basePath, layer, flipYZ);
}

// A caller that flips its meshes cannot ask for the same here, so the two exports may differ in
// axis order.
bool CFileIO::exportGocadGrid(const CProject& project, const std::string& basePath, const CGrid& grid)
{
    return CGocadWriter::exportGrid(project, basePath, grid);
}

bool CFileIO::exportSurpacMesh(const CProject& project, const std::string& basePath,
                               const CTriangleMesh& mesh, bool flipYZ)
{
    return CSurpacWriter::exportMesh(project, basePath, mesh, flipYZ);
}

bool CFileIO::exportSurpacLayer(const CProject& project, const std::string& basePath,
                                const CTriangleLayer& layer, bool flipYZ)
{
    return CSurpacWriter::exportLayer(project, basePath, layer, flipYZ);
}

bool CFileIO::exportSurpacGrid(const CProject& project, const std::string& basePath, const CGrid& grid)
{
    return CSurpacWriter::exportGrid(project, basePath, grid);
}

// One writer serves two kinds of output, and surfer chooses between them. Neither the flag nor
// basePath is altered on the way, so no file extension is added here.
bool CFileIO::exportGrid(const CProject& project, const std::string& basePath, const CGrid& grid,
                         bool surfer)
{
    return CAsciiGridWriter::exportGrid(project, basePath, grid, surfer);
}

bool CFileIO::exportDXFMesh(const CProject& project, const std::string& basePath,
                            const CTriangleMesh& mesh, bool flipYZ)
{
    return CDXFWriter::exportMesh(project, basePath, mesh, flipYZ);
}

bool CFileIO::exportDXFLayer(const CProject& project, const std::string& basePath,
                             const CTriangleLayer& layer, bool flipYZ)
{
    return CDXFWriter::exportLayer(project, basePath, layer, flipYZ);
}

// Like the other grid exports it has no flip argument, although the DXF mesh and layer exports do.
bool CFileIO::exportDXFGrid(const CProject& project, const std::string& basePath, const CGrid& grid)
{
    return CDXFWriter::exportGrid(project, basePath, grid);
}

// Takes a path where the other single-object exports take a base path; it reaches the writer
// exactly as given.
bool CFileIO::exportOBJ(const CProject& project, const std::string& path, const CTriangleMesh& mesh,
                        bool flipYZ)
{
    return CObjWriter::exportOBJ(project, path, mesh, flipYZ);
}

// No mesh is passed: the writer receives the project as a whole and has to find there what to
// export. The caller supplies a prefix instead of a path.
bool CFileIO::exportOBJScene(const CProject& project, const std::string& prefix, bool flipYZ)
{
    return CObjWriter::exportOBJScene(project, prefix, flipYZ);
}

// Cross-sections and boreholes go out in pairs of functions, one pair each for Gocad, Surpac, CSV
// and DXF. A further format for them would need both halves.
bool CFileIO::exportGocadCrossSection(const CProject& project, const std::string& basePath,
                                      const CCrossSection& section)
{
    return CGocadWriter::exportCrossSection(project, basePath, section);
}

bool CFileIO::exportGocadBorehole(const CProject& project, const std::string& basePath,
                                  const CBorehole& borehole)
{
    return CGocadWriter::exportBorehole(project, basePath, borehole);
}

bool CFileIO::exportSurpacCrossSection(const CProject& project, const std::string& basePath,
                                       const CCrossSection& section)
{
    return CSurpacWriter::exportCrossSection(project, basePath, section);
}

bool CFileIO::exportSurpacBorehole(const CProject& project, const std::string& basePath,
                                   const CBorehole& borehole)
{
    return CSurpacWriter::exportBorehole(project, basePath, borehole);
}

// The CSV writer is called here for cross-sections and boreholes, not for meshes, layers or grids.
bool CFileIO::exportCSVCrossSection(const CProject& project, const std::string& basePath,
                                    const CCrossSection& section)
{
    return CCsvWriter::exportCrossSection(project, basePath, section);
}

bool CFileIO::exportCSVBorehole(const CProject& project, const std::string& basePath,
                                const CBorehole& borehole)
{
    return CCsvWriter::exportBorehole(project, basePath, borehole);
}

bool CFileIO::exportDXFCrossSection(const CProject& project, const std::string& basePath,
                                    const CCrossSection& section)
{
    return CDXFWriter::exportCrossSection(project, basePath, section);
}

// The result carries no reason for a failure, unlike writeDocument; the caller learns just true or
// false.
bool CFileIO::exportDXFBorehole(const CProject& project, const std::string& basePath,
                                const CBorehole& borehole)
{
    return CDXFWriter::exportBorehole(project, basePath, borehole);
}
