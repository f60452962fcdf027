/*
 * Parses an OBJ text in one pass, line by line, into vertex, texture and triangle lists. A face is
 * checked against the entries read before it, so its "v", "vt" and "vn" lines must come first.
 * readCorner and readIndex turn a face's tokens into indices counted from 1; loadOBJ checks them
 * with inRange, shifts them to count from 0 and fills in default texture corners or a computed
 * normal where the file gives none. A malformed line is skipped and reading goes on.
 */
#include "model/files/ObjFile.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <glm/glm.hpp>

#include "model/CTriangle.h"
#include "model/files/TextFile.h"

namespace
{
// Reads exactly `count` floats from the blank-separated rest of a line
// (further numbers are ignored). False when a number is missing or is no
// number.
bool readFloats(char* rest, int count, float* out)
{
    char* cursor = rest;
    for (int i = 0; i < count; ++i)
    {
        char* token = nextToken(" \t", &cursor);
        if (!token)
            return false;
        char* end = nullptr;
        errno = 0;
        const float value = std::strtof(token, &end);
        // A value too large for a float comes back as infinity, so isfinite refuses it together
        // with a written "nan" or "inf". A token such as "1.5x" fails on the character left over.
        if (end == token || *end != '\0' || !std::isfinite(value))
            return false;
        out[i] = value;
    }
    return true;
}

// One index field in C notation (decimal, 0x hexadecimal, leading 0 octal).
bool readIndex(const char* token, long& out)
{
    char* end = nullptr;
    errno = 0;
    // Base 0 picks the notation from the prefix, so "010" is 8 and "0x10" is 16. A negative number
    // parses here and is refused later by inRange; one too large for a long sets errno.
    out = std::strtol(token, &end, 0);
    return end != token && *end == '\0' && errno == 0;
}

// Indices stay as the file counts them, from 1, which leaves 0 free to mean "none".
struct Corner
{
    long vertex = 0;
    long texture = 0;  // 0: none given
    long normal = 0;   // 0: none given
};

// Splits one corner token "v", "v/t", "v/t/n" or "v//n" at runs of "/".
bool readCorner(char* token, bool textureFieldPresent, Corner& corner)
{
    char* cursor = token;
    long fields[3] = {0, 0, 0};
    int count = 0;
    while (char* field = nextToken("/", &cursor))
    {
        if (count == 3)
            break;
        if (!readIndex(field, fields[count]))
            return false;
        ++count;
    }
    if (count == 0)
        return false;
    corner.vertex = fields[0];
    // A run of slashes counts as one separator, so the empty field of "7//3" vanishes and the
    // fields are 7 and 3. With no texture coordinates read so far, the second field is taken as
    // the normal: vertex 7, normal 3.
    if (textureFieldPresent)
    {
        corner.texture = count > 1 ? fields[1] : 0;
        corner.normal = count > 2 ? fields[2] : 0;
    }
    else
    {
        corner.normal = count > 1 ? fields[1] : 0;
    }
    return true;
}

bool inRange(long index, size_t count)
{
    // The lower bound is tested first, so a negative index never reaches the unsigned cast, where
    // it would become huge. With 8 entries, 1 to 8 pass and 0 and 9 fail.
    return index >= 1 && static_cast<unsigned long>(index) <= count;
}
} // namespace

