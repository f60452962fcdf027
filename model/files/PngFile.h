#pragma once
// Writer of PNG images (rendered views, quick shots).
#include <string>

// Writes width x height pixels (RGBA when hasAlpha, else RGB; bottom row
// first, as OpenGL reads them back) as an upright 8-bit PNG: RGBA when
// hasAlpha and transparent, else RGB. A non-empty title becomes the text
// entry "Title". True when the file was written completely; failures are
// logged at error level.
bool writePNGImage(const std::string& path, int width, int height, bool hasAlpha, bool transparent,
                   const unsigned char* pixels, const std::string& title);
