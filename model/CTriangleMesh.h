#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/CBHUnit.h"
#include "model/CBoundingBox.h"
#include "model/CCutPoint.h"
#include "model/CTriangleLayer.h"

class CConfiguration;
class CObjects;
class CPlane;
class COGLCamera;
class CProject;
class CVRMLParser;
class IDisplay;

// One imported surface file (GOCAD TSurf, VRML or DXF) as a list of layers.
// The scene container creates it, sets the canvas, settings and project
// pointers, calls loadFile and owns it. The mesh owns its layers.
//
// The parts of the class live in several files: loading, layer management and
// display settings here; the TSurf reader in CTriangleMeshTSurf.cpp; drawing
// in CTriangleMeshDraw.cpp; ray and plane intersection and the other readers
// in their own files.
class CTriangleMesh
{
public:
    CTriangleMesh();
    // Deletes the layers still held (their GL objects must already be gone:
    // the owner calls clear() while the context is current).
    virtual ~CTriangleMesh();

    CTriangleMesh(const CTriangleMesh&) = delete;
    CTriangleMesh& operator=(const CTriangleMesh&) = delete;

    // Reads the file with the reader its extension names, computes normals,
    // builds the layers' GL buffers (when a context is current) and names
    // the mesh after the file. False when the file cannot be read; the layers
    // read so far stay and the caller discards the mesh.
    bool loadFile(bool flipYZ, bool correctNormals, const std::string& path, CObjects* objects);

    // Extension tests: the text after the last "." (exact, case-sensitive).
    static bool isTSurfFile(const std::string& path);  // "ts", "mx"
    static bool isDXFFile(const std::string& path);    // "dxf"
    static bool isVRMLFile(const std::string& path);   // "wrl"
    // Text after the last "." of the path ("" when there is none).
    static std::string extensionOf(const std::string& path);
    // File name without folder (split at the last "/" or "\") and without
    // its extension (up to the last ".").
    static std::string meshNameFromPath(const std::string& path);

    // --- GOCAD TSurf reader (CTriangleMeshTSurf.cpp) ---
    // Reads every TSurf object of the file into one layer each. The file is
    // read in pieces: reading holds the surface being built and one piece,
    // never the file's whole text.
    bool loadTSurf(const std::string& path);
    // The same on text already in memory; the buffer is read in place and
    // may be changed. 'source' names the data in log messages.
    bool parseTSurfBuffer(char* data, std::size_t size, const std::string& source);

    // --- VRML reader (CTriangleMeshVRML.cpp) ---
    // Reads every node of the file into one layer each.
    bool loadVRML(const std::string& path);
    // The same on text already in memory; 'source' names it in log messages.
    bool parseVRMLBuffer(const std::string& text, const std::string& source);
    // Reads the parser's next node into a new layer; false when none is left.
    bool parseVRML(CVRMLParser& parser, bool flipYZ, const std::string& source);

    // Takes ownership of the layer, finishes its box and appends it.
    CTriangleLayer* addLayer(CTriangleLayer* layer);
    // Clears the layer, deletes its GL objects and takes it out of the list;
    // its memory stays valid (held among the removed layers) until
    // releaseRemovedLayers() or clear(), so pointers elsewhere do not dangle
    // before they are refreshed. False when the layer is not in this mesh.
    bool removeLayer(CTriangleLayer* layer);
    // Frees the layers taken out by removeLayer.
    void releaseRemovedLayers();
    bool hasLayer(const CTriangleLayer* layer) const;
    int getLayerIndex(const CTriangleLayer* layer) const;
    CTriangleLayer* getLayer(int index) const;
    int getLayerCount() const { return static_cast<int>(layers.size()); }
    CTriangleLayer* findLayerByName(const std::string& layerName) const;
    CTriangleLayer* findLayerByFileName(const std::string& layerName) const;
    // Gives the name a "(n)" counter until it differs from the name and the
    // name in file of every layer but the one at skip. True when changed.
    bool makeUniqueLayerName(std::string& layerName, int skip, int counter) const;
    // Mesh name := newName; layer i gets renamedLayerName(newName, i).
    void renameLayers(const std::string& newName);
    // The name renameLayers gives layer i: newName + "_" + (i + 1).
    static std::string renamedLayerName(const std::string& newName, size_t i);

