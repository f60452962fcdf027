/*
 * Moves an axis gizmo's corner and three axis colours between the gizmo and the pane's controls.
 * LoadGizmo reads the gizmo into the controls; ApplySettings writes the controls to the gizmo and
 * passes the colours on to the configuration. User events only raise m_changed, which the button
 * handler tests before applying, and both transfers lower it again. The gizmo pointer has to be
 * set before LoadGizmo, because without it both transfers return at once and leave the flag as it
 * was.
 */
#include "view3d/OGLIncludes.h"
#include "panes/CStdCoordSysGizmoPanel.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "model/CConfiguration.h"
#include "panes/ColourSettingText.h"
#include "view3d/CStandardCoordSysGizmo.h"

const long CStdCoordSysGizmoPanel::ID_CORNERRADIO = wxNewId();
const long CStdCoordSysGizmoPanel::ID_XCOLOUR = wxNewId();
const long CStdCoordSysGizmoPanel::ID_YCOLOUR = wxNewId();
const long CStdCoordSysGizmoPanel::ID_ZCOLOUR = wxNewId();
const long CStdCoordSysGizmoPanel::ID_APPLYBUTT = wxNewId();

namespace
{
// Index of the "Not shown" entry in the radio box, so the two must move together.
constexpr int kNotShown = 4;
} // namespace

CStdCoordSysGizmoPanel::CStdCoordSysGizmoPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    // The panel window has to exist before the controls below can name it as their parent.
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    auto* top = new wxBoxSizer(wxVERTICAL);

    // The order is part of the contract: the selected index goes to the gizmo unchanged, so
    // "Bottom left corner" is corner 2.
    const wxString corners[5] = {_("Top left corner"), _("Top right corner"), _("Bottom left corner"),
                                 _("Bottom right corner"), _("Not shown")};
    m_cornerRadio = new wxRadioBox(this, ID_CORNERRADIO, _("Position"), wxDefaultPosition, wxDefaultSize, 5,
                                   corners, 1, wxRA_SPECIFY_COLS);
    m_cornerRadio->SetSelection(2);
    top->Add(m_cornerRadio, 0, wxALL | wxEXPAND, 5);

    auto* colourBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Colour"));
    wxWindow* box = colourBox->GetStaticBox();
    auto addPicker = [&](long pickerId, const wxColour& colour, const wxString& label) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* picker = new wxColourPickerCtrl(box, pickerId, colour);
        row->Add(picker, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
        row->Add(new wxStaticText(box, wxID_ANY, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
        colourBox->Add(row, 0, wxALL, 2);
        return picker;
    };
    m_xColour = addPicker(ID_XCOLOUR, wxColour(255, 0, 0), _("x-axis"));
    m_yColour = addPicker(ID_YCOLOUR, wxColour(0, 255, 0), _("y-axis"));
    m_zColour = addPicker(ID_ZCOLOUR, wxColour(0, 0, 255), _("z-axis"));
    top->Add(colourBox, 0, wxALL | wxEXPAND, 5);

    m_applyButt = new wxButton(this, ID_APPLYBUTT, _("Apply"));
    m_applyButt->SetDefault();
    top->Add(m_applyButt, 0, wxALL | wxALIGN_RIGHT, 5);

    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);

    m_applyButt->Bind(wxEVT_BUTTON, &CStdCoordSysGizmoPanel::Onm_applyButtClick, this);
    m_cornerRadio->Bind(wxEVT_RADIOBOX, &CStdCoordSysGizmoPanel::Onm_cornerRadioSelect, this);
    for (wxColourPickerCtrl* picker : {m_xColour, m_yColour, m_zColour})
        picker->Bind(wxEVT_COLOURPICKER_CHANGED, &CStdCoordSysGizmoPanel::OnAxisColourChanged, this);
}

CStdCoordSysGizmoPanel::~CStdCoordSysGizmoPanel() = default;

void CStdCoordSysGizmoPanel::LoadGizmo()
{
    if (!m_gizmo)
        return;
    // The gizmo's corner is read only while it is shown; a hidden gizmo selects entry 4 whatever
    // corner it holds.
    m_cornerRadio->SetSelection(m_gizmo->isShown() ? m_gizmo->getCorner() : kNotShown);
    // Sorted by the gizmo's axis index: 0 is x, 1 is y, 2 is z.
    wxColourPickerCtrl* pickers[3] = {m_xColour, m_yColour, m_zColour};
    for (int axis = 0; axis < 3; ++axis)
    {
        int r = 0, g = 0, b = 0;
        m_gizmo->getAxisColour(axis, r, g, b);
        pickers[axis]->SetColour(wxColour(r, g, b));
    }
    m_changed = false;
}

void CStdCoordSysGizmoPanel::ApplySettings()
{
    if (!m_gizmo)
        return;
    m_gizmo->setCorner(m_cornerRadio->GetSelection());
    const wxColour x = m_xColour->GetColour();
    const wxColour y = m_yColour->GetColour();
    const wxColour z = m_zColour->GetColour();
    m_gizmo->setXAxisColour(x.Red(), x.Green(), x.Blue());
    m_gizmo->setYAxisColour(y.Red(), y.Green(), y.Blue());
    m_gizmo->setZAxisColour(z.Red(), z.Green(), z.Blue());
    // The colours outlive the run as settings; the corner stays a setting
    // of the program settings pane.
    if (m_config)
    {
        // The same colour objects went to the gizmo above, so both hold equal values. Without a
        // configuration the gizmo still changes.
        m_config->xAxisColour = colourSettingText(x);
        m_config->yAxisColour = colourSettingText(y);
        m_config->zAxisColour = colourSettingText(z);
    }
    m_changed = false;
}

void CStdCoordSysGizmoPanel::Onm_applyButtClick(wxCommandEvent&)
{
    // An untouched pane writes nothing, so it cannot overwrite a gizmo changed elsewhere with its
    // older values.
    if (m_changed)
        ApplySettings();
}

// The flag records an action, not a difference: going back to the earlier corner still leaves it
// raised.
void CStdCoordSysGizmoPanel::Onm_cornerRadioSelect(wxCommandEvent&) { m_changed = true; }

void CStdCoordSysGizmoPanel::OnAxisColourChanged(wxColourPickerEvent&) { m_changed = true; }
