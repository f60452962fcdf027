#pragma once
#include "view3d/OGLIncludes.h"

// The window-system side of OpenGL on this platform (GLX through wxGTK):
// canvas attributes shared by every canvas, creation of the one context
// (3.2 core forward-compatible, legacy as fallback), realising a canvas so a
// context can be made current on it, GLEW start-up and buffer swaps.
class COGLPlatform
{
public:
    // Attributes every canvas sharing the context must be created with:
    // RGBA, double-buffered, 24-bit depth, 8-bit stencil.
    static const wxGLAttributes& canvasAttributes();

    // Creates the context on the canvas; tries 3.2 core forward-compatible
    // first, then a legacy context. isCore tells which one came. Null when
    // neither could be created. The caller owns the context.
    static wxGLContext* createContext(wxGLCanvas* canvas, bool* isCore = nullptr);

    // Gives the canvas its native window without showing its frame, so a
    // context can be made current on it. Answers whether it has one now.
    static bool realize(wxGLCanvas* canvas);

    // Makes the context current on the canvas, but only when the canvas is
    // shown on screen (a hidden canvas cannot take the context here).
    static bool makeCurrent(wxGLContext* context, wxGLCanvas* canvas);

    // Makes the context current on the canvas once it has a native window
    // (realising it when needed), shown or not: for the GL set-up before the
    // frame is shown and for deleting GL objects. Drawing uses makeCurrent.
    static bool makeCurrentRealized(wxGLContext* context, wxGLCanvas* canvas);

    // Leaves no context current on this thread.
    static void releaseCurrent();

    // Initialises GLEW once a context is current; drains the GL error that
    // GLEW leaves behind in core profiles. Answers whether GLEW came up.
    static bool initGlew();

    // Once per process, with a context current: fixes the C library
    // allocator's thresholds when the context draws with a software
    // rasteriser in this process, where that is measured to help (see
    // COGLPlatform.cpp); any other renderer keeps the library's settings.
    static void fitAllocatorToRenderer();
    // Whether GL_RENDERER names one of Mesa's software rasterisers.
    static bool isSoftwareRasteriser(const char* renderer);

    static void swapBuffers(wxGLCanvas* canvas);
    // Swaps the buffers of a canvas whose native window exists but is not
    // on the screen (nothing shows); the driver then takes the window's
    // size afresh for the next frame.
    static void swapBuffersUnshown(wxGLCanvas* canvas);
};
