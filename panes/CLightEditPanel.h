#pragma once
#include <functional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include "model/IProjectObserver.h"
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "panes/CoordinateFields.h"

class CBasicOpenGLWindow;
class CProject;
class CLightSource;

// The "Edit light sources" pane: creates lights of the 3D view (Create
// mode, button "Create") and edits the light chosen in the main window's
// light choice (Change mode, button "Change"): name, on/off, point or
// directional, diffuse and ambient colour with an intensity each,
// multiplier, attenuation, position and target.
//
// Lights are held by value in the canvas's lighting and addressed by their
// position in its list; the pane keeps the position of the light it edits
// and fetches the light again whenever it needs it, since the list may move
// its lights in memory.
//
// Positions are shown as x = sx + refR, y = sy x e, z = refH - sz for a
// scene point (sx, sy, sz), e being the active camera's exaggeration.
class CLightEditPanel : public wxPanel, public IProjectObserver
{
public:
    // Builds the controls with their defaults, in Create mode without an
    // edited light. The position and size arguments are not used.
    CLightEditPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);
    ~CLightEditPanel() override;

    // true: Create mode, button "Create", the name field proposes "light"
    // made unique among the lights; false: Change mode, button "Change".
    // Every other control keeps its contents.
    void SetMode(bool create);
    // Fills the controls from light `index` and makes it the edited light;
    // an index without a light changes no control and leaves the pane
    // without an edited light. The mode does not change.
    void LoadLight(int index);
    // LoadLight in Change mode; nothing in Create mode.
    void SelectLight(int index);
    // Page values (a, b, c) <-> shown x = a + refR, y = b x e, z = c + refH.
    void SetPosition(double a, double b, double c);
    void SetTarget(double a, double b, double c);
    // False (values untouched) when a field does not start with a number.
    bool ReadPosition(double& a, double& b, double& c);
    bool ReadTarget(double& a, double& b, double& c);

    bool IsCreateMode() const { return m_createMode; }
    // Position of the edited light in the light list, -1 for none.
    int GetEditedLight() const { return m_editedLight; }

    // The 3D canvas (not owned); set by the main window.
    // The project whose world frame the pane shows; the pane registers as
    // its observer and shows the new reference position when one is set.
    void SetProject(CProject* project);
    void projectChanged(const ProjectEvent& event) override;
    // The 3D canvas whose lights the pane edits (not owned); the pane
    // follows the light the canvas selects (its light event) and shows the
    // one selected now.
    void FollowCanvas(CBasicOpenGLWindow* canvas, int selectedLight);

    CBasicOpenGLWindow* m_canvas = nullptr;
    // Not owned; set by SetProject.
    CProject* m_project = nullptr;
    bool m_createMode = true;
    int m_editedLight = -1;

    // ----- controls -----
    wxTextCtrl* m_nameText = nullptr; // read-only
    wxCheckBox* m_activeCheck = nullptr;
    wxRadioButton* m_pointRadio = nullptr;
    wxRadioButton* m_directionalRadio = nullptr;
    wxColourPickerCtrl* m_diffusePicker = nullptr;
    wxTextCtrl* m_diffuseIntensityText = nullptr;
    wxColourPickerCtrl* m_ambientPicker = nullptr;
    wxTextCtrl* m_ambientIntensityText = nullptr;
    wxTextCtrl* m_multiplierText = nullptr;
    wxTextCtrl* m_constantText = nullptr;
    wxTextCtrl* m_linearText = nullptr;
    wxTextCtrl* m_quadricText = nullptr;
    wxNotebook* m_notebook = nullptr;
    CoordinateFields m_position;
    CoordinateFields m_target;
    wxButton* m_resetPosButt = nullptr;
    wxButton* m_resetTargetButt = nullptr;
    wxButton* m_okButt = nullptr;

    static const long ID_NAMETEXT;
    static const long ID_ACTIVECHECK;
    static const long ID_POINTRADIO;
    static const long ID_DIRECTIONALRADIO;
    static const long ID_DIFFUSEPICKER;
    static const long ID_DIFFUSEINTENSITYTEXT;
    static const long ID_AMBIENTPICKER;
    static const long ID_AMBIENTINTENSITYTEXT;
    static const long ID_MULTIPLIERTEXT;
    static const long ID_CONSTANTTEXT;
    static const long ID_LINEARTEXT;
    static const long ID_QUADRICTEXT;
    static const long ID_NOTEBOOK;
    static const long ID_POSXTEXT;
    static const long ID_POSXSPIN;
    static const long ID_POSYTEXT;
    static const long ID_POSYSPIN;
    static const long ID_POSZTEXT;
    static const long ID_POSZSPIN;
    static const long ID_RESETPOSBUTT;
    static const long ID_TARXTEXT;
    static const long ID_TARXSPIN;
    static const long ID_TARYTEXT;
    static const long ID_TARYSPIN;
    static const long ID_TARZTEXT;
    static const long ID_TARZSPIN;
    static const long ID_RESETTARGETBUTT;
    static const long ID_OKBUTT;

    // ----- handlers -----
    // Position (0, 10 x scene centre y, 0); target (0, 0, 0).
    void Onm_resetPosButtClick(wxCommandEvent& event);
    void Onm_resetTargetButtClick(wxCommandEvent& event);
    // Create or Change after the checks; a refusal shows its message
    // captioned "Message" and changes nothing.
    void Onm_okButtClick(wxCommandEvent& event);

private:
    // Shown values of a page <-> the triple (a, b, c).
    bool ReadPage(const CoordinateFields& page, double& a, double& b, double& c);
    void WritePage(const CoordinateFields& page, double a, double b, double c);
    // Spin steps: reads the page, adds delta to one component of its
    // triple and writes it back; a page whose fields do not all hold
    // numbers is left as it is.
    void StepPage(CoordinateFields& page, int component, double delta);
    // The checks of the main button, in their order; false after showing
    // the first refusal.
    bool CheckFields();
    // Writes the controls into a light (every field, the name included).
    void FillLight(CLightSource& light);
};
