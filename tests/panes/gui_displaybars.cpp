// The bars at the main window's bottom edge: the clipping slider and the
// active camera's near-clip fraction, the explosion slider moving layers and
// marking the project, the exaggeration by slider and text (refusing text
// without a factor above 0), and the stereo parameters' formulas.
#include <gtest/gtest.h>

#include <cstring>
#include <wx/artprov.h>

#include "app/orvex_viewerFrame.h"
#include "../app/FrameDriver.h"
#include "model/CConfiguration.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLStereoCamera.h"
#include "PaneTestSupport.h"
#include "model/WxUtf8.h"

using namespace panetest;

namespace
{
class DisplayBarsTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        start();
        canvas = frame->Canvas();
        ASSERT_TRUE(canvas->isGLReady());
    }
    std::vector<COGLCamera>& cameras() { return canvas->getCameras(); }
    COGLCamera& active() { return *canvas->getActiveCamera(); }
    std::string text(const wxTextCtrl* field) { return toUtf8(field->GetValue()); }
    void expectExaggeration(float value)
    {
        for (const COGLCamera& camera : cameras())
            EXPECT_FLOAT_EQ(camera.exaggeration, value) << camera.name;
    }

    CBasicOpenGLWindow* canvas = nullptr;
};
} // namespace

TEST_F(DisplayBarsTest, BarsAreDockedAtTheBottomAndWired)
{
    struct Bar
    {
        const char* name;
        wxWindow* window;
        const char* caption;
    };
    for (const Bar& bar : {Bar{"PaneName", drive(frame).clippingPanel(), "Clipping"},
                           Bar{"ExploToolbar", drive(frame).explosionPanel(), "Set vertical explosion"},
                           Bar{"VertExaggPane", drive(frame).scalePanel(), "Set exaggeration"},
                           Bar{"StereoSettToolbar", drive(frame).stereoPanel(), "Set stereo parameter"}})
    {
        SCOPED_TRACE(bar.name);
        wxAuiPaneInfo& info = pane(bar.name);
        EXPECT_EQ(info.window, bar.window);
        EXPECT_EQ(info.caption, toWx(bar.caption));
        EXPECT_EQ(info.dock_direction, wxAUI_DOCK_BOTTOM);
        EXPECT_TRUE(info.IsShown());
    }
    EXPECT_EQ(drive(frame).clippingPanel()->m_canvas, canvas);
    EXPECT_EQ(drive(frame).explosionPanel()->m_canvas, canvas);
    EXPECT_EQ(drive(frame).scalePanel()->m_canvas, canvas);
    EXPECT_EQ(drive(frame).stereoPanel()->m_stereoCamera, canvas->getStereoCamera());
}

// The stereo bar's tick button shows the toolkit's stock tick mark from the
// start (the start-up gives it after the 3D view's first frame, before the
// window is painted), and the bar is laid out for it: the button and the
// bar each have at least the room they ask for.
TEST_F(DisplayBarsTest, StereoTickShowsTheStockPictureWithRoomForIt)
{
    CStereoSettingsPanel* stereo = drive(frame).stereoPanel();
    const wxImage shown = stereo->m_tickButt->GetBitmapLabel().ConvertToImage();
    const wxImage stock = wxArtProvider::GetBitmap(toWx(wxART_TICK_MARK), toWx(wxART_BUTTON)).ConvertToImage();
    ASSERT_TRUE(stock.IsOk());
    ASSERT_EQ(shown.GetSize(), stock.GetSize());
    EXPECT_EQ(0, std::memcmp(shown.GetData(), stock.GetData(), size_t(stock.GetWidth()) * stock.GetHeight() * 3));
    ASSERT_TRUE(pumpUntil([&] { return stereo->GetSize().x >= stereo->GetBestSize().x; }, 3000));
    EXPECT_GE(stereo->m_tickButt->GetSize().x, stereo->m_tickButt->GetBestSize().x);
    EXPECT_GE(stereo->GetSize().y, stereo->GetBestSize().y);
    EXPECT_FALSE(stereo->ShowTickPicture()) << "the picture is given once";
}

