/*
 * Shows the project's objects in a tree of fixed categories, with a name field and an explosion
 * level choice below it and a popup menu for each kind of object. An item that stands for an
 * object carries an ObjTreeItemData payload pointing at it; a category carries none, and the
 * searches tell the two apart by that. The constructor builds the controls and connects their
 * events, and projectChanged then keeps the tree in step with the project. Categories are found by
 * their translated label, so the texts in AddCategoryItems and in the lookups must stay the same.
 */
#include "app/CObjectPanel.h"

#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "app/orvex_viewerFrame.h"
#include "model/ObjectName.h"
#include "model/CCrossSection.h"
#include "panes/CColourRampDlg.h"
#include "model/WxUtf8.h"

// The constructor's Bind calls pick the handler by these numbers. Entries with the same text in
// different menus, such as the three "Delete", need numbers of their own because this one panel
// handles them all.
const long CObjectPanel::ID_TREECTRL1 = wxNewId();
const long CObjectPanel::ID_TEXTCTRL1 = wxNewId();
const long CObjectPanel::ID_CHOICE1 = wxNewId();
const long CObjectPanel::ID_BHSHOWEDIT = wxNewId();
const long CObjectPanel::ID_BHSHOW = wxNewId();
const long CObjectPanel::ID_BHEDIT = wxNewId();
const long CObjectPanel::ID_BHEXPORT = wxNewId();
const long CObjectPanel::ID_BHDELETE = wxNewId();
const long CObjectPanel::ID_SURFEXPORT = wxNewId();
const long CObjectPanel::ID_SURFRENAMELAYERS = wxNewId();
const long CObjectPanel::ID_SURFCLEANING = wxNewId();
const long CObjectPanel::ID_SURFDELETE = wxNewId();
const long CObjectPanel::ID_CSSHOWEDIT = wxNewId();
const long CObjectPanel::ID_CSSHOW = wxNewId();
const long CObjectPanel::ID_CSEDIT = wxNewId();
const long CObjectPanel::ID_CSEXPORT = wxNewId();
const long CObjectPanel::ID_CSDELETE = wxNewId();

namespace
{
// A 13 x 13 check box picture, empty or ticked, with a mask around it.
wxBitmap checkBoxPicture(bool ticked)
{
    // 24 bits leave no alpha channel, so transparency can come from the mask alone.
    wxBitmap bmp(13, 13, 24);
    {
        // The inner block ends the drawing context before the mask is made: a bitmap still
        // selected into a wxMemoryDC must not be used elsewhere.
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(wxColour(90, 90, 90)));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, 13, 13);
        if (ticked)
        {
            // The tick goes down from (3,6) to (5,9) and up to (10,3), which keeps the two pixel
            // wide pen clear of the frame at 0 and 12.
            dc.SetPen(wxPen(wxColour(20, 20, 20), 2));
            dc.DrawLine(3, 6, 5, 9);
            dc.DrawLine(5, 9, 10, 3);
        }
    }
    // White outside the box never occurs (the box fills the picture), so the
    // mask colour is one that no pixel uses.
    bmp.SetMask(new wxMask(bmp, wxColour(255, 0, 255)));
    return bmp;
}
} // namespace

