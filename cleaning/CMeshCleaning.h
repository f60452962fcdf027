#pragma once

#include <vector>

#include "cleaning/CCleanMesh.h"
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
// The engine keeps no state; create one for a run. It changes the cleaned
// layers and nothing else (not the surface's box, not the project). Cleaning
// rebuilds GL buffers, so it runs on the thread whose context is current.
class CMeshCleaning
{
public:
    CMeshCleaning();
    virtual ~CMeshCleaning();

    // Cleans one layer in place and fills the result (the caller passes a
    // fresh one). A null layer does nothing.
    void cleanLayer(CTriangleLayer* layer, const CleanParam& param, CleanResult& result);
    // Cleans every layer of the surface in layer order and appends one
    // result per layer (the vector may hold results already). Call it
    // outside any OpenMP parallel region: the layers are shared out by an
    // orphaned work-sharing loop, so the calling thread cleans them all.
    void cleanLayers(CTriangleMesh* mesh, const CleanParam& param, std::vector<CleanResult>& results);

    // Runs the selected steps on a mesh in their fixed order and fills the
    // step counts and the after counts of the result (not the name or the
    // before counts).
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
};
