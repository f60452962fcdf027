/*
 * Converts text between the bytes of a file and the UTF-8 used in memory, and makes invalid bytes
 * visible for display. Reading, writing and showing all rest on one strict UTF-8 check, which
 * decides whether bytes pass through unchanged. Text that fails it on reading is taken as
 * Windows-1252 as a whole. Writing picks single bytes only where reading them back gives the same
 * text, so the two directions must be changed together.
 */
#include "model/TextDecode.h"

namespace
{
// Walks one sequence at a time: the lead byte gives the length and its payload bits, then each
// continuation byte adds six bits. Empty input counts as valid.
bool isValidUtf8(const unsigned char* s, std::size_t n)
{
    std::size_t i = 0;
    while (i < n)
    {
        const unsigned char c = s[i];
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        int extra;
        unsigned int cp;
        // C0 and C1 could only start overlong forms, so they are refused as leads along with stray
        // continuation bytes.
        if (c >= 0xC2 && c <= 0xDF)
        {
            extra = 1;
            cp = c & 0x1F;
        }
        else if (c >= 0xE0 && c <= 0xEF)
        {
            extra = 2;
            cp = c & 0x0F;
        }
        else if (c >= 0xF0 && c <= 0xF4)
        {
            extra = 3;
            cp = c & 0x07;
        }
        else
            return false;
        // Refuses a sequence cut off by the end, before its bytes are read: with n = 2, i = 0 and
        // extra = 2, index 2 is already outside.
        if (i + static_cast<std::size_t>(extra) >= n)
            return false;
        for (int k = 1; k <= extra; ++k)
        {
            const unsigned char cc = s[i + static_cast<std::size_t>(k)];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are invalid.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Windows-1252 code points of the bytes 0x80..0x9F (0 where undefined:
// those bytes become U+FFFD).
const unsigned short kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

// Does not check cp: surrogates and values past U+10FFFF would be written as invalid UTF-8.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isUtf8Text(const char* text, std::size_t length)
{
    return isValidUtf8(reinterpret_cast<const unsigned char*>(text), length);
}

std::string showInvalidBytes(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t i = 0;
    while (i < text.size())
    {
        // The longest run of valid UTF-8 from here stays as it is.
        std::size_t length = 1;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0)
            length = 4;
        else if (c >= 0xE0)
            length = 3;
        else if (c >= 0xC0)
            length = 2;
        // When the check fails only the lead byte is escaped, so C3 followed by "a" gives "\xC3a"
        // and the "a" is examined afresh.
        if (i + length <= text.size() && isValidUtf8(reinterpret_cast<const unsigned char*>(text.data() + i), length))
        {
            out.append(text, i, length);
            i += length;
            continue;
        }
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
        ++i;
    }
    return out;
}

std::string decodeFileText(const char* text, std::size_t length)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    if (isValidUtf8(s, length))
        return std::string(text, length);
    std::string out;
    out.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i)
    {
        const unsigned char c = s[i];
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0xA0)
        {
            const unsigned int cp = kCp1252High[c - 0x80];
            // 0x80 maps to U+20AC and is written as E2 82 AC; 0x81 has no entry and gives U+FFFD.
            appendUtf8(out, cp ? cp : 0xFFFD);
        }
        else
            appendUtf8(out, c);
    }
    return out;
}

// All or nothing: one character outside ASCII and U+00A0..U+00FF, such as the euro sign, returns
// the whole text as UTF-8.
std::string encodeFileText(const std::string& utf8)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    if (!isValidUtf8(s, n))
        return utf8;
    std::string latin1;
    latin1.reserve(n);
    bool nonAscii = false;
    for (std::size_t i = 0; i < n;)
    {
        const unsigned char c = s[i];
        if (c < 0x80)
        {
            latin1 += static_cast<char>(c);
            ++i;
            continue;
        }
        // Two-byte sequences C2 A0 .. C3 BF are U+00A0 .. U+00FF.
        if ((c != 0xC2 && c != 0xC3) || i + 1 >= n)
            return utf8;
        // C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        const unsigned int cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
        // U+0080..U+009F must stay UTF-8, since decodeFileText would read those single bytes as
        // Windows-1252 characters.
        if (cp < 0xA0)
            return utf8;
        latin1 += static_cast<char>(cp);
        nonAscii = true;
        i += 2;
    }
    // Single bytes that happen to form valid UTF-8 would be read back as other text: U+00C3 U+00A9
    // would become C3 A9, which decodes as U+00E9.
    if (nonAscii && isValidUtf8(reinterpret_cast<const unsigned char*>(latin1.data()), latin1.size()))
        return utf8;
    return latin1;
}
