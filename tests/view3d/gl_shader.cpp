// COGLShader in a real 3.2 core context: stages, linking, failure texts,
// name tables, array uniforms, and the shipped programs of the shader folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "../support/GLTestWindow.h"
#include "../support/ModalAnswerer.h"
#include "../support/TestLog.h"
#include "view3d/COGLShader.h"
#include "../support/ScratchDir.h"
#include "model/WxUtf8.h"

namespace
{
// The explicit location pins pos to attribute 0, so a test can expect exactly 0 instead of
// whatever the linker would choose. GLSL 1.50 has no such layout qualifier for vertex inputs by
// itself, hence the extension line.
const char* kVert = "#version 150 core\n"
                    "#extension GL_ARB_explicit_attrib_location : require\n"
                    "layout(location = 0) in vec3 pos;\n"
                    "uniform mat4 MVP;\n"
                    "void main() { gl_Position = MVP * vec4(pos, 1.0); }\n";
// The uniform named unused is declared but never read, so the linker may drop it and its location
// becomes -1. colour feeds the output and therefore stays active. The name lookups below depend on
// this difference.
const char* kFrag = "#version 150 core\n"
                    "uniform vec4 colour;\n"
                    "uniform float unused;\n"
                    "out vec4 frag;\n"
                    "void main() { frag = colour; }\n";

// Created on the first call and then shared by the tests of this file. It is never deleted, so no
// window or context is torn down during static destruction.
GLTestWindow& window()
{
    static GLTestWindow* win = new GLTestWindow(64, 64);
    return *win;
}

class ShaderTest : public testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can call GL without
    // checking the window again. The context is made current each time because another window may
    // have taken it, and the log is cleared so that error counts start at zero for each test.
    void SetUp() override
    {
        ASSERT_TRUE(window().ok());
        window().makeCurrent();
        TestLog::instance().clear();
    }
};
} // namespace

TEST_F(ShaderTest, TwoStagesLinkAndNamesResolve)
{
    COGLShader s;
    // Loading stages does not need a program: the name is still 0 here and becomes nonzero only
    // through CreateAndLink.
    EXPECT_EQ(s.getProgram(), 0u);
    ASSERT_TRUE(s.LoadFromString(GL_VERTEX_SHADER, toWx(kVert)));
    ASSERT_TRUE(s.LoadFromString(GL_FRAGMENT_SHADER, toWx(kFrag)));
    EXPECT_EQ(s.getStageCount(), 2);
    EXPECT_NE(s.getStage(0), 0u);
    EXPECT_NE(s.getStage(1), 0u);
    // Only indices 0 and 1 are filled after two loads; asking for index 2 yields 0, the value GL
    // never uses for a shader.
    EXPECT_EQ(s.getStage(2), 0u);

    // A link failure is shown in a message box, so the answerer has to exist before CreateAndLink.
    // An empty seen() then means that no box appeared.
    ModalAnswerer answer;
    s.CreateAndLink();
    EXPECT_TRUE(answer.seen().empty());
    ASSERT_NE(s.getProgram(), 0u);
    GLint status = 0;
    glGetProgramiv(s.getProgram(), GL_LINK_STATUS, &status);
    EXPECT_EQ(status, GL_TRUE);
    GLint attached = 0;
    glGetProgramiv(s.getProgram(), GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(attached, 0);  // stages are deleted once linked

    s.Use();
    // Names are registered after linking because GL assigns attribute and uniform locations at
    // link time.
    s.AddAttribute(wxS("pos"));
    s.AddUniform(wxS("MVP"));
    s.AddUniform(wxS("colour"));
    s.AddUniform(wxS("unused"));  // removed by the linker: GL reports -1
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), s.getProgram());
    EXPECT_EQ(s.GetAttributeLocation(wxS("pos")), 0);
    EXPECT_GE(s.GetUniformLocation(wxS("MVP")), 0);
    EXPECT_GE(s.GetUniformLocation(wxS("colour")), 0);
    EXPECT_NE(s.GetUniformLocation(wxS("MVP")), s.GetUniformLocation(wxS("colour")));
    EXPECT_EQ(s.GetUniformLocation(wxS("unused")), -1);
    // Never registered: -1, which GL ignores, and still -1 when asked again.
    EXPECT_EQ(s.GetUniformLocation(wxS("neverAdded")), -1);
    EXPECT_EQ(s.GetUniformLocation(wxS("neverAdded")), -1);
    EXPECT_EQ(s.GetAttributeLocation(wxS("nothing")), -1);
    // This has to run while the program is in use: GL ignores location -1 silently only then,
    // whereas glUniform1f without a current program raises GL_INVALID_OPERATION and would fail the
    // next check.
    glUniform1f(s.GetUniformLocation(wxS("neverAdded")), 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    s.Unuse();
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(TestLog::instance().errorCount(), 0u);
}

