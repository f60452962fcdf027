#include "model/CCrossSectionFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/ObjectName.h"
#include "model/TextDecode.h"
#include "model/UnitSourceName.h"

namespace
{
// UTF-8 text as ISO-8859-1 when every character fits; otherwise the UTF-8
// bytes as they are (the reader takes valid UTF-8 as UTF-8).
std::string toLatin1(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
            out += static_cast<char>(c);
        else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size() &&
                 (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
        {
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
            ++i;
        }
        else
            return text;
    }
    return out;
}

void appendFixed2(std::string& out, float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 2);
    out.append(buffer, result.ec == std::errc() ? result.ptr : buffer);
}

void appendPoint(std::string& out, size_t index, const glm::vec3& p)
{
    out += std::to_string(index);
    out += ' ';
    appendFixed2(out, p.x);
    out += ' ';
    appendFixed2(out, p.y);
    out += ' ';
    appendFixed2(out, p.z);
    out += "\r\n";
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Object names are bounded where they enter the program (ObjectName.h; a
// suffix that makes one unique adds a few bytes): a source or plane name far
// longer than that names nothing and is neither copied nor decoded.
constexpr std::size_t kLongestName = 4 * kMaxObjectNameBytes;

// The first up to three fields of a line after its index, split at blanks
// and tabs, where they lie in the line; how many there are (3: three or
// more).
size_t firstFields(std::string_view line, size_t start, std::string_view (&fields)[3])
{
    size_t count = 0;
    size_t i = start;
    while (i < line.size() && count < 3)
    {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        size_t j = i;
        while (j < line.size() && !isBlank(line[j]))
            ++j;
        if (j > i)
            fields[count++] = line.substr(i, j - i);
        i = j;
    }
    return count;
}

// A count: a plain decimal integer, the whole field ("0x10" is no count,
// "010" is ten). Negative counts count as 0.
bool parseCount(std::string_view field, long long& value)
{
    const char* first = field.data();
    const char* const last = first + field.size();
    if (first != last && *first == '+')
        ++first;
    long long v = 0;
    const auto result = std::from_chars(first, last, v, 10);
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    value = v < 0 ? 0 : v;
    return true;
}

bool parseCoordinate(std::string_view field, float& value)
{
    double v = 0.0;
    const char* first = field.data();
    const char* last = first + field.size();
    if (first != last && *first == '+')
        ++first;
    const auto result = std::from_chars(first, last, v);
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(v))
        return false;
    value = static_cast<float>(v);
    return std::isfinite(value);
}

// The unit index at the start of a line: decimal digits up to the first
// blank (or the line's end). -1 when the line does not start that way.
long long lineIndex(std::string_view line, size_t& blank)
{
    blank = line.find(' ');
    const size_t end = blank == std::string::npos ? line.size() : blank;
    long long index = -1;
    const auto result = std::from_chars(line.data(), line.data() + end, index);
    if (end == 0 || result.ec != std::errc() || result.ptr != line.data() + end || index < 0)
        return -1;
    return index;
}

bool isRegularFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

std::string CCrossSectionFile::format(const CCrossSection& section)
{
    std::string out;
    for (size_t i = 0; i < section.units.size(); ++i)
    {
        const CCSUnit& unit = section.units[i];
        const std::string index = std::to_string(i);
        // The source's name as it is now, as the borehole files write it: a
        // renamed layer or grid is found again by the name the project file
        // gives it.
        const std::string source = unitSourceName(unit);
        // A unit without a plane gets an empty plane name.
        const std::string planeName = unit.plane ? unit.plane->name : std::string();
        out += index + ' ' + toLatin1(source) + "\r\n";
        out += index + ' ' + toLatin1(planeName) + "\r\n";
        out += index + ' ' + std::to_string(unit.sectionPoints.size()) + ' ' +
               std::to_string(unit.linePoints.size()) + "\r\n";
        for (const glm::vec3& p : unit.sectionPoints)
            appendPoint(out, i, p);
        for (const glm::vec3& p : unit.linePoints)
            appendPoint(out, i, p);
    }
    out += "EOF";
    return out;
}

void CCrossSectionFile::parse(const std::string& text, CCrossSection& section, const CProject& project)
{
    CCSUnit open;
    long long openIndex = 0;
    bool openHasLines = false;
    long long counter = 0;
    long long sectionCount = 0;
    long long sceneCount = 0;

    // Lines are looked at where they lie: a file of one long line is never
    // copied.
    const std::string_view all(text);
    size_t pos = 0;
    while (pos < all.size())
    {
        size_t end = all.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = all.size();
        const std::string_view line = all.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty())
            continue;
        if (line.substr(0, 3) == "EOF")
            break;

        size_t blank = std::string::npos;
        const long long index = lineIndex(line, blank);
        if (index < 0)
            continue;   // not a line of any unit
        if (!openHasLines || index != openIndex)
        {
            // A unit is kept only once a line belonged to it.
            if (openHasLines)
                section.units.push_back(std::move(open));
            open.reset();
            openIndex = index;
            openHasLines = true;
            counter = 0;
            sectionCount = sceneCount = 0;
        }
        const std::string_view rest = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
        if (counter == 0)
        {
            if (rest.size() <= kLongestName)
                project.findUnitSource(decodeFileText(rest.data(), rest.size()), open.sourceLayer, open.sourceGrid);
        }
        else if (counter == 1)
        {
            open.plane =
                rest.size() <= kLongestName ? section.findPlaneByName(decodeFileText(rest.data(), rest.size())) : nullptr;
        }
        else if (counter == 2)
        {
            std::string_view fields[3];
            const size_t count = firstFields(line, blank == std::string_view::npos ? line.size() : blank, fields);
            long long n = 0, m = 0;
            if (count >= 2 && parseCount(fields[0], n) && parseCount(fields[1], m))
            {
                sectionCount = n;
                sceneCount = m;
            }
        }
        else
        {
            std::string_view fields[3];
            const size_t count = firstFields(line, blank == std::string_view::npos ? line.size() : blank, fields);
            glm::vec3 p(0.0f);
            const bool ok = count >= 3 && parseCoordinate(fields[0], p.x) && parseCoordinate(fields[1], p.y) &&
                            parseCoordinate(fields[2], p.z);
            // Each point line is filed by its position within the unit; a
            // line that holds no point keeps its place but adds nothing.
            const long long k = counter - 3;
            if (ok && k < sectionCount)
                open.sectionPoints.push_back(p);
            else if (ok && k - sectionCount < sceneCount)
                open.linePoints.push_back(p);
        }
        ++counter;
    }
    if (openHasLines)
        section.units.push_back(std::move(open));
    section.modified = false;
}

bool CCrossSectionFile::write(const std::string& path, CCrossSection& section)
{
    if (path.empty())
        return false;
    // Only a regular file is replaced, never what a link names.
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0)
    {
        if (!S_ISREG(st.st_mode) || ::access(path.c_str(), W_OK) != 0)
            return false;
    }
    const std::string bytes = format(section);
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = true;
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (ok && left > 0)
    {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
        {
            data += n;
            left -= static_cast<size_t>(n);
        }
    }
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok)
    {
        ::unlink(tmp.c_str());
        return false;
    }
    section.modified = false;
    return true;
}

bool CCrossSectionFile::read(const std::string& path, CCrossSection& section, const CProject& project)
{
    if (path.empty() || !isRegularFile(path))
        return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::string text;
    char chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return false;
    parse(text, section, project);
    return true;
}
