// Journeys through the real main window into the borehole and cross-section
// viewers as a new user meets them: every label of both viewers whole inside
// its canvas after every fit at every viewer size (a section's elevations
// read 3000.00, not 000.00), the units' names apart and whole, the title
// clear of the labels after zooming, every tool button with its picture or
// text and a tooltip, the section viewer opening tall enough for its
// scale-bar pane and an empty viewer showing no reading of what was
// deleted.
#include "JourneyFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/aui/floatpane.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "../panes/PaneTestSupport.h"
#include "../support/ModalAnswerer.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "panes/CScalePanel.h"
#include "panes/CScalebarSettingsPanel.h"
#include "view3d/COGLTextRenderer.h"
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

// A flat square surface 20 km wide around R 3460000, H 5680000 at the
// elevation, in the colour ("r g b a", 0 to 1).
std::string sheet(const std::string& name, const char* colour, double elevation)
{
    const std::string z = std::to_string(elevation);
    return "GOCAD TSurf 1\nHEADER {\nname:" + name + "\n*solid*color:" + colour + "\n}\nTFACE\n" +
           "VRTX 1 3450000 5670000 " + z + "\nVRTX 2 3470000 5670000 " + z + "\nVRTX 3 3450000 5690000 " + z +
           "\nVRTX 4 3470000 5690000 " + z + "\nTRGL 1 2 3\nTRGL 2 4 3\nEND\n";
}

// Horizons from 3000 m down to -1200 m: a section across them is wide and
// its scale reads from 3000.00 to -1000.00.
std::string layeredModel()
{
    return sheet("H3000", "0.8 0.6 0.2 1", 3000) + sheet("H2000", "0.2 0.6 0.8 1", 2000) +
           sheet("H1000", "0.6 0.2 0.8 1", 1000) + sheet("H0", "0.2 0.8 0.2 1", 0) +
           sheet("H-1200", "0.8 0.2 0.2 1", -1200);
}

// Horizons of a borehole log: two units a few metres thick one above the
// other and a name longer than the room beside the column.
std::string logModel()
{
    return sheet("top_surface", "0.9 0.8 0.3 1", 0) + sheet("H1b_horizon", "0.3 0.8 0.3 1", -1000) +
           sheet("H2b_horizon", "0.3 0.3 0.8 1", -1004) + sheet("H3_horizon", "0.8 0.3 0.3 1", -1008) +
           sheet("voi_bottom_boundary_of_the_model", "0.5 0.5 0.5 1", -3000);
}

// A viewer's floating frame size, for a table of sizes.
struct ViewerSize
{
    const char* what;
    int width;
    int height;
};

