/*
 * Draws one cross section unrolled into a plane, with x running along the section line and y as
 * elevation, and turns mouse positions on it back into points of the scene. The OpenGL context
 * belongs to the main canvas, so drawing and GL updates borrow it and hand it back, and initGL
 * must have succeeded before render does anything. Pan, zoom, exaggeration and the fitted flag
 * live in the section's scale bar, so that each section gets its own view back when it is shown
 * again. Mouse events change the camera or the marker, redraw, and pass depth, coordinates and
 * tracked points on to the viewer and the 3D view.
 */
#include "views/CCrossSecOpenGLWindow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "model/CConfiguration.h"
#include "model/CCrossSection.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLPlatform.h"
#include "view3d/COGLTextRenderer.h"
#include "views/CXYZPanel.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CCrossSecViewWindow.h"
#include "model/WxUtf8.h"

// The viewer is found by casting the parent, so it is null under another kind of parent and each
// use of it checks. Width and height are kept at 1 or more here and wherever a size is taken over.
CCrossSecOpenGLWindow::CCrossSecOpenGLWindow(wxWindow* parent, wxWindowID id, const wxSize& size)
    : COGLSideCanvas(parent, id)
{
    m_viewer = dynamic_cast<CCrossSecViewWindow*>(parent);
    if (size != wxDefaultSize)
    {
        m_width = std::max(1, size.GetWidth());
        m_height = std::max(1, size.GetHeight());
        SetSize(size);
    }
    m_lastMouseX = m_width / 2;
    m_lastMouseY = m_height / 2;

    // All mouse events (buttons, motion, enter, leave, wheel) and the size.
    Bind(wxEVT_LEFT_DOWN, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_LEFT_UP, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_LEFT_DCLICK, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_MIDDLE_DOWN, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_MIDDLE_UP, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_MIDDLE_DCLICK, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_RIGHT_DOWN, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_RIGHT_UP, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_RIGHT_DCLICK, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_AUX1_DOWN, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_AUX1_UP, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_AUX1_DCLICK, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_AUX2_DOWN, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_AUX2_UP, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_AUX2_DCLICK, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_MOTION, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_LEAVE_WINDOW, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_ENTER_WINDOW, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_MOUSEWHEEL, &CCrossSecOpenGLWindow::OnMouseEvent, this);
    Bind(wxEVT_SIZE, &CCrossSecOpenGLWindow::OnSize, this);
}

// The context and every GL object made with it belong to the main canvas,
// which deletes them with the context; nothing is current on this canvas
// outside a borrowing.
CCrossSecOpenGLWindow::~CCrossSecOpenGLWindow() = default;

// The marker keeps its own copy of the pointer, so both must change together.
void CCrossSecOpenGLWindow::setMainCanvas(CBasicOpenGLWindow* canvas)
{
    m_mainCanvas = canvas;
    m_marker.mainCanvas = canvas;
}

void CCrossSecOpenGLWindow::setBoreholeCanvas(CBoreholeOpenGLWindow* canvas)
{
    m_otherSide = canvas;
}

// When the context can't be borrowed, m_glReady stays false and render, refreshView and
// setCrossSection touch no GL object; the call can then be repeated.
void CCrossSecOpenGLWindow::initGL()
{
    if (!borrowContext(true))
        return;
    const wxSize client = GetClientSize();
    m_width = std::max(1, client.GetWidth());
    m_height = std::max(1, client.GetHeight());

    applyBackgroundColour();

    m_scaleBarTexture.generate();

    m_camera.setSize(m_width, m_height);
    m_camera.type = COGLCamera::FrontBack;
    m_camera.name = wxS("Cross section view");
    m_camera.setEye(0.0f, 0.0f, 1.0f);
    m_camera.setTarget(0.0f, 0.0f, 0.0f);

    m_marker.initBuffers();
    m_marker.updateBuffers(m_camera);

    renderMode = 2;
    // Must be set before updateScaleBarColour below, which returns early without it. That method
    // borrows the context itself, hence the return of this borrowing first.
    m_glReady = true;
    returnContext();
    updateScaleBarColour();
}