CObjectPanel::CObjectPanel(wxWindow* parent)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL, wxS("wxID_ANY"));
    // Null when the parent is not the main frame; MarkModified and MakeContextCurrent then do
    // nothing.
    m_frame = dynamic_cast<orvex_viewerFrame*>(parent);

    const int grow = wxALL | wxEXPAND;
    auto* s1 = new wxBoxSizer(wxVERTICAL);
    // The root is hidden, so the categories look like the top level; wxTR_LINES_AT_ROOT gives them
    // their lines and expand buttons.
    m_objTree = new wxTreeCtrl(this, ID_TREECTRL1, wxDefaultPosition, wxSize(200, 300),
                               wxTR_HIDE_ROOT | wxTR_LINES_AT_ROOT | wxTR_HAS_BUTTONS, wxDefaultValidator,
                               wxS("ID_TREECTRL1"));
    s1->Add(m_objTree, 0, grow, 5);

    auto* s2 = new wxBoxSizer(wxVERTICAL);
    auto* nameBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Name"));
    m_nameText = new wxTextCtrl(this, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("ID_TEXTCTRL1"));
    m_nameText->Disable();
    nameBox->Add(m_nameText, 1, grow, 5);
    s2->Add(nameBox, 1, grow, 5);
    auto* levelBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Explosion hierarchy level"));
    m_exploLevelChoice = new wxChoice(this, ID_CHOICE1, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                      wxDefaultValidator, wxS("ID_CHOICE1"));
    m_exploLevelChoice->Disable();
    levelBox->Add(m_exploLevelChoice, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    s2->Add(levelBox, 0, grow, 5);
    s1->Add(s2, 0, grow, 0);
    SetSizer(s1);

    m_imageList = new wxImageList(16, 16, true, 1);
    m_stateImageList = new wxImageList(13, 13, true);
    // An item's state is an index into this list, so the order of these two calls matters: the
    // empty box is 0 and the ticked one 1, and BOX_EMPTY and BOX_TICKED have to agree with that.
    m_stateImageList->Add(checkBoxPicture(false));
    m_stateImageList->Add(checkBoxPicture(true));

    // Popup menus: borehole, surface, cross section.
    m_bhShowEditItem = m_boreholeMenu.Append(ID_BHSHOWEDIT, _("Show and edit"));
    // Each menu owns the entries it returns here; the members only point at them and must not be
    // deleted.
    m_bhShowItem = m_boreholeMenu.Append(ID_BHSHOW, _("Show"));
    m_bhEditItem = m_boreholeMenu.Append(ID_BHEDIT, _("Edit"));
    m_boreholeMenu.AppendSeparator();
    m_bhExportItem = m_boreholeMenu.Append(ID_BHEXPORT, _("Export"));
    m_boreholeMenu.AppendSeparator();
    m_bhDeleteItem = m_boreholeMenu.Append(ID_BHDELETE, _("Delete"));
    m_surfExportItem = m_surfaceMenu.Append(ID_SURFEXPORT, _("Export"));
    m_surfaceMenu.AppendSeparator();
    m_surfRenameLayersItem = m_surfaceMenu.Append(ID_SURFRENAMELAYERS, _("Rename mesh layers"));
    m_surfCleaningItem = m_surfaceMenu.Append(ID_SURFCLEANING, _("Cleaning"));
    m_surfaceMenu.AppendSeparator();
    m_surfDeleteItem = m_surfaceMenu.Append(ID_SURFDELETE, _("Delete"));
    m_csShowEditItem = m_crossSectionMenu.Append(ID_CSSHOWEDIT, _("Show and edit"));
    m_csShowItem = m_crossSectionMenu.Append(ID_CSSHOW, _("Show"));
    m_csEditItem = m_crossSectionMenu.Append(ID_CSEDIT, _("Edit"));
    m_crossSectionMenu.AppendSeparator();
    m_csExportItem = m_crossSectionMenu.Append(ID_CSEXPORT, _("Export"));
    m_crossSectionMenu.AppendSeparator();
    m_csDeleteItem = m_crossSectionMenu.Append(ID_CSDELETE, _("Delete"));

    s1->Fit(this);
    s1->SetSizeHints(this);

    // These are command events, which travel from a control up to its parent, so binding them on
    // the panel with the control's number is enough.
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &CObjectPanel::Onm_objTreeItemActivated, this, ID_TREECTRL1);
    Bind(wxEVT_TREE_SEL_CHANGED, &CObjectPanel::Onm_objTreeSelectionChanged, this, ID_TREECTRL1);
    Bind(wxEVT_TREE_ITEM_MENU, &CObjectPanel::Onm_objTreeItemMenu, this, ID_TREECTRL1);
    // SetValue on the field sends this event too, not only typing; ChangeValue sets the text
    // without it.
    Bind(wxEVT_TEXT, &CObjectPanel::Onm_nameTextText, this, ID_TEXTCTRL1);
    Bind(wxEVT_CHOICE, &CObjectPanel::Onm_exploLevelChoiceSelect, this, ID_CHOICE1);
    Bind(wxEVT_MENU, &CObjectPanel::OnBoreholeShowEditSelected, this, ID_BHSHOWEDIT);
    Bind(wxEVT_MENU, &CObjectPanel::OnBoreholeShowSelected, this, ID_BHSHOW);
    Bind(wxEVT_MENU, &CObjectPanel::OnBoreholeEditSelected, this, ID_BHEDIT);
    Bind(wxEVT_MENU, &CObjectPanel::OnBoreholeExportSelected, this, ID_BHEXPORT);
    Bind(wxEVT_MENU, &CObjectPanel::OnBoreholeDeleteSelected, this, ID_BHDELETE);
    Bind(wxEVT_MENU, &CObjectPanel::OnSurfaceExportSelected, this, ID_SURFEXPORT);
    Bind(wxEVT_MENU, &CObjectPanel::OnRenameLayersSelected, this, ID_SURFRENAMELAYERS);
    Bind(wxEVT_MENU, &CObjectPanel::OnSurfaceCleaningSelected, this, ID_SURFCLEANING);
    Bind(wxEVT_MENU, &CObjectPanel::OnSurfaceDeleteSelected, this, ID_SURFDELETE);
    Bind(wxEVT_MENU, &CObjectPanel::OnCrossSectionShowEditSelected, this, ID_CSSHOWEDIT);
    Bind(wxEVT_MENU, &CObjectPanel::OnCrossSectionShowSelected, this, ID_CSSHOW);
    Bind(wxEVT_MENU, &CObjectPanel::OnCrossSectionEditSelected, this, ID_CSEDIT);
    Bind(wxEVT_MENU, &CObjectPanel::OnCrossSectionExportSelected, this, ID_CSEXPORT);
    Bind(wxEVT_MENU, &CObjectPanel::OnCrossSectionDeleteSelected, this, ID_CSDELETE);
    // On the tree window itself, ahead of the tree's own mouse handling.
    m_objTree->Bind(wxEVT_LEFT_DOWN, &CObjectPanel::Onm_objTreeLeftDown, this);

    // Assign, not Set: the tree takes ownership of both lists and deletes them, so the panel must
    // not.
    m_objTree->AssignStateImageList(m_stateImageList);
    m_objTree->AssignImageList(m_imageList);

    AddCategoryItems();
    SetScrollRate(10, 10);

}

