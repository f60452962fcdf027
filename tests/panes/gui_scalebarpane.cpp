// The scale-bar settings pane: loading a scale bar into its controls, writing
// edits back on "Apply", doing nothing without a scale bar, and the disabled
// horizontal intervals of the borehole viewer.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "panes/CScalebarSettingsPanel.h"
#include "model/CScaleBar.h"
#include "../support/EventPump.h"
#include "../support/TestLog.h"

namespace
{
class ScalebarPaneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestLog::instance().clear();
        frame = new wxFrame(nullptr, wxID_ANY, wxS("viewer"));
        pane = new CScalebarSettingsPanel(frame);
        frame->Show();
        pumpPending();
    }
    void TearDown() override
    {
        frame->Destroy();
        pumpPending();
        EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
    }
    void apply()
    {
        wxCommandEvent ev(wxEVT_BUTTON, pane->m_applyButt->GetId());
        ev.SetEventObject(pane->m_applyButt);
        pane->m_applyButt->ProcessWindowEvent(ev);
    }
    // The controls in the order: vertical base and label interval, horizontal
    // base and label interval, base and label line length, font size.
    std::vector<int> spins() const
    {
        return {pane->m_stepSizeSpin->GetValue(),       pane->m_stepSignSizeSpin->GetValue(),
                pane->m_stepSizeHorSpin->GetValue(),    pane->m_stepSignSizeHorSpin->GetValue(),
                pane->m_stepLineLengthSpin->GetValue(), pane->m_stepSignLineLengthSpin->GetValue(),
                pane->m_fontSizeSpin->GetValue()};
    }

    wxFrame* frame = nullptr;
    CScalebarSettingsPanel* pane = nullptr;
};

TEST_F(ScalebarPaneTest, WithoutAScaleBarNothingHappens)
{
    EXPECT_EQ(pane->m_scaleBar, nullptr);
    EXPECT_EQ(spins(), (std::vector<int>{1, 10, 10, 100, 10, 15, 10}));
    pane->m_stepSizeSpin->SetValue(42);
    pane->LoadScaleBar();
    apply();
    EXPECT_EQ(pane->m_stepSizeSpin->GetValue(), 42);

    // A pane whose parent is no viewer binds none.
    pane->AttachToBoreholeView();
    pane->AttachToCrossSectionView();
    EXPECT_EQ(pane->m_boreholeView, nullptr);
    EXPECT_EQ(pane->m_crossSecView, nullptr);

    // Detaching a scale bar keeps the controls and leaves the bar alone.
    CScaleBar bar;
    pane->m_scaleBar = &bar;
    pane->LoadScaleBar();
    pane->m_scaleBar = nullptr;
    pane->m_stepSizeSpin->SetValue(99);
    apply();
    EXPECT_EQ(bar.stepSize, 5);
    EXPECT_EQ(spins(), (std::vector<int>{99, 5, 500, 1000, 7, 12, 10}));
}

TEST_F(ScalebarPaneTest, LoadShowsTheScaleBarAndApplyWritesItBack)
{
    // A new scale bar.
    CScaleBar fresh;
    pane->m_scaleBar = &fresh;
    pane->LoadScaleBar();
    EXPECT_EQ(spins(), (std::vector<int>{5, 5, 500, 1000, 7, 12, 10}));
    EXPECT_EQ(pane->m_lineColourPicker->GetColour(), *wxBLACK);
    EXPECT_EQ(pane->m_fontColourPicker->GetColour(), *wxBLACK);

    // Another one, with fractional line lengths: shown cut towards zero and
    // stored as whole numbers by the next "Apply"; the rest comes back as is.
    CScaleBar other;
    other.stepSize = 2;
    other.stepSignSize = 20;
    other.stepSizeHor = 250;
    other.stepSignSizeHor = 750;
    other.stepLineLength = 7.9;
    other.stepSignLineLength = 15.5;
    other.fontSize = 14;
    const int line[3] = {10, 20, 30}, font[3] = {200, 100, 50};
    std::copy(line, line + 3, other.lineColour);
    std::copy(font, font + 3, other.fontColour);
    pane->m_scaleBar = &other;
    pane->LoadScaleBar();
    EXPECT_EQ(spins(), (std::vector<int>{2, 20, 250, 750, 7, 15, 14}));
    EXPECT_EQ(pane->m_lineColourPicker->GetColour(), wxColour(10, 20, 30));
    EXPECT_EQ(pane->m_fontColourPicker->GetColour(), wxColour(200, 100, 50));
    apply();
    EXPECT_EQ(other.stepSize, 2);
    EXPECT_EQ(other.stepSignSizeHor, 750);
    EXPECT_EQ(other.stepLineLength, 7.0);
    EXPECT_EQ(other.stepSignLineLength, 15.0);
    EXPECT_EQ(other.fontSize, 14);
    EXPECT_EQ(other.lineColour[2], 30);
    EXPECT_EQ(other.fontColour[0], 200);
    EXPECT_EQ(fresh.stepLineLength, 7.0); // the earlier bar is untouched
    EXPECT_EQ(fresh.stepSize, 5);

    // Edits change nothing until "Apply", which writes every field.
    pane->m_stepSizeSpin->SetValue(3);
    pane->m_stepSignSizeSpin->SetValue(30);
    pane->m_stepSizeHorSpin->SetValue(300);
    pane->m_stepSignSizeHorSpin->SetValue(900);
    pane->m_stepLineLengthSpin->SetValue(9);
    pane->m_stepSignLineLengthSpin->SetValue(18);
    pane->m_fontSizeSpin->SetValue(6);
    pane->m_lineColourPicker->SetColour(wxColour(255, 0, 0));
    pane->m_fontColourPicker->SetColour(wxColour(0, 0, 255));
    EXPECT_EQ(other.stepSize, 2);
    apply();
    EXPECT_EQ(other.stepSize, 3);
    EXPECT_EQ(other.stepSignSize, 30);
    EXPECT_EQ(other.stepSizeHor, 300);
    EXPECT_EQ(other.stepSignSizeHor, 900);
    EXPECT_EQ(other.stepLineLength, 9.0);
    EXPECT_EQ(other.stepSignLineLength, 18.0);
    EXPECT_EQ(other.fontSize, 6);
    EXPECT_EQ((std::vector<int>(other.lineColour, other.lineColour + 3)), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ((std::vector<int>(other.fontColour, other.fontColour + 3)), (std::vector<int>{0, 0, 255}));
}

TEST_F(ScalebarPaneTest, HorizontalStepsDisabledAreStillWrittenBack)
{
    pane->DisableHorizontalSteps();
    EXPECT_FALSE(pane->m_stepSizeHorSpin->IsEnabled());
    EXPECT_FALSE(pane->m_stepSignSizeHorSpin->IsEnabled());
    EXPECT_TRUE(pane->m_stepSizeSpin->IsEnabled());
    EXPECT_TRUE(pane->m_stepSignSizeSpin->IsEnabled());

    CScaleBar bar;
    pane->m_scaleBar = &bar;
    pane->LoadScaleBar();
    EXPECT_EQ(pane->m_stepSizeHorSpin->GetValue(), 500);
    EXPECT_EQ(pane->m_stepSignSizeHorSpin->GetValue(), 1000);
    pane->m_stepSizeSpin->SetValue(8);
    apply();
    EXPECT_EQ(bar.stepSize, 8);
    EXPECT_EQ(bar.stepSizeHor, 500);
    EXPECT_EQ(bar.stepSignSizeHor, 1000);
}
} // namespace
