#pragma once
// The triangles of a grid as it uploads them: its vertices (one per node)
// and the indices of its triangle strips, each ended by IDisplay::kStripEnd,
// turned into three corner positions per triangle as GL draws them (in a
// strip the first two corners of every odd triangle swapped, so all run the
// same way round).
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "model/CGrid.h"
#include "model/IDisplay.h"

inline std::vector<glm::vec3> stripCorners(const std::vector<float>& positions, const std::vector<unsigned int>& indices)
{
    std::vector<glm::vec3> corners;
    auto vertex = [&](unsigned int i) { return glm::vec3(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]); };
    size_t start = 0;
    for (size_t end = 0; end < indices.size(); ++end)
    {
        if (indices[end] != IDisplay::kStripEnd)
            continue;
        for (size_t i = start; i + 2 < end; ++i)
        {
            const bool odd = (i - start) % 2 == 1;
            corners.push_back(vertex(indices[odd ? i + 1 : i]));
            corners.push_back(vertex(indices[odd ? i : i + 1]));
            corners.push_back(vertex(indices[i + 2]));
        }
        start = end + 1;
    }
    EXPECT_EQ(start, indices.size()) << "the last strip is not ended";
    return corners;
}

// The same for a grid's lists (buildGeometryLists).
inline std::vector<glm::vec3> gridTriangleCorners(CGrid& grid)
{
    std::vector<float> positions;
    std::vector<unsigned int> indices;
    grid.buildGeometryLists(positions, indices);
    EXPECT_EQ(positions.size(), 3u * static_cast<size_t>(grid.ncols) * static_cast<size_t>(grid.nrows));
    const std::vector<glm::vec3> corners = stripCorners(positions, indices);
    EXPECT_EQ(corners.size(), 3u * static_cast<size_t>(grid.triangleCount));
    return corners;
}
