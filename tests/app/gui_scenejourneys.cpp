// Journeys through the real main window that meet the scene as a whole:
// a layer renamed after a borehole and a section were made from it, saved and
// opened again; the coordinate grid's labels in world coordinates while its
// settings pane was never opened; "Zoom extend selection" on small models in
// a scene of thousands of kilometres; Esc leaving the section pick mode; and
// a small surface file whose triangles each span most of the surface,
// imported, drilled and cut; and a grid too big for the memory left,
// refused with a message, after which the next import works.
#include "JourneyFixture.h"

#include <wx/textctrl.h>

#include "model/BoreholeFile.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CProject.h"
#include "model/CWorldFrame.h"
#include "model/MemoryBudget.h"
#include "../support/TestLog.h"
#include "../support/HostileSurfaces.h"
#include "panes/CCoordSysGridPanel.h"
#include "projectfile/CFileIO.h"
#include "view3d/CCoordSysGrid.h"
#include "views/CCreateBoreholePanel.h"
#include "views/CCreateCrossSectionPanel.h"
#include "model/WxUtf8.h"

namespace
{
using F = orvex_viewerFrame;

// Two horizons, "upper" (red, elevation -10) and "lower" (blue, -40), over
// R 3456100..3456200 and H 5678100..5678200.
std::string worldHorizons()
{
    auto layer = [](const char* name, const char* colour, double e) {
        const std::string z = std::to_string(e);
        return "GOCAD TSurf 1\nHEADER {\nname:" + std::string(name) + "\n*solid*color:" + colour +
               "\n}\nTFACE\nVRTX 1 3456100 5678100 " + z + "\nVRTX 2 3456200 5678100 " + z +
               "\nVRTX 3 3456100 5678200 " + z + "\nVRTX 4 3456200 5678200 " + z + "\nTRGL 1 2 3\nTRGL 2 4 3\nEND\n";
    };
    return layer("upper", "1 0 0 1", -10) + layer("lower", "0 0 1 1", -40);
}

class SceneJourneyTest : public JourneyTest
{
protected:
    void importHorizons() { ASSERT_EQ(importFile(writeSurface("world.ts", worldHorizons())), 0); }
};

class GridLabelJourneyTest : public SceneJourneyTest
{
protected:
    // An earlier session left the grid and its easting and northing labels on.
    std::string settings() const override
    {
        return "[OpenGLSettings/Gizmos/Grid]\nrenderGrid=1\n"
               "[OpenGLSettings/Gizmos/Grid/Font]\nfontRender=1\nshowFontX=1\nshowFontY=1\nshowFontZ=1\n";
    }
};
} // namespace

