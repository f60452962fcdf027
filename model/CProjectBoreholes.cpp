// The project's borehole commands: drilling a new borehole, drilling one
// again, deleting one; each is announced to the project's observers.
#include <memory>

#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CProject.h"

CBorehole* CProject::addBorehole(CBorehole* borehole)
{
    if (!borehole)
        return nullptr;
    objects.addBorehole(borehole);
    notify(ProjectEvent::of(ProjectEvent::Kind::Added, borehole));
    setModified(true);
    return borehole;
}

namespace
{
// Where drilling starts: a given start itself. A found one just above the
// top surface under x and z, searched for from above the whole scene as it
// is now, so that it is met however high it lies (a surface imported after
// the borehole was made included); nothing lies between there and the
// surface, and a hit computed from a metre above it, not from kilometres,
// lies on the surface to the float.
glm::vec3 drillingStart(CObjects& objects, const CProject::BoreholeSpec& spec)
{
    glm::vec3 start = spec.position;
    if (spec.startGiven)
        return start;
    glm::vec3 top(0.0f);
    if (objects.findBoreholeTopAt(start.x, start.z, top))
        start.y = top.y + 1.0f;
    else
        start.y = static_cast<float>(objects.elevationAboveScene());
    return start;
}

void applySpec(CBorehole& b, const CProject::BoreholeSpec& spec, const glm::vec3& start)
{
    b.name = spec.name;
    b.layOrient = spec.layOrient;
    b.dipangle = spec.dipangle;
    b.dipdir = spec.dipdir;
    b.depth = spec.depth;
    b.position = start;
    b.startGiven = spec.startGiven;
    b.updateDirection();
}
} // namespace

CBorehole* CProject::createBorehole(const BoreholeSpec& spec)
{
    if (!CBorehole::isValidDepth(spec.depth))
        return nullptr;
    auto borehole = std::make_unique<CBorehole>();
    applySpec(*borehole, spec, drillingStart(objects, spec));
    borehole->canvas = objects.canvas;
    objects.makeContextCurrent();
    borehole->createBuffers();
    if (!objects.drillBorehole(*borehole))
    {
        // Nothing under the position: no borehole.
        objects.makeContextCurrent();
        borehole->deleteBuffers();
        return nullptr;
    }
    borehole->setupScaleBar();
    CBorehole* added = addBorehole(borehole.release());
    setCurrentBorehole(added);
    return added;
}

bool CProject::changeBorehole(CBorehole* borehole, const BoreholeSpec& spec)
{
    if (!borehole || objects.getBoreholeIndex(borehole) < 0 || !CBorehole::isValidDepth(spec.depth))
        return false;
    // Drilling again from the new place must find a surface, or the
    // borehole would be left without units.
    const glm::vec3 start = drillingStart(objects, spec);
    glm::vec3 top(0.0f);
    if (!objects.findBoreholeTop(start, top))
        return false;
    objects.makeContextCurrent();
    const bool renamed = borehole->name != spec.name;
    borehole->reset();
    applySpec(*borehole, spec, start);
    objects.drillBorehole(*borehole);
    borehole->setupScaleBar();
    if (renamed)
        relabelSectionPoints(objects.getBoreholeIndex(borehole));
    notify(ProjectEvent::of(ProjectEvent::Kind::Changed, borehole));
    if (renamed)
        notify(ProjectEvent::of(ProjectEvent::Kind::Renamed, borehole));
    setModified(true);
    return true;
}

void CProject::relabelSectionPoints(int boreholeIndex)
{
    // A section point on a borehole carries the borehole's name in its
    // label ("A" and the name on the next line): the sections' lists, their
    // view and the project file show the new name at once. The line's
    // vertices do not hold the names.
    for (int i = 0; i < objects.getCrossSectionCount(); ++i)
    {
        CCrossSection* section = objects.getCrossSection(i);
        if (!section)
            continue;
        bool names = false;
        for (const CLinePoint& p : section->linePoints)
            names = names || p.bhIndex == boreholeIndex;
        if (names)
            section->renameLinePoints();
    }
}

void CProject::deleteBorehole(CBorehole* borehole)
{
    if (!borehole || objects.getBoreholeIndex(borehole) < 0)
        return;
    if (borehole == m_currentBorehole)
        setCurrentBorehole(nullptr);
    notify(ProjectEvent::of(ProjectEvent::Kind::Removed, borehole));
    // Its file leaves the disk with the next save.
    if (!borehole->unitFile.empty())
        deletedFiles.push_back({true, borehole->unitFile, borehole->unitStamp});
    objects.removeBorehole(borehole);
    objects.releaseRemoved();
    setModified(true);
}
