/*
 * Keeps a layer's vertex and triangle lists and derives normals, topology and a topology text dump
 * from them. Triangles refer to vertices by index, and the normal and area passes skip a triangle
 * whose indices do not fit the vertex list. Topology ids are positions in the triangle list and
 * are stored per corner, so removing triangles or correcting their orientation belongs before
 * buildTopology. Smoothing averages the face normals, so computeNormals has to run before
 * smoothNormals.
 */
#include "model/CTriangleLayer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "model/MathOp.h"

namespace
{
// Normal of a triangle with corners p0, p1, p2 (counter-clockwise seen from
// the side it points to); (0, 1, 0) when the triangle has no area, so no NaN
// reaches the buffers, the orientation test or the intersections.
glm::vec3 normalOf(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2)
{
    const glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
    const float len = glm::length(n);
    // Written as a negated comparison so that a NaN length takes the fallback too; isfinite
    // catches a cross product that overflowed.
    if (!(len > 0.0f) || !std::isfinite(len))
        return glm::vec3(0.0f, 1.0f, 0.0f);
    return n / len;
}

int clampColour(int v)
{
    return std::clamp(v, 0, 255);
}
} // namespace

CTriangleLayer::CTriangleLayer() = default;

CTriangleLayer::~CTriangleLayer() = default;

int CTriangleLayer::addVertex(const glm::vec3& v)
{
    vertices.push_back(v);
    boundingBox.extendByPoint(v);
    return static_cast<int>(vertices.size()) - 1;
}

void CTriangleLayer::addTriangle(int a, int b, int c)
{
    triangles.emplace_back(a, b, c);
}

void CTriangleLayer::addTriangle(const CTriangle& t)
{
    triangles.push_back(t);
}

// Searches linearly for exactly equal coordinates, without tolerance, and returns the first of
// several duplicates.
int CTriangleLayer::findVertex(const glm::vec3& v) const
{
    for (size_t i = 0; i < vertices.size(); ++i)
        if (vertices[i] == v)
            return static_cast<int>(i);
    return -1;
}

bool CTriangleLayer::isValidTriangle(const CTriangle& t) const
{
    return t.cornersBelow(vertices.size());
}

int CTriangleLayer::removeInvalidTriangles()
{
    const size_t before = triangles.size();
    // The remaining triangles keep their order but move up: when triangle 1 of 0, 1, 2 goes,
    // triangle 2 becomes 1.
    triangles.erase(std::remove_if(triangles.begin(), triangles.end(),
                                   [this](const CTriangle& t) { return !isValidTriangle(t); }),
                    triangles.end());
    return static_cast<int>(before - triangles.size());
}

glm::vec3 CTriangleLayer::faceNormal(const CTriangle& t) const
{
    if (!isValidTriangle(t))
        return glm::vec3(0.0f, 1.0f, 0.0f);
    return normalOf(vertices[t.a], vertices[t.b], vertices[t.c]);
}

void CTriangleLayer::correctNormal(CTriangle& t, glm::vec3& n) const
{
    const glm::vec3 raw = glm::cross(vertices[t.b] - vertices[t.a], vertices[t.c] - vertices[t.a]);
    const float len = glm::length(raw);
    if (!(len > 0.0f) || !std::isfinite(len))
    {
        // A triangle without area has no facing to correct.
        n = glm::vec3(0.0f, 1.0f, 0.0f);
        return;
    }
    // Angle to the up axis; the clamp keeps rounding (|y| slightly above 1)
    // from producing NaN.
    const double angle = glm::degrees(std::acos(std::clamp(static_cast<double>(n.y), -1.0, 1.0)));
    // acos yields 0 to 180 degrees, so the upper bound decides. A normal with y = 0.5 stands at 60
    // degrees and stays; one with y = -0.5 stands at 120 degrees, and its triangle is turned over.
    if (angle > -90.0 && angle < 90.0)
        return;
    // Exchanging two corners reverses the winding, so the normal recomputed from the new order
    // points the opposite way.
    std::swap(t.b, t.c);
    n = normalOf(vertices[t.a], vertices[t.b], vertices[t.c]);
}

void CTriangleLayer::computeNormals(bool correct)
{
    if (vertices.empty())
        return;
    const long count = static_cast<long>(triangles.size());
#pragma omp parallel for schedule(static) if (count > 4096)
    // Iterations can run in parallel because each one writes only its own triangle and merely
    // reads the vertices.
    for (long i = 0; i < count; ++i)
    {
        CTriangle& t = triangles[i];
        if (!isValidTriangle(t))
            continue;
        glm::vec3 n = normalOf(vertices[t.a], vertices[t.b], vertices[t.c]);
        if (correct)
            correctNormal(t, n);
        t.normal = n;
        // Drops corner normals from an earlier smoothing, which would no longer match the new face
        // normal.
        t.setCornerNormals();
    }
}

