#include "model/CConfiguration.h"
#include "model/ColourText.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "model/files/RegularFile.h"

namespace
{
// Colour defaults ("rgb(r,g,b)", bytes without blanks).
const char* const DEF_BG = "rgb(200,200,200)";
const char* const DEF_LINE = "rgb(255,255,255)";
const char* const DEF_POINT = "rgb(0,0,153)";
const char* const DEF_RED = "rgb(255,0,0)";
const char* const DEF_GREEN = "rgb(0,255,0)";
const char* const DEF_BLUE = "rgb(0,0,255)";
const char* const DEF_BLACK = "rgb(0,0,0)";
const char* const DEF_WHITE = "rgb(255,255,255)";

// Folders relative to the program folder.
const char* const REL_DATA = "Data/";
const char* const REL_GRAPHICS = "Data/Graphics/";
const char* const REL_SHADER = "Data/Shader/";
const char* const REL_FONTS = "Data/Graphics/Fonts/";
const char* const REL_GEOMETRY = "Data/Geometry/";
const char* const REL_CONVERTER = "Data/Converter/IDTFConverter";

// Reading "config.ini" is done here rather than by wxFileConfig's own parser,
// which asserts on damaged input (entries without a name, repeated group
// lines, "%" in names). The format is the same: "[group/path]" lines,
// "name=value" lines, ";" and "#" comments, a backslash escaping the next
// character of a name, values optionally in double quotes with the escapes
// \n \r \t \\ \". Every entry read is then written into a fresh wxFileConfig.

// Path components of a group or entry path; empty, "." and ".." parts are
// dropped so that nothing can climb above the root.
wxArrayString pathParts(const wxString& path)
{
    wxArrayString parts;
    wxString part;
    auto push = [&]() {
        part.Trim(true).Trim(false);
        if (!part.empty() && part != "." && part != "..")
            parts.Add(part);
        part.clear();
    };
    for (wxString::const_iterator it = path.begin(); it != path.end(); ++it)
    {
        if (*it == '/')
            push();
        else
            part += *it;
    }
    push();
    return parts;
}

wxString unescapeName(const wxString& raw)
{
    wxString out;
    for (std::size_t i = 0; i < raw.length(); ++i)
    {
        if (raw[i] == '\\')
        {
            if (++i >= raw.length())
                break;
        }
        out += raw[i];
    }
    return out;
}

wxString unescapeValue(const wxString& raw)
{
    wxString out;
    const bool quoted = !raw.empty() && raw[0] == '"';
    for (std::size_t i = quoted ? 1 : 0; i < raw.length(); ++i)
    {
        const wxUniChar ch = raw[i];
        if (ch == '\\' && i + 1 < raw.length())
        {
            const wxUniChar next = raw[++i];
            if (next == 'n')
                out += '\n';
            else if (next == 'r')
                out += '\r';
            else if (next == 't')
                out += '\t';
            else
                out += next;
        }
        else if (ch == '"' && quoted && i == raw.length() - 1)
        {
            // closing quote
        }
        else
            out += ch;
    }
    return out;
}

// Copies line from start up to the first unescaped stop character into raw
// (escape pairs kept for unescapeName); answers the stop's position, or the
// line's length when there is none.
std::size_t readEscapedUntil(const wxString& line, std::size_t start, wxUniChar stop, wxString& raw)
{
    std::size_t i = start;
    for (; i < line.length() && line[i] != stop; ++i)
    {
        if (line[i] == '\\' && i + 1 < line.length())
            raw += line[i++];
        raw += line[i];
    }
    return i;
}

// Fills config from the text; answers the number of lines that could not be
// read. A text that names a group deeper than the program uses, or holds far
// more entries than the program ever writes, is refused as a whole (refusal
// then says why): deep groups make the settings object slow to build and
// deep to destroy, and every entry costs time proportional to the entries
// before it.
int parseSettingsText(const wxString& text, wxFileConfig& config, wxString& refusal)
{
    int problems = 0;
    bool tooDeep = false;
    std::size_t entries = 0;
    wxString group = "/";
    std::size_t groupDepth = 0;
    const wxString deepGroups =
        wxString::Format("it names groups nested deeper than %d levels", int(CConfiguration::MAX_GROUP_DEPTH));
    auto handleLine = [&](wxString line) {
        line.Trim(false);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            return;
        if (line[0] == '[')
        {
            wxString raw;
            if (readEscapedUntil(line, 1, ']', raw) >= line.length())
            {
                ++problems;
                return;
            }
            const wxArrayString parts = pathParts(unescapeName(raw));
            if (parts.size() > CConfiguration::MAX_GROUP_DEPTH)
            {
                refusal = deepGroups;
                tooDeep = true;
                return;
            }
            group = "/";
            for (const wxString& p : parts)
                group += p + "/";
            groupDepth = parts.size();
            return;
        }
        wxString raw;
        const std::size_t i = readEscapedUntil(line, 0, '=', raw);
        if (i >= line.length())
        {
            ++problems;
            return;
        }
        raw.Trim(true);
        const wxArrayString parts = pathParts(unescapeName(raw));
        if (parts.empty())
        {
            ++problems;
            return;
        }
        if (groupDepth + parts.size() - 1 > CConfiguration::MAX_GROUP_DEPTH)
        {
            refusal = deepGroups;
            tooDeep = true;
            return;
        }
        if (++entries > CConfiguration::MAX_ENTRIES)
        {
            refusal = wxString::Format("it holds more than %d entries", int(CConfiguration::MAX_ENTRIES));
            tooDeep = true;
            return;
        }
        wxString key = group;
        for (std::size_t k = 0; k + 1 < parts.size(); ++k)
            key += parts[k] + "/";
        key += parts.back();
        wxString value = line.Mid(i + 1);
        value.Trim(false).Trim(true);
        config.Write(key, unescapeValue(value));
    };

    wxString line;
    for (std::size_t i = 0; i < text.length() && !tooDeep; ++i)
    {
        const wxUniChar ch = text[i];
        if (ch == '\n' || ch == '\r')
        {
            handleLine(line);
            line.clear();
        }
        else if (ch != 0)
            line += ch;
    }
    if (!line.empty() && !tooDeep)
        handleLine(line);
    return problems;
}

// An empty settings object, built from no file: wxFileConfig then never
// touches a file on its own; reading and writing "config.ini" is done here.
std::unique_ptr<wxFileConfig> newSettingsObject()
{
    wxMemoryInputStream empty(nullptr, 0);
    auto config = std::make_unique<wxFileConfig>(empty, wxConvUTF8);
    config->SetExpandEnvVars(false);
    return config;
}

wxString withSlash(wxString dir)
{
    if (dir.empty() || dir.Last() != '/')
        dir += '/';
    return dir;
}
} // namespace

