// Cross sections in the running program: a section with points on
// boreholes saved, opened again and saved the same; deleting a borehole
// it names; deleting the section from the object tree; boreholes and
// sections exported through the File menu and read by other programs'
// readers.
#include "BoreholeAppFixture.h"

#include <filesystem>

#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "../exchange/ExportFixtures.h"
#include "../exchange/ExternalReaders.h"
#include "../support/ModalAnswerer.h"
#include "exchange/CUnitSource.h"
#include "exchange/dialogs/CExportDlg.h"
#include "model/CCrossSection.h"
#include "projectfile/CFileIO.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "views/CCreateCrossSectionPanel.h"
#include "views/CCrossSecViewWindow.h"
#include "model/WxUtf8.h"

namespace
{
class SectionAppTest : public BoreholeAppTest
{
protected:
    void SetUp() override
    {
        BoreholeAppTest::SetUp();
        sectionPane = frame->CreateCrossSectionPanel();
        ASSERT_NE(sectionPane, nullptr);
    }
    // Scene point of a map position (R, H); the elevation is not used.
    glm::vec3 at(double r, double h) const
    {
        return glm::vec3(static_cast<float>(r - frame->Project().referenceR), 0.0f,
                         static_cast<float>(frame->Project().referenceH - h));
    }
    glm::vec3 topOf(int borehole) { return objects().getBorehole(borehole)->getTopPoint(); }
    // A new section through the pane: each entry a map position (borehole
    // -1) or a borehole's top point.
    CCrossSection* createSection(const char* name, const std::vector<std::pair<glm::vec3, int>>& points)
    {
        sectionPane->SetMode(false);
        sectionPane->m_nameText->SetValue(toWx(name));
        for (const auto& [point, borehole] : points)
            sectionPane->AddPoint(point, borehole, false);
        wxCommandEvent ev(wxEVT_BUTTON, CCreateCrossSectionPanel::ID_BUTTON1);
        sectionPane->ProcessWindowEvent(ev);
        pumpPending();
        const int count = objects().getCrossSectionCount();
        return count > 0 ? objects().getCrossSection(count - 1) : nullptr;
    }
    std::string csfPath(const std::string& name) const
    {
        return CFileIO::crossSectionFilePath(frame->Project(), name);
    }
    std::vector<std::string> pointNames(const CCrossSection* section) const
    {
        std::vector<std::string> out;
        for (const CLinePoint& p : section->linePoints)
            out.push_back(p.name);
        return out;
    }
    std::vector<int> pointBoreholes(const CCrossSection* section) const
    {
        std::vector<int> out;
        for (const CLinePoint& p : section->linePoints)
            out.push_back(p.bhIndex);
        return out;
    }

    CCreateCrossSectionPanel* sectionPane = nullptr;
};

// The project document from its root's content on, without the docking
// layouts (the root names the project) and without the sections' viewer
// zoom and pan: the viewer fits an opened section to its own size when it
// shows it, so the second save holds the fit of the viewer as it opened.
std::string body(const std::string& doc)
{
    const size_t from = doc.find('>', doc.find("<project"));
    std::string text = doc.substr(from, doc.find("<perspectives>") - from);
    for (size_t at = text.find("<cross_section "); at != std::string::npos; at = text.find("<cross_section ", at + 1))
    {
        const size_t view = text.find("<camSettings", at);
        const size_t end = text.find("</cross_section>", at);
        if (view != std::string::npos && view < end)
            text.erase(view, text.find("/>", view) + 2 - view);
    }
    return text;
}
} // namespace

