#pragma once
// Surface files whose triangles are few bytes each but cover the whole
// extent of their surface, or most of it: a polygon fanned out over a few
// corners, the same big triangle repeated, convex polygons of many points.
// An x-z index that lists every triangle in every bin it covers grows with
// the square of the triangles on them (and its 32-bit counts wrap from
// about 92,500 triangles on). Written by the hostile-surface tests, the
// import benchmark (--hostile) and, once, into the fuzz corpora.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace hostile_surfaces
{
// Four corners, the first at the low end of every axis: every triangle of
// corner 0 and two of the others spans the whole extent whichever axis is
// taken as up.
inline const char* vrmlCorners()
{
    return "0 0 0,\n1000 1000 1000,\n1000 0 500,\n0 1000 1000,\n";
}

inline std::string vrmlShape(const std::string& points, const std::string& indices)
{
    return "#VRML V2.0 utf8\nDEF Hostile Shape {\n geometry IndexedFaceSet {\n  coord Coordinate {\n   point [\n" +
           points + "   ]\n  }\n  coordIndex [\n" + indices + "\n  ]\n }\n}\n";
}

// One polygon of 'count' indices: 0, then 1 2 3 1 2 3 ..., fanned out from
// corner 0 into count - 2 triangles that all span the extent.
inline std::string vrmlFan(size_t count)
{
    std::string indices = "0";
    indices.reserve(2 * count + 4);
    for (size_t i = 1; i < count; ++i)
    {
        indices += ' ';
        indices += static_cast<char>('1' + (i - 1) % 3);
    }
    indices += " -1";
    return vrmlShape(vrmlCorners(), indices);
}

// 'count' separate triangles, each spanning the extent.
inline std::string vrmlSeparate(size_t count)
{
    static const char* faces[3] = {"0 1 2 -1\n", "0 2 3 -1\n", "0 3 1 -1\n"};
    std::string indices;
    indices.reserve(9 * count);
    for (size_t i = 0; i < count; ++i)
        indices += faces[i % 3];
    return vrmlShape(vrmlCorners(), indices);
}

// A convex polygon of 'count' points on a circle of radius 1000 (one face,
// fanned out into count - 2 thin triangles from its first point).
inline std::string vrmlConvex(size_t count)
{
    std::string points, indices;
    char buf[64];
    const double step = 6.283185307179586 / static_cast<double>(count);
    for (size_t i = 0; i < count; ++i)
    {
        const double a = step * static_cast<double>(i);
        std::snprintf(buf, sizeof buf, "%.3f %.3f %.3f,\n", 1000.0 * std::cos(a), 0.01 * static_cast<double>(i % 7),
                      1000.0 * std::sin(a));
        points += buf;
        indices += std::to_string(i);
        indices += ' ';
    }
    indices += "-1";
    return vrmlShape(points, indices);
}

// 'count' separate TSurf triangles on four corners, each spanning the extent.
inline std::string tsurfSeparate(size_t count)
{
    std::string s = "GOCAD TSurf 1\nHEADER {\nname:hostile\n}\nTFACE\n"
                    "VRTX 1 0 0 0\nVRTX 2 1000 1000 1000\nVRTX 3 1000 0 500\nVRTX 4 0 1000 1000\n";
    static const char* faces[3] = {"TRGL 1 2 3\n", "TRGL 1 3 4\n", "TRGL 1 4 2\n"};
    s.reserve(s.size() + 11 * count + 8);
    for (size_t i = 0; i < count; ++i)
        s += faces[i % 3];
    return s + "END\n";
}

// 'count' separate DXF 3DFACE entities, each spanning the extent.
inline std::string dxfSeparate(size_t count)
{
    static const char* faces[3] = {
        "0\n3DFACE\n8\nH\n10\n0\n20\n0\n30\n0\n11\n1000\n21\n1000\n31\n1000\n12\n1000\n22\n0\n32\n500\n"
        "13\n1000\n23\n0\n33\n500\n",
        "0\n3DFACE\n8\nH\n10\n0\n20\n0\n30\n0\n11\n1000\n21\n0\n31\n500\n12\n0\n22\n1000\n32\n1000\n"
        "13\n0\n23\n1000\n33\n1000\n",
        "0\n3DFACE\n8\nH\n10\n0\n20\n0\n30\n0\n11\n0\n21\n1000\n31\n1000\n12\n1000\n22\n1000\n32\n1000\n"
        "13\n1000\n23\n1000\n33\n1000\n"};
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    for (size_t i = 0; i < count; ++i)
        s += faces[i % 3];
    return s + "0\nENDSEC\n0\nEOF\n";
}

struct Surface
{
    std::string file;      // file name (the extension picks the reader)
    size_t triangles;      // triangles the reader makes of it
    std::string (*make)(size_t);
    size_t count;          // argument of make
    std::string text() const { return make(count); }
};

// The hostile surfaces, smallest first.
inline std::vector<Surface> all()
{
    return {
        {"convex_20000.wrl", 19998, vrmlConvex, 20000},
        {"convex_50000.wrl", 49998, vrmlConvex, 50000},
        {"fan_92487.wrl", 92485, vrmlFan, 92487},
        {"separate_92485.wrl", 92485, vrmlSeparate, 92485},
        {"separate_92485.ts", 92485, tsurfSeparate, 92485},
        {"separate_92485.dxf", 92485, dxfSeparate, 92485},
        {"fan_900000.wrl", 899998, vrmlFan, 900000},
    };
}
} // namespace hostile_surfaces
