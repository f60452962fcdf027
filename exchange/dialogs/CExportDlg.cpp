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
#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/SafeFileName.h"
#include "projectfile/CFileIO.h"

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
    Create(parent, id, _("Export surfaces"), pos, size, wxDEFAULT_DIALOG_STYLE, "id");
    auto* main = new wxBoxSizer(wxVERTICAL);

    auto* folderBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Folder"));
    m_folderText = new wxTextCtrl(this, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxSize(250, -1), 0,
                                  wxDefaultValidator, "ID_TEXTCTRL1");
    folderBox->Add(m_folderText, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_folderButt = new wxBitmapButton(this, ID_BITMAPBUTTON1,
                                      wxArtProvider::GetBitmap(wxART_FOLDER, wxART_BUTTON), wxDefaultPosition,
                                      wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, "ID_BITMAPBUTTON1");
    m_folderButt->SetToolTip(_("Select folder"));
    folderBox->Add(m_folderButt, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    main->Add(folderBox, 0, wxALL | wxEXPAND, 5);

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    m_objTree = new wxTreeCtrl(this, ID_TREECTRL1, wxDefaultPosition, wxSize(200, 250),
                               wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_DEFAULT_STYLE,
                               wxDefaultValidator, "ID_TREECTRL1");
    m_objTree->AddRoot("root");
    lists->Add(m_objTree, 1, wxALL | wxEXPAND, 5);
    auto* moves = new wxBoxSizer(wxVERTICAL);
    // Sized from their labels: a fixed narrow width leaves no room for the
    // label inside the theme's padding.
    auto makeMove = [&](wxButton*& button, long buttonId, const char* label, const wxString& tip,
                        const char* name) {
        button = new wxButton(this, buttonId, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              name);
        button->SetToolTip(tip);
        moves->Add(button, 0, wxALL | wxEXPAND, 5);
    };
    makeMove(m_addAllButt, ID_BUTTON3, ">>", _("Add all"), "ID_BUTTON3");
    makeMove(m_addSelButt, ID_BUTTON4, ">", _("Add selected"), "ID_BUTTON4");
    makeMove(m_removeSelButt, ID_BUTTON5, "<", _("Remove selected"), "ID_BUTTON5");
    makeMove(m_removeAllButt, ID_BUTTON6, "<<", _("Remove all"), "ID_BUTTON6");
    lists->Add(moves, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_exportList = new wxListBox(this, ID_LISTBOX1, wxDefaultPosition, wxSize(200, -1), 0, nullptr, wxLB_SINGLE,
                                 wxDefaultValidator, "ID_LISTBOX1");
    lists->Add(m_exportList, 0, wxALL | wxEXPAND, 5);
    main->Add(lists, 1, wxALL | wxEXPAND, 5);

    auto* formats = new wxStaticBoxSizer(wxVERTICAL, this, _("Export format"));
    auto makeCheck = [&](wxCheckBox*& box, long boxId, const wxString& label, const char* name) {
        box = new wxCheckBox(this, boxId, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
        formats->Add(box, 0, wxALL, 5);
    };
    makeCheck(m_surferCheck, ID_CHECKBOX1, _("Surfer grid"), "ID_CHECKBOX1");
    makeCheck(m_esriCheck, ID_CHECKBOX2, _("Esri grid"), "ID_CHECKBOX2");
    makeCheck(m_dxfCheck, ID_CHECKBOX3, _("Drawing Interchange Format - DXF"), "ID_CHECKBOX3");
    makeCheck(m_gocadCheck, ID_CHECKBOX4, _("Gocad Ascii"), "ID_CHECKBOX4");
    makeCheck(m_surpacCheck, ID_CHECKBOX5, _("Surpac DTM"), "ID_CHECKBOX5");
    makeCheck(m_csvCheck, ID_CHECKBOX6, _("CSV"), "ID_CHECKBOX6");
    m_csvCheck->Hide();
    main->Add(formats, 0, wxALL | wxEXPAND, 5);

    const ExportButtonRow row = ExportButtonRow::add(this, main, ID_STATICLINE1, ID_BUTTON1, ID_BUTTON2,
                                                     wxALL | wxEXPAND);
    m_exportButt = row.exportButt;
    m_exitButt = row.exitButt;
    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);

    m_dirDlg = new wxDirDialog(this, _("Select directory"), s_lastFolder, wxDD_DEFAULT_STYLE);
    m_folderText->SetValue(s_lastFolder);

    Bind(wxEVT_BUTTON, &CExportDlg::Onm_folderButtClick, this, ID_BITMAPBUTTON1);
    Bind(wxEVT_BUTTON, &CExportDlg::Onm_addAllButtClick, this, ID_BUTTON3);
    Bind(wxEVT_BUTTON, &CExportDlg::Onm_addSelButtClick, this, ID_BUTTON4);
    Bind(wxEVT_BUTTON, &CExportDlg::Onm_removeSelButtClick, this, ID_BUTTON5);
    Bind(wxEVT_BUTTON, &CExportDlg::Onm_removeAllButtClick, this, ID_BUTTON6);
    Bind(wxEVT_BUTTON, &CExportDlg::Onm_exportButtClick, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &CExportDlg::Onm_exitButtClick, this, ID_BUTTON2);
}

CExportDlg::~CExportDlg() = default;

wxString CExportDlg::s_lastFolder;

wxString CExportDlg::TitleForMode() const
{
    if (m_crossSectionMode)
        return _("Export cross sections");
    if (m_boreholeMode)
        return _("Export boreholes");
    return _("Export surfaces");
}

int CExportDlg::ShowModal()
{
    SetTitle(TitleForMode());
    return wxDialog::ShowModal();
}

void CExportDlg::UseLineFormats()
{
    m_surferCheck->Hide();
    m_esriCheck->Hide();
    m_csvCheck->Show();
    m_surpacCheck->SetLabel(_("Surpac STR"));
    Layout();
    GetSizer()->Fit(this);
}

wxTreeItemId CExportDlg::AppendItem(const wxTreeItemId& parent, const std::string& name, ExpListItemData* data)
{
    return m_objTree->AppendItem(parent, wxString::FromUTF8(name), -1, -1, data);
}

void CExportDlg::FillTree()
{
    if (!m_project)
        return;
    const CObjects& objects = m_project->objects;
    if (m_surfaceMode)
    {
        for (int i = 0; i < objects.getMeshCount(); ++i)
            AddMeshItem(objects.getMesh(i));
        for (int i = 0; i < objects.getGridCount(); ++i)
            AddGridItem(objects.getGrid(i));
    }
    if (m_crossSectionMode)
        for (int i = 0; i < objects.getCrossSectionCount(); ++i)
            AddCrossSectionItem(objects.getCrossSection(i));
    if (m_boreholeMode)
        for (int i = 0; i < objects.getBoreholeCount(); ++i)
            AddBoreholeItem(objects.getBorehole(i));
}

void CExportDlg::AddMeshItem(CTriangleMesh* mesh)
{
    if (!mesh)
        return;
    auto* data = new ExpListItemData;
    data->mesh = mesh;
    const wxTreeItemId item = AppendItem(m_objTree->GetRootItem(), mesh->name, data);
    for (CTriangleLayer* layer : mesh->layers)
        AddLayerItem(layer, item);
    m_objTree->EnsureVisible(item);
}

void CExportDlg::AddLayerItem(CTriangleLayer* layer, const wxTreeItemId& parent)
{
    if (!layer)
        return;
    auto* data = new ExpListItemData;
    data->layer = layer;
    AppendItem(parent, layer->name, data);
}

void CExportDlg::AddLayerToRoot(CTriangleLayer* layer)
{
    AddLayerItem(layer, m_objTree->GetRootItem());
}

void CExportDlg::AddGridItem(CGrid* grid)
{
    if (!grid)
        return;
    auto* data = new ExpListItemData;
    data->grid = grid;
    m_objTree->EnsureVisible(AppendItem(m_objTree->GetRootItem(), grid->name, data));
}

void CExportDlg::AddCrossSectionItem(CCrossSection* section)
{
    if (!section)
        return;
    auto* data = new ExpListItemData;
    data->crossSection = section;
    m_objTree->EnsureVisible(AppendItem(m_objTree->GetRootItem(), section->name, data));
}

void CExportDlg::AddBoreholeItem(CBorehole* borehole)
{
    if (!borehole)
        return;
    auto* data = new ExpListItemData;
    data->borehole = borehole;
    m_objTree->EnsureVisible(AppendItem(m_objTree->GetRootItem(), borehole->name, data));
}

bool CExportDlg::IsInList(const wxString& text) const
{
    for (unsigned i = 0; i < m_exportList->GetCount(); ++i)
        if (m_exportList->GetString(i) == text)
            return true;
    return false;
}

void CExportDlg::AddToList(const wxTreeItemId& item)
{
    if (!item.IsOk() || item == m_objTree->GetRootItem())
        return;
    const wxString text = m_objTree->GetItemText(item);
    if (IsInList(text))
        return;
    m_itemData.push_back(static_cast<ExpListItemData*>(m_objTree->GetItemData(item)));
    m_exportList->Append(text);
}

void CExportDlg::Onm_addAllButtClick(wxCommandEvent&)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_objTree->GetFirstChild(m_objTree->GetRootItem(), cookie); child.IsOk();
         child = m_objTree->GetNextChild(m_objTree->GetRootItem(), cookie))
        AddToList(child);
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
    m_exportList->Delete(static_cast<unsigned>(selected));
    m_itemData.erase(m_itemData.begin() + selected);
}

