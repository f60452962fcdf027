#pragma once
// Reader of Wavefront OBJ files (the sphere model of the tracking markers).
#include <vector>

#include <wx/string.h>

class CTriangle;

// Reads a Wavefront OBJ file: "v" positions (three floats each are appended
// to vertices), "vt" texture coordinates (two floats each), and one triangle
// from the first three corners of every "f" line (indices counted from 0). A
// file without "vt" lines gets the coordinates (0, 0), (0.5, 1), (1, 0)
// appended, matching the default index triple 0, 1, 2. Faces whose indices
// lie outside the lists read so far, and faces with fewer than three corners,
// are skipped. False when the file cannot be read; the lists are then left as
// they were.
bool loadOBJ(const wxString& path, std::vector<float>& vertices, std::vector<float>& texCoords,
             std::vector<CTriangle>& triangles);
