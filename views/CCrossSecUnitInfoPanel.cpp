/*
 * Builds a pane of two titled boxes stacked vertically, one around a text field and the other
 * around a bitmap combo box, and sizes the pane to fit them. Selecting a combo entry reaches a
 * handler that does nothing, so the pane has no behaviour of its own.
 */
#include "views/CCrossSecUnitInfoPanel.h"

#include <wx/bmpcbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

const long CCrossSecUnitInfoPanel::ID_TEXTCTRL3 = wxNewId();
const long CCrossSecUnitInfoPanel::ID_BITMAPCOMBOBOX1 = wxNewId();

// The position and size arguments are ignored; the pane's size comes from its sizer.
CCrossSecUnitInfoPanel::CCrossSecUnitInfoPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    auto* main = new wxBoxSizer(wxVERTICAL);

    auto* strat = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Stratigraphy"));
    // Controls in a static box sizer take the static box as their parent, and that box is a child
    // of this panel, so destroying the panel destroys them too.
    m_stratigraphyText = new wxTextCtrl(strat->GetStaticBox(), ID_TEXTCTRL3, wxEmptyString, wxDefaultPosition,
                                        wxDefaultSize, 0, wxDefaultValidator, wxS("ID_TEXTCTRL3"));
    strat->Add(m_stratigraphyText, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    main->Add(strat, 0, wxALL | wxEXPAND, 5);

    auto* geometry = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Data from geometry"));
    m_geometryCombo = new wxBitmapComboBox(geometry->GetStaticBox(), ID_BITMAPCOMBOBOX1, wxEmptyString,
                                           wxDefaultPosition, wxSize(200, -1), 0, nullptr, 0, wxDefaultValidator,
                                           wxS("ID_BITMAPCOMBOBOX1"));
    geometry->Add(m_geometryCombo, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    main->Add(geometry, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);

    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);

    Bind(wxEVT_COMBOBOX, &CCrossSecUnitInfoPanel::OnGeometrySelect, this, ID_BITMAPCOMBOBOX1);
}

CCrossSecUnitInfoPanel::~CCrossSecUnitInfoPanel() = default;

void CCrossSecUnitInfoPanel::OnGeometrySelect(wxCommandEvent&)
{
    // Choosing a geometry here changes nothing else.
}
