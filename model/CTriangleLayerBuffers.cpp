// GL buffers of a triangle layer: building, uploading, recolouring, deleting.
// The arrays are built here; the GL calls are the display's, made only while
// its context is current. Layers built without a GUI (tests, batch work)
// simply have no GL objects.
#include "model/CTriangleLayer.h"

#include <exception>
#include <vector>

#include <wx/log.h>

#include "model/IDisplay.h"

// Turns the layer's vertex and triangle lists into arrays for the display to upload, and keeps the
// uploaded colours and colour texture up to date. createBuffers picks one of two layouts, shared
// vertices or one vertex per corner, and rampColours must emit colours in that same layout and
// order, or they land on the wrong vertices. Both layouts number the valid triangles by
// consecutive slots from validTriangleIndices, so positions, indices, normals and colours agree as
// long as the lists do not change in between. GL work is done only when IDisplay::readyForGL
// answers a display.
void CTriangleLayer::refreshColourTexture()
{
    if (!colourTextureDirty)
        return;
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display)
        return;
    // A failed fill leaves the dirty flag set, so the next call tries again.
    if (!display->fillColourTexture(gl, static_cast<unsigned char>(colour[0]), static_cast<unsigned char>(colour[1]),
                                    static_cast<unsigned char>(colour[2])))
        return;
    colourTextureDirty = false;
}

bool CTriangleLayer::drawnWithSharedVertices() const
{
    // What was uploaded takes precedence over the triangles' present state: createBuffers also
    // falls back to corners when the display's vertex limit is exceeded, which the loop below does
    // not consider.
    if (gl.hasBuffers())
        return gl.sharedVertices();
    for (const CTriangle& t : triangles)
        if (isValidTriangle(t) && t.hasOwnCornerNormals())
            return false;
    return true;
}

// Walks the vertices exactly as fillShared or fillCorners wrote them. For triangles (0, 1, 2) and
// (0, 2, 3) the shared layout gives the colours of vertices 2, 3, 0, 1; the corner layout gives
// those of 0, 1, 2, 0, 2, 3.
std::vector<float> CTriangleLayer::rampColours() const
{
    std::vector<float> colours;
    auto add = [&](const glm::vec3& p) {
        double r = 0.0, g = 0.0, b = 0.0;
        colourRamp.getColourF(p.y, r, g, b);
        colours.insert(colours.end(), {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)});
    };
    if (drawnWithSharedVertices())
    {
        const SharedOrder order = sharedOrder();
        colours.reserve(order.vertexCount() * 3);
        for (std::size_t s = 0; s < order.slots; ++s)
            add(vertices[static_cast<std::size_t>(triangles[order.triangleOf(s)].c)]);
        for (unsigned int v : order.tail)
            add(vertices[v]);
        return colours;
    }
    // Nine floats per triangle is an upper bound, since invalid triangles add nothing.
    colours.reserve(triangles.size() * 9);
    for (const CTriangle& t : triangles)
    {
        if (!isValidTriangle(t))
            continue;
        for (int v : {t.a, t.b, t.c})
            add(vertices[static_cast<size_t>(v)]);
    }
    return colours;
}

void CTriangleLayer::applyColourRamp(const CColourRamp* ramp)
{
    // A null ramp keeps the one already held, so the call then just recolours by the current
    // elevations.
    if (ramp)
        colourRamp = *ramp;
    // Checked before rampColours so that no colour array is built when it could not be uploaded.
    if (gl.vertexArray == 0 || !IDisplay::readyForGL(canvas))
        return;
    updateColourBuffer(0, rampColours());
}

