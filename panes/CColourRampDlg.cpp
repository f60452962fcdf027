/*
 * Lets the user colour one grid, mesh or layer, either flat or by a ramp over its elevation range.
 * Loading turns the target's box and colouring into a working list of entries, the handlers edit
 * that list, and applying checks it, builds a working ramp and hands the result to the target.
 * Three flags steer this: changed says there is something to apply, created says the preview
 * matches the entries, and applied tells the caller that the target was touched. An edit of the
 * entries clears created, so the preview has to be rebuilt before the ramp is accepted. SetTarget
 * comes before LoadTarget, and loading clears the flags last.
 */
#include "panes/CColourRampDlg.h"

#include <algorithm>
#include <cmath>

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include "model/CBoundingBox.h"
#include "model/CConfiguration.h"
#include "model/CGrid.h"
#include "model/CStringMod.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "projectfile/ProjectFileValues.h"
#include "model/WxUtf8.h"

// The events are bound on the dialog by these ids. The two choices send the same event type, as do
// the two colour pickers, so the id is what leads each to its own handler.
const long CColourRampDlg::ID_RADIOBOX1 = wxNewId();
const long CColourRampDlg::ID_COLOURPICKERCTRL1 = wxNewId();
const long CColourRampDlg::ID_SPINCTRL1 = wxNewId();
const long CColourRampDlg::ID_CHOICE1 = wxNewId();
const long CColourRampDlg::ID_CHOICE2 = wxNewId();
const long CColourRampDlg::ID_COLOURPICKERCTRL2 = wxNewId();
const long CColourRampDlg::ID_TEXTCTRL1 = wxNewId();
const long CColourRampDlg::ID_LISTCTRL1 = wxNewId();
const long CColourRampDlg::ID_BUTTON1 = wxNewId();
const long CColourRampDlg::ID_BUTTON2 = wxNewId();
const long CColourRampDlg::ID_BUTTON3 = wxNewId();
const long CColourRampDlg::ID_BUTTON4 = wxNewId();

namespace
{
const int SPIN_MIN = 2;
const int SPIN_MAX = 100;

// The ramp's colours as the toolkit's colours and back (opaque).
wxColour toWx(const RampColour& c)
{
    return wxColour(c.r, c.g, c.b);
}

RampColour toRamp(const wxColour& c)
{
    return RampColour{c.Red(), c.Green(), c.Blue()};
}

// Channel c of row i of a gradient from a to b over 'rows' rows, computed in
// floating point and cut toward zero.
unsigned char channelStep(int i, int a, int b, double rows)
{
    // The product is taken in whole numbers and divided in floating point, so no step is lost to
    // integer division. From 255 to 0 over 16 rows, step 1 is -255 / 16 + 255 = 239.06, cut to
    // 239.
    const double v = std::trunc(i * (b - a) / rows + a);
    return static_cast<unsigned char>(std::clamp(v, 0.0, 255.0));
}

// A picture 'width' pixels wide whose rows run from colour a (row 0) towards
// colour b: row y >= 1 is step y - 1 of 'rows' steps.
wxBitmap gradientRows(const wxColour& a, const wxColour& b, int width, int rows)
{
    wxImage img(width, rows);
    // Rows 0 and 1 both show colour a, because row 1 is step 0. Colour b itself is not reached:
    // white to black over 16 rows ends at step 14, which is 31.875, cut to 31.
    for (int y = 0; y < rows; ++y)
    {
        unsigned char r = a.Red(), g = a.Green(), bl = a.Blue();
        if (y > 0)
        {
            r = channelStep(y - 1, a.Red(), b.Red(), rows);
            g = channelStep(y - 1, a.Green(), b.Green(), rows);
            bl = channelStep(y - 1, a.Blue(), b.Blue(), rows);
        }
        for (int x = 0; x < width; ++x)
            img.SetRGB(x, y, r, g, bl);
    }
    return wxBitmap(img);
}

// The value field and the preview rows both take their text from here, so an elevation reads the
// same in both places.
wxString valueText(double value) { return CStringMod::doubleToString(value, 4); }

// A list longer than the spin control can show is displayed as 100; the list itself is not
// shortened. The clamp works on size_t so that a large count is limited before it is narrowed to
// int.
int spinValueFor(size_t entries) { return static_cast<int>(std::clamp<size_t>(entries, SPIN_MIN, SPIN_MAX)); }
} // namespace

