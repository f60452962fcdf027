// The views follow the project in the real main window: cross sections made
// with the menu, the mouse tool and clicks in the top view; Empty project
// with a section shown; world coordinates in every pane that shows or takes
// them; a drilled layer renamed, saved and opened; the Render pane's camera
// list; the borehole information pane; and the modified flag while only
// looking around.
#include "BoreholeAppFixture.h"

#include <wx/listctrl.h>

#include "model/CCrossSection.h"
#include "panes/CCoordSysGridPanel.h"
#include "panes/CCreateCamPanel.h"
#include "panes/CLightEditPanel.h"
#include "panes/CPositionEntryPanel.h"
#include "panes/CRenderOffscreenPanel.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/CCoordSysGrid.h"
#include "views/CBoreholeUnitInfoPanel.h"
#include "views/CCreateCrossSectionPanel.h"
#include "views/CCrossSecViewWindow.h"
#include "views/CManPosEntryDlg.h"
#include "model/WxUtf8.h"

namespace
{
// Sends a press straight to the window's event handler, so the handler has run by the time this
// returns. The position is in client pixels. No button-up follows, so what is tested must react to
// the press itself.
void leftClick(wxWindow* w, int x, int y)
{
    wxMouseEvent e(wxEVT_LEFT_DOWN);
    e.SetEventObject(w);
    e.SetPosition(wxPoint(x, y));
    // The event type says what happened, while this flag holds the button state that a handler
    // reads through LeftIsDown; the constructor does not set it.
    e.SetLeftDown(true);
    w->GetEventHandler()->ProcessEvent(e);
}

// Parses with the C locale, so the decimal separator is a point whatever the user's settings. Text
// that is not a whole number records a failure, but the test runs on with the value in v, and the
// comparison that follows may fail as well.
double number(const wxString& text)
{
    double v = 0.0;
    EXPECT_TRUE(text.ToCDouble(&v)) << text;
    return v;
}

// Drives the section pane inside the real frame. The helpers send the same command events that
// menus and buttons would, then pump pending events, so a test can check the state directly after
// the call.
class ProjectViewsTest : public BoreholeAppTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the next line already uses the frame. The
        // pane pointer is merely borrowed; the fixture never deletes it.
        BoreholeAppTest::SetUp();
        sectionPane = frame->CreateCrossSectionPanel();
    }
    // Two horizons (elevations -10 and -40) over R 3456100..3456200,
    // H 5678100..5678200, imported as File > Import does.
    void importWorldHorizons()
    {
        // Builds one flat square horizon as TSurf text: four corner vertices at the same elevation
        // and two triangles sharing the edge 2-3, wound the same way. An elevation of -10 is
        // written as "-10.000000". Two such texts joined give one file with two surfaces.
        auto layer = [](const char* name, const char* colour, double e) {
            const std::string z = std::to_string(e);
            return "GOCAD TSurf 1\nHEADER {\nname:" + std::string(name) + "\n*solid*color:" + colour +
                   "\n}\nTFACE\nVRTX 1 3456100 5678100 " + z + "\nVRTX 2 3456200 5678100 " + z +
                   "\nVRTX 3 3456100 5678200 " + z + "\nVRTX 4 3456200 5678200 " + z +
                   "\nTRGL 1 2 3\nTRGL 2 4 3\nEND\n";
        };
        const wxString path = writeSurface("world.ts", layer("upper", "1 0 0 1", -10) + layer("lower", "0 0 1 1", -40));
        // A fatal assertion leaves just this helper, not the calling test, so a failed import also
        // shows up in the checks that follow it.
        ASSERT_EQ(frame->ImportFile(path, true, false), 0);
        pumpPending();
    }
    // Addresses the handler by control id instead of clicking the real button, so neither layout
    // nor focus matters.
    void pressSection(long id)
    {
        wxCommandEvent ev(wxEVT_BUTTON, static_cast<int>(id));
        sectionPane->ProcessWindowEvent(ev);
        pumpPending();
    }
    // Create > Cross section, the mouse tool, two clicks in the top view
    // across the middle of the view, the name and "Create".
    void makeSectionInTheWindow(const char* name, int row)
    {
        menu(orvex_viewerFrame::ID_CREATECROSSSECTIONITEM);
        pressSection(CCreateCrossSectionPanel::ID_BITMAPBUTTON4);
        // Confirms that the tool is armed before the clicks; otherwise they would reach the canvas
        // in another mode and add no points.
        ASSERT_EQ(frame->Canvas()->mouseMode, 5);
        const wxSize size = frame->Canvas()->GetClientSize();
        // A quarter of the width on either side of the centre: a view 800 pixels wide is clicked
        // at x = 200 and x = 600. Both clicks share a row, so the line runs straight across.
        leftClick(frame->Canvas(), size.x / 2 - size.x / 4, row);
        leftClick(frame->Canvas(), size.x / 2 + size.x / 4, row);
        pumpPending();
        // Unlike ChangeValue, SetValue emits a text event, as typing would. The name goes in
        // before the button is pressed, since that press makes the section.
        sectionPane->m_nameText->SetValue(toWx(name));
        pressSection(CCreateCrossSectionPanel::ID_BUTTON1);
    }
    void menu(long id)
    {
        wxCommandEvent ev(wxEVT_MENU, id);
        frame->ProcessWindowEvent(ev);
        pumpPending();
    }
    // Returns the labels of the direct children in tree order. Callers compare the whole vector,
    // so a missing, doubled or misplaced entry fails too.
    std::vector<std::string> treeLabels(const wxTreeItemId& parent)
    {
        std::vector<std::string> out;
        for (const wxTreeItemId& c : children(parent))
            out.push_back(toUtf8(tree->GetItemText(c)));
        return out;
    }

    CCreateCrossSectionPanel* sectionPane = nullptr;
};
} // namespace

