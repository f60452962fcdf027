// Borehole items of the object tree and the borehole menu ("Show and edit",
// "Show", "Edit", "Export", "Delete"). Boreholes cannot be created yet, so
// no borehole item exists yet; "Export" and "Delete" do nothing.
#include "app/CObjectPanel.h"

#include "app/orvex_viewerFrame.h"

void CObjectPanel::LoadBorehole(CBorehole* borehole)
{
    if (m_frame && m_frame->m_boreholeView)
        m_frame->m_boreholeView->ShowBorehole(borehole);
}

void CObjectPanel::SetBoreholeShown(CBorehole*, bool) {}

// Show, Edit and Show and edit all load the selected borehole into the
// viewer and the edit pane; they differ only in the panes they show.
void CObjectPanel::OnBoreholeShowEditSelected(wxCommandEvent&)
{
    const ObjTreeItemData* data = GetSelectedData();
    if (!data || !data->borehole || !m_frame)
        return;
    LoadBorehole(data->borehole);
    m_frame->ShowBoreholeView(true);
    m_frame->ShowCreateBoreholePane(true);
}

void CObjectPanel::OnBoreholeShowSelected(wxCommandEvent&)
{
    const ObjTreeItemData* data = GetSelectedData();
    if (!data || !data->borehole || !m_frame)
        return;
    LoadBorehole(data->borehole);
    m_frame->ShowBoreholeView(true);
}

void CObjectPanel::OnBoreholeEditSelected(wxCommandEvent&)
{
    const ObjTreeItemData* data = GetSelectedData();
    if (!data || !data->borehole || !m_frame)
        return;
    LoadBorehole(data->borehole);
    m_frame->ShowCreateBoreholePane(true);
}

void CObjectPanel::OnBoreholeExportSelected(wxCommandEvent&) {}

void CObjectPanel::OnBoreholeDeleteSelected(wxCommandEvent&) {}
