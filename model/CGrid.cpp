#include "model/CGrid.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#include <unistd.h>

#include <fast_float/fast_float.h>
#include <omp.h>
#include <wx/log.h>

#include "model/CProject.h"
#include "model/MemoryBudget.h"
#include "model/files/RegularFile.h"
#include "model/WxUtf8.h"

namespace
{
// Word delimiters of the value list.
inline bool isDelimiter(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A grid larger than this (nodes) is refused before anything is allocated:
// the indices of its triangle strips (up to five a cell) must stay countable
// in the int of a draw call, with room to spare.
constexpr long long kMaxNodes = std::numeric_limits<int>::max() / 6;

// Values at or above this are Surfer's "blank" nodes.
constexpr double kSurferBlank = 1.7e38;

// A short, printable excerpt of the text at p for error messages.
std::string excerpt(const char* p)
{
    std::string s;
    for (int i = 0; i < 24 && p[i] != '\0' && !isDelimiter(p[i]); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        s += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    }
    return s;
}

// Parses a double at p (a leading "+" allowed); the number must end at a
// delimiter or the end of the text. Answers the end of the number or null.
const char* parseDouble(const char* p, const char* end, double& value)
{
    const char* start = p;
    if (p < end && *p == '+')
        ++p;
    auto res = fast_float::from_chars(p, end, value);
    if (res.ec != std::errc() || res.ptr == p)
    {
        // Out-of-range numbers ("1e999") are refused too.
        return nullptr;
    }
    if (res.ptr < end && !isDelimiter(*res.ptr))
        return nullptr;
    if (!std::isfinite(value))
        return nullptr;
    (void)start;
    return res.ptr;
}

// Parses an integer in the given base; base 0 reads it like a C integer
// literal (decimal, "0x" hexadecimal, leading-0 octal). Answers false when
// there is no number or it does not fit a 32-bit int.
bool parseInt(const char* p, const char* lineEnd, int& value, const char** after, int base)
{
    while (p < lineEnd && isBlank(*p))
        ++p;
    if (p >= lineEnd)
        return false;
    std::string word(p, lineEnd);
    errno = 0;
    char* e = nullptr;
    long long v = std::strtoll(word.c_str(), &e, base);
    if (e == word.c_str() || errno == ERANGE || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(v);
    if (after)
        *after = p + (e - word.c_str());
    return true;
}

// Parses a double in the text from p to lineEnd (leading blanks skipped).
bool parseHeaderDouble(const char* p, const char* lineEnd, double& value, const char** after)
{
    while (p < lineEnd && isBlank(*p))
        ++p;
    if (p < lineEnd && *p == '+')
        ++p;
    auto res = fast_float::from_chars(p, lineEnd, value);
    if (res.ec != std::errc() || res.ptr == p || !std::isfinite(value))
        return false;
    if (after)
        *after = res.ptr;
    return true;
}

const char* lineEndOf(const char* p)
{
    while (*p != '\0' && *p != '\n')
        ++p;
    return p;
}

bool equalsNoCase(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        char x = a[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i])
            return false;
    }
    return true;
}
} // namespace

// Where the header readers stopped; the value reader continues there. The
// text is the NUL-terminated file image owned by loadFile.
static thread_local const char* s_scanPos = nullptr;
static thread_local const char* s_scanEnd = nullptr;

CGrid::CGrid()
{
    reset();
}

CGrid::~CGrid() = default;

void CGrid::reset()
{
    ncols = 0;
    nrows = 0;
    triangleCount = 0;
    xll = 0.0;
    yll = 0.0;
    dx = 0.0;
    dy = 0.0;
    valuesLoaded = false;
    zmin = 999999.0;
    zmax = -999999.0;
    noData = -9999.0;
    isSurfer = true;
    render = true;
    name.clear();
    filePath.clear();
    explPos = 0;
    perVertexColour = false;
    presetID = -1;
    rows.clear();
    rows.shrink_to_fit();
    box.reset();
    dropCellIndex();
    deleteBuffers();
}

