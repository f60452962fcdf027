// The object tree's commands driven through its real controls: check boxes
// clicked with the mouse and what the 3D view then shows, selection, the name
// field, the explosion choice, colours by double click, renaming and deleting
// surfaces, and a recoloured grid kept in a project file.
#include "ObjectTreeFixture.h"

#include <cstdlib>

#include "../support/CanvasTestFrame.h"
#include <wx/eventfilter.h>
#include <wx/progdlg.h>
#include <wx/textdlg.h>

#include "../support/ModalAnswerer.h"
#include "ExportDialogProbe.h"
#include "cleaning/dialogs/CCleanLogDlg.h"
#include "cleaning/dialogs/CCleaningDlg.h"
#include "model/CConfiguration.h"
#include "model/CObjects.h"
#include "panes/CColourRampDlg.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "model/WxUtf8.h"

namespace
{
// What the top view shows of the three squares of the fixture.
struct Seen
{
    bool west = false;   // red
    bool middle = false; // green
    bool east = false;   // blue
    bool operator==(const Seen& o) const { return west == o.west && middle == o.middle && east == o.east; }
};

std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    return os << "{west " << s.west << ", middle " << s.middle << ", east " << s.east << "}";
}

// Counts the progress dialogs shown while it exists and, while armed,
// presses "Cancel" on each as it is shown.
class ProgressCanceller : public wxEventFilter
{
public:
    ProgressCanceller() { wxEvtHandler::AddFilter(this); }
    ~ProgressCanceller() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_SHOW || !static_cast<wxShowEvent&>(event).IsShown())
            return Event_Skip;
        auto* dialog = dynamic_cast<wxGenericProgressDialog*>(event.GetEventObject());
        if (!dialog)
            return Event_Skip;
        ++shown;
        title = toUtf8(dialog->GetTitle());
        if (armed)
        {
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            cancel.SetEventObject(dialog->FindWindow(wxID_CANCEL));
            dialog->GetEventHandler()->ProcessEvent(cancel);
        }
        return Event_Skip;
    }

    bool armed = true;
    int shown = 0;
    std::string title;
};

bool anyProgressDialogLeft()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<wxGenericProgressDialog*>(w) && !w->IsBeingDeleted())
            return true;
    return false;
}

class ObjectTreeCommandsTest : public ObjectTreeTest
{
protected:
    CObjects& objects() { return frame->Project().objects; }

    // Imports the three squares side by side; the tree's items of the mesh
    // and its layers "west", "middle", "east".
    void importSquares()
    {
        ASSERT_EQ(frame->Project().importMesh(toWx(std::string(ORVEX_TEST_DATA_DIR) + "/tsurf/three_side_by_side.ts"), false, false), 0);
        mesh = objects().meshes[0];
        ASSERT_EQ(mesh->layers.size(), 3u);
        meshItem = children(panel->GetStratumItem()).back();
        layerItems = children(meshItem);
        ASSERT_EQ(layerItems.size(), 3u);
        ASSERT_TRUE(frame->Canvas()->selectTopCamera(true));
        pumpPending();
    }
    wxString importGrid()
    {
        // In the gap between the west and the middle square, above both.
        const wxString path = writeSurface("Relief.asc", "ncols 3\nnrows 3\nxllcenter 501200\nyllcenter 6000200\n"
                                                          "cellsize 100\n200 250 300\n250 300 350\n300 350 400\n");
        EXPECT_EQ(frame->Project().importGrid(path), 0);
        // A new grid takes a random colour: grey here, so that it never
        // counts as one of the red, green and blue squares.
        if (CGrid* grid = frame->Project().objects.getGrid(frame->Project().objects.getGridCount() - 1))
            grid->setColour(128, 128, 128);
        return path;
    }

