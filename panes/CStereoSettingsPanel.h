#pragma once
#include <wx/bmpbuttn.h>
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "model/IProjectObserver.h"

class COGLStereoCamera;
class CProject;

// The "Set stereo parameter" bar: eye separation and convergence distance
// of the 3D view's anaglyph stereo camera. Every control writes into the
// stereo camera at once; the view shows the change with its next frame. The
// pane never marks the project modified.
//
// With C the convergence, S the separation, D the stereo camera's far minus
// near distance and N the number at the start of the convergence field:
//   eye-separation slider p (0..1000): S = p / 50000 x N;
//   convergence field edited:          C = N;
//   distance slider p (1..200):        C = p / 100 x D, shown in the field;
//   tick button:                       C = N, shown with two decimals; the
//                                      distance slider where C lies in D.
// A field without a leading number leaves C and S as they are (the tick
// then shows C again).
//
// The stereo parameters belong to the scene shown: when the project is
// emptied (also before a project file is read) the stereo camera goes back
// to its start state and the pane shows it.
class CStereoSettingsPanel : public wxPanel, public IProjectObserver
{
public:
    // Builds the controls; the position and size arguments are not used.
    CStereoSettingsPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize);
    ~CStereoSettingsPanel() override;

    // The field shows C with two decimals, the distance slider stands at
    // 100 and the eye-separation slider at 1 (S is not read, so that slider
    // does not show it until it is moved). Nothing without a stereo camera.
    void LoadStereo();

    // The tick button's stock picture. The toolkit reads its whole icon
    // theme on its first look-up (some milliseconds), so the button is built
    // with a transparent picture of the toolkit's button size and is given
    // the stock one here: by the main window once the 3D view has drawn its
    // first frame, before the window is painted, else once the event loop
    // runs. Answers whether the pane's best size changed with it (the stock
    // picture need not have the hinted size); a second call does nothing.
    bool ShowTickPicture();

    // The project whose emptying shows the reset stereo camera again (not
    // owned; the canvas, registered before, resets it).
    void FollowProject(CProject* project);
    void projectChanged(const ProjectEvent& event) override;

    // D of the stereo camera (far - near, in double precision).
    static double Depth(const COGLStereoCamera& camera);
    // The distance slider's position p for a convergence, p / 100 x depth
    // = convergence, kept within 1..200 (100 without a depth).
    static int SliderPosition(double convergence, double depth);

    // The anaglyph stereo camera of the 3D canvas (not owned); set by the
    // main window once the canvas's GL resources exist.
    COGLStereoCamera* m_stereoCamera = nullptr;

    wxSlider* m_eyeSepSlider = nullptr;
    wxTextCtrl* m_convText = nullptr;
    wxSlider* m_distSlider = nullptr;
    wxBitmapButton* m_tickButt = nullptr;

    static const long ID_EYESEPSLIDER;
    static const long ID_CONVTEXT;
    static const long ID_DISTSLIDER;
    static const long ID_TICKBUTT;

    // The handlers of the formulas above. The pane changes its own controls
    // only in ways that send no event, so no handler triggers another.
    void Onm_eyeSepSliderCmdSliderUpdated(wxCommandEvent& event);
    void Onm_convTextText(wxCommandEvent& event);
    void Onm_distSliderCmdSliderUpdated(wxCommandEvent& event);
    void Onm_tickButtClick(wxCommandEvent& event);

private:
    // N; false when the field does not start with a number.
    bool FieldNumber(double& value) const;
    void ShowConvergence(double value);

    bool m_tickShown = false;
};