TEST_F(ShaderTest, CompileErrorIsLoggedAndStageLeftOut)
{
    COGLShader s;
    // The undeclared identifier breaks compilation, and its odd spelling gives the log search
    // below something that can only come from GL's own message.
    EXPECT_FALSE(s.LoadFromString(GL_VERTEX_SHADER, wxS("#version 150 core\nvoid main() { nonsense; }\n")));
    // A failed compile takes up no slot: the count stays 0 and index 0 still gives 0.
    EXPECT_EQ(s.getStageCount(), 0);
    EXPECT_EQ(s.getStage(0), 0u);
    ASSERT_TRUE(TestLog::instance().contains("Compile log loading: ")) << TestLog::instance().dump();
    // The text is followed directly by GL's log, which names the fault.
    EXPECT_TRUE(TestLog::instance().contains("nonsense")) << TestLog::instance().dump();
}

TEST_F(ShaderTest, LinkFailureShowsCompileLogMessage)
{
    COGLShader s;
    ASSERT_TRUE(s.LoadFromString(GL_VERTEX_SHADER, toWx(kVert)));
    // A prototype without a body is valid for the compiler, so this load succeeds. The missing
    // definition is noticed only when the stages are linked, which moves the failure to
    // CreateAndLink.
    ASSERT_TRUE(s.LoadFromString(GL_FRAGMENT_SHADER, wxS("#version 150 core\n")
                                                     wxS("out vec4 frag;\n")
                                                     wxS("vec4 missingFunction();\n")
                                                     wxS("void main() { frag = missingFunction(); }\n")));
    ModalAnswerer answer;
    s.CreateAndLink();
    // Fatal on purpose of indexing: with no recorded box, answer.seen()[0] below would read past
    // the end.
    ASSERT_EQ(answer.seen().size(), 1u);
    EXPECT_EQ(answer.seen()[0].title, "Message");
    // rfind with position 0 can match only at the very start, so 0 means that the message begins
    // with this prefix. Text found later in the message would give npos.
    EXPECT_EQ(answer.seen()[0].message.rfind("Compile log: ", 0), 0u) << answer.seen()[0].message;
    // The prefix is 13 characters long, so anything longer shows that GL's link log was appended
    // to it.
    EXPECT_GT(answer.seen()[0].message.size(), std::string("Compile log: ").size());
    // The program name stays and can be selected.
    EXPECT_NE(s.getProgram(), 0u);
}

TEST_F(ShaderTest, FourthStageIsRefused)
{
    COGLShader s;
    ASSERT_TRUE(s.LoadFromString(GL_VERTEX_SHADER, toWx(kVert)));
    ASSERT_TRUE(s.LoadFromString(GL_FRAGMENT_SHADER, toWx(kFrag)));
    // A second fragment stage is accepted, so the refusal below depends on the number of stages,
    // with three as the limit, and not on their types. Nothing is linked here, so the two main
    // functions in the fragment stages never meet.
    ASSERT_TRUE(s.LoadFromString(GL_FRAGMENT_SHADER, toWx(kFrag)));
    EXPECT_FALSE(s.LoadFromString(GL_VERTEX_SHADER, toWx(kVert)));
    EXPECT_EQ(s.getStageCount(), 3);
}

TEST_F(ShaderTest, MissingFileIsSkippedQuietly)
{
    const wxString dir = toWx(test_scratch::dir());
    {
        // Each stream is a temporary that is flushed and closed at the end of its statement, so
        // the files are complete before LoadFromFile reads them. The names are appended directly
        // to dir, which must therefore end in a separator.
        std::ofstream(toUtf8(dir) + "orvex_t.vert") << kVert;
        std::ofstream(toUtf8(dir) + "orvex_t.frag") << kFrag;
    }
    COGLShader s;
    EXPECT_TRUE(s.LoadFromFile(GL_VERTEX_SHADER, dir + wxS("orvex_t.vert")));
    // An absent file returns false but adds no stage and logs no error, unlike a compile error. A
    // program can thus be tried with an optional geometry stage and still link from the other two.
    EXPECT_FALSE(s.LoadFromFile(GL_GEOMETRY_SHADER, dir + wxS("orvex_no_such.geo")));
    EXPECT_TRUE(s.LoadFromFile(GL_FRAGMENT_SHADER, dir + wxS("orvex_t.frag")));
    EXPECT_EQ(s.getStageCount(), 2);
    EXPECT_EQ(TestLog::instance().errorCount(), 0u);
    ModalAnswerer answer;
    s.CreateAndLink();
    EXPECT_TRUE(answer.seen().empty());
    GLint status = 0;
    glGetProgramiv(s.getProgram(), GL_LINK_STATUS, &status);
    EXPECT_EQ(status, GL_TRUE);
}

