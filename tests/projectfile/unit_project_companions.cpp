// The boreholes' and sections' own files through a project save and open:
// each case builds projects, saves them as a user would (Save, Save as,
// renames between saves, files moved by hand) and opens the result; what
// opens must be exactly what was saved last, unit for unit. Saves that
// cannot write every file fail as a whole, say why and leave the previous
// project as it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "../support/ChildProcess.h"
#include "../support/TestLog.h"
#include "ProjectFileFixtures.h"
#include "SaveFileState.h"
#include "model/BoreholeFile.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CCrossSectionFile.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/files/RegularFile.h"
#include "projectfile/CFileIO.h"
#include "model/WxUtf8.h"

namespace fs = std::filesystem;
using namespace projectfile_fixtures;
using tsurf_fixtures::writeFile;

namespace
{
// What a project holds, keyed "B name" (a borehole's units file text),
// "S name" (a section's) and "L name" (a layer of a surface).
using Contents = std::map<std::string, std::string>;

Contents contentsOf(const CProject& p)
{
    Contents c;
    for (const CBorehole* b : p.objects.boreholes)
        c["B " + b->name] = BoreholeFile::format(*b);
    for (const CCrossSection* s : p.objects.crossSections)
        c["S " + s->name] = CCrossSectionFile::format(*s);
    for (const CTriangleMesh* m : p.objects.meshes)
        for (const CTriangleLayer* l : m->layers)
            c["L " + l->name] = std::to_string(l->name.size());
    return c;
}

// A borehole at x with one unit whose points tell it apart (seed).
CBorehole* addBorehole(CProject& p, const std::string& name, float x, CTriangleLayer* source = nullptr)
{
    auto* b = new CBorehole();
    b->name = name;
    b->position = glm::vec3(x, 0.0f, 0.0f);
    CBHUnit unit;
    unit.sourceLayer = source;
    unit.topPoint = glm::vec3(x, 10.0f, 0.0f);
    for (int k = 0; k < 6; ++k)
        unit.quad[k] = glm::vec3(x + k, 10.0f - k, 0.0f);
    unit.points = {glm::vec3(x, 10.0f, 1.0f), glm::vec3(x, 0.0f, 1.0f)};
    b->addUnit(unit);
    p.objects.addBorehole(b);
    return b;
}

// A section with one unit of n section points.
CCrossSection* addSection(CProject& p, const std::string& name, int n, float shift = 0.0f)
{
    auto* s = new CCrossSection();
    s->name = name;
    CCSUnit unit;
    for (int k = 0; k < n; ++k)
    {
        unit.sectionPoints.push_back(glm::vec3(k + shift, 1.0f, 0.0f));
        unit.linePoints.push_back(glm::vec3(k, 2.0f, -shift));
    }
    s->units.push_back(std::move(unit));
    p.objects.addCrossSection(s);
    return s;
}

bool save(CProject& p, const std::string& path, wxString* reason = nullptr)
{
    wxString why;
    const bool ok = p.save(wx(path), &why);
    EXPECT_TRUE(ok) << path << ": " << why;
    if (reason)
        *reason = why;
    return ok;
}

std::vector<std::string> filesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// "site.orvw" with BH1 at x 150 and S1 of 4 points: the previous project of
// the failing saves. Answers its contents.
Contents savePrevious(const std::string& dir)
{
    FileProject p;
    addBorehole(p, "BH1", 150.0f);
    addSection(p, "S1", 4);
    save(p, dir + "/site.orvw");
    return contentsOf(p);
}

// The same project with other units, loaded from the previous one.
void changeOpened(FileProject& p, const std::string& dir)
{
    ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
    p.objects.boreholes[0]->modified = true;
    p.objects.boreholes[0]->getUnit(0)->topPoint.x = 999.0f;
    p.objects.crossSections[0]->units[0].sectionPoints.push_back(glm::vec3(77.0f, 1.0f, 0.0f));
    p.objects.crossSections[0]->modified = true;
}

// A failed save: false, a reason that holds each of the texts, nothing
// from it left in the data folder's subfolders.
void expectRefused(CProject& p, const std::string& path, const std::vector<std::string>& texts)
{
    wxString reason;
    EXPECT_FALSE(p.save(wx(path), &reason));
    for (const std::string& t : texts)
        EXPECT_NE(toUtf8(reason).find(t), std::string::npos) << "reason: " << reason << "\nexpected: " << t;
}

struct Case
{
    const char* what;
    // Builds, saves and changes files; answers the project file to open and
    // what it must hold.
    std::function<std::pair<std::string, Contents>(const std::string& dir)> run;
};

const std::string kCjk = "\xE5\x9C\xB0";  // one character of three bytes

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int k = 0; k < n; ++k)
        out += s;
    return out;
}

