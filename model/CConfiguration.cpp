/*
 * Keeps the program's settings in plain fields and carries them between memory and "config.ini".
 * On load the file's bytes are decoded to text, parsed into a fresh wxFileConfig and then copied
 * entry by entry into the fields; save goes the other way, from the fields through a new settings
 * object to bytes that replace the file. A missing or unreadable entry costs only its own setting,
 * while a file that cannot be read or breaks a limit is answered with the defaults. The folders
 * worked out by setDefaultFolders come first, as they decide where the file is looked for.
 */
#include "model/CConfiguration.h"
#include "model/ColourText.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "model/files/LocalPaths.h"
#include "model/files/RegularFile.h"
#include "model/files/TextFile.h"
#include "model/WxUtf8.h"

namespace
{
// Colour defaults ("rgb(r,g,b)", bytes without blanks).
const wxChar* const DEF_BG = wxS("rgb(200,200,200)");
const wxChar* const DEF_LINE = wxS("rgb(255,255,255)");
const wxChar* const DEF_POINT = wxS("rgb(0,0,153)");
const wxChar* const DEF_RED = wxS("rgb(255,0,0)");
const wxChar* const DEF_GREEN = wxS("rgb(0,255,0)");
const wxChar* const DEF_BLUE = wxS("rgb(0,0,255)");
const wxChar* const DEF_BLACK = wxS("rgb(0,0,0)");
const wxChar* const DEF_WHITE = wxS("rgb(255,255,255)");

// Folders relative to the program folder.
const wxChar* const REL_DATA = wxS("Data/");
const wxChar* const REL_GRAPHICS = wxS("Data/Graphics/");
const wxChar* const REL_SHADER = wxS("Data/Shader/");
// The closing slash is needed, because getFontPath appends the file name to the folder directly.
const wxChar* const REL_FONTS = wxS("Data/Graphics/Fonts/");
const wxChar* const REL_GEOMETRY = wxS("Data/Geometry/");
const wxChar* const REL_CONVERTER = wxS("Data/Converter/IDTFConverter");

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
        // Trimmed before the test, so a part made of blanks alone counts as empty. " General //../
        // Paths" gives the two parts "General" and "Paths".
        part.Trim(true).Trim(false);
        if (!part.empty() && part != wxS(".") && part != wxS(".."))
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
    // The last part has no slash after it and is pushed here; for a path ending in a slash this
    // push finds nothing and adds nothing.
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
            // Steps onto the escaped character, which is then taken literally; a single backslash
            // at the very end has nothing to escape and is dropped.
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
    // Only a quote in first place makes the value quoted. Without it, a quote at the end is an
    // ordinary character and stays in the value.
    const bool quoted = !raw.empty() && raw[0] == '"';
    for (std::size_t i = quoted ? 1 : 0; i < raw.length(); ++i)
    {
        const wxUniChar ch = raw[i];
        // A backslash in last place has no partner and falls through to be copied as it is.
        // Because escape pairs are consumed here, an escaped quote at the end is not mistaken for
        // the closing one.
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
        // Copies the backslash and moves on, so the character after it is copied without being
        // compared with stop. For the line a\=b=1 and the stop "=", raw becomes a\=b and the
        // answer is 4.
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
    // Set by the entry limit as well as by the depth limit; either one ends the reading loop
    // below.
    bool tooDeep = false;
    std::size_t entries = 0;
    // Starts and ends with a slash at all times, so an entry's key is made by plain appending.
    wxString group = wxS("/");
    std::size_t groupDepth = 0;
    const wxString deepGroups =
        wxString::Format(wxS("it names groups nested deeper than %d levels"), int(CConfiguration::MAX_GROUP_DEPTH));
    auto handleLine = [&](wxString line) {
        // Only the front is trimmed here; blanks further back are dealt with once the line has
        // been split into its parts.
        line.Trim(false);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            return;
        if (line[0] == '[')
        {
            wxString raw;
            // Without a closing bracket the line is counted as a problem and the group before it
            // stays in force for the entries that follow. Text after the bracket is ignored.
            if (readEscapedUntil(line, 1, ']', raw) >= line.length())
            {
                ++problems;
                return;
            }
            // Escapes are resolved before the split, so an escaped slash separates parts just like
            // a plain one.
            const wxArrayString parts = pathParts(unescapeName(raw));
            // A depth equal to the limit is still accepted.
            if (parts.size() > CConfiguration::MAX_GROUP_DEPTH)
            {
                refusal = deepGroups;
                tooDeep = true;
                return;
            }
            // A group line names its whole path from the root, so nothing of the group before it
            // is kept: "[General/Paths]" gives "/General/Paths/".
            group = wxS("/");
            for (const wxString& p : parts)
                group += p + wxS("/");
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
        // An entry's name may carry groups of its own: "Paths/appDir" below "[General]" ends up as
        // "/General/Paths/appDir".
        const wxArrayString parts = pathParts(unescapeName(raw));
        if (parts.empty())
        {
            ++problems;
            return;
        }
        // The last part is the entry's name and adds no depth: in a group two levels deep, the
        // name "a/b" makes 2 + 2 - 1 = 3 levels.
        if (groupDepth + parts.size() - 1 > CConfiguration::MAX_GROUP_DEPTH)
        {
            refusal = deepGroups;
            tooDeep = true;
            return;
        }
        // Counts lines rather than different keys, so a name repeated many times reaches the limit
        // too.
        if (++entries > CConfiguration::MAX_ENTRIES)
        {
            refusal = wxString::Format(wxS("it holds more than %d entries"), int(CConfiguration::MAX_ENTRIES));
            tooDeep = true;
            return;
        }
        wxString key = group;
        for (std::size_t k = 0; k + 1 < parts.size(); ++k)
            key += parts[k] + wxS("/");
        key += parts.back();
        wxString value = line.Mid(i + 1);
        // Trimmed while the quotes are still in place, so blanks inside a quoted value survive.
        value.Trim(false).Trim(true);
        // A key that comes again replaces the value written before, so the last line wins.
        config.Write(key, unescapeValue(value));
    };

    wxString line;
    for (std::size_t i = 0; i < text.length() && !tooDeep; ++i)
    {
        const wxUniChar ch = text[i];
        // Either character ends a line. A "\r\n" pair therefore yields an extra empty line, which
        // handleLine skips, and files with any of the usual line ends read alike. NUL characters
        // are left out of the line.
        if (ch == '\n' || ch == '\r')
        {
            handleLine(line);
            line.clear();
        }
        else if (ch != 0)
            line += ch;
    }
    // Text that does not end in a line break still has its last line waiting here.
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
    // With expansion on, Read would replace text such as $HOME in a stored value by the variable's
    // content; values must come back as they were written.
    config->SetExpandEnvVars(false);
    return config;
}

// A folder already ending in a slash comes back unchanged, so a second call does no harm. An empty
// one becomes "/", the root.
wxString withSlash(wxString dir)
{
    if (dir.empty() || dir.Last() != '/')
        dir += '/';
    return dir;
}
} // namespace

// Reads no settings file: the fields hold the defaults until load is called.
CConfiguration::CConfiguration(const wxString& programDirOverride_)
    : programDirOverride(programDirOverride_)
{
    setDefaultFolders();
    setDefaultSettings();
    // The read helpers use this object without testing for null, so it has to exist from here on.
    settingsFile = newSettingsObject();
}

CConfiguration::~CConfiguration() = default;

wxString CConfiguration::executableDir() const
{
    // Read as UTF-8: wx decodes the executable's path through the C
    // library's locale.
    const std::string path = LocalPaths::executablePath();
    // Three sources are tried in turn: the path from LocalPaths, the one wxWidgets reports, and,
    // when both are empty, the working folder.
    wxString exe = path.empty() ? wxStandardPaths::Get().GetExecutablePath() : toWx(path);
    if (exe.empty())
        return withSlash(wxFileName::GetCwd());
    wxFileName fn(exe);
    return withSlash(fn.GetPath(wxPATH_GET_VOLUME));
}

void CConfiguration::setDefaultFolders()
{
    // Has to come first, because the folders below are built on it. An override given to the
    // constructor wins over the executable's own folder.
    programDir = programDirOverride.empty() ? executableDir() : withSlash(programDirOverride);
    dataDir = programDir + REL_DATA;
    // Settings stay beside the program when "config.ini" can be written there, and go to the
    // user's own folder otherwise. The test needs dataDir, so that line must stay above this one.
    settingsDir = canWriteFile(dataDir + CONFIG_FILE) ? dataDir : userSettingsDir();
    acColourDir = programDir + REL_GRAPHICS;
    shaderDir = programDir + REL_SHADER;
    fontDir = programDir + REL_FONTS;
    geomDir = programDir + REL_GEOMETRY;
    convertIDTF = programDir + REL_CONVERTER;
    fontFile = DEFAULT_FONT_FILE;
    exportDir.clear();
}

// These values matter even when a file is read: readInt, readBool and readDouble leave a field
// alone when its entry is missing or unreadable, so whatever was set here remains.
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
    // Folders are worked out anew, so the choice of settingsDir is made again from the permissions
    // of the moment.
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
    // The fallback is answered only when the configured font is missing and the fallback exists.
    // With both missing the configured path comes back, so a message built from it names the font
    // that was set.
    const wxString path = fontDir + fontFile;
    if (RegularFile::exists(toUtf8(path)) || !RegularFile::exists(toUtf8(FALLBACK_FONT_PATH)))
        return path;
    return FALLBACK_FONT_PATH;
}