CConfiguration::CConfiguration(const wxString& programDirOverride_)
    : programDirOverride(programDirOverride_)
{
    setDefaultFolders();
    setDefaultSettings();
    settingsFile = newSettingsObject();
}

CConfiguration::~CConfiguration() = default;

wxString CConfiguration::executableDir() const
{
    wxString exe = wxStandardPaths::Get().GetExecutablePath();
    if (exe.empty())
    {
        char buf[4096];
        const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
        if (n <= 0)
            return withSlash(wxFileName::GetCwd());
        exe = wxString::FromUTF8(buf, static_cast<size_t>(n));
    }
    wxFileName fn(exe);
    return withSlash(fn.GetPath(wxPATH_GET_VOLUME));
}

void CConfiguration::setDefaultFolders()
{
    programDir = programDirOverride.empty() ? executableDir() : withSlash(programDirOverride);
    dataDir = programDir + REL_DATA;
    settingsDir = canWriteFile(dataDir + CONFIG_FILE) ? dataDir : userSettingsDir();
    acColourDir = programDir + REL_GRAPHICS;
    shaderDir = programDir + REL_SHADER;
    fontDir = programDir + REL_FONTS;
    geomDir = programDir + REL_GEOMETRY;
    convertIDTF = programDir + REL_CONVERTER;
    fontFile = DEFAULT_FONT_FILE;
    exportDir.clear();
}

