#include "model/WxUtf8.h"

#include "model/TextDecode.h"

wxString toWx(std::string_view utf8)
{
    if (utf8.empty())
        return wxString();
    // Not UTF-8: decodeFileText reads the bytes as Windows-1252 and hands
    // back UTF-8.
    std::string decoded;
    if (!isUtf8Text(utf8.data(), utf8.size()))
    {
        decoded = decodeFileText(utf8.data(), utf8.size());
        utf8 = decoded;
    }
    // Decoded here, from text known to be valid UTF-8, rather than by wx's
    // converter, which answers "" for anything it does not take.
    std::wstring wide;
    wide.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end)
    {
        unsigned long cp = *p++;
        if (cp >= 0xF0)
        {
            cp = ((cp & 0x07) << 18) | ((p[0] & 0x3Ful) << 12) | ((p[1] & 0x3Ful) << 6) | (p[2] & 0x3Ful);
            p += 3;
        }
        else if (cp >= 0xE0)
        {
            cp = ((cp & 0x0F) << 12) | ((p[0] & 0x3Ful) << 6) | (p[1] & 0x3Ful);
            p += 2;
        }
        else if (cp >= 0xC0)
        {
            cp = ((cp & 0x1F) << 6) | (p[0] & 0x3Ful);
            p += 1;
        }
        if (sizeof(wchar_t) == 2 && cp >= 0x10000)
        {
            // A UTF-16 pair where wchar_t has two bytes.
            wide += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        else
            wide += static_cast<wchar_t>(cp);
    }
    return wxString(wide);
}

std::string toUtf8(const wxString& text)
{
    // Encoded here rather than by wx's converter, which answers "" for a
    // string holding a lone surrogate.
    const std::wstring wide = text.ToStdWstring();
    const wchar_t* w = wide.data();
    const size_t n = wide.size();
    std::string out;
    out.reserve(n + n / 4);
    for (size_t i = 0; i < n; ++i)
    {
        unsigned long cp = static_cast<unsigned long>(w[i]);
        if (cp >= 0xD800 && cp <= 0xDBFF)
        {
            // A UTF-16 pair (where wchar_t has two bytes): joined where it is one.
            const unsigned long low = i + 1 < n ? static_cast<unsigned long>(w[i + 1]) : 0;
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
            else
                cp = 0xFFFD;
        }
        else if ((cp >= 0xDC00 && cp <= 0xDFFF) || cp > 0x10FFFF)
            cp = 0xFFFD;
        appendUtf8(out, static_cast<char32_t>(cp));
    }
    return out;
}
