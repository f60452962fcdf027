/*
 * Shows the program's settings on notebook pages and writes them back into the configuration when
 * the button is pressed. The constructor has each page built by its own method, which also fills
 * the member pointers that loading and applying use later. LoadSettings copies the configuration
 * into the controls, and ApplySettings does the reverse and then has the 3D canvas take over the
 * result. Both do nothing until m_config is set. Colours travel as text and numbers as two-decimal
 * fields, with small helpers converting in each direction.
 */
#include "view3d/OGLIncludes.h"
#include "panes/CSettingsPanel.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include "model/CConfiguration.h"
#include "panes/ColourSettingText.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/CStandardCoordSysGizmo.h"
#include "views/FieldNumbers.h"
#include "model/WxUtf8.h"

const long CSettingsPanel::ID_GRADIENTCHECK = wxNewId();
const long CSettingsPanel::ID_APPLYBUTT = wxNewId();

namespace
{
// A numeric field: only digits, '.', ',', 'e', 'E', '+' and '-' can be typed.
wxTextCtrl* numberField(wxWindow* parent)
{
    // The validator filters single characters, not the whole text, so a field can still hold
    // something like "-" or "1e". That is why readNumber has to cope with text that is no number.
    return new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                          wxTextValidator(wxFILTER_NUMERIC));
}

// ChangeValue sets the text without raising a text event, unlike SetValue. Two decimals are shown,
// so 2.718 appears as 2.72, and applying the untouched field stores 2.72.
void showNumber(wxTextCtrl* field, double value) { field->ChangeValue(wxString::Format(wxS("%.2lf"), value)); }

// The number at the start of the field; a field without one keeps the
// setting as it was.
void readNumber(const wxTextCtrl* field, double& setting)
{
    // The setting is passed by reference and is written only after a successful read; an emptied
    // field therefore leaves the configuration's number alone.
    double value = 0.0;
    if (leadingDouble(field->GetValue(), value))
        setting = value;
}

// A text that does not read as a colour leaves the picker on the colour it had before.
void showColour(wxColourPickerCtrl* picker, const wxString& setting)
{
    wxColour colour;
    if (colourFromSetting(setting, colour))
        picker->SetColour(colour);
}

// The way back from showColour: the text form in which the configuration keeps a colour.
wxString colourOf(const wxColourPickerCtrl* picker) { return colourSettingText(picker->GetColour()); }

