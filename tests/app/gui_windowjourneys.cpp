// A new user's first hour with the main window itself: where the window and
// its floating panes stand on the screen across opening projects and
// restarts, what emptying the project leaves behind, the colour dialog
// opened for one surface after another, and the coordinate toolbar at start.
#include "JourneyFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include <wx/aui/aui.h>
#include <wx/aui/auibar.h>
#include <wx/display.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "../support/ModalAnswerer.h"
#include "model/CConfiguration.h"
#include "panes/CColourRampDlg.h"
#include "panes/CCoordSysGridPanel.h"
#include "panes/CRenderOffscreenPanel.h"
#include "panes/CStereoSettingsPanel.h"
#include "view3d/CCoordSysGrid.h"
#include "view3d/COGLStereoCamera.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCreateBoreholePanel.h"
#include "model/WxUtf8.h"

namespace
{
using F = orvex_viewerFrame;

// One surface of the model: a square 200 m wide around R 3456150, H 5678150
// sloping from `low` (west) to `high` (east) metres of elevation.
std::string slope(const std::string& name, const char* colour, double low, double high)
{
    const std::string lo = std::to_string(low), hi = std::to_string(high);
    return "GOCAD TSurf 1\nHEADER {\nname:" + name + "\n*solid*color:" + colour + "\n}\nTFACE\n"
           "VRTX 1 3456050 5678050 " + lo + "\nVRTX 2 3456250 5678050 " + hi + "\nVRTX 3 3456050 5678250 " + lo +
           "\nVRTX 4 3456250 5678250 " + hi + "\nTRGL 1 2 3\nTRGL 2 4 3\nEND\n";
}

// The work area of the screen the window is on (Xvfb: the whole screen).
wxRect workArea() { return wxDisplay(0u).GetClientArea(); }

std::string rectText(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

class WindowJourneyTest : public JourneyTest
{
protected:
    // File > Import of the model: a horizon "H1b" deep down and a fault
    // "F1fault" higher up, in one file.
    void importModel()
    {
        ASSERT_EQ(importFile(writeSurface("modelA.ts", slope("H1b", "0.2 0.6 0.2 1", -1500.0, -1300.0) +
                                                               slope("F1fault", "0.8 0.1 0.1 1", -900.0, -200.0)),
                             true),
                  0);
    }
    // File > Quit, waiting until the window is gone ("config.ini" written).
    void quit()
    {
        wxWeakRef<wxFrame> alive(frame);
        command(F::ID_QUITITEM);
        ASSERT_TRUE(pumpUntil([&] { return !alive; }, 3000));
        frame = nullptr;
    }
    // The program started again with these settings.
    void startWith(const std::string& config)
    {
        if (frame)
            frame->Destroy();
        pumpPending();
        frame = nullptr;
        writeFile(dir.configPath(), config);
        ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
        panel = drive(frame).objectPanel();
        tree = panel->m_objTree;
        pumpPending();
    }
    // Screen rectangles of the toolbars docked in the main window.
    std::vector<wxRect> dockedToolbars()
    {
        std::vector<wxRect> out;
        wxAuiPaneInfoArray& panes = drive(frame).auiManager()->GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i)
            if (panes[i].IsShown() && panes[i].IsDocked() && panes[i].IsToolbar())
                out.push_back(panes[i].window->GetScreenRect());
        return out;
    }
    // The floating pane windows now shown: the window's and the viewers'.
    std::vector<wxAuiPaneInfo*> shownFloatingPanes()
    {
        std::vector<wxAuiManager*> managers{drive(frame).auiManager()};
        if (CBoreholeViewWindow* viewer = find<CBoreholeViewWindow>())
            managers.push_back(viewer->GetAuiManager());
        std::vector<wxAuiPaneInfo*> out;
        for (wxAuiManager* manager : managers)
        {
            wxAuiPaneInfoArray& panes = manager->GetAllPanes();
            for (size_t i = 0; i < panes.GetCount(); ++i)
                if (panes[i].IsShown() && panes[i].IsFloating() && panes[i].frame)
                    out.push_back(&panes[i]);
        }
        return out;
    }
};

// The window manager gives a maximised window the screen's work area.
class MaximisedWindowTest : public WindowJourneyTest
{
protected:
    std::string settings() const override
    {
        return "WndMax=1\n[Layout/WndPos]\nX=30\nY=40\n[Layout/WndDim]\nW=900\nH=650\n";
    }
};
// A window tall enough that the borehole viewer and its edit pane fit into
// the 3D view between the toolbars at the top and the two rows the bars at
// the bottom edge take in a window 1024 px wide.
class TallWindowJourneyTest : public WindowJourneyTest
{
protected:
    std::string settings() const override { return "[Layout/WndDim]\nW=1024\nH=840\n"; }
};
} // namespace

