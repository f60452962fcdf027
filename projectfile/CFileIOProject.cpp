// The project file as a whole: data folder, document frame, order of the
// top-level groups, the safe write and the dispatch over the groups on load.
#include "projectfile/CFileIO.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "model/BoreholeFile.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CCrossSectionFile.h"
#include "model/CConfiguration.h"
#include "model/CObjects.h"
#include "model/CProject.h"
#include "model/ObjectName.h"
#include "model/SafeFileName.h"
#include "model/CGrid.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/TextDecode.h"
#include "model/MemoryAllowance.h"
#include "model/files/RegularFile.h"
#include "model/files/XmlBytePass.h"
#include "projectfile/CompanionFiles.h"
#include "projectfile/ProjectFileValues.h"
#include "projectfile/ProjectSnapshot.h"
#include "projectfile/SaveJournal.h"
#include "projectfile/SaveLock.h"
#include "projectfile/WholeSave.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "model/CProgress.h"
#include "model/WxUtf8.h"
#include "model/files/LocalPaths.h"

using namespace ProjectFileValues;

namespace
{
// Whether the document lists a surface, grid, borehole or cross section
// (whether or not each can be read again).
bool listsObjects(const wxXmlNode* root)
{
    for (const wxXmlNode* c = firstElement(root); c; c = nextElement(c))
    {
        if (isNamed(c, "meshes"))
        {
            for (const wxXmlNode* m = firstElement(c); m; m = nextElement(m))
                if (isNamed(m, "grid") || isNamed(m, "tri"))
                    return true;
        }
        else if ((isNamed(c, "boreholes") || isNamed(c, "cross_sections")) && firstElement(c))
            return true;
    }
    return false;
}

// The reference position the document's objects were saved against, put in
// place before any of them is read (wherever "revPosition" stands), so that
// no re-imported file sets another. It holds whenever the document lists an
// object, (0, 0) included: a first import near the origin fixes (0, 0), and
// taking it for "not set" would let the first file read again (the grids
// come first) move everything saved in scene coordinates. Only a project
// saved with nothing in it leaves the reference to the first import.
void applyStoredReference(const wxXmlNode* root, CProject& project)
{
    // Real eastings and northings lie far inside this range; the reference
    // rule works in 32-bit integers.
    constexpr double kLargest = 2147483647.0;
    for (const wxXmlNode* c = firstElement(root); c; c = nextElement(c))
    {
        double r = 0.0, h = 0.0;
        if (!isNamed(c, "revPosition") || !attrReal(c, "r", r) || !attrReal(c, "h", h))
            continue;
        if (std::fabs(r) > kLargest || std::fabs(h) > kLargest)
        {
            wxLogWarning(wxS("The reference position (%s, %s) of the project file is out of range and is not used."),
                         attr(c, "r"), attr(c, "h"));
            return;
        }
        if (r == 0.0 && h == 0.0 && !listsObjects(root))
            return;
        project.setReference(r, h);
        return;
    }
}

// Why the project file cannot keep one of the project's names or source
// paths as it is, for the user; "" when it keeps them all. Text that is not
// UTF-8 (a file or script can give an object such a name) would be written
// as nothing, and the object would be left out at the next open; control
// characters and over-long names of boreholes and sections would come back
// as other names, which name other files; an empty name names no file an
// open could find.
std::string unkeepableName(const CProject& project)
{
    const auto notUtf8 = [](const char* what, const std::string& text) {
        return std::string("the ") + what + " \"" + showInvalidBytes(text) +
               "\" is not UTF-8 text (a file or a script in another encoding gave it), so the project file "
               "cannot keep it; rename it";
    };
    const auto companionName = [&notUtf8](const char* kind, const std::string& name) -> std::string {
        if (name.empty())
            return std::string("a ") + kind + " has an empty name, and its units file is named after it, so the "
                                              "project could not find it again; give it a name";
        if (!isUtf8Text(name))
            return notUtf8((std::string(kind) + " name").c_str(), name);
        if (!isStorableObjectName(name))
            return std::string("the ") + kind + " name \"" + name + "\" holds control characters or is too long";
        return std::string();
    };
    for (const CBorehole* b : project.objects.boreholes)
        if (std::string why = companionName("borehole", b->name); !why.empty())
            return why;
    for (const CCrossSection* s : project.objects.crossSections)
    {
        if (std::string why = companionName("cross section", s->name); !why.empty())
            return why;
        for (const auto& plane : s->planes)
            if (!isUtf8Text(plane->name))
                return notUtf8("plane name", plane->name);
    }
    for (const CGrid* grid : project.objects.grids)
        for (const auto& [what, text] : {std::pair<const char*, const std::string*>{"grid name", &grid->name},
                                         {"grid's name in its file", &grid->nameInFile},
                                         {"grid's file path", &grid->filePath}})
            if (!isUtf8Text(*text))
                return notUtf8(what, *text);
    for (const CTriangleMesh* mesh : project.objects.meshes)
    {
        for (const auto& [what, text] : {std::pair<const char*, const std::string*>{"surface name", &mesh->name},
                                         {"surface's name in its file", &mesh->nameInFile},
                                         {"surface's file path", &mesh->filePath}})
            if (!isUtf8Text(*text))
                return notUtf8(what, *text);
        for (const CTriangleLayer* layer : mesh->layers)
            for (const auto& [what, text] :
                 {std::pair<const char*, const std::string*>{"layer name", &layer->name},
                  {"layer's name in its file", &layer->nameInFile}})
                if (!isUtf8Text(*text))
                    return notUtf8(what, *text);
    }
    return std::string();
}

// The files of the objects that were opened as their files held them,
// although the project file recorded other bytes, and that are saved so
// (unchanged since).
std::vector<std::string> unconfirmedFiles(const CProject& project)
{
    std::vector<std::string> files;
    for (const CBorehole* b : project.objects.boreholes)
        if (b->unitStamp.unconfirmed && !b->modified)
            files.push_back(b->unitFile);
    for (const CCrossSection* s : project.objects.crossSections)
        if (s->unitStamp.unconfirmed && !s->modified)
            files.push_back(s->unitFile);
    return files;
}
} // namespace

