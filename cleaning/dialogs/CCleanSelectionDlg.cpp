/*
 * Lets the user pick objects from a tree into a list and runs one cleaning engine over the picks.
 * FillTree hangs a payload on every item it adds; the add buttons copy the payload pointer into
 * m_entries and the label into the list box; the cleaning button walks m_entries with one set of
 * options under one progress display. A row and its entry are tied by index alone, so code that
 * changes one must change the other in the same step. The entries point into the tree, so its
 * items must not be deleted while they are listed.
 */
#include "cleaning/dialogs/CCleanSelectionDlg.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "cleaning/CMeshCleaning.h"
#include "cleaning/dialogs/CCleanLogDlg.h"
#include "cleaning/dialogs/CCleanProgressDisplay.h"
#include "model/CGrid.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/TextDecode.h"
#include "model/WxUtf8.h"

const long CCleanSelectionDlg::ID_OBJTREE = wxNewId();
const long CCleanSelectionDlg::ID_ADDALLBUTT = wxNewId();
const long CCleanSelectionDlg::ID_ADDSELBUTT = wxNewId();
const long CCleanSelectionDlg::ID_REMOVESELBUTT = wxNewId();
const long CCleanSelectionDlg::ID_REMOVEALLBUTT = wxNewId();
const long CCleanSelectionDlg::ID_CHOSENLIST = wxNewId();

namespace
{
// Object names are UTF-8; names from old Latin-1 files are read as such.
wxString labelOf(const std::string& name)
{
    return toWx(decodeFileText(name));
}
} // namespace

