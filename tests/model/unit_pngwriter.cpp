// The PNG writer: upright rows, RGB or RGBA output, the "Title" text entry,
// and failures answered false with a logged reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <png.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "../support/TestLog.h"
#include "model/files/PngFile.h"
#include "model/files/RegularFile.h"
#include "../support/ScratchDir.h"
#include "model/WxUtf8.h"

namespace
{
struct Decoded
{
    // Set only after the whole file has been read, so an open failure or a libpng error leaves it
    // false.
    bool ok = false;
    // PNG's greyscale colour type is 0, so -1 is the start value that no decoded file can produce.
    int width = 0, height = 0, colourType = -1, bitDepth = 0;
    std::vector<std::vector<unsigned char>> rows;  // top row first
    std::vector<std::pair<std::string, std::string>> texts;
};

// Reads the file back with libpng itself and requests no transformations, so the rows hold the
// samples as stored. The caller must check ok before indexing rows, which may be empty.
Decoded decode(const std::string& path)
{
    Decoded d;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return d;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a read error by jumping back here, where the structs and the file are
    // released.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return d;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    d.width = static_cast<int>(png_get_image_width(png, info));
    d.height = static_cast<int>(png_get_image_height(png, info));
    d.colourType = png_get_color_type(png, info);
    d.bitDepth = png_get_bit_depth(png, info);
    // Bytes in one unpadded row: at 8 bits, a width of 2 gives 6 for RGB and 8 for RGBA.
    const size_t rowBytes = png_get_rowbytes(png, info);
    d.rows.assign(static_cast<size_t>(d.height), std::vector<unsigned char>(rowBytes));
    for (auto& r : d.rows)
        png_read_row(png, r.data(), nullptr);
    // Text chunks may also follow the image data, so the texts are fetched only after reading to
    // the end.
    png_read_end(png, info);
    png_textp text = nullptr;
    int n = png_get_text(png, info, &text, nullptr);
    for (int i = 0; i < n; ++i)
        d.texts.emplace_back(text[i].key, std::string(text[i].text, text[i].text_length));
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    d.ok = true;
    return d;
}

std::string tempPath(const char* name)
{
    return test_scratch::path(name);
}

// 2 x 2 RGBA, bottom row first: bottom row red, green; top row blue, white.
const std::vector<unsigned char> kRgba = {255, 0, 0, 10,   0, 255, 0, 20,
                                          0, 0, 255, 30,   255, 255, 255, 40};
} // namespace

TEST(PngWriter, RgbaSourceGivesUprightRgbOrRgbaWithTitle)
{
    struct Case
    {
        bool transparent;
        int colourType;
        size_t bpp;
    };
    for (const Case& c : {Case{false, PNG_COLOR_TYPE_RGB, 3}, Case{true, PNG_COLOR_TYPE_RGBA, 4}})
    {
        SCOPED_TRACE(c.transparent);
        const std::string path = tempPath(c.transparent ? "rgba.png" : "rgb.png");
        // The source has alpha in both cases; only the transparent flag decides whether the file
        // keeps it.
        ASSERT_TRUE(writePNGImage(path, 2, 2, true, c.transparent, kRgba.data(), "Title text"));
        Decoded d = decode(path);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, 2);
        EXPECT_EQ(d.height, 2);
        EXPECT_EQ(d.bitDepth, 8);
        EXPECT_EQ(d.colourType, c.colourType);
        // Top row of the file is the last source row: blue, white.
        std::vector<unsigned char> top = {0, 0, 255, 255, 255, 255};
        // Without transparency the alpha byte is dropped and the colours are not blended: red 255,
        // 0, 0 with alpha 10 is expected as plain 255, 0, 0.
        std::vector<unsigned char> bottom = {255, 0, 0, 0, 255, 0};
        if (c.transparent)
        {
            top = {0, 0, 255, 30, 255, 255, 255, 40};
            bottom = {255, 0, 0, 10, 0, 255, 0, 20};
        }
        // Comparing vectors also checks the row length, 6 or 8 bytes.
        EXPECT_EQ(d.rows[0], top);
        EXPECT_EQ(d.rows[1], bottom);
        // Must stop the test on failure, since the next lines index the first entry.
        ASSERT_EQ(d.texts.size(), 1u);
        EXPECT_EQ(d.texts[0].first, "Title");
        EXPECT_EQ(d.texts[0].second, "Title text");
        std::remove(path.c_str());
    }
}

TEST(PngWriter, RgbSourceStaysRgbAndEmptyTitleWritesNoText)
{
    // 3 x 1 RGB: rows of 9 bytes, no padding.
    const std::vector<unsigned char> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::string path = tempPath("rgbsrc.png");
    // Transparency is requested, but a source without alpha has none to write, so RGB is expected.
    ASSERT_TRUE(writePNGImage(path, 3, 1, false, true, rgb.data(), ""));
    Decoded d = decode(path);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.colourType, PNG_COLOR_TYPE_RGB);
    // Rows padded to multiples of four would take 12 bytes here instead of 9.
    EXPECT_EQ(d.rows[0], rgb);
    EXPECT_TRUE(d.texts.empty());
    std::remove(path.c_str());
}

TEST(PngWriter, FailuresAnswerFalseAndLog)
{
    TestLog& log = TestLog::instance();

    // A directory where the file should be: cannot be opened for writing.
    const wxString dir = toWx(test_scratch::path("png_dir"));
    wxMkdir(dir);
    const std::string dirPath = toUtf8(dir);
    // The log is shared, so it is emptied before each attempt; a match can then only come from
    // that attempt.
    log.clear();
    EXPECT_FALSE(writePNGImage(dirPath, 2, 2, true, false, kRgba.data(), "x"));
    EXPECT_TRUE(log.contains("Could not open file " + dirPath + "for writing.")) << log.dump();

    const std::string missing = tempPath("no_such_folder/image.png");
    log.clear();
    // The parent folder does not exist, and the logged reason must name the full path.
    EXPECT_FALSE(writePNGImage(missing, 2, 2, true, false, kRgba.data(), ""));
    EXPECT_TRUE(log.contains(missing)) << log.dump();

    // Sizes below 1 are refused before anything is written.
    for (auto wh : {std::pair<int, int>{0, 2}, {2, 0}, {-1, 5}})
    {
        // All three rounds use the same path, so a file left by one would also fail the later
        // ones.
        const std::string path = tempPath("zero.png");
        log.clear();
        EXPECT_FALSE(writePNGImage(path, wh.first, wh.second, true, false, kRgba.data(), ""));
        EXPECT_GE(log.errorCount(), 1u);
        EXPECT_FALSE(RegularFile::exists(path));
    }
    // This removes only an empty directory, so it comes after the attempts that must leave nothing
    // inside.
    wxRmdir(dir);
}
