/*
 * Draws a 2D view with an OpenGL context that belongs to the main canvas, so GL work on the window
 * is bracketed by borrowContext and returnContext. Redraw requests set a flag that the idle
 * handler turns into a call of the subclass's render. The room helpers measure labels in pixels,
 * and zoomForRoom turns such margins into the zoom a fit needs. Images take another path: they go
 * into a frame buffer while the context sits on the main canvas. layoutScaleBar records the view
 * it worked for, and layoutIsCurrent compares that record with the present camera.
 */
#include "views/COGLSideCanvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "model/CScaleBar.h"
#include "model/CConfiguration.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLOffScreenCamera.h"
#include "view3d/COGLPlatform.h"
#include "view3d/COGLTextRenderer.h"
#include "model/WxUtf8.h"

#include <wx/app.h>

COGLSideCanvas::COGLSideCanvas(wxWindow* parent, wxWindowID id)
    : wxGLCanvas(parent, COGLPlatform::canvasAttributes(), id, wxDefaultPosition, wxDefaultSize, 0, wxS("id"))
{
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        // Skipping lets other idle handlers, wxWidgets' own among them, still see the event.
        event.Skip();
        // A hidden canvas keeps its request until it is shown again.
        if (m_redrawPending && m_glReady && IsShownOnScreen())
        {
            // Cleared before drawing, so a request made during render survives and brings another
            // frame; clearing it afterwards would lose that request.
            m_redrawPending = false;
            render();
        }
    });
}

void COGLSideCanvas::requestRedraw()
{
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    // Idle events follow other events, so without this wake-up a request made while the loop
    // sleeps would wait for the next input.
    wxWakeUpIdle();
}

bool COGLSideCanvas::setupPixelFormat()
{
    // The visual is tested first, and realize is not tried without one.
    return GetXVisualInfo() != nullptr && COGLPlatform::realize(this);
}

bool COGLSideCanvas::makeCurrent(bool attach)
{
    if (!attach)
    {
        COGLPlatform::releaseCurrent();
        return true;
    }
    if (!m_mainCanvas)
        return false;
    return COGLPlatform::makeCurrent(m_mainCanvas->getContext(), this);
}

bool COGLSideCanvas::borrowContext(bool setup)
{
    // Reset before the early exits, so that returnContext never acts on the outcome of an earlier
    // borrowing.
    m_onMainSurface = false;
    if (!m_mainCanvas || !m_mainCanvas->getContext())
        return false;
    // A hidden canvas cannot take the context; the main canvas keeps it
    // rather than handing it round for nothing.
    if (!setup && !IsShownOnScreen())
        return false;
    // Both other canvases let go before this one attaches. From here on a failure leaves no
    // context current until returnContext gives it back to the main canvas.
    m_mainCanvas->makeCurrent(false);
    if (m_otherSide)
        m_otherSide->makeCurrent(false);
    if (makeCurrent(true))
        return true;
    if (!setup)
        return false;
    // Set-up work needs a current context but no particular window, so the main canvas's surface
    // will do. The flag tells returnContext that this canvas holds nothing to release.
    m_mainCanvas->makeCurrent(true);
    m_onMainSurface = true;
    return true;
}

void COGLSideCanvas::returnContext()
{
    if (!m_onMainSurface)
        makeCurrent(false);
    m_onMainSurface = false;
    if (m_mainCanvas)
        m_mainCanvas->makeCurrent(true);
}

void COGLSideCanvas::applyBackgroundColour() const
{
    unsigned char rgb[3];
    CBasicOpenGLWindow::colourSetting(m_config ? &m_config->bgColour : nullptr, wxS("rgb(200,200,200)"), rgb);
    // Colour bytes become fractions: the default 200 gives 200 / 255, about 0.784. Alpha is 0.
    glClearColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 0.0f);
}

void COGLSideCanvas::updateBackgroundColour()
{
    if (borrowContext(true))
        applyBackgroundColour();
    // Runs after a refused borrowing too, because borrowContext may already have made the others
    // release the context.
    returnContext();
}

void COGLSideCanvas::drawName(COGLCamera& camera, int width, int height) const
{
    drawName(camera, width, height, camera.name);
}

