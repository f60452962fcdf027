#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "exchange/CExportFile.h"

class CProject;
class CTriangleLayer;
class CTriangleMesh;

// The U3D export of the scene's triangulated surfaces in three steps: an IDTF
// text file (format version 100) in scene coordinates, a TGA colour texture
// beside it, and the external IDTF-to-U3D converter run on it. One object per
// export: construct, call write() once, destroy.
//
// The files are base + ".idtf", base + ".tga" and base + ".u3d", where the
// base is the chosen path without the extension of its file name.
class CIDTFile
{
public:
    // sceneCentre is the 3D view's scene centre (it places the light); the
    // project gives the meshes and the converter setting. Opens base +
    // ".idtf", truncating it; when that fails the file stays closed without
    // a message. An empty path opens nothing and write() writes nothing.
    CIDTFile(const glm::vec3& sceneCentre, CProject* project, const std::string& path);
    // Closes the IDTF file when still open.
    virtual ~CIDTFile();

    CIDTFile(const CIDTFile&) = delete;
    CIDTFile& operator=(const CIDTFile&) = delete;

    // Writes the IDTF file (with the looping exaggeration animation when
    // animate is set) and the texture, closes the file and runs the
    // converter. Answers the converter's exit status (0 = success), or -1
    // when the IDTF file never opened, could not be written or closed, or
    // the texture could not be made; the converter is not run then.
    int write(bool animate);

    // The path up to the last "." of its file name (the whole path when the
    // file name has none; a leading "." names a hidden file, not an
    // extension). Dots in folder names never cut.
    static std::string baseOf(const std::string& path);

    // The blocks of the file, each written only while the file is open.
    void writeHeader();
    void writeViewNode();
    void writeGroupNode();
    void writeModelNodes();
    void writeLightNode();
    void writeViewResource();
    void writeLightResource();
    void writeModelResources();
    void writeShaderResource();
    void writeTextureResource();
    void writeMaterialResource();
    void writeMotionResource();
    void writeAnimationModifier();
    void writeShadingModifiers();
    // The texture base + ".tga": a (10 n) x (10 n) image for n meshes, the
    // top 10 x 10 block of column m in the colour of mesh m's first layer
    // with triangles, black elsewhere. False when there are no meshes or too
    // many for the image's 16-bit size (logged), or the file failed.
    bool writeTexture();
    // Runs the configured converter with its argument list (no shell) and
    // waits; its exit status, or -1 when none is set, it is not found or it
    // could not be started.
    int convertToU3D();

    const std::string& getBase() const { return m_base; }
    // Why write() did not succeed, for the user: the file that could not be
    // written, no converter set (and where to set it), the converter not
    // found, or its exit status. Empty after a success.
    const std::string& failureReason() const { return m_failure; }

private:
    struct ExportedLayer
    {
        const CTriangleMesh* mesh;
        const CTriangleLayer* layer;
        int meshIndex;
    };
    // Layers with at least one valid triangle, meshes in list order.
    std::vector<ExportedLayer> exportedLayers() const;
    static int validTriangleCount(const CTriangleLayer& layer);

    // One line: depth tabs, the text, the line end.
    void line(int depth, const std::string& text);
    // "}" at depth 0 and an empty line.
    void blockEnd();
    // The PARENT_LIST block; light rows instead of identity rows when set.
    void writeParentBlock(const std::string& parent, bool lightRows);
    void beginResourceList(const char* type);
    void endResourceList();
    void beginModifier(const char* type, const std::string& name);
    void endModifier();
    void writeModelResource(const ExportedLayer& exported);

    glm::vec3 m_sceneCentre;
    CProject* m_project;
    CExportFile m_out;
    std::string m_base;
    std::string m_failure;
};
