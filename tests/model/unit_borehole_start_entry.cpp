// Where the create-borehole pane's start elevation E came from decides where
// drilling starts (a typed start, one found again from above the scene, or
// the loaded borehole's own) and whether E follows imported surfaces.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "model/BoreholeStartEntry.h"
#include "model/CBorehole.h"

// Where a case has steps, the last one alone decides the source, whatever came before: typing then
// searching ends as Found, searching then typing as Typed. The expected follows is the opposite of
// given in every row, so E follows imported surfaces just when the start is not a given one.
TEST(BoreholeStartEntry, WhereEComesFromDecidesWhereDrillingStarts)
{
    CBorehole given;
    given.position = glm::vec3(1.5f, 56.7204f, -2.5f);
    given.startGiven = true;
    CBorehole found;
    // startGiven keeps its default here. The height of 41 must not come out of start(): the case
    // that loads this borehole expects its x and z with y 0.
    found.position = glm::vec3(1.5f, 41.0f, -2.5f);
    using Source = BoreholeStartEntry::Source;
    using Step = std::function<void(BoreholeStartEntry&)>;
    const Step search = [](BoreholeStartEntry& e) { e.searched(true); };
    const Step searchInVain = [](BoreholeStartEntry& e) { e.searched(false); };
    // The argument says whether the field is now empty: with true the source goes back to Empty,
    // as the clear step shows.
    const Step type = [](BoreholeStartEntry& e) { e.typed(false); };
    const Step clear = [](BoreholeStartEntry& e) { e.typed(true); };
    const Step load = [](BoreholeStartEntry& e) { e.loaded(); };
    const Step reset = [](BoreholeStartEntry& e) { e.reset(); };
    // The fields: R and H at scene (10, -20), 70 typed into E.
    const glm::vec3 atFields(10.0f, 0.0f, -20.0f);
    const glm::vec3 typedStart(10.0f, 70.0f, -20.0f);
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        // Handed to start() and followsSurfaces() with each query, since loaded() takes no
        // borehole; null when none is loaded.
        const CBorehole* loaded;
        Source source;
        glm::vec3 start;
        bool given;
        bool follows;
    };
    const Case cases[] = {
        {"a new pane", {}, nullptr, Source::Empty, atFields, false, true},
        {"a top surface found", {search}, nullptr, Source::Found, atFields, false, true},
        {"none found", {search, searchInVain}, nullptr, Source::Empty, atFields, false, true},
        {"typed", {search, type}, nullptr, Source::Typed, typedStart, true, false},
        {"typed, then cleared", {type, clear}, nullptr, Source::Empty, atFields, false, true},
        {"typed, then R and H typed", {type, search}, nullptr, Source::Found, atFields, false, true},
        {"typed, then reset", {type, reset}, nullptr, Source::Empty, atFields, false, true},
        {"a given start loaded", {load}, &given, Source::BoreholeStart, given.position, true, false},
        {"a found start loaded", {load}, &found, Source::BoreholeStart, glm::vec3(1.5f, 0.0f, -2.5f), false, true},
        {"a given start loaded, E typed", {load, type}, &given, Source::Typed, typedStart, true, false},
        {"a given start loaded, R typed", {load, search}, &given, Source::Found, atFields, false, true},
        {"a found start loaded, E typed", {load, type}, &found, Source::Typed, typedStart, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BoreholeStartEntry entry;
        for (const Step& step : c.steps)
            step(entry);
        EXPECT_EQ(entry.source(), c.source);
        // The 70 goes in for every case, but only a Typed source may use it: a new pane still
        // starts at y 0. All three numbers are exact as floats, so the positions can be compared
        // with ==.
        const BoreholeStartEntry::Start start = entry.start(10.0, -20.0, 70.0, c.loaded);
        EXPECT_EQ(start.position, c.start);
        EXPECT_EQ(start.given, c.given);
        EXPECT_EQ(entry.followsSurfaces(c.loaded), c.follows);
    }
}
