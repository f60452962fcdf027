#pragma once
#include <wx/cursor.h>

#include "view3d/COGLTexture.h"
#include "view3d/CRessourceLoader.h"
#include "views/COGLSideCanvas.h"
#include "views/CCrSecPositionGizmo.h"

class CBoreholeOpenGLWindow;
class CScaleBar;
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
    void render() override;
    // Camera size and viewport, marker lines, then this view and the main view.
    void updateView();
    void refreshView();

    // Shows the section (none: only the view's name) and takes the view
    // stored in the section's scale bar (pan offset, zoom, exaggeration).
    void setCrossSection(CCrossSection* section);
    CCrossSection* getCrossSection() const { return m_section; }
    // Lays the scale bar out for the current view and stores the view in the
    // shown section; nothing without a section.
    void updateScaleBar();
    // Refills the scale-bar texture with the line colour of the shown
    // section's scale bar; nothing without a section.
    void updateScaleBarColour();
    // Fits the section's 2D box (its height exaggerated) into the view and
    // centres it; the scale bar keeps its layout until the next update.
    void centreSection();
    // The shown section's scale bar, which the canvas draws and the viewer's
    // scale-bar pane edits; null without a section.
    CScaleBar* getScaleBar() const;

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
    // The camera's projection, view and the section's model transform (the
    // centre of box2D at the origin, y scaled by the exaggeration).
    void computeSectionMatrices(COGLCamera& camera) const;
    // Section point under a window point (pixels from the bottom-left).
    glm::vec3 unprojectToSection(const glm::vec3& window);
    // Scale bar ticks for the current zoom; the view stored in the section.
    void layoutScaleBar();
    // Zoom and pan that show the whole section at the canvas's size.
    void fitSection();
    // Fits the shown section when its view was never fitted (a new, opened
    // or re-cut section) and the canvas has its size on screen; the scale
    // bar keeps the fitted view.
    void fitSectionIfDue();
    // Steps 1-11 of a frame with a section, with the given camera.
    void drawSection(COGLCamera& camera, int width, int height);
    // The labels drawn with the camera in a view of that size: the name
    // first, then the scale's numbers, then the points' names, none
    // covering another.
    LabelSet layoutLabels(COGLCamera& camera, int width, int height) override;
    // The zoom at which the section's box and every label a fit shows (the
    // scale's numbers of either kind, the points' names and the title above
    // them) keep inside the canvas with the box centred.
    float zoomForLabels() const;
    // The mode's cursor when the mouse enters.
    void updateCursor(const wxMouseEvent& event);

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
