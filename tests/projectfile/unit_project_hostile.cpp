// Project files facing hostile input: documents nested or sized like no
// project file are refused by the byte pass before any XML tree is built,
// nothing ever waits on a FIFO, relative source paths are found next to the
// project file, and names holding control characters survive a save and an
// open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

#include "../model/TSurfFixtures.h"
#include "../support/TestLog.h"
#include "model/CGrid.h"
#include "FileProject.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/files/XmlBytePass.h"
#include "projectfile/CFileIO.h"

namespace fs = std::filesystem;

namespace
{
wxString wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string fixture(const std::string& name)
{
    return std::string(ORVEX_TEST_DATA_DIR) + "/hostile/" + name;
}

std::string nested(int depth)
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project name=\"deep\">";
    s.reserve(s.size() + static_cast<size_t>(depth) * 7);
    for (int i = 0; i < depth; ++i)
        s += "<a>";
    for (int i = 0; i < depth; ++i)
        s += "</a>";
    return s + "</project>\n";
}

// One TSurf object with a single triangle.
std::string tsurfObject(const std::string& name)
{
    return "GOCAD TSurf 1\nHEADER {\nname:" + name +
           "\n}\nTFACE\nVRTX 1 0 0 0\nVRTX 2 1 0 0\nVRTX 3 0 0 1\nTRGL 1 2 3\nEND\n";
}
} // namespace

TEST(XmlBytePass, RefusesDepthLongTokensDeclarationsAndOtherEncodings)
{
    struct Case
    {
        std::string xml;
        const char* refusal;  // nullptr: passes
    };
    const std::string big(XmlBytePass::kMaxToken + 1, 'x');
    const std::string fits(XmlBytePass::kMaxToken - 16, 'x');
    std::string atLimit = "<r>", overLimit = "<r>";
    for (int i = 1; i < XmlBytePass::kMaxDepth; ++i)
        atLimit += "<a>";
    for (int i = 0; i < XmlBytePass::kMaxDepth; ++i)
        overLimit += "<a>";
    // Empty-element tags, closed elements and markup that is no element do
    // not nest.
    std::string flat;
    for (int i = 0; i < 500; ++i)
        flat += "<a/><b></b><!-- <c> --><![CDATA[<d>]]><?pi <e>?>";
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>\n<r a=\"1\"><b/><c x='>'/></r>", nullptr},
        {atLimit, nullptr},
        {overLimit, "nested deeper than 256 elements"},
        // Empty-element tags, closed elements and markup that is no element
        // do not nest.
        {"<r>" + flat + "</r>", nullptr},
        {"<r a=\"" + fits + "\"/>", nullptr},
        {"<r a=\"" + big + "\"/>", "single token longer than"},
        {"<r>" + big + "</r>", "single token longer than"},
        {"<r><!--" + big + "--></r>", "single token longer than"},
        {"<r>" + big, "single token longer than"},
        {"<!DOCTYPE r [<!ENTITY a \"aa\">]><r>&a;</r>", "document type"},
        {std::string("<r>\0</r>", 8), "NUL byte"},
        {"\xFF\xFE<\0r\0/\0>\0", "not UTF-8"},
    };
    for (const Case& c : cases)
    {
        std::string reason;
        const bool passed = XmlBytePass::check(c.xml, reason);
        EXPECT_EQ(passed, c.refusal == nullptr) << c.xml.substr(0, 80) << " " << reason;
        if (c.refusal)
        {
            EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
        }
    }
}

TEST(ProjectHostile, DeepOrHugeDocumentsAreRefusedBeforeTheyAreParsed)
{
    const std::string dir = tsurf_fixtures::freshDir("deep");
    const std::string huge = dir + "/huge.orvw";
    const std::string bomb = dir + "/bomb.orvw";
    // 140,000 levels overflowed the stack when the XML tree was destroyed; a
    // 4 MB attribute took the parser half a minute.
    writeText(bomb, nested(140000));
    writeText(huge, "<?xml version=\"1.0\"?>\n<project name=\"" + std::string(4u << 20, 'n') + "\"/>\n");
    const struct
    {
        std::string path;
        const char* why;
    } cases[] = {
        {bomb, "nested deeper than 256 elements"},
        {fixture("deep_project.orvw"), "nested deeper than 256 elements"},
        {huge, "single token longer than 1048576 bytes"},
        {fixture("doctype_project.orvw"), "document type"},
    };
    for (const auto& c : cases)
    {
        TestLog::instance().clear();
        FileProject p;
        EXPECT_FALSE(p.load(wx(c.path))) << c.path;
        EXPECT_TRUE(TestLog::instance().contains("could not be opened: it ")) << c.path;
        EXPECT_TRUE(TestLog::instance().contains(c.why)) << TestLog::instance().dump();
        EXPECT_EQ(p.name, "untitled");
    }
}

