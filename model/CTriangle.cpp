/*
 * Implements a triangle whose rarely needed data sits in a heap record that only the writing
 * methods create. Readers treat a missing record as defaults: the face normal for corner normals,
 * -1 for ids and an empty list for corner lists. Copying duplicates the record, so two triangles
 * never share one.
 */
#include "model/CTriangle.h"

#include <algorithm>

#include <glm/geometric.hpp>

// The triangle list is most of a large surface's memory, while it is read
// and while it is shown: a field added here costs that on every triangle.
static_assert(sizeof(CTriangle) <= 32, "CTriangle grew beyond 32 bytes");

CTriangle::CTriangle() = default;

CTriangle::CTriangle(int cornerA, int cornerB, int cornerC)
    : a(cornerA), b(cornerB), c(cornerC)
{
}

CTriangle::~CTriangle() = default;

CTriangle::CTriangle(const CTriangle& other)
    : a(other.a), b(other.b), c(other.c),
      normal(other.normal), m_extras(other.m_extras ? std::make_unique<Extras>(*other.m_extras) : nullptr)
{
}

CTriangle& CTriangle::operator=(const CTriangle& other)
{
    if (this != &other)
    {
        // The copy is made before anything here changes, so a failed allocation leaves this
        // triangle as it was.
        CTriangle copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CTriangle::Extras& CTriangle::extras()
{
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    return *m_extras;
}

const std::vector<int>& CTriangle::cornerList(int k) const
{
    static const std::vector<int> kEmpty;
    if (!m_extras || k < 0 || k > 2)
        return kEmpty;
    return m_extras->lists[k];
}

// Out-of-range corners are clamped: -1 gives list 0 and 7 gives list 2. On a non-const triangle
// this overload is chosen even for reading, and it creates the record.
std::vector<int>& CTriangle::cornerList(int k)
{
    return extras().lists[k < 0 ? 0 : (k > 2 ? 2 : k)];
}

glm::vec3 CTriangle::cornerNormal(int k) const
{
    if (!m_extras || !m_extras->ownNormals || k < 0 || k > 2)
        return normal;
    return m_extras->cornerNormals[k];
}

void CTriangle::setCornerNormal(int k, const glm::vec3& n)
{
    if (k < 0 || k > 2)
        return;
    Extras& e = extras();
    if (!e.ownNormals)
    {
        // Seeds all three corners before the flag goes up; otherwise the two corners not being set
        // would answer with unset or outdated normals.
        e.cornerNormals[0] = e.cornerNormals[1] = e.cornerNormals[2] = normal;
        e.ownNormals = true;
    }
    e.cornerNormals[k] = n;
}

void CTriangle::setCornerNormals()
{
    // Lowering the flag is enough, and the record has to stay because it also holds topology and
    // texture indices.
    if (m_extras)
        m_extras->ownNormals = false;
}

int CTriangle::textureCorner(int k) const
{
    if (!m_extras || k < 0 || k > 2)
        return -1;
    return m_extras->textureCorners[k];
}

void CTriangle::setTextureCorners(int ta, int tb, int tc)
{
    Extras& e = extras();
    e.textureCorners[0] = ta;
    e.textureCorners[1] = tb;
    e.textureCorners[2] = tc;
}

bool CTriangle::hasOwnCornerNormals() const
{
    if (!m_extras || !m_extras->ownNormals)
        return false;
    for (const glm::vec3& n : m_extras->cornerNormals)
        if (n != normal)
            return true;
    return false;
}

bool CTriangle::isNeighbour(int id) const
{
    return neighbourCA() == id || neighbourAB() == id || neighbourBC() == id;
}

bool CTriangle::sharesCorner(int id) const
{
    auto has = [id](const std::vector<int>& list) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    return has(cornerList(0)) || has(cornerList(1)) || has(cornerList(2));
}

bool CTriangle::hasOpenEdge() const
{
    // Without a record all neighbours read -1, so the answer is true until topology is set.
    return neighbourCA() == -1 || neighbourAB() == -1 || neighbourBC() == -1;
}

void CTriangle::normalFromCorners()
{
    const glm::vec3 sum = cornerNormal(0) + cornerNormal(1) + cornerNormal(2);
    const float len = glm::length(sum);
    if (len > 0.0f)
        normal = sum / len;
}
