// Journeys through the real main window into the borehole and cross-section
// viewers: the scale's labels at round values whatever the borehole's top,
// a borehole of 500 km laid out like a short one, the section viewer's
// scale-bar pane and read-out at their full width, and one table of
// exaggeration inputs, set and typed, through every exaggeration field.
#include "JourneyFixture.h"

#include <cmath>
#include <string>

#include <wx/aui/aui.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "../panes/PaneTestSupport.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CScaleBar.h"
#include "panes/CScalePanel.h"
#include "panes/CScalebarSettingsPanel.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCreateBoreholePanel.h"
#include "views/CCreateCrossSectionPanel.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/CCrossSecViewWindow.h"
#include "model/WxUtf8.h"

namespace
{
using F = orvex_viewerFrame;

// A flat square surface 200 m wide at the elevation, around R 3456150,
// H 5678150.
std::string plateau(double elevation)
{
    const std::string z = std::to_string(elevation);
    return "GOCAD TSurf 1\nHEADER {\nname:plateau\n*solid*color:0.8 0.6 0.2 1\n}\nTFACE\n"
           "VRTX 1 3456050 5678050 " + z + "\nVRTX 2 3456250 5678050 " + z + "\nVRTX 3 3456050 5678250 " + z +
           "\nVRTX 4 3456250 5678250 " + z + "\nTRGL 1 2 3\nTRGL 2 4 3\nEND\n";
}

class ViewerJourneyTest : public JourneyTest
{
protected:
    // The borehole viewer drawn once more, as a mouse move over it does.
    CScaleBar& drawnScale(CBorehole* borehole)
    {
        CBoreholeOpenGLWindow* view = frame->BoreholeView()->GetCanvas();
        EXPECT_EQ(view->getBorehole(), borehole);
        EXPECT_TRUE(view->IsShownOnScreen());
        view->render();
        if (std::getenv("ORVEX_SAVE_IMAGES"))
            view->renderToImage(view->getDrawWidth(), view->getDrawHeight(),
                                wxString::Format(wxS("/tmp/journey_%s_%d.png"), toWx(borehole->name), view->absoluteElevation),
                                false);
        return borehole->scaleBar;
    }
    // Create > Cross section, the mouse tool, two clicks across the top view,
    // the name and Create.
    CCrossSection* cutSection(const char* name)
    {
        const wxSize size = canvas()->GetClientSize();
        return cutThrough(name, wxPoint(size.x / 4, size.y / 2), wxPoint(3 * size.x / 4, size.y / 2));
    }
    // What the vertical labels read: the elevation of each labelled tick, or
    // its depth below the borehole's top.
    static std::vector<double> labels(const CScaleBar& bar, bool elevations)
    {
        std::vector<double> out;
        for (size_t k = 0; k < bar.labelCount && 2 * k < bar.labelTicks.size(); ++k)
        {
            const double y = bar.labelTicks[2 * k].y;
            out.push_back(std::round(100.0 * (elevations ? y : bar.top - y)) / 100.0);
        }
        return out;
    }
    // 1, 2 or 5 times a power of ten.
    static bool isRound(double step)
    {
        const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        for (double f : {1.0, 2.0, 5.0})
            if (std::fabs(step - f * decade) < 1e-6 * step)
                return true;
        return false;
    }
};
} // namespace

TEST_F(ViewerJourneyTest, BoreholeScaleLabelsReadRoundValuesBelowAnUnevenTop)
{
    ASSERT_EQ(importFile(writeSurface("plateau.ts", plateau(1737.3))), 0);
    CBorehole* borehole = drillAndShow("Deep", "1500");
    ASSERT_NE(borehole, nullptr);
    // Elevations (the viewer's start) and depths (its "A" button).
    for (bool elevations : {true, false})
    {
        SCOPED_TRACE(elevations ? "elevations" : "depths");
        CBoreholeViewWindow* viewer = frame->BoreholeView();
        if (viewer->GetCanvas()->absoluteElevation != elevations)
        {
            wxCommandEvent a(wxEVT_BUTTON, static_cast<int>(CBoreholeViewWindow::ID_BUTTON1));
            viewer->m_labelButt->ProcessWindowEvent(a);
            pumpPending();
        }
        const std::vector<double> values = labels(drawnScale(borehole), elevations);
        ASSERT_GE(values.size(), 3u);
        // Neighbouring labels a round step apart, each a whole multiple of
        // it: 1700, 1600, ... not 1738, 1488.
        const double step = std::fabs(values[1] - values[0]);
        EXPECT_TRUE(isRound(step)) << step;
        for (double v : values)
            EXPECT_NEAR(std::remainder(v, step), 0.0, 1e-6) << v;
        if (elevations)
            EXPECT_LE(values.front(), 1737.3);
        else
            EXPECT_DOUBLE_EQ(values.front(), 0.0);
    }
}

TEST_F(ViewerJourneyTest, BoreholeOf500KmIsLaidOutForTheViewLikeAShortOne)
{
    ASSERT_EQ(importFile(writeSurface("plateau.ts", plateau(0.0))), 0);
    CBorehole* deep = drillAndShow("Deep", "500000");
    ASSERT_NE(deep, nullptr);
    ASSERT_DOUBLE_EQ(deep->depth, 500000.0);
    const CScaleBar& bar = drawnScale(deep);
    const int height = frame->BoreholeView()->GetCanvas()->getDrawHeight();
    ASSERT_GT(height, 50);
    // No more ticks than the view's rows can tell apart (one every 5 m of
    // 500 km made 100,000 tick lines a frame).
    EXPECT_LE(bar.baseTicks.size() / 2, static_cast<size_t>(height / 4) + 2);
    EXPECT_GE(bar.labelCount, 2u);
    EXPECT_LE(bar.labelCount, static_cast<unsigned>(height / bar.fontSize));
}

