#pragma once
#include <glm/glm.hpp>
#include <wx/string.h>

#include "view3d/COGLTexture.h"
#include "view3d/OGLIncludes.h"

class CBasicOpenGLWindow;
class CConfiguration;
class COGLCamera;

// A sphere mesh read from "geosphere.obj", drawn as a solid one-coloured
// ball shaded per triangle (program 602) at any point with any size.
class CGeoSphere
{
public:
    CGeoSphere();
    virtual ~CGeoSphere();
    CGeoSphere(const CGeoSphere&) = delete;
    CGeoSphere& operator=(const CGeoSphere&) = delete;

    // Creates the GL objects, colours the ball red and reads the model from
    // the settings' geometry folder. A missing or unreadable model leaves the
    // triangle count 0 (nothing is drawn). Answers whether a model was read.
    bool loadMesh();
    bool loadMeshFrom(const wxString& path);
    void setColour(int red, int green, int blue);
    // Draws the ball centred at point (y multiplied by the camera's
    // exaggeration) with radius size times the model's radius.
    void draw(COGLCamera* camera, const glm::vec3& point, float size);
    void createBuffers();
    void deleteBuffers();

    int getTriangleCount() const { return m_triangleCount; }
    GLuint getColourTexture() const { return m_texture.getTexture(); }

    CBasicOpenGLWindow* canvas = nullptr;
    CConfiguration* settings = nullptr;

protected:
    GLuint m_vao = 0;
    GLuint m_buffers[4] = {0, 0, 0, 0};
    COGLTexture m_texture;
    int m_triangleCount = 0;
};
