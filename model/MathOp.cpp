/*
 * Compares a magnitude with a fixed tolerance; NaN is not zero.
 */
#include "model/MathOp.h"

#include <cmath>

bool MathOp::isZero(double x)
{
    return std::fabs(x) < TOLERANCE;
}
