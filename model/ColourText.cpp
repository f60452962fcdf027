/*
 * Turns a settings colour into three bytes, trying the "rgb" prefix first and the seven-character
 * hex form second; the output is written after the last check of the form tried.
 */
#include "model/ColourText.h"
#include "model/WxUtf8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
unsigned char clip(int value)
{
    return static_cast<unsigned char>(std::clamp(value, 0, 255));
}
} // namespace

bool parseColourText(const wxString& text, unsigned char rgb[3])
{
    const std::string s = toUtf8(text);
    int r = 0, g = 0, b = 0;
    // The prefix is compared without regard to case, and the fourth character tells "rgba" from
    // "rgb".
    if (s.size() > 3 && toWx(s.substr(0, 3)).IsSameAs(wxS("rgb"), false))
    {
        if (s[3] == 'a' || s[3] == 'A')
        {
            // The alpha value is read and checked but not kept.
            char alpha[64] = {0};
            // The scan stops at 63 characters to leave room for the terminating null.
            if (std::sscanf(s.c_str() + 4, " ( %d , %d , %d , %63[^)] )", &r, &g, &b, alpha) != 4)
                return false;
            double a = 0.0;
            if (!toWx(alpha).Strip(wxString::both).ToCDouble(&a))
                return false;
        }
        else if (std::sscanf(s.c_str() + 3, " ( %d , %d , %d )", &r, &g, &b) != 3)
        {
            return false;
        }
        // "rgb(300, -5, 20)" is stored as 255, 0, 20.
        rgb[0] = clip(r);
        rgb[1] = clip(g);
        rgb[2] = clip(b);
        return true;
    }
    if (s.size() == 7 && s[0] == '#')
    {
        char* end = nullptr;
        const unsigned long value = std::strtoul(s.c_str() + 1, &end, 16);
        if (end != s.c_str() + 7)
            return false;
        // "#FF8000" gives 0xFF8000, split into 255, 128 and 0.
        rgb[0] = static_cast<unsigned char>((value >> 16) & 0xFF);
        rgb[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
        rgb[2] = static_cast<unsigned char>(value & 0xFF);
        return true;
    }
    return false;
}
