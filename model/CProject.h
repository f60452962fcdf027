#pragma once

#include <functional>
#include <string>

#include "model/CObjects.h"

class CBorehole;
class CConfiguration;
class CCrossSection;
class CGrid;
class CTriangleLayer;
class CTriangleMesh;
class wxString;

// The open project: the scene container with the project's name, paths,
// change flags and the reference position that turns large real-world
// coordinates into small scene coordinates (scene x = easting - R,
// scene z = -(northing - H)).
//
// The project reaches the project-file reader and writer, the main window and
// the object tree only through its Links, which the main window fills at
// start-up. With empty links (tests, batch code) the user interface is not
// told about new objects and project files can be neither read nor written;
// with a null display (objects.canvas) nothing is drawn.
class CProject
{
public:
    CProject();
    virtual ~CProject();

    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    void setModified(bool value) { modified = value; }
    // Back to a new, empty, untitled project without a reference position.
    void clear();

    // Project files, read and written through links.readProject and
    // links.writeProject (CFileIO). Without them both answer false and
    // change nothing.
    bool load(const wxString& path);
    // Writes the project file (an empty path: the stored one). On failure
    // reason, when given, says why, for the user.
    bool save(const wxString& path, wxString* reason = nullptr);
    void getPerspectives(wxString& mainFrame, wxString& boreholeView, wxString& sectionView) const;
    void setPerspectives(const std::string& mainFrame, const std::string& boreholeView,
                         const std::string& sectionView);

    // Imports a surface file; the new mesh's index or -1 (nothing changes).
    int importMesh(const wxString& path, bool flipYZ, bool correctNormals);
    // Imports a grid file (CProjectGrids.cpp); the new grid's index or -1.
    int importGrid(const wxString& path);
    CGrid* findGridByName(const std::string& gridName) const;
    // Appends a built borehole (owned from then on), lists it in the tree,
    // shows it in the viewer and the create pane and marks the project
    // modified (CProjectBoreholes.cpp). Answers it.
    CBorehole* addBorehole(CBorehole* borehole);
    // Appends the section to the scene (which takes it), shows it through
    // links.addCrossSection and marks the project modified.
    void addCrossSection(CCrossSection* section);

    // First coordinate offered by a reader. While the project has no
    // reference position, the offer fixes it: each coordinate rounded to the
    // nearest integer with its last four digits dropped (3456789.6 gives
    // 3450000). Once fixed it stays until clear() or setReference.
    void setReferencePosition(double easting, double northing);
    // Sets the reference position exactly as given (project files).
    void setReference(double r, double h);
    bool hasReferencePosition() const { return referenceSet; }
    // The rounding of setReferencePosition for one coordinate.
    static double roundReference(double value);

    // Look-ups by name, index or null/-1.
    CTriangleLayer* findLayerByName(const std::string& layerName) const;
    CTriangleLayer* findLayerByFileName(const std::string& layerName) const;
    CTriangleMesh* findMeshByName(const std::string& meshName) const;
    int getMeshIndex(const CTriangleMesh* mesh) const;

    // What the project needs from the layers above it. An empty link is
    // skipped.
    struct Links
    {
        // CFileIO::loadProject / saveProject (with the canvas for cameras,
        // lights and the coordinate grid); true on success.
        std::function<bool(const wxString& path, CProject& project)> readProject;
        // Writes the project; on failure sets *reason (when not null) to why.
        std::function<bool(const wxString& path, CProject& project, wxString* reason)> writeProject;
        // After a successful load: the canvas sizes its cameras.
        std::function<void()> projectLoaded;
        // orvex_viewerFrame::SavePerspectives / LoadPerspectives: the docking
        // layouts of the main window and the two viewers.
        std::function<void(wxString& mainFrame, wxString& boreholeView, wxString& sectionView)> savePerspectives;
        std::function<void(const wxString& mainFrame, const wxString& boreholeView, const wxString& sectionView)>
            loadPerspectives;
        // CObjectPanel::AddMeshItem / AddGridItem: a new object joins the tree.
        std::function<void(CTriangleMesh* mesh)> addMeshItem;
        std::function<void(CGrid* grid)> addGridItem;
        // CObjectPanel::AddBoreholeItem: a new borehole joins the tree.
        std::function<void(CBorehole* borehole)> addBoreholeItem;
        // The borehole viewer shows the borehole and the create-borehole pane
        // loads it.
        std::function<void(CBorehole* borehole)> showBorehole;
        // A cross section read from a project file: its tree item, the
        // viewer and the create pane show it.
        std::function<void(CCrossSection* section)> addCrossSection;
        // orvex_viewerFrame::CopyCoordinateOffset: the reference position
        // changed; the panes that show coordinates take it.
        std::function<void()> copyCoordinateOffset;
    };
    Links links;

    CObjects objects;
    CConfiguration* configuration = nullptr;
    std::string name = "untitled";
    std::string path;
    std::string dataPath;
    bool modified = true;
    bool neverSaved = true;
    double referenceR = 0.0;
    double referenceH = 0.0;
    bool referenceSet = false;

private:
    // The user interface's side of an import: object tree, borehole viewer's
    // list of surfaces, coordinate offsets of panes. Nothing without links.
    void showNewMesh(CTriangleMesh* mesh);
    void showNewGrid(CGrid* grid);
    void copyCoordinateOffset();
};
