#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "cleaning/CCleanMesh.h"
#include "cleaning/CleanProgress.h"
#include "cleaning/CleanParam.h"
#include "cleaning/CleanResult.h"

class CTriangleLayer;
class CTriangleMesh;

// Repairs and simplifies the triangulated layers of surfaces. For each layer
// the geometry is copied into a plain indexed mesh, the selected steps run in
// one fixed order (merge close vertices, remove degenerate vertices,
// duplicate faces, degenerate faces, unreferenced vertices, zero-area faces,
// reduce the face count), the counts go into a CleanResult and the cleaned
// geometry replaces the layer's, whose normals and GL buffers are rebuilt.
//
// The engine keeps no state between runs; create one for a run. It changes
// the cleaned layers and nothing else (not the surface's box, not the
// project). Cleaning rebuilds GL buffers, so it runs on the thread whose
// context is current.
//
// A run may report its progress to a CleanProgress and be cancelled through
// it. A cancelled run leaves the layer it was cleaning as it was and cleans
// no further layer; layers finished before keep their cleaning and their
// results.
class CMeshCleaning
{
public:
    CMeshCleaning();
    virtual ~CMeshCleaning();

    // Where progress goes during the following calls (not owned; null for
    // none), and the work of the whole run, the sum of workOf over the
    // layers it will clean; with 0 each call of cleanLayer or cleanLayers
    // is a run of its own. Setting it starts a new run: the cancelled state
    // is cleared.
    void setProgress(CleanProgress* progress, double runWork = 0.0);
    // The work of cleaning a layer or every layer of a surface, for the
    // progress: its vertices and triangles.
    static double workOf(const CTriangleLayer& layer);
    static double workOf(const CTriangleMesh& mesh);
    // True when the progress receiver asked to stop since setProgress.
    bool wasCancelled() const { return m_cancelled; }

    // Cleans one layer in place and fills the result (the caller passes a
    // fresh one). A null layer does nothing. When the run is (or was
    // already) cancelled before the layer changed, it is left as it was
    // (wasCancelled tells; a cancel at the very end of the layer leaves it
    // cleaned and stops only what would follow).
    void cleanLayer(CTriangleLayer* layer, const CleanParam& param, CleanResult& result);
    // Cleans every layer of the surface in layer order and appends one
    // result per finished layer (the vector may hold results already);
    // after a cancel the layers left get no result. Call it
    // outside any OpenMP parallel region: the layers are shared out by an
    // orphaned work-sharing loop, so the calling thread cleans them all.
    void cleanLayers(CTriangleMesh* mesh, const CleanParam& param, std::vector<CleanResult>& results);

    // Runs the selected steps on a mesh in their fixed order and fills the
    // step counts and the after counts of the result (not the name or the
    // before counts). After a cancel the mesh is only partly cleaned.
    void cleanMesh(CCleanMesh& mesh, const CleanParam& param, CleanResult& result);

    // --- the steps; each compacts the mesh before it returns ---
    // Visits the vertices in order; each one not moved yet takes every other
    // vertex not yet visited or moved that lies closer than radius onto its
    // own position. Then vertices at equal positions become one (the first)
    // and faces this makes degenerate are removed. Vertices with a
    // coordinate that is not finite take no part. Answers the vertices moved.
    int mergeCloseVertices(CCleanMesh& mesh, double radius);
    // Removes the vertices with a NaN or infinite coordinate and every face
    // that uses one; answers the vertices removed.
    int removeDegenerateVertices(CCleanMesh& mesh);
    // Of faces over the same three vertices, in any corner order, the first
    // stays; answers the faces removed.
    int removeDuplicateFaces(CCleanMesh& mesh);
    // Removes the faces that use one vertex twice; answers how many.
    int removeDegenerateFaces(CCleanMesh& mesh);
    // Removes the vertices no face uses; answers how many.
    int removeUnreferencedVertices(CCleanMesh& mesh);
    // Removes the faces whose doubled area (length of the cross product of
    // two edges) is not above 0 or not finite; answers how many.
    int removeZeroAreaFaces(CCleanMesh& mesh);
    // Quadric edge collapse down to trunc(faces x percent / 100) faces.
    // Border vertices, and vertices where the surface is not a manifold,
    // stay where they are; collapses that would fold the surface over or
    // change its topology are refused, so the count may stay above the
    // target. A percentage that is not above 0, is NaN, or gives a target of
    // 0, and a target at or above the face count, change nothing.
    void reduceFaces(CCleanMesh& mesh, double finalSizePercent);

    // The layer's geometry as a cleaning mesh: vertices in order; each
    // triangle (A, B, C) becomes the face (A, C, B). Triangles with a corner
    // outside the vertex list are left out.
    static void copyIn(const CTriangleLayer& layer, CCleanMesh& mesh);
    // Replaces the layer's vertices and triangles by the mesh's (corners in
    // face order), turns every face that does not point upward, and drops
    // what was derived from the old geometry (topology, spatial index). The
    // GL buffers are not touched.
    static void writeBack(const CCleanMesh& mesh, CTriangleLayer& layer);

private:
    // The steps of a layer's cleaning in run order, for the progress.
    enum class Step
    {
        Merge,
        DegenerateVertices,
        DuplicateFaces,
        DegenerateFaces,
        UnreferencedVertices,
        ZeroAreaFaces,
        Reduce,
        WriteBack,
        Count
    };

    // Moves vertices onto earlier ones closer than the radius and sets
    // target[w] to the vertex w moved onto (target holds each vertex's own
    // number before); answers how many moved, or -1 when the run was
    // cancelled.
    int clusterVertices(std::vector<glm::vec3>& vertices, double radius, std::vector<int>& target);

    // Cleans the layer as one part of the current run; false when the run
    // was cancelled before the layer changed.
    bool cleanOneLayer(CTriangleLayer& layer, const CleanParam& param, CleanResult& result);
    // Starts a call that cleans the given work, a run of its own when the
    // caller gave no run total.
    void beginCall(double work);
    // Enters a layer of the run with the steps it runs.
    void beginLayer(double work, const CleanParam& param, const std::string& name);
    // Enters a step of the current layer; false when the run is cancelled.
    bool beginStep(Step step);
    // Reports that the share fraction (0 to 1) of the current step is done;
    // false when the run is cancelled. Without a receiver only the flag is
    // read.
    bool reportStep(double fraction);

    CleanProgress* m_progress = nullptr;
    bool m_cancelled = false;
    // The work of the run, the work done before the current layer and the
    // current layer's work; within the layer, the share done before the
    // current step and that step's share (fractions of the layer).
    double m_runWork = 0.0;
    bool m_runGiven = false;
    double m_workDone = 0.0;
    double m_layerWork = 0.0;
    double m_lastReported = 0.0;
    double m_stepStart = 0.0;
    double m_stepShare = 0.0;
    double m_stepWeights[static_cast<int>(Step::Count)] = {};
    double m_totalWeight = 1.0;
    std::string m_layerName;
};
