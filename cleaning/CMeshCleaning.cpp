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
    bool operator<(const CellKey& o) const
    {
        if (x != o.x)
            return x < o.x;
        if (y != o.y)
            return y < o.y;
        return z < o.z;
    }
};

// Cells of the close-vertex search are as wide as the radius. A coordinate
// whose cell number would reach 2^52 lies where neighbouring floats are at
// least 2^27 radii apart, so any vertex closer than the radius has the very
// same value on that axis: such a coordinate is keyed by its own bits (past
// the range of cell numbers). Its neighbour cells on that axis then hold
// only floats far more than a radius away, which the distance test turns
// down. So a far-away vertex (a no-data marker at 1e30, say) takes a cell
// of its own and the others keep cells of the radius's width, whatever the
// spread.
constexpr double kCellNumberLimit = 4503599627370496.0; // 2^52
constexpr std::int64_t kExactKeyBase = std::int64_t(1) << 60;

std::int64_t axisCell(float v, double radius)
{
    const double cell = std::floor(static_cast<double>(v) / radius);
    if (std::fabs(cell) < kCellNumberLimit)
        return static_cast<std::int64_t>(cell);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return kExactKeyBase + bits;
}

// Cell keys of the search: the three cell numbers as they are.
class WideKeys
{
public:
    using Key = CellKey;
    explicit WideKeys(double radius) : m_radius(radius) {}
    Key key(const glm::vec3& p) const
    {
        return Key{axisCell(p.x, m_radius), axisCell(p.y, m_radius), axisCell(p.z, m_radius)};
    }
    // The cell (x + dx, y + dy, z - 1) of the cell k = (x, y, z).
    static Key rowStart(const Key& k, int dx, int dy) { return Key{k.x + dx, k.y + dy, k.z - 1}; }
    // Whether n lies in the row of start and not past z + 1 of k.
    static bool inRow(const Key& n, const Key& start, const Key& k)
    {
        return n.x == start.x && n.y == start.y && n.z <= k.z + 1;
    }

private:
    double m_radius;
};

// The same cells as one 64-bit number when the cell numbers of all vertices
// span at most 63 bits together (every surface of sensible extent and
// radius): x, y and z as bit fields from the smallest number less one, so
// that the number orders as the cells do and a neighbour's field never
// leaves its bits. Half the bytes to sort and walk.
class PackedKeys
{
public:
    using Key = std::uint64_t;
    // False when the cells do not fit (a far-away vertex, a tiny radius).
    bool fit(const std::vector<glm::vec3>& vertices, const WideKeys& wide)
    {
        bool any = false;
        CellKey low{}, high{};
        for (const glm::vec3& p : vertices)
        {
            if (!isFinite(p))
                continue;
            const CellKey k = wide.key(p);
            if (!any)
                low = high = k;
            low = CellKey{std::min(low.x, k.x), std::min(low.y, k.y), std::min(low.z, k.z)};
            high = CellKey{std::max(high.x, k.x), std::max(high.y, k.y), std::max(high.z, k.z)};
            any = true;
        }
        auto bits = [](std::int64_t span) {
            int b = 0;
            while (b < 63 && (std::int64_t(1) << b) <= span)
                ++b;
            return b;
        };
        // One spare cell on each side of the range.
        const int bx = bits(high.x - low.x + 2), by = bits(high.y - low.y + 2), bz = bits(high.z - low.z + 2);
        if (bx + by + bz > 63)
            return false;
        m_low = CellKey{low.x - 1, low.y - 1, low.z - 1};
        m_yShift = bz;
        m_xShift = by + bz;
        m_zMask = (Key(1) << bz) - 1;
        m_wide = &wide;
        return true;
    }
    Key key(const glm::vec3& p) const
    {
        const CellKey k = m_wide->key(p);
        return (Key(k.x - m_low.x) << m_xShift) | (Key(k.y - m_low.y) << m_yShift) | Key(k.z - m_low.z);
    }
    Key rowStart(Key k, int dx, int dy) const
    {
        return k + (Key(std::int64_t(dx)) << m_xShift) + (Key(std::int64_t(dy)) << m_yShift) - 1;
    }
    bool inRow(Key n, Key start, Key k) const
    {
        return (n >> m_yShift) == (start >> m_yShift) && (n & m_zMask) <= (k & m_zMask) + 1;
    }

private:
    const WideKeys* m_wide = nullptr;
    CellKey m_low{};
    int m_xShift = 0, m_yShift = 0;
    Key m_zMask = 0;
};

