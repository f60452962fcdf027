#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "model/CBoundingBox.h"
#include "model/CColourRamp.h"
#include "model/CCutPoint.h"
#include "model/CTriangle.h"
#include "model/GLMeshHandles.h"

class CConfiguration;
class IDisplay;
class CLayerSpatialIndex;
class CPlane;

// One triangulated surface of the scene (one TSurf object, one VRML node,
// one DXF layer): its vertices in scene coordinates, its triangles, its
// display settings, its bounding box and its own OpenGL objects.
//
// Layers are owned through a pointer by their CTriangleMesh. A layer owns GL
// names (made and freed through its display, see IDisplay), so it is neither
// copyable nor movable: a GL name lives in exactly one object. GL names are 0
// while none is held; without a display the layer has none.
//
// The parts of the class live in several files: building, normals, topology
// and colour here; GL buffers and drawing in CTriangleLayerBuffers.cpp; ray
// and plane intersection in their own file.
class CTriangleLayer
{
public:
    CTriangleLayer();
    virtual ~CTriangleLayer();

    CTriangleLayer(const CTriangleLayer&) = delete;
    CTriangleLayer& operator=(const CTriangleLayer&) = delete;

    // Appends the vertex, widens the bounding box (minimum and maximum only;
    // the reader or the mesh calls boundingBox.update() once afterwards) and
    // answers the new vertex's index.
    int addVertex(const glm::vec3& v);
    // Appends a triangle with the given corners, zero normals, no neighbours.
    // The indices are not checked here: the readers check them, and the
    // normals, buffers and intersections skip triangles whose corners fall
    // outside the vertex list.
    void addTriangle(int a, int b, int c);
    // Appends a copy of a triangle record.
    void addTriangle(const CTriangle& t);
    // Index of the first vertex with exactly these coordinates, -1 for none.
    int findVertex(const glm::vec3& v) const;

    // True when the three corners of triangle t lie inside the vertex list.
    bool isValidTriangle(const CTriangle& t) const;
    // Removes every triangle whose corners fall outside the vertex list and
    // answers how many were removed.
    int removeInvalidTriangles();

    // Face and corner normals of every triangle; with correct set, faces that
    // point downward (or stand vertical) are turned first.
    void computeNormals(bool correct);
    // Turns triangle t (swaps corners B and C) when its normal n does not
    // point upward, and recomputes n. Corners must be valid indices.
    void correctNormal(CTriangle& t, glm::vec3& n) const;
    // Averages the corner normals over the triangles that share a vertex.
    void smoothNormals();
    // Removes the triangles of zero area; answers how many were removed.
    int removeZeroAreaTriangles();

    // Corner lists and neighbour ids of every triangle (quadratic).
    void buildTopology();
    // Writes the topology dump; nothing when the topology was never built.
    void writeTopology(FILE* file) const;

    // The single colour (clamped to 0..255). The colour texture is filled at
    // once when the display's context is current, otherwise when the buffers
    // are built or the layer is next drawn.
    void setColour(int r, int g, int b);
    // The neutral grey (each of red, green and blue) of a layer whose file
    // gives it no colour, whatever the file's format.
    static constexpr int DEFAULT_GREY = 160;

    // Back to the initial state, keeping the name in file and the settings
    // pointer; deletes the GL objects.
    void clear();

