// Journeys through the real main window, started with nothing built, around
// the project's current borehole and section: the viewers opened by the
// first Create of a run and by a saved layout on Open show the object
// (pixels drawn), the tree selects a new borehole, and Empty project leaves
// no name of a deleted object in the tree's Name field.
#include "JourneyFixture.h"

#include <cstdlib>
#include <functional>
#include <string>

#include <wx/aui/aui.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listctrl.h>

#include "../support/ModalAnswerer.h"
#include "app/ObjTreeItemData.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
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

// A flat square surface 200 m wide, orange, at elevation 100 around
// R 3456150, H 5678150, and a blue one below it at elevation 40.
std::string squares()
{
    auto square = [](const char* name, const char* colour, const char* z) {
        return std::string("GOCAD TSurf 1\nHEADER {\nname:") + name + "\n*solid*color:" + colour +
               "\n}\nTFACE\nVRTX 1 3456050 5678050 " + z + "\nVRTX 2 3456250 5678050 " + z +
               "\nVRTX 3 3456050 5678250 " + z + "\nVRTX 4 3456250 5678250 " + z + "\nTRGL 1 2 3\nTRGL 2 4 3\nEND\n";
    };
    return square("top", "0.9 0.5 0.1 1", "100") + square("base", "0.1 0.2 0.9 1", "40");
}

class CurrentObjectJourney : public JourneyTest
{
protected:
    // Create > Borehole, the fields, Create.
    CBorehole* drill(const char* name, const char* r = "3456150")
    {
        command(F::ID_CREATEBOREHOLEITEM);
        auto* pane = find<CCreateBoreholePanel>();
        if (!pane)
            return nullptr;
        pane->m_nameText->ChangeValue(toWx(name));
        pane->m_rText->ChangeValue(toWx(r));
        pane->m_hText->ChangeValue(wxS("5678150"));
        pane->m_depthText->ChangeValue(wxS("200"));
        press(pane, CCreateBoreholePanel::ID_BUTTON1);
        CObjects& objects = frame->Project().objects;
        for (CBorehole* b : objects.boreholes)
            if (b->name == name)
                return b;
        return nullptr;
    }
    // Create > Cross section, the mouse tool, two clicks across the top
    // view, the name and Create.
    CCrossSection* cut(const char* name)
    {
        const wxSize size = canvas()->GetClientSize();
        return cutThrough(name, wxPoint(size.x / 4, size.y / 2), wxPoint(3 * size.x / 4, size.y / 2));
    }

    // Pixels of a viewer's picture in the orange or the blue of the two
    // surfaces.
    int surfacePixels(const wxString& file)
    {
        wxImage image(file, wxBITMAP_TYPE_PNG);
        EXPECT_TRUE(image.IsOk());
        if (!image.IsOk())
            return 0;
        if (std::getenv("ORVEX_SAVE_IMAGES"))
            image.SaveFile(wxS("/tmp/current_") + wxFileName(file).GetName() + wxS(".png"), wxBITMAP_TYPE_PNG);
        int n = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
            {
                const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
                const bool orange = r > 150 && g > 60 && g < 170 && b < 90;
                const bool blue = b > 150 && r < 90 && g < 120;
                n += (orange || blue) ? 1 : 0;
            }
        return n;
    }
    int boreholeViewerPixels()
    {
        auto* viewer = find<CBoreholeViewWindow>();
        if (!viewer)
            return 0;
        const wxString file = dir.path() + wxS("bhviewer.png");
        wxRemoveFile(file);
        EXPECT_TRUE(viewer->GetCanvas()->renderToImage(200, 400, file, false));
        return surfacePixels(file);
    }
    int sectionViewerPixels()
    {
        auto* viewer = find<CCrossSecViewWindow>();
        if (!viewer)
            return 0;
        const wxString file = dir.path() + wxS("csviewer.png");
        wxRemoveFile(file);
        EXPECT_TRUE(viewer->GetCanvas()->renderToImage(400, 200, file, false));
        return surfacePixels(file);
    }
    CBorehole* selectedBorehole()
    {
        const wxTreeItemId item = tree->GetSelection();
        const auto* data = item.IsOk() ? dynamic_cast<ObjTreeItemData*>(tree->GetItemData(item)) : nullptr;
        return data ? data->borehole : nullptr;
    }
};
} // namespace