void CCrossSecOpenGLWindow::render()
{
    if (!m_glReady)
        return;
    if (!borrowContext(false))
    {
        // Not shown: nothing is drawn, the main canvas keeps the context.
        if (m_mainCanvas)
            m_mainCanvas->makeCurrent(true);
        return;
    }
    // The size goes into the camera before the viewport, the fit and the tick layout, which all
    // depend on it.
    m_camera.setSize(m_width, m_height);
    m_camera.setViewport();
    fitSectionIfDue();
    m_camera.setDepthRange(1000.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LESS);

    if (m_section)
    {
        // The ticks follow the view as it is now (a pan, centring or a new
        // exaggeration moves the part of the scale in view).
        if (!layoutIsCurrent(m_section->scaleBar, absoluteElevation))
            layoutScaleBar();
        drawSection(m_camera, m_width, m_height);
    }
    else
        drawName(m_camera, m_width, m_height);

    COGLPlatform::swapBuffers(this);
    ++m_frameCount;
    returnContext();
}

// The model matrix moves the box centre to the origin first and stretches y afterwards, so the
// exaggeration leaves the centre in place. With exaggeration 5 and a centre at y = 100, elevation
// 110 lands at 50. Without a section the model is the identity.
void CCrossSecOpenGLWindow::computeSectionMatrices(COGLCamera& camera) const
{
    camera.computeProjection(true, false);
    camera.computeViewMatrix(true, false);
    if (!m_section)
    {
        camera.model = glm::mat4(1.0f);
        return;
    }
    const glm::dvec3& c = m_section->box2D.centre;
    glm::mat4 model = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, camera.exaggeration, 1.0f));
    camera.model = glm::translate(model, glm::vec3(static_cast<float>(-c.x), static_cast<float>(-c.y),
                                                   static_cast<float>(-c.z)));
}

// Expects window coordinates counted from the bottom edge, so callers flip the mouse's y. The
// matrices are computed afresh because the camera may have moved since the last frame.
glm::vec3 CCrossSecOpenGLWindow::unprojectToSection(const glm::vec3& window)
{
    computeSectionMatrices(m_camera);
    return glm::unProject(window, m_camera.view * m_camera.model, m_camera.projection, m_camera.viewportOrSize());
}

