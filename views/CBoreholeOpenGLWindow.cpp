#include "views/CBoreholeOpenGLWindow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "model/CBorehole.h"
#include "model/CGrid.h"
#include "model/CTriangleLayer.h"
#include "model/CConfiguration.h"
#include "model/CScaleBar.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLPlatform.h"
#include "view3d/COGLTextRenderer.h"
#include "view3d/CRessourceLoader.h"
#include "views/CBoreholeUnitInfoPanel.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "model/WxUtf8.h"

namespace
{
// Smallest font size, in pixels, for the unit names beside the column.
constexpr int kMinUnitNameSize = 14;
} // namespace

wxBEGIN_EVENT_TABLE(CBoreholeOpenGLWindow, wxGLCanvas)
    EVT_MOUSE_EVENTS(CBoreholeOpenGLWindow::OnMouseEvent)
    EVT_SIZE(CBoreholeOpenGLWindow::OnSize)
wxEND_EVENT_TABLE()

CBoreholeOpenGLWindow::CBoreholeOpenGLWindow(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize& size)
    : COGLSideCanvas(parent, id)
{
    m_viewer = dynamic_cast<CBoreholeViewWindow*>(parent);
    m_resources = new CRessourceLoader();
    m_width = size.GetWidth();
    m_height = size.GetHeight();
    m_lastMouseX = m_width / 2;
    m_lastMouseY = m_height / 2;
    SetSize(size);
}

CBoreholeOpenGLWindow::~CBoreholeOpenGLWindow()
{
    // The context belongs to the main canvas, which deletes it; the texture
    // name is left to the context's end.
    delete m_resources;
}

void CBoreholeOpenGLWindow::setCrossSecCanvas(CCrossSecOpenGLWindow* canvas)
{
    m_otherSide = canvas;
}

CCrossSecOpenGLWindow* CBoreholeOpenGLWindow::getCrossSecCanvas() const
{
    return static_cast<CCrossSecOpenGLWindow*>(m_otherSide);
}

void CBoreholeOpenGLWindow::initGL()
{
    // The canvas may not be shown yet: the set-up then runs with the context
    // on the main canvas (GL objects and the clear colour belong to the
    // context, not to a window).
    if (!borrowContext(true))
    {
        returnContext();
        return;
    }
    const wxSize client = GetClientSize();
    m_width = client.GetWidth();
    m_height = client.GetHeight();
    applyBackgroundColour();
    m_scaleBarTexture.generate();

    m_camera.setSize(m_width, m_height);
    m_camera.type = COGLCamera::FrontBack;
    m_camera.name = wxS("Boreholeview");
    m_camera.setEye(0.0f, 0.0f, 1.0f);
    m_camera.setTarget(0.0f, 0.0f, 0.0f);
    m_glReady = true;
    returnContext();
    updateScaleBarColour();
}

void CBoreholeOpenGLWindow::render()
{
    if (!m_glReady)
        return;
    if (!borrowContext(false))
    {
        // Not on screen (or no context): nothing is drawn.
        returnContext();
        return;
    }
    // The viewport is this canvas's own size, not the main canvas's.
    m_camera.setSize(m_width, m_height);
    m_camera.setViewport();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_camera.setDepthRange(1000.0f);
    if (m_borehole)
    {
        // The ticks follow the view as it is now (a pan or a new
        // exaggeration moves the part of the scale in view).
        if (!layoutIsCurrent(m_borehole->scaleBar, absoluteElevation))
            layoutScaleBar();
        drawBorehole(m_camera, m_width, m_height);
    }
    else
        drawName(m_camera, m_width, m_height);
    COGLPlatform::swapBuffers(this);
    ++m_frameCount;
    returnContext();
}

float CBoreholeOpenGLWindow::middleElevation() const
{
    return m_borehole ? static_cast<float>(m_borehole->topElevation - 0.5 * m_borehole->depth) : 0.0f;
}

