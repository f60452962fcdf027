// GOCAD TSurf reader: every "GOCAD TSurf 1" object of the file becomes one
// layer of the mesh. The file is read in pieces of whole lines and scanned
// once, line by line, in place; tokens are ranges of the piece, never copies.
#include "model/CTriangleMesh.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include <sys/mman.h>

#include <wx/log.h>

#include "model/CProgress.h"
#include "model/CProject.h"
#include "model/CStringMod.h"
#include "model/files/HugePages.h"
#include "model/files/RegularFile.h"
#include "model/ObjectName.h"
#include "model/TextDecode.h"
#include "model/WxUtf8.h"

namespace
{
struct Range
{
    const char* b;
    const char* e;
    bool empty() const { return b >= e; }
    size_t size() const { return static_cast<size_t>(e - b); }
};

inline bool startsWith(const Range& line, const char* lit, size_t n)
{
    return line.size() >= n && std::memcmp(line.b, lit, n) == 0;
}

inline bool isBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// The line without trailing blanks and tabs.
inline Range trimRight(Range r)
{
    while (r.e > r.b && isBlankOrTab(r.e[-1]))
        --r.e;
    return r;
}

inline bool equals(const Range& r, const char* lit, size_t n)
{
    return r.size() == n && std::memcmp(r.b, lit, n) == 0;
}

// Splits a range into tokens at any of the given delimiter characters,
// skipping runs of them, like the reentrant C tokeniser but without writing
// into the text.
class Tokens
{
public:
    explicit Tokens(Range r) : m_p(r.b), m_e(r.e) {}

    // Next token separated by blanks only.
    bool nextBlank(Range& out)
    {
        while (m_p < m_e && *m_p == ' ')
            ++m_p;
        if (m_p >= m_e)
            return false;
        const char* s = m_p;
        while (m_p < m_e && *m_p != ' ')
            ++m_p;
        out = {s, m_p};
        if (m_p < m_e)
            ++m_p;
        return true;
    }

