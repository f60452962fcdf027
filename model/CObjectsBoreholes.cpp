// The scene container's boreholes: look-up, adding and removal, the in-use
// tests of their sources, and drilling through every surface and grid.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/CBorehole.h"
#include "model/CConfiguration.h"
#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/ColourText.h"
#include "model/IDisplay.h"

namespace
{
const glm::vec3 kDown(0.0f, -1.0f, 0.0f);
} // namespace

// A hair above the start, so that a surface lying at the start elevation is
// met rather than missed through rounding. An elevation shown and typed to
// the millimetre can lie up to half a millimetre below the surface it was
// read from, and a ray starting on a sloping face can find it a little
// behind its origin. The allowance is 1 mm plus a few float steps of the
// start's largest coordinate; a surface farther above the start is not
// drilled.
glm::vec3 CObjects::boreholeRayOrigin(const glm::vec3& start)
{
    const float extent = std::max({std::fabs(start.x), std::fabs(start.y), std::fabs(start.z)});
    const float allowance = 0.001f + 8.0f * std::numeric_limits<float>::epsilon() * extent;
    return glm::vec3(start.x, start.y + allowance, start.z);
}

CBorehole* CObjects::getBorehole(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= boreholes.size())
        return nullptr;
    return boreholes[static_cast<size_t>(index)];
}

int CObjects::getBoreholeIndex(const CBorehole* borehole) const
{
    const auto it = std::find(boreholes.begin(), boreholes.end(), borehole);
    return it == boreholes.end() ? -1 : static_cast<int>(it - boreholes.begin());
}

bool CObjects::findBoreholeIndex(const std::string& boreholeName) const
{
    return std::any_of(boreholes.begin(), boreholes.end(),
                       [&boreholeName](const CBorehole* b) { return b->name == boreholeName; });
}

CBorehole* CObjects::addBorehole(CBorehole* borehole)
{
    if (borehole && getBoreholeIndex(borehole) < 0)
        boreholes.push_back(borehole);
    return borehole;
}

void CObjects::removeBorehole(CBorehole* borehole)
{
    const int index = getBoreholeIndex(borehole);
    if (index < 0)
        return;
    makeContextCurrent();
    borehole->deleteBuffers();
    boreholes.erase(boreholes.begin() + index);
    m_removedBoreholes.push_back(borehole);
    renumberSectionBoreholes(index);
    if (boreholeRemoved)
        boreholeRemoved(index);
}

int CObjects::boreholeIndexAfterRemoval(int index, int removedIndex)
{
    if (index < 0 || index == removedIndex)
        return -1;
    return index > removedIndex ? index - 1 : index;
}

bool CObjects::isLayerUsedByBorehole(const CTriangleLayer* layer) const
{
    return std::any_of(boreholes.begin(), boreholes.end(),
                       [layer](const CBorehole* b) { return b->usesLayer(layer); });
}

bool CObjects::isGridUsedByBorehole(const CGrid* grid) const
{
    return std::any_of(boreholes.begin(), boreholes.end(),
                       [grid](const CBorehole* b) { return b->usesGrid(grid); });
}

void CObjects::clearBoreholes()
{
    for (CBorehole* borehole : boreholes)
    {
        borehole->clear();
        delete borehole;
    }
    boreholes.clear();
    releaseRemovedBoreholes();
}

void CObjects::releaseRemovedBoreholes()
{
    for (CBorehole* borehole : m_removedBoreholes)
    {
        borehole->clear();
        delete borehole;
    }
    m_removedBoreholes.clear();
}

bool CObjects::findTopSurface(const glm::vec3& p, int& meshIndex, int& layerIndex, int* gridIndex)
{
    pickedMeshes.clear();
    pickedGrids.clear();
    for (size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i]->intersectRayEveryLayer(p, kDown, false, p, kDown, -1) > 0)
            pickedMeshes.push_back(static_cast<int>(i));
    for (size_t i = 0; i < grids.size(); ++i)
        if (grids[i]->intersectRay(p, kDown, false, 0.0, 1.0f) >= 0)
            pickedGrids.push_back(static_cast<int>(i));
    if (pickedMeshes.empty() && pickedGrids.empty())
        return false;

    // Strictly higher hits win, so on equal elevations the earlier mesh (and
    // a mesh before a grid) stays the top surface.
    float highest = -999999.0f;
    for (int i : pickedMeshes)
    {
        int layer = -1;
        if (meshes[static_cast<size_t>(i)]->findHighestHit(highest, layer))
        {
            meshIndex = i;
            layerIndex = layer;
        }
    }
    if (gridIndex)
        for (int i : pickedGrids)
        {
            const float y = grids[static_cast<size_t>(i)]->lastHit.y;
            if (y > highest)
            {
                highest = y;
                *gridIndex = i;
                meshIndex = layerIndex = -1;
            }
        }
    pickedMeshes.clear();
    pickedGrids.clear();
    return true;
}

