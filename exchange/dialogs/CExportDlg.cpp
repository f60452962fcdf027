/*
 * Lets the user move objects from a tree of offers to a list and writes each list entry in every
 * ticked format. m_offers holds the state: an offer's index is its id in the tree items and in
 * m_listedOffers, and the tree is rebuilt from m_offers after each change. The list box,
 * m_itemData and m_listedOffers run in parallel, entry for entry. FillTree, the title and Export
 * read the mode flags or the project, so these have to be set first. Refused checks go to the log,
 * failed files to m_failures.
 */
#include "exchange/dialogs/CExportDlg.h"

#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "exchange/CExportFile.h"
#include "exchange/dialogs/ExportButtonRow.h"
#include "model/CBorehole.h"
#include "model/CConfiguration.h"
#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/SafeFileName.h"
#include "projectfile/CFileIO.h"
#include "model/WxUtf8.h"

// wxNewId gives each control an id of its own, by which the Bind calls in the constructor tell the
// buttons apart.
const long CExportDlg::ID_TEXTCTRL1 = wxNewId();
const long CExportDlg::ID_BITMAPBUTTON1 = wxNewId();
const long CExportDlg::ID_TREECTRL1 = wxNewId();
const long CExportDlg::ID_BUTTON3 = wxNewId();
const long CExportDlg::ID_BUTTON4 = wxNewId();
const long CExportDlg::ID_BUTTON5 = wxNewId();
const long CExportDlg::ID_BUTTON6 = wxNewId();
const long CExportDlg::ID_LISTBOX1 = wxNewId();
const long CExportDlg::ID_CHECKBOX1 = wxNewId();
const long CExportDlg::ID_CHECKBOX2 = wxNewId();
const long CExportDlg::ID_CHECKBOX3 = wxNewId();
const long CExportDlg::ID_CHECKBOX4 = wxNewId();
const long CExportDlg::ID_CHECKBOX5 = wxNewId();
const long CExportDlg::ID_CHECKBOX6 = wxNewId();
const long CExportDlg::ID_STATICLINE1 = wxNewId();
const long CExportDlg::ID_BUTTON1 = wxNewId();
const long CExportDlg::ID_BUTTON2 = wxNewId();

