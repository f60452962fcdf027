#pragma once
#include <functional>
#include <string>
#include <vector>

#include "view3d/OGLIncludes.h"
#include "model/ViewLabels.h"
#include "view3d/COGLCamera.h"

class CBasicOpenGLWindow;
class CConfiguration;
class CScaleBar;

// What the borehole and cross-section canvases share: a 2D view that owns no
// OpenGL context and borrows the one context of the main 3D canvas for every
// piece of GL work (the main canvas and the other side canvas release it, it
// becomes current here, and the main canvas takes it back afterwards). It is
// created with the same GL attributes as the main canvas, which is what lets
// the context be made current on it, and it never draws while it is not
// shown on screen.
class COGLSideCanvas : public wxGLCanvas
{
public:
    COGLSideCanvas(wxWindow* parent, wxWindowID id);

    // One frame of the view (nothing while it is hidden or not set up).
    virtual void render() = 0;
    // The labels the view shows now (the shown object's name, the scale's
    // numbers and the object's names), as it draws them: text, place and
    // the box their ink covers in the canvas. Empty without an object or
    // before the GL set-up.
    std::vector<ViewLabel> shownLabels();
    // Asks for one frame when the event loop next idles; requests made
    // before then coalesce into it.
    void requestRedraw();
    bool isRedrawPending() const { return m_redrawPending; }

    // Whether the canvas got a GL visual fitting the shared context and has
    // a native window; it creates no context of its own.
    bool setupPixelFormat();
    // true: the main canvas's context becomes current on this canvas (refused
    // while the canvas is not shown on screen); false: no context is current.
    // Answers whether that succeeded.
    bool makeCurrent(bool attach);
    void setConfiguration(CConfiguration* config) { m_config = config; }
    // The clear colour from the background setting; the clear colour belongs
    // to the shared context, so the three canvases clear with the colour last
    // set by any of them.
    void updateBackgroundColour();

    CBasicOpenGLWindow* getMainCanvas() const { return m_mainCanvas; }
    bool isGLReady() const { return m_glReady; }
    COGLCamera& getCamera() { return m_camera; }
    // Client size as the size handler last stored it.
    int getDrawWidth() const { return m_width; }
    int getDrawHeight() const { return m_height; }
    // Frames drawn and swapped so far.
    unsigned long getFrameCount() const { return m_frameCount; }

protected:
    // The borrowing of the main canvas's context; the caller hands it back
    // with returnContext in every case. With setup, GL objects may be made
    // while this canvas is hidden: the context is then taken on the main
    // canvas's surface, as objects belong to the context, not to a window.
    // Drawing always needs this canvas shown.
    bool borrowContext(bool setup);
    void returnContext();
    // glClearColor from the background setting (the context must be current).
    void applyBackgroundColour() const;
    // The camera's name (or the text given) 5 pixels from the left edge and
    // 14 below the top, in the camera text colour and size.
    void drawName(COGLCamera& camera, int width, int height) const;
    void drawName(COGLCamera& camera, int width, int height, const wxString& text) const;
    // The labels drawn with the camera in a view of that size, none covering
    // another: the name first, then the scale's numbers, then the object's
    // names. None without an object.
    virtual LabelSet layoutLabels(COGLCamera& camera, int width, int height) = 0;
    // The view's title (the shown object's name) as drawName places it,
    // shortened with "..." where it is wider than the view, for a view of
    // that size.
    ViewLabel titleLabel(const wxString& text, int width, int height) const;