void CConfiguration::setDefaultSettings()
{
    maxFiles = DEFAULT_MAX_FILES;
    wndPosX = 0;
    wndPosY = 0;
    wndDimW = 1024;
    wndDimH = 768;
    wndMax = true;
    showSplash = true;
    bgColour = DEF_BG;
    lineColour = DEF_LINE;
    pointColour = DEF_POINT;
    scaleAxisCol = DEF_BLACK;
    scaleFontCol = DEF_BLACK;
    maxTriVBO = DEFAULT_MAX_TRI_VBO;
    cullBackFace = true;
    xAxisColour = DEF_RED;
    yAxisColour = DEF_GREEN;
    zAxisColour = DEF_BLUE;
    vwpPos = 0;
    xyAxisColour = DEF_WHITE;
    yzAxisColour = DEF_WHITE;
    xzAxisColour = DEF_WHITE;
    applyAll = false;
    renderGrid = false;
    XYPos = YZPos = XZPos = 0;
    fontCol = DEF_WHITE;
    fontSize = 10;
    fontDecPlac = 0;
    fontRender = false;
    showFontX = false;
    fontXPosZ = fontXPosY = 0;
    showFontY = false;
    fontYPosX = fontYPosZ = 0;
    showFontZ = false;
    fontZPosX = fontZPosY = 0;
    camFontSize = 14;
    camFontCol = DEF_BLACK;
    exploVal = 10.0;
    pointSize = 2.5;
    normLengthFak = 100.0;
    renderNormals = false;
    normCol_1 = DEF_GREEN;
    normCol_2 = DEF_BLUE;
    invW = invX = invY = false;
    fcsSize = 20.0;
    fcsColour = DEF_RED;
}

void CConfiguration::setDefaults()
{
    setDefaultFolders();
    setDefaultSettings();
    // The file histories start empty; the default window placement goes to
    // the frame.
    importFlags.clear();
    createHistories();
    applyWindowLayout();
}

wxString CConfiguration::getFontPath() const
{
    const wxString path = fontDir + fontFile;
    if (wxFileName::FileExists(path) || !wxFileName::FileExists(FALLBACK_FONT_PATH))
        return path;
    return FALLBACK_FONT_PATH;
}

// ---------------------------------------------------------------- reading

void CConfiguration::reportUnreadable(const char* key, const wxString& value)
{
    wxLogWarning("The setting \"%s\" in \"%s\" has the unreadable value \"%s\"; its default is used.", key,
                 getConfigFilePath(), value.Left(80));
}

