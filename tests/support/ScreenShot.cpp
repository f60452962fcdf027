/*
 * Copies the root window into a pixbuf and saves it as PNG, answering false at the first step that
 * fails.
 */
#include "ScreenShot.h"

#include <cstdlib>

#include <gtk/gtk.h>

#include "EventPump.h"

bool saveScreenIfAsked(const std::string& name)
{
    const char* dir = std::getenv("ORVEX_SCREENSHOT_DIR");
    if (!dir || !*dir)
        return false;
    pumpPending();
    GdkWindow* root = gdk_get_default_root_window();
    if (!root)
        return false;
    GdkPixbuf* picture =
        gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    if (!picture)
        return false;
    const std::string path = std::string(dir) + "/" + name + ".png";
    const bool written = gdk_pixbuf_save(picture, path.c_str(), "png", nullptr, nullptr);
    // The pixbuf belongs to this function, so it is released whether or not saving worked.
    g_object_unref(picture);
    return written;
}
