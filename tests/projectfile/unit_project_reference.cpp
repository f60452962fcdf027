// The reference position a project was saved with is the one it opens with
// whenever it holds a surface, grid, borehole or cross section, (0, 0)
// included: a model near the origin fixes (0, 0), and a grid far away that
// the file lists first must not move what was saved in scene coordinates.
// Only a project saved with nothing in it leaves the reference to the first
// import.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../model/TSurfFixtures.h"
#include "../support/TestLog.h"
#include "FileProject.h"
#include "ProjectFileFixtures.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "model/CGrid.h"
#include "model/CTriangleMesh.h"

using namespace tsurf_fixtures;
using namespace projectfile_fixtures;

namespace
{
// One flat square 100 m wide at elevation 50 with its corner at R 100, H 100
// (the file's third column is the elevation).
std::string nearOrigin()
{
    // Vertices 1 to 4 are the corners and the two triangles share the edge 2-3, so the square is
    // closed. Its smallest R and H, 100 and 100, are what worldMin has to give for the surface box
    // in the tests below.
    return "GOCAD TSurf 1\nHEADER {\nname:local\n}\nTFACE\nVRTX 1 100 100 50\nVRTX 2 200 100 50\n"
           "VRTX 3 100 200 50\nVRTX 4 200 200 50\nTRGL 1 2 3\nTRGL 2 4 3\nEND\n";
}

// A 3 x 3 Esri grid 10 m apart whose south-west node lies at R 440750,
// H 3750150.
std::string farGrid()
{
    // xllcenter and yllcenter name the centre of the lower left cell, so the node itself sits at R
    // 440750, H 3750150. With xllcorner the node would move by half a cell, 5 m, and the checks on
    // the grid's corner would fail. As a first import this grid fixes the reference at (440000,
    // 3750000).
    return "ncols 3\nnrows 3\nxllcenter 440750\nyllcenter 3750150\ncellsize 10\nNODATA_value -9999\n"
           "5 5 5\n5 5 5\n5 5 5\n";
}

struct World
{
    // Doubles, because a float near 3750150 has steps of 0.25 and could not show an error of a
    // centimetre.
    double r, h;
};

World worldOf(const CProject& p, const glm::vec3& scene)
{
    return {p.world().easting(scene), p.world().northing(scene)};
}

// Minimum corner of a box in world coordinates (R, H of its south-west
// corner: scene z grows to the south).
World worldMin(const CProject& p, const CBoundingBox& box)
{
    // Scene z is the negated distance north of the reference, so the southern edge is the largest
    // z. With the reference (0, 0) the square spans z -200 to -100, and the maximum -100 gives H
    // 100; minimum.z would give the northern edge, 200.
    return {p.world().eastingOfX(box.minimum.x), p.world().northingOfZ(box.maximum.z)};
}

// Uses EXPECT, so a wrong R does not hide a wrong H and the test runs on. The margin of 1 cm
// leaves room for scene coordinates held as floats.
void expectWorld(const World& got, double r, double h, const std::string& what)
{
    EXPECT_NEAR(got.r, r, 0.01) << what;
    EXPECT_NEAR(got.h, h, 0.01) << what;
}

// The grid and the surface files, written once per test.
struct Sources
{
    Sources()
        : surface(writeFile("reference_local.ts", nearOrigin())), grid(writeFile("reference_far.asc", farGrid()))
    {
    }
    std::string surface, grid;
};
} // namespace

