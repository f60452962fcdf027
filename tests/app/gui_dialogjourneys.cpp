// Journeys through the real main window, started with nothing built, around
// the key help and the small dialogs: the key list says when its keys work,
// the export dialog moves objects between its lists and starts in the folder
// used last (in this run and the next), the import dialog shows whole paths,
// the coordinate dialog its whole title, and the start dialog goes once a
// project is opened or a file imported, whichever way.
#include "JourneyFixture.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/font.h>

#include "../exchange/ExportFixtures.h"
#include "../support/ModalAnswerer.h"
#include "app/CKeyHelpPanel.h"
#include "app/CStartDlg.h"
#include "exchange/dialogs/CExportDlg.h"
#include "exchange/dialogs/CImportDlg.h"
#include "model/CConfiguration.h"
#include "views/CManPosEntryDlg.h"
#include "model/WxUtf8.h"

namespace
{
using F = orvex_viewerFrame;
namespace fs = std::filesystem;

// A flat square surface at elevation 100.
std::string square()
{
    return "GOCAD TSurf 1\nHEADER {\nname:top\n}\nTFACE\nVRTX 1 3456050 5678050 100\nVRTX 2 3456250 5678050 100\n"
           "VRTX 3 3456050 5678250 100\nVRTX 4 3456250 5678250 100\nTRGL 1 2 3\nTRGL 2 4 3\nEND\n";
}

std::vector<std::string> rootTexts(const wxTreeCtrl* tree)
{
    std::vector<std::string> out;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(tree->GetRootItem(), cookie); c.IsOk();
         c = tree->GetNextChild(tree->GetRootItem(), cookie))
        out.push_back(toUtf8(tree->GetItemText(c)));
    return out;
}

std::vector<std::string> listTexts(const wxListBox* list)
{
    std::vector<std::string> out;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        out.push_back(toUtf8(list->GetString(i)));
    return out;
}

// The export folder of an earlier session, kept in its settings.
fs::path earlierFolder()
{
    return export_fixtures::scratchDir() / "exports of an earlier run";
}

class DialogJourney : public JourneyTest
{
protected:
    std::string settings() const override
    {
        return "[General/Paths]\nexportDir=" + earlierFolder().string() + "\n";
    }
};
} // namespace

// At start no mouse mode is chosen. The key list says that the arrow keys
// and Ctrl with a drag rotate in the examine or walk mode, and so it is: at
// start they leave the camera as it is, after the examine mode's keys (as
// the list names them) they turn it. W, A, S, D work from the start.
TEST_F(DialogJourney, TheKeyListSaysWhenItsKeysWork)
{
    ASSERT_NE(importFile(writeSurface("square.ts", square())), -1);
    command(F::ID_HOTKEYSITEM);
    CKeyHelpPanel* help = drive(frame).keyHelpPanel();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->IsShownOnScreen());
    // The rows as the pane shows them: action, then keys.
    std::map<std::string, std::string> keysOf;
    std::string action;
    for (wxWindow* child : help->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
        {
            if (action.empty())
                action = toUtf8(text->GetLabel());
            else
            {
                keysOf[action] = toUtf8(text->GetLabel());
                action.clear();
            }
        }
    EXPECT_EQ(keysOf["Rotate camera"], "Arrow keys (examine or walk mode)");
    EXPECT_EQ(keysOf["Rotate camera with mouse"], "Hold Ctrl and drag (examine or walk mode)");
    ASSERT_EQ(keysOf["Camera examine mode"], "Ctrl + Shift + c");

    CBasicOpenGLWindow* view = canvas();
    COGLCamera* camera = view->getActiveCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->type, COGLCamera::Perspective);
    ASSERT_EQ(view->mouseMode, 0) << "the view starts without a mouse mode";
    auto ctrlDrag = [&] {
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_MOTION})
        {
            wxMouseEvent e(type);
            e.SetEventObject(view);
            e.SetPosition(type == wxEVT_LEFT_DOWN ? wxPoint(200, 200) : wxPoint(240, 200));
            e.SetLeftDown(true);
            e.SetControlDown(true);
            view->GetEventHandler()->ProcessEvent(e);
        }
        mouse(view, wxEVT_LEFT_UP, 240, 200);
    };
    // Turning moves the eye around the target; panning moves both.
    const glm::vec3 eye = camera->eye, target = camera->target;
    key(view, WXK_LEFT);
    ctrlDrag();
    EXPECT_EQ(camera->eye, eye) << "no mouse mode: the arrow keys and Ctrl with a drag turn nothing";
    key(view, 'W');
    EXPECT_NE(camera->target, target) << "W pans from the start";

    wxKeyEvent examine(wxEVT_KEY_DOWN);
    examine.SetEventObject(view);
    examine.m_keyCode = 'C';
    examine.SetControlDown(true);
    examine.SetShiftDown(true);
    view->GetEventHandler()->ProcessEvent(examine);
    ASSERT_EQ(view->mouseMode, 1);
    glm::vec3 before = camera->eye;
    const glm::vec3 pannedTarget = camera->target;
    key(view, WXK_LEFT);
    EXPECT_NE(camera->eye, before) << "in examine mode the arrow keys turn the camera";
    before = camera->eye;
    ctrlDrag();
    EXPECT_NE(camera->eye, before) << "and so does Ctrl with a drag";
    EXPECT_EQ(camera->target, pannedTarget);
}

