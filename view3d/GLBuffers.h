#pragma once
// The buffers of a vertex array: filling them (one float attribute per
// buffer, and the element buffer) and deleting them with their array. All
// uploads are GL_DYNAMIC_DRAW because the objects are rebuilt whenever their
// geometry or the view changes.
#include <cstddef>
#include <vector>

#include "view3d/OGLIncludes.h"

// Fills the buffer with the bytes and points vertex attribute "location" at
// it, "components" floats per vertex.
inline void uploadVertexAttribute(GLuint buffer, GLuint location, GLint components, const void* data,
                                  std::size_t bytes)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(location);
}

template <typename T>
void uploadVertexAttribute(GLuint buffer, GLuint location, GLint components, const std::vector<T>& data)
{
    uploadVertexAttribute(buffer, location, components, data.data(), data.size() * sizeof(T));
}

inline void uploadIndices(GLuint buffer, const void* data, std::size_t bytes)
{
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
}

inline void uploadIndices(GLuint buffer, const std::vector<unsigned int>& indices)
{
    uploadIndices(buffer, indices.data(), indices.size() * sizeof(unsigned int));
}

// Deletes the vertex array and its buffers (names 0 stand for none and are
// skipped) and sets every name to 0.
template <std::size_t N>
void deleteVertexArray(GLuint& vertexArray, GLuint (&buffers)[N])
{
    if (vertexArray != 0)
        glDeleteVertexArrays(1, &vertexArray);
    vertexArray = 0;
    for (GLuint& b : buffers)
    {
        if (b != 0)
            glDeleteBuffers(1, &b);
        b = 0;
    }
}
