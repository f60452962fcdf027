#include "ServerInput.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <wx/utils.h>
#include <wx/window.h>

#include "EventPump.h"

namespace
{
Display* serverDisplay()
{
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_X11_DISPLAY(display) ? GDK_DISPLAY_XDISPLAY(display) : nullptr;
}

// Sends what the calls before queued and lets the program handle it.
bool deliver(Display* display)
{
    XSync(display, False);
    for (int round = 0; round < 5; ++round)
    {
        pumpPending();
        wxMilliSleep(10);
    }
    pumpPending();
    return true;
}

// One key pressed and released, with Shift or Ctrl held when asked (and
// Shift when the key's own level does not give the symbol).
void key(Display* display, KeySym symbol, bool ctrl = false)
{
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0)
        return;
    const bool shift = XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
    const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode ctrlCode = XKeysymToKeycode(display, XK_Control_L);
    if (ctrl)
        XTestFakeKeyEvent(display, ctrlCode, True, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
    if (ctrl)
        XTestFakeKeyEvent(display, ctrlCode, False, CurrentTime);
}

bool button(unsigned int number)
{
    Display* display = serverDisplay();
    if (!display)
        return false;
    XTestFakeButtonEvent(display, number, True, CurrentTime);
    XTestFakeButtonEvent(display, number, False, CurrentTime);
    return deliver(display);
}
} // namespace

namespace ServerInput
{
bool moveTo(wxWindow* window, const wxPoint& point)
{
    Display* display = serverDisplay();
    if (!display || !window)
        return false;
    const wxPoint screen = window->ClientToScreen(point);
    XTestFakeMotionEvent(display, -1, screen.x, screen.y, CurrentTime);
    return deliver(display);
}

bool wheel(bool up) { return button(up ? 4 : 5); }

bool click() { return button(1); }

bool doubleClick()
{
    Display* display = serverDisplay();
    if (!display)
        return false;
    for (int i = 0; i < 2; ++i)
    {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    return deliver(display);
}

bool typeInto(wxWindow* field, const wxString& text)
{
    Display* display = serverDisplay();
    if (!display || !field)
        return false;
    // Without a window manager nothing raises the window a user clicks into
    // or gives it the keyboard: the field's top-level window is raised and
    // takes the keyboard, as a click there does under one.
    GtkWidget* top = gtk_widget_get_toplevel(static_cast<GtkWidget*>(wxGetTopLevelParent(field)->GetHandle()));
    GdkWindow* window = top ? gtk_widget_get_window(top) : nullptr;
    if (!window || !GDK_IS_X11_WINDOW(window))
        return false;
    gdk_window_raise(window);
    XSetInputFocus(display, GDK_WINDOW_XID(window), RevertToParent, CurrentTime);
    // The server keeps the order: the click gives the field the focus
    // before the keys arrive.
    const wxPoint screen = field->ClientToScreen(wxPoint(field->GetClientSize().x / 2, field->GetClientSize().y / 2));
    XTestFakeMotionEvent(display, -1, screen.x, screen.y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    key(display, XK_a, true);
    for (const wxUniChar c : text)
    {
        if (!c.IsAscii() || c < 0x20)
            return false;
        key(display, static_cast<KeySym>(c.GetValue()));
    }
    return deliver(display);
}
} // namespace ServerInput
