#pragma once

#include <string>
#include <vector>

// One row of the colour table: the ACI number and its colour as read.
struct AciEntry
{
    int index = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The AutoCAD Colour Index table read from "autocad_colour_map.csv": colour
// numbers of DXF files to RGB and back. Each user loads its own handler.
class CAutoCadColourHandler
{
public:
    static constexpr std::size_t TABLE_ROWS = 256;
    // Files larger than this are refused unread.
    static constexpr long long MAX_FILE_BYTES = 4 * 1024 * 1024;

    CAutoCadColourHandler() = default;
    virtual ~CAutoCadColourHandler() = default;

    // Reads "index;red;green;blue" rows; lines holding "#" and blank lines
    // are skipped. Exactly 256 well-formed rows load; anything else empties
    // the table and answers false. A file that cannot be opened answers false
    // and leaves the table as it was.
    bool loadColourMap(const std::string& path);

    // Colour of an ACI number; false (outputs unchanged) for a number
    // without a row, when nothing is loaded, or for a number below 0 or not
    // below the row count.
    bool getRGB(int index, int& r, int& g, int& b) const;

    // The number whose colour lies nearest (squared RGB distance; of equal
    // distances the earlier row wins) in best, the next two in second and
    // third (left alone when the table has fewer rows). False with an empty
    // table, outputs unchanged.
    bool findClosestIndices(int r, int g, int b, int& best, int& second, int& third) const;

    bool isLoaded() const { return loaded; }
    const std::vector<AciEntry>& getTable() const { return table; }

private:
    std::vector<AciEntry> table;
    bool loaded = false;
};
