#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What one VRML node yields before it is turned into a triangle layer: the raw
// file values, in file order, without any coordinate conversion.
struct VRMLNodeData
{
    std::string name;                              // from the line that started the node
    std::vector<std::array<double, 3>> points;     // file coordinates (x, y, z)
    std::vector<std::array<int, 3>> triangles;     // zero-based, every index < points.size()
    bool hasColour = false;                        // a colour list was met
    std::array<double, 3> firstColour{{0.0, 0.0, 0.0}}; // its first colour, components 0..1
    size_t droppedFaces = 0;                       // triangles with an index outside the points read so far
};

// Line-oriented reader of the subset of VRML indexed face sets the program
// imports: one coordinate triple, face or colour per line. Every line holding
// "DEF" starts a node; the node runs up to a line "END" or the end of the text,
// so nodes without "END" lines melt into one.
//
// Lines are split at runs of line feeds and carriage returns. Inside a node a
// line holding "]" or "}" closes the current list; a line holding a list
// keyword ("point", "coordIndex", "normal Normal", "normalIndex",
// "color Color", "colorIndex") opens that list and carries no data; every other
// line that starts with a number is a data line of the open list, its tokens
// split at tabs, commas and blanks.
class CVRMLParser
{
public:
    enum Section
    {
        None = 0,
        Points = 1,
        FaceIndices = 2,
        Normals = 3,
        NormalIndices = 4,
        Colours = 5,
        ColourIndices = 6
    };

    explicit CVRMLParser(std::string_view text);
    virtual ~CVRMLParser() = default;

    // Reads up to and through the next node. False when the text holds no
    // further node; node is then left cleared.
    bool nextNode(VRMLNodeData& node);

    // The section a line opens or closes, -1 for a line that is not a section
    // line (a data line).
    static int sectionOfLine(std::string_view line);
    // The node name of a line holding "DEF": the word after the first blank of
    // the line with its leading white space removed.
    static std::string nodeName(std::string_view line);
    // Reals of a token: decimal notation; a token that is not a number, or
    // whose value does not fit a float (the scene's coordinates), reads as 0.
    static double parseReal(std::string_view token);
    // Integers of a token: decimal, or hexadecimal after "0x"; a token that is
    // not a number reads as 0, one too large for an int as -2 (never a valid
    // index).
    static int parseInt(std::string_view token);

private:
    bool nextLine(std::string_view& line);
    void readPoints(const std::vector<std::string_view>& tokens, VRMLNodeData& node) const;
    void readFaces(const std::vector<std::string_view>& tokens, VRMLNodeData& node) const;
    void readColour(const std::vector<std::string_view>& tokens, VRMLNodeData& node) const;

    std::string_view m_text;
    size_t m_pos = 0;
    std::vector<std::string_view> m_tokens;
};
