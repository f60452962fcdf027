#pragma once
#include <functional>
#include <memory>

#include <wx/aui/aui.h>
#include <wx/panel.h>

#include "model/IProjectObserver.h"

class CBasicOpenGLWindow;
class CCrossSecOpenGLWindow;
class CCrossSecUnitInfoPanel;
class CCrossSection;
class CProject;
class CCrSecLayerPanel;
class CGrid;
class CRenderOffscreenPanel;
class CScalebarSettingsPanel;
class CToolbarRowFlow;
class CTriangleLayer;
class CXYZPanel;
class wxAuiToolBar;
class wxButton;
class wxChoice;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

// The cross-section viewer: a panel with a docking manager of its own. The
// section canvas fills the centre; around it stand the tool bars (camera
// tools; depth read-out and vertical exaggeration; render modes; position
// tools with the geometry choice; image export) and the side panes (layer
// tree, unit information, position read-out, render-to-image, scale-bar
// settings). The manager never lets a pane close: the three side panes with
// tools of their own are hidden instead.
//
// As an observer of the project it shows the project's current section
// (again when it changes) and lets go of one that leaves (its tracking
// markers in the 3D view too).
class CCrossSecViewWindow : public wxPanel, public IProjectObserver
{
public:
    CCrossSecViewWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize);
    ~CCrossSecViewWindow() override;

    CCrossSecOpenGLWindow* GetCanvas() const { return m_canvas; }
    wxAuiManager* GetAuiManager() const { return m_auiManager; }
    CXYZPanel* GetXYZPanel() const { return m_xyzPanel; }
    CCrSecLayerPanel* GetLayerPanel() const { return m_layerPanel; }

    // Shows the section on the canvas with the view stored in its scale bar;
    // fills the layer tree, attaches the section's scale bar to the scale-bar
    // pane and loads it, lays the bar out and sets the exaggeration controls.
    // None empties the tree and the geometry choice and detaches the bar.
    void ShowCrossSection(CCrossSection* section);
    // Registers with the project and shows its current section at once (a
    // viewer built after the section was made shows it all the same).
    void FollowProject(CProject* project);
    void projectChanged(const ProjectEvent& event) override;
    CCrossSection* GetCrossSection() const { return m_section; }
    // The depth read-out: the value formatted "%.2f m".
    void SetDepthLabel(float value);
    // The chosen geometry; none and none stand for every geometry ("all",
    // also while the choice has no entry yet).
    void GetSelectedGeometry(CGrid*& grid, CTriangleLayer*& layer) const;
    void ResetGeometryChoice();
    // Lists a grid or a layer once; none and none add nothing.
    void AddGeometry(CGrid* grid, CTriangleLayer* layer);
    void HighlightGeometryInTree();
    void UpdateTrackedPoints();

    // Remembers which of the scale-bar, position and render panes are shown
    // and hides them; RestorePanes shows again exactly those. Before the
    // first HidePanes, RestorePanes leaves the panes as they are (a layout
    // loaded with a project stays).
    void HidePanes();
    void RestorePanes();

    // The object tree as the viewer reaches it: its follow mode marks the
    // geometries it lists in the tree. Filled by the main frame at start-up
    // (CObjectPanel::HighlightItem / ResetItemHighlight); an empty link is
    // skipped.
    struct TreeLinks
    {
        std::function<void(CGrid* grid, CTriangleLayer* layer)> highlightItem;
        std::function<void()> resetItemHighlight;
    };

    // Set by the main frame at start-up.
    // The 3D view: the tree highlight follows its marker colour (its
    // section-unit event).
    void setMainCanvas(CBasicOpenGLWindow* canvas);
    void setTreeLinks(const TreeLinks& links) { m_treeLinks = links; }

    // Handlers.
    void OnHandToolClicked(wxCommandEvent& event);
    void OnInfoToolClicked(wxCommandEvent& event);
    void OnScaleBarToolClicked(wxCommandEvent& event);
    void OnLabelButtonClick(wxCommandEvent& event);
    void OnCentreToolClicked(wxCommandEvent& event);
    void OnExaggerationSliderUpdated(wxCommandEvent& event);
    void OnExaggerationTextUpdated(wxCommandEvent& event);
    void OnPointsToolClicked(wxCommandEvent& event);
    void OnPointsLinesToolClicked(wxCommandEvent& event);
    void OnLinesToolClicked(wxCommandEvent& event);
    void OnPositionModeToolClicked(wxCommandEvent& event);
    void OnSetTargetToolClicked(wxCommandEvent& event);
    void OnFollowModeToolClicked(wxCommandEvent& event);
    void OnGeometryChoiceSelect(wxCommandEvent& event);
    void OnPositionPaneToolClicked(wxCommandEvent& event);
    void OnRenderToolClicked(wxCommandEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);
    void OnAuiRender(wxAuiManagerEvent& event);
    void OnSize(wxSizeEvent& event);

    // Controls, in the order they are created.
    wxAuiToolBar* m_renderToolBar = nullptr;
    wxChoice* m_geometryChoice = nullptr;
    wxButton* m_labelButton = nullptr;
    wxAuiManager* m_auiManager = nullptr;
    wxAuiToolBar* m_positionToolBar = nullptr;
    wxSlider* m_exaggerationSlider = nullptr;
    wxStaticText* m_factorLabel = nullptr;
    CCrSecLayerPanel* m_layerPanel = nullptr;
    CCrossSecUnitInfoPanel* m_infoPanel = nullptr;
    CXYZPanel* m_xyzPanel = nullptr;
    wxAuiToolBar* m_renderModeToolBar = nullptr;
    wxStaticText* m_exaggerationLabel = nullptr;
    CScalebarSettingsPanel* m_scaleBarPanel = nullptr;
    CCrossSecOpenGLWindow* m_canvas = nullptr;
    wxAuiToolBar* m_cameraToolBar = nullptr;
    wxStaticText* m_depthLabel = nullptr;
    CRenderOffscreenPanel* m_renderPanel = nullptr;
    wxAuiToolBar* m_exaggerationToolBar = nullptr;
    wxTextCtrl* m_exaggerationText = nullptr;

    static const long ID_CANVAS;
    static const long ID_BUTTON1;
    static const long ID_HANDTOOL;
    static const long ID_INFOTOOL;
    static const long ID_SCALEBARTOOL;
    static const long ID_CENTRETOOL;
    static const long ID_CAMTOOLBAR;
    static const long ID_STATICTEXT1;
    static const long ID_STATICTEXT2;
    static const long ID_SLIDER1;
    static const long ID_TEXTCTRL1;
    static const long ID_STATICTEXT3;
    static const long ID_EXAGGTOOLBAR;
    static const long ID_INFOPANEL;
    static const long ID_POINTSTOOL;
    static const long ID_POINTSLINESTOOL;
    static const long ID_LINESTOOL;
    static const long ID_RENDERMODETOOLBAR;
    static const long ID_LAYERPANEL;
    static const long ID_XYZPANEL;
    static const long ID_CHOICE3;
    static const long ID_POSITIONTOOL;
    static const long ID_TARGETTOOL;
    static const long ID_FOLLOWTOOL;
    static const long ID_POSPANETOOL;
    static const long ID_POSTOOLBAR;
    static const long ID_RENDERTOOL;
    static const long ID_RENDERTOOLBAR;
    static const long ID_RENDERPANEL;
    static const long ID_SCALEBARPANEL;

private:
    void TogglePane(const wxString& name);
    // The slider at the factor's integer part, held within its range.
    void SetSliderFromFactor(double factor);

    // Wraps the tool bars at the top into a second row only where the
    // viewer is too narrow for one.
    std::unique_ptr<CToolbarRowFlow> m_toolbarRows;
    CBasicOpenGLWindow* m_mainCanvas = nullptr;
    TreeLinks m_treeLinks;
    CCrossSection* m_section = nullptr;
    bool m_panesRemembered = false;
    bool m_scaleBarPaneShown = false;
    bool m_xyzPaneShown = false;
    bool m_renderPaneShown = false;
};
