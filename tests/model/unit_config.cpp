/*
 * Checks that the settings survive being written to config.ini and read back, and that a bad file
 * leads to defaults. Most tests work in a throwaway program folder: they write a config.ini or let
 * save() do so, call load(), then compare single settings or the whole list of name=value lines.
 * The program's own folder entries count only when appDir in the file names the current program
 * folder. Later tests make the program folder or the user's folder, set through XDG_CONFIG_HOME,
 * unable to take the file. The log is shared, so it is cleared before a load whose lines matter.
 */
#include <gtest/gtest.h>

#include "../support/FolderWatch.h"
#include "../support/TestLog.h"
#include "model/CConfiguration.h"
#include "model/WxUtf8.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <sys/stat.h>

namespace
{
// A fresh program folder with a Data folder under /tmp.
class TempProgramDir
{
public:
    TempProgramDir()
    {
        // mkdtemp() writes the chosen name over the Xs, so the template has to be a writable
        // array. The result points into that array and is copied to dir before the array goes
        // away.
        char tmpl[] = "/tmp/orvex_cfgXXXXXX";
        const char* d = mkdtemp(tmpl);
        EXPECT_NE(d, nullptr);
        dir = std::string(d ? d : "/tmp") + "/";
        wxFileName::Mkdir(toWx(dir + "Data"), wxS_DIR_DEFAULT);
    }
    ~TempProgramDir() { wxFileName::Rmdir(toWx(dir), wxPATH_RMDIR_RECURSIVE); }

