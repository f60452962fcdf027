// Project files without a canvas: the document frame, surfaces saved as
// references with their display settings, the safe save and the refusals of
// the reader.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

#include "../model/TSurfFixtures.h"
#include "ProjectFileFixtures.h"
#include "../support/FolderWatch.h"
#include "../support/TestLog.h"
#include "FileProject.h"
#include "model/CProject.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "projectfile/CFileIO.h"
#include "model/WxUtf8.h"

using namespace tsurf_fixtures;
using namespace projectfile_fixtures;

namespace
{
// A scene with one two-layer surface whose settings the user changed.
void buildScene(CProject& p, const std::string& surfacePath)
{
    // An ASSERT in a helper ends only the helper, not the calling test. The result 0 is the index
    // of the new mesh. The first flag, false here, is what the file stores as yzflip.
    ASSERT_EQ(p.importMesh(wx(surfacePath), false, true), 0);
    CTriangleMesh* mesh = p.objects.getMesh(0);
    ASSERT_EQ(mesh->layers.size(), 2u);
    mesh->name = "Basin surfaces";
    // The two layer names are swapped, so only the names in file tell the
    // layers apart.
    mesh->layers[0]->name = "base";
    mesh->layers[1]->name = "top";
    mesh->layers[0]->setColour(200, 10, 20);
    mesh->layers[1]->setColour(1, 2, 3);
    mesh->layers[1]->visible = false;
    mesh->layers[0]->explosionLevel = 2;
    mesh->layers[1]->explosionLevel = 5;
    mesh->layers[1]->perVertexColour = true;
    // The second layer is coloured by a two-stop ramp; the first one's ramp
    // has a single stop and is not stored.
    std::vector<ColourStop> stops(2);
    // Position is the place along the ramp, here its two ends, and value the figure coloured
    // there. -12.5 and 40.25 are exact in binary and in the file's four decimals, so they can be
    // compared after opening without a margin.
    stops[0].position = 0;
    stops[0].value = -12.5;
    stops[0].colour = RampColour{0, 0, 255};
    stops[1].position = 1;
    stops[1].value = 40.25;
    stops[1].colour = RampColour{255, 255, 0};
    ASSERT_TRUE(mesh->layers[1]->colourRamp.setStops(stops));
    // The colour tables are made from the stops, so this comes after setStops.
    mesh->layers[1]->colourRamp.createGradient();
    mesh->layers[1]->rampPresetId = 3;
    // The preset 1 is there to be lost: as a ramp with one stop is not stored, its preset goes
    // with it and the layer opens with -1.
    ASSERT_TRUE(mesh->layers[0]->colourRamp.setStops({stops[0]}));
    mesh->layers[0]->rampPresetId = 1;
    mesh->visible = false;
}

} // namespace

// Pins the frame of a file with no objects in it and what save changes in the project: the name
// follows the file, the path is kept, and both flags are cleared.
TEST(ProjectFile, EmptyProjectWritesTheSkeletonAndTheDataFolder)
{
    const std::string dir = folder("empty");
    FileProject p;
    p.name = "whatever";
    ASSERT_TRUE(p.save(wx(dir + "/basin.orvw")));
    EXPECT_EQ(p.name, "basin");
    EXPECT_EQ(p.dataPath, dir + "/basin.orvw");
    EXPECT_FALSE(p.modified);
    EXPECT_FALSE(p.neverSaved);
    EXPECT_TRUE(wxDirExists(wx(dir + "/basin/Boreholes")));
    EXPECT_TRUE(wxDirExists(wx(dir + "/basin/CrossSections")));

    const std::string doc = readAll(dir + "/basin.orvw");
    // rfind with position 0 can only match at the start, so this compares the beginning of the
    // text. The reference is written as zeros even though none was fixed, which is why the reader
    // needs another sign to tell the two apart.
    EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project name=\"basin\" renderMode=\"3\">\n"
                        "  <revPosition r=\"0.000000\" h=\"0.000000\"/>\n  <cameras",
                        0),
              0u)
        << doc;
    // Parsing the file again shows that it is well formed and gives the order of the groups.
    // Groups for meshes, boreholes and cross sections are absent, as the project has none.
    wxXmlDocument xml(wx(dir + "/basin.orvw"));
    std::string order;
    for (wxXmlNode* c = xml.GetRoot()->GetChildren(); c; c = c->GetNext())
        order += toUtf8(c->GetName()) + " ";
    EXPECT_EQ(order, "revPosition cameras lights gizmos perspectives ");
}