// Nothing to free by hand: the controls and the colour ramp dialog are child windows, which
// wxWidgets destroys with the panel, and the image lists belong to the tree.
CObjectPanel::~CObjectPanel() = default;

// May be called before or after the dialog exists: an open one is told here, a later one gets the
// stored pointer in ColourRampDlg.
void CObjectPanel::SetConfiguration(CConfiguration* config)
{
    m_config = config;
    if (m_colourRampDlg)
        m_colourRampDlg->SetConfiguration(config);
}

// Creates the dialog at the first call and returns the same one afterwards.
CColourRampDlg& CObjectPanel::ColourRampDlg()
{
    if (!m_colourRampDlg)
    {
        m_colourRampDlg = new CColourRampDlg(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
        // The callback captures the panel, which is the dialog's parent and so outlives it.
        m_colourRampDlg->prepareTarget = [this] { MakeContextCurrent(); };
        m_colourRampDlg->SetConfiguration(m_config);
    }
    return *m_colourRampDlg;
}

// Encodes to UTF-8 first, so the bound applies to the encoded text rather than to what the user
// typed.
std::string CObjectPanel::ToName(const wxString& text)
{
    // Bounded as every name entering the program, so a project file keeps it.
    return boundedObjectName(toUtf8(text));
}

void CObjectPanel::MarkModified()
{
    if (m_frame)
        m_frame->SetModified(true);
}

// Without a frame, a canvas or a ready OpenGL, the context that was current stays so, and the
// caller is not told.
void CObjectPanel::MakeContextCurrent()
{
    if (m_frame && m_frame->Canvas() && m_frame->Canvas()->isGLReady())
        m_frame->Canvas()->makeCurrent(true);
}

// Needs an empty tree, as a wxTreeCtrl takes a single root. Items are added without payload, which
// is what marks them as categories for FindItemByLabel and GetItemCategory. While no objects are
// set, the boxes start ticked.
void CObjectPanel::AddCategoryItems()
{
    // A category's box is its show flag: a box that disagreed with the flag
    // would need two clicks to do anything.
    const auto box = [this](bool CObjects::*flag) { return !m_objects || m_objects->*flag ? BOX_TICKED : BOX_EMPTY; };
    wxTreeItemId root = m_objTree->AddRoot(_("Scenery"));
    wxTreeItemId surfaces = m_objTree->AppendItem(root, _("Surfaces"));
    m_objTree->SetItemState(surfaces, box(&CObjects::showSurfaces));
    wxTreeItemId stratum = m_objTree->AppendItem(surfaces, _("Stratum"));
    // Stratum has no show flag among those read here, so its box starts ticked whatever the others
    // show.
    m_objTree->SetItemState(stratum, BOX_TICKED);
    wxTreeItemId boreholes = m_objTree->AppendItem(root, _("Boreholes"));
    m_objTree->SetItemState(boreholes, box(&CObjects::showBoreholes));
    wxTreeItemId sections = m_objTree->AppendItem(root, _("Cross sections"));
    m_objTree->SetItemState(sections, box(&CObjects::showCrossSections));
    m_objTree->ExpandAll();
}

// Leaves the bare categories: the object items go with their payloads and are not added again
// here. Item ids obtained earlier are invalid afterwards.
void CObjectPanel::BuildTree()
{
    m_objTree->DeleteAllItems();
    AddCategoryItems();
}

// Null for an invalid item, an item without payload or a payload of another type. Callers read
// null on a valid item as "this is a category".
ObjTreeItemData* CObjectPanel::GetItemData(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return nullptr;
    return dynamic_cast<ObjTreeItemData*>(m_objTree->GetItemData(item));
}

wxTreeItemId CObjectPanel::HitTestItem(const wxPoint& point, int& flags) const
{
    flags = 0;
    const wxTreeItemId item = m_objTree->HitTest(point, flags);
    // These two bits only tell which half of the row was hit. Without them, a click on a box gives
    // plain wxTREE_HITTEST_ONITEMSTATEICON in either half, so callers can compare with one value.
    flags &= ~(wxTREE_HITTEST_ONITEMUPPERPART | wxTREE_HITTEST_ONITEMLOWERPART);
    return item;
}

// Walks the tree depth first and returns the first match, or an invalid id. Looking for "Stratum"
// from the root compares "Surfaces", goes down into it and finds the item before "Boreholes" is
// reached.
wxTreeItemId CObjectPanel::FindItemByLabel(const wxTreeItemId& parent, const wxString& text)
{
    if (!parent.IsOk())
        return wxTreeItemId();
    // The cookie holds the place in this list of children, so each level of the recursion needs
    // its own.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_objTree->GetFirstChild(parent, cookie); child.IsOk();
         child = m_objTree->GetNextChild(parent, cookie))
    {
        // Only items without payload are categories: an object named like a
        // category is never taken for one.
        if (!GetItemData(child) && m_objTree->GetItemText(child) == text)
            return child;
        wxTreeItemId found = FindItemByLabel(child, text);
        if (found.IsOk())
            return found;
    }
    return wxTreeItemId();
}

