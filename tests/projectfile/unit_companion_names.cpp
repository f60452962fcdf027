// The names of the boreholes' and sections' files: every set of names a save
// accepts opens again with each object's own file, two names are never
// given one file, a file an older project's objects could both claim is
// told to the user with the objects that claim it, a project copied by hand
// with its folder is saved into that folder, and a file the project never
// read is overwritten only when the user says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../support/TestLog.h"
#include "SaveScenario.h"
#include "model/SafeFileName.h"
#include "model/WxUtf8.h"

using namespace save_scenario;

namespace
{
// Boreholes and sections of these names, each with units of its own.
Contents saveBoth(const std::string& path, const std::vector<std::string>& names)
{
    FileProject p;
    float x = 0.0f;
    for (const std::string& name : names)
    {
        addBorehole(p, name, x += 10.0f);
        addSection(p, name, x);
    }
    EXPECT_TRUE(p.save(wx(path)));
    return contentsOf(p);
}

// 210 bytes: a name that begins so and has 14 bytes more is cut in its
// file name.
const std::string kLongStem = [] {
    std::string s;
    while (s.size() < 210)
        s += "long borehole name ";
    return s.substr(0, 210);
}();
// Two names of 226 bytes that differ in their last 16 and whose 64-bit
// hashes (FNV-1a) are equal, found by a cycle search over the hash of the
// stem and 16 hex digits: both cut to one file name.
const std::string kLongA = kLongStem + "90ec4c6e34b6eb65";
const std::string kLongB = kLongStem + "cd114e289a322115";
} // namespace

TEST(CompanionNames, EveryNameSetASaveTakesOpensWithEachObjectsOwnFile)
{
    const std::vector<std::vector<std::string>> sets = {
        {"a/b", "a%2Fb"},
        {"a/b", "a%2Fb", "a%252Fb"},
        {"a%bc", "a%25bc"},
        {"50% off", "50%25 off"},
        {"back\\slash", "back%5Cslash"},
        {".", "..", "%2E", "%2E%2E"},
        {kLongStem + "number one of two", kLongStem + "number two of two"},
    };
    int n = 0;
    for (const std::vector<std::string>& names : sets)
    {
        SCOPED_TRACE(names.front() + " ...");
        const std::string dir = folder("names_roundtrip_" + std::to_string(n++));
        const std::string path = dir + "/site.orvw";
        const Contents saved = saveBoth(path, names);
        EXPECT_EQ(entriesOf(dir + "/site/Boreholes").size(), names.size());
        TestLog::install().clear();
        {
            FileProject opened;
            ASSERT_TRUE(opened.load(wx(path)));
            EXPECT_EQ(contentsOf(opened), saved) << TestLog::instance().dump();
            // The next save keeps every one of them.
            for (CBorehole* b : opened.objects.boreholes)
                b->modified = true;
            ASSERT_TRUE(opened.save(wxString()));
        }
        FileProject again;
        ASSERT_TRUE(again.load(wx(path)));
        EXPECT_EQ(contentsOf(again), saved);
        EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
        EXPECT_FALSE(TestLog::instance().contains("left out")) << TestLog::instance().dump();
    }
}

