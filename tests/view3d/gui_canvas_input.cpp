// Mouse and key input of the 3D canvas with synthesised wx events: the
// mouse-mode table and its cursors, wheel and page zoom (with the inverted
// wheel), pan and turn steps, walk mode, placing boreholes and
// cross-section points in a top view, Escape and the right button.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/window.h>

#include "../support/CanvasTestFrame.h"
#include "../support/EventPump.h"

namespace
{
void mouse(CBasicOpenGLWindow* c, wxEventType type, int x, int y, bool left = false, bool ctrl = false,
           bool shift = false, bool right = false)
{
    wxMouseEvent e(type);
    e.SetEventObject(c);
    e.SetId(c->GetId());
    e.SetPosition(wxPoint(x, y));
    e.SetLeftDown(left);
    e.SetRightDown(right);
    e.SetControlDown(ctrl);
    e.SetShiftDown(shift);
    c->GetEventHandler()->ProcessEvent(e);
}

void wheel(CBasicOpenGLWindow* c, int rotation, bool shift = false)
{
    wxMouseEvent e(wxEVT_MOUSEWHEEL);
    e.SetEventObject(c);
    e.SetPosition(wxPoint(10, 10));
    e.m_wheelRotation = rotation;
    e.m_wheelDelta = 120;
    e.SetShiftDown(shift);
    c->GetEventHandler()->ProcessEvent(e);
}

// A left drag from (x0, y) to (x1, y1): a motion to the start, then one to
// the end with the button held.
void drag(CBasicOpenGLWindow* c, int x0, int y0, int x1, int y1, bool ctrl = false)
{
    mouse(c, wxEVT_MOTION, x0, y0);
    mouse(c, wxEVT_MOTION, x1, y1, true, ctrl);
}

void key(CBasicOpenGLWindow* c, int code, bool ctrl = false, bool shift = false, bool alt = false,
         wxEventType type = wxEVT_KEY_DOWN)
{
    wxKeyEvent e(type);
    e.SetEventObject(c);
    e.m_keyCode = code;
    e.SetControlDown(ctrl);
    e.SetShiftDown(shift);
    e.SetAltDown(alt);
    c->GetEventHandler()->ProcessEvent(e);
}

void expectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct Recorder
{
    std::vector<glm::vec3> boreholes;
    std::vector<std::pair<glm::vec3, bool>> sectionPoints;
    int previewRemoved = 0;
    int refreshes = 0;
    int fullScreen = 0;
    std::vector<std::pair<glm::vec3, glm::vec3>> picks;

    void attach(CBasicOpenGLWindow* c)
    {
        c->Bind(EVT_BOREHOLE_POSITION_PICKED, [this](CCanvasGestureEvent& e) { boreholes.push_back(e.point); });
        c->Bind(EVT_SECTION_POINT_PICKED, [this](CCanvasGestureEvent& e) {
            EXPECT_EQ(e.borehole, -1);
            sectionPoints.emplace_back(e.point, e.preview);
        });
        c->Bind(EVT_SECTION_PREVIEW_REMOVED, [this](CCanvasGestureEvent&) { ++previewRemoved; });
        c->Bind(EVT_CAMERA_CHANGED, [this](wxCommandEvent&) { ++refreshes; });
        c->links.toggleFullScreen = [this] { ++fullScreen; };
        c->links.pickScene = [this](const glm::vec3& o, const glm::vec3& d, bool explode, float) {
            EXPECT_TRUE(explode);
            picks.emplace_back(o, d);
        };
    }
};

// The perspective camera at eye (0, 0, 10) looking at the origin.
COGLCamera* resetPerspective(CBasicOpenGLWindow* c)
{
    c->selectCamera(0, false);
    COGLCamera* cam = c->getActiveCamera();
    cam->fov = 30.0f;
    cam->setEye(0, 0, 10);
    cam->setTarget(0, 0, 0);
    return cam;
}
} // namespace