bool loadOBJ(const wxString& path, std::vector<float>& vertices, std::vector<float>& texCoords,
             std::vector<CTriangle>& triangles)
{
    std::string bytes;
    if (!readFileBytes(path, bytes))
        return false;
    std::vector<char> buffer(bytes.begin(), bytes.end());
    // The closing zero byte keeps strcspn and the number parsers inside the buffer on the last
    // line. The cursors point into this vector, so it must not grow during the loop.
    buffer.push_back('\0');

    std::vector<glm::vec3> normals;
    size_t texCoordsRead = 0;
    bool facesUseDefaultTexture = false;

    char* lineCursor = buffer.data();
    while (char* line = nextToken("\n\r", &lineCursor))
    {
        if (line[0] == 'v')
        {
            char* rest = line + std::strcspn(line, " \t");
            if (line[1] == 'n')
            {
                float n[3];
                if (readFloats(rest, 3, n))
                    normals.emplace_back(n[0], n[1], n[2]);
            }
            else if (line[1] == 't')
            {
                float t[2];
                if (readFloats(rest, 2, t))
                {
                    texCoords.insert(texCoords.end(), t, t + 2);
                    ++texCoordsRead;
                }
            }
            else
            {
                float p[3];
                if (readFloats(rest, 3, p))
                    vertices.insert(vertices.end(), p, p + 3);
            }
        }
        else if (line[0] == 'f')
        {
            char* cursor = line + std::strcspn(line, " \t");
            Corner corners[3];
            int count = 0;
            bool valid = true;
            while (char* token = nextToken(" \t", &cursor))
            {
                // Only the first three corners are parsed and the others are just counted: "f 1 2
                // 3 4" gives the one triangle 1, 2, 3.
                if (count < 3 && !readCorner(token, texCoordsRead > 0, corners[count]))
                    valid = false;
                ++count;
            }
            if (!valid || count < 3)
                continue;

            // Every index must name an entry read before this face.
            const size_t vertexCount = vertices.size() / 3;
            // Texture corners and normals are used only when all three corners name one; a single
            // missing index puts the whole face on the fallback.
            bool allTextures = true, allNormals = true;
            for (const Corner& c : corners)
            {
                if (!inRange(c.vertex, vertexCount))
                    valid = false;
                if (c.texture != 0 && !inRange(c.texture, texCoordsRead))
                    valid = false;
                if (c.normal != 0 && !inRange(c.normal, normals.size()))
                    valid = false;
                allTextures = allTextures && c.texture != 0;
                allNormals = allNormals && c.normal != 0;
            }
            if (!valid)
                continue;

            CTriangle tri;
            // These indices count from the start of vertices, including what the caller passed in,
            // so the file's numbering holds for a list that was empty at the call.
            tri.a = static_cast<int>(corners[0].vertex - 1);
            tri.b = static_cast<int>(corners[1].vertex - 1);
            tri.c = static_cast<int>(corners[2].vertex - 1);
            if (allTextures)
            {
                tri.setTextureCorners(static_cast<int>(corners[0].texture - 1),
                                      static_cast<int>(corners[1].texture - 1),
                                      static_cast<int>(corners[2].texture - 1));
            }
            else
            {
                tri.setTextureCorners(0, 1, 2);
                facesUseDefaultTexture = true;
            }
            if (allNormals)
            {
                for (int i = 0; i < 3; ++i)
                    tri.setCornerNormal(i, normals[static_cast<size_t>(corners[i].normal - 1)]);
            }
            else
            {
                auto position = [&](int index) {
                    const size_t at = static_cast<size_t>(index) * 3;
                    return glm::vec3(vertices[at], vertices[at + 1], vertices[at + 2]);
                };
                const glm::vec3 a = position(tri.a);
                // The corner order decides the side the normal points to: (0,0,0), (1,0,0),
                // (0,1,0) gives (0,0,1), and swapping the last two gives (0,0,-1).
                const glm::vec3 n = glm::cross(position(tri.b) - a, position(tri.c) - a);
                const float length = glm::length(n);
                // A degenerate face keeps a zero normal rather than NaN.
                tri.normal = (length > 0.0f && std::isfinite(length)) ? n / length : glm::vec3(0.0f);
                // Faces without normals in the file have no corner normals.
                for (int i = 0; i < 3; ++i)
                    tri.setCornerNormal(i, glm::vec3(0.0f));
            }
            triangles.push_back(std::move(tri));
        }
    }

    // The default texture-index triple 0, 1, 2 pairs with these coordinates.
    static const float kDefault[6] = {0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 0.0f};
    // Faces on the default triple need the entries 0, 1 and 2 to exist. With one "vt" read, the
    // last two default pairs are appended, so the file's pair stays entry 0; with three or more,
    // nothing is added and the triple points at the file's own first three.
    if (texCoordsRead == 0)
        texCoords.insert(texCoords.end(), kDefault, kDefault + 6);
    else if (facesUseDefaultTexture && texCoordsRead < 3)
        texCoords.insert(texCoords.end(), kDefault + 2 * texCoordsRead, kDefault + 6);
    return true;
}