TEST_F(MaximisedWindowTest, StaysMaximisedThroughOpeningAndKeepsTheUsersSizeForRestoring)
{
    ASSERT_TRUE(frame->IsMaximized());
    frame->SetSize(workArea());
    pumpPending();
    const wxRect maximised = frame->GetRect();
    importModel();
    ASSERT_NE(drillAndShow("B1", "2000"), nullptr);
    const wxString project = dir.path() + wxS("first hour.orvw");
    saveAs(project);

    // Opening the project (its layout holds the floating viewer) leaves the
    // window as it is.
    command(CConfiguration::PROJECT_HISTORY_ID_BASE);
    ASSERT_EQ(frame->Project().objects.getBoreholeCount(), 1);
    EXPECT_TRUE(frame->IsMaximized());
    EXPECT_EQ(frame->GetRect(), maximised) << rectText(frame->GetRect());

    // Quitting writes what the user had: maximised, and the size and place
    // the window goes back to when restored (not the screen-filling one).
    quit();
    const std::string ini = readFile(dir.configPath());
    for (const char* piece : {"WndMax=1\n", "[Layout/WndPos]\nX=30\nY=40\n", "[Layout/WndDim]\nW=900\nH=650\n"})
        EXPECT_NE(ini.find(piece), std::string::npos) << "missing " << piece << " in\n" << ini;

    // The next start opens maximised again.
    ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
    pumpPending();
    EXPECT_TRUE(frame->IsMaximized());
}

TEST_F(WindowJourneyTest, WindowPlacedOffOrBeyondTheScreenOpensInsideIt)
{
    const wxRect area = workArea();
    struct Case
    {
        const char* what;
        int x, y, w, h;
    };
    const Case cases[] = {
        {"beyond the bottom right (a second screen gone)", area.GetRight() + 2000, area.GetBottom() + 1500, 800, 600},
        {"above and left of the screen", -3000, -2000, 800, 600},
        {"as big as the screen, placed below its top", 0, 44, area.width, area.height},
        {"bigger than the screen", -10, -10, area.width + 900, area.height + 700},
        {"a few pixels wide", 100, 100, 8, 5},
    };
    for (const Case& c : cases)
    {
        startWith("[Layout]\nshowSplash=0\nWndMax=0\n[Layout/WndPos]\nX=" + std::to_string(c.x) + "\nY=" +
                  std::to_string(c.y) + "\n[Layout/WndDim]\nW=" + std::to_string(c.w) + "\nH=" + std::to_string(c.h) +
                  "\n");
        const wxRect r = frame->GetRect();
        EXPECT_TRUE(area.Contains(r)) << c.what << ": " << rectText(r) << " outside " << rectText(area);
        // No strip of the screen left beside a window as big as it.
        if (c.w >= area.width)
        {
            EXPECT_EQ(r, area) << c.what << ": " << rectText(r);
        }
        EXPECT_GE(r.width, std::min(area.width, 400)) << c.what;
        EXPECT_GE(r.height, std::min(area.height, 300)) << c.what;
    }

    // The user moves and sizes the window; quitting writes that placement.
    frame->SetSize(wxRect(60, 50, 700, 520));
    pumpPending();
    quit();
    const std::string ini = readFile(dir.configPath());
    for (const char* piece : {"WndMax=0\n", "[Layout/WndPos]\nX=60\nY=50\n", "[Layout/WndDim]\nW=700\nH=520\n"})
        EXPECT_NE(ini.find(piece), std::string::npos) << "missing " << piece << " in\n" << ini;
}

