// Cross-section items of the object tree and the cross-section menu ("Show
// and edit", "Show", "Edit", "Export", "Delete"). Cross sections cannot be
// created yet, so no cross-section item exists yet; "Export" and "Delete"
// do nothing.
#include "app/CObjectPanel.h"

#include "app/orvex_viewerFrame.h"
#include "view3d/CBasicOpenGLWindow.h"

void CObjectPanel::LoadCrossSection(CCrossSection* section)
{
    if (m_frame && m_frame->m_crossSecView)
        m_frame->m_crossSecView->ShowCrossSection(section);
}

void CObjectPanel::SetCrossSectionShown(CCrossSection*, bool) {}

void CObjectPanel::ClearTrackingMarkers()
{
    if (m_frame && m_frame->m_canvas)
        m_frame->m_canvas->setTrackedPoints({});
}

// Show, Edit and Show and edit all load the selected cross section into the
// viewer and the edit pane; they differ only in the panes they show.
void CObjectPanel::OnCrossSectionShowEditSelected(wxCommandEvent&)
{
    const ObjTreeItemData* data = GetSelectedData();
    if (!data || !data->crossSection || !m_frame)
        return;
    LoadCrossSection(data->crossSection);
    m_frame->ShowCrossSectionView(true);
    m_frame->ShowCreateCrossSectionPane(true);
}

void CObjectPanel::OnCrossSectionShowSelected(wxCommandEvent&)
{
    const ObjTreeItemData* data = GetSelectedData();
    if (!data || !data->crossSection || !m_frame)
        return;
    LoadCrossSection(data->crossSection);
    m_frame->ShowCrossSectionView(true);
}

void CObjectPanel::OnCrossSectionEditSelected(wxCommandEvent&)
{
    const ObjTreeItemData* data = GetSelectedData();
    if (!data || !data->crossSection || !m_frame)
        return;
    LoadCrossSection(data->crossSection);
    m_frame->ShowCreateCrossSectionPane(true);
}

void CObjectPanel::OnCrossSectionExportSelected(wxCommandEvent&) {}

void CObjectPanel::OnCrossSectionDeleteSelected(wxCommandEvent&) {}
