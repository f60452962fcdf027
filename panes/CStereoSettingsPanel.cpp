/*
 * Turns two sliders, a text field and a tick button into the convergence and separation of a
 * stereo camera. Handlers that store a value clear parametersFromView and write to the camera
 * directly, with no apply step. The text field is the number they share: the eye-separation slider
 * scales by it, the distance slider rewrites it, and the tick button reads it and moves the
 * distance slider to match. Until the camera pointer is set, the handlers and LoadStereo do
 * nothing.
 */
#include "view3d/OGLIncludes.h"
#include "panes/CStereoSettingsPanel.h"

#include <algorithm>
#include <cmath>

#include <wx/artprov.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "model/CProject.h"
#include "view3d/COGLStereoCamera.h"
#include "views/FieldNumbers.h"
#include "model/WxUtf8.h"

const long CStereoSettingsPanel::ID_EYESEPSLIDER = wxNewId();
const long CStereoSettingsPanel::ID_CONVTEXT = wxNewId();
const long CStereoSettingsPanel::ID_DISTSLIDER = wxNewId();
const long CStereoSettingsPanel::ID_TICKBUTT = wxNewId();

CStereoSettingsPanel::CStereoSettingsPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    auto* eyeBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Eye separation"));
    m_eyeSepSlider = new wxSlider(eyeBox->GetStaticBox(), ID_EYESEPSLIDER, 1, 0, 1000, wxDefaultPosition,
                                  wxDefaultSize, wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    eyeBox->Add(m_eyeSepSlider, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(eyeBox, 0, wxALL | wxEXPAND, 5);

    auto* distBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Distance Convergence"));
    wxWindow* box = distBox->GetStaticBox();
    m_convText = new wxTextCtrl(box, ID_CONVTEXT, wxEmptyString, wxDefaultPosition, wxSize(70, -1));
    distBox->Add(m_convText, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    distBox->Add(new wxStaticText(box, wxID_ANY, _("m")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // The positions are percentages of the camera's depth; starting at 1 keeps the slider from
    // asking for zero convergence while the depth is positive.
    m_distSlider = new wxSlider(box, ID_DISTSLIDER, 1, 1, 200, wxDefaultPosition, wxSize(150, -1),
                                wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    distBox->Add(m_distSlider, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // The stock picture comes later (ShowTickPicture); a transparent one of
    // the button size holds its place.
    wxBitmap placeholder(wxArtProvider::GetSizeHint(toWx(wxART_BUTTON)), 32);
    placeholder.UseAlpha();
    m_tickButt = new wxBitmapButton(box, ID_TICKBUTT, placeholder);
    distBox->Add(m_tickButt, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(distBox, 0, wxALL | wxEXPAND, 5);

    SetSizer(row);
    row->Fit(this);
    row->SetSizeHints(this);

    m_eyeSepSlider->Bind(wxEVT_SLIDER, &CStereoSettingsPanel::Onm_eyeSepSliderCmdSliderUpdated, this);
    m_convText->Bind(wxEVT_TEXT, &CStereoSettingsPanel::Onm_convTextText, this);
    m_distSlider->Bind(wxEVT_SLIDER, &CStereoSettingsPanel::Onm_distSliderCmdSliderUpdated, this);
    m_tickButt->Bind(wxEVT_BUTTON, &CStereoSettingsPanel::Onm_tickButtClick, this);
    // Queued until the event loop runs. If ShowTickPicture was called earlier, m_tickShown turns
    // this call into a no-op.
    CallAfter([this] { ShowTickPicture(); });
}

bool CStereoSettingsPanel::ShowTickPicture()
{
    if (m_tickShown)
        return false;
    m_tickShown = true;
    // Measured before the bitmap changes, as the result compares old and new size.
    const wxSize before = GetBestSize();
    m_tickButt->SetBitmap(wxArtProvider::GetBitmap(toWx(wxART_TICK_MARK), toWx(wxART_BUTTON)));
    // Windows cache their best size, so the button's and the panel's are both dropped; otherwise
    // the sizer and the final comparison could still use the placeholder's.
    m_tickButt->InvalidateBestSize();
    InvalidateBestSize();
    GetSizer()->SetSizeHints(this);
    Layout();
    return GetBestSize() != before;
}

CStereoSettingsPanel::~CStereoSettingsPanel() = default;

double CStereoSettingsPanel::Depth(const COGLStereoCamera& camera)
{
    return static_cast<double>(camera.far) - static_cast<double>(camera.near);
}

bool CStereoSettingsPanel::FieldNumber(double& value) const { return leadingDouble(m_convText->GetValue(), value); }

// Rounds only what is shown: 12.346 appears as 12.35. The eye-separation handler reads the field,
// so it then works with 12.35.
void CStereoSettingsPanel::ShowConvergence(double value)
{
    // ChangeValue sends no text event.
    m_convText->ChangeValue(wxString::Format(wxS("%.2lf"), value));
}

void CStereoSettingsPanel::LoadStereo()
{
    if (!m_stereoCamera)
        return;
    ShowConvergence(m_stereoCamera->convergence);
    m_distSlider->SetValue(100);
    m_eyeSepSlider->SetValue(1);
}

void CStereoSettingsPanel::FollowProject(CProject* project)
{
    if (project)
        project->addObserver(this);
}

void CStereoSettingsPanel::projectChanged(const ProjectEvent& event)
{
    // The canvas, told first, has reset its stereo camera: the fields show
    // its values again.
    if (event.kind == ProjectEvent::Kind::Emptied)
        LoadStereo();
}

void CStereoSettingsPanel::Onm_eyeSepSliderCmdSliderUpdated(wxCommandEvent&)
{
    double n = 0.0;
    if (!m_stereoCamera || !FieldNumber(n))
        return;
    m_stereoCamera->parametersFromView = false;
    // With 10.00 in the field and the slider at 500, 500 / 50000 x 10 = 0.1. The slider's full
    // travel reaches 2% of the field's number.
    m_stereoCamera->separation = m_eyeSepSlider->GetValue() / 50000.0 * n;
}

void CStereoSettingsPanel::Onm_convTextText(wxCommandEvent&)
{
    // Every keystroke that leaves a number at the start applies; an empty
    // field while the user retypes keeps the previous convergence.
    double n = 0.0;
    if (!m_stereoCamera || !FieldNumber(n))
        return;
    m_stereoCamera->parametersFromView = false;
    // Only the convergence changes here. The distance slider stays put until the tick is pressed,
    // and the separation keeps its value until its own slider moves.
    m_stereoCamera->convergence = n;
}

void CStereoSettingsPanel::Onm_distSliderCmdSliderUpdated(wxCommandEvent&)
{
    if (!m_stereoCamera)
        return;
    m_stereoCamera->parametersFromView = false;
    // With near 1 and far 101 the depth is 100, so position 50 gives a convergence of 50 and
    // position 200 gives 200, twice the depth.
    m_stereoCamera->convergence = m_distSlider->GetValue() / 100.0 * Depth(*m_stereoCamera);
    ShowConvergence(m_stereoCamera->convergence);
}

void CStereoSettingsPanel::Onm_tickButtClick(wxCommandEvent&)
{
    if (!m_stereoCamera)
        return;
    // The tick confirms the distance in the field: the camera converges
    // there from now on, whatever the scene's depth. A field without a
    // number shows the convergence in use again.
    double n = 0.0;
    if (FieldNumber(n))
    {
        m_stereoCamera->parametersFromView = false;
        m_stereoCamera->convergence = n;
    }
    ShowConvergence(m_stereoCamera->convergence);
    // Uses the camera's value rather than the field's, so the slider is right in both cases, with
    // or without a number typed.
    m_distSlider->SetValue(SliderPosition(m_stereoCamera->convergence, Depth(*m_stereoCamera)));
}

int CStereoSettingsPanel::SliderPosition(double convergence, double depth)
{
    // Written as a negation so that a NaN depth is caught along with zero and negative ones. A NaN
    // or infinite convergence must not reach the conversion to int.
    if (!(depth > 0.0) || !std::isfinite(convergence))
        return 100;
    // Reverses the distance slider's formula: convergence 37 at depth 50 gives 74. Convergence 300
    // at depth 100 gives 300 and is held at 200. Clamping comes before the cast, so a huge
    // quotient cannot overflow the int.
    const double position = std::round(100.0 * convergence / depth);
    return static_cast<int>(std::clamp(position, 1.0, 200.0));
}