CExportDlg::CExportDlg(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    // The base class was default-constructed, so the window comes into being here; no child
    // control can be created before this call.
    Create(parent, id, _("Export surfaces"), pos, size, wxDEFAULT_DIALOG_STYLE, wxS("id"));
    auto* main = new wxBoxSizer(wxVERTICAL);

    auto* folderBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Folder"));
    m_folderText = new wxTextCtrl(this, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxSize(250, -1), 0,
                                  wxDefaultValidator, wxS("ID_TEXTCTRL1"));
    folderBox->Add(m_folderText, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_folderButt = new wxBitmapButton(this, ID_BITMAPBUTTON1,
                                      wxArtProvider::GetBitmap(toWx(wxART_FOLDER), toWx(wxART_BUTTON)), wxDefaultPosition,
                                      wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("ID_BITMAPBUTTON1"));
    m_folderButt->SetToolTip(_("Select folder"));
    folderBox->Add(m_folderButt, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    main->Add(folderBox, 0, wxALL | wxEXPAND, 5);

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    m_objTree = new wxTreeCtrl(this, ID_TREECTRL1, wxDefaultPosition, wxSize(200, 250),
                               wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_DEFAULT_STYLE,
                               wxDefaultValidator, wxS("ID_TREECTRL1"));
    // The root is hidden by the tree's style but has to exist: RebuildTree hangs the top-level
    // items on it, and OfferOf takes it to mean "no offer".
    m_objTree->AddRoot(wxS("root"));
    lists->Add(m_objTree, 1, wxALL | wxEXPAND, 5);
    auto* moves = new wxBoxSizer(wxVERTICAL);
    // Sized from their labels: a fixed narrow width leaves no room for the
    // label inside the theme's padding.
    auto makeMove = [&](wxButton*& button, long buttonId, const wxString& label, const wxString& tip,
                        const wxString& name) {
        button = new wxButton(this, buttonId, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              name);
        button->SetToolTip(tip);
        moves->Add(button, 0, wxALL | wxEXPAND, 5);
    };
    makeMove(m_addAllButt, ID_BUTTON3, wxS(">>"), _("Add all"), wxS("ID_BUTTON3"));
    makeMove(m_addSelButt, ID_BUTTON4, wxS(">"), _("Add selected"), wxS("ID_BUTTON4"));
    makeMove(m_removeSelButt, ID_BUTTON5, wxS("<"), _("Remove selected"), wxS("ID_BUTTON5"));
    makeMove(m_removeAllButt, ID_BUTTON6, wxS("<<"), _("Remove all"), wxS("ID_BUTTON6"));
    lists->Add(moves, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_exportList = new wxListBox(this, ID_LISTBOX1, wxDefaultPosition, wxSize(200, -1), 0, nullptr, wxLB_SINGLE,
                                 wxDefaultValidator, wxS("ID_LISTBOX1"));
    lists->Add(m_exportList, 0, wxALL | wxEXPAND, 5);
    main->Add(lists, 1, wxALL | wxEXPAND, 5);

    auto* formats = new wxStaticBoxSizer(wxVERTICAL, this, _("Export format"));
    auto makeCheck = [&](wxCheckBox*& box, long boxId, const wxString& label, const wxString& name) {
        box = new wxCheckBox(this, boxId, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
        formats->Add(box, 0, wxALL, 5);
    };
    makeCheck(m_surferCheck, ID_CHECKBOX1, _("Surfer grid"), wxS("ID_CHECKBOX1"));
    makeCheck(m_esriCheck, ID_CHECKBOX2, _("Esri grid"), wxS("ID_CHECKBOX2"));
    makeCheck(m_dxfCheck, ID_CHECKBOX3, _("Drawing Interchange Format - DXF"), wxS("ID_CHECKBOX3"));
    makeCheck(m_gocadCheck, ID_CHECKBOX4, _("Gocad Ascii"), wxS("ID_CHECKBOX4"));
    makeCheck(m_surpacCheck, ID_CHECKBOX5, _("Surpac DTM"), wxS("ID_CHECKBOX5"));
    makeCheck(m_csvCheck, ID_CHECKBOX6, _("CSV"), wxS("ID_CHECKBOX6"));
    // Hidden before the sizer is fitted, so it takes up no room until UseLineFormats shows it.
    m_csvCheck->Hide();
    main->Add(formats, 0, wxALL | wxEXPAND, 5);

    const ExportButtonRow row = ExportButtonRow::add(this, main, ID_STATICLINE1, ID_BUTTON1, ID_BUTTON2,
                                                     wxALL | wxEXPAND);
    m_exportButt = row.exportButt;
    m_exitButt = row.exitButt;
    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);

    m_dirDlg = new wxDirDialog(this, _("Select directory"), wxEmptyString, wxDD_DEFAULT_STYLE);

    Bind(wxEVT_BUTTON, &CExportDlg::Onm_folderButtClick, this, ID_BITMAPBUTTON1);
    Bind(wxEVT_BUTTON, &CExportDlg::Onm_addAllButtClick, this, ID_BUTTON3);
    Bind(wxEVT_BUTTON, &CExportDlg::Onm_addSelButtClick, this, ID_BUTTON4);
    Bind(wxEVT_BUTTON, &CExportDlg::Onm_removeSelButtClick, this, ID_BUTTON5);
    Bind(wxEVT_BUTTON, &CExportDlg::Onm_removeAllButtClick, this, ID_BUTTON6);
    Bind(wxEVT_BUTTON, &CExportDlg::Onm_exportButtClick, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &CExportDlg::Onm_exitButtClick, this, ID_BUTTON2);
}

// The controls and m_dirDlg are children of this window, and wxWidgets deletes children together
// with their parent.
CExportDlg::~CExportDlg() = default;

wxString CExportDlg::TitleForMode() const
{
    // The cross section flag wins if both flags are set; surfaces are the fallback.
    if (m_crossSectionMode)
        return _("Export cross sections");
    if (m_boreholeMode)
        return _("Export boreholes");
    return _("Export surfaces");
}

int CExportDlg::ShowModal()
{
    // Chosen here and not in the constructor, because the mode flags may be set after
    // construction.
    SetTitle(TitleForMode());
    // The folder used last, unless the caller named one.
    if (m_folderText->IsEmpty())
        m_folderText->SetValue(LastFolder());
    m_dirDlg->SetPath(m_folderText->GetValue());
    return wxDialog::ShowModal();
}

wxString CExportDlg::LastFolder() const
{
    // Without a project or its configuration the folder is empty, and Export refuses an empty
    // folder until the user names one.
    return m_project && m_project->configuration ? m_project->configuration->exportDir : wxString();
}

void CExportDlg::RememberFolder(const wxString& folder)
{
    if (m_project && m_project->configuration)
        m_project->configuration->exportDir = folder;
}

void CExportDlg::UseLineFormats()
{
    // Hiding a box does not clear its tick. Export therefore checks the mode flags as well, and
    // this method does not set those flags itself.
    m_surferCheck->Hide();
    m_esriCheck->Hide();
    m_csvCheck->Show();
    m_surpacCheck->SetLabel(_("Surpac STR"));
    Layout();
    // The set of visible boxes has changed, so the dialog is fitted to its new smallest size.
    GetSizer()->Fit(this);
}

// Appends an offer and returns its index, which stays its id from then on. Removing or reordering
// offers would break the parent links, the tree items and m_listedOffers, which all store such
// indexes. Only the object pointers are taken from what.
int CExportDlg::AddOffer(const ExpListItemData& what, const std::string& name, int parent)
{
    Offer offer;
    offer.what.grid = what.grid;
    offer.what.mesh = what.mesh;
    offer.what.layer = what.layer;
    offer.what.crossSection = what.crossSection;
    offer.what.borehole = what.borehole;
    offer.name = name;
    offer.parent = parent;
    m_offers.push_back(offer);
    return static_cast<int>(m_offers.size()) - 1;
}

int CExportDlg::OfferMesh(CTriangleMesh* mesh)
{
    ExpListItemData what;
    what.mesh = mesh;
    // The mesh goes in before its layers, as they need its index as parent and RebuildTree looks
    // for layers only behind their mesh. In an empty dialog a mesh with two layers becomes offer
    // 0, its layers offers 1 and 2 with parent 0.
    const int offer = AddOffer(what, mesh->name, -1);
    for (CTriangleLayer* layer : mesh->layers)
    {
        if (!layer)
            continue;
        ExpListItemData child;
        child.layer = layer;
        AddOffer(child, layer->name, offer);
    }
    return offer;
}

int CExportDlg::OfferOf(const wxTreeItemId& item) const
{
    // Invalid items and the root give -1, which callers use in two ways: as "nothing to list" and,
    // in AddLayerItem, as "no parent".
    if (!item.IsOk() || item == m_objTree->GetRootItem())
        return -1;
    const auto* data = static_cast<const ExpListItemData*>(m_objTree->GetItemData(item));
    return data ? data->offer : -1;
}

// Replaces all tree items with fresh ones made from m_offers. Item ids held by a caller are no
// longer valid afterwards, except the root's. The offer with index visible is scrolled into view
// if it has an item; -1 matches none.
void CExportDlg::RebuildTree(int visible)
{
    const wxTreeItemId root = m_objTree->GetRootItem();
    // What the user opened and selected stays so.
    std::vector<bool> expanded(m_offers.size(), false);
    // Noted by offer index, because the item ids are gone after DeleteChildren. Only the root's
    // direct items are asked, as the tree has just two levels.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = m_objTree->GetFirstChild(root, cookie); item.IsOk();
         item = m_objTree->GetNextChild(root, cookie))
    {
        const int offer = OfferOf(item);
        if (offer >= 0 && m_objTree->IsExpanded(item))
            expanded[static_cast<size_t>(offer)] = true;
    }
    const int selected = OfferOf(m_objTree->GetSelection());

    m_objTree->DeleteChildren(root);
    wxTreeItemId visibleItem, selectedItem;
    auto append = [&](const wxTreeItemId& parent, int offer) {
        // The tree owns this data and deletes it with the item. It carries only the offer index,
        // so clearing the tree leaves m_offers untouched.
        auto* data = new ExpListItemData;
        data->offer = offer;
        const wxTreeItemId item =
            m_objTree->AppendItem(parent, toWx(m_offers[static_cast<size_t>(offer)].name), -1, -1, data);
        if (offer == visible)
            visibleItem = item;
        if (offer == selected)
            selectedItem = item;
        return item;
    };
    // Take mesh 0 with layers 1 and 2. If layer 1 is listed, the mesh shows layer 2 only. If the
    // mesh is listed as well, nothing shows. If layer 1 is then taken back it is loose and stands
    // at the root, while layer 2 stays away with its mesh.
    for (size_t k = 0; k < m_offers.size(); ++k)
    {
        const Offer& offer = m_offers[k];
        // Layers are placed while their mesh is handled, not on their own turn.
        if (offer.parent != -1)
            continue;
        if (!offer.listed)
        {
            const wxTreeItemId item = append(root, static_cast<int>(k));
            for (size_t j = k + 1; j < m_offers.size(); ++j)
                if (m_offers[j].parent == static_cast<int>(k) && !m_offers[j].listed)
                    append(item, static_cast<int>(j));
            // Done after the layers are appended, since an item without children has nothing to
            // open.
            if (expanded[k])
                m_objTree->Expand(item);
            continue;
        }
        // A listed mesh: its layers taken back stand in its place.
        for (size_t j = k + 1; j < m_offers.size(); ++j)
            if (m_offers[j].parent == static_cast<int>(k) && !m_offers[j].listed && m_offers[j].loose)
                append(root, static_cast<int>(j));
    }
    // The item selected before may have moved to the list; then there is nothing to select again.
    if (selectedItem.IsOk())
        m_objTree->SelectItem(selectedItem);
    if (visibleItem.IsOk())
        m_objTree->EnsureVisible(visibleItem);
}

void CExportDlg::FillTree()
{
    if (!m_project)
        return;
    // Offers are appended without looking for ones already there, so this is to be called once per
    // dialog; a second call would offer each object again.
    const CObjects& objects = m_project->objects;
    // Every object of the kind is offered, then the tree is built once.
    if (m_surfaceMode)
    {
        for (int i = 0; i < objects.getMeshCount(); ++i)
            if (CTriangleMesh* mesh = objects.getMesh(i))
                OfferMesh(mesh);
        for (int i = 0; i < objects.getGridCount(); ++i)
            if (CGrid* grid = objects.getGrid(i))
            {
                ExpListItemData what;
                what.grid = grid;
                AddOffer(what, grid->name, -1);
            }
    }
    if (m_crossSectionMode)
        for (int i = 0; i < objects.getCrossSectionCount(); ++i)
            if (CCrossSection* section = objects.getCrossSection(i))
            {
                ExpListItemData what;
                what.crossSection = section;
                AddOffer(what, section->name, -1);
            }
    if (m_boreholeMode)
        for (int i = 0; i < objects.getBoreholeCount(); ++i)
            if (CBorehole* borehole = objects.getBorehole(i))
            {
                ExpListItemData what;
                what.borehole = borehole;
                AddOffer(what, borehole->name, -1);
            }
    // Shows the end of the tree. If the last offer is a layer, EnsureVisible also opens its mesh.
    RebuildTree(m_offers.empty() ? -1 : static_cast<int>(m_offers.size()) - 1);
}

void CExportDlg::AddMeshItem(CTriangleMesh* mesh)
{
    if (!mesh)
        return;
    // OfferMesh returns the mesh's index, not that of its last layer, so the mesh itself is
    // brought into view.
    RebuildTree(OfferMesh(mesh));
}

void CExportDlg::AddLayerItem(CTriangleLayer* layer, const wxTreeItemId& parent)
{
    if (!layer)
        return;
    ExpListItemData what;
    what.layer = layer;
    // The parent's index is read before RebuildTree deletes the item behind it. The root gives -1,
    // which makes the layer a top-level offer.
    AddOffer(what, layer->name, OfferOf(parent));
    RebuildTree();
}

void CExportDlg::AddLayerToRoot(CTriangleLayer* layer)
{
    AddLayerItem(layer, m_objTree->GetRootItem());
}

void CExportDlg::AddGridItem(CGrid* grid)
{
    if (!grid)
        return;
    ExpListItemData what;
    what.grid = grid;
    RebuildTree(AddOffer(what, grid->name, -1));
}

void CExportDlg::AddCrossSectionItem(CCrossSection* section)
{
    if (!section)
        return;
    ExpListItemData what;
    what.crossSection = section;
    RebuildTree(AddOffer(what, section->name, -1));
}

void CExportDlg::AddBoreholeItem(CBorehole* borehole)
{
    if (!borehole)
        return;
    ExpListItemData what;
    what.borehole = borehole;
    RebuildTree(AddOffer(what, borehole->name, -1));
}

bool CExportDlg::IsInList(const wxString& text) const
{
    // Compares the shown text exactly, so names that differ only in case count as different.
    for (unsigned i = 0; i < m_exportList->GetCount(); ++i)
        if (m_exportList->GetString(i) == text)
            return true;
    return false;
}

// Moves an offer from the tree to the end of the list, but leaves the tree as it is; callers
// rebuild it when they are done. An index out of range, such as the -1 of OfferOf, is ignored.
void CExportDlg::ListOffer(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_offers.size())
        return;
    Offer& offer = m_offers[static_cast<size_t>(index)];
    const wxString text = toWx(offer.name);
    // One entry per file name: an object of a name already listed stays.
    if (offer.listed || IsInList(text))
        return;
    // Resetting loose matters when a mesh is listed a second time: a layer taken back during the
    // first time is still marked, and would otherwise stay at the root instead of leaving with its
    // mesh.
    offer.listed = true;
    // A mesh takes its layers along out of the tree.
    for (Offer& other : m_offers)
        if (other.parent == index)
            other.loose = false;
    // The three additions belong together: position i has to mean the same offer in all of them.
    // That also needs an unsorted list box, where Append adds at the end.
    m_listedOffers.push_back(index);
    // Points into m_offers, so an offer has to keep its address for as long as it is listed.
    m_itemData.push_back(&offer.what);
    m_exportList->Append(text);
}

void CExportDlg::UnlistEntry(int entry)
{
    if (entry < 0 || static_cast<size_t>(entry) >= m_listedOffers.size())
        return;
    const int index = m_listedOffers[static_cast<size_t>(entry)];
    Offer& offer = m_offers[static_cast<size_t>(index)];
    offer.listed = false;
    // A layer whose mesh is still listed has no mesh item to return to, so it is marked to stand
    // at the root. Offers without a parent are not loose.
    offer.loose = offer.parent >= 0 && m_offers[static_cast<size_t>(offer.parent)].listed;
    // All three are shortened at the same position, after the offer index has been read from
    // m_listedOffers.
    m_exportList->Delete(static_cast<unsigned>(entry));
    m_itemData.erase(m_itemData.begin() + entry);
    m_listedOffers.erase(m_listedOffers.begin() + entry);
}

void CExportDlg::AddToList(const wxTreeItemId& item)
{
    const int offer = OfferOf(item);
    if (offer < 0)
        return;
    ListOffer(offer);
    RebuildTree();
}

void CExportDlg::Onm_addAllButtClick(wxCommandEvent&)
{
    // The root's items, in tree order (a mesh with its layers).
    std::vector<int> offers;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_objTree->GetFirstChild(m_objTree->GetRootItem(), cookie); child.IsOk();
         child = m_objTree->GetNextChild(m_objTree->GetRootItem(), cookie))
        offers.push_back(OfferOf(child));
    // Of two objects with the same name the first in the tree is listed and the second stays
    // behind. Layers under a mesh are not listed separately, as the mesh covers them.
    for (int offer : offers)
        ListOffer(offer);
    RebuildTree();
}

