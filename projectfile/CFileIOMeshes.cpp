// The "meshes" group of the project file: grids and triangulated surfaces as
// references to their source files with their display settings. Geometry is
// never stored; reading imports every source file again and puts the stored
// settings back on the new objects.
#include "projectfile/CFileIO.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "model/CColourRamp.h"
#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/ObjectName.h"
#include "projectfile/ProjectFileValues.h"
#include "model/CProgress.h"
#include "model/WxUtf8.h"

using namespace ProjectFileValues;

namespace
{
void addColour(wxXmlNode* parent, const char* name, int r, int g, int b)
{
    wxXmlNode* n = addElement(parent, name);
    addAttr(n, "red", formatInt(r));
    addAttr(n, "green", formatInt(g));
    addAttr(n, "blue", formatInt(b));
}

// A colour component stored as a real, truncated toward zero; outside
// 0..255 it is clamped (the setters clamp as well).
void readComponent(const wxXmlNode* n, const char* name, int& value)
{
    double v = 0.0;
    if (!attrReal(n, name, v))
        return;
    v = std::max(0.0, std::min(255.0, v));
    value = static_cast<int>(v);
}

void readRealColour(const wxXmlNode* n, const char* r, const char* g, const char* b, int rgb[3])
{
    readComponent(n, r, rgb[0]);
    readComponent(n, g, rgb[1]);
    readComponent(n, b, rgb[2]);
}

// A stored name replaces the object's current one unless it is that name as
// the writer stored it (names holding characters XML cannot hold come back
// as they were, not with the writer's replacements).
void restoreName(std::string& current, const wxXmlNode* n, const char* name)
{
    if (!n->HasAttribute(toWx(name)))
        return;
    const std::string stored = cutObjectName(attrUtf8(n, name));
    if (!storedAs(current, stored))
        current = stored;
}

// The layer whose name (or name in file) is the stored one: the one of
// exactly that name, else the first not yet taken whose name the writer
// stored so (names that differ only in characters XML cannot hold are
// stored alike; records come in layer order, so each takes its own layer).
CTriangleLayer* findStoredLayer(const CTriangleMesh& mesh, const std::string& stored, bool byFileName,
                                std::vector<const CTriangleLayer*>& taken)
{
    CTriangleLayer* found = byFileName ? mesh.findLayerByFileName(stored) : mesh.findLayerByName(stored);
    for (size_t i = 0; !found && i < mesh.layers.size(); ++i)
    {
        CTriangleLayer* layer = mesh.layers[i];
        if (std::find(taken.begin(), taken.end(), layer) == taken.end() &&
            storedAs(byFileName ? layer->nameInFile : layer->name, stored))
            found = layer;
    }
    if (found)
        taken.push_back(found);
    return found;
}

// The stored source path; a relative one is taken from the project file's
// folder, not from the program's working folder.
wxString sourcePath(const wxXmlNode* n, const wxString& baseFolder)
{
    const wxString path = attr(n, "filepath");
    wxFileName file(path);
    if (path.empty() || file.IsAbsolute())
        return path;
    file.MakeAbsolute(baseFolder);
    return file.GetFullPath();
}

void addStops(wxXmlNode* parent, const CColourRamp& ramp)
{
    for (const ColourStop& s : ramp.getStops())
    {
        wxXmlNode* d = addElement(parent, "colDat");
        addAttr(d, "pos", formatInt(s.position));
        addAttr(d, "val", formatReal(s.value, 4));
        addAttr(d, "r", formatInt(s.colour.r));
        addAttr(d, "g", formatInt(s.colour.g));
        addAttr(d, "b", formatInt(s.colour.b));
    }
}
} // namespace

// Puts stored stops on the layer's ramp, rebuilds its colour tables and
// recolours the layer with it. A ramp the colour tables cannot take (absurd
// value range) keeps the layer's current ramp.
void CFileIO::applyLayerRamp(CTriangleLayer* layer, const std::vector<ColourStop>& stops)
{
    if (!layer || !layer->colourRamp.setStops(stops))
        return;
    layer->colourRamp.createGradient();
    layer->applyColourRamp(nullptr);
}

void CFileIO::writeGrids(wxXmlNode* meshes, const CProject& project)
{
    for (const CGrid* grid : project.objects.grids)
    {
        wxXmlNode* n = addElement(meshes, "grid");
        addAttr(n, "name", toWx(grid->name));
        addAttr(n, "nameInFile", toWx(grid->nameInFile));
        addAttr(n, "filepath", toWx(grid->filePath));
        addAttr(n, "exploPos", formatInt(grid->explPos));
        addAttr(n, "render", formatFlag(grid->render));
        addAttr(n, "perVertCol", formatFlag(grid->perVertexColour));
        addColour(n, "colour", grid->r, grid->g, grid->b);
        writeColourRamp(n, grid->colourRamp, grid->presetID);
    }
}

