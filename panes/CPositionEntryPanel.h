#pragma once
#include <functional>

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/panel.h>

#include "model/IProjectObserver.h"
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "panes/CoordinateFields.h"

class CBasicOpenGLWindow;
class CProject;

// The "Camera Positon" pane: shows where the active camera of the 3D view
// stands and moves it by typed coordinates (Enter) or small spin steps. For
// a perspective camera it shows the eye ("position") or the target
// ("target") as R, E, H; for an orthographic camera its pan offsets, with
// the field of the axis it looks along fixed. It keeps no camera data: it
// reads the active camera when told that it changed and writes it directly.
//
// Shown values and the camera-side triple (a, b, c): x = a + refR + Cx,
// y = b / X + Cy, z = c + refH - Cz, with the scene centre C and the active
// camera's exaggeration X. A perspective point p is shown as
// (p.x, p.y, -p.z).
class CPositionEntryPanel : public wxPanel, public IProjectObserver
{
public:
    // Builds the controls; the position and size arguments are not used.
    CPositionEntryPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize);
    ~CPositionEntryPanel() override;

    // The project whose world frame the pane shows; the pane registers as
    // its observer and shows the new reference position when one is set.
    void SetProject(CProject* project);
    void projectChanged(const ProjectEvent& event) override;
    // The 3D canvas whose active camera the pane follows (it listens to the
    // canvas's camera-changed event).
    void FollowCamera(CBasicOpenGLWindow* canvas);
    // Refreshes the controls from the active camera (text typed without
    // Enter is overwritten).
    void UpdateFromCamera();
    // The three fields as the camera-side triple; false (triple untouched)
    // when a field does not start with a number.
    bool ReadFields(double& a, double& b, double& c);
    // Shows the triple; with apply also writes it into the active camera
    // (eye or target, or the pan offsets) and refreshes the camera panes.
    void ApplyPoint(double a, double b, double c, bool apply);


    // The 3D canvas (not owned); set by the main window.
    CBasicOpenGLWindow* m_canvas = nullptr;
    // Not owned; set by SetProject.
    CProject* m_project = nullptr;

    // ----- controls -----
    wxChoice* m_pointChoice = nullptr; // 0 "position", 1 "target"
    CoordinateFields m_fields;
    wxTextCtrl* m_xText = nullptr;
    wxTextCtrl* m_yText = nullptr;
    wxTextCtrl* m_zText = nullptr;
    wxSpinButton* m_xSpin = nullptr;
    wxSpinButton* m_ySpin = nullptr;
    wxSpinButton* m_zSpin = nullptr;
    wxBitmapButton* m_pickTargetButt = nullptr;

    static const long ID_POINTCHOICE;
    static const long ID_XTEXT;
    static const long ID_XSPIN;
    static const long ID_YTEXT;
    static const long ID_YSPIN;
    static const long ID_ZTEXT;
    static const long ID_ZSPIN;
    static const long ID_PICKTARGETBUTT;

    // ----- handlers -----
    // "target" enables the pick button, "position" disables it; then the
    // chosen point is shown.
    void Onm_pointChoiceSelect(wxCommandEvent& event);
    // Enter in any field: the fields are applied to the camera.
    void OnCoordTextEnter(wxCommandEvent& event);
    // One step of one component: a hundredth of its magnitude above 0.05,
    // else 0.01.
    void Onm_xSpinChangeUp(wxSpinEvent& event);
    void Onm_xSpinChangeDown(wxSpinEvent& event);
    void Onm_ySpinChangeUp(wxSpinEvent& event);
    void Onm_ySpinChangeDown(wxSpinEvent& event);
    void Onm_zSpinChangeUp(wxSpinEvent& event);
    void Onm_zSpinChangeDown(wxSpinEvent& event);
    // Mouse mode 3 (set the camera target by a click), or back to 0 when it
    // is on already.
    void Onm_pickTargetButtClick(wxCommandEvent& event);

private:
    void Step(int component, double direction);

private:
    // The canvas's camera-changed event (bound by FollowCamera / setCanvas).
    void OnCameraChanged(wxCommandEvent& event);
};
