#include "views/FloatingPane.h"

#include <algorithm>
#include <map>
#include <tuple>

#include <wx/aui/floatpane.h>
#include <wx/display.h>
#include <wx/window.h>

namespace
{
// Distance of a placed pane from the anchor's corner and from its
// neighbours, in pixels.
constexpr int kInset = 24;
constexpr int kGap = 8;

bool overlapsAny(const wxRect& r, const std::vector<wxRect>& occupied)
{
    for (const wxRect& o : occupied)
        if (r.Intersects(o))
            return true;
    return false;
}

// Screen rectangles of the toolbars docked in the window that `manager`
// lays out (those at its edges included: exaggeration, explosion, stereo and
// clipping bars).
std::vector<wxRect> dockedToolbars(wxAuiManager* manager)
{
    std::vector<wxRect> out;
    if (!manager)
        return out;
    const wxAuiPaneInfoArray& panes = manager->GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
    {
        const wxAuiPaneInfo& p = panes[i];
        if (p.IsShown() && p.IsDocked() && p.IsToolbar() && p.window && p.window->IsShownOnScreen())
            out.push_back(p.window->GetScreenRect());
    }
    return out;
}

// Screen rectangles of every floating pane window now shown, whichever
// docking manager owns it, except `own`.
std::vector<wxRect> openFloatingPanes(const wxWindow* own)
{
    std::vector<wxRect> out;
    for (wxWindow* w : wxTopLevelWindows)
        if (w != own && w->IsKindOf(wxCLASSINFO(wxAuiFloatingFrame)) && w->IsShown())
            out.push_back(w->GetScreenRect());
    return out;
}

// Work area (the screen less the desktop's panels) of display `index`, the
// first display when the index is wxNOT_FOUND.
wxRect clientAreaOfDisplay(int index)
{
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}
} // namespace

