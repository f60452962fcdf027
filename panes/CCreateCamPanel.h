#pragma once
#include <functional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include "model/IProjectObserver.h"
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "panes/CoordinateFields.h"

class CBasicOpenGLWindow;
class CProject;
class COGLCamera;

// The "Edit camera" pane: defines new cameras of the 3D view (Create mode,
// button "Create") and edits the active one (Change mode, button "Change").
// A camera is perspective (eye, target, field of view) or orthographic,
// looking along a scene axis from one of its sides with a zoom and a pan.
//
// Positions are typed as R (easting, "x"), E (elevation, "y") and H
// (northing, "z"); the pane converts them with the project's reference
// position, the scene centre and the active camera's exaggeration into the
// triple (a, b, c) it works with: a = R - refR - Cx, b = (E - Cy) / X,
// c = H - refH + Cz. A perspective camera's eye and target are (a, b, -c);
// an orthographic camera's pan offsets are tied to the Position triple by
// its view. The cameras belong to the canvas; the pane only points at them.
class CCreateCamPanel : public wxPanel, public IProjectObserver
{
public:
    // Builds the controls (orthographic, "top") in Create mode; touches no
    // camera. The position and size arguments are not used.
    CCreateCamPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);
    ~CCreateCamPanel() override;

    // true: Create mode, button "Create", the name field proposes "camera"
    // made unique among the cameras; false: Change mode, button "Change".
    // No other control changes.
    void SetMode(bool create);
    // Change mode with every control filled from the active camera.
    void LoadCamera();
    // The project whose world frame the pane shows; the pane registers as
    // its observer and shows the new reference position when one is set.
    void SetProject(CProject* project);
    void projectChanged(const ProjectEvent& event) override;
    // The 3D canvas whose active camera the pane follows (it listens to the
    // canvas's camera-changed event).
    void FollowCamera(CBasicOpenGLWindow* canvas);
    // Reloads the active camera in Change mode; nothing in Create mode, so
    // values being typed are kept.
    void UpdateFromCamera();
    // The Position or Target page as the triple (a, b, c); false (triple
    // untouched) when a field does not start with a number.
    bool ReadPosition(double& a, double& b, double& c);
    bool ReadTarget(double& a, double& b, double& c);
    // Writes the triple into the page as R, E, H with two decimals.
    void SetPosition(double a, double b, double c);
    void SetTarget(double a, double b, double c);
    // Field states of an orthographic camera for the chosen view: the fixed
    // Position field shows "0.00" and is disabled with its spin button; the
    // Target page and the FOV field are disabled.
    void UpdateFieldStates();
    // Field states of a perspective camera: every coordinate field and the
    // FOV field enabled, the zoom field disabled.
    void EnablePerspectiveFields();

    bool IsCreateMode() const { return m_createMode; }

    // The 3D canvas (not owned); set by the main window.
    CBasicOpenGLWindow* m_canvas = nullptr;
    bool m_createMode = true;
    // Not owned; set by SetProject.
    CProject* m_project = nullptr;

    // ----- controls -----
    wxTextCtrl* m_nameText = nullptr;
    wxRadioBox* m_projectionRadio = nullptr; // 0 "orthographic", 1 "perspective"
    wxCheckBox* m_anaglyphCheck = nullptr;
    wxTextCtrl* m_fovText = nullptr;
    wxChoice* m_viewChoice = nullptr; // "top", "bottom", "left", "right", "front", "back"
    wxTextCtrl* m_zoomText = nullptr;
    wxNotebook* m_notebook = nullptr;
    CoordinateFields m_position;
    CoordinateFields m_target;
    wxButton* m_okButt = nullptr;

    static const long ID_NAMETEXT;
    static const long ID_PROJECTIONRADIO;
    static const long ID_ANAGLYPHCHECK;
    static const long ID_FOVTEXT;
    static const long ID_VIEWCHOICE;
    static const long ID_ZOOMTEXT;
    static const long ID_NOTEBOOK;
    static const long ID_POSXTEXT;
    static const long ID_POSXSPIN;
    static const long ID_POSYTEXT;
    static const long ID_POSYSPIN;
    static const long ID_POSZTEXT;
    static const long ID_POSZSPIN;
    static const long ID_TARXTEXT;
    static const long ID_TARXSPIN;
    static const long ID_TARYTEXT;
    static const long ID_TARYSPIN;
    static const long ID_TARZTEXT;
    static const long ID_TARZSPIN;
    static const long ID_OKBUTT;

    // ----- handlers -----
    void OnProjectionSelect(wxCommandEvent& event);
    void OnViewSelect(wxCommandEvent& event);
    // Creates a camera from the fields (Create mode) or writes them into the
    // active camera (Change mode); a refusal shows its message captioned
    // "Message". A camera created or changed (also in part, before a
    // refusal) marks the project modified: the project file keeps it.
    void Onm_okButtClick(wxCommandEvent& event);

private:
    // Shown values of a page <-> the triple (a, b, c).
    bool ReadPage(const CoordinateFields& page, double& a, double& b, double& c);
    void WritePage(const CoordinateFields& page, double a, double b, double c);
    // Reads a page, adds delta to one component and writes it back; a page
    // whose fields do not all hold numbers is left as it is.
    void StepPage(CoordinateFields& page, int component, double delta);
    // Steps of Create and Change that fill a camera from the controls. False
    // after a refusal was shown; what was stored before it stays.
    bool ApplyPerspective(COGLCamera& camera);
    bool ApplyOrthographic(COGLCamera& camera);
    void CreateCamera();
    void ChangeCamera();

private:
    // The canvas's camera-changed event (bound by FollowCamera / setCanvas).
    void OnCameraChanged(wxCommandEvent& event);
};