TEST(CompanionNames, AFolderWrittenBeforeStickNamesOpensAndItsNextSaveGivesEachFileItsSafeName)
{
    // The folders as the version before wrote them, with the characters
    // USB sticks refuse plain in file names ("BH3: deep?.bhf"). "B1" and
    // "a%3Ab" have the file name they have today; "a:b" then had the file
    // name of "a%3Ab" in another naming, and "50%: %41" has a file name that
    // no other naming gives.
    const std::vector<std::string> names = {"B1", "BH3: deep?", "a:b", "a%3Ab", "50%: %41", "<|\"*>"};
    const std::string dir = folder("names_before_sticks");
    const Contents saved = saveBoth(dir + "/site.orvw", names);
    const std::pair<std::string, std::string> subs[] = {{"/site/Boreholes/", ".bhf"}, {"/site/CrossSections/", ".csf"}};
    for (const auto& [sub, ext] : subs)
    {
        fs::create_directory(dir + "/moving");
        for (const std::string& name : names)
            fs::rename(dir + sub + fileNameForms(name)[0] + ext, dir + "/moving/" + fileNameForms(name)[1] + ext);
        for (const std::string& name : names)
            fs::rename(dir + "/moving/" + fileNameForms(name)[1] + ext, dir + sub + fileNameForms(name)[1] + ext);
        fs::remove(dir + "/moving");
    }
    ASSERT_TRUE(fs::exists(dir + "/site/Boreholes/BH3: deep?.bhf"));
    TestLog::install().clear();
    {
        FileProject opened;
        ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
        EXPECT_EQ(contentsOf(opened), saved) << TestLog::instance().dump();
        // Nothing changed: the save moves each file whose name changed, as
        // a rename does.
        wxString reason;
        ASSERT_TRUE(opened.save(wxString(), &reason)) << reason;
    }
    for (const auto& [sub, ext] : subs)
    {
        std::vector<std::string> today;
        for (const std::string& name : names)
            today.push_back(safeFileName(name) + ext);
        std::sort(today.begin(), today.end());
        EXPECT_EQ(entriesOf(dir + sub), today);
    }
    FileProject again;
    ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(again), saved);
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
}

TEST(CompanionNames, ANameTheFolderRefusesIsToldWithItsObjectAndOtherFailuresAreNot)
{
    // Folders that refuse a name where the save makes its file (fusefat:
    // EPERM) or only where the file goes in (a file system that refuses a
    // name by its end, which the scratch name does not show), and one that
    // refuses every new file.
    struct Case
    {
        const char* what;
        const char* step;  // the step that fails, with error
        int error;
        bool every;        // every later step of that kind fails too
        bool named;        // the reason names the object and its file name
    };
    const Case cases[] = {
        {"the new file's scratch name refused", "create", EPERM, false, true},
        {"its name refused as it goes in", "rename-new", ENAMETOOLONG, false, true},
        {"the folder takes no new file at all", "create", EPERM, true, false},
    };
    ResetHook reset;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string dir = folder("names_refused");
        const Contents oldOne = saveOld(dir);
        FileProject p;
        ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
        boreholeNamed(p, "B2")->name = "B2 renamed";
        // The journal and the project file's scratch file are made first:
        // the file of "B2 renamed", the one file this save writes, is the
        // next made and the first put in place anew.
        int seen = 0;
        SaveJournal::setStepHook([&](const char* step) {
            if (std::strcmp(step, c.step) != 0)
                return true;
            ++seen;
            const int failing = std::strcmp(c.step, "create") == 0 ? 3 : 1;
            if (seen == failing || (c.every && seen > failing))
            {
                errno = c.error;
                return false;
            }
            return true;
        });
        wxString reason;
        EXPECT_FALSE(p.save(wxString(), &reason));
        SaveJournal::setStepHook(nullptr);
        const std::string named = "the borehole \"B2 renamed\" cannot be saved here: the file system of the folder \"" +
                                  dir + "/site/Boreholes\" does not take the file name \"B2 renamed.bhf\" (" +
                                  std::strerror(c.error) + "); rename it";
        EXPECT_EQ(toUtf8(reason).find(named) != std::string::npos, c.named) << reason;
        if (!c.named)
        {
            EXPECT_NE(toUtf8(reason).find("B2 renamed.bhf\" cannot be written: the file cannot be created ("),
                      std::string::npos)
                << reason;
        }
        // Nothing changed on disk, nothing left behind.
        FileProject opened;
        ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
        EXPECT_EQ(contentsOf(opened), oldOne);
        EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
    }
}

