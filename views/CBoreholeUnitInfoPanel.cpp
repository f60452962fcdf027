/*
 * Fills a read-only pane about one borehole unit: the name of its source, that source's entry in a
 * swatch list, and its top and bottom depths. ShowUnit stores the unit pointer and fills the
 * controls from it; UpdateDepths reads the same pointer again when the depth mode changes. The
 * combo, the image list and m_entries are rebuilt together and share one index, so an entry's
 * position leads to its layer or grid. Units, layers and grids are held as bare pointers, so
 * ForgetUnit must run before a shown unit is deleted, and the list must be emptied or rebuilt when
 * its objects go.
 */
#include "views/CBoreholeUnitInfoPanel.h"

#include <cmath>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "model/CBHUnit.h"
#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/WxUtf8.h"

const long CBoreholeUnitInfoPanel::ID_TEXTCTRL3 = wxNewId();
const long CBoreholeUnitInfoPanel::ID_BITMAPCOMBOBOX1 = wxNewId();
const long CBoreholeUnitInfoPanel::ID_CHOICE1 = wxNewId();
const long CBoreholeUnitInfoPanel::ID_STATICTEXT1 = wxNewId();
const long CBoreholeUnitInfoPanel::ID_TEXTCTRL1 = wxNewId();
const long CBoreholeUnitInfoPanel::ID_STATICTEXT3 = wxNewId();
const long CBoreholeUnitInfoPanel::ID_STATICTEXT2 = wxNewId();
const long CBoreholeUnitInfoPanel::ID_TEXTCTRL2 = wxNewId();
const long CBoreholeUnitInfoPanel::ID_STATICTEXT4 = wxNewId();

