#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "model/GLMeshHandles.h"
#include "model/ViewLabels.h"

class CBoundingBox;
class COGLCamera;
class COGLTextRenderer;

// The display the scene model draws on: everything the model needs from the
// 3D canvas, declared here so that the model builds and is tested without
// OpenGL, GLEW or a window. The 3D canvas (CBasicOpenGLWindow) implements it;
// tests use recording stand-ins. A null IDisplay pointer means "no display":
// the model then keeps its CPU data, makes no GL object and draws nothing.
//
// How a drawable of the model uses it
// -----------------------------------
// - It owns one GLMeshHandles record per piece of geometry (a layer, a
//   grid, a borehole's tubes, a section's lines, a unit...) and a pointer
//   to the display (named `canvas`, set by its owner, may be null).
// - Building: when readyForGL(canvas) gives a display (one whose context
//   is current), generateBuffers(), then uploadBuffers() with the CPU
//   arrays the drawable built itself (positions, colours or texture
//   coordinates, normals or none, indices). The drawable logs its own error
//   texts from the UploadResult it gets back, so every object keeps its
//   messages (surfaces share checkSurfaceUpload).
// - Colour: fillColourTexture() for the single colour; uploadAttribute(1,
//   ...) to recolour per vertex (colour ramps).
// - Freeing: releaseBuffers() and releaseTexture() with the context current
//   (the scene container calls makeContextCurrent() before it removes
//   objects). Both leave every name of the record at 0.
// - Drawing: the caller (the canvas, a viewer, or the scene container)
//   has selected a program (useShader) and set the camera's view
//   (setViewMatrices); the drawable sets its model translation
//   (setModelTranslation: minus the scene centre, plus its explosion
//   offset), uploads the camera matrices for the program it draws with
//   (setCameraMatrices) and calls drawElements() or drawArrays() with its
//   record, a primitive, an index range and the texture to show (its own,
//   or the texture of the layer or grid it was cut from). Text labels go
//   through projectToWindow(), getTextExtent(), getTextBox() and
//   renderText() (laid out in a LabelSet by the 2D viewers), depth and
//   polygon state through setDepthTest() and fillPolygons().
// - The GL-free logic (which objects, which offsets, which pass, which
//   program) stays in the drawable; a new drawable's GL need that no call
//   here covers becomes a new call here, implemented by the canvas in
//   view3d/CBasicOpenGLWindowDisplay.cpp and by the test stand-in
//   (tests/support/RecordingDisplay.h).
// - Every call is made on the GUI thread. Calls that touch GL names need the
//   shared context current (isContextCurrent()); the display does not make it
//   current behind the caller's back, because a side canvas may be drawing
//   with it on its own window.
//
// Camera and text renderer pointers are opaque here: the model hands on what
// it was given (the camera of the pass, the viewer's text renderer).
class IDisplay
{
public:
    // Scene passes of the 3D view (see drawSurfacePass).
    enum Pass
    {
        PASS_POINTS = 500,
        PASS_FACES = 501,
        PASS_NORMALS = 502
    };
    // Shader programs, by number.
    enum Program
    {
        PROGRAM_TEXT = 600,
        PROGRAM_FLAT = 601,      // one-colour texture, positions and texture coordinates
        PROGRAM_TEX_LIGHT = 602,
        PROGRAM_ANAGLYPH = 603,
        PROGRAM_LINE_FACE = 604, // surfaces: faces, lines, lighting, per-vertex colours
        PROGRAM_POINTS = 605,
        PROGRAM_NORMALS = 606,   // turns every vertex into its normal line
        PROGRAM_FACE_NORMALS = 607, // the same for the corners of shared-vertex triangles
        PROGRAM_FACES = 608,     // surfaces: lit faces without lines (lighter than 604)
        PROGRAM_FACES_SHARED = 609, // the same for shared-vertex surfaces: flat normals, no geometry stage
        PROGRAM_LINE_FACE_SHARED = 610, // 604 for shared-vertex surfaces (flat normals)
        PROGRAM_PLANE_NORMALS = 611 // 606 for surfaces without normals: the normals of the triangles' planes
    };
    enum class Primitive
    {
        Points,
        Lines,
        LineStrip,
        Triangles,
        // Triangle strips (records laid out as PlaneStrips).
        TriangleStrip
    };
    enum class DepthTest
    {
        Less,
        LessEqual,
        AlwaysPass
    };