TEST(CompanionNames, ANameTriedByASaveKilledMeanwhileGoesWithTheSavesOtherFiles)
{
    // A save tries a plain name where a name was refused; killed before it
    // removed that file again, it left an empty file under the name probe
    // of its token, in its own folder or the companion folder. The next
    // open removes it with the save's other files.
    const std::vector<std::string> kinds = stepKindsOfSave(folder("names_probe_count"));
    const auto mkdir = std::find(kinds.begin(), kinds.end(), "mkdir");
    ASSERT_NE(mkdir, kinds.end());
    const auto create = std::find(mkdir, kinds.end(), "create");
    ASSERT_NE(create, kinds.end());
    const std::string dir = folder("names_probe");
    const Contents oldOne = saveOld(dir);
    killSaveAt(dir, static_cast<int>(create - kinds.begin()) + 1);
    std::string token;
    for (const std::string& name : entriesOf(dir + "/site/Boreholes"))
        if (SaveJournal::endsWith(name, ".new"))
            token = name.substr(1, name.size() - 5);
    ASSERT_EQ(token.size(), 16u) << "the killed save made no folder of its own";
    for (const std::string& where : {"/site/Boreholes/." + token + ".new/", std::string("/site/Boreholes/"),
                                     std::string("/site/CrossSections/")})
        std::ofstream(dir + where + "." + token + ".name").close();
    FileProject opened;
    ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(opened), oldOne);
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
}

TEST(CompanionNames, TwoNamesThatCutToOneFileAreRefusedWhateverTheirUnits)
{
    ASSERT_NE(kLongA, kLongB);
    ASSERT_EQ(safeFileName(kLongA), safeFileName(kLongB));
    for (const bool sameUnits : {true, false})
    {
        SCOPED_TRACE(sameUnits ? "same units" : "different units");
        const std::string dir = folder("names_cut_collision");
        FileProject p;
        addBorehole(p, kLongA, 10.0f);
        addBorehole(p, kLongB, sameUnits ? 10.0f : 20.0f);
        wxString reason;
        EXPECT_FALSE(p.save(wx(dir + "/site.orvw"), &reason));
        EXPECT_NE(toUtf8(reason).find("collide"), std::string::npos) << reason;
        EXPECT_FALSE(fs::exists(dir + "/site.orvw"));
        // Renamed, both are saved and open.
        boreholeNamed(p, kLongB)->name = kLongStem + "other";
        ASSERT_TRUE(p.save(wx(dir + "/site.orvw")));
        FileProject opened;
        ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
        EXPECT_EQ(contentsOf(opened), contentsOf(p));
    }
}

