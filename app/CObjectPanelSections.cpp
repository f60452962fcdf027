// Cross-section items of the object tree and the cross-section menu ("Show
// and edit", "Show", "Edit", "Export", "Delete"). "Export" opens the export
// dialog on the selected section alone.
#include "app/CObjectPanel.h"

#include <wx/msgdlg.h>

#include "app/orvex_viewerFrame.h"
#include "exchange/dialogs/CExportDlg.h"
#include "model/CCrossSection.h"
#include "model/CObjects.h"
#include "projectfile/CFileIO.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "model/WxUtf8.h"

void CObjectPanel::AddCrossSectionItem(CCrossSection* section)
{
    if (!section)
        return;
    auto* data = new ObjTreeItemData();
    data->crossSection = section;
    wxTreeItemId item = m_objTree->AppendItem(GetCrossSectionsItem(), toWx(section->name), -1, -1, data);
    m_objTree->SetItemState(item, section->render ? BOX_TICKED : BOX_EMPTY);
    ShowAddedItem(item);
}

void CObjectPanel::LoadCrossSection(CCrossSection* section)
{
    // The viewer, the create pane and this tree follow the project's
    // current section; the edit pane takes up the chosen one for change
    // even when it was current already.
    if (m_frame)
        m_frame->Project().chooseSection(section);
}

void CObjectPanel::SetCrossSectionShown(CCrossSection* section, bool on)
{
    if (section)
        section->render = on;
}

void CObjectPanel::ClearTrackingMarkers()
{
    if (m_frame && m_frame->Canvas())
        m_frame->Canvas()->setTrackedPoints({});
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

void CObjectPanel::OnCrossSectionExportSelected(wxCommandEvent&)
{
    const ObjTreeItemData* data = GetSelectedData();
    if (!data || !data->crossSection || !m_frame)
        return;
    CExportDlg dialog(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    dialog.m_project = &m_frame->Project();
    dialog.m_crossSectionMode = true;
    dialog.UseLineFormats();
    dialog.AddCrossSectionItem(data->crossSection);
    dialog.ShowModal();
}

void CObjectPanel::OnCrossSectionDeleteSelected(wxCommandEvent&)
{
    const wxTreeItemId item = m_objTree->GetSelection();
    if (!item.IsOk())
        return;
    const wxString label = m_objTree->GetItemText(item);
    if (wxMessageBox(_("Delete cross section '") + label + _("'?"), _("Confirm"), wxYES_NO) != wxYES)
        return;
    const ObjTreeItemData* data = GetItemData(item);
    // The project announces the removal: this tree, the viewer (with its
    // tracking markers) and the create pane let go of the section; its
    // file goes.
    if (data && data->crossSection && m_frame)
    {
        MakeContextCurrent();
        m_frame->Project().deleteCrossSection(data->crossSection);
    }
}
