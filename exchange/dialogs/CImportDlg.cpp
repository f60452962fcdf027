/*
 * Gathers file paths and two options for an import and leaves them in public members for the
 * caller. m_filePaths is the master list and the list control mirrors it, row i showing path i.
 * Adding appends to the array and rebuilds the rows, while removing deletes the same index from
 * both, so the pairing has to hold before rows are removed. Adding and removing also decide
 * whether the flip box can be used, judging by file extensions.
 */
#include "exchange/dialogs/CImportDlg.h"

#include <wx/app.h>

#include <algorithm>
#include <vector>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>

const long CImportDlg::ID_LISTCTRL1 = wxNewId();
const long CImportDlg::ID_BUTTON1 = wxNewId();
const long CImportDlg::ID_BUTTON2 = wxNewId();
const long CImportDlg::ID_BUTTON5 = wxNewId();
const long CImportDlg::ID_CHECKBOX2 = wxNewId();
const long CImportDlg::ID_CHECKBOX1 = wxNewId();
const long CImportDlg::ID_BUTTON3 = wxNewId();
const long CImportDlg::ID_BUTTON4 = wxNewId();

CImportDlg::CImportDlg(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    // Captioned with the program's name, as its other windows are.
    // Resizable, so that paths longer than the list shows can be seen whole.
    Create(parent, id, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), pos, size,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxS("id"));

    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_fileList = new wxListCtrl(this, ID_LISTCTRL1, wxDefaultPosition, wxSize(250, 150), wxLC_REPORT,
                                wxDefaultValidator, wxS("ID_LISTCTRL1"));
    m_fileList->InsertColumn(0, _("Path"), wxLIST_FORMAT_LEFT, PATH_COLUMN_WIDTH);
    // Proportion 1 here and for the enclosing row gives the list the extra space when the dialog
    // is resized; the buttons keep their size.
    top->Add(m_fileList, 1, wxALL | wxEXPAND, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_addButt = new wxButton(this, ID_BUTTON1, _("Add"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                             wxS("ID_BUTTON1"));
    m_removeButt = new wxButton(this, ID_BUTTON2, _("Remove"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("ID_BUTTON2"));
    m_clearButt = new wxButton(this, ID_BUTTON5, _("Clear"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, wxS("ID_BUTTON5"));
    buttons->Add(m_addButt, 0, wxALL | wxEXPAND, 5);
    buttons->Add(m_removeButt, 0, wxALL | wxEXPAND, 5);
    buttons->Add(m_clearButt, 0, wxALL | wxEXPAND, 5);
    top->Add(buttons, 0, wxALL | wxALIGN_TOP, 0);
    main->Add(top, 1, wxALL | wxEXPAND, 5);

    auto* checks = new wxBoxSizer(wxVERTICAL);
    m_corrNormCheck = new wxCheckBox(this, ID_CHECKBOX2, _("Correct normals"), wxDefaultPosition, wxDefaultSize, 0,
                                     wxDefaultValidator, wxS("ID_CHECKBOX2"));
    m_corrNormCheck->SetValue(true);
    m_flipYZCheck = new wxCheckBox(this, ID_CHECKBOX1, _("Flip y-z"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, wxS("ID_CHECKBOX1"));
    m_flipYZCheck->SetValue(true);
    // Disabling leaves the tick in place, so GetValue() still returns true while no surface file
    // is listed.
    m_flipYZCheck->Disable();
    checks->Add(m_corrNormCheck, 0, wxALL, 5);
    checks->Add(m_flipYZCheck, 0, wxALL, 5);
    main->Add(checks, 0, wxALL | wxALIGN_LEFT, 5);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    m_okButt = new wxButton(this, ID_BUTTON3, _("Ok"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            wxS("ID_BUTTON3"));
    m_cancelButt = new wxButton(this, ID_BUTTON4, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("ID_BUTTON4"));
    // Enter therefore cancels by default instead of accepting the list.
    m_cancelButt->SetDefault();
    bottom->Add(m_okButt, 0, wxALL, 5);
    bottom->Add(m_cancelButt, 0, wxALL, 5);
    main->Add(bottom, 0, wxALL | wxALIGN_RIGHT, 5);
    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);

    // The filter is made of description and pattern pairs split by "|". The separators stay
    // outside the translated texts, so a translation cannot drop them.
    m_fileDlg = new wxFileDialog(this, _("Select file"), wxEmptyString, wxEmptyString, _("Surfaces and grids (*.ts;*.mx;*.wrl;*.dxf;*.asc;*.grd)") +
                                     wxS("|*.ts;*.mx;*.wrl;*.dxf;*.asc;*.grd|") + _("All files (*)") + wxS("|*"),
                                 wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE, wxDefaultPosition, wxDefaultSize,
                                 wxS("wxFileDialog"));

    Bind(wxEVT_BUTTON, &CImportDlg::Onm_addButtClick, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &CImportDlg::Onm_removeButtClick, this, ID_BUTTON2);
    Bind(wxEVT_BUTTON, &CImportDlg::Onm_clearButtClick, this, ID_BUTTON5);
    Bind(wxEVT_BUTTON, &CImportDlg::Onm_okButtClick, this, ID_BUTTON3);
    Bind(wxEVT_BUTTON, &CImportDlg::Onm_cancelButtClick, this, ID_BUTTON4);
}

CImportDlg::~CImportDlg() = default;

bool CImportDlg::IsFlipRelevant(const wxString& path)
{
    // GetExt() gives the part after the last dot, without the dot: "mesh.v2.ts" yields "ts" and
    // counts, "height.asc" yields "asc" and does not.
    const wxString ext = wxFileName(path).GetExt();
    return ext == wxS("dxf") || ext == wxS("ts") || ext == wxS("mx");
}

void CImportDlg::FillList()
{
    for (const wxString& path : m_filePaths)
        m_fileList->InsertItem(m_fileList->GetItemCount(), path);
    FitToPaths();
}

void CImportDlg::FitToPaths()
{
    // The column holds the longest path whole (never narrower than at
    // start), and the list grows to show the column without scrolling, up
    // to most of the screen's width; the dialog grows with it.
    int widest = 0;
    for (long i = 0; i < m_fileList->GetItemCount(); ++i)
        widest = std::max(widest, m_fileList->GetTextExtent(m_fileList->GetItemText(i)).x);
    // Four character widths leave room for the cell's margins. With a widest path of 500 and
    // characters 8 wide, the column becomes 532; an empty list falls back to 300.
    const int column = std::max(PATH_COLUMN_WIDTH, widest + 4 * m_fileList->GetCharWidth());
    m_fileList->SetColumnWidth(0, column);
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_fileList);
    const int screen = wxGetDisplaySize().x;
    // GetMetric() can return -1 for an unknown metric, hence the max with 0. Continuing the
    // example with a scroll bar of 17, the list wants 532 + 17 + 32 = 581; a screen 1920 wide caps
    // it at 1440.
    const int listWidth = std::min(column + std::max(scrollBar, 0) + 4 * m_fileList->GetCharWidth(), screen * 3 / 4);
    // The list never shrinks here: once widened, its minimum width stays, and shorter paths change
    // just the column.
    if (listWidth <= m_fileList->GetMinSize().x)
        return;
    // The new minimum must be set first, since the size hints and Fit() are both worked out from
    // it.
    m_fileList->SetMinSize(wxSize(listWidth, m_fileList->GetMinSize().y));
    GetSizer()->SetSizeHints(this);
    Fit();
}

void CImportDlg::EnableFlipIfNeeded()
{
    // This method can only switch the box on; RemoveSelected() is what switches it off again.
    if (m_flipYZCheck->IsEnabled())
        return;
    for (const wxString& path : m_filePaths)
    {
        if (IsFlipRelevant(path))
        {
            m_flipYZCheck->Enable();
            return;
        }
    }
}

void CImportDlg::AddPaths(const wxArrayString& paths)
{
    // FillList() appends the whole array, earlier paths included. With 2 paths held and 3 added,
    // skipping this would show 7 rows for 5 paths. Duplicates are kept as separate entries.
    m_fileList->DeleteAllItems();
    for (const wxString& p : paths)
        m_filePaths.Add(p);
    FillList();
    EnableFlipIfNeeded();
}

void CImportDlg::Onm_addButtClick(wxCommandEvent&)
{
    if (m_fileDlg->ShowModal() == wxID_OK)
    {
        wxArrayString chosen;
        m_fileDlg->GetPaths(chosen);
        AddPaths(chosen);
        return;
    }
    // Reached on cancel; the check then covers paths already in m_filePaths.
    EnableFlipIfNeeded();
}

void CImportDlg::RemoveSelected()
{
    std::vector<long> selected;
    long item = -1;
    // Starting from -1 the search begins at the first row, so the indexes are collected in
    // ascending order.
    while ((item = m_fileList->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
        selected.push_back(item);
    if (!selected.empty())
    {
        // Declining leaves rows, paths and the flip box untouched.
        if (wxMessageBox(_("Remove selected files?"), _("Confirm"), wxYES_NO, nullptr) != wxYES)
            return;
        // Goes from the highest row down so that the remaining indexes stay valid. With rows 1 and
        // 3 selected, deleting 1 first would move row 3 to 2, and the second deletion would hit
        // the former row 4.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        {
            m_fileList->DeleteItem(*it);
            if (*it < static_cast<long>(m_filePaths.size()))
                m_filePaths.RemoveAt(static_cast<size_t>(*it));
        }
    }
    // Judged from the rows still shown, and also run when nothing was selected. An empty list
    // disables the box.
    if (m_flipYZCheck->IsEnabled())
    {
        bool relevant = false;
        for (long i = 0; i < m_fileList->GetItemCount() && !relevant; ++i)
            relevant = IsFlipRelevant(m_fileList->GetItemText(i));
        m_flipYZCheck->Enable(relevant);
    }
}

void CImportDlg::Onm_removeButtClick(wxCommandEvent&)
{
    RemoveSelected();
}

void CImportDlg::Onm_clearButtClick(wxCommandEvent&)
{
    if (m_filePaths.empty())
        return;
    wxMessageDialog ask(this, _("Remove all files?"), _("Confirm"), wxYES_NO | wxICON_QUESTION | wxCENTRE);
    if (ask.ShowModal() != wxID_YES)
        return;
    // Rows and paths are emptied together, which keeps their indexes matched.
    m_fileList->DeleteAllItems();
    m_filePaths.Clear();
}

void CImportDlg::Onm_okButtClick(wxCommandEvent&)
{
    EndModal(wxID_OK);
}

void CImportDlg::Onm_cancelButtClick(wxCommandEvent&)
{
    // Cancelling does not undo edits to m_filePaths; the return code alone tells the caller that
    // the list was not accepted.
    EndModal(wxID_CANCEL);
}
