/*
 * Builds the whole image in memory and writes it in one go; a file that was not written or closed
 * properly is removed again.
 */
#include "exchange/CTgaWriter.h"

#include <cstdio>
#include <vector>

bool CTgaWriter::write(const std::string& path, int width, int height, const unsigned char* rgb)
{
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE || !rgb)
        return false;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<unsigned char> bytes(18 + pixels * 3, 0);
    bytes[2] = 2; // uncompressed true colour
    // Sides are stored low byte first: a width of 300 gives 44 and 1. The MAX_SIDE check keeps the
    // high byte within range.
    bytes[12] = static_cast<unsigned char>(width & 0xff);
    bytes[13] = static_cast<unsigned char>(width >> 8);
    bytes[14] = static_cast<unsigned char>(height & 0xff);
    bytes[15] = static_cast<unsigned char>(height >> 8);
    bytes[16] = 24;
    bytes[17] = 0x20;
    for (std::size_t i = 0; i < pixels; ++i)
    {
        bytes[18 + i * 3] = rgb[i * 3 + 2];
        bytes[18 + i * 3 + 1] = rgb[i * 3 + 1];
        bytes[18 + i * 3 + 2] = rgb[i * 3];
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose flushes buffered bytes, so a full disk may show only here.
    const bool closed = std::fclose(file) == 0;
    if (written && closed)
        return true;
    std::remove(path.c_str());
    return false;
}
