// Journeys through the real main window to what its fields and bars let a
// user see and reach: the exaggeration fields show the largest factor whole,
// the section viewer stays where the user put it and keeps its tools in one
// row, every toolbar is whole at the first start, in a window of 800 x 600
// and in a wide one, and floating panes opened by the user or by a saved
// layout cover neither each other nor the bars and docked panes while there
// is room, and keep every caption in sight where there is none. With
// ORVEX_SCREENSHOT_DIR set, the journeys leave pictures of the screen there.
#include "FloatingPaneChecks.h"
#include "JourneyFixture.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include <wx/aui/auibar.h>
#include <wx/display.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "../panes/PaneTestSupport.h"
#include "../support/ScreenShot.h"
#include "model/CConfiguration.h"
#include "model/CCrossSection.h"
#include "panes/CCreateCamPanel.h"
#include "panes/CScalePanel.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCreateCrossSectionPanel.h"
#include "views/CCrossSecViewWindow.h"
#include "model/WxUtf8.h"

namespace
{
wxRect screenRect(const wxWindow* window) { return window->GetScreenRect(); }

// The width the screen's work area allows a window, at most `wanted`.
int widthUpTo(int wanted) { return std::min(wanted, wxDisplay(0u).GetClientArea().width); }

// How much of a field's text the field can show: the width of the text as
// the field lays it out in its own font, and the width of the area inside
// the field's frame and padding where it draws text.
struct FieldText
{
    int text;
    int room;
};
FieldText measure(wxTextCtrl* field)
{
    GtkEntry* entry = GTK_ENTRY(field->GetHandle());
    GdkRectangle area{};
    gtk_entry_get_text_area(entry, &area);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(gtk_entry_get_layout(entry), &width, &height);
    return FieldText{width, area.width};
}

// Every control of a bar that is shown, at any depth (the stereo bar holds
// its controls in group boxes; the toolkit reports no true place for a group
// box's frame itself, so its controls stand for it).
void shownControls(wxWindow* window, std::vector<wxWindow*>& out)
{
    for (wxWindow* child : window->GetChildren())
        if (child->IsShown())
        {
            if (!dynamic_cast<wxStaticBox*>(child))
                out.push_back(child);
            shownControls(child, out);
        }
}

// What a toolbar pane of a docking manager shows a user: each of its tools
// whole (not cut off by the bar's end) and inside `area` (screen
// coordinates); a bar that is a panel is not squeezed below the width it
// asks for, and each of its controls lies inside it and inside `area`.
void expectBarWhole(wxAuiPaneInfo& pane, const wxRect& area)
{
    SCOPED_TRACE(toUtf8(pane.name));
    wxWindow* bar = pane.window;
    ASSERT_NE(bar, nullptr);
    const wxRect barRect = screenRect(bar);
    EXPECT_TRUE(area.Contains(barRect)) << "bar at " << barRect.x << "," << barRect.y << " " << barRect.width
                                        << "x" << barRect.height;
    if (auto* toolbar = dynamic_cast<wxAuiToolBar*>(bar))
    {
        for (int i = 0; i < static_cast<int>(toolbar->GetToolCount()); ++i)
        {
            const wxAuiToolBarItem* item = toolbar->FindToolByIndex(i);
            if (!item || item->GetKind() == wxITEM_SEPARATOR || item->GetId() == wxID_ANY || item->GetId() == -1)
                continue;
            EXPECT_TRUE(toolbar->GetToolFitsByIndex(i)) << "tool " << i;
            const wxRect tool = toolbar->GetToolRect(item->GetId());
            const wxRect onScreen(toolbar->ClientToScreen(tool.GetTopLeft()), tool.GetSize());
            EXPECT_TRUE(area.Contains(onScreen)) << "tool " << i << " at " << onScreen.x << "," << onScreen.y;
        }
        return;
    }
    EXPECT_GE(bar->GetSize().x, bar->GetBestSize().x);
    std::vector<wxWindow*> controls;
    shownControls(bar, controls);
    for (wxWindow* control : controls)
    {
        const wxRect rect = screenRect(control);
        EXPECT_TRUE(barRect.Contains(rect) && area.Contains(rect))
            << control->GetClassInfo()->GetClassName() << " at " << rect.x << "," << rect.y << " " << rect.width
            << "x" << rect.height;
    }
}

// The toolbar panes a docking manager shows docked at its window's edges.
std::vector<wxAuiPaneInfo*> dockedBars(wxAuiManager& manager)
{
    std::vector<wxAuiPaneInfo*> bars;
    wxAuiPaneInfoArray& panes = manager.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (panes[i].IsShown() && panes[i].IsDocked() && panes[i].IsToolbar())
            bars.push_back(&panes[i]);
    return bars;
}

// Waits until the window's layout has come to rest after a change of its
// size: the docked bars and every control in them keep their places on the
// screen for 100 ms (the toolkit sizes the bars and the bars lay out their
// controls over several turns of the loop, later the busier the machine).
// Answers whether it came to rest within two seconds.
bool layoutAtRest(wxAuiManager& manager)
{
    const auto places = [&manager] {
        std::vector<wxRect> rects;
        for (wxAuiPaneInfo* bar : dockedBars(manager))
        {
            rects.push_back(screenRect(bar->window));
            std::vector<wxWindow*> controls;
            shownControls(bar->window, controls);
            for (wxWindow* control : controls)
                rects.push_back(screenRect(control));
        }
        return rects;
    };
    std::vector<wxRect> last = places();
    int unchanged = 0;
    for (int look = 0; look < 100 && unchanged < 5; ++look)
    {
        pumpPending();
        wxMilliSleep(20);
        pumpPending();
        std::vector<wxRect> now = places();
        unchanged = now == last ? unchanged + 1 : 0;
        last = std::move(now);
    }
    return unchanged >= 5;
}

// The tops of the bars docked at one edge, one per row they stand in.
std::vector<int> rowTops(wxAuiManager& manager, int direction)
{
    std::vector<int> tops;
    for (wxAuiPaneInfo* bar : dockedBars(manager))
        if (bar->dock_direction == direction)
            tops.push_back(screenRect(bar->window).y);
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    return tops;
}

// A floating pane's window resized as a user drags its edge, the events
// handled until its contents have their new size.
void resizeFloating(wxAuiPaneInfo& pane, const wxSize& size)
{
    pane.frame->SetSize(size);
    pumpUntil([&] { return pane.frame->GetSize() == size; }, 2000);
    pumpPending();
}

// The journeys run in a window of 800 x 600 and of 1600 x 1000 (as far as
// the screen allows).
class LayoutJourneyTest : public JourneyTest, public testing::WithParamInterface<wxSize>
{
protected:
    std::string settings() const override
    {
        return "[Layout/WndDim]\nW=" + std::to_string(GetParam().x) + "\nH=" + std::to_string(GetParam().y) + "\n";
    }
    // A picture of the screen named after the journey's step and the window.
    void picture(const std::string& step)
    {
        saveScreenIfAsked(step + "_" + std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y));
    }
    // Three flat surfaces side by side, and a top view of them.
    void importScene()
    {
        ASSERT_EQ(import("tsurf/three_side_by_side.ts"), 0);
        ASSERT_TRUE(canvas()->selectTopCamera(true));
    }
    // Create > Cross section, the mouse tool, two clicks across the top view
    // (`across` along its width, else along its height), the name and
    // Create.
    CCrossSection* cut(const char* name, bool across)
    {
        const wxSize size = canvas()->GetClientSize();
        return across ? cutThrough(name, wxPoint(size.x / 4, size.y / 2), wxPoint(3 * size.x / 4, size.y / 2))
                      : cutThrough(name, wxPoint(size.x / 2, size.y / 4), wxPoint(size.x / 2, 3 * size.y / 4));
    }
    // A command of the object tree's menu on a section's item.
    void treeCommand(CCrossSection* section, long id)
    {
        for (const wxTreeItemId& item : children(panel->GetCrossSectionsItem()))
            if (toUtf8(tree->GetItemText(item)) == section->name)
                tree->SelectItem(item);
        pumpPending();
        wxCommandEvent ev(wxEVT_MENU, static_cast<int>(id));
        panel->ProcessWindowEvent(ev);
        pumpPending();
    }
    wxAuiPaneInfo& viewerPane() { return drive(frame).auiManager()->GetPane(wxS("CrossSecViewPane")); }
};
} // namespace

