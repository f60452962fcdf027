// The scene container's cross sections: look-up, adding, removal, the
// in-use test of surfaces and the cutting of a section through the scene.
#include <algorithm>

#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CTriangleMesh.h"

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

bool CObjects::findCrossSectionIndex(const std::string& name) const
{
    return std::any_of(crossSections.begin(), crossSections.end(),
                       [&name](const CCrossSection* s) { return s->name == name; });
}

void CObjects::addCrossSection(CCrossSection* section)
{
    if (!section || getCrossSectionIndex(section) >= 0)
        return;
    section->container = this;
    crossSections.push_back(section);
}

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

bool CObjects::cutCrossSection(CCrossSection* section)
{
    if (!section)
        return true;
    section->createPlanes();
    std::vector<CTriangleMesh::LayerCut> cuts;
    for (const auto& planePtr : section->planes)
    {
        CPlane* plane = planePtr.get();
        for (CTriangleMesh* mesh : meshes)
        {
            cuts.clear();
            mesh->cutWithPlane(*plane, cuts);
            for (CTriangleMesh::LayerCut& cut : cuts)
            {
                CCSUnit unit;
                unit.sourceLayer = cut.layer;
                unit.plane = plane;
                unit.cutPoints = std::move(cut.points);
                section->units.push_back(std::move(unit));
            }
        }
        for (CGrid* grid : grids)
        {
            CCSUnit unit;
            if (grid->cutWithPlane(*plane, unit.cutPoints) == 0)
                continue;
            unit.sourceGrid = grid;
            unit.plane = plane;
            section->units.push_back(std::move(unit));
        }
    }
    return true;
}

const std::string* CObjects::getBoreholeName(int index) const
{
    // Boreholes name line points once they exist; until then no index
    // names one.
    (void)index;
    return nullptr;
}