// An empty result has two meanings, told apart by count: all triangles are valid, or none is and
// count is 0. Callers therefore loop up to count, not up to the size of the list. With five
// triangles of which number 2 is invalid, count is 4 and the list is 0, 1, 3, 4.
std::vector<std::size_t> CTriangleLayer::validTriangleIndices(std::size_t& count) const
{
    // Triangles with a corner outside the vertex list are left out; the
    // usual surface has none, and then triangle i fills slot i.
    count = 0;
    for (const CTriangle& t : triangles)
        count += isValidTriangle(t) ? 1 : 0;
    std::vector<std::size_t> valid;
    if (count != triangles.size())
    {
        valid.reserve(count);
        for (std::size_t i = 0; i < triangles.size(); ++i)
            if (isValidTriangle(triangles[i]))
                valid.push_back(i);
    }
    return valid;
}

std::size_t CTriangleLayer::fillCorners(float* positions, float* colours, float* normals) const
{
    std::size_t count = 0;
    if (!positions || !normals)
    {
        for (const CTriangle& t : triangles)
            count += isValidTriangle(t) ? 1 : 0;
        return count;
    }
    const std::vector<std::size_t> valid = validTriangleIndices(count);
    // Each slot writes only its own nine floats per array, so the parallel iterations never touch
    // the same element. Corner 1 of slot 2, for example, starts at float 2 x 9 + 3 = 21.
    const long slots = static_cast<long>(count);
#pragma omp parallel for schedule(static) if (slots > 16384)
    for (long s = 0; s < slots; ++s)
    {
        const CTriangle& t = triangles[valid.empty() ? static_cast<std::size_t>(s) : valid[s]];
        const int corners[3] = {t.a, t.b, t.c};
        const std::size_t base = static_cast<std::size_t>(s) * 9;
        for (int k = 0; k < 3; ++k)
        {
            const glm::vec3& p = vertices[static_cast<std::size_t>(corners[k])];
            const glm::vec3 n = t.cornerNormal(k);
            float* pos = positions + base + 3 * k;
            float* col = colours ? colours + base + 3 * k : nullptr;
            float* nrm = normals + base + 3 * k;
            pos[0] = p.x;
            pos[1] = p.y;
            pos[2] = p.z;
            if (colours)
                col[0] = col[1] = col[2] = 1.0f;
            nrm[0] = n.x;
            nrm[1] = n.y;
            nrm[2] = n.z;
        }
    }
    return count;
}

// Keeps the first corner slot met for each vertex, then reads them out by vertex number. Triangles
// (0, 1, 2) and (0, 2, 3) give 0, 1, 2, 5: vertex 3 is first met as corner 2 of slot 1, 3 x 1 + 2
// = 5.
std::vector<unsigned int> CTriangleLayer::pointCorners() const
{
    std::size_t count = 0;
    const std::vector<std::size_t> valid = validTriangleIndices(count);
    const unsigned int none = ~0u;
    std::vector<unsigned int> firstCorner(vertices.size(), none);
    std::size_t used = 0;
    for (std::size_t s = 0; s < count; ++s)
    {
        const CTriangle& t = triangles[valid.empty() ? s : valid[s]];
        const int corners[3] = {t.a, t.b, t.c};
        for (int k = 0; k < 3; ++k)
        {
            unsigned int& first = firstCorner[static_cast<std::size_t>(corners[k])];
            if (first == none)
            {
                first = static_cast<unsigned int>(3 * s + static_cast<std::size_t>(k));
                ++used;
            }
        }
    }
    std::vector<unsigned int> points;
    points.reserve(used);
    for (unsigned int first : firstCorner)
        if (first != none)
            points.push_back(first);
    return points;
}

