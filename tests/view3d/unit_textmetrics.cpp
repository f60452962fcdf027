// Text measuring with the shipped font: the integer rules of scaled
// advances, the own advances of sizes below the loaded one, line feeds, the
// empty text, characters of any script (from the shipped font, an installed
// one, or the missing-glyph box), glyph bitmaps and quads, and the bound on
// what a text of very many characters keeps.
#include <gtest/gtest.h>

#include <wx/filename.h>

#include "view3d/COGLTextRenderer.h"
#include "model/WxUtf8.h"

namespace
{
const char* fontPath() { return "Data/Graphics/Fonts/Carlito-Regular.ttf"; }

// The width rule written out: for each character the scaled bearing and the
// scaled rest of the advance, each cut toward zero on its own.
int expectedWidth(const COGLTextRenderer& r, const wxString& line, int size)
{
    int w = 0;
    const int loaded = r.getLoadedSize();
    for (wxUniChar ch : line)
    {
        const char32_t c = ch.GetValue();
        w += size * r.getBearingX(c) / loaded + (r.getAdvance(c) - r.getBearingX(c)) * size / loaded;
    }
    return w;
}
} // namespace

TEST(TextMetrics, LoadsShippedFont)
{
    ASSERT_TRUE(wxFileName::FileExists(toWx(fontPath())));
    COGLTextRenderer r(nullptr);
    ASSERT_TRUE(r.loadGlyphs(toWx(fontPath()), 32));
    EXPECT_TRUE(r.isLoaded());
    EXPECT_EQ(r.getLoadedSize(), 32);
    EXPECT_GT(r.getLineHeight(), 20);
    EXPECT_LT(r.getLineHeight(), 40);
    EXPECT_GT(r.getAdvance('M'), r.getAdvance('i'));
    EXPECT_EQ(r.getGlyphTextureWidth(' '), 1);
    // Latin-1 glyphs are rendered too.
    EXPECT_GT(r.getAdvance(0xE4), 0); // a umlaut
}

TEST(TextMetrics, GlyphsAreRenderedWhenFirstNeeded)
{
    // Loading opens the font and renders nothing; measuring a text renders
    // its characters and those that give the line height (0 to 127), once.
    COGLTextRenderer r(nullptr);
    ASSERT_TRUE(r.loadGlyphs(toWx(fontPath()), 32));
    EXPECT_EQ(r.getRenderedGlyphCount(), 0);
    EXPECT_GT(r.getAdvance('x'), 0);
    EXPECT_EQ(r.getRenderedGlyphCount(), 1);
    EXPECT_GT(r.getAdvance(0xE4), 0);
    EXPECT_EQ(r.getRenderedGlyphCount(), 2);
    const int lineHeight = r.getLineHeight();
    EXPECT_EQ(r.getRenderedGlyphCount(), 129);
    int w = 0, low = 0;
    r.getTextExtent(toWx("xy\xC3\xA4"), w, low, 32);
    EXPECT_EQ(r.getRenderedGlyphCount(), 129);
    EXPECT_EQ(low, -lineHeight);
    // The same glyphs rendered all at once measure the same.
    COGLTextRenderer all(nullptr);
    ASSERT_TRUE(all.loadGlyphs(toWx(fontPath()), 32));
    for (unsigned c = 0; c < 256; ++c)
        all.getGlyphTexels(c);
    int wAll = 0, lowAll = 0;
    all.getTextExtent(toWx("xy\xC3\xA4"), wAll, lowAll, 32);
    EXPECT_EQ(w, wAll);
    EXPECT_EQ(low, lowAll);
    // A second load starts afresh.
    ASSERT_TRUE(r.loadGlyphs(toWx(fontPath()), 16));
    EXPECT_EQ(r.getRenderedGlyphCount(), 0);
    EXPECT_EQ(r.getLoadedSize(), 16);
}

