#pragma once

#include "model/CFileHistory.h"
#include "model/CRampPreset.h"

#include <functional>
#include <memory>
#include <vector>
#include <wx/string.h>

class wxFileConfig;

// The two import options of one import-history entry.
struct ImportFlags
{
    bool flipYZ = false;
    bool corrNorm = false;
};

// Every program setting in memory and in "config.ini" in the data folder.
// One instance lives for the whole run; windows, panes and drawables keep a
// pointer to it and read its public fields directly, the settings panes write
// them. It reaches the main window only through its Links, which the main
// window fills before it loads the settings. Works without them (tests, batch
// code): then nothing is taken from or given to a window and no question is
// asked (histories are not cleared).
class CConfiguration
{
public:
    // programDirOverride: the folder to treat as the program folder (ending in
    // "/"); empty = the folder of the running executable.
    explicit CConfiguration(const wxString& programDirOverride = wxString());
    virtual ~CConfiguration();

    CConfiguration(const CConfiguration&) = delete;
    CConfiguration& operator=(const CConfiguration&) = delete;

    // Program folder, data folder, every folder and every setting to its default.
    void setDefaults();
    // Reads dataDir + "config.ini"; without that file, setDefaults(). Values
    // that are missing keep their defaults; values that do not parse keep
    // their defaults and are logged once each.
    void load();
    // Writes every setting to dataDir + "config.ini", replacing the file
    // atomically. The caller may ignore the result; nothing is reported.
    bool save();

    // ----- file histories and window placement (CConfigurationHistory.cpp) -----
    // Identifier of the first menu item of each history.
    static constexpr int PROJECT_HISTORY_ID_BASE = 8000;
    static constexpr int IMPORT_HISTORY_ID_BASE = 8100;

    // Puts the path at the front of the project history (an entry naming the
    // same file moves; a full history drops its oldest entry).
    void addProjectToHistory(const wxString& path);
    // Removes the first project entry whose text equals the path exactly.
    void removeProjectFromHistory(const wxString& path);
    // The same for the import history, each entry with its two options.
    void addImportToHistory(const wxString& path, bool flipYZ, bool corrNorm);
    void removeImportFromHistory(const wxString& path);
    // Ask ("Confirm", Yes/No, through links.confirm) and clear; true when the
    // history was cleared. An empty history asks nothing and answers false.
    bool clearProjectHistory();
    bool clearImportHistory();
    // The options of import entry index; both off for an index without options.
    ImportFlags getImportFlags(int index) const;
    // Window placement taken from / given to the main frame (links).
    void storeWindowLayout();
    void applyWindowLayout();

    wxString getConfigFilePath() const { return settingsDir + CONFIG_FILE; }
    // True when a file can be written at path: an existing regular file
    // that may be written, or none yet, in an existing folder that may take
    // new files (links followed). Decided from permissions alone: nothing is
    // created, opened or removed.
    static bool canWriteFile(const wxString& path);
    // The user's own settings folder, ending in "/": $XDG_CONFIG_HOME/orvex/,
    // else ~/.config/orvex/.
    static wxString userSettingsDir();
    // Full path of the text renderer's font: fontDir + fontFile, or DejaVu
    // Sans from the system when that file is missing.
    wxString getFontPath() const;
    wxFileConfig* getSettingsFile() const { return settingsFile.get(); }

