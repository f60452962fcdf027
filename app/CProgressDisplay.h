#pragma once
#include <functional>
#include <memory>
#include <string>

#include <wx/progdlg.h>

// The window's view of long work (CProgress): a progress dialog over the
// main window, shown once the work has run for a moment (short work shows
// nothing) and closed when it ends. Each update lets the windows repaint,
// so the program does not look frozen; the dialog keeps input away from
// the other windows meanwhile.
class CProgressDisplay
{
public:
    explicit CProgressDisplay(wxWindow* parent);
    ~CProgressDisplay();
    CProgressDisplay(const CProgressDisplay&) = delete;
    CProgressDisplay& operator=(const CProgressDisplay&) = delete;

    // Receives CProgress's reports (its sink).
    void onProgress(const std::string& title, double fraction);

    // Whether the dialog is up (work running past the delay).
    bool isShowing() const { return m_dialog != nullptr; }
    // Time the work runs before the dialog shows (milliseconds).
    void setShowDelay(int milliseconds) { m_delayMs = milliseconds; }
    // Called after every update of the shown dialog with its percentage.
    std::function<void(wxProgressDialog& dialog, int percent)> shown;

private:
    // Gives every window that takes input its enabled look and input back
    // after the dialog closed (see the definition).
    static void ResyncEnabledState();

    wxWindow* m_parent;
    std::unique_ptr<wxProgressDialog> m_dialog;
    long long m_startMs = 0;
    int m_delayMs = 400;
};
