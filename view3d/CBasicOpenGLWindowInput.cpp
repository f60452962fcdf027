// Mouse modes with their cursors, navigation of the active camera by mouse
// and keys, picking of the camera target and the placement of boreholes and
// cross-section points in a top view.
#include "view3d/CBasicOpenGLWindow.h"

#include <cmath>

#include "model/CConfiguration.h"
#include "view3d/CPickingRay.h"

namespace
{
// An exact match: Ctrl+Shift gives false, so combinations kept for other uses do not count as
// plain Ctrl.
bool ctrlOnly(const wxKeyboardState& state)
{
    return state.ControlDown() && !state.ShiftDown() && !state.AltDown() && !state.MetaDown();
}

bool shiftOnly(const wxKeyboardState& state)
{
    return state.ShiftDown() && !state.ControlDown() && !state.AltDown() && !state.MetaDown();
}

// A matrix without an inverse turns an unprojected point into infinities or NaN. Callers test with
// this before a point leaves the canvas.
bool finite3(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void CBasicOpenGLWindow::bindInputEvents()
{
    const wxEventTypeTag<wxMouseEvent> mouseTypes[] = {
        wxEVT_LEFT_DOWN,   wxEVT_LEFT_UP,      wxEVT_LEFT_DCLICK,   wxEVT_MIDDLE_DOWN,  wxEVT_MIDDLE_UP,
        wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,      wxEVT_RIGHT_DCLICK, wxEVT_AUX1_DOWN,
        wxEVT_AUX1_UP,     wxEVT_AUX1_DCLICK,  wxEVT_AUX2_DOWN,     wxEVT_AUX2_UP,      wxEVT_AUX2_DCLICK,
        wxEVT_MOTION,      wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW,  wxEVT_MOUSEWHEEL,
    };
    // Double clicks are bound as well, but OnMouse has no branch for them: they only request a
    // redraw and update the last position, so the second press of a double click on the left
    // button places no further borehole or point.
    for (const auto& type : mouseTypes)
        Bind(type, &CBasicOpenGLWindow::OnMouse, this);
    Bind(wxEVT_KEY_DOWN, &CBasicOpenGLWindow::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CBasicOpenGLWindow::OnKeyUp, this);
}

// A mode outside 0 to 5 keeps the name of the cursor shown now.
wxString CBasicOpenGLWindow::cursorNameForMode(int mode) const
{
    switch (mode)
    {
    case 0:
        return wxS("arrow");
    case 1:
        return wxS("MOUSE_HAND");
    case 2:
        return wxS("MOUSE_WALK");
    case 3:
    case 4:
    case 5:
        return wxS("cross");
    default:
        return m_cursorName;
    }
}

// An empty name builds no new cursor; the one held in the member is simply set again.
void CBasicOpenGLWindow::applyCursor(const wxString& name)
{
    if (name == wxS("arrow"))
        cursor = wxCursor(wxCURSOR_ARROW);
    else if (name == wxS("cross"))
        cursor = wxCursor(wxCURSOR_CROSS);
    else if (!name.empty())
        cursor = cursorFromPicture(name);
    m_cursorName = name;
    SetCursor(cursor);
}

// The preview of an edited section is removed first, even when the mode then stays as it is.
// Asking for the current mode toggles it off: mode 1 while in mode 1 gives mode 0, with 1
// remembered as the previous mode.
void CBasicOpenGLWindow::setMouseMode(int mode)
{
    if (editedCrossSection)
        raiseGesture(EVT_SECTION_PREVIEW_REMOVED);
    if (mode == mouseMode && mode >= 1 && mode <= 5)
    {
        // Selecting the current mode again leaves it.
        previousMouseMode = mouseMode;
        mouseMode = 0;
        applyCursor(wxS("arrow"));
        return;
    }
    // Placing needs a TopBottom camera; with another one the request is dropped and the old mode
    // stays. The test follows the toggle above, so modes 4 and 5 can be left under any camera.
    if (mode == 4 || mode == 5)
    {
        const COGLCamera* camera = getActiveCamera();
        if (!camera || camera->type != COGLCamera::TopBottom)
            return;
    }
    // OnMouse returns to the previous mode after a borehole is placed, so it has to be stored
    // before the new mode overwrites it.
    previousMouseMode = mouseMode;
    mouseMode = mode;
    applyCursor(cursorNameForMode(mode));
}

void CBasicOpenGLWindow::updateCursor(const wxMouseEvent& event)
{
    // With Ctrl alone held, OnKeyDown may have put up the rotation cursor; applying the mode's
    // cursor here would wipe it out in the middle of a turn.
    if ((mouseMode == 1 || mouseMode == 2) && ctrlOnly(event))
        return;
    applyCursor(cursorNameForMode(mouseMode));
}

// Gives a point only for the first side of a TopBottom camera; on false, point is left unchanged
// and the caller must not use it.
bool CBasicOpenGLWindow::topViewPoint(int mouseX, int mouseY, glm::vec3& point)
{
    COGLCamera* camera = getActiveCamera();
    if (!camera || !(camera->type == COGLCamera::TopBottom && camera->firstSide))
        return false;
    CPickingRay ray;
    ray.mouseX = mouseX;
    ray.mouseY = mouseY;
    ray.fromOrthoCamera(*camera, getSceneCentre());
    if (!finite3(ray.origin))
        return false;
    point = ray.origin;
    return true;
}

void CBasicOpenGLWindow::pickCameraTarget(int mouseX, int mouseY)
{
    COGLCamera* camera = getActiveCamera();
    if (!camera)
        return;
    glm::vec3 centre = getSceneCentre();
    // The centre must be stretched in y like the scene the ray is tested against: a centre height
    // of 10 at exaggeration 3 becomes 30.
    centre.y *= camera->exaggeration;
    CPickingRay ray;
    ray.mouseX = mouseX;
    ray.mouseY = mouseY;
    if (camera->type == COGLCamera::Perspective)
        ray.fromPerspectiveCamera(*camera, centre);
    else
        ray.fromOrthoCamera(*camera, centre);
    // A ray that is not finite, or no pickScene callback, picks nothing, but the panes are
    // refreshed all the same.
    if (finite3(ray.origin) && finite3(ray.direction) && links.pickScene)
        links.pickScene(ray.origin, ray.direction, true, camera->exaggeration);
    cameraRefresh();
}

// One branch at most handles an event. Whatever the branch did, the end of the method stores the
// mouse position for the next drag step and skips the event, so wxWidgets goes on with its own
// processing.
void CBasicOpenGLWindow::OnMouse(wxMouseEvent& event)
{
    COGLCamera* camera = getActiveCamera();
    const bool invX = config && config->invX;
    const bool invY = config && config->invY;
    const wxEventType type = event.GetEventType();
    // Hovering changes nothing but the preview point of a section being
    // drawn; every other mouse event may move the camera or edit the scene.
    const bool hover = (type == wxEVT_MOTION && !event.ButtonIsDown(wxMOUSE_BTN_ANY) && mouseMode != 5) ||
                       type == wxEVT_ENTER_WINDOW || type == wxEVT_LEAVE_WINDOW;
    if (!hover)
        requestRedraw();

    if (type == wxEVT_MOUSEWHEEL)
    {
        // Only the sign of the rotation counts: events of 120 and 240 both zoom by one step, and a
        // rotation of 0 counts as zooming in.
        bool zoomIn = event.GetWheelRotation() >= 0;
        if (config && config->invW)
            zoomIn = !zoomIn;
        if (camera)
        {
            if (mouseMode == 2)
                camera->zoomStep(zoomIn, true, shiftOnly(event));
            else
                camera->zoomStep(zoomIn, false, false);
            cameraRefresh();
        }
    }
    else if (type == wxEVT_LEFT_DOWN)
    {
        // A click gives the canvas the keyboard, so the navigation keys work.
        SetFocus();
        if (mouseMode == 3)
        {
            pickCameraTarget(event.GetX(), event.GetY());
        }
        else if (mouseMode == 4 || mouseMode == 5)
        {
            glm::vec3 point;
            if (topViewPoint(event.GetX(), event.GetY(), point))
            {
                // Mode 4 takes a single click and then goes back to the mode before it: from 1 to
                // 4, click, back to 1. Mode 5 stays on, so one click after another adds points;
                // the final false tells a placed point from the hover preview, which sends true.
                if (mouseMode == 4)
                {
                    raiseGesture(EVT_BOREHOLE_POSITION_PICKED, point);
                    setMouseMode(previousMouseMode);
                }
                else
                {
                    raiseGesture(EVT_SECTION_POINT_PICKED, point, -1, false);
                }
            }
            updateCursor(event);
        }
    }
    else if (type == wxEVT_RIGHT_DOWN)
    {
        SetFocus();
        // The mode is set directly rather than through setMouseMode, which would also overwrite
        // previousMouseMode.
        mouseMode = 0;
        if (editedCrossSection)
            raiseGesture(EVT_SECTION_PREVIEW_REMOVED);
        updateCursor(event);
    }
    else if (type == wxEVT_MIDDLE_DOWN)
    {
        SetFocus();
    }
    else if (type == wxEVT_MOTION && event.LeftIsDown() && (mouseMode == 1 || mouseMode == 2))
    {
        if (camera)
        {
            // Window coordinates grow downwards, while the camera takes y growing upwards: at a
            // height of 600, a mouse y of 100 becomes 500.
            const float h = static_cast<float>(m_height);
            const glm::vec3 a(static_cast<float>(lastMouseX), h - static_cast<float>(lastMouseY), 0.0f);
            const glm::vec3 b(static_cast<float>(event.GetX()), h - static_cast<float>(event.GetY()), 0.0f);
            // Ctrl turns only a perspective camera; with any other type, or without Ctrl alone,
            // the same drag pans.
            if (ctrlOnly(event) && camera->type == COGLCamera::Perspective)
                camera->rotate(a, b, mouseMode == 2, invX, invY);
            else
                camera->panStep(a, b, invX, invY);
            cameraRefresh();
        }
    }
    else if (type == wxEVT_ENTER_WINDOW)
    {
        updateCursor(event);
    }
    else if (type == wxEVT_MOTION && !event.ButtonIsDown(wxMOUSE_BTN_ANY) && mouseMode == 5)
    {
        glm::vec3 point;
        if (topViewPoint(event.GetX(), event.GetY(), point))
        {
            raiseGesture(EVT_SECTION_POINT_PICKED, point, -1, true);
            updateCursor(event);
        }
    }

    // Stored for hovering too, so the first step of a drag starts at the last place the mouse was
    // seen and not where the previous drag ended.
    lastMouseX = event.GetX();
    lastMouseY = event.GetY();
    event.Skip();
}

// The branches run from special to general, and their order decides which one gets a key. No path
// skips the event, so wxWidgets makes no character event from the key.
void CBasicOpenGLWindow::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // The press of Ctrl itself counts as Ctrl held, whatever ControlDown() reports for that very
    // event.
    const bool ctrl = event.ControlDown() || key == WXK_CONTROL;
    const bool onlyCtrl = ctrl && !event.ShiftDown() && !event.AltDown() && !event.MetaDown();
    COGLCamera* camera = getActiveCamera();

    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && event.AltDown() && !event.ControlDown() &&
        !event.ShiftDown() && !event.MetaDown())
    {
        if (links.toggleFullScreen)
            links.toggleFullScreen();
        return;
    }
    if (key == WXK_ESCAPE)
    {
        // Leaving a mode ends what it was showing, as a right click does:
        // the rubber band to the mouse of a section being drawn goes.
        mouseMode = 0;
        if (editedCrossSection)
            raiseGesture(EVT_SECTION_PREVIEW_REMOVED);
        applyCursor(wxS("arrow"));
        requestRedraw();
        return;
    }
    // The rotation cursor announces what a Ctrl drag will do in OnMouse. This takes every key
    // pressed with Ctrl alone in mode 1; the shortcuts below also need Shift and are not affected.
    if (onlyCtrl && camera && camera->type == COGLCamera::Perspective && mouseMode == 1)
    {
        applyCursor(wxS("MOUSE_ROT"));
        return;
    }
    if (ctrl)
    {
        // These go through setMouseMode, so the same shortcut pressed twice leaves the mode again.
        // The return below keeps Ctrl combinations from the navigation keys: Ctrl+W does not pan.
        if (event.ShiftDown() && !event.AltDown() && !event.MetaDown())
        {
            if (key == 'C')
                setMouseMode(1);
            else if (key == 'E')
                setMouseMode(2);
            else if (key == 'T')
                setMouseMode(3);
        }
        return;
    }
    if (event.AltDown())
        return;
    if (!camera)
        return;

