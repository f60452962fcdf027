// The object tree as surfaces are imported through the project: categories,
// items with check boxes and swatches, explosion levels, highlighting,
// selection boxes and refreshing.
#include "ObjectTreeFixture.h"
#include "model/CConfiguration.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/CCrossSecViewWindow.h"
#include "model/WxUtf8.h"


// Checks that the object tree follows the project's objects: a test imports files or changes a
// model object, asks the panel to rebuild, refresh or highlight, and reads back the tree's texts,
// box states, swatches and text colours. The model holds the truth; box states and swatches are
// derived from it and are compared with the fields of the mesh, layer or grid behind an item.
// Surfaces and grids hang under "Stratum" and draw on one run of explosion levels. Item ids are
// taken by position, so a list has to be gathered again after an import adds items.
TEST_F(ObjectTreeTest, CategoriesAtStartAndAfterBuildTree)
{
    const wxTreeItemId root = tree->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ(tree->GetItemText(root), wxS("Scenery"));
    std::vector<wxTreeItemId> top = children(root);
    // An assertion that ends the test, since the lines below index three entries and would read
    // past the end of a shorter list.
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(tree->GetItemText(top[0]), wxS("Surfaces"));
    EXPECT_EQ(tree->GetItemText(top[1]), wxS("Boreholes"));
    EXPECT_EQ(tree->GetItemText(top[2]), wxS("Cross sections"));
    ASSERT_EQ(children(top[0]).size(), 1u);
    EXPECT_EQ(tree->GetItemText(children(top[0])[0]), wxS("Stratum"));
    for (const wxTreeItemId& item : {top[0], top[1], top[2], children(top[0])[0]})
        EXPECT_EQ(tree->GetItemState(item), CObjectPanel::BOX_TICKED);
    // The root and "Surfaces" itself carry no category; the surfaces' category sits one step
    // lower, on "Stratum", while "Boreholes" and "Cross sections" carry their own.
    EXPECT_EQ(panel->GetItemCategory(root), CObjectPanel::CAT_NONE);
    EXPECT_EQ(panel->GetItemCategory(top[0]), CObjectPanel::CAT_NONE);
    EXPECT_EQ(panel->GetItemCategory(panel->GetStratumItem()), CObjectPanel::CAT_SURFACES);
    EXPECT_EQ(panel->GetItemCategory(top[1]), CObjectPanel::CAT_BOREHOLES);
    EXPECT_EQ(panel->GetItemCategory(top[2]), CObjectPanel::CAT_CROSSSECTIONS);
    // With no object in the tree there is nothing to rename or to move to another level, so both
    // fields start disabled.
    EXPECT_FALSE(panel->m_nameText->IsEnabled());
    EXPECT_FALSE(panel->m_exploLevelChoice->IsEnabled());

    // Rebuilt, each category's box shows the container's show flag.
    frame->Project().objects.showBoreholes = false;
    // Setting the flag alone goes past the panel, so the rebuild has to read it. The items are
    // then asked of the panel anew, because ids gathered before a rebuild need not name items of
    // the new tree.
    panel->BuildTree();
    EXPECT_EQ(tree->GetItemState(panel->GetCrossSectionsItem()), CObjectPanel::BOX_TICKED);
    EXPECT_EQ(tree->GetItemState(panel->GetBoreholesItem()), CObjectPanel::BOX_EMPTY);
    EXPECT_EQ(tree->GetItemState(panel->GetSurfacesItem()), CObjectPanel::BOX_TICKED);
    EXPECT_EQ(tree->GetItemState(panel->GetStratumItem()), CObjectPanel::BOX_TICKED);
}

