#pragma once

#include <string>

// Writes RGB pictures as baseline JPEG files (the colour images that the OBJ
// materials name), with the library's default quality.
class CJpegWriter
{
public:
    virtual ~CJpegWriter() = default;

    // width x height pixels, three bytes (red, green, blue) each, the top row
    // first. False when the size is not positive or above 65500, or the file
    // could not be written completely; a partly written file is removed.
    static bool write(const std::string& path, int width, int height, const unsigned char* rgb);
};