class ViewerLabelTest : public JourneyTest
{
protected:
    // The floating frame around a viewer, resized; the canvas has taken the
    // new size once this returns.
    void resizeViewer(const char* paneName, COGLSideCanvas* view, const wxSize& size)
    {
        wxAuiPaneInfo& info = drive(frame).auiManager()->GetPane(toWx(paneName));
        ASSERT_TRUE(info.IsOk());
        ASSERT_NE(info.frame, nullptr);
        info.frame->SetSize(size);
        pumpUntil([&] {
            const wxSize client = view->GetClientSize();
            return view->getDrawWidth() == client.x && view->getDrawHeight() == client.y;
        });
        pumpPending();
    }
    // A tool of a viewer's tool bar, as a click sends it.
    static void tool(wxWindow* viewer, long id)
    {
        wxCommandEvent ev(wxEVT_TOOL, static_cast<int>(id));
        viewer->ProcessWindowEvent(ev);
        pumpPending();
    }
    // The canvas's picture as its image export draws it: the same camera,
    // size and labels as on screen.
    template <class Canvas>
    wxImage picture(Canvas* view, const std::string& tag)
    {
        const wxString file = dir.path() + wxS("shot.png");
        EXPECT_TRUE(view->renderToImage(view->getDrawWidth(), view->getDrawHeight(), file, false));
        wxImage image(file, wxBITMAP_TYPE_PNG);
        if (std::getenv("ORVEX_SAVE_IMAGES"))
            image.SaveFile(toWx("/tmp/viewerlabels_" + tag + ".png"), wxBITMAP_TYPE_PNG);
        return image;
    }
    // Every label the canvas shows lies whole inside it, and the first
    // character of each is drawn where its box begins (dark pixels in the
    // cell of its first glyph). The texts shown.
    template <class Canvas>
    std::vector<std::string> expectLabelsWhole(Canvas* view, const std::string& tag)
    {
        const std::vector<ViewLabel> labels = view->shownLabels();
        const wxImage image = picture(view, tag);
        std::vector<std::string> texts;
        if (!image.IsOk())
        {
            ADD_FAILURE() << "no picture";
            return texts;
        }
        const int w = view->getDrawWidth(), h = view->getDrawHeight();
        EXPECT_EQ(image.GetSize(), wxSize(w, h));
        COGLTextRenderer* renderer = canvas()->getTextRenderer();
        for (const ViewLabel& label : labels)
        {
            texts.push_back(label.text);
            const PixelBox& b = label.box;
            EXPECT_TRUE(b.within(w, h)) << "\"" << label.text << "\" at " << b.left << ".." << b.right << " x "
                                        << b.bottom << ".." << b.top << " in " << w << " x " << h;
            if (!b.within(w, h) || label.text.empty())
                continue;
            int advance = 0, lowest = 0;
            // The first character, not the first byte of a UTF-8 name.
            renderer->getTextExtent(toWx(label.text).Left(1), advance, lowest, label.size);
            int ink = 0;
            for (int y = b.bottom; y <= b.top; ++y)
                for (int x = b.left; x <= std::min(b.right, b.left + advance + 1); ++x)
                {
                    const int row = h - 1 - y;
                    if (image.GetRed(x, row) + image.GetGreen(x, row) + image.GetBlue(x, row) < 330)
                        ++ink;
                }
            EXPECT_GT(ink, 1) << "the first character of \"" << label.text << "\" is drawn";
        }
        // No label covers another.
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].box.intersects(labels[j].box))
                    << "\"" << labels[i].text << "\" and \"" << labels[j].text << "\"";
        return texts;
    }
    static bool contains(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // The wide section across the layered model, cut in the top view.
    CCrossSection* cutLayeredSection()
    {
        if (importFile(writeSurface("layers.ts", layeredModel())) < 0 || !canvas()->selectTopCamera(true))
            return nullptr;
        command(F::ID_ZOOMALLTOOL);
        const wxSize size = canvas()->GetClientSize();
        return cutThrough("Profile", wxPoint(7 * size.x / 16, size.y / 2), wxPoint(9 * size.x / 16, size.y / 2));
    }
    // The log model imported and a borehole 3370 m deep drilled through it;
    // the viewer's canvas that shows it, or null.
    CBoreholeOpenGLWindow* drillLog()
    {
        if (importFile(writeSurface("log.ts", logModel())) < 0 || !drill("Well", "3460000", "5680000", "3370"))
            return nullptr;
        CBoreholeOpenGLWindow* view = frame->BoreholeView()->GetCanvas();
        return view->IsShownOnScreen() ? view : nullptr;
    }
    // The tree's context-menu command on the last item of a category, its
    // questions answered Yes.
    void treeCommand(const wxTreeItemId& category, long id)
    {
        const std::vector<wxTreeItemId> items = children(category);
        ASSERT_FALSE(items.empty());
        tree->SelectItem(items.back());
        pumpPending();
        ModalAnswerer answers(wxID_YES);
        wxCommandEvent ev(wxEVT_MENU, static_cast<int>(id));
        panel->ProcessWindowEvent(ev);
        pumpPending();
    }
};
} // namespace

