#pragma once
// Sizing controls from what they show rather than from fixed pixel widths,
// so that values and labels fit whatever font and theme the desktop uses.
#include <algorithm>

#include <wx/control.h>
#include <wx/string.h>

// Makes `control` wide enough to show `widest` (the widest text it is
// expected to hold) in full; the height stays the control's own.
inline void fitWidthToText(wxControl* control, const wxString& widest)
{
    // One character more than the text: the theme's font, applied once the
    // control is shown, may be a little wider than the one measured now.
    const wxSize needed = control->GetSizeFromTextSize(control->GetTextExtent(widest + "0").x);
    const wxSize best = control->GetBestSize();
    control->SetInitialSize(wxSize(std::max(needed.x, best.x), -1));
}
