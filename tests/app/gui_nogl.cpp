// Start-up on a display whose OpenGL stops below version 3.2: the user is
// told and the program ends instead of staying without a window.
#include <cstdlib>
#include <gtest/gtest.h>
#include <wx/toplevel.h>

#include "../support/EventPump.h"
#include "../support/ModalAnswerer.h"
#include "AppTestSupport.h"
#include "app/orvex_viewerApp.h"
#include "app/orvex_viewerFrame.h"

namespace
{
// Mesa reads the version limit when the display is opened, before main.
const int kLimitGL = setenv("MESA_GL_VERSION_OVERRIDE", "3.1", 1);
} // namespace

TEST(NoOpenGL32, StartUpTellsTheUserAndEnds)
{
    ASSERT_EQ(kLimitGL, 0);
    TempProgramDir dir;
    ModalAnswerer answers(wxID_OK);
    orvex_viewerFrame* frame = reinterpret_cast<orvex_viewerFrame*>(1);
    EXPECT_FALSE(orvex_viewerApp::StartUp(dir.path(), &frame));
    EXPECT_EQ(frame, nullptr);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].title, "Error");
    EXPECT_NE(answers.seen()[0].message.find("OpenGL 3.2"), std::string::npos);
    // No window of the program is left.
    EXPECT_TRUE(pumpUntil([] { return wxTopLevelWindows.empty(); }, 3000));
}
