// The "Render" pane of the main window: choosing the file, the size fields
// with and without a fixed ratio, refusing bad input and rendering the chosen
// camera into a PNG of the typed size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#include <wx/aui/aui.h>
#include <wx/filefn.h>
#include <wx/image.h>

#include "app/orvex_viewerApp.h"
#include "app/orvex_viewerFrame.h"
#include "model/CConfiguration.h"
#include "panes/CRenderOffscreenPanel.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "../app/AppTestSupport.h"
#include "../support/EventPump.h"
#include "../support/ModalAnswerer.h"
#include "../support/TestLog.h"
#include "PaneTestSupport.h"
#include "model/WxUtf8.h"

using panetest::click;
using panetest::tick;

namespace
{
// The pane's save dialog answered without the native dialog: OK with the set
// path, Cancel while it is empty.
struct FakeFileDialog : wxFileDialog
{
    explicit FakeFileDialog(wxWindow* parent) : wxFileDialog(parent) {}
    int ShowModal() override { return path.empty() ? wxID_CANCEL : wxID_OK; }
    wxString GetPath() const override { return path; }
    wxString path;
};

class RenderPaneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestLog::instance().clear();
        ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
        pane = frame->RenderPanel();
        ASSERT_NE(pane, nullptr);
        fileDialog = new FakeFileDialog(pane);
        pane->m_fileDialog = fileDialog;
        pumpPending();
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        pumpPending();
    }
    void chooseFile(const wxString& path)
    {
        fileDialog->path = path;
        click(pane->m_fileButt);
    }
    // Width and height as typed (with the change event, as typing gives).
    void type(wxTextCtrl* field, const wxString& text) { field->SetValue(text); }
    // Sizes set without any ratio handling.
    void setSize(const wxString& w, const wxString& h)
    {
        pane->m_widthText->ChangeValue(w);
        pane->m_heightText->ChangeValue(h);
    }

    TempProgramDir dir;
    orvex_viewerFrame* frame = nullptr;
    CRenderOffscreenPanel* pane = nullptr;
    FakeFileDialog* fileDialog = nullptr;
};

int countDifferent(const wxImage& img, unsigned char r, unsigned char g, unsigned char b, int tolerance)
{
    int n = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (std::abs(img.GetRed(x, y) - r) + std::abs(img.GetGreen(x, y) - g) +
                    std::abs(img.GetBlue(x, y) - b) > tolerance)
                ++n;
    return n;
}

