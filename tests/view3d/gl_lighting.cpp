// Lights on the canvas: the default light, the uniforms the lit program
// receives (only active lights, numbered without gaps, at most the shader's
// array size), the light commands of the canvas, and a lit surface drawn
// and read back: brighter where it faces the light.
#include <gtest/gtest.h>

#include <glm/gtc/type_ptr.hpp>

#include "../support/CanvasTestFrame.h"
#include "../support/TestLog.h"
#include "model/WxUtf8.h"

namespace
{
// Reads one member of a uniform array element back from the program. A member the program lacks
// fails the check here without ending the test, and the result stays at -999, so the caller's
// comparison fails as well.
glm::vec4 vec4Uniform(COGLShader* s, const char* prefix, int i, const char* member)
{
    glm::vec4 v(-999.0f);
    const GLint loc = s->GetArrayUniformLocation(toWx(prefix), i, toWx(member));
    EXPECT_GE(loc, 0) << prefix << "[" << i << "]." << member;
    if (loc >= 0)
        glGetUniformfv(s->getProgram(), loc, glm::value_ptr(v));
    return v;
}

// The location is looked up by the caller. If it is -1, GL raises an error and writes nothing, so
// -12345 comes back instead of a plausible count or mode.
int intUniform(COGLShader* s, GLint loc)
{
    GLint v = -12345;
    glGetUniformiv(s->getProgram(), loc, &v);
    return v;
}

// Unlike vec4Uniform this does not check the location: a missing member shows as -999 and as a GL
// error, which the test's final glGetError check picks up.
float floatUniform(COGLShader* s, const char* prefix, int i, const char* member)
{
    GLfloat v = -999.0f;
    glGetUniformfv(s->getProgram(), s->GetArrayUniformLocation(toWx(prefix), i, toWx(member)), &v);
    return v;
}

// Sets only the name and position; every other field keeps what the constructor gave it. Tests
// that need a point light therefore clear directional themselves.
CLightSource makeLight(CBasicOpenGLWindow* canvas, const char* name, const glm::vec4& pos)
{
    CLightSource l(canvas);
    l.name = name;
    l.position = pos;
    return l;
}

// Compares each component within an absolute tolerance, so a failure names the component that is
// off.
void expectVec4(const glm::vec4& a, const glm::vec4& b, float tol = 1e-2f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
    EXPECT_NEAR(a.w, b.w, tol);
}
} // namespace