// Covers the other side of the rule on stored references: zeros in a file without objects count as
// no reference, so the import is free to fix one.
TEST(ProjectFile, ASavedEmptyProjectLeavesTheReferenceToTheFirstImport)
{
    const std::string dir = folder("emptyref");
    {
        FileProject empty;
        ASSERT_TRUE(empty.save(wx(dir + "/blank.orvw")));
    }
    const std::string grid = dir + "/utm.asc";
    std::ofstream(grid) << "ncols 2\nnrows 2\nxllcorner 512345\nyllcorner 5612345\ncellsize 10\n"
                           "NODATA_value -9999\n1 2\n3 4\n";
    FileProject p;
    ASSERT_TRUE(p.load(wx(dir + "/blank.orvw")));
    EXPECT_FALSE(p.hasReferencePosition());
    ASSERT_EQ(p.importGrid(wx(grid)), 0);
    EXPECT_DOUBLE_EQ(p.referenceR, 510000.0);
    EXPECT_DOUBLE_EQ(p.referenceH, 5610000.0);

    // A stored reference other than (0, 0) is kept as it was saved.
    ASSERT_TRUE(p.save(wx(dir + "/utm.orvw")));
    FileProject q;
    ASSERT_TRUE(q.load(wx(dir + "/utm.orvw")));
    EXPECT_TRUE(q.hasReferencePosition());
    EXPECT_DOUBLE_EQ(q.referenceR, 510000.0);
    EXPECT_DOUBLE_EQ(q.referenceH, 5610000.0);
}

