// The cross-section viewer driven by its tools and its docking manager's
// events: pane layout at start, pane toggling and close vetoes, hiding and
// restoring the side panes, render and mouse modes, exaggeration, the
// geometry choice, the depth and position read-outs and the layer tree.
#include <gtest/gtest.h>

#include <functional>

#include <wx/aui/auibar.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/spinctrl.h>
#include <wx/treectrl.h>

#include "../support/EventPump.h"
#include "../support/TestLog.h"
#include "app/CObjectPanel.h"
#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CPlane.h"
#include "model/CTriangleLayer.h"
#include "panes/CRenderOffscreenPanel.h"
#include "panes/CScalebarSettingsPanel.h"
#include "model/CScaleBar.h"
#include "views/CCrSecLayerPanel.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/CCrossSecUnitInfoPanel.h"
#include "views/CCrossSecViewWindow.h"
#include "views/CXYZPanel.h"
#include "model/WxUtf8.h"

namespace
{
// A shown frame holding one viewer (no GL: the canvas stays not ready).
class ViewerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestLog::instance().clear();
        frame = new wxFrame(nullptr, wxID_ANY, wxS("viewer"), wxDefaultPosition, wxSize(900, 600));
        viewer = new CCrossSecViewWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(500, 250));
        frame->Show();
        pumpUntil([this] { return viewer->IsShownOnScreen(); }, 3000);
        // The docking manager belongs to the viewer, so this pointer is good only until TearDown
        // destroys the frame.
        mgr = viewer->GetAuiManager();
    }
    void TearDown() override
    {
        frame->Destroy();
        pumpPending();
        // Every test in this fixture also fails on an error in the log. The check follows the
        // pumping, so errors logged while the windows are destroyed count too.
        EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
    }

    // A click on a tool, as the tool bar sends it (it reaches the viewer by
    // propagation).
    void clickTool(wxAuiToolBar* bar, long id)
    {
        // The event starts at the tool bar and is handled before the call returns. It carries an
        // id but no ticked state, so the viewer has to work out the new state from its own.
        wxCommandEvent event(wxEVT_TOOL, static_cast<int>(id));
        event.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(event);
    }
    // The close button of a pane: the docking manager's close event.
    bool closePane(const char* name)
    {
        // Only the handlers run here. The docking manager's own closing, which follows when nobody
        // vetoes, is not part of this call, so a pane that is hidden afterwards was hidden by the
        // viewer. The result true means that the viewer refused the manager's closing.
        wxAuiManagerEvent event(wxEVT_AUI_PANE_CLOSE);
        event.SetManager(mgr);
        event.SetPane(&mgr->GetPane(toWx(name)));
        mgr->ProcessEvent(event);
        return event.GetVeto();
    }
    // GetPane gives an invalid entry for an unknown name and does not fail, so a mistyped name
    // goes unnoticed here. The test of the start layout checks the names with IsOk().
    bool shown(const char* name) { return mgr->GetPane(toWx(name)).IsShown(); }
    CCrossSecOpenGLWindow* canvas() { return viewer->GetCanvas(); }

    wxFrame* frame = nullptr;
    CCrossSecViewWindow* viewer = nullptr;
    wxAuiManager* mgr = nullptr;
};
} // namespace

