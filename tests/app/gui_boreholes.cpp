// Boreholes in the running program: the create pane's checks, creating and
// changing a borehole, placing it with a click in the top view, what the
// borehole viewer and the 3D view show of it, its files when the project is
// saved and opened, and deleting it and the surfaces it was drilled through.
#include "BoreholeAppFixture.h"

#include <cmath>
#include <cstdlib>

#include <wx/filedlg.h>
#include <wx/mstream.h>

#include "../support/CanvasTestFrame.h"
#include "../support/ModalAnswerer.h"
#include "../support/TestLog.h"
#include "model/BoreholeFile.h"
#include "model/CBorehole.h"
#include "model/CObjects.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeUnitInfoPanel.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCreateBoreholePanel.h"
#include "model/WxUtf8.h"

namespace
{
bool reddish(unsigned char r, unsigned char g, unsigned char b) { return r > 150 && g < 80 && b < 80; }
bool bluish(unsigned char r, unsigned char g, unsigned char b) { return b > 150 && r < 80 && g < 80; }

// Rows of an image column holding red, then blue pixels.
struct ColumnColours
{
    int firstRed = -1, firstBlue = -1;
};
ColumnColours columnColours(const wxImage& image)
{
    ColumnColours c;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const unsigned char r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            if (c.firstRed < 0 && reddish(r, g, b))
                c.firstRed = y;
            if (c.firstBlue < 0 && bluish(r, g, b))
                c.firstBlue = y;
        }
    return c;
}

void mouseOn(wxWindow* w, wxEventType type, int x, int y, bool left = false, int wheel = 0)
{
    wxMouseEvent e(type);
    e.SetEventObject(w);
    e.SetPosition(wxPoint(x, y));
    e.SetLeftDown(left);
    if (wheel != 0)
    {
        e.m_wheelRotation = wheel;
        e.m_wheelDelta = 120;
    }
    w->GetEventHandler()->ProcessEvent(e);
}
} // namespace

TEST_F(BoreholeAppTest, CreateChecksEveryFieldInOrderAndCreatesNothingOnAFailure)
{
    importHorizons();
    TestLog::instance().clear();
    fill({"", "", "", "", "", ""});
    press();
    EXPECT_EQ(errors(), (std::vector<std::string>{"No name specified.", "Check borehole position.",
                                                  "No dip direction specified.", "No dip angle specified.",
                                                  "Maximum depth not specified."}));
    EXPECT_EQ(objects().getBoreholeCount(), 0);

    // The position left empty, so only the range checks add to its message.
    struct Case
    {
        const char* dipdir;
        const char* dipangle;
        const char* depth;
        const char* extra; // second message, none when accepted
    };
    const Case cases[] = {
        {"360", "0", "100", nullptr},
        {"0", "90", "0", "Maximum depth must be greater than 0."},
        {"0", "45", "-5", "Maximum depth must be greater than 0."},
        // Deeper than a borehole's float geometry holds (at 45 degrees 3e38 m
        // would run past the largest float along the borehole).
        {"0", "45", "3e38", "Maximum depth must not be greater than 10000000.0."},
        {"0", "90", "10000000.5", "Maximum depth must not be greater than 10000000.0."},
        {"0", "90", "10000000", nullptr},
        {"360.001", "90", "100", "Dip direction must be a value between 0.0 and 360.0."},
        {"-0.1", "90", "100", "Dip direction must be a value between 0.0 and 360.0."},
        {"0", "-0.5", "100", "Dip angle must be a value between 0.0 and 90.0."},
        {"0", "90.5", "100", "Dip angle must be a value between 0.0 and 90.0."},
        // Texts the numeric filter lets through but that hold no number.
        {"-", "90", "100", "No dip direction specified."},
        {"0", "e", "100", "No dip angle specified."},
        {"0", "90", ",", "Maximum depth not specified."},
    };
    for (const Case& c : cases)
    {
        fill({"B", "", "", c.dipdir, c.dipangle, c.depth});
        press();
        std::vector<std::string> expected{"Check borehole position."};
        if (c.extra)
            expected.push_back(c.extra);
        EXPECT_EQ(errors(), expected) << c.dipdir << " " << c.dipangle << " " << c.depth;
    }
    EXPECT_EQ(objects().getBoreholeCount(), 0);
    EXPECT_TRUE(children(panel->GetBoreholesItem()).empty());
}

