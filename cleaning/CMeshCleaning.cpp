#include "cleaning/CMeshCleaning.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

#include <glm/geometric.hpp>

#include "model/CTriangleLayer.h"
#include "model/IDisplay.h"
#include "model/CTriangleMesh.h"
#include "model/CProgress.h"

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

// Moves vertices onto earlier ones closer than the radius (see
// mergeCloseVertices); answers how many moved. Only finite vertices take
// part. Candidates are found through a hash grid whose cells are at least
// as wide as the radius, so the 27 cells around a vertex hold every vertex
// that can be closer than the radius.
int clusterVertices(std::vector<glm::vec3>& vertices, double radius)
{
    const size_t n = vertices.size();
    double extent = 0.0;
    for (const glm::vec3& p : vertices)
        if (isFinite(p))
            extent = std::max({extent, std::fabs(double(p.x)), std::fabs(double(p.y)), std::fabs(double(p.z))});
    // Wider cells than the radius keep the cell numbers within 2^40 for any
    // radius; an infinite radius puts every vertex into cell 0.
    const double cellSize = std::max(radius, extent * std::ldexp(1.0, -40));
    auto cellOf = [cellSize](const glm::vec3& p) {
        return CellKey{static_cast<std::int64_t>(std::floor(p.x / cellSize)),
                       static_cast<std::int64_t>(std::floor(p.y / cellSize)),
                       static_cast<std::int64_t>(std::floor(p.z / cellSize))};
    };

    // Vertices sorted by cell; each cell is a range of that order.
    std::vector<CellKey> keys(n);
    std::vector<int> order;
    order.reserve(n);
    for (size_t i = 0; i < n; ++i)
    {
        if (!isFinite(vertices[i]))
            continue;
        keys[i] = cellOf(vertices[i]);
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
        if (done[v] || !isFinite(vertices[v]))
            continue;
        done[v] = 1;
        const glm::vec3 centre = vertices[v];
        const CellKey c = keys[v];
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy)
                for (std::int64_t dz = -1; dz <= 1; ++dz)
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

int CMeshCleaning::mergeCloseVertices(CCleanMesh& mesh, double radius)
{
    // A radius that is not above 0 (or NaN) brings no vertex closer than it.
    const int moved = radius > 0.0 ? clusterVertices(mesh.vertices, radius) : 0;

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
    // Progress by steps done; the reduction weighs as much as all others.
    const int steps = param.mergeVertices + param.removeDegenerateVertices + param.removeDuplicateFaces +
                      param.removeDegenerateFaces + param.removeUnreferencedVertices + param.removeZeroAreaFaces +
                      (param.reduceFaces ? 6 : 0);
    int done = 0;
    auto stepDone = [&](int weight) {
        done += weight;
        CProgress::report(static_cast<std::size_t>(done), static_cast<std::size_t>(steps));
    };
    if (param.mergeVertices)
    {
        result.merged = mergeCloseVertices(mesh, param.mergeRadius);
        stepDone(1);
    }
    if (param.removeDegenerateVertices)
    {
        result.degenerateVertices = removeDegenerateVertices(mesh);
        stepDone(1);
    }
    if (param.removeDuplicateFaces)
    {
        result.duplicateFaces = removeDuplicateFaces(mesh);
        stepDone(1);
    }
    if (param.removeDegenerateFaces)
    {
        result.degenerateFaces = removeDegenerateFaces(mesh);
        stepDone(1);
    }
    if (param.removeUnreferencedVertices)
    {
        result.unreferencedVertices = removeUnreferencedVertices(mesh);
        stepDone(1);
    }
    if (param.removeZeroAreaFaces)
    {
        result.zeroAreaFaces = removeZeroAreaFaces(mesh);
        stepDone(1);
    }
    if (param.reduceFaces)
    {
        reduceFaces(mesh, param.finalSizePercent);
        stepDone(6);
    }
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
    CCleanMesh mesh;
    copyIn(*layer, mesh);
    result.name = layer->name;
    result.verticesBefore = static_cast<int>(layer->vertices.size());
    result.facesBefore = static_cast<int>(layer->triangles.size());
    {
        CProgress::Task progress("");
        cleanMesh(mesh, param, result);
    }
    writeBack(mesh, *layer);
    // The old GL objects go before the new ones are made, with the scene's
    // context current (a side canvas may have left another one current). New
    // buffers carry plain corner colours, so a layer coloured by its ramp is
    // coloured again.
    if (layer->canvas)
        layer->canvas->makeContextCurrent();
    layer->deleteBuffers();
    layer->createBuffers();
    if (layer->perVertexColour)
        layer->applyColourRamp(nullptr);
}

void CMeshCleaning::cleanLayers(CTriangleMesh* mesh, const CleanParam& param, std::vector<CleanResult>& results)
{
    if (!mesh)
        return;
    const long count = static_cast<long>(mesh->layers.size());
    CProgress::Task progress("");
#pragma omp for schedule(static)
    for (long i = 0; i < count; ++i)
    {
        progress.part(static_cast<double>(i) / count, static_cast<double>(i + 1) / count);
        const CleanParam options = param;
        CleanResult result;
        cleanLayer(mesh->layers[static_cast<size_t>(i)], options, result);
#pragma omp critical
        results.push_back(result);
    }
}
