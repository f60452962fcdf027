// Long work in the running program shows its progress over the main window:
// importing a surface and opening a project put up a progress dialog that
// keeps the other windows from input and goes away when the work ends.
#include "ObjectTreeFixture.h"

#include <wx/progdlg.h>

#include "app/CProgressDisplay.h"
#include "model/CProgress.h"

namespace
{
// A TSurf surface of n x n vertices: long enough a file for the reader to
// report how far it is.
std::string gridSurface(int n)
{
    std::string text = "GOCAD TSurf 1\nHEADER {\nname:field\n}\nTFACE\n";
    int id = 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            text += "VRTX " + std::to_string(id++) + " " + std::to_string(1000 + 10 * i) + " " +
                    std::to_string(2000 + 10 * j) + " " + std::to_string((i * j) % 7) + "\n";
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i)
        {
            const int a = j * n + i + 1, b = a + 1, c = a + n, d = c + 1;
            text += "TRGL " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(d) + "\nTRGL " +
                    std::to_string(a) + " " + std::to_string(d) + " " + std::to_string(c) + "\n";
        }
    return text + "END\n";
}

struct Seen
{
    bool shown;
    bool frameEnabled;
    int percent;
    wxString message;
};

class ProgressTest : public ObjectTreeTest
{
protected:
    void SetUp() override
    {
        ObjectTreeTest::SetUp();
        display = frame->ProgressDisplay();
        ASSERT_NE(display, nullptr);
        display->setShowDelay(0);
        display->shown = [this](wxProgressDialog& dialog, int percent) {
            seen.push_back({dialog.IsShown(), frame->IsEnabled(), percent, dialog.GetMessage()});
        };
    }
    // What the dialog showed, in order, after the work has ended.
    void expectShownThenGone(const wxString& message)
    {
        ASSERT_FALSE(seen.empty());
        for (const Seen& s : seen)
        {
            EXPECT_TRUE(s.shown);
            EXPECT_FALSE(s.frameEnabled);
            EXPECT_EQ(s.message, message);
        }
        for (size_t i = 1; i < seen.size(); ++i)
            EXPECT_GE(seen[i].percent, seen[i - 1].percent);
        EXPECT_FALSE(display->isShowing());
        EXPECT_TRUE(frame->IsEnabled());
        seen.clear();
    }

    CProgressDisplay* display = nullptr;
    std::vector<Seen> seen;
};
} // namespace

TEST_F(ProgressTest, ImportAndOpenShowProgressOverTheWindowUntilDone)
{
    // Every report reaches the window, so the steps inside show too.
    CProgress::setSink([this](const std::string& title, double fraction) { display->onProgress(title, fraction); },
                       0);
    const wxString surface = writeSurface("field.ts", gridSurface(120));
    ASSERT_EQ(frame->ImportFile(surface, false, false), 0);
    ASSERT_GT(seen.size(), 2u);
    EXPECT_EQ(seen.front().percent, 0);
    EXPECT_GE(seen.back().percent, 80);
    // The reader reported part-way through the file.
    bool midway = false;
    for (const Seen& s : seen)
        midway = midway || (s.percent > 0 && s.percent < 70);
    EXPECT_TRUE(midway);
    expectShownThenGone(wxS("Importing field.ts"));

    const wxString project = dir.path() + wxS("field.orvw");
    ASSERT_TRUE(frame->Project().save(project));
    frame->OpenProject(project);
    ASSERT_EQ(frame->Project().objects.getMeshCount(), 1);
    expectShownThenGone(wxS("Opening field.orvw"));
}

TEST_F(ProgressTest, WindowShowsProgressThroughItsOwnWiringAndShortWorkShowsNothing)
{
    // As the frame wired it: the start of the work is always reported.
    const wxString small = writeSurface("small.ts", tsurfObject("one", "1 0 0 1", 0));
    ASSERT_EQ(frame->ImportFile(small, false, false), 0);
    expectShownThenGone(wxS("Importing small.ts"));

    // With the usual delay, work this short puts up no dialog.
    display->setShowDelay(10000);
    ASSERT_EQ(frame->ImportFile(writeSurface("other.ts", tsurfObject("two", "0 1 0 1", 5)), false, false), 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(display->isShowing());
}