    void clickBox(const wxTreeItemId& item) { mouseOnItem(item, wxEVT_LEFT_DOWN, wxTREE_HITTEST_ONITEMSTATEICON); }
    bool ticked(const wxTreeItemId& item) { return tree->GetItemState(item) == CObjectPanel::BOX_TICKED; }
    void select(const wxTreeItemId& item)
    {
        tree->Unselect();
        tree->SelectItem(item);
        pumpPending();
    }
    void menu(long id)
    {
        wxCommandEvent ev(wxEVT_MENU, id);
        panel->ProcessWindowEvent(ev);
        pumpPending();
    }
    void chooseLevel(int level)
    {
        panel->m_exploLevelChoice->SetSelection(level);
        wxCommandEvent ev(wxEVT_CHOICE, panel->m_exploLevelChoice->GetId());
        ev.SetEventObject(panel->m_exploLevelChoice);
        ev.SetInt(level);
        panel->m_exploLevelChoice->ProcessWindowEvent(ev);
    }
    // The user picks a single colour in the colour dialog.
    static void pickSingleColour(CColourRampDlg* dlg, const wxColour& colour)
    {
        dlg->m_singleColourPicker->SetColour(colour);
        wxColourPickerEvent ev(dlg->m_singleColourPicker, dlg->m_singleColourPicker->GetId(), colour);
        dlg->m_singleColourPicker->ProcessWindowEvent(ev);
    }
    static void press(wxButton* button)
    {
        wxCommandEvent ev(wxEVT_BUTTON, button->GetId());
        ev.SetEventObject(button);
        button->ProcessWindowEvent(ev);
    }

    // Renders the 3D view and tells which squares it shows.
    Seen view()
    {
        CBasicOpenGLWindow* canvas = frame->Canvas();
        const wxSize size = canvas->GetClientSize();
        canvas->render();
        glFinish();
        const std::vector<unsigned char> px = CanvasTestFrame::readBack(0, 0, size.x, size.y);
        if (const char* save = std::getenv("ORVEX_SAVE_IMAGES"))
        {
            wxImage img(size.x, size.y);
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x)
                {
                    const unsigned char* p = &px[4 * ((size.y - 1 - y) * size.x + x)];
                    img.SetRGB(x, y, p[0], p[1], p[2]);
                }
            img.SaveFile(toWx(save) + wxString::Format(wxS("/tree_view_%d.png"), ++m_savedViews), wxBITMAP_TYPE_PNG);
        }
        int reds = 0, greens = 0, blues = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4)
        {
            const int r = px[i], g = px[i + 1], b = px[i + 2];
            reds += r > 120 && g < 60 && b < 60;
            greens += g > 120 && r < 60 && b < 60;
            blues += b > 120 && r < 60 && g < 60;
        }
        // The axis gizmo in a corner draws a few pixels in the same colours.
        const int enough = 800;
        return Seen{reds > enough, greens > enough, blues > enough};
    }

    int m_savedViews = 0;
    CTriangleMesh* mesh = nullptr;
    wxTreeItemId meshItem;
    std::vector<wxTreeItemId> layerItems;
};
} // namespace

