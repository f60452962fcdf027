#pragma once

// The GL names of one drawable piece of geometry: a vertex array with its
// attribute buffers and index buffer, a one-colour texture with its sampler,
// the number of indices uploaded and the layout they were uploaded in. A
// plain record, so the scene model can hold it without OpenGL headers; only
// the display (IDisplay) makes, fills and frees the names it holds.
//
// Every name is 0 while none is held. The record does not free anything when
// it is destroyed: its owner asks the display to release it while the GL
// context is current, before it lets the record go. Copying the record copies
// the numbers only, so an owner that holds one must not be copyable itself
// (a GL name lives in exactly one object).
//
// Buffers (attribute locations of the shader programs), in every layout:
//   positionBuffer  attribute 0, three floats per vertex
//   colourBuffer    attribute 1, three floats per vertex (colours 0..1),
//                   four bytes per vertex (red, green, blue and one unused,
//                   read as 0..1; uploadColourBytes) or two floats per
//                   vertex (texture coordinates)
//   normalBuffer    attribute 2, three floats per vertex; 0 for layouts
//                   without normals (boreholes, cross sections, grids)
//   indexBuffer     32-bit unsigned indices
struct GLMeshHandles
{
    // How the vertices of the buffers make up the primitives drawn.
    enum class Layout
    {
        // Nothing uploaded since the names were made or released.
        Empty,
        // The stored indices list the vertices of every primitive
        // (uploadBuffers); indexCount of them.
        Indexed,
        // A vertex per triangle corner with its own normal, the corners in
        // triangle order: vertex k is drawn as index k for k below
        // indexCount without stored indices; the index buffer holds only
        // the pointIndexCount point indices (uploadCorners).
        CornersInOrder,
        // Triangles whose corners share their vertices (uploadSharedSurface):
        // indexCount triangle indices, then pointIndexCount point indices.
        // The last corner of triangle i is vertex i, a vertex of its own
        // whose normal is the triangle's face normal, so programs take the
        // normal of the last corner (GL's provoking vertex) as the flat
        // normal of the whole triangle.
        SharedVertices,
        // Triangle strips whose corners share their vertices and carry no
        // normals (uploadPlaneStrips): indexCount indices, the strips ended
        // by IDisplay::kStripEnd, drawn with primitive restart. The programs
        // take each triangle's normal from the plane of its corners (as the
        // corners run counter-clockwise around it), which is the flat normal
        // a stored face normal gives.
        PlaneStrips
    };

    unsigned int vertexArray = 0;
    unsigned int positionBuffer = 0;
    unsigned int colourBuffer = 0;
    unsigned int normalBuffer = 0;
    unsigned int indexBuffer = 0;
    // One-colour texture (256 x 256 texels of the object's single colour)
    // and its sampler (0: the texture's own filtering applies).
    unsigned int texture = 0;
    unsigned int sampler = 0;
    Layout layout = Layout::Empty;
    // Indices of the primitives since the last successful upload.
    int indexCount = 0;
    // Indices stored after those indexCount that name each vertex position
    // once (one corner per vertex of a surface), for the points pass; 0: the
    // points pass draws all indexCount indices.
    int pointIndexCount = 0;
    // Set while attribute 1 has no buffer data: every vertex is white.
    bool whiteColours = false;

    bool hasBuffers() const { return vertexArray != 0; }
    // True for a surface uploaded with shared vertices.
    bool sharedVertices() const { return layout == Layout::SharedVertices; }
    // True for a surface uploaded as triangle strips without normals, lit
    // by the planes of its triangles.
    bool planeStrips() const { return layout == Layout::PlaneStrips; }
    // True while the triangle corners are drawn in order without stored
    // indices.
    bool cornersInOrder() const { return layout == Layout::CornersInOrder; }
};
