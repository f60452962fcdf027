/*
 * Turns GLSL text into a linked program and hands out attribute and uniform locations by name.
 * LoadFromFile expands a file's text and passes it to LoadFromString, which parks each compiled
 * stage in m_stages until CreateAndLink attaches, links and deletes them. AddAttribute and
 * AddUniform query the linked program, so they come after CreateAndLink; the plain getters then
 * read the maps without a GL call. Everything that loads, links or queries GL needs a current
 * context.
 */
#include "view3d/COGLShader.h"

#include <utility>
#include <vector>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "model/files/TextFile.h"
#include "view3d/ShaderSource.h"
#include "model/WxUtf8.h"

COGLShader::COGLShader() = default;

COGLShader::~COGLShader()
{
    // Zero names are skipped, so an object never loaded or already moved from is destroyed without
    // a GL call.
    release();
}

COGLShader::COGLShader(COGLShader&& other) noexcept
    : m_program(other.m_program),
      m_stageCount(other.m_stageCount),
      m_attributes(std::move(other.m_attributes)),
      m_uniforms(std::move(other.m_uniforms))
{
    for (int i = 0; i < 3; ++i)
    {
        m_stages[i] = other.m_stages[i];
        other.m_stages[i] = 0;
    }
    // The source must forget its names: its destructor would otherwise delete the program this
    // object now owns.
    other.m_program = 0;
    other.m_stageCount = 0;
}

COGLShader& COGLShader::operator=(COGLShader&& other) noexcept
{
    // Without this test a self-assignment would release the program and then copy the zeros left
    // behind.
    if (this != &other)
    {
        release();
        m_program = other.m_program;
        m_stageCount = other.m_stageCount;
        for (int i = 0; i < 3; ++i)
        {
            m_stages[i] = other.m_stages[i];
            other.m_stages[i] = 0;
        }
        m_attributes = std::move(other.m_attributes);
        m_uniforms = std::move(other.m_uniforms);
        other.m_program = 0;
        other.m_stageCount = 0;
    }
    return *this;
}

bool COGLShader::LoadFromFile(GLenum stageType, const wxString& path, const char* define)
{
    wxString source;
    if (!readTextFile(path, source))
        return false;
    // The trailing separator is kept so that an included name can simply be appended:
    // "shaders/a.vert" gives "shaders/".
    const wxString folder = wxFileName(path).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    wxString error;
    if (!expandShaderSource(
            source, define,
            [&folder](const wxString& name, wxString& text) { return readTextFile(folder + name, text); }, error))
    {
        // The text is passed as an argument, not as the format, so a percent sign in a path is
        // printed as it stands.
        wxLogError(wxS("%s"), wxString(wxS("Compile log loading: ")) + path + wxS(": ") + error);
        return false;
    }
    return LoadFromString(stageType, source);
}

bool COGLShader::LoadFromString(GLenum stageType, const wxString& source)
{
    // The slots hold one vertex, one geometry and one fragment stage.
    if (m_stageCount >= 3)
    {
        wxLogError(_("A shader program holds at most three stages; another stage was refused."));
        return false;
    }
    GLuint shader = glCreateShader(stageType);
    if (shader == 0)
        return false;
    const std::string text = toUtf8(source);
    const char* ptr = text.c_str();
    // The null length means the text is zero-terminated. GL copies it here, so the local string
    // may go afterwards.
    glShaderSource(shader, 1, &ptr, nullptr);
    glCompileShader(shader);

    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
    {
        // Slots fill in loading order, not by stage type, and only a stage that compiled takes
        // one.
        m_stages[m_stageCount++] = shader;
        return true;
    }

    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the log terminated: a length of 120 gives 121 bytes, a length of 0 an
    // empty text.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    if (length > 0)
        glGetShaderInfoLog(shader, length, nullptr, log.data());
    wxLogError(wxS("%s"), wxString(wxS("Compile log loading: ")) + toWx(log.data()));
    glDeleteShader(shader);
    return false;
}

void COGLShader::CreateAndLink()
{
    if (m_program != 0)
        glDeleteProgram(m_program);
    m_program = glCreateProgram();
    for (GLuint stage : m_stages)
    {
        if (stage != 0)
            glAttachShader(m_program, stage);
    }
    glLinkProgram(m_program);

    GLint status = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    // A failed link is only reported. m_program keeps its nonzero name, so getProgram does not
    // tell whether linking worked.
    if (status != GL_TRUE)
    {
        GLint length = 0;
        glGetProgramiv(m_program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
        if (length > 0)
            glGetProgramInfoLog(m_program, length, nullptr, log.data());
        wxMessageBox(wxString(wxS("Compile log: ")) + toWx(log.data()), wxS("Message"), wxOK | wxCENTRE);
    }

    for (GLuint& stage : m_stages)
    {
        if (stage != 0)
        {
            // A shader still attached would only be marked for deletion; detached, it goes at
            // once. The linked program does not need it any more.
            if (m_program != 0)
                glDetachShader(m_program, stage);
            glDeleteShader(stage);
            // The name is free for GL to hand out again: forget it.
            stage = 0;
        }
    }
}

void COGLShader::Use()
{
    glUseProgram(m_program);
}

void COGLShader::Unuse()
{
    glUseProgram(0);
}

void COGLShader::AddAttribute(const wxString& name)
{
    // GL answers -1 for a name the linked program does not use, and that is stored like any
    // location.
    m_attributes[name] = glGetAttribLocation(m_program, toUtf8(name).c_str());
}

void COGLShader::AddUniform(const wxString& name)
{
    m_uniforms[name] = glGetUniformLocation(m_program, toUtf8(name).c_str());
}

GLint COGLShader::GetUniformLocation(const wxString& name) const
{
    // Looked up with find because operator[] would insert a 0 for an unknown name, and 0 is a
    // valid location.
    auto it = m_uniforms.find(name);
    return it == m_uniforms.end() ? -1 : it->second;
}

GLint COGLShader::GetAttributeLocation(const wxString& name) const
{
    auto it = m_attributes.find(name);
    return it == m_attributes.end() ? -1 : it->second;
}

GLint COGLShader::GetArrayUniformLocation(const wxString& prefix, int index, const wxString& member) const
{
    const wxString name = prefix + wxString::Format(wxS("[%d]"), index) + wxS(".") + member;
    return glGetUniformLocation(m_program, toUtf8(name).c_str());
}

GLint COGLShader::GetArrayUniformLocation(const wxString& prefix, int index) const
{
    const wxString name = prefix + wxString::Format(wxS("[%d]"), index);
    return glGetUniformLocation(m_program, toUtf8(name).c_str());
}

void COGLShader::release()
{
    m_attributes.clear();
    m_uniforms.clear();
    for (GLuint& stage : m_stages)
    {
        // GLEW's entry points are null until it is initialised, hence the test of the function
        // itself before the call.
        if (stage != 0 && glDeleteShader)
            glDeleteShader(stage);
        stage = 0;
    }
    if (m_program != 0 && glDeleteProgram)
        glDeleteProgram(m_program);
    m_program = 0;
}