    // What an upload did: Done, or the step that failed with the GL error
    // read right after it (Exception: an exception was caught; glError 0).
    struct UploadResult
    {
        enum Step
        {
            Done,
            VertexArray,
            Positions,
            Colours,   // attribute 1: colours or texture coordinates
            Normals,
            Indices,
            Exception
        };
        Step step = Done;
        int glError = 0;
        bool ok() const { return step == Done; }
    };

    virtual ~IDisplay() = default;

    // ----- context -------------------------------------------------------
    // Makes the shared context current on the 3D canvas (realised, shown or
    // not) so GL objects can be made or freed outside drawing. False when the
    // canvas has no context (yet).
    virtual bool makeContextCurrent() = 0;
    // True when the shared context is current on this thread (on any canvas)
    // with the GL entry points loaded: GL objects may be made, filled, drawn
    // or freed now. Answered without changing anything.
    virtual bool isContextCurrent() const = 0;

    // ----- scene ---------------------------------------------------------
    // The explosion value: a layer or grid of explosion level k is lifted by
    // k times this value.
    virtual float getExplosionValue() const = 0;
    // Centre of the scene box as floats: the origin of GL coordinates.
    virtual glm::vec3 getSceneCentre() const = 0;
    // Every camera looks at the whole scene again (the first object of a
    // scene calls this).
    virtual void fitCamerasToScene() = 0;
    // The coordinate grid takes the box (scene coordinates before centring)
    // as its extent and is built again (the first object of a scene calls
    // this).
    virtual void fitCoordinateGrid(const CBoundingBox& box) = 0;
    // Every camera's depth range from the size of the scene.
    virtual void updateDepthRanges() = 0;
    // The active camera moves to the scene point d (GL coordinates, centre
    // already taken off): a perspective camera takes it as its target, an
    // orthographic one as its pan offset.
    virtual void moveActiveCameraTo(const glm::vec3& d) = 0;

    // ----- programs and matrices (drawing only) ---------------------------
    // The camera's projection and view (orthographic unless it is a
    // perspective camera) and model translation (0, 0, 0).
    virtual void setViewMatrices(COGLCamera* camera) = 0;
    // The camera's model matrix := translation t (no rotation).
    virtual void setModelTranslation(COGLCamera* camera, const glm::vec3& t) = 0;
    // Whether the camera looks straight down or up (a top or bottom view),
    // where cross sections show only their lines.
    virtual bool isTopView(COGLCamera* camera) const = 0;
    // Selects / releases a program (numbers above).
    virtual void useShader(int program) = 0;
    virtual void unuseShader(int program) = 0;
    // The lighting's uniforms for the camera into the current program (604).
    virtual void setLightUniforms(COGLCamera* camera) = 0;
    // Uploads the matrices of the camera that draws into the program, which
    // must be current; allowStereo lets an anaglyph camera's eye draw.
    virtual void setCameraMatrices(int program, bool allowStereo) = 0;
    // The integer uniform "perVertex" of the program: 1 colours by the colour
    // buffer (attribute 1), 0 by the texture on unit 1.
    virtual void setPerVertexColour(int program, bool perVertex) = 0;
    // The program that draws the faces pass of the record, given that the
    // pass selected 604: while the render mode draws no lines, the same
    // faces without the work for edges (609 for a shared-vertex record, else
    // 608); else 604 (610 for a shared-vertex record). A record without
    // normals (planeStrips) is drawn by a build of 610 that takes each
    // triangle's normal from the plane of its corners, in every render mode.
    // A program that cannot be built leaves 604. 609 and 610 take each
    // triangle's normal from its last corner, flat; every one of these
    // programs takes every kind of light and per-vertex colours. perVertex: whether the draw colours by
    // the colour buffer (a display may then use a lighter build of the
    // program for draws that do not).
    virtual int facesProgram(const GLMeshHandles& gl, bool perVertex) = 0;
    // Depth test of the following draws.
    virtual void setDepthTest(DepthTest test) = 0;
    // Switches to filled polygons and answers the mode that was set, for
    // restorePolygonMode (labels are drawn filled whatever the render mode).
    virtual int fillPolygons() = 0;
    virtual void restorePolygonMode(int mode) = 0;
    // Switches smoothing of the following lines on or off and answers
    // whether it was on, for putting it back.
    virtual bool smoothLines(bool on) = 0;

