// Where a floating pane opens: clear of the toolbars, the docked panes and
// the other floating panes in the window while there is room, beside the
// window when there is none, and covering least when there is no free place
// at all.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <string>
#include <tuple>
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

// The panes of a working session as they open, in the order a user opens
// them: Edit camera, a light pane, Edit borehole, the borehole viewer, Edit
// cross section and the section viewer (grown for its side panes).
const std::pair<const char*, std::pair<int, int>> kSixPanes[] = {
    {"edit camera", {227, 536}},     {"light", {343, 694}},          {"edit borehole", {219, 466}},
    {"borehole viewer", {308, 473}}, {"edit section", {422, 340}}, {"section viewer", {838, 647}},
};

// What hides the caption bar of a pane of a stack (the lowest first): off
// the screen, or under a pane above it. Empty when every caption is in
// sight.
std::string hiddenCaptions(const std::vector<PaneRect>& stack, const PaneRoom& room)
{
    std::string hidden;
    for (size_t i = 0; i < stack.size(); ++i)
    {
        const PaneRect caption = captionBar(stack[i], room.caption);
        if (!room.screen.contains(caption))
            hidden += " caption " + text(caption) + " off the screen;";
        for (size_t j = i + 1; j < stack.size(); ++j)
            if (caption.intersects(stack[j]))
                hidden += " caption " + text(caption) + " under " + text(stack[j]) + ";";
    }
    return hidden;
}

// The six panes opened one after another in `room`, each put into the
// stack where placePane says; the stack, the lowest first.
std::vector<PaneRect> openSixPanes(PaneRoom room)
{
    for (const auto& [name, size] : kSixPanes)
    {
        const PanePlace place = placePane(room, size.first, size.second);
        const PaneRect r = at(place.at, size.first, size.second);
        room.floating.insert(room.floating.end() - static_cast<long>(place.under), r);
        EXPECT_EQ(hiddenCaptions(room.floating, room), "") << name << " at " << text(r) << " under " << place.under;
    }
    return room.floating;
}

// The main window as a window manager frames it on a screen of 1280 x
// 1024, as the program finds it: 1024 x 768 at the screen's corner, or
// maximised; four toolbar rows at the top, two at the bottom (one when
// maximised), the object tree at the right.
PaneRoom framedAt1024x768()
{
    PaneRoom room;
    room.screen = {0, 0, 1280, 1024};
    room.window = {0, 0, 1026, 793};
    room.client = {1, 45, 1024, 721};
    room.view = {2, 180, 777, 466};
    room.docked = {{786, 45, 238, 721}, {1, 46, 1024, 25},  {1, 73, 1024, 38},  {1, 113, 1024, 38},
                   {1, 153, 1024, 25},  {1, 648, 1024, 71}, {1, 721, 1024, 44}};
    return room;
}

PaneRoom framedMaximised()
{
    PaneRoom room;
    room.screen = {0, 0, 1280, 1024};
    room.window = {0, 19, 1280, 1024};
    room.client = {0, 44, 1280, 958};
    room.view = {1, 179, 1033, 749};
    room.docked = {{1041, 44, 238, 958}, {0, 45, 1280, 25},  {0, 72, 1280, 38},
                   {0, 112, 1280, 38},   {0, 152, 1280, 25}, {0, 930, 1280, 71}};
    return room;
}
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
        const PanePoint p = placePane(room, c.w, c.h).at;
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
        const PanePoint p = placePane(room, w, h, c.wanted).at;
        EXPECT_EQ(p == c.wanted, c.kept) << c.what << ": " << text(at(p, w, h));
        EXPECT_TRUE(placeIsClear(at(p, w, h), room)) << c.what << ": " << text(at(p, w, h));
    }
    // One moved away goes to the free place nearest where it was: just
    // below the bars, straight down from over them.
    EXPECT_EQ(placePane(room, w, h, PanePoint{300, 120}).at, (PanePoint{300, 198}));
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
    const PanePoint p = placePane(room, 300, 480).at;
    EXPECT_EQ(paneCover(at(p, 300, 480), room).window, 20 * 300) << text(at(p, 300, 480));
    EXPECT_TRUE(room.client.contains(at(p, 300, 480)));
    // With a floating pane in the view's left half, the next one as tall as
    // the view stands just below that pane's caption bar, over a strip of
    // the bar at the bottom, rather than over the caption (which it would
    // cover, the pane under it then out of reach).
    room.floating = {{0, 80, 320, 460}};
    const PanePlace placed = placePane(room, 300, 460);
    EXPECT_EQ(placed.under, 0u);
    const PanePoint q = placed.at;
    const PaneCover cover = paneCover(at(q, 300, 460), room);
    EXPECT_EQ(cover.captions, 0) << text(at(q, 300, 460));
    EXPECT_EQ(q.y, 80 + room.caption) << text(at(q, 300, 460));
    EXPECT_EQ(cover.window, room.caption * 300) << text(at(q, 300, 460));
    EXPECT_EQ(placePane(room, 900, 700).at, (PanePoint{0, 0}));
}

