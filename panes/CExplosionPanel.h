#pragma once
#include <functional>

#include <wx/panel.h>
#include <wx/slider.h>

class CBasicOpenGLWindow;
class CProject;

// The "Set vertical explosion" bar: one slider (0 to 100) that pulls the
// layers of the surfaces apart vertically. The canvas turns the position
// into its explosion value (position x the configured explosion step) and
// every layer moves by that value times its explosion level. Nothing else
// sets the slider: it keeps the position the user gave it.
class CExplosionPanel : public wxPanel
{
public:
    // Builds the label and the slider; the position and size arguments are
    // not used.
    CExplosionPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);
    ~CExplosionPanel() override;

    // The 3D canvas (not owned); set by the main window.
    CBasicOpenGLWindow* m_canvas = nullptr;
    // The project a new explosion value marks modified (not owned).
    CProject* m_project = nullptr;

    wxSlider* m_slider = nullptr;

    static const long ID_SLIDER;

    // Every move of the slider by the user, dragging included: the canvas
    // takes the position as its explosion (CBasicOpenGLWindow::
    // setExplosionFromSlider) and the project is marked modified.
    void Onm_sliderCmdSliderUpdated(wxCommandEvent& event);
};
