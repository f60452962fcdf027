// Camera list and view commands of the 3D canvas: names, selection,
// deletion, the top camera, exaggeration, explosion, centring and fitting
// to the scene or a selection, tracked points.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "../support/CanvasTestFrame.h"
#include "model/CBoundingBox.h"
#include "model/CObjects.h"

namespace
{
struct ChoiceRecorder
{
    std::vector<std::pair<std::vector<std::string>, int>> fills;
    // Camera-changed events the canvas raised.
    int cameraChanged = 0;
    std::vector<double> exaggerations;

    void attach(CBasicOpenGLWindow* c)
    {
        // As the main window does: refill, then activate without panes.
        c->links.fillCameraChoice = [this, c](const std::vector<std::string>& names, int i) {
            fills.emplace_back(names, i);
            c->selectCamera(i, false);
        };
        c->Bind(EVT_CAMERA_CHANGED, [this](wxCommandEvent&) { ++cameraChanged; });
        c->Bind(EVT_EXAGGERATION_TAKEN, [this](CCanvasGestureEvent& e) { exaggerations.push_back(e.value); });
    }
};

CBoundingBox box(const glm::vec3& a, const glm::vec3& b)
{
    CBoundingBox bb;
    bb.extendByPoint(a);
    bb.extendByPoint(b);
    bb.update();
    return bb;
}

void expectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-2f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
} // namespace

TEST(CanvasCameras, NamesAreMadeUnique)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    EXPECT_EQ(c->getCameraNames(), (std::vector<std::string>{"perspective", "top", "front", "left"}));
    wxString name = wxS("top");
    EXPECT_EQ(c->makeUniqueCameraName(name), 1);
    EXPECT_EQ(name, wxS("top001"));
    name = wxS("camera");
    EXPECT_EQ(c->makeUniqueCameraName(name), 0);
    EXPECT_EQ(name, wxS("camera"));
    COGLCamera extra = c->getCameras()[0];
    extra.name = wxS("camera001");
    c->getCameras().push_back(extra);
    extra.name = wxS("camera");
    c->getCameras().push_back(extra);
    name = wxS("camera");
    EXPECT_EQ(c->makeUniqueCameraName(name), 2);
    EXPECT_EQ(name, wxS("camera002"));
}

TEST(CanvasCameras, SelectAndDelete)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    ChoiceRecorder rec;
    rec.attach(c);

    c->selectCamera(-1, true);
    c->selectCamera(4, true);
    EXPECT_TRUE(rec.fills.empty());
    EXPECT_EQ(c->getActiveCameraIndex(), 0);
    c->selectCamera(2, false);
    EXPECT_EQ(c->getActiveCameraIndex(), 2);
    EXPECT_TRUE(rec.fills.empty());
    c->selectCamera(3, true);
    ASSERT_EQ(rec.fills.size(), 1u);
    EXPECT_EQ(rec.fills[0].second, 3);
    EXPECT_EQ(rec.cameraChanged, 1) << "one event for the followers of the camera";

    // Deleting camera 0 of four selects the new camera 0.
    c->deleteCamera(0);
    ASSERT_EQ(c->getCameras().size(), 3u);
    EXPECT_EQ(c->getActiveCameraIndex(), 0);
    EXPECT_EQ(c->getActiveCamera()->name, wxS("top"));
    EXPECT_EQ(rec.fills.back().first, (std::vector<std::string>{"top", "front", "left"}));
    EXPECT_EQ(rec.fills.back().second, 0);
    // Deleting camera 2 selects camera 1.
    c->deleteCamera(2);
    EXPECT_EQ(c->getActiveCameraIndex(), 1);
    // Indices outside the list (e.g. -1 from an empty choice) do nothing.
    const size_t fills = rec.fills.size();
    c->deleteCamera(-1);
    c->deleteCamera(2);
    EXPECT_EQ(c->getCameras().size(), 2u);
    EXPECT_EQ(rec.fills.size(), fills);
    c->deleteCamera(0);
    ASSERT_EQ(c->getCameras().size(), 1u);
    // The last camera stays.
    c->deleteCamera(0);
    EXPECT_EQ(c->getCameras().size(), 1u);
    EXPECT_EQ(c->getActiveCamera()->name, wxS("front"));

    c->updateCameraChoice();
    EXPECT_EQ(rec.fills.back().second, 0);
}