TEST_F(BoreholeAppTest, CreateDrillsListsShowsAndChangeDrillsOnlyOnAChange)
{
    importHorizons();
    frame->SetModified(false);
    CBorehole* b = create("BH 1");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(errors().empty());
    // Both horizons of the one file give a unit each.
    ASSERT_EQ(b->getUnitCount(), 2);
    EXPECT_NEAR(b->getTopPoint().y, -10.0f, 1e-3f);
    const std::vector<wxTreeItemId> items = children(panel->GetBoreholesItem());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(tree->GetItemText(items[0]), wxS("BH 1"));
    EXPECT_EQ(viewer->GetCanvas()->getBorehole(), b);
    EXPECT_TRUE(drive(frame).auiManager()->GetPane(viewer).IsShown());
    EXPECT_TRUE(frame->Project().modified);
    // The pane now edits it: E shows where it enters its top surface.
    EXPECT_TRUE(pane->IsChangeMode());
    EXPECT_EQ(pane->m_okButt->GetLabel(), wxS("Change"));
    EXPECT_TRUE(pane->m_newButt->IsShown());
    EXPECT_EQ(pane->m_eText->GetValue(), wxS("-10.000"));
    EXPECT_EQ(pane->m_rText->GetValue(), wxS("120.000"));
    EXPECT_EQ(pane->m_hText->GetValue(), wxS("120.000"));
    EXPECT_EQ(pane->m_curBorehole, b);

    // Unchanged values: nothing is drilled, nothing marked.
    frame->SetModified(false);
    press();
    EXPECT_FALSE(frame->Project().modified);
    EXPECT_EQ(b->depth, 100.0);

    // A shallower depth ends above the lower horizon's unit.
    pane->m_depthText->ChangeValue(wxS("20"));
    press();
    EXPECT_TRUE(frame->Project().modified);
    EXPECT_EQ(objects().getBoreholeCount(), 1);
    EXPECT_EQ(b->depth, 20.0);
    EXPECT_NEAR(b->getTopPoint().y, -10.0f, 1e-3f);
    EXPECT_EQ(pane->m_depthText->GetValue(), wxS("20.000"));

    // A second borehole; in Change mode the first one's name is refused.
    CBorehole* second = create("BH 2", "150", "110");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(children(panel->GetBoreholesItem()).size(), 2u);
    pane->m_nameText->ChangeValue(wxS("BH 1"));
    frame->SetModified(false);
    press();
    EXPECT_EQ(errors(), std::vector<std::string>{"A borehole with this name already exists."});
    EXPECT_EQ(second->name, "BH 2");
    EXPECT_FALSE(frame->Project().modified);
    // In Create mode too; a position outside every surface makes nothing,
    // and the pane says why.
    EXPECT_EQ(create("BH 1"), b);
    EXPECT_EQ(errors(), std::vector<std::string>{"A borehole with this name already exists."});
    EXPECT_EQ(create("Far", "900", "900"), nullptr);
    EXPECT_EQ(errors(), std::vector<std::string>{"No borehole was created: no surface or grid lies below its "
                                                 "start position."});
    EXPECT_EQ(objects().getBoreholeCount(), 2);

    // The new-borehole button empties name and position and keeps "Layers".
    pane->m_layersRadio->SetSelection(1);
    wxCommandEvent ev(wxEVT_BUTTON, CCreateBoreholePanel::ID_BITMAPBUTTON2);
    pane->GetEventHandler()->ProcessEvent(ev);
    EXPECT_FALSE(pane->IsChangeMode());
    EXPECT_EQ(pane->m_okButt->GetLabel(), wxS("Create"));
    EXPECT_EQ(pane->m_nameText->GetValue(), wxS(""));
    EXPECT_EQ(pane->m_rText->GetValue(), wxS(""));
    EXPECT_EQ(pane->m_dipAngleText->GetValue(), wxS("90.0"));
    EXPECT_EQ(pane->m_layersRadio->GetSelection(), 1);
}

TEST_F(BoreholeAppTest, PickButtonPlacesTheBoreholeWithAClickInTheTopView)
{
    importHorizons();
    CBasicOpenGLWindow* canvas = frame->Canvas();
    ASSERT_TRUE(canvas->selectTopCamera(true));
    pumpPending();
    wxCommandEvent ev(wxEVT_BUTTON, CCreateBoreholePanel::ID_BITMAPBUTTON1);
    pane->GetEventHandler()->ProcessEvent(ev);
    EXPECT_EQ(canvas->mouseMode, 4);
    const wxSize size = canvas->GetClientSize();
    mouseOn(canvas, wxEVT_LEFT_DOWN, size.x / 2 - size.x / 10, size.y / 2 + size.y / 10, true);
    pumpPending();
    // Three decimals in each field, the point lying over the lower left of
    // the scene.
    for (wxTextCtrl* field : {pane->m_rText, pane->m_hText, pane->m_eText})
    {
        const wxString text = field->GetValue();
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.length() - text.find('.'), 4u) << text;
    }
    double r = 0.0, h = 0.0;
    ASSERT_TRUE(pane->m_rText->GetValue().ToCDouble(&r));
    ASSERT_TRUE(pane->m_hText->GetValue().ToCDouble(&h));
    EXPECT_GT(r, 90.0);
    EXPECT_LT(r, 210.0);
    EXPECT_GT(h, 90.0);
    EXPECT_LT(h, 210.0);
    // The picked position drills.
    pane->m_nameText->ChangeValue(wxS("Picked"));
    press();
    EXPECT_EQ(objects().getBoreholeCount(), 1);
}

