#pragma once
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/filepicker.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

class CBasicOpenGLWindow;
class CConfiguration;

// The "Settings" pane: the program-wide display and input settings held by
// the configuration (start dialog, mouse inversion, point size, normals,
// back-face culling, basic colours of the 3D view, tracking markers, axis
// gizmo, camera label, explosion step) in a notebook with "General",
// "OpenGL" and "Camera" pages. Loaded once at start-up; "Apply" copies every
// control into the configuration in memory and refreshes the 3D view
// ("config.ini" is written when the main window closes). Nothing else the
// user changes takes effect before "Apply".
class CSettingsPanel : public wxPanel
{
public:
    // Builds the controls; the position and size arguments are not used.
    CSettingsPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    ~CSettingsPanel() override;

    // Every control from the configuration. A colour setting that names no
    // colour leaves its picker as it is. The second normal colour is shown
    // (with "Gradient" checked) only when its text differs from the first's.
    // Nothing without a configuration.
    void LoadSettings();
    // Every control into the configuration (colours as "rgb(r, g, b)"; the
    // number at the start of each numeric field, a field without one keeps
    // its setting), then the axis gizmo reloads its settings and the canvas
    // applies colours and culling and draws a frame. Nothing without a
    // configuration.
    void ApplySettings();

    // Not owned; set by the main window before LoadSettings.
    CConfiguration* m_config = nullptr;
    CBasicOpenGLWindow* m_canvas = nullptr;

    // ----- controls, in the order of the pane -----
    wxNotebook* m_notebook = nullptr;
    // "General"
    wxCheckBox* m_splashCheck = nullptr;
    wxCheckBox* m_invWheelCheck = nullptr;
    wxCheckBox* m_invXCheck = nullptr;
    wxCheckBox* m_invYCheck = nullptr;
    wxFilePickerCtrl* m_converterPicker = nullptr;
    // "OpenGL" > "Display settings"
    wxNotebook* m_openGLNotebook = nullptr;
    wxTextCtrl* m_pointSizeText = nullptr;
    wxTextCtrl* m_normLengthText = nullptr;
    wxCheckBox* m_gradientCheck = nullptr;
    wxColourPickerCtrl* m_normColour1 = nullptr;
    wxColourPickerCtrl* m_normColour2 = nullptr;
    wxCheckBox* m_cullCheck = nullptr;
    // "OpenGL" > "Basic colours"
    wxColourPickerCtrl* m_bgColour = nullptr;
    wxColourPickerCtrl* m_lineColour = nullptr;
    wxColourPickerCtrl* m_pointColour = nullptr;
    // "OpenGL" > "Gizmos"
    wxTextCtrl* m_fcsSizeText = nullptr;
    wxColourPickerCtrl* m_fcsColour = nullptr;
    wxRadioBox* m_gizmoCornerRadio = nullptr;
    wxColourPickerCtrl* m_xAxisColour = nullptr;
    wxColourPickerCtrl* m_yAxisColour = nullptr;
    wxColourPickerCtrl* m_zAxisColour = nullptr;
    // "Camera"
    wxColourPickerCtrl* m_camFontColour = nullptr;
    wxSpinCtrl* m_camFontSizeSpin = nullptr;
    wxTextCtrl* m_exploValText = nullptr;
    wxButton* m_applyButt = nullptr;

    static const long ID_GRADIENTCHECK;
    static const long ID_APPLYBUTT;

    // The second normal-colour picker is enabled exactly while "Gradient"
    // is checked.
    void Onm_gradientCheckClick(wxCommandEvent& event);
    // ApplySettings.
    void Onm_applyButtClick(wxCommandEvent& event);

private:
    wxPanel* BuildGeneralPage(wxNotebook* book);
    wxPanel* BuildDisplayPage(wxNotebook* book);
    wxPanel* BuildColoursPage(wxNotebook* book);
    wxPanel* BuildGizmosPage(wxNotebook* book);
    wxPanel* BuildCameraPage(wxNotebook* book);
};
