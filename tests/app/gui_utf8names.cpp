// Names as the geologist writes them, through the real main window of a
// process whose character locale is "C", as the program leaves it whatever
// LANG says: surfaces and a grid imported from a folder with accents, names
// in German, Greek, Chinese and with an emoji typed into every name field,
// the project saved into a file with accents; then, in a new process of
// this program, the project opened from the start dialog, every name listed
// and kept (tree, fields, choices, viewers' titles) and each kind of object
// exported under its name.
#include "JourneyFixture.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/hyperlink.h>
#include <wx/listctrl.h>
#include <wx/weakref.h>

#include "../panes/PaneTestSupport.h"
#include "../support/ChildProcess.h"
#include "../support/ModalAnswerer.h"
#include "../support/ScreenShot.h"
#include "app/CStartDlg.h"
#include "exchange/dialogs/CExportDlg.h"
#include "exchange/dialogs/CImportDlg.h"
#include "model/WxUtf8.h"
#include "panes/CCreateCamPanel.h"
#include "panes/CLightEditPanel.h"
#include "panes/CRenderOffscreenPanel.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCrossSecOpenGLWindow.h"
#include "views/CCrossSecViewWindow.h"


namespace
{
using F = orvex_viewerFrame;
namespace fs = std::filesystem;

// The names typed, and the folder and project file they live in.
const char* const kFolder = "Daten Süd";
const char* const kProject = "Bäcken Süd";
const char* const kMesh = "Fläche Süd";
const char* const kLayer = "Horizont Ωμέγα ß";
const char* const kGrid = "Raster 北京";
const char* const kBorehole = "Bohrung skål";
const char* const kSection = "Profil ΟΡΟΣ–Νοτος"; // capital and final sigma
const char* const kCamera = "Kamera 🌋";         // outside the Basic Multilingual Plane
const char* const kLight = "Licht Ωμέγα";

// What the two processes share: the first names the program folder and the
// project file for the second.
const char* const kProgramDirVariable = "ORVEX_UTF8_JOURNEY_PROGRAM_DIR";
const char* const kProjectVariable = "ORVEX_UTF8_JOURNEY_PROJECT";

// A flat square 200 m wide around R 3456150, H 5678150 at elevation z.
std::string square(const char* name, const char* z)
{
    return std::string("GOCAD TSurf 1\nHEADER {\nname:") + name + "\n*solid*color:0.9 0.5 0.1 1\n}\nTFACE\n" +
           "VRTX 1 3456050 5678050 " + z + "\nVRTX 2 3456250 5678050 " + z + "\nVRTX 3 3456050 5678250 " + z +
           "\nVRTX 4 3456250 5678250 " + z + "\nTRGL 1 2 3\nTRGL 2 4 3\nEND\n";
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(fs::u8path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Utf8NamesJourney : public JourneyTest
{
protected:
    void SetUp() override
    {
        // The program never sets LC_CTYPE, and neither does this test
        // program: the names must come through under "C".
        ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
        JourneyTest::SetUp();
    }

    // The texts of the item's children in the object tree.
    std::vector<std::string> rows(const wxTreeItemId& parent)
    {
        std::vector<std::string> out;
        for (const wxTreeItemId& item : children(parent))
            out.push_back(toUtf8(tree->GetItemText(item)));
        return out;
    }
    wxTreeItemId row(const wxTreeItemId& parent, const char* text)
    {
        for (const wxTreeItemId& item : children(parent))
            if (toUtf8(tree->GetItemText(item)) == text)
                return item;
        ADD_FAILURE() << "no row \"" << text << "\"";
        return wxTreeItemId();
    }
    void select(const wxTreeItemId& item)
    {
        tree->SelectItem(item);
        pumpPending();
    }
    // A command of the tree's menu on the item.
    void treeCommand(const wxTreeItemId& item, long id)
    {
        select(item);
        wxCommandEvent ev(wxEVT_MENU, static_cast<int>(id));
        panel->ProcessWindowEvent(ev);
        pumpPending();
    }
    std::vector<std::string> choiceTexts(wxChoice* choice)
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < choice->GetCount(); ++i)
            out.push_back(toUtf8(choice->GetString(i)));
        return out;
    }
    // The texts a viewer draws as its labels, its title among them.
    template <class Canvas>
    std::vector<std::string> drawnTexts(Canvas* canvas)
    {
        std::vector<std::string> out;
        for (const ViewLabel& label : canvas->shownLabels())
            out.push_back(label.text);
        return out;
    }
    // The surface's layer, the mesh and the grid named in the tree's Name
    // field, as a user types them.
    void typeName(const wxTreeItemId& item, const char* name)
    {
        select(item);
        ASSERT_TRUE(panel->m_nameText->IsEnabled());
        ModalAnswerer refusals;
        panel->m_nameText->SetValue(toWx(name));
        pumpPending();
        for (const ModalAnswerer::Seen& seen : refusals.seen())
            ADD_FAILURE() << "typing \"" << name << "\" was answered: " << seen.message;
    }
    // File > Export of one kind, the dialog filled as a user fills it: every
    // object moved to the list, the folder, one format, "Export".
    std::vector<std::string> exportAll(long command, const wxString& folder, wxCheckBox* CExportDlg::*format)
    {
        std::vector<std::string> messages;
        ModalAnswerer answers(wxID_OK);
        answers.setHandler([&](wxDialog* dialog) {
            auto* d = dynamic_cast<CExportDlg*>(dialog);
            if (!d)
                return int(wxID_NONE);
            panetest::click(d->FindWindow(CExportDlg::ID_BUTTON3)); // ">>"
            d->m_folderText->SetValue(folder);
            (d->*format)->SetValue(true);
            panetest::click(d->FindWindow(CExportDlg::ID_BUTTON1)); // "Export"
            return int(wxID_CANCEL);
        });
        this->command(command);
        for (const ModalAnswerer::Seen& seen : answers.seen())
            if (!seen.message.empty())
                messages.push_back(seen.message);
        return messages;
    }

    // Runs the second half in a new process of this program, on the same
    // display, with the program folder and the project of the first.
    void openInNewProcess(const std::string& programDir, const std::string& project)
    {
        std::string whatFailed;
        EXPECT_TRUE(runOwnTestInNewProcess("Utf8NamesJourney.DISABLED_SecondHalfInANewProcess", "ORVEX_UTF8_JOURNEY_",
                                           {std::string(kProgramDirVariable) + "=" + programDir,
                                            std::string(kProjectVariable) + "=" + project},
                                           &whatFailed))
            << whatFailed;
    }
};
} // namespace

