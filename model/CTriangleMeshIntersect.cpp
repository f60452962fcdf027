// Ray and plane probes of a triangle mesh: the first layer hit in list order
// is recorded, and the consumers pick the nearest or highest recorded hit.
#include <cmath>

#include "model/CPlane.h"
#include "model/CTriangleMesh.h"
#include "model/IDisplay.h"

// The search ends at the first layer hit in list order, which need not be the nearest. Hits are
// appended, so they add up over calls until findNearestHit or another consumer empties the record.
int CTriangleMesh::intersectRay(const glm::vec3& o, const glm::vec3& d, bool transformed,
                                float exaggeration, bool useSecond, const glm::vec3& o2,
                                const glm::vec3& d2, int k)
{
    if (!visible || layers.empty())
        return -1;
    const double explosion = explosionValue();
    for (size_t i = 0; i < layers.size(); ++i)
    {
        CTriangleLayer* layer = layers[i];
        if (!layer)
            continue;
        int hit;
        // With useSecond set and k = 2, layers 0, 1 and 3 get o2 and d2 as second ray, while layer
        // 2 gets the first ray in both places.
        if (useSecond && static_cast<int>(i) != k)
            hit = layer->intersectRay(o, d, transformed, explosion, exaggeration, true, o2, d2);
        else
            hit = layer->intersectRay(o, d, transformed, explosion, exaggeration, useSecond, o, d);
        if (hit >= 0)
        {
            rayHitLayers.push_back(static_cast<int>(i));
            return hit;
        }
    }
    return -1;
}

// distance is both limit and result: starting at 10 with hits at 12 and 7, it ends at 7. Passing
// the same variable on to another mesh keeps the nearest of both. Without a hit, both outputs stay
// unchanged.
bool CTriangleMesh::findNearestHit(const glm::vec3& q, int& layerIndex, double& distance)
{
    bool found = false;
    for (int i : rayHitLayers)
    {
        // Skips positions that no longer fit the list.
        if (i < 0 || i >= static_cast<int>(layers.size()))
            continue;
        const glm::vec3& h = layers[static_cast<size_t>(i)]->lastRayHit;
        const double ddx = static_cast<double>(h.x) - q.x;
        const double ddy = static_cast<double>(h.y) - q.y;
        const double ddz = static_cast<double>(h.z) - q.z;
        const double dist = std::sqrt(ddx * ddx + ddy * ddy + ddz * ddz);
        if (dist < distance)
        {
            distance = dist;
            layerIndex = i;
            found = true;
        }
    }
    // Emptied even when nothing was close enough, so one record answers one query.
    rayHitLayers.clear();
    return found;
}

bool CTriangleMesh::findHighestHit(float& height, int& layerIndex)
{
    bool found = false;
    for (int i : rayHitLayers)
    {
        if (i < 0 || i >= static_cast<int>(layers.size()))
            continue;
        const float y = layers[static_cast<size_t>(i)]->lastRayHit.y;
        // Strictly higher, so of equal heights the first recorded wins, and a hit level with the
        // starting height does not count.
        if (y > height)
        {
            height = y;
            layerIndex = i;
            found = true;
        }
    }
    rayHitLayers.clear();
    return found;
}

void CTriangleMesh::cutWithPlane(const CPlane& plane, std::vector<LayerCut>& cuts)
{
    // The mesh's own visibility is not consulted; hidden layers add nothing.
    for (CTriangleLayer* layer : layers)
    {
        if (!layer)
            continue;
        // A fresh entry per layer keeps the points apart; entries already in cuts stay.
        LayerCut cut;
        cut.layer = layer;
        layer->cutWithPlane(plane, cut.points);
        if (!cut.points.empty())
            cuts.push_back(std::move(cut));
    }
}

double CTriangleMesh::explosionValue() const
{
    return canvas ? canvas->getExplosionValue() : 0.0;
}
