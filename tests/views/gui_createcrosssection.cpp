// The create-cross-section pane and its coordinate dialog in a real wx
// application: rows and their texts, moving and deleting points, the
// preview point, Create and Change, and typed coordinates.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/choicdlg.h>
#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "../model/BoreholeFixtures.h"
#include "../support/EventPump.h"
#include "../support/ModalAnswerer.h"
#include "../support/TestLog.h"
#include "model/CCrossSection.h"
#include "model/CProject.h"
#include "model/CTriangleMesh.h"
#include "views/CCreateCrossSectionPanel.h"
#include "views/CManPosEntryDlg.h"
#include "model/WxUtf8.h"

namespace
{
// A flat square surface from (-10, -110) to (310, 10) at elevation 50, so
// that sections along z = 0 cut it.
void addFlatSurface(CProject& project)
{
    // Scene z runs against H: with the fixture's reference of 500 / 700 a point has R = 500 + x
    // and H = 700 - z. The sections laid below along z = 0 or z = -5 from x = 0 to 250 therefore
    // stay inside the square, which reaches from x = -10 to 310 and from z = -110 to 10.
    auto* mesh = new CTriangleMesh();
    auto* layer = new CTriangleLayer();
    layer->name = layer->nameInFile = "Top";
    const int a = layer->addVertex({-10.0f, 50.0f, 10.0f});
    const int b = layer->addVertex({310.0f, 50.0f, 10.0f});
    const int c = layer->addVertex({-10.0f, 50.0f, -110.0f});
    const int d = layer->addVertex({310.0f, 50.0f, -110.0f});
    // The two triangles share the diagonal b-c and are wound the same way, so together they cover
    // the square without gap or overlap. Dropping one would leave part of a section line with no
    // surface under it.
    layer->addTriangle(a, b, c);
    layer->addTriangle(b, d, c);
    mesh->layers.push_back(layer);
    project.objects.meshes.push_back(mesh);
}

class CreatePaneFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is one object for the whole test program, so messages of an earlier test would
        // otherwise count in this test's errorCount() and contains() checks.
        TestLog::instance().clear();
        frame = new wxFrame(nullptr, wxID_ANY, wxS("pane"), wxDefaultPosition, wxSize(600, 500));
        pane = new CCreateCrossSectionPanel(frame, wxID_ANY);
        // The reference turns scene coordinates into the R and H the rows show. For example scene
        // (10, 0) reads as R 510.00 and H 700.00, and scene z = 30 reads as H 670.00.
        project.setReference(500.0, 700.0);
        project.addObserver(&added);
        pane->SetProject(&project);
        // No section viewer exists in this fixture, so the link only records the request to show
        // one.
        pane->links.showCrossSectionView = [this](bool show) { viewShown = show; };
        // False selects Create mode with a new, empty section; true would stand for changing a
        // listed one. It comes after SetProject because that section is tied to the project's
        // objects.
        pane->SetMode(false);
        frame->Show();
        pumpUntil([this] { return pane->IsShownOnScreen(); }, 3000);
    }
    void TearDown() override
    {
        // Destroy() on a top-level window only marks it for deletion, and the event loop deletes
        // it later. Pumping here lets that happen while the project and the link's target, both
        // members of the fixture, are still alive.
        frame->Destroy();
        pumpPending();
    }

    // Columns are 0 = point name, 1 = R, 2 = H and 3 = kind, where "M" marks a point entered by
    // position and "B" one on a borehole.
    wxString cell(long row, int col) const { return pane->m_pointList->GetItemText(row, col); }
    long rows() const { return pane->m_pointList->GetItemCount(); }
    void select(std::initializer_list<long> selected)
    {
        // Every row is deselected first, so that afterwards exactly the given rows are selected,
        // whatever an earlier step or the pane itself left selected. An empty list just clears the
        // selection.
        for (long r = 0; r < rows(); ++r)
            pane->m_pointList->SetItemState(r, 0, wxLIST_STATE_SELECTED);
        for (long r : selected)
            pane->m_pointList->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    void press(long id)
    {
        // The event goes straight to the pane and is handled before press() returns, including any
        // dialog the handler shows modally. Such a dialog needs its ModalAnswerer in place before
        // the press, or the test would wait in it. Whether the button is shown or enabled plays no
        // part.
        wxCommandEvent event(wxEVT_BUTTON, static_cast<int>(id));
        pane->ProcessWindowEvent(event);
    }
    std::vector<std::string> labels() const
    {
        std::vector<std::string> out;
        for (long r = 0; r < rows(); ++r)
            out.push_back(toUtf8(cell(r, 0)));
        return out;
    }
    // Adds points at scene x = 10 k, z = 0 (R = 500 + 10 k, H = 700).
    void addPoints(int count)
    {
        // Source -1 means no borehole, and false means a real point, not a preview. addPoints(4)
        // gives the R values 500, 510, 520 and 530, which tell the rows apart after they are
        // moved, since the names follow the row and not the point.
        for (int k = 0; k < count; ++k)
            pane->AddPoint(glm::vec3(10.0f * k, 0.0f, 0.0f), -1, false);
    }

    CProject project;
    // The frame owns the pane as its child window, so only the frame is destroyed in TearDown and
    // neither pointer may be used after that.
    wxFrame* frame = nullptr;
    CCreateCrossSectionPanel* pane = nullptr;
    // The sections the project announced as added.
    struct Added : IProjectObserver
    {
        std::vector<CCrossSection*> sections;
        void projectChanged(const ProjectEvent& e) override
        {
            // Added events that carry no section are passed over, so the size of the list is the
            // number of sections announced.
            if (e.kind == ProjectEvent::Kind::Added && e.section)
                sections.push_back(e.section);
        }
    } added;
    // This refers into the observer above and must stay declared after it, because members are
    // initialised in the order of their declaration.
    std::vector<CCrossSection*>& listed = added.sections;
    bool viewShown = false;
};
} // namespace

