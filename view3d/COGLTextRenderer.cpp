#include "view3d/COGLTextRenderer.h"

#include <algorithm>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <wx/filefn.h>

#include "model/files/RegularFile.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLCamera.h"
#include "view3d/COGLShader.h"

namespace
{
// Font files of a few megabytes are usual; nothing near this is a font.
constexpr std::size_t kMaxFontBytes = std::size_t(256) << 20;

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
    // The font is read as a regular file (never a FIFO or device, which
    // could block) and handed to FreeType from memory; the bytes live as
    // long as the face.
    std::string fontBytes;
    std::string reason;
    FT_Face face = nullptr;
    if (!RegularFile::read(path.utf8_string(), fontBytes, reason, kMaxFontBytes) ||
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(fontBytes.data()),
                           static_cast<FT_Long>(fontBytes.size()), 0, &face) != 0)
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
        GlyphImage glyph = renderGlyph(face, c, false);
        m_advance[c] = glyph.advance;
        m_bearingX[c] = glyph.bearingX;
        m_glyphWidth[c] = glyph.width;
        m_glyphHeight[c] = glyph.height;
        m_descent[c] = glyph.descent;
        m_bearingY[c] = glyph.bearingY;
        if (c < 128)
            m_lineHeight = std::max(m_lineHeight, m_glyphHeight[c]);
        appendQuad(m_quads, glyph.bitmap, m_descent[c]);
        m_bitmaps[c] = std::move(glyph.bitmap);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // Smaller sizes are rendered from the same font when first drawn.
    m_fontBytes = std::move(fontBytes);
    m_loaded = true;
    return true;
}

COGLTextRenderer::GlyphImage COGLTextRenderer::renderGlyph(void* facePointer, int c, bool light)
{
    const FT_Face face = static_cast<FT_Face>(facePointer);
    GlyphImage out;
    GlyphBitmap& glyph = out.bitmap;
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
    const FT_Int32 flags = light ? FT_LOAD_TARGET_LIGHT : FT_LOAD_DEFAULT;
    if (FT_Load_Glyph(face, index, flags) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return out;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    const int bw = static_cast<int>(bm.width);
    const int rows = static_cast<int>(bm.rows);
    glyph.width = nextPowerOfTwo(bw);
    glyph.height = nextPowerOfTwo(rows);
    glyph.texels.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    if (bm.buffer && bm.pixel_mode == FT_PIXEL_MODE_GRAY)
    {
        // Rows lie pitch bytes apart; a negative pitch means the buffer
        // holds the rows bottom-up.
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
    out.advance = pixels(slot->advance.x);
    out.bearingX = pixels(m.horiBearingX);
    out.width = pixels(m.width);
    out.height = pixels(m.height);
    out.descent = pixels(m.height - m.horiBearingY);
    out.bearingY = pixels(m.horiBearingY);
    return out;
}

void COGLTextRenderer::appendQuad(std::vector<float>& quads, const GlyphBitmap& bitmap, int descent)
{
    const float w = static_cast<float>(bitmap.width);
    const float h = static_cast<float>(bitmap.height);
    const float d = static_cast<float>(descent);
    quads.insert(quads.end(), {0.0f, h - d, 0.0f, 1.0f, 0.0f, -d, 0.0f, 0.0f, w, h - d, 1.0f, 1.0f, w, -d, 1.0f, 0.0f});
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
    const SizedGlyphs* own = glyphsOfSize(size);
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
        running += own ? own->advance[c]
                       : mulDiv(size, m_bearingX[c], loaded) + mulDiv(m_advance[c] - m_bearingX[c], size, loaded);
        widest = std::max(widest, running);
        lowest = std::min(lowest, lineOffset);
    }
    width = static_cast<int>(std::clamp<long long>(widest, INT32_MIN, INT32_MAX));
    lowestLine = static_cast<int>(std::clamp<long long>(lowest, INT32_MIN, INT32_MAX));
}

PixelBox COGLTextRenderer::getTextBox(const wxString& text, int size) const
{
    PixelBox box;
    if (!m_loaded || m_loadedSize <= 0)
        return box;
    if (size == -1)
        size = m_loadedSize;
    const long long loaded = m_loadedSize;
    // A size to the pixel, rounded away from zero.
    auto outwards = [loaded](long long a, long long b) {
        const long long p = a * b;
        return static_cast<int>(p >= 0 ? (p + loaded - 1) / loaded : -((-p + loaded - 1) / loaded));
    };
    const SizedGlyphs* own = glyphsOfSize(size);
    const int step = mulDiv(size, m_lineHeight, loaded);
    long long penX = 0;
    long long lineY = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const unsigned int c = glyphCode(*it);
        if (c == 10)
        {
            lineY -= step;
            penX = 0;
            continue;
        }
        const long long glyphX = penX + mulDiv(size, m_bearingX[c], loaded);
        if (c != 32 && m_glyphWidth[c] > 0)
        {
            const long long drawX = own ? penX + own->bearingX[c] : glyphX;
            const PixelBox ink{static_cast<int>(drawX) - 1,
                               static_cast<int>(lineY) - outwards(size, m_descent[c]) - 1,
                               static_cast<int>(drawX) + outwards(size, m_glyphWidth[c]),
                               static_cast<int>(lineY) + outwards(size, m_bearingY[c])};
            if (box.isEmpty())
                box = ink;
            else
            {
                box.left = std::min(box.left, ink.left);
                box.bottom = std::min(box.bottom, ink.bottom);
                box.right = std::max(box.right, ink.right);
                box.top = std::max(box.top, ink.top);
            }
        }
        penX = own ? penX + own->advance[c] : glyphX + mulDiv(m_advance[c] - m_bearingX[c], size, loaded);
    }
    return box;
}

