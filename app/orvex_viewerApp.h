#pragma once
#include <wx/app.h>

// The application object: sets up image decoders, the numeric locale and the
// display name, then builds and shows the main window.
class orvex_viewerApp : public wxApp
{
public:
    bool OnInit() override;
};