    // ----- room for the labels when the view is fitted -----
    // Pixels a kind of label takes beyond the point it stands at, towards
    // each edge, with a pixel to spare for rounding.
    struct LabelRoom
    {
        int left = 0;
        int right = 0;
        int up = 0;
        int down = 0;
    };
    // The vertical scale's labels around the point where the axis meets a
    // labelled tick, for every label the scale may show in either kind
    // (elevations or depths): they stand left of the tick, about centred on
    // it.
    LabelRoom verticalScaleRoom(const CScaleBar& bar) const;
    // The horizontal scale's labels around the point where a labelled tick
    // meets the axis: centred under the tick.
    LabelRoom horizontalScaleRoom(const CScaleBar& bar) const;
    // A text centred on a point: left and right of it, up from it with its
    // base line a line above the point (a section's point names), down from
    // it with its base line a line below (the horizontal scale's numbers).
    LabelRoom centredRoom(const std::string& text, int size) const;
    // A text starting at a point, about centred on it vertically, as a
    // borehole's unit names are.
    LabelRoom unitNameRoom(const std::string& text, int size) const;
    // The text's width and line offset (getTextExtent) and the box of its
    // ink; false when it has no ink or nothing measures it.
    bool measureLabel(const std::string& text, int size, int& width, int& lineOffset, PixelBox& box) const;
    // The rows the title takes at the top edge, a gap below it included.
    int titleRoom(const wxString& text, int width, int height) const;
    // Pixels kept free between the labels and the view's edges.
    static constexpr int kEdgeGap = 2;

    // What must keep room in a fit: a point `offset` world units from the
    // view's centre towards an edge `half` pixels away, with `margin` pixels
    // beyond it that must stay in view.
    struct Room
    {
        double offset;
        int margin;
        int half;
    };
    // The smallest zoom (world units per pixel) at which every point keeps
    // its room; 0 when none needs any. A margin that leaves no pixel of the
    // half is not met by any zoom and is skipped.
    static float zoomForRoom(const std::vector<Room>& rooms);
    // The view into a PNG file of the given size, drawn into a frame buffer
    // with the context on the main canvas (no borrowing). Without a borehole
    // or section the image holds the background. Answers whether the file
    // was written: nothing is written before the GL set-up, for a size the
    // frame buffer cannot take or when it cannot be completed (the camera
    // tells the user then).
    bool renderBackgroundImage(int width, int height, const wxString& fileName, bool transparent);
    // The same with the view's content drawn by draw, with the off-screen
    // camera (a copy of this canvas's camera sized to the image), after the
    // frame buffer is cleared.
    bool renderImage(int width, int height, const wxString& fileName, bool transparent,
                     const std::function<void(COGLCamera& camera)>& draw);
    // Lays the bar's ticks out for this canvas's camera, whose model matrix
    // is the one the bar is drawn with: tick lengths from the bar's pixel
    // settings, ticks and labels only for the part of the scale in view, at
    // steps that leave the labels room; then the bar keeps the view (zoom,
    // exaggeration, pan). The GL upload needs the context current.
    void layoutScaleBar(CScaleBar& bar, bool elevationLabels, bool verticalOnly, float verticalScale);
    // Whether the bar's last layout was made for the view as it is now (the
    // same bar, camera zoom, pan, exaggeration, size and label kind); a
    // redraw lays the bar out again only when not, since every layout
    // uploads the ticks and so asks the 3D view for a frame as well.
    bool layoutIsCurrent(const CScaleBar& bar, bool elevationLabels) const;

    CBasicOpenGLWindow* m_mainCanvas = nullptr;
    // The other side canvas; it releases the context before this one takes it.
    COGLSideCanvas* m_otherSide = nullptr;
    CConfiguration* m_config = nullptr;
    COGLCamera m_camera;
    int m_width = 1;
    int m_height = 1;
    bool m_glReady = false;
    unsigned long m_frameCount = 0;

private:
    // The view a scale bar was last laid out for.
    struct LayoutKey
    {
        const CScaleBar* bar = nullptr;
        float zoom = 0.0f;
        float exaggeration = 0.0f;
        glm::vec3 pan{0.0f};
        int width = 0;
        int height = 0;
        bool elevationLabels = false;
        bool operator==(const LayoutKey& o) const
        {
            return bar == o.bar && zoom == o.zoom && exaggeration == o.exaggeration && pan == o.pan &&
                   width == o.width && height == o.height && elevationLabels == o.elevationLabels;
        }
    };
    LayoutKey layoutKey(const CScaleBar& bar, bool elevationLabels) const;
    LayoutKey m_laidOut;
    // Whether the context was taken on the main canvas's surface.
    bool m_onMainSurface = false;
    bool m_redrawPending = false;
};
