#pragma once
#include <wx/cursor.h>

#include "view3d/OGLIncludes.h"
#include "view3d/COGLCamera.h"
#include "view3d/COGLTexture.h"
#include "view3d/CRessourceLoader.h"
#include "views/CCrSecPositionGizmo.h"

class CBasicOpenGLWindow;
class CBoreholeOpenGLWindow;
class CConfiguration;
class CCrossSection;
class CCrossSecViewWindow;

// The 2D view of the cross-section viewer. It owns no OpenGL context: for
// every drawing it borrows the one context of the main 3D canvas (the main
// canvas and the borehole canvas release it, this canvas takes it, draws,
// swaps, releases it and the main canvas takes it back). It is created with
// the same GL attributes as the main canvas, which is what lets the context
// be made current on it. A canvas that is not shown on screen never draws.
class CCrossSecOpenGLWindow : public wxGLCanvas
{
public:
    // Mouse modes.
    enum MouseMode
    {
        MODE_NONE = 0,
        MODE_HAND = 1,
        MODE_INFO = 2,
        MODE_POSITION = 3,
        MODE_FOLLOW = 31
    };

    CCrossSecOpenGLWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxSize& size = wxDefaultSize);
    ~CCrossSecOpenGLWindow() override;

    // Whether the canvas was created with a usable GL visual (the attributes
    // the main canvas uses), so the shared context can be made current on it.
    bool setupPixelFormat();
    void setMainCanvas(CBasicOpenGLWindow* canvas);
    void setBoreholeCanvas(CBoreholeOpenGLWindow* canvas) { m_boreholeCanvas = canvas; }
    void setConfiguration(CConfiguration* config) { m_config = config; }
    // true: the main canvas's context becomes current on this canvas (refused
    // while the canvas is not shown on screen); false: no context is current.
    bool makeCurrent(bool attach);

    // First GL set-up: size, clear colour, scale-bar texture, the front
    // camera "Cross section view", the marker's buffers; render mode 2.
    void initGL();
    void updateBackgroundColour();
    // Draws the view (only when GL is ready and the canvas is shown).
    void render();
    // Camera size and viewport, marker lines, then this view and the main view.
    void updateView();
    void refreshView();

    void setCrossSection(CCrossSection* section);
    CCrossSection* getCrossSection() const { return m_section; }
    void updateScaleBar();
    void updateScaleBarColour();
    void centreSection();

    // Asking for the current mode again switches to mode 0. The marker is
    // shown in modes 3 and 31; outside mode 31 the main view's tracking
    // markers are removed.
    void setMouseMode(int mode);
    int getMouseMode() const { return m_mouseMode; }
    void setMarkerVerticalOnly(bool verticalOnly) { m_marker.verticalOnly = verticalOnly; }
    // Scene point under the frozen marker (or with force under the marker
    // wherever it is); false when the marker is not frozen and force is not
    // set, or no section is shown.
    bool pointOnSection(glm::vec3& point, bool force);

    // The view into a PNG file of the given size, drawn into a frame buffer
    // with whatever surface holds the context. Answers whether the file was
    // written (nothing is written before GL is ready).
    bool renderToImage(int width, int height, const wxString& fileName, bool transparent);

    bool isGLReady() const { return m_glReady; }
    COGLCamera& getCamera() { return m_camera; }
    CCrSecPositionGizmo& getMarker() { return m_marker; }
    int getDrawWidth() const { return m_width; }
    int getDrawHeight() const { return m_height; }
    // Frames drawn so far (drawings that reached the buffer swap).
    unsigned long getFrameCount() const { return m_frameCount; }
    CCrossSecViewWindow* getViewer() const { return m_viewer; }

    // State the viewer window sets directly.
    int renderMode = 2;
    bool absoluteElevation = true;

    void OnMouseEvent(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);

private:
    // The borrowing of the main canvas's context. With setup, GL objects may
    // be made while this canvas is hidden: the context is then taken on the
    // main canvas's surface, as objects belong to the context, not to a
    // window. Drawing always needs this canvas shown.
    bool borrowContext(bool setup);
    void returnContext();
    void drawName(COGLCamera& camera, int width, int height);
    void textColour(unsigned char rgb[3]) const;

    CBasicOpenGLWindow* m_mainCanvas = nullptr;
    CBoreholeOpenGLWindow* m_boreholeCanvas = nullptr;
    CCrossSection* m_section = nullptr;
    CCrossSecViewWindow* m_viewer = nullptr;
    CConfiguration* m_config = nullptr;
    COGLCamera m_camera;
    CRessourceLoader m_resources;
    wxCursor m_cursor;
    CCrSecPositionGizmo m_marker;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    int m_mouseMode = MODE_NONE;
    int m_width = 1;
    int m_height = 1;
    COGLTexture m_scaleBarTexture;
    bool m_glReady = false;
    // Whether the context was taken on the main canvas's surface.
    bool m_onMainSurface = false;
    unsigned long m_frameCount = 0;
};