    // Replaces the whole file. Binary mode keeps line ends, NULs and invalid UTF-8 just as a test
    // wrote them. The Data folder must exist.
    void writeConfig(const std::string& text) const
    {
        std::ofstream f(dir + "Data/config.ini", std::ios::binary);
        f << text;
    }
    std::string readConfig() const
    {
        std::ifstream f(dir + "Data/config.ini", std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    // Ends in a slash, so names are appended directly, and it compares equal to programDir as it
    // stands.
    std::string dir;
};

// Every stored setting as "name=value" lines, to compare two configurations.
std::vector<std::string> settingsLines(const CConfiguration& c)
{
    // A new setting belongs here and in changeEverything(): listed here alone it fails the round
    // trip test, missing from both it is not tested and nothing fails. programDir, dataDir,
    // fontFile and the histories are not in the list.
    std::vector<std::string> out;
    auto add = [&](const char* n, const wxString& v) { out.push_back(std::string(n) + "=" + toUtf8(v)); };
    auto addI = [&](const char* n, long v) { add(n, wxString::Format(wxS("%ld"), v)); };
    // FromCDouble writes a decimal point in any locale and, with no precision given, the short %g
    // form, so doubles are compared to six significant digits, as many as the file keeps.
    auto addD = [&](const char* n, double v) { add(n, wxString::FromCDouble(v)); };
    addI("maxFiles", c.maxFiles);
    add("acColourDir", c.acColourDir);
    add("shaderDir", c.shaderDir);
    add("fontDir", c.fontDir);
    add("geomDir", c.geomDir);
    add("convertIDTF", c.convertIDTF);
    add("exportDir", c.exportDir);
    addI("invW", c.invW);
    addI("invX", c.invX);
    addI("invY", c.invY);
    addI("wndPosX", c.wndPosX);
    addI("wndPosY", c.wndPosY);
    addI("wndDimW", c.wndDimW);
    addI("wndDimH", c.wndDimH);
    addI("wndMax", c.wndMax);
    addI("showSplash", c.showSplash);
    add("bgColour", c.bgColour);
    add("lineColour", c.lineColour);
    add("pointColour", c.pointColour);
    addI("maxTriVBO", c.maxTriVBO);
    add("xAxisColour", c.xAxisColour);
    add("yAxisColour", c.yAxisColour);
    add("zAxisColour", c.zAxisColour);
    addI("vwpPos", c.vwpPos);
    add("scaleAxisCol", c.scaleAxisCol);
    add("scaleFontCol", c.scaleFontCol);
    add("camFontCol", c.camFontCol);
    addI("camFontSize", c.camFontSize);
    addD("exploVal", c.exploVal);
    addD("pointSize", c.pointSize);
    addD("normLengthFak", c.normLengthFak);
    addI("renderNormals", c.renderNormals);
    add("normCol_1", c.normCol_1);
    add("normCol_2", c.normCol_2);
    addI("cullBackFace", c.cullBackFace);
    addI("renderGrid", c.renderGrid);
    add("xyAxisColour", c.xyAxisColour);
    add("yzAxisColour", c.yzAxisColour);
    add("xzAxisColour", c.xzAxisColour);
    addI("applyAll", c.applyAll);
    addI("XYPos", c.XYPos);
    addI("YZPos", c.YZPos);
    addI("XZPos", c.XZPos);
    add("fontCol", c.fontCol);
    addI("fontSize", c.fontSize);
    addI("fontDecPlac", c.fontDecPlac);
    addI("fontRender", c.fontRender);
    addI("showFontX", c.showFontX);
    addI("fontXPosZ", c.fontXPosZ);
    addI("fontXPosY", c.fontXPosY);
    addI("showFontY", c.showFontY);
    addI("fontYPosX", c.fontYPosX);
    addI("fontYPosZ", c.fontYPosZ);
    addI("showFontZ", c.showFontZ);
    addI("fontZPosX", c.fontZPosX);
    addI("fontZPosY", c.fontZPosY);
    add("fcsColour", c.fcsColour);
    addD("fcsSize", c.fcsSize);
    return out;
}

// Gives every setting a value other than its default.
void changeEverything(CConfiguration& c)
{
    // Some texts carry a blank, quotes or a comma to try the escaping. The colours and most
    // numbers differ from each other, so two swapped keys show up, and the doubles are short
    // enough to survive six digits.
    c.maxFiles = 7;
    c.acColourDir = wxS("/opt/orvex data/colours/");
    c.shaderDir = wxS("/opt/shaders/");
    c.fontDir = wxS("/opt/fonts/");
    c.geomDir = wxS("/opt/geometry/");
    c.convertIDTF = wxS("/opt/conv/IDTFConverter \"x\"");
    c.exportDir = wxS("/home/me/exports, old");
    c.invW = c.invX = c.invY = true;
    c.wndPosX = -20;
    c.wndPosY = 33;
    c.wndDimW = 1600;
    c.wndDimH = 900;
    c.wndMax = false;
    c.showSplash = false;
    c.bgColour = wxS("rgb(1, 2, 3)");
    c.lineColour = wxS("rgb(4,5,6)");
    c.pointColour = wxS("rgb(7,8,9)");
    c.maxTriVBO = 12345;
    c.xAxisColour = wxS("rgb(10,0,0)");
    c.yAxisColour = wxS("rgb(0,10,0)");
    c.zAxisColour = wxS("rgb(0,0,10)");
    c.vwpPos = 3;
    c.scaleAxisCol = wxS("rgb(11,11,11)");
    c.scaleFontCol = wxS("rgb(12,12,12)");
    c.camFontCol = wxS("rgb(13,13,13)");
    c.camFontSize = 22;
    c.exploVal = 12.75;
    c.pointSize = 3.25;
    c.normLengthFak = 0.5;
    c.renderNormals = true;
    c.normCol_1 = wxS("rgb(14,14,14)");
    c.normCol_2 = wxS("rgb(15,15,15)");
    c.cullBackFace = false;
    c.renderGrid = true;
    c.xyAxisColour = wxS("rgb(16,16,16)");
    c.yzAxisColour = wxS("rgb(17,17,17)");
    c.xzAxisColour = wxS("rgb(18,18,18)");
    c.applyAll = true;
    c.XYPos = 1;
    c.YZPos = 2;
    c.XZPos = -3;
    c.fontCol = wxS("rgb(19,19,19)");
    c.fontSize = 16;
    c.fontDecPlac = 2;
    c.fontRender = true;
    c.showFontX = true;
    c.fontXPosZ = 4;
    c.fontXPosY = 5;
    c.showFontY = true;
    c.fontYPosX = 6;
    c.fontYPosZ = 7;
    c.showFontZ = true;
    c.fontZPosX = 8;
    c.fontZPosY = 9;
    c.fcsColour = wxS("rgb(20,20,20)");
    c.fcsSize = 42.5;
}
} // namespace

TEST(Configuration, DefaultsWithoutFileAndWithoutFrame)
{
    TempProgramDir tmp;
    CConfiguration c(toWx(tmp.dir));
    c.load();
    EXPECT_EQ(toUtf8(c.programDir), tmp.dir);
    EXPECT_EQ(toUtf8(c.dataDir), tmp.dir + "Data/");
    EXPECT_EQ(toUtf8(c.acColourDir), tmp.dir + "Data/Graphics/");
    EXPECT_EQ(toUtf8(c.shaderDir), tmp.dir + "Data/Shader/");
    EXPECT_EQ(toUtf8(c.fontDir), tmp.dir + "Data/Graphics/Fonts/");
    EXPECT_EQ(toUtf8(c.geomDir), tmp.dir + "Data/Geometry/");
    EXPECT_EQ(toUtf8(c.convertIDTF), tmp.dir + "Data/Converter/IDTFConverter");
    EXPECT_EQ(c.fontFile, wxS("Carlito-Regular.ttf"));
    EXPECT_EQ(c.maxFiles, 10);
    EXPECT_EQ(c.wndDimW, 1024);
    EXPECT_EQ(c.wndDimH, 768);
    EXPECT_TRUE(c.wndMax);
    EXPECT_TRUE(c.showSplash);
    EXPECT_EQ(c.bgColour, wxS("rgb(200,200,200)"));
    EXPECT_EQ(c.pointColour, wxS("rgb(0,0,153)"));
    EXPECT_EQ(c.maxTriVBO, 70000);
    EXPECT_EQ(c.camFontSize, 14);
    EXPECT_DOUBLE_EQ(c.pointSize, 2.5);
    EXPECT_DOUBLE_EQ(c.normLengthFak, 100.0);
    EXPECT_DOUBLE_EQ(c.fcsSize, 20.0);
    EXPECT_TRUE(c.cullBackFace);
    EXPECT_EQ(c.fcsColour, wxS("rgb(255,0,0)"));
    EXPECT_EQ(c.fontCol, wxS("rgb(255,255,255)"));
    EXPECT_EQ(c.projectHistory.getMaxFiles(), 10);
    EXPECT_EQ(c.importHistory.getMaxFiles(), 10);
    EXPECT_EQ(c.projectHistory.getCount(), 0u);
    EXPECT_EQ(c.importHistory.getCount(), 0u);
    EXPECT_TRUE(c.importFlags.empty());
}

TEST(Configuration, ProgramFolderIsTheExecutablesFolder)
{
    CConfiguration c;
    wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    EXPECT_EQ(c.programDir, exe.GetPath() + wxS("/"));
    EXPECT_EQ(c.dataDir, c.programDir + wxS("Data/"));
    // Tests run next to the copied Data folder, which ships the font.
    EXPECT_EQ(c.getFontPath(), c.programDir + wxS("Data/Graphics/Fonts/Carlito-Regular.ttf"));
    EXPECT_TRUE(wxFileName::FileExists(c.getFontPath()));
    c.fontFile = wxS("missing.ttf");
    if (wxFileName::FileExists(CConfiguration::FALLBACK_FONT_PATH))
    {
        EXPECT_EQ(c.getFontPath(), CConfiguration::FALLBACK_FONT_PATH);
    }
}

TEST(Configuration, RoundTripOfEveryKey)
{
    TempProgramDir tmp;
    const std::vector<std::string> defaults = settingsLines(CConfiguration(toWx(tmp.dir)));
    CConfiguration c(toWx(tmp.dir));
    changeEverything(c);
    const std::vector<std::string> changed = settingsLines(c);
    ASSERT_EQ(changed.size(), defaults.size());
    // A setting left at its default would pass the round trip even if save() or load() skipped it,
    // so each one must differ first.
    for (std::size_t i = 0; i < changed.size(); ++i)
        EXPECT_NE(changed[i], defaults[i]) << "test leaves a setting at its default";

    ASSERT_TRUE(c.save());
    const std::string text = tmp.readConfig();
    // The group names and keys are the file format. Pieces with several lines also fix the order
    // of the keys within a group.
    for (const char* piece :
         {"[FileHistory]\nmaxFiles=7\n", "[General/Paths]\nappDir=", "[General/Mouse]\ninvW=1\ninvX=1\ninvY=1\n",
          "[Layout/WndPos]\nX=-20\nY=33\n", "[Layout/WndDim]\nW=1600\nH=900\n", "WndMax=0\nshowSplash=0\n",
          "[OpenGLSettings]\nbgColour=rgb(1, 2, 3)\nlineColour=rgb(4,5,6)\npointColour=rgb(7,8,9)\nmaxTriVBO=12345\n",
          "pointSize=3.25\nnormLengthFak=0.5\nrenderNormals=1\n", "[OpenGLSettings/Gizmos/GridGizmo]\n",
          "vwpPos=3\n", "[OpenGLSettings/Camera]\nfontCol=rgb(13,13,13)\nfontSize=22\nexploVal=12.75\n",
          "[OpenGLSettings/Gizmos/Grid/Font]\nfontCol=rgb(19,19,19)\nfontSize=16\nfontDecPlac=2\n",
          "[OpenGLSettings/Gizmos/FCSGizmo]\ncolour=rgb(20,20,20)\nsize=42.5\n"})
        EXPECT_NE(text.find(piece), std::string::npos) << "missing: " << piece << "\nin:\n" << text;
    // load() takes the program's folders from the file only if appDir matches; a wrong value here
    // would turn the changed folders back into defaults in the comparison below.
    EXPECT_NE(text.find("appDir=" + tmp.dir + "\n"), std::string::npos);

    TestLog::instance().clear();
    CConfiguration back(toWx(tmp.dir));
    back.load();
    EXPECT_EQ(settingsLines(back), changed);
    EXPECT_EQ(TestLog::instance().take().size(), 0u);

    // Saving the loaded settings again reproduces the file.
    ASSERT_TRUE(back.save());
    EXPECT_EQ(tmp.readConfig(), text);
}

TEST(Configuration, DoublesKeepSixSignificantDigits)
{
    TempProgramDir tmp;
    CConfiguration c(toWx(tmp.dir));
    // 3.14159265 is rounded to the six digits 3.14159, and whole numbers lose their point: 100.0
    // becomes 100. The size=20 below is the untouched default of fcsSize.
    c.pointSize = 3.14159265;
    c.exploVal = 100.0;
    ASSERT_TRUE(c.save());
    const std::string text = tmp.readConfig();
    EXPECT_NE(text.find("pointSize=3.14159\n"), std::string::npos) << text;
    EXPECT_NE(text.find("exploVal=100\n"), std::string::npos) << text;
    EXPECT_NE(text.find("size=20\n"), std::string::npos) << text;
}

TEST(Configuration, FolderRule)
{
    TempProgramDir tmp;
    // This group must come first in the file: the appDir line of a case is joined straight after
    // it and belongs to the same group, ahead of the next header in rest.
    const std::string folders = "[General/Paths]\n"
                                "acColourDir=/x/colours/\nshaderDir=/x/shaders/\nfontDir=/x/fonts/\n"
                                "geomDir=/x/geom/\nconvertIDTF=/x/conv\nexportDir=/home/me/exports\n";
    const std::string rest = "[OpenGLSettings]\nbgColour=rgb(1,2,3)\n[Layout/WndDim]\nW=640\n";

    struct Case
    {
        std::string appDirLine;
        bool foldersFromFile;
    };
    // An appDir for another folder and a missing one are treated alike: the program's folder
    // entries are ignored. Only the current program folder lets them count, so settings copied
    // along with a moved installation do not point back at the old place.
    const Case cases[] = {
        {"appDir=/somewhere/else/\n", false},
        {"", false},
        {"appDir=" + tmp.dir + "\n", true},
    };
    for (const Case& cs : cases)
    {
        tmp.writeConfig(folders + cs.appDirLine + rest);
        CConfiguration c(toWx(tmp.dir));
        c.load();
        EXPECT_EQ(toUtf8(c.dataDir), tmp.dir + "Data/");
        if (cs.foldersFromFile)
        {
            EXPECT_EQ(c.acColourDir, wxS("/x/colours/"));
            EXPECT_EQ(c.shaderDir, wxS("/x/shaders/"));
            EXPECT_EQ(c.fontDir, wxS("/x/fonts/"));
            EXPECT_EQ(c.geomDir, wxS("/x/geom/"));
            EXPECT_EQ(c.convertIDTF, wxS("/x/conv"));
        }
        else
        {
            EXPECT_EQ(toUtf8(c.acColourDir), tmp.dir + "Data/Graphics/") << cs.appDirLine;
            EXPECT_EQ(toUtf8(c.shaderDir), tmp.dir + "Data/Shader/");
            EXPECT_EQ(toUtf8(c.fontDir), tmp.dir + "Data/Graphics/Fonts/");
            EXPECT_EQ(toUtf8(c.geomDir), tmp.dir + "Data/Geometry/");
            EXPECT_EQ(toUtf8(c.convertIDTF), tmp.dir + "Data/Converter/IDTFConverter");
        }
        // Everything else still comes from the file, the user's export
        // folder too.
        EXPECT_EQ(c.exportDir, wxS("/home/me/exports"));
        EXPECT_EQ(c.bgColour, wxS("rgb(1,2,3)"));
        EXPECT_EQ(c.wndDimW, 640);
    }

    // Same folder, empty geomDir entry: only that folder takes its default.
    tmp.writeConfig("[General/Paths]\nappDir=" + tmp.dir + "\nshaderDir=/x/shaders/\ngeomDir=\n");
    CConfiguration c(toWx(tmp.dir));
    c.load();
    EXPECT_EQ(toUtf8(c.geomDir), tmp.dir + "Data/Geometry/");
    EXPECT_EQ(c.shaderDir, wxS("/x/shaders/"));
    EXPECT_EQ(toUtf8(c.fontDir), tmp.dir + "Data/Graphics/Fonts/");

    // Folder names are UTF-8; bytes that are not UTF-8 are Windows-1252.
    tmp.writeConfig("[General/Paths]\nappDir=" + tmp.dir + "\nshaderDir=/x/sh\xc3\xa9/\n");
    c.load();
    EXPECT_EQ(toUtf8(c.shaderDir), "/x/sh\xc3\xa9/");
    // 0xE9 opens a three-byte UTF-8 sequence, but a slash follows 0x80, so the bytes are not valid
    // UTF-8. In Windows-1252 they are an e with acute accent and the euro sign, expected below in
    // UTF-8 as C3 A9 and E2 82 AC.
    tmp.writeConfig("[General/Paths]\nappDir=" + tmp.dir + "\nshaderDir=/x/sh\xe9\x80/\n");
    c.load();
    EXPECT_EQ(toUtf8(c.shaderDir), "/x/sh\xc3\xa9\xe2\x82\xac/");
}

TEST(Configuration, ReadFallbacks)
{
    TempProgramDir tmp;
    // Bad values end in two ways. maxFiles is a readable number out of range and is pulled to its
    // limit, 500 to 100. Text that is no number, nan, a colour that does not parse, a number too
    // big for 32 bits and the 0 of maxTriVBO give the default instead.
    tmp.writeConfig("[FileHistory]\nmaxFiles=500\n"
                    "[Layout]\nWndMax=0\nshowSplash=7\n"
                    "[Layout/WndPos]\nX=12abc\nY= 44 \n"
                    "[OpenGLSettings]\nbgColour=\nlineColour=no colour at all\nmaxTriVBO=0\n"
                    "pointSize=letters\nnormLengthFak=nan\ncullBackFace=yes\n"
                    "[OpenGLSettings/Camera]\nfontSize=99999999999\nexploVal=-4.5\n"
                    "[OpenGLSettings/Gizmos/Grid/Font]\nfontSize=-3\n");
    TestLog::instance().clear();
    CConfiguration c(toWx(tmp.dir));
    c.load();
    EXPECT_EQ(c.maxFiles, 100);
    EXPECT_FALSE(c.wndMax);
    EXPECT_TRUE(c.showSplash);          // any integer but 0 is true
    EXPECT_EQ(c.wndPosX, 0);            // not a number: default
    EXPECT_EQ(c.wndPosY, 44);           // blanks around a number are fine
    EXPECT_EQ(c.bgColour, wxS("rgb(200,200,200)"));
    EXPECT_EQ(c.lineColour, wxS("rgb(255,255,255)"));
    EXPECT_EQ(c.maxTriVBO, 70000);
    EXPECT_DOUBLE_EQ(c.pointSize, 2.5);
    EXPECT_DOUBLE_EQ(c.normLengthFak, 100.0);
    EXPECT_TRUE(c.cullBackFace);
    EXPECT_EQ(c.camFontSize, 14);       // beyond 32 bits: default
    EXPECT_DOUBLE_EQ(c.exploVal, -4.5); // no range limits
    EXPECT_EQ(c.fontSize, -3);

    // Each unreadable value is logged once, naming its key; the empty colour
    // and the 0 of maxTriVBO are ordinary fallbacks and not logged.
    const auto entries = TestLog::instance().take();
    // The slash before and the quote after the key match whole names, so X does not also count
    // other keys ending in X. fontSize stands in two groups, but only the camera's is unreadable;
    // -3 is a valid number.
    for (const char* key : {"X", "lineColour", "pointSize", "normLengthFak", "cullBackFace", "fontSize"})
    {
        int n = 0;
        for (const auto& e : entries)
            if (e.text.find(std::string("/") + key + "\"") != std::string::npos)
                ++n;
        EXPECT_EQ(n, 1) << key;
    }
    EXPECT_EQ(entries.size(), 6u);

    // The limits are 1 and 100: 0 and -5 become 1, while abc is unreadable and gives the default
    // 10, as does a missing entry.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, int>>{
             {"[FileHistory]\nmaxFiles=0\n", 1},
             {"[FileHistory]\nmaxFiles=-5\n", 1},
             {"[FileHistory]\nmaxFiles=abc\n", 10},
             {"[FileHistory]\nmaxFiles=100\n", 100},
             {"[FileHistory]\nmaxFiles=25\n", 25},
             {"", 10}})
    {
        tmp.writeConfig(text);
        CConfiguration m(toWx(tmp.dir));
        m.load();
        EXPECT_EQ(m.maxFiles, expected) << text;
    }
}

