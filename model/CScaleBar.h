#pragma once
#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <wx/string.h>

#include "model/GLMeshHandles.h"

class COGLCamera;
class COGLTextRenderer;
class IDisplay;
class LabelSet;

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

    // The part of the scale a viewer shows, in the scale's own frame: the
    // values seen along the vertical scale (low to high) and the x seen
    // along the horizontal one, the screen pixels one unit takes along each,
    // and the room one label needs (its height, or its width for the
    // horizontal labels, with the gap to the next). The default sees
    // everything at an unknown scale: the steps set are laid out as they are.
    struct Window
    {
        double low = -HUGE_VAL;
        double high = HUGE_VAL;
        double left = -HUGE_VAL;
        double right = HUGE_VAL;
        double pixelsPerUnitY = 0.0;
        double pixelsPerUnitX = 0.0;
        double labelRoomY = 0.0;
        double labelRoomX = 0.0;
    };
    // Fewest pixels between two neighbouring unlabelled ticks.
    static constexpr double minTickPixels = 4.0;

    // Lays the ticks out: elevationLabels chooses elevations instead of
    // distances from the top, the tick lengths are world units along x, and
    // verticalScale is the viewer's vertical exaggeration. Only ticks within
    // the window are made, at multiples of the step drawn (shownStep), so a
    // long scale costs no more than a short one. Steps of 0 or below are
    // taken as 1. Rebuilds the geometry and uploads it when the display's
    // context is current.
    void computeTicks(bool elevationLabels, float baseTickLength, float labelTickLength, bool verticalOnly,
                      float verticalScale, const Window& window);
    void computeTicks(bool elevationLabels, float baseTickLength, float labelTickLength, bool verticalOnly,
                      float verticalScale);
    // Same layout without touching GL (the upload is left to the caller).
    void computeTickPoints(bool elevationLabels, float baseTickLength, float labelTickLength, bool verticalOnly,
                           float verticalScale, const Window& window);
    void computeTickPoints(bool elevationLabels, float baseTickLength, float labelTickLength, bool verticalOnly,
                           float verticalScale);

    // The values the vertical scale runs between, in the scale's frame: its
    // top tick and its lowest (where the horizontal scale lies), with
    // elevation labels or with distances from the top.
    void verticalRange(bool elevationLabels, double& high, double& low) const;
    // The last distance the horizontal scale ticks (its length rounded).
    double horizontalReach() const;
    // The x of the vertical axis (its ticks start there).
    double verticalAxisX() const { return axisX - 0.1 * axisX; }

    // The step drawn for a step set in the settings: the set step (at least
    // 1) while neighbouring ticks stand minPixels apart on screen or the
    // scale is unknown (pixelsPerUnit 0), else the smallest round step
    // (1, 2 or 5 times a power of ten) above it that does. A step that
    // would make more than maxTicks ticks over the range is widened to the
    // next round step that does not.
    static double shownStep(double setStep, double pixelsPerUnit, double minPixels, double range);
    // The smallest of 1, 2 and 5 times a power of ten that is not below
    // value (1 for values of 1 or less).
    static double roundStepAtLeast(double value);
    // The text of a scale value: two decimals, a minus sign only below 0.
    static wxString labelText(double value);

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
    // The numbers beside the labelled ticks in the font colour (labelText
    // of the values laid out: elevations or distances from the top, and the
    // distances along the horizontal scale unless boreholeMode); only those
    // in the view, thinned to round multiples of the step where they would
    // crowd, laid out into the set (of the camera's view) without drawing:
    // each is taken unless it would cover a label taken or a box reserved
    // before. The camera's matrices are recomputed for the orthographic
    // world frame moved by the position (borehole mode) or by minus the
    // position.
    void layoutLabels(COGLTextRenderer* textRenderer, COGLCamera* camera, bool boreholeMode, LabelSet& labels) const;
    // Frees the vertex array and buffers (the context must be current).
    void deleteBuffers();
    // Whether the tick buffers hold geometry to draw.
    bool hasBuffers() const { return gl.vertexArray != 0 && gl.indexCount > 0; }

    // Text of the k-th labelled vertical tick and of the k-th horizontal one.
    wxString verticalLabel(size_t k) const;
    wxString horizontalLabel(size_t k) const;

    // Largest number of ticks one layout makes per list; a step that would
    // give more is widened so a hostile length cannot exhaust memory.
    static constexpr long long maxTicks = 100000;

    // Settings and view state stored with the object.
    glm::vec3 viewOffset{0.0f, 0.0f, 0.0f};
    float viewZoom = 1.0f;
    float viewScaleY = 1.0f;
    // Whether a viewer has fitted the view above to the object (or the user
    // has set it) since the object was made, read or cut again. A view not
    // fitted yet does not show the object: the viewer fits it when it first
    // shows the object. Not stored in files.
    bool viewFitted = false;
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

    // Values the labelled ticks show (elevations or distances from the top,
    // and distances from the left edge) and the steps they were laid out at.
    std::vector<double> m_labelValues;
    std::vector<double> m_labelValuesHor;
    double m_labelStep = 5.0;
    double m_labelStepHor = 1000.0;
};
