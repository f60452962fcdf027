#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "model/CBoundingBox.h"

class CBorehole;
class CConfiguration;
class CCrossSection;
class CGrid;
class COGLCamera;
class CProject;
class CTriangleLayer;
class CTriangleMesh;
class IDisplay;

// The scene: every grid, triangle mesh, borehole and cross section of the
// open project, the scene's bounding box, the unique names of imported
// surfaces, removal, the exploded layout and drawing.
//
// Works without a canvas (null display pointer): then nothing is drawn, no
// camera is fitted and no GL objects are made, so tests and batch code can
// build scenes. With one, everything GL goes through IDisplay.
//
// Removed objects are taken out of their list at once but destroyed only by
// releaseRemoved() (or clear() / the destructor), after the object tree and
// the panes have let go of them.
class CObjects
{
public:
    CObjects();
    virtual ~CObjects();

    CObjects(const CObjects&) = delete;
    CObjects& operator=(const CObjects&) = delete;

    // Destroys every object and empties the scene box; show flags back on.
    void clear();

    // Access; an index outside the list yields null.
    CTriangleMesh* getMesh(int index) const;
    int getMeshCount() const { return static_cast<int>(meshes.size()); }
    int getMeshIndex(const CTriangleMesh* mesh) const;
    CTriangleMesh* findMeshOfLayer(const CTriangleLayer* layer) const;

    // True when any mesh other than excludedMesh or any layer other than
    // excludedLayer carries exactly that name (grids join the test).
    bool isNameUsed(const std::string& name, const CTriangleMesh* excludedMesh,
                    const CGrid* excludedGrid, const CTriangleLayer* excludedLayer) const;
    // True when renaming the mesh to name (its layers to name_1, name_2, ...)
    // would give any of these names to two surfaces: when a grid, another
    // mesh or a layer of another mesh already carries one of them.
    bool isLayerRenameTaken(const CTriangleMesh* mesh, const std::string& name) const;

    // Unique names of imported surfaces; each changes the name in place and
    // answers whether it changed it.
    bool makeUniqueMeshName(std::string& name, int ownIndex, int counter) const;
    bool makeUniqueLayerNames(std::string& name, int meshIndex, int layerIndex, int counter) const;

    // In-use tests: a surface used by a borehole or a cross section must not
    // be deleted. Boreholes and cross sections join these tests.
    bool isLayerInUse(const CTriangleLayer* layer) const;
    // Whether a borehole unit was made from the layer (grid).
    bool isLayerUsedByBorehole(const CTriangleLayer* layer) const;
    bool isGridUsedByBorehole(const CGrid* grid) const;
    bool isMeshInUse(const CTriangleMesh* mesh) const;

    // Removal: the object leaves its list (later ones move up), its GL
    // objects and contents are released; it is destroyed by releaseRemoved().
    void removeLayer(CTriangleLayer* layer);
    void removeMeshAt(int index);
    void removeMesh(CTriangleMesh* mesh);
    // Destroys the objects removed so far. Call once nothing points at them.
    void releaseRemoved();
    // Number of removed objects still waiting to be destroyed.
    int pendingRemovals() const;

    // --- grids (CObjectsGrids.cpp) ---
    CGrid* getGrid(int index) const;
    int getGridCount() const { return static_cast<int>(grids.size()); }
    int getGridIndex(const CGrid* grid) const;
    // Reads a grid file, builds its geometry; index of the new grid or -1.
    int addGridFromFile(const std::string& path);
    // Gives the name "(n)" counters until no other grid carries it as name
    // or name in file; true when changed.
    bool makeUniqueGridName(std::string& name, int ownIndex, int counter) const;
    bool isGridInUse(const CGrid* grid) const;
    // The grid leaves the list (reset, GL objects deleted); it is destroyed
    // by releaseRemoved().
    void removeGridAt(int index);
    void removeGrid(CGrid* grid);
    // The grids of one pass (part of drawSurfaces).
    void drawGrids(COGLCamera* camera, int texture, int pass);

    // Makes the canvas's context current so GL objects can be made or freed
    // (nothing without a canvas).
    void makeContextCurrent() const;

