// The main frame's display panes: program settings, axis gizmo, coordinate
// grid, exaggeration, explosion, stereo and clipping. Their links to the
// frame and the canvas, their hand-over at start-up and the two
// coordinate-system tools that act through the coordinate-grid pane.
#include "app/orvex_viewerFrame.h"

#include "view3d/CBasicOpenGLWindow.h"

void orvex_viewerFrame::LinkDisplayPanes()
{
    // The canvas shows an exaggeration set elsewhere (a loaded project) in
    // its bar; a new explosion marks the project modified.
    m_canvas->links.showExaggeration = [this](double value) { m_scalePanel->SetValue(value); };
    m_explosionPanel->m_project = &m_project;
    m_coordSysGridPanel->links.updateCoordSysToolbar = [this] { UpdateCoordSysToolbar(); };
}

void orvex_viewerFrame::InitSettingsPane()
{
    m_settingsPanel->m_config = m_config;
    m_settingsPanel->m_canvas = m_canvas;
    m_settingsPanel->LoadSettings();
}

void orvex_viewerFrame::InitDisplayPanes()
{
    m_gizmoPanel->m_config = m_config;
    m_gizmoPanel->m_gizmo = m_canvas->getAxisGizmo();
    m_gizmoPanel->LoadGizmo();

    m_coordSysGridPanel->m_config = m_config;
    m_coordSysGridPanel->m_grid = m_canvas->getCoordSysGrid();
    m_coordSysGridPanel->m_canvas = m_canvas;
    m_coordSysGridPanel->m_objects = &m_project.objects;
    m_coordSysGridPanel->UpdateFromGrid();

    m_scalePanel->m_canvas = m_canvas;
    m_explosionPanel->m_canvas = m_canvas;
    m_stereoPanel->m_stereoCamera = m_canvas->getStereoCamera();
    m_stereoPanel->LoadStereo();
    m_clippingPanel->m_canvas = m_canvas;
}

// ----- coordinate-system tools -----

void orvex_viewerFrame::OnShowCoordSystemToolClicked(wxCommandEvent&)
{
    m_coordSysGridPanel->ToggleGrid();
    UpdateCoordSysToolbar();
}

void orvex_viewerFrame::OnShowCoordinatesToolClicked(wxCommandEvent&)
{
    m_coordSysGridPanel->ToggleLabels();
    UpdateCoordSysToolbar();
}
