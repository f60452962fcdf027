// The 3D canvas in a test frame: context, GLEW, the twelve programs with
// their names and sampler units, the default cameras, the matrices uploaded
// per program and render mode, background colour in every render mode and
// the continuous redraw.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/type_ptr.hpp>
#include <wx/frame.h>

#include "../support/CanvasTestFrame.h"
#include "../support/EventPump.h"
#include "../support/ModalAnswerer.h"
#include "../support/TestLog.h"
#include "model/CBoundingBox.h"
#include "view3d/CCoordSysGrid.h"
#include "view3d/CStandardCoordSysGizmo.h"
#include "model/WxUtf8.h"

namespace
{
// Asks GL itself rather than the canvas, so the tests see the real binding. It needs a current
// context, and 0 means that no program is in use.
GLint currentProgram()
{
    GLint p = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &p);
    return p;
}

// The tolerance grows with the wanted element: 1e-4 for an entry of 0, but about 0.3 for one of
// 3000, because float products of large camera distances lose absolute precision.
void expectNearMat(const glm::mat4& got, const glm::mat4& want)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(got[i][j], want[i][j], 1e-4f * (1.0f + std::fabs(want[i][j])));
}

GLint intUniform(COGLShader* s, const char* name)
{
    // GL writes nothing when the location is invalid, for example -1. This start value then
    // reaches the comparison and fails it, where a start value of 0 could pass as sampler unit 0.
    GLint v = -12345;
    glGetUniformiv(s->getProgram(), s->GetUniformLocation(toWx(name)), &v);
    return v;
}
} // namespace

