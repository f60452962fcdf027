#pragma once
#include <functional>
#include <string>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "app/ObjTreeItemData.h"
#include "model/IProjectObserver.h"

class CBoundingBox;
class CColourRampDlg;
class CConfiguration;
class CObjects;
class orvex_viewerFrame;

// The object tree pane ("Object manager"): every grid, surface with its
// layers, borehole and cross section of the scene under the category items
// "Surfaces" > "Stratum", "Boreholes" and "Cross sections". Each item carries
// a check box (its state image); grid and layer items carry a 16 x 16 swatch
// of their colours. Below the tree a "Name" field and an "Explosion hierarchy
// level" choice. The pane points at the scene's objects and owns none.
//
// The class is split by concern:
//   CObjectPanel.cpp               construction, categories, finding items
//   CObjectPanelItems.cpp          object items, swatches, refresh, highlight
//   CObjectPanelCommands.cpp       double click, selection, name field,
//                                  explosion choice, colours, pop-up menus
//   CObjectPanelChecks.cpp         the check boxes and their cascade
//   CObjectPanelSurfaceMenu.cpp    the surface menu (rename, delete, ...)
//   CObjectPanelBoreholes.cpp      borehole items and the borehole menu
//   CObjectPanelSections.cpp       cross-section items and their menu
class CObjectPanel : public wxScrolledWindow, public IProjectObserver
{
public:
    explicit CObjectPanel(wxWindow* parent);
    ~CObjectPanel() override;

    // Check-box states (the items' state image indices).
    enum
    {
        BOX_EMPTY = 0,
        BOX_TICKED = 1
    };
    // Categories of items.
    enum
    {
        CAT_NONE = -1,
        CAT_SURFACES = 1,
        CAT_BOREHOLES = 2,
        CAT_CROSSSECTIONS = 3
    };

    void SetConfiguration(CConfiguration* config);

    // Empties the tree and recreates the category items, each box showing
    // the container's show flag of its category (all ticked for a new
    // scene).
    void BuildTree();

    void AddGridItem(CGrid* grid);
    void AddMeshItem(CTriangleMesh* mesh);
    void AddBoreholeItem(CBorehole* borehole);
    void AddCrossSectionItem(CCrossSection* section);
    void UpdateBoreholeItem(CBorehole* borehole);
    // The tree follows the project: items for objects that join, leave or
    // are renamed; an empty tree for an emptied project.
    void projectChanged(const ProjectEvent& event) override;
    void RefreshSurfaceItems();

    // Colours the item of the grid (or else of the layer) in the highlight
    // colour and scrolls to it; earlier highlights stay.
    void HighlightItem(CGrid* grid, CTriangleLayer* layer);
    void ResetItemHighlight();

    // Bounding box of the selection: null without selection, the scene box for
    // a category item, else the box of the selected object.
    CBoundingBox* GetSelectionBoundingBox();

    wxTreeItemId FindItemByLabel(const wxTreeItemId& parent, const wxString& text);
    wxTreeItemId GetSurfacesItem();
    wxTreeItemId GetStratumItem();
    wxTreeItemId GetBoreholesItem();
    wxTreeItemId GetCrossSectionsItem();
    wxTreeItemId FindItemByGrid(const wxTreeItemId& parent, CGrid* grid);
    wxTreeItemId FindItemByLayer(const wxTreeItemId& parent, CTriangleLayer* layer);
    // First direct child of parent whose payload matches.
    wxTreeItemId FindChildItem(const wxTreeItemId& parent, const std::function<bool(const ObjTreeItemData&)>& matches);
    wxTreeItemId FindBoreholeItem(CBorehole* borehole);
    wxTreeItemId FindCrossSectionItem(CCrossSection* section);
    int GetItemCategory(const wxTreeItemId& item);
    void SetItemTextColourRecursive(const wxTreeItemId& item);
    int FillExplosionChoice();
    void AddLayerItem(CTriangleLayer* layer, const wxTreeItemId& parent);
    void UpdateItemIcon(const wxTreeItemId& item, int index);
    void RefreshItems(const wxTreeItemId& parent);

