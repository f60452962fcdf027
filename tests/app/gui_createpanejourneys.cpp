// Journeys through the real main window, started with nothing built, around
// the two create panes: where a borehole starts (an elevation typed into E,
// a picked position, typed R and H, surfaces imported later, Change, save
// and open), and leaving Create mode by a click in
// the object tree on the object that is highlighted already. Surfaces come
// in through File > Import, text is typed with the keyboard and the tree is
// clicked through the X server, as a user does it.
#include "JourneyFixture.h"

#include <string>
#include <vector>

#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "../support/ModalAnswerer.h"
#include "../support/ServerInput.h"
#include "../support/TestLog.h"
#include "exchange/dialogs/CImportDlg.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "views/CCreateBoreholePanel.h"
#include "views/CCreateCrossSectionPanel.h"
#include "model/WxUtf8.h"

namespace
{
using F = orvex_viewerFrame;

// A flat square surface 200 m wide around R 3456150, H 5678150 at the
// elevation: "top" lies at 106.7204 (shown as 106.720, so three decimals
// put it a little below the surface), "base" at 40.
std::string square(const char* name, const char* z)
{
    return std::string("GOCAD TSurf 1\nHEADER {\nname:") + name + "\n}\nTFACE\nVRTX 1 3456050 5678050 " + z +
           "\nVRTX 2 3456250 5678050 " + z + "\nVRTX 3 3456050 5678250 " + z + "\nVRTX 4 3456250 5678250 " + z +
           "\nTRGL 1 2 3\nTRGL 2 4 3\nEND\n";
}

class CreatePaneJourney : public JourneyTest
{
protected:
    // File > Import, the file added to the dialog's list and "Ok" (with
    // "Flip y-z" ticked, as the dialog offers it for GOCAD files).
    void importThroughMenu(const char* fileName, const std::string& content)
    {
        const wxString path = writeSurface(fileName, content);
        const size_t before = frame->Project().objects.meshes.size();
        ModalAnswerer answers(wxID_OK);
        answers.setHandler([&](wxDialog* dialog) {
            auto* d = dynamic_cast<CImportDlg*>(dialog);
            if (!d)
                return int(wxID_NONE);
            d->AddPaths(wxArrayString(1, &path));
            return int(wxID_OK);
        });
        command(F::ID_IMPORTITEM);
        ASSERT_EQ(frame->Project().objects.meshes.size(), before + 1) << fileName;
    }
    // The text typed into a field with the keyboard, replacing what it held.
    void type(wxTextCtrl* field, const char* text)
    {
        ASSERT_TRUE(ServerInput::typeInto(field, toWx(text)));
        EXPECT_EQ(field->GetValue(), toWx(text)) << "the field takes what is typed";
    }
    // Create > Borehole: the pane in Create mode.
    CCreateBoreholePanel* boreholePane()
    {
        command(F::ID_CREATEBOREHOLEITEM);
        auto* pane = find<CCreateBoreholePanel>();
        if (pane)
            pumpUntil([pane] { return pane->IsShownOnScreen(); }, 2000);
        return pane;
    }
    // Name, R and H typed (the borehole over the middle of the squares).
    void typePosition(CCreateBoreholePanel* pane, const char* name)
    {
        type(pane->m_nameText, name);
        type(pane->m_rText, "3456150");
        type(pane->m_hText, "5678150");
    }
    void pressCreate(CCreateBoreholePanel* pane)
    {
        TestLog::instance().clear();
        press(pane, CCreateBoreholePanel::ID_BUTTON1);
    }
    CBorehole* borehole(const char* name)
    {
        for (CBorehole* b : frame->Project().objects.boreholes)
            if (b->name == name)
                return b;
        return nullptr;
    }
    std::vector<std::string> errors() { return TestLog::instance().takeErrors(); }
    // The names of the surfaces a borehole was drilled through, top first.
    static std::vector<std::string> units(const CBorehole* b)
    {
        std::vector<std::string> out;
        for (int i = 0; i < b->getUnitCount(); ++i)
            out.push_back(b->getUnit(i)->sourceLayer ? b->getUnit(i)->sourceLayer->name : "?");
        return out;
    }

