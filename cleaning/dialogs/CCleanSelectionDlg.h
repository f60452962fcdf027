#pragma once

#include <vector>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/treectrl.h>

#include "cleaning/dialogs/CCleanOptionsDlg.h"
#include "cleaning/dialogs/CleanListItemData.h"

class CGrid;
class CProject;
class CTriangleLayer;
class CTriangleMesh;

// The modal dialog "Cleaning and repairing": the user gathers surfaces,
// single layers and grids of the scene into a list, ticks the cleaning
// steps once and cleans every listed surface and layer in one run; the
// results of the run are shown together. Grids can be listed but are not
// cleaned. A list row is known by its label, so two objects of one name
// cannot both be listed.
//
// The caller sets m_project, calls FillTree, shows the dialog modally and
// destroys it; the dialog changes the listed layers through the engine and
// nothing else.
class CCleanSelectionDlg : public CCleanOptionsDlg
{
public:
    CCleanSelectionDlg(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);
    ~CCleanSelectionDlg() override;

    // Appends every surface (with its layers) and then every grid of the
    // project to the tree (not emptied first).
    void FillTree();
    void AddMeshItem(CTriangleMesh* mesh);
    void AddLayerItem(CTriangleLayer* layer, const wxTreeItemId& parent);
    void AddGridItem(CGrid* grid);
    // Lists the item unless it is invalid or a row already bears its label.
    void AddToList(const wxTreeItemId& item);
    // True when a list row's text equals the label exactly.
    bool IsInList(const wxString& label) const;
    void Onm_addAllButtClick(wxCommandEvent& event);
    void Onm_addSelButtClick(wxCommandEvent& event);
    void Onm_removeSelButtClick(wxCommandEvent& event);
    void Onm_removeAllButtClick(wxCommandEvent& event);
    // Whether the list holds a surface or a layer (grids are not cleaned).
    bool HasCleanableEntry() const;
    // Cleans the listed entries in row order (surfaces layer by layer,
    // single layers by themselves, grids skipped) and shows all results;
    // with no surface or layer listed it says that nothing was chosen. A
    // long run shows its progress and may be cancelled: the layer being
    // cleaned stays as it was, later entries are not cleaned, and only the
    // results of layers finished before are shown.
    void Onm_cleanButtClick(wxCommandEvent& event);

    // Set by the caller before FillTree; not owned.
    CProject* m_project = nullptr;
    // Entry i belongs to list row i; the tree owns the payloads.
    std::vector<CleanListItemData*> m_entries;

    wxTreeCtrl* m_objTree = nullptr;
    wxTreeItemId m_root;
    wxButton* m_addAllButt = nullptr;
    wxButton* m_addSelButt = nullptr;
    wxButton* m_removeSelButt = nullptr;
    wxButton* m_removeAllButt = nullptr;
    wxListBox* m_chosenList = nullptr;

    static const long ID_OBJTREE;
    static const long ID_ADDALLBUTT;
    static const long ID_ADDSELBUTT;
    static const long ID_REMOVESELBUTT;
    static const long ID_REMOVEALLBUTT;
    static const long ID_CHOSENLIST;
};