TEST(CanvasInput, ModeTableAndCursors)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    EXPECT_EQ(c->mouseMode, 0);

    c->setMouseMode(1);
    EXPECT_EQ(c->mouseMode, 1);
    EXPECT_EQ(c->getCursorName(), wxS("MOUSE_HAND"));
    EXPECT_TRUE(c->cursor.IsOk());
    EXPECT_TRUE(c->GetCursor().IsSameAs(c->cursor));
    // Selecting the current mode again leaves it.
    c->setMouseMode(1);
    EXPECT_EQ(c->mouseMode, 0);
    EXPECT_EQ(c->previousMouseMode, 1);
    EXPECT_EQ(c->getCursorName(), wxS("arrow"));

    c->setMouseMode(2);
    EXPECT_EQ(c->getCursorName(), wxS("MOUSE_WALK"));
    EXPECT_TRUE(c->cursor.IsOk());
    c->setMouseMode(3);
    EXPECT_EQ(c->mouseMode, 3);
    EXPECT_EQ(c->previousMouseMode, 2);
    EXPECT_EQ(c->getCursorName(), wxS("cross"));

    // Modes 4 and 5 only with a top/bottom camera: perspective, front and
    // left cameras leave mode and cursor as they were.
    for (int cam : {0, 2, 3})
    {
        c->selectCamera(cam, false);
        c->setMouseMode(4);
        c->setMouseMode(5);
        EXPECT_EQ(c->mouseMode, 3);
        EXPECT_EQ(c->getCursorName(), wxS("cross"));
    }
    c->selectCamera(1, false);
    c->setMouseMode(5);
    EXPECT_EQ(c->mouseMode, 5);
    c->setMouseMode(0);
    EXPECT_EQ(c->mouseMode, 0);
    EXPECT_EQ(c->getCursorName(), wxS("arrow"));

    // The key table selects modes with Ctrl+Shift; Ctrl without Shift or
    // with Alt selects nothing.
    key(c, 'C', true, true);
    EXPECT_EQ(c->mouseMode, 1);
    key(c, 'E', true, true);
    EXPECT_EQ(c->mouseMode, 2);
    key(c, 'T', true, true);
    EXPECT_EQ(c->mouseMode, 3);
    key(c, 'C', true, false);
    key(c, 'C', true, true, true);
    EXPECT_EQ(c->mouseMode, 3);
    // Escape leaves the mode, the previous mode stays as it was.
    const int previous = c->previousMouseMode;
    key(c, WXK_ESCAPE);
    EXPECT_EQ(c->mouseMode, 0);
    EXPECT_EQ(c->previousMouseMode, previous);
    EXPECT_EQ(c->getCursorName(), wxS("arrow"));
}

TEST(CanvasInput, CtrlShowsTheRotationCursorInExamineMode)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    c->selectCamera(0, false);
    c->setMouseMode(1);
    key(c, WXK_CONTROL, true);
    EXPECT_EQ(c->getCursorName(), wxS("MOUSE_ROT"));
    EXPECT_TRUE(c->cursor.IsOk());
    // Entering the window with Ctrl held keeps it; releasing gives the hand.
    mouse(c, wxEVT_ENTER_WINDOW, 5, 5, false, true);
    EXPECT_EQ(c->getCursorName(), wxS("MOUSE_ROT"));
    key(c, WXK_CONTROL, false, false, false, wxEVT_KEY_UP);
    EXPECT_EQ(c->getCursorName(), wxS("MOUSE_HAND"));
    // An orthographic camera gets no rotation cursor.
    c->selectCamera(1, false);
    key(c, WXK_CONTROL, true);
    EXPECT_EQ(c->getCursorName(), wxS("MOUSE_HAND"));
}