TEST(CompanionNames, AFileObjectsOfAnOlderProjectCouldBothClaimIsToldAmbiguousWithTheirNames)
{
    struct Case
    {
        std::vector<std::string> names;
        // The one file the older version left: the file of `from` under
        // naming `layout`, moved there from today's file of `from`.
        std::string from;
        int layout;
    };
    // An earlier version wrote "a/b" and "a%2Fb" both to "a%2Fb"; in
    // another, "a%25bc" was the file of "a%25bc", today it is that of
    // "a%bc".
    const std::vector<Case> cases = {
        {{"a/b", "a%2Fb"}, "a%2Fb", 2},
        {{"a%bc", "a%25bc"}, "a%25bc", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.names.front() + " and " + c.names.back());
        const std::string dir = folder("names_ambiguous");
        saveBoth(dir + "/site.orvw", c.names);
        fs::remove(dir + "/site/.orvex-data-folder");
        std::string older;
        for (const auto& [sub, ext] : {std::pair<std::string, std::string>{"/site/Boreholes/", ".bhf"},
                                       std::pair<std::string, std::string>{"/site/CrossSections/", ".csf"}})
        {
            const std::string kept = dir + "/" + ext;
            fs::rename(dir + sub + safeFileName(c.from) + ext, kept);
            for (const auto& e : fs::directory_iterator(dir + sub))
                fs::remove(e.path());
            fs::rename(kept, dir + sub + fileNameForms(c.from)[static_cast<size_t>(c.layout)] + ext);
            older += readAll(dir + sub + fileNameForms(c.from)[static_cast<size_t>(c.layout)] + ext);
        }
        TestLog::install().clear();
        {
            FileProject opened;
            ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
            // Neither takes a file that may be the other's.
            EXPECT_TRUE(opened.objects.boreholes.empty());
            EXPECT_TRUE(opened.objects.crossSections.empty());
            const std::string claimed = "is ambiguous: the boreholes \"" + c.names[0] + "\" and \"" + c.names[1] +
                                        "\" both claim it";
            for (const std::string& name : c.names)
            {
                EXPECT_TRUE(TestLog::instance().contains("The borehole \"" + name + "\" is left out: its file \"" +
                                                         dir + "/site/Boreholes/" +
                                                         fileNameForms(c.from)[static_cast<size_t>(c.layout)] +
                                                         ".bhf\" " + claimed))
                    << TestLog::instance().dump();
                EXPECT_TRUE(TestLog::instance().contains("The cross section \"" + name + "\" is left out"))
                    << TestLog::instance().dump();
            }
            EXPECT_FALSE(TestLog::instance().contains("was not found")) << TestLog::instance().dump();
            EXPECT_TRUE(TestLog::instance().contains("the cross sections \"" + c.names[0] + "\" and \"" +
                                                     c.names[1] + "\" both claim it"))
                << TestLog::instance().dump();
            // A save of what opened leaves the file for the user.
            addBorehole(opened, "new", 1.0f);
            ASSERT_TRUE(opened.save(wxString()));
        }
        std::string after;
        for (const std::string& sub : {std::string("/site/Boreholes/"), std::string("/site/CrossSections/")})
            for (const auto& e : fs::directory_iterator(dir + sub))
                if (e.path().filename() != "new.bhf")
                    after += readAll(e.path().string());
        EXPECT_EQ(after, older);
    }
}

TEST(CompanionNames, AProjectCopiedByHandWithItsFolderIsSavedIntoItsOwnFolder)
{
    const std::string dir = folder("names_copied");
    const Contents original = saveOld(dir);
    const std::string originalDoc = readAll(dir + "/site.orvw");
    fs::copy_file(dir + "/site.orvw", dir + "/copy.orvw");
    fs::copy(dir + "/site", dir + "/copy", fs::copy_options::recursive);
    Contents changed;
    {
        FileProject copy;
        ASSERT_TRUE(copy.load(wx(dir + "/copy.orvw")));
        EXPECT_EQ(contentsOf(copy), original);
        boreholeNamed(copy, "B1")->getUnit(0)->topPoint.z = 77.0f;
        boreholeNamed(copy, "B1")->modified = true;
        boreholeNamed(copy, "B2")->name = "B2 in the copy";
        addSection(copy, "S9", 9.0f);
        wxString reason;
        ASSERT_TRUE(copy.save(wxString(), &reason)) << reason;
        changed = contentsOf(copy);
    }
    FileProject copy;
    ASSERT_TRUE(copy.load(wx(dir + "/copy.orvw")));
    EXPECT_EQ(contentsOf(copy), changed);
    EXPECT_EQ(readAll(dir + "/copy/.orvex-data-folder"), "orvex data folder 1\nproject copy.orvw\n");
    // The original is as it was.
    EXPECT_EQ(readAll(dir + "/site.orvw"), originalDoc);
    EXPECT_EQ(entriesOf(dir + "/site/Boreholes"), (std::vector<std::string>{"B1.bhf", "B2.bhf", "B3.bhf", "B4.bhf"}));
    FileProject site;
    ASSERT_TRUE(site.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(site), original);

    // A second project file beside the copy still cannot change its folder.
    fs::copy_file(dir + "/copy.orvw", dir + "/copy.bak");
    FileProject neighbour;
    ASSERT_TRUE(neighbour.load(wx(dir + "/copy.bak")));
    boreholeNamed(neighbour, "B1")->modified = true;
    wxString reason;
    EXPECT_FALSE(neighbour.save(wxString(), &reason));
    EXPECT_NE(toUtf8(reason).find("holds the boreholes and cross sections of the project file \"" + dir +
                                        "/copy.orvw\""),
              std::string::npos)
        << reason;
}