TEST(ProjectHostile, FifosAndDevicesAreNeverWaitedOn)
{
    const std::string dir = tsurf_fixtures::freshDir("fifo");
    // A project file that is a FIFO, and a project whose surface and grid
    // paths name FIFOs or a device: the project opens without them.
    ASSERT_EQ(::mkfifo((dir + "/pipe.orvw").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir + "/pipe.ts").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir + "/pipe.asc").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir + "/zero.ts").c_str()), 0);
    TestLog::instance().clear();
    FileProject p;
    EXPECT_FALSE(p.load(wx(dir + "/pipe.orvw")));
    EXPECT_TRUE(TestLog::instance().contains("it is not a regular file")) << TestLog::instance().dump();

    const std::string surface = tsurf_fixtures::writeFile("fifo_ok.ts", tsurf_fixtures::twoObjects(false));
    writeText(dir + "/p.orvw", "<?xml version=\"1.0\"?>\n<project name=\"p\"><meshes>"
                               "<grid filepath=\"" + dir + "/pipe.asc\"/>"
                               "<tri filepath=\"" + dir + "/pipe.ts\"/>"
                               "<tri filepath=\"" + dir + "/zero.ts\"/>"
                               "<tri filepath=\"" + surface + "\"/></meshes></project>");
    TestLog::instance().clear();
    ASSERT_TRUE(p.load(wx(dir + "/p.orvw")));
    EXPECT_EQ(p.objects.getMeshCount(), 1);
    EXPECT_EQ(p.objects.getGridCount(), 0);
    EXPECT_TRUE(TestLog::instance().contains("The TSurf file " + dir + "/pipe.ts could not be read: it is not a regular file"))
        << TestLog::instance().dump();
    EXPECT_TRUE(TestLog::instance().contains("zero.ts could not be read: it is not a regular file"));
    EXPECT_TRUE(TestLog::instance().contains("pipe.asc: it is not a regular file"));

    // The OBJ and text readers (sphere model, shader sources) alike.
    CFileIO io;
    std::vector<float> v, t;
    std::vector<CTriangle> tris;
    wxString text = "kept";
    EXPECT_FALSE(io.loadOBJ(wx(dir + "/pipe.ts"), v, t, tris));
    EXPECT_FALSE(io.readTextFile(wx(dir + "/pipe.ts"), text));
    EXPECT_FALSE(io.readTextFile(wx(dir + "/zero.ts"), text));
    EXPECT_EQ(text, "kept");
}

TEST(ProjectHostile, RelativeSourcePathsAreFoundNextToTheProjectFile)
{
    const std::string dir = tsurf_fixtures::freshDir("relative");
    fs::create_directories(dir + "/project/surfaces");
    fs::create_directories(dir + "/shared");
    writeText(dir + "/project/surfaces/top.ts", tsurf_fixtures::twoObjects(false));
    writeText(dir + "/shared/heights.asc", "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n3 4\n");
    writeText(dir + "/project/p.orvw", "<?xml version=\"1.0\"?>\n<project name=\"p\"><meshes>"
                                       "<grid filepath=\"../shared/heights.asc\"/>"
                                       "<tri filepath=\"surfaces/top.ts\"/>"
                                       "<tri filepath=\"" + dir + "/project/surfaces/top.ts\"/>"
                                       "</meshes></project>");
    // The working folder is anywhere but the project's folder.
    ASSERT_NE(fs::current_path(), fs::path(dir + "/project"));
    FileProject p;
    ASSERT_TRUE(p.load(wx(dir + "/project/p.orvw")));
    ASSERT_EQ(p.objects.getGridCount(), 1);
    ASSERT_EQ(p.objects.getMeshCount(), 2);
    EXPECT_EQ(fs::path(p.objects.getMesh(0)->filePath), fs::path(dir + "/project/surfaces/top.ts"));
    EXPECT_EQ(fs::weakly_canonical(p.objects.getGrid(0)->filePath), fs::path(dir + "/shared/heights.asc"));
    EXPECT_EQ(p.objects.getMesh(1)->filePath, dir + "/project/surfaces/top.ts");
}

TEST(ProjectHostile, NamesWithControlCharactersSurviveSaveAndOpen)
{
    const std::string dir = tsurf_fixtures::freshDir("control");
    // One object per byte 0x00-0x1F and 0x7F (line feed and carriage return
    // end a TSurf line, so those two come from a rename below).
    std::string file;
    std::vector<std::string> names;
    for (int b = 0; b <= 0x7F; ++b)
    {
        if ((b > 0x1F && b != 0x7F) || b == '\n' || b == '\r')
            continue;
        names.push_back(std::string("L") + static_cast<char>(b) + "x");
        file += tsurfObject(names.back());
    }
    const std::string surface = dir + "/names.ts";
    writeText(surface, file);

    FileProject first;
    ASSERT_EQ(first.importMesh(wx(surface), false, true), 0);
    CTriangleMesh* mesh = first.objects.getMesh(0);
    ASSERT_EQ(mesh->layers.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        ASSERT_EQ(mesh->layers[i]->name, names[i]) << i;
        mesh->layers[i]->setColour(static_cast<int>(i * 7), 100, 200);
    }
    mesh->name = std::string("two\nlines\r\tand\x01more", 19);
    ASSERT_TRUE(first.save(wx(dir + "/p.orvw")));

    // The document holds no character XML 1.0 forbids, and the reader takes it.
    for (unsigned char c : tsurf_fixtures::readAll(dir + "/p.orvw"))
        EXPECT_FALSE(c < 0x20 && c != '\t' && c != '\n' && c != '\r') << int(c);
    FileProject second;
    ASSERT_TRUE(second.load(wx(dir + "/p.orvw")));
    ASSERT_EQ(second.objects.getMeshCount(), 1);
    const CTriangleMesh* back = second.objects.getMesh(0);
    ASSERT_EQ(back->layers.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(back->layers[i]->name, names[i]) << i;
        EXPECT_EQ(back->layers[i]->colour[0], static_cast<int>(i * 7)) << i;
    }
    // Tab, line feed and carriage return are legal XML and kept; the
    // control byte is stored as "?".
    EXPECT_EQ(back->name, "two\nlines\r\tand?more");
}
