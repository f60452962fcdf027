// A journey through the real main window, started with nothing built: a
// camera made in the "Edit camera" pane after a save made while the pane
// stayed open is a change the title shows and Quit asks about; so is a
// change of it in the pane, also one refused half way. Answering Quit's
// question with Yes keeps the camera for the next run.
#include "JourneyFixture.h"

#include <string>
#include <vector>

#include "../support/ModalAnswerer.h"
#include "panes/CCreateCamPanel.h"
#include "view3d/COGLCamera.h"
#include "model/WxUtf8.h"

namespace
{
using F = orvex_viewerFrame;

class CameraJourney : public JourneyTest
{
protected:
    void pressButton(wxButton* button) { press(button, button->GetId()); }
    // The names in the camera choice of the camera toolbar.
    std::vector<std::string> cameraNames()
    {
        std::vector<std::string> names;
        wxChoice* choice = drive(frame).cameraChoice();
        for (unsigned i = 0; choice && i < choice->GetCount(); ++i)
            names.push_back(toUtf8(choice->GetString(i)));
        return names;
    }
};
} // namespace

TEST_F(CameraJourney, ACreatedOrChangedCameraIsAChangeQuitAsksAbout)
{
    ASSERT_EQ(importFile(writeSurface("site.ts", tsurfObject("ground", "0.5 0.5 0.5 1", 10))), 0);
    const wxString path = dir.path() + wxS("view.orvw");
    ASSERT_EQ(saveAs(path), wxS("view - Orvex"));

    // Create new camera; the user saves while the pane is open, then
    // creates the camera.
    command(F::ID_CREATECAMERATOOL);
    auto* pane = find<CCreateCamPanel>();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->IsCreateMode());
    command(F::ID_SAVEPROJECTITEM);
    ASSERT_EQ(frame->GetTitle(), wxS("view - Orvex"));
    pane->m_nameText->ChangeValue(wxS("overview"));
    pane->m_zoomText->ChangeValue(wxS("2"));
    {
        ModalAnswerer refusals;
        pressButton(pane->m_okButt);
        EXPECT_TRUE(refusals.seen().empty());
    }
    ASSERT_FALSE(pane->IsCreateMode());
    ASSERT_EQ(cameraNames().back(), "overview");
    EXPECT_EQ(frame->GetTitle(), wxS("view* - Orvex"));

    // Saved, then changed in the pane.
    command(F::ID_SAVEPROJECTITEM);
    ASSERT_EQ(frame->GetTitle(), wxS("view - Orvex"));
    pane->m_zoomText->ChangeValue(wxS("3"));
    pressButton(pane->m_okButt);
    EXPECT_EQ(frame->GetTitle(), wxS("view* - Orvex"));

    // Saved, then a change refused half way: the new name was taken before
    // the zoom was found wanting, and stays.
    command(F::ID_SAVEPROJECTITEM);
    ASSERT_EQ(frame->GetTitle(), wxS("view - Orvex"));
    pane->m_nameText->ChangeValue(wxS("overview 2"));
    pane->m_zoomText->ChangeValue(wxS(""));
    {
        ModalAnswerer refusals(wxID_OK);
        pressButton(pane->m_okButt);
        ASSERT_EQ(refusals.seen().size(), 1u);
        EXPECT_EQ(refusals.seen()[0].message, "Zoom-factor to small.");
    }
    EXPECT_EQ(frame->GetTitle(), wxS("view* - Orvex"));

    // Quit asks; Yes saves before the window goes.
    {
        ModalAnswerer answers(wxID_YES);
        wxWeakRef<wxFrame> alive(frame);
        command(F::ID_QUITITEM);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].message, "The project \"view\" has unsaved changes. Save them first?");
        ASSERT_TRUE(pumpUntil([&] { return !alive; }, 3000));
        frame = nullptr;
    }
    ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
    panel = drive(frame).objectPanel();
    tree = panel->m_objTree;
    pumpPending();
    openThroughMenu(path);
    ASSERT_EQ(frame->GetTitle(), wxS("view - Orvex"));
    EXPECT_EQ(cameraNames().back(), "overview 2");
    const COGLCamera* active = canvas()->getActiveCamera();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->name, wxS("overview 2"));
    EXPECT_FLOAT_EQ(active->zoom, 3.0f);
}

// A saved project that holds no surface, only the cameras: a camera made
// after the save is still a change Quit asks about.
TEST_F(CameraJourney, QuitAsksAboutACameraInASavedProjectWithoutSurfaces)
{
    command(F::ID_CREATECAMERATOOL);
    auto* pane = find<CCreateCamPanel>();
    ASSERT_NE(pane, nullptr);

    const wxString path = dir.path() + wxS("views only.orvw");
    ASSERT_EQ(saveAs(path), wxS("views only - Orvex"));
    pane->m_nameText->ChangeValue(wxS("overview"));
    pane->m_zoomText->ChangeValue(wxS("2"));
    pressButton(pane->m_okButt);
    ASSERT_EQ(cameraNames().back(), "overview");
    EXPECT_EQ(frame->GetTitle(), wxS("views only* - Orvex"));

    // Cancel keeps the window and the camera.
    ModalAnswerer answers(wxID_CANCEL);
    command(F::ID_QUITITEM);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].message, "The project \"views only\" has unsaved changes. Save them first?");
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(cameraNames().back(), "overview");
}