TEST_F(TallWindowJourneyTest, FloatingPanesOfAnOpenedLayoutStayOnScreenAndOffTheToolbars)
{
    importModel();
    ASSERT_NE(drillAndShow("B1", "2000"), nullptr);
    const wxString project = dir.path() + wxS("layout.orvw");
    saveAs(project);

    // The layout as another screen left it: the viewer far off the left and
    // top, the edit pane right over the project toolbar.
    const wxPoint overBars = drive(frame).stdToolbar()->GetScreenPosition();
    std::string doc = readFile(project);
    auto movePane = [&doc](const std::string& name, int x, int y) {
        const size_t at = doc.find("name=" + name + ";");
        ASSERT_NE(at, std::string::npos) << name;
        for (const auto& [key, value] : {std::make_pair(std::string("floatx="), x), std::make_pair(std::string("floaty="), y)})
        {
            const size_t pos = doc.find(key, at);
            ASSERT_NE(pos, std::string::npos) << name << " " << key;
            doc.replace(pos, doc.find(';', pos) - pos, key + std::to_string(value));
        }
    };
    ASSERT_NO_FATAL_FAILURE(movePane("BoreholeViewPane", -700, -500));
    ASSERT_NO_FATAL_FAILURE(movePane("CreateBoreholePane", overBars.x, overBars.y));
    writeFile(project, doc);

    restart();
    command(CConfiguration::PROJECT_HISTORY_ID_BASE);
    ASSERT_EQ(frame->Project().objects.getBoreholeCount(), 1);
    const std::vector<wxAuiPaneInfo*> panes = shownFloatingPanes();
    ASSERT_GE(panes.size(), 2u);
    const wxRect area = workArea();
    const int viewTop = canvas()->GetScreenRect().GetTop();
    for (wxAuiPaneInfo* pane : panes)
    {
        const wxRect r = pane->frame->GetScreenRect();
        EXPECT_TRUE(area.Contains(r)) << pane->name << " at " << rectText(r);
        EXPECT_GE(r.GetTop(), viewTop) << pane->name << " over the menu bar: " << rectText(r);
        for (const wxRect& bar : dockedToolbars())
            EXPECT_FALSE(r.Intersects(bar)) << pane->name << " " << rectText(r) << " covers a toolbar at "
                                            << rectText(bar);
    }

    // The restored viewer's read-out shows a long reading in full after the
    // user makes the viewer a little bigger.
    CBoreholeViewWindow* viewer = find<CBoreholeViewWindow>();
    ASSERT_NE(viewer, nullptr);
    viewer->SetDepthLabel(4834.56f);
    pumpPending();
    wxWindow* viewerWindow = wxGetTopLevelParent(viewer);
    viewerWindow->SetSize(viewerWindow->GetSize() + wxSize(20, 20));
    pumpPending();
    const wxString reading = viewer->m_depthText->GetLabel();
    EXPECT_EQ(reading, wxS("4834.56 m"));
    EXPECT_GE(viewer->m_depthText->GetSize().x, viewer->m_depthText->GetTextExtent(reading).x);
}

TEST_F(WindowJourneyTest, EmptyProjectLeavesTheViewAsAFreshStartShowsIt)
{
    // What a fresh start shows: the grid settings pane (opened and closed
    // again by its tool), the stereo bar and the status bar.
    command(F::ID_COORDSYSSETTINGSTOOL);
    auto* gridPane = find<CCoordSysGridPanel>();
    ASSERT_NE(gridPane, nullptr);
    command(F::ID_COORDSYSSETTINGSTOOL);
    auto gridShown = [&] {
        std::vector<std::string> fields;
        for (wxTextCtrl* t : {gridPane->m_rMinText, gridPane->m_rMaxText, gridPane->m_hMinText, gridPane->m_hMaxText,
                              gridPane->m_eMinText, gridPane->m_eMaxText, gridPane->m_rSpacingText,
                              gridPane->m_hSpacingText, gridPane->m_eSpacingText})
            fields.push_back(toUtf8(t->GetValue()));
        return fields;
    };
    const CCoordSysGrid* grid = canvas()->getCoordSysGrid();
    auto gridState = [&] {
        return std::vector<double>{grid->minX, grid->maxX, grid->minY, grid->maxY, grid->zAtMinNorthing,
                                   grid->zAtMaxNorthing, double(grid->getSpacingX()), double(grid->getSpacingY()),
                                   double(grid->getSpacingZ())};
    };
    CStereoSettingsPanel* stereoBar = drive(frame).stereoPanel();
    const COGLStereoCamera* stereo = canvas()->getStereoCamera();
    auto stereoState = [&] {
        return std::vector<std::string>{std::to_string(stereo->separation), std::to_string(stereo->convergence),
                                        std::to_string(stereo->parametersFromView),
                                        toUtf8(stereoBar->m_convText->GetValue()),
                                        std::to_string(stereoBar->m_eyeSepSlider->GetValue()),
                                        std::to_string(stereoBar->m_distSlider->GetValue())};
    };
    const std::vector<std::string> freshFields = gridShown();
    const std::vector<double> freshGrid = gridState();
    const std::vector<std::string> freshStereo = stereoState();
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), wxS(""));

    // An hour's work: the model, the stereo eyes set apart, a picture saved.
    importModel();
    ASSERT_NE(gridState(), freshGrid);
    stereoBar->m_eyeSepSlider->SetValue(600);
    wxCommandEvent slide(wxEVT_SLIDER, stereoBar->m_eyeSepSlider->GetId());
    slide.SetEventObject(stereoBar->m_eyeSepSlider);
    slide.SetInt(600);
    stereoBar->m_eyeSepSlider->ProcessWindowEvent(slide);
    ASSERT_NE(stereoState(), freshStereo);
    command(F::ID_RENDERTOOL);
    auto* render = find<CRenderOffscreenPanel>();
    ASSERT_NE(render, nullptr);
    render->m_fileText->ChangeValue(dir.path() + wxS("picture.png"));
    render->m_widthText->ChangeValue(wxS("64"));
    render->m_heightText->ChangeValue(wxS("48"));
    wxCommandEvent renderClick(wxEVT_BUTTON, render->m_renderButt->GetId());
    renderClick.SetEventObject(render->m_renderButt);
    render->m_renderButt->ProcessWindowEvent(renderClick);
    pumpPending();
    ASSERT_TRUE(frame->GetStatusBar()->GetStatusText().StartsWith(wxS("Image saved as")))
        << frame->GetStatusBar()->GetStatusText();

    // File > Empty project, the unsaved work not kept.
    {
        ModalAnswerer answers;
        answers.pushAnswer(wxID_NO);  // save the changes first?
        answers.pushAnswer(wxID_YES); // reset the scene?
        command(F::ID_EMPTYPROJECTITEM);
        ASSERT_EQ(answers.seen().size(), 2u);
    }
    ASSERT_EQ(frame->Project().objects.getMeshCount(), 0);
    EXPECT_EQ(gridState(), freshGrid);
    EXPECT_EQ(gridShown(), freshFields);
    EXPECT_EQ(stereoState(), freshStereo);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), wxS(""));
}