// File > Export > Geology: ">>" moves every object out of the tree into the
// export list, ">" the selected one, and "<" moves an entry back.
TEST_F(DialogJourney, ExportMovesTheObjectsBetweenTheLists)
{
    ASSERT_NE(importFile(writeSurface("square.ts", square())), -1);
    ASSERT_NE(import("grids/landlab_4_x_3.asc"), -1);
    std::vector<std::string> offered, afterAll, listedAfterAll, afterBack, afterOne, listedAfterOne;
    ModalAnswerer answers;
    answers.setHandler([&](wxDialog* dialog) {
        auto* d = dynamic_cast<CExportDlg*>(dialog);
        if (!d)
            return int(wxID_NONE);
        offered = rootTexts(d->m_objTree);
        press(d, CExportDlg::ID_BUTTON3); // >>
        afterAll = rootTexts(d->m_objTree);
        listedAfterAll = listTexts(d->m_exportList);
        d->m_exportList->SetSelection(0);
        press(d, CExportDlg::ID_BUTTON5); // <
        afterBack = rootTexts(d->m_objTree);
        wxTreeItemIdValue cookie;
        d->m_objTree->SelectItem(d->m_objTree->GetFirstChild(d->m_objTree->GetRootItem(), cookie));
        press(d, CExportDlg::ID_BUTTON4); // >
        afterOne = rootTexts(d->m_objTree);
        listedAfterOne = listTexts(d->m_exportList);
        return -1;
    });
    command(F::ID_EXPORTGEOLOGYITEM);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(offered, (std::vector<std::string>{"square", "landlab_4_x_3"}));
    EXPECT_TRUE(afterAll.empty()) << "what moved is no longer on the left";
    EXPECT_EQ(listedAfterAll, offered);
    EXPECT_EQ(afterBack, (std::vector<std::string>{"square"}));
    EXPECT_TRUE(afterOne.empty());
    EXPECT_EQ(listedAfterOne, (std::vector<std::string>{"landlab_4_x_3", "square"}));
}

// The export folder comes from the settings an earlier run left; the folder
// of this run's export starts the next export, also after a restart.
TEST_F(DialogJourney, TheExportFolderIsKeptFromOneRunToTheNext)
{
    ASSERT_NE(import("grids/landlab_4_x_3.asc"), -1);
    const fs::path folder = export_fixtures::freshFolder("kept export folder");
    wxString shown;
    ModalAnswerer answers(wxID_OK);
    answers.setHandler([&](wxDialog* dialog) {
        auto* d = dynamic_cast<CExportDlg*>(dialog);
        if (!d)
            return int(wxID_NONE);
        shown = d->m_folderText->GetValue();
        d->m_folderText->SetValue(toWx(folder.string()));
        d->m_esriCheck->SetValue(true);
        press(d, CExportDlg::ID_BUTTON3);
        press(d, CExportDlg::ID_BUTTON1);
        return -1;
    });
    command(F::ID_EXPORTGEOLOGYITEM);
    EXPECT_EQ(toUtf8(shown), earlierFolder().string());
    ASSERT_EQ(answers.seen().size(), 2u);
    EXPECT_EQ(answers.seen()[1].message, "Export finished.");
    EXPECT_TRUE(fs::exists(folder / "landlab_4_x_3.asc"));

    restart();
    shown.clear();
    answers.clearSeen();
    answers.setHandler([&](wxDialog* dialog) {
        auto* d = dynamic_cast<CExportDlg*>(dialog);
        if (!d)
            return int(wxID_NONE);
        shown = d->m_folderText->GetValue();
        return -1;
    });
    command(F::ID_EXPORTBOREHOLESITEM);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(toUtf8(shown), folder.string());
}