TEST_F(CurrentObjectJourney, FirstCreateOfARunOpensItsViewerOnTheNewObject)
{
    ASSERT_NE(importFile(writeSurface("squares.ts", squares())), -1);
    ASSERT_EQ(find<CBoreholeViewWindow>(), nullptr) << "nothing built before the first Create";

    CBorehole* first = drill("B1");
    ASSERT_NE(first, nullptr);
    auto* viewer = find<CBoreholeViewWindow>();
    ASSERT_NE(viewer, nullptr) << "Create opens the borehole viewer";
    EXPECT_EQ(viewer->GetCanvas()->getBorehole(), first);
    EXPECT_GT(boreholeViewerPixels(), 50) << "the viewer draws the new borehole's units";
    EXPECT_EQ(selectedBorehole(), first);

    // A second borehole: the viewer and the tree's selection move to it.
    CBorehole* second = drill("B2", "3456200");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(viewer->GetCanvas()->getBorehole(), second);
    EXPECT_EQ(selectedBorehole(), second) << "the tree selects the new borehole, not the previous one";
    EXPECT_EQ(panel->m_nameText->GetValue(), wxS("B2"));

    CCrossSection* section = cut("S1");
    ASSERT_NE(section, nullptr);
    auto* sectionViewer = find<CCrossSecViewWindow>();
    ASSERT_NE(sectionViewer, nullptr);
    EXPECT_EQ(sectionViewer->GetCrossSection(), section);
    EXPECT_GT(sectionViewerPixels(), 50) << "the section viewer draws the new section's units";

    // Empty project: the Name field names nothing any more.
    {
        // Unsaved changes: not saved; then the reset is confirmed.
        ModalAnswerer answers(wxID_YES);
        answers.pushAnswer(wxID_NO);
        command(F::ID_EMPTYPROJECTITEM);
    }
    EXPECT_TRUE(frame->Project().objects.boreholes.empty());
    EXPECT_EQ(panel->m_nameText->GetValue(), wxS(""));
    EXPECT_FALSE(panel->m_nameText->IsEnabled());
    EXPECT_EQ(viewer->GetCanvas()->getBorehole(), nullptr);
    EXPECT_EQ(sectionViewer->GetCrossSection(), nullptr);
}

TEST_F(CurrentObjectJourney, ViewersOpenedByTheSavedLayoutOnOpenShowTheProjectsObjects)
{
    ASSERT_NE(importFile(writeSurface("squares.ts", squares())), -1);
    ASSERT_NE(drill("B1"), nullptr);
    ASSERT_NE(cut("S1"), nullptr);
    // Both viewers are open (floating) when the project is saved.
    wxAuiManager* docking = wxAuiManager::GetManager(frame->Canvas());
    ASSERT_NE(docking, nullptr);
    ASSERT_TRUE(docking->GetPane(wxS("BoreholeViewPane")).IsShown());
    ASSERT_TRUE(docking->GetPane(wxS("CrossSecViewPane")).IsShown());
    const wxString path = dir.path() + wxS("layout.orvw");
    saveAs(path);
    ASSERT_TRUE(wxFileExists(path));

    // A new run: nothing built until the project's layout names the viewers.
    restart();
    ASSERT_EQ(find<CBoreholeViewWindow>(), nullptr);
    frame->OpenProject(path);
    pumpPending();

    ASSERT_EQ(frame->Project().objects.boreholes.size(), 1u);
    ASSERT_EQ(frame->Project().objects.crossSections.size(), 1u);
    auto* viewer = find<CBoreholeViewWindow>();
    auto* sectionViewer = find<CCrossSecViewWindow>();
    ASSERT_TRUE(viewer && sectionViewer) << "the layout opened both viewers";
    EXPECT_EQ(viewer->GetCanvas()->getBorehole(), frame->Project().objects.boreholes[0]);
    EXPECT_EQ(sectionViewer->GetCrossSection(), frame->Project().objects.crossSections[0]);
    EXPECT_GT(boreholeViewerPixels(), 50);
    EXPECT_GT(sectionViewerPixels(), 50);
}