bool CGrid::isGridFile(const std::string& path)
{
    size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = path.substr(dot + 1);
    return ext == "asc" || ext == "grd";
}

void CGrid::getCentre(double& x, double& y, double& z) const
{
    const glm::dvec3& c = box.getCentre();
    x = c.x;
    y = c.y;
    z = c.z;
}

void CGrid::getReference(double& refR, double& refH) const
{
    refR = 0.0;
    refH = 0.0;
    if (project)
    {
        refR = project->referenceR;
        refH = project->referenceH;
    }
}

bool CGrid::loadFile(const std::string& path)
{
    size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    isSurfer = ext != "asc";

    // A grid that cannot fit in the memory left is refused from its header,
    // before its file or its values are read.
    int peekCols = 0, peekRows = 0;
    if (!headerFitsInMemory(path, peekCols, peekRows))
    {
        reset();
        return false;
    }

    // The whole file, NUL-terminated, so the scanners can stop at the end.
    std::string text;
    std::string reason;
    if (!RegularFile::read(path, text, reason))
    {
        // A missing file is the caller's to report; anything else that
        // stands at the path and cannot be read is said here.
        if (::access(path.c_str(), F_OK) == 0)
            wxLogError(wxS("Could not read the grid file %s: %s."), toWx(path), toWx(reason));
        return false;
    }
    // A NUL inside the file ends the text, as for a C string.
    s_scanEnd = text.c_str() + std::strlen(text.c_str());

    bool headerOk = isSurfer ? readSurferHeader(text.c_str()) : readEsriHeader(text.c_str());
    // A file that changed since its header was looked at is measured again.
    if (headerOk && (ncols != peekCols || nrows != peekRows) &&
        !fitsInMemory(path, static_cast<std::uint64_t>(text.size()), ncols, nrows))
    {
        s_scanPos = nullptr;
        s_scanEnd = nullptr;
        reset();
        return false;
    }
    if (headerOk)
    {
        if (project)
            project->setReferencePosition(xll, yll);
        valuesLoaded = tokenizeGridBuffer(s_scanPos);
    }
    else
        valuesLoaded = false;
    s_scanPos = nullptr;
    s_scanEnd = nullptr;
    std::string().swap(text);

    size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t fileDot = file.rfind('.');
    name = fileDot == std::string::npos ? file : file.substr(0, fileDot);
    nameInFile = name;
    filePath = path;

    r = std::rand() % 255 + 1;
    g = std::rand() % 255 + 1;
    b = std::rand() % 255 + 1;
    perVertexColour = false;
    if (valuesLoaded)
        setColour(r, g, b);

    if (!valuesLoaded)
    {
        wxLogError(wxS("The grid file %s could not be read."), toWx(path));
        reset();
    }
    return valuesLoaded;
}

std::uint64_t CGrid::importBytes(int columns, int rowCount, std::uint64_t fileBytes)
{
    const std::uint64_t nodes = static_cast<std::uint64_t>(std::max(columns, 0)) * std::max(rowCount, 0);
    const std::uint64_t cells =
        static_cast<std::uint64_t>(std::max(columns - 1, 0)) * std::max(rowCount - 1, 0);
    const std::uint64_t reading = fileBytes + nodes * kValueBytes;
    const std::uint64_t kept = nodes * (kValueBytes + kNodeBufferBytes) + cells * kCellBytes;
    return std::max(reading, kept);
}

