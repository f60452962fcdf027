#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "view3d/OGLIncludes.h"

class COGLCamera;
class COGLTextRenderer;

// Measuring scale beside a borehole (vertical only) or along the left and
// bottom edges of a cross section (vertical and horizontal). Holds its
// settings (edited by the scale-bar pane, stored in the project file), the
// extent its owner fits to the object, the tick geometry computed from both and
// the GL buffers of the tick lines.
class CScaleBar
{
public:
    CScaleBar();
    virtual ~CScaleBar();
    // A copy takes the settings, extent and ticks but no GL names (those stay
    // with the original); a move takes the GL names along.
    CScaleBar(const CScaleBar& other);
    CScaleBar& operator=(const CScaleBar& other);
    CScaleBar(CScaleBar&& other) noexcept;
    CScaleBar& operator=(CScaleBar&& other) noexcept;

    // Lays the ticks out: elevationLabels chooses whole elevations instead of
    // distances from the top, the tick lengths are world units along x, and
    // verticalScale is the viewer's vertical exaggeration. Steps of 0 or below
    // are taken as 1. Rebuilds and uploads the geometry.
    void computeTicks(bool elevationLabels, float baseTickLength, float labelTickLength, bool verticalOnly,
                      float verticalScale);
    // Same layout without touching GL (the upload is left to the caller).
    void computeTickPoints(bool elevationLabels, float baseTickLength, float labelTickLength, bool verticalOnly,
                           float verticalScale);

    void buildGeometry();
    // Fills the arrays the GL buffers take: positions of both point lists,
    // texture coordinate (1, 1) for each point, indices 0, 1, 2, ...
    void buildArrays(std::vector<float>& positions, std::vector<float>& texCoords,
                     std::vector<unsigned int>& indices) const;
    bool updateBuffers(const std::vector<float>& positions, const std::vector<float>& texCoords,
                       const std::vector<unsigned int>& indices);
    void drawLines();
    void drawLabels(bool elevationLabels, COGLTextRenderer* textRenderer, COGLCamera* camera, bool boreholeMode);
    void deleteBuffers();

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

private:
    void copyData(const CScaleBar& other);

    GLuint m_vao = 0;
    GLuint m_buffers[3] = {0, 0, 0};
    GLsizei m_indexCount = 0;
    long long m_iTop = 0;
    long long m_labelStep = 5;
    long long m_labelStepHor = 1000;
};