TEST_F(ObjectTreeCommandsTest, CheckBoxesCascadeAndTheViewFollows)
{
    ASSERT_NO_FATAL_FAILURE(importSquares());
    frame->SetModified(false);
    EXPECT_EQ(view(), (Seen{true, true, true}));

    // A mesh off hides its layers and empties their boxes; the click selects
    // nothing.
    select(layerItems[0]);
    clickBox(meshItem);
    EXPECT_FALSE(ticked(meshItem));
    EXPECT_FALSE(mesh->visible);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(mesh->layers[i]->visible) << i;
        EXPECT_FALSE(ticked(layerItems[i])) << i;
    }
    EXPECT_EQ(tree->GetSelection(), layerItems[0]);
    EXPECT_EQ(view(), (Seen{}));

    // A layer on switches its mesh on (and nothing else below it).
    clickBox(layerItems[1]);
    EXPECT_TRUE(mesh->layers[1]->visible);
    EXPECT_TRUE(mesh->visible);
    EXPECT_TRUE(ticked(meshItem));
    EXPECT_FALSE(mesh->layers[0]->visible);
    EXPECT_FALSE(ticked(layerItems[2]));
    EXPECT_EQ(view(), (Seen{false, true, false}));

    // "Surfaces" off hides everything without touching an object's flag;
    // on again ticks exactly the visible objects.
    clickBox(panel->GetSurfacesItem());
    EXPECT_FALSE(objects().showSurfaces);
    EXPECT_FALSE(ticked(panel->GetStratumItem()));
    EXPECT_FALSE(ticked(layerItems[1]));
    EXPECT_TRUE(mesh->layers[1]->visible);
    EXPECT_EQ(view(), (Seen{}));
    clickBox(panel->GetSurfacesItem());
    EXPECT_TRUE(objects().showSurfaces);
    EXPECT_TRUE(ticked(meshItem));
    EXPECT_TRUE(ticked(layerItems[1]));
    EXPECT_FALSE(ticked(layerItems[0]));
    EXPECT_FALSE(ticked(layerItems[2]));
    EXPECT_EQ(view(), (Seen{false, true, false}));

    // A hidden child keeps its box as it was: the two hidden layers stayed
    // empty above, and a hidden layer shown ticked (as a hidden layer is
    // when its item is added) stays ticked.
    tree->SetItemState(layerItems[0], CObjectPanel::BOX_TICKED);
    panel->UpdateChildCheckStates(meshItem, true);
    EXPECT_TRUE(ticked(layerItems[0]));
    EXPECT_FALSE(mesh->layers[0]->visible);
    clickBox(meshItem); // off
    clickBox(meshItem); // on: every layer visible again
    EXPECT_EQ(view(), (Seen{true, true, true}));

    // "Stratum" off hides every surface but leaves "Surfaces" alone.
    clickBox(panel->GetStratumItem());
    EXPECT_TRUE(objects().showSurfaces);
    EXPECT_TRUE(ticked(panel->GetSurfacesItem()));
    EXPECT_FALSE(mesh->visible);
    EXPECT_FALSE(mesh->layers[2]->visible);
    EXPECT_EQ(view(), (Seen{}));

    // Ticking a layer of the hidden mesh while "Surfaces" is unticked
    // switches on the mesh, "Stratum", "Surfaces" and the show flag.
    clickBox(panel->GetSurfacesItem());
    ASSERT_FALSE(objects().showSurfaces);
    clickBox(layerItems[2]);
    EXPECT_TRUE(mesh->visible);
    EXPECT_TRUE(objects().showSurfaces);
    for (const wxTreeItemId& item : {meshItem, panel->GetStratumItem(), panel->GetSurfacesItem()})
        EXPECT_TRUE(ticked(item));
    EXPECT_EQ(view(), (Seen{false, false, true}));

    // "Cross sections" stands for its show flag alone.
    clickBox(panel->GetCrossSectionsItem());
    EXPECT_FALSE(objects().showCrossSections);

    // Boxes never mark the project modified.
    EXPECT_FALSE(frame->Project().modified);
}

TEST_F(ObjectTreeCommandsTest, HidingAllLayersButOneShowsOnlyThatOne)
{
    ASSERT_NO_FATAL_FAILURE(importSquares());
    EXPECT_EQ(view(), (Seen{true, true, true}));
    clickBox(layerItems[0]);
    clickBox(layerItems[2]);
    EXPECT_EQ(view(), (Seen{false, true, false}));
    EXPECT_TRUE(mesh->visible);
    EXPECT_TRUE(ticked(meshItem));
    clickBox(layerItems[2]);
    EXPECT_EQ(view(), (Seen{false, true, true}));
}

TEST_F(ObjectTreeCommandsTest, SelectionFillsTheNameFieldAndTheLevel)
{
    importGrid();
    ASSERT_NO_FATAL_FAILURE(importSquares());
    const wxTreeItemId gridItem = children(panel->GetStratumItem())[0];
    struct Case
    {
        wxTreeItemId item;
        std::string name;
        int level;
    };
    for (const Case& c : {Case{gridItem, objects().grids[0]->name, 0}, Case{meshItem, mesh->name, wxNOT_FOUND},
                          Case{layerItems[1], "middle", 1}})
    {
        SCOPED_TRACE(c.name);
        select(c.item);
        EXPECT_TRUE(panel->m_nameText->IsEnabled());
        EXPECT_TRUE(panel->m_exploLevelChoice->IsEnabled());
        EXPECT_EQ(toUtf8(panel->m_nameText->GetValue()), c.name);
        EXPECT_EQ(panel->m_exploLevelChoice->GetSelection(), c.level);
    }
    // A category item: both emptied and disabled.
    select(panel->GetBoreholesItem());
    EXPECT_FALSE(panel->m_nameText->IsEnabled());
    EXPECT_FALSE(panel->m_exploLevelChoice->IsEnabled());
    EXPECT_EQ(panel->m_nameText->GetValue(), wxS(""));
    EXPECT_EQ(panel->m_exploLevelChoice->GetSelection(), wxNOT_FOUND);
}