// A stage takes in the files its #include lines name beside it; one whose
// include is missing is left out with the reason logged.
TEST_F(ShaderTest, IncludedFilesComeFromBesideTheStage)
{
    const std::string dir = test_scratch::dir();
    {
        std::ofstream(dir + "orvex_colour.glsl") << "uniform vec4 colour;\nvec4 shown() { return colour; }\n";
        // The include line follows #version because GLSL requires that directive before everything
        // else. main calls shown(), which only the included file defines, so the stage compiles
        // only if the text was really inserted.
        std::ofstream(dir + "orvex_inc.frag") << "#version 150 core\n#include \"orvex_colour.glsl\"\n"
                                                 "out vec4 frag;\nvoid main() { frag = shown(); }\n";
        std::ofstream(dir + "orvex_bad_inc.frag") << "#version 150 core\n#include \"orvex_gone.glsl\"\n";
    }
    COGLShader s;
    ASSERT_TRUE(s.LoadFromString(GL_VERTEX_SHADER, toWx(kVert)));
    // The broken stage is loaded first, and the same object later takes the good one and links.
    // This shows that a failed include leaves nothing behind that disturbs the next load.
    EXPECT_FALSE(s.LoadFromFile(GL_FRAGMENT_SHADER, toWx(dir + "orvex_bad_inc.frag")));
    EXPECT_EQ(s.getStageCount(), 1);
    ASSERT_EQ(TestLog::instance().errorCount(), 1u);
    EXPECT_NE(TestLog::instance().dump().find("Compile log loading: "), std::string::npos);
    EXPECT_NE(TestLog::instance().dump().find("orvex_gone.glsl"), std::string::npos);

    EXPECT_TRUE(s.LoadFromFile(GL_FRAGMENT_SHADER, toWx(dir + "orvex_inc.frag")));
    ModalAnswerer answer;
    s.CreateAndLink();
    EXPECT_TRUE(answer.seen().empty());
    s.AddUniform(wxS("colour"));
    EXPECT_GE(s.GetUniformLocation(wxS("colour")), 0);
}

TEST_F(ShaderTest, ArrayUniformNamesAskGl)
{
    COGLShader s;
    ASSERT_TRUE(s.LoadFromString(GL_VERTEX_SHADER, toWx(kVert)));
    // Only elements that main reads are certain to stay active, so the shader uses
    // Light[10].Position, Light[0].Multiplier and weights[2], the ones the checks below ask for.
    ASSERT_TRUE(s.LoadFromString(GL_FRAGMENT_SHADER, wxS("#version 150 core\n")
                                                     wxS("struct L { vec4 Position; float Multiplier; };\n")
                                                     wxS("uniform L Light[11];\n")
                                                     wxS("uniform float weights[3];\n")
                                                     wxS("out vec4 frag;\n")
                                                     wxS("void main() { frag = Light[10].Position * Light[0].Multiplier")
                                                     wxS(" * weights[2]; }\n")));
    s.CreateAndLink();
    s.Use();
    // No AddUniform call comes before this. Index 10 and member Position must form the GL name
    // "Light[10].Position", which the comparison below looks up directly.
    const GLint loc = s.GetArrayUniformLocation(wxS("Light"), 10, wxS("Position"));
    // The equality below would also hold if both lookups gave -1, so a valid location is required
    // separately.
    EXPECT_GE(loc, 0);
    EXPECT_EQ(loc, glGetUniformLocation(s.getProgram(), "Light[10].Position"));
    EXPECT_GE(s.GetArrayUniformLocation(wxS("Light"), 0, wxS("Multiplier")), 0);
    // Light has 11 elements, 0 to 10, so index 11 is one past the end and GL answers -1.
    EXPECT_EQ(s.GetArrayUniformLocation(wxS("Light"), 11, wxS("Position")), -1);
    // Without a member argument the name ends at the bracket, as in "weights[2]".
    EXPECT_EQ(s.GetArrayUniformLocation(wxS("weights"), 2), glGetUniformLocation(s.getProgram(), "weights[2]"));
    EXPECT_GE(s.GetArrayUniformLocation(wxS("weights"), 2), 0);
    s.Unuse();
}

