// Text measuring with the shipped font: the integer rules of scaled
// advances, the own advances of sizes below the loaded one, line feeds, the
// empty text, characters beyond Latin-1, glyph bitmaps and quads.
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
        unsigned c = COGLTextRenderer::glyphCode(ch);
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
        const unsigned c = COGLTextRenderer::glyphCode(ch);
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

TEST(TextMetrics, CharactersBeyondLatin1MeasureAsQuestionMark)
{
    COGLTextRenderer r(nullptr);
    ASSERT_TRUE(r.loadGlyphs(toWx(fontPath()), 32));
    EXPECT_EQ(COGLTextRenderer::glyphCode(wxUniChar(0x20AC)), unsigned('?'));
    EXPECT_EQ(COGLTextRenderer::glyphCode(wxUniChar(0xFC)), 0xFCu);
    int wEuro = 0, wQ = 0, low = 0;
    r.getTextExtent(toWx("\xE2\x82\xAC\xF0\x9F\x98\x80"), wEuro, low, 32); // euro sign, emoji
    r.getTextExtent(wxS("??"), wQ, low, 32);
    EXPECT_EQ(wEuro, wQ);
    int wU = 0;
    r.getTextExtent(toWx("M\xC3\xBChle"), wU, low, 32); // u umlaut
    EXPECT_EQ(wU, expectedWidth(r, toWx("M\xC3\xBChle"), 32));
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