TEST(TextMetrics, ExtentFollowsIntegerRules)
{
    COGLTextRenderer r(nullptr);
    ASSERT_TRUE(r.loadGlyphs(toWx(fontPath()), 32));
    const int step48 = 48 * r.getLineHeight() / 32;
    // At the loaded size and above, the loaded glyphs' advances scaled.
    struct Case
    {
        wxString text;
        int size;
        int width;
        int lowest;
    };
    const Case cases[] = {
        {wxS("12.50"), 48, expectedWidth(r, wxS("12.50"), 48), -step48},
        {wxS("12.50"), -1, expectedWidth(r, wxS("12.50"), 32), -r.getLineHeight()},
        {wxS("ab\nlonger line"), 48, expectedWidth(r, wxS("longer line"), 48), -2 * step48},
        {wxS("wide line\nx"), 48, expectedWidth(r, wxS("wide line"), 48), -2 * step48},
        {wxS("end\n"), 48, expectedWidth(r, wxS("end"), 48), -step48},
    };
    for (const Case& c : cases)
    {
        int w = 0, low = 0;
        r.getTextExtent(c.text, w, low, c.size);
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(low, c.lowest) << c.text;
    }
    // Below it, each character takes the whole-pixel advance of its own
    // size: a line is as wide as its characters one by one, at least as wide
    // as the scaled advances (which, each cut, crowded the characters), and
    // within a pixel a character of half the loaded width; lines still step
    // by the scaled line height.
    for (int size : {16, 10})
    {
        SCOPED_TRACE(size);
        int w = 0, low = 0, sum = 0;
        for (wxUniChar ch : wxString(wxS("12.50")))
        {
            r.getTextExtent(wxString(ch), w, low, size);
            EXPECT_GT(w, 0);
            sum += w;
        }
        r.getTextExtent(wxS("12.50"), w, low, size);
        EXPECT_EQ(w, sum);
        EXPECT_GE(w, expectedWidth(r, wxS("12.50"), size));
        EXPECT_EQ(low, -(size * r.getLineHeight() / 32));
        r.getTextExtent(wxS("ab\nlonger line"), w, low, size);
        EXPECT_EQ(low, -2 * (size * r.getLineHeight() / 32));
    }
    int w32 = 0, w16 = 0, low = 0;
    r.getTextExtent(wxS("12.50"), w32, low, 32);
    r.getTextExtent(wxS("12.50"), w16, low, 16);
    EXPECT_NEAR(w16, w32 / 2, 5);
}

// The box a text's ink covers, at the loaded size where the glyph bitmaps
// are at hand: every inked texel of every glyph, placed as drawing places
// it, lies inside; a second line moves the bottom down by a line step.
TEST(TextMetrics, TextBoxHoldsTheInkOfEveryGlyph)
{
    COGLTextRenderer r(nullptr);
    EXPECT_TRUE(r.getTextBox(wxS("anything"), 16).isEmpty()) << "no font";
    ASSERT_TRUE(r.loadGlyphs(toWx(fontPath()), 32));
    EXPECT_TRUE(r.getTextBox(wxS(""), 32).isEmpty());
    EXPECT_TRUE(r.getTextBox(wxS("   "), 32).isEmpty());
    const wxString text = wxS("Ag-1_0.|W");
    const PixelBox box = r.getTextBox(text, 32);
    ASSERT_FALSE(box.isEmpty());
    int penX = 0, inked = 0;
    for (wxUniChar ch : text)
    {
        const char32_t c = ch.GetValue();
        const int x0 = penX + r.getBearingX(c);
        const int w = r.getGlyphTextureWidth(c);
        const std::vector<unsigned char>& texels = r.getGlyphTexels(c);
        for (int j = 0; j < r.getGlyphTextureHeight(c); ++j)
            for (int i = 0; i < w; ++i)
                if (texels[static_cast<size_t>(j) * w + i] > 0)
                {
                    ++inked;
                    const int x = x0 + i, y = j - r.getDescent(c);
                    EXPECT_TRUE(x >= box.left && x <= box.right && y >= box.bottom && y <= box.top)
                        << "'" << static_cast<char>(c) << "' texel at " << x << "," << y;
                }
        penX += r.getAdvance(c);
    }
    EXPECT_GT(inked, 100);
    // Not much more than the ink: "W" ends near the pen, "g" and "_" reach
    // below the base line, "|" and "A" a cap height above it.
    int width = 0, low = 0;
    r.getTextExtent(text, width, low, 32);
    EXPECT_LE(box.right, width + 2);
    EXPECT_LT(box.bottom, -2);
    EXPECT_GT(box.top, 15);
    EXPECT_LT(box.top, 32);
    const PixelBox two = r.getTextBox(text + wxS("\n") + text, 32);
    EXPECT_EQ(two.top, box.top);
    EXPECT_EQ(two.bottom, box.bottom + low);
    // Smaller sizes scale the box.
    const PixelBox small = r.getTextBox(text, 10);
    EXPECT_NEAR(small.top, box.top * 10 / 32, 2);
    EXPECT_NEAR(small.right, box.right * 10 / 32, 3);
}

