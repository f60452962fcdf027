#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <wx/colour.h>
#include <wx/string.h>

#include "model/CWorldFrame.h"
#include "view3d/COGLTexture.h"
#include "view3d/OGLIncludes.h"

class CBasicOpenGLWindow;
class CBoundingBox;
class CConfiguration;
class COGLCamera;

// The coordinate grid of the 3D view: up to three rectangular planes of grid
// lines (x-y, y-z, x-z) around a box of the scene, each on one side of the
// box, on both sides or hidden, with the coordinates of the grid lines written
// beside them. Lines are drawn with the flat program 601 and one-colour
// textures, labels with the text renderer in window pixels.
class CCoordSysGrid
{
public:
    // Plane position codes.
    enum PlaneCode
    {
        XYAtMinNorthing = 0,
        XYAtMaxNorthing = 1,
        YZAtMinEasting = 2,
        YZAtMaxEasting = 3,
        XZAtTop = 4,
        XZAtBottom = 5,
        BothSides = 6,
        Hidden = 7
    };
    // Largest number of grid lines (and labels) per axis.
    static constexpr int maxLines = 10000;
    // The grid before any data: a box reaching this far from the origin
    // along every axis, lines this far apart.
    static constexpr double startHalfExtent = 1000.0;
    static constexpr int startSpacing = 100;

    // Label placement settings (the "Font" group of the grid settings).
    struct LabelOptions
    {
        bool showX = false, showY = false, showZ = false;
        int xPosZ = 0, xPosY = 0;
        int yPosX = 0, yPosZ = 0;
        int zPosX = 0, zPosY = 0;
    };
    // One label: axis 0 (x, eastings), 1 (y, elevations) or 2 (z, northings),
    // the value it shows and its anchor in the grid's local frame.
    struct Label
    {
        int axis;
        double value;
        glm::vec3 anchor;
    };

    explicit CCoordSysGrid(CBasicOpenGLWindow* canvas);
    virtual ~CCoordSysGrid();
    CCoordSysGrid(const CCoordSysGrid&) = delete;
    CCoordSysGrid& operator=(const CCoordSysGrid&) = delete;

    void loadSettings();
    // Choice indices 0 to 3 of the settings pane; other values keep the code.
    void setPlanePositions(int xyIndex, int yzIndex, int xzIndex);
    void getPlanePositions(int& xyIndex, int& yzIndex, int& xzIndex) const;

    void updatePlaneTextures();
    void updateXYTexture();
    void updateYZTexture();
    void updateXZTexture();

    // Rebuilds the lines of all three planes from box and spacing and uploads
    // them.
    void buildGeometry();
    // The grid takes the box (scene coordinates before centring) as its
    // extent and is built again; an empty box changes nothing. A flat box
    // (less than one unit high) gets one vertical spacing of height so the
    // side planes stay visible.
    void fitToBox(const CBoundingBox& box);
    // Back to the grid of a scene without data, as the canvas makes it:
    // the start box and spacing, plane positions and colours from the
    // settings. Whether the grid and its labels are shown are settings and
    // stay as they are.
    void reset();
    void draw(COGLCamera* camera);
    void drawLabels(COGLCamera* camera);
    void setModelMatrix(COGLCamera* camera, float x, float y, float z);

    // Spacing between grid lines in scene units. Below 1 is refused: the
    // previous spacing stays and false is answered.
    bool setSpacingX(int spacing);
    bool setSpacingY(int spacing);
    bool setSpacingZ(int spacing);
    bool setSpacing(int x, int y, int z);
    int getSpacingX() const { return m_spacing[0]; }
    int getSpacingY() const { return m_spacing[1]; }
    int getSpacingZ() const { return m_spacing[2]; }

    int getXYCode() const { return m_codes[0]; }
    int getYZCode() const { return m_codes[1]; }
    int getXZCode() const { return m_codes[2]; }
    int getXYCount() const { return m_counts[0]; }
    int getYZCount() const { return m_counts[1]; }
    int getXZCount() const { return m_counts[2]; }

    double dX() const { return maxX - minX; }
    double dY() const { return maxY - minY; }
    double dZ() const { return zAtMaxNorthing - zAtMinNorthing; }

    // Number of grid lines after the first along an extent: the whole part of
    // |extent + 0.5| / spacing, at most maxLines.
    static int lineCount(double extent, int spacing);
    // Number of labels after the first: the whole part of |extent| / spacing,
    // at most maxLines.
    static int labelCount(double extent, int spacing);

    // The vertices of the three planes (pairs of line ends) in the order x-y,
    // y-z, x-z, and the vertex count of each plane. Needs no GL.
    void buildVertices(std::vector<glm::vec3>& vertices, int counts[3]) const;
    // Where a plane (0 x-y, 1 y-z, 2 x-z) is drawn for a camera type, given
    // the base translation (x0, y0, z0); empty for a hidden plane.
    std::vector<glm::vec3> placements(int plane, int cameraType, const glm::vec3& base) const;
    // The labels shown for a camera type, in the order x, y, z, in world
    // coordinates of the project the canvas shows (world()).
    std::vector<Label> labels(int cameraType, const LabelOptions& options) const;
    // The same in the given world frame.
    std::vector<Label> labels(int cameraType, const LabelOptions& options, const CWorldFrame& world) const;
    // The world frame of the project whose scene the canvas shows (its
    // reference position, read when the labels are made, so it is right
    // whenever the position was set); the identity without a project.
    CWorldFrame world() const;
    // Pixel offsets of a label from its projected anchor, for a text of width
    // w and lowest line offset L (negative).
    static void labelOffsets(int axis, int w, int L, int cameraType, bool firstSide, const LabelOptions& options,
                             int& ox, int& oy);
    LabelOptions labelOptionsFromSettings() const;

    CBasicOpenGLWindow* canvas = nullptr;
    CConfiguration* settings = nullptr;

    // The box in scene coordinates before centring (x = easting - reference
    // easting, y = elevation, z = -(northing - reference northing)).
    double maxX = startHalfExtent;
    double maxY = startHalfExtent;
    double zAtMaxNorthing = -startHalfExtent;
    double minX = -startHalfExtent;
    double minY = -startHalfExtent;
    double zAtMinNorthing = startHalfExtent;

    wxColour xyColour{255, 255, 255};
    wxColour yzColour{255, 255, 255};
    wxColour xzColour{255, 255, 255};

private:
    void fillTexture(COGLTexture& texture, const wxColour& colour);

    GLuint m_vao = 0;
    GLuint m_buffers[3] = {0, 0, 0};
    COGLTexture m_xyTexture;
    COGLTexture m_yzTexture;
    COGLTexture m_xzTexture;
    static constexpr int startCodes[3] = {XYAtMaxNorthing, YZAtMaxEasting, XZAtBottom};
    int m_spacing[3] = {startSpacing, startSpacing, startSpacing};
    int m_codes[3] = {startCodes[0], startCodes[1], startCodes[2]};
    int m_counts[3] = {0, 0, 0};
};