TEST_F(DisplayBarsTest, ClippingSliderIsTheNearFractionTimes10000)
{
    CClippingPanel* clip = drive(frame).clippingPanel();
    // A new camera's fraction 0.01 is the leftmost position.
    EXPECT_FLOAT_EQ(active().nearFraction, 0.01f);
    EXPECT_EQ(clip->m_slider->GetValue(), 100);
    EXPECT_EQ(clip->m_slider->GetMin(), 100);
    EXPECT_EQ(clip->m_slider->GetMax(), 10000);

    frame->SetModified(false);
    slide(clip->m_slider, 5000);
    EXPECT_FLOAT_EQ(active().nearFraction, 0.5f);
    EXPECT_FALSE(frame->Project().modified) << "clipping is not part of the project";

    // Another camera shows its own fraction; coming back shows 5000 again.
    choose(drive(frame).cameraChoice(), 1);
    EXPECT_EQ(clip->m_slider->GetValue(), 100);
    choose(drive(frame).cameraChoice(), 0);
    EXPECT_EQ(clip->m_slider->GetValue(), 5000);

    // Fractions set by other means, kept within the slider's range.
    const struct
    {
        float fraction;
        int position;
    } cases[] = {{2.0f, 10000}, {0.001f, 100}, {0.1234f, 1234}, {0.25004f, 2500}, {1.0f, 10000}, {-1.0f, 100}};
    for (const auto& c : cases)
    {
        active().nearFraction = c.fraction;
        clip->UpdateFromCamera();
        EXPECT_EQ(clip->m_slider->GetValue(), c.position) << c.fraction;
    }
    EXPECT_EQ(CClippingPanel::PositionOfFraction(std::nanf("")), 100);
}

TEST_F(DisplayBarsTest, ExplosionSliderShiftsLayersByTheirLevelAndMarksTheProject)
{
    ASSERT_EQ(frame->Project().importMesh(toWx(std::string(ORVEX_TEST_DATA_DIR) + "/tsurf/three_side_by_side.ts"), false, false), 0);
    CTriangleMesh* mesh = frame->Project().objects.meshes.at(0);
    ASSERT_GE(mesh->layers.size(), 2u);
    CTriangleLayer* raised = mesh->layers[1];
    raised->explosionLevel = 2;
    frame->Configuration()->exploVal = 10.0;
    frame->SetModified(false);
    ASSERT_EQ(frame->GetTitle().Find('*'), wxNOT_FOUND);

    CExplosionPanel* explosion = drive(frame).explosionPanel();
    EXPECT_EQ(explosion->m_slider->GetValue(), 0);
    EXPECT_EQ(explosion->m_slider->GetMax(), 100);
    slide(explosion->m_slider, 30);
    EXPECT_FLOAT_EQ(canvas->explosionValue, 300.0f);
    EXPECT_DOUBLE_EQ(raised->boundingBox.getVerticalOffset(), 600.0);
    EXPECT_DOUBLE_EQ(mesh->layers[0]->boundingBox.getVerticalOffset(), 0.0);
    EXPECT_TRUE(frame->Project().modified);
    EXPECT_NE(frame->GetTitle().Find('*'), wxNOT_FOUND);

    // Nothing from outside moves the slider.
    drive(frame).clippingPanel()->UpdateFromCamera();
    canvas->setExplosionFromSlider(5);
    EXPECT_EQ(explosion->m_slider->GetValue(), 30);
}

TEST_F(DisplayBarsTest, ExaggerationBySliderAndByText)
{
    CScalePanel* scale = drive(frame).scalePanel();
    EXPECT_EQ(text(scale->m_valueText), "1.00");
    EXPECT_EQ(scale->m_slider->GetValue(), 1);
    frame->SetModified(false);

    slide(scale->m_slider, 5);
    EXPECT_EQ(text(scale->m_valueText), "5.00");
    expectExaggeration(5.0f);

    // Every keystroke that reads as a factor applies at once.
    scale->m_valueText->ChangeValue(wxEmptyString);
    scale->m_valueText->SetValue(wxS("2"));
    expectExaggeration(2.0f);
    scale->m_valueText->SetValue(wxS("2."));
    expectExaggeration(2.0f);
    scale->m_valueText->SetValue(wxS("2.5"));
    expectExaggeration(2.5f);
    EXPECT_EQ(scale->m_slider->GetValue(), 2);

    typeChars(scale->m_valueText, "150");
    expectExaggeration(150.0f);
    EXPECT_EQ(scale->m_slider->GetValue(), 100);
    EXPECT_FALSE(frame->Project().modified) << "exaggeration is not marked as a change";

    // A factor set elsewhere (a loaded project) is shown and applied.
    canvas->setVerticalExaggeration(3.5f, true);
    EXPECT_EQ(text(scale->m_valueText), "3.50");
    EXPECT_EQ(scale->m_slider->GetValue(), 3);
    expectExaggeration(3.5f);
}