TEST(CanvasInput, WheelAndPageZoomWithInvertedWheel)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    Recorder rec;
    rec.attach(c);
    COGLCamera* cam = resetPerspective(c);

    wheel(c, 120);
    EXPECT_FLOAT_EQ(cam->fov, 29.5f);
    wheel(c, 0); // no rotation counts as zoom in
    EXPECT_FLOAT_EQ(cam->fov, 29.0f);
    wheel(c, -120);
    EXPECT_FLOAT_EQ(cam->fov, 29.5f);
    key(c, WXK_PAGEUP);
    EXPECT_FLOAT_EQ(cam->fov, 29.0f);
    key(c, WXK_PAGEDOWN);
    EXPECT_FLOAT_EQ(cam->fov, 29.5f);
    EXPECT_GE(rec.refreshes, 5);

    t.config().invW = true;
    wheel(c, 120);
    EXPECT_FLOAT_EQ(cam->fov, 30.0f);
    key(c, WXK_PAGEUP);
    EXPECT_FLOAT_EQ(cam->fov, 30.5f);
    key(c, WXK_PAGEDOWN);
    EXPECT_FLOAT_EQ(cam->fov, 30.0f);
    t.config().invW = false;

    // Field-of-view limits through the wheel.
    for (int i = 0; i < 100; ++i)
        wheel(c, 120);
    EXPECT_FLOAT_EQ(cam->fov, 0.5f);
    for (int i = 0; i < 400; ++i)
        wheel(c, -120);
    EXPECT_FLOAT_EQ(cam->fov, 180.0f);

    // An orthographic camera zooms by 5 %.
    c->selectCamera(1, false);
    COGLCamera* top = c->getActiveCamera();
    top->zoom = 1.0f;
    wheel(c, 120);
    EXPECT_FLOAT_EQ(top->zoom, 0.95f);
    key(c, WXK_PAGEDOWN);
    EXPECT_NEAR(top->zoom, 0.95f * 1.05f, 1e-6f);
}

TEST(CanvasInput, WalkMode)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    COGLCamera* cam = resetPerspective(c);
    c->setMouseMode(2);
    // Wheel up in walk mode moves the eye 5 % away, the target stays.
    wheel(c, 120);
    expectVec(cam->eye, {0, 0, 10.5f});
    expectVec(cam->target, {0, 0, 0});
    EXPECT_FLOAT_EQ(cam->fov, 30.0f);
    // With Shift only both move.
    cam->setEye(0, 0, 10);
    wheel(c, -120, true);
    expectVec(cam->eye, {0, 0, 9.5f});
    expectVec(cam->target, {0, 0, -0.5f});
    // The page keys walk too.
    cam->setEye(0, 0, 10);
    cam->setTarget(0, 0, 0);
    key(c, WXK_PAGEDOWN);
    expectVec(cam->eye, {0, 0, 9.5f});
    // Ctrl drag to the right turns the view right about the eye.
    cam->setEye(0, 0, 10);
    drag(c, 100, 100, 101, 100, true);
    expectVec(cam->eye, {0, 0, 10});
    expectVec(cam->target, {0.1745f, 0, 0.0015f});
    // The arrow keys turn in walk mode as well.
    cam->setTarget(0, 0, 0);
    key(c, WXK_RIGHT);
    expectVec(cam->target, {0.1745f, 0, 0.0015f});
}

