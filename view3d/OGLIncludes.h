#pragma once
// GLEW must come before any other OpenGL header, wx's GL canvas included.
// Include this header instead of <GL/glew.h> or <wx/glcanvas.h>.
#include <GL/glew.h>
#include <wx/glcanvas.h>
