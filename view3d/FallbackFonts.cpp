#include "view3d/FallbackFonts.h"

#include <fontconfig/fontconfig.h>

#include "model/files/RegularFile.h"

namespace
{
// The same bound as the shipped font's: nothing near it is a font.
constexpr std::size_t kMaxFontBytes = std::size_t(256) << 20;

// Code points no font draws: line breaks and other controls, surrogates
// (halves of UTF-16 pairs, never characters of their own) and numbers past
// the last plane. Asking fontconfig for them would only cost time.
bool drawable(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return false;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c <= 0x10FFFF;
}
} // namespace

FallbackFonts::FallbackFonts() = default;

FallbackFonts::~FallbackFonts()
{
    if (m_set)
        FcFontSetDestroy(static_cast<FcFontSet*>(m_set));
    if (m_config)
        FcConfigDestroy(static_cast<FcConfig*>(m_config));
}

void FallbackFonts::ask()
{
    m_asked = true;
    // A configuration of our own (the user's files and the font caches, read
    // in a few milliseconds) rather than the library's shared default, which
    // lives, and keeps allocations, until the process ends.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return;
    m_config = config;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern)
        return;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Trimmed: a font that adds no character to those ranked before it is
    // never the first to have one and is left out.
    FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!set)
        return;
    m_set = set;
    for (int i = 0; i < set->nfont; ++i)
    {
        FcPattern* font = set->fonts[i];
        FcChar8* file = nullptr;
        FcCharSet* charset = nullptr;
        FcBool scalable = FcFalse;
        int index = 0;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file ||
            FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !charset)
            continue;
        // Bitmap fonts come in fixed sizes only; text is drawn at any size.
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
            continue;
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
        Font f;
        f.file = reinterpret_cast<const char*>(file);
        // The upper bits of an index name an instance of a variable font;
        // its face is the one in the lower bits.
        f.faceIndex = index & 0xFFFF;
        f.charset = charset;
        m_fonts.push_back(std::move(f));
    }
}

int FallbackFonts::fontFor(char32_t c)
{
    if (!drawable(c))
        return -1;
    if (!m_asked)
        ask();
    for (size_t i = 0; i < m_fonts.size(); ++i)
    {
        // A font whose file cannot be read or opened has no character for
        // us: the next font that has it is taken.
        const Font& f = m_fonts[i];
        if (f.tried && !f.readable)
            continue;
        if (FcCharSetHasChar(static_cast<const FcCharSet*>(f.charset), static_cast<FcChar32>(c)))
            return static_cast<int>(i);
    }
    return -1;
}

const std::string& FallbackFonts::file(int font) const
{
    static const std::string none;
    return font >= 0 && font < count() ? m_fonts[static_cast<size_t>(font)].file : none;
}

int FallbackFonts::faceIndex(int font) const
{
    return font >= 0 && font < count() ? m_fonts[static_cast<size_t>(font)].faceIndex : 0;
}

const std::string* FallbackFonts::bytes(int font)
{
    if (font < 0 || font >= count())
        return nullptr;
    Font& f = m_fonts[static_cast<size_t>(font)];
    if (!f.tried)
    {
        f.tried = true;
        // Read as a regular file (never a FIFO or device, which could
        // block) and handed to FreeType from memory.
        std::string reason;
        f.readable = RegularFile::read(f.file, f.bytes, reason, kMaxFontBytes) && !f.bytes.empty();
        if (!f.readable)
            std::string().swap(f.bytes);
    }
    return f.readable ? &f.bytes : nullptr;
}

void FallbackFonts::refuse(int font)
{
    if (font < 0 || font >= count())
        return;
    Font& f = m_fonts[static_cast<size_t>(font)];
    // Its bytes are kept: no face can then be left pointing into freed
    // memory.
    f.tried = true;
    f.readable = false;
}