TEST(Configuration, DamagedFilesGiveDefaults)
{
    TempProgramDir tmp;
    std::string binary;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. The upper bits
    // are used because the low bits of such a generator repeat quickly; unsigned overflow wraps by
    // definition.
    unsigned state = 12345;
    for (int i = 0; i < 5000; ++i)
    {
        state = state * 1103515245u + 12345u;
        binary += static_cast<char>(state >> 16);
    }
    const std::vector<std::string> files = {
        "",
        "[OpenGLSettings",
        "[OpenGLSettings]\npointSize=3.",
        "[OpenGLSettings]\npointSize",
        "=\n==\n[]\n[/]\n[[[\n\"unterminated\n",
        binary,
        std::string("[OpenGLSettings]\nbgColour=rgb(1,2,3)\n\0\0\0pointSize=4\n", 48),
        "[OpenGLSettings]\nbgColour=\xe9t\xe9\n",
    };
    const std::vector<std::string> defaults = settingsLines(CConfiguration(toWx(tmp.dir)));
    // Some of these files still hold readable entries, so the result is not compared with the
    // defaults. What must hold is that saving and loading again changes nothing.
    for (const std::string& f : files)
    {
        tmp.writeConfig(f);
        CConfiguration c(toWx(tmp.dir));
        c.load();
        // Whatever came out is still savable and loadable.
        EXPECT_TRUE(c.save());
        CConfiguration again(toWx(tmp.dir));
        again.load();
        EXPECT_EQ(settingsLines(again), settingsLines(c));
    }
    // Random lines built from the characters the parser treats specially.
    const char* pieces[] = {"[", "]", "=", "\\", "/", "..", " ", "a", "b1", "\n", "\r", "#", ";", "\"", "\t", "\xff",
                            "\xc3\xa9", "$HOME", "%", "[OpenGLSettings]", "pointSize", "=1\n", "\0"};
    // state runs on from the loop above, so these 400 files are the same in every run as well. The
    // settings are not compared; load() must return and leave something that save() accepts.
    for (int round = 0; round < 400; ++round)
    {
        std::string f;
        for (int i = 0; i < 40; ++i)
        {
            state = state * 1103515245u + 12345u;
            const char* piece = pieces[(state >> 16) % (sizeof(pieces) / sizeof(pieces[0]))];
            // The last piece is a NUL, which has length 0 as a C string; the 1 puts the character
            // itself into the file.
            f.append(piece, *piece ? std::char_traits<char>::length(piece) : 1);
        }
        tmp.writeConfig(f);
        CConfiguration c(toWx(tmp.dir));
        c.load();
        EXPECT_TRUE(c.save());
    }

    tmp.writeConfig("");
    // Unlike the damaged files, an empty one has to give exactly the defaults.
    CConfiguration empty(toWx(tmp.dir));
    empty.load();
    EXPECT_EQ(settingsLines(empty), defaults);
    TestLog::instance().clear();
}

