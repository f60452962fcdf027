#include "views/CCreateBoreholePanel.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include <wx/artprov.h>
#include <wx/log.h>
#include <wx/valtext.h>

#include "model/CBorehole.h"
#include "model/CObjects.h"
#include "model/ObjectName.h"
#include "model/CProject.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/CRessourceLoader.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeUnitInfoPanel.h"
#include "views/CBoreholeViewWindow.h"
#include "model/WxUtf8.h"

const long CCreateBoreholePanel::ID_TEXTCTRL1 = wxNewId();
const long CCreateBoreholePanel::ID_BITMAPBUTTON2 = wxNewId();
const long CCreateBoreholePanel::ID_RADIOBOX1 = wxNewId();
const long CCreateBoreholePanel::ID_STATICTEXT1 = wxNewId();
const long CCreateBoreholePanel::ID_TEXTCTRL2 = wxNewId();
const long CCreateBoreholePanel::ID_STATICTEXT2 = wxNewId();
const long CCreateBoreholePanel::ID_TEXTCTRL3 = wxNewId();
const long CCreateBoreholePanel::ID_STATICTEXT3 = wxNewId();
const long CCreateBoreholePanel::ID_TEXTCTRL4 = wxNewId();
const long CCreateBoreholePanel::ID_BITMAPBUTTON1 = wxNewId();
const long CCreateBoreholePanel::ID_STATICTEXT4 = wxNewId();
const long CCreateBoreholePanel::ID_TEXTCTRL5 = wxNewId();
const long CCreateBoreholePanel::ID_STATICTEXT5 = wxNewId();
const long CCreateBoreholePanel::ID_TEXTCTRL6 = wxNewId();
const long CCreateBoreholePanel::ID_STATICTEXT6 = wxNewId();
const long CCreateBoreholePanel::ID_TEXTCTRL7 = wxNewId();
const long CCreateBoreholePanel::ID_BUTTON1 = wxNewId();

struct CCreateBoreholePanel::Input
{
    std::string name;
    // Where drilling starts in scene coordinates, and whether its elevation
    // is a start the user gave (BoreholeStartEntry::start); a found start's
    // elevation is 0 and not used.
    glm::vec3 start{0.0f};
    bool startGiven = false;
    double dipdir = 0.0;
    double dipangle = 90.0;
    double depth = 100.0;
    int layOrient = 0;

    bool operator==(const Input& o) const
    {
        return name == o.name && start == o.start && startGiven == o.startGiven && dipdir == o.dipdir &&
               dipangle == o.dipangle && depth == o.depth && layOrient == o.layOrient;
    }
};

namespace
{
wxString elevationText(double elevation)
{
    return wxString::Format(wxS("%.3lf"), elevation);
}
} // namespace

