#pragma once
#ifdef ORVEX_NO_DISPLAY
#error "view3d/OGLIncludes.h pulls in OpenGL, GLEW and wx/glcanvas.h: libraries built without a display (the scene model, cleaning, exchange writers) must not include it, nor any view3d header that does. Draw through IDisplay (model/IDisplay.h)."
#endif
// GLEW must come before any other OpenGL header, wx's GL canvas included.
// Include this header instead of <GL/glew.h> or <wx/glcanvas.h>.
#include <GL/glew.h>
#include <wx/glcanvas.h>
