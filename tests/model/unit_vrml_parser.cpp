// The line-oriented VRML node parser: node names, list keywords, points,
// faces (fans, short lines, out-of-range indices), colours and node ends.
#include <gtest/gtest.h>

#include "model/CVRMLParser.h"

namespace
{
// Collects nodes until nextNode reports that there are no more. One node object is passed in each
// time, so the parser has to empty it before filling it again, or points of one node would show up
// in the next.
std::vector<VRMLNodeData> parseAll(const std::string& text)
{
    CVRMLParser parser(text);
    std::vector<VRMLNodeData> nodes;
    VRMLNodeData node;
    while (parser.nextNode(node))
        nodes.push_back(node);
    return nodes;
}
using Tri = std::array<int, 3>;
using Pt = std::array<double, 3>;
} // namespace

// The name depends on position alone: leading blanks are skipped and the second word is taken,
// whatever the first one is. That is why the last line gives DEF itself.
TEST(VRMLParser, NodeNameIsTheWordAfterTheFirstBlank)
{
    EXPECT_EQ(CVRMLParser::nodeName("DEF Horizon Shape {"), "Horizon");
    EXPECT_EQ(CVRMLParser::nodeName("\t  DEF Base"), "Base");
    EXPECT_EQ(CVRMLParser::nodeName("DEF"), "");
    EXPECT_EQ(CVRMLParser::nodeName("coord DEF coord_Mesh Coordinate {"), "DEF");
}