// The edit panes are built on first use. A project saved with both edit
// panes open opens them again in a new run, each on the project's current
// object in Change mode, and each takes its points from clicks in the top
// view as a pane built with the window would.
TEST_F(CurrentObjectJourney, EditPanesOpenedByTheSavedLayoutShowTheCurrentObjects)
{
    ASSERT_NE(importFile(writeSurface("squares.ts", squares())), -1);
    ASSERT_NE(drill("B1"), nullptr);
    ASSERT_NE(cut("S1"), nullptr);
    wxAuiManager* docking = wxAuiManager::GetManager(frame->Canvas());
    ASSERT_TRUE(docking->GetPane(wxS("CreateBoreholePane")).IsShown());
    ASSERT_TRUE(docking->GetPane(wxS("CreateCSPane")).IsShown());
    const wxString path = dir.path() + wxS("editpanes.orvw");
    saveAs(path);

    restart();
    ASSERT_EQ(find<CCreateBoreholePanel>(), nullptr) << "nothing built until the layout names the panes";
    ASSERT_EQ(find<CCreateCrossSectionPanel>(), nullptr);
    frame->OpenProject(path);
    pumpPending();

    docking = wxAuiManager::GetManager(frame->Canvas());
    auto* boreholePane = find<CCreateBoreholePanel>();
    auto* sectionPane = find<CCreateCrossSectionPanel>();
    ASSERT_TRUE(boreholePane && sectionPane) << "the layout opened both edit panes";
    EXPECT_TRUE(docking->GetPane(wxS("CreateBoreholePane")).IsShown());
    EXPECT_TRUE(docking->GetPane(wxS("CreateCSPane")).IsShown());
    EXPECT_TRUE(boreholePane->IsShownOnScreen());
    EXPECT_TRUE(sectionPane->IsShownOnScreen());

    EXPECT_TRUE(boreholePane->IsChangeMode());
    EXPECT_EQ(boreholePane->m_curBorehole, frame->Project().objects.boreholes.at(0));
    EXPECT_EQ(boreholePane->m_nameText->GetValue(), wxS("B1"));
    EXPECT_EQ(boreholePane->m_rText->GetValue(), wxS("3456150.000"));
    EXPECT_TRUE(sectionPane->IsChangeMode());
    EXPECT_EQ(sectionPane->GetCurrentSection(), frame->Project().objects.crossSections.at(0));
    EXPECT_EQ(sectionPane->m_nameText->GetValue(), wxS("S1"));
    EXPECT_EQ(sectionPane->m_pointList->GetItemCount(), 2);
    // The borehole viewer, opened by the same layout, is the one the pane
    // redraws after a change.
    auto* viewer = find<CBoreholeViewWindow>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(boreholePane->m_bhCanvas, viewer->GetCanvas());

    // Clicks in the top view reach both panes.
    ASSERT_TRUE(canvas()->selectTopCamera(true));
    const wxSize size = canvas()->GetClientSize();
    press(boreholePane, CCreateBoreholePanel::ID_BITMAPBUTTON1);
    ASSERT_EQ(canvas()->mouseMode, 4);
    mouse(canvas(), wxEVT_LEFT_DOWN, size.x / 3, size.y / 3, true);
    mouse(canvas(), wxEVT_LEFT_UP, size.x / 3, size.y / 3);
    pumpPending();
    EXPECT_NE(boreholePane->m_rText->GetValue(), wxS("3456150.000")) << "the click placed the borehole";
    press(sectionPane, CCreateCrossSectionPanel::ID_BITMAPBUTTON4);
    ASSERT_EQ(canvas()->mouseMode, 5);
    mouse(canvas(), wxEVT_LEFT_DOWN, size.x / 2, size.y / 3, true);
    mouse(canvas(), wxEVT_LEFT_UP, size.x / 2, size.y / 3);
    pumpPending();
    EXPECT_EQ(sectionPane->m_pointList->GetItemCount(), 3) << "the click added a point";
}

