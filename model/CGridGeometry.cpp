// Grid geometry: the build-order numbers of the valid cells, the triangles'
// GL buffers and the two colourings (single colour through a texture,
// per-vertex ramp colours).
//
// What is uploaded is kept small, since a grid of real elevation data has
// tens of millions of cells: one vertex per node (node (r, c) is vertex
// r x ncols + c) holding its position, and the triangles as strips, one per
// run of valid cells up a column of cells (northwards): (r, c), (r, c + 1),
// (r + 1, c), (r + 1, c + 1), (r + 2, c), ..., ended by
// IDisplay::kStripEnd. The strip's triangles are then the cells' (P1, P2,
// P3) and (P2, P4, P3), counter-clockwise seen from above, at about two
// indices a cell instead of six. No normals are stored: the programs take
// each triangle's normal from the plane of its corners (IDisplay::
// uploadPlaneStrips), which is the flat normal of the triangle. Ramp
// colours are one byte per channel per node. The arrays are written by
// parallel loops straight into the GL buffers (where the driver maps them),
// so nothing is built twice. Without a display whose context is current
// (batch use, unit tests) only the cell numbers, the count and the box are
// made.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <new>

#include <wx/log.h>

#include "model/CGrid.h"
#include "model/IDisplay.h"
#include "model/files/HugePages.h"
#include "model/WxUtf8.h"

namespace
{
// Below this many nodes the loops run on the calling thread alone: a team
// of threads costs more than such a grid takes.
constexpr long long kParallelNodes = 1 << 16;

// Per row of cells: its valid cells, their columns and the elevations of
// their corners; and the elevation range of the row's valid nodes.
struct RowStats
{
    int cells = 0;
    int firstCol = std::numeric_limits<int>::max();
    int lastCol = -1;
    double cornerLo = std::numeric_limits<double>::max();
    double cornerHi = std::numeric_limits<double>::lowest();
    double nodeLo = std::numeric_limits<double>::max();
    double nodeHi = std::numeric_limits<double>::lowest();
};
} // namespace

void CGrid::dropCellIndex()
{
    m_cellIndex.reset();
    m_cellIndexBuilt = false;
    m_yMin = 1.0;
    m_yMax = 0.0;
}