// The section viewer fitted by each of its fits (a new section, Center view,
// Change, the project opened again) at viewer sizes from small to large,
// wide and tall: the scale's elevations, the points' names and the title are
// whole inside the canvas and "3000.00" and "-1000.00" keep their leading
// digits.
TEST_F(ViewerLabelTest, SectionLabelsStayWholeAfterEveryFitAtEverySize)
{
    ASSERT_NE(cutLayeredSection(), nullptr);
    CCrossSecViewWindow* viewer = frame->CrossSecView();
    CCrossSecOpenGLWindow* view = viewer->GetCanvas();
    ASSERT_TRUE(view->IsShownOnScreen());
    // In a small viewer the scale's numbers thin out to every 2000 m.
    auto expectScaleWhole = [&](const std::string& tag, bool small = false) {
        const std::vector<std::string> texts = expectLabelsWhole(view, tag);
        EXPECT_TRUE(contains(texts, "2000.00")) << tag;
        EXPECT_TRUE(contains(texts, "0.00")) << tag;
        EXPECT_TRUE(small || contains(texts, "3000.00")) << tag;
        EXPECT_TRUE(small || contains(texts, "-1000.00")) << tag;
        EXPECT_TRUE(contains(texts, "Profile")) << tag;
        EXPECT_TRUE(contains(texts, "A") && contains(texts, "B")) << tag;
    };
    {
        SCOPED_TRACE("a new section");
        expectScaleWhole("section_new");
    }
    const wxSize first = wxGetTopLevelParent(viewer)->GetSize();
    const ViewerSize sizes[] = {{"small", first.x - 120, first.y - 100},
                                {"first", first.x, first.y},
                                {"large", 1250, 950},
                                {"wide", 1270, 480},
                                {"tall", first.x, 1000}};
    for (const ViewerSize& s : sizes)
    {
        SCOPED_TRACE(s.what);
        resizeViewer("CrossSecViewPane", view, wxSize(s.width, s.height));
        tool(viewer, CCrossSecViewWindow::ID_CENTRETOOL);
        expectScaleWhole(std::string("section_centre_") + s.what, std::string(s.what) == "small");
    }
    // Change in the edit pane cuts the section again, which is fitted again.
    resizeViewer("CrossSecViewPane", view, wxSize(1250, 950));
    auto* pane = find<CCreateCrossSectionPanel>();
    ASSERT_NE(pane, nullptr);
    press(pane, CCreateCrossSectionPanel::ID_BUTTON1);
    {
        SCOPED_TRACE("Change");
        expectScaleWhole("section_change");
    }
    // The project opened again fits the section to the viewer it opens in.
    const wxString path = dir.path() + wxS("labels.orvw");
    saveAs(path);
    restart();
    openThroughMenu(path);
    ASSERT_EQ(frame->Project().objects.getCrossSectionCount(), 1);
    treeCommand(panel->GetCrossSectionsItem(), CObjectPanel::ID_CSSHOW);
    view = frame->CrossSecView()->GetCanvas();
    ASSERT_TRUE(view->IsShownOnScreen());
    {
        SCOPED_TRACE("opened");
        expectScaleWhole("section_opened");
    }
}