// The creation tool as the first thing of a run builds its pane and shows
// it in Create mode over the top view; after an import, a click there and
// Create drill the borehole. The section tool then does the same for a
// section.
TEST_F(CurrentObjectJourney, CreationToolsAsTheFirstThingBuildTheirPanesAndCreate)
{
    ASSERT_EQ(find<CCreateBoreholePanel>(), nullptr);
    ASSERT_EQ(find<CCreateCrossSectionPanel>(), nullptr);
    wxAuiManager* docking = wxAuiManager::GetManager(frame->Canvas());
    const wxSize size = canvas()->GetClientSize();

    command(F::ID_CREATEBOREHOLETOOL);
    auto* boreholePane = find<CCreateBoreholePanel>();
    ASSERT_NE(boreholePane, nullptr);
    EXPECT_TRUE(docking->GetPane(wxS("CreateBoreholePane")).IsShown());
    EXPECT_FALSE(boreholePane->IsChangeMode());
    EXPECT_EQ(canvas()->getActiveCamera()->type, COGLCamera::TopBottom);
    // A borehole is drilled only where a surface lies below it.
    ASSERT_NE(importFile(writeSurface("squares.ts", squares())), -1);
    ASSERT_TRUE(canvas()->selectTopCamera(true));
    press(boreholePane, CCreateBoreholePanel::ID_BITMAPBUTTON1);
    mouse(canvas(), wxEVT_LEFT_DOWN, size.x / 2, size.y / 2, true);
    mouse(canvas(), wxEVT_LEFT_UP, size.x / 2, size.y / 2);
    pumpPending();
    EXPECT_FALSE(boreholePane->m_rText->GetValue().empty()) << "the click filled the position";
    boreholePane->m_nameText->ChangeValue(wxS("First"));
    press(boreholePane, CCreateBoreholePanel::ID_BUTTON1);
    ASSERT_EQ(frame->Project().objects.boreholes.size(), 1u);
    EXPECT_EQ(frame->Project().objects.boreholes[0]->name, "First");
    EXPECT_TRUE(boreholePane->IsChangeMode());
    auto* viewer = find<CBoreholeViewWindow>();
    ASSERT_NE(viewer, nullptr) << "Create opens the borehole viewer";
    EXPECT_EQ(boreholePane->m_bhCanvas, viewer->GetCanvas()) << "the viewer built after the pane is linked to it";
    // The tool of the shown pane hides it.
    command(F::ID_CREATEBOREHOLETOOL);
    EXPECT_FALSE(docking->GetPane(wxS("CreateBoreholePane")).IsShown());

    command(F::ID_CREATECROSSSECTIONTOOL);
    auto* sectionPane = find<CCreateCrossSectionPanel>();
    ASSERT_NE(sectionPane, nullptr);
    EXPECT_TRUE(docking->GetPane(wxS("CreateCSPane")).IsShown());
    EXPECT_FALSE(sectionPane->IsChangeMode());
    press(sectionPane, CCreateCrossSectionPanel::ID_BITMAPBUTTON4);
    for (const wxPoint& p : {wxPoint(size.x / 4, size.y / 2), wxPoint(3 * size.x / 4, size.y / 2)})
    {
        mouse(canvas(), wxEVT_LEFT_DOWN, p.x, p.y, true);
        mouse(canvas(), wxEVT_LEFT_UP, p.x, p.y);
    }
    pumpPending();
    EXPECT_EQ(sectionPane->m_pointList->GetItemCount(), 2);
    sectionPane->m_nameText->ChangeValue(wxS("Line"));
    press(sectionPane, CCreateCrossSectionPanel::ID_BUTTON1);
    ASSERT_EQ(frame->Project().objects.crossSections.size(), 1u);
    EXPECT_EQ(frame->Project().objects.crossSections[0]->name, "Line");
    EXPECT_TRUE(sectionPane->IsChangeMode());
    command(F::ID_CREATECROSSSECTIONTOOL);
    EXPECT_FALSE(docking->GetPane(wxS("CreateCSPane")).IsShown());
}

