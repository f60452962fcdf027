/*
 * Edits one light of the canvas's COGLLighting or adds a new one. LoadLight copies a light into
 * the controls and remembers its index in m_editedLight; the button runs CheckFields and then
 * FillLight, which writes to a new CLightSource in Create mode or to the remembered light in
 * Change mode. Coordinates pass through ReadPage and WritePage, which must stay inverses of each
 * other apart from rounding. A light selected on the canvas reaches the fields through
 * SelectLight, which ignores it in Create mode so that typed values survive.
 */
#include "view3d/OGLIncludes.h"
#include "panes/CLightEditPanel.h"
#include "panes/TextFit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include "model/CStringMod.h"
#include "model/TextDecode.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLLighting.h"
#include "views/FieldNumbers.h"
#include "model/CProject.h"
#include "model/WxUtf8.h"

const long CLightEditPanel::ID_NAMETEXT = wxNewId();
const long CLightEditPanel::ID_ACTIVECHECK = wxNewId();
const long CLightEditPanel::ID_POINTRADIO = wxNewId();
const long CLightEditPanel::ID_DIRECTIONALRADIO = wxNewId();
const long CLightEditPanel::ID_DIFFUSEPICKER = wxNewId();
const long CLightEditPanel::ID_DIFFUSEINTENSITYTEXT = wxNewId();
const long CLightEditPanel::ID_AMBIENTPICKER = wxNewId();
const long CLightEditPanel::ID_AMBIENTINTENSITYTEXT = wxNewId();
const long CLightEditPanel::ID_MULTIPLIERTEXT = wxNewId();
const long CLightEditPanel::ID_CONSTANTTEXT = wxNewId();
const long CLightEditPanel::ID_LINEARTEXT = wxNewId();
const long CLightEditPanel::ID_QUADRICTEXT = wxNewId();
const long CLightEditPanel::ID_NOTEBOOK = wxNewId();
const long CLightEditPanel::ID_POSXTEXT = wxNewId();
const long CLightEditPanel::ID_POSXSPIN = wxNewId();
const long CLightEditPanel::ID_POSYTEXT = wxNewId();
const long CLightEditPanel::ID_POSYSPIN = wxNewId();
const long CLightEditPanel::ID_POSZTEXT = wxNewId();
const long CLightEditPanel::ID_POSZSPIN = wxNewId();
const long CLightEditPanel::ID_RESETPOSBUTT = wxNewId();
const long CLightEditPanel::ID_TARXTEXT = wxNewId();
const long CLightEditPanel::ID_TARXSPIN = wxNewId();
const long CLightEditPanel::ID_TARYTEXT = wxNewId();
const long CLightEditPanel::ID_TARYSPIN = wxNewId();
const long CLightEditPanel::ID_TARZTEXT = wxNewId();
const long CLightEditPanel::ID_TARZSPIN = wxNewId();
const long CLightEditPanel::ID_RESETTARGETBUTT = wxNewId();
const long CLightEditPanel::ID_OKBUTT = wxNewId();

