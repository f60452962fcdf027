/*
 * Writes a cross section or a borehole as rows of text: the object's name first, then its points
 * in world coordinates, each followed by the name that CUnitSource gives for the unit.
 */
#include "exchange/CCsvWriter.h"

#include "exchange/CExportFile.h"
#include "exchange/CExportName.h"
#include "exchange/CUnitSource.h"
#include "exchange/CWorldFrame.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CProject.h"

bool CCsvWriter::exportCrossSection(const CProject& project, std::string basePath,
                                    const CCrossSection& section)
{
    CExportFile out;
    if (!out.open(basePath += ".csv"))
        return false;
    out.text(CExportName::csvField(section.name)).line(";");
    const CWorldFrame world(project);
    long long number = 1;
    for (const CCSUnit& unit : section.units)
    {
        const std::string name = CExportName::csvField(CUnitSource::name(unit));
        // Points are taken in pairs and only the first of each is written. The test on j + 1 drops
        // a last point without a partner: five points give rows for j = 0 and j = 2.
        for (std::size_t j = 0; j + 1 < unit.linePoints.size(); j += 2)
        {
            out.integer(number).ch(';');
            world.writePoint(out, unit.linePoints[j], true, ';');
            out.ch(';').text(name).line(";");
        }
        // Counted per unit and not per row, so all segments of a unit share its number, and a unit
        // without segments still uses one up.
        ++number;
    }
    return out.close();
}

bool CCsvWriter::exportBorehole(const CProject& project, std::string basePath,
                                const CBorehole& borehole)
{
    CExportFile out;
    if (!out.open(basePath += ".csv"))
        return false;
    out.text(CExportName::csvField(borehole.name)).line(";");
    // The frame turns scene points into the project's world coordinates, so the rows do not depend
    // on where the scene has its origin.
    const CWorldFrame world(project);
    for (int i = 0; i < borehole.getUnitCount(); ++i)
    {
        const CBHUnit& unit = *borehole.getUnit(i);
        world.writePoint(out, unit.topPoint, true, ';');
        out.ch(';').text(CExportName::csvField(CUnitSource::name(unit))).line(";");
    }
    return out.close();
}
