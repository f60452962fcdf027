#pragma once

// Tolerant comparisons of the cutting code.
class MathOp
{
public:
    static constexpr double TOLERANCE = 0.01;

    virtual ~MathOp() = default;

    // |x| < 0.01, strictly.
    static bool isZero(double x);
};
