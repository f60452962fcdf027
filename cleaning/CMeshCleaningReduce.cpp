// Face-count reduction of the cleaning engine: quadric edge collapse on a
// CGAL surface mesh built from the cleaning mesh, written back in the
// cleaning mesh's own vertex and face order.
#include "cleaning/CMeshCleaning.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

// CGAL gives new per-vertex quadric properties a default-constructed (not
// zeroed) Eigen matrix as fill value, which GCC reports as maybe
// uninitialised; the quadrics are all set before use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_simplification/Edge_collapse_visitor_base.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/GarlandHeckbert_triangle_policies.h>
#include <CGAL/Surface_mesh_simplification/edge_collapse.h>
#pragma GCC diagnostic pop

namespace
{
namespace SMS = CGAL::Surface_mesh_simplification;

using Kernel = CGAL::Simple_cartesian<double>;
using Point = Kernel::Point_3;
using SurfaceMesh = CGAL::Surface_mesh<Point>;
using VertexIndex = SurfaceMesh::Vertex_index;
using HalfedgeIndex = SurfaceMesh::Halfedge_index;
using FaceIndex = SurfaceMesh::Face_index;
using EdgeIndex = SurfaceMesh::Edge_index;
using Polygon = std::array<std::size_t, 3>;

// Square of the triangle quality the collapse ranks by: twice the area over
// the square of the longest edge (0 for a triangle without area). Squared,
// so the hot path takes no root.
double squaredQuality(const Point& p0, const Point& p1, const Point& p2)
{
    const Kernel::Vector_3 d10 = p1 - p0;
    const Kernel::Vector_3 d20 = p2 - p0;
    const Kernel::Vector_3 d12 = p1 - p2;
    const double a2 = CGAL::cross_product(d10, d20).squared_length();
    if (a2 == 0.0)
        return 0.0;
    const double b = std::max({d10.squared_length(), d20.squared_length(), d12.squared_length()});
    if (b == 0.0)
        return 0.0;
    return a2 / (b * b);
}

// Solves A x = r for a 3 x 3 system (rows of c: A | r) by Gauss elimination
// with partial pivoting. False when a pivot falls below a millionth of the
// largest entry of A, as on a flat patch, whose quadric is singular along
// the surface. The bound is that low on purpose: on a gently curved surface
// the summed quadric is nearly singular along the surface (its small
// eigenvalues go with the square of the curvature times the edge length),
// and refusing such systems puts the vertex on the edge, below the
// surface's bulge, which doubles the error of the reduced surface.
bool solve33(double c[3][4], double x[3])
{
    double largest = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            largest = std::max(largest, std::fabs(c[i][j]));
    const double eps = largest * 1e-6;
    for (int i = 0; i < 2; ++i)
    {
        int pivot = i;
        double best = std::fabs(c[i][i]);
        for (int k = i + 1; k < 3; ++k)
            if (std::fabs(c[k][i]) > best)
            {
                best = std::fabs(c[k][i]);
                pivot = k;
            }
        if (!(best > eps))
            return false;
        if (pivot != i)
            for (int j = 0; j < 4; ++j)
                std::swap(c[i][j], c[pivot][j]);
        for (int k = i + 1; k < 3; ++k)
        {
            const double s = c[k][i] / c[i][i];
            for (int j = i + 1; j < 4; ++j)
                c[k][j] -= c[i][j] * s;
            c[k][i] = 0.0;
        }
    }
    if (!(std::fabs(c[2][2]) > eps))
        return false;
    for (int i = 2; i >= 0; --i)
    {
        double t = 0.0;
        for (int j = i + 1; j < 3; ++j)
            t += c[i][j] * x[j];
        x[i] = (c[i][3] - t) / c[i][i];
    }
    return std::isfinite(x[0]) && std::isfinite(x[1]) && std::isfinite(x[2]);
}

// Cost and placement of the collapse. The per-vertex quadrics are the
// area-weighted plane quadrics of CGAL's Garland-Heckbert triangle policies,
// which this class initialises and updates by forwarding (without that they
// stay zero and every collapse looks free). The placement minimises the
// summed quadric, falling back to the cheapest of the edge's midpoint and
// ends when the quadric is (nearly) singular, as on flat patches. The cost
// is the quadric error (at least 1e-15) divided by the smallest quality of
// the triangles the collapse leaves, so among equally cheap collapses the
// one that leaves the best triangles goes first. Collapses that move a
// fixed vertex or leave a triangle without area get no placement and no
// cost, which the collapse treats as "not now".
class QuadricCollapsePolicy
{
public:
    using GHPolicies = SMS::GarlandHeckbert_triangle_policies<SurfaceMesh, Kernel>;
    using Mat4 = GHPolicies::Mat_4;
    // Tells the collapse to call initialize and update_after_collapse.
    using Update_tag = CGAL::Tag_true;

