// The "gizmos" group of the project file: the coordinate grid of the 3D view
// with its display and label settings.
#include "projectfile/CFileIO.h"

#include <wx/xml/xml.h>

#include "model/CConfiguration.h"
#include "projectfile/ProjectFileValues.h"

using namespace ProjectFileValues;

namespace
{
// Writes and reads the coordinate grid's settings as one grid_gizmo element inside the gizmos
// group. The values have two homes: display and label settings live in CConfiguration, while
// colours, spacing, plane positions and ranges live in a ProjectCoordGrid record. Reading changes
// both in place, so the caller must fill the record with the present grid first and apply it to
// the canvas afterwards. A colour that is not valid is written as black.
void addRGB(wxXmlNode* parent, const char* name, const wxColour& c)
{
    wxXmlNode* n = addElement(parent, name);
    addAttr(n, "r", formatInt(c.IsOk() ? c.Red() : 0));
    addAttr(n, "g", formatInt(c.IsOk() ? c.Green() : 0));
    addAttr(n, "b", formatInt(c.IsOk() ? c.Blue() : 0));
}

// Components are integers of which only the low byte counts; a component
// that holds no number reads as 0.
wxColour readRGB(const wxXmlNode* n)
{
    int rgb[3] = {0, 0, 0};
    attrInt(n, "r", rgb[0]);
    attrInt(n, "g", rgb[1]);
    attrInt(n, "b", rgb[2]);
    // The mask wraps instead of clamping: 300 becomes 44, 256 becomes 0 and -1 becomes 255.
    return wxColour(static_cast<unsigned char>(rgb[0] & 0xFF), static_cast<unsigned char>(rgb[1] & 0xFF),
                    static_cast<unsigned char>(rgb[2] & 0xFF));
}

// values[i] is stored under keys[i], so the caller's key order must match the meaning of the
// array's slots.
void addXYZInts(wxXmlNode* parent, const char* name, const char* const keys[3], const int values[3])
{
    wxXmlNode* n = addElement(parent, name);
    for (int i = 0; i < 3; ++i)
        addAttr(n, keys[i], formatInt(values[i]));
}

void addXYZReals(wxXmlNode* parent, const char* name, const double values[3])
{
    wxXmlNode* n = addElement(parent, name);
    addAttr(n, "x", formatReal(values[0], 2));
    addAttr(n, "y", formatReal(values[1], 2));
    addAttr(n, "z", formatReal(values[2], 2));
}

// The array is both input and output: an axis without a number in the file keeps the value the
// caller put there.
void readXYZReals(const wxXmlNode* n, double values[3])
{
    attrReal(n, "x", values[0]);
    attrReal(n, "y", values[1]);
    attrReal(n, "z", values[2]);
}

// The flag is raised but never cleared here, so a later element with an equal colour does not hide
// an earlier change. applyGridRecord uses it to decide which textures to redo.
void readColour(const wxXmlNode* n, wxColour& colour, bool& changed)
{
    const wxColour c = readRGB(n);
    if (c != colour)
    {
        colour = c;
        changed = true;
    }
}
} // namespace

// The returned node has no parent; the caller attaches it. Element and attribute names must stay
// in step with readGizmos, which finds the values by these names.
wxXmlNode* CFileIO::writeGizmos(const CConfiguration& config, const ProjectCoordGrid& grid)
{
    wxXmlNode* gizmos = addElement(nullptr, "gizmos");
    wxXmlNode* g = addElement(gizmos, "grid_gizmo");
    addAttr(g, "render", formatFlag(config.renderGrid));
    addAttr(g, "applyAll", formatFlag(config.applyAll));

    wxXmlNode* font = addElement(g, "font");
    addAttr(font, "size", formatInt(config.fontSize));
    addAttr(font, "decPl", formatInt(config.fontDecPlac));
    wxXmlNode* render = addElement(font, "render");
    addAttr(render, "x", formatFlag(config.showFontX));
    addAttr(render, "y", formatFlag(config.showFontY));
    addAttr(render, "z", formatFlag(config.showFontZ));
    wxXmlNode* pos = addElement(font, "position");
    // The first letter of a key matches the label's axis and the second the direction of its
    // position: "xy" holds fontXPosY. The same key under "orientation" stands for a plane instead.
    addAttr(pos, "xy", formatInt(config.fontXPosY));
    addAttr(pos, "xz", formatInt(config.fontXPosZ));
    addAttr(pos, "yx", formatInt(config.fontYPosX));
    addAttr(pos, "yz", formatInt(config.fontYPosZ));
    addAttr(pos, "zx", formatInt(config.fontZPosX));
    addAttr(pos, "zy", formatInt(config.fontZPosY));
    // The font colour is kept as text. Text that wxColour cannot parse gives an invalid colour,
    // which addRGB stores as 0, 0, 0.
    addRGB(font, "colour", wxColour(config.fontCol));

    addRGB(g, "colourXY", grid.xyColour);
    addRGB(g, "colourXZ", grid.xzColour);
    addRGB(g, "colourYZ", grid.yzColour);
    static const char* const xyz[3] = {"x", "y", "z"};
    addXYZInts(g, "spacing", xyz, grid.spacing);
    // Slot 1 is yz and slot 2 is xz, unlike the colours above, which go xy, xz, yz. readGizmos
    // uses the same slots, so reordering one side would swap two planes.
    static const char* const planes[3] = {"xy", "yz", "xz"};
    addXYZInts(g, "orientation", planes, grid.planePositions);
    addXYZReals(g, "maxValues", grid.maxValues);
    addXYZReals(g, "minValues", grid.minValues);
    return gizmos;
}

