// The boreholes' files through the real main window: two boreholes whose
// names differ only in how a file name writes them are saved and come back
// from File > Open, which does not scroll the object tree to each of them
// as it reads them; a project copied by hand with its folder is opened and
// saved; a file another program put where a new borehole's file goes
// is overwritten only after the user said yes; a second project opened in
// the window shows and saves its own boreholes; a borehole whose file is not
// the one the project was saved with opens with a warning, and File > Save
// asks before it keeps it; and a project on a USB stick (exFAT, no hard
// links) takes a changed borehole with File > Save; on a FAT stick a
// borehole named with characters the stick refuses in file names is saved
// and opened, and one whose name the stick refuses all the same is told by
// name, with the project on the stick as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "../support/FuseMount.h"
#include "../support/ModalAnswerer.h"
#include "../support/TestLog.h"
#include "JourneyFixture.h"
#include "model/BoreholeFile.h"
#include "model/WxUtf8.h"

namespace
{
namespace fs = std::filesystem;
using F = orvex_viewerFrame;

class CompanionFilesJourney : public JourneyTest
{
protected:
    // File > Import of a surface at elevation -10 over R and H 100..200.
    void importSurface() { ASSERT_EQ(importFile(writeSurface("top.ts", tsurfObject("top", "1 0 0 1", -10))), 0); }
    CBorehole* boreholeNamed(const std::string& name)
    {
        for (CBorehole* b : frame->Project().objects.boreholes)
            if (b->name == name)
                return b;
        return nullptr;
    }
    std::string units(const std::string& name)
    {
        const CBorehole* b = boreholeNamed(name);
        return b ? BoreholeFile::format(*b) : std::string("(no borehole \"" + name + "\")");
    }
    std::string path(const char* rel) const { return toUtf8(dir.path()) + rel; }
    // The borehole pane's Change with another depth, the pane loaded with
    // the borehole as the tree's Edit loads it.
    void changeDepth(const std::string& name, const char* depth)
    {
        command(F::ID_CREATEBOREHOLEITEM);
        auto* pane = find<CCreateBoreholePanel>();
        ASSERT_NE(pane, nullptr);
        pane->m_curBorehole = boreholeNamed(name);
        pane->LoadBorehole();
        ASSERT_TRUE(pane->IsChangeMode());
        pane->m_depthText->ChangeValue(toWx(depth));
        press(pane, CCreateBoreholePanel::ID_BUTTON1);
    }
};
} // namespace

TEST_F(CompanionFilesJourney, BoreholesWhoseNamesOnlyAFileNameTellsApartComeBackFromFileOpen)
{
    importSurface();
    ASSERT_NE(drill("a/b", "120", "120", "50"), nullptr);
    ASSERT_NE(drill("a%2Fb", "150", "110", "30"), nullptr);
    const std::string first = units("a/b"), second = units("a%2Fb");
    ASSERT_NE(first, second);
    EXPECT_EQ(saveAs(dir.path() + wxS("site.orvw")), wxS("site - Orvex"));
    EXPECT_TRUE(fs::exists(path("site/Boreholes/a%2Fb.bhf")));
    EXPECT_TRUE(fs::exists(path("site/Boreholes/a%252Fb.bhf")));

    TestLog::instance().clear();
    // The tree is not scrolled to each object as the project's read adds it
    // (each scroll lays the whole tree out again): when the read is done,
    // the last borehole it added has not been brought into view.
    const auto read = frame->Project().links.readProject;
    bool lastShownWhileRead = false;
    frame->Project().links.readProject = [&](const wxString& file, CProject& target) {
        const bool ok = read(file, target);
        const std::vector<wxTreeItemId> items = children(panel->GetBoreholesItem());
        lastShownWhileRead = !items.empty() && tree->IsVisible(items.back());
        return ok;
    };
    openThroughMenu(dir.path() + wxS("site.orvw"));
    frame->Project().links.readProject = read;
    ASSERT_EQ(frame->Project().objects.boreholes.size(), 2u) << TestLog::instance().dump();
    EXPECT_FALSE(lastShownWhileRead);
    EXPECT_EQ(units("a/b"), first);
    EXPECT_EQ(units("a%2Fb"), second);
    EXPECT_FALSE(TestLog::instance().contains("left out")) << TestLog::instance().dump();
}

