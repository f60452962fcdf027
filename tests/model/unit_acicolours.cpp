/*
 * Loads AutoCAD colour tables from semicolon-separated text into CAutoCadColourHandler and checks
 * both directions of lookup: number to RGB, and RGB to the three nearest numbers. Most tables are
 * generated by a helper and written to a temporary file, whose path goes to loadColourMap before
 * any lookup. The cases pin down that a table needs exactly 256 data rows, that malformed content
 * empties the handler while an unopenable path leaves it as it was, and that failed lookups leave
 * the caller's variables alone. The last test reads the real table from the data directory.
 */
#include <gtest/gtest.h>

#include "../support/TempFile.h"

#include "model/CAutoCadColourHandler.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// Rows "i;r;g;b" for the numbers first..last with a recognisable colour.
std::string rows(int first, int last, const char* eol = "\n")
{
    // Red and blue add up to 255 and green steps by 7 modulo 256, so swapped channels or a shifted
    // row show up. Number 200 gives 200;120;55, since 1400 % 256 is 120. Number 256 wraps to the
    // colour of 0.
    std::string s;
    for (int i = first; i <= last; ++i)
        s += std::to_string(i) + ";" + std::to_string(i % 256) + ";" + std::to_string((i * 7) % 256) + ";" +
             std::to_string(255 - i % 256) + eol;
    return s;
}
} // namespace

TEST(AciColours, LoadsExactly256RowsWithCommentsAndBlankLines)
{
    // The second half ends its lines in CR LF, so both line endings have to load within one file.
    TempFile f("# ACI table\n\n" + rows(0, 99) + "   \n# half way # more\n" + rows(100, 255, "\r\n") + "\n");
    CAutoCadColourHandler h;
    ASSERT_TRUE(h.loadColourMap(f.path));
    EXPECT_TRUE(h.isLoaded());
    EXPECT_EQ(h.getTable().size(), 256u);
    int r = -1, g = -1, b = -1;
    ASSERT_TRUE(h.getRGB(200, r, g, b));
    EXPECT_EQ(r, 200);
    EXPECT_EQ(g, (200 * 7) % 256);
    EXPECT_EQ(b, 55);
    ASSERT_TRUE(h.getRGB(0, r, g, b)); // row 0 exists in a 0-255 table
    EXPECT_EQ(b, 255);
}

TEST(AciColours, BadFilesLeaveAnEmptyTable)
{
    const std::string good = rows(0, 255);
    // The damaged rows come last, after 255 good ones, so a loader that stores rows as it reads
    // has plenty to discard. The explicit length 4 keeps the NUL bytes, where a plain literal
    // would end at the first.
    const std::string cases[] = {
        rows(0, 254),                          // one row fewer
        rows(0, 256),                          // one row more
        rows(0, 254) + "255;1;2;3;\n",         // a fourth ";"
        rows(0, 254) + "255;1;2\n",            // too few fields
        rows(0, 254) + "255;x;2;3\n",          // a field without a number
        rows(0, 254) + "255;99999999999;2;3\n", // beyond 32 bits
        "",
        std::string("\0\0\0\0", 4),
    };
    for (const std::string& content : cases)
    {
        // The handler is filled first, so the empty table below proves that the failed load
        // cleared it.
        TempFile ok(good);
        CAutoCadColourHandler h;
        ASSERT_TRUE(h.loadColourMap(ok.path));
        TempFile bad(content);
        // Only the last 40 characters are printed on failure, because that is where the cases
        // differ.
        EXPECT_FALSE(h.loadColourMap(bad.path)) << content.substr(content.size() > 40 ? content.size() - 40 : 0);
        EXPECT_FALSE(h.isLoaded());
        EXPECT_TRUE(h.getTable().empty());
        int r = 7, g = 7, b = 7;
        EXPECT_FALSE(h.getRGB(5, r, g, b));
        EXPECT_EQ(r, 7);
        int best = -1, second = -1, third = -1;
        EXPECT_FALSE(h.findClosestIndices(1, 2, 3, best, second, third));
        EXPECT_EQ(best, -1);
    }

    // A file that cannot be opened keeps what was loaded.
    TempFile ok(good);
    CAutoCadColourHandler h;
    ASSERT_TRUE(h.loadColourMap(ok.path));
    EXPECT_FALSE(h.loadColourMap("/tmp/does/not/exist.csv"));
    EXPECT_TRUE(h.isLoaded());
    EXPECT_EQ(h.getTable().size(), 256u);
}

TEST(AciColours, BlanksAroundNumbersAndTrailingText)
{
    TempFile f(rows(0, 254) + "  255 ;  10 ; 20 ;30  \n");
    CAutoCadColourHandler h;
    ASSERT_TRUE(h.loadColourMap(f.path));
    int r, g, b;
    ASSERT_TRUE(h.getRGB(255, r, g, b));
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
}

