#pragma once
// The main window started in its own program folder with the object tree at
// hand, for the tests of the tree's items and commands.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <wx/filedlg.h>

#include "../support/EventPump.h"
#include "AppTestSupport.h"
#include "app/CObjectPanel.h"
#include "app/orvex_viewerApp.h"
#include "app/orvex_viewerFrame.h"
#include "model/CGrid.h"
#include "model/CTriangleLayer.h"
#include "model/CTriangleMesh.h"
#include "model/WxUtf8.h"

// One TSurf object: a single triangle in the given colour.
inline std::string tsurfObject(const std::string& name, const char* colour, double z)
{
    const std::string zs = std::to_string(z);
    return "GOCAD TSurf 1\nHEADER {\nname:" + name + "\n*solid*color:" + colour +
           "\n}\nTFACE\nVRTX 1 100 100 " + zs + "\nVRTX 2 200 100 " + zs + "\nVRTX 3 100 200 " + zs +
           "\nTRGL 1 2 3\nEND\n";
}

// A file dialog answered "OK" with a path, as a user picks a file.
struct AnsweredFileDialog : wxFileDialog
{
    AnsweredFileDialog(wxWindow* parent, const wxString& p) : wxFileDialog(parent), path(p) {}
    int ShowModal() override { return wxID_OK; }
    wxString GetPath() const override { return path; }
    wxString path;
};

class ObjectTreeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(orvex_viewerApp::StartUp(dir.path(), &frame));
        panel = drive(frame).objectPanel();
        tree = panel->m_objTree;
        pumpPending();
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        pumpPending();
    }
    wxString writeSurface(const char* fileName, const std::string& content)
    {
        const wxString path = dir.path() + toWx(fileName);
        std::ofstream(toUtf8(path)) << content;
        return path;
    }
    // Imports "Pair.ts": one surface with the layers "upper" (yellow, at
    // elevation 10) and "lower" (cyan, at 0). Its mesh, or none when the
    // import failed.
    CTriangleMesh* importPair()
    {
        const wxString path = writeSurface("Pair.ts", tsurfObject("upper", "1 1 0 1", 10) +
                                                           tsurfObject("lower", "0 1 1 1", 0));
        if (frame->Project().importMesh(path, false, false) != 0)
            return nullptr;
        return frame->Project().objects.meshes[0];
    }
    // File > Save project as, its file dialog answered with the path; the
    // window's title afterwards.
    wxString saveAs(const wxString& path)
    {
        frame->SetSaveDialog(new AnsweredFileDialog(frame, path));
        wxCommandEvent ev(wxEVT_MENU, orvex_viewerFrame::ID_SAVEPROJECTASITEM);
        frame->ProcessWindowEvent(ev);
        pumpPending();
        return frame->GetTitle();
    }
    // A menu command of the main window.
    void mainMenu(long id)
    {
        wxCommandEvent ev(wxEVT_MENU, id);
        frame->ProcessWindowEvent(ev);
        pumpPending();
    }
    std::vector<wxTreeItemId> children(const wxTreeItemId& parent)
    {
        std::vector<wxTreeItemId> out;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk(); c = tree->GetNextChild(parent, cookie))
            out.push_back(c);
        return out;
    }
    // Colour of the centre pixel of a picture in the tree's image list.
    wxColour swatchCentre(int index)
    {
        wxBitmap bmp = tree->GetImageList()->GetBitmap(index);
        wxImage img = bmp.ConvertToImage();
        return wxColour(img.GetRed(8, 8), img.GetGreen(8, 8), img.GetBlue(8, 8));
    }
    // A point of the item where the tree's hit test answers exactly these
    // flags.
    wxPoint pointOnItem(const wxTreeItemId& item, int wanted)
    {
        tree->EnsureVisible(item);
        pumpPending();
        wxRect rect;
        EXPECT_TRUE(tree->GetBoundingRect(item, rect, false));
        const int y = rect.y + rect.height / 2;
        for (int x = 0; x < tree->GetClientSize().x; ++x)
        {
            int flags = 0;
            if (panel->HitTestItem(wxPoint(x, y), flags) == item && flags == wanted)
                return wxPoint(x, y);
        }
        std::string dump;
        for (int x = 0; x < tree->GetClientSize().x; x += 2)
        {
            int flags = 0;
            wxTreeItemId hit = panel->HitTestItem(wxPoint(x, y), flags);
            dump += std::to_string(x) + ":" + std::to_string(flags) + (hit == item ? "" : "x") + " ";
        }
        ADD_FAILURE() << "no point with hit-test flags " << wanted << " on " << tree->GetItemText(item) << " rect "
                      << rect.x << "," << rect.y << "," << rect.width << "," << rect.height << " client "
                      << tree->GetClientSize().x << "x" << tree->GetClientSize().y << "\n" << dump;
        return wxPoint(-1, -1);
    }
    // A mouse event of that type (a click, a double click) on the item, at a
    // point where the hit test answers the flags.
    void mouseOnItem(const wxTreeItemId& item, wxEventType type, int flags)
    {
        wxMouseEvent ev(type);
        ev.SetPosition(pointOnItem(item, flags));
        ev.SetEventObject(tree);
        ev.SetId(tree->GetId());
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK)
            ev.SetLeftDown(true);
        tree->ProcessWindowEvent(ev);
        pumpPending();
    }
    std::vector<std::string> choiceItems()
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < panel->m_exploLevelChoice->GetCount(); ++i)
            out.push_back(toUtf8(panel->m_exploLevelChoice->GetString(i)));
        return out;
    }

    TempProgramDir dir;
    orvex_viewerFrame* frame = nullptr;
    CObjectPanel* panel = nullptr;
    wxTreeCtrl* tree = nullptr;
};