std::vector<Case> cases()
{
    return {
        {"save as over an older project writes the unchanged objects' files",
         [](const std::string& dir) {
             FileProject old;
             addBorehole(old, "BH1", 150.0f);
             addSection(old, "S1", 4);
             save(old, dir + "/site.orvw");
             FileProject other;
             addBorehole(other, "BH1", 120.0f);
             addSection(other, "S1", 20);
             save(other, dir + "/site_new.orvw");
             FileProject p;
             EXPECT_TRUE(p.load(wx(dir + "/site_new.orvw")));
             // The older project's files are none this project read: the
             // user is asked before they are replaced.
             int asked = 0;
             p.links.confirm = [&asked](const wxString&) { return ++asked > 0; };
             save(p, dir + "/site.orvw");
             EXPECT_EQ(asked, 1);
             return std::make_pair(dir + "/site.orvw", contentsOf(other));
         }},
        {"a section renamed onto a name an earlier rename left behind",
         [](const std::string& dir) {
             FileProject p;
             CCrossSection* a = addSection(p, "A", 4);
             CCrossSection* c = addSection(p, "C", 20, 0.5f);
             save(p, dir + "/p.orvw");
             a->name = "B";
             save(p, dir + "/p.orvw");
             c->name = "A";
             save(p, dir + "/p.orvw");
             // Files of old names go once nothing uses them.
             EXPECT_EQ(filesIn(dir + "/p/CrossSections"), (std::vector<std::string>{"A.csf", "B.csf"}));
             return std::make_pair(dir + "/p.orvw", contentsOf(p));
         }},
        {"names that earlier versions wrote to one file",
         [](const std::string& dir) {
             FileProject p;
             float x = 0.0f;
             for (const char* name : {"a/b", "a%2Fb", ".", "%2E", "..", "%2E%2E", "back\\slash", "back%5Cslash",
                                      "Profile 50%", "Profile 50%25"})
             {
                 addBorehole(p, name, x += 10.0f);
                 addSection(p, name, 2, x);
             }
             save(p, dir + "/p.orvw");
             EXPECT_TRUE(fs::is_regular_file(dir + "/p/CrossSections/Profile 50%.csf"));
             EXPECT_EQ(filesIn(dir).size(), 2u);  // nothing written beside the data folder
             return std::make_pair(dir + "/p.orvw", contentsOf(p));
         }},
        {"files under the names of earlier versions are found and renamed by the next save",
         [](const std::string& dir) {
             Contents saved;
             {
                 FileProject p;
                 addBorehole(p, "a%41", 10.0f);
                 addSection(p, "50% off", 3);
                 addSection(p, "back\\slash", 5);
                 save(p, dir + "/p.orvw");
                 saved = contentsOf(p);
             }
             const std::string bh = dir + "/p/Boreholes/", cs = dir + "/p/CrossSections/";
             fs::rename(bh + "a%2541.bhf", bh + "a%41.bhf");
             fs::rename(cs + "50% off.csf", cs + "50%25 off.csf");
             fs::rename(cs + "back%5Cslash.csf", cs + "back\\slash.csf");
             FileProject opened;
             EXPECT_TRUE(opened.load(wx(dir + "/p.orvw")));
             EXPECT_EQ(contentsOf(opened), saved);
             save(opened, dir + "/p.orvw");
             EXPECT_EQ(filesIn(cs), (std::vector<std::string>{"50% off.csf", "back%5Cslash.csf"}));
             EXPECT_EQ(filesIn(bh), (std::vector<std::string>{"a%2541.bhf"}));
             return std::make_pair(dir + "/p.orvw", saved);
         }},
        {"a project file copied beside its folder finds the folder and saves its own",
         [](const std::string& dir) {
             Contents saved;
             {
                 FileProject p;
                 addBorehole(p, "BH1", 10.0f);
                 addSection(p, "S1", 3);
                 save(p, dir + "/basin.orvw");
                 saved = contentsOf(p);
             }
             fs::copy_file(dir + "/basin.orvw", dir + "/basin_copy.orvw");
             FileProject copy;
             EXPECT_TRUE(copy.load(wx(dir + "/basin_copy.orvw")));
             EXPECT_EQ(contentsOf(copy), saved);
             wxString why;
             EXPECT_TRUE(copy.save(wxString(), &why)) << why;  // "Save": to the file it came from
             EXPECT_TRUE(fs::is_regular_file(dir + "/basin_copy/CrossSections/S1.csf"));
             EXPECT_TRUE(fs::is_regular_file(dir + "/basin_copy/Boreholes/BH1.bhf"));
             // The other project's files stay.
             EXPECT_TRUE(fs::is_regular_file(dir + "/basin/CrossSections/S1.csf"));
             return std::make_pair(dir + "/basin_copy.orvw", saved);
         }},
        {"names too long for a file name",
         [](const std::string& dir) {
             FileProject p;
             // 84 characters of three bytes, and two names that differ only
             // past any room in a file name.
             addBorehole(p, repeat(kCjk, 84), 10.0f);
             addSection(p, repeat(kCjk, 84), 3);
             addBorehole(p, std::string(300, 'x') + "1", 20.0f);
             addBorehole(p, std::string(300, 'x') + "2", 30.0f);
             addSection(p, repeat("a/", 200), 4);
             addSection(p, repeat("a/", 200) + "b", 5);
             save(p, dir + "/p.orvw");
             return std::make_pair(dir + "/p.orvw", contentsOf(p));
         }},
        {"a layer name over 1 MiB is cut where it is read, so the project opens again",
         [](const std::string& dir) {
             const std::string surface = "GOCAD TSurf 1\nHEADER {\nname:" + std::string(1100000, 'n') +
                                         "\n}\nTFACE\nVRTX 1 0 0 0\nVRTX 2 10 0 1\nVRTX 3 0 10 2\nTRGL 1 2 3\nEND\n";
             FileProject p;
             EXPECT_EQ(p.importMesh(wx(writeFile("long_layer_name.ts", surface)), false, true), 0);
             CTriangleLayer* layer = p.objects.getMesh(0)->layers[0];
             EXPECT_LE(layer->name.size(), 4096u);
             addBorehole(p, "BH1", 1.0f, layer);
             save(p, dir + "/p.orvw");
             return std::make_pair(dir + "/p.orvw", contentsOf(p));
         }},
        {"a folder where a borehole's file must go",
         [](const std::string& dir) {
             const Contents previous = savePrevious(dir);
             fs::create_directory(dir + "/site/Boreholes/BH2.bhf");
             FileProject p;
             changeOpened(p, dir);
             addBorehole(p, "BH2", 5.0f);
             expectRefused(p, dir + "/site.orvw", {"BH2.bhf", "a folder stands there"});
             EXPECT_TRUE(p.objects.boreholes[0]->modified);
             return std::make_pair(dir + "/site.orvw", previous);
         }},
        {"a disk that takes no more (file size limit)",
         [](const std::string& dir) {
             const Contents previous = savePrevious(dir);
             const ChildResult child = runInChild([&dir] {
                 std::signal(SIGXFSZ, SIG_IGN);
                 FileProject p;
                 changeOpened(p, dir);
                 addSection(p, "S2", 4000);
                 struct rlimit limit = {32768, 32768};
                 ::setrlimit(RLIMIT_FSIZE, &limit);
                 wxString reason;
                 return std::string(p.save(wx(dir + "/site.orvw"), &reason) ? "saved" : toUtf8(reason));
             });
             EXPECT_TRUE(child.completed);
             EXPECT_NE(child.output.find("S2.csf"), std::string::npos) << child.output;
             EXPECT_NE(child.output.find("File too large"), std::string::npos) << child.output;
             // No temporary file is left.
             EXPECT_EQ(filesIn(dir + "/site/CrossSections"), (std::vector<std::string>{"S1.csf"}));
             return std::make_pair(dir + "/site.orvw", previous);
         }},
        {"a name with control characters, which a project file cannot keep",
         [](const std::string& dir) {
             const Contents previous = savePrevious(dir);
             FileProject p;
             changeOpened(p, dir);
             addBorehole(p, "ctl\x01x", 5.0f);
             expectRefused(p, dir + "/site.orvw", {"ctl\x01x", "control characters"});
             return std::make_pair(dir + "/site.orvw", previous);
         }},
        {"an empty borehole name, whose file an open could not find",
         [](const std::string& dir) {
             const Contents previous = savePrevious(dir);
             FileProject p;
             changeOpened(p, dir);
             addBorehole(p, "", 5.0f);
             expectRefused(p, dir + "/site.orvw", {"a borehole has an empty name"});
             return std::make_pair(dir + "/site.orvw", previous);
         }},
        {"an empty section name",
         [](const std::string& dir) {
             const Contents previous = savePrevious(dir);
             FileProject p;
             changeOpened(p, dir);
             p.objects.crossSections[0]->name.clear();
             expectRefused(p, dir + "/site.orvw", {"a cross section has an empty name"});
             return std::make_pair(dir + "/site.orvw", previous);
         }},
        {"two long names whose cut file names collide",
         [](const std::string& dir) {
             const Contents previous = savePrevious(dir);
             FileProject p;
             changeOpened(p, dir);
             // 237 bytes each; they share the cut and the hash of the cut form.
             const std::string a = std::string(221, 'x') + "e4efe168b14de43f";
             const std::string b = std::string(221, 'x') + "36cc72313d7f3d9c";
             addBorehole(p, a, 5.0f);
             addBorehole(p, b, 6.0f);
             expectRefused(p, dir + "/site.orvw",
                           {"the file names of the boreholes \"" + a + "\" and \"" + b + "\" collide"});
             return std::make_pair(dir + "/site.orvw", previous);
         }},
        {"a companion folder that is a symbolic link is neither written nor emptied",
         [](const std::string& dir) {
             const Contents previous = savePrevious(dir);
             fs::create_directory(dir + "/elsewhere");
             fs::rename(dir + "/site/CrossSections", dir + "/elsewhere/CrossSections");
             fs::create_directory_symlink(dir + "/elsewhere/CrossSections", dir + "/site/CrossSections");
             FileProject p;
             changeOpened(p, dir);
             addSection(p, "S2", 3);
             expectRefused(p, dir + "/site.orvw", {"site/CrossSections", "symbolic link"});
             EXPECT_EQ(filesIn(dir + "/elsewhere/CrossSections"), (std::vector<std::string>{"S1.csf"}));
             return std::make_pair(dir + "/site.orvw", previous);
         }},
    };
}
} // namespace