CCreateBoreholePanel::CCreateBoreholePanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    Create(parent, id, pos, size, wxTAB_TRAVERSAL, wxS("id"));
    const wxTextValidator numeric(wxFILTER_NUMERIC);
    CRessourceLoader resources;
    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);

    m_nameSizer = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Name"));
    m_nameText = new wxTextCtrl(this, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("ID_TEXTCTRL1"));
    m_nameSizer->Add(m_nameText, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_newButt = new wxBitmapButton(this, ID_BITMAPBUTTON2, wxArtProvider::GetBitmap(wxS("wxART_NEW"), wxS("wxART_BUTTON_C")),
                                   wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                                   wxS("ID_BITMAPBUTTON2"));
    m_newButt->SetToolTip(_("Create a new borehole"));
    m_newButt->Hide();
    m_nameSizer->Add(m_newButt, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    main->Add(m_nameSizer, 0, wxALL | wxEXPAND, 5);

    const wxString layers[] = {_("Top"), _("Bottom")};
    m_layersRadio = new wxRadioBox(this, ID_RADIOBOX1, _("Layers"), wxDefaultPosition, wxDefaultSize, 2, layers, 1,
                                   wxRA_SPECIFY_ROWS, wxDefaultValidator, wxS("ID_RADIOBOX1"));
    m_layersRadio->SetSelection(0);
    main->Add(m_layersRadio, 0, wxALL | wxEXPAND, 5);

    wxStaticBoxSizer* positionSizer = new wxStaticBoxSizer(wxVERTICAL, this, _("Position"));
    wxFlexGridSizer* positionGrid = new wxFlexGridSizer(3, 3, 0, 0);
    positionGrid->AddGrowableCol(1);
    auto label = [this](wxFlexGridSizer* grid, long labelId, const wxString& text, const wxString& name) {
        grid->Add(new wxStaticText(this, labelId, text, wxDefaultPosition, wxDefaultSize, 0, name), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, 5);
    };
    auto field = [this, &numeric](wxFlexGridSizer* grid, long fieldId, const wxString& value, long style,
                                  const wxString& name) {
        wxTextCtrl* text = new wxTextCtrl(this, fieldId, value, wxDefaultPosition, wxDefaultSize, style, numeric, name);
        grid->Add(text, 1, wxALL | wxEXPAND, 5);
        return text;
    };
    label(positionGrid, ID_STATICTEXT1, _("R"), wxS("ID_STATICTEXT1"));
    m_rText = field(positionGrid, ID_TEXTCTRL2, wxEmptyString, 0, wxS("ID_TEXTCTRL2"));
    positionGrid->AddSpacer(0);
    label(positionGrid, ID_STATICTEXT2, _("H"), wxS("ID_STATICTEXT2"));
    m_hText = field(positionGrid, ID_TEXTCTRL3, wxEmptyString, 0, wxS("ID_TEXTCTRL3"));
    positionGrid->AddSpacer(0);
    label(positionGrid, ID_STATICTEXT3, _("E"), wxS("ID_STATICTEXT3"));
    // E can be typed: a typed elevation is where drilling starts.
    m_eText = field(positionGrid, ID_TEXTCTRL4, wxEmptyString, 0, wxS("ID_TEXTCTRL4"));
    m_pickButt = new wxBitmapButton(this, ID_BITMAPBUTTON1, resources.getBitmap(wxS("BUTT_TAR_SET")), wxDefaultPosition,
                                    wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, wxS("ID_BITMAPBUTTON1"));
    positionGrid->Add(m_pickButt, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    positionSizer->Add(positionGrid, 1, wxEXPAND, 0);
    main->Add(positionSizer, 0, wxALL | wxEXPAND, 5);

    wxStaticBoxSizer* propertiesSizer = new wxStaticBoxSizer(wxVERTICAL, this, _("Properties"));
    wxFlexGridSizer* propertiesGrid = new wxFlexGridSizer(3, 2, 0, 0);
    propertiesGrid->AddGrowableCol(1);
    label(propertiesGrid, ID_STATICTEXT4, _("Dip direction"), wxS("ID_STATICTEXT4"));
    m_dipDirText = field(propertiesGrid, ID_TEXTCTRL5, wxS("0.0"), 0, wxS("ID_TEXTCTRL5"));
    label(propertiesGrid, ID_STATICTEXT5, _("Dip angle"), wxS("ID_STATICTEXT5"));
    m_dipAngleText = field(propertiesGrid, ID_TEXTCTRL6, wxS("90.0"), 0, wxS("ID_TEXTCTRL6"));
    label(propertiesGrid, ID_STATICTEXT6, _("Max depth"), wxS("ID_STATICTEXT6"));
    m_depthText = field(propertiesGrid, ID_TEXTCTRL7, wxS("100.0"), 0, wxS("ID_TEXTCTRL7"));
    propertiesSizer->Add(propertiesGrid, 1, wxEXPAND, 0);
    main->Add(propertiesSizer, 0, wxALL | wxEXPAND, 5);

    m_okButt = new wxButton(this, ID_BUTTON1, _("Create"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            wxS("ID_BUTTON1"));
    main->Add(m_okButt, 0, wxALL | wxALIGN_RIGHT, 5);
    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);

    Bind(wxEVT_BUTTON, &CCreateBoreholePanel::Onm_okButtClick, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &CCreateBoreholePanel::Onm_newButtClick, this, ID_BITMAPBUTTON2);
    Bind(wxEVT_BUTTON, &CCreateBoreholePanel::Onm_pickButtClick, this, ID_BITMAPBUTTON1);
    // A typed position shows where the borehole starts, as a picked one does.
    m_rText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateStartElevation(); });
    m_hText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateStartElevation(); });
    // Only the user's typing sends this (the pane writes its fields with
    // ChangeValue): E is then the user's.
    m_eText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_start.typed(m_eText->IsEmpty()); });
}

CCreateBoreholePanel::~CCreateBoreholePanel() = default;


bool CCreateBoreholePanel::ReadNumber(const wxString& text, double& value)
{
    const std::string s = toUtf8(text);
    const char* p = s.data();
    const char* const end = p + s.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < end && *p == '+')
        ++p;
    double v = 0.0;
    const std::from_chars_result r = std::from_chars(p, end, v);
    if (r.ptr == p || r.ec != std::errc() || !std::isfinite(v) ||
        std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    value = v;
    return true;
}

