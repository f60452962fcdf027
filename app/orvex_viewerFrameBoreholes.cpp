// The main window's side of boreholes: the create-borehole pane's link to
// the viewer pane and the 3D canvas's borehole placement.
#include "app/orvex_viewerFrame.h"

#include "app/CObjectPanel.h"
#include "model/CBorehole.h"

void orvex_viewerFrame::LinkBoreholes()
{
    CCreateBoreholePanel* pane = m_createBoreholePanel;
    pane->m_mainCanvas = m_canvas;
    // The viewer's canvas, once the viewer is built (BuildViewers).
    pane->m_bhCanvas = m_boreholeView ? m_boreholeView->GetCanvas() : nullptr;
    pane->SetProject(&m_project);
    pane->links.showBoreholeView = [this](bool show) { ShowBoreholeView(show); };
    pane->SetMode(false);

    // A click in the top view in mouse mode 4 places the borehole.
    m_canvas->links.setBoreholePosition = [pane](const glm::vec3& point) { pane->SetPosition(point); };
}

void orvex_viewerFrame::LoadBoreholeInViews(CBorehole* borehole)
{
    // A viewer not built yet has nothing to let go of.
    if (borehole || m_boreholeView)
        BoreholeView()->ShowBorehole(borehole);
    if (!m_createBoreholePanel)
        return;
    m_createBoreholePanel->m_curBorehole = borehole;
    // Without a borehole the pane resets its fields and goes to Create mode.
    m_createBoreholePanel->LoadBorehole();
}

void orvex_viewerFrame::ResetCreateBoreholePane()
{
    m_createBoreholePanel->SetMode(false);
    m_createBoreholePanel->m_curBorehole = nullptr;
    m_createBoreholePanel->LoadBorehole();
}