    QuadricCollapsePolicy(SurfaceMesh& mesh, const std::vector<char>& fixed)
        : m_gh(mesh), m_quadrics(m_gh.vcm()), m_mesh(&mesh), m_fixed(&fixed)
    {
    }

    template <typename VertexPointMap>
    void initialize(const SurfaceMesh& mesh, const VertexPointMap vpm, const Kernel& traits) const
    {
        m_gh.initialize(mesh, vpm, traits);
    }

    template <typename Profile>
    void update_after_collapse(const Profile& profile, const VertexIndex kept) const
    {
        m_gh.update_after_collapse(profile, kept);
    }

    // Placement.
    template <typename Profile>
    boost::optional<Point> operator()(const Profile& profile) const
    {
        if (isFixed(profile.v0()) || isFixed(profile.v1()))
            return boost::none;
        const Mat4 q = quadricOf(profile);
        double c[3][4];
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
                c[i][j] = q(i, j);
            c[i][3] = -q(i, 3);
        }
        double x[3];
        if (solve33(c, x))
            return Point(x[0], x[1], x[2]);
        const Point& p0 = profile.p0();
        const Point& p1 = profile.p1();
        const Point mid = CGAL::midpoint(p0, p1);
        Point best = mid;
        double bestError = error(q, mid);
        for (const Point& p : {p0, p1})
        {
            const double e = error(q, p);
            if (e < bestError)
            {
                bestError = e;
                best = p;
            }
        }
        return best;
    }

    // Cost.
    template <typename Profile>
    boost::optional<double> operator()(const Profile& profile, const boost::optional<Point>& placement) const
    {
        if (!placement)
            return boost::none;
        const double squared = std::min({leftSquaredQuality(profile.v0(), profile.v1(), *placement),
                                         leftSquaredQuality(profile.v1(), profile.v0(), *placement), 1.0});
        if (!(squared > 0.0))
            return boost::none;
        const double quality = std::sqrt(squared);
        const double e = std::max(error(quadricOf(profile), *placement), 1e-15);
        if (!std::isfinite(e))
            return boost::none;
        return e / quality;
    }

private:
    bool isFixed(VertexIndex v) const { return (*m_fixed)[static_cast<std::size_t>(v)] != 0; }

    template <typename Profile>
    Mat4 quadricOf(const Profile& profile) const
    {
        return get(m_quadrics, profile.v0()) + get(m_quadrics, profile.v1());
    }

    static double error(const Mat4& q, const Point& p)
    {
        const double v[4] = {p.x(), p.y(), p.z(), 1.0};
        double sum = 0.0;
        for (int i = 0; i < 4; ++i)
        {
            double row = 0.0;
            for (int j = 0; j < 4; ++j)
                row += q(i, j) * v[j];
            sum += v[i] * row;
        }
        return sum;
    }

    // Smallest squared quality of the triangles around v that do not hold
    // other, with v moved to p (1 when there are none).
    double leftSquaredQuality(VertexIndex v, VertexIndex other, const Point& p) const
    {
        double worst = 1.0;
        for (HalfedgeIndex h : CGAL::halfedges_around_target(v, *m_mesh))
        {
            if (m_mesh->is_border(h))
                continue;
            const VertexIndex a = m_mesh->source(h);
            const VertexIndex b = m_mesh->target(m_mesh->next(h));
            if (a == other || b == other)
                continue;
            worst = std::min(worst, squaredQuality(p, m_mesh->point(b), m_mesh->point(a)));
        }
        return worst;
    }

