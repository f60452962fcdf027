#include "model/CProject.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <sys/stat.h>

#include <wx/log.h>
#include <wx/string.h>

#include "model/AllocatorThresholds.h"
#include "model/CGrid.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/files/RegularFile.h"
#include "model/WxUtf8.h"

CProject::CProject()
{
    objects.project = this;
}

CProject::~CProject() = default;

void CProject::addObserver(IProjectObserver* observer)
{
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CProject::removeObserver(IProjectObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void CProject::notify(const ProjectEvent& event)
{
    // A copy: an observer may register or leave while it is told.
    const std::vector<IProjectObserver*> observers = m_observers;
    for (IProjectObserver* observer : observers)
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->projectChanged(event);
}

void CProject::setModified(bool value)
{
    if (modified == value)
        return;
    modified = value;
    notify(ProjectEvent::of(ProjectEvent::Kind::ModifiedChanged));
}

void CProject::clear()
{
    name = "untitled";
    neverSaved = true;
    deletedFiles.clear();
    knownFiles.clear();
    fileStamp = FileStamp();
    recoveryNotice.clear();
    noticeIsWarning = false;
    referenceR = 0.0;
    referenceH = 0.0;
    referenceSet = false;
    // A new scene shows every category; the views read the flags as they
    // empty themselves.
    objects.showSurfaces = objects.showBoreholes = objects.showCrossSections = true;
    setCurrentBorehole(nullptr);
    setCurrentSection(nullptr);
    // The views let go of the objects while they still exist.
    notify(ProjectEvent::of(ProjectEvent::Kind::Emptied));
    objects.clear();
    setModified(false);
    notify(ProjectEvent::of(ProjectEvent::Kind::SceneBoxChanged));
}

bool CProject::load(const wxString& filePath)
{
    clear();
    notify(ProjectEvent::of(ProjectEvent::Kind::Reading));
    struct Opening
    {
        bool& flag;
        explicit Opening(bool& f) : flag(f) { flag = true; }
        ~Opening() { flag = false; }
    };
    bool ok = false;
    {
        const Opening opening(m_opening);
        ok = links.readProject && links.readProject(filePath, *this);
    }
    if (ok)
    {
        neverSaved = false;
        // The reader gives the stamp of the bytes it read, when it can: a
        // stamp taken now could be of a file another program saved since.
        if (!fileStamp.exists)
            fileStamp = stampOf(toUtf8(filePath));
        if (links.projectLoaded)
            links.projectLoaded();
    }
    // The viewers open on the last borehole and section the file listed.
    if (!objects.boreholes.empty())
        setCurrentBorehole(objects.boreholes.back());
    if (!objects.crossSections.empty())
        setCurrentSection(objects.crossSections.back());
    // What was read is what the file holds (a failed read may leave part).
    setModified(false);
    notify(ProjectEvent::of(ProjectEvent::Kind::Opened));
    return ok;
}

void CProject::setCurrentBorehole(CBorehole* borehole)
{
    if (borehole == m_currentBorehole || (borehole && objects.getBoreholeIndex(borehole) < 0))
        return;
    m_currentBorehole = borehole;
    notify(ProjectEvent::of(ProjectEvent::Kind::CurrentChanged, borehole));
}

void CProject::setCurrentSection(CCrossSection* section)
{
    if (section == m_currentSection || (section && objects.getCrossSectionIndex(section) < 0))
        return;
    m_currentSection = section;
    notify(ProjectEvent::of(ProjectEvent::Kind::CurrentChanged, section));
}

void CProject::chooseBorehole(CBorehole* borehole)
{
    if (!borehole || objects.getBoreholeIndex(borehole) < 0)
        return;
    if (borehole != m_currentBorehole)
        setCurrentBorehole(borehole);
    else
        notify(ProjectEvent::of(ProjectEvent::Kind::CurrentChosen, borehole));
}

void CProject::chooseSection(CCrossSection* section)
{
    if (!section || objects.getCrossSectionIndex(section) < 0)
        return;
    if (section != m_currentSection)
        setCurrentSection(section);
    else
        notify(ProjectEvent::of(ProjectEvent::Kind::CurrentChosen, section));
}

bool CProject::save(const wxString& filePath, wxString* reason)
{
    // Without a new name the stored path is written and the flags stay; with
    // one, the path and the flags change only once the file was written, so
    // a failed "Save as" leaves the project as it was.
    const wxString target = filePath.empty() ? toWx(path) : filePath;
    if (!links.writeProject)
    {
        if (reason)
            *reason = wxS("no project file writer is connected");
        return false;
    }
    // Another window or program may have saved this project since it was
    // read or written here: overwriting it would lose that work.
    const std::string targetPath = toUtf8(target);
    checkedOnDisk = FileStamp();
    if (fileStamp.exists && !targetPath.empty())
    {
        const FileStamp now = stampOf(targetPath);
        bool sameFile = targetPath == fileStamp.path;
        if (!sameFile && now.exists)
        {
            // Another path may name the file that was read or written.
            const FileStamp then = stampOf(fileStamp.path);
            sameFile = then.exists && now.device == then.device && now.inode == then.inode;
        }
        if (sameFile && now.exists)
            checkedOnDisk = now;
        if (sameFile && now.exists && !now.sameFileState(fileStamp))
        {
            const wxString question = wxString::Format(
                wxS("The project file \"%s\" was changed on disk since it was opened or last saved here, perhaps by ")
                wxS("another window. Overwrite it with this project?"),
                target);
            if (!links.confirm)
            {
                if (reason)
                    *reason = wxS("the project file was changed on disk since it was opened or last saved here");
                return false;
            }
            if (!links.confirm(question))
            {
                if (reason)
                    reason->clear();
                return false;
            }
        }
    }
    // A writer that can stamps the bytes it wrote before it lets go of the
    // file; one that does not leaves the stamp to be taken here.
    const FileStamp previous = fileStamp;
    fileStamp = FileStamp();
    const bool ok = links.writeProject(target, *this, reason);
    checkedOnDisk = FileStamp();
    if (!ok)
        fileStamp = previous;
    if (ok && !filePath.empty())
    {
        path = toUtf8(filePath);
        neverSaved = false;
    }
    if (ok)
    {
        if (!fileStamp.exists)
            fileStamp = stampOf(targetPath);
        setModified(false);
    }
    return ok;
}

CProject::FileStamp CProject::stampOf(const std::string& filePath)
{
    FileStamp stamp;
    stamp.path = filePath;
    struct stat info;
    if (filePath.empty() || ::stat(filePath.c_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = static_cast<unsigned long long>(info.st_dev);
    stamp.inode = static_cast<unsigned long long>(info.st_ino);
    std::string bytes, reason;
    if (RegularFile::read(filePath, bytes, reason))
        stamp.hash = RegularFile::hashBytes(bytes.data(), bytes.size());
    stamp.size = static_cast<long long>(bytes.size());
    return stamp;
}

bool CProject::FileStamp::sameFileState(const FileStamp& other) const
{
    // What counts is the content: another program may write the file in
    // place and set its times back, and a rewrite with the same bytes loses
    // nothing.
    return exists == other.exists && size == other.size && hash == other.hash;
}

void CProject::getPerspectives(wxString& mainFrame, wxString& boreholeView, wxString& sectionView) const
{
    mainFrame.clear();
    boreholeView.clear();
    sectionView.clear();
    if (links.savePerspectives)
        links.savePerspectives(mainFrame, boreholeView, sectionView);
}

void CProject::setPerspectives(const std::string& mainFrame, const std::string& boreholeView,
                               const std::string& sectionView)
{
    if (links.loadPerspectives)
        links.loadPerspectives(toWx(mainFrame), toWx(boreholeView), toWx(sectionView));
}

void CProject::forgetReferenceOfFailedRead(bool hadReference)
{
    if (hadReference || !referenceSet)
        return;
    referenceR = referenceH = 0.0;
    referenceSet = false;
    notify(ProjectEvent::of(ProjectEvent::Kind::ReferenceSet));
}

int CProject::importMesh(const wxString& filePath, bool flipYZ, bool correctNormals)
{
    notify(ProjectEvent::of(ProjectEvent::Kind::Reading));
    const bool hadReference = referenceSet;
    const int index = objects.addMeshFromFile(toUtf8(filePath), flipYZ, correctNormals);
    // The reader's and the upload's working memory goes back to the system.
    releaseFreeMemory();
    if (index < 0)
    {
        forgetReferenceOfFailedRead(hadReference);
        return index;
    }
    CTriangleMesh* mesh = objects.getMesh(index);
    std::string meshName = mesh->nameInFile;
    if (objects.makeUniqueMeshName(meshName, index, 1))
        mesh->name = mesh->nameInFile = meshName;
    // How often each name occurs as a layer's name or name in file in the
    // whole scene; a layer whose name occurs only through itself cannot
    // clash, which spares the full search for the usual unique names (and
    // keeps files of thousands of objects fast).
    std::unordered_map<std::string, int> counts;
    for (const CTriangleMesh* m : objects.meshes)
        for (const CTriangleLayer* l : m->layers)
        {
            ++counts[l->name];
            if (l->nameInFile != l->name)
                ++counts[l->nameInFile];
        }
    for (size_t i = 0; i < mesh->layers.size(); ++i)
    {
        CTriangleLayer* layer = mesh->layers[i];
        std::string layerName = layer->nameInFile;
        const int own = (layer->name == layerName ? 1 : 0) + (layer->nameInFile != layer->name ? 1 : 0);
        if (counts[layerName] <= own)
            continue;
        if (objects.makeUniqueLayerNames(layerName, index, static_cast<int>(i), 1))
        {
            --counts[layer->name];
            if (layer->nameInFile != layer->name)
                --counts[layer->nameInFile];
            layer->name = layer->nameInFile = layerName;
            ++counts[layerName];
        }
    }
    notify(ProjectEvent::of(ProjectEvent::Kind::Added, mesh));
    notify(ProjectEvent::of(ProjectEvent::Kind::SceneBoxChanged));
    setModified(true);
    return index;
}

double CProject::roundReference(double value)
{
    const double n = std::trunc(value + 0.5);
    return std::trunc(n / 10000.0) * 10000.0;
}

void CProject::setReferencePosition(double easting, double northing)
{
    if (referenceSet || !std::isfinite(easting) || !std::isfinite(northing))
        return;
    referenceR = roundReference(easting);
    referenceH = roundReference(northing);
    referenceSet = true;
    notify(ProjectEvent::of(ProjectEvent::Kind::ReferenceSet));
}

void CProject::setReference(double r, double h)
{
    referenceR = r;
    referenceH = h;
    referenceSet = true;
    notify(ProjectEvent::of(ProjectEvent::Kind::ReferenceSet));
}

CTriangleLayer* CProject::findLayerByName(const std::string& layerName) const
{
    for (const CTriangleMesh* mesh : objects.meshes)
        if (CTriangleLayer* layer = mesh->findLayerByName(layerName))
            return layer;
    return nullptr;
}

CTriangleLayer* CProject::findLayerByFileName(const std::string& layerName) const
{
    for (const CTriangleMesh* mesh : objects.meshes)
        if (CTriangleLayer* layer = mesh->findLayerByFileName(layerName))
            return layer;
    return nullptr;
}

void CProject::findUnitSource(const std::string& sourceName, CTriangleLayer*& layer, CGrid*& grid) const
{
    layer = findLayerByName(sourceName);
    grid = findGridByName(sourceName);
    if (layer || grid)
        return;
    layer = findLayerByFileName(sourceName);
    for (CGrid* g : objects.grids)
        if (g->nameInFile == sourceName)
        {
            grid = g;
            break;
        }
}

CTriangleMesh* CProject::findMeshByName(const std::string& meshName) const
{
    for (CTriangleMesh* mesh : objects.meshes)
        if (mesh->name == meshName)
            return mesh;
    return nullptr;
}

int CProject::getMeshIndex(const CTriangleMesh* mesh) const
{
    return objects.getMeshIndex(mesh);
}