// The vertices sorted by cell (then by number), each cell a range of them,
// and for each cell the other cells around it (of the 26 neighbours) that
// hold vertices. Built by walking the sorted cells with one cursor per row
// of neighbours (x + dx, y + dy), so every access runs forward through
// memory: the cost per vertex does not grow with the number of vertices,
// as the probes of a hash table do once it outgrows the caches.
class CellGrid
{
public:
    CellGrid(const std::vector<glm::vec3>& vertices, double radius)
    {
        const WideKeys wide(radius);
        PackedKeys packed;
        if (packed.fit(vertices, wide))
            build(vertices, packed);
        else
            build(vertices, wide);
    }

    size_t cellCount() const { return m_cellStart.size() - 1; }
    // The range [first, last) of the sorted vertices in the cell.
    int first(size_t cell) const { return m_cellStart[cell]; }
    int last(size_t cell) const { return m_cellStart[cell + 1]; }
    int vertex(int k) const { return m_vertices[static_cast<size_t>(k)]; }
    // The cells around the cell that hold vertices: [neighbourFirst,
    // neighbourLast) of neighbour().
    int neighbourFirst(size_t cell) const { return m_neighbourStart[cell]; }
    int neighbourLast(size_t cell) const { return m_neighbourStart[cell + 1]; }
    size_t neighbour(int k) const { return static_cast<size_t>(m_neighbours[static_cast<size_t>(k)]); }

private:
    template <class Keys>
    void build(const std::vector<glm::vec3>& points, const Keys& keys)
    {
        using Key = typename Keys::Key;
        struct Entry
        {
            Key key;
            int vertex;
        };
        std::vector<Entry> entries;
        entries.reserve(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            if (isFinite(points[i]))
                entries.push_back(Entry{keys.key(points[i]), static_cast<int>(i)});
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (!(a.key == b.key))
                return a.key < b.key;
            return a.vertex < b.vertex;
        });
        m_vertices.resize(entries.size());
        size_t cells = entries.empty() ? 0 : 1;
        for (size_t i = 1; i < entries.size(); ++i)
            cells += entries[i].key == entries[i - 1].key ? 0 : 1;
        std::vector<Key> cellKeys;
        cellKeys.reserve(cells);
        m_cellStart.reserve(cells + 1);
        for (size_t i = 0; i < entries.size(); ++i)
        {
            m_vertices[i] = entries[i].vertex;
            if (i == 0 || !(entries[i].key == entries[i - 1].key))
            {
                m_cellStart.push_back(static_cast<int>(i));
                cellKeys.push_back(entries[i].key);
            }
        }
        m_cellStart.push_back(static_cast<int>(entries.size()));
        entries = std::vector<Entry>();

        m_neighbourStart.assign(cells + 1, 0);
        // Cursor of row (dx, dy): the first cell not before (x + dx, y + dy,
        // z - 1) of the current cell (x, y, z). The targets rise with the
        // cells, so each cursor only moves forward.
        size_t cursor[9] = {};
        for (size_t c = 0; c < cells; ++c)
        {
            const Key k = cellKeys[c];
            for (int row = 0; row < 9; ++row)
            {
                const Key start = keys.rowStart(k, row / 3 - 1, row % 3 - 1);
                size_t& q = cursor[row];
                while (q < cells && cellKeys[q] < start)
                    ++q;
                for (size_t s = q; s < cells && keys.inRow(cellKeys[s], start, k); ++s)
                    if (s != c)
                        m_neighbours.push_back(static_cast<int>(s));
            }
            m_neighbourStart[c + 1] = static_cast<int>(m_neighbours.size());
        }
    }

    // The finite vertices by cell.
    std::vector<int> m_vertices;
    std::vector<int> m_cellStart;
    std::vector<int> m_neighbourStart;
    std::vector<int> m_neighbours;
};

} // namespace