TEST(AciColours, LookupInATableNumberedFromOne)
{
    TempFile f(rows(1, 256));
    CAutoCadColourHandler h;
    ASSERT_TRUE(h.loadColourMap(f.path));
    int r = -1, g = -1, b = -1;
    // Lookup goes by the number in the row, not its position: 5 is the fifth row here, and a
    // zero-based position would return red 6.
    ASSERT_TRUE(h.getRGB(5, r, g, b));
    EXPECT_EQ(r, 5);
    EXPECT_EQ(b, 250);
    ASSERT_TRUE(h.getRGB(255, r, g, b));
    EXPECT_EQ(r, 255);
    // No row for 0 and nothing before the table's start; 256 is past the count.
    for (int index : {0, -1, -1000, 256, 100000})
    {
        // Set again for each index, so a write made by any one failed lookup is noticed.
        r = g = b = -5;
        EXPECT_FALSE(h.getRGB(index, r, g, b)) << index;
        EXPECT_EQ(r, -5);
    }
}

TEST(AciColours, NearestNumber)
{
    // (255,0,0) as 1 and (250,10,10) as 2: 2 is nearer to (250,5,5).
    std::string content = "1;255;0;0\n2;250;10;10\n3;250;10;10\n4;0;0;255\n";
    // The filler rows bring the count to the required 256 and also give the green query below its
    // ties.
    for (int i = 5; i <= 256; ++i)
        content += std::to_string(i) + ";0;128;0\n";
    TempFile f(content);
    CAutoCadColourHandler h;
    ASSERT_TRUE(h.loadColourMap(f.path));
    int best = -1, second = -1, third = -1;
    // Number 2 differs by 0, 5 and 5, number 1 by 5, 5 and 5, so 2 wins by summed or by squared
    // differences (10 against 15, 50 against 75).
    ASSERT_TRUE(h.findClosestIndices(250, 5, 5, best, second, third));
    EXPECT_EQ(best, 2);   // ties keep the earlier row (3 has the same colour)
    EXPECT_EQ(second, 3);
    EXPECT_EQ(third, 1);
    ASSERT_TRUE(h.findClosestIndices(0, 0, 250, best, second, third));
    EXPECT_EQ(best, 4);
    ASSERT_TRUE(h.findClosestIndices(0, 120, 0, best, second, third));
    EXPECT_EQ(best, 5);
    EXPECT_EQ(second, 6);
}

TEST(AciColours, ShippedTable)
{
    CAutoCadColourHandler h;
    // The path is relative, so the test has to run from the directory that holds Data.
    ASSERT_TRUE(h.loadColourMap("Data/Graphics/autocad_colour_map.csv"));
    int r, g, b;
    const struct
    {
        int index, r, g, b;
    } known[] = {{1, 255, 0, 0}, {2, 255, 255, 0}, {3, 0, 255, 0}, {4, 0, 255, 255},
                 {5, 0, 0, 255}, {6, 255, 0, 255}, {7, 255, 255, 255}, {8, 128, 128, 128},
                 {9, 192, 192, 192}, {255, 255, 255, 255}};
    for (const auto& k : known)
    {
        ASSERT_TRUE(h.getRGB(k.index, r, g, b)) << k.index;
        EXPECT_EQ(r, k.r) << k.index;
        EXPECT_EQ(g, k.g) << k.index;
        EXPECT_EQ(b, k.b) << k.index;
    }
    // Every real colour number maps back to a number with its own colour,
    // and pure colours to their standard numbers.
    int best, second, third;
    for (int i = 1; i <= 255; ++i)
    {
        ASSERT_TRUE(h.getRGB(i, r, g, b));
        best = second = third = -1;
        ASSERT_TRUE(h.findClosestIndices(r, g, b, best, second, third));
        int br, bg, bb;
        ASSERT_TRUE(h.getRGB(best, br, bg, bb));
        // Colours are compared, packed into one integer each, rather than numbers, because several
        // numbers can share a colour: 7 and 255 are both white, so looking up 255 may rightly
        // return 7.
        EXPECT_EQ(br * 65536 + bg * 256 + bb, r * 65536 + g * 256 + b) << i;
        EXPECT_GE(best, 1) << i;
    }
    h.findClosestIndices(255, 0, 0, best, second, third);
    EXPECT_EQ(best, 1);
    h.findClosestIndices(0, 0, 255, best, second, third);
    EXPECT_EQ(best, 5);
    // Black is a real colour number, never 0 (BYBLOCK).
    h.findClosestIndices(0, 0, 0, best, second, third);
    EXPECT_NE(best, 0);
}