void COGLSideCanvas::drawName(COGLCamera& camera, int width, int height, const wxString& name) const
{
    COGLTextRenderer* text = m_mainCanvas ? m_mainCanvas->getTextRenderer() : nullptr;
    if (!text)
        return;
    unsigned char rgb[3];
    CBasicOpenGLWindow::colourSetting(m_config ? &m_config->camFontCol : nullptr, wxS("rgb(0,0,0)"), rgb);
    const int size = m_config ? m_config->camFontSize : 14;
    // Measured from the window's centre, x to the right, y upwards.
    text->renderText(&camera, rgb[0], rgb[1], rgb[2], 1.0f, name, 5 - width / 2, height / 2 - 14, size, true);
}

ViewLabel COGLSideCanvas::titleLabel(const wxString& text, int width, int height) const
{
    unsigned char rgb[3];
    CBasicOpenGLWindow::colourSetting(m_config ? &m_config->camFontCol : nullptr, wxS("rgb(0,0,0)"), rgb);
    const int size = m_config ? m_config->camFontSize : 14;
    const LabelSet view(width, height);
    CBasicOpenGLWindow* display = m_mainCanvas;
    const int x = 5 - width / 2;
    // x counts from the centre, so x + width / 2 is the distance from the left edge. At width 800,
    // x is -395, that distance is 5, and the text may take 800 - 2 - 5 = 793 pixels.
    const std::string title =
        elideText(display, nullptr, toUtf8(text), size, width - kEdgeGap - (x + width / 2));
    return view.place(display, nullptr, title, size, x, height / 2 - 14, rgb);
}

bool COGLSideCanvas::measureLabel(const std::string& text, int size, int& width, int& lineOffset,
                                  PixelBox& box) const
{
    if (!m_mainCanvas)
        return false;
    m_mainCanvas->getTextExtent(nullptr, text, size, width, lineOffset);
    box = m_mainCanvas->getTextBox(nullptr, text, size);
    // On false the room helpers count nothing for the text, so a label without ink reserves no
    // space.
    return !box.isEmpty();
}

COGLSideCanvas::LabelRoom COGLSideCanvas::verticalScaleRoom(const CScaleBar& bar) const
{
    LabelRoom room;
    // The widest labels are those of the scale's two ends.
    std::vector<double> values;
    for (bool elevations : {true, false})
    {
        double high = 0.0, low = 0.0;
        bar.verticalRange(elevations, high, low);
        // Elevations run from high to low, depths from 0 to the height of the range. With 120 and
        // -30 from both passes, the texts measured are 120, -30, 0 and 150.
        values.push_back(elevations ? high : 0.0);
        values.push_back(elevations ? low : high - low);
    }
    for (double value : values)
    {
        int w = 0, h = 0;
        PixelBox box;
        if (!measureLabel(toUtf8(CScaleBar::labelText(value)), bar.fontSize, w, h, box))
            continue;
        // The text ends 5 pixels left of the labelled tick's end, its base
        // line (h + 3.5) / 2 from the tick (CScaleBar::layoutLabels).
        const double base = (h + 3.5) * 0.5;
        // With a tick of 10 pixels, a text 30 wide and ink starting at 0, this gives 10 + 5 + 30 -
        // 0 + 1 = 46.
        room.left = std::max(room.left, static_cast<int>(std::ceil(bar.stepSignLineLength)) + 5 + w - box.left + 1);
        room.up = std::max(room.up, static_cast<int>(std::ceil(base + box.top)) + 1);
        room.down = std::max(room.down, static_cast<int>(std::ceil(-(base + box.bottom))) + 1);
    }
    return room;
}

COGLSideCanvas::LabelRoom COGLSideCanvas::horizontalScaleRoom(const CScaleBar& bar) const
{
    LabelRoom room;
    // Centred under the tick, their base line a line below the tick's end.
    const int tick = static_cast<int>(std::ceil(bar.stepSignLineLength));
    for (double value : {0.0, bar.horizontalReach()})
    {
        const LabelRoom label = centredRoom(toUtf8(CScaleBar::labelText(value)), bar.fontSize);
        room.left = std::max(room.left, label.left);
        room.right = std::max(room.right, label.right);
        // The tick's length counts downwards only, as the label hangs below its end; sideways the
        // text is centred on the tick.
        room.down = std::max(room.down, tick + label.down);
    }
    return room;
}

