// The render and scale-bar panes bound to the 2D viewers: no camera choice,
// the viewer canvas's size and image, and "Apply" redrawing the viewer.
#include <gtest/gtest.h>

#include <wx/aui/aui.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/statbox.h>

#include "app/orvex_viewerApp.h"
#include "app/orvex_viewerFrame.h"
#include "panes/CRenderOffscreenPanel.h"
#include "panes/CScalebarSettingsPanel.h"
#include "model/CScaleBar.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/CCrossSecViewWindow.h"
#include "../app/AppTestSupport.h"
#include "../support/EventPump.h"
#include "../support/TestLog.h"

namespace
{
// Hands the button event straight to the control, so its handler has finished when this returns;
// no mouse input or event loop is involved.
void click(wxWindow* control)
{
    wxCommandEvent ev(wxEVT_BUTTON, control->GetId());
    ev.SetEventObject(control);
    control->ProcessWindowEvent(ev);
}

// Looks at direct children only and wants the exact label; a box inside a nested panel is not
// found.
bool hasBoxLabelled(wxWindow* parent, const wxString& label)
{
    for (wxWindow* child : parent->GetChildren())
        if (auto* box = dynamic_cast<wxStaticBox*>(child); box && box->GetLabel() == label)
            return true;
    return false;
}

// Starts the whole program in a temporary folder for each test. GoogleTest runs TearDown() before
// it destroys the fixture, so the folder outlives the frame.
class ViewerPanesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestLog::instance().clear();
        ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
        pumpPending();
    }
    // The frame is still null when StartUp() failed before setting it. Destroy() only queues a
    // top-level window for deletion, so pending events are pumped afterwards to let it go.
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        pumpPending();
    }
    // Shows the cross-section viewer and waits until its canvas is on screen
    // and has been given its size.
    CCrossSecOpenGLWindow* showSectionViewer()
    {
        frame->ShowCrossSectionView(true);
        CCrossSecOpenGLWindow* canvas = frame->CrossSecView()->GetCanvas();
        // The result of the wait is not passed on; a test that depends on a visible canvas has to
        // check for it itself.
        pumpUntil([&] { return canvas->IsShownOnScreen() && canvas->getDrawWidth() > 1; });
        return canvas;
    }

    TempProgramDir dir;
    orvex_viewerFrame* frame = nullptr;
};

TEST_F(ViewerPanesTest, RenderPaneBoundToTheSectionViewerRendersItsCanvas)
{
    CCrossSecOpenGLWindow* canvas = showSectionViewer();
    ASSERT_TRUE(canvas->IsShownOnScreen());
    EXPECT_EQ(frame->CrossSecView()->m_renderPanel->m_crossSecCanvas, canvas);
    EXPECT_EQ(frame->CrossSecView()->m_renderPanel->m_cameraChoice, nullptr);
    // A second pane beside the viewer's own, which is already bound: a new one still has its
    // camera box, so the effect of binding can be seen. Its parent window deletes it.
    auto* pane = new CRenderOffscreenPanel(frame->CrossSecView());
    ASSERT_TRUE(hasBoxLabelled(pane, wxS("Render camera")));
    // Binding to a viewer canvas removes the camera box with its choice and sets the pointer to
    // null, while the resolution box stays.
    pane->AttachToCrossSectionView(canvas);
    EXPECT_EQ(pane->m_crossSecCanvas, canvas);
    EXPECT_EQ(pane->m_cameraChoice, nullptr);
    EXPECT_FALSE(hasBoxLabelled(pane, wxS("Render camera")));
    EXPECT_TRUE(hasBoxLabelled(pane, wxS("Resolution")));
    pane->FillCameraChoice(); // no choice to fill: harmless

    click(pane->m_windowSizeButt);
    EXPECT_EQ(pane->m_widthText->GetValue(), wxString::Format(wxS("%d"), canvas->getDrawWidth()));
    EXPECT_EQ(pane->m_heightText->GetValue(), wxString::Format(wxS("%d"), canvas->getDrawHeight()));

    const wxString path = dir.path() + wxS("section.png");
    pane->m_fileText->ChangeValue(path);
    // The image takes the typed size, whatever size the canvas has on screen.
    pane->m_widthText->ChangeValue(wxS("77"));
    pane->m_heightText->ChangeValue(wxS("55"));
    click(pane->m_renderButt);
    wxImage img;
    ASSERT_TRUE(img.LoadFile(path, wxBITMAP_TYPE_PNG)) << TestLog::instance().dump();
    EXPECT_EQ(img.GetSize(), wxSize(77, 55));

    // The checks before rendering hold for a viewer pane too.
    ASSERT_TRUE(wxRemoveFile(path));
    pane->m_widthText->ChangeValue(wxS("0"));
    TestLog::instance().clear();
    click(pane->m_renderButt);
    EXPECT_TRUE(TestLog::instance().contains("Check output parameter."));
    EXPECT_FALSE(wxFileExists(path));
}

