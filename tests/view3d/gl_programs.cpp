// The shipped shader programs draw what their roles say: flat textured,
// lit faces with wireframe modes, expanded points, normals as lines, text
// coverage, textured lit triangles and the anaglyph composition.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "../support/GLTestWindow.h"
#include "../support/ModalAnswerer.h"
#include "view3d/COGLShader.h"
#include "view3d/COGLTexture.h"
#include "model/WxUtf8.h"

namespace
{
constexpr int kSize = 64;

GLTestWindow& window()
{
    static GLTestWindow* win = new GLTestWindow(kSize, kSize);
    return *win;
}

// Vertex data of one draw: attribute arrays at locations 0, 1, 2.
class Mesh
{
public:
    Mesh(const std::vector<float>& a0, int n0, const std::vector<float>& a1 = {}, int n1 = 0,
         const std::vector<float>& a2 = {}, int n2 = 0)
    {
        glGenVertexArrays(1, &m_vao);
        glBindVertexArray(m_vao);
        add(0, a0, n0);
        add(1, a1, n1);
        add(2, a2, n2);
        m_count = static_cast<GLsizei>(a0.size() / static_cast<size_t>(n0));
        glBindVertexArray(0);
    }
    ~Mesh()
    {
        glDeleteBuffers(static_cast<GLsizei>(m_buffers.size()), m_buffers.data());
        glDeleteVertexArrays(1, &m_vao);
    }
    void draw(GLenum mode) const
    {
        glBindVertexArray(m_vao);
        glDrawArrays(mode, 0, m_count);
        glBindVertexArray(0);
    }

private:
    void add(GLuint location, const std::vector<float>& data, int n)
    {
        if (data.empty())
            return;
        GLuint b = 0;
        glGenBuffers(1, &b);
        m_buffers.push_back(b);
        glBindBuffer(GL_ARRAY_BUFFER, b);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        glVertexAttribPointer(location, n, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(location);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    GLuint m_vao = 0;
    std::vector<GLuint> m_buffers;
    GLsizei m_count = 0;
};

struct Pixel
{
    int r, g, b;
};

Pixel pixelAt(int x, int y)
{
    auto px = GLTestWindow::readPixels(x, y, 1, 1);
    return {px[0], px[1], px[2]};
}

void expectPixel(int x, int y, Pixel want, int tol = 3)
{
    const Pixel p = pixelAt(x, y);
    EXPECT_NEAR(p.r, want.r, tol) << "at " << x << "," << y;
    EXPECT_NEAR(p.g, want.g, tol) << "at " << x << "," << y;
    EXPECT_NEAR(p.b, want.b, tol) << "at " << x << "," << y;
}

const Pixel kBackground{26, 26, 26};

class ProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window().ok());
        window().makeCurrent();
        glViewport(0, 0, kSize, kSize);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override
    {
        for (COGLTexture& t : m_textures)
            t.release();
        glUseProgram(0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    void build(COGLShader& s, const std::string& base, bool geometry)
    {
        build(s, base + ".vert", geometry ? base + ".geo" : "", base + ".frag", nullptr);
    }
    // A program of the given files (no geometry stage for ""), every stage
    // built with the macro define when one is given.
    void build(COGLShader& s, const std::string& vertex, const std::string& geometry, const std::string& fragment,
               const char* define)
    {
        ModalAnswerer answer;
        ASSERT_TRUE(s.LoadFromFile(GL_VERTEX_SHADER, toWx("Data/Shader/" + vertex), define));
        if (!geometry.empty())
        {
            ASSERT_TRUE(s.LoadFromFile(GL_GEOMETRY_SHADER, toWx("Data/Shader/" + geometry), define));
        }
        ASSERT_TRUE(s.LoadFromFile(GL_FRAGMENT_SHADER, toWx("Data/Shader/" + fragment), define));
        s.CreateAndLink();
        ASSERT_TRUE(answer.seen().empty());
        s.Use();
    }

    GLuint colourTexture(unsigned char r, unsigned char g, unsigned char b)
    {
        m_textures.emplace_back();
        m_textures.back().generate();
        m_textures.back().createFromColour(r, g, b);
        return m_textures.back().getTexture();
    }

    static void bindOn(int unit, GLuint tex)
    {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, tex);
        glActiveTexture(GL_TEXTURE0);
    }

    static void setMat4(COGLShader& s, const char* name, const glm::mat4& m)
    {
        s.AddUniform(toWx(name));
        glUniformMatrix4fv(s.GetUniformLocation(toWx(name)), 1, GL_FALSE, glm::value_ptr(m));
    }
    static void setMat3(COGLShader& s, const char* name, const glm::mat3& m)
    {
        s.AddUniform(toWx(name));
        glUniformMatrix3fv(s.GetUniformLocation(toWx(name)), 1, GL_FALSE, glm::value_ptr(m));
    }
    // Light 0 of a lit program: directional, along z (eye space; the sign of
    // z says from which side), white, with the given ambient part.
    static void setDirectionalLight(COGLShader& s, float z, float ambient)
    {
        glUniform4f(s.GetArrayUniformLocation(wxS("Light"), 0, wxS("Position")), 0, 0, z, 0);
        glUniform4f(s.GetArrayUniformLocation(wxS("Light"), 0, wxS("Target")), 0, 0, 0, 0);
        glUniform2f(s.GetArrayUniformLocation(wxS("Light"), 0, wxS("Intensity")), 1, 1);
        glUniform1f(s.GetArrayUniformLocation(wxS("Light"), 0, wxS("Multiplier")), 1);
        glUniform1i(s.GetArrayUniformLocation(wxS("Light"), 0, wxS("Mode")), 1);
        glUniform3f(s.GetArrayUniformLocation(wxS("Material"), 0, wxS("Ka")), ambient, ambient, ambient);
        glUniform3f(s.GetArrayUniformLocation(wxS("Material"), 0, wxS("Kd")), 1, 1, 1);
    }
    static void setInt(COGLShader& s, const char* name, int v)
    {
        s.AddUniform(toWx(name));
        glUniform1i(s.GetUniformLocation(toWx(name)), v);
    }

    std::vector<COGLTexture> m_textures;
};

// A triangle that covers the whole viewport.
const std::vector<float> kCover = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
} // namespace

TEST_F(ProgramTest, FlatTexturedTakesTheTextureColour)
{
    COGLShader s;
    build(s, "shaderTriTexFlat", false);
    setMat4(s, "MVP", glm::mat4(1.0f));
    bindOn(0, colourTexture(200, 100, 50));
    Mesh mesh(kCover, 3, {0, 0, 1, 0, 0, 1}, 2);
    mesh.draw(GL_TRIANGLES);
    expectPixel(32, 32, {200, 100, 50});
    expectPixel(2, 60, {200, 100, 50});
}

TEST_F(ProgramTest, LitFacesAndWireframeModes)
{
    COGLShader s;
    build(s, "ADS_line_face", true);
    setMat4(s, "MVP", glm::mat4(1.0f));
    setMat4(s, "ModelViewMatrix", glm::mat4(1.0f));
    setMat4(s, "ViewMatrix", glm::mat4(1.0f));
    setMat3(s, "NormalMatrix", glm::mat3(1.0f));
    setInt(s, "lineTextureMap", 0);
    setInt(s, "meshTextureMap", 1);
    setInt(s, "numLights", 0);
    // Filling a texture uses unit 0, so all are filled before binding.
    const GLuint lineColour = colourTexture(255, 255, 0);
    const GLuint objectColour = colourTexture(0, 0, 200);
    bindOn(0, lineColour);
    bindOn(1, objectColour);

    // Triangle with edges inside the view; per-vertex colour on attribute 1.
    const std::vector<float> tri = {-0.8f, -0.8f, 0, 0.8f, -0.8f, 0, 0, 0.8f, 0};
    const std::vector<float> colours = {0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1, 0};
    const std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    Mesh mesh(tri, 3, colours, 3, normals, 3);

    struct Case
    {
        int lineMode, perVertex;
        Pixel inside, edge;
    };
    const Case cases[] = {
        {1, 0, {0, 0, 200}, {0, 0, 200}},
        {1, 1, {128, 255, 0}, {128, 255, 0}},
        {2, 0, {0, 0, 200}, {255, 255, 0}},
        {3, 0, kBackground, {255, 255, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "lineMode " << c.lineMode << " perVertex " << c.perVertex);
        glClear(GL_COLOR_BUFFER_BIT);
        setInt(s, "lineMode", c.lineMode);
        setInt(s, "perVertex", c.perVertex);
        mesh.draw(GL_TRIANGLES);
        expectPixel(32, 28, c.inside);
        expectPixel(32, 6, c.edge, 40);  // bottom edge at y = -0.8
    }

    // One directional light (already in eye space): in front of the face the
    // face gets ambient 0.1 + diffuse 1, behind it only the ambient 0.1.
    setInt(s, "lineMode", 1);
    setInt(s, "perVertex", 0);
    setInt(s, "numLights", 1);
    ASSERT_GE(s.GetArrayUniformLocation(wxS("Light"), 0, wxS("Position")), 0);
    setDirectionalLight(s, 1.0f, 0.1f);
    glClear(GL_COLOR_BUFFER_BIT);
    mesh.draw(GL_TRIANGLES);
    expectPixel(32, 28, {0, 0, 220});
    setDirectionalLight(s, -1.0f, 0.1f);
    glClear(GL_COLOR_BUFFER_BIT);
    mesh.draw(GL_TRIANGLES);
    expectPixel(32, 28, {0, 0, 20});
}

// The programs of shared-vertex surfaces light each triangle with the
// normal of its last corner, flat: a triangle whose corners carry three
// different normals is lit evenly by the last one. Without a geometry stage
// the last corner is GL's provoking vertex (once the first vertex provokes,
// the first normal lights it); the geometry stage names the last corner.
TEST_F(ProgramTest, SharedVertexFacesTakeTheLastCornersNormalFlat)
{
    struct Case
    {
        const char* name;
        const char* vertex;
        const char* geometry;
        const char* fragment;
        Pixel firstProvoking;
    };
    for (const Case& k : {Case{"faces", "ADS_face_shared.vert", "", "ADS_face.frag", {100, 80, 50}},
                          Case{"faces with lines", "ADS_line_face.vert", "ADS_line_face.geo", "ADS_line_face.frag",
                               {200, 160, 100}}})
    {
        SCOPED_TRACE(k.name);
        COGLShader s;
        build(s, k.vertex, k.geometry, k.fragment, "FLAT_NORMAL");
        for (const char* m : {"MVP", "ModelViewMatrix", "ViewMatrix"})
            setMat4(s, m, glm::mat4(1.0f));
        setMat3(s, "NormalMatrix", glm::mat3(1.0f));
        setInt(s, "lineTextureMap", 0);
        setInt(s, "meshTextureMap", 1);
        setInt(s, "lineMode", 1);
        setInt(s, "perVertex", 0);
        setInt(s, "numLights", 1);
        // Diffuse light only.
        setDirectionalLight(s, 1.0f, 0.0f);
        bindOn(1, colourTexture(200, 160, 100));

        // Corners lower left, lower right, top; the last faces the light,
        // the first stands at 60 degrees to it, the second across it.
        const std::vector<float> tri = {-0.9f, -0.9f, 0, 0.9f, -0.9f, 0, 0, 0.9f, 0};
        const std::vector<float> normals = {0.866f, 0, 0.5f, 1, 0, 0, 0, 0, 1};
        Mesh mesh(tri, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 3, normals, 3);
        glClear(GL_COLOR_BUFFER_BIT);
        mesh.draw(GL_TRIANGLES);
        // Near every corner and in the middle: the last corner's light.
        for (const auto& at : {std::array<int, 2>{8, 5}, {55, 5}, {32, 50}, {32, 25}})
            expectPixel(at[0], at[1], {200, 160, 100});

        glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
        glClear(GL_COLOR_BUFFER_BIT);
        mesh.draw(GL_TRIANGLES);
        glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
        for (const auto& at : {std::array<int, 2>{8, 5}, {55, 5}, {32, 50}, {32, 25}})
            expectPixel(at[0], at[1], k.firstProvoking);
    }
}

TEST_F(ProgramTest, PointsBecomeDiscsOfTheGivenSize)
{
    COGLShader s;
    build(s, "ADS_point", true);
    setMat4(s, "ModelViewMatrix", glm::mat4(1.0f));
    setMat4(s, "ProjectionMatrix", glm::mat4(1.0f));
    s.AddUniform(wxS("Size2"));
    glUniform1f(s.GetUniformLocation(wxS("Size2")), 0.25f);  // 8 pixels
    bindOn(0, colourTexture(0, 0, 153));
    Mesh mesh({0.015625f, 0.015625f, 0}, 3);
    mesh.draw(GL_POINTS);
    expectPixel(32, 32, {0, 0, 153});
    expectPixel(38, 32, {0, 0, 153});
    expectPixel(32, 26, {0, 0, 153});
    expectPixel(42, 32, kBackground);
    expectPixel(38, 38, kBackground);  // outside the disc, inside the square
}

TEST_F(ProgramTest, NormalsAreLinesFromFirstToSecondColour)
{
    COGLShader s;
    build(s, "ADS_normals", true);
    setMat4(s, "ModelViewMatrix", glm::mat4(1.0f));
    setMat4(s, "ProjectionMatrix", glm::mat4(1.0f));
    setMat3(s, "NormalMatrix", glm::mat3(1.0f));
    s.AddUniform(wxS("normLengthFaktor"));
    s.AddUniform(wxS("firstColour"));
    s.AddUniform(wxS("secondColour"));
    glUniform1f(s.GetUniformLocation(wxS("normLengthFaktor")), 1.0f);
    glUniform4f(s.GetUniformLocation(wxS("firstColour")), 0, 1, 0, 1);
    glUniform4f(s.GetUniformLocation(wxS("secondColour")), 0, 0, 1, 1);
    // Vertex at x = centre of pixel column 32, y = -0.5, normal up (length 3:
    // only its direction counts).
    Mesh mesh({0.015625f, -0.5f, 0}, 3, {0, 0}, 2, {0, 3, 0}, 3);
    mesh.draw(GL_POINTS);
    const Pixel low = pixelAt(32, 18), high = pixelAt(32, 46);
    EXPECT_GT(low.g, 150);
    EXPECT_LT(low.b, 100);
    EXPECT_GT(high.b, 150);
    EXPECT_LT(high.g, 100);
    expectPixel(32, 52, kBackground);  // the line ends at y = 0.5
    expectPixel(32, 10, kBackground);
    expectPixel(40, 32, kBackground);
}

TEST_F(ProgramTest, TextUsesCoverageAsAlpha)
{
    COGLShader s;
    build(s, "shaderTTF", false);
    setMat4(s, "MVP", glm::mat4(1.0f));
    setInt(s, "gSampler", 0);
    s.AddUniform(wxS("vColour"));
    glUniform4f(s.GetUniformLocation(wxS("vColour")), 1, 0, 0, 1);
    // Glyph texture: left half covered, right half empty.
    COGLTexture glyph;
    glyph.generate();
    const unsigned char coverage[2] = {255, 0};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glyph.upload(coverage, 2, 1, 8, GL_DEPTH_COMPONENT, false);
    glyph.setFiltering(0, 2);
    glyph.bind(0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Mesh mesh({-1, -1, 1, -1, -1, 1, 1, 1}, 2, {0, 0, 1, 0, 0, 1, 1, 1}, 2);
    mesh.draw(GL_TRIANGLE_STRIP);
    glDisable(GL_BLEND);
    expectPixel(10, 32, {255, 0, 0});
    expectPixel(54, 32, kBackground);
    glBindSampler(0, 0);
    glyph.release();
}

TEST_F(ProgramTest, TexturedLitTrianglesFaceTheViewer)
{
    COGLShader s;
    build(s, "shaderTriTexLight", false);
    setMat4(s, "MVP", glm::mat4(1.0f));
    setMat4(s, "ModelViewMatrix", glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -5)));
    setMat3(s, "NormalMatrix", glm::mat3(1.0f));
    bindOn(0, colourTexture(100, 150, 50));
    const std::vector<float> uv = {0, 0, 1, 0, 0, 1};
    Mesh facing(kCover, 3, uv, 2, {0, 0, 1, 0, 0, 1, 0, 0, 1}, 3);
    Mesh sideways(kCover, 3, uv, 2, {1, 0, 0, 1, 0, 0, 1, 0, 0}, 3);
    facing.draw(GL_TRIANGLES);
    const Pixel lit = pixelAt(32, 32);
    EXPECT_GE(lit.r, 100);
    EXPECT_GE(lit.g, 150);
    glClear(GL_COLOR_BUFFER_BIT);
    sideways.draw(GL_TRIANGLES);
    expectPixel(32, 32, {35, 53, 18}, 4);  // ambient share 0.35 only
}

TEST_F(ProgramTest, AnaglyphTakesRedFromLeftAndCyanFromRight)
{
    COGLShader s;
    build(s, "shaderAnaglSter", false);
    setMat4(s, "MVP", glm::mat4(1.0f));
    setInt(s, "leftTextureMap", 0);
    setInt(s, "rightTextureMap", 1);
    const GLuint left = colourTexture(200, 10, 20);
    const GLuint right = colourTexture(30, 150, 250);
    bindOn(0, left);
    bindOn(1, right);
    Mesh mesh(kCover, 3, {0, 0, 1, 0, 0, 1}, 2);
    mesh.draw(GL_TRIANGLES);
    expectPixel(32, 32, {200, 150, 250});
}
