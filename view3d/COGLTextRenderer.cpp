#include "view3d/COGLTextRenderer.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <wx/filefn.h>

namespace
{
int nextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v && p < (1 << 30))
        p <<= 1;
    return p;
}

// FreeType's 26.6 fixed-point values in whole pixels, rounded toward minus
// infinity.
int pixels(FT_Pos v) { return static_cast<int>(v >> 6); }

// Integer a * b / c with a wide intermediate, cut toward zero.
int mulDiv(long long a, long long b, long long c) { return static_cast<int>(a * b / c); }
} // namespace

COGLTextRenderer::COGLTextRenderer(CBasicOpenGLWindow* canvas) : m_canvas(canvas) {}

COGLTextRenderer::~COGLTextRenderer() = default;

wxString COGLTextRenderer::fallbackFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

unsigned int COGLTextRenderer::glyphCode(wxUniChar c)
{
    const wxUint32 v = c.GetValue();
    return v < static_cast<wxUint32>(glyphCount) ? static_cast<unsigned int>(v) : static_cast<unsigned int>('?');
}

bool COGLTextRenderer::loadGlyphs(const wxString& fontPath, int pixelSize)
{
    if (pixelSize < 1 || pixelSize > 1024)
        return false;
    wxString path = fontPath;
    if (!wxFileExists(path) && wxFileExists(fallbackFontPath()))
        path = fallbackFontPath();

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    const wxCharBuffer path8 = path.fn_str();
    if (!path8.data() || FT_New_Face(library, path8.data(), 0, &face) != 0)
    {
        FT_Done_FreeType(library);
        return false;
    }
    if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(pixelSize), static_cast<FT_UInt>(pixelSize)) != 0)
    {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return false;
    }

    m_loadedSize = pixelSize;
    m_lineHeight = 0;
    m_quads.clear();
    m_quads.reserve(glyphCount * 16);
    for (int c = 0; c < glyphCount; ++c)
    {
        GlyphBitmap& glyph = m_bitmaps[c];
        glyph = GlyphBitmap();
        m_advance[c] = m_descent[c] = m_bearingX[c] = m_bearingY[c] = m_glyphWidth[c] = m_glyphHeight[c] = 0;

        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
        const bool ok = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
                        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
        if (ok)
        {
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            const int bw = static_cast<int>(bm.width);
            const int rows = static_cast<int>(bm.rows);
            glyph.width = nextPowerOfTwo(bw);
            glyph.height = nextPowerOfTwo(rows);
            glyph.texels.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
            if (bm.buffer && bm.pixel_mode == FT_PIXEL_MODE_GRAY)
            {
                // Rows lie pitch bytes apart; a negative pitch means the
                // buffer holds the rows bottom-up.
                const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
                for (int j = 0; j < rows; ++j)
                {
                    const int bitmapRow = rows - 1 - j;
                    const int storedRow = bm.pitch < 0 ? rows - 1 - bitmapRow : bitmapRow;
                    const unsigned char* src = bm.buffer + static_cast<size_t>(storedRow) * pitch;
                    std::copy(src, src + bw, glyph.texels.begin() + static_cast<size_t>(j) * glyph.width);
                }
            }
            const FT_Glyph_Metrics& m = slot->metrics;
            m_advance[c] = pixels(slot->advance.x);
            m_bearingX[c] = pixels(m.horiBearingX);
            m_glyphWidth[c] = pixels(m.width);
            m_glyphHeight[c] = pixels(m.height);
            m_descent[c] = pixels(m.height - m.horiBearingY);
            m_bearingY[c] = pixels(m.horiBearingY);
            if (c < 128)
                m_lineHeight = std::max(m_lineHeight, m_glyphHeight[c]);
        }

        const float w = static_cast<float>(glyph.width);
        const float h = static_cast<float>(glyph.height);
        const float d = static_cast<float>(m_descent[c]);
        m_quads.insert(m_quads.end(), {0.0f, h - d, 0.0f, 1.0f, 0.0f, -d, 0.0f, 0.0f, w, h - d, 1.0f, 1.0f, w, -d,
                                       1.0f, 0.0f});
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    m_loaded = true;
    return true;
}

void COGLTextRenderer::getTextExtent(const wxString& text, int& width, int& lowestLine, int size) const
{
    if (!m_loaded || m_loadedSize <= 0)
    {
        width = 0;
        lowestLine = 0;
        return;
    }
    if (size == -1)
        size = m_loadedSize;
    const long long loaded = m_loadedSize;
    const int step = mulDiv(size, m_lineHeight, loaded);
    long long lineOffset = -step;
    long long running = 0;
    long long widest = -999999;
    long long lowest = 999999;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const unsigned int c = glyphCode(*it);
        if (c == 10)
        {
            lineOffset -= step;
            running = 0;
            continue;
        }
        running += mulDiv(size, m_bearingX[c], loaded) + mulDiv(m_advance[c] - m_bearingX[c], size, loaded);
        widest = std::max(widest, running);
        lowest = std::min(lowest, lineOffset);
    }
    width = static_cast<int>(std::clamp<long long>(widest, INT32_MIN, INT32_MAX));
    lowestLine = static_cast<int>(std::clamp<long long>(lowest, INT32_MIN, INT32_MAX));
}