    static constexpr const wxChar* CONFIG_FILE = wxS("config.ini");
    static constexpr const wxChar* DEFAULT_FONT_FILE = wxS("Carlito-Regular.ttf");
    static constexpr const wxChar* FALLBACK_FONT_PATH = wxS("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    static constexpr int DEFAULT_MAX_FILES = 10;
    // Above 100 the menu identifiers of the two histories (8000.., 8100..) collide.
    static constexpr int MAX_MAX_FILES = 100;
    static constexpr int DEFAULT_MAX_TRI_VBO = 70000;
    // A settings file larger than this is not read (defaults are used).
    static constexpr long long MAX_FILE_BYTES = 16 * 1024 * 1024;
    // The deepest group path of "config.ini" the program writes
    // (OpenGLSettings/Gizmos/Grid/Font, FileHistory/Projects/FileHistory/Meshes);
    // a file naming deeper groups is refused as a whole.
    static constexpr std::size_t MAX_GROUP_DEPTH = 4;
    // Far more entries than the program writes (about 70 settings and two
    // histories of at most MAX_MAX_FILES entries with their flags); a file
    // holding more is refused as a whole.
    static constexpr std::size_t MAX_ENTRIES = 10000;

    // What the settings need from the main window. An empty link is skipped.
    struct Links
    {
        // A history changed (created, loaded, added to, removed from or
        // cleared): the recent-file menus follow the lists.
        std::function<void()> historiesChanged;
        // After the histories were read: entries whose files are gone are
        // dropped and the menu items are bound (orvex_viewerFrame::
        // RemoveMissingHistoryFiles, ConnectHistoryItems).
        std::function<void()> historiesLoaded;
        // Asks a Yes/No question titled "Confirm"; true for Yes.
        std::function<bool(const wxString& question)> confirm;
        // The window placement fields (wndPosX, wndPosY, wndDimW, wndDimH,
        // wndMax) from the main window / applied to it.
        std::function<void(CConfiguration& config)> storeWindowLayout;
        std::function<void(const CConfiguration& config)> applyWindowLayout;
    };
    Links links;

    std::unique_ptr<wxFileConfig> settingsFile;
    // Recent projects and imports, newest first; shown in the frame's menus.
    CFileHistory projectHistory;
    CFileHistory importHistory;
    int maxFiles = DEFAULT_MAX_FILES;

    int wndPosX = 0;
    int wndPosY = 0;
    int wndDimW = 1024;
    int wndDimH = 768;
    bool wndMax = true;
    bool showSplash = true;

    wxString bgColour;
    wxString lineColour;
    wxString pointColour;
    wxString scaleAxisCol;
    wxString scaleFontCol;

    wxString programDir;  // folder of the executable, ending in "/"; saved as appDir
    wxString dataDir;     // programDir + "Data/"; holds config.ini
    // Where "config.ini" is read and written: dataDir, or userSettingsDir()
    // when no file can be written in dataDir (a read-only installation).
    wxString settingsDir;
    wxString acColourDir; // autocad_colour_map.csv and ColourRamps.mcr
    wxString shaderDir;
    wxString fontDir;
    wxString fontFile;    // file name of the text renderer's font inside fontDir
    wxString geomDir;
    wxString convertIDTF; // full path of the U3D converter program
    // The folder of the last export, where the next one starts; empty before
    // the first. The user's folder, kept even when the program moved.
    wxString exportDir;

    int maxTriVBO = DEFAULT_MAX_TRI_VBO;
    bool cullBackFace = true;
    wxString xAxisColour;
    wxString yAxisColour;
    wxString zAxisColour;
    int vwpPos = 0;
    wxString xyAxisColour;
    wxString yzAxisColour;
    wxString xzAxisColour;
    bool applyAll = false;
    bool renderGrid = false;
    int XYPos = 0;
    int YZPos = 0;
    int XZPos = 0;
    wxString fontCol;
    int fontSize = 10;
    int fontDecPlac = 0;
    bool fontRender = false;
    bool showFontX = false;
    int fontXPosZ = 0;
    int fontXPosY = 0;
    bool showFontY = false;
    int fontYPosX = 0;
    int fontYPosZ = 0;
    bool showFontZ = false;
    int fontZPosX = 0;
    int fontZPosY = 0;
    int camFontSize = 14;
    wxString camFontCol;
    double exploVal = 10.0;
    double pointSize = 2.5;
    double normLengthFak = 100.0;
    bool renderNormals = false;
    wxString normCol_1;
    wxString normCol_2;
    bool invW = false;
    bool invX = false;
    bool invY = false;
    double fcsSize = 20.0;
    wxString fcsColour;

    std::vector<CRampPreset> rampPresets;
    std::vector<ImportFlags> importFlags;

private:
    // Empties both histories with the capacity of maxFiles.
    void createHistories();
    // Histories that were never created (settings neither loaded nor reset)
    // are created now, with the capacity maxFiles has at this moment.
    void ensureHistories();
    bool m_historiesCreated = false;
    void loadHistories();
    void notifyHistoriesChanged();
    void saveHistories();

    void setDefaultSettings();
    void setDefaultFolders();
    wxString executableDir() const;

    void readPaths();
    void readMaxFiles();
    void readLayoutAndMouse();
    void readOpenGLSettings();

    void writePaths();
    void writeLayoutAndMouse();
    void writeOpenGLSettings();

    // Typed reads: a missing key keeps the field; a value that does not parse
    // keeps it too and is logged.
    void readInt(const wxString& key, int& field);
    void readBool(const wxString& key, bool& field);
    void readDouble(const wxString& key, double& field);
    void readColour(const wxString& key, wxString& field, const wxChar* defaultColour);
    void readFolder(const wxString& key, wxString& field, const wxString& defaultValue);
    void reportUnreadable(const wxString& key, const wxString& value);

    wxString programDirOverride;
};