// Checks the settings three times: in the saved text, in the project opened from it, and in the
// text of a second save. Equal texts show that opening and saving again loses nothing of what the
// file holds.
TEST(ProjectFile, SurfaceSettingsSurviveSaveAndOpenAndSaveAgain)
{
    const std::string dir = folder("roundtrip");
    const std::string surfacePath = writeFile("roundtrip.ts", twoObjects(false));
    FileProject first;
    buildScene(first, surfacePath);
    const double refR = first.referenceR;
    ASSERT_TRUE(first.save(wx(dir + "/one.orvw")));
    const std::string doc1 = readAll(dir + "/one.orvw");
    EXPECT_NE(doc1.find("<revPosition r=\"3450000.000000\" h=\"5670000.000000\"/>"), std::string::npos) << doc1;
    EXPECT_NE(doc1.find("<tri name=\"Basin surfaces\" nameInFile=\"roundtrip\" filepath=\"" + surfacePath +
                        "\" yzflip=\"false\" render=\"false\">"),
              std::string::npos)
        << doc1;
    // name is the layer's current name and nameInFile the one in the surface file. The pair base
    // and top looks crossed because buildScene swapped them.
    EXPECT_NE(doc1.find("<lay name=\"base\" nameInFile=\"top\" explPos=\"2\" render=\"true\" red=\"200\" "
                        "green=\"10\" blue=\"20\" perVertCol=\"false\"/>"),
              std::string::npos)
        << doc1;
    // A ramp record names its layer by the current name, unlike the layer record, so top means the
    // layer that the surface file calls base. Its values are written with four decimals.
    EXPECT_NE(doc1.find("<colourRamps>\n        <colRamp layer=\"top\" presetID=\"3\">\n          <colDat pos=\"0\" "
                        "val=\"-12.5000\" r=\"0\" g=\"0\" b=\"255\"/>\n          <colDat pos=\"1\" val=\"40.2500\" "
                        "r=\"255\" g=\"255\" b=\"0\"/>\n        </colRamp>\n      </colourRamps>"),
              std::string::npos)
        << doc1;
    EXPECT_EQ(doc1.find("<colRamp layer=\"base\""), std::string::npos) << doc1;

    FileProject second;
    second.name = "old";
    ASSERT_TRUE(second.load(wx(dir + "/one.orvw")));
    EXPECT_EQ(second.name, "one");
    EXPECT_FALSE(second.modified);
    EXPECT_FALSE(second.neverSaved);
    EXPECT_EQ(second.path, dir + "/one.orvw");
    EXPECT_DOUBLE_EQ(second.referenceR, refR);
    ASSERT_EQ(second.objects.getMeshCount(), 1);
    const CTriangleMesh* mesh = second.objects.getMesh(0);
    EXPECT_EQ(mesh->name, "Basin surfaces");
    EXPECT_FALSE(mesh->visible);
    ASSERT_EQ(mesh->layers.size(), 2u);
    // The two pointers are called after the names in the surface file, so top->name is base, and
    // the settings given to layers[0] are expected on top.
    const CTriangleLayer* top = mesh->layers[0];
    const CTriangleLayer* base = mesh->layers[1];
    EXPECT_EQ(top->name, "base");
    EXPECT_EQ(top->nameInFile, "top");
    EXPECT_EQ(base->name, "top");
    EXPECT_EQ(top->colour[0], 200);
    EXPECT_EQ(base->colour[2], 3);
    EXPECT_TRUE(top->visible);
    EXPECT_FALSE(base->visible);
    EXPECT_EQ(top->explosionLevel, 2);
    EXPECT_EQ(base->explosionLevel, 5);
    EXPECT_TRUE(base->perVertexColour);
    EXPECT_FALSE(top->perVertexColour);
    EXPECT_EQ(base->rampPresetId, 3);
    ASSERT_EQ(base->colourRamp.getStops().size(), 2u);
    EXPECT_DOUBLE_EQ(base->colourRamp.getStops()[0].value, -12.5);
    // The extra brackets keep the macro from taking the commas in the braces for separators of its
    // arguments.
    EXPECT_EQ(base->colourRamp.getStops()[1].colour, (RampColour{255, 255, 0}));
    // The rebuilt tables colour the ramp's top value in its top colour.
    double r = 0, g = 0, b = 0;
    // 40.25 is the value of the last stop, whose colour is (255, 255, 0), so red must be near 1
    // and blue near 0; the margin allows for rounding in the tables.
    base->colourRamp.getColourF(40.25, r, g, b);
    EXPECT_GT(r, 0.99);
    EXPECT_LT(b, 0.01);
    EXPECT_EQ(top->rampPresetId, -1);

    ASSERT_TRUE(second.save(wx(dir + "/two.orvw")));
    // The root's name follows the file, one against two, so it is taken out before the comparison.
    EXPECT_EQ(withoutRootName(readAll(dir + "/two.orvw")), withoutRootName(doc1));
}