// The image list takes its size from the strip constants, the same ones MakeStrip uses; the two
// must stay equal for the strips to fit the list.
CColourRampDlg::CColourRampDlg(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : m_previewImages(STRIP_WIDTH, STRIP_HEIGHT, false)
{
    Create(parent, id, _("Colour settings"), pos, size, wxDEFAULT_DIALOG_STYLE, wxS("wxID_ANY"));

    const int grow = wxALL | wxEXPAND;
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    const wxString modes[] = {_("Single colour"), _("Gradient colour")};
    m_modeRadio = new wxRadioBox(this, ID_RADIOBOX1, _("Mode"), wxDefaultPosition, wxDefaultSize, 2, modes, 1,
                                 wxRA_SPECIFY_COLS, wxDefaultValidator, wxS("ID_RADIOBOX1"));
    m_modeRadio->SetSelection(MODE_SINGLE);
    modeRow->Add(m_modeRadio, 0, grow, 5);
    auto* singleBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Single colour"));
    m_singleColourPicker = new wxColourPickerCtrl(this, ID_COLOURPICKERCTRL1, *wxBLACK, wxDefaultPosition,
                                                  wxDefaultSize, 0, wxDefaultValidator, wxS("ID_COLOURPICKERCTRL1"));
    singleBox->Add(m_singleColourPicker, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    modeRow->Add(singleBox, 1, grow, 5);
    top->Add(modeRow, 0, grow, 0);

    auto* gradientBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Gradient colour"));
    auto* countRow = new wxBoxSizer(wxHORIZONTAL);
    countRow->Add(new wxStaticText(this, wxID_ANY, _("No. of colours")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_colourCountSpin = new wxSpinCtrl(this, ID_SPINCTRL1, wxS("2"), wxDefaultPosition, wxSize(50, -1), wxSP_ARROW_KEYS, SPIN_MIN,
                                       SPIN_MAX, 2, wxS("ID_SPINCTRL1"));
    countRow->Add(m_colourCountSpin, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_presetChoice = new wxChoice(this, ID_CHOICE1, wxDefaultPosition, wxSize(100, -1), 0, nullptr, 0,
                                  wxDefaultValidator, wxS("ID_CHOICE1"));
    countRow->Add(m_presetChoice, 1, grow, 5);
    gradientBox->Add(countRow, 0, wxEXPAND, 0);

    auto* entryRow = new wxBoxSizer(wxHORIZONTAL);
    m_entryChoice = new wxChoice(this, ID_CHOICE2, wxDefaultPosition, wxSize(100, -1), 0, nullptr, 0,
                                 wxDefaultValidator, wxS("ID_CHOICE2"));
    entryRow->Add(m_entryChoice, 1, grow, 5);
    m_entryColourPicker = new wxColourPickerCtrl(this, ID_COLOURPICKERCTRL2, *wxBLACK, wxDefaultPosition,
                                                 wxDefaultSize, 0, wxDefaultValidator, wxS("ID_COLOURPICKERCTRL2"));
    entryRow->Add(m_entryColourPicker, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    gradientBox->Add(entryRow, 0, wxEXPAND, 0);

    // Only the characters of a decimal number can be typed.
    wxTextValidator numeric(wxFILTER_INCLUDE_CHAR_LIST);
    numeric.SetCharIncludes(wxS("0123456789.,+-eE"));
    m_valueText = new wxTextCtrl(this, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, numeric,
                                 wxS("ID_TEXTCTRL1"));
    gradientBox->Add(m_valueText, 0, grow, 5);

    auto* previewRow = new wxBoxSizer(wxHORIZONTAL);
    m_previewList = new wxListCtrl(this, ID_LISTCTRL1, wxDefaultPosition, wxSize(150, 250),
                                   wxLC_REPORT | wxLC_NO_HEADER, wxDefaultValidator, wxS("ID_LISTCTRL1"));
    previewRow->Add(m_previewList, 1, grow, 5);
    m_createButt = new wxButton(this, ID_BUTTON1, _("Create"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("ID_BUTTON1"));
    previewRow->Add(m_createButt, 0, wxALL | wxALIGN_TOP, 5);
    gradientBox->Add(previewRow, 1, wxEXPAND, 0);
    top->Add(gradientBox, 1, grow, 5);

    // The buttons are 45 pixels wide, or as wide as the theme needs for
    // their labels (a narrower GTK button cuts its label off).
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_applyButt = new wxButton(this, ID_BUTTON2, _("Apply"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, wxS("ID_BUTTON2"));
    m_okButt = new wxButton(this, ID_BUTTON3, _("Ok"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            wxS("ID_BUTTON3"));
    m_cancelButt = new wxButton(this, ID_BUTTON4, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("ID_BUTTON4"));
    for (wxButton* button : {m_applyButt, m_okButt, m_cancelButt})
    {
        button->SetMinSize(wxSize(std::max(45, button->GetBestSize().x), -1));
        buttons->Add(button, 0, wxALL, 5);
    }
    top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 0);
    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);

    // Binding waits until all controls exist, so no handler can run while one of the control
    // pointers it uses is still null.
    Bind(wxEVT_RADIOBOX, &CColourRampDlg::Onm_modeRadioSelect, this, ID_RADIOBOX1);
    Bind(wxEVT_COLOURPICKER_CHANGED, &CColourRampDlg::Onm_singleColourPickerChanged, this, ID_COLOURPICKERCTRL1);
    Bind(wxEVT_SPINCTRL, &CColourRampDlg::Onm_colourCountSpinChange, this, ID_SPINCTRL1);
    Bind(wxEVT_CHOICE, &CColourRampDlg::Onm_presetChoiceSelect, this, ID_CHOICE1);
    Bind(wxEVT_CHOICE, &CColourRampDlg::Onm_entryChoiceSelect, this, ID_CHOICE2);
    Bind(wxEVT_COLOURPICKER_CHANGED, &CColourRampDlg::Onm_entryColourPickerChanged, this, ID_COLOURPICKERCTRL2);
    Bind(wxEVT_TEXT, &CColourRampDlg::Onm_valueTextText, this, ID_TEXTCTRL1);
    Bind(wxEVT_BUTTON, &CColourRampDlg::Onm_createButtClick, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &CColourRampDlg::Onm_applyButtClick, this, ID_BUTTON2);
    Bind(wxEVT_BUTTON, &CColourRampDlg::Onm_okButtClick, this, ID_BUTTON3);
    Bind(wxEVT_BUTTON, &CColourRampDlg::Onm_cancelButtClick, this, ID_BUTTON4);

    // The entry list is still empty here, so this call creates the two starting entries, white at
    // 0 and black at 100. It must come before FillEntryChoice, which adds one name per entry.
    SetValueRange(0.0, 100.0);
    FillEntryChoice();
    // SetImageList leaves the ownership with the dialog, unlike AssignImageList; the list is a
    // member and must not be deleted by the control.
    m_previewList->SetImageList(&m_previewImages, wxIMAGE_LIST_SMALL);
    m_previewList->InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT, 130);
    UpdateControls();
}

// Members are destroyed before the wxWindow base destroys the child controls, so the preview list
// outlives m_previewImages for a moment.
CColourRampDlg::~CColourRampDlg()
{
    // The preview list must not reach for the image list while it goes.
    m_previewList->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

// ----- wiring and loading -----

void CColourRampDlg::SetConfiguration(CConfiguration* config)
{
    // The pointer is kept, not owned, and the presets are read through it again later, so the
    // configuration has to outlive its use here. The choice holds "Custom" at index 0 and preset i
    // at index i + 1; ChosenPreset, LoadColouring and the preset handler all depend on that shift.
    // Without a configuration "Custom" is the sole item.
    m_config = config;
    m_presetChoice->Clear();
    m_presetChoice->Append(_("Custom"));
    if (m_config)
        for (const CRampPreset& preset : m_config->rampPresets)
            m_presetChoice->Append(preset.name);
    m_presetChoice->SetSelection(wxNOT_FOUND);
    // The choice shows the longest preset name in full: it was sized for
    // the names it held when the dialog was laid out (none).
    m_presetChoice->InvalidateBestSize();
    m_presetChoice->SetMinSize(wxSize(std::max(100, m_presetChoice->GetBestSize().x), -1));
    // The wider choice can raise the smallest size the layout needs, so the dialog's size limits
    // are worked out again.
    GetSizer()->SetSizeHints(this);
}

// Stores the pointers without owning them and loads nothing; the target must stay alive until
// applying is over. Loading prefers a layer to a mesh while applying prefers a mesh to a layer,
// which is why no more than one may be set.
void CColourRampDlg::SetTarget(CGrid* grid, CTriangleMesh* mesh, CTriangleLayer* layer)
{
    m_grid = grid;
    m_mesh = mesh;
    m_layer = layer;
}

void CColourRampDlg::LoadTarget()
{
    // Every showing opens on the target's own colouring and elevation range,
    // whatever an earlier showing for another object left in the dialog. A
    // mesh is coloured as a whole: its first layer stands for the colouring,
    // the whole mesh for the range.
    const CTriangleLayer* colouring = m_layer;
    // A mesh without layers leaves this null and ends in the last branch below: single colour
    // black, no preset, and the default entries over the mesh's range.
    if (!m_grid && !m_layer && m_mesh && !m_mesh->layers.empty())
        colouring = m_mesh->layers.front();
    if (m_grid)
        LoadColouring(m_grid->box, m_grid->perVertexColour, m_grid->presetID, m_grid->colourRamp, m_grid->r,
                      m_grid->g, m_grid->b);
    else if (colouring)
        LoadColouring(m_layer ? m_layer->boundingBox : m_mesh->boundingBox, colouring->perVertexColour,
                      colouring->rampPresetId, colouring->colourRamp, colouring->colour[0], colouring->colour[1],
                      colouring->colour[2]);
    else if (m_mesh)
        LoadColouring(m_mesh->boundingBox, false, -1, CColourRamp(), 0, 0, 0);
    // The flags are cleared after loading because ApplyPreset, which LoadColouring may call, sets
    // changed and created. With created false, a loaded ramp needs Create or a preset choice
    // before it can be applied, although its preview is already filled.
    m_applied = false;
    m_changed = false;
    m_created = false;
    // This has to follow the loading: the UpdateControls call inside ApplyPreset runs before the
    // mode radio has been set for the new target.
    UpdateControls();
}

void CColourRampDlg::LoadColouring(const CBoundingBox& box, bool byRamp, int presetId, const CColourRamp& ownRamp,
                                   int r, int g, int b)
{
    // The entries start afresh over the object's range: white at its lowest
    // elevation, black at its highest, unless the object has a ramp of its
    // own or a preset.
    m_entries.clear();
    // The list was emptied first so that this call builds two fresh entries instead of moving the
    // ends of the old ones. The limits are the box heights plus its vertical offset: offset 200
    // with heights -5 to 30 gives 195 to 230.
    SetValueRange(box.getVerticalOffset() + box.minimum.y, box.getVerticalOffset() + box.maximum.y);
    // A preset number the current preset list does not hold (a project
    // saved with other presets) falls back to the object's own ramp.
    const bool presetKnown =
        byRamp && m_config && presetId >= 0 && static_cast<size_t>(presetId) < m_config->rampPresets.size();
    // ApplyPreset does not touch the preset choice, so the selection is set here, one further on
    // because of "Custom". The sign of the preset number is tested before the cast, since -1 as
    // size_t would be huge.
    if (presetKnown)
    {
        ApplyPreset(presetId);
        m_presetChoice->SetSelection(presetId + 1);
    }
    else
    {
        // The object's own stops are loaded even when it is shown in a single colour, so they are
        // there when the user switches to gradient mode. They keep their stored elevations unless
        // there is just one stop.
        if (!ownRamp.getStops().empty())
        {
            m_entries = ownRamp.getStops();
            EnsureTwoEntries();
        }
        FillEntryChoice();
        m_entryChoice->SetSelection(0);
        ShowEntry(0);
        CreateEntries();
        m_presetChoice->SetSelection(0);
    }
    m_colourCountSpin->SetValue(spinValueFor(m_entries.size()));
    m_modeRadio->SetSelection(byRamp ? MODE_GRADIENT : MODE_SINGLE);
    m_singleColourPicker->SetColour(wxColour(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                             static_cast<unsigned char>(b)));
}

// ----- entries -----

void CColourRampDlg::SetValueRange(double minimum, double maximum)
{
    m_minValue = minimum;
    m_maxValue = maximum;
    if (m_entries.empty())
    {
        ColourStop low;
        low.colour = RampColour{255, 255, 255};
        low.value = minimum;
        ColourStop high;
        high.colour = RampColour{0, 0, 0};
        high.value = maximum;
        m_entries = {low, high};
        RenumberEntries();
        return;
    }
    // Inner entries keep their values, so a new range can leave them out of order. Entries at 0,
    // 50 and 100 set to the range 60 to 90 become 60, 50 and 90; ValidateEntries reports that when
    // the ramp is applied.
    m_entries.front().value = minimum;
    m_entries.back().value = maximum;
}

// Keeps the rule that at least two entries exist, on which the spin handler relies when it reads
// the last two by index. A single stop at 40 in a range of 0 to 100 becomes two stops of its
// colour, at 0 and at 100.
void CColourRampDlg::EnsureTwoEntries()
{
    if (m_entries.empty())
        SetValueRange(m_minValue, m_maxValue);
    else if (m_entries.size() == 1)
    {
        // One stop colours the whole range in its colour.
        m_entries.front().value = m_minValue;
        ColourStop top = m_entries.front();
        top.value = m_maxValue;
        m_entries.push_back(top);
    }
    RenumberEntries();
}

// The position field repeats the index in the list, so it must be rewritten after an insert or
// erase has shifted the later entries.
void CColourRampDlg::RenumberEntries()
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i].position = static_cast<int>(i);
}

// Clearing the choice also drops its selection, so a caller that wants an entry shown has to
// select it afterwards. The constructor does not, and the mode handler makes up for it.
void CColourRampDlg::FillEntryChoice()
{
    m_entryChoice->Clear();
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_entryChoice->Append(wxString::Format(_("Colour %d"), static_cast<int>(i + 1)));
}

void CColourRampDlg::ShowEntry(int k)
{
    if (k < 0 || static_cast<size_t>(k) >= m_entries.size())
        return;
    m_entryColourPicker->SetColour(toWx(m_entries[k].colour));
    // ChangeValue sends no text event, whereas SetValue would. That event would run
    // Onm_valueTextText, which marks the dialog changed, clears created and turns the preset into
    // "Custom" merely because an entry was displayed.
    m_valueText->ChangeValue(valueText(m_entries[k].value));
}

// The index is checked before the entries are cleared, so a bad one leaves the current list
// intact. A preset without stops ends up as the white and black pair made by EnsureTwoEntries.
void CColourRampDlg::ApplyPreset(int i)
{
    if (!m_config || i < 0 || static_cast<size_t>(i) >= m_config->rampPresets.size())
        return;
    const CRampPreset& preset = m_config->rampPresets[static_cast<size_t>(i)];
    const double range = std::fabs(m_maxValue - m_minValue);
    m_entries.clear();
    for (const PresetStop& s : preset.stops)
    {
        ColourStop entry;
        entry.colour = RampColour{static_cast<unsigned char>(s.r & 0xff), static_cast<unsigned char>(s.g & 0xff),
                                  static_cast<unsigned char>(s.b & 0xff)};
        // A preset stop's value is a percentage of the range, which lets one preset fit objects of
        // different heights. For a range of 195 to 230, a stop at 50 lands at 35 * 50 / 100 + 195
        // = 212.5.
        entry.value = range * s.val / 100.0 + m_minValue;
        m_entries.push_back(entry);
    }
    EnsureTwoEntries();
    FillEntryChoice();
    m_entryChoice->SetSelection(0);
    ShowEntry(0);
    CreateEntries();
    // The preview has just been built from these entries, so a preset can be applied without
    // pressing Create.
    m_created = true;
    m_changed = true;
    // The spin control counts the entries of the preset from now on, so that
    // one step up or down adds or removes exactly one entry.
    m_colourCountSpin->SetValue(spinValueFor(m_entries.size()));
    UpdateControls();
}

// Fills the list with value rows and strip rows in turn: three entries give five rows, value,
// strip, value, strip, value. It leaves the created flag to its callers, because loading also
// builds a preview.
void CColourRampDlg::CreateEntries()
{
    // The rows go before the images so that no row refers to an image already removed. Emptying
    // both makes the new image indexes start again at 0.
    m_previewList->DeleteAllItems();
    m_previewImages.RemoveAll();
    long row = 0;
    for (size_t k = 0; k + 1 < m_entries.size(); ++k)
    {
        m_previewList->InsertItem(row++, valueText(m_entries[k].value), -1);
        const int image = m_previewImages.Add(MakeStrip(toWx(m_entries[k].colour), toWx(m_entries[k + 1].colour)));
        m_previewList->InsertItem(row++, wxEmptyString, image);
    }
    if (!m_entries.empty())
    {
        m_previewList->InsertItem(row, valueText(m_entries.back().value), -1);
        // The swatch blends the first and last colours alone; colours in between do not show in
        // it.
        m_swatch = InterpolateSwatchColours(toWx(m_entries.front().colour), toWx(m_entries.back().colour));
    }
}

// ----- controls -----

void CColourRampDlg::UpdateControls()
{
    const bool gradient = m_modeRadio->GetSelection() == MODE_GRADIENT;
    m_singleColourPicker->Enable(!gradient);
    // The list type is spelled out because the controls are pointers to different classes, from
    // which no common type could be deduced.
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_colourCountSpin, m_presetChoice, m_entryChoice,
                                                        m_entryColourPicker, m_valueText, m_previewList,
                                                        m_createButt})
        w->Enable(gradient);
}

void CColourRampDlg::Onm_modeRadioSelect(wxCommandEvent&)
{
    UpdateControls();
    // Switching the mode counts as a change by itself, so the target can be recoloured without
    // touching a picker.
    m_changed = true;
    if (m_modeRadio->GetSelection() != MODE_GRADIENT)
        return;
    // Nothing is selected after construction, and a dialog that has not been loaded would
    // otherwise show an empty entry and no preset here.
    if (m_entryChoice->GetSelection() == wxNOT_FOUND)
    {
        m_entryChoice->SetSelection(0);
        ShowEntry(0);
    }
    if (m_presetChoice->GetSelection() == wxNOT_FOUND)
        m_presetChoice->SetSelection(0);
}

void CColourRampDlg::Onm_singleColourPickerChanged(wxColourPickerEvent&) { m_changed = true; }

void CColourRampDlg::Onm_entryChoiceSelect(wxCommandEvent&)
{
    const int k = m_entryChoice->GetSelection();
    if (k == wxNOT_FOUND)
        return;
    // The first and last entries are tied to the ends of the value range, so just the inner ones
    // can be typed over. With three entries that is the second; with two there is none.
    m_valueText->Enable(k > 0 && static_cast<size_t>(k) + 1 < m_entries.size());
    ShowEntry(k);
}

void CColourRampDlg::Onm_entryColourPickerChanged(wxColourPickerEvent&)
{
    const int k = m_entryChoice->GetSelection();
    if (k == wxNOT_FOUND || static_cast<size_t>(k) >= m_entries.size())
        return;
    m_entries[k].colour = toRamp(m_entryColourPicker->GetColour());
    // An edited preset is no longer that preset. Selecting "Custom" makes ChosenPreset return -1,
    // so the target does not store a preset number that its colours do not match.
    m_presetChoice->SetSelection(0);
    m_changed = true;
    // The preview and the swatch still show the old colour, so applying is refused until Create
    // rebuilds them.
    m_created = false;
}

// Runs at each keystroke, so half-typed text such as a lone minus sign is normal here. Even such
// text marks the dialog changed and the preview out of date.
void CColourRampDlg::Onm_valueTextText(wxCommandEvent&)
{
    const int k = m_entryChoice->GetSelection();
    if (k == wxNOT_FOUND || static_cast<size_t>(k) >= m_entries.size())
        return;
    // The number at the start of the text; text without one (or a number
    // out of range) leaves the value as it was.
    double value = 0.0;
    if (ProjectFileValues::parseReal(m_valueText->GetValue(), value))
        m_entries[k].value = value;
    m_presetChoice->SetSelection(0);
    m_changed = true;
    m_created = false;
}

void CColourRampDlg::Onm_colourCountSpinChange(wxSpinEvent&)
{
    const size_t wanted = static_cast<size_t>(std::max(m_colourCountSpin->GetValue(), SPIN_MIN));
    const size_t count = m_entries.size();
    // One event adds or removes a single entry, however far the number jumps: typing 5 with two
    // entries gives three, and the spin control is then set back to 3.
    if (wanted > count)
    {
        // A white entry halfway between the last two, so the ramp still rises.
        ColourStop added;
        added.colour = RampColour{255, 255, 255};
        // The new entry goes in front of the last one, which therefore keeps the top of the range.
        // From 0 and 100 the first addition lands at 50 and the next at 75.
        added.value = (m_entries[count - 2].value + m_entries[count - 1].value) / 2.0;
        m_entries.insert(m_entries.end() - 1, added);
    }
    else if (wanted < count && count > 2)
        m_entries.erase(m_entries.end() - 2);
    RenumberEntries();
    m_colourCountSpin->SetValue(spinValueFor(m_entries.size()));
    m_presetChoice->SetSelection(0);
    m_changed = true;
    m_created = false;
    FillEntryChoice();
    const int last = static_cast<int>(m_entries.size()) - 1;
    m_entryChoice->SetSelection(last);
    ShowEntry(last);
}

void CColourRampDlg::Onm_presetChoiceSelect(wxCommandEvent&)
{
    // "Custom" names no preset: the entries stay as they are.
    const int p = m_presetChoice->GetSelection();
    // The test also passes over wxNOT_FOUND, which is -1.
    if (p >= 1)
        ApplyPreset(p - 1);
}

void CColourRampDlg::Onm_createButtClick(wxCommandEvent&)
{
    CreateEntries();
    // The changed flag is left alone: rebuilding the preview alters no entry, and the handlers
    // that do alter one have already set it.
    m_created = true;
}

// ----- applying -----

int CColourRampDlg::ChosenPreset() const
{
    const int p = m_presetChoice->GetSelection();
    // The index is checked against the present preset list because the choice holds the names as
    // they were when SetConfiguration filled it.
    if (p < 1 || !m_config || static_cast<size_t>(p - 1) >= m_config->rampPresets.size())
        return -1;
    return p - 1;
}

wxString CColourRampDlg::ValidateEntries() const
{
    wxString text;
    if (!m_created)
        text += _("Colour ramp was not created.\n");
    if (m_entries.size() >= 2)
    {
        for (size_t e = 1; e < m_entries.size(); ++e)
        {
            const int number = static_cast<int>(e + 1);
            // The second entry is compared with the lower limit of the range instead of the first
            // entry's value.
            const double previous = e == 1 ? m_minValue : m_entries[e - 1].value;
            // Writing the test as a negated "less than" also rejects equal values and values that
            // are not numbers. A swapped inner pair is reported from both sides: 0, 60, 40, 100
            // gives one line for colour 2 and one for colour 3.
            if (!(previous < m_entries[e].value))
                text += wxString::Format(_("Error in colour %d: Value must be higher then the previous one.\n"),
                                         number);
            if (e + 1 < m_entries.size() && !(m_entries[e].value < m_entries[e + 1].value))
                text += wxString::Format(_("Error in colour %d: Value must be smaller then the next one.\n"),
                                         number);
        }
    }
    // The colour tables grow with the span of the values; a span that would
    // need millions of colours is refused rather than built.
    const long long entries = CColourRamp::tableEntriesFor(m_entries, m_workRamp.getSteps());
    // The span is complained about just when the other checks have passed. A negative count is
    // refused like one above the limit.
    if (text.empty() && (entries < 0 || entries > CColourRamp::MAX_TABLE_ENTRIES))
        text += _("The values of the colour ramp span too wide a range.\n");
    return text;
}

// False can mean three things: nothing had changed, the entries were refused, or there was no
// target. The changed flag tells them apart afterwards, since it stays set when the entries were
// refused; the OK handler relies on that.
bool CColourRampDlg::ApplyRamp()
{
    if (!m_changed)
        return false;
    const bool byRamp = m_modeRadio->GetSelection() == MODE_GRADIENT;
    if (byRamp)
    {
        const wxString complaints = ValidateEntries();
        if (!complaints.empty())
        {
            wxMessageBox(complaints, _("Error"), wxOK | wxICON_ERROR | wxCENTRE, this);
            return false;
        }
        m_workRamp.setStops(m_entries);
        m_workRamp.createGradient();
    }
    if (!m_grid && !m_mesh && !m_layer)
    {
        // Nothing to colour: the edit is taken as done.
        m_changed = false;
        return false;
    }
    ApplyToTarget(byRamp);
    m_changed = false;
    // Stays set until the next LoadTarget, so a later refused or cancelled edit does not hide from
    // the caller that the target was recoloured.
    m_applied = true;
    return true;
}

void CColourRampDlg::ApplyToTarget(bool byRamp)
{
    if (prepareTarget)
        prepareTarget();
    // In single colour mode the target's preset number is reset to -1, so the next LoadTarget does
    // not bring an old preset back.
    const int preset = byRamp ? ChosenPreset() : -1;
    const wxColour single = m_singleColourPicker->GetColour();
    // In ramp mode the swatch is the one the last preview build made, which
    // the created check ties to the current entries.
    if (!byRamp)
        BuildColourSwatch();
    if (m_grid)
    {
        m_grid->perVertexColour = byRamp;
        if (byRamp)
            m_grid->setColourRamp(&m_workRamp);
        else
            m_grid->setColour(single.Red(), single.Green(), single.Blue());
        m_grid->presetID = preset;
    }
    else if (m_mesh)
    {
        if (byRamp)
            m_mesh->setColourRamp(m_workRamp);
        else
            m_mesh->setColour(single.Red(), single.Green(), single.Blue());
        m_mesh->setRampPreset(preset);
    }
    else if (m_layer)
    {
        m_layer->perVertexColour = byRamp;
        if (byRamp)
            m_layer->applyColourRamp(&m_workRamp);
        else
            m_layer->setColour(single.Red(), single.Green(), single.Blue());
        m_layer->rampPresetId = preset;
    }
}

// ----- buttons -----

void CColourRampDlg::Onm_applyButtClick(wxCommandEvent&) { ApplyRamp(); }

// With nothing changed the dialog closes at once and still returns wxID_OK, so the code does not
// tell whether colours were applied; WasApplied does.
void CColourRampDlg::Onm_okButtClick(wxCommandEvent&)
{
    if (m_changed)
    {
        ApplyRamp();
        // Still changed: the complaints are shown and the dialog stays open.
        if (m_changed)
            return;
    }
    Finish(wxID_OK);
}

// Cancel drops edits that were not applied. Colours already handed over with Apply stay on the
// target.
void CColourRampDlg::Onm_cancelButtClick(wxCommandEvent&) { Finish(wxID_CANCEL); }

void CColourRampDlg::Finish(int code)
{
    // EndModal is meant for a dialog that ShowModal is running; hiding in the other case keeps the
    // object for its next use.
    if (IsModal())
        EndModal(code);
    else
    {
        SetReturnCode(code);
        Hide();
    }
}

// ----- swatches -----

void CColourRampDlg::BuildColourSwatch()
{
    const wxColour single = m_singleColourPicker->GetColour();
    // Equal colours at both ends make the gradient step zero, so the picture comes out plain.
    m_swatch = InterpolateSwatchColours(single, single);
}

wxBitmap CColourRampDlg::InterpolateSwatchColours(const wxColour& a, const wxColour& b)
{
    return gradientRows(a, b, SWATCH_SIZE, SWATCH_SIZE);
}

wxBitmap CColourRampDlg::MakeStrip(const wxColour& a, const wxColour& b)
{
    return gradientRows(a, b, STRIP_WIDTH, STRIP_HEIGHT);
}

// Works from the colouring stored in the object and ignores the entries being edited. The grid
// wins if both are given; with neither, the current swatch stays as it was.
void CColourRampDlg::CreateColourBitmap(const CGrid* grid, const CTriangleLayer* layer)
{
    wxColour single;
    const CColourRamp* ramp = nullptr;
    if (grid)
    {
        single = wxColour(static_cast<unsigned char>(grid->r), static_cast<unsigned char>(grid->g),
                          static_cast<unsigned char>(grid->b));
        ramp = grid->perVertexColour ? &grid->colourRamp : nullptr;
    }
    else if (layer)
    {
        single = wxColour(static_cast<unsigned char>(layer->colour[0]), static_cast<unsigned char>(layer->colour[1]),
                          static_cast<unsigned char>(layer->colour[2]));
        ramp = layer->perVertexColour ? &layer->colourRamp : nullptr;
    }
    else
        return;
    // A ramp without stops has no colours to show: the single colour stands in.
    if (ramp && !ramp->getStops().empty())
        m_swatch = InterpolateSwatchColours(toWx(ramp->getStops().front().colour), toWx(ramp->getStops().back().colour));
    else
        m_swatch = InterpolateSwatchColours(single, single);
}
