#include "views/CToolBar.h"

#include <wx/sizer.h>

CToolBar::CToolBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
    // Bound handlers come before the class's own table, so this one stands
    // in for the bar's size handler.
    Bind(wxEVT_SIZE, &CToolBar::OnSize, this);
}

void CToolBar::OnSize(wxSizeEvent&)
{
    int x = 0;
    int y = 0;
    GetClientSize(&x, &y);
    // Stretching items show only while the bar has room for all its tools
    // at their smallest, as in the toolkit's bar.
    const bool cramped = (x >= y && m_absoluteMinSize.x > x) || (y > x && m_absoluteMinSize.y > y);
    for (size_t i = 0; i < m_items.GetCount(); ++i)
    {
        wxAuiToolBarItem& item = m_items.Item(i);
        wxSizerItem* sizerItem = item.GetSizerItem();
        if (!sizerItem || item.GetProportion() <= 0 || sizerItem->IsShown() != cramped)
            continue;
        sizerItem->Show(!cramped);
        sizerItem->SetProportion(cramped ? 0 : item.GetProportion());
    }
    if (m_sizer)
        m_sizer->SetDimension(0, 0, x, y);
    Refresh(false);
    // The bar's idle handler tidies its overflow button after the sizing.
    QueueEvent(new wxIdleEvent);
}
