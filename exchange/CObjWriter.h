#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class CExportFile;
class CProject;
class CTriangleMesh;

// Wavefront OBJ writers with their MTL material file and JPEG colour images:
// one mesh with one material and a 16 x 16 colour image per layer, or the
// whole scene with one material and one colour-strip image. Positions are
// world coordinates in the y-z column order of the other exchange writers.
// Both answer false when a file or an image could not be written.
class CObjWriter
{
public:
    virtual ~CObjWriter() = default;

    // path + ".obj", path + ".mtl" and path's name + "_mat_<i>.jpg" per layer.
    static bool exportOBJ(const CProject& project, const std::string& path,
                          const CTriangleMesh& mesh, bool flipYZ);
    // prefix + project name + ".obj" / ".mtl", and project name + ".jpg"
    // beside them. A folder prefix ends with a separator.
    static bool exportOBJScene(const CProject& project, const std::string& prefix, bool flipYZ);

    // Appends one mesh: per valid triangle corner its normal, its layer-local
    // vertex index and the texture coordinate (u, 1) of the mesh's column in
    // the scene image; then every vertex of each layer.
    static void collectOBJGeometry(const CProject& project, const CTriangleMesh& mesh,
                                   std::vector<glm::vec3>& positions,
                                   std::vector<glm::vec3>& normals,
                                   std::vector<glm::vec2>& texCoords, std::vector<int>& indices);

private:
    static void writeObjHead(CExportFile& out, const std::string& mtlPath);
    static void writeLists(const CProject& project, CExportFile& out,
                           const std::vector<glm::vec3>& positions,
                           const std::vector<glm::vec3>& normals,
                           const std::vector<glm::vec2>& texCoords, bool flipYZ);
    static void writeMaterial(CExportFile& out, int number, const std::string& image);
    // Writes a solid-coloured image of size x size pixels.
    static bool writeColourImage(const std::string& path, int size, const int colour[3]);
};