wxPoint freeFloatingPosition(const wxRect& area, const wxSize& size, const std::vector<wxRect>& occupied,
                             const wxRect& screen, const wxRect& window)
{
    const wxPoint first = area.GetTopLeft() + wxPoint(kInset, kInset);
    std::vector<wxPoint> candidates{first};
    if (!window.IsEmpty())
        candidates.emplace_back(window.GetRight() + 1 + kGap, first.y);
    for (const wxRect& o : occupied)
    {
        candidates.emplace_back(o.GetRight() + 1 + kGap, std::max(o.GetTop(), first.y));
        candidates.emplace_back(std::max(o.GetLeft(), first.x), o.GetBottom() + 1 + kGap);
        candidates.emplace_back(first.x, o.GetBottom() + 1 + kGap);
    }
    // Rows from the top, each from the left.
    std::sort(candidates.begin(), candidates.end(),
              [](const wxPoint& a, const wxPoint& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    for (const wxPoint& c : candidates)
    {
        const wxRect r(c, size);
        if (area.Contains(r) && !overlapsAny(r, occupied))
            return c;
    }
    // A pane too big for the free part of the area may start inside it and
    // reach beyond it (over the bars docked around it) rather than cover
    // another pane.
    for (const wxPoint& c : candidates)
    {
        const wxRect r(c, size);
        if (area.Contains(c) && (screen.IsEmpty() || screen.Contains(r)) && !overlapsAny(r, occupied))
            return c;
    }
    // Failing that, it may stand beside the window: on the screen, no higher
    // than the area's top, and covering of the window only the area (never
    // its menu bar, toolbars or the bars docked around it).
    for (const wxPoint& c : candidates)
    {
        const wxRect r(c, size);
        const wxRect inWindow = window.IsEmpty() ? wxRect() : r.Intersect(window);
        if (c.y >= area.GetTop() && (screen.IsEmpty() || screen.Contains(r)) &&
            (inWindow.IsEmpty() || area.Contains(inWindow)) && !overlapsAny(r, occupied))
            return c;
    }
    // No free place: a cascade, kept inside the area as far as it fits.
    const int step = static_cast<int>(occupied.size()) * kInset;
    wxPoint pos = first + wxPoint(step, step);
    pos.x = std::max(area.GetLeft(), std::min(pos.x, area.GetRight() - size.x));
    pos.y = std::max(area.GetTop(), std::min(pos.y, area.GetBottom() - size.y));
    return pos;
}

wxRect keepInsideArea(const wxRect& window, const wxRect& area, const wxSize& smallest)
{
    wxRect r = window;
    r.width = std::min(std::max(r.width, smallest.x), area.width);
    r.height = std::min(std::max(r.height, smallest.y), area.height);
    r.x = std::max(area.x, std::min(r.x, area.GetRight() + 1 - r.width));
    r.y = std::max(area.y, std::min(r.y, area.GetBottom() + 1 - r.height));
    return r;
}

wxRect workAreaAround(const wxRect& rect)
{
    return clientAreaOfDisplay(wxDisplay::GetFromPoint(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2)));
}

void placeFloatingPaneBeside(wxAuiPaneInfo& pane, const wxWindow* anchor)
{
    if (!pane.IsOk() || !pane.IsFloating() || !anchor || !anchor->IsShownOnScreen())
        return;
    // The window's real size once it exists (its caption bar included).
    wxSize size = pane.frame ? pane.frame->GetSize() : pane.floating_size;
    if (size == wxDefaultSize && pane.window)
        size = pane.window->GetBestSize();
    size.x = std::max(size.x, 0);
    size.y = std::max(size.y, 0);
    const std::vector<wxRect> occupied = openFloatingPanes(pane.frame);
    const wxRect anchorRect = anchor->GetScreenRect();
    // The anchor as far as it lies on the display that shows it.
    const wxRect display = clientAreaOfDisplay(wxDisplay::GetFromWindow(anchor));
    // A place of its own is kept while the pane stays on the screen, clear of
    // the menu bar, the docked toolbars and the other open panes (a layout
    // saved on a bigger screen, or in a window placed elsewhere, may hold
    // one that is not).
    if (pane.floating_pos != wxDefaultPosition)
    {
        const wxRect kept(pane.floating_pos, size);
        if (kept.y >= anchorRect.GetTop() && display.Contains(kept) && !overlapsAny(kept, occupied) &&
            !overlapsAny(kept, dockedToolbars(wxAuiManager::GetManager(const_cast<wxWindow*>(anchor)))))
            return;
    }
    wxRect area = anchorRect.Intersect(display);
    if (area.IsEmpty())
        area = anchorRect;
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(anchor));
    wxPoint pos = freeFloatingPosition(area, size, occupied, display, top ? top->GetScreenRect() : wxRect());
    // Never above the anchor's top: that is where the menu bar and the
    // toolbars are; but a pane taller than the room below it stays on the
    // screen all the same.
    pos.y = std::max(pos.y, anchorRect.GetTop());
    // Only the position is taken: a pane bigger than the screen keeps its
    // size and starts at the screen's left or top edge.
    if (!display.IsEmpty())
        pos = keepInsideArea(wxRect(pos, size), display).GetPosition();
    pane.FloatingPosition(pos);
    if (pane.frame)
        pane.frame->Move(pos);
}

void showFloatingPane(wxAuiManager& manager, wxAuiPaneInfo& pane, bool show, const wxWindow* anchor)
{
    if (!pane.IsOk())
        return;
    // A pane on the screen already stays where it is (where the user may
    // have put it); only a pane that opens is given a place.
    const bool opening = show && !pane.IsShown();
    if (opening)
        placeFloatingPaneBeside(pane, anchor);
    pane.Show(show);
    manager.Update();
    // A pane opened for the first time gets its window only now, with the
    // caption bar added to its size: placed again with that size, it keeps
    // its place unless it turned out to cover another pane.
    if (opening && pane.IsFloating() && pane.frame)
    {
        const wxPoint before = pane.floating_pos;
        placeFloatingPaneBeside(pane, anchor);
        if (pane.floating_pos != before)
            manager.Update();
    }
}