TEST_F(Utf8NamesJourney, NamesInEveryScriptAreTypedSavedAndOpenedAgain)
{
    // A surface and a grid in a folder with accents, imported through
    // File > Import.
    const std::string folder = toUtf8(dir.path()) + kFolder + "/";
    ASSERT_TRUE(fs::create_directory(fs::u8path(folder)));
    const std::string surface = folder + "Schichten Süd.ts";
    const std::string grid = folder + "Höhen.asc";
    writeFile(toWx(surface), square("oben", "100"));
    writeFile(toWx(grid), "ncols 3\nnrows 3\nxllcorner 3456050\nyllcorner 5678050\ncellsize 100\n"
                          "NODATA_value -9999\n60 60 60\n60 60 60\n60 60 60\n");
    {
        ModalAnswerer answers(wxID_OK);
        std::vector<std::string> listed;
        answers.setHandler([&](wxDialog* dialog) {
            auto* d = dynamic_cast<CImportDlg*>(dialog);
            if (!d)
                return int(wxID_NONE);
            wxArrayString paths;
            paths.Add(toWx(surface));
            paths.Add(toWx(grid));
            d->AddPaths(paths);
            for (long i = 0; i < d->m_fileList->GetItemCount(); ++i)
                listed.push_back(toUtf8(d->m_fileList->GetItemText(i)));
            d->m_flipYZCheck->SetValue(true);
            return int(wxID_OK);
        });
        command(F::ID_IMPORTITEM);
        EXPECT_EQ(listed, (std::vector<std::string>{surface, grid})) << "the import dialog lists the paths";
    }
    CObjects& objects = frame->Project().objects;
    ASSERT_EQ(objects.getMeshCount(), 1);
    ASSERT_EQ(objects.getGridCount(), 1);
    EXPECT_EQ(objects.getMesh(0)->filePath, surface);
    EXPECT_EQ(objects.getGrid(0)->filePath, grid);

    // The names typed into the tree's Name field: the rows and the objects
    // take them as typed.
    const wxTreeItemId stratum = panel->GetStratumItem();
    ASSERT_EQ(children(stratum).size(), 2u);
    const wxTreeItemId meshRow = children(stratum)[0];
    ASSERT_EQ(children(meshRow).size(), 1u);
    typeName(children(meshRow)[0], kLayer);
    typeName(meshRow, kMesh);
    typeName(children(stratum)[1], kGrid);
    EXPECT_EQ(objects.getMesh(0)->name, kMesh);
    EXPECT_EQ(objects.getMesh(0)->getLayer(0)->name, kLayer);
    EXPECT_EQ(objects.getGrid(0)->name, kGrid);
    EXPECT_EQ(rows(stratum), (std::vector<std::string>{kMesh, kGrid}));
    EXPECT_EQ(rows(meshRow), std::vector<std::string>{kLayer});

    // A borehole and a cross section named in their create panes.
    CBorehole* borehole = drill(kBorehole, "3456150", "5678150", "200");
    ASSERT_NE(borehole, nullptr);
    EXPECT_EQ(borehole->name, kBorehole);
    const wxSize size = canvas()->GetClientSize();
    CCrossSection* section = cutThrough(kSection, wxPoint(size.x / 4, size.y / 2), wxPoint(3 * size.x / 4, size.y / 2));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->name, kSection);
    EXPECT_EQ(rows(panel->GetBoreholesItem()), std::vector<std::string>{kBorehole});
    EXPECT_EQ(rows(panel->GetCrossSectionsItem()), std::vector<std::string>{kSection});

    // A camera named in the camera pane; a light named in the light pane
    // (its field takes no typing: a light's name comes as another project
    // file gives it, which the pane hands on as this does).
    command(F::ID_CREATECAMERATOOL);
    auto* camera = find<CCreateCamPanel>();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->IsCreateMode());
    camera->m_nameText->ChangeValue(toWx(kCamera));
    {
        ModalAnswerer refusals;
        panetest::click(camera->m_okButt);
        EXPECT_TRUE(refusals.seen().empty());
    }
    EXPECT_EQ(choiceTexts(drive(frame).cameraChoice()).back(), kCamera);
    command(F::ID_CREATELIGHTTOOL);
    auto* light = find<CLightEditPanel>();
    ASSERT_NE(light, nullptr);
    ASSERT_TRUE(light->IsCreateMode());
    light->m_nameText->SetValue(toWx(kLight));
    {
        ModalAnswerer refusals;
        panetest::click(light->m_okButt);
        EXPECT_TRUE(refusals.seen().empty());
    }
    EXPECT_EQ(choiceTexts(drive(frame).lightChoice()).back(), kLight);

    // Saved into a file with accents: the title, the recent list, the
    // project file's attributes and the companion files' names.
    const std::string project = folder + kProject + ".orvw";
    EXPECT_EQ(toUtf8(saveAs(toWx(project))), std::string(kProject) + " - Orvex");
    wxMenu* recent = drive(frame).recentProjectsMenu();
    ASSERT_EQ(recent->GetMenuItemCount(), 3u);
    EXPECT_NE(toUtf8(recent->FindItemByPosition(2)->GetItemLabelText()).find(std::string(kFolder) + "/" + kProject),
              std::string::npos);
    const std::string xml = readBytes(project);
    for (const std::string& attribute :
         {std::string("name=\"") + kProject + "\"", std::string("name=\"") + kMesh + "\"",
          std::string("name=\"") + kLayer + "\"", std::string("name=\"") + kGrid + "\"",
          std::string("name=\"") + kBorehole + "\"", std::string("name=\"") + kSection + "\"",
          std::string("name=\"") + kCamera + "\"", std::string("name=\"") + kLight + "\"",
          "filepath=\"" + surface + "\"", "filepath=\"" + grid + "\""})
        EXPECT_NE(xml.find(attribute), std::string::npos) << attribute;
    const std::string data = folder + kProject + "/";
    EXPECT_TRUE(fs::is_regular_file(fs::u8path(data + "Boreholes/" + kBorehole + ".bhf")));
    EXPECT_TRUE(fs::is_regular_file(fs::u8path(data + "CrossSections/" + kSection + ".csf")));

    // The next start shows the start dialog, where the user opens the
    // project again, in a new process.
    frame->Configuration()->showSplash = true;
    {
        ModalAnswerer answers(wxID_NO);
        wxWeakRef<wxFrame> alive(frame);
        command(F::ID_QUITITEM);
        EXPECT_TRUE(answers.seen().empty()) << "nothing unsaved";
        ASSERT_TRUE(pumpUntil([&] { return !alive; }, 3000));
        frame = nullptr;
    }
    openInNewProcess(toUtf8(dir.path()), project);
}

