#pragma once
// A user's journey through the real main window, started with nothing built
// beforehand (no viewer or pane made by the fixture): commands as the menus
// and tools send them, files imported as File > Import does, the windows a
// user sees found among the program's windows, and read-backs of the 3D
// view.
#include "ObjectTreeFixture.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/toplevel.h>

#include "../support/CanvasTestFrame.h"
#include "model/CBorehole.h"
#include "model/CCrossSection.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "views/CCreateBoreholePanel.h"
#include "views/CCreateCrossSectionPanel.h"
#include "model/WxUtf8.h"

class JourneyTest : public ObjectTreeTest
{
protected:
    void SetUp() override
    {
        // Settings left by an earlier session, read at start-up.
        writeFile(dir.configPath(), "[Layout]\nshowSplash=0\n" + settings());
        ObjectTreeTest::SetUp();
        ASSERT_NE(canvas(), nullptr);
        ASSERT_TRUE(canvas()->isGLReady());
    }
    // More of "config.ini" for the session (sections and keys).
    virtual std::string settings() const { return std::string(); }

    // A menu item or tool of the main window.
    void command(long id)
    {
        wxCommandEvent ev(wxEVT_MENU, static_cast<int>(id));
        frame->ProcessWindowEvent(ev);
        pumpPending();
    }
    // A button of a pane, as a click sends it.
    void press(wxWindow* pane, long id)
    {
        wxCommandEvent ev(wxEVT_BUTTON, static_cast<int>(id));
        ev.SetEventObject(pane);
        pane->ProcessWindowEvent(ev);
        pumpPending();
    }
    // A file imported as File > Import does it; GOCAD files with "Flip y-z"
    // ticked (their third coordinate is the elevation).
    int importFile(const wxString& path, bool flipYZ = true)
    {
        const int index = frame->ImportFile(path, flipYZ, false);
        pumpPending();
        return index;
    }
    // A file of tests/data, as it comes.
    int import(const char* dataFile) { return importFile(toWx(ORVEX_TEST_DATA_DIR) + wxS("/") + toWx(dataFile), false); }

    // Create > Cross section, the pane's mouse tool and left clicks at the
    // points of the 3D view (a top view: the command selects one); the pane.
    CCreateCrossSectionPanel* pickSection(const std::vector<wxPoint>& clicks)
    {
        command(orvex_viewerFrame::ID_CREATECROSSSECTIONITEM);
        auto* pane = find<CCreateCrossSectionPanel>();
        if (!pane)
            return nullptr;
        press(pane, CCreateCrossSectionPanel::ID_BITMAPBUTTON4);
        EXPECT_EQ(canvas()->mouseMode, 5);
        for (const wxPoint& p : clicks)
        {
            mouse(canvas(), wxEVT_LEFT_DOWN, p.x, p.y, true);
            mouse(canvas(), wxEVT_LEFT_UP, p.x, p.y);
        }
        pumpPending();
        return pane;
    }
    // Create > Cross section, the mouse tool, clicks from `from` to `to` in
    // the 3D view, the name and Create; the section made, or null.
    CCrossSection* cutThrough(const char* name, const wxPoint& from, const wxPoint& to)
    {
        CCreateCrossSectionPanel* pane = pickSection({from, to});
        if (!pane)
            return nullptr;
        pane->m_nameText->SetValue(toWx(name));
        press(pane, CCreateCrossSectionPanel::ID_BUTTON1);
        CObjects& objects = frame->Project().objects;
        return objects.crossSections.empty() ? nullptr : objects.crossSections.back();
    }

    // File > Open, its file dialog answered with the path.
    void openThroughMenu(const wxString& path)
    {
        frame->SetOpenDialog(new AnsweredFileDialog(frame, path));
        command(orvex_viewerFrame::ID_OPENPROJECTITEM);
    }
    // Create > Borehole, the fields (a vertical borehole from the surface at
    // R, H), Create; the borehole made, or null.
    CBorehole* drill(const char* name, const char* r, const char* h, const char* depth)
    {
        command(orvex_viewerFrame::ID_CREATEBOREHOLEITEM);
        auto* pane = find<CCreateBoreholePanel>();
        if (!pane)
            return nullptr;
        pane->m_nameText->ChangeValue(toWx(name));
        pane->m_rText->ChangeValue(toWx(r));
        pane->m_hText->ChangeValue(toWx(h));
        pane->m_depthText->ChangeValue(toWx(depth));
        press(pane, CCreateBoreholePanel::ID_BUTTON1);
        CObjects& objects = frame->Project().objects;
        return objects.getBoreholeCount() > 0 ? objects.getBorehole(objects.getBoreholeCount() - 1) : nullptr;
    }
    // Create > Borehole, the fields (R 3456150, H 5678150), Create; then the
    // tree's "Show" on the new borehole's item, as a user brings a borehole
    // into the viewer. The borehole, or null when none was made.
    CBorehole* drillAndShow(const char* name, const char* depth)
    {
        CBorehole* borehole = drill(name, "3456150", "5678150", depth);
        if (!borehole)
            return nullptr;
        const std::vector<wxTreeItemId> items = children(panel->GetBoreholesItem());
        tree->SelectItem(items.back());
        pumpPending();
        wxCommandEvent show(wxEVT_MENU, static_cast<int>(CObjectPanel::ID_BHSHOW));
        panel->ProcessWindowEvent(show);
        pumpPending();
        return borehole;
    }

    // Quits the session and starts the program again, as a user does before
    // opening yesterday's project: nothing is built but what start-up builds.
    void restart()
    {
        frame->Destroy();
        pumpPending();
        frame = nullptr;
        ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
        panel = drive(frame).objectPanel();
        tree = panel->m_objTree;
        pumpPending();
    }

    // The window of type T among all windows of the program (floating panes
    // live in frames of their own); null while none is built.
    template <class T>
    T* find() const
    {
        std::function<T*(wxWindow*)> search = [&](wxWindow* w) -> T* {
            if (T* hit = dynamic_cast<T*>(w))
                return hit;
            for (wxWindow* child : w->GetChildren())
                if (T* hit = search(child))
                    return hit;
            return nullptr;
        };
        for (wxWindow* top : wxTopLevelWindows)
            if (T* hit = search(top))
                return hit;
        return nullptr;
    }
    CBasicOpenGLWindow* canvas() const { return find<CBasicOpenGLWindow>(); }

    // The 3D view drawn now, read back (RGBA, bottom row first).
    std::vector<unsigned char> frameBuffer()
    {
        CBasicOpenGLWindow* view = canvas();
        view->render();
        return CanvasTestFrame::readBack(0, 0, view->getCanvasWidth(), view->getCanvasHeight());
    }
    // Pixels of two read-backs that differ by more than `tolerance` in a
    // channel.
    static int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                         int tolerance = 24)
    {
        int n = 0;
        for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
            for (int k = 0; k < 3; ++k)
                if (std::abs(a[i + k] - b[i + k]) > tolerance)
                {
                    ++n;
                    break;
                }
        return n;
    }

    // A mouse event on a window at (x, y); left says whether the left button
    // goes (or is) down.
    static void mouse(wxWindow* w, wxEventType type, int x, int y, bool left = false)
    {
        wxMouseEvent e(type);
        e.SetEventObject(w);
        e.SetPosition(wxPoint(x, y));
        e.SetLeftDown(left);
        w->GetEventHandler()->ProcessEvent(e);
    }
    static void key(wxWindow* w, int code)
    {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.SetEventObject(w);
        e.m_keyCode = code;
        w->GetEventHandler()->ProcessEvent(e);
    }
};
