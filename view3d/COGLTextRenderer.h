#pragma once
#include <array>
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <wx/string.h>

#include "model/ViewLabels.h"
#include "view3d/COGLTexture.h"
#include "view3d/FallbackFonts.h"
#include "view3d/OGLIncludes.h"

class CBasicOpenGLWindow;
class COGLCamera;

// Draws text into the OpenGL views with FreeType. Loading opens one TrueType
// font at one pixel size. Every character of a text is drawn with its own
// glyph: from the loaded font when it has one, else from the first installed
// font that has it (FallbackFonts, through fontconfig), else as the loaded
// font's missing-glyph box. A glyph is measured the first time it is drawn
// or measured and given a texture of its own, with its textured quad in one
// vertex buffer, the first time it is drawn, so a view that shows a few
// labels renders a few glyphs. Drawing scales those quads to the requested
// size and draws them with the canvas's text program 600. Text smaller than
// the loaded size is laid out, measured and drawn with glyphs rendered at
// its own size (each also made on first use and kept): the loaded glyphs
// shrunk lose strokes, and their advances, each scaled and cut to whole
// pixels, crowd the characters so that a "." between two digits vanished at
// 10 pixels.
//
// What the glyphs of one size keep is bounded whatever the text: a text of
// more distinct characters than the bounds allow is still drawn whole, the
// glyphs drawn least recently giving up their textures (and measured ones
// their metrics) to those it needs.
class COGLTextRenderer
{
public:
    // The metrics kept per size, and the textures kept per size with the
    // texels they may hold together: room for every character of the
    // longest name, so that drawing one name never takes a texture from
    // another of its own glyphs.
    static constexpr int kMaxKeptGlyphs = 8192;
    static constexpr int kMaxGlyphTextures = 4096;
    static constexpr std::size_t kMaxTexelBytes = std::size_t(32) << 20;

    explicit COGLTextRenderer(CBasicOpenGLWindow* canvas);
    virtual ~COGLTextRenderer();
    COGLTextRenderer(const COGLTextRenderer&) = delete;
    COGLTextRenderer& operator=(const COGLTextRenderer&) = delete;

    // Opens the font for drawing (a GL context is current whenever text is
    // drawn). A path naming no file falls back to the system's DejaVu Sans.
    // Answers false, leaving the renderer unloaded, when the font cannot be
    // opened or the size is not 1 to 1024 pixels.
    bool loadFont(const wxString& fontPath, int pixelSize);
    // The FreeType half of loadFont (no GL): the face at its size.
    bool loadGlyphs(const wxString& fontPath, int pixelSize);
    static wxString fallbackFontPath();

    // Colour as 0-255 floats, alpha 0-1; x, y and size in pixels when
    // pixelFrame is set (origin at the viewport centre, y up), else in the
    // orthographic camera's world units. size -1 means the loaded size.
    void renderText(COGLCamera* camera, float red, float green, float blue, float alpha, const wxString& text, int x,
                    int y, int size, bool pixelFrame);
    void drawGlyphs(COGLCamera* camera, const glm::vec4& colour, const wxString& text, int x, int y, int size,
                    bool pixelFrame);
    // Width of the widest line and the (negative) offset of the lowest line
    // below the pen. An empty text answers -999999 and 999999; with no font
    // loaded the extent is empty: 0 and 0.
    void getTextExtent(const wxString& text, int& width, int& lowestLine, int size) const;
    // The pixels the ink of the text covers when it is drawn in the pixel
    // frame with the pen at (0, 0): the glyphs' outlines at the size, laid
    // out as drawGlyphs lays them out, rounded outwards by a pixel for
    // hinting and smoothing. Empty for an empty text or with no font.
    PixelBox getTextBox(const wxString& text, int size) const;

    // Where the glyph a character is drawn with comes from.
    enum class GlyphSource
    {
        LoadedFont,
        Fallback,
        Missing, // the loaded font's missing-glyph box (glyph 0)
    };
    GlyphSource getGlyphSource(char32_t c) const;
    // The file of the installed font a character's glyph is taken from
    // (empty unless its source is Fallback).
    std::string getGlyphFontFile(char32_t c) const;

    bool isLoaded() const { return m_loaded; }
    int getLoadedSize() const { return m_loadedSize; }
    // The tallest of the glyphs 0 to 127 at the loaded size (0 unloaded).
    // Lines of a text step by it, or by its tallest glyph where that is
    // taller, scaled to the text's size.
    int getLineHeight() const;
    // Metrics of the glyph of character c at the loaded size, in whole
    // pixels (0 with no font loaded).
    int getAdvance(char32_t c) const;
    int getBearingX(char32_t c) const;
    int getDescent(char32_t c) const;
    // Texture size (powers of two) and texels of glyph c, bottom row first,
    // rendered when asked for; the texels stay valid until another glyph's
    // are asked for.
    int getGlyphTextureWidth(char32_t c) const;
    int getGlyphTextureHeight(char32_t c) const;
    const std::vector<unsigned char>& getGlyphTexels(char32_t c) const;
    // The four vertices (x, y, u, v) of glyph c's quad.
    std::array<float, 16> getGlyphQuad(char32_t c) const;
    // How many glyphs of the loaded size are measured and kept.
    int getRenderedGlyphCount() const;
    // How many glyphs of the loaded size hold a texture.
    int getGlyphTextureCount() const;