    using QuadricMap = std::decay_t<decltype(std::declval<const GHPolicies&>().vcm())>;

    GHPolicies m_gh;
    // The policies' quadric map, held once (each vcm() call copies a
    // shared pointer).
    QuadricMap m_quadrics;
    const SurfaceMesh* m_mesh;
    const std::vector<char>* m_fixed;
};

// Stops the collapse once the faces of the surface mesh are at or below the
// target, or when the progress receiver cancels (asked every 1024
// collapses with the share of the collapses done).
struct FaceCountStop
{
    template <typename FT, typename Profile>
    bool operator()(const FT&, const Profile&, std::size_t, std::size_t) const
    {
        const std::size_t faces = mesh->number_of_faces();
        if (faces <= target)
            return true;
        if ((++*calls & 1023) != 0 || !progress)
            return false;
        return !progress(double(start - std::min(start, faces)) / double(start - target));
    }

    const SurfaceMesh* mesh;
    std::size_t start;
    std::size_t target;
    std::size_t* calls;
    std::function<bool(double)> progress;
};

// Border edges are never collapsed.
struct BorderEdgeMap
{
    using category = boost::readable_property_map_tag;
    using value_type = bool;
    using reference = bool;
    using key_type = EdgeIndex;

    friend bool get(const BorderEdgeMap& map, EdgeIndex e) { return map.mesh->is_border(e); }

    const SurfaceMesh* mesh;
};

// Records which vertex each removed vertex went into; a kept vertex stays
// fixed when either end was.
struct CollapseRecorder : SMS::Edge_collapse_visitor_base<SurfaceMesh>
{
    void OnCollapsed(const Profile& profile, const VertexIndex& kept)
    {
        const VertexIndex gone = kept == profile.v0() ? profile.v1() : profile.v0();
        (*keptBy)[static_cast<std::size_t>(gone)] = static_cast<int>(kept);
        (*fixed)[static_cast<std::size_t>(kept)] |= (*fixed)[static_cast<std::size_t>(gone)];
    }

    std::vector<int>* keptBy;
    std::vector<char>* fixed;
};

// Records the work of the soup orientation: which polygons it turned
// (toggled, as it may turn one more than once) and which new point copies
// which old one.
struct OrientationRecorder : CGAL::Polygon_mesh_processing::Default_orientation_visitor
{
    void polygon_orientation_reversed(std::size_t polygon) { (*reversed)[polygon] ^= 1; }
    void duplicated_vertex(std::size_t original, std::size_t copy)
    {
        if (copy >= copyOf->size())
            copyOf->resize(copy + 1, -1);
        (*copyOf)[copy] = static_cast<int>(original);
    }

    std::vector<char>* reversed;
    std::vector<int>* copyOf;
};

// True when the soup is an oriented 2-manifold with border: no directed edge
// twice, at most two faces on an edge, and the faces around every vertex
// form one fan. Then it can be built as a surface mesh as it is.
bool isOrientedManifold(std::size_t pointCount, const std::vector<Polygon>& polygons)
{
    // Faces around each vertex, as (face, corner).
    std::vector<std::uint32_t> start(pointCount + 1, 0);
    for (const Polygon& p : polygons)
        for (std::size_t v : p)
            ++start[v + 1];
    for (std::size_t i = 0; i < pointCount; ++i)
        start[i + 1] += start[i];
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    struct Corner
    {
        std::size_t next;  // the vertex after this one in the face
        std::size_t prev;  // the vertex before it
    };
    std::vector<Corner> corners(start.back());
    for (const Polygon& p : polygons)
        for (int k = 0; k < 3; ++k)
            corners[fill[p[k]]++] = Corner{p[(k + 1) % 3], p[(k + 2) % 3]};

    for (std::size_t v = 0; v < pointCount; ++v)
    {
        const Corner* first = corners.data() + start[v];
        const std::size_t count = start[v + 1] - start[v];
        if (count == 0)
            continue;
        // No directed edge v -> w twice (that also catches faces on one edge
        // with clashing orientation, and more than two faces on an edge).
        std::size_t fanStarts = 0;
        std::size_t startCorner = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            bool hasPredecessor = false;
            for (std::size_t j = 0; j < count; ++j)
            {
                if (j != i && first[j].next == first[i].next)
                    return false;
                if (first[j].next == first[i].prev)
                    hasPredecessor = true;
            }
            if (!hasPredecessor)
            {
                ++fanStarts;
                startCorner = i;
            }
        }
        if (fanStarts > 1)
            return false;
        // Walk the fan from its start (or anywhere on a closed fan) and
        // check it reaches every face around the vertex.
        std::size_t visited = 1;
        std::size_t at = startCorner;
        while (visited <= count)
        {
            std::size_t following = count;
            for (std::size_t j = 0; j < count; ++j)
                if (first[j].prev == first[at].next)
                {
                    following = j;
                    break;
                }
            if (following == count || following == startCorner)
                break;
            at = following;
            ++visited;
        }
        if (visited != count)
            return false;
    }
    return true;
}