TEST(CanvasInput, PanAndTurnSteps)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    COGLCamera* cam = resetPerspective(c);
    c->setMouseMode(1);

    // Examine: Ctrl drag to the left orbits the eye by one degree.
    drag(c, 100, 100, 99, 100, true);
    expectVec(cam->eye, {-0.1745f, 0, 9.9985f});
    expectVec(cam->up, {0, 1, 0});
    // With invX the other way.
    resetPerspective(c);
    t.config().invX = true;
    drag(c, 100, 100, 99, 100, true);
    expectVec(cam->eye, {0.1745f, 0, 9.9985f});
    t.config().invX = false;

    // A plain drag pans: a movement to the right steps to the viewer's
    // left by 0.5 % of the distance, whatever its length.
    resetPerspective(c);
    drag(c, 100, 100, 180, 100);
    expectVec(cam->eye, {-0.05f, 0, 10});
    expectVec(cam->target, {-0.05f, 0, 0});
    // A mouse movement down (window y grows) is a step down in y-up pixels.
    resetPerspective(c);
    drag(c, 100, 100, 100, 120);
    expectVec(cam->target, {0, 0.05f, 0});

    // Ctrl drag on an orthographic camera pans it in scene units.
    c->selectCamera(1, false);
    COGLCamera* top = c->getActiveCamera();
    top->zoom = 2.0f;
    top->pan = glm::vec3(0.0f);
    drag(c, 100, 100, 103, 100, true);
    EXPECT_FLOAT_EQ(top->pan.x, 6.0f);

    // Keys: arrows turn perspective cameras in modes 1 and 2 only; W, A,
    // S, D pan in every mode and camera.
    c->selectCamera(0, false);
    resetPerspective(c);
    key(c, WXK_LEFT);
    expectVec(cam->eye, {-0.1745f, 0, 9.9985f});
    for (int mode : {0, 3})
    {
        resetPerspective(c);
        c->mouseMode = mode;
        key(c, WXK_LEFT);
        key(c, WXK_UP);
        expectVec(cam->eye, {0, 0, 10});
        key(c, 'D');
        expectVec(cam->target, {-0.05f, 0, 0});
    }
    c->selectCamera(1, false);
    c->mouseMode = 1;
    top->pan = glm::vec3(0.0f);
    key(c, WXK_LEFT);
    EXPECT_FLOAT_EQ(top->pan.x, 0.0f);
    key(c, 'W');
    EXPECT_FLOAT_EQ(top->pan.y, 2.0f);
    key(c, 'Q'); // outside the table: nothing moves
    EXPECT_FLOAT_EQ(top->pan.y, 2.0f);
}

TEST(CanvasInput, DragsThatMoveNothing)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    COGLCamera* cam = resetPerspective(c);
    for (int mode : {0, 3})
    {
        c->mouseMode = mode;
        drag(c, 100, 100, 150, 130);
        drag(c, 100, 100, 150, 130, true);
    }
    c->mouseMode = 1;
    // Right and middle drags.
    mouse(c, wxEVT_MOTION, 100, 100);
    mouse(c, wxEVT_MOTION, 150, 100, false, false, false, true);
    {
        wxMouseEvent e(wxEVT_MOTION);
        e.SetPosition(wxPoint(10, 10));
        e.SetMiddleDown(true);
        c->GetEventHandler()->ProcessEvent(e);
    }
    expectVec(cam->eye, {0, 0, 10});
    expectVec(cam->target, {0, 0, 0});
    EXPECT_EQ(c->lastMouseX, 10);
    EXPECT_EQ(c->lastMouseY, 10);
}

