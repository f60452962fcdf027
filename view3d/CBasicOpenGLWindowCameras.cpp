/*
 * Builds the window's list of cameras, chooses the one in use and keeps their sizes and depth
 * ranges up to date. An override camera, when set, wins over the index into the list. Depth ranges
 * come from the radius of the scene's box at the time of the call, so a changed box needs
 * updateDepthRanges again.
 */
#include "view3d/CBasicOpenGLWindow.h"

#include <cmath>

#include <wx/intl.h>

#include "model/CObjects.h"

// Pointers into the old list, such as those from getActiveCamera, dangle after this call.
void CBasicOpenGLWindow::initCameras()
{
    m_cameras.clear();
    m_cameraOverride = nullptr;
    struct Default
    {
        const char* name;
        int type;
        float eye;
    };
    const Default defaults[] = {
        {"perspective", COGLCamera::Perspective, 3000.0f},
        {"top", COGLCamera::TopBottom, 0.0f},
        {"front", COGLCamera::FrontBack, 0.0f},
        {"left", COGLCamera::LeftRight, 0.0f},
    };
    for (const Default& d : defaults)
    {
        COGLCamera camera(m_width, m_height);
        camera.name = wxGetTranslation(d.name);
        camera.type = d.type;
        camera.firstSide = true;
        if (d.type == COGLCamera::Perspective)
            camera.setEye(d.eye, d.eye, d.eye);
        else
            camera.setEye(0.0f, 0.0f, 1.0f);
        camera.setTarget(0.0f, 0.0f, 0.0f);
        camera.updateViewOrientation();
        m_cameras.push_back(camera);
    }
    m_activeCamera = 0;
    // Needs the filled list: it sets the range on the cameras present now.
    updateDepthRanges();
}

COGLCamera* CBasicOpenGLWindow::getActiveCamera()
{
    if (m_cameraOverride)
        return m_cameraOverride;
    if (m_cameras.empty())
        return nullptr;
    // A stale index is repaired for good here: with four cameras, 4 or -1 becomes 0.
    if (m_activeCamera < 0 || m_activeCamera >= static_cast<int>(m_cameras.size()))
        m_activeCamera = 0;
    return &m_cameras[static_cast<size_t>(m_activeCamera)];
}

// Ignores the override, and reports 0 for a stale index without storing it.
int CBasicOpenGLWindow::getActiveCameraIndex() const
{
    if (m_cameras.empty())
        return 0;
    if (m_activeCamera < 0 || m_activeCamera >= static_cast<int>(m_cameras.size()))
        return 0;
    return m_activeCamera;
}

bool CBasicOpenGLWindow::setActiveCameraIndex(int index)
{
    requestRedraw();
    // A refused index leaves the current camera as it was.
    if (index < 0 || index >= static_cast<int>(m_cameras.size()))
        return false;
    m_activeCamera = index;
    return true;
}

float CBasicOpenGLWindow::sceneRadius() const
{
    // Without a scene (no container or an empty box) the view assumes a
    // scene of the default size.
    if (!objects || objects->sceneBox.isEmpty())
        return kDefaultSceneRadius;
    const double radius = objects->sceneBox.getRadius(false);
    // A NaN, infinite or zero radius would otherwise reach every camera's depth range.
    if (!std::isfinite(radius) || radius <= 0.0)
        return kDefaultSceneRadius;
    return static_cast<float>(radius);
}

glm::vec3 CBasicOpenGLWindow::getSceneCentre() const
{
    if (!objects || objects->sceneBox.isEmpty())
        return glm::vec3(0.0f);
    return glm::vec3(objects->sceneBox.getCentre());
}

void CBasicOpenGLWindow::updateDepthRanges()
{
    requestRedraw();
    const float radius = sceneRadius();
    for (COGLCamera& camera : m_cameras)
        camera.setDepthRange(radius);
}

void CBasicOpenGLWindow::resizeCameras()
{
    if (!m_glReady)
        return;
    if (!COGLPlatform::makeCurrentRealized(m_context, this))
        return;
    for (COGLCamera& camera : m_cameras)
    {
        camera.setSize(m_width, m_height);
        camera.setViewport();
    }
    resizeStereoCamera(m_width, m_height);
    // Comes last, and also reaches an override camera that is not in the list.
    if (COGLCamera* active = getActiveCamera())
        active->setViewport();
    // Drawn once the loop idles: a burst of size events makes one frame.
    requestRedraw();
}
