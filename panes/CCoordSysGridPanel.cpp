/*
 * Builds the controls of the coordinate grid pane, routes their events and decides which controls
 * are enabled. The constructor makes both notebook pages first, because the page builders fill the
 * member pointers that the event bindings and enable rules then dereference. The bound edit
 * handlers record a change in the shared m_changed flag, and the Apply handler tests that flag
 * before it lets ApplySettings carry the values on to grid and settings. Project events travel the
 * other way: once a grid is set, they refill the controls from it.
 */
#include "view3d/OGLIncludes.h"
#include "panes/CCoordSysGridPanel.h"
#include "panes/TextFit.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include "model/CProject.h"
#include "view3d/CCoordSysGrid.h"

namespace
{
// Widest value an extent or spacing field is expected to show.
const wxString kWidestCoordinate = wxS("-9999999.99");
// Puts the entries one below another: a major dimension of 1 with wxRA_SPECIFY_COLS means one
// column. The selection is a zero-based index and must lie within the entries. The parent window
// owns the box.
wxRadioBox* radio(wxWindow* parent, const wxString& label, std::initializer_list<wxString> entries, int selection)
{
    // An initializer_list stores its entries contiguously, so its size and begin pointer can be
    // copied from like a plain array.
    const wxArrayString choices(entries.size(), entries.begin());
    auto* box = new wxRadioBox(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, choices, 1,
                               wxRA_SPECIFY_COLS);
    box->SetSelection(selection);
    return box;
}

// A picker followed by its label, in one row.
wxColourPickerCtrl* pickerRow(wxWindow* parent, wxSizer* sizer, const wxColour& colour, const wxString& label)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* picker = new wxColourPickerCtrl(parent, wxID_ANY, colour);
    row->Add(picker, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    // The outer sizer takes over the row here, and the parent window owns picker and label, so the
    // caller has nothing to delete and keeps the picker pointer only to read and set the colour.
    sizer->Add(row, 0, wxALL, 1);
    return picker;
}
} // namespace

