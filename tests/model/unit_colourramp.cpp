/*
 * Checks how a colour ramp turns a number into a colour, and how ramp presets are read from XML.
 * Stops are set first, then createGradient() builds one table per pair of neighbouring stops, and
 * a lookup picks a table and an entry from the value. Setting new stops leaves the old tables in
 * place until the next build. Lookups are compared with worked table positions between the stops,
 * at the ends and past them. The preset tests mostly load small files written on the spot and
 * check that a failed load leaves the caller's list as it was.
 */
#include <gtest/gtest.h>

#include "../support/TempFile.h"
#include "../support/TestLog.h"

#include "model/CColourRamp.h"
#include "model/CRampPreset.h"
#include "model/WxUtf8.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/filename.h>

namespace
{
// A colour from int channels (the ramp answers ints).
RampColour rgb(int r, int g, int b, int a = 255)
{
    // Braces refuse an int that might not fit, so each channel is cast. A value outside 0 to 255
    // wraps: -1 would become 255.
    return RampColour{static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b),
                      static_cast<unsigned char>(a)};
}

const RampColour kBlack = rgb(0, 0, 0);
const RampColour kWhite = rgb(255, 255, 255);
const RampColour kRed = rgb(255, 0, 0);
const RampColour kGreen = rgb(0, 255, 0);
const RampColour kBlue = rgb(0, 0, 255);

// Takes (value, colour) pairs, while ColourStop holds the colour first, so the two are swapped on
// the way. The order given is kept and no tables are built; a test that needs them calls
// createGradient() itself.
CColourRamp makeRamp(std::vector<std::pair<double, RampColour>> stops)
{
    std::vector<ColourStop> list;
    for (auto& [v, c] : stops)
        list.push_back({c, v});
    CColourRamp r;
    EXPECT_TRUE(r.setStops(list));
    return r;
}

int grey(const CColourRamp& r, double v)
{
    int cr = -1, cg = -1, cb = -1;
    r.getColour(v, cr, cg, cb);
    EXPECT_EQ(cr, cg);
    EXPECT_EQ(cg, cb);
    return cr;
}

// Channel j of a segment from 0 to 255 with count c, as the table builds it.
int interpolated(int j, int c)
{
    // Kept in the order j * (255.0 / c), because rounding can decide the cut: with c 110, j 22 is
    // exactly 51 on paper, and a product a hair below that is cut to 50.
    return int(std::trunc(0.0 + j * (255.0 / c)));
}
} // namespace

TEST(ColourRamp, WorkedExampleBlackToWhite)
{
    // Ten steps per unit make the entry v * 10, and entry k holds colour k - 1 of 110. So 5.0
    // reads entry 50, 49 * 255 / 110 = 113.6, cut to 113, and 10.0 reads entry 100 and gets 229.
    // The white stop itself is entry 111, which 11.125 reaches.
    CColourRamp r = makeRamp({{0.0, kBlack}, {10.0, kWhite}});
    EXPECT_EQ(r.getSteps(), 10);
    ASSERT_TRUE(r.createGradient());
    ASSERT_EQ(r.getTables().size(), 1u);
    ASSERT_EQ(r.getTables()[0].size(), 112u); // c = 10 x (10 + 1) = 110, plus both ends
    EXPECT_EQ(grey(r, 0.0), 0);
    EXPECT_EQ(grey(r, 0.1), 0);               // entry 1 repeats the stop
    EXPECT_EQ(grey(r, 0.2), interpolated(1, 110));
    EXPECT_EQ(grey(r, 5.0), 113);
    EXPECT_EQ(grey(r, 10.0), 229);            // the last stop is not white
    EXPECT_EQ(grey(r, 10.5), 241);
    EXPECT_EQ(grey(r, 11.125), 255);
    // Past the end of the table: its last entry.
    EXPECT_EQ(grey(r, 11.25), 255);
    EXPECT_EQ(grey(r, 1e9), 255);
    EXPECT_EQ(grey(r, std::numeric_limits<double>::infinity()), 255);
    // Below the first stop: the first stop's colour.
    EXPECT_EQ(grey(r, -0.01), 0);
    EXPECT_EQ(grey(r, -1e9), 0);
    EXPECT_EQ(grey(r, std::nan("")), 0);
    for (int j = 0; j < 110; ++j)
        EXPECT_EQ(r.getTables()[0][j + 1].r, interpolated(j, 110)) << j;
}