    // A single left click on the label of a tree item through the X server,
    // as a user clicks it: the toolkit sends no selection event when the
    // item is selected already. The click before it in the tree lies
    // farther back than a double click's time (400 ms in GTK).
    void clickItem(const wxTreeItemId& item)
    {
        const long waited = m_sinceTreeClick.Time();
        if (m_treeClicked && waited < 500)
            wxMilliSleep(500 - waited);
        const wxPoint point = pointOnItem(item, wxTREE_HITTEST_ONITEMLABEL);
        // Nothing of the program lies over that point of the tree.
        const wxPoint screen = tree->ClientToScreen(point);
        for (wxWindow* top : wxTopLevelWindows)
        {
            if (top != frame && top->IsShown())
            {
                ASSERT_FALSE(top->GetScreenRect().Contains(screen)) << "a floating window covers the tree";
            }
        }
        ASSERT_TRUE(ServerInput::moveTo(tree, point));
        ASSERT_TRUE(ServerInput::click());
        m_sinceTreeClick.Start();
        m_treeClicked = true;
        pumpPending();
    }
    wxStopWatch m_sinceTreeClick;
    bool m_treeClicked = false;
    wxTreeItemId boreholeItem(CBorehole* b) { return panel->FindBoreholeItem(b); }
    wxTreeItemId sectionItem(CCrossSection* s) { return panel->FindCrossSectionItem(s); }
};
} // namespace

// An elevation typed into E is where drilling starts: from below the only
// surface nothing is made (and the pane says why), from between two surfaces
// only the lower one is drilled, from above both both are; typed as the
// elevation of the top surface, to the three decimals shown, the top surface
// is drilled.
TEST_F(CreatePaneJourney, ATypedStartElevationIsWhereDrillingStarts)
{
    importThroughMenu("top.ts", square("top", "106.7204"));
    CCreateBoreholePanel* pane = boreholePane();
    ASSERT_NE(pane, nullptr);
    ASSERT_FALSE(pane->IsChangeMode());

    typePosition(pane, "Below");
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("106.720")) << "E shows where the borehole meets the top surface";
    type(pane->m_eText, "56.720");
    pressCreate(pane);
    EXPECT_EQ(frame->Project().objects.getBoreholeCount(), 0) << "50 m below the only surface";
    EXPECT_EQ(errors(), std::vector<std::string>{"No borehole was created: no surface or grid lies below its "
                                                 "start position."});
    EXPECT_FALSE(pane->IsChangeMode());
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("56.720")) << "the fields keep what was typed";

    // With a second surface below, the same typed start drills only that one.
    importThroughMenu("base.ts", square("base", "40"));
    pressCreate(pane);
    const CBorehole* below = borehole("Below");
    ASSERT_NE(below, nullptr);
    EXPECT_TRUE(errors().empty());
    EXPECT_FLOAT_EQ(below->position.y, 56.72f) << "it starts at E";
    EXPECT_EQ(units(below), std::vector<std::string>{"base"});
    EXPECT_NEAR(below->getTopPoint().y, 40.0f, 1e-3f);
    EXPECT_TRUE(pane->IsChangeMode());
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("56.720")) << "the loaded borehole shows the start it was given";
    // Change with E untouched drills it as it was; a typed E moves its start.
    pressCreate(pane);
    EXPECT_FLOAT_EQ(below->position.y, 56.72f);
    type(pane->m_eText, "70");
    pressCreate(pane);
    EXPECT_FLOAT_EQ(below->position.y, 70.0f);
    EXPECT_EQ(units(below), std::vector<std::string>{"base"});

    // Above both surfaces both are drilled, from E; so are they from the top
    // surface's elevation as shown, typed, though the surface lies 0.4 mm
    // above that start.
    for (const char* e : {"300", "106.72"})
    {
        SCOPED_TRACE(e);
        press(pane, CCreateBoreholePanel::ID_BITMAPBUTTON2);
        ASSERT_FALSE(pane->IsChangeMode());
        typePosition(pane, e);
        type(pane->m_eText, e);
        pressCreate(pane);
        const CBorehole* b = borehole(e);
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->position.y, std::stof(e));
        EXPECT_EQ(units(b), (std::vector<std::string>{"top", "base"}));
        EXPECT_NEAR(b->getTopPoint().y, 106.7204f, 1e-4f);
        EXPECT_EQ(pane->m_eText->GetValue(), wxString::Format(wxS("%.3f"), std::stod(e)));
    }
    EXPECT_EQ(frame->Project().objects.getBoreholeCount(), 3);
}

