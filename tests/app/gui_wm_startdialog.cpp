// The start dialog under a window manager that frames the windows, as on a
// user's desktop: shown at a first start above the main window (also once
// that is clicked), it lets the main window's own dialogs (File > Open's,
// File > Import's) come above it, and it leaves the screen once a file is
// imported through File > Import, and at the next start once a project is
// opened through File > Open.
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "../support/ModalAnswerer.h"
#include "ObjectTreeFixture.h"
#include "app/CStartDlg.h"
#include "exchange/dialogs/CImportDlg.h"
// Last: the X11 headers define macros (None, Status) that clash with names above.
#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{
// The windows' places in the manager's stacking order, bottom first; -1 for
// a window the manager does not list.
std::vector<int> stacking(const std::vector<wxWindow*>& windows)
{
    std::vector<int> places(windows.size(), -1);
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const Atom list = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 4096, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) != Success ||
        !data)
        return places;
    const Window* stacked = reinterpret_cast<const Window*>(data);
    for (unsigned long i = 0; i < count; ++i)
        for (size_t k = 0; k < windows.size(); ++k)
            if (GDK_WINDOW_XID(gtk_widget_get_window(windows[k]->GetHandle())) == stacked[i])
                places[k] = static_cast<int>(i);
    XFree(data);
    return places;
}

class StartDialogUnderWindowManager : public ObjectTreeTest
{
protected:
    // The start dialog of the window started last, once the manager shows it.
    CStartDlg* shownStartDialog()
    {
        CStartDlg* start = frame->StartDialog();
        if (start && !pumpUntil([&] { return orvex_viewerFrame::IsOnScreenNow(start); }, 5000))
            return nullptr;
        return start;
    }
    void restart()
    {
        frame->Destroy();
        pumpPending();
        frame = nullptr;
        ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
        pumpPending();
    }
};
} // namespace

TEST_F(StartDialogUnderWindowManager, LeavesTheScreenOnceAFileIsImportedOrAProjectOpened)
{
    // A first start: the start dialog over the window.
    CStartDlg* start = shownStartDialog();
    ASSERT_NE(start, nullptr) << "a first start shows the start dialog";
    const wxString surface = writeSurface("Pair.ts", tsurfObject("upper", "1 1 0 1", 10));
    {
        ModalAnswerer answers(wxID_OK);
        answers.setHandler([&](wxDialog* dialog) {
            auto* d = dynamic_cast<CImportDlg*>(dialog);
            if (!d)
                return int(wxID_NONE);
            d->AddPaths(wxArrayString(1, &surface));
            return int(wxID_OK);
        });
        mainMenu(orvex_viewerFrame::ID_IMPORTITEM);
    }
    ASSERT_EQ(frame->Project().objects.getMeshCount(), 1);
    EXPECT_TRUE(pumpUntil([&] { return !orvex_viewerFrame::IsOnScreenNow(start); }, 3000)) << "gone after File > Import";

    // The next start shows it again; File > Open takes it away.
    const wxString project = dir.path() + wxS("site.orvw");
    ASSERT_EQ(saveAs(project), wxS("site - Orvex"));
    restart();
    start = shownStartDialog();
    ASSERT_NE(start, nullptr) << "the next start shows the start dialog again";
    frame->SetOpenDialog(new AnsweredFileDialog(frame, project));
    mainMenu(orvex_viewerFrame::ID_OPENPROJECTITEM);
    EXPECT_EQ(frame->GetTitle(), wxS("site - Orvex"));
    EXPECT_TRUE(pumpUntil([&] { return !orvex_viewerFrame::IsOnScreenNow(start); }, 3000)) << "gone after File > Open";
}


// The start dialog stays above the main window, also once the user clicks
// that, but a dialog the main window opens (as File > Open and File > Import
// do) comes above the start dialog, where the user can use all of it.
TEST_F(StartDialogUnderWindowManager, StaysAboveTheWindowButBelowTheWindowsDialogs)
{
    CStartDlg* start = shownStartDialog();
    ASSERT_NE(start, nullptr);
    auto startAboveFrame = [&] {
        const std::vector<int> places = stacking({frame, start});
        return places[0] >= 0 && places[1] > places[0];
    };
    EXPECT_TRUE(pumpUntil(startAboveFrame, 2000));
    frame->Raise();
    EXPECT_FALSE(pumpUntil([&] { return !startAboveFrame(); }, 500)) << "the main window raised";

    wxDialog chooser(frame, wxID_ANY, wxS("Select file"), wxDefaultPosition, wxSize(700, 500));
    chooser.CentreOnParent();
    std::vector<int> places;
    chooser.CallAfter([&] {
        pumpUntil([&] {
            places = stacking({frame, start, &chooser});
            return places[2] > places[1];
        }, 3000);
        chooser.EndModal(wxID_CANCEL);
    });
    chooser.ShowModal();
    ASSERT_EQ(places.size(), 3u);
    EXPECT_GT(places[2], places[1]) << "the window's dialog lies above the start dialog";
    EXPECT_GT(places[1], places[0]);
    EXPECT_TRUE(start->IsShown()) << "a cancelled dialog leaves the start dialog";
}
