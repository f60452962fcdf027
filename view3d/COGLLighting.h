#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <wx/arrstr.h>

#include "view3d/CLightSource.h"
#include "view3d/OGLIncludes.h"

class CBasicOpenGLWindow;
class COGLCamera;
class COGLShader;

// The lights of the 3D view. Hands the lights that are on to the lit
// faces-and-lines program (604) once per frame and camera, and answers the
// light panes and the project file, which add, change, list and remove
// lights. Once the canvas has set it up it always holds at least one light.
class COGLLighting
{
public:
    // Size of the light arrays of the lit program (MAX_LIGHTS in
    // Data/Shader/ADS_line_face.frag). Active lights beyond it are not
    // uploaded.
    static constexpr int kMaxShaderLights = 16;

    explicit COGLLighting(CBasicOpenGLWindow* canvas = nullptr);
    virtual ~COGLLighting();
    COGLLighting(const COGLLighting&) = delete;
    COGLLighting& operator=(const COGLLighting&) = delete;

    // Pass code 6 only: "numLights" and the uniforms of every active light,
    // numbered from 0 without gaps, into the canvas's program 604 (bound).
    void setUniforms(int pass, const COGLCamera& camera);
    // The same into a given program; answers the number of lights uploaded.
    int setUniforms(COGLShader& program, int pass, const COGLCamera& camera);

    // Whether a point light is among the lights setUniforms uploads (the
    // first kMaxShaderLights active ones): only point lights need the eye
    // position of a fragment.
    bool hasActivePointLight() const;

    // Light i, or null for an index outside the list.
    CLightSource* getLight(int i);
    int getLightCount() const { return static_cast<int>(lights.size()); }
    // Index of the first light of that name, -1 when there is none.
    int findLight(const std::string& name) const;
    // Removes light i when the list holds two or more lights and i is one
    // of them, then the canvas selects light i - 1 (0 for i = 0) with its
    // panes updated. The last light is never removed.
    void removeLight(int i);
    // The names in list order (UTF-8; bytes that are not UTF-8 as
    // Windows-1252).
    wxArrayString getLightNames() const;
    // Makes the name unique among the lights: unchanged when free, else the
    // name followed by the smallest free three-digit counter from 001.
    // Answers the counter (0 when the name was free).
    int makeUniqueLightName(std::string& name) const;

    // Light markers: three squares per light (never drawn by a view).
    void createBuffers();
    bool buildMarkerGeometry(const COGLCamera* camera);
    bool updateBuffers(const std::vector<glm::vec3>& positions, const std::vector<glm::vec2>& texCoords,
                       const std::vector<unsigned int>& indices);
    // Deletes the marker vertex array and buffers (context current).
    void deleteBuffers();
    GLuint getMarkerVertexArray() const { return m_markerVertexArray; }
    GLsizei getMarkerIndexCount() const { return m_markerIndexCount; }

    CBasicOpenGLWindow* canvas = nullptr;
    std::vector<CLightSource> lights;

private:
    GLuint m_markerVertexArray = 0;
    GLuint m_markerBuffers[3] = {0, 0, 0};
    GLsizei m_markerIndexCount = 0;
};