TEST_F(CompanionFilesJourney, AProjectCopiedByHandWithItsFolderIsOpenedAndSaved)
{
    importSurface();
    ASSERT_NE(drill("Well", "120", "120", "50"), nullptr);
    EXPECT_EQ(saveAs(dir.path() + wxS("site.orvw")), wxS("site - Orvex"));
    fs::copy_file(path("site.orvw"), path("copy.orvw"));
    fs::copy(path("site"), path("copy"), fs::copy_options::recursive);

    openThroughMenu(dir.path() + wxS("copy.orvw"));
    ASSERT_EQ(frame->Project().objects.boreholes.size(), 1u);
    ASSERT_NE(drill("Second", "150", "110", "30"), nullptr);
    EXPECT_TRUE(frame->GetTitle().EndsWith(wxS("* - Orvex"))) << frame->GetTitle();
    {
        ModalAnswerer answers(wxID_OK);
        command(F::ID_SAVEPROJECTITEM);
        for (const ModalAnswerer::Seen& s : answers.seen())
            ADD_FAILURE() << s.title << ": " << s.message;
    }
    EXPECT_EQ(frame->GetTitle(), wxS("copy - Orvex"));
    EXPECT_TRUE(fs::exists(path("copy/Boreholes/Second.bhf")));
    EXPECT_FALSE(fs::exists(path("site/Boreholes/Second.bhf")));

    openThroughMenu(dir.path() + wxS("site.orvw"));
    EXPECT_EQ(frame->Project().objects.boreholes.size(), 1u);
    openThroughMenu(dir.path() + wxS("copy.orvw"));
    EXPECT_EQ(frame->Project().objects.boreholes.size(), 2u);
}

TEST_F(CompanionFilesJourney, AFileAnotherProgramPutWhereANewBoreholesFileGoesIsOverwrittenOnlyWhenTheUserSaysSo)
{
    importSurface();
    ASSERT_NE(drill("Well", "120", "120", "50"), nullptr);
    EXPECT_EQ(saveAs(dir.path() + wxS("site.orvw")), wxS("site - Orvex"));
    const std::string theirs = path("site/Boreholes/Theirs.bhf");
    writeFile(toWx(theirs), "another program's work");

    ASSERT_NE(drill("Theirs", "150", "110", "30"), nullptr);
    // File > Save asks; "No" keeps their file and the project unsaved.
    {
        ModalAnswerer answers(wxID_NO);
        command(F::ID_SAVEPROJECTITEM);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].title, "Confirm");
        EXPECT_NE(answers.seen()[0].message.find("\"" + theirs + "\""), std::string::npos)
            << answers.seen()[0].message;
        EXPECT_NE(answers.seen()[0].message.find("never read or wrote them"), std::string::npos)
            << answers.seen()[0].message;
    }
    EXPECT_EQ(readFile(toWx(theirs)), "another program's work");
    EXPECT_EQ(frame->GetTitle(), wxS("site* - Orvex"));

    // "Yes" saves the borehole into it.
    const std::string saved = units("Theirs");
    {
        ModalAnswerer answers(wxID_YES);
        command(F::ID_SAVEPROJECTITEM);
        EXPECT_EQ(answers.seen().size(), 1u);
    }
    EXPECT_EQ(frame->GetTitle(), wxS("site - Orvex"));
    EXPECT_EQ(readFile(toWx(theirs)), saved);
    openThroughMenu(dir.path() + wxS("site.orvw"));
    ASSERT_EQ(frame->Project().objects.boreholes.size(), 2u);
    EXPECT_EQ(units("Theirs"), saved);
}