void CExportDlg::Onm_removeAllButtClick(wxCommandEvent&)
{
    m_exportList->Clear();
    m_itemData.clear();
}

void CExportDlg::Onm_folderButtClick(wxCommandEvent&)
{
    if (m_dirDlg->ShowModal() == wxID_OK)
    {
        m_folderText->SetValue(m_dirDlg->GetPath());
        s_lastFolder = m_dirDlg->GetPath();
    }
}

void CExportDlg::Onm_exportButtClick(wxCommandEvent&)
{
    m_failures.clear();
    bool complete = true;
    for (int i = 0; i < static_cast<int>(m_exportList->GetCount()); ++i)
        complete = Export(i) && complete;
    if (!m_failures.empty())
    {
        wxString text = _("These files could not be written:");
        text += "\n";
        for (const std::string& failure : m_failures)
            text += "\n" + wxString::FromUTF8(failure);
        wxMessageBox(text, _("Export"), wxOK | wxICON_ERROR | wxCENTRE, this);
    }
    // The refusals of the checks are in the error log; "finished" only
    // when every file was written.
    else if (complete)
        wxMessageBox(_("Export finished."), _("Export"), wxOK | wxICON_INFORMATION | wxCENTRE, this);
}

void CExportDlg::Onm_exitButtClick(wxCommandEvent&)
{
    EndModal(-1);
}