TEST(ProjectCompanionFiles, WhatOpensIsWhatWasLastSaved)
{
    int n = 0;
    for (const Case& c : cases())
    {
        SCOPED_TRACE(c.what);
        const std::string dir = folder("companions_" + std::to_string(n++));
        const auto [path, expected] = c.run(dir);
        FileProject opened;
        ASSERT_TRUE(opened.load(wx(path)));
        EXPECT_EQ(contentsOf(opened), expected);
        for (const CBorehole* b : opened.objects.boreholes)
            EXPECT_FALSE(b->modified) << b->name;
    }
}

TEST(ProjectCompanionFiles, UnchangedObjectsAreNotWrittenAgain)
{
    const std::string dir = folder("companions_unchanged");
    FileProject p;
    addBorehole(p, "BH1", 1.0f);
    addSection(p, "S1", 2);
    save(p, dir + "/p.orvw");
    const std::string bhf = dir + "/p/Boreholes/BH1.bhf", csf = dir + "/p/CrossSections/S1.csf";
    // Marked files: a second save that rewrote them would drop the marks.
    std::ofstream(bhf, std::ios::trunc) << "mark";
    std::ofstream(csf, std::ios::trunc) << "mark";
    save(p, dir + "/p.orvw");
    EXPECT_EQ(readAll(bhf), "mark");
    EXPECT_EQ(readAll(csf), "mark");
    // A changed one is written, but its file was changed by another program
    // since: the save asks first, and a "no" writes nothing.
    p.objects.crossSections[0]->modified = true;
    std::vector<std::string> asked;
    bool answer = false;
    p.links.confirm = [&](const wxString& question) {
        asked.push_back(toUtf8(question));
        return answer;
    };
    wxString reason;
    EXPECT_FALSE(p.save(wx(dir + "/p.orvw"), &reason));
    EXPECT_TRUE(reason.empty()) << reason;
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(csf), std::string::npos) << asked[0];
    EXPECT_EQ(asked[0].find(bhf), std::string::npos) << asked[0];
    EXPECT_EQ(readAll(csf), "mark");
    answer = true;
    save(p, dir + "/p.orvw");
    EXPECT_NE(readAll(csf), "mark");
    EXPECT_EQ(readAll(bhf), "mark");
    // Its own file since: no question.
    p.objects.crossSections[0]->modified = true;
    save(p, dir + "/p.orvw");
    EXPECT_EQ(asked.size(), 2u);
}

