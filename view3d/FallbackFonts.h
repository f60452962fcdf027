#pragma once
// The installed fonts a character the shipped font lacks is taken from:
// those fontconfig offers for sans-serif text, in the order it ranks them,
// each with the set of characters it has. Fontconfig is asked once, when
// the first such character is met, and each font file is read once, when
// its first glyph is needed, and kept.
#include <memory>
#include <string>
#include <vector>

class FallbackFonts
{
public:
    FallbackFonts();
    ~FallbackFonts();
    FallbackFonts(const FallbackFonts&) = delete;
    FallbackFonts& operator=(const FallbackFonts&) = delete;

    // The first font that has the character, or -1 when none has it.
    int fontFor(char32_t c);
    // The number of fonts known (0 before the first fontFor).
    int count() const { return static_cast<int>(m_fonts.size()); }
    // The font's file and the index of its face in that file (a collection
    // holds several faces).
    const std::string& file(int font) const;
    int faceIndex(int font) const;
    // The font file's bytes, read on the first call; null when the file
    // cannot be read (it is then never tried again).
    const std::string* bytes(int font);
    // Marks a font FreeType cannot open: fontFor passes over it from now on.
    void refuse(int font);

private:
    struct Font
    {
        std::string file;
        int faceIndex = 0;
        const void* charset = nullptr; // FcCharSet, owned by m_set
        bool tried = false;
        bool readable = false;
        std::string bytes;
    };
    void ask();

    bool m_asked = false;
    void* m_config = nullptr; // FcConfig
    void* m_set = nullptr;    // FcFontSet
    std::vector<Font> m_fonts;
};
