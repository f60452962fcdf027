// The "Edit camera" and "Camera Positon" panes of the main window: creating
// and changing cameras from world coordinates, the refusals, the spin steps,
// and showing and moving the active camera by typed values and steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/orvex_viewerFrame.h"
#include "../app/FrameDriver.h"
#include "panes/CCreateCamPanel.h"
#include "panes/CLightEditPanel.h"
#include "panes/CPositionEntryPanel.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLStereoCamera.h"
#include "../support/ModalAnswerer.h"
#include "../support/TestLog.h"
#include "PaneTestSupport.h"
#include "model/WxUtf8.h"

using namespace panetest;

namespace
{
using F = orvex_viewerFrame;

class CameraPanesTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        TestLog::instance().clear();
        start();
        canvas = frame->Canvas();
        cam = frame->CreateCamPanel();
        pos = frame->PositionPanel();
        ASSERT_TRUE(canvas->isGLReady());
    }
    // Reference position, scene centre and exaggeration the panes convert with.
    void frameOfReference(double r, double h, const glm::vec3& centre, float exaggeration)
    {
        frame->Project().setReference(r, h);
        setSceneCentre(frame->Project().objects, centre);
        canvas->setVerticalExaggeration(exaggeration, false);
    }
    std::vector<COGLCamera>& cameras() { return canvas->getCameras(); }
    COGLCamera& active() { return *canvas->getActiveCamera(); }
    void type(wxTextCtrl* field, const char* text) { field->ChangeValue(toWx(text)); }
    void typePage(CoordinateFields& page, const char* x, const char* y, const char* z)
    {
        type(page.text[0], x);
        type(page.text[1], y);
        type(page.text[2], z);
    }
    std::string text(const wxTextCtrl* field) { return toUtf8(field->GetValue()); }

    CBasicOpenGLWindow* canvas = nullptr;
    CCreateCamPanel* cam = nullptr;
    CPositionEntryPanel* pos = nullptr;
};

void expectVec(const glm::vec3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
    EXPECT_NEAR(v.z, z, 1e-3f);
}
} // namespace

TEST_F(CameraPanesTest, CreateCameraPaneStartsInCreateModeWithTheTopViewFields)
{
    // The start-up refresh leaves a pane in Create mode alone.
    EXPECT_TRUE(cam->IsCreateMode());
    EXPECT_EQ(cam->m_okButt->GetLabel(), wxS("Create"));
    EXPECT_TRUE(cam->m_nameText->GetValue().empty());
    EXPECT_EQ(cam->m_projectionRadio->GetSelection(), 0);
    EXPECT_EQ(cam->m_viewChoice->GetStringSelection(), wxS("top"));
    EXPECT_FALSE(cam->m_anaglyphCheck->GetValue());
    EXPECT_EQ(text(cam->m_fovText), "30.0");
    EXPECT_FALSE(cam->m_fovText->IsEnabled());
    EXPECT_EQ(text(cam->m_zoomText), "1");
    EXPECT_TRUE(cam->m_zoomText->IsEnabled());
    EXPECT_EQ(text(cam->m_position.text[0]), "0");
    EXPECT_EQ(text(cam->m_position.text[1]), "0.00");
    EXPECT_EQ(text(cam->m_position.text[2]), "-5.0");
    EXPECT_TRUE(cam->m_position.text[0]->IsEnabled());
    EXPECT_FALSE(cam->m_position.text[1]->IsEnabled());
    EXPECT_FALSE(cam->m_position.spin[1]->IsEnabled());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(text(cam->m_target.text[i]), "0.0");
        EXPECT_FALSE(cam->m_target.text[i]->IsEnabled());
        EXPECT_FALSE(cam->m_target.spin[i]->IsEnabled());
    }
}