void CGrid::buildCellIndex(bool geometry)
{
    dropCellIndex();
    if (geometry)
    {
        triangleCount = 0;
        box.reset();
    }
    // Node positions are floats: allow for their rounding, in cells.
    double refR, refH;
    getReference(refR, refH);
    const double extent =
        std::max({std::fabs(xll - refR), std::fabs(xll - refR + ncols * dx), std::fabs(yll - refH),
                  std::fabs(yll - refH + nrows * dy)});
    const double cell = std::min(std::fabs(dx), std::fabs(dy));
    m_marginCells = 1.0;
    if (cell > 0.0 && std::isfinite(extent))
        m_marginCells += std::min(1e6, std::ceil(8.0 * 1.2e-7 * extent / cell));

    // Values that do not match the size (nothing read yet) make no cells.
    const int rowCount = static_cast<int>(rows.size()) == nrows ? nrows : 0;
    const int cols = ncols;
    const double blank = noData;
    const bool parallel = static_cast<long long>(rowCount) * cols >= kParallelNodes;
    std::vector<RowStats> stats(static_cast<size_t>(std::max(rowCount, 0)));
    if (rowCount >= 2 && cols >= 2)
    {
        const size_t cells = static_cast<size_t>(rowCount - 1) * static_cast<size_t>(cols - 1);
        m_cellIndex.reset(new int[cells]);
        adviseHugePages(m_cellIndex.get(), cells * sizeof(int));
    }

    // Each row of cells on its own: which cells are valid (numbered within
    // the row for now) and the ranges of the row.
#pragma omp parallel for schedule(static) if (parallel)
    for (int row = 0; row < rowCount; ++row)
    {
        RowStats& st = stats[static_cast<size_t>(row)];
        const double* a = rows[static_cast<size_t>(row)].data();
        for (int c = 0; c < cols; ++c)
            if (a[c] != blank)
            {
                st.nodeLo = std::min(st.nodeLo, a[c]);
                st.nodeHi = std::max(st.nodeHi, a[c]);
            }
        if (!m_cellIndex || row + 1 >= rowCount)
            continue;
        const double* above = rows[static_cast<size_t>(row) + 1].data();
        int* out = m_cellIndex.get() + static_cast<size_t>(row) * static_cast<size_t>(cols - 1);
        int k = 0;
        for (int c = 0; c + 1 < cols; ++c)
        {
            if (a[c] != blank && a[c + 1] != blank && above[c] != blank && above[c + 1] != blank)
            {
                out[c] = k++;
                st.firstCol = std::min(st.firstCol, c);
                st.lastCol = c;
                // The corners as the triangles hold them: floats.
                for (double v : {a[c], a[c + 1], above[c], above[c + 1]})
                {
                    st.cornerLo = std::min(st.cornerLo, static_cast<double>(static_cast<float>(v)));
                    st.cornerHi = std::max(st.cornerHi, static_cast<double>(static_cast<float>(v)));
                }
            }
            else
                out[c] = -1;
        }
        st.cells = k;
    }

    // The rows' first build-order numbers, the ranges of the whole grid.
    std::vector<int> first(stats.size(), 0);
    long long cells = 0;
    m_yMin = std::numeric_limits<double>::max();
    m_yMax = std::numeric_limits<double>::lowest();
    glm::vec3 lo(0.0f), hi(0.0f);
    bool anyCell = false;
    for (size_t row = 0; row < stats.size(); ++row)
    {
        const RowStats& st = stats[row];
        first[row] = static_cast<int>(cells);
        cells += st.cells;
        m_yMin = std::min(m_yMin, st.nodeLo);
        m_yMax = std::max(m_yMax, st.nodeHi);
        if (st.cells == 0)
            continue;
        const float x0 = nodeX(st.firstCol, refR), x1 = nodeX(st.lastCol + 1, refR);
        const float z0 = nodeZ(static_cast<int>(row), refH), z1 = nodeZ(static_cast<int>(row) + 1, refH);
        const glm::vec3 rowLo(std::min(x0, x1), static_cast<float>(st.cornerLo), std::min(z0, z1));
        const glm::vec3 rowHi(std::max(x0, x1), static_cast<float>(st.cornerHi), std::max(z0, z1));
        lo = anyCell ? glm::min(lo, rowLo) : rowLo;
        hi = anyCell ? glm::max(hi, rowHi) : rowHi;
        anyCell = true;
    }
    if (geometry)
    {
        if (anyCell)
        {
            box.extendByPoint(lo);
            box.extendByPoint(hi);
        }
        triangleCount = static_cast<int>(2 * cells);
    }

    // The numbers within each row become build-order numbers.
    if (m_cellIndex)
    {
#pragma omp parallel for schedule(static) if (parallel)
        for (int row = 0; row < rowCount - 1; ++row)
        {
            const int offset = first[static_cast<size_t>(row)];
            int* out = m_cellIndex.get() + static_cast<size_t>(row) * static_cast<size_t>(cols - 1);
            if (offset != 0)
                for (int c = 0; c + 1 < cols; ++c)
                    if (out[c] >= 0)
                        out[c] += offset;
        }
    }
    m_cellIndexBuilt = true;
}

int CGrid::validCellIndex(int row, int col)
{
    if (row < 0 || col < 0 || row + 1 >= nrows || col + 1 >= ncols)
        return -1;
    if (!m_cellIndexBuilt)
        buildCellIndex();
    if (!m_cellIndex)
        return -1;
    return m_cellIndex[static_cast<size_t>(row) * static_cast<size_t>(ncols - 1) + static_cast<size_t>(col)];
}

size_t CGrid::vertexCount() const
{
    return static_cast<size_t>(std::max(ncols, 0)) * static_cast<size_t>(std::max(nrows, 0));
}

void CGrid::fillPositions(float* positions) const
{
    double refR, refH;
    getReference(refR, refH);
    const int cols = ncols;
    const int rowCount = std::min(nrows, static_cast<int>(rows.size()));
    std::vector<float> xs(static_cast<size_t>(std::max(cols, 0)));
    for (int c = 0; c < cols; ++c)
        xs[static_cast<size_t>(c)] = nodeX(c, refR);
    const double blank = noData;
#pragma omp parallel for schedule(static) if (static_cast<long long>(rowCount) * cols >= kParallelNodes)
    for (int row = 0; row < rowCount; ++row)
    {
        const float z = nodeZ(row, refH);
        const double* v = rows[static_cast<size_t>(row)].data();
        float* out = positions + 3 * static_cast<size_t>(row) * static_cast<size_t>(cols);
        for (int c = 0; c < cols; ++c)
        {
            // A node without a value belongs to no triangle; it lies at 0.
            out[3 * c] = xs[static_cast<size_t>(c)];
            out[3 * c + 1] = v[c] != blank ? static_cast<float>(v[c]) : 0.0f;
            out[3 * c + 2] = z;
        }
    }
}