// A borehole keeps the start it was given through Change, save and open: a
// new max depth or name drills it again from there; a typed E below every
// surface, or one that is no number, changes nothing and says why.
TEST_F(CreatePaneJourney, ChangeKeepsTheStartTheBoreholeWasGiven)
{
    importThroughMenu("squares.ts", square("top", "106.7204") + square("base", "40"));
    CCreateBoreholePanel* pane = boreholePane();
    ASSERT_NE(pane, nullptr);
    typePosition(pane, "Between");
    // Closer to the top surface than the file's two decimals would keep.
    type(pane->m_eText, "56.7204");
    pressCreate(pane);
    CBorehole* b = borehole("Between");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(units(b), std::vector<std::string>{"base"});
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("56.720"));

    type(pane->m_depthText, "30");
    pressCreate(pane);
    EXPECT_TRUE(errors().empty());
    EXPECT_FLOAT_EQ(b->position.y, 56.7204f) << "a new max depth keeps the start";
    EXPECT_EQ(units(b), std::vector<std::string>{"base"});
    EXPECT_DOUBLE_EQ(b->depth, 30.0);

    const wxString path = dir.path() + wxS("given.orvw");
    ASSERT_EQ(saveAs(path), wxS("given - Orvex"));
    openThroughMenu(path);
    ASSERT_EQ(frame->Project().objects.getBoreholeCount(), 1);
    b = frame->Project().objects.getBorehole(0);
    EXPECT_FLOAT_EQ(b->position.y, 56.7204f) << "the start as given is saved and read back";
    ASSERT_EQ(boreholePane(), pane);
    clickItem(boreholeItem(b));
    ASSERT_TRUE(pane->IsChangeMode());
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("56.720"));
    type(pane->m_nameText, "Renamed");
    pressCreate(pane);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(b->name, "Renamed");
    EXPECT_FLOAT_EQ(b->position.y, 56.7204f) << "a new name keeps the start";
    EXPECT_EQ(units(b), std::vector<std::string>{"base"});

    struct Refused
    {
        const char* e;
        const char* error;
    };
    for (const Refused& r : {Refused{"39", "The borehole was not changed: no surface or grid lies below its start "
                                           "position."},
                             Refused{"-", "Check borehole position."}})
    {
        SCOPED_TRACE(r.e);
        type(pane->m_eText, r.e);
        pressCreate(pane);
        EXPECT_EQ(errors(), std::vector<std::string>{r.error});
        EXPECT_FLOAT_EQ(b->position.y, 56.7204f);
        EXPECT_EQ(units(b), std::vector<std::string>{"base"});
    }
}

// An E the pane found follows the surfaces: a surface imported more than
// 1000 above it becomes the top surface for a new borehole and, in Change
// mode, for one that began on its top surface. A typed E stays as typed.
TEST_F(CreatePaneJourney, AFoundStartFollowsImportedSurfacesATypedOneStays)
{
    importThroughMenu("base.ts", square("base", "40"));
    CCreateBoreholePanel* pane = boreholePane();
    ASSERT_NE(pane, nullptr);
    press(pane, CCreateBoreholePanel::ID_BITMAPBUTTON1);
    ASSERT_EQ(canvas()->mouseMode, 4);
    const wxSize size = canvas()->GetClientSize();
    mouse(canvas(), wxEVT_LEFT_DOWN, size.x / 2, size.y / 2, true);
    mouse(canvas(), wxEVT_LEFT_UP, size.x / 2, size.y / 2);
    pumpPending();
    ASSERT_EQ(pane->m_eText->GetValue(), wxS("40.000"));

    importThroughMenu("high.ts", square("high", "1500"));
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("1500.000")) << "E names the new top surface";
    type(pane->m_nameText, "Picked");
    pressCreate(pane);
    CBorehole* picked = borehole("Picked");
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(units(picked), (std::vector<std::string>{"high", "base"}));

    // Change mode on it: a yet higher surface is its new top on Change.
    importThroughMenu("higher.ts", square("higher", "3000"));
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("3000.000"));
    type(pane->m_nameText, "Picked again");
    pressCreate(pane);
    EXPECT_EQ(units(picked), (std::vector<std::string>{"higher", "high", "base"}));

    // A typed E stays over an import.
    press(pane, CCreateBoreholePanel::ID_BITMAPBUTTON2);
    typePosition(pane, "Typed");
    type(pane->m_eText, "2000");
    importThroughMenu("highest.ts", square("highest", "5000"));
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("2000"));
    pressCreate(pane);
    CBorehole* typed = borehole("Typed");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(units(typed), (std::vector<std::string>{"high", "base"}));
}