// Sets an environment variable for the life of the object.
class ScopedEnv
{
public:
    // The name is kept as a pointer, not copied, so it must outlive the object; the tests pass
    // literals.
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        // The old value is copied before setenv() runs, since the pointer from getenv() may not
        // stay valid after it. m_had tells a variable that was unset from one set to an empty
        // string.
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        setenv(name, value.c_str(), 1);
    }
    // Unsets the variable if it did not exist before; putting back an empty string would leave
    // later tests with a variable that is set.
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(Configuration, AProgramFolderThatCannotTakeTheFileUsesTheUsersFolder)
{
    // The user's folder has an accent: read as UTF-8 whatever the locale.
    TempProgramDir user;
    // This folder does not exist yet, so save() has to make it together with orvex below it. xdg
    // is declared after user and so destroyed first, restoring the variable before the folder
    // goes.
    ScopedEnv xdg("XDG_CONFIG_HOME", user.dir + "cfg J\xC3\xBCrgen");
    const std::string userFile = user.dir + "cfg J\xC3\xBCrgen/orvex/config.ini";
    // No Data folder at all, and a folder standing where the file should go.
    for (bool dataFolder : {false, true})
    {
        SCOPED_TRACE(dataFolder ? "folder in the way" : "no data folder");
        TempProgramDir tmp;
        // The helper made a Data folder, which goes in both rounds. The second round then makes a
        // folder named config.ini, and the full flag creates Data along with it.
        wxFileName::Rmdir(toWx(tmp.dir + "Data"), wxPATH_RMDIR_RECURSIVE);
        if (dataFolder)
            wxFileName::Mkdir(toWx(tmp.dir + "Data/config.ini"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // Clears the file of the first round; otherwise the second could find the old 7 even if
        // its own save() wrote nothing.
        std::remove(userFile.c_str());
        CConfiguration c(toWx(tmp.dir));
        EXPECT_EQ(c.getConfigFilePath(), toWx(userFile));
        c.maxFiles = 7;
        ASSERT_TRUE(c.save());
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::u8path(userFile)));
        CConfiguration again(toWx(tmp.dir));
        again.load();
        EXPECT_EQ(again.maxFiles, 7);
    }
    // A writable program folder keeps its own file.
    TempProgramDir writable;
    // The user's file from the loop is still there with 7 in it, yet a Data folder that can be
    // written wins, even before it has a config.ini.
    CConfiguration own(toWx(writable.dir));
    EXPECT_EQ(own.getConfigFilePath(), toWx(writable.dir + "Data/config.ini"));
}

