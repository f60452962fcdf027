/*
 * Builds the text of a shader stage by walking the source line by line into a separate string.
 * Include lines are replaced by what the reader callback returns, and the macro lines go in after
 * the first line. The source is overwritten only at the end, so a failed include leaves it as it
 * was.
 */
#include "view3d/ShaderSource.h"
#include "model/WxUtf8.h"

#include <wx/arrstr.h>

namespace
{
// The name of an #include line ("" when the line is none), and whether the
// line is one at all.
bool includeName(const wxString& line, wxString& name)
{
    wxString rest = line;
    rest.Trim(false);
    if (!rest.StartsWith(wxS("#")))
        return false;
    rest = rest.Mid(1);
    rest.Trim(false);
    if (!rest.StartsWith(wxS("include")))
        return false;
    rest = rest.Mid(7);
    rest.Trim(false);
    // Also strips the carriage return of a CRLF line, which would otherwise hide the closing
    // quote.
    rest.Trim(true);
    // A malformed include still counts as one but leaves the name empty, so the caller reports an
    // error instead of passing the line on.
    name.clear();
    if (rest.length() >= 2 && rest.StartsWith(wxS("\"")) && rest.EndsWith(wxS("\"")))
        name = rest.Mid(1, rest.length() - 2);
    return true;
}

bool plainFileName(const wxString& name)
{
    return !name.empty() && name != wxS(".") && name != wxS("..") && name.find_first_of(wxS("/\\")) == wxString::npos;
}
} // namespace

bool expandShaderSource(wxString& source, const char* define, const ShaderIncludeReader& readInclude,
                        wxString& error)
{
    // One "#define" line for each name of the list.
    wxString defines;
    for (const wxString& name : wxSplit(toWx(define ? define : ""), ' ', '\0'))
        if (!name.empty())
            defines += wxS("#define ") + name + wxS("\n");
    wxString out;
    out.reserve(source.length());
    bool firstLine = true;
    size_t start = 0;
    while (start < source.length())
    {
        size_t end = source.find('\n', start);
        const bool lastLine = end == wxString::npos;
        if (lastLine)
            end = source.length();
        const wxString line = source.Mid(start, end - start);
        wxString name;
        if (includeName(line, name))
        {
            if (!plainFileName(name))
            {
                error = wxS("Shader include line without a plain file name: ") + line;
                return false;
            }
            wxString included;
            if (!readInclude || !readInclude(name, included))
            {
                error = wxS("Shader include file could not be read: ") + name;
                return false;
            }
            out += included;
            // Keeps the next source line from being joined to the last included one.
            if (!included.empty() && !included.EndsWith(wxS("\n")))
                out += wxS("\n");
        }
        else
        {
            out += line;
            if (!lastLine)
                out += wxS("\n");
        }
        if (firstLine && !defines.empty())
        {
            // A one-line source has no line break of its own to part it from the defines.
            if (lastLine)
                out += wxS("\n");
            out += defines;
        }
        firstLine = false;
        // After the last line this is past the length, which ends the loop.
        start = end + 1;
    }
    if (source.empty() && !defines.empty())
        out = wxS("\n") + defines;
    source = out;
    return true;
}
