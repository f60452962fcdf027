/*
 * Edits one cross section at a time: either a new one that the pane owns until it is created, or
 * one that belongs to the project. New points from canvas picks, typed coordinates or a borehole
 * choice go through AddPoint, which adds a list row and then a point of the section. Reordering
 * and deleting change the rows first, and UpdateSectionLine rebuilds the section from them. The
 * list rows, m_pointSources (a borehole index for each row, -1 for a free point) and the section's
 * non-preview points therefore have to stay in the same order. Project events decide which section
 * is loaded, and the main button checks the input and hands the section to the project.
 */
#include "view3d/OGLIncludes.h"
#include "views/CCreateCrossSectionPanel.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/clrpicker.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "model/CCrossSection.h"
#include "model/CBorehole.h"
#include "model/CObjects.h"
#include "model/ObjectName.h"
#include "model/CProject.h"
#include "model/CStringMod.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/CRessourceLoader.h"
#include "views/CManPosEntryDlg.h"
#include "model/WxUtf8.h"

// The ids are drawn at start-up. The buttons send the same wxEVT_BUTTON, so the Bind calls in the
// constructor need these ids to reach the right handler.
const long CCreateCrossSectionPanel::ID_TEXTCTRL1 = wxNewId();
const long CCreateCrossSectionPanel::ID_BITMAPBUTTON2 = wxNewId();
const long CCreateCrossSectionPanel::ID_STATICTEXT1 = wxNewId();
const long CCreateCrossSectionPanel::ID_COLOURPICKERCTRL1 = wxNewId();
const long CCreateCrossSectionPanel::ID_STATICTEXT2 = wxNewId();
const long CCreateCrossSectionPanel::ID_SPINCTRL1 = wxNewId();
const long CCreateCrossSectionPanel::ID_STATICTEXT3 = wxNewId();
const long CCreateCrossSectionPanel::ID_LISTCTRL1 = wxNewId();
const long CCreateCrossSectionPanel::ID_BITMAPBUTTON6 = wxNewId();
const long CCreateCrossSectionPanel::ID_BITMAPBUTTON7 = wxNewId();
const long CCreateCrossSectionPanel::ID_BITMAPBUTTON4 = wxNewId();
const long CCreateCrossSectionPanel::ID_BITMAPBUTTON5 = wxNewId();
const long CCreateCrossSectionPanel::ID_BITMAPBUTTON1 = wxNewId();
const long CCreateCrossSectionPanel::ID_BITMAPBUTTON3 = wxNewId();
const long CCreateCrossSectionPanel::ID_BUTTON1 = wxNewId();

namespace
{
// Columns of the point list.
enum
{
    // The values are list column indices, so they follow the order of the AppendColumn calls in
    // the constructor. MoveRow copies exactly these four columns and has to grow with them.
    COL_NR = 0,
    COL_R = 1,
    COL_H = 2,
    COL_TYPE = 3
};

wxBitmap stockButton(const wxArtID& id)
{
    return wxArtProvider::GetBitmap(id, toWx(wxART_BUTTON));
}
} // namespace

