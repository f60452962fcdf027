#include "app/CProgressDisplay.h"
#include "model/WxUtf8.h"

#include <algorithm>

#include <wx/time.h>
#include <wx/toplevel.h>

CProgressDisplay::CProgressDisplay(wxWindow* parent) : m_parent(parent) {}

CProgressDisplay::~CProgressDisplay() = default;

void CProgressDisplay::onProgress(const std::string& title, double fraction)
{
    if (fraction < 0.0)
    {
        const bool wasShown = m_dialog != nullptr;
        m_dialog.reset();
        m_startMs = 0;
        if (wasShown)
            ResyncEnabledState();
        return;
    }
    const long long now = wxGetLocalTimeMillis().GetValue();
    if (!m_dialog)
    {
        if (m_startMs == 0)
            m_startMs = now;
        if (now - m_startMs < m_delayMs)
            return;
        m_dialog = std::make_unique<wxProgressDialog>(_("Please wait"), toWx(title), 100, m_parent,
                                                      wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME |
                                                          wxPD_REMAINING_TIME);
    }
    const int percent = std::clamp(static_cast<int>(fraction * 100.0), 0, 99);
    // Update lets the windows repaint (and keeps them from input).
    m_dialog->Update(percent, toWx(title));
    if (shown)
        shown(*m_dialog, percent);
}

void CProgressDisplay::ResyncEnabledState()
{
    // While the dialog was up the other windows were greyed. A window built
    // inside the greyed frame and moved into a window of its own meanwhile
    // (a floating pane placed by a layout that the work read) keeps the
    // greyed state under GTK, although wx reports it enabled: it ignores
    // all input. Switching every enabled top-level window off and on again
    // makes each window inside it take its own state once more.
    for (wxWindow* top : wxTopLevelWindows)
    {
        if (!top->IsThisEnabled() || top->IsBeingDeleted())
            continue;
        top->Disable();
        top->Enable();
    }
}
