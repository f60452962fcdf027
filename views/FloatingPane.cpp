#include "views/FloatingPane.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include <wx/aui/floatpane.h>
#include <wx/display.h>
#include <wx/window.h>

#include "model/PanePlacement.h"

#ifdef __WXGTK__
// Last: the X11 headers define macros (None, Status) that clash with names
// above.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#endif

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

namespace
{
// The caption bar's height of a floating pane's window: from its top edge
// down to its contents.
int captionHeight(const wxWindow* paneFrame)
{
    return paneFrame->ClientToScreen(wxPoint(0, 0)).y - paneFrame->GetScreenPosition().y;
}

// The windows given, in the order the X server stacks them (the lowest
// first), as the window manager's frames stand where one runs; in the
// order given where that cannot be told.
std::vector<wxWindow*> inStackingOrder(std::vector<wxWindow*> windows)
{
#ifdef __WXGTK__
    GdkDisplay* gdk = gdk_display_get_default();
    if (!gdk || !GDK_IS_X11_DISPLAY(gdk) || windows.size() < 2)
        return windows;
    Display* display = GDK_DISPLAY_XDISPLAY(gdk);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // The child of the root window that holds each window: the window
    // itself, or the frame a window manager put it into.
    std::map<Window, wxWindow*> byChild;
    for (wxWindow* w : windows)
    {
        GdkWindow* native = gtk_widget_get_window(w->GetHandle());
        if (!native)
            return windows;
        Window x = gdk_x11_window_get_xid(native);
        for (;;)
        {
            if (!XQueryTree(display, x, &root, &parent, &children, &count))
                return windows;
            if (children)
                XFree(children);
            if (parent == root || parent == 0)
                break;
            x = parent;
        }
        byChild[x] = w;
    }
    if (byChild.size() != windows.size() ||
        !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return windows;
    std::vector<wxWindow*> out;
    for (unsigned int i = 0; i < count; ++i)
        if (auto hit = byChild.find(children[i]); hit != byChild.end())
            out.push_back(hit->second);
    if (children)
        XFree(children);
    return out.size() == windows.size() ? out : windows;
#else
    return windows;
#endif
}

// What a floating pane is placed among in the window that holds `anchor`:
// the screen, the window, its client area and the view `anchor`, the
// panes docked in the window and the floating pane windows open now, as
// they are stacked, except those in `except`. `open` (when given) gets
// every floating pane window open now, those in `except` included, the
// lowest first. False when there is no such window on the screen.
bool roomAround(const wxWindow* anchor, const std::vector<const wxWindow*>& except, PaneRoom& room,
                std::vector<wxWindow*>* open = nullptr)
{
    if (!anchor || !anchor->IsShownOnScreen())
        return false;
    wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(anchor));
    if (!top)
        return false;
    const wxRect screen = clientAreaOfDisplay(wxDisplay::GetFromWindow(anchor));
    room.screen = paneRect(screen);
    room.window = paneRect(top->GetScreenRect());
    const wxRect client = wxRect(top->ClientToScreen(wxPoint(0, 0)), top->GetClientSize()).Intersect(screen);
    // A pane opens in the view it works on while it can.
    room.view = paneRect(anchor->GetScreenRect().Intersect(client));
    room.client = paneRect(client);
    wxAuiManager* manager = wxAuiManager::GetManager(top);
    addDockedPanes(manager ? manager : wxAuiManager::GetManager(const_cast<wxWindow*>(anchor)), client, room.docked);
    std::vector<wxWindow*> shown;
    for (wxWindow* w : wxTopLevelWindows)
        if (w->IsKindOf(wxCLASSINFO(wxAuiFloatingFrame)) && w->IsShown())
            shown.push_back(w);
    shown = inStackingOrder(shown);
    // Every pane window has a caption bar of the same height (a window not
    // laid out yet tells none).
    int caption = 0;
    for (wxWindow* w : shown)
    {
        caption = std::max(caption, captionHeight(w));
        if (std::find(except.begin(), except.end(), w) == except.end())
            room.floating.push_back(paneRect(w->GetScreenRect()));
    }
    if (caption > 0)
        room.caption = caption;
    if (open)
        *open = std::move(shown);
    return true;
}

// The size a floating pane takes on the screen: its window's, caption bar
// included, once it has one.
wxSize paneSize(const wxAuiPaneInfo& pane)
{
    wxSize size = pane.frame ? pane.frame->GetSize() : pane.floating_size;
    if (size == wxDefaultSize && pane.window)
        size = pane.window->GetBestSize();
    return wxSize(std::max(size.x, 0), std::max(size.y, 0));
}

// The place a pane asks for: the docking manager records the screen's
// corner as the place of a pane it has not shown yet, which is no place of
// its own.
std::optional<PanePoint> askedPlace(const wxAuiPaneInfo& pane)
{
    if (pane.floating_pos == wxDefaultPosition || pane.floating_pos == wxPoint(0, 0))
        return std::nullopt;
    return PanePoint{pane.floating_pos.x, pane.floating_pos.y};
}

void movePane(wxAuiPaneInfo& pane, const PanePoint& at)
{
    const wxPoint pos(at.x, at.y);
    if (pos == pane.floating_pos && (!pane.frame || pane.frame->GetPosition() == pos))
        return;
    pane.FloatingPosition(pos);
    if (pane.frame)
        pane.frame->Move(pos);
}
} // namespace

