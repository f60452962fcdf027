// The check boxes of the object tree: a box stands for the container's show
// flag of its category ("Surfaces", "Boreholes", "Cross sections"), for the
// visibility of a grid, mesh or layer, or for the render flag of a borehole
// or cross section; "Stratum" has no flag of its own. Switching an object on
// also switches on everything above it up to its category; switching it off
// touches nothing above it. Boxes never mark the project modified.
#include "app/CObjectPanel.h"

#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"

namespace
{
// Sets the visibility flag of the payload's grid, mesh or layer (boreholes
// and cross sections are left alone).
void setSurfaceVisible(ObjTreeItemData* data, bool on)
{
    if (!data)
        return;
    if (data->mesh)
        data->mesh->visible = on;
    else if (data->layer)
        data->layer->visible = on;
    else if (data->grid)
        data->grid->render = on;
}

// False only for a grid, mesh or layer that is hidden.
bool isShown(const ObjTreeItemData& data)
{
    if (data.mesh)
        return data.mesh->visible;
    if (data.layer)
        return data.layer->visible;
    if (data.grid)
        return data.grid->render;
    return true;
}
} // namespace

void CObjectPanel::Onm_objTreeLeftDown(wxMouseEvent& event)
{
    int flags = 0;
    const wxTreeItemId item = HitTestItem(event.GetPosition(), flags);
    if (item.IsOk() && flags == wxTREE_HITTEST_ONITEMSTATEICON)
    {
        // Consumed: the tree neither selects nor expands anything.
        ToggleItemCheck(item);
        return;
    }
    // A click on the row of the item that is selected already chooses its
    // borehole or section as a click on another row does, though the tree
    // sends no selection event for it. The expand button only expands.
    if (item.IsOk() && !(flags & wxTREE_HITTEST_ONITEMBUTTON) && item == m_objTree->GetSelection())
        ChooseItemObject(item);
    event.Skip();
}

void CObjectPanel::ToggleItemCheck(const wxTreeItemId& item)
{
    if (!item.IsOk() || item == m_objTree->GetRootItem())
        return;
    m_objTree->SetItemState(item, wxTREE_ITEMSTATE_NEXT);
    const bool on = m_objTree->GetItemState(item) == BOX_TICKED;
    ObjTreeItemData* data = GetItemData(item);
    if (!data)
    {
        if (item == GetSurfacesItem())
        {
            if (m_objects)
                m_objects->showSurfaces = on;
            UpdateChildCheckStates(item, on);
        }
        else if (item == GetBoreholesItem())
        {
            if (m_objects)
                m_objects->showBoreholes = on;
            UpdateChildCheckStates(item, on);
        }
        else if (item == GetCrossSectionsItem())
        {
            if (m_objects)
                m_objects->showCrossSections = on;
            UpdateChildCheckStates(item, on);
            ClearTrackingMarkers();
        }
        else if (item == GetStratumItem())
        {
            // Its ancestors and the show-surfaces flag stay as they are.
            SetVisibilityRecursive(item, on);
            UpdateChildCheckStates(item, on);
        }
        return;
    }
    if (data->mesh)
    {
        data->mesh->visible = on;
        SetVisibilityRecursive(item, on);
        UpdateChildCheckStates(item, on);
    }
    else if (data->layer)
        data->layer->visible = on;
    else if (data->grid)
        data->grid->render = on;
    else if (data->borehole)
        SetBoreholeShown(data->borehole, on);
    else if (data->crossSection)
    {
        SetCrossSectionShown(data->crossSection, on);
        ClearTrackingMarkers();
    }
    CheckAncestors(item, on);
    ShowAncestorCategory(item, on);
}

void CObjectPanel::SetVisibilityRecursive(const wxTreeItemId& item, bool on)
{
    if (!item.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_objTree->GetFirstChild(item, cookie); child.IsOk();
         child = m_objTree->GetNextChild(item, cookie))
    {
        setSurfaceVisible(GetItemData(child), on);
        SetVisibilityRecursive(child, on);
    }
}

void CObjectPanel::UpdateChildCheckStates(const wxTreeItemId& item, bool on)
{
    if (!item.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_objTree->GetFirstChild(item, cookie); child.IsOk();
         child = m_objTree->GetNextChild(item, cookie))
    {
        if (!on)
            m_objTree->SetItemState(child, BOX_EMPTY);
        else
        {
            // A hidden object keeps its box as it was.
            const ObjTreeItemData* data = GetItemData(child);
            if (!data || isShown(*data))
                m_objTree->SetItemState(child, BOX_TICKED);
        }
        UpdateChildCheckStates(child, on);
    }
}

void CObjectPanel::CheckAncestors(const wxTreeItemId& item, bool on)
{
    if (!on || !item.IsOk())
        return;
    const wxTreeItemId root = m_objTree->GetRootItem();
    for (wxTreeItemId parent = m_objTree->GetItemParent(item); parent.IsOk() && parent != root;
         parent = m_objTree->GetItemParent(parent))
    {
        m_objTree->SetItemState(parent, BOX_TICKED);
        setSurfaceVisible(GetItemData(parent), true);
    }
}

void CObjectPanel::ShowAncestorCategory(const wxTreeItemId& item, bool on)
{
    if (!on || !item.IsOk())
        return;
    const wxTreeItemId root = m_objTree->GetRootItem();
    const wxTreeItemId surfaces = GetSurfacesItem();
    const wxTreeItemId boreholes = GetBoreholesItem();
    const wxTreeItemId sections = GetCrossSectionsItem();
    for (wxTreeItemId parent = m_objTree->GetItemParent(item); parent.IsOk() && parent != root;
         parent = m_objTree->GetItemParent(parent))
    {
        bool* showFlag = nullptr;
        if (m_objects)
        {
            if (parent == surfaces)
                showFlag = &m_objects->showSurfaces;
            else if (parent == boreholes)
                showFlag = &m_objects->showBoreholes;
            else if (parent == sections)
                showFlag = &m_objects->showCrossSections;
        }
        if (showFlag)
        {
            *showFlag = true;
            return;
        }
        setSurfaceVisible(GetItemData(parent), true);
    }
}
