// What the project announces: the same events for boreholes and sections
// made by its commands and read from a project file; a rename reaching every
// borehole and section that names the surface; the modified flag raised only
// when it changes, and a new or emptied project unmodified.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model/TSurfFixtures.h"
#include "../support/RecordingObserver.h"
#include "FileProject.h"
#include "ProjectFileFixtures.h"

using namespace tsurf_fixtures;
using namespace projectfile_fixtures;

namespace
{
using Events = std::vector<std::string>;

// One flat square layer at the elevation, 100 m wide, its corner at
// R 3456100, H 5678100 (elevation is the file's third column).
std::string square(const std::string& name, double elevation)
{
    // std::to_string writes six decimals, so -10.0 becomes "-10.000000" in each of the four
    // vertices and the layer is level. The two triangles share the edge from vertex 2 to vertex 3
    // and wind the same way; together they cover the whole square.
    const std::string e = std::to_string(elevation);
    return "GOCAD TSurf 1\nHEADER {\nname:" + name + "\n}\nTFACE\nVRTX 1 3456100 5678100 " + e +
           "\nVRTX 2 3456200 5678100 " + e + "\nVRTX 3 3456100 5678200 " + e + "\nVRTX 4 3456200 5678200 " + e +
           "\nTRGL 1 2 3\nTRGL 2 4 3\nEND\n";
}

// A scene point of a world position, through the project's frame.
glm::vec3 at(const CProject& p, double r, double h, double e = 100.0) { return p.world().toScene(r, h, e); }

// The position goes through the project's frame, so a surface must have been imported first. The
// borehole starts at elevation 100, above both layers of the fixture (-10 and -40), and its depth
// of 500 reaches past them: inside the square it meets both.
CProject::BoreholeSpec spec(const CProject& p, const std::string& name, double r, double h)
{
    CProject::BoreholeSpec s;
    s.name = name;
    s.position = at(p, r, h);
    s.depth = 500.0;
    return s;
}

// The line runs along H 5678150, the middle of the square, from R 3456090 to 3456210, so it
// overhangs the surface by 10 m at either end. The section is returned without units; they come
// when createCrossSection cuts it.
CCrossSection* newSection(const CProject& p, const std::string& name)
{
    auto* s = new CCrossSection();
    s->name = name;
    for (const double r : {3456090.0, 3456210.0})
    {
        CLinePoint lp;
        const glm::vec3 v = at(p, r, 5678150.0, 0.0);
        lp.x = v.x;
        lp.z = v.z;
        s->addLinePoint(lp);
    }
    s->updateLine();
    return s;
}

// Whether the project said it was reading a project file when each object
// was announced as added, in order.
struct OpeningAtAdded : IProjectObserver
{
    // Registers itself for its whole lifetime and keeps a reference to the project, so it must be
    // declared after the project and go before it.
    explicit OpeningAtAdded(CProject& p) : project(p) { project.addObserver(this); }
    ~OpeningAtAdded() override { project.removeObserver(this); }
    void projectChanged(const ProjectEvent& e) override
    {
        // The state is asked inside the callback because it holds only while the load runs; after
        // the load has returned, isOpening() answers false for objects that were read from the
        // file.
        if (e.kind == ProjectEvent::Kind::Added)
            opening.push_back(project.isOpening());
    }
    CProject& project;
    std::vector<bool> opening;
};

// Starts each test with one imported mesh of two level layers, 30 m apart. The observer is
// declared after the project it watches and is in place before SetUp runs, so the events of the
// import are in its list; tests that count from a later point clear the list first.
class ProjectEvents : public testing::Test
{
protected:
    void SetUp() override
    {
        surface = writeFile("events_horizons.ts", square("H1", -10.0) + square("H2", -40.0));
        // The import answers 0 on success. The checks are fatal because the tests go on to index
        // meshes[0] and its layers.
        ASSERT_EQ(project.importMesh(wx(surface), true, false), 0);
        ASSERT_EQ(project.objects.meshes[0]->layers.size(), 2u);
    }
    FileProject project;
    RecordingObserver seen{project};
    std::string surface;
};
} // namespace