TEST_F(CameraPanesTest, CreatesAPerspectiveCameraFromWorldCoordinates)
{
    frameOfReference(1000.0, 2000.0, glm::vec3(4.0f, 5.0f, 6.0f), 2.0f);
    const size_t before = cameras().size();
    menu(F::ID_CREATECAMERATOOL);
    ASSERT_TRUE(pane("CamEditPane").IsShown());
    EXPECT_TRUE(cam->IsCreateMode());
    EXPECT_EQ(text(cam->m_nameText), "camera");
    frame->SetModified(false);

    choose(cam->m_projectionRadio, 1);
    EXPECT_TRUE(cam->m_fovText->IsEnabled());
    EXPECT_FALSE(cam->m_viewChoice->IsEnabled());
    EXPECT_FALSE(cam->m_zoomText->IsEnabled());
    EXPECT_TRUE(cam->m_target.text[1]->IsEnabled());
    type(cam->m_fovText, "45");
    cam->m_anaglyphCheck->SetValue(true);
    typePage(cam->m_position, "1010", "25", "2030");
    typePage(cam->m_target, "1004", "5", "2006");

    ModalAnswerer answerer;
    click(cam->m_okButt);
    EXPECT_TRUE(answerer.seen().empty());
    ASSERT_EQ(cameras().size(), before + 1);
    const COGLCamera& made = cameras().back();
    EXPECT_EQ(&active(), &made);
    EXPECT_EQ(made.name, wxS("camera"));
    EXPECT_EQ(made.type, COGLCamera::Perspective);
    EXPECT_FLOAT_EQ(made.fov, 45.0f);
    EXPECT_TRUE(made.anaglyph);
    // a = R - refR - Cx, b = (E - Cy) x X, c = H - refH + Cz; eye (a, b, -c).
    expectVec(made.eye, 6.0f, 40.0f, -36.0f);
    expectVec(made.target, 0.0f, 0.0f, -12.0f);
    // The new camera shares the view's exaggeration.
    EXPECT_FLOAT_EQ(made.exaggeration, 2.0f);
    // The stereo camera took the anaglyph camera over.
    ASSERT_NE(canvas->getStereoCamera(), nullptr);
    expectVec(canvas->getStereoCamera()->eye, 6.0f, 40.0f, -36.0f);

    EXPECT_FALSE(cam->IsCreateMode());
    EXPECT_EQ(cam->m_okButt->GetLabel(), wxS("Change"));
    EXPECT_EQ(drive(frame).cameraChoice()->GetSelection(), static_cast<int>(before));
    EXPECT_EQ(drive(frame).cameraChoice()->GetStringSelection(), wxS("camera"));
    EXPECT_TRUE(frame->Project().modified) << "the project file keeps the new camera";
    // The fields still hold what was typed.
    EXPECT_EQ(text(cam->m_position.text[0]), "1010");

    // Further new cameras are proposed with a counter.
    menu(F::ID_CREATECAMERATOOL);
    EXPECT_TRUE(pane("CamEditPane").IsShown());
    EXPECT_EQ(text(cam->m_nameText), "camera001");
    click(cam->m_okButt);
    menu(F::ID_CREATECAMERATOOL);
    EXPECT_EQ(text(cam->m_nameText), "camera002");
    EXPECT_EQ(cameras().size(), before + 2);
    EXPECT_TRUE(answerer.seen().empty());
}