TEST_F(SectionAppTest, SectionOnBoreholesSavesOpensWithoutCuttingAndSavesTheSame)
{
    importHorizons();
    ASSERT_NE(create("First", "120", "120"), nullptr);
    ASSERT_NE(create("Second", "130", "140"), nullptr);
    CCrossSection* section =
        createSection("Profile", {{topOf(1), 1}, {at(190, 150), -1}, {at(190, 110), -1}, {topOf(0), 0}});
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(section->planes.size(), 3u);
    ASSERT_EQ(section->units.size(), 6u) << "two horizons cut by three planes";
    section->setColour(200, 10, 20);
    section->fontSize = 14;
    section->units[1].render = false;
    section->planes[2]->render = false;
    // A hidden horizon would be left out of a new cut: the units must come
    // back from the files as they are.
    objects().meshes[0]->layers[1]->visible = false;
    const std::vector<std::string> names = pointNames(section);
    EXPECT_EQ(names, (std::vector<std::string>{"A\nSecond", "B", "C", "D\nFirst"}));
    const CBoundingBox box2D = section->box2D, box3D = section->box3D;
    std::vector<size_t> unitSizes;
    for (const CCSUnit& unit : section->units)
        unitSizes.push_back(unit.sectionPoints.size());

    const wxString first = dir.path() + wxS("first.orvw");
    EXPECT_EQ(saveAs(first), wxS("first - Orvex"));
    const std::string doc1 = readFile(first);
    const std::string csf1 = readFile(toWx(csfPath("Profile")));
    ASSERT_FALSE(csf1.empty());
    EXPECT_FALSE(section->modified);

    emptyProject();
    ASSERT_EQ(objects().getCrossSectionCount(), 0);
    frame->OpenProject(first);
    EXPECT_EQ(frame->GetTitle(), wxS("first - Orvex"));
    ASSERT_EQ(objects().getCrossSectionCount(), 1);
    const CCrossSection* back = objects().getCrossSection(0);
    EXPECT_EQ(back->name, "Profile");
    EXPECT_EQ(pointNames(back), names);
    EXPECT_EQ(pointBoreholes(back), (std::vector<int>{1, -1, -1, 0}));
    EXPECT_EQ(back->colour[0], 200);
    EXPECT_EQ(back->fontSize, 14);
    // (The view's zoom is not compared: the viewer fits an opened section
    // when it shows it; the reader's round trip of the view is tested with
    // the project file.)
    ASSERT_EQ(back->planes.size(), 3u);
    EXPECT_EQ(back->planes[1]->name, "B-C");
    EXPECT_FALSE(back->planes[2]->render);
    ASSERT_EQ(back->units.size(), unitSizes.size()) << "not cut again";
    for (size_t k = 0; k < unitSizes.size(); ++k)
        EXPECT_EQ(back->units[k].sectionPoints.size(), unitSizes[k]) << k;
    EXPECT_FALSE(back->units[1].render);
    EXPECT_TRUE(back->units[0].render);
    EXPECT_EQ(back->units[0].sourceLayer, objects().meshes[0]->layers[0]);
    // The boxes come back as the project file writes them (three decimals).
    const std::pair<glm::dvec3, glm::dvec3> corners[] = {{back->box2D.getMinimum(), box2D.getMinimum()},
                                                         {back->box2D.getMaximum(), box2D.getMaximum()},
                                                         {back->box3D.getMinimum(), box3D.getMinimum()},
                                                         {back->box3D.getMaximum(), box3D.getMaximum()}};
    for (const auto& [read, saved] : corners)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(read[i], saved[i], 0.0005);
    EXPECT_EQ(children(panel->GetCrossSectionsItem()).size(), 1u);
    EXPECT_FALSE(frame->Project().modified);

    const wxString second = dir.path() + wxS("second.orvw");
    saveAs(second);
    EXPECT_EQ(body(readFile(second)), body(doc1));
    EXPECT_EQ(readFile(toWx(csfPath("Profile"))), csf1);
}

TEST_F(SectionAppTest, DeletingABoreholeKeepsTheSectionsPointsOnTheirBoreholes)
{
    importHorizons();
    ASSERT_NE(create("B0", "120", "120"), nullptr);
    ASSERT_NE(create("B1", "130", "140"), nullptr);
    ASSERT_NE(create("B2", "150", "140"), nullptr);
    CCrossSection* section = createSection("Line", {{topOf(2), 2}, {topOf(0), 0}, {at(190, 150), -1}});
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(pointNames(section), (std::vector<std::string>{"A\nB2", "B\nB0", "C"}));
    const glm::vec3 b0Top = topOf(0);
    const wxString path = dir.path() + wxS("bores.orvw");
    saveAs(path);

    select(children(panel->GetBoreholesItem())[0]);
    const std::vector<ModalAnswerer::Seen> asked = treeMenuAnsweringYes(CObjectPanel::ID_BHDELETE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, "Delete borehole 'B0'?");
    ASSERT_EQ(objects().getBoreholeCount(), 2);
    EXPECT_EQ(pointBoreholes(section), (std::vector<int>{1, -1, -1}));
    EXPECT_EQ(pointNames(section), (std::vector<std::string>{"A\nB2", "B", "C"}));
    EXPECT_FLOAT_EQ(section->linePoints[1].x, b0Top.x) << "the point stays where B0 stood";
    EXPECT_FLOAT_EQ(section->linePoints[1].z, b0Top.z);
    // The pane shows the section: its list follows.
    EXPECT_EQ(sectionPane->GetCurrentSection(), section);
    EXPECT_EQ(sectionPane->PointSources(), (std::vector<int>{1, -1, -1}));
    EXPECT_EQ(sectionPane->m_pointList->GetItemText(1, 3), wxS("M"));
    EXPECT_EQ(frame->GetTitle(), wxS("bores* - Orvex"));

    // Saved and opened again, the points name the same boreholes.
    saveAs(path);
    const std::string doc = readFile(path);
    EXPECT_NE(doc.find("bhIndex=\"1\""), std::string::npos);
    EXPECT_EQ(doc.find("bhIndex=\"2\""), std::string::npos);
    emptyProject();
    frame->OpenProject(path);
    ASSERT_EQ(objects().getCrossSectionCount(), 1);
    EXPECT_EQ(pointNames(objects().getCrossSection(0)), (std::vector<std::string>{"A\nB2", "B", "C"}));
}

