// VRML reader: every node that a "DEF" line starts becomes one layer of the
// mesh (CVRMLParser does the line-oriented reading); here the node's points are
// turned into scene coordinates and the layer is finished.
#include "model/CTriangleMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <wx/log.h>

#include "model/CProject.h"
#include "model/CVRMLParser.h"
#include "model/files/RegularFile.h"
#include "model/ObjectName.h"
#include "model/TextDecode.h"
#include "model/WxUtf8.h"

namespace
{
// Maps a 0 to 1 component to 0 to 255, rounding to the nearest: 0.5 gives 127.5 + 0.5 = 128.
// Clamping comes before the cast, so 1.0 (255.5) ends at 255 and negative components at 0.
int colourByte(double component)
{
    return static_cast<int>(std::clamp(component * 255.0 + 0.5, 0.0, 255.0));
}

// CVRMLParser::parseReal already limits each value to the float range, but the difference of two
// such values can leave it: 3e38 - (-3e38) is 6e38. The result is then 0 instead of an undefined
// narrowing.
float toSceneFloat(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return 0.0f;
    return static_cast<float>(v);
}
} // namespace

bool CTriangleMesh::loadVRML(const std::string& path)
{
    std::string text;
    std::string reason;
    if (!RegularFile::read(path, text, reason))
    {
        wxLogError(wxS("The VRML file %s could not be read: %s."), toWx(path), toWx(reason));
        return false;
    }
    return parseVRMLBuffer(text, path);
}

bool CTriangleMesh::parseVRMLBuffer(const std::string& text, const std::string& source)
{
    // The parser keeps its read position between calls, so this one object has to serve the whole
    // loop.
    CVRMLParser parser(text);
    int nodes = 0;
    try
    {
        while (parseVRML(parser, flipYZ, source))
            ++nodes;
    }
    catch (const std::bad_alloc&)
    {
        wxLogError(wxS("The VRML file %s is too large to be read."), toWx(source));
        return false;
    }
    if (nodes == 0)
    {
        // An empty surface in the scene would only puzzle the user.
        wxLogError(wxS("The file %s holds no VRML node (no line with \"DEF\"); nothing was imported."),
                   toWx(source));
        return false;
    }
    return true;
}

bool CTriangleMesh::parseVRML(CVRMLParser& parser, bool flip, const std::string& source)
{
    VRMLNodeData node;
    // False means that no further "DEF" line was found, which ends the caller's loop. A node
    // without points still returns true and becomes a layer.
    if (!parser.nextNode(node))
        return false;

    auto layer = std::make_unique<CTriangleLayer>();
    layer->settings = settings;
    layer->name = decodeObjectName(node.name);
    layer->nameInFile = layer->name;

    // The first point read while the project has no reference position fixes
    // it; every point is then taken relative to it.
    bool referenceKnown = project == nullptr;
    // These offsets stay 0 without a project, so the file's coordinates are then kept unshifted.
    double refR = 0.0;
    double refH = 0.0;
    if (project && project->hasReferencePosition())
    {
        refR = project->referenceR;
        refH = project->referenceH;
        referenceKnown = true;
    }
    layer->vertices.reserve(node.points.size());
    for (const auto& p : node.points)
    {
        const double easting = p[0];
        // Example with flip: the point (10, 20, 3) and the reference (4, 15) give the vertex (6,
        // 3, -5).
        const double elevation = flip ? p[2] : p[1];
        const double northing = flip ? p[1] : p[2];
        if (!referenceKnown)
        {
            project->setReferencePosition(easting, northing);
            // If the project still reports no reference, the offsets stay 0 and the next point
            // tries again.
            if (project->hasReferencePosition())
            {
                refR = project->referenceR;
                refH = project->referenceH;
                referenceKnown = true;
            }
        }
        // The subtraction is done in double, before narrowing, so large map coordinates keep their
        // small differences. No point is skipped, because the triangle indices count on the order
        // of the points.
        layer->addVertex(glm::vec3(toSceneFloat(easting - refR), toSceneFloat(elevation),
                                   toSceneFloat(-(northing - refH))));
    }
    layer->triangles.reserve(node.triangles.size());
    // CVRMLParser::readFaces has already dropped triangles whose indices lie outside the points
    // read.
    for (const auto& t : node.triangles)
        layer->addTriangle(t[0], t[1], t[2]);

    if (node.droppedFaces > 0)
        wxLogWarning(wxS("%d faces of the VRML node \"%s\" in %s name points the node has not read and were left out."),
                     static_cast<int>(node.droppedFaces), toWx(layer->nameInFile),
                     toWx(source));

    if (node.hasColour)
        layer->setColour(colourByte(node.firstColour[0]), colourByte(node.firstColour[1]),
                         colourByte(node.firstColour[2]));
    else
        layer->setColour(CTriangleLayer::DEFAULT_GREY, CTriangleLayer::DEFAULT_GREY, CTriangleLayer::DEFAULT_GREY);

    std::string unique = layer->nameInFile;
    if (makeUniqueLayerName(unique, static_cast<int>(layers.size()), 1))
        layer->name = layer->nameInFile = unique;
    // Until this release the unique_ptr frees the layer if an exception leaves the method, such as
    // the bad_alloc that parseVRMLBuffer catches.
    addLayer(layer.release());
    return true;
}
