#pragma once

#include <algorithm>
#include <cstddef>

#include "model/CGrid.h"

// Read access to the nodes of a grid as the exchange files number them: node
// (r, c) lies at easting xll + c dx and northing yll + r dy (absolute, no
// reference position), row 0 in the south. A node the value rows do not
// hold reads as the no-data value, so a writer never reads past them.
class CGridNodes
{
public:
    explicit CGridNodes(const CGrid& grid)
        : g(grid), rows(std::max(grid.nrows, 0)), cols(std::max(grid.ncols, 0))
    {
    }
    virtual ~CGridNodes() = default;

    double value(int r, int c) const
    {
        if (r < 0 || c < 0 || static_cast<std::size_t>(r) >= g.rows.size())
            return g.noData;
        const std::vector<double>& row = g.rows[static_cast<std::size_t>(r)];
        return static_cast<std::size_t>(c) < row.size() ? row[static_cast<std::size_t>(c)] : g.noData;
    }
    double easting(int c) const { return g.xll + c * g.dx; }
    double northing(int r) const { return g.yll + r * g.dy; }
    // 0-based node number r x columns + c.
    long long index(int r, int c) const { return static_cast<long long>(r) * cols + c; }
    // True when none of the cell's four corners holds the no-data value
    // (the cells the grid's own triangulation draws).
    bool cellValid(int r, int c) const
    {
        return value(r, c) != g.noData && value(r, c + 1) != g.noData &&
               value(r + 1, c) != g.noData && value(r + 1, c + 1) != g.noData;
    }

    const CGrid& g;
    const int rows;
    const int cols;
};