TEST_F(CameraPanesTest, OrthographicViewsTieThePositionFieldsToThePan)
{
    const double refR = 100.0, refH = 200.0;
    const glm::vec3 c(1.0f, 2.0f, 3.0f);
    frameOfReference(refR, refH, c, 2.0f);
    struct Case
    {
        const char* view;
        int type;
        bool firstSide;
        int fixed;
    };
    const Case cases[] = {{"top", 100, true, 1},   {"bottom", 100, false, 1}, {"left", 300, true, 0},
                          {"right", 300, false, 0}, {"front", 200, true, 2},  {"back", 200, false, 2}};
    ModalAnswerer answerer;
    for (int v = 0; v < 6; ++v)
    {
        const Case& k = cases[v];
        SCOPED_TRACE(k.view);
        cam->SetMode(true);
        choose(cam->m_projectionRadio, 0);
        choose(cam->m_viewChoice, v);
        // The fixed field shows 0.00 and is disabled; the Target page is off.
        EXPECT_EQ(text(cam->m_position.text[k.fixed]), "0.00");
        EXPECT_FALSE(cam->m_position.text[k.fixed]->IsEnabled());
        EXPECT_FALSE(cam->m_position.spin[k.fixed]->IsEnabled());
        EXPECT_FALSE(cam->m_target.text[0]->IsEnabled());
        const char* typed[3] = {"110.50", "8.00", "190.25"};
        for (int i = 0; i < 3; ++i)
            if (i != k.fixed)
                type(cam->m_position.text[i], typed[i]);
        type(cam->m_zoomText, "2.5");
        click(cam->m_okButt);
        ASSERT_TRUE(answerer.seen().empty()) << answerer.seen()[0].message;

        const COGLCamera& made = active();
        EXPECT_EQ(made.type, k.type);
        EXPECT_EQ(made.firstSide, k.firstSide);
        EXPECT_FLOAT_EQ(made.zoom, 2.5f);
        double shownValue[3] = {110.5, 8.0, 190.25};
        shownValue[k.fixed] = 0.0;
        const double a = shownValue[0] - refR - c.x, b = (shownValue[1] - c.y) * 2.0,
                     cc = shownValue[2] - refH + c.z;
        const glm::vec3 expected[6] = {{float(a), float(cc), float(b)},  {float(a), float(-cc), float(b)},
                                       {float(-cc), float(b), float(a)}, {float(cc), float(b), float(a)},
                                       {float(a), float(b), float(cc)},  {float(-a), float(b), float(cc)}};
        expectVec(made.pan, expected[v].x, expected[v].y, expected[v].z);

        // Loading the camera shows the same values again, the fixed field
        // included (converted from the pan, here back to 0.00).
        for (int i = 0; i < 3; ++i)
            type(cam->m_position.text[i], "");
        choose(cam->m_viewChoice, (v + 1) % 6);
        cam->LoadCamera();
        EXPECT_EQ(cam->m_viewChoice->GetSelection(), v);
        EXPECT_EQ(text(cam->m_zoomText), "2.5000");
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(shown(cam->m_position.text[i]), shownValue[i], 0.006) << i;
        EXPECT_FALSE(cam->m_position.text[k.fixed]->IsEnabled());
    }
}