// The category getters search anew at each call rather than keep an id, which BuildTree would make
// invalid.
wxTreeItemId CObjectPanel::GetSurfacesItem() { return FindItemByLabel(m_objTree->GetRootItem(), _("Surfaces")); }
wxTreeItemId CObjectPanel::GetStratumItem() { return FindItemByLabel(m_objTree->GetRootItem(), _("Stratum")); }
wxTreeItemId CObjectPanel::GetBoreholesItem() { return FindItemByLabel(m_objTree->GetRootItem(), _("Boreholes")); }
wxTreeItemId CObjectPanel::GetCrossSectionsItem()
{
    return FindItemByLabel(m_objTree->GetRootItem(), _("Cross sections"));
}

wxTreeItemId CObjectPanel::FindItemByGrid(const wxTreeItemId& parent, CGrid* grid)
{
    // A null grid is refused because it would equal the grid of a payload that has none, and some
    // unrelated item would be returned.
    if (!parent.IsOk() || !grid)
        return wxTreeItemId();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_objTree->GetFirstChild(parent, cookie); child.IsOk();
         child = m_objTree->GetNextChild(parent, cookie))
    {
        ObjTreeItemData* data = GetItemData(child);
        // An item is compared before its children, so the outermost one wins should several in a
        // branch carry the same grid.
        if (data && data->grid == grid)
            return child;
        wxTreeItemId found = FindItemByGrid(child, grid);
        if (found.IsOk())
            return found;
    }
    return wxTreeItemId();
}

