/*
 * Moves the values of one scale bar into a column of controls and, on the button, back into the
 * same scale bar. The host sets m_scaleBar first and then calls LoadScaleBar; while the pointer is
 * null, loading and applying both return at once. One of the two attach methods ties the pane to
 * the viewer whose canvas is redrawn after the values were written. The small helpers at the top
 * bring stored lengths and colour channels into a form the controls can take.
 */
#include "view3d/OGLIncludes.h"
#include "panes/CScalebarSettingsPanel.h"

#include <algorithm>
#include <cmath>

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "model/CScaleBar.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/CCrossSecViewWindow.h"

const long CScalebarSettingsPanel::ID_STEPSIZESPIN = wxNewId();
const long CScalebarSettingsPanel::ID_STEPSIGNSIZESPIN = wxNewId();
const long CScalebarSettingsPanel::ID_STEPSIZEHORSPIN = wxNewId();
const long CScalebarSettingsPanel::ID_STEPSIGNSIZEHORSPIN = wxNewId();
const long CScalebarSettingsPanel::ID_STEPLINELENGTHSPIN = wxNewId();
const long CScalebarSettingsPanel::ID_STEPSIGNLINELENGTHSPIN = wxNewId();
const long CScalebarSettingsPanel::ID_LINECOLOURPICKER = wxNewId();
const long CScalebarSettingsPanel::ID_FONTCOLOURPICKER = wxNewId();
const long CScalebarSettingsPanel::ID_FONTSIZESPIN = wxNewId();
const long CScalebarSettingsPanel::ID_APPLYBUTT = wxNewId();

namespace
{
// The start value goes in twice, as text and as number, so the field and the arrows begin from the
// same value.
wxSpinCtrl* makeSpin(wxWindow* parent, long id, int min, int max, int initial)
{
    return new wxSpinCtrl(parent, id, wxString::Format(wxS("%d"), initial), wxDefaultPosition, wxDefaultSize,
                          wxSP_ARROW_KEYS, min, max, initial);
}

// A line length shown as a whole number, its fraction cut off towards zero
// (the control clamps it into its range).
int wholeLength(double length)
{
    // 12.9 becomes 12 and -3.7 becomes -3. NaN and infinity stay what they are through trunc, so
    // the next test can catch them and show 1 instead.
    const double t = std::trunc(length);
    if (!std::isfinite(t))
        return 1;
    // Converting a double outside the range of int is undefined in C++, so the value is limited to
    // plus or minus 1e9 first, which fits a 32-bit int.
    return static_cast<int>(std::max(-1.0e9, std::min(1.0e9, t)));
}

// An opaque colour from three channel values (each clamped to 0..255).
wxColour opaque(const int rgb[3])
{
    // A plain cast would wrap, turning 300 into 44; the clamp gives 255 for 300 and 0 for -5.
    auto byte = [](int v) { return static_cast<unsigned char>(std::max(0, std::min(255, v))); };
    return wxColour(byte(rgb[0]), byte(rgb[1]), byte(rgb[2]), wxALPHA_OPAQUE);
}
} // namespace