    // Deletes the textures, vertex arrays and buffers (context current) and
    // closes the font.
    void release();

private:
    struct GlyphBitmap
    {
        int width = 1;
        int height = 1;
        std::vector<unsigned char> texels{0};
    };
    // A glyph's metrics in whole pixels.
    struct GlyphMetrics
    {
        int advance = 0, bearingX = 0, bearingY = 0, descent = 0, width = 0, height = 0;
    };
    // Where a character's glyph is and how it measures: glyph "index" of
    // the loaded font (font -1; index 0 is its missing-glyph box) or of
    // fallback font "font".
    struct GlyphEntry
    {
        GlyphMetrics metrics;
        int font = -1;
        unsigned int index = 0;
    };
    // The four vertices (x, y, u, v) of a glyph's quad.
    using Quad = std::array<float, 16>;
    // The texture of one drawn glyph, with its quad (also at the same place
    // in the set's vertex buffer), and its place in the order of use.
    struct GlyphTexture
    {
        char32_t code = 0;
        COGLTexture texture;
        Quad quad{};
        std::size_t bytes = 0;
        std::list<int>::iterator recent;
    };
    // The glyphs of one pixel size: FreeType's faces at that size (the
    // loaded font's, and each fallback font's once it is needed), the
    // characters measured so far, and the textures of those drawn, their
    // quads in one vertex buffer of room for quadRoom of them (at most
    // kMaxGlyphTextures).
    struct GlyphSet
    {
        void* face = nullptr; // FT_Face
        int pixelSize = 0;
        bool lightHinting = false;
        std::vector<void*> fallbackFaces; // by fallback font; null until opened
        std::vector<bool> fallbackTried;
        std::unordered_map<char32_t, GlyphEntry> glyphs;
        GLuint vao = 0;
        GLuint buffers[1] = {0}; // the quads
        int quadRoom = 0;
        std::vector<GlyphTexture> textures;
        std::vector<int> freeTextures;
        std::unordered_map<char32_t, int> textureOf;
        std::list<int> recent; // most recently drawn first
        std::size_t texelBytes = 0;
    };
    // Loads glyph "index" of the face at its current pixel size (FreeType's
    // light hinting when asked): its metrics, and its bitmap when asked for.
    static GlyphMetrics loadGlyph(void* face, unsigned int index, bool light, GlyphBitmap* bitmap);
    static Quad quadOf(const GlyphBitmap& bitmap, const GlyphMetrics& metrics);
    // Character c of the set: which glyph of which face, and its metrics,
    // found on first use.
    GlyphEntry glyph(GlyphSet& set, char32_t c) const;
    GlyphBitmap bitmapOf(GlyphSet& set, const GlyphEntry& entry) const;
    // The face a glyph of the set is in: the loaded font's, or the fallback
    // font's at the set's size, opened when first asked for (null when it
    // cannot be).
    void* faceOf(GlyphSet& set, int font) const;
    // Opens a face of the font at a pixel size; null when FreeType cannot.
    void* openFace(int pixelSize) const;
    void* openFallbackFace(int font, int pixelSize) const;
    static void closeSet(GlyphSet& set);
    // The set's vertex array and buffer, and the texture and quad of
    // character c in them, made when first drawn (context current); answers
    // the texture's place.
    int uploadGlyph(GlyphSet& set, char32_t c, const GlyphEntry& entry) const;
    static void dropTexture(GlyphSet& set, int slot);
    static void releaseGL(GlyphSet& set);
    // The glyphs of a size below the loaded one (null for other sizes and
    // when they cannot be rendered).
    GlyphSet* glyphsOfSize(int size) const;
    // The step from one line of the text to the next at the size.
    int lineStep(const wxString& text, int size) const;
    FallbackFonts& fallbacks() const;

    CBasicOpenGLWindow* m_canvas = nullptr;
    void* m_library = nullptr; // FT_Library, while a font is loaded
    // The font file's bytes: the faces of every size read them.
    std::string m_fontBytes;
    int m_loadedSize = 0;
    bool m_loaded = false;
    // The installed fonts a character is looked for in when the loaded font
    // lacks it; asked for when first needed. It holds the bytes fallback
    // faces read, so it outlives them.
    mutable std::unique_ptr<FallbackFonts> m_fallbacks;
    // The glyphs at the loaded size, and the line height once measured.
    mutable GlyphSet m_main;
    mutable int m_lineHeight = -1;
    // A cache: measuring a text opens its size's face when first asked.
    mutable std::map<int, std::unique_ptr<GlyphSet>> m_sizes;
    // The last glyph whose texels were asked for (loaded size).
    mutable char32_t m_inspectedCode = 0;
    mutable bool m_inspected = false;
    mutable GlyphBitmap m_inspectedBitmap;
};