TEST_F(WindowJourneyTest, ColourDialogOpensOnTheChosenSurfacesOwnRampAndShowsEveryPresetName)
{
    const CConfiguration& config = *frame->Configuration();
    const auto terrain = std::find_if(config.rampPresets.begin(), config.rampPresets.end(),
                                      [](const CRampPreset& p) { return p.name == wxS("Terrain"); });
    ASSERT_NE(terrain, config.rampPresets.end());
    const int terrainPosition = static_cast<int>(terrain - config.rampPresets.begin()) + 1;
    importModel();
    const std::vector<wxTreeItemId> layers = children(children(panel->GetStratumItem())[0]);
    ASSERT_EQ(layers.size(), 2u);
    ASSERT_EQ(tree->GetItemText(layers[0]), wxS("H1b"));
    ASSERT_EQ(tree->GetItemText(layers[1]), wxS("F1fault"));

    struct Shown
    {
        int mode = -1;
        wxString preset, firstRow, lastRow, value;
        int presetWidth = 0, presetNeeds = 0;
    };
    // Double-click on a layer's picture; what the dialog shows, then the
    // `act` of the user.
    auto open = [&](const wxTreeItemId& item, const std::function<void(CColourRampDlg*)>& act) {
        Shown shown;
        ModalAnswerer answers;
        answers.setHandler([&](wxDialog* d) {
            auto* dlg = dynamic_cast<CColourRampDlg*>(d);
            if (!dlg)
                return int(wxID_NONE);
            shown.mode = dlg->m_modeRadio->GetSelection();
            shown.preset = dlg->m_presetChoice->GetStringSelection();
            shown.firstRow = dlg->m_previewList->GetItemText(0);
            shown.lastRow = dlg->m_previewList->GetItemText(dlg->m_previewList->GetItemCount() - 1);
            shown.value = dlg->m_valueText->GetValue();
            shown.presetWidth = dlg->m_presetChoice->GetSize().x;
            // The drop-down needs room for its longest name and its arrow.
            for (unsigned i = 0; i < dlg->m_presetChoice->GetCount(); ++i)
                shown.presetNeeds =
                    std::max(shown.presetNeeds, dlg->m_presetChoice->GetTextExtent(dlg->m_presetChoice->GetString(i)).x);
            shown.presetNeeds = std::max(shown.presetNeeds, dlg->m_presetChoice->GetBestSize().x);
            act(dlg);
            return int(wxID_OK);
        });
        mouseOnItem(item, wxEVT_LEFT_DCLICK, wxTREE_HITTEST_ONITEMICON);
        EXPECT_EQ(answers.seen().size(), 1u);
        return shown;
    };

    // H1b gets the "Terrain" ramp.
    const Shown first = open(layers[0], [&](CColourRampDlg* dlg) {
        dlg->m_modeRadio->SetSelection(CColourRampDlg::MODE_GRADIENT);
        wxCommandEvent mode(wxEVT_RADIOBOX, dlg->m_modeRadio->GetId());
        dlg->m_modeRadio->ProcessWindowEvent(mode);
        dlg->m_presetChoice->SetSelection(terrainPosition);
        wxCommandEvent choice(wxEVT_CHOICE, dlg->m_presetChoice->GetId());
        choice.SetInt(terrainPosition);
        dlg->m_presetChoice->ProcessWindowEvent(choice);
        wxCommandEvent ok(wxEVT_BUTTON, dlg->m_okButt->GetId());
        ok.SetEventObject(dlg->m_okButt);
        dlg->m_okButt->ProcessWindowEvent(ok);
    });
    EXPECT_GE(first.presetWidth, first.presetNeeds);
    ASSERT_TRUE(frame->Project().objects.meshes[0]->layers[0]->perVertexColour);

    // F1fault, still one colour, opens on its own colouring and range, not
    // on H1b's ramp.
    const Shown fault = open(layers[1], [](CColourRampDlg*) {});
    EXPECT_EQ(fault.mode, CColourRampDlg::MODE_SINGLE);
    EXPECT_NE(fault.preset, wxS("Terrain"));
    EXPECT_EQ(fault.firstRow, wxS("-900.0000"));
    EXPECT_EQ(fault.lastRow, wxS("-200.0000"));
    EXPECT_EQ(fault.value, wxS("-900.0000"));

    // And H1b again shows its "Terrain" ramp over its own range.
    const Shown again = open(layers[0], [](CColourRampDlg*) {});
    EXPECT_EQ(again.mode, CColourRampDlg::MODE_GRADIENT);
    EXPECT_EQ(again.preset, wxS("Terrain"));
    EXPECT_EQ(again.firstRow, wxS("-1500.0000"));
    EXPECT_EQ(again.lastRow, wxS("-1300.0000"));
    EXPECT_GE(again.presetWidth, again.presetNeeds);
}

