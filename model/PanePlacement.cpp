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

PaneRect captionBar(const PaneRect& pane, int caption)
{
    return PaneRect{pane.x, pane.y, pane.width, std::max(0, std::min(caption, pane.height))};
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

std::vector<PaneRect> captionBars(const PaneRoom& room)
{
    std::vector<PaneRect> bars;
    for (const PaneRect& pane : room.floating)
        bars.push_back(captionBar(pane, room.caption));
    return bars;
}

// What a pane at `r` hides of caption bars at every height in the stack:
// element k for the pane under the k highest floating panes.
std::vector<long long> hiddenAtEachHeight(const PaneRect& r, const PaneRoom& room,
                                          const std::vector<PaneRect>& captions)
{
    const size_t n = room.floating.size();
    const PaneRect own = captionBar(r, room.caption);
    std::vector<long long> hidden(n + 1, 0);
    // Under k panes: the captions of the n - k panes below it, and its own
    // under the k panes above it.
    long long below = 0;
    for (size_t i = 0; i < n; ++i)
        below += r.intersection(captions[i]).area();
    long long above = 0;
    for (size_t k = 0; k <= n; ++k)
    {
        if (k > 0)
        {
            const size_t moved = n - k; // from below the pane to above it
            below -= r.intersection(captions[moved]).area();
            above += own.intersection(room.floating[moved]).area();
        }
        hidden[k] = below + above;
    }
    return hidden;
}
} // namespace

PaneCover paneCover(const PaneRect& r, const PaneRoom& room, size_t under)
{
    const std::vector<long long> hidden = hiddenAtEachHeight(r, room, captionBars(room));
    return PaneCover{hidden[std::min(under, hidden.size() - 1)], coveredArea(r, windowParts(room)),
                     coveredArea(r, room.floating)};
}