TEST_F(CompanionFilesJourney, ASecondProjectOpenedInTheWindowShowsAndSavesItsOwnBoreholes)
{
    // Two projects of one name in two folders, each with its own "Well": the
    // second is the first saved elsewhere with the borehole made shallower.
    fs::create_directories(path("a"));
    fs::create_directories(path("b"));
    importSurface();
    ASSERT_NE(drill("Well", "120", "120", "50"), nullptr);
    EXPECT_EQ(saveAs(dir.path() + wxS("a/site.orvw")), wxS("site - Orvex"));
    const std::string first = units("Well");
    ASSERT_NO_FATAL_FAILURE(changeDepth("Well", "5"));
    EXPECT_EQ(saveAs(dir.path() + wxS("b/site.orvw")), wxS("site - Orvex"));
    const std::string second = units("Well");
    ASSERT_NE(first, second);
    const auto companions = [this] {
        std::map<std::string, std::string> files;
        for (const char* folder : {"a/site", "b/site"})
            for (const auto& e : fs::recursive_directory_iterator(path(folder)))
                if (e.is_regular_file())
                    files[e.path().string()] = readFile(toWx(e.path().string()));
        return files;
    };
    const auto before = companions();
    ASSERT_EQ(before.at(path("a/site/Boreholes/Well.bhf")), first);
    ASSERT_EQ(before.at(path("b/site/Boreholes/Well.bhf")), second);

    // File > Open of the first, then of the second: each shows its own.
    openThroughMenu(dir.path() + wxS("a/site.orvw"));
    EXPECT_EQ(units("Well"), first);
    openThroughMenu(dir.path() + wxS("b/site.orvw"));
    EXPECT_EQ(units("Well"), second);
    EXPECT_EQ(frame->GetTitle(), wxS("site - Orvex"));
    // File > Save asks nothing and leaves both projects' files as they were.
    {
        ModalAnswerer answers(wxID_NO);
        command(F::ID_SAVEPROJECTITEM);
        for (const ModalAnswerer::Seen& s : answers.seen())
            ADD_FAILURE() << s.title << ": " << s.message;
    }
    EXPECT_EQ(companions(), before);
    openThroughMenu(dir.path() + wxS("b/site.orvw"));
    EXPECT_EQ(units("Well"), second);
}

TEST_F(CompanionFilesJourney, ABoreholeWhoseFileIsNotTheSavedOneOpensWithAWarningAndSaveAsksFirst)
{
    importSurface();
    ASSERT_NE(drill("Well", "120", "120", "50"), nullptr);
    ASSERT_NE(drill("Other", "150", "110", "30"), nullptr);
    EXPECT_EQ(saveAs(dir.path() + wxS("site.orvw")), wxS("site - Orvex"));
    // The file as a stick's driver hands out one replaced while it is read:
    // as long, all zeros.
    const std::string well = path("site/Boreholes/Well.bhf");
    const std::string zeros(readFile(toWx(well)).size(), '\0');
    writeFile(toWx(well), zeros);

    TestLog::instance().clear();
    openThroughMenu(dir.path() + wxS("site.orvw"));
    EXPECT_EQ(frame->Project().objects.boreholes.size(), 2u);
    EXPECT_TRUE(TestLog::instance().contains("The borehole \"Well\" was opened as its file \"" + well + "\" holds it"))
        << TestLog::instance().dump();
    EXPECT_FALSE(TestLog::instance().contains("\"Other\"")) << TestLog::instance().dump();
    EXPECT_EQ(frame->GetTitle(), wxS("site - Orvex"));

    // File > Save asks; "No" writes nothing.
    const std::string project = readFile(toWx(path("site.orvw")));
    {
        ModalAnswerer answers(wxID_NO);
        command(F::ID_SAVEPROJECTITEM);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].title, "Confirm");
        EXPECT_NE(answers.seen()[0].message.find("\"" + well + "\""), std::string::npos) << answers.seen()[0].message;
    }
    EXPECT_EQ(readFile(toWx(path("site.orvw"))), project);
    // "Yes" keeps it as it was opened; the next open has nothing to say.
    {
        ModalAnswerer answers(wxID_YES);
        command(F::ID_SAVEPROJECTITEM);
        EXPECT_EQ(answers.seen().size(), 1u);
    }
    TestLog::instance().clear();
    openThroughMenu(dir.path() + wxS("site.orvw"));
    EXPECT_EQ(frame->Project().objects.boreholes.size(), 2u);
    EXPECT_FALSE(TestLog::instance().contains("was opened as its file")) << TestLog::instance().dump();
    {
        ModalAnswerer answers(wxID_NO);
        command(F::ID_SAVEPROJECTITEM);
        for (const ModalAnswerer::Seen& s : answers.seen())
            ADD_FAILURE() << s.title << ": " << s.message;
    }
}