// The borehole viewer fitted at sizes from its smallest to large, wide and
// tall: every label whole inside the canvas, the thin units' names apart,
// the long name whole or shortened with "...", and after zooming in no
// label under the title.
TEST_F(ViewerLabelTest, BoreholeLabelsStayWholeApartAndClearOfTheTitle)
{
    CBoreholeOpenGLWindow* view = drillLog();
    ASSERT_NE(view, nullptr);
    CBoreholeViewWindow* viewer = frame->BoreholeView();
    auto expectLogWhole = [&](const std::string& tag) {
        const std::vector<std::string> texts = expectLabelsWhole(view, tag);
        EXPECT_TRUE(contains(texts, "Well")) << tag;
        EXPECT_TRUE(contains(texts, "0.00")) << tag;
        EXPECT_TRUE(contains(texts, "top_surface")) << tag;
        // The long name, whole or shortened.
        bool longName = false;
        for (const std::string& t : texts)
            longName = longName || t == "voi_bottom_boundary_of_the_model" ||
                       (t.size() > 3 && t.compare(t.size() - 3, 3, "...") == 0 &&
                        std::string("voi_bottom_boundary_of_the_model").rfind(t.substr(0, t.size() - 3), 0) == 0);
        EXPECT_TRUE(longName) << tag;
    };
    {
        SCOPED_TRACE("a new borehole");
        expectLogWhole("borehole_new");
    }
    const wxSize first = wxGetTopLevelParent(viewer)->GetSize();
    const ViewerSize sizes[] = {{"small", 300, 450},
                                {"first", first.x, first.y},
                                {"large", 700, 950},
                                {"wide", 1000, 500},
                                {"tall", 320, 1000}};
    for (const ViewerSize& s : sizes)
    {
        SCOPED_TRACE(s.what);
        resizeViewer("BoreholeViewPane", view, wxSize(s.width, s.height));
        {
            SCOPED_TRACE("resized");
            expectLogWhole(std::string("borehole_resized_") + s.what);
        }
        tool(viewer, CBoreholeViewWindow::ID_CENTRETOOL);
        expectLogWhole(std::string("borehole_centre_") + s.what);
    }

    // Zoomed in step by step, the column's top passes under the title: no
    // label is drawn over it.
    const wxSize client = view->GetClientSize();
    for (int step = 0; step < 12; ++step)
    {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetEventObject(view);
        wheel.SetPosition(wxPoint(client.x / 2, client.y / 2));
        wheel.m_wheelRotation = 120;
        wheel.m_wheelDelta = 120;
        view->GetEventHandler()->ProcessEvent(wheel);
        const std::vector<ViewLabel> labels = view->shownLabels();
        ASSERT_FALSE(labels.empty());
        const auto title =
            std::find_if(labels.begin(), labels.end(), [](const ViewLabel& l) { return l.text == "Well"; });
        ASSERT_NE(title, labels.end());
        for (const ViewLabel& label : labels)
        {
            if (&label == &*title)
                continue;
            EXPECT_FALSE(label.box.intersects(title->box)) << "\"" << label.text << "\" after " << step + 1;
        }
    }
}

// A borehole named in Greek shows its name in the viewer's title as its own
// letters: the title holds the name as typed and whole, its first letter has
// ink, and the ink of its title is not the ink of a borehole named "????" in
// the same place. A surface with a Chinese name names its unit; a long one,
// in a narrow viewer, is shortened with "..." at a whole character.
TEST_F(ViewerLabelTest, GreekAndChineseNamesShowAsTypedInTheBoreholeViewer)
{
    const std::string greek = "\xCE\x9F\xCE\xA1\xCE\x9F\xCE\xA3"; // ΟΡΟΣ
    const std::string shortUnit = "\xE5\x8C\x97\xE4\xBA\xAC";     // 北京
    std::string longUnit;
    for (int i = 0; i < 12; ++i)
        longUnit += "\xE8\xA5\xBF\xE5\xB1\xB1"; // 西山, twelve times
    ASSERT_GE(importFile(writeSurface("scripts.ts", sheet(shortUnit, "0.9 0.8 0.3 1", 0) +
                                                        sheet(longUnit, "0.3 0.8 0.3 1", -500) +
                                                        sheet("base", "0.5 0.5 0.5 1", -1000))),
              0);
    // Create > Borehole, the name typed into the pane.
    auto drillNamed = [&](const std::string& name) {
        command(F::ID_CREATEBOREHOLEITEM);
        auto* pane = find<CCreateBoreholePanel>();
        ASSERT_NE(pane, nullptr);
        pane->m_nameText->ChangeValue(toWx(name));
        pane->m_rText->ChangeValue(wxS("3460000"));
        pane->m_hText->ChangeValue(wxS("5680000"));
        pane->m_depthText->ChangeValue(wxS("1200"));
        press(pane, CCreateBoreholePanel::ID_BUTTON1);
    };
    drillNamed(greek);
    CBoreholeOpenGLWindow* view = frame->BoreholeView()->GetCanvas();
    ASSERT_TRUE(view->IsShownOnScreen());
    const std::vector<std::string> texts = expectLabelsWhole(view, "greek");
    EXPECT_TRUE(contains(texts, greek)) << "the title as typed";
    EXPECT_TRUE(contains(texts, shortUnit)) << "the unit's name";

    // The title's ink against that of "????" in its place.
    auto titleInk = [&](const std::string& title, const std::string& tag, PixelBox& box) {
        std::vector<bool> ink;
        for (const ViewLabel& label : view->shownLabels())
            if (label.text == title)
                box = label.box;
        const wxImage image = picture(view, tag);
        if (box.isEmpty() || !image.IsOk())
            return ink;
        const int h = view->getDrawHeight();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < view->getDrawWidth(); ++x)
            {
                const int row = h - 1 - y;
                ink.push_back(image.GetRed(x, row) + image.GetGreen(x, row) + image.GetBlue(x, row) < 330);
            }
        return ink;
    };
    PixelBox greekBox, questionBox;
    const std::vector<bool> greekInk = titleInk(greek, "greek_title", greekBox);
    drillNamed("????");
    ASSERT_EQ(frame->Project().objects.getBoreholeCount(), 2);
    const std::vector<bool> questionInk = titleInk("????", "question_title", questionBox);
    ASSERT_FALSE(greekBox.isEmpty());
    ASSERT_FALSE(questionBox.isEmpty());
    ASSERT_EQ(greekInk.size(), questionInk.size());
    const int w = view->getDrawWidth();
    int inked = 0, differing = 0;
    for (int y = std::min(greekBox.bottom, questionBox.bottom); y <= std::max(greekBox.top, questionBox.top); ++y)
        for (int x = std::min(greekBox.left, questionBox.left); x <= std::max(greekBox.right, questionBox.right); ++x)
        {
            const size_t i = size_t(y) * w + x;
            inked += greekInk[i];
            differing += greekInk[i] != questionInk[i];
        }
    EXPECT_GT(inked, 30) << "ink in the title's place";
    EXPECT_GT(differing, inked / 3) << "the Greek title is drawn as \"????\"";

    // In a narrow viewer the long Chinese name is whole or shortened at a
    // whole character, and stays UTF-8.
    resizeViewer("BoreholeViewPane", view, wxSize(300, 450));
    tool(frame->BoreholeView(), CBoreholeViewWindow::ID_CENTRETOOL);
    bool shortened = false;
    for (const std::string& t : expectLabelsWhole(view, "chinese_narrow"))
    {
        EXPECT_TRUE(t.empty() || !wxString::FromUTF8(t).empty()) << "not UTF-8: " << t;
        if (t.size() > 3 && t.compare(t.size() - 3, 3, "...") == 0)
        {
            const std::string kept = t.substr(0, t.size() - 3);
            EXPECT_EQ(longUnit.compare(0, kept.size(), kept), 0) << t;
            shortened = shortened || !kept.empty();
        }
    }
    EXPECT_TRUE(shortened) << "the long name shortened";
}

