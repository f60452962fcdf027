/*
 * Sorts wx windows by X stacking order: each shown window is traced up to its ancestor just below
 * the root, then the root's children, which X lists bottom first, are walked to emit the matches.
 */
#include "WindowStacking.h"

#include <algorithm>
#include <map>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <wx/window.h>

namespace
{
// The child of the root window that holds `window`: the window itself, or
// the frame a window manager put it into.
Window rootChild(Display* display, Window window)
{
    // Climbs one parent per turn, since frames can nest several levels deep.
    for (;;)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return 0;
        // Xlib allocates this list even though just the parent is wanted.
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}
} // namespace

std::vector<wxWindow*> bottomToTop(const std::vector<wxWindow*>& windows)
{
    GdkDisplay* gdk = gdk_display_get_default();
    if (!gdk || !GDK_IS_X11_DISPLAY(gdk))
        return {};
    Display* display = GDK_DISPLAY_XDISPLAY(gdk);
    // Waits until the server has handled this client's earlier requests, so the query sees their
    // effect.
    XSync(display, False);
    std::map<Window, wxWindow*> byChild;
    for (wxWindow* w : windows)
    {
        // Null and hidden entries drop out here.
        GdkWindow* native = w && w->IsShownOnScreen() ? gtk_widget_get_window(w->GetHandle()) : nullptr;
        if (native)
            byChild[rootChild(display, gdk_x11_window_get_xid(native))] = w;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<wxWindow*> out;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return out;
    for (unsigned int i = 0; i < count; ++i)
        if (auto hit = byChild.find(children[i]); hit != byChild.end())
            out.push_back(hit->second);
    if (children)
        XFree(children);
    return out;
}
