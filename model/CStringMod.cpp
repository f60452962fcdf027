#include "model/CStringMod.h"


wxString CStringMod::doubleToString(double value, unsigned decimals)
{
    if (decimals > 8)
        return wxString();
    // FromCDouble formats in the C locale, so the separator is always a point.
    return wxString::FromCDouble(value, int(decimals));
}

wxString CStringMod::intToString(int value)
{
    return wxString::Format("%d", value);
}

wxString CStringMod::intToIndexString(int value)
{
    return wxString::Format("[%d]", value);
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