// Every button of both viewers' tool bars shows its picture or its text
// (the "A" buttons at least as big as their text needs) and has a tooltip.
TEST_F(ViewerLabelTest, EveryViewerButtonShowsItsPictureOrTextAndHasATooltip)
{
    ASSERT_NE(cutLayeredSection(), nullptr);
    ASSERT_NE(drill("Well", "3460000", "5680000", "3370"), nullptr);
    CCrossSecViewWindow* section = frame->CrossSecView();
    CBoreholeViewWindow* borehole = frame->BoreholeView();
    const std::vector<wxAuiToolBar*> bars = {section->m_cameraToolBar, section->m_exaggerationToolBar,
                                             section->m_renderModeToolBar, section->m_positionToolBar,
                                             section->m_renderToolBar, borehole->m_mouseToolbar,
                                             borehole->m_renderToolbar};
    int buttons = 0;
    for (wxAuiToolBar* bar : bars)
        for (size_t i = 0; i < bar->GetToolCount(); ++i)
        {
            wxAuiToolBarItem* item = bar->FindToolByIndex(static_cast<int>(i));
            ASSERT_NE(item, nullptr);
            if (item->GetKind() == wxITEM_NORMAL)
            {
                ++buttons;
                SCOPED_TRACE(toUtf8(item->GetShortHelp()));
                EXPECT_TRUE(item->GetBitmapBundle().IsOk()) << "tool " << i << " of " << bar->GetName();
                EXPECT_FALSE(item->GetShortHelp().empty()) << "tool " << i << " of " << bar->GetName();
            }
            else if (auto* button = dynamic_cast<wxButton*>(item->GetWindow()))
            {
                ++buttons;
                SCOPED_TRACE(toUtf8(button->GetLabel()));
                EXPECT_FALSE(button->GetLabel().empty());
                EXPECT_FALSE(button->GetToolTipText().empty());
                // Room for its text inside the button's own padding.
                const wxSize best = button->GetBestSize();
                EXPECT_GE(button->GetSize().x, best.x);
                EXPECT_GE(button->GetSize().y, best.y);
                EXPECT_GE(bar->GetToolRect(item->GetId()).width, best.x);
            }
        }
    EXPECT_GE(buttons, 18);
}