// Against every pixel position and every height in the stack of small
// random rooms: the place found is free, on top, and nearest the target
// where any free place exists, first inside the client area, a gap from the
// neighbours where that is possible; else it hides as little of the caption
// bars as any position and height could (its own under the panes above it,
// those of the panes below it), under as few panes as that allows, then
// covers as little of the window's parts, and then as little of the
// floating panes.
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
        room.caption = in(1, 6);
        const int count = in(0, 6);
        for (int i = 0; i < count; ++i)
            (in(0, 1) ? room.docked : room.floating).push_back({in(-10, 100), in(-10, 80), in(3, 40), in(3, 30)});
        const int w = in(5, 60), h = in(5, 50);
        const std::optional<PanePoint> wanted =
            in(0, 1) ? std::optional<PanePoint>(PanePoint{in(-20, 100), in(-20, 80)}) : std::nullopt;
        const PanePoint target = wanted ? *wanted : PanePoint{room.client.x + kPaneInset, room.client.y + kPaneInset};
        const PanePlace place = placePane(room, w, h, wanted);
        const PanePoint got = place.at;
        const PaneRect placed = at(got, w, h);
        SCOPED_TRACE("trial " + std::to_string(trial) + ": " + std::to_string(w) + "x" + std::to_string(h) +
                     " placed at " + text(placed) + " under " + std::to_string(place.under));
        if (wanted && placeIsClear(at(*wanted, w, h), room))
        {
            EXPECT_EQ(got, *wanted);
            EXPECT_EQ(place.under, 0u);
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
            EXPECT_EQ(place.under, 0u);
            found = true;
            break;
        }
        if (found)
            continue;
        // Least of the captions, under the fewest panes, then least of the
        // window's parts, then of the floating panes.
        const size_t n = room.floating.size();
        auto covers = [&](const PaneRect& r, size_t under) {
            auto caption = [&](const PaneRect& p) {
                return PaneRect{p.x, p.y, p.width, std::min(room.caption, p.height)};
            };
            long long hidden = 0;
            for (size_t i = 0; i < n; ++i)
                hidden += i < n - under ? r.intersection(caption(room.floating[i])).area()
                                        : caption(r).intersection(room.floating[i]).area();
            return std::make_tuple(hidden, under, coveredArea(r, parts), coveredArea(r, room.floating));
        };
        std::tuple<long long, size_t, long long, long long> least{std::numeric_limits<long long>::max(), 0, 0, 0};
        for (int y = 0; y + h <= 80; ++y)
            for (int x = 0; x + w <= 100; ++x)
                for (size_t under = 0; under <= n; ++under)
                    least = std::min(least, covers(at({x, y}, w, h), under));
        EXPECT_TRUE(room.screen.contains(placed));
        EXPECT_EQ(covers(placed, place.under), least);
        const PaneCover cover = paneCover(placed, room, place.under);
        EXPECT_EQ(std::make_tuple(cover.captions, place.under, cover.window, cover.panes), least);
    }
}