TEST_F(ProjectEvents, CommandsAnnounceEveryChangeInOrder)
{
    // The import sets the reference before it announces the mesh, here the square's corner
    // (3456100, 5678100) rounded down to whole 10 km. The modified flag goes up last and stays up,
    // which is why the list at the end of this test has no modified event.
    EXPECT_EQ(seen.events, (Events{"reading", "reference 3450000 5670000", "added mesh events_horizons", "scene box",
                                   "modified true"}));
    seen.events.clear();

    CBorehole* b = project.createBorehole(spec(project, "B1", 3456150, 5678150));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->getUnitCount(), 2);
    EXPECT_EQ(project.createBorehole(spec(project, "nowhere", 3400000, 5600000)), nullptr)
        << "nothing under the position: no borehole, no event";

    // R 3456120, H 5678120 is still inside the square, so the change succeeds. As the name differs
    // too, it gives two events: first the change, then the rename.
    CProject::BoreholeSpec moved = spec(project, "B1 moved", 3456120, 5678120);
    ASSERT_TRUE(project.changeBorehole(b, moved));
    EXPECT_FALSE(project.changeBorehole(b, spec(project, "B1 lost", 3400000, 5600000)));
    EXPECT_EQ(b->name, "B1 moved") << "a change that finds no surface changes nothing";

    CCrossSection* s = newSection(project, "S1");
    project.createCrossSection(s);
    ASSERT_FALSE(s->units.empty()) << "the project cuts the section";
    // A section is edited in place and then reported, unlike a borehole, whose change is passed as
    // a spec. Its new name shows up in the changed event alone; no renamed event follows.
    s->name = "S1b";
    project.changeCrossSection(s, false);

    CTriangleLayer* h1 = project.objects.meshes[0]->layers[0];
    // Lowered by hand so that the checks below prove that the layer's rename raised them. The
    // project's own flag stays up.
    b->modified = s->modified = false;
    project.renameLayer(h1, "H1 top");
    EXPECT_TRUE(b->modified) << "its file is written again at the next save";
    EXPECT_TRUE(s->modified);
    project.renameLayer(h1, "H1 top");  // the same name again: nothing

    // Both objects are still current, so each delete gives two events, the cleared current object
    // and then the removal. Neither pointer may be used afterwards.
    project.deleteCrossSection(s);
    project.deleteBorehole(b);
    EXPECT_TRUE(project.objects.boreholes.empty());
    EXPECT_TRUE(project.objects.crossSections.empty());

    EXPECT_EQ(seen.events, (Events{"added borehole B1", "current borehole B1", "changed borehole B1 moved",
                                   "renamed borehole B1 moved", "added section S1", "current section S1", "changed section S1b",
                                   "renamed layer H1 top", "changed borehole B1 moved", "changed section S1b",
                                   "current section none", "removed section S1b", "current borehole none",
                                   "removed borehole B1 moved"}))
        << "the flag was set already, so no modified event";
}

TEST_F(ProjectEvents, ARenamedBoreholeGivesItsNewNameToTheSectionPointsOnIt)
{
    CBorehole* b1 = project.createBorehole(spec(project, "B1", 3456150, 5678150));
    CBorehole* b2 = project.createBorehole(spec(project, "B2", 3456120, 5678120));
    ASSERT_TRUE(b1 && b2);
    CCrossSection* s = newSection(project, "S1");
    s->linePoints[0].bhIndex = project.objects.getBoreholeIndex(b1);
    s->linePoints[1].bhIndex = project.objects.getBoreholeIndex(b2);
    // Named as the create pane names them, before the section is made.
    s->container = &project.objects;
    s->renameLinePoints();
    project.createCrossSection(s);
    // A point's name is a letter for its place on the line, a line break and the borehole's name:
    // "A\nB1" for the first point, "B\nB2" for the second.
    ASSERT_EQ(s->linePoints[0].name, "A\nB1");
    seen.events.clear();

    // Moved without a new name: no rename; renamed: the point on it follows
    // at once, the point on the other borehole stays.
    CProject::BoreholeSpec same = spec(project, "B1", 3456150, 5678150);
    ASSERT_TRUE(project.changeBorehole(b1, same));
    CProject::BoreholeSpec renamed = spec(project, "B1 S\u00fcd", 3456150, 5678150);
    ASSERT_TRUE(project.changeBorehole(b1, renamed));
    EXPECT_EQ(s->linePoints[0].name, "A\nB1 S\u00fcd");
    EXPECT_EQ(s->linePoints[1].name, "B\nB2");
    EXPECT_EQ(seen.events, (Events{"changed borehole B1", "changed borehole B1 S\u00fcd", "renamed borehole B1 S\u00fcd"}));

    // The project file written now names the point by the new name.
    const std::string path = freshDir("renamed_borehole") + "/p.orvw";
    ASSERT_TRUE(project.save(wx(path)));
    const std::string text = readAll(path);
    // The line break within the name must be written as a character reference, since an XML reader
    // turns a plain one in an attribute into a space.
    EXPECT_NE(text.find("name=\"A&#xA;B1 S\u00fcd\""), std::string::npos) << text;
    // The closing quote belongs to the search: without it the old name would also be found as the
    // start of the new one.
    EXPECT_EQ(text.find("name=\"A&#xA;B1\""), std::string::npos);
}