TEST_F(BoreholeAppTest, ViewerDrawsZoomsPansReadsOutAndPicksUnits)
{
    importHorizons();
    CBorehole* b = create("Column");
    ASSERT_NE(b, nullptr);
    CBoreholeOpenGLWindow* canvas = viewer->GetCanvas();
    pumpUntil([canvas] { return canvas->IsShownOnScreen(); }, 2000);
    pumpPending();

    // Red above blue, in the colours of their horizons.
    const ColumnColours seen = columnColours(viewerImage());
    ASSERT_GE(seen.firstRed, 0);
    ASSERT_GE(seen.firstBlue, 0);
    EXPECT_LT(seen.firstRed, seen.firstBlue);

    // The depth read-out in the middle of the panel: the middle elevation
    // of the column (top -10, depth 100).
    const wxSize size = canvas->GetClientSize();
    ASSERT_GT(size.y, 0);
    mouseOn(canvas, wxEVT_MOTION, size.x / 2, size.y / 2);
    double value = 0.0;
    const wxString label = viewer->m_depthText->GetLabel();
    ASSERT_TRUE(label.EndsWith(wxS(" m"))) << label;
    ASSERT_TRUE(label.BeforeFirst(' ').ToCDouble(&value)) << label;
    EXPECT_NEAR(value, -60.0, 1.0);
    EXPECT_EQ(label.BeforeFirst(' ').AfterFirst('.').length(), 2u);

    // The wheel zooms in; the hand drags the column.
    const float zoom = canvas->getCamera().zoom;
    mouseOn(canvas, wxEVT_MOUSEWHEEL, size.x / 2, size.y / 2, false, 120);
    EXPECT_LT(canvas->getCamera().zoom, zoom);
    canvas->setToolMode(1);
    const glm::vec3 pan = canvas->getCamera().pan;
    mouseOn(canvas, wxEVT_MOTION, size.x / 2, size.y / 2);
    mouseOn(canvas, wxEVT_MOTION, size.x / 2, size.y / 2 + 40, true);
    EXPECT_NE(canvas->getCamera().pan, pan);
    EXPECT_EQ(b->scaleBar.viewOffset, canvas->getCamera().pan);

    // The information tool: a click on the upper unit fills the pane.
    canvas->setToolMode(1);
    canvas->centreBorehole();
    canvas->setToolMode(2);
    ASSERT_EQ(canvas->getToolMode(), 2);
    int row = -1;
    for (int y = 0; y < size.y && row < 0; ++y)
        if (std::fabs(canvas->rayAt(size.x / 2, y).origin.y - -25.0f) < 2.0f)
            row = y;
    ASSERT_GE(row, 0);
    mouseOn(canvas, wxEVT_LEFT_DOWN, size.x / 2, row, true);
    pumpPending();
    CBoreholeUnitInfoPanel* info = viewer->GetUnitInfoPanel();
    ASSERT_EQ(info->GetShownUnit(), b->getUnit(0));
    EXPECT_EQ(info->m_topField->GetValue(), wxS("-10.000"));
    EXPECT_EQ(info->m_bottomField->GetValue(), wxS("-40.000"));
    EXPECT_EQ(info->GetRememberedEntry(), 0);

    // No current borehole: the viewer lets go of the unit.
    frame->Project().setCurrentBorehole(nullptr);
    EXPECT_EQ(info->GetShownUnit(), nullptr);
    EXPECT_EQ(info->GetRememberedEntry(), -1);
}

