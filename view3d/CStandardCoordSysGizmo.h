#pragma once
#include <glm/glm.hpp>

#include "view3d/COGLTexture.h"
#include "view3d/OGLIncludes.h"

class CBasicOpenGLWindow;
class CConfiguration;
class COGLCamera;

// The three scene axes as short coloured lines with the letters "x", "y" and
// "z" in one corner of the 3D view, turned with the view. Fixed size in
// pixels, drawn on top of the scene in the camera's pixel frame.
class CStandardCoordSysGizmo
{
public:
    enum Corner
    {
        TopLeft = 0,
        TopRight = 1,
        BottomLeft = 2,
        BottomRight = 3,
        NotShown = 4
    };

    explicit CStandardCoordSysGizmo(CBasicOpenGLWindow* canvas);
    virtual ~CStandardCoordSysGizmo();
    CStandardCoordSysGizmo(const CStandardCoordSysGizmo&) = delete;
    CStandardCoordSysGizmo& operator=(const CStandardCoordSysGizmo&) = delete;

    // Uploads the six line ends, names the three textures, loads the settings.
    void buildGeometry();
    // Corner and axis colours from the settings (vwpPos, x/y/zAxisColour).
    void loadSettings();
    void setXAxisColour(int red, int green, int blue);
    void setYAxisColour(int red, int green, int blue);
    void setZAxisColour(int red, int green, int blue);
    // The colour of axis 0 (x), 1 (y) or 2 (z) as red, green and blue
    // (0..255); black for another axis number.
    void getAxisColour(int axis, int& red, int& green, int& blue) const;
    // 0-3 show the gizmo in that corner, 4 hides it; other codes keep the
    // corner.
    void setCorner(int code);
    int getCorner() const { return m_shown ? m_corner : NotShown; }
    bool isShown() const { return m_shown; }
    float getSize() const { return m_size; }

    void draw(COGLCamera* camera);

    // Centre of the gizmo in the pixel frame (origin at the viewport centre,
    // y up) of a W x H view, for axis length size and camera font size f.
    static glm::vec2 cornerCentre(int corner, int width, int height, float size, int cameraFontSize);
    // The line ends in element order (z, x, y lines) and their texture
    // coordinates.
    static void geometry(float size, float positions[18], float texCoords[12]);

    CConfiguration* settings = nullptr;

private:
    void setAxisColour(int axis, int red, int green, int blue);

    CBasicOpenGLWindow* m_canvas = nullptr;
    GLuint m_vao = 0;
    GLuint m_buffers[3] = {0, 0, 0};
    COGLTexture m_textures[3]; // x, y, z
    int m_colours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    float m_size = 20.0f;
    int m_corner = BottomLeft;
    bool m_shown = true;
};
