#pragma once
// The main window with its object tree and the create-borehole pane at
// hand: importing two horizons, creating boreholes through the pane, tree
// commands and Save As without the native file dialog.
#include "ObjectTreeFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "../support/ModalAnswerer.h"
#include "../support/TestLog.h"
#include "model/CBorehole.h"
#include "model/CObjects.h"
#include "views/CBoreholeOpenGLWindow.h"
#include "views/CBoreholeViewWindow.h"
#include "views/CCreateBoreholePanel.h"
#include "model/WxUtf8.h"

struct Fields
{
    const char* name;
    const char* r;
    const char* h;
    const char* dipdir;
    const char* dipangle;
    const char* depth;
};

class BoreholeAppTest : public ObjectTreeTest
{
protected:
    void SetUp() override
    {
        ObjectTreeTest::SetUp();
        // The pane is built on first use; built here it stays hidden in
        // Create mode, as the Create command or the tree's Edit leaves it.
        pane = frame->CreateBoreholePanel();
        ASSERT_NE(pane, nullptr);
        // The viewer is not built here: the first Create opens it, as it
        // does for a user (create() takes it then).
    }
    CObjects& objects() { return frame->Project().objects; }

    // One surface file holding two horizons: red at elevation -10 and blue
    // at -40, both covering R 100..200, H 100..200.
    void importHorizons()
    {
        const wxString path = writeSurface("horizons.ts", tsurfObject("upper", "1 0 0 1", -10.0) +
                                                              tsurfObject("lower", "0 0 1 1", -40.0));
        ASSERT_EQ(frame->Project().importMesh(path, true, false), 0);
        ASSERT_EQ(objects().meshes[0]->layers.size(), 2u);
        pumpPending();
    }
    void fill(const Fields& f)
    {
        pane->m_nameText->ChangeValue(toWx(f.name));
        pane->m_rText->ChangeValue(toWx(f.r));
        pane->m_hText->ChangeValue(toWx(f.h));
        pane->m_dipDirText->ChangeValue(toWx(f.dipdir));
        pane->m_dipAngleText->ChangeValue(toWx(f.dipangle));
        pane->m_depthText->ChangeValue(toWx(f.depth));
    }
    void press()
    {
        wxCommandEvent ev(wxEVT_BUTTON, CCreateBoreholePanel::ID_BUTTON1);
        ev.SetEventObject(pane->m_okButt);
        pane->m_okButt->GetEventHandler()->ProcessEvent(ev);
        pumpPending();
    }
    // Error-level messages logged since the last call.
    std::vector<std::string> errors() { return TestLog::instance().takeErrors(); }
    CBorehole* create(const char* name, const char* r = "120", const char* h = "120", const char* depth = "100")
    {
        pane->SetCreateMode();
        fill({name, r, h, "0.0", "90.0", depth});
        press();
        viewer = drive(frame).boreholeView();
        for (int i = 0; i < objects().getBoreholeCount(); ++i)
            if (objects().getBorehole(i)->name == name)
                return objects().getBorehole(i);
        return nullptr;
    }
    void treeMenu(long id)
    {
        wxCommandEvent ev(wxEVT_MENU, id);
        panel->ProcessWindowEvent(ev);
        pumpPending();
    }
    // treeMenu with every question answered Yes; the boxes it showed.
    std::vector<ModalAnswerer::Seen> treeMenuAnsweringYes(long id)
    {
        ModalAnswerer answers(wxID_YES);
        treeMenu(id);
        return answers.seen();
    }
    // File > empty project, its question answered Yes.
    void emptyProject()
    {
        ModalAnswerer answers(wxID_YES);
        wxCommandEvent ev(wxEVT_MENU, orvex_viewerFrame::ID_EMPTYPROJECTITEM);
        frame->ProcessWindowEvent(ev);
        pumpPending();
    }
    void select(const wxTreeItemId& item)
    {
        tree->Unselect();
        tree->SelectItem(item);
        pumpPending();
    }
    wxImage viewerImage()
    {
        const wxString file = dir.path() + wxS("viewer.png");
        wxRemoveFile(file);
        EXPECT_TRUE(viewer->GetCanvas()->renderToImage(200, 400, file, false));
        wxImage image(file, wxBITMAP_TYPE_PNG);
        if (std::getenv("ORVEX_SAVE_IMAGES"))
            image.SaveFile(wxS("/tmp/borehole_viewer.png"), wxBITMAP_TYPE_PNG);
        return image;
    }

    CCreateBoreholePanel* pane = nullptr;
    // The borehole viewer once a Create opened it.
    CBoreholeViewWindow* viewer = nullptr;
};