TEST_F(CompanionFilesJourney, AChangedBoreholeIsSavedIntoAProjectOnAnExFatStick)
{
    std::string whyNot;
    const auto stick = test_fuse::FuseMount::make(test_fuse::Kind::ExFat, whyNot);
    if (!stick)
        GTEST_SKIP() << whyNot;
    importSurface();
    ASSERT_NE(drill("Well", "120", "120", "50"), nullptr);
    ASSERT_NE(drill("Other", "150", "110", "30"), nullptr);
    {
        ModalAnswerer answers(wxID_OK);
        EXPECT_EQ(saveAs(toWx(stick->path("site.orvw"))), wxS("site - Orvex"));
        for (const ModalAnswerer::Seen& s : answers.seen())
            ADD_FAILURE() << s.title << ": " << s.message;
    }
    const std::string file = stick->path("site/Boreholes/Well.bhf");
    ASSERT_EQ(readFile(toWx(file)), units("Well"));

    // The borehole pane's Change with a shallower depth (the pane loaded with
    // the borehole, as the tree's Edit loads it), then File > Save:
    // the file on the stick is replaced, nothing is asked, nothing is left.
    ASSERT_NO_FATAL_FAILURE(changeDepth("Well", "5"));
    ASSERT_EQ(boreholeNamed("Well")->depth, 5.0);
    EXPECT_EQ(frame->GetTitle(), wxS("site* - Orvex"));
    const std::string changed = units("Well");
    {
        ModalAnswerer answers(wxID_OK);
        command(F::ID_SAVEPROJECTITEM);
        for (const ModalAnswerer::Seen& s : answers.seen())
            ADD_FAILURE() << s.title << ": " << s.message;
    }
    EXPECT_EQ(frame->GetTitle(), wxS("site - Orvex"));
    EXPECT_EQ(readFile(toWx(file)), changed);
    for (const auto& e : fs::recursive_directory_iterator(stick->dir()))
    {
        if (e.path().filename() != ".orvex-data-folder")
        {
            EXPECT_NE(e.path().filename().string()[0], '.') << e.path() << " was left behind";
        }
    }

    openThroughMenu(toWx(stick->path("site.orvw")));
    ASSERT_EQ(frame->Project().objects.boreholes.size(), 2u);
    EXPECT_EQ(units("Well"), changed);
}

TEST_F(CompanionFilesJourney, OnAFatStickAQuestionMarkSavesAndANameTheStickRefusesIsToldByName)
{
    std::string whyNot;
    const auto stick = test_fuse::FuseMount::make(test_fuse::Kind::Fat, whyNot);
    if (!stick)
        GTEST_SKIP() << whyNot;
    importSurface();
    ASSERT_NE(drill("BH3: deep?", "120", "120", "50"), nullptr);
    {
        ModalAnswerer answers(wxID_OK);
        EXPECT_EQ(saveAs(toWx(stick->path("site.orvw"))), wxS("site - Orvex"));
        for (const ModalAnswerer::Seen& s : answers.seen())
            ADD_FAILURE() << s.title << ": " << s.message;
    }
    EXPECT_EQ(readFile(toWx(stick->path("site/Boreholes/BH3%3A deep%3F.bhf"))), units("BH3: deep?"));

    // fusefat takes no name outside ASCII: File > Save says which borehole
    // and why, and changes nothing on the stick.
    const std::string sued = "S\xC3\xBC" "d";
    command(F::ID_CREATEBOREHOLEITEM);
    auto* pane = find<CCreateBoreholePanel>();
    ASSERT_NE(pane, nullptr);
    pane->m_nameText->ChangeValue(toWx(sued));
    pane->m_rText->ChangeValue(wxS("150"));
    pane->m_hText->ChangeValue(wxS("110"));
    pane->m_depthText->ChangeValue(wxS("30"));
    press(pane, CCreateBoreholePanel::ID_BUTTON1);
    ASSERT_NE(boreholeNamed(sued), nullptr);
    const std::string project = readFile(toWx(stick->path("site.orvw")));
    {
        ModalAnswerer answers(wxID_OK);
        command(F::ID_SAVEPROJECTITEM);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].message,
                  "The project could not be saved to \"" + stick->path("site.orvw") + "\": the borehole \"" + sued +
                      "\" cannot be saved here: the file system of the folder \"" + stick->path("site/Boreholes") +
                      "\" does not take the file name \"" + sued +
                      ".bhf\" (Operation not permitted); rename it, or save the project on another disk.");
    }
    EXPECT_EQ(frame->GetTitle(), wxS("site* - Orvex"));
    EXPECT_EQ(readFile(toWx(stick->path("site.orvw"))), project);

    // Opened again (its changes let go): the borehole saved before.
    {
        ModalAnswerer answers(wxID_NO);
        openThroughMenu(toWx(stick->path("site.orvw")));
    }
    ASSERT_EQ(frame->Project().objects.boreholes.size(), 1u);
    EXPECT_NE(boreholeNamed("BH3: deep?"), nullptr);
}
