// The scene container's cross sections: look-up, adding, removal, the
// in-use test of surfaces and the cutting of a section through the scene.
#include <algorithm>

#include "model/CBorehole.h"
#include "model/CConfiguration.h"
#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CTriangleMesh.h"
#include "model/IDisplay.h"

CCrossSection* CObjects::getCrossSection(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= crossSections.size())
        return nullptr;
    return crossSections[static_cast<size_t>(index)];
}

int CObjects::getCrossSectionIndex(const CCrossSection* section) const
{
    for (size_t i = 0; i < crossSections.size(); ++i)
        if (crossSections[i] == section)
            return static_cast<int>(i);
    return -1;
}

// Despite the name it yields no index, just whether a section with exactly this name is in the
// list.
bool CObjects::findCrossSectionIndex(const std::string& name) const
{
    return std::any_of(crossSections.begin(), crossSections.end(),
                       [&name](const CCrossSection* s) { return s->name == name; });
}

// A section already in the list is ignored: a second entry would make clearCrossSections delete it
// twice. From here on the container owns the section, which keeps a canvas it already has.
void CObjects::addCrossSection(CCrossSection* section)
{
    if (!section || getCrossSectionIndex(section) >= 0)
        return;
    section->container = this;
    if (!section->canvas)
        section->canvas = canvas;
    crossSections.push_back(section);
}

// The section is cleared while the context is current, then parked in m_removedCrossSections
// rather than deleted, so pointers to it stay valid until releaseRemovedCrossSections.
void CObjects::removeCrossSection(CCrossSection* section)
{
    const int index = getCrossSectionIndex(section);
    if (index < 0)
        return;
    makeContextCurrent();
    section->clear();
    crossSections.erase(crossSections.begin() + index);
    m_removedCrossSections.push_back(section);
}

// Deletes the listed sections; those removed earlier are in a list of their own, which
// releaseRemovedCrossSections empties.
void CObjects::clearCrossSections()
{
    for (CCrossSection* section : crossSections)
    {
        section->clear();
        delete section;
    }
    crossSections.clear();
}

void CObjects::releaseRemovedCrossSections()
{
    // No clear() is needed here, as removeCrossSection did it before parking the section.
    for (CCrossSection* section : m_removedCrossSections)
        delete section;
    m_removedCrossSections.clear();
}

bool CObjects::isLayerUsedBySections(const CTriangleLayer* layer) const
{
    return std::any_of(crossSections.begin(), crossSections.end(),
                       [layer](const CCrossSection* s) { return s->usesLayer(layer); });
}

bool CObjects::isGridUsedBySections(const CGrid* grid) const
{
    return std::any_of(crossSections.begin(), crossSections.end(),
                       [grid](const CCrossSection* s) { return s->usesGrid(grid); });
}

// Planes come first, then the indices that the cuts walk, then the cuts themselves. Units are
// appended plane by plane, meshes before grids: two planes through a mesh cut in three layers and
// one grid that is met both times give 2 * (3 + 1) = 8 units. A null section counts as success,
// with nothing to cut.
bool CObjects::cutCrossSection(CCrossSection* section)
{
    if (!section)
        return true;
    section->createPlanes();
    prepareCutIndices();
    std::vector<CTriangleMesh::LayerCut> cuts;
    for (const auto& planePtr : section->planes)
    {
        CPlane* plane = planePtr.get();
        for (CTriangleMesh* mesh : meshes)
        {
            // The vector is reused for each mesh, and its old entries have had their points moved
            // out, so they must not be turned into units again.
            cuts.clear();
            mesh->cutWithPlane(*plane, cuts);
            for (CTriangleMesh::LayerCut& cut : cuts)
            {
                CCSUnit unit;
                unit.sourceLayer = cut.layer;
                // Units hold a plain pointer to a plane that the section's planes list owns, so
                // that list must not be rebuilt while the units are in use.
                unit.plane = plane;
                unit.cutPoints = std::move(cut.points);
                section->units.push_back(std::move(unit));
            }
        }
        for (CGrid* grid : grids)
        {
            CCSUnit unit;
            // A grid the plane misses gets no unit.
            if (grid->cutWithPlane(*plane, unit.cutPoints) == 0)
                continue;
            unit.sourceGrid = grid;
            unit.plane = plane;
            section->units.push_back(std::move(unit));
        }
    }
    return true;
}