    // ----- GL objects of a drawable ---------------------------------------
    // Frees the vertex array and buffers the record held, then generates a
    // vertex array, a position, colour (attribute 1) and index buffer, and a
    // normal buffer when withNormals is set. The texture is left alone.
    virtual void generateBuffers(GLMeshHandles& gl, bool withNormals) = 0;
    // Binds the vertex array and fills its buffers (dynamic draw): positions
    // to attribute 0 (three floats), attribute1 to attribute 1
    // (attribute1Size floats per vertex: 3 colours or 2 texture
    // coordinates), normals to attribute 2 when given (three floats), then
    // the indices; pending GL errors are drained first. Stops at the first
    // GL error and answers the failed step. On success indexCount becomes
    // the number of indices and the layout Indexed. Unbinds the vertex
    // array in every case. A record without a vertex array answers
    // VertexArray.
    virtual UploadResult uploadBuffers(GLMeshHandles& gl, const std::vector<float>& positions,
                                       const std::vector<float>& attribute1, int attribute1Size,
                                       const std::vector<float>* normals,
                                       const std::vector<unsigned int>& indices) = 0;
    // Fills the buffers of a record made with normals for count vertices
    // drawn in order (indices 0, 1, 2, ..., which the display may leave
    // implicit), followed by the point indices (pointIndexCount of them):
    // fill receives the positions, the colours (attribute 1; null when the
    // display gives every vertex white without a buffer) and the normals,
    // count x 3 floats each, and writes every value in place. Where the
    // driver maps the buffers the arrays are written straight into GL
    // memory, so a big surface is never held twice; fill may run parallel
    // loops. Steps and errors as uploadBuffers; on success indexCount :=
    // count and the layout is CornersInOrder. count 0 uploads nothing.
    using CornerFill = std::function<void(float* positions, float* colours, float* normals)>;
    virtual UploadResult uploadCorners(GLMeshHandles& gl, std::size_t count, const CornerFill& fill,
                                       const std::vector<unsigned int>& pointIndices) = 0;
    // Fills the buffers of a record made with normals for a surface whose
    // corners share their vertex's attributes: vertexCount positions (three
    // floats each, attribute 0), triangleCount triangles as three indices
    // each, and vertexCount normals (three floats each), then the point
    // indices after the triangle indices (pointIndexCount of them). The
    // last corner of triangle i must be vertex i (vertexCount >=
    // triangleCount), and normal i (attribute 2) is triangle i's face
    // normal, which the programs take flat from that last corner. fill
    // receives the three arrays and writes every value in place (straight
    // into GL memory where the driver maps the buffers; it may run parallel
    // loops). The colours start white without a buffer. On success
    // indexCount := 3 x triangleCount and the layout is SharedVertices.
    // Steps and errors as uploadBuffers (the normals fail as Normals).
    // vertexCount must not exceed maxSharedSurfaceVertices(); 0 triangles
    // upload nothing.
    using SharedFill = std::function<void(float* positions, unsigned int* indices, float* normals)>;
    virtual UploadResult uploadSharedSurface(GLMeshHandles& gl, std::size_t vertexCount, std::size_t triangleCount,
                                             const SharedFill& fill,
                                             const std::vector<unsigned int>& pointIndices) = 0;
    // The most vertices one shared-vertex upload can hold (counts and
    // indices are ints in the draw calls); a bigger surface is uploaded per
    // corner.
    virtual std::size_t maxSharedSurfaceVertices() const = 0;
    // Fills the buffers of a record for a surface whose corners share their
    // vertices and that stores no normals, its triangles given as strips (a
    // grid of millions of cells keeps only what it must): vertexCount
    // positions (three floats each, attribute 0) and indexCount indices
    // that list triangle strips one after the other, each ended by
    // kStripEnd. Triangle i of a strip s has the corners s[i], s[i + 1],
    // s[i + 2], the first two swapped for odd i, so that all run the same
    // way round. The programs take each triangle's normal from the plane of
    // its corners, counter-clockwise seen from the side it faces, so it is
    // shaded flat as with stored face normals. fill writes every value in
    // place (straight into GL memory where the driver maps the buffers; it
    // may run parallel loops). The colours start white without a buffer. On
    // success indexCount is that of the strips, there are no point indices
    // (the points pass draws the strips' vertices) and the layout is
    // PlaneStrips. Steps and errors as uploadBuffers; vertexCount above
    // maxSharedSurfaceVertices() or indexCount above the largest int fails
    // as Positions with GL_INVALID_VALUE; 0 indices upload nothing.
    static constexpr unsigned int kStripEnd = 0xFFFFFFFFu;
    using PlaneFill = std::function<void(float* positions, unsigned int* indices)>;
    virtual UploadResult uploadPlaneStrips(GLMeshHandles& gl, std::size_t vertexCount, std::size_t indexCount,
                                           const PlaneFill& fill) = 0;
    // Fills the colour buffer (attribute 1) with one colour of four bytes
    // per vertex (red, green, blue and one unused, read as 0 to 1): fill
    // writes the 4 x count bytes in place. A quarter of the memory of float
    // colours, for colours that are bytes anyway (colour ramps). Errors as
    // uploadAttribute (Colours).
    using ColourFill = std::function<void(unsigned char* rgba)>;
    virtual UploadResult uploadColourBytes(GLMeshHandles& gl, std::size_t count, const ColourFill& fill) = 0;
    // Refills one attribute buffer (location 0, 1 or 2) with components
    // floats per vertex, e.g. new ramp colours into attribute 1.
    virtual UploadResult uploadAttribute(GLMeshHandles& gl, int location, int components,
                                         const std::vector<float>& data) = 0;
    // Fills the record's texture with 256 x 256 texels of one colour (bytes
    // 0-255), generating the texture name first when it has none. False when
    // no texture name could be had.
    virtual bool fillColourTexture(GLMeshHandles& gl, unsigned char red, unsigned char green,
                                   unsigned char blue) = 0;
    // Deletes the vertex array and the buffers (names not 0) and sets them
    // and indexCount to 0.
    virtual void releaseBuffers(GLMeshHandles& gl) = 0;
    // Deletes the texture and its sampler (names not 0) and sets them to 0.
    virtual void releaseTexture(GLMeshHandles& gl) = 0;

