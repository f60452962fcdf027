#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

#include "model/UnitFileStamp.h"
#include "projectfile/ProjectFileRecords.h"

class CBasicOpenGLWindow;
class CBorehole;
class CScaleBar;
class CColourRamp;
class CCrossSection;
class CGrid;
class CTriangleMesh;
class CConfiguration;
class CProject;
class CTriangleLayer;
struct ColourStop;
class COGLCamera;
class CTriangle;
class MemoryAllowance;
class wxXmlDocument;
class wxXmlNode;
namespace CompanionFiles
{
struct Found;
}
namespace ProjectSnapshot
{
struct Companion;
class Snapshot;
}

// Reader and writer of the program's files. It keeps no state but the canvas
// it works for; callers make a temporary object for one call.
class CFileIO
{
public:
    CFileIO();
    ~CFileIO();

    // Fills the project's links to the project-file reader and writer: each
    // load or save makes a temporary CFileIO for the canvas (may be null:
    // then cameras, lights and the coordinate grid are left out), and a
    // successful load sizes the canvas's cameras.
    static void linkProject(CProject& project, CBasicOpenGLWindow* canvas);

    void setCanvas(CBasicOpenGLWindow* canvas) { m_canvas = canvas; }
    CBasicOpenGLWindow* getCanvas() const { return m_canvas; }

    // The file helpers of model/files, kept here for the callers that read
    // and write through a CFileIO: loadOBJ (ObjFile.h), readTextFile,
    // readFileBytes and nextToken (TextFile.h), writePNGImage (PngFile.h).
    bool loadOBJ(const wxString& path, std::vector<float>& vertices, std::vector<float>& texCoords,
                 std::vector<CTriangle>& triangles);
    bool readTextFile(const wxString& path, wxString& text);
    static bool writePNGImage(const std::string& path, int width, int height, bool hasAlpha, bool transparent,
                              const unsigned char* pixels, const std::string& title);
    static bool readFileBytes(const wxString& path, std::string& bytes);
    static char* nextToken(const char* separators, char** cursor);

    // Reads "ColourRamps.mcr" from the settings' colour folder into the
    // settings' preset list (replaced as a whole). True when the file is
    // missing (presets unchanged) or was read; false, presets unchanged, for
    // a file that is no colour-ramp document. Shows no message.
    static bool loadColourRamps(CConfiguration& config);

    // ----- project files (CFileIOProject.cpp) -----
    // Writes the project file and its data folder (with the subfolders
    // "Boreholes" and "CrossSections") with the boreholes' and sections'
    // files, as one transaction (CompanionFiles): either every file is
    // written or, on failure, the project and every older file stay as
    // they were and reason (when given) says which file failed and why. On
    // success the project's name becomes the file's name without extension
    // and its data path the path. False also when a directory stands at
    // path, the folder cannot take the file, a companion folder is a
    // symbolic link, a name cannot be kept by the project file, two
    // objects of one name have different units or two names give one file
    // name. A symbolic link at path stays a link: the file it names is
    // replaced, keeping its permissions and owner (see
    // RegularFile::writeAtomically). A save of the same file cut short
    // before is completed or undone first (SaveJournal::recover); the files
    // of the project's deleted objects in this data folder go with the save
    // (CProject::deletedFiles).
    bool saveProject(const wxString& path, CProject& project, wxString* reason = nullptr);
    // Rebuilds the (already emptied) project from the file and the
    // boreholes' and sections' files found beside it, read as one whole save
    // (WholeSave.h) once a save of it cut short is completed or undone
    // (SaveJournal::recover; a journal that cannot be settled is told in
    // the project's notice). False when the file does not exist, is no
    // readable regular file, does not fit in the memory left or is refused
    // by the XML byte pass (each logged as a warning with the reason), is
    // not well-formed XML or its root element is not "project"; nothing is
    // applied then.
    bool loadProject(const wxString& path, CProject& project);

