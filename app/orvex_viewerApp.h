#pragma once
#include <wx/app.h>

class orvex_viewerFrame;

// The application object: registers the image decoders, sets the numeric
// locale and the display name, builds the main frame with its settings and
// starts the views.
class orvex_viewerApp : public wxApp
{
public:
    orvex_viewerApp();
    bool OnInit() override;

    // The start-up sequence of OnInit, callable from any application object.
    // programDir, when not empty, stands in for the program's folder (the
    // settings and data are looked for below it). On success the frame is shown, is the
    // top window and is returned through frameOut. When no OpenGL context can
    // be had the user is told, the frame is destroyed and the answer is false.
    static bool StartUp(const wxString& programDir, orvex_viewerFrame** frameOut);
};