CCoordSysGridPanel::CCoordSysGridPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    // The base panel was default-constructed, so Create has to run before any child control is
    // made with this panel as its parent.
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    SetToolTip(_("Calculate from data"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, _("Coordinate-system advanced settings, including grid and font.")),
             0, wxALL, 5);
    m_showGridsCheck = new wxCheckBox(this, wxID_ANY, _("show grids"));
    top->Add(m_showGridsCheck, 0, wxALL, 5);

    // The pages need the notebook as their parent, so it exists before the builders run. They also
    // assign the member pointers for every control on the pages, which the Bind calls below rely
    // on.
    m_notebook = new wxNotebook(this, wxID_ANY);
    m_notebook->AddPage(BuildGridPage(m_notebook), _("Grid"), true);
    m_notebook->AddPage(BuildLabelPage(m_notebook), _("Label"));
    top->Add(m_notebook, 1, wxALL | wxEXPAND, 5);

    m_applyButt = new wxButton(this, wxID_ANY, _("Apply"));
    // As the default button, Apply also answers the Enter key.
    m_applyButt->SetDefault();
    top->Add(m_applyButt, 0, wxALL | wxALIGN_RIGHT, 5);
    SetSizer(top);
    // Sizes are computed from the sizer's content, so this has to stay after the last control is
    // added. SetSizeHints then makes the fitted size the panel's minimum.
    top->Fit(this);
    top->SetSizeHints(this);

    // Binding comes after all controls have their starting values, so building the pane does not
    // run the handlers and m_changed stays false.
    m_showGridsCheck->Bind(wxEVT_CHECKBOX, &CCoordSysGridPanel::Onm_showGridsCheckClick, this);
    m_calculateButt->Bind(wxEVT_BUTTON, &CCoordSysGridPanel::OnCalculateClick, this);
    // The braces copy the pointer values at this moment, so each field must already have been
    // created by BuildGridPage. A new number field belongs in this list, or typing in it would not
    // count as a change.
    for (wxTextCtrl* field : {m_rMinText, m_rMaxText, m_hMinText, m_hMaxText, m_eMinText, m_eMaxText, m_rSpacingText,
                              m_hSpacingText, m_eSpacingText})
        field->Bind(wxEVT_TEXT, &CCoordSysGridPanel::OnSettingChanged, this);
    for (wxRadioBox* choice : {m_rePlaneRadio, m_hePlaneRadio, m_rhPlaneRadio, m_rLabelPosHRadio, m_rLabelPosERadio,
                               m_hLabelPosRRadio, m_hLabelPosERadio, m_eLabelPosRRadio, m_eLabelPosHRadio})
        choice->Bind(wxEVT_RADIOBOX, &CCoordSysGridPanel::OnSettingChanged, this);
    // The font picker shares the handler with the three plane pickers, so "Apply to all" reacts to
    // a font colour as well.
    for (wxColourPickerCtrl* picker : {m_reColour, m_heColour, m_rhColour, m_fontColour})
        picker->Bind(wxEVT_COLOURPICKER_CHANGED, &CCoordSysGridPanel::OnColourChanged, this);
    m_showLabelsCheck->Bind(wxEVT_CHECKBOX, &CCoordSysGridPanel::Onm_showLabelsCheckClick, this);
    m_showRLabelsCheck->Bind(wxEVT_CHECKBOX, &CCoordSysGridPanel::Onm_showRLabelsCheckClick, this);
    m_showHLabelsCheck->Bind(wxEVT_CHECKBOX, &CCoordSysGridPanel::Onm_showHLabelsCheckClick, this);
    m_showELabelsCheck->Bind(wxEVT_CHECKBOX, &CCoordSysGridPanel::Onm_showELabelsCheckClick, this);
    for (wxSpinCtrl* spin : {m_fontSizeSpin, m_decPlacesSpin})
        spin->Bind(wxEVT_SPINCTRL, &CCoordSysGridPanel::OnSpinChanged, this);
    m_applyButt->Bind(wxEVT_BUTTON, &CCoordSysGridPanel::Onm_applyButtClick, this);

    // The notebook follows "show grids" (unticked) until the first refresh.
    EnableGridControls();
    // "Show labels" starts unticked too, so the label panel starts disabled. The three axis boxes
    // start ticked, which agrees with their radio boxes being enabled by default, so the axis
    // rules need no call here.
    EnableLabelControls();
}

CCoordSysGridPanel::~CCoordSysGridPanel() = default;