// The 3D view's exaggeration bar and the section viewer's factor each show
// the largest factor the program takes, with two decimals, whole (they
// showed "10000."); the section viewer's slider gives each whole factor at
// least two pixels.
TEST_P(LayoutJourneyTest, ExaggerationFieldsShowTheLargestFactorWhole)
{
    importScene();
    ASSERT_NE(cut("Profile", true), nullptr);
    CCrossSecViewWindow* viewer = drive(frame).crossSecView();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->IsShownOnScreen());
    CScalePanel* bar = drive(frame).scalePanel();
    for (const char* typed : {"10000", "9999.99", "0.015"})
        for (wxTextCtrl* field : {bar->m_valueText, viewer->m_exaggerationText})
        {
            SCOPED_TRACE(std::string(field == bar->m_valueText ? "the 3D view's bar" : "the section viewer") +
                         " given " + typed);
            panetest::typeChars(field, typed);
            panetest::enter(field);
            pumpPending();
            if (std::string(typed) == "10000")
            {
                ASSERT_EQ(field->GetValue(), wxS("10000.00"));
            }
            const FieldText shown = measure(field);
            EXPECT_GT(shown.text, 0);
            EXPECT_LE(shown.text, shown.room) << field->GetValue();
            if (std::string(typed) == "10000")
            {
                // The window the field is in on top, for the picture.
                wxGetTopLevelParent(field)->Raise();
                picture(field == bar->m_valueText ? "exaggeration_bar" : "exaggeration_section_viewer");
            }
        }
    wxSlider* slider = viewer->m_exaggerationSlider;
    EXPECT_GE(slider->GetSize().x, 2 * (slider->GetMax() - slider->GetMin()));
}

