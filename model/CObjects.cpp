/*
 * Keeps the scene's owning lists of raw pointers and the operations that span them: lookups, name
 * clashes, removal, mesh import and the scene box. Removal has two stages: an object first moves
 * from its live list to a matching removed list, with its contents released, and releaseRemoved
 * deletes it later, so pointers held elsewhere stay valid in between. Whatever frees GL objects
 * first makes the canvas's context current. Changes to the mesh list end by bringing the scene box
 * and the depth ranges up to date.
 */
#include "model/CObjects.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "model/AllocatorThresholds.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CStringMod.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"

CObjects::CObjects() = default;

CObjects::~CObjects()
{
    // Only memory is freed here: GL objects are deleted by clear() while the
    // canvas's context is current (the frame clears the project before the
    // canvas goes); at this point the context may already be gone.
    for (CTriangleMesh* mesh : meshes)
        delete mesh;
    // A removed mesh has left meshes before it enters this list, so no pointer is deleted twice,
    // even when releaseRemoved was not called beforehand.
    for (CTriangleMesh* mesh : m_removedMeshes)
        delete mesh;
    for (CGrid* grid : grids)
        delete grid;
    for (CGrid* grid : m_removedGrids)
        delete grid;
    for (CBorehole* borehole : boreholes)
        delete borehole;
    for (CBorehole* borehole : m_removedBoreholes)
        delete borehole;
    for (CCrossSection* section : crossSections)
        delete section;
    for (CCrossSection* section : m_removedCrossSections)
        delete section;
}

void CObjects::clear()
{
    showSurfaces = true;
    showBoreholes = true;
    showCrossSections = true;
    // Must come before the clearing calls below, which release GL objects.
    makeContextCurrent();
    clearGrids();
    clearBoreholes();
    clearCrossSections();
    for (CTriangleMesh* mesh : meshes)
    {
        // clear() runs before delete because the GL objects have to go while the context is
        // current; the destructor of this class relies on that having happened.
        mesh->clear();
        delete mesh;
    }
    meshes.clear();
    pickedMeshes.clear();
    pickedGrids.clear();
    // Runs after meshes is emptied, so its pass over live meshes finds nothing and only the
    // objects removed earlier remain to be destroyed.
    releaseRemoved();
    sceneBox.reset();
}

CTriangleMesh* CObjects::getMesh(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= meshes.size())
        return nullptr;
    return meshes[static_cast<size_t>(index)];
}

// Compares pointers, not names. An unlisted mesh gives -1, which removeMesh relies on to do
// nothing.
int CObjects::getMeshIndex(const CTriangleMesh* mesh) const
{
    for (size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i] == mesh)
            return static_cast<int>(i);
    return -1;
}

CTriangleMesh* CObjects::findMeshOfLayer(const CTriangleLayer* layer) const
{
    for (CTriangleMesh* mesh : meshes)
        if (mesh->hasLayer(layer))
            return mesh;
    return nullptr;
}

bool CObjects::isNameUsed(const std::string& name, const CTriangleMesh* excludedMesh,
                          const CGrid* excludedGrid, const CTriangleLayer* excludedLayer) const
{
    for (const CGrid* grid : grids)
        if (grid != excludedGrid && grid->name == name)
            return true;
    for (const CTriangleMesh* mesh : meshes)
    {
        // Excluding a mesh exempts just its own name; its layers are still compared unless one is
        // excludedLayer. Null exclusions exempt nothing.
        if (mesh != excludedMesh && mesh->name == name)
            return true;
        for (const CTriangleLayer* layer : mesh->layers)
            if (layer != excludedLayer && layer->name == name)
                return true;
    }
    return false;
}