TEST_F(ViewerFixture, StartsWithItsPanesToolsAndReadOuts)
{
    // The floating flag matters for hidden panes too, since it decides how they appear when a tool
    // shows them for the first time.
    struct
    {
        const char* name;
        bool shown;
        bool floating;
    } const panes[] = {
        {"CrSecOGLPane", true, false},     {"CamToolsTBPane", true, false},  {"DispYTBPane", true, false},
        {"CrSecUnitInfoPane", false, true}, {"GeoViewTB", true, false},       {"LayerManager", true, false},
        {"xyzPanel", false, true},          {"posToolBar", true, false},      {"oscrToolBar", true, false},
        {"oscrPanel", false, true},         {"ScaleSettpane", true, false},
    };
    for (const auto& p : panes)
    {
        SCOPED_TRACE(p.name);
        wxAuiPaneInfo& info = mgr->GetPane(toWx(p.name));
        ASSERT_TRUE(info.IsOk());
        EXPECT_EQ(info.IsShown(), p.shown);
        EXPECT_EQ(info.IsFloating(), p.floating);
    }
    EXPECT_EQ(mgr->GetPane(wxS("CrSecOGLPane")).window, canvas());
    EXPECT_EQ(mgr->GetPane(wxS("CrSecOGLPane")).dock_direction, wxAUI_DOCK_CENTER);
    EXPECT_EQ(mgr->GetPane(wxS("xyzPanel")).caption, wxS("Position"));
    EXPECT_EQ(mgr->GetPane(wxS("CrSecUnitInfoPane")).caption, wxS("Cross section information"));
    EXPECT_EQ(mgr->GetPane(wxS("LayerManager")).caption, wxS("Layer"));
    EXPECT_EQ(mgr->GetPane(wxS("LayerManager")).dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_FALSE(mgr->GetPane(wxS("GeoViewTB")).HasCloseButton());
    EXPECT_EQ(mgr->GetPane(wxS("ScaleSettpane")).dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(mgr->GetPane(wxS("ScaleSettpane")).caption, wxS("Scalebar settings"));
    EXPECT_EQ(mgr->GetPane(wxS("oscrPanel")).caption, wxS("Export cross section as image"));
    // The pane goes by the name "oscrPanel" only. A lookup by the similar name has to give the
    // invalid entry.
    EXPECT_FALSE(mgr->GetPane(wxS("oscrPane")).IsOk());
    // The render pane renders this canvas and has no camera choice.
    auto* render = dynamic_cast<CRenderOffscreenPanel*>(mgr->GetPane(wxS("oscrPanel")).window);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->m_crossSecCanvas, canvas());
    EXPECT_EQ(render->m_cameraChoice, nullptr);

    // The text at start has one decimal. SetDepthLabel writes two, so "0.00 m" appears only after
    // a depth has been set.
    EXPECT_EQ(viewer->m_depthLabel->GetLabel(), wxS("0.0 m"));
    EXPECT_EQ(viewer->m_exaggerationSlider->GetValue(), 1);
    EXPECT_EQ(viewer->m_exaggerationSlider->GetMin(), 1);
    EXPECT_EQ(viewer->m_exaggerationSlider->GetMax(), 100);
    EXPECT_EQ(viewer->m_exaggerationText->GetValue(), wxS("1.00"));
    EXPECT_EQ(viewer->m_labelButton->GetLabel(), wxS("A"));
    // The choice starts without any entry, not even "all", which comes in when the choice is first
    // reset.
    EXPECT_EQ(viewer->m_geometryChoice->GetCount(), 0u);
    EXPECT_FALSE(viewer->m_geometryChoice->IsEnabled());
    EXPECT_EQ(viewer->GetLayerPanel()->m_tree->GetCount(), 0u);

    EXPECT_EQ(viewer->m_positionToolBar->GetToolShortHelp(CCrossSecViewWindow::ID_FOLLOWTOOL), wxS("Toogle follow mode"));
    EXPECT_EQ(viewer->m_cameraToolBar->GetToolShortHelp(CCrossSecViewWindow::ID_CENTRETOOL), wxS("Center view"));
    // Every tool has its picture (names matched without regard to case).
    for (wxAuiToolBar* bar : {viewer->m_cameraToolBar, viewer->m_renderModeToolBar, viewer->m_positionToolBar,
                              viewer->m_renderToolBar})
    {
        for (size_t i = 0; i < bar->GetToolCount(); ++i)
        {
            wxAuiToolBarItem* item = bar->FindToolByIndex(static_cast<int>(i));
            // Separators and controls placed in the bar are of another kind and are passed over,
            // as they have no picture of their own to check.
            if (item->GetKind() == wxITEM_NORMAL)
            {
                EXPECT_TRUE(item->GetBitmapBundle().IsOk()) << bar->GetName() << " tool " << i;
            }
        }
    }

    // Mode 0 and no section at first; the canvas is not ready without GL.
    EXPECT_EQ(canvas()->getMouseMode(), 0);
    EXPECT_EQ(canvas()->getCrossSection(), nullptr);
    EXPECT_FALSE(canvas()->isGLReady());
}

TEST_F(ViewerFixture, PositionPaneToolTogglesAndClosingHidesIt)
{
    // The pane starts hidden, so the first click shows it and the second hides it again.
    clickTool(viewer->m_positionToolBar, CCrossSecViewWindow::ID_POSPANETOOL);
    EXPECT_TRUE(shown("xyzPanel"));
    clickTool(viewer->m_positionToolBar, CCrossSecViewWindow::ID_POSPANETOOL);
    EXPECT_FALSE(shown("xyzPanel"));

    // Its close button hides it; the pane and its window stay, and the tool
    // brings it back.
    clickTool(viewer->m_positionToolBar, CCrossSecViewWindow::ID_POSPANETOOL);
    ASSERT_TRUE(shown("xyzPanel"));
    // The viewer vetoes the close and hides the pane itself. This keeps the pane's entry and its
    // window in the manager, which the tool needs to show it again.
    EXPECT_TRUE(closePane("xyzPanel"));
    EXPECT_FALSE(shown("xyzPanel"));
    EXPECT_EQ(mgr->GetPane(wxS("xyzPanel")).window, viewer->GetXYZPanel());
    clickTool(viewer->m_positionToolBar, CCrossSecViewWindow::ID_POSPANETOOL);
    EXPECT_TRUE(shown("xyzPanel"));
}

TEST_F(ViewerFixture, ScaleBarAndRenderToolsToggleTheirPanesAndClosingHidesThem)
{
    const struct
    {
        wxAuiToolBar* bar;
        long tool;
        const char* pane;
    } cases[] = {{viewer->m_cameraToolBar, CCrossSecViewWindow::ID_SCALEBARTOOL, "ScaleSettpane"},
                 {viewer->m_renderToolBar, CCrossSecViewWindow::ID_RENDERTOOL, "oscrPanel"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pane);
        // The two panes start differently, the scale bar pane shown and the render pane hidden, so
        // each is compared with its own state before the clicks.
        const bool before = shown(c.pane);
        clickTool(c.bar, c.tool);
        EXPECT_NE(shown(c.pane), before);
        clickTool(c.bar, c.tool);
        EXPECT_EQ(shown(c.pane), before);
        // Two clicks lead back to the start state, which is hidden for the render pane. A third
        // click shows it, so that closing has something to hide.
        if (!shown(c.pane))
            clickTool(c.bar, c.tool);
        wxWindow* window = mgr->GetPane(toWx(c.pane)).window;
        EXPECT_TRUE(closePane(c.pane));
        EXPECT_FALSE(shown(c.pane));
        EXPECT_EQ(mgr->GetPane(toWx(c.pane)).window, window);
        clickTool(c.bar, c.tool);
        EXPECT_TRUE(shown(c.pane));
    }
}

TEST_F(ViewerFixture, ScaleBarToolReloadsThePaneFromItsScaleBarFirst)
{
    CScalebarSettingsPanel* pane = viewer->m_scaleBarPanel;
    CScaleBar bar;
    bar.fontSize = 23;
    // Setting the pointer alone loads nothing into the controls, so the 23 can only get into the
    // spin control through the tool's click. The pane starts shown, which means that this click
    // hides it and the values are reloaded all the same.
    pane->m_scaleBar = &bar;
    clickTool(viewer->m_cameraToolBar, CCrossSecViewWindow::ID_SCALEBARTOOL);
    EXPECT_EQ(pane->m_fontSizeSpin->GetValue(), 23);
    // Taking the section away detaches the scale bar from the pane.
    viewer->ShowCrossSection(nullptr);
    EXPECT_EQ(pane->m_scaleBar, nullptr);
}

TEST_F(ViewerFixture, EverySectionKeepsItsOwnScaleBarSettingsAndExaggeration)
{
    CScalebarSettingsPanel* pane = viewer->m_scaleBarPanel;
    CCrossSection first;
    first.name = "first";
    CCrossSection second;
    second.name = "second";
    // Only the second section gets a factor of its own; the first keeps the default of 1, which is
    // checked when it is shown again.
    second.scaleBar.viewScaleY = 3.5f;
    // This fills the controls and then sends the Apply click. The click is what writes the values
    // into the scale bar the pane holds at that moment, so the section must be shown before apply
    // is called.
    auto apply = [&](int fontSize, int step, int stepHor, const wxColour& line) {
        pane->m_fontSizeSpin->SetValue(fontSize);
        pane->m_stepSizeSpin->SetValue(step);
        pane->m_stepSizeHorSpin->SetValue(stepHor);
        pane->m_lineColourPicker->SetColour(line);
        wxCommandEvent click(wxEVT_BUTTON, pane->m_applyButt->GetId());
        click.SetEventObject(pane->m_applyButt);
        pane->m_applyButt->GetEventHandler()->ProcessEvent(click);
    };

    viewer->ShowCrossSection(&first);
    EXPECT_EQ(pane->m_scaleBar, &first.scaleBar);
    apply(17, 2, 250, wxColour(200, 0, 0));
    EXPECT_EQ(canvas()->getScaleBar(), &first.scaleBar);

    // The second section shows its own (default) settings and its factor.
    viewer->ShowCrossSection(&second);
    // The pane now points at the second section's scale bar and shows its untouched defaults, 10,
    // 500 and black, and not the 17, 250 and red just applied to the first.
    EXPECT_EQ(pane->m_scaleBar, &second.scaleBar);
    EXPECT_EQ(pane->m_fontSizeSpin->GetValue(), 10);
    EXPECT_EQ(pane->m_stepSizeHorSpin->GetValue(), 500);
    EXPECT_EQ(pane->m_lineColourPicker->GetColour(), wxColour(0, 0, 0));
    // The slider has whole steps only and takes 3 from the factor 3.5, while the text and the
    // camera keep the full value.
    EXPECT_EQ(viewer->m_exaggerationSlider->GetValue(), 3);
    EXPECT_EQ(viewer->m_exaggerationText->GetValue(), wxS("3.50"));
    EXPECT_FLOAT_EQ(canvas()->getCamera().exaggeration, 3.5f);
    apply(9, 8, 750, wxColour(0, 0, 220));

    // Back to the first: the pane reloads its values, nothing leaked across.
    viewer->ShowCrossSection(&first);
    EXPECT_EQ(pane->m_fontSizeSpin->GetValue(), 17);
    EXPECT_EQ(pane->m_stepSizeSpin->GetValue(), 2);
    EXPECT_EQ(pane->m_stepSizeHorSpin->GetValue(), 250);
    EXPECT_EQ(pane->m_lineColourPicker->GetColour(), wxColour(200, 0, 0));
    EXPECT_EQ(first.scaleBar.fontSize, 17);
    EXPECT_EQ(first.scaleBar.lineColour[0], 200);
    EXPECT_EQ(second.scaleBar.fontSize, 9);
    EXPECT_EQ(second.scaleBar.stepSize, 8);
    EXPECT_EQ(second.scaleBar.stepSizeHor, 750);
    EXPECT_EQ(second.scaleBar.lineColour[2], 220);
    EXPECT_EQ(second.scaleBar.lineColour[0], 0);
    EXPECT_EQ(viewer->m_exaggerationText->GetValue(), wxS("1.00"));
    EXPECT_FLOAT_EQ(canvas()->getCamera().exaggeration, 1.0f);

    // A stored factor of 0 is not taken: the previous one stays.
    second.scaleBar.viewScaleY = 0.0f;
    viewer->ShowCrossSection(&second);
    EXPECT_FLOAT_EQ(canvas()->getCamera().exaggeration, 1.0f);
    EXPECT_EQ(viewer->m_exaggerationText->GetValue(), wxS("1.00"));

    // Both sections are locals of this test. The canvas and the pane have to drop their pointers
    // before the sections go out of scope.
    viewer->ShowCrossSection(nullptr);
    EXPECT_EQ(canvas()->getScaleBar(), nullptr);
    EXPECT_EQ(pane->m_scaleBar, nullptr);
}

TEST_F(ViewerFixture, ClosingOtherPanesIsRefusedAndTheyStay)
{
    for (const char* name : {"LayerManager", "posToolBar", "CamToolsTBPane"})
    {
        SCOPED_TRACE(name);
        // The veto is the same as for the position pane, but here the viewer does not hide the
        // pane, so the close button has no effect on it.
        EXPECT_TRUE(closePane(name));
        EXPECT_TRUE(shown(name));
    }
    // The hidden information pane stays as it is too.
    EXPECT_TRUE(closePane("CrSecUnitInfoPane"));
    EXPECT_FALSE(shown("CrSecUnitInfoPane"));
    EXPECT_TRUE(mgr->GetPane(wxS("CrSecUnitInfoPane")).IsOk());
}

TEST_F(ViewerFixture, HidePanesRemembersWhatRestorePanesBringsBack)
{
    // Before any HidePanes the panes stay as they are.
    viewer->RestorePanes();
    EXPECT_FALSE(shown("xyzPanel"));
    EXPECT_TRUE(shown("LayerManager"));

    clickTool(viewer->m_positionToolBar, CCrossSecViewWindow::ID_POSPANETOOL);
    // HidePanes stores which side panes are shown before it hides them. The layer pane is not
    // among them and stays visible throughout.
    viewer->HidePanes();
    EXPECT_FALSE(shown("xyzPanel"));
    EXPECT_TRUE(shown("LayerManager")); // not one of the side panes
    viewer->RestorePanes();
    EXPECT_TRUE(shown("xyzPanel"));

    // Only the render pane shown: only it comes back.
    clickTool(viewer->m_positionToolBar, CCrossSecViewWindow::ID_POSPANETOOL);
    clickTool(viewer->m_cameraToolBar, CCrossSecViewWindow::ID_SCALEBARTOOL);
    clickTool(viewer->m_renderToolBar, CCrossSecViewWindow::ID_RENDERTOOL);
    ASSERT_FALSE(shown("xyzPanel"));
    ASSERT_FALSE(shown("ScaleSettpane"));
    ASSERT_TRUE(shown("oscrPanel"));
    viewer->HidePanes();
    EXPECT_FALSE(shown("oscrPanel"));
    // RestorePanes brings back the remembered state as a whole. The position pane was hidden when
    // HidePanes ran, so it is hidden again although it was opened in between.
    clickTool(viewer->m_positionToolBar, CCrossSecViewWindow::ID_POSPANETOOL); // shown meanwhile
    viewer->RestorePanes();
    EXPECT_TRUE(shown("oscrPanel"));
    EXPECT_FALSE(shown("xyzPanel"));
    EXPECT_FALSE(shown("ScaleSettpane"));
}

TEST_F(ViewerFixture, RenderModeToolsSetTheCanvasMode)
{
    EXPECT_EQ(canvas()->renderMode, 2);
    const struct
    {
        long tool;
        // The mode is a plain code and not a set of bits: 12 is a value of its own and not 1 and 2
        // combined, which would be 3. The last row repeats 12 so that it is reached from mode 1
        // and from mode 2.
        int mode;
    } cases[] = {{CCrossSecViewWindow::ID_POINTSTOOL, 1},
                 {CCrossSecViewWindow::ID_POINTSLINESTOOL, 12},
                 {CCrossSecViewWindow::ID_LINESTOOL, 2},
                 {CCrossSecViewWindow::ID_POINTSLINESTOOL, 12}};
    for (const auto& c : cases)
    {
        clickTool(viewer->m_renderModeToolBar, c.tool);
        EXPECT_EQ(canvas()->renderMode, c.mode);
    }
}

TEST_F(ViewerFixture, MouseModeToolsSwitchModesAndAskingAgainEndsThem)
{
    auto* pos = viewer->m_positionToolBar;
    auto* cam = viewer->m_cameraToolBar;
    CCrSecPositionGizmo& marker = canvas()->getMarker();
    // Mode 0 at start: no marker lines along the view's edges.
    EXPECT_EQ(canvas()->getMouseMode(), 0);
    EXPECT_FALSE(marker.shown);

    // The modes are 0 for none, 1 for the hand, 2 for information, 3 for position and 31 for
    // follow. A click on the tool of the current mode goes back to 0, and a click on another tool
    // changes over directly.
    clickTool(cam, CCrossSecViewWindow::ID_HANDTOOL);
    EXPECT_EQ(canvas()->getMouseMode(), 1);
    EXPECT_FALSE(marker.shown);
    clickTool(cam, CCrossSecViewWindow::ID_HANDTOOL);
    EXPECT_EQ(canvas()->getMouseMode(), 0);

    clickTool(cam, CCrossSecViewWindow::ID_INFOTOOL);
    EXPECT_EQ(canvas()->getMouseMode(), 2);

    // This goes from mode 2 straight to 3. Both marker lines are shown now, while follow mode
    // below keeps only the vertical one.
    clickTool(pos, CCrossSecViewWindow::ID_POSITIONTOOL);
    EXPECT_EQ(canvas()->getMouseMode(), 3);
    EXPECT_TRUE(marker.shown);
    EXPECT_FALSE(marker.verticalOnly);
    EXPECT_FALSE(viewer->m_geometryChoice->IsEnabled());
    // The position tool leaves only "all" in the choice.
    ASSERT_EQ(viewer->m_geometryChoice->GetCount(), 1u);
    EXPECT_EQ(viewer->m_geometryChoice->GetString(0), wxS("all"));

    // The geometry choice can be used in follow mode, because that is where it decides which
    // geometries are followed.
    clickTool(pos, CCrossSecViewWindow::ID_FOLLOWTOOL);
    EXPECT_EQ(canvas()->getMouseMode(), 31);
    EXPECT_TRUE(marker.shown);
    EXPECT_TRUE(marker.verticalOnly);
    EXPECT_TRUE(viewer->m_geometryChoice->IsEnabled());

    clickTool(pos, CCrossSecViewWindow::ID_FOLLOWTOOL);
    EXPECT_EQ(canvas()->getMouseMode(), 0);
    EXPECT_FALSE(marker.shown);
    EXPECT_FALSE(viewer->m_geometryChoice->IsEnabled());

    // The hand tool disables the choice; the information tool leaves it.
    clickTool(pos, CCrossSecViewWindow::ID_FOLLOWTOOL);
    clickTool(cam, CCrossSecViewWindow::ID_INFOTOOL);
    EXPECT_EQ(canvas()->getMouseMode(), 2);
    EXPECT_TRUE(viewer->m_geometryChoice->IsEnabled());
    clickTool(cam, CCrossSecViewWindow::ID_HANDTOOL);
    EXPECT_FALSE(viewer->m_geometryChoice->IsEnabled());

    // Without a frozen marker the camera-target tool does nothing (and
    // needs no main canvas).
    clickTool(pos, CCrossSecViewWindow::ID_TARGETTOOL);
}

TEST_F(ViewerFixture, LabelButtonInvertsTheElevationFlag)
{
    EXPECT_TRUE(canvas()->absoluteElevation);
    wxCommandEvent click(wxEVT_BUTTON, static_cast<int>(CCrossSecViewWindow::ID_BUTTON1));
    click.SetEventObject(viewer->m_labelButton);
    viewer->m_labelButton->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(canvas()->absoluteElevation);
    // ProcessEvent handles the event in place and queues nothing, so the same event object can be
    // sent a second time. Two clicks lead back to the start value.
    viewer->m_labelButton->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(canvas()->absoluteElevation);
}

TEST_F(ViewerFixture, ExaggerationSliderAndTextFollowEachOther)
{
    wxSlider* slider = viewer->m_exaggerationSlider;
    wxTextCtrl* text = viewer->m_exaggerationText;
    // This is a reference to the camera's own field, so each check reads the value as it is at
    // that moment.
    float& factor = canvas()->getCamera().exaggeration;

    slider->SetValue(7);
    // SetValue on a slider sends no event. The move is sent by hand and carries the new position
    // in its integer.
    wxCommandEvent moved(wxEVT_SLIDER, static_cast<int>(CCrossSecViewWindow::ID_SLIDER1));
    moved.SetEventObject(slider);
    moved.SetInt(7);
    slider->GetEventHandler()->ProcessEvent(moved);
    EXPECT_EQ(text->GetValue(), wxS("7.00"));
    EXPECT_FLOAT_EQ(factor, 7.0f);

    // Typing: every change is read at once; the slider takes the whole part
    // within its range, the factor the number as it is.
    const struct
    {
        const char* typed;
        int slider;
        float factor;
    } cases[] = {{"2.5", 2, 2.5f}, {"150", 100, 150.0f}, {"0.5", 1, 0.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // On a text control SetValue sends a text event, unlike ChangeValue, and so acts like
        // typing. The slider following the text must not write back, or "2.5" would turn into the
        // slider's 2.
        text->SetValue(toWx(c.typed));
        EXPECT_EQ(slider->GetValue(), c.slider);
        EXPECT_FLOAT_EQ(factor, c.factor);
    }
    // Text that is no factor (yet) leaves both as they are.
    text->SetValue(wxS("4"));
    for (const char* partial : {"", "-", ".", "abc", "-3"})
    {
        SCOPED_TRACE(partial);
        text->SetValue(toWx(partial));
        EXPECT_EQ(slider->GetValue(), 4);
        EXPECT_FLOAT_EQ(factor, 4.0f);
    }
}

TEST_F(ViewerFixture, GeometryChoiceListsEachGeometryOnceAndHandsOutTheChosenOne)
{
    CGrid grid;
    grid.name = "Gitter";
    CTriangleLayer layer;
    layer.name = "Basis Tertiär";
    // The made-up addresses are not read through. They only make sure that the nulls checked below
    // were written by GetSelectedGeometry and were not there before.
    CGrid* g = reinterpret_cast<CGrid*>(1);
    CTriangleLayer* l = reinterpret_cast<CTriangleLayer*>(1);

    // No entry yet: reads as "all".
    viewer->GetSelectedGeometry(g, l);
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(l, nullptr);

    viewer->ResetGeometryChoice();
    // The pair of two nulls stands for "all". Each geometry is added twice but listed once, which
    // leaves 3 entries: "all", the grid and the layer.
    viewer->AddGeometry(nullptr, nullptr);
    viewer->AddGeometry(&grid, nullptr);
    viewer->AddGeometry(nullptr, &layer);
    viewer->AddGeometry(&grid, nullptr);
    viewer->AddGeometry(nullptr, &layer);
    wxChoice* choice = viewer->m_geometryChoice;
    ASSERT_EQ(choice->GetCount(), 3u);
    EXPECT_EQ(choice->GetString(0), wxS("all"));
    EXPECT_EQ(choice->GetString(1), wxS("Gitter"));
    EXPECT_EQ(choice->GetString(2), toWx("Basis Tertiär"));
    EXPECT_EQ(choice->GetSelection(), 0);

    viewer->GetSelectedGeometry(g, l);
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(l, nullptr);
    // At most one of the two results is set: a layer entry clears the grid pointer, and a grid
    // entry clears the layer pointer.
    choice->SetSelection(2);
    viewer->GetSelectedGeometry(g, l);
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(l, &layer);
    choice->SetSelection(1);
    viewer->GetSelectedGeometry(g, l);
    EXPECT_EQ(g, &grid);
    EXPECT_EQ(l, nullptr);

    // Taking the section away drops the entries that point at its geometries.
    viewer->ShowCrossSection(nullptr);
    ASSERT_EQ(choice->GetCount(), 1u);
    EXPECT_EQ(choice->GetSelection(), 0);
}

TEST_F(ViewerFixture, DepthReadOutFormatsTwoDecimalsAndMetres)
{
    const struct
    {
        float value;
        const char* text;
    } cases[] = {{3.14159f, "3.14 m"}, {-250.5f, "-250.50 m"}, {0.0f, "0.00 m"}, {1234.567f, "1234.57 m"}};
    for (const auto& c : cases)
    {
        // The value is rounded and not cut off, so 1234.567 reads as 1234.57, and the sign is kept
        // for negative depths.
        viewer->SetDepthLabel(c.value);
        EXPECT_EQ(viewer->m_depthLabel->GetLabel(), toWx(c.text));
    }
}

TEST_F(ViewerFixture, PositionReadOutShowsEastingNorthingElevationReadOnly)
{
    CXYZPanel* xyz = viewer->GetXYZPanel();
    int textEvents = 0;
    // Text events travel from a field up to its panel, so one handler here counts those of all
    // three fields. SetValues has to fill the fields without sending any, which keeps a read-out
    // from looking like input.
    xyz->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++textEvents; });
    EXPECT_EQ(xyz->m_rLabel->GetLabel(), wxS("R-Value"));
    EXPECT_EQ(xyz->m_hLabel->GetLabel(), wxS("H-Value"));
    EXPECT_EQ(xyz->m_elevationLabel->GetLabel(), wxS("Elevation"));

    // The scene point (x, y, z) is shown as R = x, H = -z and elevation = y, so (12.3456, -3.5,
    // -7) reads 12.35, 7.00 and -3.50. Negating a z of 0 gives negative zero, which prints as
    // "-0.00"; so does -0.004 after rounding.
    const struct
    {
        glm::vec3 point;
        const char* r;
        const char* h;
        const char* e;
    } cases[] = {{{12.3456f, -3.5f, -7.0f}, "12.35", "7.00", "-3.50"},
                 {{-0.004f, 1000.0f, 25.126f}, "-0.00", "-25.13", "1000.00"},
                 {{54321.0f, 0.0f, 0.0f}, "54321.00", "-0.00", "0.00"}};
    for (const auto& c : cases)
    {
        xyz->SetValues(c.point);
        EXPECT_EQ(xyz->m_rText->GetValue(), toWx(c.r));
        EXPECT_EQ(xyz->m_hText->GetValue(), toWx(c.h));
        EXPECT_EQ(xyz->m_elevationText->GetValue(), toWx(c.e));
    }
    EXPECT_EQ(textEvents, 0);
    for (wxTextCtrl* field : {xyz->m_rText, xyz->m_hText, xyz->m_elevationText})
        EXPECT_FALSE(field->IsEditable());
}

