// Borehole items of the object tree and the borehole menu ("Show and edit",
// "Show", "Edit", "Export", "Delete"). "Export" opens the export dialog on
// the selected borehole alone.
#include "app/CObjectPanel.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/orvex_viewerFrame.h"
#include "exchange/dialogs/CExportDlg.h"
#include "model/CBorehole.h"
#include "model/CObjects.h"
#include "projectfile/CFileIO.h"
#include "model/WxUtf8.h"

void CObjectPanel::AddBoreholeItem(CBorehole* borehole)
{
    if (!borehole)
        return;
    auto* data = new ObjTreeItemData();
    data->borehole = borehole;
    const wxTreeItemId item = m_objTree->AppendItem(GetBoreholesItem(), toWx(borehole->name), -1, -1, data);
    m_objTree->SetItemState(item, borehole->render ? BOX_TICKED : BOX_EMPTY);
    ShowAddedItem(item);
}

void CObjectPanel::UpdateBoreholeItem(CBorehole* borehole)
{
    const wxTreeItemId item = FindBoreholeItem(borehole);
    if (!item.IsOk())
        return;
    m_objTree->SetItemText(item, toWx(borehole->name));
    // The Name field of the selected borehole follows a rename.
    if (m_objTree->GetSelection() == item)
        m_nameText->ChangeValue(toWx(borehole->name));
}

void CObjectPanel::LoadBorehole(CBorehole* borehole)
{
    // The viewer, the create pane and this tree follow the project's
    // current borehole; the edit pane takes up the chosen one for change
    // even when it was current already.
    if (m_frame)
        m_frame->Project().chooseBorehole(borehole);
}

void CObjectPanel::SetBoreholeShown(CBorehole* borehole, bool on)
{
    if (borehole)
        borehole->render = on;
}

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

void CObjectPanel::OnBoreholeExportSelected(wxCommandEvent&)
{
    const ObjTreeItemData* data = GetSelectedData();
    if (!data || !data->borehole || !m_frame)
        return;
    CExportDlg dialog(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    dialog.m_project = &m_frame->Project();
    dialog.m_boreholeMode = true;
    dialog.UseLineFormats();
    dialog.AddBoreholeItem(data->borehole);
    dialog.ShowModal();
}

void CObjectPanel::OnBoreholeDeleteSelected(wxCommandEvent&)
{
    const wxTreeItemId item = m_objTree->GetSelection();
    if (!item.IsOk())
        return;
    const wxString question = _("Delete borehole '") + m_objTree->GetItemText(item) + wxS("'?");
    if (wxMessageBox(question, _("Confirm"), wxYES_NO) != wxYES)
        return;
    ObjTreeItemData* data = GetItemData(item);
    CBorehole* borehole = data ? data->borehole : nullptr;
    // The project announces the removal: this tree, the viewer and the
    // create panes let go of the borehole; its file goes.
    if (borehole && m_frame)
    {
        MakeContextCurrent();
        m_frame->Project().deleteBorehole(borehole);
    }
}