// Follows two imports to show which numbers run on from one surface to the next. Swatch images are
// counted per layer (0, 1, 2, then 3) and explosion levels per imported surface (0, then 1), while
// the returned number is the surface's index among the meshes.
TEST_F(ObjectTreeTest, ImportedSurfacesAppearWithLayersSwatchesAndLevels)
{
    const wxString first = writeSurface("Horizons.ts", tsurfObject("top", "1 0 0 1", 10) +
                                                            tsurfObject("middle", "0 1 0 1", 5) +
                                                            tsurfObject("base", "0 0 1 1", 0));
    ASSERT_EQ(frame->Project().importMesh(first, false, false), 0);
    const wxTreeItemId stratum = panel->GetStratumItem();
    std::vector<wxTreeItemId> surfaces = children(stratum);
    ASSERT_EQ(surfaces.size(), 1u);
    CTriangleMesh* mesh = frame->Project().objects.meshes[0];
    EXPECT_EQ(tree->GetItemText(surfaces[0]), toWx(mesh->name));
    ObjTreeItemData* meshData = panel->GetItemData(surfaces[0]);
    ASSERT_NE(meshData, nullptr);
    EXPECT_EQ(meshData->mesh, mesh);
    EXPECT_TRUE(meshData->isMesh);
    // A mesh has no colour of its own to show: -1 means no image, and the swatches belong to its
    // layers.
    EXPECT_EQ(tree->GetItemImage(surfaces[0]), -1);
    EXPECT_EQ(tree->GetItemState(surfaces[0]), CObjectPanel::BOX_TICKED);

    std::vector<wxTreeItemId> layers = children(surfaces[0]);
    ASSERT_EQ(layers.size(), 3u);
    // The files give colours as fractions from 0 to 1, so "1 0 0 1" has to come out as 255, 0, 0.
    // The order is that of the objects in the file, which the layers and their tree items keep.
    const wxColour expected[] = {wxColour(255, 0, 0), wxColour(0, 255, 0), wxColour(0, 0, 255)};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        CTriangleLayer* layer = mesh->layers[i];
        EXPECT_EQ(tree->GetItemText(layers[i]), toWx(layer->name));
        ASSERT_NE(panel->GetItemData(layers[i]), nullptr);
        EXPECT_EQ(panel->GetItemData(layers[i])->layer, layer);
        EXPECT_FALSE(panel->GetItemData(layers[i])->isMesh);
        EXPECT_EQ(tree->GetItemState(layers[i]), CObjectPanel::BOX_TICKED);
        const int image = tree->GetItemImage(layers[i]);
        EXPECT_EQ(image, static_cast<int>(i));
        EXPECT_EQ(swatchCentre(image), expected[i]);
        EXPECT_EQ(layer->explosionLevel, 0);
        EXPECT_EQ(panel->GetItemCategory(layers[i]), CObjectPanel::CAT_SURFACES);
    }
    EXPECT_EQ(choiceItems(), (std::vector<std::string>{"0"}));

    // A second surface, named like a category, goes under "Stratum" as a
    // surface and gets the next explosion level.
    const wxString second = writeSurface("Boreholes.ts", tsurfObject("one", "0.5 0.5 0.5 1", 20));
    ASSERT_EQ(frame->Project().importMesh(second, false, false), 1);
    surfaces = children(stratum);
    ASSERT_EQ(surfaces.size(), 2u);
    EXPECT_EQ(tree->GetItemText(surfaces[1]), wxS("Boreholes"));
    EXPECT_EQ(panel->GetItemCategory(surfaces[1]), CObjectPanel::CAT_SURFACES);
    // The category is still the root's second child, so the surface of the same name has not taken
    // its place.
    EXPECT_EQ(panel->GetBoreholesItem(), children(tree->GetRootItem())[1]);
    EXPECT_EQ(frame->Project().objects.meshes[1]->layers[0]->explosionLevel, 1);
    EXPECT_EQ(choiceItems(), (std::vector<std::string>{"0", "1"}));
    // Images 0 to 2 belong to the first surface's three layers, so this layer's swatch is the
    // fourth.
    EXPECT_EQ(tree->GetItemImage(children(surfaces[1])[0]), 3);
}