// Moves vertices onto earlier ones closer than the radius (see
// mergeCloseVertices) and records in target where each one went; answers
// how many moved. Only finite vertices take part. A vertex's cell and the 26
// around it, each as wide as the radius, hold every vertex that can be
// closer than the radius. The vertices are still visited in their order, as
// the rule asks, but a vertex alone in its cell with no occupied cell around
// it (nearly every vertex when the radius is small against the spacing) is
// passed over without a look-up. Centres lie at least the radius apart, so
// each cell is searched from a bounded number of centres and the work stays
// linear for any radius. Stops early (answering -1) when the run is
// cancelled.
int CMeshCleaning::clusterVertices(std::vector<glm::vec3>& vertices, double radius, std::vector<int>& target)
{
    const size_t n = vertices.size();
    const CellGrid grid(vertices, radius);
    // Each vertex's cell, or -1 for one that has no vertex within reach
    // (alone in its cell, no occupied cell around) or is not finite.
    std::vector<int> cellOf(n, -1);
    for (size_t c = 0; c < grid.cellCount(); ++c)
        if (grid.last(c) - grid.first(c) > 1 || grid.neighbourLast(c) > grid.neighbourFirst(c))
            for (int k = grid.first(c); k < grid.last(c); ++k)
                cellOf[static_cast<size_t>(grid.vertex(k))] = static_cast<int>(c);

    // done: visited as a centre, or moved.
    std::vector<char> done(n, 0);
    int moved = 0;
    auto take = [&](int first, int last, const glm::vec3& centre, int v) {
        for (int k = first; k < last; ++k)
        {
            const int w = grid.vertex(k);
            if (done[static_cast<size_t>(w)])
                continue;
            const glm::dvec3 d = glm::dvec3(vertices[static_cast<size_t>(w)]) - glm::dvec3(centre);
            if (std::sqrt(glm::dot(d, d)) < radius)
            {
                done[static_cast<size_t>(w)] = 1;
                vertices[static_cast<size_t>(w)] = centre;
                target[static_cast<size_t>(w)] = v;
                ++moved;
            }
        }
    };
    for (size_t v = 0; v < n; ++v)
    {
        if ((v & 0xFFFF) == 0xFFFF && !reportStep(double(v) / double(n)))
            return -1;
        if (done[v])
            continue;
        done[v] = 1;
        const int cell = cellOf[v];
        if (cell < 0)
            continue;
        const glm::vec3 centre = vertices[v];
        const size_t c = static_cast<size_t>(cell);
        take(grid.first(c), grid.last(c), centre, static_cast<int>(v));
        for (int k = grid.neighbourFirst(c); k < grid.neighbourLast(c); ++k)
            take(grid.first(grid.neighbour(k)), grid.last(grid.neighbour(k)), centre, static_cast<int>(v));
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
    // Each vertex becomes the first vertex at its position: target.
    const size_t n = mesh.vertices.size();
    std::vector<int> target(n);
    std::iota(target.begin(), target.end(), 0);
    int moved = 0;
    if (radius > 0.0)
    {
        // A vertex at the position of another is closer than any radius, so
        // the clustering has already moved it onto the first of them (the
        // centre, visited before the others), and a moved vertex shares a
        // position only with its centre and the others moved there.
        moved = clusterVertices(mesh.vertices, radius, target);
        if (moved <= 0)
            return 0;
    }
    else
    {
        // A radius that is not above 0 (or NaN) brings no vertex closer
        // than it; vertices at equal positions still become one.
        struct Entry
        {
            glm::vec3 p;
            int index;
        };
        std::vector<Entry> entries;
        entries.reserve(n);
        for (size_t i = 0; i < n; ++i)
            if (isFinite(mesh.vertices[i]))
                entries.push_back(Entry{mesh.vertices[i], static_cast<int>(i)});
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.p != b.p)
                return positionLess(a.p, b.p);
            return a.index < b.index;
        });
        for (size_t i = 1; i < entries.size(); ++i)
            if (entries[i].p == entries[i - 1].p)
                target[static_cast<size_t>(entries[i].index)] = target[static_cast<size_t>(entries[i - 1].index)];
    }

    std::vector<char> vertexGone(n, 0);
    bool anyGone = false;
    for (size_t i = 0; i < n; ++i)
        if (target[i] != static_cast<int>(i))
        {
            vertexGone[i] = 1;
            anyGone = true;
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
