#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <dl_creationadapter.h>

#include "model/CAutoCadColourHandler.h"

class CConfiguration;
class CObjects;
class CProject;
class CTriangleMesh;

// One layer of a DXF file as the reader collects it: the raw file values of
// its faces, before any coordinate conversion.
struct DXFLayerData
{
    std::string name;
    int colourNumber = 256;                       // AutoCAD colour number (group 62); 256 = none given
    bool declared = false;                        // listed in the layer table
    std::vector<std::array<double, 3>> corners;   // file coordinates, the distinct corners of each face
    std::vector<std::array<int, 3>> triangles;    // indices into corners
    size_t droppedFaces = 0;                      // faces with a coordinate beyond the range of a float
};

// Reads the layers and 3DFACE entities of a DXF file through dxflib's creation
// interface. Every layer of the layer table becomes a layer; a face goes to the
// layer it names, and a layer the table does not declare is created the first
// time a face names it. A face of four distinct corners gives two triangles
// (corners 1-2-3 and 1-3-4), a face with a repeated corner one triangle of its
// distinct corners, a face with fewer than three distinct corners none.
//
// importFile reads the whole file first and only then turns the collected
// layers into layers of the mesh, so a broken file adds nothing and leaves the
// project's reference position alone.
class CDXFHandler : public DL_CreationAdapter
{
public:
    CDXFHandler();
    virtual ~CDXFHandler();

    // Reads one DXF file into the mesh (CDXFHandlerImport.cpp): every layer
    // becomes a CTriangleLayer coloured by its AutoCAD colour number through
    // the colour table in the settings' colour folder, every face one or two
    // triangles with vertices of their own. False, with the reason logged,
    // when there is no mesh, the file cannot be read or is no DXF file, or it
    // holds no 3DFACE entity (then nothing is imported).
    bool importFile(bool flipYZ, const std::string& path, CObjects* objects);

    CTriangleMesh* mesh = nullptr;
    CProject* project = nullptr;
    CConfiguration* settings = nullptr;
    bool flipYZ = false;
    CAutoCadColourHandler colourTable;

    // Reads the regular file at path and collects it with readText.
    bool readFile(const std::string& path, std::string& reason);
    // Checks that the text is an ASCII DXF file made of group-code/value pairs
    // that starts with a section and ends with the end-of-file marker, then
    // lets dxflib parse what filterGroups keeps of it into this handler. On
    // failure nothing is collected and reason says why.
    bool readText(std::string_view text, std::string& reason);

    // The structural check: true when the text is made of group pairs from a
    // first section to the end-of-file marker. kept receives the pairs the
    // import reads (section markers and names, the entries of the layer
    // table, the 3DFACE entities with their layer, colour, flags and
    // corners) and faceGroups, per 3DFACE in file order, the corner
    // coordinate groups it holds (bits as cornerGroupBit numbers them).
    // Everything else is dropped. A kept value longer than kMaxKeptValue
    // characters is refused (dxflib reads shorter lines only).
    static bool filterGroups(std::string_view text, std::string& kept, std::vector<unsigned>& faceGroups,
                             std::string& reason);
    static constexpr size_t kMaxKeptValue = 1000;

    const std::vector<DXFLayerData>& layers() const { return m_layers; }
    // Number of 3DFACE entities met, whatever became of them.
    size_t faceEntityCount() const { return m_faceEntities; }
    // The first corner of the first face kept, in file coordinates.
    bool hasFirstCorner() const { return m_hasFirstCorner; }
    const std::array<double, 3>& firstCorner() const { return m_firstCorner; }

    // dxflib callbacks.
    void addLayer(const DL_LayerData& data) override;
    void add3dFace(const DL_3dFaceData& data) override;
    void setVariableVector(const std::string& key, double v1, double v2, double v3, int code) override;

private:
    void clearCollected();
    size_t layerIndex(const std::string& name);

    std::vector<DXFLayerData> m_layers;
    std::map<std::string, size_t> m_layerByName;  // first layer of each name
    long m_currentLayer = -1;                     // index of the layer receiving faces
    size_t m_faceEntities = 0;
    bool m_hasFirstCorner = false;
    std::array<double, 3> m_firstCorner{{0.0, 0.0, 0.0}};
    // Coordinate groups (10..13, 20..23, 30..33) present in each 3DFACE entity,
    // in file order, gathered by filterGroups; dxflib itself reads a missing
    // group as 0.
    std::vector<unsigned> m_faceGroups;
};
