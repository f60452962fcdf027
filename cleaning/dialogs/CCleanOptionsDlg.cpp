/*
 * Builds the cleaning option controls and turns their state into a CleanParam. CreateOptions and
 * CreateButtons hand back sizers that the caller must place, and CreateOptions has to run before
 * anything that reads the boxes or fields. From then on the check box handlers keep the two value
 * fields and "Select all" in step with the seven options. ReadParam takes the current state
 * straight from the controls, so no second copy of the options has to be kept up to date.
 */
#include "cleaning/dialogs/CCleanOptionsDlg.h"
#include "model/WxUtf8.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include <wx/intl.h>
#include <wx/stattext.h>

// The ids are drawn once at program start and shared by all instances. That causes no clash,
// because each dialog binds its handlers on itself.
const long CCleanOptionsDlg::ID_MERGECHECK = wxNewId();
const long CCleanOptionsDlg::ID_RADIUSTEXT = wxNewId();
const long CCleanOptionsDlg::ID_DEGVERTCHECK = wxNewId();
const long CCleanOptionsDlg::ID_DUPFACECHECK = wxNewId();
const long CCleanOptionsDlg::ID_DEGFACECHECK = wxNewId();
const long CCleanOptionsDlg::ID_UNREFVERTCHECK = wxNewId();
const long CCleanOptionsDlg::ID_ZEROAREACHECK = wxNewId();
const long CCleanOptionsDlg::ID_REDUCECHECK = wxNewId();
const long CCleanOptionsDlg::ID_FINALSIZETEXT = wxNewId();
const long CCleanOptionsDlg::ID_SELECTALLCHECK = wxNewId();
const long CCleanOptionsDlg::ID_CLEANBUTT = wxNewId();
const long CCleanOptionsDlg::ID_EXITBUTT = wxNewId();

CCleanOptionsDlg::CCleanOptionsDlg() = default;

CCleanOptionsDlg::~CCleanOptionsDlg() = default;

