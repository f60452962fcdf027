#pragma once

#include <string>

// Writes uncompressed 24-bit true-colour TGA images (the texture beside an
// IDTF scene): an 18-byte header with the image descriptor 0x20 (first row
// on top), then blue, green, red bytes per pixel, no colour map, no footer.
class CTgaWriter
{
public:
    static constexpr int MAX_SIDE = 65535;

    virtual ~CTgaWriter() = default;

    // width x height pixels, three bytes (red, green, blue) each, the top row
    // first. False (nothing written) when a side is not between 1 and
    // MAX_SIDE, and when the file could not be written completely.
    static bool write(const std::string& path, int width, int height, const unsigned char* rgb);
};
