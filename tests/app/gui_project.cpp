// Project commands of the main window on a real canvas: save, open, save as,
// empty, import, the recent-file menus and the start dialog.
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <sstream>

#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/weakref.h>

#include "../model/TSurfFixtures.h"
#include "../support/EventPump.h"
#include "../support/ModalAnswerer.h"
#include "../support/TestLog.h"
#include "AppTestSupport.h"
#include "app/CStartDlg.h"

#include <gtk/gtk.h>
#include "app/orvex_viewerApp.h"
#include "app/orvex_viewerFrame.h"
#include "cleaning/dialogs/CCleanLogDlg.h"
#include "cleaning/dialogs/CCleanSelectionDlg.h"
#include "exchange/dialogs/CImportDlg.h"
#include "model/CConfiguration.h"
#include "model/CGrid.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "projectfile/CFileIO.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLLighting.h"
#include "view3d/CCoordSysGrid.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCrossSecViewWindow.h"
#include "model/WxUtf8.h"
// Last: the X11 headers define macros (None, Status) that clash with names above.
#include <gdk/gdkx.h>

namespace
{
// The document without the root's name and the docking layouts.
std::string comparable(std::string doc)
{
    // Cuts out only the value between the quotes, so name="first" becomes name="". The search text
    // is 15 characters long, which makes a + 15 the index of the first character of the name. The
    // document must contain the root element in this spelling.
    const size_t a = doc.find("<project name=\"");
    doc.erase(a + 15, doc.find('"', a + 15) - (a + 15));
    // Everything from the layouts to the end of the text is dropped, not only the layout element
    // itself. A document without layouts is kept whole, because substr takes npos as "to the end".
    const size_t p = doc.find("  <perspectives>");
    return doc.substr(0, p);
}

// Shows a window and waits until it is on screen, so that a later hide is
// not undone by the window system's late map.
// Waits until the X server has mapped the top-level window w and its map
// event is handled. GTK marks a widget mapped as soon as it asks for the map;
// the server's map notification comes later and marks the wx window shown
// again, so a Hide() before it arrives would be undone.
void waitMapped(wxWindow* w)
{
    // GTK has a window to return only once the widget is realised, so w must have been shown
    // before. The ASSERT leaves this helper alone; the calling test goes on after a failure here.
    GdkWindow* gdk = gtk_widget_get_window(w->GetHandle());
    ASSERT_NE(gdk, nullptr);
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(gdk));
    const ::Window xid = GDK_WINDOW_XID(gdk);
    // The server is asked again on each turn of the event pump until it answers. IsViewable is
    // stricter than "mapped": X reports it only when the ancestors of the window are mapped as
    // well, including a frame that a window manager put around it.
    EXPECT_TRUE(pumpUntil(
        [&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(display, xid, &attributes) != 0 && attributes.map_state == IsViewable;
        },
        10000));
    // The notification is queued by now (it precedes the reply above).
    pumpPending();
}

void showAndWait(wxWindow* w)
{
    w->Show();
    waitMapped(w);
}

// Each test drives one main window. SetUp only writes the surface file; the test calls start()
// itself, and from then on frame and canvas can be used. Commands go through the menu ids, message
// boxes are answered by a ModalAnswerer, and the save dialog is replaced by FakeFileDialog, so no
// test waits for a user.
class ProjectTest : public FrameFixture
{
protected:
    void SetUp() override { surface = toWx(tsurf_fixtures::writeFile("proj_two.ts", tsurf_fixtures::twoObjects(false))); }
    // The configuration file has to be in place before the base class starts the program, because
    // the start dialog is decided on there. With showStart set, no file is written and the program
    // starts from whatever the folder holds. Calling start() again in a test writes the file
    // again, so showSplash is back to 0.
    void start(bool showStart = false)
    {
        if (!showStart)
            writeFile(dir.configPath(), "[Layout]\nshowSplash=0\n");
        FrameFixture::start();
        canvas = dynamic_cast<CBasicOpenGLWindow*>(frame->Canvas());
        ASSERT_NE(canvas, nullptr);
    }
    // Returns the title because it tells how the save went: a finished save shows the new name
    // without a star, a failed one leaves the old title. The path stays in the fake dialog
    // afterwards, so a later command that asks for a file gets the same answer until a test
    // changes or clears it.
    wxString saveAs(const wxString& path)
    {
        fileDialog()->path = path;
        menu(orvex_viewerFrame::ID_SAVEPROJECTASITEM);
        return frame->GetTitle();
    }
    // The frame's save dialog answered without the native dialog.
    struct FakeFileDialog : wxFileDialog
    {
        explicit FakeFileDialog(wxWindow* parent) : wxFileDialog(parent) {}
        // The path alone decides the answer: an empty one stands for a user who cancels, any other
        // for one who confirms it. Neither case opens a native dialog, and a ModalAnswerer does
        // not count this dialog among those it has seen.
        int ShowModal() override { return path.empty() ? wxID_CANCEL : wxID_OK; }
        wxString GetPath() const override { return path; }
        wxString path;
    };
    // The dialog is made on first use and given to the frame before the command that needs it
    // runs. Tests must therefore set or clear the path through this method, not through m_fake,
    // which is null until then.
    FakeFileDialog* fileDialog()
    {
        if (!m_fake)
        {
            m_fake = new FakeFileDialog(frame);
            frame->SetSaveDialog(m_fake);
        }
        return m_fake;
    }
    // A child of the frame, deleted by wxWidgets together with it. After quit() this pointer has
    // to be set back to null before a new frame saves anything, or the new frame would be handed
    // no dialog of its own.
    FakeFileDialog* m_fake = nullptr;