TEST_F(SceneJourneyTest, RenamedLayerReachesTheBoreholeAndSectionFilesAndComesBackAfterOpen)
{
    importHorizons();
    // Create > Borehole, fields, Create.
    command(F::ID_CREATEBOREHOLEITEM);
    auto* boreholePane = find<CCreateBoreholePanel>();
    ASSERT_NE(boreholePane, nullptr);
    boreholePane->m_nameText->ChangeValue(wxS("Well"));
    boreholePane->m_rText->ChangeValue(wxS("3456150"));
    boreholePane->m_hText->ChangeValue(wxS("5678150"));
    boreholePane->m_depthText->ChangeValue(wxS("100"));
    press(boreholePane, CCreateBoreholePanel::ID_BUTTON1);
    CObjects& objects = frame->Project().objects;
    ASSERT_EQ(objects.getBoreholeCount(), 1);
    // Create > Cross section, mouse tool, two clicks across the top view,
    // name, Create.
    const wxSize size = canvas()->GetClientSize();
    CCreateCrossSectionPanel* sectionPane =
        pickSection({wxPoint(size.x / 4, size.y / 2), wxPoint(3 * size.x / 4, size.y / 2)});
    ASSERT_NE(sectionPane, nullptr);
    sectionPane->m_nameText->SetValue(wxS("Profile"));
    press(sectionPane, CCreateCrossSectionPanel::ID_BUTTON1);
    ASSERT_EQ(objects.getCrossSectionCount(), 1);
    ASSERT_EQ(objects.getCrossSection(0)->units.size(), 2u);

    // The object tree's Name field renames "upper".
    const wxTreeItemId meshItem = children(panel->GetStratumItem()).at(0);
    const wxTreeItemId upper = children(meshItem).at(0);
    tree->SelectItem(upper);
    pumpPending();
    panel->m_nameText->SetValue(wxS("Top of aquifer"));
    pumpPending();

    const wxString path = dir.path() + wxS("renamed.orvw");
    EXPECT_EQ(saveAs(path), wxS("renamed - Orvex"));
    // Both companion files name the layer as it is called now.
    const std::string bhf = readFile(toWx(BoreholeFile::filePath(BoreholeFile::boreholesFolder(toUtf8(path), "renamed"), "Well")));
    const std::string csf = readFile(toWx(CFileIO::crossSectionFilePath(frame->Project(), "Profile")));
    ASSERT_FALSE(bhf.empty());
    ASSERT_FALSE(csf.empty());
    EXPECT_NE(bhf.find("0 Top of aquifer\r\n"), std::string::npos);
    EXPECT_NE(csf.find(" Top of aquifer\r\n"), std::string::npos) << csf.substr(0, 200);
    EXPECT_EQ(csf.find(" upper\r\n"), std::string::npos);

    // Opened again, both find their units' layer under its new name.
    frame->OpenProject(path);
    pumpPending();
    ASSERT_EQ(objects.getBoreholeCount(), 1);
    ASSERT_EQ(objects.getCrossSectionCount(), 1);
    const CBorehole* well = objects.getBorehole(0);
    ASSERT_EQ(well->getUnitCount(), 2);
    ASSERT_NE(well->getUnit(0)->sourceLayer, nullptr);
    EXPECT_EQ(well->getUnit(0)->sourceLayer->name, "Top of aquifer");
    const CCrossSection* profile = objects.getCrossSection(0);
    ASSERT_EQ(profile->units.size(), 2u);
    int named = 0;
    for (const CCSUnit& unit : profile->units)
    {
        ASSERT_NE(unit.sourceLayer, nullptr);
        named += unit.sourceLayer->name == "Top of aquifer" ? 1 : 0;
    }
    EXPECT_EQ(named, 1);
}

TEST_F(GridLabelJourneyTest, GridLabelsReadWorldCoordinatesWithTheGridPaneNeverOpened)
{
    // File > Import of a surface in UTM coordinates sets the reference
    // position (3450000, 5670000); the grid is fitted around the surface.
    importHorizons();
    ASSERT_EQ(frame->Project().referenceR, 3450000.0);
    CCoordSysGridPanel* gridPane = find<CCoordSysGridPanel>();
    EXPECT_TRUE(gridPane == nullptr || !gridPane->IsShownOnScreen());

    const CCoordSysGrid* grid = canvas()->getCoordSysGrid();
    ASSERT_NE(grid, nullptr);
    const std::vector<CCoordSysGrid::Label> labels =
        grid->labels(canvas()->getActiveCamera()->type, grid->labelOptionsFromSettings());
    int eastings = 0, northings = 0;
    for (const CCoordSysGrid::Label& label : labels)
    {
        if (label.axis == 0)
        {
            ++eastings;
            EXPECT_NEAR(label.value, 3456150.0, 1000.0) << "an easting";
        }
        else if (label.axis == 2)
        {
            ++northings;
            EXPECT_NEAR(label.value, 5678150.0, 1000.0) << "a northing";
        }
    }
    EXPECT_GT(eastings, 0);
    EXPECT_GT(northings, 0);
}

