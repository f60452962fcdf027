#pragma once
#include <wx/cursor.h>

#include "view3d/COGLTexture.h"
#include "views/COGLSideCanvas.h"

class CBorehole;
class CBoreholeViewWindow;
class CCrossSecOpenGLWindow;
class CRessourceLoader;

// The 2D drawing surface of the borehole viewer, on the borrowed context of
// the main 3D canvas (the cross-section canvas is the other side canvas). It
// draws on demand only.
class CBoreholeOpenGLWindow : public COGLSideCanvas
{
public:
    // The parent is taken as the viewer window when it is a CBoreholeViewWindow.
    CBoreholeOpenGLWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxSize(100, 200));
    ~CBoreholeOpenGLWindow() override;

    // Writes the view into a PNG file of the given size (no context
    // borrowing: it draws into a frame buffer). Answers whether the file was
    // written; nothing is written before the canvas is ready.
    bool renderToImage(int width, int height, const wxString& fileName, bool transparent);
    void updateScaleBarColour();
    void updateScaleBar();
    // Draws the view when ready and shown; swaps this canvas's buffers.
    void render();
    // First GL set-up: size, clear colour, scale-bar texture, front camera.
    void initGL();
    void setMainCanvas(CBasicOpenGLWindow* canvas) { m_mainCanvas = canvas; }
    void setCrossSecCanvas(CCrossSecOpenGLWindow* canvas);
    CCrossSecOpenGLWindow* getCrossSecCanvas() const;

    // Shows the borehole (none: only the view's name is drawn).
    void setBorehole(CBorehole* borehole);
    CBorehole* getBorehole() const { return m_borehole; }
    void updateView();
    void centreBorehole();
    // 0 none, 1 hand, 2 information; asking for the current mode again
    // switches to 0.
    void setToolMode(int mode);
    int getToolMode() const { return m_toolMode; }

    // true: the depth read-out and the scale-bar labels give elevations;
    // false: depths below the borehole's top point. The viewer's "A" button
    // inverts it.
    bool absoluteElevation = true;

    void OnMouseEvent(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);

private:
    CBorehole* m_borehole = nullptr;
    CBoreholeViewWindow* m_viewer = nullptr;
    CRessourceLoader* m_resources = nullptr;
    wxCursor m_cursor;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    int m_toolMode = 0;
    COGLTexture m_scaleBarTexture;

    wxDECLARE_EVENT_TABLE();
};
