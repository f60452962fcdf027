// Cross sections in the project file: saved with their units files, opened
// again without cutting, and saved again identically; sections without a
// units file are left out; a never-saved project deletes no file.
#include <gtest/gtest.h>

#include <string>

#include <wx/filename.h>

#include "../model/TSurfFixtures.h"
#include "ProjectFileFixtures.h"
#include "model/CCrossSection.h"
#include "model/CCrossSectionFile.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "projectfile/CFileIO.h"

using namespace tsurf_fixtures;
using namespace projectfile_fixtures;

namespace
{
// A section across the first surface's box, bent at its middle, cut and
// unfolded as the create pane does.
CCrossSection* addCutSection(CProject& p, const std::string& name)
{
    const CBoundingBox& box = p.objects.getMesh(0)->layers[0]->boundingBox;
    auto* s = new CCrossSection();
    s->name = name;
    p.objects.addCrossSection(s);
    const float z = static_cast<float>(box.centre.z);
    const float x0 = static_cast<float>(box.minimum.x) - 5.0f;
    const float x1 = static_cast<float>(box.centre.x);
    const float x2 = static_cast<float>(box.maximum.x) + 5.0f;
    for (const glm::vec3& v : {glm::vec3(x0, 0, z), glm::vec3(x1, 0, z), glm::vec3(x2, 0, z + 1.0f)})
    {
        CLinePoint lp;
        lp.x = v.x;
        lp.z = v.z;
        s->addLinePoint(lp);
    }
    s->updateLine();
    p.objects.cutCrossSection(s);
    s->connectUnitSegments();
    s->projectUnits();
    s->updateUnits();
    s->setupScaleBar();
    return s;
}
} // namespace

TEST(ProjectSections, SectionSurvivesSaveOpenAndSaveAgainWithoutCutting)
{
    const std::string dir = folder("sections_roundtrip");
    const std::string surfacePath = writeFile("sections_roundtrip.ts", twoObjects(false));
    FileProject first;
    ASSERT_EQ(first.importMesh(wx(surfacePath), false, true), 0);
    CCrossSection* s = addCutSection(first, "North/South");
    ASSERT_GE(s->units.size(), 2u);
    s->units[1].render = false;
    s->planes[1]->render = false;
    s->render = false;
    s->setColour(10, 20, 30);
    s->fontSize = 13;
    s->viewZoom = 2.5f;
    ASSERT_TRUE(first.save(wx(dir + "/one.orvw")));
    const std::string doc1 = readAll(dir + "/one.orvw");
    EXPECT_NE(doc1.find("<cross_section name=\"North/South\" active=\"true\" render=\"false\">"), std::string::npos)
        << doc1;
    EXPECT_NE(doc1.find("<font size=\"13\" red=\"10\" green=\"20\" blue=\"30\"/>"), std::string::npos) << doc1;
    EXPECT_NE(doc1.find("<unit index=\"1\" render=\"false\"/>"), std::string::npos) << doc1;
    // The group stands before the cameras.
    EXPECT_LT(doc1.find("<cross_sections>"), doc1.find("<cameras"));
    // The name with a separator stays inside "CrossSections".
    const std::string csf = dir + "/one/CrossSections/North%2FSouth.csf";
    ASSERT_TRUE(wxFileName::FileExists(wx(csf)));
    EXPECT_FALSE(s->modified);

    FileProject second;
    ASSERT_TRUE(second.load(wx(dir + "/one.orvw")));
    ASSERT_EQ(second.objects.crossSections.size(), 1u);
    const CCrossSection* t = second.objects.crossSections[0];
    EXPECT_EQ(t->name, "North/South");
    EXPECT_FALSE(t->render);
    EXPECT_EQ(t->fontSize, 13);
    EXPECT_EQ(t->colour[2], 30);
    EXPECT_FLOAT_EQ(t->viewZoom, 2.5f);
    ASSERT_EQ(t->planes.size(), 2u);
    EXPECT_EQ(t->planes[0]->name, "A-B");
    EXPECT_FALSE(t->planes[1]->render);
    ASSERT_EQ(t->linePoints.size(), 3u);
    EXPECT_EQ(t->linePoints[2].name, "C");
    ASSERT_EQ(t->units.size(), s->units.size());
    EXPECT_FALSE(t->units[1].render);
    EXPECT_TRUE(t->units[0].render);
    EXPECT_EQ(t->units[0].sourceLayer, second.objects.getMesh(0)->layers[0]);
    // Every unit is tied to the plane of the same name among the read ones.
    for (size_t k = 0; k < t->units.size(); ++k)
    {
        ASSERT_NE(t->units[k].plane, nullptr);
        EXPECT_EQ(t->units[k].plane, t->findPlaneByName(s->units[k].plane->name));
    }
    EXPECT_NEAR(t->box2D.maximum.x, s->box2D.maximum.x, 0.001);
    EXPECT_NEAR(t->box3D.minimum.z, s->box3D.minimum.z, 0.001);
    EXPECT_NEAR(t->units[0].sectionPoints[0].y, s->units[0].sectionPoints[0].y, 0.01);
    EXPECT_FALSE(t->modified);
    EXPECT_TRUE(second.objects.isLayerInUse(second.objects.getMesh(0)->layers[0]));

    // Saving elsewhere writes the units file also for the unchanged section.
    ASSERT_TRUE(second.save(wx(dir + "/two.orvw")));
    EXPECT_EQ(withoutRootName(readAll(dir + "/two.orvw")), withoutRootName(doc1));
    EXPECT_EQ(readAll(dir + "/two/CrossSections/North%2FSouth.csf"), readAll(csf));
}

TEST(ProjectSections, SectionWithoutItsUnitsFileIsLeftOutAndNeverSavedProjectsDeleteNothing)
{
    const std::string dir = folder("sections_missing");
    const std::string surfacePath = writeFile("sections_missing.ts", twoObjects(false));
    FileProject first;
    ASSERT_EQ(first.importMesh(wx(surfacePath), false, true), 0);
    addCutSection(first, "kept");
    addCutSection(first, "lost");
    // Before any save there is no folder: deleting removes nothing.
    CFileIO::deleteCrossSectionFile(first, "kept");
    ASSERT_TRUE(first.save(wx(dir + "/p.orvw")));
    ASSERT_TRUE(wxRemoveFile(wx(dir + "/p/CrossSections/lost.csf")));

    FileProject second;
    ASSERT_TRUE(second.load(wx(dir + "/p.orvw")));
    ASSERT_EQ(second.objects.crossSections.size(), 1u);
    EXPECT_EQ(second.objects.crossSections[0]->name, "kept");

    // A saved project's delete removes the file.
    CFileIO::deleteCrossSectionFile(second, "kept");
    EXPECT_FALSE(wxFileName::FileExists(wx(dir + "/p/CrossSections/kept.csf")));
}
