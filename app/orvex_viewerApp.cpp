#include "app/orvex_viewerApp.h"

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/CGLDriverWarmUp.h"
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
    // From here on nothing changes the environment or the locale until the
    // thread has ended (finish, below).
    CGLDriverWarmUp::start();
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
    // The OpenGL context, the GL resources and the wiring come before the
    // window is shown (the context is made on the canvas's native window,
    // which the canvas is given without showing the frame): a window shown
    // first would show its 3D view empty all that time. The window shows
    // with its first frame at once; the start dialog follows with the loop's
    // first events.
    const bool withGL = frame->InitGLViews();
    CGLDriverWarmUp::finish();
    if (!withGL)
    {
        wxMessageBox(_("No OpenGL 3.2 context could be created on this display.\n"
                       "Orvex needs a graphics driver with OpenGL 3.2 and ends now."),
                     _("Error"), wxOK | wxICON_ERROR);
        frame->Destroy();
        return false;
    }
    CStartupTrace::mark("GL views initialised");
    frame->Show();
    CStartupTrace::mark("frame shown");
    frame->ShowFirstFrame();
    if (wxTheApp)
        wxTheApp->SetTopWindow(frame);
    if (frameOut)
        *frameOut = frame;
    return true;
}
