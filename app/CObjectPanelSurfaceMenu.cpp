// The object tree's surface menu: "Export", "Rename mesh layers",
// "Cleaning" and "Delete" on a grid, mesh or layer item.
#include "app/CObjectPanel.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "app/orvex_viewerFrame.h"
#include "exchange/dialogs/CExportDlg.h"
#include "cleaning/dialogs/CCleaningDlg.h"
#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "panes/CColourRampDlg.h"
#include "model/WxUtf8.h"

void CObjectPanel::OnSurfaceExportSelected(wxCommandEvent&)
{
    ObjTreeItemData* data = GetSelectedData();
    if (!data || !m_frame || (!data->mesh && !data->layer && !data->grid))
        return;
    CExportDlg dialog(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    dialog.m_surfaceMode = true;
    dialog.m_project = &m_frame->Project();
    if (data->mesh)
        dialog.AddMeshItem(data->mesh);
    else if (data->layer)
        dialog.AddLayerToRoot(data->layer);
    else
        dialog.AddGridItem(data->grid);
    dialog.ShowModal();
}

void CObjectPanel::OnSurfaceCleaningSelected(wxCommandEvent&)
{
    // A surface is cleaned with all its layers, a layer by itself; a grid
    // cannot be cleaned.
    ObjTreeItemData* data = GetItemData(m_objTree->GetSelection());
    if (!data || (!data->mesh && !data->layer))
        return;
    CCleaningDlg dialog(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    if (data->mesh)
        dialog.m_mesh = data->mesh;
    else
        dialog.m_layer = data->layer;
    dialog.ShowModal();
}

void CObjectPanel::OnRenameLayersSelected(wxCommandEvent&)
{
    const wxTreeItemId item = m_objTree->GetSelection();
    ObjTreeItemData* data = GetItemData(item);
    if (!data || !m_objects || !m_frame || (!data->grid && !data->mesh && !data->layer))
        return;
    wxString initial;
    if (data->grid)
        initial = toWx(data->grid->name);
    else if (data->mesh)
        initial = toWx(data->mesh->name);
    wxTextEntryDialog dialog(this, _("Enter the new name"), _("Rename mesh layer"), initial,
                             wxOK | wxCANCEL | wxCENTRE, wxDefaultPosition);
    dialog.Centre(wxBOTH);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString text = dialog.GetValue();
    const std::string name = ToName(text);
    // A mesh also hands the name on to its layers (name_1, name_2, ...): none
    // of those may be taken either, or two layers would share a name.
    const bool taken = data->mesh ? m_objects->isLayerRenameTaken(data->mesh, name)
                                  : m_objects->isNameUsed(name, nullptr, data->grid, data->layer);
    if (taken)
    {
        ShowNameTaken();
        return;
    }
    CProject& project = m_frame->Project();
    if (data->grid)
        project.renameGrid(data->grid, name);
    else if (data->mesh)
        project.renameMeshAndLayers(data->mesh, name);
    else
        project.renameLayer(data->layer, name);
    m_objTree->SetItemText(item, text);
    RefreshItems(item);
    m_nameText->ChangeValue(text);
    MarkModified();
}

void CObjectPanel::OnSurfaceDeleteSelected(wxCommandEvent&)
{
    const wxTreeItemId item = m_objTree->GetSelection();
    if (!item.IsOk())
        return;
    const wxString question = _("Delete surface '") + m_objTree->GetItemText(item) + wxS("'?");
    if (wxMessageBox(question, _("Confirm"), wxYES_NO) != wxYES)
        return;
    ObjTreeItemData* data = GetItemData(item);
    bool removed = false;
    if (data && m_objects)
    {
        if (data->grid && !m_objects->isGridInUse(data->grid))
        {
            m_objects->removeGrid(data->grid);
            removed = true;
        }
        else if (data->mesh && !m_objects->isMeshInUse(data->mesh))
        {
            m_objects->removeMesh(data->mesh);
            removed = true;
        }
        else if (data->layer && !m_objects->isLayerInUse(data->layer))
        {
            m_objects->removeLayer(data->layer);
            removed = true;
        }
    }
    if (!removed)
    {
        wxMessageBox(_("The selected surface could not be deleted because\nit is used by boreholes or cross "
                       "sections."),
                     _("Operation aborted"), wxOK | wxICON_INFORMATION);
        return;
    }
    // The removed object stays in memory until everything that points at it
    // has let go: the name field, the explosion choice, the colour dialog and
    // the item (a mesh's layer items go with it); then it is freed.
    ResetSelectionControls();
    if (m_colourRampDlg)
        m_colourRampDlg->SetTarget(nullptr, nullptr, nullptr);
    m_objTree->Delete(item);
    MarkModified();
    m_objects->releaseRemoved();
}