void CObjects::prepareCutIndices()
{
    // The cut walks each visible layer's x-z index and each grid's cell
    // index; layers that have none yet get it here, several at a time (each
    // build touches only its own layer).
    std::vector<CTriangleLayer*> layers;
    for (CTriangleMesh* mesh : meshes)
        for (CTriangleLayer* layer : mesh->layers)
            if (layer && layer->visible && !layer->triangles.empty())
                layers.push_back(layer);
    // The layers are gathered into one flat list first, so that the loop can share them out across
    // all meshes. A layer must appear in it once only, or two threads could build the same index.
    const int count = static_cast<int>(layers.size());
#pragma omp parallel for schedule(dynamic, 1)
    for (int i = 0; i < count; ++i)
        layers[static_cast<size_t>(i)]->spatialIndex();
    // The call is made for its side effect of building the cell index, and its result is dropped.
    // A grid needs two rows and two columns to have a cell 0, 0 at all.
    for (CGrid* grid : grids)
        if (grid->render && grid->nrows >= 2 && grid->ncols >= 2)
            grid->validCellIndex(0, 0);
}

// Points at the borehole's own string, so it must not be kept beyond the life of the borehole;
// null if the index is out of range.
const std::string* CObjects::getBoreholeName(int index) const
{
    const CBorehole* borehole = getBorehole(index);
    return borehole ? &borehole->name : nullptr;
}

// On false the caller's point is left untouched.
bool CObjects::getBoreholeTopPoint(int index, glm::vec3& point) const
{
    const CBorehole* borehole = getBorehole(index);
    if (!borehole)
        return false;
    point = borehole->getTopPoint();
    return true;
}

// Called by removeBorehole after the erase, with the index the borehole had before it. Later
// boreholes have then moved down one: once 2 is gone, the former 4 is found at 3.
void CObjects::renumberSectionBoreholes(int removedIndex)
{
    for (CCrossSection* section : crossSections)
        section->boreholeRemoved(removedIndex);
}

void CObjects::drawCrossSections(COGLCamera* camera)
{
    if (!canvas || !camera || !showCrossSections || crossSections.empty())
        return;
    canvas->setViewMatrices(camera);
    // A top or bottom view shows only the lines and their point names.
    if (canvas->isTopView(camera))
    {
        drawCrossSectionLines(camera);
        return;
    }
    const glm::vec3 centre = canvas->getSceneCentre();
    canvas->useShader(IDisplay::PROGRAM_FLAT);
    canvas->setModelTranslation(camera, -centre);
    canvas->setCameraMatrices(IDisplay::PROGRAM_FLAT, true);
    for (CCrossSection* section : crossSections)
        section->drawInScene(camera);
    canvas->unuseShader(IDisplay::PROGRAM_FLAT);
    const int size = configuration ? configuration->camFontSize : 14;
    for (CCrossSection* section : crossSections)
    {
        // Set again for each section, so that its labels do not depend on the translation the one
        // before left behind.
        canvas->setModelTranslation(camera, -centre);
        section->drawUnitLabels(camera, nullptr, size);
    }
}

// Tests the canvas, camera and list itself, but not showCrossSections, which drawCrossSections
// checks before it calls this.
void CObjects::drawCrossSectionLines(COGLCamera* camera)
{
    if (!canvas || !camera || crossSections.empty())
        return;
    const glm::vec3 centre = canvas->getSceneCentre();
    // Lines are to show even where a surface lies between them and the eye, as seen from above.
    canvas->setDepthTest(IDisplay::DepthTest::AlwaysPass);
    canvas->setViewMatrices(camera);
    canvas->setModelTranslation(camera, -centre);
    canvas->useShader(IDisplay::PROGRAM_FLAT);
    canvas->setCameraMatrices(IDisplay::PROGRAM_FLAT, true);
    for (CCrossSection* section : crossSections)
        if (section->render)
            section->drawLine();
    canvas->unuseShader(IDisplay::PROGRAM_FLAT);

    // Labels are drawn with filled polygons whatever mode the surfaces use; the mode found here is
    // put back at the end.
    const int polygonMode = canvas->fillPolygons();
    for (CCrossSection* section : crossSections)
    {
        if (!section->render)
            continue;
        canvas->setViewMatrices(camera);
        canvas->setModelTranslation(camera, -centre);
        section->drawLineLabels(camera, nullptr);
    }
    canvas->restorePolygonMode(polygonMode);
}
