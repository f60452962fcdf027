/*
 * Shows one point of the active camera as three coordinates and moves the camera when they are
 * typed or stepped. ReadFields turns the shown values into a camera-side triple, Step changes one
 * component of it, and ApplyPoint writes the triple into the camera and notifies the canvas. The
 * canvas's camera event leads back to UpdateFromCamera, which reads the camera and calls
 * ApplyPoint for display alone. World frame, scene centre and exaggeration are fetched anew for
 * each conversion, so a change in one of them needs no more than a refresh.
 */
#include "view3d/OGLIncludes.h"
#include "panes/CPositionEntryPanel.h"

#include <cmath>

#include <wx/sizer.h>

#include "panes/CameraViews.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/CRessourceLoader.h"
#include "views/CentredSpinButton.h"
#include "model/CProject.h"

const long CPositionEntryPanel::ID_POINTCHOICE = wxNewId();
const long CPositionEntryPanel::ID_XTEXT = wxNewId();
const long CPositionEntryPanel::ID_XSPIN = wxNewId();
const long CPositionEntryPanel::ID_YTEXT = wxNewId();
const long CPositionEntryPanel::ID_YSPIN = wxNewId();
const long CPositionEntryPanel::ID_ZTEXT = wxNewId();
const long CPositionEntryPanel::ID_ZSPIN = wxNewId();
const long CPositionEntryPanel::ID_PICKTARGETBUTT = wxNewId();

namespace
{
// Index of "target" in the choice; it has to match the order of the Append calls in the
// constructor.
constexpr int kTarget = 1;
} // namespace

CPositionEntryPanel::CPositionEntryPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    auto* top = new wxBoxSizer(wxVERTICAL);

    m_pointChoice = new wxChoice(this, ID_POINTCHOICE);
    m_pointChoice->Append(_("position"));
    m_pointChoice->Append(_("target"));
    m_pointChoice->SetSelection(0);
    top->Add(m_pointChoice, 0, wxALL | wxEXPAND, 5);

    // Label, field, spin button and a fourth cell: empty in the "x" and "y"
    // rows, the pick button in the "z" row.
    auto* grid = new wxFlexGridSizer(3, 4, 0, 0);
    grid->AddGrowableCol(1);
    const long ids[6] = {ID_XTEXT, ID_XSPIN, ID_YTEXT, ID_YSPIN, ID_ZTEXT, ID_ZSPIN};
    for (int row = 0; row < 3; ++row)
    {
        // Each row takes a pair of ids, field then spin button: row 2 gets ids[4] and ids[5].
        // Without wxTE_PROCESS_ENTER the fields would send no wxEVT_TEXT_ENTER and Enter would
        // apply nothing.
        m_fields.addRow(this, grid, row, ids[2 * row], ids[2 * row + 1], wxEmptyString, wxTE_PROCESS_ENTER, true);
        if (row < 2)
        {
            // The grid fills its cells in order, so without this spacer the next row's label would
            // slide into the fourth column.
            grid->AddSpacer(0);
            continue;
        }
        CRessourceLoader resources;
        m_pickTargetButt = new wxBitmapButton(this, ID_PICKTARGETBUTT, resources.getBitmap(wxS("BUTT_TAR_SET")));
        m_pickTargetButt->SetToolTip(_("use the mouse to select the camera target"));
        m_pickTargetButt->Disable();
        grid->Add(m_pickTargetButt, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    }
    top->Add(grid, 0, wxALL | wxEXPAND, 0);
    m_xText = m_fields.text[0];
    m_yText = m_fields.text[1];
    m_zText = m_fields.text[2];
    m_xSpin = m_fields.spin[0];
    m_ySpin = m_fields.spin[1];
    m_zSpin = m_fields.spin[2];

    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);

    m_pointChoice->Bind(wxEVT_CHOICE, &CPositionEntryPanel::Onm_pointChoiceSelect, this);
    for (wxTextCtrl* field : {m_xText, m_yText, m_zText})
        field->Bind(wxEVT_TEXT_ENTER, &CPositionEntryPanel::OnCoordTextEnter, this);
    m_xSpin->Bind(wxEVT_SPIN_UP, &CPositionEntryPanel::Onm_xSpinChangeUp, this);
    m_xSpin->Bind(wxEVT_SPIN_DOWN, &CPositionEntryPanel::Onm_xSpinChangeDown, this);
    m_ySpin->Bind(wxEVT_SPIN_UP, &CPositionEntryPanel::Onm_ySpinChangeUp, this);
    m_ySpin->Bind(wxEVT_SPIN_DOWN, &CPositionEntryPanel::Onm_ySpinChangeDown, this);
    m_zSpin->Bind(wxEVT_SPIN_UP, &CPositionEntryPanel::Onm_zSpinChangeUp, this);
    m_zSpin->Bind(wxEVT_SPIN_DOWN, &CPositionEntryPanel::Onm_zSpinChangeDown, this);
    for (wxSpinButton* spin : {m_xSpin, m_ySpin, m_zSpin})
        keepSpinButtonCentred(spin);
    m_pickTargetButt->Bind(wxEVT_BUTTON, &CPositionEntryPanel::Onm_pickTargetButtClick, this);
}

