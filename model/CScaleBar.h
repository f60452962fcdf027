#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <wx/string.h>

#include "model/GLMeshHandles.h"

class COGLCamera;
class COGLTextRenderer;
class IDisplay;

// Measuring scale beside a borehole (vertical only) or along the left and
// bottom edges of a cross section (vertical and horizontal). Holds its
// settings (edited by the scale-bar pane, stored in the project file), the
// extent its owner fits to the object, the tick geometry computed from both and
// the GL buffers of the tick lines, which it makes, fills, draws and frees
// through its display (see IDisplay).
class CScaleBar
{
public:
    CScaleBar();
    virtual ~CScaleBar();
    // A copy takes the settings, extent and ticks but neither GL names (those
    // stay with the original) nor the display; a move takes both along.
    CScaleBar(const CScaleBar& other);
    CScaleBar& operator=(const CScaleBar& other);
    CScaleBar(CScaleBar&& other) noexcept;
    CScaleBar& operator=(CScaleBar&& other) noexcept;

    // Lays the ticks out: elevationLabels chooses whole elevations instead of
    // distances from the top, the tick lengths are world units along x, and
    // verticalScale is the viewer's vertical exaggeration. Steps of 0 or below
    // are taken as 1. Rebuilds the geometry and uploads it when the display's
    // context is current.
    void computeTicks(bool elevationLabels, float baseTickLength, float labelTickLength, bool verticalOnly,
                      float verticalScale);
    // Same layout without touching GL (the upload is left to the caller).
    void computeTickPoints(bool elevationLabels, float baseTickLength, float labelTickLength, bool verticalOnly,
                           float verticalScale);

    // Builds the arrays and uploads them (buildArrays, updateBuffers).
    void buildGeometry();
    // Fills the arrays the GL buffers take: positions of both point lists,
    // texture coordinate (1, 1) for each point, indices 0, 1, 2, ...
    void buildArrays(std::vector<float>& positions, std::vector<float>& texCoords,
                     std::vector<unsigned int>& indices) const;
    // Uploads the arrays, making the vertex array and buffers on first use;
    // a GL error is logged and answers false. False without a display whose
    // context is current.
    bool updateBuffers(const std::vector<float>& positions, const std::vector<float>& texCoords,
                       const std::vector<unsigned int>& indices);
    // Draws every tick as GL lines with the line-colour texture on unit 0;
    // the caller has selected the flat program and uploaded its matrices.
    void drawLines(unsigned int lineTexture);
    // The numbers beside the labelled ticks in the font colour: "%.2f" of
    // the elevation (elevationLabels) or of the distance from the top; the
    // horizontal ones too unless boreholeMode. The camera's matrices are
    // recomputed for the orthographic world frame moved by the position
    // (borehole mode) or by minus the position.
    void drawLabels(bool elevationLabels, COGLTextRenderer* textRenderer, COGLCamera* camera, bool boreholeMode);
    // Frees the vertex array and buffers (the context must be current).
    void deleteBuffers();
    // Whether the tick buffers hold geometry to draw.
    bool hasBuffers() const { return gl.vertexArray != 0 && gl.indexCount > 0; }

    // Text of the k-th labelled vertical tick and of the k-th horizontal one.
    wxString verticalLabel(size_t k, bool elevationLabels) const;
    wxString horizontalLabel(size_t k) const;

    // Largest number of ticks one layout makes per list; a step that would
    // give more is widened so a hostile length cannot exhaust memory.
    static constexpr long long maxTicks = 100000;

    // Settings and view state stored with the object.
    glm::vec3 viewOffset{0.0f, 0.0f, 0.0f};
    float viewZoom = 1.0f;
    float viewScaleY = 1.0f;
    double stepLineLength = 7.0;
    double stepSignLineLength = 12.0;

    // Extent fitted by the owner.
    double top = 0.0;
    double axisX = 0.0;
    double length = 0.0;
    double lengthHor = 0.0;

    int fontSize = 10;
    int stepSize = 5;
    int stepSignSize = 5;
    int stepSizeHor = 500;
    int stepSignSizeHor = 1000;
    int lineColour[3] = {0, 0, 0};
    int fontColour[3] = {0, 0, 0};

    // Results of the last layout.
    unsigned int labelCount = 0;
    unsigned int labelCountHor = 0;
    glm::vec3 position{0.0f, 0.0f, 0.0f};
    std::vector<glm::vec3> baseTicks;
    std::vector<glm::vec3> labelTicks;

    // The display the ticks are drawn on; set by the owner, may be null.
    IDisplay* canvas = nullptr;
    // GL names of the tick lines (0 while none are held).
    GLMeshHandles gl;

private:
    void copyData(const CScaleBar& other);

    long long m_iTop = 0;
    long long m_labelStep = 5;
    long long m_labelStepHor = 1000;
};
