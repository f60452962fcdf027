#pragma once
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

// Mouse input sent through the X server (XTest), as a user's mouse gives
// it: the toolkit delivers it only to a window that is on top at that point
// and takes input, unlike events handed to a window's handler directly. Each
// call waits until the server has the input and lets the program handle it.
namespace ServerInput
{
// Moves the pointer to a point of the window (client coordinates).
bool moveTo(wxWindow* window, const wxPoint& point);
// One wheel step at the pointer, away from the user (up) or towards.
bool wheel(bool up);
// A left click, or a double click, at the pointer.
bool click();
bool doubleClick();
// Keys as a user's keyboard gives them: the field's window raised and given
// the keyboard (as a window manager does on a click; none runs here), a
// click into the field, Ctrl+A to select what it holds, then the text, key
// by key (plain ASCII). False when the input could not be sent.
bool typeInto(wxWindow* field, const wxString& text);
} // namespace ServerInput