TEST_F(BoreholeAppTest, InclinedTubeIsDrawnInTheTopView)
{
    importHorizons();
    CBasicOpenGLWindow* canvas = frame->Canvas();
    ASSERT_TRUE(canvas->selectTopCamera(true));
    // Inclined, so that the top view looks onto its wall.
    fill({"Tube", "120", "120", "0.0", "45.0", "100"});
    press();
    ASSERT_EQ(objects().getBoreholeCount(), 1);
    // Only the tube is left to see.
    for (CTriangleLayer* layer : objects().meshes[0]->layers)
        layer->visible = false;
    const wxSize size = canvas->GetClientSize();
    auto countTube = [&] {
        canvas->render();
        glFinish();
        const std::vector<unsigned char> px = CanvasTestFrame::readBack(0, 0, size.x, size.y);
        int n = 0;
        static int shot = 0;
        if (std::getenv("ORVEX_SAVE_IMAGES"))
        {
            wxImage img(size.x, size.y);
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x)
                {
                    const size_t i = 4 * (static_cast<size_t>(size.y - 1 - y) * size.x + x);
                    img.SetRGB(x, y, px[i], px[i + 1], px[i + 2]);
                }
            img.SaveFile(wxString::Format(wxS("/tmp/borehole_tube_%d.png"), shot++), wxBITMAP_TYPE_PNG);
        }
        // Left of x = 100 stands the axis gizmo with its red and blue axes.
        for (size_t i = 0; i + 2 < px.size(); i += 4)
            if (static_cast<int>((i / 4) % static_cast<size_t>(size.x)) >= 100)
                n += reddish(px[i], px[i + 1], px[i + 2]) || bluish(px[i], px[i + 1], px[i + 2]) ? 1 : 0;
        return n;
    };
    EXPECT_GT(countTube(), 1000);
    objects().getBorehole(0)->render = false;
    EXPECT_EQ(countTube(), 0);
}

TEST_F(BoreholeAppTest, ProjectWithTwoBoreholesSavesOpensAndSavesTheSame)
{
    importHorizons();
    CBorehole* first = create("First");
    ASSERT_NE(first, nullptr);
    pane->m_layersRadio->SetSelection(1);
    CBorehole* second = create("../Second", "130", "140", "30");
    ASSERT_NE(second, nullptr);
    second->scaleBar.lineColour[0] = 200;

    const wxString path = dir.path() + wxS("drilled.orvw");
    EXPECT_EQ(saveAs(path), wxS("drilled - Orvex"));
    const std::string doc = readFile(path);
    const std::string folder = BoreholeFile::boreholesFolder(toUtf8(path), "drilled");
    const std::string firstFile = readFile(toWx(BoreholeFile::filePath(folder, "First")));
    const std::string secondFile = readFile(toWx(BoreholeFile::filePath(folder, "../Second")));
    EXPECT_FALSE(firstFile.empty());
    EXPECT_FALSE(secondFile.empty());
    // The name "../Second" stays inside the folder.
    EXPECT_EQ(wxFileName(toWx(BoreholeFile::filePath(folder, "../Second"))).GetPath(),
              toWx(folder));

    emptyProject();
    ASSERT_EQ(objects().getBoreholeCount(), 0);
    frame->OpenProject(path);
    ASSERT_EQ(objects().getBoreholeCount(), 2);
    const CBorehole* a = objects().getBorehole(0);
    const CBorehole* c = objects().getBorehole(1);
    EXPECT_EQ(a->name, "First");
    EXPECT_EQ(c->name, "../Second");
    ASSERT_EQ(a->getUnitCount(), 2);
    // The units point at the reopened horizons, found by name.
    EXPECT_EQ(a->getUnit(0)->sourceLayer, objects().meshes[0]->layers[0]);
    EXPECT_EQ(a->getUnit(1)->sourceLayer, objects().meshes[0]->layers[1]);
    EXPECT_EQ(c->layOrient, 1);
    EXPECT_EQ(c->scaleBar.lineColour[0], 200);
    EXPECT_FALSE(a->modified);
    EXPECT_EQ(children(panel->GetBoreholesItem()).size(), 2u);
    EXPECT_FALSE(frame->Project().modified);

    // Saved under another name: the same document and the same files, also
    // for boreholes that did not change since they were read.
    const wxString again = dir.path() + wxS("again.orvw");
    saveAs(again);
    std::string doc2 = readFile(again);
    auto body = [](const std::string& d) { return d.substr(d.find('>', d.find("<project")), d.find("<perspectives>") - d.find('>', d.find("<project"))); };
    EXPECT_EQ(body(doc2), body(doc));
    const std::string folder2 = BoreholeFile::boreholesFolder(toUtf8(again), "again");
    EXPECT_EQ(readFile(toWx(BoreholeFile::filePath(folder2, "First"))), firstFile);
    EXPECT_EQ(readFile(toWx(BoreholeFile::filePath(folder2, "../Second"))), secondFile);
}