// Needs a section; callers check. Camera and size are parameters so that renderToImage can draw
// with another camera and size than the window's. Render modes 3 and 32 fill the faces, 2, 12 and
// 32 draw edges, 1 and 12 draw points; 12 and 32 are thus combinations.
void CCrossSecOpenGLWindow::drawSection(COGLCamera& camera, int width, int height)
{
    CBasicOpenGLWindow* main = m_mainCanvas;
    if (!main)
        return;
    computeSectionMatrices(camera);
    main->useShader(IDisplay::PROGRAM_FLAT);
    main->setFlatShaderMVP(camera.projection * camera.view * camera.model);
    if (renderMode == 3 || renderMode == 32)
    {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        m_section->drawSectionLines(false);
    }
    // Edges and points are drawn over geometry already in the depth buffer; at equal depth GL_LESS
    // would reject them.
    glDepthFunc(GL_LEQUAL);
    if (renderMode == 2 || renderMode == 12 || renderMode == 32)
    {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        m_section->drawSectionLines(false);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    if (renderMode == 1 || renderMode == 12)
    {
        glPointSize(5.0f);
        m_section->drawSectionLines(true);
    }
    CScaleBar& bar = m_section->scaleBar;
    bar.drawLines(m_scaleBarTexture.getTexture());
    main->unuseShader(IDisplay::PROGRAM_FLAT);

    layoutLabels(camera, width, height).draw(main, main->getTextRenderer(), &camera);
    m_marker.draw(camera);
}

// Collects the title, the scale's numbers and the points' names in one set sized for the target
// image. Without a section, main canvas or text renderer the set comes back empty.
LabelSet CCrossSecOpenGLWindow::layoutLabels(COGLCamera& camera, int width, int height)
{
    LabelSet labels(width, height);
    CBasicOpenGLWindow* main = m_mainCanvas;
    if (!main || !m_section || !main->getTextRenderer())
        return labels;
    COGLTextRenderer* text = main->getTextRenderer();
    labels.take(titleLabel(toWx(m_section->name), width, height));
    const CScaleBar& bar = m_section->scaleBar;
    bar.layoutLabels(text, &camera, false, labels);
    computeSectionMatrices(camera);
    m_section->layoutLabels(&camera, text, bar.fontSize, labels);
    return labels;
}

// Gathers one entry for each thing that must stay visible: its distance from the box centre in
// section units, the pixels its label needs beyond that, and half the canvas in that direction.
// Vertical distances carry the exaggeration, as the model matrix does: y = 30 with centre 10 and
// exaggeration 5 counts as 100. Needs a section.
float CCrossSecOpenGLWindow::zoomForLabels() const
{
    const CScaleBar& bar = m_section->scaleBar;
    const CBoundingBox& box = m_section->box2D;
    const double cx = box.centre.x;
    const double cy = box.centre.y;
    const double e = m_camera.exaggeration;
    const int halfW = m_width / 2;
    const int halfH = m_height / 2;
    std::vector<Room> rooms;
    auto left = [&](double x, int margin) { rooms.push_back({cx - x, margin, halfW}); };
    auto right = [&](double x, int margin) { rooms.push_back({x - cx, margin, halfW}); };
    auto up = [&](double y, int margin) { rooms.push_back({(y - cy) * e, margin, halfH}); };
    auto down = [&](double y, int margin) { rooms.push_back({(cy - y) * e, margin, halfH}); };
    const double offset = box.verticalOffset;

    // Every line below the title.
    const int title = titleRoom(toWx(m_section->name), m_width, m_height);
    left(box.minimum.x, 0);
    right(box.maximum.x, 0);
    // The title takes its strip from the top edge, so whatever reaches upwards adds the title's
    // height to its margin.
    up(box.maximum.y + offset, title);
    down(box.minimum.y + offset, 0);

    // The vertical scale: its labels left of the axis at either end, with
    // elevations or depths; the horizontal scale lies at its lowest tick.
    const LabelRoom vertical = verticalScaleRoom(bar);
    const LabelRoom horizontal = horizontalScaleRoom(bar);
    left(bar.verticalAxisX(), vertical.left);
    // Both readings are measured, whichever is shown, so that switching between elevations and
    // depths does not push numbers out of a fitted view.
    for (bool elevations : {true, false})
    {
        double high = 0.0, low = 0.0;
        bar.verticalRange(elevations, high, low);
        up(high, title + vertical.up);
        // Both scales have labels at the lowest tick, side by side in height, so the larger margin
        // is enough and the two are not added.
        down(low, std::max(vertical.down, horizontal.down));
    }
    left(bar.axisX, horizontal.left);
    right(bar.axisX + bar.horizontalReach(), horizontal.right);

    // The points' names above the top, each centred on its vertical.
    const double top = std::trunc(box.maximum.y + offset + 0.5);
    for (size_t k = 0; k < m_section->linePoints.size(); ++k)
    {
        const LabelRoom name = centredRoom(m_section->linePoints[k].name, bar.fontSize);
        const double x = m_section->lineDistance(k);
        left(x, name.left);
        right(x, name.right);
        // The height used here is the top edge plus 0.5 with the fraction cut off: 12.6 becomes
        // 13, 12.3 becomes 12, and -3.2 becomes -2, since trunc cuts towards zero.
        up(top, title + name.up);
    }
    return zoomForRoom(rooms);
}

// Lays out the scale bar and the marker for the present size and camera, then draws. Use it after
// a change of size or section; render alone leaves the marker's buffers as they are.
void CCrossSecOpenGLWindow::updateView()
{
    if (borrowContext(true))
    {
        m_camera.setSize(m_width, m_height);
        m_camera.setViewport();
        fitSectionIfDue();
        if (m_section)
            layoutScaleBar();
        m_marker.updateBuffers(m_camera);
    }
    // Handed back before render, which does its own borrowing.
    returnContext();
    render();
    // The 3D view shows the change with its next frame.
    if (m_mainCanvas)
        m_mainCanvas->requestRedraw();
}

void CCrossSecOpenGLWindow::refreshView()
{
    if (m_glReady)
        updateView();
}

// Null empties the view and leaves the camera as it was. The section is not owned: nothing here
// deletes it, so it must be replaced or cleared before it is destroyed.
void CCrossSecOpenGLWindow::setCrossSection(CCrossSection* section)
{
    m_section = section;
    if (section)
    {
        // Every section keeps its own view in its scale bar.
        const CScaleBar& bar = section->scaleBar;
        // Restored before updateView, which lays out the ticks from the camera. A section not
        // fitted yet has this view replaced by fitSectionIfDue.
        m_camera.restoreView(bar.viewOffset, bar.viewZoom, bar.viewScaleY);
    }
    if (m_glReady)
        updateView();
}

// Points into the section and is valid only as long as the section lives; null without one.
CScaleBar* CCrossSecOpenGLWindow::getScaleBar() const
{
    return m_section ? &m_section->scaleBar : nullptr;
}

// Callers in this class hold the borrowed context; updateScaleBar is the variant that borrows it
// itself.
void CCrossSecOpenGLWindow::layoutScaleBar()
{
    if (!m_section)
        return;
    // The bar is drawn in the section's own frame (drawSection).
    computeSectionMatrices(m_camera);
    COGLSideCanvas::layoutScaleBar(m_section->scaleBar, absoluteElevation, false, m_camera.exaggeration);
}

void CCrossSecOpenGLWindow::updateScaleBar()
{
    if (!m_section)
        return;
    if (borrowContext(true))
        layoutScaleBar();
    returnContext();
}

// Refills the texture the scale's lines are drawn with; the new colour appears with the next
// render. Each component is cut to one byte, so it should lie in 0 to 255.
void CCrossSecOpenGLWindow::updateScaleBarColour()
{
    if (!m_section || !m_glReady)
        return;
    if (borrowContext(true))
    {
        const int* c = m_section->scaleBar.lineColour;
        m_scaleBarTexture.createFromColour(static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1]),
                                           static_cast<unsigned char>(c[2]));
    }
    returnContext();
}

