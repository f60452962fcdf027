// Grid side of the ray and plane probes: picking, drilling and section
// cutting. The triangles are formed again from the nodes; the GL buffers are
// not read. The answers are those of a scan of every cell in build order; the
// fast paths only skip cells that cannot take part.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/CGrid.h"
#include "model/CPlane.h"
#include "model/MathOp.h"
#include "model/RayTriangle.h"

namespace
{
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Interval
{
    double lo = 0.0;
    double hi = 0.0;
    bool empty() const { return !(lo <= hi); }
};

Interval intersect(Interval a, Interval b)
{
    return Interval{std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

// Parameters t where p0 + t * dp lies in [lo, hi]; all t when dp is 0 and p0
// lies inside, none when it lies outside.
Interval solveBand(double p0, double dp, double lo, double hi)
{
    if (dp == 0.0)
        return (p0 >= lo && p0 <= hi) ? Interval{-kInf, kInf} : Interval{1.0, 0.0};
    double t1 = (lo - p0) / dp;
    double t2 = (hi - p0) / dp;
    if (t1 > t2)
        std::swap(t1, t2);
    return Interval{t1, t2};
}

int clampFloor(double v, int lo, int hi)
{
    if (!(v > lo))   // also NaN
        return lo;
    if (v >= hi)
        return hi;
    return static_cast<int>(std::floor(v));
}

// Walks the cells that the line (u0 + t du, v0 + t dv), t in range, passes
// within margin cells of; u counts columns and v rows of a grid of
// nrows x ncols nodes, and cellIndex holds -1 for cells without a valid
// node. Visits the valid cells row by row with (row, col, index); a visit
// answering true stops the walk. Answers the row it stopped in, else -1.
template <typename Visit>
int walkCells(const int* cellIndex, int nrows, int ncols, double u0, double du, double v0,
              double dv, Interval t, double margin, Visit visit)
{
    const int lastRow = nrows - 2;
    const int lastCol = ncols - 2;

    // Rows the line can reach.
    Interval vRange;
    if (dv == 0.0)
        vRange = Interval{v0, v0};
    else
    {
        const double va = v0 + t.lo * dv;
        const double vb = std::isinf(t.hi) ? (dv > 0 ? kInf : -kInf) : v0 + t.hi * dv;
        vRange = Interval{std::min(va, vb), std::max(va, vb)};
    }
    if (vRange.hi + margin < 0.0 || vRange.lo - margin > lastRow + 1.0)
        return -1;
    const int rowLo = clampFloor(vRange.lo - margin, 0, lastRow);
    const int rowHi = clampFloor(vRange.hi + margin, 0, lastRow);

    for (int row = rowLo; row <= rowHi; ++row)
    {
        Interval tr = intersect(t, solveBand(v0, dv, row - margin, row + 1.0 + margin));
        if (tr.empty())
            continue;
        double ua, ub;
        if (du == 0.0)
            ua = ub = u0;
        else
        {
            ua = std::isinf(tr.lo) ? (du > 0 ? -kInf : kInf) : u0 + tr.lo * du;
            ub = std::isinf(tr.hi) ? (du > 0 ? kInf : -kInf) : u0 + tr.hi * du;
            if (ua > ub)
                std::swap(ua, ub);
        }
        if (ub + margin < 0.0 || ua - margin > lastCol + 1.0)
            continue;
        const int colLo = clampFloor(ua - margin, 0, lastCol);
        const int colHi = clampFloor(ub + margin, 0, lastCol);
        const int* valid = cellIndex + static_cast<size_t>(row) * (ncols - 1);
        for (int col = colLo; col <= colHi; ++col)
            if (valid[col] >= 0 && visit(row, col, valid[col]))
                return row;
    }
    return -1;
}
} // namespace

void CGrid::rayPlanePoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                          const glm::vec3& o, const glm::vec3& d)
{
    lastHit = RayTriangle::planePoint(p0, p1, p2, o, d);
}

bool CGrid::rayHitsCell(int row, int col, const glm::vec3& o, const glm::vec3& d,
                        bool transformed, double explosion, float exaggeration)
{
    glm::vec3 p1, p2, p3, p4;
    if (!getCellCorners(p1, p2, p3, p4, row, col))
        return false;
    if (transformed)
    {
        const double lift = explPos * explosion;
        p1.y = static_cast<float>((p1.y + lift) * exaggeration);
        p2.y = static_cast<float>((p2.y + lift) * exaggeration);
        p3.y = static_cast<float>((p3.y + lift) * exaggeration);
        p4.y = static_cast<float>((p4.y + lift) * exaggeration);
    }
    if (RayTriangle::hits(o, d, p1, p2, p3))
    {
        rayPlanePoint(p1, p2, p3, o, d);
        return true;
    }
    if (RayTriangle::hits(o, d, p2, p4, p3))
    {
        rayPlanePoint(p2, p4, p3, o, d);
        return true;
    }
    return false;
}

int CGrid::intersectRayScan(const glm::vec3& o, const glm::vec3& d, bool transformed,
                            double explosion, float exaggeration)
{
    if (!render || nrows < 2)
        return -1;
    for (int row = 0; row + 1 < nrows; ++row)
        for (int col = 0; col + 1 < ncols; ++col)
            if (rayHitsCell(row, col, o, d, transformed, explosion, exaggeration))
                return row;
    return -1;
}

int CGrid::intersectRay(const glm::vec3& o, const glm::vec3& d, bool transformed, double explosion,
                        float exaggeration)
{
    if (!render || nrows < 2 || ncols < 2)
        return -1;
    if (!(dx != 0.0 && dy != 0.0 && std::isfinite(dx) && std::isfinite(dy)))
        return intersectRayScan(o, d, transformed, explosion, exaggeration);

    double refR, refH;
    getReference(refR, refH);
    // The ray in cell units: column coordinate u, row coordinate v.
    const double u0 = (o.x - (xll - refR)) / dx;
    const double du = d.x / dx;
    const double v0 = ((refH - yll) - o.z) / dy;
    const double dv = -d.z / dy;

    // Only the part of the ray inside the grid's height range can hit.
    Interval t{0.0, kInf};
    if (!m_cellIndexBuilt)
        buildCellIndex();
    if (m_yMin <= m_yMax)
    {
        double lo = m_yMin, hi = m_yMax;
        if (transformed)
        {
            const double lift = explPos * explosion;
            lo = (lo + lift) * exaggeration;
            hi = (hi + lift) * exaggeration;
            if (lo > hi)
                std::swap(lo, hi);
        }
        const double pad = 1e-4 * (std::fabs(lo) + std::fabs(hi)) + 1e-3;
        t = intersect(t, solveBand(o.y, d.y, lo - pad, hi + pad));
    }
    else
        return -1;   // no valid node
    if (t.empty())
        return -1;

    // Cells next to the computed ones are visited too, so rounding at cell
    // borders never drops a hit.
    if (!m_cellIndex)
        return -1;
    return walkCells(m_cellIndex.get(), nrows, ncols, u0, du, v0, dv, t, m_marginCells, [&](int row, int col, int) {
        return rayHitsCell(row, col, o, d, transformed, explosion, exaggeration);
    });
}

void CGrid::intersectPlane(const CPlane& plane, const glm::vec3& pa, const glm::vec3& pb,
                           const glm::vec3& pc, std::vector<CCutPoint>& points, int id)
{
    if (MathOp::isZero(RayTriangle::heronArea(pa, pb, pc)))
        return;
    plane.cutTriangle(pa, pb, pc, id, points);
}

void CGrid::cutCell(const CPlane& plane, int row, int col, int k, std::vector<CCutPoint>& points)
{
    glm::vec3 p1, p2, p3, p4;
    if (!getCellCorners(p1, p2, p3, p4, row, col))
        return;
    intersectPlane(plane, p1, p2, p3, points, 2 * k);
    intersectPlane(plane, p2, p4, p3, points, 2 * k + 1);
}

size_t CGrid::cutWithPlaneScan(const CPlane& plane, std::vector<CCutPoint>& points)
{
    const size_t before = points.size();
    if (!render || !plane.isValid())
        return 0;
    for (int row = 0; row + 1 < nrows; ++row)
        for (int col = 0; col + 1 < ncols; ++col)
        {
            const int k = validCellIndex(row, col);
            if (k >= 0)
                cutCell(plane, row, col, k, points);
        }
    return points.size() - before;
}

size_t CGrid::cutWithPlane(const CPlane& plane, std::vector<CCutPoint>& points)
{
    const size_t before = points.size();
    if (!render || !plane.isValid() || nrows < 2 || ncols < 2)
        return 0;
    if (!(dx != 0.0 && dy != 0.0 && std::isfinite(dx) && std::isfinite(dy)))
        return cutWithPlaneScan(plane, points);
    if (!m_cellIndexBuilt)
        buildCellIndex();

    double refR, refH;
    getReference(refR, refH);
    // The segment A-B in cell units, t from 0 (A) to 1 (B).
    const glm::vec3& a = plane.A;
    const glm::vec3& bp = plane.B;
    const double u0 = (a.x - (xll - refR)) / dx;
    const double du = (static_cast<double>(bp.x) - a.x) / dx;
    const double v0 = ((refH - yll) - a.z) / dy;
    const double dv = -(static_cast<double>(bp.z) - a.z) / dy;
    // Cut points lie within the cutting tolerance of the segment; cells that
    // far away, and their neighbours, are visited.
    const double margin =
        m_marginCells + MathOp::TOLERANCE * 2.0 / std::min(std::fabs(dx), std::fabs(dy));
    const double tPad = margin / std::max(1e-300, std::max(std::fabs(du), std::fabs(dv)));
    const Interval t{-tPad, 1.0 + tPad};
    if (!m_cellIndex)
        return 0;
    walkCells(m_cellIndex.get(), nrows, ncols, u0, du, v0, dv, t, margin, [&](int row, int col, int cell) {
        cutCell(plane, row, col, cell, points);
        return false;
    });
    return points.size() - before;
}
