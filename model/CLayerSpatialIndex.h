#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "model/CTriangle.h"

// Bins over the x-z plane of one triangle layer, so that a ray or a section
// segment is tested only against the triangles whose x-z footprint it can
// reach. Callers keep the semantics of a full scan: among the candidates
// they take the smallest triangle index hit.
//
// The bins form a pyramid: level 0 is a uniform grid of about two triangles
// per bin, and each further level joins 2 x 2 bins of the one below, up to a
// single bin. A triangle is listed on the finest level where its (slightly
// grown) x-z box spans at most kMaxSpan bins each way, so that it enters at
// most kMaxSpan^2 bins: the index stays linear in the triangles whatever
// their shape (a layer of triangles that each cover the whole extent lists
// them all on the top levels, where a query sees them as a plain scan would).
// Each bin lists its triangles in ascending order.
//
// The index describes the vertex and triangle lists it was built from; the
// layer drops it when they change (see matches()).
class CLayerSpatialIndex
{
public:
    // Bins a triangle may span each way on its level.
    static constexpr int kMaxSpan = 4;

    CLayerSpatialIndex() = default;

    // Builds the bins; triangles whose corners fall outside the vertex list
    // are left out. A layer without a finite extent, or one too large for
    // 32-bit bin offsets, gets an empty index (callers then scan).
    void build(const std::vector<glm::vec3>& vertices, const std::vector<CTriangle>& triangles);

    // Whether the index was built from lists of these sizes and storage.
    bool matches(const std::vector<glm::vec3>& vertices,
                 const std::vector<CTriangle>& triangles) const;

    bool empty() const { return m_triangleCount == 0; }
    double minY() const { return m_minY; }
    double maxY() const { return m_maxY; }

    // Calls visit(binTriangles, count) for every bin the x-z projection of
    // o + t d reaches for t in [t0, t1] (t1 may be infinite), widened by
    // 'pad' scene units, on every level. Stops when visit answers false.
    template <typename Visit>
    void forBinsAlong(const glm::dvec3& o, const glm::dvec3& d, double t0, double t1, double pad,
                      Visit&& visit) const;

    // Ascending, duplicate-free triangle indices of the bins along the segment
    // from a to b (x-z), widened by pad.
    void candidatesAlongSegment(const glm::vec3& a, const glm::vec3& b, double pad,
                                std::vector<int>& out) const;

    // Bins of level 0.
    size_t binCount() const { return empty() ? 0 : static_cast<size_t>(m_nx) * static_cast<size_t>(m_nz); }
    // Triangle entries over all bins of all levels (at most kMaxSpan^2 per
    // indexed triangle).
    size_t entryCount() const;
    // Triangles listed on levels above level 0.
    size_t coarseTriangleCount() const { return m_coarseTriangles; }
    // Bytes held by the bins and their lists.
    size_t memoryBytes() const;

private:
    // One level of the pyramid: bins of 2^shift x 2^shift level-0 bins.
    struct Level
    {
        int shift = 0;
        int nx = 0, nz = 0;
        double binW = 1.0, binD = 1.0;
        std::vector<uint32_t> offsets;   // nx * nz + 1 entries
        std::vector<int> items;          // triangle indices per bin
    };

    template <typename Visit>
    bool visitLevel(const Level& level, const glm::dvec3& o, const glm::dvec3& d, double t0, double t1,
                    double pad, Visit& visit) const;

    const void* m_vertexData = nullptr;
    const void* m_triangleData = nullptr;
    size_t m_vertexCount = 0;
    size_t m_triangleListSize = 0;
    size_t m_triangleCount = 0;
    size_t m_coarseTriangles = 0;

    double m_minX = 0.0, m_minZ = 0.0;
    int m_nx = 0, m_nz = 0;
    double m_minY = 1.0, m_maxY = 0.0;
    std::vector<Level> m_levels;   // the levels that list any triangle, finest first
};

#include "model/CLayerSpatialIndex.inl"