TEST(ColourRamp, ThreeStopsSegmentSearch)
{
    const RampColour mid = rgb(10, 200, 30);
    CColourRamp r = makeRamp({{0.0, rgb(0, 0, 0)}, {10.0, mid}, {20.0, rgb(250, 100, 60)}});
    ASSERT_TRUE(r.createGradient());
    ASSERT_EQ(r.getTables().size(), 2u);

    int cr, cg, cb;
    r.getColour(10.0, cr, cg, cb); // a stop's own value starts its segment
    EXPECT_EQ(rgb(cr, cg, cb), mid);

    // 15 -> table 1, index 50 (interpolated colour 49 of 110).
    r.getColour(15.0, cr, cg, cb);
    const auto& t1 = r.getTables()[1][50];
    EXPECT_EQ(cr, t1.r);
    EXPECT_EQ(cr, int(std::trunc(10 + 49 * (240.0 / 110))));
    EXPECT_EQ(cg, int(std::trunc(200 + 49 * (-100.0 / 110))));

    // 9.75 -> table 0, index 97.
    r.getColour(9.75, cr, cg, cb);
    EXPECT_EQ(cg, r.getTables()[0][97].g);
    EXPECT_EQ(cg, int(std::trunc(96 * (200.0 / 110))));

    // Everything from the second-last stop upwards uses the last table.
    r.getColour(20.0, cr, cg, cb);
    // The last stop's value is entry 100 of a table of 112, so even 20 exactly does not give the
    // last stop's own colour.
    EXPECT_EQ(cr, r.getTables()[1][100].r);
}

TEST(ColourRamp, TableSizesAndInterpolation)
{
    CColourRamp r = makeRamp({{0.2, kRed}, {0.8, kBlue}});
    ASSERT_TRUE(r.createGradient());
    EXPECT_EQ(r.getTables()[0].size(), 12u);
    // The stops stay in the order given, not sorted: table 0 runs from 0.5 to 0.9, table 1 from
    // 0.9 down to -3.7. Each stop is cut before the difference is taken, 0 and -3 giving 10 * (3 +
    // 1) + 2 = 42; cutting the difference of 4.6 instead would give 52.
    CColourRamp s = makeRamp({{0.5, kRed}, {0.9, kBlue}, {-3.7, kGreen}});
    ASSERT_TRUE(s.createGradient());
    EXPECT_EQ(s.getTables()[0].size(), 12u);
    EXPECT_EQ(s.getTables()[1].size(), 10u * 4 + 2); // 0 and -3 cut toward zero

    std::vector<RampColour> out;
    // A count of 0 or less adds just the two end colours. The second call grows out to 4, so
    // interpolate() appends and does not clear.
    CColourRamp::interpolate(0, rgb(1, 2, 3, 4), rgb(9, 9, 9), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].a, 4);
    EXPECT_EQ(out[1].r, 9);
    CColourRamp::interpolate(-5, kBlack, kWhite, out);
    EXPECT_EQ(out.size(), 4u);
    out.clear();
    // Each colour moves a quarter of the way: red is 100, 75, 50, 25 in entries 1 to 4. The
    // entries between the ends are opaque, hence alpha 255 in entry 1 although the start has 7.
    CColourRamp::interpolate(4, rgb(100, 0, 200, 7), rgb(0, 100, 0), out);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[1].r, 100);
    EXPECT_EQ(out[1].a, 255);
    EXPECT_EQ(out[2].r, 75);
    EXPECT_EQ(out[2].g, 25);
    EXPECT_EQ(out[2].b, 150);
    EXPECT_EQ(out[4].b, 50);
}

TEST(ColourRamp, ColourAsFractions)
{
    CColourRamp r = makeRamp({{0.0, rgb(255, 0, 128)}, {5.0, kBlack}});
    ASSERT_TRUE(r.createGradient());
    double fr, fg, fb;
    r.getColourF(0.0, fr, fg, fb);
    EXPECT_DOUBLE_EQ(fr, 1.0);
    EXPECT_DOUBLE_EQ(fg, 0.0);
    EXPECT_NEAR(fb, 0.50196, 1e-5);
}

TEST(ColourRamp, RampsWithoutTables)
{
    CColourRamp none;
    int cr, cg, cb;
    none.getColour(3.0, cr, cg, cb);
    EXPECT_EQ(rgb(cr, cg, cb), rgb(128, 128, 128));
    EXPECT_FALSE(none.createGradient());

    CColourRamp one = makeRamp({{5.0, rgb(1, 2, 3)}});
    EXPECT_FALSE(one.createGradient());
    EXPECT_TRUE(one.getTables().empty());
    for (double v : {-10.0, 5.0, 50.0})
    {
        one.getColour(v, cr, cg, cb);
        EXPECT_EQ(rgb(cr, cg, cb), rgb(1, 2, 3));
    }

    // Stops set but tables not yet built: the first stop's colour.
    CColourRamp two = makeRamp({{0.0, kRed}, {1.0, kBlue}});
    two.getColour(0.7, cr, cg, cb);
    EXPECT_EQ(rgb(cr, cg, cb), kRed);

    // Tables stay as they were until the next build; lookups never leave them.
    CColourRamp r = makeRamp({{0.0, kBlack}, {1.0, kWhite}});
    ASSERT_TRUE(r.createGradient());
    ASSERT_TRUE(r.setStops({{kBlack, 0.0}, {kWhite, 1.0}, {kRed, 2.0}, {kGreen, 3.0}}));
    // 2.5 lies in the third segment of the new stops, but there is still just the one table from
    // the old two, so the table index has to be limited as well as the entry. No colour is
    // promised, only that the tables stay as they were.
    r.getColour(2.5, cr, cg, cb);
    EXPECT_EQ(r.getTables().size(), 1u);
}

