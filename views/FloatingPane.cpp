#include "views/FloatingPane.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/window.h>

namespace
{
// Distance of a placed pane from the anchor's corner, in pixels.
constexpr int kInset = 24;
} // namespace

void placeFloatingPaneBeside(wxAuiPaneInfo& pane, const wxWindow* anchor)
{
    if (!pane.IsOk() || !pane.IsFloating() || !anchor || !anchor->IsShownOnScreen())
        return;
    const wxPoint corner = anchor->GetScreenPosition();
    if (pane.floating_pos != wxDefaultPosition && pane.floating_pos.y >= corner.y)
        return;
    wxPoint pos = corner + wxPoint(kInset, kInset);
    // The pane stays on the display that shows the anchor, as far as it fits.
    const int index = wxDisplay::GetFromWindow(anchor);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    wxSize size = pane.floating_size;
    if (size == wxDefaultSize && pane.window)
        size = pane.window->GetBestSize();
    pos.x = std::max(area.GetLeft(), std::min(pos.x, area.GetRight() - std::max(size.x, 0)));
    pos.y = std::max(area.GetTop(), std::min(pos.y, area.GetBottom() - std::max(size.y, 0)));
    // Never above the anchor's top: that is where the menu bar and the
    // toolbars are.
    pos.y = std::max(pos.y, corner.y);
    pane.FloatingPosition(pos);
}

void showFloatingPane(wxAuiManager& manager, wxAuiPaneInfo& pane, bool show, const wxWindow* anchor)
{
    if (!pane.IsOk())
        return;
    if (show)
        placeFloatingPaneBeside(pane, anchor);
    pane.Show(show);
    manager.Update();
}
