// Project file groups that live in the canvas (cameras, lights, coordinate
// grid, docking layouts), the value conventions and the safe document write.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "model/CConfiguration.h"
#include "projectfile/CFileIO.h"
#include "projectfile/ProjectFileValues.h"
#include "view3d/COGLCamera.h"
#include "model/WxUtf8.h"

using namespace ProjectFileValues;

namespace
{
// The element as the document writer prints it (declaration dropped).
std::string xmlText(wxXmlNode* node)
{
    // The document takes over the node and deletes it on return, so a caller must pass a fresh
    // node and not use it afterwards. Two spaces are the indent that the expected texts below
    // show.
    wxXmlDocument doc;
    doc.SetRoot(node);
    wxMemoryOutputStream out;
    doc.Save(out, 2);
    std::string s(out.GetLength(), '\0');
    out.CopyTo(&s[0], s.size());
    // The declaration is the first line, so the text starts after the first line break. Without
    // one, find gives npos and npos + 1 wraps to 0, which returns the whole text.
    return s.substr(s.find('\n') + 1);
}

// Parses a fragment; the document keeps the nodes alive.
const wxXmlNode* parse(wxXmlDocument& doc, const std::string& text)
{
    // Hands out a pointer into doc, so doc must outlive it. EXPECT is used because ASSERT cannot
    // stand in a function that returns a value.
    wxStringInputStream in(toWx(text));
    EXPECT_TRUE(doc.Load(in));
    return doc.GetRoot();
}

// One camera of each type, in an order not sorted by number, so a writer or reader that sorts them
// would be noticed. 400 is the perspective type; only it gets an eye and a target, the others a
// zoom and a pan.
std::vector<COGLCamera> defaultCameras()
{
    std::vector<COGLCamera> cams;
    const int types[4] = {400, 100, 200, 300};
    const char* names[4] = {"Perspective", "Top", "Front", "Left"};
    for (int i = 0; i < 4; ++i)
    {
        COGLCamera c(640, 480);
        c.type = types[i];
        c.name = toWx(names[i]);
        if (c.type == 400)
        {
            c.setEye(10.0f, 2000.0f, 3000.5f);
            c.setTarget(1.0f, 2.0f, 3.0f);
        }
        else
        {
            // Five decimals, where the file keeps four, so this is written as 1.2346 and does not
            // come back exactly.
            c.zoom = 1.23456f;
            c.pan = glm::vec3(1.5f, -2.25f, 3.0f);
        }
        cams.push_back(c);
    }
    cams[2].firstSide = false;
    cams[3].anaglyph = true;
    return cams;
}
} // namespace

// A float written with formatExactFloat reads back as the same float, in the
// two-decimal look of the file where two decimals hold it.
TEST(ProjectFileValues, ExactFloatsReadBackAsTheSameFloat)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // The values call for different lengths: 120 needs no decimals but gets two, 56.72f is matched
    // by two, and 56.7204f is another float and needs four. 3.0e9f shows that large values are
    // written out without an exponent.
    for (const Case& c : {Case{120.0f, "120.00"}, Case{-130.5f, "-130.50"}, Case{56.72f, "56.72"},
                          Case{56.7204f, "56.7204"}, Case{1106.72f, "1106.72"}, Case{0.0001f, "0.0001"},
                          Case{6150.123f, "6150.123"}, Case{3.0e9f, "3000000000.00"}})
    {
        const wxString text = formatExactFloat(c.value);
        EXPECT_EQ(text, toWx(c.text)) << c.value;
        float back = 0.0f;
        ASSERT_TRUE(parseReal(text, back)) << c.text;
        EXPECT_EQ(back, c.value) << c.text;
    }
}

