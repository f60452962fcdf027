#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "model/CBoundingBox.h"
#include "model/CColourRamp.h"
#include "model/CCutPoint.h"
#include "model/GLMeshHandles.h"

class CConfiguration;
class IDisplay;
class CPlane;
class CProject;

// One regular elevation grid of the scene, read from an Esri ASCII grid
// ("asc") or a Surfer ASCII grid (any other extension, in practice "grd").
// Node (r, c) lies at easting xll + c dx and northing yll + r dy; row 0 is the
// southernmost row. A node is valid when its value is not exactly noData, a
// cell (r, c) .. (r + 1, c + 1) when all four corners are valid. Every valid
// cell is shown as two triangles with vertices of their own; the triangles of
// the k-th valid cell (row by row, column by column) have the identities 2k
// and 2k + 1.
//
// The grid owns its rows, GL objects and colour texture (made and freed
// through its display, see IDisplay); the container calls reset() (which
// deletes the GL objects) before it deletes a grid, so the destructor makes
// no GL call.
class CGrid
{
public:
    CGrid();
    virtual ~CGrid();
    CGrid(const CGrid&) = delete;
    CGrid& operator=(const CGrid&) = delete;

    void reset();

    // True when the text after the last "." is "asc" or "grd" (exact).
    static bool isGridFile(const std::string& path);

    // Reads the file; true when all nrows x ncols values were read. On any
    // failure after the file was opened the grid is reset and the reason is
    // logged at error level.
    bool loadFile(const std::string& path);
    // The three reader steps over the NUL-terminated file text; the value
    // reader continues where the header reader stopped.
    bool readEsriHeader(const char* text);
    bool readSurferHeader(const char* text);
    bool tokenizeGridBuffer(const char* text);

    void getCentre(double& x, double& y, double& z) const;

    // --- geometry, buffers and colours -------------------------------------
    bool getCellCorners(glm::vec3& p1, glm::vec3& p2, glm::vec3& p3, glm::vec3& p4, int row,
                        int col) const;
    bool getCellCornersSpan(glm::vec3& p1, glm::vec3& p2, glm::vec3& p3, glm::vec3& p4, int row,
                            int col, int rowSpan, int colSpan) const;
    // Builds triangles, box and (with a display whose context is current)
    // the buffers.
    bool createGeometry();
    // The vertex lists of the geometry: six vertices per valid cell in build
    // order; also sets triangleCount and the box. Needs no GL context.
    void buildGeometryLists(std::vector<float>& positions, std::vector<float>& colours,
                            std::vector<float>& normals, std::vector<unsigned int>& indices);
    // Per-vertex colours from the grid's ramp, in the vertex order of the
    // geometry (three floats per vertex).
    void buildRampColours(std::vector<float>& colours) const;
    bool updateBuffers(int base, const std::vector<float>& positions,
                       const std::vector<float>& colours, const std::vector<float>& normals,
                       const std::vector<unsigned int>& indices);
    bool updateColourBuffer(int base, const std::vector<float>& colours);
    void setColourRamp(const CColourRamp* ramp);
    void setColour(int red, int green, int blue);
    void deleteBuffers();

    // --- ray and plane intersection -----------------------------------------
    // First cell in row order (both triangles of a cell tested, first one
    // first) hit by the one-sided ray test; stores the hit in lastHit and
    // returns the cell's row, or -1. With transformed set each corner's y is
    // (y + explPos x explosion) x exaggeration.
    int intersectRay(const glm::vec3& o, const glm::vec3& d, bool transformed, double explosion,
                     float exaggeration);
    // The same answer by visiting every cell (reference for tests and
    // benchmarks).
    int intersectRayScan(const glm::vec3& o, const glm::vec3& d, bool transformed,
                         double explosion, float exaggeration);
    void rayPlanePoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                       const glm::vec3& o, const glm::vec3& d);
    // Cuts one triangle with the plane, appending its cut points (with the
    // plane's point A and the identifier).
    void intersectPlane(const CPlane& plane, const glm::vec3& pa, const glm::vec3& pb,
                        const glm::vec3& pc, std::vector<CCutPoint>& points, int id);
    // Cuts the valid cells in build order with the plane, appending cut points
    // (triangle identities 2k and 2k + 1). Visits only the cells the segment
    // crosses; nothing for a hidden grid. Returns the number appended.
    size_t cutWithPlane(const CPlane& plane, std::vector<CCutPoint>& points);
    // The same by visiting every valid cell (reference).
    size_t cutWithPlaneScan(const CPlane& plane, std::vector<CCutPoint>& points);

    // Build-order number k of valid cell (row, col), or -1 for an invalid cell.
    int validCellIndex(int row, int col);

    // Reference position (R, H) the scene coordinates are relative to.
    void getReference(double& refR, double& refH) const;

    // --- fields --------------------------------------------------------------
    // The display the grid is drawn on; null: none (no GL objects).
    IDisplay* canvas = nullptr;
    CConfiguration* configuration = nullptr;
    CProject* project = nullptr;
    CColourRamp colourRamp;
    int ncols = 0;
    int nrows = 0;
    int triangleCount = 0;
    double xll = 0.0;
    double yll = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    double noData = -9999.0;
    bool valuesLoaded = false;
    double zmin = 999999.0;
    double zmax = -999999.0;
    bool isSurfer = true;
    bool render = true;
    std::string name;
    std::string nameInFile;
    std::string filePath;
    glm::vec3 lastHit{0.0f};
    int explPos = 0;
    bool perVertexColour = false;
    int presetID = -1;
    std::vector<std::vector<double>> rows;
    // Vertex array, position, colour, normal and index buffers and the
    // texture of the single colour (0 = none).
    GLMeshHandles gl;
    int geometryBuilt = 0;
    int r = 255;
    int g = 255;
    int b = 255;
    CBoundingBox box;

private:
    // Header checks, each logging why it refuses: at least one column and
    // one row; every node within the range of a float.
    bool validSize() const;
    bool finiteExtent() const;
    bool isValidNode(int row, int col) const { return rows[row][col] != noData; }
    // x and z of node (row, col) relative to the reference, as floats.
    float nodeX(int col, double refR) const;
    float nodeZ(int row, double refH) const;
    // Tests both triangles of a cell; sets lastHit on a hit.
    bool rayHitsCell(int row, int col, const glm::vec3& o, const glm::vec3& d, bool transformed,
                     double explosion, float exaggeration);
    // The vertex array and its four buffers (not the colour texture).
    void deleteGeometryBuffers();
    void cutCell(const CPlane& plane, int row, int col, int k, std::vector<CCutPoint>& points);
    void buildCellIndex();
    void dropCellIndex();

    // Build-order numbers of the valid cells, built on first use.
    std::vector<int> m_cellIndex;
    bool m_cellIndexBuilt = false;
    // Elevation range of the valid nodes (empty when min > max) and the number
    // of extra cells the fast probes visit around their path, both built with
    // the cell index.
    double m_yMin = 1.0;
    double m_yMax = 0.0;
    double m_marginCells = 1.0;
};