    // A scene whose surface, cameras, lights and view were changed.
    void buildScene()
    {
        // The values set from here on differ from those the round-trip test puts in before it
        // opens the project again, for example a spacing of 50, 60, 70 against 100, 100, 100. A
        // value that the file loses therefore shows up as a difference.
        const wxString gridPath = dir.path() + wxS("heights.asc");
        writeFile(gridPath, "ncols 3\nnrows 3\nxllcorner 3456000\nyllcorner 5678000\ncellsize 10\n"
                            "NODATA_value -9999\n1 2 3\n4 5 6\n7 8 9\n");
        ASSERT_EQ(frame->ImportFile(gridPath, false, true), 0);
        CGrid* grid = frame->Project().objects.getGrid(0);
        // Renamed with a capital on purpose for the check: the name can be changed, while
        // nameInFile must still say "heights", after heights.asc.
        grid->name = "Heights";
        grid->setColour(12, 34, 56);
        grid->explPos = 4;
        grid->render = false;
        std::vector<ColourStop> stops(2);
        stops[0].colour = RampColour{0, 0, 255};
        // The two stops sit at the lowest and highest height of the file above, 1 and 9, and at
        // the ends 0 and 1 of the ramp. The gradient is built after the stops are accepted, since
        // it is derived from them.
        stops[0].value = 1.0;
        stops[0].position = 0;
        stops[1].colour = RampColour{255, 0, 0};
        stops[1].value = 9.0;
        stops[1].position = 1;
        ASSERT_TRUE(grid->colourRamp.setStops(stops));
        grid->colourRamp.createGradient();
        grid->presetID = 2;
        CCoordSysGrid* coords = canvas->getCoordSysGrid();
        ASSERT_NE(coords, nullptr);
        coords->setSpacing(50, 60, 70);
        // The order is xy, yz, xz, as getPlanePositions gives them back. Three different numbers
        // make a swapped pair visible.
        coords->setPlanePositions(2, 3, 1);
        coords->xzColour = wxColour(1, 2, 3);
        frame->Configuration()->fontCol = wxS("rgb(255, 128, 0)");
        frame->Configuration()->fontSize = 17;
        ASSERT_EQ(frame->ImportFile(surface, false, true), 0);
        CTriangleMesh* mesh = frame->Project().objects.getMesh(0);
        mesh->name = "Surfaces";
        mesh->layers[0]->name = "Upper";
        mesh->layers[0]->setColour(10, 200, 30);
        mesh->layers[1]->visible = false;
        mesh->layers[1]->explosionLevel = 3;
        canvas->renderMode = CBasicOpenGLWindow::RENDER_POINTS_LINES;
        // The active camera is index 2, while the edits below go to cameras 1 and 3, so the file
        // has to keep the values of cameras that are not in use too.
        canvas->selectCamera(2, true);
        canvas->setVerticalExaggeration(2.5f, true);
        canvas->getCameras()[1].zoom = 3.25f;
        canvas->getCameras()[3].name = wxS("side view");
        CLightSource& light = canvas->getLighting()->lights[0];
        light.name = "sun";
        light.position = glm::vec4(100.0f, 200.0f, 300.0f, 1.0f);
        light.active = false;
        CLightSource second(canvas);
        second.name = "fill";
        second.diffuseColour = glm::vec4(0.5f, 0.25f, 0.125f, 0.0f);
        // Added after the first light has been edited: growing a container can move its elements,
        // and the reference above points at one of them. The local object is copied and may go out
        // of scope.
        canvas->getLighting()->lights.push_back(second);
    }

    // Set by start() and owned by the frame. It is out of date after quit() until start() runs
    // again; starting the program by StartUp() directly does not refresh it.
    CBasicOpenGLWindow* canvas = nullptr;
    wxString surface;
};
} // namespace

TEST_F(ProjectTest, EmptyProjectOnTheCanvasWritesDefaultCamerasAndLight)
{
    start();
    const wxString path = dir.path() + wxS("empty.orvw");
    EXPECT_EQ(saveAs(path), wxS("empty - Orvex"));
    const std::string doc = readFile(path);
    // rfind with position 0 can match only at the very beginning, so this tests that the document
    // starts with the text, without searching the rest. The pieces below are looked for anywhere,
    // which leaves their order and the text between them free.
    EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project name=\"empty\" renderMode=\"3\">\n"
                        "  <revPosition r=\"0.000000\" h=\"0.000000\"/>\n  <cameras activeCamera=\"0\" "
                        "vertExagg=\"1.00\">\n    <camera name=\"perspective\" ID=\"400\" stereo=\"0\" fov=\"30.00\">",
                        0),
              0u)
        << doc;
    for (const char* piece : {"ID=\"100\" dir=\"1\"", "ID=\"200\" dir=\"1\"", "ID=\"300\" dir=\"1\"",
                              "<position x=\"0.00\" y=\"5000.00\" z=\"0.00\"/>", "<gizmos>\n    <grid_gizmo",
                              "  <perspectives>\n    <main data=\""})
        EXPECT_NE(doc.find(piece), std::string::npos) << piece;
    // Saving makes a folder next to the file, named after it without the extension, with both
    // subfolders even when the project holds no borehole and no section.
    EXPECT_TRUE(wxDirExists(dir.path() + wxS("empty/Boreholes")));
    EXPECT_TRUE(wxDirExists(dir.path() + wxS("empty/CrossSections")));
    EXPECT_EQ(frame->Configuration()->projectHistory.getFile(0), path);
}