TEST_F(SceneJourneyTest, ZoomExtendSelectionShowsEachSmallModelOfAWideScene)
{
    // A grid in UTM coordinates and two models of a few metres near the
    // world's origin: the scene spans some 4000 km.
    ASSERT_GE(import("grids/gdal_gsg_ascii.grd"), 0);
    ASSERT_GE(import("dxf/assimp_PinkEggFromLW.dxf"), 0);
    ASSERT_GE(import("vrml/assimp_Wuson.wrl"), 0);
    ASSERT_EQ(canvas()->getActiveCamera()->type, COGLCamera::Perspective);
    frame->Project().objects.getGrid(0)->setColour(200, 200, 200);
    command(F::ID_ZOOMALLTOOL);
    // The scene fitted whole: the models are specks, the corner shows the
    // background.
    const std::vector<unsigned char> whole = frameBuffer();
    const int all = canvas()->getCanvasWidth() * canvas()->getCanvasHeight();
    const unsigned char* background = whole.data();
    auto drawn = [&](const std::vector<unsigned char>& shot) {
        int n = 0;
        for (size_t i = 0; i + 3 < shot.size(); i += 4)
            n += (std::abs(shot[i] - background[0]) + std::abs(shot[i + 1] - background[1]) +
                      std::abs(shot[i + 2] - background[2]) >
                  48)
                     ? 1
                     : 0;
        return n;
    };
    EXPECT_LT(drawn(whole), all / 100);

    const std::vector<wxTreeItemId> items = children(panel->GetStratumItem());
    ASSERT_EQ(items.size(), 3u);
    for (const wxTreeItemId& item : items)
    {
        SCOPED_TRACE(toUtf8(tree->GetItemText(item)));
        // Everything else hidden by its box in the tree (the egg's shell
        // would hide the figure inside it), the model selected.
        for (const wxTreeItemId& other : items)
            if ((tree->GetItemState(other) == CObjectPanel::BOX_TICKED) != (other == item))
                panel->ToggleItemCheck(other);
        tree->Unselect();
        tree->SelectItem(item);
        pumpPending();
        command(F::ID_ZOOMSELTOOL);
        // The selection fills much of the view (the grid, seen aslant, some
        // eight in a hundred pixels).
        const std::vector<unsigned char> shot = frameBuffer();
        CanvasTestFrame::saveWhenAsked(shot, canvas()->getCanvasWidth(), canvas()->getCanvasHeight(),
                                       "/tmp/zoomsel_" + toUtf8(tree->GetItemText(item)) + ".png");
        EXPECT_GT(drawn(shot), all / 20);
    }
}

TEST_F(SceneJourneyTest, EscapeLeavesTheSectionPickModeWithoutItsRubberBand)
{
    importHorizons();
    const wxSize size = canvas()->GetClientSize();
    CCreateCrossSectionPanel* pane = pickSection({wxPoint(size.x / 4, size.y / 3)});
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetCurrentSection(), nullptr);
    ASSERT_EQ(canvas()->getActiveCamera()->type, COGLCamera::TopBottom);
    const std::vector<unsigned char> onePoint = frameBuffer();
    // Moving the mouse draws the rubber band from the point to the pointer.
    mouse(canvas(), wxEVT_MOTION, 3 * size.x / 4, 2 * size.y / 3);
    pumpPending();
    const std::vector<unsigned char> band = frameBuffer();
    const int bandPixels = differing(onePoint, band);
    ASSERT_GT(bandPixels, size.x / 8) << "a segment across a quarter of the view";

    key(canvas(), WXK_ESCAPE);
    pumpPending();
    EXPECT_EQ(canvas()->mouseMode, 0);
    const std::vector<unsigned char> after = frameBuffer();
    EXPECT_LT(differing(onePoint, after), bandPixels / 10) << "the rubber band is gone";
    for (const CLinePoint& p : pane->GetCurrentSection()->linePoints)
        EXPECT_FALSE(p.preview);
}