COGLSideCanvas::LabelRoom COGLSideCanvas::centredRoom(const std::string& text, int size) const
{
    LabelRoom room;
    int w = 0, h = 0;
    PixelBox box;
    if (!measureLabel(text, size, w, h, box))
        return room;
    // An odd width is rounded outwards on both sides: for w = 31 with ink from 0 to 31, left is 16
    // + 1 and right is 31 - 15 + 1, both 17.
    room.left = static_cast<int>(std::ceil(w / 2.0)) - box.left + 1;
    room.right = box.right - w / 2 + 1;
    // A line (-h) above the point, or below it.
    room.up = -h + box.top + 1;
    // h is negative, so -h is a full line downwards. With h = -14 and ink reaching 3 below the
    // base line (bottom = -3), the room is 14 + 3 + 1 = 18.
    room.down = -h - box.bottom + 1;
    return room;
}

COGLSideCanvas::LabelRoom COGLSideCanvas::unitNameRoom(const std::string& text, int size) const
{
    LabelRoom room;
    int w = 0, h = 0;
    PixelBox box;
    if (!measureLabel(text, size, w, h, box))
        return room;
    // The same base line offset as in verticalScaleRoom: h = -14 puts it at -5.25, a little below
    // the point, which about centres the text.
    const double base = (h + 3.5) / 2.0;
    room.right = box.right + 1;
    room.up = static_cast<int>(std::ceil(base + box.top)) + 1;
    room.down = static_cast<int>(std::ceil(-(base + box.bottom))) + 1;
    return room;
}

std::vector<ViewLabel> COGLSideCanvas::shownLabels()
{
    if (!m_glReady)
        return {};
    // The camera takes the stored client size first, so that labels are placed for the same view
    // that layoutLabels is given.
    m_camera.setSize(m_width, m_height);
    return layoutLabels(m_camera, m_width, m_height).labels();
}

int COGLSideCanvas::titleRoom(const wxString& text, int width, int height) const
{
    // The box counts upwards from the bottom edge: at height 600 with the lowest ink at 583, the
    // title takes 600 - 583 + 2 = 19 rows.
    const ViewLabel title = titleLabel(text, width, height);
    if (title.box.isEmpty())
        return 0;
    // From the top edge down to the title's lowest ink, and a gap.
    return height - title.box.bottom + kEdgeGap;
}

float COGLSideCanvas::zoomForRoom(const std::vector<Room>& rooms)
{
    double zoom = 0.0;
    for (const Room& r : rooms)
    {
        const double pixels = r.half - r.margin - kEdgeGap;
        // Written as a negated comparison so that NaN is skipped as well. The test on pixels keeps
        // the division below away from zero and negative values.
        if (!(r.offset > 0.0) || !std::isfinite(r.offset) || pixels < 1.0)
            continue;
        // The largest demand wins, since a larger zoom shows more units per pixel. Offset 100 with
        // 350 free pixels needs 0.286, offset 70 with 200 needs 0.35, so the result is 0.35.
        zoom = std::max(zoom, r.offset / pixels);
    }
    return static_cast<float>(zoom);
}

bool COGLSideCanvas::renderBackgroundImage(int width, int height, const wxString& fileName, bool transparent)
{
    return renderImage(width, height, fileName, transparent, nullptr);
}

bool COGLSideCanvas::renderImage(int width, int height, const wxString& fileName, bool transparent,
                                 const std::function<void(COGLCamera& camera)>& draw)
{
    // Before the set-up there may be no context at all.
    if (!m_glReady || !m_mainCanvas || !m_mainCanvas->getContext())
        return false;
    // The context stays on the main canvas afterwards, so no returnContext follows.
    m_mainCanvas->makeCurrent(true);
    COGLOffScreenCamera camera(width, height);
    camera.fileName = fileName;
    camera.copyCamera(m_camera);
    bool written = false;
    if (camera.createFrameBuffer())
    {
        camera.resizeFrameBuffer();
        camera.bindFrameBuffer();
        camera.setViewport();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDepthFunc(GL_LESS);
        if (draw)
            draw(camera);
        camera.unbindFrameBuffer();
        written = camera.writeImage(transparent);
    }
    // Also reached when the frame buffer could not be created.
    camera.deleteFrameBuffer();
    return written;
}