    // --- boreholes (CObjectsBoreholes.cpp) ---
    CBorehole* getBorehole(int index) const;
    int getBoreholeCount() const { return static_cast<int>(boreholes.size()); }
    int getBoreholeIndex(const CBorehole* borehole) const;
    // Whether a borehole of exactly that name exists.
    bool findBoreholeIndex(const std::string& name) const;
    // Takes ownership of a built borehole and appends it; answers it.
    CBorehole* addBorehole(CBorehole* borehole);
    // The borehole leaves the list (its GL objects are deleted, later ones
    // move up by one); the line points of every cross section of the scene
    // follow (renumberSectionBoreholes), then boreholeRemoved is told its
    // old index. The borehole is destroyed by releaseRemoved(), so its name
    // can still be read to delete its file. Nothing when it is not in the
    // list.
    void removeBorehole(CBorehole* borehole);
    // Told by removeBorehole with the index the removed borehole had, after
    // the scene's sections followed. Holders of borehole indices outside the
    // scene (the create pane's point list and its unsaved section) map
    // theirs with boreholeIndexAfterRemoval.
    std::function<void(int removedIndex)> boreholeRemoved;
    // A borehole index held elsewhere after the borehole at removedIndex
    // left the list: -1 for the removed one (and for -1), one less above
    // it, unchanged below.
    static int boreholeIndexAfterRemoval(int index, int removedIndex);
    // The surface under p: casts a ray straight down at every mesh (every
    // visible layer) and grid. False when nothing lies under p. Otherwise
    // meshIndex and layerIndex name the highest layer hit (untouched when
    // no layer was hit). With gridIndex given, a grid hit higher than every
    // layer hit is the top surface instead: *gridIndex names it and the two
    // mesh outputs are set to -1.
    bool findTopSurface(const glm::vec3& p, int& meshIndex, int& layerIndex, int* gridIndex = nullptr);
    // Where a borehole drilled from `start` begins: the point where the ray
    // straight down from start meets the top surface (findTopSurface; the
    // origin when only a hit below every elevation counted). False when
    // nothing lies under start. Drilling starts the borehole there. A
    // surface at the start elevation counts as under it: the rays of
    // drilling start a millimetre (and a few float steps) above `start`, so
    // that rounding of the elevation does not lose it.
    bool findBoreholeTop(const glm::vec3& start, glm::vec3& top);
    // Where the straight-down rays of a borehole starting at `start` begin:
    // 1 mm plus a few float steps of its largest coordinate above it.
    static glm::vec3 boreholeRayOrigin(const glm::vec3& start);
    // The same for a borehole at scene x, z searched from above every
    // surface and grid of the scene: the elevation a borehole placed there
    // starts at.
    bool findBoreholeTopAt(double x, double z, glm::vec3& top);
    // An elevation above every surface and grid of the scene (at least
    // 10000): a search for the top surface that starts there meets it
    // whatever its height.
    double elevationAboveScene() const;
    // Drills the borehole (position, direction, depth and layOrient set):
    // the top surface under its position starts it, every other layer and
    // grid is met along its line from there (straight down when vertical).
    // Each layer and grid hit becomes a unit; the units are sorted and given
    // their geometry and buffers. False, with the borehole unchanged, when
    // nothing was found.
    bool drillBorehole(CBorehole& borehole);

    // --- picking (CObjectsPick.cpp) ---
    // Casts the ray at every grid and mesh; on a hit the active camera moves
    // to the nearest one (pickNearest). False when nothing was hit.
    bool pick(const glm::vec3& origin, const glm::vec3& direction, bool applyExplosion,
              float exaggeration);
    void pickNearest(const glm::vec3& origin, float exaggeration);

    // Reads a surface file into a new mesh; index of the new mesh or -1.
    int addMeshFromFile(const std::string& path, bool flipYZ, bool correctNormals);

    // Recomputes the layer offsets of the exploded view and the scene box.
    void updateBoundingBox();
    // The same with a given explosion value (the canvas's value above).
    void updateBoundingBox(float explosionValue);
    // Explosion value of the canvas (0 without one).
    float getExplosionValue() const;

