#pragma once
#include <wx/panel.h>
#include <wx/stattext.h>

// Read-only table of the 3D view's keyboard and mouse shortcuts: seven rows of
// an action and the keys that trigger it. Static texts only; it reacts to no
// input.
class CKeyHelpPanel : public wxPanel
{
public:
    CKeyHelpPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);

    wxStaticText* StaticText10 = nullptr;
    wxStaticText* StaticText9 = nullptr;
    wxStaticText* StaticText13 = nullptr;
    wxStaticText* StaticText2 = nullptr;
    wxStaticText* StaticText14 = nullptr;
    wxStaticText* StaticText6 = nullptr;
    wxStaticText* StaticText8 = nullptr;
    wxStaticText* StaticText11 = nullptr;
    wxStaticText* StaticText1 = nullptr;
    wxStaticText* StaticText3 = nullptr;
    wxStaticText* StaticText5 = nullptr;
    wxStaticText* StaticText7 = nullptr;
    wxStaticText* StaticText12 = nullptr;
    wxStaticText* StaticText4 = nullptr;

    // Identifiers of the texts, in layout order (row by row, action first).
    static const long ID_STATICTEXT1;
    static const long ID_STATICTEXT2;
    static const long ID_STATICTEXT3;
    static const long ID_STATICTEXT4;
    static const long ID_STATICTEXT12;
    static const long ID_STATICTEXT11;
    static const long ID_STATICTEXT10;
    static const long ID_STATICTEXT9;
    static const long ID_STATICTEXT13;
    static const long ID_STATICTEXT8;
    static const long ID_STATICTEXT14;
    static const long ID_STATICTEXT7;
    static const long ID_STATICTEXT5;
    static const long ID_STATICTEXT6;
};