void CConfiguration::readInt(const char* key, int& field)
{
    wxString text;
    if (!settingsFile->Read(key, &text))
        return;
    text.Trim(true).Trim(false);
    long v = 0;
    if (!text.ToLong(&v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    {
        reportUnreadable(key, text);
        return;
    }
    field = static_cast<int>(v);
}

void CConfiguration::readBool(const char* key, bool& field)
{
    wxString text;
    if (!settingsFile->Read(key, &text))
        return;
    text.Trim(true).Trim(false);
    long v = 0;
    if (!text.ToLong(&v))
    {
        reportUnreadable(key, text);
        return;
    }
    field = v != 0;
}

void CConfiguration::readDouble(const char* key, double& field)
{
    wxString text;
    if (!settingsFile->Read(key, &text))
        return;
    text.Trim(true).Trim(false);
    double v = 0.0;
    if (!text.ToCDouble(&v) || !std::isfinite(v))
    {
        reportUnreadable(key, text);
        return;
    }
    field = v;
}

void CConfiguration::readColour(const char* key, wxString& field, const char* defaultColour)
{
    wxString text;
    if (!settingsFile->Read(key, &text) || text.empty())
    {
        field = defaultColour;
        return;
    }
    unsigned char rgb[3];
    if (!parseColourText(text, rgb))
    {
        reportUnreadable(key, text);
        field = defaultColour;
        return;
    }
    field = text;
}

void CConfiguration::readFolder(const char* key, wxString& field, const wxString& defaultValue)
{
    wxString text;
    if (!settingsFile->Read(key, &text) || text.empty())
        field = defaultValue;
    else
        field = text;
}

void CConfiguration::readPaths()
{
    exportDir.clear();
    settingsFile->Read("/General/Paths/exportDir", &exportDir);
    wxString appDir;
    settingsFile->Read("/General/Paths/appDir", &appDir);
    dataDir = programDir + REL_DATA;
    if (appDir != programDir)
    {
        // Moved program (or no record of its folder): the stored folders
        // point elsewhere, so all of them are taken below this program.
        acColourDir = programDir + REL_GRAPHICS;
        shaderDir = programDir + REL_SHADER;
        geomDir = programDir + REL_GEOMETRY;
        fontDir = acColourDir + "Fonts/";
        convertIDTF = programDir + REL_CONVERTER;
        return;
    }
    readFolder("/General/Paths/acColourDir", acColourDir, programDir + REL_GRAPHICS);
    readFolder("/General/Paths/shaderDir", shaderDir, programDir + REL_SHADER);
    readFolder("/General/Paths/fontDir", fontDir, programDir + REL_FONTS);
    readFolder("/General/Paths/geomDir", geomDir, programDir + REL_GEOMETRY);
    readFolder("/General/Paths/convertIDTF", convertIDTF, programDir + REL_CONVERTER);
}

void CConfiguration::readMaxFiles()
{
    maxFiles = DEFAULT_MAX_FILES;
    readInt("/FileHistory/maxFiles", maxFiles);
    if (maxFiles < 1)
        maxFiles = 1;
    if (maxFiles > MAX_MAX_FILES)
        maxFiles = MAX_MAX_FILES;
}

void CConfiguration::readLayoutAndMouse()
{
    readInt("/Layout/WndPos/X", wndPosX);
    readInt("/Layout/WndPos/Y", wndPosY);
    readInt("/Layout/WndDim/W", wndDimW);
    readInt("/Layout/WndDim/H", wndDimH);
    readBool("/Layout/WndMax", wndMax);
    readBool("/Layout/showSplash", showSplash);
    readBool("/General/Mouse/invW", invW);
    readBool("/General/Mouse/invX", invX);
    readBool("/General/Mouse/invY", invY);
}

void CConfiguration::readOpenGLSettings()
{
    readColour("/OpenGLSettings/bgColour", bgColour, DEF_BG);
    readColour("/OpenGLSettings/lineColour", lineColour, DEF_LINE);
    readColour("/OpenGLSettings/pointColour", pointColour, DEF_POINT);
    readInt("/OpenGLSettings/maxTriVBO", maxTriVBO);
    if (maxTriVBO == 0)
        maxTriVBO = DEFAULT_MAX_TRI_VBO;
    readDouble("/OpenGLSettings/pointSize", pointSize);
    readDouble("/OpenGLSettings/normLengthFak", normLengthFak);
    readBool("/OpenGLSettings/renderNormals", renderNormals);
    readColour("/OpenGLSettings/normCol_1", normCol_1, DEF_GREEN);
    readColour("/OpenGLSettings/normCol_2", normCol_2, DEF_BLUE);
    readBool("/OpenGLSettings/cullBackFace", cullBackFace);
    readColour("/OpenGLSettings/Gizmos/GridGizmo/xAxisColour", xAxisColour, DEF_RED);
    readColour("/OpenGLSettings/Gizmos/GridGizmo/yAxisColour", yAxisColour, DEF_GREEN);
    readColour("/OpenGLSettings/Gizmos/GridGizmo/zAxisColour", zAxisColour, DEF_BLUE);
    readColour("/OpenGLSettings/Gizmos/FCSGizmo/colour", fcsColour, DEF_RED);
    readDouble("/OpenGLSettings/Gizmos/FCSGizmo/size", fcsSize);
    readColour("/OpenGLSettings/Gizmos/Scalebars/scaleAxisCol", scaleAxisCol, DEF_BLACK);
    readColour("/OpenGLSettings/Gizmos/Scalebars/scaleFontCol", scaleFontCol, DEF_BLACK);
    readInt("/OpenGLSettings/Gizmos/GridGizmo/vwpPos", vwpPos);
    readColour("/OpenGLSettings/Camera/fontCol", camFontCol, DEF_BLACK);
    readInt("/OpenGLSettings/Camera/fontSize", camFontSize);
    readDouble("/OpenGLSettings/Camera/exploVal", exploVal);
    readBool("/OpenGLSettings/Gizmos/Grid/renderGrid", renderGrid);
    readColour("/OpenGLSettings/Gizmos/Grid/xyAxisColour", xyAxisColour, DEF_WHITE);
    readColour("/OpenGLSettings/Gizmos/Grid/yzAxisColour", yzAxisColour, DEF_WHITE);
    readColour("/OpenGLSettings/Gizmos/Grid/xzAxisColour", xzAxisColour, DEF_WHITE);
    readBool("/OpenGLSettings/Gizmos/Grid/applyAll", applyAll);
    readInt("/OpenGLSettings/Gizmos/Grid/XYPos", XYPos);
    readInt("/OpenGLSettings/Gizmos/Grid/YZPos", YZPos);
    readInt("/OpenGLSettings/Gizmos/Grid/XZPos", XZPos);
    readColour("/OpenGLSettings/Gizmos/Grid/Font/fontCol", fontCol, DEF_WHITE);
    readInt("/OpenGLSettings/Gizmos/Grid/Font/fontSize", fontSize);
    readBool("/OpenGLSettings/Gizmos/Grid/Font/fontRender", fontRender);
    readInt("/OpenGLSettings/Gizmos/Grid/Font/fontDecPlac", fontDecPlac);
    readBool("/OpenGLSettings/Gizmos/Grid/Font/showFontX", showFontX);
    readInt("/OpenGLSettings/Gizmos/Grid/Font/fontXPosZ", fontXPosZ);
    readInt("/OpenGLSettings/Gizmos/Grid/Font/fontXPosY", fontXPosY);
    readBool("/OpenGLSettings/Gizmos/Grid/Font/showFontY", showFontY);
    readInt("/OpenGLSettings/Gizmos/Grid/Font/fontYPosX", fontYPosX);
    readInt("/OpenGLSettings/Gizmos/Grid/Font/fontYPosZ", fontYPosZ);
    readBool("/OpenGLSettings/Gizmos/Grid/Font/showFontZ", showFontZ);
    readInt("/OpenGLSettings/Gizmos/Grid/Font/fontZPosX", fontZPosX);
    readInt("/OpenGLSettings/Gizmos/Grid/Font/fontZPosY", fontZPosY);
}

bool CConfiguration::canWriteFile(const wxString& path)
{
    // Told from the file's and the folder's permissions for this process
    // (effective ids, ACLs, read-only file systems): deciding where settings
    // go creates, opens and removes nothing.
    std::string target, why;
    if (!RegularFile::resolveLinks(path.utf8_string(), target, why))
        return false;
    struct stat info;
    if (::stat(target.c_str(), &info) == 0)
    {
        if (!S_ISREG(info.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return false;
    }
    else if (errno != ENOENT)
        return false;
    // A new file is made in the folder, and a file is replaced by a fresh
    // one renamed over it: either way the folder takes a new entry.
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

wxString CConfiguration::userSettingsDir()
{
    wxString base;
    if (!wxGetEnv("XDG_CONFIG_HOME", &base) || !wxIsAbsolutePath(base))
        base = wxGetHomeDir() + "/.config";
    return withSlash(base) + "orvex/";
}

void CConfiguration::load()
{
    wxString path = getConfigFilePath();
    // A read-only installation: until the user has settings of their own,
    // those shipped in the program's folder are the starting point.
    if (settingsDir != dataDir && !wxFileName::Exists(path) && wxFileName::Exists(dataDir + CONFIG_FILE))
        path = dataDir + CONFIG_FILE;
    if (!wxFileName::Exists(path))
    {
        setDefaults();
        return;
    }
    // Whatever stands at the path, a settings file that cannot be read is
    // answered with the defaults and a log line, never with a program that
    // cannot start.
    auto refuse = [&](const wxString& why) {
        wxLogWarning("The settings file \"%s\" could not be read (%s); the default settings are used.", path, why);
        setDefaults();
    };
    std::string bytes;
    std::string reason;
    if (!RegularFile::read(path.utf8_string(), bytes, reason, MAX_FILE_BYTES))
    {
        refuse(wxString::FromUTF8(reason));
        return;
    }
    // A byte-order mark decides the encoding; otherwise UTF-8, and bytes
    // that are not UTF-8 are taken as Windows-1252.
    wxString text = wxString(bytes.data(), wxConvAuto(wxFONTENCODING_CP1252), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.data(), wxCSConv(wxFONTENCODING_CP1252), bytes.size());
    auto parsed = newSettingsObject();
    wxString refusal;
    const int problems = parseSettingsText(text, *parsed, refusal);
    if (!refusal.empty())
    {
        refuse(refusal);
        return;
    }
    if (problems > 0)
        wxLogWarning("%d line(s) of the settings file \"%s\" could not be read and were ignored.", problems, path);
    settingsFile = std::move(parsed);

    readPaths();
    readMaxFiles();
    loadHistories();
    readLayoutAndMouse();
    readOpenGLSettings();
    applyWindowLayout();
}

// ---------------------------------------------------------------- writing

void CConfiguration::writePaths()
{
    settingsFile->Write("/General/Paths/appDir", programDir);
    settingsFile->Write("/General/Paths/acColourDir", acColourDir);
    settingsFile->Write("/General/Paths/shaderDir", shaderDir);
    settingsFile->Write("/General/Paths/fontDir", fontDir);
    settingsFile->Write("/General/Paths/geomDir", geomDir);
    settingsFile->Write("/General/Paths/convertIDTF", convertIDTF);
    settingsFile->Write("/General/Paths/exportDir", exportDir);
    settingsFile->Write("/General/Mouse/invW", invW);
    settingsFile->Write("/General/Mouse/invX", invX);
    settingsFile->Write("/General/Mouse/invY", invY);
}

void CConfiguration::writeLayoutAndMouse()
{
    settingsFile->Write("/Layout/WndPos/X", long(wndPosX));
    settingsFile->Write("/Layout/WndPos/Y", long(wndPosY));
    settingsFile->Write("/Layout/WndDim/W", long(wndDimW));
    settingsFile->Write("/Layout/WndDim/H", long(wndDimH));
    settingsFile->Write("/Layout/WndMax", wndMax);
    settingsFile->Write("/Layout/showSplash", showSplash);
}

void CConfiguration::writeOpenGLSettings()
{
    wxFileConfig& c = *settingsFile;
    c.Write("/OpenGLSettings/bgColour", bgColour);
    c.Write("/OpenGLSettings/lineColour", lineColour);
    c.Write("/OpenGLSettings/pointColour", pointColour);
    c.Write("/OpenGLSettings/maxTriVBO", long(maxTriVBO));
    c.Write("/OpenGLSettings/Gizmos/GridGizmo/xAxisColour", xAxisColour);
    c.Write("/OpenGLSettings/Gizmos/GridGizmo/yAxisColour", yAxisColour);
    c.Write("/OpenGLSettings/Gizmos/GridGizmo/zAxisColour", zAxisColour);
    c.Write("/OpenGLSettings/Gizmos/GridGizmo/vwpPos", long(vwpPos));
    c.Write("/OpenGLSettings/Gizmos/Scalebars/scaleAxisCol", scaleAxisCol);
    c.Write("/OpenGLSettings/Gizmos/Scalebars/scaleFontCol", scaleFontCol);
    c.Write("/OpenGLSettings/Camera/fontCol", camFontCol);
    c.Write("/OpenGLSettings/Camera/fontSize", long(camFontSize));
    c.Write("/OpenGLSettings/Camera/exploVal", exploVal);
    c.Write("/OpenGLSettings/pointSize", pointSize);
    c.Write("/OpenGLSettings/normLengthFak", normLengthFak);
    c.Write("/OpenGLSettings/renderNormals", renderNormals);
    c.Write("/OpenGLSettings/normCol_1", normCol_1);
    c.Write("/OpenGLSettings/normCol_2", normCol_2);
    c.Write("/OpenGLSettings/cullBackFace", cullBackFace);
    c.Write("/OpenGLSettings/Gizmos/Grid/renderGrid", renderGrid);
    c.Write("/OpenGLSettings/Gizmos/Grid/xyAxisColour", xyAxisColour);
    c.Write("/OpenGLSettings/Gizmos/Grid/yzAxisColour", yzAxisColour);
    c.Write("/OpenGLSettings/Gizmos/Grid/xzAxisColour", xzAxisColour);
    c.Write("/OpenGLSettings/Gizmos/Grid/applyAll", applyAll);
    c.Write("/OpenGLSettings/Gizmos/Grid/XYPos", long(XYPos));
    c.Write("/OpenGLSettings/Gizmos/Grid/YZPos", long(YZPos));
    c.Write("/OpenGLSettings/Gizmos/Grid/XZPos", long(XZPos));
    c.Write("/OpenGLSettings/Gizmos/Grid/Font/fontCol", fontCol);
    c.Write("/OpenGLSettings/Gizmos/Grid/Font/fontSize", long(fontSize));
    c.Write("/OpenGLSettings/Gizmos/Grid/Font/fontDecPlac", long(fontDecPlac));
    c.Write("/OpenGLSettings/Gizmos/Grid/Font/fontRender", fontRender);
    c.Write("/OpenGLSettings/Gizmos/Grid/Font/showFontX", showFontX);
    c.Write("/OpenGLSettings/Gizmos/Grid/Font/fontXPosZ", long(fontXPosZ));
    c.Write("/OpenGLSettings/Gizmos/Grid/Font/fontXPosY", long(fontXPosY));
    c.Write("/OpenGLSettings/Gizmos/Grid/Font/showFontY", showFontY);
    c.Write("/OpenGLSettings/Gizmos/Grid/Font/fontYPosX", long(fontYPosX));
    c.Write("/OpenGLSettings/Gizmos/Grid/Font/fontYPosZ", long(fontYPosZ));
    c.Write("/OpenGLSettings/Gizmos/Grid/Font/showFontZ", showFontZ);
    c.Write("/OpenGLSettings/Gizmos/Grid/Font/fontZPosX", long(fontZPosX));
    c.Write("/OpenGLSettings/Gizmos/Grid/Font/fontZPosY", long(fontZPosY));
    c.Write("/OpenGLSettings/Gizmos/FCSGizmo/colour", fcsColour);
    c.Write("/OpenGLSettings/Gizmos/FCSGizmo/size", fcsSize);
}

bool CConfiguration::save()
{
    storeWindowLayout();
    settingsFile = newSettingsObject();

    settingsFile->Write("/FileHistory/maxFiles", long(maxFiles));
    writePaths();
    saveHistories();
    writeLayoutAndMouse();
    writeOpenGLSettings();

    // Written to a temporary file and renamed, so a failed write never leaves
    // a truncated "config.ini" behind (a link stays a link, the file keeps
    // its permissions). Failures are not reported.
    wxLogNull quiet;
    if (settingsDir != dataDir && !wxFileName::DirExists(settingsDir))
        wxFileName::Mkdir(settingsDir, 0700, wxPATH_MKDIR_FULL);
    wxMemoryOutputStream out;
    if (!settingsFile->Save(out, wxConvUTF8))
        return false;
    std::string bytes(static_cast<std::size_t>(out.GetLength()), '\0');
    if (!bytes.empty())
        out.CopyTo(&bytes[0], bytes.size());
    std::string reason;
    return RegularFile::writeAtomically(getConfigFilePath().utf8_string(), bytes, reason);
}
