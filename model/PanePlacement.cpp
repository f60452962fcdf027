#include "model/PanePlacement.h"

#include <algorithm>
#include <limits>

PaneRect PaneRect::intersection(const PaneRect& r) const
{
    const int left = std::max(x, r.x);
    const int top = std::max(y, r.y);
    const int w = std::min(right(), r.right()) - left;
    const int h = std::min(bottom(), r.bottom()) - top;
    if (w <= 0 || h <= 0)
        return PaneRect{};
    return PaneRect{left, top, w, h};
}

long long coveredArea(const PaneRect& r, const std::vector<PaneRect>& taken)
{
    std::vector<PaneRect> parts;
    for (const PaneRect& t : taken)
    {
        const PaneRect part = r.intersection(t);
        if (!part.empty())
            parts.push_back(part);
    }
    if (parts.empty())
        return 0;
    if (parts.size() == 1)
        return parts.front().area();
    // The parts' edges cut r into cells; a cell counts once when any part
    // holds it.
    std::vector<int> xs, ys;
    for (const PaneRect& p : parts)
    {
        xs.insert(xs.end(), {p.x, p.right()});
        ys.insert(ys.end(), {p.y, p.bottom()});
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    long long sum = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j)
        {
            const PaneRect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            for (const PaneRect& p : parts)
                if (p.contains(cell))
                {
                    sum += cell.area();
                    break;
                }
        }
    return sum;
}

