// The 3D canvas's side of the project file: render mode, cameras, lights and
// the coordinate grid. Each group is moved between the canvas and the
// document through the group's own writer and reader.
#include "projectfile/CFileIO.h"

#include <memory>

#include <wx/xml/xml.h>

#include "model/CConfiguration.h"
#include "model/CProject.h"
#include "projectfile/ProjectFileValues.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/CCoordSysGrid.h"
#include "view3d/CLightSource.h"
#include "view3d/COGLCamera.h"
#include "view3d/COGLLighting.h"

using namespace ProjectFileValues;

namespace
{
// Moves state between the live canvas and the project document. Lights and the grid travel as
// plain records, so their XML writers and readers need no canvas objects, while cameras are passed
// as they are. Saving adds the cameras, lights and gizmos groups in one call; loading takes one
// group element per call and picks the branch by its name. Without a canvas, saving still writes
// all three groups, and loading fills just the grid's program settings.
ProjectLight toRecord(const CLightSource& l)
{
    ProjectLight r;
    r.name = l.name;
    r.active = l.active;
    r.directional = l.directional;
    r.multiplier = l.multiplier;
    r.constAtt = l.constantAttenuation;
    r.linAtt = l.linearAttenuation;
    r.quadAtt = l.quadraticAttenuation;
    r.position = l.position;
    r.target = l.target;
    r.diffuse = l.diffuseColour;
    r.ambient = l.ambientColour;
    return r;
}

// Mirrors toRecord field by field. A property added to one must be added to the other, or it is
// lost between saving and loading.
CLightSource fromRecord(const ProjectLight& r, CBasicOpenGLWindow* canvas)
{
    CLightSource l(canvas);
    l.name = r.name;
    l.active = r.active;
    l.directional = r.directional;
    l.multiplier = r.multiplier;
    l.constantAttenuation = r.constAtt;
    l.linearAttenuation = r.linAtt;
    l.quadraticAttenuation = r.quadAtt;
    l.position = r.position;
    l.target = r.target;
    l.diffuseColour = r.diffuse;
    l.ambientColour = r.ambient;
    return l;
}
// The colour-changed flags are not set here; readColour raises them later, when the file's colour
// differs from the one copied now.
ProjectCoordGrid gridRecord(const CCoordSysGrid& g)
{
    ProjectCoordGrid r;
    r.xyColour = g.xyColour;
    r.xzColour = g.xzColour;
    r.yzColour = g.yzColour;
    r.spacing[0] = g.getSpacingX();
    r.spacing[1] = g.getSpacingY();
    r.spacing[2] = g.getSpacingZ();
    g.getPlanePositions(r.planePositions[0], r.planePositions[1], r.planePositions[2]);
    r.maxValues[0] = g.maxX;
    r.maxValues[1] = g.maxY;
    r.maxValues[2] = g.zAtMaxNorthing;
    r.minValues[0] = g.minX;
    r.minValues[1] = g.minY;
    r.minValues[2] = g.zAtMinNorthing;
    return r;
}

// Colours go in before the texture updates, and buildGeometry runs last, once spacing, plane
// positions and ranges are all in place.
void applyGridRecord(const ProjectCoordGrid& r, CCoordSysGrid& g)
{
    g.xyColour = r.xyColour;
    g.xzColour = r.xzColour;
    g.yzColour = r.yzColour;
    // If the file changes just the yz colour, updateYZTexture is the one colour update that runs;
    // updatePlaneTextures further down runs in each case.
    if (r.xyColourChanged)
        g.updateXYTexture();
    if (r.xzColourChanged)
        g.updateXZTexture();
    if (r.yzColourChanged)
        g.updateYZTexture();
    g.setSpacing(r.spacing[0], r.spacing[1], r.spacing[2]);
    g.setPlanePositions(r.planePositions[0], r.planePositions[1], r.planePositions[2]);
    g.maxX = r.maxValues[0];
    g.maxY = r.maxValues[1];
    g.zAtMaxNorthing = r.maxValues[2];
    g.minX = r.minValues[0];
    g.minY = r.minValues[1];
    g.zAtMinNorthing = r.minValues[2];
    g.updatePlaneTextures();
    g.buildGeometry();
}
} // namespace

int CFileIO::canvasRenderMode() const
{
    return m_canvas ? m_canvas->renderMode : static_cast<int>(CBasicOpenGLWindow::RENDER_FACES);
}

