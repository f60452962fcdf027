/*
 * Writes a grid as text in one of two formats: a header, then the node values row by row.
 * CGridNodes supplies node positions and values, and CExportFile does the formatting and reports
 * at its closing whether the file is good. The header and the row order belong together, so
 * exportGrid chooses both by the same flag.
 */
#include "exchange/CAsciiGridWriter.h"

#include <algorithm>

#include "exchange/CExportFile.h"
#include "exchange/CGridNodes.h"
#include "model/CGrid.h"

namespace
{
const int kValuesPerLine = 10;
// Surfer's blank: a node at or above this value holds no elevation.
const char* const kSurferBlank = "1.70141e38";
} // namespace

void CAsciiGridWriter::writeSurferHeader(CExportFile& out, const CGrid& grid)
{
    const CGridNodes nodes(grid);
    out.line("DSAA");
    out.integer(grid.ncols).ch(' ').integer(grid.nrows).newline();
    // The range runs from the first node to the last, hence index ncols - 1; no half cell is added
    // at the edges.
    out.fixed(nodes.easting(0)).ch(' ').fixed(nodes.easting(grid.ncols - 1)).newline();
    out.fixed(nodes.northing(0)).ch(' ').fixed(nodes.northing(grid.nrows - 1)).newline();
    // The z range of the nodes that hold values; a grid without any has none
    // and gets the range 0 to 0.
    bool any = false;
    // The zeros are only placeholders. The first value found replaces both, so elevations 15 and
    // 12 give 12 to 15 and not 0 to 15.
    double zlo = 0.0, zhi = 0.0;
    for (int r = 0; r < nodes.rows; ++r)
        for (int c = 0; c < nodes.cols; ++c)
        {
            const double v = nodes.value(r, c);
            if (v == grid.noData)
                continue;
            zlo = any ? std::min(zlo, v) : v;
            zhi = any ? std::max(zhi, v) : v;
            any = true;
        }
    out.fixed(zlo).ch(' ').fixed(zhi).newline();
}

void CAsciiGridWriter::writeEsriHeader(CExportFile& out, const CGrid& grid)
{
    out.text("ncols ").integer(grid.ncols).newline();
    out.text("nrows ").integer(grid.nrows).newline();
    // The "center" keywords mean that xll and yll are written as the position of the lower left
    // node itself, without a half-cell shift.
    out.text("xllcenter ").fixed(grid.xll).newline();
    out.text("yllcenter ").fixed(grid.yll).newline();
    out.text("cellsize ").fixed(grid.dx, 2).newline();
    out.text("nodata_value ").fixed(grid.noData, 2).newline();
}

void CAsciiGridWriter::writeRow(CExportFile& out, const CGrid& grid, int row, bool surfer)
{
    const CGridNodes nodes(grid);
    // Counts the values on the current line: a row of 23 nodes fills lines of 10, 10 and 3.
    int onLine = 0;
    for (int c = 0; c < nodes.cols; ++c)
    {
        const double v = nodes.value(row, c);
        if (surfer && v == grid.noData)
            out.text(kSurferBlank);
        else
            out.fixed(v);
        out.ch(' ');
        if (++onLine == kValuesPerLine)
        {
            out.newline();
            onLine = 0;
        }
    }
    // The first newline ends a partly filled line, the second makes the empty line after the row.
    out.newline().newline();
}

bool CAsciiGridWriter::exportGrid(const CProject&, std::string basePath, const CGrid& grid,
                                  bool surfer)
{
    CExportFile out;
    // The path was passed by value, so the added extension does not reach the caller's string.
    if (!out.open(basePath += surfer ? ".grd" : ".asc"))
        return false;
    if (surfer)
    {
        writeSurferHeader(out, grid);
        for (int r = 0; r < grid.nrows; ++r)
            writeRow(out, grid, r, surfer);
    }
    else
    {
        writeEsriHeader(out, grid);
        for (int r = grid.nrows - 1; r >= 0; --r)
            writeRow(out, grid, r, surfer);
    }
    return out.close();
}