// Six panes a working session opens at the first start's 1024 x 768 and in
// a maximised window cannot all stand apart on the screen: each one that
// opens keeps every caption bar in sight, its own included, on top where
// it can and under the panes that would hide its caption otherwise. The
// section viewer opened last lay over the borehole viewer's caption.
TEST(PanePlacement, SixPanesOpenedOneByOneKeepEveryCaptionInSight)
{
    for (const PaneRoom& room : {framedAt1024x768(), framedMaximised()})
    {
        SCOPED_TRACE("window " + text(room.window));
        const std::vector<PaneRect> stack = openSixPanes(room);
        ASSERT_EQ(stack.size(), 6u);
        for (const PaneRect& r : stack)
            EXPECT_TRUE(room.screen.contains(r)) << text(r);
    }
}

// A layout saved in a maximised window opened again in one of 1024 x 768
// (and the other way round): every pane is on the screen and every caption
// bar in sight. Edit camera and the borehole viewer lay wholly under the
// section viewer.
TEST(PanePlacement, APanesLayoutOpenedInAnotherWindowKeepsEveryCaptionInSight)
{
    const PaneRoom rooms[] = {framedMaximised(), framedAt1024x768()};
    for (int saved = 0; saved < 2; ++saved)
    {
        const PaneRoom& opened = rooms[1 - saved];
        SCOPED_TRACE("saved in " + text(rooms[saved].window) + ", opened in " + text(opened.window));
        const std::vector<PaneRect> asked = openSixPanes(rooms[saved]);
        const PaneArrangement arranged = arrangePanes(opened, asked);
        ASSERT_EQ(arranged.at.size(), asked.size());
        ASSERT_EQ(arranged.bottomToTop.size(), asked.size());
        std::vector<PaneRect> stack;
        for (size_t i : arranged.bottomToTop)
        {
            const PaneRect r = at(arranged.at[i], asked[i].width, asked[i].height);
            EXPECT_TRUE(opened.screen.contains(r)) << text(r);
            stack.push_back(r);
        }
        EXPECT_EQ(hiddenCaptions(stack, opened), "");
    }
}

// A pane keeps the place a layout gives it where it covers none of the
// window's parts and can stand among the panes kept before it with every
// caption in sight: over another one's body, or under it (a layout does not
// say which lay on top). A pane asking for another's very place, or for one
// over a toolbar, is placed anew, on top.
TEST(PanePlacement, APlaceFromALayoutIsKeptWhereEveryCaptionStaysInSight)
{
    const PaneRoom room = firstStart();
    const std::vector<PaneRect> asked = {
        {100, 300, 200, 150}, // kept
        {100, 300, 200, 150}, // the place of the one before: placed anew
        {100, 100, 200, 150}, // over a toolbar row: placed anew
        {420, 320, 200, 150}, // kept
        {400, 300, 200, 150}, // its caption just above the one before: kept, under it
    };
    const PaneArrangement arranged = arrangePanes(room, asked);
    for (size_t i : {0, 3, 4})
        EXPECT_EQ(arranged.at[i], (PanePoint{asked[i].x, asked[i].y})) << i;
    for (size_t i : {1, 2})
        EXPECT_NE(arranged.at[i], (PanePoint{asked[i].x, asked[i].y})) << i;
    EXPECT_EQ(arranged.bottomToTop, (std::vector<size_t>{0, 4, 3, 1, 2}));
    std::vector<PaneRect> stack;
    for (size_t i : arranged.bottomToTop)
        stack.push_back(at(arranged.at[i], 200, 150));
    EXPECT_EQ(hiddenCaptions(stack, room), "");
    for (size_t i : {1, 2})
        EXPECT_EQ(paneCover(at(arranged.at[i], 200, 150), room).window, 0) << i;
}