// The order must come from sharedOrder() on the same vertex and triangle lists, since its numbers
// are used here as unchecked indices.
std::size_t CTriangleLayer::fillShared(const SharedOrder& order, float* positions, unsigned int* indices,
                                       float* normals) const
{
    const std::size_t count = order.slots;
    const long slots = static_cast<long>(count);
#pragma omp parallel for schedule(static) if (slots > 16384)
    for (long s = 0; s < slots; ++s)
    {
        const CTriangle& t = triangles[order.triangleOf(static_cast<std::size_t>(s))];
        const std::size_t base = static_cast<std::size_t>(s) * 3;
        const glm::vec3& p = vertices[static_cast<std::size_t>(t.c)];
        positions[base] = p.x;
        positions[base + 1] = p.y;
        positions[base + 2] = p.z;
        // Corners A and B may use any copy of their vertex, but C must use this triangle's own
        // slot, because that copy carries its normal. If two triangles both end at vertex 2,
        // firstCopy gives 0 for it, yet the second triangle's last index is 1.
        indices[base] = order.firstCopy[static_cast<std::size_t>(t.a)];
        indices[base + 1] = order.firstCopy[static_cast<std::size_t>(t.b)];
        indices[base + 2] = static_cast<unsigned int>(s);
        normals[base] = t.normal.x;
        normals[base + 1] = t.normal.y;
        normals[base + 2] = t.normal.z;
    }
    // Tail vertices follow directly after the slots. They are never a last corner, so no triangle
    // takes its face normal from them.
    for (std::size_t k = 0; k < order.tail.size(); ++k)
    {
        const std::size_t base = (count + k) * 3;
        const glm::vec3& p = vertices[order.tail[k]];
        positions[base] = p.x;
        positions[base + 1] = p.y;
        positions[base + 2] = p.z;
        normals[base] = normals[base + 1] = normals[base + 2] = 0.0f;
    }
    return count;
}

// Triangles (0, 1, 2) and (0, 2, 3) fill slots 0 and 1 with vertices 2 and 3; vertices 0 and 1
// form the tail as 2 and 3. firstCopy becomes 2, 3, 0, 1, so four uploaded vertices serve six
// corners.
CTriangleLayer::SharedOrder CTriangleLayer::sharedOrder() const
{
    SharedOrder order;
    const unsigned int none = ~0u;
    // Second marker, for a vertex seen so far only as corner A or B. Both markers are the two
    // largest values, so one comparison with this one recognises either.
    const unsigned int onlyFirstOrSecond = none - 1;
    order.valid = validTriangleIndices(order.slots);
    order.firstCopy.assign(vertices.size(), none);
    unsigned int* copies = order.firstCopy.data();
    for (std::size_t s = 0; s < order.slots; ++s)
    {
        const CTriangle& t = triangles[order.triangleOf(s)];
        unsigned int& a = copies[t.a];
        unsigned int& b = copies[t.b];
        a = a == none ? onlyFirstOrSecond : a;
        b = b == none ? onlyFirstOrSecond : b;
        unsigned int& c = copies[t.c];
        // Replaces a marker but never a slot number, so the lowest slot ending at the vertex is
        // kept.
        c = c >= onlyFirstOrSecond ? static_cast<unsigned int>(s) : c;
    }
    for (std::size_t v = 0; v < vertices.size(); ++v)
    {
        unsigned int& copy = copies[v];
        if (copy == onlyFirstOrSecond)
        {
            // The tail's size is read before the vertex is appended, which makes this the number
            // of the new uploaded vertex.
            copy = static_cast<unsigned int>(order.slots + order.tail.size());
            order.tail.push_back(static_cast<unsigned int>(v));
        }
    }
    return order;
}

// firstCopy is indexed by vertex, so reading it in sequence gives vertex order and one entry per
// used vertex.
std::vector<unsigned int> CTriangleLayer::pointVertices(const SharedOrder& order) const
{
    std::vector<unsigned int> points;
    points.reserve(order.firstCopy.size());
    for (unsigned int copy : order.firstCopy)
        if (copy != ~0u)
            points.push_back(copy);
    return points;
}

