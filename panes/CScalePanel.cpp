#include "view3d/OGLIncludes.h"
#include "panes/CScalePanel.h"

#include <cmath>

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include "view3d/CBasicOpenGLWindow.h"
#include "views/FieldNumbers.h"

const long CScalePanel::ID_SLIDER = wxNewId();
const long CScalePanel::ID_VALUETEXT = wxNewId();

CScalePanel::CScalePanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, _("Exaggeration")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_slider = new wxSlider(this, ID_SLIDER, 1, 1, 100, wxDefaultPosition, wxDefaultSize,
                            wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    m_slider->SetTickFreq(5);
    sizer->Add(m_slider, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_valueText = new wxTextCtrl(this, ID_VALUETEXT, wxS("1.00"), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                                 wxTextValidator(wxFILTER_NUMERIC));
    fitExaggerationField(m_valueText);
    sizer->Add(m_valueText, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    sizer->Add(new wxStaticText(this, wxID_ANY, _("x")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    m_slider->Bind(wxEVT_SLIDER, &CScalePanel::Onm_sliderCmdSliderUpdated, this);
    m_valueText->Bind(wxEVT_TEXT, &CScalePanel::Onm_valueTextText, this);
    // Text the field refused (0, a negative or out-of-range factor, no
    // number) gives way to the factor in use on Enter and when the field
    // loses the focus.
    showFactorInUseOnCommit(m_valueText, [this] { return FactorInUse(); });
}

CScalePanel::~CScalePanel() = default;

int CScalePanel::SliderPosition(double factor)
{
    if (!(factor >= 1.0))
        return 1;
    if (factor >= 100.0)
        return 100;
    return static_cast<int>(factor);
}

double CScalePanel::FactorInUse() const
{
    return m_canvas ? m_canvas->getVerticalExaggeration() : m_factor;
}

void CScalePanel::Apply(double factor)
{
    m_factor = factor;
    if (m_canvas)
        m_canvas->setVerticalExaggeration(static_cast<float>(factor), false);
}

void CScalePanel::Onm_valueTextText(wxCommandEvent&)
{
    // While a number is being typed every step that reads as a factor
    // applies; a field that is empty, holds only a sign or a factor the
    // program does not take leaves the cameras and the slider as they are.
    double factor = 0.0;
    if (!readExaggeration(m_valueText->GetValue(), factor))
        return;
    m_slider->SetValue(SliderPosition(factor));
    Apply(factor);
}

void CScalePanel::Onm_sliderCmdSliderUpdated(wxCommandEvent&)
{
    const int position = m_slider->GetValue();
    // Raises the text event, whose handler applies the same factor.
    m_valueText->SetValue(wxString::Format(wxS("%d.00"), position));
    Apply(position);
}

void CScalePanel::FollowCanvas(CBasicOpenGLWindow* canvas)
{
    m_canvas = canvas;
    if (canvas)
        canvas->Bind(EVT_EXAGGERATION_TAKEN, [this](CCanvasGestureEvent& event) { SetValue(event.value); });
}

void CScalePanel::SetValue(double value)
{
    m_factor = value;
    m_valueText->SetValue(exaggerationText(value));
    m_slider->SetValue(SliderPosition(value));
}
