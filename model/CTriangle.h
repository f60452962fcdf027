#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

// One triangle of a triangulated surface: three corner indices into the
// vertex list of its layer (A, B, C, counter-clockwise seen from the side the
// face normal points to), the face normal and, rarely, corner normals of its
// own, texture-coordinate indices (the OBJ reader and the marker sphere
// model) and the topology (the neighbours across its edges and, per corner,
// the other triangles that use the same vertex). Held by value in the layer's
// triangle list, millions of them for a large surface: what few triangles
// carry lives in a side record made on first write, so the record itself
// stays at 32 bytes.
class CTriangle
{
public:
    CTriangle();
    CTriangle(int cornerA, int cornerB, int cornerC);
    ~CTriangle();

    CTriangle(const CTriangle& other);
    CTriangle& operator=(const CTriangle& other);
    CTriangle(CTriangle&&) noexcept = default;
    CTriangle& operator=(CTriangle&&) noexcept = default;

    // Other triangles of the layer that use the vertex of corner k (0 = A,
    // 1 = B, 2 = C). The lists are made on first write, so the millions of
    // triangles of a large surface carry no empty lists.
    const std::vector<int>& cornerList(int k) const;
    std::vector<int>& cornerList(int k);

    // Normal of corner k (0 = A, 1 = B, 2 = C): the one set for it, or the
    // face normal while the triangle has no corner normals of its own.
    glm::vec3 cornerNormal(int k) const;
    // Gives corner k a normal of its own (the other corners keep what
    // cornerNormal answered for them).
    void setCornerNormal(int k, const glm::vec3& n);
    // Corner normals := face normal (drops corner normals of its own).
    void setCornerNormals();
    // True when a corner has a normal of its own that differs from the face
    // normal (such triangles are drawn with a normal per corner).
    bool hasOwnCornerNormals() const;

    // Texture-coordinate index of corner k (0 = A, 1 = B, 2 = C); -1 = none.
    int textureCorner(int k) const;
    // Texture-coordinate indices of corners A, B, C.
    void setTextureCorners(int ta, int tb, int tc);

    // True when id is one of the three neighbour ids.
    bool isNeighbour(int id) const;
    // True when id appears in any of the three corner lists.
    bool sharesCorner(int id) const;
    // True when at least one edge has no neighbour (-1).
    bool hasOpenEdge() const;
    // Face normal := normalised sum of the three corner normals (left as it
    // is when that sum is the zero vector).
    void normalFromCorners();
    // True when all three corners index a list of vertexCount vertices.
    bool cornersBelow(std::size_t vertexCount) const
    {
        return a >= 0 && b >= 0 && c >= 0 && static_cast<std::size_t>(a) < vertexCount &&
               static_cast<std::size_t>(b) < vertexCount && static_cast<std::size_t>(c) < vertexCount;
    }

    // Vertex indices of corners A, B, C (0 after default construction).
    int a = 0;
    int b = 0;
    int c = 0;
    // Unit face normal.
    glm::vec3 normal{0.0f, 0.0f, 0.0f};

    // Neighbour triangle ids across the edges C-A, A-B, B-C (-1 = none or
    // topology not built). Only the topology sets them, so they live in the
    // side record.
    int neighbourCA() const { return m_extras ? m_extras->neighbours[0] : -1; }
    int neighbourAB() const { return m_extras ? m_extras->neighbours[1] : -1; }
    int neighbourBC() const { return m_extras ? m_extras->neighbours[2] : -1; }
    void setNeighbourCA(int id) { extras().neighbours[0] = id; }
    void setNeighbourAB(int id) { extras().neighbours[1] = id; }
    void setNeighbourBC(int id) { extras().neighbours[2] = id; }

private:
    struct Extras
    {
        int neighbours[3] = {-1, -1, -1};  // across C-A, A-B, B-C
        std::vector<int> lists[3];
        bool ownNormals = false;
        glm::vec3 cornerNormals[3];
        int textureCorners[3] = {-1, -1, -1};
    };
    Extras& extras();
    std::unique_ptr<Extras> m_extras;
};