// Fills the page and the grid-related members. It may only read the notebook, since the other
// controls of the pane need not exist yet.
wxPanel* CCoordSysGridPanel::BuildGridPage(wxNotebook* book)
{
    auto* page = new wxPanel(book, wxID_ANY);
    auto* rows = new wxBoxSizer(wxVERTICAL);

    // First row: "Dimensions" and "Spacing".
    auto* first = new wxBoxSizer(wxHORIZONTAL);
    auto* dimBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Dimensions"));
    // Controls inside a static box sizer take the static box as their parent, not the page, which
    // is the nesting wxWidgets recommends.
    wxWindow* dim = dimBox->GetStaticBox();
    // A flex grid sizer fills its cells row by row, so the order of the Add calls is the layout:
    // button, "Minimum" and "Maximum" form the first row, then three rows of label, minimum and
    // maximum follow, 4 x 3 = 12 cells.
    auto* table = new wxFlexGridSizer(4, 3, 2, 2);
    m_calculateButt = new wxButton(dim, wxID_ANY, _("Calculate"));
    table->Add(m_calculateButt, 0, wxALIGN_CENTER_VERTICAL);
    table->Add(new wxStaticText(dim, wxID_ANY, _("Minimum")), 0, wxALIGN_CENTER);
    table->Add(new wxStaticText(dim, wxID_ANY, _("Maximum")), 0, wxALIGN_CENTER);
    // The fields are passed as references to pointers, so the lambda assigns the pane's members
    // themselves. It captures locals by reference and must not outlive this function.
    auto extentRow = [&](const wxString& label, wxTextCtrl*& minField, wxTextCtrl*& maxField) {
        table->Add(new wxStaticText(dim, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        minField = new wxTextCtrl(dim, wxID_ANY);
        maxField = new wxTextCtrl(dim, wxID_ANY);
        // Whole UTM coordinates (seven digits) with sign and decimals.
        fitWidthToText(minField, kWidestCoordinate);
        fitWidthToText(maxField, kWidestCoordinate);
        table->Add(minField, 0, wxEXPAND);
        table->Add(maxField, 0, wxEXPAND);
    };
    extentRow(_("R-Value"), m_rMinText, m_rMaxText);
    extentRow(_("H-Value"), m_hMinText, m_hMaxText);
    extentRow(_("Elevation"), m_eMinText, m_eMaxText);
    dimBox->Add(table, 0, wxALL, 2);
    first->Add(dimBox, 0, wxALL, 2);

    auto* spacingBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Spacing"));
    wxWindow* sp = spacingBox->GetStaticBox();
    auto* spacing = new wxFlexGridSizer(3, 2, 2, 2);
    // Works like extentRow, with one field per row, which fills the 3 x 2 cells.
    auto spacingRow = [&](const wxString& label, wxTextCtrl*& field) {
        spacing->Add(new wxStaticText(sp, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        field = new wxTextCtrl(sp, wxID_ANY);
        fitWidthToText(field, kWidestCoordinate);
        spacing->Add(field, 0, wxEXPAND);
    };
    spacingRow(_("R-Value"), m_rSpacingText);
    spacingRow(_("H-Value"), m_hSpacingText);
    spacingRow(_("Elevation"), m_eSpacingText);
    spacingBox->Add(spacing, 0, wxALL, 2);
    first->Add(spacingBox, 0, wxALL, 2);
    rows->Add(first, 0, wxALL, 0);

    // Second row: "Position" and "Colour".
    auto* second = new wxBoxSizer(wxHORIZONTAL);
    auto* posBox = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Position"));
    wxWindow* pos = posBox->GetStaticBox();
    // The order of the entries is part of the data. ApplySettings passes the selected index
    // unchanged to the grid and stores it in the settings, so "Not shown" is 3 for each plane, and
    // reordering entries would change what stored numbers mean.
    m_rePlaneRadio = radio(pos, _("R-E-Plane"), {_("Back"), _("Front"), _("Both"), _("Not shown")}, 0);
    m_hePlaneRadio = radio(pos, _("H-E-Plane"), {_("Left"), _("Right"), _("Both"), _("Not shown")}, 1);
    m_rhPlaneRadio = radio(pos, _("R-H-Plane"), {_("Bottom"), _("Top"), _("Both"), _("Not shown")}, 0);
    for (wxRadioBox* box : {m_rePlaneRadio, m_hePlaneRadio, m_rhPlaneRadio})
        posBox->Add(box, 0, wxALL, 2);
    second->Add(posBox, 0, wxALL, 2);

    auto* colourBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Colour"));
    wxWindow* col = colourBox->GetStaticBox();
    // White is only a starting colour; UpdateFromGrid replaces it with the grid's own plane
    // colours.
    m_reColour = pickerRow(col, colourBox, *wxWHITE, _("R-E-Plane"));
    m_heColour = pickerRow(col, colourBox, *wxWHITE, _("H-E-Plane"));
    m_rhColour = pickerRow(col, colourBox, *wxWHITE, _("R-H-Plane"));
    m_applyAllCheck = new wxCheckBox(col, wxID_ANY, _("Apply to all"));
    colourBox->Add(m_applyAllCheck, 0, wxALL, 2);
    second->Add(colourBox, 0, wxALL, 2);
    rows->Add(second, 0, wxALL, 0);

    page->SetSizer(rows);
    rows->Fit(page);
    return page;
}

// Fills the page and the label-related members. "Show labels" sits directly on the page while
// everything it governs sits on m_labelPanel, so the panel can be disabled as a whole and the
// check box stays clickable.
wxPanel* CCoordSysGridPanel::BuildLabelPage(wxNotebook* book)
{
    auto* page = new wxPanel(book, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_showLabelsCheck = new wxCheckBox(page, wxID_ANY, _("Show labels"));
    sizer->Add(m_showLabelsCheck, 0, wxALL, 5);

    m_labelPanel = new wxPanel(page, wxID_ANY);
    auto* labelSizer = new wxBoxSizer(wxVERTICAL);
    auto* axes = new wxBoxSizer(wxHORIZONTAL);
    // Builds one axis group and hands its three controls back through the pointer references. Both
    // radio boxes start at entry 0.
    auto axisGroup = [&](const wxString& title, wxCheckBox*& show, wxRadioBox*& first, const wxString& firstLabel,
                         std::initializer_list<wxString> firstEntries, wxRadioBox*& second,
                         const wxString& secondLabel, std::initializer_list<wxString> secondEntries) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, m_labelPanel, title);
        wxWindow* parent = box->GetStaticBox();
        show = new wxCheckBox(parent, wxID_ANY, _("show"));
        show->SetValue(true);
        box->Add(show, 0, wxALL, 2);
        first = radio(parent, firstLabel, firstEntries, 0);
        second = radio(parent, secondLabel, secondEntries, 0);
        box->Add(first, 0, wxALL | wxEXPAND, 2);
        box->Add(second, 0, wxALL | wxEXPAND, 2);
        axes->Add(box, 0, wxALL, 2);
    };
    // These indices are stored too: 0 is the first entry and 1 the second, so "Front" and "Back"
    // have to keep their order.
    axisGroup(_("R-values"), m_showRLabelsCheck, m_rLabelPosHRadio, _("Position H"), {_("Front"), _("Back")},
              m_rLabelPosERadio, _("Position E"), {_("Top"), _("Bottom")});
    // The trailing blanks belong to the text that _() looks up, so trimming them would also change
    // the translation key.
    axisGroup(_("H-values"), m_showHLabelsCheck, m_hLabelPosRRadio, _("Position R"), {_("Left"), _("Right     ")},
              m_hLabelPosERadio, _("Position E"), {_("Top"), _("Bottom")});
    axisGroup(_("Elevation"), m_showELabelsCheck, m_eLabelPosRRadio, _("Position R"), {_("Left"), _("Right")},
              m_eLabelPosHRadio, _("Position H"), {_("Front"), _("Back")});
    labelSizer->Add(axes, 0, wxALL, 0);

    auto* commonBox = new wxStaticBoxSizer(wxHORIZONTAL, m_labelPanel, _("Common"));
    wxWindow* common = commonBox->GetStaticBox();
    m_fontColour = new wxColourPickerCtrl(common, wxID_ANY, *wxBLACK);
    commonBox->Add(m_fontColour, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    commonBox->Add(new wxStaticText(common, wxID_ANY, _("Font colour")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    commonBox->Add(new wxStaticText(common, wxID_ANY, _("Font size")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    // The range is 6 to 24. The starting value 10 is given twice, as the text shown and as the
    // initial number, and the two should agree.
    m_fontSizeSpin = new wxSpinCtrl(common, wxID_ANY, wxS("10"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 6,
                                    24, 10);
    commonBox->Add(m_fontSizeSpin, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    commonBox->Add(new wxStaticText(common, wxID_ANY, _("px")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    commonBox->Add(new wxStaticText(common, wxID_ANY, _("decimal places")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    // Allows 0 to 8 decimal places and starts at 2.
    m_decPlacesSpin = new wxSpinCtrl(common, wxID_ANY, wxS("2"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                                     8, 2);
    commonBox->Add(m_decPlacesSpin, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    labelSizer->Add(commonBox, 0, wxALL | wxEXPAND, 2);
    m_labelPanel->SetSizer(labelSizer);
    labelSizer->Fit(m_labelPanel);

    sizer->Add(m_labelPanel, 0, wxALL, 0);
    page->SetSizer(sizer);
    sizer->Fit(page);
    return page;
}

// ----- enable rules -----

void CCoordSysGridPanel::EnableGridControls()
{
    // Disabling the notebook disables both pages with it. wxWidgets keeps each child's own enabled
    // state, so ticking "show grids" again brings back the label and axis states as they were.
    m_notebook->Enable(m_showGridsCheck->GetValue());
    m_notebook->Refresh();
}

void CCoordSysGridPanel::EnableLabelControls()
{
    // The axis rules stay in force underneath: an axis whose "show" box is unticked keeps its
    // radio boxes disabled when the panel is enabled again.
    m_labelPanel->Enable(m_showLabelsCheck->GetValue());
    m_labelPanel->Layout();
}

void CCoordSysGridPanel::EnableRLabelControls()
{
    // Only the two position choices follow the check box, which itself stays enabled so that the
    // axis can be switched on again.
    m_rLabelPosHRadio->Enable(m_showRLabelsCheck->GetValue());
    m_rLabelPosERadio->Enable(m_showRLabelsCheck->GetValue());
}

void CCoordSysGridPanel::EnableHLabelControls()
{
    m_hLabelPosRRadio->Enable(m_showHLabelsCheck->GetValue());
    m_hLabelPosERadio->Enable(m_showHLabelsCheck->GetValue());
}

void CCoordSysGridPanel::EnableELabelControls()
{
    m_eLabelPosRRadio->Enable(m_showELabelsCheck->GetValue());
    m_eLabelPosHRadio->Enable(m_showELabelsCheck->GetValue());
}

// ----- handlers -----

void CCoordSysGridPanel::Onm_applyButtClick(wxCommandEvent&)
{
    // With no recorded change the grid is not rebuilt and the project is not marked as modified.
    if (!m_changed)
        return;
    ApplySettings();
    if (m_project)
        m_project->setModified(true);
}

void CCoordSysGridPanel::OnCalculateClick(wxCommandEvent&) { CalculateFromData(); }

void CCoordSysGridPanel::Onm_showGridsCheckClick(wxCommandEvent&)
{
    // Setting a check box from code sends no event, so this handler runs for user clicks only.
    // Code that sets the box, such as ToggleGrid, has to call the enable rule itself.
    EnableGridControls();
    m_changed = true;
}

void CCoordSysGridPanel::Onm_showLabelsCheckClick(wxCommandEvent&)
{
    EnableLabelControls();
    m_changed = true;
}

void CCoordSysGridPanel::Onm_showRLabelsCheckClick(wxCommandEvent&)
{
    EnableRLabelControls();
    m_changed = true;
}

void CCoordSysGridPanel::Onm_showHLabelsCheckClick(wxCommandEvent&)
{
    EnableHLabelControls();
    m_changed = true;
}

void CCoordSysGridPanel::Onm_showELabelsCheckClick(wxCommandEvent&)
{
    EnableELabelControls();
    m_changed = true;
}

// The pane fills its number fields with ChangeValue, which sends no text event, so only typing
// reaches this handler and a refresh does not count as a change.
void CCoordSysGridPanel::OnSettingChanged(wxCommandEvent&) { m_changed = true; }

void CCoordSysGridPanel::OnSpinChanged(wxSpinEvent&) { m_changed = true; }

void CCoordSysGridPanel::OnColourChanged(wxColourPickerEvent& event)
{
    // Set before the early return, so a single picker's change counts even with "Apply to all"
    // unticked.
    m_changed = true;
    if (!m_applyAllCheck->GetValue())
        return;
    // SetColour sends no change event, so copying the colour does not call this handler again. The
    // font picker is left out and keeps its own colour.
    for (wxColourPickerCtrl* picker : {m_reColour, m_heColour, m_rhColour})
        picker->SetColour(event.GetColour());
}

void CCoordSysGridPanel::SetProject(CProject* project)
{
    // Stored before registering, so a notification would already find the new project. With null,
    // World() falls back to a default world frame.
    m_project = project;
    if (project)
        project->addObserver(this);
}

void CCoordSysGridPanel::projectChanged(const ProjectEvent& event)
{
    // Other kinds of event leave the controls alone, and with them any edits not yet applied. The
    // four accepted kinds refill every control and clear m_changed, which discards such edits.
    if (event.kind != ProjectEvent::Kind::ReferenceSet && event.kind != ProjectEvent::Kind::Opened &&
        event.kind != ProjectEvent::Kind::Emptied && event.kind != ProjectEvent::Kind::SceneBoxChanged)
        return;
    // The fields show the grid's extent in world coordinates (an import
    // may have moved it).
    if (m_grid)
        UpdateFromGrid();
}
