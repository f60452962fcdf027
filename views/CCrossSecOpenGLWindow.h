#pragma once
#include <wx/cursor.h>

#include "view3d/COGLTexture.h"
#include "view3d/CRessourceLoader.h"
#include "views/COGLSideCanvas.h"
#include "views/CCrSecPositionGizmo.h"

class CBoreholeOpenGLWindow;
class CCrossSection;
class CCrossSecViewWindow;

// The 2D view of the cross-section viewer, on the borrowed context of the
// main 3D canvas (the borehole canvas is the other side canvas).
class CCrossSecOpenGLWindow : public COGLSideCanvas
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

    // The main canvas also draws the marker's tracking points.
    void setMainCanvas(CBasicOpenGLWindow* canvas);
    void setBoreholeCanvas(CBoreholeOpenGLWindow* canvas);

    // First GL set-up: size, clear colour, scale-bar texture, the front
    // camera "Cross section view", the marker's buffers; render mode 2.
    void initGL();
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

    CCrSecPositionGizmo& getMarker() { return m_marker; }
    CCrossSecViewWindow* getViewer() const { return m_viewer; }

    // State the viewer window sets directly.
    int renderMode = 2;
    bool absoluteElevation = true;

    void OnMouseEvent(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);

private:
    CCrossSection* m_section = nullptr;
    CCrossSecViewWindow* m_viewer = nullptr;
    CRessourceLoader m_resources;
    wxCursor m_cursor;
    CCrSecPositionGizmo m_marker;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    int m_mouseMode = MODE_NONE;
    COGLTexture m_scaleBarTexture;
};