CPositionEntryPanel::~CPositionEntryPanel() = default;

bool CPositionEntryPanel::ReadFields(double& a, double& b, double& c)
{
    double v[3];
    if (!m_fields.read(v))
        return false;
    const glm::vec3 centre = sceneCentreOf(m_canvas);
    const double x = exaggerationOf(m_canvas);
    const CWorldFrame world = m_project ? m_project->world() : CWorldFrame();
    // Inverse of the conversion in ApplyPoint, so the two have to change together. c runs against
    // the scene's z: with centre.z = 10 and a scene z of 4, c is 6, and ApplyPoint gets back 10 -
    // 6 = 4.
    a = world.sceneX(v[0]) - centre.x;
    b = CWorldFrame::glElevation(v[1], centre.y, x);
    c = -world.sceneZ(v[2]) + centre.z;
    return true;
}

void CPositionEntryPanel::ApplyPoint(double a, double b, double c, bool apply)
{
    const glm::vec3 centre = sceneCentreOf(m_canvas);
    const double x = exaggerationOf(m_canvas);
    const CWorldFrame world = m_project ? m_project->world() : CWorldFrame();
    const double shown[3] = {world.eastingOfX(a + centre.x), CWorldFrame::shownElevation(b, centre.y, x),
                             world.northingOfZ(centre.z - c)};
    m_fields.write(shown);
    // UpdateFromCamera's calls end here. Going on would notify the canvas, whose event calls
    // UpdateFromCamera again, without end.
    if (!apply)
        return;
    COGLCamera* camera = m_canvas ? m_canvas->getActiveCamera() : nullptr;
    if (!camera)
        return;
    if (camera->type == COGLCamera::Perspective)
    {
        // The camera takes floats and z with its own sign, hence -c; UpdateFromCamera negates z in
        // the same way when it reads the point.
        const float fa = static_cast<float>(a), fb = static_cast<float>(b), fc = static_cast<float>(-c);
        if (m_pointChoice->GetSelection() == kTarget)
            camera->setTarget(fa, fb, fc);
        else
            camera->setEye(fa, fb, fc);
    }
    else
    {
        // An orthographic camera is moved through its pan alone; with a negative view the pan
        // stays as it is.
        const int view = orthoViewOf(*camera);
        if (view >= 0)
            camera->pan = panFromTriple(view, glm::dvec3(a, b, c));
    }
    // Every view that follows the camera (this pane too) shows it.
    m_canvas->notifyCameraChanged();
}

