#pragma once

#include <memory>
#include <string>

#include <wx/progdlg.h>
#include <wx/stopwatch.h>
#include <wx/window.h>

#include "cleaning/CleanProgress.h"

// Shows the progress of a cleaning run in a progress dialog with a "Cancel"
// button, over the window that started the run. Short runs show nothing:
// the dialog appears once the run has taken longer than the delay. Each
// update lets the dialog handle its events (its "Cancel" included), at most
// every 50 ms so the engine is not slowed down; "Cancel" makes the next
// update answer false. The dialog goes when this object does.
class CCleanProgressDisplay : public CleanProgress
{
public:
    CCleanProgressDisplay(wxWindow* parent, const wxString& title, long delayMs);
    ~CCleanProgressDisplay() override;

    bool update(double done, const std::string& layer) override;

    // True once the user asked to stop.
    bool cancelled() const { return m_cancelled; }

private:
    wxWindow* m_parent;
    wxString m_title;
    long m_delayMs;
    wxStopWatch m_watch;
    long m_lastShown = 0;
    bool m_cancelled = false;
    std::unique_ptr<wxProgressDialog> m_dialog;
};