TEST_F(CreatePaneFixture, AddPointRowsTypesAndThePreview)
{
    EXPECT_EQ(pane->m_okButt->GetLabel(), wxS("Create"));
    EXPECT_FALSE(pane->m_newButt->IsShown());
    CCrossSection* section = pane->GetCurrentSection();
    ASSERT_NE(section, nullptr);
    // The section belongs to the project's objects from the start, although it joins their list of
    // cross sections only when Create succeeds.
    EXPECT_EQ(section->container, &project.objects);

    // Both values are rounded to two decimals: 500 + 1.234 = 501.234 gives 501.23, and 700 + 5.678
    // = 705.678 gives 705.68. The height 7 is dropped, so the line point gets y = 0.
    pane->AddPoint(glm::vec3(1.234f, 7.0f, -5.678f), -1, false);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, 0), wxS("A"));
    EXPECT_EQ(cell(0, 1), wxS("501.23"));
    EXPECT_EQ(cell(0, 2), wxS("705.68"));
    EXPECT_EQ(cell(0, 3), wxS("M"));
    EXPECT_EQ(section->linePoints[0].y, 0.0f) << "the point's elevation is not used";

    // The 2 is a borehole index. The "B" in column 0 is the second letter of the names, the one in
    // column 3 the borehole kind. This project has no boreholes, so no borehole name is added to
    // the letter.
    pane->AddPoint(glm::vec3(20.0f, 0.0f, 30.0f), 2, false);
    EXPECT_EQ(cell(1, 0), wxS("B"));
    EXPECT_EQ(cell(1, 1), wxS("520.00"));
    EXPECT_EQ(cell(1, 2), wxS("670.00"));
    EXPECT_EQ(cell(1, 3), wxS("B"));
    EXPECT_EQ(pane->PointSources(), (std::vector<int>{-1, 2}));
    EXPECT_EQ(section->linePoints[1].bhIndex, 2);

    // The preview point moves the line's loose end only.
    pane->AddPoint(glm::vec3(40.0f, 0.0f, 0.0f), -1, true);
    // The second preview takes the place of the first: the line has 3 points and not 4, and its
    // end lies at x = 45. Rows and sources count real points only and stay at 2.
    pane->AddPoint(glm::vec3(45.0f, 0.0f, 0.0f), -1, true);
    EXPECT_EQ(rows(), 2);
    ASSERT_EQ(section->linePoints.size(), 3u);
    EXPECT_TRUE(section->linePoints[2].preview);
    EXPECT_EQ(section->linePoints[2].x, 45.0f);
    EXPECT_EQ(pane->PointSources().size(), 2u);

    // These 25 points join the 2 real ones to make 27 rows. The name is the character 'A' plus the
    // row number, with no wrap after 'Z': row 25 gives 'Z' and row 26 gives 65 + 26 = 91, which is
    // '['.
    for (int k = 2; k < 27; ++k)
        pane->AddPoint(glm::vec3(float(k), 0.0f, 0.0f), -1, false);
    EXPECT_EQ(cell(25, 0), wxS("Z"));
    EXPECT_EQ(cell(26, 0), wxS("["));
    EXPECT_EQ(section->linePoints[26].name, "[");
    EXPECT_EQ(section->linePoints.size(), 27u) << "a real point replaced the preview";
}