TEST(CanvasCameras, TopCamera)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    ChoiceRecorder rec;
    rec.attach(c);
    EXPECT_TRUE(c->selectTopCamera(false));
    EXPECT_EQ(c->getActiveCameraIndex(), 0);
    EXPECT_TRUE(rec.fills.empty());
    EXPECT_TRUE(c->selectTopCamera(true));
    EXPECT_EQ(c->getActiveCameraIndex(), 1);
    ASSERT_EQ(rec.fills.size(), 1u);
    EXPECT_EQ(rec.fills[0].second, 1);
    // Active already: true without a refill.
    EXPECT_TRUE(c->selectTopCamera(true));
    EXPECT_EQ(rec.fills.size(), 1u);
    // A bottom camera is no top camera.
    c->getCameras()[1].firstSide = false;
    c->selectCamera(0, false);
    EXPECT_FALSE(c->selectTopCamera(true));
    EXPECT_EQ(c->getActiveCameraIndex(), 0);
}

TEST(CanvasCameras, ExaggerationReachesEveryCamera)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    ChoiceRecorder rec;
    rec.attach(c);
    c->setVerticalExaggeration(2.5f, false);
    EXPECT_TRUE(rec.exaggerations.empty());
    c->setVerticalExaggeration(3.0f, true);
    ASSERT_EQ(rec.exaggerations.size(), 1u);
    EXPECT_DOUBLE_EQ(rec.exaggerations[0], 3.0);
    for (const COGLCamera& cam : c->getCameras())
        EXPECT_FLOAT_EQ(cam.exaggeration, 3.0f);
    EXPECT_FLOAT_EQ(c->getVerticalExaggeration(), 3.0f);
    EXPECT_GE(rec.cameraChanged, 2);
}

TEST(CanvasCameras, ExplosionAndTrackedPoints)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    c->setExplosionFromSlider(3);
    EXPECT_FLOAT_EQ(c->explosionValue, 30.0f);
    EXPECT_EQ(c->getExplosionSliderPosition(), 3);
    t.config().exploVal = 2.5;
    c->setExplosionFromSlider(4);
    EXPECT_FLOAT_EQ(c->explosionValue, 10.0f);

    CObjects objects;
    objects.sceneBox = box({100, 0, 0}, {300, 100, 50});
    c->objects = &objects;
    c->setTrackedPoints({{200, 50, 25}, {0, 0, 0}});
    ASSERT_EQ(c->getTrackedPoints().size(), 2u);
    expectVec(c->getTrackedPoints()[0], {0, 0, 0});
    expectVec(c->getTrackedPoints()[1], {-200, -50, -25});
    c->objects = nullptr;
}