// A picked position and typed R and H show in E the elevation of the top
// surface under them; Create with that E untouched drills from the top
// surface, its unit first.
TEST_F(CreatePaneJourney, APickOrTypedPositionDrillsFromTheTopSurface)
{
    importThroughMenu("squares.ts", square("top", "106.7204") + square("base", "40"));
    CCreateBoreholePanel* pane = boreholePane();
    ASSERT_NE(pane, nullptr);

    press(pane, CCreateBoreholePanel::ID_BITMAPBUTTON1);
    ASSERT_EQ(canvas()->mouseMode, 4);
    const wxSize size = canvas()->GetClientSize();
    mouse(canvas(), wxEVT_LEFT_DOWN, size.x / 2, size.y / 2, true);
    mouse(canvas(), wxEVT_LEFT_UP, size.x / 2, size.y / 2);
    pumpPending();
    ASSERT_FALSE(pane->m_rText->GetValue().empty());
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("106.720")) << "a pick shows where its borehole starts";
    type(pane->m_nameText, "Picked");
    pressCreate(pane);
    const CBorehole* picked = borehole("Picked");
    ASSERT_NE(picked, nullptr);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(units(picked), (std::vector<std::string>{"top", "base"}));
    EXPECT_NEAR(picked->getTopPoint().y, 106.7204f, 1e-4f);
    EXPECT_GT(picked->position.y, 106.7204f) << "drilled from above the top surface";
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("106.720"));

    press(pane, CCreateBoreholePanel::ID_BITMAPBUTTON2);
    typePosition(pane, "Typed");
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("106.720"));
    pressCreate(pane);
    const CBorehole* typed = borehole("Typed");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(units(typed), (std::vector<std::string>{"top", "base"}));
    EXPECT_NEAR(typed->getTopPoint().y, 106.7204f, 1e-4f);
}

// With the pane in Create mode, a single click on the borehole the tree
// highlights (the current one) shows that borehole for change, as a click
// on another borehole does.
TEST_F(CreatePaneJourney, AClickOnTheHighlightedBoreholeLeavesCreateMode)
{
    importThroughMenu("squares.ts", square("top", "106.7204") + square("base", "40"));
    CCreateBoreholePanel* pane = boreholePane();
    ASSERT_NE(pane, nullptr);
    typePosition(pane, "B1");
    pressCreate(pane);
    CBorehole* first = borehole("B1");
    ASSERT_NE(first, nullptr);
    press(pane, CCreateBoreholePanel::ID_BITMAPBUTTON2);
    type(pane->m_nameText, "B2");
    type(pane->m_rText, "3456200");
    type(pane->m_hText, "5678150");
    pressCreate(pane);
    CBorehole* second = borehole("B2");
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(tree->GetSelection(), boreholeItem(second)) << "the tree highlights the new borehole";

    for (CBorehole* chosen : {second, first})
    {
        SCOPED_TRACE(chosen->name);
        ASSERT_EQ(boreholePane(), pane);
        ASSERT_FALSE(pane->IsChangeMode());
        ASSERT_EQ(pane->m_nameText->GetValue(), wxS(""));
        const bool highlighted = tree->GetSelection() == boreholeItem(chosen);
        EXPECT_EQ(highlighted, chosen == second);
        clickItem(boreholeItem(chosen));
        EXPECT_TRUE(pane->IsChangeMode());
        EXPECT_EQ(pane->m_okButt->GetLabel(), wxS("Change"));
        EXPECT_EQ(pane->m_curBorehole, chosen);
        EXPECT_EQ(pane->m_nameText->GetValue(), toWx(chosen->name));
        EXPECT_EQ(frame->Project().currentBorehole(), chosen);
    }

    // Clicked again while the pane changes it, what was typed stays.
    type(pane->m_depthText, "20");
    clickItem(boreholeItem(first));
    EXPECT_EQ(pane->m_depthText->GetValue(), wxS("20"));
}