    // --- GL buffers and drawing (CTriangleLayerBuffers.cpp) ---
    // Frees the GL names held before, generates new ones and uploads the
    // surface: with shared vertices (positions per vertex, the triangles as
    // indices, a face normal per triangle) when no triangle has corner
    // normals of its own, else per corner (positions, normals). False
    // without a display whose context is current.
    bool createBuffers();
    // Whether the layer is drawn with shared vertices: as uploaded while it
    // has buffers, else as createBuffers would upload it (no triangle with
    // corner normals of its own).
    bool drawnWithSharedVertices() const;
    // Vertex order of a shared-vertex upload. Every triangle has a last
    // corner of its own, so a vertex stage can hand each triangle its face
    // normal as a flat attribute: uploaded vertex s (s < slots) is a copy of
    // the last corner of the valid triangle in slot s, and after those come
    // the vertices that valid triangles use but never as their last corner
    // (tail, in vertex order). firstCopy names, for each vertex, the first
    // uploaded vertex holding its position (~0u for a vertex no valid
    // triangle uses). valid names
    // the triangle of each slot (empty: every triangle is valid and fills
    // the slot of its own number).
    struct SharedOrder
    {
        std::size_t slots = 0;
        std::vector<std::size_t> valid;
        std::vector<unsigned int> firstCopy;
        std::vector<unsigned int> tail;
        std::size_t vertexCount() const { return slots + tail.size(); }
        std::size_t triangleOf(std::size_t slot) const { return valid.empty() ? slot : valid[slot]; }
    };
    SharedOrder sharedOrder() const;
    // The arrays of a shared-vertex upload in the order above: the uploaded
    // vertices' positions (three floats each), for every valid triangle in
    // list order its three corners as uploaded vertices (the last one is
    // its slot), and the uploaded vertices' normals (three floats each: the
    // face normal of the slot's triangle; 0, 0, 0 for the tail). Answers the
    // number of valid triangles.
    std::size_t fillShared(const SharedOrder& order, float* positions, unsigned int* indices,
                           float* normals) const;
    // One uploaded vertex for every vertex that a valid triangle uses, in
    // vertex order: the points pass of a shared-vertex upload draws each
    // position once through these.
    std::vector<unsigned int> pointVertices(const SharedOrder& order) const;
    // The per-corner arrays of the buffers: for every triangle whose corners
    // are valid, in list order, its corners' positions, white (1, 1, 1) and
    // its corner normals, nine floats per triangle in each array (no
    // colours with a null colour array). Answers the number of such
    // triangles; with a null position or normal array only counts them.
    std::size_t fillCorners(float* positions, float* colours, float* normals) const;
    // One corner slot (3 x slot of its triangle + corner) for every vertex
    // that a valid triangle uses, in vertex order: the points pass draws
    // each position once through these.
    std::vector<unsigned int> pointCorners() const;
    bool updateBuffers(int block, const std::vector<float>& positions,
                       const std::vector<float>& colours,
                       const std::vector<float>& normals,
                       const std::vector<unsigned int>& indices);
    bool updateColourBuffer(int block, const std::vector<float>& colours);
    // Deletes the GL objects that exist (names not 0) and sets the names to 0.
    // Does nothing without a display whose context is current (then there are
    // none: names are only ever made with one).
    void deleteBuffers();
    // Uploads the colour texture when the colour changed since the last upload.
    void refreshColourTexture();
    // Copies the ramp when one is given and colours every vertex by its
    // elevation (y); uploads the colours when buffers exist. Does not change
    // the per-vertex colouring flag.
    void applyColourRamp(const CColourRamp* ramp);
    // Colours of applyColourRamp in buffer order, three floats each: per
    // uploaded vertex (sharedOrder()) when drawnWithSharedVertices(), else
    // per corner.
    std::vector<float> rampColours() const;

    // Face normal of triangle t from its corner positions (0, 1, 0 for a
    // triangle of zero area).
    glm::vec3 faceNormal(const CTriangle& t) const;


    // --- ray and plane intersection (CTriangleLayerIntersect.cpp) ---
    // One-sided ray test of the triangles in list order; the first one hit
    // (not the nearest) gives the result and lastRayHit. With transformed set
    // each corner's y is (y + explosionLevel x e) x s. The ray is (o2, d2)
    // when useSecond is set, else (o, d). -1 for no hit or a hidden layer.
    int intersectRay(const glm::vec3& o, const glm::vec3& d, bool transformed, double e, float s,
                     bool useSecond, const glm::vec3& o2, const glm::vec3& d2);
    // The same answer by testing every triangle (reference for tests and
    // benchmarks).
    int intersectRayScan(const glm::vec3& o, const glm::vec3& d, bool transformed, double e,
                         float s, bool useSecond, const glm::vec3& o2, const glm::vec3& d2);
    // lastRayHit := the point where the line o + t d meets the plane of the
    // three points.
    void rayPlanePoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                       const glm::vec3& o, const glm::vec3& d);
    // Appends the cut points of the section plane with the triangles, in
    // triangle order; each point carries the triangle's index as identity.
    void cutWithPlane(const CPlane& plane, std::vector<CCutPoint>& points);
    void cutWithPlaneScan(const CPlane& plane, std::vector<CCutPoint>& points);
    // The x-z index of the triangles, rebuilt when the vertex or triangle
    // list changed size or storage. Code that moves vertices in place calls
    // invalidateSpatialIndex().
    const CLayerSpatialIndex* spatialIndex();
    void invalidateSpatialIndex();
    // True when an index of the current lists is held (none is built here).
    bool hasSpatialIndex() const;

    std::vector<glm::vec3> vertices;
    std::vector<CTriangle> triangles;
    CConfiguration* settings = nullptr;
    // Ramp of the per-vertex colours.
    CColourRamp colourRamp;
    std::string name;
    std::string nameInFile;
    glm::vec3 lastRayHit{0.0f, 0.0f, 0.0f};

    // The display the layer's GL objects are made, drawn and freed on (set by
    // its mesh); null: none.
    IDisplay* canvas = nullptr;
    // GL objects (0 = none): vertex array; position, colour, normal and
    // element buffers; the 256 x 256 texture of the single colour; the
    // number of indices uploaded (3 per triangle).
    GLMeshHandles gl;

    int explosionLevel = 0;
    bool perVertexColour = false;
    int rampPresetId = -1;
    bool visible = true;
    bool topologyBuilt = false;
    // Single colour, 0-255 each.
    int colour[3] = {0, 0, 0};
    // True while the colour texture does not yet show the single colour.
    bool colourTextureDirty = true;

    CBoundingBox boundingBox;

private:
    void cutTriangle(const CPlane& plane, size_t i, std::vector<CCutPoint>& points);
    // Indices of the triangles whose corners are valid, in order, and their
    // number; empty when every triangle is valid.
    std::vector<std::size_t> validTriangleIndices(std::size_t& count) const;
    // Shared so the layer's destructor needs no complete type.
    std::shared_ptr<CLayerSpatialIndex> m_spatialIndex;
};