// Makes two sections in one session. The first shows that list, view and button follow a new
// section; the second shows that the menu command starts afresh although the button then reads
// "Change".
TEST_F(ProjectViewsTest, SectionsMadeWithTheMouseToolAreCutListedAndShownEachANewOne)
{
    importHorizons();
    ASSERT_TRUE(frame->Canvas()->selectTopCamera(true));
    pumpPending();
    const int middle = frame->Canvas()->GetClientSize().y / 2;
    makeSectionInTheWindow("First", middle);
    ASSERT_EQ(objects().getCrossSectionCount(), 1) << "the first section after start-up is made";
    // This pointer is used again after the second section is made, to show that the first one kept
    // its name and was not overwritten.
    CCrossSection* first = objects().getCrossSection(0);
    EXPECT_EQ(first->name, "First");
    EXPECT_EQ(first->units.size(), 2u) << "cut through both horizons";
    EXPECT_EQ(treeLabels(panel->GetCrossSectionsItem()), (std::vector<std::string>{"First"}));
    EXPECT_EQ(frame->CrossSecView()->GetCrossSection(), first);
    EXPECT_TRUE(drive(frame).auiManager()->GetPane(wxS("CrossSecViewPane")).IsShown());
    EXPECT_EQ(sectionPane->m_okButt->GetLabel(), wxS("Change"));

    // Ten pixels lower, so the two sections follow different lines.
    makeSectionInTheWindow("Second", middle + 10);
    ASSERT_EQ(objects().getCrossSectionCount(), 2) << "Create > Cross section starts a new section";
    EXPECT_EQ(first->name, "First");
    EXPECT_EQ(objects().getCrossSection(1)->name, "Second");
    EXPECT_EQ(treeLabels(panel->GetCrossSectionsItem()), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(frame->CrossSecView()->GetCrossSection(), objects().getCrossSection(1));
}

// Emptying the project must reset the pane, the section view, the tree and the canvas together,
// since each of them refers to the section being removed.
TEST_F(ProjectViewsTest, EmptyProjectLetsGoOfTheShownSectionAndChangeMakesNothing)
{
    importHorizons();
    ASSERT_TRUE(frame->Canvas()->selectTopCamera(true));
    makeSectionInTheWindow("Doomed", frame->Canvas()->GetClientSize().y / 2);
    ASSERT_EQ(objects().getCrossSectionCount(), 1);
    {
        ModalAnswerer answers;
        // Answers are used in the order pushed. The save question comes first because the import
        // and the new section have modified the project.
        answers.pushAnswer(wxID_NO);   // save first? no
        answers.pushAnswer(wxID_YES);  // reset scene? yes
        menu(orvex_viewerFrame::ID_EMPTYPROJECTITEM);
        // Two dialogs seen means that both questions were asked and neither answer was left over.
        ASSERT_EQ(answers.seen().size(), 2u);
    }
    EXPECT_EQ(objects().getCrossSectionCount(), 0);
    EXPECT_EQ(sectionPane->m_okButt->GetLabel(), wxS("Create"));
    EXPECT_TRUE(sectionPane->m_nameText->GetValue().empty());
    EXPECT_EQ(sectionPane->m_pointList->GetItemCount(), 0);
    EXPECT_EQ(frame->CrossSecView()->GetCrossSection(), nullptr);
    EXPECT_TRUE(children(panel->GetCrossSectionsItem()).empty());
    EXPECT_EQ(frame->Canvas()->editedCrossSection, sectionPane->GetCurrentSection())
        << "the canvas draws the pane's new section, nothing that was emptied away";
    // The button of the emptied pane makes nothing and does not crash.
    TestLog::instance().clear();
    pressSection(CCreateCrossSectionPanel::ID_BUTTON1);
    EXPECT_EQ(objects().getCrossSectionCount(), 0);
}

TEST_F(ProjectViewsTest, DeletedSectionLeavesNoPointerBehind)
{
    importHorizons();
    ASSERT_TRUE(frame->Canvas()->selectTopCamera(true));
    makeSectionInTheWindow("Gone", frame->Canvas()->GetClientSize().y / 2);
    ASSERT_EQ(objects().getCrossSectionCount(), 1);
    // Gives the canvas a tracked point beforehand; without it, the later check for an empty list
    // would prove nothing.
    frame->Canvas()->setTrackedPoints({glm::vec3(1.0f)});
    const std::vector<wxTreeItemId> items = children(panel->GetCrossSectionsItem());
    ASSERT_EQ(items.size(), 1u);
    // The delete command acts on the selected tree item, so the selection has to come first.
    select(items[0]);
    treeMenuAnsweringYes(CObjectPanel::ID_CSDELETE);
    EXPECT_EQ(objects().getCrossSectionCount(), 0);
    EXPECT_TRUE(children(panel->GetCrossSectionsItem()).empty()) << "no tree payload points at it";
    EXPECT_EQ(frame->CrossSecView()->GetCrossSection(), nullptr);
    EXPECT_TRUE(frame->Canvas()->getTrackedPoints().empty());
    EXPECT_EQ(sectionPane->m_okButt->GetLabel(), wxS("Create"));
    EXPECT_EQ(frame->Canvas()->editedCrossSection, sectionPane->GetCurrentSection());
}

// World values are in the millions while the model is held near the origin, so a pane that skipped
// the conversion would miss by far more than the tolerances used here.
TEST_F(ProjectViewsTest, EveryPaneShowsWorldCoordinatesAndTypedOnesLandOnTheModel)
{
    importWorldHorizons();
    ASSERT_TRUE(frame->Canvas()->selectTopCamera(true));
    pumpPending();
    const wxSize size = frame->Canvas()->GetClientSize();

    // Borehole pane: a click in the top view gives world values.
    frame->ShowCreateBoreholePane(true);
    wxCommandEvent pick(wxEVT_BUTTON, CCreateBoreholePanel::ID_BITMAPBUTTON1);
    pane->GetEventHandler()->ProcessEvent(pick);
    leftClick(frame->Canvas(), size.x / 2, size.y / 2);
    pumpPending();
    // The model spans 100 units around 3456150, so 60 accepts a pick anywhere on it with 10 to
    // spare. An unconverted scene value, about 6150, fails clearly.
    EXPECT_NEAR(number(pane->m_rText->GetValue()), 3456150.0, 60.0);
    EXPECT_NEAR(number(pane->m_hText->GetValue()), 5678150.0, 60.0);

    // Section pane: the listed point is a world position.
    menu(orvex_viewerFrame::ID_CREATECROSSSECTIONITEM);
    pressSection(CCreateCrossSectionPanel::ID_BITMAPBUTTON4);
    leftClick(frame->Canvas(), size.x / 2, size.y / 2);
    pumpPending();
    // One row, although the borehole pane took a click before: that click must not have ended up
    // in the section.
    ASSERT_EQ(sectionPane->m_pointList->GetItemCount(), 1);
    EXPECT_NEAR(number(sectionPane->m_pointList->GetItemText(0, 1)), 3456150.0, 60.0);
    EXPECT_NEAR(number(sectionPane->m_pointList->GetItemText(0, 2)), 5678150.0, 60.0);

    // Typed world coordinates land on the model.
    {
        ModalAnswerer answers;
        answers.setHandler([](wxDialog* dialog) {
            auto* entry = dynamic_cast<CManPosEntryDlg*>(dialog);
            // The handler may be asked about any dialog; one of another type gets wxID_NONE and is
            // left unfilled.
            if (!entry)
                return static_cast<int>(wxID_NONE);
            entry->m_rText->ChangeValue(wxS("3456180"));
            entry->m_hText->ChangeValue(wxS("5678120"));
            return 1;
        });
        pressSection(CCreateCrossSectionPanel::ID_BITMAPBUTTON5);
    }
    ASSERT_EQ(sectionPane->m_pointList->GetItemCount(), 2);
    EXPECT_EQ(sectionPane->m_pointList->GetItemText(1, 1), wxS("3456180.00"));
    EXPECT_EQ(sectionPane->m_pointList->GetItemText(1, 2), wxS("5678120.00"));
    // The model keeps offsets from the project's reference point with northing along -z, so the
    // typed pair becomes about x = 6180 and z = -8120. Both must lie inside the scene box, which
    // uses the same coordinates.
    const CLinePoint& typed = sectionPane->GetCurrentSection()->linePoints.at(1);
    const CBoundingBox& box = objects().sceneBox;
    EXPECT_TRUE(typed.x >= box.minimum.x && typed.x <= box.maximum.x && typed.z >= box.minimum.z &&
                typed.z <= box.maximum.z)
        << typed.x << " " << typed.z;
    CBorehole* typedHole = create("Typed", "3456130", "5678170");
    ASSERT_NE(typedHole, nullptr) << "typed world coordinates drill the model";
    // The hole stands inside the square and passes through both horizons, hence two units.
    EXPECT_EQ(typedHole->getUnitCount(), 2);

    // Coordinate grid, camera position and camera panes show world values.
    CCoordSysGridPanel* grid = frame->CoordSysGridPanel();
    // Refreshes the text fields from the grid before they are read.
    grid->UpdateFromGrid();
    EXPECT_GT(number(grid->m_rMaxText->GetValue()), 3456000.0);
    EXPECT_GT(number(grid->m_hMaxText->GetValue()), 5678000.0);
    // The camera may stand well off the model, so the tolerance is wide, yet still far smaller
    // than the gap between world and scene values. The field named z holds the northing.
    EXPECT_NEAR(number(frame->PositionPanel()->m_xText->GetValue()), 3456150.0, 1000.0);
    EXPECT_NEAR(number(frame->PositionPanel()->m_zText->GetValue()), 5678150.0, 1000.0);
}

// Units refer to their layer, so after a rename the saved file must still lead each unit back to
// it. The test renames through the tree, saves, reopens and follows the link from the unit.
TEST_F(ProjectViewsTest, RenamedDrilledLayerKeepsEveryUnitAfterSaveAndOpen)
{
    importHorizons();
    ASSERT_NE(create("Column"), nullptr);
    ASSERT_EQ(objects().getBorehole(0)->getUnitCount(), 2);
    // Object tree: the layer's Name field.
    const wxTreeItemId meshItem = children(panel->GetStratumItem()).at(0);
    const wxTreeItemId upper = children(meshItem).at(0);
    // Selecting the layer makes the Name field edit it.
    select(upper);
    ASSERT_EQ(tree->GetItemText(upper), wxS("upper"));
    panel->m_nameText->SetValue(wxS("upper top"));
    pumpPending();
    // Checks that the rename reached the model before saving; otherwise the file would hold the
    // old name and the test would prove nothing.
    ASSERT_EQ(objects().meshes[0]->layers[0]->name, "upper top");
    const wxString path = dir.path() + wxS("renamed.orvw");
    saveAs(path);
    ASSERT_FALSE(frame->Project().modified);

    frame->OpenProject(path);
    pumpPending();
    ASSERT_EQ(objects().getBoreholeCount(), 1);
    // Fetched again after opening, because the project's objects were rebuilt from the file.
    const CBorehole* b = objects().getBorehole(0);
    ASSERT_EQ(b->getUnitCount(), 2) << "every unit is back";
    ASSERT_NE(b->getUnit(0)->sourceLayer, nullptr);
    EXPECT_EQ(b->getUnit(0)->sourceLayer->name, "upper top");
}

TEST_F(ProjectViewsTest, RenderPaneListsCamerasCreatedAfterStartUp)
{
    CRenderOffscreenPanel* render = frame->RenderPanel();
    // Compared relative to this count, so the test does not depend on how many cameras exist at
    // start-up.
    const unsigned before = render->m_cameraChoice->GetCount();
    menu(orvex_viewerFrame::ID_CREATECAMERATOOL);
    CCreateCamPanel* cam = frame->CreateCamPanel();
    cam->m_nameText->ChangeValue(wxS("Survey"));
    wxCommandEvent ok(wxEVT_BUTTON, cam->m_okButt->GetId());
    ok.SetEventObject(cam->m_okButt);
    // A command event sent to the button travels up to its parents, so the panel's handler
    // receives it as for a real click.
    cam->m_okButt->GetEventHandler()->ProcessEvent(ok);
    pumpPending();
    ASSERT_EQ(render->m_cameraChoice->GetCount(), before + 1);
    EXPECT_NE(render->m_cameraChoice->FindString(wxS("Survey")), wxNOT_FOUND);
}

// The pane must stay empty until a unit is explicitly shown: drilling, switching cameras or moving
// to another borehole must not select one.
TEST_F(ProjectViewsTest, BoreholeInformationPaneShowsNoUnitTheUserDidNotClick)
{
    importHorizons();
    ASSERT_NE(create("Column"), nullptr);
    CBoreholeUnitInfoPanel* info = viewer->GetUnitInfoPanel();
    EXPECT_EQ(info->m_geometryCombo->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(info->m_stratText->GetValue().empty());
    menu(orvex_viewerFrame::ID_NEXTCAMERATOOL);
    EXPECT_EQ(info->m_geometryCombo->GetSelection(), wxNOT_FOUND);
    // A unit shown stays shown when the list is rebuilt.
    info->ShowUnit(objects().getBorehole(0)->getUnit(1));
    const int shown = info->m_geometryCombo->GetSelection();
    // wxNOT_FOUND is -1 and would turn into a huge index in the unsigned cast below, so the test
    // stops here if nothing is selected.
    ASSERT_NE(shown, wxNOT_FOUND);
    EXPECT_EQ(info->m_geometryCombo->GetString(static_cast<unsigned>(shown)), wxS("lower"));
    ASSERT_NE(create("Second", "150", "150"), nullptr);
    EXPECT_EQ(info->m_geometryCombo->GetSelection(), wxNOT_FOUND) << "another borehole: its unit is not shown";
}

// Follows the title and the modified flag through import, save, viewing commands and reset. Only
// the import may set the flag; camera moves, zooming and key presses must leave it alone.
TEST_F(ProjectViewsTest, FreshStartIsUnmodifiedAndLookingAroundAsksNothing)
{
    EXPECT_EQ(frame->GetTitle(), wxS("untitled - Orvex"));
    importHorizons();
    EXPECT_EQ(frame->GetTitle(), wxS("untitled* - Orvex"));
    saveAs(dir.path() + wxS("look.orvw"));
    ASSERT_FALSE(frame->Project().modified);
    for (long id : {orvex_viewerFrame::ID_NEXTCAMERATOOL, orvex_viewerFrame::ID_PREVCAMERATOOL,
                    orvex_viewerFrame::ID_ZOOMALLTOOL, orvex_viewerFrame::ID_CENTERALLTOOL,
                    orvex_viewerFrame::ID_LINESTOOL})
        menu(id);
    for (int key : {int(WXK_LEFT), int(WXK_UP), int(WXK_PAGEUP), int('W')})
    {
        wxKeyEvent press(wxEVT_KEY_DOWN);
        // The key code is written into the event's public field; the handler then sees a key press
        // without any real keyboard focus.
        press.m_keyCode = key;
        frame->Canvas()->GetEventHandler()->ProcessEvent(press);
    }
    pumpPending();
    EXPECT_FALSE(frame->Project().modified);
    EXPECT_EQ(frame->GetTitle(), wxS("look - Orvex"));
    ModalAnswerer answers(wxID_YES);
    menu(orvex_viewerFrame::ID_EMPTYPROJECTITEM);
    // A modified project would raise the save question as well, giving two dialogs, so a single
    // one confirms that looking around changed nothing.
    ASSERT_EQ(answers.seen().size(), 1u) << "only \"Reset scene?\"";
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the message begins with this text.
    EXPECT_EQ(answers.seen()[0].message.rfind("Reset scene?", 0), 0u);
    EXPECT_EQ(frame->GetTitle(), wxS("untitled - Orvex"));
}

// Sends one known world point through each pane in both directions and compares the numbers, so a
// wrong sign, offset or exaggeration in any one pane shows up by name.
TEST_F(ProjectViewsTest, WorldAndSceneRoundTripsAgreeInEveryPane)
{
    importWorldHorizons();
    // Scene coordinates are floats. Near 5678150 neighbouring floats are 0.5 apart, near 8150 less
    // than 0.001, so subtracting this reference is what keeps centimetres.
    ASSERT_EQ(frame->Project().referenceR, 3450000.0);
    ASSERT_EQ(frame->Project().referenceH, 5670000.0);
    CBasicOpenGLWindow* canvas = frame->Canvas();
    // A world point: R 3456150, H 5678150, elevation 20.
    const double R = 3456150.0, H = 5678150.0, E = 20.0;
    CPositionEntryPanel* position = frame->PositionPanel();
    CCreateCamPanel* camera = frame->CreateCamPanel();
    CLightEditPanel* light = frame->LightEditPanel();
    // Gives three panes with different interfaces one shape: show takes view coordinates, fields
    // returns the world texts displayed, and read turns those fields back into view coordinates.
    struct Pane
    {
        const char* name;
        bool centred; // the triple is shifted to the scene centre
        std::function<void(double, double, double)> show;
        std::function<bool(double&, double&, double&)> read;
        std::function<std::vector<wxString>()> fields;
    };
    const Pane panes[] = {
        {"camera position", true, [&](double a, double b, double c) { position->ApplyPoint(a, b, c, false); },
         [&](double& a, double& b, double& c) { return position->ReadFields(a, b, c); },
         [&] {
             return std::vector<wxString>{position->m_xText->GetValue(), position->m_yText->GetValue(),
                                          position->m_zText->GetValue()};
         }},
        {"edit camera", true, [&](double a, double b, double c) { camera->SetPosition(a, b, c); },
         [&](double& a, double& b, double& c) { return camera->ReadPosition(a, b, c); },
         [&] {
             return std::vector<wxString>{camera->m_position.text[0]->GetValue(), camera->m_position.text[1]->GetValue(),
                                         camera->m_position.text[2]->GetValue()};
         }},
        {"edit light", false, [&](double a, double b, double c) { light->SetPosition(a, b, c); },
         [&](double& a, double& b, double& c) { return light->ReadPosition(a, b, c); },
         [&] {
             return std::vector<wxString>{light->m_position.text[0]->GetValue(), light->m_position.text[1]->GetValue(),
                                         light->m_position.text[2]->GetValue()};
         }},
    };
    // With a factor of 1 a stretched and a true elevation look the same; the factor 2 tells them
    // apart.
    for (const float x : {1.0f, 2.0f})
    {
        canvas->setVerticalExaggeration(x, true);
        // Read anew for each factor, after the exaggeration is set, so the expected values use the
        // centre the panes work with.
        const glm::vec3 C = canvas->getSceneCentre();
        for (const Pane& p : panes)
        {
            SCOPED_TRACE(std::string(p.name) + " exaggeration " + std::to_string(x));
            // The light is not shifted to the centre, so a zero centre lets the same formulas
            // serve all three panes.
            const glm::dvec3 centre = p.centred ? glm::dvec3(C) : glm::dvec3(0.0);
            // The view's coordinates: centred, the elevation stretched by the
            // exaggeration, the northing axis pointing along -z.
            const double a = (R - 3450000.0) - centre.x;
            // For the uncentred light, elevation 20 becomes 20 at factor 1 and 40 at factor 2,
            // while its field must read 20 both times.
            const double b = (E - centre.y) * x;
            // The centre is added because its z is a negated northing: with a centre z of -8150
            // the result is 8150 - 8150 = 0.
            const double c = (H - 5670000.0) + centre.z;
            p.show(a, b, c);
            const std::vector<wxString> shown = p.fields();
            // Leaves room for text rounded to two decimals, which is off by at most 0.005.
            EXPECT_NEAR(number(shown[0]), R, 0.006);
            EXPECT_NEAR(number(shown[1]), E, 0.006) << "the elevation shown is the world's, not the stretched one";
            double ra = 0, rb = 0, rc = 0;
            ASSERT_TRUE(p.read(ra, rb, rc));
            EXPECT_NEAR(ra, a, 0.006);
            // Reading back multiplies the elevation by the exaggeration, and its rounding error
            // with it, so the tolerance grows by the same factor.
            EXPECT_NEAR(rb, b, 0.006 * x);
            EXPECT_NEAR(rc, c, 0.006);
        }
    }

    // The panes that take map positions: typed, listed and read back.
    CManPosEntryDlg dialog(frame, wxID_ANY);
    // The dialog is never shown; it needs the project's world frame before GetPoint can convert
    // the typed text.
    dialog.m_world = frame->Project().world();
    dialog.m_rText->ChangeValue(wxS("3456150"));
    dialog.m_hText->ChangeValue(wxS("5678150"));
    float sx = 0.0f, sz = 0.0f;
    dialog.GetPoint(sx, sz);
    // 3456150 - 3450000 = 6150, and the northing 5678150 - 5670000 = 8150 changes sign because
    // north points along -z.
    EXPECT_FLOAT_EQ(sx, 6150.0f);
    EXPECT_FLOAT_EQ(sz, -8150.0f);
    sectionPane->SetMode(false);
    sectionPane->AddPoint(glm::vec3(sx, 0.0f, sz), -1, false);
    EXPECT_EQ(sectionPane->m_pointList->GetItemText(0, 1), wxS("3456150.00"));
    EXPECT_EQ(sectionPane->m_pointList->GetItemText(0, 2), wxS("5678150.00"));
    // Carries the listed points over to the section's own line, which is read next.
    sectionPane->UpdateSectionLine();
    EXPECT_FLOAT_EQ(sectionPane->GetCurrentSection()->linePoints.at(0).x, sx);
    EXPECT_FLOAT_EQ(sectionPane->GetCurrentSection()->linePoints.at(0).z, sz);
    // Takes scene coordinates and must display world ones, here with three decimals where the
    // section list uses two.
    pane->SetPosition(glm::vec3(sx, static_cast<float>(E), sz));
    EXPECT_EQ(pane->m_rText->GetValue(), wxS("3456150.000"));
    EXPECT_EQ(pane->m_hText->GetValue(), wxS("5678150.000"));
    CCoordSysGrid grid(nullptr);
    CCoordSysGridPanel::WorldExtent w;
    w.rMin = R;
    w.rMax = R + 10.0;
    w.hMin = H;
    w.hMax = H + 10.0;
    const CWorldFrame world = frame->CoordSysGridPanel()->World();
    // The conversion is tested on a free-standing grid, so the one in the window stays unchanged.
    CCoordSysGridPanel::WorldToGrid(w, world.refR, world.refH, grid);
    const CCoordSysGridPanel::WorldExtent back = CCoordSysGridPanel::GridToWorld(grid, world.refR, world.refH);
    EXPECT_DOUBLE_EQ(back.rMin, R);
    EXPECT_DOUBLE_EQ(back.hMax, H + 10.0);
    // The round trip alone would also pass if neither direction converted anything; this shows
    // that the grid really stores the offset from the reference.
    EXPECT_DOUBLE_EQ(grid.minX, 6150.0);
}