TEST(ProjectCompanionFiles, ASecondProjectOpenedIntoTheSameProjectReadsAndKeepsItsOwnFiles)
{
    // Two projects of one name in folders of their own, each with a borehole
    // and a section of one name but other units.
    const std::string first = folder("companions_first"), second = folder("companions_second");
    FileProject a, b;
    addBorehole(a, "BH1", 150.0f)->updateDirection();
    addSection(a, "S1", 4);
    addBorehole(b, "BH1", 70.0f)->updateDirection();
    addSection(b, "S1", 9, 0.5f);
    save(a, first + "/site.orvw");
    save(b, second + "/site.orvw");
    // Every file of both, the save's lock files aside.
    const auto files = [&first, &second] {
        std::map<std::string, std::string> out;
        for (const std::string& dir : {first, second})
            for (const auto& e : fs::recursive_directory_iterator(dir))
                if (e.is_regular_file() && e.path().extension() != ".lock")
                    out[e.path().string()] = readAll(e.path().string());
        return out;
    };
    const auto before = files();

    FileProject p;
    std::vector<std::string> asked;
    p.links.confirm = [&asked](const wxString& question) {
        asked.push_back(toUtf8(question));
        return true;
    };
    ASSERT_TRUE(p.load(wx(first + "/site.orvw")));
    EXPECT_EQ(contentsOf(p), contentsOf(a));
    ASSERT_TRUE(p.load(wx(second + "/site.orvw")));
    EXPECT_EQ(contentsOf(p), contentsOf(b));
    wxString reason;
    EXPECT_TRUE(p.save(wxString(), &reason)) << reason;
    EXPECT_EQ(asked, std::vector<std::string>{});
    EXPECT_EQ(files(), before);
}

