#include "app/CGLDriverWarmUp.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include <GL/glx.h>
#include <X11/Xlib.h>

#include "model/CStartupTrace.h"

namespace
{
std::thread g_loader;
Display* g_display = nullptr;
bool g_toolkitGLDisabled = false;

// Only an X display: another toolkit back end loads no GLX driver.
bool onX11()
{
    const char* display = std::getenv("DISPLAY");
    const char* backend = std::getenv("GDK_BACKEND");
    return display && *display && (!backend || std::strcmp(backend, "x11") == 0);
}
} // namespace

void CGLDriverWarmUp::start()
{
    if (g_loader.joinable() || !onX11() || !XInitThreads())
        return;
    // A setting the user made is kept.
    if (!std::getenv("GDK_GL"))
        g_toolkitGLDisabled = ::setenv("GDK_GL", "disable", 0) == 0;
    g_loader = std::thread([] {
        // A connection of its own: the driver is loaded for the display at
        // the first question asked of GLX on it.
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return;
        static const int attributes[] = {GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True, None};
        int count = 0;
        if (GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count))
            XFree(configs);
        // Kept open until the view has its context: closing it could unload
        // the driver before the view's own connection takes it.
        g_display = display;
    });
}

void CGLDriverWarmUp::toolkitStarted()
{
    if (g_toolkitGLDisabled)
        ::unsetenv("GDK_GL");
    g_toolkitGLDisabled = false;
}

void CGLDriverWarmUp::finish()
{
    if (!g_loader.joinable())
        return;
    g_loader.join();
    CStartupTrace::mark("  OpenGL driver loaded on its own thread");
    if (g_display)
        XCloseDisplay(g_display);
    g_display = nullptr;
}