// The section viewer floats open tall enough for its scale-bar pane: the
// pane has its best height, its "Apply" lies inside the viewer, and the
// viewer stays on the screen.
TEST_F(ViewerLabelTest, SectionViewerOpensTallEnoughForItsScaleBarPane)
{
    ASSERT_NE(cutLayeredSection(), nullptr);
    CCrossSecViewWindow* viewer = frame->CrossSecView();
    ASSERT_TRUE(viewer->IsShownOnScreen());
    wxAuiPaneInfo& scale = viewer->GetAuiManager()->GetPane(wxS("ScaleSettpane"));
    ASSERT_TRUE(scale.IsShown());
    CScalebarSettingsPanel* pane = viewer->m_scaleBarPanel;
    EXPECT_GE(pane->GetSize().y, pane->GetBestSize().y - 2);
    const wxRect viewerRect = viewer->GetScreenRect();
    const wxRect apply = pane->m_applyButt->GetScreenRect();
    EXPECT_TRUE(viewerRect.Contains(apply)) << apply.y << "+" << apply.height << " in " << viewerRect.y << "+"
                                            << viewerRect.height;
    wxWindow* floating = wxGetTopLevelParent(viewer);
    const int display = wxDisplay::GetFromWindow(floating);
    ASSERT_NE(display, wxNOT_FOUND);
    const wxRect screen = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
    EXPECT_TRUE(screen.Contains(floating->GetScreenRect()));
}

// When the shown borehole or section is deleted, its viewer shows no
// reading of it: the read-out is back at "0.0 m" (a reading, while shown,
// is whole: "-3370.00 m", not "-3370").
TEST_F(ViewerLabelTest, EmptyViewersShowNoReadingOfWhatWasDeleted)
{
    CBoreholeOpenGLWindow* view = drillLog();
    ASSERT_NE(view, nullptr);
    CBoreholeViewWindow* viewer = frame->BoreholeView();
    const wxSize size = view->GetClientSize();
    int row = -1;
    for (int y = 0; y < size.y && row < 0; ++y)
        if (view->depthReadOut(size.x / 2, y) < -3369.0f)
            row = y;
    ASSERT_GE(row, 0);
    mouse(view, wxEVT_MOTION, size.x / 2, row);
    const wxString reading = viewer->m_depthText->GetLabel();
    ASSERT_TRUE(reading.StartsWith(wxS("-33"))) << reading;
    EXPECT_GE(viewer->m_depthText->GetSize().x, viewer->m_depthText->GetTextExtent(reading).x) << reading;

    treeCommand(panel->GetBoreholesItem(), CObjectPanel::ID_BHDELETE);
    ASSERT_EQ(frame->Project().objects.getBoreholeCount(), 0);
    EXPECT_EQ(view->getBorehole(), nullptr);
    EXPECT_EQ(viewer->m_depthText->GetLabel(), wxS("0.0 m"));

    // The same for the section viewer.
    ASSERT_NE(cutLayeredSection(), nullptr);
    CCrossSecViewWindow* sectionViewer = frame->CrossSecView();
    CCrossSecOpenGLWindow* sectionView = sectionViewer->GetCanvas();
    const wxSize sectionSize = sectionView->GetClientSize();
    mouse(sectionView, wxEVT_MOTION, sectionSize.x / 2, sectionSize.y / 2);
    ASSERT_NE(sectionViewer->m_depthLabel->GetLabel(), wxS("0.0 m"));
    treeCommand(panel->GetCrossSectionsItem(), CObjectPanel::ID_CSDELETE);
    ASSERT_EQ(frame->Project().objects.getCrossSectionCount(), 0);
    EXPECT_EQ(sectionViewer->m_depthLabel->GetLabel(), wxS("0.0 m"));
}