namespace
{
// Columns of cells one thread walks at once, row by row: the cell numbers
// of a row are read in runs this long.
constexpr int kColumnBlock = 64;

// The strips of each column of cells run down the rows: a run of cells with
// values is one strip, a cell without a value ends it. Walks the cell
// columns c0 .. c0 + width - 1 (at most kColumnBlock) of a cell index with
// cellCols columns and cellRows rows, and calls, per column k of the block,
// cell(k, row, first) for each cell with a value (first: it starts a run)
// and end(k) where a run ends, after the last row too. Counting the indices
// and writing them walk alike, so the counts always fit what is written.
template <class Cell, class End>
void walkStripRuns(const int* cellIndex, int cellCols, int cellRows, int c0, int width, Cell&& cell, End&& end)
{
    bool inRun[kColumnBlock] = {};
    for (int row = 0; row < cellRows; ++row)
    {
        const int* number = cellIndex + static_cast<size_t>(row) * static_cast<size_t>(cellCols) + c0;
        for (int k = 0; k < width; ++k)
        {
            if (number[k] >= 0)
            {
                cell(k, row, !inRun[k]);
                inRun[k] = true;
            }
            else if (inRun[k])
            {
                end(k);
                inRun[k] = false;
            }
        }
    }
    for (int k = 0; k < width; ++k)
        if (inRun[k])
            end(k);
}
} // namespace

std::vector<size_t> CGrid::stripOffsets() const
{
    const int cellCols = ncols - 1;
    const int cellRows = nrows - 1;
    std::vector<size_t> offsets(static_cast<size_t>(std::max(cellCols, 0)) + 1, 0);
    if (!m_cellIndex || cellCols <= 0 || cellRows <= 0)
        return offsets;
    const int blocks = (cellCols + kColumnBlock - 1) / kColumnBlock;
    // Indices of each column's strips: two for the first cell of a run, two
    // for each further cell, one to end the run.
#pragma omp parallel for schedule(static) if (static_cast<long long>(nrows) * ncols >= kParallelNodes)
    for (int block = 0; block < blocks; ++block)
    {
        const int c0 = block * kColumnBlock;
        const int width = std::min(kColumnBlock, cellCols - c0);
        size_t count[kColumnBlock] = {};
        walkStripRuns(
            m_cellIndex.get(), cellCols, cellRows, c0, width,
            [&count](int k, int, bool first) { count[k] += first ? 4 : 2; }, [&count](int k) { count[k] += 1; });
        for (int k = 0; k < width; ++k)
            offsets[static_cast<size_t>(c0 + k)] = count[k];
    }
    size_t total = 0;
    for (size_t& o : offsets)
    {
        const size_t n = o;
        o = total;
        total += n;
    }
    return offsets;
}

void CGrid::fillIndices(unsigned int* indices, const std::vector<size_t>& offsets) const
{
    const int cellCols = ncols - 1;
    const int cellRows = nrows - 1;
    if (!m_cellIndex || cellCols <= 0 || cellRows <= 0)
        return;
    const unsigned int cols = static_cast<unsigned int>(ncols);
    const int blocks = (cellCols + kColumnBlock - 1) / kColumnBlock;
#pragma omp parallel for schedule(static) if (static_cast<long long>(nrows) * ncols >= kParallelNodes)
    for (int block = 0; block < blocks; ++block)
    {
        const int c0 = block * kColumnBlock;
        const int width = std::min(kColumnBlock, cellCols - c0);
        unsigned int* out[kColumnBlock];
        for (int k = 0; k < width; ++k)
            out[k] = indices + offsets[static_cast<size_t>(c0 + k)];
        walkStripRuns(
            m_cellIndex.get(), cellCols, cellRows, c0, width,
            [&out, c0, cols](int k, int row, bool first) {
                // P1 and P2 start a run; P3 and P4 close each cell.
                const unsigned int p1 = static_cast<unsigned int>(row) * cols + static_cast<unsigned int>(c0 + k);
                if (first)
                {
                    *out[k]++ = p1;
                    *out[k]++ = p1 + 1;
                }
                *out[k]++ = p1 + cols;
                *out[k]++ = p1 + cols + 1;
            },
            [&out](int k) { *out[k]++ = IDisplay::kStripEnd; });
    }
}

