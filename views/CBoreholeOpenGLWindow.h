#pragma once
#include <wx/cursor.h>

#include "view3d/COGLTexture.h"
#include "view3d/CPickingRay.h"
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

    // Writes the view (the borehole's column, labels, scale bar and name, or
    // only the background) into a PNG file of the given size (no context
    // borrowing: it draws into a frame buffer). Answers whether the file was
    // written; nothing is written before the canvas is ready.
    bool renderToImage(int width, int height, const wxString& fileName, bool transparent);
    // Refills the scale-bar line texture from the shown borehole's line
    // colour; nothing without a borehole.
    void updateScaleBarColour();
    // Lays the shown borehole's scale bar out for the current view and
    // stores the view (zoom, vertical scale, pan) in it; nothing without one.
    void updateScaleBar();
    // Draws the view when ready and shown; swaps this canvas's buffers.
    void render() override;
    // First GL set-up: size, clear colour, scale-bar texture, front camera.
    void initGL();
    void setMainCanvas(CBasicOpenGLWindow* canvas) { m_mainCanvas = canvas; }
    void setCrossSecCanvas(CCrossSecOpenGLWindow* canvas);
    CCrossSecOpenGLWindow* getCrossSecCanvas() const;

    // Shows the borehole (none: only the view's name is drawn); the view
    // (pan, vertical scale) comes from its scale bar and the zoom is fitted.
    void setBorehole(CBorehole* borehole);
    CBorehole* getBorehole() const { return m_borehole; }
    // Camera size and viewport from the drawing size; with a borehole the
    // zoom fits 1.3 times its depth into the panel's height (a hidden or
    // collapsed panel keeps the zoom) and the scale bar is laid out. Then
    // this view and the main view are drawn.
    void updateView();
    // Fits the borehole's box into the view and centres it (pan 0).
    void centreBorehole();
    // The depth read-out for a window point: the elevation under it, or
    // with absoluteElevation cleared the vertical distance below the
    // borehole's top point. Needs a borehole.
    float depthReadOut(int x, int y);
    // The picking ray through a window point (x, y from the top left).
    CPickingRay rayAt(int x, int y);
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
    // Elevation at the view's origin: top elevation - 0.5 x depth.
    float middleElevation() const;
    // Steps 1 to 3 of updateView's fit (nothing for a hidden panel).
    void fitZoom();
    // Scale-bar ticks for the current view (context current).
    void layoutScaleBar();
    // The column, the scale bar, the unit names, the tick labels and the
    // borehole's name with the camera (context current, drawing target
    // bound and cleared).
    void drawBorehole(COGLCamera& camera, int width, int height);
    // The labels drawn with the camera in a view of that size: the name
    // first, then the scale's numbers, then the units' names, none covering
    // another.
    LabelSet layoutLabels(COGLCamera& camera, int width, int height) override;
    // The size the units' names are drawn at.
    int unitNameSize() const;
    // The zoom at which the column, the scale's numbers of either kind and
    // the title above them keep inside the canvas with the camera's pan;
    // the units' names get room as far as that takes the zoom no further
    // than half as far again (longer names are shortened).
    float zoomForLabels() const;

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