// The same depth-first walk as FindItemByGrid, with the same refusal of null, but comparing the
// payload's layer.
wxTreeItemId CObjectPanel::FindItemByLayer(const wxTreeItemId& parent, CTriangleLayer* layer)
{
    if (!parent.IsOk() || !layer)
        return wxTreeItemId();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_objTree->GetFirstChild(parent, cookie); child.IsOk();
         child = m_objTree->GetNextChild(parent, cookie))
    {
        ObjTreeItemData* data = GetItemData(child);
        if (data && data->layer == layer)
            return child;
        wxTreeItemId found = FindItemByLayer(child, layer);
        if (found.IsOk())
            return found;
    }
    return wxTreeItemId();
}

// Looks at direct children only, unlike the searches above, so boreholes and sections must hang
// directly below their category to be found. The predicate is not called for items without
// payload.
wxTreeItemId CObjectPanel::FindChildItem(const wxTreeItemId& parent,
                                         const std::function<bool(const ObjTreeItemData&)>& matches)
{
    if (!parent.IsOk())
        return wxTreeItemId();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_objTree->GetFirstChild(parent, cookie); child.IsOk();
         child = m_objTree->GetNextChild(parent, cookie))
    {
        ObjTreeItemData* data = GetItemData(child);
        if (data && matches(*data))
            return child;
    }
    return wxTreeItemId();
}

// Compares addresses, not names, so two boreholes of the same name stay distinct. Pass a real
// object: null would match a payload that has no borehole.
wxTreeItemId CObjectPanel::FindBoreholeItem(CBorehole* borehole)
{
    return FindChildItem(GetBoreholesItem(), [borehole](const ObjTreeItemData& d) { return d.borehole == borehole; });
}

wxTreeItemId CObjectPanel::FindCrossSectionItem(CCrossSection* section)
{
    return FindChildItem(GetCrossSectionsItem(),
                         [section](const ObjTreeItemData& d) { return d.crossSection == section; });
}

// Climbs from the item to the nearest one without payload and judges by its label. For a layer
// below a grid below "Stratum", the two payload items are passed over and the result is
// CAT_SURFACES. An object named "Boreholes" does not mislead it, as its label is not read.
int CObjectPanel::GetItemCategory(const wxTreeItemId& item)
{
    const wxString stratum = _("Stratum");
    const wxString boreholes = _("Boreholes");
    const wxString sections = _("Cross sections");
    for (wxTreeItemId it = item; it.IsOk(); it = m_objTree->GetItemParent(it))
    {
        if (GetItemData(it))
            continue;
        const wxString label = m_objTree->GetItemText(it);
        if (label == stratum)
            return CAT_SURFACES;
        if (label == boreholes)
            return CAT_BOREHOLES;
        if (label == sections)
            return CAT_CROSSSECTIONS;
        // "Surfaces" and the root have no category of their own.
        return CAT_NONE;
    }
    // Reached when the item is invalid or the climb ends without meeting an item that has no
    // payload.
    return CAT_NONE;
}

