// The GL test harness itself: a real canvas under Xvfb gets a 3.2 core
// context, clears to a colour and reads it back; message boxes are answered.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include "../support/GLTestWindow.h"
#include "../support/ModalAnswerer.h"
#include "view3d/COGLPlatform.h"

TEST(Harness, CanvasClearsToColourAndReadsBack)
{
    GLTestWindow win(64, 48);
    ASSERT_TRUE(win.ok());
    EXPECT_TRUE(win.isCore());
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    EXPECT_GE(major * 10 + minor, 32);

    glViewport(0, 0, 64, 48);
    glClearColor(0.2f, 0.4f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    auto px = GLTestWindow::readPixels(10, 10, 1, 1);
    EXPECT_NEAR(px[0], 51, 1);
    EXPECT_NEAR(px[1], 102, 1);
    EXPECT_NEAR(px[2], 204, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Harness, MessageBoxesAreAnsweredAndRecorded)
{
    ModalAnswerer answer(wxID_NO);
    int rc = wxMessageBox(wxS("Delete everything?"), wxS("Confirm"), wxYES_NO);
    EXPECT_EQ(rc, wxNO);
    ASSERT_EQ(answer.seen().size(), 1u);
    EXPECT_EQ(answer.seen()[0].message, "Delete everything?");
    EXPECT_EQ(answer.seen()[0].title, "Confirm");
}

// The allocator is fitted only to a software rasteriser drawing in this
// process: the one these tests draw with is recognised as such, the names
// of drivers on graphics cards are not.
TEST(Harness, TheSoftwareRasteriserIsRecognised)
{
    GLTestWindow win(16, 16);
    ASSERT_TRUE(win.ok());
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(COGLPlatform::isSoftwareRasteriser(renderer)) << renderer;
    for (const char* card : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce RTX 3060/PCIe/SSE2",
                             "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)"})
        EXPECT_FALSE(COGLPlatform::isSoftwareRasteriser(card)) << card;
    EXPECT_FALSE(COGLPlatform::isSoftwareRasteriser(nullptr));
}