void CCreateBoreholePanel::ResetFields()
{
    m_nameText->ChangeValue(wxEmptyString);
    m_dipAngleText->ChangeValue(wxS("90.0"));
    m_dipDirText->ChangeValue(wxS("0.0"));
    m_depthText->ChangeValue(wxS("100.0"));
    m_rText->ChangeValue(wxEmptyString);
    m_eText->ChangeValue(wxEmptyString);
    m_hText->ChangeValue(wxEmptyString);
    m_start.reset();
}

void CCreateBoreholePanel::SetMode(bool change)
{
    m_changeMode = change;
    if (change)
    {
        m_okButt->SetLabel(_("Change"));
        m_newButt->Show();
    }
    else
    {
        m_okButt->SetLabel(_("Create"));
        m_newButt->Hide();
        ResetFields();
    }
    Relayout();
}

void CCreateBoreholePanel::SetCreateMode()
{
    SetMode(false);
}

void CCreateBoreholePanel::Relayout()
{
    m_nameSizer->Layout();
    GetSizer()->Fit(this);
    Layout();
}

void CCreateBoreholePanel::SetPosition(const glm::vec3& point)
{
    const CWorldFrame world = m_project ? m_project->world() : CWorldFrame();
    m_rText->ChangeValue(wxString::Format(wxS("%.3lf"), world.easting(point)));
    m_eText->ChangeValue(elevationText(world.elevation(point)));
    m_hText->ChangeValue(wxString::Format(wxS("%.3lf"), world.northing(point)));
    m_start.searched(true);
}

void CCreateBoreholePanel::SetPickedPosition(const glm::vec3& point)
{
    // The point's own E (the ray's origin, high above the scene) is replaced
    // by the start elevation, which always writes E.
    SetPosition(point);
    UpdateStartElevation();
}

bool CCreateBoreholePanel::FindTopElevation(double x, double z, double& elevation) const
{
    glm::vec3 top(0.0f);
    if (!m_project || !m_project->objects.findBoreholeTopAt(x, z, top))
        return false;
    elevation = m_project->world().elevation(top);
    return true;
}

bool CCreateBoreholePanel::FindStartElevation(double& elevation) const
{
    double r = 0.0, h = 0.0;
    if (!m_project || !ReadNumber(m_rText->GetValue(), r) || !ReadNumber(m_hText->GetValue(), h))
        return false;
    const CWorldFrame world = m_project->world();
    return FindTopElevation(world.sceneX(r), world.sceneZ(h), elevation);
}

void CCreateBoreholePanel::UpdateStartElevation()
{
    double e = 0.0;
    const bool found = FindStartElevation(e);
    m_eText->ChangeValue(found ? elevationText(e) : wxString());
    m_start.searched(found);
}

wxString CCreateBoreholePanel::LoadedStartText() const
{
    const CBorehole* b = m_curBorehole;
    if (!b)
        return wxString();
    if (b->startGiven)
        return elevationText(b->position.y);
    double e = 0.0;
    if (!FindTopElevation(b->position.x, b->position.z, e))
        e = b->getTopPoint().y;
    return elevationText(e);
}

bool CCreateBoreholePanel::TopSurfaceMoved(const CBorehole& borehole) const
{
    // To the millimetre: a hit computed from above the scene lies a float
    // step or so from one computed from just above the surface.
    double e = 0.0;
    return borehole.getUnitCount() == 0 ||
           (FindTopElevation(borehole.position.x, borehole.position.z, e) &&
            std::fabs(e - borehole.getTopPoint().y) > 0.001);
}

void CCreateBoreholePanel::FollowSurfaces()
{
    if (!m_start.followsSurfaces(LoadedBorehole()))
        return; // typed by the user, or the start the borehole was given
    if (m_start.source() == BoreholeStartEntry::Source::BoreholeStart)
        m_eText->ChangeValue(LoadedStartText());
    else
        UpdateStartElevation();
}

