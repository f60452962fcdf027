#include "app/orvex_viewerApp.h"

#include <clocale>
#include <wx/frame.h>
#include <wx/image.h>

bool orvex_viewerApp::OnInit()
{
    wxInitAllImageHandlers();
    // Every number the program writes or parses uses a point as separator.
    std::setlocale(LC_NUMERIC, "C");
    SetAppDisplayName("Orvex");

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, GetAppDisplayName(), wxDefaultPosition, wxSize(1024, 768));
    frame->Show();
    SetTopWindow(frame);
    return true;
}