TEST(Configuration, DeepGroupsOrFloodsOfEntriesGiveDefaultsAndALogLine)
{
    TempProgramDir tmp;
    // Keeps the settings of whoever runs the tests out of the result, should the user's folder be
    // consulted.
    ScopedEnv xdg("XDG_CONFIG_HOME", tmp.dir + "user");
    const std::vector<std::string> defaults = settingsLines(CConfiguration(toWx(tmp.dir)));
    std::ifstream fixture(std::string(ORVEX_TEST_DATA_DIR) + "/hostile/deep_config.ini", std::ios::binary);
    std::stringstream deepFile;
    deepFile << fixture.rdbuf();
    // 100,000 levels crashed the program at every start; 8,000 took 97 s.
    std::string bomb = "[OpenGLSettings]\npointSize=9\n[";
    // The texts built here set pointSize=9 in a group that reads well. The default is 2.5, so the
    // comparison fails unless the whole file is dropped.
    for (int i = 0; i < 100000; ++i)
        bomb += "g/";
    bomb += "]\nkey=1\n";
    // Every entry costs time in proportion to those before it: a file of
    // 300,000 entries took 17 s to read.
    std::string many = "[OpenGLSettings]\npointSize=9\n";
    // 10,001 entries plus pointSize make 10,002, just over the limit of 10,000.
    for (int i = 0; i < 10001; ++i)
        many += "k" + std::to_string(i) + "=1\n";
    const char* deep = "(it names groups nested deeper than 4 levels)";
    // a/b/c/d/e is five groups, one too many. The fourth text reaches the same five from a
    // three-level header and a name with d/e in it; k itself is the entry and does not count.
    for (const auto& [text, why] : std::vector<std::pair<std::string, const char*>>{
             {deepFile.str(), deep},
             {bomb, deep},
             {"[OpenGLSettings]\npointSize=9\n[a/b/c/d/e]\nk=1\n", deep},
             // The depth of a name counts with its group.
             {"[OpenGLSettings]\npointSize=9\n[a/b/c]\nd/e/k=1\n", deep},
             {many, "(it holds more than 10000 entries)"}})
    {
        tmp.writeConfig(text);
        TestLog::instance().clear();
        CConfiguration c(toWx(tmp.dir));
        c.load();
        EXPECT_EQ(settingsLines(c), defaults) << text.substr(0, 60);
        EXPECT_TRUE(TestLog::instance().contains(std::string(why) + "; the default settings are used"))
            << TestLog::instance().dump();
    }

    // The program's own deepest groups are read.
    tmp.writeConfig("[OpenGLSettings/Gizmos/Grid/Font]\nfontSize=23\n[OpenGLSettings/Gizmos]\nGrid/Font/fontDecPlac=3\n");
    // Four levels is the limit, and OpenGLSettings/Gizmos/Grid/Font uses all of it. It is reached
    // once by the header alone and once by header plus name.
    CConfiguration own(toWx(tmp.dir));
    own.load();
    EXPECT_EQ(own.fontSize, 23);
    EXPECT_EQ(own.fontDecPlac, 3);

    // Something that is no regular file at the path: defaults at once.
    std::remove((tmp.dir + "Data/config.ini").c_str());
    // mkfifo() fails if the name exists, hence the removal above. Opening a pipe for reading
    // normally waits for a writer, and none comes, so load() has to look at the file type first or
    // the test could hang.
    ASSERT_EQ(::mkfifo((tmp.dir + "Data/config.ini").c_str(), 0600), 0);
    TestLog::instance().clear();
    CConfiguration fifo(toWx(tmp.dir));
    fifo.load();
    EXPECT_EQ(settingsLines(fifo), defaults);
    EXPECT_TRUE(TestLog::instance().contains("(it is not a regular file); the default settings are used"))
        << TestLog::instance().dump();
    TestLog::instance().clear();
}

