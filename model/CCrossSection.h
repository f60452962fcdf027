#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "model/CBoundingBox.h"
#include "model/CCSUnit.h"
#include "model/CLinePoint.h"
#include "model/CPlane.h"

class CGrid;
class CObjects;
class CTriangleLayer;

// A vertical cross section along a polyline drawn in the top view or typed:
// its line points, one vertical plane per line segment, the units made by
// cutting every visible surface and grid with every plane, the 3D box of
// the cut points and the 2D box of the unfolded section (x = distance along
// the line from its first point, y = elevation, z = 0).
//
// Its code is split by concern:
//   CCrossSection.cpp          line points, names, planes, look-ups
//   CCrossSectionUnfold.cpp    joining cut points, unfolding, vertex arrays
//   CCrossSectionTracking.cpp  points at a distance, tracking points
//
// The planes are owned; units are held by value (move-only).
class CCrossSection
{
public:
    CCrossSection();
    virtual ~CCrossSection();
    CCrossSection(const CCrossSection&) = delete;
    CCrossSection& operator=(const CCrossSection&) = delete;

    // Font size 10, black, all flags set; no points, planes or units, empty
    // boxes. The name and the container stay.
    void clear();

    // A preview point is not added to an empty line. Otherwise a trailing
    // preview point is dropped first and the point appended, so at most one
    // preview point exists and it is always the last.
    void addLinePoint(const CLinePoint& point);
    // Drops the last point when it is a preview point and not the only one.
    void removePreviewPoint();
    // The label of line point k: 'A' + k for the first 62 points (up to '~'),
    // then two characters of the same 62 symbols ("AA", "AB", ...), three
    // after those, and so on; always printable ASCII without '-'.
    static std::string pointLabel(size_t k);
    // Renames the line points (label; for a point on an existing borehole a
    // line feed and the borehole's name).
    void renameLinePoints();
    // The line's vertex arrays: one vertex per line point at its own x, y, z,
    // texture coordinate (1, 1), indices 0 to n-1.
    void buildLineArrays(std::vector<float>& positions, std::vector<float>& texCoords,
                         std::vector<unsigned int>& indices) const;

    // Renames the line points and rebuilds the line's vertex arrays.
    void updateLine();

    // --- display ---
    // The GL objects of the line, the verticals and the colour texture
    // (nothing when they exist).
    void createBuffers();
    // Stores the colour (0-255 each) and fills the colour texture with it.
    void setColour(int red, int green, int blue);
    // Builds every unit's vertex arrays and those of the verticals.
    void updateUnits();
    // Fits the scale bar to box2D.
    void setupScaleBar();
    // Deletes every GL object of the section and its units.
    void releaseGL();

    // Sets the modified flag, empties both boxes, drops planes and units and
    // builds one plane per segment of the line (A-B, B-C, ...).
    void createPlanes();
    // The first plane of that exact name, or null.
    CPlane* findPlaneByName(const std::string& planeName) const;
    int findPlaneIndex(const CPlane* plane) const;
    // Appends a plane (project files restore stored planes this way).
    CPlane* addPlane(std::unique_ptr<CPlane> plane);

    // Whether a unit was cut from that layer / grid.
    bool usesLayer(const CTriangleLayer* layer) const;
    bool usesGrid(const CGrid* grid) const;

    // --- unfolding (CCrossSectionUnfold.cpp) ---
    // Joins every unit's cut points into segments: every pair of cut points
    // of one triangle (points of one triangle lie next to each other) gives
    // one segment. Empties the cut points.
    void connectUnitSegments();
    // Unfolds every unit's segments into the section's 2D frame and rebuilds
    // both boxes.
    void projectUnits();
    // The vertical lines at the line points: 2n vertices for the 3D view
    // (top and bottom of box3D), then 2n for the section view (top and bottom
    // of box2D at each point's distance along the line).
    void buildSectionLineArrays(std::vector<float>& positions, std::vector<float>& texCoords,
                                std::vector<unsigned int>& indices) const;
    // Horizontal length (x and z) and 3D length of plane k's segment.
    static float horizontalLength(const CPlane& plane);
    static float planeLength(const CPlane& plane);
    // Summed 3D length of the planes.
    double totalPlaneLength() const;
    // Distance along the line of line point k (summed 3D distances).
    double lineDistance(size_t k) const;

    // --- tracking (CCrossSectionTracking.cpp) ---
    // The point (x, 0, z) of the line at a horizontal distance along it;
    // (0, 0, 0) beyond its end or for fewer than two points.
    static glm::vec3 getPointAtDistance(const CCrossSection& section, double distance);
    // Appends the points where the vertical at a distance along the section
    // crosses the lines of the shown units of shown planes that pass the
    // filter (both null: every unit), raised by each source's explosion
    // shift. With useStored the stored tracking distance replaces the
    // distance; the distance used is stored. Answers whether the list holds
    // any point afterwards.
    bool pickUnit(double distance, std::vector<glm::vec3>& points, const CGrid* gridFilter,
                  const CTriangleLayer* layerFilter, bool useStored);

    std::string name;
    bool render = true;
    bool active = true;
    // The section's own file must be written with the next project save.
    bool modified = true;
    float trackingDistance = 0.0f;
    // The scene container: boreholes named by line points, explosion value.
    CObjects* container = nullptr;
    CBoundingBox box3D;
    CBoundingBox box2D;
    int fontSize = 10;
    int colour[3] = {0, 0, 0};
    std::vector<CLinePoint> linePoints;
    std::vector<std::unique_ptr<CPlane>> planes;
    std::vector<CCSUnit> units;
};
