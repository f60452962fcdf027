// The picture comparison of the drawing tests: edges moved by a pixel and
// colours off by a rounding step are alike; a patch in another colour, a
// missing line and too many moved pixels are not.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/PictureCompare.h"

namespace
{
const int W = 16;
const int H = 12;

struct Picture
{
    std::vector<unsigned char> px = std::vector<unsigned char>(4 * W * H, 0);
    void set(int x, int y, unsigned char r, unsigned char g, unsigned char b)
    {
        unsigned char* p = &px[4 * (y * W + x)];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = 255;
    }
    // A grey rectangle [x0, x1) x [y0, y1) on black.
    static Picture box(int x0, int x1, int y0, int y1, unsigned char grey = 150)
    {
        Picture p;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                p.set(x, y, grey, grey, grey);
        return p;
    }
};
} // namespace

TEST(PictureCompare, EdgesMovedByAPixelAndRoundingStepsAreAlike)
{
    const Picture reference = Picture::box(3, 10, 2, 9);

    const Picture same = reference;
    EXPECT_TRUE(picturesAlike(reference.px, same.px, W, H));
    EXPECT_EQ(comparePictures(reference.px, same.px, W, H, 0).differing, 0u);

    // The right edge one pixel further: 7 pixels differ, each next to its
    // colour in the other picture.
    const Picture wider = Picture::box(3, 11, 2, 9);
    const PictureDifference moved = comparePictures(reference.px, wider.px, W, H, 2);
    EXPECT_EQ(moved.differing, 7u);
    EXPECT_EQ(moved.wrong, 0u);
    EXPECT_TRUE(picturesAlike(reference.px, wider.px, W, H, PictureTolerance{2, 0.05, 0}));
    // ... unless the share of differing pixels is held lower.
    EXPECT_FALSE(picturesAlike(reference.px, wider.px, W, H, PictureTolerance{2, 0.01, 0}));

    // Lighting one step brighter everywhere: within the channel tolerance.
    const Picture brighter = Picture::box(3, 10, 2, 9, 152);
    EXPECT_TRUE(picturesAlike(reference.px, brighter.px, W, H));
    EXPECT_FALSE(picturesAlike(reference.px, brighter.px, W, H, PictureTolerance{1, 0.01, 0}));
}

TEST(PictureCompare, WrongColoursAndMissingLinesAreNotAlike)
{
    const Picture reference = Picture::box(3, 10, 2, 9);

    // A 3 x 3 patch of a colour the reference has nowhere: every pixel of
    // it is wrong, its rim as much as its centre.
    Picture patched = reference;
    for (int y = 4; y < 7; ++y)
        for (int x = 5; x < 8; ++x)
            patched.set(x, y, 150, 90, 40);
    const PictureDifference patch = comparePictures(reference.px, patched.px, W, H, 2);
    EXPECT_EQ(patch.differing, 9u);
    EXPECT_EQ(patch.wrong, 9u);
    EXPECT_EQ(patch.wrongX, 5);
    EXPECT_EQ(patch.wrongY, 4);

    EXPECT_FALSE(picturesAlike(reference.px, patched.px, W, H, PictureTolerance{2, 0.1, 0}));

    // A one-pixel line across the picture that the other lacks: every one
    // of its pixels is wrong, though each is only one pixel wide.
    Picture line = reference;
    for (int x = 0; x < W; ++x)
        line.set(x, 10, 255, 255, 0);
    EXPECT_EQ(comparePictures(reference.px, line.px, W, H, 2).wrong, static_cast<std::size_t>(W));
    EXPECT_FALSE(picturesAlike(reference.px, line.px, W, H, PictureTolerance{2, 0.2, 0}));

    EXPECT_FALSE(picturesAlike(reference.px, std::vector<unsigned char>(4 * W), W, H));
}
