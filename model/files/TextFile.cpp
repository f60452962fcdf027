#include "model/files/TextFile.h"

#include <cstring>
#include <cstdio>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include "model/files/RegularFile.h"

char* nextToken(const char* separators, char** cursor)
{
    if (!cursor || !*cursor)
        return nullptr;
    char* p = *cursor + std::strspn(*cursor, separators);
    if (*p == '\0')
    {
        *cursor = p;
        return nullptr;
    }
    char* end = p + std::strcspn(p, separators);
    if (*end != '\0')
    {
        *end = '\0';
        ++end;
    }
    *cursor = end;
    return p;
}

bool readFileBytes(const wxString& path, std::string& bytes)
{
    std::string reason;
    return RegularFile::read(path.utf8_string(), bytes, reason);
}

namespace
{
// Decodes file bytes to text: a byte-order mark chooses UTF-8, UTF-16 or
// UTF-32; otherwise UTF-8, falling back to Windows-1252 for invalid bytes.
wxString decodeText(const std::string& bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return wxString::FromUTF8(bytes.data() + 3, n - 3);
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0)
        return wxString(bytes.data() + 4, wxMBConvUTF32LE(), n - 4);
    if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
        return wxString(bytes.data() + 4, wxMBConvUTF32BE(), n - 4);
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return wxString(bytes.data() + 2, wxMBConvUTF16LE(), n - 2);
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return wxString(bytes.data() + 2, wxMBConvUTF16BE(), n - 2);
    if (n == 0)
        return wxString();
    wxString utf8 = wxString::FromUTF8(bytes.data(), n);
    if (!utf8.empty())
        return utf8;
    static const wchar_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    wxString text;
    text.reserve(n);
    for (size_t i = 0; i < n; ++i)
    {
        unsigned char c = b[i];
        if (c >= 0x80 && c < 0xA0)
            text += wxUniChar(static_cast<unsigned>(kHigh[c - 0x80]));
        else
            text += wxUniChar(static_cast<unsigned>(c));
    }
    return text;
}
} // namespace

bool readTextFile(const wxString& path, wxString& text)
{
    std::string bytes;
    if (!readFileBytes(path, bytes))
        return false;

    const wxString content = decodeText(bytes);
    wxString out;
    out.reserve(content.length() + 1);
    size_t start = 0;
    const size_t len = content.length();
    for (size_t i = 0; i < len; ++i)
    {
        const wxUniChar c = content[i];
        if (c == '\n' || c == '\r')
        {
            out.append(content, start, i - start);
            out += '\n';
            if (c == '\r' && i + 1 < len && content[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < len)
    {
        out.append(content, start, len - start);
        out += '\n';
    }
    text += out;
    return true;
}