void CPositionEntryPanel::UpdateFromCamera()
{
    // Lifts the row lock that an earlier orthographic camera may have left; the lock for the
    // present camera is set at the very end.
    m_fields.enable(true);
    m_pickTargetButt->Enable(m_pointChoice->GetSelection() == kTarget);
    COGLCamera* camera = m_canvas ? m_canvas->getActiveCamera() : nullptr;
    if (!camera)
        return;
    if (camera->type == COGLCamera::Perspective)
    {
        m_pointChoice->Enable();
        float x = 0.0f, y = 0.0f, z = 0.0f;
        if (m_pointChoice->GetSelection() == kTarget)
            camera->getTarget(x, y, z);
        else
            camera->getEye(x, y, z);
        ApplyPoint(x, y, -static_cast<double>(z), false);
        return;
    }
    // The choice between eye and target applies to perspective cameras alone. Its selection is
    // kept and counts again once a perspective camera is active.
    m_pickTargetButt->Disable();
    m_pointChoice->Disable();
    const int view = orthoViewOf(*camera);
    if (view < 0)
        return;
    const glm::dvec3 t = tripleFromPan(view, camera->pan);
    ApplyPoint(t.x, t.y, t.z, false);
    m_fields.enableRow(fixedFieldOf(view), false);
}

void CPositionEntryPanel::OnCoordTextEnter(wxCommandEvent&)
{
    double a = 0.0, b = 0.0, c = 0.0;
    // A field without a number moves nothing; the camera's values come back.
    if (!ReadFields(a, b, c))
    {
        UpdateFromCamera();
        return;
    }
    ApplyPoint(a, b, c, true);
}

void CPositionEntryPanel::Step(int component, double direction)
{
    double t[3];
    if (!ReadFields(t[0], t[1], t[2]))
    {
        UpdateFromCamera();
        return;
    }
    // The step is relative to the camera-side value, with a floor near 0.
    const double v = t[component];
    // One percent of the magnitude: 250 steps up to 252.5, and a step down from there gives
    // 249.975, not 250. At 0 a percentage would never move the value, so from -0.05 to 0.05 the
    // step is 0.01. Taken from the shown value instead, the step would grow with the reference
    // position.
    const double step = (v > 0.05 || v < -0.05) ? std::fabs(v) / 100.0 : 0.01;
    t[component] += direction * step;
    ApplyPoint(t[0], t[1], t[2], true);
}

void CPositionEntryPanel::Onm_xSpinChangeUp(wxSpinEvent&) { Step(0, 1.0); }
void CPositionEntryPanel::Onm_xSpinChangeDown(wxSpinEvent&) { Step(0, -1.0); }
void CPositionEntryPanel::Onm_ySpinChangeUp(wxSpinEvent&) { Step(1, 1.0); }
void CPositionEntryPanel::Onm_ySpinChangeDown(wxSpinEvent&) { Step(1, -1.0); }
void CPositionEntryPanel::Onm_zSpinChangeUp(wxSpinEvent&) { Step(2, 1.0); }
void CPositionEntryPanel::Onm_zSpinChangeDown(wxSpinEvent&) { Step(2, -1.0); }

// Changing the choice moves nothing; it refills the fields from the other point of the camera.
void CPositionEntryPanel::Onm_pointChoiceSelect(wxCommandEvent&)
{
    m_pickTargetButt->Enable(m_pointChoice->GetSelection() == kTarget);
    UpdateFromCamera();
}

void CPositionEntryPanel::Onm_pickTargetButtClick(wxCommandEvent&)
{
    if (m_canvas)
        m_canvas->setMouseMode(3);
}

void CPositionEntryPanel::SetProject(CProject* project)
{
    // A null project is accepted: the conversions then use a default CWorldFrame.
    m_project = project;
    if (project)
        project->addObserver(this);
}

void CPositionEntryPanel::projectChanged(const ProjectEvent& event)
{
    // These events can change the world frame, and with it the shown numbers, while the camera
    // stands still.
    if (event.kind == ProjectEvent::Kind::ReferenceSet || event.kind == ProjectEvent::Kind::Opened)
        UpdateFromCamera();
}

void CPositionEntryPanel::FollowCamera(CBasicOpenGLWindow* canvas)
{
    // The fields are not filled here; that happens with the next camera event or a call of
    // UpdateFromCamera.
    m_canvas = canvas;
    if (canvas)
        canvas->Bind(EVT_CAMERA_CHANGED, &CPositionEntryPanel::OnCameraChanged, this);
}

void CPositionEntryPanel::OnCameraChanged(wxCommandEvent& event)
{
    UpdateFromCamera();
    // The other views that follow the camera hear it too.
    event.Skip();
}
