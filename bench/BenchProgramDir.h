#pragma once
// A program folder of its own for a benchmark that starts the main window:
// its "Data" links the built program's shaders, pictures and models, and the
// settings the frame writes stay inside.
#include <string>

#include <unistd.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include "model/WxUtf8.h"

namespace bench_program
{
// A new folder named from the template (ending in XXXXXX) beside the
// program at `self` (its full path: a relative one would leave the links
// dangling inside the new folder); empty when it cannot be made.
inline std::string makeProgramDir(const std::string& self, std::string templ)
{
    const char* made = mkdtemp(templ.data());
    if (!made)
        return std::string();
    const std::string dir = std::string(made) + "/";
    const std::string shipped = toUtf8(wxFileName(toWx(self)).GetPath()) + "/Data/";
    wxMkdir(toWx(dir + "Data"));
    for (const char* sub : {"Shader", "Graphics", "Geometry"})
        if (symlink((shipped + sub).c_str(), (dir + "Data/" + sub).c_str()) != 0)
            return std::string();
    return dir;
}
} // namespace bench_program
