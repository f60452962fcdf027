// Journeys through the real main window into a project opened again: both
// viewers, floating as they were saved, take the user's input after the open
// put up its progress dialog; a section new or opened is fitted to the
// section viewer; the tree's category boxes tick as the categories are
// drawn after Open and after Empty project.
#include "JourneyFixture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <wx/aui/floatpane.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include "../support/ModalAnswerer.h"
#include "../support/ServerInput.h"
#include "app/CProgressDisplay.h"
#include "cleaning/dialogs/CCleanLogDlg.h"
#include "cleaning/dialogs/CCleanSelectionDlg.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCrSecLayerPanel.h"
#include "views/CCreateBoreholePanel.h"
#include "views/CCreateCrossSectionPanel.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/CCrossSecViewWindow.h"
#include "model/WxUtf8.h"

namespace
{
using F = orvex_viewerFrame;

// A flat square surface at elevation -50, 4 km wide around R 3456000,
// H 5678000, in the colour (204, 153, 51); a second, blue one 100 m lower.
std::string wideHorizons()
{
    auto layer = [](const char* name, const char* colour, double e) {
        const std::string z = std::to_string(e);
        return "GOCAD TSurf 1\nHEADER {\nname:" + std::string(name) + "\n*solid*color:" + colour +
               "\n}\nTFACE\nVRTX 1 3454000 5676000 " + z + "\nVRTX 2 3458000 5676000 " + z +
               "\nVRTX 3 3454000 5680000 " + z + "\nVRTX 4 3458000 5680000 " + z + "\nTRGL 1 2 3\nTRGL 2 4 3\nEND\n";
    };
    return layer("upper", "0.8 0.6 0.2 1", -50) + layer("lower", "0 0 1 1", -150);
}

// The columns a picture's non-background pixels span (first, last), or
// (-1, -1) when it shows nothing but background.
struct Span
{
    int first = -1;
    int last = -1;
};

class OpenedViewersTest : public JourneyTest
{
protected:
    void importHorizons() { ASSERT_EQ(importFile(writeSurface("wide.ts", wideHorizons())), 0); }

    // Create > Borehole, the fields, Create.
    CBorehole* drill(const char* name) { return JourneyTest::drill(name, "3456000", "5678000", "300"); }
    // Create > Cross section in the top view, the mouse tool, two clicks
    // across the view, the name, Create.
    CCrossSection* cut(const char* name)
    {
        if (!canvas()->selectTopCamera(true))
            return nullptr;
        const wxSize size = canvas()->GetClientSize();
        return cutThrough(name, wxPoint(size.x / 8, size.y / 2), wxPoint(7 * size.x / 8, size.y / 2));
    }
    // The tree's context-menu command on the last item of a category.
    void treeCommand(const wxTreeItemId& category, long id)
    {
        const std::vector<wxTreeItemId> items = children(category);
        ASSERT_FALSE(items.empty());
        tree->SelectItem(items.back());
        pumpPending();
        wxCommandEvent ev(wxEVT_MENU, static_cast<int>(id));
        panel->ProcessWindowEvent(ev);
        pumpPending();
    }

    // A viewer's picture as its image export draws it (the same camera and
    // extent as on screen).
    template <class Canvas>
    wxImage picture(Canvas* view, const char* tag)
    {
        const wxString file = dir.path() + toWx(tag) + wxS(".png");
        view->render();
        EXPECT_TRUE(view->renderToImage(view->getDrawWidth(), view->getDrawHeight(), file, false));
        wxImage image(file);
        if (std::getenv("ORVEX_SAVE_IMAGES"))
            image.SaveFile(wxString::Format(wxS("/tmp/opened_%s.png"), toWx(tag)));
        return image;
    }
    wxImage sectionPicture(const char* tag) { return picture(frame->CrossSecView()->GetCanvas(), tag); }
    // Pixels that differ between two pictures of one size.
    static int differingPixels(const wxImage& a, const wxImage& b)
    {
        if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
            return -1;
        const unsigned char* p = a.GetData();
        const unsigned char* q = b.GetData();
        int n = 0;
        for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i)
            if (std::abs(p[3 * i] - q[3 * i]) + std::abs(p[3 * i + 1] - q[3 * i + 1]) +
                    std::abs(p[3 * i + 2] - q[3 * i + 2]) > 30)
                ++n;
        return n;
    }
    // The floating frame around a viewer, moved to a free place of the screen
    // and raised above the other windows.
    static wxWindow* placeOnTop(wxWindow* viewer, const wxPoint& at)
    {
        wxWindow* top = wxGetTopLevelParent(viewer);
        top->Move(at);
        top->Raise();
        pumpPending();
        return top;
    }
    // The columns that hold pixels of the colour (within 40 per channel).
    static Span columnsOf(const wxImage& image, const wxColour& colour)
    {
        Span span;
        for (int x = 0; x < image.GetWidth(); ++x)
            for (int y = 0; y < image.GetHeight(); ++y)
                if (std::abs(image.GetRed(x, y) - colour.Red()) < 40 &&
                    std::abs(image.GetGreen(x, y) - colour.Green()) < 40 &&
                    std::abs(image.GetBlue(x, y) - colour.Blue()) < 40)
                {
                    if (span.first < 0)
                        span.first = x;
                    span.last = x;
                    break;
                }
        return span;
    }
};
} // namespace


