#include "views/CToolbarRowFlow.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include <wx/aui/aui.h>
#include <wx/window.h>

std::vector<int> CToolbarRowFlow::Rows(const std::vector<Bar>& bars, int available)
{
    std::vector<int> rows;
    rows.reserve(bars.size());
    int row = -1;
    int used = 0;
    int home = INT_MIN;
    for (const Bar& bar : bars)
    {
        if (bar.homeRow != home)
        {
            // Every home row starts afresh, below the rows the home rows
            // before it filled.
            home = bar.homeRow;
            row = std::max(row + 1, bar.homeRow);
            used = 0;
        }
        else if (used > 0 && used + bar.width > available)
        {
            ++row;
            used = 0;
        }
        rows.push_back(row);
        used += bar.width;
    }
    return rows;
}

CToolbarRowFlow::CToolbarRowFlow(wxAuiManager& manager)
    : m_manager(manager), m_alive(std::make_shared<CToolbarRowFlow*>(this))
{
    // Every layout (a pane shown or hidden, a layout loaded, a bar dragged,
    // a new size) ends in the manager drawing the window.
    std::weak_ptr<CToolbarRowFlow*> alive = m_alive;
    m_manager.Bind(wxEVT_AUI_RENDER, [alive](wxAuiManagerEvent& event) {
        if (auto flow = alive.lock())
            (*flow)->FlowLater();
        event.Skip();
    });
    if (wxWindow* window = m_manager.GetManagedWindow())
        window->Bind(wxEVT_SIZE, [alive](wxSizeEvent& event) {
            if (auto flow = alive.lock())
                (*flow)->FlowLater();
            event.Skip();
        });
}

CToolbarRowFlow::~CToolbarRowFlow() = default;

void CToolbarRowFlow::FlowLater()
{
    wxWindow* window = m_manager.GetManagedWindow();
    if (m_pending || m_flowing || !window)
        return;
    m_pending = true;
    std::weak_ptr<CToolbarRowFlow*> alive = m_alive;
    window->CallAfter([alive] {
        if (auto flow = alive.lock())
        {
            (*flow)->m_pending = false;
            (*flow)->Flow();
        }
    });
}

namespace
{
// A toolbar docked at the top or bottom, with what the flow needs of it.
struct Docked
{
    wxAuiPaneInfo* pane;
    int homeRow;
    int width;
};

bool horizontalDock(int direction) { return direction == wxAUI_DOCK_TOP || direction == wxAUI_DOCK_BOTTOM; }
} // namespace

bool CToolbarRowFlow::Flow()
{
    wxWindow* window = m_manager.GetManagedWindow();
    if (m_flowing || !window)
        return false;
    wxAuiDockArt* art = m_manager.GetArtProvider();
    const int gripper = art ? art->GetMetric(wxAUI_DOCKART_GRIPPER_SIZE) : 0;
    const int border = art ? art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE) : 0;
    const int clientWidth = window->GetClientSize().x;

    // The toolbars of each dock (direction and layer), and the width that
    // the rows docked left and right in outer layers take from the window.
    std::map<std::pair<int, int>, std::vector<Docked>> docks;
    std::map<std::tuple<int, int, int>, int> sideRows;
    wxAuiPaneInfoArray& panes = m_manager.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
    {
        wxAuiPaneInfo& pane = panes[i];
        if (!pane.IsShown() || !pane.IsDocked() || !pane.window)
            continue;
        if (!horizontalDock(pane.dock_direction))
        {
            if (pane.dock_direction != wxAUI_DOCK_CENTER)
            {
                int& width = sideRows[std::make_tuple(pane.dock_direction, pane.dock_layer, pane.dock_row)];
                width = std::max(width, pane.rect.width);
            }
            continue;
        }
        if (!pane.IsToolbar())
            continue;
        auto known = m_placements.find(pane.name);
        if (known == m_placements.end() || known->second.givenRow != pane.dock_row)
            known = m_placements.insert_or_assign(pane.name, Placement{pane.dock_row, pane.dock_row}).first;
        // What the manager gives the bar: its best width, its gripper and
        // its border on both sides.
        const int best = pane.best_size.x > 0 ? pane.best_size.x : pane.window->GetBestSize().x;
        const int width = best + (pane.HasGripper() ? gripper : 0) + (pane.HasBorder() ? 2 * border : 0);
        docks[{pane.dock_direction, pane.dock_layer}].push_back(Docked{&pane, known->second.homeRow, width});
    }

    bool changed = false;
    for (auto& [dock, bars] : docks)
    {
        int available = clientWidth;
        for (const auto& [side, width] : sideRows)
            if (std::get<1>(side) > dock.second)
                available -= width;
        // In their order: home row, the row they stand in now (bars that
        // wrapped keep their order), then left to right.
        std::stable_sort(bars.begin(), bars.end(), [](const Docked& a, const Docked& b) {
            return std::make_tuple(a.homeRow, a.pane->dock_row, a.pane->rect.x, a.pane->dock_pos) <
                   std::make_tuple(b.homeRow, b.pane->dock_row, b.pane->rect.x, b.pane->dock_pos);
        });
        std::vector<Bar> slots;
        for (const Docked& bar : bars)
            slots.push_back(Bar{bar.homeRow, bar.width});
        const std::vector<int> rows = Rows(slots, available);
        bool rowsChanged = false;
        for (size_t i = 0; i < bars.size(); ++i)
            rowsChanged = rowsChanged || bars[i].pane->dock_row != rows[i];
        if (!rowsChanged)
            continue;
        // Each row's bars from its left end in their order; the manager
        // places them side by side.
        int position = 0;
        for (size_t i = 0; i < bars.size(); ++i)
        {
            position = (i > 0 && rows[i] == rows[i - 1]) ? position + 1 : 0;
            bars[i].pane->dock_row = rows[i];
            bars[i].pane->dock_pos = position;
            m_placements[bars[i].pane->name].givenRow = rows[i];
        }
        changed = true;
    }
    if (changed)
    {
        m_flowing = true;
        m_manager.Update();
        m_flowing = false;
    }
    return changed;
}
