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
#include "model/files/RegularFile.h"
#include "model/files/XmlBytePass.h"
#include "projectfile/CompanionFiles.h"
#include "projectfile/SaveJournal.h"
#include "projectfile/SaveLock.h"
#include "projectfile/ProjectFileValues.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "model/CProgress.h"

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
            wxLogWarning("The reference position (%s, %s) of the project file is out of range and is not used.",
                         attr(c, "r"), attr(c, "h"));
            return;
        }
        if (r == 0.0 && h == 0.0 && !listsObjects(root))
            return;
        project.setReference(r, h);
        return;
    }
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
        return refuse("no file name was given");
    const wxFileName file(path);
    const wxString projectName = file.GetName();

    // An existing file must be replaceable; nothing is created otherwise. A
    // directory in its place can never be replaced by the file. A link is
    // followed: the folder of the file it names takes the new file.
    std::string target, why;
    if (!RegularFile::resolveLinks(path.utf8_string(), target, why))
        return refuse(wxString::FromUTF8(why));
    const wxString targetPath = wxString::FromUTF8(target);
    if (wxFileName::DirExists(targetPath))
        return refuse("a folder stands at that path");
    const wxString targetFolder = wxFileName(targetPath).GetPath().empty() ? wxString(".") : wxFileName(targetPath).GetPath();
    if (wxFileName::FileExists(targetPath) && !wxFileName::IsDirWritable(targetFolder))
        return refuse("its folder is write-protected, so the old file cannot be replaced");
    // One save of a project file at a time, on this machine or another that
    // reaches the folder: the lock is held until the save is done. A save
    // of it cut short before (a kill, a power loss) is completed or undone
    // first; one that cannot be settled safely stops this save, so that
    // nothing of it is lost.
    project.recoveryNotice.clear();
    project.noticeIsWarning = false;
    SaveJournal::Lock lock;
    std::string holder;
    switch (lock.take(path.utf8_string(), 2000, holder, why))
    {
    case SaveJournal::Lock::Result::Held:
        break;
    case SaveJournal::Lock::Result::Busy:
        return refuse(wxString::FromUTF8("it is being saved right now by " + holder + "; save again when that is done"));
    case SaveJournal::Lock::Result::Failed:
        return refuse(wxString::FromUTF8(why));
    }
    const SaveJournal::Outcome recovered = SaveJournal::recover(path.utf8_string(), true);
    if (!recovered.settled())
        return refuse(wxString::FromUTF8(recovered.message));
    project.recoveryNotice = recovered.message;
    project.noticeIsWarning = recovered.warns();
    why.clear();

    // The data folder and its two subfolders, made also for a project
    // without boreholes and sections; where files go into them they must be
    // real folders (the transaction checks).
    const wxString data = dataFolderOf(path);
    const wxString sep = wxFileName::GetPathSeparator();
    for (const wxString& dir : {data, data + sep + "Boreholes", data + sep + "CrossSections"})
        if (!wxFileName::DirExists(dir))
            wxFileName::Mkdir(dir, 0777);
    // A second project file beside the one that owns the data folder
    // ("x.bak" beside "x.orvw") must not change that project's files.
    if (!CompanionFiles::claimDataFolder(path.utf8_string(), why))
        return refuse(wxString::FromUTF8(why));

    // A name the project file cannot keep would open as another name,
    // which finds another file or none.
    for (const CBorehole* b : project.objects.boreholes)
        if (!isStorableObjectName(b->name))
            return refuse(wxString::Format("the borehole name \"%s\" holds control characters or is too long",
                                           wxString::FromUTF8(b->name)));
    for (const CCrossSection* s : project.objects.crossSections)
        if (!isStorableObjectName(s->name))
            return refuse(wxString::Format("the cross section name \"%s\" holds control characters or is too long",
                                           wxString::FromUTF8(s->name)));

    // Every companion file that must be written waits beside its target
    // until the project file is written too.
    CompanionFiles::Transaction companions(data.utf8_string(), project.knownFiles);
    for (CBorehole* b : project.objects.boreholes)
        if (!companions.add(
                CompanionFiles::Kind::Borehole, b->name, b->unitFile, b->unitStamp, b->modified,
                [b] { return BoreholeFile::format(*b); },
                [b](const std::string& file, const UnitFileStamp& stamp) {
                    b->unitFile = file;
                    b->unitStamp = stamp;
                    b->modified = false;
                },
                why))
            return refuse(wxString::FromUTF8(why));
    for (CCrossSection* s : project.objects.crossSections)
        if (!companions.add(
                CompanionFiles::Kind::CrossSection, s->name, s->unitFile, s->unitStamp, s->modified,
                [s] { return CCrossSectionFile::format(*s); },
                [s](const std::string& file, const UnitFileStamp& stamp) {
                    s->unitFile = file;
                    s->unitStamp = stamp;
                    s->modified = false;
                },
                why))
            return refuse(wxString::FromUTF8(why));
    for (const CProject::DeletedFile& gone : project.deletedFiles)
        companions.removeWhenSaved(gone.borehole ? CompanionFiles::Kind::Borehole : CompanionFiles::Kind::CrossSection,
                                   gone.file, gone.stamp);

    wxXmlDocument doc;
    doc.SetVersion("1.0");
    doc.SetFileEncoding("UTF-8");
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
        root->AddChild(writeBoreholes(project));
    if (!project.objects.crossSections.empty())
        root->AddChild(writeCrossSections(project));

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
    if (!companions.commit(path.utf8_string(), bytes,
                           confirm ? std::function<bool(const std::string&)>(
                                         [&confirm](const std::string& q) { return confirm(wxString::FromUTF8(q)); })
                                   : std::function<bool(const std::string&)>(),
                           why))
    {
        if (reason)
            *reason = wxString::FromUTF8(why);
        return false;
    }
    // The deleted objects' files in this data folder went with the save;
    // those of another (a project saved elsewhere since) wait for a save
    // there.
    auto& gone = project.deletedFiles;
    gone.erase(std::remove_if(gone.begin(), gone.end(),
                              [&data, &sep](const CProject::DeletedFile& d) {
                                  const wxString folder = data + sep + (d.borehole ? "Boreholes" : "CrossSections");
                                  return isDirectlyInside(d.file, folder.utf8_string());
                              }),
               gone.end());
    project.name = projectName.utf8_string();
    project.dataPath = path.utf8_string();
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
    // A save cut short is completed or undone before anything is read, so
    // what opens is one saved project; the user hears what was done, or why
    // nothing was (the frame shows the notice).
    std::string reason;
    const SaveJournal::Outcome recovered = SaveJournal::recover(path.utf8_string(), false);
    project.recoveryNotice = recovered.message;
    project.noticeIsWarning = recovered.warns();
    if (!wxFileName::Exists(path))
        return false;
    project.dataPath = path.utf8_string();

    wxXmlDocument doc;
    if (XmlBytePass::loadDocument(path.utf8_string(), doc, reason) != XmlBytePass::LoadResult::Loaded)
    {
        wxLogWarning("The project file %s could not be opened: %s.", path, wxString::FromUTF8(reason));
        return false;
    }
    const wxXmlNode* root = doc.GetRoot();
    if (!root || root->GetType() != wxXML_ELEMENT_NODE || root->GetName() != "project")
        return false;

    project.path = path.utf8_string();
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
            readMeshes(c, project, wxFileName(path).GetPath());
        else if (isNamed(c, "cameras") || isNamed(c, "lights") || isNamed(c, "gizmos"))
            readCanvasGroup(c, project);
        else if (isNamed(c, "perspectives"))
        {
            wxString mainLayout, boreholeLayout, sectionLayout;
            if (readPerspectives(c, mainLayout, boreholeLayout, sectionLayout))
                project.setPerspectives(mainLayout.utf8_string(), boreholeLayout.utf8_string(),
                                        sectionLayout.utf8_string());
        }
        else if (isNamed(c, "boreholes"))
            readBoreholes(c, project);
        else if (isNamed(c, "cross_sections"))
            readCrossSections(c, project);
        // Unknown elements are passed over.
    }
    return true;
}