    // Next token separated by any character of delims.
    bool next(Range& out, const char* delims)
    {
        while (m_p < m_e && std::strchr(delims, *m_p) && *m_p != '\0')
            ++m_p;
        if (m_p >= m_e)
            return false;
        const char* s = m_p;
        while (m_p < m_e && !(std::strchr(delims, *m_p) && *m_p != '\0'))
            ++m_p;
        out = {s, m_p};
        if (m_p < m_e)
            ++m_p;
        return true;
    }

private:
    const char* m_p;
    const char* m_e;
};

// Leading white space of a token, as the C number parsers skip it.
inline const char* skipSpace(const char* p, const char* e)
{
    while (p < e && (*p == ' ' || *p == '\t' || *p == '\v' || *p == '\f'))
        ++p;
    return p;
}

// A decimal real at the start of the token; false (value 0) when the token
// does not start with a finite number.
inline bool parseReal(const Range& tok, double& value)
{
    const char* p = skipSpace(tok.b, tok.e);
    if (p < tok.e && *p == '+')
        ++p;
    const auto res = std::from_chars(p, tok.e, value);
    if (res.ec != std::errc() || !std::isfinite(value))
    {
        value = 0.0;
        return false;
    }
    return true;
}

// An integer at the start of the token with the base taken from its prefix
// (0x hexadecimal, 0 octal, else decimal); false (value 0) when the token
// does not start with one. Values beyond the range saturate.
inline bool parseInteger(const Range& tok, long long& value)
{
    const char* p = skipSpace(tok.b, tok.e);
    bool negative = false;
    if (p < tok.e && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }
    int base = 10;
    if (p < tok.e && *p == '0')
    {
        if (p + 2 < tok.e && (p[1] == 'x' || p[1] == 'X') &&
            std::isxdigit(static_cast<unsigned char>(p[2])))
        {
            base = 16;
            p += 2;
        }
        else
            base = 8;
    }
    const char* digits = p;
    unsigned long long v = 0;
    bool overflow = false;
    for (; p < tok.e; ++p)
    {
        int d;
        const char c = *p;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        if (d >= base)
            break;
        if (v > (std::numeric_limits<unsigned long long>::max() >> 5))
            overflow = true;
        else
            v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    if (p == digits)
    {
        value = 0;
        return false;
    }
    const unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    if (overflow || v > limit)
        v = limit;
    value = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    return true;
}

// Vertex numbers of one object mapped to vertex indices of its layer. Dense
// numbers (the usual 0..n or 1..n) go to a table; sparse or huge ones to a
// hash map, so a hostile number cannot make the table enormous.
class VertexNumbers
{
public:
    void set(long long number, int index)
    {
        if (number >= 0 && number < tableLimit())
        {
            const size_t n = static_cast<size_t>(number);
            if (n >= m_table.size())
                m_table.resize(std::max(n + 1, m_table.size() * 2), -1);
            m_table[n] = index;
        }
        else
            m_sparse[number] = index;
    }

    int find(long long number) const
    {
        if (number >= 0 && static_cast<unsigned long long>(number) < m_table.size())
        {
            const int idx = m_table[static_cast<size_t>(number)];
            if (idx >= 0)
                return idx;
        }
        if (m_sparse.empty())
            return -1;
        const auto it = m_sparse.find(number);
        return it == m_sparse.end() ? -1 : it->second;
    }

    void setCount(size_t vertexCount) { m_vertexCount = vertexCount; }

private:
    long long tableLimit() const
    {
        return static_cast<long long>(std::max<size_t>(1u << 20, 4 * m_vertexCount + 16));
    }

    std::vector<int> m_table;
    std::unordered_map<long long, int> m_sparse;
    size_t m_vertexCount = 0;
};

// Logs that the text holds no object; answers false.
bool reportNoObject(const std::string& source)
{
    wxLogError(wxS("The file %s holds no GOCAD TSurf object (no line \"GOCAD TSurf 1\")."), toWx(source));
    return false;
}

// Corner triples of one object as they are read. They live in blocks mapped
// from the system directly: growing never copies, and each block goes back to
// the system as soon as its triangles have been turned into records, whatever
// the allocator would keep. So the triples and the finished records never
// stand whole in memory side by side.
class StagedTriangles
{
public:
    using Triple = std::array<int, 3>;

    StagedTriangles() = default;
    StagedTriangles(const StagedTriangles&) = delete;
    StagedTriangles& operator=(const StagedTriangles&) = delete;
    ~StagedTriangles() { clear(); }

    // Throws std::bad_alloc when the system has no memory for a new block.
    void push(int a, int b, int c)
    {
        if (m_fill == kPerBlock || m_blocks.empty())
            addBlock();
        m_blocks.back()[m_fill++] = {a, b, c};
        ++m_count;
    }

    size_t size() const { return m_count; }

    // Hands every triple to f in the order pushed, releasing each block once
    // its triples are handed; empty afterwards.
    template <class F>
    void drain(F f)
    {
        for (size_t i = 0; i < m_blocks.size(); ++i)
        {
            const size_t n = i + 1 < m_blocks.size() ? kPerBlock : m_fill;
            for (size_t k = 0; k < n; ++k)
                f(m_blocks[i][k]);
            unmap(m_blocks[i]);
            m_blocks[i] = nullptr;
        }
        m_blocks.clear();
        m_fill = 0;
        m_count = 0;
    }

    void clear()
    {
        for (Triple* b : m_blocks)
            unmap(b);
        m_blocks.clear();
        m_fill = 0;
        m_count = 0;
    }

private:
    static constexpr size_t kBlockBytes = size_t(1) << 20;
    static constexpr size_t kPerBlock = kBlockBytes / sizeof(Triple);

    void addBlock()
    {
        // The slot first, so that a block once mapped is always held.
        m_blocks.push_back(nullptr);
        void* p = ::mmap(nullptr, kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
        {
            m_blocks.pop_back();
            throw std::bad_alloc();
        }
        m_blocks.back() = static_cast<Triple*>(p);
        m_fill = 0;
    }

    static void unmap(Triple* b)
    {
        if (b)
            ::munmap(b, kBlockBytes);
    }

    std::vector<Triple*> m_blocks;
    size_t m_fill = 0;
    size_t m_count = 0;
};

class TSurfReader
{
public:
    TSurfReader(CTriangleMesh& mesh, const std::string& source)
        : m_mesh(mesh), m_source(source), m_flip(mesh.flipYZ)
    {
        if (!mesh.project)
            m_referenceKnown = true;
        for (const CTriangleLayer* l : mesh.layers)
        {
            m_usedNames.insert(l->name);
            m_usedNames.insert(l->nameInFile);
        }
    }

    int objects() const { return m_objects; }

    // Reads a run of whole lines: the file's bytes from offset on, of a file
    // of size bytes in all (for progress). Objects go on across runs.
    void feed(const char* p, const char* end, std::uint64_t offset, std::uint64_t size)
    {
        const char* begin = p;
        const double total = size > 0 ? static_cast<double>(size) : 1.0;
        while (p < end)
        {
            if ((++m_lines & 0x3fff) == 0)
                CProgress::report(std::min(1.0, static_cast<double>(offset + static_cast<std::uint64_t>(p - begin)) / total));
            // Runs of line feeds and carriage returns separate lines.
            while (p < end && (*p == '\n' || *p == '\r'))
                ++p;
            if (p >= end)
                break;
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            const char* le = nl ? nl : end;
            const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(le - p)));
            if (cr)
                le = cr;
            handleLine(Range{p, le});
            p = le;
        }
    }

    // The end of the text: an object still open ends here.
    void finish()
    {
        if (m_layer)
        {
            wxLogWarning(wxS("The TSurf object \"%s\" in %s ends without an END line; the file may be truncated."),
                         toWx(m_layer->nameInFile), toWx(m_source));
            finishObject();
        }
    }

private:
    void handleLine(Range line)
    {
        // Keywords may be indented (real files indent their HEADER block).
        while (line.b < line.e && isBlankOrTab(*line.b))
            ++line.b;
        if (line.empty())
            return;
        const char c = *line.b;
        if (!m_layer)
        {
            if (c == 'G' && isHeader(line))
                beginObject();
            return;
        }
        if (trackBlock(line))
            return;
        switch (c)
        {
        case 'V':
            if (keywordIs(line, "VRTX", 4))
                readVertex(line, 4);
            break;
        case 'P':
            if (keywordIs(line, "PVRTX", 5))
                readVertex(line, 5);
            else if (keywordIs(line, "PATOM", 5))
                readAtom(line, 5);
            break;
        case 'A':
            if (keywordIs(line, "ATOM", 4))
                readAtom(line, 4);
            break;
        case 'T':
            if (startsWith(line, "TRGL", 4) &&
                (line.size() == 4 || line.b[4] == ' ' || line.b[4] == ':' || line.b[4] == '\t'))
                readTriangle(line);
            break;
        case 'n':
            // The object's name is the one of its HEADER block; the blocks
            // that describe properties carry "name:" lines of their own.
            if (startsWith(line, "name:", 5) && !inForeignBlock())
                m_layer->name = m_layer->nameInFile = decodeObjectName(line.b + 5, line.size() - 5);
            break;
        case '*':
            if (startsWith(line, "*solid*color:", 13) && !inForeignBlock())
                readColour(line);
            break;
        case 'Z':
            if (startsWith(line, "ZPOSITIVE", 9))
                readZPositive(line);
            break;
        case 'E':
            if (equals(trimRight(line), "END", 3))
                finishObject();
            break;
        case 'G':
            if (isHeader(line))
            {
                // A new header inside an object: the object before it lost
                // its END line. Finish it rather than merge the two.
                wxLogWarning(wxS("The TSurf object \"%s\" in %s ends without an END line."),
                             toWx(m_layer->nameInFile), toWx(m_source));
                finishObject();
                beginObject();
            }
            break;
        default:
            break;
        }
    }

    // Follows the "KEYWORD ... {" / "}" blocks of an object. Answers true for
    // the lines that open or close one (they carry nothing else).
    bool trackBlock(const Range& line)
    {
        const Range t = trimRight(line);
        if (equals(t, "}", 1))
        {
            if (m_blockDepth > 0 && --m_blockDepth == 0)
                m_inHeader = false;
            return true;
        }
        if (!t.empty() && t.e[-1] == '{')
        {
            if (m_blockDepth++ == 0)
                m_inHeader = startsWith(t, "HEADER", 6) && (t.size() == 7 || isBlankOrTab(t.b[6]) || t.b[6] == '{');
            return true;
        }
        return false;
    }

    // Inside a block other than the object's HEADER block.
    bool inForeignBlock() const { return m_blockDepth > 0 && !m_inHeader; }

    static bool isHeader(const Range& line)
    {
        return equals(trimRight(line), "GOCAD TSurf 1", 13);
    }

    // The keyword is the line's first token, ended by a tab or blank.
    static bool keywordIs(const Range& line, const char* kw, size_t n)
    {
        return startsWith(line, kw, n) && (line.size() == n || isBlankOrTab(line.b[n]));
    }

    void beginObject()
    {
        m_layer = std::make_unique<CTriangleLayer>();
        m_layer->settings = m_mesh.settings;
        m_numbers = VertexNumbers();
        m_hasColour = false;
        m_depthPositive = false;
        m_blockDepth = 0;
        m_inHeader = false;
        m_droppedTriangles = 0;
        m_badNumbers = 0;
        m_unknownAtoms = 0;
        ++m_objects;
    }

    void offerReference(double easting, double northing)
    {
        CProject* project = m_mesh.project;
        project->setReferencePosition(easting, northing);
        if (project->hasReferencePosition())
        {
            m_refR = project->referenceR;
            m_refH = project->referenceH;
            m_referenceKnown = true;
        }
    }

    void readVertex(const Range& line, size_t kwLen)
    {
        Tokens tok(Range{line.b + kwLen + 1 <= line.e ? line.b + kwLen + 1 : line.e, line.e});
        Range t{nullptr, nullptr};
        long long number = 0;
        double xyz[3] = {0.0, 0.0, 0.0};
        if (tok.nextBlank(t))
            parseInteger(t, number);
        for (double& v : xyz)
        {
            if (!tok.nextBlank(t) || !parseReal(t, v))
            {
                v = 0.0;
                ++m_badNumbers;
            }
        }
        double x = xyz[0];
        double y = xyz[1];
        double z = xyz[2];
        if (m_depthPositive)
            z = -z;
        double e, elev, n;
        if (m_flip)
        {
            e = x;
            n = y;
            elev = z;
        }
        else
        {
            e = x;
            n = z;
            elev = y;
        }
        if (!m_referenceKnown)
            offerReference(e, n);
        glm::vec3 pos(toFloat(e - m_refR), toFloat(elev), toFloat(-(n - m_refH)));
        const int index = m_layer->addVertex(pos);
        m_numbers.setCount(m_layer->vertices.size());
        m_numbers.set(number, index);
    }

    float toFloat(double v)
    {
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        {
            ++m_badNumbers;
            return 0.0f;
        }
        return static_cast<float>(v);
    }

    void readAtom(const Range& line, size_t kwLen)
    {
        Tokens tok(Range{line.b + kwLen, line.e});
        Range t{nullptr, nullptr};
        long long number = 0;
        long long target = 0;
        if (tok.nextBlank(t))
            parseInteger(t, number);
        if (tok.nextBlank(t))
            parseInteger(t, target);
        const int index = m_numbers.find(target);
        if (index < 0)
        {
            ++m_unknownAtoms;
            return;
        }
        m_numbers.set(number, index);
    }

    void readTriangle(const Range& line)
    {
        Tokens tok(Range{line.b + 5 <= line.e ? line.b + 5 : line.e, line.e});
        Range t{nullptr, nullptr};
        long long n[3] = {0, 0, 0};
        for (long long& v : n)
            if (tok.nextBlank(t))
                parseInteger(t, v);
        const int a = m_numbers.find(n[0]);
        int b = m_numbers.find(n[1]);
        int c = m_numbers.find(n[2]);
        if (a < 0 || b < 0 || c < 0)
        {
            ++m_droppedTriangles;
            return;
        }
        // Negating z mirrors the surface; swapping two corners keeps every
        // face turned the way it faced in the file.
        if (m_depthPositive)
            std::swap(b, c);
        m_staged.push(a, b, c);
    }

    void readColour(const Range& line)
    {
        Tokens tok(line);
        Range t{nullptr, nullptr};
        tok.next(t, ": ");  // the keyword
        int rgb[3] = {0, 0, 0};
        if (!tok.next(t, "\t: "))
            return;
        const Range first = t;
        double v = 0.0;
        if (!parseReal(first, v))
        {
            // Colours given by word ("*solid*color:white").
            if (!colourByWord(first, rgb))
                return;
        }
        else
        {
            for (int i = 0; i < 3; ++i)
            {
                if (i > 0 && (!tok.next(t, "\t: ") || !parseReal(t, v)))
                    return;  // not three numbers: the layer keeps its colour
                const double scaled = std::clamp(v * 255.0 + 0.5, 0.0, 255.0);
                rgb[i] = static_cast<int>(scaled);
            }
        }
        m_layer->setColour(rgb[0], rgb[1], rgb[2]);
        m_hasColour = true;
    }

    // The common colour words, compared without regard to case.
    static bool colourByWord(const Range& word, int rgb[3])
    {
        struct Named
        {
            const char* name;
            int r, g, b;
        };
        static const Named names[] = {{"white", 255, 255, 255}, {"black", 0, 0, 0},     {"red", 255, 0, 0},
                                      {"green", 0, 255, 0},     {"blue", 0, 0, 255},     {"yellow", 255, 255, 0},
                                      {"cyan", 0, 255, 255},    {"magenta", 255, 0, 255}, {"grey", 128, 128, 128},
                                      {"gray", 128, 128, 128}};
        for (const Named& n : names)
        {
            const size_t len = std::strlen(n.name);
            if (word.size() != len)
                continue;
            size_t i = 0;
            while (i < len && std::tolower(static_cast<unsigned char>(word.b[i])) == n.name[i])
                ++i;
            if (i == len)
            {
                rgb[0] = n.r;
                rgb[1] = n.g;
                rgb[2] = n.b;
                return true;
            }
        }
        return false;
    }

    void readZPositive(const Range& line)
    {
        Tokens tok(line);
        Range t{nullptr, nullptr};
        tok.next(t, " \t");
        if (tok.next(t, " \t"))
            m_depthPositive = equals(t, "Depth", 5);
    }

    // Smallest counter that makes the name unique among the mesh's layers
    // (the counter rule of CTriangleMesh::makeUniqueLayerName, with a hash
    // set so that thousands of equal names stay fast).
    bool makeUnique(std::string& name)
    {
        if (!m_usedNames.count(name))
            return false;
        const std::string base = name;
        int& next = m_nextCounter[base];
        int counter = std::max(1, next);
        std::string candidate;
        for (;; ++counter)
        {
            candidate = base;
            CStringMod::setNameCounter(candidate, counter);
            if (!m_usedNames.count(candidate))
                break;
        }
        next = counter + 1;
        name = candidate;
        return true;
    }

    void finishObject()
    {
        CTriangleLayer* layer = m_layer.get();
        // The vertex numbers are of no more use; their table goes before the
        // records are made.
        m_numbers = VertexNumbers();
        // Triangles are gathered as plain index triples (cheap to grow) and
        // turned into records once, into a list of the exact size.
        layer->triangles.reserve(layer->triangles.size() + m_staged.size());
        adviseHugePages(layer->triangles.data(), layer->triangles.capacity() * sizeof(CTriangle));
        m_staged.drain([layer](const StagedTriangles::Triple& t) { layer->triangles.emplace_back(t[0], t[1], t[2]); });
        const std::string label = layer->nameInFile;
        if (m_droppedTriangles > 0)
            wxLogWarning(wxS("%d triangles of the TSurf object \"%s\" in %s name vertices the object does not hold and were left out."),
                         m_droppedTriangles, toWx(label), toWx(m_source));
        if (m_badNumbers > 0)
            wxLogWarning(wxS("%d vertex coordinates of the TSurf object \"%s\" in %s are missing or not numbers and were read as 0."),
                         m_badNumbers, toWx(label), toWx(m_source));
        if (m_unknownAtoms > 0)
            wxLogWarning(wxS("%d ATOM lines of the TSurf object \"%s\" in %s name unknown vertices and were ignored."),
                         m_unknownAtoms, toWx(label), toWx(m_source));
        if (!m_hasColour)
            layer->setColour(CTriangleLayer::DEFAULT_GREY, CTriangleLayer::DEFAULT_GREY, CTriangleLayer::DEFAULT_GREY);
        std::string unique = layer->nameInFile;
        if (makeUnique(unique))
            layer->name = layer->nameInFile = unique;
        m_usedNames.insert(layer->name);
        m_mesh.addLayer(m_layer.release());
    }

    CTriangleMesh& m_mesh;
    const std::string& m_source;
    const bool m_flip;
    std::unique_ptr<CTriangleLayer> m_layer;
    VertexNumbers m_numbers;
    bool m_referenceKnown = false;
    double m_refR = 0.0;
    double m_refH = 0.0;
    bool m_hasColour = false;
    bool m_depthPositive = false;
    int m_blockDepth = 0;
    bool m_inHeader = false;
    int m_droppedTriangles = 0;
    int m_badNumbers = 0;
    int m_unknownAtoms = 0;
    int m_objects = 0;
    unsigned m_lines = 0;
    StagedTriangles m_staged;
    std::unordered_set<std::string> m_usedNames;
    std::unordered_map<std::string, int> m_nextCounter;
};
} // namespace

