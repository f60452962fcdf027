/*
 * Compacts the mesh in place: surviving vertices slide forward first, filling an old-to-new index
 * table through which the surviving faces are then renumbered.
 */
#include "cleaning/CCleanMesh.h"

CCleanMesh::CCleanMesh() = default;

CCleanMesh::~CCleanMesh() = default;

void CCleanMesh::compact(const std::vector<char>& faceGone, const std::vector<char>& vertexGone)
{
    const size_t vertexTotal = vertices.size();
    std::vector<int> newIndex;
    if (!vertexGone.empty())
    {
        newIndex.resize(vertexTotal, -1);
        size_t out = 0;
        for (size_t i = 0; i < vertexTotal; ++i)
        {
            if (vertexGone[i])
                continue;
            // Marks {0, 1, 0} give the table {0, -1, 1}; out never passes i, so no unread vertex
            // is overwritten.
            newIndex[i] = static_cast<int>(out);
            vertices[out++] = vertices[i];
        }
        vertices.resize(out);
    }

    size_t out = 0;
    for (size_t i = 0; i < faces.size(); ++i)
    {
        if (!faceGone.empty() && faceGone[i])
            continue;
        Face f = faces[i];
        if (!newIndex.empty())
        {
            bool lost = false;
            for (int& v : f)
            {
                // Corners must still be old indices within the former vertex count; -1 comes back
                // for a dropped vertex.
                v = newIndex[static_cast<size_t>(v)];
                lost = lost || v < 0;
            }
            if (lost)
                continue;
        }
        faces[out++] = f;
    }
    faces.resize(out);
}
