// The project's cross-section commands and the renaming of the surfaces and
// grids that boreholes and sections name; each is announced to the
// project's observers.
#include <string>

#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"

// Only registers and announces the section. Nothing is cut here, so createCrossSection cuts it
// beforehand.
void CProject::addCrossSection(CCrossSection* section)
{
    if (!section)
        return;
    objects.addCrossSection(section);
    notify(ProjectEvent::of(ProjectEvent::Kind::Added, section));
    setModified(true);
}

// Cuts the section and rebuilds what follows from the cut, in this order. It neither notifies
// observers nor marks the project modified; both callers do that afterwards.
void CProject::cutCrossSection(CCrossSection* section)
{
    if (!section)
        return;
    // Buffer work such as CScaleBar's is skipped without a current context, so this comes first.
    objects.makeContextCurrent();
    // Taken out before the cut, so that the cut runs on the line without it.
    section->removePreviewPoint();
    objects.cutCrossSection(section);
    section->connectUnitSegments();
    section->projectUnits();
    section->updateUnits();
    section->setupScaleBar();
    section->modified = true;
}

// A section already in the project is refused, so it cannot be added twice. The container is set
// and the cut made before the section is added, so observers told of Added meet a section that has
// been cut.
void CProject::createCrossSection(CCrossSection* section)
{
    if (!section || objects.getCrossSectionIndex(section) >= 0)
        return;
    section->container = &objects;
    cutCrossSection(section);
    addCrossSection(section);
    setCurrentSection(section);
}

// Without recut the existing cut stays and the section is only marked modified; cutCrossSection
// sets that mark itself.
void CProject::changeCrossSection(CCrossSection* section, bool recut)
{
    if (!section || objects.getCrossSectionIndex(section) < 0)
        return;
    if (recut)
        cutCrossSection(section);
    else
        section->modified = true;
    notify(ProjectEvent::of(ProjectEvent::Kind::Changed, section));
    setModified(true);
}

void CProject::deleteCrossSection(CCrossSection* section)
{
    if (!section || objects.getCrossSectionIndex(section) < 0)
        return;
    if (section == m_currentSection)
        setCurrentSection(nullptr);
    // Announced while the section is still in the container, so observers can still look at it.
    // The file name and stamp are likewise copied before the removal.
    notify(ProjectEvent::of(ProjectEvent::Kind::Removed, section));
    // Its file leaves the disk with the next save.
    if (!section->unitFile.empty())
        deletedFiles.push_back({false, section->unitFile, section->unitStamp});
    objects.removeCrossSection(section);
    objects.releaseRemoved();
    setModified(true);
}

// Callers pass either a layer or a grid and null for the other. The user is marked modified before
// its observers hear of the change.
void CProject::sourceRenamed(const CTriangleLayer* layer, const CGrid* grid)
{
    // Boreholes and sections alike: each user of the source is changed.
    const auto follow = [&](const auto& users) {
        for (auto* user : users)
            if ((layer && user->usesLayer(layer)) || (grid && user->usesGrid(grid)))
            {
                user->modified = true;
                notify(ProjectEvent::of(ProjectEvent::Kind::Changed, user));
            }
    };
    follow(objects.boreholes);
    follow(objects.crossSections);
}

// The new name is set before anything is announced, so observers read it. An unchanged name
// announces nothing.
void CProject::renameLayer(CTriangleLayer* layer, const std::string& newName)
{
    if (!layer || layer->name == newName)
        return;
    layer->name = newName;
    notify(ProjectEvent::of(ProjectEvent::Kind::Renamed, layer));
    sourceRenamed(layer, nullptr);
    setModified(true);
}

void CProject::renameGrid(CGrid* grid, const std::string& newName)
{
    if (!grid || grid->name == newName)
        return;
    grid->name = newName;
    notify(ProjectEvent::of(ProjectEvent::Kind::Renamed, grid));
    sourceRenamed(nullptr, grid);
    setModified(true);
}

// Boreholes and sections are matched by layer or grid, not by mesh, so none is notified here.
void CProject::renameMesh(CTriangleMesh* mesh, const std::string& newName)
{
    if (!mesh || mesh->name == newName)
        return;
    mesh->name = newName;
    notify(ProjectEvent::of(ProjectEvent::Kind::Renamed, mesh));
    setModified(true);
}

// Unlike renameMesh, this has no check for an unchanged name. All layers are renamed before the
// first notification. A section using two of them is announced as Changed twice.
void CProject::renameMeshAndLayers(CTriangleMesh* mesh, const std::string& newName)
{
    if (!mesh)
        return;
    mesh->renameLayers(newName);
    notify(ProjectEvent::of(ProjectEvent::Kind::Renamed, mesh));
    for (CTriangleLayer* layer : mesh->layers)
    {
        notify(ProjectEvent::of(ProjectEvent::Kind::Renamed, layer));
        sourceRenamed(layer, nullptr);
    }
    setModified(true);
}