TEST(VRMLParser, SectionKeywordsInOrderWithClosingFirst)
{
    // A section of -1 means the line holds no keyword and leaves the current list open, as a line
    // of numbers must. None closes the list.
    struct Case { const char* line; int section; };
    const Case cases[] = {
        {"point [", CVRMLParser::Points},
        {"coordIndex [", CVRMLParser::FaceIndices},
        {"normal Normal {", CVRMLParser::Normals},
        {"normalIndex [", CVRMLParser::NormalIndices},
        {"color Color {", CVRMLParser::Colours},
        {"colorIndex [", CVRMLParser::ColourIndices},
        {"]", CVRMLParser::None},
        {"1 2 3 ] point", CVRMLParser::None},
        {"}", CVRMLParser::None},
        {"Point [", -1},             // case-sensitive
        {"color 1 1 1", -1},         // a light's colour field is no colour list
        {"0.5 1.5 2.5,", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVRMLParser::sectionOfLine(c.line), c.section) << c.line;
}

// Values that are no finite number become 0, so neither infinity nor nan gets into the points. For
// integers, a leading 0 does not mean octal, and a number too large gives -2, which differs from
// the -1 that ends a face.
TEST(VRMLParser, NumbersFallBackToZero)
{
    EXPECT_DOUBLE_EQ(CVRMLParser::parseReal("-3.25"), -3.25);
    EXPECT_DOUBLE_EQ(CVRMLParser::parseReal("+1e2"), 100.0);
    EXPECT_DOUBLE_EQ(CVRMLParser::parseReal("abc"), 0.0);
    EXPECT_DOUBLE_EQ(CVRMLParser::parseReal("1e999"), 0.0);
    EXPECT_DOUBLE_EQ(CVRMLParser::parseReal("nan"), 0.0);
    EXPECT_DOUBLE_EQ(CVRMLParser::parseReal("[" ), 0.0);
    EXPECT_EQ(CVRMLParser::parseInt("12"), 12);
    EXPECT_EQ(CVRMLParser::parseInt("-1"), -1);
    EXPECT_EQ(CVRMLParser::parseInt("0x1A"), 26);
    EXPECT_EQ(CVRMLParser::parseInt("010"), 10);
    EXPECT_EQ(CVRMLParser::parseInt("x"), 0);
    EXPECT_EQ(CVRMLParser::parseInt("99999999999999999999"), -2);
}

TEST(VRMLParser, ReadsPointsFacesAndFirstColourOfOneNode)
{
    // The END line closes the first node, so the DEF after it starts a second one. The line
    // holding only tabs adds no point, and neither do the two lines with 12 3 -4.
    const std::string text =
        "#VRML V2.0 utf8\r\n"
        "DEF Horizon Shape {\r\n"
        "  geometry IndexedFaceSet {\r\n"
        "    coord Coordinate {\r\n"
        "      point [\r\n"
        "        10.5 2.0 -3.25,\r\n"
        "        11 2 -3\r\n"
        "\t\t\r\n"
        "        12 3 -4 ]\r\n"          // a point on the closing line is not read
        "        12 3 -4\r\n"            // a data line of no list
        "    }\r\n"
        "    coordIndex [\r\n"
        "      0, 1, 0, -1,\r\n"
        "    ]\r\n"
        "    color Color {\r\n"
        "      color [\r\n"             // no keyword of its own: a colour line
        "      0.5 0.5 0.5,\r\n"
        "      1 0 0,\r\n"
        "    ] }\r\n"
        "  }\r\n"
        "}\r\n"
        "END\r\n"
        "DEF Ignored\n";
    auto nodes = parseAll(text);
    ASSERT_EQ(nodes.size(), 2u);
    const VRMLNodeData& n = nodes[0];
    EXPECT_EQ(n.name, "Horizon");
    ASSERT_EQ(n.points.size(), 2u);
    EXPECT_EQ(n.points[0], (Pt{{10.5, 2.0, -3.25}}));
    EXPECT_EQ(n.points[1], (Pt{{11, 2, -3}}));
    // A face that uses a point twice is kept; only the range of the indices matters.
    ASSERT_EQ(n.triangles.size(), 1u);
    EXPECT_EQ(n.triangles[0], (Tri{{0, 1, 0}}));
    // "color [" holds no number and is no colour; the first colour is the
    // first line of numbers.
    ASSERT_TRUE(n.hasColour);
    EXPECT_EQ(n.firstColour, (Pt{{0.5, 0.5, 0.5}}));
    EXPECT_EQ(nodes[1].name, "Ignored");
    // Empty although the first node had points, which shows that nothing is carried over.
    EXPECT_TRUE(nodes[1].points.empty());
}

TEST(VRMLParser, ShortLinesReadMissingValuesAsZero)
{
    // The face "2 1" has neither a third index nor a closing -1 and is read as 2 1 0. It stays
    // because index 0 is in range once there are points.
    auto nodes = parseAll("DEF A\npoint [\n1 2\n4 5 6\n7\n]\ncoordIndex [\n2 1\n0 x 1 -1\n]\n"
                          "color Color {\n0.2\n}\n");
    ASSERT_EQ(nodes.size(), 1u);
    const auto& n = nodes[0];
    ASSERT_EQ(n.points.size(), 3u);
    EXPECT_EQ(n.points[0], (Pt{{1, 2, 0}}));
    EXPECT_EQ(n.points[2], (Pt{{7, 0, 0}}));
    ASSERT_EQ(n.triangles.size(), 2u);
    EXPECT_EQ(n.triangles[0], (Tri{{2, 1, 0}}));
    EXPECT_EQ(n.triangles[1], (Tri{{0, 0, 1}}));   // "x" is not a number: 0
    EXPECT_EQ(n.firstColour, (Pt{{0.2, 0, 0}}));
}

TEST(VRMLParser, LinesThatDoNotStartWithANumberCarryNoData)
{
    // "Viewpoint" holds "point": its fields must not become points.
    auto nodes = parseAll("DEF A\npoint [\n1 2 3\n]\nDEF Camera Viewpoint {\ndescription \"Camera\"\n"
                          "position 0.0 0.0 0.0\norientation 1.0 0.0 0.0 -1.570796\nfieldOfView 0.661\n}\n");
    ASSERT_EQ(nodes.size(), 1u);
    ASSERT_EQ(nodes[0].points.size(), 1u);
    EXPECT_EQ(nodes[0].points[0], (Pt{{1, 2, 3}}));
}

TEST(VRMLParser, PolygonsAreFannedAndSeveralFacesOnALineAreRead)
{
    // A face with n corners gives n - 2 triangles, all sharing its first corner: 0 1 2 3 4 becomes
    // 0 1 2, 0 2 3 and 0 3 4. The -1 on its own closes an empty face, which adds nothing and is
    // not counted as dropped.
    auto nodes = parseAll("DEF A\npoint [\n0 0 0, 1 0 0, 1 1 0\n0 1 0\n2 2 0\n]\n"
                          "coordIndex [\n0, 1, 2, 3, 4, -1,\n0 2 3 -1 1 2 3 -1\n-1\n]\n");
    ASSERT_EQ(nodes.size(), 1u);
    const auto& n = nodes[0];
    EXPECT_EQ(n.points.size(), 5u); // three points on one line, then one a line
    const std::vector<Tri> expected = {{{0, 1, 2}}, {{0, 2, 3}}, {{0, 3, 4}}, {{0, 2, 3}}, {{1, 2, 3}}};
    EXPECT_EQ(n.triangles, expected);
    EXPECT_EQ(n.droppedFaces, 0u);
}

TEST(VRMLParser, FacesOutsideThePointsReadSoFarAreDroppedAndCounted)
{
    auto nodes = parseAll("DEF A\ncoordIndex [\n0 1 2 -1\n]\npoint [\n0 0 0\n1 0 0\n0 0 1\n]\n"
                          "coordIndex [\n0 1 2 -1\n0 1 3 -1\n0 -5 1 -1\n0 1 2 3 -1\n]\n");
    ASSERT_EQ(nodes.size(), 1u);
    const auto& n = nodes[0];
    // Kept: 0 1 2 and the fan's first triangle of 0 1 2 3.
    const std::vector<Tri> expected = {{{0, 1, 2}}, {{0, 1, 2}}};
    EXPECT_EQ(n.triangles, expected);
    // Triangles are counted, not faces: the face read before there were points, 0 1 3, 0 -5 1, and
    // the fan's second triangle 0 2 3.
    EXPECT_EQ(n.droppedFaces, 4u);
}

TEST(VRMLParser, NodesWithoutEndMeltIntoOneAndEndSplitsThem)
{
    // Both shapes number their points from 0. Without an END between them the second shape's
    // points land at 3 to 5, while its face still says 0 1 2.
    const std::string two = "DEF First Shape {\npoint [\n0 0 0\n1 0 0\n0 0 1\n]\ncoordIndex [\n0 1 2 -1\n]\n}\n"
                            "DEF Second Shape {\npoint [\n5 0 0\n6 0 0\n5 0 1\n]\ncoordIndex [\n0 1 2 -1\n]\n}\n";
    auto melted = parseAll(two);
    ASSERT_EQ(melted.size(), 1u);
    EXPECT_EQ(melted[0].name, "First");
    EXPECT_EQ(melted[0].points.size(), 6u);
    // Both faces index the first node's points.
    const std::vector<Tri> expected = {{{0, 1, 2}}, {{0, 1, 2}}};
    EXPECT_EQ(melted[0].triangles, expected);

    std::string split = two;
    // The same text with one END line before the second DEF, so that line alone accounts for the
    // different result.
    split.insert(split.find("DEF Second"), "END\n");
    auto nodes = parseAll(split);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].name, "First");
    EXPECT_EQ(nodes[1].name, "Second");
    EXPECT_EQ(nodes[1].points[0], (Pt{{5, 0, 0}}));
    EXPECT_EQ(nodes[1].triangles.size(), 1u);
}

