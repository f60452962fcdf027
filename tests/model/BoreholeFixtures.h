#pragma once
// Scenes for the borehole tests: flat square surfaces (faces up) and flat
// grids built in memory, added to a scene container without any file.

#include <string>
#include <utility>
#include <vector>

#include "model/CBorehole.h"
#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"

namespace borehole_fixtures
{
// A square layer at the elevation, centred on (cx, cz) with the half width,
// as two upward-facing triangles.
inline CTriangleLayer* flatLayer(const std::string& name, float elevation, float half = 50.0f, float cx = 0.0f,
                                 float cz = 0.0f)
{
    auto* layer = new CTriangleLayer();
    layer->name = layer->nameInFile = name;
    const float x0 = cx - half, x1 = cx + half, z0 = cz + half, z1 = cz - half;
    layer->addVertex({x0, elevation, z0});
    layer->addVertex({x1, elevation, z0});
    layer->addVertex({x0, elevation, z1});
    layer->addVertex({x1, elevation, z1});
    layer->addTriangle(0, 1, 2);
    layer->addTriangle(1, 3, 2);
    layer->boundingBox.update();
    return layer;
}

// A mesh of the given layers appended to the scene (which owns it).
inline CTriangleMesh* addMesh(CObjects& objects, const std::string& name, std::vector<CTriangleLayer*> layers)
{
    auto* mesh = new CTriangleMesh();
    mesh->name = mesh->nameInFile = name;
    mesh->project = objects.project;
    for (CTriangleLayer* layer : layers)
        mesh->addLayer(layer);
    objects.meshes.push_back(mesh);
    return mesh;
}

// A mesh of one flat layer of the same name.
inline CTriangleMesh* addFlatMesh(CObjects& objects, const std::string& name, float elevation, float half = 50.0f,
                                  float cx = 0.0f, float cz = 0.0f)
{
    return addMesh(objects, name, {flatLayer(name, elevation, half, cx, cz)});
}

// A flat grid of 11 x 11 nodes, spacing 10, covering x and scene z from
// -50 to 50 (reference position (0, 0)), appended to the scene.
inline CGrid* addFlatGrid(CObjects& objects, const std::string& name, double elevation)
{
    auto* grid = new CGrid();
    grid->name = grid->nameInFile = name;
    grid->project = objects.project;
    grid->nrows = grid->ncols = 11;
    grid->xll = grid->yll = -50.0;
    grid->dx = grid->dy = 10.0;
    grid->rows.assign(11, std::vector<double>(11, elevation));
    grid->valuesLoaded = true;
    objects.grids.push_back(grid);
    return grid;
}

// A borehole ready for drilling: start point, angles, depth, mode; direction
// computed.
inline CBorehole* makeBorehole(const std::string& name, const glm::vec3& position, double dipdir,
                               double dipangle, double depth, int layOrient = 0)
{
    auto* b = new CBorehole();
    b->name = name;
    b->position = position;
    b->dipdir = dipdir;
    b->dipangle = dipangle;
    b->depth = depth;
    b->layOrient = layOrient;
    b->updateDirection();
    return b;
}
} // namespace borehole_fixtures
