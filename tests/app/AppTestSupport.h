#pragma once
// A private program folder for tests that start the main window: its
// "Data" folder links the shipped shaders, pictures and models and takes the
// "config.ini" that the frame writes on exit, so parallel tests never share it.
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

class TempProgramDir
{
public:
    TempProgramDir()
    {
        char templ[] = "/tmp/orvex_app_XXXXXX";
        const char* made = mkdtemp(templ);
        m_dir = made ? wxString::FromUTF8(made) + "/" : wxString("/tmp/");
        wxMkdir(m_dir + "Data");
        const wxString shipped = wxFileName::GetCwd() + "/Data/";
        for (const char* sub : {"Shader", "Graphics", "Geometry"})
            symlink((shipped + sub).utf8_string().c_str(), (m_dir + "Data/" + sub).utf8_string().c_str());
    }
    ~TempProgramDir() { wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE); }

    const wxString& path() const { return m_dir; }
    wxString configPath() const { return m_dir + "Data/config.ini"; }

private:
    wxString m_dir;
};