bool CGrid::headerFitsInMemory(const std::string& path, int& columns, int& rowCount)
{
    columns = rowCount = 0;
    std::string head;
    std::uint64_t fileBytes = 0;
    std::string reason;
    CGrid probe;
    probe.isSurfer = isSurfer;
    std::uint64_t headerBytes = 0;
    // Headers are a few lines long; a longer one is read in larger pieces.
    constexpr std::size_t kLongestHeaderPeek = std::size_t(1) << 20;
    for (std::size_t peek = 4096;; peek *= 4)
    {
        if (!RegularFile::readPrefix(path, peek, head, fileBytes, reason))
            return true;   // the read that follows reports it
        const bool whole = head.size() >= fileBytes;
        bool ok = false, complete = false;
        {
            // What is wrong with the header is reported by the full read.
            wxLogNull quiet;
            s_scanEnd = head.c_str() + std::strlen(head.c_str());
            ok = isSurfer ? probe.readSurferHeader(head.c_str()) : probe.readEsriHeader(head.c_str());
            // The header ends inside the piece when a value (or at least a
            // delimiter after the last number) follows it there.
            complete = ok && s_scanPos && s_scanPos < s_scanEnd;
            if (ok)
                headerBytes = static_cast<std::uint64_t>(s_scanPos - head.c_str());
            s_scanPos = nullptr;
            s_scanEnd = nullptr;
        }
        if (complete || whole)
        {
            if (!ok)
                return true;   // no usable header: the full read says why
            break;
        }
        // A header is a few lines: one that has not ended within the first
        // mebibyte is no header, and the full read says so. Reading on in
        // growing pieces would read a large file of anything else several
        // times over before that.
        if (peek >= kLongestHeaderPeek)
            return true;
    }
    columns = probe.ncols;
    rowCount = probe.nrows;
    // A size the file cannot hold, or no list can, is refused here already.
    return probe.valuesFitText(fileBytes - std::min(fileBytes, headerBytes)) &&
           fitsInMemory(path, fileBytes, columns, rowCount);
}

bool CGrid::fitsInMemory(const std::string& path, std::uint64_t fileBytes, int columns, int rowCount) const
{
    const std::uint64_t need = importBytes(columns, rowCount, fileBytes);
    const std::uint64_t room = MemoryBudget::available();
    if (need <= room)
        return true;
    wxLogError(wxS("The grid %s is too big for the memory of this computer: its %d x %d nodes need about %s, ")
               wxS("but only %s are available. Nothing was imported."),
               toWx(path), columns, rowCount, toWx(MemoryBudget::describe(need)),
               toWx(MemoryBudget::describe(room)));
    return false;
}

bool CGrid::valuesFitText(std::uint64_t valueBytes) const
{
    const long long count = static_cast<long long>(ncols) * nrows;
    if (count > kMaxNodes)
    {
        wxLogError(wxS("Length error: a grid of %d x %d nodes is too large."), ncols, nrows);
        return false;
    }
    // Every value takes at least one character and all but the last one a
    // delimiter: a size the text cannot hold is refused before allocating.
    const std::uint64_t room = (valueBytes + 1) / 2;
    if (static_cast<std::uint64_t>(count) > room)
    {
        wxLogError(wxS("The grid file is too short: it cannot hold %d x %d values."), ncols, nrows);
        return false;
    }
    return true;
}

bool CGrid::validSize() const
{
    if (ncols < 1 || nrows < 1)
    {
        wxLogError(wxS("Invalid grid size %d x %d: a grid needs at least one column and one row."), ncols, nrows);
        return false;
    }
    return true;
}

bool CGrid::finiteExtent() const
{
    // Scene positions are floats: every node must lie within their range.
    const double limit = static_cast<double>(std::numeric_limits<float>::max());
    const double xEnd = xll + (ncols - 1) * dx;
    const double yEnd = yll + (nrows - 1) * dy;
    for (double v : {xll, yll, xEnd, yEnd, dx, dy})
        if (!std::isfinite(v) || std::fabs(v) > limit)
        {
            wxLogError(wxS("The grid's origin and cell size give it an infinite extent."));
            return false;
        }
    return true;
}

