// Project files facing hostile input: documents nested or sized like no
// project file are refused by the byte pass before any XML tree is built,
// nothing ever waits on a FIFO, a borehole's or section's file is read only
// when it holds no more than the limit of such files and fits in the memory
// left, without a copy of it, and once however many objects name it,
// relative source paths are found next to the project file, and names
// holding control characters survive a save and an open.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/xml/xml.h>

#include "../model/TSurfFixtures.h"
#include "../support/ChildProcess.h"
#include "../support/TestLog.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "FileProject.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/MemoryBudget.h"
#include "model/files/XmlBytePass.h"
#include "projectfile/CFileIO.h"
#include "projectfile/CompanionFiles.h"
#include "projectfile/ProjectSnapshot.h"
#include "model/WxUtf8.h"

namespace fs = std::filesystem;

namespace
{
wxString wx(const std::string& s)
{
    return toWx(s);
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

// A borehole of one unit and a section of one unit of n points.
CBorehole* addBorehole(CProject& p, const std::string& name)
{
    auto* b = new CBorehole();
    b->name = name;
    CBHUnit unit;
    unit.topPoint = glm::vec3(1.0f, 10.0f, 2.0f);
    unit.points = {glm::vec3(1.0f, 10.0f, 2.0f), glm::vec3(1.0f, 0.0f, 2.0f)};
    b->addUnit(unit);
    p.objects.addBorehole(b);
    return b;
}

CCrossSection* addSection(CProject& p, const std::string& name, int n)
{
    auto* s = new CCrossSection();
    s->name = name;
    CCSUnit unit;
    for (int k = 0; k < n; ++k)
    {
        unit.sectionPoints.push_back(glm::vec3(k, 1.0f, 0.0f));
        unit.linePoints.push_back(glm::vec3(k, 2.0f, 0.0f));
    }
    s->units.push_back(std::move(unit));
    p.objects.addCrossSection(s);
    return s;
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
    wxString text = wxS("kept");
    EXPECT_FALSE(io.loadOBJ(wx(dir + "/pipe.ts"), v, t, tris));
    EXPECT_FALSE(io.readTextFile(wx(dir + "/pipe.ts"), text));
    EXPECT_FALSE(io.readTextFile(wx(dir + "/zero.ts"), text));
    EXPECT_EQ(text, wxS("kept"));

    // A FIFO and a device where a borehole's and a section's files go: they
    // are left out, and the user is told what stands there.
    {
        FileProject saved;
        addBorehole(saved, "BH");
        addBorehole(saved, "kept");
        addSection(saved, "S", 3);
        ASSERT_TRUE(saved.save(wx(dir + "/site.orvw")));
    }
    ASSERT_EQ(::unlink((dir + "/site/Boreholes/BH.bhf").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir + "/site/Boreholes/BH.bhf").c_str(), 0600), 0);
    ASSERT_EQ(::unlink((dir + "/site/CrossSections/S.csf").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir + "/site/CrossSections/S.csf").c_str()), 0);
    TestLog::instance().clear();
    ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
    ASSERT_EQ(p.objects.boreholes.size(), 1u);
    EXPECT_EQ(p.objects.boreholes[0]->name, "kept");
    EXPECT_TRUE(p.objects.crossSections.empty());
    EXPECT_TRUE(TestLog::instance().contains("The borehole \"BH\" is left out: its file \"" + dir +
                                             "/site/Boreholes/BH.bhf\" is no regular file: a FIFO (named pipe) "
                                             "stands there"))
        << TestLog::instance().dump();
    EXPECT_TRUE(TestLog::instance().contains("The cross section \"S\" is left out: its file \"" + dir +
                                             "/site/CrossSections/S.csf\" is no regular file: a device stands there"))
        << TestLog::instance().dump();
}