// The scene goes through save, reset, open and a second save. Single values are checked after the
// open, and the comparison of both documents at the end catches what those checks leave out, such
// as a value that is written but not read.
TEST_F(ProjectTest, SceneSavesOpensAgainAndSavesTheSameDocument)
{
    start();
    buildScene();
    const wxString first = dir.path() + wxS("first.orvw");
    EXPECT_EQ(saveAs(first), wxS("first - Orvex"));
    EXPECT_FALSE(frame->Project().modified);
    const std::string doc1 = readFile(first);

    // Everything changes before the project comes back.
    canvas->initCameras();
    // These calls put other values in place of the saved ones, because emptying the project alone
    // might leave some of them standing, and an open that restores nothing would then go
    // unnoticed.
    canvas->setVerticalExaggeration(1.0f, true);
    canvas->renderMode = CBasicOpenGLWindow::RENDER_FACES;
    canvas->initLighting();
    canvas->getCoordSysGrid()->setSpacing(100, 100, 100);
    canvas->getCoordSysGrid()->setPlanePositions(0, 0, 0);
    canvas->getCoordSysGrid()->xzColour = *wxWHITE;
    frame->Configuration()->fontCol = wxS("rgb(0, 0, 0)");
    frame->Configuration()->fontSize = 10;
    {
        ModalAnswerer answers(wxID_YES);
        menu(orvex_viewerFrame::ID_EMPTYPROJECTITEM);
    }
    EXPECT_EQ(frame->Project().objects.getMeshCount(), 0);

    frame->OpenProject(first);
    EXPECT_EQ(frame->GetTitle(), wxS("first - Orvex"));
    ASSERT_EQ(frame->Project().objects.getMeshCount(), 1);
    const CTriangleMesh* mesh = frame->Project().objects.getMesh(0);
    EXPECT_EQ(mesh->name, "Surfaces");
    EXPECT_EQ(mesh->layers[0]->name, "Upper");
    EXPECT_EQ(mesh->layers[0]->colour[1], 200);
    EXPECT_FALSE(mesh->layers[1]->visible);
    EXPECT_EQ(mesh->layers[1]->explosionLevel, 3);
    EXPECT_EQ(canvas->renderMode, CBasicOpenGLWindow::RENDER_POINTS_LINES);
    EXPECT_EQ(canvas->getActiveCameraIndex(), 2);
    ASSERT_EQ(canvas->getCameras().size(), 4u);
    EXPECT_FLOAT_EQ(canvas->getVerticalExaggeration(), 2.5f);
    EXPECT_FLOAT_EQ(canvas->getCameras()[1].zoom, 3.25f);
    EXPECT_EQ(canvas->getCameras()[3].name, wxS("side view"));
    ASSERT_EQ(canvas->getLighting()->getLightCount(), 2);
    EXPECT_EQ(canvas->getLighting()->lights[0].name, "sun");
    EXPECT_FALSE(canvas->getLighting()->lights[0].active);
    EXPECT_EQ(canvas->getLighting()->lights[0].position, glm::vec4(100.0f, 200.0f, 300.0f, 1.0f));
    // Two values do not come back as they were set: 0.125 is kept with two decimals and reads
    // 0.13, and the alpha of 0 reads 1. The second save still gives the same document, since the
    // rounded value rounds to itself.
    EXPECT_EQ(canvas->getLighting()->lights[1].diffuseColour, glm::vec4(0.5f, 0.25f, 0.13f, 1.0f));
    EXPECT_EQ(frame->Configuration()->projectHistory.getFile(0), first);
    ASSERT_EQ(frame->Project().objects.getGridCount(), 1);
    const CGrid* grid = frame->Project().objects.getGrid(0);
    EXPECT_EQ(grid->name, "Heights");
    EXPECT_EQ(grid->nameInFile, "heights");
    EXPECT_EQ(grid->g, 34);
    EXPECT_EQ(grid->explPos, 4);
    EXPECT_FALSE(grid->render);
    EXPECT_EQ(grid->presetID, 2);
    ASSERT_EQ(grid->colourRamp.getStops().size(), 2u);
    EXPECT_EQ(grid->colourRamp.getStops()[1].colour, (RampColour{255, 0, 0}));
    EXPECT_EQ(grid->colourRamp.getStops()[1].position, 1);
    const CCoordSysGrid* coords = canvas->getCoordSysGrid();
    EXPECT_EQ(coords->getSpacingY(), 60);
    // Started at -1, which is none of the expected positions, so an output that is left unset
    // fails the check.
    int xy = -1, yz = -1, xz = -1;
    coords->getPlanePositions(xy, yz, xz);
    EXPECT_EQ(xy, 2);
    EXPECT_EQ(yz, 3);
    EXPECT_EQ(xz, 1);
    EXPECT_EQ(coords->xzColour, wxColour(1, 2, 3));
    EXPECT_EQ(frame->Configuration()->fontCol, wxS("rgb(255, 128, 0)"));
    EXPECT_EQ(frame->Configuration()->fontSize, 17);

    const wxString second = dir.path() + wxS("second.orvw");
    saveAs(second);
    // The two files carry the names "first" and "second" in their root, which comparable() removes
    // along with the layouts. The rest must match character for character.
    EXPECT_EQ(comparable(readFile(second)), comparable(doc1));
}