TEST(Configuration, SaveFailsQuietlyWhenNoFolderTakesTheFile)
{
    TempProgramDir tmp;
    // The user's folder cannot be made either: its parent is a file.
    std::ofstream(tmp.dir + "notafolder") << "x";
    ScopedEnv xdg("XDG_CONFIG_HOME", tmp.dir + "notafolder");
    wxFileName::Rmdir(toWx(tmp.dir + "Data"), wxPATH_RMDIR_RECURSIVE);
    TestLog::instance().clear();
    CConfiguration c(toWx(tmp.dir));
    // The return value alone reports the failure; no error may reach the log.
    EXPECT_FALSE(c.save());
    EXPECT_EQ(TestLog::instance().errorCount(), 0u);
    wxFileName::Mkdir(toWx(tmp.dir + "Data/config.ini"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    CConfiguration d(toWx(tmp.dir));
    EXPECT_FALSE(d.save());
    d.load();  // a folder is no settings file: defaults
    EXPECT_EQ(d.maxFiles, 10);
}

// Where the settings go is decided from permissions: the program's Data
// folder is left as it was, whether "config.ini" is there or not (a probe
// that made and removed the file, or opened it for writing, was seen by
// anyone watching the folder and raced with another instance's save).
TEST(Configuration, DecidingWhereSettingsGoTouchesNoFile)
{
    for (const bool existing : {false, true})
    {
        SCOPED_TRACE(existing ? "config.ini there" : "no config.ini");
        TempProgramDir tmp;
        if (existing)
            tmp.writeConfig("[FileHistory]\nmaxFiles=4\n");
        // Started after the test's own write, so that write is not among the events.
        FolderWatch watch(tmp.dir + "Data");
        // Without a working watch the empty event list below would prove nothing.
        ASSERT_TRUE(watch.watching());
        CConfiguration c(toWx(tmp.dir));
        EXPECT_EQ(c.getConfigFilePath(), toWx(tmp.dir + "Data/config.ini"));
        c.load();
        EXPECT_EQ(c.maxFiles, existing ? 4 : 10);
        // The png does not exist: a file that could be made counts as writable, and asking must
        // not make it.
        EXPECT_TRUE(CConfiguration::canWriteFile(toWx(tmp.dir + "Data/qickShot.png")));
        // load() has read the file when there is one, so a plain read must not show up as an event
        // either.
        EXPECT_EQ(watch.events(), std::vector<std::string>());
        EXPECT_EQ(wxFileName::FileExists(toWx(tmp.dir + "Data/config.ini")), existing);
    }
    // What cannot take a file: no folder, a folder in the file's place, a
    // file in the folder's place.
    TempProgramDir tmp;
    wxFileName::Mkdir(toWx(tmp.dir + "Data/folder.ini"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::ofstream(tmp.dir + "Data/plain") << "x";
    for (const char* path : {"nowhere/config.ini", "Data/folder.ini", "Data/plain/config.ini"})
        EXPECT_FALSE(CConfiguration::canWriteFile(toWx(tmp.dir + path))) << path;
    EXPECT_TRUE(CConfiguration::canWriteFile(toWx(tmp.dir + "Data/plain")));
}
