#pragma once

// The GL names of one drawable piece of geometry: a vertex array with its
// attribute buffers and index buffer, a one-colour texture with its sampler,
// and the number of indices uploaded. A plain record of integers, so the
// scene model can hold it without OpenGL headers; only the display
// (IDisplay) makes, fills and frees the names it holds.
//
// Every name is 0 while none is held. The record does not free anything when
// it is destroyed: its owner asks the display to release it while the GL
// context is current, before it lets the record go. Copying the record copies
// the numbers only, so an owner that holds one must not be copyable itself
// (a GL name lives in exactly one object).
//
// Buffer layout (attribute locations of the shader programs):
//   positionBuffer  attribute 0, three floats per vertex
//   colourBuffer    attribute 1, three floats per vertex (colours 0..1) or
//                   two floats per vertex (texture coordinates)
//   normalBuffer    attribute 2, three floats per vertex; 0 for layouts
//                   without normals (boreholes, cross sections)
//   indexBuffer     32-bit unsigned indices
//   faceNormalBuffer / faceNormalTexture
//                   a surface with shared vertices: three floats per
//                   vertex, where vertex i is the last corner of triangle i
//                   and holds its face normal; read by the shaders through
//                   a buffer texture by primitive number, or as attribute 2
//                   (flat, enabled only for the draw that takes it); 0 for
//                   every other layout
struct GLMeshHandles
{
    unsigned int vertexArray = 0;
    unsigned int positionBuffer = 0;
    unsigned int colourBuffer = 0;
    unsigned int normalBuffer = 0;
    unsigned int indexBuffer = 0;
    unsigned int faceNormalBuffer = 0;
    unsigned int faceNormalTexture = 0;
    // One-colour texture (256 x 256 texels of the object's single colour)
    // and its sampler (0: the texture's own filtering applies).
    unsigned int texture = 0;
    unsigned int sampler = 0;
    // Indices in the index buffer since the last successful upload.
    int indexCount = 0;
    // Indices stored after those indexCount that name each vertex position
    // once (one corner per vertex of a surface), for the points pass; 0: the
    // points pass draws all indexCount indices.
    int pointIndexCount = 0;
    // Set by a surface upload: vertex k is drawn as index k for k below
    // indexCount without stored indices (the index buffer then holds only
    // the pointIndexCount point indices).
    bool cornersInOrder = false;
    // Set while attribute 1 has no buffer data: every vertex is white.
    bool whiteColours = false;
    // Box of the positions uploaded (minimum x, y, z, then maximum), set by
    // the owner of a shared-vertex record after its upload; boxSet false:
    // unknown.
    float box[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    bool boxSet = false;

    bool hasBuffers() const { return vertexArray != 0; }
    // True for a surface uploaded with shared vertices: attributes per
    // vertex, the face normals per triangle.
    bool sharedVertices() const { return faceNormalTexture != 0; }
};