void CFileIO::readGrid(const wxXmlNode* node, CProject& project, const wxString& baseFolder)
{
    const wxString path = sourcePath(node, baseFolder);
    const int index = path.empty() ? -1 : project.importGrid(path);
    CGrid* grid = index < 0 ? nullptr : project.objects.getGrid(index);
    if (!grid)
    {
        wxLogWarning(wxS("The grid file \"%s\" could not be read; it is left out of the project."), path);
        return;
    }
    restoreName(grid->name, node, "name");
    restoreName(grid->nameInFile, node, "nameInFile");
    if (attrIs(node, "render", "false"))
        grid->render = false;
    attrInt(node, "exploPos", grid->explPos);
    if (attrIs(node, "perVertCol", "true"))
        grid->perVertexColour = true;
    for (const wxXmlNode* c = firstElement(node); c; c = nextElement(c))
    {
        if (isNamed(c, "colour"))
        {
            int rgb[3] = {grid->r, grid->g, grid->b};
            readRealColour(c, "red", "green", "blue", rgb);
            grid->setColour(rgb[0], rgb[1], rgb[2]);
        }
        else if (isNamed(c, "colourRamp"))
        {
            attrInt(c, "presetID", grid->presetID);
            const std::vector<ColourStop> stops = readColourStops(c);
            // A ramp the colour tables cannot take (absurd range) keeps the
            // grid's current ramp.
            if (!stops.empty() && grid->colourRamp.setStops(stops))
            {
                grid->colourRamp.createGradient();
                grid->setColourRamp(nullptr);
            }
        }
    }
}

// Every child, whatever its name, is one stop; the colour components are
// integers of which only the low byte counts.
std::vector<ColourStop> CFileIO::readColourStops(const wxXmlNode* node)
{
    std::vector<ColourStop> stops;
    for (const wxXmlNode* d = firstElement(node); d; d = nextElement(d))
    {
        ColourStop s;
        attrInt(d, "pos", s.position);
        attrReal(d, "val", s.value);
        int rgb[3] = {0, 0, 0};
        attrInt(d, "r", rgb[0]);
        attrInt(d, "g", rgb[1]);
        attrInt(d, "b", rgb[2]);
        s.colour = RampColour{static_cast<unsigned char>(rgb[0] & 0xFF), static_cast<unsigned char>(rgb[1] & 0xFF),
                              static_cast<unsigned char>(rgb[2] & 0xFF)};
        stops.push_back(s);
    }
    return stops;
}

wxXmlNode* CFileIO::writeMeshes(const CProject& project)
{
    const CObjects& objects = project.objects;
    wxXmlNode* meshes = addElement(nullptr, "meshes");
    writeGrids(meshes, project);
    for (const CTriangleMesh* mesh : objects.meshes)
    {
        wxXmlNode* tri = addElement(meshes, "tri");
        addAttr(tri, "name", toWx(mesh->name));
        addAttr(tri, "nameInFile", toWx(mesh->nameInFile));
        addAttr(tri, "filepath", toWx(mesh->filePath));
        addAttr(tri, "yzflip", formatFlag(mesh->flipYZ));
        addAttr(tri, "render", formatFlag(mesh->visible));
        // A surface without layers writes white.
        int r = 255, g = 255, b = 255;
        mesh->getColour(r, g, b);
        addColour(tri, "colour", r, g, b);
        wxXmlNode* layers = addElement(tri, "layers");
        for (const CTriangleLayer* layer : mesh->layers)
        {
            wxXmlNode* lay = addElement(layers, "lay");
            addAttr(lay, "name", toWx(layer->name));
            addAttr(lay, "nameInFile", toWx(layer->nameInFile));
            addAttr(lay, "explPos", formatInt(layer->explosionLevel));
            addAttr(lay, "render", formatFlag(layer->visible));
            addAttr(lay, "red", formatInt(layer->colour[0]));
            addAttr(lay, "green", formatInt(layer->colour[1]));
            addAttr(lay, "blue", formatInt(layer->colour[2]));
            addAttr(lay, "perVertCol", formatFlag(layer->perVertexColour));
        }
        wxXmlNode* ramps = addElement(tri, "colourRamps");
        for (const CTriangleLayer* layer : mesh->layers)
        {
            // Only ramps that colour anything are stored.
            if (layer->colourRamp.getStops().size() < 2)
                continue;
            wxXmlNode* colRamp = addElement(ramps, "colRamp");
            addAttr(colRamp, "layer", toWx(layer->name));
            addAttr(colRamp, "presetID", formatInt(layer->rampPresetId));
            addStops(colRamp, layer->colourRamp);
        }
    }
    return meshes;
}

