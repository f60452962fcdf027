// A save that is cut short (a failed rename, a kill at any moment) leaves
// the old project or the new one, never a mix, and the next open or save
// removes what it left behind. Deletions reach the disk with the next save,
// files of earlier namings open for the right object, and a save over a
// project file another window wrote since asks first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <csignal>

#include <unistd.h>

#include "../support/ChildProcess.h"
#include "../support/TestLog.h"
#include "SaveScenario.h"
#include "model/BoreholeFile.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CCrossSectionFile.h"
#include "model/SafeFileName.h"
#include "model/files/RegularFile.h"
#include "projectfile/SaveJournal.h"
#include "model/WxUtf8.h"

namespace fs = std::filesystem;
using namespace projectfile_fixtures;

using namespace save_scenario;

// Each runs as a save does, and with the scratch files spread over parts
// of the save's own folders, as a save of many files is.
const std::size_t kPartSizes[] = {0, 1};

TEST(SaveCommit, AFailureAtAnyStepOfTheMovesLeavesTheOldProject)
{
    ResetHook reset;
    for (const std::size_t perPart : kPartSizes)
    {
        FilesPerPart parts(perPart);
        SetAsideEverywhere aside(perPart != 0);
        const int steps = stepsOfSave(folder("commit_count"));
        ASSERT_GT(steps, 10);
        for (int failing = 0; failing < steps; ++failing)
        {
            SCOPED_TRACE("files per part " + std::to_string(perPart) + ", step " + std::to_string(failing) + " of " +
                         std::to_string(steps) + " fails");
            failSaveAt(folder("commit_fail"), failing);
        }
    }
}

TEST(SaveCommit, AKillAtAnyStepLeavesTheOldOrTheNewProjectAndTheNextOpenTidiesUp)
{
    for (const std::size_t perPart : kPartSizes)
    {
        FilesPerPart parts(perPart);
        SetAsideEverywhere aside(perPart != 0);
        // The steps include the making of each file, so a kill while the
        // files are written is among them.
        const int steps = stepsOfSave(folder("commit_count_kill"));
        for (int killed = 0; killed < steps; ++killed)
        {
            SCOPED_TRACE("files per part " + std::to_string(perPart) + ", killed before step " +
                         std::to_string(killed) + " of " + std::to_string(steps));
            const std::string dir = folder("commit_kill");
            const Contents oldOne = saveOld(dir);
            const Contents newOne = newContents(dir);
            killSaveAt(dir, killed);
            expectOldOrNew(dir, oldOne, &newOne);
        }
    }
}

TEST(SaveCommit, ASaveOfManyFilesInAFolderKeepsItsScratchFilesInPartsOfItsOwnFolders)
{
    ResetHook reset;
    FilesPerPart parts(1);
    SetAsideEverywhere aside(true);
    const std::string dir = folder("commit_parts");
    saveOld(dir);
    const Contents newOne = newContents(dir);
    FileProject p;
    changeToNew(p, dir);
    // What the companion folder holds when the first file goes in, and
    // when the first backup goes (its folder renamed by then).
    using Layout = std::map<std::string, std::vector<std::string>>;
    Layout seen, tidying;
    bool looked = false, setAside = false;
    const auto layout = [&dir]() {
        Layout got;
        const std::string boreholes = dir + "/site/Boreholes";
        for (const std::string& own : entriesOf(boreholes))
            if (own[0] == '.')
                for (const std::string& part : entriesOf(boreholes + "/" + own))
                {
                    const std::string path = boreholes + "/" + own + "/" + part;
                    got[own + "/" + part] = fs::is_directory(path) ? entriesOf(path) : std::vector<std::string>{};
                }
        return got;
    };
    SaveJournal::setStepHook([&](const char* kind) {
        const std::string k = kind;
        if (!looked && k == "rename")
        {
            looked = true;
            seen = layout();
        }
        if (k == "rename-folder")
            setAside = true;
        if (setAside && tidying.empty() && k == "unlink")
            tidying = layout();
        return true;
    });
    ASSERT_TRUE(p.save(wx(dir + "/site.orvw")));
    SaveJournal::setStepHook(nullptr);
    ASSERT_TRUE(looked);
    ASSERT_FALSE(tidying.empty());
    // The backups are removed from their folder's later name, in its parts.
    std::size_t kept = 0;
    for (const auto& [path, files] : tidying)
    {
        EXPECT_TRUE(SaveJournal::endsWith(path.substr(0, path.find('/')), ".new") ||
                    SaveJournal::endsWith(path.substr(0, path.find('/')), ".done"))
            << path;
        for (const std::string& file : files)
            kept += SaveJournal::endsWith(file, ".bak") ? 1 : 0;
    }
    EXPECT_GT(kept, 1u);
    // Each new file and each backup in a numbered part, none in the own
    // folder itself; more than one part in each own folder.
    std::size_t news = 0, olds = 0;
    std::set<std::string> owns;
    for (const auto& [path, files] : seen)
    {
        const std::string own = path.substr(0, path.find('/'));
        const std::string part = path.substr(path.find('/') + 1);
        owns.insert(own);
        EXPECT_TRUE(!part.empty() && part.find_first_not_of("0123456789") == std::string::npos) << path;
        for (const std::string& file : files)
            ++(SaveJournal::endsWith(file, ".tmp") ? news : olds);
    }
    EXPECT_EQ(owns.size(), 2u);
    EXPECT_GT(seen.size(), 4u);
    EXPECT_GT(news, 2u);
    EXPECT_GT(olds, 1u);
    expectOldOrNew(dir, newOne, nullptr);
}