bool CObjects::isLayerRenameTaken(const CTriangleMesh* mesh, const std::string& name) const
{
    if (!mesh)
        return false;
    // Collects every name the rename would hand out, the bare name plus one per layer index, so a
    // mesh with two layers puts in the name and the results for indices 0 and 1. One pass over the
    // scene then tests them all.
    std::unordered_set<std::string> wanted{name};
    for (size_t i = 0; i < mesh->layers.size(); ++i)
        wanted.insert(CTriangleMesh::renamedLayerName(name, i));
    for (const CGrid* grid : grids)
        if (wanted.count(grid->name))
            return true;
    for (const CTriangleMesh* other : meshes)
    {
        // The mesh's own present names are about to be replaced, so they do not block the rename.
        if (other == mesh)
            continue;
        if (wanted.count(other->name))
            return true;
        for (const CTriangleLayer* layer : other->layers)
            if (wanted.count(layer->name))
                return true;
    }
    return false;
}

// Each change restarts the scan from the first mesh, since the new name may match one already
// passed. With counter 1, a clash applies 1; if that result clashes too, the next pass applies 2.
// An ownIndex of -1 skips no mesh.
bool CObjects::makeUniqueMeshName(std::string& name, int ownIndex, int counter) const
{
    bool changed = false;
    bool clash = true;
    while (clash)
    {
        clash = false;
        for (size_t i = 0; i < meshes.size(); ++i)
        {
            if (static_cast<int>(i) == ownIndex)
                continue;
            if (meshes[i]->name == name || meshes[i]->nameInFile == name)
            {
                CStringMod::setNameCounter(name, counter);
                ++counter;
                changed = clash = true;
                break;
            }
        }
    }
    return changed;
}

bool CObjects::makeUniqueLayerNames(std::string& name, int meshIndex, int layerIndex, int counter) const
{
    // Each mesh applies its own counter rule in list order.
    bool changed = false;
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        const CTriangleMesh* mesh = meshes[i];
        // In the mesh that owns the layer, its own index is skipped; in the others the index is
        // one past the last layer, so every layer is compared.
        const int skip = static_cast<int>(i) == meshIndex ? layerIndex : mesh->getLayerCount();
        if (mesh->makeUniqueLayerName(name, skip, counter))
            changed = true;
    }
    // A name changed for a later mesh may clash again with an earlier one;
    // then counters are tried until the name is free in the whole scene.
    std::unordered_set<std::string> taken;
    for (size_t i = 0; i < meshes.size(); ++i)
        for (size_t k = 0; k < meshes[i]->layers.size(); ++k)
        {
            if (static_cast<int>(i) == meshIndex && static_cast<int>(k) == layerIndex)
                continue;
            taken.insert(meshes[i]->layers[k]->name);
            taken.insert(meshes[i]->layers[k]->nameInFile);
        }
    // Counting starts again at the original counter. The set is finite, so a free number is
    // reached; a name that is already free leaves the loop untouched.
    for (int n = counter; taken.count(name); ++n)
    {
        CStringMod::setNameCounter(name, n);
        changed = true;
    }
    return changed;
}

bool CObjects::isLayerInUse(const CTriangleLayer* layer) const
{
    // Boreholes first, then cross sections.
    return isLayerUsedByBorehole(layer) || isLayerUsedBySections(layer);
}

// A single used layer marks the whole mesh as used. Null or a mesh without layers counts as
// unused.
bool CObjects::isMeshInUse(const CTriangleMesh* mesh) const
{
    if (!mesh)
        return false;
    for (const CTriangleLayer* layer : mesh->layers)
        if (isLayerInUse(layer))
            return true;
    return false;
}

// Does not test isLayerInUse itself, so callers have to ask first. The first mesh that gives up
// the layer ends the search; its box is refreshed before the scene box.
void CObjects::removeLayer(CTriangleLayer* layer)
{
    makeContextCurrent();
    for (CTriangleMesh* mesh : meshes)
    {
        if (mesh->removeLayer(layer))
        {
            mesh->updateBoundingBox();
            updateBoundingBox();
            return;
        }
    }
}