    // --- cross sections (CObjectsSections.cpp) ---
    CCrossSection* getCrossSection(int index) const;
    int getCrossSectionCount() const { return static_cast<int>(crossSections.size()); }
    int getCrossSectionIndex(const CCrossSection* section) const;
    // Whether a cross section of exactly that name exists.
    bool findCrossSectionIndex(const std::string& name) const;
    // Appends a section; the container owns it from then on.
    void addCrossSection(CCrossSection* section);
    // The section leaves the list and is cleared; it is destroyed by
    // releaseRemoved(), so its name stays readable until then.
    void removeCrossSection(CCrossSection* section);
    // Whether a unit of some cross section was cut from the layer / grid.
    bool isLayerUsedBySections(const CTriangleLayer* layer) const;
    bool isGridUsedBySections(const CGrid* grid) const;
    // Rebuilds the section's planes and cuts every visible layer and grid
    // with each plane, plane by plane, meshes before grids, in list order:
    // one unit (with its cut points) per layer or grid a plane meets.
    bool cutCrossSection(CCrossSection* section);
    // The sections in the 3D view (units, verticals and point names; in a
    // top or bottom view only the lines with their point names).
    void drawCrossSections(COGLCamera* camera);
    void drawCrossSectionLines(COGLCamera* camera);
    // Name of the borehole at the index, or null when it names none.
    const std::string* getBoreholeName(int index) const;
    // Top point of the borehole at the index (where it meets its highest
    // surface; (0, 0, 0) without units); false when the index names none.
    bool getBoreholeTopPoint(int index, glm::vec3& point) const;
    // Every section's line points after the borehole at removedIndex left
    // the list: a point on it becomes a plain point where it stands, points
    // on later boreholes follow them down by one; the names are rebuilt.
    void renumberSectionBoreholes(int removedIndex);

    // --- drawing (CObjectsDraw.cpp) ---
    void draw(COGLCamera* camera, int texture, int pass);
    void drawSurfaces(COGLCamera* camera, int texture, int pass);
    // The boreholes' tubes (flat program, depth test less-or-equal, GL frame
    // of the scene centre), then the names of the shown ones at their top
    // points in the camera text colour and size (CObjectsBoreholes.cpp).
    void drawBoreholes(COGLCamera* camera);

    // The 3D canvas as the model sees it; handed to every object added.
    IDisplay* canvas = nullptr;
    CConfiguration* configuration = nullptr;
    CProject* project = nullptr;
    // Grids join here with their reader (index = identity of a grid).
    std::vector<CGrid*> grids;
    std::vector<int> pickedGrids;
    std::vector<CTriangleMesh*> meshes;
    std::vector<int> pickedMeshes;
    // Boreholes and cross sections join here with their classes.
    std::vector<CBorehole*> boreholes;
    std::vector<CCrossSection*> crossSections;
    bool showSurfaces = true;
    bool showBoreholes = true;
    bool showCrossSections = true;
    CBoundingBox sceneBox;

private:
    // findBoreholeTop with the top surface's indices (mesh and layer, or
    // grid; -1 for the others).
    bool findBoreholeTop(const glm::vec3& start, glm::vec3& top, int& meshIndex, int& layerIndex, int& gridIndex);
    // The first surface of a scene fits every camera and the coordinate grid.
    void fitCanvasToScene();
    void updateDepthRanges();

    std::vector<CTriangleMesh*> m_removedMeshes;

    // Boreholes (CObjectsBoreholes.cpp).
    std::vector<CBorehole*> m_removedBoreholes;
    void clearBoreholes();
    void releaseRemovedBoreholes();
    // Cross sections (CObjectsSections.cpp).
    std::vector<CCrossSection*> m_removedCrossSections;
    void clearCrossSections();
    void releaseRemovedCrossSections();
    // Builds the indices the cut walks that do not exist yet.
    void prepareCutIndices();

    // Grids (CObjectsGrids.cpp, CObjectsPick.cpp).
    std::vector<CGrid*> m_removedGrids;
    void clearGrids();
    void releaseRemovedGrids();
};