TEST_F(ViewerFixture, UnitInformationPaneHoldsTwoEmptyControls)
{
    auto* info = dynamic_cast<CCrossSecUnitInfoPanel*>(mgr->GetPane(wxS("CrSecUnitInfoPane")).window);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->m_stratigraphyText->GetValue().empty());
    EXPECT_EQ(info->m_geometryCombo->GetCount(), 0u);
    // Typing into it changes nothing else.
    info->m_stratigraphyText->SetValue(wxS("Keuper"));
    EXPECT_EQ(viewer->m_geometryChoice->GetCount(), 0u);
}

TEST_F(ViewerFixture, LayerTreeCheckBoxesSwitchPlanesAndFollowTheirFlags)
{
    CCrSecLayerPanel* layers = viewer->GetLayerPanel();
    wxTreeCtrl* tree = layers->m_tree;
    CPlane ab(glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 0.0f));
    CPlane bc(glm::vec3(10.0f, 0.0f, 0.0f), glm::vec3(10.0f, 0.0f, 10.0f));
    const wxTreeItemId root = tree->AddRoot(wxS("Profil 1"));
    // The tree owns the item data, but the planes stay with the test. The data only points at
    // them, which is how a box reaches a plane's flag.
    const wxTreeItemId planeAB = tree->AppendItem(root, wxS("A-B"), -1, -1, new LayTreeItemData(nullptr, &ab));
    const wxTreeItemId planeBC = tree->AppendItem(root, wxS("B-C"), -1, -1, new LayTreeItemData(nullptr, &bc));
    // This item has data without a plane, so its box can follow its parent while there is no flag
    // to change.
    const wxTreeItemId child = tree->AppendItem(planeAB, wxS("child"), -1, -1, new LayTreeItemData(nullptr, nullptr));
    // Items start without a state, so the boxes are ticked by hand to agree with the planes, whose
    // render flag is set at first. The root gets no box.
    for (const wxTreeItemId& item : {planeAB, planeBC, child})
        tree->SetItemState(item, CCrSecLayerPanel::STATE_CHECKED);
    // Both levels are opened so that the items are laid out on screen; GetBoundingRect below fails
    // for an item that is not visible.
    tree->Expand(root);
    tree->Expand(planeAB);
    pumpPending();

    // Unticking a plane clears its flag and empties its children's boxes;
    // the other plane stays.
    layers->ToggleItem(planeAB);
    EXPECT_FALSE(ab.render);
    EXPECT_EQ(tree->GetItemState(planeAB), CCrSecLayerPanel::STATE_UNCHECKED);
    EXPECT_EQ(tree->GetItemState(child), CCrSecLayerPanel::STATE_UNCHECKED);
    EXPECT_TRUE(bc.render);
    // The second toggle restores both the flag and the child's box, so the parent's new state is
    // handed down in either direction.
    layers->ToggleItem(planeAB);
    EXPECT_TRUE(ab.render);
    EXPECT_EQ(tree->GetItemState(child), CCrSecLayerPanel::STATE_CHECKED);
    // Every toggle refills the geometry choice: "all" only here.
    ASSERT_EQ(viewer->m_geometryChoice->GetCount(), 1u);

    // A click on the label selects the item and toggles nothing; a click on
    // the check box toggles it.
    wxRect text;
    // With true the rectangle covers the label only, so everything left of text.x belongs to the
    // indent, the buttons and the check box.
    ASSERT_TRUE(tree->GetBoundingRect(planeBC, text, true));
    auto press = [&](const wxPoint& at) {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(at);
        down.m_x = at.x;
        down.m_y = at.y;
        down.SetEventObject(tree);
        tree->GetEventHandler()->ProcessEvent(down);
    };
    // The middle of the label is a hit on the item but not on its check box, so neither the flag
    // nor the box may change.
    press(wxPoint(text.x + text.width / 2, text.y + text.height / 2));
    EXPECT_TRUE(bc.render);
    EXPECT_EQ(tree->GetItemState(planeBC), CCrSecLayerPanel::STATE_CHECKED);

    int flags = 0;
    wxPoint box(-1, text.y + text.height / 2);
    // The box's place depends on the platform's indent and icon sizes, so it is searched for. The
    // scan goes right along the middle of the row up to the label and stops at the first pixel
    // that counts as the state icon; 3 pixels further is inside the box and not on its edge.
    // Without a hit box.x stays -1.
    for (int x = 0; x < text.x; ++x)
    {
        tree->HitTest(wxPoint(x, box.y), flags);
        if (flags & wxTREE_HITTEST_ONITEMSTATEICON)
        {
            box.x = x + 3;
            break;
        }
    }
    ASSERT_GE(box.x, 0) << "no check box left of the label";
    press(box);
    EXPECT_FALSE(bc.render);
    EXPECT_EQ(tree->GetItemState(planeBC), CCrSecLayerPanel::STATE_UNCHECKED);
}