TEST_F(CameraPanesTest, RefusalsNameTheirReasonAndChangeNothing)
{
    struct Case
    {
        const char* message;
        std::function<void(CCreateCamPanel*)> setUp;
    };
    auto perspective = [](CCreateCamPanel* p) { choose(p->m_projectionRadio, 1); };
    const std::vector<Case> cases = {
        {"No name specified.", [](CCreateCamPanel* p) { p->m_nameText->ChangeValue(wxS("")); }},
        {"A camera with this name already exists.", [](CCreateCamPanel* p) { p->m_nameText->ChangeValue(wxS("top")); }},
        {"No FOV specified.",
         [&](CCreateCamPanel* p) {
             perspective(p);
             p->m_fovText->ChangeValue(wxS(""));
         }},
        {"FOV must be greater 0.0 and smaller than 180.0.",
         [&](CCreateCamPanel* p) {
             perspective(p);
             p->m_fovText->ChangeValue(wxS("0"));
         }},
        {"FOV must be greater 0.0 and smaller than 180.0.",
         [&](CCreateCamPanel* p) {
             perspective(p);
             p->m_fovText->ChangeValue(wxS("180"));
         }},
        {"Zoom-factor to small.", [](CCreateCamPanel* p) { p->m_zoomText->ChangeValue(wxS("-0.5")); }},
        {"Wrong position coordinates.", [](CCreateCamPanel* p) { p->m_position.text[0]->ChangeValue(wxS("")); }},
        {"Wrong position coordinates.",
         [&](CCreateCamPanel* p) {
             perspective(p);
             p->m_position.text[2]->ChangeValue(wxS(""));
         }},
        {"Wrong target coordinates.",
         [&](CCreateCamPanel* p) {
             perspective(p);
             p->m_target.text[1]->ChangeValue(wxS(""));
         }},
    };
    // Every case starts from valid fields.
    auto reset = [&] {
        cam->SetMode(true);
        choose(cam->m_projectionRadio, 0);
        choose(cam->m_viewChoice, 0);
        type(cam->m_fovText, "30.0");
        type(cam->m_zoomText, "1");
        typePage(cam->m_position, "0", "0.00", "-5.0");
        typePage(cam->m_target, "0.0", "0.0", "0.0");
    };
    const size_t before = cameras().size();
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.message);
        reset();
        k.setUp(cam);
        ModalAnswerer answerer;
        click(cam->m_okButt);
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].title, "Orvex");
        EXPECT_EQ(answerer.seen()[0].message, k.message);
        EXPECT_EQ(cameras().size(), before);
        EXPECT_TRUE(cam->IsCreateMode());
    }

    // The bounds themselves are taken: a field of view just inside the
    // range, and a zoom of 0.
    ModalAnswerer answerer;
    for (const char* fov : {"0.01", "179.99"})
    {
        reset();
        perspective(cam);
        cam->m_fovText->ChangeValue(toWx(fov));
        click(cam->m_okButt);
        EXPECT_FLOAT_EQ(active().fov, static_cast<float>(std::atof(fov)));
    }
    reset();
    cam->m_zoomText->ChangeValue(wxS("0"));
    click(cam->m_okButt);
    EXPECT_TRUE(answerer.seen().empty());
    EXPECT_EQ(active().zoom, 0.0f);
    EXPECT_EQ(cameras().size(), before + 3);
}

TEST_F(CameraPanesTest, ChangeWritesTheActiveCameraAndKeepsWhatPassedBeforeARefusal)
{
    menu(F::ID_CAMERAPROPERTIESTOOL);
    ASSERT_TRUE(pane("CamEditPane").IsShown());
    EXPECT_FALSE(cam->IsCreateMode());
    EXPECT_EQ(cam->m_okButt->GetLabel(), wxS("Change"));
    // The default perspective camera, shown as R, E, H (no reference, no
    // scene, no exaggeration): the z field is minus the eye's z.
    COGLCamera* camera = &active();
    ASSERT_EQ(camera->type, COGLCamera::Perspective);
    EXPECT_EQ(text(cam->m_nameText), "perspective");
    EXPECT_EQ(cam->m_projectionRadio->GetSelection(), 1);
    EXPECT_EQ(text(cam->m_fovText), "30.00");
    EXPECT_EQ(text(cam->m_position.text[0]), "3000.00");
    EXPECT_EQ(text(cam->m_position.text[1]), "3000.00");
    EXPECT_EQ(text(cam->m_position.text[2]), "-3000.00");
    EXPECT_EQ(text(cam->m_target.text[2]), "0.00");

    ModalAnswerer answerer;
    // Another camera's name is refused, its own name passes.
    cam->m_nameText->ChangeValue(wxS("top"));
    click(cam->m_okButt);
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].message, "A camera with this name already exists.");
    EXPECT_EQ(camera->name, wxS("perspective"));
    answerer.clearSeen();
    frame->SetModified(false);
    cam->m_nameText->ChangeValue(wxS("perspective"));
    cam->m_fovText->ChangeValue(wxS("50"));
    click(cam->m_okButt);
    EXPECT_TRUE(answerer.seen().empty());
    EXPECT_FLOAT_EQ(camera->fov, 50.0f);
    EXPECT_TRUE(frame->Project().modified);

    // A new name shows in the camera choice.
    cam->m_nameText->ChangeValue(wxS("wide"));
    click(cam->m_okButt);
    EXPECT_EQ(camera->name, wxS("wide"));
    EXPECT_EQ(drive(frame).cameraChoice()->GetString(0), wxS("wide"));

    // Turned orthographic with an empty position field: the refusal comes
    // after zoom, type and side were stored.
    choose(cam->m_projectionRadio, 0);
    choose(cam->m_viewChoice, 5);
    cam->m_zoomText->ChangeValue(wxS("3"));
    cam->m_position.text[0]->ChangeValue(wxS(""));
    click(cam->m_okButt);
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].message, "Wrong position coordinates.");
    EXPECT_EQ(camera->type, COGLCamera::FrontBack);
    EXPECT_FALSE(camera->firstSide);
    EXPECT_FLOAT_EQ(camera->zoom, 3.0f);
    // The eye stays as it was.
    expectVec(camera->eye, 3000.0f, 3000.0f, 3000.0f);
}

