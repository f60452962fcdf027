// The borehole viewer built in a real frame and driven by its tools,
// buttons and docking-manager events; the unit pane's geometry list built
// from a small scene.
#include <gtest/gtest.h>

#include <string>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "../support/EventPump.h"
#include "model/CBorehole.h"
#include "model/CGrid.h"
#include "model/CObjects.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "panes/CRenderOffscreenPanel.h"
#include "panes/CScalebarSettingsPanel.h"
#include "model/CScaleBar.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeUnitInfoPanel.h"
#include "views/CBoreholeViewWindow.h"
#include "model/WxUtf8.h"

namespace
{
// Puts a borehole viewer into a real top-level frame and offers shortcuts to its docking manager.
// The tests send their clicks as hand-made events and then read the pane, canvas and label state.
// Each test builds its own instance, so no mode, pane layout or remembered state passes from one
// test to the next.
struct Viewer
{
    Viewer()
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Borehole viewer"));
        viewer = new CBoreholeViewWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 450));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(viewer, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->SetClientSize(300, 450);
        frame->Show();
        // Showing a window may finish only as events are processed, so the queue is pumped until
        // the viewer is on screen.
        pumpUntil([this] { return viewer->IsShownOnScreen(); }, 3000);
        mgr = viewer->GetAuiManager();
    }
    ~Viewer()
    {
        // Destroying a top-level frame is deferred by wxWidgets; pumping afterwards lets the
        // deletion happen before the next test starts. The viewer is a child of the frame and goes
        // with it, so it must not be deleted here.
        frame->Destroy();
        pumpPending();
    }
    bool shown(const char* pane) { return mgr->GetPane(toWx(pane)).IsShown(); }
    void tool(wxAuiToolBar* bar, long id)
    {
        // The event is handed straight to the tool bar and handled before the call returns, so a
        // test can check the effect on the next line. As a command event it also travels up to the
        // parent windows when the bar itself does not handle it.
        wxCommandEvent e(wxEVT_TOOL, static_cast<int>(id));
        e.SetEventObject(bar);
        bar->ProcessWindowEvent(e);
    }
    // A click on a pane's close button, as the docking manager sends it.
    bool closeButton(const char* pane)
    {
        wxAuiManagerEvent e(wxEVT_AUI_PANE_BUTTON);
        e.SetManager(mgr);
        // The event gets a pointer to the manager's own pane record, not a copy, so what a handler
        // changes through it shows in later GetPane calls.
        e.SetPane(&mgr->GetPane(toWx(pane)));
        e.SetButton(wxAUI_BUTTON_CLOSE);
        return mgr->ProcessEvent(e);
    }
    wxFrame* frame = nullptr;
    CBoreholeViewWindow* viewer = nullptr;
    wxAuiManager* mgr = nullptr;
};

// The panes that start hidden and can be closed. The loops over this list check or reset all
// three, so a pane added here must also obey the close, hide and restore rules tested below.
const char* const kSidePanes[] = {"ScBarSettPane", "oscrPane", "BHUnitInfoPane"};
} // namespace