void CTriangleLayer::smoothNormals()
{
    if (vertices.empty())
        return;
    // The sums must be complete before any corner is set, hence two passes over the triangles.
    // Unit normals are added, so a small face weighs as much as a large one: (0, 1, 0) and (1, 0,
    // 0) give (1, 1, 0), normalised to about (0.71, 0.71, 0).
    std::vector<glm::vec3> sums(vertices.size(), glm::vec3(0.0f));
    for (const CTriangle& t : triangles)
    {
        if (!isValidTriangle(t))
            continue;
        sums[t.a] += t.normal;
        sums[t.b] += t.normal;
        sums[t.c] += t.normal;
    }
    for (CTriangle& t : triangles)
    {
        if (!isValidTriangle(t))
            continue;
        const int corners[3] = {t.a, t.b, t.c};
        for (int k = 0; k < 3; ++k)
        {
            const float len = glm::length(sums[corners[k]]);
            // Opposite normals can cancel to a zero sum; the corner then keeps the normal it had
            // instead of being divided by zero.
            if (len > 0.0f)
                t.setCornerNormal(k, sums[corners[k]] / len);
        }
    }
}

int CTriangleLayer::removeZeroAreaTriangles()
{
    const long count = static_cast<long>(triangles.size());
    // One char per triangle lets threads set flags side by side; the packed bits of vector<bool>
    // would share bytes between threads.
    std::vector<char> zero(triangles.size(), 0);
#pragma omp parallel for schedule(static) if (count > 4096)
    for (long i = 0; i < count; ++i)
    {
        const CTriangle& t = triangles[i];
        if (!isValidTriangle(t))
            continue;
        // Heron's formula on the edge lengths.
        const double a = glm::length(vertices[t.b] - vertices[t.a]);
        const double b = glm::length(vertices[t.c] - vertices[t.b]);
        const double c = glm::length(vertices[t.a] - vertices[t.c]);
        const double s = 0.5 * (a + b + c);
        const double area2 = s * (s - a) * (s - b) * (s - c);
        // Edges of 3, 4 and 5 give s = 6, a product of 36 and an area of 6. For nearly collinear
        // corners rounding can push the product below zero, which counts as no area.
        const double area = area2 > 0.0 ? std::sqrt(area2) : 0.0;
        if (MathOp::isZero(area))
            zero[i] = 1;
    }
    size_t out = 0;
    for (size_t i = 0; i < triangles.size(); ++i)
        if (!zero[i])
            triangles[out++] = std::move(triangles[i]);
    const int removed = static_cast<int>(triangles.size() - out);
    triangles.resize(out);
    return removed;
}

// Compares every triangle with every other, so the time grows with the square of the count. The
// corner lists are appended to, so they are expected to be empty at the start.
void CTriangleLayer::buildTopology()
{
    const long count = static_cast<long>(triangles.size());
#pragma omp parallel for schedule(static) if (count > 4096)
    for (long i = 0; i < count; ++i)
    {
        CTriangle& t = triangles[i];
        for (long k = 0; k < count; ++k)
        {
            if (k == i)
                continue;
            const CTriangle& o = triangles[k];
            const bool hasA = t.a == o.a || t.a == o.b || t.a == o.c;
            const bool hasB = t.b == o.a || t.b == o.b || t.b == o.c;
            const bool hasC = t.c == o.a || t.c == o.b || t.c == o.c;
            if (hasA)
                t.cornerList(0).push_back(static_cast<int>(k));
            if (hasB)
                t.cornerList(1).push_back(static_cast<int>(k));
            if (hasC)
                t.cornerList(2).push_back(static_cast<int>(k));
            // Two shared corners make a shared edge: for (0, 1, 2) and (2, 1, 3) the first
            // triangle shares B and C, so the other becomes its BC neighbour. If several triangles
            // share the edge, the highest index remains.
            if (hasA && hasB)
                t.setNeighbourAB(static_cast<int>(k));
            if (hasA && hasC)
                t.setNeighbourCA(static_cast<int>(k));
            if (hasB && hasC)
                t.setNeighbourBC(static_cast<int>(k));
        }
    }
    topologyBuilt = true;
}

void CTriangleLayer::writeTopology(FILE* file) const
{
    if (!topologyBuilt || !file)
        return;
    for (size_t j = 0; j < triangles.size(); ++j)
    {
        const CTriangle& t = triangles[j];
        std::fprintf(file, "TRGL\t%d\n", static_cast<int>(j));
        // The edges are written in the order AB, CA, BC, which differs from the order the triangle
        // stores them in.
        std::fprintf(file, "LINES %d %d %d\nSTA", t.neighbourAB(), t.neighbourCA(), t.neighbourBC());
        for (int id : t.cornerList(0))
            std::fprintf(file, " %d", id);
        std::fprintf(file, "\nSTB");
        for (int id : t.cornerList(1))
            std::fprintf(file, " %d", id);
        std::fprintf(file, "\nSTC");
        for (int id : t.cornerList(2))
            std::fprintf(file, " %d", id);
        std::fprintf(file, "\n");
    }
    std::fprintf(file, "END\n");
}

void CTriangleLayer::setColour(int r, int g, int b)
{
    colour[0] = clampColour(r);
    colour[1] = clampColour(g);
    colour[2] = clampColour(b);
    colourTextureDirty = true;
    refreshColourTexture();
}

void CTriangleLayer::clear()
{
    name.clear();
    vertices.clear();
    // Clearing a vector keeps its capacity; shrink_to_fit asks for that memory back, which matters
    // after a large surface.
    vertices.shrink_to_fit();
    triangles.clear();
    triangles.shrink_to_fit();
    boundingBox.reset();
    explosionLevel = 0;
    visible = true;
    topologyBuilt = false;
    perVertexColour = false;
    rampPresetId = -1;
    deleteBuffers();
}
