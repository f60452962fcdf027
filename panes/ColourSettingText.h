#pragma once
// Colour settings as the settings panes read and write them: the toolkit's
// CSS colour text "rgb(r, g, b)" with a blank after each comma.
#include <wx/colour.h>
#include <wx/string.h>

// "rgb(%d, %d, %d)" of the colour's red, green and blue.
wxString colourSettingText(const wxColour& colour);

// The colour a setting's text names; false (colour untouched) when the text
// names none.
bool colourFromSetting(const wxString& text, wxColour& colour);
