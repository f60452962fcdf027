// The borehole file: the writer's exact bytes, the tolerant reader, the safe
// file names and the folder the files live in.
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "BoreholeFixtures.h"
#include "TSurfFixtures.h"
#include "model/BoreholeFile.h"
#include "model/CProject.h"
#include "model/SafeFileName.h"
#include "model/TextDecode.h"

using namespace borehole_fixtures;
namespace fs = std::filesystem;

namespace
{
// Binary mode keeps "\r\n" as two bytes on every platform, which the byte-exact checks need. A
// file that can't be opened reads as an empty string.
std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces an existing file. Binary mode keeps the bytes exactly as given.
void spit(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// A fresh "Boreholes" folder of this test.
std::string freshFolder(const std::string& name)
{
    // The whole parent folder goes first, so files of an earlier run can't affect the result. Each
    // test therefore needs a name of its own: two tests sharing one would delete each other's
    // files.
    const fs::path folder = tsurf_fixtures::scratchDir() / name / "Boreholes";
    fs::remove_all(folder.parent_path());
    fs::create_directories(folder);
    return folder.string();
}

// The text goes in as pointer and length, so the parser can't count on a terminator that belongs
// to the text. The units point at layers and grids owned by the project, so the project must
// outlive the returned borehole.
std::unique_ptr<CBorehole> parse(const std::string& text, const CProject& project)
{
    auto b = std::make_unique<CBorehole>();
    BoreholeFile::parse(text.data(), text.size(), project, *b);
    return b;
}
} // namespace

// The expected text is put together by hand, so a change of format can't slip through by changing
// writer and reader alike. Each line starts with the unit's index. A unit is a name line, its top
// point, six quad corners and then any number of points.
TEST(BoreholeFile, WriterBytes)
{
    CProject project;
    CTriangleLayer* top = addFlatMesh(project.objects, "Top", 100.0f)->layers[0];
    CGrid* grid = addFlatGrid(project.objects, "Base %s%n", 10.0);
    CBorehole b;
    CBHUnit first;
    first.sourceLayer = top;
    // Two decimals are written with rounding: 1.257 becomes "1.26" and -2.5 becomes "-2.50".
    first.topPoint = {1.257f, 100.0f, -2.5f};
    // The small negative y rounds to zero but keeps its sign, so "-0.00" is expected in each
    // corner line.
    for (int k = 0; k < 6; ++k)
        first.quad[k] = glm::vec3(static_cast<float>(k), -0.001f, 0.0f);
    // 1234567 is below 2^24, so a float holds it exactly and the large value must appear in full,
    // without an exponent.
    first.points = {{1.0f, 2.0f, 3.0f}, {-4.5f, 5.75f, 1234567.0f}};
    CBHUnit second;
    second.sourceGrid = grid;   // a name like a format is written as it is
    second.topPoint = {0.0f, 10.0f, 0.0f};
    CBHUnit third;   // no source
    b.addUnit(first);
    b.addUnit(second);
    b.addUnit(third);

    std::string expected = "0 Top\r\n0 1.26 100.00 -2.50\r\n";
    for (int k = 0; k < 6; ++k)
        expected += "0 " + std::to_string(k) + ".00 -0.00 0.00\r\n";
    expected += "0 1.00 2.00 3.00\r\n0 -4.50 5.75 1234567.00\r\n";
    expected += "1 Base %s%n\r\n1 0.00 10.00 0.00\r\n";
    for (int k = 0; k < 6; ++k)
        expected += "1 0.00 0.00 0.00\r\n";
    // A unit without a source still gets its name line: index, blank, empty name. The blank stays
    // before the line end.
    expected += "2 \r\n2 0.00 0.00 0.00\r\n";
    for (int k = 0; k < 6; ++k)
        expected += "2 0.00 0.00 0.00\r\n";
    // No line end follows "EOF", and a borehole without units is that word alone.
    expected += "EOF";
    EXPECT_EQ(BoreholeFile::format(b), expected);
    EXPECT_EQ(BoreholeFile::format(CBorehole()), "EOF");
}

// Drills through real surfaces, writes, reads into a second borehole and compares the two unit by
// unit.
TEST(BoreholeFile, DrilledBoreholeComesBackAsWritten)
{
    CProject project;
    addMesh(project.objects, "file", {flatLayer("Top", 100.0f), flatLayer("Middle", 61.234f)});
    addFlatGrid(project.objects, "Grid", 20.0);
    // Ten more layers, so that units 10 and above have two-digit indices.
    for (int i = 0; i < 10; ++i)
        addFlatMesh(project.objects, "deep layer " + std::to_string(i), -10.0f - 5.0f * i);
    std::unique_ptr<CBorehole> drilled(makeBorehole("B", {3.0f, 1000.0f, -7.0f}, 0.0, 90.0, 200.0));
    ASSERT_TRUE(project.objects.drillBorehole(*drilled));
    // Two layers of the mesh, one grid and ten deep layers: 2 + 1 + 10 = 13.
    ASSERT_EQ(drilled->getUnitCount(), 13);

    const std::string folder = freshFolder("roundtrip");
    // Checked before writing, since otherwise the cleared flag below would prove nothing.
    ASSERT_TRUE(drilled->modified);
    ASSERT_TRUE(BoreholeFile::write(folder, *drilled));
    EXPECT_FALSE(drilled->modified);
    const std::string bytes = slurp(fs::path(folder) / "B.bhf");
    EXPECT_EQ(bytes.substr(bytes.size() - 5), "\r\nEOF");

    CBorehole read;
    // The file is found by the borehole's name, so it must be set before reading.
    read.name = "B";
    ASSERT_TRUE(BoreholeFile::read(folder, project, read));
    EXPECT_FALSE(read.modified);
    ASSERT_EQ(read.getUnitCount(), drilled->getUnitCount());
    // Sources are compared as pointers: the file holds only names, and the reader has to find the
    // same objects in the project again. Coordinates may differ by half of the last written
    // decimal, 0.005.
    for (int i = 0; i < read.getUnitCount(); ++i)
    {
        const CBHUnit& a = *drilled->getUnit(i);
        const CBHUnit& c = *read.getUnit(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(c.sourceLayer, a.sourceLayer);
        EXPECT_EQ(c.sourceGrid, a.sourceGrid);
        EXPECT_NEAR(c.topPoint.y, a.topPoint.y, 0.005f);
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(c.quad[k].y, a.quad[k].y, 0.005f);
        ASSERT_EQ(c.points.size(), a.points.size());
        for (size_t k = 0; k < c.points.size(); ++k)
            EXPECT_NEAR(c.points[k].z, a.points[k].z, 0.005f);
    }
    EXPECT_EQ(read.getUnit(1)->sourceLayer->name, "Middle");
    // The layer lies at 61.234, but the file holds "61.23", so the lost digit shows that the value
    // came from the file.
    EXPECT_FLOAT_EQ(read.getUnit(1)->topPoint.y, 61.23f);
    // The file has no line for the elevations, so they have to be worked out from the units read.
    // The deepest layer lies at -10 - 5 * 9 = -55.
    EXPECT_DOUBLE_EQ(read.topElevation, 100.0);
    EXPECT_NEAR(read.bottomElevation, -55.0, 1e-4);
}

TEST(BoreholeFile, ReaderToleratesWhatFilesHold)
{
    CProject project;
    // A layer and a grid share one name on purpose, for the lookup that must find both. "A"
    // belongs to a single layer.
    CTriangleLayer* layer = addFlatMesh(project.objects, "Shared", 1.0f)->layers[0];
    CGrid* grid = addFlatGrid(project.objects, "Shared", 1.0);
    addFlatMesh(project.objects, "A", 1.0f);

    // Line ends of every kind read alike; "EOF" may be missing.
    for (const std::string end : {"\r\n", "\n", "\r", "\r\n\r\n"})
    {
        // "Nothing" matches no object in the project. Its unit must still be kept, with its points
        // and without a source. The doubled line end also puts blank lines between the entries,
        // and these must not count as units or points.
        const std::string text = "0 A" + end + "0 1 2 3" + end + "1 Nothing" + end + "1 4 5 6" + end + "EOF";
        // Cutting three characters removes just "EOF" and leaves the last line end in place.
        for (const std::string& variant : {text, text.substr(0, text.size() - 3)})
        {
            auto b = parse(variant, project);
            ASSERT_EQ(b->getUnitCount(), 2);
            EXPECT_EQ(CBorehole::sourceName(*b->getUnit(0)), "A");
            EXPECT_EQ(b->getUnit(1)->sourceLayer, nullptr);
            EXPECT_EQ(b->getUnit(1)->sourceGrid, nullptr);
            EXPECT_FLOAT_EQ(b->getUnit(1)->topPoint.z, 6.0f);
        }
    }

    struct Case
    {
        const char* what;
        std::string text;
        int units;
        glm::vec3 top;
    };
    // A new index starts a new unit, whatever its value: "-3" followed by "-4" gives two. The
    // index is not used as a position or size, so 23 digits do no harm. Numbers are read up to the
    // first bad one and the rest stay 0: "1x 2 3" gives 1, 0, 0.
    const Case cases[] = {
        {"only EOF", "EOF", 0, {}},
        {"empty file", "", 0, {}},
        {"EOF ends the text", "0 A\n0 1 1 1\nEOF\n1 B\n1 2 2 2\n", 1, {1, 1, 1}},
        {"name line ends after the blank", "0 \n0 1 2 3\n", 1, {1, 2, 3}},
        {"name line without blank", "0\n0 1 2 3", 1, {1, 2, 3}},
        {"missing numbers read as 0", "0 A\n0 7\n0\n", 1, {7, 0, 0}},
        {"tabs and a plus sign", "0 A\n0 \t1.5\t+2  -3e1", 1, {1.5f, 2, -30}},
        {"not numbers", "0 A\n0 nan inf 1e999\n", 1, {0, 0, 0}},
        {"garbage after a number", "0 A\n0 1x 2 3\n", 1, {1, 0, 0}},
        {"huge index", "99999999999999999999999 A\n99999999999999999999999 1 2 3\n", 1, {1, 2, 3}},
        {"negative indices", "-3 A\n-3 1 2 3\n-4 B\n", 2, {1, 2, 3}},
        {"a count never sizes anything", "2147483647 A\n2147483647 5 5 5\n", 1, {5, 5, 5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto b = parse(c.text, project);
        ASSERT_EQ(b->getUnitCount(), c.units);
        if (c.units > 0)
        {
            EXPECT_EQ(b->getUnit(0)->topPoint, c.top);
            // No case has numbers beyond the top point, so corners that are missing from the text
            // have to be zero and the point list empty.
            for (const glm::vec3& corner : b->getUnit(0)->quad)
                EXPECT_EQ(corner, glm::vec3(0.0f));
            EXPECT_TRUE(b->getUnit(0)->points.empty());
        }
    }

    // A name carried by a grid and a layer gives both sources.
    auto shared = parse("0 Shared\n0 0 0 0\n", project);
    EXPECT_EQ(shared->getUnit(0)->sourceLayer, layer);
    EXPECT_EQ(shared->getUnit(0)->sourceGrid, grid);

    // Long point lists stay with their own unit.
    std::string longText = "0 A\n";
    // The first seven lines after the name are the top point and six corners, so 100000 lines are
    // left as points. The last has k = 7 + 100000 - 1 = 100006, the x checked below.
    for (int k = 0; k < 7 + 100000; ++k)
        longText += "0 " + std::to_string(k) + " 0 0\n";
    longText += "1 A\n1 0 0 0\n";
    // The top point of this unit is already written above, so six lines fill the quad and 72
    // remain.
    for (int k = 0; k < 6 + 72; ++k)
        longText += "1 1 1 1\n";
    auto many = parse(longText, project);
    ASSERT_EQ(many->getUnitCount(), 2);
    EXPECT_EQ(many->getUnit(0)->points.size(), 100000u);
    EXPECT_FLOAT_EQ(many->getUnit(0)->points.back().x, 100006.0f);
    EXPECT_EQ(many->getUnit(1)->points.size(), 72u);
}

TEST(BoreholeFile, NamesOutsideLatin1AndOldLatin1Files)
{
    CProject project;
    CTriangleLayer* latin = addFlatMesh(project.objects, "Kalkstein \xC3\xA9", 1.0f)->layers[0];
    CTriangleLayer* greek = addFlatMesh(project.objects, "\xCE\xA9-Horizont", 2.0f)->layers[0];
    // In Latin-1 this name would be the bytes C3 A9, which are also the UTF-8 form of "é". Written
    // that way it would come back as another name, so the encoder has to keep such text apart.
    CTriangleLayer* tricky = addFlatMesh(project.objects, "\xC3\x83\xC2\xA9", 3.0f)->layers[0];
    CBorehole b;
    for (CTriangleLayer* l : {latin, greek, tricky})
    {
        CBHUnit u;
        u.sourceLayer = l;
        b.addUnit(u);
    }
    const std::string bytes = BoreholeFile::format(b);
    // "é" as the single Latin-1 byte; the others as UTF-8.
    EXPECT_NE(bytes.find("0 Kalkstein \xE9\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("1 \xCE\xA9-Horizont\r\n"), std::string::npos);
    auto back = parse(bytes, project);
    ASSERT_EQ(back->getUnitCount(), 3);
    EXPECT_EQ(back->getUnit(0)->sourceLayer, latin);
    EXPECT_EQ(back->getUnit(1)->sourceLayer, greek);
    EXPECT_EQ(back->getUnit(2)->sourceLayer, tricky);
    // The euro sign has no Latin-1 byte, so plain, Latin-1 and UTF-8-only text each take the round
    // trip.
    for (const std::string& text : {std::string("plain"), std::string("\xC3\xA9t\xC3\xA9"), std::string("\xE2\x82\xAC")})
        EXPECT_EQ(decodeFileText(encodeFileText(text)), text);
}

TEST(BoreholeFile, SafeNamesAndFolders)
{
    struct Case
    {
        std::string name, safe;
    };
    // An escape is "%" and two upper-case hex digits of the byte. "a%2Fb" becomes "a%252Fb", since
    // it would otherwise read back as "a/b", while "%zz" can't be taken for an escape and stays.
    // The name with a NUL needs its length given, as a C string would end there.
    const Case cases[] = {
        {"BH 1", "BH 1"}, {"../x", "..%2Fx"}, {"a\\b", "a%5Cb"}, {".", "%2E"}, {"..", "%2E%2E"},
        {std::string("n\0ul", 4), "n%00ul"}, {"tab\there", "tab%09here"}, {"50%", "50%"}, {"..x", "..x"},
        // A "%" stays plain unless an escape could be read into it.
        {"a%2Fb", "a%252Fb"}, {"%2E", "%252E"}, {"%4", "%4"}, {"%zz", "%zz"}, {"%/", "%%2F"},
        {"Profile 50% off", "Profile 50% off"},
        // What FAT and exFAT refuse; what they take stays.
        {"BH3: deep?", "BH3%3A deep%3F"}, {"a\"b*c<d>e|f", "a%22b%2Ac%3Cd%3Ee%7Cf"},
        {"a%3Ab", "a%253Ab"}, {"%:", "%%3A"}, {"%3:", "%3%3A"},
        {"+,;=[]#&'!@^`{}~$ x. ", "+,;=[]#&'!@^`{}~$ x. "}, {"CON", "CON"}, {"S\xC3\xBC" "d", "S\xC3\xBC" "d"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(safeFileName(c.name), c.safe) << c.name;
        // The way back must give the exact name, so that no two of these names can share a file.
        EXPECT_EQ(nameOfSafeFileName(c.safe), c.name) << c.safe;
    }

    // Names that earlier versions wrote to one file, and long names: every
    // one gets a file name of its own that fits with an extension and never
    // leaves the folder.
    const std::string cjk = "\xE5\x9C\xB0";
    std::vector<std::string> names = {"a/b", "a%2Fb", ".", "%2E", "..", "%2E%2E", "back\\slash", "back%5Cslash",
                                      "%%2F", "%/", "%25", "%", "a:b", "a%3Ab", "a%253Ab", "?", "%3F"};
    // Each of these characters takes three bytes, so the names run from 210 to 600 bytes, and each
    // "/" grows to three when escaped. The pair with and without "x" differs only at the very end,
    // where a plain cut would make both the same.
    for (int n : {70, 74, 75, 76, 84, 200})
    {
        std::string longName;
        for (int k = 0; k < n; ++k)
            longName += cjk;
        names.push_back(longName);
        names.push_back(longName + "x");
        names.push_back(std::string(3 * n, '/'));
    }
    std::set<std::string> forms;
    for (const std::string& name : names)
    {
        const std::string form = safeFileName(name);
        // insert reports false for a form already in the set, that is, when two names would share
        // one file.
        EXPECT_TRUE(forms.insert(form).second) << name;
        EXPECT_LE(form.size(), kMaxSafeNameBytes) << name;
        EXPECT_EQ(form.find('/'), std::string::npos) << name;
        EXPECT_NE(form, ".");
        EXPECT_NE(form, "..");
        // A cut form ends in its mark and keeps whole characters.
        if (form.size() < name.size())
        {
            // Decoding leaves valid UTF-8 as it is but reads other bytes as Latin-1. A character
            // cut in half would therefore change the text here.
            EXPECT_EQ(decodeFileText(form), form) << name;
        }
    }

    // No byte gives a form that a stick refuses.
    for (int byte = 0; byte < 256; ++byte)
    {
        const std::string form = safeFileName("x" + std::string(1, static_cast<char>(byte)) + "y");
        // The NUL is appended separately because a literal passed as a C string would end at it.
        EXPECT_EQ(form.find_first_of(std::string("\"*:<>?|\\/\x7F") + std::string(1, '\0')), std::string::npos)
            << byte;
        // Without the cast, bytes from 0x80 up could be negative and fail the comparison.
        for (const char c : form)
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << byte;
    }

    // Where earlier versions put a file: never today's file of another name.
    EXPECT_EQ(earlierSafeFileNames("BH3: deep?"), (std::vector<std::string>{"BH3: deep?"}));
    // Older names come newest first, without today's own form, "a%3A%2541".
    EXPECT_EQ(earlierSafeFileNames("a:%41"), (std::vector<std::string>{"a:%2541", "a:%41"}));
    EXPECT_TRUE(earlierSafeFileNames("a%3Ab").empty());  // "a%3Ab" is today's file of "a:b"
    // No name is written as "a%41" today, since "A" needs no escape, so this older file can't be
    // mistaken for another borehole's.
    EXPECT_EQ(earlierSafeFileNames("a%41"), (std::vector<std::string>{"a%41"}));
    // Each naming, newest first: most names have one file name under all.
    using Forms = std::vector<std::string>;
    EXPECT_EQ(fileNameForms("B1"), (Forms{"B1", "B1", "B1", "B1", "B1"}));
    EXPECT_EQ(fileNameForms("BH3: deep?"), (Forms{"BH3%3A deep%3F", "BH3: deep?", "BH3: deep?", "BH3: deep?", "BH3: deep?"}));
    // The third form is also today's name for "a:/b", which is the kind of clash the list of
    // earlier names leaves out. The oldest naming has no form for this name and gives an empty
    // string.
    EXPECT_EQ(fileNameForms("a%3A/b"), (Forms{"a%253A%2Fb", "a%253A%2Fb", "a%3A%2Fb", "a%253A%2Fb", ""}));
    EXPECT_EQ(earlierSafeFileNames("50% off"), (std::vector<std::string>{"50%25 off"}));
    EXPECT_EQ(earlierSafeFileNames("back\\slash"), (std::vector<std::string>{"back\\slash"}));
    EXPECT_TRUE(earlierSafeFileNames("a%2Fb").empty());  // "a%2Fb" is today's file of "a/b"

    EXPECT_EQ(BoreholeFile::boreholesFolder("/data/basin.orvw", "basin"), "/data/basin/Boreholes");
    // The project name is escaped before it joins the path, so "../etc" stays a single folder name
    // beside the project file.
    EXPECT_EQ(BoreholeFile::boreholesFolder("/data/basin.orvw", "../etc"), "/data/..%2Fetc/Boreholes");
    EXPECT_EQ(BoreholeFile::boreholesFolder("", "basin"), "");
    // The check is on the direct parent, not on a common beginning: all three paths start with the
    // folder, but only the first file lies right in it. A closing slash on the folder makes no
    // difference.
    EXPECT_TRUE(isDirectlyInside("/a/Boreholes/x.bhf", "/a/Boreholes/"));
    EXPECT_FALSE(isDirectlyInside("/a/Boreholes/../x.bhf", "/a/Boreholes"));
    EXPECT_FALSE(isDirectlyInside("/a/Boreholes/sub/x.bhf", "/a/Boreholes"));
}

TEST(BoreholeFile, FilesStayInsideTheFolderAndFailuresKeepTheFlag)
{
    CProject project;
    const std::string folder = freshFolder("files");
    CBorehole b;
    b.name = "../x";
    CBHUnit u;
    u.topPoint = {1.0f, 2.0f, 3.0f};
    b.addUnit(u);
    ASSERT_TRUE(BoreholeFile::write(folder, b));
    EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / "..%2Fx.bhf"));
    // This is where the file would land if the name were used unescaped.
    EXPECT_FALSE(fs::exists(fs::path(folder).parent_path() / "x.bhf"));
    // Exactly one entry also means that writing leaves no helper file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    CBorehole again;
    again.name = "../x";
    ASSERT_TRUE(BoreholeFile::read(folder, project, again));
    EXPECT_EQ(again.getUnit(0)->topPoint, u.topPoint);
    BoreholeFile::remove(folder, again);
    EXPECT_FALSE(fs::exists(fs::path(folder) / "..%2Fx.bhf"));
    BoreholeFile::remove(folder, again);   // nothing left: nothing happens

    // A missing file: false, the borehole untouched.
    again.modified = true;
    EXPECT_FALSE(BoreholeFile::read(folder, project, again));
    EXPECT_EQ(again.getUnitCount(), 1);
    EXPECT_TRUE(again.modified);

    // A folder where the file should be: nothing written, the flag stays.
    CBorehole blocked;
    blocked.name = "blocked";
    fs::create_directory(fs::path(folder) / "blocked.bhf");
    EXPECT_FALSE(BoreholeFile::write(folder, blocked));
    EXPECT_TRUE(blocked.modified);
    EXPECT_TRUE(fs::is_directory(fs::path(folder) / "blocked.bhf"));
    // Removal is for regular files: a folder that carries the file's name stays, even an empty
    // one.
    BoreholeFile::remove(folder, blocked);
    EXPECT_TRUE(fs::is_directory(fs::path(folder) / "blocked.bhf"));
    // The empty folder is what boreholesFolder gives for a project without a path, so writing must
    // fail here too.
    EXPECT_FALSE(BoreholeFile::write("", blocked));

    // An old file is replaced as a whole.
    CBorehole replaced;
    replaced.name = "r";
    // Far longer than the new content, so any of the old bytes left behind would show after "EOF".
    spit(fs::path(folder) / "r.bhf", std::string(5000, 'x'));
    ASSERT_TRUE(BoreholeFile::write(folder, replaced));
    EXPECT_EQ(slurp(fs::path(folder) / "r.bhf"), "EOF");
}