TEST_F(ProjectEvents, TheCurrentObjectsAreAnnouncedOnceAndClearedWithTheirObjectAndOnEmpty)
{
    CBorehole* b1 = project.createBorehole(spec(project, "B1", 3456150, 5678150));
    CBorehole* b2 = project.createBorehole(spec(project, "B2", 3456120, 5678120));
    ASSERT_TRUE(b1 && b2);
    CCrossSection* s1 = newSection(project, "S1");
    project.createCrossSection(s1);
    CCrossSection* s2 = newSection(project, "S2");
    project.createCrossSection(s2);
    EXPECT_EQ(project.currentBorehole(), b2) << "a new borehole is the current one";
    EXPECT_EQ(project.currentSection(), s2);
    seen.events.clear();

    project.setCurrentBorehole(b1);
    project.setCurrentBorehole(b1);
    CBorehole stranger;
    project.setCurrentBorehole(&stranger);
    CCrossSection loose;
    project.setCurrentSection(&loose);
    EXPECT_EQ(project.currentSection(), s2) << "an object the project does not hold never becomes current";
    // With b1 current, removing b2 and s1 gives no current event. Only the removal of b1 clears
    // the current borehole, so the whole sequence gives two current events.
    project.deleteBorehole(b2);  // not the current one: the current stays
    project.deleteCrossSection(s1);
    project.deleteBorehole(b1);
    EXPECT_EQ(project.currentBorehole(), nullptr);
    EXPECT_EQ(seen.only({"current"}), (Events{"current borehole B1", "current borehole none"}));
    EXPECT_EQ(seen.only({"current", "removed"}).back(), "removed borehole B1")
        << "the views let go of the current borehole before it is removed";

    seen.events.clear();
    // The current borehole went with b1 above, so only the section s2 is left to be cleared, and
    // that is told before the project is emptied.
    project.clear();
    EXPECT_EQ(project.currentSection(), nullptr);
    EXPECT_EQ(seen.only({"current", "emptied"}), (Events{"current section none", "emptied"}));
    project.clear();
    // The list was not cleared between the two calls, so the one entry is still that of the first.
    EXPECT_EQ(seen.only({"current"}).size(), 1u) << "nothing current: an empty project announces none again";
}

// A choice of the user's makes the object current and is announced even when
// it was current already; a choice of nothing or of a stranger is ignored.
TEST_F(ProjectEvents, ChoosingAnObjectIsAnnouncedAlsoWhenItIsCurrentAlready)
{
    CBorehole* b1 = project.createBorehole(spec(project, "B1", 3456150, 5678150));
    CBorehole* b2 = project.createBorehole(spec(project, "B2", 3456120, 5678120));
    ASSERT_TRUE(b1 && b2);
    CCrossSection* s1 = newSection(project, "S1");
    project.createCrossSection(s1);
    seen.events.clear();

    // Each accepted choice gives exactly one event. b2 is current as the last one made, so
    // choosing it gives "chosen"; b1 then becomes current and gives "current"; choosing b1 again
    // gives "chosen".
    project.chooseBorehole(b2);
    project.chooseBorehole(b1);
    project.chooseBorehole(b1);
    project.chooseBorehole(nullptr);
    CBorehole stranger;
    project.chooseBorehole(&stranger);
    project.chooseSection(s1);
    CCrossSection loose;
    project.chooseSection(&loose);
    EXPECT_EQ(project.currentBorehole(), b1);
    EXPECT_EQ(project.currentSection(), s1);
    EXPECT_EQ(seen.only({"current", "chosen"}), (Events{"chosen borehole B2", "current borehole B1",
                                                        "chosen borehole B1", "chosen section S1"}));
}