    // ----- boreholes (CFileIOBoreholes.cpp) -----
    // Writes the borehole's ".bhf" file at path, which must name that file
    // (the safe form of its name) in a "Boreholes" folder; false otherwise
    // and when the file cannot be written. Clears the modified flag on
    // success.
    bool saveBorehole(const wxString& path, CBorehole& borehole);
    // Appends the units of the borehole's file, found as
    // CompanionFiles::find finds it; false (borehole untouched) when there
    // is none or it cannot be read.
    bool loadBorehole(const CProject& project, CBorehole& borehole);
    // "boreholes": one "borehole" per borehole, each with "position",
    // "direction" and "scalebar". The units' files are saveProject's; files
    // holds what each borehole's file holds once the save is done (one per
    // borehole, in order), kept as its "fileSize" and "fileHash" where it
    // is known.
    static wxXmlNode* writeBoreholes(const CProject& project, const std::vector<UnitFileStamp>& files);
    // Builds every stored borehole with the units of its file, as an open
    // read them (files: one per stored borehole), and adds it to the
    // project. A borehole whose file is missing, cannot be read or, with
    // its units, held in memory (memory) is left out with a warning; one
    // whose file holds other bytes than the project file records is built
    // from what the file holds, with a warning, and a save asks before it
    // keeps it so.
    static void readBoreholes(const wxXmlNode* node, CProject& project,
                              const std::vector<ProjectSnapshot::Companion>& files, MemoryAllowance& memory);
    // Appends the units of the file found to the borehole as loadBorehole
    // does; false with a reason when none was found (found.why) or it is
    // unreadable.
    static bool readBoreholeFile(const CompanionFiles::Found& found, const CProject& project, CBorehole& borehole,
                                 std::string& reason);
    // Appends the units of the file's bytes (of the given hash) to the
    // borehole.
    static void applyBoreholeFile(const std::string& file, const std::string& bytes, std::uint64_t hash,
                                  const CProject& project, CBorehole& borehole);
    // "scalebar" with "lineColour", "fontColour" and "camSettings".
    static wxXmlNode* writeScaleBar(const CScaleBar& bar);
    static void readScaleBar(const wxXmlNode* node, CScaleBar& bar);
    // "cross_sections" (CFileIOSections.cpp), written and read as
    // "boreholes" is: the units' files are saveProject's, and the reader
    // adds every section whose units file it finds, reads and can hold to
    // the project (without cutting again) and leaves the others out, with a
    // warning.
    static wxXmlNode* writeCrossSections(const CProject& project, const std::vector<UnitFileStamp>& files);
    void readCrossSections(const wxXmlNode* group, CProject& project,
                           const std::vector<ProjectSnapshot::Companion>& files, MemoryAllowance& memory);
    // The units file a save of the project writes for a section of that
    // name ("" before any save or open).
    static std::string crossSectionFilePath(const CProject& project, const std::string& sectionName);

    // "meshes" (CFileIOMeshes.cpp): grids, then surfaces.
    static wxXmlNode* writeMeshes(const CProject& project);
    // Imports every stored source file again through the project and puts
    // the stored settings back; a file that cannot be read is left out. A
    // relative source path is taken relative to baseFolder (the project
    // file's folder); an absolute one stays as it is.
    static void readMeshes(const wxXmlNode* node, CProject& project, const wxString& baseFolder);
    static std::vector<ColourStop> readColourStops(const wxXmlNode* node);

    // ----- project file groups (CFileIOCameras.cpp, CFileIOLights.cpp,
    // CFileIOGizmos.cpp, CFileIOProject.cpp) -----
    // Each writer returns a new, unattached element; each reader takes the
    // group's element and never fails (values that hold no number keep what
    // the target had).

    // "cameras": one "camera" per camera, then "activeCamera" and "vertExagg".
    static wxXmlNode* writeCameras(const std::vector<COGLCamera>& cameras, int activeIndex, double vertExagg);
    // Replaces the list by the stored cameras, each made with the given
    // client size. activeIndex becomes the stored index, or 0 when it names
    // no camera of the list; vertExagg the stored factor, or 1 when it is
    // missing, not a number, 0 or negative.
    static void readCameras(const wxXmlNode* node, int width, int height, std::vector<COGLCamera>& cameras,
                            int& activeIndex, float& vertExagg);

    // "lights": one "light" per light.
    static wxXmlNode* writeLights(const std::vector<ProjectLight>& lights);
    // Replaces the list by the stored lights.
    static void readLights(const wxXmlNode* node, std::vector<ProjectLight>& lights);

    // "gizmos" with its "grid_gizmo": display settings from the program
    // settings, geometry and colours from the grid record.
    static wxXmlNode* writeGizmos(const CConfiguration& config, const ProjectCoordGrid& grid);
    // Applies every "grid_gizmo" child to the settings and the record
    // (which should hold the grid's current values). True when one was met.
    static bool readGizmos(const wxXmlNode* node, CConfiguration& config, ProjectCoordGrid& grid);

    // "perspectives" with "main", "borehole_view" and "crsec_view".
    static wxXmlNode* writePerspectives(const wxString& main, const wxString& borehole, const wxString& section);
    // The three layouts; true only when all three are non-empty (the
    // outputs are then set, otherwise left alone).
    static bool readPerspectives(const wxXmlNode* node, wxString& main, wxString& borehole, wxString& section);