TEST(ProjectHostile, FilesOverTheLimitOrBeyondTheMemoryLeftAreLeftOutUnread)
{
    // Sparse files of 8 GB and 1 GB where a borehole's and a section's files
    // go, one of 1 GB where a save's journal goes, and one of 64 MB (within
    // the limit) where another borehole's file goes, opened in a process
    // whose address space has 2 GB to spare, on a machine with 200 MB of
    // memory left.
    const std::string dir = tsurf_fixtures::freshDir("huge_companions");
    {
        FileProject saved;
        addBorehole(saved, "huge");
        addBorehole(saved, "heavy");
        addBorehole(saved, "kept");
        addSection(saved, "vast", 3);
        addSection(saved, "small", 3);
        ASSERT_TRUE(saved.save(wx(dir + "/site.orvw")));
    }
    ASSERT_EQ(::truncate((dir + "/site/Boreholes/huge.bhf").c_str(), 8LL << 30), 0);
    ASSERT_EQ(::truncate((dir + "/site/Boreholes/heavy.bhf").c_str(), 64LL << 20), 0);
    ASSERT_EQ(::truncate((dir + "/site/CrossSections/vast.csf").c_str(), 1LL << 30), 0);
    writeText(dir + "/.site.orvw.journal", "");
    ASSERT_EQ(::truncate((dir + "/.site.orvw.journal").c_str(), 1LL << 30), 0);
    const ChildResult child = runInChild([&dir] {
        MemoryBudget::setAvailableSource([] { return std::uint64_t(200) << 20; });
        TestLog::instance().clear();
        FileProject p;
        if (!p.load(wx(dir + "/site.orvw")))
            return std::string("not opened");
        std::string out = std::to_string(p.objects.boreholes.size()) + " boreholes, " +
                          std::to_string(p.objects.crossSections.size()) + " sections\n";
        for (const char* text :
             {"The borehole \"huge\" is left out: its file",
              "huge.bhf\" cannot be read: it holds 8.0 GB, more than the 256 MB a file of a borehole or cross section "
              "may hold.",
              "The cross section \"vast\" is left out: its file",
              "vast.csf\" cannot be read: it holds 1.0 GB, more than the 256 MB a file of a borehole or cross "
              "section may hold.",
              "The borehole \"heavy\" is left out: its file",
              "heavy.bhf\" cannot be read: it holds 64 MB, which take about 320 MB of memory once read, and only 200 "
              "MB of memory is left, so it cannot be held."})
            if (!TestLog::instance().contains(text))
                out += std::string("no \"") + text + "\"\n";
        return out + TestLog::instance().dump();
    });
    ASSERT_TRUE(child.completed) << child.output;
    EXPECT_EQ(child.output.substr(0, child.output.find('\n')), "1 boreholes, 1 sections") << child.output;
    EXPECT_EQ(child.output.find("no \""), std::string::npos) << child.output;
    // None of the four was read.
    EXPECT_LT(child.peakIncreaseKb, 32 * 1024) << child.output;
}