TEST(Lighting, DefaultLightAndMarkers)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    COGLLighting* lighting = t.canvas()->getLighting();
    ASSERT_NE(lighting, nullptr);
    ASSERT_EQ(lighting->getLightCount(), 1);
    EXPECT_EQ(lighting->lights[0].name, "light");
    EXPECT_EQ(lighting->lights[0].canvas, t.canvas());
    EXPECT_FLOAT_EQ(lighting->lights[0].position.y, 5000.0f);
    EXPECT_NE(lighting->getMarkerVertexArray(), 0u);
    // One light takes 12 marker indices, which is why the three lights below give 3 x 12 = 36.
    EXPECT_EQ(lighting->getMarkerIndexCount(), 12);
    // Markers for three lights: 36 vertices.
    lighting->lights.push_back(makeLight(t.canvas(), "b", {1, 2, 3, 1}));
    lighting->lights.push_back(makeLight(t.canvas(), "c", {1, 2, 3, 1}));
    // The lights were added straight to the list, so the marker geometry is rebuilt explicitly
    // before its count is checked.
    EXPECT_TRUE(lighting->buildMarkerGeometry(nullptr));
    EXPECT_EQ(lighting->getMarkerIndexCount(), 36);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Lighting, OnlyActiveLightsNumberedWithoutGaps)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    COGLLighting* lighting = c->getLighting();
    COGLCamera* cam = c->getActiveCamera();
    ASSERT_NE(cam, nullptr);
    // The view matrix is computed once, before both setUniforms and shaderVectors get this camera,
    // so the uploaded values and the expected ones rest on the same camera state.
    cam->computeViewMatrix(false, false);

    CLightSource first = makeLight(c, "light", {0, 100, 0, 1});
    CLightSource off = makeLight(c, "light001", {7, 7, 7, 1});
    // The inactive light sits in the middle on purpose: list entry 2 must then arrive as Light[1].
    // At the end of the list it could not reveal a gap in the numbering.
    off.active = false;
    CLightSource third = makeLight(c, "light002", {50, 60, 70, 1});
    third.directional = false;
    // The values from here on are exact in binary and mostly differ from each other, so an exact
    // comparison works and a mixed-up member shows.
    third.ambientIntensity = 2.0;
    third.diffuseIntensity = 0.5;
    third.diffuseColour = {0.25f, 0.5f, 0.75f, 1.0f};
    third.quadraticAttenuation = 0.125;
    lighting->lights = {first, off, third};

    COGLShader* program = c->getShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE);
    ASSERT_NE(program, nullptr);
    // glUniform calls write to the program in use, so it has to be bound before numLights is set
    // and stay bound during setUniforms.
    c->useShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE);
    const GLint numLoc = program->GetUniformLocation(wxS("numLights"));
    // 99 is a count that three lights cannot produce: while it is still there, nothing was
    // uploaded. Pass code 6 then replaces it with 2, the number of active lights.
    glUniform1i(numLoc, 99);
    // Other pass codes upload nothing.
    lighting->setUniforms(CBasicOpenGLWindow::PASS_FACES, *cam);
    EXPECT_EQ(intUniform(program, numLoc), 99);
    lighting->setUniforms(6, *cam);
    EXPECT_EQ(intUniform(program, numLoc), 2);

    glm::vec4 p, tgt;
    // The expected position of the directional light comes from the light's own conversion. This
    // checks that the result reaches the right uniform, not that the conversion itself is correct.
    first.shaderVectors(*cam, p, tgt);
    expectVec4(vec4Uniform(program, "Light", 0, "Position"), p);
    // Mode is 1 for a directional light and 0 for a point light, as the check on Light[1] below
    // shows.
    EXPECT_EQ(intUniform(program, program->GetArrayUniformLocation(wxS("Light"), 0, wxS("Mode"))), 1);
    // Light[1] is the third light (a point light: position as it is).
    expectVec4(vec4Uniform(program, "Light", 1, "Position"), {50, 60, 70, 1});
    EXPECT_EQ(intUniform(program, program->GetArrayUniformLocation(wxS("Light"), 1, wxS("Mode"))), 0);
    glm::vec2 intensity(0.0f);
    glGetUniformfv(program->getProgram(), program->GetArrayUniformLocation(wxS("Light"), 1, wxS("Intensity")),
                   glm::value_ptr(intensity));
    EXPECT_FLOAT_EQ(intensity.x, 2.0f);
    EXPECT_FLOAT_EQ(intensity.y, 0.5f);
    EXPECT_FLOAT_EQ(floatUniform(program, "Light", 1, "lightQuadAtt"), 0.125f);
    glm::vec3 kd(0.0f);
    // Material is indexed by the same number as Light. The green part of the diffuse colour
    // arrives as 0.5, not multiplied by the diffuse intensity, which would make it 0.25.
    glGetUniformfv(program->getProgram(), program->GetArrayUniformLocation(wxS("Material"), 1, wxS("Kd")), glm::value_ptr(kd));
    EXPECT_FLOAT_EQ(kd.y, 0.5f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    c->unuseShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE);
}

