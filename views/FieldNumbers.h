#pragma once
// Numbers typed into text fields: the number at the start of the text under
// the C numeric locale (a point as decimal separator, leading white space
// skipped); whatever follows it is ignored, so "1,5" reads as 1 and "2.5x"
// as 2.5.
#include <wx/string.h>

// The decimal number at the start of the text; false when the text does not
// start with one or it is not finite.
bool leadingDouble(const wxString& text, double& value);

// The base-10 integer at the start of the text; false when there is none or
// it does not fit an int.
bool leadingInt(const wxString& text, int& value);

// The vertical exaggeration an exaggeration field's text stands for: the
// number at its start when CVerticalExaggeration accepts it. False (the
// factor left as it was) for text without such a number: an empty field, a
// lone sign or point while typing, 0, a negative or an out-of-range factor.
// Every exaggeration field reads its text through this.
bool readExaggeration(const wxString& text, double& factor);
