// Opening and saving a project through the main window when its folder
// holds what no save of it wrote: a lock file that is a second name of a
// private file, a journal of the format before beside a user's draft, a
// lock another program holds. The user's files stay as they are, and the
// window says what was left and who holds the lock, as far as that is
// known. And File > Save As into a folder on an exFAT stick.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <wx/msgdlg.h>

#include "../projectfile/SaveFileState.h"
#include "../projectfile/SaveScenario.h"
#include "../support/FuseMount.h"
#include "../support/ModalAnswerer.h"
#include "JourneyFixture.h"
#include "model/BoreholeFile.h"
#include "projectfile/SaveLock.h"

using namespace save_scenario;
using namespace save_files;

namespace
{
// The "Interrupted save" notice among the dialogs seen, or null.
const ModalAnswerer::Seen* interruptedSave(const ModalAnswerer& answers)
{
    for (const ModalAnswerer::Seen& s : answers.seen())
        if (s.title == "Interrupted save")
            return &s;
    return nullptr;
}
} // namespace

TEST_F(JourneyTest, ALockThatIsASecondNameOfAPrivateFileStaysAsItIsThroughOpenAndSave)
{
    const std::string dir = save_scenario::folder("journey_linked_lock");
    const std::string outside = save_scenario::folder("journey_linked_lock_outside");
    const Contents oldOne = saveOld(dir);
    const std::string secret = outside + "/private.txt";
    writeText(secret, "my notes");
    ::chmod(secret.c_str(), 0600);
    fs::create_hard_link(secret, dir + "/.site.orvw.lock");
    const FileState before = stateOf(secret);

    ModalAnswerer answers(wxID_OK);
    frame->SetOpenDialog(new AnsweredFileDialog(frame, wx(dir + "/site.orvw")));
    command(orvex_viewerFrame::ID_OPENPROJECTITEM);
    EXPECT_EQ(contentsOf(frame->Project()), oldOne);
    EXPECT_EQ(stateOf(secret), before);
    EXPECT_EQ(stateOf(dir + "/.site.orvw.lock"), before);

    // File > Save writes a new project file (it replaces the old one).
    const FileState saved = stateOf(dir + "/site.orvw");
    command(orvex_viewerFrame::ID_SAVEPROJECTITEM);
    for (const ModalAnswerer::Seen& s : answers.seen())
        ADD_FAILURE() << s.title << ": " << s.message;
    EXPECT_NE(stateOf(dir + "/site.orvw").inode, saved.inode);
    EXPECT_EQ(stateOf(secret), before);
    EXPECT_FALSE(fs::exists(dir + "/.site.orvw.lock"));
}

TEST_F(JourneyTest, AnOldJournalFoundOnOpenLeavesTheUsersFilesAndTellsWhichWereLeft)
{
    const std::string dir = save_scenario::folder("journey_old_journal");
    const Contents oldOne = saveOld(dir);
    const long long pid = deadPid();
    const std::string b = dir + "/site/Boreholes/";
    const std::string draft = b + ".draft.tmp" + std::to_string(pid) + "_1";
    writeText(draft, "a user's draft");
    const std::string journal = dir + "/.site.orvw.journal";
    writeText(journal, oldJournal(pid, readAll(dir + "/site.orvw"),
                                  "move B .draft.tmp" + std::to_string(pid) + "_1 B1.bhf .draft.bak" +
                                      std::to_string(pid) + "_1\nremove B B3.bhf\n"));
    auto expected = statesUnder(dir);
    expected.erase(journal);

    ModalAnswerer answers(wxID_OK);
    long style = 0;
    answers.setHandler([&style](wxDialog* d) {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(d))
            style = box->GetMessageDialogStyle();
        return static_cast<int>(wxID_NONE);
    });
    frame->SetOpenDialog(new AnsweredFileDialog(frame, wx(dir + "/site.orvw")));
    command(orvex_viewerFrame::ID_OPENPROJECTITEM);

    const ModalAnswerer::Seen* told = interruptedSave(answers);
    ASSERT_NE(told, nullptr) << "the open said nothing of the interrupted save";
    EXPECT_NE(told->message.find("was finished"), std::string::npos) << told->message;
    EXPECT_NE(told->message.find("so they were left as they are: \"" + draft + "\", \"" + b + "B3.bhf\""),
              std::string::npos)
        << told->message;
    EXPECT_TRUE(style & wxICON_WARNING);
    EXPECT_EQ(contentsOf(frame->Project()), oldOne);
    EXPECT_EQ(statesUnder(dir), expected);
}

