#pragma once

#include <string>

// What the cleaning of one layer did: the layer's name, its counts before and
// after, and what each repair step moved or removed (0 for a step that did
// not run). The reduction has no count of its own; it shows in the after
// counts.
class CleanResult
{
public:
    virtual ~CleanResult() = default;

    std::string name;
    int verticesBefore = 0;
    int facesBefore = 0;
    // Vertices the close-vertex merge moved onto another vertex.
    int merged = 0;
    int degenerateVertices = 0;
    int duplicateFaces = 0;
    int degenerateFaces = 0;
    int unreferencedVertices = 0;
    int zeroAreaFaces = 0;
    int verticesAfter = 0;
    int facesAfter = 0;
};