TEST(ProjectCompanionFiles, AFileNameWithoutExtensionIsRefusedBeforeAnythingIsMade)
{
    // Its data folder would be the file itself.
    for (const char* name : {"site", ".orvw"})
    {
        SCOPED_TRACE(name);
        const std::string dir = folder("companions_no_extension");
        FileProject p;
        addBorehole(p, "BH1", 1.0f);
        wxString reason;
        EXPECT_FALSE(p.save(wx(dir + "/" + name), &reason));
        EXPECT_NE(reason.Find(wxS("has no extension")), wxNOT_FOUND) << reason;
        EXPECT_EQ(filesIn(dir), std::vector<std::string>{});
        EXPECT_TRUE(p.neverSaved);
    }
}

namespace
{
// Boreholes "BH1" and "BH2" and the section "S1" saved at path, with the
// records of their files.
void saveRecordedProject(const std::string& path)
{
    FileProject p;
    addBorehole(p, "BH1", 150.0f);
    addBorehole(p, "BH2", 160.0f);
    addSection(p, "S1", 4);
    save(p, path);
}
} // namespace

TEST(ProjectCompanionFiles, AFileThatIsNotWhatTheProjectFileRecordsOpensAsItIsWithAWarningAndASaveAsks)
{
    const std::string dir = folder("companions_records");
    const std::string path = dir + "/site.orvw";
    const std::string bh1 = dir + "/site/Boreholes/BH1.bhf", bh2 = dir + "/site/Boreholes/BH2.bhf";
    saveRecordedProject(path);
    // The project file keeps the size and hash of every file it goes with.
    const std::string doc = readAll(path);
    for (const auto& [element, file] : {std::pair<std::string, std::string>{"<borehole name=\"BH1\"", bh1},
                                        {"<borehole name=\"BH2\"", bh2},
                                        {"<cross_section name=\"S1\"", dir + "/site/CrossSections/S1.csf"}})
    {
        const std::string bytes = readAll(file);
        const std::string hash = save_files::hex16(RegularFile::hashBytes(bytes.data(), bytes.size()));
        const size_t at = doc.find(element);
        ASSERT_NE(at, std::string::npos) << element;
        const std::string tag = doc.substr(at, doc.find('>', at) - at);
        EXPECT_NE(tag.find(" fileSize=\"" + std::to_string(bytes.size()) + "\" fileHash=\"" + hash + "\""),
                  std::string::npos)
            << tag;
    }

    // BH1's file as a file system hands out a file replaced while it is
    // read: as long, all zeros. It opens as the file holds it, with a
    // warning that names the file.
    const std::string zeros(readAll(bh1).size(), '\0');
    save_files::writeText(bh1, zeros);
    FileProject p;
    std::vector<std::string> asked;
    bool answer = false;
    p.links.confirm = [&](const wxString& question) {
        asked.push_back(toUtf8(question));
        return answer;
    };
    TestLog::instance().clear();
    ASSERT_TRUE(p.load(wx(path)));
    ASSERT_EQ(p.objects.boreholes.size(), 2u);
    {
        // What the file holds, as the borehole reader makes it.
        CBorehole asHeld;
        BoreholeFile::parse(zeros.data(), zeros.size(), p, asHeld);
        EXPECT_EQ(BoreholeFile::format(*p.objects.boreholes[0]), BoreholeFile::format(asHeld));
    }
    EXPECT_TRUE(TestLog::instance().contains("The borehole \"BH1\" was opened as its file \"" + bh1 + "\" holds it"))
        << TestLog::instance().dump();
    EXPECT_FALSE(TestLog::instance().contains("BH2")) << TestLog::instance().dump();
    EXPECT_FALSE(p.noticeIsWarning) << p.recoveryNotice;

    // A save over it asks first; "no" writes nothing.
    const std::string before = readAll(path);
    wxString reason;
    EXPECT_FALSE(p.save(wxString(), &reason));
    EXPECT_TRUE(reason.empty()) << reason;
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("\"" + bh1 + "\""), std::string::npos) << asked[0];
    EXPECT_EQ(asked[0].find(bh2), std::string::npos) << asked[0];
    EXPECT_EQ(readAll(path), before);
    // "Yes" keeps it as it was opened, and the next open has nothing to say.
    answer = true;
    EXPECT_TRUE(p.save(wxString(), &reason)) << reason;
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(readAll(bh1), zeros);
    TestLog::instance().clear();
    FileProject again;
    again.links.confirm = p.links.confirm;
    ASSERT_TRUE(again.load(wx(path)));
    EXPECT_EQ(again.objects.boreholes.size(), 2u);
    EXPECT_FALSE(TestLog::instance().contains("was opened as its file")) << TestLog::instance().dump();
    // A borehole changed since it was opened so is saved without a question.
    save_files::writeText(bh2, "0 changed by hand\r\nEOF");
    ASSERT_TRUE(again.load(wx(path)));
    EXPECT_TRUE(TestLog::instance().contains("The borehole \"BH2\" was opened as its file")) << TestLog::instance().dump();
    again.objects.boreholes[1]->modified = true;
    EXPECT_TRUE(again.save(wxString(), &reason)) << reason;
    EXPECT_EQ(asked.size(), 2u);

    // A project file without these records (an earlier version's) opens as
    // before, whatever its files hold.
    std::string earlier = readAll(path);
    for (const char* attribute : {" fileSize=\"", " fileHash=\""})
        for (size_t at; (at = earlier.find(attribute)) != std::string::npos;)
            earlier.erase(at, earlier.find('"', at + std::strlen(attribute)) + 1 - at);
    save_files::writeText(path, earlier);
    save_files::writeText(bh1, "0 changed again\r\nEOF");
    TestLog::instance().clear();
    FileProject old;
    ASSERT_TRUE(old.load(wx(path)));
    EXPECT_EQ(old.objects.boreholes.size(), 2u);
    EXPECT_EQ(TestLog::instance().dump(), "");
    EXPECT_FALSE(old.objects.boreholes[0]->unitStamp.unconfirmed);
}

