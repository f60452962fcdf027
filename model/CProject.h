#pragma once

#include <string>

#include "model/CObjects.h"

class CBasicOpenGLWindow;
class CConfiguration;
class CGrid;
class CTriangleLayer;
class CTriangleMesh;
class orvex_viewerFrame;
class wxString;

// The open project: the scene container with the project's name, paths,
// change flags and the reference position that turns large real-world
// coordinates into small scene coordinates (scene x = easting - R,
// scene z = -(northing - H)).
//
// Works with null frame and canvas pointers: then the user interface is not
// told about new objects, and nothing is drawn.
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

    // Project files (read and written by CFileIO).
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

    orvex_viewerFrame* frame = nullptr;
    CObjects objects;
    CConfiguration* configuration = nullptr;
    CBasicOpenGLWindow* canvas = nullptr;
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
    // list of surfaces, coordinate offsets of panes. Nothing without a frame.
    void showNewMesh(CTriangleMesh* mesh);
    void showNewGrid(CGrid* grid);
    void copyCoordinateOffset();
};