TEST_F(ProjectTest, UnreadableProjectsLeaveAnEmptyUntitledProject)
{
    start();
    // Three ways to fail: the first file in the loop is not written at all, this one leaves its
    // elements open, and the next is well-formed XML with the wrong root, since XML tells
    // "Project" from "project".
    writeFile(dir.path() + wxS("malformed.orvw"), "<project><meshes>");
    writeFile(dir.path() + wxS("wrongroot.orvw"), "<?xml version=\"1.0\"?><Project name=\"p\"/>");
    for (const char* name : {"missing.orvw", "malformed.orvw", "wrongroot.orvw"})
    {
        // Each round starts by putting a surface into the scene, so that an empty scene afterwards
        // is the work of the failed open and not left from the round before.
        ASSERT_EQ(frame->ImportFile(surface, false, true), 0);
        ModalAnswerer discard(wxID_NO);  // the unsaved import is given up
        frame->OpenProject(dir.path() + toWx(name));
        // One box in all: the question about the unsaved import. The failed open itself adds no
        // message box, and the path does not enter the history either.
        EXPECT_EQ(discard.seen().size(), 1u);
        EXPECT_EQ(frame->Project().objects.getMeshCount(), 0) << name;
        EXPECT_EQ(frame->GetTitle(), wxS("untitled - Orvex")) << name;
        EXPECT_EQ(frame->Configuration()->projectHistory.getCount(), 0u) << name;
        EXPECT_NE(canvas->getActiveCamera(), nullptr);
    }
}

TEST_F(ProjectTest, SaveOntoAFolderFailsAndKeepsStateAndTitle)
{
    start();
    ASSERT_EQ(frame->ImportFile(surface, false, true), 0);
    const wxString good = dir.path() + wxS("good.orvw");
    saveAs(good);
    frame->SetModified(true);
    // A folder of that name makes the write fail whatever the rights of the user running the test
    // are.
    ASSERT_TRUE(wxMkdir(dir.path() + wxS("taken.orvw")));
    {
        // The failure is shown with the path and the reason.
        ModalAnswerer answers(wxID_OK);
        // The star and the old name both stay: a failed save must neither clear the modified mark
        // nor take over the new path. Otherwise the plain Save below would go to the folder
        // instead of good.orvw.
        EXPECT_EQ(saveAs(dir.path() + wxS("taken.orvw")), wxS("good* - Orvex"));
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].title, "Error");
        EXPECT_EQ(answers.seen()[0].message, "The project could not be saved to \"" +
                                                 toUtf8((dir.path() + wxS("taken.orvw"))) +
                                                 "\": a folder stands at that path.");
    }
    EXPECT_EQ(frame->Project().path, toUtf8(good));
    EXPECT_EQ(frame->Configuration()->projectHistory.getCount(), 1u);

    // Save writes to the stored path without asking.
    ModalAnswerer answers(wxID_CANCEL);
    menu(orvex_viewerFrame::ID_SAVEPROJECTITEM);
    EXPECT_TRUE(answers.seen().empty());
    EXPECT_EQ(frame->GetTitle(), wxS("good - Orvex"));

    // A never-saved project with the dialog cancelled writes nothing.
    {
        ModalAnswerer yes(wxID_YES);
        menu(orvex_viewerFrame::ID_EMPTYPROJECTITEM);
    }
    // With an empty path the fake dialog cancels. The project has no stored path after Empty
    // project, so Save has to ask, and the cancelled answer leaves it untitled.
    fileDialog()->path.clear();
    menu(orvex_viewerFrame::ID_SAVEPROJECTITEM);
    EXPECT_EQ(frame->GetTitle(), wxS("untitled - Orvex"));
}

TEST_F(ProjectTest, SaveOverAProjectAnotherWindowSavedAsksBeforeOverwriting)
{
    start();
    ASSERT_EQ(frame->ImportFile(surface, false, true), 0);
    const wxString path = dir.path() + wxS("shared.orvw");
    saveAs(path);
    // Another window (here a project of its own) opens and saves the file.
    CProject other;
    // Linked without a window, since this project only has to read and write the file.
    CFileIO::linkProject(other, nullptr);
    ASSERT_TRUE(other.load(path));
    // An empty path means the path the project was loaded from. This save comes after the one made
    // by the frame, so the frame now finds a file on disk that is not the one it wrote.
    ASSERT_TRUE(other.save(wxString()));
    const std::string otherDoc = readFile(path);

    frame->SetModified(true);
    const std::string question = "The project file \"" + toUtf8(path) +
                                 "\" was changed on disk since it was opened or last saved here, perhaps by another "
                                 "window. Overwrite it with this project?";
    {
        ModalAnswerer no(wxID_NO);
        menu(orvex_viewerFrame::ID_SAVEPROJECTITEM);
        // Asked once; "No" writes nothing and shows no error.
        ASSERT_EQ(no.seen().size(), 1u);
        EXPECT_EQ(no.seen()[0].title, "Confirm");
        EXPECT_EQ(no.seen()[0].message, question);
        EXPECT_EQ(frame->GetTitle(), wxS("shared* - Orvex"));
    }
    // The document of the other project is still there byte for byte, so "No" stopped the save
    // before anything was written.
    EXPECT_EQ(readFile(path), otherDoc);
    {
        ModalAnswerer yes(wxID_YES);
        menu(orvex_viewerFrame::ID_SAVEPROJECTITEM);
        ASSERT_EQ(yes.seen().size(), 1u);
        EXPECT_EQ(yes.seen()[0].message, question);
        EXPECT_EQ(frame->GetTitle(), wxS("shared - Orvex"));
    }
    // Its own file now: the next save asks nothing.
    ModalAnswerer none(wxID_CANCEL);
    frame->SetModified(true);
    menu(orvex_viewerFrame::ID_SAVEPROJECTITEM);
    EXPECT_TRUE(none.seen().empty());
    EXPECT_EQ(frame->GetTitle(), wxS("shared - Orvex"));
}

