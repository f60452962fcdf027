#pragma once

#include <array>
#include <vector>

#include <glm/vec3.hpp>

// The plain indexed triangle mesh the cleaning steps work on: vertex
// positions and faces of three vertex indices. After every step both lists
// hold only live elements in their former relative order; the write-back
// into the layer relies on that order.
class CCleanMesh
{
public:
    using Face = std::array<int, 3>;

    CCleanMesh();
    virtual ~CCleanMesh();

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int faceCount() const { return static_cast<int>(faces.size()); }

    // Drops the faces marked in faceGone, then the vertices marked in
    // vertexGone (either list may be empty for "none"), keeps the rest in
    // their relative order and renumbers the face corners. A face that still
    // uses a dropped vertex is dropped with it.
    void compact(const std::vector<char>& faceGone, const std::vector<char>& vertexGone);

    std::vector<glm::vec3> vertices;
    std::vector<Face> faces;
};