// The same for the section pane: a click on the highlighted section, or on
// another one, lets go of the section being made and shows the clicked one
// for change.
TEST_F(CreatePaneJourney, AClickOnTheHighlightedSectionLeavesCreateMode)
{
    importThroughMenu("squares.ts", square("top", "106.7204") + square("base", "40"));
    const wxSize size = canvas()->GetClientSize();
    CCrossSection* first = cutThrough("S1", wxPoint(size.x / 4, size.y / 2), wxPoint(3 * size.x / 4, size.y / 2));
    ASSERT_NE(first, nullptr);
    CCrossSection* second = cutThrough("S2", wxPoint(size.x / 2, size.y / 4), wxPoint(size.x / 2, 3 * size.y / 4));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    ASSERT_EQ(tree->GetSelection(), sectionItem(second)) << "the tree highlights the new section";

    for (CCrossSection* chosen : {second, first})
    {
        SCOPED_TRACE(chosen->name);
        // A new section with one point placed in the top view.
        CCreateCrossSectionPanel* pane = pickSection({wxPoint(size.x / 3, size.y / 3)});
        ASSERT_NE(pane, nullptr);
        press(pane, CCreateCrossSectionPanel::ID_BITMAPBUTTON4); // the mouse tool off again
        ASSERT_FALSE(pane->IsChangeMode());
        ASSERT_EQ(pane->m_pointList->GetItemCount(), 1);
        EXPECT_EQ(tree->GetSelection() == sectionItem(chosen), chosen == second);

        clickItem(sectionItem(chosen));
        EXPECT_TRUE(pane->IsChangeMode());
        EXPECT_EQ(pane->m_okButt->GetLabel(), wxS("Change"));
        EXPECT_EQ(pane->GetCurrentSection(), chosen);
        EXPECT_EQ(pane->m_nameText->GetValue(), toWx(chosen->name));
        EXPECT_EQ(pane->m_pointList->GetItemCount(), 2);
        EXPECT_EQ(frame->Project().currentSection(), chosen);
    }
}

// A found start (E as the pane found it) is found again from above the scene
// at Change, so a surface imported after the borehole was made is drilled
// whatever its height; a typed start stays as typed. Both hold across a
// save, a restart and an open.
TEST_F(CreatePaneJourney, AFoundStartIsFoundAgainAtChangeATypedOneStays)
{
    importThroughMenu("base.ts", square("base", "40"));
    CCreateBoreholePanel* pane = boreholePane();
    ASSERT_NE(pane, nullptr);
    typePosition(pane, "Found");
    ASSERT_EQ(pane->m_eText->GetValue(), wxS("40.000"));
    pressCreate(pane);
    ASSERT_NE(borehole("Found"), nullptr);
    press(pane, CCreateBoreholePanel::ID_BITMAPBUTTON2);
    typePosition(pane, "Typed");
    type(pane->m_eText, "100");
    pressCreate(pane);
    ASSERT_NE(borehole("Typed"), nullptr);

    const wxString path = dir.path() + wxS("starts.orvw");
    ASSERT_EQ(saveAs(path), wxS("starts - Orvex"));
    restart();
    openThroughMenu(path);
    ASSERT_EQ(frame->Project().objects.getBoreholeCount(), 2);

    // 1263 m above the found borehole's top: more than a start kept 1000 m
    // above its top would reach.
    importThroughMenu("high.ts", square("high", "1303"));
    pane = boreholePane();
    ASSERT_NE(pane, nullptr);
    struct Case
    {
        const char* name;
        const char* shownE;
        std::vector<std::string> units;
    };
    for (const Case& c : {Case{"Found", "1303.000", {"high", "base"}}, Case{"Typed", "100.000", {"base"}}})
    {
        SCOPED_TRACE(c.name);
        CBorehole* b = borehole(c.name);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(units(b), std::vector<std::string>{"base"});
        clickItem(boreholeItem(b));
        ASSERT_TRUE(pane->IsChangeMode());
        EXPECT_EQ(pane->m_eText->GetValue(), toWx(c.shownE)) << "E shows where a Change starts";
        type(pane->m_depthText, "50");
        pressCreate(pane);
        EXPECT_TRUE(errors().empty());
        EXPECT_DOUBLE_EQ(b->depth, 50.0);
        EXPECT_EQ(units(b), c.units);
    }
    EXPECT_FLOAT_EQ(borehole("Typed")->position.y, 100.0f);

    // While the pane shows the found borehole, a yet higher surface is its
    // top on the next Change, with nothing else changed.
    CBorehole* found = borehole("Found");
    clickItem(boreholeItem(found));
    importThroughMenu("higher.ts", square("higher", "3000"));
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("3000.000"));
    pressCreate(pane);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(units(found), (std::vector<std::string>{"higher", "high", "base"}));
}

