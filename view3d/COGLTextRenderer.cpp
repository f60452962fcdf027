#include "view3d/COGLTextRenderer.h"
#include "view3d/GLBuffers.h"

#include <algorithm>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <wx/filefn.h>

#include "model/ObjectName.h"
#include "model/files/RegularFile.h"
#include "view3d/CBasicOpenGLWindow.h"
#include "view3d/COGLCamera.h"
#include "view3d/COGLShader.h"
#include "model/WxUtf8.h"

static_assert(COGLTextRenderer::kMaxGlyphTextures >= static_cast<int>(kMaxObjectNameBytes),
              "a name's glyphs all keep their textures while it is drawn");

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
    // GL objects go in release(), with the context current; the fonts are
    // closed in any case, before the bytes they read go.
    closeSet(m_main);
    for (auto& entry : m_sizes)
        if (entry.second)
            closeSet(*entry.second);
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

wxString COGLTextRenderer::fallbackFontPath() { return wxS("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }

FallbackFonts& COGLTextRenderer::fallbacks() const
{
    if (!m_fallbacks)
        m_fallbacks = std::make_unique<FallbackFonts>();
    return *m_fallbacks;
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

void* COGLTextRenderer::openFallbackFace(int font, int pixelSize) const
{
    const std::string* bytes = m_library ? fallbacks().bytes(font) : nullptr;
    if (!bytes)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(static_cast<FT_Library>(m_library), reinterpret_cast<const FT_Byte*>(bytes->data()),
                           static_cast<FT_Long>(bytes->size()), fallbacks().faceIndex(font), &face) != 0)
    {
        // Not a font FreeType reads: its characters are looked for further on.
        fallbacks().refuse(font);
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(pixelSize), static_cast<FT_UInt>(pixelSize)) != 0)
    {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

void* COGLTextRenderer::faceOf(GlyphSet& set, int font) const
{
    if (font < 0)
        return set.face;
    const size_t k = static_cast<size_t>(font);
    if (k >= set.fallbackFaces.size())
    {
        set.fallbackFaces.resize(k + 1, nullptr);
        set.fallbackTried.resize(k + 1, false);
    }
    if (!set.fallbackTried[k])
    {
        // Opened once per size; a face that cannot be opened stays null.
        set.fallbackTried[k] = true;
        set.fallbackFaces[k] = openFallbackFace(font, set.pixelSize);
    }
    return set.fallbackFaces[k];
}

void COGLTextRenderer::closeSet(GlyphSet& set)
{
    if (set.face)
        FT_Done_Face(static_cast<FT_Face>(set.face));
    set.face = nullptr;
    for (void*& face : set.fallbackFaces)
        if (face)
            FT_Done_Face(static_cast<FT_Face>(face));
    set.fallbackFaces.clear();
    set.fallbackTried.clear();
    set.glyphs.clear();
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
    m_main.pixelSize = pixelSize;
    m_loadedSize = pixelSize;
    m_lineHeight = -1;
    m_loaded = true;
    return true;
}

COGLTextRenderer::GlyphMetrics COGLTextRenderer::loadGlyph(void* facePointer, unsigned int index, bool light,
                                                           GlyphBitmap* bitmap)
{
    const FT_Face face = static_cast<FT_Face>(facePointer);
    GlyphMetrics out;
    if (!face)
        return out;
    const FT_Int32 flags = light ? FT_LOAD_TARGET_LIGHT : FT_LOAD_DEFAULT;
    if (FT_Load_Glyph(face, index, flags) != 0)
        return out;
    const FT_GlyphSlot slot = face->glyph;
    // Rendering leaves the metrics as loading set them.
    const FT_Glyph_Metrics& m = slot->metrics;
    out.advance = pixels(slot->advance.x);
    out.bearingX = pixels(m.horiBearingX);
    out.width = pixels(m.width);
    out.height = pixels(m.height);
    out.descent = pixels(m.height - m.horiBearingY);
    out.bearingY = pixels(m.horiBearingY);
    if (!bitmap || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return out;
    const FT_Bitmap& bm = slot->bitmap;
    const int bw = static_cast<int>(bm.width);
    const int rows = static_cast<int>(bm.rows);
    GlyphBitmap& glyph = *bitmap;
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
    return out;
}

COGLTextRenderer::Quad COGLTextRenderer::quadOf(const GlyphBitmap& bitmap, const GlyphMetrics& metrics)
{
    const float w = static_cast<float>(bitmap.width);
    const float h = static_cast<float>(bitmap.height);
    const float d = static_cast<float>(metrics.descent);
    return {0.0f, h - d, 0.0f, 1.0f, 0.0f, -d, 0.0f, 0.0f, w, h - d, 1.0f, 1.0f, w, -d, 1.0f, 0.0f};
}

COGLTextRenderer::GlyphEntry COGLTextRenderer::glyph(GlyphSet& set, char32_t c) const
{
    const auto found = set.glyphs.find(c);
    if (found != set.glyphs.end())
        return found->second;
    // A text of more distinct characters than are kept starts the set's
    // measurements afresh; they are found again as they are needed.
    if (set.glyphs.size() >= static_cast<size_t>(kMaxKeptGlyphs))
        set.glyphs.clear();
    GlyphEntry entry;
    entry.index = set.face ? FT_Get_Char_Index(static_cast<FT_Face>(set.face), static_cast<FT_ULong>(c)) : 0;
    if (entry.index == 0 && set.face)
    {
        // The first installed font that has the character and opens; a font
        // that cannot be opened at this size leaves the missing-glyph box.
        int previous = -1;
        for (int font = fallbacks().fontFor(c); font >= 0 && font != previous; font = fallbacks().fontFor(c))
        {
            previous = font;
            if (void* face = faceOf(set, font))
            {
                const FT_UInt index = FT_Get_Char_Index(static_cast<FT_Face>(face), static_cast<FT_ULong>(c));
                if (index != 0)
                {
                    entry.font = font;
                    entry.index = index;
                }
                break;
            }
        }
    }
    // A glyph FreeType cannot load stays empty, with no metrics.
    entry.metrics = loadGlyph(faceOf(set, entry.font), entry.index, set.lightHinting, nullptr);
    set.glyphs.emplace(c, entry);
    return entry;
}

COGLTextRenderer::GlyphBitmap COGLTextRenderer::bitmapOf(GlyphSet& set, const GlyphEntry& entry) const
{
    GlyphBitmap bitmap;
    loadGlyph(faceOf(set, entry.font), entry.index, set.lightHinting, &bitmap);
    return bitmap;
}

COGLTextRenderer::GlyphSource COGLTextRenderer::getGlyphSource(char32_t c) const
{
    if (!m_loaded)
        return GlyphSource::Missing;
    const GlyphEntry entry = glyph(m_main, c);
    if (entry.font >= 0)
        return GlyphSource::Fallback;
    return entry.index == 0 ? GlyphSource::Missing : GlyphSource::LoadedFont;
}

std::string COGLTextRenderer::getGlyphFontFile(char32_t c) const
{
    if (!m_loaded)
        return std::string();
    const GlyphEntry entry = glyph(m_main, c);
    return entry.font >= 0 ? fallbacks().file(entry.font) : std::string();
}

int COGLTextRenderer::getLineHeight() const
{
    if (!m_loaded)
        return 0;
    if (m_lineHeight < 0)
    {
        int tallest = 0;
        for (char32_t c = 0; c < 128; ++c)
            tallest = std::max(tallest, glyph(m_main, c).metrics.height);
        m_lineHeight = tallest;
    }
    return m_lineHeight;
}

int COGLTextRenderer::lineStep(const wxString& text, int size) const
{
    // A glyph taller than the tallest of 0 to 127 (a capital with an accent
    // above, an ideograph from another font) widens the step, so that lines
    // do not run into one another.
    int tallest = getLineHeight();
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        if (*it != '\n')
            tallest = std::max(tallest, glyph(m_main, static_cast<char32_t>((*it).GetValue())).metrics.height);
    return mulDiv(size, tallest, m_loadedSize);
}

int COGLTextRenderer::getAdvance(char32_t c) const { return m_loaded ? glyph(m_main, c).metrics.advance : 0; }

int COGLTextRenderer::getBearingX(char32_t c) const { return m_loaded ? glyph(m_main, c).metrics.bearingX : 0; }

int COGLTextRenderer::getDescent(char32_t c) const { return m_loaded ? glyph(m_main, c).metrics.descent : 0; }

const std::vector<unsigned char>& COGLTextRenderer::getGlyphTexels(char32_t c) const
{
    if (!m_loaded)
    {
        static const std::vector<unsigned char> none;
        return none;
    }
    if (!m_inspected || m_inspectedCode != c)
    {
        m_inspectedBitmap = bitmapOf(m_main, glyph(m_main, c));
        m_inspectedCode = c;
        m_inspected = true;
    }
    return m_inspectedBitmap.texels;
}

int COGLTextRenderer::getGlyphTextureWidth(char32_t c) const
{
    if (!m_loaded)
        return 0;
    getGlyphTexels(c);
    return m_inspectedBitmap.width;
}

int COGLTextRenderer::getGlyphTextureHeight(char32_t c) const
{
    if (!m_loaded)
        return 0;
    getGlyphTexels(c);
    return m_inspectedBitmap.height;
}

std::array<float, 16> COGLTextRenderer::getGlyphQuad(char32_t c) const
{
    if (!m_loaded)
        return {};
    getGlyphTexels(c);
    return quadOf(m_inspectedBitmap, glyph(m_main, c).metrics);
}

int COGLTextRenderer::getRenderedGlyphCount() const { return static_cast<int>(m_main.glyphs.size()); }

int COGLTextRenderer::getGlyphTextureCount() const { return static_cast<int>(m_main.textureOf.size()); }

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
    const int step = lineStep(text, size);
    long long lineOffset = -step;
    long long running = 0;
    long long widest = -999999;
    long long lowest = 999999;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const char32_t c = static_cast<char32_t>((*it).GetValue());
        if (c == 10)
        {
            lineOffset -= step;
            running = 0;
            continue;
        }
        if (own)
            running += glyph(*own, c).metrics.advance;
        else
        {
            const GlyphMetrics g = glyph(m_main, c).metrics;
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
    const int step = lineStep(text, size);
    long long penX = 0;
    long long lineY = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const char32_t c = static_cast<char32_t>((*it).GetValue());
        if (c == 10)
        {
            lineY -= step;
            penX = 0;
            continue;
        }
        const GlyphMetrics g = glyph(m_main, c).metrics;
        const GlyphMetrics ownGlyph = own ? glyph(*own, c).metrics : g;
        const long long glyphX = penX + mulDiv(size, g.bearingX, loaded);
        if (c != 32 && g.width > 0)
        {
            const long long drawX = own ? penX + ownGlyph.bearingX : glyphX;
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
        penX = own ? penX + ownGlyph.advance : glyphX + mulDiv(g.advance - g.bearingX, size, loaded);
    }
    return box;
}

bool COGLTextRenderer::loadFont(const wxString& fontPath, int pixelSize)
{
    // The glyphs' textures and quads are made as the glyphs are drawn.
    return loadGlyphs(fontPath, pixelSize);
}

void COGLTextRenderer::dropTexture(GlyphSet& set, int slot)
{
    GlyphTexture& t = set.textures[static_cast<size_t>(slot)];
    t.texture.release();
    set.texelBytes -= t.bytes;
    t.bytes = 0;
    set.recent.erase(t.recent);
    set.textureOf.erase(t.code);
    set.freeTextures.push_back(slot);
}

int COGLTextRenderer::uploadGlyph(GlyphSet& set, char32_t c, const GlyphEntry& entry) const
{
    if (set.vao == 0)
    {
        // The quads' buffer grows with the glyphs drawn; each quad is
        // written when its glyph is first drawn.
        glGenVertexArrays(1, &set.vao);
        glGenBuffers(1, &set.buffers[0]);
        glBindVertexArray(set.vao);
        glBindBuffer(GL_ARRAY_BUFFER, set.buffers[0]);
        set.quadRoom = 64;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(set.quadRoom * sizeof(Quad)), nullptr, GL_STATIC_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
        glEnableVertexAttribArray(1);
    }
    const auto found = set.textureOf.find(c);
    if (found != set.textureOf.end())
    {
        GlyphTexture& t = set.textures[static_cast<size_t>(found->second)];
        set.recent.splice(set.recent.begin(), set.recent, t.recent);
        return found->second;
    }
    const GlyphBitmap bitmap = bitmapOf(set, entry);
    const std::size_t bytes = bitmap.texels.size();
    // The glyphs drawn least recently give up their textures while the set
    // holds as many as it may, or too many texels with this one. One drawn
    // earlier in the same text may go too: its drawing is already queued, and
    // GL keeps what it reads until it is done.
    while (!set.recent.empty() &&
           ((set.freeTextures.empty() && set.textures.size() >= static_cast<size_t>(kMaxGlyphTextures)) ||
            set.texelBytes + bytes > kMaxTexelBytes))
        dropTexture(set, set.recent.back());
    int slot = 0;
    if (!set.freeTextures.empty())
    {
        slot = set.freeTextures.back();
        set.freeTextures.pop_back();
    }
    else
    {
        slot = static_cast<int>(set.textures.size());
        set.textures.emplace_back();
    }
    GlyphTexture& t = set.textures[static_cast<size_t>(slot)];
    t.code = c;
    t.bytes = bytes;
    set.texelBytes += bytes;
    set.recent.push_front(slot);
    t.recent = set.recent.begin();
    set.textureOf[c] = slot;
    // Glyph rows may be 1 or 2 bytes wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    t.texture.generate();
    t.texture.upload(bitmap.texels.data(), bitmap.width, bitmap.height, 8, GL_DEPTH_COMPONENT, false);
    t.texture.setFiltering(1, 3);
    t.texture.setSamplerParameter(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    t.texture.setSamplerParameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.quad = quadOf(bitmap, entry.metrics);
    glBindBuffer(GL_ARRAY_BUFFER, set.buffers[0]);
    if (slot >= set.quadRoom)
    {
        // A buffer twice the size, holding every quad drawn so far (GL keeps
        // the old one for the drawings queued with it).
        set.quadRoom = std::min(kMaxGlyphTextures, std::max(2 * set.quadRoom, slot + 1));
        std::vector<Quad> quads(static_cast<size_t>(set.quadRoom));
        for (size_t k = 0; k < set.textures.size(); ++k)
            quads[k] = set.textures[k].quad;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(Quad)), quads.data(),
                     GL_STATIC_DRAW);
    }
    else
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(slot * sizeof(Quad)), sizeof(Quad), t.quad.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return slot;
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
    slot->pixelSize = size;
    // Light hinting lines small glyphs up with the pixel rows, so a point of
    // about one pixel keeps most of its ink in one pixel.
    slot->lightHinting = true;
    return slot.get();
}

void COGLTextRenderer::releaseGL(GlyphSet& set)
{
    for (GlyphTexture& t : set.textures)
        t.texture.release();
    set.textures.clear();
    set.freeTextures.clear();
    set.textureOf.clear();
    set.recent.clear();
    set.texelBytes = 0;
    set.quadRoom = 0;
    deleteVertexArray(set.vao, set.buffers);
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
    m_main.pixelSize = 0;
    m_inspected = false;
    m_inspectedBitmap = GlyphBitmap();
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
    const int step = lineStep(text, size);
    long long penX = x;
    long long lineY = y;
    bool bound = false;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const char32_t c = static_cast<char32_t>((*it).GetValue());
        if (c == 10)
        {
            lineY -= step;
            penX = x;
            continue;
        }
        // A glyph of its own size stands at its own bearing from the pen and
        // moves it by its own advance; a loaded glyph is scaled, its bearing
        // and the rest of its advance each cut to whole pixels.
        const GlyphEntry entry = glyph(set, c);
        const GlyphMetrics& g = entry.metrics;
        const long long drawX = own ? penX + g.bearingX : penX + mulDiv(size, g.bearingX, loaded);
        if (c != 32)
        {
            // Made on its first drawing: texture and quad.
            const int slot = uploadGlyph(set, c, entry);
            if (!bound)
            {
                glBindVertexArray(set.vao);
                bound = true;
            }
            set.textures[static_cast<size_t>(slot)].texture.bind(0);
            camera->setModelMatrix(static_cast<float>(drawX), static_cast<float>(lineY), 0.0f, scale);
            const glm::mat4 mvp = camera->projection * camera->view * camera->model;
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, &mvp[0][0]);
            glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(4 * slot), 4);
        }
        penX = own ? penX + g.advance : drawX + mulDiv(g.advance - g.bearingX, size, loaded);
    }
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}