void placeFloatingPaneBeside(wxAuiPaneInfo& pane, const wxWindow* anchor)
{
    PaneRoom room;
    std::vector<wxWindow*> others;
    if (!pane.IsOk() || !pane.IsFloating() || !roomAround(anchor, {pane.frame}, room, &others))
        return;
    others.erase(std::remove(others.begin(), others.end(), pane.frame), others.end());
    const wxSize size = paneSize(pane);
    const PanePlace place = placePane(room, size.x, size.y, askedPlace(pane));
    movePane(pane, place.at);
    // Under the panes that would hide its caption: they go back on top.
    if (pane.frame && place.under > 0 && place.under <= others.size())
    {
        std::vector<wxWindow*> order{pane.frame};
        order.insert(order.end(), others.end() - static_cast<long>(place.under), others.end());
        stackWindows(order);
    }
}

std::vector<wxWindow*> arrangeFloatingPanes(const std::vector<wxAuiPaneInfo*>& panes, const wxWindow* anchor)
{
    std::vector<wxWindow*> windows;
    std::map<wxWindow*, wxAuiPaneInfo*> paneOf;
    for (wxAuiPaneInfo* pane : panes)
        if (pane->IsOk() && pane->IsShown() && pane->IsFloating() && pane->frame && pane->frame->IsShown())
        {
            windows.push_back(pane->frame);
            paneOf[pane->frame] = pane;
        }
    PaneRoom room;
    std::vector<wxWindow*> open;
    if (windows.empty() || !roomAround(anchor, {windows.begin(), windows.end()}, room, &open))
        return {};
    // As they are stacked now, the lowest first (every pane's window is a
    // floating frame that is shown, so each one is among those open).
    windows.clear();
    for (wxWindow* w : open)
        if (paneOf.count(w))
            windows.push_back(w);
    std::vector<PaneRect> asked;
    for (wxWindow* w : windows)
    {
        const wxAuiPaneInfo& pane = *paneOf[w];
        const wxSize size = paneSize(pane);
        // A pane with no place of its own asks for none that is clear.
        const PanePoint at = askedPlace(pane).value_or(PanePoint{room.screen.x - size.x, room.screen.y - size.y});
        asked.push_back(PaneRect{at.x, at.y, size.x, size.y});
    }
    const PaneArrangement arranged = arrangePanes(room, asked);
    std::vector<wxWindow*> stacked;
    for (size_t i : arranged.bottomToTop)
    {
        movePane(*paneOf[windows[i]], arranged.at[i]);
        stacked.push_back(windows[i]);
    }
    return stacked;
}

void stackWindows(const std::vector<wxWindow*>& bottomToTop)
{
#ifdef __WXGTK__
    // Raised one after another without being activated: the window the
    // user works in keeps the keyboard.
    for (wxWindow* w : bottomToTop)
        if (GdkWindow* native = w ? gtk_widget_get_window(w->GetHandle()) : nullptr)
            gdk_window_raise(native);
#else
    for (wxWindow* w : bottomToTop)
        w->Raise();
#endif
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
