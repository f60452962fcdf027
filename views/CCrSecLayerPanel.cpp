/*
 * Keeps a tree of check boxes in step with the render flags of a cross-section's planes and units.
 * SetCrossSection stores the section, builds the tree from it and refills the viewer's geometry
 * choice. A click on a box runs through OnTreeLeftDown to ToggleItem, which writes the flag into
 * the section, adjusts the boxes above or below and refills the choice; then the canvas is drawn
 * again. The items point straight at the section's planes and units, so the tree must be refilled
 * or cleared before those are destroyed or moved.
 */
#include "views/CCrSecLayerPanel.h"

#include <wx/imaglist.h>
#include <wx/sizer.h>

#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CPlane.h"
#include "model/CTriangleLayer.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/CCrossSecViewWindow.h"
#include "model/WxUtf8.h"

const long CCrSecLayerPanel::ID_TREECTRL1 = wxNewId();

namespace
{
// 13 x 13 check boxes: empty and ticked; "." is transparent.
const char* const kUnchecked[] = {"13 13 3 1",     ". c None",      "# c #404040",   "w c #FFFFFF",
                                  "#############", "#wwwwwwwwwww#", "#wwwwwwwwwww#", "#wwwwwwwwwww#",
                                  "#wwwwwwwwwww#", "#wwwwwwwwwww#", "#wwwwwwwwwww#", "#wwwwwwwwwww#",
                                  "#wwwwwwwwwww#", "#wwwwwwwwwww#", "#wwwwwwwwwww#", "#wwwwwwwwwww#",
                                  "#############"};
const char* const kChecked[] = {"13 13 3 1",     ". c None",      "# c #404040",   "w c #FFFFFF",
                                "#############", "#wwwwwwwwwww#", "#wwwwwwwww#w#", "#wwwwwwww##w#",
                                "#wwwwwwww#ww#", "#w#wwwww##ww#", "#w##www##www#", "#ww##w##wwww#",
                                "#www###wwwww#", "#wwww#wwwwww#", "#wwwwwwwwwww#", "#wwwwwwwwwww#",
                                "#############"};
} // namespace

CCrSecLayerPanel::CCrSecLayerPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_tree = new wxTreeCtrl(this, ID_TREECTRL1, wxDefaultPosition, wxSize(180, 250), wxTR_DEFAULT_STYLE,
                            wxDefaultValidator, wxS("ID_TREECTRL1"));
    sizer->Add(m_tree, 1, wxALL | wxEXPAND, 5);

    // The order of adding is the state number: the empty box becomes image 0 (STATE_UNCHECKED),
    // the ticked one image 1 (STATE_CHECKED).
    m_stateImages = new wxImageList(13, 13, true);
    m_stateImages->Add(wxBitmap(kUnchecked));
    m_stateImages->Add(wxBitmap(kChecked));

    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);

    // Bound on the tree itself, because mouse events do not travel up to the parent window as
    // command events do.
    m_tree->Bind(wxEVT_LEFT_DOWN, &CCrSecLayerPanel::OnTreeLeftDown, this);
    m_section = nullptr;
    // Null when the parent is of another class; the panel then works without a viewer, so each use
    // of m_viewer is guarded.
    m_viewer = dynamic_cast<CCrossSecViewWindow*>(parent);
    // Assigning hands the image list to the tree, which deletes it; m_stateImages must not be
    // deleted here.
    m_tree->AssignStateImageList(m_stateImages);
}

CCrSecLayerPanel::~CCrSecLayerPanel() = default;

void CCrSecLayerPanel::SetCrossSection(CCrossSection* section)
{
    m_section = section;
    FillTree();
    UpdateGeometryChoice();
}

void CCrSecLayerPanel::Clear()
{
    m_section = nullptr;
    m_tree->DeleteAllItems();
}

void CCrSecLayerPanel::FillTree()
{
    if (m_viewer)
        m_viewer->ResetGeometryChoice();
    // Without a section the tree keeps what it shows. With one, the tree is
    // rebuilt from the section's planes and units.
    if (!m_section)
        return;
    m_tree->DeleteAllItems();
    const wxTreeItemId root = m_tree->AddRoot(toWx(m_section->name));
    for (const auto& planePtr : m_section->planes)
    {
        CPlane* plane = planePtr.get();
        // One of the two payload pointers is set, and ToggleItem tells a plane from a unit by it.
        // The tree owns the payload and deletes it with the item.
        const wxTreeItemId planeItem =
            m_tree->AppendItem(root, toWx(plane->name), -1, -1, new LayTreeItemData(nullptr, plane));
        m_tree->SetItemState(planeItem, plane->render ? STATE_CHECKED : STATE_UNCHECKED);
        // Must iterate by reference: the payload keeps the unit's address, and a copy would be
        // gone after the loop pass.
        for (CCSUnit& unit : m_section->units)
        {
            if (unit.plane != plane)
                continue;
            // A grid's name goes before a layer's; a unit with neither gets an empty label.
            wxString label;
            if (unit.sourceGrid)
                label = toWx(unit.sourceGrid->name);
            else if (unit.sourceLayer)
                label = toWx(unit.sourceLayer->name);
            const wxTreeItemId unitItem =
                m_tree->AppendItem(planeItem, label, -1, -1, new LayTreeItemData(&unit, nullptr));
            m_tree->SetItemState(unitItem, unit.render ? STATE_CHECKED : STATE_UNCHECKED);
        }
    }
    m_tree->Expand(root);
}

