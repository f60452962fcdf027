#include "model/CLayerSpatialIndex.h"

#include <algorithm>
#include <cmath>

namespace
{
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
    double minX = std::numeric_limits<double>::max(), maxX = std::numeric_limits<double>::lowest();
    double minZ = minX, maxZ = maxX, minY = minX, maxY = maxX;
    size_t count = 0;
    for (const CTriangle& t : triangles)
    {
        if (!validCorners(t, nv))
            continue;
        ++count;
        for (int idx : {t.a, t.b, t.c})
        {
            const glm::vec3& p = vertices[static_cast<size_t>(idx)];
            minX = std::min<double>(minX, p.x);
            maxX = std::max<double>(maxX, p.x);
            minY = std::min<double>(minY, p.y);
            maxY = std::max<double>(maxY, p.y);
            minZ = std::min<double>(minZ, p.z);
            maxZ = std::max<double>(maxZ, p.z);
        }
    }
    if (count == 0 || !std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minZ) ||
        !std::isfinite(maxZ))
        return;
    m_triangleCount = count;
    m_minY = minY;
    m_maxY = maxY;

    // Footprints are grown a little so that rounding in the ray test never
    // puts a hit outside the bins of its triangle.
    const double extent = std::max({maxX - minX, maxZ - minZ, std::fabs(minX), std::fabs(maxX),
                                    std::fabs(minZ), std::fabs(maxZ), 1.0});
    const double grow = extent * 1e-6;
    minX -= 2 * grow;
    minZ -= 2 * grow;
    maxX += 2 * grow;
    maxZ += 2 * grow;
    const double w = maxX - minX, dd = maxZ - minZ;
    // About two triangles per bin, bins roughly square.
    const double target = std::max(1.0, static_cast<double>(count) / 2.0);
    int nx = static_cast<int>(std::ceil(std::sqrt(target * w / dd)));
    nx = std::clamp(nx, 1, 4096);
    int nz = static_cast<int>(std::ceil(target / nx));
    nz = std::clamp(nz, 1, 4096);
    m_nx = nx;
    m_nz = nz;
    m_minX = minX;
    m_minZ = minZ;
    m_binW = w / nx;
    m_binD = dd / nz;

    const size_t bins = static_cast<size_t>(nx) * static_cast<size_t>(nz);
    std::vector<int> ranges;   // per triangle: colLo, colHi, rowLo, rowHi
    ranges.resize(triangles.size() * 4, -1);
    m_offsets.assign(bins + 1, 0);
    auto binOf = [](double v, int n) {
        int i = static_cast<int>(v);
        return i < 0 ? 0 : (i >= n ? n - 1 : i);
    };
    const double invW = 1.0 / m_binW, invD = 1.0 / m_binD;
    for (size_t i = 0; i < triangles.size(); ++i)
    {
        const CTriangle& t = triangles[i];
        if (!validCorners(t, nv))
            continue;
        const glm::vec3& a = vertices[static_cast<size_t>(t.a)];
        const glm::vec3& b = vertices[static_cast<size_t>(t.b)];
        const glm::vec3& c = vertices[static_cast<size_t>(t.c)];
        const double x0 = std::min({a.x, b.x, c.x}) - grow, x1 = std::max({a.x, b.x, c.x}) + grow;
        const double z0 = std::min({a.z, b.z, c.z}) - grow, z1 = std::max({a.z, b.z, c.z}) + grow;
        int* rg = &ranges[i * 4];
        rg[0] = binOf((x0 - minX) * invW, nx);
        rg[1] = binOf((x1 - minX) * invW, nx);
        rg[2] = binOf((z0 - minZ) * invD, nz);
        rg[3] = binOf((z1 - minZ) * invD, nz);
        for (int row = rg[2]; row <= rg[3]; ++row)
            for (int col = rg[0]; col <= rg[1]; ++col)
                ++m_offsets[static_cast<size_t>(row) * nx + col + 1];
    }
    for (size_t k = 0; k < bins; ++k)
        m_offsets[k + 1] += m_offsets[k];
    m_items.resize(m_offsets[bins]);
    std::vector<uint32_t> fill(m_offsets.begin(), m_offsets.end() - 1);
    for (size_t i = 0; i < triangles.size(); ++i)
    {
        const int* rg = &ranges[i * 4];
        if (rg[0] < 0)
            continue;
        for (int row = rg[2]; row <= rg[3]; ++row)
            for (int col = rg[0]; col <= rg[1]; ++col)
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
