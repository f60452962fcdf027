/*
 * Turns the pane's controls into COGLCamera settings and back. Camera data comes in through
 * LoadCamera, started by the canvas's camera-changed event or by a project event, and goes out
 * through the button, which leads to CreateCamera or ChangeCamera and from there to
 * ApplyPerspective or ApplyOrthographic. Coordinates pass through ReadPage and WritePage, so those
 * two must stay inverses of each other apart from rounding. m_createMode decides what the button
 * does and whether incoming events may overwrite the fields. The button has no effect until
 * m_canvas is set, while the project may be absent.
 */
#include "view3d/OGLIncludes.h"
#include "panes/CCreateCamPanel.h"
#include "panes/TextFit.h"

#include <wx/app.h>

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statbox.h>

#include "model/CStringMod.h"
#include "panes/CameraViews.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLStereoCamera.h"
#include "views/FieldNumbers.h"
#include "model/CProject.h"

const long CCreateCamPanel::ID_NAMETEXT = wxNewId();
const long CCreateCamPanel::ID_PROJECTIONRADIO = wxNewId();
const long CCreateCamPanel::ID_ANAGLYPHCHECK = wxNewId();
const long CCreateCamPanel::ID_FOVTEXT = wxNewId();
const long CCreateCamPanel::ID_VIEWCHOICE = wxNewId();
const long CCreateCamPanel::ID_ZOOMTEXT = wxNewId();
const long CCreateCamPanel::ID_NOTEBOOK = wxNewId();
const long CCreateCamPanel::ID_POSXTEXT = wxNewId();
const long CCreateCamPanel::ID_POSXSPIN = wxNewId();
const long CCreateCamPanel::ID_POSYTEXT = wxNewId();
const long CCreateCamPanel::ID_POSYSPIN = wxNewId();
const long CCreateCamPanel::ID_POSZTEXT = wxNewId();
const long CCreateCamPanel::ID_POSZSPIN = wxNewId();
const long CCreateCamPanel::ID_TARXTEXT = wxNewId();
const long CCreateCamPanel::ID_TARXSPIN = wxNewId();
const long CCreateCamPanel::ID_TARYTEXT = wxNewId();
const long CCreateCamPanel::ID_TARYSPIN = wxNewId();
const long CCreateCamPanel::ID_TARZTEXT = wxNewId();
const long CCreateCamPanel::ID_TARZSPIN = wxNewId();
const long CCreateCamPanel::ID_OKBUTT = wxNewId();

namespace
{
// Index of "perspective" in the projection radio box; it must follow the order of the labels given
// to the box in the constructor.
constexpr int kPerspective = 1;

// Refusals of invalid input: a box captioned with the program's name,
// centred on the screen, without a parent.
void refuse(const wxString& text)
{
    wxMessageBox(text, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxCENTRE, nullptr);
}

// Whether a change refused half way stored something in the camera: what
// is set before the tests that can refuse (the name, the projection and
// view, the field of view or zoom, the anaglyph flag).
bool storedSettingsDiffer(const COGLCamera& a, const COGLCamera& b)
{
    // Exact comparison is enough, since one camera is a copy of the other taken just before. Eye,
    // target and pan are left out because the Apply methods themselves assign them after their
    // last test. A setting that a new step stores before a refusal has to be added here, or the
    // project would not be marked modified for it.
    return a.name != b.name || a.type != b.type || a.firstSide != b.firstSide || a.fov != b.fov ||
           a.zoom != b.zoom || a.anaglyph != b.anaglyph;
}
} // namespace

