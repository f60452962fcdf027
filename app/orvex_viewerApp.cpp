#include "app/orvex_viewerApp.h"

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/CStartDlg.h"
#include "app/orvex_viewerFrame.h"
#include "model/CConfiguration.h"
#include "model/CStartupTrace.h"

orvex_viewerApp::orvex_viewerApp() { CStartupTrace::mark("application object made"); }

bool orvex_viewerApp::OnInit() { return StartUp(wxString(), nullptr); }

bool orvex_viewerApp::StartUp(const wxString& programDir, orvex_viewerFrame** frameOut)
{
    CStartupTrace::mark("application initialised");
    if (frameOut)
        *frameOut = nullptr;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    // Every number the program writes or parses uses a point as separator.
    std::setlocale(LC_NUMERIC, "C");
    if (wxTheApp)
        wxTheApp->SetAppDisplayName(_("Orvex"));

    auto* frame = new orvex_viewerFrame(nullptr, -1);
    CStartupTrace::mark("frame built");
    // The settings: "config.ini" from the data folder, or the defaults. This
    // fills the recent-file menus and places the window.
    frame->SetConfiguration(new CConfiguration(programDir));
    frame->LinkConfiguration();
    frame->Configuration()->load();
    CStartupTrace::mark("settings loaded");

    std::srand(static_cast<unsigned>(std::time(nullptr)));

    frame->InitViews();
    CStartupTrace::mark("views initialised");
    wxIconBundle icons = orvex_viewerFrame::LoadIcon();
    if (!icons.IsEmpty())
        frame->SetIcons(icons);
    // The window is shown before its OpenGL context is made, as any GL
    // window is (the context needs the canvas's native window, which showing
    // gives it). The context, the GL resources and the remaining wiring
    // follow before the event loop runs, so no event reaches the frame half
    // made; the start dialog follows with the loop's first events.
    frame->Show();
    CStartupTrace::mark("frame shown");
    if (!frame->InitGLViews())
    {
        frame->Hide();
        wxMessageBox(_("No OpenGL 3.2 context could be created on this display.\n"
                       "Orvex needs a graphics driver with OpenGL 3.2 and ends now."),
                     _("Error"), wxOK | wxICON_ERROR);
        frame->Destroy();
        return false;
    }
    CStartupTrace::mark("GL views initialised");
    if (wxTheApp)
        wxTheApp->SetTopWindow(frame);
    if (frameOut)
        *frameOut = frame;
    return true;
}