    ObjTreeItemData* GetItemData(const wxTreeItemId& item) const;
    // The tree's hit test with the part of the item that was hit ("flags":
    // wxTREE_HITTEST_ONITEMSTATEICON, ...ONITEMICON, ...ONITEMLABEL, ...).
    // The tree of this toolkit also reports whether the upper or lower half
    // of the row was hit; those two bits are dropped, so that a click on the
    // check box, the picture or the label gives exactly that one flag.
    wxTreeItemId HitTestItem(const wxPoint& point, int& flags) const;

    // --- user commands (CObjectPanelCommands.cpp) ---
    // Double click: on the picture of a surface item the colour dialog; on
    // the label of a borehole or cross section its viewer.
    void Onm_objTreeItemActivated(wxTreeEvent& event);
    // Fills and enables the name field and the explosion choice for grid,
    // mesh and layer items; disables both for every other item. A borehole
    // or cross section selected by the user is chosen (ChooseItemObject).
    void Onm_objTreeSelectionChanged(wxTreeEvent& event);
    // The user chose the item's borehole or cross section (a click on its
    // row, the selected one too): it becomes the project's current one and
    // its viewer and edit pane show it. Nothing for other items.
    void ChooseItemObject(const wxTreeItemId& item);
    // Right click: selects the item and pops up the menu of its kind.
    void Onm_objTreeItemMenu(wxTreeEvent& event);
    // Renames the selected grid, mesh or layer as the user types; a name
    // that another surface carries is refused with a message.
    void Onm_nameTextText(wxCommandEvent& event);
    // Sets the explosion level of the selected grid or layer, or (after a
    // question) of every layer of the selected mesh.
    void Onm_exploLevelChoiceSelect(wxCommandEvent& event);
    // Opens the colour dialog on the item's grid, mesh or layer; when colours
    // were applied, renews the pictures and marks the project modified.
    void EditItemColours(const wxTreeItemId& item);
    // The pop-up menu for an item: the surface, borehole or cross-section
    // menu for object items of that category, null for category items.
    wxMenu* GetItemMenu(const wxTreeItemId& item);

    // --- check boxes (CObjectPanelChecks.cpp) ---
    // A left click exactly on an item's check box toggles it (and is
    // consumed); any other click goes on to the tree, a click on the row of
    // the selected item after choosing its object.
    void Onm_objTreeLeftDown(wxMouseEvent& event);
    // Flips the item's box and what it stands for, with the cascade below
    // and (when switched on) above it.
    void ToggleItemCheck(const wxTreeItemId& item);
    // The visibility flag of every grid, mesh and layer below the item.
    void SetVisibilityRecursive(const wxTreeItemId& item, bool on);
    // on: ticks every box below the item whose object is visible (hidden
    // objects keep their boxes); off: empties every box below it.
    void UpdateChildCheckStates(const wxTreeItemId& item, bool on);
    // on: ticks every ancestor's box and makes its object visible.
    void CheckAncestors(const wxTreeItemId& item, bool on);
    // on: sets the show flag of the category above the item and makes the
    // objects on the way there visible.
    void ShowAncestorCategory(const wxTreeItemId& item, bool on);

    // --- surface menu (CObjectPanelSurfaceMenu.cpp) ---
    void OnSurfaceExportSelected(wxCommandEvent& event);
    // Renames a grid, a mesh with its layers (name_1, name_2, ...) or a layer
    // to a name asked for; refuses names another surface carries.
    void OnRenameLayersSelected(wxCommandEvent& event);
    void OnSurfaceCleaningSelected(wxCommandEvent& event);
    // Deletes the selected grid, mesh or layer after a question, unless a
    // borehole or cross section uses it.
    void OnSurfaceDeleteSelected(wxCommandEvent& event);

    // --- boreholes (CObjectPanelBoreholes.cpp) ---
    void OnBoreholeShowEditSelected(wxCommandEvent& event);
    void OnBoreholeShowSelected(wxCommandEvent& event);
    void OnBoreholeEditSelected(wxCommandEvent& event);
    void OnBoreholeExportSelected(wxCommandEvent& event);
    void OnBoreholeDeleteSelected(wxCommandEvent& event);
    // The user chose the borehole: the project makes it current, and the
    // borehole viewer and the create-borehole pane (for change) show it.
    void LoadBorehole(CBorehole* borehole);
    // The borehole's render flag follows its check box.
    void SetBoreholeShown(CBorehole* borehole, bool on);