    // ----- drawing a record ------------------------------------------------
    // Binds the record's vertex array and, when texture is not 0, binds that
    // texture to texture unit textureUnit; draws count indices starting at
    // index first (count < 0: all indexCount indices); then clears the 2D
    // texture binding of units 0 and 1 (unit 0 left active) and unbinds the
    // vertex array. The texture need not be the record's own: a borehole or
    // section unit shows the texture of the layer or grid it was cut from.
    virtual void drawElements(const GLMeshHandles& gl, Primitive primitive, unsigned int texture,
                              int textureUnit, int first, int count) = 0;
    // The same without indices: count vertices from vertex first.
    virtual void drawArrays(const GLMeshHandles& gl, Primitive primitive, unsigned int texture,
                            int textureUnit, int first, int count) = 0;

    // ----- text labels -----------------------------------------------------
    // Window coordinates (pixels from the viewport's lower left, depth 0..1)
    // of a point through the camera's model, view and projection matrices
    // and its viewport.
    virtual glm::vec3 projectToWindow(COGLCamera* camera, const glm::vec3& point) const = 0;
    // The camera's size in pixels (width, height): text is placed in pixels
    // from the centre of its view.
    virtual glm::ivec2 getCameraSize(COGLCamera* camera) const = 0;
    // Width and line offset of the text at the font size; renderer null =
    // the canvas's own text renderer.
    virtual void getTextExtent(COGLTextRenderer* renderer, const std::string& text, int size, int& width,
                               int& lineOffset) = 0;
    // The pixels the ink of the text covers at the font size, relative to
    // the pen position on the base line (y upwards), measured with the
    // metrics the text is drawn with: drawn at the pen (x, y) the text stays
    // inside box.moved(x, y). Empty for an empty text or without a font.
    virtual PixelBox getTextBox(COGLTextRenderer* renderer, const std::string& text, int size) = 0;
    // Draws UTF-8 text at (x, y) pixels from the centre of the camera's view
    // in the colour (bytes 0-255) at the font size. The camera's matrices
    // are as they were afterwards.
    virtual void renderText(COGLTextRenderer* renderer, COGLCamera* camera, const std::string& text, int x,
                            int y, int size, const unsigned char rgb[3]) = 0;

