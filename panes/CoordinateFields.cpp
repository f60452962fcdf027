/*
 * Builds three rows of coordinate controls and moves numbers between them and the caller's arrays.
 * The control pointers stay null until addRow has run for each row, directly or through buildPage,
 * and the other methods use them unchecked. The two free functions at the end fetch scene values,
 * with neutral defaults when there is no canvas.
 */
#include "view3d/OGLIncludes.h"
#include "panes/CoordinateFields.h"

#include <cmath>

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "model/CStringMod.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "views/CentredSpinButton.h"
#include "views/FieldNumbers.h"
#include "model/WxUtf8.h"

// The grid fills its cells in the order of the calls, so rows must be added as 0, 1, 2; row itself
// only picks the label and the array slot.
void CoordinateFields::addRow(wxWindow* parent, wxFlexGridSizer* grid, int row, long textId, long spinId,
                              const wxString& initial, long textStyle, bool numericFilter, const wxSize& fieldSize)
{
    static const char* const labels[3] = {"x", "y", "z"};
    grid->Add(new wxStaticText(parent, wxID_ANY, _(labels[row])), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    const wxTextValidator numeric(wxFILTER_NUMERIC);
    // The text control keeps its own clone of the validator, so a local one is enough.
    const wxValidator& validator = numericFilter ? static_cast<const wxValidator&>(numeric) : wxDefaultValidator;
    text[row] = new wxTextCtrl(parent, textId, initial, wxDefaultPosition, fieldSize, textStyle, validator);
    grid->Add(text[row], 1, wxALL | wxEXPAND | wxALIGN_CENTER_VERTICAL, 5);
    spin[row] = new wxSpinButton(parent, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    grid->Add(spin[row], 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
}

wxWindow* CoordinateFields::buildPage(wxWindow* parent, const long ids[6], const char* const initial[3],
                                      long textStyle, bool numericFilter, long resetId, wxButton** reset)
{
    auto* page = new wxPanel(parent, wxID_ANY);
    // The reset pointer, not resetId, decides whether there is a fourth column.
    const bool withReset = reset != nullptr;
    auto* grid = new wxFlexGridSizer(3, withReset ? 4 : 3, 0, 0);
    grid->AddGrowableCol(1);
    for (int row = 0; row < 3; ++row)
    {
        // Identifiers come in pairs: row 1 takes ids[2] for its field and ids[3] for its spin
        // button.
        addRow(page, grid, row, ids[2 * row], ids[2 * row + 1], toWx(initial[row]), textStyle, numericFilter);
        if (!withReset)
            continue;
        // The other rows get an empty spacer; without it the next row's label would slide into the
        // fourth column.
        if (row == 0)
        {
            *reset = new wxButton(page, resetId, _("Reset"));
            grid->Add(*reset, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        }
        else
            grid->AddSpacer(0);
    }
    page->SetSizer(grid);
    grid->Fit(page);
    grid->SetSizeHints(page);
    return page;
}

bool CoordinateFields::read(double values[3]) const
{
    // Parsed into a local array first, so that a bad "z" doesn't leave the caller with a new "x"
    // and "y".
    double v[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i)
        if (!leadingDouble(text[i]->GetValue(), v[i]))
            return false;
    for (int i = 0; i < 3; ++i)
        values[i] = v[i];
    return true;
}

void CoordinateFields::write(const double values[3]) const
{
    // SetValue sends a text event for each field, so a bound handler can run while later rows
    // still show old numbers. Reading back gives the rounded value: 2.346 returns as 2.35.
    for (int i = 0; i < 3; ++i)
        text[i]->SetValue(CStringMod::doubleToString(values[i], 2));
}

// Only a field without a single character counts as empty; a lone blank or minus sign does not.
bool CoordinateFields::isEmpty(int row) const { return text[row]->GetValue().empty(); }

bool CoordinateFields::anyEmpty() const { return isEmpty(0) || isEmpty(1) || isEmpty(2); }

void CoordinateFields::enableRow(int row, bool enable) const
{
    text[row]->Enable(enable);
    spin[row]->Enable(enable);
}

void CoordinateFields::enable(bool enable) const
{
    for (int i = 0; i < 3; ++i)
        enableRow(i, enable);
}

void CoordinateFields::bindSpinSteps(const std::function<void(int row, double direction)>& step) const
{
    for (int row = 0; row < 3; ++row)
    {
        // The handlers hold their own copies of step and row, as both are gone when an event
        // arrives; whatever step refers to must outlive the buttons.
        spin[row]->Bind(wxEVT_SPIN_UP, [step, row](wxSpinEvent&) { step(row, 1.0); });
        spin[row]->Bind(wxEVT_SPIN_DOWN, [step, row](wxSpinEvent&) { step(row, -1.0); });
        keepSpinButtonCentred(spin[row]);
    }
}

glm::vec3 sceneCentreOf(const CBasicOpenGLWindow* canvas)
{
    return canvas ? canvas->getSceneCentre() : glm::vec3(0.0f);
}

double exaggerationOf(CBasicOpenGLWindow* canvas)
{
    const COGLCamera* camera = canvas ? canvas->getActiveCamera() : nullptr;
    // Written as a negated comparison so that NaN is caught too; infinity needs the separate test.
    if (!camera || !(camera->exaggeration > 0.0f) || !std::isfinite(camera->exaggeration))
        return 1.0;
    return camera->exaggeration;
}