// ---------------------------------------------------------------- reading

void CConfiguration::reportUnreadable(const wxString& key, const wxString& value)
{
    // The value is cut to 80 characters, so a damaged file cannot fill the log with one entry.
    wxLogWarning(wxS("The setting \"%s\" in \"%s\" has the unreadable value \"%s\"; its default is used."), key,
                 getConfigFilePath(), value.Left(80));
}

void CConfiguration::readInt(const wxString& key, int& field)
{
    wxString text;
    // A missing entry is normal, for instance in a file from before the setting existed, and is
    // passed over without a log line.
    if (!settingsFile->Read(key, &text))
        return;
    text.Trim(true).Trim(false);
    long v = 0;
    // The text must be a number as a whole, so "12px" is refused. Where long is wider than int,
    // 3000000000 converts but is refused by the range test instead of being cut to another number.
    if (!text.ToLong(&v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    {
        reportUnreadable(key, text);
        return;
    }
    field = static_cast<int>(v);
}

void CConfiguration::readBool(const wxString& key, bool& field)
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
    // Any number but 0 means true; a word such as "true" is not a number and has been reported
    // above.
    field = v != 0;
}

void CConfiguration::readDouble(const wxString& key, double& field)
{
    wxString text;
    if (!settingsFile->Read(key, &text))
        return;
    text.Trim(true).Trim(false);
    double v = 0.0;
    // ToCDouble expects a decimal point whatever the user's locale, so "2.5" reads the same
    // everywhere. Infinity and NaN are turned away, as they would spread through later
    // calculations.
    if (!text.ToCDouble(&v) || !std::isfinite(v))
    {
        reportUnreadable(key, text);
        return;
    }
    field = v;
}

void CConfiguration::readColour(const wxString& key, wxString& field, const wxChar* defaultColour)
{
    wxString text;
    // Unlike the number readers, this one sets the default itself, so the field's earlier value
    // never remains. An empty text counts as missing.
    if (!settingsFile->Read(key, &text) || text.empty())
    {
        field = defaultColour;
        return;
    }
    unsigned char rgb[3];
    // The bytes serve only as a test of the text; the field keeps the colour as text, just as the
    // file has it.
    if (!parseColourText(text, rgb))
    {
        reportUnreadable(key, text);
        field = defaultColour;
        return;
    }
    field = text;
}

void CConfiguration::readFolder(const wxString& key, wxString& field, const wxString& defaultValue)
{
    wxString text;
    // An empty entry counts as missing, since a file name joined to an empty folder would be
    // looked up in the working folder.
    if (!settingsFile->Read(key, &text) || text.empty())
        field = defaultValue;
    else
        field = text;
}

void CConfiguration::readPaths()
{
    // Cleared first because Read leaves its target alone when the entry is missing. This folder is
    // read before the test for a moved program, so it outlasts a move.
    exportDir.clear();
    settingsFile->Read(wxS("/General/Paths/exportDir"), &exportDir);
    wxString appDir;
    settingsFile->Read(wxS("/General/Paths/appDir"), &appDir);
    dataDir = programDir + REL_DATA;
    // With "/opt/a/" on record and the program now in "/opt/b/", shaderDir becomes
    // "/opt/b/Data/Shader/" whatever the file says about it.
    if (appDir != programDir)
    {
        // Moved program (or no record of its folder): the stored folders
        // point elsewhere, so all of them are taken below this program.
        acColourDir = programDir + REL_GRAPHICS;
        shaderDir = programDir + REL_SHADER;
        geomDir = programDir + REL_GEOMETRY;
        // Gives the same folder as programDir + REL_FONTS, and relies on the line that sets
        // acColourDir above.
        fontDir = acColourDir + wxS("Fonts/");
        convertIDTF = programDir + REL_CONVERTER;
        return;
    }
    readFolder(wxS("/General/Paths/acColourDir"), acColourDir, programDir + REL_GRAPHICS);
    readFolder(wxS("/General/Paths/shaderDir"), shaderDir, programDir + REL_SHADER);
    readFolder(wxS("/General/Paths/fontDir"), fontDir, programDir + REL_FONTS);
    readFolder(wxS("/General/Paths/geomDir"), geomDir, programDir + REL_GEOMETRY);
    readFolder(wxS("/General/Paths/convertIDTF"), convertIDTF, programDir + REL_CONVERTER);
}

void CConfiguration::readMaxFiles()
{
    maxFiles = DEFAULT_MAX_FILES;
    readInt(wxS("/FileHistory/maxFiles"), maxFiles);
    // Brings the number into 1 to MAX_MAX_FILES: a stored 0 or -3 becomes 1.
    if (maxFiles < 1)
        maxFiles = 1;
    if (maxFiles > MAX_MAX_FILES)
        maxFiles = MAX_MAX_FILES;
}

// The keys must match those used for writing letter by letter; a key changed on one side only
// would bring the default back at the next start.
void CConfiguration::readLayoutAndMouse()
{
    readInt(wxS("/Layout/WndPos/X"), wndPosX);
    readInt(wxS("/Layout/WndPos/Y"), wndPosY);
    readInt(wxS("/Layout/WndDim/W"), wndDimW);
    readInt(wxS("/Layout/WndDim/H"), wndDimH);
    readBool(wxS("/Layout/WndMax"), wndMax);
    readBool(wxS("/Layout/showSplash"), showSplash);
    readBool(wxS("/General/Mouse/invW"), invW);
    readBool(wxS("/General/Mouse/invX"), invX);
    readBool(wxS("/General/Mouse/invY"), invY);
}

void CConfiguration::readOpenGLSettings()
{
    // The default named with a colour has to agree with the one in setDefaultSettings, or a
    // missing file and a missing entry would give different colours.
    readColour(wxS("/OpenGLSettings/bgColour"), bgColour, DEF_BG);
    readColour(wxS("/OpenGLSettings/lineColour"), lineColour, DEF_LINE);
    readColour(wxS("/OpenGLSettings/pointColour"), pointColour, DEF_POINT);
    readInt(wxS("/OpenGLSettings/maxTriVBO"), maxTriVBO);
    // Only a stored 0 is replaced here; other readable numbers are taken as they stand.
    if (maxTriVBO == 0)
        maxTriVBO = DEFAULT_MAX_TRI_VBO;
    readDouble(wxS("/OpenGLSettings/pointSize"), pointSize);
    readDouble(wxS("/OpenGLSettings/normLengthFak"), normLengthFak);
    readBool(wxS("/OpenGLSettings/renderNormals"), renderNormals);
    readColour(wxS("/OpenGLSettings/normCol_1"), normCol_1, DEF_GREEN);
    readColour(wxS("/OpenGLSettings/normCol_2"), normCol_2, DEF_BLUE);
    readBool(wxS("/OpenGLSettings/cullBackFace"), cullBackFace);
    readColour(wxS("/OpenGLSettings/Gizmos/GridGizmo/xAxisColour"), xAxisColour, DEF_RED);
    readColour(wxS("/OpenGLSettings/Gizmos/GridGizmo/yAxisColour"), yAxisColour, DEF_GREEN);
    readColour(wxS("/OpenGLSettings/Gizmos/GridGizmo/zAxisColour"), zAxisColour, DEF_BLUE);
    readColour(wxS("/OpenGLSettings/Gizmos/FCSGizmo/colour"), fcsColour, DEF_RED);
    readDouble(wxS("/OpenGLSettings/Gizmos/FCSGizmo/size"), fcsSize);
    readColour(wxS("/OpenGLSettings/Gizmos/Scalebars/scaleAxisCol"), scaleAxisCol, DEF_BLACK);
    readColour(wxS("/OpenGLSettings/Gizmos/Scalebars/scaleFontCol"), scaleFontCol, DEF_BLACK);
    readInt(wxS("/OpenGLSettings/Gizmos/GridGizmo/vwpPos"), vwpPos);
    readColour(wxS("/OpenGLSettings/Camera/fontCol"), camFontCol, DEF_BLACK);
    readInt(wxS("/OpenGLSettings/Camera/fontSize"), camFontSize);
    readDouble(wxS("/OpenGLSettings/Camera/exploVal"), exploVal);
    readBool(wxS("/OpenGLSettings/Gizmos/Grid/renderGrid"), renderGrid);
    readColour(wxS("/OpenGLSettings/Gizmos/Grid/xyAxisColour"), xyAxisColour, DEF_WHITE);
    readColour(wxS("/OpenGLSettings/Gizmos/Grid/yzAxisColour"), yzAxisColour, DEF_WHITE);
    readColour(wxS("/OpenGLSettings/Gizmos/Grid/xzAxisColour"), xzAxisColour, DEF_WHITE);
    readBool(wxS("/OpenGLSettings/Gizmos/Grid/applyAll"), applyAll);
    readInt(wxS("/OpenGLSettings/Gizmos/Grid/XYPos"), XYPos);
    readInt(wxS("/OpenGLSettings/Gizmos/Grid/YZPos"), YZPos);
    readInt(wxS("/OpenGLSettings/Gizmos/Grid/XZPos"), XZPos);
    readColour(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontCol"), fontCol, DEF_WHITE);
    readInt(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontSize"), fontSize);
    readBool(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontRender"), fontRender);
    readInt(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontDecPlac"), fontDecPlac);
    readBool(wxS("/OpenGLSettings/Gizmos/Grid/Font/showFontX"), showFontX);
    readInt(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontXPosZ"), fontXPosZ);
    readInt(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontXPosY"), fontXPosY);
    readBool(wxS("/OpenGLSettings/Gizmos/Grid/Font/showFontY"), showFontY);
    readInt(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontYPosX"), fontYPosX);
    readInt(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontYPosZ"), fontYPosZ);
    readBool(wxS("/OpenGLSettings/Gizmos/Grid/Font/showFontZ"), showFontZ);
    readInt(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontZPosX"), fontZPosX);
    readInt(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontZPosY"), fontZPosY);
}

bool CConfiguration::canWriteFile(const wxString& path)
{
    // Told from the file's and the folder's permissions for this process
    // (effective ids, ACLs, read-only file systems): deciding where settings
    // go creates, opens and removes nothing.
    std::string target, why;
    // Links are followed first, so the tests below look at the file and the folder the path really
    // leads to.
    if (!RegularFile::resolveLinks(toUtf8(path), target, why))
        return false;
    struct stat info;
    // A file that does not exist yet is no obstacle, as it can still be made. Any other error from
    // stat, such as a folder that may not be searched, answers false.
    if (::stat(target.c_str(), &info) == 0)
    {
        // Anything but a regular file, such as a folder of that name, cannot take the settings.
        if (!S_ISREG(info.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return false;
    }
    else if (errno != ENOENT)
        return false;
    // A new file is made in the folder, and a file is replaced by a fresh
    // one renamed over it: either way the folder takes a new entry.
    const size_t slash = target.find_last_of('/');
    // The three cases: "config.ini" alone gives ".", "/config.ini" gives "/", and
    // "/home/u/config.ini" gives "/home/u".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    // Making an entry in a folder takes the right to search it as well as the right to write it.
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

wxString CConfiguration::userSettingsDir()
{
    wxString base = toWx(LocalPaths::environmentText("XDG_CONFIG_HOME"));
    // A relative XDG_CONFIG_HOME is ignored like an unset one, since it would change its meaning
    // with the working folder. Nothing is created here; save makes the folder when it needs it.
    if (base.empty() || !wxIsAbsolutePath(base))
        base = toWx(LocalPaths::homeFolder()) + wxS("/.config");
    return withSlash(base) + wxS("orvex/");
}

void CConfiguration::load()
{
    // A local copy: if it is turned to the shipped file below, that holds for this one read, and
    // save asks getConfigFilePath again.
    wxString path = getConfigFilePath();
    // A read-only installation: until the user has settings of their own,
    // those shipped in the program's folder are the starting point.
    if (settingsDir != dataDir && !LocalPaths::anythingAt(toUtf8(path)) &&
        LocalPaths::anythingAt(toUtf8(dataDir + CONFIG_FILE)))
        path = dataDir + CONFIG_FILE;
    // No file at all is the normal first start, so the defaults are taken without a warning.
    if (!LocalPaths::anythingAt(toUtf8(path)))
    {
        setDefaults();
        return;
    }
    // Whatever stands at the path, a settings file that cannot be read is
    // answered with the defaults and a log line, never with a program that
    // cannot start.
    auto refuse = [&](const wxString& why) {
        wxLogWarning(wxS("The settings file \"%s\" could not be read (%s); the default settings are used."), path, why);
        setDefaults();
    };
    std::string bytes;
    std::string reason;
    // The file is read whole, up to MAX_FILE_BYTES, and parsed from memory afterwards.
    if (!RegularFile::read(toUtf8(path), bytes, reason, MAX_FILE_BYTES))
    {
        refuse(toWx(reason));
        return;
    }
    // A byte-order mark decides the encoding; otherwise UTF-8, and bytes
    // that are not UTF-8 are taken as Windows-1252.
    const wxString text = decodeTextBytes(bytes);
    // Parsed into an object of its own, so a refused text leaves no half-filled settings behind in
    // settingsFile.
    auto parsed = newSettingsObject();
    wxString refusal;
    const int problems = parseSettingsText(text, *parsed, refusal);
    // A refusal discards everything read, whereas single bad lines, counted in problems, are only
    // skipped and reported.
    if (!refusal.empty())
    {
        refuse(refusal);
        return;
    }
    if (problems > 0)
        wxLogWarning(wxS("%d line(s) of the settings file \"%s\" could not be read and were ignored."), problems, path);
    // Must come before the calls below, which take their entries from settingsFile.
    settingsFile = std::move(parsed);

    readPaths();
    readMaxFiles();
    loadHistories();
    readLayoutAndMouse();
    readOpenGLSettings();
    // Comes last, when the window fields have been read.
    applyWindowLayout();
}

// ---------------------------------------------------------------- writing

void CConfiguration::writePaths()
{
    // readPaths compares this entry with the program's folder at the next load to tell whether the
    // program has moved.
    settingsFile->Write(wxS("/General/Paths/appDir"), programDir);
    settingsFile->Write(wxS("/General/Paths/acColourDir"), acColourDir);
    settingsFile->Write(wxS("/General/Paths/shaderDir"), shaderDir);
    settingsFile->Write(wxS("/General/Paths/fontDir"), fontDir);
    settingsFile->Write(wxS("/General/Paths/geomDir"), geomDir);
    settingsFile->Write(wxS("/General/Paths/convertIDTF"), convertIDTF);
    settingsFile->Write(wxS("/General/Paths/exportDir"), exportDir);
    // The mouse entries are written here although readLayoutAndMouse reads them;
    // writeLayoutAndMouse writes only the window and splash entries.
    settingsFile->Write(wxS("/General/Mouse/invW"), invW);
    settingsFile->Write(wxS("/General/Mouse/invX"), invX);
    settingsFile->Write(wxS("/General/Mouse/invY"), invY);
}

void CConfiguration::writeLayoutAndMouse()
{
    settingsFile->Write(wxS("/Layout/WndPos/X"), long(wndPosX));
    settingsFile->Write(wxS("/Layout/WndPos/Y"), long(wndPosY));
    settingsFile->Write(wxS("/Layout/WndDim/W"), long(wndDimW));
    settingsFile->Write(wxS("/Layout/WndDim/H"), long(wndDimH));
    settingsFile->Write(wxS("/Layout/WndMax"), wndMax);
    settingsFile->Write(wxS("/Layout/showSplash"), showSplash);
}

void CConfiguration::writeOpenGLSettings()
{
    // The keys are absolute, starting with "/", so the lines do not depend on a current group or
    // on their order.
    wxFileConfig& c = *settingsFile;
    c.Write(wxS("/OpenGLSettings/bgColour"), bgColour);
    c.Write(wxS("/OpenGLSettings/lineColour"), lineColour);
    c.Write(wxS("/OpenGLSettings/pointColour"), pointColour);
    c.Write(wxS("/OpenGLSettings/maxTriVBO"), long(maxTriVBO));
    c.Write(wxS("/OpenGLSettings/Gizmos/GridGizmo/xAxisColour"), xAxisColour);
    c.Write(wxS("/OpenGLSettings/Gizmos/GridGizmo/yAxisColour"), yAxisColour);
    c.Write(wxS("/OpenGLSettings/Gizmos/GridGizmo/zAxisColour"), zAxisColour);
    c.Write(wxS("/OpenGLSettings/Gizmos/GridGizmo/vwpPos"), long(vwpPos));
    c.Write(wxS("/OpenGLSettings/Gizmos/Scalebars/scaleAxisCol"), scaleAxisCol);
    c.Write(wxS("/OpenGLSettings/Gizmos/Scalebars/scaleFontCol"), scaleFontCol);
    c.Write(wxS("/OpenGLSettings/Camera/fontCol"), camFontCol);
    c.Write(wxS("/OpenGLSettings/Camera/fontSize"), long(camFontSize));
    c.Write(wxS("/OpenGLSettings/Camera/exploVal"), exploVal);
    c.Write(wxS("/OpenGLSettings/pointSize"), pointSize);
    c.Write(wxS("/OpenGLSettings/normLengthFak"), normLengthFak);
    c.Write(wxS("/OpenGLSettings/renderNormals"), renderNormals);
    c.Write(wxS("/OpenGLSettings/normCol_1"), normCol_1);
    c.Write(wxS("/OpenGLSettings/normCol_2"), normCol_2);
    c.Write(wxS("/OpenGLSettings/cullBackFace"), cullBackFace);
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/renderGrid"), renderGrid);
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/xyAxisColour"), xyAxisColour);
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/yzAxisColour"), yzAxisColour);
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/xzAxisColour"), xzAxisColour);
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/applyAll"), applyAll);
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/XYPos"), long(XYPos));
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/YZPos"), long(YZPos));
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/XZPos"), long(XZPos));
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontCol"), fontCol);
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontSize"), long(fontSize));
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontDecPlac"), long(fontDecPlac));
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontRender"), fontRender);
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/Font/showFontX"), showFontX);
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontXPosZ"), long(fontXPosZ));
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontXPosY"), long(fontXPosY));
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/Font/showFontY"), showFontY);
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontYPosX"), long(fontYPosX));
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontYPosZ"), long(fontYPosZ));
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/Font/showFontZ"), showFontZ);
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontZPosX"), long(fontZPosX));
    c.Write(wxS("/OpenGLSettings/Gizmos/Grid/Font/fontZPosY"), long(fontZPosY));
    // Stored simply as "colour"; its group keeps it apart from the other colours, and
    // readOpenGLSettings uses the same path.
    c.Write(wxS("/OpenGLSettings/Gizmos/FCSGizmo/colour"), fcsColour);
    c.Write(wxS("/OpenGLSettings/Gizmos/FCSGizmo/size"), fcsSize);
}

bool CConfiguration::save()
{
    // Comes first because writeLayoutAndMouse writes the window fields as they stand.
    storeWindowLayout();
    // Starting from an empty object means that entries which none of the calls below write, and
    // comments from the old file, do not reach the new one.
    settingsFile = newSettingsObject();

    settingsFile->Write(wxS("/FileHistory/maxFiles"), long(maxFiles));
    writePaths();
    saveHistories();
    writeLayoutAndMouse();
    writeOpenGLSettings();

    // Written to a temporary file and renamed, so a failed write never leaves
    // a truncated "config.ini" behind (a link stays a link, the file keeps
    // its permissions). Failures are not reported.
    wxLogNull quiet;
    // Only the user's own folder is made when missing, open to its owner alone (0700). A failure
    // here is not tested, as the write at the end then fails and answers false.
    if (settingsDir != dataDir)
        LocalPaths::makeFolders(toUtf8(settingsDir), 0700);
    wxMemoryOutputStream out;
    // The text is first formed in memory, so a failure at this step has not touched the file.
    if (!settingsFile->Save(out, wxConvUTF8))
        return false;
    // The string gets its full size before the copy, because CopyTo fills existing bytes and does
    // not grow it.
    std::string bytes(static_cast<std::size_t>(out.GetLength()), '\0');
    if (!bytes.empty())
        out.CopyTo(&bytes[0], bytes.size());
    std::string reason;
    // The reason for a failure stays here; the caller learns only whether the file was written.
    return RegularFile::writeAtomically(toUtf8(getConfigFilePath()), bytes, reason);
}