// Without a canvas the mode is dropped, and canvasRenderMode goes on reporting RENDER_FACES.
void CFileIO::setCanvasRenderMode(int mode)
{
    if (m_canvas)
        m_canvas->renderMode = mode;
}

// AddChild passes ownership of each group to root, so nothing is freed here.
void CFileIO::writeCanvasGroups(wxXmlNode* root, const CProject& project) const
{
    // With no canvas an empty camera list is written. On loading, readCanvasGroup answers such a
    // list with the default cameras.
    if (m_canvas)
        root->AddChild(writeCameras(m_canvas->getCameras(), m_canvas->getActiveCameraIndex(),
                                    m_canvas->getVerticalExaggeration()));
    else
        root->AddChild(writeCameras(std::vector<COGLCamera>(), 0, 0.0));

    std::vector<ProjectLight> lights;
    // A missing canvas and a missing lighting object both end in a null pointer here, which leaves
    // the list empty; the lights group is written all the same.
    if (COGLLighting* lighting = m_canvas ? m_canvas->getLighting() : nullptr)
        for (int i = 0; i < lighting->getLightCount(); ++i)
            lights.push_back(toRecord(*lighting->getLight(i)));
    root->AddChild(writeLights(lights));

    // The grid's display settings are program settings; a project without
    // them writes the defaults.
    std::unique_ptr<CConfiguration> defaults;
    const CConfiguration* config = project.configuration;
    if (!config)
    {
        // The owner is declared outside this block because config points into it until writeGizmos
        // has finished.
        defaults = std::make_unique<CConfiguration>();
        config = defaults.get();
    }
    const CCoordSysGrid* grid = m_canvas ? m_canvas->getCoordSysGrid() : nullptr;
    root->AddChild(writeGizmos(*config, grid ? gridRecord(*grid) : ProjectCoordGrid()));
}

// The gizmos branch stands before the canvas check because its program settings can be loaded
// without a canvas. An element with an unknown name changes nothing.
void CFileIO::readCanvasGroup(const wxXmlNode* node, CProject& project)
{
    if (isNamed(node, "gizmos"))
    {
        if (!project.configuration)
            return;
        CCoordSysGrid* grid = m_canvas ? m_canvas->getCoordSysGrid() : nullptr;
        // Starts from the grid's present state for two reasons: values absent from the file stay
        // as they are, and readColour needs the present colours to tell whether a texture must be
        // redone.
        ProjectCoordGrid record = grid ? gridRecord(*grid) : ProjectCoordGrid();
        // readGizmos has to be the first operand: it fills the configuration even when there is no
        // grid. A non-null grid also implies a canvas, so m_canvas can be used inside.
        if (readGizmos(node, *project.configuration, record) && grid)
        {
            // The grid's textures and lines need the context.
            m_canvas->makeCurrent(true);
            applyGridRecord(record, *grid);
        }
        return;
    }
    if (!m_canvas)
        return;
    if (isNamed(node, "cameras"))
    {
        std::vector<COGLCamera> cameras;
        int active = 0;
        float exaggeration = 1.0f;
        readCameras(node, m_canvas->getCanvasWidth(), m_canvas->getCanvasHeight(), cameras, active, exaggeration);
        if (cameras.empty())
        {
            // The view cannot draw without a camera: the four default
            // cameras come back.
            m_canvas->initCameras();
            active = 0;
        }
        else
            m_canvas->getCameras() = cameras;
        // Selection follows the list change because the index counts in the new list. The
        // exaggeration is applied in both cases, as the file can hold a factor without any camera.
        m_canvas->selectCamera(active, true);
        m_canvas->setVerticalExaggeration(exaggeration, true);
    }
    else if (isNamed(node, "lights"))
    {
        COGLLighting* lighting = m_canvas->getLighting();
        if (!lighting)
            return;
        std::vector<ProjectLight> records;
        readLights(node, records);
        // The file's list replaces the present one instead of adding to it. Unlike cameras, an
        // empty group is taken literally and leaves no lights; the light choice is then emptied
        // through its link, if that is set, because there is no light 0 to select.
        lighting->lights.clear();
        for (const ProjectLight& r : records)
            lighting->lights.push_back(fromRecord(r, m_canvas));
        // The light choice shows the loaded list.
        if (!lighting->lights.empty())
            m_canvas->selectLight(0, true);
        else if (m_canvas->links.fillLightChoice)
            m_canvas->links.fillLightChoice(std::vector<std::string>(), -1);
    }
}
