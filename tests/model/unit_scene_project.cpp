/*
 * Writes small GOCAD TSurf texts to a scratch folder, imports them through a project and checks
 * the meshes, layers, names, boxes and reference position that result. An import answers the index
 * of the new mesh or a negative value, and the later steps rely on those indices, so the order of
 * imports matters. Every test builds its own project; the scratch folder and the TestLog instance
 * are shared, so a test that looks at logged errors clears the log first. Pointers to removed
 * meshes and layers are read only up to the release of the removed objects.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <wx/string.h>

#include "TSurfFixtures.h"
#include "model/CProject.h"
#include "model/CTriangleMesh.h"
#include "tests/support/TestLog.h"
#include "model/WxUtf8.h"

using namespace tsurf_fixtures;

namespace
{
// One object with a single flat triangle: the elevation is the second coordinate of each vertex, x
// runs from x0 to x0 + 10 and the third coordinate from 0 to 10. Joining several results gives one
// file with several layers.
std::string surface(const std::string& layerName, float elevation, float x0 = 0.0f)
{
    const std::string e = std::to_string(elevation);
    const std::string a = std::to_string(x0);
    const std::string b = std::to_string(x0 + 10.0f);
    return "GOCAD TSurf 1\nHEADER {\nname:" + layerName + "\n}\nVRTX 1 " + a + " " + e + " 0\nVRTX 2 " + b +
           " " + e + " 0\nVRTX 3 " + a + " " + e + " 10\nTRGL 1 2 3\nEND\n";
}

wxString path(const std::string& p)
{
    return toWx(p);
}
} // namespace

TEST(Project, NewProjectAndReferenceRule)
{
    CProject p;
    EXPECT_EQ(p.name, "untitled");
    // A new project holds nothing a save would keep.
    EXPECT_FALSE(p.modified);
    EXPECT_TRUE(p.neverSaved);
    EXPECT_FALSE(p.hasReferencePosition());
    // The scene objects point back to the project that owns them.
    EXPECT_EQ(p.objects.project, &p);

    struct Case
    {
        double r, h, refR, refH;
    };
    // The expected values follow from rounding to a whole number first and then cutting toward
    // zero to a multiple of 10000. So 9999.6 becomes 10000 and stays there, and -25000.3 becomes
    // -25000, then -20000, where rounding down would give -30000.
    const Case cases[] = {
        {3456789.6, 5678901.2, 3450000.0, 5670000.0},
        {9999.6, 20000.0, 10000.0, 20000.0},
        {-25000.3, 0.0, -20000.0, 0.0},
        {5e9, 4.2e10, 5e9, 4.2e10},  // beyond 32 bits: still exact in double
    };
    for (const Case& c : cases)
    {
        // Forgets the reference of the previous case; otherwise the first offer would hold for the
        // whole table.
        p.clear();
        p.setReferencePosition(c.r, c.h);
        EXPECT_TRUE(p.hasReferencePosition());
        EXPECT_DOUBLE_EQ(p.referenceR, c.refR);
        EXPECT_DOUBLE_EQ(p.referenceH, c.refH);
        // Fixed by the first offer: later offers change nothing, also when
        // it came out 0.
        p.setReferencePosition(100.0, 200.0);
        EXPECT_DOUBLE_EQ(p.referenceR, c.refR);
        EXPECT_DOUBLE_EQ(p.referenceH, c.refH);
    }
    // Unlike an offered position, a reference set directly is taken as it is, without cutting, and
    // replaces one already fixed.
    p.setReference(12.5, 7.0);
    EXPECT_DOUBLE_EQ(p.referenceR, 12.5);
    p.clear();
    EXPECT_FALSE(p.hasReferencePosition());
    EXPECT_DOUBLE_EQ(p.referenceR, 0.0);
}

// A file whose read fails after its first coordinates (a grid whose header
// is read, then its values end early) leaves no reference position behind:
// the next file fixes it from its own coordinates, as if the failed one had
// never been tried. A reference fixed before stays.
TEST(Project, AFailedReadLeavesTheReferenceAsItWas)
{
    // The header announces 3 x 3 = 9 values but only three follow. Its corner lies far from the
    // good file's coordinates, so a reference left behind would show up in the check for 3450000.
    const std::string broken =
        writeFile("broken.asc", "ncols 3\nnrows 3\nxllcorner 9876543\nyllcorner 8765432\ncellsize 10\n1 2 3\n");
    // A float holds 3456789 exactly (it is below 2^24), so the text in the file has the intended
    // coordinate.
    const std::string good = writeFile("good.ts", surface("good", 0.0f, 3456789.0f));
    CProject p;
    EXPECT_LT(p.importGrid(path(broken)), 0);
    EXPECT_FALSE(p.hasReferencePosition());
    ASSERT_EQ(p.importMesh(path(good), false, true), 0);
    EXPECT_DOUBLE_EQ(p.referenceR, 3450000.0);
    // The same failure with a reference already fixed: the read has to bring back the earlier
    // state, not just clear the reference.
    EXPECT_LT(p.importGrid(path(broken)), 0);
    EXPECT_TRUE(p.hasReferencePosition());
    EXPECT_DOUBLE_EQ(p.referenceR, 3450000.0);
}

TEST(Project, ImportNamesAreUniqueAcrossTheScene)
{
    CProject p;
    // Both layers in the file are called A and the file is imported three times, so layer names
    // clash within a file as well as between meshes.
    const std::string file = writeFile("top.ts", surface("A", 1.0f) + surface("A", 2.0f));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.importMesh(path(file), false, true), i);
    ASSERT_EQ(p.objects.getMeshCount(), 3);
    EXPECT_EQ(p.objects.getMesh(0)->name, "top");
    EXPECT_EQ(p.objects.getMesh(1)->name, "top(1)");
    EXPECT_EQ(p.objects.getMesh(1)->nameInFile, "top(1)");
    EXPECT_EQ(p.objects.getMesh(2)->name, "top(2)");
    // Collected in scene order and compared with all names before, so the first two entries come
    // from the first import.
    std::vector<std::string> names;
    for (const CTriangleMesh* m : p.objects.meshes)
        for (const CTriangleLayer* l : m->layers)
        {
            for (const std::string& n : names)
                EXPECT_NE(n, l->name);
            names.push_back(l->name);
            EXPECT_EQ(l->name, l->nameInFile);
        }
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], "A");
    EXPECT_EQ(names[1], "A(1)");

    CTriangleLayer* first = p.objects.getMesh(0)->layers[0];
    EXPECT_EQ(p.findLayerByName("A"), first);
    EXPECT_EQ(p.findLayerByFileName("A"), first);
    EXPECT_EQ(p.findMeshByName("top(2)"), p.objects.getMesh(2));
    // The pointers name objects to leave out of the search, so that an object does not clash with
    // itself. "A" belongs to the first layer alone and is free once that layer is left out, while
    // "A(1)" belongs to another layer.
    EXPECT_FALSE(p.objects.isNameUsed("A", nullptr, nullptr, first));
    EXPECT_TRUE(p.objects.isNameUsed("A(1)", nullptr, nullptr, first));
    EXPECT_TRUE(p.objects.isNameUsed("top", nullptr, nullptr, nullptr));
    EXPECT_FALSE(p.objects.isNameUsed("top", p.objects.getMesh(0), nullptr, nullptr));
    EXPECT_EQ(p.objects.findMeshOfLayer(first), p.objects.getMesh(0));
    // Indices outside the list answer null on both sides; 3 is one past the last mesh.
    EXPECT_EQ(p.objects.getMesh(-1), nullptr);
    EXPECT_EQ(p.objects.getMesh(3), nullptr);

    CTriangleMesh foreign;
    EXPECT_EQ(p.getMeshIndex(&foreign), -1);
    EXPECT_EQ(p.getMeshIndex(p.objects.getMesh(1)), 1);
}

TEST(Project, FailedImportChangesNothingAndSaveKeepsFlags)
{
    CProject p;
    // Starts from a known unmodified state, so the check below shows that the failed import did
    // not set the flag.
    p.setModified(false);
    TestLog::instance().clear();
    EXPECT_EQ(p.importMesh(path(writeFile("bad.ts", "not a surface")), false, false), -1);
    EXPECT_FALSE(p.modified);
    EXPECT_EQ(p.objects.getMeshCount(), 0);
    EXPECT_FALSE(p.hasReferencePosition());
    EXPECT_GT(TestLog::instance().errorCount(), 0u);

    // Without the project-file links (filled by the main window) a project
    // can be neither saved nor loaded, and nothing changes.
    p.setModified(true);
    // A failed save must not leave a file behind, not even an empty one.
    const std::string target = scratchDir().string() + "/never_written.orvw";
    EXPECT_FALSE(p.save(path(target)));
    EXPECT_TRUE(p.modified);
    EXPECT_TRUE(p.neverSaved);
    EXPECT_EQ(p.name, "untitled");
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(p.load(path("/nonexistent.opf")));
}

TEST(Scene, ExplosionLevelsMoveLayerBoxes)
{
    CProject p;
    ASSERT_EQ(p.importMesh(path(writeFile("lay.ts", surface("L0", 0.0f) + surface("L1", 5.0f))), false, false), 0);
    CTriangleMesh* mesh = p.objects.getMesh(0);
    EXPECT_DOUBLE_EQ(p.objects.sceneBox.maximum.y, 5.0);
    // The level counts in units of the distance given to updateBoundingBox: 2 x 100 = 200, so the
    // layer at elevation 5 ends at 205. The layer left at level 0 keeps the scene minimum at 0.
    mesh->layers[1]->explosionLevel = 2;
    p.objects.updateBoundingBox(100.0f);
    EXPECT_DOUBLE_EQ(mesh->layers[1]->boundingBox.getVerticalOffset(), 200.0);
    // The layer is flat, so whichever corner is asked for has the same height.
    EXPECT_FLOAT_EQ(mesh->layers[1]->boundingBox.getCorner(2).y, 205.0f);
    EXPECT_DOUBLE_EQ(mesh->layers[0]->boundingBox.getVerticalOffset(), 0.0);
    EXPECT_DOUBLE_EQ(mesh->boundingBox.maximum.y, 205.0);
    EXPECT_DOUBLE_EQ(p.objects.sceneBox.maximum.y, 205.0);
    EXPECT_DOUBLE_EQ(p.objects.sceneBox.minimum.y, 0.0);
    // Setting the level on the mesh reaches its layers, and the top returns to 5.
    mesh->setExplosionLevel(0);
    p.objects.updateBoundingBox(100.0f);
    EXPECT_DOUBLE_EQ(p.objects.sceneBox.maximum.y, 5.0);
}

TEST(Scene, RemovalsAndInUse)
{
    CProject p;
    // Only "high" reaches beyond x = 10 and elevation 20, so taking it out must shrink the scene
    // box along both axes.
    const std::string a = writeFile("ra.ts", surface("low", 0.0f) + surface("high", 50.0f, 100.0f));
    const std::string b = writeFile("rb.ts", surface("mid", 20.0f));
    ASSERT_EQ(p.importMesh(path(a), false, false), 0);
    ASSERT_EQ(p.importMesh(path(b), false, false), 1);
    CTriangleMesh* ma = p.objects.getMesh(0);
    CTriangleMesh* mb = p.objects.getMesh(1);
    CTriangleLayer* high = ma->layers[1];
    EXPECT_FALSE(p.objects.isLayerInUse(high));
    EXPECT_FALSE(p.objects.isMeshInUse(ma));
    EXPECT_DOUBLE_EQ(p.objects.sceneBox.maximum.x, 110.0);

    // A layer of another mesh is refused and changes nothing.
    EXPECT_FALSE(mb->removeLayer(high));
    EXPECT_EQ(ma->layers.size(), 2u);

    // Removing a layer shrinks the boxes; the layer stays readable until
    // the removed objects are released.
    p.objects.removeLayer(high);
    EXPECT_EQ(ma->layers.size(), 1u);
    EXPECT_FALSE(ma->hasLayer(high));
    // The geometry goes at once; the object and its name in the file remain.
    EXPECT_TRUE(high->vertices.empty());
    EXPECT_EQ(high->nameInFile, "high");
    EXPECT_DOUBLE_EQ(p.objects.sceneBox.maximum.x, 10.0);
    EXPECT_DOUBLE_EQ(p.objects.sceneBox.maximum.y, 20.0);

    // Removing a mesh: later ones move up; the removed one waits.
    p.objects.removeMesh(ma);
    EXPECT_EQ(p.objects.getMeshCount(), 1);
    EXPECT_EQ(p.objects.getMesh(0), mb);
    EXPECT_EQ(p.objects.pendingRemovals(), 1);
    EXPECT_EQ(ma->getLayerCount(), 0);
    // Only "mid" is left, so the minimum rises from 0 to its elevation of 20.
    EXPECT_DOUBLE_EQ(p.objects.sceneBox.minimum.y, 20.0);
    p.objects.removeMesh(ma);  // not in the list any more: nothing
    EXPECT_EQ(p.objects.getMeshCount(), 1);
    // From here on neither ma nor high may be read.
    p.objects.releaseRemoved();
    EXPECT_EQ(p.objects.pendingRemovals(), 0);

    // The last mesh gone: the scene box is empty.
    p.objects.removeMeshAt(0);
    EXPECT_TRUE(p.objects.sceneBox.isEmpty());
    EXPECT_DOUBLE_EQ(p.objects.sceneBox.minimum.x, CBoundingBox::EMPTY_MIN);

    ASSERT_EQ(p.importMesh(path(b), false, false), 0);
    // Changed from the default so that the check after clear proves the reset.
    p.objects.showSurfaces = false;
    p.clear();
    EXPECT_EQ(p.objects.getMeshCount(), 0);
    EXPECT_EQ(p.objects.pendingRemovals(), 0);
    EXPECT_TRUE(p.objects.showSurfaces);
    EXPECT_TRUE(p.objects.sceneBox.isEmpty());
}

TEST(Scene, MeshDisplaySettings)
{
    CProject p;
    ASSERT_EQ(p.importMesh(path(writeFile("disp.ts", surface("a", 0) + surface("b", 1) + surface("c", 2))),
                           false, false), 0);
    CTriangleMesh* m = p.objects.getMesh(0);
    // A colour set on the mesh has to switch per-vertex colouring off in its layers, so one layer
    // starts with it on.
    m->layers[1]->perVertexColour = true;
    m->setColour(10, 20, 30);
    int r = 0, g = 0, b = 0;
    m->getColour(r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(b, 30);
    EXPECT_FALSE(m->layers[1]->perVertexColour);
    m->setRampPreset(4);
    EXPECT_EQ(m->layers[2]->rampPresetId, 4);
    // The mesh takes the new name and each layer gets it with its position counted from 1, so
    // index 2 becomes "Base_3". The names from the file stay.
    m->renameLayers("Base");
    EXPECT_EQ(m->name, "Base");
    EXPECT_EQ(m->layers[2]->name, "Base_3");
    EXPECT_EQ(m->layers[2]->nameInFile, "c");
    EXPECT_EQ(m->nameInFile, "disp");

    // The shown names are all "Base_..." by now, so the clash with "a" comes from a layer's name
    // in the file. The second argument limits how many layers are compared: with 0 nothing can
    // clash, the name stays and the answer is false.
    std::string n = "a";
    EXPECT_TRUE(m->makeUniqueLayerName(n, m->getLayerCount(), 1));
    EXPECT_EQ(n, "a(1)");
    n = "a";
    EXPECT_FALSE(m->makeUniqueLayerName(n, 0, 1));

    // Topology dump next to the source: no layer built, so only the frame.
    m->layers[0]->buildTopology();
    ASSERT_TRUE(m->writeTopology());
    std::ifstream in(scratchDir() / "disp.ntf");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "LAYER\nINDEX\t0\nTRGL\t0\nLINES -1 -1 -1\nSTA\nSTB\nSTC\nEND\n"
                   "LAYER\nINDEX\t1\nLAYER\nINDEX\t2\n");
    CTriangleMesh empty;
    // The folder does not exist, so the dump cannot be created there; the failure must be answered
    // and logged.
    empty.filePath = "/nonexistent/dir/x.ts";
    TestLog::instance().clear();
    EXPECT_FALSE(empty.writeTopology());
    EXPECT_TRUE(TestLog::instance().contains("could not be created"));
}

// A file of a thousand objects with one name: every layer ends with its
// own name, in the scene as in the file.
TEST(Project, ManyEqualLayerNamesStayUnique)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "GOCAD TSurf 1\nHEADER {\nname:A\n}\nEND\n";
    const std::string file = writeFile("many.ts", text);
    CProject p;
    ASSERT_EQ(p.importMesh(path(file), false, false), 0);
    ASSERT_EQ(p.importMesh(path(file), false, false), 1);
    // A set drops duplicates, so 2 x 1000 entries remain only if no two layers share a name.
    std::set<std::string> names;
    for (const CTriangleMesh* m : p.objects.meshes)
        for (const CTriangleLayer* l : m->layers)
            names.insert(l->name);
    EXPECT_EQ(names.size(), 2000u);
    // The first layer keeps the plain name, so the counter equals the index within the first mesh.
    EXPECT_EQ(p.objects.getMesh(0)->layers[999]->name, "A(999)");
}
