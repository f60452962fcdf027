#include "model/BoreholeFile.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>
#include <system_error>

#include "model/CBorehole.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/CStringMod.h"
#include "model/CTriangleLayer.h"
#include "model/ObjectName.h"
#include "model/SafeFileName.h"
#include "model/TextDecode.h"
#include "model/WxUtf8.h"

namespace fs = std::filesystem;

namespace
{
const char* const kCrLf = "\r\n";

// Object names are bounded where they enter the program (ObjectName.h; a
// suffix that makes one unique adds a few bytes): a unit's name line far
// longer than that names no source and is neither copied nor decoded.
constexpr std::size_t kLongestSourceName = 4 * kMaxObjectNameBytes;

void appendPointLine(std::string& out, int index, const glm::vec3& p)
{
    out += std::to_string(index);
    for (const float v : {p.x, p.y, p.z})
    {
        out += ' ';
        out += toUtf8(CStringMod::doubleToString(static_cast<double>(v), 2));
    }
    out += kCrLf;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The leading decimal integer of the text (blanks skipped, optional sign,
// digits; 0 when there are none), saturated instead of overflowing.
long long leadingInteger(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    constexpr long long limit = std::numeric_limits<long long>::max() / 10 - 9;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value < limit ? value * 10 + (text[i] - '0') : limit;
    return negative ? -value : value;
}

// Up to three numbers after the line's first token, read as far as they read
// as numbers (whatever the locale); those missing, and values a float cannot
// hold, are 0.
glm::vec3 coordinates(std::string_view line)
{
    glm::vec3 p(0.0f);
    const size_t blank = line.find(' ');
    if (blank == std::string::npos)
        return p;
    const char* cursor = line.data() + blank + 1;
    const char* const end = line.data() + line.size();
    for (int k = 0; k < 3; ++k)
    {
        while (cursor < end && isBlank(*cursor))
            ++cursor;
        if (cursor < end && *cursor == '+')
            ++cursor;
        double v = 0.0;
        const std::from_chars_result r = std::from_chars(cursor, end, v);
        if (r.ptr == cursor)
            break;
        const float f = static_cast<float>(v);
        p[k] = r.ec == std::errc() && std::isfinite(f) ? f : 0.0f;
        cursor = r.ptr;
        // The next number must be set off by a blank.
        if (cursor < end && !isBlank(*cursor))
            break;
    }
    return p;
}

bool readWhole(const fs::path& path, std::string& bytes)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    bytes.swap(data);
    return true;
}
} // namespace

namespace BoreholeFile
{
std::string format(const CBorehole& borehole)
{
    std::string out;
    for (int i = 0; i < borehole.getUnitCount(); ++i)
    {
        const CBHUnit& unit = *borehole.getUnit(i);
        // The name is data appended as it is, never a format.
        out += std::to_string(i);
        out += ' ';
        out += encodeFileText(CBorehole::sourceName(unit));
        out += kCrLf;
        appendPointLine(out, i, unit.topPoint);
        for (const glm::vec3& corner : unit.quad)
            appendPointLine(out, i, corner);
        for (const glm::vec3& point : unit.points)
            appendPointLine(out, i, point);
    }
    out += "EOF";
    return out;
}

void parse(const char* data, std::size_t size, const CProject& project, CBorehole& borehole)
{
    bool reading = false;
    long long lastIndex = 0;
    int coordinateLines = 0;
    CBHUnit unit;
    size_t pos = 0;
    while (pos < size)
    {
        // Runs of CR and LF are one break, so no line is empty.
        while (pos < size && (data[pos] == '\r' || data[pos] == '\n'))
            ++pos;
        size_t end = pos;
        while (end < size && data[end] != '\r' && data[end] != '\n')
            ++end;
        if (end == pos)
            break;
        // The line is looked at where it lies: a file of one long line is
        // never copied.
        const std::string_view line(data + pos, end - pos);
        pos = end;
        if (line.substr(0, 3) == "EOF")
            break;

        const size_t blank = line.find(' ');
        const long long index = leadingInteger(line.substr(0, blank));
        if (!reading || index != lastIndex)
        {
            if (reading)
                borehole.addUnit(std::move(unit));
            unit = CBHUnit();
            const std::string_view name = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
            if (name.size() <= kLongestSourceName)
                project.findUnitSource(decodeFileText(name.data(), name.size()), unit.sourceLayer, unit.sourceGrid);
            coordinateLines = 0;
            reading = true;
        }
        else
        {
            const glm::vec3 p = coordinates(line);
            if (coordinateLines == 0)
                unit.topPoint = p;
            else if (coordinateLines <= 6)
                unit.quad[coordinateLines - 1] = p;
            else
                unit.points.push_back(p);
            ++coordinateLines;
        }
        lastIndex = index;
    }
    if (reading)
        borehole.addUnit(std::move(unit));
}

std::string boreholesFolder(const std::string& dataPath, const std::string& projectName)
{
    if (dataPath.empty())
        return std::string();
    const fs::path folder = fs::u8path(dataPath).parent_path() / fs::u8path(safeFileName(projectName)) / "Boreholes";
    return folder.u8string();
}

std::string filePath(const std::string& folder, const std::string& boreholeName)
{
    return (fs::u8path(folder) / fs::u8path(safeFileName(boreholeName) + ".bhf")).u8string();
}

bool write(const std::string& folder, CBorehole& borehole)
{
    if (folder.empty())
        return false;
    const std::string target = filePath(folder, borehole.name);
    if (!isDirectlyInside(target, folder))
        return false;
    const fs::path path = fs::u8path(target);
    std::error_code ec;
    // Only a file can be replaced (a folder of that name cannot).
    if (fs::exists(fs::symlink_status(path, ec)) && !fs::is_regular_file(fs::symlink_status(path, ec)))
        return false;
    // Written beside the target and renamed over it, so a failed write
    // leaves the old file as it was.
    const fs::path temporary = fs::u8path(target + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        const std::string bytes = format(borehole);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
        {
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec)
    {
        fs::remove(temporary, ec);
        return false;
    }
    borehole.modified = false;
    return true;
}

bool read(const std::string& folder, const CProject& project, CBorehole& borehole)
{
    if (folder.empty())
        return false;
    const std::string source = filePath(folder, borehole.name);
    if (!isDirectlyInside(source, folder))
        return false;
    std::string bytes;
    if (!readWhole(fs::u8path(source), bytes))
        return false;
    parse(bytes.data(), bytes.size(), project, borehole);
    borehole.modified = false;
    return true;
}

void remove(const std::string& folder, const CBorehole& borehole)
{
    if (folder.empty())
        return;
    const std::string target = filePath(folder, borehole.name);
    if (!isDirectlyInside(target, folder))
        return;
    std::error_code ec;
    const fs::path path = fs::u8path(target);
    if (fs::is_regular_file(fs::symlink_status(path, ec)))
        fs::remove(path, ec);
}
} // namespace BoreholeFile