TEST_F(ProjectTest, TitleShowsTheNameAsUtf8WhateverTheLocale)
{
    start();
    ModalAnswerer noBoxes(wxID_OK);
    EXPECT_EQ(toUtf8(saveAs(dir.path() + toWx("B\u00e4cken S\u00fcd.orvw"))),
              "B\u00e4cken S\u00fcd - Orvex");
    for (const auto& box : noBoxes.seen())
        ADD_FAILURE() << box.title << ": " << box.message;
    // The project's name is UTF-8 whatever the C library's character set.
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    frame->SetModified(true);
    const std::string title = toUtf8(frame->GetTitle());
    // Restored before the check, so that a failing check cannot leave the rest of the test program
    // in the "C" locale. The title was read above while that locale was still in force.
    std::setlocale(LC_CTYPE, before.c_str());
    EXPECT_EQ(title, "B\u00e4cken S\u00fcd* - Orvex");
}

TEST_F(ProjectTest, EmptyProjectAsksAndNoChangesNothing)
{
    start();
    ASSERT_EQ(frame->ImportFile(surface, false, true), 0);
    // Without changes the question about saving does not come, so the one box seen below is the
    // reset question, which is asked even for a saved or untouched project.
    frame->SetModified(false);
    {
        ModalAnswerer answers(wxID_NO);
        menu(orvex_viewerFrame::ID_EMPTYPROJECTITEM);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].title, "Confirm");
        EXPECT_EQ(answers.seen()[0].message, "Reset scene? All camera settings, surfaces etc. will be removed.");
    }
    EXPECT_EQ(frame->Project().objects.getMeshCount(), 1);
    // Opens the settings pane so that the end of the test can see it closed by the reset.
    menu(orvex_viewerFrame::ID_EDITSETTINGSITEM);
    ASSERT_TRUE(drive(frame).auiManager()->GetPane(wxS("SettingsPane")).IsShown());
    {
        ModalAnswerer answers(wxID_YES);
        menu(orvex_viewerFrame::ID_EMPTYPROJECTITEM);
    }
    EXPECT_EQ(frame->Project().objects.getMeshCount(), 0);
    EXPECT_EQ(frame->GetTitle(), wxS("untitled - Orvex"));
    EXPECT_FALSE(drive(frame).auiManager()->GetPane(wxS("SettingsPane")).IsShown());
}

// Two questions guard the scene, in this order: whether to save, asked only when the project is
// modified, and whether to reset, asked by Empty project only. The cases below go through Cancel,
// Yes with a cancelled save, Yes with a finished save, and No.
TEST_F(ProjectTest, UnsavedChangesAreAskedAboutBeforeTheSceneGoes)
{
    start();
    // Nothing to lose: no question.
    {
        ModalAnswerer answers(wxID_NO);
        menu(orvex_viewerFrame::ID_EMPTYPROJECTITEM);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].message, "Reset scene? All camera settings, surfaces etc. will be removed.");
    }
    ASSERT_EQ(frame->ImportFile(surface, false, true), 0);
    frame->SetModified(true);
    const std::string question = "The project \"untitled\" has unsaved changes. Save them first?";

    // Cancel keeps everything: the window stays, the scene too.
    {
        ModalAnswerer answers(wxID_CANCEL);
        // Close() returns false when the close handler vetoes, which is how Cancel reaches the
        // caller.
        EXPECT_FALSE(frame->Close());
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].title, "Confirm");
        EXPECT_EQ(answers.seen()[0].message, question);
        menu(orvex_viewerFrame::ID_EMPTYPROJECTITEM);
        // The file does not exist, yet the question comes first: the answer decides before the
        // path is even tried.
        frame->OpenProject(dir.path() + wxS("missing.orvw"));
        EXPECT_EQ(answers.seen().size(), 3u);  // one question each, nothing after it
    }
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->Project().objects.getMeshCount(), 1);

    // Yes with a save that does not happen (dialog cancelled) keeps it too.
    {
        ModalAnswerer answers(wxID_YES);
        fileDialog()->path.clear();
        menu(orvex_viewerFrame::ID_EMPTYPROJECTITEM);
        // Just the save question: since the save did not happen, the command stops before it gets
        // to the reset question.
        EXPECT_EQ(answers.seen().size(), 1u);
    }
    EXPECT_EQ(frame->Project().objects.getMeshCount(), 1);
    EXPECT_EQ(frame->GetTitle(), wxS("untitled* - Orvex"));

    // Yes saves, then the command goes on.
    const wxString saved = dir.path() + wxS("kept.orvw");
    {
        ModalAnswerer answers(wxID_YES);
        fileDialog()->path = saved;
        menu(orvex_viewerFrame::ID_EMPTYPROJECTITEM);
        // The save question and the reset question. The file dialog between them is the fake one
        // and is not counted.
        ASSERT_EQ(answers.seen().size(), 2u);
        EXPECT_EQ(answers.seen()[0].message, question);
        EXPECT_EQ(answers.seen()[1].message, "Reset scene? All camera settings, surfaces etc. will be removed.");
    }
    EXPECT_TRUE(wxFileName::FileExists(saved));
    EXPECT_EQ(frame->Project().objects.getMeshCount(), 0);

    // No goes on without saving: opening replaces the changed scene.
    const std::string savedText = readFile(saved);
    ASSERT_EQ(frame->ImportFile(surface, false, true), 0);
    frame->SetModified(true);
    {
        ModalAnswerer answers(wxID_NO);
        frame->OpenProject(saved);
        EXPECT_EQ(answers.seen().size(), 1u);
    }
    // One mesh, not two: the opened project replaces the imported surface instead of adding to it.
    // The file text compared below proves that "No" wrote nothing.
    EXPECT_EQ(frame->Project().objects.getMeshCount(), 1);
    EXPECT_EQ(frame->GetTitle(), wxS("kept - Orvex"));
    EXPECT_EQ(readFile(saved), savedText);
}

