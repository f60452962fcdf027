// The main window's side of boreholes: the create-borehole pane's link to
// the viewer pane and the 3D canvas's borehole placement.
#include "app/orvex_viewerFrame.h"

#include "app/CObjectPanel.h"
#include "model/CBorehole.h"

void orvex_viewerFrame::LinkBoreholes()
{
    CCreateBoreholePanel* pane = m_createBoreholePanel;
    pane->FollowCanvas(m_canvas);
    // The viewer's canvas, once the viewer is built (BuildViewers).
    pane->m_bhCanvas = m_boreholeView ? m_boreholeView->GetCanvas() : nullptr;
    pane->SetProject(&m_project);
    pane->links.showBoreholeView = [this](bool show) { ShowBoreholeView(show); };
    pane->SetMode(false);
}
