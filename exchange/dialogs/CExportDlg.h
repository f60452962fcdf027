#pragma once

#include <deque>
#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "exchange/dialogs/ExpListItemData.h"

class CBorehole;
class CCrossSection;
class CGrid;
class CProject;
class CTriangleLayer;
class CTriangleMesh;

// The modal export dialog ("Export surfaces", "Export cross sections" or
// "Export boreholes" by its mode): the objects of one kind in a tree, an
// export list the user moves them into (">>", ">") and back ("<", "<<"), a
// folder and the formats; "Export" writes every ticked format of every
// listed object into the folder, one file per object named after its entry.
// It says "Export finished." only when every file was written, and lists the
// files it could not write with the reason. The folder used last starts the
// next export; the program settings keep it from one run to the next.
//
// The tree shows the offered objects that are not in the list, in the order
// they were offered: a mesh moves with its layers; a layer taken back while
// its mesh is listed stands at the mesh's place until the mesh comes back.
//
// The caller sets m_project and exactly one mode flag, calls
// UseLineFormats() for sections and boreholes, fills the tree (FillTree or
// the Add... operations) and shows the dialog modally.
class CExportDlg : public wxDialog
{
public:
    CExportDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
    ~CExportDlg() override;

    // Section and borehole formats: hides the grid boxes, shows "CSV" and
    // calls the Surpac box "Surpac STR".
    void UseLineFormats();
    // Every object of the mode's kind: meshes with their layers, then grids;
    // or the cross sections; or the boreholes.
    void FillTree();
    // A mesh item under the root with one child per layer (not expanded).
    void AddMeshItem(CTriangleMesh* mesh);
    void AddLayerItem(CTriangleLayer* layer, const wxTreeItemId& parent);
    void AddLayerToRoot(CTriangleLayer* layer);
    void AddGridItem(CGrid* grid);
    void AddCrossSectionItem(CCrossSection* section);
    void AddBoreholeItem(CBorehole* borehole);
    // Moves the item's object into the export list (out of the tree) unless
    // an entry of exactly that text is there already.
    void AddToList(const wxTreeItemId& item);
    bool IsInList(const wxString& text) const;
    // Exports list entry i in every ticked format; a failed check is logged
    // at error level and ends only this entry, a file that could not be
    // written is added to m_failures. True when every file was written.
    bool Export(int i);

    // Sets the mode's title, then shows the dialog.
    int ShowModal() override;
    wxString TitleForMode() const;

    // The base path of a list label: the label in its safe file-name form
    // (no separators, control characters, "." or "..") inside the folder.
    static std::string BasePath(const wxString& folder, const wxString& label);

    void Onm_folderButtClick(wxCommandEvent& event);
    void Onm_addAllButtClick(wxCommandEvent& event);
    void Onm_addSelButtClick(wxCommandEvent& event);
    void Onm_removeSelButtClick(wxCommandEvent& event);
    void Onm_removeAllButtClick(wxCommandEvent& event);
    void Onm_exportButtClick(wxCommandEvent& event);
    void Onm_exitButtClick(wxCommandEvent& event);

    CProject* m_project = nullptr;
    bool m_surfaceMode = false;
    bool m_crossSectionMode = false;
    bool m_boreholeMode = false;

    wxTextCtrl* m_folderText = nullptr;
    wxBitmapButton* m_folderButt = nullptr;
    wxTreeCtrl* m_objTree = nullptr;
    wxButton* m_addAllButt = nullptr;
    wxButton* m_addSelButt = nullptr;
    wxButton* m_removeSelButt = nullptr;
    wxButton* m_removeAllButt = nullptr;
    wxListBox* m_exportList = nullptr;
    wxCheckBox* m_surferCheck = nullptr;
    wxCheckBox* m_esriCheck = nullptr;
    wxCheckBox* m_dxfCheck = nullptr;
    wxCheckBox* m_gocadCheck = nullptr;
    wxCheckBox* m_surpacCheck = nullptr;
    wxCheckBox* m_csvCheck = nullptr;
    wxButton* m_exportButt = nullptr;
    wxButton* m_exitButt = nullptr;
    wxDirDialog* m_dirDlg = nullptr;
    // Payload of list entry i at position i; owned by the dialog's offers.
    std::vector<ExpListItemData*> m_itemData;
    // "<file>: <reason>" of every file the last "Export" could not write.
    std::vector<std::string> m_failures;

    static const long ID_TEXTCTRL1;
    static const long ID_BITMAPBUTTON1;
    static const long ID_TREECTRL1;
    static const long ID_BUTTON3;
    static const long ID_BUTTON4;
    static const long ID_BUTTON5;
    static const long ID_BUTTON6;
    static const long ID_LISTBOX1;
    static const long ID_CHECKBOX1;
    static const long ID_CHECKBOX2;
    static const long ID_CHECKBOX3;
    static const long ID_CHECKBOX4;
    static const long ID_CHECKBOX5;
    static const long ID_CHECKBOX6;
    static const long ID_STATICLINE1;
    static const long ID_BUTTON1;
    static const long ID_BUTTON2;

private:
    // An object the dialog offers: its payload and name, the offer it
    // stands under in the tree (-1: the root), whether it is in the export
    // list, and for a layer taken back while its mesh is listed, that it
    // stands at the root meanwhile.
    struct Offer
    {
        ExpListItemData what;
        std::string name;
        int parent = -1;
        bool listed = false;
        bool loose = false;
    };
    // Offers an object under a parent offer (-1: the root); its index.
    int AddOffer(const ExpListItemData& what, const std::string& name, int parent);
    // A mesh with one offer per layer; the mesh's index.
    int OfferMesh(CTriangleMesh* mesh);
    // The offer a tree item shows; -1 for the root or none.
    int OfferOf(const wxTreeItemId& item) const;
    // Into the export list (not when its text is listed already) and back.
    void ListOffer(int offer);
    void UnlistEntry(int entry);
    // The tree again from the offers that are not listed, keeping the
    // expanded meshes and the selection; the offer's item is scrolled to
    // when `visible` names one.
    void RebuildTree(int visible = -1);
    // The folder of the last export or folder choice (the program
    // settings), and remembering one there.
    wxString LastFolder() const;
    void RememberFolder(const wxString& folder);
    // The y-z flip flag of the mesh that holds the layer (false for none).
    bool FlipOfLayer(const CTriangleLayer* layer) const;

    // Never shrinks, so that the payloads of list entries stay in place.
    std::deque<Offer> m_offers;
    // The offer of list entry i at position i.
    std::vector<int> m_listedOffers;
};