TEST_F(ProjectTest, ImportDialogFilesAreImportedUntilTheFirstFailure)
{
    start();
    const wxString bad = toWx(tsurf_fixtures::writeFile("proj_bad.ts", "not a surface"));
    // A readable surface placed after the bad file. Its absence from the scene and from the
    // history shows that the import stops at the first failure instead of skipping the bad file.
    const wxString third = toWx(tsurf_fixtures::writeFile("proj_third.ts", tsurf_fixtures::twoObjects(true)));
    frame->SetModified(false);
    ModalAnswerer answers;
    answers.setHandler([&](wxDialog* d) {
        auto* dlg = dynamic_cast<CImportDlg*>(d);
        // Other boxes that come up during the import get wxID_NONE; the handler acts on the import
        // dialog alone.
        if (!dlg)
            return static_cast<int>(wxID_NONE);
        wxArrayString files;
        files.Add(surface);
        files.Add(bad);
        files.Add(third);
        dlg->AddPaths(files);
        dlg->m_corrNormCheck->SetValue(false);
        return static_cast<int>(wxID_OK);
    });
    menu(orvex_viewerFrame::ID_IMPORTITEM);
    ASSERT_EQ(frame->Project().objects.getMeshCount(), 1);
    EXPECT_EQ(frame->Project().objects.getMesh(0)->filePath, toUtf8(surface));
    ASSERT_EQ(frame->Configuration()->importHistory.getCount(), 1u);
    EXPECT_EQ(frame->Configuration()->importHistory.getFile(0), surface);
    EXPECT_TRUE(frame->Configuration()->getImportFlags(0).flipYZ); // the disabled box still reports its tick
    EXPECT_FALSE(frame->Configuration()->getImportFlags(0).corrNorm);
    EXPECT_EQ(frame->GetTitle(), wxS("untitled* - Orvex"));

    // "Ok" with an empty list imports nothing and changes nothing.
    frame->SetModified(false);
    answers.setHandler([](wxDialog* d) { return dynamic_cast<CImportDlg*>(d) ? wxID_OK : wxID_NONE; });
    menu(orvex_viewerFrame::ID_IMPORTITEM);
    EXPECT_EQ(frame->Project().objects.getMeshCount(), 1);
    EXPECT_FALSE(frame->Project().modified);

    // Capitals and names without a dot are surfaces, not grids.
    EXPECT_EQ(frame->ImportFile(dir.path() + wxS("NOGRID.ASC"), false, true), -1);
    // The file was never written, so the import fails in any case; the log is what shows that the
    // name was not turned away as a grid.
    EXPECT_FALSE(TestLog::instance().contains("Grid files"));
}

// Cleaning and repairing > Mesh cleaning opens the selection dialog with the
// scene's surfaces and their layers; cleaning from it leaves the project
// unmodified.
TEST_F(ProjectTest, MeshCleaningMenuOpensTheSelectionDialog)
{
    start();
    ASSERT_EQ(frame->ImportFile(surface, false, true), 0);
    frame->SetModified(false);
    std::vector<std::string> labels;
    std::string log;
    ModalAnswerer answers;
    // Called once for each dialog, and nested here: the clean command sent from the selection
    // dialog opens the results dialog before ProcessWindowEvent returns, so the log is already
    // filled when the first call ends.
    answers.setHandler([&](wxDialog* d) {
        if (auto* dlg = dynamic_cast<CCleanSelectionDlg*>(d))
        {
            EXPECT_EQ(dlg->m_project, &frame->Project());
            wxTreeItemIdValue cookie;
            const wxTreeItemId mesh = dlg->m_objTree->GetFirstChild(dlg->m_root, cookie);
            labels.push_back(toUtf8(dlg->m_objTree->GetItemText(mesh)));
            // The cookie of the search for the mesh can be used again, since only the first child
            // of the root is wanted and that walk is not continued.
            for (wxTreeItemId c = dlg->m_objTree->GetFirstChild(mesh, cookie); c.IsOk();
                 c = dlg->m_objTree->GetNextChild(mesh, cookie))
                labels.push_back(toUtf8(dlg->m_objTree->GetItemText(c)));
            wxCommandEvent addAll(wxEVT_BUTTON, CCleanSelectionDlg::ID_ADDALLBUTT);
            dlg->ProcessWindowEvent(addAll);
            wxCommandEvent clean(wxEVT_BUTTON, CCleanSelectionDlg::ID_CLEANBUTT);
            dlg->ProcessWindowEvent(clean);
        }
        else if (auto* results = dynamic_cast<CCleanLogDlg*>(d))
            log = toUtf8(results->m_log);
        return static_cast<int>(wxID_CANCEL);
    });
    menu(orvex_viewerFrame::ID_MESHCLEANINGITEM);
    const CTriangleMesh* mesh = frame->Project().objects.getMesh(0);
    ASSERT_EQ(labels.size(), 1 + mesh->layers.size());
    EXPECT_EQ(labels[0], mesh->name);
    EXPECT_EQ(labels[1], mesh->layers[0]->name);
    // The log has 11 lines for each layer, so a surface of two layers gives 22 line ends. The
    // check after it pins the first of those lines to the first layer.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 11 * static_cast<long>(mesh->layers.size()));
    EXPECT_EQ(log.rfind("name: " + mesh->layers[0]->name + "\n", 0), 0u);
    EXPECT_FALSE(frame->Project().modified);
}