TEST_F(ViewerPanesTest, TheBoreholeViewerPanesWorkOnItsCanvas)
{
    frame->ShowBoreholeView(true);
    CBoreholeViewWindow* viewer = frame->BoreholeView();
    CBoreholeOpenGLWindow* canvas = viewer->GetCanvas();
    ASSERT_TRUE(pumpUntil([&] { return canvas->IsShownOnScreen() && canvas->getDrawWidth() > 1; }));

    CRenderOffscreenPanel* render = viewer->GetRenderPanel();
    EXPECT_EQ(render->m_boreholeCanvas, canvas);
    // Of the pane's canvas pointers, the one for the 3D view stays empty in a viewer's pane.
    EXPECT_EQ(render->m_canvas, nullptr);
    EXPECT_EQ(render->m_cameraChoice, nullptr);
    EXPECT_FALSE(hasBoxLabelled(render, wxS("Render camera")));
    click(render->m_windowSizeButt);
    EXPECT_EQ(render->m_widthText->GetValue(), wxString::Format(wxS("%d"), canvas->getDrawWidth()));
    EXPECT_EQ(render->m_heightText->GetValue(), wxString::Format(wxS("%d"), canvas->getDrawHeight()));
    const wxString path = dir.path() + wxS("borehole.png");
    render->m_fileText->ChangeValue(path);
    render->m_widthText->ChangeValue(wxS("60"));
    render->m_heightText->ChangeValue(wxS("90"));
    click(render->m_renderButt);
    wxImage img;
    ASSERT_TRUE(img.LoadFile(path, wxBITMAP_TYPE_PNG)) << TestLog::instance().dump();
    EXPECT_EQ(img.GetSize(), wxSize(60, 90));

    CScalebarSettingsPanel* scale = viewer->GetScaleBarPanel();
    EXPECT_EQ(scale->m_boreholeView, viewer);
    EXPECT_EQ(scale->m_crossSecView, nullptr);
    // The borehole viewer's pane comes with its horizontal intervals disabled.
    EXPECT_FALSE(scale->m_stepSizeHorSpin->IsEnabled());
    EXPECT_FALSE(scale->m_stepSignSizeHorSpin->IsEnabled());
    CScaleBar bar;
    // The bar is attached without LoadScaleBar(), so the controls keep their own values and
    // "Apply" writes those into it.
    scale->m_scaleBar = &bar;
    scale->m_stepSignSizeSpin->SetValue(50);
    // Nothing pumps events between this reading and the check, so the new frame must be drawn
    // within "Apply" itself. The check asks for more frames, not for exactly one.
    const unsigned long frames = canvas->getFrameCount();
    click(scale->m_applyButt);
    EXPECT_EQ(bar.stepSignSize, 50);
    EXPECT_GT(canvas->getFrameCount(), frames);
    // The bar is a local that ends with the test body, while the pane lives until TearDown(); it
    // must not keep the pointer.
    scale->m_scaleBar = nullptr;
}

TEST_F(ViewerPanesTest, ScaleBarPaneBindsItsViewerAndApplyRedrawsIt)
{
    CCrossSecOpenGLWindow* canvas = showSectionViewer();
    // The viewer's own pane, and asking it to bind a borehole viewer
    // (its parent is none) leaves that binding empty.
    CScalebarSettingsPanel* pane = frame->CrossSecView()->m_scaleBarPanel;
    // The failed binding also has to leave the existing one to the section viewer as it was.
    pane->AttachToBoreholeView();
    EXPECT_EQ(pane->m_boreholeView, nullptr);
    EXPECT_EQ(pane->m_crossSecView, frame->CrossSecView());

    // Without a scale bar "Apply" neither writes nor draws.
    unsigned long frames = canvas->getFrameCount();
    click(pane->m_applyButt);
    EXPECT_EQ(canvas->getFrameCount(), frames);

    CScaleBar bar;
    pane->m_scaleBar = &bar;
    pane->m_stepSizeSpin->SetValue(25);
    click(pane->m_applyButt);
    EXPECT_EQ(bar.stepSize, 25);
    EXPECT_GT(canvas->getFrameCount(), frames);
    // Detached before the local bar goes out of scope, as the viewer's pane outlives it.
    pane->m_scaleBar = nullptr;
}
} // namespace
