#pragma once
// What the project-file tests share: a project linked to CFileIO without a
// canvas, whole-file reads and scratch folders.
#include <string>

#include <wx/filename.h>

#include "../model/TSurfFixtures.h"
#include "FileProject.h"
#include "model/WxUtf8.h"

namespace projectfile_fixtures
{
using tsurf_fixtures::readAll;

inline wxString wx(const std::string& s)
{
    return toWx(s);
}

// An empty scratch folder of that name.
inline std::string folder(const std::string& name)
{
    const std::string dir = (tsurf_fixtures::scratchDir() / name).string();
    wxFileName::Rmdir(wx(dir), wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(wx(dir), 0777, wxPATH_MKDIR_FULL);
    return dir;
}

// The document without the root's name (which follows the file name).
inline std::string withoutRootName(std::string doc)
{
    const size_t a = doc.find("<project name=\"");
    const size_t b = doc.find('"', a + 15);
    return doc.erase(a + 15, b - (a + 15));
}
} // namespace projectfile_fixtures