TEST_F(ProjectTest, RecentEntriesOpenAndImportAndMoveToTheFront)
{
    start();
    ASSERT_EQ(frame->ImportFile(surface, true, false), 0);
    const wxString a = dir.path() + wxS("a.orvw"), b = dir.path() + wxS("b.orvw");
    saveAs(a);
    saveAs(b);
    // Saving a and then b leaves the history as b, a. Index 1 is therefore a, and the menu id of
    // an entry is the base plus that index.
    ASSERT_EQ(frame->Configuration()->projectHistory.getFile(1), a);
    menu(CConfiguration::PROJECT_HISTORY_ID_BASE + 1);
    EXPECT_EQ(frame->GetTitle(), wxS("a - Orvex"));
    EXPECT_EQ(frame->Configuration()->projectHistory.getFile(0), a);
    EXPECT_EQ(frame->Project().objects.getMeshCount(), 1);

    // Cleared first, so that the star in the title at the end can come only from the import.
    frame->SetModified(false);
    menu(CConfiguration::IMPORT_HISTORY_ID_BASE);
    // The import adds to the open project, unlike the project entry above, which replaced it. The
    // new mesh is the second, at index 1, and takes the flip option stored with the history entry.
    ASSERT_EQ(frame->Project().objects.getMeshCount(), 2);
    EXPECT_TRUE(frame->Project().objects.getMesh(1)->flipYZ);
    EXPECT_EQ(frame->GetTitle(), wxS("a* - Orvex"));
}

TEST_F(ProjectTest, StartDialogListsHistoriesAndActsOnAClick)
{
    const wxString surfPath = surface;
    const wxString proj = dir.path() + wxS("start.orvw");
    {
        // A first run leaves a project and an import in the histories.
        start();
        ASSERT_EQ(frame->ImportFile(surfPath, true, false), 0);
        saveAs(proj);
        // Set before quit() so that the next start finds it in the stored settings; start() had
        // written 0 there.
        frame->Configuration()->showSplash = true;
        quit();
        m_fake = nullptr;
    }
    // StartUp() is called directly because start() would write showSplash=0 again and no dialog
    // would come up.
    ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
    pumpPending();
    CStartDlg* dlg = drive(frame).startDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->IsShown());
    // The click further down hides the dialog, and a map notification arriving after that would
    // show it again.
    waitMapped(dlg);
    ASSERT_EQ(dlg->m_projHistorySizer->GetItemCount(), 1u);
    ASSERT_EQ(dlg->m_importHistorySizer->GetItemCount(), 1u);
    // The cast picks the overload that takes an index: a plain 0 would also fit the overloads that
    // take a pointer.
    auto* projEntry = dynamic_cast<CStartFilePanel*>(dlg->m_projHistorySizer->GetItem(size_t(0))->GetWindow());
    auto* importEntry = dynamic_cast<CStartFilePanel*>(dlg->m_importHistorySizer->GetItem(size_t(0))->GetWindow());
    ASSERT_TRUE(projEntry && importEntry);
    EXPECT_EQ(projEntry->m_link->GetLabelText(), wxS("start"));
    EXPECT_EQ(projEntry->m_link->GetToolTipText(), proj);
    EXPECT_EQ(importEntry->m_historyKind, 1);

    // The about links show the shipped text and leave the dialog open.
    {
        ModalAnswerer answers(wxID_OK);
        wxHyperlinkEvent link(dlg->m_productLink, CStartDlg::ID_HYPERLINKCTRL1, wxS(""));
        dlg->m_productLink->GetEventHandler()->ProcessEvent(link);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_NE(answers.seen()[0].message.find("geological"), std::string::npos);
        EXPECT_TRUE(dlg->IsShown());
    }

    // The import entry: the options are those stored for its path now.
    frame->Configuration()->addImportToHistory(dir.path() + wxS("other.ts"), false, true);
    frame->SetModified(false);
    wxHyperlinkEvent click(importEntry->m_link, CStartFilePanel::ID_HYPERLINKCTRL1, wxS(""));
    importEntry->m_link->GetEventHandler()->ProcessEvent(click);
    pumpPending();
    EXPECT_FALSE(dlg->IsShown());
    ASSERT_EQ(frame->Project().objects.getMeshCount(), 1);
    EXPECT_TRUE(frame->Project().objects.getMesh(0)->flipYZ);
    EXPECT_TRUE(frame->Project().modified);

    // The project entry opens its project.
    // (Shown again only for the test; a dialog is hidden for good otherwise.)
    showAndWait(dlg);
    {
        ModalAnswerer discard(wxID_NO);  // the import above is not kept
        wxHyperlinkEvent open(projEntry->m_link, CStartFilePanel::ID_HYPERLINKCTRL1, wxS(""));
        projEntry->m_link->GetEventHandler()->ProcessEvent(open);
        pumpPending();
        EXPECT_EQ(discard.seen().size(), 1u);
    }
    EXPECT_FALSE(dlg->IsShown());
    EXPECT_EQ(frame->GetTitle(), wxS("start - Orvex"));

    // "Show on start" goes to the setting; "Empty project." only closes.
    showAndWait(dlg);
    // SetValue changes the tick without sending an event, so the event a user's click would cause
    // is sent by hand.
    dlg->m_showOnStartCheck->SetValue(false);
    wxCommandEvent check(wxEVT_CHECKBOX, CStartDlg::ID_CHECKBOX1);
    dlg->ProcessWindowEvent(check);
    EXPECT_FALSE(frame->Configuration()->showSplash);
    wxCommandEvent newProj(wxEVT_BUTTON, CStartDlg::ID_BITMAPBUTTON1);
    dlg->ProcessWindowEvent(newProj);
    pumpPending();
    EXPECT_FALSE(dlg->IsShown());
    // The title is still that of the opened project: the button closes the dialog and leaves the
    // scene alone.
    EXPECT_EQ(frame->GetTitle(), wxS("start - Orvex"));
}

