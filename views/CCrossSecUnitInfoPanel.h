#pragma once
#include <wx/panel.h>

class wxBitmapComboBox;
class wxCommandEvent;
class wxTextCtrl;

// Pane "Cross section information" of the cross-section viewer: the name of
// a unit's stratum ("Stratigraphy") and the geometry it was cut from ("Data
// from geometry"). Nothing fills the two controls; the viewer keeps the pane
// hidden unless a stored layout shows it.
class CCrossSecUnitInfoPanel : public wxPanel
{
public:
    CCrossSecUnitInfoPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize);
    ~CCrossSecUnitInfoPanel() override;

    void OnGeometrySelect(wxCommandEvent& event);

    wxTextCtrl* m_stratigraphyText = nullptr;
    wxBitmapComboBox* m_geometryCombo = nullptr;

    static const long ID_TEXTCTRL3;
    static const long ID_BITMAPCOMBOBOX1;
};
