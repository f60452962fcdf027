// Cross-section units file (".csf"): the input read into a section with
// the planes "A-B" and "B-C" over a small scene, as opening a project reads
// it (CCrossSectionFile::read). What was read is written and read again: the second reading must
// give the same units (sources, planes, point counts), so the writer never
// writes what the reader takes differently.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzScene.h"
#include "model/CCrossSection.h"
#include "model/CCrossSectionFile.h"
#include "model/CPlane.h"

namespace
{
std::unique_ptr<CCrossSection> newSection()
{
    auto section = std::make_unique<CCrossSection>();
    const glm::vec3 a(0.0f), b(10.0f, 0.0f, 0.0f), c(10.0f, 0.0f, 10.0f);
    auto ab = std::make_unique<CPlane>(a, b);
    ab->name = "A-B";
    auto bc = std::make_unique<CPlane>(b, c);
    bc->name = "B-C";
    section->addPlane(std::move(ab));
    section->addPlane(std::move(bc));
    return section;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CProject& project = FuzzScene::project();
    auto first = newSection();
    const std::string path = FuzzSupport::writeInput(data, size, "CrossSections/input.csf");
    if (!CCrossSectionFile::read(path, *first, project))
        return 0;
    const std::string written = CCrossSectionFile::format(*first);
    auto second = newSection();
    CCrossSectionFile::parse(written, *second, project);

    bool same = first->units.size() == second->units.size();
    for (size_t k = 0; same && k < first->units.size(); ++k)
    {
        const CCSUnit& a = first->units[k];
        const CCSUnit& b = second->units[k];
        same = a.sourceLayer == b.sourceLayer && a.sourceGrid == b.sourceGrid &&
               (a.plane ? a.plane->name : "") == (b.plane ? b.plane->name : "") &&
               a.sectionPoints.size() == b.sectionPoints.size() && a.linePoints.size() == b.linePoints.size();
    }
    if (!same)
    {
        std::fprintf(stderr, "a written section file reads back with other units\n");
        std::abort();
    }
    return 0;
}