// The position and size arguments are ignored; the sizer sets the extent from the controls.
CCreateCrossSectionPanel::CCreateCrossSectionPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    // The base class was default-constructed, so the window itself is made here. This has to come
    // before the controls, which take it as their parent.
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    CRessourceLoader resources;
    auto* main = new wxBoxSizer(wxVERTICAL);

    auto* nameBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Name"));
    m_nameText = new wxTextCtrl(this, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("ID_TEXTCTRL1"));
    nameBox->Add(m_nameText, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_newButt = new wxBitmapButton(this, ID_BITMAPBUTTON2, stockButton(toWx(wxART_NEW)), wxDefaultPosition,
                                   wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("ID_BITMAPBUTTON2"));
    m_newButt->SetToolTip(_("Create a new cross section"));
    nameBox->Add(m_newButt, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    main->Add(nameBox, 0, wxALL | wxEXPAND, 5);

    auto* lineBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Cross section line"));
    m_colourLabel = new wxStaticText(this, ID_STATICTEXT1, _("Colour"), wxDefaultPosition, wxDefaultSize, 0,
                                     wxS("ID_STATICTEXT1"));
    lineBox->Add(m_colourLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_colourPick = new wxColourPickerCtrl(this, ID_COLOURPICKERCTRL1, wxColour(0, 0, 0), wxDefaultPosition,
                                          wxDefaultSize, 0, wxDefaultValidator, wxS("ID_COLOURPICKERCTRL1"));
    lineBox->Add(m_colourPick, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_fontSizeLabel = new wxStaticText(this, ID_STATICTEXT2, _("Font size"), wxDefaultPosition, wxDefaultSize, 0,
                                       wxS("ID_STATICTEXT2"));
    lineBox->Add(m_fontSizeLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_fontSizeSpin = new wxSpinCtrl(this, ID_SPINCTRL1, wxS("10"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                                    100, 10, wxS("ID_SPINCTRL1"));
    lineBox->Add(m_fontSizeSpin, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_pxLabel = new wxStaticText(this, ID_STATICTEXT3, _("px"), wxDefaultPosition, wxDefaultSize, 0,
                                 wxS("ID_STATICTEXT3"));
    lineBox->Add(m_pxLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    main->Add(lineBox, 0, wxALL | wxALIGN_LEFT, 5);

    auto* pointsRow = new wxBoxSizer(wxHORIZONTAL);
    // Without wxLC_SINGLE_SEL several rows can be selected at once, which is why the handlers work
    // from SelectedRows.
    m_pointList = new wxListCtrl(this, ID_LISTCTRL1, wxDefaultPosition, wxSize(250, 120), wxLC_REPORT,
                                 wxDefaultValidator, wxS("ID_LISTCTRL1"));
    m_pointList->AppendColumn(_("Nr."), wxLIST_FORMAT_LEFT, 50);
    m_pointList->AppendColumn(_("R"), wxLIST_FORMAT_LEFT, 100);
    m_pointList->AppendColumn(_("H"), wxLIST_FORMAT_LEFT, 100);
    m_pointList->AppendColumn(_("Type"), wxLIST_FORMAT_LEFT, 30);
    pointsRow->Add(m_pointList, 0, wxALL, 5);

    auto* upDown = new wxBoxSizer(wxVERTICAL);
    upDown->AddStretchSpacer();
    m_upButt = new wxBitmapButton(this, ID_BITMAPBUTTON6, stockButton(toWx(wxART_GO_UP)), wxDefaultPosition,
                                  wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("ID_BITMAPBUTTON6"));
    upDown->Add(m_upButt, 0, wxALL, 2);
    m_downButt = new wxBitmapButton(this, ID_BITMAPBUTTON7, stockButton(toWx(wxART_GO_DOWN)), wxDefaultPosition,
                                    wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("ID_BITMAPBUTTON7"));
    upDown->Add(m_downButt, 0, wxALL, 2);
    upDown->AddStretchSpacer();
    pointsRow->Add(upDown, 0, wxEXPAND, 0);

    auto* tools = new wxGridSizer(2, 2, 0, 0);
    m_pickButt = new wxBitmapButton(this, ID_BITMAPBUTTON4, resources.getBitmap(wxS("BUTT_TAR_SET")), wxDefaultPosition,
                                    wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("ID_BITMAPBUTTON4"));
    m_pickButt->SetToolTip(_("use the mouse to add a point for the crossection"));
    tools->Add(m_pickButt, 0, wxALL, 2);
    m_coordButt = new wxBitmapButton(this, ID_BITMAPBUTTON5, resources.getBitmap(wxS("BUTT_CAM_PLUS")), wxDefaultPosition,
                                     wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("ID_BITMAPBUTTON5"));
    tools->Add(m_coordButt, 0, wxALL, 2);
    m_boreholeButt = new wxBitmapButton(this, ID_BITMAPBUTTON1, resources.getBitmap(wxS("BUTT_CREATE_BOREHOLE")),
                                        wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                                        wxS("ID_BITMAPBUTTON1"));
    tools->Add(m_boreholeButt, 0, wxALL, 2);
    m_deleteButt = new wxBitmapButton(this, ID_BITMAPBUTTON3, stockButton(toWx(wxART_DELETE)), wxDefaultPosition,
                                      wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("ID_BITMAPBUTTON3"));
    tools->Add(m_deleteButt, 0, wxALL, 2);
    pointsRow->Add(tools, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    main->Add(pointsRow, 0, wxALL, 0);

    m_okButt = new wxButton(this, ID_BUTTON1, _("Create"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            wxS("ID_BUTTON1"));
    main->Add(m_okButt, 0, wxALL | wxALIGN_RIGHT, 5);
    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);

    // Command events travel up from a control to its parent, so one set of bindings on the panel
    // serves all its controls.
    Bind(wxEVT_BUTTON, &CCreateCrossSectionPanel::Onm_newButtClick, this, ID_BITMAPBUTTON2);
    Bind(wxEVT_COLOURPICKER_CHANGED, &CCreateCrossSectionPanel::Onm_colourPickColourChanged, this,
         ID_COLOURPICKERCTRL1);
    Bind(wxEVT_SPINCTRL, &CCreateCrossSectionPanel::Onm_fontSizeSpinChange, this, ID_SPINCTRL1);
    Bind(wxEVT_BUTTON, &CCreateCrossSectionPanel::Onm_upButtClick, this, ID_BITMAPBUTTON6);
    Bind(wxEVT_BUTTON, &CCreateCrossSectionPanel::Onm_downButtClick, this, ID_BITMAPBUTTON7);
    Bind(wxEVT_BUTTON, &CCreateCrossSectionPanel::Onm_pickButtClick, this, ID_BITMAPBUTTON4);
    Bind(wxEVT_BUTTON, &CCreateCrossSectionPanel::Onm_coordButtClick, this, ID_BITMAPBUTTON5);
    Bind(wxEVT_BUTTON, &CCreateCrossSectionPanel::Onm_boreholeButtClick, this, ID_BITMAPBUTTON1);
    Bind(wxEVT_BUTTON, &CCreateCrossSectionPanel::Onm_deleteButtClick, this, ID_BITMAPBUTTON3);
    Bind(wxEVT_BUTTON, &CCreateCrossSectionPanel::Onm_okButtClick, this, ID_BUTTON1);

    // The pane comes up looking like Create mode, but no section is made here; SetMode(false)
    // makes the first one.
    m_newButt->Hide();
}

CCreateCrossSectionPanel::~CCreateCrossSectionPanel()
{
    // A section that was never created belongs to the pane alone and would leak. One held by the
    // project is left untouched, because m_ownsSection is false for it.
    ReleaseUnsavedSection();
}

// Call this once for a canvas: each Bind adds another handler, so a second call would enter every
// picked point twice.
void CCreateCrossSectionPanel::SetMainCanvas(CBasicOpenGLWindow* canvas)
{
    m_mainCanvas = canvas;
    if (!canvas)
        return;
    canvas->Bind(EVT_SECTION_POINT_PICKED,
                 [this](CCanvasGestureEvent& event) { AddPoint(event.point, event.borehole, event.preview); });
    canvas->Bind(EVT_SECTION_PREVIEW_REMOVED, [this](CCanvasGestureEvent&) { RemovePreviewPoint(); });
}

// m_objects is a shortcut into the project, so the two pointers are set and cleared together.
void CCreateCrossSectionPanel::SetProject(CProject* project)
{
    m_project = project;
    m_objects = project ? &project->objects : nullptr;
    if (project)
        project->addObserver(this);
}

// Ends in Create mode with a new, empty section. A project section shown before is only let go of,
// while an unsaved one is deleted.
void CCreateCrossSectionPanel::StartAfresh()
{
    SetCurrentSection(nullptr);
    SetMode(false);
}

void CCreateCrossSectionPanel::projectChanged(const ProjectEvent& event)
{
    using Kind = ProjectEvent::Kind;
    switch (event.kind)
    {
    case Kind::Emptied:
        // The project's sections are about to go: the pane keeps none.
        StartAfresh();
        break;
    case Kind::CurrentChanged:
    case Kind::CurrentChosen:
        if (event.object != ProjectEvent::Object::Section)
            break;
        // The chosen section is shown for change, the current one as well as
        // any other; a section being made in Create mode is let go. Chosen
        // again while the pane changes it, it keeps its edited points.
        if (event.kind == Kind::CurrentChosen && m_changeMode && event.section == m_curSection)
            break;
        // With no current section, a section still being made is kept; if the pane was showing a
        // project section, it returns to Create mode.
        if (event.section)
        {
            // After a create this can be the very section the pane already holds.
            // SetCurrentSection then does nothing, and LoadCrossSection moves the pane to Change
            // mode.
            SetCurrentSection(event.section);
            LoadCrossSection();
        }
        else if (!m_ownsSection)
            StartAfresh();
        break;
    case Kind::Changed:
        // The null test matters: an event about some other object carries no section, and would
        // otherwise match a pane that holds none.
        if (event.section && event.section == m_curSection)
            LoadCrossSection();
        break;
    case Kind::Renamed:
        // A renamed borehole: rows on it show its new name beside their
        // letter, also in a section not yet created (the project relabels
        // the points of its own sections).
        if (event.borehole)
        {
            RenumberRows();
            if (m_ownsSection && m_curSection)
                m_curSection->renameLinePoints();
        }
        break;
    case Kind::Removed:
        // m_pointSources stores indices rather than pointers, so a borehole has to be turned into
        // its list index before the rows can be adapted.
        if (event.section && event.section == m_curSection)
            StartAfresh();
        else if (event.borehole && m_objects)
            BoreholeRemoved(m_objects->getBoreholeIndex(event.borehole));
        break;
    case Kind::ReferenceSet:
        RefreshCoordinates();
        break;
    default:
        break;
    }
}

// The section keeps scene coordinates while the rows show world coordinates, so a new reference
// changes only the texts. They must be rewritten, because UpdateSectionLine reads them back
// through the current frame and stale texts would shift the points.
void CCreateCrossSectionPanel::RefreshCoordinates()
{
    if (!m_curSection || !m_project)
        return;
    const CWorldFrame world = m_project->world();
    long row = 0;
    for (const CLinePoint& p : m_curSection->linePoints)
    {
        // A preview point has no row, so the row counter advances only past the others: for points
        // A, preview, B the rows are 0 for A and 1 for B.
        if (p.preview || row >= m_pointList->GetItemCount())
            continue;
        m_pointList->SetItem(row, COL_R, CStringMod::doubleToString(world.eastingOfX(p.x), 2));
        m_pointList->SetItem(row, COL_H, CStringMod::doubleToString(world.northingOfZ(p.z), 2));
        ++row;
    }
}

// OpenGL calls act on whichever context is current, so this runs before a section's buffers are
// created or updated. Without a canvas it does nothing.
void CCreateCrossSectionPanel::EnsureContext()
{
    if (m_mainCanvas && !m_mainCanvas->isContextCurrent())
        m_mainCanvas->makeContextCurrent();
}

void CCreateCrossSectionPanel::MarkEdited()
{
    if (m_mainCanvas)
        m_mainCanvas->editedCrossSection = m_curSection;
}

void CCreateCrossSectionPanel::DiscardUnsavedSection()
{
    if (!m_ownsSection || !m_curSection)
        return;
    // The members are cleared first, so nothing in the pane refers to the section while it is
    // being destroyed.
    CCrossSection* section = m_curSection;
    m_curSection = nullptr;
    m_ownsSection = false;
    // The canvas must not keep a pointer to a deleted section. If it is editing a different one,
    // that setting stays.
    if (m_mainCanvas && m_mainCanvas->editedCrossSection == section)
        m_mainCanvas->editedCrossSection = nullptr;
    section->releaseGL();
    delete section;
}

void CCreateCrossSectionPanel::ReleaseUnsavedSection()
{
    DiscardUnsavedSection();
}

// Only swaps the pointer and gives up ownership; the fields stay as they are until
// LoadCrossSection fills them.
void CCreateCrossSectionPanel::SetCurrentSection(CCrossSection* section)
{
    // This return also protects an unsaved section passed in again, which DiscardUnsavedSection
    // would otherwise delete just before it was stored.
    if (section == m_curSection)
        return;
    DiscardUnsavedSection();
    m_curSection = section;
    m_ownsSection = false;
}

void CCreateCrossSectionPanel::SetMode(bool change)
{
    if (change)
    {
        m_okButt->SetLabel(_("Change"));
        m_newButt->Show();
    }
    else
    {
        // An unsaved section of Create mode goes; one of the scene stays.
        DiscardUnsavedSection();
        m_okButt->SetLabel(_("Create"));
        m_newButt->Hide();
        // Name and points start empty, whereas the colour and font size controls keep their last
        // values, which are copied into the new section below.
        ClearPoints();
        auto* section = new CCrossSection();
        section->container = m_objects;
        section->canvas = m_mainCanvas;
        EnsureContext();
        section->createBuffers();
        const wxColour colour = m_colourPick->GetColour();
        section->setColour(colour.Red(), colour.Green(), colour.Blue());
        section->fontSize = m_fontSizeSpin->GetValue();
        // Assigned directly, because SetCurrentSection would mark the section as not owned and it
        // would then never be deleted if abandoned.
        m_curSection = section;
        m_ownsSection = true;
        MarkEdited();
    }
    m_changeMode = change;
    // Showing or hiding the new-section button and changing the label alter the space needed, so
    // the pane is laid out and fitted again.
    Layout();
    if (GetSizer())
        GetSizer()->Fit(this);
}

void CCreateCrossSectionPanel::SetChangeMode()
{
    m_okButt->SetLabel(_("Change"));
    m_newButt->Show();
    m_changeMode = true;
    Layout();
    if (GetSizer())
        GetSizer()->Fit(this);
}

// Empties the pane's side only; the points inside m_curSection stay. Callers follow up by making a
// new section or by reading the current one into the rows. ChangeValue is used because, unlike
// SetValue, it sends no text event.
void CCreateCrossSectionPanel::ClearPoints()
{
    m_nameText->ChangeValue(wxEmptyString);
    m_pointList->DeleteAllItems();
    m_pointSources.clear();
    m_pointsChanged = false;
}

// Adds the row and its entry in m_pointSources together, which keeps the two equally long. The
// coordinates come in as scene values and are written as world values, the form UpdateSectionLine
// later reads.
void CCreateCrossSectionPanel::AppendRow(const wxString& label, double x, double z, int boreholeIndex)
{
    const CWorldFrame world = m_project ? m_project->world() : CWorldFrame();
    const long row = m_pointList->InsertItem(m_pointList->GetItemCount(), label);
    m_pointList->SetItem(row, COL_R, CStringMod::doubleToString(world.eastingOfX(x), 2));
    m_pointList->SetItem(row, COL_H, CStringMod::doubleToString(world.northingOfZ(z), 2));
    m_pointList->SetItem(row, COL_TYPE, boreholeIndex == -1 ? wxS("M") : wxS("B"));
    m_pointSources.push_back(boreholeIndex);
}

void CCreateCrossSectionPanel::LoadCrossSection()
{
    // Also resets m_pointsChanged, so a freshly loaded section does not count as edited.
    ClearPoints();
    if (!m_curSection)
    {
        SetMode(false);
        return;
    }
    m_nameText->ChangeValue(toWx(m_curSection->name));
    m_colourPick->SetColour(
        wxColour(m_curSection->colour[0], m_curSection->colour[1], m_curSection->colour[2], wxALPHA_OPAQUE));
    m_fontSizeSpin->SetValue(m_curSection->fontSize);
    // Preview points get no row, so the rows list only points that have been set.
    for (const CLinePoint& p : m_curSection->linePoints)
        if (!p.preview)
            AppendRow(toWx(p.name), p.x, p.z, p.bhIndex);
    SetChangeMode();
}

void CCreateCrossSectionPanel::EditCurrent()
{
    CCrossSection* current = m_project ? m_project->currentSection() : nullptr;
    if (!current)
    {
        // Create mode already: the section being made stays.
        if (!m_ownsSection)
            StartAfresh();
        return;
    }
    SetCurrentSection(current);
    LoadCrossSection();
}

void CCreateCrossSectionPanel::AddPoint(const glm::vec3& point, int boreholeIndex, bool preview)
{
    if (!preview)
    {
        // The row count before insertion is the index of the new row: with two rows present, the
        // third is named for index 2. The row has to be added before AppendSectionPoint runs,
        // which takes the borehole from the last entry of m_pointSources.
        AppendRow(RowName(m_pointList->GetItemCount(), boreholeIndex), point.x, point.z, boreholeIndex);
        m_pointsChanged = true;
    }
    MarkEdited();
    // The height is dropped: section points lie at y = 0, even when the point is the top of a
    // borehole.
    AppendSectionPoint(glm::vec3(point.x, 0.0f, point.z), preview);
}

void CCreateCrossSectionPanel::RemovePreviewPoint()
{
    if (!m_curSection)
        return;
    // The rows need no change, since a preview never had one.
    m_curSection->removePreviewPoint();
    EnsureContext();
    m_curSection->updateLine();
}

void CCreateCrossSectionPanel::AppendSectionPoint(const glm::vec3& point, bool preview)
{
    if (!m_curSection)
        return;
    CLinePoint p;
    p.x = point.x;
    p.y = point.y;
    p.z = point.z;
    p.preview = preview;
    // For a set point the last source is the one AppendRow has just stored. A preview is tied to
    // no borehole, and the empty test avoids calling back() on an empty vector.
    p.bhIndex = (preview || m_pointSources.empty()) ? -1 : m_pointSources.back();
    m_curSection->addLinePoint(p);
    EnsureContext();
    m_curSection->updateLine();
}

// Rebuilds the section's points from the rows, the reverse of AppendRow. It is needed after a move
// or a delete, where the rows change first. A preview point disappears too, because it has no row
// to come back from.
void CCreateCrossSectionPanel::UpdateSectionLine()
{
    if (!m_curSection)
        return;
    m_curSection->linePoints.clear();
    const CWorldFrame world = m_project ? m_project->world() : CWorldFrame();
    for (long row = 0; row < m_pointList->GetItemCount(); ++row)
    {
        // ToCDouble expects a decimal point whatever the user's locale is, so the row texts have
        // to be written that way.
        double r = 0.0, h = 0.0;
        // The rows hold the pane's own numbers; a row that does not read
        // as a point is left out.
        if (!m_pointList->GetItemText(row, COL_R).ToCDouble(&r) || !m_pointList->GetItemText(row, COL_H).ToCDouble(&h))
            continue;
        CLinePoint p;
        p.x = static_cast<float>(world.sceneX(r));
        p.z = static_cast<float>(world.sceneZ(h));
        // The source is looked up by row, not by the number of points added so far. If row 1 is
        // left out, the point of row 2 still gets m_pointSources[2].
        p.bhIndex = static_cast<size_t>(row) < m_pointSources.size() ? m_pointSources[static_cast<size_t>(row)] : -1;
        m_curSection->addLinePoint(p);
    }
    EnsureContext();
    m_curSection->updateLine();
}

void CCreateCrossSectionPanel::BoreholeRemoved(int removedIndex)
{
    for (size_t row = 0; row < m_pointSources.size(); ++row)
    {
        int& source = m_pointSources[row];
        const int mapped = CObjects::boreholeIndexAfterRemoval(source, removedIndex);
        // Rows whose index is unaffected by the removal need no work.
        if (mapped == source)
            continue;
        // A row that loses its borehole becomes a free point: its label is made without a borehole
        // name and its type turns from B to M. An index that merely changes is only stored, since
        // the row still names the same borehole.
        if (mapped == -1 && static_cast<long>(row) < m_pointList->GetItemCount())
        {
            m_pointList->SetItem(static_cast<long>(row), COL_NR, RowName(static_cast<long>(row), -1));
            m_pointList->SetItem(static_cast<long>(row), COL_TYPE, wxS("M"));
        }
        source = mapped;
    }
    // A section of the scene has followed already; only the unsaved one is
    // mapped here.
    if (m_ownsSection && m_curSection)
    {
        EnsureContext();
        m_curSection->boreholeRemoved(removedIndex);
    }
}

// The label comes from the section's own naming function, so the pane holds no lettering rule of
// its own. Rows count from 0.
wxString CCreateCrossSectionPanel::RowName(long row, int boreholeIndex) const
{
    return toWx(CCrossSection::linePointName(static_cast<size_t>(row), boreholeIndex, m_objects));
}

// Labels depend on the position in the list, so this has to run after rows were moved or deleted.
void CCreateCrossSectionPanel::RenumberRows()
{
    // A row on a borehole keeps the borehole's name beside its new letter.
    for (long row = 0; row < m_pointList->GetItemCount(); ++row)
    {
        const size_t k = static_cast<size_t>(row);
        m_pointList->SetItem(row, COL_NR, RowName(row, k < m_pointSources.size() ? m_pointSources[k] : -1));
    }
}

// The search starts before the first row and moves down, so the result is in ascending order. The
// up and down handlers rely on this to find the topmost row with front(), and deletion relies on
// it when it walks backwards.
std::vector<long> CCreateCrossSectionPanel::SelectedRows() const
{
    std::vector<long> rows;
    for (long row = m_pointList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = m_pointList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

// Works for neighbouring rows only: the swap in m_pointSources at the end matches the row's move
// just when from and to differ by one.
void CCreateCrossSectionPanel::MoveRow(long from, long to)
{
    wxString texts[4];
    for (int col = 0; col < 4; ++col)
        texts[col] = m_pointList->GetItemText(from, col);
    // The copy goes in before the neighbour it passes; the old row follows.
    const long insertAt = to < from ? to : to + 1;
    const long row = m_pointList->InsertItem(insertAt, texts[0]);
    for (int col = 1; col < 4; ++col)
        m_pointList->SetItem(row, col, texts[col]);
    // The inserted copy starts unselected. Selecting it lets repeated clicks keep moving the same
    // point.
    m_pointList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Moving 3 to 2 inserts the copy at 2 and pushes the old row to 4, which is from + 1. Moving 1
    // to 2 inserts the copy at 3, so the old row is still at 1, and deleting it brings the copy to
    // 2.
    m_pointList->DeleteItem(to < from ? from + 1 : from);
    std::swap(m_pointSources[static_cast<size_t>(from)], m_pointSources[static_cast<size_t>(to)]);
}

void CCreateCrossSectionPanel::Onm_newButtClick(wxCommandEvent&)
{
    SetMode(false);
}

// The colour goes to the section at once, also to one of the project in Change mode, without
// waiting for the main button. The font size below behaves the same way.
void CCreateCrossSectionPanel::Onm_colourPickColourChanged(wxColourPickerEvent&)
{
    if (!m_curSection)
        return;
    const wxColour colour = m_colourPick->GetColour();
    m_curSection->setColour(colour.Red(), colour.Green(), colour.Blue());
}

void CCreateCrossSectionPanel::Onm_fontSizeSpinChange(wxSpinEvent&)
{
    if (m_curSection)
        m_curSection->fontSize = m_fontSizeSpin->GetValue();
}

void CCreateCrossSectionPanel::Onm_upButtClick(wxCommandEvent&)
{
    const std::vector<long> rows = SelectedRows();
    // Nothing moves when the first row is among the selected ones.
    if (rows.empty() || rows.front() == 0)
        return;
    // Working from the top keeps the collected indices valid: with rows 2 and 3 selected, moving 2
    // to 1 leaves row 3 in place, and it then moves to 2.
    for (long row : rows)
        MoveRow(row, row - 1);
    RenumberRows();
    m_pointsChanged = true;
    UpdateSectionLine();
}

void CCreateCrossSectionPanel::Onm_downButtClick(wxCommandEvent&)
{
    const std::vector<long> rows = SelectedRows();
    // Only the topmost selected row moves down, and nothing happens when it is already the last
    // one.
    if (rows.empty() || rows.front() + 1 >= m_pointList->GetItemCount())
        return;
    MoveRow(rows.front(), rows.front() + 1);
    RenumberRows();
    m_pointsChanged = true;
    UpdateSectionLine();
}

void CCreateCrossSectionPanel::Onm_pickButtClick(wxCommandEvent&)
{
    if (m_mainCanvas)
        m_mainCanvas->setMouseMode(5);
}

void CCreateCrossSectionPanel::Onm_coordButtClick(wxCommandEvent&)
{
    CManPosEntryDlg dialog(this, wxID_ANY);
    if (m_project)
        dialog.m_world = m_project->world();
    // Only the return value 1 accepts the point; this dialog does not answer with wxID_OK.
    if (dialog.ShowModal() != 1)
        return;
    float x = 0.0f, z = 0.0f;
    dialog.GetPoint(x, z);
    // Typed coordinates belong to no borehole, hence the -1.
    AddPoint(glm::vec3(x, 0.0f, z), -1, false);
}

namespace
{
// The choice of a borehole, its list tall enough to show every name (up to
// a screenful) and wide enough for the longest one.
class BoreholeChoiceDialog : public wxSingleChoiceDialog
{
public:
    // The base constructor has already built and laid out the dialog, so the list is enlarged
    // afterwards and the dialog fitted around it again.
    BoreholeChoiceDialog(wxWindow* parent, const wxArrayString& names)
        : wxSingleChoiceDialog(parent, _("Select a borehole."), _("Select"), names)
    {
        if (!m_listbox)
            return;
        int widest = m_listbox->GetTextExtent(_("Select a borehole.")).x;
        for (const wxString& name : names)
            widest = std::max(widest, m_listbox->GetTextExtent(name).x);
        // Keeps the height between one row and kMaxRows: 40 names give 15 rows, and the list
        // scrolls for the rest.
        const int rows = std::max(1, std::min(static_cast<int>(names.size()), kMaxRows));
        // A list row holds a line of text and the theme's padding around it.
        const int rowHeight = 2 * m_listbox->GetCharHeight();
        // With a character height of 16, 15 rows make 15 * 32 = 480 pixels, and the width gets 64
        // pixels beyond the longest text.
        m_listbox->SetMinSize(wxSize(widest + 4 * m_listbox->GetCharHeight(), rows * rowHeight));
        GetSizer()->SetSizeHints(this);
        GetSizer()->Fit(this);
    }

private:
    static constexpr int kMaxRows = 15;
};
} // namespace

void CCreateCrossSectionPanel::Onm_boreholeButtClick(wxCommandEvent&)
{
    const int count = m_objects ? m_objects->getBoreholeCount() : 0;
    if (count == 0)
    {
        wxMessageBox(_("There are no boreholes to select."), _("Error"), wxOK | wxICON_ERROR, this);
        return;
    }
    wxArrayString names;
    for (int i = 0; i < count; ++i)
    {
        const std::string* name = m_objects->getBoreholeName(i);
        // A borehole without a name still gets an empty entry, because the position chosen in the
        // list is used directly as the borehole index.
        names.Add(name ? toWx(*name) : wxString());
    }
    BoreholeChoiceDialog dialog(this, names);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const int index = dialog.GetSelection();
    glm::vec3 top(0.0f);
    // Without a valid choice or a top point, no row is added.
    if (index < 0 || !m_objects->getBoreholeTopPoint(index, top))
        return;
    AddPoint(top, index, false);
}

void CCreateCrossSectionPanel::Onm_deleteButtClick(wxCommandEvent&)
{
    // Every selected row is asked about once, from the top; the rows to go
    // are then deleted from the bottom, so the indices of the others hold.
    std::vector<long> doomed;
    for (long row : SelectedRows())
        if (wxMessageBox(_("Delete selected point?"), _("Confirm"), wxYES_NO, this) == wxYES)
            doomed.push_back(row);
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
    {
        // Row and source go at the same position. With rows 1 and 3 to delete, 3 goes first, so
        // index 1 still means the same point.
        m_pointList->DeleteItem(*it);
        m_pointSources.erase(m_pointSources.begin() + *it);
    }
    if (!doomed.empty())
    {
        RenumberRows();
        UpdateSectionLine();
    }
    m_pointsChanged = true;
}

// The checks run one after another; the first that fails logs its message and returns before the
// section or the project is changed.
void CCreateCrossSectionPanel::Onm_okButtClick(wxCommandEvent&)
{
    if (!m_curSection || !m_project)
        return;
    const wxString nameText = m_nameText->GetValue();
    if (nameText.empty())
    {
        wxLogError(_("No name specified."));
        return;
    }
    // The bounded name is the one stored, so the comparison with other sections has to use that
    // form as well.
    const std::string name = boundedObjectName(toUtf8(nameText));
    // A name another section holds is refused in both modes.
    bool taken = false;
    // The section being edited is skipped, so that it can keep its own name on Change.
    if (m_objects)
        for (const CCrossSection* other : m_objects->crossSections)
            if (other != m_curSection && other->name == name)
                taken = true;
    if (taken)
    {
        wxLogError(_("A cross section with this name already exists."));
        return;
    }
    // Counts rows, so a preview point does not help to reach two.
    if (m_pointList->GetItemCount() < 2)
    {
        wxLogError(_("At least 2 points are needed to create a cross section."));
        return;
    }
    if (CCrossSection::hasRepeatedPoint(m_curSection->linePoints))
    {
        wxLogError(_("Two neighbouring points of the section lie at the same place."));
        return;
    }

    CCrossSection* section = m_curSection;
    // Both values are copied before the project is called, since its events can reload this pane,
    // and LoadCrossSection resets m_pointsChanged.
    const bool recut = m_pointsChanged;
    section->name = name;
    section->removePreviewPoint();
    EnsureContext();
    if (m_mainCanvas)
        m_mainCanvas->editedCrossSection = nullptr;
    if (!m_changeMode)
    {
        // The project takes the section (and announces it: the tree lists
        // it, the viewer and this pane show it).
        m_ownsSection = false;
        // Ownership has to be given up before this call: SetCurrentSection returns early for the
        // section already held and would not clear the flag, so the pane would later delete a
        // section of the project.
        m_project->createCrossSection(section);
    }
    else
        m_project->changeCrossSection(section, recut);
    m_pointsChanged = false;
    // Mode 5 is the one the pick button requests; in any other mode the canvas is left as it is.
    if (m_mainCanvas && m_mainCanvas->mouseMode == 5)
        m_mainCanvas->setMouseMode(5);
    if (links.showCrossSectionView)
        links.showCrossSectionView(true);
}
