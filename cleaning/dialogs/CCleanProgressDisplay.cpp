#include "cleaning/dialogs/CCleanProgressDisplay.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>

#include "model/TextDecode.h"
#include "model/WxUtf8.h"

namespace
{
// Steps of the progress bar.
constexpr int kRange = 1000;
// Least time between two updates of the dialog.
constexpr long kUpdateEveryMs = 50;
} // namespace

CCleanProgressDisplay::CCleanProgressDisplay(wxWindow* parent, const wxString& title, long delayMs)
    : m_parent(parent), m_title(title), m_delayMs(delayMs)
{
    m_watch.Start();
}

CCleanProgressDisplay::~CCleanProgressDisplay() = default;

bool CCleanProgressDisplay::update(double done, const std::string& layer)
{
    if (m_cancelled)
        return false;
    const long now = m_watch.Time();
    if (!m_dialog && now < m_delayMs)
        return true;
    if (m_dialog && now - m_lastShown < kUpdateEveryMs)
        return true;
    const wxString message =
        wxString::Format(_("Cleaning %s"), toWx(decodeFileText(layer)));
    const int value = std::clamp(static_cast<int>(std::lround(done * kRange)), 0, kRange - 1);
    if (!m_dialog)
        m_dialog = std::make_unique<wxProgressDialog>(m_title, message, kRange, m_parent,
                                                      wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME |
                                                          wxPD_REMAINING_TIME);
    m_lastShown = now;
    // The bar stays below its end: reaching it would end the dialog's
    // cancellable state.
    if (!m_dialog->Update(value, message))
        m_cancelled = true;
    return !m_cancelled;
}