TEST_F(SceneJourneyTest, AConvexPolygonOfFiftyThousandPointsIsImportedDrilledAndCut)
{
    // One flat VRML polygon of 50,000 points on a circle, fanned out from its
    // first point into 49,998 thin triangles, most of which span much of the
    // disc (an index that lists each triangle in every bin it covers grows
    // with the square of them).
    ASSERT_EQ(importFile(writeSurface("disc.wrl", hostile_surfaces::vrmlConvex(50000)), false), 0);
    CObjects& objects = frame->Project().objects;
    const CTriangleLayer* layer = objects.getMesh(0)->layers.at(0);
    ASSERT_EQ(layer->triangles.size(), 49998u);
    glm::vec3 lo = layer->vertices.at(0), hi = lo;
    for (const glm::vec3& v : layer->vertices)
        lo = glm::min(lo, v), hi = glm::max(hi, v);

    // Create > Borehole inside the surface, fields, Create: drilled through it.
    const CWorldFrame world(frame->Project());
    const glm::vec3 inside = lo + glm::vec3(0.4f, 0.0f, 0.45f) * (hi - lo);
    command(F::ID_CREATEBOREHOLEITEM);
    auto* boreholePane = find<CCreateBoreholePanel>();
    ASSERT_NE(boreholePane, nullptr);
    boreholePane->m_nameText->ChangeValue(wxS("Through"));
    boreholePane->m_rText->ChangeValue(wxString::FromCDouble(world.easting(inside)));
    boreholePane->m_hText->ChangeValue(wxString::FromCDouble(world.northing(inside)));
    boreholePane->m_depthText->ChangeValue(wxString::FromCDouble(4.0 * (hi.y - lo.y) + 10.0));
    press(boreholePane, CCreateBoreholePanel::ID_BUTTON1);
    ASSERT_EQ(objects.getBoreholeCount(), 1);
    EXPECT_GE(objects.getBorehole(0)->getUnitCount(), 1);

    // Create > Cross section across the top view: the surface is cut.
    const wxSize size = canvas()->GetClientSize();
    CCreateCrossSectionPanel* sectionPane =
        pickSection({wxPoint(size.x / 4, size.y / 2), wxPoint(3 * size.x / 4, size.y / 2)});
    ASSERT_NE(sectionPane, nullptr);
    sectionPane->m_nameText->SetValue(wxS("Across"));
    press(sectionPane, CCreateCrossSectionPanel::ID_BUTTON1);
    ASSERT_EQ(objects.getCrossSectionCount(), 1);
    EXPECT_EQ(objects.getCrossSection(0)->units.size(), 1u);
}

TEST_F(SceneJourneyTest, AGridTooBigForTheMemoryLeftIsRefusedAndTheNextImportWorks)
{
    // A machine with one megabyte left for the program; a relief of 400 x
    // 300 nodes, which needs about 5 MB once imported.
    MemoryBudget::setAvailableSource([] { return std::uint64_t(1) << 20; });
    struct MachineFigureBack
    {
        ~MachineFigureBack() { MemoryBudget::setAvailableSource(nullptr); }
    } back;
    std::string relief = "ncols 400\nnrows 300\nxllcenter 1000\nyllcenter 2000\ncellsize 10\n";
    for (int r = 0; r < 300; ++r)
        for (int c = 0; c < 400; ++c)
            relief += c + 1 < 400 ? "7 " : "7\n";
    const wxString big = writeSurface("Whole county.asc", relief);
    const wxString title = frame->GetTitle();
    const std::vector<unsigned char> emptyView = frameBuffer();

    // File > Import of it: refused, and the message says which file, how
    // big it is and how much memory it wants and finds.
    TestLog::instance().clear();
    EXPECT_EQ(importFile(big), -1);
    EXPECT_TRUE(TestLog::instance().contains("The grid " + toUtf8(big) +
                                             " is too big for the memory of this computer: its 400 x 300 nodes "
                                             "need about 5 MB, but only 1 MB are available. Nothing was imported."))
        << TestLog::instance().dump();
    // Nothing of it reached the scene, the tree, the title or the view.
    EXPECT_TRUE(frame->Project().objects.grids.empty());
    EXPECT_TRUE(children(panel->GetStratumItem()).empty());
    EXPECT_EQ(frame->GetTitle(), title);
    EXPECT_EQ(differing(frameBuffer(), emptyView), 0);

    // The program goes on: the next file is imported and shown.
    const wxString small = writeSurface("Relief.asc", "ncols 3\nnrows 3\nxllcenter 1000\nyllcenter 2000\n"
                                                      "cellsize 100\n50 60 70\n55 65 75\n60 70 80\n");
    ASSERT_EQ(importFile(small), 0);
    const std::vector<wxTreeItemId> items = children(panel->GetStratumItem());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(tree->GetItemText(items[0]), wxS("Relief"));
    EXPECT_GT(differing(frameBuffer(), emptyView), 1000);
}
