#pragma once
#include "model/UnitFileStamp.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "model/CBHUnit.h"
#include "model/CBoundingBox.h"
#include "model/CScaleBar.h"
#include "model/GLMeshHandles.h"

class CGrid;
class COGLCamera;
class COGLTextRenderer;
class CTriangleLayer;
class IDisplay;
class LabelSet;

// A virtual borehole placed by the user: start position, dip direction, dip
// angle and maximum depth. Drilling (CObjects::drillBorehole) turns them into
// units, one per surface layer or grid the borehole line meets, sorted from
// the highest to the lowest; each unit then gets its rectangle for the
// borehole viewer and its ring of tube points for the 3D view.
//
// The scene container owns every borehole through a pointer. The units point
// at their sources without owning them. The borehole's GL names (one vertex
// array: rectangles and tubes) are made, filled, drawn and freed through its
// display (see IDisplay); it is therefore not copyable.
//
// Its code is split by concern:
//   CBorehole.cpp          parameters, direction, units, sorting, look-ups
//   CBoreholeGeometry.cpp  unit geometry, vertex arrays, bounding box, picking
//   CBoreholeDraw.cpp      GL buffers, scale bar, drawing and labels
class CBorehole
{
public:
    // Deepest borehole: ten thousand kilometres. Its geometry is kept in
    // floats; far deeper ones (to 3e38 m) run past what a float holds once
    // the depth is measured along a dipping borehole.
    static constexpr double MAX_DEPTH = 1.0e7;
    // A depth a borehole can be drilled to: above 0, at most MAX_DEPTH.
    static bool isValidDepth(double depth) { return depth > 0.0 && depth <= MAX_DEPTH; }

    static constexpr double EMPTY_TOP = -9999999.0;
    static constexpr double EMPTY_BOTTOM = 9999999.0;
    static constexpr double DEFAULT_TUBE_RADIUS = 5.0;
    // Triangles of one unit's tube: 36 sides of two triangles each.
    static constexpr int TUBE_SIDES = 36;
    static constexpr int TUBE_INDICES = TUBE_SIDES * 6;
    static constexpr int QUAD_INDICES = 6;
    // Dip angles below this many degrees count as level: the length along a
    // level borehole is its depth (a finite stand-in for depth / tan(0)).
    static constexpr double LEVEL_DIP = 0.01;

    // Initial values; dipdir, dipangle, depth, name, position and layOrient
    // are set by the creator before updateDirection.
    CBorehole();
    // Frees memory only; GL objects are deleted by clear()/deleteBuffers()
    // while the context is current.
    virtual ~CBorehole();
    CBorehole(const CBorehole&) = delete;
    CBorehole& operator=(const CBorehole&) = delete;

    // Drops every unit and empties the elevation range and the box; tube
    // radius 5, render and modified true. Name, angles, depth, position,
    // direction, axis vector and layOrient stay. Used before drilling again.
    void reset();

    // render and modified true, layOrient 0; deletes the GL objects (the
    // context must be current) and drops every unit. The container calls it
    // before destroying the borehole.
    void clear();
    // Deletes the GL objects of the borehole (and its scale bar).
    void deleteBuffers();

    // The top point of the first (highest) unit, or (0, 0, 0) without units.
    glm::vec3 getTopPoint() const;

    // direction := (0, 0, -1) (north) turned by dipdir about the vertical and
    // by dipangle below the horizontal; axisVector := (0, tube radius, 0)
    // turned the same way (perpendicular to direction, length tube radius).
    void updateDirection();
    // Whether the borehole leaves the vertical (its direction has a
    // horizontal component beyond rounding).
    bool isInclined() const;

    // Appends a copy (or the unit itself, moved) and widens the elevation
    // range by its top elevation.
    void addUnit(const CBHUnit& unit);
    void addUnit(CBHUnit&& unit);
    // Replaces the units by a copy of the list sorted highest first, then
    // widens the elevation range by every unit (without resetting it).
    void sortUnits(const std::vector<CBHUnit>& list);
    // Whether a unit has this layer (grid) as its source.
    bool usesLayer(const CTriangleLayer* layer) const;
    bool usesGrid(const CGrid* grid) const;
    // The unit at the index, or null outside the list.
    CBHUnit* getUnit(int index);
    const CBHUnit* getUnit(int index) const;
    int getUnitCount() const { return static_cast<int>(m_units.size()); }
    const std::vector<CBHUnit>& getUnits() const { return m_units; }
    // Name of a unit's source: its layer's name, else its grid's, else "".
    static std::string sourceName(const CBHUnit& unit);