TEST_F(ObjectTreeTest, HighlightSelectionBoxesAndRefresh)
{
    CTriangleMesh* mesh = importPair();
    ASSERT_NE(mesh, nullptr);
    const wxTreeItemId meshItem = children(panel->GetStratumItem())[0];
    const wxTreeItemId lowerItem = children(meshItem)[1];

    // Highlight a layer of a collapsed mesh: coloured and made visible.
    tree->Collapse(meshItem);
    // The first argument is for a grid and the second for a layer; the one that does not apply is
    // null. The mesh was collapsed just before, so finding it expanded shows that the highlight
    // opened it.
    panel->HighlightItem(nullptr, mesh->layers[1]);
    EXPECT_EQ(tree->GetItemTextColour(lowerItem), wxColour(255, 0, 0));
    EXPECT_TRUE(tree->IsExpanded(meshItem));
    EXPECT_NE(tree->GetItemTextColour(children(meshItem)[0]), wxColour(255, 0, 0));
    // An object without item changes nothing.
    panel->HighlightItem(nullptr, nullptr);
    panel->ResetItemHighlight();
    EXPECT_NE(tree->GetItemTextColour(lowerItem), wxColour(255, 0, 0));

    // Selection boxes: none, a category, a layer, a mesh.
    tree->Unselect();
    // Without a selection the answer is null, so a caller has to test it before use. The checks
    // below compare addresses: the panel hands out the object's own box, not a copy.
    EXPECT_EQ(panel->GetSelectionBoundingBox(), nullptr);
    tree->SelectItem(panel->GetStratumItem());
    // A category stands for no single object, so its selection gives the box of the whole scene.
    EXPECT_EQ(panel->GetSelectionBoundingBox(), &frame->Project().objects.sceneBox);
    tree->SelectItem(lowerItem);
    EXPECT_EQ(panel->GetSelectionBoundingBox(), &mesh->layers[1]->boundingBox);
    tree->SelectItem(meshItem);
    EXPECT_EQ(panel->GetSelectionBoundingBox(), &mesh->boundingBox);

    // Refresh reads names, colours and visibility back from the objects.
    mesh->name = "renamed";
    mesh->layers[0]->name = "first";
    mesh->layers[1]->visible = false;
    mesh->layers[0]->setColour(10, 20, 30);
    // One call carries over all four changes made directly on the objects. The item ids taken
    // before it stay in use afterwards, so the refresh has to update items in place instead of
    // replacing them.
    panel->RefreshSurfaceItems();
    EXPECT_EQ(tree->GetItemText(meshItem), wxS("renamed"));
    EXPECT_EQ(tree->GetItemText(children(meshItem)[0]), wxS("first"));
    EXPECT_EQ(tree->GetItemState(lowerItem), CObjectPanel::BOX_EMPTY);
    EXPECT_EQ(tree->GetItemState(children(meshItem)[0]), CObjectPanel::BOX_TICKED);
    EXPECT_EQ(swatchCentre(tree->GetItemImage(children(meshItem)[0])), wxColour(10, 20, 30));
}

