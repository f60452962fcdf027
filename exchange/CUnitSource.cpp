/*
 * Finds where a borehole ends by following its direction from the top point for the along-hole
 * length.
 */
#include "exchange/CUnitSource.h"

#include "model/CBorehole.h"

float CUnitSource::alongHoleLength(const CBorehole& borehole)
{
    return CBorehole::alongHoleLength(static_cast<float>(borehole.depth), borehole.dipangle);
}

glm::vec3 CUnitSource::bottomPoint(const CBorehole& borehole)
{
    return borehole.getTopPoint() + alongHoleLength(borehole) * borehole.direction;
}
