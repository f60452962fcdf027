#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "model/CTriangle.h"

// Uniform bins over the x-z plane of one triangle layer, so that a ray or a
// section segment is tested only against the triangles whose x-z footprint
// it can reach. Each bin lists the triangles whose (slightly grown) x-z box
// overlaps it, in ascending triangle order. Callers keep the semantics of a
// full scan: among the candidates they take the smallest triangle index hit.
//
// The index describes the vertex and triangle lists it was built from; the
// layer drops it when they change (see matches()).
class CLayerSpatialIndex
{
public:
    CLayerSpatialIndex() = default;

    // Builds the bins; triangles whose corners fall outside the vertex list
    // are left out.
    void build(const std::vector<glm::vec3>& vertices, const std::vector<CTriangle>& triangles);

    // Whether the index was built from lists of these sizes and storage.
    bool matches(const std::vector<glm::vec3>& vertices,
                 const std::vector<CTriangle>& triangles) const;

    bool empty() const { return m_triangleCount == 0; }
    double minY() const { return m_minY; }
    double maxY() const { return m_maxY; }

    // Calls visit(binTriangles, count) for every bin the x-z projection of
    // o + t d reaches for t in [t0, t1] (t1 may be infinite), widened by
    // 'pad' scene units. Stops when visit answers false.
    template <typename Visit>
    void forBinsAlong(const glm::dvec3& o, const glm::dvec3& d, double t0, double t1, double pad,
                      Visit&& visit) const;

    // Ascending, duplicate-free triangle indices of the bins along the segment
    // from a to b (x-z), widened by pad.
    void candidatesAlongSegment(const glm::vec3& a, const glm::vec3& b, double pad,
                                std::vector<int>& out) const;

    size_t binCount() const { return m_offsets.empty() ? 0 : m_offsets.size() - 1; }

private:
    template <typename Visit>
    bool visitRowSpan(int row, int colLo, int colHi, Visit& visit) const;

    const void* m_vertexData = nullptr;
    const void* m_triangleData = nullptr;
    size_t m_vertexCount = 0;
    size_t m_triangleListSize = 0;
    size_t m_triangleCount = 0;

    double m_minX = 0.0, m_minZ = 0.0;
    double m_binW = 1.0, m_binD = 1.0;
    int m_nx = 0, m_nz = 0;
    double m_minY = 1.0, m_maxY = 0.0;
    std::vector<uint32_t> m_offsets;   // nx * nz + 1 entries
    std::vector<int> m_items;          // triangle indices per bin
};

#include "model/CLayerSpatialIndex.inl"
