#pragma once
// A triangle layer as a binary PLY file, the format the peers (VTK, MeshLab)
// read fastest.
#include <cstdint>
#include <cstdio>
#include <string>

#include "model/CTriangleLayer.h"

namespace bench_ply
{
// Writes the layer's vertices and triangles; false when the file cannot be
// written.
inline bool writePLY(const std::string& path, const CTriangleLayer& layer)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f,
                 "ply\nformat binary_little_endian 1.0\nelement vertex %zu\nproperty float x\nproperty float y\n"
                 "property float z\nelement face %zu\nproperty list uchar int vertex_indices\nend_header\n",
                 layer.vertices.size(), layer.triangles.size());
    for (const glm::vec3& p : layer.vertices)
        std::fwrite(&p.x, sizeof(float), 3, f);
    for (const CTriangle& t : layer.triangles)
    {
        const unsigned char three = 3;
        const std::int32_t corners[3] = {t.a, t.b, t.c};
        std::fwrite(&three, 1, 1, f);
        std::fwrite(corners, sizeof(std::int32_t), 3, f);
    }
    return std::fclose(f) == 0;
}
} // namespace bench_ply