TEST_F(ViewerFixture, LayerTreeTickingAnItemTicksItsPlaneButUntickingLeavesIt)
{
    CCrSecLayerPanel* layers = viewer->GetLayerPanel();
    wxTreeCtrl* tree = layers->m_tree;
    CPlane ab(glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 0.0f));
    // The plane starts switched off with its box empty, so that ticking the item below it has
    // something to switch on.
    ab.render = false;
    const wxTreeItemId root = tree->AddRoot(wxS("Profil"));
    const wxTreeItemId plane = tree->AppendItem(root, wxS("A-B"), -1, -1, new LayTreeItemData(nullptr, &ab));
    const wxTreeItemId item = tree->AppendItem(plane, wxS("u"), -1, -1, nullptr);
    tree->SetItemState(plane, CCrSecLayerPanel::STATE_UNCHECKED);
    tree->SetItemState(item, CCrSecLayerPanel::STATE_UNCHECKED);

    // Unticking one item says nothing about its neighbours under the same plane, so only a tick is
    // passed up. Here the plane is off already and simply stays off.
    layers->CheckParent(item, false);
    EXPECT_FALSE(ab.render);
    layers->CheckParent(item, true);
    EXPECT_TRUE(ab.render);
    EXPECT_EQ(tree->GetItemState(plane), CCrSecLayerPanel::STATE_CHECKED);
    // A plane's parent is the root, which carries no box.
    layers->CheckParent(plane, true);
    EXPECT_FALSE(tree->GetItemState(root) == CCrSecLayerPanel::STATE_CHECKED);

    // Without a section, filling leaves the tree as it is.
    layers->FillTree();
    EXPECT_EQ(tree->GetCount(), 3u);
    // Taking the section away empties it.
    viewer->ShowCrossSection(nullptr);
    EXPECT_EQ(tree->GetCount(), 0u);
}

