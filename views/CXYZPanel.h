#pragma once
#include <glm/glm.hpp>
#include <wx/panel.h>

class wxStaticText;
class wxTextCtrl;

// Read-out of the position marked in the cross-section view: three read-only
// fields "R-Value", "H-Value" and "Elevation". R is the scene x, H minus the
// scene z (easting and northing relative to the project's reference
// position) and the elevation the scene y.
class CXYZPanel : public wxPanel
{
public:
    CXYZPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
    ~CXYZPanel() override;

    // Writes the point (scene coordinates) with two decimals, without sending
    // text events, and repaints at once.
    void SetValues(const glm::vec3& point);

    wxStaticText* m_rLabel = nullptr;
    wxTextCtrl* m_rText = nullptr;
    wxStaticText* m_hLabel = nullptr;
    wxTextCtrl* m_hText = nullptr;
    wxStaticText* m_elevationLabel = nullptr;
    wxTextCtrl* m_elevationText = nullptr;

    static const long ID_STATICTEXT1;
    static const long ID_TEXTCTRL1;
    static const long ID_STATICTEXT2;
    static const long ID_TEXTCTRL2;
    static const long ID_STATICTEXT3;
    static const long ID_TEXTCTRL3;
};
