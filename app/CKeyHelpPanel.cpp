/*
 * Builds a grid of translated static texts, actions on the left and their keys on the right, and
 * gives the panel the size that grid needs. Everything happens in the constructor: a local helper
 * makes a text and puts it in the next cell, so the order of the calls is the layout. The texts
 * are child windows of the panel and go with it; the members merely point at them.
 */
#include "app/CKeyHelpPanel.h"

#include <wx/intl.h>
#include <wx/sizer.h>

// Drawn from wxNewId at program start, so the values are distinct but not compile-time constants
// and cannot serve as case labels.
const long CKeyHelpPanel::ID_STATICTEXT1 = wxNewId();
const long CKeyHelpPanel::ID_STATICTEXT2 = wxNewId();
const long CKeyHelpPanel::ID_STATICTEXT3 = wxNewId();
const long CKeyHelpPanel::ID_STATICTEXT4 = wxNewId();
const long CKeyHelpPanel::ID_STATICTEXT12 = wxNewId();
const long CKeyHelpPanel::ID_STATICTEXT11 = wxNewId();
const long CKeyHelpPanel::ID_STATICTEXT10 = wxNewId();
const long CKeyHelpPanel::ID_STATICTEXT9 = wxNewId();
const long CKeyHelpPanel::ID_STATICTEXT13 = wxNewId();
const long CKeyHelpPanel::ID_STATICTEXT8 = wxNewId();
const long CKeyHelpPanel::ID_STATICTEXT14 = wxNewId();
const long CKeyHelpPanel::ID_STATICTEXT7 = wxNewId();
const long CKeyHelpPanel::ID_STATICTEXT5 = wxNewId();
const long CKeyHelpPanel::ID_STATICTEXT6 = wxNewId();

CKeyHelpPanel::CKeyHelpPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
{
    // Default position and size whatever the caller passes: the panel takes
    // the size of its fitted grid.
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("id"));
    // Seven rows of two cells hold exactly the fourteen texts added below; another row of help
    // needs the 7 raised as well.
    auto* grid = new wxFlexGridSizer(7, 2, 0, 0);
    auto add = [this, grid](long textId, const wxString& text, const wxString& name, int align) {
        auto* t = new wxStaticText(this, textId, text, wxDefaultPosition, wxDefaultSize, 0, name);
        grid->Add(t, 1, wxALL | align, 5);
        return t;
    };
    // The numbers in the member names give no order; the calls do. StaticText12 and StaticText11,
    // for example, follow one another as action and keys of the third row.
    StaticText1 = add(ID_STATICTEXT1, _("Camera examine mode"), wxS("ID_STATICTEXT1"), wxALIGN_CENTER_VERTICAL);
    StaticText2 = add(ID_STATICTEXT2, _("Ctrl + Shift + c"), wxS("ID_STATICTEXT2"), wxALIGN_CENTER);
    StaticText3 = add(ID_STATICTEXT3, _("Camere walkthrough mode"), wxS("ID_STATICTEXT3"), wxALIGN_CENTER);
    StaticText4 = add(ID_STATICTEXT4, _("Ctrl + Shift + e"), wxS("ID_STATICTEXT4"), wxALIGN_CENTER);
    StaticText12 = add(ID_STATICTEXT12, _("Set camera target"), wxS("ID_STATICTEXT12"), wxALIGN_CENTER_VERTICAL);
    StaticText11 = add(ID_STATICTEXT11, _("Ctrl + Shift + t"), wxS("ID_STATICTEXT11"), wxALIGN_CENTER);
    StaticText10 = add(ID_STATICTEXT10, _("Rotate camera"), wxS("ID_STATICTEXT10"), wxALIGN_CENTER_VERTICAL);
    // The view starts with no mouse mode; rotating by keys or by Ctrl and
    // a drag works in the examine and walk modes only, so the keys say so.
    StaticText9 = add(ID_STATICTEXT9, _("Arrow keys (examine or walk mode)"), wxS("ID_STATICTEXT9"), wxALIGN_CENTER);
    StaticText13 = add(ID_STATICTEXT13, _("Move camera"), wxS("ID_STATICTEXT13"), wxALIGN_CENTER_VERTICAL);
    StaticText8 = add(ID_STATICTEXT8, _("w,a,s,d, PageUp, PageDown"), wxS("ID_STATICTEXT8"), wxALIGN_CENTER);
    StaticText14 = add(ID_STATICTEXT14, _("Rotate camera with mouse"), wxS("ID_STATICTEXT14"), wxALIGN_CENTER_VERTICAL);
    StaticText7 = add(ID_STATICTEXT7, _("Hold Ctrl and drag (examine or walk mode)"), wxS("ID_STATICTEXT7"),
                      wxALIGN_CENTER);
    StaticText5 = add(ID_STATICTEXT5, _("Toogle fullscreen"), wxS("ID_STATICTEXT5"), wxALIGN_CENTER_VERTICAL);
    StaticText6 = add(ID_STATICTEXT6, _("Alt + Enter"), wxS("ID_STATICTEXT6"), wxALIGN_CENTER);
    // The panel owns the grid from here on. Fitting comes after the last text, since the size is
    // computed from the texts present, in the language they were translated to.
    SetSizer(grid);
    grid->Fit(this);
    grid->SetSizeHints(this);
}
