/*
 * Draws three short coloured axis lines and their letters in a corner of the 3D view.
 * buildGeometry uploads the line ends, then has loadSettings take the corner and colours, which
 * reach the axis textures through setAxisColour. draw works out the corner point from the viewport
 * size, draws each line with its own texture and places the letters from the same point and the
 * stored colours. buildGeometry needs a current GL context and has to run before draw, because it
 * fills the buffers.
 */
#include "view3d/CStandardCoordSysGizmo.h"
#include "view3d/GLBuffers.h"

#include <wx/colour.h>

#include "model/CConfiguration.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLCamera.h"
#include "view3d/COGLTextRenderer.h"

CStandardCoordSysGizmo::CStandardCoordSysGizmo(CBasicOpenGLWindow* canvas) : m_canvas(canvas)
{
    // The GL objects need a current context; without one (GLEW not started)
    // buildGeometry creates them.
    if (glGenVertexArrays != nullptr)
    {
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(3, m_buffers);
    }
}

CStandardCoordSysGizmo::~CStandardCoordSysGizmo()
{
    // Without GL entry points (no context was ever made) nothing was created.
    if (glDeleteVertexArrays != nullptr)
        deleteVertexArray(m_vao, m_buffers);
}

glm::vec2 CStandardCoordSysGizmo::cornerCentre(int corner, int width, int height, float s, int f)
{
    // The margin of 1.5 axis lengths leaves room for an axis of length s whichever way it is
    // turned. With an 800 x 600 view, s = 20 and f = 14, TopLeft gives (-370, 256) and BottomRight
    // (355, -270).
    const float halfW = static_cast<float>(width) / 2.0f;
    const float halfH = static_cast<float>(height) / 2.0f;
    switch (corner)
    {
    case TopLeft:
        return {1.5f * s - halfW, halfH - 1.5f * s - static_cast<float>(f)};
    case TopRight:
        return {halfW - 1.5f * s - 15.0f, halfH - 1.5f * s - static_cast<float>(f)};
    case BottomRight:
        return {halfW - 1.5f * s - 15.0f, 1.5f * s - halfH};
    case BottomLeft:
    default:
        return {1.5f * s - halfW, 1.5f * s - halfH};
    }
}

void CStandardCoordSysGizmo::geometry(float s, float p[18], float t[12])
{
    // Each line starts a tenth of its length out, leaving a gap at the centre: for s = 20 it runs
    // from 2 to 20. The z line points to negative z, and draw puts its letter at that same end.
    const float pos[18] = {0, 0, -0.1f * s, 0, 0, -s, 0.1f * s, 0, 0, s, 0, 0, 0, 0.1f * s, 0, 0, s, 0};
    // Both ends of a line share one texture coordinate, so its colour is the same along its
    // length.
    const float tex[12] = {1, 0, 1, 0, 0, 0.5f, 0, 0.5f, 1, 1, 1, 1};
    for (int i = 0; i < 18; ++i)
        p[i] = pos[i];
    for (int i = 0; i < 12; ++i)
        t[i] = tex[i];
}

void CStandardCoordSysGizmo::buildGeometry()
{
    float pos[18], tex[12];
    geometry(m_size, pos, tex);
    const unsigned int idx[6] = {0, 1, 2, 3, 4, 5};
    if (m_vao == 0)
    {
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(3, m_buffers);
    }
    // The vertex array is bound first because it records the attribute pointers and the element
    // buffer set by the uploads.
    glBindVertexArray(m_vao);
    uploadVertexAttribute(m_buffers[0], 0, 3, pos, sizeof(pos));
    uploadVertexAttribute(m_buffers[1], 1, 2, tex, sizeof(tex));
    uploadIndices(m_buffers[2], idx, sizeof(idx));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // The textures get their names before the settings are loaded, since setAxisColour skips a
    // texture whose name is 0.
    for (COGLTexture& t : m_textures)
        t.generate();
    loadSettings();
}

