#pragma once

#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/string.h>
#include <wx/textctrl.h>

#include "cleaning/CleanResult.h"

// The modal dialog "Results" that shows what a cleaning run did: one block
// of eleven lines per cleaned layer. "Save log" writes the text to
// "cleanLog.log" in the current working folder; "Close" ends the dialog.
// The cleaning dialogs create one per run, fill and show it, and destroy it.
class CCleanLogDlg : public wxDialog
{
public:
    CCleanLogDlg(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
    ~CCleanLogDlg() override;

    // With show set: empties the log text, appends the result's block, puts
    // the text into the field and shows the dialog modally (returns when it
    // is closed). Without: only appends the block.
    void AddResult(const CleanResult& result, bool show);
    // Appends the result's block to the log text; nothing else.
    void AppendResult(const CleanResult& result);
    // Empties the log text, appends every result's block in order, puts the
    // text into the field and shows the dialog modally.
    void AddResults(const std::vector<CleanResult>& results);

    // The block of one result: "name: " and the name, the counts before,
    // the six step counts (each line indented by a tab) and the counts
    // after, each line ending with a line break. A name that is not valid
    // UTF-8 is read as Windows-1252.
    static wxString FormatResult(const CleanResult& result);
    // Writes the text as UTF-8 to "cleanLog.log" in the current working
    // folder, replacing the file (never writing through a symbolic link:
    // the text goes to a new file that is then renamed over the name).
    // False, and nothing changed, when it cannot be written.
    static bool SaveLog(const wxString& text);

    void Onm_saveButtClick(wxCommandEvent& event);
    void Onm_closeButtClick(wxCommandEvent& event);

    // The log text; the text field shows a copy of it.
    wxString m_log;
    wxTextCtrl* m_logText = nullptr;
    wxButton* m_saveButt = nullptr;
    wxButton* m_closeButt = nullptr;

    static const long ID_LOGTEXT;
    static const long ID_SAVEBUTT;
    static const long ID_CLOSEBUTT;

private:
    // Puts the log text into the field and shows the dialog modally.
    void ShowLog();
};
