// DXF import: the collected layers and faces become layers of the mesh, in
// scene coordinates and coloured through the AutoCAD colour table.
#include "model/CDXFHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <wx/log.h>

#include "model/CConfiguration.h"
#include "model/CProject.h"
#include "model/CTriangleMesh.h"
#include "model/ObjectName.h"
#include "model/TextDecode.h"
#include "model/WxUtf8.h"

namespace
{
// The reader has already refused corners beyond float range, but subtracting the reference can
// leave it again: 3e38 minus -3e38 is 6e38. Converting such a value to float is undefined in C++,
// so it becomes 0.
float toSceneFloat(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return 0.0f;
    return static_cast<float>(v);
}
} // namespace

bool CDXFHandler::importFile(bool flip, const std::string& path, CObjects* objects)
{
    (void)objects; // layers go to the mesh; the scene container adds the mesh
    const wxString shown = toWx(path);
    if (!mesh)
        return false;
    flipYZ = flip;

    if (settings)
    {
        // The file name is appended directly, so acColourDir must end with a path separator.
        const std::string table = toUtf8(settings->acColourDir) + "autocad_colour_map.csv";
        if (!colourTable.loadColourMap(table))
            wxLogWarning(wxS("The AutoCAD colour table %s could not be read; the layers of %s keep a grey colour."),
                         toWx(table), shown);
    }

    std::string reason;
    try
    {
        if (!readFile(path, reason))
        {
            wxLogError(wxS("The DXF file %s could not be read: %s."), shown, toWx(reason));
            return false;
        }
    }
    catch (const std::bad_alloc&)
    {
        wxLogError(wxS("The DXF file %s is too large to be read."), shown);
        return false;
    }
    // This counts entities, not kept faces: a file whose faces are all degenerate or dropped
    // passes, leaves the reference position unset and still adds its layers, without triangles.
    if (faceEntityCount() == 0)
    {
        wxLogError(wxS("The DXF file %s holds no 3DFACE entity; nothing was imported."), shown);
        return false;
    }

    // The first corner of the first face fixes the reference position while
    // the project has none; every corner is then taken relative to it.
    double refR = 0.0;
    double refH = 0.0;
    if (project)
    {
        if (!project->hasReferencePosition() && hasFirstCorner())
        {
            const auto& c = firstCorner();
            // Takes the easting and the northing; the elevation is never made relative. Which file
            // axis is the northing depends on flipYZ and must agree with the choice in the vertex
            // loop below.
            project->setReferencePosition(c[0], flipYZ ? c[1] : c[2]);
        }
        if (project->hasReferencePosition())
        {
            refR = project->referenceR;
            refH = project->referenceH;
        }
    }

    for (const DXFLayerData& data : layers())
    {
        auto layer = std::make_unique<CTriangleLayer>();
        layer->settings = settings;
        layer->name = decodeObjectName(data.name);
        layer->nameInFile = layer->name;

        int rgb[3] = {CTriangleLayer::DEFAULT_GREY, CTriangleLayer::DEFAULT_GREY, CTriangleLayer::DEFAULT_GREY};
        int r = 0, g = 0, b = 0;
        // The lookup fills separate variables, so a failed one leaves the grey default intact.
        // Numbers of 0 or below are not looked up.
        if (data.colourNumber > 0 && colourTable.getRGB(data.colourNumber, r, g, b))
        {
            rgb[0] = std::clamp(r, 0, 255);
            rgb[1] = std::clamp(g, 0, 255);
            rgb[2] = std::clamp(b, 0, 255);
        }
        layer->setColour(rgb[0], rgb[1], rgb[2]);

        layer->vertices.reserve(data.corners.size());
        // Corners go in one by one in their collected order, because the triangles below use the
        // corner indices unchanged.
        for (const auto& c : data.corners)
        {
            const double easting = c[0];
            const double elevation = flipYZ ? c[2] : c[1];
            const double northing = flipYZ ? c[1] : c[2];
            // Northing is negated because it runs along the scene's negative z. With flipYZ set
            // and a reference of (1000, 1990), the file corner (1000, 2000, 50) becomes (0, 50,
            // -10).
            layer->addVertex(glm::vec3(toSceneFloat(easting - refR), toSceneFloat(elevation),
                                       toSceneFloat(-(northing - refH))));
        }
        layer->triangles.reserve(data.triangles.size());
        for (const auto& t : data.triangles)
            layer->addTriangle(t[0], t[1], t[2]);

        if (data.droppedFaces > 0)
            wxLogWarning(wxS("%d faces of the DXF layer \"%s\" in %s have coordinates beyond the range of the scene and were left out."),
                         static_cast<int>(data.droppedFaces), toWx(layer->nameInFile), shown);
        // Until this point the unique_ptr frees a half-built layer if something throws; release
        // hands the pointer over, so the mesh has to own it from here.
        mesh->addLayer(layer.release());
    }
    return true;
}
