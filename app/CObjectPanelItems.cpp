// Object items of the object tree: grids, surfaces with their layers,
// boreholes and cross sections; their swatches, labels, boxes and highlights.
#include "app/CObjectPanel.h"

#include <wx/intl.h>

#include "app/orvex_viewerFrame.h"
#include "model/CBoundingBox.h"
#include "model/CConfiguration.h"
#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "panes/CColourRampDlg.h"
#include "model/WxUtf8.h"

// The colour dialog draws into its own swatch bitmap, which is then copied into the image list, so
// drawing and adding must stay together. Callers pass either a grid or a layer and null for the
// other. The result is the image's index in the list, ready for SetItemImage.
int CObjectPanel::AppendSwatch(CGrid* grid, CTriangleLayer* layer)
{
    ColourRampDlg().CreateColourBitmap(grid, layer);
    return m_imageList->Add(ColourRampDlg().GetSwatch());
}

// Rebuilds the choice with one level for each grid and mesh together; layers do not count. It
// returns the highest level: two grids and one mesh give the entries 0, 1 and 2 and the result 2.
// Without objects the choice is left empty and the result is -1.
int CObjectPanel::FillExplosionChoice()
{
    m_exploLevelChoice->Clear();
    const int n = m_objects ? static_cast<int>(m_objects->grids.size() + m_objects->meshes.size()) : 0;
    for (int i = 0; i < n; ++i)
        m_exploLevelChoice->Append(wxString::Format(_("%d"), i));
    return n - 1;
}

// EnsureVisible opens the parents and scrolls, which is skipped for the many items added while a
// project is being opened.
void CObjectPanel::ShowAddedItem(const wxTreeItemId& item)
{
    if (m_frame && m_frame->Project().isOpening())
        return;
    m_objTree->EnsureVisible(item);
}

void CObjectPanel::AddGridItem(CGrid* grid)
{
    if (!grid)
        return;
    // The tree takes ownership of the item data and deletes it with the item; the grid inside is
    // merely pointed at.
    auto* data = new ObjTreeItemData();
    data->grid = grid;
    wxTreeItemId item = m_objTree->AppendItem(GetStratumItem(), toWx(grid->name), -1, -1, data);
    m_objTree->SetItemState(item, BOX_TICKED);
    m_objTree->SetItemImage(item, AppendSwatch(grid, nullptr));
    grid->explPos = FillExplosionChoice();
    ShowAddedItem(item);
}

void CObjectPanel::AddMeshItem(CTriangleMesh* mesh)
{
    if (!mesh)
        return;
    auto* data = new ObjTreeItemData();
    data->mesh = mesh;
    data->isMesh = true;
    wxTreeItemId item = m_objTree->AppendItem(GetStratumItem(), toWx(mesh->name), -1, -1, data);
    m_objTree->SetItemState(item, BOX_TICKED);
    // Taken once before the loop, so all layers of the mesh share one level.
    const int level = FillExplosionChoice();
    for (CTriangleLayer* layer : mesh->layers)
    {
        AddLayerItem(layer, item);
        layer->explosionLevel = level;
    }
    ShowAddedItem(item);
}

void CObjectPanel::AddLayerItem(CTriangleLayer* layer, const wxTreeItemId& parent)
{
    if (!layer)
        return;
    auto* data = new ObjTreeItemData();
    data->layer = layer;
    wxTreeItemId item = m_objTree->AppendItem(parent, toWx(layer->name), -1, -1, data);
    const int index = AppendSwatch(nullptr, layer);
    // Ticked whatever the layer's visibility, until the items are refreshed.
    m_objTree->SetItemState(item, BOX_TICKED);
    m_objTree->SetItemImage(item, index);
}

// Redraws the swatch of a grid or layer item. A mesh item has neither, so it returns early and
// gets no swatch.
void CObjectPanel::UpdateItemIcon(const wxTreeItemId& item, int index)
{
    ObjTreeItemData* data = GetItemData(item);
    if (!data || (!data->grid && !data->layer))
        return;
    ColourRampDlg().CreateColourBitmap(data->grid, data->layer);
    // An item without an image reports -1 and gets a new entry. Otherwise the entry is overwritten
    // in place, so repeated refreshes do not make the list grow.
    if (index < 0)
        m_objTree->SetItemImage(item, m_imageList->Add(ColourRampDlg().GetSwatch()));
    else
        m_imageList->Replace(index, ColourRampDlg().GetSwatch());
    // Replacing a picture inside the list does not make the tree repaint by itself.
    m_objTree->Refresh();
}

void CObjectPanel::RefreshSurfaceItems() { RefreshItems(GetStratumItem()); }

// Brings names, swatches and ticks of everything below the parent in line with the model, depth
// first. The parent itself is left alone, so a caller that renames an item sets that item's text
// separately.
void CObjectPanel::RefreshItems(const wxTreeItemId& parent)
{
    if (!parent.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_objTree->GetFirstChild(parent, cookie); child.IsOk();
         child = m_objTree->GetNextChild(parent, cookie))
    {
        ObjTreeItemData* data = GetItemData(child);
        // An item that holds no grid, mesh or layer keeps this value and ends up ticked.
        bool flag = true;
        if (data && data->grid)
        {
            m_objTree->SetItemText(child, toWx(data->grid->name));
            UpdateItemIcon(child, m_objTree->GetItemImage(child));
            flag = data->grid->render;
        }
        else if (data && data->mesh)
        {
            m_objTree->SetItemText(child, toWx(data->mesh->name));
            flag = data->mesh->visible;
        }
        else if (data && data->layer)
        {
            m_objTree->SetItemText(child, toWx(data->layer->name));
            UpdateItemIcon(child, m_objTree->GetItemImage(child));
            flag = data->layer->visible;
        }
        if (m_objTree->ItemHasChildren(child))
            RefreshItems(child);
        m_objTree->SetItemState(child, flag ? BOX_TICKED : BOX_EMPTY);
    }
}

// The grid is looked up first and the layer serves as fallback. Colour set on an item by an
// earlier call is not taken back here.
void CObjectPanel::HighlightItem(CGrid* grid, CTriangleLayer* layer)
{
    const wxTreeItemId surfaces = GetSurfacesItem();
    wxTreeItemId item = FindItemByGrid(surfaces, grid);
    if (!item.IsOk())
        item = FindItemByLayer(surfaces, layer);
    if (!item.IsOk())
        return;
    wxColour colour(m_config ? m_config->fcsColour : wxString(wxS("rgb(255,0,0)")));
    // A configured text that wxColour cannot parse falls back to red.
    if (!colour.IsOk())
        colour = *wxRED;
    m_objTree->SetItemTextColour(item, colour);
    m_objTree->EnsureVisible(item);
}

// The result points into the model object, so it must not be freed or kept beyond that object's
// life.
CBoundingBox* CObjectPanel::GetSelectionBoundingBox()
{
    const wxTreeItemId item = m_objTree->GetSelection();
    if (!item.IsOk())
        return nullptr;
    ObjTreeItemData* data = GetItemData(item);
    // An item without data stands for no single object, so the box of the whole scene is given.
    if (!data)
        return m_objects ? &m_objects->sceneBox : nullptr;
    if (data->grid)
        return &data->grid->box;
    if (data->mesh)
        return &data->mesh->boundingBox;
    if (data->layer)
        return &data->layer->boundingBox;
    // An item with other data, such as a cross section, yields no box.
    return nullptr;
}