TEST(BoreholeViewer, BuildsItsPanesWithSidePanesHiddenAndFloating)
{
    Viewer v;
    EXPECT_EQ(v.mgr->GetManagedWindow(), v.viewer);
    EXPECT_EQ(v.mgr->GetPane(wxS("BoreholePane")).window, v.viewer->GetCanvas());
    EXPECT_TRUE(v.mgr->GetPane(wxS("BoreholePane")).IsShown());
    for (const char* bar : {"BHMouseTB", "YdispPane", "oscrToolbar"})
    {
        SCOPED_TRACE(bar);
        EXPECT_TRUE(v.mgr->GetPane(toWx(bar)).IsToolbar());
        EXPECT_TRUE(v.shown(bar));
    }
    EXPECT_FALSE(v.mgr->GetPane(wxS("YdispPane")).IsFloatable());
    for (const char* pane : kSidePanes)
    {
        SCOPED_TRACE(pane);
        // For an unknown name GetPane returns an empty record instead of failing; IsOk tells a
        // real pane from that record.
        EXPECT_TRUE(v.mgr->GetPane(toWx(pane)).IsOk());
        EXPECT_FALSE(v.shown(pane));
        EXPECT_TRUE(v.mgr->GetPane(toWx(pane)).IsFloating());
    }
    EXPECT_EQ(v.mgr->GetPane(wxS("BHUnitInfoPane")).caption, wxS("Borehole information"));
    EXPECT_EQ(v.mgr->GetPane(wxS("ScBarSettPane")).caption, wxS("Scalebar settings"));
    EXPECT_EQ(v.mgr->GetPane(wxS("oscrPane")).caption, wxS("Export borehole as image"));
    EXPECT_EQ(v.mgr->GetPane(wxS("ScBarSettPane")).window, v.viewer->GetScaleBarPanel());
    EXPECT_EQ(v.mgr->GetPane(wxS("oscrPane")).window, v.viewer->GetRenderPanel());
    // The side panes work on this viewer: the render pane on its canvas,
    // without a camera choice; the scale-bar pane without horizontal steps.
    EXPECT_EQ(v.viewer->GetRenderPanel()->m_boreholeCanvas, v.viewer->GetCanvas());
    EXPECT_EQ(v.viewer->GetRenderPanel()->m_cameraChoice, nullptr);
    EXPECT_FALSE(v.viewer->GetScaleBarPanel()->m_stepSizeHorSpin->IsEnabled());
    EXPECT_FALSE(v.viewer->GetScaleBarPanel()->m_stepSignSizeHorSpin->IsEnabled());
    EXPECT_TRUE(v.viewer->GetScaleBarPanel()->m_stepSizeSpin->IsEnabled());
    // This is the text before any SetDepthLabel call, with one decimal; SetDepthLabel(0.0f) would
    // give "0.00 m" instead.
    EXPECT_EQ(v.viewer->m_depthText->GetLabel(), wxS("0.0 m"));
    EXPECT_EQ(v.viewer->m_labelButt->GetLabel(), wxS("A"));
    EXPECT_EQ(v.viewer->m_labelButt->GetName(), wxS("ID_BUTTON1"));
}

TEST(BoreholeViewer, HandAndInformationToolsSwitchTheCanvasModeAndBackToNone)
{
    Viewer v;
    CBoreholeOpenGLWindow* c = v.viewer->GetCanvas();
    // The steps form one sequence, each starting from the mode the previous one left. A click on
    // the active tool goes back to 0, as in 1 to 0 for the second hand click; a click on the other
    // tool switches directly, as in 2 to 1, without passing through 0 in between.
    const struct
    {
        long tool;
        int mode;
    } steps[] = {{CBoreholeViewWindow::ID_HANDTOOL, 1}, {CBoreholeViewWindow::ID_HANDTOOL, 0},
                 {CBoreholeViewWindow::ID_INFOTOOL, 2}, {CBoreholeViewWindow::ID_HANDTOOL, 1},
                 {CBoreholeViewWindow::ID_INFOTOOL, 2}, {CBoreholeViewWindow::ID_INFOTOOL, 0}};
    EXPECT_EQ(c->getToolMode(), 0);
    for (const auto& s : steps)
    {
        v.tool(v.viewer->m_mouseToolbar, s.tool);
        EXPECT_EQ(c->getToolMode(), s.mode);
    }
}

TEST(BoreholeViewer, ScaleBarAndRenderToolsToggleTheirPanes)
{
    Viewer v;
    // Declared after the viewer and so destroyed before it; the panel's pointer to it has to be
    // cleared while both still exist, which ShowBorehole(nullptr) does at the end.
    CScaleBar bar;
    bar.stepSize = 17;
    v.viewer->GetScaleBarPanel()->m_scaleBar = &bar;
    // Each click first reloads the pane from the attached scale bar.
    for (bool shown : {true, false})
    {
        // The spin control is set to 3, away from the 17 in the scale bar, before each click.
        // Reading 17 afterwards proves a fresh reload, on the click that hides the pane as well as
        // on the one that shows it.
        v.viewer->GetScaleBarPanel()->m_stepSizeSpin->SetValue(3);
        v.tool(v.viewer->m_mouseToolbar, CBoreholeViewWindow::ID_SCALEBARTOOL);
        EXPECT_EQ(v.shown("ScBarSettPane"), shown);
        EXPECT_EQ(v.viewer->GetScaleBarPanel()->m_stepSizeSpin->GetValue(), 17);
    }
    for (bool shown : {true, false})
    {
        v.tool(v.viewer->m_renderToolbar, CBoreholeViewWindow::ID_RENDERTOOL);
        EXPECT_EQ(v.shown("oscrPane"), shown);
    }
    EXPECT_FALSE(v.shown("BHUnitInfoPane"));
    // Showing no borehole detaches the scale bar, so the tool cannot reload
    // the pane from a scale bar that may be gone.
    v.viewer->ShowBorehole(nullptr);
    EXPECT_EQ(v.viewer->GetScaleBarPanel()->m_scaleBar, nullptr);
}