TEST_F(CameraPanesTest, SpinButtonsStepRAndHByOneAndEByOneOverTheExaggeration)
{
    frameOfReference(0.0, 0.0, glm::vec3(0.0f), 2.0f);
    cam->SetMode(true);
    choose(cam->m_projectionRadio, 1);
    typePage(cam->m_position, "1", "10", "-5");
    // One step moves the scene by 1, which the shown elevation divides by
    // the exaggeration.
    spin(cam->m_position.spin[1], true);
    EXPECT_EQ(text(cam->m_position.text[1]), "10.50");
    // Every field of the page is rewritten with two decimals.
    EXPECT_EQ(text(cam->m_position.text[0]), "1.00");
    EXPECT_EQ(text(cam->m_position.text[2]), "-5.00");
    spin(cam->m_position.spin[0], true);
    spin(cam->m_position.spin[2], false);
    EXPECT_EQ(text(cam->m_position.text[0]), "2.00");
    EXPECT_EQ(text(cam->m_position.text[2]), "-6.00");
    spin(cam->m_target.spin[1], false);
    EXPECT_EQ(text(cam->m_target.text[1]), "-0.50");
    // A page with a field that holds no number is not stepped.
    cam->m_target.text[0]->ChangeValue(wxS("-"));
    spin(cam->m_target.spin[0], true);
    EXPECT_EQ(text(cam->m_target.text[0]), "-");
    // No camera changes until the button is pressed.
    EXPECT_EQ(active().name, wxS("perspective"));
    expectVec(active().eye, 3000.0f, 3000.0f, 3000.0f);
}

TEST_F(CameraPanesTest, LeftViewTakesItsPanFromTheFixedAndTheDepthField)
{
    const glm::vec3 c(3.0f, 0.0f, 0.0f);
    frameOfReference(500.0, 0.0, c, 1.0f);
    cam->SetMode(true);
    choose(cam->m_viewChoice, 2);
    EXPECT_EQ(text(cam->m_position.text[0]), "0.00");
    EXPECT_FALSE(cam->m_position.text[0]->IsEnabled());
    type(cam->m_position.text[1], "7");
    type(cam->m_position.text[2], "40");
    click(cam->m_okButt);
    const COGLCamera& made = active();
    EXPECT_EQ(made.type, COGLCamera::LeftRight);
    EXPECT_TRUE(made.firstSide);
    // pan x = -c (from "z"), pan z = 0.00 - refR - Cx (from the fixed "x").
    expectVec(made.pan, -40.0f, 7.0f, -503.0f);
}

// ----- camera position pane -----

