#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "model/CObjects.h"
#include "model/CWorldFrame.h"
#include "model/IProjectObserver.h"
#include "model/UnitFileStamp.h"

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
// The project is the one place that announces what changed: every change to
// its objects, its reference position and its modified flag goes through its
// commands, which raise the matching ProjectEvent to every registered
// observer (object tree, viewers, create and coordinate panes, the title).
// It reaches the project-file reader and writer only through its Links,
// which the project-file layer fills. With empty links (tests, batch code)
// project files can be neither read nor written; with a null display
// (objects.canvas) nothing is drawn.
class CProject
{
public:
    CProject();
    virtual ~CProject();

    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    // Observers are not owned; one registered twice is told once.
    void addObserver(IProjectObserver* observer);
    void removeObserver(IProjectObserver* observer);
    // Tells every observer, in the order they registered.
    void notify(const ProjectEvent& event);

    // Only changes to what the project file stores set the flag; a change of
    // the flag is announced.
    void setModified(bool value);
    bool isModified() const { return modified; }
    // Back to a new, empty, untitled, unmodified project without a
    // reference position and without current objects (announced as
    // Emptied).
    void clear();

    // World (easting, northing, elevation) to scene and back.
    CWorldFrame world() const { return CWorldFrame(referenceR, referenceH); }

    // Project files, read and written through links.readProject and
    // links.writeProject (CFileIO). Without them both answer false. load
    // empties the project first (Emptied) and announces the reading
    // (Reading), then Opened at the end, whether the file could be read or
    // not.
    bool load(const wxString& path);
    // Whether load is reading a project file now: the objects announced as
    // Added meanwhile come from the file, thousands of them at times, and
    // not from the user's hand.
    bool isOpening() const { return m_opening; }
    // Writes the project file (an empty path: the stored one). On failure
    // reason, when given, says why, for the user. When the file to be
    // written is the one this project was opened from or last saved to and
    // it changed on disk since (another window or program saved it), the
    // user is asked first (links.confirm; without it the save is refused):
    // a "no" answers false with an empty reason and writes nothing.
    bool save(const wxString& path, wxString* reason = nullptr);
    void getPerspectives(wxString& mainFrame, wxString& boreholeView, wxString& sectionView) const;
    void setPerspectives(const std::string& mainFrame, const std::string& boreholeView,
                         const std::string& sectionView);

    // Imports a surface file; the new mesh's index or -1 (nothing changes
    // but the announcement of the reading).
    int importMesh(const wxString& path, bool flipYZ, bool correctNormals);
    // Imports a grid file (CProjectGrids.cpp); the new grid's index or -1.
    int importGrid(const wxString& path);
    CGrid* findGridByName(const std::string& gridName) const;
    // Appends a built borehole (owned from then on), announces it and marks
    // the project modified (CProjectBoreholes.cpp). Answers it.
    CBorehole* addBorehole(CBorehole* borehole);
    // Appends the section to the scene (which takes it), announces it and
    // marks the project modified (CProjectSections.cpp).
    void addCrossSection(CCrossSection* section);

    // ----- the current borehole and section -----
    // The borehole the borehole viewer shows and the create pane edits, and
    // the section of the section viewer and its create pane; null for none.
    // Each is one of the project's own, cleared when it is deleted and when
    // the project is emptied. A change is announced once (CurrentChanged);
    // setting the one that is current already, or an object the project does
    // not hold, announces nothing.
    CBorehole* currentBorehole() const { return m_currentBorehole; }
    CCrossSection* currentSection() const { return m_currentSection; }
    void setCurrentBorehole(CBorehole* borehole);
    void setCurrentSection(CCrossSection* section);
    // The user chose the object to look at or edit (the object tree's Show,
    // Edit, a selection, a double click): it becomes current, and when it
    // is current already the choice is announced all the same
    // (CurrentChosen), so that the edit panes take it up for change
    // whichever object was chosen. Null or an object the project does not
    // hold is ignored.
    void chooseBorehole(CBorehole* borehole);
    void chooseSection(CCrossSection* section);

    // ----- borehole commands (CProjectBoreholes.cpp) -----
    // Where and how a borehole is drilled: its start in scene coordinates
    // (x, elevation, z), angles in degrees, depth along it.
    struct BoreholeSpec
    {
        std::string name;
        glm::vec3 position{0.0f};
        double dipdir = 0.0;
        double dipangle = 90.0;
        double depth = 0.0;
        int layOrient = 0;
        // position.y is a start the user gave (CBorehole::startGiven):
        // drilling starts there. Otherwise the start is found: the borehole
        // begins on the top surface under position's x and z, searched for
        // from above every surface and grid of the scene (position.y is not
        // used), at every create and change.
        bool startGiven = false;
    };
    // Drills a new borehole, adds it and makes it the current one; null
    // (nothing changes) when no
    // surface or grid lies under the position or the depth is not one a
    // borehole can have (CBorehole::isValidDepth).
    CBorehole* createBorehole(const BoreholeSpec& spec);
    // Drills the borehole again with the new position and course (Changed); false, and the
    // borehole as it was, when nothing lies under the new position or the
    // depth is not one a borehole can have.
    // A new name (Renamed, after Changed) reaches the labels of the section
    // points on the borehole.
    bool changeBorehole(CBorehole* borehole, const BoreholeSpec& spec);
    // Removed is announced while the borehole is still listed; then it
    // leaves the scene (the sections' points follow). Its file goes with
    // the next save (deletedFiles), like every other change.
    void deleteBorehole(CBorehole* borehole);