TEST(ColourRamp, AbsurdRangesAreRefused)
{
    CColourRamp r = makeRamp({{0.0, kBlack}, {100.0, kWhite}});
    ASSERT_TRUE(r.createGradient());
    const auto before = r.getStops();
    // At ten entries per unit, 1e7 would need a table of about 100 million colours; infinity and
    // NaN give no count at all. A refusal must leave stops and tables alone: still 10 * (100 + 1)
    // + 2 = 1012 entries.
    for (double huge : {1e7, -5e6, 1e300, std::numeric_limits<double>::infinity(), std::nan("")})
    {
        EXPECT_FALSE(r.setStops({{kBlack, 0.0}, {kWhite, huge}})) << huge;
        ASSERT_EQ(r.getStops().size(), before.size());
        EXPECT_EQ(r.getStops()[1].value, 100.0);
        EXPECT_EQ(r.getTables()[0].size(), 10u * 101 + 2);
    }
    // A range of a hundred thousand units is fine.
    EXPECT_TRUE(r.setStops({{kBlack, -50000.0}, {kWhite, 50000.0}}));
    EXPECT_TRUE(r.createGradient());
    EXPECT_EQ(grey(r, 60000.0), 255);

    // Stops changed behind its back: the build is refused, tables kept.
    const std::size_t size = r.getTables()[0].size();
    // Writing to stops directly goes round the check in setStops(), so createGradient() has to
    // check the range again. The lookup at 5e11 then meets the old table and must be held to its
    // last entry.
    r.stops[1].value = 1e12;
    EXPECT_FALSE(r.createGradient());
    EXPECT_EQ(r.getTables()[0].size(), size);
    int cr, cg, cb;
    r.getColour(5e11, cr, cg, cb);
    EXPECT_EQ(cr, 255);
}

TEST(ColourRamp, CopiesAreIndependentValues)
{
    CColourRamp r = makeRamp({{0.0, kBlack}, {10.0, kWhite}});
    ASSERT_TRUE(r.createGradient());
    CColourRamp copy = r;
    r.setStops({{kRed, 0.0}, {kBlue, 1.0}});
    r.createGradient();
    EXPECT_EQ(grey(copy, 5.0), 113);
}

// ------------------------------------------------------------------ presets

namespace
{
// A list with one known entry tells a load that left it alone from one that emptied or replaced
// it.
std::vector<CRampPreset> sentinel()
{
    CRampPreset p;
    p.name = wxS("keep me");
    return {p};
}
} // namespace

TEST(RampPresets, ReadsRampsAndStopsInFileOrder)
{
    // The names of the elements below the root are free. The second stop carries a unit, blanks
    // and an oversized channel; the one in the nameless ramp has an empty val, a word for r and no
    // g.
    TempFile f("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<colour_ramps>\n"
               "  <!-- a comment -->\n"
               "  <anything name=\"Sch\xc3\xb6n\"><s val=\"0\" r=\"1\" g=\"2\" b=\"3\"/>"
               "<x val=\"12.5m\" r=\"7 \" g=\" 8\" b=\"300\"/></anything>\n"
               "  <ramp><stop val=\"\" r=\"x\" b=\"-4\"/></ramp>\n"
               "  <ramp name=\"empty\"/>\n"
               "</colour_ramps>\n");
    std::vector<CRampPreset> presets = sentinel();
    ASSERT_TRUE(CRampPreset::loadFromFile(toWx(f.path), presets));
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(toUtf8(presets[0].name), "Sch\xc3\xb6n");
    ASSERT_EQ(presets[0].stops.size(), 2u);
    EXPECT_EQ(presets[0].stops[0].r, 1);
    EXPECT_EQ(presets[0].stops[0].b, 3);
    EXPECT_DOUBLE_EQ(presets[0].stops[1].val, 12.5); // as far as it reads as a number
    EXPECT_EQ(presets[0].stops[1].r, 7);
    EXPECT_EQ(presets[0].stops[1].g, 8);
    EXPECT_EQ(presets[0].stops[1].b, 300);           // not limited
    EXPECT_EQ(presets[1].name, wxS(""));
    ASSERT_EQ(presets[1].stops.size(), 1u);
    EXPECT_EQ(presets[1].stops[0].val, 0.0);         // no number: 0
    EXPECT_EQ(presets[1].stops[0].r, 0);
    EXPECT_EQ(presets[1].stops[0].g, 0);
    EXPECT_EQ(presets[1].stops[0].b, -4);
    EXPECT_EQ(presets[2].name, wxS("empty"));
    EXPECT_TRUE(presets[2].stops.empty());
}