TEST_F(CameraPanesTest, PositionPaneShowsThePerspectiveEyeAndEnterKeepsIt)
{
    COGLCamera& camera = active();
    camera.setEye(10.0f, 20.0f, 30.0f);
    frameOfReference(0.0, 0.0, glm::vec3(0.0f), 1.0f);
    EXPECT_EQ(text(pos->m_xText), "10.00");
    EXPECT_EQ(text(pos->m_yText), "20.00");
    EXPECT_EQ(text(pos->m_zText), "-30.00");
    frame->SetModified(false);
    enter(pos->m_yText);
    expectVec(camera.eye, 10.0f, 20.0f, 30.0f);
    EXPECT_FALSE(frame->Project().modified);

    // Exaggeration 2 and a scene centred 5 up: y = b / X + Cy.
    frameOfReference(0.0, 0.0, glm::vec3(0.0f, 5.0f, 0.0f), 2.0f);
    EXPECT_EQ(text(pos->m_yText), "15.00");
    enter(pos->m_xText);
    expectVec(camera.eye, 10.0f, 20.0f, 30.0f);

    // A typed value moves the eye (b = (y - Cy) x X) and the camera pane
    // follows in Change mode.
    menu(F::ID_CAMERAPROPERTIESTOOL);
    pos->m_yText->ChangeValue(wxS("25"));
    enter(pos->m_yText);
    expectVec(camera.eye, 10.0f, 40.0f, 30.0f);
    EXPECT_EQ(text(pos->m_yText), "25.00");
    EXPECT_NEAR(shown(cam->m_position.text[1]), 40.0 / 2.0 + 5.0, 1e-9);
    // A field without a number moves nothing; the fields show the camera again.
    pos->m_xText->ChangeValue(wxS("-"));
    enter(pos->m_xText);
    expectVec(camera.eye, 10.0f, 40.0f, 30.0f);
    EXPECT_EQ(text(pos->m_xText), "10.00");
}

TEST_F(CameraPanesTest, PositionPaneShowsAFrontCameraWithItsDepthFieldFixed)
{
    ASSERT_TRUE(canvas->getCameras().size() >= 3);
    COGLCamera& front = canvas->getCameras()[2];
    ASSERT_EQ(front.type, COGLCamera::FrontBack);
    front.pan = glm::vec3(4.0f, 6.0f, 0.0f);
    setSceneCentre(frame->Project().objects, glm::vec3(0.0f, 5.0f, 0.0f));
    canvas->selectCamera(2, true);
    EXPECT_EQ(text(pos->m_xText), "4.00");
    EXPECT_EQ(text(pos->m_yText), "11.00");
    EXPECT_EQ(text(pos->m_zText), "0.00");
    EXPECT_FALSE(pos->m_zText->IsEnabled());
    EXPECT_FALSE(pos->m_zSpin->IsEnabled());
    EXPECT_TRUE(pos->m_xText->IsEnabled());
    EXPECT_FALSE(pos->m_pointChoice->IsEnabled());
    EXPECT_FALSE(pos->m_pickTargetButt->IsEnabled());
    // Enter writes the pan back.
    pos->m_xText->ChangeValue(wxS("9"));
    enter(pos->m_xText);
    expectVec(front.pan, 9.0f, 6.0f, 0.0f);
}

TEST_F(CameraPanesTest, PositionSpinStepsAHundredthOfTheValueWithAFloor)
{
    COGLCamera& camera = active();
    frameOfReference(0.0, 0.0, glm::vec3(7.0f, 0.0f, 0.0f), 1.0f);
    struct Case
    {
        float x;
        bool up;
        float expected;
    };
    for (const Case& k : {Case{200.0f, true, 202.0f}, Case{0.03f, true, 0.04f}, Case{0.0f, false, -0.01f},
                          Case{-10.0f, true, -9.9f}, Case{-10.0f, false, -10.1f}})
    {
        SCOPED_TRACE(k.x);
        camera.setEye(k.x, 20.0f, 30.0f);
        pos->UpdateFromCamera();
        spin(pos->m_xSpin, k.up);
        EXPECT_NEAR(camera.eye.x, k.expected, 1e-4f);
        EXPECT_NEAR(camera.eye.y, 20.0f, 1e-4f);
    }
    // y and z step the same way (z is shown negated).
    camera.setEye(1.0f, 100.0f, 50.0f);
    pos->UpdateFromCamera();
    spin(pos->m_ySpin, false);
    spin(pos->m_zSpin, true);
    expectVec(camera.eye, 1.0f, 99.0f, 49.5f);
}