void CBoreholeOpenGLWindow::drawBorehole(COGLCamera& camera, int width, int height)
{
    if (!m_mainCanvas)
        return;
    camera.setViewport();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LESS);
    // The column: the middle elevation at the origin, y scaled by the
    // vertical exaggeration.
    camera.computeProjection(true, false);
    camera.computeViewMatrix(true, false);
    camera.computeModelMatrix(0.0f, -middleElevation(), 0.0f, false, false);
    m_mainCanvas->useShader(CBasicOpenGLWindow::PROGRAM_FLAT);
    m_mainCanvas->setFlatShaderMVP(camera.getMVP());
    m_borehole->drawUnits();
    // The scale bar beside it, in its line colour.
    CScaleBar& bar = m_borehole->scaleBar;
    camera.computeModelMatrix(bar.position.x, bar.position.y, bar.position.z, false, false);
    m_mainCanvas->setFlatShaderMVP(camera.getMVP());
    bar.drawLines(m_scaleBarTexture.getTexture());
    m_mainCanvas->unuseShader(CBasicOpenGLWindow::PROGRAM_FLAT);
    layoutLabels(camera, width, height).draw(m_mainCanvas, m_mainCanvas->getTextRenderer(), &camera);
}

int CBoreholeOpenGLWindow::unitNameSize() const
{
    // The scale's small default font makes unit names unreadable; they get
    // at least the size of the view's camera label.
    return std::max(m_borehole ? m_borehole->scaleBar.fontSize : 0, kMinUnitNameSize);
}

LabelSet CBoreholeOpenGLWindow::layoutLabels(COGLCamera& camera, int width, int height)
{
    LabelSet labels(width, height);
    if (!m_mainCanvas || !m_borehole || !m_mainCanvas->getTextRenderer())
        return labels;
    COGLTextRenderer* text = m_mainCanvas->getTextRenderer();
    // The name first: a number or a unit's name zoomed under it is left out.
    labels.take(titleLabel(toWx(m_borehole->name), width, height));
    m_borehole->scaleBar.layoutLabels(text, &camera, true, labels);
    m_borehole->layoutUnitLabels(text, &camera, unitNameSize(), labels);
    return labels;
}

float CBoreholeOpenGLWindow::zoomForLabels() const
{
    const CScaleBar& bar = m_borehole->scaleBar;
    const double d = std::isfinite(m_borehole->depth) ? std::max(m_borehole->depth, 0.0) : 0.0;
    const double top = m_borehole->topElevation;
    const double middle = middleElevation();
    const double e = m_camera.exaggeration;
    const glm::vec3 pan = m_camera.pan;
    const int halfW = m_width / 2;
    const int halfH = m_height / 2;
    std::vector<Room> rooms;
    auto left = [&](double x, int margin) { rooms.push_back({pan.x - x, margin, halfW}); };
    auto right = [&](double x, int margin) { rooms.push_back({x - pan.x, margin, halfW}); };
    auto up = [&](double y, int margin) { rooms.push_back({(y - middle) * e - pan.y, margin, halfH}); };
    auto down = [&](double y, int margin) { rooms.push_back({pan.y - (y - middle) * e, margin, halfH}); };

    const int title = titleRoom(toWx(m_borehole->name), m_width, m_height);
    // The names stand about centred on their units' middles, which lie
    // within the column.
    LabelRoom names;
    for (const CBHUnit& unit : m_borehole->getUnits())
    {
        const LabelRoom room = unitNameRoom(
            unit.sourceGrid ? unit.sourceGrid->name : (unit.sourceLayer ? unit.sourceLayer->name : std::string()),
            unitNameSize());
        names.right = std::max(names.right, room.right);
        names.up = std::max(names.up, room.up);
        names.down = std::max(names.down, room.down);
    }
    const LabelRoom vertical = verticalScaleRoom(bar);
    // The column (x within 0.05 depth), below the title.
    left(-0.05 * d, 0);
    right(0.05 * d, 0);
    up(top, title + names.up);
    down(top - d, names.down);
    // The scale stands at its position left of the column, its numbers left
    // of its axis.
    left(bar.position.x + bar.verticalAxisX(), vertical.left);
    for (bool elevations : {true, false})
    {
        double high = 0.0, low = 0.0;
        bar.verticalRange(elevations, high, low);
        // The scale's position moves its values onto the elevations.
        up(high, title + vertical.up);
        down(low, vertical.down);
    }
    const float fitted = zoomForRoom(rooms);
    // The units' names start at 0.08 depth right of the column's middle.
    const float named = zoomForRoom({Room{0.08 * d - pan.x, names.right, halfW}});
    return std::max(fitted, std::min(named, 1.5f * fitted));
}