    // Display settings applied to every layer.
    void setColour(int r, int g, int b);
    // Colour of the first layer; outputs untouched when there is none.
    void getColour(int& r, int& g, int& b) const;
    // Per-vertex colouring by the ramp on every layer.
    void setColourRamp(const CColourRamp& ramp);
    void setRampPreset(int presetId);
    void setExplosionLevel(int level);

    // Recomputes the mesh box from the layer boxes (with their offsets).
    void updateBoundingBox();
    // Builds the GL buffers of every layer and recomputes the box.
    bool createBuffers();
    // Builds the x-z index of every layer that has triangles, split over the
    // cores, so that the first section cut or borehole after a load does not
    // wait for it.
    void buildSpatialIndices();

    // Draws the visible layers of a visible mesh (CTriangleMeshDraw.cpp).
    void draw(COGLCamera* camera, int texture, int pass);

    // Writes the topology dump next to the source file, extension "ntf".
    // False when the file cannot be created.
    bool writeTopology() const;
    // Path of the topology dump for the source path.
    static std::string topologyPath(const std::string& path);

    // Empties the mesh: clears and deletes every layer (GL objects too),
    // empties the box, name and file path (not the name in file).
    void clear();


    // --- ray and plane probes (CTriangleMeshIntersect.cpp) ---
    // Tests the layers in list order (layer k with the first ray, the others
    // with the second when useSecond is set); the first layer hit is recorded
    // in rayHitLayers and its triangle index returned; -1 for none.
    int intersectRay(const glm::vec3& o, const glm::vec3& d, bool transformed, float exaggeration,
                     bool useSecond, const glm::vec3& o2, const glm::vec3& d2, int k);
    // The drilling probe: tests every visible layer, without explosion or
    // exaggeration (layer k with the first ray, the others with the second
    // when useSecond is set, else all with the first) and records each layer
    // hit in rayHitLayers, so a file of several horizons gives one unit per
    // horizon. Answers the number of layers recorded.
    int intersectRayEveryLayer(const glm::vec3& o, const glm::vec3& d, bool useSecond, const glm::vec3& o2,
                               const glm::vec3& d2, int k);
    // Appends one unit per recorded layer (source that layer, top point its
    // last ray hit, no geometry) and empties the record.
    void createBoreholeUnits(std::vector<CBHUnit>& units);
    // Nearest recorded hit to q closer than distance (lowers it); empties the
    // record. True when one was found.
    bool findNearestHit(const glm::vec3& q, int& layerIndex, double& distance);
    // Highest recorded hit above height (raises it); empties the record.
    bool findHighestHit(float& height, int& layerIndex);
    // Cut points of one layer by one section plane.
    struct LayerCut
    {
        CTriangleLayer* layer = nullptr;
        std::vector<CCutPoint> points;
    };
    // Cuts every layer in list order and appends one entry per layer that
    // received cut points (hidden layers give none).
    void cutWithPlane(const CPlane& plane, std::vector<LayerCut>& cuts);
    // The canvas's explosion value (0 without a canvas).
    double explosionValue() const;

    // The display the layers draw on (handed to every layer); null: none.
    IDisplay* canvas = nullptr;
    CConfiguration* settings = nullptr;
    CProject* project = nullptr;
    bool loaded = false;
    bool visible = true;
    bool flipYZ = false;
    std::string name;
    std::string nameInFile;
    std::string filePath;
    std::vector<CTriangleLayer*> layers;
    // Indices of the layers hit by the last ray test.
    std::vector<int> rayHitLayers;
    CBoundingBox boundingBox;

private:
    // Layers taken out by removeLayer, freed later.
    std::vector<CTriangleLayer*> m_removedLayers;
};
