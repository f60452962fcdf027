#pragma once
#include <functional>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "app/ObjTreeItemData.h"

class CBoundingBox;
class CConfiguration;
class CObjects;
class orvex_viewerFrame;

// The object tree pane ("Object manager"): every grid, surface with its
// layers, borehole and cross section of the scene under the category items
// "Surfaces" > "Stratum", "Boreholes" and "Cross sections". Each item carries
// a check box (its state image); grid and layer items carry a 16 x 16 swatch
// of their colours. Below the tree a "Name" field and an "Explosion hierarchy
// level" choice. The pane points at the scene's objects and owns none.
class CObjectPanel : public wxScrolledWindow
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

    // Empties the tree and recreates the category items ("Cross sections"
    // with an empty box).
    void BuildTree();

    void AddGridItem(CGrid* grid);
    void AddMeshItem(CTriangleMesh* mesh);
    void AddBoreholeItem(CBorehole* borehole);
    void AddCrossSectionItem(CCrossSection* section);
    void UpdateBoreholeItem(CBorehole* borehole);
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

    // The 16 x 16 swatch of a grid or layer: its single colour, or a gradient
    // over its colour ramp.
    static wxBitmap MakeSwatch(CGrid* grid, CTriangleLayer* layer);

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
    void AddCategoryItems(bool crossSectionsTicked);
    // Appends a swatch to the image list and answers its index.
    int AppendSwatch(CGrid* grid, CTriangleLayer* layer);
};