namespace
{
// A heading between two horizontal lines.
void addHeading(wxWindow* parent, wxSizer* sizer, const wxString& text)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticLine(parent, wxID_ANY), 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(new wxStaticText(parent, wxID_ANY, text), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(new wxStaticLine(parent, wxID_ANY), 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    sizer->Add(row, 0, wxEXPAND, 0);
}

wxTextCtrl* addNumberField(wxWindow* parent, wxSizer* sizer, long id, const wxString& text)
{
    // The validator filters typed characters, but a field can still be empty, so holdsNumber or
    // readNumber has to test the content later. The parent window owns the field.
    auto* field = new wxTextCtrl(parent, id, text, wxDefaultPosition, wxDefaultSize, 0,
                                 wxTextValidator(wxFILTER_NUMERIC));
    // Room for intensities and attenuations as written ("%.3f") up to 9999.
    fitWidthToText(field, wxS("9999.000"));
    sizer->Add(field, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    return field;
}

// One colour component in 0..1 as a byte: times 255, truncated toward zero,
// kept within 0..255 (a file may hold values outside 0..1).
unsigned char toByte(float component)
{
    // A NaN would pass through clamp unchanged, and converting it to an integer is undefined, so
    // non-finite values become 0 first. Infinity gives 0 as well, not 255.
    if (!std::isfinite(component))
        return 0;
    // 0.2 gives 51, 0.5 gives 127.5 and so 127, and 1.5 gives 382, which is cut to 255.
    const float scaled = std::trunc(component * 255.0f);
    return static_cast<unsigned char>(std::clamp(scaled, 0.0f, 255.0f));
}

wxColour toColour(const glm::vec4& c)
{
    return wxColour(toByte(c.r), toByte(c.g), toByte(c.b), 255);
}

// The picker works in bytes, so a colour is stored in steps of 1/255: 0.5, shown as 127, comes
// back as about 0.498. Alpha becomes 1 whatever the light had before.
glm::vec4 fromColour(const wxColour& c)
{
    return glm::vec4(c.Red() / 255.0f, c.Green() / 255.0f, c.Blue() / 255.0f, 1.0f);
}

// The number in a field; the value stays as it is when there is none.
void readNumber(const wxTextCtrl* field, double& value)
{
    double v = 0.0;
    if (leadingDouble(field->GetValue(), v))
        value = v;
}

bool holdsNumber(const wxTextCtrl* field)
{
    double v = 0.0;
    return leadingDouble(field->GetValue(), v);
}

void refuse(const wxString& text)
{
    wxMessageBox(text, _("Message"), wxOK | wxCENTRE, nullptr);
}
} // namespace

CLightEditPanel::CLightEditPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* nameBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Name"));
    m_nameText = new wxTextCtrl(nameBox->GetStaticBox(), ID_NAMETEXT, wxEmptyString, wxDefaultPosition,
                                wxDefaultSize, wxTE_READONLY);
    nameBox->Add(m_nameText, 1, wxALL | wxEXPAND, 5);
    top->Add(nameBox, 0, wxALL | wxEXPAND, 5);

    m_activeCheck = new wxCheckBox(this, ID_ACTIVECHECK, _("light on"));
    m_activeCheck->SetValue(true);
    top->Add(m_activeCheck, 0, wxALL | wxEXPAND, 5);

    addHeading(this, top, _("Type"));
    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts the group that the next radio button joins, so switching one on switches
    // the other off; LoadLight relies on this.
    m_pointRadio = new wxRadioButton(this, ID_POINTRADIO, _("point"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_directionalRadio = new wxRadioButton(this, ID_DIRECTIONALRADIO, _("directional"));
    m_pointRadio->SetValue(true);
    typeRow->Add(m_pointRadio, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    typeRow->Add(m_directionalRadio, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(typeRow, 0, wxEXPAND, 0);

    addHeading(this, top, _("Colour"));
    auto* colourGrid = new wxFlexGridSizer(2, 4, 0, 0);
    colourGrid->Add(new wxStaticText(this, wxID_ANY, _("diffuse")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_diffusePicker = new wxColourPickerCtrl(this, ID_DIFFUSEPICKER, wxColour(255, 255, 255));
    colourGrid->Add(m_diffusePicker, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    colourGrid->Add(new wxStaticText(this, wxID_ANY, _("Intensity")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // The intensities start empty, and FillLight passes over an empty one, so a new light keeps
    // the intensity it was constructed with unless a number is typed.
    m_diffuseIntensityText = addNumberField(this, colourGrid, ID_DIFFUSEINTENSITYTEXT, wxEmptyString);
    colourGrid->Add(new wxStaticText(this, wxID_ANY, _("ambient")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // 51 is 0.2 times 255, so fromColour turns this start colour into 0.2 for red, green and blue.
    m_ambientPicker = new wxColourPickerCtrl(this, ID_AMBIENTPICKER, wxColour(51, 51, 51));
    colourGrid->Add(m_ambientPicker, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    colourGrid->Add(new wxStaticText(this, wxID_ANY, _("Intensity")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_ambientIntensityText = addNumberField(this, colourGrid, ID_AMBIENTINTENSITYTEXT, wxEmptyString);
    top->Add(colourGrid, 0, wxEXPAND, 0);

    addHeading(this, top, _("Attenuation"));
    auto* attGrid = new wxFlexGridSizer(4, 2, 0, 0);
    struct Row
    {
        const char* label;
        long id;
        const char* text;
        wxTextCtrl** field;
    };
    for (const Row& r : {Row{"multiplier", ID_MULTIPLIERTEXT, "1.0", &m_multiplierText},
                         Row{"constant", ID_CONSTANTTEXT, "1.0", &m_constantText},
                         Row{"linear", ID_LINEARTEXT, "0.2", &m_linearText},
                         Row{"quadric", ID_QUADRICTEXT, "0.2", &m_quadricText}})
    {
        attGrid->Add(new wxStaticText(this, wxID_ANY, _(r.label)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        *r.field = addNumberField(this, attGrid, r.id, toWx(r.text));
    }
    top->Add(attGrid, 0, wxEXPAND, 0);

    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    // The position and target fields take any text.
    const long positionIds[6] = {ID_POSXTEXT, ID_POSXSPIN, ID_POSYTEXT, ID_POSYSPIN, ID_POSZTEXT, ID_POSZSPIN};
    const char* const positionText[3] = {"0.0", "0.0", "-5.0"};
    // buildPage also gets the address of the reset button's member; the Bind calls below need that
    // pointer to be filled.
    m_notebook->AddPage(
        m_position.buildPage(m_notebook, positionIds, positionText, 0, false, ID_RESETPOSBUTT, &m_resetPosButt),
        _("Position"), true);
    const long targetIds[6] = {ID_TARXTEXT, ID_TARXSPIN, ID_TARYTEXT, ID_TARYSPIN, ID_TARZTEXT, ID_TARZSPIN};
    const char* const targetText[3] = {"0.0", "0.0", "0.0"};
    m_notebook->AddPage(
        m_target.buildPage(m_notebook, targetIds, targetText, 0, false, ID_RESETTARGETBUTT, &m_resetTargetButt),
        _("Target"), false);
    top->Add(m_notebook, 0, wxALL | wxEXPAND, 5);

    m_okButt = new wxButton(this, ID_OKBUTT, _("Create"));
    top->Add(m_okButt, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);

    m_position.bindSpinSteps([this](int row, double direction) { StepPage(m_position, row, direction); });
    m_target.bindSpinSteps([this](int row, double direction) { StepPage(m_target, row, direction); });
    m_resetPosButt->Bind(wxEVT_BUTTON, &CLightEditPanel::Onm_resetPosButtClick, this);
    m_resetTargetButt->Bind(wxEVT_BUTTON, &CLightEditPanel::Onm_resetTargetButtClick, this);
    m_okButt->Bind(wxEVT_BUTTON, &CLightEditPanel::Onm_okButtClick, this);
}

CLightEditPanel::~CLightEditPanel() = default;

// ----- conversion -----

bool CLightEditPanel::ReadPage(const CoordinateFields& page, double& a, double& b, double& c)
{
    double v[3];
    if (!page.read(v))
        return false;
    // Without a project a default world frame is used, so the fields can still be converted.
    const CWorldFrame world = m_project ? m_project->world() : CWorldFrame();
    // Unlike in the camera pane, no scene centre is subtracted, so lights are kept in uncentred
    // scene coordinates: sceneZ -100 gives c = 100, which FillLight stores as z = -100.
    a = world.sceneX(v[0]);
    // The centre is passed as 0, so the exaggeration alone scales the elevation: 30 at a factor of
    // 2 gives b = 15.
    b = CWorldFrame::glElevation(v[1], 0.0, exaggerationOf(m_canvas));
    c = -world.sceneZ(v[2]);
    return true;
}

void CLightEditPanel::WritePage(const CoordinateFields& page, double a, double b, double c)
{
    const CWorldFrame world = m_project ? m_project->world() : CWorldFrame();
    // Uses the same centre of 0 and the same exaggeration as ReadPage; if the two differed,
    // loading a light and pressing Change would move it.
    const double shown[3] = {world.eastingOfX(a), CWorldFrame::shownElevation(b, 0.0, exaggerationOf(m_canvas)),
                             world.northingOfZ(-c)};
    page.write(shown);
}

void CLightEditPanel::SetPosition(double a, double b, double c) { WritePage(m_position, a, b, c); }

void CLightEditPanel::SetTarget(double a, double b, double c) { WritePage(m_target, a, b, c); }

bool CLightEditPanel::ReadPosition(double& a, double& b, double& c) { return ReadPage(m_position, a, b, c); }

bool CLightEditPanel::ReadTarget(double& a, double& b, double& c) { return ReadPage(m_target, a, b, c); }

// ----- spin and reset buttons -----

void CLightEditPanel::StepPage(CoordinateFields& page, int component, double delta)
{
    // The step is added in scene units between a read and a write, so for the elevation it appears
    // multiplied by the exaggeration: 30 at a factor of 2 is b = 15, steps to 16 and is shown as
    // 32. If one field cannot be read, the page stays as it is.
    double t[3];
    if (!ReadPage(page, t[0], t[1], t[2]))
        return;
    t[component] += delta;
    WritePage(page, t[0], t[1], t[2]);
}


// The value is in scene units, not the shown elevation: a centre height of 12 sets b = 120, which
// the field shows as 240 at an exaggeration of 2. The light itself takes the position when the
// button is pressed.
void CLightEditPanel::Onm_resetPosButtClick(wxCommandEvent&)
{
    // Ten times the height of the scene centre above the origin.
    SetPosition(0.0, 10.0 * sceneCentreOf(m_canvas).y, 0.0);
}

// Zero is the scene origin, so with a reference position set in the project the fields show its
// easting and northing, not zeros.
void CLightEditPanel::Onm_resetTargetButtClick(wxCommandEvent&) { SetTarget(0.0, 0.0, 0.0); }

// ----- mode and loading -----

void CLightEditPanel::SetMode(bool create)
{
    m_createMode = create;
    if (!create)
    {
        m_okButt->SetLabel(_("Change"));
        return;
    }
    m_okButt->SetLabel(_("Create"));
    std::string name = "light";
    if (COGLLighting* lighting = m_canvas ? m_canvas->getLighting() : nullptr)
        lighting->makeUniqueLightName(name);
    m_nameText->SetValue(toWx(name));
}

void CLightEditPanel::LoadLight(int index)
{
    COGLLighting* lighting = m_canvas ? m_canvas->getLighting() : nullptr;
    const CLightSource* light = (lighting && index >= 0) ? lighting->getLight(index) : nullptr;
    // Without a light the fields keep their texts, but the index becomes -1, so a press of the
    // button in Change mode does nothing.
    if (!light)
    {
        m_editedLight = -1;
        return;
    }
    m_editedLight = index;
    // The name is held as bytes, so it is decoded before it is shown; FillLight writes it back as
    // UTF-8.
    m_nameText->SetValue(toWx(decodeFileText(light->name)));
    m_activeCheck->SetValue(light->active);
    if (light->directional)
        m_directionalRadio->SetValue(true);
    else
        m_pointRadio->SetValue(true);
    m_diffusePicker->SetColour(toColour(light->diffuseColour));
    m_ambientPicker->SetColour(toColour(light->ambientColour));
    // Three decimals are shown and FillLight later stores the shown number, so 0.1234 becomes
    // 0.123 after a Change.
    m_multiplierText->SetValue(CStringMod::doubleToString(light->multiplier, 3));
    m_constantText->SetValue(CStringMod::doubleToString(light->constantAttenuation, 3));
    m_linearText->SetValue(CStringMod::doubleToString(light->linearAttenuation, 3));
    m_quadricText->SetValue(CStringMod::doubleToString(light->quadraticAttenuation, 3));
    m_diffuseIntensityText->SetValue(CStringMod::doubleToString(light->diffuseIntensity, 3));
    m_ambientIntensityText->SetValue(CStringMod::doubleToString(light->ambientIntensity, 3));
    // The sign of z is turned here and again in FillLight, because the triple's third component
    // runs opposite to the scene's z.
    SetPosition(light->position.x, light->position.y, -static_cast<double>(light->position.z));
    SetTarget(light->target.x, light->target.y, -static_cast<double>(light->target.z));
}

void CLightEditPanel::SelectLight(int index)
{
    if (!m_createMode)
        LoadLight(index);
}

// ----- Create and Change -----

bool CLightEditPanel::CheckFields()
{
    // A field whose text does not start with a number is refused like an
    // empty one.
    const wxString name = m_nameText->GetValue();
    // The tests run before a value is written to a light, so a refusal leaves the light untouched.
    // The first test that fails shows its message and ends the check.
    if (name.empty())
    {
        refuse(_("No name specified."));
        return false;
    }
    // In Change mode the light's own name is in the list and would count as taken, so this test
    // belongs to Create mode.
    if (m_createMode)
    {
        std::string probe = toUtf8(name);
        COGLLighting* lighting = m_canvas->getLighting();
        if (lighting && lighting->makeUniqueLightName(probe) != 0)
        {
            refuse(_("A light source with this name already exists."));
            return false;
        }
    }
    const struct
    {
        const wxTextCtrl* field;
        const char* message;
    } numbers[] = {{m_multiplierText, "No multiplier specified."},
                   {m_constantText, "No constant attenuation specified."},
                   {m_linearText, "No linear attenuation specified."},
                   {m_quadricText, "No quadric attenuation specified."}};
    // The order of the table decides which message appears when several fields are wrong: with
    // multiplier and linear both empty, the multiplier is reported.
    for (const auto& n : numbers)
    {
        if (!holdsNumber(n.field))
        {
            refuse(_(n.message));
            return false;
        }
    }
    // The numbers are thrown away here; FillLight reads the pages again and converts them.
    double v[3];
    if (!m_position.read(v))
    {
        refuse(_("Check position."));
        return false;
    }
    if (!m_target.read(v))
    {
        refuse(_("Check target."));
        return false;
    }
    return true;
}

// Runs after CheckFields has passed. The conditions on the two page reads keep a, b and c from
// being stored when a page cannot be read.
void CLightEditPanel::FillLight(CLightSource& light)
{
    light.name = toUtf8(m_nameText->GetValue());
    double a = 0.0, b = 0.0, c = 0.0;
    if (ReadPosition(a, b, c))
        light.position = glm::vec4(static_cast<float>(a), static_cast<float>(b), static_cast<float>(-c), 1.0f);
    if (ReadTarget(a, b, c))
        light.target = glm::vec4(static_cast<float>(a), static_cast<float>(b), static_cast<float>(-c), 1.0f);
    readNumber(m_multiplierText, light.multiplier);
    readNumber(m_constantText, light.constantAttenuation);
    readNumber(m_linearText, light.linearAttenuation);
    readNumber(m_quadricText, light.quadraticAttenuation);
    // The intensity fields are not checked: one without a number keeps the
    // light's value.
    readNumber(m_diffuseIntensityText, light.diffuseIntensity);
    readNumber(m_ambientIntensityText, light.ambientIntensity);
    light.active = m_activeCheck->GetValue();
    light.directional = !m_pointRadio->GetValue();
    light.diffuseColour = fromColour(m_diffusePicker->GetColour());
    light.ambientColour = fromColour(m_ambientPicker->GetColour());
}

void CLightEditPanel::Onm_okButtClick(wxCommandEvent&)
{
    COGLLighting* lighting = m_canvas ? m_canvas->getLighting() : nullptr;
    if (!lighting)
        return;
    if (!m_createMode)
    {
        // The edited light is fetched again: the list may have changed since
        // it was loaded. Without one there is nothing to change.
        CLightSource* light = m_editedLight >= 0 ? lighting->getLight(m_editedLight) : nullptr;
        if (!light)
            return;
        if (!CheckFields())
            return;
        FillLight(*light);
        if (m_project)
            m_project->setModified(true);
        return;
    }
    if (!CheckFields())
        return;
    CLightSource light(m_canvas);
    FillLight(light);
    // The list gets a copy, so changes made to the local light after this line would be lost.
    lighting->lights.push_back(light);
    const int last = lighting->getLightCount() - 1;
    // The light choice shows the new light; the editor's own SelectLight,
    // reached from there, does nothing while it is in Create mode.
    m_canvas->selectLight(last, true);
    // Set by hand because SelectLight does nothing in Create mode; without it the next press would
    // change the light loaded earlier, or none.
    m_editedLight = last;
    SetMode(false);
    if (m_project)
        m_project->setModified(true);
}

void CLightEditPanel::FollowCanvas(CBasicOpenGLWindow* canvas, int selectedLight)
{
    m_canvas = canvas;
    if (!canvas)
        return;
    // The event's integer is used as the index of the light; LoadLight turns an index without a
    // light into -1.
    canvas->Bind(EVT_LIGHT_SELECTED, [this](CCanvasGestureEvent& event) { SelectLight(event.GetInt()); });
    // The current selection is passed in because binding the handler brings no event by itself.
    SelectLight(selectedLight);
}

void CLightEditPanel::SetProject(CProject* project)
{
    m_project = project;
    if (project)
        project->addObserver(this);
}

void CLightEditPanel::projectChanged(const ProjectEvent& event)
{
    // The world frame comes from the project, so the light's stored position and target are
    // converted again for display. The index test skips the reload when no light is being edited.
    if (event.kind == ProjectEvent::Kind::ReferenceSet || event.kind == ProjectEvent::Kind::Opened)
        if (m_editedLight >= 0)
            LoadLight(m_editedLight);
}
