#pragma once

// The vertical exaggeration factors the program takes, wherever one comes
// from: the 3D view's exaggeration bar, the cross-section viewer's factor,
// a view stored with a section or borehole. A factor is a finite number
// from `minimum` to `maximum`: 0 or a negative factor would flatten or turn
// the view over (its matrix singular, every read-out undefined), and a
// factor far beyond the range stretches elevations past what the float
// coordinates of the drawing hold.
class CVerticalExaggeration
{
public:
    static constexpr double minimum = 0.01;
    static constexpr double maximum = 10000.0;

    // Whether a factor may be used.
    static bool accepts(double factor);
};
