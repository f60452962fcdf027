#pragma once

#include <string>

class CExportFile;
class CGrid;
class CProject;

// Surfer ASCII grid ("DSAA", ".grd") and Esri ASCII grid (".asc") writers.
// Values are written with five decimals, ten to a line, each row closed by an
// empty line; Surfer from the southern row up, Esri from the northern row
// down. No-data nodes are Surfer's blank 1.70141e38 in a Surfer grid (whose
// header z range covers only the nodes with values) and the grid's no-data
// value, named in the header, in an Esri grid.
class CAsciiGridWriter
{
public:
    virtual ~CAsciiGridWriter() = default;

    // base path + ".grd" with surfer set, else + ".asc". False when the file
    // could not be opened or completely written. The project is not read.
    static bool exportGrid(const CProject& project, std::string basePath, const CGrid& grid,
                           bool surfer);

private:
    static void writeSurferHeader(CExportFile& out, const CGrid& grid);
    static void writeEsriHeader(CExportFile& out, const CGrid& grid);
    static void writeRow(CExportFile& out, const CGrid& grid, int row, bool surfer);
};
