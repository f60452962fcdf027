#pragma once
// A private program folder for tests that start the main window: its
// "Data" folder links the shipped shaders, pictures and models and takes the
// "config.ini" that the frame writes on exit, so parallel tests never share it.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include "../support/EventPump.h"
#include "app/orvex_viewerApp.h"
#include "app/orvex_viewerFrame.h"
#include "FrameDriver.h"
#include "model/WxUtf8.h"

class TempProgramDir
{
public:
    TempProgramDir()
    {
        char templ[] = "/tmp/orvex_app_XXXXXX";
        const char* made = mkdtemp(templ);
        m_dir = made ? toWx(made) + wxS("/") : wxString(wxS("/tmp/"));
        wxMkdir(m_dir + wxS("Data"));
        const wxString shipped = wxFileName::GetCwd() + wxS("/Data/");
        for (const char* sub : {"Shader", "Graphics", "Geometry"})
            symlink(toUtf8(shipped + toWx(sub)).c_str(), toUtf8(m_dir + wxS("Data/") + toWx(sub)).c_str());
    }
    ~TempProgramDir() { wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE); }

    const wxString& path() const { return m_dir; }
    wxString configPath() const { return m_dir + wxS("Data/config.ini"); }

private:
    wxString m_dir;
};

inline std::string readFile(const wxString& path)
{
    std::ifstream in(toUtf8(path), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeFile(const wxString& path, const std::string& text)
{
    std::ofstream out(toUtf8(path), std::ios::binary);
    out << text;
}

// Starts the main window in its own program folder (start) and destroys it
// after the test.
class FrameFixture : public testing::Test
{
protected:
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        pumpPending();
    }
    void start()
    {
        ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
        ASSERT_NE(frame, nullptr);
        pumpPending();
    }
    // Quits through File > Quit and waits until the frame is gone (its
    // destructor writes "config.ini").
    void quit()
    {
        wxWeakRef<wxFrame> alive(frame);
        wxCommandEvent ev(wxEVT_MENU, orvex_viewerFrame::ID_QUITITEM);
        frame->ProcessWindowEvent(ev);
        ASSERT_TRUE(pumpUntil([&] { return !alive; }, 3000));
        frame = nullptr;
    }
    wxAuiPaneInfo& pane(const char* name) { return drive(frame).auiManager()->GetPane(toWx(name)); }
    void menu(long id)
    {
        wxCommandEvent ev(wxEVT_MENU, id);
        frame->ProcessWindowEvent(ev);
    }
    // The close button of a pane, as the docking manager reports a click on it.
    void clickCloseButton(const char* name)
    {
        wxAuiManagerEvent ev(wxEVT_AUI_PANE_BUTTON);
        ev.SetManager(drive(frame).auiManager());
        ev.SetPane(&pane(name));
        ev.SetButton(wxAUI_BUTTON_CLOSE);
        drive(frame).auiManager()->ProcessEvent(ev);
    }
    // The close box of a floating pane's window.
    void closeFloatingPane(const char* name)
    {
        wxAuiPaneInfo& p = pane(name);
        ASSERT_TRUE(p.IsFloating());
        ASSERT_NE(p.frame, nullptr);
        p.frame->Close();
        pumpPending();
    }

    TempProgramDir dir;
    orvex_viewerFrame* frame = nullptr;
};