TEST(ProjectFile, UnreadableFilesGiveFalseAndAnEmptyUntitledProject)
{
    const std::string dir = folder("bad");
    const std::string surfacePath = writeFile("bad_src.ts", twoObjects(false));
    struct Case
    {
        const char* name;
        const char* content; // null: no file at all
    };
    // A null content leaves the file out, while an empty one writes a file of no bytes. Project
    // with a capital P is a wrong root because element names are case-sensitive.
    for (const Case& c : {Case{"missing.orvw", nullptr}, Case{"malformed.orvw", "<project name='x'><meshes>"},
                          Case{"wrongroot.orvw", "<Project name='x'/>"}, Case{"binary.orvw", "\x01\x02\xff\xfe"},
                          Case{"emptyfile.orvw", ""}})
    {
        const std::string path = dir + "/" + c.name;
        if (c.content)
            std::ofstream(path, std::ios::binary) << c.content;
        FileProject p;
        // The project is filled and renamed first, so the checks show that a failed load clears
        // the old content and does not merely leave a new project as it was.
        ASSERT_EQ(p.importMesh(wx(surfacePath), false, true), 0);
        p.name = "before";
        TestLog::instance().clear();
        EXPECT_FALSE(p.load(wx(path))) << c.name;
        EXPECT_EQ(p.name, "untitled") << c.name;
        EXPECT_EQ(p.objects.getMeshCount(), 0) << c.name;
        EXPECT_TRUE(!p.modified && p.neverSaved) << c.name;
        EXPECT_FALSE(p.hasReferencePosition()) << c.name;
        EXPECT_EQ(TestLog::instance().errorCount(), 0u) << c.name;
    }
}

TEST(ProjectFile, MissingSourceFileIsSkippedAndTheRestOpens)
{
    const std::string dir = folder("missing_source");
    const std::string keep = writeFile("keep.ts", twoObjects(false));
    const std::string gone = writeFile("gone.ts", twoObjects(false));
    FileProject p;
    ASSERT_EQ(p.importMesh(wx(gone), false, true), 0);
    ASSERT_EQ(p.importMesh(wx(keep), false, true), 1);
    ASSERT_TRUE(p.save(wx(dir + "/p.orvw")));
    // Deleted only after the save, so the document still lists the surface and load has to pass
    // over it.
    std::remove(gone.c_str());

    FileProject q;
    TestLog::instance().clear();
    ASSERT_TRUE(q.load(wx(dir + "/p.orvw")));
    ASSERT_EQ(q.objects.getMeshCount(), 1);
    EXPECT_EQ(q.objects.getMesh(0)->filePath, keep);
    EXPECT_TRUE(TestLog::instance().contains("gone.ts"));
}

TEST(ProjectFile, LayerRecordsFindLayersByNameInFileAndUnknownOnesAreIgnored)
{
    const std::string dir = folder("records");
    const std::string src = writeFile("records.ts", twoObjects(false));
    const std::string path = dir + "/r.orvw";
    // The document holds elements and names that match nothing, such as notes, mesh and nosuch.
    // They have to be skipped without failing the open.
    std::ofstream(path) << "<?xml version='1.0'?><project name='r' renderMode='3'><notes/>"
                           "<revPosition r='0' h='0'/><meshes><mesh/>"
                           "<tri name='S' nameInFile='records' filepath='"
                        << src
                        << "' yzflip='false' render='False'>"
                           "<colour red='10' green='20' blue='30'/>"
                           // Ramp records come before the layer records here: they
                           // still find the layers under their restored names.
                           "<colourRamps><colRamp layer='renamed' presetID='4'><colDat pos='0' val='0' r='1' "
                           "g='2' b='3'/><x pos='1' val='10' r='511' g='0' b='0'/></colRamp>"
                           "<colRamp layer='base' presetID='7'/><colRamp layer='gone' presetID='9'/></colourRamps>"
                           "<layers><lay name='renamed' nameInFile='base' explPos='1' render='false' red='200.7' "
                           "green='1' blue='2' perVertCol='true'/><lay name='x' nameInFile='nosuch'/></layers>"
                           "</tri></meshes></project>";
    FileProject p;
    ASSERT_TRUE(p.load(wx(path)));
    ASSERT_EQ(p.objects.getMeshCount(), 1);
    const CTriangleMesh* mesh = p.objects.getMesh(0);
    EXPECT_TRUE(mesh->visible); // only "false" hides
    EXPECT_EQ(mesh->layers[0]->name, "top");
    EXPECT_EQ(mesh->layers[0]->colour[0], 10);
    EXPECT_EQ(mesh->layers[1]->name, "renamed");
    // The red 200.7 is read up to the point and gives 200, not 201.
    EXPECT_EQ(mesh->layers[1]->colour[0], 200);
    EXPECT_FALSE(mesh->layers[1]->visible);
    EXPECT_EQ(mesh->layers[1]->explosionLevel, 1);
    EXPECT_TRUE(mesh->layers[1]->perVertexColour);
    EXPECT_EQ(mesh->layers[1]->rampPresetId, 4);
    // The second stop comes from an element called x, so the children of colRamp are taken by
    // their attributes and not by their name.
    ASSERT_EQ(mesh->layers[1]->colourRamp.getStops().size(), 2u);
    EXPECT_EQ(mesh->layers[1]->colourRamp.getStops()[1].colour, (RampColour{255, 0, 0})); // low eight bits of 511
    // "base" is no layer's name any more once the records were applied.
    EXPECT_EQ(mesh->layers[0]->rampPresetId, -1);
}