TEST(CompanionNames, AFileTheProjectNeverReadIsOverwrittenOnlyWhenTheUserSaysSo)
{
    // An object renamed or created onto the name of a file another program
    // put into the data folder.
    struct Case
    {
        const char* what;
        std::string target;
        std::function<void(FileProject&)> change;
    };
    const std::vector<Case> cases = {
        {"a borehole renamed", "/site/Boreholes/Theirs.bhf",
         [](FileProject& p) { boreholeNamed(p, "B1")->name = "Theirs"; }},
        {"a borehole created", "/site/Boreholes/Theirs.bhf", [](FileProject& p) { addBorehole(p, "Theirs", 70.0f); }},
        {"a section created", "/site/CrossSections/Theirs.csf",
         [](FileProject& p) { addSection(p, "Theirs", 7.0f); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string dir = folder("names_foreign");
        saveOld(dir);
        {
            std::ofstream(dir + c.target) << "another program's work";
        }
        FileProject p;
        ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
        c.change(p);
        const std::string doc = readAll(dir + "/site.orvw");

        // No one to ask: refused, and said why.
        wxString reason;
        EXPECT_FALSE(p.save(wxString(), &reason));
        EXPECT_NE(toUtf8(reason).find("\"" + dir + c.target + "\" would be overwritten, but this project never "
                                            "read or wrote it"),
                  std::string::npos)
            << reason;
        // Asked: "no" changes nothing, "yes" saves.
        std::vector<std::string> asked;
        bool answer = false;
        p.links.confirm = [&](const wxString& question) {
            asked.push_back(toUtf8(question));
            return answer;
        };
        reason = wxS("unset");
        EXPECT_FALSE(p.save(wxString(), &reason));
        EXPECT_TRUE(reason.empty()) << reason;
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find("never read or wrote them"), std::string::npos) << asked[0];
        EXPECT_NE(asked[0].find("\"" + dir + c.target + "\""), std::string::npos) << asked[0];
        EXPECT_EQ(readAll(dir + c.target), "another program's work");
        EXPECT_EQ(readAll(dir + "/site.orvw"), doc);

        answer = true;
        ASSERT_TRUE(p.save(wxString()));
        EXPECT_EQ(asked.size(), 2u);
        EXPECT_NE(readAll(dir + c.target), "another program's work");
        FileProject opened;
        ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
        EXPECT_EQ(contentsOf(opened), contentsOf(p));
        // Its own file since: no question.
        p.links.confirm = nullptr;
        for (CBorehole* b : p.objects.boreholes)
            b->modified = true;
        EXPECT_TRUE(p.save(wxString()));
    }
}

TEST(CompanionNames, FilesOfTheProjectItselfAreOverwrittenWithoutAQuestion)
{
    // Names swapped, a deleted object's name taken by a new one, an object
    // renamed onto the name another was renamed away from: every file at a
    // target is one the project read.
    const std::string dir = folder("names_own_files");
    saveOld(dir);
    FileProject p;
    ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
    boreholeNamed(p, "B1")->name = "swap";
    boreholeNamed(p, "B2")->name = "B1";
    boreholeNamed(p, "swap")->name = "B2";
    p.deleteBorehole(boreholeNamed(p, "B3"));
    addBorehole(p, "B3", 33.0f);
    sectionNamed(p, "S1")->name = "S4";
    sectionNamed(p, "S2")->name = "S1";
    wxString reason;
    ASSERT_TRUE(p.save(wxString(), &reason)) << reason;
    FileProject opened;
    ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(opened), contentsOf(p));
    // Saved elsewhere and back: the files there hold what it writes.
    ASSERT_TRUE(p.save(wx(dir + "/elsewhere.orvw"), &reason)) << reason;
    ASSERT_TRUE(p.save(wx(dir + "/site.orvw"), &reason)) << reason;
}
