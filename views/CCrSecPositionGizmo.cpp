/*
 * Draws a vertical and, unless verticalOnly is set, a horizontal line across the view through a
 * position in pixels. initBuffers must come first, then updateBuffers, then draw. Both lines are
 * uploaded starting at the origin and shifted by a model matrix when drawn, so moving the marker
 * needs no upload, while a new view size needs updateBuffers again.
 */
#include "views/CCrSecPositionGizmo.h"

#include <glm/gtc/matrix_transform.hpp>

#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLCamera.h"
#include "view3d/GLBuffers.h"

CCrSecPositionGizmo::CCrSecPositionGizmo() = default;

// GL objects belong to the shared context; the owner deletes them with the
// context current (deleteBuffers), never here.
CCrSecPositionGizmo::~CCrSecPositionGizmo() = default;

void CCrSecPositionGizmo::initBuffers()
{
    if (m_vao == 0)
    {
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(3, m_buffers);
    }
    m_colour.generate();
    m_colour.createFromColour(0, 0, 0);
}

void CCrSecPositionGizmo::updateBuffers(const COGLCamera& camera)
{
    if (m_vao == 0)
        return;
    glGetError();
    m_lineWidth = static_cast<float>(camera.width);
    m_lineHeight = static_cast<float>(camera.height);
    const float positions[] = {0.0f, 0.0f, 0.0f, 0.0f, m_lineHeight, 0.0f,
                               0.0f, 0.0f, 0.0f, m_lineWidth, 0.0f, 0.0f};
    const float texCoords[] = {1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f};
    const unsigned int indices[] = {0, 1, 2, 3};

    // The vertex array records the attribute layout and the index buffer, so it must be bound
    // before the uploads; draw later binds nothing else for its geometry.
    glBindVertexArray(m_vao);
    uploadVertexAttribute(m_buffers[0], 0, 3, positions, sizeof(positions));
    uploadVertexAttribute(m_buffers[1], 1, 2, texCoords, sizeof(texCoords));
    uploadIndices(m_buffers[2], indices, sizeof(indices));
    glBindVertexArray(0);
}

void CCrSecPositionGizmo::draw(COGLCamera& camera)
{
    if (!shown || m_vao == 0 || !mainCanvas)
        return;
    // The lines lie over everything; the depth function is left so.
    glDepthFunc(GL_ALWAYS);

    // The passed camera is changed: its matrices are set for this marker, and fixedView ends up
    // false whatever it was before.
    camera.fixedView = true;
    camera.computeProjection(true, true);
    camera.computeViewMatrix(true, true);

    glBindVertexArray(m_vao);
    mainCanvas->useShader(CBasicOpenGLWindow::PROGRAM_FLAT);
    m_colour.bind(0);

    // The vertical line takes only x: in an 800 x 600 view, x = 200 puts it from (200, 0) to (200,
    // 600).
    camera.computeModelMatrix(position.x, 0.0f, 0.0f, false, false);
    mainCanvas->setFlatShaderMVP(camera.projection * camera.view * camera.model);
    glDrawElements(GL_LINES, 2, GL_UNSIGNED_INT, nullptr);

    if (!verticalOnly)
    {
        camera.computeModelMatrix(0.0f, position.y, 0.0f, false, false);
        mainCanvas->setFlatShaderMVP(camera.projection * camera.view * camera.model);
        // The last argument is a byte offset into the index buffer: two 4-byte indices are
        // skipped, so drawing starts at byte 8 with vertices 2 and 3.
        glDrawElements(GL_LINES, 2, GL_UNSIGNED_INT, reinterpret_cast<const void*>(2 * sizeof(unsigned int)));
    }

    glBindTexture(GL_TEXTURE_2D, 0);
    glBindSampler(0, 0);
    glBindVertexArray(0);
    mainCanvas->unuseShader(CBasicOpenGLWindow::PROGRAM_FLAT);
    camera.fixedView = false;
}

void CCrSecPositionGizmo::deleteBuffers()
{
    deleteVertexArray(m_vao, m_buffers);
    m_colour.release();
}