void CExportDlg::Onm_addSelButtClick(wxCommandEvent&)
{
    const wxTreeItemId selected = m_objTree->GetSelection();
    if (selected.IsOk())
        AddToList(selected);
}

void CExportDlg::Onm_removeSelButtClick(wxCommandEvent&)
{
    const int selected = m_exportList->GetSelection();
    if (m_exportList->IsEmpty() || selected == wxNOT_FOUND)
        return;
    // Read before UnlistEntry erases the entry; RebuildTree uses it to scroll to the returned
    // object.
    const int offer = m_listedOffers[static_cast<size_t>(selected)];
    UnlistEntry(selected);
    RebuildTree(offer);
}

void CExportDlg::Onm_removeAllButtClick(wxCommandEvent&)
{
    // Emptied from the back, so no remaining entry changes its position. A layer marked loose on
    // the way is still drawn under its mesh, because the mesh comes back too.
    while (!m_listedOffers.empty())
        UnlistEntry(static_cast<int>(m_listedOffers.size()) - 1);
    RebuildTree();
}

void CExportDlg::Onm_folderButtClick(wxCommandEvent&)
{
    // On cancel the text field and the remembered folder stay as they were.
    if (m_dirDlg->ShowModal() == wxID_OK)
    {
        m_folderText->SetValue(m_dirDlg->GetPath());
        RememberFolder(m_dirDlg->GetPath());
    }
}

