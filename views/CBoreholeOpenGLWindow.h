#pragma once
#include <wx/cursor.h>

#include "view3d/OGLIncludes.h"
#include "view3d/COGLCamera.h"
#include "view3d/COGLTexture.h"

class CBasicOpenGLWindow;
class CBorehole;
class CBoreholeViewWindow;
class CConfiguration;
class CCrossSecOpenGLWindow;
class CRessourceLoader;

// The 2D drawing surface of the borehole viewer. It owns no OpenGL context:
// for every drawing it borrows the one context of the main 3D canvas (the
// main canvas and the cross-section canvas release it, it is made current on
// this canvas, and the main canvas takes it back afterwards). It is created
// with the same GL attributes as the main canvas so the context fits it, and
// it never draws while it is not shown on screen. It draws on demand only.
class CBoreholeOpenGLWindow : public wxGLCanvas
{
public:
    // The parent is taken as the viewer window when it is a CBoreholeViewWindow.
    CBoreholeOpenGLWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxSize(100, 200));
    ~CBoreholeOpenGLWindow() override;

    // Writes the view into a PNG file of the given size (no context
    // borrowing: it draws into a frame buffer). Before the canvas is ready
    // no file is written; the answer is true in every case.
    bool renderToImage(int width, int height, const wxString& fileName, bool transparent);
    void updateScaleBarColour();
    void updateScaleBar();
    // Draws the view when ready and shown; swaps this canvas's buffers.
    void render();
    // true: the main canvas's context becomes current on this canvas (only
    // while it is shown on screen); false: no context is current. Answers
    // whether that succeeded.
    bool makeCurrent(bool attach);
    // Whether the canvas got a GL visual fitting the shared context and has
    // a native window; it creates no context of its own.
    bool setupPixelFormat();
    // First GL set-up: size, clear colour, scale-bar texture, front camera.
    void initGL();
    void setMainCanvas(CBasicOpenGLWindow* canvas) { m_mainCanvas = canvas; }
    void setCrossSecCanvas(CCrossSecOpenGLWindow* canvas) { m_crossSecCanvas = canvas; }
    void setConfiguration(CConfiguration* config) { m_config = config; }

    void updateBackgroundColour();
    // Shows the borehole (none: only the view's name is drawn).
    void setBorehole(CBorehole* borehole);
    CBorehole* getBorehole() const { return m_borehole; }
    void updateView();
    void centreBorehole();
    // 0 none, 1 hand, 2 information; asking for the current mode again
    // switches to 0.
    void setToolMode(int mode);
    int getToolMode() const { return m_toolMode; }

    bool isGLReady() const { return m_glReady; }
    COGLCamera& getCamera() { return m_camera; }
    // Client size as the size handler last stored it.
    int getDrawWidth() const { return m_width; }
    int getDrawHeight() const { return m_height; }
    CBasicOpenGLWindow* getMainCanvas() const { return m_mainCanvas; }
    CCrossSecOpenGLWindow* getCrossSecCanvas() const { return m_crossSecCanvas; }
    // Frames drawn and swapped so far.
    unsigned long getFrameCount() const { return m_frameCount; }

    // true: the depth read-out and the scale-bar labels give elevations;
    // false: depths below the borehole's top point. The viewer's "A" button
    // inverts it.
    bool absoluteElevation = true;

    void OnMouseEvent(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);

private:
    // The three borrowing steps around GL work: the others release the
    // context, it becomes current here. Answers whether it did; the caller
    // hands it back with giveContextBack in every case.
    bool borrowContext();
    void giveContextBack();
    void textColour(float rgb[3]) const;
    int textSize() const;

    CBasicOpenGLWindow* m_mainCanvas = nullptr;
    CCrossSecOpenGLWindow* m_crossSecCanvas = nullptr;
    CBorehole* m_borehole = nullptr;
    CBoreholeViewWindow* m_viewer = nullptr;
    CConfiguration* m_config = nullptr;
    COGLCamera m_camera;
    CRessourceLoader* m_resources = nullptr;
    wxCursor m_cursor;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    int m_toolMode = 0;
    int m_width = 0;
    int m_height = 0;
    COGLTexture m_scaleBarTexture;
    bool m_glReady = false;
    unsigned long m_frameCount = 0;

    wxDECLARE_EVENT_TABLE();
};