TEST_F(ObjectTreeCommandsTest, NameFieldRenamesAndRefusesTakenNames)
{
    importGrid();
    ASSERT_NO_FATAL_FAILURE(importSquares());
    select(layerItems[0]);
    frame->SetModified(false);
    panel->m_nameText->SetValue(wxS("Base"));
    EXPECT_EQ(mesh->layers[0]->name, "Base");
    EXPECT_EQ(tree->GetItemText(layerItems[0]), wxS("Base"));
    EXPECT_TRUE(frame->Project().modified);

    // Another layer's name, and the grid's: refused, back to the name in file.
    for (const std::string& taken : {std::string("east"), objects().grids[0]->name})
    {
        SCOPED_TRACE(taken);
        ModalAnswerer answers;
        panel->m_nameText->SetValue(toWx(taken));
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].message, "This name already exists");
        EXPECT_EQ(answers.seen()[0].title, "Action aborted");
        EXPECT_EQ(mesh->layers[0]->name, "west");
        EXPECT_EQ(tree->GetItemText(layerItems[0]), wxS("west"));
        EXPECT_EQ(panel->m_nameText->GetValue(), wxS("west"));
    }

    // When the name in file has been taken meanwhile, the object keeps the
    // name it had rather than share one.
    panel->m_nameText->SetValue(wxS("Base"));
    mesh->layers[1]->name = "west";
    {
        ModalAnswerer answers;
        panel->m_nameText->SetValue(wxS("east"));
        EXPECT_EQ(answers.seen().size(), 1u);
    }
    EXPECT_EQ(mesh->layers[0]->name, "Base");
    EXPECT_EQ(panel->m_nameText->GetValue(), wxS("Base"));
}

TEST_F(ObjectTreeCommandsTest, ExplosionLevels)
{
    importGrid();
    ASSERT_NO_FATAL_FAILURE(importSquares());
    const wxTreeItemId gridItem = children(panel->GetStratumItem())[0];
    select(gridItem);
    chooseLevel(1);
    EXPECT_EQ(objects().grids[0]->explPos, 1);
    select(layerItems[0]);
    chooseLevel(0);
    EXPECT_EQ(mesh->layers[0]->explosionLevel, 0);

    // A mesh asks first; No changes nothing yet marks the project modified.
    select(meshItem);
    frame->SetModified(false);
    {
        ModalAnswerer answers(wxID_NO);
        chooseLevel(0);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].message, "Overwrite all explosion hierarchy positions?");
        EXPECT_EQ(answers.seen()[0].title, "Confirm");
    }
    EXPECT_EQ(panel->m_exploLevelChoice->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(mesh->layers[1]->explosionLevel, 1);
    EXPECT_TRUE(frame->Project().modified);
    {
        ModalAnswerer answers(wxID_YES);
        chooseLevel(0);
    }
    for (const CTriangleLayer* layer : mesh->layers)
        EXPECT_EQ(layer->explosionLevel, 0);
}