CCleanSelectionDlg::CCleanSelectionDlg(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    // The dialog takes the default position and a size that fits its
    // controls, whatever the caller asks.
    Create(parent, id, _("Cleaning and repairing"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    auto* main = new wxBoxSizer(wxVERTICAL);

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    m_objTree = new wxTreeCtrl(this, ID_OBJTREE, wxDefaultPosition, wxSize(200, 250),
                               wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
    // The root is hidden by the tree style and carries no payload. It only serves as the parent of
    // the surfaces and grids, and must exist before FillTree runs.
    m_root = m_objTree->AddRoot(wxS("root"));
    lists->Add(m_objTree, 1, wxALL | wxEXPAND, 5);
    auto* moves = new wxBoxSizer(wxVERTICAL);
    // Each call also adds the button to the column, so the order of the four calls below is their
    // order from top to bottom.
    auto button = [this, moves](long id, const wxString& label, const wxString& tip) {
        auto* b = new wxButton(this, id, label);
        b->SetToolTip(tip);
        moves->Add(b, 0, wxALL, 3);
        return b;
    };
    m_addAllButt = button(ID_ADDALLBUTT, wxS(">>"), _("Add all"));
    m_addSelButt = button(ID_ADDSELBUTT, wxS(">"), _("Add selected"));
    m_removeSelButt = button(ID_REMOVESELBUTT, wxS("<"), _("Remove selected"));
    m_removeAllButt = button(ID_REMOVEALLBUTT, wxS("<<"), _("Remove all"));
    lists->Add(moves, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_chosenList = new wxListBox(this, ID_CHOSENLIST, wxDefaultPosition, wxSize(200, -1), 0, nullptr, wxLB_SINGLE);
    lists->Add(m_chosenList, 1, wxALL | wxEXPAND, 5);
    main->Add(lists, 1, wxALL | wxEXPAND, 5);
    main->Add(new wxStaticLine(this, wxID_ANY), 0, wxALL | wxEXPAND, 5);

    // CreateOptions has to run before the next two lines: m_selectAllCheck is null until then. In
    // the same way m_cleanButt exists only after CreateButtons, which is why its tooltip is set
    // last.
    main->Add(CreateOptions(), 0, wxALL | wxEXPAND, 5);
    main->Add(m_selectAllCheck, 0, wxALL, 8);
    main->Add(CreateButtons(_("Clean seleted")), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    m_cleanButt->SetToolTip(_("Start cleaning"));
    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);

    // Button events travel up from the button to the dialog, so they are bound here by id, and
    // each id must be the one its button was created with.
    Bind(wxEVT_BUTTON, &CCleanSelectionDlg::Onm_addAllButtClick, this, ID_ADDALLBUTT);
    Bind(wxEVT_BUTTON, &CCleanSelectionDlg::Onm_addSelButtClick, this, ID_ADDSELBUTT);
    Bind(wxEVT_BUTTON, &CCleanSelectionDlg::Onm_removeSelButtClick, this, ID_REMOVESELBUTT);
    Bind(wxEVT_BUTTON, &CCleanSelectionDlg::Onm_removeAllButtClick, this, ID_REMOVEALLBUTT);
    Bind(wxEVT_BUTTON, &CCleanSelectionDlg::Onm_cleanButtClick, this, ID_CLEANBUTT);
}

CCleanSelectionDlg::~CCleanSelectionDlg() = default;

void CCleanSelectionDlg::FillTree()
{
    if (!m_project)
        return;
    CObjects& objects = m_project->objects;
    for (int i = 0; i < objects.getMeshCount(); ++i)
        AddMeshItem(objects.getMesh(i));
    for (int i = 0; i < objects.getGridCount(); ++i)
        AddGridItem(objects.getGrid(i));
}

void CCleanSelectionDlg::AddMeshItem(CTriangleMesh* mesh)
{
    if (!mesh)
        return;
    // The tree takes over the payload with AppendItem and deletes it together with the item, so
    // nothing here frees it.
    auto* data = new CleanListItemData;
    data->mesh = mesh;
    const wxTreeItemId item = m_objTree->AppendItem(m_root, labelOf(mesh->name), -1, -1, data);
    for (CTriangleLayer* layer : mesh->layers)
        AddLayerItem(layer, item);
    // Scrolls to the surface itself, not to its layers, which stay folded beneath it. After a fill
    // the view therefore rests on the last object added.
    m_objTree->EnsureVisible(item);
}

void CCleanSelectionDlg::AddLayerItem(CTriangleLayer* layer, const wxTreeItemId& parent)
{
    if (!layer)
        return;
    auto* data = new CleanListItemData;
    data->layer = layer;
    m_objTree->AppendItem(parent, labelOf(layer->name), -1, -1, data);
}

void CCleanSelectionDlg::AddGridItem(CGrid* grid)
{
    if (!grid)
        return;
    auto* data = new CleanListItemData;
    data->grid = grid;
    const wxTreeItemId item = m_objTree->AppendItem(m_root, labelOf(grid->name), -1, -1, data);
    m_objTree->EnsureVisible(item);
}

bool CCleanSelectionDlg::IsInList(const wxString& label) const
{
    // The comparison is case-sensitive: "Top" and "top" count as two labels and can both be
    // listed.
    for (unsigned int i = 0; i < m_chosenList->GetCount(); ++i)
        if (m_chosenList->GetString(i) == label)
            return true;
    return false;
}

void CCleanSelectionDlg::AddToList(const wxTreeItemId& item)
{
    if (!item.IsOk() || item == m_root)
        return;
    auto* data = dynamic_cast<CleanListItemData*>(m_objTree->GetItemData(item));
    if (!data)
        return;
    const wxString label = m_objTree->GetItemText(item);
    // The label is the only key, whatever the kind of object: a layer named "Clay" is turned away
    // when a surface "Clay" is already listed.
    if (IsInList(label))
        return;
    // The list box has no sorting style, so Append puts the row last, at the same index that
    // push_back gives the entry. A sorted list would break this pairing.
    m_entries.push_back(data);
    m_chosenList->Append(label);
}

void CCleanSelectionDlg::Onm_addAllButtClick(wxCommandEvent&)
{
    // Only the direct children of the root are visited, so layers get no rows of their own; a
    // listed surface brings its layers along when it is cleaned. The cookie keeps the place
    // between the two calls.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_objTree->GetFirstChild(m_root, cookie); child.IsOk();
         child = m_objTree->GetNextChild(m_root, cookie))
        AddToList(child);
}

void CCleanSelectionDlg::Onm_addSelButtClick(wxCommandEvent&)
{
    const wxTreeItemId selected = m_objTree->GetSelection();
    if (selected.IsOk())
        AddToList(selected);
}

void CCleanSelectionDlg::Onm_removeSelButtClick(wxCommandEvent&)
{
    // With no row selected this is wxNOT_FOUND, and the button then does nothing. The test against
    // the entry count keeps the erase below within the vector.
    const int row = m_chosenList->GetSelection();
    if (m_entries.empty() || row == wxNOT_FOUND || row >= static_cast<int>(m_entries.size()))
        return;
    m_entries.erase(m_entries.begin() + row);
    m_chosenList->Delete(static_cast<unsigned int>(row));
}

void CCleanSelectionDlg::Onm_removeAllButtClick(wxCommandEvent&)
{
    // Only the pointers are dropped. The payloads stay with the tree, so the same items can be
    // listed again.
    m_chosenList->Clear();
    m_entries.clear();
}

bool CCleanSelectionDlg::HasCleanableEntry() const
{
    for (const CleanListItemData* entry : m_entries)
        if (entry->mesh || entry->layer)
            return true;
    return false;
}

void CCleanSelectionDlg::Onm_cleanButtClick(wxCommandEvent&)
{
    // An empty list (or grids only, which are not cleaned) would open an
    // empty results window: the user is told what is missing instead.
    if (!HasCleanableEntry())
    {
        wxMessageBox(_("Nothing was chosen to clean: add surfaces or layers to the list first."),
                     _("Cleaning and repairing"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Read once before the loop, so all entries of a run are cleaned with the same steps and
    // values.
    const CleanParam param = ReadParam();
    CMeshCleaning cleaning;
    CCleanLogDlg log(this, -1, wxDefaultPosition, wxDefaultSize);
    log.Centre(wxBOTH);
    std::vector<CleanResult> results;
    {
        // The work of the whole list is summed before anything is cleaned, so that the progress
        // covers the run and not each entry anew: entries of 30 and 70 make a total of 100. Grids
        // match neither branch and add nothing. The block also bounds the life of the progress
        // display, which is gone before the results are shown; the engine was handed its address
        // and must clean nothing after the block.
        double work = 0.0;
        for (const CleanListItemData* entry : m_entries)
        {
            if (entry->mesh)
                work += CMeshCleaning::workOf(*entry->mesh);
            else if (entry->layer)
                work += CMeshCleaning::workOf(*entry->layer);
        }
        CCleanProgressDisplay progress(this, _("Cleaning and repairing"), m_progressDelayMs);
        cleaning.setProgress(&progress, work);
        for (const CleanListItemData* entry : m_entries)
        {
            // Checked before each entry, so a cancel during one entry keeps the later ones from
            // being started.
            if (cleaning.wasCancelled())
                break;
            if (entry->mesh)
                cleaning.cleanLayers(entry->mesh, param, results);
            else if (entry->layer)
            {
                // A single layer has its result appended here, whereas cleanLayers fills the
                // vector itself. A cancelled layer is left out, because its result would describe
                // cleaning that was not kept.
                CleanResult result;
                cleaning.cleanLayer(entry->layer, param, result);
                if (!cleaning.wasCancelled())
                    results.push_back(result);
            }
        }
    }
    // A cancelled run shows what the layers finished before did, if any.
    if (cleaning.wasCancelled() && results.empty())
        return;
    log.AddResults(results);
}