// The second half, run by the first in a new process of its own.
TEST_F(Utf8NamesJourney, DISABLED_SecondHalfInANewProcess)
{
    const char* programDir = std::getenv(kProgramDirVariable);
    const char* projectPath = std::getenv(kProjectVariable);
    ASSERT_TRUE(programDir && projectPath) << "run by NamesInEveryScriptAreTypedSavedAndOpenedAgain";
    const std::string project = projectPath;
    const std::string folder = fs::u8path(project).parent_path().u8string() + "/";

    // Started as the user starts it again, in the first half's program
    // folder (its settings and recent lists).
    frame->Destroy();
    pumpPending();
    frame = nullptr;
    ASSERT_TRUE(orvex_viewerApp::StartUp(toWx(programDir), &frame));
    panel = drive(frame).objectPanel();
    tree = panel->m_objTree;
    pumpPending();
    wxMenu* recent = drive(frame).recentProjectsMenu();
    ASSERT_EQ(recent->GetMenuItemCount(), 3u);
    EXPECT_NE(toUtf8(recent->FindItemByPosition(2)->GetItemLabelText()).find(std::string(kFolder) + "/" + kProject),
              std::string::npos);

    // The start dialog lists the project by its name and path; a click
    // opens it.
    CStartDlg* start = drive(frame).startDlg();
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->m_projHistorySizer->GetItemCount(), 1u);
    auto* entry = dynamic_cast<CStartFilePanel*>(start->m_projHistorySizer->GetItem(size_t(0))->GetWindow());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(toUtf8(entry->m_link->GetLabelText()), kProject);
    EXPECT_EQ(toUtf8(entry->m_link->GetToolTipText()), project);
    {
        ModalAnswerer answers;
        wxHyperlinkEvent open(entry->m_link, CStartFilePanel::ID_HYPERLINKCTRL1, wxString());
        entry->m_link->GetEventHandler()->ProcessEvent(open);
        pumpPending();
        EXPECT_TRUE(answers.seen().empty());
    }
    ASSERT_EQ(toUtf8(frame->GetTitle()), std::string(kProject) + " - Orvex");

    // The tree lists every name; each surface row puts its name into the
    // Name field.
    const wxTreeItemId stratum = panel->GetStratumItem();
    std::vector<std::string> surfaces = rows(stratum);
    std::sort(surfaces.begin(), surfaces.end());
    EXPECT_EQ(surfaces, (std::vector<std::string>{kMesh, kGrid}));
    const wxTreeItemId meshRow = row(stratum, kMesh);
    ASSERT_TRUE(meshRow.IsOk());
    EXPECT_EQ(rows(meshRow), std::vector<std::string>{kLayer});
    const struct
    {
        wxTreeItemId item;
        const char* name;
    } named[] = {{meshRow, kMesh}, {row(meshRow, kLayer), kLayer}, {row(stratum, kGrid), kGrid}};
    for (const auto& n : named)
    {
        SCOPED_TRACE(n.name);
        ASSERT_TRUE(n.item.IsOk());
        select(n.item);
        EXPECT_EQ(toUtf8(panel->m_nameText->GetValue()), n.name);
    }
    EXPECT_EQ(rows(panel->GetBoreholesItem()), std::vector<std::string>{kBorehole});
    EXPECT_EQ(rows(panel->GetCrossSectionsItem()), std::vector<std::string>{kSection});

    // The borehole and the section in their panes and viewers.
    const wxTreeItemId boreholeRow = row(panel->GetBoreholesItem(), kBorehole);
    ASSERT_TRUE(boreholeRow.IsOk());
    treeCommand(boreholeRow, CObjectPanel::ID_BHEDIT);
    auto* boreholePane = find<CCreateBoreholePanel>();
    ASSERT_NE(boreholePane, nullptr);
    EXPECT_EQ(toUtf8(boreholePane->m_nameText->GetValue()), kBorehole);
    treeCommand(boreholeRow, CObjectPanel::ID_BHSHOW);
    auto* boreholeViewer = find<CBoreholeViewWindow>();
    ASSERT_NE(boreholeViewer, nullptr);
    const std::vector<std::string> boreholeTexts = drawnTexts(boreholeViewer->GetCanvas());
    EXPECT_NE(std::find(boreholeTexts.begin(), boreholeTexts.end(), kBorehole), boreholeTexts.end())
        << "the borehole viewer's title";

    const wxTreeItemId sectionRow = row(panel->GetCrossSectionsItem(), kSection);
    ASSERT_TRUE(sectionRow.IsOk());
    treeCommand(sectionRow, CObjectPanel::ID_CSEDIT);
    auto* sectionPane = find<CCreateCrossSectionPanel>();
    ASSERT_NE(sectionPane, nullptr);
    EXPECT_EQ(toUtf8(sectionPane->m_nameText->GetValue()), kSection);
    treeCommand(sectionRow, CObjectPanel::ID_CSSHOW);
    auto* sectionViewer = find<CCrossSecViewWindow>();
    ASSERT_NE(sectionViewer, nullptr);
    const std::vector<std::string> sectionTexts = drawnTexts(sectionViewer->GetCanvas());
    EXPECT_NE(std::find(sectionTexts.begin(), sectionTexts.end(), kSection), sectionTexts.end())
        << "the cross-section viewer's title";
    // For a person to look at (ORVEX_SCREENSHOT_DIR): the names in the
    // tree, the panes and the viewers' titles, at two window sizes.
    if (std::getenv("ORVEX_SCREENSHOT_DIR"))
    {
        const wxSize size = frame->GetSize();
        saveScreenIfAsked("utf8names_opened");
        frame->SetSize(wxSize(900, 640));
        pumpPending();
        saveScreenIfAsked("utf8names_opened_900x640");
        frame->SetSize(size);
        pumpPending();
    }

    // The camera and the light in their choices and panes.
    wxChoice* cameras = drive(frame).cameraChoice();
    const std::vector<std::string> cameraNames = choiceTexts(cameras);
    const auto cameraAt = std::find(cameraNames.begin(), cameraNames.end(), kCamera);
    ASSERT_NE(cameraAt, cameraNames.end());
    panetest::choose(cameras, static_cast<int>(cameraAt - cameraNames.begin()));
    command(F::ID_CAMERAPROPERTIESTOOL);
    auto* camera = find<CCreateCamPanel>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(toUtf8(camera->m_nameText->GetValue()), kCamera);
    // The render pane lists the camera and writes its picture to a path
    // with accents.
    command(F::ID_RENDERTOOL);
    CRenderOffscreenPanel* render = drive(frame).renderPanel();
    ASSERT_NE(render, nullptr);
    ASSERT_NE(render->m_cameraChoice, nullptr);
    const std::vector<std::string> renderCameras = choiceTexts(render->m_cameraChoice);
    const auto renderAt = std::find(renderCameras.begin(), renderCameras.end(), kCamera);
    ASSERT_NE(renderAt, renderCameras.end());
    render->m_cameraChoice->SetSelection(static_cast<int>(renderAt - renderCameras.begin()));
    const std::string picture = folder + "Bild Süd.png";
    render->m_fileText->ChangeValue(toWx(picture));
    render->m_widthText->ChangeValue(wxS("64"));
    render->m_heightText->ChangeValue(wxS("48"));
    panetest::click(render->m_renderButt);
    EXPECT_TRUE(fs::is_regular_file(fs::u8path(picture)));

    wxChoice* lights = drive(frame).lightChoice();
    const std::vector<std::string> lightNames = choiceTexts(lights);
    const auto lightAt = std::find(lightNames.begin(), lightNames.end(), kLight);
    ASSERT_NE(lightAt, lightNames.end());
    panetest::choose(lights, static_cast<int>(lightAt - lightNames.begin()));
    command(F::ID_LIGHTPROPERTIESTOOL);
    auto* light = find<CLightEditPanel>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(toUtf8(light->m_nameText->GetValue()), kLight);

    // Each kind exported under its name, the names written inside.
    const std::string out = folder + "Export Süd/";
    ASSERT_TRUE(fs::create_directory(fs::u8path(out)));
    EXPECT_EQ(exportAll(F::ID_EXPORTGEOLOGYITEM, toWx(out), &CExportDlg::m_gocadCheck),
              std::vector<std::string>{"Export finished."});
    EXPECT_EQ(exportAll(F::ID_EXPORTBOREHOLESITEM, toWx(out), &CExportDlg::m_csvCheck),
              std::vector<std::string>{"Export finished."});
    EXPECT_EQ(exportAll(F::ID_EXPORTCROSSSECTIONSITEM, toWx(out), &CExportDlg::m_csvCheck),
              std::vector<std::string>{"Export finished."});
    const std::string meshFile = readBytes(out + kMesh + ".ts");
    EXPECT_NE(meshFile.find(std::string("name:") + kLayer + "\n"), std::string::npos) << meshFile;
    const std::string gridFile = readBytes(out + kGrid + ".ts");
    EXPECT_NE(gridFile.find(std::string("name:") + kGrid + "\n"), std::string::npos) << gridFile;
    const std::string boreholeFile = readBytes(out + kBorehole + ".csv");
    EXPECT_EQ(boreholeFile.rfind(std::string(kBorehole) + ";\n", 0), 0u) << boreholeFile;
    EXPECT_NE(boreholeFile.find(std::string(";") + kLayer + ";"), std::string::npos) << boreholeFile;
    const std::string sectionFile = readBytes(out + kSection + ".csv");
    EXPECT_EQ(sectionFile.rfind(std::string(kSection) + ";\n", 0), 0u) << sectionFile;
}
