#pragma once
#include <wx/aui/aui.h>
#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "model/IProjectObserver.h"

class CBorehole;
class CProject;
class CBoreholeOpenGLWindow;
class CBoreholeUnitInfoPanel;
class CRenderOffscreenPanel;
class CScalebarSettingsPanel;

// The borehole viewer: a panel laying out its own contents with a docking
// manager of its own: the borehole canvas in the centre, the mouse tool bar
// (hand, information, scale-bar settings, "A", centre), the depth read-out
// bar, the image-export tool bar and the floating side panes, which start
// hidden. Its docking manager refuses every pane close; a closed side pane is
// hidden instead.
//
// As an observer of the project it shows the project's current borehole
// (again when it changes), lets go of one that leaves (or of all when the
// project is emptied) and keeps the information pane's list of surfaces and
// grids current.
class CBoreholeViewWindow : public wxPanel, public IProjectObserver
{
public:
    CBoreholeViewWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize);
    ~CBoreholeViewWindow() override;

    CBoreholeOpenGLWindow* GetCanvas() const { return m_canvas; }
    wxAuiManager* GetAuiManager() const { return m_auiManager; }
    CBoreholeUnitInfoPanel* GetUnitInfoPanel() const { return m_unitInfoPanel; }
    CScalebarSettingsPanel* GetScaleBarPanel() const { return m_scaleBarPanel; }
    CRenderOffscreenPanel* GetRenderPanel() const { return m_renderPanel; }

    // Remembers which side panes are shown and hides them all.
    void HidePanes();
    // Shows exactly the side panes remembered by the last HidePanes (none
    // before the first HidePanes) and hides the others.
    void RestorePanes();
    // Shows the borehole (none: the canvas shows only its name).
    void ShowBorehole(CBorehole* borehole);
    // Registers with the project and shows its current borehole at once (a
    // viewer built after the borehole was made shows it all the same).
    void FollowProject(CProject* project);
    void projectChanged(const ProjectEvent& event) override;
    // The depth read-out: the value formatted "%.2f m".
    void SetDepthLabel(float value);
    void ShowInfoPane(bool show);

    // Controls (children of the panel; the toolkit destroys them with it).
    wxAuiToolBar* m_renderToolbar = nullptr;
    CBoreholeOpenGLWindow* m_canvas = nullptr;
    wxButton* m_labelButt = nullptr;
    CScalebarSettingsPanel* m_scaleBarPanel = nullptr;
    CBoreholeUnitInfoPanel* m_unitInfoPanel = nullptr;
    wxAuiToolBar* m_mouseToolbar = nullptr;
    wxStaticText* m_depthText = nullptr;
    CRenderOffscreenPanel* m_renderPanel = nullptr;
    wxAuiToolBar* m_readOutToolbar = nullptr;

    static const long ID_CANVAS;
    static const long ID_HANDTOOL;
    static const long ID_INFOTOOL;
    static const long ID_SCALEBARTOOL;
    static const long ID_BUTTON1;
    static const long ID_CENTRETOOL;
    static const long ID_MOUSETOOLBAR;
    static const long ID_UNITINFOPANEL;
    static const long ID_SCALEBARPANEL;
    static const long ID_STATICTEXT1;
    static const long ID_READOUTTOOLBAR;
    static const long ID_RENDERTOOL;
    static const long ID_RENDERTOOLBAR;
    static const long ID_RENDERPANEL;

private:
    // The window the side panes are placed in when they open.
    const wxWindow* PaneAnchor() const;
    void OnHandToolClicked(wxCommandEvent& event);
    void OnInfoToolClicked(wxCommandEvent& event);
    void OnScaleBarToolClicked(wxCommandEvent& event);
    void OnLabelButtonClick(wxCommandEvent& event);
    void OnCentreToolClicked(wxCommandEvent& event);
    void OnRenderToolClicked(wxCommandEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);
    void OnAuiRender(wxAuiManagerEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);

    // Shows the pane of that window when hidden, hides it when shown.
    void TogglePane(wxWindow* window);
    // Whether the window is one of the side panes a close hides.
    bool IsSidePane(wxWindow* window) const;

    wxAuiManager* m_auiManager = nullptr;
    // Side panes shown at the last HidePanes.
    bool m_scaleBarPaneShown = false;
    bool m_renderPaneShown = false;
    bool m_unitInfoPaneShown = false;
};