void CExportDlg::Onm_exportButtClick(wxCommandEvent&)
{
    m_failures.clear();
    bool complete = true;
    // Export stands on the left of && so that it runs for each entry; the other way round the
    // first failure would skip the rest.
    for (int i = 0; i < static_cast<int>(m_exportList->GetCount()); ++i)
        complete = Export(i) && complete;
    // Writer failures are shown in one box. If only a check refused something, complete is false
    // and m_failures empty, so neither box appears and the log speaks for itself.
    if (!m_failures.empty())
    {
        wxString text = _("These files could not be written:");
        text += wxS("\n");
        for (const std::string& failure : m_failures)
            text += wxS("\n") + toWx(failure);
        wxMessageBox(text, _("Export"), wxOK | wxICON_ERROR | wxCENTRE, this);
    }
    // The refusals of the checks are in the error log; "finished" only
    // when every file was written.
    else if (complete)
        wxMessageBox(_("Export finished."), _("Export"), wxOK | wxICON_INFORMATION | wxCENTRE, this);
}

void CExportDlg::Onm_exitButtClick(wxCommandEvent&)
{
    // ShowModal returns -1 whether or not files were exported.
    EndModal(-1);
}

std::string CExportDlg::BasePath(const wxString& folder, const wxString& label)
{
    // DirName takes the whole text as a folder, so its last part is not mistaken for a file name.
    // Folder /data/out and a plain label Top give /data/out/Top, with or without a slash after
    // out; the extension is added later.
    wxFileName dir = wxFileName::DirName(folder);
    const std::string safe = safeFileName(toUtf8(label));
    return toUtf8(dir.GetPathWithSep()) + safe;
}