// Returns true as soon as a grid_gizmo element is present, even an empty one; with false, neither
// config nor grid has been changed. Values go straight into both arguments as they are met, so
// there is no way back to the former settings.
bool CFileIO::readGizmos(const wxXmlNode* node, CConfiguration& config, ProjectCoordGrid& grid)
{
    bool met = false;
    for (const wxXmlNode* g = firstElement(node); g; g = nextElement(g))
    {
        if (!isNamed(g, "grid_gizmo"))
            continue;
        met = true;
        // Flags do not keep their former value as numbers do: whatever does not match "true"
        // switches them off.
        config.renderGrid = attrIs(g, "render", "true");
        config.applyAll = attrIs(g, "applyAll", "true");
        for (const wxXmlNode* c = firstElement(g); c; c = nextElement(c))
        {
            if (isNamed(c, "font"))
            {
                // Passing the setting itself as the target lets a missing number leave the present
                // size in place.
                attrInt(c, "size", config.fontSize);
                attrInt(c, "decPl", config.fontDecPlac);
                for (const wxXmlNode* f = firstElement(c); f; f = nextElement(f))
                {
                    if (isNamed(f, "render"))
                    {
                        config.showFontX = attrIs(f, "x", "true");
                        config.showFontY = attrIs(f, "y", "true");
                        config.showFontZ = attrIs(f, "z", "true");
                    }
                    else if (isNamed(f, "position"))
                    {
                        attrInt(f, "xy", config.fontXPosY);
                        attrInt(f, "xz", config.fontXPosZ);
                        attrInt(f, "yx", config.fontYPosX);
                        attrInt(f, "yz", config.fontYPosZ);
                        attrInt(f, "zx", config.fontZPosX);
                        attrInt(f, "zy", config.fontZPosY);
                    }
                    else if (isNamed(f, "colour"))
                    {
                        const wxColour col = readRGB(f);
                        // Rebuilds the text form that writeGizmos parses again: components 10, 20
                        // and 30 give "rgb(10, 20, 30)".
                        config.fontCol = wxString::Format(wxS("rgb(%d, %d, %d)"), col.Red(), col.Green(), col.Blue());
                    }
                }
            }
            else if (isNamed(c, "colourXY"))
                readColour(c, grid.xyColour, grid.xyColourChanged);
            else if (isNamed(c, "colourXZ"))
                readColour(c, grid.xzColour, grid.xzColourChanged);
            else if (isNamed(c, "colourYZ"))
                readColour(c, grid.yzColour, grid.yzColourChanged);
            else if (isNamed(c, "spacing"))
            {
                // A spacing below 1 would draw no grid (or hang the line
                // count): such a value keeps the current spacing.
                static const char* const xyz[3] = {"x", "y", "z"};
                // Each axis is judged alone. With x = 50, y = 0 and no z, spacing[0] becomes 50
                // and the other two stay; v starts at 0 so that a missing axis fails the test as
                // well.
                for (int i = 0; i < 3; ++i)
                {
                    int v = 0;
                    if (attrInt(c, xyz[i], v) && v >= 1)
                        grid.spacing[i] = v;
                }
            }
            else if (isNamed(c, "orientation"))
            {
                // The slots follow the planes array in writeGizmos: xy, yz, xz.
                attrInt(c, "xy", grid.planePositions[0]);
                attrInt(c, "yz", grid.planePositions[1]);
                attrInt(c, "xz", grid.planePositions[2]);
            }
            else if (isNamed(c, "maxValues"))
                readXYZReals(c, grid.maxValues);
            else if (isNamed(c, "minValues"))
                readXYZReals(c, grid.minValues);
        }
    }
    return met;
}
