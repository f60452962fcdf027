#pragma once
#include <glm/glm.hpp>

#include "view3d/COGLTexture.h"
#include "view3d/OGLIncludes.h"

class CBasicOpenGLWindow;
class COGLCamera;

// The position marker of the cross-section view: a black crosshair of two
// lines spanning the view (position mode) or a single vertical line (follow
// mode). Its position is kept in window pixels from the bottom-left corner,
// so it stays in place on screen while the section is zoomed or panned.
// The owner changes shown, frozen, verticalOnly and position directly.
class CCrSecPositionGizmo
{
public:
    CCrSecPositionGizmo();
    virtual ~CCrSecPositionGizmo();
    CCrSecPositionGizmo(const CCrSecPositionGizmo&) = delete;
    CCrSecPositionGizmo& operator=(const CCrSecPositionGizmo&) = delete;

    // Vertex array, three buffers and the black colour texture (context current).
    void initBuffers();
    // The two lines for the camera's width and height (context current).
    void updateBuffers(const COGLCamera& camera);
    // Draws the lines over everything in the camera's pixel frame.
    void draw(COGLCamera& camera);
    // Deletes the GL objects (context current).
    void deleteBuffers();

    // Line end points last uploaded: vertical (0,0)-(0,H), horizontal (0,0)-(W,0).
    float lineWidth() const { return m_lineWidth; }
    float lineHeight() const { return m_lineHeight; }
    GLuint getVertexArray() const { return m_vao; }

    CBasicOpenGLWindow* mainCanvas = nullptr;
    // Hidden until a position mode shows it: the canvas starts in mouse
    // mode 0, and a marker at (0, 0) would lie along the view's left and
    // bottom edges (and inside every exported image of another size).
    bool shown = false;
    bool frozen = false;
    bool verticalOnly = false;
    glm::vec3 position{0.0f, 0.0f, 0.0f};

private:
    GLuint m_vao = 0;
    GLuint m_buffers[3] = {0, 0, 0};
    COGLTexture m_colour;
    float m_lineWidth = 0.0f;
    float m_lineHeight = 0.0f;
};