bool CExportDlg::FlipOfLayer(const CTriangleLayer* layer) const
{
    // A layer has to be written with the flip of the mesh it belongs to; if no mesh is found it is
    // written unflipped.
    const CTriangleMesh* mesh = m_project ? m_project->objects.findMeshOfLayer(layer) : nullptr;
    return mesh && mesh->flipYZ;
}

// Writes list entry i in each ticked format. A failed format does not stop the others, but the
// result is true only if all of them succeeded. The checks run for each entry, so a missing folder
// is logged once per entry.
bool CExportDlg::Export(int i)
{
    if (!m_project || i < 0 || i >= static_cast<int>(m_itemData.size()))
        return false;
    const wxString folder = m_folderText->GetValue();
    if (folder.empty())
    {
        wxLogError(_("No export directory specified."));
        return false;
    }
    if (!wxFileName::DirExists(folder))
    {
        wxLogError(wxS("%s"), folder + _("\nThis directory does not exist."));
        return false;
    }
    // A typed folder is remembered only now that it is known to exist.
    RememberFolder(folder);
    const bool lineMode = m_crossSectionMode || m_boreholeMode;
    // The grid formats do not apply to cross sections and boreholes, and CSV applies only to them,
    // whatever the ticks of hidden boxes say.
    const bool surfer = m_surferCheck->GetValue() && !lineMode;
    const bool esri = m_esriCheck->GetValue() && !lineMode;
    const bool dxf = m_dxfCheck->GetValue();
    const bool gocad = m_gocadCheck->GetValue();
    const bool surpac = m_surpacCheck->GetValue();
    const bool csv = m_csvCheck->GetValue() && lineMode;
    if (!(surfer || esri || dxf || gocad || surpac || csv))
    {
        wxLogError(_("No export format specified."));
        return false;
    }
    // The label and m_itemData are read at the same position, so name and object belong together.
    const wxString label = m_exportList->GetString(static_cast<unsigned>(i));
    const std::string base = BasePath(folder, label);
    const ExpListItemData* data = m_itemData[static_cast<std::size_t>(i)];
    const CProject& project = *m_project;

    bool complete = true;
    // Runs one writer; a file it could not write is noted with the reason.
    auto write = [&](const char* extension, bool (*writer)(const CProject&, const std::string&,
                                                            const ExpListItemData&, bool)) {
        // The last failure is shared by all writers. Without clearing it, the reason of an earlier
        // file could be reported for this one.
        CExportFile::clearLastFailure();
        // writer is a plain function pointer, so the lambdas below cannot capture and get all they
        // need as arguments, including the flip of a single layer.
        if (writer(project, base, *data, FlipOfLayer(data->layer)))
            return;
        complete = false;
        const std::string& why = CExportFile::lastFailure();
        // The extension serves only this fallback message: base /data/out/Top and .dxf name the
        // file as /data/out/Top.dxf.
        m_failures.push_back(!why.empty() ? why
                                          : base + extension + ": " +
                                                toUtf8(_("the file could not be written")));
    };
    using Item = ExpListItemData;
    using P = const CProject&;
    using S = const std::string&;

    // The first pass handles Surfer and the second Esri, each skipped if not ticked.
    for (bool surferFormat : {true, false})
    {
        if (!(surferFormat ? surfer : esri))
            continue;
        if (!data->grid)
        {
            // Logged once per ticked grid format. The entry then counts as incomplete, but the
            // remaining formats are still written.
            wxLogError(wxS("%s"), label + _(" is not a grid. Grid export not possible."));
            complete = false;
        }
        else if (surferFormat)
            write(".grd", [](P p, S b, const Item& d, bool) { return CFileIO::exportGrid(p, b, *d.grid, true); });
        else
            write(".asc", [](P p, S b, const Item& d, bool) { return CFileIO::exportGrid(p, b, *d.grid, false); });
    }
    if (dxf)
        write(".dxf", [](P p, S b, const Item& d, bool layerFlip) {
            // Each offer made by this dialog has one object pointer set, so the first match
            // decides. A mesh brings its own flip, while a single layer uses the one passed in.
            if (d.mesh)
                return CFileIO::exportDXFMesh(p, b, *d.mesh, d.mesh->flipYZ);
            if (d.layer)
                return CFileIO::exportDXFLayer(p, b, *d.layer, layerFlip);
            if (d.grid)
                return CFileIO::exportDXFGrid(p, b, *d.grid);
            if (d.crossSection)
                return CFileIO::exportDXFCrossSection(p, b, *d.crossSection);
            // An entry without an object counts as written.
            return !d.borehole || CFileIO::exportDXFBorehole(p, b, *d.borehole);
        });
    // The same order of cases as for DXF.
    if (gocad)
        write(data->borehole ? ".wl" : ".ts", [](P p, S b, const Item& d, bool layerFlip) {
            if (d.mesh)
                return CFileIO::exportGocadMesh(p, b, *d.mesh, d.mesh->flipYZ);
            if (d.layer)
                return CFileIO::exportGocadLayer(p, b, *d.layer, layerFlip);
            if (d.grid)
                return CFileIO::exportGocadGrid(p, b, *d.grid);
            if (d.crossSection)
                return CFileIO::exportGocadCrossSection(p, b, *d.crossSection);
            return !d.borehole || CFileIO::exportGocadBorehole(p, b, *d.borehole);
        });
    if (surpac)
        write(".str", [](P p, S b, const Item& d, bool layerFlip) {
            if (d.mesh)
                return CFileIO::exportSurpacMesh(p, b, *d.mesh, d.mesh->flipYZ);
            if (d.layer)
                return CFileIO::exportSurpacLayer(p, b, *d.layer, layerFlip);
            if (d.grid)
                return CFileIO::exportSurpacGrid(p, b, *d.grid);
            if (d.crossSection)
                return CFileIO::exportSurpacCrossSection(p, b, *d.crossSection);
            return !d.borehole || CFileIO::exportSurpacBorehole(p, b, *d.borehole);
        });
    // Surfaces and grids have no CSV form.
    if (csv && (data->crossSection || data->borehole))
        write(".csv", [](P p, S b, const Item& d, bool) {
            // The condition outside lets only these two kinds in, so without a cross section the
            // borehole pointer is set.
            return d.crossSection ? CFileIO::exportCSVCrossSection(p, b, *d.crossSection)
                                  : CFileIO::exportCSVBorehole(p, b, *d.borehole);
        });
    return complete;
}