TEST_F(CameraPanesTest, PositionPaneSwitchesToTheTargetAndPicksItWithTheMouse)
{
    COGLCamera& camera = active();
    camera.setTarget(1.0f, 2.0f, 3.0f);
    pos->UpdateFromCamera();
    EXPECT_FALSE(pos->m_pickTargetButt->IsEnabled());
    choose(pos->m_pointChoice, 1);
    EXPECT_TRUE(pos->m_pickTargetButt->IsEnabled());
    EXPECT_EQ(text(pos->m_xText), "1.00");
    EXPECT_EQ(text(pos->m_zText), "-3.00");
    pos->m_xText->ChangeValue(wxS("4"));
    enter(pos->m_xText);
    expectVec(camera.target, 4.0f, 2.0f, 3.0f);

    // The pick button switches mouse mode 3 on, and off again.
    canvas->setMouseMode(0);
    click(pos->m_pickTargetButt);
    EXPECT_EQ(canvas->mouseMode, 3);
    click(pos->m_pickTargetButt);
    EXPECT_EQ(canvas->mouseMode, 0);

    // An orthographic camera has no target to show or pick.
    choose(drive(frame).cameraChoice(), 1);
    EXPECT_FALSE(pos->m_pickTargetButt->IsEnabled());
    EXPECT_FALSE(pos->m_pointChoice->IsEnabled());
    choose(drive(frame).cameraChoice(), 0);
    EXPECT_TRUE(pos->m_pickTargetButt->IsEnabled());
    choose(pos->m_pointChoice, 0);
    EXPECT_FALSE(pos->m_pickTargetButt->IsEnabled());
    EXPECT_EQ(text(pos->m_xText), "3000.00");
}

TEST_F(CameraPanesTest, EveryPaneShowsTheElevationByTheSameRule)
{
    // One camera eye and one light, both 20 up in the view's coordinates,
    // with exaggeration 2 and the scene centred 5 up.
    COGLCamera& camera = active();
    camera.setEye(0.0f, 20.0f, 0.0f);
    COGLLighting* lighting = canvas->getLighting();
    ASSERT_NE(lighting, nullptr);
    lighting->lights[0].position = glm::vec4(0.0f, 20.0f, 0.0f, 1.0f);
    frameOfReference(0.0, 0.0, glm::vec3(0.0f, 5.0f, 0.0f), 2.0f);
    menu(F::ID_CAMERAPROPERTIESTOOL);
    menu(F::ID_LIGHTPROPERTIESTOOL);
    EXPECT_EQ(text(pos->m_yText), "15.00");                               // b / X + Cy
    EXPECT_EQ(text(cam->m_position.text[1]), "15.00");                    // b / X + Cy
    EXPECT_EQ(text(frame->LightEditPanel()->m_position.text[1]), "10.00"); // y / e (lights are not centred)

    // An exaggeration of 0 is never divided by: the elevations are shown
    // unconverted.
    canvas->setVerticalExaggeration(0.0f, false);
    cam->LoadCamera();
    frame->LightEditPanel()->LoadLight(0);
    EXPECT_EQ(text(pos->m_yText), "25.00");
    EXPECT_EQ(text(cam->m_position.text[1]), "25.00");
    EXPECT_EQ(text(frame->LightEditPanel()->m_position.text[1]), "20.00");
    enter(pos->m_yText);
    EXPECT_NEAR(camera.eye.y, 20.0f, 1e-4f);
    EXPECT_EQ(TestLog::instance().errorCount(), 0u);
}
