/*
 * Loads a surface file into a list of layers and manages that list: adding, removing, finding,
 * renaming and colouring layers, and dumping their topology. loadFile picks a reader by extension,
 * computes normals, then has the search indices built on another thread while the calling thread
 * fills the GL buffers, and names the mesh last. Layers are held by raw pointer; removeLayer moves
 * one from layers to m_removedLayers, so it is still deleted exactly once. rayHitLayers holds
 * positions in layers, so it is emptied when a layer leaves the list.
 */
#include "model/CTriangleMesh.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>
#include <unordered_set>

#include <wx/log.h>

#include "model/CDXFHandler.h"
#include "model/CProgress.h"
#include "model/CStringMod.h"
#include "model/WxUtf8.h"

namespace
{
// Builds a mesh's x-z indices on a thread of its own from construction
// until destruction (which waits for it).
class IndexBuildThread
{
public:
    // The mesh is captured by reference, so it must outlive this object, and its layer list must
    // not change while the thread runs.
    explicit IndexBuildThread(CTriangleMesh& mesh)
    {
        try
        {
            m_thread = std::thread([&mesh]() {
                // An exception leaving a thread's function would end the program through
                // std::terminate, so it is caught in here.
                try
                {
                    mesh.buildSpatialIndices();
                }
                catch (const std::exception&)
                {
                    // Out of memory: a layer without an index builds it at
                    // its first probe.
                }
            });
        }
        catch (const std::system_error&)
        {
            mesh.buildSpatialIndices();   // no thread to be had: build here
        }
    }
    ~IndexBuildThread()
    {
        // Not joinable when the constructor built the indices itself. Destroying a std::thread
        // that is still joinable would terminate the program.
        if (m_thread.joinable())
            m_thread.join();
    }
    IndexBuildThread(const IndexBuildThread&) = delete;
    IndexBuildThread& operator=(const IndexBuildThread&) = delete;

private:
    std::thread m_thread;
};
} // namespace

CTriangleMesh::CTriangleMesh() = default;

CTriangleMesh::~CTriangleMesh()
{
    for (CTriangleLayer* layer : layers)
        delete layer;
    for (CTriangleLayer* layer : m_removedLayers)
        delete layer;
}

std::string CTriangleMesh::extensionOf(const std::string& path)
{
    // The dot is sought in the whole path, folders included: "a.b/surf" gives "b/surf", which
    // matches no reader.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    return path.substr(dot + 1);
}

bool CTriangleMesh::isTSurfFile(const std::string& path)
{
    const std::string ext = extensionOf(path);
    return ext == "ts" || ext == "mx";
}

bool CTriangleMesh::isDXFFile(const std::string& path)
{
    return extensionOf(path) == "dxf";
}

bool CTriangleMesh::isVRMLFile(const std::string& path)
{
    return extensionOf(path) == "wrl";
}

std::string CTriangleMesh::meshNameFromPath(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // Sought after the folder is cut off, so dots in folder names do not count: "data/top.v2.ts"
    // becomes "top.v2".
    const size_t dot = file.rfind('.');
    if (dot != std::string::npos)
        file.erase(dot);
    return file;
}

bool CTriangleMesh::loadFile(bool flip, bool correctNormals, const std::string& path, CObjects* objects)
{
    flipYZ = flip;
    bool ok = false;
    // Reading takes most of the time, then the buffers.
    CProgress::Task progress("");
    progress.part(0.0, 0.7);
    if (isTSurfFile(path))
    {
        ok = loadTSurf(path);
    }
    else if (isDXFFile(path))
    {
        CDXFHandler handler;
        handler.mesh = this;
        handler.settings = settings;
        handler.project = project;
        // Here the path is already in the mesh while the handler works on it; for the other
        // readers it is set further down.
        filePath = path;
        ok = handler.importFile(flip, path, objects);
    }
    else if (isVRMLFile(path))
    {
        ok = loadVRML(path);
    }
    else
    {
        wxLogError(wxS("The file %s is not of a known surface type (ts, mx, dxf, wrl)."),
                   toWx(path));
        return false;
    }
    if (!ok)
        return false;

    boundingBox.update();
    filePath = path;
    CProgress::report(0.7);
    // Finished before the index thread starts, so no layer gets its normals while its index is
    // being built.
    for (CTriangleLayer* layer : layers)
        layer->computeNormals(correctNormals);
    CProgress::report(0.8);
    {
        // The x-z indices are built on other cores while this thread fills
        // and uploads the GL buffers; both only read the vertex and triangle
        // lists, and each writes members of its own.
        IndexBuildThread indices(*this);
        for (size_t i = 0; i < layers.size(); ++i)
        {
            CTriangleLayer* layer = layers[i];
            // The last fifth of the progress is shared evenly: with four layers the reports are
            // 0.8, 0.85, 0.9 and 0.95.
            CProgress::report(0.8 + 0.2 * static_cast<double>(i) / static_cast<double>(layers.size()));
            layer->canvas = canvas;
            // The result is not consulted: a load without GL buffers still counts as loaded, and
            // the mesh's createBuffers() can build them later.
            layer->createBuffers();
            layer->boundingBox.update();
            if (!layer->boundingBox.isEmpty())
                boundingBox.extendByBox(layer->boundingBox);
        }
    }
    name = meshNameFromPath(path);
    nameInFile = name;
    loaded = true;
    return true;
}