TEST(Lighting, LightsBeyondTheShaderArrayAreLeftOut)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    COGLLighting* lighting = c->getLighting();
    lighting->lights.clear();
    for (int i = 0; i < COGLLighting::kMaxShaderLights + 4; ++i)
    {
        // The x coordinate is the light's place in the list, so a position read back tells which
        // light filled a slot.
        CLightSource l = makeLight(c, "l", {static_cast<float>(i), 0, 0, 1});
        // Point lights upload their position unchanged, which lets x be compared directly with the
        // index.
        l.directional = false;
        lighting->lights.push_back(l);
    }
    COGLShader* program = c->getShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE);
    c->useShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE);
    // glGetError returns one recorded error per call. Emptying it first makes the check after
    // setUniforms answer for that call alone.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    lighting->setUniforms(6, *c->getActiveCamera());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(intUniform(program, program->GetUniformLocation(wxS("numLights"))), COGLLighting::kMaxShaderLights);
    // The highest slot must hold the light with the same list index, so it is the lights at the
    // end of the list that are dropped.
    const int last = COGLLighting::kMaxShaderLights - 1;
    EXPECT_FLOAT_EQ(vec4Uniform(program, "Light", last, "Position").x, static_cast<float>(last));
    // A single light asked to upload past the array does nothing.
    EXPECT_EQ(lighting->lights[0].setUniforms(6, *c->getActiveCamera(), COGLLighting::kMaxShaderLights), 0);
    // A negative index and a pass code other than 6 are refused with 0 too; the accepted upload
    // further down returns 1, the number of lights written.
    EXPECT_EQ(lighting->lights[0].setUniforms(6, *c->getActiveCamera(), -1), 0);
    EXPECT_EQ(lighting->lights[0].setUniforms(5, *c->getActiveCamera(), 0), 0);
    EXPECT_EQ(lighting->lights[0].setUniforms(6, *c->getActiveCamera(), 0), 1);
    c->unuseShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE);
}

TEST(Lighting, CanvasLightCommands)
{
    CanvasTestFrame t;
    ASSERT_TRUE(t.ok());
    CBasicOpenGLWindow* c = t.canvas();
    // Each entry records one refill of the light choice: the names passed and the index selected.
    // The event handler below records the index sent to the editor.
    std::vector<std::pair<std::vector<std::string>, int>> choices;
    std::vector<int> editor;
    c->links.fillLightChoice = [&](const std::vector<std::string>& names, int i) { choices.emplace_back(names, i); };
    c->Bind(EVT_LIGHT_SELECTED, [&](CCanvasGestureEvent& e) { editor.push_back(e.GetInt()); });
    COGLLighting* lighting = c->getLighting();
    lighting->lights = {makeLight(c, "a", {}), makeLight(c, "b", {})};

    // Selection without panes, or outside the list, changes nothing.
    c->selectLight(1, false);
    c->selectLight(-1, true);
    // With two lights the valid indices are 0 and 1, so 2 is the first one past the end.
    c->selectLight(2, true);
    EXPECT_TRUE(choices.empty());
    c->selectLight(1, true);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices.back().second, 1);
    EXPECT_EQ(choices.back().first, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(editor, std::vector<int>{1});

    // Removing light 0 of two selects the former light 1 as light 0.
    c->removeLight(0);
    ASSERT_EQ(lighting->getLightCount(), 1);
    EXPECT_EQ(lighting->lights[0].name, "b");
    EXPECT_EQ(choices.back().second, 0);
    EXPECT_EQ(choices.back().first, std::vector<std::string>{"b"});
    // The only light stays; -1 from an empty choice does nothing.
    c->removeLight(0);
    c->removeLight(-1);
    EXPECT_EQ(lighting->getLightCount(), 1);
    // Removing light 1 of two selects light 0.
    lighting->lights.push_back(makeLight(c, "c", {}));
    // Emptied so that the count after the removal covers that removal alone: one refill, with
    // light 0 selected.
    choices.clear();
    c->removeLight(1);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices.back().second, 0);
    EXPECT_EQ(lighting->lights[0].name, "b");
}