// The id, position and size arguments are ignored. The image list is fixed at 16 x 16, so swatches
// must have that size.
CBoreholeUnitInfoPanel::CBoreholeUnitInfoPanel(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : m_imageList(16, 16, true, 1)
{
    // The base was default-constructed, so the window exists only from here on; child controls
    // cannot be made earlier.
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("wxID_ANY"));
    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* stratBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Stratigraphy"));
    m_stratText = new wxTextCtrl(this, ID_TEXTCTRL3, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
                                 wxDefaultValidator, wxS("ID_TEXTCTRL3"));
    stratBox->Add(m_stratText, 1, wxALL | wxEXPAND, 5);
    main->Add(stratBox, 0, wxALL | wxEXPAND, 5);

    wxStaticBoxSizer* geomBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Data from geometry"));
    m_geometryCombo = new wxBitmapComboBox(this, ID_BITMAPCOMBOBOX1, wxEmptyString, wxDefaultPosition,
                                           wxSize(200, -1), 0, nullptr, wxCB_READONLY, wxDefaultValidator,
                                           wxS("ID_BITMAPCOMBOBOX1"));
    geomBox->Add(m_geometryCombo, 1, wxALL | wxEXPAND, 5);
    main->Add(geomBox, 0, wxALL | wxEXPAND, 5);

    wxStaticBoxSizer* depthBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Drilled depth"));
    m_depthModeChoice = new wxChoice(this, ID_CHOICE1, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                     wxDefaultValidator, wxS("ID_CHOICE1"));
    // "absolute" must stay at index 0 and "relative" at 1, because UpdateDepths tests the
    // selection for 1. Setting the selection from code sends no event.
    m_depthModeChoice->SetSelection(m_depthModeChoice->Append(_("absolute")));
    m_depthModeChoice->Append(_("relative"));
    depthBox->Add(m_depthModeChoice, 0, wxALL | wxEXPAND, 5);
    // Two rows of three columns, filled row by row: label, field, unit. The order of the Add calls
    // decides the cells.
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 3, 0, 0);
    m_topLabel = new wxStaticText(this, ID_STATICTEXT1, _("top"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxS("ID_STATICTEXT1"));
    grid->Add(m_topLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_topField = new wxTextCtrl(this, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
                                wxDefaultValidator, wxS("ID_TEXTCTRL1"));
    grid->Add(m_topField, 1, wxALL | wxEXPAND, 5);
    m_topUnitLabel = new wxStaticText(this, ID_STATICTEXT3, _("m"), wxDefaultPosition, wxDefaultSize, 0,
                                      wxS("ID_STATICTEXT3"));
    grid->Add(m_topUnitLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_bottomLabel = new wxStaticText(this, ID_STATICTEXT2, _("bottom"), wxDefaultPosition, wxDefaultSize, 0,
                                     wxS("ID_STATICTEXT2"));
    grid->Add(m_bottomLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_bottomField = new wxTextCtrl(this, ID_TEXTCTRL2, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxTE_READONLY, wxDefaultValidator, wxS("ID_TEXTCTRL2"));
    grid->Add(m_bottomField, 1, wxALL | wxEXPAND, 5);
    m_bottomUnitLabel = new wxStaticText(this, ID_STATICTEXT4, _("m"), wxDefaultPosition, wxDefaultSize, 0,
                                         wxS("ID_STATICTEXT4"));
    grid->Add(m_bottomUnitLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    depthBox->Add(grid, 0, wxALL | wxEXPAND, 5);
    main->Add(depthBox, 0, wxALL | wxEXPAND, 5);

    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);

    m_geometryCombo->Bind(wxEVT_COMBOBOX, &CBoreholeUnitInfoPanel::OnGeometrySelect, this);
    m_depthModeChoice->Bind(wxEVT_CHOICE, &CBoreholeUnitInfoPanel::OnDepthModeSelect, this);
}

CBoreholeUnitInfoPanel::~CBoreholeUnitInfoPanel() = default;

// A layer source takes precedence over a grid source. A unit with neither gets an empty name and
// leaves the list's selection as it is. Passing null keeps the unit shown so far; clearing is left
// to ForgetUnit.
void CBoreholeUnitInfoPanel::ShowUnit(const CBHUnit* unit)
{
    if (!unit)
        return;
    m_shownUnit = unit;
    UpdateDepths();
    wxString text;
    int entry = -1;
    bool lookedUp = false;
    if (unit->sourceLayer)
    {
        // The text field names the mesh that owns the layer, while the list entry carries the
        // layer's own name.
        const CTriangleMesh* mesh = m_objects ? m_objects->findMeshOfLayer(unit->sourceLayer) : nullptr;
        if (mesh)
            text = toWx(mesh->name);
        // Stops at the first match. Grid entries have a null layer, so they cannot match here.
        for (size_t i = 0; i < m_entries.size() && entry < 0; ++i)
            if (m_entries[i].first == unit->sourceLayer)
                entry = static_cast<int>(i);
        lookedUp = true;
    }
    else if (unit->sourceGrid)
    {
        text = toWx(unit->sourceGrid->name);
        for (size_t i = 0; i < m_entries.size() && entry < 0; ++i)
            if (m_entries[i].second == unit->sourceGrid)
                entry = static_cast<int>(i);
        lookedUp = true;
    }
    if (lookedUp)
    {
        // With entry still -1 (the source is not in the list) this clears the selection.
        SelectEntry(entry);
        if (entry >= 0)
            m_rememberedEntry = entry;
    }
    m_stratText->ChangeValue(text);
}

// With the pointer cleared, neither a change of depth mode nor a rebuilt list reads the old unit
// again. The list's entries stay.
void CBoreholeUnitInfoPanel::ForgetUnit()
{
    m_shownUnit = nullptr;
    m_rememberedEntry = -1;
    SelectEntry(wxNOT_FOUND);
    m_stratText->ChangeValue(wxEmptyString);
    m_topField->ChangeValue(wxEmptyString);
    m_bottomField->ChangeValue(wxEmptyString);
}

void CBoreholeUnitInfoPanel::UpdateDepths()
{
    if (!m_shownUnit)
        return;
    // Example with a reference elevation of 120 and a unit from 100 down to 85: absolute shows
    // 100.000 and 85.000, relative shows 20.000 and 35.000.
    double top = m_shownUnit->quad[0].y;
    double bottom = m_shownUnit->quad[1].y;
    if (m_depthModeChoice->GetSelection() == 1)
    {
        top = std::fabs(m_referenceElevation - top);
        bottom = std::fabs(m_referenceElevation - bottom);
    }
    m_topField->ChangeValue(wxString::Format(_("%.3f"), top));
    m_bottomField->ChangeValue(wxString::Format(_("%.3f"), bottom));
}

// Two grids and one mesh of three layers give entries 0 and 1 for the grids and 2 to 4 for the
// layers. All three containers are emptied first, as a leftover in one would shift its indices
// against the others.
void CBoreholeUnitInfoPanel::UpdateGeometryList()
{
    m_geometryCombo->Clear();
    m_imageList.RemoveAll();
    m_entries.clear();
    m_programSelection = -1;
    if (!m_objects)
        return;
    for (CGrid* grid : m_objects->grids)
        if (grid)
            AddGrid(grid);
    for (CTriangleMesh* mesh : m_objects->meshes)
        if (mesh)
            AddMesh(mesh);
    // The list shows the shown unit's source, or nothing: never an entry
    // the user did not click.
    m_rememberedEntry = -1;
    SelectEntry(wxNOT_FOUND);
    // Looks the source up again, as its index may have moved. The shown unit must still exist at
    // this point.
    if (m_shownUnit)
        ShowUnit(m_shownUnit);
}

// Hiding m_objects for the call makes UpdateGeometryList stop right after emptying; the pointer is
// put back so that a later rebuild finds the objects again.
void CBoreholeUnitInfoPanel::ClearGeometryList()
{
    CObjects* objects = m_objects;
    m_objects = nullptr;
    UpdateGeometryList();
    m_objects = objects;
}

void CBoreholeUnitInfoPanel::AddGrid(CGrid* grid)
{
    if (!grid)
        return;
    AppendGeometry(toWx(grid->name), wxColour(grid->r, grid->g, grid->b));
    // Must go with the append above, one pair per combo item, or later indices point to the wrong
    // object.
    m_entries.emplace_back(nullptr, grid);
}

void CBoreholeUnitInfoPanel::AddLayer(CTriangleLayer* layer)
{
    if (!layer)
        return;
    AppendGeometry(toWx(layer->name), wxColour(layer->colour[0], layer->colour[1], layer->colour[2]));
    m_entries.emplace_back(layer, nullptr);
}

void CBoreholeUnitInfoPanel::AddMesh(CTriangleMesh* mesh)
{
    if (!mesh)
        return;
    // AddLayer skips null layers in both the combo and m_entries, so no gap arises.
    for (CTriangleLayer* layer : mesh->layers)
        AddLayer(layer);
}

int CBoreholeUnitInfoPanel::AppendGeometry(const wxString& name, const wxColour& colour)
{
    const int image = MakeSwatch(colour, -1);
    return m_geometryCombo->Append(name, m_imageList.GetBitmap(image));
}

int CBoreholeUnitInfoPanel::MakeSwatch(const wxColour& colour, int index)
{
    wxBitmap swatch(16, 16);
    {
        // The inner block ends the DC's life and so releases the bitmap before the image list
        // takes it.
        wxMemoryDC dc(swatch);
        dc.SetBackground(wxBrush(colour));
        dc.Clear();
    }
    if (index == -1)
        return m_imageList.Add(swatch);
    m_imageList.Replace(index, swatch);
    return -1;
}

void CBoreholeUnitInfoPanel::SelectEntry(int index)
{
    m_geometryCombo->SetSelection(index);
    m_programSelection = index;
}

// The combo has already taken the user's pick when this runs, so the selection is set back: with
// entry 3 remembered, picking 5 returns to 3.
void CBoreholeUnitInfoPanel::OnGeometrySelect(wxCommandEvent&)
{
    // The list only shows the shown unit's source: any pick goes back.
    m_geometryCombo->SetSelection(m_rememberedEntry >= 0 ? m_rememberedEntry : m_programSelection);
}

void CBoreholeUnitInfoPanel::OnDepthModeSelect(wxCommandEvent&)
{
    UpdateDepths();
}