TEST(Canvas, SetUpBuildsTwelveProgramsWithTheirNames)
{
    // Emptied before the frame is built, so the error count below covers this set-up and not an
    // earlier test. The answerer is also created before the frame, to be in place while the set-up
    // runs.
    TestLog::instance().clear();
    ModalAnswerer answer;
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    EXPECT_TRUE(c->isCoreContext());
    EXPECT_TRUE(answer.seen().empty());
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
    EXPECT_TRUE(glewIsSupported("GL_VERSION_3_2"));

    // Row i belongs to program 600 + i, so the fifth row is that of program 604. The order of the
    // rows matters, and the loop below indexes one row for each number from 600 to 611.
    const std::vector<std::vector<const char*>> uniforms = {
        {"MVP", "gSampler", "vColour"},
        {"MVP"},
        {"MVP", "NormalMatrix", "ModelViewMatrix"},
        {"MVP", "leftTextureMap", "rightTextureMap"},
        {"ModelViewMatrix", "NormalMatrix", "ViewMatrix", "MVP", "numLights", "lineMode", "perVertex",
         "lineTextureMap", "meshTextureMap"},
        {"ModelViewMatrix", "ProjectionMatrix", "Size2"},
        {"ModelViewMatrix", "ProjectionMatrix", "NormalMatrix", "normLengthFaktor", "firstColour", "secondColour"},
        {"ModelViewMatrix", "ProjectionMatrix", "NormalMatrix", "normLengthFaktor", "firstColour", "secondColour"},
        {"ModelViewMatrix", "NormalMatrix", "ViewMatrix", "MVP", "numLights", "perVertex", "meshTextureMap"},
        {"ModelViewMatrix", "NormalMatrix", "ViewMatrix", "MVP", "numLights", "perVertex", "meshTextureMap"},
        {"ModelViewMatrix", "NormalMatrix", "ViewMatrix", "MVP", "numLights", "lineMode", "perVertex",
         "lineTextureMap", "meshTextureMap"},
        {"ModelViewMatrix", "ProjectionMatrix", "NormalMatrix", "normLengthFaktor", "firstColour", "secondColour"},
    };
    for (int n = 600; n <= 611; ++n)
    {
        SCOPED_TRACE(n);
        COGLShader* s = c->getShader(n);
        ASSERT_NE(s, nullptr);
        // Stops the test on 0, since the link status and locations of no program would tell
        // nothing.
        ASSERT_NE(s->getProgram(), 0u);
        GLint linked = 0;
        glGetProgramiv(s->getProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        // A linker may drop uniforms that do not affect the result, and their location is then -1.
        // The check thus covers both the spelling of a name and its actual use in the shader.
        for (const char* u : uniforms[static_cast<size_t>(n - 600)])
            EXPECT_GE(s->GetUniformLocation(toWx(u)), 0) << u;
    }
    // The numbers just below and just above the valid range answer null, so a caller can tell an
    // unknown program from a real one.
    EXPECT_EQ(c->getShader(599), nullptr);
    EXPECT_EQ(c->getShader(612), nullptr);
    // Vertex arrays address attributes by slot number, so a slot that moved would feed the shader
    // the wrong data without raising a GL error.
    EXPECT_EQ(c->getShader(609)->GetAttributeLocation(wxS("VertexNormal")), 2);
    EXPECT_EQ(c->getShader(607)->GetAttributeLocation(wxS("VertexNormal")), 2);
    EXPECT_EQ(c->getShader(601)->GetAttributeLocation(wxS("vVertex")), 0);
    EXPECT_EQ(c->getShader(601)->GetAttributeLocation(wxS("vUV")), 1);
    EXPECT_EQ(c->getShader(604)->GetAttributeLocation(wxS("VertexNormal")), 2);
    // Registered light names that the program holds as arrays: -1, ignored.
    EXPECT_EQ(c->getShader(604)->GetUniformLocation(wxS("Light.Position")), -1);
    EXPECT_GE(c->getShader(604)->GetArrayUniformLocation(wxS("Light"), 0, wxS("Position")), 0);
    EXPECT_GE(c->getShader(604)->GetArrayUniformLocation(wxS("Material"), 0, wxS("Kd")), 0);

    // Sampler units set once at start-up.
    EXPECT_EQ(intUniform(c->getShader(603), "leftTextureMap"), 0);
    // The two maps need different units, or both samplers would read the same texture.
    EXPECT_EQ(intUniform(c->getShader(603), "rightTextureMap"), 1);
    EXPECT_EQ(intUniform(c->getShader(604), "lineTextureMap"), 0);
    EXPECT_EQ(intUniform(c->getShader(604), "meshTextureMap"), 1);
    EXPECT_EQ(intUniform(c->getShader(609), "meshTextureMap"), 1);
    EXPECT_EQ(intUniform(c->getShader(610), "lineTextureMap"), 0);

    // Selecting by number; numbers outside 600-611 change nothing.
    c->useShader(604);
    EXPECT_EQ(static_cast<GLuint>(currentProgram()), c->getShader(604)->getProgram());
    // Program 604 is still in use here. An unuseShader that ignored its number would drop to
    // program 0, and a useShader that took a bad number would switch away; both show in the next
    // check.
    c->useShader(599);
    c->useShader(612);
    c->unuseShader(599);
    EXPECT_EQ(static_cast<GLuint>(currentProgram()), c->getShader(604)->getProgram());
    c->unuseShader(604);
    EXPECT_EQ(currentProgram(), 0);
    // GL holds an error flag until it is queried, so one check at the end covers the calls made
    // since the last query.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Canvas, ProgramsAreBuiltOnFirstUseKeepingTheProgramInUse)
{
    // Only the programs a frame draws with are compiled; the points program
    // is not among those of an empty scene. Built in the middle of drawing
    // with another program, that program stays in use.
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    // GL cannot list its programs, so the names 1 to 255 are tried one by one. The count is right
    // as long as the driver hands out names in that range.
    auto programCount = [] {
        int count = 0;
        for (GLuint name = 1; name < 256; ++name)
            count += glIsProgram(name) ? 1 : 0;
        return count;
    };
    c->useShader(CBasicOpenGLWindow::PROGRAM_FLAT);
    const GLint flat = currentProgram();
    // With 0 here, the later comparison with flat would pass even if building had released the
    // program.
    ASSERT_NE(flat, 0);
    // Counted once the flat program is in use, so its own build cannot be part of the difference.
    const int before = programCount();
    COGLShader* points = c->getShader(CBasicOpenGLWindow::PROGRAM_POINTS);
    ASSERT_NE(points->getProgram(), 0u);
    EXPECT_EQ(programCount(), before + 1);
    EXPECT_EQ(currentProgram(), flat);
    // Asked again, the same program.
    EXPECT_EQ(c->getShader(CBasicOpenGLWindow::PROGRAM_POINTS)->getProgram(), points->getProgram());
    // An unchanged count rules out a second build whose result was merely thrown away.
    EXPECT_EQ(programCount(), before + 1);
    c->unuseShader(CBasicOpenGLWindow::PROGRAM_FLAT);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Canvas, DefaultCamerasAndColourTextures)
{
    CanvasTestFrame t(300, 200);
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    auto& cams = c->getCameras();
    ASSERT_EQ(cams.size(), 4u);
    const char* names[] = {"perspective", "top", "front", "left"};
    // Runs parallel to names, both indexed by the camera's place in the list: index 1 is "top"
    // with type 100.
    const int types[] = {400, 100, 200, 300};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(cams[i].name, toWx(names[i]));
        EXPECT_EQ(cams[i].type, types[i]);
        EXPECT_TRUE(cams[i].firstSide);
        EXPECT_EQ(cams[i].width, 300);
        EXPECT_EQ(cams[i].height, 200);
        EXPECT_GT(cams[i].far, 0.0f);
    }
    EXPECT_EQ(cams[0].eye, glm::vec3(3000.0f));
    // The eye lies 3000 * sqrt(3), about 5196.2, from the origin. Adding 1.2 default radii puts
    // the far plane behind a scene of that radius centred on the origin.
    EXPECT_NEAR(cams[0].far, glm::length(glm::vec3(3000.0f)) + 1.2f * CBasicOpenGLWindow::kDefaultSceneRadius, 0.5f);
    EXPECT_EQ(c->getActiveCameraIndex(), 0);
    EXPECT_EQ(c->getActiveCamera(), &cams[0]);
    // With four cameras, 4 is one past the end. A refused index answers false and leaves the
    // active camera as it was.
    EXPECT_FALSE(c->setActiveCameraIndex(4));
    EXPECT_FALSE(c->setActiveCameraIndex(-1));
    EXPECT_EQ(c->getActiveCameraIndex(), 0);
    // The active camera stays valid when the list grows (kept as an index).
    ASSERT_TRUE(c->setActiveCameraIndex(2));
    // Growing from 4 to 54 entries can move the cameras in memory, so a pointer to one of them
    // taken earlier may no longer hold. The canvas is therefore asked for its active camera again
    // afterwards.
    for (int i = 0; i < 50; ++i)
        cams.push_back(cams[1]);
    EXPECT_EQ(c->getActiveCamera()->name, wxS("front"));
    EXPECT_EQ(c->explosionValue, 0.0f);

    // The line and point textures hold the colours of the settings.
    ASSERT_TRUE(t.makeCurrent());
    // Answers the red, green and blue of the first texel. glGetTexImage delivers the whole image,
    // so the buffer must hold all 256 * 256 * 4 = 262144 bytes and has to grow if the textures do.
    // It needs a current context and leaves no texture bound on the active unit.
    auto texel = [](GLuint tex) {
        std::vector<unsigned char> px(256 * 256 * 4);
        glBindTexture(GL_TEXTURE_2D, tex);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return std::vector<int>{px[0], px[1], px[2]};
    };
    EXPECT_EQ(texel(c->getLineColourTexture()), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(texel(c->getPointColourTexture()), (std::vector<int>{0, 0, 153}));
    // The two settings are written with and without blanks after the commas, and both forms must
    // parse.
    t.config().lineColour = wxS("rgb(1, 2, 3)");
    t.config().pointColour = wxS("rgb(4,5,6)");
    c->updateColours();
    EXPECT_EQ(texel(c->getLineColourTexture()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(texel(c->getPointColourTexture()), (std::vector<int>{4, 5, 6}));

    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    t.config().cullBackFace = false;
    // The setting is a plain field, so this call carries it over to the GL state that is queried
    // next.
    c->updateCulling();
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST(Canvas, CoordinateGridStandsAroundTheGivenBox)
{
    CanvasTestFrame t(200, 150);
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    CCoordSysGrid* grid = c->getCoordSysGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(t.makeCurrent());

    // An empty box leaves the default extent.
    const double defaultMinX = grid->minX;
    c->fitCoordinateGrid(CBoundingBox());
    EXPECT_EQ(grid->minX, defaultMinX);

    // A box in UTM coordinates: east and elevation taken as they are, the
    // northing planes placed at the far ends of the box.
    CBoundingBox box;
    box.extendByPoint(glm::vec3(500000.0f, -300.0f, -5700000.0f));
    box.extendByPoint(glm::vec3(502000.0f, 150.0f, -5698000.0f));
    box.update();
    c->fitCoordinateGrid(box);
    // Exact values can be expected although the corners are floats: whole numbers below 2^24 =
    // 16777216 have an exact float form, and 5700000 is well within that.
    EXPECT_DOUBLE_EQ(grid->minX, 500000.0);
    EXPECT_DOUBLE_EQ(grid->maxX, 502000.0);
    EXPECT_DOUBLE_EQ(grid->minY, -300.0);
    EXPECT_DOUBLE_EQ(grid->maxY, 150.0);
    // z runs against the northing, so the smallest z, -5700000, is the northern edge and the
    // largest, -5698000, the southern one. Swapping the two would mirror the grid's northing
    // labels.
    EXPECT_DOUBLE_EQ(grid->zAtMaxNorthing, -5700000.0);
    EXPECT_DOUBLE_EQ(grid->zAtMinNorthing, -5698000.0);

    // A flat box (a map at one elevation) gets one vertical spacing of
    // height.
    CBoundingBox flat;
    flat.extendByPoint(glm::vec3(0.0f, 20.0f, 0.0f));
    flat.extendByPoint(glm::vec3(100.0f, 20.0f, -100.0f));
    flat.update();
    c->fitCoordinateGrid(flat);
    EXPECT_DOUBLE_EQ(grid->minY, 20.0);
    // The spacing is read after the fit, so the expected height uses the value the grid holds by
    // then. Without the added height minY and maxY would coincide.
    EXPECT_DOUBLE_EQ(grid->maxY, 20.0 + grid->getSpacingY());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Canvas, EmptySceneShowsBackgroundInEveryRenderMode)
{
    CanvasTestFrame t(120, 90);
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    // The default background first, then a configured one.
    auto px = t.renderAndRead(60, 45, 1, 1);
    // Checked before any colour is configured, so this is the default grey.
    EXPECT_EQ(px[0], 200);
    EXPECT_EQ(px[1], 200);
    EXPECT_EQ(px[2], 200);

    t.config().bgColour = wxS("rgb(10,120,230)");
    c->updateColours();
    // The axis gizmo is hidden; the camera label keeps to the top 25 rows.
    t.config().vwpPos = 4;
    c->getAxisGizmo()->loadSettings();
    for (int mode : {1, 2, 3, 12, 32})
    {
        SCOPED_TRACE(mode);
        c->renderMode = mode;
        for (bool normals : {false, true})
        {
            t.config().renderNormals = normals;
            // Rows count from the bottom, as in GL: 65 rows are 0 to 64 of 90, which leaves out
            // the top 25 with the camera label.
            px = t.renderAndRead(0, 0, 120, 65);
            size_t wrong = 0;
            // Pixels are four bytes each, and alpha is not compared. Counting first gives one
            // failure for a bad frame instead of up to 120 * 65 = 7800.
            for (size_t i = 0; i < px.size(); i += 4)
                if (px[i] != 10 || px[i + 1] != 120 || px[i + 2] != 230)
                    ++wrong;
            EXPECT_EQ(wrong, 0u);
        }
        for (int cam = 0; cam < 4; ++cam)
        {
            c->setActiveCameraIndex(cam);
            px = t.renderAndRead(5, 5, 1, 1);
            // Blue alone tells the configured background (230) from the default one (200).
            EXPECT_EQ(px[2], 230);
        }
        // Puts the perspective camera back, so the full-area check of the next mode starts from
        // the same view.
        c->setActiveCameraIndex(0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Canvas, RequestsMakeOneFrameAndAnIdleCanvasDrawsNothing)
{
    CanvasTestFrame t(64, 64);
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    // Lets the frames still owed from the set-up finish first, or they would be counted as frames
    // of an idle canvas.
    ASSERT_TRUE(pumpUntil([&] { return !c->isRedrawPending(); }, 3000));
    const unsigned long start = c->getFrameCount();
    // The condition is never true, so events are pumped for the whole 200 ms. A canvas that kept
    // itself drawing would raise the count in that time.
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(c->getFrameCount(), start);

    // Requests before the loop idles make one frame; a request made while
    // the canvas is hidden waits until it is shown.
    c->requestRedraw();
    c->requestRedraw();
    // A request only marks the canvas; the drawing waits for the event loop, which has not run
    // since.
    EXPECT_EQ(c->getFrameCount(), start);
    ASSERT_TRUE(pumpUntil([&] { return !c->isRedrawPending(); }, 3000));
    EXPECT_EQ(c->getFrameCount(), start + 1);
    t.frame()->Hide();
    // The request must follow once the canvas is really off the screen, or it might still be
    // drawn.
    ASSERT_TRUE(pumpUntil([&] { return !c->IsShownOnScreen(); }, 3000));
    c->requestRedraw();
    pumpUntil([] { return false; }, 100);
    EXPECT_TRUE(c->isRedrawPending());
    EXPECT_EQ(c->getFrameCount(), start + 1);
    t.frame()->Show();
    // Showing the window can cause paints of its own, so more than one further frame is accepted
    // here.
    EXPECT_TRUE(pumpUntil([&] { return c->getFrameCount() > start + 1 && !c->isRedrawPending(); }, 3000));

    // Frames create no GL objects: the next free names advance only by the
    // names the probe itself takes (the driver does not reuse names at once).
    ASSERT_TRUE(t.makeCurrent());
    // Takes one new name of each kind and gives it back, which shows how far the driver's counters
    // have moved.
    auto nextNames = [] {
        GLuint tex = 0, buf = 0, vao = 0;
        glGenTextures(1, &tex);
        glGenBuffers(1, &buf);
        glGenVertexArrays(1, &vao);
        glDeleteTextures(1, &tex);
        glDeleteBuffers(1, &buf);
        glDeleteVertexArrays(1, &vao);
        return std::vector<GLuint>{tex, buf, vao};
    };
    const std::vector<GLuint> first = nextNames();
    const std::vector<GLuint> second = nextNames();
    for (int i = 0; i < 10; ++i)
        t.canvas()->render();
    const std::vector<GLuint> third = nextNames();
    // The first two probes have nothing between them and give the step of the probe itself. With
    // texture names 20 and 21 that step is 1, so 22 passes after the ten frames. One texture
    // created per frame would give 32, a step of 11.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(third[i] - second[i], second[i] - first[i]) << i;
}

TEST(Canvas, NothingDrawsOrResizesBeforeTheSetUp)
{
    // The third argument leaves out the GL set-up, which initGL() makes up for further down.
    CanvasTestFrame t(80, 60, false);
    CBasicOpenGLWindow* c = t.canvas();
    EXPECT_FALSE(c->isGLReady());
    EXPECT_EQ(c->getActiveCamera(), nullptr);
    // Paint and size events already waiting are handled here, so the frame count below covers them
    // as well as the direct calls.
    pumpPending();
    c->render();
    c->resizeCameras();
    EXPECT_EQ(c->getFrameCount(), 0u);

    // A size event before the set-up only stores the size.
    t.frame()->SetClientSize(100, 70);
    // The new size arrives as an event. The result of the wait is not checked, because the
    // comparisons below report the size actually reached.
    pumpUntil([&] { return c->getCanvasWidth() == 100; }, 2000);
    EXPECT_EQ(c->getCanvasWidth(), 100);
    EXPECT_EQ(c->getCanvasHeight(), 70);
    ASSERT_TRUE(t.initGL());
    // The cameras are made with the stored 100 by 70, not with the 80 by 60 the frame began with.
    EXPECT_EQ(c->getCameras()[1].width, 100);
    EXPECT_EQ(c->getCameras()[1].height, 70);
}

TEST(Canvas, SizeZeroIsClampedAndViewportFollowsTheActiveCamera)
{
    CanvasTestFrame t(160, 120);
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    // The event goes straight to the handler and is processed at once, while the real window keeps
    // its 160 by 120.
    wxSizeEvent zero(wxSize(0, 0), c->GetId());
    zero.SetEventObject(c);
    c->GetEventHandler()->ProcessEvent(zero);
    // A side of at least 1 keeps ratios such as width / height free of a division by zero.
    EXPECT_EQ(c->getCanvasWidth(), 1);
    EXPECT_EQ(c->getCanvasHeight(), 1);
    for (const COGLCamera& cam : c->getCameras())
    {
        EXPECT_EQ(cam.width, 1);
        EXPECT_EQ(cam.height, 1);
    }
    wxSizeEvent back(wxSize(160, 120), c->GetId());
    back.SetEventObject(c);
    c->GetEventHandler()->ProcessEvent(back);
    EXPECT_EQ(c->getCameras()[3].width, 160);

    // Another canvas borrowed the context; taking it back restores the viewport.
    c->makeCurrent(false);
    glViewport(0, 0, 7, 7);  // no context current: ignored
    c->makeCurrent(true);
    glViewport(0, 0, 5, 5);
    // The context is already current at this point, yet the call must still set the viewport. A
    // shortcut that returned early for a current context would leave the 5 by 5 in place.
    c->makeCurrent(true);
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    // The query fills x, y, width and height, so the size is in elements 2 and 3.
    EXPECT_EQ(vp[2], 160);
    EXPECT_EQ(vp[3], 120);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Canvas, MatricesAndRenderModeReachThePrograms)
{
    CanvasTestFrame t(200, 100);
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    ASSERT_TRUE(t.makeCurrent());
    COGLCamera* cam = c->getActiveCamera();
    cam->computeProjection(false, false);
    cam->computeViewMatrix(false, false);
    // The offset is not zero, so a program that left out the model matrix would not pass by
    // chance.
    cam->computeModelMatrix(-1, -2, -3, false, false);

    // Reads a matrix back from the program itself. glm and GL both store columns first, so no
    // transpose is needed, and the zero start value shows up if nothing is read.
    auto mat4 = [](COGLShader* s, const char* name) {
        glm::mat4 m(0.0f);
        glGetUniformfv(s->getProgram(), s->GetUniformLocation(toWx(name)), glm::value_ptr(m));
        return m;
    };
    COGLShader* s604 = c->getShader(604);
    // A render mode with the lineMode value expected in the shader and whether the line colour
    // texture must be bound for it.
    struct Mode
    {
        int render, line;
        bool lineTexture;
    };
    for (const Mode& m : {Mode{3, 1, false}, Mode{32, 2, true}, Mode{12, 3, true}, Mode{2, 3, true}, Mode{1, 0, false}})
    {
        SCOPED_TRACE(m.render);
        c->renderMode = m.render;
        // Emptied on each turn, because a texture bound for mode 2 would otherwise still be there
        // for mode 1, which expects none. The binding query below reads the active unit, so
        // setCameraMatrices must also leave unit 0 active.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Uniforms set with glUniform go to the program in use, so each program is selected before
        // its matrices are set.
        c->useShader(604);
        c->setCameraMatrices(604, true);
        EXPECT_EQ(intUniform(s604, "lineMode"), m.line);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), m.lineTexture ? c->getLineColourTexture() : 0u);
        c->unuseShader(604);
    }
    c->useShader(604);
    c->setCameraMatrices(604, true);
    // Applied from right to left: model, view, projection. The comparison allows a tolerance
    // because the product may be rounded differently when multiplied in another grouping.
    const glm::mat4 mvp = cam->projection * cam->view * cam->model;
    expectNearMat(mat4(s604, "MVP"), mvp);
    // Compared exactly, since the view matrix is uploaded as it stands.
    EXPECT_EQ(mat4(s604, "ViewMatrix"), cam->view);
    c->unuseShader(604);

    // Text: MVP of the active camera; points: the projection alone.
    c->useShader(600);
    c->setCameraMatrices(600, true);
    expectNearMat(mat4(c->getShader(600), "MVP"), cam->getMVP());
    c->useShader(605);
    c->setCameraMatrices(605, true);
    EXPECT_EQ(mat4(c->getShader(605), "ProjectionMatrix"), cam->projection);
    EXPECT_EQ(mat4(c->getShader(605), "ModelViewMatrix"), cam->view * cam->model);

    // Point size as a scene length: half the setting in pixels times the
    // orthographic zoom (scene units per pixel).
    ASSERT_TRUE(c->setActiveCameraIndex(1));
    COGLCamera* top = c->getActiveCamera();
    top->zoom = 2.0f;
    top->setViewport();
    t.config().pointSize = 2.5;
    // Program 605 is still in use from above, so it takes the new values without being selected
    // again.
    c->setCameraMatrices(605, true);
    GLfloat size2 = 0;
    glGetUniformfv(c->getShader(605)->getProgram(), c->getShader(605)->GetUniformLocation(wxS("Size2")), &size2);
    // Half of 2.5 pixels is 1.25, times 2 scene units per pixel gives 2.5. It equals the setting
    // only because the zoom is 2.
    EXPECT_NEAR(size2, 2.5f, 1e-3f);

    c->useShader(606);
    t.config().normLengthFak = 42.0;
    t.config().normCol_1 = wxS("rgb(255,0,0)");
    c->setCameraMatrices(606, true);
    GLfloat len = 0, first[4] = {0, 0, 0, 0};
    glGetUniformfv(c->getShader(606)->getProgram(), c->getShader(606)->GetUniformLocation(wxS("normLengthFaktor")), &len);
    glGetUniformfv(c->getShader(606)->getProgram(), c->getShader(606)->GetUniformLocation(wxS("firstColour")), first);
    EXPECT_FLOAT_EQ(len, 42.0f);
    // Colour bytes are scaled to 0 to 1, so 255 becomes 1. The fourth component, which rgb() does
    // not name, must come out as opaque.
    EXPECT_FLOAT_EQ(first[0], 1.0f);
    EXPECT_FLOAT_EQ(first[1], 0.0f);
    EXPECT_FLOAT_EQ(first[3], 1.0f);

    c->useShader(601);
    // A diagonal of twos is easy to tell from a camera's matrix, so the next step must really
    // replace it. Camera 1 is active by now, hence the comparison with top.
    c->setFlatShaderMVP(glm::mat4(2.0f));
    EXPECT_EQ(mat4(c->getShader(601), "MVP"), glm::mat4(2.0f));
    c->setFlatShaderCameraMVP();
    expectNearMat(mat4(c->getShader(601), "MVP"), top->getMVP());
    c->unuseShader(601);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Canvas, CursorsComeFromThePictures)
{
    CanvasTestFrame t(40, 40, false);
    EXPECT_TRUE(t.canvas()->cursorFromPicture(wxS("MOUSE_HAND")).IsOk());
    // The lower-case spelling must find its picture just as the upper-case one does, and an
    // unknown name gives an invalid cursor that the caller can test for.
    EXPECT_TRUE(t.canvas()->cursorFromPicture(wxS("mouse_rot")).IsOk());
    EXPECT_FALSE(t.canvas()->cursorFromPicture(wxS("NO_SUCH_PICTURE")).IsOk());
}

// The program creates the context and sets GL up before it shows its frame.
TEST(Canvas, ContextAndSetUpBeforeTheFrameIsShown)
{
    ModalAnswerer answer;
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("hidden"));
    auto* canvas = new CBasicOpenGLWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(90, 60));
    CConfiguration config;
    // The canvas keeps this address, so config has to outlive it.
    canvas->config = &config;
    EXPECT_FALSE(canvas->IsShownOnScreen());
    // The context has to exist before initGL(), whose GL calls need one.
    ASSERT_TRUE(canvas->createContext());
    canvas->initGL();
    ASSERT_TRUE(canvas->isGLReady());
    EXPECT_TRUE(answer.seen().empty());
    EXPECT_NE(canvas->getShader(604)->getProgram(), 0u);
    // Hidden: no frame is drawn.
    canvas->render();
    // A direct call to render() is refused too, not just the drawing from the event loop.
    EXPECT_EQ(canvas->getFrameCount(), 0u);

    // Shown: the frame asked for by the set-up is drawn.
    frame->Show();
    EXPECT_TRUE(pumpUntil([&] { return canvas->getFrameCount() > 0 && !canvas->isRedrawPending(); }, 5000));
    // The canvas, a child window, is deleted at once, while config is still in scope. A top-level
    // frame is merely queued for deletion, and pumping events gives the toolkit the chance to
    // carry that out.
    canvas->Destroy();
    frame->Destroy();
    pumpPending();
}
