// The render and scale-bar panes bound to the 2D viewers: no camera choice,
// the viewer canvas's size and image, and "Apply" redrawing the viewer.
#include <gtest/gtest.h>

#include <wx/aui/aui.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/statbox.h>

#include "app/orvex_viewerApp.h"
#include "app/orvex_viewerFrame.h"
#include "panes/CRenderOffscreenPanel.h"
#include "panes/CScalebarSettingsPanel.h"
#include "view3d/CScaleBar.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/CCrossSecViewWindow.h"
#include "../app/AppTestSupport.h"
#include "../support/EventPump.h"
#include "../support/TestLog.h"

namespace
{
void click(wxWindow* control)
{
    wxCommandEvent ev(wxEVT_BUTTON, control->GetId());
    ev.SetEventObject(control);
    control->ProcessWindowEvent(ev);
}

bool hasBoxLabelled(wxWindow* parent, const wxString& label)
{
    for (wxWindow* child : parent->GetChildren())
        if (auto* box = dynamic_cast<wxStaticBox*>(child); box && box->GetLabel() == label)
            return true;
    return false;
}

class ViewerPanesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestLog::instance().clear();
        ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
        pumpPending();
    }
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
        frame->m_auiManager->GetPane("CrossSecViewPane").Show();
        frame->m_auiManager->Update();
        CCrossSecOpenGLWindow* canvas = frame->m_crossSecView->GetCanvas();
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
    auto* pane = new CRenderOffscreenPanel(frame->m_crossSecView);
    ASSERT_TRUE(hasBoxLabelled(pane, "Render camera"));
    pane->AttachToCrossSectionView(canvas);
    EXPECT_EQ(pane->m_crossSecCanvas, canvas);
    EXPECT_EQ(pane->m_cameraChoice, nullptr);
    EXPECT_FALSE(hasBoxLabelled(pane, "Render camera"));
    EXPECT_TRUE(hasBoxLabelled(pane, "Resolution"));
    pane->FillCameraChoice(); // no choice to fill: harmless

    click(pane->m_windowSizeButt);
    EXPECT_EQ(pane->m_widthText->GetValue(), wxString::Format("%d", canvas->getDrawWidth()));
    EXPECT_EQ(pane->m_heightText->GetValue(), wxString::Format("%d", canvas->getDrawHeight()));

    const wxString path = dir.path() + "section.png";
    pane->m_fileText->ChangeValue(path);
    pane->m_widthText->ChangeValue("77");
    pane->m_heightText->ChangeValue("55");
    click(pane->m_renderButt);
    wxImage img;
    ASSERT_TRUE(img.LoadFile(path, wxBITMAP_TYPE_PNG)) << TestLog::instance().dump();
    EXPECT_EQ(img.GetSize(), wxSize(77, 55));

    // The checks before rendering hold for a viewer pane too.
    ASSERT_TRUE(wxRemoveFile(path));
    pane->m_widthText->ChangeValue("0");
    TestLog::instance().clear();
    click(pane->m_renderButt);
    EXPECT_TRUE(TestLog::instance().contains("Check output parameter."));
    EXPECT_FALSE(wxFileExists(path));
}

TEST_F(ViewerPanesTest, RenderPaneBoundToABoreholeCanvasTakesItsSize)
{
    auto* host = new wxFrame(nullptr, wxID_ANY, "borehole");
    auto* canvas = new CBoreholeOpenGLWindow(host);
    host->SetClientSize(wxSize(210, 330));
    host->Show();
    pumpUntil([&] { return canvas->getDrawWidth() == 210; });
    auto* pane = new CRenderOffscreenPanel(host);
    pane->AttachToBoreholeView(canvas);
    EXPECT_EQ(pane->m_boreholeCanvas, canvas);
    EXPECT_EQ(pane->m_cameraChoice, nullptr);
    EXPECT_FALSE(hasBoxLabelled(pane, "Render camera"));
    click(pane->m_windowSizeButt);
    EXPECT_EQ(pane->m_widthText->GetValue(), wxString::Format("%d", canvas->getDrawWidth()));
    EXPECT_EQ(pane->m_heightText->GetValue(), wxString::Format("%d", canvas->getDrawHeight()));
    EXPECT_EQ(canvas->getDrawWidth(), 210);
    host->Destroy();
}

TEST_F(ViewerPanesTest, ScaleBarPaneBindsItsViewerAndApplyRedrawsIt)
{
    CCrossSecOpenGLWindow* canvas = showSectionViewer();
    auto* pane = new CScalebarSettingsPanel(frame->m_crossSecView);
    pane->AttachToBoreholeView(); // the parent is no borehole viewer
    pane->AttachToCrossSectionView();
    EXPECT_EQ(pane->m_boreholeView, nullptr);
    EXPECT_EQ(pane->m_crossSecView, frame->m_crossSecView);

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

    // A pane inside a borehole viewer binds that viewer.
    auto* host = new wxFrame(nullptr, wxID_ANY, "borehole");
    auto* viewer = new CBoreholeViewWindow(host);
    auto* boreholePane = new CScalebarSettingsPanel(viewer);
    boreholePane->AttachToBoreholeView();
    boreholePane->AttachToCrossSectionView();
    EXPECT_EQ(boreholePane->m_boreholeView, viewer);
    EXPECT_EQ(boreholePane->m_crossSecView, nullptr);
    boreholePane->m_scaleBar = &bar;
    boreholePane->m_stepSizeSpin->SetValue(4);
    click(boreholePane->m_applyButt); // the canvas shows nothing and is not set up: no harm
    EXPECT_EQ(bar.stepSize, 4);
    host->Destroy();
    pumpPending();
}
} // namespace