void CStandardCoordSysGizmo::loadSettings()
{
    if (settings)
    {
        setCorner(settings->vwpPos);
        const wxString texts[3] = {settings->xAxisColour, settings->yAxisColour, settings->zAxisColour};
        for (int axis = 0; axis < 3; ++axis)
        {
            wxColour c;
            // A text that wxColour cannot parse leaves that axis with the colour it had.
            if (c.Set(texts[axis]))
            {
                m_colours[axis][0] = c.Red();
                m_colours[axis][1] = c.Green();
                m_colours[axis][2] = c.Blue();
            }
        }
    }
    // Runs without settings too, so that the default colours reach the textures.
    for (int axis = 0; axis < 3; ++axis)
        setAxisColour(axis, m_colours[axis][0], m_colours[axis][1], m_colours[axis][2]);
}

void CStandardCoordSysGizmo::setAxisColour(int axis, int red, int green, int blue)
{
    m_colours[axis][0] = red;
    m_colours[axis][1] = green;
    m_colours[axis][2] = blue;
    if (m_textures[axis].getTexture() != 0)
        m_textures[axis].createFromColour(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                                          static_cast<unsigned char>(blue));
}

void CStandardCoordSysGizmo::setXAxisColour(int r, int g, int b) { setAxisColour(0, r, g, b); }
void CStandardCoordSysGizmo::setYAxisColour(int r, int g, int b) { setAxisColour(1, r, g, b); }
void CStandardCoordSysGizmo::setZAxisColour(int r, int g, int b) { setAxisColour(2, r, g, b); }

void CStandardCoordSysGizmo::getAxisColour(int axis, int& red, int& green, int& blue) const
{
    red = green = blue = 0;
    if (axis < 0 || axis > 2)
        return;
    red = m_colours[axis][0];
    green = m_colours[axis][1];
    blue = m_colours[axis][2];
}

void CStandardCoordSysGizmo::setCorner(int code)
{
    if (code >= TopLeft && code <= BottomRight)
    {
        m_corner = code;
        m_shown = true;
    }
    else if (code == NotShown)
    {
        m_corner = NotShown;
        m_shown = false;
    }
    else
        m_shown = m_corner != NotShown;
}

void CStandardCoordSysGizmo::draw(COGLCamera* camera)
{
    if (!m_shown || !camera || !m_canvas)
        return;
    const int fontSize = settings ? settings->camFontSize : 14;
    const glm::vec2 c = cornerCentre(m_corner, camera->width, camera->height, m_size, fontSize);

    // Lets the lines pass the depth test whatever the scene has drawn there; draw does not set the
    // function back itself.
    glDepthFunc(GL_ALWAYS);
    camera->computeProjection(true, true);
    camera->computeViewMatrix(true, true);
    camera->computeModelMatrix(c.x, c.y, 0.0f, false, true);

    glBindVertexArray(m_vao);
    m_canvas->useShader(601);
    m_canvas->setCameraMatrices(601, false);
    // Lines in element order: z, x, y.
    const int textureOfLine[3] = {2, 0, 1};
    for (int line = 0; line < 3; ++line)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_textures[textureOfLine[line]].getTexture());
        glDrawElements(GL_LINES, 2, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(2 * line * sizeof(unsigned int))));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glBindVertexArray(0);
    m_canvas->unuseShader(601);

    COGLTextRenderer* text = m_canvas->getTextRenderer();
    if (!text)
        return;
    const glm::vec4 ends[3] = {{m_size, 0, 0, 1}, {0, m_size, 0, 1}, {0, 0, -m_size, 1}};
    const wxChar* letters[3] = {wxS("x"), wxS("y"), wxS("z")};
    for (int axis = 0; axis < 3; ++axis)
    {
        // Without the corner offset the model matrix yields only the turned axis end; c is added
        // afterwards in pixels. An x end left at (20, 0) with c = (-370, -270) puts its letter at
        // (-347, -275).
        camera->computeModelMatrix(0.0f, 0.0f, 0.0f, false, true);
        const glm::vec4 e = camera->model * ends[axis];
        const int x = static_cast<int>(e.x + c.x + 3.0f);
        const int y = static_cast<int>(e.y + c.y - 5.0f);
        text->renderText(camera, static_cast<float>(m_colours[axis][0]), static_cast<float>(m_colours[axis][1]),
                         static_cast<float>(m_colours[axis][2]), 1.0f, letters[axis], x, y, 14, true);
    }
}