// A grid is one item with its own swatch, whereas a surface has its swatches on its layers. Both
// kinds take levels from the same count, but each is indexed in its own container: the surface
// imported after the grid gets level 1 and still index 0.
TEST_F(ObjectTreeTest, GridsAndSurfacesShareStratumAndExplosionLevels)
{
    const wxString gridPath = writeSurface("Relief.asc", "ncols 3\nnrows 3\nxllcenter 1000\nyllcenter 2000\n"
                                                         "cellsize 100\n50 60 70\n55 65 75\n60 70 80\n");
    ASSERT_EQ(frame->Project().importGrid(gridPath), 0);
    CGrid* grid = frame->Project().objects.grids[0];
    std::vector<wxTreeItemId> items = children(panel->GetStratumItem());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(tree->GetItemText(items[0]), toWx(grid->name));
    ASSERT_NE(panel->GetItemData(items[0]), nullptr);
    EXPECT_EQ(panel->GetItemData(items[0])->grid, grid);
    EXPECT_EQ(tree->GetItemState(items[0]), CObjectPanel::BOX_TICKED);
    ASSERT_EQ(tree->GetItemImage(items[0]), 0);
    EXPECT_EQ(choiceItems(), (std::vector<std::string>{"0"}));
    EXPECT_EQ(grid->explPos, 0);

    // Then a surface with three layers: all three get level 1.
    const wxString meshPath = writeSurface("Three.ts", tsurfObject("a", "1 0 0 1", 10) +
                                                           tsurfObject("b", "0 1 0 1", 5) +
                                                           tsurfObject("c", "0 0 1 1", 0));
    ASSERT_EQ(frame->Project().importMesh(meshPath, false, false), 0);
    // The three layers add one level between them, not three, because a level is given to the
    // imported surface as a whole.
    EXPECT_EQ(choiceItems(), (std::vector<std::string>{"0", "1"}));
    for (CTriangleLayer* layer : frame->Project().objects.meshes[0]->layers)
        EXPECT_EQ(layer->explosionLevel, 1);
    // Gathered again because the import added an item; the grid stays first, so items[0] below is
    // still the grid.
    items = children(panel->GetStratumItem());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(panel->GetItemData(items[1])->isMesh);

    // The grid's swatch follows its single colour; highlighting finds it.
    grid->setColour(0, 128, 255);
    panel->RefreshSurfaceItems();
    EXPECT_EQ(swatchCentre(tree->GetItemImage(items[0])), wxColour(0, 128, 255));
    panel->HighlightItem(grid, nullptr);
    EXPECT_EQ(tree->GetItemTextColour(items[0]), wxColour(255, 0, 0));
    tree->SelectItem(items[0]);
    EXPECT_EQ(panel->GetSelectionBoundingBox(), &grid->box);
    // For a grid the check box follows this flag, as it follows the visible flag for a layer.
    grid->render = false;
    panel->RefreshSurfaceItems();
    EXPECT_EQ(tree->GetItemState(items[0]), CObjectPanel::BOX_EMPTY);
}

TEST_F(ObjectTreeTest, AppliedColoursRenewTheSectionViewersHighlight)
{
    CTriangleMesh* mesh = importPair();
    ASSERT_NE(mesh, nullptr);
    const wxTreeItemId meshItem = children(panel->GetStratumItem())[0];
    const wxTreeItemId upperItem = children(meshItem)[0];
    const wxTreeItemId lowerItem = children(meshItem)[1];

    // The viewer follows the lower layer; switching its canvas to follow mode
    // directly highlights nothing yet.
    CCrossSecViewWindow* viewer = frame->CrossSecView();
    viewer->ResetGeometryChoice();
    viewer->AddGeometry(nullptr, mesh->layers[1]);
    // Entry 1 is the layer just added. Selecting from code sends no event in wxWidgets, so this
    // sets the choice without running a handler for a user's pick.
    viewer->m_geometryChoice->SetSelection(1);
    viewer->GetCanvas()->setMouseMode(CCrossSecOpenGLWindow::MODE_FOLLOW);
    // Kept to show that the blue found below comes from applying the colours and was not there
    // once follow mode was on.
    const wxColour before = tree->GetItemTextColour(lowerItem);

    // Applying colours highlights the followed layer in the new marker colour.
    frame->Configuration()->fcsColour = wxS("rgb(0,0,255)");
    frame->Canvas()->updateColours();
    EXPECT_EQ(tree->GetItemTextColour(lowerItem), wxColour(0, 0, 255));
    EXPECT_NE(tree->GetItemTextColour(upperItem), wxColour(0, 0, 255));
    EXPECT_NE(before, wxColour(0, 0, 255));

    // Outside follow mode the same apply only clears the highlight.
    viewer->GetCanvas()->setMouseMode(CCrossSecOpenGLWindow::MODE_FOLLOW);
    frame->Configuration()->fcsColour = wxS("rgb(0,255,0)");
    frame->Canvas()->updateColours();
    // Neither colour may be left: blue would mean the old highlight was not cleared, green that a
    // new one was set although nothing is followed.
    EXPECT_NE(tree->GetItemTextColour(lowerItem), wxColour(0, 0, 255));
    EXPECT_NE(tree->GetItemTextColour(lowerItem), wxColour(0, 255, 0));
}