    // Writes the document (two spaces per level) through
    // RegularFile::writeAtomically: a failed save leaves an older file
    // intact, a replaced file keeps its permissions and owner and a link at
    // path stays a link. On failure reason (when given) says why.
    static bool writeDocument(const wxXmlDocument& doc, const wxString& path, wxString* reason = nullptr);
    // The document's bytes as writeDocument writes them; false with reason
    // when it cannot be built.
    static bool documentBytes(const wxXmlDocument& doc, std::string& bytes, wxString* reason = nullptr);
    // The data folder of a project file: its folder + its name without
    // extension.
    static wxString dataFolderOf(const wxString& path);

    // ----- exchange files (CFileIOExport.cpp) -----
    // The export writers under the names the export dialog calls; each
    // forwards to its writer in exchange/ (see there). Each writes base path +
    // its format's extension and answers false when a file could not be
    // opened or completely written.
    static bool exportGocadMesh(const CProject& project, const std::string& basePath,
                                const CTriangleMesh& mesh, bool flipYZ);
    static bool exportGocadLayer(const CProject& project, const std::string& basePath,
                                 const CTriangleLayer& layer, bool flipYZ);
    static bool exportGocadGrid(const CProject& project, const std::string& basePath, const CGrid& grid);
    static bool exportGocadCrossSection(const CProject& project, const std::string& basePath,
                                        const CCrossSection& section);
    static bool exportGocadBorehole(const CProject& project, const std::string& basePath,
                                    const CBorehole& borehole);
    static bool exportSurpacMesh(const CProject& project, const std::string& basePath,
                                 const CTriangleMesh& mesh, bool flipYZ);
    static bool exportSurpacLayer(const CProject& project, const std::string& basePath,
                                  const CTriangleLayer& layer, bool flipYZ);
    static bool exportSurpacGrid(const CProject& project, const std::string& basePath, const CGrid& grid);
    static bool exportSurpacCrossSection(const CProject& project, const std::string& basePath,
                                         const CCrossSection& section);
    static bool exportSurpacBorehole(const CProject& project, const std::string& basePath,
                                     const CBorehole& borehole);
    static bool exportCSVCrossSection(const CProject& project, const std::string& basePath,
                                      const CCrossSection& section);
    static bool exportCSVBorehole(const CProject& project, const std::string& basePath,
                                  const CBorehole& borehole);
    // Surfer (".grd") with surfer set, else Esri (".asc").
    static bool exportGrid(const CProject& project, const std::string& basePath, const CGrid& grid,
                           bool surfer);
    static bool exportDXFMesh(const CProject& project, const std::string& basePath,
                              const CTriangleMesh& mesh, bool flipYZ);
    static bool exportDXFLayer(const CProject& project, const std::string& basePath,
                               const CTriangleLayer& layer, bool flipYZ);
    static bool exportDXFGrid(const CProject& project, const std::string& basePath, const CGrid& grid);
    static bool exportDXFCrossSection(const CProject& project, const std::string& basePath,
                                      const CCrossSection& section);
    static bool exportDXFBorehole(const CProject& project, const std::string& basePath,
                                  const CBorehole& borehole);
    static bool exportOBJ(const CProject& project, const std::string& path, const CTriangleMesh& mesh,
                          bool flipYZ);
    static bool exportOBJScene(const CProject& project, const std::string& prefix, bool flipYZ);

private:
    // Rebuilds the (emptied) project from an open's snapshot; whole false:
    // the snapshot may mix two saves, and the next save asks first.
    void applySnapshot(const std::string& file, const ProjectSnapshot::Snapshot& snapshot, bool whole,
                       CProject& project);
    static void writeGrids(wxXmlNode* meshes, const CProject& project);
    static void writeColourRamp(wxXmlNode* parent, const CColourRamp& ramp, int presetId);
    static void readGrid(const wxXmlNode* grid, CProject& project, const wxString& baseFolder);
    static void readTri(const wxXmlNode* tri, CProject& project, const wxString& baseFolder);
    static void applyLayerRamp(CTriangleLayer* layer, const std::vector<ColourStop>& stops);

    // The canvas's side of a save and a load (cameras, lights, coordinate
    // grid, render mode); nothing without a canvas.
    int canvasRenderMode() const;
    void setCanvasRenderMode(int mode);
    void writeCanvasGroups(wxXmlNode* root, const CProject& project) const;
    void readCanvasGroup(const wxXmlNode* node, CProject& project);

    CBasicOpenGLWindow* m_canvas = nullptr;
};