TEST_F(RenderPaneTest, StartsWithDefaultsAndTheCanvasCameras)
{
    EXPECT_EQ(drive(frame).auiManager()->GetPane(pane).name, wxS("OffscreenRenderPane"));
    EXPECT_EQ(pane->m_canvas, frame->Canvas());
    EXPECT_EQ(pane->m_widthText->GetValue(), wxS("1024"));
    EXPECT_EQ(pane->m_heightText->GetValue(), wxS("1024"));
    EXPECT_TRUE(pane->m_ratioText->GetValue().empty());
    EXPECT_FALSE(pane->m_ratioText->IsEnabled());
    EXPECT_FALSE(pane->m_fixedRatioCheck->GetValue());
    EXPECT_FALSE(pane->m_transparentCheck->GetValue());
    EXPECT_TRUE(pane->m_fileText->GetValue().empty());

    const std::vector<std::string> names = frame->Canvas()->getCameraNames();
    ASSERT_GE(names.size(), 4u);
    ASSERT_EQ(pane->m_cameraChoice->GetCount(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(toUtf8(pane->m_cameraChoice->GetString(static_cast<unsigned>(i))), names[i]);
    EXPECT_EQ(pane->m_cameraChoice->GetSelection(), 0);

    // Refilling after a camera was added lists it too and selects the first.
    pane->m_cameraChoice->SetSelection(2);
    frame->Canvas()->getCameras().push_back(frame->Canvas()->getCameras().front());
    frame->Canvas()->getCameras().back().name = wxS("Extra");
    frame->Canvas()->selectCamera(0, false);
    pane->FillCameraChoice();
    ASSERT_EQ(pane->m_cameraChoice->GetCount(), names.size() + 1);
    EXPECT_EQ(pane->m_cameraChoice->GetString(static_cast<unsigned>(names.size())), wxS("Extra"));
    EXPECT_EQ(pane->m_cameraChoice->GetSelection(), 0);
}

TEST_F(RenderPaneTest, FileChoiceKeepsThePathOnCancel)
{
    const wxString path = dir.path() + wxS("view");
    chooseFile(path);
    EXPECT_EQ(pane->m_fileText->GetValue(), path); // no extension added
    chooseFile(wxEmptyString);                     // cancelled
    EXPECT_EQ(pane->m_fileText->GetValue(), path);
}

TEST_F(RenderPaneTest, BadInputIsRefusedWithoutWritingAFile)
{
    struct Case
    {
        bool file;
        const char* width;
        const char* height;
        const char* message;
    };
    const Case cases[] = {
        {false, "1024", "1024", "No output file specified."},
        {false, "", "", "No output file specified."}, // the path is checked first
        {true, "", "100", "Check output parameter."},
        {true, "100", "", "Check output parameter."},
        {true, "0", "100", "Check output parameter."},
        {true, "100", "-5", "Check output parameter."},
        {true, "+", "100", "Check output parameter."},
        {true, "100", "e5", "Check output parameter."},
        {true, ".9", "100", "Check output parameter."},
        {true, "99999999999", "100", "Check output parameter."},
    };
    const wxString path = dir.path() + wxS("refused.png");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        pane->m_fileText->ChangeValue(c.file ? path : wxString());
        setSize(toWx(c.width), toWx(c.height));
        TestLog::instance().clear();
        ModalAnswerer answers;
        click(pane->m_renderButt);
        EXPECT_TRUE(TestLog::instance().contains(c.message)) << TestLog::instance().dump();
        EXPECT_EQ(TestLog::instance().errorCount(), 1u);
        EXPECT_TRUE(answers.seen().empty());
        EXPECT_FALSE(wxFileExists(path));
        EXPECT_EQ(pane->m_widthText->GetValue(), toWx(c.width)); // no field changes
    }
}

TEST_F(RenderPaneTest, RendersTheChosenCameraAtTheTypedSize)
{
    CBasicOpenGLWindow* canvas = frame->Canvas();
    ASSERT_EQ(frame->Project().importMesh(toWx(std::string(ORVEX_TEST_DATA_DIR) + "/tsurf/opengeode_surf2d.ts"), true, true), 0);
    frame->Configuration()->bgColour = wxS("rgb(20,140,60)");
    canvas->updateColours();
    // The active camera looks elsewhere; the pane renders the one it names.
    ASSERT_TRUE(canvas->selectTopCamera(true));
    canvas->fitToScene(nullptr);
    const int top = canvas->getActiveCameraIndex();
    canvas->selectCamera(top == 0 ? 1 : 0, false);
    const COGLCamera* activeBefore = canvas->getActiveCamera();
    pane->m_cameraChoice->SetSelection(top);

    const wxString path = dir.path() + wxS("render.png");
    chooseFile(path);
    setSize(wxS("321"), wxS("123"));
    TestLog::instance().clear();
    click(pane->m_renderButt);
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
    EXPECT_EQ(canvas->getActiveCamera(), activeBefore);

    wxImage img;
    ASSERT_TRUE(img.LoadFile(path, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(img.GetWidth(), 321);
    EXPECT_EQ(img.GetHeight(), 123);
    EXPECT_NEAR(img.GetRed(0, 0), 20, 2);
    EXPECT_NEAR(img.GetGreen(0, 0), 140, 2);
    // The surface fills much of the middle.
    const wxImage middle = img.GetSubImage(wxRect(80, 30, 160, 60));
    EXPECT_GT(countDifferent(middle, 20, 140, 60, 40), 160 * 60 / 4);

    // A fraction is cut to its whole part; a transparent background has alpha 0.
    ASSERT_TRUE(wxRemoveFile(path));
    setSize(wxS("64.9"), wxS("48"));
    tick(pane->m_transparentCheck, true);
    click(pane->m_renderButt);
    ASSERT_TRUE(img.LoadFile(path, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(img.GetSize(), wxSize(64, 48));
    ASSERT_TRUE(img.HasAlpha());
    EXPECT_EQ(img.GetAlpha(0, 0), 0);
    EXPECT_GT(img.GetAlpha(32, 24), 0);
}

TEST_F(RenderPaneTest, ACameraListChangedSinceFillingNeverRendersTheWrongCamera)
{
    CBasicOpenGLWindow* canvas = frame->Canvas();
    const wxString path = dir.path() + wxS("stale.png");
    chooseFile(path);
    setSize(wxS("40"), wxS("30"));
    const int count = static_cast<int>(canvas->getCameras().size());
    const std::string last = canvas->getCameraNames().back();

    // The chosen camera moved to another place in the list: it is still the
    // one rendered, and the choice shows the list as it is now.
    pane->m_cameraChoice->SetSelection(count - 1);
    canvas->getCameras().insert(canvas->getCameras().begin(), canvas->getCameras().front());
    canvas->getCameras().front().name = wxS("Inserted");
    canvas->selectCamera(0, false);
    click(pane->m_renderButt);
    EXPECT_TRUE(wxFileExists(path)) << TestLog::instance().dump();
    ASSERT_EQ(static_cast<int>(pane->m_cameraChoice->GetCount()), count + 1);
    EXPECT_EQ(toUtf8(pane->m_cameraChoice->GetStringSelection()), last);

    // The chosen camera is deleted: the pane hears of it at once, so its
    // list drops the camera and never offers one that no longer exists.
    canvas->deleteCamera(count);
    EXPECT_EQ(static_cast<int>(pane->m_cameraChoice->GetCount()), count);
    EXPECT_EQ(pane->m_cameraChoice->FindString(toWx(last)), wxNOT_FOUND);
    const std::vector<std::string> names = canvas->getCameraNames();
    for (unsigned i = 0; i < pane->m_cameraChoice->GetCount(); ++i)
        EXPECT_EQ(toUtf8(pane->m_cameraChoice->GetString(i)), names[i]);
}

TEST_F(RenderPaneTest, FixedRatioKeepsTheFieldsInStep)
{
    setSize(wxS("1024"), wxS("768"));
    tick(pane->m_fixedRatioCheck, true);
    EXPECT_TRUE(pane->m_ratioText->IsEnabled());
    EXPECT_EQ(pane->m_ratioText->GetValue(), wxS("1.33"));
    type(pane->m_widthText, wxS("2048"));
    EXPECT_EQ(pane->m_heightText->GetValue(), wxS("1536"));
    type(pane->m_heightText, wxS("100"));
    EXPECT_EQ(pane->m_widthText->GetValue(), wxS("133"));
    // A typed decimal point disappears at once.
    type(pane->m_widthText, wxS("10."));
    EXPECT_EQ(pane->m_widthText->GetValue(), wxS("10"));
    EXPECT_EQ(pane->m_heightText->GetValue(), wxS("8"));
    // A field being cleared leaves the other as it is.
    type(pane->m_widthText, wxS(""));
    EXPECT_EQ(pane->m_widthText->GetValue(), wxS(""));
    EXPECT_EQ(pane->m_heightText->GetValue(), wxS("8"));

    // "Get window size" writes the canvas size and leaves the ratio alone.
    click(pane->m_windowSizeButt);
    EXPECT_EQ(pane->m_widthText->GetValue(), wxString::Format(wxS("%d"), frame->Canvas()->getCanvasWidth()));
    EXPECT_EQ(pane->m_heightText->GetValue(), wxString::Format(wxS("%d"), frame->Canvas()->getCanvasHeight()));
    EXPECT_EQ(pane->m_ratioText->GetValue(), wxS("1.33"));
    EXPECT_DOUBLE_EQ(pane->m_ratio, 1024.0 / 768.0);

    // Unticked: the ratio field is disabled but keeps its text, and the
    // fields are independent again.
    tick(pane->m_fixedRatioCheck, false);
    EXPECT_FALSE(pane->m_ratioText->IsEnabled());
    EXPECT_EQ(pane->m_ratioText->GetValue(), wxS("1.33"));
    setSize(wxS("500"), wxS("500"));
    type(pane->m_widthText, wxS("300.5"));
    EXPECT_EQ(pane->m_widthText->GetValue(), wxS("300.5"));
    EXPECT_EQ(pane->m_heightText->GetValue(), wxS("500"));

    // Ticking with a height of 0 keeps the last ratio.
    setSize(wxS("300"), wxS("0"));
    tick(pane->m_fixedRatioCheck, true);
    EXPECT_EQ(pane->m_ratioText->GetValue(), wxS("1.33"));
}
} // namespace
