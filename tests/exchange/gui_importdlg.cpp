// The import dialog: list handling, the "Flip y-z" rule and its questions.
#include <gtest/gtest.h>


#include "../support/EventPump.h"
#include "../support/ModalAnswerer.h"
#include "exchange/dialogs/CImportDlg.h"
#include "model/WxUtf8.h"

namespace
{
// Exercises the import dialog by calling its list methods directly and by sending button events,
// with made-up paths whose extensions decide whether "Flip y-z" is enabled. The tests compare what
// the list control shows with the stored m_filePaths, since adding, removing and clearing must
// change both together. A ModalAnswerer supplies the reply to each confirmation and records it, so
// a test can also prove that no question was asked.
wxArrayString paths(std::initializer_list<const char*> list)
{
    wxArrayString a;
    for (const char* p : list)
        a.Add(toWx(p));
    return a;
}

// Reads the texts from the list control, not from m_filePaths, so a display that was not rebuilt
// shows up as a difference.
std::vector<std::string> rows(const CImportDlg& d)
{
    std::vector<std::string> r;
    for (long i = 0; i < d.m_fileList->GetItemCount(); ++i)
        r.push_back(toUtf8(d.m_fileList->GetItemText(i)));
    return r;
}

// The last argument is the mask: only the selection bit changes, and other rows keep their state.
void select(CImportDlg& d, long row)
{
    d.m_fileList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}
} // namespace

TEST(ImportDialog, StartsEmptyWithCorrectNormalsOnAndFlipCheckedButDisabled)
{
    CImportDlg d(nullptr);
    EXPECT_TRUE(d.m_filePaths.empty());
    EXPECT_TRUE(d.m_corrNormCheck->GetValue());
    EXPECT_TRUE(d.m_flipYZCheck->GetValue());
    EXPECT_FALSE(d.m_flipYZCheck->IsEnabled());
    EXPECT_EQ(d.GetName(), wxS("id"));
    // The file filter offers every format the program reads, then all files.
    const wxString wildcard = d.m_fileDlg->GetWildcard();
    // A wildcard alternates descriptions and patterns, so two filters give four fields and
    // fields[1] holds the patterns of the first. The '\0' escape switches off wxSplit's backslash
    // handling.
    const wxArrayString fields = wxSplit(wildcard, '|', '\0');
    ASSERT_EQ(fields.size(), 4u);
    const wxArrayString patterns = wxSplit(fields[1], ';', '\0');
    for (const char* pattern : {"*.ts", "*.mx", "*.wrl", "*.dxf", "*.asc", "*.grd"})
        EXPECT_NE(patterns.Index(toWx(pattern)), wxNOT_FOUND) << pattern;
    EXPECT_TRUE(wildcard.EndsWith(wxS("|All files (*)|*"))) << wildcard;
}

TEST(ImportDialog, FlipBecomesEnabledOnlyForSurfaceExtensions)
{
    CImportDlg d(nullptr);
    // The extension test is case-sensitive: "C.DXF" leaves the box disabled here, while "one.dxf"
    // in the next test keeps it enabled.
    d.AddPaths(paths({"/d/a.asc", "/d/b.grd", "/d/C.DXF"}));
    EXPECT_FALSE(d.m_flipYZCheck->IsEnabled());
    EXPECT_TRUE(d.m_flipYZCheck->GetValue());
    d.AddPaths(paths({"/d/s.ts"}));
    EXPECT_TRUE(d.m_flipYZCheck->IsEnabled());
    // The list is rebuilt, not doubled.
    EXPECT_EQ(rows(d), (std::vector<std::string>{"/d/a.asc", "/d/b.grd", "/d/C.DXF", "/d/s.ts"}));
    EXPECT_EQ(d.m_filePaths.size(), 4u);
}

TEST(ImportDialog, RemoveAsksAndKeepsFlipWhileASurfaceFileRemains)
{
    CImportDlg d(nullptr);
    d.AddPaths(paths({"/d/one.dxf", "/d/two.ts", "/d/three.asc"}));
    ASSERT_TRUE(d.m_flipYZCheck->IsEnabled());
    {
        ModalAnswerer answers(wxID_NO);
        // Row 1 is "two.ts". Answering No leaves it selected, so the next block can remove it
        // without selecting again.
        select(d, 1);
        d.RemoveSelected();
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].message, "Remove selected files?");
        EXPECT_EQ(answers.seen()[0].title, "Confirm");
        EXPECT_EQ(d.m_filePaths.size(), 3u);
    }
    {
        ModalAnswerer answers(wxID_YES);
        d.RemoveSelected();
        EXPECT_EQ(rows(d), (std::vector<std::string>{"/d/one.dxf", "/d/three.asc"}));
        // Checks that the stored paths moved up with the rows: index 1 was "two.ts" before.
        EXPECT_EQ(d.m_filePaths[1], wxS("/d/three.asc"));
        EXPECT_TRUE(d.m_flipYZCheck->IsEnabled());
        // Row 0 is now "one.dxf", the last surface file. Once it is gone the box is disabled but
        // keeps its tick.
        select(d, 0);
        d.RemoveSelected();
        EXPECT_FALSE(d.m_flipYZCheck->IsEnabled());
        EXPECT_TRUE(d.m_flipYZCheck->GetValue());
        // Nothing selected: no question.
        answers.clearSeen();
        d.RemoveSelected();
        EXPECT_TRUE(answers.seen().empty());
    }
}

TEST(ImportDialog, ClearAsksOnlyWithFilesListed)
{
    CImportDlg d(nullptr);
    wxCommandEvent clear(wxEVT_BUTTON, CImportDlg::ID_BUTTON5);
    ModalAnswerer answers(wxID_NO);
    // The list is still empty, so the button must do nothing, not even ask.
    d.ProcessWindowEvent(clear);
    EXPECT_TRUE(answers.seen().empty());
    d.AddPaths(paths({"/d/a.asc"}));
    d.ProcessWindowEvent(clear);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].message, "Remove all files?");
    EXPECT_EQ(d.m_filePaths.size(), 1u);
    // The No above kept the file, so the same event can now show that Yes empties both the paths
    // and the list.
    answers.setDefaultAnswer(wxID_YES);
    d.ProcessWindowEvent(clear);
    EXPECT_TRUE(d.m_filePaths.empty());
    EXPECT_EQ(d.m_fileList->GetItemCount(), 0);
}

TEST(ImportDialog, OkAndCancelEndTheModalLoop)
{
    for (long button : {CImportDlg::ID_BUTTON3, CImportDlg::ID_BUTTON4})
    {
        CImportDlg d(nullptr);
        // Queued before ShowModal, which blocks until a handler ends the loop; the press then
        // arrives inside the running dialog.
        d.CallAfter([&d, button] {
            wxCommandEvent press(wxEVT_BUTTON, button);
            d.ProcessWindowEvent(press);
        });
        EXPECT_EQ(d.ShowModal(), button == CImportDlg::ID_BUTTON3 ? wxID_OK : wxID_CANCEL);
    }
    // Enter presses the default button, "Cancel".
    CImportDlg d(nullptr);
    EXPECT_EQ(d.GetDefaultItem(), d.m_cancelButt);
}