PanePlace placePane(const PaneRoom& room, int width, int height, std::optional<PanePoint> wanted)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (wanted && placeIsClear(PaneRect{wanted->x, wanted->y, width, height}, room))
        return PanePlace{*wanted, 0};
    const PaneRect& view = room.view.empty() ? room.client : room.view;
    const PanePoint target = wanted ? *wanted : PanePoint{view.x + kPaneInset, view.y + kPaneInset};

    // Inside the view.
    std::vector<PaneRect> taken = room.docked;
    taken.insert(taken.end(), room.floating.begin(), room.floating.end());
    const Search inside{taken, width, height, target};
    if (!view.empty())
        for (int gap : {kPaneGap, 0})
            if (std::optional<PanePoint> p = inside.nearestFree(view, gap))
                return PanePlace{*p, 0};

    // Beside the window, clear of its menu bar and borders as well. The
    // other panes' caption bars guide the search below: a pane that must
    // cover others can stand just below or beside their captions, or with
    // its own caption just above a pane that stands above it.
    const std::vector<PaneRect> parts = windowParts(room);
    const std::vector<PaneRect> captions = captionBars(room);
    std::vector<PaneRect> all = parts;
    all.insert(all.end(), room.floating.begin(), room.floating.end());
    std::vector<PaneRect> guides{room.client, view};
    guides.insert(guides.end(), captions.begin(), captions.end());
    for (const PaneRect& pane : room.floating)
        guides.push_back(PaneRect{pane.x, pane.y - room.caption, pane.width, room.caption});
    const Search beside{all, width, height, target, guides};
    if (!room.screen.empty())
        for (int gap : {kPaneGap, 0})
            if (std::optional<PanePoint> p = beside.nearestFree(room.screen, gap))
                return PanePlace{*p, 0};

    // Nowhere free: every caption kept in sight first, the pane on top of
    // the others where that allows, under as few as it must otherwise; then
    // the place that covers least.
    struct Best
    {
        PanePlace place;
        long long captions;
        long long window;
        long long panes;
        bool outside;
        long long distance;
        bool operator<(const Best& b) const
        {
            if (captions != b.captions)
                return captions < b.captions;
            if (place.under != b.place.under)
                return place.under < b.place.under;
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
        return PanePlace{target, 0};
    for (const PanePoint& p : beside.candidates(bounds))
    {
        const PaneRect r{p.x, p.y, width, height};
        const std::vector<long long> hidden = hiddenAtEachHeight(r, room, captions);
        // Under the fewest panes that hide least.
        const size_t under =
            static_cast<size_t>(std::min_element(hidden.begin(), hidden.end()) - hidden.begin());
        if (best && (hidden[under] > best->captions ||
                     (hidden[under] == best->captions && under > best->place.under)))
            continue;
        const Best b{PanePlace{p, under},
                     hidden[under],
                     coveredArea(r, parts),
                     coveredArea(r, room.floating),
                     !room.client.contains(r),
                     beside.distance(p)};
        if (!best || b < *best)
            best = b;
    }
    return best->place;
}

PaneArrangement arrangePanes(const PaneRoom& room, const std::vector<PaneRect>& asked)
{
    PaneArrangement out;
    out.at.resize(asked.size());
    const std::vector<PaneRect> parts = windowParts(room);
    const PaneRect& bounds = room.screen.empty() ? room.client : room.screen;
    // The stack, the lowest first, of the panes placed so far, and which
    // pane each one is.
    PaneRoom stack = room;
    stack.floating.clear();
    std::vector<size_t> order;
    auto insert = [&](size_t pane, const PaneRect& r, size_t under) {
        const size_t height = order.size() - under;
        order.insert(order.begin() + static_cast<long>(height), pane);
        stack.floating.insert(stack.floating.begin() + static_cast<long>(height), r);
    };
    // The fewest panes of the stack r can lie under where it hides no
    // caption and no caption hides its own; none where it cannot.
    auto clearUnder = [&](const PaneRect& r) -> std::optional<size_t> {
        const std::vector<long long> hidden = hiddenAtEachHeight(r, stack, captionBars(stack));
        const auto free = std::find(hidden.begin(), hidden.end(), 0);
        if (free == hidden.end())
            return std::nullopt;
        return static_cast<size_t>(free - hidden.begin());
    };
    // Each pane whose place lies on the screen and covers none of the
    // window's parts keeps it, on top of the panes kept before it or under
    // the fewest of them, where it hides no caption and no caption hides
    // its own. (A layout does not say which pane lay on top.)
    std::vector<bool> kept(asked.size(), false);
    for (size_t i = 0; i < asked.size(); ++i)
    {
        const PaneRect& r = asked[i];
        if (!bounds.contains(r) || coveredArea(r, parts) > 0)
            continue;
        const std::optional<size_t> under = clearUnder(r);
        if (!under)
            continue;
        kept[i] = true;
        out.at[i] = PanePoint{r.x, r.y};
        insert(i, r, *under);
    }
    // The others in turn, each placed among them as a pane that opens. One
    // whose own place lies on the screen and can keep every caption in
    // sight keeps it, unless the new place does that too and covers less
    // of the window's parts.
    for (size_t i = 0; i < asked.size(); ++i)
        if (!kept[i])
        {
            const PaneRect& r = asked[i];
            PanePlace place = placePane(stack, r.width, r.height, PanePoint{r.x, r.y});
            if (bounds.contains(r))
            {
                const std::optional<size_t> under = clearUnder(r);
                const PaneCover fresh =
                    paneCover(PaneRect{place.at.x, place.at.y, r.width, r.height}, stack, place.under);
                if (under && (fresh.captions > 0 || coveredArea(r, parts) <= fresh.window))
                    place = PanePlace{PanePoint{r.x, r.y}, *under};
            }
            out.at[i] = place.at;
            insert(i, PaneRect{place.at.x, place.at.y, r.width, r.height}, place.under);
        }
    out.bottomToTop = order;
    return out;
}