TEST_F(ViewerFixture, FollowModeHighlightsTheListedGeometriesInTheObjectTree)
{
    // The object panel is a child of the frame and is destroyed with it in TearDown.
    auto* objects = new CObjectPanel(frame);
    CCrossSecViewWindow::TreeLinks links;
    // The viewer knows the object tree only through these two links. They hold a plain pointer to
    // the panel, so they must be taken out before the panel goes.
    links.highlightItem = [objects](CGrid* grid, CTriangleLayer* layer) { objects->HighlightItem(grid, layer); };
    links.resetItemHighlight = [objects] { objects->ResetItemHighlight(); };
    viewer->setTreeLinks(links);
    CGrid top;
    top.name = "Top";
    CGrid base;
    base.name = "Base";
    objects->AddGridItem(&top);
    objects->AddGridItem(&base);
    auto itemOf = [&](const wxString& label) {
        wxTreeCtrl* tree = objects->m_objTree;
        // The search goes depth first through all levels and returns the first item with this
        // label, or an invalid id when there is none. It is a std::function because a lambda has
        // no name of its own to call itself by.
        std::function<wxTreeItemId(const wxTreeItemId&)> find = [&](const wxTreeItemId& parent) {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk(); c = tree->GetNextChild(parent, cookie))
            {
                if (tree->GetItemText(c) == label)
                    return c;
                const wxTreeItemId found = find(c);
                if (found.IsOk())
                    return found;
            }
            return wxTreeItemId();
        };
        return find(tree->GetRootItem());
    };
    const wxTreeItemId topItem = itemOf(wxS("Top"));
    const wxTreeItemId baseItem = itemOf(wxS("Base"));
    ASSERT_TRUE(topItem.IsOk());
    ASSERT_TRUE(baseItem.IsOk());
    auto red = [&](const wxTreeItemId& item) { return objects->m_objTree->GetItemTextColour(item) == *wxRED; };

    // Follow mode before any geometry is listed highlights nothing.
    auto* pos = viewer->m_positionToolBar;
    clickTool(pos, CCrossSecViewWindow::ID_FOLLOWTOOL);
    EXPECT_FALSE(red(topItem));
    // A second click leaves follow mode again, so that the geometries can be listed below while
    // nothing is being highlighted.
    clickTool(pos, CCrossSecViewWindow::ID_FOLLOWTOOL);

    viewer->ResetGeometryChoice();
    viewer->AddGeometry(&top, nullptr);
    viewer->AddGeometry(&base, nullptr);
    // Outside follow mode nothing is highlighted.
    viewer->HighlightGeometryInTree();
    EXPECT_FALSE(red(topItem));

    // "all": every listed geometry.
    clickTool(pos, CCrossSecViewWindow::ID_FOLLOWTOOL);
    EXPECT_TRUE(red(topItem));
    EXPECT_TRUE(red(baseItem));

    // One entry chosen: that one only.
    viewer->m_geometryChoice->SetSelection(2);
    wxCommandEvent chosen(wxEVT_CHOICE, static_cast<int>(CCrossSecViewWindow::ID_CHOICE3));
    chosen.SetEventObject(viewer->m_geometryChoice);
    chosen.SetInt(2);
    viewer->m_geometryChoice->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_FALSE(red(topItem));
    EXPECT_TRUE(red(baseItem));

    // Leaving with the hand tool keeps the highlight; leaving with the follow
    // tool removes it.
    clickTool(viewer->m_cameraToolBar, CCrossSecViewWindow::ID_HANDTOOL);
    EXPECT_TRUE(red(baseItem));
    // The hand tool left mode 1, so the first click enters follow mode anew and only the second
    // one leaves it and clears the colours.
    clickTool(pos, CCrossSecViewWindow::ID_FOLLOWTOOL);
    clickTool(pos, CCrossSecViewWindow::ID_FOLLOWTOOL);
    EXPECT_EQ(canvas()->getMouseMode(), 0);
    EXPECT_FALSE(red(baseItem));
    EXPECT_FALSE(red(topItem));
    // The links are emptied here because TearDown destroys the panel they point at.
    viewer->setTreeLinks({});
}

