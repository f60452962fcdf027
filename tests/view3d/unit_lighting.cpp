// Lights without a display: names, list rules and the vectors each light
// hands to the lit program for perspective and orthographic cameras.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>

#include "view3d/COGLCamera.h"
#include "view3d/COGLLighting.h"
#include "model/WxUtf8.h"

namespace
{
void expectVec4(const glm::vec4& a, const glm::vec4& b, float tol = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
    EXPECT_NEAR(a.w, b.w, tol);
}

CLightSource named(const std::string& name)
{
    CLightSource l;
    l.name = name;
    return l;
}
} // namespace

TEST(LightNames, UniqueCounters)
{
    COGLLighting lighting;
    std::string name = "light";
    EXPECT_EQ(lighting.makeUniqueLightName(name), 0);
    EXPECT_EQ(name, "light");

    lighting.lights = {named("light")};
    name = "light";
    EXPECT_EQ(lighting.makeUniqueLightName(name), 1);
    EXPECT_EQ(name, "light001");

    // light, light001 .. light009 present: light010. Order in the list does
    // not matter, the walk repeats until a walk finds no match.
    lighting.lights.clear();
    for (int i = 9; i >= 1; --i)
        lighting.lights.push_back(named("light00" + std::to_string(i)));
    lighting.lights.push_back(named("light"));
    name = "light";
    EXPECT_EQ(lighting.makeUniqueLightName(name), 10);
    EXPECT_EQ(name, "light010");

    // Three digits up to 999, then more digits.
    lighting.lights.clear();
    lighting.lights.push_back(named("sun"));
    for (int i = 1; i <= 999; ++i)
    {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%03d", i);
        lighting.lights.push_back(named(std::string("sun") + buf));
    }
    name = "sun";
    EXPECT_EQ(lighting.makeUniqueLightName(name), 1000);
    EXPECT_EQ(name, "sun1000");
    name = "sun099";
    EXPECT_EQ(lighting.makeUniqueLightName(name), 1);
    EXPECT_EQ(name, "sun099001");
}

TEST(LightList, GetFindRemove)
{
    COGLLighting lighting;
    EXPECT_EQ(lighting.getLight(0), nullptr);
    lighting.removeLight(0); // empty: nothing
    lighting.lights = {named("a")};
    lighting.removeLight(0); // the only light stays
    ASSERT_EQ(lighting.getLightCount(), 1);
    lighting.lights = {named("a"), named("b"), named("c")};
    EXPECT_EQ(lighting.getLight(-1), nullptr);
    EXPECT_EQ(lighting.getLight(3), nullptr);
    ASSERT_NE(lighting.getLight(2), nullptr);
    EXPECT_EQ(lighting.getLight(2)->name, "c");
    EXPECT_EQ(lighting.findLight("b"), 1);
    EXPECT_EQ(lighting.findLight("x"), -1);
    // Indices outside the list (e.g. -1 from an empty choice) do nothing.
    lighting.removeLight(-1);
    lighting.removeLight(3);
    EXPECT_EQ(lighting.getLightCount(), 3);
    lighting.removeLight(1);
    ASSERT_EQ(lighting.getLightCount(), 2);
    EXPECT_EQ(lighting.lights[1].name, "c");
}

TEST(LightNames, ListedAsUtf8OrWindows1252)
{
    COGLLighting lighting;
    lighting.lights = {named("light"), named("Sonne \xC3\xBC"), named("Licht \xFC")};
    const wxArrayString names = lighting.getLightNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], wxS("light"));
    EXPECT_EQ(names[1], toWx("Sonne \xC3\xBC"));
    EXPECT_EQ(names[2], toWx("Licht \xC3\xBC"));
}