    // The display when there is one and its context is current, so GL
    // objects may be made, filled or freed now; null otherwise.
    static IDisplay* readyForGL(IDisplay* display)
    {
        return display && display->isContextCurrent() ? display : nullptr;
    }

    // ----- the surface passes (no GL here) ---------------------------------
    // How a surface (triangle layer or grid) draws its record in one pass of
    // the 3D view, after its model translation is set. Normals pass: matrices
    // for program 606, the indices as points. Faces pass: program 604,
    // triangles. Points pass: program 605, points (the point indices when
    // the record has them: a position shared by many corners is drawn once,
    // which leaves the picture as it was). A shared-vertex record draws its
    // normals with program 607 from its triangles (one line per corner, as
    // per-corner records draw them), a record without normals with program
    // 611 from its triangles' planes.
    // Normal lines are drawn unsmoothed (smoothing is put back after): on
    // the software rasteriser (Mesa llvmpipe) smoothed lines that a geometry
    // stage emits come out wrong from the second draw on, as stray strokes
    // from wrong points in wrong colours that differ from draw to draw.
    // The faces pass draws with facesProgram() and selects 604 again after.
    // Any other pass: points without matrices. texture -1 (the faces pass): "perVertex" of the
    // program in use (604 when no program) follows perVertex, and without
    // per-vertex colours the record's own texture is bound to unit 1;
    // any other texture is bound to unit 0 and colours everything.
    void drawSurfacePass(const GLMeshHandles& gl, int pass, int texture, bool perVertex);
    // Logs what went wrong in an upload of a surface (block number block,
    // sizes in bytes of the lists uploaded) at error level, with the texts
    // of the layer and grid buffers; answers whether the upload succeeded.
    static bool checkSurfaceUpload(const UploadResult& result, int block, std::size_t positionBytes,
                                   std::size_t colourBytes, std::size_t indexBytes);
    // The same for the line layouts of cross sections (positions, texture
    // coordinates, indices): the texts name the buffers 0, 1 and 3 and carry
    // the byte size of the positions; a failed bind logs the error code alone.
    static bool checkLineUpload(const UploadResult& result, std::size_t positionBytes);
};
