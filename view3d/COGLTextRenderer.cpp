#include "view3d/COGLTextRenderer.h"
#include "view3d/GLBuffers.h"

#include <algorithm>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <wx/filefn.h>

#include "model/files/RegularFile.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLCamera.h"
#include "view3d/COGLShader.h"
#include "model/WxUtf8.h"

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

COGLTextRenderer::~COGLTextRenderer()
{
    // GL objects go in release(), with the context current; the font is
    // closed in any case.
    closeSet(m_main);
    for (auto& entry : m_sizes)
        if (entry.second)
            closeSet(*entry.second);
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

wxString COGLTextRenderer::fallbackFontPath() { return wxS("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }

unsigned int COGLTextRenderer::glyphCode(wxUniChar c)
{
    const wxUint32 v = c.GetValue();
    return v < static_cast<wxUint32>(glyphCount) ? static_cast<unsigned int>(v) : static_cast<unsigned int>('?');
}

void* COGLTextRenderer::openFace(int pixelSize) const
{
    if (!m_library || m_fontBytes.empty())
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(static_cast<FT_Library>(m_library), reinterpret_cast<const FT_Byte*>(m_fontBytes.data()),
                           static_cast<FT_Long>(m_fontBytes.size()), 0, &face) != 0)
        return nullptr;
    if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(pixelSize), static_cast<FT_UInt>(pixelSize)) != 0)
    {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

void COGLTextRenderer::closeSet(GlyphSet& set)
{
    if (set.face)
        FT_Done_Face(static_cast<FT_Face>(set.face));
    set.face = nullptr;
}

bool COGLTextRenderer::loadGlyphs(const wxString& fontPath, int pixelSize)
{
    if (pixelSize < 1 || pixelSize > 1024)
        return false;
    wxString path = fontPath;
    if (!wxFileExists(path) && wxFileExists(fallbackFontPath()))
        path = fallbackFontPath();

    // A renderer loads once; a second load starts from nothing.
    release();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    m_library = library;
    // The font is read as a regular file (never a FIFO or device, which
    // could block) and handed to FreeType from memory; the bytes live as
    // long as the faces.
    std::string reason;
    if (!RegularFile::read(toUtf8(path), m_fontBytes, reason, kMaxFontBytes) ||
        !(m_main.face = openFace(pixelSize)))
    {
        release();
        return false;
    }
    m_loadedSize = pixelSize;
    m_lineHeight = -1;
    m_loaded = true;
    return true;
}

COGLTextRenderer::GlyphImage COGLTextRenderer::renderGlyph(void* facePointer, int c, bool light)
{
    const FT_Face face = static_cast<FT_Face>(facePointer);
    GlyphImage out;
    GlyphBitmap& glyph = out.bitmap;
    if (!face)
        return out;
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

std::array<float, 16> COGLTextRenderer::quadOf(const GlyphImage& glyph)
{
    const float w = static_cast<float>(glyph.bitmap.width);
    const float h = static_cast<float>(glyph.bitmap.height);
    const float d = static_cast<float>(glyph.descent);
    return {0.0f, h - d, 0.0f, 1.0f, 0.0f, -d, 0.0f, 0.0f, w, h - d, 1.0f, 1.0f, w, -d, 1.0f, 0.0f};
}

const COGLTextRenderer::GlyphImage& COGLTextRenderer::glyph(GlyphSet& set, unsigned int c) const
{
    c %= glyphCount;
    if (!set.rendered[c])
    {
        // A glyph FreeType cannot render stays empty, with no metrics.
        set.glyphs[c] = renderGlyph(set.face, static_cast<int>(c), set.lightHinting);
        set.rendered[c] = true;
    }
    return set.glyphs[c];
}

int COGLTextRenderer::getLineHeight() const
{
    if (!m_loaded)
        return 0;
    if (m_lineHeight < 0)
    {
        int tallest = 0;
        for (unsigned int c = 0; c < 128; ++c)
            tallest = std::max(tallest, glyph(m_main, c).height);
        m_lineHeight = tallest;
    }
    return m_lineHeight;
}

int COGLTextRenderer::getGlyphTextureWidth(unsigned int c) const
{
    return c < glyphCount && m_loaded ? glyph(m_main, c).bitmap.width : 0;
}

int COGLTextRenderer::getGlyphTextureHeight(unsigned int c) const
{
    return c < glyphCount && m_loaded ? glyph(m_main, c).bitmap.height : 0;
}

const std::vector<unsigned char>& COGLTextRenderer::getGlyphTexels(unsigned int c) const
{
    if (!m_loaded)
    {
        static const std::vector<unsigned char> none;
        return none;
    }
    return glyph(m_main, c).bitmap.texels;
}

std::array<float, 16> COGLTextRenderer::getGlyphQuad(unsigned int c) const
{
    if (c >= glyphCount || !m_loaded)
        return {};
    return quadOf(glyph(m_main, c));
}

int COGLTextRenderer::getRenderedGlyphCount() const
{
    return static_cast<int>(std::count(m_main.rendered.begin(), m_main.rendered.end(), true));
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
    GlyphSet* own = glyphsOfSize(size);
    const int step = mulDiv(size, getLineHeight(), loaded);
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
        if (own)
            running += glyph(*own, c).advance;
        else
        {
            const GlyphImage& g = glyph(m_main, c);
            running += mulDiv(size, g.bearingX, loaded) + mulDiv(g.advance - g.bearingX, size, loaded);
        }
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
    GlyphSet* own = glyphsOfSize(size);
    const int step = mulDiv(size, getLineHeight(), loaded);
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
        const GlyphImage& g = glyph(m_main, c);
        const long long glyphX = penX + mulDiv(size, g.bearingX, loaded);
        if (c != 32 && g.width > 0)
        {
            const long long drawX = own ? penX + glyph(*own, c).bearingX : glyphX;
            const PixelBox ink{static_cast<int>(drawX) - 1, static_cast<int>(lineY) - outwards(size, g.descent) - 1,
                               static_cast<int>(drawX) + outwards(size, g.width),
                               static_cast<int>(lineY) + outwards(size, g.bearingY)};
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
        penX = own ? penX + glyph(*own, c).advance : glyphX + mulDiv(g.advance - g.bearingX, size, loaded);
    }
    return box;
}

bool COGLTextRenderer::loadFont(const wxString& fontPath, int pixelSize)
{
    // The glyphs' textures and quads are made as the glyphs are drawn.
    return loadGlyphs(fontPath, pixelSize);
}

void COGLTextRenderer::uploadGlyph(GlyphSet& set, unsigned int c)
{
    if (set.vao == 0)
    {
        // Room for the quads of all glyphs; each is written when its glyph
        // is first drawn.
        glGenVertexArrays(1, &set.vao);
        glGenBuffers(1, &set.buffers[0]);
        glBindVertexArray(set.vao);
        glBindBuffer(GL_ARRAY_BUFFER, set.buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(glyphCount * 16 * sizeof(float)), nullptr,
                     GL_STATIC_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
        glEnableVertexAttribArray(1);
    }
    if (set.uploaded[c])
        return;
    set.uploaded[c] = true;
    GlyphImage& g = set.glyphs[c];
    COGLTexture& tex = set.textures[c];
    // Glyph rows may be 1 or 2 bytes wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    tex.generate();
    tex.upload(g.bitmap.texels.data(), g.bitmap.width, g.bitmap.height, 8, GL_DEPTH_COMPONENT, false);
    tex.setFiltering(1, 3);
    tex.setSamplerParameter(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    tex.setSamplerParameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const std::array<float, 16> quad = quadOf(g);
    glBindBuffer(GL_ARRAY_BUFFER, set.buffers[0]);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(c * sizeof(quad)), sizeof(quad), quad.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The bitmap lives on in the texture.
    std::vector<unsigned char>().swap(g.bitmap.texels);
}

COGLTextRenderer::GlyphSet* COGLTextRenderer::glyphsOfSize(int size) const
{
    if (!m_loaded || size < 1 || size >= m_loadedSize)
        return nullptr;
    auto found = m_sizes.find(size);
    if (found != m_sizes.end())
        return found->second.get();
    // Opened once per size; a size that cannot be opened is remembered as
    // none and drawn by scaling.
    std::unique_ptr<GlyphSet>& slot = m_sizes[size];
    void* face = openFace(size);
    if (!face)
        return nullptr;
    slot = std::make_unique<GlyphSet>();
    slot->face = face;
    // Light hinting lines small glyphs up with the pixel rows, so a point of
    // about one pixel keeps most of its ink in one pixel.
    slot->lightHinting = true;
    return slot.get();
}

void COGLTextRenderer::releaseGL(GlyphSet& set)
{
    for (COGLTexture& tex : set.textures)
        tex.release();
    deleteVertexArray(set.vao, set.buffers);
    set.uploaded.fill(false);
}

void COGLTextRenderer::release()
{
    for (auto& entry : m_sizes)
    {
        if (!entry.second)
            continue;
        releaseGL(*entry.second);
        closeSet(*entry.second);
    }
    m_sizes.clear();
    releaseGL(m_main);
    closeSet(m_main);
    m_main.rendered.fill(false);
    m_main.glyphs = {};
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
    m_library = nullptr;
    std::string().swap(m_fontBytes);
    m_lineHeight = -1;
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
    if (!m_loaded || !camera || !m_canvas || m_loadedSize <= 0)
        return;
    COGLShader* shader = m_canvas->getShader(600);
    if (!shader)
        return;
    if (size == -1)
        size = m_loadedSize;
    // Text below the loaded size in the pixel frame takes glyphs of its own
    // size, drawn one to one; all else scales the loaded glyphs.
    GlyphSet* own = pixelFrame ? glyphsOfSize(size) : nullptr;
    GlyphSet& set = own ? *own : m_main;
    glDepthFunc(GL_ALWAYS);
    camera->computeProjection(true, pixelFrame);
    camera->computeViewMatrix(true, pixelFrame);
    glUniform1i(shader->GetUniformLocation(wxS("gSampler")), 0);
    glUniform4f(shader->GetUniformLocation(wxS("vColour")), colour.r, colour.g, colour.b, colour.a);
    const GLint mvpLocation = shader->GetUniformLocation(wxS("MVP"));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const long long loaded = m_loadedSize;
    const float scale = own ? 1.0f : static_cast<float>(size) / static_cast<float>(m_loadedSize);
    long long penX = x;
    long long lineY = y;
    bool bound = false;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const unsigned int c = glyphCode(*it);
        if (c == 10)
        {
            lineY -= mulDiv(size, getLineHeight(), loaded);
            penX = x;
            continue;
        }
        // A glyph of its own size stands at its own bearing from the pen and
        // moves it by its own advance; a loaded glyph is scaled, its bearing
        // and the rest of its advance each cut to whole pixels.
        const GlyphImage& g = glyph(set, c);
        const long long drawX = own ? penX + g.bearingX : penX + mulDiv(size, g.bearingX, loaded);
        if (c != 32)
        {
            // Made on its first drawing: texture and quad.
            uploadGlyph(set, c);
            if (!bound)
            {
                glBindVertexArray(set.vao);
                bound = true;
            }
            set.textures[c].bind(0);
            camera->setModelMatrix(static_cast<float>(drawX), static_cast<float>(lineY), 0.0f, scale);
            const glm::mat4 mvp = camera->projection * camera->view * camera->model;
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, &mvp[0][0]);
            glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(4 * c), 4);
        }
        penX = own ? penX + g.advance : drawX + mulDiv(g.advance - g.bearingX, size, loaded);
    }
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}