TEST(RampPresets, FailuresLeaveTheListAlone)
{
    struct Case
    {
        std::string content;
        bool result;
        std::size_t count; // presets afterwards
    };
    // An empty but valid root succeeds and replaces the list, and the root's name is matched by
    // case. The last content needs its explicit length, as a plain literal would end at the first
    // NUL.
    const Case cases[] = {
        {"<colour_ramps></colour_ramps>", true, 0},           // empties the list
        {"<Colour_Ramps><r name=\"a\"/></Colour_Ramps>", false, 1},
        {"<colour_ramps><r name=\"a\"></colour_ramps>", false, 1},
        {"<colour_ramps><r name=\"a\"/>", false, 1},           // truncated
        {"", false, 1},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), false, 1},
    };
    for (const Case& c : cases)
    {
        TempFile f(c.content);
        std::vector<CRampPreset> presets = sentinel();
        EXPECT_EQ(CRampPreset::loadFromFile(toWx(f.path), presets), c.result) << c.content;
        ASSERT_EQ(presets.size(), c.count) << c.content;
        if (c.count == 1)
        {
            EXPECT_EQ(presets[0].name, wxS("keep me"));
        }
    }
    std::vector<CRampPreset> presets = sentinel();
    // A missing file counts as success and changes nothing, unlike an empty one, which fails.
    EXPECT_TRUE(CRampPreset::loadFromFile(wxS("/tmp/does/not/exist/ColourRamps.mcr"), presets));
    EXPECT_EQ(presets.size(), 1u);
}

TEST(RampPresets, DeepOrHugeFilesAreRefusedBeforeTheyAreParsed)
{
    // 140,000 levels overflowed the stack when the XML tree was destroyed.
    std::string deep = "<colour_ramps>";
    for (int i = 0; i < 140000; ++i)
        deep += "<r>";
    std::string huge = "<colour_ramps><r name=\"" + std::string(2u << 20, 'n') + "\"/></colour_ramps>";
    std::ifstream fixture(std::string(ORVEX_TEST_DATA_DIR) + "/hostile/deep_ramps.mcr", std::ios::binary);
    std::stringstream deepFixture;
    deepFixture << fixture.rdbuf();
    for (const auto& [content, why] : std::vector<std::pair<std::string, const char*>>{
             {deep, "it is nested deeper than 256 elements"},
             {deepFixture.str(), "it is nested deeper than 256 elements"},
             {huge, "it holds a single token longer than"}})
    {
        TempFile f(content);
        std::vector<CRampPreset> presets = sentinel();
        TestLog::instance().clear();
        EXPECT_FALSE(CRampPreset::loadFromFile(toWx(f.path), presets));
        // The unclosed deep text would fail in a parser too, so the false result proves little by
        // itself; the logged reason shows that the limit stopped it.
        EXPECT_TRUE(TestLog::instance().contains(std::string("were not read: ") + why))
            << TestLog::instance().dump();
        ASSERT_EQ(presets.size(), 1u);
        EXPECT_EQ(presets[0].name, wxS("keep me"));
    }
    TestLog::instance().clear();
}

TEST(RampPresets, ShippedPresetsLoad)
{
    // Tests run in the folder the Data folder is copied to.
    std::vector<CRampPreset> presets;
    ASSERT_TRUE(CRampPreset::loadFromFile(wxS("Data/Graphics/ColourRamps.mcr"), presets));
    ASSERT_GE(presets.size(), 4u);
    bool threeStop = false;
    for (const CRampPreset& p : presets)
    {
        EXPECT_FALSE(p.name.empty());
        ASSERT_GE(p.stops.size(), 2u) << p.name;
        EXPECT_EQ(p.stops.front().val, 0.0);
        EXPECT_EQ(p.stops.back().val, 100.0);
        for (std::size_t i = 1; i < p.stops.size(); ++i)
            EXPECT_LT(p.stops[i - 1].val, p.stops[i].val) << p.name;
        for (const PresetStop& s : p.stops)
            for (int ch : {s.r, s.g, s.b})
            {
                EXPECT_GE(ch, 0);
                EXPECT_LE(ch, 255);
            }
        if (p.stops.size() == 3 && p.stops[1].val == 50.0)
            threeStop = true;
    }
    EXPECT_TRUE(threeStop);
    EXPECT_EQ(presets[0].name, wxS("Greys"));
}