bool CFileIO::saveProject(const wxString& path, CProject& project, wxString* reason)
{
    const auto refuse = [reason](const wxString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (path.empty())
        return refuse(wxS("no file name was given"));
    // The data folder is named after the file without its extension: a
    // file without one would have to be its own data folder.
    if (CompanionFiles::dataFolderOf(toUtf8(path)) == toUtf8(path))
        return refuse(wxS("the file name has no extension (such as \".orvw\"), and the project's data folder, which ")
                      wxS("takes the file's name without its extension, would be the file itself"));
    const wxFileName file(path);
    const wxString projectName = file.GetName();

    // An existing file must be replaceable; nothing is created otherwise. A
    // directory in its place can never be replaced by the file. A link is
    // followed: the folder of the file it names takes the new file.
    std::string target, why;
    if (!RegularFile::resolveLinks(toUtf8(path), target, why))
        return refuse(toWx(why));
    if (LocalPaths::isFolder(target))
        return refuse(wxS("a folder stands at that path"));
    const wxString targetFolder = wxFileName(toWx(target)).GetPath();
    if (RegularFile::exists(target) && !LocalPaths::isWritableFolder(targetFolder.empty() ? "." : toUtf8(targetFolder)))
        return refuse(wxS("its folder is write-protected, so the old file cannot be replaced"));
    // One save of a project file at a time, on this machine or another that
    // reaches the folder: the lock is held until the save is done. A save
    // of it cut short before (a kill, a power loss) is completed or undone
    // first; one that cannot be settled safely stops this save, so that
    // nothing of it is lost.
    project.recoveryNotice.clear();
    project.noticeIsWarning = false;
    SaveJournal::Lock lock;
    std::string holder;
    switch (lock.take(toUtf8(path), 2000, holder, why))
    {
    case SaveJournal::Lock::Result::Held:
        break;
    case SaveJournal::Lock::Result::Busy:
        return refuse(toWx("it is being saved right now by " + holder + "; save again when that is done"));
    case SaveJournal::Lock::Result::Failed:
        return refuse(toWx(why));
    }
    const SaveJournal::Outcome recovered = SaveJournal::recover(toUtf8(path), true, 0, SaveJournal::Settler::Save);
    if (!recovered.settled())
        return refuse(toWx(recovered.message));
    project.recoveryNotice = recovered.message;
    project.noticeIsWarning = recovered.warns();
    why.clear();
    // The project file was checked before the lock was taken: a save of
    // another window that ended meanwhile (or a cut-short one completed
    // just now) changed it since, and is not overwritten unasked.
    if (project.checkedOnDisk.exists)
    {
        const CProject::FileStamp now = CProject::stampOf(project.checkedOnDisk.path);
        if (now.exists && !now.sameFileState(project.checkedOnDisk))
        {
            if (!project.links.confirm)
                return refuse(wxS("it was changed on disk while this save waited for another save of it to end"));
            if (!project.links.confirm(wxString::Format(
                    wxS("The project file \"%s\" was changed on disk while this save waited for another save of it to ")
                    wxS("end, perhaps in another window. Overwrite it with this project?"),
                    path)))
            {
                if (reason)
                    reason->clear();
                return false;
            }
        }
    }

    // The data folder and its two subfolders, made also for a project
    // without boreholes and sections; where files go into them they must be
    // real folders (the transaction checks).
    const wxString data = dataFolderOf(path);
    const wxString sep = wxFileName::GetPathSeparator();
    for (const wxString& dir : {data, data + sep + wxS("Boreholes"), data + sep + wxS("CrossSections")})
        if (!LocalPaths::isFolder(toUtf8(dir)))
            LocalPaths::makeFolders(toUtf8(dir), 0777);
    // A second project file beside the one that owns the data folder
    // ("x.bak" beside "x.orvw") must not change that project's files.
    if (!CompanionFiles::claimDataFolder(toUtf8(path), why))
        return refuse(toWx(why));

    // A name the project file cannot keep would open as another name,
    // which finds another file or none.
    const std::string unkeepable = unkeepableName(project);
    if (!unkeepable.empty())
        return refuse(toWx(unkeepable));
    // Objects opened from files that did not hold what the project file
    // recorded are kept so only when the user says so.
    const std::vector<std::string> unconfirmed = unconfirmedFiles(project);
    if (!unconfirmed.empty())
    {
        if (!project.links.confirm)
            return refuse(toWx("the file \"" + unconfirmed.front() +
                                             "\" did not hold what the project file recorded of it when the "
                                             "project was opened"));
        const wxString list = toWx(CompanionFiles::listOfFiles(unconfirmed));
        if (!project.links.confirm(
                wxS("These files did not hold what the project file recorded of them when the project was opened, ")
                wxS("and their boreholes and cross sections were opened as the files held them (a save may have ")
                wxS("replaced a file while it was read, or another program changed it):") +
                list + wxS("\nSave the project with them as they were opened?")))
        {
            if (reason)
                reason->clear();
            return false;
        }
    }

    // Every companion file that must be written waits beside its target
    // until the project file is written too; the project file keeps the
    // size and hash of what each object's file holds once the save is done,
    // so that an open tells a file replaced while it was read.
    CompanionFiles::Transaction companions(toUtf8(data), project.knownFiles);
    std::vector<UnitFileStamp> boreholeFiles, sectionFiles;
    for (CBorehole* b : project.objects.boreholes)
    {
        if (!companions.add(
                CompanionFiles::Kind::Borehole, b->name, b->unitFile, b->unitStamp, b->modified,
                [b] { return BoreholeFile::format(*b); },
                [b](const std::string& file, const UnitFileStamp& stamp) {
                    b->unitFile = file;
                    b->unitStamp = stamp;
                    b->modified = false;
                },
                why))
            return refuse(toWx(why));
        boreholeFiles.push_back(companions.lastFileStamp());
    }
    for (CCrossSection* s : project.objects.crossSections)
    {
        if (!companions.add(
                CompanionFiles::Kind::CrossSection, s->name, s->unitFile, s->unitStamp, s->modified,
                [s] { return CCrossSectionFile::format(*s); },
                [s](const std::string& file, const UnitFileStamp& stamp) {
                    s->unitFile = file;
                    s->unitStamp = stamp;
                    s->modified = false;
                },
                why))
            return refuse(toWx(why));
        sectionFiles.push_back(companions.lastFileStamp());
    }
    for (const CProject::DeletedFile& gone : project.deletedFiles)
        companions.removeWhenSaved(gone.borehole ? CompanionFiles::Kind::Borehole : CompanionFiles::Kind::CrossSection,
                                   gone.file, gone.stamp);

    wxXmlDocument doc;
    doc.SetVersion(wxS("1.0"));
    doc.SetFileEncoding(wxS("UTF-8"));
    wxXmlNode* root = addElement(nullptr, "project");
    doc.SetRoot(root);
    addAttr(root, "name", projectName);
    addAttr(root, "renderMode", formatInt(canvasRenderMode()));

    wxXmlNode* rev = addElement(root, "revPosition");
    addAttr(rev, "r", formatReal(project.referenceR, 6));
    addAttr(rev, "h", formatReal(project.referenceH, 6));

    if (!project.objects.grids.empty() || !project.objects.meshes.empty())
        root->AddChild(writeMeshes(project));
    if (!project.objects.boreholes.empty())
        root->AddChild(writeBoreholes(project, boreholeFiles));
    if (!project.objects.crossSections.empty())
        root->AddChild(writeCrossSections(project, sectionFiles));

    writeCanvasGroups(root, project);

    wxString mainLayout, boreholeLayout, sectionLayout;
    project.getPerspectives(mainLayout, boreholeLayout, sectionLayout);
    root->AddChild(writePerspectives(mainLayout, boreholeLayout, sectionLayout));

    std::string bytes;
    if (!documentBytes(doc, bytes, reason))
        return false;
    // Every file is written beside its target, then all are put in place,
    // the project file last.
    const auto confirm = project.links.confirm;
    if (!companions.commit(toUtf8(path), bytes,
                           confirm ? std::function<bool(const std::string&)>(
                                         [&confirm](const std::string& q) { return confirm(toWx(q)); })
                                   : std::function<bool(const std::string&)>(),
                           why))
    {
        if (reason)
            *reason = toWx(why);
        return false;
    }
    // The next save checks the project file against the bytes written here,
    // taken while the lock is still held: a stamp taken after letting go
    // could be of a file another window saved since, whose work the next
    // save would then overwrite without asking.
    project.fileStamp = CProject::FileStamp();
    project.fileStamp.path = toUtf8(path);
    const ProjectSnapshot::FileId written = ProjectSnapshot::idOf(target);
    project.fileStamp.exists = true;
    project.fileStamp.device = written.device;
    project.fileStamp.inode = written.inode;
    project.fileStamp.size = static_cast<long long>(bytes.size());
    project.fileStamp.hash = RegularFile::hashBytes(bytes.data(), bytes.size());
    // The deleted objects' files in this data folder went with the save;
    // those of another (a project saved elsewhere since) wait for a save
    // there.
    auto& gone = project.deletedFiles;
    gone.erase(std::remove_if(gone.begin(), gone.end(),
                              [&data, &sep](const CProject::DeletedFile& d) {
                                  const wxString folder = data + sep + (d.borehole ? wxS("Boreholes") : wxS("CrossSections"));
                                  return isDirectlyInside(d.file, toUtf8(folder));
                              }),
               gone.end());
    project.name = toUtf8(projectName);
    project.dataPath = toUtf8(path);
    return true;
}

void CFileIO::linkProject(CProject& project, CBasicOpenGLWindow* canvas)
{
    project.links.readProject = [canvas](const wxString& path, CProject& target) {
        CFileIO io;
        io.setCanvas(canvas);
        return io.loadProject(path, target);
    };
    project.links.writeProject = [canvas](const wxString& path, CProject& target, wxString* reason) {
        CFileIO io;
        io.setCanvas(canvas);
        return io.saveProject(path, target, reason);
    };
    project.links.projectLoaded = nullptr;
    if (canvas)
        project.links.projectLoaded = [canvas] { canvas->resizeCameras(); };
}

bool CFileIO::loadProject(const wxString& path, CProject& project)
{
    if (path.empty())
        return false;
    const std::string file = toUtf8(path);
    // What opens is one saved project, whole, read into memory before
    // anything is built (WholeSave.h).
    ProjectSnapshot::Snapshot snapshot;
    const WholeSave::Outcome read = WholeSave::read(file, snapshot);
    if (read.told)
    {
        project.recoveryNotice = read.notice;
        project.noticeIsWarning = read.warns;
    }
    switch (read.result)
    {
    case WholeSave::Outcome::Result::Missing:
    case WholeSave::Outcome::Result::NotProject:
        return false;
    case WholeSave::Outcome::Result::Unreadable:
        wxLogWarning(wxS("The project file %s could not be opened: %s."), path, toWx(read.reason));
        return false;
    case WholeSave::Outcome::Result::Read:
        break;
    }
    applySnapshot(file, snapshot, read.whole, project);
    return true;
}

void CFileIO::applySnapshot(const std::string& file, const ProjectSnapshot::Snapshot& snapshot, bool whole,
                            CProject& project)
{
    const wxXmlNode* root = snapshot.document().GetRoot();
    // The next save asks first when the file on disk is no longer the one
    // whose bytes were read here.
    project.fileStamp.path = file;
    project.fileStamp.exists = true;
    project.fileStamp.device = snapshot.projectId().device;
    project.fileStamp.inode = snapshot.projectId().inode;
    project.fileStamp.size = static_cast<long long>(snapshot.projectBytes().size());
    project.fileStamp.hash = RegularFile::hashBytes(snapshot.projectBytes().data(), snapshot.projectBytes().size());
    // What may be a mix is never saved over the project without a question.
    if (!whole)
        project.fileStamp.size = -1;

    project.path = file;
    project.dataPath = file;
    project.name = attrUtf8(root, "name");
    int renderMode = 0;
    if (attrInt(root, "renderMode", renderMode))
        setCanvasRenderMode(renderMode);

    applyStoredReference(root, project);

    // Each element's share of the progress: its objects, a surface counting
    // as much as many boreholes or sections.
    auto weight = [](const wxXmlNode* c) {
        double w = 1.0;
        const bool meshes = isNamed(c, "meshes");
        if (meshes || isNamed(c, "boreholes") || isNamed(c, "cross_sections"))
            for (const wxXmlNode* n = firstElement(c); n; n = nextElement(n))
                w += meshes ? 50.0 : 1.0;
        return w;
    };
    double total = 0.0;
    for (const wxXmlNode* c = firstElement(root); c; c = nextElement(c))
        total += weight(c);
    CProgress::Task progress("");
    double done = 0.0;
    for (const wxXmlNode* c = firstElement(root); c; c = nextElement(c))
    {
        const double w = weight(c);
        progress.part(done / total, (done + w) / total);
        done += w;
        if (isNamed(c, "revPosition"))
            continue;  // applied before the loop
        if (isNamed(c, "meshes"))
            readMeshes(c, project, wxFileName(toWx(file)).GetPath());
        else if (isNamed(c, "cameras") || isNamed(c, "lights") || isNamed(c, "gizmos"))
            readCanvasGroup(c, project);
        else if (isNamed(c, "perspectives"))
        {
            wxString mainLayout, boreholeLayout, sectionLayout;
            if (readPerspectives(c, mainLayout, boreholeLayout, sectionLayout))
                project.setPerspectives(toUtf8(mainLayout), toUtf8(boreholeLayout),
                                        toUtf8(sectionLayout));
        }
        else if (isNamed(c, "boreholes") || isNamed(c, "cross_sections"))
        {
            // Objects are built only while the memory they take is there,
            // as it is after the surfaces were read again.
            MemoryAllowance memory;
            if (isNamed(c, "boreholes"))
                readBoreholes(c, project, *snapshot.companionsOf(c), memory);
            else
                readCrossSections(c, project, *snapshot.companionsOf(c), memory);
        }
        // Unknown elements are passed over.
    }
}
