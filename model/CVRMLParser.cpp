#include "model/CVRMLParser.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace
{

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isTokenDelimiter(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

bool contains(std::string_view line, std::string_view text)
{
    return line.find(text) != std::string_view::npos;
}

// Whether a token begins like a number ("12", "-0.5", ".5", "+3").
bool startsNumber(std::string_view token)
{
    size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        ++i;
    if (i < token.size() && token[i] == '.')
        ++i;
    return i < token.size() && token[i] >= '0' && token[i] <= '9';
}

void splitTokens(std::string_view line, std::vector<std::string_view>& tokens)
{
    tokens.clear();
    size_t i = 0;
    const size_t n = line.size();
    while (i < n)
    {
        while (i < n && isTokenDelimiter(line[i]))
            ++i;
        if (i >= n)
            break;
        size_t start = i;
        while (i < n && !isTokenDelimiter(line[i]))
            ++i;
        tokens.push_back(line.substr(start, i - start));
    }
}

} // namespace

CVRMLParser::CVRMLParser(std::string_view text) : m_text(text)
{
}

bool CVRMLParser::nextLine(std::string_view& line)
{
    const size_t n = m_text.size();
    while (m_pos < n && isLineEnd(m_text[m_pos]))
        ++m_pos;
    if (m_pos >= n)
        return false;
    size_t start = m_pos;
    while (m_pos < n && !isLineEnd(m_text[m_pos]))
        ++m_pos;
    line = m_text.substr(start, m_pos - start);
    return true;
}

int CVRMLParser::sectionOfLine(std::string_view line)
{
    if (contains(line, "]") || contains(line, "}"))
        return None;
    if (contains(line, "point"))
        return Points;
    if (contains(line, "coordIndex"))
        return FaceIndices;
    if (contains(line, "normal Normal"))
        return Normals;
    if (contains(line, "normalIndex"))
        return NormalIndices;
    if (contains(line, "color Color"))
        return Colours;
    if (contains(line, "colorIndex"))
        return ColourIndices;
    return -1;
}

std::string CVRMLParser::nodeName(std::string_view line)
{
    size_t i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    line.remove_prefix(i);
    size_t blank = line.find_first_of(" \t");
    if (blank == std::string_view::npos)
        return std::string();
    line.remove_prefix(blank + 1);
    size_t end = line.find_first_of(" \t");
    return std::string(line.substr(0, end));
}

double CVRMLParser::parseReal(std::string_view token)
{
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    double value = 0.0;
    auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<float>::max())
        return 0.0;
    return value;
}

int CVRMLParser::parseInt(std::string_view token)
{
    bool negative = false;
    if (!token.empty() && (token.front() == '+' || token.front() == '-'))
    {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    int base = 10;
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X'))
    {
        base = 16;
        token.remove_prefix(2);
    }
    long long value = 0;
    auto result = std::from_chars(token.data(), token.data() + token.size(), value, base);
    if (result.ec == std::errc::result_out_of_range)
        return -2;
    if (result.ec != std::errc())
        return 0;
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return -2;
    return static_cast<int>(value);
}

bool CVRMLParser::nextNode(VRMLNodeData& node)
{
    node = VRMLNodeData();
    std::string_view line;

    // Find the line that starts the next node.
    bool found = false;
    while (nextLine(line))
    {
        if (line.front() == '#')
            continue;
        if (contains(line, "DEF"))
        {
            found = true;
            break;
        }
    }
    if (!found)
        return false;

    node.name = nodeName(line);
    int section = None;
    while (nextLine(line))
    {
        int lineSection = sectionOfLine(line);
        if (lineSection == None)
        {
            section = None;
            continue;
        }
        splitTokens(line, m_tokens);
        if (!m_tokens.empty() && m_tokens.front() == "END")
            break;
        if (lineSection > 0)
        {
            section = lineSection;
            continue;
        }
        // Only a line that starts with a number carries data: a field of
        // another node ("position 0 0 0" of a Viewpoint, whose name holds
        // "point"), "color [" or a blank line does not. Within a data line a
        // token that is no number reads as 0.
        if (m_tokens.empty() || !startsNumber(m_tokens.front()))
            continue;
        switch (section)
        {
        case Points:
            readPoints(m_tokens, node);
            break;
        case FaceIndices:
            readFaces(m_tokens, node);
            break;
        case Colours:
            readColour(m_tokens, node);
            break;
        default:
            break; // normals, normal and colour indices and loose values are not used
        }
    }
    return true;
}

void CVRMLParser::readPoints(const std::vector<std::string_view>& tokens, VRMLNodeData& node) const
{
    // Every three values make one point; values missing from the last triple
    // read as 0.
    for (size_t i = 0; i < tokens.size(); i += 3)
    {
        std::array<double, 3> p{{0.0, 0.0, 0.0}};
        for (size_t k = 0; k < 3 && i + k < tokens.size(); ++k)
            p[k] = parseReal(tokens[i + k]);
        node.points.push_back(p);
    }
}

void CVRMLParser::readColour(const std::vector<std::string_view>& tokens, VRMLNodeData& node) const
{
    if (node.hasColour)
        return; // only the first colour of the list is used
    for (size_t k = 0; k < 3; ++k)
        node.firstColour[k] = k < tokens.size() ? parseReal(tokens[k]) : 0.0;
    node.hasColour = true;
}

void CVRMLParser::readFaces(const std::vector<std::string_view>& tokens, VRMLNodeData& node) const
{
    // Each run of indices up to a -1 (or the end of the line) is one face; a
    // face of more than three corners is a polygon and is fanned out from its
    // first corner, a face of fewer reads its missing corners as 0.
    const long long pointCount = static_cast<long long>(node.points.size());
    std::vector<int> face;
    auto emit = [&]() {
        if (face.empty())
            return;
        while (face.size() < 3)
            face.push_back(0);
        for (size_t k = 1; k + 1 < face.size(); ++k)
        {
            std::array<int, 3> t{{face[0], face[k], face[k + 1]}};
            bool inside = true;
            for (int c : t)
                if (c < 0 || c >= pointCount)
                    inside = false;
            if (inside)
                node.triangles.push_back(t);
            else
                ++node.droppedFaces;
        }
        face.clear();
    };
    for (std::string_view token : tokens)
    {
        int index = parseInt(token);
        if (index == -1)
            emit();
        else
            face.push_back(index);
    }
    emit();
}
