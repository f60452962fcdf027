#include "model/CTriangle.h"

#include <algorithm>

#include <glm/geometric.hpp>

CTriangle::CTriangle() = default;

CTriangle::CTriangle(int cornerA, int cornerB, int cornerC)
    : a(cornerA), b(cornerB), c(cornerC)
{
}

CTriangle::~CTriangle() = default;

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
    return has(cornerListA) || has(cornerListB) || has(cornerListC);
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