TEST(TextMetrics, EmptyTextAndNoFont)
{
    COGLTextRenderer r(nullptr);
    int w = 5, low = 5;
    r.getTextExtent(wxS("anything"), w, low, 16); // no font: empty extent, no division
    EXPECT_EQ(w, 0);
    EXPECT_EQ(low, 0);
    ASSERT_TRUE(r.loadGlyphs(toWx(fontPath()), 32));
    r.getTextExtent(wxS(""), w, low, 16);
    EXPECT_EQ(w, -999999);
    EXPECT_EQ(low, 999999);
}

// Every character is measured and drawn with a glyph of its own: Greek and
// Cyrillic from the shipped font, ideographs from an installed font that has
// them, and a code point no font has as the shipped font's missing-glyph
// box, never as "?".
TEST(TextMetrics, CharactersOfEveryScriptHaveGlyphsOfTheirOwn)
{
    COGLTextRenderer r(nullptr);
    ASSERT_TRUE(r.loadGlyphs(toWx(fontPath()), 32));
    using Source = COGLTextRenderer::GlyphSource;
    const std::vector<unsigned char> question = r.getGlyphTexels('?');
    struct Case
    {
        char32_t c;
        Source source;
    };
    const Case cases[] = {
        {0x39F, Source::LoadedFont},  // Greek capital omicron
        {0x3A3, Source::LoadedFont},  // Greek capital sigma
        {0x3C2, Source::LoadedFont},  // Greek final sigma
        {0x416, Source::LoadedFont},  // Cyrillic zhe
        {0x20AC, Source::LoadedFont}, // euro sign
        {0x5317, Source::Fallback},   // "north", as in Beijing
        {0x4EAC, Source::Fallback},   // "capital"
        {0x10FFFD, Source::Missing},  // private use: no font has it
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::to_string(static_cast<unsigned long>(k.c)));
        const Source source = r.getGlyphSource(k.c);
        // 0: the shipped font, 1: an installed one, 2: the missing-glyph box.
        EXPECT_EQ(static_cast<int>(source), static_cast<int>(k.source)) << (k.source == Source::Fallback
                                            ? "no installed font draws CJK ideographs (fonts-wqy-microhei)"
                                            : "");
        EXPECT_EQ(r.getGlyphFontFile(k.c).empty(), source != Source::Fallback);
        if (source == Source::Fallback)
        {
            EXPECT_TRUE(wxFileName::FileExists(toWx(r.getGlyphFontFile(k.c))));
        }
        EXPECT_GT(r.getAdvance(k.c), 0);
        const std::vector<unsigned char>& texels = r.getGlyphTexels(k.c);
        int ink = 0;
        for (unsigned char t : texels)
            ink += t > 128;
        EXPECT_GT(ink, 20);
        EXPECT_TRUE(texels != question) << "drawn as \"?\"";
    }
    // Two ideographs are two pictures; two code points no font has are the
    // one box.
    const std::vector<unsigned char> north = r.getGlyphTexels(0x5317);
    EXPECT_TRUE(north != r.getGlyphTexels(0x4EAC));
    const std::vector<unsigned char> box = r.getGlyphTexels(0x10FFFD);
    EXPECT_TRUE(box == r.getGlyphTexels(0x10FFFE));

    // A name measures as its own glyphs: "ΟΡΟΣ" is not as wide as "????".
    const wxString greek = toWx("\xCE\x9F\xCE\xA1\xCE\x9F\xCE\xA3");
    int wGreek = 0, wQ = 0, low = 0;
    r.getTextExtent(greek, wGreek, low, 32);
    r.getTextExtent(wxS("????"), wQ, low, 32);
    EXPECT_EQ(wGreek, expectedWidth(r, greek, 32));
    EXPECT_NE(wGreek, wQ);
    const wxString beijing = toWx("\xE5\x8C\x97\xE4\xBA\xAC");
    int wCjk = 0;
    r.getTextExtent(beijing, wCjk, low, 32);
    EXPECT_EQ(wCjk, r.getAdvance(0x5317) + r.getAdvance(0x4EAC));
    // The box holds the ideographs' ink, a second line of them a line step
    // lower.
    const PixelBox one = r.getTextBox(beijing, 32);
    ASSERT_FALSE(one.isEmpty());
    EXPECT_GE(one.right, wCjk - 4);
    const PixelBox two = r.getTextBox(beijing + wxS("\n") + beijing, 32);
    r.getTextExtent(beijing + wxS("\n") + beijing, wCjk, low, 32);
    EXPECT_EQ(two.bottom, one.bottom + low / 2);
    // Lines step by at least their tallest glyph: a capital with two
    // accents stacked above it (Vietnamese) is taller than any of 0 to 127,
    // and the line below it does not run into it.
    const wxString stacked(wxUniChar(0x1EC4));
    const PixelBox accent = r.getTextBox(stacked, 32);
    r.getTextExtent(stacked + wxS("\n") + stacked, wCjk, low, 32);
    EXPECT_LE(low / 2, -(accent.top - accent.bottom - 2)) << "the second line runs into the first";
    // Below the loaded size the glyphs of that size come from the same fonts.
    int small = 0;
    r.getTextExtent(beijing, small, low, 12);
    EXPECT_NEAR(small, (r.getAdvance(0x5317) + r.getAdvance(0x4EAC)) * 12 / 32, 3);
}