TEST_F(ObjectTreeCommandsTest, RenameMeshLayers)
{
    importGrid();
    ASSERT_NO_FATAL_FAILURE(importSquares());
    select(meshItem);
    EXPECT_EQ(panel->GetItemMenu(meshItem), &panel->m_surfaceMenu);

    auto rename = [&](const wxString& text, int answer) {
        ModalAnswerer answers;
        answers.setHandler([&](wxDialog* d) {
            if (auto* entry = dynamic_cast<wxTextEntryDialog*>(d))
            {
                EXPECT_EQ(toUtf8(entry->GetValue()), mesh->name);
                entry->SetValue(text);
                return answer;
            }
            return int(wxID_NONE);
        });
        menu(CObjectPanel::ID_SURFRENAMELAYERS);
        return answers.seen();
    };

    // Cancel changes nothing.
    const std::string before = mesh->name;
    rename(wxS("Ignored"), wxID_CANCEL);
    EXPECT_EQ(mesh->name, before);

    frame->SetModified(false);
    const auto seen = rename(wxS("Top"), wxID_OK);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Rename mesh layer");
    EXPECT_EQ(mesh->name, "Top");
    const std::vector<std::string> expected = {"Top_1", "Top_2", "Top_3"};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(mesh->layers[i]->name, expected[i]);
        EXPECT_EQ(toUtf8(tree->GetItemText(layerItems[i])), expected[i]);
    }
    EXPECT_EQ(tree->GetItemText(meshItem), wxS("Top"));
    EXPECT_TRUE(frame->Project().modified);

    // The grid's name, or a name whose generated layer names are taken by
    // another surface: refused, nothing renamed, project not modified.
    objects().grids[0]->name = "Base_2";
    frame->SetModified(false);
    for (const char* taken : {"Base_2", "Base"})
    {
        SCOPED_TRACE(taken);
        const auto refused = rename(toWx(taken), wxID_OK);
        ASSERT_EQ(refused.size(), 2u);
        EXPECT_EQ(refused[1].message, "This name already exists");
        EXPECT_EQ(refused[1].title, "Action aborted");
        EXPECT_EQ(mesh->name, "Top");
        EXPECT_EQ(mesh->layers[1]->name, "Top_2");
        EXPECT_FALSE(frame->Project().modified);
    }
}

TEST_F(ObjectTreeCommandsTest, DeletingSurfacesLetsGoOfThemFirst)
{
    // The squares first, so that the view is fitted to them.
    ASSERT_NO_FATAL_FAILURE(importSquares());
    importGrid();
    const wxTreeItemId gridItem = children(panel->GetStratumItem())[1];
    EXPECT_EQ(view(), (Seen{true, true, true}));
    CTriangleLayer* middle = mesh->layers[1];
    const unsigned int middleVertexArray = middle->gl.vertexArray;
    ASSERT_NE(middleVertexArray, 0u);

    // No keeps the surface.
    select(layerItems[1]);
    {
        ModalAnswerer answers(wxID_NO);
        menu(CObjectPanel::ID_SURFDELETE);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].message, "Delete surface 'middle'?");
        EXPECT_EQ(answers.seen()[0].title, "Confirm");
    }
    ASSERT_EQ(mesh->layers.size(), 3u);

    // Yes: the layer, its item and its GL objects go; the name field and the
    // explosion choice no longer point at it.
    frame->SetModified(false);
    {
        ModalAnswerer answers(wxID_YES);
        menu(CObjectPanel::ID_SURFDELETE);
    }
    ASSERT_EQ(mesh->layers.size(), 2u);
    EXPECT_EQ(mesh->layers[1]->name, "east");
    EXPECT_EQ(children(meshItem).size(), 2u);
    EXPECT_EQ(objects().pendingRemovals(), 0);
    EXPECT_TRUE(frame->Project().modified);
    frame->Canvas()->makeCurrent(true);
    EXPECT_EQ(glIsVertexArray(middleVertexArray), GL_FALSE);
    EXPECT_NE(panel->GetItemData(tree->GetSelection()) ? panel->GetItemData(tree->GetSelection())->layer : nullptr,
              middle);
    EXPECT_NE(panel->m_nameText->GetValue(), wxS("middle"));
    EXPECT_EQ(view(), (Seen{true, false, true}));

    // The grid, then the whole mesh with its layer items.
    for (const wxTreeItemId& item : {gridItem, meshItem})
    {
        select(item);
        ModalAnswerer answers(wxID_YES);
        menu(CObjectPanel::ID_SURFDELETE);
        EXPECT_EQ(answers.seen().size(), 1u);
    }
    EXPECT_TRUE(objects().grids.empty());
    EXPECT_TRUE(objects().meshes.empty());
    EXPECT_TRUE(children(panel->GetStratumItem()).empty());
    EXPECT_FALSE(panel->m_nameText->IsEnabled());
    EXPECT_EQ(view(), (Seen{}));
}

