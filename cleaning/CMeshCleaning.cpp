#include "cleaning/CMeshCleaning.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>

#include <glm/geometric.hpp>

#include "model/CTriangleLayer.h"
#include "model/IDisplay.h"
#include "model/CTriangleMesh.h"

namespace
{
bool isFinite(const glm::vec3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool hasRepeatedCorner(const CCleanMesh::Face& f)
{
    return f[0] == f[1] || f[1] == f[2] || f[2] == f[0];
}

// Cell of a uniform grid, for the close-vertex search.
struct CellKey
{
    std::int64_t x, y, z;
    bool operator==(const CellKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

std::uint64_t mixBits(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

// The cells of a hash grid, each a range of the vertices sorted by cell, in
// an open-addressing table. Most cells around a vertex are empty when the
// radius is small against the vertex spacing; a bit filter answers those
// without touching the table.
class CellTable
{
public:
    // order: vertex indices sorted by their key in keys.
    CellTable(const std::vector<CellKey>& keys, const std::vector<int>& order)
    {
        m_cells.reserve(order.size());
        for (size_t i = 0; i < order.size();)
        {
            size_t j = i + 1;
            while (j < order.size() && keys[order[j]] == keys[order[i]])
                ++j;
            m_cells.push_back(Cell{keys[order[i]], static_cast<int>(i), static_cast<int>(j)});
            i = j;
        }
        size_t slots = 16;
        while (slots < m_cells.size() * 2)
            slots *= 2;
        m_slotMask = slots - 1;
        m_slots.assign(slots, -1);
        // 8 to 16 filter bits per cell.
        m_filter.assign(slots / 8, 0);
        m_filterMask = slots * 8 - 1;
        for (size_t c = 0; c < m_cells.size(); ++c)
        {
            const std::uint64_t h = hash(m_cells[c].key);
            size_t slot = h & m_slotMask;
            while (m_slots[slot] >= 0)
                slot = (slot + 1) & m_slotMask;
            m_slots[slot] = static_cast<int>(c);
            const std::uint64_t bit = (h >> 24) & m_filterMask;
            m_filter[bit / 64] |= 1ull << (bit % 64);
        }
    }

    // The cells in key order, each a range [first, last) of the sorted
    // vertices.
    size_t cellCount() const { return m_cells.size(); }
    int first(size_t cell) const { return m_cells[cell].first; }
    int last(size_t cell) const { return m_cells[cell].last; }

    // The range [first, last) of the sorted vertices in the cell; false for
    // an empty cell.
    bool find(const CellKey& key, int& first, int& last) const
    {
        const std::uint64_t h = hash(key);
        const std::uint64_t bit = (h >> 24) & m_filterMask;
        if (!(m_filter[bit / 64] & (1ull << (bit % 64))))
            return false;
        for (size_t slot = h & m_slotMask; m_slots[slot] >= 0; slot = (slot + 1) & m_slotMask)
        {
            const Cell& cell = m_cells[static_cast<size_t>(m_slots[slot])];
            if (cell.key == key)
            {
                first = cell.first;
                last = cell.last;
                return true;
            }
        }
        return false;
    }

private:
    struct Cell
    {
        CellKey key;
        int first;
        int last;
    };

    static std::uint64_t hash(const CellKey& k)
    {
        return mixBits(static_cast<std::uint64_t>(k.x) ^
                       mixBits(static_cast<std::uint64_t>(k.y) ^ mixBits(static_cast<std::uint64_t>(k.z))));
    }

    std::vector<Cell> m_cells;
    std::vector<int> m_slots;
    std::vector<std::uint64_t> m_filter;
    size_t m_slotMask = 0;
    std::uint64_t m_filterMask = 0;
};

// Cells of the close-vertex search are as wide as the radius. A coordinate
// whose cell number would reach 2^52 lies where neighbouring floats are at
// least 2^27 radii apart, so any vertex closer than the radius has the very
// same value on that axis: such a coordinate is keyed by its own bits (past
// the range of cell numbers) and has no neighbour cells on that axis. So a
// far-away vertex (a no-data marker at 1e30, say) takes a cell of its own
// and the others keep cells of the radius's width, whatever the spread.
constexpr double kCellNumberLimit = 4503599627370496.0; // 2^52
constexpr std::int64_t kExactKeyBase = std::int64_t(1) << 60;

std::int64_t axisCell(float v, double radius, bool& exact)
{
    const double cell = std::floor(static_cast<double>(v) / radius);
    exact = !(std::fabs(cell) < kCellNumberLimit);
    if (!exact)
        return static_cast<std::int64_t>(cell);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return kExactKeyBase + bits;
}

} // namespace

// Moves vertices onto earlier ones closer than the radius (see
// mergeCloseVertices); answers how many moved. Only finite vertices take
// part. Candidates are found through a hash grid of cells as wide as the
// radius, so the 27 cells around a vertex hold every vertex that can be
// closer than the radius. Centres lie at least the radius apart, so each
// cell is searched from a bounded number of centres and the work stays
// linear for any radius. Stops early (answering -1) when the run is
// cancelled.
int CMeshCleaning::clusterVertices(std::vector<glm::vec3>& vertices, double radius)
{
    const size_t n = vertices.size();
    // Per vertex, bit a set: axis a is keyed by its exact value.
    std::vector<unsigned char> exactAxes(n, 0);
    auto cellOf = [radius, &exactAxes](size_t i, const glm::vec3& p) {
        bool ex = false, ey = false, ez = false;
        const CellKey key{axisCell(p.x, radius, ex), axisCell(p.y, radius, ey), axisCell(p.z, radius, ez)};
        exactAxes[i] = static_cast<unsigned char>((ex ? 1 : 0) | (ey ? 2 : 0) | (ez ? 4 : 0));
        return key;
    };

    // Vertices sorted by cell; each cell is a range of that order.
    std::vector<CellKey> keys(n);
    std::vector<int> order;
    order.reserve(n);
    for (size_t i = 0; i < n; ++i)
    {
        if (!isFinite(vertices[i]))
            continue;
        keys[i] = cellOf(i, vertices[i]);
        order.push_back(static_cast<int>(i));
    }
    std::sort(order.begin(), order.end(), [&keys](int a, int b) {
        const CellKey& ka = keys[a];
        const CellKey& kb = keys[b];
        if (ka.x != kb.x)
            return ka.x < kb.x;
        if (ka.y != kb.y)
            return ka.y < kb.y;
        if (ka.z != kb.z)
            return ka.z < kb.z;
        return a < b;
    });
    const CellTable cells(keys, order);
    // Each vertex's own cell, taken from the sorted order.
    std::vector<int> ownCell(n, -1);
    for (size_t c = 0; c < cells.cellCount(); ++c)
        for (int k = cells.first(c); k < cells.last(c); ++k)
            ownCell[static_cast<size_t>(order[static_cast<size_t>(k)])] = static_cast<int>(c);

    // done: visited as a centre, or moved.
    std::vector<char> done(n, 0);
    int moved = 0;
    for (size_t v = 0; v < n; ++v)
    {
        if ((v & 0xFFFF) == 0xFFFF && !reportStep(double(v) / double(n)))
            return -1;
        if (done[v] || !isFinite(vertices[v]))
            continue;
        done[v] = 1;
        const glm::vec3 centre = vertices[v];
        const CellKey c = keys[v];
        const std::int64_t rx = (exactAxes[v] & 1) ? 0 : 1;
        const std::int64_t ry = (exactAxes[v] & 2) ? 0 : 1;
        const std::int64_t rz = (exactAxes[v] & 4) ? 0 : 1;
        for (std::int64_t dx = -rx; dx <= rx; ++dx)
            for (std::int64_t dy = -ry; dy <= ry; ++dy)
                for (std::int64_t dz = -rz; dz <= rz; ++dz)
                {
                    int first = 0, last = 0;
                    if (dx == 0 && dy == 0 && dz == 0)
                    {
                        first = cells.first(static_cast<size_t>(ownCell[v]));
                        last = cells.last(static_cast<size_t>(ownCell[v]));
                    }
                    else if (!cells.find(CellKey{c.x + dx, c.y + dy, c.z + dz}, first, last))
                        continue;
                    for (int k = first; k < last; ++k)
                    {
                        const int w = order[static_cast<size_t>(k)];
                        if (done[w])
                            continue;
                        const glm::dvec3 d = glm::dvec3(vertices[w]) - glm::dvec3(centre);
                        if (std::sqrt(glm::dot(d, d)) < radius)
                        {
                            done[w] = 1;
                            vertices[w] = centre;
                            ++moved;
                        }
                    }
                }
    }
    return moved;
}

namespace
{
bool positionLess(const glm::vec3& a, const glm::vec3& b)
{
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

} // namespace

CMeshCleaning::CMeshCleaning() = default;

CMeshCleaning::~CMeshCleaning() = default;

void CMeshCleaning::setProgress(CleanProgress* progress, double runWork)
{
    m_progress = progress;
    m_cancelled = false;
    m_runGiven = runWork > 0.0;
    m_runWork = m_runGiven ? runWork : 0.0;
    m_workDone = 0.0;
    m_layerWork = 0.0;
    m_lastReported = 0.0;
    m_stepStart = 0.0;
    m_stepShare = 0.0;
}

double CMeshCleaning::workOf(const CTriangleLayer& layer)
{
    return static_cast<double>(layer.vertices.size()) + static_cast<double>(layer.triangles.size());
}

double CMeshCleaning::workOf(const CTriangleMesh& mesh)
{
    double work = 0.0;
    for (const CTriangleLayer* layer : mesh.layers)
        if (layer)
            work += workOf(*layer);
    return work;
}

void CMeshCleaning::beginCall(double work)
{
    if (m_runGiven)
        return;
    m_runWork = work;
    m_workDone = 0.0;
    m_lastReported = 0.0;
}

void CMeshCleaning::beginLayer(double work, const CleanParam& param, const std::string& name)
{
    m_layerWork = work;
    m_layerName = name;
    // Rough relative costs of the steps per element; the reduction
    // dominates wherever it runs.
    const bool runs[] = {param.mergeVertices,
                         param.removeDegenerateVertices,
                         param.removeDuplicateFaces,
                         param.removeDegenerateFaces,
                         param.removeUnreferencedVertices,
                         param.removeZeroAreaFaces,
                         param.reduceFaces,
                         true};
    const double costs[] = {3.0, 0.3, 1.0, 0.2, 0.3, 0.3, 20.0, 3.0};
    m_totalWeight = 0.0;
    for (int i = 0; i < static_cast<int>(Step::Count); ++i)
    {
        m_stepWeights[i] = runs[i] ? costs[i] : 0.0;
        m_totalWeight += m_stepWeights[i];
    }
    m_stepStart = 0.0;
    m_stepShare = 0.0;
}

bool CMeshCleaning::beginStep(Step step)
{
    double before = 0.0;
    for (int i = 0; i < static_cast<int>(step); ++i)
        before += m_stepWeights[i];
    m_stepStart = before / m_totalWeight;
    m_stepShare = m_stepWeights[static_cast<int>(step)] / m_totalWeight;
    return reportStep(0.0);
}

bool CMeshCleaning::reportStep(double fraction)
{
    if (m_cancelled)
        return false;
    if (!m_progress)
        return true;
    const double inLayer = m_stepStart + m_stepShare * std::clamp(fraction, 0.0, 1.0);
    double done = m_runWork > 0.0 ? (m_workDone + m_layerWork * inLayer) / m_runWork : 1.0;
    done = std::clamp(done, m_lastReported, 1.0);
    m_lastReported = done;
    if (!m_progress->update(done, m_layerName))
        m_cancelled = true;
    return !m_cancelled;
}

int CMeshCleaning::mergeCloseVertices(CCleanMesh& mesh, double radius)
{
    // A radius that is not above 0 (or NaN) brings no vertex closer than it.
    const int moved = radius > 0.0 ? clusterVertices(mesh.vertices, radius) : 0;
    if (moved < 0)
        return 0;

    // Vertices at equal positions become the first of them.
    const size_t n = mesh.vertices.size();
    std::vector<int> order;
    order.reserve(n);
    for (size_t i = 0; i < n; ++i)
        if (isFinite(mesh.vertices[i]))
            order.push_back(static_cast<int>(i));
    std::sort(order.begin(), order.end(), [&mesh](int a, int b) {
        const glm::vec3& pa = mesh.vertices[a];
        const glm::vec3& pb = mesh.vertices[b];
        if (pa != pb)
            return positionLess(pa, pb);
        return a < b;
    });
    std::vector<int> target(n);
    std::iota(target.begin(), target.end(), 0);
    std::vector<char> vertexGone(n, 0);
    bool anyGone = false;
    for (size_t i = 1; i < order.size(); ++i)
    {
        const int first = target[order[i - 1]];
        if (mesh.vertices[order[i]] == mesh.vertices[first])
        {
            target[order[i]] = first;
            vertexGone[order[i]] = 1;
            anyGone = true;
        }
    }
    if (!anyGone)
        return moved;

    // Faces take the kept vertices; those that this makes use one vertex
    // twice go (faces that did so before are the degenerate-face step's).
    std::vector<char> faceGone(mesh.faces.size(), 0);
    for (size_t i = 0; i < mesh.faces.size(); ++i)
    {
        CCleanMesh::Face& f = mesh.faces[i];
        const bool wasDegenerate = hasRepeatedCorner(f);
        for (int& v : f)
            v = target[static_cast<size_t>(v)];
        if (!wasDegenerate && hasRepeatedCorner(f))
            faceGone[i] = 1;
    }
    mesh.compact(faceGone, vertexGone);
    return moved;
}

int CMeshCleaning::removeDegenerateVertices(CCleanMesh& mesh)
{
    std::vector<char> vertexGone(mesh.vertices.size(), 0);
    int removed = 0;
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        if (!isFinite(mesh.vertices[i]))
        {
            vertexGone[i] = 1;
            ++removed;
        }
    if (removed == 0)
        return 0;
    std::vector<char> faceGone(mesh.faces.size(), 0);
    for (size_t i = 0; i < mesh.faces.size(); ++i)
        for (int v : mesh.faces[i])
            if (vertexGone[static_cast<size_t>(v)])
                faceGone[i] = 1;
    mesh.compact(faceGone, vertexGone);
    return removed;
}

int CMeshCleaning::removeDuplicateFaces(CCleanMesh& mesh)
{
    struct Entry
    {
        CCleanMesh::Face sorted;
        int index;
    };
    std::vector<Entry> entries(mesh.faces.size());
    for (size_t i = 0; i < mesh.faces.size(); ++i)
    {
        CCleanMesh::Face s = mesh.faces[i];
        std::sort(s.begin(), s.end());
        entries[i] = Entry{s, static_cast<int>(i)};
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.sorted != b.sorted)
            return a.sorted < b.sorted;
        return a.index < b.index;
    });
    std::vector<char> faceGone(mesh.faces.size(), 0);
    int removed = 0;
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].sorted == entries[i - 1].sorted)
        {
            faceGone[static_cast<size_t>(entries[i].index)] = 1;
            ++removed;
        }
    if (removed > 0)
        mesh.compact(faceGone, {});
    return removed;
}

int CMeshCleaning::removeDegenerateFaces(CCleanMesh& mesh)
{
    std::vector<char> faceGone(mesh.faces.size(), 0);
    int removed = 0;
    for (size_t i = 0; i < mesh.faces.size(); ++i)
        if (hasRepeatedCorner(mesh.faces[i]))
        {
            faceGone[i] = 1;
            ++removed;
        }
    if (removed > 0)
        mesh.compact(faceGone, {});
    return removed;
}

int CMeshCleaning::removeUnreferencedVertices(CCleanMesh& mesh)
{
    std::vector<char> vertexGone(mesh.vertices.size(), 1);
    for (const CCleanMesh::Face& f : mesh.faces)
        for (int v : f)
            vertexGone[static_cast<size_t>(v)] = 0;
    const int removed = static_cast<int>(std::count(vertexGone.begin(), vertexGone.end(), 1));
    if (removed > 0)
        mesh.compact({}, vertexGone);
    return removed;
}

int CMeshCleaning::removeZeroAreaFaces(CCleanMesh& mesh)
{
    std::vector<char> faceGone(mesh.faces.size(), 0);
    int removed = 0;
    for (size_t i = 0; i < mesh.faces.size(); ++i)
    {
        const CCleanMesh::Face& f = mesh.faces[i];
        const glm::dvec3 p0(mesh.vertices[static_cast<size_t>(f[0])]);
        const glm::dvec3 p1(mesh.vertices[static_cast<size_t>(f[1])]);
        const glm::dvec3 p2(mesh.vertices[static_cast<size_t>(f[2])]);
        const double doubleArea = glm::length(glm::cross(p1 - p0, p2 - p0));
        if (!(doubleArea > 0.0) || std::isinf(doubleArea))
        {
            faceGone[i] = 1;
            ++removed;
        }
    }
    if (removed > 0)
        mesh.compact(faceGone, {});
    return removed;
}

void CMeshCleaning::cleanMesh(CCleanMesh& mesh, const CleanParam& param, CleanResult& result)
{
    if (param.mergeVertices && beginStep(Step::Merge))
        result.merged = mergeCloseVertices(mesh, param.mergeRadius);
    if (param.removeDegenerateVertices && beginStep(Step::DegenerateVertices))
        result.degenerateVertices = removeDegenerateVertices(mesh);
    if (param.removeDuplicateFaces && beginStep(Step::DuplicateFaces))
        result.duplicateFaces = removeDuplicateFaces(mesh);
    if (param.removeDegenerateFaces && beginStep(Step::DegenerateFaces))
        result.degenerateFaces = removeDegenerateFaces(mesh);
    if (param.removeUnreferencedVertices && beginStep(Step::UnreferencedVertices))
        result.unreferencedVertices = removeUnreferencedVertices(mesh);
    if (param.removeZeroAreaFaces && beginStep(Step::ZeroAreaFaces))
        result.zeroAreaFaces = removeZeroAreaFaces(mesh);
    if (param.reduceFaces && beginStep(Step::Reduce))
        reduceFaces(mesh, param.finalSizePercent);
    result.verticesAfter = mesh.vertexCount();
    result.facesAfter = mesh.faceCount();
}

void CMeshCleaning::copyIn(const CTriangleLayer& layer, CCleanMesh& mesh)
{
    mesh.vertices = layer.vertices;
    mesh.faces.clear();
    mesh.faces.reserve(layer.triangles.size());
    for (const CTriangle& t : layer.triangles)
        if (layer.isValidTriangle(t))
            mesh.faces.push_back(CCleanMesh::Face{t.a, t.c, t.b});
}

void CMeshCleaning::writeBack(const CCleanMesh& mesh, CTriangleLayer& layer)
{
    layer.vertices.clear();
    layer.triangles.clear();
    layer.vertices.reserve(mesh.vertices.size());
    layer.triangles.reserve(mesh.faces.size());
    for (const glm::vec3& p : mesh.vertices)
        layer.addVertex(p);
    for (const CCleanMesh::Face& f : mesh.faces)
        layer.addTriangle(f[0], f[1], f[2]);
    layer.topologyBuilt = false;
    layer.invalidateSpatialIndex();
    layer.computeNormals(true);
}

void CMeshCleaning::cleanLayer(CTriangleLayer* layer, const CleanParam& param, CleanResult& result)
{
    if (!layer)
        return;
    beginCall(workOf(*layer));
    cleanOneLayer(*layer, param, result);
}

bool CMeshCleaning::cleanOneLayer(CTriangleLayer& layer, const CleanParam& param, CleanResult& result)
{
    if (m_cancelled)
        return false;
    const double work = workOf(layer);
    beginLayer(work, param, layer.name);
    CCleanMesh mesh;
    copyIn(layer, mesh);
    result.name = layer.name;
    result.verticesBefore = static_cast<int>(layer.vertices.size());
    result.facesBefore = static_cast<int>(layer.triangles.size());
    cleanMesh(mesh, param, result);
    // Past this point the layer changes; a cancel before leaves it as it was.
    if (!beginStep(Step::WriteBack))
        return false;
    writeBack(mesh, layer);
    // The old GL objects go before the new ones are made, with the scene's
    // context current (a side canvas may have left another one current). New
    // buffers carry plain corner colours, so a layer coloured by its ramp is
    // coloured again.
    if (layer.canvas)
        layer.canvas->makeContextCurrent();
    layer.deleteBuffers();
    layer.createBuffers();
    if (layer.perVertexColour)
        layer.applyColourRamp(nullptr);
    // The layer is done whatever this answers; a cancel stops the layers
    // after it.
    reportStep(1.0);
    m_workDone += work;
    return true;
}

void CMeshCleaning::cleanLayers(CTriangleMesh* mesh, const CleanParam& param, std::vector<CleanResult>& results)
{
    if (!mesh)
        return;
    beginCall(workOf(*mesh));
    const long count = static_cast<long>(mesh->layers.size());
#pragma omp for schedule(static)
    for (long i = 0; i < count; ++i)
    {
        CTriangleLayer* layer = mesh->layers[static_cast<size_t>(i)];
        const CleanParam options = param;
        CleanResult result;
        if (layer ? !cleanOneLayer(*layer, options, result) : m_cancelled)
            continue;
#pragma omp critical
        results.push_back(result);
    }
}