// File > Import lists the chosen files with their whole paths.
TEST_F(DialogJourney, TheImportDialogShowsWholePaths)
{
    const wxString longPath =
        dir.path() + wxS("2024 northern basin study/models/modelA4/horizons/Top_Muschelkalk_final_version_3.ts");
    int column = 0, pathWidth = 0, listWidth = 0;
    wxString row;
    ModalAnswerer answers(wxID_CANCEL);
    answers.setHandler([&](wxDialog* dialog) {
        auto* d = dynamic_cast<CImportDlg*>(dialog);
        if (!d)
            return int(wxID_NONE);
        wxArrayString chosen;
        chosen.Add(longPath);
        chosen.Add(dir.path() + wxS("a.asc"));
        d->AddPaths(chosen);
        d->Layout();
        row = d->m_fileList->GetItemText(0);
        column = d->m_fileList->GetColumnWidth(0);
        pathWidth = d->m_fileList->GetTextExtent(longPath).x;
        listWidth = d->m_fileList->GetClientSize().x;
        return int(wxID_CANCEL);
    });
    command(F::ID_IMPORTITEM);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(row, longPath);
    EXPECT_GT(column, pathWidth) << "the column holds the whole path";
    EXPECT_GE(listWidth, column) << "and the list shows the whole column";
}

// The pane's "Enter coordinates" dialog is wide enough for a title bar to
// show its whole title: the title in bold, with a window-menu button and
// three buttons of a line's height beside it and a margin on either side (as
// Openbox, for one, draws it).
TEST_F(DialogJourney, TheCoordinateDialogShowsItsWholeTitle)
{
    command(F::ID_CREATECROSSSECTIONITEM);
    auto* pane = find<CCreateCrossSectionPanel>();
    ASSERT_NE(pane, nullptr);
    int width = 0, needed = 0;
    wxString title;
    ModalAnswerer answers(wxID_CANCEL);
    answers.setHandler([&](wxDialog* dialog) {
        auto* d = dynamic_cast<CManPosEntryDlg*>(dialog);
        if (!d)
            return int(wxID_NONE);
        title = d->GetTitle();
        const wxFont bold = d->GetFont().Bold();
        int boldTitle = 0;
        d->GetTextExtent(title, &boldTitle, nullptr, nullptr, nullptr, &bold);
        const int line = d->GetCharHeight();
        needed = boldTitle + 4 * (line + 4) + 2 * line;
        width = d->GetSize().x;
        return 0;
    });
    press(pane, CCreateCrossSectionPanel::ID_BITMAPBUTTON5);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(title, wxS("Enter coordinates"));
    EXPECT_GE(width, needed);
}

// The start dialog, shown at start, goes once a project is opened or a file
// imported by any of the main window's ways (as it goes after its own
// buttons): File > Open, the toolbar's open tool, a recent project, File >
// Import and a recent import. Each way is tried at a start of its own.
TEST_F(DialogJourney, TheStartDialogGoesOnceAProjectOpensOrAFileIsImported)
{
    const wxString surface = writeSurface("top.ts", square());
    ASSERT_GE(importFile(surface), 0);
    const wxString project = dir.path() + wxS("site.orvw");
    ASSERT_EQ(saveAs(project), wxS("site - Orvex"));
    frame->Configuration()->showSplash = true;

    auto importDialogAnswer = [surface](wxDialog* dialog) {
        auto* d = dynamic_cast<CImportDlg*>(dialog);
        if (!d)
            return int(wxID_NONE);
        d->AddPaths(wxArrayString(1, &surface));
        return int(wxID_OK);
    };
    struct Way
    {
        const char* what;
        std::function<void()> take;
        bool opens; // opens the project (else imports the surface)
    };
    const Way ways[] = {
        {"File > Open", [&] { openThroughMenu(project); }, true},
        {"the open tool",
         [&] {
             frame->SetOpenDialog(new AnsweredFileDialog(frame, project));
             command(F::ID_OPENPROJECTTOOL);
         },
         true},
        {"a recent project", [&] { command(CConfiguration::PROJECT_HISTORY_ID_BASE); }, true},
        {"File > Import",
         [&] {
             ModalAnswerer answers(wxID_OK);
             answers.setHandler(importDialogAnswer);
             command(F::ID_IMPORTITEM);
         },
         false},
        {"a recent import", [&] { command(CConfiguration::IMPORT_HISTORY_ID_BASE); }, false},
    };
    for (const Way& way : ways)
    {
        SCOPED_TRACE(way.what);
        restart();
        CStartDlg* start = drive(frame).startDlg();
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return start->IsShown(); }, 3000));
        ASSERT_EQ(frame->Project().objects.getMeshCount(), 0);
        way.take();
        ASSERT_EQ(frame->Project().objects.getMeshCount(), 1);
        EXPECT_EQ(frame->GetTitle(), way.opens ? wxS("site - Orvex") : wxS("untitled* - Orvex"));
        EXPECT_TRUE(pumpUntil([&] { return !start->IsShown(); }, 2000)) << "the start dialog is gone";
        EXPECT_TRUE(frame->Configuration()->showSplash) << "and comes again at the next start";
    }
}
