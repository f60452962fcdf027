#include "view3d/COGLPlatform.h"

#include "model/AllocatorThresholds.h"
#include "model/WxUtf8.h"

#include <cstring>

#include <GL/glx.h>
#include <gtk/gtk.h>
#include <wx/log.h>

const wxGLAttributes& COGLPlatform::canvasAttributes()
{
    static wxGLAttributes attrs;
    static bool built = false;
    if (!built)
    {
        attrs.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).Stencil(8).EndList();
        built = true;
    }
    return attrs;
}

wxGLContext* COGLPlatform::createContext(wxGLCanvas* canvas, bool* isCore)
{
    if (isCore)
        *isCore = false;
    if (!canvas)
        return nullptr;

    wxGLContextAttrs coreAttrs;
    coreAttrs.PlatformDefaults().CoreProfile().OGLVersion(3, 2).ForwardCompatible().EndList();
    wxGLContext* ctx = new wxGLContext(canvas, nullptr, &coreAttrs);
    if (ctx->IsOK())
    {
        if (isCore)
            *isCore = true;
        return ctx;
    }
    delete ctx;

    wxGLContextAttrs legacyAttrs;
    legacyAttrs.PlatformDefaults().EndList();
    ctx = new wxGLContext(canvas, nullptr, &legacyAttrs);
    if (ctx->IsOK())
        return ctx;
    delete ctx;
    return nullptr;
}

bool COGLPlatform::realize(wxGLCanvas* canvas)
{
    if (!canvas)
        return false;
    GtkWidget* widget = static_cast<GtkWidget*>(canvas->GetHandle());
    if (!widget)
        return false;
    if (!gtk_widget_get_realized(widget))
        gtk_widget_realize(widget);
    return gtk_widget_get_realized(widget);
}

bool COGLPlatform::makeCurrent(wxGLContext* context, wxGLCanvas* canvas)
{
    if (!context || !canvas || !canvas->IsShownOnScreen())
        return false;
    return context->SetCurrent(*canvas);
}

bool COGLPlatform::makeCurrentRealized(wxGLContext* context, wxGLCanvas* canvas)
{
    if (!context || !canvas || !realize(canvas))
        return false;
    return context->SetCurrent(*canvas);
}

void COGLPlatform::releaseCurrent()
{
    if (Display* display = glXGetCurrentDisplay())
        glXMakeCurrent(display, None, nullptr);
}

bool COGLPlatform::initGlew()
{
    glewExperimental = GL_TRUE;
    GLenum err = glewInit();
    // glewInit asks for extensions the old way, which a core context answers
    // with GL_INVALID_ENUM; clear whatever it left.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    if (err != GLEW_OK)
    {
        wxLogError(wxS("GLEW could not be initialised: %s"),
                   toWx(reinterpret_cast<const char*>(glewGetErrorString(err))));
        return false;
    }
    return true;
}

void COGLPlatform::swapBuffers(wxGLCanvas* canvas)
{
    if (canvas && canvas->IsShownOnScreen())
        canvas->SwapBuffers();
}

void COGLPlatform::swapBuffersUnshown(wxGLCanvas* canvas)
{
    if (canvas && !canvas->IsShownOnScreen() && canvas->GetXWindow())
        canvas->SwapBuffers();
}

bool COGLPlatform::isSoftwareRasteriser(const char* renderer)
{
    if (!renderer)
        return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (std::strstr(renderer, name))
            return true;
    return false;
}

void COGLPlatform::fitAllocatorToRenderer()
{
#if defined(__GLIBC__)
    static bool done = false;
    if (done)
        return;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Without a current context there is no answer yet: asked again with
    // the next context.
    if (!renderer)
        return;
    done = true;
    // A software rasteriser (Mesa's llvmpipe) draws in this process and
    // allocates and frees tens of megabytes on every frame of a big
    // surface. glibc's thresholds slide with the sizes freed: blocks then
    // go back to the kernel and fault in again on every frame, so how fast
    // a frame is depends on what was freed before (a big import, another
    // render mode), and an import keeps more memory than it needs. Fixed
    // thresholds keep blocks below 32 MB in the heap and give free memory
    // back only after an import or a removal (releaseFreeMemory), never in
    // the middle of drawing. With 4 MB and a trim at 32 MB free, frames of
    // a big surface at times mapped or grew the heap and faulted in 15 to
    // 30 MB afresh every frame (bench_frame counted 3,900 and 7,700 page
    // faults a frame, and 1M triangles took 200 ms a frame instead of 70),
    // and the 2M-triangle import took 1.7 times as long. A driver that keeps its
    // buffers on a graphics card was not measured and keeps glibc's own
    // settings.
    if (!isSoftwareRasteriser(renderer))
        return;
    fixAllocatorThresholds();
#endif
}