TEST(ProjectCompanionFiles, AMalformedRecordOfAFileWarnsOpensTheObjectAndASaveAsksBeforeKeepingIt)
{
    const std::string dir = folder("companions_malformed_records");
    const std::string path = dir + "/site.orvw";
    saveRecordedProject(path);
    const std::string saved = readAll(path);
    // The record's text in the element of the object: one attribute
    // replaced by another text, or left out (nullptr).
    struct Case
    {
        const char* what;
        const char* element;
        const char* attribute;
        const char* text;
    };
    const Case cases[] = {
        {"negative size", "<borehole name=\"BH1\"", "fileSize", "-171"},
        {"size that is no number", "<borehole name=\"BH1\"", "fileSize", "large"},
        {"empty size", "<borehole name=\"BH1\"", "fileSize", ""},
        {"size of too many digits", "<borehole name=\"BH1\"", "fileSize", "184467440737095516160"},
        {"hash that is no number", "<borehole name=\"BH1\"", "fileHash", "0123456789abcdeg"},
        {"empty hash", "<borehole name=\"BH1\"", "fileHash", ""},
        {"hash of too many digits", "<borehole name=\"BH1\"", "fileHash", "0123456789abcdef0"},
        {"size alone", "<borehole name=\"BH1\"", "fileHash", nullptr},
        {"hash alone", "<borehole name=\"BH1\"", "fileSize", nullptr},
        {"negative section size", "<cross_section name=\"S1\"", "fileSize", "-1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string doc = saved;
        const size_t element = doc.find(c.element);
        ASSERT_NE(element, std::string::npos);
        const std::string opening = std::string(" ") + c.attribute + "=\"";
        const size_t at = doc.find(opening, element);
        ASSERT_LT(at, doc.find('>', element));
        const size_t end = doc.find('"', at + opening.size()) + 1;
        doc.replace(at, end - at, c.text ? opening + c.text + "\"" : std::string());
        save_files::writeText(path, doc);

        const bool section = std::string(c.element).find("cross_section") != std::string::npos;
        const std::string file = dir + (section ? "/site/CrossSections/S1.csf" : "/site/Boreholes/BH1.bhf");
        TestLog::instance().clear();
        FileProject p;
        std::vector<std::string> asked;
        p.links.confirm = [&asked](const wxString& question) {
            asked.push_back(toUtf8(question));
            return false;
        };
        ASSERT_TRUE(p.load(wx(path)));
        // Opened as its file holds it, with a warning that names it and
        // the project file.
        EXPECT_EQ(p.objects.boreholes.size(), 2u);
        EXPECT_EQ(p.objects.crossSections.size(), 1u);
        EXPECT_TRUE(TestLog::instance().contains(std::string("The ") + (section ? "cross section \"S1\"" : "borehole \"BH1\"") +
                                                 " was opened as its file \"" + file +
                                                 "\" holds it, but the project file \"" + path + "\""))
            << TestLog::instance().dump();
        EXPECT_FALSE(TestLog::instance().contains("BH2")) << TestLog::instance().dump();
        EXPECT_EQ(section ? CCrossSectionFile::format(*p.objects.crossSections[0])
                          : BoreholeFile::format(*p.objects.boreholes[0]),
                  readAll(file));
        // A save asks before it keeps the object so; "no" writes nothing.
        wxString reason;
        EXPECT_FALSE(p.save(wxString(), &reason));
        EXPECT_TRUE(reason.empty()) << reason;
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find("\"" + file + "\""), std::string::npos) << asked[0];
        EXPECT_EQ(readAll(path), doc);
    }
}