TEST(SaveCommit, AJournalThatIsNotOursTouchesNothing)
{
    const std::string dir = folder("commit_hostile");
    const Contents oldOne = saveOld(dir);
    const std::string journal = dir + "/.site.orvw.journal";
    const std::string head = "orvex save journal 1\npid 1\nproject 1 0000000000000000 .site.orvw.tmp1_0 site.orvw "
                             ".site.orvw.bak1_0\n";
    // Paths outside the project's folders, names not of our form, broken
    // lines and a file cut short. (An empty journal is a save killed as it
    // began its journal: the open removes it.)
    for (const std::string& text :
         {head + "move B .x.tmp1_0 ../../site.orvw .x.bak1_0\nend\n", head + "move B .x.tmp1_0 B1.bhf B2.bhf\nend\n",
          head + "remove B ../site.orvw\nend\n", head + "remove C /etc/passwd\nend\n", head + "remove B B1\nend\n",
          head + "move B .x.tmp1_0 B1.bhf\nend\n", head + "move B .x.tmp1_0 B1.bhf .x.bak1_0%zz\nend\n",
          head + "remove B B1.bhf\n", std::string("orvex save journal 1\nend\n"), std::string("\x01\x02\n")})
    {
        SCOPED_TRACE(text);
        { std::ofstream(journal, std::ios::binary) << text; }
        FileProject opened;
        ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
        EXPECT_EQ(contentsOf(opened), oldOne);
        EXPECT_TRUE(opened.noticeIsWarning);
        EXPECT_NE(opened.recoveryNotice.find("Nothing was changed"), std::string::npos) << opened.recoveryNotice;
        EXPECT_TRUE(fs::exists(journal));
    }
    // A save does not write over it, and says which file stands in the way.
    FileProject p;
    changeToNew(p, dir);
    wxString reason;
    EXPECT_FALSE(p.save(wx(dir + "/site.orvw"), &reason));
    EXPECT_NE(toUtf8(reason).find(journal), std::string::npos) << reason;
    // Once the user has removed it, the save goes through.
    fs::remove(journal);
    EXPECT_TRUE(p.save(wx(dir + "/site.orvw")));
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
}

TEST(SaveCommit, FilesNamedLikeScratchFilesAreNeverSwept)
{
    // Only the files a journal names are ever removed: a user's files named
    // as earlier versions named their scratch files stay through opens and
    // saves.
    const std::string dir = folder("commit_scratch_names");
    saveOld(dir);
    const std::vector<std::string> files = {dir + "/site/Boreholes/.B1.bhf.tmp999999999_0",
                                            dir + "/site/Boreholes/.survey notes.bak2023_12",
                                            dir + "/.site.orvw.tmp2023_1", dir + "/site/CrossSections/.hidden notes"};
    for (const std::string& f : files)
        std::ofstream(f) << "user's own";
    for (int round = 0; round < 2; ++round)
    {
        FileProject opened;
        ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
        boreholeNamed(opened, "B1")->modified = true;
        ASSERT_TRUE(opened.save(wxString()));
    }
    for (const std::string& f : files)
        EXPECT_EQ(readAll(f), "user's own") << f;
}

TEST(SaveCommit, DeletedObjectsStayOnDiskUntilTheNextSave)
{
    const std::string dir = folder("commit_delete");
    const Contents oldOne = saveOld(dir);
    {
        // Deleted, then closed without saving.
        FileProject p;
        ASSERT_TRUE(p.load(wx(dir + "/site.orvw")));
        p.deleteBorehole(boreholeNamed(p, "B1"));
        p.deleteCrossSection(sectionNamed(p, "S1"));
    }
    FileProject reopened;
    ASSERT_TRUE(reopened.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(reopened), oldOne);

    // Deleted and saved elsewhere: the first project keeps them.
    reopened.deleteBorehole(boreholeNamed(reopened, "B1"));
    ASSERT_TRUE(reopened.save(wx(dir + "/elsewhere.orvw")));
    EXPECT_TRUE(fs::exists(dir + "/site/Boreholes/B1.bhf"));
    // A deleted object whose name a new one takes keeps the new one's file.
    reopened.deleteCrossSection(sectionNamed(reopened, "S1"));
    addSection(reopened, "S1", 7.0f);
    ASSERT_TRUE(reopened.save(wx(dir + "/site.orvw")));
    EXPECT_FALSE(fs::exists(dir + "/site/Boreholes/B1.bhf"));
    EXPECT_EQ(entriesOf(dir + "/site/Boreholes"), (std::vector<std::string>{"B2.bhf", "B3.bhf", "B4.bhf"}));
    FileProject last;
    ASSERT_TRUE(last.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(last), contentsOf(reopened));
}

