/*
 * Code under test talks to this class through IDisplay, and the test then reads the public fields.
 * One counter hands out the names of vertex arrays, buffers and textures, so a number belongs to a
 * single object in the whole list. A mesh goes through generateBuffers first; the surface and
 * strip uploads turn away a handle without a vertex array, run the caller's fill on plain arrays
 * and then set the layout and counts in the handle, which drawElements reads later. Answers to
 * queries are fields that a test sets beforehand.
 */
#pragma once
// A display without OpenGL for unit tests of the scene model: it hands out
// made-up GL names, keeps what was uploaded and records every call that
// makes, fills, frees or draws GL objects, in order, as text such as
// "upload vao=1 positions=9 colours=9/3 normals=9 indices=3".
#include <string>
#include <utility>
#include <vector>

#include "model/CBoundingBox.h"
#include "model/IDisplay.h"

// The const queries leave no entry in the list, nor do updateDepthRanges, facesProgram,
// fillPolygons, restorePolygonMode, getTextExtent and getTextBox. An upload that is refused leaves
// none either.
class RecordingDisplay : public IDisplay
{
public:
    // The calls, in order.
    std::vector<std::string> calls;
    // Names handed out so far (the next one is nextName + 1).
    unsigned int nextName = 0;
    // Answer of isContextCurrent / makeContextCurrent.
    bool contextCurrent = true;
    float explosion = 0.0f;
    glm::vec3 centre{0.0f};
    // What the last uploads carried.
    std::vector<float> lastPositions;
    // Set by uploadBuffers and by uploadAttribute, whatever the location. The shared-surface and
    // strip uploads empty it, so that colours of an earlier mesh are not taken for theirs.
    std::vector<float> lastColours;
    // Of the last uploadColourBytes: four bytes per vertex.
    std::vector<unsigned char> lastColourBytes;
    // Filled by uploadCorners; a direct uploadBuffers shows its normals just as a number in the
    // entry.
    std::vector<float> lastNormals;
    std::vector<unsigned int> lastPointIndices;
    // Of the last shared-vertex upload: three indices per triangle and three
    // normal floats per uploaded vertex; of the last strip upload, its
    // indices.
    std::vector<unsigned int> lastIndices;
    std::vector<float> lastFaceNormals;
    // Answer of maxSharedSurfaceVertices.
    std::size_t maxShared = ~std::size_t(0);

