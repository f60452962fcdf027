/*
 * Creates the label button and depth read-out as children of the given tool bar, which owns them,
 * and supplies the read-out's texts.
 */
#include "views/ViewerControls.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/stattext.h>

#include "model/CBorehole.h"

wxButton* labelButton(wxWindow* toolbar, long id)
{
    auto* button = new wxButton(toolbar, static_cast<wxWindowID>(id), _("A"), wxDefaultPosition, wxDefaultSize,
                                wxBU_EXACTFIT, wxDefaultValidator, wxS("ID_BUTTON1"));
    button->SetToolTip(_("Elevations or depths below the top"));
    return button;
}

wxStaticText* depthReadOut(wxWindow* toolbar, long id)
{
    auto* text = new wxStaticText(toolbar, static_cast<wxWindowID>(id), emptyDepthReadOutText(), wxDefaultPosition,
                                  wxDefaultSize, wxALIGN_RIGHT | wxST_NO_AUTORESIZE, wxS("ID_STATICTEXT1"));
    // Measured with the minus sign and the translated format, so the width fits the deepest
    // negative reading; -1 leaves the height to the control.
    text->SetInitialSize(wxSize(text->GetTextExtent(depthReadOutText(static_cast<float>(-CBorehole::MAX_DEPTH))).x, -1));
    return text;
}

wxString depthReadOutText(float value) { return wxString::Format(_("%.2f m"), value); }

wxString emptyDepthReadOutText() { return _("0.0 m"); }