TEST_F(DisplayBarsTest, ExaggerationTextWithoutAFactorAboveZeroChangesNothing)
{
    CScalePanel* scale = drive(frame).scalePanel();
    typeChars(scale->m_valueText, "4");
    for (const char* typed : {"", "-", "+", "0", "0.00", "-3", "-0.5", "e", ".", "1e999"})
    {
        scale->m_valueText->SetValue(toWx(typed));
        expectExaggeration(4.0f);
        EXPECT_EQ(scale->m_slider->GetValue(), 4) << typed;
    }
    // A factor below 1 applies; the slider rests at its minimum.
    scale->m_valueText->SetValue(wxS("0.25"));
    expectExaggeration(0.25f);
    EXPECT_EQ(scale->m_slider->GetValue(), 1);
}

TEST_F(DisplayBarsTest, StereoParametersFollowTheirFormulas)
{
    CStereoSettingsPanel* stereo = drive(frame).stereoPanel();
    COGLStereoCamera* camera = canvas->getStereoCamera();
    ASSERT_NE(camera, nullptr);
    frame->SetModified(false);
    // Before any anaglyph camera the stereo camera spans its defaults.
    EXPECT_DOUBLE_EQ(CStereoSettingsPanel::Depth(*camera), 10000.0 - 100.0);
    EXPECT_EQ(text(stereo->m_convText), "50.00");
    EXPECT_EQ(stereo->m_distSlider->GetValue(), 100);
    EXPECT_EQ(stereo->m_eyeSepSlider->GetValue(), 1);
    EXPECT_DOUBLE_EQ(camera->separation, 100.0) << "loading does not touch the separation";

    // Eye separation: p / 50000 x N.
    slide(stereo->m_eyeSepSlider, 0);
    EXPECT_DOUBLE_EQ(camera->separation, 0.0);
    slide(stereo->m_eyeSepSlider, 1000);
    EXPECT_DOUBLE_EQ(camera->separation, 1.0);
    EXPECT_DOUBLE_EQ(camera->convergence, 50.0);

    // A camera with a depth range: D = far - near.
    camera->near = 20.0f;
    camera->far = 820.0f;
    const struct
    {
        int position;
        double convergence;
        const char* shown;
    } distances[] = {{1, 8.0, "8.00"}, {200, 1600.0, "1600.00"}, {100, 800.0, "800.00"}, {33, 264.0, "264.00"}};
    for (const auto& d : distances)
    {
        slide(stereo->m_distSlider, d.position);
        EXPECT_DOUBLE_EQ(camera->convergence, d.convergence) << d.position;
        EXPECT_EQ(text(stereo->m_convText), d.shown);
    }
    EXPECT_DOUBLE_EQ(camera->separation, 1.0) << "the separation is not recomputed";
    // The separation reads the field as it is shown.
    slide(stereo->m_eyeSepSlider, 500);
    EXPECT_DOUBLE_EQ(camera->separation, 500.0 / 50000.0 * 264.0);

    // Typing sets the convergence with every keystroke; the sliders stay.
    typeChars(stereo->m_convText, "12.5abc");
    EXPECT_DOUBLE_EQ(camera->convergence, 12.5);
    EXPECT_EQ(stereo->m_distSlider->GetValue(), 33);
    EXPECT_EQ(stereo->m_eyeSepSlider->GetValue(), 500);
    // A field without a number keeps both values.
    stereo->m_convText->SetValue(wxS(""));
    stereo->m_convText->SetValue(wxS("-"));
    EXPECT_DOUBLE_EQ(camera->convergence, 12.5);
    slide(stereo->m_eyeSepSlider, 600);
    EXPECT_DOUBLE_EQ(camera->separation, 500.0 / 50000.0 * 264.0);

    // The tick button confirms the field: C = N, shown with two decimals,
    // and the distance slider where C lies within D (kept to 1..200); a
    // field without a number shows the convergence in use again.
    const struct
    {
        const char* typed;
        double convergence;
        const char* shown;
        int position;
    } ticks[] = {{"-", 12.5, "12.50", 2},
                 {"300", 300.0, "300.00", 38},
                 {"5000 m", 5000.0, "5000.00", 200},
                 {"0.5", 0.5, "0.50", 1}};
    for (const auto& t : ticks)
    {
        typeChars(stereo->m_convText, t.typed);
        click(stereo->m_tickButt);
        EXPECT_DOUBLE_EQ(camera->convergence, t.convergence) << t.typed;
        EXPECT_EQ(text(stereo->m_convText), t.shown);
        EXPECT_EQ(stereo->m_distSlider->GetValue(), t.position) << t.typed;
    }
    EXPECT_DOUBLE_EQ(camera->separation, 500.0 / 50000.0 * 264.0) << "the tick does not recompute the separation";
    EXPECT_FALSE(frame->Project().modified) << "stereo settings are not marked as a change";
}
