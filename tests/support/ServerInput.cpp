#include "ServerInput.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/extensions/XTest.h>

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
} // namespace ServerInput