    // --- cross sections (CObjectPanelSections.cpp) ---
    void OnCrossSectionShowEditSelected(wxCommandEvent& event);
    void OnCrossSectionShowSelected(wxCommandEvent& event);
    void OnCrossSectionEditSelected(wxCommandEvent& event);
    void OnCrossSectionExportSelected(wxCommandEvent& event);
    void OnCrossSectionDeleteSelected(wxCommandEvent& event);
    // The user chose the cross section: the project makes it current, and
    // the cross-section viewer and the create-cross-section pane (for
    // change) show it.
    void LoadCrossSection(CCrossSection* section);
    // The section's render flag follows its check box.
    void SetCrossSectionShown(CCrossSection* section, bool on);
    // Empties the 3D view's cross-section tracking markers.
    void ClearTrackingMarkers();

    // A name typed into a field: UTF-8 (toUtf8), bounded as every name
    // entering the program.
    static std::string ToName(const wxString& text);

    wxTreeCtrl* m_objTree = nullptr;
    wxTextCtrl* m_nameText = nullptr;
    wxChoice* m_exploLevelChoice = nullptr;
    wxImageList* m_imageList = nullptr;
    wxImageList* m_stateImageList = nullptr;
    wxMenu m_crossSectionMenu;
    wxMenu m_boreholeMenu;
    wxMenu m_surfaceMenu;
    wxMenuItem* m_bhShowEditItem = nullptr;
    wxMenuItem* m_bhShowItem = nullptr;
    wxMenuItem* m_bhEditItem = nullptr;
    wxMenuItem* m_bhExportItem = nullptr;
    wxMenuItem* m_bhDeleteItem = nullptr;
    wxMenuItem* m_surfExportItem = nullptr;
    wxMenuItem* m_surfRenameLayersItem = nullptr;
    wxMenuItem* m_surfCleaningItem = nullptr;
    wxMenuItem* m_surfDeleteItem = nullptr;
    wxMenuItem* m_csShowEditItem = nullptr;
    wxMenuItem* m_csShowItem = nullptr;
    wxMenuItem* m_csEditItem = nullptr;
    wxMenuItem* m_csExportItem = nullptr;
    wxMenuItem* m_csDeleteItem = nullptr;
    // Built as a child of the pane on first use (its many controls are a
    // noticeable part of the start-up) and reused by every colour edit and
    // every swatch.
    CColourRampDlg* m_colourRampDlg = nullptr;
    CColourRampDlg& ColourRampDlg();
    orvex_viewerFrame* m_frame = nullptr;
    CConfiguration* m_config = nullptr;
    CObjects* m_objects = nullptr;

    static const long ID_TREECTRL1;
    static const long ID_TEXTCTRL1;
    static const long ID_CHOICE1;
    static const long ID_BHSHOWEDIT;
    static const long ID_BHSHOW;
    static const long ID_BHEDIT;
    static const long ID_BHEXPORT;
    static const long ID_BHDELETE;
    static const long ID_SURFEXPORT;
    static const long ID_SURFRENAMELAYERS;
    static const long ID_SURFCLEANING;
    static const long ID_SURFDELETE;
    static const long ID_CSSHOWEDIT;
    static const long ID_CSSHOW;
    static const long ID_CSEDIT;
    static const long ID_CSEXPORT;
    static const long ID_CSDELETE;

private:
    void AddCategoryItems();
    // Appends a swatch to the image list and answers its index.
    int AppendSwatch(CGrid* grid, CTriangleLayer* layer);
    // The selected item's payload; null without selection or payload.
    ObjTreeItemData* GetSelectedData() const;
    // Puts the dialog's current swatch at the item's picture index.
    void ReplaceItemSwatch(const wxTreeItemId& item);
    // Empties and disables the name field and the explosion choice.
    void ResetSelectionControls();
    // orvex_viewerFrame::SetModified(true).
    void MarkModified();
    // The scene's OpenGL context is made current, so that objects can create,
    // upload or delete their GL data.
    void MakeContextCurrent();
    // Shows "This name already exists" (caption "Action aborted").
    static void ShowNameTaken();
    // Scrolls a new item into sight, but not while a project file is read:
    // scrolling lays the whole tree out, once for each of thousands of
    // objects; the tree selects and shows the project's current objects
    // when the file is read.
    void ShowAddedItem(const wxTreeItemId& item);

    // Set while the tree selects the project's new current object itself:
    // that selection is no choice of the user's.
    bool m_followingProject = false;
};