void CGrid::fillRampColours(unsigned char* rgba) const
{
    const int cols = ncols;
    const int rowCount = std::min(nrows, static_cast<int>(rows.size()));
    const double blank = noData;
#pragma omp parallel for schedule(static) if (static_cast<long long>(rowCount) * cols >= kParallelNodes)
    for (int row = 0; row < rowCount; ++row)
    {
        const double* v = rows[static_cast<size_t>(row)].data();
        unsigned char* out = rgba + 4 * static_cast<size_t>(row) * static_cast<size_t>(cols);
        for (int c = 0; c < cols; ++c)
        {
            int cr = 0, cg = 0, cb = 0;
            // The elevation as the vertex holds it (a float).
            if (v[c] != blank)
                colourRamp.getColour(static_cast<float>(v[c]), cr, cg, cb);
            out[4 * c] = static_cast<unsigned char>(std::clamp(cr, 0, 255));
            out[4 * c + 1] = static_cast<unsigned char>(std::clamp(cg, 0, 255));
            out[4 * c + 2] = static_cast<unsigned char>(std::clamp(cb, 0, 255));
            out[4 * c + 3] = 255;
        }
    }
}

void CGrid::buildGeometryLists(std::vector<float>& positions, std::vector<unsigned int>& indices)
{
    buildCellIndex(true);
    box.update();
    const std::vector<size_t> offsets = stripOffsets();
    positions.assign(3 * vertexCount(), 0.0f);
    indices.assign(offsets.back(), 0u);
    fillPositions(positions.data());
    fillIndices(indices.data(), offsets);
}

std::vector<unsigned char> CGrid::rampColours() const
{
    std::vector<unsigned char> rgba(4 * vertexCount());
    fillRampColours(rgba.data());
    return rgba;
}

bool CGrid::createGeometry()
{
    geometryBuilt = 1;
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (display)
        display->generateBuffers(gl, false);
    try
    {
        buildCellIndex(true);
    }
    catch (const std::exception& e)
    {
        wxLogError(wxS("Error allocating memory: %s"), toWx(e.what()));
        dropCellIndex();
        triangleCount = 0;
        box.reset();
        deleteGeometryBuffers();
        return false;
    }
    if (triangleCount == 0 || !display)
    {
        box.update();
        return true;
    }
    if (updateBuffers(0))
    {
        box.update();
        return true;
    }
    deleteBuffers();
    return false;
}

bool CGrid::updateBuffers(int base)
{
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display || gl.vertexArray == 0)
        return false;
    const size_t vertices = vertexCount();
    const std::vector<size_t> offsets = stripOffsets();
    const IDisplay::UploadResult result =
        display->uploadPlaneStrips(gl, vertices, offsets.back(), [&](float* positions, unsigned int* indices) {
            fillPositions(positions);
            fillIndices(indices, offsets);
        });
    return IDisplay::checkSurfaceUpload(result, base, vertices * 3 * sizeof(float), 0,
                                        offsets.back() * sizeof(unsigned int));
}

bool CGrid::updateColourBuffer(int base)
{
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display || gl.vertexArray == 0)
        return false;
    const size_t vertices = vertexCount();
    return IDisplay::checkSurfaceUpload(
        display->uploadColourBytes(gl, vertices, [this](unsigned char* rgba) { fillRampColours(rgba); }), base, 0,
        vertices * 4, 0);
}

void CGrid::setColourRamp(const CColourRamp* ramp)
{
    if (ramp)
        colourRamp = *ramp;
    if (triangleCount > 0)
        updateColourBuffer(0);
}

void CGrid::setColour(int red, int green, int blue)
{
    r = red;
    g = green;
    b = blue;
    if (IDisplay* display = IDisplay::readyForGL(canvas))
        display->fillColourTexture(gl, static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                                   static_cast<unsigned char>(blue));
}

void CGrid::deleteBuffers()
{
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display)
        return;   // without a context there are no GL objects to delete
    display->releaseBuffers(gl);
    display->releaseTexture(gl);
}

void CGrid::deleteGeometryBuffers()
{
    if (IDisplay* display = IDisplay::readyForGL(canvas))
        display->releaseBuffers(gl);
}