void CBoreholeOpenGLWindow::setBorehole(CBorehole* borehole)
{
    m_borehole = borehole;
    if (borehole)
    {
        // Every borehole keeps its own view in its scale bar.
        const CScaleBar& bar = borehole->scaleBar;
        m_camera.restoreView(bar.viewOffset, bar.viewZoom, bar.viewScaleY);
    }
    if (m_glReady)
        updateView();
}

void CBoreholeOpenGLWindow::fitZoom()
{
    // A hidden or collapsed viewer has no height to fit into; a depth of 0
    // or below is shown as one unit deep, so the zoom stays positive.
    const int clientHeight = GetClientSize().GetHeight();
    if (!m_borehole || clientHeight <= 0)
        return;
    const double depth = std::isfinite(m_borehole->depth) ? std::max(m_borehole->depth, 1.0) : 1.0;
    // Zoomed out further where the scale's numbers, the units' names or the
    // name would not fit beside the column.
    const double zoom = std::max(1.3 * depth / clientHeight, static_cast<double>(zoomForLabels()));
    if (std::isfinite(zoom) && zoom > 0.0)
        m_camera.zoom = std::max(static_cast<float>(zoom), COGLCamera::kMinZoom);
}

void CBoreholeOpenGLWindow::updateView()
{
    // Set-up borrowing: the scale bar's ticks are uploaded even while the
    // viewer is hidden.
    if (borrowContext(true))
    {
        m_camera.setSize(m_width, m_height);
        m_camera.setViewport();
        if (m_borehole)
        {
            fitZoom();
            layoutScaleBar();
        }
    }
    returnContext();
    render();
    // The 3D view shows the change with its next frame.
    if (m_mainCanvas && m_mainCanvas->isGLReady())
        m_mainCanvas->requestRedraw();
}

void CBoreholeOpenGLWindow::layoutScaleBar()
{
    if (!m_borehole)
        return;
    CScaleBar& bar = m_borehole->scaleBar;
    // The bar is drawn moved to its position (drawBorehole).
    m_camera.computeModelMatrix(bar.position.x, bar.position.y, bar.position.z, false, false);
    COGLSideCanvas::layoutScaleBar(bar, absoluteElevation, true, 1.0f);
}

void CBoreholeOpenGLWindow::updateScaleBar()
{
    if (!m_borehole)
        return;
    if (borrowContext(true))
        layoutScaleBar();
    returnContext();
}

void CBoreholeOpenGLWindow::updateScaleBarColour()
{
    if (!m_borehole)
        return;
    if (borrowContext(true))
    {
        const int* c = m_borehole->scaleBar.lineColour;
        m_scaleBarTexture.createFromColour(static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1]),
                                           static_cast<unsigned char>(c[2]));
    }
    returnContext();
}

void CBoreholeOpenGLWindow::centreBorehole()
{
    if (!m_borehole)
        return;
    CBoundingBox box = m_borehole->boundingBox;
    box.scaleY(m_camera.exaggeration);
    const double radius = box.isEmpty() ? 0.0 : box.getRadius(true);
    if (radius > 0.0 && std::isfinite(radius))
        m_camera.zoomToSize(radius);
    else
        fitZoom();
    m_camera.computeViewMatrix(true, false);
    m_camera.pan = glm::vec3(0.0f);
    m_camera.zoom = std::max(m_camera.zoom * 1.3f, zoomForLabels());
    render();
}

