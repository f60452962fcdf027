// What the user does in the object tree besides its check boxes and menus:
// double clicks, selection, the name field, the explosion choice, colours and
// the pop-up menus.
#include "app/CObjectPanel.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/orvex_viewerFrame.h"
#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "panes/CColourRampDlg.h"
#include "model/WxUtf8.h"

ObjTreeItemData* CObjectPanel::GetSelectedData() const { return GetItemData(m_objTree->GetSelection()); }

void CObjectPanel::ShowNameTaken()
{
    wxMessageBox(_("This name already exists"), _("Action aborted"), wxICON_INFORMATION);
}

namespace
{
// Selects a level in the choice; a level the choice does not list (one read
// from a project with more surfaces than the choice counts) selects nothing.
void selectLevel(wxChoice* choice, int level)
{
    choice->SetSelection(level >= 0 && static_cast<unsigned>(level) < choice->GetCount() ? level : wxNOT_FOUND);
}
} // namespace

void CObjectPanel::ResetSelectionControls()
{
    m_exploLevelChoice->SetSelection(wxNOT_FOUND);
    m_exploLevelChoice->Disable();
    m_nameText->ChangeValue(wxEmptyString);
    m_nameText->Disable();
}

// ----- double click -----

void CObjectPanel::Onm_objTreeItemActivated(wxTreeEvent& event)
{
    int flags = 0;
    const wxTreeItemId item = HitTestItem(event.GetPoint(), flags);
    if (!item.IsOk())
        return;
    if (flags == wxTREE_HITTEST_ONITEMICON)
    {
        if (GetItemCategory(item) != CAT_SURFACES)
            return;
        m_objTree->SelectItem(item);
        EditItemColours(item);
        return;
    }
    if (flags != wxTREE_HITTEST_ONITEMLABEL)
        return;
    ObjTreeItemData* data = GetItemData(item);
    if (!data)
        return;
    if (data->borehole)
    {
        LoadBorehole(data->borehole);
        if (m_frame)
            m_frame->ShowBoreholeView(true);
    }
    else if (data->crossSection)
    {
        LoadCrossSection(data->crossSection);
        if (m_frame)
            m_frame->ShowCrossSectionView(true);
    }
    // Grid, mesh and layer labels do nothing here.
}

// ----- colours -----

void CObjectPanel::ReplaceItemSwatch(const wxTreeItemId& item)
{
    const int index = m_objTree->GetItemImage(item);
    if (index < 0)
    {
        m_objTree->SetItemImage(item, m_imageList->Add(ColourRampDlg().GetSwatch()));
        return;
    }
    m_imageList->Replace(index, ColourRampDlg().GetSwatch());
    // Setting the same index again makes the tree draw the item anew.
    m_objTree->SetItemImage(item, index);
}

void CObjectPanel::EditItemColours(const wxTreeItemId& item)
{
    ObjTreeItemData* data = GetItemData(item);
    if (!data || (!data->grid && !data->mesh && !data->layer))
        return;
    ColourRampDlg().SetTarget(data->grid, data->mesh, data->layer);
    ColourRampDlg().LoadTarget();
    ColourRampDlg().Centre(wxBOTH);
    ColourRampDlg().ShowModal();
    if (!ColourRampDlg().WasApplied())
        return;
    if (data->grid || data->layer)
        ReplaceItemSwatch(item);
    else
    {
        // A mesh has no picture of its own: each layer item takes the swatch.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = m_objTree->GetFirstChild(item, cookie); child.IsOk();
             child = m_objTree->GetNextChild(item, cookie))
        {
            const ObjTreeItemData* childData = GetItemData(child);
            if (childData && childData->layer)
                ReplaceItemSwatch(child);
        }
    }
    m_objTree->Refresh();
    MarkModified();
}

// ----- selection -----

void CObjectPanel::Onm_objTreeSelectionChanged(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk())
        return;
    ResetSelectionControls();
    ObjTreeItemData* data = GetItemData(item);
    if (!data)
        return;
    if (data->borehole || data->crossSection)
    {
        if (!m_followingProject)
            ChooseItemObject(item);
        // The field names a borehole but stays disabled.
        if (data->borehole)
            m_nameText->ChangeValue(m_objTree->GetItemText(item));
    }
    else if (data->mesh)
    {
        m_exploLevelChoice->Enable();
        m_nameText->Enable();
        m_nameText->ChangeValue(toWx(data->mesh->name));
    }
    else if (data->layer)
    {
        m_exploLevelChoice->Enable();
        m_nameText->Enable();
        selectLevel(m_exploLevelChoice, data->layer->explosionLevel);
        m_nameText->ChangeValue(toWx(data->layer->name));
    }
    else if (data->grid)
    {
        m_exploLevelChoice->Enable();
        m_nameText->Enable();
        m_nameText->ChangeValue(toWx(data->grid->name));
        selectLevel(m_exploLevelChoice, data->grid->explPos);
    }
}