void CCreateBoreholePanel::LoadBorehole()
{
    m_loaded.reset();
    if (!m_curBorehole)
    {
        ResetFields();
        SetCreateMode();
        return;
    }
    // R and H of its start (the top surface lies straight under it); E the
    // start it was given, or else the top surface a Change starts it on.
    const glm::vec3& start = m_curBorehole->position;
    SetPosition(start);
    m_eText->ChangeValue(LoadedStartText());
    m_start.loaded();
    m_depthText->ChangeValue(wxString::Format(wxS("%.3f"), m_curBorehole->depth));
    m_dipDirText->ChangeValue(wxString::Format(wxS("%.3f"), m_curBorehole->dipdir));
    m_dipAngleText->ChangeValue(wxString::Format(wxS("%.3f"), m_curBorehole->dipangle));
    m_nameText->ChangeValue(toWx(m_curBorehole->name));
    m_layersRadio->SetSelection(m_curBorehole->layOrient == 1 ? 1 : 0);
    SetMode(true);
    auto loaded = std::make_unique<Input>();
    if (ReadInput(*loaded, false))
        m_loaded = std::move(loaded);
    else
        m_loaded.reset();
}

bool CCreateBoreholePanel::ReadInput(Input& input, bool report) const
{
    bool ok = true;
    input.name = boundedObjectName(toUtf8(m_nameText->GetValue()));
    if (input.name.empty())
    {
        if (report)
            wxLogError(_("No name specified."));
        ok = false;
    }
    else if (m_project)
    {
        const CObjects* objects = &m_project->objects;
        // A name held by another borehole is refused in both modes: two
        // boreholes of one name would share one file.
        for (int i = 0; i < objects->getBoreholeCount(); ++i)
        {
            const CBorehole* other = objects->getBorehole(i);
            if (other->name == input.name && (!m_changeMode || other != m_curBorehole))
            {
                if (report)
                    wxLogError(_("A borehole with this name already exists."));
                ok = false;
                break;
            }
        }
    }

    // E is read only when the user typed it; what the pane wrote there is
    // its own finding.
    double r = 0.0, h = 0.0, e = 0.0;
    const bool typed = m_start.source() == BoreholeStartEntry::Source::Typed;
    if (!ReadNumber(m_rText->GetValue(), r) || !ReadNumber(m_hText->GetValue(), h) ||
        (typed && !ReadNumber(m_eText->GetValue(), e)))
    {
        if (report)
            wxLogError(_("Check borehole position."));
        ok = false;
    }
    else
    {
        const CWorldFrame world = m_project ? m_project->world() : CWorldFrame();
        const BoreholeStartEntry::Start start = m_start.start(world.sceneX(r), world.sceneZ(h), e, LoadedBorehole());
        input.start = start.position;
        input.startGiven = start.given;
    }

    if (!ReadNumber(m_dipDirText->GetValue(), input.dipdir))
    {
        if (report)
            wxLogError(_("No dip direction specified."));
        ok = false;
    }
    else if (input.dipdir < 0.0 || input.dipdir > 360.0)
    {
        if (report)
            wxLogError(_("Dip direction must be a value between 0.0 and 360.0."));
        ok = false;
    }

    if (!ReadNumber(m_dipAngleText->GetValue(), input.dipangle))
    {
        if (report)
            wxLogError(_("No dip angle specified."));
        ok = false;
    }
    else if (input.dipangle < 0.0 || input.dipangle > 90.0)
    {
        if (report)
            wxLogError(_("Dip angle must be a value between 0.0 and 90.0."));
        ok = false;
    }

    if (!ReadNumber(m_depthText->GetValue(), input.depth))
    {
        if (report)
            wxLogError(_("Maximum depth not specified."));
        return false;
    }
    if (!CBorehole::isValidDepth(input.depth))
    {
        if (report)
        {
            if (input.depth > 0.0)
                wxLogError(_("Maximum depth must not be greater than %.1f."), CBorehole::MAX_DEPTH);
            else
                wxLogError(_("Maximum depth must be greater than 0."));
        }
        return false;
    }
    input.layOrient = m_layersRadio->GetSelection() == 1 ? 1 : 0;
    return ok;
}

void CCreateBoreholePanel::CreateNewBorehole()
{
    Input input;
    if (ReadInput(input, true))
    {
        if (m_changeMode && m_curBorehole)
            ChangeBorehole(input);
        else
            CreateBorehole(input);
    }
    // A pick still waiting in the 3D view ends with the press.
    if (m_mainCanvas && m_mainCanvas->mouseMode == 4)
        m_mainCanvas->setMouseMode(4);
}