// A picker followed by its label, in one row.
wxColourPickerCtrl* pickerRow(wxWindow* parent, wxSizer* sizer, const wxColour& colour, const wxString& label)
{
    // The label is optional; an empty one adds no text control, so the row holds just the picker.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* picker = new wxColourPickerCtrl(parent, wxID_ANY, colour);
    row->Add(picker, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    if (!label.empty())
        row->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    sizer->Add(row, 0, wxALL, 2);
    return picker;
}

// A label before its picker, in one row.
wxColourPickerCtrl* labelledPicker(wxWindow* parent, wxSizer* sizer, const wxString& label)
{
    // The label takes all spare width and the row expands, which pushes the pickers of successive
    // rows to the right edge, one below the other. The picker is black until LoadSettings gives it
    // a colour.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, label), 1, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    auto* picker = new wxColourPickerCtrl(parent, wxID_ANY, *wxBLACK);
    row->Add(picker, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    sizer->Add(row, 0, wxALL | wxEXPAND, 2);
    return picker;
}

// A numeric field followed by the unit "px".
wxTextCtrl* pixelField(wxWindow* parent, wxSizer* sizer)
{
    // Only the field is returned, for the caller to keep; the unit text needs no further access.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxTextCtrl* field = numberField(parent);
    row->Add(field, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row->Add(new wxStaticText(parent, wxID_ANY, _("px")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    sizer->Add(row, 0, wxALL, 2);
    return field;
}

// Last step of each page: the page takes over the sizer and is fitted to its content, so all
// controls must have been added before. Returning the page lets it be passed straight to AddPage.
wxPanel* finishPage(wxPanel* page, wxSizer* sizer)
{
    page->SetSizer(sizer);
    sizer->Fit(page);
    return page;
}
} // namespace

// The position and size arguments are not used. The pages are built before the events are bound,
// because the gradient check box only exists once its page does.
CSettingsPanel::CSettingsPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    auto* top = new wxBoxSizer(wxVERTICAL);

    m_notebook = new wxNotebook(this, wxID_ANY);
    // A notebook page must be a child of its notebook, so the builder gets the notebook as parent
    // and the notebook has to exist first.
    m_notebook->AddPage(BuildGeneralPage(m_notebook), _("General"), true);
    // This page holds a second notebook, with its tabs on the left, instead of controls of its
    // own. The three inner pages are children of that inner notebook, not of the page.
    auto* openGLPage = new wxPanel(m_notebook, wxID_ANY);
    auto* openGLSizer = new wxBoxSizer(wxVERTICAL);
    m_openGLNotebook = new wxNotebook(openGLPage, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxNB_LEFT | wxNB_MULTILINE);
    m_openGLNotebook->AddPage(BuildDisplayPage(m_openGLNotebook), _("Display settings"), true);
    m_openGLNotebook->AddPage(BuildColoursPage(m_openGLNotebook), _("Basic colours"));
    m_openGLNotebook->AddPage(BuildGizmosPage(m_openGLNotebook), _("Gizmos"));
    openGLSizer->Add(m_openGLNotebook, 1, wxALL | wxEXPAND, 2);
    m_notebook->AddPage(finishPage(openGLPage, openGLSizer), _("OpenGL"));
    m_notebook->AddPage(BuildCameraPage(m_notebook), _("Camera"));
    top->Add(m_notebook, 1, wxALL | wxEXPAND, 5);

    m_applyButt = new wxButton(this, ID_APPLYBUTT, _("Apply"));
    top->Add(m_applyButt, 0, wxALL | wxALIGN_RIGHT, 5);

    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);

    // Only the gradient box and the button have handlers; changes in the other controls are picked
    // up when ApplySettings reads them.
    m_gradientCheck->Bind(wxEVT_CHECKBOX, &CSettingsPanel::Onm_gradientCheckClick, this);
    m_applyButt->Bind(wxEVT_BUTTON, &CSettingsPanel::Onm_applyButtClick, this);
}

CSettingsPanel::~CSettingsPanel() = default;

// The controls get no values from the configuration here; LoadSettings does that for all pages
// together.
wxPanel* CSettingsPanel::BuildGeneralPage(wxNotebook* book)
{
    auto* page = new wxPanel(book, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_splashCheck = new wxCheckBox(page, wxID_ANY, _("Show splash screen"));
    sizer->Add(m_splashCheck, 0, wxALL, 5);
    sizer->Add(new wxStaticLine(page, wxID_ANY), 0, wxALL | wxEXPAND, 5);
    m_invWheelCheck = new wxCheckBox(page, wxID_ANY, _("Invert mouse wheel"));
    m_invXCheck = new wxCheckBox(page, wxID_ANY, _("Invert mouse x-direction"));
    m_invYCheck = new wxCheckBox(page, wxID_ANY, _("Invert mouse y-direction"));
    for (wxCheckBox* check : {m_invWheelCheck, m_invXCheck, m_invYCheck})
        sizer->Add(check, 0, wxALL, 5);
    sizer->Add(new wxStaticLine(page, wxID_ANY), 0, wxALL | wxEXPAND, 5);
    // The program the U3D export runs on its IDTF file.
    sizer->Add(new wxStaticText(page, wxID_ANY, _("U3D converter")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    // The text control lets a path be typed as well as chosen in the dialog. ApplySettings stores
    // the path as the control returns it, with no check of its own.
    m_converterPicker = new wxFilePickerCtrl(page, wxID_ANY, wxEmptyString, _("Select the IDTF-to-U3D converter"),
                                             toWx(wxFileSelectorDefaultWildcardStr), wxDefaultPosition, wxDefaultSize,
                                             wxFLP_OPEN | wxFLP_FILE_MUST_EXIST | wxFLP_USE_TEXTCTRL);
    sizer->Add(m_converterPicker, 0, wxALL | wxEXPAND, 5);
    return finishPage(page, sizer);
}

// The two normal colour pickers form a pair: the second counts only while the gradient box is
// ticked, and is disabled otherwise.
wxPanel* CSettingsPanel::BuildDisplayPage(wxNotebook* book)
{
    auto* page = new wxPanel(book, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* pointBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Point size"));
    m_pointSizeText = pixelField(pointBox->GetStaticBox(), pointBox);
    sizer->Add(pointBox, 0, wxALL | wxEXPAND, 5);

    auto* lengthBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Normal length multiplier"));
    m_normLengthText = numberField(lengthBox->GetStaticBox());
    lengthBox->Add(m_normLengthText, 0, wxALL, 2);
    sizer->Add(lengthBox, 0, wxALL | wxEXPAND, 5);

    auto* normalBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Normal colour"));
    wxWindow* box = normalBox->GetStaticBox();
    m_gradientCheck = new wxCheckBox(box, ID_GRADIENTCHECK, _("Gradient"));
    // Ticked to match the second picker, which starts out enabled. Setting the value in code
    // raises no check box event, so the two have to be kept in step by hand.
    m_gradientCheck->SetValue(true);
    normalBox->Add(m_gradientCheck, 0, wxALL, 2);
    auto* pickers = new wxBoxSizer(wxHORIZONTAL);
    m_normColour1 = new wxColourPickerCtrl(box, wxID_ANY, *wxBLACK);
    m_normColour2 = new wxColourPickerCtrl(box, wxID_ANY, *wxBLACK);
    pickers->Add(m_normColour1, 0, wxALL, 2);
    pickers->Add(m_normColour2, 0, wxALL, 2);
    normalBox->Add(pickers, 0, wxALL, 0);
    sizer->Add(normalBox, 0, wxALL | wxEXPAND, 5);

    m_cullCheck = new wxCheckBox(page, wxID_ANY, _("Enable backface culling"));
    m_cullCheck->SetValue(true);
    sizer->Add(m_cullCheck, 0, wxALL, 5);
    return finishPage(page, sizer);
}

wxPanel* CSettingsPanel::BuildColoursPage(wxNotebook* book)
{
    auto* page = new wxPanel(book, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* colourBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Colours"));
    wxWindow* box = colourBox->GetStaticBox();
    // All three rows go into the group's own sizer, with the static box as parent of their
    // controls.
    m_bgColour = labelledPicker(box, colourBox, _("Background"));
    m_lineColour = labelledPicker(box, colourBox, _("Lines"));
    m_pointColour = labelledPicker(box, colourBox, _("Points"));
    sizer->Add(colourBox, 0, wxALL | wxEXPAND, 5);
    return finishPage(page, sizer);
}

wxPanel* CSettingsPanel::BuildGizmosPage(wxNotebook* book)
{
    auto* page = new wxPanel(book, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* trackingBox = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Cross section tracking"));
    auto* sizeBox = new wxStaticBoxSizer(wxVERTICAL, trackingBox->GetStaticBox(), _("Size"));
    m_fcsSizeText = pixelField(sizeBox->GetStaticBox(), sizeBox);
    trackingBox->Add(sizeBox, 0, wxALL, 2);
    auto* trackColourBox = new wxStaticBoxSizer(wxVERTICAL, trackingBox->GetStaticBox(), _("Colour"));
    m_fcsColour = pickerRow(trackColourBox->GetStaticBox(), trackColourBox, *wxBLACK, wxEmptyString);
    trackingBox->Add(trackColourBox, 0, wxALL, 2);
    sizer->Add(trackingBox, 0, wxALL | wxEXPAND, 5);

    auto* gizmoBox = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Coordinate System Gizmo"));
    // The order of these entries is part of the stored data: the index of the chosen one, 0 for
    // the top left corner up to 4 for not shown, is what goes into vwpPos. Reordering them would
    // change the meaning of saved settings, and a new entry needs the count of 5 raised as well.
    const wxString corners[5] = {_("Top left corner"), _("Top right corner"), _("Bottom left corner"),
                                 _("Bottom right corner"), _("Not shown")};
    m_gizmoCornerRadio = new wxRadioBox(gizmoBox->GetStaticBox(), wxID_ANY, _("Position"), wxDefaultPosition,
                                        wxDefaultSize, 5, corners, 1, wxRA_SPECIFY_COLS);
    // Entry 2, the bottom left corner, stays selected when the configuration holds an index
    // outside the list.
    m_gizmoCornerRadio->SetSelection(2);
    gizmoBox->Add(m_gizmoCornerRadio, 0, wxALL, 2);
    auto* axisBox = new wxStaticBoxSizer(wxVERTICAL, gizmoBox->GetStaticBox(), _("Colour"));
    wxWindow* axes = axisBox->GetStaticBox();
    // Red, green and blue for x, y and z are start colours, replaced by LoadSettings when the
    // configuration has readable ones.
    m_xAxisColour = pickerRow(axes, axisBox, wxColour(255, 0, 0), _("x-axis"));
    m_yAxisColour = pickerRow(axes, axisBox, wxColour(0, 255, 0), _("y-axis"));
    m_zAxisColour = pickerRow(axes, axisBox, wxColour(0, 0, 255), _("z-axis"));
    gizmoBox->Add(axisBox, 0, wxALL, 2);
    sizer->Add(gizmoBox, 0, wxALL | wxEXPAND, 5);
    return finishPage(page, sizer);
}

wxPanel* CSettingsPanel::BuildCameraPage(wxNotebook* book)
{
    auto* page = new wxPanel(book, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_camFontColour = labelledPicker(page, sizer, _("Font colour"));
    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    sizeRow->Add(new wxStaticText(page, wxID_ANY, _("Font size")), 1, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    // The range is 6 to 25 with 14 as the start value, given both as text and as number.
    m_camFontSizeSpin = new wxSpinCtrl(page, wxID_ANY, wxS("14"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 6,
                                       25, 14);
    sizeRow->Add(m_camFontSizeSpin, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    sizer->Add(sizeRow, 0, wxALL | wxEXPAND, 2);
    auto* exploBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Explode value"));
    m_exploValText = numberField(exploBox->GetStaticBox());
    exploBox->Add(m_exploValText, 0, wxALL, 2);
    sizer->Add(exploBox, 0, wxALL | wxEXPAND, 5);
    return finishPage(page, sizer);
}

// Fills the controls only; neither the configuration nor the canvas is changed. Calling it again
// discards edits that were not applied, apart from fields whose stored value cannot be shown.
void CSettingsPanel::LoadSettings()
{
    if (!m_config)
        return;
    CConfiguration& c = *m_config;
    m_splashCheck->SetValue(c.showSplash);
    showColour(m_bgColour, c.bgColour);
    showColour(m_lineColour, c.lineColour);
    showColour(m_pointColour, c.pointColour);
    showColour(m_camFontColour, c.camFontCol);
    // The spin control keeps a value outside 6..25 within its range.
    m_camFontSizeSpin->SetValue(c.camFontSize);
    m_invWheelCheck->SetValue(c.invW);
    m_invXCheck->SetValue(c.invX);
    m_invYCheck->SetValue(c.invY);
    m_converterPicker->SetPath(c.convertIDTF);
    showNumber(m_exploValText, c.exploVal);
    showNumber(m_pointSizeText, c.pointSize);
    showNumber(m_normLengthText, c.normLengthFak);
    showNumber(m_fcsSizeText, c.fcsSize);
    showColour(m_fcsColour, c.fcsColour);
    m_cullCheck->SetValue(c.cullBackFace);
    // With five entries, 0 to 4 are taken. A stored -1 or 7 is skipped and the radio box keeps its
    // selection, since an index without an entry must not be passed to SetSelection.
    if (c.vwpPos >= 0 && c.vwpPos < static_cast<int>(m_gizmoCornerRadio->GetCount()))
        m_gizmoCornerRadio->SetSelection(c.vwpPos);
    showColour(m_xAxisColour, c.xAxisColour);
    showColour(m_yAxisColour, c.yAxisColour);
    showColour(m_zAxisColour, c.zAxisColour);

    // The texts are compared, not the colours: one colour written two ways
    // counts as a gradient.
    const bool gradient = c.normCol_2 != c.normCol_1;
    // Raises no event, so Onm_gradientCheckClick does not run and the second picker has to be
    // enabled or disabled explicitly below.
    m_gradientCheck->SetValue(gradient);
    showColour(m_normColour1, c.normCol_1);
    if (gradient)
        showColour(m_normColour2, c.normCol_2);
    else
        m_normColour2->SetColour(*wxBLACK);
    m_normColour2->Enable(gradient);
}

// Writes the configuration first and updates the view afterwards, as the canvas calls at the end
// are meant to work from the new values.
void CSettingsPanel::ApplySettings()
{
    if (!m_config)
        return;
    CConfiguration& c = *m_config;
    c.showSplash = m_splashCheck->GetValue();
    c.bgColour = colourOf(m_bgColour);
    c.lineColour = colourOf(m_lineColour);
    c.pointColour = colourOf(m_pointColour);
    c.camFontCol = colourOf(m_camFontColour);
    c.camFontSize = m_camFontSizeSpin->GetValue();
    c.invW = m_invWheelCheck->GetValue();
    c.invX = m_invXCheck->GetValue();
    c.invY = m_invYCheck->GetValue();
    c.convertIDTF = m_converterPicker->GetPath();
    // A field without a readable number leaves its setting unchanged, while the other settings are
    // still applied.
    readNumber(m_exploValText, c.exploVal);
    readNumber(m_pointSizeText, c.pointSize);
    readNumber(m_normLengthText, c.normLengthFak);
    readNumber(m_fcsSizeText, c.fcsSize);
    c.fcsColour = colourOf(m_fcsColour);
    c.cullBackFace = m_cullCheck->GetValue();
    c.normCol_1 = colourOf(m_normColour1);
    // Needs normCol_1 to be written already. Without a gradient both settings get the same text,
    // and that equality is how LoadSettings recognises a single colour. If the box is ticked but
    // both pickers give the same text, the next load shows it unticked.
    c.normCol_2 = m_gradientCheck->GetValue() ? colourOf(m_normColour2) : c.normCol_1;
    // Stores the index of the entry, matching the order in which BuildGizmosPage lists the
    // corners.
    c.vwpPos = m_gizmoCornerRadio->GetSelection();
    c.xAxisColour = colourOf(m_xAxisColour);
    c.yAxisColour = colourOf(m_yAxisColour);
    c.zAxisColour = colourOf(m_zAxisColour);

    // The view applies what it does not read frame by frame.
    if (!m_canvas || !m_canvas->isGLReady())
        return;
    // The gizmo may be absent, in which case the colours and the culling are still updated.
    if (CStandardCoordSysGizmo* gizmo = m_canvas->getAxisGizmo())
        gizmo->loadSettings();
    m_canvas->updateColours();
    m_canvas->updateCulling();
}

// Follows the user's click; for values set in code LoadSettings does the same itself. The second
// picker keeps its colour while disabled, so ticking the box again brings it back.
void CSettingsPanel::Onm_gradientCheckClick(wxCommandEvent& event) { m_normColour2->Enable(event.IsChecked()); }

// The work sits in a method without an event parameter, so it can also be called directly.
void CSettingsPanel::Onm_applyButtClick(wxCommandEvent&) { ApplySettings(); }
