#include "exchange/CUnitSource.h"

#include <cmath>

#include "model/CBorehole.h"

float CUnitSource::alongHoleLength(const CBorehole& borehole)
{
    const float depth = static_cast<float>(borehole.depth);
    if (borehole.dipangle >= 90.0 || !(borehole.dipangle > 0.0))
        return depth;
    const float radians = static_cast<float>(borehole.dipangle * 0.017453292519943295);
    const float across = depth / std::tan(radians);
    const float length = std::sqrt(across * across + depth * depth);
    return std::isfinite(length) ? length : depth;
}

glm::vec3 CUnitSource::bottomPoint(const CBorehole& borehole)
{
    return borehole.getTopPoint() + alongHoleLength(borehole) * borehole.direction;
}
