/*
 * Reads files through RegularFile, turns their bytes into text with uniform line ends, and cuts C
 * strings into tokens in place. readTextFile builds on the two readers above it: the raw bytes
 * come first, a byte-order mark or toWx settles the encoding, and only the decoded text is split
 * into lines. Nothing is kept between calls; the tokenizer's position lives in the caller's
 * cursor.
 */
#include "model/files/TextFile.h"

#include <cstring>
#include <cstdio>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include "model/files/RegularFile.h"
#include "model/WxUtf8.h"

char* nextToken(const char* separators, char** cursor)
{
    if (!cursor || !*cursor)
        return nullptr;
    char* p = *cursor + std::strspn(*cursor, separators);
    if (*p == '\0')
    {
        *cursor = p;
        // The cursor stays on the closing NUL, so further calls keep answering null.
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
    return RegularFile::read(toUtf8(path), bytes, reason);
}

wxString decodeTextBytes(const std::string& bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return toWx(std::string_view(bytes.data() + 3, n - 3));
    // Must come before the UTF-16LE test, because both marks begin with FF FE and the shorter one
    // would match here too.
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0)
        return wxString(bytes.data() + 4, wxMBConvUTF32LE(), n - 4);
    if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
        return wxString(bytes.data() + 4, wxMBConvUTF32BE(), n - 4);
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return wxString(bytes.data() + 2, wxMBConvUTF16LE(), n - 2);
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return wxString(bytes.data() + 2, wxMBConvUTF16BE(), n - 2);
    return toWx(bytes);
}

bool readTextFile(const wxString& path, wxString& text)
{
    std::string bytes;
    if (!readFileBytes(path, bytes))
        return false;

    const wxString content = decodeTextBytes(bytes);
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
            // A CR LF pair is one break: "a\r\nb" becomes "a\nb\n", while "a\r\rb" keeps its empty
            // line.
            if (c == '\r' && i + 1 < len && content[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // Only a last line without a break gets here; an empty file appends nothing.
    if (start < len)
    {
        out.append(content, start, len - start);
        out += '\n';
    }
    text += out;
    return true;
}
