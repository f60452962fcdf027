/*
 * Ties a slider to the near plane of the active camera in both directions. Moving the slider
 * writes nearFraction, and a camera change event from the followed canvas moves the slider to
 * match. Positions are ten-thousandths of the fraction, so the slider covers 0.01 to 1. The camera
 * is looked up anew each time, and without a canvas or camera both directions do nothing.
 */
#include "view3d/OGLIncludes.h"
#include "panes/CClippingPanel.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "view3d/CBasicOpenGLWindow.h"

const long CClippingPanel::ID_SLIDER = wxNewId();

namespace
{
constexpr int kMinPosition = 100;
constexpr int kMaxPosition = 10000;
} // namespace

CClippingPanel::CClippingPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, _("Clipping")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // The panel, as parent window, owns the slider and destroys it.
    m_slider = new wxSlider(this, ID_SLIDER, kMinPosition, kMinPosition, kMaxPosition, wxDefaultPosition,
                            wxSize(150, -1), wxSL_HORIZONTAL);
    sizer->Add(m_slider, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    m_slider->Bind(wxEVT_SLIDER, &CClippingPanel::Onm_sliderCmdSliderUpdated, this);
}

CClippingPanel::~CClippingPanel() = default;

int CClippingPanel::PositionOfFraction(float fraction)
{
    const double scaled = static_cast<double>(fraction) * 10000.0;
    // Written as a negated comparison so that NaN also ends at the minimum instead of reaching the
    // rounding.
    if (!(scaled >= kMinPosition))
        return kMinPosition;
    if (scaled >= kMaxPosition)
        return kMaxPosition;
    // Rounding matters because a float can lie just under its decimal value: 0.29f scales to about
    // 2899.9999, which a plain cast would turn into 2899 instead of 2900.
    return static_cast<int>(std::lround(scaled));
}

// A fraction outside the slider's range is clamped for display only; the camera keeps its own
// value until the user moves the slider.
void CClippingPanel::UpdateFromCamera()
{
    COGLCamera* camera = m_canvas ? m_canvas->getActiveCamera() : nullptr;
    if (!camera)
        return;
    // wxSlider::SetValue sends no slider event.
    m_slider->SetValue(PositionOfFraction(camera->nearFraction));
}

void CClippingPanel::Onm_sliderCmdSliderUpdated(wxCommandEvent&)
{
    COGLCamera* camera = m_canvas ? m_canvas->getActiveCamera() : nullptr;
    if (!camera)
        return;
    // The next idle frame shows the new near plane.
    camera->nearFraction = static_cast<float>(m_slider->GetValue()) / 10000.0f;
}

void CClippingPanel::FollowCamera(CBasicOpenGLWindow* canvas)
{
    m_canvas = canvas;
    if (canvas)
        canvas->Bind(EVT_CAMERA_CHANGED, &CClippingPanel::OnCameraChanged, this);
}

void CClippingPanel::OnCameraChanged(wxCommandEvent& event)
{
    UpdateFromCamera();
    // The other views that follow the camera hear it too.
    event.Skip();
}
