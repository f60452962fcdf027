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
    // The section's own scale bar: settings and its view in the viewer.
    CScaleBar& bar = s->scaleBar;
    bar.stepSize = 2;
    bar.stepSignSize = 10;
    bar.stepSizeHor = 50;
    bar.stepSignSizeHor = 100;
    bar.stepSignLineLength = 12.5;
    bar.fontSize = 12;
    bar.lineColour[0] = 200;
    bar.fontColour[2] = 90;
    bar.viewOffset = glm::vec3(1.25f, -3.0f, 0.0f);
    bar.viewZoom = 2.5f;
    bar.viewScaleY = 4.0f;
    ASSERT_TRUE(first.save(wx(dir + "/one.orvw")));
    const std::string doc1 = readAll(dir + "/one.orvw");
    // The size and hash of its units file follow the flags.
    EXPECT_NE(doc1.find("<cross_section name=\"North/South\" active=\"true\" render=\"false\" fileSize=\""),
              std::string::npos)
        << doc1;
    EXPECT_NE(doc1.find("<font size=\"13\" red=\"10\" green=\"20\" blue=\"30\"/>"), std::string::npos) << doc1;
    EXPECT_NE(doc1.find("<unit index=\"1\" render=\"false\"/>"), std::string::npos) << doc1;
    const std::string scaleBarText =
        "<scalebar stepSize=\"2\" stepSignSize=\"10\" stepSizeHor=\"50\" stepSignSizeHor=\"100\" "
        "stepLineLength=\"7.00\" stepSignLineLength=\"12.50\" fontSize=\"12\">\n"
        "        <lineColour red=\"200\" green=\"0\" blue=\"0\"/>\n"
        "        <fontColour red=\"0\" green=\"0\" blue=\"90\"/>\n"
        "        <camSettings off_x=\"1.250\" off_y=\"-3.000\" off_z=\"0.000\" zoomFak=\"2.500\" scaleY=\"4.000\"/>\n"
        "      </scalebar>";
    const size_t font = doc1.find("<font size=");
    const size_t scaleBarAt = doc1.find(scaleBarText);
    ASSERT_NE(scaleBarAt, std::string::npos) << doc1;
    // Between "font" and "bounding_boxes".
    EXPECT_LT(font, scaleBarAt);
    EXPECT_LT(scaleBarAt, doc1.find("<bounding_boxes>"));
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
    const CScaleBar& tb = t->scaleBar;
    EXPECT_EQ(tb.stepSize, 2);
    EXPECT_EQ(tb.stepSignSize, 10);
    EXPECT_EQ(tb.stepSizeHor, 50);
    EXPECT_EQ(tb.stepSignSizeHor, 100);
    EXPECT_DOUBLE_EQ(tb.stepSignLineLength, 12.5);
    EXPECT_EQ(tb.fontSize, 12);
    EXPECT_EQ(tb.lineColour[0], 200);
    EXPECT_EQ(tb.fontColour[2], 90);
    EXPECT_EQ(tb.viewOffset, glm::vec3(1.25f, -3.0f, 0.0f));
    EXPECT_FLOAT_EQ(tb.viewZoom, 2.5f);
    EXPECT_FLOAT_EQ(tb.viewScaleY, 4.0f);
    // The bar is fitted to the stored 2D box again.
    EXPECT_DOUBLE_EQ(tb.axisX, t->box2D.minimum.x);
    EXPECT_NEAR(tb.lengthHor, t->box2D.maximum.x - t->box2D.minimum.x, 1e-9);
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

TEST(ProjectSections, SectionWithoutItsUnitsFileIsLeftOutAndDeletedFilesGoWithTheSave)
{
    const std::string dir = folder("sections_missing");
    const std::string surfacePath = writeFile("sections_missing.ts", twoObjects(false));
    FileProject first;
    ASSERT_EQ(first.importMesh(wx(surfacePath), false, true), 0);
    addCutSection(first, "kept");
    addCutSection(first, "lost");
    // A section never saved leaves no file to remove.
    addCutSection(first, "gone");
    first.deleteCrossSection(first.objects.crossSections.back());
    EXPECT_TRUE(first.deletedFiles.empty());
    ASSERT_TRUE(first.save(wx(dir + "/p.orvw")));
    ASSERT_TRUE(wxRemoveFile(wx(dir + "/p/CrossSections/lost.csf")));

    FileProject second;
    ASSERT_TRUE(second.load(wx(dir + "/p.orvw")));
    ASSERT_EQ(second.objects.crossSections.size(), 1u);
    EXPECT_EQ(second.objects.crossSections[0]->name, "kept");

    // A saved project's delete removes the file with the next save.
    second.deleteCrossSection(second.objects.crossSections[0]);
    EXPECT_TRUE(wxFileName::FileExists(wx(dir + "/p/CrossSections/kept.csf")));
    ASSERT_TRUE(second.save(wxString()));
    EXPECT_FALSE(wxFileName::FileExists(wx(dir + "/p/CrossSections/kept.csf")));
}

TEST(ProjectSections, OlderScaleBarWithOnlyTheViewStillOpens)
{
    // Earlier project files stored a section's "scalebar" with its view only:
    // the view is taken and every setting keeps its default.
    const std::string dir = folder("sections_oldbar");
    const std::string surfacePath = writeFile("sections_oldbar.ts", twoObjects(false));
    FileProject first;
    ASSERT_EQ(first.importMesh(wx(surfacePath), false, true), 0);
    addCutSection(first, "old");
    ASSERT_TRUE(first.save(wx(dir + "/p.orvw")));
    std::string doc = readAll(dir + "/p.orvw");
    const size_t from = doc.find("<scalebar ");
    const size_t to = doc.find("</scalebar>");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    doc.replace(from, to + std::string("</scalebar>").size() - from,
                "<scalebar><camSettings off_x=\"4.5\" off_y=\"0\" off_z=\"0\" zoomFak=\"0.125\" "
                "scaleY=\"3.000000\"/></scalebar>");
    writeFile("sections_oldbar/p.orvw", doc);

    FileProject second;
    ASSERT_TRUE(second.load(wx(dir + "/p.orvw")));
    ASSERT_EQ(second.objects.crossSections.size(), 1u);
    const CScaleBar& bar = second.objects.crossSections[0]->scaleBar;
    const CScaleBar defaults;
    EXPECT_FLOAT_EQ(bar.viewOffset.x, 4.5f);
    EXPECT_FLOAT_EQ(bar.viewZoom, 0.125f);
    EXPECT_FLOAT_EQ(bar.viewScaleY, 3.0f);
    EXPECT_EQ(bar.stepSize, defaults.stepSize);
    EXPECT_EQ(bar.stepSizeHor, defaults.stepSizeHor);
    EXPECT_EQ(bar.stepSignSizeHor, defaults.stepSignSizeHor);
    EXPECT_DOUBLE_EQ(bar.stepLineLength, defaults.stepLineLength);
    EXPECT_EQ(bar.fontSize, defaults.fontSize);
    EXPECT_EQ(bar.lineColour[0], 0);
}
