#include "model/CLayerSpatialIndex.h"

#include <algorithm>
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
} // namespace

bool CLayerSpatialIndex::matches(const std::vector<glm::vec3>& vertices,
                                 const std::vector<CTriangle>& triangles) const
{
    return m_vertexData == vertices.data() && m_vertexCount == vertices.size() &&
           m_triangleData == triangles.data() && m_triangleListSize == triangles.size();
}

void CLayerSpatialIndex::build(const std::vector<glm::vec3>& vertices,
                               const std::vector<CTriangle>& triangles)
{
    m_vertexData = vertices.data();
    m_vertexCount = vertices.size();
    m_triangleData = triangles.data();
    m_triangleListSize = triangles.size();
    m_triangleCount = 0;
    m_offsets.clear();
    m_items.clear();
    m_nx = m_nz = 0;
    m_minY = 1.0;
    m_maxY = 0.0;

    const size_t nv = vertices.size();
    const long nt = static_cast<long>(triangles.size());
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minZ = minX, maxZ = maxX, minY = minX, maxY = maxX;
    long count = 0;
    for (long i = 0; i < nt; ++i)
    {
        const CTriangle& t = triangles[static_cast<size_t>(i)];
        if (!validCorners(t, nv))
            continue;
        ++count;
        for (int idx : {t.a, t.b, t.c})
        {
            const glm::vec3& p = vertices[static_cast<size_t>(idx)];
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
        }
    }
    if (count == 0 || !std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minZ) ||
        !std::isfinite(maxZ))
        return;
    m_triangleCount = static_cast<size_t>(count);
    m_minY = minY;
    m_maxY = maxY;

    // Footprints are grown a little so that rounding in the ray test never
    // puts a hit outside the bins of its triangle.
    double x0 = minX, x1 = maxX, z0 = minZ, z1 = maxZ;
    const double extent = std::max({x1 - x0, z1 - z0, std::fabs(x0), std::fabs(x1), std::fabs(z0),
                                    std::fabs(z1), 1.0});
    const double grow = extent * 1e-6;
    x0 -= 2 * grow;
    z0 -= 2 * grow;
    x1 += 2 * grow;
    z1 += 2 * grow;
    const double w = x1 - x0, dd = z1 - z0;
    // About two triangles per bin, bins roughly square.
    const double target = std::max(1.0, static_cast<double>(count) / 2.0);
    int nx = static_cast<int>(std::ceil(std::sqrt(target * w / dd)));
    nx = std::clamp(nx, 1, kMaxBinsPerSide);
    int nz = static_cast<int>(std::ceil(target / nx));
    nz = std::clamp(nz, 1, kMaxBinsPerSide);
    m_nx = nx;
    m_nz = nz;
    m_minX = x0;
    m_minZ = z0;
    m_binW = w / nx;
    m_binD = dd / nz;

    // Per triangle the bin columns and rows its grown footprint covers
    // (first and last of each, 16 bits apiece); a first column of kNone
    // marks a triangle left out.
    struct Range
    {
        uint16_t colLo, colHi, rowLo, rowHi;
    };
    constexpr uint16_t kNone = 0xFFFF;
    std::vector<Range> ranges(triangles.size());
    auto binOf = [](double v, int n) {
        int i = static_cast<int>(v);
        return static_cast<uint16_t>(i < 0 ? 0 : (i >= n ? n - 1 : i));
    };
    const double invW = 1.0 / m_binW, invD = 1.0 / m_binD;
    for (long i = 0; i < nt; ++i)
    {
        const CTriangle& t = triangles[static_cast<size_t>(i)];
        Range& rg = ranges[static_cast<size_t>(i)];
        if (!validCorners(t, nv))
        {
            rg.colLo = kNone;
            continue;
        }
        const glm::vec3& a = vertices[static_cast<size_t>(t.a)];
        const glm::vec3& b = vertices[static_cast<size_t>(t.b)];
        const glm::vec3& c = vertices[static_cast<size_t>(t.c)];
        const double fx0 = std::min({a.x, b.x, c.x}) - grow, fx1 = std::max({a.x, b.x, c.x}) + grow;
        const double fz0 = std::min({a.z, b.z, c.z}) - grow, fz1 = std::max({a.z, b.z, c.z}) + grow;
        rg.colLo = binOf((fx0 - x0) * invW, nx);
        rg.colHi = binOf((fx1 - x0) * invW, nx);
        rg.rowLo = binOf((fz0 - z0) * invD, nz);
        rg.rowHi = binOf((fz1 - z0) * invD, nz);
    }

    // Counting and filling run in triangle order so that every bin lists
    // its triangles ascending.
    const size_t bins = static_cast<size_t>(nx) * static_cast<size_t>(nz);
    m_offsets.assign(bins + 1, 0);
    for (const Range& rg : ranges)
    {
        if (rg.colLo == kNone)
            continue;
        for (int row = rg.rowLo; row <= rg.rowHi; ++row)
            for (int col = rg.colLo; col <= rg.colHi; ++col)
                ++m_offsets[static_cast<size_t>(row) * nx + col + 1];
    }
    for (size_t k = 0; k < bins; ++k)
        m_offsets[k + 1] += m_offsets[k];
    m_items.resize(m_offsets[bins]);
    std::vector<uint32_t> fill(m_offsets.begin(), m_offsets.end() - 1);
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        const Range& rg = ranges[i];
        if (rg.colLo == kNone)
            continue;
        for (int row = rg.rowLo; row <= rg.rowHi; ++row)
            for (int col = rg.colLo; col <= rg.colHi; ++col)
                m_items[fill[static_cast<size_t>(row) * nx + col]++] = static_cast<int>(i);
    }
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
