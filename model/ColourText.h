#pragma once

#include <wx/string.h>

// Colours kept as text in the settings: "rgb(r, g, b)" (blanks optional,
// values clipped to 0-255), "rgba(r, g, b, a)" with a from 0 to 1, or
// "#RRGGBB". Answers the bytes; false (rgb untouched) for any other text.
bool parseColourText(const wxString& text, unsigned char rgb[3]);
