// The U3D export dialog: the converter run, the temporary files and the two
// messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../support/ModalAnswerer.h"
#include "ConverterStub.h"
#include "ExportFixtures.h"
#include "exchange/dialogs/CExportU3DDlg.h"

using namespace export_fixtures;
namespace fs = std::filesystem;

namespace
{
void press(CExportU3DDlg& d, long id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    d.ProcessWindowEvent(event);
}

struct U3DScene : ExportScene
{
    U3DScene() : stub("u3d_converter")
    {
        addMesh("Mesh", {exampleLayer()});
        config.convertIDTF = wxString::FromUTF8(stub.script);
    }
    ConverterStub stub;
};

} // namespace

TEST(ExportU3DDialog, StartsCheckedWithAnEmptyField)
{
    CExportU3DDlg d(nullptr);
    EXPECT_EQ(d.GetTitle(), "Export scene as *.u3d");
    EXPECT_TRUE(d.m_exaggerationCheck->GetValue());
    EXPECT_TRUE(d.m_deleteCheck->GetValue());
    EXPECT_TRUE(d.m_fileText->IsEmpty());
}

TEST(ExportU3DDialog, TemporaryFilesAreDeletedOrKeptAsTicked)
{
    U3DScene scene;
    CExportU3DDlg d(nullptr);
    d.m_project = &scene.project;
    const fs::path folder = freshFolder("u3d_delete");
    d.m_fileText->SetValue(wxString::FromUTF8((folder / "scene.dat").string()));
    ModalAnswerer answers(wxID_OK);
    press(d, CExportU3DDlg::ID_BUTTON1);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].message, "The u3d was successfully created.");
    EXPECT_EQ(answers.seen()[0].title, "Information");
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"scene.u3d"}));
    // The animation was asked for: the IDTF file the converter read had it.
    EXPECT_EQ(scene.stub.arguments()[1], (folder / "scene.idtf").string());

    d.m_deleteCheck->SetValue(false);
    d.m_exaggerationCheck->SetValue(false);
    press(d, CExportU3DDlg::ID_BUTTON1);
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"scene.idtf", "scene.tga", "scene.u3d"}));
    EXPECT_EQ(readFile((folder / "scene.idtf").string()).find("MOTION"), std::string::npos);
}

TEST(ExportU3DDialog, FailuresSayCouldNotCreate)
{
    U3DScene scene;
    CExportU3DDlg d(nullptr);
    d.m_project = &scene.project;
    const fs::path folder = freshFolder("u3d_fail");
    d.m_fileText->SetValue(wxString::FromUTF8((folder / "scene.u3d").string()));
    ModalAnswerer answers(wxID_OK);

    scene.stub.setStatus(7);
    press(d, CExportU3DDlg::ID_BUTTON1);
    // Deleted all the same.
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"scene.u3d"}));

    scene.config.convertIDTF = wxString::FromUTF8((folder / "missing" / "IDTFConverter").string());
    press(d, CExportU3DDlg::ID_BUTTON1);

    // An empty field writes nothing, here or in the working folder.
    scene.config.convertIDTF = wxString::FromUTF8(scene.stub.script);
    scene.stub.setStatus(0);
    const auto runs = scene.stub.runs();
    d.m_fileText->Clear();
    press(d, CExportU3DDlg::ID_BUTTON1);
    EXPECT_FALSE(fs::exists(".idtf"));
    EXPECT_FALSE(fs::exists(".u3d"));
    EXPECT_EQ(scene.stub.runs(), runs);

    ASSERT_EQ(answers.seen().size(), 3u);
    for (const auto& seen : answers.seen())
    {
        EXPECT_EQ(seen.message, "Could not create u3d file.");
        EXPECT_EQ(seen.title, "Information");
    }
}

TEST(ExportU3DDialog, ExportIsNotReenteredWhileTheConverterRuns)
{
    U3DScene scene;
    scene.stub.hold();
    CExportU3DDlg d(nullptr);
    d.m_project = &scene.project;
    d.m_fileText->SetValue(wxString::FromUTF8((freshFolder("u3d_busy") / "scene").string()));
    ModalAnswerer answers(wxID_OK);
    // The wait for the converter keeps handling events: these presses come
    // while the first export runs and are ignored. The converter ends only
    // after them.
    bool handled = false;
    d.CallAfter([&d, &handled, &scene] {
        press(d, CExportU3DDlg::ID_BUTTON1);
        press(d, CExportU3DDlg::ID_BUTTON2);
        handled = true;
        scene.stub.release();
    });
    press(d, CExportU3DDlg::ID_BUTTON1);
    EXPECT_TRUE(handled);
    EXPECT_EQ(scene.stub.runs(), 1u);
    EXPECT_EQ(answers.seen().size(), 1u);
}

TEST(ExportU3DDialog, ExitEndsTheModalLoopWithZero)
{
    CExportU3DDlg d(nullptr);
    d.CallAfter([&d] { press(d, CExportU3DDlg::ID_BUTTON2); });
    EXPECT_EQ(d.ShowModal(), 0);
}
