// The DXF collector: layer table and colours, faces per layer, quadrilaterals,
// repeated and missing corners, undeclared layers, broken files, and a real
// third-party file.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "model/CDXFHandler.h"
#include "../support/ScratchDir.h"

namespace
{
using Pt = std::array<double, 3>;
using Tri = std::array<int, 3>;

// One DXF group takes two lines, the code and then its value, so pair(8, "L") writes a line "8"
// and a line "L". The helpers below join such pairs into entities, sections and whole files.
std::string pair(int code, const std::string& value)
{
    return std::to_string(code) + "\n" + value + "\n";
}

// Default stream formatting keeps six significant digits and switches to exponents for large
// values, so -1e200 comes out as "-1e+200". Coordinates that tests compare exactly must therefore
// fit in six digits.
std::string num(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

// The colour is written with its sign, so a test can hand over a negative or zero number and check
// that it comes back unchanged.
std::string layerEntry(const std::string& name, int colour)
{
    return pair(0, "LAYER") + pair(2, name) + pair(70, "0") + pair(62, std::to_string(colour)) +
           pair(6, "CONTINUOUS");
}

// A 3DFACE on a layer; corners beyond those given are left out of the entity.
std::string face(const std::string& layer, const std::vector<Pt>& corners)
{
    std::string s = pair(0, "3DFACE");
    // An empty name leaves out group 8 altogether, which is how a test gets a face that names no
    // layer.
    if (!layer.empty())
        s += pair(8, layer);
    // Corner k has its x under code 10 + k, y under 20 + k and z under 30 + k, so the fourth
    // corner uses 13, 23 and 33. No more than four corners fit this scheme.
    for (size_t k = 0; k < corners.size(); ++k)
    {
        s += pair(10 + static_cast<int>(k), num(corners[k][0]));
        s += pair(20 + static_cast<int>(k), num(corners[k][1]));
        s += pair(30 + static_cast<int>(k), num(corners[k][2]));
    }
    return s;
}

// Without layer entries an empty HEADER section takes the place of TABLES, so the entities still
// follow another section but no layer is declared. The leading 999 group is a DXF comment, which
// the reader has to pass over before the first section.
std::string file(const std::string& tables, const std::string& entities)
{
    std::string s = pair(999, "written by a test");
    if (!tables.empty())
        s += pair(0, "SECTION") + pair(2, "TABLES") + pair(0, "TABLE") + pair(2, "LAYER") + tables +
             pair(0, "ENDTAB") + pair(0, "ENDSEC");
    else
        s += pair(0, "SECTION") + pair(2, "HEADER") + pair(0, "ENDSEC");
    s += pair(0, "SECTION") + pair(2, "ENTITIES") + entities + pair(0, "ENDSEC") + pair(0, "EOF");
    return s;
}

// Writes text to a file of its own and reads it.
bool readText(CDXFHandler& h, const std::string& text, std::string& reason)
{
    // The counter lasts across calls, so each call in a run gets a new file name.
    static int counter = 0;
    std::string path = test_scratch::path("dxf_handler_" + std::to_string(++counter) + ".dxf");
    {
        // Binary mode keeps the line ends exactly as given, which the CR LF test depends on. The
        // inner block closes the stream, so all text is on disk before readFile opens the path.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    bool ok = h.readFile(path, reason);
    std::remove(path.c_str());
    return ok;
}

// Returns null if no layer has that name, so callers assert on the pointer first. It points at the
// handler's own entry and must not be used after h is gone.
const DXFLayerData* findLayer(const CDXFHandler& h, const std::string& name)
{
    for (const auto& l : h.layers())
        if (l.name == name)
            return &l;
    return nullptr;
}
} // namespace

TEST(DXFHandler, LayersOfTheTableWithTheirColourNumbers)
{
    // Both faces repeat their third corner as the fourth, so each yields one triangle. "Off" gets
    // no face at all, to show that a declared layer is listed even when it stays empty.
    const std::string text = file(layerEntry("Top", 1) + layerEntry("Off", -5) + layerEntry("Zero", 0),
                                  face("Top", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}) +
                                  face("Zero", {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {1, 1, 5}}));
    CDXFHandler h;
    std::string reason;
    ASSERT_TRUE(readText(h, text, reason)) << reason;
    ASSERT_EQ(h.layers().size(), 3u);
    EXPECT_EQ(h.layers()[0].name, "Top");
    EXPECT_EQ(h.layers()[0].colourNumber, 1);
    EXPECT_EQ(h.layers()[1].name, "Off");
    EXPECT_EQ(h.layers()[1].colourNumber, -5);
    EXPECT_TRUE(h.layers()[1].triangles.empty());
    EXPECT_EQ(h.layers()[2].colourNumber, 0);
    EXPECT_EQ(h.layers()[2].triangles.size(), 1u);
    for (const auto& l : h.layers())
        EXPECT_TRUE(l.declared);
    EXPECT_EQ(h.faceEntityCount(), 2u);
    // The second face starts at (0, 0, 5), so this tells the first corner of the first face from
    // that of the last.
    EXPECT_EQ(h.firstCorner(), (Pt{{0, 0, 0}}));
}

TEST(DXFHandler, CornersMakeTrianglesByHowManyAreDistinct)
{
    struct Case
    {
        const char* what;
        std::vector<Pt> corners;
        // The distinct corners in order of first appearance; the triangles index into this list,
        // not into the four corners as written. For a, b, a, d the kept list is a, b, d and the
        // triangle is 0, 1, 2.
        std::vector<Pt> kept;
        std::vector<Tri> triangles;
    };
    const Pt a{{0, 0, 0}}, b{{1, 0, 0}}, c{{1, 1, 0}}, d{{0, 1, 0}};
    // Four distinct corners are split along the diagonal from the first to the third, three make
    // one triangle, and fewer leave neither corners nor triangles. A fourth corner that is missing
    // entirely counts as a triangle, not as a corner at the origin.
    const std::vector<Case> cases = {
        {"quad", {a, b, c, d}, {a, b, c, d}, {{{0, 1, 2}}, {{0, 2, 3}}}},
        {"triangle, 4 = 3", {a, b, c, c}, {a, b, c}, {{{0, 1, 2}}}},
        {"triangle, 1 = 2", {a, a, c, d}, {a, c, d}, {{{0, 1, 2}}}},
        {"triangle, 1 = 3", {a, b, a, d}, {a, b, d}, {{{0, 1, 2}}}},
        {"triangle, 4 = 1", {a, b, c, a}, {a, b, c}, {{{0, 1, 2}}}},
        {"three corners written", {a, b, c}, {a, b, c}, {{{0, 1, 2}}}},
        {"line", {a, b, b, a}, {}, {}},
        {"point", {a, a, a, a}, {}, {}},
    };
    for (const Case& k : cases)
    {
        CDXFHandler h;
        std::string reason;
        ASSERT_TRUE(readText(h, file("", face("L", k.corners)), reason)) << reason;
        // The layer must exist even for the line and the point, whose faces add nothing to it.
        ASSERT_EQ(h.layers().size(), 1u) << k.what;
        EXPECT_EQ(h.layers()[0].corners, k.kept) << k.what;
        EXPECT_EQ(h.layers()[0].triangles, k.triangles) << k.what;
    }
}

TEST(DXFHandler, FacesKeepTheirOwnCornersAndMissingCoordinatesReadZero)
{
    // Two faces sharing an edge: six corners, two triangles.
    std::string entities = face("L", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}) +
                           face("L", {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    // A face whose fourth corner lacks its z (read as 0, so distinct from
    // corner 3) and whose first corner lacks its y.
    entities += pair(0, "3DFACE") + pair(8, "M") + pair(10, "5") + pair(30, "7") + pair(11, "6") +
                pair(21, "1") + pair(31, "7") + pair(12, "6") + pair(22, "2") + pair(32, "7") +
                pair(13, "6") + pair(23, "2");
    CDXFHandler h;
    std::string reason;
    ASSERT_TRUE(readText(h, file("", entities), reason)) << reason;
    const DXFLayerData* l = findLayer(h, "L");
    ASSERT_NE(l, nullptr);
    // The corners (0, 0, 0) and (1, 1, 0) occur in both faces but are stored twice. The second
    // triangle therefore starts at index 3, the number of corners already in the layer.
    EXPECT_EQ(l->corners.size(), 6u);
    const std::vector<Tri> two = {{{0, 1, 2}}, {{3, 4, 5}}};
    EXPECT_EQ(l->triangles, two);
    const DXFLayerData* m = findLayer(h, "M");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->corners.size(), 4u);
    EXPECT_EQ(m->corners[0], (Pt{{5, 0, 7}}));
    EXPECT_EQ(m->corners[3], (Pt{{6, 2, 0}}));
    // Corner 3 is (6, 2, 7) and corner 4 is (6, 2, 0) once its z reads as 0, so the face stays a
    // quadrilateral and gives two triangles.
    EXPECT_EQ(m->triangles.size(), 2u);
}

// Declared layers come first, then the others in the order in which faces first name them. "Loose"
// is named by two separate faces and must collect both in one entry, so four faces end up in three
// layers.
TEST(DXFHandler, UndeclaredLayersAreCreatedWhenAFaceNamesThem)
{
    const Pt a{{0, 0, 0}}, b{{1, 0, 0}}, c{{1, 1, 0}};
    const std::string text = file(layerEntry("Declared", 3),
                                  face("Loose", {a, b, c, c}) + face("Declared", {a, b, c, c}) +
                                  face("Loose", {a, b, c, c}) + face("", {a, b, c, c}));
    CDXFHandler h;
    std::string reason;
    ASSERT_TRUE(readText(h, text, reason)) << reason;
    ASSERT_EQ(h.layers().size(), 3u);
    EXPECT_EQ(h.layers()[0].name, "Declared");
    EXPECT_EQ(h.layers()[0].triangles.size(), 1u);
    EXPECT_EQ(h.layers()[1].name, "Loose");
    EXPECT_FALSE(h.layers()[1].declared);
    // Nothing in the file gives this layer a colour, so it carries 256 in place of a number from
    // the table.
    EXPECT_EQ(h.layers()[1].colourNumber, 256);
    EXPECT_EQ(h.layers()[1].triangles.size(), 2u);
    EXPECT_EQ(h.layers()[2].name, "0"); // a face without a layer is on layer 0
}

TEST(DXFHandler, FacesWithCoordinatesBeyondFloatRangeAreDroppedAndCounted)
{
    // This face fails twice: its first x is not a number, and 1e999 is too large even for a
    // double. The next one has -1e200, which fits a double but not a float, whose limit is about
    // 3.4e38. Only the third face is usable.
    std::string entities = pair(0, "3DFACE") + pair(8, "L") + pair(10, "nan") + pair(20, "0") +
                           pair(30, "0") + pair(11, "1") + pair(21, "0") + pair(31, "0") + pair(12, "1") +
                           pair(22, "1e999") + pair(32, "0");
    entities += face("L", {{0, 0, 0}, {1, 0, 0}, {1, -1e200, 0}});
    entities += face("L", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    CDXFHandler h;
    std::string reason;
    // Bad coordinates cost the face, not the file: the read still succeeds and the loss shows only
    // in droppedFaces.
    ASSERT_TRUE(readText(h, file("", entities), reason)) << reason;
    ASSERT_EQ(h.layers().size(), 1u);
    EXPECT_EQ(h.layers()[0].droppedFaces, 2u);
    ASSERT_EQ(h.layers()[0].triangles.size(), 1u);
    // A dropped face must leave no corners behind either. These are doubles, so -1e200 would pass
    // as finite here; the count of 2 above is what covers that face.
    for (const auto& p : h.layers()[0].corners)
        for (double v : p)
            EXPECT_TRUE(std::isfinite(v));
}

TEST(DXFHandler, FilesThatAreNoDXFOrAreCutAreRefused)
{
    const std::string good = file("", face("L", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    struct Case
    {
        const char* what;
        std::string text;
    };
    // The binary case passes its length, 22, because the text holds a zero byte at which a plain C
    // string would end. The cut inside a pair stops right after the last group code 0, so its
    // value is missing although the face before it was complete.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"blank lines", "\n\n\n"},
        {"prose", "hello world\nnot a drawing\n"},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x01\x02"},
        {"cut before EOF", good.substr(0, good.size() / 2)},
        {"cut inside a pair", good.substr(0, good.find("EOF") - 1)},
        {"no start section", pair(0, "ENTITIES") + pair(0, "EOF")},
        {"bad group code", pair(0, "SECTION") + "ten\n1\n" + pair(0, "EOF")},
    };
    for (const Case& k : cases)
    {
        CDXFHandler h;
        std::string reason;
        EXPECT_FALSE(readText(h, k.text, reason)) << k.what;
        EXPECT_FALSE(reason.empty()) << k.what;
        // A refused file must leave no layers, even when a whole face had been read before the
        // error.
        EXPECT_TRUE(h.layers().empty()) << k.what;
    }
    // One handler goes through a path that cannot be opened and then two good texts, so a failed
    // read must not spoil the next.
    CDXFHandler h;
    std::string reason;
    EXPECT_FALSE(h.readFile("/nonexistent/folder/x.dxf", reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(readText(h, good, reason)) << reason;
    // CR LF line ends and blanks around group codes are fine.
    std::string crlf;
    for (char ch : good)
    {
        if (ch == '\n')
            crlf += "\r\n";
        else
            crlf += ch;
    }
    EXPECT_TRUE(readText(h, "  " + crlf, reason)) << reason;
    EXPECT_EQ(h.layers().size(), 1u);
}

TEST(DXFHandler, RealFileWithoutLayerTable)
{
    CDXFHandler h;
    std::string reason;
    ASSERT_TRUE(h.readFile(std::string(ORVEX_TEST_DATA_DIR) + "/dxf/assimp_PinkEggFromLW.dxf", reason)) << reason;
    // 240 quadrilaterals and 48 triangles make up the 288 faces. Corners are not shared between
    // faces, which is why the corner count below is so high.
    EXPECT_EQ(h.faceEntityCount(), 288u);
    ASSERT_EQ(h.layers().size(), 1u);
    EXPECT_EQ(h.layers()[0].name, "0");
    EXPECT_EQ(h.layers()[0].triangles.size(), 528u);   // 240 x 2 + 48
    EXPECT_EQ(h.layers()[0].corners.size(), 1104u);    // 240 x 4 + 48 x 3
}

TEST(DXFHandler, DamagedCopiesOfARealFileNeverCrash)
{
    std::ifstream in(std::string(ORVEX_TEST_DATA_DIR) + "/dxf/assimp_PinkEggFromLW.dxf", std::ios::binary);
    ASSERT_TRUE(in);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unsigned seed = 12345;
    // A small generator with a fixed seed, so every run damages the file in the same way and a
    // failure can be repeated. Unsigned arithmetic wraps by definition, and the shift drops the
    // low bits, which vary least. n must not be 0.
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 60; ++round)
    {
        std::string text = original;
        for (int k = 0; k < 8; ++k)
        {
            const size_t pos = next(static_cast<unsigned>(text.size()));
            switch (next(4))
            {
            case 0: text[pos] = static_cast<char>(next(256)); break;
            // Removes at most 39 characters, so eight edits cannot empty a file of this size and
            // next never gets a length of 0.
            case 1: text.erase(pos, next(40)); break;
            // An inserted line can also shift the pairing of codes and values for everything after
            // it.
            case 2: text.insert(pos, next(2) ? "\n1e999\n" : "\n-7\nx\n"); break;
            default: text.insert(pos, "\n0\n3DFACE\n8\n\n"); break;
            }
        }
        CDXFHandler h;
        std::string reason;
        // Either outcome is accepted: a damaged file may still be readable, but then its indices
        // must be valid, and a refusal must give a reason.
        if (readText(h, text, reason))
        {
            for (const auto& layer : h.layers())
                for (const auto& t : layer.triangles)
                    for (int c : t)
                        ASSERT_LT(static_cast<size_t>(c), layer.corners.size());
        }
        else
            EXPECT_FALSE(reason.empty());
    }
}