wxSize sizeAroundCentre(wxAuiManager& manager, const wxSize& centre)
{
    // A sash and the borders around a row of docked panes.
    const int rowGap = 8;
    wxAuiDockArt* art = manager.GetArtProvider();
    const int caption = art ? art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE) : 0;
    const int border = art ? art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE) : 0;
    using Row = std::tuple<int, int, int>;
    // Each row's extent across its dock side, and for rows docked left or
    // right the height of the panes stacked in it, captions included.
    std::map<Row, int> rows;
    std::map<Row, int> stacks;
    const wxAuiPaneInfoArray& panes = manager.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
    {
        const wxAuiPaneInfo& pane = panes[i];
        if (!pane.IsShown() || pane.IsFloating() || !pane.window || pane.dock_direction == wxAUI_DOCK_CENTER)
            continue;
        const bool sideways = pane.dock_direction == wxAUI_DOCK_LEFT || pane.dock_direction == wxAUI_DOCK_RIGHT;
        wxSize best = pane.best_size;
        best.IncTo(pane.window->GetBestSize());
        best.IncTo(pane.min_size);
        const Row row = std::make_tuple(pane.dock_direction, pane.dock_layer, pane.dock_row);
        int& extent = rows[row];
        extent = std::max(extent, (sideways ? best.x : best.y) + rowGap);
        if (sideways)
            stacks[row] += best.y + (pane.HasCaption() ? caption : 0) + 2 * border + rowGap;
    }
    wxSize size = centre;
    int tallestSide = 0;
    for (const auto& [row, extent] : rows)
    {
        const int direction = std::get<0>(row);
        if (direction == wxAUI_DOCK_LEFT || direction == wxAUI_DOCK_RIGHT)
        {
            size.x += extent;
            tallestSide = std::max(tallestSide, stacks[row]);
        }
        else
            size.y += extent;
    }
    // The panes docked left and right stand between the rows at the top and
    // the bottom: the window is as tall as the tallest of their stacks needs.
    size.y += std::max(0, tallestSide - centre.y);
    return size;
}

void giveCentreRoom(wxAuiPaneInfo& pane, wxAuiManager& inner, const wxSize& centre)
{
    if (!pane.IsOk())
        return;
    wxSize needed = sizeAroundCentre(inner, centre);
    // Never larger than the screen that shows it (or the main window).
    const wxWindow* shownOn = pane.frame ? static_cast<wxWindow*>(pane.frame)
                                         : (pane.window ? wxGetTopLevelParent(pane.window) : nullptr);
    const wxRect screen = clientAreaOfDisplay(shownOn ? wxDisplay::GetFromWindow(shownOn) : wxNOT_FOUND);
    wxSize around(0, 0);
    if (pane.frame)
        around = pane.frame->GetSize() - pane.frame->GetClientSize();
    if (!screen.IsEmpty())
        needed.DecTo(screen.GetSize() - around);
    wxSize floating = pane.floating_size;
    floating.IncTo(needed);
    pane.FloatingSize(floating);
    wxSize best = pane.best_size;
    best.IncTo(needed);
    pane.BestSize(best);
    if (pane.frame)
    {
        // The frame's border and caption come on top of the window's size.
        wxRect rect = pane.frame->GetRect();
        wxSize frameSize = rect.GetSize();
        frameSize.IncTo(needed + around);
        rect.SetSize(frameSize);
        // A frame grown past the screen's edge moves back onto it.
        if (!screen.IsEmpty())
            rect.SetPosition(keepInsideArea(rect, screen).GetPosition());
        if (rect != pane.frame->GetRect())
        {
            pane.frame->SetSize(rect);
            pane.FloatingPosition(rect.GetPosition());
        }
    }
}
