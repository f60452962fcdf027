// The main window's side of boreholes: the create-borehole pane's links to
// the viewer, the object tree and the frame; the 3D canvas's borehole
// placement; the project's news of boreholes read from a project file.
#include "app/orvex_viewerFrame.h"

#include "app/CObjectPanel.h"
#include "model/CBorehole.h"

void orvex_viewerFrame::LinkBoreholes()
{
    CCreateBoreholePanel* pane = m_createBoreholePanel;
    pane->m_mainCanvas = m_canvas;
    pane->m_bhView = m_boreholeView;
    pane->m_bhCanvas = m_boreholeView->GetCanvas();
    pane->m_objects = &m_project.objects;
    pane->m_refR = m_project.referenceR;
    pane->m_refH = m_project.referenceH;
    pane->links.addBoreholeItem = [this](CBorehole* borehole) {
        if (m_objectPanel)
            m_objectPanel->AddBoreholeItem(borehole);
    };
    pane->links.updateBoreholeItem = [this](CBorehole* borehole) {
        if (m_objectPanel)
            m_objectPanel->UpdateBoreholeItem(borehole);
    };
    pane->links.showBoreholeView = [this](bool show) { ShowBoreholeView(show); };
    pane->links.setModified = [this](bool modified) { SetModified(modified); };
    pane->SetMode(false);

    // A click in the top view in mouse mode 4 places the borehole.
    m_canvas->links.setBoreholePosition = [pane](const glm::vec3& point) { pane->SetPosition(point); };

    CProject::Links& links = m_project.links;
    links.addBoreholeItem = [this](CBorehole* borehole) {
        if (m_objectPanel)
            m_objectPanel->AddBoreholeItem(borehole);
    };
    links.showBorehole = [this](CBorehole* borehole) { LoadBoreholeInViews(borehole); };
}

void orvex_viewerFrame::LoadBoreholeInViews(CBorehole* borehole)
{
    if (m_boreholeView)
        m_boreholeView->ShowBorehole(borehole);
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
