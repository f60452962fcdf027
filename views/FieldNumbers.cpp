#include "views/FieldNumbers.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "model/CVerticalExaggeration.h"

bool leadingDouble(const wxString& text, double& value)
{
    const std::string s = text.utf8_string();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool leadingInt(const wxString& text, int& value)
{
    const std::string s = text.utf8_string();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool readExaggeration(const wxString& text, double& factor)
{
    double value = 0.0;
    if (!leadingDouble(text, value) || !CVerticalExaggeration::accepts(value))
        return false;
    factor = value;
    return true;
}
