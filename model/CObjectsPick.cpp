// Picking of the scene: the ray from the mouse meets grids and meshes; the
// display moves the active camera to the nearest hit (the target of a
// perspective camera, the pan offset of an orthographic one).
#include <cmath>

#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CTriangleMesh.h"
#include "model/IDisplay.h"

bool CObjects::pick(const glm::vec3& origin, const glm::vec3& direction, bool applyExplosion,
                    float exaggeration)
{
    const double explosion = canvas ? canvas->getExplosionValue() : 0.0;
    for (size_t i = 0; i < grids.size(); ++i)
        if (grids[i]->intersectRay(origin, direction, applyExplosion, explosion, exaggeration) >= 0)
            pickedGrids.push_back(static_cast<int>(i));
    for (size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i]->intersectRay(origin, direction, applyExplosion, exaggeration, false, origin,
                                    direction, -1) >= 0)
            pickedMeshes.push_back(static_cast<int>(i));
    if (pickedGrids.empty() && pickedMeshes.empty())
        return false;
    pickNearest(origin, exaggeration);
    return true;
}

void CObjects::pickNearest(const glm::vec3& origin, float exaggeration)
{
    double best = 999999.0;
    CGrid* chosenGrid = nullptr;
    CTriangleMesh* chosenMesh = nullptr;
    int layerIndex = -1;
    for (int index : pickedGrids)
    {
        CGrid* grid = getGrid(index);
        if (!grid)
            continue;
        const glm::dvec3 h(grid->lastHit);
        const glm::dvec3 q(origin);
        const double dist = std::sqrt((h.x - q.x) * (h.x - q.x) + (h.y - q.y) * (h.y - q.y) +
                                      (h.z - q.z) * (h.z - q.z));
        if (dist < best)
        {
            best = dist;
            chosenGrid = grid;
        }
    }
    for (int index : pickedMeshes)
    {
        CTriangleMesh* mesh = getMesh(index);
        if (mesh && mesh->findNearestHit(origin, layerIndex, best))
            chosenMesh = mesh;
    }
    glm::vec3 c(sceneBox.getCentre());
    c.y *= exaggeration;
    // The later move replaces the earlier, so a nearer layer hit wins.
    if (chosenGrid && canvas)
        canvas->moveActiveCameraTo(chosenGrid->lastHit - c);
    if (chosenMesh && canvas && layerIndex >= 0 && layerIndex < chosenMesh->getLayerCount())
        canvas->moveActiveCameraTo(chosenMesh->layers[static_cast<size_t>(layerIndex)]->lastRayHit - c);
    pickedGrids.clear();
    pickedMeshes.clear();
}
