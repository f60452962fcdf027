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

bool COGLTextRenderer::loadFont(const wxString& fontPath, int pixelSize)
{
    release();
    if (!loadGlyphs(fontPath, pixelSize))
        return false;
    return uploadGL();
}

bool COGLTextRenderer::uploadGL()
{
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // Glyph rows may be 1 or 2 bytes wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int c = 0; c < glyphCount; ++c)
    {
        const GlyphBitmap& glyph = m_bitmaps[c];
        COGLTexture& tex = m_textures[c];
        tex.generate();
        tex.upload(glyph.texels.data(), glyph.width, glyph.height, 8, GL_DEPTH_COMPONENT, false);
        tex.setFiltering(1, 3);
        tex.setSamplerParameter(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        tex.setSamplerParameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_quads.size() * sizeof(float)), m_quads.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The bitmaps live on in the textures.
    for (GlyphBitmap& glyph : m_bitmaps)
        std::vector<unsigned char>().swap(glyph.texels);
    return true;
}

void COGLTextRenderer::release()
{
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
    glDepthFunc(GL_ALWAYS);
    glBindVertexArray(m_vao);
    camera->computeProjection(true, pixelFrame);
    camera->computeViewMatrix(true, pixelFrame);
    glUniform1i(shader->GetUniformLocation("gSampler"), 0);
    glUniform4f(shader->GetUniformLocation("vColour"), colour.r, colour.g, colour.b, colour.a);
    const GLint mvpLocation = shader->GetUniformLocation("MVP");
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    if (size == -1)
        size = m_loadedSize;
    const long long loaded = m_loadedSize;
    const float scale = static_cast<float>(size) / static_cast<float>(m_loadedSize);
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
            m_textures[c].bind(0);
            camera->setModelMatrix(static_cast<float>(glyphX), static_cast<float>(lineY), 0.0f, scale);
            const glm::mat4 mvp = camera->projection * camera->view * camera->model;
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, &mvp[0][0]);
            glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(4 * c), 4);
        }
        penX = glyphX + mulDiv(m_advance[c] - m_bearingX[c], size, loaded);
    }
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}