    // --- geometry (CBoreholeGeometry.cpp) ---
    // Length along the borehole at which it has descended d vertically:
    // d / sin(dipangle); d itself for a vertical or a level borehole.
    double lengthAlong(double d) const;
    // The same for any dip angle, in the precision of T (the exporters use
    // float so that their bottom points match the single-precision scene):
    // d for a vertical (90 or more), level (below LEVEL_DIP) or undefined
    // dip angle, else sqrt(d^2 + (d / tan(dip))^2), d again should that not
    // be finite.
    template <class T>
    static T alongHoleLength(T d, double dipangle)
    {
        if (!(dipangle < 90.0) || dipangle < LEVEL_DIP)
            return d;
        const T t = std::tan(static_cast<T>(dipangle * 0.017453292));
        const T length = std::sqrt(d * d + (d / t) * (d / t));
        return std::isfinite(length) ? length : d;
    }
    // Gives every unit its rectangle and tube points from the sorted units,
    // depth, dipangle, direction, axis vector and layOrient. In "Bottom"
    // mode (1) depth becomes the drop from the top to the last unit, every
    // unit takes the source of the unit below it and the last keeps none.
    // Units more than depth below the top keep no geometry.
    void computeUnitGeometry();
    // The vertex arrays of the units: rectangles first (six vertices each,
    // indices 6i .. 6i+5), then the tubes of the units that have points
    // (216 indices each, from 6n + 216i); every texture coordinate (1, 1).
    // Recomputes the bounding box from the tube points.
    void buildGeometryArrays(std::vector<float>& positions, std::vector<float>& texCoords,
                             std::vector<unsigned int>& indices);
    // Where each unit's tube lies in the index array of the last
    // buildGeometryArrays: first index and count (count 0 without a tube).
    // For drilled units: from 6n + 216i, 216 indices each.
    struct IndexRange
    {
        unsigned int first = 0;
        unsigned int count = 0;
    };
    const std::vector<IndexRange>& getTubeRanges() const { return m_tubeRanges; }
    // Builds the vertex arrays (and the box) and uploads them; answers the
    // upload's result (false without a display whose context is current). A
    // project reader calls it alone for stored units.
    bool createGeometry();

    // --- GL buffers and drawing (CBoreholeDraw.cpp) ---
    // Frees the names held, then makes the vertex array and its buffers
    // (needs a display whose context is current; nothing otherwise). The
    // scale bar takes the same display.
    void createBuffers();
    // Uploads positions (attribute 0), texture coordinates (attribute 1)
    // and indices; an OpenGL error is logged with the step that failed.
    bool updateBuffers(const std::vector<float>& positions, const std::vector<float>& texCoords,
                       const std::vector<unsigned int>& indices);
    // Fits the scale bar: top elevation, depth as its length, and the
    // translation (-0.06 depth, -(top - depth / 2), 0) of its labels.
    void setupScaleBar();
    // The borehole viewer's column: every unit's rectangle with the colour
    // texture of its layer, else of its grid (the caller has selected the
    // flat program and uploaded the matrices). Drawn whatever render says.
    void drawUnits();
    // The 3D view's tubes, the same way; nothing when render is false.
    void drawUnitQuads();
    // Beside the column (x = 0.08 depth) at each unit's middle, the name of
    // its grid, else of its layer, in the scale bar's font colour, laid out
    // into the set (of the camera's view) without drawing. A name too long
    // for the room right of the column is shortened with "..."; where labels
    // would cover one another (or a box reserved before, such as the
    // viewer's title), the thicker unit keeps its label and the thinner one
    // is left out, as on a printed log: zooming in brings it back. Sets the
    // camera's matrices.
    void layoutUnitLabels(COGLTextRenderer* textRenderer, COGLCamera* camera, int fontSize, LabelSet& labels) const;
    // The colour texture a unit is drawn with: its layer's, else its
    // grid's; 0 for none.
    static unsigned int unitTexture(const CBHUnit& unit);
    // The first unit, in list order, whose rectangle the one-sided ray hits
    // (triangle 1-2-3, then 4-5-6); null for none.
    CBHUnit* pickUnit(const glm::vec3& origin, const glm::vec3& dir);

    // Unique among boreholes (the create pane refuses a taken name).
    std::string name;
    // Azimuth of the heading, degrees clockwise from north (0 to 360).
    double dipdir = 0.0;
    // Degrees below the horizontal, 90 = vertical (0 to 90).
    double dipangle = 90.0;
    // Maximum depth, measured vertically below the top point.
    double depth = 100.0;
    // Highest and lowest top-point elevation of the units; they only widen
    // until reset().
    double topElevation = EMPTY_TOP;
    double bottomElevation = EMPTY_BOTTOM;
    // Radius of the 3D tube; also the length of the axis vector.
    double tubeRadius = DEFAULT_TUBE_RADIUS;
    // Start point of the drilling in scene coordinates (x, y = elevation, z).
    glm::vec3 position{0.0f, 0.0f, 0.0f};
    // Whether position's elevation is a start the user gave: drilling begins
    // there, and a surface above it is not drilled. Otherwise the start is
    // found: the borehole begins on the top surface under its x and z, and
    // position lies a metre above that surface only so that the search meets
    // it (CProject finds that surface from above the scene as it is, each
    // time it drills the borehole). Kept by reset().
    bool startGiven = false;
    // Unit vector along the borehole (updateDirection).
    glm::vec3 direction{0.0f, 0.0f, 0.0f};
    // Vector of tube radius length perpendicular to direction.
    glm::vec3 axisVector{0.0f, 0.0f, 0.0f};
    // The borehole is drawn in the 3D view.
    bool render = true;
    // The borehole's ".bhf" file must be written with the next save; the
    // file reader and writer clear it.
    bool modified = true;
    // The ".bhf" file the units were last read from or written to ("" for
    // none): a save into another file writes them even when unchanged.
    std::string unitFile;
    // What unitFile held then.
    UnitFileStamp unitStamp;
    // 0: each interval is named after the surface at its top ("Top");
    // 1: after the surface at its bottom ("Bottom").
    int layOrient = 0;
    // Box of the 3D tube geometry.
    CBoundingBox boundingBox;
    // The borehole viewer's scale bar; it also keeps the viewer's pan, zoom
    // and vertical scale for this borehole.
    CScaleBar scaleBar;
    // The display the borehole is drawn on; set by its creator, may be null.
    IDisplay* canvas = nullptr;
    // GL names of the rectangles and tubes (0 while none are held).
    GLMeshHandles gl;

private:
    std::vector<CBHUnit> m_units;
    std::vector<IndexRange> m_tubeRanges;
};
