// The canvas's camera list commands, vertical exaggeration, explosion,
// centring and fitting, lights and tracked points.
#include "view3d/CBasicOpenGLWindow.h"

#include "view3d/CCoordSysGrid.h"
#include "view3d/CFCSGizmo.h"
#include "view3d/COGLStereoCamera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "model/CBoundingBox.h"
#include "model/CConfiguration.h"
#include "model/CObjects.h"
#include "view3d/UniqueName.h"
#include "model/WxUtf8.h"

namespace
{
// The camera type covers both vertical views, so firstSide has to be set as well; checking the
// type alone would also accept the camera seen from the opposite side.
bool isTopCamera(const COGLCamera& camera)
{
    return camera.type == COGLCamera::TopBottom && camera.firstSide;
}

std::vector<std::string> toNames(const wxArrayString& names)
{
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const wxString& n : names)
        out.push_back(toUtf8(n));
    return out;
}
} // namespace

std::vector<std::string> CBasicOpenGLWindow::getCameraNames() const
{
    std::vector<std::string> names;
    names.reserve(m_cameras.size());
    for (const COGLCamera& camera : m_cameras)
        names.push_back(toUtf8(camera.name));
    return names;
}

// Does nothing further when setActiveCameraIndex refuses the index. With updatePanes false the
// switch stays quiet: the camera choice is not refilled, no camera event is raised and the depth
// ranges are not updated.
void CBasicOpenGLWindow::selectCamera(int index, bool updatePanes)
{
    if (!setActiveCameraIndex(index))
        return;
    if (!updatePanes)
        return;
    if (links.fillCameraChoice)
        links.fillCameraChoice(getCameraNames(), index);
    cameraRefresh();
}

void CBasicOpenGLWindow::updateCameraChoice()
{
    if (links.fillCameraChoice)
        links.fillCameraChoice(getCameraNames(), getActiveCameraIndex());
    notifyCameraChanged();
}

void CBasicOpenGLWindow::deleteCamera(int index)
{
    // The last camera stays; an index outside the list (e.g. -1 from an
    // empty choice) does nothing.
    if (m_cameras.size() < 2 || index < 0 || index >= static_cast<int>(m_cameras.size()))
        return;
    m_cameras.erase(m_cameras.begin() + index);
    // After the erase the old active index may lie past the end or name a different camera. Index
    // 0 exists here, since at least one camera is left.
    setActiveCameraIndex(0);
    // The camera before the deleted one becomes active: deleting index 2 of 4 selects 1, while
    // deleting index 0 selects the camera that moved into its place. Passing true also refills the
    // choice with the shortened list.
    selectCamera(index == 0 ? 0 : index - 1, true);
}

// The name is both input and output: it goes through UTF-8 to makeUniqueName, which compares it
// with the names in the list, and the result is written back. The return value is that function's
// counter.
int CBasicOpenGLWindow::makeUniqueCameraName(wxString& name) const
{
    std::string text = toUtf8(name);
    const int counter =
        makeUniqueName(text, m_cameras, [](const COGLCamera& c) { return toUtf8(c.name); });
    name = toWx(text);
    return counter;
}

// Tells whether a top camera exists, and with select set also activates it. With select false it
// is a pure query that changes nothing and raises no event.
bool CBasicOpenGLWindow::selectTopCamera(bool select)
{
    const int active = getActiveCameraIndex();
    // An active top camera is kept, so with several of them in the list the view does not jump to
    // the first one.
    if (active < static_cast<int>(m_cameras.size()) && isTopCamera(m_cameras[static_cast<size_t>(active)]))
        return true;
    int found = -1;
    for (size_t i = 0; i < m_cameras.size(); ++i)
    {
        if (isTopCamera(m_cameras[i]))
        {
            found = static_cast<int>(i);
            break;
        }
    }
    if (found < 0)
        return false;
    if (!select)
        return true;
    setActiveCameraIndex(found);
    if (links.fillCameraChoice)
        links.fillCameraChoice(getCameraNames(), found);
    notifyCameraChanged();
    cameraRefresh();
    return true;
}

// The cameras share one exaggeration, which is why getVerticalExaggeration can read it from the
// first. NaN and infinite values are dropped before they can reach a matrix.
void CBasicOpenGLWindow::setVerticalExaggeration(float value, bool updatePane)
{
    if (!std::isfinite(value))
        return;
    for (COGLCamera& camera : m_cameras)
        camera.exaggeration = value;
    if (updatePane)
        raiseGesture(EVT_EXAGGERATION_TAKEN, glm::vec3(0.0f), -1, false, value);
    cameraRefresh();
}