bool CGrid::readEsriHeader(const char* text)
{
    // Header lines "keyword value" in any order, keywords without regard to
    // case; the header ends at the first line that starts with a number.
    const char* p = text;
    bool haveCols = false, haveRows = false, haveX = false, haveY = false, haveSize = false;
    bool haveDx = false, haveDy = false;
    bool xCorner = true, yCorner = true;
    double cellX = 0.0, cellY = 0.0;
    noData = -9999.0;
    for (;;)
    {
        while (*p != '\0' && isDelimiter(*p))
            ++p;
        if (*p == '\0')
            break;
        const char c = *p;
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alpha)
            break;   // first value
        const char* w = p;
        while (*p != '\0' && !isDelimiter(*p))
            ++p;
        std::string key(w, p);
        const char* lineEnd = lineEndOf(p);
        bool ok = true;
        if (equalsNoCase(key, "ncols"))
            ok = haveCols = parseInt(p, lineEnd, ncols, nullptr, 0);
        else if (equalsNoCase(key, "nrows"))
            ok = haveRows = parseInt(p, lineEnd, nrows, nullptr, 0);
        else if (equalsNoCase(key, "xllcorner") || equalsNoCase(key, "xllcenter"))
        {
            xCorner = equalsNoCase(key, "xllcorner");
            ok = haveX = parseHeaderDouble(p, lineEnd, xll, nullptr);
        }
        else if (equalsNoCase(key, "yllcorner") || equalsNoCase(key, "yllcenter"))
        {
            yCorner = equalsNoCase(key, "yllcorner");
            ok = haveY = parseHeaderDouble(p, lineEnd, yll, nullptr);
        }
        else if (equalsNoCase(key, "cellsize"))
        {
            ok = haveSize = parseHeaderDouble(p, lineEnd, cellX, nullptr);
            cellY = cellX;
        }
        else if (equalsNoCase(key, "dx"))
            ok = haveDx = parseHeaderDouble(p, lineEnd, cellX, nullptr);
        else if (equalsNoCase(key, "dy"))
            ok = haveDy = parseHeaderDouble(p, lineEnd, cellY, nullptr);
        else if (equalsNoCase(key, "nodata_value"))
            ok = parseHeaderDouble(p, lineEnd, noData, nullptr);
        else
        {
            wxLogError(wxS("Unknown keyword \"%s\" in the header of an Esri ASCII grid."), toWx(excerpt(w)));
            return false;
        }
        if (!ok)
        {
            wxLogError(wxS("The value of \"%s\" in the header of an Esri ASCII grid is not a number."),
                       toWx(key));
            return false;
        }
        p = lineEnd;
    }
    if (haveDx && haveDy)
        haveSize = true;
    if (!haveCols || !haveRows || !haveX || !haveY || !haveSize)
    {
        wxLogError(wxS("The Esri ASCII grid header lacks one of ncols, nrows, xllcorner, yllcorner ")
                   wxS("and cellsize."));
        return false;
    }
    if (!validSize())
        return false;
    if (!(cellX > 0.0) || !(cellY > 0.0))
    {
        wxLogError(wxS("The cell size of the Esri ASCII grid must be above 0."));
        return false;
    }
    dx = cellX;
    dy = cellY;
    // A corner origin names the outer corner of the south-west cell; the
    // grid's nodes are the cell centres.
    if (xCorner)
        xll += 0.5 * dx;
    if (yCorner)
        yll += 0.5 * dy;
    if (!finiteExtent())
        return false;
    s_scanPos = p;
    return true;
}