    const bool invX = config && config->invX;
    const bool invY = config && config->invY;
    const bool invW = config && config->invW;
    // The arrow keys turn only a perspective camera in mode 1 or 2. Otherwise they move nothing,
    // while W, A, S and D pan with any camera in any mode.
    const bool perspectiveTurn = camera->type == COGLCamera::Perspective && (mouseMode == 1 || mouseMode == 2);
    // A key acts like a drag of one unit from the origin, with y upwards as in OnMouse: the right
    // arrow drags from (0,0,0) to (1,0,0).
    const glm::vec3 origin(0.0f);
    bool known = true;
    switch (key)
    {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        if (perspectiveTurn)
            camera->rotate(origin, glm::vec3(-1, 0, 0), mouseMode == 2, invX, invY);
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        if (perspectiveTurn)
            camera->rotate(origin, glm::vec3(1, 0, 0), mouseMode == 2, invX, invY);
        break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        if (perspectiveTurn)
            camera->rotate(origin, glm::vec3(0, 1, 0), mouseMode == 2, invX, invY);
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        if (perspectiveTurn)
            camera->rotate(origin, glm::vec3(0, -1, 0), mouseMode == 2, invX, invY);
        break;
    case 'W':
        camera->panStep(origin, glm::vec3(0, 1, 0), invX, invY);
        break;
    case 'A':
        camera->panStep(origin, glm::vec3(-1, 0, 0), invX, invY);
        break;
    case 'S':
        camera->panStep(origin, glm::vec3(0, -1, 0), invX, invY);
        break;
    case 'D':
        camera->panStep(origin, glm::vec3(1, 0, 0), invX, invY);
        break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        // Page Up zooms in and Page Down out; invW swaps the two, as it does for the wheel.
        camera->zoomStep(!invW, mouseMode == 2, false);
        break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        camera->zoomStep(invW, mouseMode == 2, false);
        break;
    default:
        known = false;
        break;
    }
    // Keys outside the table move nothing; the panes still follow.
    (void)known;
    cameraRefresh();
}

void CBasicOpenGLWindow::OnKeyUp(wxKeyEvent& /*event*/)
{
    // The release of any key, not just Ctrl, brings back the hand in mode 1, the only mode in
    // which OnKeyDown shows the rotation cursor.
    if (mouseMode == 1)
    {
        applyCursor(wxS("MOUSE_HAND"));
    }
}
