// The project file as a whole: data folder, document frame, order of the
// top-level groups, the safe write and the dispatch over the groups on load.
#include "projectfile/CFileIO.h"

#include <memory>
#include <utility>
#include <vector>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "model/BoreholeFile.h"
#include "model/CBorehole.h"
#include "model/CConfiguration.h"
#include "model/CObjects.h"
#include "model/CProject.h"
#include "model/files/RegularFile.h"
#include "model/files/XmlBytePass.h"
#include "projectfile/ProjectFileValues.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "model/CProgress.h"

using namespace ProjectFileValues;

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

    // The data folder and its two subfolders; failures show later, when a
    // companion file cannot be written.
    const wxString data = dataFolderOf(path);
    const wxString sep = wxFileName::GetPathSeparator();
    for (const wxString& dir : {data, data + sep + "Boreholes", data + sep + "CrossSections"})
        if (!wxFileName::DirExists(dir))
            wxFileName::Mkdir(dir, 0777);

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
    // The boreholes' files go into the folder the reader will look in: the
    // data folder named after the project.
    std::vector<std::pair<CBorehole*, bool>> boreholeFlags;
    if (!project.objects.boreholes.empty())
    {
        for (CBorehole* b : project.objects.boreholes)
            boreholeFlags.emplace_back(b, b->modified);
        const std::string boreholes = BoreholeFile::boreholesFolder(path.utf8_string(), projectName.utf8_string());
        root->AddChild(writeBoreholes(project, wxString::FromUTF8(boreholes)));
    }
    if (!project.objects.crossSections.empty())
        root->AddChild(writeCrossSections(project, path));

    writeCanvasGroups(root, project);

    wxString mainLayout, boreholeLayout, sectionLayout;
    project.getPerspectives(mainLayout, boreholeLayout, sectionLayout);
    root->AddChild(writePerspectives(mainLayout, boreholeLayout, sectionLayout));

    if (!writeDocument(doc, path, reason))
    {
        // No project file refers to the files just written: the boreholes
        // keep their flags, so the next save writes them where it goes.
        for (const auto& [borehole, wasModified] : boreholeFlags)
            borehole->modified = wasModified;
        return false;
    }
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
    if (path.empty() || !wxFileName::Exists(path))
        return false;
    project.dataPath = path.utf8_string();

    wxXmlDocument doc;
    std::string reason;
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
        {
            // (0, 0) is what a project saved before any import holds: it
            // fixes nothing, so the first surface or grid sets the reference.
            double r = 0.0, h = 0.0;
            if (attrReal(c, "r", r) && attrReal(c, "h", h) && (r != 0.0 || h != 0.0))
                project.setReferencePosition(r, h);
        }
        else if (isNamed(c, "meshes"))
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