void COGLSideCanvas::layoutScaleBar(CScaleBar& bar, bool elevationLabels, bool verticalOnly, float verticalScale)
{
    COGLCamera& camera = m_camera;
    // Kept aside and put back at the end, so the camera leaves with the model matrix it came with.
    const glm::mat4 model = camera.model;
    camera.computeProjection(true, false);
    camera.computeViewMatrix(true, false);
    const glm::vec4 viewport = camera.viewportOrSize();
    // Tick lengths in pixels become units along x through the camera.
    auto unprojectX = [&](double pixels) {
        return glm::unProject(glm::vec3(static_cast<float>(pixels), 0.0f, 0.0f), camera.view, camera.projection,
                              viewport)
            .x;
    };
    // Only differences from x0 are used, which cancels the pan. At 0.5 units per pixel a 10 pixel
    // tick gives x0 - x1 = -5; the negative sign points it left.
    const float x0 = unprojectX(0.0);
    const float x1 = unprojectX(bar.stepLineLength);
    const float x2 = unprojectX(bar.stepSignLineLength);

    // The view's corners in the bar's own frame.
    CScaleBar::Window window;
    const glm::vec3 a = glm::unProject(glm::vec3(viewport.x, viewport.y, 0.0f), camera.view * model,
                                       camera.projection, viewport);
    const glm::vec3 b = glm::unProject(glm::vec3(viewport.x + viewport.z, viewport.y + viewport.w, 0.0f),
                                       camera.view * model, camera.projection, viewport);
    // Equal or non-finite corners would make the pixels per unit below meaningless, so the window
    // then keeps its defaults.
    if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y) && a.x != b.x &&
        a.y != b.y)
    {
        // A model matrix that mirrors an axis swaps the corners, hence the sorting.
        window.low = std::min(a.y, b.y);
        window.high = std::max(a.y, b.y);
        window.left = std::min(a.x, b.x);
        window.right = std::max(a.x, b.x);
        window.pixelsPerUnitY = viewport.w / (window.high - window.low);
        window.pixelsPerUnitX = viewport.z / (window.right - window.left);
    }
    // A vertical label needs its height and as much again; a horizontal one
    // the width of the widest distance and two font sizes.
    const int fontSize = std::max(bar.fontSize, 1);
    window.labelRoomY = 2.0 * fontSize;
    int widest = 0, lowest = 0;
    const wxString text = CScaleBar::labelText(std::round(bar.lengthHor));
    if (COGLTextRenderer* renderer = m_mainCanvas ? m_mainCanvas->getTextRenderer() : nullptr)
        renderer->getTextExtent(text, widest, lowest, fontSize);
    // Without a measured width, each character counts as 0.6 of the font size: four characters at
    // size 12 give 28, and labelRoomX becomes 28 + 24 = 52.
    if (widest <= 0)
        widest = static_cast<int>(0.6 * fontSize * static_cast<double>(text.length()));
    window.labelRoomX = widest + 2.0 * fontSize;

    bar.computeTicks(elevationLabels, x0 - x1, x0 - x2, verticalOnly, verticalScale, window);
    bar.viewZoom = camera.zoom;
    bar.viewScaleY = camera.exaggeration;
    bar.viewOffset = camera.pan;
    camera.model = model;
    // Recorded after the layout is done, from the camera values the bar has just been given.
    m_laidOut = layoutKey(bar, elevationLabels);
}

COGLSideCanvas::LayoutKey COGLSideCanvas::layoutKey(const CScaleBar& bar, bool elevationLabels) const
{
    LayoutKey key;
    // The bar is known by its address: changes to its own settings, or to verticalOnly and
    // verticalScale, do not alter the key.
    key.bar = &bar;
    key.zoom = m_camera.zoom;
    key.exaggeration = m_camera.exaggeration;
    key.pan = m_camera.pan;
    key.width = m_camera.width;
    key.height = m_camera.height;
    key.elevationLabels = elevationLabels;
    return key;
}

bool COGLSideCanvas::layoutIsCurrent(const CScaleBar& bar, bool elevationLabels) const
{
    // Floats are compared exactly, so the slightest zoom or pan counts as a new view. Before the
    // first layout the recorded bar is null and nothing matches.
    return m_laidOut == layoutKey(bar, elevationLabels);
}
