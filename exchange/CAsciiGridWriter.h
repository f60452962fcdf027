#pragma once

#include <string>

class CExportFile;
class CGrid;
class CProject;

// Surfer ASCII grid ("DSAA", ".grd") and Esri ASCII grid (".asc") writers.
// Values are written as stored (the no-data value included) with five
// decimals, ten to a line, each row closed by an empty line; Surfer from the
// southern row up, Esri from the northern row down.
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
    static void writeRow(CExportFile& out, const CGrid& grid, int row);
};
