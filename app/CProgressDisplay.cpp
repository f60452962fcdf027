#include "app/CProgressDisplay.h"

#include <algorithm>

#include <wx/time.h>

CProgressDisplay::CProgressDisplay(wxWindow* parent) : m_parent(parent) {}

CProgressDisplay::~CProgressDisplay() = default;

void CProgressDisplay::onProgress(const std::string& title, double fraction)
{
    if (fraction < 0.0)
    {
        m_dialog.reset();
        m_startMs = 0;
        return;
    }
    const long long now = wxGetLocalTimeMillis().GetValue();
    if (!m_dialog)
    {
        if (m_startMs == 0)
            m_startMs = now;
        if (now - m_startMs < m_delayMs)
            return;
        m_dialog = std::make_unique<wxProgressDialog>(_("Please wait"), wxString::FromUTF8(title), 100, m_parent,
                                                      wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME |
                                                          wxPD_REMAINING_TIME);
    }
    const int percent = std::clamp(static_cast<int>(fraction * 100.0), 0, 99);
    // Update lets the windows repaint (and keeps them from input).
    m_dialog->Update(percent, wxString::FromUTF8(title));
    if (shown)
        shown(*m_dialog, percent);
}