TEST(BoreholeViewer, LabelButtonInvertsTheElevationFlag)
{
    Viewer v;
    CBoreholeOpenGLWindow* c = v.viewer->GetCanvas();
    // The flag starts as true, so the first click must give false and the second true again.
    EXPECT_TRUE(c->absoluteElevation);
    for (bool expected : {false, true})
    {
        wxCommandEvent e(wxEVT_BUTTON, static_cast<int>(CBoreholeViewWindow::ID_BUTTON1));
        e.SetEventObject(v.viewer->m_labelButt);
        v.viewer->m_labelButt->ProcessWindowEvent(e);
        EXPECT_EQ(c->absoluteElevation, expected);
    }
}

TEST(BoreholeViewer, DepthLabelHasTwoDecimalsAndMetres)
{
    Viewer v;
    const struct
    {
        // Covers rounding (-12.3456 becomes -12.35), padding with zeros (1234.5 becomes 1234.50,
        // without a thousands separator) and a small value that rounds to zero (0.004 becomes
        // 0.00).
        float value;
        const char* text;
    } cases[] = {{-12.3456f, "-12.35 m"}, {0.0f, "0.00 m"}, {1234.5f, "1234.50 m"}, {0.004f, "0.00 m"}};
    for (const auto& c : cases)
    {
        v.viewer->SetDepthLabel(c.value);
        EXPECT_EQ(v.viewer->m_depthText->GetLabel(), toWx(c.text));
    }
}

TEST(BoreholeViewer, CloseButtonHidesSidePanesAndKeepsEveryPane)
{
    Viewer v;
    v.viewer->ShowInfoPane(true);
    ASSERT_TRUE(v.shown("BHUnitInfoPane"));

    // The close event itself is vetoed.
    wxAuiManagerEvent close(wxEVT_AUI_PANE_CLOSE);
    close.SetManager(v.mgr);
    close.SetPane(&v.mgr->GetPane(wxS("BHUnitInfoPane")));
    v.mgr->ProcessEvent(close);
    // A veto keeps the manager from carrying out its own close. The pane is hidden all the same,
    // so the hiding is the work of the handler that vetoed.
    EXPECT_TRUE(close.GetVeto());
    EXPECT_FALSE(v.shown("BHUnitInfoPane"));
    EXPECT_TRUE(v.mgr->GetPane(wxS("BHUnitInfoPane")).IsOk());

    // The close button of a pane: side panes are hidden, not destroyed; the
    // canvas and the tool bars stay shown.
    v.tool(v.viewer->m_mouseToolbar, CBoreholeViewWindow::ID_SCALEBARTOOL);
    v.tool(v.viewer->m_renderToolbar, CBoreholeViewWindow::ID_RENDERTOOL);
    v.viewer->ShowInfoPane(true);
    for (const char* pane : kSidePanes)
    {
        SCOPED_TRACE(pane);
        ASSERT_TRUE(v.shown(pane));
        // Kept to compare after the close: the same pointer means that the pane still holds its
        // original window and not a rebuilt one.
        wxWindow* window = v.mgr->GetPane(toWx(pane)).window;
        v.closeButton(pane);
        // Gives a deferred destruction the chance to run, so that a pane that was closed for good
        // would be noticed by the checks below.
        pumpPending();
        EXPECT_TRUE(v.mgr->GetPane(toWx(pane)).IsOk());
        EXPECT_EQ(v.mgr->GetPane(toWx(pane)).window, window);
        EXPECT_FALSE(v.shown(pane));
    }
    for (const char* pane : {"BoreholePane", "BHMouseTB", "oscrToolbar"})
    {
        SCOPED_TRACE(pane);
        v.closeButton(pane);
        pumpPending();
        EXPECT_TRUE(v.mgr->GetPane(toWx(pane)).IsOk());
        EXPECT_TRUE(v.shown(pane));
    }
    // Shown again on request.
    v.viewer->ShowInfoPane(true);
    EXPECT_TRUE(v.shown("BHUnitInfoPane"));
    // One click is enough although the pane was closed by its button and not by the tool: the
    // toggle follows the real state of the pane, not the number of clicks.
    v.tool(v.viewer->m_renderToolbar, CBoreholeViewWindow::ID_RENDERTOOL);
    EXPECT_TRUE(v.shown("oscrPane"));
}