bool CTriangleLayer::createBuffers()
{
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display)
        return false;
    // Free whatever this layer held before, then take fresh names.
    deleteBuffers();
    display->generateBuffers(gl, true);

    // Null arrays make fillCorners only count the valid triangles.
    const std::size_t count = fillCorners(nullptr, nullptr, nullptr);
    bool shared = true;
    SharedOrder order;
    // Stops at the first valid triangle with corner normals of its own; invalid triangles have no
    // say, as they are not uploaded.
    for (std::size_t i = 0; shared && i < triangles.size(); ++i)
        shared = !(isValidTriangle(triangles[i]) && triangles[i].hasOwnCornerNormals());
    if (count > 0)
    {
        // The arrays are written straight into the buffers. Triangles whose
        // corners carry only the face normal share their vertices; corner
        // normals of their own need a vertex per corner.
        IDisplay::UploadResult result;
        // Size for the corner layout, nine floats per triangle; replaced below once the shared
        // layout is settled.
        std::size_t positionBytes = count * 9 * sizeof(float);
        try
        {
            if (shared)
            {
                order = sharedOrder();
                // Too many vertices for the display's shared path switches to the corner layout,
                // which is why shared is tested again afterwards.
                shared = order.vertexCount() <= display->maxSharedSurfaceVertices();
            }
            if (shared)
            {
                positionBytes = order.vertexCount() * 3 * sizeof(float);
                result = display->uploadSharedSurface(
                    gl, order.vertexCount(), count,
                    [this, &order](float* positions, unsigned int* indices, float* normals) {
                        fillShared(order, positions, indices, normals);
                    },
                    pointVertices(order));
            }
            else
            {
                result = display->uploadCorners(
                    gl, count * 3,
                    [this](float* positions, float* colours, float* normals) {
                        fillCorners(positions, colours, normals);
                    },
                    pointCorners());
            }
        }
        catch (const std::exception&)
        {
            // Building the order or the point list can throw as well as the upload; recording it
            // as a step sends it through the same failure path.
            result.step = IDisplay::UploadResult::Exception;
        }
        if (!IDisplay::checkSurfaceUpload(result, 0, positionBytes, positionBytes, count * 3 * sizeof(unsigned int)))
        {
            // Leaves no partly filled buffers behind: after a failure the layer holds no GL
            // objects.
            deleteBuffers();
            return false;
        }
    }
    // With no valid triangle nothing was uploaded, the index count is 0 and the call still
    // succeeds.
    gl.indexCount = static_cast<int>(count * 3);
    // deleteBuffers marked the texture dirty, so this fills the new one even when the colour
    // itself is unchanged.
    refreshColourTexture();
    boundingBox.update();
    return true;
}

// Needs a vertex array from an earlier createBuffers and answers false without one. The index
// count in gl is not adjusted here.
bool CTriangleLayer::updateBuffers(int block, const std::vector<float>& positions,
                                   const std::vector<float>& colours,
                                   const std::vector<float>& normals,
                                   const std::vector<unsigned int>& indices)
{
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display || gl.vertexArray == 0)
        return false;
    return IDisplay::checkSurfaceUpload(display->uploadBuffers(gl, positions, colours, 3, &normals, indices), block,
                                        positions.size() * sizeof(float), colours.size() * sizeof(float),
                                        indices.size() * sizeof(unsigned int));
}

bool CTriangleLayer::updateColourBuffer(int block, const std::vector<float>& colours)
{
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display || gl.vertexArray == 0 || gl.colourBuffer == 0)
        return false;
    // Only colours are sent, so the position and index sizes are given as 0.
    return IDisplay::checkSurfaceUpload(display->uploadAttribute(gl, 1, 3, colours), block, 0,
                                        colours.size() * sizeof(float), 0);
}

void CTriangleLayer::deleteBuffers()
{
    // Without a context there can be no names left to free: names are only
    // ever made with one.
    IDisplay* display = IDisplay::readyForGL(canvas);
    if (!display)
        return;
    display->releaseBuffers(gl);
    display->releaseTexture(gl);
    // The texture is gone, so the next refreshColourTexture must fill a new one.
    colourTextureDirty = true;
}