    // ----- cross-section commands (CProjectSections.cpp) -----
    // A section built by the caller (its line points set) joins the
    // project, cut through every surface and grid first, and becomes the
    // current one.
    void createCrossSection(CCrossSection* section);
    // The section's name, look or line changed; cut again when recut.
    void changeCrossSection(CCrossSection* section, bool recut);
    // Removed is announced while the section is still listed; then it
    // leaves the scene. Its file goes with the next save (deletedFiles).
    void deleteCrossSection(CCrossSection* section);
    // Cuts the section through every surface and grid and lays out its
    // units (no event).
    void cutCrossSection(CCrossSection* section);

    // ----- renaming (CProjectSections.cpp) -----
    // A rename reaches every borehole and section with a unit from the
    // renamed layer or grid: each is marked changed, so its companion file is
    // written again at the next save with the names as they are then.
    void renameLayer(CTriangleLayer* layer, const std::string& newName);
    void renameGrid(CGrid* grid, const std::string& newName);
    void renameMesh(CTriangleMesh* mesh, const std::string& newName);
    // The same for a mesh renamed with its layers (CTriangleMesh::renameLayers).
    void renameMeshAndLayers(CTriangleMesh* mesh, const std::string& newName);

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

private:
    // After a read that failed: the reference position a reader offered on
    // the way is taken back when the project had none before, so that the
    // next file fixes it from its own coordinates.
    void forgetReferenceOfFailedRead(bool hadReference);

public:

    // Look-ups by name, index or null/-1.
    CTriangleLayer* findLayerByName(const std::string& layerName) const;
    CTriangleLayer* findLayerByFileName(const std::string& layerName) const;
    CTriangleMesh* findMeshByName(const std::string& meshName) const;
    // The layer and grid a borehole or section unit file names as a unit's
    // source: those of that name (a layer and a grid of one name are both
    // given); when none has it, those with that name in their source file
    // (section files of earlier versions recorded that name). Null for
    // what matches nothing.
    void findUnitSource(const std::string& sourceName, CTriangleLayer*& layer, CGrid*& grid) const;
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
        // A yes/no question to the user (true: yes).
        std::function<bool(const wxString& question)> confirm;
    };
    Links links;

    // What the last open or save did to settle a save of the project file
    // that was interrupted earlier (or why it left it alone), for the user;
    // empty when there was none. noticeIsWarning: something is left for the
    // user to check.
    std::string recoveryNotice;
    bool noticeIsWarning = false;

    CObjects objects;
    CConfiguration* configuration = nullptr;
    std::string name = "untitled";
    std::string path;
    std::string dataPath;
    // Read freely; written through setModified, which announces the change.
    bool modified = false;
    bool neverSaved = true;
    double referenceR = 0.0;
    double referenceH = 0.0;
    bool referenceSet = false;

    // The files of boreholes and sections deleted since they were last
    // saved (the file each was last read from or written to): a save
    // removes those in its data folder and takes them off the list; until
    // then the saved project keeps them.
    struct DeletedFile
    {
        bool borehole = true;
        std::string file;
        UnitFileStamp stamp;
    };
    std::vector<DeletedFile> deletedFiles;
    // Every borehole's and section's file this project read or wrote since
    // it was opened or emptied, with what the file held then: a save that
    // would overwrite a file not among them, or one that holds something
    // else now, asks first (it is another program's work).
    std::unordered_map<std::string, UnitFileStamp> knownFiles;

    // The project file on disk as this project last read or wrote it: a
    // save that finds it otherwise asks first (see save).
    struct FileStamp
    {
        std::string path;
        bool exists = false;
        unsigned long long device = 0, inode = 0;
        long long size = 0;
        std::uint64_t hash = 0;  // of the content
        // The same content: an edit in place that keeps the file's times
        // is told by its bytes.
        bool sameFileState(const FileStamp& other) const;
    };
    static FileStamp stampOf(const std::string& path);
    FileStamp fileStamp;
    // The project file as save found it when it checked the file against
    // fileStamp (the user may have said to overwrite it), for the writer:
    // once the writer holds the save lock it compares the file with this,
    // so that another window's save that ended while this one waited for
    // the lock is not overwritten unasked. Not set (exists false) where
    // save made no such check.
    FileStamp checkedOnDisk;

private:
    // Marks every borehole and section with a unit from the layer or grid
    // as changed and announces each.
    void sourceRenamed(const CTriangleLayer* layer, const CGrid* grid);
    // Gives the section points on the borehole at boreholeIndex its name
    // again.
    void relabelSectionPoints(int boreholeIndex);

    std::vector<IProjectObserver*> m_observers;
    CBorehole* m_currentBorehole = nullptr;
    bool m_opening = false;
    CCrossSection* m_currentSection = nullptr;
};