TEST(VRMLParser, CommentsAndTextWithoutDefGiveNoNode)
{
    EXPECT_TRUE(parseAll("").empty());
    // A DEF in a comment line does not count, and a shape without DEF is skipped along with its
    // points.
    EXPECT_TRUE(parseAll("#VRML V2.0 utf8\n# DEF in a comment\nShape {\n point [ 1 2 3 ]\n}\n").empty());
    // "DEF" anywhere, also inside a longer word, starts a node.
    auto nodes = parseAll("headlight DEFAULT on\n");
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].name, "DEFAULT");
    // A node ends at "END," too (the comma is a delimiter), but not at "ENDING".
    EXPECT_EQ(parseAll("DEF A\nEND,\nDEF B\n").size(), 2u);
    EXPECT_EQ(parseAll("DEF A\nENDING\nDEF B\n").size(), 1u);
}

TEST(VRMLParser, HostileTextEndsCleanly)
{
    // As 7919 is odd, each run of 256 steps yields every byte value once, so the text holds each
    // of them 16 times, including NUL and line breaks.
    std::string junk;
    for (int i = 0; i < 4096; ++i)
        junk.push_back(static_cast<char>((i * 7919) % 256));
    auto nodes = parseAll("DEF X\npoint [\n" + junk + "\ncoordIndex [\n" + junk);
    // What such text yields is left open. The rule checked is that a triangle that was kept refers
    // only to points of its own node, so callers can index without a test.
    for (const auto& n : nodes)
        for (const auto& t : n.triangles)
            for (int c : t)
            {
                EXPECT_GE(c, 0);
                EXPECT_LT(static_cast<size_t>(c), n.points.size());
            }
    // A text cut inside a node still gives the node read so far.
    auto cut = parseAll("DEF Cut\npoint [\n1 2 3\n4 5");
    ASSERT_EQ(cut.size(), 1u);
    // The last line counts although it has no newline, and it is read as the point 4 5 0.
    EXPECT_EQ(cut[0].points.size(), 2u);
}