bool CTriangleMesh::loadTSurf(const std::string& path)
{
    // The file is read piece by piece (whole lines each), so that reading
    // never holds the file's text beside the surface built from it.
    const std::size_t pieceBytes = std::size_t(1) << 20;
    TSurfReader reader(*this, path);
    std::string reason;
    try
    {
        const bool read = RegularFile::readLinePieces(
            path, pieceBytes,
            [&reader](const char* b, const char* e, std::uint64_t offset, std::uint64_t size) {
                reader.feed(b, e, offset, size);
            },
            reason);
        if (!read)
        {
            wxLogError(wxS("The TSurf file %s could not be read: %s."), toWx(path),
                       toWx(reason));
            return false;
        }
        reader.finish();
    }
    catch (const std::bad_alloc&)
    {
        wxLogError(wxS("Not enough memory to read the TSurf file %s."), toWx(path));
        return false;
    }
    return reader.objects() > 0 || reportNoObject(path);
}

bool CTriangleMesh::parseTSurfBuffer(char* data, std::size_t size, const std::string& source)
{
    TSurfReader reader(*this, source);
    try
    {
        reader.feed(data, data + size, 0, size);
        reader.finish();
    }
    catch (const std::bad_alloc&)
    {
        wxLogError(wxS("Not enough memory to read the TSurf file %s."), toWx(source));
        return false;
    }
    return reader.objects() > 0 || reportNoObject(source);
}