// Works on a copy of the box, because stretching it by the exaggeration must not alter the
// section. Zero pan centres the view, as the model matrix puts the box centre at the origin.
void CCrossSecOpenGLWindow::fitSection()
{
    CBoundingBox box = m_section->box2D;
    box.scaleY(m_camera.exaggeration);
    const double r = box.getRadius(true);
    m_camera.zoomToSize(r);
    // Zoomed out further where the scale's numbers, the points' names or
    // the name would not fit beside the section.
    m_camera.zoom = std::max(m_camera.zoom, zoomForLabels());
    m_camera.computeViewMatrix(true, false);
    m_camera.pan = glm::vec3(0.0f);
}

// Runs at the start of each frame but fits a section once, so a later zoom or pan by the user is
// kept. While the canvas is hidden or smaller than 2 pixels the flag stays unset and a later frame
// tries again.
void CCrossSecOpenGLWindow::fitSectionIfDue()
{
    if (!m_section || m_section->scaleBar.viewFitted || !IsShownOnScreen())
        return;
    // The size on screen now: a floating viewer shown for the first time
    // may draw before its size event arrives.
    const wxSize size = GetClientSize();
    if (size.x < 2 || size.y < 2)
        return;
    m_width = size.x;
    m_height = size.y;
    m_camera.setSize(m_width, m_height);
    m_camera.setViewport();
    fitSection();
    m_section->scaleBar.viewFitted = true;
    layoutScaleBar();
}

void CCrossSecOpenGLWindow::centreSection()
{
    if (!m_section)
        return;
    fitSection();
    // Keeps the render below from fitting a second time.
    m_section->scaleBar.viewFitted = true;
    render();
}

// Choosing the active mode again switches it off, so a tool button can pass the same value for on
// and off.
void CCrossSecOpenGLWindow::setMouseMode(int mode)
{
    if (mode == m_mouseMode)
    {
        m_mouseMode = MODE_NONE;
        m_marker.shown = false;
    }
    else
    {
        m_mouseMode = mode;
        m_marker.shown = (mode == MODE_POSITION || mode == MODE_FOLLOW);
    }
    // The tracked points in the 3D view belong to follow mode and would otherwise stay there after
    // it ends.
    if (m_mouseMode != MODE_FOLLOW && m_mainCanvas)
        m_mainCanvas->setTrackedPoints({});
    render();
}

// Gives the scene point under the marker: x and z from the section line, the height from the
// section plane. Unless forced, this works only while the marker is frozen. On false the point is
// left untouched.
bool CCrossSecOpenGLWindow::pointOnSection(glm::vec3& point, bool force)
{
    if (!m_marker.frozen && !force)
        return false;
    if (!m_section)
        return false;
    const glm::vec3 p = unprojectToSection(m_marker.position);
    // Distance along the line counts from the left edge of the box: with the edge at -20, a marker
    // at x = 130 lies 150 along the line.
    const double d = p.x - m_section->box2D.minimum.x;
    const glm::vec3 onLine = CCrossSection::getPointAtDistance(*m_section, d);
    point = glm::vec3(onLine.x, p.y, onLine.z);
    return true;
}

bool CCrossSecOpenGLWindow::renderToImage(int width, int height, const wxString& fileName, bool transparent)
{
    // Without a section the image holds the background only.
    std::function<void(COGLCamera&)> content;
    if (m_section)
        content = [this, width, height](COGLCamera& camera) { drawSection(camera, width, height); };
    const bool written = renderImage(width, height, fileName, transparent, content);
    // Lays the scale bar and marker out again for the window's own size, whether or not the image
    // was written.
    if (m_glReady)
        updateView();
    return written;
}