namespace
{
// Two quads side by side in the plane z = 0, facing the camera, whose
// normals lean left (left quad) and right (right quad). Drawn with the lit
// program; answers the grey value at the centre of each quad.
std::pair<int, int> drawLitQuads(CanvasTestFrame& t, const glm::vec4& lightPosition, bool directional)
{
    CBasicOpenGLWindow* c = t.canvas();
    c->renderMode = CBasicOpenGLWindow::RENDER_FACES;
    COGLLighting* lighting = c->getLighting();
    CLightSource light(c);
    light.directional = directional;
    light.position = lightPosition;
    light.target = glm::vec4(0, 0, 0, 1);
    // With the linear and quadratic terms at zero, distance has no part in the attenuation, and
    // the two quads differ by the angle to the light.
    light.constantAttenuation = 1.0;
    light.linearAttenuation = 0.0;
    light.quadraticAttenuation = 0.0;
    // Replaces the whole list, so no light from an earlier call adds to this picture.
    lighting->lights = {light};

    COGLCamera* cam = c->getActiveCamera();
    cam->setEye(0, 0, 10);
    cam->setTarget(0, 0, 0);
    cam->setDepthRange(10.0f);
    // The matrices must be computed after eye, target and depth range are set, and before
    // setCameraMatrices and setUniforms use the camera below.
    cam->computeProjection(false, false);
    cam->computeViewMatrix(false, false);
    cam->computeModelMatrix(0, 0, 0, false, false);

    // One over the square root of two: (-s, 0, s) has length 1 and leans 45 degrees away from the
    // camera's direction.
    const float s = 0.70710677f;
    struct V
    {
        glm::vec3 p, colour, n;
    };
    std::vector<V> v;
    // Adds two triangles that share the diagonal from a to cc, both counter-clockwise as seen from
    // the camera on the positive z side.
    auto quad = [&](float x0, float x1, const glm::vec3& n) {
        const glm::vec3 col(0.8f);
        const V a{{x0, -1, 0}, col, n}, b{{x1, -1, 0}, col, n}, cc{{x1, 1, 0}, col, n}, d{{x0, 1, 0}, col, n};
        v.insert(v.end(), {a, b, cc, a, cc, d});
    };
    quad(-3, -1, {-s, 0, s});
    quad(1, 3, {s, 0, s});

    EXPECT_TRUE(t.makeCurrent());
    cam->setViewport();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    // The vertex array records the attribute set-up that follows, so it must be bound first.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(V)), v.data(), GL_STATIC_DRAW);
    for (GLuint a = 0; a < 3; ++a)
    {
        glEnableVertexAttribArray(a);
        // Position, colour and normal are attributes 0, 1 and 2. Each is three floats, so they
        // start at bytes 0, 12 and 24 of a 36-byte vertex.
        glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(a * sizeof(glm::vec3))));
    }
    c->useShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE);
    c->setCameraMatrices(CBasicOpenGLWindow::PROGRAM_LINE_FACE, true);
    COGLShader* program = c->getShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE);
    glUniform1i(program->GetUniformLocation(wxS("perVertex")), 1);
    lighting->setUniforms(6, *cam);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    c->unuseShader(CBasicOpenGLWindow::PROGRAM_LINE_FACE);
    glFinish();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);

    // Quad centres x = -2 and 2 at distance 10 with a 30 degree field of
    // view in 320 x 240: about 70 and 250 pixels from the left.
    const std::vector<unsigned char> left = CanvasTestFrame::readBack(70, 120, 1, 1);
    // At distance 10 half the view height is 10 x tan(15°) = 2.68 units for 120 pixels, about 44.8
    // pixels per unit. Two units are then about 90 pixels from the middle column 160, giving 70
    // and 250.
    const std::vector<unsigned char> right = CanvasTestFrame::readBack(250, 120, 1, 1);
    return {left[0], right[0]};
}
} // namespace

TEST(Lighting, LitSurfaceIsBrighterFacingTheLight)
{
    // The size must stay 320 x 240, because drawLitQuads reads back at fixed pixel positions.
    CanvasTestFrame t(320, 240);
    ASSERT_TRUE(t.ok());
    // A directional light from the left lights the quad leaning left.
    auto [left, right] = drawLitQuads(t, {-10, 0, 0, 1}, true);
    EXPECT_GT(left, 120) << left << " " << right;
    EXPECT_GT(right, 5) << "ambient light keeps the far side visible";
    // The light's direction and the left normal have a cosine of about 0.71, the right normal
    // about -0.71, so the right quad gets no direct light.
    EXPECT_GT(left, right + 80) << left << " " << right;
    // From the right, the other way round.
    std::tie(left, right) = drawLitQuads(t, {10, 0, 0, 1}, true);
    EXPECT_GT(right, left + 80) << left << " " << right;
    // A point light to the right of the scene does the same.
    std::tie(left, right) = drawLitQuads(t, {6, 0, 1, 1}, false);
    // From (6, 0, 1) the cosine is about 0.86 at the right quad's centre and -0.61 at the left
    // one's. The order is the same, but only a smaller margin is required.
    EXPECT_GT(right, left + 20) << left << " " << right;
}
