#pragma once
// Numbers typed into text fields: the number at the start of the text under
// the C numeric locale (a point as decimal separator, leading white space
// skipped); whatever follows it is ignored, so "1,5" reads as 1 and "2.5x"
// as 2.5.
#include <functional>

#include <wx/string.h>

class wxTextCtrl;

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

// The text an exaggeration field shows for a factor: two decimals, or as
// many as it takes to read back as the same factor (0.015 stays 0.015).
wxString exaggerationText(double factor);

// One rule for every exaggeration field: when Enter is pressed in it or it
// loses the focus, the field shows the factor in use (factorInUse), never
// text that was refused; the text is set without a change event, so
// nothing is applied again. Enter reaches the field only with the
// wxTE_PROCESS_ENTER style.
void showFactorInUseOnCommit(wxTextCtrl* field, std::function<double()> factorInUse);

// Makes an exaggeration field wide enough to show the largest factor the
// program takes with two decimals ("10000.00") in full.
void fitExaggerationField(wxTextCtrl* field);
