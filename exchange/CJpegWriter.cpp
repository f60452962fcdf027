#include "exchange/CJpegWriter.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace
{
// The library reports fatal errors through error_exit, which must not
// return: it jumps back to the writer, which then cleans up.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void onError(j_common_ptr info)
{
    ErrorManager* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

void onMessage(j_common_ptr)
{
    // Warnings are not shown to anyone.
}

// Everything between setjmp and the end of compression lives here, with no
// object that has a destructor, so the jump skips nothing.
bool compress(std::FILE* file, int width, int height, const unsigned char* rgb)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.output_message = onMessage;
    if (setjmp(errors.jump))
    {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}
} // namespace

bool CJpegWriter::write(const std::string& path, int width, int height, const unsigned char* rgb)
{
    if (width <= 0 || height <= 0 || width > 65500 || height > 65500 || !rgb)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool compressed = compress(file, width, height, rgb);
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    if (compressed && flushed && closed)
        return true;
    std::remove(path.c_str());
    return false;
}
