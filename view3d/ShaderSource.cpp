#include "view3d/ShaderSource.h"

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

// "#define NAME" lines, one for each blank-separated name of defines.
wxString defineLines(const char* defines)
{
    wxString lines;
    if (!defines)
        return lines;
    wxString name;
    for (const char* c = defines;; ++c)
    {
        if (*c == '\0' || *c == ' ' || *c == '\t')
        {
            if (!name.empty())
                lines += "#define " + name + "\n";
            name.clear();
            if (*c == '\0')
                break;
        }
        else
            name += *c;
    }
    return lines;
}

bool plainFileName(const wxString& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == wxString::npos;
}
} // namespace

bool expandShaderSource(wxString& source, const char* defines, const ShaderIncludeReader& readInclude,
                        wxString& error)
{
    const wxString macros = defineLines(defines);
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
        if (firstLine && !macros.empty())
        {
            if (lastLine)
                out += "\n";
            out += macros;
        }
        firstLine = false;
        start = end + 1;
    }
    if (source.empty() && !macros.empty())
        out = "\n" + macros;
    source = out;
    return true;
}