// Follows the record of collapses to the vertex that finally holds v.
std::size_t finalVertex(std::vector<int>& keptBy, std::size_t v)
{
    std::size_t root = v;
    while (keptBy[root] >= 0)
        root = static_cast<std::size_t>(keptBy[root]);
    while (keptBy[v] >= 0)
    {
        const std::size_t next = static_cast<std::size_t>(keptBy[v]);
        if (next != root)
            keptBy[v] = static_cast<int>(root);
        v = next;
    }
    return root;
}

} // namespace

void CMeshCleaning::reduceFaces(CCleanMesh& mesh, double finalSizePercent)
{
    const std::size_t faceTotal = mesh.faces.size();
    if (!(finalSizePercent > 0.0) || faceTotal == 0)
        return;
    const double wanted = std::trunc(static_cast<double>(faceTotal) * finalSizePercent / 100.0);
    if (!(wanted >= 1.0) || wanted >= static_cast<double>(faceTotal))
        return;
    const std::size_t target = static_cast<std::size_t>(wanted);

    // The soup of faces without a repeated corner over the vertices they
    // use; faces with a repeated corner stay aside and keep their vertices
    // (followed through the collapses) when written back.
    const std::size_t vertexTotal = mesh.vertices.size();
    std::vector<int> origToSoup(vertexTotal, -1);
    std::vector<int> soupToOrig;
    std::vector<Point> points;
    std::vector<Polygon> polygons;
    std::vector<int> polygonFace;
    polygons.reserve(faceTotal);
    polygonFace.reserve(faceTotal);
    std::vector<std::size_t> aside;
    for (std::size_t i = 0; i < faceTotal; ++i)
    {
        const CCleanMesh::Face& f = mesh.faces[i];
        if (f[0] == f[1] || f[1] == f[2] || f[2] == f[0])
        {
            aside.push_back(i);
            continue;
        }
        Polygon p;
        for (int k = 0; k < 3; ++k)
        {
            const std::size_t v = static_cast<std::size_t>(f[k]);
            if (origToSoup[v] < 0)
            {
                origToSoup[v] = static_cast<int>(points.size());
                soupToOrig.push_back(static_cast<int>(v));
                const glm::vec3& q = mesh.vertices[v];
                points.emplace_back(q.x, q.y, q.z);
            }
            p[k] = static_cast<std::size_t>(origToSoup[v]);
        }
        polygons.push_back(p);
        polygonFace.push_back(static_cast<int>(i));
    }
    if (polygons.empty())
        return;

    // A soup that is not an oriented manifold is oriented first; where that
    // needs it, vertices are split into copies, which map back to their
    // original and never move.
    std::vector<char> reversed(polygons.size(), 0);
    std::vector<int> copyOf;
    const std::size_t soupPoints = points.size();
    if (!isOrientedManifold(points.size(), polygons))
    {
        OrientationRecorder recorder;
        recorder.reversed = &reversed;
        recorder.copyOf = &copyOf;
        CGAL::Polygon_mesh_processing::orient_polygon_soup(points, polygons,
                                                           CGAL::parameters::visitor(recorder));
    }
    std::vector<char> fixed(points.size(), 0);
    for (std::size_t s = soupPoints; s < points.size(); ++s)
    {
        const int original = copyOf[s];
        soupToOrig.push_back(soupToOrig[static_cast<std::size_t>(original)]);
        fixed[s] = 1;
        fixed[static_cast<std::size_t>(original)] = 1;
    }

    SurfaceMesh sm;
    sm.reserve(points.size(), polygons.size() * 3 / 2 + 3, polygons.size());
    for (const Point& p : points)
        sm.add_vertex(p);
    // A face the surface mesh refuses stays as it is, its corners fixed.
    std::vector<FaceIndex> faceOf(polygons.size());
    std::size_t outside = aside.size();
    for (std::size_t k = 0; k < polygons.size(); ++k)
    {
        const Polygon& p = polygons[k];
        faceOf[k] = sm.add_face(VertexIndex(static_cast<SurfaceMesh::size_type>(p[0])),
                                VertexIndex(static_cast<SurfaceMesh::size_type>(p[1])),
                                VertexIndex(static_cast<SurfaceMesh::size_type>(p[2])));
        if (faceOf[k] == SurfaceMesh::null_face())
        {
            ++outside;
            for (std::size_t v : p)
                fixed[v] = 1;
        }
    }
    // Border vertices stay where they are.
    for (VertexIndex v : sm.vertices())
        if (sm.is_border(v))
            fixed[static_cast<std::size_t>(v)] = 1;

    std::vector<int> keptBy(points.size(), -1);
    {
        QuadricCollapsePolicy policy(sm, fixed);
        CollapseRecorder recorder;
        recorder.keptBy = &keptBy;
        recorder.fixed = &fixed;
        // Faces outside the surface mesh count towards the target.
        std::size_t calls = 0;
        const std::size_t inside = target > outside ? target - outside : 0;
        FaceCountStop stop{&sm, std::max<std::size_t>(sm.number_of_faces(), inside + 1), inside, &calls,
                           [this](double done) { return reportStep(done); }};
        SMS::edge_collapse(sm, stop,
                           CGAL::parameters::get_cost(policy)
                               .get_placement(policy)
                               .edge_is_constrained_map(BorderEdgeMap{&sm})
                               .visitor(recorder)
                               .use_relaxed_order(CGAL::Tag_true()));
    }
    if (wasCancelled())
        return;

    // Back into the cleaning mesh: kept vertices take their new position,
    // faces their kept corners in their former corner order.
    std::vector<char> vertexGone(vertexTotal, 0);
    for (std::size_t v = 0; v < vertexTotal; ++v)
        if (origToSoup[v] >= 0)
            vertexGone[v] = 1;
    for (VertexIndex v : sm.vertices())
    {
        const std::size_t orig = static_cast<std::size_t>(soupToOrig[static_cast<std::size_t>(v)]);
        vertexGone[orig] = 0;
        const Point& p = sm.point(v);
        mesh.vertices[orig] = glm::vec3(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z()));
    }
    std::vector<char> faceGone(faceTotal, 0);
    for (std::size_t k = 0; k < polygons.size(); ++k)
    {
        const std::size_t faceIndex = static_cast<std::size_t>(polygonFace[k]);
        if (faceOf[k] != SurfaceMesh::null_face() && sm.is_removed(faceOf[k]))
        {
            faceGone[faceIndex] = 1;
            continue;
        }
        Polygon p = polygons[k];
        if (reversed[k])
            std::reverse(p.begin(), p.end());
        for (int c = 0; c < 3; ++c)
            mesh.faces[faceIndex][c] = soupToOrig[finalVertex(keptBy, p[c])];
    }
    for (std::size_t i : aside)
    {
        for (int& v : mesh.faces[i])
        {
            const int s = origToSoup[static_cast<std::size_t>(v)];
            if (s >= 0)
                v = soupToOrig[finalVertex(keptBy, static_cast<std::size_t>(s))];
        }
    }
    mesh.compact(faceGone, vertexGone);
}
