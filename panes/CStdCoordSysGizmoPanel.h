#pragma once
#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/panel.h>
#include <wx/radiobox.h>

class CConfiguration;
class CStandardCoordSysGizmo;

// The "Coordinate System Gizmo" pane: the corner of the 3D view's axis
// gizmo (or that it is not drawn) and the colours of its three axes. It
// works on the gizmo itself; "Apply" copies only the three axis colours into
// the settings, never the corner. Loaded once at start-up.
class CStdCoordSysGizmoPanel : public wxPanel
{
public:
    // Builds the controls; the position and size arguments are not used.
    CStdCoordSysGizmoPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize);
    ~CStdCoordSysGizmoPanel() override;

    // The controls show the gizmo's corner ("Not shown" when it is not
    // drawn) and axis colours; the changed flag is cleared. Nothing without
    // a gizmo.
    void LoadGizmo();
    // The gizmo takes the selected corner (4 stops drawing it) and the three
    // colours; the settings take the colours as "rgb(r, g, b)"; the changed
    // flag is cleared. Nothing without a gizmo.
    void ApplySettings();
    bool IsChanged() const { return m_changed; }

    // Not owned; set by the main window.
    CConfiguration* m_config = nullptr;
    CStandardCoordSysGizmo* m_gizmo = nullptr;

    wxRadioBox* m_cornerRadio = nullptr;
    wxColourPickerCtrl* m_xColour = nullptr;
    wxColourPickerCtrl* m_yColour = nullptr;
    wxColourPickerCtrl* m_zColour = nullptr;
    wxButton* m_applyButt = nullptr;

    static const long ID_CORNERRADIO;
    static const long ID_XCOLOUR;
    static const long ID_YCOLOUR;
    static const long ID_ZCOLOUR;
    static const long ID_APPLYBUTT;

    // ApplySettings while there are changes; otherwise nothing.
    void Onm_applyButtClick(wxCommandEvent& event);
    // Any selection or colour choice counts as a change.
    void Onm_cornerRadioSelect(wxCommandEvent& event);
    void OnAxisColourChanged(wxColourPickerEvent& event);

private:
    bool m_changed = false;
};