bool CGrid::readSurferHeader(const char* text)
{
    const char* p = text;
    while (*p != '\0' && isDelimiter(*p))
        ++p;
    if (std::strncmp(p, "DSBB", 4) == 0 || std::strncmp(p, "DSRB", 4) == 0)
    {
        wxLogError(wxS("Binary Surfer grids are not supported; save the grid as Surfer ASCII grid ")
                   wxS("(DSAA)."));
        return false;
    }
    // The tag word ("DSAA") is skipped without looking at it.
    while (*p != '\0' && !isDelimiter(*p))
        ++p;

    auto nextWord = [&p]() -> const char* {
        while (*p != '\0' && isDelimiter(*p))
            ++p;
        const char* w = p;
        while (*p != '\0' && !isDelimiter(*p))
            ++p;
        return w;
    };
    auto readInt = [&](int& v) {
        const char* w = nextWord();
        // Decimal only, the whole word: Surfer writes its sizes as plain
        // decimal numbers ("0x10" is no size).
        const char* after = nullptr;
        return parseInt(w, p, v, &after, 10) && after == p;
    };
    auto readDouble = [&](double& v) {
        const char* w = nextWord();
        return parseHeaderDouble(w, p, v, nullptr);
    };

    double xlo = 0, xhi = 0, ylo = 0, yhi = 0, zlo = 0, zhi = 0;
    if (!readInt(ncols) || !readInt(nrows) || !readDouble(xlo) || !readDouble(xhi) ||
        !readDouble(ylo) || !readDouble(yhi) || !readDouble(zlo) || !readDouble(zhi))
    {
        wxLogError(wxS("The header of the Surfer ASCII grid is incomplete or holds a value that is ")
                   wxS("not a number."));
        return false;
    }
    if (!validSize())
        return false;
    // The spacing between the first and the last node; a single column or
    // row has none.
    if ((ncols > 1 && !(xhi > xlo)) || (nrows > 1 && !(yhi > ylo)))
    {
        wxLogError(wxS("The Surfer ASCII grid's x or y range is empty or reversed; its cell size would be 0 or below."));
        return false;
    }
    xll = xlo;
    xmax = xhi;
    yll = ylo;
    ymax = yhi;
    // A single column or row has no cells and no spacing.
    dx = ncols > 1 ? (xhi - xlo) / (ncols - 1) : 0.0;
    dy = nrows > 1 ? (yhi - ylo) / (nrows - 1) : 0.0;
    zmin = zlo;
    zmax = zhi;
    if (!finiteExtent())
        return false;
    s_scanPos = p;
    return true;
}

bool CGrid::tokenizeGridBuffer(const char* text)
{
    const char* p = text ? text : "";
    const char* end = s_scanEnd ? s_scanEnd : p + std::strlen(p);
    if (!validSize())
        return false;
    const long long count = static_cast<long long>(ncols) * nrows;
    if (!valuesFitText(static_cast<std::uint64_t>(end - p)))
        return false;
    try
    {
        rows.clear();
        rows.reserve(static_cast<size_t>(nrows));
        for (int i = 0; i < nrows; ++i)
            rows.emplace_back(static_cast<size_t>(ncols));
    }
    catch (const std::length_error& e)
    {
        wxLogError(wxS("Length error: %s"), toWx(e.what()));
        rows.clear();
        return false;
    }
    catch (const std::bad_alloc& e)
    {
        wxLogError(wxS("Error allocating memory: %s"), toWx(e.what()));
        rows.clear();
        return false;
    }

    if (count == 0)
        return true;

    // The words are parsed in parallel: the text is split at delimiters into
    // one chunk per thread, the words of each chunk are counted, and each
    // chunk then parses its words straight into their rows. A text below a
    // megabyte is one chunk, read on the calling thread alone.
    const size_t length = static_cast<size_t>(end - p);
    int chunks = length < (1u << 20) ? 1 : std::min(omp_get_max_threads(), 64);
    if (chunks < 1)
        chunks = 1;
    std::vector<const char*> bounds(static_cast<size_t>(chunks) + 1);
    bounds[0] = p;
    bounds[static_cast<size_t>(chunks)] = end;
    for (int i = 1; i < chunks; ++i)
    {
        const char* q = std::max(bounds[static_cast<size_t>(i) - 1], p + length * static_cast<size_t>(i) / static_cast<size_t>(chunks));
        while (q < end && !isDelimiter(*q))
            ++q;
        bounds[static_cast<size_t>(i)] = q;
    }
    std::vector<long long> words(static_cast<size_t>(chunks), 0);
#pragma omp parallel for schedule(static, 1) if (chunks > 1)
    for (int i = 0; i < chunks; ++i)
    {
        const char* q = bounds[static_cast<size_t>(i)];
        const char* e = bounds[static_cast<size_t>(i) + 1];
        long long n = 0;
        bool inWord = false;
        for (; q < e; ++q)
        {
            const bool word = !isDelimiter(*q);
            n += word && !inWord;
            inWord = word;
        }
        words[static_cast<size_t>(i)] = n;
    }
    std::vector<long long> first(static_cast<size_t>(chunks), 0);
    long long total = 0;
    for (int i = 0; i < chunks; ++i)
    {
        first[static_cast<size_t>(i)] = total;
        total += words[static_cast<size_t>(i)];
    }

    // First failing value of each chunk (its number and text), -1 for none.
    std::vector<long long> badIndex(static_cast<size_t>(chunks), -1);
    std::vector<const char*> badText(static_cast<size_t>(chunks), nullptr);
    const int cols = ncols;
    const int nr = nrows;
    const bool surfer = isSurfer;
    const double blankValue = noData;
#pragma omp parallel for schedule(static, 1) if (chunks > 1)
    for (int i = 0; i < chunks; ++i)
    {
        const char* q = bounds[static_cast<size_t>(i)];
        const char* e = bounds[static_cast<size_t>(i) + 1];
        long long k = first[static_cast<size_t>(i)];
        while (k < count)
        {
            while (q < e && isDelimiter(*q))
                ++q;
            if (q >= e)
                break;
            double v;
            const char* next = parseDouble(q, end, v);
            if (!next)
            {
                badIndex[static_cast<size_t>(i)] = k;
                badText[static_cast<size_t>(i)] = q;
                break;
            }
            if (surfer && v >= kSurferBlank)
                v = blankValue;
            const long long fileRow = k / cols;
            const int col = static_cast<int>(k - fileRow * cols);
            const int row = surfer ? static_cast<int>(fileRow) : nr - 1 - static_cast<int>(fileRow);
            rows[static_cast<size_t>(row)][static_cast<size_t>(col)] = v;
            q = next;
            ++k;
        }
    }
    for (int i = 0; i < chunks; ++i)
    {
        if (badIndex[static_cast<size_t>(i)] >= 0)
        {
            wxLogError(wxS("Invalid value \"%s\" at value %lld of the grid file."),
                       toWx(excerpt(badText[static_cast<size_t>(i)])), badIndex[static_cast<size_t>(i)] + 1);
            rows.clear();
            return false;
        }
    }
    if (total < count)
    {
        wxLogError(wxS("The grid file ends after %lld of %lld values."), total, count);
        rows.clear();
        return false;
    }
    return true;
}

