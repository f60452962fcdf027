// When the 3D view draws in the running program: never while nothing
// happens; once for a burst of commands, a change of the scene or a resize;
// and the borehole and section viewers ask it for a frame instead of drawing
// it themselves, so a project with many of them opens without a frame each.
#include "BoreholeAppFixture.h"

#include "view3d/CBasicOpenGLWindow.h"
#include "views/CCreateCrossSectionPanel.h"

namespace
{
class RedrawTest : public BoreholeAppTest
{
protected:
    void SetUp() override
    {
        BoreholeAppTest::SetUp();
        // Seen before the view's own handler, which draws for it.
        canvas()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
    }
    CBasicOpenGLWindow* canvas() { return frame->Canvas(); }
    unsigned long frames() { return canvas()->getFrameCount(); }
    // Waits until the requested frame is drawn.
    void settle() { ASSERT_TRUE(pumpUntil([&] { return !canvas()->isRedrawPending(); }, 3000)); }
    // What the view did while the loop ran for a while with nothing to do.
    struct Idle
    {
        unsigned long frames = 0;
        unsigned long paints = 0;
    };
    Idle idle(int ms)
    {
        const unsigned long framesBefore = frames();
        const unsigned long paintsBefore = paints;
        pumpUntil([] { return false; }, ms);
        return {frames() - framesBefore, paints - paintsBefore};
    }
    // An idle window draws no frame of its own and is asked to paint a few
    // times at most (the window system repaints at times of its own after
    // the window was shown or laid out anew, and each such paint may draw
    // one frame). A frame that asks for a paint whose drawing asks again
    // never stops, and shows here as many paints and as many frames.
    void expectIdle(int ms)
    {
        const Idle seen = idle(ms);
        EXPECT_LE(seen.paints, kFewPaints) << "paints of an idle window over " << ms << " ms";
        EXPECT_LE(seen.frames, seen.paints) << "frames drawn over " << ms << " ms with no paint asking for them";
    }
    static constexpr unsigned long kFewPaints = 3;
    unsigned long paints = 0;
    void tool(long id)
    {
        wxCommandEvent ev(wxEVT_TOOL, id);
        frame->ProcessWindowEvent(ev);
    }
};
} // namespace

TEST_F(RedrawTest, IdleWindowDrawsNothingAndEachChangeDrawsOnce)
{
    settle();
    expectIdle(300);

    // Three commands before the loop idles: one frame, in the last mode.
    unsigned long before = frames();
    tool(orvex_viewerFrame::ID_LINESTOOL);
    tool(orvex_viewerFrame::ID_POINTSTOOL);
    tool(orvex_viewerFrame::ID_FACESTOOL);
    EXPECT_EQ(frames(), before);
    EXPECT_TRUE(canvas()->isRedrawPending());
    settle();
    EXPECT_EQ(frames(), before + 1);
    EXPECT_EQ(canvas()->renderMode, CBasicOpenGLWindow::RENDER_FACES);
    expectIdle(200);

    // A new surface, imported outside any event.
    before = frames();
    importHorizons();
    settle();
    EXPECT_GT(frames(), before);
    expectIdle(200);

    // A resize of the window.
    before = frames();
    const wxSize size = frame->GetSize();
    frame->SetSize(size.GetWidth() - 60, size.GetHeight() - 40);
    ASSERT_TRUE(pumpUntil([&] { return frames() > before; }, 3000));
    expectIdle(200);

    // Dragging in the view moves the camera and draws.
    before = frames();
    wxMouseEvent drag(wxEVT_MOTION);
    drag.m_leftDown = true;
    drag.m_x = 40;
    drag.m_y = 40;
    canvas()->setMouseMode(1);
    canvas()->GetEventHandler()->ProcessEvent(drag);
    settle();
    EXPECT_EQ(frames(), before + 1);
    // Hovering draws nothing.
    wxMouseEvent hover(wxEVT_MOTION);
    hover.m_x = 50;
    hover.m_y = 50;
    canvas()->GetEventHandler()->ProcessEvent(hover);
    EXPECT_FALSE(canvas()->isRedrawPending());
}

TEST_F(RedrawTest, BoreholesAndSectionsShownInTheirViewersAskTheViewForOneFrame)
{
    importHorizons();
    settle();
    CCreateCrossSectionPanel* sectionPane = frame->CreateCrossSectionPanel();
    for (int i = 0; i < 3; ++i)
    {
        const unsigned long before = frames();
        pane->SetCreateMode();
        const std::string name = "bh" + std::to_string(i);
        fill({name.c_str(), "120", std::to_string(110 + 30 * i).c_str(), "0.0", "90.0", "100"});
        wxCommandEvent ev(wxEVT_BUTTON, CCreateBoreholePanel::ID_BUTTON1);
        ev.SetEventObject(pane->m_okButt);
        pane->m_okButt->GetEventHandler()->ProcessEvent(ev);
        ASSERT_EQ(objects().getBoreholeCount(), i + 1);
        EXPECT_EQ(frames(), before) << "the new borehole drew the 3D view at once";
        EXPECT_TRUE(canvas()->isRedrawPending());
        settle();
    }
    for (int i = 0; i < 2; ++i)
    {
        const float z = static_cast<float>(frame->Project().referenceH - (130 + 40 * i));
        sectionPane->SetMode(false);
        sectionPane->m_nameText->SetValue(wxString::Format(wxS("cs%d"), i));
        sectionPane->AddPoint(glm::vec3(static_cast<float>(105 - frame->Project().referenceR), 0.0f, z), -1, false);
        sectionPane->AddPoint(glm::vec3(static_cast<float>(195 - frame->Project().referenceR), 0.0f, z), -1, false);
        const unsigned long before = frames();
        wxCommandEvent ev(wxEVT_BUTTON, CCreateCrossSectionPanel::ID_BUTTON1);
        sectionPane->ProcessWindowEvent(ev);
        ASSERT_EQ(objects().getCrossSectionCount(), i + 1);
        EXPECT_EQ(frames(), before) << "the new section drew the 3D view at once";
        settle();
    }
    const wxString path = dir.path() + wxS("many.orvw");
    ASSERT_TRUE(frame->Project().save(path));

    // Opening shows every borehole and section in its viewer; the 3D view
    // draws once afterwards.
    const unsigned long before = frames();
    frame->OpenProject(path);
    ASSERT_EQ(objects().getBoreholeCount(), 3);
    ASSERT_EQ(objects().getCrossSectionCount(), 2);
    EXPECT_EQ(frames(), before);
    settle();
    EXPECT_EQ(frames(), before + 1);
    expectIdle(200);
}
