// View commands of the main frame: panes and toolbars on and off, render and
// mouse modes, centring and zoom, creation tools, coordinate-system tools,
// quick shot, full screen, the docking manager's events and the Help menu.
#include "app/orvex_viewerFrame.h"

#include <wx/intl.h>

#include "app/CKeyHelpPanel.h"

void orvex_viewerFrame::TogglePane(wxAuiPaneInfo& pane)
{
    if (!pane.IsOk())
        return;
    pane.Show(!pane.IsShown());
    m_auiManager->Update();
}

void orvex_viewerFrame::OnWindowsMenuSelected(wxCommandEvent& event) { TogglePane(PaneOfViewItem(event.GetId())); }

void orvex_viewerFrame::OnToolbarsMenuSelected(wxCommandEvent& event) { TogglePane(PaneOfViewItem(event.GetId())); }

void orvex_viewerFrame::OnEditSettingsSelected(wxCommandEvent&) { TogglePane(m_auiManager->GetPane(m_settingsPanel)); }

void orvex_viewerFrame::OnHotkeysSelected(wxCommandEvent&)
{
    m_auiManager->GetPane(m_keyHelpPanel).Show();
    m_auiManager->Update();
}

void orvex_viewerFrame::OnCameraPositionToolClicked(wxCommandEvent&)
{
    TogglePane(m_auiManager->GetPane(m_positionPanel));
}

void orvex_viewerFrame::OnRenderToolClicked(wxCommandEvent&) { TogglePane(m_auiManager->GetPane(m_renderPanel)); }

void orvex_viewerFrame::OnCoordSystemSettingsToolClicked(wxCommandEvent&)
{
    TogglePane(m_auiManager->GetPane(m_coordSysGridPanel));
}

void orvex_viewerFrame::OnPaneClose(wxAuiManagerEvent& event)
{
    // The manager hides the pane after this handler; the View menu follows.
    if (wxAuiPaneInfo* pane = event.GetPane())
        pane->Hide();
    m_auiManager->Update();
    UpdateToolbarsMenu();
    UpdateWindowsMenu();
}

void orvex_viewerFrame::OnAuiRender(wxAuiManagerEvent& event) { event.Skip(); }

// The commands below belong to the view-command work that follows; they are
// bound so that their tools and items exist and reach the frame.
void orvex_viewerFrame::OnAbout(wxCommandEvent&) {}
void orvex_viewerFrame::OnCreateMenuSelected(wxCommandEvent&) {}
void orvex_viewerFrame::OnPNGExportMenuSelected(wxCommandEvent&) {}
void orvex_viewerFrame::OnPointsToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnPointsAndLinesToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnLinesToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnLinesAndFacesToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnFacesToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnShowNormalsToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnExamineToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnWalkThroughToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnCenterOnSelectionToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnCenterAllToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnZoomExtendSelectionToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnZoomExtendAllToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnQuickshotToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnCreateBoreholeToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnCreateCrossSectionToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnShowCoordSystemToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnShowCoordinatesToolClicked(wxCommandEvent&) {}
void orvex_viewerFrame::OnKeyDown(wxKeyEvent&) {}
void orvex_viewerFrame::ShowBoreholeView(bool) {}
void orvex_viewerFrame::ShowCreateBoreholePane(bool) {}
void orvex_viewerFrame::ShowCrossSectionView(bool) {}
void orvex_viewerFrame::ShowCreateCrossSectionPane(bool) {}
void orvex_viewerFrame::ToggleFullScreen() {}