TEST(CanvasInput, BoreholeAndSectionPlacementInTopView)
{
    CanvasTestFrame t(320, 240);
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    Recorder rec;
    rec.attach(c);
    c->selectCamera(1, false);
    COGLCamera* top = c->getActiveCamera();
    top->zoom = 2.0f;
    top->pan = glm::vec3(0.0f);

    // Mode 4 entered from mode 1: one click places, then back to mode 1.
    c->setMouseMode(1);
    c->setMouseMode(4);
    EXPECT_EQ(c->getCursorName(), wxS("cross"));
    mouse(c, wxEVT_LEFT_DOWN, 160, 120, true);
    ASSERT_EQ(rec.boreholes.size(), 1u);
    EXPECT_NEAR(rec.boreholes[0].x, 0.0f, 2.5f);
    EXPECT_NEAR(rec.boreholes[0].z, 0.0f, 2.5f);
    EXPECT_EQ(c->mouseMode, 1);
    EXPECT_EQ(c->getCursorName(), wxS("MOUSE_HAND"));
    // The left edge of a 320 pixel wide view at zoom 2 is x = -320; the
    // top edge is north (negative z).
    c->setMouseMode(4);
    mouse(c, wxEVT_LEFT_DOWN, 0, 0, true);
    ASSERT_EQ(rec.boreholes.size(), 2u);
    EXPECT_NEAR(rec.boreholes[1].x, -320.0f, 0.5f);
    EXPECT_NEAR(rec.boreholes[1].z, -240.0f, 0.5f);

    // Mode 5 stays on while points are added; motion without buttons shows
    // a preview point; a right click removes it and leaves the mode.
    c->setMouseMode(5);
    EXPECT_EQ(c->mouseMode, 5);
    mouse(c, wxEVT_LEFT_DOWN, 40, 40, true);
    mouse(c, wxEVT_LEFT_DOWN, 80, 60, true);
    mouse(c, wxEVT_MOTION, 100, 100);
    EXPECT_EQ(c->mouseMode, 5);
    ASSERT_EQ(rec.sectionPoints.size(), 3u);
    EXPECT_FALSE(rec.sectionPoints[0].second);
    EXPECT_FALSE(rec.sectionPoints[1].second);
    EXPECT_TRUE(rec.sectionPoints[2].second);
    EXPECT_NEAR(rec.sectionPoints[1].first.x - rec.sectionPoints[0].first.x, 80.0f, 0.5f);
    int dummy = 0;
    c->editedCrossSection = reinterpret_cast<CCrossSection*>(&dummy);
    mouse(c, wxEVT_RIGHT_DOWN, 100, 100, false, false, false, true);
    c->editedCrossSection = nullptr;
    EXPECT_EQ(rec.previewRemoved, 1);
    EXPECT_EQ(c->mouseMode, 0);
    EXPECT_EQ(c->getCursorName(), wxS("arrow"));

    // A bottom view (type 100, side flag off) places nothing.
    top->firstSide = false;
    c->setMouseMode(4);
    EXPECT_EQ(c->mouseMode, 4);
    mouse(c, wxEVT_LEFT_DOWN, 10, 10, true);
    EXPECT_EQ(rec.boreholes.size(), 2u);
    EXPECT_EQ(c->mouseMode, 4);
    c->setMouseMode(4);
    c->setMouseMode(5);
    mouse(c, wxEVT_LEFT_DOWN, 10, 10, true);
    mouse(c, wxEVT_MOTION, 12, 12);
    EXPECT_EQ(rec.sectionPoints.size(), 3u);
    // Without panes the calls are skipped.
    top->firstSide = true;
    c->links = CBasicOpenGLWindow::Links();
    c->setMouseMode(0);
    c->setMouseMode(5);
    c->setMouseMode(4);
    mouse(c, wxEVT_LEFT_DOWN, 10, 10, true);
    EXPECT_EQ(c->mouseMode, 5);
}

TEST(CanvasInput, TargetPickingAndFullScreen)
{
    CanvasTestFrame t(320, 240);
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    Recorder rec;
    rec.attach(c);
    resetPerspective(c);
    c->setMouseMode(3);
    mouse(c, wxEVT_LEFT_DOWN, 160, 120, true);
    ASSERT_EQ(rec.picks.size(), 1u);
    EXPECT_EQ(c->mouseMode, 3);
    // A ray through the view centre runs from near the eye towards -z.
    const glm::vec3 d = glm::normalize(rec.picks[0].second);
    EXPECT_LT(d.z, -0.99f);
    EXPECT_NEAR(rec.picks[0].first.x, 0.0f, 0.05f);
    // From the top camera: straight down.
    c->selectCamera(1, false);
    mouse(c, wxEVT_LEFT_DOWN, 160, 120, true);
    ASSERT_EQ(rec.picks.size(), 2u);
    expectVec(rec.picks[1].second, {0, -1, 0});

    key(c, WXK_RETURN, false, false, true);
    EXPECT_EQ(rec.fullScreen, 1);
    key(c, WXK_RETURN, true, false, true);
    EXPECT_EQ(rec.fullScreen, 1);
}

TEST(CanvasInput, ClickGivesKeyboardFocus)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    auto* other = new wxWindow(t.frame(), wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
    other->SetFocus();
    pumpUntil([&] { return wxWindow::FindFocus() == other; }, 2000);
    mouse(c, wxEVT_LEFT_DOWN, 20, 20, true);
    EXPECT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == c; }, 2000));
}
