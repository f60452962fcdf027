#pragma once
#include "model/CWorldFrame.h"
#include <wx/dialog.h>

class wxButton;
class wxStaticText;
class wxTextCtrl;

// The modal dialog "Enter coordinates": the world coordinates R (easting)
// and H (northing) of one cross-section point. The caller sets the project's
// reference position before showing it and, after the result 1 ("Ok"),
// takes the point in scene coordinates from GetPoint. "Cancel" and the close
// box end it with 0 (the close box with the toolkit's cancel result).
class CManPosEntryDlg : public wxDialog
{
public:
    CManPosEntryDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);
    ~CManPosEntryDlg() override;

    // Scene x and z of the typed R and H through m_world. Valid
    // after the result 1, which needs both fields to start with a number.
    void GetPoint(float& x, float& z) const;
    // The number at the start of the field's text (C number format; what
    // follows it is ignored). False when the text does not start with one.
    static bool LeadingNumber(const wxString& text, double& value);

    void Onm_okButtClick(wxCommandEvent& event);
    void Onm_cancelButtClick(wxCommandEvent& event);

    wxStaticText* m_rLabel = nullptr;
    wxTextCtrl* m_rText = nullptr;
    wxStaticText* m_hLabel = nullptr;
    wxTextCtrl* m_hText = nullptr;
    wxButton* m_okButt = nullptr;
    wxButton* m_cancelButt = nullptr;
    // The project's world frame, set by the caller before ShowModal.
    CWorldFrame m_world;

    static const long ID_STATICTEXT1;
    static const long ID_TEXTCTRL1;
    static const long ID_STATICTEXT2;
    static const long ID_TEXTCTRL2;
    static const long ID_BUTTON1;
    static const long ID_BUTTON2;
};