TEST_F(ViewerFixture, WithoutASectionMouseEventsChangeNothing)
{
    // In position mode the mouse would move and freeze the marker if there were a section, so this
    // is the mode in which an event handled by mistake would show.
    clickTool(viewer->m_positionToolBar, CCrossSecViewWindow::ID_POSITIONTOOL);
    const float zoom = canvas()->getCamera().zoom;
    const glm::vec3 pan = canvas()->getCamera().pan;
    for (wxEventType type : {wxEVT_MOUSEWHEEL, wxEVT_LEFT_DOWN, wxEVT_MOTION, wxEVT_ENTER_WINDOW})
    {
        wxMouseEvent event(type);
        event.m_x = 40;
        event.m_y = 30;
        // A rotation of 120 with a delta of 120 is one full notch of the wheel, enough to change
        // the zoom when a section is shown.
        event.m_wheelRotation = 120;
        event.m_wheelDelta = 120;
        event.m_leftDown = true;
        event.SetEventObject(canvas());
        canvas()->GetEventHandler()->ProcessEvent(event);
        // The events count as handled even without a section, so they are not passed on to the
        // parent windows.
        EXPECT_FALSE(event.GetSkipped());
    }
    EXPECT_EQ(canvas()->getCamera().zoom, zoom);
    EXPECT_EQ(canvas()->getCamera().pan, pan);
    EXPECT_FALSE(canvas()->getMarker().frozen);
    EXPECT_EQ(canvas()->getMarker().position, glm::vec3(0.0f));
    EXPECT_EQ(viewer->m_depthLabel->GetLabel(), wxS("0.0 m"));
}