void CObjectPanel::SetItemTextColourRecursive(const wxTreeItemId& item)
{
    if (!item.IsOk())
        return;
    const wxColour colour = m_objTree->GetItemTextColour(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_objTree->GetFirstChild(item, cookie); child.IsOk();
         child = m_objTree->GetNextChild(item, cookie))
    {
        // The child is coloured before the call below, which reads the colour back from it; that
        // is how the first item's colour reaches the whole branch.
        m_objTree->SetItemTextColour(child, colour);
        SetItemTextColourRecursive(child);
    }
}

// Spreads the hidden root's colour over the tree, so the root itself must keep the normal colour
// and not be highlighted.
void CObjectPanel::ResetItemHighlight() { SetItemTextColourRecursive(m_objTree->GetRootItem()); }

// Brings the tree in line with one change of the project. The event's pointers say which object is
// meant; where several could be set, the first one tested decides, and an object without an item
// is passed over.
void CObjectPanel::projectChanged(const ProjectEvent& event)
{
    using Kind = ProjectEvent::Kind;
    switch (event.kind)
    {
    case Kind::Emptied:
        // Deleting every item selects none: the name field and the
        // explosion choice would go on naming an object that is gone.
        BuildTree();
        ResetSelectionControls();
        break;
    case Kind::CurrentChanged:
    {
        // The tree selects the current borehole or section (a new one too).
        const wxTreeItemId item = event.borehole  ? FindBoreholeItem(event.borehole)
                                  : event.section ? FindCrossSectionItem(event.section)
                                                  : wxTreeItemId();
        // An item already selected is left alone, so the selection is not made twice when the
        // change began with a click in the tree.
        if (item.IsOk() && m_objTree->GetSelection() != item)
        {
            // SelectItem runs the selection handler before it returns. The flag is up for just
            // that time, so code called from there can tell this selection from the user's.
            m_followingProject = true;
            m_objTree->SelectItem(item);
            m_followingProject = false;
            m_objTree->EnsureVisible(item);
        }
        break;
    }
    case Kind::Opened:
        RefreshSurfaceItems();
        break;
    case Kind::Added:
        // The mesh is tested first: an event that carries both a mesh and a grid adds the mesh
        // item alone.
        if (event.mesh)
            AddMeshItem(event.mesh);
        else if (event.grid)
            AddGridItem(event.grid);
        else if (event.borehole)
            AddBoreholeItem(event.borehole);
        else if (event.section)
            AddCrossSectionItem(event.section);
        break;
    case Kind::Changed:
        if (event.borehole)
            UpdateBoreholeItem(event.borehole);
        else if (event.section)
        {
            const wxTreeItemId item = FindCrossSectionItem(event.section);
            if (item.IsOk())
                m_objTree->SetItemText(item, toWx(event.section->name));
        }
        break;
    case Kind::Removed:
    {
        // No item keeps pointing at the object that goes.
        const wxTreeItemId item = event.borehole  ? FindBoreholeItem(event.borehole)
                                  : event.section ? FindCrossSectionItem(event.section)
                                                  : wxTreeItemId();
        if (item.IsOk())
        {
            // Compared before Delete, since the id means nothing once the item is gone.
            if (m_objTree->GetSelection() == item)
                ResetSelectionControls();
            m_objTree->Delete(item);
        }
        break;
    }
    // Refreshes the surface items as a whole, as for an opened project, rather than looking up the
    // one renamed.
    case Kind::Renamed:
        RefreshSurfaceItems();
        break;
    // Other kinds of event leave the tree as it is.
    default:
        break;
    }
}
