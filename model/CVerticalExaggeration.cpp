/*
 * Both bounds pass as factors, while NaN and infinities fail.
 */
#include "model/CVerticalExaggeration.h"

#include <cmath>

bool CVerticalExaggeration::accepts(double factor)
{
    return std::isfinite(factor) && factor >= minimum && factor <= maximum;
}
