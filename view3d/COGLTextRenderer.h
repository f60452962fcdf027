#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <wx/string.h>

#include "model/ViewLabels.h"
#include "view3d/COGLTexture.h"
#include "view3d/OGLIncludes.h"

class CBasicOpenGLWindow;
class COGLCamera;

// Draws text into the OpenGL views with FreeType. Loading opens one TrueType
// font at one pixel size; each of the characters 0 to 255 (Latin-1) is
// rendered into a texture of its own, with a textured quad in one vertex
// buffer, the first time it is drawn or measured, so a view that shows a few
// labels renders a few glyphs. Drawing scales those quads to the requested
// size and draws them with the canvas's text program 600. Text smaller than
// the loaded size is laid out, measured and drawn with glyphs rendered at
// its own size (each also made on first use and kept): the loaded glyphs
// shrunk lose strokes, and their advances, each scaled and cut to whole
// pixels, crowd the characters so that a "." between two digits vanished at
// 10 pixels. Characters beyond Latin-1 are drawn and measured as "?".
class COGLTextRenderer
{
public:
    static constexpr int glyphCount = 256;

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

    // The glyph a character is drawn with: its code for 0 to 255, else "?".
    static unsigned int glyphCode(wxUniChar c);

    bool isLoaded() const { return m_loaded; }
    int getLoadedSize() const { return m_loadedSize; }
    // The tallest of the glyphs 0 to 127 at the loaded size (0 unloaded).
    int getLineHeight() const;
    // Metrics of glyph c at the loaded size, in whole pixels (0 for codes
    // past the last glyph and with no font loaded).
    int getAdvance(unsigned int c) const { return c < glyphCount && m_loaded ? glyph(m_main, c).advance : 0; }
    int getBearingX(unsigned int c) const { return c < glyphCount && m_loaded ? glyph(m_main, c).bearingX : 0; }
    int getDescent(unsigned int c) const { return c < glyphCount && m_loaded ? glyph(m_main, c).descent : 0; }
    // Texture size (powers of two) and texels of glyph c, bottom row first;
    // the texels until the glyph's texture is made.
    int getGlyphTextureWidth(unsigned int c) const;
    int getGlyphTextureHeight(unsigned int c) const;
    const std::vector<unsigned char>& getGlyphTexels(unsigned int c) const;
    // The four vertices (x, y, u, v) of glyph c's quad.
    std::array<float, 16> getGlyphQuad(unsigned int c) const;
    // How many glyphs of the loaded size have been rendered so far.
    int getRenderedGlyphCount() const;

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
    // One rendered glyph: its bitmap in a texture of power-of-two size
    // (bottom row first) and its metrics in whole pixels.
    struct GlyphImage
    {
        GlyphBitmap bitmap;
        int advance = 0, bearingX = 0, bearingY = 0, descent = 0, width = 0, height = 0;
    };
    // The glyphs of one pixel size: FreeType's face at that size, each glyph
    // rendered when first asked for and given its texture and quad when
    // first drawn, in one vertex buffer of room for all.
    struct GlyphSet
    {
        void* face = nullptr; // FT_Face
        bool lightHinting = false;
        std::array<bool, glyphCount> rendered{};
        std::array<bool, glyphCount> uploaded{};
        std::array<GlyphImage, glyphCount> glyphs;
        std::array<COGLTexture, glyphCount> textures;
        GLuint vao = 0;
        GLuint buffers[1] = {0}; // the quads
    };
    // Renders character c of the face at its current pixel size, with
    // FreeType's light hinting when asked.
    static GlyphImage renderGlyph(void* face, int c, bool light);
    // The four vertices (x, y, u, v) of a glyph's quad.
    static std::array<float, 16> quadOf(const GlyphImage& glyph);
    // Glyph c of the set, rendered on first use.
    const GlyphImage& glyph(GlyphSet& set, unsigned int c) const;
    // Opens a face of the font at a pixel size; null when FreeType cannot.
    void* openFace(int pixelSize) const;
    static void closeSet(GlyphSet& set);
    // The set's vertex array and buffer, and glyph c's texture and quad in
    // them (context current).
    static void uploadGlyph(GlyphSet& set, unsigned int c);
    static void releaseGL(GlyphSet& set);
    // The glyphs of a size below the loaded one (null for other sizes and
    // when they cannot be rendered).
    GlyphSet* glyphsOfSize(int size) const;

    CBasicOpenGLWindow* m_canvas = nullptr;
    void* m_library = nullptr; // FT_Library, while a font is loaded
    // The font file's bytes: the faces of every size read them.
    std::string m_fontBytes;
    int m_loadedSize = 0;
    bool m_loaded = false;
    // The glyphs at the loaded size, and the line height once measured.
    mutable GlyphSet m_main;
    mutable int m_lineHeight = -1;
    // A cache: measuring a text opens its size's face when first asked.
    mutable std::map<int, std::unique_ptr<GlyphSet>> m_sizes;
};
