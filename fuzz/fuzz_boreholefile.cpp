// Borehole units file (".bhf"): the input read into a borehole over a
// small scene, as opening a project reads it (BoreholeFile::read). What was read is written and
// read again: the second reading must give the same units (sources, tube
// point counts), so the writer never writes what the reader takes
// differently.
#include <cstdio>
#include <cstdlib>

#include "FuzzScene.h"
#include "model/BoreholeFile.h"
#include "model/CBorehole.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CProject& project = FuzzScene::project();
    CBorehole first;
    first.name = "input";
    FuzzSupport::writeInput(data, size, "Boreholes/input.bhf");
    if (!BoreholeFile::read(FuzzSupport::folder() + "Boreholes", project, first))
        return 0;
    const std::string written = BoreholeFile::format(first);
    CBorehole second;
    BoreholeFile::parse(written.data(), written.size(), project, second);

    bool same = first.getUnitCount() == second.getUnitCount();
    for (int k = 0; same && k < first.getUnitCount(); ++k)
    {
        const CBHUnit& a = *first.getUnit(k);
        const CBHUnit& b = *second.getUnit(k);
        same = a.sourceLayer == b.sourceLayer && a.sourceGrid == b.sourceGrid && a.points.size() == b.points.size();
    }
    if (!same)
    {
        std::fprintf(stderr, "a written borehole file reads back with other units\n");
        std::abort();
    }
    return 0;
}
