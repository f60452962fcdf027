#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
// cell is shown as two triangles, (P1, P2, P3) and (P2, P4, P3) of its
// south-west, south-east, north-west and north-east corners; the triangles
// of the k-th valid cell (row by row, column by column) have the identities
// 2k and 2k + 1. Drawn, the triangles share a vertex per node and keep no
// normals (see CGridGeometry.cpp), so a grid keeps about 32 bytes a cell.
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
    // logged at error level. A grid whose import would need more memory
    // than the process has left (importBytes against MemoryBudget) is
    // refused from its header, before its values are read.
    bool loadFile(const std::string& path);
    // Memory an import of a grid of columns x rowCount nodes read from a
    // file of fileBytes takes at its peak: while reading, the file's text
    // and the values; once built, the values, the cell index and the GL
    // buffers (positions and ramp colours per node, the strips' indices),
    // whichever is more.
    static std::uint64_t importBytes(int columns, int rowCount, std::uint64_t fileBytes);
    // Bytes an imported grid keeps at most: per node its value, its
    // position and its colour (once coloured by a ramp); per cell its
    // build-order number and its strip indices (two for a cell whose
    // southern neighbour is valid, up to five for a cell alone).
    static constexpr std::uint64_t kValueBytes = sizeof(double);
    static constexpr std::uint64_t kNodeBufferBytes = 3 * sizeof(float) + 4;
    static constexpr std::uint64_t kCellBytes = 5 * sizeof(unsigned int) + sizeof(int);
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
    // Numbers the valid cells, sets triangleCount and the box and (with a
    // display whose context is current) makes and fills the buffers: one
    // vertex per node, three indices per triangle, no stored normals (see
    // CGridGeometry.cpp).
    bool createGeometry();
    // The geometry as plain lists, as it is uploaded: three floats per node
    // (node (r, c) is vertex r x ncols + c; a node without a value lies at
    // elevation 0 and belongs to no triangle) and the indices of triangle
    // strips, one per run of valid cells up a column of cells, each ended
    // by IDisplay::kStripEnd, whose triangles are the cells' (P1, P2, P3)
    // and (P2, P4, P3) (see CGridGeometry.cpp). Also sets triangleCount and
    // the box. Needs no GL context.
    void buildGeometryLists(std::vector<float>& positions, std::vector<unsigned int>& indices);
    // Per-node colours from the grid's ramp, red, green, blue and 255 per
    // node in vertex order (what a ramp uploads).
    std::vector<unsigned char> rampColours() const;
    // Uploads the geometry into the grid's buffers (block number base in
    // the error reports); false, with the error logged, on a GL error.
    bool updateBuffers(int base);
    // Uploads the ramp colours into the colour buffer.
    bool updateColourBuffer(int base);
    // Copies the ramp when one is given and colours every node by its
    // elevation from the grid's ramp.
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
    // Reads the header from the first bytes of the file and answers whether
    // the grid it announces can be imported: the file can hold its values
    // (valuesFitText) and the import fits in the memory left
    // (fitsInMemory); logs the refusal when not. True when the header cannot
    // be read (the full read then says why). Sets the size the header
    // announces (0 when none).
    bool headerFitsInMemory(const std::string& path, int& columns, int& rowCount);
    // Whether importBytes of the size and file fits in the memory left;
    // logs the refusal, naming the file, the size and the memory, when not.
    bool fitsInMemory(const std::string& path, std::uint64_t fileBytes, int columns, int rowCount) const;
    // Header checks, each logging why it refuses: no more nodes than the
    // draw calls can count and a list can hold, and no more than valueBytes
    // of text can hold; at least one column and one row; every node within
    // the range of a float.
    bool valuesFitText(std::uint64_t valueBytes) const;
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
    // Numbers the valid cells and finds the elevation range of the valid
    // nodes; for the geometry also triangleCount and the box. Parallel for
    // big grids.
    void buildCellIndex(bool geometry = false);
    void dropCellIndex();
    // Nodes of the grid, one vertex each.
    size_t vertexCount() const;
    // Where the strips of each column of cells begin among the indices,
    // and after the last column their number (needs the cell index).
    std::vector<size_t> stripOffsets() const;
    // Write the arrays of buildGeometryLists and rampColours into memory
    // of the right size (GL buffers while they are mapped); parallel for
    // big grids. fillIndices needs the cell index and the strip offsets.
    void fillPositions(float* positions) const;
    void fillIndices(unsigned int* indices, const std::vector<size_t>& offsets) const;
    void fillRampColours(unsigned char* rgba) const;

    // Build-order numbers of the valid cells ((nrows - 1) x (ncols - 1), -1
    // for an invalid cell), built with the geometry or on first use.
    std::unique_ptr<int[]> m_cellIndex;
    bool m_cellIndexBuilt = false;
    // Elevation range of the valid nodes (empty when min > max) and the number
    // of extra cells the fast probes visit around their path, both built with
    // the cell index.
    double m_yMin = 1.0;
    double m_yMax = 0.0;
    double m_marginCells = 1.0;
};
