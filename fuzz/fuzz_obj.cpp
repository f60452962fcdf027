// OBJ reader (the sphere model): the input as an OBJ file read by loadOBJ,
// as the sphere model is loaded. Every triangle it gives must name vertices
// and texture coordinates that exist.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/string.h>

#include "FuzzSupport.h"
#include "model/CTriangle.h"
#include "model/files/ObjFile.h"
#include "model/WxUtf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = FuzzSupport::writeInput(data, size, "input.obj");
    std::vector<float> vertices, texCoords;
    std::vector<CTriangle> triangles;
    if (!loadOBJ(toWx(path), vertices, texCoords, triangles))
        return 0;
    const long long nv = static_cast<long long>(vertices.size() / 3);
    const long long nt = static_cast<long long>(texCoords.size() / 2);
    for (const CTriangle& t : triangles)
        for (long long i : {t.a, t.b, t.c})
            if (i < 0 || i >= nv)
            {
                std::fprintf(stderr, "a triangle names vertex %lld of %lld\n", i, nv);
                std::abort();
            }
    for (const CTriangle& t : triangles)
        for (long long i : {t.textureCorner(0), t.textureCorner(1), t.textureCorner(2)})
            if (i < 0 || i >= nt)
            {
                std::fprintf(stderr, "a triangle names texture coordinate %lld of %lld\n", i, nt);
                std::abort();
            }
    return 0;
}
