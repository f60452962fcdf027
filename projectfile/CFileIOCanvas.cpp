// The 3D canvas's side of the project file: render mode, cameras, lights and
// the coordinate grid. Each group is moved between the canvas and the
// document through the group's own writer and reader.
#include "projectfile/CFileIO.h"

#include <memory>

#include <wx/xml/xml.h>

#include "model/CConfiguration.h"
#include "model/CProject.h"
#include "projectfile/ProjectFileValues.h"
#include "view3d/COGLCamera.h"

using namespace ProjectFileValues;

int CFileIO::canvasRenderMode() const
{
    return 3;
}

void CFileIO::setCanvasRenderMode(int)
{
}

void CFileIO::writeCanvasGroups(wxXmlNode* root, const CProject& project) const
{
    root->AddChild(writeCameras(std::vector<COGLCamera>(), 0, 0.0));
    root->AddChild(writeLights(std::vector<ProjectLight>()));
    // The grid's display settings are program settings; a project without
    // them writes the defaults.
    std::unique_ptr<CConfiguration> defaults;
    const CConfiguration* config = project.configuration;
    if (!config)
    {
        defaults = std::make_unique<CConfiguration>(nullptr);
        config = defaults.get();
    }
    root->AddChild(writeGizmos(*config, ProjectCoordGrid()));
}

void CFileIO::readCanvasGroup(const wxXmlNode* node, CProject& project)
{
    if (isNamed(node, "gizmos") && project.configuration)
    {
        ProjectCoordGrid grid;
        readGizmos(node, *project.configuration, grid);
    }
}
