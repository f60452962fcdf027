// The scene container's grids: adding from files, look-up, unique names,
// removal and drawing.
#include <memory>

#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CStringMod.h"
#include "model/IDisplay.h"

// Null for -1 as well, so the result of a failed look-up can be passed straight in.
CGrid* CObjects::getGrid(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= grids.size())
        return nullptr;
    return grids[static_cast<size_t>(index)];
}

int CObjects::getGridIndex(const CGrid* grid) const
{
    for (size_t i = 0; i < grids.size(); ++i)
        if (grids[i] == grid)
            return static_cast<int>(i);
    return -1;
}

// The unique_ptr owns the grid until both its data and its geometry exist, so either failure
// deletes it and leaves the scene unchanged. The index returned holds only until an earlier grid
// is removed.
int CObjects::addGridFromFile(const std::string& path)
{
    auto grid = std::make_unique<CGrid>();
    grid->canvas = canvas;
    grid->configuration = configuration;
    grid->project = project;
    makeContextCurrent();
    if (!grid->loadFile(path))
        return -1;
    if (!grid->createGeometry())
    {
        grid->reset();
        return -1;
    }
    sceneBox.extendByBox(grid->box);
    grids.push_back(grid.release());
    const int index = static_cast<int>(grids.size()) - 1;
    // Just the first surface in the scene moves the cameras; later ones leave the current view
    // alone.
    if (grids.size() + meshes.size() == 1)
        fitCanvasToScene();
    updateDepthRanges();
    return index;
}

// A name clashes if another grid has it as name or nameInFile. Each rename restarts the scan at
// the first grid, because the new name may match one already passed. With ownIndex -1 no grid is
// skipped.
bool CObjects::makeUniqueGridName(std::string& name, int ownIndex, int counter) const
{
    bool changed = false;
    for (;;)
    {
        bool clash = false;
        for (size_t i = 0; i < grids.size(); ++i)
        {
            if (static_cast<int>(i) == ownIndex)
                continue;
            if (grids[i]->name == name || grids[i]->nameInFile == name)
            {
                clash = true;
                break;
            }
        }
        if (!clash)
            return changed;
        CStringMod::setNameCounter(name, counter++);
        changed = true;
    }
}

bool CObjects::isGridInUse(const CGrid* grid) const
{
    // Boreholes and cross sections that use grids join this test.
    (void)grid;
    return false;
}

// The grid leaves the list but stays allocated in m_removedGrids, so pointers to it remain valid
// until releaseRemovedGrids or clearGrids deletes it.
void CObjects::removeGridAt(int index)
{
    CGrid* grid = getGrid(index);
    if (!grid)
        return;
    makeContextCurrent();
    grid->reset();
    grid->deleteBuffers();
    grids.erase(grids.begin() + index);
    // Picked entries are indices into grids, and the erase has just shifted those after the
    // removed one.
    pickedGrids.clear();
    m_removedGrids.push_back(grid);
    updateBoundingBox();
}

void CObjects::removeGrid(CGrid* grid)
{
    const int index = getGridIndex(grid);
    if (index >= 0)
        removeGridAt(index);
}

void CObjects::releaseRemovedGrids()
{
    for (CGrid* grid : m_removedGrids)
    {
        grid->reset();
        delete grid;
    }
    m_removedGrids.clear();
}

void CObjects::clearGrids()
{
    for (CGrid* grid : grids)
    {
        grid->reset();
        delete grid;
    }
    grids.clear();
    pickedGrids.clear();
    releaseRemovedGrids();
}

void CObjects::drawGrids(COGLCamera* camera, int texture, int pass)
{
    if (!canvas || !camera || grids.empty())
        return;
    const glm::dvec3& centre = sceneBox.getCentre();
    const float cx = static_cast<float>(centre.x);
    const float cy = static_cast<float>(centre.y);
    const float cz = static_cast<float>(centre.z);
    const float explosion = canvas->getExplosionValue();
    for (CGrid* grid : grids)
    {
        if (!grid->render || grid->gl.vertexArray == 0 || grid->triangleCount <= 0)
            continue;
        // With explosion 2, explPos 3 and a centre y of 100, the grid is shifted by 2 * 3 - 100 =
        // -94 in y.
        canvas->setModelTranslation(camera,
                                    glm::vec3(-cx, explosion * static_cast<float>(grid->explPos) - cy, -cz));
        canvas->drawSurfacePass(grid->gl, pass, texture, grid->perVertexColour);
    }
}
