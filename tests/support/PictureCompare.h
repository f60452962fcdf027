#pragma once
// Pictures that two programs (or two drivers) draw of one scene, compared as
// image-baseline tools compare them: rasterisers may round a triangle's edge
// to the neighbouring pixel and lighting by one step of a colour channel, so
// a pixel that differs counts as moved when a pixel of the other picture
// next to it (or at it) has its colour within the channel tolerance, and as
// wrong otherwise. The pictures are alike when few pixels differ and none
// (or a given few) are wrong. A program drawing the same scene twice is
// compared byte for byte instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

struct PictureTolerance
{
    // Largest difference of a colour channel (0-255) that still matches.
    int channel = 2;
    // Share of all pixels that may differ from the pixel at the same place.
    double differing = 0.01;
    // Pixels that may have no match next to them in the other picture.
    std::size_t wrong = 0;
};

struct PictureDifference
{
    std::size_t differing = 0;
    std::size_t wrong = 0;
    // First wrong pixel (x, y from the lower left, as read back); -1: none.
    int wrongX = -1;
    int wrongY = -1;
};

// Compares two RGBA pictures of width x height pixels (alpha ignored).
inline PictureDifference comparePictures(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                                         int width, int height, int channel)
{
    auto at = [width](int x, int y) { return 4 * (static_cast<std::size_t>(y) * width + x); };
    auto close = [channel](const unsigned char* p, const unsigned char* q) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - q[c]) > channel)
                return false;
        return true;
    };
    // Whether the colour of pixel (x, y) of `from` lies within one pixel of
    // (x, y) in `in`.
    auto matchedNearby = [&](const std::vector<unsigned char>& from, const std::vector<unsigned char>& in, int x,
                             int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < width && ny < height && close(&from[at(x, y)], &in[at(nx, ny)]))
                    return true;
            }
        return false;
    };
    PictureDifference d;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (close(&a[at(x, y)], &b[at(x, y)]))
                continue;
            ++d.differing;
            if (matchedNearby(a, b, x, y) && matchedNearby(b, a, x, y))
                continue;
            if (d.wrong++ == 0)
            {
                d.wrongX = x;
                d.wrongY = y;
            }
        }
    return d;
}

// gtest assertion: EXPECT_TRUE(picturesAlike(a, b, w, h)) tells the counts
// when it fails.
inline ::testing::AssertionResult picturesAlike(const std::vector<unsigned char>& a,
                                                const std::vector<unsigned char>& b, int width, int height,
                                                const PictureTolerance& tolerance = PictureTolerance())
{
    const std::size_t bytes = 4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (a.size() != bytes || b.size() != bytes)
        return ::testing::AssertionFailure() << "pictures of " << a.size() << " and " << b.size()
                                             << " bytes, expected " << bytes;
    const PictureDifference d = comparePictures(a, b, width, height, tolerance.channel);
    const double share = static_cast<double>(d.differing) / (static_cast<double>(width) * height);
    std::ostringstream text;
    text << d.differing << " pixels differ (" << 100.0 * share << " %, at most " << 100.0 * tolerance.differing
         << " %), " << d.wrong << " without a match next to them (at most " << tolerance.wrong << ")";
    if (d.wrong > 0)
        text << ", the first at (" << d.wrongX << ", " << d.wrongY << ")";
    if (share > tolerance.differing || d.wrong > tolerance.wrong)
        return ::testing::AssertionFailure() << text.str();
    return ::testing::AssertionSuccess() << text.str();
}

// Distinct colours among the pixels of an RGBA picture (alpha ignored): a
// lit surface seen at many angles shows many.
inline std::size_t distinctColours(const std::vector<unsigned char>& px)
{
    std::vector<unsigned int> seen;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        seen.push_back(static_cast<unsigned int>(px[i]) << 16 | static_cast<unsigned int>(px[i + 1]) << 8 | px[i + 2]);
    std::sort(seen.begin(), seen.end());
    return static_cast<std::size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
}
