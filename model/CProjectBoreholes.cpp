// The project's side of boreholes: a built borehole joins the scene and the
// user interface hears of it.
#include "model/CBorehole.h"
#include "model/CProject.h"

CBorehole* CProject::addBorehole(CBorehole* borehole)
{
    if (!borehole)
        return nullptr;
    objects.addBorehole(borehole);
    if (links.addBoreholeItem)
        links.addBoreholeItem(borehole);
    if (links.showBorehole)
        links.showBorehole(borehole);
    modified = true;
    return borehole;
}
