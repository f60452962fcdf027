#pragma once
#include <wx/panel.h>
#include <wx/slider.h>

class CBasicOpenGLWindow;

// The "Clipping" bar: one slider that moves the near clipping plane of the
// 3D view's active camera. The slider position is the camera's near-clip
// fraction (the near plane as a share of the far distance) times 10000, so
// 100 to 10000 covers 0.01 to 1.0. The pane follows the active camera when
// told that it changed (UpdateFromCamera).
class CClippingPanel : public wxPanel
{
public:
    // Builds the label and the slider; the position and size arguments are
    // not used.
    CClippingPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    ~CClippingPanel() override;

    // The slider shows the active camera's fraction x 10000, rounded and
    // kept within the slider's range; raises no slider event. Nothing
    // without a canvas or a camera.
    void UpdateFromCamera();
    // The 3D canvas whose active camera the pane follows (it listens to the
    // canvas's camera-changed event).
    void FollowCamera(CBasicOpenGLWindow* canvas);

    // Slider position for a near-clip fraction: fraction x 10000 rounded to
    // the nearest whole number, kept within 100..10000 (a fraction that is
    // no number gives 100).
    static int PositionOfFraction(float fraction);

    // The 3D canvas (not owned); set by the main window.
    CBasicOpenGLWindow* m_canvas = nullptr;

    wxSlider* m_slider = nullptr;

    static const long ID_SLIDER;

    // Every move of the slider by the user, dragging included: the active
    // camera's near-clip fraction becomes position / 10000. The project is
    // not marked modified.
    void Onm_sliderCmdSliderUpdated(wxCommandEvent& event);

private:
    // The canvas's camera-changed event (bound by FollowCamera / setCanvas).
    void OnCameraChanged(wxCommandEvent& event);
};