TEST(CanvasCameras, FitToSceneAndSelection)
{
    CanvasTestFrame t(320, 240);
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    CObjects objects;
    objects.sceneBox = box({1000, 0, -500}, {1200, 100, -450});
    c->objects = &objects;
    const double radius = 0.5 * std::sqrt(200.0 * 200.0 + 100.0 * 100.0 + 50.0 * 50.0);
    const double tan15 = std::tan(glm::radians(15.0));

    // Perspective: the target goes to the scene centre (the GL origin), the
    // eye slides along its line of sight to radius / tan(15 degrees).
    COGLCamera* persp = &c->getCameras()[0];
    const glm::vec3 back = persp->backAxis;
    c->fitToScene(persp);
    expectVec(persp->target, {0, 0, 0});
    EXPECT_NEAR(glm::length(persp->eye - persp->target), radius / tan15, 0.05);
    expectVec(glm::normalize(persp->eye - persp->target), back, 1e-4f);

    // Orthographic: zoom = 2 r / the smaller side, the pan puts the centre
    // in the middle of the view.
    COGLCamera* top = &c->getCameras()[1];
    top->pan = glm::vec3(55.0f, 66.0f, 0.0f);
    c->fitToScene(top);
    EXPECT_NEAR(top->zoom, 2.0 * radius / 240.0, 1e-4);
    EXPECT_NEAR(top->pan.x, 0.0f, 1e-2f);
    EXPECT_NEAR(top->pan.y, 0.0f, 1e-2f);

    // With exaggeration 2 the box is fitted at twice its height.
    c->setVerticalExaggeration(2.0f, false);
    const double stretched = 0.5 * std::sqrt(200.0 * 200.0 + 200.0 * 200.0 + 50.0 * 50.0);
    c->fitToScene(top);
    EXPECT_NEAR(top->zoom, 2.0 * stretched / 240.0, 1e-4);
    c->fitToScene(nullptr); // the active (perspective) camera
    EXPECT_NEAR(glm::length(persp->eye - persp->target), stretched / tan15, 0.05);

    // A selection: the target moves to its centre (y exaggerated) and the
    // eye keeps its direction.
    const CBoundingBox selection = box({1000, 0, -500}, {1020, 10, -490});
    const glm::vec3 dir = glm::normalize(persp->eye - persp->target);
    c->fitToBox(selection, nullptr);
    expectVec(persp->target, {1010 - 1100, (5 - 50) * 2.0f, -495 + 475});
    const double selRadius = 0.5 * std::sqrt(20.0 * 20.0 + 20.0 * 20.0 + 10.0 * 10.0);
    EXPECT_NEAR(glm::length(persp->eye - persp->target), selRadius / tan15, 0.01);
    expectVec(glm::normalize(persp->eye - persp->target), dir, 1e-4f);

    // An empty box changes nothing.
    const glm::vec3 eye = persp->eye;
    c->fitToBox(CBoundingBox(), nullptr);
    expectVec(persp->eye, eye);
    c->objects = nullptr;
}

TEST(CanvasCameras, CentreOnPoint)
{
    CanvasTestFrame t(320, 240);
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    CObjects objects;
    objects.sceneBox = box({0, 0, 0}, {200, 100, 100});
    c->objects = &objects;
    c->setVerticalExaggeration(2.0f, false);

    // Perspective: the eye stays, the view turns towards the point.
    COGLCamera* persp = &c->getCameras()[0];
    const glm::vec3 eye = persp->eye;
    c->centreOnPoint({150, 60, 20}, persp);
    expectVec(persp->eye, eye);
    expectVec(persp->target, {50, 20, -30});

    // Orthographic (front camera): zoom and direction kept, the point
    // lands at the viewport centre.
    COGLCamera* front = &c->getCameras()[2];
    front->zoom = 3.0f;
    c->centreOnPoint({150, 60, 20}, front);
    EXPECT_FLOAT_EQ(front->zoom, 3.0f);
    front->computeModelMatrix(-100, -50, -50, false, false);
    front->computeProjection(true, false);
    front->computeViewMatrix(true, false);
    const glm::vec3 win =
        glm::project(glm::vec3(150, 60, 20), front->view * front->model, front->projection, glm::vec4(0, 0, 320, 240));
    EXPECT_NEAR(win.x, 160.0f, 0.01f);
    EXPECT_NEAR(win.y, 120.0f, 0.01f);
    // Top camera likewise, and centring on the scene brings the pan to 0.
    COGLCamera* top = &c->getCameras()[1];
    c->centreOnPoint({150, 60, 20}, top);
    EXPECT_NEAR(top->pan.x, 50.0f, 0.01f);
    EXPECT_NEAR(top->pan.y, 30.0f, 0.01f); // north is up: z 20 is 30 south of the centre
    c->centreOnScene(top);
    EXPECT_NEAR(top->pan.x, 0.0f, 0.01f);
    EXPECT_NEAR(top->pan.y, 0.0f, 0.01f);
    c->centreOnBox(box({0, 0, 0}, {20, 20, 20}), top);
    EXPECT_NEAR(top->pan.x, -90.0f, 0.01f);
    c->objects = nullptr;
}