TEST(StartDialogEntry, ShowsFileNamesAsTheyAre)
{
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, wxS("entries"));
    auto* entry = new CStartFilePanel(parent);
    parent->Show();
    // The underscore marks a shortcut letter in GTK labels and the ampersand does so in wxWidgets,
    // so a name that is not escaped for both would lose a character.
    for (const char* name : {"my_site_2", "A&B_c", "plain"})
    {
        entry->SetFile(wxString::Format(wxS("/tmp/%s.orvw"), toWx(name)), 0);
        EXPECT_EQ(entry->m_link->GetLabelText(), toWx(name));
        // What GTK draws: the text of the link button's label.
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(entry->m_link->GetHandle()));
        ASSERT_TRUE(label && GTK_IS_LABEL(label));
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)), name);
    }
    // Destroy() on a top-level window only schedules the deletion; the pending events have to run
    // for it to happen within this test.
    parent->Destroy();
    pumpPending();
}

TEST_F(ProjectTest, DockingLayoutsOfTheWindowAndBothViewersComeBack)
{
    start();
    menu(orvex_viewerFrame::ID_OBJECTMANAGERITEM); // hides the object tree
    ASSERT_FALSE(pane("ObjectPane").IsShown());
    frame->ShowBoreholeView(true);
    frame->BoreholeView()->ShowInfoPane(true);
    wxAuiManager* sectionManager = frame->CrossSecView()->GetAuiManager();
    sectionManager->GetPane(wxS("xyzPanel")).Show();
    // Changes to a pane take effect only when the manager updates, here and after the hide below.
    sectionManager->Update();
    const wxString path = dir.path() + wxS("layout.orvw");
    saveAs(path);
    const std::string doc = readFile(path);
    for (const char* child : {"<main data=\"layout2|", "<borehole_view data=\"layout2|", "<crsec_view data=\"layout2|"})
        EXPECT_NE(doc.find(child), std::string::npos) << child;

    // Each pane is put into the opposite of its saved state, so that the checks after the open can
    // pass only if the layouts were applied. The info pane in the borehole viewer is the
    // exception: just its viewer is hidden.
    menu(orvex_viewerFrame::ID_OBJECTMANAGERITEM);
    frame->ShowBoreholeView(false);
    sectionManager->GetPane(wxS("xyzPanel")).Hide();
    sectionManager->Update();
    ASSERT_TRUE(pane("ObjectPane").IsShown());

    frame->OpenProject(path);
    EXPECT_FALSE(pane("ObjectPane").IsShown());
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(orvex_viewerFrame::ID_OBJECTMANAGERITEM));
    EXPECT_TRUE(pane("BoreholeViewPane").IsShown());
    EXPECT_TRUE(frame->BoreholeView()->GetAuiManager()->GetPane(wxS("BHUnitInfoPane")).IsShown());
    EXPECT_TRUE(sectionManager->GetPane(wxS("xyzPanel")).IsShown());
}

TEST_F(ProjectTest, ASavedLayoutShowsPanesThatAreBuiltWhenFirstNeeded)
{
    // The settings and camera-position panes are built only when first
    // shown: a layout saved with them open opens them in a window that never
    // built them, and one that names them hidden builds them hidden.
    start();
    menu(orvex_viewerFrame::ID_EDITSETTINGSITEM);
    menu(orvex_viewerFrame::ID_CAMERAPOSITIONTOOL);
    menu(orvex_viewerFrame::ID_RENDERTOOL);
    // Builds the key help pane without the menu. The layout then names it as hidden, which is the
    // case checked by HotKeyPane after the open.
    frame->KeyHelpPanel();
    ASSERT_TRUE(pane("SettingsPane").IsShown());
    ASSERT_TRUE(pane("OffscreenRenderPane").IsShown());
    ASSERT_TRUE(pane("PositionPane").IsShown());
    const wxString path = dir.path() + wxS("panes.orvw");
    saveAs(path);
    quit();

    start();
    // The new window must start without these panels; otherwise the open would only show panes
    // that exist already and the test would prove nothing about building them.
    ASSERT_EQ(drive(frame).settingsPanel(), nullptr);
    ASSERT_EQ(drive(frame).positionPanel(), nullptr);
    ASSERT_EQ(drive(frame).keyHelpPanel(), nullptr);
    ASSERT_EQ(drive(frame).renderPanel(), nullptr);
    frame->OpenProject(path);
    ASSERT_NE(drive(frame).settingsPanel(), nullptr);
    ASSERT_NE(drive(frame).positionPanel(), nullptr);
    EXPECT_TRUE(pane("SettingsPane").IsShown());
    EXPECT_TRUE(pane("PositionPane").IsShown());
    EXPECT_TRUE(drive(frame).settingsPanel()->IsShownOnScreen());
    EXPECT_FALSE(pane("HotKeyPane").IsShown());
    EXPECT_EQ(drive(frame).createCamPanel(), nullptr) << "a pane the layout does not name stays unbuilt";
    // The position pane shows the camera it was built after; the render
    // pane lists the project's cameras.
    EXPECT_FALSE(drive(frame).positionPanel()->m_xText->GetValue().empty());
    ASSERT_NE(drive(frame).renderPanel(), nullptr);
    EXPECT_TRUE(pane("OffscreenRenderPane").IsShown());
    EXPECT_EQ(drive(frame).renderPanel()->m_cameraChoice->GetCount(), frame->Canvas()->getCameraNames().size());
}
