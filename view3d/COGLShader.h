#pragma once
#include <map>

#include <wx/string.h>

#include "view3d/OGLIncludes.h"

// One GLSL program: up to three compiled stages (vertex, optional geometry,
// fragment), linked once, with name-to-location tables for the attributes and
// uniforms registered after linking. Owns its program object (move-only);
// construction makes no GL call.
class COGLShader
{
public:
    COGLShader();
    ~COGLShader();
    COGLShader(const COGLShader&) = delete;
    COGLShader& operator=(const COGLShader&) = delete;
    COGLShader(COGLShader&& other) noexcept;
    COGLShader& operator=(COGLShader&& other) noexcept;

    // Compiles the file's text as one stage, with its #include lines
    // replaced by the files they name beside it (see expandShaderSource);
    // a macro name given as define is defined after the first line (the
    // #version line), for files that build more than one variant. False,
    // without a message, when the file cannot be read; false with "Compile
    // log loading: " and the reason logged when an included file cannot be;
    // otherwise what LoadFromString answers.
    bool LoadFromFile(GLenum stageType, const wxString& path, const char* define = nullptr);
    // Compiles one stage (GL_VERTEX_SHADER, GL_GEOMETRY_SHADER or
    // GL_FRAGMENT_SHADER). A compile error is logged as "Compile log loading: "
    // with GL's log. A fourth stage is refused. True when stored.
    bool LoadFromString(GLenum stageType, const wxString& source);
    // Links the stored stages into the program; a link failure is shown as
    // "Compile log: " with GL's log. The stage objects are deleted afterwards.
    void CreateAndLink();

    void Use();
    void Unuse();

    void AddAttribute(const wxString& name);
    void AddUniform(const wxString& name);
    // Location registered for the name; -1 (ignored by GL) for a name never
    // registered.
    GLint GetUniformLocation(const wxString& name) const;
    GLint GetAttributeLocation(const wxString& name) const;
    // Asks GL for prefix[index].member, e.g. Light[0].Position.
    GLint GetArrayUniformLocation(const wxString& prefix, int index, const wxString& member) const;
    // Asks GL for prefix[index].
    GLint GetArrayUniformLocation(const wxString& prefix, int index) const;

    // Deletes the program (the context must be current) and forgets the names.
    void release();

    GLuint getProgram() const { return m_program; }
    int getStageCount() const { return m_stageCount; }
    GLuint getStage(int slot) const { return (slot >= 0 && slot < 3) ? m_stages[slot] : 0; }

private:
    GLuint m_program = 0;
    int m_stageCount = 0;
    GLuint m_stages[3] = {0, 0, 0};
    std::map<wxString, GLint> m_attributes;
    std::map<wxString, GLint> m_uniforms;
};