void CBoreholeOpenGLWindow::setToolMode(int mode)
{
    if ((mode == 1 && m_toolMode == 1) || (mode == 2 && m_toolMode == 2))
        m_toolMode = 0;
    else
        m_toolMode = mode;
}

CPickingRay CBoreholeOpenGLWindow::rayAt(int x, int y)
{
    CPickingRay ray;
    ray.mouseX = x;
    ray.mouseY = y;
    ray.fromOrthoCamera(m_camera, glm::vec3(0.0f, middleElevation(), 0.0f));
    return ray;
}

float CBoreholeOpenGLWindow::depthReadOut(int x, int y)
{
    const float elevation = rayAt(x, y).origin.y;
    const float value = absoluteElevation ? elevation : m_borehole->getTopPoint().y - elevation;
    return std::isfinite(value) ? value : 0.0f;
}

void CBoreholeOpenGLWindow::OnMouseEvent(wxMouseEvent& event)
{
    // Without a borehole the view has nothing to zoom, pan, pick or read out.
    if (!m_borehole)
        return;
    const int x = event.GetX();
    const int y = event.GetY();
    if (event.GetWheelDelta() != 0 && event.GetEventType() == wxEVT_MOUSEWHEEL)
    {
        bool in = event.GetWheelRotation() >= 0;
        if (m_config && m_config->invW)
            in = !in;
        bool step = in;
        if (!in)
        {
            // Zooming out stops once ten times the depth no longer fills the
            // panel.
            const int clientHeight = GetClientSize().GetHeight();
            step = 10.0 * m_borehole->depth / m_camera.zoom >= clientHeight;
        }
        if (step)
        {
            m_camera.zoomStep(in, false, false);
            updateScaleBar();
        }
    }
    if (event.LeftDown() && m_toolMode == 2)
    {
        const CPickingRay ray = rayAt(x, y);
        if (CBHUnit* unit = m_borehole->pickUnit(ray.origin, ray.direction))
        {
            if (m_viewer)
            {
                m_viewer->GetUnitInfoPanel()->ShowUnit(unit);
                m_viewer->ShowInfoPane(true);
            }
        }
    }
    if (event.Dragging() && event.LeftIsDown() && m_toolMode == 1)
    {
        const float h = static_cast<float>(m_height);
        m_camera.panStep(glm::vec3(0.0f, h - m_lastMouseY, 0.0f), glm::vec3(0.0f, h - y, 0.0f), true, true);
        m_borehole->scaleBar.viewOffset = m_camera.pan;
        render();
    }
    if (event.Entering())
    {
        const bool onlyCtrl = event.GetModifiers() == wxMOD_CONTROL;
        if (m_toolMode == 0)
            m_cursor = wxCursor(wxCURSOR_ARROW);
        else if (!onlyCtrl && m_toolMode == 1)
            m_cursor = wxCursor(m_resources->getImage(wxS("MOUSE_HAND")));
        else if (!onlyCtrl && m_toolMode == 2)
            m_cursor = wxCursor(wxCURSOR_QUESTION_ARROW);
        SetCursor(m_cursor);
    }
    render();
    if (m_viewer)
        m_viewer->SetDepthLabel(depthReadOut(x, y));
    m_lastMouseX = x;
    m_lastMouseY = y;
    event.Skip();
}

void CBoreholeOpenGLWindow::OnSize(wxSizeEvent& event)
{
    m_width = event.GetSize().GetWidth();
    m_height = event.GetSize().GetHeight();
    if (m_glReady)
        updateView();
    event.Skip();
}

bool CBoreholeOpenGLWindow::renderToImage(int width, int height, const wxString& fileName, bool transparent)
{
    bool written;
    if (m_borehole)
        written = renderImage(width, height, fileName, transparent, [this, width, height](COGLCamera& camera) {
            drawBorehole(camera, width, height);
        });
    else
        // Without a borehole the image holds the background only.
        written = renderBackgroundImage(width, height, fileName, transparent);
    if (m_glReady)
        updateView();
    return written;
}
