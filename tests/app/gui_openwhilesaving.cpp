// File > Open of a project that two other processes keep saving (two
// windows, or two users of a shared folder): the window shows one save of
// it, every object, each from that save; and File > Save refuses a name the
// project file could not keep, saying why.
#include <gtest/gtest.h>

#include <set>

#include "../projectfile/OpenRace.h"
#include "../projectfile/ProjectFileFixtures.h"
#include "../support/ModalAnswerer.h"
#include "JourneyFixture.h"
#include "model/WxUtf8.h"

namespace
{
// Every item text of the tree under the item.
void collectTexts(wxTreeCtrl* tree, const wxTreeItemId& item, std::set<std::string>& texts)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie))
    {
        texts.insert(toUtf8(tree->GetItemText(c)));
        collectTexts(tree, c, texts);
    }
}
} // namespace

TEST_F(JourneyTest, FileOpenWhileOtherProcessesSaveShowsOneWholeSave)
{
    const std::string dir = projectfile_fixtures::folder("journey_open_while_saving");
    const std::string path = dir + "/site.orvw";
    ASSERT_TRUE(open_race::saveFirst(path));
    std::vector<pid_t> savers{open_race::startSavingLoop(path, 0, 60), open_race::startSavingLoop(path, 1, 60)};
    ModalAnswerer answers(wxID_OK);
    std::set<double> saves;  // the saves that opened, told by their tag
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        openThroughMenu(toWx(path));
        EXPECT_EQ(open_race::mixOf(frame->Project()), "");
        if (!frame->Project().objects.boreholes.empty())
            saves.insert(frame->Project().objects.boreholes[0]->depth);
        std::set<std::string> texts;
        collectTexts(tree, tree->GetRootItem(), texts);
        for (int b = 0; b < open_race::kBoreholes; ++b)
            EXPECT_EQ(texts.count(open_race::objectName('B', b)), 1u) << open_race::objectName('B', b);
        for (int s = 0; s < open_race::kSections; ++s)
            EXPECT_EQ(texts.count(open_race::objectName('S', s)), 1u) << open_race::objectName('S', s);
    }
    open_race::stop(savers);
    EXPECT_GT(saves.size(), 1u) << "the project was not saved while it was opened";
    for (const ModalAnswerer::Seen& s : answers.seen())
        ADD_FAILURE() << s.title << ": " << s.message;
}

TEST_F(JourneyTest, FileSaveRefusesANameThatIsNotUtf8AndSaysWhy)
{
    // A script gave a borehole a Latin-1 name; the window cannot type one.
    const std::string dir = projectfile_fixtures::folder("journey_save_latin1");
    const std::string path = dir + "/site.orvw";
    ASSERT_TRUE(open_race::saveFirst(path));
    openThroughMenu(toWx(path));
    ASSERT_EQ(frame->Project().objects.boreholes.size(), size_t(open_race::kBoreholes));
    frame->Project().objects.boreholes[3]->name = "Mont\xE9limar";
    frame->Project().objects.boreholes[3]->modified = true;
    frame->Project().setModified(true);
    const std::string before = tsurf_fixtures::readAll(path);

    ModalAnswerer answers(wxID_OK);
    command(orvex_viewerFrame::ID_SAVEPROJECTITEM);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_NE(answers.seen()[0].message.find("the borehole name \"Mont\\xE9limar\" is not UTF-8 text"),
              std::string::npos)
        << answers.seen()[0].message;
    EXPECT_EQ(tsurf_fixtures::readAll(path), before);
    EXPECT_TRUE(frame->Project().isModified());
}
