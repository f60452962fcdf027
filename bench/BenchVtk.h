#pragma once
// A triangle layer written as a legacy binary VTK polydata file, the input
// of the VTK peer scripts (bench/vtk_*.py).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/CTriangleLayer.h"

namespace bench_vtk
{
// Legacy binary VTK polydata (big-endian) of one layer.
inline bool writeVtk(const CTriangleLayer& layer, const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    auto be32 = [f](uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                    static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        std::fwrite(b, 1, 4, f);
    };
    std::fprintf(f, "# vtk DataFile Version 3.0\nbench surface\nBINARY\nDATASET POLYDATA\nPOINTS %zu float\n",
                 layer.vertices.size());
    for (const glm::vec3& v : layer.vertices)
        for (float c : {v.x, v.y, v.z})
        {
            uint32_t bits;
            std::memcpy(&bits, &c, 4);
            be32(bits);
        }
    std::fprintf(f, "\nPOLYGONS %zu %zu\n", layer.triangles.size(), layer.triangles.size() * 4);
    for (const CTriangle& t : layer.triangles)
    {
        be32(3);
        be32(static_cast<uint32_t>(t.a));
        be32(static_cast<uint32_t>(t.b));
        be32(static_cast<uint32_t>(t.c));
    }
    std::fprintf(f, "\n");
    return std::fclose(f) == 0;
}
} // namespace bench_vtk