bool COGLTextRenderer::loadFont(const wxString& fontPath, int pixelSize)
{
    release();
    if (!loadGlyphs(fontPath, pixelSize))
        return false;
    return uploadGL();
}

void COGLTextRenderer::uploadSet(std::array<COGLTexture, glyphCount>& textures, const GlyphBitmap* bitmaps,
                                 const std::vector<float>& quads, GLuint& vao, GLuint& vbo)
{
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Glyph rows may be 1 or 2 bytes wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int c = 0; c < glyphCount; ++c)
    {
        const GlyphBitmap& glyph = bitmaps[c];
        COGLTexture& tex = textures[c];
        tex.generate();
        tex.upload(glyph.texels.data(), glyph.width, glyph.height, 8, GL_DEPTH_COMPONENT, false);
        tex.setFiltering(1, 3);
        tex.setSamplerParameter(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        tex.setSamplerParameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(float)), quads.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

bool COGLTextRenderer::uploadGL()
{
    uploadSet(m_textures, m_bitmaps.data(), m_quads, m_vao, m_vbo);
    // The bitmaps live on in the textures.
    for (GlyphBitmap& glyph : m_bitmaps)
        std::vector<unsigned char>().swap(glyph.texels);
    return true;
}

COGLTextRenderer::SizedGlyphs* COGLTextRenderer::glyphsOfSize(int size) const
{
    if (!m_loaded || size < 1 || size >= m_loadedSize)
        return nullptr;
    auto found = m_sizes.find(size);
    if (found != m_sizes.end())
        return found->second.get();
    // Made once per size; a size that cannot be rendered is remembered as
    // none and drawn by scaling.
    std::unique_ptr<SizedGlyphs>& slot = m_sizes[size];
    FT_Library library = nullptr;
    if (m_fontBytes.empty() || FT_Init_FreeType(&library) != 0)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(m_fontBytes.data()),
                           static_cast<FT_Long>(m_fontBytes.size()), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(size), static_cast<FT_UInt>(size)) != 0)
    {
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
        return nullptr;
    }
    auto glyphs = std::make_unique<SizedGlyphs>();
    glyphs->bitmaps.resize(glyphCount);
    glyphs->quads.reserve(glyphCount * 16);
    for (int c = 0; c < glyphCount; ++c)
    {
        // Light hinting lines small glyphs up with the pixel rows, so a point
        // of about one pixel keeps most of its ink in one pixel.
        GlyphImage glyph = renderGlyph(face, c, true);
        glyphs->advance[c] = glyph.advance;
        glyphs->bearingX[c] = glyph.bearingX;
        appendQuad(glyphs->quads, glyph.bitmap, glyph.descent);
        glyphs->bitmaps[c] = std::move(glyph.bitmap);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    slot = std::move(glyphs);
    return slot.get();
}

