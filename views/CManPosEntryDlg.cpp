/*
 * Builds a modal dialog with two numeric text fields and turns what was typed into a scene point.
 * The text stays in the controls: accepting checks that both fields parse and ends the dialog, and
 * GetPoint parses them again when the caller asks. Both steps go through LeadingNumber, so a text
 * that passes the check yields the same number later. The conversion uses m_world, which has to be
 * filled in before GetPoint runs.
 */
#include "views/CManPosEntryDlg.h"
#include "panes/TextFit.h"
#include "model/WxUtf8.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

const long CManPosEntryDlg::ID_STATICTEXT1 = wxNewId();
const long CManPosEntryDlg::ID_TEXTCTRL1 = wxNewId();
const long CManPosEntryDlg::ID_STATICTEXT2 = wxNewId();
const long CManPosEntryDlg::ID_TEXTCTRL2 = wxNewId();
const long CManPosEntryDlg::ID_BUTTON1 = wxNewId();
const long CManPosEntryDlg::ID_BUTTON2 = wxNewId();

// The position and size arguments are ignored; the sizer decides the size.
CManPosEntryDlg::CManPosEntryDlg(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    Create(parent, id, _("Enter coordinates"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, wxS("id"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
    grid->AddGrowableCol(1);
    m_rLabel = new wxStaticText(this, ID_STATICTEXT1, _("R"), wxDefaultPosition, wxDefaultSize, 0, wxS("ID_STATICTEXT1"));
    grid->Add(m_rLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_rText = new wxTextCtrl(this, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, wxS("ID_TEXTCTRL1"));
    grid->Add(m_rText, 1, wxALL | wxEXPAND, 5);
    m_hLabel = new wxStaticText(this, ID_STATICTEXT2, _("H"), wxDefaultPosition, wxDefaultSize, 0, wxS("ID_STATICTEXT2"));
    grid->Add(m_hLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_hText = new wxTextCtrl(this, ID_TEXTCTRL2, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, wxS("ID_TEXTCTRL2"));
    grid->Add(m_hText, 1, wxALL | wxEXPAND, 5);
    main->Add(grid, 1, wxALL | wxEXPAND, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_okButt = new wxButton(this, ID_BUTTON1, _("Ok"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            wxS("ID_BUTTON1"));
    buttons->Add(m_okButt, 0, wxALL, 5);
    m_cancelButt = new wxButton(this, ID_BUTTON2, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("ID_BUTTON2"));
    buttons->Add(m_cancelButt, 0, wxALL, 5);
    main->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    // The fields take whole UTM coordinates; the dialog is wide enough for
    // the title bar to show its whole title.
    fitWidthToText(m_rText, wxS("-9999999.99"));
    fitWidthToText(m_hText, wxS("-9999999.99"));
    // A width of -1 by height leaves the height to the sizer. This minimum and the field widths
    // must be set before Fit, which computes the dialog size from them.
    main->SetMinSize(wxSize(titleBarWidth(this), -1));
    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);

    Bind(wxEVT_BUTTON, &CManPosEntryDlg::Onm_okButtClick, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &CManPosEntryDlg::Onm_cancelButtClick, this, ID_BUTTON2);
    // The filter restricts which characters can be typed, not whether they form a number, so the
    // Ok handler still has to parse.
    m_rText->SetValidator(wxTextValidator(wxFILTER_NUMERIC));
    m_hText->SetValidator(wxTextValidator(wxFILTER_NUMERIC));
}

CManPosEntryDlg::~CManPosEntryDlg() = default;

bool CManPosEntryDlg::LeadingNumber(const wxString& text, double& value)
{
    const std::string s = toUtf8(text);
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so a stale ERANGE would reject a
    // good number.
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    // "12.5abc" gives 12.5 with end at "abc"; "-" leaves end at the start and fails; "1e999"
    // overflows and fails. On failure value keeps its old content.
    if (end == s.c_str() || errno == ERANGE || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

void CManPosEntryDlg::GetPoint(float& x, float& z) const
{
    // A field that does not parse counts as 0, since the results are not checked here.
    double r = 0.0, h = 0.0;
    LeadingNumber(m_rText->GetValue(), r);
    LeadingNumber(m_hText->GetValue(), h);
    // Narrowed to float only after the conversion: near 5800000 a float moves in steps of 0.5.
    x = static_cast<float>(m_world.sceneX(r));
    z = static_cast<float>(m_world.sceneZ(h));
}

void CManPosEntryDlg::Onm_okButtClick(wxCommandEvent&)
{
    // Both fields must start with a number; an empty field, or text such as
    // "-" or "e" alone that the filter lets through, holds no coordinate.
    double r = 0.0, h = 0.0;
    if (!LeadingNumber(m_rText->GetValue(), r) || !LeadingNumber(m_hText->GetValue(), h))
    {
        wxMessageBox(_("No coordinates specified."), _("Error"), wxOK | wxICON_INFORMATION, this);
        // The dialog stays open with the typed text intact.
        return;
    }
    EndModal(1);
}

void CManPosEntryDlg::Onm_cancelButtClick(wxCommandEvent&)
{
    EndModal(0);
}