void CCrossSecOpenGLWindow::updateCursor(const wxMouseEvent& event)
{
    // Control must be the only modifier; Control with Shift does not count. The cursor set last
    // then stays.
    const bool keepCursor = m_mouseMode != MODE_NONE && event.GetModifiers() == wxMOD_CONTROL;
    if (!keepCursor)
    {
        switch (m_mouseMode)
        {
        case MODE_HAND:
            m_cursor = wxCursor(m_resources.getImage(wxS("MOUSE_HAND")));
            break;
        case MODE_INFO:
            m_cursor = wxCursor(wxCURSOR_QUESTION_ARROW);
            break;
        case MODE_POSITION:
        case MODE_FOLLOW:
            m_cursor = wxCursor(wxCURSOR_CROSS);
            break;
        default:
            m_cursor = wxCursor(wxCURSOR_ARROW);
            break;
        }
    }
    SetCursor(m_cursor);
}

void CCrossSecOpenGLWindow::OnMouseEvent(wxMouseEvent& event)
{
    // Zoom, pan, the depth read-out and the marker all work on the shown
    // section; without one the event is ignored.
    if (!m_section)
        return;
    const int x = event.GetX();
    const int y = event.GetY();
    const bool positionMode = m_mouseMode == MODE_POSITION || m_mouseMode == MODE_FOLLOW;

    if (event.GetEventType() == wxEVT_MOUSEWHEEL && event.GetWheelDelta() != 0)
    {
        bool zoomIn = event.GetWheelRotation() >= 0;
        if (m_config && m_config->invW)
            zoomIn = !zoomIn;
        m_camera.zoomStep(zoomIn, false, false);
        // The marker is held in window pixels, so after a zoom it would sit over another spot of
        // the section; it is released instead.
        m_marker.frozen = false;
        if (borrowContext(true))
            layoutScaleBar();
        returnContext();
    }
    if (event.LeftDown() && positionMode)
        m_marker.frozen = !m_marker.frozen;
    if (event.Dragging() && event.LeftIsDown() && m_mouseMode == MODE_HAND)
    {
        const float h = static_cast<float>(m_height);
        // Mouse y counts from the top and the camera's from the bottom: at height 600, y = 100
        // becomes 500.
        m_camera.panStep(glm::vec3(m_lastMouseX, h - m_lastMouseY, 0.0f), glm::vec3(x, h - y, 0.0f), true, true);
        m_section->scaleBar.viewOffset = m_camera.pan;
        render();
    }
    if (event.Entering())
        updateCursor(event);

    // Drawn before unprojecting, so that the camera has the current size and any pending fit.
    render();
    const float camH = static_cast<float>(m_camera.height);
    const glm::vec3 p = unprojectToSection(glm::vec3(x, camH - y, 0.0f));
    const CBoundingBox& box = m_section->box2D;
    // Shows either the elevation or the depth below the section's top: with maximum 120, vertical
    // offset 5 and the pointer at 95, the depth is 30.
    if (m_viewer)
        m_viewer->SetDepthLabel(absoluteElevation ? p.y
                                                  : static_cast<float>(box.maximum.y + box.verticalOffset - p.y));
    if (positionMode && box.isInside(p, true) && !m_marker.frozen)
    {
        glm::vec3 q(0.0f);
        pointOnSection(q, true);
        if (m_viewer && m_viewer->GetXYZPanel())
            m_viewer->GetXYZPanel()->SetValues(q);
        m_marker.position = glm::vec3(x, camH - y, 0.0f);
        if (m_mouseMode == MODE_FOLLOW)
        {
            const glm::vec3 marker = unprojectToSection(m_marker.position);
            const double d = marker.x - box.minimum.x;
            CGrid* grid = nullptr;
            CTriangleLayer* layer = nullptr;
            if (m_viewer)
                m_viewer->GetSelectedGeometry(grid, layer);
            std::vector<glm::vec3> points;
            // The grid and layer chosen in the viewer narrow the search; both are null without a
            // viewer. If no point is found, the empty list clears the tracked points.
            m_section->pickUnit(d, points, grid, layer, false);
            if (m_mainCanvas)
            {
                m_mainCanvas->setTrackedPoints(points);
            }
        }
    }
    // Updated last, because the drag above measures its step from the previous position.
    m_lastMouseX = x;
    m_lastMouseY = y;
    event.Skip();
}

void CCrossSecOpenGLWindow::OnSize(wxSizeEvent& event)
{
    m_width = std::max(1, event.GetSize().GetWidth());
    m_height = std::max(1, event.GetSize().GetHeight());
    if (m_glReady)
        updateView();
    render();
    event.Skip();
}