void CObjects::removeMeshAt(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= meshes.size())
        return;
    makeContextCurrent();
    CTriangleMesh* mesh = meshes[static_cast<size_t>(index)];
    mesh->clear();
    meshes.erase(meshes.begin() + index);
    m_removedMeshes.push_back(mesh);
    // Erasing moves later meshes down by one, which would leave stored indices pointing at the
    // wrong mesh, so the picks are dropped rather than remapped.
    pickedMeshes.clear();
    updateBoundingBox();
}

void CObjects::removeMesh(CTriangleMesh* mesh)
{
    const int index = getMeshIndex(mesh);
    if (index >= 0)
        removeMeshAt(index);
}

void CObjects::releaseRemoved()
{
    makeContextCurrent();
    for (CTriangleMesh* mesh : m_removedMeshes)
    {
        mesh->clear();
        delete mesh;
    }
    m_removedMeshes.clear();
    // Layers removed singly are held by their mesh, not by a list here, so each live mesh has to
    // destroy its own.
    for (CTriangleMesh* mesh : meshes)
        mesh->releaseRemovedLayers();
    releaseRemovedGrids();
    releaseRemovedBoreholes();
    releaseRemovedCrossSections();
    releaseFreeMemory();
}

int CObjects::pendingRemovals() const
{
    return static_cast<int>(m_removedMeshes.size() + m_removedGrids.size() + m_removedBoreholes.size() +
                            m_removedCrossSections.size());
}

int CObjects::addMeshFromFile(const std::string& path, bool flipYZ, bool correctNormals)
{
    // Owned by the unique_ptr until loading succeeds, so a failed load frees the mesh on return
    // and the scene stays as it was.
    auto mesh = std::make_unique<CTriangleMesh>();
    mesh->canvas = canvas;
    mesh->settings = configuration;
    mesh->project = project;
    makeContextCurrent();
    if (!mesh->loadFile(flipYZ, correctNormals, path, this))
    {
        mesh->clear();
        return -1;
    }
    // Adding can only enlarge the scene box, so extending it is enough and the full recomputation
    // is not needed.
    sceneBox.extendByBox(mesh->boundingBox);
    meshes.push_back(mesh.release());
    const int index = static_cast<int>(meshes.size()) - 1;
    // Counted after the append: the first mesh in a scene without grids gives 0 + 1. Later imports
    // leave the cameras where they are.
    if (grids.size() + meshes.size() == 1)
        fitCanvasToScene();
    updateDepthRanges();
    return index;
}

void CObjects::updateBoundingBox()
{
    updateBoundingBox(getExplosionValue());
}

// Rebuilds the boxes bottom-up: layer offsets first, then each mesh from its layers, then the
// scene from meshes and grids. Extending alone could not shrink a box after a removal, hence the
// resets.
void CObjects::updateBoundingBox(float explosion)
{
    sceneBox.reset();
    for (CTriangleMesh* mesh : meshes)
    {
        mesh->boundingBox.reset();
        for (CTriangleLayer* layer : mesh->layers)
        {
            // The offset grows linearly with the level: an explosion value of 50 puts a layer of
            // level 2 at 100, and level 0 stays in place.
            layer->boundingBox.setVerticalOffset(explosion * static_cast<float>(layer->explosionLevel));
            // Empty boxes are passed over at each stage so that their placeholder limits do not
            // distort the enclosing box.
            if (!layer->boundingBox.isEmpty())
                mesh->boundingBox.extendByBox(layer->boundingBox);
        }
        mesh->boundingBox.update();
        if (!mesh->boundingBox.isEmpty())
            sceneBox.extendByBox(mesh->boundingBox);
    }
    // Grids join with their box as it stands; the explosion value is applied to mesh layers alone
    // here.
    for (CGrid* grid : grids)
        if (!grid->box.isEmpty())
            sceneBox.extendByBox(grid->box);
    sceneBox.update();
    updateDepthRanges();
}