// The tree's "Show and edit" as the first use of the borehole pane: the
// viewer is built first, then the pane, which is shown, loads the chosen
// borehole in Change mode and redraws that viewer after a change.
TEST_F(CurrentObjectJourney, TreeShowAndEditAsTheFirstUseBuildsTheBoreholePaneOnTheBorehole)
{
    ASSERT_NE(importFile(writeSurface("squares.ts", squares())), -1);
    // A borehole drilled without the pane (as one read from a project is).
    CProject& project = frame->Project();
    const CWorldFrame world = project.world();
    CProject::BoreholeSpec spec;
    spec.name = "Drilled";
    spec.position = glm::vec3(static_cast<float>(world.sceneX(3456150)), 10000.0f,
                              static_cast<float>(world.sceneZ(5678150)));
    spec.depth = 200.0;
    ASSERT_NE(project.createBorehole(spec), nullptr);
    pumpPending();
    ASSERT_EQ(find<CCreateBoreholePanel>(), nullptr);

    const std::vector<wxTreeItemId> boreholes = children(panel->GetBoreholesItem());
    ASSERT_EQ(boreholes.size(), 1u);
    tree->SelectItem(boreholes[0]);
    pumpPending();
    wxCommandEvent edit(wxEVT_MENU, static_cast<int>(CObjectPanel::ID_BHSHOWEDIT));
    panel->ProcessWindowEvent(edit);
    pumpPending();

    auto* pane = find<CCreateBoreholePanel>();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(wxAuiManager::GetManager(frame->Canvas())->GetPane(wxS("CreateBoreholePane")).IsShown());
    EXPECT_TRUE(pane->IsChangeMode());
    EXPECT_EQ(pane->m_nameText->GetValue(), wxS("Drilled"));
    EXPECT_EQ(pane->m_rText->GetValue(), wxS("3456150.000"));
    auto* viewer = find<CBoreholeViewWindow>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(pane->m_bhCanvas, viewer->GetCanvas());
}

