#include "model/CStringMod.h"

#include <charconv>
#include <system_error>

wxString CStringMod::doubleToString(double value, unsigned decimals)
{
    if (decimals > 8)
        return wxString();
    // std::to_chars writes as printf("%.*f") does in the C locale, whatever
    // the process's numeric locale: the separator is always a point.
    // (wxString::FromCDouble with a precision follows LC_NUMERIC.)
    char text[400];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, int(decimals));
    if (r.ec != std::errc())
        return wxString();
    return wxString::FromAscii(text, size_t(r.ptr - text));
}

wxString CStringMod::intToString(int value)
{
    return wxString::Format(wxS("%d"), value);
}

wxString CStringMod::intToIndexString(int value)
{
    return wxString::Format(wxS("[%d]"), value);
}

void CStringMod::setNameCounter(std::string& name, int counter)
{
    const std::size_t open = name.rfind('(');
    const std::size_t close = name.rfind(')');
    const std::string number = std::to_string(counter);
    if (open != std::string::npos && close != std::string::npos && close + 1 == name.size())
    {
        name.erase(open + 1);
        name += number;
        name += ')';
    }
    else
    {
        name += '(';
        name += number;
        name += ')';
    }
}
