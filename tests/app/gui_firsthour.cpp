// A new user's first hour in the real main window: a model in UTM
// coordinates, an anaglyph camera, boreholes in their viewer, fitting the
// view to a selection, rendering to a typed file, panes opening side by side
// and controls wide enough for what they show.
#include "BoreholeAppFixture.h"
#include "FloatingPaneChecks.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/choicdlg.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>

#include "../panes/PaneTestSupport.h"
#include "../support/CanvasTestFrame.h"
#include "exchange/dialogs/CImportDlg.h"
#include "model/CConfiguration.h"
#include "panes/CCoordSysGridPanel.h"
#include "panes/CCreateCamPanel.h"
#include "panes/CLightEditPanel.h"
#include "panes/CRenderOffscreenPanel.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "views/CCreateCrossSectionPanel.h"
#include "views/CBoreholeUnitInfoPanel.h"
#include "views/CManPosEntryDlg.h"
#include "model/WxUtf8.h"

using namespace panetest;

namespace
{
using F = orvex_viewerFrame;

// A flat square `size` metres wide with its south-west corner at (r, h), at
// elevation z, in one colour ("r g b a" from 0 to 1).
std::string square(const std::string& name, const char* colour, double r, double h, double size, double z)
{
    auto v = [&](int i, double x, double y) {
        return "VRTX " + std::to_string(i) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
               std::to_string(z) + "\n";
    };
    return "GOCAD TSurf 1\nHEADER {\nname:" + name + "\n*solid*color:" + colour + "\n}\nTFACE\n" + v(1, r, h) +
           v(2, r + size, h) + v(3, r + size, h + size) + v(4, r, h + size) + "TRGL 1 2 3\nTRGL 1 3 4\nEND\n";
}

// Pixels of an RGBA read-back (rows bottom first) for which `test` holds.
int countPixels(const std::vector<unsigned char>& px, const std::function<bool(int, int, int)>& test)
{
    int n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        if (test(px[i], px[i + 1], px[i + 2]))
            ++n;
    return n;
}

class FirstHourTest : public BoreholeAppTest
{
protected:
    void SetUp() override
    {
        BoreholeAppTest::SetUp();
        TestLog::instance().clear();
        canvas = frame->Canvas();
        ASSERT_TRUE(canvas->isGLReady());
    }
    void menu(long id)
    {
        wxCommandEvent ev(wxEVT_MENU, id);
        frame->ProcessWindowEvent(ev);
        pumpPending();
    }
    // A white ten-kilometre square in UTM coordinates, the view black.
    void importUtmSquare()
    {
        const wxString path = writeSurface("utm.ts", square("plain", "1 1 1 1", 3500000, 5500000, 10000, 0));
        ASSERT_EQ(frame->Project().importMesh(path, true, false), 0);
        frame->Configuration()->bgColour = wxS("rgb(0,0,0)");
        canvas->updateColours();
        pumpPending();
    }
    std::vector<unsigned char> frameBuffer()
    {
        canvas->render();
        return CanvasTestFrame::readBack(0, 0, canvas->getCanvasWidth(), canvas->getCanvasHeight());
    }
    wxAuiPaneInfo& pane(const char* name) { return drive(frame).auiManager()->GetPane(toWx(name)); }

    CBasicOpenGLWindow* canvas = nullptr;
};
} // namespace

TEST_F(FirstHourTest, AnaglyphCameraShowsTheModelToBothEyes)
{
    importUtmSquare();
    ASSERT_GT(canvas->getCanvasWidth(), canvas->getCanvasHeight());
    // A perspective camera south-west of the square and high above it,
    // looking at its centre, created through the camera pane.
    menu(F::ID_CREATECAMERATOOL);
    CCreateCamPanel* cam = frame->CreateCamPanel();
    ASSERT_TRUE(pane("CamEditPane").IsShown());
    choose(cam->m_projectionRadio, 1);
    tick(cam->m_anaglyphCheck, true);
    const char* eye[3] = {"3495000", "15000", "5490000"};
    const char* target[3] = {"3505000", "0", "5505000"};
    for (int i = 0; i < 3; ++i)
    {
        cam->m_position.text[i]->ChangeValue(toWx(eye[i]));
        cam->m_target.text[i]->ChangeValue(toWx(target[i]));
    }
    {
        ModalAnswerer answerer;
        click(cam->m_okButt);
        EXPECT_TRUE(answerer.seen().empty());
    }
    ASSERT_TRUE(canvas->getActiveCamera()->anaglyph);
    menu(F::ID_ZOOMALLTOOL);

    // The left eye gives the red channel, the right eye green and blue: on
    // the model's area both eyes see the white surface.
    const std::vector<unsigned char> px = frameBuffer();
    const int all = canvas->getCanvasWidth() * canvas->getCanvasHeight();
    EXPECT_GT(countPixels(px, [](int r, int, int) { return r > 60; }), all / 20);
    EXPECT_GT(countPixels(px, [](int, int g, int b) { return g > 60 && b > 60; }), all / 20);
    EXPECT_GT(countPixels(px, [](int r, int g, int) { return r > 60 && g > 60; }), all / 20);
}