std::string CExportDlg::BasePath(const wxString& folder, const wxString& label)
{
    wxFileName dir = wxFileName::DirName(folder);
    const std::string safe = safeFileName(label.utf8_string());
    return dir.GetPathWithSep().utf8_string() + safe;
}

bool CExportDlg::FlipOfLayer(const CTriangleLayer* layer) const
{
    const CTriangleMesh* mesh = m_project ? m_project->objects.findMeshOfLayer(layer) : nullptr;
    return mesh && mesh->flipYZ;
}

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
        wxLogError("%s", folder + _("\nThis directory does not exist."));
        return false;
    }
    s_lastFolder = folder;
    const bool lineMode = m_crossSectionMode || m_boreholeMode;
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
    const wxString label = m_exportList->GetString(static_cast<unsigned>(i));
    const std::string base = BasePath(folder, label);
    const ExpListItemData* data = m_itemData[static_cast<std::size_t>(i)];
    const CProject& project = *m_project;

    bool complete = true;
    // Runs one writer; a file it could not write is noted with the reason.
    auto write = [&](const char* extension, bool (*writer)(const CProject&, const std::string&,
                                                            const ExpListItemData&, bool)) {
        CExportFile::clearLastFailure();
        if (writer(project, base, *data, FlipOfLayer(data->layer)))
            return;
        complete = false;
        const std::string& why = CExportFile::lastFailure();
        m_failures.push_back(!why.empty() ? why
                                          : base + extension + ": " +
                                                _("the file could not be written").utf8_string());
    };
    using Item = ExpListItemData;
    using P = const CProject&;
    using S = const std::string&;

    for (bool surferFormat : {true, false})
    {
        if (!(surferFormat ? surfer : esri))
            continue;
        if (!data->grid)
        {
            wxLogError("%s", label + _(" is not a grid. Grid export not possible."));
            complete = false;
        }
        else if (surferFormat)
            write(".grd", [](P p, S b, const Item& d, bool) { return CFileIO::exportGrid(p, b, *d.grid, true); });
        else
            write(".asc", [](P p, S b, const Item& d, bool) { return CFileIO::exportGrid(p, b, *d.grid, false); });
    }
    if (dxf)
        write(".dxf", [](P p, S b, const Item& d, bool layerFlip) {
            if (d.mesh)
                return CFileIO::exportDXFMesh(p, b, *d.mesh, d.mesh->flipYZ);
            if (d.layer)
                return CFileIO::exportDXFLayer(p, b, *d.layer, layerFlip);
            if (d.grid)
                return CFileIO::exportDXFGrid(p, b, *d.grid);
            if (d.crossSection)
                return CFileIO::exportDXFCrossSection(p, b, *d.crossSection);
            return !d.borehole || CFileIO::exportDXFBorehole(p, b, *d.borehole);
        });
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
            return d.crossSection ? CFileIO::exportCSVCrossSection(p, b, *d.crossSection)
                                  : CFileIO::exportCSVBorehole(p, b, *d.borehole);
        });
    return complete;
}