TEST_F(ObjectTreeCommandsTest, CategoriesHaveNoMenuAndSurfacesTheSurfaceMenu)
{
    ASSERT_NO_FATAL_FAILURE(importSquares());
    for (const wxTreeItemId& category : {panel->GetSurfacesItem(), panel->GetStratumItem(),
                                         panel->GetBoreholesItem(), panel->GetCrossSectionsItem()})
        EXPECT_EQ(panel->GetItemMenu(category), nullptr);
    EXPECT_EQ(panel->GetItemMenu(layerItems[0]), &panel->m_surfaceMenu);

}

// "Cleaning" opens the mesh cleaning dialog on the selected surface or
// layer, never on a grid. Cleaning with every step off rebuilds the layer,
// which the 3D view still shows; the project stays unmodified.
TEST_F(ObjectTreeCommandsTest, CleaningOpensTheMeshCleaningDialog)
{
    ASSERT_NO_FATAL_FAILURE(importSquares());
    const Seen all{true, true, true};
    ASSERT_EQ(view(), all);
    frame->SetModified(false);

    std::vector<std::string> logs;
    CTriangleMesh* targetMesh = nullptr;
    CTriangleLayer* targetLayer = nullptr;
    ModalAnswerer answers(wxID_CANCEL);
    answers.setHandler([&](wxDialog* d) {
        if (auto* cleaning = dynamic_cast<CCleaningDlg*>(d))
        {
            targetMesh = cleaning->m_mesh;
            targetLayer = cleaning->m_layer;
            wxCommandEvent clean(wxEVT_BUTTON, CCleaningDlg::ID_CLEANBUTT);
            cleaning->ProcessWindowEvent(clean);
        }
        else if (auto* log = dynamic_cast<CCleanLogDlg*>(d))
            logs.push_back(toUtf8(log->m_log));
        return wxID_NONE;
    });
    select(layerItems[1]);
    menu(CObjectPanel::ID_SURFCLEANING);
    EXPECT_EQ(targetLayer, mesh->layers[1]);
    EXPECT_EQ(targetMesh, nullptr);
    select(meshItem);
    menu(CObjectPanel::ID_SURFCLEANING);
    EXPECT_EQ(targetMesh, mesh);
    ASSERT_EQ(answers.seen().size(), 4u);
    EXPECT_EQ(answers.seen()[0].title, "Mesh cleaning");
    EXPECT_EQ(answers.seen()[1].title, "Results");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].rfind("name: middle\n", 0), 0u);
    EXPECT_EQ(std::count(logs[1].begin(), logs[1].end(), '\n'), 33);
    EXPECT_EQ(view(), all);
    EXPECT_FALSE(frame->Project().modified);

    importGrid();
    select(children(panel->GetStratumItem())[1]);  // the grid, after the mesh
    EXPECT_EQ(tree->GetItemText(tree->GetSelection()), wxS("Relief"));
    menu(CObjectPanel::ID_SURFCLEANING);
    EXPECT_EQ(answers.seen().size(), 4u);
}

