// Decoding the pictures compiled into the program into bitmaps, images,
// cursors and icons on a real display (Xvfb).
#include <gtest/gtest.h>
#include <wx/cursor.h>
#include <wx/frame.h>
#include <wx/iconbndl.h>

#include "../support/TestLog.h"
#include "resource_table.h"
#include "view3d/CRessourceLoader.h"
#include "model/WxUtf8.h"

// The bitmap and the image are fetched by separate calls, so both decoding paths have to agree
// with the table on the size. The fatal ASSERT checks come before the size checks because an empty
// bitmap or image has no size or pixels to ask for.
TEST(RessourceLoaderGui, AllPicturesLoadAtTheirSizes)
{
    CRessourceLoader loader;
    for (const ExpectedPicture& e : kExpectedPictures)
    {
        // Adds the picture's name to each failure in this pass; the checks are the same for every
        // row and would not tell which one failed.
        SCOPED_TRACE(e.name);
        wxBitmap bmp = loader.getBitmap(toWx(e.name));
        ASSERT_TRUE(bmp.IsOk());
        EXPECT_EQ(bmp.GetWidth(), e.width);
        EXPECT_EQ(bmp.GetHeight(), e.height);

        wxImage img = loader.getImage(toWx(e.name));
        ASSERT_TRUE(img.IsOk());
        EXPECT_EQ(img.GetWidth(), e.width);
        EXPECT_EQ(img.GetHeight(), e.height);
        // Without an alpha channel GetAlpha returns null, so these rows must leave the loop body
        // before the pixel count.
        if (!e.alpha)
        {
            EXPECT_FALSE(img.HasAlpha());
            continue;
        }
        // A real picture with transparency: some pixels fully transparent,
        // a fair share (line art included) clearly visible.
        ASSERT_TRUE(img.HasAlpha());
        int clear = 0, solid = 0;
        const int n = e.width * e.height;
        for (int i = 0; i < n; ++i)
        {
            const unsigned char a = img.GetAlpha()[i];
            // Each comparison adds 0 or 1. Alpha values from 1 to 128 count in neither group, so
            // soft edges do not distort the result.
            clear += a == 0;
            solid += a > 128;
        }
        // For a 15 x 15 picture n is 225 and n / 8 is 28, so at least 29 pixels must be clearly
        // visible.
        EXPECT_GT(solid, n / 8);
        EXPECT_GT(clear, 0);
    }
}

// The asked names end in a lower-case l where the table spells a capital L. The loader has to
// accept this spelling and deliver the same picture.
TEST(RessourceLoaderGui, MisspelledCrossToolFindsItsPicture)
{
    CRessourceLoader loader;
    wxImage asked = loader.getImage(wxS("BUTT_CRSEC_CROSS_TOOl"));
    wxImage stored = loader.getImage(wxS("BUTT_CRSEC_CROSS_TOOL"));
    ASSERT_TRUE(asked.IsOk());
    ASSERT_TRUE(stored.IsOk());
    ASSERT_EQ(asked.GetSize(), wxSize(15, 15));
    // GetData holds three bytes of RGB per pixel, 675 bytes here. Alpha is stored apart from it
    // and is not compared.
    EXPECT_EQ(0, memcmp(asked.GetData(), stored.GetData(), 15 * 15 * 3));
    EXPECT_TRUE(loader.getBitmap(wxS("BUTT_CRSEC_LINE_TOOl")).IsOk());
}

TEST(RessourceLoaderGui, UnknownNameGivesEmptyResultsAndNoLogLine)
{
    CRessourceLoader loader;
    // Emptied first, so that the dump at the end shows only what these lookups have written.
    TestLog::instance().clear();
    EXPECT_FALSE(loader.getBitmap(wxS("BUTT_DOES_NOT_EXIST")).IsOk());
    EXPECT_FALSE(loader.getImage(wxS("BUTT_DOES_NOT_EXIST")).IsOk());
    EXPECT_FALSE(loader.getCursor(wxS("MOUSE_DOES_NOT_EXIST")).IsOk());
    EXPECT_FALSE(loader.getBitmap(wxS("")).IsOk());
    EXPECT_TRUE(loader.getIconBundle(wxS("no_logo")).IsEmpty());
    EXPECT_EQ(TestLog::instance().dump(), "");
}

TEST(RessourceLoaderGui, BrokenPngDataGivesEmptyBitmapAndNoLogLine)
{
    CRessourceLoader loader;
    const unsigned char* data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(loader.loadResource(wxS("BUTT_HAND"), &data, &size));
    TestLog::instance().clear();
    // truncated inside the image data, only the signature, garbage, nothing
    EXPECT_FALSE(CRessourceLoader::getBitmapFromMemory(data, size / 2).IsOk());
    // A PNG signature is eight bytes long, so this input starts like a real file but holds no
    // chunk to decode.
    EXPECT_FALSE(CRessourceLoader::getBitmapFromMemory(data, 8).IsOk());
    const unsigned char junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_FALSE(CRessourceLoader::getBitmapFromMemory(junk, sizeof junk).IsOk());
    EXPECT_FALSE(CRessourceLoader::getBitmapFromMemory(nullptr, 0).IsOk());
    // Read before the intact data is decoded, so the log covers just the four failing calls.
    EXPECT_EQ(TestLog::instance().dump(), "");
    // the intact data decodes
    wxBitmap whole = CRessourceLoader::getBitmapFromMemory(data, size);
    ASSERT_TRUE(whole.IsOk());
    EXPECT_EQ(whole.GetSize(), wxSize(15, 15));
}

TEST(RessourceLoaderGui, CanvasCursorsBuildAndApply)
{
    CRessourceLoader loader;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("cursors"));
    frame->Show();
    for (const char* name : {"MOUSE_HAND", "MOUSE_ROT", "MOUSE_WALK"})
    {
        SCOPED_TRACE(name);
        // as the canvases make them: the toolkit's image-to-cursor conversion
        wxCursor fromImage(loader.getImage(toWx(name)));
        EXPECT_TRUE(fromImage.IsOk());
        wxCursor cursor = loader.getCursor(toWx(name));
        ASSERT_TRUE(cursor.IsOk());
        frame->SetCursor(cursor);
        EXPECT_TRUE(frame->GetCursor().IsOk());
    }
    // Top-level windows go through Destroy instead of delete, because events for them may still be
    // pending.
    frame->Destroy();
}

TEST(RessourceLoaderGui, ApplicationIconBundleHoldsThreeSizes)
{
    CRessourceLoader loader;
    wxIconBundle icons = loader.getIconBundle(wxS("aaaa_logo"));
    ASSERT_EQ(icons.GetIconCount(), 3u);
    // FALLBACK_NONE demands the exact size. With a fallback, another size or a system icon could
    // hide a missing one.
    EXPECT_TRUE(icons.GetIcon(wxSize(16, 16), wxIconBundle::FALLBACK_NONE).IsOk());
    EXPECT_TRUE(icons.GetIcon(wxSize(32, 32), wxIconBundle::FALLBACK_NONE).IsOk());
    EXPECT_TRUE(icons.GetIcon(wxSize(48, 48), wxIconBundle::FALLBACK_NONE).IsOk());
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("icon"));
    frame->SetIcons(icons);
    EXPECT_TRUE(frame->GetIcon().IsOk());
    frame->Destroy();
}