// Creates the controls with start values only; no scale bar is read here. The parent is kept
// because the attach methods later test its type.
CScalebarSettingsPanel::CScalebarSettingsPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size)
{
    Create(parent, id, pos, size, wxTAB_TRAVERSAL, wxS("id"));
    m_parentWindow = parent;
    auto* top = new wxBoxSizer(wxVERTICAL);

    // Every call must fill exactly three cells, because the grid it is used with has three
    // columns. A row without a unit gets an empty spacer as its third cell; otherwise the next
    // row's label would slide into that place and shift all rows after it.
    auto addRow = [](wxFlexGridSizer* grid, wxWindow* labelParent, const wxString& label, wxWindow* control,
                     const wxString& unit) {
        grid->Add(new wxStaticText(labelParent, wxID_ANY, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        grid->Add(control, 1, wxALL | wxEXPAND, 5);
        if (unit.empty())
            grid->AddSpacer(0);
        else
            grid->Add(new wxStaticText(labelParent, wxID_ANY, unit), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    };
    // Builds one captioned group with a base and a label interval. The two spin controls come back
    // through the reference parameters, which are the panel's own members. The controls are
    // children of the static box, not of the panel.
    auto addGroup = [&](const wxString& caption, long baseId, int baseValue, long labelId, int labelValue,
                        wxSpinCtrl*& base, wxSpinCtrl*& labelled) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, caption);
        wxWindow* p = box->GetStaticBox();
        auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
        grid->AddGrowableCol(1);
        base = makeSpin(p, baseId, 1, 10000, baseValue);
        grid->Add(new wxStaticText(p, wxID_ANY, _("Base step interval")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        grid->Add(base, 1, wxALL | wxEXPAND, 5);
        labelled = makeSpin(p, labelId, 1, 10000, labelValue);
        grid->Add(new wxStaticText(p, wxID_ANY, _("Label step interval")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        grid->Add(labelled, 1, wxALL | wxEXPAND, 5);
        box->Add(grid, 1, wxEXPAND, 0);
        top->Add(box, 0, wxALL | wxEXPAND, 5);
    };
    addGroup(_("Vertical"), ID_STEPSIZESPIN, 1, ID_STEPSIGNSIZESPIN, 10, m_stepSizeSpin, m_stepSignSizeSpin);
    addGroup(_("Horizontal"), ID_STEPSIZEHORSPIN, 10, ID_STEPSIGNSIZEHORSPIN, 100, m_stepSizeHorSpin,
             m_stepSignSizeHorSpin);

    // Three columns for label, control and unit, with as many rows as are added; the middle column
    // takes the spare width.
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(1);
    m_stepLineLengthSpin = makeSpin(this, ID_STEPLINELENGTHSPIN, 1, 100, 10);
    addRow(grid, this, _("Base step line length"), m_stepLineLengthSpin, _("px"));
    m_stepSignLineLengthSpin = makeSpin(this, ID_STEPSIGNLINELENGTHSPIN, 1, 100, 15);
    addRow(grid, this, _("Label step line length"), m_stepSignLineLengthSpin, _("px"));
    m_lineColourPicker = new wxColourPickerCtrl(this, ID_LINECOLOURPICKER, *wxBLACK);
    addRow(grid, this, _("Line colour"), m_lineColourPicker, wxEmptyString);
    m_fontColourPicker = new wxColourPickerCtrl(this, ID_FONTCOLOURPICKER, *wxBLACK);
    addRow(grid, this, _("Font colour"), m_fontColourPicker, wxEmptyString);
    m_fontSizeSpin = makeSpin(this, ID_FONTSIZESPIN, 6, 100, 10);
    addRow(grid, this, _("Font size"), m_fontSizeSpin, _("px"));
    top->Add(grid, 0, wxALL | wxEXPAND, 5);

    m_applyButt = new wxButton(this, ID_APPLYBUTT, _("Apply"));
    top->Add(m_applyButt, 0, wxALL | wxEXPAND, 5);

    // Comes after the last control was added, since the fitted size and the minimum size are
    // worked out from what the sizer holds at that moment.
    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);

    m_applyButt->Bind(wxEVT_BUTTON, &CScalebarSettingsPanel::ApplySettings, this);
}

CScalebarSettingsPanel::~CScalebarSettingsPanel() = default;

void CScalebarSettingsPanel::LoadScaleBar()
{
    if (!m_scaleBar)
        return;
    const CScaleBar& bar = *m_scaleBar;
    m_lineColourPicker->SetColour(opaque(bar.lineColour));
    m_fontColourPicker->SetColour(opaque(bar.fontColour));
    m_stepSizeSpin->SetValue(bar.stepSize);
    m_stepSizeHorSpin->SetValue(bar.stepSizeHor);
    // The fraction is lost here: a length of 12.7 is shown as 12, and a following ApplySettings
    // stores 12.
    m_stepLineLengthSpin->SetValue(wholeLength(bar.stepLineLength));
    m_stepSignSizeSpin->SetValue(bar.stepSignSize);
    m_stepSignSizeHorSpin->SetValue(bar.stepSignSizeHor);
    m_stepSignLineLengthSpin->SetValue(wholeLength(bar.stepSignLineLength));
    m_fontSizeSpin->SetValue(bar.fontSize);
}

void CScalebarSettingsPanel::AttachToBoreholeView()
{
    // The cast gives null when the parent is of another class, and ApplySettings then skips this
    // viewer.
    m_boreholeView = dynamic_cast<CBoreholeViewWindow*>(m_parentWindow);
}

void CScalebarSettingsPanel::AttachToCrossSectionView()
{
    // Leaves m_boreholeView as it is; the two bindings are independent of each other.
    m_crossSecView = dynamic_cast<CCrossSecViewWindow*>(m_parentWindow);
}

// Only user input is blocked. LoadScaleBar still fills both controls and ApplySettings still
// writes them back, so horizontal intervals loaded within 1..10000 pass through unchanged.
void CScalebarSettingsPanel::DisableHorizontalSteps()
{
    m_stepSizeHorSpin->Disable();
    m_stepSignSizeHorSpin->Disable();
}

void CScalebarSettingsPanel::ApplySettings(wxCommandEvent&)
{
    if (!m_scaleBar)
        return;
    CScaleBar& bar = *m_scaleBar;
    // Only red, green and blue are stored; the alpha of the picked colour is dropped, and loading
    // shows the colour as opaque again.
    const wxColour font = m_fontColourPicker->GetColour();
    bar.fontColour[0] = font.Red();
    bar.fontColour[1] = font.Green();
    bar.fontColour[2] = font.Blue();
    const wxColour line = m_lineColourPicker->GetColour();
    bar.lineColour[0] = line.Red();
    bar.lineColour[1] = line.Green();
    bar.lineColour[2] = line.Blue();
    // The spin controls limit what arrives here: intervals to 1..10000, line lengths to 1..100 and
    // the font size to 6..100. An interval of zero can therefore not be stored from this pane.
    bar.stepSize = m_stepSizeSpin->GetValue();
    bar.stepSignSize = m_stepSignSizeSpin->GetValue();
    bar.stepSizeHor = m_stepSizeHorSpin->GetValue();
    bar.stepSignSizeHor = m_stepSignSizeHorSpin->GetValue();
    bar.stepLineLength = m_stepLineLengthSpin->GetValue();
    bar.stepSignLineLength = m_stepSignLineLengthSpin->GetValue();
    bar.fontSize = m_fontSizeSpin->GetValue();

    // The viewer's canvas takes the new line colour, lays the ticks out anew
    // and draws (the first two do nothing while it shows no object).
    if (m_boreholeView)
    {
        // Without a canvas the redraw is skipped, but the scale bar already holds the new values.
        if (CBoreholeOpenGLWindow* canvas = m_boreholeView->GetCanvas())
        {
            canvas->updateScaleBarColour();
            canvas->updateScaleBar();
            canvas->render();
        }
    }
    if (m_crossSecView)
    {
        if (CCrossSecOpenGLWindow* canvas = m_crossSecView->GetCanvas())
        {
            canvas->updateScaleBarColour();
            canvas->updateScaleBar();
            canvas->render();
        }
    }
}