void CFileIO::writeColourRamp(wxXmlNode* parent, const CColourRamp& ramp, int presetId)
{
    wxXmlNode* n = addElement(parent, "colourRamp");
    addAttr(n, "presetID", formatInt(presetId));
    addStops(n, ramp);
}

void CFileIO::readMeshes(const wxXmlNode* node, CProject& project, const wxString& baseFolder)
{
    CProgress::Task progress("");
    size_t count = 0, index = 0;
    for (const wxXmlNode* c = firstElement(node); c; c = nextElement(c))
        ++count;
    for (const wxXmlNode* c = firstElement(node); c; c = nextElement(c), ++index)
    {
        progress.part(static_cast<double>(index) / count, static_cast<double>(index + 1) / count);
        if (isNamed(c, "grid"))
            readGrid(c, project, baseFolder);
        else if (isNamed(c, "tri"))
            readTri(c, project, baseFolder);
    }
    project.objects.updateBoundingBox();
}

void CFileIO::readTri(const wxXmlNode* tri, CProject& project, const wxString& baseFolder)
{
    const wxString path = sourcePath(tri, baseFolder);
    const bool flip = attrIs(tri, "yzflip", "true");
    const int index = path.empty() ? -1 : project.importMesh(path, flip, true);
    CTriangleMesh* mesh = index < 0 ? nullptr : project.objects.getMesh(index);
    if (!mesh)
    {
        wxLogWarning(wxS("The surface file \"%s\" could not be read; it is left out of the project."), path);
        return;
    }
    restoreName(mesh->name, tri, "name");
    restoreName(mesh->nameInFile, tri, "nameInFile");
    if (attrIs(tri, "render", "false"))
        mesh->visible = false;

    // Layer records find their layer by the name it had in its file, which
    // the user cannot change, so renamed (even swapped) names come back to
    // the right layers. Ramp records name the layer by its current name and
    // are applied once every layer carries its stored name again.
    std::vector<const wxXmlNode*> rampRecords;
    for (const wxXmlNode* c = firstElement(tri); c; c = nextElement(c))
    {
        if (isNamed(c, "colour"))
        {
            int rgb[3] = {255, 255, 255};
            mesh->getColour(rgb[0], rgb[1], rgb[2]);
            readRealColour(c, "red", "green", "blue", rgb);
            mesh->setColour(rgb[0], rgb[1], rgb[2]);
        }
        else if (isNamed(c, "layers"))
        {
            // Matching runs against the names in file as imported, before any
            // record of this surface renames a layer.
            std::vector<CTriangleLayer*> matched;
            std::vector<const CTriangleLayer*> taken;
            for (const wxXmlNode* lay = firstElement(c); lay; lay = nextElement(lay))
                matched.push_back(findStoredLayer(*mesh, attrUtf8(lay, "nameInFile"), true, taken));
            size_t i = 0;
            for (const wxXmlNode* lay = firstElement(c); lay; lay = nextElement(lay), ++i)
            {
                CTriangleLayer* layer = matched[i];
                if (!layer)
                    continue;
                restoreName(layer->name, lay, "name");
                restoreName(layer->nameInFile, lay, "nameInFile");
                attrInt(lay, "explPos", layer->explosionLevel);
                if (attrIs(lay, "render", "false"))
                    layer->visible = false;
                int rgb[3] = {layer->colour[0], layer->colour[1], layer->colour[2]};
                readRealColour(lay, "red", "green", "blue", rgb);
                layer->setColour(rgb[0], rgb[1], rgb[2]);
                if (attrIs(lay, "perVertCol", "true"))
                    layer->perVertexColour = true;
            }
        }
        else if (isNamed(c, "colourRamps"))
        {
            for (const wxXmlNode* r = firstElement(c); r; r = nextElement(r))
                rampRecords.push_back(r);
        }
    }
    std::vector<const CTriangleLayer*> taken;
    for (const wxXmlNode* r : rampRecords)
    {
        CTriangleLayer* layer = findStoredLayer(*mesh, attrUtf8(r, "layer"), false, taken);
        if (!layer)
            continue;
        attrInt(r, "presetID", layer->rampPresetId);
        const std::vector<ColourStop> stops = readColourStops(r);
        if (!stops.empty())
            applyLayerRamp(layer, stops);
    }
}