// A cleaning run shows its progress; "Cancel" there leaves every layer as it
// was, shows no results and gives the window back. Run again without
// cancelling, the same cleaning (a merge radius wide enough to join each
// square into one point) empties the layers and shows the results.
TEST_F(ObjectTreeCommandsTest, CleaningProgressCancelLeavesTheSurfaceAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(importSquares());
    std::vector<std::vector<glm::vec3>> before;
    std::vector<size_t> trianglesBefore;
    for (const CTriangleLayer* layer : mesh->layers)
    {
        before.push_back(layer->vertices);
        trianglesBefore.push_back(layer->triangles.size());
        ASSERT_GT(layer->triangles.size(), 0u);
    }

    ProgressCanceller canceller;
    int results = 0;
    bool unchangedAfterCancel = false;
    bool frameEnabledAfterCancel = false;
    bool progressGoneAfterCancel = false;
    ModalAnswerer answers(wxID_CANCEL);
    answers.setHandler([&](wxDialog* d) {
        if (auto* cleaning = dynamic_cast<CCleaningDlg*>(d))
        {
            cleaning->m_progressDelayMs = 0;
            cleaning->m_mergeCheck->SetValue(true);
            cleaning->m_radiusText->SetValue(wxS("1e9"));
            wxCommandEvent clean(wxEVT_BUTTON, CCleaningDlg::ID_CLEANBUTT);
            cleaning->ProcessWindowEvent(clean);
            unchangedAfterCancel = true;
            for (size_t i = 0; i < mesh->layers.size(); ++i)
                unchangedAfterCancel = unchangedAfterCancel && mesh->layers[i]->vertices == before[i] &&
                                       mesh->layers[i]->triangles.size() == trianglesBefore[i];
            frameEnabledAfterCancel = frame->IsEnabled();
            progressGoneAfterCancel = !anyProgressDialogLeft();
            canceller.armed = false;
            cleaning->ProcessWindowEvent(clean);
        }
        else if (dynamic_cast<CCleanLogDlg*>(d))
            ++results;
        return wxID_NONE;
    });
    select(meshItem);
    menu(CObjectPanel::ID_SURFCLEANING);

    EXPECT_EQ(canceller.shown, 2);
    EXPECT_EQ(canceller.title, "Mesh cleaning");
    EXPECT_TRUE(unchangedAfterCancel);
    EXPECT_TRUE(frameEnabledAfterCancel);
    EXPECT_TRUE(progressGoneAfterCancel);
    EXPECT_EQ(results, 1);
    for (const CTriangleLayer* layer : mesh->layers)
        EXPECT_EQ(layer->triangles.size(), 0u) << layer->name;
    EXPECT_TRUE(frame->IsEnabled());
}

TEST_F(ObjectTreeCommandsTest, DoubleClickOnAPictureEditsColours)
{
    importGrid();
    ASSERT_NO_FATAL_FAILURE(importSquares());
    const wxTreeItemId gridItem = children(panel->GetStratumItem())[0];
    const int gridPicture = tree->GetItemImage(gridItem);

    // On the label: nothing opens.
    {
        ModalAnswerer answers;
        mouseOnItem(gridItem, wxEVT_LEFT_DCLICK, wxTREE_HITTEST_ONITEMLABEL);
        EXPECT_TRUE(answers.seen().empty());
    }

    // On the picture, closed without applying: nothing changes.
    frame->SetModified(false);
    {
        ModalAnswerer answers(wxID_CANCEL);
        mouseOnItem(gridItem, wxEVT_LEFT_DCLICK, wxTREE_HITTEST_ONITEMICON);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].title, "Colour settings");
    }
    EXPECT_FALSE(frame->Project().modified);
    EXPECT_EQ(tree->GetSelection(), gridItem);

    // "Apply" with a single colour, then "Cancel": applied all the same, the
    // swatch replaced in place.
    {
        ModalAnswerer answers;
        answers.setHandler([](wxDialog* d) {
            auto* dlg = dynamic_cast<CColourRampDlg*>(d);
            if (!dlg)
                return int(wxID_NONE);
            pickSingleColour(dlg, wxColour(0, 128, 255));
            press(dlg->m_applyButt);
            return int(wxID_CANCEL);
        });
        mouseOnItem(gridItem, wxEVT_LEFT_DCLICK, wxTREE_HITTEST_ONITEMICON);
    }
    EXPECT_EQ((std::vector<int>{objects().grids[0]->r, objects().grids[0]->g, objects().grids[0]->b}),
              (std::vector<int>{0, 128, 255}));
    EXPECT_EQ(tree->GetItemImage(gridItem), gridPicture);
    EXPECT_EQ(swatchCentre(gridPicture), wxColour(0, 128, 255));
    EXPECT_TRUE(frame->Project().modified);

    // A mesh item has no picture to double-click; edited all the same, one
    // single colour for the mesh renews every layer's picture with the one
    // swatch.
    {
        ModalAnswerer answers;
        answers.setHandler([](wxDialog* d) {
            auto* dlg = dynamic_cast<CColourRampDlg*>(d);
            if (!dlg)
                return int(wxID_NONE);
            dlg->m_modeRadio->SetSelection(CColourRampDlg::MODE_SINGLE);
            pickSingleColour(dlg, wxColour(200, 200, 0));
            press(dlg->m_okButt);
            return int(wxID_OK);
        });
        panel->EditItemColours(meshItem);
    }
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(swatchCentre(tree->GetItemImage(layerItems[i])), wxColour(200, 200, 0)) << i;
        EXPECT_EQ(mesh->layers[i]->colour[0], 200);
    }
}

