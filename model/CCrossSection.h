#pragma once
#include "model/UnitFileStamp.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "model/CBoundingBox.h"
#include "model/CCSUnit.h"
#include "model/CLinePoint.h"
#include "model/CPlane.h"
#include "model/CScaleBar.h"
#include "model/GLMeshHandles.h"

class CGrid;
class CObjects;
class COGLCamera;
class COGLTextRenderer;
class CTriangleLayer;
class IDisplay;
class LabelSet;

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
//   CCrossSectionDraw.cpp      GL objects, uploads, drawing and labels
//
// The planes are owned; units are held by value (move-only). GL objects are
// made, filled, drawn and freed through the display (see IDisplay), only
// while its context is current; without a display the section keeps its
// CPU data only.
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
    // Whether two neighbouring points of the line (preview points aside)
    // lie at the same place in plan (x and z): the segment between them
    // spans no plane and cuts nothing.
    static bool hasRepeatedPoint(const std::vector<CLinePoint>& points);
    // The label of line point k: 'A' + k for the first 62 points (up to '~'),
    // then two characters of the same 62 symbols ("AA", "AB", ...), three
    // after those, and so on; always printable ASCII without '-'.
    static std::string pointLabel(size_t k);
    // The name of line point k: its label; for a point on a borehole of the
    // container a line feed and the borehole's name follow. A borehole index
    // that names no borehole counts as a plain point.
    static std::string linePointName(size_t k, int boreholeIndex, const CObjects* container);
    // Renames the line points (label; for a point on an existing borehole a
    // line feed and the borehole's name).
    void renameLinePoints();
    // The line's vertex arrays: one vertex per line point at its own x, y, z,
    // texture coordinate (1, 1), indices 0 to n-1.
    void buildLineArrays(std::vector<float>& positions, std::vector<float>& texCoords,
                         std::vector<unsigned int>& indices) const;

    // Renames the line points and rebuilds the line's vertex arrays.
    void updateLine();
    // The borehole at removedIndex left the scene's list: a line point on it
    // becomes a plain point (-1) where it stands, points on later boreholes
    // name them by their new index (one less); then updateLine when any
    // point changed. Answers whether one did.
    bool boreholeRemoved(int removedIndex);

    // --- display (CCrossSectionDraw.cpp) ---
    // The GL objects of the line and the verticals and the colour texture's
    // name; nothing when the line's vertex array exists.
    void createBuffers();
    // Deletes the section's own GL objects (line, verticals, colour texture,
    // the scale bar's tick buffers).
    void deleteBuffers();
    // deleteBuffers and every unit's GL objects. Makes the display's context
    // current first when it is not (the section may be let go outside any
    // drawing); without a context the names are left as they are.
    void releaseGL();
    // Stores the colour (0-255 each) and fills the colour texture with it
    // (at once when the context is current, else before the next drawing).
    void setColour(int red, int green, int blue);
    // Uploads into the line's / the verticals' vertex array, making the
    // section's GL objects first when the line has none. A GL error is logged
    // and answers false.
    bool updateLineBuffer(const std::vector<float>& positions, const std::vector<float>& texCoords,
                          const std::vector<unsigned int>& indices);
    bool updateCSLineBuffer(const std::vector<float>& positions, const std::vector<float>& texCoords,
                            const std::vector<unsigned int>& indices);
    // The GL objects of a unit (project files restore units this way).
    void createUnitBuffers(CCSUnit& unit);
    // Builds and uploads every unit's vertex arrays and the verticals'.
    void updateUnits();
    // Fits the scale bar to box2D: its translation is the box's centre, the
    // vertical axis starts at the top (maximum y plus the offset) and spans
    // the box's height, the horizontal one starts at the minimum x and spans
    // its width. The bar draws on the section's display.
    void setupScaleBar();

    // Drawing; the caller has selected program 601 (flat textured) and set
    // the camera's view.
    // The polyline as a line strip, in the section's colour.
    void drawLine();
    // The section view: the verticals, then the unit lines of every shown
    // unit of a shown plane (as points with asPoints); a unit without a
    // plane ends the units drawn.
    void drawSectionLines(bool asPoints);
    // The 3D view: the verticals and every unit's lines, each lifted by its
    // source's explosion; only while the section is shown (render).
    void drawInScene(COGLCamera* camera);
    // Point names over the section view, at the top of box2D above each
    // point's vertical, at the font size, laid out into the set (of the
    // camera's view) without drawing; a name that would cover a label taken
    // or a box reserved before is left out. The camera's matrices are the
    // section view's, as the caller set them to draw the units.
    void layoutLabels(COGLCamera* camera, COGLTextRenderer* renderer, int size, LabelSet& labels) const;
    // Point names beside the polyline in the top view (points on boreholes
    // and the preview point get none), at the section's font size.
    void drawLineLabels(COGLCamera* camera, COGLTextRenderer* renderer);
    // Point names above the section in the 3D view (top of box3D).
    void drawUnitLabels(COGLCamera* camera, COGLTextRenderer* renderer, int size);
    // The colour texture (0 while it has no name).
    unsigned int colourTexture() const { return lineGL.texture; }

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
    // The ".csf" file the units were last read from or written to ("" for
    // none): a save into another file writes them even when unchanged.
    std::string unitFile;
    // What unitFile held then.
    UnitFileStamp unitStamp;
    float trackingDistance = 0.0f;
    // The display the section draws on (the 3D canvas); may be null.
    IDisplay* canvas = nullptr;
    // The scene container: boreholes named by line points, explosion value.
    CObjects* container = nullptr;
    CBoundingBox box3D;
    CBoundingBox box2D;
    int fontSize = 10;
    int colour[3] = {0, 0, 0};
    std::vector<CLinePoint> linePoints;
    std::vector<std::unique_ptr<CPlane>> planes;
    std::vector<CCSUnit> units;
    // The polyline (its texture is the section's colour texture) and the
    // verticals at the line points (3D view, then section view).
    GLMeshHandles lineGL;
    GLMeshHandles sectionLineGL;
    // True while the colour texture does not yet show the colour.
    bool colourTextureDirty = true;

    // The section viewer's scale bar for this section: its settings (edited
    // by the viewer's scale-bar pane, stored in the project file), its fit to
    // box2D (setupScaleBar), the section's own view in the viewer (pan offset,
    // zoom, vertical exaggeration, which the viewer stores back after every
    // change) and its tick buffers, made on the section's display and freed
    // with the section's other GL objects.
    CScaleBar scaleBar;

private:
    // Fills the colour texture when it is out of date and the context is
    // current.
    void refreshColourTexture();
    // Frees the GL objects of every unit (context current).
    void releaseUnitBuffers();
};
