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

// Draws text into the OpenGL views with FreeType. Loading renders the
// characters 0 to 255 (Latin-1) of one TrueType font at one pixel size into
// one texture each, with one textured quad per character in a single vertex
// buffer; drawing scales those quads to the requested size and draws them with
// the canvas's text program 600. Text smaller than the loaded size is laid
// out, measured and drawn with glyphs rendered at its own size (made on first
// use and kept): the loaded glyphs shrunk lose strokes, and their advances,
// each scaled and cut to whole pixels, crowd the characters so that a "."
// between two digits vanished at 10 pixels. Characters beyond Latin-1 are
// drawn and measured as "?".
class COGLTextRenderer
{
public:
    static constexpr int glyphCount = 256;

    explicit COGLTextRenderer(CBasicOpenGLWindow* canvas);
    virtual ~COGLTextRenderer();
    COGLTextRenderer(const COGLTextRenderer&) = delete;
    COGLTextRenderer& operator=(const COGLTextRenderer&) = delete;

    // Renders the glyphs and uploads textures and quads (a GL context must be
    // current). A path naming no file falls back to the system's DejaVu Sans.
    // Answers false, leaving the renderer unloaded, when the font cannot be
    // opened or the size is not 1 to 1024 pixels.
    bool loadFont(const wxString& fontPath, int pixelSize);
    // The FreeType half of loadFont: glyph bitmaps, metrics and quads, no GL.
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
    int getLineHeight() const { return m_lineHeight; }
    int getAdvance(unsigned int c) const { return c < glyphCount ? m_advance[c] : 0; }
    int getBearingX(unsigned int c) const { return c < glyphCount ? m_bearingX[c] : 0; }
    int getDescent(unsigned int c) const { return c < glyphCount ? m_descent[c] : 0; }
    // Texture size (powers of two) and texels of glyph c, bottom row first.
    int getGlyphTextureWidth(unsigned int c) const { return c < glyphCount ? m_bitmaps[c].width : 0; }
    int getGlyphTextureHeight(unsigned int c) const { return c < glyphCount ? m_bitmaps[c].height : 0; }
    const std::vector<unsigned char>& getGlyphTexels(unsigned int c) const { return m_bitmaps[c % glyphCount].texels; }
    // Four vertices (x, y, u, v) per glyph, glyph c at vertices 4c to 4c + 3.
    const std::vector<float>& getQuadVertices() const { return m_quads; }

    // Deletes the textures, vertex array and buffer (context current).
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
    // The glyphs of one smaller size: advances and bearings, the bitmaps
    // and quads until they are uploaded, then textures and a vertex buffer.
    struct SizedGlyphs
    {
        std::array<int, glyphCount> advance{};
        std::array<int, glyphCount> bearingX{};
        std::vector<GlyphBitmap> bitmaps;
        std::vector<float> quads;
        std::array<COGLTexture, glyphCount> textures;
        GLuint vao = 0;
        GLuint vbo = 0;
    };
    // Renders character c of the face at its current pixel size, with
    // FreeType's light hinting when asked.
    static GlyphImage renderGlyph(void* face, int c, bool light);
    // The four vertices (x, y, u, v) of a glyph's quad.
    static void appendQuad(std::vector<float>& quads, const GlyphBitmap& bitmap, int descent);
    // Textures from the bitmaps and one vertex buffer of the quads.
    static void uploadSet(std::array<COGLTexture, glyphCount>& textures, const GlyphBitmap* bitmaps,
                          const std::vector<float>& quads, GLuint& vao, GLuint& vbo);
    bool uploadGL();
    // The glyphs of a size below the loaded one, rendered on first use
    // (null for other sizes and when they cannot be rendered).
    SizedGlyphs* glyphsOfSize(int size) const;

    CBasicOpenGLWindow* m_canvas = nullptr;
    std::array<COGLTexture, glyphCount> m_textures;
    std::array<GlyphBitmap, glyphCount> m_bitmaps;
    std::array<int, glyphCount> m_advance{};
    std::array<int, glyphCount> m_descent{};
    std::array<int, glyphCount> m_bearingX{};
    std::array<int, glyphCount> m_bearingY{};
    std::array<int, glyphCount> m_glyphWidth{};
    std::array<int, glyphCount> m_glyphHeight{};
    std::vector<float> m_quads;
    int m_loadedSize = 0;
    int m_lineHeight = 0;
    bool m_loaded = false;
    GLuint m_vao = 0;
    GLuint m_vbo = 0;
    // The font file's bytes, kept to render the smaller sizes.
    std::string m_fontBytes;
    // A cache: measuring a text renders its size's glyphs when first asked.
    mutable std::map<int, std::unique_ptr<SizedGlyphs>> m_sizes;
};
