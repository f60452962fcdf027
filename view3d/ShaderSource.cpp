#include "view3d/ShaderSource.h"

#include <wx/arrstr.h>

namespace
{
// The name of an #include line ("" when the line is none), and whether the
// line is one at all.
bool includeName(const wxString& line, wxString& name)
{
    wxString rest = line;
    rest.Trim(false);
    if (!rest.StartsWith("#"))
        return false;
    rest = rest.Mid(1);
    rest.Trim(false);
    if (!rest.StartsWith("include"))
        return false;
    rest = rest.Mid(7);
    rest.Trim(false);
    rest.Trim(true);
    name.clear();
    if (rest.length() >= 2 && rest.StartsWith("\"") && rest.EndsWith("\""))
        name = rest.Mid(1, rest.length() - 2);
    return true;
}

bool plainFileName(const wxString& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == wxString::npos;
}
} // namespace

bool expandShaderSource(wxString& source, const char* define, const ShaderIncludeReader& readInclude,
                        wxString& error)
{
    // One "#define" line for each name of the list.
    wxString defines;
    for (const wxString& name : wxSplit(wxString::FromUTF8(define ? define : ""), ' ', '\0'))
        if (!name.empty())
            defines += "#define " + name + "\n";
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
                error = "Shader include line without a plain file name: " + line;
                return false;
            }
            wxString included;
            if (!readInclude || !readInclude(name, included))
            {
                error = "Shader include file could not be read: " + name;
                return false;
            }
            out += included;
            if (!included.empty() && !included.EndsWith("\n"))
                out += "\n";
        }
        else
        {
            out += line;
            if (!lastLine)
                out += "\n";
        }
        if (firstLine && !defines.empty())
        {
            if (lastLine)
                out += "\n";
            out += defines;
        }
        firstLine = false;
        start = end + 1;
    }
    if (source.empty() && !defines.empty())
        out = "\n" + defines;
    source = out;
    return true;
}