TEST_F(FirstHourTest, BoreholeScaleLabelsStandApart)
{
    importHorizons();
    // A vertical borehole four kilometres deep, in a viewer 700 pixels high.
    CBorehole* borehole = create("deep", "150", "150", "4000");
    ASSERT_NE(borehole, nullptr);
    frame->ShowBoreholeView(true);
    pumpPending();
    const wxString file = dir.path() + wxS("deep.png");
    ASSERT_TRUE(viewer->GetCanvas()->renderToImage(300, 700, file, false));
    wxImage image(file, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    if (std::getenv("ORVEX_SAVE_IMAGES"))
        image.SaveFile(wxS("/tmp/firsthour_scale.png"), wxBITMAP_TYPE_PNG);
    const int w = image.GetWidth(), h = image.GetHeight();
    const wxColour bg(image.GetRed(1, 1), image.GetGreen(1, 1), image.GetBlue(1, 1));
    auto ink = [&](int x, int y) {
        return std::abs(image.GetRed(x, y) - bg.Red()) + std::abs(image.GetGreen(x, y) - bg.Green()) +
                   std::abs(image.GetBlue(x, y) - bg.Blue()) >
               150;
    };
    // The scale's axis: the left-half column inked over most of the height.
    int axis = -1;
    for (int x = 0; x < w / 2 && axis < 0; ++x)
    {
        int rows = 0;
        for (int y = 0; y < h; ++y)
            rows += ink(x, y) ? 1 : 0;
        if (rows > h / 2)
            axis = x;
    }
    ASSERT_GT(axis, 20) << "no scale axis found";
    // Left of it stand the labels: lines of text with blank rows between
    // them, not one black block.
    int inkedRows = 0, labels = 0;
    bool inLabel = false;
    for (int y = 0; y < h; ++y)
    {
        bool inked = false;
        for (int x = 0; x < axis - 1 && !inked; ++x)
            inked = ink(x, y);
        inkedRows += inked ? 1 : 0;
        if (inked && !inLabel)
            ++labels;
        inLabel = inked;
    }
    EXPECT_GE(labels, 4);
    EXPECT_LT(inkedRows, h / 2) << labels << " labels";
}

TEST_F(FirstHourTest, ZoomExtendSelectionFitsThePerspectiveCameraToTheSelection)
{
    // A small grid in UTM coordinates far off a big blue surface: fitting
    // the grid makes it fill the view.
    std::string grid = "ncols 5\nnrows 5\nxllcorner 3500000\nyllcorner 5500000\ncellsize 50\nNODATA_value -9999\n";
    for (int row = 0; row < 5; ++row)
        grid += "100 110 120 130 140\n";
    const wxString gridPath = dir.path() + wxS("small.asc");
    writeFile(gridPath, grid);
    ASSERT_EQ(frame->Project().importGrid(gridPath), 0);
    // A new grid takes a random colour; this one is light grey, so that
    // its pixels tell from the black background and the blue surface.
    frame->Project().objects.getGrid(0)->setColour(200, 200, 200);
    const wxString path = writeSurface("big.ts", square("big", "0 0 1 1", 3520000, 5520000, 5000, -500));
    ASSERT_EQ(frame->Project().importMesh(path, true, false), 0);
    frame->Configuration()->bgColour = wxS("rgb(0,0,0)");
    canvas->updateColours();
    ASSERT_EQ(canvas->getActiveCamera()->type, COGLCamera::Perspective);
    menu(F::ID_ZOOMALLTOOL);

    const std::vector<wxTreeItemId> objects = children(panel->GetStratumItem());
    ASSERT_EQ(objects.size(), 2u);
    select(objects[0]);
    ASSERT_EQ(tree->GetItemText(objects[0]), wxS("small"));
    menu(F::ID_ZOOMSELTOOL);
    // The grid's pixels (anything but the black background and the blue
    // surface) fill much of the view once the events the command raised are
    // handled (under load they may still be queued when the command returns).
    const int all = canvas->getCanvasWidth() * canvas->getCanvasHeight();
    auto gridPixels = [](const std::vector<unsigned char>& shot) {
        return countPixels(shot, [](int r, int g, int b) { return r + g + b > 90 && !(b > 2 * (r + g)); });
    };
    std::vector<unsigned char> px = frameBuffer();
    pumpUntil([&] { return gridPixels(px = frameBuffer()) > all / 5; }, 5000);
    if (std::getenv("ORVEX_SAVE_IMAGES"))
    {
        wxImage shot(canvas->getCanvasWidth(), canvas->getCanvasHeight());
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x)
            {
                const size_t i = (static_cast<size_t>(shot.GetHeight() - 1 - y) * shot.GetWidth() + x) * 4;
                shot.SetRGB(x, y, px[i], px[i + 1], px[i + 2]);
            }
        shot.SaveFile(wxS("/tmp/firsthour_zoomsel.png"), wxBITMAP_TYPE_PNG);
    }
    EXPECT_GT(gridPixels(px), all / 5);

    // A category item has no object of its own: the camera stays.
    const COGLCamera before = *canvas->getActiveCamera();
    select(panel->GetBoreholesItem());
    menu(F::ID_ZOOMSELTOOL);
    const COGLCamera& after = *canvas->getActiveCamera();
    EXPECT_EQ(after.eye, before.eye);
    EXPECT_EQ(after.target, before.target);
}

