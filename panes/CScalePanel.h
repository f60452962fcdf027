#pragma once
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

class CBasicOpenGLWindow;

// The "Set exaggeration" bar: the vertical exaggeration of every camera of
// the 3D view, by a slider for whole factors 1 to 100 or a text field for
// any factor the program takes (readExaggeration). Both act at once on every
// change; on Enter and when it loses the focus the field shows the factor in
// use, never text it refused. The pane only passes the factor on to the
// canvas and shows what the canvas hands back (SetValue). Changing the
// exaggeration does not mark the project modified.
class CScalePanel : public wxPanel
{
public:
    // Builds the controls; the position and size arguments are not used.
    CScalePanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    ~CScalePanel() override;

    // Shows a factor set elsewhere (a loaded project): the field reads it
    // with two decimals (more where the factor has them), which applies it
    // once more like typing would, and the slider stands at its whole part
    // within 1..100.
    void SetValue(double value);

    // The slider position of a factor: its whole part kept within 1..100.
    static int SliderPosition(double factor);

    // The 3D canvas (not owned): the pane applies its factors there and
    // shows the factors the canvas takes from elsewhere (its exaggeration
    // event).
    void FollowCanvas(CBasicOpenGLWindow* canvas);
    CBasicOpenGLWindow* m_canvas = nullptr;

    wxSlider* m_slider = nullptr;
    wxTextCtrl* m_valueText = nullptr;

    static const long ID_SLIDER;
    static const long ID_VALUETEXT;

    // Every move of the slider by the user: the field reads "<position>.00"
    // and every camera takes the position as its factor.
    void Onm_sliderCmdSliderUpdated(wxCommandEvent& event);
    // Every change of the field's text, typed or written by the pane: a
    // factor the program takes moves the slider (without a slider event)
    // and goes to every camera; any other text changes nothing.
    void Onm_valueTextText(wxCommandEvent& event);

    // The factor the cameras use (the pane's last one before a canvas is
    // set); the field shows it on Enter and when it loses the focus.
    double FactorInUse() const;

private:
    void Apply(double factor);
    double m_factor = 1.0;
};