float CGrid::nodeX(int col, double refR) const
{
    return static_cast<float>(col * dx + xll - refR);
}

float CGrid::nodeZ(int row, double refH) const
{
    return static_cast<float>(-(row * dy + yll - refH));
}

bool CGrid::getCellCorners(glm::vec3& p1, glm::vec3& p2, glm::vec3& p3, glm::vec3& p4, int row,
                           int col) const
{
    return getCellCornersSpan(p1, p2, p3, p4, row, col, 1, 1);
}

bool CGrid::getCellCornersSpan(glm::vec3& p1, glm::vec3& p2, glm::vec3& p3, glm::vec3& p4,
                               int row, int col, int rowSpan, int colSpan) const
{
    double refR, refH;
    getReference(refR, refH);
    const float x0 = nodeX(col, refR), x1 = nodeX(col + colSpan, refR);
    const float z0 = nodeZ(row, refH), z1 = nodeZ(row + rowSpan, refH);
    p1.x = x0;
    p1.z = z0;
    p2.x = x1;
    p2.z = z0;
    p3.x = x0;
    p3.z = z1;
    p4.x = x1;
    p4.z = z1;
    const double v1 = rows[row][col];
    if (v1 == noData)
        return false;
    p1.y = static_cast<float>(v1);
    const double v2 = rows[row][col + colSpan];
    if (v2 == noData)
        return false;
    p2.y = static_cast<float>(v2);
    const double v3 = rows[row + rowSpan][col];
    if (v3 == noData)
        return false;
    p3.y = static_cast<float>(v3);
    const double v4 = rows[row + rowSpan][col + colSpan];
    if (v4 == noData)
        return false;
    p4.y = static_cast<float>(v4);
    return true;
}