void CTriangleMesh::buildSpatialIndices()
{
    std::vector<CTriangleLayer*> todo;
    for (CTriangleLayer* layer : layers)
        if (layer && !layer->triangles.empty())
            todo.push_back(layer);
    // Each build runs on one core (teams of threads only wait for each other
    // on a loaded machine); several layers share the cores out, each build
    // touching only its own layer.
    if (todo.size() == 1)
    {
        todo.front()->spatialIndex();
        return;
    }
    // With dynamic scheduling a free core takes the next single layer, so a big layer does not
    // hold up the small ones. No layers means no iterations.
    const int count = static_cast<int>(todo.size());
#pragma omp parallel for schedule(dynamic, 1)
    for (int i = 0; i < count; ++i)
        todo[static_cast<size_t>(i)]->spatialIndex();
}

CTriangleLayer* CTriangleMesh::addLayer(CTriangleLayer* layer)
{
    if (!layer)
        return nullptr;
    layer->canvas = canvas;
    layer->boundingBox.update();
    if (!layer->boundingBox.isEmpty())
        boundingBox.extendByBox(layer->boundingBox);
    layers.push_back(layer);
    return layer;
}

bool CTriangleMesh::removeLayer(CTriangleLayer* layer)
{
    // Only pointers are compared, so a layer that is not in this mesh is left untouched.
    const auto it = std::find(layers.begin(), layers.end(), layer);
    if (layers.empty() || it == layers.end())
        return false;
    layer->clear();
    layer->deleteBuffers();
    layers.erase(it);
    m_removedLayers.push_back(layer);
    // Recorded hits are positions in the list, and the erase has shifted the later ones: with
    // layer 1 gone, the former layer 2 sits at 1.
    rayHitLayers.clear();
    return true;
}

void CTriangleMesh::releaseRemovedLayers()
{
    for (CTriangleLayer* layer : m_removedLayers)
        delete layer;
    m_removedLayers.clear();
}

bool CTriangleMesh::hasLayer(const CTriangleLayer* layer) const
{
    return getLayerIndex(layer) >= 0;
}

int CTriangleMesh::getLayerIndex(const CTriangleLayer* layer) const
{
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == layer)
            return static_cast<int>(i);
    return -1;
}

CTriangleLayer* CTriangleMesh::getLayer(int index) const
{
    // A -1 from getLayerIndex may be passed straight in and gives null.
    if (index < 0 || static_cast<size_t>(index) >= layers.size())
        return nullptr;
    return layers[static_cast<size_t>(index)];
}

CTriangleLayer* CTriangleMesh::findLayerByName(const std::string& layerName) const
{
    // Names may repeat; the first match in list order wins.
    for (CTriangleLayer* layer : layers)
        if (layer->name == layerName)
            return layer;
    return nullptr;
}

CTriangleLayer* CTriangleMesh::findLayerByFileName(const std::string& layerName) const
{
    for (CTriangleLayer* layer : layers)
        if (layer->nameInFile == layerName)
            return layer;
    return nullptr;
}

bool CTriangleMesh::makeUniqueLayerName(std::string& layerName, int skip, int counter) const
{
    // Whenever the name clashes with a layer (other than the skipped one),
    // the next counter is applied, until no layer carries the name.
    std::unordered_set<std::string> taken;
    // Room for two strings per layer. With the set, each retry below is one lookup instead of a
    // pass over the layers.
    taken.reserve(layers.size() * 2);
    for (size_t i = 0; i < layers.size(); ++i)
    {
        // skip is a position in the list; a negative value skips no layer.
        if (static_cast<int>(i) == skip)
            continue;
        taken.insert(layers[i]->name);
        taken.insert(layers[i]->nameInFile);
    }
    bool changed = false;
    // If the names made with counters 1 and 2 are taken as well, a start at 1 ends with counter 3.
    while (taken.count(layerName))
    {
        CStringMod::setNameCounter(layerName, counter);
        ++counter;
        changed = true;
    }
    return changed;
}

