/*
 * Builds a labelled slider and hands its position to the canvas whenever the user moves it, then
 * marks the project modified.
 */
#include "view3d/OGLIncludes.h"
#include "panes/CExplosionPanel.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "view3d/CBasicOpenGLWindow.h"
#include "model/CProject.h"

const long CExplosionPanel::ID_SLIDER = wxNewId();

CExplosionPanel::CExplosionPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, _("Explosion view")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_slider = new wxSlider(this, ID_SLIDER, 0, 0, 100, wxDefaultPosition, wxDefaultSize,
                            wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    // Ticks fall at 0, 5, 10 and so on up to 100.
    m_slider->SetTickFreq(5);
    sizer->Add(m_slider, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    m_slider->Bind(wxEVT_SLIDER, &CExplosionPanel::Onm_sliderCmdSliderUpdated, this);
}

CExplosionPanel::~CExplosionPanel() = default;

// The canvas and the project are tested separately, because both pointers start as null and are
// set from outside; a move made before that changes the slider alone.
void CExplosionPanel::Onm_sliderCmdSliderUpdated(wxCommandEvent&)
{
    if (m_canvas)
        m_canvas->setExplosionFromSlider(m_slider->GetValue());
    if (m_project)
        m_project->setModified(true);
}