namespace
{
PaneRect grown(const PaneRect& r, int by) { return PaneRect{r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// The parts of the main window outside its client area: menu bar, status
// bar and borders.
std::vector<PaneRect> windowFrame(const PaneRoom& room)
{
    std::vector<PaneRect> out;
    const PaneRect& w = room.window;
    const PaneRect& c = room.client;
    if (w.empty())
        return out;
    if (c.empty())
        return {w};
    const PaneRect strips[] = {
        {w.x, w.y, w.width, c.y - w.y},
        {w.x, c.bottom(), w.width, w.bottom() - c.bottom()},
        {w.x, c.y, c.x - w.x, c.height},
        {c.right(), c.y, w.right() - c.right(), c.height},
    };
    for (const PaneRect& s : strips)
    {
        const PaneRect part = s.intersection(w);
        if (!part.empty())
            out.push_back(part);
    }
    return out;
}

// Positions along one axis where a pane of `length` may start inside
// [from, to): the ends, the target, and every place where the pane's near or
// far edge meets an edge of something taken, with or without the gap. The
// best place of every search below lies on one of these in both axes.
std::vector<int> starts(int from, int to, int length, int target, const std::vector<std::pair<int, int>>& edges)
{
    const int last = to - length;
    if (last <= from)
        return {from};
    std::vector<int> out{from, last, target};
    for (const auto& [lo, hi] : edges)
        for (int gap : {0, kPaneGap})
            out.insert(out.end(), {lo - gap - length, hi + gap, lo, hi - length});
    out.erase(std::remove_if(out.begin(), out.end(), [&](int p) { return p < from || p > last; }), out.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

struct Search
{
    const std::vector<PaneRect>& taken;
    int width;
    int height;
    PanePoint target;
    // Rectangles whose edges are tried as well, covering nothing.
    std::vector<PaneRect> guides = {};

    long long distance(const PanePoint& p) const
    {
        const long long dx = p.x - target.x, dy = p.y - target.y;
        return dx * dx + dy * dy;
    }

    std::vector<PanePoint> candidates(const PaneRect& bounds) const
    {
        std::vector<std::pair<int, int>> xEdges, yEdges;
        for (const std::vector<PaneRect>* list : {&taken, &guides})
            for (const PaneRect& t : *list)
            {
                xEdges.emplace_back(t.x, t.right());
                yEdges.emplace_back(t.y, t.bottom());
            }
        const std::vector<int> xs = starts(bounds.x, bounds.right(), width, target.x, xEdges);
        const std::vector<int> ys = starts(bounds.y, bounds.bottom(), height, target.y, yEdges);
        std::vector<PanePoint> out;
        out.reserve(xs.size() * ys.size());
        for (int y : ys)
            for (int x : xs)
                out.push_back(PanePoint{x, y});
        return out;
    }

    bool free(const PanePoint& p, int gap) const
    {
        const PaneRect r{p.x, p.y, width, height};
        for (const PaneRect& t : taken)
            if (r.intersects(gap ? grown(t, gap) : t))
                return false;
        return true;
    }

    // The free place in `bounds` nearest to the target.
    std::optional<PanePoint> nearestFree(const PaneRect& bounds, int gap) const
    {
        std::optional<PanePoint> best;
        if (width > bounds.width || height > bounds.height)
            return best;
        for (const PanePoint& p : candidates(bounds))
            if (free(p, gap) && (!best || distance(p) < distance(*best)))
                best = p;
        return best;
    }
};
} // namespace

bool placeIsClear(const PaneRect& r, const PaneRoom& room)
{
    const PaneRect& bounds = room.screen.empty() ? room.client : room.screen;
    if (!bounds.contains(r))
        return false;
    for (const std::vector<PaneRect>* list : {&room.docked, &room.floating})
        for (const PaneRect& t : *list)
            if (r.intersects(t))
                return false;
    for (const PaneRect& f : windowFrame(room))
        if (r.intersects(f))
            return false;
    return true;
}

namespace
{
std::vector<PaneRect> windowParts(const PaneRoom& room)
{
    std::vector<PaneRect> parts = room.docked;
    const std::vector<PaneRect> frame = windowFrame(room);
    parts.insert(parts.end(), frame.begin(), frame.end());
    return parts;
}
} // namespace

PaneCover paneCover(const PaneRect& r, const PaneRoom& room)
{
    return PaneCover{coveredArea(r, windowParts(room)), coveredArea(r, room.floating)};
}

PanePoint placePane(const PaneRoom& room, int width, int height, std::optional<PanePoint> wanted)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (wanted && placeIsClear(PaneRect{wanted->x, wanted->y, width, height}, room))
        return *wanted;
    const PaneRect& view = room.view.empty() ? room.client : room.view;
    const PanePoint target = wanted ? *wanted : PanePoint{view.x + kPaneInset, view.y + kPaneInset};

    // Inside the view.
    std::vector<PaneRect> taken = room.docked;
    taken.insert(taken.end(), room.floating.begin(), room.floating.end());
    const Search inside{taken, width, height, target};
    if (!view.empty())
        for (int gap : {kPaneGap, 0})
            if (std::optional<PanePoint> p = inside.nearestFree(view, gap))
                return *p;

    // Beside the window, clear of its menu bar and borders as well.
    const std::vector<PaneRect> parts = windowParts(room);
    std::vector<PaneRect> all = parts;
    all.insert(all.end(), room.floating.begin(), room.floating.end());
    const Search beside{all, width, height, target, {room.client, view}};
    if (!room.screen.empty())
        for (int gap : {kPaneGap, 0})
            if (std::optional<PanePoint> p = beside.nearestFree(room.screen, gap))
                return *p;

    // Nowhere free: the place that covers least.
    struct Best
    {
        PanePoint at;
        long long window;
        long long panes;
        bool outside;
        long long distance;
        bool operator<(const Best& b) const
        {
            if (window != b.window)
                return window < b.window;
            if (panes != b.panes)
                return panes < b.panes;
            if (outside != b.outside)
                return !outside;
            return distance < b.distance;
        }
    };
    std::optional<Best> best;
    const PaneRect bounds = room.screen.empty() ? room.client : room.screen;
    if (bounds.empty())
        return target;
    for (const PanePoint& p : beside.candidates(bounds))
    {
        const PaneRect r{p.x, p.y, width, height};
        const Best b{p, coveredArea(r, parts), coveredArea(r, room.floating), !room.client.contains(r),
                     beside.distance(p)};
        if (!best || b < *best)
            best = b;
    }
    return best->at;
}