CCreateCamPanel::CCreateCamPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* nameBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Name"));
    m_nameText = new wxTextCtrl(nameBox->GetStaticBox(), ID_NAMETEXT, wxEmptyString, wxDefaultPosition,
                                wxSize(130, -1));
    nameBox->Add(m_nameText, 1, wxALL | wxEXPAND, 5);
    top->Add(nameBox, 0, wxALL | wxEXPAND, 5);

    const wxString projections[2] = {_("orthographic"), _("perspective")};
    m_projectionRadio = new wxRadioBox(this, ID_PROJECTIONRADIO, _("Projection"), wxDefaultPosition, wxDefaultSize, 2,
                                       projections, 1, wxRA_SPECIFY_COLS);
    m_projectionRadio->SetSelection(0);
    top->Add(m_projectionRadio, 0, wxALL | wxEXPAND, 5);

    m_anaglyphCheck = new wxCheckBox(this, ID_ANAGLYPHCHECK, _("anaglyph"));
    m_anaglyphCheck->SetValue(false);
    top->Add(m_anaglyphCheck, 0, wxALL | wxEXPAND, 5);

    auto* fovRow = new wxBoxSizer(wxHORIZONTAL);
    fovRow->Add(new wxStaticText(this, wxID_ANY, _("FOV")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_fovText = new wxTextCtrl(this, ID_FOVTEXT, wxS("30.0"));
    fitWidthToText(m_fovText, wxS("179.99"));
    fovRow->Add(m_fovText, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(fovRow, 0, wxALL | wxEXPAND, 0);

    m_viewChoice = new wxChoice(this, ID_VIEWCHOICE);
    // The position of a label in this list is used directly as a view number, here and later by
    // fixedFieldOf and setOrthoView, so the order has to match the VIEW_ constants.
    for (const char* view : {"top", "bottom", "left", "right", "front", "back"})
        m_viewChoice->Append(_(view));
    m_viewChoice->SetSelection(VIEW_TOP);
    top->Add(m_viewChoice, 0, wxALL | wxEXPAND, 5);

    auto* zoomRow = new wxBoxSizer(wxHORIZONTAL);
    zoomRow->Add(new wxStaticText(this, wxID_ANY, _("Zoom")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_zoomText = new wxTextCtrl(this, ID_ZOOMTEXT, wxS("1"), wxDefaultPosition, wxSize(70, -1));
    zoomRow->Add(m_zoomText, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(zoomRow, 0, wxALL | wxEXPAND, 0);

    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    const long positionIds[6] = {ID_POSXTEXT, ID_POSXSPIN, ID_POSYTEXT, ID_POSYSPIN, ID_POSZTEXT, ID_POSZSPIN};
    const char* const positionText[3] = {"0", "0.0", "-5.0"};
    m_notebook->AddPage(m_position.buildPage(m_notebook, positionIds, positionText, wxTE_PROCESS_ENTER, true),
                        _("Position"), true);
    const long targetIds[6] = {ID_TARXTEXT, ID_TARXSPIN, ID_TARYTEXT, ID_TARYSPIN, ID_TARZTEXT, ID_TARZSPIN};
    const char* const targetText[3] = {"0.0", "0.0", "0.0"};
    m_notebook->AddPage(m_target.buildPage(m_notebook, targetIds, targetText, wxTE_PROCESS_ENTER, true), _("Target"),
                        false);
    top->Add(m_notebook, 0, wxALL | wxEXPAND, 5);

    m_okButt = new wxButton(this, ID_OKBUTT, _("Create"));
    top->Add(m_okButt, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);

    m_projectionRadio->Bind(wxEVT_RADIOBOX, &CCreateCamPanel::OnProjectionSelect, this);
    m_viewChoice->Bind(wxEVT_CHOICE, &CCreateCamPanel::OnViewSelect, this);
    m_position.bindSpinSteps([this](int row, double direction) { StepPage(m_position, row, direction); });
    m_target.bindSpinSteps([this](int row, double direction) { StepPage(m_target, row, direction); });
    m_okButt->Bind(wxEVT_BUTTON, &CCreateCamPanel::Onm_okButtClick, this);

    // Needs the controls built above. It matches the enabled states to the initial orthographic
    // top view, since SetSelection sends no event that would do it.
    UpdateFieldStates();
}

CCreateCamPanel::~CCreateCamPanel() = default;

// ----- conversion -----

bool CCreateCamPanel::ReadPage(const CoordinateFields& page, double& a, double& b, double& c)
{
    double v[3];
    if (!page.read(v))
        return false;
    const glm::vec3 centre = sceneCentreOf(m_canvas);
    const double x = exaggerationOf(m_canvas);
    const CWorldFrame world = m_project ? m_project->world() : CWorldFrame();
    // With a centre of x 20 and z -40, fields giving sceneX 50 and sceneZ -100 yield a = 30 and c
    // = 100 - 40 = 60. A perspective camera then stores z as -60, which is sceneZ minus centre.z.
    a = world.sceneX(v[0]) - centre.x;
    // Elevation is taken relative to the centre and divided by the exaggeration: 30 with a centre
    // of 10 and a factor of 2 gives b = 10.
    b = CWorldFrame::glElevation(v[1], centre.y, x);
    c = -world.sceneZ(v[2]) + centre.z;
    return true;
}

void CCreateCamPanel::WritePage(const CoordinateFields& page, double a, double b, double c)
{
    const glm::vec3 centre = sceneCentreOf(m_canvas);
    const double x = exaggerationOf(m_canvas);
    const CWorldFrame world = m_project ? m_project->world() : CWorldFrame();
    // Undoes ReadPage term by term: a = 30 returns to 30 + 20 = 50 and c = 60 to -40 - 60 = -100.
    // Changing one of the two methods alone would make a camera move when it is loaded and stored
    // again.
    const double shown[3] = {world.eastingOfX(a + centre.x), CWorldFrame::shownElevation(b, centre.y, x),
                             world.northingOfZ(centre.z - c)};
    page.write(shown);
}

bool CCreateCamPanel::ReadPosition(double& a, double& b, double& c) { return ReadPage(m_position, a, b, c); }

bool CCreateCamPanel::ReadTarget(double& a, double& b, double& c) { return ReadPage(m_target, a, b, c); }

void CCreateCamPanel::SetPosition(double a, double b, double c) { WritePage(m_position, a, b, c); }

void CCreateCamPanel::SetTarget(double a, double b, double c) { WritePage(m_target, a, b, c); }

// ----- field states -----

void CCreateCamPanel::UpdateFieldStates()
{
    // Enabled first because the view may have changed: the row locked by the previous view must
    // become editable before the new one is locked.
    m_position.enable(true);
    m_target.enable(true);
    m_fovText->Enable();
    m_zoomText->Enable();
    const int view = m_viewChoice->GetSelection();
    // With nothing selected GetSelection gives wxNOT_FOUND (-1), and then no row is locked.
    if (view >= VIEW_TOP && view <= VIEW_BACK)
    {
        const int fixed = fixedFieldOf(view);
        // The locked row must still hold a number: ApplyOrthographic reads the whole page and
        // refuses it if one row cannot be read.
        m_position.text[fixed]->SetValue(wxS("0.00"));
        m_position.enableRow(fixed, false);
    }
    m_target.enable(false);
    m_fovText->Disable();
}

void CCreateCamPanel::EnablePerspectiveFields()
{
    // Lifts the locks of UpdateFieldStates but leaves the texts, so a row that was locked keeps
    // its 0.00 for now. The view choice is not handled here; the callers in this class disable it
    // themselves.
    m_position.enable(true);
    m_target.enable(true);
    m_fovText->Enable();
    m_zoomText->Disable();
}

void CCreateCamPanel::OnProjectionSelect(wxCommandEvent&)
{
    // Runs for a click by the user. Setting the radio box from code sends no event, so LoadCamera
    // repeats these steps itself.
    if (m_projectionRadio->GetSelection() == kPerspective)
    {
        m_fovText->Enable();
        m_viewChoice->Disable();
        EnablePerspectiveFields();
        return;
    }
    m_fovText->Disable();
    m_viewChoice->Enable();
    UpdateFieldStates();
}

void CCreateCamPanel::OnViewSelect(wxCommandEvent&) { UpdateFieldStates(); }

// ----- spin buttons -----

void CCreateCamPanel::StepPage(CoordinateFields& page, int component, double delta)
{
    // The step is made in the triple, not in the shown text, so a step of elevation appears
    // multiplied by the exaggeration: with a centre of 10 and a factor of 2, 30 is b = 10, becomes
    // 11 and is shown as 32. Writing back also reformats the rows that were not stepped to two
    // decimals.
    double t[3];
    if (!ReadPage(page, t[0], t[1], t[2]))
        return;
    t[component] += delta;
    WritePage(page, t[0], t[1], t[2]);
}


// ----- mode and loading -----

void CCreateCamPanel::SetMode(bool create)
{
    m_createMode = create;
    if (!create)
    {
        m_okButt->SetLabel(_("Change"));
        return;
    }
    m_okButt->SetLabel(_("Create"));
    wxString name = wxS("camera");
    if (m_canvas)
        m_canvas->makeUniqueCameraName(name);
    m_nameText->SetValue(name);
}

void CCreateCamPanel::LoadCamera()
{
    SetMode(false);
    COGLCamera* camera = m_canvas ? m_canvas->getActiveCamera() : nullptr;
    if (!camera)
        return;
    m_nameText->SetValue(camera->name);
    if (camera->type == COGLCamera::Perspective)
    {
        m_projectionRadio->SetSelection(kPerspective);
        m_fovText->Enable();
        m_viewChoice->Disable();
        EnablePerspectiveFields();
        m_fovText->SetValue(CStringMod::doubleToString(camera->fov, 2));
        m_anaglyphCheck->SetValue(camera->anaglyph);
        float x = 0.0f, y = 0.0f, z = 0.0f;
        camera->getEye(x, y, z);
        // The triple's third component runs against the camera's z, so the sign is turned here and
        // turned back in ApplyPerspective.
        SetPosition(x, y, -static_cast<double>(z));
        camera->getTarget(x, y, z);
        SetTarget(x, y, -static_cast<double>(z));
        return;
    }
    m_fovText->Disable();
    m_viewChoice->Enable();
    m_projectionRadio->SetSelection(0);
    m_anaglyphCheck->SetValue(camera->anaglyph);
    m_zoomText->SetValue(CStringMod::doubleToString(camera->zoom, 4));
    const int view = orthoViewOf(*camera);
    // A negative result means that no entry of the choice fits the camera; the view and position
    // controls are then left as they are.
    if (view < 0)
        return;
    // The view has to be selected before UpdateFieldStates, which takes the row to lock from the
    // choice. SetPosition comes after it because UpdateFieldStates overwrites one Position field.
    m_viewChoice->SetSelection(view);
    UpdateFieldStates();
    const glm::dvec3 t = tripleFromPan(view, camera->pan);
    SetPosition(t.x, t.y, t.z);
}

void CCreateCamPanel::UpdateFromCamera()
{
    if (!m_createMode)
        LoadCamera();
}

// ----- Create and Change -----

bool CCreateCamPanel::ApplyPerspective(COGLCamera& camera)
{
    camera.type = COGLCamera::Perspective;
    // A field of view that does not start with a number counts as none.
    double fov = 0.0;
    if (m_fovText->GetValue().empty() || !leadingDouble(m_fovText->GetValue(), fov))
    {
        refuse(_("No FOV specified."));
        return false;
    }
    // Both ends are excluded, so 180 is refused and 179.99 accepted. The negated form also refuses
    // a NaN, for which the comparisons are false.
    if (!(fov > 0.0 && fov < 180.0))
    {
        refuse(_("FOV must be greater 0.0 and smaller than 180.0."));
        return false;
    }
    camera.fov = static_cast<float>(fov);
    camera.anaglyph = m_anaglyphCheck->GetValue();
    // Both points are read before either is stored, so a bad target leaves the camera's eye
    // untouched as well.
    double eye[3], target[3];
    if (m_position.anyEmpty() || !ReadPosition(eye[0], eye[1], eye[2]))
    {
        refuse(_("Wrong position coordinates."));
        return false;
    }
    if (m_target.anyEmpty() || !ReadTarget(target[0], target[1], target[2]))
    {
        refuse(_("Wrong target coordinates."));
        return false;
    }
    camera.setEye(static_cast<float>(eye[0]), static_cast<float>(eye[1]), static_cast<float>(-eye[2]));
    camera.setTarget(static_cast<float>(target[0]), static_cast<float>(target[1]), static_cast<float>(-target[2]));
    return true;
}

bool CCreateCamPanel::ApplyOrthographic(COGLCamera& camera)
{
    // There is no emptiness test: a zoom that does not start with a number
    // is refused like a negative one. A zoom of 0 is taken.
    double zoom = 0.0;
    if (!leadingDouble(m_zoomText->GetValue(), zoom) || zoom < 0.0)
    {
        refuse(_("Zoom-factor to small."));
        return false;
    }
    camera.zoom = static_cast<float>(zoom);
    camera.anaglyph = m_anaglyphCheck->GetValue();
    double t[3] = {0.0, 0.0, 0.0};
    // The result is kept and judged further down. The view is stored before that, so it stays in
    // the camera even when the position is refused.
    const bool read = ReadPosition(t[0], t[1], t[2]);
    const int view = m_viewChoice->GetSelection();
    setOrthoView(camera, view);
    // The two fields the view does not fix must hold numbers.
    const int fixed = fixedFieldOf(view);
    for (int row = 0; row < 3; ++row)
    {
        if (row != fixed && m_position.isEmpty(row))
        {
            refuse(_("Wrong position coordinates."));
            return false;
        }
    }
    if (!read)
    {
        refuse(_("Wrong position coordinates."));
        return false;
    }
    camera.pan = panFromTriple(view, glm::dvec3(t[0], t[1], t[2]));
    return true;
}

void CCreateCamPanel::CreateCamera()
{
    // Onm_okButtClick has already checked m_canvas. The camera is built as a local and joins the
    // list after the last test, so a refusal leaves the list and the project as they were.
    COGLCamera* active = m_canvas->getActiveCamera();
    COGLCamera camera(m_canvas->getCanvasWidth(), m_canvas->getCanvasHeight());
    // All cameras share the view's vertical exaggeration (the project keeps
    // one value); a new camera with another would show the scene otherwise
    // than the exaggeration pane says, and change its view once reloaded.
    if (active)
        camera.exaggeration = active->exaggeration;
    const wxString name = m_nameText->GetValue();
    if (name.empty())
    {
        refuse(_("No name specified."));
        return;
    }
    // The test works on a copy because makeUniqueCameraName may alter its argument; a result other
    // than 0 is taken as a name in use.
    wxString probe = name;
    if (m_canvas->makeUniqueCameraName(probe) != 0)
    {
        refuse(_("A camera with this name already exists."));
        return;
    }
    camera.name = name;
    const bool ok =
        m_projectionRadio->GetSelection() == kPerspective ? ApplyPerspective(camera) : ApplyOrthographic(camera);
    if (!ok)
        return;
    if (camera.anaglyph)
        if (COGLStereoCamera* stereo = m_canvas->getStereoCamera())
            stereo->copyCamera(camera);
    std::vector<COGLCamera>& cameras = m_canvas->getCameras();
    // push_back may move the vector's elements in memory, so pointers to its cameras obtained
    // earlier must not be used from here on.
    cameras.push_back(camera);
    // The new camera becomes active; the camera choice and the other camera
    // panes follow (this pane ignores the refresh while in Create mode).
    m_canvas->selectCamera(static_cast<int>(cameras.size()) - 1, true);
    SetMode(false);
    // The project file keeps the cameras: a save made while the pane stayed
    // open must not let the new camera go unasked at Quit.
    if (m_project)
        m_project->setModified(true);
}

void CCreateCamPanel::ChangeCamera()
{
    COGLCamera* camera = m_canvas->getActiveCamera();
    if (!camera)
        return;
    // A full copy for the comparison after a refusal, since the Apply methods write straight into
    // the active camera.
    const COGLCamera before = *camera;
    const wxString name = m_nameText->GetValue();
    if (name.empty())
    {
        refuse(_("No name specified."));
        return;
    }
    // An unchanged name skips the test, because the camera's own entry in the list would make it
    // count as taken.
    if (name != camera->name)
    {
        wxString probe = name;
        if (m_canvas->makeUniqueCameraName(probe) != 0)
        {
            refuse(_("A camera with this name already exists."));
            return;
        }
        camera->name = name;
    }
    // What was stored before a refusal stays in the camera, and the project
    // keeps it like any other change of its cameras.
    const bool ok =
        m_projectionRadio->GetSelection() == kPerspective ? ApplyPerspective(*camera) : ApplyOrthographic(*camera);
    if (!ok)
    {
        if (m_project && storedSettingsDiffer(before, *camera))
            m_project->setModified(true);
        return;
    }
    if (camera->anaglyph)
        if (COGLStereoCamera* stereo = m_canvas->getStereoCamera())
            stereo->copyCamera(*camera);
    // Every view that follows the camera (this pane too) shows it.
    m_canvas->notifyCameraChanged();
    if (m_project)
        m_project->setModified(true);
    // A new name shows in the camera choice.
    m_canvas->updateCameraChoice();
}

void CCreateCamPanel::Onm_okButtClick(wxCommandEvent&)
{
    if (!m_canvas)
        return;
    if (m_createMode)
        CreateCamera();
    else
        ChangeCamera();
}

void CCreateCamPanel::SetProject(CProject* project)
{
    m_project = project;
    if (project)
        project->addObserver(this);
}

void CCreateCamPanel::projectChanged(const ProjectEvent& event)
{
    // The shown eastings and northings depend on the project's world frame, so after either event
    // they are worked out again from the active camera.
    if (event.kind == ProjectEvent::Kind::ReferenceSet || event.kind == ProjectEvent::Kind::Opened)
        UpdateFromCamera();
}

void CCreateCamPanel::FollowCamera(CBasicOpenGLWindow* canvas)
{
    m_canvas = canvas;
    if (canvas)
        canvas->Bind(EVT_CAMERA_CHANGED, &CCreateCamPanel::OnCameraChanged, this);
}

void CCreateCamPanel::OnCameraChanged(wxCommandEvent& event)
{
    UpdateFromCamera();
    // The other views that follow the camera hear it too.
    event.Skip();
}
