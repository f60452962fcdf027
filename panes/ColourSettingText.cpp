/*
 * Converts colours to setting text and back; alpha is not written, so a translucent colour comes
 * back opaque.
 */
#include "panes/ColourSettingText.h"

wxString colourSettingText(const wxColour& colour)
{
    return wxString::Format(wxS("rgb(%d, %d, %d)"), colour.Red(), colour.Green(), colour.Blue());
}

bool colourFromSetting(const wxString& text, wxColour& colour)
{
    wxColour parsed;
    if (!parsed.Set(text))
        return false;
    colour = parsed;
    return true;
}