TEST(BoreholeViewer, HideAndRestoreBringBackExactlyTheRememberedPanes)
{
    Viewer v;
    // Sets the layout directly in the pane records, past HidePanes, so the set remembered by the
    // viewer stays as it is. The changes reach the windows with the Update call at the end.
    auto showOnly = [&](std::initializer_list<const char*> panes) {
        for (const char* pane : kSidePanes)
            v.mgr->GetPane(toWx(pane)).Hide();
        for (const char* pane : panes)
            v.mgr->GetPane(toWx(pane)).Show();
        v.mgr->Update();
    };
    auto expectShown = [&](std::initializer_list<const char*> panes) {
        for (const char* pane : kSidePanes)
        {
            // All three side panes are compared, so a pane that is shown but not listed fails too.
            // The names are compared as std::string because two char pointers would compare
            // addresses, not text.
            bool wanted = false;
            for (const char* p : panes)
                wanted = wanted || std::string(p) == pane;
            EXPECT_EQ(v.shown(pane), wanted) << pane;
        }
    };
    // Before the first HidePanes nothing is remembered as shown.
    showOnly({"BHUnitInfoPane", "oscrPane"});
    // Two panes are open and both must disappear: restoring sets the whole layout to the
    // remembered one and does not merely show panes.
    v.viewer->RestorePanes();
    expectShown({});

    showOnly({"BHUnitInfoPane"});
    v.viewer->HidePanes();
    expectShown({});
    // A different pane is opened between hiding and restoring. The remembered set wins, so this
    // pane is hidden again and the information pane comes back.
    showOnly({"ScBarSettPane"});
    v.viewer->RestorePanes();
    expectShown({"BHUnitInfoPane"});

    showOnly({"ScBarSettPane", "oscrPane"});
    // A second HidePanes replaces the remembered set; the information pane from the first round
    // must not return.
    v.viewer->HidePanes();
    expectShown({});
    v.viewer->RestorePanes();
    expectShown({"ScBarSettPane", "oscrPane"});
    // Restoring twice gives the same.
    v.viewer->RestorePanes();
    expectShown({"ScBarSettPane", "oscrPane"});
}