// A unit counts when its own flag and its plane's are both on: a hidden plane with three ticked
// units adds nothing. AddGeometry is called per unit, so a source with shown units in two planes
// is passed twice.
void CCrSecLayerPanel::UpdateGeometryChoice()
{
    if (!m_viewer)
        return;
    // "all", then the geometries of the shown units of the shown planes.
    m_viewer->ResetGeometryChoice();
    if (m_section)
        for (const auto& plane : m_section->planes)
        {
            if (!plane->render)
                continue;
            for (const CCSUnit& unit : m_section->units)
                if (unit.plane == plane.get() && unit.render)
                    m_viewer->AddGeometry(unit.sourceGrid, unit.sourceLayer);
        }
    m_viewer->HighlightGeometryInTree();
}

void CCrSecLayerPanel::OnTreeLeftDown(wxMouseEvent& event)
{
    int flags = 0;
    const wxTreeItemId item = m_tree->HitTest(event.GetPosition(), flags);
    // The tree adds which half of the row was hit; apart from that the hit
    // must be on the check box alone.
    flags &= ~(wxTREE_HITTEST_ONITEMUPPERPART | wxTREE_HITTEST_ONITEMLOWERPART);
    // A hit on the box in the upper half of a row arrives as two flags; with the half masked off,
    // the plain comparison holds.
    if (item.IsOk() && flags == wxTREE_HITTEST_ONITEMSTATEICON)
    {
        // A click on the check box toggles it and does not select the item.
        ToggleItem(item);
        if (m_viewer && m_viewer->GetCanvas())
            m_viewer->GetCanvas()->render();
        return;
    }
    // Lets the tree do its own selecting and expanding for clicks elsewhere.
    event.Skip();
}

// Writes the model and the boxes but does not redraw; the caller renders afterwards, as
// OnTreeLeftDown does.
void CCrSecLayerPanel::ToggleItem(const wxTreeItemId& item)
{
    if (!item.IsOk())
        return;
    // Steps to the next state image and wraps after the last; with two images, 0 becomes 1 and 1
    // becomes 0.
    m_tree->SetItemState(item, wxTREE_ITEMSTATE_NEXT);
    const bool checked = m_tree->GetItemState(item) != STATE_UNCHECKED;
    auto* data = dynamic_cast<LayTreeItemData*>(m_tree->GetItemData(item));
    if (data && data->m_plane)
    {
        data->m_plane->render = checked;
        SetChildrenChecked(item, checked);
    }
    else if (data && data->m_unit)
    {
        data->m_unit->render = checked;
        CheckParent(item, checked);
    }
    // Comes after the flags are written, since UpdateGeometryChoice reads them from the section
    // and not from the boxes.
    if (m_viewer)
        m_viewer->UpdateTrackedPoints();
    UpdateGeometryChoice();
}

// Changes boxes, never flags. With unit flags on, off, on, unticking the plane clears all three
// boxes and ticking it again shows on, off, on.
void CCrSecLayerPanel::SetChildrenChecked(const wxTreeItemId& item, bool checked)
{
    if (!item.IsOk() || !m_tree->ItemHasChildren(item))
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
         child = m_tree->GetNextChild(item, cookie))
    {
        // Ticking a plane brings back the boxes its units had: a unit's box
        // shows the unit's own render flag, which switching the plane does
        // not change.
        bool childChecked = false;
        if (checked)
        {
            auto* data = dynamic_cast<LayTreeItemData*>(m_tree->GetItemData(child));
            childChecked = !data || !data->m_unit || data->m_unit->render;
        }
        m_tree->SetItemState(child, childChecked ? STATE_CHECKED : STATE_UNCHECKED);
    }
}

// Ticking a unit also switches its plane on, as the unit would otherwise stay out of the geometry
// choice. Unticking returns at once, so a plane stays on even when its last unit goes off.
void CCrSecLayerPanel::CheckParent(const wxTreeItemId& item, bool checked)
{
    if (!item.IsOk() || !checked)
        return;
    const wxTreeItemId parent = m_tree->GetItemParent(item);
    if (!parent.IsOk() || parent == m_tree->GetRootItem())
        return;
    if (auto* data = dynamic_cast<LayTreeItemData*>(m_tree->GetItemData(parent)))
        if (data->m_plane)
            data->m_plane->render = true;
    m_tree->SetItemState(parent, STATE_CHECKED);
}