void CObjectPanel::ChooseItemObject(const wxTreeItemId& item)
{
    const ObjTreeItemData* data = GetItemData(item);
    if (!data)
        return;
    if (data->borehole)
        LoadBorehole(data->borehole);
    else if (data->crossSection)
        LoadCrossSection(data->crossSection);
}

// ----- pop-up menus -----

wxMenu* CObjectPanel::GetItemMenu(const wxTreeItemId& item)
{
    // Category items carry no payload and get no menu.
    if (!item.IsOk() || !GetItemData(item))
        return nullptr;
    switch (GetItemCategory(item))
    {
    case CAT_SURFACES:
        return &m_surfaceMenu;
    case CAT_BOREHOLES:
        return &m_boreholeMenu;
    case CAT_CROSSSECTIONS:
        return &m_crossSectionMenu;
    default:
        return nullptr;
    }
}

void CObjectPanel::Onm_objTreeItemMenu(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (item.IsOk())
    {
        m_objTree->SelectItem(item);
        if (wxMenu* menu = GetItemMenu(item))
            PopupMenu(menu);
    }
    event.Skip();
}

// ----- name field -----

void CObjectPanel::Onm_nameTextText(wxCommandEvent&)
{
    const wxTreeItemId item = m_objTree->GetSelection();
    ObjTreeItemData* data = GetItemData(item);
    if (!data || !m_objects)
        return;
    const std::string* name = nullptr;
    const std::string* nameInFile = nullptr;
    if (data->grid)
    {
        name = &data->grid->name;
        nameInFile = &data->grid->nameInFile;
    }
    else if (data->mesh)
    {
        name = &data->mesh->name;
        nameInFile = &data->mesh->nameInFile;
    }
    else if (data->layer)
    {
        name = &data->layer->name;
        nameInFile = &data->layer->nameInFile;
    }
    else
        return;
    // The project renames, so boreholes and sections that name the surface
    // follow.
    const auto rename = [this, data](const std::string& to) {
        if (!m_frame)
            return;
        CProject& project = m_frame->Project();
        if (data->grid)
            project.renameGrid(data->grid, to);
        else if (data->mesh)
            project.renameMesh(data->mesh, to);
        else
            project.renameLayer(data->layer, to);
    };
    const std::string typed = ToName(m_nameText->GetValue());
    if (!m_objects->isNameUsed(typed, data->mesh, data->grid, data->layer))
    {
        rename(typed);
        // The row shows the name as kept (bounded, UTF-8), not the field's text.
        m_objTree->SetItemText(item, toWx(typed));
    }
    else
    {
        ShowNameTaken();
        // The object takes back its name in file. When another surface has
        // taken that name meanwhile (an import that got a "(n)" counter keeps
        // the clashing name as its name in file), the object keeps the name
        // it had, so that no two surfaces ever share a name.
        if (!m_objects->isNameUsed(*nameInFile, data->mesh, data->grid, data->layer))
            rename(*nameInFile);
        m_objTree->SetItemText(item, toWx(*name));
        m_nameText->ChangeValue(toWx(*name));
    }
    MarkModified();
}

// ----- explosion level -----

void CObjectPanel::Onm_exploLevelChoiceSelect(wxCommandEvent&)
{
    ObjTreeItemData* data = GetSelectedData();
    if (!data)
        return;
    const int level = m_exploLevelChoice->GetSelection();
    if (level == wxNOT_FOUND)
        return;
    if (data->grid)
        data->grid->explPos = level;
    else if (data->mesh)
    {
        if (wxMessageBox(_("Overwrite all explosion hierarchy positions?"), _("Confirm"),
                         wxYES_NO | wxICON_QUESTION) == wxYES)
            data->mesh->setExplosionLevel(level);
        else
            m_exploLevelChoice->SetSelection(wxNOT_FOUND);
    }
    else if (data->layer)
        data->layer->explosionLevel = level;
    // The exploded layout and the scene box follow the new levels.
    if (m_objects)
        m_objects->updateBoundingBox();
    MarkModified();
}