TEST(LightSource, DefaultsAndCopy)
{
    CLightSource l;
    EXPECT_TRUE(l.directional);
    EXPECT_TRUE(l.active);
    expectVec4(l.position, {0, 0, 2, 1});
    expectVec4(l.diffuseColour, {1, 1, 1, 0});
    expectVec4(l.ambientColour, {0.1f, 0.1f, 0.1f, 0.1f});
    EXPECT_DOUBLE_EQ(l.linearAttenuation, 0.2);
    EXPECT_EQ(l.name, "light");
    l.name = "x";
    l.multiplier = 3.0;
    const CLightSource copy(l);
    EXPECT_EQ(copy.name, "x");
    EXPECT_DOUBLE_EQ(copy.multiplier, 3.0);
}

TEST(LightSource, PerspectiveVectors)
{
    COGLCamera cam(800, 600);
    cam.type = COGLCamera::Perspective;
    cam.setEye(10, 20, 30);
    cam.setTarget(0, 0, 0);
    cam.updateViewOrientation();
    cam.computeViewMatrix(false, false);

    CLightSource point;
    point.directional = false;
    point.position = {1, 2, 3, 1};
    point.target = {4, 5, 6, 1};
    glm::vec4 p, t;
    point.shaderVectors(cam, p, t);
    // No side rotation, no view transform for a point light.
    expectVec4(p, {1, 2, 3, 1});
    expectVec4(t, {4, 5, 6, 1});

    CLightSource dir = point;
    dir.directional = true;
    dir.shaderVectors(cam, p, t);
    const glm::mat4 inv = glm::inverse(cam.view);
    expectVec4(p, glm::vec4(1, 2, 3, 1) * inv);
    expectVec4(t, glm::vec4(4, 5, 6, 1) * inv);
    // The difference is the light direction turned into eye space.
    const glm::vec3 eyeDir = glm::mat3(cam.view) * glm::vec3(-3, -3, -3);
    EXPECT_NEAR(p.x - t.x, eyeDir.x, 1e-3f);
    EXPECT_NEAR(p.y - t.y, eyeDir.y, 1e-3f);
    EXPECT_NEAR(p.z - t.z, eyeDir.z, 1e-3f);
}

TEST(LightSource, OrthographicVectors)
{
    // Top camera: the position is turned back by -90 degrees about x, moved
    // into the view frame, and its z negated; the target's z is not.
    COGLCamera top(800, 600);
    top.type = COGLCamera::TopBottom;
    top.zoom = 2.0f;
    top.pan = glm::vec3(10.0f, 20.0f, 5.0f);
    top.updateViewOrientation();
    CLightSource point;
    point.directional = false;
    point.position = {0, 0, 2, 1};
    point.target = {0, 3, 0, 1};
    glm::vec4 p, t;
    point.shaderVectors(top, p, t);
    // (0, 0, 2) turned by -90 degrees about x is (0, 2, 0); (0, 3, 0) is (0, 0, -3).
    expectVec4(p, {(0 - 10) + 800 * 0.5f * 2, (2 - 20) + 600 * 0.5f * 2, -((0 - 5) * 2), 0});
    expectVec4(t, {(0 - 10) + 800, (0 - 20) + 600, (-3 - 5) * 2, 0});

    // Front camera: no rotation, no z negation.
    COGLCamera front(100, 50);
    front.type = COGLCamera::FrontBack;
    front.updateViewOrientation();
    point.position = {1, 2, 3, 1};
    point.shaderVectors(front, p, t);
    expectVec4(p, {1 + 50, 2 + 25, 3, 0});

    // A directional light goes through the inverse view afterwards.
    front.computeViewMatrix(true, false);
    CLightSource dir = point;
    dir.directional = true;
    glm::vec4 pd, td;
    dir.shaderVectors(front, pd, td);
    expectVec4(pd, glm::vec4(1 + 50, 2 + 25, 3, 0) * glm::inverse(front.view));
}

TEST(LightShader, ArraySizeMatchesTheProgram)
{
    std::ifstream in(std::string(ORVEX_SOURCE_DIR) + "/Data/Shader/ADS_lighting.glsl");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    std::smatch m;
    const std::string source = text.str();
    ASSERT_TRUE(std::regex_search(source, m, std::regex("#define\\s+MAX_LIGHTS\\s+(\\d+)")));
    EXPECT_EQ(std::stoi(m[1].str()), COGLLighting::kMaxShaderLights);
}