// Goes once round: the first project gets (0, 0) from its surface and is saved, the second opens
// the file and has its objects compared in world coordinates, then it saves again. Each stage
// builds on the one before, so the steps that later ones need are ASSERTs.
TEST(ProjectReference, AModelNearTheOriginAndAFarGridOpenWhereTheyWereSaved)
{
    const Sources src;
    const std::string dir = folder("reference_roundtrip");
    FileProject first;
    // The order of the imports matters. The surface comes first and fixes (0, 0); the grid first
    // would fix (440000, 3750000), and the case under test would not arise. Both calls give 0
    // because the result is an index counted per kind of object.
    ASSERT_EQ(first.importMesh(wx(src.surface), true, false), 0);
    ASSERT_EQ(first.importGrid(wx(src.grid)), 0);
    ASSERT_EQ(first.referenceR, 0.0);
    ASSERT_EQ(first.referenceH, 0.0);

    CProject::BoreholeSpec spec;
    spec.depth = 80.0;
    spec.name = "B1";
    spec.position = first.world().toScene(120.0, 130.0, 50.0);
    ASSERT_NE(first.createBorehole(spec), nullptr);
    spec.name = "B2";
    spec.position = first.world().toScene(180.0, 170.0, 50.0);
    ASSERT_NE(first.createBorehole(spec), nullptr);
    auto* section = new CCrossSection();
    section->name = "S1";
    // The line runs from R 90 to R 210 and so passes over both sides of the square, which spans
    // 100 to 200. That gives the section something to cut, as the check on its units needs. A line
    // point takes only x and z, so the elevation 0 is dropped.
    for (const World& w : {World{90.0, 150.0}, World{210.0, 160.0}})
    {
        CLinePoint lp;
        const glm::vec3 v = first.world().toScene(w.r, w.h, 0.0);
        lp.x = v.x;
        lp.z = v.z;
        section->addLinePoint(lp);
    }
    section->updateLine();
    first.createCrossSection(section);
    ASSERT_FALSE(section->units.empty());
    ASSERT_TRUE(first.save(wx(dir + "/site.orvw")));
    const std::string doc = readAll(dir + "/site.orvw");
    ASSERT_NE(doc.find("<revPosition r=\"0.000000\" h=\"0.000000\"/>"), std::string::npos) << doc;
    // The surface was imported first, yet the file lists the grid first. This is the order that
    // puts the stored reference to the test: were (0, 0) taken for unset, the grid would fix
    // another one on opening, before the surface is read.
    ASSERT_LT(doc.find("<grid "), doc.find("<tri ")) << "the grid is read first";

    FileProject second;
    ASSERT_TRUE(second.load(wx(dir + "/site.orvw")));
    // (0, 0) is also what a project without a reference shows, so the two numbers prove nothing
    // without the flag.
    EXPECT_TRUE(second.hasReferencePosition());
    EXPECT_EQ(second.referenceR, 0.0);
    EXPECT_EQ(second.referenceH, 0.0);
    ASSERT_EQ(second.objects.boreholes.size(), 2u);
    expectWorld(worldOf(second, second.objects.boreholes[0]->position), 120.0, 130.0, "B1");
    expectWorld(worldOf(second, second.objects.boreholes[1]->position), 180.0, 170.0, "B2");
    ASSERT_EQ(second.objects.crossSections.size(), 1u);
    const CCrossSection* opened = second.objects.crossSections[0];
    ASSERT_EQ(opened->linePoints.size(), 2u);
    expectWorld(worldOf(second, glm::vec3(opened->linePoints[0].x, 0, opened->linePoints[0].z)), 90.0, 150.0, "A");
    expectWorld(worldOf(second, glm::vec3(opened->linePoints[1].x, 0, opened->linePoints[1].z)), 210.0, 160.0, "B");
    ASSERT_EQ(second.objects.grids.size(), 1u);
    ASSERT_EQ(second.objects.meshes.size(), 1u);
    expectWorld(worldMin(second, second.objects.grids[0]->box), 440750.0, 3750150.0, "grid");
    expectWorld(worldMin(second, second.objects.meshes[0]->boundingBox), 100.0, 100.0, "surface");

    // The next save keeps the reference.
    ASSERT_TRUE(second.save(wx(dir + "/again.orvw")));
    EXPECT_NE(readAll(dir + "/again.orvw").find("<revPosition r=\"0.000000\" h=\"0.000000\"/>"), std::string::npos);
}