TEST_F(ObjectTreeCommandsTest, RecolouredGridIsSavedAndOpenedWithItsRamp)
{
    ASSERT_GE(frame->Configuration()->rampPresets.size(), 2u);
    importGrid();
    const wxTreeItemId gridItem = children(panel->GetStratumItem())[0];
    {
        ModalAnswerer answers;
        answers.setHandler([](wxDialog* d) {
            auto* dlg = dynamic_cast<CColourRampDlg*>(d);
            if (!dlg)
                return int(wxID_NONE);
            dlg->m_modeRadio->SetSelection(CColourRampDlg::MODE_GRADIENT);
            wxCommandEvent mode(wxEVT_RADIOBOX, dlg->m_modeRadio->GetId());
            dlg->m_modeRadio->ProcessWindowEvent(mode);
            dlg->m_presetChoice->SetSelection(2);
            wxCommandEvent choice(wxEVT_CHOICE, dlg->m_presetChoice->GetId());
            choice.SetInt(2);
            dlg->m_presetChoice->ProcessWindowEvent(choice);
            press(dlg->m_okButt);
            return int(wxID_OK);
        });
        mouseOnItem(gridItem, wxEVT_LEFT_DCLICK, wxTREE_HITTEST_ONITEMICON);
    }
    CGrid* grid = objects().grids[0];
    ASSERT_TRUE(grid->perVertexColour);
    EXPECT_EQ(grid->presetID, 1);
    const std::vector<ColourStop> stops = grid->colourRamp.getStops();
    ASSERT_EQ(stops.size(), frame->Configuration()->rampPresets[1].stops.size());
    EXPECT_DOUBLE_EQ(stops.front().value, 200.0);
    EXPECT_DOUBLE_EQ(stops.back().value, 400.0);

    const wxString project = dir.path() + wxS("coloured.orvw");
    ASSERT_TRUE(frame->Project().save(project));
    frame->OpenProject(project);
    pumpPending();
    ASSERT_EQ(objects().grids.size(), 1u);
    grid = objects().grids[0];
    EXPECT_TRUE(grid->perVertexColour);
    EXPECT_EQ(grid->presetID, 1);
    ASSERT_EQ(grid->colourRamp.getStops().size(), stops.size());
    for (size_t i = 0; i < stops.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(grid->colourRamp.getStops()[i].value, stops[i].value) << i;
        EXPECT_EQ(grid->colourRamp.getStops()[i].colour, stops[i].colour) << i;
    }
    // The tree shows the ramp's swatch again: first stop's colour on top.
    const wxTreeItemId reopened = children(panel->GetStratumItem())[0];
    const wxImage swatch = tree->GetImageList()->GetBitmap(tree->GetItemImage(reopened)).ConvertToImage();
    EXPECT_EQ((RampColour{swatch.GetRed(8, 0), swatch.GetGreen(8, 0), swatch.GetBlue(8, 0)}), stops.front().colour);
}

TEST_F(ObjectTreeCommandsTest, ExportOpensTheDialogOnTheSelectedSurface)
{
    importGrid();
    ASSERT_NO_FATAL_FAILURE(importSquares());
    const wxTreeItemId gridItem = children(panel->GetStratumItem())[0];
    struct Case
    {
        wxTreeItemId item;
        std::vector<std::string> roots;
        size_t children;
    };
    const Case cases[] = {{meshItem, {mesh->name}, 3},
                          {layerItems[1], {mesh->layers[1]->name}, 0},
                          {gridItem, {objects().grids[0]->name}, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.roots[0]);
        select(c.item);
        ExportDialogProbe probe;
        menu(CObjectPanel::ID_SURFEXPORT);
        ASSERT_EQ(probe.opened, 1);
        EXPECT_TRUE(probe.surfaceMode);
        EXPECT_EQ(probe.project, &frame->Project());
        EXPECT_EQ(probe.roots, c.roots);
        EXPECT_EQ(probe.children, c.children);
    }
}