// After Create > Borehole the pane waits in Create mode. Choosing a borehole
// in the tree (its Show, Edit, a selection or a double click on its label)
// shows that borehole for change, the current one as well as any other.
TEST_F(CurrentObjectJourney, ChoosingABoreholeInTheTreeLeavesCreateModeEvenForTheCurrentOne)
{
    ASSERT_NE(importFile(writeSurface("squares.ts", squares())), -1);
    CBorehole* first = drill("B1");
    CBorehole* current = drill("B2", "3456200");
    ASSERT_TRUE(first && current);
    ASSERT_EQ(frame->Project().currentBorehole(), current);
    const std::vector<wxTreeItemId> items = children(panel->GetBoreholesItem());
    ASSERT_EQ(items.size(), 2u);
    const wxTreeItemId surfaceItem = children(panel->GetStratumItem()).at(0);

    auto menu = [&](long id) {
        wxCommandEvent ev(wxEVT_MENU, static_cast<int>(id));
        panel->ProcessWindowEvent(ev);
        pumpPending();
    };
    // Each way of choosing, on an item that is already selected (the menus
    // act on the selection) or by selecting it.
    const std::pair<const char*, std::function<void(const wxTreeItemId&)>> routes[] = {
        {"Show", [&](const wxTreeItemId& item) { tree->SelectItem(item); pumpPending(); menu(CObjectPanel::ID_BHSHOW); }},
        {"Edit", [&](const wxTreeItemId& item) { tree->SelectItem(item); pumpPending(); menu(CObjectPanel::ID_BHEDIT); }},
        {"selection", [&](const wxTreeItemId& item) {
             tree->SelectItem(surfaceItem);
             pumpPending();
             tree->SelectItem(item);
             pumpPending();
         }},
        {"double click", [&](const wxTreeItemId& item) {
             mouseOnItem(item, wxEVT_LEFT_DCLICK, wxTREE_HITTEST_ONITEMLABEL);
         }},
    };
    for (const auto& [route, choose] : routes)
        for (CBorehole* chosen : {current, first})
        {
            SCOPED_TRACE(std::string(route) + " on " + chosen->name);
            command(F::ID_CREATEBOREHOLEITEM);
            auto* pane = find<CCreateBoreholePanel>();
            ASSERT_NE(pane, nullptr);
            ASSERT_FALSE(pane->IsChangeMode());
            ASSERT_EQ(pane->m_nameText->GetValue(), wxS(""));
            choose(chosen == first ? items[0] : items[1]);
            EXPECT_TRUE(pane->IsChangeMode());
            EXPECT_EQ(pane->m_okButt->GetLabel(), wxS("Change"));
            EXPECT_EQ(pane->m_curBorehole, chosen);
            EXPECT_EQ(pane->m_nameText->GetValue(), toWx(chosen->name));
            EXPECT_EQ(frame->Project().currentBorehole(), chosen);
            // Back to the newer one for the next round.
            if (chosen == first)
            {
                tree->SelectItem(items[1]);
                pumpPending();
                ASSERT_EQ(frame->Project().currentBorehole(), current);
            }
        }

    // Chosen again while the pane changes it, what was typed stays.
    auto* pane = find<CCreateBoreholePanel>();
    ASSERT_TRUE(pane->IsChangeMode());
    ASSERT_EQ(pane->m_curBorehole, current);
    pane->m_nameText->SetValue(wxS("B2 renamed"));
    menu(CObjectPanel::ID_BHSHOW);
    mouseOnItem(items[1], wxEVT_LEFT_DCLICK, wxTREE_HITTEST_ONITEMLABEL);
    EXPECT_EQ(pane->m_nameText->GetValue(), wxS("B2 renamed"));
}

