#include "views/FloatingPane.h"

#include <algorithm>
#include <map>
#include <tuple>

#include <wx/aui/floatpane.h>
#include <wx/display.h>
#include <wx/window.h>

#include "model/PanePlacement.h"

namespace
{
PaneRect paneRect(const wxRect& r) { return PaneRect{r.x, r.y, r.width, r.height}; }

// Screen rectangles of the panes docked in the window that `manager` lays
// out, its centre pane excepted: the toolbars and bars at its edges and the
// docked panes such as the object tree, each with its caption and border,
// stretched across `client` along its edge: the room beside a short row of
// toolbars is part of the dock, where a toolbar may move or wrap to.
void addDockedPanes(wxAuiManager* manager, const wxRect& client, std::vector<PaneRect>& out)
{
    if (!manager || !manager->GetManagedWindow())
        return;
    const wxWindow* managed = manager->GetManagedWindow();
    const wxAuiPaneInfoArray& panes = manager->GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
    {
        const wxAuiPaneInfo& p = panes[i];
        if (!p.IsShown() || !p.IsDocked() || p.dock_direction == wxAUI_DOCK_CENTER || !p.window ||
            !p.window->IsShownOnScreen())
            continue;
        wxRect rect = p.rect;
        if (rect.IsEmpty())
            rect = p.window->GetRect();
        wxRect onScreen(managed->ClientToScreen(rect.GetPosition()), rect.GetSize());
        if (p.dock_direction == wxAUI_DOCK_TOP || p.dock_direction == wxAUI_DOCK_BOTTOM)
        {
            onScreen.x = client.x;
            onScreen.width = client.width;
        }
        else
        {
            onScreen.y = client.y;
            onScreen.height = client.height;
        }
        out.push_back(paneRect(onScreen));
    }
}

// Screen rectangles of every floating pane window now shown, whichever
// docking manager owns it, except `own`.
void addOpenFloatingPanes(const wxWindow* own, std::vector<PaneRect>& out)
{
    for (wxWindow* w : wxTopLevelWindows)
        if (w != own && w->IsKindOf(wxCLASSINFO(wxAuiFloatingFrame)) && w->IsShown())
            out.push_back(paneRect(w->GetScreenRect()));
}

// Work area (the screen less the desktop's panels) of display `index`, the
// first display when the index is wxNOT_FOUND.
wxRect clientAreaOfDisplay(int index)
{
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}
} // namespace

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
    wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(anchor));
    if (!top)
        return;
    PaneRoom room;
    const wxRect screen = clientAreaOfDisplay(wxDisplay::GetFromWindow(anchor));
    room.screen = paneRect(screen);
    room.window = paneRect(top->GetScreenRect());
    const wxRect client = wxRect(top->ClientToScreen(wxPoint(0, 0)), top->GetClientSize()).Intersect(screen);
    // A pane opens in the view it works on while it can.
    room.view = paneRect(anchor->GetScreenRect().Intersect(client));
    room.client = paneRect(client);
    wxAuiManager* manager = wxAuiManager::GetManager(top);
    addDockedPanes(manager ? manager : wxAuiManager::GetManager(const_cast<wxWindow*>(anchor)), client, room.docked);
    addOpenFloatingPanes(pane.frame, room.floating);
    // The docking manager records the screen's corner as the place of a
    // pane it has not shown yet: that is no place of its own.
    std::optional<PanePoint> wanted;
    if (pane.floating_pos != wxDefaultPosition && pane.floating_pos != wxPoint(0, 0))
        wanted = PanePoint{pane.floating_pos.x, pane.floating_pos.y};
    const PanePoint at = placePane(room, std::max(size.x, 0), std::max(size.y, 0), wanted);
    const wxPoint pos(at.x, at.y);
    if (pos == pane.floating_pos && (!pane.frame || pane.frame->GetPosition() == pos))
        return;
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