// A text of more distinct characters than the renderer keeps (a hostile
// name) is measured whole, and what is kept stays within its bound.
TEST(TextMetrics, AnyNumberOfCharactersKeepsBoundedGlyphs)
{
    COGLTextRenderer r(nullptr);
    ASSERT_TRUE(r.loadGlyphs(toWx(fontPath()), 16));
    wxString many;
    for (char32_t c = 0x4E00; c < 0x4E00 + COGLTextRenderer::kMaxKeptGlyphs + 100; ++c)
        many += wxUniChar(static_cast<wxUint32>(c));
    int width = 0, low = 0;
    r.getTextExtent(many, width, low, 16);
    EXPECT_LE(r.getRenderedGlyphCount(), COGLTextRenderer::kMaxKeptGlyphs);
    long long sum = 0;
    for (wxUniChar ch : many)
        sum += r.getAdvance(ch.GetValue());
    EXPECT_EQ(width, sum);
    EXPECT_LE(r.getRenderedGlyphCount(), COGLTextRenderer::kMaxKeptGlyphs);
}

TEST(TextMetrics, GlyphBitmapSitsBottomLeftInPowerOfTwoTexture)
{
    COGLTextRenderer r(nullptr);
    ASSERT_TRUE(r.loadGlyphs(toWx(fontPath()), 32));
    const unsigned c = 'W'; // a wide glyph whose width is not a multiple of 4
    const int tw = r.getGlyphTextureWidth(c), th = r.getGlyphTextureHeight(c);
    EXPECT_EQ(tw & (tw - 1), 0);
    EXPECT_EQ(th & (th - 1), 0);
    const auto& tex = r.getGlyphTexels(c);
    ASSERT_EQ(tex.size(), size_t(tw) * th);
    // Coverage in the bottom row, nothing in the top row (the texture is
    // taller than the glyph) and nothing in the last column.
    int bottom = 0, topRow = 0, lastCol = 0;
    for (int x = 0; x < tw; ++x)
    {
        bottom += tex[x];
        topRow += tex[size_t(th - 1) * tw + x];
    }
    for (int y = 0; y < th; ++y)
        lastCol += tex[size_t(y) * tw + tw - 1];
    EXPECT_GT(bottom, 0);
    EXPECT_EQ(topRow, 0);
    EXPECT_EQ(lastCol, 0);
    // Quad of 'W': (0, H - d) .. (W, -d).
    const std::array<float, 16> q = r.getGlyphQuad(c);
    EXPECT_FLOAT_EQ(q[1], float(th - r.getDescent(c)));
    EXPECT_FLOAT_EQ(q[5], float(-r.getDescent(c)));
    EXPECT_FLOAT_EQ(q[8], float(tw));
    EXPECT_FLOAT_EQ(q[11], 1.0f);
}

TEST(TextMetrics, BadFontsAreRefused)
{
    COGLTextRenderer r(nullptr);
    const wxString notAFont = toWx(ORVEX_SOURCE_DIR) + wxS("/CMakeLists.txt");
    EXPECT_FALSE(r.loadGlyphs(notAFont, 32));
    EXPECT_FALSE(r.isLoaded());
    EXPECT_FALSE(r.loadGlyphs(toWx(fontPath()), 0));
    EXPECT_FALSE(r.loadGlyphs(toWx(fontPath()), -3));
    // A missing file falls back to the system font when there is one.
    if (wxFileName::FileExists(COGLTextRenderer::fallbackFontPath()))
    {
        EXPECT_TRUE(r.loadGlyphs(wxS("/nonexistent/CALIBRI.ttf"), 16));
    }
}
