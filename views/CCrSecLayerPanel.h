#pragma once
#include <wx/panel.h>
#include <wx/treectrl.h>

class CCrossSection;
class CCrossSecViewWindow;
class CCSUnit;
class CPlane;
class wxImageList;
class wxMouseEvent;

// Payload of the layer tree's plane and unit items; points into the shown
// section's lists and owns nothing.
class LayTreeItemData : public wxTreeItemData
{
public:
    LayTreeItemData(CCSUnit* unit, CPlane* plane) : m_unit(unit), m_plane(plane) {}
    CCSUnit* m_unit = nullptr;
    CPlane* m_plane = nullptr;
};

// Pane "Layer" of the cross-section viewer: the shown section as a tree with
// check boxes (the section at the root, one item per plane, under each plane
// its units). The boxes show and switch the render flags of planes and
// units; every change refills the viewer's geometry choice.
class CCrSecLayerPanel : public wxPanel
{
public:
    // Check-box states of the items.
    enum
    {
        STATE_UNCHECKED = 0,
        STATE_CHECKED = 1
    };

    CCrSecLayerPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize);
    ~CCrSecLayerPanel() override;

    void SetCrossSection(CCrossSection* section);
    // Forgets the section and removes every item, so that no payload points
    // at a section that is gone.
    void Clear();
    void FillTree();
    void UpdateGeometryChoice();
    void ToggleItem(const wxTreeItemId& item);
    void SetChildrenChecked(const wxTreeItemId& item, bool checked);
    void CheckParent(const wxTreeItemId& item, bool checked);
    void OnTreeLeftDown(wxMouseEvent& event);

    CCrossSection* getCrossSection() const { return m_section; }

    wxImageList* m_stateImages = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    CCrossSecViewWindow* m_viewer = nullptr;

    static const long ID_TREECTRL1;

private:
    CCrossSection* m_section = nullptr;
};
