#pragma once
#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>

class CScaleBar;
class CBoreholeViewWindow;
class CCrossSecViewWindow;

// Edits the scale bar of the borehole or cross section a 2D viewer shows:
// tick intervals along both axes, tick line lengths, line and label colours
// and label size. Nothing changes until "Apply", which writes straight into
// the attached scale bar and has the viewer's canvas redraw it. Each viewer
// hosts its own instance and attaches the shown object's scale bar (or none).
class CScalebarSettingsPanel : public wxPanel
{
public:
    CScalebarSettingsPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize);
    ~CScalebarSettingsPanel() override;

    // Fills the controls from the attached scale bar; nothing without one.
    void LoadScaleBar();
    // Bind the pane to its parent window when that is the matching viewer;
    // otherwise that viewer binding becomes none.
    void AttachToBoreholeView();
    void AttachToCrossSectionView();
    // Disables the two interval controls of the "Horizontal" group.
    void DisableHorizontalSteps();
    // "Apply": writes the controls into the attached scale bar and redraws
    // the bound viewer's canvas.
    void ApplySettings(wxCommandEvent& event);

    // Not owned.
    wxWindow* m_parentWindow = nullptr; // the viewer that created the pane
    CBoreholeViewWindow* m_boreholeView = nullptr;
    CCrossSecViewWindow* m_crossSecView = nullptr;
    CScaleBar* m_scaleBar = nullptr;

    // ----- controls -----
    wxSpinCtrl* m_stepSizeSpin = nullptr;          // "Vertical" base step interval
    wxSpinCtrl* m_stepSignSizeSpin = nullptr;      // "Vertical" label step interval
    wxSpinCtrl* m_stepSizeHorSpin = nullptr;       // "Horizontal" base step interval
    wxSpinCtrl* m_stepSignSizeHorSpin = nullptr;   // "Horizontal" label step interval
    wxSpinCtrl* m_stepLineLengthSpin = nullptr;    // base step line length
    wxSpinCtrl* m_stepSignLineLengthSpin = nullptr; // label step line length
    wxColourPickerCtrl* m_lineColourPicker = nullptr;
    wxColourPickerCtrl* m_fontColourPicker = nullptr;
    wxSpinCtrl* m_fontSizeSpin = nullptr;
    wxButton* m_applyButt = nullptr;

    static const long ID_STEPSIZESPIN;
    static const long ID_STEPSIGNSIZESPIN;
    static const long ID_STEPSIZEHORSPIN;
    static const long ID_STEPSIGNSIZEHORSPIN;
    static const long ID_STEPLINELENGTHSPIN;
    static const long ID_STEPSIGNLINELENGTHSPIN;
    static const long ID_LINECOLOURPICKER;
    static const long ID_FONTCOLOURPICKER;
    static const long ID_FONTSIZESPIN;
    static const long ID_APPLYBUTT;
};