TEST(SaveCommit, FilesOfTheEarlierNamingOpenForTheirOwnObjects)
{
    const std::string dir = folder("commit_percent");
    const std::vector<std::string> names = {"a%bc", "a%25bc", "solo%25AB", "50% off", "plain"};
    Contents saved;
    {
        FileProject p;
        float x = 0.0f;
        for (const std::string& name : names)
        {
            addBorehole(p, name, x += 10.0f);
            addSection(p, name, x);
        }
        ASSERT_TRUE(p.save(wx(dir + "/site.orvw")));
        saved = contentsOf(p);
    }
    // The folders as the previous version wrote them: only separators and
    // control bytes escaped, so "a%25bc.bhf" is the file of "a%25bc".
    for (const auto& [sub, ext] : {std::pair<std::string, std::string>{"/site/Boreholes/", ".bhf"},
                                   std::pair<std::string, std::string>{"/site/CrossSections/", ".csf"}})
    {
        fs::create_directory(dir + "/moving");
        for (const std::string& name : names)
            fs::rename(dir + sub + fileNameForms(name)[0] + ext, dir + "/moving/" + fileNameForms(name)[2] + ext);
        for (const std::string& name : names)
            fs::rename(dir + "/moving/" + fileNameForms(name)[2] + ext, dir + sub + fileNameForms(name)[2] + ext);
        fs::remove(dir + "/moving");
    }
    ASSERT_TRUE(fs::exists(dir + "/site/Boreholes/a%bc.bhf"));
    {
        FileProject opened;
        ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
        EXPECT_EQ(contentsOf(opened), saved);
        // The next save writes today's names and removes the old files.
        for (CBorehole* b : opened.objects.boreholes)
            b->modified = true;
        ASSERT_TRUE(opened.save(wxString()));
    }
    EXPECT_EQ(entriesOf(dir + "/site/Boreholes"),
              (std::vector<std::string>{"50% off.bhf", "a%2525bc.bhf", "a%25bc.bhf", "plain.bhf", "solo%2525AB.bhf"}));
    FileProject again;
    ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(again), saved);

    // An object whose file is gone is left out, and said so.
    fs::remove(dir + "/site/Boreholes/a%2525bc.bhf");
    TestLog::install().clear();
    FileProject missing;
    ASSERT_TRUE(missing.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(missing.objects.boreholes.size(), names.size() - 1);
    EXPECT_TRUE(TestLog::instance().contains("The borehole \"a%25bc\" is left out: its file")) << TestLog::instance().dump();
}

TEST(SaveCommit, ASaveOverAProjectFileAnotherWindowSavedAsksFirst)
{
    const std::string dir = folder("commit_two_windows");
    const std::string path = dir + "/site.orvw";
    saveOld(dir);
    FileProject first, second;
    ASSERT_TRUE(first.load(wx(path)));
    ASSERT_TRUE(second.load(wx(path)));
    std::vector<std::string> asked;
    bool answer = false;
    second.links.confirm = [&](const wxString& question) {
        asked.push_back(toUtf8(question));
        return answer;
    };
    // The first window saves: the second has not seen that.
    boreholeNamed(first, "B1")->modified = true;
    addSection(first, "S9", 9.0f);
    ASSERT_TRUE(first.save(wxString()));
    const std::string firstDoc = readAll(path);

    wxString reason = wxS("unset");
    EXPECT_FALSE(second.save(wxString(), &reason));
    EXPECT_TRUE(reason.empty()) << reason;  // the user said no: nothing to report
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("\"" + path + "\" was changed on disk"), std::string::npos) << asked[0];
    EXPECT_EQ(readAll(path), firstDoc);
    EXPECT_TRUE(fs::exists(dir + "/site/CrossSections/S9.csf"));

    answer = true;
    EXPECT_TRUE(second.save(wxString()));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(readAll(path).find("S9"), std::string::npos);
    // Its own file since: no question.
    EXPECT_TRUE(second.save(wxString()));
    EXPECT_EQ(asked.size(), 2u);

    // Without anyone to ask, the save is refused.
    EXPECT_FALSE(first.save(wxString(), &reason));
    EXPECT_NE(toUtf8(reason).find("changed on disk"), std::string::npos) << reason;
}
