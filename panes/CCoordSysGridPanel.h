#pragma once
#include <functional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include "model/CWorldFrame.h"
#include "model/IProjectObserver.h"
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

class CBasicOpenGLWindow;
class CBoundingBox;
class CConfiguration;
class CCoordSysGrid;
class CObjects;
class CProject;

// The "Coordinate grid settings" pane: extent and line spacing of the 3D
// view's coordinate grid in world values (R, H, elevation), the side each of
// its three planes stands on, the plane colours and the value labels. Edits
// reach nothing until "Apply", which writes grid and settings together,
// rebuilds the grid and marks the project modified; "Calculate" fills the
// extent fields from the scene box. The frame's two coordinate-system tools
// switch grid and labels on and off at once through ToggleGrid and
// ToggleLabels.
//
// World and scene values, with the pane's reference position (refR, refH):
//   grid minX = R minimum - refR        R = refR + x
//   grid minY = E minimum               E = y
//   grid zAtMinNorthing = -(H minimum - refH), zAtMaxNorthing likewise from
//   H maximum                           H = refH - z
// Code split: CCoordSysGridPanel.cpp builds the controls and holds the
// handlers and enable rules; CCoordSysGridPanelValues.cpp moves values
// between controls, grid, settings and scene box.
class CCoordSysGridPanel : public wxPanel, public IProjectObserver
{
public:
    // Builds the controls; the position and size arguments are not used.
    CCoordSysGridPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);
    ~CCoordSysGridPanel() override;

    // What the pane reaches of the main window, filled by it at start-up.
    // An empty link is skipped.
    struct Links
    {
        // orvex_viewerFrame::UpdateCoordSysToolbar.
        std::function<void()> updateCoordSysToolbar;
    };
    Links links;

    // The six extent values in world coordinates.
    struct WorldExtent
    {
        double rMin = 0.0, rMax = 0.0;
        double hMin = 0.0, hMax = 0.0;
        double eMin = 0.0, eMax = 0.0;
    };
    // The grid's box in world values, and a world extent into the grid's box.
    static WorldExtent GridToWorld(const CCoordSysGrid& grid, double refR, double refH);
    static void WorldToGrid(const WorldExtent& world, double refR, double refH, CCoordSysGrid& grid);
    // The scene box (with its vertical offset) in world values.
    static WorldExtent BoxToWorld(const CBoundingBox& box, double refR, double refH);

    // Every control from the grid (extent, spacing, plane positions and
    // colours) and the settings (everything else); the enable rules; the
    // changed flag is cleared and the frame's tool pictures follow. Nothing
    // without a grid.
    void UpdateFromGrid();
    // Every control into the grid and the settings, the grid rebuilt, the
    // changed flag cleared, the tool pictures updated. A spacing below 1 or
    // a field without a number is refused: the grid keeps its value and the
    // field shows it again. Nothing without a grid.
    void ApplySettings();
    // Flips "renderGrid" at once and the "show grids" check box with it.
    void ToggleGrid();
    // While "show grids" is ticked: flips "fontRender" at once with the
    // "Show labels" check box. Switching labels on while no axis has its
    // labels shown shows all three axes' labels, so that labels appear.
    void ToggleLabels();
    // "Calculate": the extent fields from the scene box; changed flag set.
    void CalculateFromData();

    // The enable rules: the controls that follow one check box.
    void EnableGridControls();
    void EnableLabelControls();
    void EnableRLabelControls();
    void EnableHLabelControls();
    void EnableELabelControls();

    bool IsChanged() const { return m_changed; }

    // Not owned; handed over by the main window once the GL resources exist.
    CConfiguration* m_config = nullptr;
    CCoordSysGrid* m_grid = nullptr;
    // The project whose world frame the pane shows (and whose reference the
    // grid's labels add); the pane registers as its observer.
    void SetProject(CProject* project);
    void projectChanged(const ProjectEvent& event) override;
    // The project's world frame (the identity without a project).
    CWorldFrame World() const;

    CBasicOpenGLWindow* m_canvas = nullptr;
    CObjects* m_objects = nullptr;
    // The project's reference position, written by the main window.
    // Not owned; set by SetProject.
    CProject* m_project = nullptr;

    // ----- controls -----
    wxCheckBox* m_showGridsCheck = nullptr;
    wxNotebook* m_notebook = nullptr;
    // page "Grid"
    wxButton* m_calculateButt = nullptr;
    wxTextCtrl* m_rMinText = nullptr;
    wxTextCtrl* m_rMaxText = nullptr;
    wxTextCtrl* m_hMinText = nullptr;
    wxTextCtrl* m_hMaxText = nullptr;
    wxTextCtrl* m_eMinText = nullptr;
    wxTextCtrl* m_eMaxText = nullptr;
    wxTextCtrl* m_rSpacingText = nullptr;
    wxTextCtrl* m_hSpacingText = nullptr;
    wxTextCtrl* m_eSpacingText = nullptr;
    wxRadioBox* m_rePlaneRadio = nullptr; // x-y plane
    wxRadioBox* m_hePlaneRadio = nullptr; // y-z plane
    wxRadioBox* m_rhPlaneRadio = nullptr; // x-z plane
    wxColourPickerCtrl* m_reColour = nullptr;
    wxColourPickerCtrl* m_heColour = nullptr;
    wxColourPickerCtrl* m_rhColour = nullptr;
    wxCheckBox* m_applyAllCheck = nullptr;
    // page "Label"
    wxCheckBox* m_showLabelsCheck = nullptr;
    wxPanel* m_labelPanel = nullptr;
    wxCheckBox* m_showRLabelsCheck = nullptr;
    wxRadioBox* m_rLabelPosHRadio = nullptr;
    wxRadioBox* m_rLabelPosERadio = nullptr;
    wxCheckBox* m_showHLabelsCheck = nullptr;
    wxRadioBox* m_hLabelPosRRadio = nullptr;
    wxRadioBox* m_hLabelPosERadio = nullptr;
    wxCheckBox* m_showELabelsCheck = nullptr;
    wxRadioBox* m_eLabelPosRRadio = nullptr;
    wxRadioBox* m_eLabelPosHRadio = nullptr;
    wxColourPickerCtrl* m_fontColour = nullptr;
    wxSpinCtrl* m_fontSizeSpin = nullptr;
    wxSpinCtrl* m_decPlacesSpin = nullptr;
    wxButton* m_applyButt = nullptr;

    // ----- handlers -----
    // ApplySettings and the project marked modified, while there are
    // changes; otherwise nothing.
    void Onm_applyButtClick(wxCommandEvent& event);
    void OnCalculateClick(wxCommandEvent& event);
    // Check boxes: their enable rule, and the changed flag.
    void Onm_showGridsCheckClick(wxCommandEvent& event);
    void Onm_showLabelsCheckClick(wxCommandEvent& event);
    void Onm_showRLabelsCheckClick(wxCommandEvent& event);
    void Onm_showHLabelsCheckClick(wxCommandEvent& event);
    void Onm_showELabelsCheckClick(wxCommandEvent& event);
    // Number fields, plane and label-position choices, spin controls: only
    // the changed flag.
    void OnSettingChanged(wxCommandEvent& event);
    void OnSpinChanged(wxSpinEvent& event);
    // Any of the four pickers: the changed flag; with "Apply to all" ticked
    // the chosen colour also goes to the three plane pickers.
    void OnColourChanged(wxColourPickerEvent& event);

private:
    wxPanel* BuildGridPage(wxNotebook* book);
    wxPanel* BuildLabelPage(wxNotebook* book);
    void ShowExtent(const WorldExtent& world);
    void ShowSpacing();
    // The number at the start of a field, or the fallback (shown again in
    // the field) when there is none.
    double ReadExtentField(wxTextCtrl* field, double fallback);

    bool m_changed = false;
};
