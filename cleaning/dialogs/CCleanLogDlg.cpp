/*
 * Collects cleaning results as text, shows them modally and writes the same text to disk on
 * request. FormatResult turns each result into a block, and the blocks gather in m_log. ShowLog
 * copies that string into the read-only field just before the modal loop starts, so text appended
 * later appears only at the next ShowLog. Saving takes m_log, not the contents of the field.
 */
#include "cleaning/dialogs/CCleanLogDlg.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <wx/intl.h>
#include <wx/sizer.h>

#include "model/TextDecode.h"
#include "model/WxUtf8.h"

const long CCleanLogDlg::ID_LOGTEXT = wxNewId();
const long CCleanLogDlg::ID_SAVEBUTT = wxNewId();
const long CCleanLogDlg::ID_CLOSEBUTT = wxNewId();

namespace
{
// Relative, so it resolves against the working folder at the moment of saving. The temporary name
// is built from it and lands in the same folder, which matters because rename cannot cross file
// systems.
const char* const kLogFileName = "cleanLog.log";
} // namespace

CCleanLogDlg::CCleanLogDlg(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    Create(parent, id, _("Results"), pos, size, wxDEFAULT_DIALOG_STYLE);
    auto* main = new wxBoxSizer(wxVERTICAL);
    m_logText = new wxTextCtrl(this, ID_LOGTEXT, wxEmptyString, wxDefaultPosition, wxSize(300, 150),
                               wxTE_MULTILINE | wxTE_READONLY);
    main->Add(m_logText, 1, wxALL | wxEXPAND, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_saveButt = new wxButton(this, ID_SAVEBUTT, _("Save log"));
    m_closeButt = new wxButton(this, ID_CLOSEBUTT, _("Close"));
    buttons->Add(m_saveButt, 0, wxALL, 5);
    buttons->Add(m_closeButt, 0, wxALL, 5);
    main->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    SetSizer(main);
    // The window takes the size its contents need, whatever size was passed in, and cannot be
    // shrunk below it.
    main->Fit(this);
    main->SetSizeHints(this);

    Bind(wxEVT_BUTTON, &CCleanLogDlg::Onm_saveButtClick, this, ID_SAVEBUTT);
    Bind(wxEVT_BUTTON, &CCleanLogDlg::Onm_closeButtClick, this, ID_CLOSEBUTT);
}

CCleanLogDlg::~CCleanLogDlg() = default;

wxString CCleanLogDlg::FormatResult(const CleanResult& r)
{
    wxString block = wxS("name: ") + toWx(decodeFileText(r.name)) + wxS("\n");
    block += wxString::Format(wxS("Vertices before cleaning %d\n"), r.verticesBefore);
    block += wxString::Format(wxS("Faces before cleaning %d\n"), r.facesBefore);
    block += wxString::Format(wxS("\t%d vertices merged\n"), r.merged);
    block += wxString::Format(wxS("\t%d degenerated vertices removed\n"), r.degenerateVertices);
    block += wxString::Format(wxS("\t%d duplicated faces removed\n"), r.duplicateFaces);
    block += wxString::Format(wxS("\t%d degenerated faces removed\n"), r.degenerateFaces);
    block += wxString::Format(wxS("\t%d unreferenced vertices removed\n"), r.unreferencedVertices);
    block += wxString::Format(wxS("\t%d zero area faces removed\n"), r.zeroAreaFaces);
    block += wxString::Format(wxS("Vertices after cleaning %d\n"), r.verticesAfter);
    block += wxString::Format(wxS("Faces after cleaning %d\n"), r.facesAfter);
    return block;
}

void CCleanLogDlg::AppendResult(const CleanResult& result)
{
    m_log += FormatResult(result);
}

void CCleanLogDlg::AddResult(const CleanResult& result, bool show)
{
    if (show)
        m_log.clear();
    AppendResult(result);
    if (show)
        ShowLog();
}

void CCleanLogDlg::AddResults(const std::vector<CleanResult>& results)
{
    m_log.clear();
    for (const CleanResult& r : results)
        AppendResult(r);
    ShowLog();
}

void CCleanLogDlg::ShowLog()
{
    m_logText->SetValue(m_log);
    ShowModal();
}

bool CCleanLogDlg::SaveLog(const wxString& text)
{
    const std::string bytes = toUtf8(text);
    // A new file beside the target (never an existing one or a link:
    // O_EXCL), renamed over the target, which replaces a link instead of
    // writing through it.
    std::string tmpPath;
    int fd = -1;
    // Only a name that already exists leads to another try; any other error ends the save at once.
    // Process 4321 tries ".cleanLog.log.tmp4321_0" first, then the same name ending in "_1".
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        tmpPath = std::string(".") + kLogFileName + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
        fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // On success the stream owns the descriptor and fclose closes it; on failure it must still be
    // closed by hand.
    FILE* file = ::fdopen(fd, "wb");
    if (!file)
    {
        ::close(fd);
        ::unlink(tmpPath.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a short write. It also flushes the buffer, so
    // a full disk may show only here.
    ok = std::fclose(file) == 0 && ok;
    // Renaming only a completely written file keeps the previous log intact when an earlier step
    // fails.
    ok = ok && std::rename(tmpPath.c_str(), kLogFileName) == 0;
    if (!ok)
        ::unlink(tmpPath.c_str());
    return ok;
}

void CCleanLogDlg::Onm_saveButtClick(wxCommandEvent&)
{
    // Saving reports nothing, neither success nor failure.
    SaveLog(m_log);
}

void CCleanLogDlg::Onm_closeButtClick(wxCommandEvent&)
{
    // Lets ShowModal in ShowLog return; the dialog object itself stays alive.
    EndModal(wxID_CLOSE);
}