TEST_F(SectionAppTest, DeletingASectionRemovesItsItemAndTheTrackingMarkersAndItsFileWithTheNextSave)
{
    importHorizons();
    CCrossSection* keep = createSection("Keep", {{at(110, 120), -1}, {at(190, 120), -1}});
    CCrossSection* doomed = createSection("Doomed", {{at(110, 150), -1}, {at(190, 150), -1}});
    ASSERT_NE(keep, nullptr);
    ASSERT_NE(doomed, nullptr);
    ASSERT_NE(keep, doomed);
    const wxString path = dir.path() + wxS("cuts.orvw");
    saveAs(path);
    const wxString doomedFile = toWx(csfPath("Doomed"));
    const wxString keptFile = toWx(csfPath("Keep"));
    ASSERT_TRUE(wxFileExists(doomedFile));
    ASSERT_TRUE(wxFileExists(keptFile));
    EXPECT_EQ(wxFileName(doomedFile).GetDirs().Last(), wxS("CrossSections"));

    // The viewer follows the pointer along the section into the 3D view.
    std::vector<wxTreeItemId> items = children(panel->GetCrossSectionsItem());
    ASSERT_EQ(items.size(), 2u);
    select(items[1]);
    treeMenu(CObjectPanel::ID_CSSHOW);
    EXPECT_EQ(frame->CrossSecView()->GetCrossSection(), doomed);
    frame->Canvas()->setTrackedPoints({glm::vec3(1.0f, 2.0f, 3.0f)});

    const std::vector<ModalAnswerer::Seen> asked = treeMenuAnsweringYes(CObjectPanel::ID_CSDELETE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, "Delete cross section 'Doomed'?");
    ASSERT_EQ(objects().getCrossSectionCount(), 1);
    EXPECT_EQ(objects().getCrossSection(0), keep);
    // The file stays until the project is saved.
    EXPECT_TRUE(wxFileExists(doomedFile));
    EXPECT_TRUE(wxFileExists(keptFile));
    items = children(panel->GetCrossSectionsItem());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(tree->GetItemText(items[0]), wxS("Keep"));
    EXPECT_TRUE(frame->Canvas()->getTrackedPoints().empty());
    EXPECT_EQ(frame->CrossSecView()->GetCrossSection(), nullptr);
    EXPECT_NE(sectionPane->GetCurrentSection(), doomed);
    EXPECT_EQ(frame->GetTitle(), wxS("cuts* - Orvex"));
    mainMenu(orvex_viewerFrame::ID_SAVEPROJECTITEM);
    EXPECT_FALSE(wxFileExists(doomedFile));
    EXPECT_TRUE(wxFileExists(keptFile));
    EXPECT_EQ(frame->GetTitle(), wxS("cuts - Orvex"));
}

namespace
{
// A tilted surface over R 100..200, H 100..200 (a 9 x 9 grid of vertices)
// whose triangles the file lists out of order, as surface files often do.
std::string scrambledSurface(const std::string& name, const char* colour)
{
    std::string text = "GOCAD TSurf 1\nHEADER {\nname:" + name + "\n*solid*color:" + colour + "\n}\nTFACE\n";
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 9; ++i)
            text += "VRTX " + std::to_string(j * 9 + i + 1) + " " + std::to_string(100 + 12.5 * i) + " " +
                    std::to_string(100 + 12.5 * j) + " " + std::to_string(-10 - 1.25 * i - 0.5 * j) + "\n";
    std::vector<std::string> triangles;
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
        {
            const int v = j * 9 + i + 1;
            triangles.push_back("TRGL " + std::to_string(v) + " " + std::to_string(v + 1) + " " +
                                std::to_string(v + 9) + "\n");
            triangles.push_back("TRGL " + std::to_string(v + 1) + " " + std::to_string(v + 10) + " " +
                                std::to_string(v + 9) + "\n");
        }
    // 128 triangles in the order k x 37 mod 128.
    for (std::size_t k = 0; k < triangles.size(); ++k)
        text += triangles[k * 37 % triangles.size()];
    return text + "END\n";
}
} // namespace

