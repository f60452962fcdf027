// Journals of the format before ("orvex save journal 1") name their files
// without any proof of their content. An open that finds one puts back or
// takes away only the save's own scratch files (named after their target
// and the saver's process) where they stand as that save leaves them; a
// user's file with a scratch-like name is never put in place, the files of
// the journal's removals stay, and the user is told what was left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveFileState.h"
#include "SaveScenario.h"

using namespace save_scenario;
using namespace save_files;

TEST(SaveOldJournal, AFinishedSaveLeavesWhatItsJournalCannotProveAndSaysSo)
{
    // The project file is the one the journal describes: that save was
    // finished. A user's draft whose name looks like a scratch file is
    // named as B1.bhf's new file, S1.csf's own scratch file is still there
    // (though a finished save put every file in place), and two files of
    // the project are to be removed.
    const std::string dir = folder("oldjournal_finished");
    const Contents oldOne = saveOld(dir);
    const std::string pid = std::to_string(deadPid());
    const std::string b = dir + "/site/Boreholes/", c = dir + "/site/CrossSections/";
    const std::string draft = b + ".draft.tmp" + pid + "_1";
    const std::string backup = b + ".B2.bhf.bak" + pid + "_0";
    const std::string stray = c + ".S1.csf.tmp" + pid + "_0";
    writeText(draft, "a user's draft");
    writeText(backup, "the B2 the save replaced");
    writeText(stray, "not to be put in place");
    const std::string journal = dir + "/.site.orvw.journal";
    writeText(journal, oldJournal(std::stoll(pid), readAll(dir + "/site.orvw"),
                                  "move B .draft.tmp" + pid + "_1 B1.bhf .draft.bak" + pid + "_1\n" +
                                      "move B .B2.bhf.tmp" + pid + "_0 B2.bhf .B2.bhf.bak" + pid + "_0\n" +
                                      "move C .S1.csf.tmp" + pid + "_0 S1.csf .S1.csf.bak" + pid + "_0\n" +
                                      "remove B B3.bhf\nremove C S2.csf\n"));
    auto expected = statesUnder(dir);
    expected.erase(journal);
    expected.erase(backup);

    FileProject opened;
    ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(opened), oldOne);
    EXPECT_EQ(statesUnder(dir), expected);
    const std::string& notice = opened.recoveryNotice;
    EXPECT_NE(notice.find("was finished"), std::string::npos) << notice;
    for (const std::string& path : {draft, stray, b + "B3.bhf", c + "S2.csf"})
        EXPECT_NE(notice.find("\"" + path + "\""), std::string::npos) << path << " is not named in: " << notice;
    EXPECT_EQ(notice.find(backup), std::string::npos) << notice;
    EXPECT_TRUE(opened.noticeIsWarning);
    // Settled: the project saves again.
    boreholeNamed(opened, "B1")->modified = true;
    wxString reason;
    EXPECT_TRUE(opened.save(wxString(), &reason)) << reason;
}

TEST(SaveOldJournal, AnUnfinishedSaveIsUndoneThroughItsOwnScratchFilesOnly)
{
    // Cut short before its project file went into place (its temporary is
    // still there): B1.bhf was replaced, B2.bhf kept under its backup name
    // but not yet replaced, S1.csf's new file only written, B5.bhf new and
    // in place.
    const std::string dir = folder("oldjournal_unfinished");
    const Contents oldOne = saveOld(dir);
    const auto saved = statesUnder(dir);
    const long long pidNumber = deadPid();
    const std::string pid = std::to_string(pidNumber);
    const std::string b = dir + "/site/Boreholes/", c = dir + "/site/CrossSections/";
    const std::string newDoc = "<project name=\"site\"/>";
    writeText(dir + "/.site.orvw.tmp" + pid + "_0", newDoc);
    fs::rename(b + "B1.bhf", b + ".B1.bhf.bak" + pid + "_0");
    writeText(b + "B1.bhf", "new B1");
    fs::create_hard_link(b + "B2.bhf", b + ".B2.bhf.bak" + pid + "_0");
    writeText(b + ".B2.bhf.tmp" + pid + "_0", "new B2");
    writeText(c + ".S1.csf.tmp" + pid + "_0", "new S1");
    writeText(b + "B5.bhf", "new B5");
    writeText(dir + "/.site.orvw.journal",
              oldJournal(pidNumber, newDoc,
                         "move B .B1.bhf.tmp" + pid + "_0 B1.bhf .B1.bhf.bak" + pid + "_0\n" + "move B .B2.bhf.tmp" +
                             pid + "_0 B2.bhf .B2.bhf.bak" + pid + "_0\n" + "move C .S1.csf.tmp" + pid +
                             "_0 S1.csf .S1.csf.bak" + pid + "_0\n" + "move B .B5.bhf.tmp" + pid + "_0 B5.bhf .B5.bhf.bak" +
                             pid + "_0\n" + "remove B B3.bhf\n"));

    FileProject opened;
    ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(opened), oldOne);
    const std::string& notice = opened.recoveryNotice;
    EXPECT_NE(notice.find("was undone (1 replaced file put back)"), std::string::npos) << notice;
    // B5.bhf may be that save's new file or an older one: it stays, named.
    EXPECT_NE(notice.find("\"" + b + "B5.bhf\""), std::string::npos) << notice;
    EXPECT_TRUE(opened.noticeIsWarning);
    auto now = statesUnder(dir);
    EXPECT_EQ(now[b + "B5.bhf"].bytes, "new B5");
    now.erase(b + "B5.bhf");
    // Every other file as the earlier save left it, and nothing else.
    EXPECT_EQ(now, saved);
}

TEST(SaveOldJournal, AnUnfinishedSaveWhoseFilesAreNotNamedAfterTheirTargetChangesNothing)
{
    // A user's draft with a backup-like name stands where the journal names
    // B1.bhf's backup: putting it back would replace B1.bhf with it.
    const std::string dir = folder("oldjournal_foreign");
    const Contents oldOne = saveOld(dir);
    const long long pidNumber = deadPid();
    const std::string pid = std::to_string(pidNumber);
    const std::string newDoc = "<project name=\"site\"/>";
    writeText(dir + "/.site.orvw.tmp" + pid + "_0", newDoc);
    writeText(dir + "/site/Boreholes/.draft.bak" + pid + "_1", "a user's draft");
    writeText(dir + "/.site.orvw.journal",
              oldJournal(pidNumber, newDoc, "move B .draft.tmp" + pid + "_1 B1.bhf .draft.bak" + pid + "_1\n"));
    const auto before = statesUnder(dir);

    FileProject opened;
    ASSERT_TRUE(opened.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(opened), oldOne);
    EXPECT_EQ(statesUnder(dir), before);
    EXPECT_TRUE(opened.noticeIsWarning);
    EXPECT_NE(opened.recoveryNotice.find("are not named as that save named the files of \"B1.bhf\""), std::string::npos)
        << opened.recoveryNotice;
    EXPECT_NE(opened.recoveryNotice.find("Nothing was changed"), std::string::npos) << opened.recoveryNotice;
}