// The programs of the 3D view, built from the shipped sources.
TEST_F(ShaderTest, ShippedProgramsCompileLinkAndOfferTheirNames)
{
    // One program with its stages in load order and the names it must offer. An empty attribute
    // list, as in the first entry, simply skips that check.
    struct Program
    {
        std::vector<std::pair<GLenum, const char*>> files;
        std::vector<const char*> attributes;
        std::vector<const char*> uniforms;
    };
    const Program programs[] = {
        {{{GL_VERTEX_SHADER, "shaderTTF.vert"}, {GL_FRAGMENT_SHADER, "shaderTTF.frag"}}, {}, {"MVP", "gSampler", "vColour"}},
        {{{GL_VERTEX_SHADER, "shaderTriTexFlat.vert"}, {GL_FRAGMENT_SHADER, "shaderTriTexFlat.frag"}},
         {"vVertex", "vUV"},
         {"MVP"}},
        {{{GL_VERTEX_SHADER, "shaderTriTexLight.vert"}, {GL_FRAGMENT_SHADER, "shaderTriTexLight.frag"}},
         {"VertexPosition", "VertexTexCoord", "VertexNormal"},
         {"MVP", "NormalMatrix", "ModelViewMatrix"}},
        {{{GL_VERTEX_SHADER, "shaderAnaglSter.vert"}, {GL_FRAGMENT_SHADER, "shaderAnaglSter.frag"}},
         {"vVertex", "vUV"},
         {"MVP", "leftTextureMap", "rightTextureMap"}},
        {{{GL_VERTEX_SHADER, "ADS_line_face.vert"},
          {GL_GEOMETRY_SHADER, "ADS_line_face.geo"},
          {GL_FRAGMENT_SHADER, "ADS_line_face.frag"}},
         {"VertexPosition", "VertexTexCoord", "VertexNormal"},
         {"ModelViewMatrix", "NormalMatrix", "ViewMatrix", "MVP", "numLights", "lineMode", "perVertex",
          "lineTextureMap", "meshTextureMap"}},
        {{{GL_VERTEX_SHADER, "ADS_point.vert"}, {GL_GEOMETRY_SHADER, "ADS_point.geo"}, {GL_FRAGMENT_SHADER, "ADS_point.frag"}},
         {"VertexPosition"},
         {"ModelViewMatrix", "ProjectionMatrix", "Size2"}},
        {{{GL_VERTEX_SHADER, "ADS_normals.vert"},
          {GL_GEOMETRY_SHADER, "ADS_normals.geo"},
          {GL_FRAGMENT_SHADER, "ADS_normals.frag"}},
         {"VertexPosition", "VertexNormal"},
         {"ModelViewMatrix", "ProjectionMatrix", "NormalMatrix", "normLengthFaktor", "firstColour", "secondColour"}},
    };
    ModalAnswerer answer;
    for (const Program& p : programs)
    {
        // Adds the first stage's file name to failures inside this pass, since the same checks run
        // for each program.
        SCOPED_TRACE(p.files.front().second);
        COGLShader s;
        for (const auto& f : p.files)
            EXPECT_TRUE(s.LoadFromFile(f.first, wxString(wxS("Data/Shader/")) + toWx(f.second))) << f.second;
        s.CreateAndLink();
        s.Use();
        for (const char* a : p.attributes)
        {
            s.AddAttribute(toWx(a));
            // A name must be active, not merely declared. If a shipped shader stops using one of
            // these inputs, the linker may drop it and this fails although the declaration is
            // still there.
            EXPECT_GE(s.GetAttributeLocation(toWx(a)), 0) << a;
        }
        for (const char* u : p.uniforms)
        {
            s.AddUniform(toWx(u));
            EXPECT_GE(s.GetUniformLocation(toWx(u)), 0) << u;
        }
        s.Unuse();
    }
    EXPECT_TRUE(answer.seen().empty());
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
    // GL keeps an error flag until it is read, so one query after the loop also catches errors
    // raised by earlier programs.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
