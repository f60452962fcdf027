#include "model/CDXFHandler.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include <dl_dxf.h>

#include "model/files/RegularFile.h"

namespace
{

std::string_view trim(std::string_view s)
{
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos)
        return std::string_view();
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Bit of a coordinate group code of the four face corners (10..13, 20..23,
// 30..33), -1 for other codes.
int cornerGroupBit(unsigned int code)
{
    if (code >= 10 && code <= 13)
        return static_cast<int>(code - 10);
    if (code >= 20 && code <= 23)
        return static_cast<int>(code - 20 + 4);
    if (code >= 30 && code <= 33)
        return static_cast<int>(code - 30 + 8);
    return -1;
}

constexpr unsigned fourthCornerBits = (1u << 3) | (1u << 7) | (1u << 11);

} // namespace

CDXFHandler::CDXFHandler() = default;

CDXFHandler::~CDXFHandler() = default;

void CDXFHandler::clearCollected()
{
    m_layers.clear();
    m_layerByName.clear();
    m_currentLayer = -1;
    m_faceEntities = 0;
    m_hasFirstCorner = false;
    m_firstCorner = {{0.0, 0.0, 0.0}};
    m_faceGroups.clear();
}

bool CDXFHandler::filterGroups(std::string_view text, std::string& kept, std::vector<unsigned>& faceGroups,
                               std::string& reason)
{
    kept.clear();
    faceGroups.clear();
    if (text.substr(0, 18) == "AutoCAD Binary DXF")
    {
        reason = "binary DXF files are not supported";
        return false;
    }
    size_t pos = 0;
    size_t lineNo = 0;
    auto nextLine = [&](std::string_view& line) {
        if (pos >= text.size())
            return false;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        return true;
    };
    auto keep = [&](std::string_view code, std::string_view value) {
        kept.append(code.data(), code.size());
        kept += '\n';
        kept.append(value.data(), value.size());
        kept += '\n';
    };

    // What the group pairs after a group 0 belong to.
    enum class Part
    {
        Other,    // dropped with all its groups
        Section,  // SECTION: its name (group 2) is kept
        Layer,    // LAYER table entry: name, flags, colour
        Face      // 3DFACE: layer, colour, flags, corners
    };
    Part part = Part::Other;
    unsigned groups = 0;
    bool first = true;
    std::string_view codeLine, valueLine;
    while (nextLine(codeLine))
    {
        std::string_view code = trim(codeLine);
        if (code.empty() && pos >= text.size())
            break; // the final line end
        long value = 0;
        auto res = std::from_chars(code.data(), code.data() + code.size(), value);
        if (code.empty() || res.ec != std::errc() || res.ptr != code.data() + code.size())
        {
            reason = "line " + std::to_string(lineNo) + " is not a group code";
            return false;
        }
        if (!nextLine(valueLine))
        {
            reason = "the file ends inside a group (it is truncated)";
            return false;
        }
        std::string_view v = trim(valueLine);
        if (first && value != 999)
        {
            if (value != 0 || v != "SECTION")
            {
                reason = "it does not start with a section";
                return false;
            }
            first = false;
        }
        bool keepPair = false;
        if (value == 0)
        {
            if (part == Part::Face)
                faceGroups.push_back(groups);
            groups = 0;
            if (v == "SECTION")
                part = Part::Section;
            else if (v == "LAYER")
                part = Part::Layer;
            else if (v == "3DFACE")
                part = Part::Face;
            else
                part = Part::Other;
            keepPair = part != Part::Other || v == "ENDSEC" || v == "EOF";
        }
        else if (part == Part::Section)
            keepPair = value == 2;
        else if (part == Part::Layer)
            keepPair = value == 2 || value == 62 || value == 70;
        else if (part == Part::Face)
        {
            const int bit = cornerGroupBit(static_cast<unsigned>(value < 0 ? 0 : value));
            if (bit >= 0)
                groups |= 1u << bit;
            keepPair = bit >= 0 || value == 8 || value == 62 || value == 70;
        }
        if (keepPair)
        {
            // dxflib reads lines of up to 1024 characters.
            if (v.size() > kMaxKeptValue)
            {
                reason = "line " + std::to_string(lineNo) + " is longer than " + std::to_string(kMaxKeptValue) +
                         " characters";
                return false;
            }
            keep(code, v);
        }
        if (value == 0 && v == "EOF")
            return true;
    }
    if (first)
        reason = "it holds no DXF data";
    else
        reason = "the end-of-file marker is missing (the file is truncated)";
    return false;
}

bool CDXFHandler::readFile(const std::string& path, std::string& reason)
{
    clearCollected();
    std::string text;
    if (!RegularFile::read(path, text, reason))
        return false;
    return readText(text, reason);
}

bool CDXFHandler::readText(std::string_view text, std::string& reason)
{
    clearCollected();
    // Only the layer table's entries and the 3DFACE entities reach dxflib:
    // every other entity is dropped here, so counts written in entities the
    // program does not import (points of a polyline, a spline or a leader)
    // can never size an allocation.
    std::string kept;
    if (!filterGroups(text, kept, m_faceGroups, reason))
    {
        clearCollected();
        return false;
    }
    try
    {
        std::istringstream in(std::move(kept));
        DL_Dxf dxf;
        if (!dxf.in(in, this))
        {
            reason = "dxflib could not read it";
            clearCollected();
            return false;
        }
    }
    catch (...)
    {
        reason = "dxflib failed while reading it";
        clearCollected();
        return false;
    }
    return true;
}

size_t CDXFHandler::layerIndex(const std::string& name)
{
    auto it = m_layerByName.find(name);
    if (it != m_layerByName.end())
        return it->second;
    DXFLayerData layer;
    layer.name = name;
    m_layers.push_back(std::move(layer));
    m_layerByName.emplace(name, m_layers.size() - 1);
    return m_layers.size() - 1;
}

void CDXFHandler::addLayer(const DL_LayerData& data)
{
    // Every entry of the table is a layer of its own, also one repeating a
    // name; faces go to the first layer of a name.
    DXFLayerData layer;
    layer.name = data.name;
    layer.colourNumber = getAttributes().getColor();
    layer.declared = true;
    m_layers.push_back(std::move(layer));
    m_layerByName.emplace(data.name, m_layers.size() - 1);
    m_currentLayer = static_cast<long>(m_layers.size() - 1);
}

void CDXFHandler::add3dFace(const DL_3dFaceData& data)
{
    ++m_faceEntities;

    std::string name = getAttributes().getLayer();
    if (name.empty())
        name = "0"; // the default layer of every drawing
    if (m_currentLayer < 0 || m_layers[static_cast<size_t>(m_currentLayer)].name != name)
        m_currentLayer = static_cast<long>(layerIndex(name));
    DXFLayerData& layer = m_layers[static_cast<size_t>(m_currentLayer)];

    std::array<std::array<double, 3>, 4> c;
    for (int k = 0; k < 4; ++k)
        c[k] = {{data.x[k], data.y[k], data.z[k]}};
    // A face written with three corners only (no group of the fourth) is a
    // triangle, as if its fourth corner repeated the third.
    const size_t faceIndex = m_faceEntities - 1;
    const unsigned groups = faceIndex < m_faceGroups.size() ? m_faceGroups[faceIndex] : ~0u;
    if ((groups & fourthCornerBits) == 0)
        c[3] = c[2];

    // dxflib reads a number too large for a double as the largest double; the
    // scene keeps floats, so a coordinate beyond their range spoils the face.
    for (const auto& p : c)
        for (double v : p)
            if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
            {
                ++layer.droppedFaces;
                return;
            }

    std::array<int, 4> distinct{};
    int count = 0;
    for (int k = 0; k < 4; ++k)
    {
        bool repeated = false;
        for (int j = 0; j < count; ++j)
            if (c[static_cast<size_t>(distinct[static_cast<size_t>(j)])] == c[static_cast<size_t>(k)])
                repeated = true;
        if (!repeated)
            distinct[static_cast<size_t>(count++)] = k;
    }
    if (count < 3)
        return; // a line or a point, no surface

    if (!m_hasFirstCorner)
    {
        m_hasFirstCorner = true;
        m_firstCorner = c[0];
    }
    const int base = static_cast<int>(layer.corners.size());
    for (int j = 0; j < count; ++j)
        layer.corners.push_back(c[static_cast<size_t>(distinct[static_cast<size_t>(j)])]);
    layer.triangles.push_back({{base, base + 1, base + 2}});
    if (count == 4)
        layer.triangles.push_back({{base, base + 2, base + 3}});
}

void CDXFHandler::setVariableVector(const std::string&, double, double, double, int)
{
    // Header variables are not used.
}