namespace
{
CProject::BoreholeSpec specOf(const std::string& name, const glm::vec3& position, bool startGiven, double dipdir,
                              double dipangle, double depth, int layOrient)
{
    CProject::BoreholeSpec spec;
    spec.name = name;
    spec.position = position;
    spec.startGiven = startGiven;
    spec.dipdir = dipdir;
    spec.dipangle = dipangle;
    spec.depth = depth;
    spec.layOrient = layOrient;
    return spec;
}
} // namespace

void CCreateBoreholePanel::CreateBorehole(const Input& input)
{
    if (!m_project)
        return;
    // Nothing under the start: no borehole, and the user is told why. A new
    // one is announced and loaded here as an observer.
    CBorehole* added = m_project->createBorehole(specOf(input.name, input.start, input.startGiven, input.dipdir,
                                                        input.dipangle, input.depth, input.layOrient));
    if (added)
        ShowResult(added);
    else
        wxLogError(_("No borehole was created: no surface or grid lies below its start position."));
}

void CCreateBoreholePanel::ChangeBorehole(const Input& input)
{
    CBorehole* b = m_curBorehole;
    // Unchanged: every value as the pane showed it when it loaded the
    // borehole (the shown values are rounded, so the borehole's own values
    // would never compare equal), and a found start still on the top
    // surface it begins on.
    if (m_loaded && input == *m_loaded && (input.startGiven || !TopSurfaceMoved(*b)))
        return;
    if (!m_project)
        return;
    // Drilling again from the new place must find a surface, or the borehole
    // would be left without units; then nothing changes.
    if (!m_project->changeBorehole(b, specOf(input.name, input.start, input.startGiven, input.dipdir,
                                             input.dipangle, input.depth, input.layOrient)))
    {
        wxLogError(_("The borehole was not changed: no surface or grid lies below its start position."));
        return;
    }
    ShowResult(b);
}

void CCreateBoreholePanel::EditCurrent()
{
    m_curBorehole = m_project ? m_project->currentBorehole() : nullptr;
    LoadBorehole();
}

void CCreateBoreholePanel::ShowResult(CBorehole*)
{
    // The project made the borehole current (or loaded it again after the
    // change), so the pane shows it already; the viewer opens on it.
    if (m_bhCanvas)
        m_bhCanvas->render();
    if (links.showBoreholeView)
        links.showBoreholeView(true);
}

void CCreateBoreholePanel::FollowCanvas(CBasicOpenGLWindow* canvas)
{
    m_mainCanvas = canvas;
    if (canvas)
        canvas->Bind(EVT_BOREHOLE_POSITION_PICKED,
                     [this](CCanvasGestureEvent& event) { SetPickedPosition(event.point); });
}

void CCreateBoreholePanel::SetProject(CProject* project)
{
    m_project = project;
    if (!project)
        return;
    project->addObserver(this);
    EditCurrent();
}

void CCreateBoreholePanel::projectChanged(const ProjectEvent& event)
{
    using Kind = ProjectEvent::Kind;
    switch (event.kind)
    {
    case Kind::Emptied:
        m_curBorehole = nullptr;
        LoadBorehole();
        break;
    case Kind::CurrentChanged:
    case Kind::CurrentChosen:
        // The chosen borehole is shown for change, the current one as well
        // as any other: whatever was typed for a new one gives way. Chosen
        // again while the pane changes it, it keeps what was typed.
        if (event.object == ProjectEvent::Object::Borehole &&
            !(event.kind == Kind::CurrentChosen && m_changeMode && m_curBorehole == event.borehole))
        {
            m_curBorehole = event.borehole;
            LoadBorehole();
        }
        break;
    case Kind::Changed:
        if (event.borehole && event.borehole == m_curBorehole)
            LoadBorehole();
        break;
    case Kind::Removed:
        if (event.borehole && event.borehole == m_curBorehole)
        {
            m_curBorehole = nullptr;
            LoadBorehole();
        }
        break;
    case Kind::ReferenceSet:
        if (m_curBorehole)
            LoadBorehole();
        break;
    case Kind::SceneBoxChanged:
        // A surface or grid came or went: a found E names the top surface
        // under R and H now.
        FollowSurfaces();
        break;
    default:
        break;
    }
}

void CCreateBoreholePanel::Onm_okButtClick(wxCommandEvent&)
{
    CreateNewBorehole();
}

void CCreateBoreholePanel::Onm_newButtClick(wxCommandEvent&)
{
    SetCreateMode();
}

void CCreateBoreholePanel::Onm_pickButtClick(wxCommandEvent&)
{
    if (m_mainCanvas)
        m_mainCanvas->setMouseMode(4);
}
