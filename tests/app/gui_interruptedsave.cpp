// A save cut short (the disk failed as the project file was to go into
// place, and again while the save was undone) is found when the project is
// opened from the File menu: the open settles it, the user is told which
// save was interrupted, what was done and what to do, and every object
// opens.
#include <gtest/gtest.h>

#include <fstream>

#include "../projectfile/SaveScenario.h"
#include "../support/ModalAnswerer.h"
#include "JourneyFixture.h"

using namespace save_scenario;

namespace
{
struct FakeOpenDialog : wxFileDialog
{
    FakeOpenDialog(wxWindow* parent, const wxString& p) : wxFileDialog(parent), path(p) {}
    int ShowModal() override { return wxID_OK; }
    wxString GetPath() const override { return path; }
    wxString path;
};
} // namespace

TEST_F(JourneyTest, AnInterruptedSaveFoundOnOpenIsUndoneAndTheUserTold)
{
    const std::string dir = save_scenario::folder("journey_interrupted_save");
    const Contents oldOne = saveOld(dir);
    {
        // Seven files of the new save are in place when the project file's
        // rename fails, and every step of the undo fails too.
        ResetHook reset;
        FileProject p;
        changeToNew(p, dir);
        int renames = 0;
        bool broken = false;
        SaveJournal::setStepHook([&](const char* step) {
            // A file goes in place by one of the two moves: over an old
            // file, or where none stands.
            const std::string s(step);
            if ((s == "rename" || s == "rename-new") && ++renames == 8)
                broken = true;
            return !broken;
        });
        wxString reason;
        ASSERT_FALSE(p.save(wx(dir + "/site.orvw"), &reason));
        EXPECT_NE(reason.Find(wxS("the next open or save of the project settles it")), wxNOT_FOUND) << reason;
    }
    ASSERT_TRUE(fs::exists(dir + "/.site.orvw.journal"));

    ModalAnswerer answers(wxID_OK);
    frame->SetOpenDialog(new FakeOpenDialog(frame, wx(dir + "/site.orvw")));
    command(orvex_viewerFrame::ID_OPENPROJECTITEM);

    const ModalAnswerer::Seen* told = nullptr;
    for (const ModalAnswerer::Seen& s : answers.seen())
        if (s.title == "Interrupted save")
            told = &s;
    ASSERT_NE(told, nullptr) << "the open said nothing of the interrupted save";
    EXPECT_NE(told->message.find("\"" + dir + "/site.orvw\""), std::string::npos) << told->message;
    EXPECT_NE(told->message.find("was undone"), std::string::npos) << told->message;
    EXPECT_NE(told->message.find("must be made and saved again"), std::string::npos) << told->message;
    EXPECT_EQ(contentsOf(frame->Project()), oldOne);
    EXPECT_EQ(frame->Project().objects.boreholes.size(), 4u);
    EXPECT_EQ(frame->Project().objects.crossSections.size(), 3u);
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dir + "/.site.orvw.journal"));
}

TEST_F(JourneyTest, AJournalLeftEmptyWhileTheProjectIsOpenIsRemovedByFileSaveWhichSaysSo)
{
    // A save killed as it began its journal leaves it empty; the project is
    // open in the window meanwhile. File > Save removes the journal, saves,
    // and tells what it did in a save's words, not an open's.
    const std::string dir = save_scenario::folder("journey_empty_journal_save");
    const Contents oldOne = saveOld(dir);
    {
        ModalAnswerer answers(wxID_OK);
        frame->SetOpenDialog(new FakeOpenDialog(frame, wx(dir + "/site.orvw")));
        command(orvex_viewerFrame::ID_OPENPROJECTITEM);
        ASSERT_EQ(contentsOf(frame->Project()), oldOne);
    }
    const std::string journal = dir + "/.site.orvw.journal";
    std::ofstream(journal).close();
    ASSERT_TRUE(fs::exists(journal));

    ModalAnswerer answers(wxID_OK);
    command(orvex_viewerFrame::ID_SAVEPROJECTITEM);
    const ModalAnswerer::Seen* told = nullptr;
    for (const ModalAnswerer::Seen& s : answers.seen())
        if (s.title == "Interrupted save")
            told = &s;
        else
            ADD_FAILURE() << s.title << ": " << s.message;
    ASSERT_NE(told, nullptr) << "the save said nothing of the journal it removed";
    EXPECT_NE(told->message.find("was interrupted before it wrote any file; its journal was removed, and this save "
                                 "was made."),
              std::string::npos)
        << told->message;
    EXPECT_EQ(told->message.find("opens"), std::string::npos) << told->message;
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
    FileProject again;
    ASSERT_TRUE(again.load(wx(dir + "/site.orvw")));
    EXPECT_EQ(contentsOf(again), oldOne);
}