TEST_F(CreatePaneFixture, UpDownAndDeleteRenumberAndRebuildTheLine)
{
    addPoints(4);
    // The mark shows whether the kind column travels with its point: the row with R 520 is row 2
    // here and must still carry the "B" as row 1 after the block move.
    pane->m_pointList->SetItem(2, 3, wxS("B"));   // pretend C came from a borehole
    CCrossSection* section = pane->GetCurrentSection();

    // Up with the first row selected moves nothing.
    select({0, 2});
    press(CCreateCrossSectionPanel::ID_BITMAPBUTTON6);
    EXPECT_EQ(cell(0, 1), wxS("500.00"));

    // A block of two rows moves up as a whole.
    select({1, 2});
    press(CCreateCrossSectionPanel::ID_BITMAPBUTTON6);
    EXPECT_EQ(labels(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(cell(0, 1), wxS("510.00"));
    EXPECT_EQ(cell(1, 1), wxS("520.00"));
    EXPECT_EQ(cell(1, 3), wxS("B"));
    EXPECT_EQ(cell(2, 1), wxS("500.00"));
    ASSERT_EQ(section->linePoints.size(), 4u);
    EXPECT_EQ(section->linePoints[0].x, 10.0f);
    EXPECT_EQ(section->linePoints[2].x, 0.0f);
    EXPECT_EQ(section->linePoints[2].name, "C");
    EXPECT_TRUE(pane->PointsChanged());

    // Down moves the first selected row only; the last row stays.
    select({0, 1});
    press(CCreateCrossSectionPanel::ID_BITMAPBUTTON7);
    EXPECT_EQ(cell(0, 1), wxS("520.00"));
    EXPECT_EQ(cell(1, 1), wxS("510.00"));
    select({3});
    press(CCreateCrossSectionPanel::ID_BITMAPBUTTON7);
    EXPECT_EQ(cell(3, 1), wxS("530.00"));

    // Delete asks once per selected row, top down, and keeps the rows
    // answered with No.
    ModalAnswerer answers;
    // The queued answers are used in the order of the questions. The rows read 520, 510, 500, 530,
    // and rows 0, 1 and 3 get Yes, No and Yes, so 520 and 530 go and 510 and 500 remain.
    answers.pushAnswer(wxID_YES);
    answers.pushAnswer(wxID_NO);
    answers.pushAnswer(wxID_YES);
    select({0, 1, 3});
    press(CCreateCrossSectionPanel::ID_BITMAPBUTTON3);
    // Three questions for three selected rows also prove that a deletion, which shifts the rows
    // below it up, makes the pane neither skip a selected row nor ask twice.
    ASSERT_EQ(answers.seen().size(), 3u);
    EXPECT_EQ(answers.seen()[0].message, "Delete selected point?");
    EXPECT_EQ(answers.seen()[0].title, "Confirm");
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(labels(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(cell(0, 1), wxS("510.00"));
    EXPECT_EQ(cell(1, 1), wxS("500.00"));
    ASSERT_EQ(section->linePoints.size(), 2u);
    EXPECT_EQ(section->linePoints[1].x, 0.0f);
    EXPECT_EQ(pane->PointSources().size(), 2u);
}

TEST_F(CreatePaneFixture, CreateCutsListsAndChangeCutsOnlyAfterPointEdits)
{
    addFlatSurface(project);
    TestLog& log = TestLog::instance();

    // The pane has neither a name nor points here. Only the missing name is reported, so the name
    // is checked before the points and one press logs one error.
    press(CCreateCrossSectionPanel::ID_BUTTON1);
    EXPECT_TRUE(log.contains("No name specified."));
    EXPECT_EQ(log.errorCount(), 1u) << "the first failed check ends the press";
    log.clear();

    pane->m_nameText->SetValue(wxS("Profile"));
    pane->AddPoint(glm::vec3(0.0f, 0.0f, 0.0f), -1, false);
    // The line now holds two points, but one is the preview. The press must still fail, so the
    // minimum of 2 counts real points only.
    pane->AddPoint(glm::vec3(50.0f, 0.0f, 0.0f), -1, true);
    press(CCreateCrossSectionPanel::ID_BUTTON1);
    EXPECT_TRUE(log.contains("At least 2 points are needed to create a cross section."));
    log.clear();

    pane->AddPoint(glm::vec3(100.0f, 0.0f, 0.0f), -1, false);
    pane->AddPoint(glm::vec3(200.0f, 0.0f, 0.0f), -1, false);
    pane->AddPoint(glm::vec3(250.0f, 0.0f, 0.0f), -1, true);
    // The pointer is taken before the press, so the checks that follow prove that Create lists
    // this very section and not a copy of it.
    CCrossSection* section = pane->GetCurrentSection();
    press(CCreateCrossSectionPanel::ID_BUTTON1);
    EXPECT_EQ(log.errorCount(), 0u) << log.dump();
    ASSERT_EQ(project.objects.crossSections.size(), 1u);
    EXPECT_EQ(project.objects.crossSections[0], section);
    EXPECT_EQ(listed, std::vector<CCrossSection*>{section});
    EXPECT_TRUE(viewShown);
    EXPECT_TRUE(project.modified);
    EXPECT_EQ(section->name, "Profile");
    EXPECT_EQ(section->linePoints.size(), 3u) << "the preview point was dropped";
    // Three points make two segments, each with its plane. The one surface layer is cut by both
    // planes, which gives the 2 units.
    EXPECT_EQ(section->planes.size(), 2u);
    EXPECT_EQ(section->units.size(), 2u);
    EXPECT_EQ(pane->m_okButt->GetLabel(), wxS("Change"));
    EXPECT_TRUE(pane->m_newButt->IsShown());
    EXPECT_TRUE(pane->IsChangeMode());
    EXPECT_FALSE(pane->PointsChanged());
    EXPECT_EQ(rows(), 3);

    // Name, colour and font size alone do not cut again.
    section->units.clear();
    pane->m_nameText->SetValue(wxS("Profile 2"));
    pane->m_colourPick->SetColour(wxColour(10, 20, 30));
    // Setting a picker or spin control from code sends no event, so the events a user would cause
    // are sent by hand. The section takes colour and font size from them at once, before Change is
    // pressed.
    wxColourPickerEvent colourEvent(pane->m_colourPick, CCreateCrossSectionPanel::ID_COLOURPICKERCTRL1,
                                    wxColour(10, 20, 30));
    pane->ProcessWindowEvent(colourEvent);
    pane->m_fontSizeSpin->SetValue(17);
    wxSpinEvent spinEvent(wxEVT_SPINCTRL, CCreateCrossSectionPanel::ID_SPINCTRL1);
    pane->ProcessWindowEvent(spinEvent);
    EXPECT_EQ(section->colour[0], 10);
    EXPECT_EQ(section->fontSize, 17);
    press(CCreateCrossSectionPanel::ID_BUTTON1);
    EXPECT_EQ(section->name, "Profile 2");
    EXPECT_TRUE(section->units.empty());
    EXPECT_EQ(project.objects.crossSections.size(), 1u);
    EXPECT_EQ(listed.size(), 1u) << "Change lists nothing new";

    // Moving a point cuts again.
    select({2});
    press(CCreateCrossSectionPanel::ID_BITMAPBUTTON6);
    press(CCreateCrossSectionPanel::ID_BUTTON1);
    EXPECT_EQ(section->units.size(), 2u);

    // A second section may not take the first one's name, in either mode.
    pane->SetMode(false);
    EXPECT_EQ(pane->m_okButt->GetLabel(), wxS("Create"));
    CCrossSection* second = pane->GetCurrentSection();
    EXPECT_NE(second, section);
    pane->m_nameText->SetValue(wxS("Profile 2"));
    addPoints(2);
    press(CCreateCrossSectionPanel::ID_BUTTON1);
    EXPECT_TRUE(log.contains("A cross section with this name already exists."));
    log.clear();
    pane->m_nameText->SetValue(wxS("Other"));
    // The refused press kept the two points and the mode, so a free name is all that is needed for
    // the section to be created.
    press(CCreateCrossSectionPanel::ID_BUTTON1);
    ASSERT_EQ(project.objects.crossSections.size(), 2u);
    pane->m_nameText->SetValue(wxS("Profile 2"));
    press(CCreateCrossSectionPanel::ID_BUTTON1);
    EXPECT_TRUE(log.contains("A cross section with this name already exists."));
    // The pane is in Change mode for the second section now. The refused press leaves its old name
    // in place.
    EXPECT_EQ(second->name, "Other");
    log.clear();

    // Loading a section of the scene shows its points and names.
    pane->SetCurrentSection(section);
    pane->LoadCrossSection();
    EXPECT_EQ(pane->m_nameText->GetValue(), wxS("Profile 2"));
    EXPECT_EQ(pane->m_fontSizeSpin->GetValue(), 17);
    EXPECT_EQ(pane->m_colourPick->GetColour(), wxColour(10, 20, 30));
    EXPECT_EQ(labels(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(CreatePaneFixture, TwoNeighbouringPointsAtOnePlaceMakeNoSection)
{
    // The segment between them spans no plane: the section would be cut
    // with nothing to show for it.
    addFlatSurface(project);
    pane->m_nameText->SetValue(wxS("Twice"));
    // Three points pass the check for at least 2, and z = -5 lies on the surface, so the refusal
    // can only come from the first two points having no distance between them. The third point
    // shows that one such pair is enough to refuse the whole section.
    pane->AddPoint(glm::vec3(20.0f, 0.0f, -5.0f), -1, false);
    pane->AddPoint(glm::vec3(20.0f, 0.0f, -5.0f), -1, false);
    pane->AddPoint(glm::vec3(100.0f, 0.0f, -5.0f), -1, false);
    press(CCreateCrossSectionPanel::ID_BUTTON1);
    EXPECT_TRUE(TestLog::instance().contains("Two neighbouring points of the section lie at the same place."))
        << TestLog::instance().dump();
    EXPECT_TRUE(project.objects.crossSections.empty());
    EXPECT_TRUE(listed.empty());
}

TEST_F(CreatePaneFixture, TypedCoordinatesAndCancelledDialogs)
{
    ModalAnswerer answers;
    // The handler acts in place of the user: it fills the fields and returns the dialog's result.
    // wxID_NONE means that it does not answer this dialog.
    answers.setHandler([](wxDialog* dialog) {
        auto* entry = dynamic_cast<CManPosEntryDlg*>(dialog);
        if (!entry)
            return static_cast<int>(wxID_NONE);
        // The dialog must have been given the project's reference, because it turns the typed R
        // and H into scene coordinates with it.
        EXPECT_EQ(entry->m_world.refR, 500.0);
        EXPECT_EQ(entry->m_world.refH, 700.0);
        entry->m_rText->ChangeValue(wxS("512.5"));
        entry->m_hText->ChangeValue(wxS("690"));
        // The entry dialog ends with 1 when accepted and 0 when cancelled, not with wxID_OK and
        // wxID_CANCEL.
        return 1;
    });
    press(CCreateCrossSectionPanel::ID_BITMAPBUTTON5);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, 1), wxS("512.50"));
    EXPECT_EQ(cell(0, 2), wxS("690.00"));
    EXPECT_EQ(cell(0, 3), wxS("M"));
    CCrossSection* section = pane->GetCurrentSection();
    // x = 512.5 - 500 = 12.5 and z = 700 - 690 = 10. The difference is reversed for z because it
    // runs against H.
    EXPECT_FLOAT_EQ(section->linePoints[0].x, 12.5f);
    EXPECT_FLOAT_EQ(section->linePoints[0].z, 10.0f);

    // The new handler answers nothing, so the default answer of 0 ends the entry dialog as
    // cancelled.
    answers.setHandler([](wxDialog*) { return static_cast<int>(wxID_NONE); });
    answers.setDefaultAnswer(0);
    press(CCreateCrossSectionPanel::ID_BITMAPBUTTON5);
    EXPECT_EQ(rows(), 1) << "cancel adds nothing";

    // No boreholes to choose from.
    answers.setDefaultAnswer(wxID_OK);
    press(CCreateCrossSectionPanel::ID_BITMAPBUTTON1);
    ASSERT_EQ(answers.seen().back().message, "There are no boreholes to select.");
    EXPECT_EQ(answers.seen().back().title, "Error");
    EXPECT_EQ(rows(), 1);
}

namespace
{
// Answers the borehole choice: checks its texts and list, picks the row
// (OK) or cancels when row is -1. Other dialogs are left to the queue.
struct BoreholeChoice
{
    // The test sets the row between presses, while the two fields below report what the latest
    // choice dialog showed.
    int row = -1;
    std::vector<std::string> listed;
    bool messageShown = false;

    int operator()(wxDialog* dialog)
    {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        if (!choice)
            return wxID_NONE;
        // The results are reset for each dialog, so names from an earlier press cannot add up or
        // hide an empty list.
        listed.clear();
        messageShown = false;
        for (wxWindow* child : choice->GetChildren())
        {
            if (auto* list = dynamic_cast<wxListBox*>(child))
                for (const wxString& name : list->GetStrings())
                    listed.push_back(toUtf8(name));
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                messageShown = messageShown || text->GetLabel() == wxS("Select a borehole.");
        }
        // Cancelling comes after the texts have been collected, so the list can be checked for a
        // cancelled dialog too.
        if (row < 0)
            return wxID_CANCEL;
        choice->SetSelection(row);
        return wxID_OK;
    }
};

// Two boreholes drilled into a flat surface at elevation 50: "North" at
// scene (20, -10), "South" at (40, -30).
void addTwoBoreholes(CProject& project)
{
    using namespace borehole_fixtures;
    addFlatMesh(project.objects, "Ground", 50.0f, 200.0f, 100.0f, -50.0f);
    // The order fixes the indices: North becomes borehole 0 and South 1. Both start at elevation
    // 300, above the ground at 50. With the fixture's reference North reads as R 520, H 710 and
    // South as R 540, H 730.
    const std::pair<const char*, glm::vec3> holes[] = {{"North", {20.0f, 300.0f, -10.0f}},
                                                       {"South", {40.0f, 300.0f, -30.0f}}};
    for (const auto& [name, at] : holes)
    {
        CBorehole* b = project.objects.addBorehole(makeBorehole(name, at, 0.0, 90.0, 100.0));
        // A failed ASSERT only leaves this helper, not the calling test, which would go on with
        // the boreholes added so far.
        ASSERT_TRUE(project.objects.drillBorehole(*b)) << name;
    }
}
} // namespace

TEST_F(CreatePaneFixture, BoreholeButtonAddsTheChosenBoreholesTopPoint)
{
    addTwoBoreholes(project);
    // A point without a borehole comes first, so the borehole's point lands in row 1 and its
    // letter is B.
    pane->AddPoint(glm::vec3(0.0f, 0.0f, 0.0f), -1, false);
    ModalAnswerer answers;
    BoreholeChoice choice;
    // The handler is passed by reference because the test changes row and reads listed and
    // messageShown on its own object; a copy would keep them apart.
    answers.setHandler(std::ref(choice));

    choice.row = 1;
    press(CCreateCrossSectionPanel::ID_BITMAPBUTTON1);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].title, "Select");
    EXPECT_TRUE(choice.messageShown);
    EXPECT_EQ(choice.listed, (std::vector<std::string>{"North", "South"}));
    ASSERT_EQ(rows(), 2);
    // The name is the row's letter, a line break and the borehole's name. R is 500 + 40 and H is
    // 700 + 30.
    EXPECT_EQ(cell(1, 0), wxS("B\nSouth")) << "the row shows the name the section gives the point";
    EXPECT_EQ(cell(1, 1), wxS("540.00"));
    EXPECT_EQ(cell(1, 2), wxS("730.00"));
    EXPECT_EQ(cell(1, 3), wxS("B"));
    EXPECT_EQ(pane->PointSources(), (std::vector<int>{-1, 1}));
    const CCrossSection* section = pane->GetCurrentSection();
    ASSERT_EQ(section->linePoints.size(), 2u);
    EXPECT_EQ(section->linePoints[1].name, "B\nSouth");
    EXPECT_EQ(section->linePoints[1].bhIndex, 1);
    EXPECT_FLOAT_EQ(section->linePoints[1].x, 40.0f);
    EXPECT_FLOAT_EQ(section->linePoints[1].z, -30.0f);
    EXPECT_TRUE(pane->PointsChanged());

    // Cancel adds nothing.
    choice.row = -1;
    press(CCreateCrossSectionPanel::ID_BITMAPBUTTON1);
    EXPECT_EQ(answers.seen().size(), 2u);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(section->linePoints.size(), 2u);
}

// A section on two boreholes, shown for a change: deleting or moving a point
// renumbers the rows, and the rows on boreholes keep their boreholes' names
// as the section names its points.
TEST_F(CreatePaneFixture, RowsOnBoreholesKeepTheirNamesAfterDeleteAndMove)
{
    addTwoBoreholes(project);
    pane->m_nameText->SetValue(wxS("Across"));
    pane->AddPoint(glm::vec3(0.0f), -1, false);
    // Sources 0 and 1 are North and South. The height of 50 given here does not reach the line,
    // which uses x and z only.
    pane->AddPoint(glm::vec3(20.0f, 50.0f, -10.0f), 0, false);
    pane->AddPoint(glm::vec3(40.0f, 50.0f, -30.0f), 1, false);
    pane->AddPoint(glm::vec3(60.0f, 0.0f, -40.0f), -1, false);
    press(CCreateCrossSectionPanel::ID_BUTTON1);
    ASSERT_TRUE(pane->IsChangeMode());
    ASSERT_EQ(labels(), (std::vector<std::string>{"A", "B\nNorth", "C\nSouth", "D"}));

    ModalAnswerer answers(wxID_YES);
    // Deleting A moves every point up by one letter. The borehole names have to move with their
    // points, so "B\nNorth" becomes "A\nNorth".
    select({0});
    press(CCreateCrossSectionPanel::ID_BITMAPBUTTON3);
    EXPECT_EQ(labels(), (std::vector<std::string>{"A\nNorth", "B\nSouth", "C"}));
    // The point without a borehole changes places with South. South goes from B to C and keeps its
    // name, while the moved point takes the bare letter B.
    select({2});
    press(CCreateCrossSectionPanel::ID_BITMAPBUTTON6);
    EXPECT_EQ(labels(), (std::vector<std::string>{"A\nNorth", "B", "C\nSouth"}));
    const CCrossSection* section = pane->GetCurrentSection();
    ASSERT_EQ(section->linePoints.size(), 3u);
    for (long row = 0; row < rows(); ++row)
        EXPECT_EQ(section->linePoints[static_cast<size_t>(row)].name, labels()[static_cast<size_t>(row)]);
}

TEST_F(CreatePaneFixture, RemovingABoreholeRenumbersTheListAndEachSectionOnce)
{
    addTwoBoreholes(project);
    // The scene tells the pane about a removed borehole through this callback, so that the pane
    // can renumber the sources in its list.
    project.objects.boreholeRemoved = [this](int index) { pane->BoreholeRemoved(index); };
    CBorehole* north = project.objects.getBorehole(0);
    CBorehole* south = project.objects.getBorehole(1);

    // A section of the scene (Change mode) on South, then an unsaved one on
    // North and South.
    pane->m_nameText->SetValue(wxS("Saved"));
    pane->AddPoint(glm::vec3(0.0f), -1, false);
    pane->AddPoint(glm::vec3(40.0f, 50.0f, -30.0f), 1, false);
    press(CCreateCrossSectionPanel::ID_BUTTON1);
    ASSERT_EQ(project.objects.getCrossSectionCount(), 1);
    CCrossSection* saved = project.objects.getCrossSection(0);
    EXPECT_EQ(saved->linePoints[1].name, "B\nSouth");
    ASSERT_TRUE(pane->IsChangeMode());

    // North is index 0, so South moves from 1 to 0. The section is listed in the scene and is
    // shown in the pane as well. If both mapped it, the second pass would take the new 0 for the
    // removed borehole and cut the link, giving -1.
    project.objects.removeBorehole(north);
    EXPECT_EQ(saved->linePoints[1].bhIndex, 0) << "mapped once, by the scene";
    EXPECT_EQ(saved->linePoints[1].name, "B\nSouth");
    EXPECT_EQ(pane->PointSources(), (std::vector<int>{-1, 0}));
    EXPECT_EQ(cell(1, 3), wxS("B"));

    // Back to two boreholes for the unsaved section.
    north = project.objects.addBorehole(borehole_fixtures::makeBorehole("North", {20.0f, 300.0f, -10.0f}, 0.0, 90.0, 100.0));
    ASSERT_TRUE(project.objects.drillBorehole(*north));
    pane->SetMode(false);
    CCrossSection* unsaved = pane->GetCurrentSection();
    pane->AddPoint(glm::vec3(20.0f, 50.0f, -10.0f), 1, false);
    pane->AddPoint(glm::vec3(5.0f, 0.0f, 5.0f), -1, false);
    pane->AddPoint(glm::vec3(40.0f, 50.0f, -30.0f), 0, false);
    EXPECT_EQ(unsaved->linePoints[0].name, "A\nNorth");

    // Removing index 0 maps the sources 1, -1, 0 to 0, -1, -1: a higher index drops by one, the
    // removed one becomes -1, and -1 stays. A point that loses its borehole also loses the name
    // after its letter and turns from "B" to "M".
    project.objects.removeBorehole(south);
    EXPECT_EQ(pane->PointSources(), (std::vector<int>{0, -1, -1}));
    EXPECT_EQ(labels(), (std::vector<std::string>{"A\nNorth", "B", "C"}));
    EXPECT_EQ(cell(0, 3), wxS("B"));
    EXPECT_EQ(cell(2, 3), wxS("M"));
    ASSERT_EQ(unsaved->linePoints.size(), 3u);
    EXPECT_EQ(unsaved->linePoints[0].bhIndex, 0);
    EXPECT_EQ(unsaved->linePoints[0].name, "A\nNorth");
    EXPECT_EQ(unsaved->linePoints[2].bhIndex, -1);
    EXPECT_EQ(unsaved->linePoints[2].name, "C");
    EXPECT_FLOAT_EQ(unsaved->linePoints[2].x, 40.0f) << "the point stays where it was";
    // The saved section is not the one in the pane, yet its point on South loses its link as well,
    // since the scene maps the sections it lists.
    EXPECT_EQ(saved->linePoints[1].bhIndex, -1);
    EXPECT_EQ(saved->linePoints[1].name, "B");

    // The list and the section stay in step through a later rebuild.
    select({2});
    press(CCreateCrossSectionPanel::ID_BITMAPBUTTON6);
    EXPECT_EQ(unsaved->linePoints[1].bhIndex, -1);
    EXPECT_EQ(unsaved->linePoints[0].name, "A\nNorth");
    // The callback holds this fixture's pane and is stored in the project, which lives longer than
    // the pane, so it is unhooked before TearDown destroys the pane.
    project.objects.boreholeRemoved = nullptr;
}

TEST(CoordinateDialog, OkNeedsTwoNumbersCancelEnds)
{
    CManPosEntryDlg dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), wxS("Enter coordinates"));
    auto* validator = dynamic_cast<wxTextValidator*>(dialog.m_rText->GetValidator());
    ASSERT_NE(validator, nullptr);
    EXPECT_TRUE(validator->HasFlag(wxFILTER_NUMERIC));

    // A refused Ok keeps the dialog open; the message box is answered.
    ModalAnswerer answers(wxID_NONE);
    // Message boxes are answered with OK, while the coordinate dialog gets wxID_NONE from the
    // handler and from the default. It therefore really opens and runs its own loop, in which the
    // queued press below is handled.
    answers.setHandler([](wxDialog* d) {
        return dynamic_cast<wxMessageDialogBase*>(d) ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_NONE);
    });
    struct Case
    {
        const char* r;
        const char* h;
        bool accepted;
    };
    // A field counts as a number when it starts with one: "1,5" is read as 1 and "12-3" as 12, so
    // both pass. A lone "-", "e" or "," has no number to start with, and one empty field is enough
    // for a refusal.
    const Case cases[] = {{"", "", false}, {"12", "", false}, {"-", "5", false}, {"e", ",", false},
                          {"1,5", "12-3", true}, {"512.5", "690", true}};
    for (const Case& c : cases)
    {
        answers.clearSeen();
        dialog.m_world = CWorldFrame(500.0, 700.0);
        dialog.m_rText->ChangeValue(toWx(c.r));
        dialog.m_hText->ChangeValue(toWx(c.h));
        // ShowModal() returns only when the dialog has ended, so the press is queued beforehand
        // and runs inside the modal loop.
        dialog.CallAfter([&dialog, &answers] {
            wxCommandEvent ok(wxEVT_BUTTON, static_cast<int>(CManPosEntryDlg::ID_BUTTON1));
            dialog.ProcessWindowEvent(ok);
            // After an accepted Ok the dialog has already ended. After a refused one it is still
            // modal, and without the cancel ShowModal() would not return; the cancel gives the
            // expected result 0.
            if (dialog.IsModal())
            {
                // Still open after the message: cancel it.
                wxCommandEvent cancel(wxEVT_BUTTON, static_cast<int>(CManPosEntryDlg::ID_BUTTON2));
                dialog.ProcessWindowEvent(cancel);
            }
        });
        const int result = dialog.ShowModal();
        EXPECT_EQ(result, c.accepted ? 1 : 0) << c.r << " / " << c.h;
        // seen() holds the dialog itself, then the message box when one came.
        const bool messaged = answers.seen().size() == 2 && answers.seen()[1].message == "No coordinates specified.";
        EXPECT_EQ(messaged, !c.accepted) << c.r << " / " << c.h;
        if (messaged)
        {
            EXPECT_EQ(answers.seen()[1].title, "Error");
        }
    }
    float x = 0.0f, z = 0.0f;
    // The fields still hold the last case, 512.5 and 690. GetPoint reads them as they stand and
    // gives x = 12.5 and z = 10.
    dialog.GetPoint(x, z);
    EXPECT_FLOAT_EQ(x, 12.5f);
    EXPECT_FLOAT_EQ(z, 10.0f);
    dialog.m_rText->ChangeValue(wxS("1,5"));
    dialog.m_hText->ChangeValue(wxS("12-3"));
    dialog.GetPoint(x, z);
    // The leading numbers are 1 and 12, so x = 1 - 500 = -499 and z = 700 - 12 = 688.
    EXPECT_FLOAT_EQ(x, -499.0f);
    EXPECT_FLOAT_EQ(z, 688.0f);
}
