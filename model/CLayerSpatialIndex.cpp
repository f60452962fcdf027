#include "model/CLayerSpatialIndex.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace
{
// Bin columns and rows are kept in 16 bits while building.
constexpr int kMaxBinsPerSide = 4096;

inline bool validCorners(const CTriangle& t, size_t n)
{
    return t.a >= 0 && t.b >= 0 && t.c >= 0 && static_cast<size_t>(t.a) < n &&
           static_cast<size_t>(t.b) < n && static_cast<size_t>(t.c) < n;
}

// Where one triangle is listed: its level (kNone = left out), its first bin
// column and row on that level and how many more it spans each way.
struct Placement
{
    uint16_t col, row;
    uint8_t level, cols, rows, unused;
};
constexpr uint8_t kNone = 0xFF;

struct Extent
{
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minY = minX, maxY = maxX, minZ = minX, maxZ = maxX;
    bool finite = true;

    // Widens the extent to the point; a non-finite point marks it unusable.
    void add(const glm::vec3& p)
    {
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
};

// Extent of the whole vertex list (a superset of what the triangles use,
// and one sequential pass instead of three scattered reads per triangle).
Extent vertexExtent(const std::vector<glm::vec3>& vertices)
{
    Extent extent;
    for (const glm::vec3& p : vertices)
        extent.add(p);
    extent.finite = extent.finite && !vertices.empty();
    return extent;
}

// Extent of the corners of the valid triangles alone, for a vertex list
// that holds a point the index cannot take.
Extent triangleExtent(const std::vector<glm::vec3>& vertices, const std::vector<CTriangle>& triangles)
{
    Extent extent;
    bool any = false;
    for (const CTriangle& t : triangles)
    {
        if (!validCorners(t, vertices.size()))
            continue;
        any = true;
        for (int idx : {t.a, t.b, t.c})
            extent.add(vertices[static_cast<size_t>(idx)]);
    }
    extent.finite = extent.finite && any;
    return extent;
}
} // namespace

bool CLayerSpatialIndex::matches(const std::vector<glm::vec3>& vertices,
                                 const std::vector<CTriangle>& triangles) const
{
    return m_vertexData == vertices.data() && m_vertexCount == vertices.size() &&
           m_triangleData == triangles.data() && m_triangleListSize == triangles.size();
}

size_t CLayerSpatialIndex::entryCount() const
{
    size_t n = 0;
    for (const Level& level : m_levels)
        n += level.items.size();
    return n;
}

size_t CLayerSpatialIndex::memoryBytes() const
{
    size_t n = 0;
    for (const Level& level : m_levels)
        n += level.items.capacity() * sizeof(int) + level.offsets.capacity() * sizeof(uint32_t);
    return n;
}

void CLayerSpatialIndex::build(const std::vector<glm::vec3>& vertices,
                               const std::vector<CTriangle>& triangles)
{
    m_vertexData = vertices.data();
    m_vertexCount = vertices.size();
    m_triangleData = triangles.data();
    m_triangleListSize = triangles.size();
    m_triangleCount = 0;
    m_coarseTriangles = 0;
    m_levels.clear();
    m_nx = m_nz = 0;
    m_minY = 1.0;
    m_maxY = 0.0;
    // Triangle numbers are listed as int.
    if (triangles.empty() || triangles.size() > static_cast<size_t>(INT_MAX))
        return;

    Extent ext = vertexExtent(vertices);
    if (!ext.finite)
        ext = triangleExtent(vertices, triangles);
    if (!ext.finite)
        return;

    // Footprints are grown a little so that rounding in the ray test never
    // puts a hit outside the bins of its triangle.
    double x0 = ext.minX, x1 = ext.maxX, z0 = ext.minZ, z1 = ext.maxZ;
    const double extent = std::max({x1 - x0, z1 - z0, std::fabs(x0), std::fabs(x1), std::fabs(z0),
                                    std::fabs(z1), 1.0});
    const double grow = extent * 1e-6;
    x0 -= 2 * grow;
    z0 -= 2 * grow;
    x1 += 2 * grow;
    z1 += 2 * grow;
    const double w = x1 - x0, dd = z1 - z0;
    // About two triangles per bin, bins roughly square.
    const double target = std::max(1.0, static_cast<double>(triangles.size()) / 2.0);
    int nx = static_cast<int>(std::ceil(std::sqrt(target * w / dd)));
    nx = std::clamp(nx, 1, kMaxBinsPerSide);
    int nz = static_cast<int>(std::ceil(target / nx));
    nz = std::clamp(nz, 1, kMaxBinsPerSide);
    const double binW = w / nx, binD = dd / nz;

    // The pyramid: level k has bins of 2^k x 2^k level-0 bins, up to the
    // level of one bin.
    int topLevel = 0;
    while (((nx - 1) >> topLevel) > 0 || ((nz - 1) >> topLevel) > 0)
        ++topLevel;
    const int levelCount = topLevel + 1;

    // Where each triangle goes.
    const long nt = static_cast<long>(triangles.size());
    const size_t nv = vertices.size();
    std::vector<Placement> placements(triangles.size());
    const double invW = 1.0 / binW, invD = 1.0 / binD;
    auto binOf = [](double v, int n) {
        const int i = static_cast<int>(v);
        return i < 0 ? 0 : (i >= n ? n - 1 : i);
    };
    long valid = 0, coarse = 0;
    unsigned usedLevels = 0;
    for (long i = 0; i < nt; ++i)
    {
        const CTriangle& t = triangles[static_cast<size_t>(i)];
        Placement& pl = placements[static_cast<size_t>(i)];
        if (!validCorners(t, nv))
        {
            pl.level = kNone;
            continue;
        }
        const glm::vec3& a = vertices[static_cast<size_t>(t.a)];
        const glm::vec3& b = vertices[static_cast<size_t>(t.b)];
        const glm::vec3& c = vertices[static_cast<size_t>(t.c)];
        const double fx0 = std::min({a.x, b.x, c.x}) - grow, fx1 = std::max({a.x, b.x, c.x}) + grow;
        const double fz0 = std::min({a.z, b.z, c.z}) - grow, fz1 = std::max({a.z, b.z, c.z}) + grow;
        const int c0 = binOf((fx0 - x0) * invW, nx), c1 = binOf((fx1 - x0) * invW, nx);
        const int r0 = binOf((fz0 - z0) * invD, nz), r1 = binOf((fz1 - z0) * invD, nz);
        int level = 0;
        while ((c1 >> level) - (c0 >> level) >= CLayerSpatialIndex::kMaxSpan ||
               (r1 >> level) - (r0 >> level) >= CLayerSpatialIndex::kMaxSpan)
            ++level;
        pl.level = static_cast<uint8_t>(level);
        pl.col = static_cast<uint16_t>(c0 >> level);
        pl.row = static_cast<uint16_t>(r0 >> level);
        pl.cols = static_cast<uint8_t>((c1 >> level) - (c0 >> level));
        pl.rows = static_cast<uint8_t>((r1 >> level) - (r0 >> level));
        ++valid;
        coarse += level > 0;
        usedLevels |= 1u << level;
    }
    if (valid == 0)
        return;

    // Bins of the levels in use. Each bin's count goes to its own slot
    // first; after the running sum a slot holds the end of its bin.
    std::vector<Level> levels(static_cast<size_t>(levelCount));
    std::vector<uint32_t*> slots(static_cast<size_t>(levelCount), nullptr);
    for (int k = 0; k < levelCount; ++k)
    {
        Level& level = levels[static_cast<size_t>(k)];
        level.shift = k;
        level.nx = ((nx - 1) >> k) + 1;
        level.nz = ((nz - 1) >> k) + 1;
        level.binW = std::ldexp(binW, k);
        level.binD = std::ldexp(binD, k);
        if (usedLevels & (1u << k))
        {
            level.offsets.assign(static_cast<size_t>(level.nx) * static_cast<size_t>(level.nz) + 1, 0);
            slots[static_cast<size_t>(k)] = level.offsets.data();
        }
    }
    for (const Placement& pl : placements)
    {
        if (pl.level == kNone)
            continue;
        const Level& level = levels[pl.level];
        uint32_t* counts = slots[pl.level];
        for (int row = pl.row; row <= pl.row + pl.rows; ++row)
        {
            uint32_t* rowCounts = counts + static_cast<size_t>(row) * static_cast<size_t>(level.nx);
            for (int col = pl.col; col <= pl.col + pl.cols; ++col)
                ++rowCounts[col];
        }
    }
    // Entries per level are at most kMaxSpan^2 per triangle; a level that
    // would still pass 32-bit offsets leaves the layer to the plain scan.
    for (int k = 0; k < levelCount; ++k)
    {
        Level& level = levels[static_cast<size_t>(k)];
        if (level.offsets.empty())
            continue;
        const size_t bins = level.offsets.size() - 1;
        uint64_t sum = 0;
        for (size_t b = 0; b < bins; ++b)
        {
            sum += level.offsets[b];
            level.offsets[b] = static_cast<uint32_t>(sum);
        }
        if (sum > std::numeric_limits<uint32_t>::max())
            return;
        level.offsets[bins] = static_cast<uint32_t>(sum);
        level.items.resize(static_cast<size_t>(sum));
    }
    // Filled from the last triangle down, each bin from its end: every bin
    // lists its triangles ascending, and each slot ends at its bin's start.
    for (long i = nt - 1; i >= 0; --i)
    {
        const Placement& pl = placements[static_cast<size_t>(i)];
        if (pl.level == kNone)
            continue;
        Level& level = levels[pl.level];
        uint32_t* ends = level.offsets.data();
        int* items = level.items.data();
        for (int row = pl.row; row <= pl.row + pl.rows; ++row)
        {
            uint32_t* rowEnds = ends + static_cast<size_t>(row) * static_cast<size_t>(level.nx);
            for (int col = pl.col; col <= pl.col + pl.cols; ++col)
                items[--rowEnds[col]] = static_cast<int>(i);
        }
    }

    for (Level& level : levels)
        if (!level.offsets.empty())
            m_levels.push_back(std::move(level));
    m_coarseTriangles = static_cast<size_t>(coarse);
    m_triangleCount = static_cast<size_t>(valid);
    m_minX = x0;
    m_minZ = z0;
    m_nx = nx;
    m_nz = nz;
    m_minY = ext.minY;
    m_maxY = ext.maxY;
}

void CLayerSpatialIndex::candidatesAlongSegment(const glm::vec3& a, const glm::vec3& b, double pad,
                                                std::vector<int>& out) const
{
    out.clear();
    const glm::dvec3 o(a.x, 0.0, a.z);
    const glm::dvec3 d(static_cast<double>(b.x) - a.x, 0.0, static_cast<double>(b.z) - a.z);
    forBinsAlong(o, d, 0.0, 1.0, pad, [&out](const int* items, size_t n) {
        out.insert(out.end(), items, items + n);
        return true;
    });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}
