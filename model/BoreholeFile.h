#pragma once

#include <cstddef>
#include <string>

class CBorehole;
class CProject;

// The borehole file (".bhf"): a borehole's units, which the project file does
// not hold, in a text file of its own in the project's "Boreholes" folder.
//
// Per unit i (in the borehole's order): a name line "i name" (the source
// layer's name, else the source grid's, else nothing after the blank), the
// top point, the six corners of the rectangle and then the tube points, each
// as "i x y z" with two decimals. Lines end in CR LF; the file ends with
// "EOF" and no line end. Names are written in Latin-1 when every character
// fits, else as UTF-8; the reader takes valid UTF-8 as it is and anything
// else as Windows-1252.
namespace BoreholeFile
{
// The file's bytes for the borehole.
std::string format(const CBorehole& borehole);

// Appends the units of the text to the borehole, in file order, looking
// their sources up by name in the project (a grid and a layer of that name
// are both kept; an unknown name leaves the unit without source). Tolerant:
// lines are split at any run of CR and LF, a line starting with "EOF" ends
// the text, missing numbers read as 0 and nothing is sized from the text.
void parse(const char* data, std::size_t size, const CProject& project, CBorehole& borehole);

// "<folder of the data path>/<project name>/Boreholes" with the project name
// in its safe form; "" when the data path is empty.
std::string boreholesFolder(const std::string& dataPath, const std::string& projectName);
// "<folder>/<safe form of the name>.bhf".
std::string filePath(const std::string& folder, const std::string& boreholeName);

// Replaces the borehole's file in the folder. False, writing nothing, when
// an old file cannot be removed; false when the file cannot be written. The
// borehole's modified flag is cleared only on success.
bool write(const std::string& folder, CBorehole& borehole);
// Reads the borehole's file from the folder into the borehole (see parse)
// and clears its modified flag. False, leaving the borehole untouched, when
// the file cannot be opened or read.
bool read(const std::string& folder, const CProject& project, CBorehole& borehole);
// Removes the borehole's file from the folder when it exists.
void remove(const std::string& folder, const CBorehole& borehole);
} // namespace BoreholeFile