TEST_F(JourneyTest, AnOpenWhileAnotherProgramHoldsTheLockNamesNoDeadSaver)
{
    const std::string dir = save_scenario::folder("journey_held_lock");
    const Contents oldOne = saveOld(dir);
    leaveJournal(dir);
    const long long dead = deadPid();
    HeldFile held(dir + "/.site.orvw.lock",
                  lockText(SaveJournal::hostName(), dead, static_cast<long long>(std::time(nullptr))));

    ModalAnswerer answers(wxID_OK);
    frame->SetOpenDialog(new AnsweredFileDialog(frame, wx(dir + "/site.orvw")));
    command(orvex_viewerFrame::ID_OPENPROJECTITEM);

    const ModalAnswerer::Seen* told = interruptedSave(answers);
    ASSERT_NE(told, nullptr) << "the open said nothing of the save in progress";
    EXPECT_NE(told->message.find("\"" + dir + "/site.orvw\" is being saved right now by another program."),
              std::string::npos)
        << told->message;
    EXPECT_EQ(told->message.find("process " + std::to_string(dead)), std::string::npos) << told->message;
    EXPECT_EQ(contentsOf(frame->Project()), oldOne);
    EXPECT_TRUE(fs::exists(dir + "/.site.orvw.journal"));
}

TEST_F(JourneyTest, FileSaveAsIntoAFolderOnAnExFatStickSavesTheBoreholesAndFileOpenBringsThemBack)
{
    // A USB stick: no hard links, no renameat2 flags, names without case.
    std::string whyNot;
    const std::unique_ptr<test_fuse::FuseMount> stick = test_fuse::FuseMount::make(test_fuse::Kind::ExFat, whyNot);
    if (!stick)
        GTEST_SKIP() << whyNot;
    ASSERT_EQ(importFile(writeSurface("top.ts", tsurfObject("top", "1 0 0 1", -10))), 0);
    ASSERT_NE(drill("Well", "120", "120", "50"), nullptr);
    ASSERT_NE(drill("Second", "150", "110", "30"), nullptr);
    const auto units = [this] {
        std::vector<std::string> out;
        for (const CBorehole* b : frame->Project().objects.boreholes)
            out.push_back(b->name + ": " + BoreholeFile::format(*b));
        return out;
    };
    const std::vector<std::string> drilled = units();

    const std::string project = stick->path("site.orvw");
    {
        ModalAnswerer answers(wxID_OK);
        EXPECT_EQ(saveAs(wx(project)), wxS("site - Orvex"));
        for (const ModalAnswerer::Seen& s : answers.seen())
            ADD_FAILURE() << s.title << ": " << s.message;
    }
    EXPECT_FALSE(frame->Project().modified);
    EXPECT_TRUE(fs::exists(stick->path("site/Boreholes/Well.bhf")));
    EXPECT_TRUE(fs::exists(stick->path("site/Boreholes/Second.bhf")));
    // Nothing of the save is left beside the project: no lock file, no
    // scratch file of one, no journal.
    EXPECT_EQ(leftovers(stick->dir()), std::vector<std::string>{});

    const auto emptyProject = [this] {
        ModalAnswerer yes(wxID_YES);
        command(orvex_viewerFrame::ID_EMPTYPROJECTITEM);
    };
    emptyProject();
    ASSERT_TRUE(frame->Project().objects.boreholes.empty());
    {
        ModalAnswerer answers(wxID_OK);
        openThroughMenu(wx(project));
        EXPECT_EQ(units(), drilled);
        for (const ModalAnswerer::Seen& s : answers.seen())
            ADD_FAILURE() << s.title << ": " << s.message;
    }
    // No file of the stick stays open when it goes.
    emptyProject();
}
