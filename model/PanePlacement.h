#pragma once
// Where a floating pane opens: a place in the main window where it covers no
// toolbar, no docked pane and no other open floating pane while the window
// has such room; else one beside the window on the screen that covers none
// of them either; else the place, and the height in the stack of floating
// panes, where every pane keeps its caption bar in sight (as cascaded
// windows do, so that a click on it brings the pane to the front): on top
// of the others where it can, else under as few as it must; then the place
// that covers least of the window's own bars, docked panes and menu bar
// (which stay where they are), then least of the other floating panes. All
// rectangles are in screen pixels; no window system is involved.
#include <optional>
#include <vector>

struct PaneRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // One past the last column and row.
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(width) * height; }
    bool contains(const PaneRect& r) const
    {
        return !empty() && !r.empty() && r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
    }
    bool intersects(const PaneRect& r) const
    {
        return !empty() && !r.empty() && r.x < right() && x < r.right() && r.y < bottom() && y < r.bottom();
    }
    // The common part; empty when they do not meet.
    PaneRect intersection(const PaneRect& r) const;
    bool operator==(const PaneRect& r) const
    {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    bool operator!=(const PaneRect& r) const { return !(*this == r); }
};

struct PanePoint
{
    int x = 0;
    int y = 0;
    bool operator==(const PanePoint& p) const { return x == p.x && y == p.y; }
    bool operator!=(const PanePoint& p) const { return !(*this == p); }
};

// What a pane is placed among.
struct PaneRoom
{
    // The view in the main window that the pane works on, as far as it
    // lies on the screen: a pane opens here while it can. Empty: the
    // client area.
    PaneRect view;
    // The main window's client area (between its menu bar and status bar)
    // as far as it lies on the screen.
    PaneRect client;
    // The whole main window with its menu bar and border; empty when not
    // known. Beside the window a pane never covers its menu bar or borders.
    PaneRect window;
    // The screen's work area: a pane always stays on it. Empty: the client
    // area is all there is.
    PaneRect screen;
    // The toolbars and panes docked in the window.
    std::vector<PaneRect> docked;
    // The other open floating panes, in the order they are stacked, the
    // lowest first.
    std::vector<PaneRect> floating;
    // The height of the caption bar along the top of every floating pane.
    int caption = 20;
};

// Free space left between a placed pane and its neighbours, in pixels; a
// pane opens this far inside the client area's top-left corner.
constexpr int kPaneGap = 8;
constexpr int kPaneInset = 24;

// The caption bar of a floating pane at `pane`, `caption` pixels tall (no
// taller than the pane).
PaneRect captionBar(const PaneRect& pane, int caption);

// How much of `r` lies under one or more of `taken` (a part under two of
// them counted once), in square pixels.
long long coveredArea(const PaneRect& r, const std::vector<PaneRect>& taken);

// Whether a pane may stay at `r`: on the screen, covering no docked or
// floating pane, and of the main window only its client area.
bool placeIsClear(const PaneRect& r, const PaneRoom& room);

// What a pane at `r`, stacked under the `under` highest floating panes (0:
// on top of them all), covers: of caption bars, the parts of the captions
// of the panes below it that it hides and of its own caption that those
// above it hide (each pane's part counted on its own); of the window's own
// parts (docked panes, toolbars, menu and status bar, borders); and of the
// other floating panes.
struct PaneCover
{
    long long captions = 0;
    long long window = 0;
    long long panes = 0;
};
PaneCover paneCover(const PaneRect& r, const PaneRoom& room, size_t under = 0);

// Where a pane goes: its top-left corner, and how many of the floating
// panes (the highest ones) stand above it: 0 puts it on top.
struct PanePlace
{
    PanePoint at;
    size_t under = 0;
};

// The place for a pane of `width` x `height` that opens. A pane that has a
// place (`wanted`) keeps it, on top, while that place is clear. Otherwise,
// in this order: the free place inside the view nearest to the wanted one
// (or to the view's top-left corner), kept a gap away from its neighbours
// where there is room for that; a free place on the screen beside the
// window (both on top); the place on the screen and height in the stack
// that hide least of the caption bars (none where it can), then under the
// fewest panes, then covering least of the window's parts, then least of
// the other panes, inside the client area before beside the window, then
// nearest. A pane bigger than the client area (or the screen) starts at its
// left or top edge.
PanePlace placePane(const PaneRoom& room, int width, int height, std::optional<PanePoint> wanted = std::nullopt);

// Floating panes that open together (a saved layout opened), each at the
// place it asks for, given in the order they are stacked (the lowest
// first), among the window's parts. Each pane whose place lies on the
// screen and covers none of the window's parts keeps it where it can stand
// among the panes kept before it, on top of them or under the fewest,
// hiding no caption bar and its own hidden by none (a layout does not say
// which pane lay on top); each of the others in turn is placed among them
// as placePane places a pane that opens, so that every caption bar stays in
// sight where the screen has room for that, unless its own place does that
// too and covers no more of the window's parts (it then keeps it). The
// panes' places, in the order given, and the order to stack them in
// (indices, the lowest first). The floating panes of `room` are left out.
struct PaneArrangement
{
    std::vector<PanePoint> at;
    std::vector<size_t> bottomToTop;
};
PaneArrangement arrangePanes(const PaneRoom& room, const std::vector<PaneRect>& asked);