TEST_F(ProjectEvents, AProjectFileAnnouncesTheSameObjectsAsTheCommands)
{
    project.createBorehole(spec(project, "B1", 3456150, 5678150));
    project.createCrossSection(newSection(project, "S1"));
    project.renameLayer(project.objects.meshes[0]->layers[0], "H1 top");
    const std::string dir = folder("events_file");
    ASSERT_TRUE(project.save(wx(dir + "/p.orvw")));
    EXPECT_FALSE(project.modified);
    const Events made = seen.only({"added", "renamed"});

    FileProject opened;
    RecordingObserver read(opened);
    OpeningAtAdded opening(opened);
    ASSERT_TRUE(opened.load(wx(dir + "/p.orvw")));
    // The views tell objects read from a file from objects the user makes
    // (the tree scrolls to the latter only).
    EXPECT_EQ(opening.opening, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(opened.isOpening());
    const Events expected{"added mesh events_horizons", "added borehole B1", "added section S1"};
    EXPECT_EQ(read.only({"added"}), expected);
    // Only the first entries are compared, because the list of the commands also holds the rename
    // of the layer, which a load does not repeat.
    EXPECT_EQ(made.front(), expected.front());
    EXPECT_EQ(read.events.front(), "emptied");
    EXPECT_EQ(read.only({"emptied", "reading", "added mesh"}),
              (Events{"emptied", "reading", "reading", "added mesh events_horizons"}))
        << "the reading of the project file, then of its surface, is told before what they hold";
    EXPECT_EQ(read.events.back(), "opened");
    EXPECT_FALSE(opened.modified) << "what was read is what the file holds";
    EXPECT_EQ(read.only({"current"}), (Events{"current borehole B1", "current section S1"}))
        << "an opened project's viewers show its last borehole and section";
    // Reading raises the flag once and the load lowers it again before it announces "opened", the
    // last event.
    EXPECT_EQ(read.only({"modified"}), (Events{"modified true", "modified false"}));

    // The renamed layer reached the borehole's file: every unit is back.
    ASSERT_EQ(opened.objects.boreholes.size(), 1u);
    const CBorehole* b = opened.objects.boreholes[0];
    ASSERT_EQ(b->getUnitCount(), 2);
    ASSERT_NE(b->getUnit(0)->sourceLayer, nullptr);
    EXPECT_EQ(b->getUnit(0)->sourceLayer->name, "H1 top");
    ASSERT_EQ(opened.objects.crossSections.size(), 1u);
    bool sectionNamesIt = false;
    // One unit with the new name is enough; the order of the section's units is not relied on.
    for (const CCSUnit& u : opened.objects.crossSections[0]->units)
        sectionNamesIt = sectionNamesIt || (u.sourceLayer && u.sourceLayer->name == "H1 top");
    EXPECT_TRUE(sectionNamesIt);

    // The same observer now sees a borehole made by a command: the fourth entry is false, after
    // three objects read from the file.
    opened.createBorehole(spec(opened, "B2", 3456120, 5678120));
    EXPECT_EQ(opening.opening, (std::vector<bool>{true, true, true, false}));
}

TEST(ProjectModifiedFlag, NewAndEmptiedProjectsAreUnmodifiedAndOnlyChangesAreAnnounced)
{
    FileProject project;
    EXPECT_FALSE(project.modified) << "nothing to save in a new project";
    RecordingObserver seen(project);
    project.setModified(true);
    project.setModified(true);
    project.setModified(false);
    project.setModified(true);
    project.clear();
    EXPECT_FALSE(project.modified);
    // The second setModified(true) changes nothing and gives no event. The flag is up when the
    // project is cleared, so clear() lowers it and says so, after "emptied" and before the new
    // scene box.
    EXPECT_EQ(seen.events, (Events{"modified true", "modified false", "modified true", "emptied",
                                   "modified false", "scene box"}));
}