TEST(BoreholeUnitInfo, GeometryListHoldsGridsThenLayersWithSwatchesAndSnapsBack)
{
    Viewer v;
    CBoreholeUnitInfoPanel* p = v.viewer->GetUnitInfoPanel();
    EXPECT_EQ(p->m_depthModeChoice->GetStringSelection(), wxS("absolute"));
    EXPECT_EQ(p->m_geometryCombo->GetCount(), 0u);

    CObjects objects;
    auto* grid = new CGrid();
    grid->name = "Basis grid";
    grid->r = 255;
    grid->g = 0;
    grid->b = 0;
    objects.grids.push_back(grid);
    auto* mesh = new CTriangleMesh();
    mesh->name = "model";
    // The umlaut in the second name checks that UTF-8 names reach the list unharmed.
    for (const char* name : {"Top Kreide", "Basis Ü"})
    {
        auto* layer = new CTriangleLayer();
        layer->name = name;
        layer->setColour(0, 0, 255);
        mesh->layers.push_back(layer);
    }
    objects.meshes.push_back(mesh);

    // Without a scene container the list is only emptied.
    p->UpdateGeometryList();
    EXPECT_EQ(p->m_geometryCombo->GetCount(), 0u);

    p->m_objects = &objects;
    for (int round = 0; round < 2; ++round) // a rebuild replaces, never appends
    {
        p->UpdateGeometryList();
        // One grid plus two layers gives 3; the mesh itself gets no entry. The second round must
        // again find 3, not 6.
        ASSERT_EQ(p->m_geometryCombo->GetCount(), 3u);
        EXPECT_EQ(p->m_geometryCombo->GetString(0), wxS("Basis grid"));
        EXPECT_EQ(p->m_geometryCombo->GetString(1), wxS("Top Kreide"));
        EXPECT_EQ(p->m_geometryCombo->GetString(2), toWx("Basis Ü"));
        // The entries run parallel to the list rows. Each pair holds a layer first and a grid
        // second, so the grid in row 0 has a null layer, and row 2 is layer 1 because the grid
        // takes the first row.
        ASSERT_EQ(p->GetEntries().size(), 3u);
        EXPECT_EQ(p->GetEntries()[0].second, grid);
        EXPECT_EQ(p->GetEntries()[0].first, nullptr);
        EXPECT_EQ(p->GetEntries()[2].first, mesh->layers[1]);
        EXPECT_EQ(p->GetImageList().GetImageCount(), 3);
        EXPECT_EQ(p->m_geometryCombo->GetSelection(), wxNOT_FOUND) << "no unit shown, no entry selected";
    }
    // Each entry carries a swatch of its geometry's colour.
    const wxImage red = p->m_geometryCombo->GetItemBitmap(0).ConvertToImage();
    const wxImage blue = p->m_geometryCombo->GetItemBitmap(1).ConvertToImage();
    ASSERT_TRUE(red.IsOk() && blue.IsOk());
    EXPECT_EQ(red.GetWidth(), 16);
    // Pixel (8, 8) lies in the middle of the 16 pixel wide swatch, clear of anything drawn along
    // its edge.
    EXPECT_EQ(wxColour(red.GetRed(8, 8), red.GetGreen(8, 8), red.GetBlue(8, 8)), wxColour(255, 0, 0));
    EXPECT_EQ(wxColour(blue.GetRed(8, 8), blue.GetGreen(8, 8), blue.GetBlue(8, 8)), wxColour(0, 0, 255));

    // A pick in the list goes back at once: the list is an indicator only.
    p->m_geometryCombo->SetSelection(0);
    wxCommandEvent pick(wxEVT_COMBOBOX, p->m_geometryCombo->GetId());
    pick.SetEventObject(p->m_geometryCombo);
    pick.SetInt(0);
    p->m_geometryCombo->ProcessWindowEvent(pick);
    EXPECT_EQ(p->m_geometryCombo->GetSelection(), wxNOT_FOUND);

    // Switching the depth mode with no unit shown leaves the fields empty.
    p->m_depthModeChoice->SetSelection(1);
    wxCommandEvent mode(wxEVT_CHOICE, p->m_depthModeChoice->GetId());
    mode.SetEventObject(p->m_depthModeChoice);
    p->m_depthModeChoice->ProcessWindowEvent(mode);
    EXPECT_TRUE(p->m_topField->GetValue().empty());
    EXPECT_TRUE(p->m_bottomField->GetValue().empty());

    // The scene is declared after the viewer and is destroyed first; without this the panel would
    // keep a dangling pointer while the viewer is torn down.
    p->m_objects = nullptr;
}

TEST(BoreholeViewer, EachBoreholeBringsItsViewButNoSingularOne)
{
    Viewer v;
    CBoreholeOpenGLWindow* c = v.viewer->GetCanvas();
    CBorehole first;
    // The values all differ, so a mix-up of offset, zoom and vertical scale on the way to the
    // camera would show.
    first.scaleBar.viewOffset = glm::vec3(4.0f, 5.0f, 0.0f);
    first.scaleBar.viewZoom = 2.5f;
    first.scaleBar.viewScaleY = 3.0f;
    v.viewer->ShowBorehole(&first);
    EXPECT_FLOAT_EQ(c->getCamera().pan.x, 4.0f);
    EXPECT_FLOAT_EQ(c->getCamera().zoom, 2.5f);
    EXPECT_FLOAT_EQ(c->getCamera().exaggeration, 3.0f);

    // A view stored as "0.000" (zoom and exaggeration) would make the view
    // singular: the camera keeps what it had, the pan is taken.
    CBorehole second;
    second.scaleBar.viewOffset = glm::vec3(-1.0f, 0.0f, 0.0f);
    second.scaleBar.viewZoom = 0.0f;
    second.scaleBar.viewScaleY = 0.0f;
    v.viewer->ShowBorehole(&second);
    // Each value is judged on its own: pan.x is now -1 from the second borehole, while zoom 2.5
    // and exaggeration 3 are still those of the first.
    EXPECT_FLOAT_EQ(c->getCamera().pan.x, -1.0f);
    EXPECT_FLOAT_EQ(c->getCamera().zoom, 2.5f);
    EXPECT_FLOAT_EQ(c->getCamera().exaggeration, 3.0f);
    // Lets go of the borehole before the two local ones are destroyed, which happens ahead of the
    // viewer's own teardown.
    v.viewer->ShowBorehole(nullptr);
}