// A user moves the section viewer aside (it opened over the edit pane) and
// changes the section every way there is: a new one, the tree's "Show", its
// "Show and edit" and the edit pane's "Change". The viewer shows each and
// stays where the user put it (it went back about 80 x 40 px).
TEST_P(LayoutJourneyTest, SectionViewerStaysWhereTheUserPutIt)
{
    importScene();
    CCrossSection* first = cut("First", true);
    ASSERT_NE(first, nullptr);
    wxAuiPaneInfo& pane = viewerPane();
    ASSERT_TRUE(pane.IsShown());
    ASSERT_TRUE(pane.IsFloating());
    ASSERT_NE(pane.frame, nullptr);
    // Aside by 80 x 40 px, to the right where the screen has room for it.
    const wxRect opened = pane.frame->GetScreenRect();
    const bool right = opened.GetRight() + 80 <= wxDisplay(0u).GetClientArea().GetRight();
    const wxPoint put = opened.GetPosition() + wxPoint(right ? 80 : -80, 40);
    pane.frame->Move(put);
    ASSERT_TRUE(pumpUntil([&] { return pane.frame->GetPosition() == put; }, 2000));
    pumpPending();
    CCrossSecViewWindow* viewer = drive(frame).crossSecView();

    struct Change
    {
        const char* what;
        std::function<CCrossSection*()> change;
    };
    CCrossSection* second = nullptr;
    const Change changes[] = {
        {"a new section", [&] { return second = cut("Second", false); }},
        {"the tree's Show", [&] { treeCommand(first, CObjectPanel::ID_CSSHOW); return first; }},
        {"the tree's Show and edit", [&] { treeCommand(second, CObjectPanel::ID_CSSHOWEDIT); return second; }},
        {"the edit pane's Change",
         [&] {
             CCreateCrossSectionPanel* edit = drive(frame).createCrossSectionPanel();
             edit->m_nameText->SetValue(wxS("Second renamed"));
             press(edit, CCreateCrossSectionPanel::ID_BUTTON1);
             return second;
         }},
    };
    for (const Change& c : changes)
    {
        SCOPED_TRACE(c.what);
        CCrossSection* shown = c.change();
        ASSERT_NE(shown, nullptr);
        pumpPending();
        EXPECT_EQ(viewer->GetCrossSection(), shown);
        EXPECT_TRUE(pane.IsShown());
        EXPECT_EQ(pane.frame->GetPosition(), put);
    }
    EXPECT_EQ(second->name, "Second renamed");
    // On top, as a click on its caption brings it, for the picture.
    pane.frame->Raise();
    picture("section_viewer_moved");
}

