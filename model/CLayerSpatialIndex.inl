// Template members of CLayerSpatialIndex.
#include <algorithm>
#include <cmath>
#include <limits>

template <typename Visit>
bool CLayerSpatialIndex::visitLevel(const Level& level, const glm::dvec3& o, const glm::dvec3& d, double t0,
                                    double t1, double pad, Visit& visit) const
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const int nx = level.nx, nz = level.nz;
    // The path in bin units of this level.
    const double u0 = (o.x - m_minX) / level.binW, du = d.x / level.binW;
    const double v0 = (o.z - m_minZ) / level.binD, dv = d.z / level.binD;
    const double padU = pad / level.binW, padV = pad / level.binD;
    auto at = [](double p0, double dp, double t) {
        if (std::isinf(t))
            return dp == 0.0 ? p0 : ((dp > 0) == (t > 0) ? inf : -inf);
        return p0 + t * dp;
    };
    auto clampBin = [](double v, int n) {
        if (!(v > 0.0))
            return 0;
        if (v >= n - 1)
            return n - 1;
        return static_cast<int>(v);
    };
    const double vA = at(v0, dv, t0), vB = at(v0, dv, t1);
    const double vLo = std::min(vA, vB) - padV, vHi = std::max(vA, vB) + padV;
    if (vHi < 0.0 || vLo > nz)
        return true;
    const int rowLo = clampBin(std::floor(vLo), nz), rowHi = clampBin(std::floor(vHi), nz);
    const uint32_t* offsets = level.offsets.data();
    const int* items = level.items.data();
    for (int row = rowLo; row <= rowHi; ++row)
    {
        // Parameters for which the path lies in this bin row (widened).
        double ta = t0, tb = t1;
        if (dv != 0.0)
        {
            double s1 = (row - padV - v0) / dv, s2 = (row + 1 + padV - v0) / dv;
            if (s1 > s2)
                std::swap(s1, s2);
            ta = std::max(ta, s1);
            tb = std::min(tb, s2);
            if (!(ta <= tb))
                continue;
        }
        else if (v0 < row - padV || v0 > row + 1 + padV)
            continue;
        const double uA = at(u0, du, ta), uB = at(u0, du, tb);
        const double uLo = std::min(uA, uB) - padU, uHi = std::max(uA, uB) + padU;
        if (uHi < 0.0 || uLo > nx)
            continue;
        const int colLo = clampBin(std::floor(uLo), nx), colHi = clampBin(std::floor(uHi), nx);
        const size_t rowBase = static_cast<size_t>(row) * static_cast<size_t>(nx);
        for (int col = colLo; col <= colHi; ++col)
        {
            const size_t bin = rowBase + static_cast<size_t>(col);
            const uint32_t begin = offsets[bin], end = offsets[bin + 1];
            if (begin != end && !visit(items + begin, static_cast<size_t>(end - begin)))
                return false;
        }
    }
    return true;
}

template <typename Visit>
void CLayerSpatialIndex::forBinsAlong(const glm::dvec3& o, const glm::dvec3& d, double t0, double t1,
                                      double pad, Visit&& visit) const
{
    if (m_triangleCount == 0 || !(t0 <= t1))
        return;
    for (const Level& level : m_levels)
        if (!visitLevel(level, o, d, t0, t1, pad, visit))
            return;
}
