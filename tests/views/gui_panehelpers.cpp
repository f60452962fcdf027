// Helpers the panes share: spin buttons that never lose a step at the ends
// of their range (driven through GTK itself, as a click would), floating
// panes that open inside the view they work on instead of at the screen's
// top-left corner, and toolbars that lay their tools out at a new size.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/aui/aui.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>

#include "views/CToolBar.h"
#include "views/CentredSpinButton.h"
#include "views/FloatingPane.h"
#include "../support/EventPump.h"

namespace
{
class PaneHelpersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("helpers"), wxPoint(200, 150), wxSize(640, 480));
        frame->Show();
        pumpUntil([&] { return frame->IsShownOnScreen(); });
    }
    void TearDown() override
    {
        frame->Destroy();
        pumpPending();
    }
    wxFrame* frame = nullptr;
};

struct SpinCounter
{
    int up = 0;
    int down = 0;
    void bind(wxSpinButton* spin)
    {
        spin->Bind(wxEVT_SPIN_UP, [this](wxSpinEvent&) { ++up; });
        spin->Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent&) { ++down; });
    }
};

// One step of the GTK spin button, as a click on its arrow gives.
void gtkStep(wxSpinButton* spin, bool up)
{
    gtk_spin_button_spin(GTK_SPIN_BUTTON(spin->GetHandle()), up ? GTK_SPIN_STEP_FORWARD : GTK_SPIN_STEP_BACKWARD, 1);
    pumpPending();
}
} // namespace

TEST_F(PaneHelpersTest, CentredSpinButtonReportsEveryStepInBothDirections)
{
    // A plain button starts at its minimum: GTK reports no step below it.
    auto* plain = new wxSpinButton(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    plain->SetRange(0, 100);
    SpinCounter plainCount;
    plainCount.bind(plain);
    gtkStep(plain, false);
    EXPECT_EQ(plainCount.down, 0) << "premise: GTK sends nothing at the end of the range";

    auto* spin = new wxSpinButton(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    SpinCounter count;
    count.bind(spin);
    keepSpinButtonCentred(spin);
    EXPECT_EQ(spin->GetValue(), 50);
    // Far more steps one way than the range has room for, then the other way.
    for (int i = 0; i < 70; ++i)
        gtkStep(spin, false);
    EXPECT_EQ(count.down, 70);
    EXPECT_EQ(count.up, 0);
    for (int i = 0; i < 70; ++i)
        gtkStep(spin, true);
    EXPECT_EQ(count.up, 70);
    EXPECT_EQ(spin->GetValue(), 50);
}

TEST_F(PaneHelpersTest, FloatingPaneOpensInsideTheAnchorAndKeepsAPlaceOfItsOwn)
{
    wxAuiManager manager(frame);
    auto* view = new wxPanel(frame, wxID_ANY);
    manager.AddPane(view, wxAuiPaneInfo().Name(wxS("view")).CenterPane());
    auto* first = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(120, 80));
    auto* second = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(120, 80));
    manager.AddPane(first, floatingPane("first", wxS("First"), false));
    manager.AddPane(second, floatingPane("second", wxS("Second"), false));
    manager.Update();
    pumpUntil([&] { return view->IsShownOnScreen(); });

    wxAuiPaneInfo& pane = manager.GetPane(first);
    showFloatingPane(manager, pane, true, view);
    ASSERT_TRUE(pane.IsShown());
    ASSERT_NE(pane.frame, nullptr);
    pumpUntil([&] { return pane.frame->IsShownOnScreen(); });
    const wxRect viewRect = view->GetScreenRect();
    const wxPoint at = pane.frame->GetScreenPosition();
    EXPECT_TRUE(viewRect.Contains(at)) << at.x << "," << at.y;
    EXPECT_GT(at.y, viewRect.GetTop());
    EXPECT_NE(at, wxPoint(0, 0));

    // Hidden and shown again it opens where it was.
    showFloatingPane(manager, pane, false, view);
    EXPECT_FALSE(pane.IsShown());
    showFloatingPane(manager, pane, true, view);
    EXPECT_EQ(pane.floating_pos, at);

    // A pane moved below the view's top keeps its place; one left above it
    // (over the menu bar) is brought back; without a shown anchor nothing is
    // placed.
    wxAuiPaneInfo& other = manager.GetPane(second);
    const wxPoint moved(viewRect.GetRight() - 50, viewRect.GetTop() + 200);
    other.FloatingPosition(moved);
    placeFloatingPaneBeside(other, view);
    EXPECT_EQ(other.floating_pos, moved);
    other.FloatingPosition(wxPoint(0, 0));
    placeFloatingPaneBeside(other, view);
    EXPECT_TRUE(viewRect.Contains(other.floating_pos));
    // ... beside the first pane, which is open, not over it.
    EXPECT_FALSE(wxRect(other.floating_pos, second->GetBestSize()).Intersects(pane.frame->GetScreenRect()));
    other.FloatingPosition(wxDefaultPosition);
    view->Hide();
    placeFloatingPaneBeside(other, view);
    EXPECT_EQ(other.floating_pos, wxDefaultPosition);
    manager.UnInit();
}

// A bar given a new size lays its tools out for it within the size change,
// as the toolkit's bar does (it leaves the painting to the window's next
// paint): a stretching spacer takes the room while there is room for every
// tool, and gives it up when there is not.
TEST_F(PaneHelpersTest, ToolBarLaysOutItsToolsAtANewSize)
{
    auto* bar = new CToolBar(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 32));
    const wxBitmap picture(16, 16);
    bar->AddTool(1, wxS("first"), picture);
    bar->AddStretchSpacer();
    bar->AddTool(2, wxS("last"), picture);
    bar->Realize();
    bar->SetSize(400, 32);
    pumpUntil([&] { return bar->IsShownOnScreen(); });
    pumpPending();
    const wxRect first = bar->GetToolRect(1);
    const wxRect last = bar->GetToolRect(2);
    EXPECT_GT(last.GetLeft(), 400 - 3 * last.width);

    bar->SetSize(600, 32);
    EXPECT_GT(bar->GetToolRect(2).GetLeft(), 600 - 3 * last.width) << "the spacer did not take the new room";

    // Too narrow for every tool: the spacer gives its room up.
    bar->SetSize(first.width, 32);
    EXPECT_LE(bar->GetToolRect(2).GetLeft(), first.GetRight() + last.width);
    bar->SetSize(500, 32);
    EXPECT_GT(bar->GetToolRect(2).GetLeft(), 500 - 3 * last.width) << "the spacer did not come back";
}