bool CObjects::findBoreholeTop(const glm::vec3& start, glm::vec3& top, int& meshIndex, int& layerIndex,
                               int& gridIndex)
{
    meshIndex = layerIndex = gridIndex = -1;
    if (!findTopSurface(boreholeRayOrigin(start), meshIndex, layerIndex, &gridIndex))
        return false;
    top = glm::vec3(0.0f);
    if (CGrid* grid = getGrid(gridIndex))
        top = grid->lastHit;
    else if (CTriangleMesh* mesh = getMesh(meshIndex))
        if (CTriangleLayer* layer = mesh->getLayer(layerIndex))
            top = layer->lastRayHit;
    return true;
}

bool CObjects::findBoreholeTop(const glm::vec3& start, glm::vec3& top)
{
    int meshIndex = -1, layerIndex = -1, gridIndex = -1;
    return findBoreholeTop(start, top, meshIndex, layerIndex, gridIndex);
}

double CObjects::elevationAboveScene() const
{
    // Well above the highest surface or grid (the box holds them all).
    double above = 10000.0;
    if (!sceneBox.isEmpty())
        above = std::max(above, sceneBox.getMaximum().y + 1000.0);
    return above;
}

bool CObjects::findBoreholeTopAt(double x, double z, glm::vec3& top)
{
    glm::vec3 start(static_cast<float>(x), static_cast<float>(elevationAboveScene()), static_cast<float>(z));
    if (!findBoreholeTop(start, top))
        return false;
    // A hit is computed in single precision from the ray's origin, so one
    // from 10 km up is a millimetre off. Searched again from just above it
    // (nothing lies higher there), the top surface's elevation comes to the
    // float steps of the surface itself, which is what E shows.
    start.y = top.y + 1.0f;
    glm::vec3 closer(0.0f);
    if (findBoreholeTop(start, closer))
        top = closer;
    return true;
}

bool CObjects::drillBorehole(CBorehole& borehole)
{
    // The borehole starts where the straight-down ray meets the top surface;
    // from there it runs along its direction. The top surface itself is
    // taken with the straight-down ray again, everything else along the line
    // (which is the same ray for a vertical borehole).
    int meshIndex = -1, layerIndex = -1, gridIndex = -1;
    glm::vec3 top(0.0f);
    if (!findBoreholeTop(borehole.position, top, meshIndex, layerIndex, gridIndex))
        return false;
    const bool inclined = borehole.isInclined();
    const glm::vec3 start = boreholeRayOrigin(borehole.position);
    const glm::vec3& along = borehole.direction;

    for (size_t i = 0; i < meshes.size(); ++i)
    {
        const int k = static_cast<int>(i) == meshIndex ? layerIndex : -1;
        if (meshes[i]->intersectRayEveryLayer(start, kDown, inclined, top, along, k) > 0)
            pickedMeshes.push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < grids.size(); ++i)
    {
        const bool second = inclined && static_cast<int>(i) != gridIndex;
        if (grids[i]->intersectRay(second ? top : start, second ? along : kDown, false, 0.0, 1.0f) >= 0)
            pickedGrids.push_back(static_cast<int>(i));
    }
    if (pickedMeshes.empty() && pickedGrids.empty())
        return false;

    borehole.modified = true;
    std::vector<CBHUnit> units;
    for (int i : pickedMeshes)
        meshes[static_cast<size_t>(i)]->createBoreholeUnits(units);
    pickedMeshes.clear();
    for (int i : pickedGrids)
    {
        CBHUnit unit;
        unit.sourceGrid = grids[static_cast<size_t>(i)];
        unit.topPoint = unit.sourceGrid->lastHit;
        units.push_back(unit);
    }
    pickedGrids.clear();

    borehole.sortUnits(units);
    borehole.computeUnitGeometry();
    makeContextCurrent();
    borehole.createGeometry();
    return true;
}

void CObjects::drawBoreholes(COGLCamera* camera)
{
    if (!canvas || !camera || !showBoreholes || boreholes.empty())
        return;
    const glm::vec3 centre = canvas->getSceneCentre();
    canvas->setViewMatrices(camera);
    canvas->setModelTranslation(camera, -centre);
    canvas->useShader(IDisplay::PROGRAM_FLAT);
    canvas->setCameraMatrices(IDisplay::PROGRAM_FLAT, true);
    canvas->setDepthTest(IDisplay::DepthTest::LessEqual);
    for (CBorehole* borehole : boreholes)
        borehole->drawUnitQuads();
    canvas->unuseShader(IDisplay::PROGRAM_FLAT);

    // Names at the top points, in window pixels from the view's centre.
    canvas->setViewMatrices(camera);
    unsigned char rgb[3] = {0, 0, 0};
    int size = 14;
    if (configuration)
    {
        parseColourText(configuration->camFontCol, rgb);
        size = configuration->camFontSize;
    }
    const glm::ivec2 cameraSize = canvas->getCameraSize(camera);
    const int polygonMode = canvas->fillPolygons();
    for (const CBorehole* borehole : boreholes)
    {
        if (!borehole->render)
            continue;
        const glm::vec3 window = canvas->projectToWindow(camera, borehole->getTopPoint() - centre);
        canvas->renderText(nullptr, camera, borehole->name, static_cast<int>(window.x - cameraSize.x / 2),
                           static_cast<int>(window.y - cameraSize.y / 2), size, rgb);
    }
    canvas->restorePolygonMode(polygonMode);
}