TEST(ProjectFile, FailedSaveKeepsTheOldFileNameAndFlags)
{
    const std::string dir = folder("failsave");
    FileProject p;
    ASSERT_TRUE(p.save(wx(dir + "/good.orvw")));
    const std::string before = readAll(dir + "/good.orvw");
    // The flag has to be set first, or the checks could not see a failed save clearing it.
    p.setModified(true);

    // A directory stands where the file should go.
    ASSERT_TRUE(wxMkdir(wx(dir + "/blocked.orvw")));
    EXPECT_FALSE(p.save(wx(dir + "/blocked.orvw")));
    EXPECT_EQ(p.name, "good");
    EXPECT_EQ(p.path, dir + "/good.orvw");
    EXPECT_TRUE(p.modified);
    EXPECT_FALSE(wxDirExists(wx(dir + "/blocked")));

    // A project never saved keeps both flags when its first save fails.
    FileProject fresh;
    fresh.setModified(true);
    EXPECT_FALSE(fresh.save(wx(dir + "/blocked.orvw")));
    EXPECT_TRUE(fresh.modified);
    EXPECT_TRUE(fresh.neverSaved);

    // A folder that does not exist: nothing written, no temporary file left.
    EXPECT_FALSE(p.save(wx(dir + "/nofolder/x.orvw")));
    EXPECT_EQ(p.name, "good");

    // Saving again over the file replaces it in one piece.
    EXPECT_TRUE(p.save(wxString()));
    EXPECT_EQ(readAll(dir + "/good.orvw"), before);
    wxArrayString files;
    wxDir::GetAllFiles(wx(dir), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    // The flags lack wxDIR_DIRS, so subfolders are not entered and only files directly in the
    // folder count. The one left is good.orvw; a leftover temporary file, hidden or not, would
    // make it two.
    EXPECT_EQ(files.size(), 1u);
}

// A save without settings (batch code, tests) writes the coordinate grid's
// default display settings and leaves the program's own Data folder and its
// "config.ini" alone.
TEST(ProjectFile, ASaveWithoutSettingsLeavesTheProgramsDataFolderAlone)
{
    char exe[4096];
    // readlink adds no terminating zero and returns the number of bytes, so the string is built
    // from that length. Cutting it at the last slash gives the program's folder.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    const std::string program(exe, static_cast<size_t>(n));
    const std::string data = program.substr(0, program.find_last_of('/')) + "/Data";
    ASSERT_TRUE(wxDirExists(wx(data))) << data;
    const std::string dir = folder("no_settings");
    // The watch has to stand before save runs, or an event could be missed.
    FolderWatch watch(data);
    ASSERT_TRUE(watch.watching());
    FileProject p;
    ASSERT_EQ(p.configuration, nullptr);
    ASSERT_TRUE(p.save(wx(dir + "/batch.orvw")));
    EXPECT_NE(readAll(dir + "/batch.orvw").find("<grid_gizmo"), std::string::npos);
    EXPECT_EQ(watch.events("config.ini"), std::vector<std::string>());
}