// Layer names with blanks, a comma and double quotes reach the GOCAD Well
// markers and the Surpac strings whole, and the cut line of a surface whose
// triangles come out of order is one Surpac segment per layer: read back by
// readers that split as other programs do.
TEST_F(SectionAppTest, ExportedBoreholesAndSectionsKeepNamesAndCutLinesWhole)
{
    const wxString surface = writeSurface(
        "named.ts", scrambledSurface("H1b top", "1 0 0 1") + tsurfObject("Base, \"soft\" clay", "0 0 1 1", -40.0));
    ASSERT_EQ(frame->Project().importMesh(surface, true, false), 0);
    pumpPending();
    CBorehole* borehole = create("B1 east", "150", "150");
    ASSERT_NE(borehole, nullptr);
    ASSERT_EQ(borehole->getUnitCount(), 2);
    CCrossSection* section = createSection("Section 1, north", {{at(103.3, 111.7), -1}, {at(196.1, 187.9), -1}});
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(section->units.size(), 2u);
    ASSERT_GT(section->units[0].linePoints.size(), 20u) << "the line crosses many triangles";

    // File > Export > Borehole(s) and Cross-section(s): every object, GOCAD
    // and Surpac.
    const std::filesystem::path folder = export_fixtures::freshFolder("journey_names");
    ModalAnswerer answers(wxID_OK);
    answers.setHandler([&](wxDialog* dialog) {
        auto* d = dynamic_cast<CExportDlg*>(dialog);
        if (!d)
            return int(wxID_NONE);
        d->m_folderText->SetValue(toWx(folder.string()));
        d->m_gocadCheck->SetValue(true);
        d->m_surpacCheck->SetValue(true);
        for (long id : {CExportDlg::ID_BUTTON3, CExportDlg::ID_BUTTON1})
        {
            wxCommandEvent press(wxEVT_BUTTON, id);
            d->ProcessWindowEvent(press);
        }
        return -1;
    });
    for (long id : {orvex_viewerFrame::ID_EXPORTBOREHOLESITEM, orvex_viewerFrame::ID_EXPORTCROSSSECTIONSITEM})
    {
        wxCommandEvent ev(wxEVT_MENU, id);
        frame->ProcessWindowEvent(ev);
        pumpPending();
    }
    ASSERT_EQ(export_fixtures::filesIn(folder),
              (std::vector<std::string>{"B1 east.str", "B1 east.wl", "Section 1, north.str", "Section 1, north.ts"}));

    using namespace external_readers;
    const CProject& project = frame->Project();
    auto world = [&](const glm::vec3& p) {
        return Point{p.x + project.referenceR, project.referenceH - p.z, p.y};
    };
    // A double quote cannot stand inside GOCAD's quotes and becomes ';
    // Surpac knows no quoting and its commas become ';'.
    const std::string top = "H1b top", base = "Base, 'soft' clay", baseSurpac = "Base; \"soft\" clay";
    std::string markers = "[" + quoted(top) + ", " + number(borehole->getUnit(0)->topPoint.y) + "], [" +
                          quoted(base) + ", " + number(borehole->getUnit(1)->topPoint.y) + "]";
    if (borehole->layOrient == 0)
        markers += ", [" + quoted(base) + ", " + number(CUnitSource::bottomPoint(*borehole).y) + "]";
    std::string strings;
    for (std::size_t u = 0; u < 2; ++u)
    {
        std::vector<std::string> pairs;
        const std::vector<glm::vec3>& points = section->units[u].linePoints;
        for (std::size_t j = 0; j + 1 < points.size(); j += 2)
            pairs.push_back("[" + json(world(points[j])) + "," + json(world(points[j + 1])) + "]");
        strings += (u ? ", " : "") + quoted(std::to_string(u + 1)) +
                   ": {\"description\": " + quoted(u == 0 ? top : baseSurpac) + ", \"segments\": 1, \"cut\": " +
                   jsonList(pairs, [](const std::string& pair) { return pair; }) + "}";
    }
    const std::string spec = "{\"wells\": [{\"path\": " + quoted((folder / "B1 east.wl").string()) +
                             ", \"markers\": [" + markers + "]}], \"surpac\": [{\"path\": " +
                             quoted((folder / "Section 1, north.str").string()) +
                             ", \"name\": \"Section 1; north\", \"strings\": {" + strings + "}}]}";
    const auto [status, output] = readBack(spec, (folder / "expect.json").string());
    EXPECT_EQ(status, 0) << output << kReadersHint;
}
