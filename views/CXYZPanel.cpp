/*
 * Builds a panel with three pairs of label and read-only field, and fills the fields from a scene
 * point. The constructor creates the controls and lays them out, so the pointers SetValues writes
 * through are set from then on. The controls are children of the panel, which destroys them with
 * itself. Values only flow in: nothing is read back from the fields.
 */
#include "views/CXYZPanel.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "model/CStringMod.h"

// Drawn once at program start, so panels that exist together share these ids.
const long CXYZPanel::ID_STATICTEXT1 = wxNewId();
const long CXYZPanel::ID_TEXTCTRL1 = wxNewId();
const long CXYZPanel::ID_STATICTEXT2 = wxNewId();
const long CXYZPanel::ID_TEXTCTRL2 = wxNewId();
const long CXYZPanel::ID_STATICTEXT3 = wxNewId();
const long CXYZPanel::ID_TEXTCTRL3 = wxNewId();

// The position and size passed in are ignored; the size comes from fitting the sizer at the end.
CXYZPanel::CXYZPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    // The native window must exist before it can be the parent of the controls below.
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    // Three rows of two columns fill row by row, so each label has to be added just before its
    // field.
    auto* grid = new wxFlexGridSizer(3, 2, 0, 0);

    const int labelFlags = wxALL | wxALIGN_CENTER_VERTICAL;
    const int fieldFlags = wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;
    m_rLabel = new wxStaticText(this, ID_STATICTEXT1, _("R-Value"), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("ID_STATICTEXT1"));
    grid->Add(m_rLabel, 1, labelFlags, 5);
    m_rText = new wxTextCtrl(this, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
                             wxDefaultValidator, wxS("ID_TEXTCTRL1"));
    grid->Add(m_rText, 1, fieldFlags, 5);
    m_hLabel = new wxStaticText(this, ID_STATICTEXT2, _("H-Value"), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("ID_STATICTEXT2"));
    grid->Add(m_hLabel, 1, labelFlags, 5);
    m_hText = new wxTextCtrl(this, ID_TEXTCTRL2, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
                             wxDefaultValidator, wxS("ID_TEXTCTRL2"));
    grid->Add(m_hText, 1, fieldFlags, 5);
    m_elevationLabel = new wxStaticText(this, ID_STATICTEXT3, _("Elevation"), wxDefaultPosition, wxDefaultSize, 0,
                                        wxS("ID_STATICTEXT3"));
    grid->Add(m_elevationLabel, 1, fieldFlags, 5);
    m_elevationText = new wxTextCtrl(this, ID_TEXTCTRL3, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxTE_READONLY, wxDefaultValidator, wxS("ID_TEXTCTRL3"));
    grid->Add(m_elevationText, 1, fieldFlags, 5);

    outer->Add(grid, 1, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 5);
    // The panel takes ownership of the outer sizer, and with it the grid.
    SetSizer(outer);
    outer->Fit(this);
    outer->SetSizeHints(this);
}

CXYZPanel::~CXYZPanel() = default;

void CXYZPanel::SetValues(const glm::vec3& point)
{
    m_rText->ChangeValue(CStringMod::doubleToString(point.x, 2));
    m_elevationText->ChangeValue(CStringMod::doubleToString(point.y, 2));
    // H grows as z falls: the point (1, 2, -3) shows R 1, elevation 2 and H 3.
    m_hText->ChangeValue(CStringMod::doubleToString(-point.z, 2));
    Update();
}