// A project with a borehole and a section, saved with both viewers floating,
// opened in a new session with the progress dialog up while the layout puts
// the viewers back: both take the mouse (wheel zoom, read-out, layer tree)
// as before, through the X server like a user's hand.
TEST_F(OpenedViewersTest, BothViewersTakeInputAfterOpenWithTheProgressDialog)
{
    importHorizons();
    ASSERT_NE(drill("Well"), nullptr);
    treeCommand(panel->GetBoreholesItem(), CObjectPanel::ID_BHSHOW);
    ASSERT_NE(cut("Profile"), nullptr);
    ASSERT_TRUE(drive(frame).auiManager()->GetPane(wxS("BoreholeViewPane")).IsFloating());
    ASSERT_TRUE(drive(frame).auiManager()->GetPane(wxS("CrossSecViewPane")).IsFloating());
    const wxString path = dir.path() + wxS("floating.orvw");
    saveAs(path);

    restart();
    frame->ProgressDisplay()->setShowDelay(0);
    bool progressShown = false;
    frame->ProgressDisplay()->shown = [&](wxProgressDialog& dialog, int) { progressShown = dialog.IsShown(); };
    openThroughMenu(path);
    ASSERT_TRUE(progressShown);
    ASSERT_FALSE(frame->ProgressDisplay()->isShowing());
    ASSERT_EQ(frame->Project().objects.getCrossSectionCount(), 1);
    treeCommand(panel->GetBoreholesItem(), CObjectPanel::ID_BHSHOW);
    treeCommand(panel->GetCrossSectionsItem(), CObjectPanel::ID_CSSHOW);
    CCrossSecViewWindow* sectionViewer = frame->CrossSecView();
    CBoreholeViewWindow* boreholeViewer = frame->BoreholeView();
    ASSERT_TRUE(sectionViewer->IsShownOnScreen());
    ASSERT_TRUE(boreholeViewer->IsShownOnScreen());
    const wxWindow* sectionFrame = placeOnTop(sectionViewer, wxPoint(0, 0));
    placeOnTop(boreholeViewer, wxPoint(0, sectionFrame->GetRect().GetBottom() + 10));

    // The section viewer: the read-out follows the pointer, the wheel zooms.
    CCrossSecOpenGLWindow* sectionCanvas = sectionViewer->GetCanvas();
    const wxSize size = sectionCanvas->GetClientSize();
    ASSERT_TRUE(ServerInput::moveTo(sectionCanvas, wxPoint(size.x / 2, size.y / 4)));
    const wxString readOutHigh = sectionViewer->m_depthLabel->GetLabel();
    ASSERT_TRUE(ServerInput::moveTo(sectionCanvas, wxPoint(size.x / 2, 3 * size.y / 4)));
    EXPECT_NE(sectionViewer->m_depthLabel->GetLabel(), readOutHigh) << "the read-out follows the pointer";
    const wxImage before = sectionPicture("before");
    for (int step = 0; step < 5; ++step)
        ASSERT_TRUE(ServerInput::wheel(true));
    EXPECT_GT(differingPixels(before, sectionPicture("zoomed")), 50) << "the wheel zooms the section";

    // Its layer tree: a double click expands a folded plane.
    wxTreeCtrl* layers = sectionViewer->GetLayerPanel()->m_tree;
    ASSERT_TRUE(layers->IsShownOnScreen());
    wxTreeItemIdValue cookie;
    const wxTreeItemId plane = layers->GetFirstChild(layers->GetRootItem(), cookie);
    ASSERT_TRUE(plane.IsOk());
    ASSERT_TRUE(layers->ItemHasChildren(plane));
    layers->Collapse(plane);
    wxRect rect;
    ASSERT_TRUE(layers->GetBoundingRect(plane, rect, true));
    ASSERT_TRUE(ServerInput::moveTo(layers, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    ASSERT_TRUE(ServerInput::doubleClick());
    EXPECT_TRUE(layers->IsExpanded(plane)) << "the layer tree takes the click";

    // The borehole viewer: the wheel zooms.
    CBoreholeOpenGLWindow* boreholeCanvas = boreholeViewer->GetCanvas();
    const wxSize bhSize = boreholeCanvas->GetClientSize();
    ASSERT_TRUE(ServerInput::moveTo(boreholeCanvas, wxPoint(bhSize.x / 2, bhSize.y / 2)));
    const wxImage boreholeBefore = picture(boreholeCanvas, "borehole");
    for (int step = 0; step < 5; ++step)
        ASSERT_TRUE(ServerInput::wheel(false));
    EXPECT_GT(differingPixels(boreholeBefore, picture(boreholeCanvas, "borehole_zoomed")), 50)
        << "the wheel zooms the borehole";
}

// A section is fitted to the viewer that shows it, when it is new and when
// it is opened again: its 4 km surface line lies inside the view with both
// ends and takes a good part of it (at the zoom it had before, a metre a
// pixel, it showed as one line across the whole view).
TEST_F(OpenedViewersTest, NewAndOpenedSectionsAreFittedToTheViewer)
{
    importHorizons();
    ASSERT_NE(cut("Profile"), nullptr);
    const wxColour upper(204, 153, 51);
    auto expectFitted = [&](const char* tag) {
        const wxImage image = sectionPicture(tag);
        ASSERT_TRUE(image.IsOk());
        const Span span = columnsOf(image, upper);
        const int width = image.GetWidth();
        ASSERT_GE(span.first, 0) << "the surface line is drawn";
        EXPECT_GT(span.first, 2) << "its left end is inside the view";
        EXPECT_LT(span.last, width - 3) << "its right end is inside the view";
        EXPECT_GT(span.last - span.first, width / 4) << "it is drawn at a readable size";
    };
    // The tree's "Show", as a user brings a section into the viewer.
    treeCommand(panel->GetCrossSectionsItem(), CObjectPanel::ID_CSSHOW);
    {
        SCOPED_TRACE("new");
        expectFitted("new");
    }
    const wxString path = dir.path() + wxS("fitted.orvw");
    saveAs(path);
    restart();
    openThroughMenu(path);
    treeCommand(panel->GetCrossSectionsItem(), CObjectPanel::ID_CSSHOW);
    ASSERT_TRUE(frame->CrossSecView()->IsShownOnScreen());
    {
        SCOPED_TRACE("opened");
        expectFitted("opened");
    }
}

// The "Cross sections" box stands for the drawn sections after Open and
// after Empty project, like the other category boxes.
TEST_F(OpenedViewersTest, CategoryBoxesTickAfterOpenAndEmptyProject)
{
    importHorizons();
    ASSERT_NE(cut("Profile"), nullptr);
    const wxString path = dir.path() + wxS("boxes.orvw");
    saveAs(path);
    openThroughMenu(path);
    ASSERT_EQ(frame->Project().objects.getCrossSectionCount(), 1);
    const CObjects& objects = frame->Project().objects;
    EXPECT_TRUE(objects.showCrossSections);
    EXPECT_EQ(tree->GetItemState(panel->GetCrossSectionsItem()), CObjectPanel::BOX_TICKED);

    // Sections and boreholes switched off by their boxes, then Empty project:
    // the new scene shows every category and every box is ticked.
    panel->ToggleItemCheck(panel->GetCrossSectionsItem());
    panel->ToggleItemCheck(panel->GetBoreholesItem());
    ASSERT_FALSE(objects.showCrossSections);
    ModalAnswerer answers(wxID_YES);
    command(F::ID_EMPTYPROJECTITEM);
    ASSERT_EQ(objects.getCrossSectionCount(), 0);
    EXPECT_TRUE(objects.showCrossSections);
    EXPECT_TRUE(objects.showBoreholes);
    for (const wxTreeItemId& category :
         {panel->GetSurfacesItem(), panel->GetBoreholesItem(), panel->GetCrossSectionsItem()})
        EXPECT_EQ(tree->GetItemState(category), CObjectPanel::BOX_TICKED) << tree->GetItemText(category);
}

// Cleaning and repairing > Mesh cleaning, "Clean seleted" with nothing
// listed: a message says so and no empty results window opens.
TEST_F(OpenedViewersTest, CleaningWithNothingChosenSaysSo)
{
    importHorizons();
    bool resultsShown = false;
    ModalAnswerer answers;
    answers.setHandler([&](wxDialog* d) {
        if (auto* dialog = dynamic_cast<CCleanSelectionDlg*>(d))
        {
            wxCommandEvent clean(wxEVT_BUTTON, static_cast<int>(CCleanSelectionDlg::ID_CLEANBUTT));
            clean.SetEventObject(dialog->m_cleanButt);
            dialog->m_cleanButt->ProcessWindowEvent(clean);
        }
        resultsShown = resultsShown || dynamic_cast<CCleanLogDlg*>(d) != nullptr;
        return static_cast<int>(wxID_CANCEL);
    });
    command(F::ID_MESHCLEANINGITEM);
    EXPECT_FALSE(resultsShown);
    ASSERT_EQ(answers.seen().size(), 2u);
    EXPECT_EQ(answers.seen()[1].message, "Nothing was chosen to clean: add surfaces or layers to the list first.");
}