// Hand-made documents: what the stored reference means with and without
// objects, wherever it stands, and one that cannot be a reference.
TEST(ProjectReference, TheStoredReferenceHoldsWheneverTheDocumentListsObjects)
{
    const Sources src;
    const std::string dir = folder("reference_documents");
    const std::string grid = "<grid name='far' nameInFile='far' filepath='" + src.grid +
                             "' exploPos='0' render='true' perVertCol='false'/>";
    const std::string tri = "<tri name='local' nameInFile='local' filepath='" + src.surface +
                            "' yzflip='true' render='true'/>";
    struct Case
    {
        const char* name;
        std::string body;  // children of "project"
        bool set;          // the reference is set after the open
        double r, h;
        const char* warning;  // in the log, or null
    };
    // The records in the document decide, not the objects that open: a borehole or section whose
    // file is missing still makes (0, 0) count. A non-zero reference counts even without objects.
    // A value that cannot be used leaves the choice to the grid, which turns R 440750, H 3750150
    // into (440000, 3750000).
    const Case cases[] = {
        {"zero with a grid and a surface", "<revPosition r='0.000000' h='0.000000'/><meshes>" + grid + tri + "</meshes>",
         true, 0.0, 0.0, nullptr},
        {"zero after the objects", "<meshes>" + grid + "</meshes><revPosition r='0' h='0'/>", true, 0.0, 0.0, nullptr},
        {"zero with a borehole only (its file missing)",
         "<revPosition r='0' h='0'/><boreholes><borehole name='gone'/></boreholes>", true, 0.0, 0.0,
         "The borehole \"gone\" is left out"},
        {"zero with a cross section only (its file missing)",
         "<revPosition r='0' h='0'/><cross_sections><cross_section name='gone'/></cross_sections>", true, 0.0, 0.0,
         nullptr},
        {"zero without objects", "<revPosition r='0' h='0'/><meshes/><boreholes/><cameras/>", false, 0.0, 0.0,
         nullptr},
        {"non-zero with a grid", "<revPosition r='430000.000000' h='3740000.000000'/><meshes>" + grid + "</meshes>",
         true, 430000.0, 3740000.0, nullptr},
        {"non-zero without objects", "<revPosition r='430000' h='3740000'/>", true, 430000.0, 3740000.0, nullptr},
        {"out of range", "<revPosition r='1e300' h='0'/><meshes>" + grid + "</meshes>", true, 440000.0, 3750000.0,
         "The reference position (1e300, 0) of the project file is out of range and is not used."},
        {"no number", "<revPosition r='east' h='0'/><meshes>" + grid + "</meshes>", true, 440000.0, 3750000.0,
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/doc.orvw";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when load reads it. Each case overwrites the same path.
        std::ofstream(path, std::ios::binary) << "<?xml version='1.0'?><project name='doc' renderMode='3'>" << c.body
                                              << "</project>";
        FileProject p;
        // Without this a warning from an earlier case could satisfy the check below.
        TestLog::instance().clear();
        ASSERT_TRUE(p.load(wx(path)));
        EXPECT_EQ(p.hasReferencePosition(), c.set);
        EXPECT_EQ(p.referenceR, c.r);
        EXPECT_EQ(p.referenceH, c.h);
        if (c.warning)
        {
            EXPECT_TRUE(TestLog::instance().contains(c.warning)) << TestLog::instance().dump();
        }
        // World positions must not depend on the reference: with 430000 the grid's corner lies at
        // scene x 10750, with 440000 at 750, and both have to come back as R 440750.
        for (const CGrid* g : p.objects.grids)
            expectWorld(worldMin(p, g->box), 440750.0, 3750150.0, "grid");
        for (const CTriangleMesh* m : p.objects.meshes)
            expectWorld(worldMin(p, m->boundingBox), 100.0, 100.0, "surface");
        if (!c.set)
        {
            // The first import fixes it.
            ASSERT_EQ(p.importGrid(wx(src.grid)), 0);
            EXPECT_EQ(p.referenceR, 440000.0);
            EXPECT_EQ(p.referenceH, 3750000.0);
        }
    }
}

// A project as the previous version wrote it: reference (0, 0), the far grid
// listed before the surface near the origin, a borehole and a section whose
// points are in scene coordinates.
TEST(ProjectReference, AnOldProjectFileOpensWithItsObjectsWhereTheyWereSaved)
{
    const Sources src;
    const std::string dir = folder("reference_old");
    // Written by hand and not with save, so the test keeps holding the reader to this layout when
    // the writer changes. The positions are scene coordinates: z -130 stands for H 130 because the
    // reference is (0, 0).
    std::ofstream(dir + "/old.orvw", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<project name=\"old\" renderMode=\"3\">\n"
           "  <revPosition r=\"0.000000\" h=\"0.000000\"/>\n"
           "  <meshes>\n"
           "    <grid name=\"reference_far\" nameInFile=\"reference_far\" filepath=\""
        << src.grid
        << "\" exploPos=\"0\" render=\"true\" perVertCol=\"false\">\n"
           "      <colour red=\"120\" green=\"80\" blue=\"40\"/>\n"
           "      <colourRamp presetID=\"-1\"/>\n"
           "    </grid>\n"
           "    <tri name=\"reference_local\" nameInFile=\"reference_local\" filepath=\""
        << src.surface
        << "\" yzflip=\"true\" render=\"true\">\n"
           "      <colour red=\"10\" green=\"20\" blue=\"30\"/>\n"
           "      <layers>\n"
           "        <lay name=\"local\" nameInFile=\"local\" explPos=\"0\" render=\"true\" red=\"10\" green=\"20\" "
           "blue=\"30\" perVertCol=\"false\"/>\n"
           "      </layers>\n"
           "      <colourRamps/>\n"
           "    </tri>\n"
           "  </meshes>\n"
           "  <boreholes>\n"
           "    <borehole name=\"B1\" dipdir=\"0.00\" dipangle=\"90.00\" depth=\"80.00\" layOrient=\"0\" "
           "render=\"true\">\n"
           "      <position x=\"120.00\" y=\"50.00\" z=\"-130.00\"/>\n"
           "      <direction x=\"0.00\" y=\"-1.00\" z=\"0.00\"/>\n"
           "    </borehole>\n"
           "  </boreholes>\n"
           "  <cross_sections>\n"
           "    <cross_section name=\"S1\" active=\"true\" render=\"true\">\n"
           "      <font size=\"10\" red=\"0\" green=\"0\" blue=\"0\"/>\n"
           "      <line_points>\n"
           "        <point name=\"A\" p_x=\"90.000\" p_y=\"0.000\" p_z=\"-150.000\" bhIndex=\"-1\"/>\n"
           "        <point name=\"B\" p_x=\"210.000\" p_y=\"0.000\" p_z=\"-160.000\" bhIndex=\"-1\"/>\n"
           "      </line_points>\n"
           "    </cross_section>\n"
           "  </cross_sections>\n"
           "  <cameras activeCamera=\"0\" vertExag=\"1.00\"/>\n"
           "  <lights/>\n"
           "</project>\n";
    // The borehole's one unit from the surface; the section's file holds
    // only its end.
    std::filesystem::create_directories(dir + "/old/Boreholes");
    // The folder bears the project file's name without its extension, and each data file the name
    // of its borehole or section, which ties them to the records in the document.
    std::filesystem::create_directories(dir + "/old/CrossSections");
    // The numbers agree with the record in the document: the unit starts at the position (120, 50,
    // -130) and ends at y -30, which is the elevation 50 less the depth 80.
    std::ofstream(dir + "/old/Boreholes/B1.bhf", std::ios::binary)
        << "0 local\r\n0 120.00 50.00 -130.00\r\n0 119.00 50.00 -129.00\r\n0 121.00 50.00 -129.00\r\n"
           "0 121.00 50.00 -131.00\r\n0 119.00 50.00 -131.00\r\n0 119.00 -30.00 -129.00\r\n"
           "0 121.00 -30.00 -131.00\r\nEOF";
    std::ofstream(dir + "/old/CrossSections/S1.csf", std::ios::binary) << "EOF";

    FileProject p;
    TestLog::instance().clear();
    ASSERT_TRUE(p.load(wx(dir + "/old.orvw")));
    EXPECT_TRUE(p.hasReferencePosition());
    EXPECT_EQ(p.referenceR, 0.0);
    EXPECT_EQ(p.referenceH, 0.0);
    ASSERT_EQ(p.objects.boreholes.size(), 1u) << TestLog::instance().dump();
    expectWorld(worldOf(p, p.objects.boreholes[0]->position), 120.0, 130.0, "B1");
    ASSERT_EQ(p.objects.crossSections.size(), 1u) << TestLog::instance().dump();
    const CCrossSection* s = p.objects.crossSections[0];
    ASSERT_EQ(s->linePoints.size(), 2u);
    expectWorld(worldOf(p, glm::vec3(s->linePoints[1].x, 0, s->linePoints[1].z)), 210.0, 160.0, "B");
    ASSERT_EQ(p.objects.grids.size(), 1u);
    expectWorld(worldMin(p, p.objects.grids[0]->box), 440750.0, 3750150.0, "grid");
    ASSERT_EQ(p.objects.meshes.size(), 1u);
    expectWorld(worldMin(p, p.objects.meshes[0]->boundingBox), 100.0, 100.0, "surface");
}