void CTriangleMesh::renameLayers(const std::string& newName)
{
    name = newName;
    // nameInFile is left alone, so findLayerByFileName still finds the layers by their old names.
    for (size_t i = 0; i < layers.size(); ++i)
        layers[i]->name = renamedLayerName(newName, i);
}

std::string CTriangleMesh::renamedLayerName(const std::string& newName, size_t i)
{
    return newName + "_" + std::to_string(i + 1);
}

void CTriangleMesh::setColour(int r, int g, int b)
{
    for (CTriangleLayer* layer : layers)
    {
        // Drawing passes this flag on with the layer; setColourRamp turns it on again.
        layer->perVertexColour = false;
        layer->setColour(r, g, b);
    }
}

void CTriangleMesh::getColour(int& r, int& g, int& b) const
{
    if (layers.empty())
        return;
    r = layers.front()->colour[0];
    g = layers.front()->colour[1];
    b = layers.front()->colour[2];
}

void CTriangleMesh::setColourRamp(const CColourRamp& ramp)
{
    for (CTriangleLayer* layer : layers)
    {
        layer->perVertexColour = true;
        layer->applyColourRamp(&ramp);
    }
}

void CTriangleMesh::setRampPreset(int presetId)
{
    for (CTriangleLayer* layer : layers)
        layer->rampPresetId = presetId;
}

void CTriangleMesh::setExplosionLevel(int level)
{
    // Only stored here. Drawing lifts the layer by level times the canvas's explosion value: level
    // 2 at value 50 gives 100.
    for (CTriangleLayer* layer : layers)
        layer->explosionLevel = level;
}

void CTriangleMesh::updateBoundingBox()
{
    // Extending can only enlarge the box, so it starts empty to let the mesh box shrink as well.
    boundingBox.reset();
    for (CTriangleLayer* layer : layers)
        if (!layer->boundingBox.isEmpty())
            boundingBox.extendByBox(layer->boundingBox);
    boundingBox.update();
}

bool CTriangleMesh::createBuffers()
{
    bool ok = true;
    for (CTriangleLayer* layer : layers)
    {
        layer->canvas = canvas;
        // The call stands left of the && so that a failed layer does not keep the later ones from
        // being built.
        ok = layer->createBuffers() && ok;
    }
    updateBoundingBox();
    return ok;
}

std::string CTriangleMesh::topologyPath(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/surf" becomes "a.b/surf.ntf", while
    // "a.b/surf.ts" becomes "a.b/surf.ntf" by replacement.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ".ntf";
    return path.substr(0, dot + 1) + "ntf";
}

bool CTriangleMesh::writeTopology() const
{
    const std::string target = topologyPath(filePath);
    // Mode "w" empties an existing dump. The pointer closes the file should a layer's writing
    // throw.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(target.c_str(), "w"), &std::fclose);
    if (!file)
    {
        wxLogError(wxS("The topology file %s could not be created."), toWx(target));
        return false;
    }
    for (size_t i = 0; i < layers.size(); ++i)
    {
        std::fprintf(file.get(), "LAYER\n");
        std::fprintf(file.get(), "INDEX\t%d\n", static_cast<int>(i));
        layers[i]->writeTopology(file.get());
    }
    // Read before closing, since the stream may not be used afterwards.
    const bool ok = std::ferror(file.get()) == 0;
    // Closing writes out what is still buffered and can fail itself, so its result counts too.
    // release() keeps the pointer from closing a second time.
    if (std::fclose(file.release()) != 0 || !ok)
    {
        wxLogError(wxS("The topology file %s could not be written."), toWx(target));
        return false;
    }
    return true;
}

void CTriangleMesh::clear()
{
    boundingBox.reset();
    loaded = false;
    name.clear();
    filePath.clear();
    for (CTriangleLayer* layer : layers)
    {
        layer->clear();
        layer->deleteBuffers();
        delete layer;
    }
    layers.clear();
    rayHitLayers.clear();
    // removeLayer has already deleted the GL objects of these layers, so freeing them is enough.
    releaseRemovedLayers();
}
