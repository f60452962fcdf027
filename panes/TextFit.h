#pragma once
// Sizing controls from what they show rather than from fixed pixel widths,
// so that values and labels fit whatever font and theme the desktop uses.
#include <algorithm>

#include <wx/control.h>
#include <wx/font.h>
#include <wx/string.h>
#include <wx/window.h>

// Makes `control` wide enough to show `widest` (the widest text it is
// expected to hold) in full; the height stays the control's own.
inline void fitWidthToText(wxControl* control, const wxString& widest)
{
    // One character more than the text: the theme's font, applied once the
    // control is shown, may be a little wider than the one measured now.
    const wxSize needed = control->GetSizeFromTextSize(control->GetTextExtent(widest + wxS("0")).x);
    const wxSize best = control->GetBestSize();
    control->SetInitialSize(wxSize(std::max(needed.x, best.x), -1));
}

// The width a top-level window needs for the window manager to show its
// title in full: the title in bold (the title bars' usual font) beside the
// buttons a title bar may carry whatever the window asks for (window menu,
// minimise, maximise, close), each allowed a line and a half, and the bar's
// margins.
inline int titleBarWidth(const wxWindow* window)
{
    const wxFont bold = window->GetFont().Bold();
    int title = 0;
    window->GetTextExtent(window->GetLabel(), &title, nullptr, nullptr, nullptr, &bold);
    return title + 8 * window->GetCharHeight();
}
