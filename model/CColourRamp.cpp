/*
 * Turns colour stops into one table of ready colours per segment and answers lookups from those
 * tables. setStops checks and stores the stops, createGradient fills the tables through
 * interpolate, and getColour finds the segment and then the entry by distance from the segment's
 * first stop. Stops, steps and tables are separate state, so a change to the first two needs
 * createGradient before lookups follow it.
 */
#include "model/CColourRamp.h"

#include <cmath>

namespace
{
// The clamp comes before the cast because a double outside 0-255 has no defined byte value. From 0
// with a delta of 25.5, step 3 gives 76.5 and so 76.
unsigned char channelAt(double a, double delta, int j)
{
    double v = std::trunc(a + j * delta);
    if (v < 0.0)
        v = 0.0;
    if (v > 255.0)
        v = 255.0;
    return static_cast<unsigned char>(v);
}
} // namespace

long long CColourRamp::tableEntriesFor(const std::vector<ColourStop>& stops, int steps)
{
    long long total = 0;
    for (const ColourStop& s : stops)
        if (!std::isfinite(s.value))
            return -1;
    for (std::size_t k = 0; k + 1 < stops.size(); ++k)
    {
        // Values are cut toward zero before the count is taken; done in double
        // so that a huge value cannot overflow an integer.
        const double span = std::fabs(std::trunc(stops[k + 1].value) - std::trunc(stops[k].value)) + 1.0;
        // Stops at 0 and 10 with 10 steps give a span of 11 and 112 entries: 110 interpolated ones
        // and the two end colours.
        const double count = double(steps) * span + 2.0;
        if (count > double(MAX_TABLE_ENTRIES))
            return MAX_TABLE_ENTRIES + 1;
        total += static_cast<long long>(count);
        if (total > MAX_TABLE_ENTRIES)
            return MAX_TABLE_ENTRIES + 1;
    }
    return total;
}

bool CColourRamp::setStops(const std::vector<ColourStop>& newStops)
{
    const long long entries = tableEntriesFor(newStops, steps);
    if (entries < 0 || entries > MAX_TABLE_ENTRIES)
        return false;
    stops = newStops;
    return true;
}

bool CColourRamp::createGradient()
{
    // Checked again because steps and stops are public and may have changed since setStops.
    const long long entries = tableEntriesFor(stops, steps);
    if (entries < 0 || entries > MAX_TABLE_ENTRIES)
        return false;
    tables.clear();
    if (stops.size() < 2)
        return false;
    tables.reserve(stops.size() - 1);
    for (std::size_t k = 0; k + 1 < stops.size(); ++k)
    {
        const long long t0 = static_cast<long long>(std::trunc(stops[k].value));
        const long long t1 = static_cast<long long>(std::trunc(stops[k + 1].value));
        const long long diff = t1 > t0 ? t1 - t0 : t0 - t1;
        const int count = static_cast<int>(steps * (diff + 1));
        std::vector<RampColour> table;
        interpolate(count, stops[k].colour, stops[k + 1].colour, table);
        tables.push_back(std::move(table));
    }
    return true;
}

void CColourRamp::interpolate(int count, const RampColour& from, const RampColour& to, std::vector<RampColour>& out)
{
    // Copied first, since from and to may refer to elements of out, which the reserve can move.
    const RampColour a = from;
    const RampColour b = to;
    out.reserve(out.size() + static_cast<std::size_t>(count > 0 ? count : 0) + 2);
    out.push_back(a);
    if (count > 0)
    {
        const double dr = (double(b.r) - double(a.r)) / count;
        const double dg = (double(b.g) - double(a.g)) / count;
        const double db = (double(b.b) - double(a.b)) / count;
        for (int j = 0; j < count; ++j)
        {
            RampColour c;
            c.r = channelAt(a.r, dr, j);
            c.g = channelAt(a.g, dg, j);
            c.b = channelAt(a.b, db, j);
            c.a = 255;
            out.push_back(c);
        }
    }
    out.push_back(b);
}

void CColourRamp::getColour(double value, int& r, int& g, int& b) const
{
    const std::size_t n = stops.size();
    if (n == 0)
    {
        r = g = b = FALLBACK_GREY;
        return;
    }
    // Below the first stop (NaN included), or no tables: the first stop's colour.
    if (tables.empty() || n < 2 || !(value >= stops[0].value))
    {
        const RampColour c = stops[0].colour;
        r = c.r;
        g = c.g;
        b = c.b;
        return;
    }
    // A value equal to a stop belongs to the segment starting there; k ends at n - 2 at the
    // latest.
    std::size_t k = 0;
    while (k + 1 <= n - 2 && value >= stops[k + 1].value)
        ++k;
    // Tables may lag behind the stops when createGradient has not run yet.
    if (k >= tables.size())
        k = tables.size() - 1;
    const std::vector<RampColour>& table = tables[k];
    double pos = std::trunc(std::fabs(value - stops[k].value) * steps);
    // The last entry stands unless pos is smaller; comparing as doubles keeps a huge or infinite
    // pos from being cast.
    std::size_t index = table.size() - 1;
    if (pos < double(table.size() - 1))
        index = static_cast<std::size_t>(pos);
    const RampColour& c = table[index];
    r = c.r;
    g = c.g;
    b = c.b;
}

void CColourRamp::getColourF(double value, double& r, double& g, double& b) const
{
    int ir = 0, ig = 0, ib = 0;
    getColour(value, ir, ig, ib);
    r = ir / 255.0;
    g = ig / 255.0;
    b = ib / 255.0;
}
