/*
 * Loads a colour table from semicolon-separated text and searches it both ways, from number to RGB
 * and from RGB to the three nearest numbers. loadColourMap cuts the content into lines, parseRow
 * cuts a line into fields and readField turns each field into an integer. Rows gather in a local
 * vector and replace the member table only once the whole content has passed.
 */
#include "model/CAutoCadColourHandler.h"

#include <charconv>
#include <iterator>

#include "model/files/RegularFile.h"

namespace
{
// A decimal integer after optional leading blanks; the rest of the field is
// ignored. False when the field holds no number.
bool readField(const char* begin, const char* end, int& value)
{
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    // std::from_chars takes a minus sign but no plus, so a plus is skipped by hand.
    if (begin < end && *begin == '+')
        ++begin;
    // "12abc" gives 12; an empty field or a number too large for int fails, and with it the row.
    const auto res = std::from_chars(begin, end, value);
    return res.ec == std::errc();
}

bool parseRow(const std::string& line, AciEntry& row)
{
    // Positions of the three separators: "1;255;0;0" gives 1, 5 and 7.
    std::size_t cuts[3];
    std::size_t found = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        if (line[i] != ';')
            continue;
        if (found == 3)
            return false; // more than four fields
        cuts[found++] = i;
    }
    if (found != 3)
        return false;
    const char* s = line.data();
    return readField(s, s + cuts[0], row.index) && readField(s + cuts[0] + 1, s + cuts[1], row.red) &&
           readField(s + cuts[1] + 1, s + cuts[2], row.green) &&
           readField(s + cuts[2] + 1, s + line.size(), row.blue);
}
} // namespace

bool CAutoCadColourHandler::loadColourMap(const std::string& path)
{
    std::string content;
    std::string reason;
    if (!RegularFile::read(path, content, reason, MAX_FILE_BYTES))
        return false;

    std::vector<AciEntry> rows;
    bool ok = true;
    {
        std::size_t start = 0;
        while (ok && start < content.size())
        {
            std::size_t end = content.find('\n', start);
            if (end == std::string::npos)
                end = content.size();
            std::string line = content.substr(start, end - start);
            // After a last line without a line end this lies past the content, which ends the
            // loop.
            start = end + 1;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // A "#" anywhere drops the line, even behind four good fields.
            if (line.find('#') != std::string::npos)
                continue;
            if (line.find_first_not_of(" \t") == std::string::npos)
                continue;
            AciEntry row;
            if (!parseRow(line, row) || rows.size() == TABLE_ROWS)
                ok = false;
            else
                rows.push_back(row);
        }
    }
    if (!ok || rows.size() != TABLE_ROWS)
    {
        table.clear();
        loaded = false;
        return false;
    }
    table = std::move(rows);
    loaded = true;
    return true;
}

bool CAutoCadColourHandler::getRGB(int index, int& r, int& g, int& b) const
{
    // The upper bound also keeps table[index - 1] below in range.
    if (!loaded || index < 0 || static_cast<std::size_t>(index) >= table.size())
        return false;
    // A table listing the numbers from 1 upwards has number i at i - 1.
    if (index >= 1 && table[index - 1].index == index)
    {
        const AciEntry& e = table[index - 1];
        r = e.red;
        g = e.green;
        b = e.blue;
        return true;
    }
    // Number 0 and tables in another order are searched row by row; the first match wins.
    for (const AciEntry& e : table)
    {
        if (e.index == index)
        {
            r = e.red;
            g = e.green;
            b = e.blue;
            return true;
        }
    }
    return false;
}

bool CAutoCadColourHandler::findClosestIndices(int r, int g, int b, int& best, int& second, int& third) const
{
    if (table.empty())
        return false;
    // Above any squared distance between components of 0 to 255 (at most 3 * 255 * 255 = 195075),
    // so the first such rows fill the slots.
    double dist[3] = {9999999.0, 9999999.0, 9999999.0};
    // Starting from the caller's values leaves those of unfilled slots unchanged.
    int found[3] = {best, second, third};
    for (const AciEntry& e : table)
    {
        const double dr = double(r) - e.red;
        const double dg = double(g) - e.green;
        const double db = double(b) - e.blue;
        const double d = dr * dr + dg * dg + db * db;
        // Keep the three nearest, strictly smaller replacing, so ties keep
        // the earlier row.
        for (int k = 0; k < 3; ++k)
        {
            if (d < dist[k])
            {
                // Shifts from the back so nothing is overwritten early: 5 arriving at 4, 9, 25
                // gives 4, 5, 9.
                for (int m = 2; m > k; --m)
                {
                    dist[m] = dist[m - 1];
                    found[m] = found[m - 1];
                }
                dist[k] = d;
                found[k] = e.index;
                break;
            }
        }
    }
    best = found[0];
    second = found[1];
    third = found[2];
    return true;
}
