/*
 * Reads numbers from typed text and keeps exaggeration fields showing a valid factor.
 * leadingDouble does the parsing for readExaggeration, which adds the range check, and for
 * exaggerationText, which tests its own output with it. Parsing and formatting follow the
 * process's numeric locale.
 */
#include "views/FieldNumbers.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include <wx/textctrl.h>

#include "model/CVerticalExaggeration.h"
#include "panes/TextFit.h"
#include "model/WxUtf8.h"

bool leadingDouble(const wxString& text, double& value)
{
    const std::string s = toUtf8(text);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    // No character consumed means no number; the finite test also turns away "inf", "nan" and
    // overflow such as "1e999".
    if (end == s.c_str() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool leadingInt(const wxString& text, int& value)
{
    const std::string s = toUtf8(text);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    // Where long is 64 bits, 3000000000 parses without ERANGE, so the int limits are needed too.
    if (end == s.c_str() || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool readExaggeration(const wxString& text, double& factor)
{
    double value = 0.0;
    if (!leadingDouble(text, value) || !CVerticalExaggeration::accepts(value))
        return false;
    factor = value;
    return true;
}

wxString exaggerationText(double factor)
{
    // The factor in use is held as a float; its text reads back as it.
    const float held = static_cast<float>(factor);
    wxString text = wxString::Format(wxS("%.2f"), factor);
    // For 0.015 two decimals lose the value, then "%.3g" gives "0.015", which matches; 2.5 stays
    // "2.50".
    for (int digits = 3; digits <= 9; ++digits)
    {
        double back = 0.0;
        if (leadingDouble(text, back) && static_cast<float>(back) == held)
            break;
        text = wxString::Format(wxS("%.*g"), digits, factor);
    }
    return text;
}

void showFactorInUseOnCommit(wxTextCtrl* field, std::function<double()> factorInUse)
{
    if (!field || !factorInUse)
        return;
    auto show = [field, factorInUse] {
        const wxString text = exaggerationText(factorInUse());
        if (field->GetValue() != text)
            field->ChangeValue(text);
    };
    field->Bind(wxEVT_TEXT_ENTER, [show](wxCommandEvent&) { show(); });
    field->Bind(wxEVT_KILL_FOCUS, [show](wxFocusEvent& event) {
        show();
        // Without Skip the native control would miss the focus change.
        event.Skip();
    });
}

void fitExaggerationField(wxTextCtrl* field)
{
    if (field)
        fitWidthToText(field, exaggerationText(CVerticalExaggeration::maximum));
}
