#pragma once
// Where a floating pane opens: a place in the main window where it covers no
// toolbar, no docked pane and no other open floating pane while the window
// has such room; else one beside the window on the screen that covers none
// of them either; else the place that covers least: least of the window's
// own bars, docked panes and menu bar (which stay where they are), then
// least of the other floating panes (which a click brings to the front or a
// drag moves). All rectangles are in screen pixels; no window system is
// involved.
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
    // The other open floating panes.
    std::vector<PaneRect> floating;
};

// Free space left between a placed pane and its neighbours, in pixels; a
// pane opens this far inside the client area's top-left corner.
constexpr int kPaneGap = 8;
constexpr int kPaneInset = 24;

// How much of `r` lies under one or more of `taken` (a part under two of
// them counted once), in square pixels.
long long coveredArea(const PaneRect& r, const std::vector<PaneRect>& taken);

// Whether a pane may stay at `r`: on the screen, covering no docked or
// floating pane, and of the main window only its client area.
bool placeIsClear(const PaneRect& r, const PaneRoom& room);

// What a pane at `r` covers: of the window's own parts (docked panes,
// toolbars, menu and status bar, borders), and of the other floating panes.
struct PaneCover
{
    long long window = 0;
    long long panes = 0;
};
PaneCover paneCover(const PaneRect& r, const PaneRoom& room);

// The top-left corner for a pane of `width` x `height`. A pane that has a
// place (`wanted`) keeps it while that place is clear. Otherwise, in this
// order: the free place inside the view nearest to the wanted one (or to
// the view's top-left corner), kept a gap away from its
// neighbours where there is room for that; a free place on the screen
// beside the window; the place on the screen that covers least of the
// window's parts, then least of the other panes, inside the client area
// before beside the window, then nearest. A pane bigger than the client
// area (or the screen) starts at its left or top edge.
PanePoint placePane(const PaneRoom& room, int width, int height, std::optional<PanePoint> wanted = std::nullopt);