void COGLTextRenderer::release()
{
    for (auto& [size, glyphs] : m_sizes)
    {
        if (!glyphs)
            continue;
        for (COGLTexture& tex : glyphs->textures)
            tex.release();
        if (glyphs->vbo != 0)
            glDeleteBuffers(1, &glyphs->vbo);
        if (glyphs->vao != 0)
            glDeleteVertexArrays(1, &glyphs->vao);
    }
    m_sizes.clear();
    for (COGLTexture& tex : m_textures)
        tex.release();
    if (m_vbo != 0)
        glDeleteBuffers(1, &m_vbo);
    if (m_vao != 0)
        glDeleteVertexArrays(1, &m_vao);
    m_vbo = 0;
    m_vao = 0;
    m_loaded = false;
}

void COGLTextRenderer::renderText(COGLCamera* camera, float red, float green, float blue, float alpha,
                                  const wxString& text, int x, int y, int size, bool pixelFrame)
{
    if (!m_canvas)
        return;
    m_canvas->useShader(600);
    drawGlyphs(camera, glm::vec4(red / 255.0f, green / 255.0f, blue / 255.0f, alpha), text, x, y, size, pixelFrame);
    m_canvas->unuseShader(600);
}

void COGLTextRenderer::drawGlyphs(COGLCamera* camera, const glm::vec4& colour, const wxString& text, int x, int y,
                                  int size, bool pixelFrame)
{
    if (!m_loaded || m_vao == 0 || !camera || !m_canvas || m_loadedSize <= 0)
        return;
    COGLShader* shader = m_canvas->getShader(600);
    if (!shader)
        return;
    if (size == -1)
        size = m_loadedSize;
    // Text below the loaded size in the pixel frame takes glyphs of its own
    // size, drawn one to one; all else scales the loaded glyphs.
    SizedGlyphs* own = pixelFrame ? glyphsOfSize(size) : nullptr;
    if (own && own->vao == 0)
    {
        uploadSet(own->textures, own->bitmaps.data(), own->quads, own->vao, own->vbo);
        std::vector<GlyphBitmap>().swap(own->bitmaps);
        std::vector<float>().swap(own->quads);
    }
    glDepthFunc(GL_ALWAYS);
    glBindVertexArray(own ? own->vao : m_vao);
    camera->computeProjection(true, pixelFrame);
    camera->computeViewMatrix(true, pixelFrame);
    glUniform1i(shader->GetUniformLocation("gSampler"), 0);
    glUniform4f(shader->GetUniformLocation("vColour"), colour.r, colour.g, colour.b, colour.a);
    const GLint mvpLocation = shader->GetUniformLocation("MVP");
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const long long loaded = m_loadedSize;
    const float scale = own ? 1.0f : static_cast<float>(size) / static_cast<float>(m_loadedSize);
    long long penX = x;
    long long lineY = y;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const unsigned int c = glyphCode(*it);
        if (c == 10)
        {
            lineY -= mulDiv(size, m_lineHeight, loaded);
            penX = x;
            continue;
        }
        const long long glyphX = penX + mulDiv(size, m_bearingX[c], loaded);
        if (c != 32)
        {
            // A glyph of its own size stands at its own bearing from the pen.
            const long long drawX = own ? penX + own->bearingX[c] : glyphX;
            (own ? own->textures[c] : m_textures[c]).bind(0);
            camera->setModelMatrix(static_cast<float>(drawX), static_cast<float>(lineY), 0.0f, scale);
            const glm::mat4 mvp = camera->projection * camera->view * camera->model;
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, &mvp[0][0]);
            glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(4 * c), 4);
        }
        penX = own ? penX + own->advance[c] : glyphX + mulDiv(m_advance[c] - m_bearingX[c], size, loaded);
    }
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}
