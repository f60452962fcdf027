#include "exchange/CSegmentChains.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include <glm/geometric.hpp>

namespace
{
bool isFinite(const glm::vec3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Cell of the hash grid of segment ends.
struct Cell
{
    std::int64_t x, y, z;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct CellHash
{
    std::size_t operator()(const Cell& c) const
    {
        std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(c.y) + 0xBF58476D1CE4E5B9ull + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(c.z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

// Largest coordinate magnitude of a point.
double magnitude(const glm::vec3& p)
{
    return std::max({std::fabs(double(p.x)), std::fabs(double(p.y)), std::fabs(double(p.z))});
}

// The ends of the segments as points: ends closer than the tolerance share
// one, found through a hash grid of cells as wide as the tolerance.
class EndPoints
{
public:
    EndPoints(const std::vector<glm::vec3>& points, double tolerance) : m_points(points), m_tolerance(tolerance) {}

    // The point of end i (an index into the line points).
    int pointOf(std::size_t i)
    {
        const glm::vec3& p = m_points[i];
        // Cell numbers past 2^52 would lose their meaning (a no-data marker
        // such as 1e30): such a point joins no other.
        const double limit = 4503599627370496.0 * m_tolerance;
        if (!isFinite(p) || !(magnitude(p) < limit))
            return newPoint(i);
        const std::int64_t cx = cell(p.x), cy = cell(p.y), cz = cell(p.z);
        int best = -1;
        double bestDistance = m_tolerance;
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy)
                for (std::int64_t dz = -1; dz <= 1; ++dz)
                {
                    const auto found = m_cells.find(Cell{cx + dx, cy + dy, cz + dz});
                    if (found == m_cells.end())
                        continue;
                    for (int q = found->second; q >= 0; q = m_nextInCell[static_cast<std::size_t>(q)])
                    {
                        const glm::dvec3 d = glm::dvec3(m_points[m_first[static_cast<std::size_t>(q)]]) -
                                             glm::dvec3(p);
                        const double distance = glm::length(d);
                        if (distance < bestDistance)
                        {
                            bestDistance = distance;
                            best = q;
                        }
                    }
                }
        if (best >= 0)
            return best;
        const int q = newPoint(i);
        auto [slot, inserted] = m_cells.emplace(Cell{cx, cy, cz}, q);
        if (!inserted)
        {
            m_nextInCell[static_cast<std::size_t>(q)] = slot->second;
            slot->second = q;
        }
        return q;
    }

    std::size_t count() const { return m_first.size(); }

private:
    std::int64_t cell(float v) const { return static_cast<std::int64_t>(std::floor(double(v) / m_tolerance)); }

    int newPoint(std::size_t i)
    {
        m_first.push_back(i);
        m_nextInCell.push_back(-1);
        return static_cast<int>(m_first.size() - 1);
    }

    const std::vector<glm::vec3>& m_points;
    const double m_tolerance;
    // Per point the end that made it and the next point of its cell.
    std::vector<std::size_t> m_first;
    std::vector<int> m_nextInCell;
    std::unordered_map<Cell, int, CellHash> m_cells;
};
} // namespace

double CSegmentChains::joinTolerance(const std::vector<glm::vec3>& linePoints)
{
    std::vector<double> magnitudes;
    magnitudes.reserve(linePoints.size());
    for (const glm::vec3& p : linePoints)
        if (isFinite(p))
            magnitudes.push_back(magnitude(p));
    if (magnitudes.empty())
        return 1e-5;
    auto middle = magnitudes.begin() + static_cast<std::ptrdiff_t>(magnitudes.size() / 2);
    std::nth_element(magnitudes.begin(), middle, magnitudes.end());
    return 1e-5 * std::max(1.0, *middle);
}

std::vector<std::vector<glm::vec3>> CSegmentChains::join(const std::vector<glm::vec3>& linePoints)
{
    std::vector<std::vector<glm::vec3>> chains;
    const std::size_t segments = linePoints.size() / 2;
    if (segments == 0)
        return chains;

    // The graph: points and the segments between them (an edge keeps the
    // index of its segment; repeats and segments of no length are dropped).
    EndPoints points(linePoints, joinTolerance(linePoints));
    struct Edge
    {
        std::size_t segment;
        int from, to;
    };
    std::vector<Edge> edges;
    edges.reserve(segments);
    std::unordered_set<std::uint64_t> seen;
    for (std::size_t s = 0; s < segments; ++s)
    {
        const int a = points.pointOf(2 * s), b = points.pointOf(2 * s + 1);
        if (a == b)
            continue;
        const std::uint64_t pair = (std::uint64_t(std::uint32_t(std::min(a, b))) << 32) | std::uint32_t(std::max(a, b));
        if (seen.insert(pair).second)
            edges.push_back(Edge{s, a, b});
    }

    // The edges at each point.
    std::vector<std::size_t> start(points.count() + 1, 0);
    for (const Edge& e : edges)
    {
        ++start[static_cast<std::size_t>(e.from) + 1];
        ++start[static_cast<std::size_t>(e.to) + 1];
    }
    for (std::size_t p = 0; p < points.count(); ++p)
        start[p + 1] += start[p];
    std::vector<int> incident(start.back());
    {
        std::vector<std::size_t> fill(start.begin(), start.end() - 1);
        for (std::size_t e = 0; e < edges.size(); ++e)
        {
            incident[fill[static_cast<std::size_t>(edges[e].from)]++] = static_cast<int>(e);
            incident[fill[static_cast<std::size_t>(edges[e].to)]++] = static_cast<int>(e);
        }
    }
    auto degree = [&](int p) { return start[static_cast<std::size_t>(p) + 1] - start[static_cast<std::size_t>(p)]; };
    // At a point of degree 2, the edge that is not e.
    auto otherEdge = [&](int p, int e) {
        const int first = incident[start[static_cast<std::size_t>(p)]];
        return first != e ? first : incident[start[static_cast<std::size_t>(p)] + 1];
    };
    auto otherEnd = [&](int e, int p) {
        const Edge& edge = edges[static_cast<std::size_t>(e)];
        return edge.from == p ? edge.to : edge.from;
    };
    // The stored coordinates of edge e's end at point p.
    auto endAt = [&](int e, int p) {
        const Edge& edge = edges[static_cast<std::size_t>(e)];
        return linePoints[2 * edge.segment + (edge.from == p ? 0 : 1)];
    };

    std::vector<char> used(edges.size(), 0);
    for (std::size_t first = 0; first < edges.size(); ++first)
    {
        if (used[first])
            continue;
        const int e0 = static_cast<int>(first);
        // Back from the segment's start to where its polyline begins (a
        // point where the line ends or branches), or round a ring to the
        // segment itself.
        int point = edges[first].from, edge = e0;
        while (degree(point) == 2)
        {
            const int before = otherEdge(point, edge);
            if (before == e0 || used[static_cast<std::size_t>(before)])
            {
                point = edges[first].from;
                edge = e0;
                break;
            }
            edge = before;
            point = otherEnd(edge, point);
        }
        // Forward from there while the line neither ends nor branches.
        std::vector<glm::vec3> chain{endAt(edge, point)};
        for (;;)
        {
            used[static_cast<std::size_t>(edge)] = 1;
            point = otherEnd(edge, point);
            chain.push_back(endAt(edge, point));
            if (degree(point) != 2)
                break;
            edge = otherEdge(point, edge);
            if (used[static_cast<std::size_t>(edge)])
                break;
        }
        chains.push_back(std::move(chain));
    }
    return chains;
}
