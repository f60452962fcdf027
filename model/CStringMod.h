#pragma once

#include <string>
#include <wx/string.h>

// Small text helpers: numbers as text with a point as decimal separator
// whatever the locale, and the "(n)" counter that keeps imported names unique.
class CStringMod
{
public:
    virtual ~CStringMod() = default;

    // "%.0lf" ... "%.8lf" by the count of decimals; 9 and more give "".
    static wxString doubleToString(double value, unsigned decimals);
    // "%d"
    static wxString intToString(int value);
    // "[%d]" (names of array uniforms)
    static wxString intToIndexString(int value);
    // "Top" -> "Top(1)", "Top(1)" -> "Top(2)", "Top (old)" -> "Top (1)".
    static void setNameCounter(std::string& name, int counter);
};
