// Where a floating pane opens: clear of the toolbars, the docked panes and
// the other floating panes in the window while there is room, beside the
// window when there is none, and covering least when there is no free place
// at all.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "model/PanePlacement.h"

namespace
{
std::string text(const PaneRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// A main window 1024 x 768 at the screen's top-left corner: menu bar 30 px,
// status bar 25 px, four toolbar rows at the top and two at the bottom, the
// object tree docked at the right. The 3D view in between is free:
// (0, 190) to (760, 620).
PaneRoom firstStart()
{
    PaneRoom room;
    room.screen = {0, 0, 1280, 1024};
    room.window = {0, 0, 1024, 768};
    room.client = {0, 30, 1024, 713};
    room.docked = {
        {0, 30, 600, 40},    {0, 70, 900, 40},  {0, 110, 500, 40}, {0, 150, 1024, 40}, // top rows
        {0, 620, 700, 46},   {0, 666, 400, 46}, {0, 712, 300, 30},                      // bottom rows
        {764, 190, 260, 430},                                                         // object tree
    };
    return room;
}

PaneRect at(const PanePoint& p, int w, int h) { return PaneRect{p.x, p.y, w, h}; }
} // namespace

TEST(PanePlacement, CoveredAreaCountsOverlappingPartsOnce)
{
    const PaneRect pane{0, 0, 10, 10};
    struct Case
    {
        const char* what;
        std::vector<PaneRect> taken;
        long long covered;
    };
    const Case cases[] = {
        {"nothing", {}, 0},
        {"touching edges only", {{10, 0, 5, 5}, {0, 10, 5, 5}}, 0},
        {"one corner", {{-5, -5, 10, 10}}, 25},
        {"two apart", {{0, 0, 2, 10}, {8, 0, 2, 10}}, 40},
        {"one inside another", {{0, 0, 10, 5}, {2, 1, 3, 3}}, 50},
        {"a cross", {{0, 4, 10, 2}, {4, 0, 2, 10}}, 36},
        {"the whole pane twice", {{-1, -1, 20, 20}, {0, 0, 10, 10}}, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coveredArea(pane, c.taken), c.covered) << c.what;
}

// The panes a user opens one after another at the first start each land
// in the 3D view clear of the bars, the tree and each other; those that no
// longer fit there go beside the window; once the screen is full too, each
// covers least.
TEST(PanePlacement, PanesOpenedOneAfterAnotherAtTheFirstStart)
{
    PaneRoom room = firstStart();
    struct Case
    {
        const char* what;
        int w, h;
        PanePoint expected;
    };
    const Case cases[] = {
        // Nearest the 3D view's top-left corner, a gap below the bars.
        {"edit camera", 220, 300, {24, 198}},
        // Beside it, a gap away.
        {"edit cross section", 260, 330, {252, 198}},
        // The view's lower left, below the camera pane.
        {"a small pane", 200, 100, {24, 506}},
        // Taller than the view: beside the window, level with where a pane
        // opens inside it.
        {"borehole viewer", 240, 450, {1032, 54}},
        // Wider than the room beside the window: below it, where there is
        // no room for the gap.
        {"section viewer", 500, 250, {24, 768}},
    };
    for (const Case& c : cases)
    {
        const PanePoint p = placePane(room, c.w, c.h);
        const PaneRect r = at(p, c.w, c.h);
        EXPECT_EQ(p, c.expected) << c.what << " at " << text(r);
        EXPECT_TRUE(placeIsClear(r, room)) << c.what << " at " << text(r);
        room.floating.push_back(r);
    }
}

TEST(PanePlacement, APlaceOfItsOwnIsKeptWhileItIsClear)
{
    const PaneRoom room = firstStart();
    const int w = 200, h = 150;
    struct Case
    {
        const char* what;
        PanePoint wanted;
        bool kept;
    };
    const Case cases[] = {
        {"in the 3D view", {300, 300}, true},
        {"beside the window on the screen", {1050, 400}, true},
        {"below the window", {100, 800}, true},
        {"over a toolbar row", {300, 120}, false},
        {"over the object tree", {700, 300}, false},
        {"over the menu bar", {300, 0}, false},
        {"half off the screen", {1200, 300}, false},
        {"far off the screen (a bigger screen's layout)", {-700, -500}, false},
    };
    for (const Case& c : cases)
    {
        const PanePoint p = placePane(room, w, h, c.wanted);
        EXPECT_EQ(p == c.wanted, c.kept) << c.what << ": " << text(at(p, w, h));
        EXPECT_TRUE(placeIsClear(at(p, w, h), room)) << c.what << ": " << text(at(p, w, h));
    }
    // One moved away goes to the free place nearest where it was: just
    // below the bars, straight down from over them.
    EXPECT_EQ(placePane(room, w, h, PanePoint{300, 120}), (PanePoint{300, 198}));
}

// A maximised window leaves no screen beside it: a pane that fits nowhere
// covers least, and a pane bigger than the screen starts at its corner.
TEST(PanePlacement, NoFreePlaceCoversLeast)
{
    PaneRoom room;
    room.screen = {0, 0, 800, 600};
    room.window = room.screen;
    room.client = {0, 20, 800, 560};
    room.docked = {{0, 20, 800, 60}, {600, 80, 200, 500}, {0, 540, 600, 40}};
    // The view (0, 80) to (600, 540) is 460 px tall: a pane 480 tall covers
    // 20 rows of a bar at best.
    const PanePoint p = placePane(room, 300, 480);
    EXPECT_EQ(paneCover(at(p, 300, 480), room).window, 20 * 300) << text(at(p, 300, 480));
    EXPECT_TRUE(room.client.contains(at(p, 300, 480)));
    // With a floating pane in the view's left half, the next one as tall as
    // the view goes over the floating pane's edge rather than a bar.
    room.floating = {{0, 80, 320, 460}};
    const PanePoint q = placePane(room, 300, 460);
    const PaneCover cover = paneCover(at(q, 300, 460), room);
    EXPECT_EQ(cover.window, 0) << text(at(q, 300, 460));
    EXPECT_EQ(cover.panes, 20 * 460) << text(at(q, 300, 460));
    EXPECT_EQ(placePane(room, 900, 700), (PanePoint{0, 0}));
}

// Against every pixel position of small random rooms: the place found is
// free and nearest the target where any free place exists, first inside the
// client area, a gap from the neighbours where that is possible; else it
// covers as little of the window's parts as any position could, and then as
// little of the floating panes.
TEST(PanePlacement, AgreesWithATryOfEveryPosition)
{
    std::mt19937 random(59);
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int trial = 0; trial < 150; ++trial)
    {
        PaneRoom room;
        room.screen = {0, 0, 100, 80};
        room.window = {in(0, 30), in(0, 20), in(40, 70), in(35, 60)};
        room.client = {room.window.x + 1, room.window.y + 6, room.window.width - 2, room.window.height - 10};
        const int count = in(0, 6);
        for (int i = 0; i < count; ++i)
            (in(0, 1) ? room.docked : room.floating).push_back({in(-10, 100), in(-10, 80), in(3, 40), in(3, 30)});
        const int w = in(5, 60), h = in(5, 50);
        const std::optional<PanePoint> wanted =
            in(0, 1) ? std::optional<PanePoint>(PanePoint{in(-20, 100), in(-20, 80)}) : std::nullopt;
        const PanePoint target = wanted ? *wanted : PanePoint{room.client.x + kPaneInset, room.client.y + kPaneInset};
        const PanePoint got = placePane(room, w, h, wanted);
        const PaneRect placed = at(got, w, h);
        SCOPED_TRACE("trial " + std::to_string(trial) + ": " + std::to_string(w) + "x" + std::to_string(h) +
                     " placed at " + text(placed));
        if (wanted && placeIsClear(at(*wanted, w, h), room))
        {
            EXPECT_EQ(got, *wanted);
            continue;
        }
        std::vector<PaneRect> frame;
        const PaneRect& win = room.window;
        const PaneRect& cl = room.client;
        frame = {{win.x, win.y, win.width, cl.y - win.y},
                 {win.x, cl.bottom(), win.width, win.bottom() - cl.bottom()},
                 {win.x, cl.y, 1, cl.height},
                 {cl.right(), cl.y, 1, cl.height}};
        std::vector<PaneRect> taken = room.docked;
        taken.insert(taken.end(), room.floating.begin(), room.floating.end());
        std::vector<PaneRect> parts = room.docked;
        parts.insert(parts.end(), frame.begin(), frame.end());
        std::vector<PaneRect> all = taken;
        all.insert(all.end(), frame.begin(), frame.end());
        auto distance = [&](const PanePoint& p) {
            return (long long)(p.x - target.x) * (p.x - target.x) + (long long)(p.y - target.y) * (p.y - target.y);
        };
        auto freeOf = [&](const PaneRect& r, const std::vector<PaneRect>& list, int gap) {
            for (const PaneRect& t : list)
                if (r.intersects({t.x - gap, t.y - gap, t.width + 2 * gap, t.height + 2 * gap}))
                    return false;
            return true;
        };
        // The best free distance in each stage, in order.
        struct Stage
        {
            PaneRect bounds;
            const std::vector<PaneRect>* taken;
            int gap;
        };
        const Stage stages[] = {{room.client, &taken, kPaneGap},
                                {room.client, &taken, 0},
                                {room.screen, &all, kPaneGap},
                                {room.screen, &all, 0}};
        bool found = false;
        for (const Stage& s : stages)
        {
            long long best = std::numeric_limits<long long>::max();
            for (int y = s.bounds.y; y + h <= s.bounds.bottom(); ++y)
                for (int x = s.bounds.x; x + w <= s.bounds.right(); ++x)
                    if (freeOf(at({x, y}, w, h), *s.taken, s.gap))
                        best = std::min(best, distance({x, y}));
            if (best == std::numeric_limits<long long>::max())
                continue;
            EXPECT_TRUE(s.bounds.contains(placed));
            EXPECT_TRUE(freeOf(placed, *s.taken, s.gap));
            EXPECT_EQ(distance(got), best);
            found = true;
            break;
        }
        if (found)
            continue;
        // Least of the window's parts, then least of the floating panes.
        std::pair<long long, long long> least{std::numeric_limits<long long>::max(), 0};
        for (int y = 0; y + h <= 80; ++y)
            for (int x = 0; x + w <= 100; ++x)
                least = std::min(least, std::make_pair(coveredArea(at({x, y}, w, h), parts),
                                                       coveredArea(at({x, y}, w, h), room.floating)));
        EXPECT_TRUE(room.screen.contains(placed));
        EXPECT_EQ(std::make_pair(coveredArea(placed, parts), coveredArea(placed, room.floating)), least);
        const PaneCover cover = paneCover(placed, room);
        EXPECT_EQ(std::make_pair(cover.window, cover.panes), least);
    }
}