// The section viewer's tools stand in one row at the top, the image export
// last, wherever the viewer is wide enough for them: as it opens, and at
// 1500 px (or as wide as the screen is); narrower, they go on in a second
// row, every tool whole, and come back to one row when it is wide again.
TEST_P(LayoutJourneyTest, SectionViewerToolsStandInOneRowWhenWideEnough)
{
    importScene();
    ASSERT_NE(cut("Profile", true), nullptr);
    wxAuiPaneInfo& pane = viewerPane();
    ASSERT_NE(pane.frame, nullptr);
    CCrossSecViewWindow* viewer = drive(frame).crossSecView();
    wxAuiManager& inner = *viewer->GetAuiManager();
    const wxSize opened = pane.frame->GetSize();
    const int wide = widthUpTo(1500);
    ASSERT_GT(wide, opened.x);

    struct Width
    {
        const char* what;
        int width;
        size_t rows;
    };
    const Width widths[] = {{"as it opens", opened.x, 1}, {"wide", wide, 1}, {"narrow", 520, 2},
                            {"wide again", wide, 1}};
    for (const Width& w : widths)
    {
        SCOPED_TRACE(w.what);
        resizeFloating(pane, wxSize(w.width, opened.y));
        EXPECT_EQ(rowTops(inner, wxAUI_DOCK_TOP).size(), w.rows);
        const wxRect area = clientOnScreen(viewer);
        for (wxAuiPaneInfo* bar : dockedBars(inner))
            if (bar->dock_direction == wxAUI_DOCK_TOP)
                expectBarWhole(*bar, area);
        // The image export is the last tool of the last row.
        const wxRect render = screenRect(viewer->m_renderToolBar);
        for (wxAuiToolBar* other : {viewer->m_cameraToolBar, viewer->m_renderModeToolBar, viewer->m_positionToolBar})
        {
            const wxRect r = screenRect(other);
            EXPECT_TRUE(r.y < render.y || (r.y == render.y && r.x < render.x));
        }
        if (w.width == wide)
        {
            pane.frame->Raise();
            picture("section_viewer_wide");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutJourneyTest, testing::Values(wxSize(800, 600), wxSize(1600, 1000)),
                         [](const testing::TestParamInfo<wxSize>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// The first start (no "config.ini"): every toolbar, the four bars at the
// bottom edge included, is whole inside the window, as the first start
// sizes it, at 800 x 600 (the bottom bars then stand in two rows) and in a
// wide window (where they stand in one row again). The clipping bar showed
// "Cl" and the stereo bar's tick lay beyond the window.
TEST_F(FrameFixture, FirstStartShowsEveryToolbarWhole)
{
    ASSERT_FALSE(wxFileExists(dir.configPath()));
    start();
    ASSERT_TRUE(pumpUntil([&] { return drive(frame).startDlg() && drive(frame).startDlg()->IsShown(); }, 3000));
    wxAuiManager& manager = *drive(frame).auiManager();
    struct Size
    {
        const char* what;
        wxSize size; // default: as the first start gives it
        const char* picture;
    };
    const Size sizes[] = {{"as the first start sizes it", wxDefaultSize, "first_start"},
                          {"800 x 600", wxSize(800, 600), "first_start_800x600"},
                          {"wide", wxSize(widthUpTo(1600), 1000), "first_start_wide"}};
    for (const Size& s : sizes)
    {
        SCOPED_TRACE(s.what);
        if (s.size != wxDefaultSize)
        {
            frame->SetSize(s.size);
            ASSERT_TRUE(pumpUntil([&] { return frame->GetSize() == s.size; }, 2000));
        }
        ASSERT_TRUE(layoutAtRest(manager));
        const wxRect client = clientOnScreen(frame);
        const std::vector<wxAuiPaneInfo*> bars = dockedBars(manager);
        ASSERT_EQ(bars.size(), 12u);
        for (wxAuiPaneInfo* bar : bars)
            expectBarWhole(*bar, client);
        // The four bottom bars take two rows only where one is too narrow
        // for them, each with its gripper and border.
        wxAuiDockArt* art = manager.GetArtProvider();
        const int frameOfBar =
            art->GetMetric(wxAUI_DOCKART_GRIPPER_SIZE) + 2 * art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
        int needed = 0;
        for (wxAuiPaneInfo* bar : bars)
            if (bar->dock_direction == wxAUI_DOCK_BOTTOM)
                needed += bar->window->GetBestSize().x + frameOfBar;
        EXPECT_EQ(rowTops(manager, wxAUI_DOCK_BOTTOM).size(), needed <= client.width ? 1u : 2u) << needed;
        saveScreenIfAsked(s.picture);
        // The user closes the start dialog.
        if (CStartDlg* start = drive(frame).startDlg(); start && start->IsShown())
        {
            wxCommandEvent close(wxEVT_BUTTON, static_cast<int>(CStartDlg::ID_BUTTON1));
            close.SetEventObject(start);
            start->ProcessWindowEvent(close);
            ASSERT_TRUE(pumpUntil([&] { return !start->IsShown(); }, 2000));
        }
    }
}

namespace
{
// The window as the first start gives it: 1024 x 768, not maximised.
class FirstStartWindowTest : public JourneyTest
{
protected:
    std::string settings() const override { return "WndMax=0\n[Layout/WndDim]\nW=1024\nH=768\n"; }

    // What a pane at `r` covers of the main window's parts.
    long long windowCover(const wxRect& r)
    {
        return CoverMap(wxDisplay(0u).GetClientArea(), mainWindowParts(frame)).under(r);
    }
};
} // namespace

// A user opens Edit camera, drills a borehole and shows it, cuts a section,
// saves, and opens the project again after a restart, all in the window the
// first start gives: each pane opens where it covers nothing while there is
// such room, else where every caption bar stays in sight, on top of the
// other panes where it can, then where it covers least of the window's
// bars, docked panes and menu bar, then least of the other panes; the
// opened layout covers no more of the window than the saved one did. Edit
// camera and Edit cross section came back at one place under the section
// viewer, the borehole viewer over the object tree, and Edit borehole and
// the borehole viewer over the bars at the bottom.
TEST_F(FirstStartWindowTest, FloatingPanesCoverLeastAsTheyOpenAndWhenTheLayoutIsOpenedAgain)
{
    ASSERT_EQ(frame->GetSize(), wxSize(1024, 768));
    ASSERT_EQ(import("tsurf/three_side_by_side.ts"), 0);
    ASSERT_TRUE(canvas()->selectTopCamera(true));

    std::vector<ShownPane> before = shownFloatingPanes(frame);
    command(orvex_viewerFrame::ID_CREATECAMERATOOL);
    ASSERT_NO_FATAL_FAILURE(expectOpenedWhereItHidesAndCoversLeast(frame, before));

    // Create > Borehole, then Create in its pane, which shows the borehole.
    before = shownFloatingPanes(frame);
    command(orvex_viewerFrame::ID_CREATEBOREHOLEITEM);
    auto* borehole = find<CCreateBoreholePanel>();
    ASSERT_NE(borehole, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectOpenedWhereItHidesAndCoversLeast(frame, before));
    before = shownFloatingPanes(frame);
    borehole->m_nameText->ChangeValue(wxS("B1"));
    borehole->m_rText->ChangeValue(wxS("500500"));
    borehole->m_hText->ChangeValue(wxS("6000500"));
    borehole->m_depthText->ChangeValue(wxS("100"));
    press(borehole, CCreateBoreholePanel::ID_BUTTON1);
    ASSERT_EQ(frame->Project().objects.getBoreholeCount(), 1);
    ASSERT_NO_FATAL_FAILURE(expectOpenedWhereItHidesAndCoversLeast(frame, before));

    before = shownFloatingPanes(frame);
    const wxSize view = canvas()->GetClientSize();
    CCreateCrossSectionPanel* edit = pickSection({wxPoint(view.x / 4, view.y / 2), wxPoint(3 * view.x / 4, view.y / 2)});
    ASSERT_NE(edit, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectOpenedWhereItHidesAndCoversLeast(frame, before));
    before = shownFloatingPanes(frame);
    edit->m_nameText->SetValue(wxS("Profile"));
    press(edit, CCreateCrossSectionPanel::ID_BUTTON1);
    ASSERT_EQ(frame->Project().objects.crossSections.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(expectOpenedWhereItHidesAndCoversLeast(frame, before));
    saveScreenIfAsked("first_start_panes_opened");

    const std::vector<ShownPane> saved = shownFloatingPanes(frame);
    std::map<std::string, long long> savedCover;
    for (const ShownPane& p : saved)
        savedCover[p.name] = windowCover(p.rect);
    saveAs(dir.path() + wxS("five panes.orvw"));

    restart();
    command(CConfiguration::PROJECT_HISTORY_ID_BASE);
    ASSERT_EQ(frame->Project().objects.crossSections.size(), 1u);
    pumpPending();
    saveScreenIfAsked("first_start_panes_reopened");
    const std::vector<ShownPane> opened = shownFloatingPanes(frame);
    EXPECT_EQ(opened.size(), saved.size());
    const wxRect screen = wxDisplay(0u).GetClientArea();
    for (const ShownPane& p : opened)
    {
        SCOPED_TRACE(p.name + " at " + rectText(p.rect));
        ASSERT_EQ(savedCover.count(p.name), 1u);
        EXPECT_TRUE(screen.Contains(p.rect));
        EXPECT_LE(windowCover(p.rect), savedCover[p.name]);
    }
    EXPECT_EQ(hiddenCaptions(opened), std::vector<std::string>());
}