// A borehole renamed in its pane gives its new name at once to all that
// shows it: its row and the Name field of the object tree, the points on it
// of a section made and of one being made (their rows in the section pane,
// their labels) and the project file saved next.
TEST_F(CreatePaneJourney, ARenamedBoreholesNewNameReachesTheSectionPointsOnIt)
{
    importThroughMenu("squares.ts", square("top", "106.7204") + square("base", "40"));
    CCreateBoreholePanel* pane = boreholePane();
    ASSERT_NE(pane, nullptr);
    typePosition(pane, "B1");
    pressCreate(pane);
    CBorehole* b1 = borehole("B1");
    ASSERT_NE(b1, nullptr);

    // A section from a point of the top view to the borehole's top (the
    // pane's borehole button, the only borehole chosen).
    const wxSize size = canvas()->GetClientSize();
    CCreateCrossSectionPanel* sections = pickSection({wxPoint(size.x / 4, size.y / 3)});
    ASSERT_NE(sections, nullptr);
    press(sections, CCreateCrossSectionPanel::ID_BITMAPBUTTON4); // the mouse tool off again
    const auto addBorehole = [&] {
        ModalAnswerer choose(wxID_OK);
        press(sections, CCreateCrossSectionPanel::ID_BITMAPBUTTON1);
        ASSERT_EQ(choose.seen().size(), 1u) << "the borehole choice";
    };
    addBorehole();
    type(sections->m_nameText, "S1");
    press(sections, CCreateCrossSectionPanel::ID_BUTTON1);
    ASSERT_EQ(frame->Project().objects.getCrossSectionCount(), 1);
    CCrossSection* s1 = frame->Project().objects.getCrossSection(0);
    ASSERT_EQ(s1->linePoints.size(), 2u);
    EXPECT_EQ(s1->linePoints[1].name, "B\nB1");

    // A second section begun on the borehole, not created yet.
    press(sections, CCreateCrossSectionPanel::ID_BITMAPBUTTON2);
    ASSERT_FALSE(sections->IsChangeMode());
    addBorehole();
    ASSERT_EQ(sections->m_pointList->GetItemCount(), 1);
    EXPECT_EQ(sections->m_pointList->GetItemText(0, 0), wxS("A\nB1"));

    // Renamed: chosen in the tree, the new name typed, Change.
    clickItem(boreholeItem(b1));
    ASSERT_TRUE(pane->IsChangeMode());
    type(pane->m_nameText, "Bohrung Nord");
    pressCreate(pane);
    ASSERT_EQ(b1->name, "Bohrung Nord");
    EXPECT_EQ(tree->GetItemText(boreholeItem(b1)), wxS("Bohrung Nord"));
    ASSERT_EQ(tree->GetSelection(), boreholeItem(b1));
    EXPECT_EQ(panel->m_nameText->GetValue(), wxS("Bohrung Nord")) << "the Name field follows at once";
    EXPECT_EQ(s1->linePoints[1].name, "B\nBohrung Nord");
    EXPECT_EQ(sections->m_pointList->GetItemText(0, 0), wxS("A\nBohrung Nord")) << "the section being made";
    ASSERT_NE(sections->GetCurrentSection(), nullptr);
    EXPECT_EQ(sections->GetCurrentSection()->linePoints[0].name, "A\nBohrung Nord");

    // Shown for change, the section lists the new name; saved, it keeps it.
    clickItem(sectionItem(s1));
    ASSERT_EQ(sections->GetCurrentSection(), s1);
    EXPECT_EQ(sections->m_pointList->GetItemText(1, 0), wxS("B\nBohrung Nord"));
    saveAs(dir.path() + wxS("renamed.orvw"));
    const std::string saved = readFile(dir.path() + wxS("renamed.orvw"));
    EXPECT_NE(saved.find("name=\"B&#xA;Bohrung Nord\""), std::string::npos);
    EXPECT_EQ(saved.find("B&#xA;B1\""), std::string::npos);
}