TEST_F(ViewerJourneyTest, SectionViewerShowsItsScaleBarPaneAndReadOutInFull)
{
    ASSERT_EQ(importFile(writeSurface("plateau.ts", plateau(-1400.0))), 0);
    ASSERT_TRUE(canvas()->selectTopCamera(true));
    CCrossSection* section = cutSection("Profile");
    ASSERT_NE(section, nullptr);
    CCrossSecViewWindow* viewer = frame->CrossSecView();
    ASSERT_TRUE(viewer->IsShownOnScreen());
    // The scale-bar settings pane, docked at the viewer's left, as wide as
    // its controls (not a sliver with clipped captions).
    wxAuiPaneInfo& scalePane = viewer->GetAuiManager()->GetPane(wxS("ScaleSettpane"));
    ASSERT_TRUE(scalePane.IsOk());
    ASSERT_TRUE(scalePane.IsShown());
    EXPECT_GE(viewer->m_scaleBarPanel->GetSize().x, viewer->m_scaleBarPanel->GetBestSize().x - 2);
    // A long reading shows in full and stays clear of the "Exaggeration"
    // label after it: the bar's spacer between them keeps its room (a
    // read-out grown into it read "-1449.39 mExaggeration").
    const int gapBefore = viewer->m_exaggerationLabel->GetRect().GetLeft() - viewer->m_depthLabel->GetRect().GetRight();
    ASSERT_GE(gapBefore, 20);
    viewer->SetDepthLabel(-1449.39f);
    pumpPending();
    wxStaticText* readOut = viewer->m_depthLabel;
    EXPECT_EQ(readOut->GetLabel(), wxS("-1449.39 m"));
    const wxRect read = readOut->GetRect();
    EXPECT_LE(readOut->GetTextExtent(readOut->GetLabel()).x, read.width);
    EXPECT_GE(viewer->m_exaggerationLabel->GetRect().GetLeft() - read.GetRight(), 20);
}

TEST_F(ViewerJourneyTest, EveryExaggerationFieldTakesTheSameFactors)
{
    ASSERT_EQ(importFile(writeSurface("plateau.ts", plateau(0.0))), 0);
    ASSERT_TRUE(canvas()->selectTopCamera(true));
    ASSERT_NE(cutSection("Profile"), nullptr);
    CCrossSecViewWindow* viewer = frame->CrossSecView();
    CScalePanel* bar = find<CScalePanel>();
    ASSERT_NE(bar, nullptr);

    struct Field
    {
        const char* what;
        wxTextCtrl* text;
        std::function<double()> factor;
    };
    const Field fields[] = {
        {"the 3D view's exaggeration bar", bar->m_valueText, [&] { return canvas()->getVerticalExaggeration(); }},
        {"the section viewer's factor", viewer->m_exaggerationText,
         [&] { return viewer->GetCanvas()->getCamera().exaggeration; }},
    };
    struct Input
    {
        const char* text;
        double factor; // 0: refused, the factor before stays
    };
    const Input inputs[] = {
        {"2.5", 2.5},   {"150", 150.0}, {"0.01", 0.01}, {"10000", 10000.0}, {"7x", 7.0},
        {"-2", 0},      {"1e40", 0},    {"0", 0},       {"0.005", 0},       {"10001", 0},
        {"", 0},        {"-", 0},       {"nan", 0},     {"inf", 0},         {"1e-300", 0},
    };
    for (const Field& f : fields)
        for (const Input& in : inputs)
        {
            SCOPED_TRACE(std::string(f.what) + " given \"" + in.text + "\"");
            // Setting the text raises its change event as typing does.
            f.text->SetValue(wxS("1.5"));
            ASSERT_FLOAT_EQ(f.factor(), 1.5f);
            f.text->SetValue(toWx(in.text));
            EXPECT_FLOAT_EQ(f.factor(), static_cast<float>(in.factor > 0.0 ? in.factor : 1.5));
        }

    // Typed a character at a time, every factor on the way is taken; on
    // Enter or when the field loses the focus it shows the factor in use,
    // never text it refused ("1e40" took 1e4 on the way).
    struct Typed
    {
        const char* text;
        bool enter; // else the field loses the focus
        double factor;
        const char* shown;
    };
    const Typed typed[] = {{"1e40", true, 10000.0, "10000.00"}, {"-2", false, 10000.0, "10000.00"},
                           {"2.5", true, 2.5, "2.50"},          {"0", false, 2.5, "2.50"},
                           {"0.015", true, 0.015, "0.015"},     {"", false, 0.015, "0.015"}};
    for (const Field& f : fields)
        for (const Typed& t : typed)
        {
            SCOPED_TRACE(std::string(f.what) + " typed \"" + t.text + "\"");
            panetest::typeChars(f.text, t.text);
            if (t.enter)
            {
                panetest::enter(f.text);
            }
            else
            {
                wxFocusEvent lost(wxEVT_KILL_FOCUS, f.text->GetId());
                lost.SetEventObject(f.text);
                f.text->GetEventHandler()->ProcessEvent(lost);
            }
            pumpPending();
            EXPECT_FLOAT_EQ(static_cast<float>(f.factor()), static_cast<float>(t.factor));
            EXPECT_EQ(toUtf8(f.text->GetValue()), t.shown);
        }
}
