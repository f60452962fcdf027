// The main frame's display panes: program settings, axis gizmo, coordinate
// grid, exaggeration, explosion, stereo and clipping. Their links to the
// frame and the canvas, their hand-over at start-up and the two
// coordinate-system tools that act through the coordinate-grid pane.
#include "app/orvex_viewerFrame.h"

#include "view3d/CBasicOpenGLWindow.h"

void orvex_viewerFrame::LinkDisplayPanes()
{
    // A new explosion marks the project modified.
    m_explosionPanel->m_project = &m_project;
}

void orvex_viewerFrame::InitDisplayPanes()
{
    m_scalePanel->FollowCanvas(m_canvas);
    m_explosionPanel->m_canvas = m_canvas;
    m_stereoPanel->m_stereoCamera = m_canvas->getStereoCamera();
    m_stereoPanel->LoadStereo();
    m_stereoPanel->FollowProject(&m_project);
    m_clippingPanel->m_canvas = m_canvas;
}

// ----- coordinate-system tools -----

void orvex_viewerFrame::OnShowCoordSystemToolClicked(wxCommandEvent&)
{
    CoordSysGridPanel()->ToggleGrid();
    UpdateCoordSysToolbar();
}

void orvex_viewerFrame::OnShowCoordinatesToolClicked(wxCommandEvent&)
{
    CoordSysGridPanel()->ToggleLabels();
    UpdateCoordSysToolbar();
}