TEST(ProjectFileValues, FormatsAndLeadingNumberConversion)
{
    // Ties go away from zero: 0.125 is exact in binary and gives 0.13, and -0.125 gives -0.13,
    // where rounding to even would give 0.12 and -0.12. Carries run through, as 99.5 becomes 100
    // and -999.9996 becomes -1000.000.
    EXPECT_EQ(formatReal(0.0, 6), wxS("0.000000"));
    EXPECT_EQ(formatReal(3450000.0, 6), wxS("3450000.000000"));
    EXPECT_EQ(formatReal(1.23456, 4), wxS("1.2346"));
    EXPECT_EQ(formatReal(30.0, 2), wxS("30.00"));
    EXPECT_EQ(formatReal(0.125f, 2), wxS("0.13"));
    EXPECT_EQ(formatReal(-2.5, 3), wxS("-2.500"));
    EXPECT_EQ(formatReal(-0.125, 2), wxS("-0.13"));
    EXPECT_EQ(formatReal(9.995, 2), wxS("9.99")); // 9.995 is stored a little below
    EXPECT_EQ(formatReal(99.5, 0), wxS("100"));
    EXPECT_EQ(formatReal(-999.9996, 3), wxS("-1000.000"));

    struct IntCase
    {
        const char* text;
        bool ok;
        int value;
    };
    // Leading spaces and a plus sign are accepted, and reading stops at the first character that
    // does not fit, so 200.7 gives 200. 99999999999 does not fit a 32-bit int and is refused, not
    // cut to the largest value.
    for (const IntCase& c : {IntCase{"12", true, 12}, IntCase{"  -7xyz", true, -7}, IntCase{"200.7", true, 200},
                             IntCase{"+5", true, 5}, IntCase{"", false, 0}, IntCase{"abc", false, 0},
                             IntCase{"99999999999", false, 0}, IntCase{"+-1", false, 0}})
    {
        // 42 marks the variable: a refused text must leave it alone, which lets a caller put a
        // default in first and parse over it.
        int v = 42;
        EXPECT_EQ(parseInt(toWx(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 42) << c.text;
    }
    struct RealCase
    {
        const char* text;
        bool ok;
        double value;
    };
    // nan and inf are refused although the usual C conversions accept them, so such a text leaves
    // the earlier value standing just as an empty one does.
    for (const RealCase& c : {RealCase{"2.5", true, 2.5}, RealCase{" 200.7abc", true, 200.7},
                              RealCase{"-1e3", true, -1000.0}, RealCase{"nan", false, 0}, RealCase{"inf", false, 0},
                              RealCase{"", false, 0}, RealCase{"x1", false, 0}})
    {
        double v = 42.0;
        EXPECT_EQ(parseReal(toWx(c.text), v), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.ok ? c.value : 42.0) << c.text;
    }
}

TEST(ProjectCameras, WrittenInTheFileFormat)
{
    const std::string text = xmlText(CFileIO::writeCameras(defaultCameras(), 0, 2.5));
    // Which fields are written depends on the type: the perspective camera has fov, position and
    // target, the others dir, zoom and offset. stereo is common to both. The exaggeration is
    // written once for the list and not per camera.
    EXPECT_EQ(text,
              "<cameras activeCamera=\"0\" vertExagg=\"2.50\">\n"
              "  <camera name=\"Perspective\" ID=\"400\" stereo=\"0\" fov=\"30.00\">\n"
              "    <position x=\"10.00\" y=\"2000.00\" z=\"3000.50\"/>\n"
              "    <target x=\"1.00\" y=\"2.00\" z=\"3.00\"/>\n"
              "  </camera>\n"
              "  <camera name=\"Top\" ID=\"100\" dir=\"1\" stereo=\"0\" zoom=\"1.2346\">\n"
              "    <offset x=\"1.50\" y=\"-2.25\" z=\"3.00\"/>\n"
              "  </camera>\n"
              "  <camera name=\"Front\" ID=\"200\" dir=\"0\" stereo=\"0\" zoom=\"1.2346\">\n"
              "    <offset x=\"1.50\" y=\"-2.25\" z=\"3.00\"/>\n"
              "  </camera>\n"
              "  <camera name=\"Left\" ID=\"300\" dir=\"1\" stereo=\"1\" zoom=\"1.2346\">\n"
              "    <offset x=\"1.50\" y=\"-2.25\" z=\"3.00\"/>\n"
              "  </camera>\n"
              "</cameras>\n");
}

TEST(ProjectCameras, ReadBackReplacesTheList)
{
    wxXmlDocument doc;
    doc.SetRoot(CFileIO::writeCameras(defaultCameras(), 2, 2.5));
    // Seven cameras go in and four must come out, so the reader has to replace the list and not
    // add to it. The other two results start at values the file does not hold.
    std::vector<COGLCamera> cams(7, COGLCamera(1, 1));
    int active = -1;
    float exagg = 0.0f;
    CFileIO::readCameras(doc.GetRoot(), 800, 600, cams, active, exagg);
    ASSERT_EQ(cams.size(), 4u);
    EXPECT_EQ(active, 2);
    EXPECT_FLOAT_EQ(exagg, 2.5f);
    const std::vector<COGLCamera> expected = defaultCameras();
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(cams[i].name, expected[i].name);
        EXPECT_EQ(cams[i].type, expected[i].type);
        EXPECT_EQ(cams[i].firstSide, expected[i].firstSide);
        EXPECT_EQ(cams[i].anaglyph, expected[i].anaglyph);
        // The one exaggeration of the list is copied to each camera, and the size comes from the
        // arguments 800 and 600, as the file has none.
        EXPECT_FLOAT_EQ(cams[i].exaggeration, 2.5f);
        EXPECT_EQ(cams[i].width, 800);
        EXPECT_EQ(cams[i].height, 600);
    }
    EXPECT_EQ(cams[0].eye, glm::vec3(10.0f, 2000.0f, 3000.5f));
    EXPECT_EQ(cams[0].target, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(cams[1].zoom, 1.2346f, 1e-6f);
    EXPECT_EQ(cams[1].pan, glm::vec3(1.5f, -2.25f, 3.0f));
    // Perspective cameras keep the constructor's side, zoom and pans;
    // orthographic ones its eye, target and field of view.
    EXPECT_EQ(cams[0].pan, glm::vec3(0.0f));
    EXPECT_EQ(cams[1].eye, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(cams[1].fov, 30.0f);
}

TEST(ProjectCameras, ForeignAttributesFlagsAndRepeatedChildren)
{
    wxXmlDocument doc;
    // The first camera carries attributes that belong to the other type, and they are ignored: the
    // zoom stays 1 despite the 9, and the offset leaves the pan at zero. stereo 2 and dir 7 show
    // that a number other than 0 counts as true. Of two offsets the last one wins, (2, 3, 4).
    const wxXmlNode* n = parse(doc, "<cameras activeCamera='1' vertExagg='1.5'>"
                                    "<camera name='p' ID='400' dir='0' zoom='9' stereo='2' fov='45'>"
                                    "<offset x='5' y='5' z='5'/><position x='1' y='2' z='3'/></camera>"
                                    "<camera name='o' ID='100' dir='7' fov='80' stereo='0'>"
                                    "<position x='9' y='9' z='9'/><offset x='1' y='1' z='1'/>"
                                    "<offset x='2' y='3' z='4'/></camera></cameras>");
    std::vector<COGLCamera> cams;
    int active = 0;
    float exagg = 0.0f;
    CFileIO::readCameras(n, 10, 10, cams, active, exagg);
    ASSERT_EQ(cams.size(), 2u);
    EXPECT_TRUE(cams[0].anaglyph);
    EXPECT_TRUE(cams[0].firstSide);
    EXPECT_FLOAT_EQ(cams[0].zoom, 1.0f);
    EXPECT_EQ(cams[0].pan, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(cams[0].fov, 45.0f);
    EXPECT_EQ(cams[0].eye, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(cams[1].firstSide);
    EXPECT_FALSE(cams[1].anaglyph);
    EXPECT_FLOAT_EQ(cams[1].fov, 30.0f);
    EXPECT_EQ(cams[1].eye, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(cams[1].pan, glm::vec3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(active, 1);
}

TEST(ProjectCameras, BadActiveIndexAndExaggerationFallBack)
{
    struct Case
    {
        const char* attrs;
        int active;
        float exagg;
    };
    // An index outside the two cameras falls back to 0. For the exaggeration, zero, negative and
    // non-finite values, 1e30 and 0.001 fall back to 1, while 0.5 passes, so the lower bound lies
    // somewhere between 0.001 and 0.5.
    for (const Case& c : {Case{"activeCamera='5' vertExagg='0'", 0, 1.0f},
                          Case{"activeCamera='-1' vertExagg='-2'", 0, 1.0f},
                          Case{"activeCamera='x' vertExagg='nan'", 0, 1.0f}, Case{"", 0, 1.0f},
                          Case{"activeCamera='0' vertExagg='inf'", 0, 1.0f},
                          Case{"activeCamera='0' vertExagg='1e30'", 0, 1.0f},
                          Case{"activeCamera='0' vertExagg='0.001'", 0, 1.0f},
                          Case{"activeCamera='1' vertExagg='0.5'", 1, 0.5f}})
    {
        wxXmlDocument doc;
        const wxXmlNode* n = parse(doc, std::string("<cameras ") + c.attrs +
                                            "><camera name='a' ID='100'/><camera name='b' ID='200'/></cameras>");
        std::vector<COGLCamera> cams;
        int active = -7;
        float exagg = -7.0f;
        CFileIO::readCameras(n, 10, 10, cams, active, exagg);
        EXPECT_EQ(active, c.active) << c.attrs;
        EXPECT_FLOAT_EQ(exagg, c.exagg) << c.attrs;
        EXPECT_FLOAT_EQ(cams[1].exaggeration, c.exagg) << c.attrs;
    }
    wxXmlDocument doc;
    // An empty list clears the three cameras handed in, and the active index goes to 0 instead of
    // keeping 2, although no camera stands behind it.
    std::vector<COGLCamera> cams(3);
    int active = 2;
    float exagg = 0.0f;
    CFileIO::readCameras(parse(doc, "<cameras activeCamera='0' vertExagg='2'/>"), 10, 10, cams, active, exagg);
    EXPECT_TRUE(cams.empty());
    EXPECT_EQ(active, 0);
}

TEST(ProjectLights, WrittenAndReadBack)
{
    // The values are chosen so that writing changes them: 1.23456 has more than the three decimals
    // of the multiplier, and 0.125 more than the two of a colour. The attributes not set here show
    // the defaults of ProjectLight.
    ProjectLight l;
    l.name = "Sun";
    l.active = false;
    l.position = glm::vec4(0.0f, 5000.0f, 0.0f, 1.0f);
    l.diffuse = glm::vec4(0.125f, 1.0f, 1.0f, 0.0f);
    l.multiplier = 1.23456;
    const std::string text = xmlText(CFileIO::writeLights({l}));
    EXPECT_EQ(text, "<lights>\n"
                    "  <light name=\"Sun\" active=\"0\" directional=\"1\" multiplier=\"1.235\" constatt=\"1.000\" "
                    "linatt=\"0.200\" quadatt=\"0.200\">\n"
                    "    <position x=\"0.00\" y=\"5000.00\" z=\"0.00\"/>\n"
                    "    <target x=\"0.00\" y=\"0.00\" z=\"0.00\"/>\n"
                    "    <diffuse x=\"0.13\" y=\"1.00\" z=\"1.00\"/>\n"
                    "    <ambient x=\"0.10\" y=\"0.10\" z=\"0.10\"/>\n"
                    "  </light>\n"
                    "</lights>\n");
    wxXmlDocument doc;
    doc.SetRoot(CFileIO::writeLights({l, ProjectLight()}));
    std::vector<ProjectLight> read(5);
    CFileIO::readLights(doc.GetRoot(), read);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "Sun");
    EXPECT_FALSE(read[0].active);
    EXPECT_TRUE(read[0].directional);
    EXPECT_DOUBLE_EQ(read[0].multiplier, 1.235);
    EXPECT_EQ(read[0].position, glm::vec4(0.0f, 5000.0f, 0.0f, 1.0f));
    // The file has no fourth component, so the 0 given to diffuse comes back as 1; red comes back
    // as the written 0.13 and not as 0.125.
    EXPECT_EQ(read[0].diffuse, glm::vec4(0.13f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(read[1].diffuse, glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST(ProjectLights, MissingChildrenKeepDefaultsAndEmptyListStaysEmpty)
{
    wxXmlDocument doc;
    const wxXmlNode* n = parse(doc, "<lights><light name='a' active='5' directional='0'>"
                                    "<position x='1' y='2' z='3'/><position x='4' y='5' z='6'/></light></lights>");
    std::vector<ProjectLight> lights;
    CFileIO::readLights(n, lights);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_TRUE(lights[0].active);
    EXPECT_FALSE(lights[0].directional);
    EXPECT_EQ(lights[0].position, glm::vec4(4.0f, 5.0f, 6.0f, 1.0f));
    EXPECT_EQ(lights[0].target, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(lights[0].ambient, glm::vec4(0.1f, 0.1f, 0.1f, 0.1f));

    wxXmlDocument empty;
    CFileIO::readLights(parse(empty, "<lights/>"), lights);
    EXPECT_TRUE(lights.empty());
}

TEST(ProjectCoordGrid, WrittenInTheFileFormatAndReadBack)
{
    CConfiguration config(wxFileName::GetTempDir() + wxS("/"));
    config.renderGrid = true;
    config.applyAll = false;
    config.fontSize = 12;
    config.fontDecPlac = 2;
    config.showFontX = true;
    config.showFontY = false;
    config.showFontZ = true;
    // Six different numbers, so a swapped pair of attributes shows. The attribute joins the two
    // axes: fontXPosY is xy and fontZPosX is zx.
    config.fontXPosY = 1;
    config.fontXPosZ = 2;
    config.fontYPosX = 3;
    config.fontYPosZ = 4;
    config.fontZPosX = 5;
    config.fontZPosY = 6;
    config.fontCol = wxS("rgb(255, 128, 0)");
    ProjectCoordGrid grid;
    // Only this colour leaves its default, so the flags read back can tell a changed colour from
    // white read over white.
    grid.xyColour = wxColour(10, 20, 30);
    const std::string text = xmlText(CFileIO::writeGizmos(config, grid));
    EXPECT_EQ(text, "<gizmos>\n"
                    "  <grid_gizmo render=\"true\" applyAll=\"false\">\n"
                    "    <font size=\"12\" decPl=\"2\">\n"
                    "      <render x=\"true\" y=\"false\" z=\"true\"/>\n"
                    "      <position xy=\"1\" xz=\"2\" yx=\"3\" yz=\"4\" zx=\"5\" zy=\"6\"/>\n"
                    "      <colour r=\"255\" g=\"128\" b=\"0\"/>\n"
                    "    </font>\n"
                    "    <colourXY r=\"10\" g=\"20\" b=\"30\"/>\n"
                    "    <colourXZ r=\"255\" g=\"255\" b=\"255\"/>\n"
                    "    <colourYZ r=\"255\" g=\"255\" b=\"255\"/>\n"
                    "    <spacing x=\"100\" y=\"100\" z=\"100\"/>\n"
                    "    <orientation xy=\"0\" yz=\"1\" xz=\"0\"/>\n"
                    "    <maxValues x=\"1000.00\" y=\"1000.00\" z=\"-1000.00\"/>\n"
                    "    <minValues x=\"-1000.00\" y=\"-1000.00\" z=\"1000.00\"/>\n"
                    "  </grid_gizmo>\n"
                    "</gizmos>\n");

    wxXmlDocument doc;
    doc.SetRoot(CFileIO::writeGizmos(config, grid));
    CConfiguration other(wxFileName::GetTempDir() + wxS("/"));
    other.fontCol = wxS("rgb(1, 1, 1)");
    ProjectCoordGrid read;
    read.maxValues[0] = 5.0;
    ASSERT_TRUE(CFileIO::readGizmos(doc.GetRoot(), other, read));
    EXPECT_TRUE(other.renderGrid);
    EXPECT_EQ(other.fontSize, 12);
    EXPECT_EQ(other.fontDecPlac, 2);
    EXPECT_TRUE(other.showFontX && !other.showFontY && other.showFontZ);
    EXPECT_EQ(other.fontZPosY, 6);
    EXPECT_EQ(other.fontYPosX, 3);
    EXPECT_EQ(other.fontCol, wxS("rgb(255, 128, 0)"));
    EXPECT_EQ(read.xyColour, wxColour(10, 20, 30));
    EXPECT_TRUE(read.xyColourChanged);
    EXPECT_FALSE(read.xzColourChanged);
    EXPECT_DOUBLE_EQ(read.maxValues[0], 1000.0);
    // Index 1 is the yz plane; the array follows the order xy, yz, xz that the attributes have in
    // the file.
    EXPECT_EQ(read.planePositions[1], 1);
}

TEST(ProjectCoordGrid, StrictFlagsLowBytesAndSpacingBelowOne)
{
    CConfiguration config(wxFileName::GetTempDir() + wxS("/"));
    config.renderGrid = true;
    config.showFontX = true;
    wxXmlDocument doc;
    // Unlike the number flags of cameras and lights, these are true only for the exact word true,
    // so TRUE and 1 give false. applyAll is missing here and is expected to be false as well.
    const wxXmlNode* n = parse(doc, "<gizmos><other/><grid_gizmo render='TRUE'>"
                                    "<font><render x='1' y='true'/></font>"
                                    "<colourYZ r='300' g='-1' b='7'/>"
                                    "<spacing x='0' y='-5' z='250'/>"
                                    "<orientation xy='7' yz='2' xz='3'/></grid_gizmo></gizmos>");
    ProjectCoordGrid grid;
    grid.spacing[0] = 50;
    ASSERT_TRUE(CFileIO::readGizmos(n, config, grid));
    EXPECT_FALSE(config.renderGrid);
    EXPECT_FALSE(config.applyAll);
    EXPECT_FALSE(config.showFontX);
    EXPECT_TRUE(config.showFontY);
    // Only the low eight bits of a colour part count: 300 - 256 = 44, and -1 gives 255.
    EXPECT_EQ(grid.yzColour, wxColour(44, 255, 7));
    EXPECT_TRUE(grid.yzColourChanged);
    // Spacings below 1 are not taken over: 0 leaves the 50 set above and -5 the default 100.
    EXPECT_EQ(grid.spacing[0], 50);
    EXPECT_EQ(grid.spacing[1], 100);
    EXPECT_EQ(grid.spacing[2], 250);
    // Handed on as read; the grid ignores a choice outside 0..3.
    EXPECT_EQ(grid.planePositions[0], 7);
    EXPECT_EQ(grid.planePositions[1], 2);

    wxXmlDocument none;
    ProjectCoordGrid untouched;
    EXPECT_FALSE(CFileIO::readGizmos(parse(none, "<gizmos><grid/></gizmos>"), config, untouched));
}

TEST(ProjectPerspectives, AppliedOnlyWhenAllThreeAreThere)
{
    struct Case
    {
        const char* xml;
        bool applied;
    };
    // An empty data attribute counts as missing, so the third case is refused like the fourth,
    // which has no borehole_view. The second case shows that the last main wins, a over x, and
    // that unknown children do no harm.
    for (const Case& c :
         {Case{"<perspectives><main data='a'/><borehole_view data='b'/><crsec_view data='c'/></perspectives>", true},
          Case{"<perspectives><main data='x'/><main data='a'/><borehole_view data='b'/><crsec_view data='c'/>"
               "<extra data='q'/></perspectives>",
               true},
          Case{"<perspectives><main data='a'/><borehole_view data=''/><crsec_view data='c'/></perspectives>", false},
          Case{"<perspectives><main data='a'/><crsec_view data='c'/></perspectives>", false}})
    {
        wxXmlDocument doc;
        // The three start as old, so a partial result shows: a refused set must leave them
        // untouched, even when main was readable.
        wxString m = wxS("old"), b = wxS("old"), s = wxS("old");
        EXPECT_EQ(CFileIO::readPerspectives(parse(doc, c.xml), m, b, s), c.applied) << c.xml;
        EXPECT_EQ(m, c.applied ? wxS("a") : wxS("old"));
        EXPECT_EQ(s, c.applied ? wxS("c") : wxS("old"));
    }
}

TEST(ProjectDocumentWrite, ReplacesTheFileOnlyAfterACompleteWrite)
{
    // CreateTempFileName gives a free name but also creates a file there, which has to go before a
    // folder can take the name.
    const wxString dir = wxFileName::CreateTempFileName(wxS("orvex_docwrite"));
    wxRemoveFile(dir);
    ASSERT_TRUE(wxMkdir(dir));
    const wxString path = dir + wxS("/x.orvw");
    {
        std::ofstream(toUtf8(path)) << "old";
    }
    wxXmlDocument doc;
    doc.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("project")));
    ASSERT_TRUE(CFileIO::writeDocument(doc, path));
    std::stringstream ss;
    ss << std::ifstream(toUtf8(path)).rdbuf();
    EXPECT_EQ(ss.str(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project/>\n");

    // A directory in the way: the write fails and nothing is left behind.
    const wxString blocked = dir + wxS("/y.orvw");
    ASSERT_TRUE(wxMkdir(blocked));
    EXPECT_FALSE(CFileIO::writeDocument(doc, blocked));
    EXPECT_TRUE(wxDirExists(blocked));
    wxArrayString files;
    wxDir::GetAllFiles(dir, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    // Only x.orvw is left: the blocked path is a folder and not counted, and a temporary file left
    // by the failed write would make it two.
    EXPECT_EQ(files.size(), 1u);
    EXPECT_FALSE(CFileIO::writeDocument(doc, dir + wxS("/missing/z.orvw")));
    EXPECT_EQ(CFileIO::dataFolderOf(wxS("/data/work/basin.orvw")), wxS("/data/work/basin"));
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
}