    // The calls whose text starts with the prefix.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> out;
        // An entry shorter than the prefix does not match, and an empty prefix matches every
        // entry. The prefix "draw" finds both kinds of draw call, "draw vao" those of drawElements
        // alone.
        for (const std::string& c : calls)
            if (c.compare(0, prefix.size(), prefix) == 0)
                out.push_back(c);
        return out;
    }

    bool makeContextCurrent() override
    {
        // The attempt is recorded whatever the answer, so a test can set contextCurrent to false
        // and still see that it was made.
        calls.push_back("makeContextCurrent");
        return contextCurrent;
    }
    bool isContextCurrent() const override { return contextCurrent; }
    float getExplosionValue() const override { return explosion; }
    glm::vec3 getSceneCentre() const override { return centre; }
    void fitCamerasToScene() override { calls.push_back("fitCamerasToScene"); }
    void fitCoordinateGrid(const CBoundingBox& box) override
    {
        // The order is minimum x, minimum y, maximum x, maximum y; z is left out.
        calls.push_back("fitCoordinateGrid " + std::to_string(box.getMinimum().x) + " " +
                        std::to_string(box.getMinimum().y) + " " + std::to_string(box.getMaximum().x) + " " +
                        std::to_string(box.getMaximum().y));
    }
    void updateDepthRanges() override {}
    void moveActiveCameraTo(const glm::vec3&) override { calls.push_back("moveActiveCameraTo"); }

    void setViewMatrices(COGLCamera*) override { calls.push_back("setViewMatrices"); }
    void setModelTranslation(COGLCamera*, const glm::vec3& t) override
    {
        // std::to_string writes floats with six decimals, so a move by (1.5, 0, -2) reads
        // "setModelTranslation 1.500000 0.000000 -2.000000". Expected texts in tests must be spelt
        // that way.
        calls.push_back("setModelTranslation " + std::to_string(t.x) + " " + std::to_string(t.y) + " " +
                        std::to_string(t.z));
    }
    // Answer of isTopView for every camera.
    bool topView = false;
    bool isTopView(COGLCamera*) const override { return topView; }
    void useShader(int program) override { calls.push_back("useShader " + std::to_string(program)); }
    void unuseShader(int program) override { calls.push_back("unuseShader " + std::to_string(program)); }
    void setLightUniforms(COGLCamera*) override { calls.push_back("setLightUniforms"); }
    // The flag is not recorded: two calls that differ in it alone give the same entry.
    void setCameraMatrices(int program, bool) override
    {
        calls.push_back("setCameraMatrices " + std::to_string(program));
    }
    void setPerVertexColour(int program, bool perVertex) override
    {
        calls.push_back("setPerVertexColour " + std::to_string(program) + " " + (perVertex ? "1" : "0"));
    }
    // The same program is answered for each mesh and flag, whatever the handle holds.
    int facesProgram(const GLMeshHandles&, bool) override { return PROGRAM_LINE_FACE; }
    void setDepthTest(DepthTest) override { calls.push_back("setDepthTest"); }
    int fillPolygons() override { return 0; }
    void restorePolygonMode(int) override {}
    // Line smoothing as the display would hold it.
    bool linesSmoothed = true;
    bool smoothLines(bool on) override
    {
        calls.push_back(std::string("smoothLines ") + (on ? "1" : "0"));
        // The answer is the state before the call, which lets a caller put it back: starting from
        // true, smoothLines(false) answers true, and passing that true in again restores the
        // start.
        const bool was = linesSmoothed;
        linesSmoothed = on;
        return was;
    }

    void generateBuffers(GLMeshHandles& gl, bool withNormals) override
    {
        // A handle that still holds names is released first, which puts its "release" entry ahead
        // of the new "generate" one. Without this the old names would be overwritten and the list
        // would show no release.
        releaseBuffers(gl);
        // Counting up before use keeps 0 free to mean "no object". On a new display a mesh with
        // normals gets the names 1 to 5 and the next vertex array is 6; one without normals gets
        // 1, 2, 3, 0 and 4, and the next is 5.
        gl.vertexArray = ++nextName;
        gl.positionBuffer = ++nextName;
        gl.colourBuffer = ++nextName;
        // The zero also marks the handle as unfit for uploadCorners and uploadSharedSurface, which
        // both need a normal buffer.
        gl.normalBuffer = withNormals ? ++nextName : 0;
        gl.indexBuffer = ++nextName;
        calls.push_back("generate vao=" + std::to_string(gl.vertexArray));
    }
    UploadResult uploadBuffers(GLMeshHandles& gl, const std::vector<float>& positions,
                               const std::vector<float>& attribute1, int attribute1Size,
                               const std::vector<float>* normals, const std::vector<unsigned int>& indices) override
    {
        // Sizes are numbers of floats, not of vertices, and the figure after the slash is the
        // floats per vertex. Null normals are written as 0, like an empty vector. The vertex array
        // is not checked here, so a handle without buffers is recorded as vao=0.
        calls.push_back("upload vao=" + std::to_string(gl.vertexArray) + " positions=" +
                        std::to_string(positions.size()) + " colours=" + std::to_string(attribute1.size()) + "/" +
                        std::to_string(attribute1Size) + " normals=" +
                        std::to_string(normals ? normals->size() : 0) + " indices=" + std::to_string(indices.size()));
        lastPositions = positions;
        lastColours = attribute1;
        gl.indexCount = static_cast<int>(indices.size());
        gl.layout = GLMeshHandles::Layout::Indexed;
        return UploadResult();
    }
    // Fills plain arrays and records the upload as uploadBuffers does.
    UploadResult uploadCorners(GLMeshHandles& gl, std::size_t count, const CornerFill& fill,
                               const std::vector<unsigned int>& pointIndices) override
    {
        // The refusal comes before anything is kept or recorded, so the lists still show the
        // upload before.
        if (gl.vertexArray == 0 || gl.normalBuffer == 0)
            return UploadResult{UploadResult::VertexArray, 0};
        // Three floats per corner in each array: two triangles are 6 corners and 18 floats, and
        // fill must stay within that. It is not called for a count of 0, when data() may be null.
        std::vector<float> positions(count * 3), colours(count * 3), normals(count * 3);
        if (count > 0)
            fill(positions.data(), colours.data(), normals.data());
        // Corners are not shared, so the indices simply run from 0 to count - 1.
        std::vector<unsigned int> indices(count);
        for (std::size_t i = 0; i < count; ++i)
            indices[i] = static_cast<unsigned int>(i);
        lastNormals = normals;
        lastPointIndices = pointIndices;
        const UploadResult result = uploadBuffers(gl, positions, colours, 3, &normals, indices);
        gl.pointIndexCount = static_cast<int>(pointIndices.size());
        // This has to follow uploadBuffers, which sets the layout to Indexed; in the other order
        // the handle would keep that value.
        gl.layout = count > 0 ? GLMeshHandles::Layout::CornersInOrder : GLMeshHandles::Layout::Empty;
        return result;
    }
    // Fills plain arrays and records "upload vao=N shared vertices=V
    // triangles=T points=P".
    UploadResult uploadSharedSurface(GLMeshHandles& gl, std::size_t vertexCount, std::size_t triangleCount,
                                     const SharedFill& fill, const std::vector<unsigned int>& pointIndices) override
    {
        if (gl.vertexArray == 0 || gl.normalBuffer == 0)
            return UploadResult{UploadResult::VertexArray, 0};
        // assign sets the size and clears old values, so an element that fill leaves out reads as
        // 0. Four vertices and two triangles give 12 position floats, 6 indices and 12 normal
        // floats.
        lastPositions.assign(vertexCount * 3, 0.0f);
        lastIndices.assign(triangleCount * 3, 0u);
        lastFaceNormals.assign(vertexCount * 3, 0.0f);
        lastColours.clear();
        lastNormals.clear();
        // Without triangles fill is not called, and the positions stay zero even if vertexCount is
        // not.
        if (triangleCount > 0)
            fill(lastPositions.data(), lastIndices.data(), lastFaceNormals.data());
        lastPointIndices = pointIndices;
        calls.push_back("upload vao=" + std::to_string(gl.vertexArray) + " shared vertices=" +
                        std::to_string(vertexCount) + " triangles=" + std::to_string(triangleCount) +
                        " points=" + std::to_string(pointIndices.size()));
        // With no triangles the layout is Empty and both counts in the handle are 0, although the
        // point indices passed in still appear in lastPointIndices and in the entry.
        gl.layout = triangleCount > 0 ? GLMeshHandles::Layout::SharedVertices : GLMeshHandles::Layout::Empty;
        gl.indexCount = static_cast<int>(triangleCount * 3);
        gl.pointIndexCount = triangleCount > 0 ? static_cast<int>(pointIndices.size()) : 0;
        return UploadResult();
    }
    std::size_t maxSharedSurfaceVertices() const override { return maxShared; }
    // Fills plain arrays and records "upload vao=N plane vertices=V
    // indices=I".
    UploadResult uploadPlaneStrips(GLMeshHandles& gl, std::size_t vertexCount, std::size_t indexCount,
                                   const PlaneFill& fill) override
    {
        // A vertex array is enough here, since strips carry no normals: a handle generated without
        // a normal buffer is accepted.
        if (gl.vertexArray == 0)
            return UploadResult{UploadResult::VertexArray, 0};
        lastPositions.assign(vertexCount * 3, 0.0f);
        // indexCount already counts single indices, so it is not multiplied by three as the
        // triangle count of a shared surface is.
        lastIndices.assign(indexCount, 0u);
        lastColours.clear();
        // Colour bytes arrive in a separate uploadColourBytes call, so a test has to look at them
        // after that call and not after this one.
        lastColourBytes.clear();
        lastNormals.clear();
        lastPointIndices.clear();
        if (indexCount > 0)
            fill(lastPositions.data(), lastIndices.data());
        calls.push_back("upload vao=" + std::to_string(gl.vertexArray) + " plane vertices=" +
                        std::to_string(vertexCount) + " indices=" + std::to_string(indexCount));
        gl.layout = indexCount > 0 ? GLMeshHandles::Layout::PlaneStrips : GLMeshHandles::Layout::Empty;
        gl.indexCount = static_cast<int>(indexCount);
        gl.pointIndexCount = 0;
        return UploadResult();
    }
    // Keeps the bytes and records "recolour vao=N bytes=4 x count".
    UploadResult uploadColourBytes(GLMeshHandles& gl, std::size_t count, const ColourFill& fill) override
    {
        // For three vertices this is 12 bytes, recorded as "bytes=4x3". Here fill is called even
        // for a count of 0 and must then write nothing. Layout and counts of the handle stay as
        // they are, since the geometry does not change.
        lastColourBytes.assign(4 * count, 0);
        fill(lastColourBytes.data());
        calls.push_back("recolour vao=" + std::to_string(gl.vertexArray) + " bytes=4x" + std::to_string(count));
        return UploadResult();
    }
    UploadResult uploadAttribute(GLMeshHandles& gl, int location, int components,
                                 const std::vector<float>& data) override
    {
        // The entry starts like that of uploadColourBytes, so the prefix "recolour" finds both; "
        // location=" tells them apart.
        calls.push_back("recolour vao=" + std::to_string(gl.vertexArray) + " location=" + std::to_string(location) +
                        " values=" + std::to_string(data.size()) + "/" + std::to_string(components));
        lastColours = data;
        return UploadResult();
    }
    bool fillColourTexture(GLMeshHandles& gl, unsigned char r, unsigned char g, unsigned char b) override
    {
        // The name is made on the first fill and kept afterwards, so filling again with another
        // colour records the same texture number.
        if (gl.texture == 0)
            gl.texture = ++nextName;
        calls.push_back("texture " + std::to_string(gl.texture) + " rgb=" + std::to_string(r) + "," +
                        std::to_string(g) + "," + std::to_string(b));
        return true;
    }
    void releaseBuffers(GLMeshHandles& gl) override
    {
        // Releasing a handle twice gives one entry, because the names are zero by the second time.
        // The texture is not touched here; releaseTexture frees it.
        if (gl.vertexArray != 0)
            calls.push_back("release vao=" + std::to_string(gl.vertexArray));
        gl.vertexArray = gl.positionBuffer = gl.colourBuffer = gl.normalBuffer = gl.indexBuffer = 0;
        gl.layout = GLMeshHandles::Layout::Empty;
        gl.indexCount = 0;
        gl.pointIndexCount = 0;
    }
    void releaseTexture(GLMeshHandles& gl) override
    {
        if (gl.texture != 0)
            calls.push_back("release texture=" + std::to_string(gl.texture));
        gl.texture = 0;
        gl.sampler = 0;
    }
    void drawElements(const GLMeshHandles& gl, Primitive, unsigned int texture, int unit, int first,
                      int count) override
    {
        // A negative count stands for the whole mesh: after an upload of two shared triangles, -1
        // is written as count=6. The primitive is not recorded.
        calls.push_back("draw vao=" + std::to_string(gl.vertexArray) + " texture=" + std::to_string(texture) +
                        " unit=" + std::to_string(unit) + " first=" + std::to_string(first) +
                        " count=" + std::to_string(count < 0 ? gl.indexCount : count));
    }
    void drawArrays(const GLMeshHandles& gl, Primitive, unsigned int, int, int, int count) override
    {
        // Unlike in drawElements the count is written just as given, and texture, unit and first
        // are left out.
        calls.push_back("drawArrays vao=" + std::to_string(gl.vertexArray) + " count=" + std::to_string(count));
    }
    // Points pass through unchanged, so a test can give scene points directly as window positions.
    glm::vec3 projectToWindow(COGLCamera*, const glm::vec3& point) const override { return point; }
    // Camera size answered for every camera.
    glm::ivec2 cameraSize{0, 0};
    glm::ivec2 getCameraSize(COGLCamera*) const override { return cameraSize; }
    void getTextExtent(COGLTextRenderer*, const std::string& text, int size, int& width, int& lineOffset) override
    {
        // Each byte is one size wide: "abc" at size 10 is 30. A UTF-8 character of two bytes
        // counts twice.
        width = static_cast<int>(text.size()) * size;
        lineOffset = 0;
    }
    // The ink of a text: its width by one size above the base line.
    PixelBox getTextBox(COGLTextRenderer*, const std::string& text, int size) override
    {
        // An empty text would get -1 as its right edge, so it takes the default box. For "abc" at
        // size 10 the box ends at 29 and 9, one less than width and size.
        if (text.empty())
            return PixelBox();
        return PixelBox{0, 0, static_cast<int>(text.size()) * size - 1, size - 1};
    }
    void renderText(COGLTextRenderer*, COGLCamera*, const std::string& text, int x, int y, int,
                    const unsigned char*) override
    {
        // The last two arguments are not recorded.
        calls.push_back("text " + text + " at " + std::to_string(x) + "," + std::to_string(y));
    }
};