TEST_F(FirstHourTest, RenderPaneTakesATypedPathAndSaysTheFileWasWritten)
{
    importUtmSquare();
    menu(F::ID_RENDERTOOL);
    CRenderOffscreenPanel* render = frame->RenderPanel();
    ASSERT_TRUE(pane("OffscreenRenderPane").IsShown());
    const wxString path = dir.path() + wxS("typed.png");
    EXPECT_TRUE(render->m_fileText->IsEditable());
    typeChars(render->m_fileText, toUtf8(path));
    render->m_widthText->ChangeValue(wxS("64"));
    render->m_heightText->ChangeValue(wxS("48"));
    click(render->m_renderButt);
    EXPECT_EQ(TestLog::instance().errorCount(), 0u) << TestLog::instance().dump();
    wxImage image;
    ASSERT_TRUE(wxFileExists(path));
    ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(image.GetSize(), wxSize(64, 48));
    EXPECT_NE(frame->GetStatusBar()->GetStatusText().Find(path), wxNOT_FOUND)
        << frame->GetStatusBar()->GetStatusText();
}

TEST_F(FirstHourTest, PanesOpenSideBySideInsideTheView)
{
    struct Opened
    {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Opened> opened = {
        {"CamEditPane", [&] { menu(F::ID_CREATECAMERATOOL); }},
        {"LightEditPane", [&] { menu(F::ID_CREATELIGHTTOOL); }},
        {"PositionPane", [&] { menu(F::ID_CAMERAPOSITIONTOOL); }},
        {"BoreholeViewPane", [&] { frame->ShowBoreholeView(true); }},
    };
    // A window of the size a geologist works in.
    frame->SetSize(1240, 980);
    frame->Move(0, 0);
    pumpPending();
    const wxRect view = canvas->GetScreenRect();
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const wxRect client(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
    // The bars docked at the window's edges.
    std::vector<wxRect> bars;
    wxAuiPaneInfoArray& all = drive(frame).auiManager()->GetAllPanes();
    for (size_t i = 0; i < all.GetCount(); ++i)
        if (all[i].IsShown() && all[i].IsDocked() && all[i].IsToolbar())
            bars.push_back(all[i].window->GetScreenRect());
    std::vector<wxRect> rects;
    auto expectPlaced = [&](const wxRect& r) {
        // On the screen, below the menu bar; the first pane inside the
        // view. A pane that fits into the view covers no bar: where the
        // window has no free place left it covers other panes rather than
        // the bars.
        EXPECT_TRUE(screen.Contains(r));
        EXPECT_GE(r.GetTop(), client.GetTop());
        if (rects.empty())
        {
            EXPECT_TRUE(view.Contains(r));
        }
        if (r.width <= view.width && r.height <= view.height)
        {
            for (const wxRect& bar : bars)
            {
                EXPECT_FALSE(r.Intersects(bar)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
            }
        }
    };
    for (const Opened& o : opened)
    {
        SCOPED_TRACE(o.name);
        const std::vector<ShownPane> before = shownFloatingPanes(frame);
        o.open();
        wxAuiPaneInfo& info = pane(o.name);
        ASSERT_TRUE(info.IsShown());
        ASSERT_NE(info.frame, nullptr);
        pumpUntil([&] { return info.frame->IsShownOnScreen(); });
        const wxRect r = info.frame->GetScreenRect();
        expectPlaced(r);
        // Clear of the panes opened before while the screen has room for
        // that, and where it has none, every caption still in sight.
        expectOpenedWhereItHidesAndCoversLeast(frame, before);
        rects.push_back(r);
    }

    // The borehole viewer's information pane too.
    const std::vector<ShownPane> before = shownFloatingPanes(frame);
    viewer = frame->BoreholeView();
    viewer->ShowInfoPane(true);
    pumpPending();
    wxWindow* infoFrame = wxGetTopLevelParent(viewer->GetUnitInfoPanel());
    ASSERT_NE(infoFrame, nullptr);
    ASSERT_TRUE(infoFrame->IsShown());
    expectPlaced(infoFrame->GetScreenRect());
    expectOpenedWhereItHidesAndCoversLeast(frame, before);
    EXPECT_EQ(hiddenCaptions(shownFloatingPanes(frame)), std::vector<std::string>());
}

TEST_F(FirstHourTest, ControlsAreWideEnoughForWhatTheyShowAndBoxesCarryTheProgramsCaption)
{
    // Text that must fit in full into each control.
    auto fits = [](wxControl* c, const wxString& text) {
        return c->GetSize().x >= c->GetSizeFromTextSize(c->GetTextExtent(text).x).x;
    };
    menu(F::ID_COORDSYSSETTINGSTOOL);
    CCoordSysGridPanel* grid = frame->CoordSysGridPanel();
    ASSERT_TRUE(pane("CoordSysGridPane").IsShown());
    EXPECT_GE(grid->m_calculateButt->GetSize().x, grid->m_calculateButt->GetBestSize().x);
    for (wxTextCtrl* field : {grid->m_rMinText, grid->m_rMaxText, grid->m_hMinText, grid->m_hMaxText})
        EXPECT_TRUE(fits(field, wxS("5512345.67")))
            << field->GetSize().x << " < " << field->GetSizeFromTextSize(field->GetTextExtent(wxS("5512345.67")).x).x;

    menu(F::ID_CREATECAMERATOOL);
    EXPECT_TRUE(fits(frame->CreateCamPanel()->m_fovText, wxS("179.99")));
    menu(F::ID_CREATELIGHTTOOL);
    EXPECT_TRUE(fits(frame->LightEditPanel()->m_diffuseIntensityText, wxS("100.000")));
    EXPECT_TRUE(fits(frame->LightEditPanel()->m_ambientIntensityText, wxS("100.000")));

    // The coordinate dialog shows its whole title.
    CManPosEntryDlg coordinates(frame);
    EXPECT_GE(coordinates.GetSize().x, coordinates.GetTextExtent(coordinates.GetTitle()).x);
    EXPECT_TRUE(fits(coordinates.m_rText, wxS("5512345.67")));

    // The borehole choice of the cross-section pane lists every name.
    importHorizons();
    for (const char* name : {"first borehole", "second borehole", "third borehole"})
        ASSERT_NE(create(name), nullptr);
    frame->CreateCrossSectionPanel()->SetMode(false);
    int perPage = -1;
    {
        ModalAnswerer answerer(wxID_CANCEL);
        answerer.setHandler([&](wxDialog* dialog) {
            dialog->Show();
            pumpPending();
            for (wxWindow* child : dialog->GetChildren())
                if (auto* list = dynamic_cast<wxListBox*>(child))
                    pumpUntil([&] { return (perPage = list->GetCountPerPage()) >= 3; });
            dialog->Hide();
            return wxID_NONE;
        });
        click(frame->CreateCrossSectionPanel()->m_boreholeButt);
        ASSERT_EQ(answerer.seen().size(), 1u);
    }
    EXPECT_GE(perPage, 3);

    // A refused camera and the import dialog carry the program's caption.
    {
        ModalAnswerer answerer(wxID_CANCEL);
        menu(F::ID_IMPORTITEM);
        ASSERT_FALSE(answerer.seen().empty());
        EXPECT_EQ(answerer.seen()[0].title, "Orvex");
    }
    {
        ModalAnswerer answerer;
        menu(F::ID_CREATECAMERATOOL);
        CCreateCamPanel* cam = frame->CreateCamPanel();
        if (!pane("CamEditPane").IsShown())
            menu(F::ID_CREATECAMERATOOL);
        cam->m_position.text[0]->ChangeValue(wxS(""));
        click(cam->m_okButt);
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].message, "Wrong position coordinates.");
        EXPECT_EQ(answerer.seen()[0].title, "Orvex");
    }
}