float CBasicOpenGLWindow::getVerticalExaggeration() const
{
    if (m_cameras.empty())
        return 0.0f;
    return m_cameras.front().exaggeration;
}

// The slider counts steps, not distances: position 3 with a step of 10 gives an explosion value of
// 30. Without a configuration the step is 10, as in getExplosionSliderPosition, and the two must
// stay in agreement.
void CBasicOpenGLWindow::setExplosionFromSlider(int position)
{
    const double step = config ? config->exploVal : 10.0;
    explosionValue = static_cast<float>(position * step);
    if (objects)
        objects->updateBoundingBox(explosionValue);
    updateDepthRanges();
}

int CBasicOpenGLWindow::getExplosionSliderPosition() const
{
    const double step = config ? config->exploVal : 10.0;
    // A zero, NaN or infinite step cannot be divided by, so the slider then stands at 0. Otherwise
    // the quotient is rounded, so that a float value slightly under 30 still gives 3 for a step of
    // 10.
    if (!(std::fabs(step) > 0.0) || !std::isfinite(step))
        return 0;
    return static_cast<int>(std::lround(explosionValue / step));
}

void CBasicOpenGLWindow::centreOnPoint(const glm::vec3& p, COGLCamera* camera)
{
    COGLCamera* cam = camera ? camera : getActiveCamera();
    if (!cam)
        return;
    const glm::vec3 c = getSceneCentre();
    // The target is relative to the scene centre, and its height is stretched like the drawn
    // scene: a point 30 above the centre gets a target height of 60 at an exaggeration of 2.
    if (cam->type == COGLCamera::Perspective)
    {
        // The eye stays; the view turns towards the point.
        cam->setTarget(p.x - c.x, (p.y - c.y) * cam->exaggeration, p.z - c.z);
    }
    else
    {
        // Pan so that the point lands at the viewport centre, zoom kept.
        const float zoom = cam->zoom;
        // Pan and zoom are neutralised before projecting. Otherwise the old pan would be contained
        // in the window position and the new pan would be wrong.
        cam->pan = glm::vec3(0.0f);
        cam->zoom = 1.0f;
        cam->computeModelMatrix(-c.x, -c.y, -c.z, false, false);
        cam->computeProjection(true, false);
        cam->computeViewMatrix(true, true);
        const float w = static_cast<float>(cam->width);
        const float h = static_cast<float>(cam->height);
        const glm::vec3 win = glm::project(p, cam->view * cam->model, cam->projection, glm::vec4(0.0f, 0.0f, w, h));
        // The pan is the pixel distance from the viewport centre: at a width of 800, a point
        // projected to x 500 gives a pan of 100. If the projection is not finite, the pan stays
        // zero.
        if (std::isfinite(win.x) && std::isfinite(win.y))
            cam->pan = glm::vec3(win.x - w / 2.0f, win.y - h / 2.0f, 0.0f);
        cam->zoom = zoom;
    }
    cameraRefresh();
}

void CBasicOpenGLWindow::centreOnBox(const CBoundingBox& box, COGLCamera* camera)
{
    if (box.isEmpty())
        return;
    centreOnPoint(glm::vec3(box.getCentre()), camera);
}

void CBasicOpenGLWindow::centreOnScene(COGLCamera* camera)
{
    // The scene centre is subtracted again in centreOnPoint, so a perspective camera ends up with
    // the target (0, 0, 0).
    centreOnPoint(getSceneCentre(), camera);
}

void CBasicOpenGLWindow::fitToBox(const CBoundingBox& box, COGLCamera* camera)
{
    COGLCamera* cam = camera ? camera : getActiveCamera();
    // An empty box has no extent to fit.
    if (!cam || box.isEmpty())
        return;
    const glm::vec3 centre(box.getCentre());
    // Only this copy is stretched, for the radius. The centre above comes from the unstretched
    // box, because centreOnPoint applies the exaggeration itself and would otherwise do so twice.
    CBoundingBox stretched = box;
    stretched.scaleY(cam->exaggeration);
    // The camera keeps its viewing direction while its target moves.
    const glm::vec3 back = cam->backAxis;
    centreOnPoint(centre, cam);
    cam->backAxis = back;
    cam->zoomToSize(stretched.getRadius(false));
    if (cam->type == COGLCamera::Perspective)
        cam->updateLookAtRotation();
    cam->computeViewMatrix(cam->type != COGLCamera::Perspective, false);
    // centreOnPoint has already raised a camera event, but the zoom has changed since, so
    // listeners are told again once the camera is in its final state.
    cameraRefresh();
}

void CBasicOpenGLWindow::fitToScene(COGLCamera* camera)
{
    if (!objects)
        return;
    fitToBox(objects->sceneBox, camera);
}