// The same rule for the section pane: Show, Edit, a double click on the
// current section and selecting its item leave Create mode for it, letting
// go of the section that was being made. Selecting a surface leaves the
// points already placed for the new one.
TEST_F(CurrentObjectJourney, ChoosingTheCurrentSectionInTheTreeLeavesCreateMode)
{
    ASSERT_NE(importFile(writeSurface("squares.ts", squares())), -1);
    CCrossSection* section = cut("S1");
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(frame->Project().currentSection(), section);
    const wxTreeItemId item = children(panel->GetCrossSectionsItem()).at(0);
    const wxTreeItemId surfaceItem = children(panel->GetStratumItem()).at(0);
    const wxSize size = canvas()->GetClientSize();

    auto menu = [&](long id) {
        tree->SelectItem(item);
        pumpPending();
        wxCommandEvent ev(wxEVT_MENU, static_cast<int>(id));
        panel->ProcessWindowEvent(ev);
        pumpPending();
    };
    const std::pair<const char*, std::function<void()>> routes[] = {
        {"Show", [&] { menu(CObjectPanel::ID_CSSHOW); }},
        {"Edit", [&] { menu(CObjectPanel::ID_CSEDIT); }},
        {"Show and edit", [&] { menu(CObjectPanel::ID_CSSHOWEDIT); }},
        {"double click", [&] { mouseOnItem(item, wxEVT_LEFT_DCLICK, wxTREE_HITTEST_ONITEMLABEL); }},
        {"selection", [&] { tree->SelectItem(item); pumpPending(); }},
    };
    for (const auto& [route, choose] : routes)
    {
        SCOPED_TRACE(route);
        // A new section with one point placed in the top view.
        CCreateCrossSectionPanel* pane = pickSection({wxPoint(size.x / 3, size.y / 3)});
        ASSERT_NE(pane, nullptr);
        ASSERT_FALSE(pane->IsChangeMode());
        ASSERT_EQ(pane->m_pointList->GetItemCount(), 1);
        press(pane, CCreateCrossSectionPanel::ID_BITMAPBUTTON4); // the mouse tool off again
        ASSERT_EQ(canvas()->mouseMode, 0);

        // Looking at a surface in the tree keeps it.
        tree->SelectItem(surfaceItem);
        pumpPending();
        EXPECT_FALSE(pane->IsChangeMode());
        EXPECT_EQ(pane->m_pointList->GetItemCount(), 1);

        choose();
        EXPECT_TRUE(pane->IsChangeMode());
        EXPECT_EQ(pane->m_okButt->GetLabel(), wxS("Change"));
        EXPECT_EQ(pane->GetCurrentSection(), section);
        EXPECT_EQ(pane->m_nameText->GetValue(), wxS("S1"));
        EXPECT_EQ(pane->m_pointList->GetItemCount(), 2);
        EXPECT_TRUE(canvas()->editedCrossSection == nullptr || canvas()->editedCrossSection == section)
            << "the 3D view draws no section that is gone";
        tree->SelectItem(surfaceItem);
        pumpPending();
    }

    // Chosen again while the pane changes it, a moved point stays moved and
    // is still to be cut.
    auto* pane = find<CCreateCrossSectionPanel>();
    ASSERT_TRUE(pane->IsChangeMode());
    pane->m_pointList->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    press(pane, CCreateCrossSectionPanel::ID_BITMAPBUTTON7);
    ASSERT_TRUE(pane->PointsChanged());
    const wxString moved = pane->m_pointList->GetItemText(1, 1);
    menu(CObjectPanel::ID_CSSHOW);
    EXPECT_TRUE(pane->PointsChanged());
    EXPECT_EQ(pane->m_pointList->GetItemText(1, 1), moved);
}

// A position picked in the top view shows the elevation the borehole will
// start at (where it meets the top surface), and the borehole Create makes
// starts there; a typed position shows it too, and nothing where no surface
// lies under it.
TEST_F(CurrentObjectJourney, APickedPositionShowsTheElevationTheBoreholeStartsAt)
{
    ASSERT_NE(importFile(writeSurface("squares.ts", squares())), -1);
    command(F::ID_CREATEBOREHOLEITEM);
    auto* pane = find<CCreateBoreholePanel>();
    ASSERT_NE(pane, nullptr);
    const wxSize size = canvas()->GetClientSize();
    press(pane, CCreateBoreholePanel::ID_BITMAPBUTTON1);
    ASSERT_EQ(canvas()->mouseMode, 4);
    mouse(canvas(), wxEVT_LEFT_DOWN, size.x / 2, size.y / 2, true);
    mouse(canvas(), wxEVT_LEFT_UP, size.x / 2, size.y / 2);
    pumpPending();
    ASSERT_FALSE(pane->m_rText->GetValue().empty());
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("100.000")) << "the top of the upper square";

    pane->m_nameText->ChangeValue(wxS("Picked"));
    press(pane, CCreateBoreholePanel::ID_BUTTON1);
    ASSERT_EQ(frame->Project().objects.boreholes.size(), 1u);
    const CBorehole* borehole = frame->Project().objects.boreholes[0];
    EXPECT_NEAR(borehole->getTopPoint().y, 100.0, 1e-3);
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("100.000")) << "Create keeps the elevation shown";

    // Typed: the new-borehole button, then R and H as keys type them.
    press(pane, CCreateBoreholePanel::ID_BITMAPBUTTON2);
    ASSERT_FALSE(pane->IsChangeMode());
    pane->m_rText->SetValue(wxS("3456100"));
    pane->m_hText->SetValue(wxS("5678100"));
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("100.000"));
    pane->m_rText->SetValue(wxS("3457100"));
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("")) << "no surface under the position";
}