TEST_F(WindowJourneyTest, CoordinateToolbarShowsItsThreeToolsFromTheStart)
{
    wxAuiToolBar* bar = drive(frame).coordSysToolbar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsShownOnScreen());
    const wxRect inside(wxPoint(0, 0), bar->GetClientSize());
    for (long id : {F::ID_SHOWCOORDSYSTOOL, F::ID_SHOWCOORDINATESTOOL, F::ID_COORDSYSSETTINGSTOOL})
    {
        wxAuiToolBarItem* tool = bar->FindTool(static_cast<int>(id));
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(tool->GetBitmapBundle().IsOk()) << tool->GetShortHelp();
        const wxRect r = bar->GetToolRect(static_cast<int>(id));
        EXPECT_GE(r.width, 15) << tool->GetShortHelp();
        EXPECT_TRUE(inside.Contains(r)) << tool->GetShortHelp() << " at " << rectText(r) << " in "
                                        << rectText(inside);
    }
    // Each shows the grid's state: hidden at a first start.
    EXPECT_FALSE(frame->Configuration()->renderGrid);
    const wxImage hidden = orvex_viewerFrame::LoadPicture(wxS("SCS_RENDER_GRID_P")).ConvertToImage();
    const wxImage shown = bar->FindTool(static_cast<int>(F::ID_SHOWCOORDSYSTOOL))
                              ->GetBitmapBundle()
                              .GetBitmap(wxDefaultSize)
                              .ConvertToImage();
    ASSERT_EQ(shown.GetSize(), hidden.GetSize());
    EXPECT_TRUE(std::equal(shown.GetData(), shown.GetData() + 3 * shown.GetWidth() * shown.GetHeight(),
                           hidden.GetData()));

    // An import and the grid switched on change the pictures, not where the
    // tools stand in their bar.
    std::vector<wxRect> before;
    for (long id : {F::ID_SHOWCOORDSYSTOOL, F::ID_SHOWCOORDINATESTOOL, F::ID_COORDSYSSETTINGSTOOL})
        before.push_back(bar->GetToolRect(static_cast<int>(id)));
    importModel();
    command(F::ID_SHOWCOORDSYSTOOL);
    EXPECT_TRUE(frame->Configuration()->renderGrid);
    int k = 0;
    for (long id : {F::ID_SHOWCOORDSYSTOOL, F::ID_SHOWCOORDINATESTOOL, F::ID_COORDSYSSETTINGSTOOL})
    {
        const wxRect r = bar->GetToolRect(static_cast<int>(id));
        EXPECT_EQ(r, before[k]) << rectText(r) << " was " << rectText(before[k]);
        ++k;
    }
}
