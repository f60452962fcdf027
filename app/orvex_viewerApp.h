#pragma once
#include <functional>
#include <wx/app.h>

class orvex_viewerFrame;
class CConfiguration;

// The application object: registers the image decoders, sets the numeric
// locale and the display name, builds the main frame with its settings and
// starts the views.
class orvex_viewerApp : public wxApp
{
public:
    bool OnInit() override;

    // The start-up sequence of OnInit, callable from any application object.
    // prepare, when given, sees the settings object before it is loaded (tests
    // point the data folder elsewhere). On success the frame is shown, is the
    // top window and is returned through frameOut. When no OpenGL context can
    // be had the user is told, the frame is destroyed and the answer is false.
    static bool StartUp(const std::function<void(CConfiguration&)>& prepare, orvex_viewerFrame** frameOut);
};