TEST(ProjectHostile, AFileAtTheLimitIsReadWithoutBeingCopied)
{
    // A borehole's file of exactly the limit, one line of zeros (a sparse
    // file), is read, and a section's of 64 MB; files a byte longer than the
    // limit are refused from their size. Reading one takes its size once:
    // its one long line is not copied on its way into the object. (The
    // project file keeps no record of the files, as an earlier version's: a
    // file that differs from its record would be read twice.)
    const struct
    {
        bool boreholes;
        off_t size;
    } cases[] = {
        {true, static_cast<off_t>(CompanionFiles::kFileLimit)},
        {false, off_t(64) << 20},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.boreholes ? "boreholes" : "sections");
        const std::string dir = tsurf_fixtures::freshDir("limit_companions");
        {
            FileProject saved;
            for (const char* name : {"read", "over"})
                if (c.boreholes)
                    addBorehole(saved, name);
                else
                    addSection(saved, name, 3);
            ASSERT_TRUE(saved.save(wx(dir + "/site.orvw")));
        }
        std::string doc = tsurf_fixtures::readAll(dir + "/site.orvw");
        for (const char* attribute : {" fileSize=\"", " fileHash=\""})
            for (size_t at; (at = doc.find(attribute)) != std::string::npos;)
                doc.erase(at, doc.find('"', at + std::strlen(attribute)) + 1 - at);
        writeText(dir + "/site.orvw", doc);
        const std::string folder = dir + (c.boreholes ? "/site/Boreholes/" : "/site/CrossSections/");
        const char* extension = c.boreholes ? ".bhf" : ".csf";
        ASSERT_EQ(::truncate((folder + "read" + extension).c_str(), c.size), 0);
        ASSERT_EQ(::truncate((folder + "over" + extension).c_str(), static_cast<off_t>(CompanionFiles::kFileLimit) + 1),
                  0);
        const ChildResult child = runInChild([&] {
            // Whatever memory the machine has left: the process's own limit
            // bounds what it takes.
            MemoryBudget::setAvailableSource([] { return std::uint64_t(3) << 30; });
            TestLog::instance().clear();
            FileProject p;
            if (!p.load(wx(dir + "/site.orvw")))
                return std::string("not opened");
            std::string opened;
            for (const CBorehole* b : p.objects.boreholes)
                opened += b->name + " ";
            for (const CCrossSection* s : p.objects.crossSections)
                opened += s->name + " ";
            const std::string refusal = "over" + std::string(extension) +
                                        "\" cannot be read: it holds 268435457 bytes, more than the 268435456 bytes "
                                        "a file of a borehole or cross section may hold.";
            return opened + "\n" + (TestLog::instance().contains(refusal) ? "" : "no refusal\n") +
                   TestLog::instance().dump();
        });
        ASSERT_TRUE(child.completed) << child.output;
        EXPECT_EQ(child.output.substr(0, child.output.find('\n')), "read ") << child.output;
        EXPECT_EQ(child.output.find("no refusal"), std::string::npos) << child.output;
        EXPECT_LT(child.peakIncreaseKb, static_cast<long long>(c.size / 1024) * 3 / 2) << child.output;
    }
}

TEST(ProjectHostile, ObjectsThatNameOneFileShareOneRead)
{
    // An older project that names one borehole and one section a thousand
    // times each: one read of each file, which every object is built from.
    const std::string dir = tsurf_fixtures::freshDir("shared_companions");
    {
        FileProject saved;
        addBorehole(saved, "BH1");
        addSection(saved, "S1", 50);
        ASSERT_TRUE(saved.save(wx(dir + "/site.orvw")));
    }
    std::string doc = tsurf_fixtures::readAll(dir + "/site.orvw");
    for (const auto& [open, close] : {std::pair<std::string, std::string>{"<borehole ", "</borehole>"},
                                      {"<cross_section ", "</cross_section>"}})
    {
        const size_t from = doc.find(open);
        const size_t to = doc.find(close, from) + close.size();
        ASSERT_NE(from, std::string::npos);
        std::string element = doc.substr(from, to - from), many;
        for (int k = 0; k < 1000; ++k)
            many += element;
        doc.replace(from, to - from, many);
    }
    writeText(dir + "/site.orvw", doc);

    ProjectSnapshot::Snapshot snapshot;
    std::string reason;
    ASSERT_EQ(snapshot.read(dir + "/site.orvw", reason), ProjectSnapshot::Snapshot::Result::Read) << reason;
    const wxXmlNode* root = snapshot.document().GetRoot();
    int groups = 0;
    for (const wxXmlNode* group = root->GetChildren(); group; group = group->GetNext())
    {
        const std::vector<ProjectSnapshot::Companion>* files = snapshot.companionsOf(group);
        if (!files)
            continue;
        ++groups;
        ASSERT_EQ(files->size(), 1000u);
        ASSERT_TRUE(files->front().read);
        for (const ProjectSnapshot::Companion& f : *files)
            ASSERT_EQ(f.bytes.get(), files->front().bytes.get());
    }
    EXPECT_EQ(groups, 2);

    FileProject p;
    ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
    ASSERT_EQ(p.objects.boreholes.size(), 1000u);
    ASSERT_EQ(p.objects.crossSections.size(), 1000u);
    EXPECT_EQ(p.objects.crossSections.back()->units[0].sectionPoints.size(), 50u);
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