// The controls become children of this dialog, so its window must exist before the call.
// m_selectAllCheck is created here but is not part of the returned grid.
wxSizer* CCleanOptionsDlg::CreateOptions()
{
    wxWindow* const parent = this;
    auto check = [parent](long id, const wxString& label) {
        return new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator);
    };
    // A value field 50 pixels wide with its label after it.
    auto field = [parent](long id, const wxString& value, const wxString& label, wxTextCtrl*& text) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // text refers to the caller's member pointer: the call stores the new field there, while
        // the row around it goes into the grid.
        text = new wxTextCtrl(parent, id, value, wxDefaultPosition, wxSize(50, -1));
        row->Add(text, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
        row->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
        return row;
    };

    // The grid fills row by row, two cells each. Seven options use 14 of the 16 cells, so the last
    // row stays empty.
    auto* grid = new wxFlexGridSizer(8, 2, 0, 0);
    m_mergeCheck = check(ID_MERGECHECK, _("Merge vertices"));
    grid->Add(m_mergeCheck, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    grid->Add(field(ID_RADIUSTEXT, wxS("0.01"), _("radius"), m_radiusText), 0, wxALL | wxALIGN_CENTER_VERTICAL, 0);
    m_degVertCheck = check(ID_DEGVERTCHECK, _("Remove degenerated vertices"));
    m_dupFaceCheck = check(ID_DUPFACECHECK, _("Remove duplicated faces"));
    m_degFaceCheck = check(ID_DEGFACECHECK, _("Remove degenerated faces"));
    m_unrefVertCheck = check(ID_UNREFVERTCHECK, _("Remove unreferenced vertices"));
    m_zeroAreaCheck = check(ID_ZEROAREACHECK, _("Remove zero area faces"));
    for (wxCheckBox* box : {m_degVertCheck, m_dupFaceCheck, m_degFaceCheck, m_unrefVertCheck, m_zeroAreaCheck})
    {
        grid->Add(box, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
        // Fills the second column; without it the next box would slide up beside this one.
        grid->AddSpacer(0);
    }
    m_reduceCheck = check(ID_REDUCECHECK, _("Reduce face count"));
    grid->Add(m_reduceCheck, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    grid->Add(field(ID_FINALSIZETEXT, wxS("50.0"), _("% final size"), m_finalSizeText), 0, wxALL | wxALIGN_CENTER_VERTICAL,
              0);
    m_selectAllCheck = check(ID_SELECTALLCHECK, _("Select all"));

    Bind(wxEVT_CHECKBOX, &CCleanOptionsDlg::Onm_mergeCheckClick, this, ID_MERGECHECK);
    Bind(wxEVT_CHECKBOX, &CCleanOptionsDlg::Onm_reduceCheckClick, this, ID_REDUCECHECK);
    // These five options have no value field, so one handler that only refreshes "Select all"
    // serves them.
    for (long option : {ID_DEGVERTCHECK, ID_DUPFACECHECK, ID_DEGFACECHECK, ID_UNREFVERTCHECK, ID_ZEROAREACHECK})
        Bind(wxEVT_CHECKBOX, &CCleanOptionsDlg::OnOptionCheckClick, this, option);
    Bind(wxEVT_CHECKBOX, &CCleanOptionsDlg::Onm_selectAllCheckClick, this, ID_SELECTALLCHECK);
    return grid;
}

// Binds only the exit button; m_cleanButt gets its label here but no handler.
wxSizer* CCleanOptionsDlg::CreateButtons(const wxString& cleanLabel)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_cleanButt = new wxButton(this, ID_CLEANBUTT, cleanLabel);
    m_exitButt = new wxButton(this, ID_EXITBUTT, _("Exit"));
    buttons->Add(m_cleanButt, 0, wxALL, 5);
    buttons->Add(m_exitButt, 0, wxALL, 5);
    Bind(wxEVT_BUTTON, &CCleanOptionsDlg::Onm_exitButtClick, this, ID_EXITBUTT);
    return buttons;
}

// k must be 0 to 6 and is not checked. Loops over the options rely on this table, so a new option
// needs an entry here and a higher bound in both loops.
wxCheckBox* CCleanOptionsDlg::Option(int k) const
{
    wxCheckBox* const options[7] = {m_mergeCheck,     m_degVertCheck,  m_dupFaceCheck, m_degFaceCheck,
                                    m_unrefVertCheck, m_zeroAreaCheck, m_reduceCheck};
    return options[k];
}

void CCleanOptionsDlg::Onm_mergeCheckClick(wxCommandEvent&)
{
    m_radiusText->Enable(m_mergeCheck->GetValue());
    UpdateSelectAll();
}

void CCleanOptionsDlg::Onm_reduceCheckClick(wxCommandEvent&)
{
    m_finalSizeText->Enable(m_reduceCheck->GetValue());
    UpdateSelectAll();
}

void CCleanOptionsDlg::UpdateSelectAll()
{
    bool all = true;
    for (int k = 0; k < 7; ++k)
        all = all && Option(k)->GetValue();
    // SetValue sends no check box event, so Onm_selectAllCheckClick does not run. If it did,
    // unticking one option would clear the other six.
    m_selectAllCheck->SetValue(all);
}

void CCleanOptionsDlg::OnOptionCheckClick(wxCommandEvent&)
{
    UpdateSelectAll();
}

void CCleanOptionsDlg::Onm_selectAllCheckClick(wxCommandEvent&)
{
    const bool on = m_selectAllCheck->GetValue();
    for (int k = 0; k < 7; ++k)
        Option(k)->SetValue(on);
    // Setting the boxes from code runs none of their handlers, so the fields have to be switched
    // here as well.
    m_radiusText->Enable(on);
    m_finalSizeText->Enable(on);
}

void CCleanOptionsDlg::Onm_exitButtClick(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}

bool CCleanOptionsDlg::LeadingNumber(const wxString& text, double& value)
{
    const std::string s = toUtf8(text);
    const char* p = s.c_str();
    const char* const end = p + s.size();
    // The cast matters because isspace is undefined for negative values, which bytes of non-ASCII
    // characters can be where char is signed.
    while (p < end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // from_chars takes a minus sign but no plus sign.
    if (p + 1 < end && *p == '+' && p[1] != '-')
        ++p;
    double v = 0.0;
    // The decimal separator is a point in every locale, so "0,5" reads as 0. Exponents count:
    // "1e2" gives 100, while "1e400" is out of range and fails. "inf" parses without an error,
    // hence the extra check for a finite value.
    const auto res = std::from_chars(p, end, v, std::chars_format::general);
    if (res.ec != std::errc() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

CleanParam CCleanOptionsDlg::ReadParam() const
{
    CleanParam p;
    p.mergeVertices = m_mergeCheck->GetValue();
    p.removeDegenerateVertices = m_degVertCheck->GetValue();
    p.removeDuplicateFaces = m_dupFaceCheck->GetValue();
    p.removeDegenerateFaces = m_degFaceCheck->GetValue();
    p.removeUnreferencedVertices = m_unrefVertCheck->GetValue();
    p.removeZeroAreaFaces = m_zeroAreaCheck->GetValue();
    p.reduceFaces = m_reduceCheck->GetValue();
    double radius = 0.0;
    double finalSize = 0.0;
    // The numbers are filled in even when their step is unticked, so mergeVertices and reduceFaces
    // decide whether they matter. A text such as "abc" becomes 0.0.
    p.mergeRadius = LeadingNumber(m_radiusText->GetValue(), radius) ? radius : 0.0;
    p.finalSizePercent = LeadingNumber(m_finalSizeText->GetValue(), finalSize) ? finalSize : 0.0;
    return p;
}