TEST_F(BoreholeAppTest, SaveThatCannotWriteABoreholesFileSaysWhichAndKeepsThePreviousProject)
{
    importHorizons();
    ASSERT_NE(create("First"), nullptr);
    const wxString path = dir.path() + wxS("site.orvw");
    EXPECT_EQ(saveAs(path), wxS("site - Orvex"));
    ASSERT_NE(create("Second", "130", "140", "30"), nullptr);
    // A folder where the new borehole's file must go.
    const std::string blocked = BoreholeFile::filePath(BoreholeFile::boreholesFolder(toUtf8(path), "site"), "Second");
    ASSERT_TRUE(wxMkdir(toWx(blocked)));
    {
        ModalAnswerer answers(wxID_OK);
        wxCommandEvent ev(wxEVT_MENU, orvex_viewerFrame::ID_SAVEPROJECTITEM);
        frame->ProcessWindowEvent(ev);
        pumpPending();
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].title, "Error");
        EXPECT_EQ(answers.seen()[0].message, "The project could not be saved to \"" + toUtf8(path) +
                                                 "\": the borehole file \"" + blocked +
                                                 "\" cannot be written: a folder stands there.");
    }
    EXPECT_EQ(frame->GetTitle(), wxS("site* - Orvex"));
    // The changes are given up; the previous project opens as it was.
    frame->SetModified(false);
    emptyProject();
    frame->OpenProject(path);
    ASSERT_EQ(objects().getBoreholeCount(), 1);
    EXPECT_EQ(objects().getBorehole(0)->name, "First");
}

TEST_F(BoreholeAppTest, DeletingABoreholeFreesItsSurfacesAndItsFileGoesWithTheNextSave)
{
    importHorizons();
    CBorehole* b = create("Doomed");
    ASSERT_NE(b, nullptr);
    const wxString path = dir.path() + wxS("deleting.orvw");
    saveAs(path);
    const wxString file = toWx(BoreholeFile::filePath(BoreholeFile::boreholesFolder(toUtf8(path), "deleting"), "Doomed"));
    ASSERT_TRUE(wxFileExists(file));

    // The horizon a unit was drilled from cannot be deleted.
    std::vector<wxTreeItemId> meshItems = children(panel->GetStratumItem());
    ASSERT_EQ(meshItems.size(), 1u);
    select(children(meshItems[0])[0]);
    std::vector<ModalAnswerer::Seen> asked = treeMenuAnsweringYes(CObjectPanel::ID_SURFDELETE);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].title, "Operation aborted");
    EXPECT_EQ(objects().meshes[0]->layers.size(), 2u);

    // The borehole goes with its item; the title is marked. Its file stays
    // until the project is saved.
    select(children(panel->GetBoreholesItem())[0]);
    asked = treeMenuAnsweringYes(CObjectPanel::ID_BHDELETE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, "Delete borehole 'Doomed'?");
    EXPECT_EQ(objects().getBoreholeCount(), 0);
    EXPECT_TRUE(wxFileExists(file));
    EXPECT_TRUE(children(panel->GetBoreholesItem()).empty());
    EXPECT_EQ(viewer->GetCanvas()->getBorehole(), nullptr);
    EXPECT_EQ(frame->GetTitle(), wxS("deleting* - Orvex"));

    // Now the horizon can go.
    select(children(meshItems[0])[0]);
    EXPECT_EQ(treeMenuAnsweringYes(CObjectPanel::ID_SURFDELETE).size(), 1u);
    EXPECT_EQ(objects().meshes[0]->layers.size(), 1u);

    // Closed without saving: the saved project still holds the borehole.
    {
        ModalAnswerer answers(wxID_YES);
        answers.pushAnswer(wxID_NO);  // "Save them first?"
        mainMenu(orvex_viewerFrame::ID_EMPTYPROJECTITEM);
        ASSERT_EQ(answers.seen().size(), 2u);
    }
    frame->OpenProject(path);
    ASSERT_EQ(objects().getBoreholeCount(), 1);
    EXPECT_EQ(objects().getBorehole(0)->name, "Doomed");
    EXPECT_GT(objects().getBorehole(0)->getUnitCount(), 0);

    // Deleted and saved: the file goes with the save.
    select(children(panel->GetBoreholesItem())[0]);
    treeMenuAnsweringYes(CObjectPanel::ID_BHDELETE);
    EXPECT_TRUE(wxFileExists(file));
    mainMenu(orvex_viewerFrame::ID_SAVEPROJECTITEM);
    EXPECT_FALSE(wxFileExists(file));
    EXPECT_EQ(frame->GetTitle(), wxS("deleting - Orvex"));
}
