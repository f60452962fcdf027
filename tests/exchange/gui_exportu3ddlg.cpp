// The U3D export dialog: the converter run, the temporary files and the two
// messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../support/ModalAnswerer.h"
#include "ConverterStub.h"
#include "ExportFixtures.h"
#include "exchange/dialogs/CExportU3DDlg.h"
#include "model/WxUtf8.h"

using namespace export_fixtures;
namespace fs = std::filesystem;

namespace
{
// Drives the U3D export dialog with button events while a stub script stands in for the converter
// and a ModalAnswerer answers and records the message boxes. A test points the dialog at a scene's
// project, fills in the file field and sends ID_BUTTON1, then compares the recorded message, the
// stub's run count and the files left in the folder. ProcessWindowEvent handles the event before
// it returns, so results can be checked straight after a press.
void press(CExportU3DDlg& d, long id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    d.ProcessWindowEvent(event);
}

// The stub is constructed before the constructor body runs, so its script path is ready when the
// configuration is pointed at it.
struct U3DScene : ExportScene
{
    U3DScene() : stub("u3d_converter")
    {
        addMesh("Mesh", {exampleLayer()});
        config.convertIDTF = toWx(stub.script);
    }
    ConverterStub stub;
};

} // namespace

TEST(ExportU3DDialog, StartsCheckedWithAnEmptyField)
{
    CExportU3DDlg d(nullptr);
    EXPECT_EQ(d.GetTitle(), wxS("Export scene as *.u3d"));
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
    // The ".dat" ending is replaced, not extended: the export yields "scene.u3d" and "scene.idtf".
    d.m_fileText->SetValue(toWx((folder / "scene.dat").string()));
    // The answerer has to exist before the press, because the export ends in a modal message that
    // would otherwise wait for a user.
    ModalAnswerer answers(wxID_OK);
    press(d, CExportU3DDlg::ID_BUTTON1);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].message, "The u3d was successfully created.");
    EXPECT_EQ(answers.seen()[0].title, "Information");
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"scene.u3d"}));
    // The animation was asked for: the IDTF file the converter read had it.
    EXPECT_EQ(scene.stub.arguments()[1], (folder / "scene.idtf").string());

    // With deletion unticked the IDTF file outlives the export, which is what lets the check below
    // search it for "MOTION".
    d.m_deleteCheck->SetValue(false);
    d.m_exaggerationCheck->SetValue(false);
    press(d, CExportU3DDlg::ID_BUTTON1);
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"scene.idtf", "scene.tga", "scene.u3d"}));
    EXPECT_EQ(readFile((folder / "scene.idtf").string()).find("MOTION"), std::string::npos);
}

TEST(ExportU3DDialog, FailuresSayCouldNotCreateAndWhy)
{
    U3DScene scene;
    CExportU3DDlg d(nullptr);
    d.m_project = &scene.project;
    const fs::path folder = freshFolder("u3d_fail");
    const std::string target = (folder / "scene.u3d").string();
    // The folder "missing" is not created, so this full path names no program; the bare name in
    // the table covers a lookup by name instead.
    const std::string missing = (folder / "missing" / "IDTFConverter").string();
    const std::string settings = "Settings > Edit settings, page \"General\", field \"U3D converter\".";
    struct Case
    {
        std::string converter;
        int status;
        std::string file;
        std::string why;
    };
    const Case cases[] = {
        {scene.stub.script, 7, target, "The U3D converter \"" + scene.stub.script + "\" ended with exit status 7."},
        {missing, 0, target, "The U3D converter \"" + missing + "\" was not found. Choose it in " + settings},
        {"no-such-converter-on-the-path", 0, target,
         "The U3D converter \"no-such-converter-on-the-path\" was not found. Choose it in " + settings},
        {"", 0, target, "No U3D converter is set. Choose the IDTF-to-U3D converter program in " + settings},
        {scene.stub.script, 0, (folder / "nowhere" / "scene.u3d").string(),
         "The scene file " + (folder / "nowhere" / "scene.idtf").string() + ": No such file or directory"},
        // An empty field writes nothing, here or in the working folder.
        {scene.stub.script, 0, "", "No target file is given."},
    };
    ModalAnswerer answers(wxID_OK);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        // Changing the configuration after the dialog got its project works because the export
        // reads the converter setting at the press.
        scene.config.convertIDTF = toWx(c.converter);
        scene.stub.setStatus(c.status);
        d.m_fileText->SetValue(toWx(c.file));
        answers.clearSeen();
        press(d, CExportU3DDlg::ID_BUTTON1);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].message, "Could not create u3d file.\n\n" + c.why);
        EXPECT_EQ(answers.seen()[0].title, "Information");
    }
    // An empty field with the endings simply appended would give these two names, relative to the
    // working folder.
    EXPECT_FALSE(fs::exists(".idtf"));
    EXPECT_FALSE(fs::exists(".u3d"));
    // Only the failing converter ran; the temporary files were deleted all
    // the same (the stub made the ".u3d").
    EXPECT_EQ(scene.stub.runs(), 1u);
    // The file comes from the first case: the stub wrote it before ending with status 7, and the
    // later cases do not remove it.
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"scene.u3d"}));
}

TEST(ExportU3DDialog, ExportIsNotReenteredWhileTheConverterRuns)
{
    U3DScene scene;
    // Holding the stub before the press keeps the converter from finishing before the queued
    // presses are handled.
    scene.stub.hold();
    CExportU3DDlg d(nullptr);
    d.m_project = &scene.project;
    d.m_fileText->SetValue(toWx((freshFolder("u3d_busy") / "scene").string()));
    ModalAnswerer answers(wxID_OK);
    // The wait for the converter keeps handling events: these presses come
    // while the first export runs and are ignored. The converter ends only
    // after them.
    bool handled = false;
    // CallAfter only queues the lambda; it runs once the export's wait handles events. The release
    // comes last so that both presses meet a running export. Capturing locals by reference works
    // because the lambda runs before the outer press returns.
    d.CallAfter([&d, &handled, &scene] {
        press(d, CExportU3DDlg::ID_BUTTON1);
        press(d, CExportU3DDlg::ID_BUTTON2);
        handled = true;
        scene.stub.release();
    });
    press(d, CExportU3DDlg::ID_BUTTON1);
    EXPECT_TRUE(handled);
    EXPECT_EQ(scene.stub.runs(), 1u);
    // The single message belongs to the first export: an ignored press is silent too.
    EXPECT_EQ(answers.seen().size(), 1u);
}

TEST(ExportU3DDialog, ExitEndsTheModalLoopWithZero)
{
    CExportU3DDlg d(nullptr);
    // The press is queued first because ShowModal does not return until the dialog is closed.
    d.CallAfter([&d] { press(d, CExportU3DDlg::ID_BUTTON2); });
    EXPECT_EQ(d.ShowModal(), 0);
}
