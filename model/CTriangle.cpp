#include "model/CTriangle.h"

#include <algorithm>

#include <glm/geometric.hpp>

CTriangle::CTriangle() = default;

CTriangle::CTriangle(int cornerA, int cornerB, int cornerC)
    : a(cornerA), b(cornerB), c(cornerC)
{
}

CTriangle::~CTriangle() = default;

CTriangle::CTriangle(const CTriangle& other)
    : a(other.a), b(other.b), c(other.c), ta(other.ta), tb(other.tb), tc(other.tc),
      neighbourCA(other.neighbourCA), neighbourAB(other.neighbourAB), neighbourBC(other.neighbourBC),
      normal(other.normal), cornerNormals{other.cornerNormals[0], other.cornerNormals[1], other.cornerNormals[2]},
      m_cornerLists(other.m_cornerLists ? std::make_unique<CornerLists>(*other.m_cornerLists) : nullptr)
{
}

CTriangle& CTriangle::operator=(const CTriangle& other)
{
    if (this != &other)
    {
        CTriangle copy(other);
        *this = std::move(copy);
    }
    return *this;
}

const std::vector<int>& CTriangle::cornerList(int k) const
{
    static const std::vector<int> kEmpty;
    if (!m_cornerLists || k < 0 || k > 2)
        return kEmpty;
    return m_cornerLists->lists[k];
}

std::vector<int>& CTriangle::cornerList(int k)
{
    if (!m_cornerLists)
        m_cornerLists = std::make_unique<CornerLists>();
    return m_cornerLists->lists[k < 0 ? 0 : (k > 2 ? 2 : k)];
}

void CTriangle::setCornerNormals()
{
    cornerNormals[0] = normal;
    cornerNormals[1] = normal;
    cornerNormals[2] = normal;
}

bool CTriangle::isNeighbour(int id) const
{
    return neighbourCA == id || neighbourAB == id || neighbourBC == id;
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
    return neighbourCA == -1 || neighbourAB == -1 || neighbourBC == -1;
}

void CTriangle::normalFromCorners()
{
    const glm::vec3 sum = cornerNormals[0] + cornerNormals[1] + cornerNormals[2];
    const float len = glm::length(sum);
    if (len > 0.0f)
        normal = sum / len;
}
