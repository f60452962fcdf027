#pragma once

#include <vector>

// A colour as bytes 0-255 (opaque unless a says otherwise): the colour of a
// stop and one pre-interpolated table entry. RampColour{r, g, b} is opaque.
struct RampColour
{
    unsigned char r = 0;
    unsigned char g = 0;
    unsigned char b = 0;
    unsigned char a = 255;

    bool operator==(const RampColour& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const RampColour& o) const { return !(*this == o); }
};

// One colour stop of a ramp: a colour at a value. Stops rise strictly.
struct ColourStop
{
    RampColour colour;
    double value = 0.0;
    // Running number the stop carries through project files; colouring
    // does not use it.
    int position = 0;
};

// Colour gradient over colour stops, answering lookups from per-segment
// tables of interpolated colours (steps entries per unit of value). Usage:
// setStops, createGradient, then any number of getColour/getColourF calls.
// A ramp is a value: copies share nothing and need no rebuild.
class CColourRamp
{
public:
    // Table entries of all segments together must stay below this; stops
    // spanning a wider range are refused.
    static constexpr long long MAX_TABLE_ENTRIES = 4000000;
    // Colour answered by a ramp without any stop.
    static constexpr int FALLBACK_GREY = 128;

    CColourRamp() = default;
    virtual ~CColourRamp() = default;

    // Replaces the stops by a copy; the tables are not touched. Refuses
    // (false, ramp unchanged) stops whose tables would be too large or whose
    // values are not finite numbers.
    bool setStops(const std::vector<ColourStop>& newStops);
    // Rebuilds every segment table from the stops; false with fewer than two
    // stops (no tables then) or with stops refused as above (tables unchanged).
    bool createGradient();

    // Colour of a value as bytes 0-255. Values below the first stop give the
    // first stop's colour, values past a table's end its last entry; with no
    // tables the first stop's colour, with no stop a fixed grey.
    void getColour(double value, int& r, int& g, int& b) const;
    // getColour divided by 255.0.
    void getColourF(double value, double& r, double& g, double& b) const;

    // Appends count + 2 colours: from, count interpolated colours starting at
    // from, and to.
    static void interpolate(int count, const RampColour& from, const RampColour& to, std::vector<RampColour>& out);

    // Total number of table entries the stops would need (-1 when a value is
    // not finite); used to refuse ramps over an absurd range.
    static long long tableEntriesFor(const std::vector<ColourStop>& stops, int steps);

    const std::vector<ColourStop>& getStops() const { return stops; }
    const std::vector<std::vector<RampColour>>& getTables() const { return tables; }
    int getSteps() const { return steps; }

    int steps = 10;
    std::vector<ColourStop> stops;
    std::vector<std::vector<RampColour>> tables;
};
