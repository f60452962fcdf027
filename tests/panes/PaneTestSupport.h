#pragma once
// Driving the main window's panes from tests: synthesised control events, a scene box of a chosen centre and number reading.
#include <cstdlib>
#include <string>

#include <glm/glm.hpp>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "model/CBoundingBox.h"
#include "model/CObjects.h"
#include "../app/AppTestSupport.h"
#include "model/WxUtf8.h"

namespace panetest
{
inline void click(wxWindow* control)
{
    wxCommandEvent ev(wxEVT_BUTTON, control->GetId());
    ev.SetEventObject(control);
    control->ProcessWindowEvent(ev);
}

inline void tick(wxCheckBox* box, bool on)
{
    box->SetValue(on);
    wxCommandEvent ev(wxEVT_CHECKBOX, box->GetId());
    ev.SetEventObject(box);
    ev.SetInt(on ? 1 : 0);
    box->ProcessWindowEvent(ev);
}

inline void choose(wxChoice* choice, int index)
{
    choice->SetSelection(index);
    wxCommandEvent ev(wxEVT_CHOICE, choice->GetId());
    ev.SetEventObject(choice);
    ev.SetInt(index);
    choice->ProcessWindowEvent(ev);
}

inline void choose(wxRadioBox* radio, int index)
{
    radio->SetSelection(index);
    wxCommandEvent ev(wxEVT_RADIOBOX, radio->GetId());
    ev.SetEventObject(radio);
    ev.SetInt(index);
    radio->ProcessWindowEvent(ev);
}

// The user moves a slider to a position.
inline void slide(wxSlider* slider, int position)
{
    slider->SetValue(position);
    wxCommandEvent ev(wxEVT_SLIDER, slider->GetId());
    ev.SetEventObject(slider);
    ev.SetInt(slider->GetValue());
    slider->ProcessWindowEvent(ev);
}

// The user chooses a colour in a picker.
inline void pick(wxColourPickerCtrl* picker, const wxColour& colour)
{
    picker->SetColour(colour);
    wxColourPickerEvent ev(picker, picker->GetId(), colour);
    picker->ProcessWindowEvent(ev);
}

// The user sets a spin control.
inline void spinTo(wxSpinCtrl* spin, int value)
{
    spin->SetValue(value);
    wxSpinEvent ev(wxEVT_SPINCTRL, spin->GetId());
    ev.SetEventObject(spin);
    ev.SetInt(spin->GetValue());
    spin->ProcessWindowEvent(ev);
}

// Typing into a field, one character after the other; every keystroke
// raises the field's text event as typing does.
inline void typeChars(wxTextCtrl* field, const std::string& text)
{
    field->ChangeValue(wxEmptyString);
    for (size_t i = 1; i <= text.size(); ++i)
        field->SetValue(toWx(text.substr(0, i)));
}

inline void spin(wxSpinButton* button, bool up)
{
    wxSpinEvent ev(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, button->GetId());
    ev.SetEventObject(button);
    button->ProcessWindowEvent(ev);
}

inline void enter(wxTextCtrl* field)
{
    wxCommandEvent ev(wxEVT_TEXT_ENTER, field->GetId());
    ev.SetEventObject(field);
    ev.SetString(field->GetValue());
    field->ProcessWindowEvent(ev);
}

// The number a field shows (fields are written with a point).
inline double shown(const wxTextCtrl* field)
{
    return std::strtod(toUtf8(field->GetValue()).c_str(), nullptr);
}

// A scene box around the given centre (scene coordinates).
inline void setSceneCentre(CObjects& objects, const glm::vec3& centre)
{
    objects.sceneBox.reset();
    objects.sceneBox.extendByPoint(centre - glm::vec3(10.0f));
    objects.sceneBox.extendByPoint(centre + glm::vec3(10.0f));
    objects.sceneBox.update();
}
} // namespace panetest