wxDEFINE_EVENT(EVT_CAMERA_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_BOREHOLE_POSITION_PICKED, CCanvasGestureEvent);
wxDEFINE_EVENT(EVT_SECTION_POINT_PICKED, CCanvasGestureEvent);
wxDEFINE_EVENT(EVT_SECTION_PREVIEW_REMOVED, CCanvasGestureEvent);
wxDEFINE_EVENT(EVT_LIGHT_SELECTED, CCanvasGestureEvent);
wxDEFINE_EVENT(EVT_EXAGGERATION_TAKEN, CCanvasGestureEvent);
wxDEFINE_EVENT(EVT_SECTION_UNIT_HIGHLIGHTED, CCanvasGestureEvent);

// Handlers run before this returns, as ProcessWindowEvent is synchronous. The index travels as the
// event's integer; callers fill the arguments their event type does not use with neutral values
// such as -1.
void CBasicOpenGLWindow::raiseGesture(wxEventType type, const glm::vec3& point, int borehole, bool preview,
                                      double value, int index)
{
    CCanvasGestureEvent event(type, GetId());
    event.SetEventObject(this);
    event.point = point;
    event.borehole = borehole;
    event.preview = preview;
    event.value = value;
    event.SetInt(index);
    ProcessWindowEvent(event);
}

void CBasicOpenGLWindow::notifyCameraChanged()
{
    wxCommandEvent event(EVT_CAMERA_CHANGED, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void CBasicOpenGLWindow::projectChanged(const ProjectEvent& event)
{
    using Kind = ProjectEvent::Kind;
    if (event.kind == Kind::ModifiedChanged)
        return;
    // The coordinate grid of an emptied scene is the grid of a fresh start,
    // not the box of the data just removed (a project opened afterwards sets
    // its own).
    if (event.kind == Kind::Emptied && m_coordGrid && makeContextCurrent())
        m_coordGrid->reset();
    // So are the stereo eyes: the start-up's separation and convergence,
    // fitted to the view again (the stereo pane, told after the canvas,
    // shows them).
    if (event.kind == Kind::Emptied && m_stereoCamera)
        m_stereoCamera->resetParameters();
    if ((event.kind == Kind::SceneBoxChanged || event.kind == Kind::Opened) && getActiveCamera())
        cameraRefresh();
    Refresh(false);
}

// Camera event handlers run first, so the depth ranges are worked out after any change they make
// to the camera.
void CBasicOpenGLWindow::cameraRefresh()
{
    notifyCameraChanged();
    updateDepthRanges();
}

void CBasicOpenGLWindow::initLighting()
{
    m_lighting = std::make_unique<COGLLighting>(this);
    CLightSource light(this);
    light.position = glm::vec4(0.0f, 5000.0f, 0.0f, 1.0f);
    // The light is added before the names are collected below, so the choice starts with it at
    // index 0.
    m_lighting->lights.push_back(light);
    m_lighting->createBuffers();
    m_lighting->buildMarkerGeometry(getActiveCamera());
    if (links.fillLightChoice)
        links.fillLightChoice(toNames(m_lighting->getLightNames()), 0);
}

// The chosen light is not stored here; it is only passed on to the choice and in the event. With
// updatePanes false the call has no effect.
void CBasicOpenGLWindow::selectLight(int index, bool updatePanes)
{
    if (!updatePanes || !m_lighting || index < 0 || index >= m_lighting->getLightCount())
        return;
    if (links.fillLightChoice)
        links.fillLightChoice(toNames(m_lighting->getLightNames()), index);
    raiseGesture(EVT_LIGHT_SELECTED, glm::vec3(0.0f), -1, false, 0.0, index);
}

void CBasicOpenGLWindow::removeLight(int index)
{
    if (m_lighting)
        m_lighting->removeLight(index);
}

void CBasicOpenGLWindow::setTrackedPoints(const std::vector<glm::vec3>& points)
{
    requestRedraw();
    if (!m_trackingMarkers)
        return;
    // Markers are stored relative to the scene centre: with the centre at (100, 0, 50), the point
    // (110, 5, 50) becomes (10, 5, 0).
    const glm::vec3 c = getSceneCentre();
    std::vector<glm::vec3>& markers = m_trackingMarkers->points;
    markers.clear();
    markers.reserve(points.size());
    for (const glm::vec3& p : points)
        markers.push_back(p - c);
}

// Returns the points as stored, relative to the scene centre, not as they were passed in. The
// static empty list gives the reference something lasting to refer to when there are no markers.
const std::vector<glm::vec3>& CBasicOpenGLWindow::getTrackedPoints() const
{
    static const std::vector<glm::vec3> none;
    return m_trackingMarkers ? m_trackingMarkers->points : none;
}
