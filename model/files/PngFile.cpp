/*
 * Writes a pixel buffer to disk as PNG through libpng, one row at a time. writePNGImage opens the
 * file, creates the libpng structures, sets the jump target and then sends header, title and rows;
 * fillRow brings each source row into the output's layout. A libpng error in the writing stage
 * goes through pngError back to the setjmp, where structures and file are released.
 */
#include "model/files/PngFile.h"
#include "model/WxUtf8.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <png.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace
{
// libpng reports errors through this handler: log the library's text and
// jump back to writePNGImage, which cleans up and answers false.
void pngError(png_structp png, png_const_charp message)
{
    wxLogError(_("PNG error: %s"), toWx(message));
    // libpng requires that its error handler does not return. longjmp runs no destructors, so the
    // logging is a statement of its own, whose temporaries are gone before the jump.
    std::longjmp(png_jmpbuf(png), 1);
}

void pngWarning(png_structp, png_const_charp message)
{
    wxLogWarning(_("PNG warning: %s"), toWx(message));
}

// Fills the output row from one source row (bottom row first in the source).
void fillRow(std::vector<png_byte>& row, const unsigned char* src, size_t width, bool hasAlpha, bool rgbaOut)
{
    // Source and output have the same bytes per pixel here, so the row is copied whole. What
    // remains below is RGBA to RGB, which drops the alpha byte without blending.
    if (!hasAlpha || rgbaOut)
    {
        const size_t bytes = width * (hasAlpha ? 4u : 3u);
        std::copy(src, src + bytes, row.begin());
        return;
    }
    for (size_t x = 0; x < width; ++x)
    {
        row[x * 3 + 0] = src[x * 4 + 0];
        row[x * 3 + 1] = src[x * 4 + 1];
        row[x * 3 + 2] = src[x * 4 + 2];
    }
}
} // namespace

bool writePNGImage(const std::string& path, int width, int height, bool hasAlpha, bool transparent,
                            const unsigned char* pixels, const std::string& title)
{
    // Checked before fopen, since "wb" would already have emptied an existing file.
    if (width < 1 || height < 1 || !pixels)
    {
        wxLogError(_("Cannot write an image of %d x %d pixels."), width, height);
        return false;
    }

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        wxLogError(_("Could not open file %sfor writing."), toWx(path));
        return false;
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
    {
        wxLogError(_("Could not allocate write struct."));
        std::fclose(file);
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        wxLogError(_("Could not allocate info struct."));
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        return false;
    }

    const bool rgbaOut = hasAlpha && transparent;
    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    // Source rows must follow each other without padding: 5 RGB pixels take 15 bytes, not the 16
    // of OpenGL's default pack alignment of 4.
    const size_t srcStride = w * (hasAlpha ? 4u : 3u);
    std::vector<png_byte> row(w * (rgbaOut ? 4u : 3u));
    std::vector<char> titleBuffer(title.begin(), title.end());
    titleBuffer.push_back('\0');
    char titleKey[] = "Title";

    // The vectors are built above this point, so a jump back skips no constructor and they are
    // freed on return. png, info and file are not changed after it, so they keep their values.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }

    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 rgbaOut ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!title.empty())
    {
        png_text text{};
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = titleKey;
        text.text = titleBuffer.data();
        text.text_length = title.size();
        // Set before png_write_info, which writes the title ahead of the pixels.
        png_set_text(png, info, &text, 1);
    }
    png_write_info(png, info);

    // PNG stores the top row first, so the source is read from its last row: with h = 3, y runs 2,
    // 1, 0.
    for (size_t y = h; y-- > 0;)
    {
        fillRow(row, pixels + y * srcStride, w, hasAlpha, rgbaOut);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);

    // fclose flushes what is still buffered, so a full disk may show only here.
    if (std::fclose(file) != 0)
    {
        wxLogError(_("Could not finish writing file %s."), toWx(path));
        return false;
    }
    return true;
}
